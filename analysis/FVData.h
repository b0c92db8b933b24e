#pragma once
// The feature-value series of the last scan: dM (first value) and dE12 (third minus
// second), each with its extremes, sum and sum of squares.
#include <QList>

#include "FeatureValue.h"

class FVData
{
public:
    FVData() { clear(); }

    QList<double> dM;
    double dMMin, dMMax, dMSum, dMSumSq;
    QList<double> dE12;
    double dE12Min, dE12Max, dE12Sum, dE12SumSq;

    void clear();
    void add(const FeatureValue& fv);
};
