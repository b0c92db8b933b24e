/*
 * Feeds synthetic absorption curves with a known step to the edge fit and checks that it finds the
 * step's index, energy and height. stepFixture() makes the data, and sameCurve() judges fitted
 * coefficients by the values they produce, not one by one. Short, flat, NaN and unequal-length
 * inputs cover the cases where no search runs or no candidate stands out.
 */
#include "TestCommon.h"

#include "VictEdgeFit.h"

#include <cmath>
#include <limits>

namespace {
// A Victoreen-type curve with visible u³ and u⁴ terms over 4–12 keV.
const double kCurve[3] = { 0.5, 1e11, -1e14 };

struct Fixture
{
    QList<double> E, mu;
};

// n points from 4 to 12 keV; from index `from` on the values are lifted by h.
Fixture stepFixture(int n, int from, double h)
{
    Fixture f;
    for (int i = 0; i < n; ++i) {
        const double e = 4000.0 + 8000.0 * i / (n - 1);
        f.E << e;
        f.mu << VictEdgeFit::curve(kCurve, e) + (i >= from ? h : 0.0);
    }
    return f;
}

bool relClose(double a, double b, double tol)
{
    // The tolerance is absolute while |b| is below 1 and relative above it, so b should be the
    // reference value. A NaN on either side makes the comparison false.
    return std::fabs(a - b) <= tol * std::max(1.0, std::fabs(b));
}

// Compares two triples by the curves they describe over [lo, hi] (a few-point
// segment fit is only pinned down where its points are).
bool sameCurve(const double a[3], const double b[3], double tol, double lo = 4000.0, double hi = 12000.0)
{
    // Both ends are included, which gives 17 samples, 500 eV apart over the default range.
    for (int i = 0; i <= 16; ++i) {
        const double e = lo + (hi - lo) * i / 16.0;
        if (!relClose(VictEdgeFit::curve(a, e), VictEdgeFit::curve(b, e), tol))
            return false;
    }
    return true;
}
}

class TestVictEdgeFit : public QObject
{
    Q_OBJECT
private slots:
    void cramer();
    void tenPointsSkipSearch();
    void elevenPointsTryOnlyFive();
    void flatZeroTiesKeepEarliest();
    void recoversStep_data();
    void recoversStep();
    void nanAndShortMu();
};

void TestVictEdgeFit::cramer()
{
    const VictEdgeFit::Mat3 m = { { { 2, 1, 0 }, { 1, 3, 1 }, { 0, 1, 4 } } };
    double det = 0;
    const VictEdgeFit::Mat3 adj = VictEdgeFit::adjugate3(m, det);
    QCOMPARE(det, 18.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k)
                s += m[i][k] * adj[k][j];
            // A matrix times its adjugate is the determinant times the identity. The entries are
            // small integers, so the products are exact and the zeros off the diagonal can be
            // compared directly.
            QCOMPARE(s, i == j ? det : 0.0);
        }
    // x = (1, −1, 2): b = m·x
    const VictEdgeFit::Vec3 x = VictEdgeFit::solve3(adj, { 1, 0, 7 }, det);
    QVERIFY(relClose(x[0], 1, 1e-15) && relClose(x[1], -1, 1e-15) && relClose(x[2], 2, 1e-15));
}

void TestVictEdgeFit::tenPointsSkipSearch()
{
    // With h = 0 the index 4 has no effect, and the data is one smooth curve. Only the common
    // coefficients are filled; the zero residual here means that no break was searched for, not
    // that one fitted perfectly.
    const Fixture f = stepFixture(10, 4, 0.0);
    const VictEdgeFitResult r = VictEdgeFit().fit(f.E, f.mu);
    QCOMPARE(r.residual, 0.0);
    QCOMPARE(r.breakIndex, 0);
    QCOMPARE(r.breakE, 0.0);
    QCOMPARE(r.jump, 0.0);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(r.pre[i], 0.0);
        QCOMPARE(r.post[i], 0.0);
    }
    QVERIFY(sameCurve(r.common, kCurve, 1e-9));
}

