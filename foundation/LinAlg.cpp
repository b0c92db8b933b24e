/*
 * Solves small dense linear systems by LU decomposition with partial pivoting, with the
 * allocation, copying, checking and printing around it. Rows are never moved: decomposeLU records
 * the pivot order in perm, and the later steps need that same perm to find the rows. Data runs
 * from decomposeLU through forwardSubstitute to backSubstitute, a chain that solve runs and
 * solveInPlace wraps. eliminate stands apart and overwrites its arguments. Arrays from the new
 * functions belong to the caller, who must release them.
 */
#include "LinAlg.h"

#include <cmath>
#include <cstdio>

// Each row is its own allocation, so a matrix is not one contiguous block and must be released
// with the n it was made with.
double** LinAlg::newMatrix(int n)
{
    double** m = new double*[n];
    for (int i = 0; i < n; ++i)
        m[i] = new double[n];
    return m;
}

double* LinAlg::newVector(int n)
{
    return new double[n];
}

int* LinAlg::newIndexVector(int n)
{
    return new int[n];
}

void LinAlg::newMatrixAndVector(int n, double**& m, double*& v)
{
    m = newMatrix(n);
    v = newVector(n);
}

void LinAlg::deleteMatrix(int n, double** m)
{
    if (!m)
        return;
    for (int i = 0; i < n; ++i) {
        delete[] m[i];
        m[i] = nullptr;
    }
    delete[] m;
}

void LinAlg::deleteVector(double* v)
{
    delete[] v;
}

void LinAlg::deleteIndexVector(int* v)
{
    delete[] v;
}

void LinAlg::deleteMatrixAndVector(int n, double** m, double* v)
{
    deleteMatrix(n, m);
    deleteVector(v);
}

void LinAlg::zeroMatrix(int n, double** m)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m[i][j] = 0.0;
}

void LinAlg::zeroVector(int n, double* v)
{
    for (int i = 0; i < n; ++i)
        v[i] = 0.0;
}

void LinAlg::zeroIndexVector(int n, int* v)
{
    for (int i = 0; i < n; ++i)
        v[i] = 0;
}

void LinAlg::identityMatrix(int n, double** m)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m[i][j] = (i == j) ? 1.0 : 0.0;
}

void LinAlg::copyMatrix(int n, double** src, double** dst)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            dst[i][j] = src[i][j];
}

void LinAlg::copyVector(int n, double* src, double* dst)
{
    for (int i = 0; i < n; ++i)
        dst[i] = src[i];
}

void LinAlg::multiplyMatrices(int n, double** a, double** b, double** c)
{
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double s = 0.0;
            for (int k = 0; k < n; ++k)
                s += a[i][k] * b[k][j];
            c[i][j] = s;
        }
    }
}

// out must not be v: out[i] is written while later rows still read v.
void LinAlg::multiplyMatrixVector(int n, double** a, double* v, double* out)
{
    for (int i = 0; i < n; ++i) {
        double s = 0.0;
        for (int j = 0; j < n; ++j)
            s += a[i][j] * v[j];
        out[i] = s;
    }
}

bool LinAlg::matrixHasNaN(int n, double** m)
{
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (std::isnan(m[i][j]))
                return true;
    return false;
}

bool LinAlg::vectorHasNaN(int n, double* v)
{
    for (int i = 0; i < n; ++i)
        if (std::isnan(v[i]))
            return true;
    return false;
}

// For a = (0 2 / 4 6) the first pivot is 4, so perm becomes {1, 0}; row 1 of u is then (4 6) and
// row 0 is (0 2). l and u must be separate matrices, because l is the work area from which u is
// split off at the end.
bool LinAlg::decomposeLU(int n, double** a, double** l, double** u, int* perm)
{
    if (n <= 0)
        return true;
    bool ok = true;
    for (int i = 0; i < n; ++i)
        perm[i] = i;
    copyMatrix(n, a, l);

    for (int k = 0; k < n; ++k) {
        // Strictly larger wins: the first of equal maxima stays, NaN never wins.
        double best = 0.0;
        int mi = k;
        for (int m = k; m < n; ++m) {
            const double v = std::fabs(l[perm[m]][k]);
            if (v > best) {
                best = v;
                mi = m;
            }
        }
        const int t = perm[k];
        perm[k] = perm[mi];
        perm[mi] = t;

        const double* prow = l[perm[k]];
        const double p = prow[k];
        // Without a pivot the column is skipped but the rest still runs, so l and u are completely
        // filled even when the result is false. A NaN pivot does not equal 0 and so does not fail
        // here.
        if (p == 0.0) {
            ok = false;
            continue;
        }
        for (int m = k + 1; m < n; ++m) {
            double* row = l[perm[m]];
            const double f = row[k] / p;
            // The multiplier takes the place of the entry it cancels, so l holds both factors
            // until the loop below splits them.
            row[k] = f;
            for (int j = k + 1; j < n; ++j)
                row[j] -= f * prow[j];
        }
    }

    for (int k = 0; k < n; ++k) {
        double* lr = l[perm[k]];
        double* ur = u[perm[k]];
        for (int j = 0; j < n; ++j) {
            if (j < k) {
                ur[j] = 0.0;
            } else {
                ur[j] = lr[j];
                lr[j] = (j == k) ? 1.0 : 0.0;
            }
        }
    }
    return ok;
}

