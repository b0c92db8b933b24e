// Saving pictures, map exports, screen pictures and the flat and dark files of the main
// window, checked by the files that land in a temporary folder and the STARS events.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Analyzer.h"
#include "Body.h"
#include "CfgFile.h"
#include "ColorTables.h"
#include "ImgDispA.h"
#include "LCFReference.h"
#include "SaveDataCfg.h"
#include "SaveTiff.h"
#include "TiffData.h"
#include "XafsFileSelect.h"
#include "_FileDialog.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {
using bodytest::DebugCapture;
using bodytest::addI1Image;
using bodytest::captured;
using bodytest::events;
using bodytest::listing;
using bodytest::setKey;

// A main window that opens no network port and pushes nothing.
std::unique_ptr<Body> newBody() { return bodytest::newOfflineBody(); }

// The value can't overflow or repeat inside the 100 x 50 image: the largest is 100 * 99 + 7 * 49 =
// 10243, and two pixels could only share a value if their rows were 100 apart.
quint16 gradient(int x, int y) { return quint16(100 * x + 7 * y); }

// A 100 x 50 image shown in a 400 x 400 display: fitted view (0, -25, 100, 100).
bool showImage(Body& b, const QString& dir)
{
    // The caller passes a folder separate from the one it saves into, so that listing the output
    // folder shows just what the save wrote.
    TiffData* td = addI1Image(b, dir, 100, 50, gradient);
    if (!td)
        return false;
    // With fitting, the wider side sets the scale: 100 columns over 400 display pixels give 4
    // pixels per image pixel. The 50 rows then fill 200 of the 400 pixels, which leaves 25 image
    // rows free above and below, hence a view that starts at y = -25.
    b.resetMax_->setChecked(false);  // fit, not fill
    b.dispA->resize(400, 400);
    b.dispA->setData(td);
    return true;
}

// A map over a w x h grid, stamped point by point with value(ix, iy).
void fillMap(Analyzed2DRes& m, const AnalyzeCond& ac, const std::function<double(int, int)>& value)
{
    // The map gets its condition before any value, since the points stamped below belong to that
    // grid.
    m.setAnalyzeCond(ac);
    // The walk moves its own position, so it runs on a copy and the caller's condition stays as it
    // was.
    AnalyzeCond walk = ac;
    walk.rewind();
    // The value is stamped before next() is asked, so a grid of a single point still gets its
    // value and the last point isn't left out.
    do {
        m.setData(walk.ix, walk.iy, walk.hw, walk.vw, value(walk.ix, walk.iy));
    } while (walk.next());
}

// Without an area the scan covers the whole w x h image. QRectF::isNull() needs both width and
// height to be 0, so a rectangle like (5, 0, 0, 50) counts as given and reaches set() unchanged.
AnalyzeCond gridOf(int w, int h, int hw = 0, int vw = 0, QRectF area = QRectF())
{
    AnalyzeCond ac;
    if (area.isNull())
        area = QRectF(0, 0, w, h);
    ac.set(w, h, hw, vw, area);
    return ac;
}

// A file that can't be opened gives a null string, so a comparison with the expected text fails in
// the test that asked for it.
QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The values come row by row: pixel (x, y) is at index y * width + x. If the file can't be read,
// the result is empty and *w and *h keep what they held, so callers start them at 0 and, when they
// reuse them, must check something that the previous file would not satisfy.
std::vector<double> readTiff16(const QString& path, int* w, int* h)
{
    TiffData td;
    std::vector<double> v;
    if (!td.readFile(path))
        return v;
    *w = td.width;
    *h = td.height;
    for (int y = 0; y < td.height; y++)
        for (int x = 0; x < td.width; x++)
            v.push_back(td.value(x, y));
    return v;
}

// Sets the two flags a row is chosen by, without a real reference file behind it. The row goes to
// the end of the list, after those the window already has, so its index there isn't 0 for the
// first row added.
LCFReference* addRef(Body& b, bool use, bool fileSet)
{
    auto* ref = new LCFReference;
    ref->XFS->Use->setChecked(use);
    ref->XFS->fileSet = fileSet;
    b.analyzer->lcfRefs.append(ref);
    return ref;
}
}

