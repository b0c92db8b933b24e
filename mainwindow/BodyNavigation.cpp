// Navigation through the stack, the current point, remembered positions and the overlays
// drawn over the image display.
#include "Body.h"

#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Analyzer.h"
#include "DrawText.h"
#include "ImageOverlay.h"
#include "ImgDispA.h"
#include "ScanSettings.h"
#include "TextUtils.h"

namespace {
// A remembered position as its PosSelect entry holds it: "[label] x y".
struct PosEntry {
    QString label;
    int x = 0, y = 0;
};

// x and y are the last two items, the label is everything before them, so that a label
// with blanks in it cannot shift the coordinates. Coordinates that are not ints read 0.
PosEntry parsePosEntry(const QString& entry)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(.*?)\\s+(\\S+)\\s+(\\S+)\\s*$"),
        QRegularExpression::DotMatchesEverythingOption);
    PosEntry e;
    const QRegularExpressionMatch m = form.match(entry);
    if (m.hasMatch()) {
        e.label = m.captured(1);
        e.x = settingInt(m.captured(2));
        e.y = settingInt(m.captured(3));
        return e;
    }
    // Fewer than three items: the label first, then what there is of x.
    const QStringList items = entry.split(QRegularExpression(QStringLiteral("\\s+")),
                                          Qt::SkipEmptyParts);
    if (!items.isEmpty())
        e.label = items.at(0);
    if (items.size() > 1)
        e.x = settingInt(items.at(1));
    return e;
}

// Image pixel of a coordinate text or value, truncated toward zero; false when it is
// not a finite number.
bool pixelOf(double v, int& out)
{
    if (!std::isfinite(v))
        return false;
    const double lim = double(INT_MAX);
    out = int(std::trunc(std::clamp(v, -lim, lim)));
    return true;
}

QString numberText(double v, char format, int precision)
{
    return thousandsSeparate(QString::number(v, format, precision));
}

// The stack and panel that the display shows: I1 while ShowData is checked, else I0.
QList<TiffData*>& displayedStack(Body& b)
{
    return b.ShowData->isChecked() ? b.i1Images : b.i0Images;
}

SelectDataFiles* displayedPanel(Body& b)
{
    return b.ShowData->isChecked() ? b.SelectI1Files : b.SelectI0Files;
}

// The image at the displayed panel's current entry; null when it is none of the stack's.
TiffData* currentDisplayedImage(Body& b)
{
    const QList<TiffData*>& stack = displayedStack(b);
    const int i = displayedPanel(b)->Selected->currentIndex();
    return i >= 0 && i < stack.size() ? stack.at(i) : nullptr;
}
}

void Body::showData(int no)
{
    dispA->setShowOverLayer(false);
    SeekBar->setValue(no);
    ImgNo->setText(QString::number(no));
    const QList<TiffData*>& stack = displayedStack(*this);
    if (no >= 0 && no < stack.size()) {
        TiffData* img = stack.at(no);
        dispA->setData(img);
        imgProc.giveData(img);
        ImgNo->setToolTip(img->fileName);
    }
    dispA->update();
}

void Body::prev()
{
    displayedPanel(*this)->prev();
}

void Body::next()
{
    displayedPanel(*this)->next();
}

void Body::sliderMoved(int idx)
{
    displayedPanel(*this)->select(idx);
    const QList<TiffData*>& stack = displayedStack(*this);
    if (idx >= 0 && idx < stack.size()) {
        xafsView->markE = stack.at(idx)->energy;
        xafsView->update();
    }
    showData(idx);
}

void Body::seekImage(int imgNo)
{
    showData(imgNo);
}

