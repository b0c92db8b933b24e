/*
 * Checks Spectrum, a list of points that tracks its extremes, looks values up by linear
 * interpolation and keeps a smoothed copy beside the raw values. add maintains the extremes;
 * smooth has to be called again after the points change, and smoothedValueAt falls back to the raw
 * values when the two counts differ. Expected numbers are small enough to work out by hand, and
 * longer curves are compared with a slow window mean.
 */
#include "TestCommon.h"

#include "Spectrum.h"

#include <QRandomGenerator>

#include <cmath>

namespace {
// Goes through add, so the extremes are kept up just as for a curve filled point by point.
Spectrum curve(const QList<QPointF>& pts)
{
    Spectrum s;
    for (const QPointF& p : pts)
        s.add(p.x(), p.y());
    return s;
}

// The clipped window mean over the finite values, computed window by window.
QList<double> naiveSmooth(const Spectrum& s, int h)
{
    // Sums each window afresh, so a rounding error or a NaN in one window cannot carry over into
    // the next.
    QList<double> out;
    const int n = int(s.points.size());
    for (int j = 0; j < n; ++j) {
        double sum = 0;
        int cnt = 0;
        for (int k = j - h; k <= j + h; ++k) {
            if (k < 0 || k >= n || !std::isfinite(s.points[k].y()))
                continue;
            sum += s.points[k].y();
            ++cnt;
        }
        // A window without a finite value gives 0 rather than a division by zero.
        out.append(cnt ? sum / cnt : 0.0);
    }
    return out;
}
}

class TestSpectrum : public QObject {
    Q_OBJECT
private slots:
    void emptyRangeAndReset()
    {
        Spectrum s;
        // The empty range is inverted, minimum above maximum, so that the first point added
        // replaces both ends.
        QCOMPARE(s.minX, 1e300);
        QCOMPARE(s.minY, 1e300);
        QCOMPARE(s.maxX, -1e300);
        QCOMPARE(s.maxY, -1e300);
        QCOMPARE(s.iMinY, -1879048193);
        QCOMPARE(s.iMaxY, 1879048193);
        QVERIFY(!s.smoothedValid);
        QVERIFY(!s.useShift);
        QCOMPARE(s.shift, 0.0);

        s.add(1, 5);
        s.add(2, 3);
        s.smooth(2);
        s.useShift = true;
        s.shift = 4;
        s.reset();
        // reset keeps the points but forgets their extremes, smoothing and shift
        QCOMPARE(s.points.size(), 2);
        QVERIFY(s.smoothed.isEmpty());
        QVERIFY(!s.smoothedValid);
        QVERIFY(!s.useShift);
        QCOMPARE(s.shift, 0.0);
        QCOMPARE(s.minX, 1e300);
        QCOMPARE(s.iMaxY, 1879048193);
    }

    void extremesKeepFirstIndex()
    {
        // The minimum 1 is at places 1 and 3 and the maximum 7 at 2 and 4; on a tie the earlier
        // index stays.
        const Spectrum s = curve({{1, 4}, {2, 1}, {3, 7}, {4, 1}, {5, 7}});
        QCOMPARE(s.minX, 1.0);
        QCOMPARE(s.maxX, 5.0);
        QCOMPARE(s.minY, 1.0);
        QCOMPARE(s.maxY, 7.0);
        QCOMPARE(s.iMinY, 1);
        QCOMPARE(s.iMaxY, 2);
    }

    void lookup_data()
    {
        QTest::addColumn<QList<QPointF>>("pts");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        const QList<QPointF> three{{10, 1}, {20, 3}, {30, 4}};
        QTest::newRow("empty") << QList<QPointF>{} << 5.0 << 0.0;
        QTest::newRow("one point far left") << QList<QPointF>{{100, 7}} << -1e6 << 7.0;
        QTest::newRow("one point far right") << QList<QPointF>{{100, 7}} << 1e6 << 7.0;
        // The first segment is extended: slope (3 - 1) / 10 = 0.2, so at 0 the value is 1 - 0.2 *
        // 10 = -1.
        QTest::newRow("below first extrapolates") << three << 0.0 << -1.0;
        QTest::newRow("at first") << three << 10.0 << 1.0;
        // The last segment has slope 0.1, so at 50 the value is 4 + 0.1 * 20 = 6.
        QTest::newRow("above last extrapolates") << three << 50.0 << 6.0;
        QTest::newRow("interior") << three << 25.0 << 3.5;
        QTest::newRow("on inner point") << three << 20.0 << 3.0;
        // Both points have the same x, so a slope would divide by zero; the expected 3 is the mean
        // of 1 and 5.
        QTest::newRow("equal outer energies") << QList<QPointF>{{10, 1}, {10, 5}} << 3.0 << 3.0;
        // Between 4 and 5 the value is 40 + 0.25 * 10 = 42.5. The last point breaks the straight
        // line, so interpolating between wrong neighbours near the end would show.
        QTest::newRow("many points bisect")
            << QList<QPointF>{{0, 0}, {1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}, {6, 0}} << 4.25 << 42.5;
    }
    void lookup()
    {
        QFETCH(QList<QPointF>, pts);
        QFETCH(double, x);
        QFETCH(double, expected);
        const Spectrum s = curve(pts);
        QCOMPARE(s.valueAt(x), expected);
    }

