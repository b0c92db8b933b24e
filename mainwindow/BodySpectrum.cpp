// The spectrum of a box of pixels and its display at the current point.
#include "Body.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

#include "Analyzer.h"
#include "CalibCtrl.h"
#include "PixelSpectrum.h"
#include "SelectDataFiles.h"

namespace {
// Image coordinate truncated toward zero; far-off or undefined positions stay in int.
int pixelOf(double v)
{
    // NaN and infinities become 0, as neither has an int value.
    if (!std::isfinite(v))
        return 0;
    // Clamped before the cast, since converting a double outside the range of int is undefined.
    // -3.7 gives -3, and 5e12 gives 1000000000.
    const double lim = 1e9;
    return int(std::trunc(std::clamp(v, -lim, lim)));
}

// Everything the formula needs, read once from the members and the form, with the
// dark-area values brought up to date first.
PixelSpectrum spectrumInputOf(Body& b)
{
    // Runs before the dark-area values are copied below; otherwise the copy could hold levels of
    // an earlier state.
    if (b.i1DarkAreaOn)
        b.updateI1DarkArea();
    if (b.i0DarkAreaOn)
        b.updateI0DarkArea();
    PixelSpectrum ps;
    // The lists hold pointers, so the images themselves are shared with the window and must
    // outlive the use of ps.
    ps.i1 = b.i1Images;
    ps.i0 = b.i0Images;
    ps.imgW = b.imgW;
    ps.imgH = b.imgH;
    ps.dark = b.dark;
    ps.darkExpTime = b.darkExpTime();
    ps.i1ExpTime = b.SelectI1Files->expTimeMS();
    ps.i0ExpTime = b.SelectI0Files->expTimeMS();
    ps.i1DarkAreaOn = b.i1DarkAreaOn;
    ps.i0DarkAreaOn = b.i0DarkAreaOn;
    ps.i1DarkAreaVals = b.i1DarkAreaVals;
    ps.i0DarkAreaVals = b.i0DarkAreaVals;
    // Points into the window, as eShiftMap does below, so ps must not outlive the Body and sees
    // later changes to both.
    ps.totalI0 = &b.totalI0ofI1;
    ps.oddSquare = b.oddSquare;
    ps.eBins = b.eBins();
    ps.useI0 = b.UseI0->isChecked();
    ps.fluorescence = b.FluoType->isChecked();
    ps.eShiftMap = &b.eShiftMap;
    ps.imgX0 = b.imgX0;
    ps.imgY0 = b.imgY0;
    ps.mapX0 = b.mapX0;
    ps.mapY0 = b.mapY0;
    ps.quadSurfShift = b.QuadSurfFittedEShift->isChecked();
    return ps;
}

void setNumberField(QLineEdit* field, double v)
{
    field->setText(QString::number(v, 'g', 4));
    // Shows the leading digits when the text is wider than the field.
    field->setCursorPosition(0);
}
}

PixelSpectrum Body::spectrumInput()
{
    // The scan takes its inputs from the same function as the display at the cursor, so both
    // follow the same settings.
    return spectrumInputOf(*this);
}

Spectrum Body::spectrumAtAPoint(int x, int y, int hw, int hh)
{
    // Gathers the inputs anew at each call, dark areas included; for many points, take
    // spectrumInput once and ask it repeatedly, as the scan does.
    return spectrumInputOf(*this).spectrum(x, y, hw, hh);
}

Spectrum Body::spectrumOfARect(int x0, int y0, int x1, int y1)
{
    return spectrumInputOf(*this).rectSpectrum(x0, y0, x1, y1);
}

Spectrum Body::rawSpectrumAtAPoint(int x, int y, int hw, int hh)
{
    return spectrumInputOf(*this).rawSpectrum(x, y, hw, hh);
}

