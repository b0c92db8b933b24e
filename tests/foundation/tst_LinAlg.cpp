#include "TestCommon.h"

#include "LinAlg.h"

#include <QTemporaryFile>

#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace {
using Rows = QList<QList<double>>;

// Owns a LinAlg matrix for the length of a test.
struct Mat
{
    int n;
    double** m;
    explicit Mat(int size) : n(size), m(LinAlg::newMatrix(size)) {}
    explicit Mat(const Rows& rows) : Mat(int(rows.size()))
    {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                m[i][j] = rows[i][j];
    }
    ~Mat() { LinAlg::deleteMatrix(n, m); }
    Mat(const Mat&) = delete;
    Mat& operator=(const Mat&) = delete;
    double* operator[](int i) const { return m[i]; }
};

// Everything written to stdout while f runs.
template <typename F>
QByteArray captureStdout(F f)
{
    QTemporaryFile tmp;
    if (!tmp.open())
        return QByteArray("<no temp file>");
    std::fflush(stdout);
    const int saved = dup(fileno(stdout));
    dup2(tmp.handle(), fileno(stdout));
    f();
    std::fflush(stdout);
    dup2(saved, fileno(stdout));
    close(saved);
    tmp.seek(0);
    return tmp.readAll();
}

const double NaN = std::numeric_limits<double>::quiet_NaN();
}

class TestLinAlg : public QObject
{
    Q_OBJECT
private slots:
    void solveSystems_data();
    void solveSystems();
    void pivotTiesKeepEarlierRow();
    void singularLeavesOutputsUntouched();
    void zeroSystemGivesZeroSolution();
    void substitutionsSkipZeroDiagonal();
    void nanPassesThrough();
    void sizeOneAndZero();
    void factorsReproducePermutedMatrix();
    void productsAndFills();
    void eliminate();
    void printers();
};

void TestLinAlg::solveSystems_data()
{
    QTest::addColumn<Rows>("a");
    QTest::addColumn<QList<double>>("b");
    QTest::addColumn<QList<double>>("x");
    QTest::addColumn<QList<int>>("perm");

    QTest::newRow("swap 2x2") << Rows{ { 0, 1 }, { 1, 0 } } << QList<double>{ 2, 3 }
                              << QList<double>{ 3, 2 } << QList<int>{ 1, 0 };
    QTest::newRow("no swap 2x2") << Rows{ { 4, 1 }, { 2, 3 } } << QList<double>{ 6, 8 }
                                 << QList<double>{ 1, 2 } << QList<int>{ 0, 1 };
    // x = (1, −2, 3); the pivots are 3 (row 1) and then 4 (row 2 after elimination).
    QTest::newRow("3x3") << Rows{ { 1, 2, 3 }, { 3, 1, 2 }, { 2, 4, 1 } } << QList<double>{ 6, 7, -3 }
                         << QList<double>{ 1, -2, 3 } << QList<int>{ 1, 2, 0 };
    // x = (1, 2, −1, 0.5); the largest entry of every column sits on a later row.
    QTest::newRow("4x4 swaps") << Rows{ { 1, 2, 0, 1 }, { 2, 1, 3, 5 }, { 4, 0, 1, 2 }, { 8, 3, 2, 1 } }
                               << QList<double>{ 5.5, 3.5, 4, 12.5 } << QList<double>{ 1, 2, -1, 0.5 }
                               << QList<int>{ 3, 0, 1, 2 };
}

void TestLinAlg::solveSystems()
{
    QFETCH(Rows, a);
    QFETCH(QList<double>, b);
    QFETCH(QList<double>, x);
    QFETCH(QList<int>, perm);
    const int n = int(a.size());
    Mat m(a);

    // solve: permuted layout, component i at xs[perm[i]]
    QList<double> bb = b;
    QList<double> xs(n, 0.0);
    QList<int> p(n, -1);
    QVERIFY(LinAlg::solve(n, m.m, bb.data(), xs.data(), p.data()));
    QCOMPARE(p, perm);
    QCOMPARE(bb, b); // right-hand side untouched
    for (int i = 0; i < n; ++i)
        QVERIFY2(std::fabs(xs[p[i]] - x[i]) < 1e-12, qPrintable(QString::number(i)));

    // solveInPlace: natural order
    QVERIFY(LinAlg::solveInPlace(n, m.m, bb.data()));
    for (int i = 0; i < n; ++i)
        QVERIFY2(std::fabs(bb[i] - x[i]) < 1e-12, qPrintable(QString::number(i)));

    // a itself is never modified
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            QCOMPARE(m[i][j], a[i][j]);
}

