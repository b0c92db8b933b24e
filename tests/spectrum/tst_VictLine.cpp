/*
 * Checks the line model used below and above an absorption edge: its values, the joins that carry
 * it past its own range, the crossing test and the least-squares fits. Join cases build two lines
 * by hand, call joinAbove or joinBelow on one of them, and read valueAt on both sides of the near
 * end. Fit cases fill a Spectrum from a known formula, so that coefficients, residual and point
 * count can be worked out beforehand. Refused fits and joins get as much attention as good ones,
 * because what they leave in the fields differs from case to case.
 */
#include "TestCommon.h"

#include "VictLine.h"

#include <cmath>

namespace {
// Divided by an energy it gives lam, the variable of the Victoreen terms; at 9000 lam is about
// 1.378.
const double kHc = 12398.424360387684;

// Sets only the linear part and the range. The join fields keep their defaults, so a line made
// here uses joinMode 2 until a test changes it.
VictLine linearLine(double slope, double c0, double lo, double hi)
{
    VictLine l;
    l.linear = 1;
    l.slope = slope;
    l.c0 = c0;
    l.lo = lo;
    l.hi = hi;
    return l;
}

// Reference curve worked out apart from VictLine, so valueAt and the Victoreen fit are not
// compared with themselves.
double victoreen(double E, double c0, double c3, double c4)
{
    const double lam = kHc / E;
    return c0 + c3 * lam * lam * lam + c4 * lam * lam * lam * lam;
}

// The tolerance is absolute. A NaN on either side makes the comparison false, so a NaN result
// fails the check.
bool near(double a, double b, double tol)
{
    return std::fabs(a - b) <= tol;
}
}

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name, which then runs once per row.
class TestVictLine : public QObject {
    Q_OBJECT
private slots:
    void defaults()
    {
        VictLine l;
        QVERIFY(!l.ok);
        QCOMPARE(l.linear, 1);
        QCOMPARE(l.joinMode, 2);
        QVERIFY(!l.joinOn);
        QVERIFY(l.joinUpper);
        QCOMPARE(l.rms, 1.0);
        QCOMPARE(l.nFit, 0);
        QCOMPARE(l.hypA, 0.0);
        QCOMPARE(l.hypB, 0.0);
        QVERIFY(l.controlPoints.isEmpty());
        QVERIFY(l.joinCurve.points.isEmpty());
    }

    // The line gives 2 + 0.5 * 4 = 4. The coefficients come in the order c0, slope, c3, c4.
    void plainValues()
    {
        VictLine l = linearLine(0.5, 2, 0, 10);
        QCOMPARE(l.valueAt(4), 4.0);
        QCOMPARE(l.coefficients(), (QList<double>{2, 0.5, 0, 0}));
        // Only the flag changes the formula: the slope of 0.5 is still stored, but the expected
        // Victoreen value has no slope term.
        l.linear = 0;
        l.c3 = 3;
        l.c4 = -0.25;
        QVERIFY(near(l.valueAt(9000), victoreen(9000, 2, 3, -0.25), 1e-12));
    }

