#pragma once
// The point of a spectrum nearest to an energy, as the per-pixel analyses pick their
// windows: the first k <= N-2 whose midpoint (x_k + x_{k+1}) / 2 lies above T, else N-1
// (so -1 for an empty spectrum). The energies are the stored ones, without any shift.
#include "Spectrum.h"

inline int nearestPointIndex(const Spectrum& s, double T)
{
    const int n = int(s.points.size());
    const QPointF* p = s.points.constData();
    for (int k = 0; k + 1 < n; ++k) {
        if ((p[k].x() + p[k + 1].x()) / 2 > T)
            return k;
    }
    return n - 1;
}
