#include "EdgeAnalyses.h"

#include <cmath>

AnalyzeAnswer edgeShift(const XafsSpectrum& s, const SuggestElm& sElm, bool isMidPoint,
                        double midRatio, const XafsSpectrum& ref, double cwRangeEV,
                        double cwInitDEeV, double cwMinDEeV, bool useDBLNorm)
{
    if (isMidPoint)
        return midPointEdgeShift(s, sElm, midRatio);
    return comparisonEdgeShift(s, ref, cwRangeEV, cwInitDEeV, cwMinDEeV, useDBLNorm);
}

AnalyzeAnswer midPointEdgeShift(const XafsSpectrum& s, const SuggestElm& sElm,
                                double midRatio)
{
    AnalyzeAnswer a;
    a.kind = DEdge;
    // The normalisation already looked for the crossing at its own fraction.
    const double m = (midRatio == s.midxFraction) ? (s.hasEdge ? s.midx : std::nan(""))
                                                   : s.findMidx(midRatio);
    const double d = m - s.eCorr - sElm.E0;
    if (s.points.isEmpty() || !std::isfinite(d)) {
        a.status = AnswerNoEdge;
        return a;
    }
    a.dEdge = d;
    return a;
}

AnalyzeAnswer comparisonEdgeShift(const XafsSpectrum&, const XafsSpectrum&, double, double,
                                  double, bool)
{
    AnalyzeAnswer a;
    a.kind = DEdge;
    a.status = AnswerNotBuilt;
    return a;
}

AnalyzeAnswer residualAbsorption(const XafsSpectrum&, double, double)
{
    AnalyzeAnswer a;
    a.kind = Ra;
    a.status = AnswerNotBuilt;
    return a;
}