    // The hyperbola join of the pre line (joinAbove) and of the post line (joinBelow).
    void hyperbolaJoin_data()
    {
        QTest::addColumn<bool>("onPre");
        QTest::addColumn<double>("thisSlope");
        QTest::addColumn<double>("thisC0");
        QTest::addColumn<double>("otherSlope");
        QTest::addColumn<double>("otherC0");
        QTest::addColumn<double>("hypB");
        QTest::addColumn<double>("hypA");
        QTest::addColumn<double>("atEnd");
        // The figures fit other(E) + hypA / (E + hypB). At 100 this line is 1.2 and the other 3.9,
        // a gap of 2.7; the slopes differ by 0.003. Then E + hypB = 2.7 / 0.003 = 900, so hypB =
        // 800, and hypA = -2.7 * 900 = -2430.
        QTest::newRow("pre bends to post") << true << 0.002 << 1.0 << -0.001 << 4.0 << 800.0 << -2430.0 << 1.2;
        QTest::newRow("post bends to pre") << false << 0.002 << 4.0 << -0.001 << 1.0 << -1200.0 << -3630.0 << 4.2;
        // already crossed at the near end: no bend, the pole (533.33) would lie in range
        QTest::newRow("pre crossed") << true << 0.002 << 5.0 << -0.001 << 4.0 << 0.0 << 0.0 << 5.2;
        QTest::newRow("pre slope not larger") << true << -0.001 << 1.0 << 0.002 << 4.0 << 0.0 << 0.0 << 0.9;
    }
    void hyperbolaJoin()
    {
        QFETCH(bool, onPre);
        QFETCH(double, thisSlope);
        QFETCH(double, thisC0);
        QFETCH(double, otherSlope);
        QFETCH(double, otherC0);
        QFETCH(double, hypB);
        QFETCH(double, hypA);
        QFETCH(double, atEnd);
        // lo and hi are both 100, so the near end is 100 whichever way the line is joined.
        VictLine self = linearLine(thisSlope, thisC0, 100, 100);
        const VictLine other = linearLine(otherSlope, otherC0, 0, 0);
        if (onPre)
            self.joinAbove(other);
        else
            self.joinBelow(other);
        QVERIFY(self.joinOn);
        QCOMPARE(self.joinUpper, onPre);
        QVERIFY(near(self.hypB, hypB, 1e-9));
        QVERIFY(near(self.hypA, hypA, 1e-9));
        // meets the line at its near end (100) in value and slope
        QVERIFY(near(self.valueAt(100), atEnd, 1e-12));
        const double dir = onPre ? 1 : -1;
        // Both samples lie strictly beyond 100, at h and 2h, so the slope is that of the join and
        // not of the plain side. dir turns the step round for the post line and keeps the sign of
        // the quotient right.
        const double h = 1e-4;
        const double joinSlope = (self.valueAt(100 + dir * 2 * h) - self.valueAt(100 + dir * h)) / (dir * h);
        if (hypA != 0)
            QVERIFY(near(joinSlope, thisSlope, 1e-6));
        // the other side is the plain line
        QCOMPARE(self.valueAt(100 - dir * 10), thisC0 + thisSlope * (100 - dir * 10));
        // For the crossed row the gap at 100 is 3.9 - 5.2 = -1.3, and -1.3 / 0.003 - 100 gives a
        // hypB of -533.33, hence a pole at 533.33. Zero in both fields stands for no bend.
        if (hypA == 0) {
            // the plain join: the line itself, finite at the would-be pole
            QVERIFY(near(self.valueAt(533.3333333333333), thisC0 + thisSlope * 533.3333333333333, 1e-9));
            QVERIFY(std::isfinite(self.valueAt(0)));
            QVERIFY(std::isfinite(self.valueAt(-self.hypB)));
        }
    }

    void preJoinApproachesPostFromBelow()
    {
        VictLine pre = linearLine(0.002, 1, 0, 100);
        const VictLine post = linearLine(-0.001, 4, 200, 300);
        pre.joinAbove(post);
        double lastGap = 1e9;
        // Here the gap is 2430 / (E + 800): about 2.67 at 110 and 0.003 at the last energy, some
        // 823000. It shrinks all the way without changing sign, so the joined pre line stays under
        // the post line.
        for (double E = 110; E < 1e6; E *= 1.5) {
            const double gap = post.valueAt(E) - pre.valueAt(E);
            QVERIFY2(gap > 0, qPrintable(QString::number(E)));
            QVERIFY(gap < lastGap);
            lastGap = gap;
        }
        QVERIFY(lastGap < 1e-2);
    }

