// The image stacks, the dark image, the dark areas and the side spectra of the main window.
#include "Body.h"

#include <QDebug>
#include <QFileInfo>
#include <QMetaObject>
#include <QSignalBlocker>

#include "Analyzer.h"
#include "BatchCtrl.h"
#include "ColorBar.h"
#include "CrossSView.h"
#include "ImgDispA.h"
#include "LoadTiff.h"
#include "PixelSpectrum.h"
#include "ScanSettings.h"
#include "SelectDataFiles.h"
#include "XafsFileSelect.h"

namespace {
// The panel shows the first image's exposure, marked when a later image differs. A first
// image that records no time leaves the panel's own (typed) time in force.
void checkExposures(const QList<TiffData*>& stack, SelectDataFiles* panel)
{
    if (stack.isEmpty() || !stack.first()->expTimeRecorded)
        return;
    const double first = stack.first()->expTimeMS;
    bool same = true;
    for (qsizetype i = 1; i < stack.size() && same; ++i)
        same = stack.at(i)->expTimeMS == first;
    panel->setExpTimeMS(first, same);
}

// One line per point: the energy without the spectrum's own shift, and its I0 (0 past
// the end of the incident intensities).
void logTotalI0(const XafsSpectrum& s)
{
    const QList<QPointF>& i0 = s.i0.points;
    for (qsizetype k = 0; k < s.points.size(); ++k) {
        const double x = s.points.at(k).x();
        qDebug() << (s.useShift ? x - s.shift : x) << (k < i0.size() ? i0.at(k).y() : 0.0);
    }
}

// The image size, detector offset and slider range from a non-empty I1 stack.
void adoptI1Size(Body& b)
{
    if (b.i1Images.isEmpty())
        return;
    const TiffData* first = b.i1Images.first();
    b.imgW = first->width;
    b.imgH = first->height;
    b.imgX0 = first->offX;
    b.imgY0 = first->offY;
    b.SeekBar->setMaximum(int(b.i1Images.size()) - 1);
}

// The dark-area values subtract the dark image's mean over the area: a new or removed dark
// image makes them stale.
void followDark(Body& b)
{
    b.clearUpdateI0DarkArea();
    b.clearUpdateI1DarkArea();
    b.showXafsSpectrum();
}

// A cleared side spectrum keeps neither points nor intensities.
void emptySpectrum(XafsSpectrum& s)
{
    s.clearPoints();
    s.i0.clearPoints();
    s.i1.clearPoints();
}

// A side-spectrum file is usable when it was read and holds points; its chooser says so.
bool readSideSpectrum(XafsSpectrum& s, const QString& fname, XafsFileSelect* chooser)
{
    const bool ok = s.read(fname) && !s.points.isEmpty();
    if (!ok)
        emptySpectrum(s);
    chooser->fileNameValid(ok);
    return ok;
}

// The profiles were taken through an image of the stacks (an I0 image enters the
// absorption profile too); they go with it.
void clearProfiles(Body& b)
{
    for (CrossSView* v : {b.HCross, b.VCross}) {
        v->profile.clearPoints();
        v->update();
    }
}

// The display lets go of its image only when that is one of the images about to be
// deleted: an image of the other stack, and the result-map overlay, stay on view.
void releaseShownImageOf(ImgDispA* disp, const QList<TiffData*>& stack)
{
    if (disp->data && stack.contains(disp->data))
        disp->setData(nullptr);
}

// Colour-bar changes rebuild the picture of the image shown; the others have none.
void remakeShownPicture(ImgDispA* disp)
{
    if (disp->data)
        disp->data->makeDispImage();
}
}

void Body::clearI1Files()
{
    stopScanBeforeInputChange();
    releaseShownImageOf(dispA, i1Images);
    newestI1Pending = false;
    SelectI1Files->clearFiles();
    QMetaObject::invokeMethod(i1Loader, &LoadTiff::stop, Qt::QueuedConnection);
    imgProc.giveData(nullptr);
    forgetProcImageIn(i1Images);
    deleteTiffDataList(i1Images);
    // The values belonged to the images just deleted.
    i1DarkAreaVals.clear();
    i1Serial++;
    clearProfiles(*this);
    dispA->update();
}

void Body::clearI0Files()
{
    stopScanBeforeInputChange();
    releaseShownImageOf(dispA, i0Images);
    QMetaObject::invokeMethod(i0Loader, &LoadTiff::stop, Qt::QueuedConnection);
    SelectI0Files->clearFiles();
    forgetProcImageIn(i0Images);
    deleteTiffDataList(i0Images);
    i0DarkAreaVals.clear();
    i0Serial++;
    clearProfiles(*this);
    dispA->update();
}

void Body::readI1Files(QStringList files, bool newFile)
{
    readI1FilesFrom(files, newFile, LoadOrigin::Window);
}