    void shiftedLookup()
    {
        Spectrum s = curve({{100, 1}, {101, 2}});
        s.useShift = true;
        s.shift = 5;
        // the points are read at x - shift: 95 and 96
        QCOMPARE(s.valueAt(95.5), 1.5);
        s.useShift = false;
        QCOMPARE(s.valueAt(100.5), 1.5);
    }

    void smoothing_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("expected");
        // The window reaches two points to each side and is clipped at the ends: place 0 averages
        // three values, 10 / 3, place 1 four, 10 / 4, and place 2 five, 10 / 5.
        QTest::newRow("spike") << QList<double>{0, 0, 10, 0, 0}
                               << QList<double>{10.0 / 3, 2.5, 2, 2.5, 10.0 / 3};
        QTest::newRow("three points") << QList<double>{1, 2, 6} << QList<double>{3, 3, 3};
        QTest::newRow("one point") << QList<double>{4} << QList<double>{4};
    }
    void smoothing()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, expected);
        Spectrum s;
        for (int i = 0; i < values.size(); ++i)
            s.add(i, values[i]);
        s.smooth(2);
        QVERIFY(s.smoothedValid);
        QCOMPARE(s.smoothed.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(qAbs(s.smoothed[i] - expected[i]) < 1e-12, qPrintable(QString::number(i)));
    }

    void smoothingEmpty()
    {
        Spectrum s;
        // Leftover values, which smoothing an empty curve has to clear while still marking the
        // result valid.
        s.smoothed = {1, 2};
        s.smooth(2);
        QVERIFY(s.smoothed.isEmpty());
        QVERIFY(s.smoothedValid);
    }

    void smoothingMatchesNaiveWindow()
    {
        // The fixed seed gives the same curve on each run, so a failure can be repeated.
        QRandomGenerator rng(12345);
        Spectrum s;
        for (int i = 0; i < 1000; ++i)
            s.add(i, rng.generateDouble() * 100 - 50);
        s.smooth(2);
        const QList<double> ref = naiveSmooth(s, 2);
        for (int i = 0; i < 1000; ++i)
            QVERIFY2(qAbs(s.smoothed[i] - ref[i]) < 1e-12, qPrintable(QString::number(i)));
    }

    void smoothingKeepsNonFiniteOut()
    {
        Spectrum s;
        for (int i = 0; i < 50; ++i)
            s.add(i, std::sin(i * 0.3));
        // Written straight into the points, past add, once the curve is complete.
        s.points[10].setY(qQNaN());
        s.points[30].setY(qInf());
        s.smooth(2);
        const QList<double> ref = naiveSmooth(s, 2);
        for (int i = 0; i < 50; ++i) {
            QVERIFY2(std::isfinite(s.smoothed[i]), qPrintable(QString::number(i)));
            QVERIFY2(qAbs(s.smoothed[i] - ref[i]) < 1e-12, qPrintable(QString::number(i)));
        }
        // a window far from the bad values is the plain mean
        double m = 0;
        // Places 18 to 22 touch neither 10 nor 30. A running sum that had once taken in the NaN at
        // 10 would still be NaN here.
        for (int k = 18; k <= 22; ++k)
            m += std::sin(k * 0.3);
        QVERIFY(qAbs(s.smoothed[20] - m / 5) < 1e-12);

        // a window without any finite value gives 0
        Spectrum allBad = curve({{0, qQNaN()}, {1, qQNaN()}});
        allBad.smooth(2);
        QCOMPARE(allBad.smoothed, (QList<double>{0, 0}));
    }

    void smoothedLookup()
    {
        Spectrum s = curve({{0, 0}, {1, 0}, {2, 10}, {3, 0}, {4, 0}});
        s.smooth(2);
        QCOMPARE(s.smoothedValueAt(2), 2.0);
        // The smoothed values at 1 and 2 are 2.5 and 2, and halfway between them lies 2.25.
        QCOMPARE(s.smoothedValueAt(1.5), 2.25);
        // a refill with a new count and no smooth: the smoothed values are stale
        s.clearPoints();
        // Three points now stand against five smoothed values, so the lookup uses the raw line:
        // 1.5 * 2 = 3.
        for (int i = 0; i < 3; ++i)
            s.add(i, i * 2.0);
        QCOMPARE(s.smoothedValueAt(1.5), s.valueAt(1.5));
        QCOMPARE(s.smoothedValueAt(1.5), 3.0);
    }

    void copyIsIndependent()
    {
        Spectrum a = curve({{1, 1}, {2, 2}});
        a.useShift = true;
        a.shift = 0.5;
        Spectrum b = a;
        // Adding to the copy must change neither the points nor the extremes of the source.
        b.add(3, 9);
        QCOMPARE(a.points.size(), 2);
        QCOMPARE(a.maxY, 2.0);
        QCOMPARE(b.maxY, 9.0);
        QCOMPARE(b.shift, 0.5);
        QVERIFY(b.useShift);
    }
};

LUMORA_TEST_MAIN(TestSpectrum)
#include "tst_Spectrum.moc"
