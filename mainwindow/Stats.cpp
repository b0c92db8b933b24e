/*
 * Computes statistics of a result map over a scan and paints them as a histogram with two
 * draggable range markers. statsOfArea() makes two passes over the scan, one for the extremes and
 * sums and one for the bins, and then calls rangeStats(), which works out the selected range from
 * the bins, emits rangeSelected and asks for a repaint. draw() sets the coordinate range in cc on
 * each paint, and the mouse handlers convert positions with what the last paint left there.
 */
#include "Stats.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ChCoord.h"
#include "DispA.h"
#include "FitScrollArea.h"
#include "MouseC.h"

namespace {
double numberOf(const QLineEdit* e)
{
    bool ok = false;
    const double v = e->text().toDouble(&ok);
    return ok ? v : 0;
}

// Image-display positions toward zero; -1 (outside every map) when out of range.
long long truncPos(double v)
{
    // The negated test also catches NaN. The limit lies just below the largest long long, about
    // 9.22e18, so the cast below cannot overflow.
    if (!(std::abs(v) < 9e18))
        return -1;
    return static_cast<long long>(std::trunc(v));
}

// A number field is rewritten only when its text changes.
void showText(QLineEdit* e, const QString& text)
{
    if (e->text() != text)
        e->setText(text);
}

QString g6(double v) { return QString::number(v, 'g', 6); }

// Bin of v for bins of width w starting at lo; a width of 0 (all values equal) puts
// values above hi into the last bin and everything else into the first.
int binIndex(double v, double lo, double hi, double w, int bins)
{
    if (bins < 1)
        return 0;
    // With lo 0, hi 10, w 2.5 and 4 bins, 6 gives floor(2.4) = 2, while 10 gives 4 and is limited
    // to 3 below, so the maximum counts in the last bin.
    const double t = w > 0 ? std::floor((v - lo) / w) : (v > hi ? bins - 1 : 0);
    // NaN fails this test as well and goes to bin 0. The limits are checked in double, so the cast
    // to int sees only valid bin numbers.
    if (!(t >= 0))
        return 0;
    if (t > bins - 1)
        return bins - 1;
    return int(t);
}
}

Stats::Stats(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    FitScrollArea::wrap(this);
    cc = &DA->coord;
    m = &DA->mouse;
    dashPen = QPen(QColor(255, 0, 0));
    dashPen.setDashPattern({8, 2});
    // Needs setupUi() to have run, as it reads the Bins field.
    bins = binsFromForm();
    binWidth = 1.0 / bins;
    maxCount = 1;
    histogram.fill(0, bins);

    connect(DA, &DispA::drawImage2, this, &Stats::draw);
    connect(DA, &DispA::mouseMoved0, this, &Stats::mouseMoved);
    connect(DA, &DispA::mousePressed0, this, &Stats::mousePressed);
    connect(DA, &DispA::mouseReleased0, this, &Stats::mouseReleased);
    connect(ShowOverImage, &QCheckBox::toggled, this, &Stats::toggledShowOverImage);
}

Stats::~Stats() = default;

int Stats::binsFromForm() const
{
    bool ok = false;
    const int n = Bins->text().toInt(&ok);
    // An empty, unreadable, zero or negative entry means 100 bins, so binWidth is never divided by
    // 0.
    if (!ok || n <= 0)
        return 100;
    if (n > maxBins) {
        qDebug() << QStringLiteral("Stats: bins limited to") << maxBins;
        return maxBins;
    }
    return n;
}

int Stats::binOf(double v) const { return binIndex(v, min, max, binWidth, bins); }

double Stats::mapValue(long long x, long long y) const
{
    // map is a QPointer and turns null when the result is deleted. A point outside the map reads
    // as 0, which statsOfArea() counts like a measured value.
    if (!map || x < 0 || y < 0 || x >= map->width() || y >= map->height())
        return 0;
    return map->valueAt(int(x), int(y));
}

