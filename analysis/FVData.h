#pragma once
// The feature-value series of the last scan: dM (the white-line height) and dE12 (the
// rise energy less the peak energy) of every scan point, with their extremes and sums.
#include "FeatureValue.h"

#include <QList>

#include <limits>

class FVData {
public:
    QList<double> dM;
    double dMMin = std::numeric_limits<double>::max();
    double dMMax = std::numeric_limits<double>::lowest();
    double dMSum = 0;
    double dMSumSq = 0;
    QList<double> dE12;
    double dE12Min = std::numeric_limits<double>::max();
    double dE12Max = std::numeric_limits<double>::lowest();
    double dE12Sum = 0;
    double dE12SumSq = 0;

    void clear();
    void add(const FeatureValue& fv);
};
