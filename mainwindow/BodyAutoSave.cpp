// Auto-save of a finished two-dimensional scan: every result map of the modes checked now,
// as PNG, 16-bit TIFF and text, one sub-folder per map below the base folder.
#include <QDebug>

#include "Analyzer.h"
#include "AutoSavePath.h"
#include "Body.h"
#include "LCFReference.h"
#include "TwoDASaveConds.h"
#include "XafsFileSelect.h"

namespace {
// Saves the result maps of a scan to disk, steered by the analyzer's auto-save controls.
// saveResImages copies those controls once into an AutoSaveSet, settles the target folder, and
// then hands the maps of the modes set in the given AnalyzeSettings to the three autoSaveAs
// methods, one per file format. Each of these makes the map's sub-folder, gets its file path from
// autoSavePath and returns without writing when that path is empty.
struct AutoSaveSet
{
    QDir dir;
    QString baseName, tag;
    bool png, tiff, text;
};
}

// Works with whatever currentSettings() gives at the moment of the call. To save by the settings a
// scan was started with, pass them to the other overload.
void Body::saveResImages()
{
    saveResImages(analyzer->currentSettings());
}

void Body::saveResImages(const AnalyzeSettings& st)
{
    const TwoDASaveConds& c = analyzer->twoDASaveConds;
    // Tested before any folder is made, so with auto-save off the disk is not touched at all.
    if (!c.AutoSaveAfterAnalysis->isChecked())
        return;
    AutoSaveSet s;
    s.baseName = c.BaseName->text();
    s.tag = c.AdditionalTag->text();
    s.png = c.AsPng->isChecked();
    s.tiff = c.AsTiff->isChecked();
    s.text = c.AsText->isChecked();
    // The limits are read once, so the files of one save share the same scale even if a control
    // changes meanwhile. Only the TIFF writer receives them; the PNG and text methods take no
    // limits.
    const double rMin = analyzer->ratioScaleMin(), rMax = analyzer->ratioScaleMax();
    const double dMin = analyzer->dMutScaleMin(), dMax = analyzer->dMutScaleMax();

    // A relative base lies below the working folder, which itself is never changed.
    const QString base = c.BaseFolder->text();
    // Starts as the working folder and is replaced only when mkpath and cd both succeed. An empty
    // base name, or a folder that can't be made or entered, therefore leaves the maps below the
    // working folder instead of losing them.
    s.dir = QDir(QDir::currentPath());
    if (!base.isEmpty()) {
        QDir d(QDir::currentPath());
        if (d.mkpath(base) && d.cd(base))
            s.dir = d;
    }

    // One map in the chosen formats, each with its own sub-folder name. A null map turns into a
    // null image for the PNG, which autoSaveAsPng reports instead of reading.
    auto saveMap = [this, &s](const QString& png, const QString& tiff, const QString& text,
                              Analyzed2DRes* m, double lo, double hi) {
        if (s.png)
            autoSaveAsPng(s.dir, png, s.baseName, s.tag, m ? m->image : nullptr);
        if (s.tiff)
            autoSaveAsTiff(s.dir, tiff, s.baseName, s.tag, m, lo, hi);
        if (s.text)
            autoSaveAsText(s.dir, text, s.baseName, s.tag, m);
    };

    Analyzer& a = *analyzer;
    if (st.dEdge)
        saveMap(QStringLiteral("DEdge-Png"), QStringLiteral("DEdge-Tiff"),
                QStringLiteral("DEdge-Text"), &a.dEdgeMap, rMin, rMax);
    if (st.lcf) {
        saveMap(QStringLiteral("ZanSa-Png"), QStringLiteral("ZanSa-Tiff"),
                QStringLiteral("ZanSa-Text"), &a.zansaMap, rMin, rMax);
        // t selects the quantity and its limits: 0 is dMut with dMin and dMax, 1 is Ratio with
        // rMin and rMax. Used row 3 thus gives LCF3-dMut-Png, LCF3-dMut-Tiff and LCF3-dMut-Data,
        // and in the second pass the same three with Ratio.
        for (int t = 0; t < 2; t++) {
            const QString kind = t == 0 ? QStringLiteral("dMut") : QStringLiteral("Ratio");
            // The rows the scan fitted with, not those in use now.
            for (int i : st.usedRows) {
                const QString f = QStringLiteral("LCF%1-%2").arg(i).arg(kind);
                saveMap(f + QStringLiteral("-Png"), f + QStringLiteral("-Tiff"),
                        f + QStringLiteral("-Data"), a.lcfRefMap(i, t), t == 0 ? dMin : rMin,
                        t == 0 ? dMax : rMax);
            }
        }
    }
    if (st.elems) {
        for (const auto& e : elemSaveList()) {
            // Rows rebuilt since the scan leave empty maps behind.
            if (!e.first->hasData())
                continue;
            const QString& f = e.second;
            saveMap(f + QStringLiteral("-Png"), f + QStringLiteral("-Tiff"),
                    f + QStringLiteral("-Tiff"), e.first, rMin, rMax);
        }
    }
    if (st.ra) {
        const QList<QPair<QString, Analyzed2DRes*>> ra = {
            {QStringLiteral("RAADMuT"), &a.dMutMap},
            {QStringLiteral("RAARest"), &a.restMap},
            {QStringLiteral("RAARati"), &a.ratiMap}};
        // Goes format by format rather than map by map: the three PNG files come first, then the
        // TIFF files, then the texts.
        if (s.png)
            for (const auto& m : ra)
                autoSaveAsPng(s.dir, m.first + QStringLiteral("-Png"), s.baseName, s.tag,
                              m.second->image);
        if (s.tiff)
            for (const auto& m : ra)
                autoSaveAsTiff(s.dir, m.first + QStringLiteral("-Tiff"), s.baseName, s.tag,
                               m.second, rMin, rMax);
        if (s.text)
            for (const auto& m : ra)
                autoSaveAsText(s.dir, m.first + QStringLiteral("-Text"), s.baseName, s.tag,
                               m.second);
    }
}

