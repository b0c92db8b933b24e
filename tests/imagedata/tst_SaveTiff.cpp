// The 16-bit grey TIFF writer, checked through libtiff and through the reader.
#include <QFileInfo>
#include <QTemporaryDir>
#include <tiffio.h>
#include <vector>

#include "SaveTiff.h"
#include "TestCommon.h"
#include "TiffData.h"

namespace {
// Scoped message filter: construction installs a handler that drops debug messages and prints the
// others to stderr, and the destructor restores the previous handler. The lambda must stay free of
// captures, because Qt takes a plain function pointer.
struct MuteDebug {
    QtMessageHandler prev = qInstallMessageHandler([](QtMsgType t, const QMessageLogContext& c,
                                                      const QString& m) {
        if (t != QtDebugMsg)
            fprintf(stderr, "%s\n", qPrintable(m));
        Q_UNUSED(c);
    });
    ~MuteDebug() { qInstallMessageHandler(prev); }
};
}

class TstSaveTiff : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void stripsAndReadBack_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("strips");
        // The strip count is h / w rounded up, as a strip holds w rows: 300 / 100 gives 3, 100 /
        // 300 gives 1, and 20 / 7 gives 3 with a last strip of 6 rows.
        QTest::newRow("100 x 300") << 100 << 300 << 3;
        QTest::newRow("300 x 100") << 300 << 100 << 1;
        QTest::newRow("7 x 20") << 7 << 20 << 3;
        QTest::newRow("1 x 1") << 1 << 1 << 1;
    }
    void stripsAndReadBack()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, strips);
        std::vector<quint16> data(size_t(w) * h);
        // The largest case has 30000 pixels, so no value repeats and a swapped row or column shows
        // up on reading back.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = quint16(i);
        const std::vector<quint16> copy = data;
        const QString path = dir.filePath("map.tif");
        SaveTiff st;
        QVERIFY(st.writeTiff16(path, w, h, data.data(), qint64(data.size())));
        QVERIFY(data == copy);  // the caller's buffer is untouched

        // Without the c flag libtiff may present one large uncompressed strip as several small
        // ones, which would upset the count for 300 x 100, a single strip of 60000 bytes.
        TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "rc");  // no strip chopping
        QVERIFY(t);
        QCOMPARE(int(TIFFNumberOfStrips(t)), strips);
        uint32_t rps = 0;
        TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rps);
        QCOMPARE(int(rps), w);
        // TIFFGetField leaves its argument alone when a tag is missing. The start values of the
        // five fields compared below differ from the expected ones, so a missing tag fails the
        // test.
        uint16_t bps = 0, photometric = 9, compression = 0, planar = 0, orientation = 0, sf = 0;
        TIFFGetField(t, TIFFTAG_BITSPERSAMPLE, &bps);
        TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFGetField(t, TIFFTAG_COMPRESSION, &compression);
        TIFFGetField(t, TIFFTAG_PLANARCONFIG, &planar);
        TIFFGetField(t, TIFFTAG_ORIENTATION, &orientation);
        QCOMPARE(int(bps), 16);
        QCOMPARE(int(photometric), PHOTOMETRIC_MINISBLACK);
        QCOMPARE(int(compression), COMPRESSION_NONE);
        QCOMPARE(int(planar), PLANARCONFIG_CONTIG);
        QCOMPARE(int(orientation), ORIENTATION_TOPLEFT);
        QVERIFY(!TIFFGetField(t, TIFFTAG_SAMPLEFORMAT, &sf));
        // each strip starts at the value of its first row
        std::vector<quint16> strip(size_t(TIFFStripSize(t)) / 2);
        for (int s = 0; s < strips; ++s) {
            QVERIFY(TIFFReadEncodedStrip(t, uint32_t(s), strip.data(), -1) > 0);
            // Strip s begins at row s * w, which is pixel s * w * w: for 7 x 20, strip 2 starts
            // with 98.
            QCOMPARE(int(strip[0]), int(quint16(s * w * w)));
        }
        TIFFClose(t);

        MuteDebug mute;
        TiffData d;
        QVERIFY(d.readFile(path));
        QCOMPARE(int(d.type), 0);
        QCOMPARE(d.sampleFormat, 0);
        QCOMPARE(d.width, w);
        QCOMPARE(d.height, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                QCOMPARE(d.value(x, y), double(copy[size_t(y) * w + x]));
    }

    void fillWriters()
    {
        SaveTiff st;
        MuteDebug mute;
        const QString ones = dir.filePath("flat.tif"), zeros = dir.filePath("dark.tif"),
                      fives = dir.filePath("fives.tif");
        QVERIFY(st.writeOnes16(ones, 4, 2));
        QVERIFY(st.writeZeros16(zeros, 4, 2));
        QVERIFY(st.writeFilled16(fives, 3, 5, 5));
        TiffData a, b, c;
        QVERIFY(a.readFile(ones));
        QVERIFY(b.readFile(zeros));
        QVERIFY(c.readFile(fives));
        // With the last argument false and half widths 0 a box is 2 x 2, so the boxes at x = 0 and
        // x = 2 tile the 4 x 2 image: 8 pixels of 1.
        QCOMPARE(a.boxSum(0, 0, 0, 0, false) + a.boxSum(2, 0, 0, 0, false), 8.0);
        QCOMPARE(a.min, 1.0);
        QCOMPARE(a.max, 1.0);
        QCOMPARE(b.max, 0.0);
        // Half widths 1 and 2 around the centre pixel cover the whole 3 x 5 image: 15 pixels of 5.
        QCOMPARE(c.boxSum(1, 2, 1, 2, true), 75.0);
    }

    void extremesOverTheWholeRange_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::newRow("full range") << QList<int>{40000, 0, 65535, 32767, 32768, 1} << 0 << 65535;
        // Values from 32768 up would turn negative if the reader took the samples as signed.
        QTest::newRow("upper half") << QList<int>{33000, 60000, 32768, 65534, 40000, 50000} << 32768 << 65534;
        QTest::newRow("constant") << QList<int>{33000, 33000, 33000, 33000, 33000, 33000} << 33000 << 33000;
    }
    void extremesOverTheWholeRange()
    {
        QFETCH(QList<int>, values);
        QFETCH(int, lo);
        QFETCH(int, hi);
        std::vector<quint16> v(values.begin(), values.end());
        SaveTiff st;
        QVERIFY(st.writeTiff16(dir.filePath("mm.tif"), 3, 2, v.data(), 6));
        MuteDebug mute;
        TiffData d;
        QVERIFY(d.readFile(dir.filePath("mm.tif")));
        QCOMPARE(d.min, double(lo));
        QCOMPARE(d.max, double(hi));
    }

    void zeroHeight()
    {
        SaveTiff st;
        const QString path = dir.filePath("h0.tif");
        // A height of 0 needs no pixels, so a null buffer with count 0 is accepted and a file
        // still appears. A width of 0 is refused, as the rows below show.
        QVERIFY(st.writeTiff16(path, 5, 0, nullptr, 0));
        QVERIFY(QFileInfo::exists(path));
    }

    void refusals_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("name");
        QTest::newRow("w = 0") << 0 << 3 << qint64(100) << "w0.tif";
        QTest::newRow("h = -1") << 3 << -1 << qint64(100) << "hm1.tif";
        QTest::newRow("count < w h") << 10 << 10 << qint64(99) << "short.tif";
        // The product is 2^32, which is 0 in 32 bits; a check done in int would find 100 values to
        // be enough.
        QTest::newRow("w h overflows int") << 65536 << 65536 << qint64(100) << "ovf.tif";
        QTest::newRow("unwritable") << 2 << 2 << qint64(4) << "no/such/dir/x.tif";
    }
    void refusals()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(qint64, count);
        QFETCH(QString, name);
        std::vector<quint16> data(100, 1);
        const QString path = dir.filePath(name);
        SaveTiff st;
        TIFFErrorHandler prev = TIFFSetErrorHandler(nullptr);
        QStringList lines;
        // The handler lambda cannot capture, so it reaches the local list through a static
        // pointer, which is set anew for each data row.
        static QStringList* sink;
        sink = &lines;
        QtMessageHandler old = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& m) { sink->append(m); });
        const bool ok = st.writeTiff16(path, w, h, data.data(), count);
        // Both handlers go back before the first check, because a failing QVERIFY returns at once
        // and would leave the sink pointing at a dead list.
        qInstallMessageHandler(old);
        TIFFSetErrorHandler(prev);
        QVERIFY(!ok);
        QVERIFY(!QFileInfo::exists(path));
        if (!name.contains('/'))
            QVERIFY(!lines.filter("SaveTiff: refused").isEmpty());
        // writeFilled16 takes no count, so 10 x 10 would be a valid request; that row gets height
        // -1 to make it a refusal as well.
        QVERIFY(!st.writeFilled16(dir.filePath("f" + name), w, h == 10 ? -1 : h, 1));
    }

    void nonAsciiName()
    {
        const QString path = dir.filePath(QString::fromUtf8("karte-\xC3\xA9.tif"));
        quint16 v[4] = {1, 2, 3, 4};
        SaveTiff st;
        QVERIFY(st.writeTiff16(path, 2, 2, v, 4));
        QVERIFY(QFileInfo::exists(path));
        MuteDebug mute;
        TiffData d;
        QVERIFY(d.readFile(path));
        QCOMPARE(d.value(1, 1), 4.0);
    }
};

LUMORA_TEST_MAIN(TstSaveTiff)
#include "tst_SaveTiff.moc"
