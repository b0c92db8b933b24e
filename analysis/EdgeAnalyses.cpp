#include "EdgeAnalyses.h"

#include "PointIndex.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace EdgeAnalyses {

int shiftPasses(double step, double minStep)
{
    int passes = 0;
    for (; step >= minStep && passes < XafsSpectrum::kMaxShiftPasses; ++passes)
        step *= 0.1;
    return passes;
}

double shiftCandidates(double range, double step, double minStep)
{
    // Range and step shrink together, so every pass tries about as many offsets.
    return shiftPasses(step, minStep) * (2 * range / step + 1);
}

namespace {

DEdgeResult noResult(double cs, int status)
{
    DEdgeResult r;
    r.dEdge = -cs;
    r.status = status;
    return r;
}

DEdgeResult midPoint(const XafsSpectrum& s, double E0, double midRatio)
{
    const double cs = s.eCorr;
    if (s.points.isEmpty())
        return noResult(cs, DEdgeEmptySample);
    // A jump that is not above 0 (NaN included) means the normalisation found no edge; the
    // crossing of a flat curve is only a fallback energy.
    if (!(s.dMut > 0))
        return noResult(cs, DEdgeNoEdge);
    const double m = midRatio == s.midxFraction ? s.midx : s.findMidx(midRatio);
    if (!std::isfinite(m))
        return noResult(cs, DEdgeNoEdge);
    DEdgeResult r;
    r.dEdge = m - cs - E0;
    return r;
}

DEdgeResult comparison(const XafsSpectrum& s, const XafsSpectrum& ref, double range, double step,
                       double minStep, bool dbl)
{
    const double cs = s.eCorr;
    if (s.points.isEmpty())
        return noResult(cs, DEdgeEmptySample);
    if (ref.points.isEmpty())
        return noResult(cs, DEdgeNoReference);
    if (!(std::isfinite(step) && step > 0 && std::isfinite(minStep) && minStep > 0)
        || step < minStep || !(std::isfinite(range) && range >= 0))
        return noResult(cs, DEdgeBadSearch);
    const double candidates = shiftCandidates(range, step, minStep);
    if (!(candidates <= kMaxDEdgeCandidates)) {
        qDebug() << "dEdge comparison refused:" << candidates << "candidates (range" << range
                 << "step" << step << "min step" << minStep << ")";
        return noResult(cs, DEdgeSearchTooLarge);
    }
    bool ok = false;
    const double x = s.findShift(ref, range, step, minStep, dbl, &ok);
    if (!ok)
        return noResult(cs, DEdgeNoOverlap);
    DEdgeResult r;
    r.dEdge = x - cs;
    return r;
}

} // namespace

DEdgeResult dEdge(const XafsSpectrum& s, const SuggestElm& sElm, bool isMidPoint, double midRatio,
                  const XafsSpectrum& ref, double cwRangeEV, double cwInitDEeV,
                  double cwMinDEeV, bool useDBLNorm)
{
    if (isMidPoint)
        return midPoint(s, sElm.E0, midRatio);
    return comparison(s, ref, cwRangeEV, cwInitDEeV, cwMinDEeV, useDBLNorm);
}

RaResult residualAbsorption(const XafsSpectrum& s, double raFactor, double atEV)
{
    const double pre = s.pre.valueAt(atEV);
    RaResult r;
    r.dMut = s.post.valueAt(atEV) - pre;
    r.dMutF = raFactor * r.dMut;
    r.rest = pre - r.dMutF;
    return r;
}

FeatureValue featureValue(const XafsSpectrum& s, const SuggestElm& se, double elimReg)
{
    FeatureValue fv;
    // A stale smoothing can be shorter than the points: read neither list past its end.
    const int n = int(std::min(s.points.size(), s.smoothed.size()));
    const QPointF* p = s.points.constData();
    const double* sm = s.smoothed.constData();
    const double sigma = s.useShift ? s.shift : 0.0;
    const int a = nearestPointIndex(s, se.E0 - 10);
    const int b = nearestPointIndex(s, se.E0 + 50);

    int peak = -1;
    for (int e = std::max(a, 2); e < b && e < n - 2; ++e) {
        if (sm[e] > sm[e + 1] && sm[e + 1] > sm[e + 2]
            && sm[e] > s.post.valueAt(p[e].x() - sigma)) {
            peak = e;
            break;
        }
    }
    if (peak >= 0) {
        fv.x = sm[peak] - s.pre.valueAt(p[peak].x() - sigma);
        fv.y = p[peak].x();
    }

    // Without a peak the rise is searched from the first point with elimReg as an energy.
    const int start = peak >= 0 ? peak : 0;
    const double limit = peak >= 0 ? fv.y + elimReg : elimReg;
    for (int i = start; i < b && i + 2 < n; ++i) {
        if (p[i].x() > limit && sm[i] < sm[i + 1] && sm[i + 1] < sm[i + 2]) {
            fv.z = p[i].x();
            break;
        }
    }
    return fv;
}

QString dEdgeStatusName(int status)
{
    switch (status) {
    case DEdgeOk:
        return QStringLiteral("result");
    case DEdgeEmptySample:
        return QStringLiteral("empty sample");
    case DEdgeNoEdge:
        return QStringLiteral("no edge");
    case DEdgeNoReference:
        return QStringLiteral("no comparison spectrum");
    case DEdgeBadSearch:
        return QStringLiteral("bad search step or range");
    case DEdgeSearchTooLarge:
        return QStringLiteral("search too large");
    case DEdgeNoOverlap:
        return QStringLiteral("no overlap with the comparison spectrum");
    default:
        return QStringLiteral("status %1").arg(status);
    }
}

} // namespace EdgeAnalyses
