// Auto-save of a finished scan's maps: the folder tree, the names, what each writer makes,
// and the scan that completes only after its files exist.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "ColorTables.h"

#include "Analyzer.h"
#include "AutoSavePath.h"
#include "BatchKeywords.h"
#include "Body.h"
#include "ImgDispA.h"
#include "LCFReference.h"
#include "ScanBlock.h"
#include "TwoDASaveConds.h"
#include "XafsFileSelect.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cmath>
#include <functional>
#include <tiffio.h>

namespace {
using bodytest::DebugCapture;
using bodytest::image;
using bodytest::resetConfig;
using bodytest::selectArea;

// Every file below root, relative, sorted.
QStringList listing(const QString& root)
{
    // Sorted because QDirIterator promises no order, while QCOMPARE on two lists compares them
    // position by position.
    QStringList l;
    // Only files are listed, so an empty folder never shows here and has to be checked with isDir.
    // Hidden is needed for names that begin with a dot, such as the ".png" an empty name gives.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        l << QDir(root).relativeFilePath(it.next());
    l.sort();
    return l;
}

// Pairs folders[i] with exts[i], so exts must be at least as long as folders. Sorted like
// listing() so the two compare directly: name "t" with DEdge-Png/png, DEdge-Tiff/tiff and
// DEdge-Text/dat gives DEdge-Png/t.png, DEdge-Text/t.dat, DEdge-Tiff/t.tiff.
QStringList expectFiles(const QStringList& folders, const QString& name,
                        const QStringList& exts)
{
    QStringList l;
    for (int i = 0; i < folders.size(); i++)
        l << folders.at(i) + "/" + name + "." + exts.at(i);
    l.sort();
    return l;
}

// The order Png, Tiff, text must match the "png", "tiff", "dat" that callers hand to expectFiles.
// The LCF maps of single rows use "-Data" for the last folder.
QStringList threeFolders(const QString& f, const QString& text = QStringLiteral("-Text"))
{
    return {f + "-Png", f + "-Tiff", f + text};
}

// The scan description of a 40 x 20 image over (10, 5)-(30, 15), hw = vw = 2.
AnalyzeCond scanCond(const QRectF& area = QRectF(10, 5, 20, 10))
{
    // Half widths of 2 make boxes of 5 pixels, so the 20 x 10 area is walked in 4 columns and 2
    // rows, the size the TIFF check expects.
    AnalyzeCond ac;
    ac.set(40, 20, 2, 2, area);
    return ac;
}

// A map stamped at every point of the walk with v, rendered.
void stamp(Analyzed2DRes& m, const AnalyzeCond& cond, double v)
{
    // The walk's position lives in the condition itself, so a copy is walked and the caller's,
    // often b.analyzeCond, stays where it was.
    AnalyzeCond ac = cond;
    m.setAnalyzeCond(ac);
    ac.rewind();
    // rewind() already stands on the first point, so that point is filled before next() moves on;
    // a plain while loop would skip it.
    do
        m.setData(ac.ix, ac.iy, ac.hw, ac.vw, v);
    while (ac.next());
    // Rendering comes last because it needs the values. With no mainColorBar it leaves the map
    // without a picture, which writersThatCannot relies on.
    m.genImg();
}

// Auto-save into dir, only the mode boxes given.
void setUp(Body& b, const QString& dir, std::initializer_list<QCheckBox*> modes)
{
    Analyzer& a = *b.analyzer;
    // All five boxes are cleared first, so a box checked by default cannot add files the test
    // doesn't expect.
    for (QCheckBox* c : {a.Sel2DADEdgeA, a.Sel2DAMLCFA, a.Sel2DAElemA, a.Sel2DARAA, a.Sel2DAFVA})
        c->setChecked(false);
    for (QCheckBox* c : modes)
        c->setChecked(true);
    a.twoDASaveConds.setAutoSaveAfterAnalysis(true);
    a.twoDASaveConds.setBaseFolder(dir);
    // Overwrites the scan description, so a test that wants another area must set it after this
    // call.
    b.analyzeCond = scanCond();
}

// Gives the first sample of the top row, read as 16 bits. A file that can't be opened gives 0 and
// leaves w and h untouched, so the expected values in the tests are never 0.
quint16 firstTiffValue(const QString& path, int* w = nullptr, int* h = nullptr)
{
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!t)
        return 0;
    uint32_t tw = 0, th = 0;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &tw);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &th);
    if (w)
        *w = int(tw);
    if (h)
        *h = int(th);
    // The scanline size is in bytes, hence the division by 2. Four 16-bit columns take 8 bytes, so
    // 5 elements; the extra one covers an odd size and keeps row[0] valid for an empty line.
    std::vector<quint16> row(size_t(TIFFScanlineSize(t)) / 2 + 1);
    TIFFReadScanline(t, row.data(), 0);
    TIFFClose(t);
    return row[0];
}