void Body::showXafsSpectrum(double x, double y)
{
    // The point is stored even when the display is refused during a scan, so the next successful
    // refresh shows it.
    curX = pixelOf(x);
    curY = pixelOf(y);
    showXafsSpectrum();
}

void Body::showXafsSpectrum()
{
    // The second flag stops a nested call, which could come from a receiver of the signal below or
    // from a view being updated.
    if (analysing2D || inShowXafsSpectrum)
        return;
    inShowXafsSpectrum = true;

    // The energy marker of the image shown.
    const bool showingI1 = ShowData->isChecked();
    const QList<TiffData*>& stack = showingI1 ? i1Images : i0Images;
    const int idx = (showingI1 ? SelectI1Files : SelectI0Files)->Selected->currentIndex();
    // -1 stands for no energy when nothing valid is selected in the panel.
    xafsView->markE = (idx >= 0 && idx < stack.size()) ? stack.at(idx)->energy : -1;
    xafsView->update();

    // One set of inputs serves both the shift and the spectrum, so the numbers shown belong
    // together.
    const PixelSpectrum ps = spectrumInputOf(*this);
    const double shift = ps.eShiftAt(curX, curY);
    const SuggestElm sElm = currentSuggestElm();
    const int hw = vHWidth(), vw = vVWidth();
    const bool victoreen = calibCtrl->TargetBGVictreen->isChecked();
    Spectrum raw;
    const XafsSpectrum xs =
        ps.xafsSpectrum(curX, curY, hw, vw, QStringLiteral("body-show"), sElm, victoreen, &raw);

    const double fromStd = xafsView->setTarget(xs);
    EShiftFromStd->setText(QString::asprintf("%5.2f", fromStd));
    analyzer->analyzeAndShowSpectrum(xs, sElm);

    setNumberField(DMut, xs.dMut);
    setNumberField(SigmaPre, xs.pre.rms);
    setNumberField(SigmaPost, xs.post.rms);
    PosX->setText(QString::asprintf("% 4d", curX));
    PosY->setText(QString::asprintf("% 4d", curY));
    EShiftOnTbl->setText(QString::asprintf("%6.3f", shift));
    xafsView->setRawSpectrum(raw);

    // Sent while the guard is still set: a receiver that calls back into showXafsSpectrum gets no
    // second refresh.
    emit currentPosition(curX, curY, hw, vw);
    inShowXafsSpectrum = false;
}

void Body::updateI0DarkArea()
{
    // Passes the values already held; code that changes the area or the dark image clears them
    // first.
    updateDarkAreaVals(i0DarkAreaVals, i0Images, i0DarkArea, dark);
}

void Body::updateI1DarkArea()
{
    updateDarkAreaVals(i1DarkAreaVals, i1Images, i1DarkArea, dark);
}

void Body::changedUseDBLNorm(bool f)
{
    qDebug() << "body use dbl-norm" << f;
    qDebug() << "setging xafsView as is" << f;
    useDBLNorm = f;
    // makeScanJob reads the analyzer's flag, so a change made here reaches the next scan, while a
    // running one keeps the value in its job.
    analyzer->setUseDBLNorm(f);
    xafsView->setUseDBLNorm(f);
}

void Body::showAnalyzedVals()
{
    const Analyzed2DRes* map = analyzer->selectedMap();
    if (!map)
        return;
    qDebug() << "vals of " << map->name;
    const int w = map->width(), h = map->height();
    // Processed values only when they cover the map; 0 otherwise.
    const bool withProc = map->procData.size() == map->data.size()
                          && map->data.size() == size_t(std::max(w, 0)) * size_t(std::max(h, 0));
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            // Processed data is stored row by row: in a map 5 wide, column 3 of row 2 is entry 2 *
            // 5 + 3 = 13.
            const double proc = withProc ? map->procData[size_t(i) * size_t(w) + size_t(j)] : 0;
            qDebug("%4d %4d %15.6f %15.6f", j, i, map->valueAt(j, i), proc);
        }
    }
}
