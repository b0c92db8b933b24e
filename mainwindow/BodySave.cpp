// Saving images, maps and spectra, and sending the current spectrum.
#include "Body.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextStream>
#include <algorithm>
#include <memory>

#include "Analyzer.h"
#include "CalibCtrl.h"
#include "ColorBar.h"
#include "ColorTables.h"
#include "FileNames.h"
#include "ImgDispA.h"
#include "LCFReference.h"
#include "PixelSpectrum.h"
#include "SaveDataCfg.h"
#include "SaveTiff.h"
#include "SpectrumBlock.h"
#include "XafsFileSelect.h"
#include "_FileDialog.h"

namespace {
// The image format a picture name asks for: its suffix, or PNG when it has none (also for
// the names ending in "." that a tag on a suffix-less name gives).
QByteArray pictureFormat(const QString& path)
{
    // Only the text after the last dot counts, in lower case: "map.v2.PNG" gives "png", while
    // "map" and "map." both give an empty suffix and so fall back to PNG.
    const QString sfx = QFileInfo(path).suffix().toLower();
    return sfx.isEmpty() ? QByteArrayLiteral("png") : sfx.toLatin1();
}

// False, with a debug line naming the path, when the picture was not written.
bool savePicture(const QImage& pic, const QString& path)
{
    // The temporary byte array behind constData() lives until the whole condition has been
    // evaluated, so the format pointer stays valid during save(). The null test comes first and
    // skips the write for an empty picture.
    if (pic.isNull() || !pic.save(path, pictureFormat(path).constData())) {
        qDebug() << QStringLiteral("Can't write") << path;
        return false;
    }
    return true;
}

bool saveColorBar(const QString& path)
{
    // The bar is a global pointer that may still be null; that counts as a failed write, not as an
    // error that stops the caller.
    if (!mainColorBar) {
        qDebug() << QStringLiteral("Can't write") << path;
        return false;
    }
    return savePicture(mainColorBar->pixmap.toImage(), path);
}

// Whether the display draws a picture at all; with nothing shown there is nothing to save.
bool showsPicture(const ImgDispA* d)
{
    // The overlay takes the place of the image here: while it is switched on, only its map
    // decides, and a loaded image underneath does not make the answer true.
    if (d->showOverLayer) {
        const Analyzed2DRes* m = d->overLayer;
        return m && m->imageValid && m->image && !m->image->isNull();
    }
    const QImage* pic = d->image();
    return pic && !pic->isNull();
}

// {folder}/{base}-{ext}.{sfx} with the suffix fixed by the caller.
QString taggedName(const QString& fname, int ext, const QString& sfx)
{
    // completeBaseName() drops only the last suffix, so "run.1.dat" with ext 3 and "tif" becomes
    // "run.1-3.tif" in the same folder. The single arg() call keeps a "%1" in the file name from
    // being replaced.
    const QFileInfo fi(fname);
    return QDir(fi.absolutePath())
        .absoluteFilePath(QStringLiteral("%1-%2.%3").arg(fi.completeBaseName(),
                                                         QString::number(ext), sfx));
}

QString eventText(const QString& word, const QString& path)
{
    // One multi-argument arg(): a "%1" inside the path stays as it is.
    return QStringLiteral("%1 %2").arg(word, path);
}

// The kind decides the columns of a line: Raw writes x, y and then the point pairs, while the
// other two put the energy shift in third place before the pairs.
enum class EachKind { Normalized, RawXafs, Raw };

// One line per point of the A. Step walk with the spectrum summed over the Sum R. box.
void saveEach(Body& b, const QString& fname, EachKind kind)
{
    // The conditions are read before the file is opened, because opening truncates; if they cannot
    // be filled in, a file already there keeps its contents.
    AnalyzeCond ac;
    if (!b.fillAnalyzeCond(&ac))
        return;
    const SuggestElm se = kind == EachKind::Normalized ? b.currentSuggestElm() : SuggestElm();

    const QString path = fileNameWithSuffix(fname, QStringLiteral("dat"), false, true);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qDebug() << QStringLiteral("Can't open") << path;
        return;
    }
    QTextStream out(&f);
    switch (kind) {
    case EachKind::Normalized:
        out << "# Lumora Save Normalized Xafs Spectra 1.0\n";
        break;
    case EachKind::RawXafs:
        out << "# Lumora Save Raw Xafs Spectra 1.0\n";
        break;
    case EachKind::Raw:
        out << "# Lumora Save Raw Spectra 1.0\n";
        break;
    }
    out << "# X-Range (x0, x1), steps : " << ac.x0 << " " << ac.x1 << " " << ac.columns() << "\n";
    out << "# Y-Range (y0, y1), steps : " << ac.y0 << " " << ac.y1 << " " << ac.rows() << "\n";
    out << "# Full Width, Height      : " << ac.width << " " << ac.height << "\n";
    out << "# Bin Half Width, Height  : " << ac.vw << " " << ac.hw << "\n";
    out << "# Step dX, dY             : " << ac.xStep << " " << ac.yStep << "\n";
    out << "# End of Header\n";