// An 8 x 6 stack of 20 energies whose edge (a jump of 1) moves 3 eV a column, shown
// whole with the whole image selected and boxes of one pixel.
void edgeStack(Body& b)
{
    // Energies run from 8950 to 8950 + 19 * 4 = 9026 eV. The edge lies at 8975 eV in column 0 and
    // at 8975 + 7 * 3 = 8996 eV in column 7, so each column has points on both sides of its edge.
    const int w = 8, h = 6;
    for (int k = 0; k < 20; k++) {
        const double e = 8950 + k * 4;
        // The exponent is the absorption: 0.3 well below the edge and 1.3 well above it, a smooth
        // step 3 eV wide. Rows are alike, as y is not used.
        b.i1Images << image(w, h, e, [=](int x, int) {
            return 1000 * std::exp(-(0.3 + 1.0 / (1 + std::exp(-(e - 8975 - 3 * x) / 3))));
        });
    }
    b.imgW = w;
    b.imgH = h;
    // A half width of 0 is a box of one pixel, so the scan has 8 * 6 = 48 points.
    for (QLineEdit* e : {b.vHWidth_, b.vVWidth_, b.aHWidth_, b.aVWidth_})
        e->setText("0");
    selectArea(b, 0, 0, w, h);
}

// Runs a scan tagged "t" and gives the files below dir at the moment it reports its end,
// once.
QStringList filesAtTheEnd(Body& b, const QString& dir)
{
    QStringList atEnd;
    int ends = 0;
    // The listing is taken inside the slot, while the signal is being handled. Taken after the
    // wait loop, it would also show files written after the end was reported, and the order under
    // test would go unnoticed.
    QObject::connect(&b, &Body::finishBatchExec, &b, [&](int id) {
        // The signal carries the id of what has finished, and other ids are ignored. The element
        // scan is awaited by this same id.
        if (id == EX_ANALYZER_EXEC_LCF) {
            ends++;
            atEnd = listing(dir);
        }
    });
    // The tag goes in as the argument and must end up in the form's field, since the file names
    // are built from it. Tests therefore don't set it themselves.
    b.start2DAnalysis(QStringLiteral("t"));
    if (b.analyzer->twoDASaveConds.AdditionalTag->text() != QStringLiteral("t"))
        return {QStringLiteral("tag not set")};
    // The scan needs this thread's event loop to move on, so events are pumped by hand. The 20 s
    // limit turns a stuck scan into a failed comparison instead of a hang.
    QElapsedTimer t;
    t.start();
    while (b.analysing2D && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // One more pass delivers what was still queued when analysing2D went false, so a second end
    // report would be counted too.
    QCoreApplication::processEvents();
    // The failure is returned as a list entry such as "0 ends" or "2 ends", so the caller's
    // QCOMPARE fails and prints the reason.
    if (ends != 1)
        return {QStringLiteral("%1 ends").arg(ends)};
    return atEnd;
}

// LCF rows 0 and 2 in use; row 1 without a file, row 3 out of use.
void useRowsZeroAndTwo(Analyzer& a)
{
    // Row 1 has neither file nor check mark. Row 3 has its file and lacks only the check mark, so
    // checking its box later is enough to bring it into use.
    for (int r = 0; r < 4; r++) {
        a.lcfRefs.at(r)->XFS->fileSet = r != 1;
        a.lcfRefs.at(r)->XFS->Use->setChecked(r == 0 || r == 2);
    }
}

// What an edge-shift and LCF scan tagged "t" with rows 0 and 2 saves.
QStringList edgeAndLcfFiles()
{
    // Six files for the edge-shift and ZanSa maps plus 4 * 3 for the two rows, 18 in all. Rows 1
    // and 3 must leave nothing.
    QStringList folders = threeFolders("DEdge") + threeFolders("ZanSa");
    QStringList exts = {"png", "tiff", "dat", "png", "tiff", "dat"};
    for (const char* f : {"LCF0-dMut", "LCF2-dMut", "LCF0-Ratio", "LCF2-Ratio"}) {
        folders += threeFolders(f, "-Data");
        exts += QStringList{"png", "tiff", "dat"};
    }
    return expectFiles(folders, "res2DA-t", exts);
}

// Sets the working folder for the test's life.
struct WorkingFolder {
    // Initialised before the constructor body runs, so it holds the folder from before the change.
    // Declare the object after the QTemporaryDir it enters: it is then destroyed first, and the
    // process has left the folder before that is removed.
    QString prev = QDir::currentPath();
    explicit WorkingFolder(const QString& d) { QDir::setCurrent(d); }
    ~WorkingFolder() { QDir::setCurrent(prev); }
};
}

