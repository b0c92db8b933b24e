/*
 * Draws absorption spectra over an energy axis and turns pointer, wheel and button input into
 * changes of the visible range, readouts and saved files. Each repaint goes through draw, which
 * sizes coord to the plot area, lets the curve routines set its real range and then places marks,
 * axes and labels with that same mapping. xMin and xMax hold the visible energies and outlast a
 * repaint, while the range in coord is overwritten by each curve routine, so the order of drawing
 * decides what the axes refer to. The pointer handlers convert through coord as well.
 */
#include "XafsView.h"

#include <QDebug>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>

#include "ColorTables.h"
#include "DispA.h"
#include "ElemCtrl.h"
#include "FileNames.h"
#include "FitScrollArea.h"
#include "MouseC.h"
#include "TextUtils.h"
#include "_FileDialog.h"

namespace {
// Neighbouring target points farther apart than this are not joined.
constexpr double kBreakGap = 50;
// Screen coordinates are clamped before the int conversion: a tiny range can map a finite
// value far beyond int.
constexpr double kScreenLimit = 1e6;

// Fractions are cut towards zero. std::clamp passes NaN through, and converting NaN to int is
// undefined, so Polyline::add and vLine test for finite values before they call this.
int toPixel(double v)
{
    return int(std::trunc(std::clamp(v, -kScreenLimit, kScreenLimit)));
}

// A flat or one-point curve still needs a range of some width to be mapped.
void widen(double& lo, double& hi)
{
    // Two equal finite ends are moved apart: 200 and 200 become 198 and 202, while 0 and 0 become
    // -0.5 and 0.5. Unequal or non-finite ends stay as they are.
    if (lo != hi || !std::isfinite(lo))
        return;
    const double w = lo != 0 ? std::abs(lo) * 0.01 : 0.5;
    lo -= w;
    hi += w;
}

// The ends come in by value, so widening them here does not change the caller's xMin and xMax.
// Note the order: this takes both x ends first, setRealRange takes the two corners.
void setRange(ChCoord& c, double x0, double x1, double y0, double y1)
{
    widen(x0, x1);
    widen(y0, y1);
    c.setRealRange(x0, y0, x1, y1);
}

// The index is not checked, so i must lie within the points.
double energyAt(const Spectrum& s, int i)
{
    const double x = s.points.at(i).x();
    return s.useShift ? x - s.shift : x;
}

// Collects screen vertices; a vertex that is not finite ends the polyline so far.
class Polyline {
public:
    explicit Polyline(QPainter* p) : p(p) {}
    // Draws the last stretch when the curve ends. The painter's pen has to be set before the curve
    // is built, since each stretch is painted at its flush.
    ~Polyline() { flush(); }
    void add(double sx, double sy)
    {
        if (!std::isfinite(sx) || !std::isfinite(sy)) {
            flush();
            return;
        }
        poly << QPoint(toPixel(sx), toPixel(sy));
    }
    void flush()
    {
        // A single vertex has no segment to draw, so a point isolated by gaps or non-finite
        // neighbours leaves no trace.
        if (poly.size() > 1)
            p->drawPolyline(poly);
        poly.clear();
    }

private:
    QPainter* p;
    QPolygon poly;
};

// point(i, x, y) gives the real coordinates of vertex i. With breakAtGaps the curve is cut
// where neighbouring energies (of `gaps`) lie more than kBreakGap apart.
template <class F>
void drawCurve(QPainter* p, const ChCoord& c, int n, F point, const Spectrum* gaps = nullptr)
{
    Polyline line(p);
    for (int i = 0; i < n; i++) {
        // The cut comes before vertex i is added, so i starts the new stretch: with energies 7000,
        // 7010 and 7070 the first two are joined and 7070 begins afresh. The size test covers a
        // gaps spectrum with fewer points than the curve.
        if (gaps && i > 0 && i < gaps->points.size()
            && std::abs(energyAt(*gaps, i) - energyAt(*gaps, i - 1)) > kBreakGap)
            line.flush();
        double x = 0, y = 0;
        point(i, x, y);
        line.add(c.realToScreenX(x), c.realToScreenY(y));
    }
}

// Plain points of a spectrum at its energies (x - shift), moved by dx.
void drawPoints(QPainter* p, const ChCoord& c, const Spectrum& s, double dx = 0,
                const Spectrum* gaps = nullptr)
{
    drawCurve(
        p, c, int(s.points.size()),
        [&](int i, double& x, double& y) {
            x = energyAt(s, i) - dx;
            y = s.points.at(i).y();
        },
        gaps);
}

// The fitted line is evaluated at the spectrum's own energies, so it spans the whole measured
// range and is cut at the same gaps as the points when gaps is that spectrum.
void drawLine(QPainter* p, const ChCoord& c, const XafsSpectrum& s, const VictLine& l,
              const Spectrum* gaps = nullptr)
{
    drawCurve(
        p, c, int(s.points.size()),
        [&](int i, double& x, double& y) {
            x = energyAt(s, i);
            y = l.valueAt(x);
        },
        gaps);
}

// Qt measures dash lengths in pen widths; with width 1 the pattern reads as pixels on an unscaled
// painter.
QPen dashed(const QColor& color, const QList<qreal>& pattern)
{
    QPen pen(color, 1);
    pen.setDashPattern(pattern);
    return pen;
}

const QColor kGrey(192, 192, 192);
}

