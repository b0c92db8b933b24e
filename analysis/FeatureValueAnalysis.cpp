#include "FeatureValueAnalysis.h"

FeatureValue featureValues(const XafsSpectrum&, const SuggestElm&, double, double)
{
    return FeatureValue{0, 0, 0};
}
