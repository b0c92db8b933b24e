/*
 * Checks the least-squares fit of a quadratic surface in x and y, and of a polynomial in x,
 * against data whose coefficients are known beforehand. Points go in through add, which only
 * updates running sums, and fit or solveLU then solves the normal equations built from those sums.
 * The tests compare both solvers, check that solving leaves the sums usable for more points, and
 * feed in singular cases, where a failed solve must leave the earlier coefficients in place.
 */
#include "TestCommon.h"

#include "PolyFit.h"
#include "QuadSurfaceFit.h"

#include <cmath>

namespace {
// The terms stand in the order of kExact: x², y², xy, x, y, constant. The fitted c[0] to c[5] are
// compared in that same order, so both must change together.
double surface(double x, double y)
{
    return 2 * x * x - y * y + 3 * x * y + x - 4 * y + 5;
}
const double kExact[6] = { 2, -1, 3, 1, -4, 5 };

// The tolerance is absolute near zero and relative for large b: with tol 1e-9 and b = 5 the
// allowed error is 6e-9.
bool closeTo(double a, double b, double tol)
{
    return std::fabs(a - b) <= tol * (1.0 + std::fabs(b));
}
}

class TestQuadSurfaceFit : public QObject
{
    Q_OBJECT
private slots:
    void clearedFitFails();
    void addAccumulatesEverySum();
    void recoversExactSurface_data();
    void recoversExactSurface();
    void refitAfterMorePoints();
    void singleRowKeepsOrIsFinite_data();
    void singleRowKeepsOrIsFinite();
    void polyExactLineWithAutoFit();
    void polyLeastSquaresResidual();
    void polyQuadratic();
    void polyEmpty();
};

void TestQuadSurfaceFit::clearedFitFails()
{
    QuadSurfaceFit q;
    // One point and one stale coefficient go in first, so the zeros checked below can only come
    // from clear.
    q.add(1, 2, 3);
    q.c[0] = 9;
    q.clear();
    // With every sum at zero the normal matrix is singular, so both solvers have to report failure
    // and leave the zeros in c.
    QVERIFY(!q.fit());
    QVERIFY(!q.solveLU());
    for (double c : q.c)
        QCOMPARE(c, 0.0);
    QCOMPARE(q.n, 0.0);
    QCOMPARE(q.sz, 0.0);
}

void TestQuadSurfaceFit::addAccumulatesEverySum()
{
    QuadSurfaceFit q;
    q.add(2, 3, 5);
    q.add(-1, 1, 2);
    // The first 15 sums are the moments that fill the symmetric 6×6 matrix, the last 6 are the
    // right-hand side. For example szxy gets 5·2·3 = 30 from the first point and 2·(−1)·1 = −2
    // from the second.
    const double got[21] = { q.sx4, q.sx3y, q.sx2y2, q.sxy3, q.sy4, q.sx3, q.sx2y, q.sxy2, q.sy3, q.sx2, q.sxy,
                             q.sy2, q.sx,  q.sy,   q.n,    q.szx2, q.szy2, q.szxy, q.szx, q.szy, q.sz };
    // (2,3,5) + (−1,1,2)
    const double want[21] = { 16 + 1, 24 - 1, 36 + 1, 54 - 1, 81 + 1, 8 - 1, 12 + 1, 18 - 1, 27 + 1, 4 + 1, 6 - 1,
                              9 + 1,  2 - 1,  3 + 1,  2,      20 + 2, 45 + 2, 30 - 2, 10 - 2, 15 + 2, 5 + 2 };
    // Exact comparison is fine here, because small integers and their sums have no rounding error
    // in a double.
    for (int i = 0; i < 21; ++i)
        QVERIFY2(got[i] == want[i], qPrintable(QStringLiteral("sum %1: %2").arg(i).arg(got[i])));
}

void TestQuadSurfaceFit::recoversExactSurface_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("x0");
    QTest::addColumn<double>("tol");
    QTest::newRow("4x4 grid") << 4 << 4 << 0 << 1e-9;
    QTest::newRow("map-sized grid") << 60 << 40 << 0 << 1e-7;
    // Columns 100 to 111 bring x⁴ to about 1.5e8 beside a constant term of 1, which costs digits
    // in the solution, hence the loosest tolerance of the three.
    QTest::newRow("off-origin columns") << 12 << 9 << 100 << 1e-6;
}

void TestQuadSurfaceFit::recoversExactSurface()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, x0);
    QFETCH(double, tol);
    QuadSurfaceFit q;
    for (int y = 0; y < h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            q.add(x, y, surface(x, y));
    // The copy is taken before fit, so solveLU starts from the same sums and cannot pass on
    // coefficients that fit has already written.
    QuadSurfaceFit lu = q;
    QVERIFY(q.fit());
    QVERIFY(lu.solveLU());
    for (int i = 0; i < 6; ++i) {
        QVERIFY2(closeTo(q.c[i], kExact[i], tol), qPrintable(QStringLiteral("c%1 = %2").arg(i).arg(q.c[i], 0, 'g', 17)));
        QVERIFY2(closeTo(lu.c[i], kExact[i], tol), qPrintable(QStringLiteral("LU c%1 = %2").arg(i).arg(lu.c[i], 0, 'g', 17)));
    }
}

void TestQuadSurfaceFit::refitAfterMorePoints()
{
    QuadSurfaceFit q;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            q.add(x, y, surface(x, y));
    QVERIFY(q.fit());
    const double n = q.n;
    QVERIFY(q.fit()); // solving leaves the sums alone
    QCOMPARE(q.n, n);
    for (int x = 4; x < 8; ++x)
        q.add(x, 7, surface(x, 7));
    QVERIFY(q.fit());
    for (int i = 0; i < 6; ++i)
        QVERIFY(closeTo(q.c[i], kExact[i], 1e-9));

    // A different surface in the same sums moves the coefficients.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            q.add(x, y, 100.0);
    // Each of the 16 grid positions now holds two values, the surface's and 100. The fit settles
    // between them, so the constant must move well away from 5.
    QVERIFY(q.fit());
    QVERIFY(!closeTo(q.c[5], 5.0, 1e-3));
}

