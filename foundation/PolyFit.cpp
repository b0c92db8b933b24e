/*
 * Fits a polynomial by least squares without storing the points: add updates running sums, fit
 * solves the normal equations built from them through the LU steps of LinAlg, and residualRms
 * measures the error from the same sums. After an add without a fit, residualRms judges the new
 * sums by the old coefficients.
 */
#include "PolyFit.h"

#include "LinAlg.h"

#include <cmath>

PolyFit::PolyFit(int nCoefficients, bool autoFit_)
    : n(nCoefficients > 0 ? nCoefficients : 0)
    , coefficients(n, 0.0)
    , powerSums(2 * n, 0.0)
    , momentSums(n, 0.0)
    , sumY2(0.0)
    , count(0)
    , autoFit(autoFit_)
    , rms(0.0)
{
}

void PolyFit::add(double x, double y)
{
    double p = 1.0;
    for (int k = 0; k < 2 * n; ++k) {
        powerSums[k] += p;
        if (k < n)
            momentSums[k] += y * p;
        p *= x;
    }
    sumY2 += y * y;
    count += 1;
    // With n = 2, a single point at x = 2 gives the matrix (1 2 / 2 4); its second pivot is 0, so
    // the history begins with -1.
    if (autoFit)
        rmsHistory.append(fit() ? residualRms() : -1.0);
}

bool PolyFit::fit()
{
    if (n <= 0)
        return true;
    double** a = LinAlg::newMatrix(n);
    double** l = LinAlg::newMatrix(n);
    double** u = LinAlg::newMatrix(n);
    double* b = LinAlg::newVector(n);
    double* y = LinAlg::newVector(n);
    double* x = LinAlg::newVector(n);
    int* perm = LinAlg::newIndexVector(n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            a[i][j] = powerSums[i + j];
        b[i] = momentSums[i];
    }
    const bool ok = LinAlg::decomposeLU(n, a, l, u, perm);
    if (ok) {
        LinAlg::forwardSubstitute(n, l, b, y, perm);
        LinAlg::backSubstitute(n, u, y, x, perm);
        for (int i = 0; i < n; ++i)
            coefficients[i] = x[perm[i]];
    }
    LinAlg::deleteMatrix(n, a);
    LinAlg::deleteMatrix(n, l);
    LinAlg::deleteMatrix(n, u);
    LinAlg::deleteVector(b);
    LinAlg::deleteVector(y);
    LinAlg::deleteVector(x);
    LinAlg::deleteIndexVector(perm);
    return ok;
}

double PolyFit::residualRms()
{
    // Σ(y − p(x))² expanded: Σy² + Σi a_i (Σj a_j P(i+j) − 2 M(i)).
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        double t = 0.0;
        for (int j = 0; j < n; ++j)
            t += coefficients[j] * powerSums[i + j];
        s += coefficients[i] * (t - 2.0 * momentSums[i]);
    }
    if (count > 0) {
        s += sumY2;
        // Rounding can push a near-zero s below 0, where sqrt would return NaN. With n = 1 and the
        // y values 1 and 3, a0 is 2 and s is -8 + 10 = 2, giving an rms of 1.
        rms = s > 0.0 ? std::sqrt(s / count) : 0.0;
    } else {
        rms = 0.0;
    }
    return rms;
}
