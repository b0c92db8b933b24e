// Result maps: stamping, range, images, exports, glitch removal and copies.
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "Analyzed2DRes.h"
#include "ColorBar.h"
#include "ColorTables.h"
#include "TestCommon.h"

namespace {
// The half widths come after the area here but before it in set(), so the order changes on the way
// through. With the defaults hw = vw = 0, a scan point that is stamped with its own widths covers
// a single pixel.
AnalyzeCond cond(int w, int h, QRectF area, int hw = 0, int vw = 0, int xs = -1, int ys = -1)
{
    AnalyzeCond ac;
    ac.set(w, h, hw, vw, area, xs, ys);
    return ac;
}

// A file that can't be opened gives an empty list, and value(n) on that gives empty strings, so a
// failed save shows up as a mismatch and not as a crash. The split keeps the empty string after a
// final line feed.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n');
}

// Fills every scan point of the map with v.
void fillScan(Analyzed2DRes& m, double v)
{
    // Walks a copy, so that rewind() and next() leave the scan position in the map's own ac alone.
    AnalyzeCond w = m.ac;
    w.rewind();
    // The first point is stamped before next() is asked, so the starting point after rewind() is
    // not skipped.
    do
        m.setData(w.ix, w.iy, w.hw, w.vw, v);
    while (w.next());
}
}

// Each test builds its own maps. What they share is the temporary directory, where every saved
// file has its own name, and the colour bar that the global pointer refers to.
class TstAnalyzed2DRes : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Owns the bar; mainColorBar just borrows the pointer, so it has to be cleared before this
    // member goes.
    std::unique_ptr<ColorBar> bar;