XafsView::XafsView(QWidget* parent)
    : QFrame(parent), saveDialog(std::make_unique<_FileDialog>(QString(), nullptr))
{
    setupUi(this);
    FitScrollArea::wrap(this);
    toStars_->hide();
    // The view zooms and pans itself.
    Xafs->zoomEnabled = false;
    Xafs->panEnabled = false;
    mouse = &Xafs->mouse;

    saveDialog->setFileMode(QFileDialog::AnyFile);
    saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog->setNameFilters({tr("Data File (*.dat)"), QObject::tr("Any Files (* *.*)")});

    connect(Xafs, &DispA::drawImage1, this, &XafsView::draw);
    // Save just opens the dialog; writing starts when the dialog reports the chosen file to
    // saveData.
    connect(Save, &QPushButton::clicked, saveDialog.get(), &QWidget::show);
    connect(saveDialog.get(), &QFileDialog::fileSelected, this, &XafsView::saveData);
    connect(Xafs, &DispA::mouseMoved0, this, &XafsView::onMouseMoved);
    connect(Xafs, &DispA::wheelMoved0, this, &XafsView::onWheelMoved);
    connect(ResetXScale, &QPushButton::clicked, this, &XafsView::resetXScale);
    connect(toStars_, &QPushButton::clicked, this, &XafsView::toStars);
}

// Defined here because the header has just a forward declaration of _FileDialog, and unique_ptr
// needs the complete type to delete it.
XafsView::~XafsView() = default;

// Hides QWidget::update, which is not virtual: a call through a QWidget pointer does not reach
// this and emits no updated().
void XafsView::update()
{
    Xafs->update();
    emit updated();
}

// Keeps a copy, so later changes to the caller's spectrum need another call. The result is the
// target's edge position less the standard's, so the standard has to be set beforehand.
double XafsView::setTarget(const XafsSpectrum& s)
{
    target = s;
    updateXRange();
    update();
    return target.midx - standard.midx;
}

void XafsView::updateXRange()
{
    if (!autoXRange)
        return;
    // minX and maxX are unshifted, whereas curves are drawn at x - shift. With minX 7000 and a
    // shift of 2 the axis starts at 6998. When autoXRange is off, the full range keeps its old
    // values too, and resetXScale returns to those.
    const double shift = target.useShift ? target.shift : 0;
    xMin = xMinFull = target.minX - shift;
    xMax = xMaxFull = target.maxX - shift;
}

void XafsView::setRawSpectrum(const Spectrum& s)
{
    rawSpectrum = s;
    update();
}