void TestLinAlg::pivotTiesKeepEarlierRow()
{
    // |2| == |−2| in column 0: the earlier row stays the pivot.
    Mat a(Rows{ { 2, 1 }, { -2, 3 } }), l(2), u(2);
    int perm[2];
    QVERIFY(LinAlg::decomposeLU(2, a.m, l.m, u.m, perm));
    QCOMPARE(perm[0], 0);
    QCOMPARE(perm[1], 1);

    // A tie in a later column: rows 1 and 2 both reduce to 1 in column 1.
    Mat b(Rows{ { 4, 0, 1 }, { 0, 1, 2 }, { 0, -1, 5 } }), l3(3), u3(3);
    int p3[3];
    QVERIFY(LinAlg::decomposeLU(3, b.m, l3.m, u3.m, p3));
    QCOMPARE(p3[0], 0);
    QCOMPARE(p3[1], 1);
    QCOMPARE(p3[2], 2);
}

void TestLinAlg::singularLeavesOutputsUntouched()
{
    Mat a(Rows{ { 1, 2, 3 }, { 1, 2, 3 }, { 0, 1, 1 } }), l(3), u(3);
    int perm[3];
    QVERIFY(!LinAlg::decomposeLU(3, a.m, l.m, u.m, perm));

    double b[3] = { 1, 2, 3 };
    double x[3] = { 7, 8, 9 };
    QVERIFY(!LinAlg::solve(3, a.m, b, x, perm));
    QCOMPARE(x[0], 7.0);
    QCOMPARE(x[1], 8.0);
    QCOMPARE(x[2], 9.0);

    QVERIFY(!LinAlg::solveInPlace(3, a.m, b));
    QCOMPARE(b[0], 1.0);
    QCOMPARE(b[1], 2.0);
    QCOMPARE(b[2], 3.0);
}

void TestLinAlg::zeroSystemGivesZeroSolution()
{
    // The line fits run both substitutions whatever the decomposition said: a fit
    // over no points must come out as zeros, never as stale or uninitialised values.
    for (int n = 2; n <= 4; ++n) {
        Mat a(n), l(n), u(n);
        LinAlg::zeroMatrix(n, a.m);
        QList<double> b(n, 0.0), y(n, 99.0), x(n, 99.0);
        QList<int> perm(n, 0);
        QVERIFY(!LinAlg::decomposeLU(n, a.m, l.m, u.m, perm.data()));
        QVERIFY(LinAlg::forwardSubstitute(n, l.m, b.data(), y.data(), perm.data())); // unit diagonal
        QVERIFY(!LinAlg::backSubstitute(n, u.m, y.data(), x.data(), perm.data()));
        for (int i = 0; i < n; ++i) {
            QCOMPARE(y[i], 0.0);
            QCOMPARE(x[i], 0.0);
        }
        // The factors are still complete: l unit lower, u zero.
        for (int k = 0; k < n; ++k)
            QCOMPARE(l[perm[k]][k], 1.0);
        QVERIFY(!LinAlg::matrixHasNaN(n, u.m));
    }
}

void TestLinAlg::substitutionsSkipZeroDiagonal()
{
    int perm[3] = { 0, 1, 2 };
    // Back: the last step divides (x2 = 4/2), the zero-diagonal middle step is skipped
    // (x1 neither divided nor eliminated with), the first divides.
    Mat u(Rows{ { 1, 1, 1 }, { 0, 0, 1 }, { 0, 0, 2 } });
    double y[3] = { 6, 5, 4 };
    double x[3];
    QVERIFY(!LinAlg::backSubstitute(3, u.m, y, x, perm));
    QCOMPARE(x[2], 2.0);
    QCOMPARE(x[1], 3.0);       // 5 − 2·1, not divided
    QCOMPARE(x[0], 6.0 - 2.0); // only x2 was eliminated into it

    // Forward: a zero at position 0 skips that step; the last position is never divided.
    Mat l(Rows{ { 0, 0, 0 }, { 2, 1, 0 }, { 3, 4, 0 } });
    double b[3] = { 1, 5, 7 };
    double yy[3];
    QVERIFY(!LinAlg::forwardSubstitute(3, l.m, b, yy, perm));
    QCOMPARE(yy[0], 1.0);
    QCOMPARE(yy[1], 5.0);
    QCOMPARE(yy[2], 7.0 - 5.0 * 4.0);

    // Forward with a diagonal other than 1 divides.
    Mat l2(Rows{ { 2, 0 }, { 1, 1 } });
    double b2[2] = { 4, 5 };
    double y2[2];
    QVERIFY(LinAlg::forwardSubstitute(2, l2.m, b2, y2, perm));
    QCOMPARE(y2[0], 2.0);
    QCOMPARE(y2[1], 3.0);
}

