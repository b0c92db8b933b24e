#pragma once
// The edge-shift and residual-absorption analyses: pure functions of a request's values
// and the worker's flag.
#include "AnalyzeAnswer.h"
#include "SuggestElm.h"
#include "XafsSpectrum.h"

// Edge shift against E0 of sElm: by the mid-point crossing at midRatio, or by comparison
// with ref over +-cwRangeEV.
AnalyzeAnswer edgeShift(const XafsSpectrum& s, const SuggestElm& sElm, bool isMidPoint,
                        double midRatio, const XafsSpectrum& ref, double cwRangeEV,
                        double cwInitDEeV, double cwMinDEeV, bool useDBLNorm);
// Mid-point edge position less the energy correction and E0; AnswerNoEdge without a
// crossing (no edge found, or none at midRatio).
AnalyzeAnswer midPointEdgeShift(const XafsSpectrum& s, const SuggestElm& sElm,
                                double midRatio);
AnalyzeAnswer comparisonEdgeShift(const XafsSpectrum& s, const XafsSpectrum& ref,
                                  double cwRangeEV, double cwInitDEeV, double cwMinDEeV,
                                  bool useDBLNorm);
AnalyzeAnswer residualAbsorption(const XafsSpectrum& s, double raFactor, double atEV);