// Stores the pointer, so the caller must keep the spectrum alive while it is listed. Both lists
// grow together to keep pen i with spectrum i, and no repaint is requested.
void XafsView::addSpectrum(XafsSpectrum* s, std::optional<QPen> pen)
{
    others.append(s);
    otherPens.append(pen);
}

QPen XafsView::penOfOther(int i) const
{
    // The size test lets entries put straight into others, without a pen, fall back to the plot
    // colour.
    if (i < otherPens.size() && otherPens.at(i))
        return *otherPens.at(i);
    return QPen(plotColor(i), 1);
}

void XafsView::resetXScale()
{
    xMin = xMinFull;
    xMax = xMaxFull;
    update();
}

void XafsView::setNormalize(bool f) { Normalized->setChecked(f); }
void XafsView::setEnergyCorrection(bool f) { ECorrect->setChecked(f); }

// saveData builds its file name tag from these four numbers.
void XafsView::currentPosition(int ix_, int iy_, int hw_, int vw_)
{
    ix = ix_;
    iy = iy_;
    hw = hw_;
    vw = vw_;
}

// Takes effect at the next repaint or pointer move; none is requested here.
void XafsView::setUseDBLNorm(bool f)
{
    useDBLNorm = f;
    qDebug() << "xafsView set useDBLNorm" << (f ? "true" : "false");
}

void XafsView::toStars()
{
    QByteArray out;
    target.writeText(out, false);
    emit sendXafsDataToStars(out);
}

QString XafsView::extMsgText(const XafsSpectrum& s)
{
    // The multi-argument arg() replaces all markers in one pass, so a percent sign inside an
    // inserted text is not taken for a marker.
    return tr("dMut = %1, Edge %2 [eV] : %3 %4")
        .arg(QString::asprintf("% 6.3e", s.dMut),
             thousandsSeparate(QString::number(s.midx, 'g', 6)),
             s.outOfRange ? tr("Out of Range midx") : QString(),
             s.noisy ? tr("Noizy to decide midx") : QString());
}

void XafsView::setupCoord()
{
    // Bottom and top are passed in this order so that real y grows upwards on the screen. It is
    // repeated before each use because the widget may have been resized.
    coord.setWindow(0, Xafs->height(), Xafs->width(), 0);
    coord.applyMargins();
}

void XafsView::draw(QPainter* p)
{
    setupCoord();
    ExtMsg->setText(extMsgText(target));
    // The status text is set before this test, so it stays current even when the plot area has no
    // size.
    if (Xafs->width() <= 0 || Xafs->height() <= 0)
        return;

    if (!ShowRaw->isChecked())
        drawSpectra(p);

    // The marks and axes below use the range of this moment: in the raw and Fourier
    // displays that is the one left by the previous repaint or pointer move.
    if (markE > 0)
        vLine(p, markE, QPen(QColor(0, 224, 0), 1));
    if (elemRows) {
        for (const ElemCtrl* row : *elemRows)
            if (row)
                vLine(p, row->edgeEnergy(), QPen(QColor(255, 0, 0), 1));
    }
    // An edge position of NaN, as findMidx gives when there is no crossing, draws nothing because
    // vLine skips it.
    vLine(p, target.midx, QPen(QColor(255, 0, 0), 2));
    drawAxes(p);
    if (elemRows)
        drawElementNames(p);

    if (ShowRaw->isChecked()) {
        if (ShowFFT->isChecked())
            drawFFT(p);
        else
            drawRaw(p);
    }
}

