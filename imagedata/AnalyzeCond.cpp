/*
 * Turns an area, box half widths and steps into a row-by-row walk over scan points. set() fixes
 * bounds and steps and rewinds; the first point is then already current, so callers loop with do
 * ... while (next()). Sums are made in long long and limited to int, so extreme areas saturate
 * instead of overflowing.
 */
#include "AnalyzeCond.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {
// trunc toward zero, limited to the int range (NaN gives 0)
int truncToInt(double v)
{
    if (!(v == v))
        return 0;
    // Tested before the cast, since converting a double outside the int range is undefined.
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}

int clampToInt(long long v)
{
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
}

// A step below 1 would never leave the row; fall back to the tiling step.
int safeStep(int step, int half)
{
    if (step >= 1)
        return step;
    // Half width 3 gives step 7, the full box width, so neighbouring boxes touch without
    // overlapping.
    return clampToInt(std::max(1LL, 2 * std::llabs(static_cast<long long>(half)) + 1));
}

int walkCount(int lo, int hi, int half, int step)
{
    const long long span = static_cast<long long>(hi) - lo - half;
    if (span < 1)
        return 1;
    // lo 0, hi 10, half 1, step 3: span 9, (9 - 1) / 3 + 1 = 3 points, at 1, 4 and 7.
    return clampToInt((span - 1) / step + 1);
}
}

void AnalyzeCond::clear()
{
    width = height = 0;
    hw = vw = 0;
    x0 = x1 = y0 = y1 = 0;
    xStep = yStep = 1;
    ix = iy = 0;
    newLine = true;
}

void AnalyzeCond::set(int w, int h, int hW, int vW, const QRectF& a, int xs, int ys)
{
    width = w;
    height = h;
    hw = hW;
    vw = vW;
    xStep = safeStep(xs < 0 ? clampToInt(2LL * hw + 1) : xs, hw);
    yStep = safeStep(ys < 0 ? clampToInt(2LL * vw + 1) : ys, vw);
    x0 = truncToInt(a.x());
    x1 = truncToInt(a.x() + a.width());
    y0 = truncToInt(a.y());
    y1 = truncToInt(a.y() + a.height());
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    area = a;
    // QRect includes both corners, hence the - 1: left 2 and width 5 end at column 6.
    const int l = truncToInt(a.x()), t = truncToInt(a.y());
    areaRect = QRect(QPoint(l, t), QPoint(clampToInt(static_cast<long long>(l) + truncToInt(a.width()) - 1),
                                          clampToInt(static_cast<long long>(t) + truncToInt(a.height()) - 1)));
    rewind();
}

void AnalyzeCond::rewind()
{
    ix = clampToInt(static_cast<long long>(x0) + hw);
    iy = clampToInt(static_cast<long long>(y0) + vw);
    newLine = true;
}

bool AnalyzeCond::next()
{
    newLine = false;
    // Fields are public: a step set to 0 by hand must not stall the walk.
    const long long nx = static_cast<long long>(ix) + safeStep(xStep, hw);
    if (nx >= x1) {
        newLine = true;
        ix = clampToInt(static_cast<long long>(x0) + hw);
        const long long ny = static_cast<long long>(iy) + safeStep(yStep, vw);
        if (ny >= y1) {
            // The walk is over and the point lies below the area; rewind() must come before
            // another walk.
            iy = clampToInt(ny);
            return false;
        }
        iy = int(ny);
        return true;
    }
    ix = int(nx);
    return true;
}

int AnalyzeCond::columns() const
{
    return walkCount(x0, x1, hw, safeStep(xStep, hw));
}

int AnalyzeCond::rows() const
{
    return walkCount(y0, y1, vw, safeStep(yStep, vw));
}
