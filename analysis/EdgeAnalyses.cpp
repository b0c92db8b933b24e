/*
 * Turns one spectrum into an edge shift or a residual-absorption answer, keeping no state between
 * calls. The edge shift comes either from the mid-point crossing or from a search against a
 * comparison spectrum. Both paths test their input first and build every answer, refused or not,
 * through dEdgeAnswer. The comparison path estimates the size of its search before findShift runs,
 * so an oversized request costs almost nothing. The residual absorption stands apart and uses only
 * the pre and post lines.
 */
#include "EdgeAnalyses.h"

#include <QDebug>

#include <cmath>

namespace {
AnalyzeAnswer dEdgeAnswer(double dEdge, int status)
{
    AnalyzeAnswer a;
    a.kind = DEdge;
    a.dEdge = dEdge;
    a.status = status;
    return a;
}
}

AnalyzeAnswer edgeShift(const XafsSpectrum& s, const SuggestElm& sElm, bool isMidPoint,
                        double midRatio, const XafsSpectrum& ref, double cwRangeEV,
                        double cwInitDEeV, double cwMinDEeV, bool useDBLNorm)
{
    // ref and the cw values are not looked at in mid-point mode, so they may be empty or unset
    // there.
    if (isMidPoint)
        return midPointEdgeShift(s, sElm, midRatio);
    return comparisonEdgeShift(s, ref, cwRangeEV, cwInitDEeV, cwMinDEeV, useDBLNorm);
}

AnalyzeAnswer midPointEdgeShift(const XafsSpectrum& s, const SuggestElm& sElm, double midRatio)
{
    const double cs = s.eCorr;
    if (s.points.isEmpty())
        return dEdgeAnswer(-cs, AnswerEmptySample);
    // Without an edge, or a jump that is not above 0 (NaN included), the position is only
    // a fallback energy.
    if (!s.hasEdge || !(s.dMut > 0))
        return dEdgeAnswer(-cs, AnswerNoEdge);
    // The normalisation already found the crossing at its own fraction.
    const double m = midRatio == s.midxFraction ? s.midx : s.findMidx(midRatio);
    // A crossing at 7120 with a correction of 1.5 and an E0 of 7112 gives a shift of 6.5 eV.
    const double d = m - cs - sElm.E0;
    if (!std::isfinite(d))
        return dEdgeAnswer(-cs, AnswerNoEdge);
    return dEdgeAnswer(d, AnswerResult);
}

// Step 1 with minStep 0.05 makes passes at 1 and 0.1, so 2 if the cap allows. The cap also ends
// the loop for a minStep of 0, which the shrinking step would never fall below.
int shiftPasses(double step, double minStep)
{
    int passes = 0;
    for (; step >= minStep && passes < XafsSpectrum::kMaxShiftPasses; ++passes)
        step *= 0.1;
    return passes;
}

// Range 10, step 1 and two passes give 2 * (20 + 1) = 42. The result stays a double, so a huge
// range cannot overflow an integer. step must not be 0.
double shiftCandidates(double range, double step, double minStep)
{
    // Range and step shrink together, so every pass tries about as many offsets.
    return shiftPasses(step, minStep) * (2 * range / step + 1);
}

AnalyzeAnswer comparisonEdgeShift(const XafsSpectrum& s, const XafsSpectrum& ref, double range,
                                  double step, double minStep, bool dbl)
{
    const double cs = s.eCorr;
    if (s.points.isEmpty())
        return dEdgeAnswer(-cs, AnswerEmptySample);
    if (ref.points.isEmpty())
        return dEdgeAnswer(-cs, AnswerNoReference);
    // The tests are written in the negative so that NaN is refused too. A step below minStep would
    // mean no pass at all; a range of 0 is allowed and tries the zero offset.
    if (!(std::isfinite(step) && step > 0 && std::isfinite(minStep) && minStep > 0)
        || step < minStep || !(std::isfinite(range) && range >= 0))
        return dEdgeAnswer(-cs, AnswerBadSearch);
    const double candidates = shiftCandidates(range, step, minStep);
    // Negated so that a NaN count is refused along with a large or infinite one.
    if (!(candidates <= kMaxDEdgeCandidates)) {
        qDebug() << "dEdge comparison refused:" << candidates << "candidates (half range"
                 << range << "step" << step << "minimum step" << minStep << ")";
        return dEdgeAnswer(-cs, AnswerSearchTooLarge);
    }
    bool ok = false;
    const double x = s.findShift(ref, range, step, minStep, dbl, &ok);
    if (!ok)
        return dEdgeAnswer(-cs, AnswerNoOverlap);
    return dEdgeAnswer(x - cs, AnswerResult);
}

// With pre 0.2, post 1.2 and raFactor 0.1 the jump is 1, its scaled part 0.1 and the rest 0.1.
AnalyzeAnswer residualAbsorption(const XafsSpectrum& s, double raFactor, double atEV)
{
    AnalyzeAnswer a;
    a.kind = Ra;
    const double pre = s.pre.valueAt(atEV);
    a.raDMut = s.post.valueAt(atEV) - pre;
    a.raDMutF = raFactor * a.raDMut;
    a.raRest = pre - a.raDMutF;
    return a;
}

QString answerStatusName(int status)
{
    switch (status) {
    case AnswerResult:
        return QStringLiteral("result");
    case AnswerNone:
        return QStringLiteral("no answer yet");
    case AnswerNoEdge:
        return QStringLiteral("no edge");
    case AnswerEmptySample:
        return QStringLiteral("empty spectrum");
    case AnswerNoReference:
        return QStringLiteral("no comparison spectrum");
    case AnswerBadSearch:
        return QStringLiteral("bad search step or range");
    case AnswerSearchTooLarge:
        return QStringLiteral("search too large");
    case AnswerNoOverlap:
        return QStringLiteral("no overlap with the comparison spectrum");
    // Codes without a name here still show up, as their number.
    default:
        return QStringLiteral("status %1").arg(status);
    }
}
