/*
 * Keeps a curve's extremes, looks up values between its points and builds a moving average over
 * them. Both lookups run through one bisection that differs only in where the y values come from,
 * and they take the shift off the stored energies without altering them. smooth fills an array
 * parallel to points; when the two sizes differ, the smoothed lookup goes back to the raw values.
 */
#include "Spectrum.h"

#include "Helpers.h"

#include <cmath>

namespace {
// The minimum starts far above the maximum, so the first ordinary point added replaces both in x
// and in y.
const double kRangeLow = 1e300;
const double kRangeHigh = -1e300;
const int kNoMinIndex = -1879048193;
const int kNoMaxIndex = 1879048193;
}

Spectrum::Spectrum()
{
    reset();
}

void Spectrum::reset()
{
    smoothed.clear();
    smoothedValid = false;
    useShift = false;
    shift = 0;
    resetRange();
}

void Spectrum::resetRange()
{
    minX = minY = kRangeLow;
    maxX = maxY = kRangeHigh;
    iMinY = kNoMinIndex;
    iMaxY = kNoMaxIndex;
}

void Spectrum::clearPoints()
{
    points.clear();
    resetRange();
}

// ys == nullptr reads the point values, otherwise ys[k] stands for point k's value.
double Spectrum::lookup(double x, const double* ys) const
{
    const qsizetype n = points.size();
    if (n == 0)
        return 0;
    const QPointF* p = points.constData();
    auto Y = [&](qsizetype k) { return ys ? ys[k] : p[k].y(); };
    if (n == 1)
        return Y(0);
    const double s = useShift ? shift : 0.0;
    auto X = [&](qsizetype k) { return p[k].x() - s; };
    if (x <= X(0))
        return interpolate(x, X(0), Y(0), X(1), Y(1));
    if (x >= X(n - 1))
        return interpolate(x, X(n - 2), Y(n - 2), X(n - 1), Y(n - 1));
    qsizetype lo = 0, hi = n - 1;
    // X(lo) <= x < X(hi) holds throughout. Among equal energies lo moves to the last one, so the
    // final pair never has zero width.
    while (lo < hi - 1) {
        const qsizetype mid = (lo + hi) / 2;
        if (x < X(mid))
            hi = mid;
        else
            lo = mid;
    }
    return interpolate(x, X(lo), Y(lo), X(hi), Y(hi));
}

double Spectrum::valueAt(double x) const
{
    return lookup(x, nullptr);
}

double Spectrum::smoothedValueAt(double x) const
{
    if (smoothed.size() != points.size())
        return lookup(x, nullptr);
    return lookup(x, smoothed.constData());
}

void Spectrum::smooth(int halfWidth)
{
    const int h = halfWidth < 0 ? 0 : halfWidth;
    const int n = int(points.size());
    smoothed.resize(n);
    smoothedValid = true;
    if (n == 0)
        return;
    const QPointF* p = points.constData();
    double* out = smoothed.data();
    // Running sum over the finite values only: a NaN or infinity that entered the sum
    // would never leave it again.
    double sum = 0;
    int count = 0;
    auto enter = [&](int k) {
        const double y = p[k].y();
        if (std::isfinite(y)) {
            sum += y;
            ++count;
        }
    };
    auto leave = [&](int k) {
        const double y = p[k].y();
        if (std::isfinite(y)) {
            sum -= y;
            if (--count == 0)
                sum = 0;
        }
    };
    for (int k = 0; k <= h && k < n; ++k)
        enter(k);
    // The window of point j runs from j - h to j + h and is cut at the ends, not padded: with h =
    // 2, point 0 averages points 0 to 2 and point 1 averages points 0 to 3.
    for (int j = 0; j < n; ++j) {
        out[j] = count > 0 ? sum / count : 0.0;
        if (j >= h)
            leave(j - h);
        if (j + h + 1 < n)
            enter(j + h + 1);
    }
}