void TestLinAlg::nanPassesThrough()
{
    Mat a(Rows{ { NaN, 0 }, { 0, 1 } }), l(2), u(2);
    int perm[2];
    QVERIFY(LinAlg::matrixHasNaN(2, a.m));
    QVERIFY(LinAlg::decomposeLU(2, a.m, l.m, u.m, perm)); // a NaN pivot is not zero
    QCOMPARE(perm[0], 0);                                 // and never wins the search
    double b[2] = { 1, 1 };
    double x[2] = { 0, 0 };
    QVERIFY(LinAlg::solve(2, a.m, b, x, perm));
    QVERIFY(LinAlg::vectorHasNaN(2, x));

    double clean[2] = { 1, std::numeric_limits<double>::infinity() };
    QVERIFY(!LinAlg::vectorHasNaN(2, clean));
    QVERIFY(!LinAlg::matrixHasNaN(0, a.m));
    QVERIFY(!LinAlg::vectorHasNaN(-1, x));
}

void TestLinAlg::sizeOneAndZero()
{
    Mat a(Rows{ { 4 } }), l(1), u(1);
    int perm[1] = { -1 };
    QVERIFY(LinAlg::decomposeLU(1, a.m, l.m, u.m, perm));
    QCOMPARE(perm[0], 0);
    QCOMPARE(l[0][0], 1.0);
    QCOMPARE(u[0][0], 4.0);
    double b[1] = { 2 }, y[1], x[1];
    QVERIFY(LinAlg::forwardSubstitute(1, l.m, b, y, perm));
    QCOMPARE(y[0], 2.0);
    QVERIFY(LinAlg::backSubstitute(1, u.m, y, x, perm));
    QCOMPARE(x[0], 0.5);
    QVERIFY(LinAlg::solveInPlace(1, a.m, b));
    QCOMPARE(b[0], 0.5);

    // n = 0: true, nothing touched (null storage is never dereferenced).
    QVERIFY(LinAlg::decomposeLU(0, nullptr, nullptr, nullptr, nullptr));
    QVERIFY(LinAlg::forwardSubstitute(0, nullptr, nullptr, nullptr, nullptr));
    QVERIFY(LinAlg::backSubstitute(0, nullptr, nullptr, nullptr, nullptr));
    QVERIFY(LinAlg::solve(0, nullptr, nullptr, nullptr, nullptr));
    QVERIFY(LinAlg::solveInPlace(0, nullptr, nullptr));
    QVERIFY(LinAlg::solveInPlace(-2, nullptr, nullptr));
    LinAlg::zeroMatrix(0, nullptr);
    LinAlg::copyVector(-1, nullptr, nullptr);
    LinAlg::eliminate(0, nullptr, nullptr);
    LinAlg::deleteMatrix(3, nullptr);
    LinAlg::deleteMatrixAndVector(3, nullptr, nullptr);
    LinAlg::deleteIndexVector(nullptr);
}

void TestLinAlg::factorsReproducePermutedMatrix()
{
    const Rows rows{ { 2, -1, 0, 3 }, { 4, 1, -2, 0 }, { -6, 2, 1, 1 }, { 1, 5, 3, -2 } };
    Mat a(rows), l(4), u(4);
    int perm[4];
    QVERIFY(LinAlg::decomposeLU(4, a.m, l.m, u.m, perm));
    for (int k = 0; k < 4; ++k) {
        const int r = perm[k];
        for (int j = 0; j < 4; ++j) {
            // triangular shape in the permuted layout
            if (j > k)
                QCOMPARE(l[r][j], 0.0);
            if (j < k)
                QCOMPARE(u[r][j], 0.0);
            // (L·U) row k = row perm[k] of a
            double s = 0.0;
            for (int t = 0; t < 4; ++t)
                s += l[r][t] * u[perm[t]][j];
            QVERIFY(std::fabs(s - rows[r][j]) < 1e-12);
        }
        QCOMPARE(l[r][k], 1.0);
        // partial pivoting keeps every multiplier at most 1 in size
        for (int j = 0; j < k; ++j)
            QVERIFY(std::fabs(l[r][j]) <= 1.0);
    }
    QCOMPARE(perm[0], 2); // the −6 wins column 0
}