void XafsView::drawSpectra(QPainter* p)
{
    const bool eCorrOn = ECorrect->isChecked();
    const double dE = eCorrOn ? target.eCorr : 0;

    if (Normalized->isChecked()) {
        auto series = [this](const XafsSpectrum& s) -> const Spectrum& {
            return useDBLNorm ? s.dblNormalized : s.normalized;
        };
        const Spectrum& ts = series(target);
        // All normalised curves share the target's value range, which makes their heights
        // comparable; the standard or another spectrum may run past it.
        setRange(coord, xMin, xMax, ts.minY, ts.maxY);
        if (!standard.points.isEmpty()) {
            p->setPen(QPen(QColor(255, 0, 0), 1));
            drawPoints(p, coord, series(standard));
        }
        for (int i = 0; i < others.size(); i++) {
            if (!others.at(i))
                continue;
            p->setPen(penOfOther(i));
            drawPoints(p, coord, series(*others.at(i)));
        }
        p->setPen(QPen(QColor(0, 0, 0), 2));
        // The derived curves already carry the shifted energies.
        drawCurve(
            p, coord, int(ts.points.size()),
            [&](int i, double& x, double& y) {
                x = ts.points.at(i).x() - dE;
                y = ts.points.at(i).y();
            },
            &ts);
        return;
    }

    // Value mode: each spectrum is scaled to its own value range.
    if (!standard.points.isEmpty()) {
        // The range must be set anew before each spectrum's curves, so heights of different
        // spectra cannot be compared in this mode.
        setRange(coord, xMin, xMax, standard.minY, standard.maxY);
        p->setPen(dashed(QColor(220, 192, 0), {6, 2}));
        drawLine(p, coord, standard, standard.pre);
        drawLine(p, coord, standard, standard.post);
        p->setPen(QPen(QColor(255, 0, 0), 1));
        drawPoints(p, coord, standard);
    }
    for (int i = 0; i < others.size(); i++) {
        const XafsSpectrum* o = others.at(i);
        if (!o)
            continue;
        setRange(coord, xMin, xMax, o->minY, o->maxY);
        const QPen pen = penOfOther(i);
        QPen lines = pen;
        lines.setDashPattern({6, 2});
        p->setPen(lines);
        drawLine(p, coord, *o, o->pre);
        drawLine(p, coord, *o, o->post);
        p->setPen(pen);
        drawPoints(p, coord, *o);
    }
    // The target comes last: it lies on top, and its range stays in coord for the marks and axes
    // that draw adds afterwards.
    setRange(coord, xMin, xMax, target.minY, target.maxY);
    // The lines stay at the measured energies; only mu moves with the correction.
    p->setPen(dashed(QColor(0, 192, 220), {8, 3}));
    drawLine(p, coord, target, target.pre, &target);
    p->setPen(dashed(QColor(0, 220, 192), {8, 3, 3, 3}));
    drawLine(p, coord, target, target.post, &target);
    p->setPen(QPen(QColor(0, 0, 0), 2));
    drawPoints(p, coord, target, dE, &target);
}

void XafsView::vLine(QPainter* p, double e, const QPen& pen)
{
    const double x = coord.realToScreenX(e);
    if (!std::isfinite(e) || !std::isfinite(x))
        return;
    p->setPen(pen);
    p->drawLine(toPixel(x), toPixel(coord.plotY0), toPixel(x), toPixel(coord.plotY1));
}