    void victoreenLineGetsNoJoin_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("cubic") << 0;
        QTest::newRow("curve") << 1;
        QTest::newRow("hyperbola") << 2;
    }
    void victoreenLineGetsNoJoin()
    {
        QFETCH(int, mode);
        VictLine v = linearLine(0.002, 1, 0, 100);
        v.linear = 0;
        v.joinMode = mode;
        // Switched on by hand before each call, so that a false afterwards comes from the call
        // itself and not from the default.
        v.joinOn = true;
        const VictLine other = linearLine(-0.001, 4, 150, 300);
        v.joinAbove(other);
        QVERIFY(!v.joinOn);
        v.joinOn = true;
        v.joinBelow(other);
        QVERIFY(!v.joinOn);
    }

    void cubicJoin()
    {
        VictLine pre = linearLine(0.01, 1, 0, 100);
        pre.joinMode = 0;
        const VictLine post = linearLine(-0.01, 5, 150, 200);
        pre.joinAbove(post);
        QVERIFY(pre.joinOn);
        QVERIFY(pre.joinUpper);
        // value and slope continuous at the near end
        QVERIFY(near(pre.valueAt(100.0000001), 2.0, 1e-6));
        // Two samples inside the join again. A cubic bends from its first point on, so the
        // measured slope is already slightly off 0.01 and needs a wider tolerance.
        const double h = 1e-3;
        const double slopeNear = (pre.valueAt(100 + 2 * h) - pre.valueAt(100 + h)) / h;
        QVERIFY(near(slopeNear, 0.01, 1e-4));

        // far end equal to the near end: no join
        VictLine degenerate = linearLine(0.01, 1, 0, 100);
        degenerate.joinMode = 0;
        degenerate.joinAbove(linearLine(-0.01, 5, 50, 100));
        QVERIFY(!degenerate.joinOn);
    }

    // The curve join keeps its control points and 100 samples in the line object. Both begin at
    // the near end, (100, 1 + 0.01 * 100) = (100, 2).
    void curveJoin()
    {
        VictLine pre = linearLine(0.01, 1, 0, 100);
        pre.joinMode = 1;
        const VictLine post = linearLine(-0.01, 5, 150, 200);
        pre.joinAbove(post);
        QVERIFY(pre.joinOn);
        QCOMPARE(pre.controlPoints.size(), 4);
        QCOMPARE(pre.joinCurve.points.size(), 100);
        QCOMPARE(pre.controlPoints[0], QPointF(100, 2));
        // a second join replaces the samples rather than adding to them
        pre.joinAbove(post);
        QCOMPARE(pre.joinCurve.points.size(), 100);
        QCOMPARE(pre.joinCurve.points.first(), QPointF(100, 2));

        // Neither end of the other line lies beyond 100, so there is no length to join over. This
        // line is new, so the check shows that a refused join adds no samples, not that it removes
        // old ones.
        VictLine degenerate = linearLine(0.01, 1, 0, 100);
        degenerate.joinMode = 1;
        degenerate.joinAbove(linearLine(-0.01, 5, 50, 100));
        QVERIFY(!degenerate.joinOn);
        QVERIFY(degenerate.joinCurve.points.isEmpty());
    }

    void crosses_data()
    {
        QTest::addColumn<double>("s1");
        QTest::addColumn<double>("c1");
        QTest::addColumn<double>("s2");
        QTest::addColumn<double>("c2");
        QTest::addColumn<bool>("victoreen");
        QTest::addColumn<bool>("expected");
        // lines 1 + x and 3 - x cross at x = 1
        QTest::newRow("inside") << 1.0 << 1.0 << -1.0 << 3.0 << false << true;
        QTest::newRow("at the bound") << 1.0 << 2.0 << -1.0 << 4.0 << false << true;
        // -5 + x and 3 - x meet at x = 4, beyond the upper bound of 2.
        QTest::newRow("outside") << 1.0 << -5.0 << -1.0 << 3.0 << false << false;
        // Equal slopes give no single crossing point. Identical lines count as crossing, and
        // parallel lines with different c0 do not.
        QTest::newRow("parallel equal") << 1.0 << 1.0 << 1.0 << 1.0 << false << true;
        QTest::newRow("parallel apart") << 1.0 << 1.0 << 1.0 << 2.0 << false << false;
        // The same numbers as the first row, so only the Victoreen flag on the second line turns
        // the answer to false.
        QTest::newRow("victoreen") << 1.0 << 1.0 << -1.0 << 3.0 << true << false;
    }
    void crosses()
    {
        QFETCH(double, s1);
        QFETCH(double, c1);
        QFETCH(double, s2);
        QFETCH(double, c2);
        QFETCH(bool, victoreen);
        QFETCH(bool, expected);
        // The lines' own ranges are 0 to 0, yet the crossing at x = 1 counts: the bounds that
        // matter are the ones passed to crosses.
        VictLine a = linearLine(s1, c1, 0, 0);
        VictLine b = linearLine(s2, c2, 0, 0);
        if (victoreen)
            b.linear = 0;
        QCOMPARE(a.crosses(b, 0, 2), expected);
    }

    void linearFitExact()
    {
        // energies below 1 take the pivot swap of the 2x2 system
        Spectrum s;
        for (int i = 1; i <= 9; ++i)
            s.add(i * 0.1, 3 - 2 * (i * 0.1));
        VictLine l;
        QVERIFY(l.fit(s, 0, 10, 1));
        QVERIFY(l.ok);
        QVERIFY(near(l.slope, -2, 1e-12));
        QVERIFY(near(l.c0, 3, 1e-12));
        QCOMPARE(l.nFit, 9);
        QVERIFY(l.rms < 1e-12);
        // lo and hi keep the range asked for, not the first and last energies found in it, 0.1 and
        // 0.9.
        QCOMPARE(l.lo, 0.0);
        QCOMPARE(l.hi, 10.0);
    }

    void linearFitInEv()
    {
        Spectrum s;
        // The alternating 0.01 is what the residual must show. It also tilts the fitted slope by
        // 0.2 / 5330, about 4e-5, which is why the slope is checked to 1e-4 only.
        for (int i = 0; i < 40; ++i)
            s.add(8900 + i, 0.5 + 1e-3 * i + ((i % 2) ? 0.01 : -0.01));
        VictLine l;
        QVERIFY(l.fit(s, 8900, 8940, 1));
        QVERIFY(near(l.slope, 1e-3, 1e-4));
        QVERIFY(near(l.valueAt(8920), 0.5 + 0.02, 1e-3));
        QVERIFY(near(l.rms, 0.01, 1e-3));
    }

    void victoreenFitExact()
    {
        Spectrum s;
        for (int i = 0; i <= 50; ++i) {
            const double E = 8000 + 20 * i;
            s.add(E, victoreen(E, 0.3, 0.02, -0.004));
        }
        VictLine l;
        l.linear = 1;
        l.slope = 0.123;
        // The upper bound is 9001 so that the last point, at 9000, falls inside the range.
        QVERIFY(l.fit(s, 8000, 9001, 0));
        QCOMPARE(l.linear, 0);
        QCOMPARE(l.slope, 0.123); // a Victoreen fit leaves the slope alone
        QCOMPARE(l.nFit, 51);
        // The curve is compared and not its coefficients. lam runs only from about 1.55 to 1.38
        // here, so the cube and the fourth power are almost proportional and errors in c3 and c4
        // can offset each other.
        for (double E = 8000; E <= 9000; E += 50)
            QVERIFY2(near(l.valueAt(E), victoreen(E, 0.3, 0.02, -0.004), 1e-9), qPrintable(QString::number(E)));
        QVERIFY(l.rms < 1e-9);
    }

    void fitRangeIsHalfOpen()
    {
        // points at 1..10, the last of the range at hi = 6 exactly
        Spectrum s;
        // The value of 100 at hi marks the bound: taken into the fit, it would pull the flat line
        // well away from 1.
        for (int i = 1; i <= 10; ++i)
            s.add(i, i == 6 ? 100.0 : 1.0);
        VictLine lin;
        QVERIFY(lin.fit(s, 1, 6, 1));
        QVERIFY(near(lin.c0, 1, 1e-12));
        QVERIFY(near(lin.slope, 0, 1e-12));
        QCOMPARE(lin.nFit, 5); // the point at hi is outside the linear residual

        Spectrum sv;
        for (int i = 1; i <= 10; ++i)
            sv.add(8000 + 10 * i, i == 6 ? 100.0 : 1.0);
        VictLine vic;
        QVERIFY(vic.fit(sv, 8010, 8060, 0));
        // The point at hi stays out of the Victoreen fit as well. It enters only the residual,
        // where one miss of 99 among 6 points gives about 99 / sqrt(6) = 40.
        QVERIFY(near(vic.valueAt(8030), 1, 1e-6));
        QCOMPARE(vic.nFit, 6); // ... but inside the Victoreen one
        QVERIFY(vic.rms > 30);
    }

    void tooFewPoints()
    {
        // linear fit over one point: slope 0, c0 that value, failure
        Spectrum s;
        for (int i = 0; i < 10; ++i)
            s.add(i, 2.5 + i);
        VictLine one;
        QVERIFY(!one.fit(s, 3, 4, 1));
        QVERIFY(!one.ok);
        QCOMPARE(one.slope, 0.0);
        QCOMPARE(one.c0, 5.5);

        // No point lies in 20 to 30, yet c0 is overwritten with 0. A failed linear fit does not
        // keep the old line once the spectrum itself has enough points.
        VictLine none;
        none.c0 = 9;
        QVERIFY(!none.fit(s, 20, 30, 1));
        QCOMPARE(none.c0, 0.0);
        QCOMPARE(none.nFit, 0);
        QCOMPARE(none.rms, 1.0);

        // a linear fit needs 3 points in the spectrum; a Victoreen fit 4
        Spectrum two;
        two.add(1, 1);
        two.add(2, 2);
        // Too few points in the whole spectrum is refused earlier, before slope and c0 are
        // written.
        VictLine l2 = linearLine(7, 8, 0, 0);
        QVERIFY(!l2.fit(two, 0, 10, 1));
        QCOMPARE(l2.slope, 7.0);
        QCOMPARE(l2.c0, 8.0);

        Spectrum three;
        for (int i = 0; i < 3; ++i)
            three.add(9000 + i, 1);
        VictLine v3;
        v3.c0 = 1;
        v3.c3 = 2;
        v3.c4 = 3;
        v3.rms = 0.5;
        v3.nFit = 7;
        // ok is the one field this refusal must change. The others hold values unlike their
        // defaults, so a reset would show.
        v3.ok = true;
        QVERIFY(!v3.fit(three, 8000, 10000, 0));
        QVERIFY(!v3.ok);
        QCOMPARE(v3.c0, 1.0);
        QCOMPARE(v3.c3, 2.0);
        QCOMPARE(v3.c4, 3.0);
        QCOMPARE(v3.rms, 0.5);
        QCOMPARE(v3.nFit, 7);

        // a Victoreen fit with only 2 of 20 points in range is refused
        Spectrum twenty;
        for (int i = 0; i < 20; ++i)
            twenty.add(9000 + i, 1 + i);
        VictLine v2;
        v2.c0 = 1;
        v2.c3 = 2;
        v2.c4 = 3;
        // The range is half open, so it holds 9000 and 9001 but not 9002.
        QVERIFY(!v2.fit(twenty, 9000, 9002, 0));
        QCOMPARE(v2.c0, 1.0);
        QCOMPARE(v2.c3, 2.0);
        QCOMPARE(v2.c4, 3.0);
    }

    void singularSystemStillWritesSolution()
    {
        // every point at E = 0: the normal matrix has a zero column. The fit fails, but
        // the substitutions still run and leave a finite line, not stale coefficients.
        Spectrum s;
        // The sums over E and E * E are 0, while the count is 5 and the sum of the values 10. That
        // leaves c0 = 10 / 5 = 2 and a slope of 0.
        for (int i = 0; i < 5; ++i)
            s.add(0, 2);
        VictLine l = linearLine(9, 9, 0, 0);
        QVERIFY(!l.fit(s, -1, 1, 1));
        QVERIFY(!l.ok);
        QCOMPARE(l.slope, 0.0);
        QVERIFY(near(l.c0, 2, 1e-12));
        QCOMPARE(l.nFit, 5);
    }

    void nonFinitePointsStayOut()
    {
        Spectrum s;
        for (int i = 0; i < 20; ++i)
            s.add(9000 + i, 2 + 0.01 * i);
        // Set in place after the points were added, so whatever add() does with such values plays
        // no part. One NaN taken into the sums would spoil every coefficient; 20 points less these
        // two leaves 18.
        s.points[5].setY(qQNaN());
        s.points[9].setY(qInf());
        VictLine l;
        QVERIFY(l.fit(s, 9000, 9020, 1));
        QVERIFY(near(l.slope, 0.01, 1e-9));
        QCOMPARE(l.nFit, 18);
        QVERIFY(std::isfinite(l.rms));
        VictLine v;
        QVERIFY(v.fit(s, 9000, 9020, 0));
        QVERIFY(std::isfinite(v.c0) && std::isfinite(v.c3) && std::isfinite(v.c4));
        QCOMPARE(v.nFit, 18);
    }

    void fitUsesShiftedEnergies()
    {
        Spectrum s;
        for (int i = 0; i < 10; ++i)
            s.add(100 + i, i < 5 ? 1.0 : 50.0);
        s.useShift = true;
        // Energies 100 to 109 are read as 0 to 9, so the range 0 to 5 holds the five points of
        // value 1. Unshifted, no point would be in range.
        s.shift = 100;
        VictLine l;
        QVERIFY(l.fit(s, 0, 5, 1));
        QVERIFY(near(l.c0, 1, 1e-12));
        QCOMPARE(l.nFit, 5);
    }
};

// The moc file has to be included below because the Q_OBJECT class is declared in a .cpp file;
// without it the meta-object code would be missing at link time.
LUMORA_TEST_MAIN(TestVictLine)
#include "tst_VictLine.moc"