void Body::draw(QPainter* p)
{
    const ChCoord& c = dispA->coord;
    const int hw = std::abs(vHWidth()), hh = std::abs(vVWidth());

    p->save();
    // The spectrum box is 2 hw + 1 pixels wide whatever OddSquare says.
    p->setPen(QPen(QColor(255, 0, 0), 2));
    p->drawRect(screenRectOf(c, double(curX) - hw, double(curY) - hh, 2.0 * hw + 1,
                             2.0 * hh + 1));

    p->setPen(QPen(QColor(192, 192, 0), 1));
    const int cx = screenCoord(c.realToScreenX(curX));
    const int cy = screenCoord(c.realToScreenY(curY));
    p->drawLine(cx, screenCoord(c.realToScreenY(0)), cx, screenCoord(c.realToScreenY(imgH)));
    p->drawLine(screenCoord(c.realToScreenX(0)), cy, screenCoord(c.realToScreenX(imgW)), cy);

    if (dispA->areaSelected || dispA->selecting) {
        p->setPen(QColor(192, 192, 255));
        const double ax = dispA->areaX, ay = dispA->areaY;
        const double aw = dispA->areaW, ah = dispA->areaH;
        p->drawRect(screenRectOf(c, ax, ay, aw, ah));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        pixelOf(ax, x0);
        pixelOf(ay, y0);
        pixelOf(ax + aw, x1);
        pixelOf(ay + ah, y1);
        BoxSize->setText(QString::asprintf("(% 4d, % 4d)-(% 4d, % 4d)", x0, y0, x1, y1));
    }

    if (i0DarkAreaOn) {
        p->setPen(QColor(192, 255, 192));
        p->drawRect(screenRectOf(c, i0DarkArea.x(), i0DarkArea.y(), i0DarkArea.width(),
                                 i0DarkArea.height()));
    }
    if (i1DarkAreaOn) {
        p->setPen(QColor(255, 192, 192));
        p->drawRect(screenRectOf(c, i1DarkArea.x(), i1DarkArea.y(), i1DarkArea.width(),
                                 i1DarkArea.height()));
    }

    CBar->update();

    Analyzed2DRes* map = analyzer->selectedMap();
    if (statsRangeOn && stats.ShowOverImage->isChecked() && map) {
        p->setPen(QColor(255, 200, 200));
        AnalyzeCond scan;
        fillAnalyzeCond(&scan);
        // The half widths as they stand: the marks follow the sign the user typed.
        drawPointsInRange(p, c, *map, scan, vHWidth(), vVWidth(), statsRangeMin,
                          statsRangeMax);
    }

    // Only update() follows from here: the statistics end by asking for a repaint, and a
    // held range marker must not be refitted under the user's hand.
    if (!analysing2D && !stats.dragging())
        showStatistics();

    p->setPen(QColor(200, 128, 0));
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    DrawText dt;
    const QFont font;
    const int flags = int(Qt::AlignHCenter | Qt::AlignVCenter);
    const int labelDY = screenCoord(c.realToScreenDY(hh));
    for (int i = 0; i < PosSelect->count(); i++) {
        const PosEntry e = parsePosEntry(PosSelect->itemText(i));
        p->drawRect(screenRectOf(c, double(e.x) - hw, double(e.y) - hh, 2.0 * hw + 1,
                                 2.0 * hh + 1));
        const int sx = screenCoord(c.realToScreenX(e.x));
        const int sy = screenCoord(c.realToScreenY(e.y));
        dt.textInRect(p, QRectF(double(sx) - 1000, double(sy) + labelDY, 2000, 15), font,
                      flags, 1, e.label, 15);
    }
    p->restore();
}

void Body::onMouseMovedInDispA()
{
    int ix = 0, iy = 0;
    pixelOf(dispA->coord.screenToRealX(dispA->mouse.x), ix);
    pixelOf(dispA->coord.screenToRealY(dispA->mouse.y), iy);

    HCross->profile = horizontalProfile(iy);
    HCross->cursor = ix;
    VCross->profile = verticalProfile(ix);
    VCross->cursor = imgH - iy;
    HCross->update();
    VCross->update();

    Analyzed2DRes* map = ShowResAnalysis->isChecked() ? analyzer->selectedMap() : nullptr;
    if (map) {
        Value->setText(numberText(shownMapValue(*map, ix, iy), 'f', 4));
        Value->setCursorPosition(0);
        Value2->setText(numberText(surfaceValue(*map, ix, iy), 'f', 4));
    } else if (const TiffData* img = currentDisplayedImage(*this)) {
        Value->setText(numberText(img->value(ix, iy), 'g', 4));
    }

    if (dark)
        DarkValue->setText(numberText(dark->value(ix, iy), 'g', 6));
}