void XafsView::drawAxes(QPainter* p)
{
    const double px0 = coord.plotX0, px1 = coord.plotX1;
    const double py0 = coord.plotY0, py1 = coord.plotY1;
    p->setPen(QPen(kGrey, 2));
    p->drawLine(toPixel(px0), toPixel(py0), toPixel(px1), toPixel(py0));
    p->drawLine(toPixel(px1), toPixel(py0), toPixel(px1), toPixel(py1));
    p->drawLine(toPixel(px1), toPixel(py1), toPixel(px0), toPixel(py1));
    p->drawLine(toPixel(px0), toPixel(py1), toPixel(px0), toPixel(py0));

    p->setPen(QPen(kGrey, 1));
    const QFont font = Xafs->font();
    // Label sizes follow the plot area: 500 pixels of width give 20 and then M = 17; 400 pixels of
    // height give aG = 20 and labelH = 17.
    const int M = int(int((px1 - px0) / 25) * 0.85);
    const int G = int((py1 - py0) / 20);   // negative: screen y grows downwards
    const int aG = std::abs(G);
    const int labelH = int(0.85 * aG);

    // Calls f(value) for every tick of [min, max]; counted by index so that no tick is
    // lost or drifts off zero by repeated addition.
    auto forTicks = [](double min, double max, auto f) {
        double step, first, last;
        ChCoord::tickRange(min, max, &step, &first, &last);
        // Written as a negation so that NaN limits also end here.
        if (!(first <= last))
            return;
        // c0 is the index of the first multiple of step at or above min: min 7003 and step 20 give
        // 351, so ticks start at 7020. Rounding the count keeps a quotient such as 4.9999 from
        // losing the last tick, and the cap limits the loop to 1001 ticks.
        const double c0 = std::ceil(min / step);
        const long n = std::lround(std::min((last - first) / step, 1000.0));
        for (long k = 0; k <= n; k++)
            f(step * (c0 + double(k)));
    };

    forTicks(coord.xMin, coord.xMax, [&](double v) {
        const int x = toPixel(coord.realToScreenX(v));
        p->drawLine(x, toPixel(py0), x, toPixel(py1));
        // The box is 10 M wide and centred on the tick, just below the plot; value labels further
        // down end M left of the frame.
        textDrawer.textInRect(p, QRectF(x - 5.0 * M, py0 + aG - labelH, 10.0 * M, labelH), font,
                              Qt::AlignHCenter | Qt::AlignTop, 1, QString::number(v, 'g', 6), 12);
    });
    forTicks(coord.yMin, coord.yMax, [&](double v) {
        const int y = toPixel(coord.realToScreenY(v));
        p->drawLine(toPixel(px0), y, toPixel(px1), y);
        textDrawer.textInRect(p, QRectF(0, y - aG / 2.0, px0 - M, aG), font,
                              Qt::AlignRight | Qt::AlignVCenter, 1, QString::number(v, 'g', 6),
                              12);
    });
}

void XafsView::drawElementNames(QPainter* p)
{
    // The grey grid pen is still in force.
    const double plotH = coord.plotY1 - coord.plotY0;
    // plotH is negative on screen, hence the abs: -400 gives 17, the same size as the axis labels.
    const double w = std::abs(int(int(plotH / 20) * 0.85));
    const double midY = (coord.plotY0 + coord.plotY1) / 2;
    const QFont font = Xafs->font();
    for (const ElemCtrl* row : *elemRows) {
        if (!row)
            continue;
        const double x = coord.realToScreenX(row->edgeEnergy());
        if (!std::isfinite(x))
            continue;
        const double cx = std::clamp(x, -kScreenLimit, kScreenLimit) - w / 2;
        textDrawer.rotatedTextInRect(p, 270, QRectF(cx, midY, std::abs(plotH), w), font,
                                     Qt::AlignCenter, 1, row->Name->text(), 12, false, QColor());
    }
}

void XafsView::drawRaw(QPainter* p)
{
    const int n = int(rawSpectrum.points.size());
    // The horizontal axis is the point index. With no points, 0 to 0 is widened to -0.5 to 0.5.
    setRange(coord, 0, n, rawSpectrum.minY, rawSpectrum.maxY);
    p->setPen(QPen(QColor(192, 0, 0), 1));
    drawCurve(p, coord, n, [&](int i, double& x, double& y) {
        x = i;
        y = rawSpectrum.points.at(i).y();
    });
}

void XafsView::drawFFT(QPainter* p)
{
    const int n = int(rawSpectrum.points.size());
    if (n < 10)
        return;
    // Just the lowest tenth of n is shown; the test above guarantees at least one bin.
    const int m = n / 10;
    fft.setSize(n);
    fft.transformSpectrum(rawSpectrum);
    const double* mag = fft.magnitude();
    if (!mag)
        return;
    // Bin 0 and the last bin drawn would dwarf the rest; below 30 points there are too few
    // bins to leave them out.
    const int from = n >= 30 ? 1 : 0;
    const int to = n >= 30 ? m - 2 : m - 1;
    double lo = 1e300, hi = -1e300;
    for (int k = from; k <= to; k++) {
        lo = std::min(lo, mag[k]);
        hi = std::max(hi, mag[k]);
    }
    setRange(coord, 0, m, lo, hi);
    p->setPen(QPen(QColor(0, 192, 0), 1));
    drawCurve(p, coord, m, [&](int k, double& x, double& y) {
        x = k;
        y = mag[k];
    });
}

