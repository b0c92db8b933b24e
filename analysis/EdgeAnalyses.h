#pragma once
// The quick per-pixel analyses of the edge: its shift against a reference position, the
// residual absorption under it, and the feature values of the white line. Pure functions
// of their request's values; the worker's slots only wrap them.
#include "FeatureValue.h"
#include "SuggestElm.h"
#include "XafsSpectrum.h"

#include <QString>

namespace EdgeAnalyses {

// Why an edge shift has no result. 0 is a result.
enum DEdgeStatus {
    DEdgeOk = 0,
    DEdgeEmptySample = 101,   // the sample has no points
    DEdgeNoEdge = 102,        // no edge (no jump, or no finite crossing)
    DEdgeNoReference = 103,   // the comparison spectrum is empty
    DEdgeBadSearch = 104,     // a step not finite and positive, or below the minimum step
    DEdgeSearchTooLarge = 105,// more candidates than kMaxDEdgeCandidates
    DEdgeNoOverlap = 106,     // nothing of the sample overlaps the comparison spectrum
};

// Candidates of a comparison search over all its passes; a larger search is refused.
constexpr double kMaxDEdgeCandidates = 1e5;

struct DEdgeResult {
    double dEdge = 0;
    int status = DEdgeOk;
};

struct RaResult {
    double dMut = 0;
    double dMutF = 0;
    double rest = 0;
};

// Edge shift in eV. Mid-point mode: the crossing at midRatio less the energy correction
// and E0; comparison mode: the best-correlating shift against ref less the correction.
// Without a result dEdge is minus the correction and status says why.
DEdgeResult dEdge(const XafsSpectrum& s, const SuggestElm& sElm, bool isMidPoint, double midRatio,
                  const XafsSpectrum& ref, double cwRangeEV, double cwInitDEeV,
                  double cwMinDEeV, bool useDBLNorm);

// Passes and candidates of a comparison search with these values (the step shrinks by 0.1
// per pass while it is not below minStep, at most XafsSpectrum::kMaxShiftPasses passes).
int shiftPasses(double step, double minStep);
double shiftCandidates(double range, double step, double minStep);

// Jump and rest at atEV on the sample's own energy scale, from its pre and post lines.
RaResult residualAbsorption(const XafsSpectrum& s, double raFactor, double atEV);

// White-line height over the pre line, its energy and the energy of the renewed rise.
FeatureValue featureValue(const XafsSpectrum& s, const SuggestElm& se, double elimReg);

// Short English name of a no-result status, for the debug stream.
QString dEdgeStatusName(int status);

} // namespace EdgeAnalyses