void Body::onMousePressedInDispA()
{
}

void Body::newCurPos()
{
    if (i1Images.isEmpty())
        return;
    const TiffData* first = i1Images.first();
    int x = 0, y = 0;
    if (pixelOf(settingDouble(PosX->text()), x) && x >= 0 && x < first->width)
        curX = x;
    if (pixelOf(settingDouble(PosY->text()), y) && y >= 0 && y < first->height)
        curY = y;
    showXafsSpectrum();
}

void Body::savePos()
{
    // One multi-argument arg(): a "%1" typed into a field stays as written.
    PosSelect->addItem(
        QStringLiteral("[%1] %2 %3").arg(PosLbl->text(), PosX->text(), PosY->text()));
    updatePosLbl();
}

void Body::rememberPos()
{
    if (i1Images.isEmpty() || PosSelect->currentIndex() < 0)
        return;
    const TiffData* first = i1Images.first();
    const PosEntry e = parsePosEntry(PosSelect->currentText());
    if (e.x >= 0 && e.x < first->width)
        curX = e.x;
    if (e.y >= 0 && e.y < first->height)
        curY = e.y;
    showXafsSpectrum();
}

void Body::deletePos()
{
    if (PosSelect->count() > 0)
        PosSelect->removeItem(PosSelect->currentIndex());
    update();
    dispA->update();
}

void Body::updatePosLbl()
{
    static const QRegularExpression trailingDigits(QStringLiteral("\\D*(\\d+)$"));
    const QString lbl = PosLbl->text();
    const QRegularExpressionMatch m = trailingDigits.match(lbl);
    if (!m.hasMatch()) {
        PosLbl->setText(lbl + QStringLiteral("01"));
        return;
    }
    const QString digits = m.captured(1);
    bool ok = false;
    const int d = digits.toInt(&ok, 10);
    // The counter stops at the largest int instead of wrapping to a negative label.
    const int n = !ok ? 1 : d == INT_MAX ? INT_MAX : d + 1;
    PosLbl->setText(lbl.left(m.capturedStart(1))
                    + padLeft(QString::number(n), int(digits.size()), QLatin1Char('0')));
}

Spectrum Body::horizontalProfile(int row)
{
    Spectrum s;
    const TiffData* img = currentDisplayedImage(*this);
    if (!img || row < 0 || row >= imgH)
        return s;
    const bool absorption = ShowData->isChecked();
    const bool fluo = FluoType->isChecked();
    const int vw = vVWidth();
    s.points.reserve(qMax(imgW, 0));
    for (int i = 0; i < imgW; i++) {
        double v = img->boxSum(i, row, 1, vw, oddSquare);
        if (absorption) {
            const double i0 = boxSumAtEnergy(i0Images, img->energy, i, row, 1, vw, oddSquare);
            v = fluo ? v / i0 : (v * i0 > 0 ? std::log(i0 / v) : 1);
        }
        s.add(i, v);
    }
    return s;
}

Spectrum Body::verticalProfile(int column)
{
    Spectrum s;
    const TiffData* img = currentDisplayedImage(*this);
    if (!img || column < 0 || column >= imgW)
        return s;
    const bool absorption = ShowData->isChecked();
    const bool fluo = FluoType->isChecked();
    const int hw = vHWidth();
    s.points.reserve(qMax(imgH, 0));
    for (int i = 0; i < imgH; i++) {
        double v = img->boxSum(column, i, 1, hw, oddSquare);
        if (absorption) {
            const double i0 = boxSumAtEnergy(i0Images, img->energy, column, i, 1, hw,
                                             oddSquare);
            v = fluo ? v / i0 : (v * i0 > 0 ? std::log(i0 / v) : 1);
        }
        s.add(imgH - i, v);
    }
    return s;
}

void Body::selAreaFull()
{
    if (imgW <= 0 || imgH <= 0)
        return;
    dispA->setSelectedArea(0, 0, imgW, imgH);
}
