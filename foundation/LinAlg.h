#pragma once

// Small dense linear algebra: square matrices as arrays of row pointers.
//
// LU storage convention: row k of L and U (of the row-permuted matrix) lives in
// row perm[k]; solution component i ends up at x[perm[i]]. Only solveInPlace
// restores natural order. Only an exact zero counts as a zero pivot/diagonal.
// Every operation treats n <= 0 as nothing to do. The class holds no state; the
// operations are static so both LinAlg::solve(...) and a local instance work.
class LinAlg
{
public:
    LinAlg() = default;

    // Allocation (contents unspecified) and release (null ignored).
    static double** newMatrix(int n);
    static double* newVector(int n);
    static int* newIndexVector(int n);
    static void newMatrixAndVector(int n, double**& m, double*& v);
    static void deleteMatrix(int n, double** m);
    static void deleteVector(double* v);
    static void deleteIndexVector(int* v);
    static void deleteMatrixAndVector(int n, double** m, double* v);

    // Filling and copying.
    static void zeroMatrix(int n, double** m);
    static void zeroVector(int n, double* v);
    static void zeroIndexVector(int n, int* v);
    static void identityMatrix(int n, double** m);
    static void copyMatrix(int n, double** src, double** dst);
    static void copyVector(int n, double* src, double* dst);

    // Products and checks. c must not alias a or b.
    static void multiplyMatrices(int n, double** a, double** b, double** c);
    static void multiplyMatrixVector(int n, double** a, double* v, double* out);
    static bool matrixHasNaN(int n, double** m);
    static bool vectorHasNaN(int n, double* v);

    // Solving. a is never modified.
    static bool decomposeLU(int n, double** a, double** l, double** u, int* perm);
    static bool forwardSubstitute(int n, double** l, double* b, double* y, int* perm);
    static bool backSubstitute(int n, double** u, double* y, double* x, int* perm);
    // False with x untouched when the decomposition fails; x is in permuted layout.
    static bool solve(int n, double** a, double* b, double* x, int* perm);
    // False with b unchanged on failure; otherwise b holds the solution in natural order.
    static bool solveInPlace(int n, double** a, double* b);

    // Forward elimination on a and its companion b with diagonal pivots.
    static void eliminate(int n, double** a, double** b);

    // Diagnostic printers (stdout).
    static void printMatrix(const char* name, int n, double** m);
    static void printMatrixPermuted(const char* name, int n, double** m, int* perm);
    static void printVector(const char* name, int n, double* v);
    static void printIndexVector(const char* name, int n, int* v);
    static void printVectorPermuted(const char* name, int n, double* v, int* perm);
};