void XafsView::onMouseMoved()
{
    const int n = int(target.points.size());
    if (n == 0)
        return;
    setupCoord();
    const Spectrum& shown = !Normalized->isChecked() ? static_cast<const Spectrum&>(target)
                            : useDBLNorm             ? target.dblNormalized
                                                     : target.normalized;
    // The range is set again because the last repaint may have left coord on point indices or
    // Fourier bins. In value mode the y readout therefore refers to the target's scale.
    setRange(coord, xMin, xMax, shown.minY, shown.maxY);

    const double e = coord.screenToRealX(mouse->x);
    XVal->setText(QString::number(e, 'f', 1));
    YVal->setText(QString::number(coord.screenToRealY(mouse->y), 'f', 3));
    int pos = n - 1;
    // Finds the nearest point by comparing with midpoints, which needs ascending energies. For
    // 7000, 7010 and 7020, an energy of 7012 passes 7005 and stops at 7015, giving 1; 7018 passes
    // both and keeps the preset last index 2.
    for (int k = 0; k <= n - 2; k++) {
        if ((energyAt(target, k) + energyAt(target, k + 1)) / 2 > e) {
            pos = k;
            break;
        }
    }
    Position->setText(QString::number(pos));

    if (mouse->pressed && MouseC::buttonModeCode(mouse->pressButton, mouse->pressModifiers) == 0) {
        // The range moves against the pointer so that the curve follows it: dragging from 7100 to
        // 7090 adds 10 to both ends. The full range is untouched, so resetXScale undoes the pan.
        const double d = coord.screenToRealX(mouse->prevX) - coord.screenToRealX(mouse->x);
        xMin += d;
        xMax += d;
    }
}

void XafsView::onWheelMoved()
{
    if (target.points.isEmpty())
        return;
    const double a = coord.screenToRealX(mouse->x);
    const double f = mouse->zoomFactor;
    // Scaling about a keeps the energy under the pointer in place: 7000 to 7200 with a = 7050 and
    // f = 0.5 becomes 7025 to 7125, and 7050 stays a quarter of the way along.
    xMin = (xMin - a) * f + a;
    xMax = (xMax - a) * f + a;
    // Widened copies serve the mapping, so xMin and xMax keep the exact zoomed values.
    double x0 = xMin, x1 = xMax;
    widen(x0, x1);
    coord.setRealXRange(x0, x1);
    XVal->setText(QString::number(coord.screenToRealX(mouse->x), 'g', 6));
    YVal->setText(QString::number(coord.screenToRealY(mouse->y), 'g', 6));
    update();
}

void XafsView::saveData(QString fname)
{
    const QString tag = QStringLiteral("%1-%2-%3x%4").arg(ix).arg(iy).arg(hw).arg(vw);
    const QString base = fileNameWithTag(fname, tag, true);
    auto nameWith = [&](const QString& t) {
        return fileNameWithSuffix(fileNameWithTag(base, t, true), QStringLiteral("dat"), false, true);
    };
    const QString tName = nameWith(QStringLiteral("T"));
    // The target is saved with the energy correction flag set, the standard and the others without
    // it. This result alone decides whether savedXafsData is emitted.
    const bool written = target.save(tName, true);
    standard.save(nameWith(QStringLiteral("std")), false);
    // File numbers are list positions, so a null entry leaves a gap: other0 may be followed by
    // other2.
    for (int i = 0; i < others.size(); i++)
        if (others.at(i))
            others.at(i)->save(nameWith(QStringLiteral("other%1").arg(i)), false);
    qDebug() << "xafs view : save data" << base << tName;
    // Only a file that is there is announced.
    if (written)
        emit savedXafsData(tName);
    // Emitted whether or not the target was written, with the tagged base name rather than the
    // name of a data file.
    emit saveScreenAs(base);
}
