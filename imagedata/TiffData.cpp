/*
 * Does the pixel arithmetic on a detector image kept in its file's sample type: writing and
 * summing pixels, the value range, repair of error points and the display picture. Row kernels are
 * templates on the sample type, picked by type and sampleFormat before their loops start.
 * Positions come in as shifted coordinates and are checked against the image before a row is
 * touched. The functions at the end work on a stack, finding the two images around an energy and
 * interpolating their box sums.
 */
#include "TiffData.h"

#include <QDebug>
#include <QThread>
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tiffio.h>

#include "ColorBar.h"
#include "ColorTables.h"
#include "Helpers.h"

namespace {

inline double toDouble(quint16 v) { return v; }
inline double toDouble(qint16 v) { return v; }
inline double toDouble(quint32 v) { return v; }
inline double toDouble(qint32 v) { return v; }
inline double toDouble(float v) { return v; }
inline double toDouble(qfloat16 v) { return float(v); }

// Adds columns c0 to c1, both included, with no bounds check; rectSum clips them first. The sum is
// a double, so 32-bit counts don't overflow as they could in T.
template <typename T>
double sumRow(const void* row, int c0, int c1)
{
    const T* p = static_cast<const T*>(row);
    double s = 0;
    for (int c = c0; c <= c1; ++c)
        s += toDouble(p[c]);
    return s;
}

// Extremes in the row's own type, so that the loop vectorises; non-finite values are skipped.
template <typename T>
void minMaxRow(const void* row, int n, double& lo, double& hi)
{
    const T* p = static_cast<const T*>(row);
    if (n <= 0)
        return;
    T a = p[0], b = p[0];
    for (int c = 1; c < n; ++c) {
        a = p[c] < a ? p[c] : a;
        b = p[c] > b ? p[c] : b;
    }
    lo = std::min(lo, double(a));
    hi = std::max(hi, double(b));
}

// Unsigned 16-bit compares have no SSE2 instruction; biased signed ones do.
template <>
void minMaxRow<quint16>(const void* row, int n, double& lo, double& hi)
{
    const quint16* p = static_cast<const quint16*>(row);
    qint16 a = std::numeric_limits<qint16>::max(), b = std::numeric_limits<qint16>::min();
    for (int c = 0; c < n; ++c) {
        // Flipping the top bit keeps the order: 0 becomes -32768 and 65535 becomes 32767. The same
        // flip turns the results back below.
        const qint16 v = qint16(p[c] ^ 0x8000u);
        a = v < a ? v : a;
        b = v > b ? v : b;
    }
    if (n > 0) {
        lo = std::min(lo, double(quint16(a) ^ 0x8000u));
        hi = std::max(hi, double(quint16(b) ^ 0x8000u));
    }
}

template <>
void minMaxRow<float>(const void* row, int n, double& lo, double& hi)
{
    const float* p = static_cast<const float*>(row);
    float a = std::numeric_limits<float>::infinity(), b = -a;
    // Only finite values set the range: one infinite pixel would flatten the whole image.
    for (int c = 0; c < n; ++c) {
        const float v = p[c];
        const bool finite = v >= -FLT_MAX && v <= FLT_MAX;
        a = finite && v < a ? v : a;
        b = finite && v > b ? v : b;
    }
    // With no finite pixel in the row, a is still +infinity and b -infinity, and the range found
    // so far is left alone.
    if (a <= b) {
        lo = std::min(lo, double(a));
        hi = std::max(hi, double(b));
    }
}

template <>
void minMaxRow<qfloat16>(const void* row, int n, double& lo, double& hi)
{
    const qfloat16* p = static_cast<const qfloat16*>(row);
    for (int c = 0; c < n; ++c) {
        const double v = toDouble(p[c]);
        if (!std::isfinite(v))
            continue;
        if (v < lo)
            lo = v;
        if (v > hi)
            hi = v;
    }
}

using RowMinMax = void (*)(const void*, int, double&, double&);

RowMinMax rowMinMaxOf(TiffDataType type, int sampleFormat)
{
    switch (type) {
    case TiffData16:
        return sampleFormat == 0   ? minMaxRow<quint16>
               : sampleFormat == 1 ? minMaxRow<qint16>
               : sampleFormat == 2 ? minMaxRow<qfloat16>
                                   : nullptr;
    case TiffData32:
        return sampleFormat == 0   ? minMaxRow<quint32>
               : sampleFormat == 1 ? minMaxRow<qint32>
               : sampleFormat == 2 ? minMaxRow<float>
                                   : nullptr;
    case ItexData16:
        return minMaxRow<quint16>;
    case ItexData32:
        return minMaxRow<quint32>;
    case FloatData:
        return minMaxRow<float>;
    default:
        return nullptr;
    }
}

// double -> int64 without the undefined behaviour of an out-of-range conversion
qint64 saturatedInt64(double v)
{
    // As a double the literal rounds up to 2^63, the first value that doesn't fit, hence >= and
    // not >. NaN would pass both tests, so setValue replaces it beforehand.
    if (v >= 9223372036854775807.0)
        return LLONG_MAX;
    if (v <= -9223372036854775808.0)
        return LLONG_MIN;
    return qint64(v);
}

qint32 saturatedInt32(double v)
{
    if (v >= 2147483647.0)
        return INT_MAX;
    if (v <= -2147483648.0)
        return INT_MIN;
    return qint32(v);
}

// double -> float limited to the float range (an out-of-range conversion is undefined)
float saturatedFloat(double v)
{
    return float(std::clamp(v, -double(FLT_MAX), double(FLT_MAX)));
}

using RowSum = double (*)(const void*, int, int);

// Has to offer the same combinations as elementAt, or box sums would disagree with single pixel
// reads.
RowSum rowSumOf(TiffDataType type, int sampleFormat)
{
    switch (type) {
    case TiffData16:
        return sampleFormat == 0   ? sumRow<quint16>
               : sampleFormat == 1 ? sumRow<qint16>
               : sampleFormat == 2 ? sumRow<qfloat16>
                                   : nullptr;
    case TiffData32:
        return sampleFormat == 0   ? sumRow<quint32>
               : sampleFormat == 1 ? sumRow<qint32>
               : sampleFormat == 2 ? sumRow<float>
                                   : nullptr;
    case ItexData16:
        return sumRow<quint16>;
    case ItexData32:
        return sumRow<quint32>;
    case FloatData:
        return sumRow<float>;
    default:
        return nullptr;
    }
}

enum class StackOrder { Ascending, Descending, Unordered };

// The order of a stack is found once and remembered, so that the per-pixel callers do
// not scan the energies on every call. A few entries cover the I1 and I0 stacks.
struct OrderEntry {
    const void* id = nullptr;
    qsizetype n = -1;
    double first = 0, last = 0;
    StackOrder order = StackOrder::Ascending;
};

// Needs a stack that isn't empty, as it reads the first and last energies. An order is looked up
// by the list's buffer address, its size and both end energies; on a miss the stack is scanned and
// the result replaces the oldest of four slots. Each thread has its own slots, so no lock is
// needed.
StackOrder stackOrder(const QList<TiffData*>& stack)
{
    thread_local OrderEntry cache[4];
    thread_local int nextSlot = 0;
    const void* id = stack.constData();
    const double first = stack.first()->energy, last = stack.last()->energy;
    for (const OrderEntry& c : cache)
        if (c.id == id && c.n == stack.size() && c.first == first && c.last == last)
            return c.order;
    // Equal neighbours fit both directions, so a stack of equal energies counts as ascending.
    // Because the tests are negated, a NaN energy clears both flags and gives Unordered.
    bool asc = true, desc = true;
    for (qsizetype i = 1; i < stack.size() && (asc || desc); ++i) {
        const double a = stack.at(i - 1)->energy, b = stack.at(i)->energy;
        if (!(a <= b))
            asc = false;
        if (!(a >= b))
            desc = false;
    }
    const StackOrder order = asc ? StackOrder::Ascending
                             : desc ? StackOrder::Descending
                                    : StackOrder::Unordered;
    if (order == StackOrder::Unordered)
        qWarning() << "image stack is neither in ascending nor in descending order of energy;"
                   << "interpolated box sums may use the wrong images";
    cache[nextSlot] = OrderEntry{id, stack.size(), first, last, order};
    nextSlot = (nextSlot + 1) % 4;
    return order;
}

} // namespace

