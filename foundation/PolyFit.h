#pragma once

#include <QList>

// Incremental least-squares polynomial y = a0 + a1·x + ... + a(n−1)·x^(n−1)
// from running power and moment sums.
class PolyFit
{
public:
    // nCoefficients = order + 1; with autoFit every add is followed by a fit and a residual.
    explicit PolyFit(int nCoefficients = 2, bool autoFit = false);

    void add(double x, double y);
    // False with the coefficients unchanged when the normal matrix is singular.
    bool fit();
    // Root-mean-square residual of the current coefficients, from the running sums.
    double residualRms();

    int n;
    QList<double> coefficients;
    QList<double> powerSums;  // 2n entries, Σx^k
    QList<double> momentSums; // n entries, Σy·x^k
    double sumY2;
    int count;
    bool autoFit;
    QList<double> rmsHistory; // -1 where the fit failed
    double rms;
};
