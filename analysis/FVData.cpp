/*
 * Collects the feature values of a scan one point at a time, updating extremes and sums with each
 * addition so they need no second pass.
 */
#include "FVData.h"

namespace {
void addTo(QList<double>& list, double& min, double& max, double& sum, double& sumSq, double v)
{
    list.append(v);
    // Two independent tests: the first value sets both extremes.
    if (min > v)
        min = v;
    if (v > max)
        max = v;
    sum += v;
    sumSq += v * v;
}
}

void FVData::clear()
{
    *this = FVData();
}

void FVData::add(const FeatureValue& fv)
{
    addTo(dM, dMMin, dMMax, dMSum, dMSumSq, fv.x);
    addTo(dE12, dE12Min, dE12Max, dE12Sum, dE12SumSq, fv.z - fv.y);
}