    // The displayed spectrum's shift lookup, so that both read the map alike.
    PixelSpectrum shifts;
    // This is a pointer to the window's own map, not a copy, which is fine because the helper
    // lives only as long as this function. The offsets below are copied once and hold for the
    // whole walk.
    shifts.eShiftMap = &b.eShiftMap;
    shifts.imgX0 = b.imgX0;
    shifts.imgY0 = b.imgY0;
    shifts.mapX0 = b.mapX0;
    shifts.mapY0 = b.mapY0;
    shifts.quadSurfShift = b.QuadSurfFittedEShift->isChecked();

    // The half widths go on with whatever sign vHWidth() and vVWidth() return; draw() takes their
    // absolute values only for its boxes.
    const int hw = b.vHWidth(), hh = b.vVWidth();
    // Without a calibration window the choice counts as unchecked, so lin is 1; it is 0 only when
    // the window exists and its Victoreen box is checked.
    const bool victoreen = b.calibCtrl && b.calibCtrl->TargetBGVictreen->isChecked();
    const int lin = victoreen ? 0 : 1;
    // The body runs before the first next(), so the starting point set by fillAnalyzeCond() is
    // written too, and a walk of a single point still gives one line.
    do {
        // Progress is reported once per new line of the walk: with y0 = 10, y1 = 20 and iy = 15 it
        // prints 50. The division is done in doubles, so equal y0 and y1 cannot cause an integer
        // division by zero.
        if (ac.newLine)
            qDebug() << QStringLiteral("Save Xafs Spectra : Progress")
                     << (double(ac.iy) - ac.y0) / (double(ac.y1) - ac.y0) * 100;
        if (kind == EachKind::Raw) {
            const Spectrum sp = b.rawSpectrumAtAPoint(ac.ix, ac.iy, hw, hh);
            out << QStringLiteral("%1 %2").arg(ac.ix).arg(ac.iy);
            for (const QPointF& p : sp.points)
                out << " " << p.x() << " " << p.y();
            out << "\n";
            // In a do-while loop, continue jumps to the condition, so ac.next() still runs and the
            // walk moves on. Turning this into a loop that advances at the end of its body would
            // repeat the same point forever.
            continue;
        }
        // For RawXafs the shift is only reported in its column and the points go out as
        // spectrumAtAPoint() returned them; for Normalized it is also handed to the XafsSpectrum
        // below.
        const double s = shifts.eShiftAt(ac.ix, ac.iy);
        const Spectrum sp = b.spectrumAtAPoint(ac.ix, ac.iy, hw, hh);
        out << QStringLiteral("%1 %2 %3").arg(ac.ix).arg(ac.iy).arg(s);
        if (kind == EachKind::RawXafs) {
            for (const QPointF& p : sp.points)
                out << " " << p.x() << " " << p.y();
        } else {
            const XafsSpectrum xs(sp, QStringLiteral("Body-SaveEach"), lin, lin, s, se);
            // This picks which of the two normalized curves is saved, following the window's
            // useDBLNorm setting. The reference avoids a copy and is valid only while xs lives,
            // that is, for this point.
            const QList<QPointF>& v = b.useDBLNorm ? xs.postResidDbl.points : xs.postResid.points;
            // Energies come from one list and values from another, paired by index; the shorter
            // one sets the length, so 100 energies with 98 values give 98 pairs and no read past
            // the end.
            const qsizetype n = std::min(xs.points.size(), v.size());
            for (qsizetype k = 0; k < n; ++k)
                out << " " << xs.points.at(k).x() << " " << v.at(k).y();
        }
        out << "\n";
    } while (ac.next());
    // Text still buffered in the stream is pushed out while the file is open.
    out.flush();
    f.close();
}
}

