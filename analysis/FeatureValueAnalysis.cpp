#include "FeatureValueAnalysis.h"

#include "PointIndex.h"

#include <algorithm>

FeatureValue featureValues(const XafsSpectrum& s, const SuggestElm& se, double, double elimReg)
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