TiffData::TiffData() = default;

TiffData::~TiffData()
{
    freeRows();
    discardDispImage();
}

// Each row goes back to the allocator it came from, so type must still be what it was when the
// rows were allocated.
void TiffData::freeRows()
{
    for (void* r : std::as_const(rows)) {
        switch (type) {
        case TiffData16:
        case TiffData32:
            _TIFFfree(r);
            break;
        case ItexData16:
            delete[] static_cast<quint16*>(r);
            break;
        case ItexData32:
            delete[] static_cast<quint32*>(r);
            break;
        case FloatData:
            delete[] static_cast<float*>(r);
            break;
        default:
            break;
        }
    }
    rows.clear();
}

void TiffData::discardDispImage()
{
    delete dispImage;  // the image before the buffer it wraps
    dispImage = nullptr;
    delete[] dispBuf;
    dispBuf = nullptr;
}

void TiffData::setValue(int x, int y, double v)
{
    // Left of or above the image the subtraction wraps: x 3 with shiftX 5 gives 4294967294, beyond
    // the width. One compare per axis thus covers both sides, and the write is dropped.
    const unsigned c = unsigned(x) - unsigned(shiftX), r = unsigned(y) - unsigned(shiftY);
    if (c >= unsigned(width) || r >= unsigned(rows.size()))
        return;
    void* row = rows.at(int(r));
    if (!std::isfinite(v))
        v = 0;
    switch (type) {
    case TiffData16:
        // Signed and unsigned rows share one store, since the low 16 bits are the same for both:
        // -1 becomes 0xffff. A value too large wraps instead of saturating, so 70000 is stored as
        // 4464.
        if (sampleFormat == 0 || sampleFormat == 1)
            static_cast<quint16*>(row)[c] = quint16(quint64(saturatedInt64(v)) & 0xffffu);
        else if (sampleFormat == 2)
            static_cast<qfloat16*>(row)[c] = qfloat16(saturatedFloat(v));
        break;
    case TiffData32:
        if (sampleFormat == 0)
            static_cast<quint32*>(row)[c] = quint32(quint64(saturatedInt64(v)) & 0xffffffffu);
        else if (sampleFormat == 1)
            static_cast<qint32*>(row)[c] = saturatedInt32(v);
        else if (sampleFormat == 2)
            static_cast<float*>(row)[c] = saturatedFloat(v);
        break;
    case ItexData16:
        static_cast<quint16*>(row)[c] = quint16(quint64(saturatedInt64(v)) & 0xffffu);
        break;
    case ItexData32:
        static_cast<quint32*>(row)[c] = quint32(quint64(saturatedInt64(v)) & 0xffffffffu);
        break;
    case FloatData:
        static_cast<float*>(row)[c] = saturatedFloat(v);
        break;
    default:
        break;
    }
}

