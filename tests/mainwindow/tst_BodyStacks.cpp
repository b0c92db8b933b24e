// The image stacks of the main window through its real panels and loader threads: loads
// and clears with stale images dropped, the image size and slider at the end of a load,
// exposure checks, the dark image and dark areas, the total-I0 and background spectra,
// the display source and the recolouring after the colour bar changes.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Analyzer.h"
#include "Body.h"
#include "CfgFile.h"
#include "ColorBar.h"
#include "ColorTables.h"
#include "ImgDispA.h"
#include "LoadTiff.h"
#include "SaveTiff.h"
#include "SelectDataFiles.h"
#include "SelectDataFilesAdditionalSetup.h"
#include "XafsFileSelect.h"

#include <QAbstractButton>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <functional>
#include <memory>
#include <tiffio.h>
#include <vector>

namespace {
using bodytest::MessageLog;
using bodytest::resetConfig;

// A 16-bit TIFF of w x h pixels, all of one value.
QString constTiff(const QString& dir, const QString& name, quint16 value, int w = 16, int h = 16)
{
    const QString f = dir + QLatin1Char('/') + name;
    return SaveTiff().writeFilled16(f, w, h, value) ? f : QString();
}

// An ITEX file of 16-bit frames; frame f holds base + f everywhere.
bool writeItex(const QString& path, int frames, int base, const QByteArray& expTime, int w = 8,
               int h = 6)
{
    const QByteArray comment = "ExposureTime=" + expTime + ",";
    QByteArray head(64, '\0');
    auto put = [&head](int off, int v) { qToLittleEndian<quint16>(quint16(v), head.data() + off); };
    head[0] = 'I';
    head[1] = 'M';
    put(2, int(comment.size()));
    put(4, w);
    put(6, h);
    put(12, 2);
    put(14, frames);
    QByteArray data = head + comment;
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < w * h; ++i) {
            char px[2];
            qToLittleEndian<quint16>(quint16(base + f), px);
            data.append(px, 2);
        }
        data.append(QByteArray(64, '\0'));
    }
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(data) == data.size();
}

// A 16-bit TIFF of w x h pixels of one value whose EXIF directory records the exposure.
QString exifTiff(const QString& dir, const QString& name, quint16 value, double seconds, int w = 16,
                 int h = 16)
{
    const QString f = dir + QLatin1Char('/') + name;
    TIFF* t = TIFFOpen(QFile::encodeName(f).constData(), "w");
    if (!t)
        return QString();
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_EXIFIFD, uint64_t(0));
    std::vector<quint16> row(size_t(w), value);
    for (int y = 0; y < h; ++y)
        TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
    bool ok = TIFFWriteDirectory(t) && TIFFCreateEXIFDirectory(t) == 0;
    uint64_t off = 0;
    ok = ok && TIFFSetField(t, EXIFTAG_EXPOSURETIME, seconds) && TIFFWriteCustomDirectory(t, &off)
         && TIFFSetDirectory(t, 0) && TIFFSetField(t, TIFFTAG_EXIFIFD, off) && TIFFWriteDirectory(t);
    TIFFClose(t);
    return ok ? f : QString();
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// An in-memory float image with every pixel v, standing for a file that records its
// exposure time.
TiffData* image(double v, double energy, double expTime = 100, int w = 4, int h = 4)
{
    auto* d = new TiffData;
    d->type = FloatData;
    d->width = w;
    d->height = h;
    for (int y = 0; y < h; ++y)
        d->rows.append(new float[size_t(w)]());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d->setValue(x, y, v);
    d->min = v;
    d->max = v + 1;
    d->energy = energy;
    d->expTimeMS = expTime;
    d->expTimeRecorded = true;
    d->fileName = QStringLiteral("mem%1").arg(energy);
    return d;
}

// Even energies from the place in the list, in eV.
void evenEnergies(SelectDataFiles* panel, double start, double step)
{
    panel->setEngByCalc(true);
    panel->setDispUnit(0);
    panel->setEvenInEng(true);
    panel->setEngCalcStart(start);
    panel->setEngCalcDelta(step);
}

// Counts the ends of a loader's loads, as seen on the GUI thread after the main window has
// handled them (its own connections were made first, so their calls run first).
struct LoadEnds {
    int count = 0;
    QMetaObject::Connection c;
    LoadEnds(LoadTiff* loader, QObject* context)
    {
        c = QObject::connect(loader, &LoadTiff::finishLoadFiles, context, [this] { ++count; },
                             Qt::QueuedConnection);
    }
    ~LoadEnds() { QObject::disconnect(c); }
};

using bodytest::ys;

bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

#define COMPARE_NEAR(a, b)                                                                    \
    do {                                                                                      \
        const double a_ = (a), b_ = (b);                                                      \
        QVERIFY2(near(a_, b_), qPrintable(QStringLiteral("%1 != %2").arg(a_, 0, 'g', 12).arg(b_, 0, 'g', 12))); \
    } while (0)

qint64 keyOf(const TiffData* d) { return d->dispImage ? d->dispImage->cacheKey() : 0; }

// A 16-bit TIFF whose pixels differ, so that pictures of different images differ too.
QString rampTiff(const QString& dir, const QString& name, int slope, int w = 24, int h = 16)
{
    std::vector<quint16> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y * w + x)] = quint16(100 + slope * x + 11 * y + (x * y) % 7);
    const QString f = dir + QLatin1Char('/') + name;
    return SaveTiff().writeTiff16(f, w, h, px.data(), qint64(px.size())) ? f : QString();
}

QStringList rampFiles(const QString& dir, const QString& prefix, int n)
{
    QStringList files;
    for (int i = 0; i < n; ++i)
        files << rampTiff(dir, QStringLiteral("%1%2.tif").arg(prefix).arg(i), 5 + 40 * i);
    return files;
}

// The images of the stack that hold a display picture.
QList<int> pictured(const QList<TiffData*>& stack)
{
    QList<int> with;
    for (int i = 0; i < stack.size(); ++i)
        if (stack.at(i)->dispImage)
            with << i;
    return with;
}

// Loads files into a stack through the panel and its loader thread, to the load's end.
void loadThrough(Body& body, bool i1, const QStringList& files)
{
    LoadTiff* loader = i1 ? body.i1Loader : body.i0Loader;
    LoadEnds ends(loader, &body);
    emit (i1 ? body.SelectI1Files : body.SelectI0Files)->filesSelected(files, true);
    QTRY_COMPARE(ends.count, 1);
}

