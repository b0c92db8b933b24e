// Reading the box, step and edge settings from their texts, and the scan over the
// display's area.
#include <memory>

#include "AnalyzeCond.h"
#include "BodyTestSupport.h"
#include "EdgeTable.h"
#include "ScanSettings.h"
#include "TestCommon.h"
#include "TiffData.h"

namespace {
using bodytest::blank;

// Frees the images when a test ends, also when a failed QVERIFY or QCOMPARE returns early.
struct Images {
    QList<TiffData*> list;
    ~Images() { deleteTiffDataList(list); }
};
}

class TstScanSettings : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before the first test, so the element table is loaded for every symbol row.
    void initTestCase() { loadVictoreenTable(); }

    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("negative kept") << "-3" << -3;
        QTest::newRow("plus sign") << "+4" << 4;
        QTest::newRow("blanks around") << " 7 " << 7;
        QTest::newRow("text") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("decimal point") << "1.5" << 0;
        // Base detection would read this as 16, and "010" below as 8.
        QTest::newRow("hex is not base 10") << "0x10" << 0;
        QTest::newRow("leading zero is not octal") << "010" << 10;
        QTest::newRow("largest int") << "2147483647" << 2147483647;
        // One past the largest int gives 0; it neither wraps to a negative number nor stops at the
        // limit.
        QTest::newRow("too large") << "2147483648" << 0;
        QTest::newRow("too small") << "-2147483649" << 0;
    }
    void integers()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(settingInt(text), value);
    }

    void doubles_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("decimal") << "12.5" << 12.5;
        QTest::newRow("negative") << "-20" << -20.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("text") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // A unit after the number spoils the whole text, so this gives 0 and not 5.
        QTest::newRow("trailing text") << "5 eV" << 0.0;
    }
    void doubles()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(settingDouble(text), value);
    }

    void energyBins_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bins");
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("2") << "2" << 2;
        QTest::newRow("1") << "1" << 1;
        // There is always at least one bin: zero, negative and unreadable texts all end at 1.
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("-3") << "-3" << 1;
        QTest::newRow("abc") << "abc" << 1;
        QTest::newRow("empty") << "" << 1;
    }
    void energyBins()
    {
        QFETCH(QString, text);
        QFETCH(int, bins);
        QCOMPARE(eBinsOf(text), bins);
    }

    // Built fresh from the fields; an unknown symbol (case counts) gives Z -1.
    void suggestedElement_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("z");
        QTest::newRow("Cu") << "Cu" << true << 29;
        // The flag and the lookup are independent: an element not in use still gets its Z, and an
        // unknown symbol can still be marked valid.
        QTest::newRow("Fe, not in use") << "Fe" << false << 26;
        QTest::newRow("cu") << "cu" << true << -1;
        QTest::newRow("empty") << "" << true << -1;
    }
    void suggestedElement()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, valid);
        QFETCH(int, z);
        // The five numbers all differ, so two swapped arguments would show up in the checks below.
        const SuggestElm se = suggestElmOf(valid, symbol, 3, 8979, -25, 30, 1.5);
        QCOMPARE(se.valid, valid);
        QCOMPARE(se.Z, z);
        QCOMPARE(se.edge, 3);
        QCOMPARE(se.E0, 8979.0);
        QCOMPARE(se.lowOff, -25.0);
        QCOMPARE(se.highOff, 30.0);
        QCOMPARE(se.noiseFactor, 1.5);
    }

    void noImageLeavesTheScan()
    {
        AnalyzeCond ac;
        // Known values to start from, so that a refused call which still wrote something is
        // noticed; y1 is 2 + 4 = 6.
        ac.set(7, 8, 1, 2, QRectF(1, 2, 3, 4));
        const QList<TiffData*> none;
        QVERIFY(!fillScanCond(&ac, none, false, QRectF(), QRectF(0, 0, 10, 10), 10, 10));
        QCOMPARE(ac.width, 7);
        QCOMPARE(ac.hw, 1);
        QCOMPARE(ac.x0, 1);
        QCOMPARE(ac.y1, 6);
        Images im;
        im.list << blank(4, 4);
        QVERIFY(!fillScanCond(nullptr, im.list, false, QRectF(), QRectF(0, 0, 4, 4), 1, 1));
    }

    // The view window or the selected area, unclipped, with the first image's size.
    void area_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QRectF>("view");
        QTest::addColumn<QRect>("bounds");  // x0, y0 as the corner, x1 - x0, y1 - y0 as size
        // 100 x 50 image in a 400 x 400 display
        QTest::newRow("fitted view") << false << QRectF(0, -25, 100, 100) << QRect(0, -25, 100, 100);
        // Filling 400 x 400 with a height of 50 takes 8 display pixels per image pixel, so 50
        // columns are visible, starting at (100 - 50) / 2 = 25. The fitted view uses 4 per pixel
        // and shows 100 rows, 25 of them above the image, hence y0 = -25.
        QTest::newRow("filled view") << false << QRectF(25, 0, 50, 50) << QRect(25, 0, 50, 50);
        QTest::newRow("selection wins") << true << QRectF(0, -25, 100, 100) << QRect(10, 5, 30, 20);
    }
    void area()
    {
        QFETCH(bool, selected);
        QFETCH(QRectF, view);
        QFETCH(QRect, bounds);
        Images im;
        // The second image has another size, so taking width and height from the wrong one would
        // fail.
        im.list << blank(100, 50) << blank(20, 20);
        AnalyzeCond ac;
        // The fractions are cut, not rounded: 10.7 gives x0 = 10 and 5.2 gives y0 = 5.
        QVERIFY(fillScanCond(&ac, im.list, selected, QRectF(10.7, 5.2, 30, 20), view, 10, 10));
        QCOMPARE(ac.width, 100);
        QCOMPARE(ac.height, 50);
        QCOMPARE(QRect(ac.x0, ac.y0, ac.x1 - ac.x0, ac.y1 - ac.y0), bounds);
        // The scan starts one half width inside the corner, so the first box begins at the area's
        // edge.
        QCOMPARE(ac.ix, ac.x0 + 10);
        QCOMPARE(ac.iy, ac.y0 + 10);
    }

    // "A. Step" text to the scan's steps; a negative half width still walks and ends.
    void steps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("step");
        // The step is the full box width, 2 * |h| + 1, so neighbouring boxes touch without
        // overlapping: 10 gives 21. For -3 the sign is dropped and the step is 7; 2 * -3 + 1 = -5
        // would walk backwards.
        QTest::newRow("10") << "10" << 21;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("abc") << "abc" << 1;
        QTest::newRow("-3") << "-3" << 7;
    }
    void steps()
    {
        QFETCH(QString, text);
        QFETCH(int, step);
        Images im;
        im.list << blank(40, 30);
        AnalyzeCond ac;
        const int h = settingInt(text);
        QVERIFY(fillScanCond(&ac, im.list, false, QRectF(), QRectF(0, 0, 40, 30), h, h));
        // The half width itself keeps its sign; only the step is made positive.
        QCOMPARE(ac.hw, h);
        QCOMPARE(ac.xStep, step);
        QCOMPARE(ac.yStep, step);
        // Starts at 1 because fillScanCond already leaves the scan on its first point and next()
        // moves on from there. The limit of 10000 turns an endless scan into a failed comparison
        // instead of a hang; 40 x 30 at step 1 needs only about 1200 points.
        qint64 points = 1;
        while (ac.next() && points <= 10000)
            ++points;
        QCOMPARE(points, ac.pointCount());
    }
};

LUMORA_TEST_MAIN(TstScanSettings)
#include "tst_ScanSettings.moc"