double TiffData::rectSum(long long c0, long long c1, long long r0, long long r1) const
{
    // Outside pixels add 0, so clipping gives the same sum in bounded time.
    c0 = std::max(c0 - shiftX, 0LL);
    c1 = std::min(c1 - shiftX, static_cast<long long>(width) - 1);
    r0 = std::max(r0 - shiftY, 0LL);
    r1 = std::min(r1 - shiftY, static_cast<long long>(rows.size()) - 1);
    if (c0 > c1 || r0 > r1)
        return 0;
    const RowSum sum = rowSumOf(type, sampleFormat);
    if (!sum)
        return 0;
    double s = 0;
    for (long long r = r0; r <= r1; ++r)
        s += sum(rows.at(int(r)), int(c0), int(c1));
    return s;
}

// The half widths count by absolute value. With hw 2 and vw 1 an odd box is 5 by 3 pixels centred
// on (x, y); an even one takes one more column and one more row on the high side, 6 by 4. Widening
// to long long keeps the limits from overflowing, even for INT_MIN.
double TiffData::boxSum(int x, int y, int hw, int vw, bool oddSquare) const
{
    const long long a = std::llabs(static_cast<long long>(hw));
    const long long b = std::llabs(static_cast<long long>(vw));
    const long long e = oddSquare ? 0 : 1;
    return rectSum(x - a, x + a + e, y - b, y + b + e);
}

// Both ends are included: x 10 with width 9 covers columns 10 to 19, ten in all, hence the 1 added
// for the count. Parts outside the image add nothing to the sum but still count in the divisor,
// pulling the mean toward 0.
double TiffData::meanInRect(const QRectF& rect) const
{
    auto field = [](double v) -> long long {
        if (!(v == v))
            return 0;
        return static_cast<long long>(std::clamp(v, double(INT_MIN), double(INT_MAX)));
    };
    const long long x0 = field(rect.x()), y0 = field(rect.y());
    const long long w = field(rect.width()), h = field(rect.height());
    if (w + 1 <= 0 || h + 1 <= 0)
        return 0;
    const double count = double(w + 1) * double(h + 1);
    return rectSum(x0, x0 + w, y0, y0 + h) / count;
}

// Widens min and max by one whole row, whatever the shift, so width, type and sampleFormat must be
// set first.
void TiffData::addRowToMinMax(const void* row)
{
    if (const RowMinMax f = rowMinMaxOf(type, sampleFormat))
        f(row, width, min, max);
}