// Relies on the unit diagonal that decomposeLU leaves in l: the last element is never divided by
// its diagonal, and for n = 1 y is just b.
bool LinAlg::forwardSubstitute(int n, double** l, double* b, double* y, int* perm)
{
    if (n <= 0)
        return true;
    for (int i = 0; i < n; ++i)
        y[i] = b[i];
    if (n < 2)
        return true;
    bool ok = true;
    for (int i = 0; i < n - 1; ++i) {
        const int v = perm[i];
        const double d = l[v][i];
        if (d == 0.0) {
            ok = false;
            continue;
        }
        y[v] = y[v] / d;
        for (int m = i + 1; m < n; ++m) {
            const int r = perm[m];
            y[r] -= y[v] * l[r][i];
        }
    }
    return ok;
}

// Works upward from the last unknown. Continuing the example at decomposeLU with b = {2, 14}: x[0]
// = 2 / 2 = 1, then x[1] = (14 - 1 * 6) / 4 = 2.
bool LinAlg::backSubstitute(int n, double** u, double* y, double* x, int* perm)
{
    if (n <= 0)
        return true;
    for (int i = 0; i < n; ++i)
        x[i] = y[i];
    bool ok = true;
    for (int k = n - 1; k >= 0; --k) {
        const int v = perm[k];
        const double d = u[v][k];
        if (d == 0.0) {
            ok = false;
            continue;
        }
        x[v] = x[v] / d;
        for (int m = k - 1; m >= 0; --m) {
            const int r = perm[m];
            x[r] -= x[v] * u[r][k];
        }
    }
    return ok;
}

bool LinAlg::solve(int n, double** a, double* b, double* x, int* perm)
{
    if (n <= 0)
        return true;
    double** l = newMatrix(n);
    double** u = newMatrix(n);
    double* y = newVector(n);
    bool ok = decomposeLU(n, a, l, u, perm);
    if (ok) {
        // A zero diagonal here only skips a step; the decomposition decides the result.
        forwardSubstitute(n, l, b, y, perm);
        backSubstitute(n, u, y, x, perm);
    }
    deleteMatrix(n, l);
    deleteMatrix(n, u);
    deleteVector(y);
    return ok;
}

bool LinAlg::solveInPlace(int n, double** a, double* b)
{
    if (n <= 0)
        return true;
    int* perm = newIndexVector(n);
    double* x = newVector(n);
    const bool ok = solve(n, a, b, x, perm);
    // Undoes the permuted layout: x = {1, 2} with perm = {1, 0} puts {2, 1} into b.
    if (ok)
        for (int i = 0; i < n; ++i)
            b[i] = x[perm[i]];
    deleteIndexVector(perm);
    deleteVector(x);
    return ok;
}

// Each pass takes the free row with the largest absolute diagonal, scales it to a diagonal of 1
// and clears that column in the rows still free. Rows already used are left alone, so a does not
// end as the identity: (2 1 / 1 4) becomes (1 0 / 0.25 1).
void LinAlg::eliminate(int n, double** a, double** b)
{
    if (n <= 0)
        return;
    bool* pivoted = new bool[n];
    for (int i = 0; i < n; ++i)
        pivoted[i] = false;

    for (int pass = 0; pass < n; ++pass) {
        int p = -1;
        int firstFree = -1;
        // Lies below every absolute value, so a zero diagonal can still be chosen.
        double best = -1e300;
        for (int j = 0; j < n; ++j) {
            if (pivoted[j])
                continue;
            if (firstFree < 0)
                firstFree = j;
            const double v = std::fabs(a[j][j]);
            if (v > best) {
                best = v;
                p = j;
            }
        }
        if (p < 0)
            p = firstFree; // every free diagonal is NaN
        if (p < 0)
            break;
        pivoted[p] = true;

        const double d = a[p][p];
        // A zero diagonal uses up its row without scaling or clearing anything.
        if (d == 0.0)
            continue;
        for (int j = 0; j < n; ++j) {
            a[p][j] /= d;
            b[p][j] /= d;
        }
        for (int r = 0; r < n; ++r) {
            if (pivoted[r])
                continue;
            // Copied first, since the loop overwrites a[r][p] when j reaches p.
            const double f = a[r][p];
            for (int j = 0; j < n; ++j) {
                a[r][j] -= f * a[p][j];
                b[r][j] -= f * b[p][j];
            }
        }
    }
    delete[] pivoted;
}

void LinAlg::printMatrix(const char* name, int n, double** m)
{
    std::printf("# %s = \n# ", name);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            std::printf("%g ", m[i][j]);
        std::printf("\n# ");
    }
    std::printf("\n");
}

// Printing row perm[i] at place i makes the l and u of decomposeLU appear triangular.
void LinAlg::printMatrixPermuted(const char* name, int n, double** m, int* perm)
{
    std::printf("# %s = \n# ", name);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            std::printf("%g ", m[perm[i]][j]);
        std::printf("\n# ");
    }
    std::printf("\n");
}

void LinAlg::printVector(const char* name, int n, double* v)
{
    std::printf("# %s = \n# ", name);
    for (int i = 0; i < n; ++i)
        std::printf("%g ", v[i]);
    std::printf("\n# \n");
}

void LinAlg::printIndexVector(const char* name, int n, int* v)
{
    std::printf("# %s = \n# ", name);
    for (int i = 0; i < n; ++i)
        std::printf("%d ", v[i]);
    std::printf("\n# \n");
}

void LinAlg::printVectorPermuted(const char* name, int n, double* v, int* perm)
{
    std::printf("# %s = \n# ", name);
    for (int i = 0; i < n; ++i)
        std::printf("%g ", v[perm[i]]);
    std::printf("\n# \n");
}