void Body::readI0Files(QStringList files, bool newFile)
{
    readI0FilesFrom(files, newFile, LoadOrigin::Window);
}

void Body::readI1FilesFrom(const QStringList& files, bool newFile, LoadOrigin origin)
{
    stopScanBeforeInputChange();
    if (newFile) {
        clearI1Files();
        // The first spectrum of the new stack sets the energy range of both views.
        xafsView->autoXRange = true;
        analyzer->xafsView()->autoXRange = true;
    }
    emit loadI1Files(files, SelectI1Files->ignoreLive(), SelectI1Files->skip(),
                     SelectI1Files->cutFirst(), SelectI1Files->cutLast(),
                     SelectI1Files->errPointsCopy(), LoadTiff::copyOf(globalErrPoints),
                     EX_LOAD_I1_FILES, i1Serial, origin);
}

void Body::readI0FilesFrom(const QStringList& files, bool newFile, LoadOrigin origin)
{
    stopScanBeforeInputChange();
    if (newFile)
        clearI0Files();
    emit loadI0Files(files, SelectI0Files->ignoreLive(), SelectI0Files->skip(),
                     SelectI0Files->cutFirst(), SelectI0Files->cutLast(),
                     SelectI0Files->errPointsCopy(), LoadTiff::copyOf(globalErrPoints),
                     EX_LOAD_I0_FILES, i0Serial, origin);
}

void Body::notLoaded(const QString& file, LoadOrigin origin)
{
    if (origin == LoadOrigin::Batch && !destroying)
        batchCtrl->Log(QStringLiteral("Can not load %1\n").arg(file));
}

void Body::loadedI1(TiffData* data, int fNo, int totalFiles, int serial)
{
    if (!data)
        return;
    // An image of a request made before the stack was cleared.
    if (serial != i1Serial) {
        delete data;
        return;
    }
    data->colorBar = CBar;
    if (destroying) {
        i1Images.append(data);
        return;
    }
    // The panel's entry follows every arrival, but the display only the newest one of
    // those that came in one turn of the event loop (showNewestI1): the panel's own
    // request to show its new entry is held back here.
    const QSignalBlocker quiet(SelectI1Files);
    data->energy = SelectI1Files->addFile(data->fileName, fNo, totalFiles);
    i1Images.append(data);

    const bool showLatest = SelectI1Files->showLatest();
    if (i1Loader->isBusy() && !showLatest)
        return;
    adoptI1Size(*this);
    SelectI1Files->select(int(i1Images.size()) - 1);
    if (showLatest && !newestI1Pending) {
        newestI1Pending = true;
        QMetaObject::invokeMethod(this, &Body::showNewestI1, Qt::QueuedConnection);
    }
}

void Body::showNewestI1()
{
    if (!newestI1Pending || destroying)
        return;
    newestI1Pending = false;
    if (!i1Images.isEmpty())
        showData(int(i1Images.size()) - 1);
}

void Body::loadedI0(TiffData* data, int fNo, int totalFiles, int serial)
{
    if (!data)
        return;
    if (serial != i0Serial) {
        delete data;
        return;
    }
    data->colorBar = CBar;
    if (destroying) {
        i0Images.append(data);
        return;
    }
    data->energy = SelectI0Files->addFile(data->fileName, fNo, totalFiles);
    i0Images.append(data);
    if (!i0Loader->isBusy() || SelectI0Files->showLatest())
        showXafsSpectrum();
}

void Body::finishedLoadI1Files()
{
    if (destroying)
        return;
    // The newest image is on view when the load reports its end.
    showNewestI1();
    // Images that came while the loader was busy did not set the size or the slider.
    adoptI1Size(*this);
    // Exposure and dark-area levels first, so that the spectrum shown uses this stack's.
    checkExposures(i1Images, SelectI1Files);
    clearUpdateI1DarkArea();
    curX = curY = 0;
    showXafsSpectrum();
    xafsView->autoXRange = false;
    analyzer->xafsView()->autoXRange = false;
}

void Body::finishedLoadI0Files()
{
    if (destroying)
        return;
    checkExposures(i0Images, SelectI0Files);
    clearUpdateI0DarkArea();
    curX = curY = 0;
    showXafsSpectrum();
}

void Body::selectedDark(QString fname)
{
    stopScanBeforeInputChange();
    delete dark;
    dark = nullptr;
    DarkFileName->clear();
    auto* d = new TiffData;
    if (!d->readFile(fname)) {
        delete d;
        followDark(*this);
        return;
    }
    dark = d;
    DarkFileName->setText(QFileInfo(fname).fileName());
    // Without a recorded time the typed one stays, as for the stacks.
    if (d->expTimeRecorded)
        DarkExpTime->setText(QString::number(d->expTimeMS, 'g', 6));
    followDark(*this);
}