void Body::saveScreenAs(QString fname)
{
    const QString P = fileNameWithSuffix(fname, QStringLiteral("png"), false, true);
    // This test comes before any drawing, so an empty display leaves neither a blank picture nor
    // an event behind.
    if (!showsPicture(dispA)) {
        qDebug() << QStringLiteral("Can't write") << P << QStringLiteral(": nothing is shown");
        return;
    }
    QPixmap pic(dispA->size());
    // A display with zero width or height gives a null pixmap, which cannot be painted on.
    if (pic.isNull()) {
        qDebug() << QStringLiteral("Can't write") << P;
        return;
    }
    pic.fill(Qt::white);
    {
        // The inner block ends the painter before the pixmap is saved; a pixmap should not be used
        // elsewhere while a painter is still active on it.
        QPainter p(&pic);
        dispA->drawImage(&p);
        // The overlays must follow the image, since the remembered positions are drawn by XOR with
        // what is already there. draw() is also the routine with side effects: it may set the box
        // size text and, outside an analysis or a marker drag, refresh the statistics.
        draw(&p);
    }
    if (!pic.save(P, "PNG")) {
        qDebug() << QStringLiteral("Can't write") << P;
        return;
    }
    stars.sendEvent(QString(), eventText(QStringLiteral("SavedScreen"), P));
}

void Body::saveImage(QString fname)
{
    const QString P = fileNameWithSuffix(fname, QStringLiteral("png"), true, true);
    // Unlike saveScreenAs(), this takes the display's view image without calling draw(), so the
    // marks and boxes that draw() adds are not in it.
    const QImage pic = showsPicture(dispA) ? dispA->viewImage() : QImage();
    if (pic.isNull()) {
        qDebug() << QStringLiteral("Can't write") << P << QStringLiteral(": nothing is shown");
        return;
    }
    // The result is kept because only the event depends on it; the colour bar and the info file
    // are attempted either way.
    const bool saved = savePicture(pic, P);
    saveColorBar(fileNameWithTag(P, QStringLiteral("cBar")));
    if (saved)
        stars.sendEvent(QString(), eventText(QStringLiteral("SavedImage"), P));
    saveImageInfo(P);
}

void Body::saveImageInfo(QString fname)
{
    // The info file is named from the picture's path with its suffix changed, which keeps the pair
    // together.
    QFile f(fileNameWithSuffix(fname, QStringLiteral("info"), false, true));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&f);
    out << "###Lumora::ImgInfo\n";
    out << "VIEWING Xs          : \t" << dispA->viewX << "\n";
    out << "VIEWING Ys          : \t" << dispA->viewY << "\n";
    // The end is start plus extent: viewX = 100 and viewW = 50 give 150.
    out << "VIEWING Xe          : \t" << dispA->viewX + dispA->viewW << "\n";
    out << "VIEWING Ye          : \t" << dispA->viewY + dispA->viewH << "\n";
}