QImage* TiffData::makeDispImage()
{
    discardDispImage();
    if (!mainColorBar)
        return nullptr;
    const qint64 stride = rowStride(dispFormat, width);
    if (qint64(height) * stride <= 0)
        return nullptr;
    dispBuf = newImageBuffer(dispFormat, width, height);
    if (!dispBuf)
        return nullptr;
    const double range = max - min;
    for (int y = 0; y < int(rows.size()) && y < height; ++y) {
        uchar* p = dispBuf + qint64(y) * stride;
        // value takes shifted positions, so the picture shows the image moved: with shiftX 3 the
        // first three columns read 0.
        for (int x = 0; x < width; ++x)
            p = mainColorBar->pixelOf((value(x, y) - min) / range, p);
    }
    dispImage = newImageOnBuffer(dispFormat, dispBuf, width, height);
    if (!dispImage) {
        delete[] dispBuf;
        dispBuf = nullptr;
    }
    return dispImage;
}

void TiffData::updateColorBar()
{
    if (!colorBar)
        return;
    colorBar->min = min;
    colorBar->max = max;
    colorBar->paintCBar();
}

// The pixel itself isn't part of the mean. Neighbours off the image are left out of the count as
// well as the sum, so a corner averages three at most; with none left the result is 0.
double TiffData::neighbourMean(int x, int y) const
{
    static const int d[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    const bool exclude = errPs && errPs->use;
    double sum = 0;
    int n = 0;
    for (const auto& o : d) {
        const long long nx = static_cast<long long>(x) + o[0];
        const long long ny = static_cast<long long>(y) + o[1];
        if (nx - shiftX < 0 || nx - shiftX >= width || ny - shiftY < 0 ||
            ny - shiftY >= rows.size())
            continue;
        if (exclude && errPs->contains(int(nx), int(ny)))
            continue;
        sum += value(int(nx), int(ny));
        ++n;
    }
    return n ? sum / n : 0;
}

// The image origin is taken off each listed position first: with offX 100 a point at 130 becomes x
// 30, from which shiftX then gives the column. Points outside this image are skipped, and min and
// max aren't recomputed.
void TiffData::repairErrPoints()
{
    if (!errPs)
        return;
    // Taken in list order and in place: later points see earlier repairs.
    for (const QPoint& p : errPs->points()) {
        const long long x = static_cast<long long>(p.x()) - offX;
        const long long y = static_cast<long long>(p.y()) - offY;
        if (x - shiftX < 0 || x - shiftX >= width || y - shiftY < 0 || y - shiftY >= rows.size())
            continue;
        setValue(int(x), int(y), neighbourMean(int(x), int(y)));
    }
}

// The indices returned refer to the stack as stored. With energies 30, 20, 10 and e 12 the
// mirrored view is 10, 20, 30; the search ends at 0 and 1, which index turns into lower 2 and
// upper 1.
EnergyBracket energyBracket(const QList<TiffData*>& stack, double e)
{
    const qsizetype n = stack.size();
    if (n < 2)
        return {};
    // A stack spaced in angle descends in energy: walk it in reverse, so that it gives
    // the same result as its mirror.
    const bool reversed = stackOrder(stack) == StackOrder::Descending;
    auto index = [&](qsizetype i) { return reversed ? n - 1 - i : i; };
    auto energyAt = [&](qsizetype i) { return stack.at(index(i))->energy; };
    qsizetype lo, hi;
    if (e < energyAt(0)) {
        lo = 0;
        hi = 1;
    } else if (e >= energyAt(n - 1)) {
        lo = n - 2;
        hi = n - 1;
    } else {
        lo = 0;
        hi = n - 1;
        // In an ordered stack energyAt(lo) <= e < energyAt(hi) holds throughout, until the two are
        // neighbours. An e equal to an inner energy makes that image the lower one.
        while (lo + 1 < hi) {
            const qsizetype mid = (lo + hi) / 2;
            if (e >= energyAt(mid))
                lo = mid;
            else
                hi = mid;
        }
    }
    return {index(lo), index(hi)};
}

double boxSumAtEnergy(const QList<TiffData*>& stack, double e, int x, int y, int hw, int vw,
                      bool oddSquare)
{
    const qsizetype n = stack.size();
    // An empty stack gives 1, so dividing by the result changes nothing.
    if (n == 0)
        return 1;
    if (n == 1)
        return stack.first()->boxSum(x, y, hw, vw, oddSquare);
    const EnergyBracket k = energyBracket(stack, e);
    const TiffData* a = stack.at(k.lower);
    const TiffData* b = stack.at(k.upper);
    return interpolate(e, a->energy, a->boxSum(x, y, hw, vw, oddSquare), b->energy,
                       b->boxSum(x, y, hw, vw, oddSquare));
}

// A record may occur only once in the stack, or it would be deleted twice. Clearing drops the dead
// pointers here, but copies of the list would still hold them.
void deleteTiffDataList(QList<TiffData*>& stack)
{
    for (TiffData* d : std::as_const(stack))
        delete d;
    stack.clear();
}
