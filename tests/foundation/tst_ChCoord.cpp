/*
 * Checks the mapping between screen pixels and real chart values, in both directions and for axes
 * that run backwards. A test sets a window first, since that also resets the plot area, then
 * shrinks or replaces the plot area, and then sets the real range that is spread over it. Further
 * tests cover edge zones, the choice of a grid step and the static tick calculation. Empty,
 * reversed and non-finite ranges get their own cases because the mappings divide by these spans.
 */
#include "TestCommon.h"

#include "ChCoord.h"

#include <cmath>
#include <limits>

class TestChCoord : public QObject {
    Q_OBJECT
private slots:
    // With nothing set, screen and real ranges coincide, so values pass through unchanged.
    void freshMapsIdentity()
    {
        ChCoord c;
        QCOMPARE(c.realToScreenX(0.5), 0.5);
        QCOMPARE(c.realToScreenY(0.5), 0.5);
        QCOMPARE(c.screenToRealX(0.25), 0.25);
    }

    void marginsOnFlippedWindow()
    {
        ChCoord c;
        // The arguments are x0, y0, x1, y1. Here y0 is the larger one, so real y grows upwards
        // while screen y grows downwards.
        c.setWindow(0, 500, 800, 0);
        QCOMPARE(c.plotX0, 0.0);
        QCOMPARE(c.plotY0, 500.0);
        // The margin is 10 % of the signed span at the start and 5 % at the end: 0 + 80 and 800 -
        // 40 for x, 500 - 50 and 0 + 25 for y.
        c.applyMargins();
        QCOMPARE(c.plotX0, 80.0);
        QCOMPARE(c.plotX1, 760.0);
        QCOMPARE(c.plotY0, 450.0);
        QCOMPARE(c.plotY1, 25.0);
        // setWindow resets the plot area.
        c.setWindow(0, 500, 800, 0);
        QCOMPARE(c.plotX0, 0.0);
        QCOMPARE(c.plotY1, 0.0);
    }

    void marginsTruncateTowardZero()
    {
        ChCoord c;
        c.setWindow(0, 7, 15, 0); // 0.1*15 = 1.5, 0.05*15 = 0.75, 0.1*-7 = -0.7, 0.05*-7 = -0.35
        c.applyMargins();
        // The margins are cut to whole pixels before use: 1.5 becomes 1 and 0.75 becomes 0. For y,
        // -0.7 and -0.35 both become 0; rounding down would give -1 and move the area to 6 and 1.
        QCOMPARE(c.plotX0, 1.0);
        QCOMPARE(c.plotX1, 15.0);
        QCOMPARE(c.plotY0, 7.0);
        QCOMPARE(c.plotY1, 0.0);
    }

    void roundTrips()
    {
        ChCoord c;
        c.setWindow(0, 500, 800, 0);
        c.applyMargins();
        // The x range of 200 covers 680 pixels, 3.4 per unit. The y range of 2.5 covers -425
        // pixels, -170 per unit.
        c.setRealRange(8900, -0.5, 9100, 2.0);
        QCOMPARE(c.realToScreenX(8900), 80.0);
        QCOMPARE(c.realToScreenX(9100), 760.0);
        QCOMPARE(c.realToScreenY(-0.5), 450.0);
        QCOMPARE(c.realToScreenY(2.0), 25.0);
        // The way through screen and back involves rounding, so these are compared with a small
        // tolerance.
        for (double e : {8900.0, 8984.36, 9050.0}) {
            QVERIFY(std::abs(c.screenToRealX(c.realToScreenX(e)) - e) < 1e-9);
        }
        for (double s : {80.0, 333.3, 760.0})
            QVERIFY(std::abs(c.realToScreenY(c.screenToRealY(s)) - s) < 1e-9);
        // Lengths are signed: real y up is screen y down.
        QCOMPARE(c.realToScreenDX(200), 680.0);
        QCOMPARE(c.realToScreenDY(2.5), -425.0);
        QCOMPARE(c.screenToRealDX(680), 200.0);
        QCOMPARE(c.screenToRealDY(-425), 2.5);
        // An offset is counted from the start of the plot area and leaves out the start of the
        // real range: (420 - 80) / 3.4 = 100, not 9000.
        QCOMPARE(c.screenToRealOffsetX(420), 100.0);
        QCOMPARE(c.screenToRealOffsetY(450), 0.0);
    }

