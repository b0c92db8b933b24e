#pragma once
// The feature-value analysis: a pure function of a request's values.
#include "FeatureValue.h"
#include "SuggestElm.h"
#include "XafsSpectrum.h"

FeatureValue featureValues(const XafsSpectrum& s, const SuggestElm& se, double eStep,
                           double elimReg);
