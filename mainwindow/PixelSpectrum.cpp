/*
 * Turns image stacks into a spectrum of one pixel box, taking box sums from the images and
 * combining I1 with an I0 term into one mu per energy group. The work meets in spectrum():
 * rectSpectrum() and xafsSpectrum() both go through it, while rawSpectrum() bypasses the
 * corrections. The I0 sums come from a small cache that lives for one call. The methods read the
 * struct's fields without changing them, so the dark-area values must be filled by
 * updateDarkAreaVals() beforehand. The shared state is the pair of atomics that limits the
 * dark-time message.
 */
#include "PixelSpectrum.h"

#include <QDebug>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "Analyzed2DRes.h"
#include "Helpers.h"
#include "TiffData.h"

namespace {

// One line per unusable dark exposure, not one per pointer move: the value last
// reported is remembered until a usable one is seen.
std::atomic<bool> darkTimeReported{false};
// Holds the bit pattern rather than the number, so that it can be compared exactly.
std::atomic<quint64> reportedDarkTime{0};

// Bits are compared because NaN differs from itself: comparing the doubles would report a NaN
// exposure time at each call.
quint64 bitsOf(double v)
{
    quint64 b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

bool usableDarkTime(double t)
{
    if (std::isfinite(t) && t > 0) {
        // A usable time rearms the message, so the same bad value is reported again if it comes
        // back later.
        darkTimeReported = false;
        return true;
    }
    const quint64 b = bitsOf(t);
    if (!darkTimeReported || reportedDarkTime != b) {
        darkTimeReported = true;
        reportedDarkTime = b;
        qDebug() << "dark exposure time" << t
                 << "is not a positive number: spectra are not dark corrected";
    }
    return false;
}

// The I0 box sums at the I1 energies, interpolated like boxSumAtEnergy but taking each
// I0 image's box sum at most once for the whole spectrum.
class I0AtEnergy
{
public:
    // stack is read in place: it outlives this object.
    I0AtEnergy(const QList<TiffData*>& stack, int x, int y, int hw, int hh, bool odd)
        : stack_(stack), x_(x), y_(y), hw_(hw), hh_(hh), odd_(odd),
          sums_(size_t(stack_.size()), 0.0), have_(size_t(stack_.size()), 0)
    {
    }

    // An empty stack gives 1 and a single image gives its own sum at any energy, since a bracket
    // needs two images to interpolate between.
    double at(double e)
    {
        const qsizetype n = stack_.size();
        if (n == 0)
            return 1;
        if (n == 1)
            return sumOf(0);
        const EnergyBracket k = energyBracket(stack_, e);
        return interpolate(e, stack_.at(k.lower)->energy, sumOf(k.lower),
                           stack_.at(k.upper)->energy, sumOf(k.upper));
    }

private:
    double sumOf(qsizetype i)
    {
        // A separate flag marks what is computed, because 0 is a legitimate box sum and cannot
        // mean "not yet". Neighbouring I1 energies often share a bracket, so this saves repeated
        // sums.
        if (!have_[size_t(i)]) {
            sums_[size_t(i)] = stack_.at(i)->boxSum(x_, y_, hw_, hh_, odd_);
            have_[size_t(i)] = 1;
        }
        return sums_[size_t(i)];
    }

    const QList<TiffData*>& stack_;
    const int x_, y_, hw_, hh_;
    const bool odd_;
    std::vector<double> sums_;
    std::vector<char> have_;
};

} // namespace

Spectrum PixelSpectrum::spectrum(int x, int y, int hw, int hh, Spectrum* raw) const
{
    Spectrum s;
    // Cleared before the range check, so that a point outside the image leaves raw empty and not
    // holding an earlier spectrum.
    if (raw)
        raw->clearPoints();
    if (x < 0 || y < 0 || x >= imgW || y >= imgH)
        return s;

    const qsizetype n = i1.size();
    const qsizetype bins = std::max(eBins, 1);
    // The pixel count of the odd box, from the same |hw|, |hh| the box sums use.
    const double pixels = (2.0 * std::abs(double(hw)) + 1) * (2.0 * std::abs(double(hh)) + 1);

    double d1 = 0, d0 = 0;
    if (dark && usableDarkTime(darkExpTime)) {
        // Scales the dark box sum to each panel's exposure. For example, a sum of 500 over 1000 ms
        // is 0.5 per ms, so an exposure of 100 ms loses 50 counts. With no usable dark time both
        // terms stay 0.
        const double perMS = dark->boxSum(x, y, hw, hh, oddSquare) / darkExpTime;
        d1 = perMS * i1ExpTime;
        d0 = perMS * i0ExpTime;
    }

    // The I0 term is chosen in this order: the total-I0 spectrum if usable, the pixel count when
    // useI0 is off, 1 when the stack is empty, and otherwise the interpolated stack.
    const bool byTotalI0 = totalI0 && usesTotalI0(*totalI0);
    const bool withI0Stack = useI0 && !byTotalI0 && !i0.isEmpty();
    // A named const list, so that the conditional below yields a reference to an existing list.
    // I0AtEnergy keeps that reference, and a temporary would be gone before its first use.
    const QList<TiffData*> none;
    I0AtEnergy i0Sum(withI0Stack ? i0 : none, x, y, hw, hh, oddSquare);

    // Rounds the group count up: 10 images in groups of 4 give 13 / 4 = 3 points.
    s.points.reserve((n + bins - 1) / bins);
    if (raw)
        raw->points.reserve(n);
    for (qsizetype k = 0; k < n; k += bins) {
        const qsizetype end = std::min(n, k + bins);
        double sum1 = 0, sum0 = 0, sumE = 0;
        for (qsizetype j = k; j < end; ++j) {
            const TiffData* img = i1.at(j);
            const double e = img->energy;
            const double b = img->boxSum(x, y, hw, hh, oddSquare);
            // raw gets one point per image, before any dark term and regardless of the binning, so
            // it can hold more points than the result.
            if (raw)
                raw->add(e, b);
            // Dark-area values are means per pixel, so they are multiplied by the pixel count to
            // match a box sum. Images past the end of the list go without this correction.
            double s1 = b - d1;
            if (i1DarkAreaOn && j < i1DarkAreaVals.size())
                s1 -= i1DarkAreaVals.at(j) * pixels;
            sum1 += s1;
            sumE += e;
            if (byTotalI0)
                continue;
            double s0;
            if (!useI0) {
                // With hw = hh = 1 this is 3 x 3 = 9 for each image.
                s0 = pixels;
            } else if (!withI0Stack) {
                s0 = 1;  // no I0 images: a unit I0, not a dark-corrected one
            } else {
                s0 = i0Sum.at(e) - d0;
                // indexed by the I1 image; 0 past the end of the I0 values
                if (i0DarkAreaOn && j < i0DarkAreaVals.size())
                    s0 -= i0DarkAreaVals.at(j) * pixels;
            }
            sum0 += s0;
        }
        // A short last group is averaged over its own images.
        const double m = double(end - k);
        // Averages and not sums, so that the I1 value stays on the scale of a single image, as the
        // total-I0 point it may be compared with does.
        const double vI1 = sum1 / m;
        const double e = sumE / m;
        double vI0;
        if (byTotalI0) {
            const QList<QPointF>& tot = totalI0->i0.points;
            vI0 = k < tot.size() ? tot.at(k).y() : 0;
        } else {
            vI0 = sum0 / m;
        }
        double mu;
        // Transmission is ln(I0 / I1): 1000 over 500 gives about 0.693. The product test lets
        // through two values of the same sign, for which the logarithm exists; zero, opposite
        // signs and NaN give 1 instead.
        if (fluorescence)
            mu = vI1 / vI0;
        else
            mu = vI1 * vI0 > 0 ? std::log(vI0 / vI1) : 1;
        s.add(e, mu);
    }
    return s;
}

Spectrum PixelSpectrum::rawSpectrum(int x, int y, int hw, int hh) const
{
    Spectrum s;
    if (x < 0 || y < 0 || x >= imgW || y >= imgH)
        return s;
    s.points.reserve(i1.size());
    for (const TiffData* img : i1)
        s.add(img->energy, img->boxSum(x, y, hw, hh, oddSquare));
    return s;
}

Spectrum PixelSpectrum::rectSpectrum(int x0, int y0, int x1, int y1) const
{
    // Widened to 64 bits before adding, as the sum of two ints may overflow. Columns 10 to 14 give
    // centre 12 and half width 5 / 2 = 2.
    const long long cx = (static_cast<long long>(x0) + x1) / 2;
    const long long cy = (static_cast<long long>(y0) + y1) / 2;
    const long long hw = (static_cast<long long>(x1) - x0 + 1) / 2;
    const long long hh = (static_cast<long long>(y1) - y0 + 1) / 2;
    // The centre of two ints fits an int; a half width can exceed one only for
    // rectangles larger than any image, where clamping changes nothing.
    auto clampInt = [](long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    return spectrum(int(cx), int(cy), clampInt(hw), clampInt(hh));
}

double PixelSpectrum::eShiftAt(int x, int y) const
{
    if (!eShiftMap)
        return 0;
    // Moves the point from image to map coordinates, in 64 bits so that the offsets cannot
    // overflow. With x = 5, imgX0 = 100 and mapX0 = 98 the map column is 7.
    const long long c = static_cast<long long>(x) + imgX0 - mapX0;
    const long long r = static_cast<long long>(y) + imgY0 - mapY0;
    if (c < 0 || r < 0 || c >= eShiftMap->width() || r >= eShiftMap->height())
        return 0;
    if (quadSurfShift) {
        // The caller's coefficients take precedence over the map's fit. Their order is column
        // squared, row squared, column times row, column, row, constant, all in map coordinates.
        const double* k = surface ? surface : eShiftMap->fit.c;
        const double dc = double(c), dr = double(r);
        return k[0] * dc * dc + k[1] * dr * dr + k[2] * dc * dr + k[3] * dc + k[4] * dr + k[5];
    }
    return eShiftMap->valueAt(int(c), int(r));
}

XafsSpectrum PixelSpectrum::xafsSpectrum(int x, int y, int hw, int hh, const QString& name,
                                         const SuggestElm& sElm, bool victoreen,
                                         Spectrum* raw) const
{
    // One value serves both the pre-edge and the post-edge line, so the two are always of the same
    // kind here. The shift is read at the box centre and not averaged over the box.
    const int lin = victoreen ? 0 : 1;
    return XafsSpectrum(spectrum(x, y, hw, hh, raw), name, lin, lin, eShiftAt(x, y), sElm);
}

bool PixelSpectrum::usesTotalI0(const XafsSpectrum& totalI0)
{
    return totalI0.fileKind == 0 && !totalI0.i0.points.isEmpty();
}

void updateDarkAreaVals(QList<double>& vals, const QList<TiffData*>& stack,
                        const QRectF& area, const TiffData* dark)
{
    // Judged by length alone: with 3 values and 5 images, images 3 and 4 are added. Existing
    // values are not recomputed when area or dark changes, so vals has to be emptied first in that
    // case.
    if (vals.size() >= stack.size())
        return;
    const double darkMean = dark ? dark->meanInRect(area) : 0;
    vals.reserve(stack.size());
    for (qsizetype i = vals.size(); i < stack.size(); ++i)
        vals.append(stack.at(i)->meanInRect(area) - darkMean);
}