void TestVictEdgeFit::elevenPointsTryOnlyFive()
{
    // The step sits at index 6, outside the single candidate l = 5.
    const Fixture f = stepFixture(11, 6, 0.3);
    const VictEdgeFitResult r = VictEdgeFit().fit(f.E, f.mu);
    QCOMPARE(r.breakIndex, 5);
    QCOMPARE(r.breakE, f.E[5]);
    QVERIFY(r.residual > 1e-3); // point 5 judged by the lifted post curve
}

void TestVictEdgeFit::flatZeroTiesKeepEarliest()
{
    Fixture f = stepFixture(20, 0, 0.0);
    for (double& m : f.mu)
        m = 0.0;
    const VictEdgeFitResult r = VictEdgeFit().fit(f.E, f.mu);
    QCOMPARE(r.residual, 0.0);
    // Every break fits all-zero data equally well, so the first candidate has to win the tie; a
    // comparison that accepted equal residuals would move the result to a later index.
    QCOMPARE(r.breakIndex, 5);
    QCOMPARE(r.breakE, f.E[5]);
    QCOMPARE(r.jump, 0.0);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(r.common[i], 0.0);
}

void TestVictEdgeFit::recoversStep_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("from");
    QTest::addColumn<double>("h");
    QTest::newRow("first candidate") << 30 << 5 << 0.8;
    QTest::newRow("middle") << 60 << 27 << 1.5;
    // Five points must remain beyond the break, so with n = 30 the last candidate is 30 - 6 = 24,
    // just as 5 is the first.
    QTest::newRow("last candidate") << 30 << 24 << -0.4;
}

void TestVictEdgeFit::recoversStep()
{
    QFETCH(int, n);
    QFETCH(int, from);
    QFETCH(double, h);
    const Fixture f = stepFixture(n, from, h);
    const VictEdgeFitResult r = VictEdgeFit().fit(f.E, f.mu);
    QCOMPARE(r.breakIndex, from);
    QCOMPARE(r.breakE, f.E[from]);
    QVERIFY2(relClose(r.jump, h, 1e-9), qPrintable(QString::number(r.jump, 'g', 17)));
    QVERIFY(r.residual < 1e-18);
    QVERIFY(sameCurve(r.pre, kCurve, 1e-9, f.E[0], f.E[from]));
    // The first coefficient is the constant term, so adding h to it lifts the whole curve by h.
    const double lifted[3] = { kCurve[0] + h, kCurve[1], kCurve[2] };
    QVERIFY(sameCurve(r.post, lifted, 1e-9, f.E[from], f.E[n - 1]));
    // The common coefficients describe the curve without the step, so they have to agree with the
    // part before the edge even over the full range.
    QVERIFY(sameCurve(r.common, r.pre, 1e-9));
}

void TestVictEdgeFit::nanAndShortMu()
{
    Fixture f = stepFixture(40, 20, 1.0);
    f.mu[12] = std::numeric_limits<double>::quiet_NaN();
    VictEdgeFitResult r = VictEdgeFit().fit(f.E, f.mu);
    // Candidates start at 5, so index 0 cannot be confused with a real break. The residual must
    // come out as a plain 0, not as the NaN from the data.
    QCOMPARE(r.breakIndex, 0);
    QCOMPARE(r.residual, 0.0);
    QCOMPARE(r.jump, 0.0);

    // mu shorter than E: only the first 25 points exist.
    f = stepFixture(40, 12, 1.0);
    f.mu.resize(25);
    r = VictEdgeFit().fit(f.E, f.mu);
    // The 25 usable points allow breaks from 5 to 19, so the step at 12 is still within reach.
    QCOMPARE(r.breakIndex, 12);
    QVERIFY(relClose(r.jump, 1.0, 1e-9));

    // Nothing to fit at all.
    r = VictEdgeFit().fit({}, {});
    QCOMPARE(r.breakIndex, 0);
}

LUMORA_TEST_MAIN(TestVictEdgeFit)
#include "tst_VictEdgeFit.moc"
