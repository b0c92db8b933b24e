#include "FVData.h"

#include <cfloat>

void FVData::clear()
{
    dM.clear();
    dE12.clear();
    dMMin = dE12Min = DBL_MAX;
    dMMax = dE12Max = -DBL_MAX;
    dMSum = dMSumSq = dE12Sum = dE12SumSq = 0;
}

namespace {
void addTo(QList<double>& series, double& mn, double& mx, double& sum, double& sumSq, double v)
{
    series.append(v);
    if (mn > v)
        mn = v;
    if (v > mx)
        mx = v;
    sum += v;
    sumSq += v * v;
}
}

void FVData::add(const FeatureValue& fv)
{
    addTo(dM, dMMin, dMMax, dMSum, dMSumSq, fv.x);
    addTo(dE12, dE12Min, dE12Max, dE12Sum, dE12SumSq, fv.z - fv.y);
}
