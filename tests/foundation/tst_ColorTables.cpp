/*
 * Checks the colour tables, the lookups into them and the image buffers that use them against
 * values worked out by hand. ensureTables fills the global tables once per process, and the slots
 * that read them call it themselves. The plotColors slot needs the state before that call, so it
 * has to stay ahead of the others. Inside the class the slot names hide globals of the same name,
 * hence the leading :: on several calls.
 */
#include "TestCommon.h"

#include "ColorTables.h"

#include <limits>
#include <memory>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

void ensureTables()
{
    static bool done = false;
    if (!done) {
        initColorTables();
        done = true;
    }
}

QColor hotColor(const uchar* t)
{
    return QColor(t[0], t[1], t[2]);
}
} // namespace

class TestColorTables : public QObject {
    Q_OBJECT
private slots:
    // Must run first: it looks at the plot colours before the tables are built.
    void plotColors()
    {
        QCOMPARE(plotColor(3), QColor(0, 0, 0));
        // The pointer is only a non-null marker and is not dereferenced; it makes the null check
        // after ensureTables prove that initialisation writes mainColorBar.
        mainColorBar = reinterpret_cast<ColorBar*>(this);
        ensureTables();
        QCOMPARE(mainColorBar, nullptr);
        QCOMPARE(::plotColors.size(), 9);
        QCOMPARE(plotColor(0), QColor(255, 0, 0));
        QCOMPARE(plotColor(3), QColor(255, 200, 0));
        QCOMPARE(plotColor(8), QColor(0, 200, 255));
        // Indices wrap round the nine colours: 9 gives entry 0, 10 entry 1 and -1 entry 8. In C++
        // -1 % 9 is -1, so a bare remainder would not do.
        QCOMPARE(plotColor(9), QColor(255, 0, 0));
        QCOMPARE(plotColor(10), QColor(0, 255, 0));
        QCOMPARE(plotColor(-1), QColor(0, 200, 255));
        for (const QColor& c : qAsConst(::plotColors))
            QCOMPARE(c.alpha(), 255);
    }

    void tables()
    {
        ensureTables();
        for (int i = 0; i < GreyTableSize; ++i)
            QCOMPARE(int(greyTable[i]), i);
        // The ramp climbs by one step per entry: red, then green, then blue.
        for (int i = 0; i <= 765; ++i) {
            const uchar* t = hotTable[i];
            // Together with the two checks below, the sum fixes the entry completely: for i = 300
            // it can only be (255, 45, 0).
            QCOMPARE(t[0] + t[1] + t[2], i);
            QVERIFY(t[1] == 0 || t[0] == 255);
            QVERIFY(t[2] == 0 || t[1] == 255);
        }
        QCOMPARE(hotColor(hotTable[255]), QColor(255, 0, 0));
        QCOMPARE(hotColor(hotTable[256]), QColor(255, 1, 0));
        QCOMPARE(hotColor(hotTable[510]), QColor(255, 255, 0));
        QCOMPARE(hotColor(hotTable[511]), QColor(255, 255, 1));
        QCOMPARE(hotColor(hotTable[765]), QColor(255, 255, 255));
        // The table has one entry past the ramp, a second white, and hotLookup(1.0) lands on it.
        QCOMPARE(hotColor(hotTable[766]), QColor(255, 255, 255));
    }