QImage renderDisplay(Body& body)
{
    QImage img(body.dispA->size(), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    body.dispA->render(&img);
    return img;
}

// A window laid out once, so that its display has its size.
std::unique_ptr<Body> displayBody()
{
    auto b = std::make_unique<Body>();
    QImage sizing(1, 1, QImage::Format_RGB32);
    b->render(&sizing);
    return b;
}
}

class TestBodyStacks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initColorTables(); }  // the pictures' colours
    void init() { resetConfig(); }
    void cleanupTestCase() { resetConfig(); }

    // Three I1 images of 100, 50 and 25 over an I0 image of 200, chosen in the panels and
    // read by the loader threads: mu = ln 2, ln 4 and ln 8 wherever the box lies.
    void loadedStacksGiveTheSpectrum_data()
    {
        QTest::addColumn<bool>("showLatest");
        QTest::newRow("show latest") << true;
        QTest::newRow("not shown while loading") << false;
    }
    void loadedStacksGiveTheSpectrum()
    {
        QFETCH(bool, showLatest);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList i1 = {constTiff(dir.path(), "a.tif", 100), constTiff(dir.path(), "b.tif", 50),
                                constTiff(dir.path(), "c.tif", 25)};
        const QStringList i0 = {constTiff(dir.path(), "i0.tif", 200)};
        QVERIFY(!i1.contains(QString()) && !i0.contains(QString()));

        Body body;
        body.vHWidth_->setText("1");
        body.vVWidth_->setText("1");
        body.SelectI1Files->setShowLatest(showLatest);
        body.SelectI0Files->setShowLatest(showLatest);
        evenEnergies(body.SelectI1Files, 8000, 10);
        evenEnergies(body.SelectI0Files, 8000, 10);
        QSignalSpy done(&body, &Body::finishBatchExec);

        {
            LoadEnds ends(body.i1Loader, &body);
            emit body.SelectI1Files->filesSelected(i1, true);
            QVERIFY(body.xafsView->autoXRange);
            QVERIFY(body.analyzer->xafsView()->autoXRange);
            QTRY_COMPARE(ends.count, 1);
        }
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 4);
        QCOMPARE(body.i1Images.size(), 3);
        QCOMPARE(body.i1Images.at(1)->energy, 8010.0);
        QCOMPARE(body.imgW, 16);
        QCOMPARE(body.imgH, 16);
        QCOMPARE(body.SeekBar->maximum(), 2);
        QCOMPARE(body.SelectI1Files->Selected->count(), 3);
        QCOMPARE(body.SelectI1Files->Selected->currentIndex(), 2);
        QCOMPARE(body.SelectI1Files->Selected->itemText(0), i1.at(0));
        // The range of the first spectrum stays for the stack.
        QVERIFY(!body.xafsView->autoXRange);
        QVERIFY(!body.analyzer->xafsView()->autoXRange);
        QCOMPARE(body.curX, 0);
        QCOMPARE(body.curY, 0);

        QSignalSpy shown(&body, &Body::currentPosition);
        {
            LoadEnds ends(body.i0Loader, &body);
            emit body.SelectI0Files->filesSelected(i0, true);
            QTRY_COMPARE(ends.count, 1);
        }
        QCOMPARE(done.count(), 2);
        QCOMPARE(done.at(1).at(0).toInt(), 5);
        QVERIFY(shown.count() >= 1);
        QCOMPARE(shown.last().at(0).toInt(), 0);
        QCOMPARE(shown.last().at(2).toInt(), 1);
        const QList<double> want = {std::log(2.0), std::log(4.0), std::log(8.0)};
        // The window shows the spectrum of the current point (0, 0).
        QCOMPARE(body.xafsView->target.points.size(), 3);
        for (int k = 0; k < 3; ++k)
            COMPARE_NEAR(body.xafsView->target.points.at(k).y(), want.at(k));
        for (const QPoint& at : {QPoint(0, 0), QPoint(8, 8), QPoint(15, 15)}) {
            const Spectrum s = body.spectrumAtAPoint(at.x(), at.y(), 1, 1);
            QCOMPARE(s.points.size(), 3);
            for (int k = 0; k < 3; ++k) {
                COMPARE_NEAR(s.points.at(k).x(), 8000.0 + 10 * k);
                COMPARE_NEAR(s.points.at(k).y(), want.at(k));
            }
        }
    }

    // Frames of a multi-frame file loaded with "Show Latest Image on Load" off: the size
    // comes from the end of the load, whether or not the loader was idle as they came.
    void multiFrameLoadSetsTheSize()
    {
        QTemporaryDir dir;
        const QString f = dir.filePath("frames.img");
        QVERIFY(writeItex(f, 5, 1000, "0.05"));
        Body body;
        body.SelectI1Files->setShowLatest(false);
        LoadEnds ends(body.i1Loader, &body);
        emit body.SelectI1Files->filesSelected({f}, true);
        QTRY_COMPARE(ends.count, 1);
        QCOMPARE(body.i1Images.size(), 5);
        QCOMPARE(body.imgW, 8);
        QCOMPARE(body.imgH, 6);
        QCOMPARE(body.SeekBar->maximum(), 4);
        QCOMPARE(body.spectrumAtAPoint(3, 3, 1, 1).points.size(), 5);
        QVERIFY(!body.xafsView->target.points.isEmpty());
        // Exposure 0.05 s read from every frame: all agree.
        QCOMPARE(body.SelectI1Files->ExpTime->text(), QStringLiteral("50"));
    }

    // The end of a load sets the size and slider from the stack before the spectrum is
    // shown, however the images came in.
    void loadEndSetsSizeBeforeTheSpectrum()
    {
        Body body;
        body.i1Images << image(100, 8000, 100, 5, 3) << image(50, 8010, 100, 7, 9);
        QCOMPARE(body.imgW, -1);
        QSignalSpy shown(&body, &Body::currentPosition);
        body.curX = body.curY = 2;
        body.finishedLoadI1Files();
        QCOMPARE(body.imgW, 5);
        QCOMPARE(body.imgH, 3);
        QCOMPARE(body.SeekBar->maximum(), 1);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toInt(), 0);
        QCOMPARE(shown.at(0).at(1).toInt(), 0);
        QCOMPARE(body.xafsView->target.points.size(), 2);
    }

    // The spectrum shown at the end of a load is dark corrected with the new stack's
    // exposure, not the one the panel showed before.
    void loadEndSpectrumUsesTheNewExposure()
    {
        Body body;
        body.vHWidth_->setText("1");
        body.vVWidth_->setText("1");
        body.UseI0->setChecked(false);
        body.dark = image(10, 0, 100);
        body.DarkExpTime->setText("100");
        body.SelectI1Files->ExpTime->setText("50");
        body.loadedI1(image(100, 8000, 200), 0, 1, body.i1Serial);
        body.finishedLoadI1Files();
        QCOMPARE(body.SelectI1Files->ExpTime->text(), QStringLiteral("200"));
        QCOMPARE(body.xafsView->target.points.size(), 1);
        // At (0, 0) the box holds 4 pixels: sum 400, dark 40 per 100 ms scaled to 200 ms,
        // over the count of 9.
        COMPARE_NEAR(body.xafsView->target.points.at(0).y(), std::log(9.0 / 320.0));
    }

    // A second "New" choice while the first load still runs: only the second set stays,
    // in the stack and in the panel; images of the first that were on their way are freed.
    void newLoadReplacesARunningOne()
    {
        QTemporaryDir dir;
        QStringList first, second;
        for (int i = 0; i < 150; ++i)
            first << constTiff(dir.path(), QStringLiteral("a%1.tif").arg(i, 3, 10, QLatin1Char('0')), 100, 64, 64);
        for (int i = 0; i < 3; ++i)
            second << constTiff(dir.path(), QStringLiteral("b%1.tif").arg(i), 50, 32, 32);
        QVERIFY(!first.contains(QString()) && !second.contains(QString()));

        Body body;
        body.SelectI1Files->setShowLatest(true);
        LoadEnds ends(body.i1Loader, &body);
        emit body.SelectI1Files->filesSelected(first, true);
        QTRY_VERIFY(!body.i1Images.isEmpty());
        const int serial = body.i1Serial;
        emit body.SelectI1Files->filesSelected(second, true);
        QVERIFY(body.i1Serial != serial);
        QTRY_VERIFY(ends.count >= 1 && !body.i1Loader->isBusy());
        QTRY_COMPARE(body.i1Images.size(), 3);
        QCOMPARE(body.SelectI1Files->Selected->count(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(body.i1Images.at(i)->fileName, second.at(i));
            QCOMPARE(body.SelectI1Files->Selected->itemText(i), second.at(i));
        }
        QCOMPARE(body.imgW, 32);
        QCOMPARE(body.SeekBar->maximum(), 2);
    }

    // "Add" keeps the stack and its request serial.
    void addAppendsToTheStack()
    {
        QTemporaryDir dir;
        const QStringList a = {constTiff(dir.path(), "a.tif", 100)};
        const QStringList b = {constTiff(dir.path(), "b.tif", 50)};
        Body body;
        LoadEnds ends(body.i1Loader, &body);
        emit body.SelectI1Files->filesSelected(a, true);
        QTRY_COMPARE(ends.count, 1);
        const int serial = body.i1Serial;
        emit body.SelectI1Files->filesSelected(b, false);
        QTRY_COMPARE(ends.count, 2);
        QCOMPARE(body.i1Serial, serial);
        QCOMPARE(body.i1Images.size(), 2);
        QCOMPARE(body.SeekBar->maximum(), 1);
    }

    // Null images are ignored, and images of a request made before a clear are dropped.
    void staleAndNullImagesAreDropped()
    {
        Body body;
        body.loadedI1(nullptr, 0, 1, body.i1Serial);
        body.loadedI0(nullptr, 0, 1, body.i0Serial);
        QVERIFY(body.i1Images.isEmpty() && body.i0Images.isEmpty());
        const int old1 = body.i1Serial, old0 = body.i0Serial;
        body.clearI1Files();
        body.clearI0Files();
        body.loadedI1(image(1, 8000), 0, 1, old1);  // freed (LeakSanitizer)
        body.loadedI0(image(1, 8000), 0, 1, old0);
        QVERIFY(body.i1Images.isEmpty() && body.i0Images.isEmpty());
        QCOMPARE(body.SelectI1Files->Selected->count(), 0);
        body.loadedI1(image(1, 8000), 0, 1, body.i1Serial);
        QCOMPARE(body.i1Images.size(), 1);
        QCOMPARE(body.SelectI1Files->Selected->count(), 1);
    }

    // An I0 stack without I1 images: no image size, so no spectrum, and the images stay.
    void i0WithoutI1GivesNoSpectrum()
    {
        Body body;
        QSignalSpy shown(&body, &Body::currentPosition);
        body.loadedI0(image(200, 8000), 0, 1, body.i0Serial);
        QCOMPARE(shown.count(), 1);  // the loader is idle: the spectrum is shown again
        body.finishedLoadI0Files();
        QCOMPARE(body.i0Images.size(), 1);
        QVERIFY(body.spectrumAtAPoint(0, 0, 1, 1).points.isEmpty());
        QVERIFY(body.xafsView->target.points.isEmpty());
    }

    // The panel's exposure shows the first image's, pink when any later one differs.
    void exposureCheck_data()
    {
        QTest::addColumn<QList<double>>("times");
        QTest::addColumn<bool>("agree");
        QTest::newRow("equal") << QList<double>{100, 100, 100} << true;
        QTest::newRow("tiny difference") << QList<double>{100, 100.0000001} << false;
        QTest::newRow("last differs") << QList<double>{100, 100, 200} << false;
        QTest::newRow("one image") << QList<double>{250} << true;
    }
    void exposureCheck()
    {
        QFETCH(QList<double>, times);
        QFETCH(bool, agree);
        Body body;
        for (int i = 0; i < times.size(); ++i) {
            body.loadedI1(image(100, 8000 + i, times.at(i)), i, int(times.size()), body.i1Serial);
            body.loadedI0(image(200, 8000 + i, times.at(i)), i, int(times.size()), body.i0Serial);
        }
        body.finishedLoadI1Files();
        body.finishedLoadI0Files();
        for (SelectDataFiles* panel : {body.SelectI1Files, body.SelectI0Files}) {
            QCOMPARE(panel->ExpTime->text(), QString::number(times.first(), 'g', 6));
            QCOMPARE(panel->ExpTime->styleSheet().contains(QLatin1String("255, 192, 192")), !agree);
        }
    }

    // The dark image is read at once; a file without a recorded time keeps the typed
    // DarkExpTime, which scales the dark term to each panel's exposure.
    void darkImage()
    {
        QTemporaryDir dir;
        const QString darkFile = constTiff(dir.path(), "dark.tif", 10, 4, 4);
        Body body;
        body.loadedI1(image(100, 8000), 0, 1, body.i1Serial);
        body.loadedI0(image(200, 8000), 0, 1, body.i0Serial);
        body.finishedLoadI1Files();
        body.finishedLoadI0Files();
        COMPARE_NEAR(body.spectrumAtAPoint(1, 1, 1, 1).points.at(0).y(), std::log(2.0));

        body.selectedDark(darkFile);
        QVERIFY(body.dark);
        QCOMPARE(body.DarkFileName->text(), QStringLiteral("dark.tif"));
        QCOMPARE(body.DarkExpTime->text(), QStringLiteral("50"));  // no EXIF: the typed time
        // Dark 10 per pixel over 50 ms; the panels at 100 ms.
        COMPARE_NEAR(body.spectrumAtAPoint(1, 1, 1, 1).points.at(0).y(), std::log(180.0 / 80.0));
        body.SelectI0Files->ExpTime->setText("200");
        COMPARE_NEAR(body.spectrumAtAPoint(1, 1, 1, 1).points.at(0).y(), std::log(160.0 / 80.0));

        // A file that cannot be read leaves no dark image and no name.
        body.selectedDark(dir.filePath("missing.tif"));
        QVERIFY(!body.dark);
        QVERIFY(body.DarkFileName->text().isEmpty());

        body.selectedDark(darkFile);
        QVERIFY(body.dark);
        body.clearDark();
        QVERIFY(!body.dark);
        QVERIFY(body.DarkFileName->text().isEmpty());
        body.SelectI0Files->ExpTime->setText("100");
        COMPARE_NEAR(body.spectrumAtAPoint(1, 1, 1, 1).points.at(0).y(), std::log(2.0));
    }

    // A dark image with exposure 0 gives no dark term, and says so once, not at every move.
    void darkImageWithoutExposure()
    {
        QTemporaryDir dir;
        const QString darkFile = dir.filePath("dark.img");
        QVERIFY(writeItex(darkFile, 1, 10, "0", 4, 4));
        Body body;
        body.loadedI1(image(100, 8000), 0, 1, body.i1Serial);
        body.loadedI0(image(200, 8000), 0, 1, body.i0Serial);
        body.finishedLoadI1Files();
        body.selectedDark(darkFile);
        QVERIFY(body.dark);
        QCOMPARE(body.DarkExpTime->text(), QStringLiteral("0"));
        MessageLog log;
        for (int i = 0; i < 5; ++i) {
            body.showXafsSpectrum(1.5, 1.5);
            COMPARE_NEAR(body.spectrumAtAPoint(1, 1, 1, 1).points.at(0).y(), std::log(2.0));
        }
        QVERIFY(log.count(QStringLiteral("dark exposure time")) <= 1);
    }

    // Dark areas: set from the display's selection (which goes back to the one before),
    // emptied by a clear of the stack, and only the new stack's values after a reload.
    void darkAreaFollowsTheStack()
    {
        QTemporaryDir dir;
        const QStringList a = {constTiff(dir.path(), "a0.tif", 40, 8, 8), constTiff(dir.path(), "a1.tif", 60, 8, 8)};
        const QStringList b = {constTiff(dir.path(), "b0.tif", 7, 8, 8), constTiff(dir.path(), "b1.tif", 8, 8, 8),
                               constTiff(dir.path(), "b2.tif", 9, 8, 8)};
        Body body;
        {
            LoadEnds ends(body.i1Loader, &body);
            emit body.SelectI1Files->filesSelected(a, true);
            QTRY_COMPARE(ends.count, 1);
        }
        body.dispA->setSelectedArea(1, 1, 3, 3);
        body.dispA->oldAreaX = 5;
        body.dispA->oldAreaY = 6;
        body.dispA->oldAreaW = 2;
        body.dispA->oldAreaH = 1;
        emit body.SelectI1Files->setDarkArea();
        QVERIFY(body.i1DarkAreaOn);
        QCOMPARE(body.i1DarkArea, QRectF(1, 1, 2, 2));
        QCOMPARE(body.dispA->areaX, 5.0);  // the working selection is back
        QCOMPARE(body.dispA->areaW, 2.0);
        QCOMPARE(body.i1DarkAreaVals, (QList<double>{40, 60}));

        emit body.SelectI1Files->clear();
        QVERIFY(body.i1Images.isEmpty());
        QVERIFY(body.i1DarkAreaVals.isEmpty());
        QVERIFY(body.i1DarkAreaOn);
        {
            LoadEnds ends(body.i1Loader, &body);
            emit body.SelectI1Files->filesSelected(b, true);
            QTRY_COMPARE(ends.count, 1);
        }
        QCOMPARE(body.i1DarkAreaVals, (QList<double>{7, 8, 9}));
        // I1 minus its dark-area level: nothing left, so mu is exactly 1.
        body.UseI0->setChecked(false);
        QCOMPARE(ys(body.spectrumAtAPoint(4, 4, 1, 1)), (QList<double>{1, 1, 1}));

        emit body.SelectI1Files->clearDarkArea();
        QVERIFY(!body.i1DarkAreaOn);
        QVERIFY(body.i1DarkAreaVals.isEmpty());
        // The values stay off until the area is set again.
        emit body.SelectI1Files->updateDarkArea();
        QVERIFY(body.i1DarkAreaVals.isEmpty());
    }

    // The I0 dark area, with a dark image: the image mean minus the dark mean.
    void i0DarkAreaWithDark()
    {
        QTemporaryDir dir;
        const QString darkFile = constTiff(dir.path(), "dark.tif", 3, 4, 4);
        Body body;
        body.loadedI0(image(20, 8000), 0, 2, body.i0Serial);
        body.loadedI0(image(30, 8010), 1, 2, body.i0Serial);
        body.selectedDark(darkFile);
        body.dispA->setSelectedArea(0, 0, 1, 1);
        emit body.SelectI0Files->setDarkArea();
        QVERIFY(body.i0DarkAreaOn);
        QCOMPARE(body.i0DarkAreaVals, (QList<double>{17, 27}));
        // They follow the dark image.
        body.clearDark();
        QCOMPARE(body.i0DarkAreaVals, (QList<double>{20, 30}));
        body.selectedDark(darkFile);
        QCOMPARE(body.i0DarkAreaVals, (QList<double>{17, 27}));
        body.clearDark();
        emit body.SelectI0Files->updateDarkArea();
        QCOMPARE(body.i0DarkAreaVals, (QList<double>{20, 30}));
        body.clearI0Files();
        QVERIFY(body.i0DarkAreaVals.isEmpty());
    }

    // A total-I0 spectrum stands for I0 only when read as "9809" with incident intensities;
    // its point k serves the group that starts at image k, 0 past its end.
    void totalI0_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<double>>("mu");
        QTest::addColumn<int>("plainLines");
        const double l4 = std::log(4.0), l8 = std::log(8.0), l2 = std::log(2.0);
        QTest::newRow("9809, two points")
            << QByteArray("9809  test\nD= 3.13553\nOffset 0 0\n"
                          "1 20.0 0 400 1\n1 19.9 0 800 1\n")
            << QList<double>{l4, l8, 1, 1, 1} << 0;
        QTest::newRow("plain two columns")
            << QByteArray("8000 1\n8010 1\n8020 1\n") << QList<double>{l2, l2, l2, l2, l2} << 1;
    }
    void totalI0()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<double>, mu);
        QFETCH(int, plainLines);
        QTemporaryDir dir;
        const QString f = dir.filePath("total.dat");
        QVERIFY(writeText(f, file));
        Body body;
        for (int i = 0; i < 5; ++i)
            body.loadedI1(image(100, 8000 + 10 * i), i, 5, body.i1Serial);
        body.loadedI0(image(200, 8000), 0, 1, body.i0Serial);
        body.finishedLoadI1Files();
        MessageLog log;
        body.newTotalI0ofI1File(f);
        QVERIFY(!body.totalI0ofI1.points.isEmpty());
        QCOMPARE(log.count(QStringLiteral("I0 stack")), plainLines);
        const QList<double> got = ys(body.spectrumAtAPoint(1, 1, 0, 0));
        QCOMPARE(got.size(), mu.size());
        for (int k = 0; k < mu.size(); ++k)
            COMPARE_NEAR(got.at(k), mu.at(k));
    }

    // One debug line per point of a total-I0 file: its energy and its incident intensity.
    void totalI0Lines()
    {
        QTemporaryDir dir;
        const QString f = dir.filePath("total.dat");
        QVERIFY(writeText(f, "9809\nOffset\n1 20.0 0 400 1\n1 19.9 0 800 1\n"));
        Body body;
        MessageLog log;
        body.newTotalI0ofI0File(f);
        QCOMPARE(body.totalI0ofI0.points.size(), 2);
        QCOMPARE(log.countEnding(QStringLiteral(" 400")), 1);
        QCOMPARE(log.countEnding(QStringLiteral(" 800")), 1);
        // Read and logged, but no spectrum uses it.
        body.loadedI1(image(100, 8000), 0, 1, body.i1Serial);
        body.loadedI0(image(200, 8000), 0, 1, body.i0Serial);
        body.finishedLoadI1Files();
        COMPARE_NEAR(body.spectrumAtAPoint(1, 1, 1, 1).points.at(0).y(), std::log(2.0));
    }

    // Clearing a side-spectrum chooser empties its spectrum: a cleared total I0 of I1 no
    // longer replaces the I0 stack.
    void clearedChoosersStopTheirSpectra_data()
    {
        QTest::addColumn<int>("chooser");  // 0 total I0 of I1, 1 total I0 of I0, 2 background
        QTest::newRow("total I0 of I1") << 0;
        QTest::newRow("total I0 of I0") << 1;
        QTest::newRow("background") << 2;
    }
    void clearedChoosersStopTheirSpectra()
    {
        QFETCH(int, chooser);
        QTemporaryDir dir;
        const QString f = dir.filePath("side.dat");
        QVERIFY(writeText(f, "9809  test\nD= 3.13553\nOffset 0 0\n1 20.0 0 400 1\n1 19.9 0 800 1\n"));
        Body body;
        for (int i = 0; i < 2; ++i)
            body.loadedI1(image(100, 8000 + 10 * i), i, 2, body.i1Serial);
        body.loadedI0(image(200, 8000), 0, 1, body.i0Serial);
        body.finishedLoadI1Files();
        const QList<double> fromStack = ys(body.spectrumAtAPoint(1, 1, 0, 0));
        QCOMPARE(fromStack.size(), 2);
        COMPARE_NEAR(fromStack.at(0), std::log(2.0));

        XafsFileSelect* select[3] = {body.TotalI0ofI1XAFS, body.TotalI0ofI0XAFS, &body.bgFileSelect};
        XafsSpectrum* spectrum[3] = {&body.totalI0ofI1, &body.totalI0ofI0, &body.bgSpectrum};
        MessageLog log;
        select[chooser]->load(f);
        QCOMPARE(spectrum[chooser]->points.size(), 2);
        if (chooser == 0)
            COMPARE_NEAR(body.spectrumAtAPoint(1, 1, 0, 0).points.at(0).y(), std::log(4.0));
        if (chooser == 2)
            QVERIFY(body.bgValid);

        QTest::mouseClick(select[chooser]->Clear, Qt::LeftButton);
        QVERIFY(select[chooser]->Selected->text().isEmpty());
        QVERIFY(spectrum[chooser]->points.isEmpty());
        QVERIFY(spectrum[chooser]->i0.points.isEmpty());
        QVERIFY(!body.bgValid);
        const QList<double> after = ys(body.spectrumAtAPoint(1, 1, 0, 0));
        QCOMPARE(after.size(), fromStack.size());
        for (int k = 0; k < after.size(); ++k)
            QVERIFY(after.at(k) == fromStack.at(k));
    }

    // Each side-spectrum chooser shows whether its file gave a spectrum.
    void sideSpectrumFileMarksItsChooser_data()
    {
        QTest::addColumn<int>("chooser");
        QTest::addColumn<QByteArray>("text");  // empty: no file at all
        QTest::addColumn<bool>("valid");
        const QByteArray good = "9809  test\nOffset 0 0\n1 20.0 0 400 1\n1 19.9 0 800 1\n";
        const char* names[3] = {"total I0 of I1", "total I0 of I0", "background"};
        for (int c = 0; c < 3; ++c) {
            QTest::addRow("%s, readable", names[c]) << c << good << true;
            QTest::addRow("%s, missing", names[c]) << c << QByteArray() << false;
            QTest::addRow("%s, 9809 without points", names[c]) << c << QByteArray("9809\nOffset\n") << false;
            QTest::addRow("%s, words only", names[c]) << c << QByteArray("energy mu\nnone here\n") << false;
        }
    }
    void sideSpectrumFileMarksItsChooser()
    {
        QFETCH(int, chooser);
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QTemporaryDir dir;
        const QString f = dir.filePath("side.dat");
        if (!text.isEmpty())
            QVERIFY(writeText(f, text));
        Body body;
        XafsFileSelect* select[3] = {body.TotalI0ofI1XAFS, body.TotalI0ofI0XAFS, &body.bgFileSelect};
        XafsSpectrum* spectrum[3] = {&body.totalI0ofI1, &body.totalI0ofI0, &body.bgSpectrum};
        // a spectrum read before must not survive a file that gives none
        spectrum[chooser]->add(8000, 1);
        MessageLog log;
        select[chooser]->load(f);
        QCOMPARE(select[chooser]->Selected->styleSheet(),
                 valid ? XafsFileSelect::validStyle : XafsFileSelect::invalidStyle);
        QCOMPARE(spectrum[chooser]->points.isEmpty(), !valid);
        if (chooser == 2)
            QCOMPARE(body.bgValid, valid);
    }

    // The dark-area values subtract the dark image's mean over the area: loading or
    // clearing the dark image after the area was chosen gives the values (and the
    // spectrum) of the area chosen last.
    void darkAreaFollowsTheDarkImage_data()
    {
        QTest::addColumn<bool>("loadAfter");
        QTest::newRow("dark loaded after the area") << true;
        QTest::newRow("dark cleared after the area") << false;
    }
    void darkAreaFollowsTheDarkImage()
    {
        QFETCH(bool, loadAfter);
        QTemporaryDir dir;
        const QString darkFile = constTiff(dir.path(), "dark.tif", 10, 4, 4);
        Body body;
        body.loadedI1(image(100, 8000), 0, 2, body.i1Serial);
        body.loadedI1(image(120, 8010), 1, 2, body.i1Serial);
        body.loadedI0(image(300, 8000), 0, 2, body.i0Serial);
        body.loadedI0(image(330, 8010), 1, 2, body.i0Serial);
        body.finishedLoadI1Files();
        body.finishedLoadI0Files();
        auto setAreas = [&body] {
            body.dispA->setSelectedArea(0, 0, 1, 1);
            emit body.SelectI1Files->setDarkArea();
            body.dispA->setSelectedArea(0, 0, 1, 1);
            emit body.SelectI0Files->setDarkArea();
        };
        if (!loadAfter)
            body.selectedDark(darkFile);
        setAreas();
        if (loadAfter)
            body.selectedDark(darkFile);
        else
            body.clearDark();
        const QList<double> i1Vals = body.i1DarkAreaVals, i0Vals = body.i0DarkAreaVals;
        const QList<double> mu = ys(body.spectrumAtAPoint(2, 2, 1, 1));
        const QList<double> shown = ys(body.xafsView->target);
        setAreas();
        QCOMPARE(i1Vals, body.i1DarkAreaVals);
        QCOMPARE(i0Vals, body.i0DarkAreaVals);
        QCOMPARE(i1Vals, loadAfter ? (QList<double>{90, 110}) : (QList<double>{100, 120}));
        const QList<double> expected = ys(body.spectrumAtAPoint(2, 2, 1, 1));
        QCOMPARE(mu.size(), 2);
        for (int k = 0; k < mu.size(); ++k) {
            QVERIFY(std::isfinite(mu.at(k)));
            QVERIFY(mu.at(k) == expected.at(k));
        }
        // the spectrum shown was refreshed with them
        body.showXafsSpectrum();
        QCOMPARE(shown, ys(body.xafsView->target));
    }

    // A typed exposure survives a load of files that record none; a file that records
    // one sets the field. With no time recorded anywhere the dark image is subtracted
    // whole, as before.
    void typedExposureSurvivesFilesWithoutTime_data()
    {
        QTest::addColumn<bool>("exif");
        QTest::addColumn<QString>("expTime");
        QTest::newRow("no EXIF keeps the typed time") << false << "75";
        QTest::newRow("EXIF sets the time") << true << "250";
    }
    void typedExposureSurvivesFilesWithoutTime()
    {
        QFETCH(bool, exif);
        QFETCH(QString, expTime);
        QTemporaryDir dir;
        const QStringList files = exif ? QStringList{exifTiff(dir.path(), "e0.tif", 100, 0.25),
                                                     exifTiff(dir.path(), "e1.tif", 100, 0.25)}
                                       : QStringList{constTiff(dir.path(), "p0.tif", 100),
                                                     constTiff(dir.path(), "p1.tif", 100)};
        QVERIFY(!files.contains(QString()));
        Body body;
        for (SelectDataFiles* panel : {body.SelectI1Files, body.SelectI0Files})
            panel->ExpTime->setText("75");
        {
            LoadEnds ends(body.i1Loader, &body);
            emit body.SelectI1Files->filesSelected(files, true);
            QTRY_COMPARE(ends.count, 1);
        }
        {
            LoadEnds ends(body.i0Loader, &body);
            emit body.SelectI0Files->filesSelected(files, true);
            QTRY_COMPARE(ends.count, 1);
        }
        QCOMPARE(body.SelectI1Files->ExpTime->text(), expTime);
        QCOMPARE(body.SelectI0Files->ExpTime->text(), expTime);
        QCOMPARE(body.i1Images.first()->expTimeRecorded, exif);
        QCOMPARE(body.i1Images.first()->expTimeMS, exif ? 250.0 : 100.0);
    }

    void darkWithoutRecordedTimeIsSubtractedWhole()
    {
        QTemporaryDir dir;
        const QStringList i1 = {constTiff(dir.path(), "i1.tif", 100, 4, 4)};
        const QStringList i0 = {constTiff(dir.path(), "i0.tif", 200, 4, 4)};
        const QString darkFile = constTiff(dir.path(), "dark.tif", 10, 4, 4);
        Body body;
        {
            LoadEnds ends(body.i1Loader, &body);
            emit body.SelectI1Files->filesSelected(i1, true);
            QTRY_COMPARE(ends.count, 1);
        }
        {
            LoadEnds ends(body.i0Loader, &body);
            emit body.SelectI0Files->filesSelected(i0, true);
            QTRY_COMPARE(ends.count, 1);
        }
        const QString typedDark = body.DarkExpTime->text();
        body.selectedDark(darkFile);
        QVERIFY(body.dark);
        QCOMPARE(body.DarkExpTime->text(), typedDark);
        COMPARE_NEAR(body.spectrumAtAPoint(1, 1, 1, 1).points.at(0).y(), std::log(190.0 / 90.0));
    }

    void backgroundSpectrum()
    {
        QTemporaryDir dir;
        const QString f = dir.filePath("bg.dat");
        QVERIFY(writeText(f, "8000 1\n8010 2\n8020 3\n"));
        Body body;
        body.selectedBG(f);
        QVERIFY(body.bgValid);
        QCOMPARE(body.bgView.target.points.size(), 3);
        QCOMPARE(body.bgView.xMin, 8000.0);
        QCOMPARE(body.bgView.xMax, 8020.0);
        body.clearedBG();
        QVERIFY(!body.bgValid);
        body.selectedBG(dir.filePath("missing.dat"));
        QVERIFY(!body.bgValid);
    }

    // The shift map and the analysis map are shown as the over layer.
    void displaySource()
    {
        Body body;
        body.ShowShiftMap->setChecked(true);
        QVERIFY(body.dispA->showOverLayer);
        QCOMPARE(body.dispA->overLayer, &body.eShiftMap);
        body.ShowResAnalysis->setChecked(true);
        QVERIFY(body.dispA->showOverLayer);
        QCOMPARE(body.dispA->overLayer, body.analyzer->selectedMap());
    }

    // A drag on the colour bar and "Set All" both rebuild the picture of the image shown,
    // and only that one: the other images have none to rebuild. Shown here is not the
    // panel's entry, so the picture follows the display, not the panel.
    void recolouring_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("drag") << false;
        QTest::newRow("set all") << true;
    }
    void recolouring()
    {
        QFETCH(bool, all);
        Body body;
        body.SelectI1Files->setShowLatest(false);
        for (int i = 0; i < 3; ++i)
            body.loadedI1(image(10 * i, 8000 + i), i, 3, body.i1Serial);
        body.finishedLoadI1Files();
        body.SelectI1Files->select(2);
        body.showData(1);
        QCOMPARE(pictured(body.i1Images), QList<int>{1});
        const qint64 before = keyOf(body.i1Images.at(1));
        MessageLog log;
        if (all)
            body.cBarUpdated();
        else
            body.cBarUpdating();
        QCOMPARE(pictured(body.i1Images), QList<int>{1});
        QVERIFY(keyOf(body.i1Images.at(1)) != before);
        QCOMPARE(body.dispA->image(), body.i1Images.at(1)->dispImage);
        QCOMPARE(log.count(QStringLiteral("cBarUpdated")), all ? 1 : 0);

        // With the shift map shown, no image of the stack is rebuilt.
        const qint64 kept = keyOf(body.i1Images.at(1));
        body.ShowShiftMap->setChecked(true);
        body.cBarUpdated();
        body.cBarUpdating();
        QCOMPARE(keyOf(body.i1Images.at(1)), kept);
        QCOMPARE(pictured(body.i1Images), QList<int>{1});
    }

    // Whatever brings an image onto the display, that image alone holds a picture: the
    // one it replaces loses its own, in either stack.
    void onlyTheShownImageHasAPicture()
    {
        QTemporaryDir dir;
        const QStringList i1 = rampFiles(dir.path(), "a", 4), i0 = rampFiles(dir.path(), "z", 3);
        QVERIFY(!i1.contains(QString()) && !i0.contains(QString()));
        auto b = displayBody();
        b->SelectI1Files->setShowLatest(true);
        loadThrough(*b, true, i1);
        loadThrough(*b, false, i0);
        QCOMPARE(b->i1Images.size(), 4);
        QCOMPARE(b->i0Images.size(), 3);
        // The load ends with its newest image on the display; I0 images were never shown.
        QCOMPARE(b->dispA->data, b->i1Images.at(3));
        QCOMPARE(pictured(b->i1Images), QList<int>{3});
        QCOMPARE(pictured(b->i0Images), QList<int>{});

        struct Step {
            const char* what;
            std::function<void()> act;
            bool i1;
            int shown;
        };
        const QList<Step> steps = {
            {"slider", [&] { emit b->SeekBar->sliderMoved(1); }, true, 1},
            {"seek", [&] { b->seekImage(0); }, true, 0},
            {"image number", [&] { b->ImgNo->setText("2"); emit b->ImgNo->editingFinished(); }, true, 2},
            // The slider moved the panel to 1; its next entry is 2.
            {"next entry", [&] { b->Next->click(); }, true, 2},
            {"same image again", [&] { b->showData(2); }, true, 2},
            {"I0 radio", [&] { b->SelectI0Files->select(1); b->ShowI0->setChecked(true); }, false, 1},
            {"I0 by number", [&] { b->seekImage(2); }, false, 2},
            {"Data radio", [&] { b->ShowData->setChecked(true); }, true, 2},
        };
        for (const Step& s : steps) {
            s.act();
            const QList<TiffData*>& stack = s.i1 ? b->i1Images : b->i0Images;
            QVERIFY2(b->dispA->data == stack.at(s.shown), s.what);
            QVERIFY2(pictured(stack) == QList<int>{s.shown}, s.what);
            QVERIFY2(pictured(s.i1 ? b->i0Images : b->i1Images).isEmpty(), s.what);
            QVERIFY2(b->dispA->image() == stack.at(s.shown)->dispImage, s.what);
        }
        // A number outside the stack leaves the image and its picture.
        b->seekImage(9);
        QCOMPARE(b->dispA->data, b->i1Images.at(2));
        QCOMPARE(pictured(b->i1Images), QList<int>{2});
    }

    // Images that arrive in one turn of the event loop with "Show Latest Image on Load"
    // checked are shown once, the newest; the panel's entry follows each of them. An
    // arrival in a later turn is shown in its turn. Unchecked, nothing is shown.
    void arrivalsOfOneTurnShowOnlyTheNewest_data()
    {
        QTest::addColumn<bool>("showLatest");
        QTest::newRow("show latest") << true;
        QTest::newRow("not shown") << false;
    }
    void arrivalsOfOneTurnShowOnlyTheNewest()
    {
        QFETCH(bool, showLatest);
        auto b = displayBody();
        b->SelectI1Files->setShowLatest(showLatest);
        QSignalSpy numbers(b->ImgNo, &QLineEdit::textChanged);
        for (int i = 0; i < 3; ++i)
            b->loadedI1(image(10 * i, 8000 + i, 100, 8, 8), i, 4, b->i1Serial);
        QCOMPARE(b->SelectI1Files->Selected->currentIndex(), 2);
        QVERIFY(!b->dispA->data);  // not before the event loop has turned
        QCoreApplication::processEvents();
        QCOMPARE(b->dispA->data, showLatest ? b->i1Images.at(2) : nullptr);
        QCOMPARE(pictured(b->i1Images), showLatest ? QList<int>{2} : QList<int>{});
        QCOMPARE(numbers.count(), showLatest ? 1 : 0);
        if (showLatest)
            QCOMPARE(numbers.at(0).at(0).toString(), QStringLiteral("2"));

        b->loadedI1(image(30, 8003, 100, 8, 8), 3, 4, b->i1Serial);
        QCoreApplication::processEvents();
        QCOMPARE(b->dispA->data, showLatest ? b->i1Images.at(3) : nullptr);
        QCOMPARE(pictured(b->i1Images), showLatest ? QList<int>{3} : QList<int>{});
        QCOMPARE(numbers.count(), showLatest ? 2 : 0);

        // A stack cleared before its turn came shows nothing of the images it had.
        b->clearI1Files();
        b->loadedI1(image(40, 8004, 100, 8, 8), 0, 1, b->i1Serial);
        b->clearI1Files();
        QCoreApplication::processEvents();
        QVERIFY(!b->dispA->data);
        QVERIFY(b->i1Images.isEmpty());
    }

    // The picture built when an image comes back onto the display draws exactly what the
    // picture built at reading time did, and a colour-bar change shows in it.
    void pictureMadeOnShowDrawsAsBefore()
    {
        QTemporaryDir dir;
        const QStringList i1 = rampFiles(dir.path(), "a", 3);
        QVERIFY(!i1.contains(QString()));
        auto b = displayBody();
        b->SelectI1Files->setShowLatest(true);
        loadThrough(*b, true, i1);
        b->showData(0);
        const QImage first = renderDisplay(*b);
        b->showData(2);
        const QImage other = renderDisplay(*b);
        QVERIFY(other != first);
        b->showData(0);
        QCOMPARE(renderDisplay(*b), first);

        // The same file read on its own with its picture built at once.
        TiffData eager;
        QVERIFY(eager.readFile(i1.at(0)));
        QVERIFY(eager.makeDispImage());
        QCOMPARE(*b->i1Images.at(0)->dispImage, *eager.dispImage);

        b->CBar->hi = 0.5;
        b->cBarUpdating();
        const QImage recoloured = renderDisplay(*b);
        QVERIFY(recoloured != first);
        b->showData(1);
        b->showData(0);
        QCOMPARE(renderDisplay(*b), recoloured);
    }

    // Loading or clearing one stack takes the image off the display only when it is one of
    // the images deleted; the other stack's image, the overlay map and the radio buttons
    // stay as they were.
    void clearingAStackLeavesTheOtherOnView_data()
    {
        QTest::addColumn<QString>("shown");    // "I1", "I0" or "map"
        QTest::addColumn<QString>("cleared");  // "I1" or "I0"
        QTest::addColumn<bool>("dropped");
        QTest::newRow("I0 cleared, I1 shown") << "I1" << "I0" << false;
        QTest::newRow("I1 cleared, I0 shown") << "I0" << "I1" << false;
        QTest::newRow("I1 cleared, I1 shown") << "I1" << "I1" << true;
        QTest::newRow("I0 cleared, I0 shown") << "I0" << "I0" << true;
        QTest::newRow("I0 cleared, shift map over I1") << "map" << "I0" << false;
        QTest::newRow("I1 cleared, shift map over I1") << "map" << "I1" << true;
    }
    void clearingAStackLeavesTheOtherOnView()
    {
        QFETCH(QString, shown);
        QFETCH(QString, cleared);
        QFETCH(bool, dropped);
        auto b = displayBody();
        b->SelectI1Files->setShowLatest(false);
        for (int i = 0; i < 2; ++i) {
            b->loadedI1(image(10 + i, 8000 + i, 100, 8, 8), i, 2, b->i1Serial);
            b->loadedI0(image(50 + i, 8000 + i, 100, 8, 8), i, 2, b->i0Serial);
        }
        b->SelectI0Files->select(1);
        if (shown == QLatin1String("I0"))
            b->ShowI0->setChecked(true);  // shows the I0 panel's entry
        else
            b->showData(1);
        if (shown == QLatin1String("map"))
            b->ShowShiftMap->setChecked(true);
        TiffData* before = b->dispA->data;
        QVERIFY(before);
        const QList<QAbstractButton*> radios = {b->ShowData, b->ShowI0, b->ShowShiftMap, b->ShowResAnalysis};
        QList<bool> checked;
        for (QAbstractButton* r : radios)
            checked << r->isChecked();
        Analyzed2DRes* overLayer = b->dispA->overLayer;
        const bool overLayerShown = b->dispA->showOverLayer;

        if (cleared == QLatin1String("I1"))
            b->clearI1Files();
        else
            b->clearI0Files();
        QCOMPARE(b->dispA->data, dropped ? nullptr : before);
        if (!dropped)
            QVERIFY(before->dispImage);
        QCOMPARE(b->dispA->overLayer.data(), overLayer);
        QCOMPARE(b->dispA->showOverLayer, overLayerShown);
        for (int i = 0; i < radios.size(); ++i)
            QCOMPARE(radios.at(i)->isChecked(), checked.at(i));
    }

    // An I1 load and then an I0 load through the loaders: the I1 image stays on the
    // display, drawn as before the I0 load, and Data stays checked.
    void i1StaysOnViewAfterAnI0Load()
    {
        QTemporaryDir dir;
        const QStringList i1 = rampFiles(dir.path(), "a", 2), i0 = rampFiles(dir.path(), "z", 2);
        auto b = displayBody();
        b->SelectI1Files->setShowLatest(true);
        b->SelectI0Files->setShowLatest(true);
        loadThrough(*b, true, i1);
        TiffData* shown = b->i1Images.at(1);
        QCOMPARE(b->dispA->data, shown);
        const QImage before = renderDisplay(*b);
        loadThrough(*b, false, i0);
        loadThrough(*b, false, i0);  // a second "New" load clears the first
        QCOMPARE(b->dispA->data, shown);
        QVERIFY(b->ShowData->isChecked());
        QCOMPARE(renderDisplay(*b), before);
    }

    void recolouringAnEmptyStack()
    {
        Body body;
        MessageLog log;
        body.cBarUpdating();
        body.cBarUpdated();
        QCOMPARE(log.count(QStringLiteral("cBarUpdated")), 1);
    }
};

LUMORA_TEST_MAIN(TestBodyStacks)
#include "tst_BodyStacks.moc"