void Body::saveImageWNum(QString fname, QString num)
{
    saveImage(fileNameWithTag(fname, num));
}

void Body::saveAllImages(QString fname)
{
    for (int t = 0; t < analyzer->lcfMapTypeCount; t++) {
        for (int r = 0; r < analyzer->lcfRefs.size(); r++) {
            const LCFReference* ref = analyzer->lcfRefs.at(r);
            // References that are switched off or have no file set are passed over for every map
            // type.
            if (!ref->XFS->Use->isChecked() || !ref->XFS->fileSet)
                continue;
            const Analyzed2DRes* m = analyzer->lcfRefMap(r, t);
            if (!m || !m->imageValid)
                continue;
            // The name carries the reference's index in the full list, not a running count: with
            // reference 0 switched off, reference 1 and map type 0 still give the tag "1-0". Names
            // therefore stay tied to their reference whichever others are in use.
            const QString path = fileNameWithTag(fname, QStringLiteral("%1-%2").arg(r).arg(t));
            if (m->image)
                savePicture(*m->image, path);
            else
                qDebug() << QStringLiteral("Can't write") << path;
        }
    }
}

void Body::showSaveDataDialog()
{
    // The filters are set anew each time the dialog is shown, so they follow the current state of
    // the box. saveData() reads the box again when the name arrives, and that reading decides the
    // format.
    if (saveDataCfg->SaveAsTiff->isChecked())
        saveDataDialog->setNameFilters({tr("Tiff File (*.tif)"), tr("Any Files (* *.*)")});
    else
        saveDataDialog->setNameFilters({tr("Data File (*.dat)"), tr("Any Files (* *.*)")});
    saveDataDialog->show();
}

void Body::saveData(QString fname)
{
    const int n = analyzer->firstShownRefNo();
    if (saveDataCfg->SaveAsTiff->isChecked()) {
        qDebug() << QStringLiteral("selected tiff");
        saveDataAsTiff(fname, n);
        saveColorBar(fileNameWithTag(fileNameWithTag(fname, QString::number(n)),
                                     QStringLiteral("-cBar")));
    } else {
        qDebug() << QStringLiteral("selected text");
        saveDataAsText(fname, n);
    }
}

void Body::saveDataAsTiff(QString fname, int ext)
{
    // The six arguments select the overload that writes the file; this one only gathers the map
    // and the settings. The suffix typed by the user is replaced: "map.dat" with ext 2 is written
    // as "map-2.tif".
    saveDataAsTiff(taggedName(fname, ext, QStringLiteral("tif")), analyzer->selectedMap(),
                   saveDataCfg->TiffAsAnalyzed->isChecked(),
                   saveDataCfg->TiffFixedScale->isChecked(), saveDataCfg->tiffScaleMin(),
                   saveDataCfg->tiffScaleMax());
}

void Body::saveDataAsText(QString fname, int ext)
{
    // Wrapping the name in QFileInfo matches the overload that does the writing.
    saveDataAsText(QFileInfo(taggedName(fname, ext, QStringLiteral("dat"))),
                   analyzer->selectedMap(), saveDataCfg->TiffAsAnalyzed->isChecked(),
                   saveDataCfg->DataCommaSeparated->isChecked(),
                   saveDataCfg->DataXYVal->isChecked());
}

void Body::saveDataAsTiff(QString fname, Analyzed2DRes* a2dr, bool asAnalyzed, bool isFixedScale,
                          double min, double max)
{
    if (!a2dr) {
        qDebug() << QStringLiteral("Can't write") << fname << QStringLiteral(": no map");
        return;
    }
    // The pointer takes ownership of the returned array and frees it with delete[] on every way
    // out, including a failed write. A null result means there are no values to write.
    const std::unique_ptr<quint16[]> vals(
        a2dr->tiffDataForSave(isFixedScale, min, max, asAnalyzed));
    if (!vals) {
        qDebug() << QStringLiteral("Can't write") << fname;
        return;
    }
    // One pixel per scan point "as analysed": the walk's own counts, which stay 1 for an
    // area narrower than the step (the buffer holds exactly that many values).
    const int w = asAnalyzed ? a2dr->ac.columns() : a2dr->width();
    const int h = asAnalyzed ? a2dr->ac.rows() : a2dr->height();
    if (!SaveTiff().writeTiff16(fname, w, h, vals.get(), a2dr->savedCount))
        qDebug() << QStringLiteral("Can't write") << fname;
}