void Body::clearDark()
{
    stopScanBeforeInputChange();
    delete dark;
    dark = nullptr;
    DarkFileName->clear();
    followDark(*this);
}

void Body::dispImgSelected(bool)
{
    if (ShowData->isChecked())
        showData(SelectI1Files->Selected->currentIndex());
    else if (ShowI0->isChecked())
        showData(SelectI0Files->Selected->currentIndex());
    if (ShowShiftMap->isChecked()) {
        dispA->overLayer = &eShiftMap;
        dispA->setShowOverLayer(true);
    }
    if (ShowResAnalysis->isChecked()) {
        dispA->overLayer = analyzer->selectedMap();
        dispA->setShowOverLayer(true);
    }
    dispA->update();
}

void Body::selectedNewRef()
{
    dispImgSelected(false);
}

void Body::setI0DarkArea()
{
    i0DarkAreaOn = true;
    i0DarkArea = QRectF(dispA->areaX, dispA->areaY, dispA->areaW, dispA->areaH);
    SelectI0Files->darkArea(i0DarkArea);
    // Picking a dark area must not replace the working selection.
    dispA->recallOldSelectedArea();
    i0DarkAreaVals.clear();
    updateI0DarkArea();
    dispA->update();
}

void Body::setI1DarkArea()
{
    i1DarkAreaOn = true;
    i1DarkArea = QRectF(dispA->areaX, dispA->areaY, dispA->areaW, dispA->areaH);
    SelectI1Files->darkArea(i1DarkArea);
    dispA->recallOldSelectedArea();
    i1DarkAreaVals.clear();
    updateI1DarkArea();
    dispA->update();
}

void Body::clearUpdateI0DarkArea()
{
    if (!i0DarkAreaOn)
        return;
    i0DarkAreaVals.clear();
    updateI0DarkArea();
}

void Body::clearUpdateI1DarkArea()
{
    if (!i1DarkAreaOn)
        return;
    i1DarkAreaVals.clear();
    updateI1DarkArea();
}

void Body::clearI0DarkArea()
{
    i0DarkAreaOn = false;
    i0DarkAreaVals.clear();
    dispA->update();
}

void Body::clearI1DarkArea()
{
    i1DarkAreaOn = false;
    i1DarkAreaVals.clear();
    dispA->update();
}

void Body::selectedBG(QString fname)
{
    bgValid = readSideSpectrum(bgSpectrum, fname, &bgFileSelect);
    if (bgValid)
        bgView.setTarget(bgSpectrum);
}

void Body::clearedBG()
{
    bgValid = false;
    emptySpectrum(bgSpectrum);
}

void Body::newTotalI0ofI1File(QString fname)
{
    stopScanBeforeInputChange();
    readSideSpectrum(totalI0ofI1, fname, TotalI0ofI1XAFS);
    logTotalI0(totalI0ofI1);
    // A plain two-column file has no incident intensities; standing in for I0 it would
    // make every value exactly 1.
    if (!totalI0ofI1.points.isEmpty() && !PixelSpectrum::usesTotalI0(totalI0ofI1))
        qDebug() << "total I0 file" << fname
                 << "holds no incident intensities (not a \"9809\" file): spectra keep the I0 stack";
}

void Body::newTotalI0ofI0File(QString fname)
{
    readSideSpectrum(totalI0ofI0, fname, TotalI0ofI0XAFS);
    logTotalI0(totalI0ofI0);
}

// A cleared chooser leaves no spectrum behind: the I0 stack is used again.
void Body::clearedTotalI0ofI1()
{
    stopScanBeforeInputChange();
    emptySpectrum(totalI0ofI1);
}

void Body::clearedTotalI0ofI0()
{
    emptySpectrum(totalI0ofI0);
}

void Body::deglitch()
{
    Analyzed2DRes* map = analyzer->selectedMap();
    if (!map)
        return;
    map->setDeglitchConds(settingDouble(DeGlitchFactor->text()),
                          settingDouble(DeGlitchRatio->text()));
    map->selectProcImg(true);  // also regenerates its image
    map->deglitch();
    update();
}

void Body::cBarUpdating()
{
    if (ShowShiftMap->isChecked()) {
        if (eShiftMap.imageValid)
            eShiftMap.genImg();
    } else if (ShowResAnalysis->isChecked()) {
        setupResAnalysisImage();
    } else {
        remakeShownPicture(dispA);
    }
    dispA->update();
}

void Body::cBarUpdated()
{
    qDebug() << "cBarUpdated" << CBar->min << CBar->max;
    if (ShowShiftMap->isChecked() || ShowResAnalysis->isChecked()) {
        cBarUpdating();
        return;
    }
    remakeShownPicture(dispA);
    dispA->update();
}