    // Clamping has to find the smaller bound itself, as the range may be reversed. Screen x = -50
    // would map to 15 and is held at 10; 150 would map to -5 and is held at 0.
    void clampedUsesSmallerBound()
    {
        ChCoord c;
        c.setWindow(0, 100, 100, 0);
        c.setRealRange(10, 5, 0, -5); // reversed x, reversed y
        QCOMPARE(c.screenToRealClampedX(-50), 10.0);
        QCOMPARE(c.screenToRealClampedX(150), 0.0);
        QCOMPARE(c.screenToRealClampedX(50), 5.0);
        QCOMPARE(c.screenToRealClampedY(1000), 5.0);
        QCOMPARE(c.screenToRealClampedY(-1000), -5.0);
    }

    // An edge zone is the outer tenth at either end, with its inner border left out: on a plot 100
    // wide, 9.9 and 90.1 are inside while 10 and 90 are not. The window zones use the window's own
    // size, so on 200 pixels the border lies at 20.
    void edgeZonesAreStrict()
    {
        ChCoord c;
        c.setWindow(0, 100, 200, 0);
        c.setPlotArea(100, 0, 0, 100); // reversed x
        QVERIFY(c.inPlotEdgeX(9.9));
        QVERIFY(!c.inPlotEdgeX(10));
        QVERIFY(!c.inPlotEdgeX(90));
        QVERIFY(c.inPlotEdgeX(90.1));
        QVERIFY(c.inWindowEdgeX(19.9));
        QVERIFY(!c.inWindowEdgeX(20));
        QVERIFY(!c.inWindowEdgeY(10));
        QVERIFY(c.inWindowEdgeY(9));
        QVERIFY(c.inPlotEdgeY(95));
    }

    // The step climbs through 1, 2, 5, 10 and so on from the given start until it covers more than
    // the requested number of pixels.
    void niceStep()
    {
        ChCoord c;
        c.setWindow(0, 0, 1000, 100);
        c.setRealXRange(0, 100); // 10 px per unit
        QCOMPARE(c.niceStepX(5, 20), 5.0);   // already 50 px
        QCOMPARE(c.niceStepX(1, 20), 5.0);   // 10, 20 (not > 20), 50
        QCOMPARE(c.niceStepX(1, 10), 2.0);
        QCOMPARE(c.niceStepX(0.001, 45), 5.0);
        // The search stops at 1e8. At 10 pixels per unit that makes exactly 1e9 pixels, which is
        // not more than the request, so without the limit it would go on.
        QCOMPARE(c.niceStepX(1, 1000000000), 1e8);
        c.setRealXRange(3, 3);
        QCOMPARE(c.niceStepX(1, 5), 1e8); // empty range: no pixels, no division
    }

    void emptyRangesStayFinite()
    {
        ChCoord c;
        c.setWindow(0, 100, 200, 0);
        // Start and end are equal on both axes, so a plain real-to-screen mapping would divide by
        // zero.
        c.setRealRange(5, 2, 5, 2);
        QVERIFY(std::isfinite(c.realToScreenX(7)));
        QVERIFY(std::isfinite(c.realToScreenY(7)));
        QVERIFY(std::isfinite(c.realToScreenDX(7)));
        c.setRealRange(0, 0, 1, 1);
        // Now the plot area has no size, which puts the zero into the screen-to-real direction.
        c.setPlotArea(50, 50, 50, 50);
        QVERIFY(std::isfinite(c.screenToRealX(60)));
        QVERIFY(std::isfinite(c.screenToRealDY(60)));
        QVERIFY(std::isfinite(c.screenToRealOffsetX(60)));
        QVERIFY(std::isfinite(c.screenToRealClampedY(60)));
    }