void Body::autoSaveAsPng(QDir dir, QString subDir, QString baseName, QString addTag,
                         QImage* img)
{
    // The result is ignored because mkdir also returns false for a folder that exists already,
    // which is the normal case from the second save on.
    dir.mkdir(subDir);
    const QString path =
        autoSavePath(dir, subDir, autoSaveName(baseName, addTag), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    // The area the scan walked; a reversed one as its normalised rectangle.
    const QRectF a = analyzeCond.area.normalized();
    // The casts drop the fractions: an area at 10.7, 5.2 of size 20.9 x 8.0 becomes the pixel
    // rectangle 10, 5, 20, 8. A width of 0.9 becomes 0 and so fails the size test below.
    const QRect r(int(a.x()), int(a.y()), int(a.width()), int(a.height()));
    // A rectangle without width or height would copy the whole picture.
    QImage cut;
    // cut stays a null image when there is no picture or no area, so these cases end in the same
    // message as a failed write.
    if (img && !img->isNull() && r.width() >= 1 && r.height() >= 1)
        cut = img->copy(r);
    if (cut.isNull() || !cut.save(path, "PNG"))
        qDebug() << QStringLiteral("Can't write") << path;
}

void Body::autoSaveAsTiff(QDir dir, QString subDir, QString baseName, QString addTag,
                          Analyzed2DRes* a2dr, double min, double max)
{
    dir.mkdir(subDir);
    const QString path =
        autoSavePath(dir, subDir, autoSaveName(baseName, addTag), QStringLiteral("tiff"));
    if (path.isEmpty())
        return;
    saveDataAsTiff(path, a2dr, true, true, min, max);
}

void Body::autoSaveAsText(QDir dir, QString subDir, QString baseName, QString addTag,
                          Analyzed2DRes* a2dr)
{
    dir.mkdir(subDir);
    const QString path =
        autoSavePath(dir, subDir, autoSaveName(baseName, addTag), QStringLiteral("dat"));
    if (path.isEmpty())
        return;
    saveDataAsText(QFileInfo(path), a2dr, false, false, true);
}
