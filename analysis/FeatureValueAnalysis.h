#pragma once
// The feature-value analysis: a pure function of a request's values.
#include "FeatureValue.h"
#include "SuggestElm.h"
#include "XafsSpectrum.h"

// White-line height over the pre line, its energy and the energy of the renewed rise,
// searched from E0 - 10 to E0 + 50 eV; 0 for what is not found. eStep changes nothing.
FeatureValue featureValues(const XafsSpectrum& s, const SuggestElm& se, double eStep,
                           double elimReg);