    // Ticks are multiples of the step that lie within the range: for 8950 to 9050 in steps of 20,
    // the first is 448 * 20 = 8960 and the last 452 * 20 = 9040.
    void tickRange_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("last");
        QTest::newRow("0..1") << 0.0 << 1.0 << 0.2 << 0.0 << 1.0;
        QTest::newRow("3.2..7.9") << 3.2 << 7.9 << 0.5 << 3.5 << 7.5;
        QTest::newRow("8950..9050") << 8950.0 << 9050.0 << 20.0 << 8960.0 << 9040.0;
        QTest::newRow("-7.9..-3.2") << -7.9 << -3.2 << 0.5 << -7.5 << -3.5;
        QTest::newRow("0..0.3") << 0.0 << 0.3 << 0.02 << 0.0 << 0.28;
        // 0.6 / 0.1 comes out just below 6 in doubles, so the last tick expected is 0.5 and not
        // 0.6.
        QTest::newRow("0..0.6") << 0.0 << 0.6 << 0.1 << 0.0 << 0.5;
    }
    void tickRange()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, step);
        QFETCH(double, first);
        QFETCH(double, last);
        double s = 0, f = 0, l = 0;
        ChCoord::tickRange(min, max, &s, &f, &l);
        // The step's tolerance is relative because its size depends on the range.
        QVERIFY2(std::abs(s - step) < 1e-12 * std::abs(step), qPrintable(QString::number(s)));
        QVERIFY2(std::abs(f - first) < 1e-9, qPrintable(QString::number(f)));
        QVERIFY2(std::abs(l - last) < 1e-9, qPrintable(QString::number(l)));
    }

    // Ticks generated by index, as the plots do, keep the last tick and an exact zero.
    void tickLoopByIndex()
    {
        auto ticks = [](double min, double max) {
            double s, f, l;
            ChCoord::tickRange(min, max, &s, &f, &l);
            QList<double> t;
            // Rounded because the quotient may fall slightly short of a whole number, which would
            // drop the last tick.
            const double n = std::round((l - f) / s);
            for (int k = 0; k <= n; k++)
                t << s * (std::ceil(min / s) + k);
            return t;
        };
        const QList<double> a = ticks(80.29, 81.83);
        // 80.4 to 81.8 in steps of 0.2.
        QCOMPARE(a.size(), 8);
        QVERIFY(std::abs(a.last() - 81.8) < 1e-9);
        const QList<double> b = ticks(-0.7, 0.8);
        // The index form multiplies the step by a whole number, so the tick at zero is exactly 0.
        // Adding up steps could leave a tiny remainder that prints with an exponent.
        QVERIFY(b.contains(0.0));
        QVERIFY(!QString::number(b[b.indexOf(0.0)]).contains(QLatin1Char('e')));
    }

    void tickRangeDegenerate_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("equal") << 5.0 << 5.0;
        QTest::newRow("reversed huge") << 1e300 << -1e300;
        QTest::newRow("reversed") << 2.0 << 1.0;
        QTest::newRow("nan min") << nan << 1.0;
        QTest::newRow("nan max") << 0.0 << nan;
        // Both ends are finite, but their difference is beyond the range of a double.
        QTest::newRow("span overflows") << -1e308 << 1e308;
        QTest::newRow("infinite") << -inf << inf;
    }
    void tickRangeDegenerate()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        double s = 0, f = 0, l = 0;
        ChCoord::tickRange(min, max, &s, &f, &l);
        // An empty tick range is marked by first > last. The step stays positive so that callers
        // can still divide by it. Outputs left at their initial zeros would fail both checks.
        QVERIFY(f > l);
        QVERIFY(s > 0);
    }
};

LUMORA_TEST_MAIN(TestChCoord)
#include "tst_ChCoord.moc"