    void greyLookup_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("entry");
        QTest::newRow("1.0") << 1.0 << 255;
        // The expected entries follow v * 256, cut to an integer and held in 0 to 255: 0.999 gives
        // 255.7 and so 255, 0.0039 gives 0.998 and so 0, and 1.0 gives 256, which is held to 255.
        QTest::newRow("0.999") << 0.999 << 255;
        QTest::newRow("0.5") << 0.5 << 128;
        QTest::newRow("1/256") << 1.0 / 256 << 1;
        QTest::newRow("just below 1/256") << 0.0039 << 0;
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("-0.2") << -0.2 << 0;
        // NaN compares false with every limit, and converting it or 1e300 to int is undefined, so
        // these inputs need a defined entry before any conversion.
        QTest::newRow("NaN") << kNaN << 0;
        QTest::newRow("+kInf") << kInf << 255;
        QTest::newRow("-kInf") << -kInf << 0;
        QTest::newRow("1e300") << 1e300 << 255;
        QTest::newRow("-1e300") << -1e300 << 0;
    }
    void greyLookup()
    {
        QFETCH(double, v);
        QFETCH(int, entry);
        ensureTables();
        QCOMPARE(::greyLookup(v), &greyTable[entry]);
    }

    void hotLookup_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("entry");
        // The scale here is 766, so 0.5 gives entry 383, which is 255 + 128 and therefore the
        // colour (255, 128, 0).
        QTest::newRow("1.0") << 1.0 << 766;
        QTest::newRow("0.5") << 0.5 << 383;
        QTest::newRow("0") << 0.0 << 0;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("NaN") << kNaN << 0;
        QTest::newRow("1e300") << 1e300 << 766;
        QTest::newRow("kInf") << kInf << 766;
        QTest::newRow("-kInf") << -kInf << 0;
    }
    void hotLookup()
    {
        QFETCH(double, v);
        QFETCH(int, entry);
        ensureTables();
        QCOMPARE(::hotLookup(v), hotTable[entry]);
    }

    void lookupsByIndexAndFormat()
    {
        ensureTables();
        QCOMPARE(hotColor(::hotLookup(0.5)), QColor(255, 128, 0));
        QCOMPARE(greyAt(-5), &greyTable[0]);
        QCOMPARE(greyAt(300), &greyTable[255]);
        QCOMPARE(greyAt(17), &greyTable[17]);
        QCOMPARE(hotAt(-1), hotTable[0]);
        QCOMPARE(hotAt(std::numeric_limits<int>::min()), hotTable[0]);
        QCOMPARE(hotAt(1000), hotTable[766]);
        QCOMPARE(hotAt(400), hotTable[400]);
        QVERIFY(colorLookupOf(13) == &::hotLookup);
        QVERIFY(colorLookupOf(24) == &::greyLookup);
        QVERIFY(colorLookupOf(4) == nullptr);
        QVERIFY(colorLookupOf(0) == nullptr);
    }

    void strides()
    {
        QCOMPARE(align4(0), 0);
        QCOMPARE(align4(1), 4);
        QCOMPARE(align4(8), 8);
        QCOMPARE(bytesPerPixelOf(13), 3);
        QCOMPARE(bytesPerPixelOf(24), 1);
        QCOMPARE(bytesPerPixelOf(4), 1);
        // Five pixels of 3 bytes take 15 bytes, padded to 16, because QImage expects rows on
        // 4-byte boundaries unless it is given a stride.
        QCOMPARE(rowStride(13, 5), 16);
        QCOMPARE(rowStride(24, 5), 8);
        QCOMPARE(rowStride(24, 4), 4);
        QCOMPARE(rowStride(13, 0), 0);
    }

    void imageBuffers()
    {
        QCOMPARE(newImageBuffer(24, 5, 0), nullptr);
        QCOMPARE(newImageBuffer(24, 0, 5), nullptr);
        QCOMPARE(newImageBuffer(13, -3, 5), nullptr);

        std::unique_ptr<uchar[]> buf(newImageBuffer(13, 5, 3));
        QVERIFY(buf);
        for (int i = 0; i < 3 * 16; ++i)   // the sanitizer checks the whole size
            QCOMPARE(int(buf[i]), 0);

        uchar stack[8];
        QCOMPARE(newImageOnBuffer(4, stack, 2, 1), nullptr);
    }

    void imageOnBufferSharesTheBytes()
    {
        ensureTables();
        const int w = 5, h = 3;
        std::unique_ptr<uchar[]> grey(newImageBuffer(24, w, h));
        // The image does not own the bytes, so the buffer is declared first and destroyed last.
        std::unique_ptr<QImage> gi(newImageOnBuffer(24, grey.get(), w, h));
        QVERIFY(gi);
        QCOMPARE(gi->format(), QImage::Format_Grayscale8);
        QCOMPARE(gi->size(), QSize(w, h));
        QCOMPARE(int(gi->bytesPerLine()), 8);
        QCOMPARE(gi->constBits(), grey.get());
        // Row 1, column 2 with a stride of 8. Writing after the image exists shows that it reads
        // this memory and not a copy.
        grey[8 + 2] = *::greyLookup(0.5);
        QCOMPARE(qGray(gi->pixel(2, 1)), 128);

        std::unique_ptr<uchar[]> rgb(newImageBuffer(13, w, h));
        std::unique_ptr<QImage> ci(newImageOnBuffer(13, rgb.get(), w, h));
        QVERIFY(ci);
        QCOMPARE(ci->format(), QImage::Format_RGB888);
        QCOMPARE(int(ci->bytesPerLine()), 16);
        const uchar* t = ::hotLookup(0.5);
        uchar* p = rgb.get() + 2 * 16 + 4 * 3;   // last pixel of the last row
        p[0] = t[0]; p[1] = t[1]; p[2] = t[2];
        QCOMPARE(ci->pixelColor(4, 2), QColor(255, 128, 0));
        QCOMPARE(ci->pixelColor(0, 0), QColor(0, 0, 0));
    }
};

LUMORA_TEST_MAIN(TestColorTables)
#include "tst_ColorTables.moc"