void Stats::statsOfArea(Analyzed2DRes* a, const AnalyzeCond& s)
{
    // Without a map the previous statistics stay as they are.
    if (!a)
        return;
    map = a;
    scan = s;

    const bool fix = FixScale->isChecked();
    const double lo = numberOf(MinVal), hi = numberOf(MaxVal);
    int n = 0;
    // The extremes start beyond any expected value and keep these numbers when nothing is counted,
    // so num must be tested before min and max are used.
    double mn = 1e300, mx = -1e300, s1 = 0, s2 = 0;
    AnalyzeCond w = scan;
    w.rewind();
    do {
        const double v = mapValue(w.ix, w.iy);
        // In a do-while loop, continue jumps to the condition, so w.next() still advances past a
        // skipped value.
        if (!std::isfinite(v) || (fix && (v < lo || v > hi)))
            continue;
        n++;
        mn = std::min(mn, v);
        mx = std::max(mx, v);
        s1 += v;
        s2 += v * v;
    } while (w.next());

    num = n;
    min = mn;
    max = mx;
    // Avoids a division by 0 when nothing was counted; a single value becomes its own mean.
    const double d = n < 2 ? 1 : n;
    mean = s1 / d;
    // Mean of the squares less the square of the mean: the values 1 and 3 give 10 / 2 - 4 = 1.
    variance = s2 / d - mean * mean;
    // Rounding can leave a tiny negative number for nearly equal values, and sqrt() would turn
    // that into NaN.
    if (!(variance >= 0))
        variance = 0;
    sigma = std::sqrt(variance);

    bins = binsFromForm();
    // Equal values give a width of 0, which binIndex() and draw() each handle apart.
    binWidth = (max - min) / bins;
    maxCount = 1;
    histogram.fill(0, bins);

    // Without values there is no range to fit; a held marker stays where the user holds it.
    if (num > 0 && !dragging()) {
        // A range that misses the values altogether is reset to all of them, and one that overlaps
        // is trimmed. With markers at 2 and 8, values from 4 to 6 move them to 4 and 6; values
        // from 10 to 20 move them to 10 and 20. The initial markers, 1e300 and -1e300, take the
        // full range in the same way.
        if (max < rangeLo) {
            rangeLo = min;
            rangeHi = max;
        } else if (rangeLo < min) {
            rangeLo = min;
        }
        if (min > rangeHi) {
            rangeLo = min;
            rangeHi = max;
        } else if (rangeHi > max) {
            rangeHi = max;
        }
    }

    // Binning needs the min and binWidth of the first pass, hence a second walk over the scan.
    if (num > 0) {
        w.rewind();
        do {
            const double v = mapValue(w.ix, w.iy);
            if (std::isfinite(v))
                histogram[binOf(v)]++;
        } while (w.next());
    }
    // max_element() on an empty histogram returns the end iterator, which must not be
    // dereferenced.
    maxCount = histogram.isEmpty() ? 0 : *std::max_element(histogram.cbegin(), histogram.cend());

    rangeStats();
}

// Works from the histogram and not the map, so it is quick enough to repeat at each step of a
// drag. Each bin counts with its lower edge: with min 0, width 2 and counts 1 and 3, both inside
// the markers, the mean is (0 + 6) / 4 = 1.5.
void Stats::rangeStats()
{
    selLo = rangeLo;
    selHi = rangeHi;
    long long n = 0;
    double s1 = 0, s2 = 0;
    for (int i = 0; i < histogram.size(); i++) {
        const double a = i * binWidth + min;
        // A bin belongs to the range when its lower edge does, both ends included. While the
        // markers are crossed no bin qualifies.
        if (selLo <= a && a <= selHi) {
            const int h = histogram[i];
            n += h;
            s1 += h * a;
            s2 += h * a * a;
        }
    }
    selNum = int(n);
    const double d = n < 2 ? 1 : double(n);
    selMean = s1 / d;
    selVariance = s2 / d - selMean * selMean;
    if (!(selVariance >= 0))
        selVariance = 0;
    selSigma = std::sqrt(selVariance);
    emit rangeSelected();
    update();
}

// Lays empty bins over a to b; num, min and max are left alone.
void Stats::clearHistogram(double a, double b)
{
    bins = binsFromForm();
    binWidth = (b - a) / bins;
    maxCount = 1;
    histogram.fill(0, bins);
}

void Stats::drawVLine(QPainter* p, double x, double sy0, double sy1)
{
    const double sx = cc->realToScreenX(x);
    // Markers may be anywhere; a line off the window is not drawn at all.
    const double l = std::min(cc->winX0, cc->winX1) - 1, r = std::max(cc->winX0, cc->winX1) + 1;
    if (!std::isfinite(sx) || sx < l || sx > r)
        return;
    p->drawLine(QPointF(sx, sy0), QPointF(sx, sy1));
}