void Body::saveDataAsText(QFileInfo fo, Analyzed2DRes* a2dr, bool asa, bool csv, bool xyv)
{
    if (!a2dr) {
        qDebug() << QStringLiteral("Can't write") << fo.filePath() << QStringLiteral(": no map");
        return;
    }
    if (!a2dr->hasData()) {
        qDebug() << QStringLiteral("Can't write") << fo.filePath()
                 << QStringLiteral(": the map holds no values");
        return;
    }
    // An empty path back means that no file is to be announced; otherwise the event carries the
    // path that was returned, not the one asked for.
    const QString path = a2dr->saveAsText(fo, asa, csv, xyv);
    if (!path.isEmpty())
        stars.sendEvent(QString(), eventText(QStringLiteral("SavedDataAsText"), path));
}

void Body::saveFlatDark()
{
    // The pictures take their size from the loaded images, so without one there is no size to
    // write.
    if (imgW < 1 || imgH < 1) {
        qDebug() << QStringLiteral("Save Flat Dark : no image loaded, nothing written");
        return;
    }
    SaveTiff tiff;
    // The names have no folder, so both files land in the process's current working directory.
    // Each is written on its own, and a failure of the first does not stop the second.
    const QString flat = QStringLiteral("flat.dat"), darkFile = QStringLiteral("dark.dat");
    if (!tiff.writeOnes16(flat, imgW, imgH))
        qDebug() << QStringLiteral("Can't write") << flat;
    if (!tiff.writeZeros16(darkFile, imgW, imgH))
        qDebug() << QStringLiteral("Can't write") << darkFile;
}

void Body::saveEachSpectrum(QString fname)
{
    if (SaveAsNormalizedXAFS->isChecked())
        saveEachNormalizedXafsSpectrum(fname);
    if (SaveAsRawXAFS->isChecked())
        saveEachRawXafsSpectrum(fname);
    if (SaveAsRaw->isChecked())
        saveEachRawSpectrum(fname);
}

void Body::saveEachNormalizedXafsSpectrum(QString fname)
{
    saveEach(*this, fname, EachKind::Normalized);
}

void Body::saveEachRawXafsSpectrum(QString fname)
{
    saveEach(*this, fname, EachKind::RawXafs);
}

void Body::saveEachRawSpectrum(QString fname)
{
    saveEach(*this, fname, EachKind::Raw);
}

void Body::savedXafsData(QString fname)
{
    qDebug() << QStringLiteral("saved xafs data") << fname;
    // The check keeps the event from naming a file that is not there, since the saving itself is
    // done before this is called and its result is not passed in.
    if (!QFileInfo::exists(fname)) {
        qDebug() << QStringLiteral("Can't find") << fname << QStringLiteral(": no event sent");
        return;
    }
    stars.sendEvent(QString(), eventText(QStringLiteral("SavedXafsData"), fname));
}

void Body::sendXafsDataToStars(QByteArray data)
{
    // One block is built and used for both receivers, so they describe the same point and box
    // widths.
    const QByteArray block = spectrumBlock(i1Images, i0Images, curX, curY, vHWidth(), vVWidth(),
                                           aHWidth(), aVWidth(), data);
    if (useStars)
        stars.sendEvent(QString(), spectrumBlockEvent(block));
    // The client is sent the block whether or not useStars is set; that flag governs only the
    // event.
    client.send(block);
}