void TestQuadSurfaceFit::singleRowKeepsOrIsFinite_data()
{
    QTest::addColumn<double>("row");
    QTest::newRow("row 0 (exact zero pivot)") << 0.0;
    QTest::newRow("row 5") << 5.0;
}

void TestQuadSurfaceFit::singleRowKeepsOrIsFinite()
{
    QFETCH(double, row);
    QuadSurfaceFit q;
    // With y constant, the y and y² terms are multiples of the constant term and xy is a multiple
    // of x, so the six coefficients cannot be told apart.
    for (int x = 0; x < 10; ++x)
        q.add(x, row, surface(x, row));
    const double earlier[6] = { 1, 2, 3, 4, 5, 6 };
    for (int i = 0; i < 6; ++i)
        q.c[i] = earlier[i];
    // Copied after the coefficients are set, so both solvers have 1 to 6 to preserve on failure.
    QuadSurfaceFit lu = q;
    const bool ok = q.fit();
    const bool okLU = lu.solveLU();
    // In row 5 rounding may leave a tiny nonzero pivot, so either outcome is accepted, but both
    // solvers must agree. Success needs finite values, failure needs the old ones.
    QCOMPARE(okLU, ok);
    for (int i = 0; i < 6; ++i) {
        if (ok) {
            QVERIFY(std::isfinite(q.c[i]));
        } else {
            QCOMPARE(q.c[i], earlier[i]);
            QCOMPARE(lu.c[i], earlier[i]);
        }
    }
    if (row == 0.0)
        QVERIFY(!ok); // all y sums are exactly zero
}

void TestQuadSurfaceFit::polyExactLineWithAutoFit()
{
    // Two coefficients, a line, with a refit after each add. Each add appends one entry to
    // rmsHistory, and −1 marks a fit that failed.
    PolyFit p(2, true);
    p.add(0, 1);
    p.add(1, 3);
    p.add(2, 5);
    QCOMPARE(p.rmsHistory.size(), 3);
    QCOMPARE(p.rmsHistory[0], -1.0); // one point cannot fix a line
    QVERIFY(p.rmsHistory[1] >= 0.0 && p.rmsHistory[1] < 1e-6);
    QVERIFY(closeTo(p.coefficients[0], 1.0, 1e-12));
    QVERIFY(closeTo(p.coefficients[1], 2.0, 1e-12));
    QVERIFY(p.rms >= 0.0 && p.rms < 1e-6);
    QCOMPARE(p.rms, p.rmsHistory[2]);
    QCOMPARE(p.count, 3);
    // For x = 0, 1, 2 the sums of x⁰ to x³ are 3, 3, 5 and 9. The moments are Σy = 1 + 3 + 5 = 9
    // and Σxy = 0 + 3 + 10 = 13, and Σy² is 1 + 9 + 25 = 35.
    QCOMPARE(p.powerSums, (QList<double>{ 3, 3, 5, 9 }));
    QCOMPARE(p.momentSums, (QList<double>{ 9, 13 }));
    QCOMPARE(p.sumY2, 35.0);
}

void TestQuadSurfaceFit::polyLeastSquaresResidual()
{
    // Best line through (0,0), (1,1), (2,0), (3,1) is 0.2 + 0.2x, squared residuals 0.8.
    PolyFit p(2);
    p.add(0, 0);
    p.add(1, 1);
    p.add(2, 0);
    p.add(3, 1);
    QVERIFY(p.rmsHistory.isEmpty());
    QVERIFY(p.fit());
    QVERIFY(closeTo(p.coefficients[0], 0.2, 1e-12));
    QVERIFY(closeTo(p.coefficients[1], 0.2, 1e-12));
    // The squared residuals are divided by the number of points, 0.8 / 4 = 0.2, not by the two
    // degrees of freedom that remain.
    QVERIFY(closeTo(p.residualRms(), std::sqrt(0.2), 1e-12));
    QVERIFY(closeTo(p.rms, std::sqrt(0.2), 1e-12));
}

void TestQuadSurfaceFit::polyQuadratic()
{
    PolyFit p(3);
    for (int i = 0; i < 12; ++i) {
        const double x = -1.0 + 0.25 * i;
        p.add(x, 1.0 - 2.0 * x + 0.5 * x * x);
    }
    QVERIFY(p.fit());
    QVERIFY(closeTo(p.coefficients[0], 1.0, 1e-10));
    QVERIFY(closeTo(p.coefficients[1], -2.0, 1e-10));
    QVERIFY(closeTo(p.coefficients[2], 0.5, 1e-10));
    // Looser than the coefficient checks because of the square root: an error of 1e-14 in the mean
    // square already shows as 1e-7.
    QVERIFY(p.residualRms() < 1e-6);
}

void TestQuadSurfaceFit::polyEmpty()
{
    PolyFit p(3);
    p.coefficients = { 7, 8, 9 };
    QVERIFY(!p.fit()); // zero normal matrix
    QCOMPARE(p.coefficients, (QList<double>{ 7, 8, 9 }));
    // Without points the residual is defined as 0, so no division by a zero count may reach the
    // result.
    QCOMPARE(p.residualRms(), 0.0);
    QCOMPARE(p.rms, 0.0);
}

LUMORA_TEST_MAIN(TestQuadSurfaceFit)
#include "tst_QuadSurfaceFit.moc"