// Every test builds its own window, so settings made on one don't reach the next. The current
// directory is the exception: it belongs to the process and is put back by cleanup(). A slot
// ending in _data fills the table for the test of the same name, and QFETCH finds a column by its
// name and exact type, so the two must be changed together.
class TestBodySave : public QObject
{
    Q_OBJECT
    QString startDir;

private slots:
    void initTestCase()
    {
        // Kept because some tests move into a temporary folder to check relative names.
        startDir = QDir::currentPath();
        initColorTables();  // start-up fills them; pictures would be black without
    }
    // Runs after each data row, also when a check has failed and left the test early. Without it
    // the next row would start in a temporary folder that was deleted when its QTemporaryDir went
    // out of scope.
    void cleanup() { QDir::setCurrent(startDir); }

    void saveImage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("relative");
        // The lists are in name order, with '-' before '.', and the test relies on it: index 0 is
        // the colour bar and index 2 the picture.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("jpg") << "a.jpg" << false
                             << QStringList{"a-cBar.jpg", "a.info", "a.jpg"} << QByteArray("jpeg");
        // Without a suffix the picture and the colour bar both get ".png", and the info file is
        // still named after the bare "a".
        QTest::newRow("no suffix") << "a" << false
                                   << QStringList{"a-cBar.png", "a.info", "a.png"} << QByteArray("png");
        QTest::newRow("tif") << "a.tif" << false
                             << QStringList{"a-cBar.tif", "a.info", "a.tif"} << QByteArray("tiff");
        QTest::newRow("relative") << "rel" << true
                                  << QStringList{"rel-cBar.png", "rel.info", "rel.png"} << QByteArray("png");
    }
    void saveImage()
    {
        QFETCH(QString, name);
        QFETCH(bool, relative);
        QFETCH(QStringList, files);
        QFETCH(QByteArray, format);
        QTemporaryDir in, out;
        auto b = newBody();
        QVERIFY(showImage(*b, in.path()));
        QSignalSpy spy(&b->stars, &Stars::sendingEventToStars);
        // The change of directory has to come before the save, since a relative name is resolved
        // against the current directory at that moment.
        if (relative)
            QDir::setCurrent(out.path());
        b->saveImage(relative ? name : out.filePath(name));

        // The whole listing is compared, so an extra file fails the test just as a missing one
        // does.
        QCOMPARE(listing(out.path()), files);
        const QString pic = out.filePath(files.at(2));
        const QString bar = out.filePath(files.at(0));
        QCOMPARE(QImageReader(pic).format(), format);
        QCOMPARE(QImageReader(bar).format(), format);
        QCOMPARE(QImage(pic).size(), b->dispA->viewImage().size());
        // The colour bar has a fixed size that depends neither on the image nor on the display.
        QCOMPARE(QImage(bar).size(), QSize(20, 600));
        // The event carries the absolute path with the final suffix, even where the caller gave
        // just "rel".
        QCOMPARE(events(spy), QStringList{"SavedImage " + QFileInfo(pic).absoluteFilePath()});
    }

    void saveImageWNum_data()
    {
        QTest::addColumn<QString>("name");
        // The number is a string and is put in as it stands, between the base name and the suffix:
        // "b.jpg" with "x" becomes "b-x.jpg". The colour bar and the info file take the same stem.
        QTest::addColumn<QString>("num");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("png") << "a.png" << "3" << QStringList{"a-3-cBar.png", "a-3.info", "a-3.png"};
        QTest::newRow("no suffix") << "a" << "3" << QStringList{"a-3-cBar.png", "a-3.info", "a-3.png"};
        QTest::newRow("jpg, text tag") << "b.jpg" << "x" << QStringList{"b-x-cBar.jpg", "b-x.info", "b-x.jpg"};
    }
    void saveImageWNum()
    {
        QFETCH(QString, name);
        QFETCH(QString, num);
        QFETCH(QStringList, files);
        QTemporaryDir in, out;
        auto b = newBody();
        QVERIFY(showImage(*b, in.path()));
        QSignalSpy spy(&b->stars, &Stars::sendingEventToStars);
        b->saveImageWNum(out.filePath(name), num);
        QCOMPARE(listing(out.path()), files);
        QCOMPARE(events(spy), QStringList{"SavedImage " + out.filePath(files.at(2))});
        // A picture without a suffix of its own is a PNG.
        if (!name.contains(QLatin1Char('.')))
            QCOMPARE(QImageReader(out.filePath(files.at(2))).format(), QByteArray("png"));
    }

    // No picture written, no event; the reason goes to the debug stream.
    void saveImageRefused_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("missing folder") << true << "no/such/a.png" << QStringList();
        QTest::newRow("nothing shown") << false << "a.png" << QStringList();
        // The info file doesn't depend on the picture: with a suffix Qt has no writer for,
        // "a.info" is there although no picture is.
        QTest::newRow("unknown format") << true << "a.nopicture" << QStringList{"a.info"};
    }
    void saveImageRefused()
    {
        QFETCH(bool, shown);
        QFETCH(QString, name);
        QFETCH(QStringList, files);
        QTemporaryDir in, out;
        auto b = newBody();
        if (shown)
            QVERIFY(showImage(*b, in.path()));
        QSignalSpy spy(&b->stars, &Stars::sendingEventToStars);
        DebugCapture log;
        b->saveImage(out.filePath(name));
        QCOMPARE(listing(out.path()), files);
        // The save must not create the missing folder on its own.
        QVERIFY(!QDir(out.filePath("no")).exists());
        QVERIFY(events(spy).isEmpty());
        // The message has to contain the full path that was asked for, so that a user can tell
        // which save failed.
        QVERIFY2(log.has(out.filePath(name)), qPrintable(captured.join('\n')));
    }

    // While a map is shown over the image, the map's picture is saved.
    void saveImageOfOverLayer()
    {
        QTemporaryDir in, out;
        auto b = newBody();
        QVERIFY(showImage(*b, in.path()));
        // The display holds a plain pointer to this local map. Locals are destroyed in reverse
        // order, so the map goes before the window; that is why clearData() is called at the end,
        // while the map still exists.
        Analyzed2DRes map(QStringLiteral("over"));
        fillMap(map, gridOf(100, 50), [](int x, int y) { return double((x * 3 + y) % 17); });
        map.genImg();
        QVERIFY(map.image);
        b->dispA->overLayer = &map;
        b->dispA->showOverLayer = true;
        // QImage's comparison also looks at the pixel format, and a PNG read back may come in
        // another one than the view had. Converting both sides to RGB32 leaves just the pixels to
        // compare.
        const QImage expected = b->dispA->viewImage().convertToFormat(QImage::Format_RGB32);
        b->dispA->showOverLayer = false;
        const QImage ofImage = b->dispA->viewImage().convertToFormat(QImage::Format_RGB32);
        // Makes sure the overlay changes the view at all; otherwise the final comparison would
        // also pass if the plain image had been saved.
        QVERIFY(expected != ofImage);

        b->dispA->showOverLayer = true;
        b->saveImage(out.filePath("m.png"));
        QCOMPARE(QImage(out.filePath("m.png")).convertToFormat(QImage::Format_RGB32), expected);
        b->dispA->clearData();
    }

    void infoFile_data()
    {
        QTest::addColumn<QRectF>("view");  // null: the fitted view
        // Left, top, right and bottom, where the file holds the end of the view and not its size:
        // x 10 with width 100 gives 110, y 20 with height 50 gives 70. In the fitted view the
        // bottom is -25 + 100 = 75.
        QTest::addColumn<QString>("values");
        QTest::newRow("set view") << QRectF(10, 20, 100, 50) << "10 20 110 70";
        QTest::newRow("fitted in 400 x 400") << QRectF() << "0 -25 100 75";
        QTest::newRow("fractions") << QRectF(12.5, -0.25, 100, 50) << "12.5 -0.25 112.5 49.75";
    }
    void infoFile()
    {
        QFETCH(QRectF, view);
        QFETCH(QString, values);
        QTemporaryDir in, out;
        auto b = newBody();
        QVERIFY(showImage(*b, in.path()));
        if (!view.isNull()) {
            // The view fields are written directly, after the image was shown, so they replace the
            // fitted view that showImage() left.
            b->dispA->viewX = view.x();
            b->dispA->viewY = view.y();
            b->dispA->viewW = view.width();
            b->dispA->viewH = view.height();
        }
        b->saveImage(out.filePath("v.jpg"));
        const QStringList v = values.split(' ');
        const QString expected = "###Lumora::ImgInfo\n"
                                 "VIEWING Xs          : \t" + v[0] + "\n"
                                 "VIEWING Ys          : \t" + v[1] + "\n"
                                 "VIEWING Xe          : \t" + v[2] + "\n"
                                 "VIEWING Ye          : \t" + v[3] + "\n";
        // The text is compared as a whole, so labels, blanks, tabs and the final line break are
        // part of the format being held.
        QCOMPARE(readAll(out.filePath("v.info")), expected);
        // saveImageInfo on its own replaces the suffix, whatever it was.
        b->saveImageInfo(out.filePath("w.png"));
        QCOMPARE(readAll(out.filePath("w.info")), expected);
    }

    // Without a selected map only the colour bar is written, in the given name's format.
    void saveDataTiffColourBar_data()
    {
        QTest::addColumn<QString>("name");
        // The index of the shown row goes into the file name, and 0 stands there when no row is
        // shown.
        QTest::addColumn<int>("shownRow");  // -1: no row shown
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("row 1 shown") << "m.tif" << 1 << "m-1--cBar.tif" << QByteArray("tiff");
        QTest::newRow("none shown") << "m.tif" << -1 << "m-0--cBar.tif" << QByteArray("tiff");
        // The name keeps its dot with nothing after it. The reader has no suffix to go by, so the
        // PNG format is found from the file's content.
        QTest::newRow("no suffix") << "m" << -1 << "m-0--cBar." << QByteArray("png");
    }
    void saveDataTiffColourBar()
    {
        QFETCH(QString, name);
        QFETCH(int, shownRow);
        QFETCH(QString, file);
        QFETCH(QByteArray, format);
        QTemporaryDir out;
        auto b = newBody();
        addRef(*b, true, true);
        addRef(*b, true, true);
        if (shownRow >= 0)
            b->analyzer->lcfRefs.at(shownRow)->Show->setChecked(true);
        // The test depends on TIFF being the choice a new window starts with; with text chosen,
        // saveData() would take the other path.
        QVERIFY(b->saveDataCfg->SaveAsTiff->isChecked());
        QSignalSpy spy(&b->stars, &Stars::sendingEventToStars);
        DebugCapture log;
        b->saveData(out.filePath(name));
        QCOMPARE(listing(out.path()), QStringList{file});
        QCOMPARE(QImageReader(out.filePath(file)).format(), format);
        QCOMPARE(QImage(out.filePath(file)).size(), QSize(20, 600));
        QVERIFY(events(spy).isEmpty());
        // The inner quotes belong to the message, because qDebug() prints a QString in quotes. The
        // list's contains() wants the whole line to be equal.
        QVERIFY(captured.contains("\"selected tiff\""));
    }

    void saveDataTextWithoutMap()
    {
        QTemporaryDir out;
        auto b = newBody();
        b->saveDataCfg->SaveAsTextData->setChecked(true);
        QSignalSpy spy(&b->stars, &Stars::sendingEventToStars);
        DebugCapture log;
        b->saveData(out.filePath("m.txt"));
        // Unlike the TIFF path, the text path leaves no colour bar behind when there is no map, so
        // the folder stays empty.
        QVERIFY(listing(out.path()).isEmpty());
        QVERIFY(events(spy).isEmpty());
        QVERIFY(captured.contains("\"selected text\""));
    }

    void dataDialogFilters()
    {
        auto b = newBody();
        b->showSaveDataDialog();
        QCOMPARE(b->saveDataDialog->nameFilters(),
                 QStringList({"Tiff File (*.tif)", "Any Files (* *.*)"}));
        QVERIFY(b->saveDataDialog->isVisible());
        // The dialog must not block the main window while it is open.
        QVERIFY(!b->saveDataDialog->isModal());
        b->saveDataDialog->hide();
        b->saveDataCfg->SaveAsTextData->setChecked(true);
        // The second call finds the dialog already used once with TIFF filters, so this checks
        // that they are replaced on each showing and not just set the first time.
        b->showSaveDataDialog();
        QCOMPARE(b->saveDataDialog->nameFilters(),
                 QStringList({"Data File (*.dat)", "Any Files (* *.*)"}));
        b->saveDataDialog->hide();
    }

    // The map's values read back from the 16-bit file.
    void tiffValues_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<QList<double>>("expected");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // The map holds 12, -1 and 5. Against 0..10 the first is cut to the top and the second to
        // the bottom; 5 gives 0.5 * 65535 = 32767.5, and the fraction is dropped.
        QTest::newRow("fixed 0..10") << true << 0.0 << 10.0 << QList<double>{65535, 0, 32767};
        // The range comes from the data, -1 to 12, and the two zeros passed as limits have no
        // effect: 5 gives 6 / 13 * 65535 = 30246.9, stored as 30246.
        QTest::newRow("automatic") << false << 0.0 << 0.0 << QList<double>{65535, 0, 30246};
        // Unusable ranges: any 16-bit values, but a file and no undefined behaviour.
        QTest::newRow("min above max") << true << 10.0 << 0.0 << QList<double>();
        QTest::newRow("nan scale") << true << nan << 10.0 << QList<double>();
        // Scaling against an infinite range yields inf / inf, which is NaN, and converting NaN to
        // an integer is undefined in C++.
        QTest::newRow("infinite scale") << true << -inf << inf << QList<double>();
    }
    void tiffValues()
    {
        QFETCH(bool, fixed);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(QList<double>, expected);
        QTemporaryDir out;
        auto b = newBody();
        Analyzed2DRes map;
        const double vals[3] = {12, -1, 5};
        fillMap(map, gridOf(3, 1), [&](int x, int) { return vals[x]; });
        QSignalSpy spy(&b->stars, &Stars::sendingEventToStars);
        const QString path = out.filePath("t.tif");
        b->saveDataAsTiff(path, &map, false, fixed, lo, hi);
        int w = 0, h = 0;
        const std::vector<double> got = readTiff16(path, &w, &h);
        // Checked for the unusable ranges too, where an empty list of expected values skips the
        // comparison below: the file must exist and have the map's size.
        QCOMPARE(QSize(w, h), QSize(3, 1));
        if (!expected.isEmpty())
            QCOMPARE(QList<double>(got.begin(), got.end()), expected);
        // saveDataAsTiff() sends no event by itself, while saveDataAsText() does.
        QVERIFY(events(spy).isEmpty());
    }

    // "As analysed" gives one pixel per scan point: the walk's columns and rows.
    void tiffAsAnalyzedSize_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<int>("hw");
        QTest::addColumn<int>("vw");
        QTest::addColumn<QSize>("size");
        // A half width hw makes the step 2 * hw + 1, so hw 2 steps by 5 and 100 columns give 20
        // points; vw 0 steps by 1 and keeps all 50 rows.
        QTest::newRow("x0 0, x1 100, hw 2") << QRectF(0, 0, 100, 50) << 2 << 0 << QSize(20, 50);
        // vw 3 steps by 7; 50 / 7 = 7.14, and only the 7 whole steps count.
        QTest::newRow("both steps") << QRectF(0, 0, 100, 50) << 2 << 3 << QSize(20, 7);
        QTest::newRow("hw 0, zero width") << QRectF(5, 0, 0, 50) << 0 << 0 << QSize(1, 50);
        // The step is 9 and the area just 2 wide, yet a scan has at least one point in each
        // direction.
        QTest::newRow("narrower than the step") << QRectF(5, 5, 2, 2) << 4 << 4 << QSize(1, 1);
    }
    void tiffAsAnalyzedSize()
    {
        QFETCH(QRectF, area);
        QFETCH(int, hw);
        QFETCH(int, vw);
        QFETCH(QSize, size);
        QTemporaryDir out;
        auto b = newBody();
        Analyzed2DRes map;
        const AnalyzeCond ac = gridOf(100, 50, hw, vw, area);
        // x stays below 1000, so the values rise along every row and from one row to the next,
        // which puts the smallest first and the largest last in scan order.
        fillMap(map, ac, [](int x, int y) { return double(x + 1000 * y); });
        const QString path = out.filePath("a.tif");
        b->saveDataAsTiff(path, &map, true, false, 0, 1);
        int w = 0, h = 0;
        const std::vector<double> got = readTiff16(path, &w, &h);
        QCOMPARE(QSize(w, h), size);
        // Scan order: the first point is the smallest value, the last the largest.
        if (got.size() > 1) {
            QCOMPARE(got.front(), 0.0);
            QCOMPARE(got.back(), 65535.0);
        }

        // Without "as analysed" the file has the size of the image, whatever part of it was
        // scanned. The size read before differs from 100 x 50 in every data row, so a failed read
        // can't pass here.
        b->saveDataAsTiff(out.filePath("full.tif"), &map, false, false, 0, 1);
        readTiff16(out.filePath("full.tif"), &w, &h);
        QCOMPARE(QSize(w, h), QSize(100, 50));
    }

    // A scan over a zoomed-out view reaches far past the map: every export reads only
    // inside it (the sanitizers watch) and writes 0 outside.
    void exportsOfAScanPastTheMap()
    {
        QTemporaryDir in, out;
        auto b = newBody();
        QVERIFY(showImage(*b, in.path()));
        // Half widths of 0 make the scan step one pixel, so the number of points equals the size
        // of the view.
        b->aHWidth_->setText("0");
        b->aVWidth_->setText("0");
        ImgDispA* d = b->dispA;
        QCOMPARE(QRectF(d->viewX, d->viewY, d->viewW, d->viewH), QRectF(0, -25, 100, 100));
        // The shift uses the old size and must come before the tripling. The view then starts at
        // (-100, -125) and is 300 x 300, with the original view as its middle ninth.
        d->viewX -= d->viewW;
        d->viewY -= d->viewH;
        d->viewW *= 3;
        d->viewH *= 3;
        AnalyzeCond ac;
        QVERIFY(b->fillAnalyzeCond(&ac));
        // 300LL makes the product a long long before it is compared, as QCOMPARE wants matching
        // types on both sides.
        QCOMPARE(ac.pointCount(), 300LL * 300);
        Analyzed2DRes map;
        map.setAnalyzeCond(ac);
        // The map is filled by plain loops over the image, because fillMap() would also walk the
        // points outside it. The values run from 1 to 1 + 99 + 49 = 149, so a 0 in the text can
        // only mean a point outside.
        for (int y = 0; y < 50; y++)
            for (int x = 0; x < 100; x++)
                map.setData(x, y, 0, 0, 1 + x + y);

        b->saveDataAsTiff(out.filePath("an.tif"), &map, true, false, 0, 1);
        b->saveDataAsTiff(out.filePath("full.tif"), &map, false, false, 0, 1);
        int w = 0, h = 0;
        std::vector<double> got = readTiff16(out.filePath("an.tif"), &w, &h);
        QCOMPARE(QSize(w, h), QSize(300, 300));
        QCOMPARE(got.front(), 0.0);                          // (-100, -125): outside
        // The index counts from the view's corner: column 0 + 100 = 100 and row 0 + 125 = 125. In
        // the TIFF the minimum and the outside both become 0, so the text files below are what
        // tells them apart.
        QCOMPARE(got[size_t(125) * 300 + 100], 0.0);         // (0, 0) holds the minimum 1
        QCOMPARE(got[size_t(125 + 49) * 300 + 199], 65535.0); // (99, 49) the maximum
        got = readTiff16(out.filePath("full.tif"), &w, &h);
        QCOMPARE(QSize(w, h), QSize(100, 50));

        // Created after the TIFF files, so the list of events covers the text files alone.
        QSignalSpy spy(&b->stars, &Stars::sendingEventToStars);
        struct Layout { const char* file; bool csv, xyv; const char* f1; const char* f2; };
        const Layout layouts[] = {{"xyz-csv.dat", true, true, "XYZ", "CSV"},
                                  {"xyz-ssv.dat", false, true, "XYZ", "SPACE-Separated"},
                                  {"vvv-csv.dat", true, false, "VVV", "CSV"},
                                  {"vvv-ssv.dat", false, false, "VVV", "SPACE-Separated"}};
        QStringList expectedEvents;
        for (const Layout& l : layouts) {
            const QString path = out.filePath(l.file);
            b->saveDataAsText(QFileInfo(path), &map, true, l.csv, l.xyv);
            const QStringList lines = readAll(path).split('\n');
            // Guards the fixed indexes used here and below: a shorter file would make at() go out
            // of range.
            QVERIFY2(lines.size() > 9, l.file);
            QCOMPARE(lines.at(4), QString("# Format1 : ") + l.f1);
            QCOMPARE(lines.at(5), QString("# Format2 : ") + l.f2);
            expectedEvents << "SavedDataAsText " + path;
        }
        // One event for each file, in the order they were written.
        QCOMPARE(events(spy), expectedEvents);
        const QStringList xyz = readAll(out.filePath("xyz-csv.dat")).split('\n');
        // Nine header lines come first, so index 9 is the first scan point, the corner of the
        // enlarged view.
        QCOMPARE(xyz.at(9), QString("-100,-125,0"));
        // contains() matches a full line, so this checks the coordinates together with the value
        // and not just a part of a longer number.
        QVERIFY(xyz.contains("0,0,1"));
        QVERIFY(xyz.contains("99,49,149"));
    }

    void textSaveRefused()
    {
        QTemporaryDir out;
        auto b = newBody();
        Analyzed2DRes map, empty;
        fillMap(map, gridOf(3, 2), [](int x, int y) { return double(x * y); });
        QSignalSpy spy(&b->stars, &Stars::sendingEventToStars);
        DebugCapture log;
        // This map does hold data, so the missing folder is the one reason for the refusal; the
        // calls after it have a usable folder but an empty map or none.
        b->saveDataAsText(QFileInfo(out.filePath("no/such/m.dat")), &map, false, true, true);
        QVERIFY(log.has("Can't open"));
        b->saveDataAsText(QFileInfo(out.filePath("e.dat")), &empty, false, true, true);
        b->saveDataAsText(QFileInfo(out.filePath("n.dat")), nullptr, false, true, true);
        b->saveDataAsTiff(out.filePath("e.tif"), &empty, false, false, 0, 1);
        b->saveDataAsTiff(out.filePath("n.tif"), nullptr, true, false, 0, 1);
        QVERIFY(listing(out.path()).isEmpty());
        QVERIFY(events(spy).isEmpty());
    }

    void saveAllImages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("png") << "x.png"
                             << QStringList{"x-4-0.png", "x-4-1.png", "x-6-0.png", "x-6-1.png"}
                             << QByteArray("png");
        QTest::newRow("jpg") << "x.jpg"
                             << QStringList{"x-4-0.jpg", "x-4-1.jpg", "x-6-0.jpg", "x-6-1.jpg"}
                             << QByteArray("jpeg");
        // As with the colour bar, the trailing dot stays and the content is PNG.
        QTest::newRow("no suffix") << "x"
                                   << QStringList{"x-4-0.", "x-4-1.", "x-6-0.", "x-6-1."}
                                   << QByteArray("png");
    }
    void saveAllImages()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, files);
        QFETCH(QByteArray, format);
        QTemporaryDir out;
        auto b = newBody();
        // After the window's four rows without a file: used with file, used without file, used with file, file but not used,
        // used with file but maps never rendered.
        const bool use[] = {true, true, true, false, true};
        // Read together with the array above: r = 0 and r = 2 are the rows with use, file and
        // pictures. They stand behind the four existing rows, hence 4 and 6 in the names, followed
        // by the map's index 0 or 1.
        const bool file[] = {true, false, true, true, true};
        for (int r = 0; r < 5; r++) {
            LCFReference* ref = addRef(*b, use[r], file[r]);
            for (int t = 0; t < 2; t++) {
                fillMap(*ref->maps.at(t), gridOf(6, 4),
                        [=](int x, int y) { return double(x + y * r + t); });
                // The last row has values but no picture, which shows that saving doesn't render a
                // map that hasn't been rendered yet.
                if (r != 4)
                    ref->maps.at(t)->genImg();
            }
        }
        QSignalSpy spy(&b->stars, &Stars::sendingEventToStars);
        b->saveAllImages(out.filePath(name));
        QCOMPARE(listing(out.path()), files);
        for (const QString& f : files) {
            QCOMPARE(QImageReader(out.filePath(f)).format(), format);
            // One pixel per map point: the pictures aren't scaled to the display.
            QCOMPARE(QImage(out.filePath(f)).size(), QSize(6, 4));
        }
        QVERIFY(events(spy).isEmpty());
    }

    void saveScreenAs_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("name");
        QTest::newRow("image shown") << true << "s.dat";
        QTest::newRow("no suffix") << true << "s";
        QTest::newRow("nothing shown") << false << "s.dat";
    }
    void saveScreenAs()
    {
        QFETCH(bool, shown);
        QFETCH(QString, name);
        QTemporaryDir in, out;
        auto b = newBody();
        if (shown)
            QVERIFY(showImage(*b, in.path()));
        else
            b->dispA->resize(400, 400);
        QSignalSpy spy(&b->stars, &Stars::sendingEventToStars);
        DebugCapture log;
        b->saveScreenAs(out.filePath(name));
        if (!shown) {
            QVERIFY(listing(out.path()).isEmpty());
            QVERIFY(events(spy).isEmpty());
            // The suffix is replaced before the save is tried, so the message names "s.png"
            // although "s.dat" was asked for.
            QVERIFY(log.has(out.filePath("s.png")));
            return;
        }
        QCOMPARE(listing(out.path()), QStringList{"s.png"});
        const QString path = out.filePath("s.png");
        QCOMPARE(QImageReader(path).format(), QByteArray("png"));
        const QImage pic(path);
        QCOMPARE(pic.size(), b->dispA->size());
        // The image covers the middle; the fitted view leaves white bands above and below.
        QCOMPARE(pic.pixelColor(200, 30), QColor(Qt::white));
        // At 4 display pixels per image pixel, display point (300, 200) is image point (300 / 4,
        // 200 / 4 - 25) = (75, 25), well inside the image. Display row 30, checked before, lies in
        // the upper band, which takes up rows 0 to 99.
        QVERIFY(pic.pixelColor(300, 200) != QColor(Qt::white));
        QCOMPARE(events(spy), QStringList{"SavedScreen " + path});
    }

    void saveFlatDark()
    {
        QTemporaryDir in, out;
        auto b = newBody();
        // saveFlatDark() takes no path and writes to the current directory, so the test moves
        // there first.
        QDir::setCurrent(out.path());
        DebugCapture log;
        b->saveFlatDark();
        QVERIFY(listing(out.path()).isEmpty());
        QVERIFY(!captured.isEmpty());

        // The image supplies just the size: its pixels run from 0 to 307, while the files must
        // hold 1 throughout for flat and 0 for dark.
        QVERIFY(addI1Image(*b, in.path(), 4, 2, gradient));
        b->saveFlatDark();
        QCOMPARE(listing(out.path()), QStringList({"dark.dat", "flat.dat"}));
        int w = 0, h = 0;
        const std::vector<double> flat = readTiff16(out.filePath("flat.dat"), &w, &h);
        QCOMPARE(QSize(w, h), QSize(4, 2));
        // The parentheses matter: they make eight copies of 1.0, where braces would make a list of
        // the two numbers 8 and 1.
        QCOMPARE(flat, std::vector<double>(8, 1.0));
        const std::vector<double> dark = readTiff16(out.filePath("dark.dat"), &w, &h);
        QCOMPARE(QSize(w, h), QSize(4, 2));
        // w and h still hold the size of the flat file if this read fails, so the comparison of
        // the values is what proves that the dark file was read.
        QCOMPARE(dark, std::vector<double>(8, 0.0));
    }
};

LUMORA_TEST_MAIN(TestBodySave)
#include "tst_BodySave.moc"