private slots:
    void initTestCase()
    {
        initColorTables();
        bar.reset(new ColorBar);
        mainColorBar = bar.get();
    }
    // Runs while bar is still alive, so the global does not dangle once the test object is
    // destroyed.
    void cleanupTestCase() { mainColorBar = nullptr; }

    void defaults()
    {
        Analyzed2DRes m("map");
        QCOMPARE(m.name, QString("map"));
        // The range starts inverted, so the first finite value stamped becomes both minimum and
        // maximum, as stamping() shows with 5.0.
        QCOMPARE(m.min, 1e300);
        QCOMPARE(m.max, -1e300);
        QCOMPARE(m.fixedMin, 1e300);
        QCOMPARE(m.fixedMax, -1e300);
        QCOMPARE(m.format, 24);
        QCOMPARE(m.procMin, 0.0);
        QCOMPARE(m.procMax, 1.0);
        QCOMPARE(m.deglitchFactor, 2.0);
        QCOMPARE(m.deglitchRatio, 0.9);
        QVERIFY(!m.hasData());
        QVERIFY(!m.imageValid);
        // without buffers everything is a no-op
        m.setData(0, 0, 1, 1, 5);
        QCOMPARE(m.max, -1e300);
        QCOMPARE(m.windowSum(0, 0, 3, 3), 0.0);
        m.genImg();
        QVERIFY(m.img() == nullptr);
        QVERIFY(m.tiffDataForSave(false, 0, 1, false) == nullptr);
        QVERIFY(m.tiffDataForSave(false, 0, 1, true) == nullptr);
        m.deglitch();
        m.deglitch2(1);
        m.copyProc2Data();
        // An empty return value is how saveAsText reports that nothing was written; on success it
        // returns the path.
        QVERIFY(m.saveAsText(QFileInfo(dir.filePath("empty.txt")), false, false, false).isEmpty());
    }

    void stamping()
    {
        Analyzed2DRes m("m");
        m.setAnalyzeCond(cond(10, 10, QRectF(0, 0, 10, 10)));
        // The widths are half widths around the centre: 1 means -1..1 in each direction, and
        // clipping at the map's corner leaves the 2 x 2 block 0..1.
        m.setData(0, 0, 1, 1, 5.0);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                QCOMPARE(m.valueAt(x, y), (x <= 1 && y <= 1) ? 5.0 : 0.0);
        QCOMPARE(m.min, 5.0);
        QCOMPARE(m.max, 5.0);
        // The recorded position is the centre given to setData, not one of the other pixels the
        // box covers.
        QCOMPARE(QPoint(m.minX, m.minY), QPoint(0, 0));
        QCOMPARE(QPoint(m.maxX, m.maxY), QPoint(0, 0));

        // A negative half width counts by its size, so both stamps cover 4..6 in x and y. The
        // later one replaces the earlier, which is why (6, 4) reads 1.0 and not 3.0.
        m.setData(5, 5, 1, -1, 3.0);
        m.setData(5, 5, 1, 1, 1.0);
        QCOMPARE(m.valueAt(5, 5), 1.0);
        QCOMPARE(m.valueAt(6, 4), 1.0);
        QCOMPARE(m.min, 1.0);
        QCOMPARE(m.max, 5.0);
        QCOMPARE(QPoint(m.maxX, m.maxY), QPoint(0, 0));  // tie keeps the earlier position
        m.setData(7, 7, 0, 0, 5.0);
        QCOMPARE(QPoint(m.maxX, m.maxY), QPoint(0, 0));

        // clipped at the edges, non-finite values skipped
        m.setData(9, 9, 3, 3, 2.0);
        QCOMPARE(m.valueAt(9, 9), 2.0);
        // Reading outside the map gives 0, although the box stamped at (9, 9) would have reached
        // (10, 10).
        QCOMPARE(m.valueAt(10, 10), 0.0);
        m.setData(2, 2, 0, 0, qQNaN());
        // Infinity has to be dropped before the range is updated, or it would become the maximum
        // and flatten every later scaling.
        m.setData(2, 2, 0, 0, qInf());
        QCOMPARE(m.valueAt(2, 2), 0.0);
        QCOMPARE(m.max, 5.0);
        // The window 8..10 is clipped to 8..9, which leaves four pixels of 2.0. The next line
        // takes negative half widths by their size, as setData does, and sums the four pixels of
        // 5.0 in the corner.
        QCOMPARE(m.windowSum(9, 9, 1, 1), 4 * 2.0);
        QCOMPARE(m.windowSum(0, 0, -1, -1), 4 * 5.0);
    }

    void reallocationKeepsSettings()
    {
        Analyzed2DRes m("m");
        m.setAnalyzeCond(cond(4, 4, QRectF(0, 0, 4, 4)));
        // setScale stores the limits without applying them; setFixedScale turns them on. Both have
        // to survive the second setAnalyzeCond below.
        m.setScale(-1, 1);
        m.setFixedScale(true);
        m.setDeglitchConds(3, 0.4);
        m.setData(1, 1, 0, 0, 7);
        m.genImg();
        QVERIFY(m.imageValid);
        m.setAnalyzeCond(cond(3, 2, QRectF(0, 0, 3, 2)));
        QVERIFY(!m.imageValid);
        QVERIFY(m.img() == nullptr);
        // The values, the range, the image and the fit sums start afresh, while what the user has
        // set stays.
        QCOMPARE(m.max, -1e300);
        QCOMPARE(m.valueAt(1, 1), 0.0);
        QCOMPARE(m.data.size(), size_t(6));
        QVERIFY(m.fixedScale);
        QCOMPARE(m.fixedMin, -1.0);
        QCOMPARE(m.deglitchFactor, 3.0);
        // The position still belongs to the 7 stamped before the change, so minX to maxY mean
        // something only after a new value has been stamped.
        QCOMPARE(QPoint(m.maxX, m.maxY), QPoint(1, 1));  // positions kept
        QCOMPARE(m.fit.n, 0.0);
    }

    void refusedSizeLeavesMapEmpty()
    {
        Analyzed2DRes m("big");
        // 46341 * 46341 = 2147488281, just above the largest 32-bit int, 2147483647; 46340 squared
        // would still fit. The size is refused as a whole, so width() is 0 and later stamps are
        // dropped.
        m.setAnalyzeCond(cond(46341, 46341, QRectF(0, 0, 10, 10)));
        QVERIFY(!m.hasData());
        QCOMPARE(m.width(), 0);
        m.setData(0, 0, 0, 0, 1);
        QCOMPARE(m.valueAt(0, 0), 0.0);
        m.setAnalyzeCond(cond(-5, 3, QRectF(0, 0, 1, 1)));
        QVERIFY(!m.hasData());
    }

    void image()
    {
        Analyzed2DRes m("m");
        m.setAnalyzeCond(cond(5, 2, QRectF(0, 0, 5, 2)));
        // 0 and 10 set the range, so the 5 lands halfway: 0.5 * 255 = 127.5, which is rounded to
        // 128.
        m.setData(0, 0, 0, 0, 0.0);
        m.setData(4, 1, 0, 0, 10.0);
        m.setData(2, 0, 0, 0, 5.0);
        m.genImg();
        QVERIFY(m.imageValid);
        QImage* img = m.img();
        QVERIFY(img);
        QCOMPARE(img->size(), QSize(5, 2));
        // One byte per pixel, with the 5 bytes of a row padded to 8 because QImage aligns its rows
        // to 4 bytes.
        QCOMPARE(img->bytesPerLine(), 8);
        QCOMPARE(qGray(img->pixel(0, 0)), 0);
        QCOMPARE(qGray(img->pixel(4, 1)), 255);
        QCOMPARE(qGray(img->pixel(2, 0)), 128);

        // fixed scale wins and is shown on the main colour bar
        m.setScale(0, 20);
        QCOMPARE(qGray(m.img()->pixel(2, 0)), 128);  // not yet fixed
        m.setFixedScale(true);
        // 5 / 20 * 255 = 63.75 gives 64. No genImg() is called in between, so a change of scale
        // has to reach the image by itself.
        QCOMPARE(qGray(m.img()->pixel(2, 0)), 64);
        QCOMPARE(bar->min, 0.0);
        QCOMPARE(bar->max, 20.0);
        QCOMPARE(m.displayMax(), 20.0);

        // processed values when selected
        m.setFixedScale(false);
        // Written straight into the buffer, so the processed range has to be set by hand as well.
        // Pixel (4, 1) holds 10 in data and would be 255; 128 shows that procData was drawn.
        m.procData.assign(m.procData.size(), 0.5);
        m.procMin = 0;
        m.procMax = 1;
        m.selectProcImg(true);
        QCOMPARE(qGray(m.img()->pixel(4, 1)), 128);
        QCOMPARE(m.displayMax(), 1.0);
    }

    void surfaceFitIsSolvedByGenImg()
    {
        // The values follow an exact quadratic, so the least squares fit has to return its
        // coefficients, in the order x², y², xy, x, y, constant. setData just gathers the sums; c
        // stays 0 until genImg() solves for it.
        Analyzed2DRes m("fit");
        m.setAnalyzeCond(cond(6, 6, QRectF(0, 0, 6, 6)));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                m.setData(x, y, 0, 0, 2.0 * x * x - y * y + 3.0 * x * y + x - 4.0 * y + 5);
        QCOMPARE(m.fit.c[0], 0.0);
        m.genImg();
        const double expected[6] = {2, -1, 3, 1, -4, 5};
        for (int i = 0; i < 6; ++i)
            QVERIFY2(std::fabs(m.fit.c[i] - expected[i]) < 1e-6, qPrintable(QString::number(i)));
    }

    // The rows are scaled over 0..10. The middle value, 5 / 10 * 65535 = 32767.5, is cut to 32767,
    // whereas the 8-bit image rounds up. Values outside the range are clamped, and NaN becomes 0.
    void export16_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("expected");
        QTest::newRow("above") << 12.0 << 65535;
        QTest::newRow("below") << -1.0 << 0;
        QTest::newRow("middle") << 5.0 << 32767;
        QTest::newRow("NaN") << qQNaN() << 0;
        QTest::newRow("inf") << qInf() << 65535;
    }
    void export16()
    {
        QFETCH(double, v);
        QFETCH(int, expected);
        Analyzed2DRes m("m");
        m.setAnalyzeCond(cond(3, 1, QRectF(0, 0, 3, 1)));
        m.data[1] = v;  // written directly: setData skips non-finite values
        for (bool asAnalyzed : {false, true}) {
            // The caller owns the returned array and frees it with delete[], hence the array form
            // of unique_ptr. On this map the scan has as many points as there are pixels, so both
            // forms give three values.
            std::unique_ptr<quint16[]> out(m.tiffDataForSave(true, 0, 10, asAnalyzed));
            QVERIFY(out);
            QCOMPARE(m.savedCount, 3);
            QCOMPARE(int(out[1]), expected);
            QCOMPARE(int(out[0]), 0);
        }
    }

    void export16Ranges()
    {
        Analyzed2DRes m("m");
        m.setAnalyzeCond(cond(2, 1, QRectF(0, 0, 2, 1)));
        m.setData(0, 0, 0, 0, 4);
        m.setData(1, 0, 0, 0, 8);
        m.setScale(100, 200);
        m.setFixedScale(true);  // the map's fixed scale is not used by the export
        // With false as the first argument the limits passed are ignored and the map's own 4..8 is
        // used. The fixed scale 100..200 would have turned both values into 0.
        std::unique_ptr<quint16[]> a(m.tiffDataForSave(false, 0, 0, false));
        QCOMPARE(int(a[0]), 0);
        QCOMPARE(int(a[1]), 65535);
        // Equal limits leave no span to divide by; everything becomes 0, even values above the
        // limit.
        std::unique_ptr<quint16[]> same(m.tiffDataForSave(true, 3, 3, false));  // hi = lo
        QCOMPARE(int(same[0]), 0);
        QCOMPARE(int(same[1]), 0);
        // For reversed limits just the existence of a buffer is checked; its contents are left
        // open.
        std::unique_ptr<quint16[]> rev(m.tiffDataForSave(true, 10, 0, false));  // lo > hi
        QVERIFY(rev);
        Analyzed2DRes empty("e");  // range (1e300, -1e300) over zeros
        empty.setAnalyzeCond(cond(2, 2, QRectF(0, 0, 2, 2)));
        std::unique_ptr<quint16[]> e(empty.tiffDataForSave(false, 0, 0, false));
        QVERIFY(e);
    }

    void asAnalyzedScan()
    {
        Analyzed2DRes m("m");
        // A step of 2 puts the points at x = 0, 2, 4, 6 and y = 0, 2. The counter k numbers them
        // along x first, so 0.7 belongs to (6, 2).
        m.setAnalyzeCond(cond(8, 4, QRectF(0, 0, 8, 4), 0, 0, 2, 2));
        QCOMPARE(m.ac.columns(), 4);
        QCOMPARE(m.ac.rows(), 2);
        int k = 0;
        AnalyzeCond w = m.ac;
        w.rewind();
        do
            m.setData(w.ix, w.iy, 0, 0, k++ * 0.1);
        while (w.next());
        std::unique_ptr<quint16[]> out(m.tiffDataForSave(true, 0, 0.7, true));
        QCOMPARE(m.savedCount, 8);
        QCOMPARE(int(out[0]), 0);
        // 7 * 0.1 is slightly more than 0.7 in doubles, so the last value also depends on the
        // clamp at the top.
        QCOMPARE(int(out[7]), 65535);

        const QString path = dir.filePath("vvv.txt");
        QCOMPARE(m.saveAsText(QFileInfo(path), true, false, false), path);
        const QStringList lines = readLines(path);
        QCOMPARE(lines.value(0), QString("## 240301"));
        QCOMPARE(lines.value(1), QString("## Lumora Analyzed 2D Result"));
        QVERIFY(QRegularExpression("^# Date    : \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$")
                    .match(lines.value(2))
                    .hasMatch());
        QCOMPARE(lines.value(3), QString("## Energy : "));
        QCOMPARE(lines.value(4), QString("# Format1 : VVV"));
        QCOMPARE(lines.value(5), QString("# Format2 : SPACE-Separated"));
        QCOMPARE(lines.value(6), QString("# X-NUM 4"));
        QCOMPARE(lines.value(7), QString("# Y-NUM 2"));
        QCOMPARE(lines.value(8), QString("## End of Header ##"));
        QCOMPARE(lines.value(9), QString());
        // Numbers are written with enough digits to read back as the same double, so 3 * 0.1 shows
        // its rounding error.
        QCOMPARE(lines.value(10), QString("0 0.1 0.2 0.30000000000000004"));
        QCOMPARE(lines.value(11).split(' ').size(), 4);
        QCOMPARE(lines.value(11).split(' ').value(1).toDouble(), 5 * 0.1);
        // Nine header lines, one blank line, two rows and the empty string after the last line
        // feed.
        QCOMPARE(lines.size(), 13);  // final line feed
        QCOMPARE(lines.value(12), QString());

        const QString xyz = dir.filePath("xyz.csv");
        QCOMPARE(m.saveAsText(QFileInfo(xyz), false, true, true), xyz);
        const QStringList x = readLines(xyz);
        QCOMPARE(x.value(4), QString("# Format1 : XYZ"));
        QCOMPARE(x.value(5), QString("# Format2 : CSV"));
        // The XYZ points start at index 9, one earlier than the VVV rows, since no blank line
        // comes before them. Eight points then end at index 16.
        QCOMPARE(x.value(9), QString("0,0,0"));
        QCOMPARE(x.value(10), QString("2,0,0.1"));
        QCOMPARE(x.value(16), QString("6,2,0.7000000000000001"));

        QVERIFY(m.saveAsText(QFileInfo(dir.filePath("no/such/dir/x.txt")), false, false, false)
                    .isEmpty());
    }

    void deglitch2ReplacesOutliers()
    {
        Analyzed2DRes m("m");
        m.setAnalyzeCond(cond(5, 5, QRectF(0, 0, 5, 5)));
        fillScan(m, 0.1);
        m.setData(2, 2, 0, 0, 50);
        m.deglitch2(1.0);
        // The 50 exceeds the limit of 1.0 and is replaced from its surroundings, all 0.1; procMax
        // is taken after that, so it no longer sees the 50.
        QCOMPARE(m.procData[2 * 5 + 2], 0.1);
        QCOMPARE(m.procData[0], 0.1);
        QCOMPARE(m.procMax, 0.1);

        Analyzed2DRes all("all");
        all.setAnalyzeCond(cond(3, 3, QRectF(0, 0, 3, 3)));
        fillScan(all, 50);
        all.deglitch2(1.0);
        // With every value above the limit there is nothing to average, and the result is 0.
        // copyProc2Data then replaces the range along with the values, so max drops from 50 to 0.
        QCOMPARE(all.procData[4], 0.0);
        all.copyProc2Data();
        QCOMPARE(all.valueAt(1, 1), 0.0);
        QCOMPARE(all.max, 0.0);
    }

    void deglitchBySecondDifferences()
    {
        Analyzed2DRes m("m");
        m.setAnalyzeCond(cond(7, 7, QRectF(0, 0, 7, 7)));
        fillScan(m, 1.0);
        m.setData(3, 3, 0, 0, 100);
        m.deglitch();
        QCOMPARE(m.procData[3 * 7 + 3], 1.0);  // mean of its four neighbours
        QCOMPARE(m.procData[0], 1.0);
        // its neighbours score above the threshold too and take means that include it
        QCOMPARE(m.procData[3 * 7 + 2], (1.0 + 1 + 1 + 100) / 4);
        QCOMPARE(m.procMin, 1.0);
        QCOMPARE(m.procMax, (1.0 + 1 + 1 + 100) / 4);
        QCOMPARE(m.valueAt(3, 3), 100.0);  // data untouched
        // a ratio below 0.5 spares values away from the extremes
        Analyzed2DRes r("r");
        r.setAnalyzeCond(cond(7, 1, QRectF(0, 0, 7, 1)));
        const double v[7] = {0, 10, 0, 10, 5, 10, 0};
        for (int x = 0; x < 7; ++x)
            r.setData(x, 0, 0, 0, v[x]);
        // The low factor lets small second differences count, but 5 lies in the middle of 0..10,
        // far outside the outer tenth that the ratio of 0.1 selects. Both its neighbours are 10,
        // so a replaced value would read 10.
        r.setDeglitchConds(0.1, 0.1);
        r.deglitch();
        QCOMPARE(r.procData[4], 5.0);
    }

    void scanPastTheMapStaysInside()
    {
        // a 100 x 100 scan over a 100 x 50 map, boxes reaching beyond it
        AnalyzeCond ac = cond(100, 50, QRectF(-3, -3, 106, 106), 2, 2, 3, 3);
        Analyzed2DRes m("m");
        m.setAnalyzeCond(ac);
        fillScan(m, 2.0);
        m.setData(50, 25, 2, 2, 80);
        std::unique_ptr<quint16[]> a(m.tiffDataForSave(false, 0, 0, true));
        // The scan export counts every scan point, including those below row 49 that have no
        // pixel; the other form counts the pixels of the map.
        QCOMPARE(qint64(m.savedCount), m.ac.pointCount());
        std::unique_ptr<quint16[]> b(m.tiffDataForSave(false, 0, 0, false));
        QCOMPARE(m.savedCount, 100 * 50);
        QVERIFY(!m.saveAsText(QFileInfo(dir.filePath("past.txt")), true, true, false).isEmpty());
        QVERIFY(!m.saveAsText(QFileInfo(dir.filePath("past2.txt")), true, false, true).isEmpty());
        // No values are compared from here on: the passes have to cope with points and boxes
        // outside the map without indexing past the buffers.
        m.deglitch();
        m.deglitch2(10);
        m.genImg();
        QVERIFY(m.img());
    }

    void copies()
    {
        Analyzed2DRes src("src");
        src.setNo(3);
        src.setAnalyzeCond(cond(4, 3, QRectF(0, 0, 4, 3)));
        src.setData(1, 1, 0, 0, 9);
        src.setData(2, 1, 0, 0, 1);
        src.useUpperLimit = true;
        Analyzed2DRes dst("dst");
        dst.setAnalyzeCond(cond(2, 2, QRectF(0, 0, 2, 2)));
        // Copying a source without a valid image still takes over its name, but it also drops the
        // 2 x 2 buffers the target had.
        dst.copyFrom(&src);  // never rendered: no values
        QVERIFY(!dst.hasData());
        QCOMPARE(dst.name, QString("src"));
        QVERIFY(dst.img() == nullptr);

        src.genImg();
        dst.copyFrom(&src);
        QCOMPARE(dst.no, 3);
        QVERIFY(dst.hasData());
        QCOMPARE(dst.valueAt(1, 1), 9.0);
        QCOMPARE(dst.max, 9.0);
        // The upper limit switch and the fit sums are not copied, though the values, range, number
        // and image are.
        QVERIFY(!dst.useUpperLimit);
        QCOMPARE(dst.fit.n, 0.0);
        QVERIFY(dst.img());
        // The pixels must be a separate copy, so that drawing one map again does not alter the
        // other.
        QVERIFY(dst.img()->constBits() != src.img()->constBits());
        QCOMPARE(*dst.img(), *src.img());
        dst.copyFrom(nullptr);
        QVERIFY(dst.hasData());

        // Copying a map onto itself must not release its buffers before they have been read.
        dst.copyFrom(&dst);
        QCOMPARE(dst.valueAt(1, 1), 9.0);
        QVERIFY(dst.img());
    }
};

LUMORA_TEST_MAIN(TstAnalyzed2DRes)
#include "tst_Analyzed2DRes.moc"