class TestBodyAutoSave : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again for each data row, so settings
    // changed by one case don't reach the next.
    void init() { resetConfig(); }
    void cleanupTestCase() { resetConfig(); }

    // The dash appears only between two non-empty parts. Each refused character becomes one
    // underscore, so the length is kept, while dots stay.
    void names_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("name");
        QTest::newRow("both") << "res2DA" << "A1" << "res2DA-A1";
        QTest::newRow("tag alone") << "" << "A1" << "A1";
        QTest::newRow("base alone") << "res2DA" << "" << "res2DA";
        QTest::newRow("none") << "" << "" << "";
        // Without its slashes, "../../x" is one file name and can't climb, although the dots
        // remain.
        QTest::newRow("up") << "res2DA" << "../../x" << "res2DA-.._.._x";
        QTest::newRow("slash") << "res2DA" << "a/b" << "res2DA-a_b";
        QTest::newRow("backslash") << "res2DA" << "a\\b" << "res2DA-a_b";
        QTest::newRow("tab") << "res2DA" << "x\ty" << "res2DA-x_y";
        // The hex escape ends at 7f because y is no hex digit, so the string is x, DEL, y.
        QTest::newRow("del") << "res2DA" << "x\x7fy" << "res2DA-x_y";
        // QString::arg would take %1 for a placeholder; it must come through as typed.
        QTest::newRow("percent") << "res2DA" << "%1" << "res2DA-%1";
        QTest::newRow("base cleaned") << "../r" << "t" << ".._r-t";
        QTest::newRow("plain") << "r" << "a.b_c-9" << "r-a.b_c-9";
        // Names that a Windows file system refuses or turns into a stream of another file.
        QTest::newRow("colon") << "res2DA" << "run:1" << "res2DA-run_1";
        QTest::newRow("drive") << "C:" << "t" << "C_-t";
        QTest::newRow("reserved set") << "r" << "a*b?c\"d<e>f|g" << "r-a_b_c_d_e_f_g";
        QTest::newRow("all reserved") << "" << ":*?\"<>|" << "_______";
    }
    void names()
    {
        QFETCH(QString, base);
        QFETCH(QString, tag);
        QFETCH(QString, name);
        QCOMPARE(autoSaveName(base, tag), name);
        QTemporaryDir tmp;
        // A cleaned name must always be accepted by autoSavePath, even the empty one, which gives
        // DEdge-Png/.png.
        const QString p = autoSavePath(QDir(tmp.path()), "DEdge-Png", name, "png");
        QCOMPARE(p, QDir(tmp.path()).absoluteFilePath("DEdge-Png/" + name + ".png"));
    }

    void pathsLeavingTheBaseAreRefused_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("name");
        // From base/DEdge-Png, the first ".." leads to base and the second to its parent, so the
        // file would land beside base.
        QTest::newRow("name up") << "DEdge-Png" << "../../x";
        QTest::newRow("sub up") << ".." << "x";
        QTest::newRow("absolute") << "" << "/etc/x";
        // Begins inside the base and only leaves it once resolved: a/.. is the base, and the next
        // ".." is its parent. A look at the start of the path would miss it.
        QTest::newRow("sub climbs") << "a/../.." << "x";
    }
    void pathsLeavingTheBaseAreRefused()
    {
        QFETCH(QString, sub);
        QFETCH(QString, name);
        QTemporaryDir tmp;
        DebugCapture q;
        // The base folder is never created here, so the refusal has to come from the path alone.
        // Each refusal gives an empty path and exactly one debug message.
        QVERIFY(autoSavePath(QDir(tmp.path() + "/base"), sub, name, "png").isEmpty());
        QCOMPARE(bodytest::captured.size(), 1);
    }

    void offWritesNothing()
    {
        QTemporaryDir tmp;
        Body b;
        setUp(b, tmp.path() + "/out", {b.analyzer->Sel2DADEdgeA});
        // The map is filled and its mode is on, so the auto-save switch alone keeps the files
        // away. The base folder itself must not appear either.
        stamp(b.analyzer->dEdgeMap, b.analyzeCond, 1);
        b.analyzer->twoDASaveConds.setAutoSaveAfterAnalysis(false);
        b.saveResImages();
        QVERIFY(!QFileInfo::exists(tmp.path() + "/out"));
    }

    void edgeShiftFilesAndSizes_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::newRow("area") << QRectF(10, 5, 20, 10);
        // The same rectangle given from its far corner: 30 - 20 = 10 and 15 - 10 = 5. Sizes and
        // values must come out as for the plain area.
        QTest::newRow("reversed") << QRectF(30, 15, -20, -10);
    }
    void edgeShiftFilesAndSizes()
    {
        QFETCH(QRectF, area);
        QTemporaryDir tmp;
        Body b;
        setUp(b, tmp.path(), {b.analyzer->Sel2DADEdgeA});
        // Must follow setUp, which puts in its own scan description.
        b.analyzeCond = scanCond(area);
        b.analyzer->twoDASaveConds.setAdditionalTag("A1");
        // The edge-shift TIFF is scaled by the ratio range: 0.5 in 0 to 1 is half of 65535,
        // 32767.5, cut to 32767.
        b.analyzer->setRatioScaleMin(0);
        b.analyzer->setRatioScaleMax(1);
        stamp(b.analyzer->dEdgeMap, b.analyzeCond, 0.5);
        QSignalSpy events(&b.stars, &Stars::sendingEventToStars);
        b.saveResImages();
        QCOMPARE(listing(tmp.path()),
                 expectFiles(threeFolders("DEdge"), "res2DA-A1", {"png", "tiff", "dat"}));
        const QImage png(tmp.path() + "/DEdge-Png/res2DA-A1.png");
        // The picture has one pixel per image pixel of the area, whereas the TIFF below has one
        // sample per point of the walk.
        QCOMPARE(png.size(), QSize(20, 10));
        int w = 0, h = 0;
        QCOMPARE(int(firstTiffValue(tmp.path() + "/DEdge-Tiff/res2DA-A1.tiff", &w, &h)), 32767);
        QCOMPARE(QSize(w, h), QSize(4, 2));  // the walk's columns and rows
        QFile text(tmp.path() + "/DEdge-Text/res2DA-A1.dat");
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QString all = QString::fromUtf8(text.readAll());
        QVERIFY(all.contains("# Format1 : XYZ"));
        // One event for the whole map, sent for its text file; the PNG and TIFF send none.
        QCOMPARE(events.count(), 1);
        QVERIFY(events.first().first().toString().contains(
            "SavedDataAsText " + QFileInfo(text).absoluteFilePath()));
    }

    void lcfRowsInUse()
    {
        QTemporaryDir tmp;
        Body b;
        Analyzer& a = *b.analyzer;
        setUp(b, tmp.path(), {a.Sel2DAMLCFA});
        a.twoDASaveConds.setBaseName("");
        a.twoDASaveConds.setAdditionalTag("t");
        // The two ranges differ so that the same value 2 tells them apart: in 0 to 4 it is the
        // half, 32767, and in 0 to 1 it lies above the top and is held at 65535.
        a.setDMutScaleMin(0);
        a.setDMutScaleMax(4);
        a.setRatioScaleMin(0);
        a.setRatioScaleMax(1);
        // Row 1 has a file and filled maps but an unchecked box, so its missing files can only
        // come from the row being out of use.
        for (int r = 0; r < 3; r++) {
            a.lcfRefs.at(r)->XFS->fileSet = true;
            a.lcfRefs.at(r)->XFS->Use->setChecked(r != 1);
            stamp(*a.lcfRefMap(r, 0), b.analyzeCond, 2);
            stamp(*a.lcfRefMap(r, 1), b.analyzeCond, 2);
        }
        // A row with its box on but no file is not used.
        a.lcfRefs.at(3)->XFS->Use->setChecked(true);
        stamp(a.zansaMap, b.analyzeCond, 0);
        b.saveResImages();
        QStringList folders = threeFolders("ZanSa");
        QStringList exts = {"png", "tiff", "dat"};
        for (const char* f : {"LCF0-dMut", "LCF2-dMut", "LCF0-Ratio", "LCF2-Ratio"}) {
            folders += threeFolders(f, "-Data");
            exts += QStringList{"png", "tiff", "dat"};
        }
        QCOMPARE(listing(tmp.path()), expectFiles(folders, "t", exts));
        QCOMPARE(int(firstTiffValue(tmp.path() + "/LCF2-dMut-Tiff/t.tiff")), 32767);
        QCOMPARE(int(firstTiffValue(tmp.path() + "/LCF0-Ratio-Tiff/t.tiff")), 65535);
    }

    void elementListAndResidualAbsorption()
    {
        QTemporaryDir tmp;
        Body b;
        Analyzer& a = *b.analyzer;
        setUp(b, tmp.path(), {a.Sel2DAElemA, a.Sel2DARAA});
        a.twoDASaveConds.setBaseName("n");
        QList<Analyzed2DRes*> owned;
        for (int i = 0; i < 9; i++) {
            owned << new Analyzed2DRes(QString::number(i));
            stamp(*owned.last(), b.analyzeCond, i);
        }
        b.elemMaps.clear();
        for (Analyzed2DRes* m : owned)
            b.elemMaps << m;
        // This null entry and the unfilled map after it take places 9 and 10 in the list. Neither
        // may crash the save, nor leave an Elems9 or Elems10 file.
        b.elemMaps << QPointer<Analyzed2DRes>();   // a row gone since the scan
        Analyzed2DRes empty;
        b.elemMaps << &empty;               // never filled
        for (Analyzed2DRes* m : {&a.dMutMap, &a.restMap, &a.ratiMap})
            stamp(*m, b.analyzeCond, 1);
        QSignalSpy events(&b.stars, &Stars::sendingEventToStars);
        b.saveResImages();
        QStringList folders, exts;
        for (int i = 0; i < 9; i++) {
            const QString f = QStringLiteral("Elems%1").arg(i);
            // The TIFF folder is named twice because element maps put their text file beside the
            // TIFF and have no text folder.
            folders << f + "-Png" << f + "-Tiff" << f + "-Tiff";
            exts << "png" << "tiff" << "dat";
        }
        for (const char* f : {"RAADMuT", "RAARest", "RAARati"}) {
            folders += threeFolders(f);
            exts += QStringList{"png", "tiff", "dat"};
        }
        QCOMPARE(listing(tmp.path()), expectFiles(folders, "n", exts));
        // One event per text file: nine element maps and three residual-absorption maps.
        QCOMPARE(events.count(), 12);
        // elemMaps only points at the maps, which belong to this test, so it is emptied before
        // they are deleted.
        b.elemMaps.clear();
        qDeleteAll(owned);
    }

    void writersThatCannot()
    {
        QTemporaryDir tmp;
        Body b;
        Analyzer& a = *b.analyzer;
        setUp(b, tmp.path(), {a.Sel2DADEdgeA, a.Sel2DARAA});
        // dEdge holds no values; Rest holds values but has no picture.
        stamp(a.dMutMap, b.analyzeCond, 1);
        stamp(a.restMap, b.analyzeCond, 1);
        stamp(a.ratiMap, b.analyzeCond, 1);
        {
            // Stamping again without a colour bar keeps values in the map but leaves it no
            // picture. The global is put back at once, since other maps need it to render.
            ColorBar* keep = mainColorBar;
            mainColorBar = nullptr;
            stamp(a.restMap, b.analyzeCond, 2);
            mainColorBar = keep;
        }
        QVERIFY(!a.restMap.image);
        DebugCapture q;
        b.saveResImages();
        QStringList folders, exts;
        for (const char* f : {"RAADMuT", "RAARati"}) {
            folders += threeFolders(f);
            exts += QStringList{"png", "tiff", "dat"};
        }
        // Rest still gets its TIFF and text file, as these need only the values.
        folders << "RAARest-Tiff" << "RAARest-Text";
        exts << "tiff" << "dat";
        QCOMPARE(listing(tmp.path()), expectFiles(folders, "res2DA", exts));
        // The folders of the maps that could not go are still made.
        for (const char* d : {"DEdge-Png", "DEdge-Tiff", "DEdge-Text", "RAARest-Png"})
            QVERIFY2(QFileInfo(tmp.path() + "/" + d).isDir(), d);
        // Captured lines begin with a quote mark because qDebug prints a QString in quotes.
        int cannot = 0;
        for (const QString& l : bodytest::captured)
            cannot += l.startsWith("\"Can't write\"");
        QCOMPARE(cannot, 4);  // dEdge three times, the Rest picture once
    }

    void emptyAreaWritesNoPicture()
    {
        QTemporaryDir tmp;
        Body b;
        setUp(b, tmp.path(), {b.analyzer->Sel2DADEdgeA});
        stamp(b.analyzer->dEdgeMap, b.analyzeCond, 1);
        // Changed after stamping, so the map keeps its 4 x 2 values for the TIFF, while an area
        // half a pixel wide leaves no pixel for a picture.
        b.analyzeCond = scanCond(QRectF(10, 5, 0.5, 10));
        DebugCapture q;
        b.saveResImages();
        QVERIFY(!QFileInfo::exists(tmp.path() + "/DEdge-Png/res2DA.png"));
        QVERIFY(QFileInfo::exists(tmp.path() + "/DEdge-Tiff/res2DA.tiff"));
    }

    void onlyTheChosenWriters()
    {
        QTemporaryDir tmp;
        Body b;
        setUp(b, tmp.path(), {b.analyzer->Sel2DADEdgeA});
        b.analyzer->twoDASaveConds.setAsPng(false);
        b.analyzer->twoDASaveConds.setAsTiff(false);
        stamp(b.analyzer->dEdgeMap, b.analyzeCond, 1);
        b.saveResImages();
        // A writer that is switched off doesn't make its folder, unlike one that is on but has
        // nothing to write.
        QCOMPARE(listing(tmp.path()), QStringList{"DEdge-Text/res2DA.dat"});
        QVERIFY(!QFileInfo::exists(tmp.path() + "/DEdge-Png"));
    }

    void baseFolders()
    {
        QTemporaryDir tmp;
        WorkingFolder wf(tmp.path());
        Body b;
        // A relative base is taken from the working folder, and both missing levels are created.
        setUp(b, "out/deep", {b.analyzer->Sel2DADEdgeA});
        stamp(b.analyzer->dEdgeMap, b.analyzeCond, 1);
        b.saveResImages();
        QVERIFY(QFileInfo::exists(tmp.path() + "/out/deep/DEdge-Png/res2DA.png"));

        // Under a plain file the tree goes below the working folder.
        QFile plain(tmp.path() + "/plain");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // "plain" is a file, so no folder can be made below it and the save falls back to the
        // working folder.
        b.analyzer->twoDASaveConds.setBaseFolder("plain/sub");
        b.saveResImages();
        QVERIFY(QFileInfo::exists(tmp.path() + "/DEdge-Png/res2DA.png"));
        // Saving must not move the process to another working folder, as later relative paths
        // depend on it.
        QCOMPARE(QDir::currentPath(), QDir(tmp.path()).absolutePath());

        // The fallback save has just made this same file; without the removal, the last check
        // would pass even if an empty base wrote nothing.
        QDir(tmp.path() + "/DEdge-Png").removeRecursively();
        b.analyzer->twoDASaveConds.setBaseFolder("");
        b.saveResImages();
        QVERIFY(QFileInfo::exists(tmp.path() + "/DEdge-Png/res2DA.png"));
    }

    void saveCondsForm()
    {
        TwoDASaveConds c;
        QCOMPARE(c.windowTitle(), QStringLiteral("Frame"));
        QVERIFY(!c.parentWidget());
        QVERIFY(!c.AutoSaveAfterAnalysis->isChecked());
        QCOMPARE(c.BaseName->text(), QStringLiteral("res2DA"));
        QVERIFY(c.AdditionalTag->text().isEmpty());
        for (QCheckBox* x : {c.AsPng, c.AsTiff, c.AsText})
            QVERIFY(x->isChecked());
        // The data root is missing here: the dialog, and so the field, start in the
        // working folder.
        QCOMPARE(c.BaseFolder->text(), c.folderDialog.directory().absolutePath());
        QVERIFY(QDir(c.BaseFolder->text()).exists());
        QCOMPARE(c.folderDialog.fileMode(), QFileDialog::Directory);
        QCOMPARE(c.folderDialog.acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(c.folderDialog.nameFilters(), QStringList{"Any Files (* *.*)"});

        // Stands in for the user's choice in the dialog. The text is taken over as given, though
        // no such folder need exist.
        emit c.folderDialog.fileSelected("/chosen/folder");
        QCOMPARE(c.BaseFolder->text(), QStringLiteral("/chosen/folder"));
        c.setAutoSaveAfterAnalysis(true);
        c.setBaseName("b");
        c.setAdditionalTag("t");
        c.setAsPng(false);
        c.setAsTiff(false);
        c.setAsText(false);
        QVERIFY(c.AutoSaveAfterAnalysis->isChecked());
        QCOMPARE(c.BaseName->text() + c.AdditionalTag->text(), QStringLiteral("bt"));
        QVERIFY(!c.AsPng->isChecked() && !c.AsTiff->isChecked() && !c.AsText->isChecked());
        QTest::mouseClick(c.SelBaseFolderB, Qt::LeftButton);
        QVERIFY(c.folderDialog.isVisible());
        // Not modal, so the other windows stay usable while a folder is being picked.
        QVERIFY(!c.folderDialog.isModal());
        c.folderDialog.hide();
    }

    // A scan run through the main window: its files exist when the scan reports its end.
    void scanSavesBeforeItCompletes()
    {
        QTemporaryDir tmp;
        Body b;
        edgeStack(b);
        Analyzer& a = *b.analyzer;
        // Comes after edgeStack, and its 40 x 20 description doesn't last: the scan sets its own,
        // as the 8 x 6 TIFF shows.
        setUp(b, tmp.path(), {a.Sel2DADEdgeA, a.Sel2DAMLCFA});
        useRowsZeroAndTwo(a);
        QCOMPARE(filesAtTheEnd(b, tmp.path()), edgeAndLcfFiles());
        int tw = 0, th = 0;
        firstTiffValue(tmp.path() + "/DEdge-Tiff/res2DA-t.tiff", &tw, &th);
        QCOMPARE(QSize(tw, th), QSize(8, 6));
        b.dispA->clearData();
    }

    // Mode boxes and rows changed while a scan runs act on the next scan: the auto-save
    // writes the maps this scan made, not stale ones of the boxes checked since.
    void savesWhatTheScanMade()
    {
        QTemporaryDir tmp;
        Body b;
        edgeStack(b);
        Analyzer& a = *b.analyzer;
        setUp(b, tmp.path(), {a.Sel2DADEdgeA, a.Sel2DAMLCFA});
        useRowsZeroAndTwo(a);
        // 48 points in blocks of 8 make 6 blocks, so there are results still to come when the
        // boxes change.
        b.scanPool.blockPoints = 8;
        std::atomic<bool> release{false};
        // Holds block 1 back until the boxes have been changed, so the scan can't be over before
        // that. The wait also ends on cancel, otherwise a cancelled scan would never finish. The
        // flag is atomic because it is shared between threads.
        b.scanPool.hooks.starting = [&](const ScanBlock& blk, const std::atomic<bool>& cancelled) {
            while (blk.index == 1 && !release && !cancelled)
                QThread::msleep(1);
        };
        int applied = 0;
        b.scanPool.hooks.applied = [&](const ScanBlock&) {
            // Only the first applied block makes the changes. Each of them would alter the file
            // list if the save read the form again: DEdge and row 0 would be lost, RAA and row 3
            // added.
            if (applied++ == 0) {
                a.Sel2DADEdgeA->setChecked(false);
                a.Sel2DARAA->setChecked(true);
                a.lcfRefs.at(0)->XFS->Use->setChecked(false);
                a.lcfRefs.at(3)->XFS->Use->setChecked(true);
                release = true;
            }
        };
        QCOMPARE(filesAtTheEnd(b, tmp.path()), edgeAndLcfFiles());
        // Shows that blocks were still applied after the change, so it did fall within the scan.
        QVERIFY(applied > 1);
        b.dispA->clearData();
    }

    // The same for an element and residual-absorption scan: with one element row, its
    // seven maps and the two correlation maps, each TIFF folder holding the text file too.
    void elementScanSavesBeforeItCompletes()
    {
        QTemporaryDir tmp;
        Body b;
        edgeStack(b);
        Analyzer& a = *b.analyzer;
        a.setTargetElements(QStringLiteral("Cu"));
        // A single element gives one row, on which the count of nine Elems folders below depends.
        QCOMPARE(a.elems.size(), 1);
        setUp(b, tmp.path(), {a.Sel2DAElemA, a.Sel2DARAA});
        QStringList folders, exts;
        for (int i = 0; i < 9; i++) {
            const QString f = QStringLiteral("Elems%1").arg(i);
            folders << f + "-Png" << f + "-Tiff" << f + "-Tiff";
            exts << "png" << "tiff" << "dat";
        }
        for (const char* f : {"RAADMuT", "RAARest", "RAARati"}) {
            folders += threeFolders(f);
            exts += QStringList{"png", "tiff", "dat"};
        }
        QCOMPARE(filesAtTheEnd(b, tmp.path()), expectFiles(folders, "res2DA-t", exts));
        // The jump map holds the scan's values: about 1 everywhere on this stack.
        QFile jumps(tmp.path() + "/Elems0-Tiff/res2DA-t.dat");
        QVERIFY(jumps.open(QIODevice::ReadOnly | QIODevice::Text));
        int values = 0;
        while (!jumps.atEnd()) {
            const QString line = QString::fromUtf8(jumps.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            // A data line is x, y and value, separated by spaces. A missing or unreadable third
            // field gives 0 and so fails the check.
            const double v = line.split(' ').value(2).toDouble();
            QVERIFY2(std::fabs(v - 1) < 0.05, qPrintable(line));
            values++;
        }
        // One value for each of the 48 points; without this count an empty file would pass, as the
        // loop would check nothing.
        QCOMPARE(values, 8 * 6);
        b.dispA->clearData();
    }
};

// The .moc include after this is needed because the Q_OBJECT class is defined in a source file,
// not in a header.
LUMORA_TEST_MAIN(TestBodyAutoSave)
#include "tst_BodyAutoSave.moc"