void TestLinAlg::productsAndFills()
{
    Mat a(Rows{ { 1, 2 }, { 3, 4 } }), id(2), c(2), d(2);
    LinAlg::identityMatrix(2, id.m);
    LinAlg::multiplyMatrices(2, a.m, id.m, c.m);
    LinAlg::copyMatrix(2, c.m, d.m);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            QCOMPARE(d[i][j], a[i][j]);
    LinAlg::multiplyMatrices(2, a.m, a.m, c.m);
    QCOMPARE(c[0][0], 7.0);
    QCOMPARE(c[0][1], 10.0);
    QCOMPARE(c[1][0], 15.0);
    QCOMPARE(c[1][1], 22.0);

    double v[2] = { 1, -1 }, out[2], w[2];
    LinAlg::multiplyMatrixVector(2, a.m, v, out);
    QCOMPARE(out[0], -1.0);
    QCOMPARE(out[1], -1.0);
    LinAlg::copyVector(2, out, w);
    QCOMPARE(w[1], -1.0);
    LinAlg::zeroVector(2, w);
    LinAlg::zeroMatrix(2, d.m);
    QCOMPARE(w[0] + w[1] + d[0][0] + d[1][1] + d[0][1], 0.0);
    int iv[3] = { 1, 2, 3 };
    LinAlg::zeroIndexVector(3, iv);
    QCOMPARE(iv[0] + iv[1] + iv[2], 0);

    double** m = nullptr;
    double* vec = nullptr;
    LinAlg::newMatrixAndVector(3, m, vec);
    QVERIFY(m && vec);
    LinAlg::identityMatrix(3, m);
    LinAlg::deleteMatrixAndVector(3, m, vec);
}

void TestLinAlg::eliminate()
{
    // Pass 1 pivots on row 1 (diagonal 3), pass 2 on row 0.
    Mat a(Rows{ { 2, 1 }, { 4, 3 } }), b(2);
    LinAlg::identityMatrix(2, b.m);
    LinAlg::eliminate(2, a.m, b.m);
    QVERIFY(std::fabs(a[0][0] - 1.0) < 1e-15);
    QVERIFY(std::fabs(a[0][1]) < 1e-15);
    QVERIFY(std::fabs(a[1][0] - 4.0 / 3.0) < 1e-15);
    QCOMPARE(a[1][1], 1.0);
    QVERIFY(std::fabs(b[0][0] - 1.5) < 1e-15);
    QVERIFY(std::fabs(b[0][1] + 0.5) < 1e-15);
    QCOMPARE(b[1][0], 0.0);
    QVERIFY(std::fabs(b[1][1] - 1.0 / 3.0) < 1e-15);

    // Zero diagonals end each pass before any change.
    Mat z(Rows{ { 0, 1 }, { 1, 0 } }), zb(2);
    LinAlg::identityMatrix(2, zb.m);
    LinAlg::eliminate(2, z.m, zb.m);
    QCOMPARE(z[0][1], 1.0);
    QCOMPARE(z[1][0], 1.0);
    QCOMPARE(zb[0][0], 1.0);
    QCOMPARE(zb[0][1], 0.0);
}

void TestLinAlg::printers()
{
    Mat a(Rows{ { 1, 2 }, { 3, 4 } });
    double v[2] = { 1, 2 };
    int iv[3] = { 3, -1, 0 };
    int perm[2] = { 1, 0 };
    QCOMPARE(captureStdout([&] { LinAlg::printMatrix("A", 2, a.m); }), QByteArray("# A = \n# 1 2 \n# 3 4 \n# \n"));
    QCOMPARE(captureStdout([&] { LinAlg::printMatrixPermuted("A", 2, a.m, perm); }),
             QByteArray("# A = \n# 3 4 \n# 1 2 \n# \n"));
    QCOMPARE(captureStdout([&] { LinAlg::printVector("v", 2, v); }), QByteArray("# v = \n# 1 2 \n# \n"));
    QCOMPARE(captureStdout([&] { LinAlg::printVectorPermuted("v", 2, v, perm); }), QByteArray("# v = \n# 2 1 \n# \n"));
    QCOMPARE(captureStdout([&] { LinAlg::printIndexVector("p", 3, iv); }), QByteArray("# p = \n# 3 -1 0 \n# \n"));
}

LUMORA_TEST_MAIN(TestLinAlg)
#include "tst_LinAlg.moc"
