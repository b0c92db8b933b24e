#pragma once
// The edge-shift and residual-absorption analyses: pure functions of a request's values
// and the worker's flag. The worker's slots only wrap them.
#include "AnalyzeAnswer.h"
#include "SuggestElm.h"
#include "XafsSpectrum.h"

#include <QString>

// Candidates of a comparison search over all its passes; a larger search is refused.
constexpr double kMaxDEdgeCandidates = 1e5;

// Edge shift in eV against E0 of sElm: by the mid-point crossing at midRatio, or by
// comparison with ref over +-cwRangeEV. Without a result dEdge is minus the energy
// correction and status says why.
AnalyzeAnswer edgeShift(const XafsSpectrum& s, const SuggestElm& sElm, bool isMidPoint,
                        double midRatio, const XafsSpectrum& ref, double cwRangeEV,
                        double cwInitDEeV, double cwMinDEeV, bool useDBLNorm);
// Crossing at midRatio less the energy correction and E0.
AnalyzeAnswer midPointEdgeShift(const XafsSpectrum& s, const SuggestElm& sElm,
                                double midRatio);
// Best-correlating shift against ref less the energy correction.
AnalyzeAnswer comparisonEdgeShift(const XafsSpectrum& s, const XafsSpectrum& ref,
                                  double cwRangeEV, double cwInitDEeV, double cwMinDEeV,
                                  bool useDBLNorm);
// Passes and candidates of a comparison search with these values (the step shrinks by
// 0.1 per pass while it is not below minStep, at most XafsSpectrum::kMaxShiftPasses).
int shiftPasses(double step, double minStep);
double shiftCandidates(double range, double step, double minStep);

// Jump and rest at atEV on the sample's own energy scale, from its pre and post lines.
AnalyzeAnswer residualAbsorption(const XafsSpectrum& s, double raFactor, double atEV);

// Short English name of an answer status, for the debug stream.
QString answerStatusName(int status);
