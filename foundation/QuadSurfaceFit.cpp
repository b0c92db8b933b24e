/*
 * Fits a quadratic surface to points by least squares without keeping the points. add folds each
 * point into the sums, buildSystem lays these out as a symmetric 6 by 6 system, and solve or
 * solveLU turns that into the coefficients in c. A fit only reads the sums; clear resets them
 * together with the coefficients.
 */
#include "QuadSurfaceFit.h"

#include "LinAlg.h"

// Stops the build when a member is added or padding appears; the count n is a double and so fits
// the layout.
static_assert(sizeof(QuadSurfaceFit) == 27 * sizeof(double), "QuadSurfaceFit is a record of 27 doubles");

void QuadSurfaceFit::clear()
{
    for (double& v : c)
        v = 0.0;
    sx4 = sx3y = sx2y2 = sxy3 = sy4 = 0.0;
    sx3 = sx2y = sxy2 = sy3 = 0.0;
    sx2 = sxy = sy2 = 0.0;
    sx = sy = 0.0;
    n = 0.0;
    szx2 = szy2 = szxy = szx = szy = sz = 0.0;
}

void QuadSurfaceFit::add(double x, double y, double z)
{
    const double x2 = x * x, y2 = y * y, xy = x * y;
    sx4 += x2 * x2;
    sx3y += x2 * xy;
    sx2y2 += x2 * y2;
    sxy3 += xy * y2;
    sy4 += y2 * y2;
    sx3 += x2 * x;
    sx2y += x2 * y;
    sxy2 += x * y2;
    sy3 += y2 * y;
    sx2 += x2;
    sxy += xy;
    sy2 += y2;
    sx += x;
    sy += y;
    n += 1.0;
    szx2 += z * x2;
    szy2 += z * y2;
    szxy += z * xy;
    szx += z * x;
    szy += z * y;
    sz += z;
}

// Normal equations over the basis (x², y², xy, x, y, 1).
void QuadSurfaceFit::buildSystem(double** a, double* b) const
{
    // Entry (i, j) sums basis i times basis j: row 0, column 2 is x² · xy, hence sx3y. The row
    // order must match both b and the meaning of c[0] to c[5].
    const double rows[6][6] = {
        { sx4, sx2y2, sx3y, sx3, sx2y, sx2 },
        { sx2y2, sy4, sxy3, sxy2, sy3, sy2 },
        { sx3y, sxy3, sx2y2, sx2y, sxy2, sxy },
        { sx3, sxy2, sx2y, sx2, sxy, sx },
        { sx2y, sy3, sxy2, sxy, sy2, sy },
        { sx2, sy2, sxy, sx, sy, n },
    };
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            a[i][j] = rows[i][j];
    b[0] = szx2;
    b[1] = szy2;
    b[2] = szxy;
    b[3] = szx;
    b[4] = szy;
    b[5] = sz;
}

bool QuadSurfaceFit::fit()
{
    return solve();
}

bool QuadSurfaceFit::solve()
{
    double** a = LinAlg::newMatrix(6);
    double* b = LinAlg::newVector(6);
    buildSystem(a, b);
    // b goes in as the right side and comes back as the solution in natural order. With no points
    // every entry is 0, so the first pivot fails and c stays as it was.
    const bool ok = LinAlg::solveInPlace(6, a, b);
    if (ok)
        for (int i = 0; i < 6; ++i)
            c[i] = b[i];
    LinAlg::deleteMatrixAndVector(6, a, b);
    return ok;
}

bool QuadSurfaceFit::solveLU()
{
    double** a = LinAlg::newMatrix(6);
    double** l = LinAlg::newMatrix(6);
    double** u = LinAlg::newMatrix(6);
    double* b = LinAlg::newVector(6);
    double* y = LinAlg::newVector(6);
    double* x = LinAlg::newVector(6);
    int* perm = LinAlg::newIndexVector(6);
    buildSystem(a, b);
    const bool ok = LinAlg::decomposeLU(6, a, l, u, perm);
    if (ok) {
        LinAlg::forwardSubstitute(6, l, b, y, perm);
        LinAlg::backSubstitute(6, u, y, x, perm);
        // x is still in the permuted layout, which solveInPlace would have undone.
        for (int i = 0; i < 6; ++i)
            c[i] = x[perm[i]];
    }
    LinAlg::deleteMatrix(6, a);
    LinAlg::deleteMatrix(6, l);
    LinAlg::deleteMatrix(6, u);
    LinAlg::deleteVector(b);
    LinAlg::deleteVector(y);
    LinAlg::deleteVector(x);
    LinAlg::deleteIndexVector(perm);
    return ok;
}