void Stats::draw(QPainter* p)
{
    cc->applyMargins();
    // Keeps the axis from shrinking to a point when all values are equal: 100 bins at the value 5
    // are then drawn from 5 to 105.
    const double b = binWidth > 0 ? binWidth : 1;
    // Without counted values min and max are still +-1e300: nothing of them is drawn.
    const bool have = num > 0 && histogram.size() == bins;
    const double x0 = have ? min : 0;
    const double x1 = have ? min + bins * b : 1;
    cc->setRealRange(x0, 0, x1, maxCount > 0 ? maxCount : 1);
    const double axis = cc->plotY0, top = cc->plotY1;

    if (have) {
        p->setPen(QPen(QColor(0, 0, 0), 3));
        for (int i = 0; i < bins; i++)
            if (histogram[i] > 0)
                drawVLine(p, min + (i + 0.5) * b, cc->realToScreenY(0),
                          cc->realToScreenY(histogram[i]));

        p->setPen(QPen(QColor(0, 0, 0), 1));
        const double mw = std::trunc(0.1 * std::abs(cc->winX1 - cc->winX0));
        const double lh = std::abs(std::trunc(std::trunc((cc->plotY1 - cc->plotY0) / 20) * 0.85));
        // Turned by 90 degrees the label box runs from 0.5 mw to 2.5 mw below the axis. The
        // bottom margin is a tenth of the height, so in any window wider than tall that box
        // lies below the window and no label is seen: it is then moved up, not above the
        // tick's end, and cut at the window's bottom edge.
        const double bottom = std::max(cc->winY0, cc->winY1);
        // In a window 400 wide and 300 tall with the axis at 270, mw is 40, so the top is max(282,
        // min(290, 220)) = 282 and the end is min(370, 300) = 300.
        const double labelTop = std::max(axis + 12, std::min(axis + 0.5 * mw, bottom - 2 * mw));
        const double labelEnd = std::min(axis + 2.5 * mw, bottom);
        // 100 bins give a label at every tenth edge, 11 in all; fewer than 20 bins give one at
        // each edge.
        const int step = std::max(1, bins / 10);
        for (int c = 0; c <= bins; c += step) {
            const double x = min + c * b;
            const double sx = cc->realToScreenX(x);
            p->drawLine(QPointF(sx, axis), QPointF(sx, axis + 10));
            // The box is given by its centre.
            const QRectF box(sx, (labelTop + labelEnd) / 2, labelEnd - labelTop, lh);
            if (box.width() >= 1)
                dt.rotatedTextInRect(p, 90, box, font(), Qt::AlignCenter, 1,
                                     QString::number(x, 'g', 4), 16, false, QColor(255, 255, 255));
        }

        p->setPen(QColor(255, 0, 0));
        drawVLine(p, mean, axis + 10, top);
        p->setPen(QColor(200, 200, 0));
        drawVLine(p, mean - sigma, axis, top);
        drawVLine(p, mean + sigma, axis, top);
    }
    showText(Num, QString::number(num));
    showText(Mean, g6(mean));
    showText(Sigma, g6(sigma));

    if (have && ShowStatsInSelectedArea->isChecked()) {
        // A copy, so that the colour change below does not reach dashPen.
        QPen pen = dashPen;
        p->setPen(pen);
        drawVLine(p, selMean, axis + 10, top);
        pen.setColor(QColor(200, 200, 0));
        p->setPen(pen);
        drawVLine(p, selMean - selSigma, axis, top);
        drawVLine(p, selMean + selSigma, axis, top);
    }
    showText(SelMean, g6(selMean));
    showText(SelSigma, g6(selSigma));

    p->setPen(QColor(0, 200, 200));
    p->drawLine(QPointF(m->x, axis), QPointF(m->x, top));
    const double mx = cc->screenToRealX(m->x);
    showText(X, g6(mx));
    int val = 0;
    if (have && maxCount > 0)
        val = histogram[binIndex(mx, min, max, b, bins)] / maxCount;
    showText(Val, g6(val));

    if (have) {
        p->setPen(QColor(0, 0, 255));
        drawVLine(p, rangeLo, axis, top);
        drawVLine(p, rangeHi, axis, top);
    }
    showText(SelMin, g6(rangeLo));
    showText(SelMax, g6(rangeHi));

    if (have) {
        // A pointed value beyond the extremes marks the first or last bin.
        const int i = binOf(pointedValue);
        p->setPen(QPen(QColor(0, 200, 0), 5));
        drawVLine(p, min + (i + 0.5) * b, cc->realToScreenY(histogram[i]), cc->realToScreenY(0));
    }
}

void Stats::mousePressed()
{
    const double x = m->x;
    if (std::abs(cc->realToScreenX(rangeLo) - x) < 20)
        dragged = &rangeLo;
    // Tested second, so the upper marker is taken when both lie within 20 pixels of the mouse.
    if (std::abs(cc->realToScreenX(rangeHi) - x) < 20)
        dragged = &rangeHi;
}

void Stats::mouseMoved()
{
    if (!dragged)
        return;
    *dragged = cc->screenToRealX(m->x);
    rangeStats();
}

void Stats::mouseReleased()
{
    dragged = nullptr;
    // Markers may cross during a drag. They are put in order only now, because a swap while
    // dragged still points at one of them would hand the held value to the other.
    if (rangeLo > rangeHi)
        std::swap(rangeLo, rangeHi);
    update();
}

// The range is unchanged; the signal lets its receivers respond to the new checkbox state.
void Stats::toggledShowOverImage(bool) { emit rangeSelected(); }

void Stats::pointedAt(double rx, double ry)
{
    if (!map)
        return;
    pointedValue = mapValue(truncPos(rx), truncPos(ry));
    update();
}

// Changes only the field; the count takes effect when statsOfArea() or clearHistogram() next reads
// it.
void Stats::setBins(int n) { Bins->setText(QString::number(n)); }
void Stats::setOverImage(bool f) { ShowOverImage->setChecked(f); }
void Stats::setCalcInSelectedRegion(bool f) { ShowStatsInSelectedArea->setChecked(f); }
