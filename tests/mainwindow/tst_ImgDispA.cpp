// The image display rendered headless: a detector image and a result map through the main
// colour bar, the fitted and filled view, zoom about the cursor, pan, area selection and
// Ctrl-zoom by sent events, the view picture, and the pixel-mask reader.
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <memory>

#include "Analyzed2DRes.h"
#include "ColorBar.h"
#include "ColorTables.h"
#include "ImgDispA.h"
#include "TestCommon.h"
#include "TiffData.h"

#include "BodyTestSupport.h"

namespace {
// A float image of w x h with pixel (x, y) = f(x, y), scaled over [lo, hi].
std::unique_ptr<TiffData> image(int w, int h, const std::function<double(int, int)>& f,
                                double lo = 0, double hi = 2)
{
    // The helper returns a raw pointer, so the unique_ptr takes ownership at once. The 0 is the
    // energy of the image, which plays no part in these display tests.
    std::unique_ptr<TiffData> d(bodytest::image(w, h, 0, f));
    // The range is set by hand, not taken from the pixels, so that expected colours are simple
    // fractions: over the default 0 to 2, a pixel of 1 lies at (1 - 0) / (2 - 0) = 0.5 of the bar.
    d->min = lo;
    d->max = hi;
    return d;
}

// Left half 0 (first colour), right half 1 (the middle of the bar).
std::unique_ptr<TiffData> halves(int w, int h)
{
    // The split is at w / 2 in integer division: for w = 100, columns 0 to 49 hold 0 and columns
    // 50 to 99 hold 1. With the default range the right half is therefore compared with
    // colour(0.5).
    return image(w, h, [w](int x, int) { return x < w / 2 ? 0.0 : 1.0; });
}

// Paints the widget synchronously into an image of its own size, without showing it, so a widget
// coordinate is also a coordinate in the returned picture.
QImage renderOf(QWidget& w)
{
    QImage img(w.size(), QImage::Format_RGB32);
    // Magenta marks pixels the widget left unpainted. Without it, a paint that skipped its
    // background could pass for one that drew it.
    img.fill(QColor(255, 0, 255));
    w.render(&img);
    return img;
}

QColor at(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

// Delivers one mouse event straight to the widget through sendEvent, so the handler has finished
// when this returns and the widget need not be visible. The event can live on the stack because
// sendEvent does not take ownership of it.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Qt reports the buttons held after the event, so a release of the single button leaves this
    // empty, while a press includes the button itself.
    Qt::MouseButtons buttons = Qt::NoButton;
    if (type == QEvent::MouseButtonPress)
        buttons = button;
    // A move carries no button of its own, only the held ones.
    if (type == QEvent::MouseMove) {
        buttons = button;
        button = Qt::NoButton;
    }
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, mods);
    QCoreApplication::sendEvent(w, &e);
}

// Plays a full gesture: press, a move to the midpoint, a move to the end, release, with the same
// modifiers throughout. The midpoint gives the handler an intermediate position to update from.
// With from equal to to, this is a click with two moves that go nowhere.
void drag(QWidget* w, QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier,
          Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(w, QEvent::MouseButtonPress, from, button, mods);
    sendMouse(w, QEvent::MouseMove, (from + to) / 2, button, mods);
    sendMouse(w, QEvent::MouseMove, to, button, mods);
    sendMouse(w, QEvent::MouseButtonRelease, to, button, mods);
}

// A delta of 120 is one notch of an ordinary wheel. It is passed as the angle delta and the pixel
// delta is left empty. A positive delta zooms in, which shrinks the view.
void sendWheel(QWidget* w, QPoint pos, int delta = 120)
{
    QWheelEvent e(QPointF(pos), w->mapToGlobal(QPointF(pos)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

QRectF viewOf(const ImgDispA& d) { return QRectF(d.viewX, d.viewY, d.viewW, d.viewH); }
// Width and height keep their sign here: setSelectedArea may store a negative width, and the tests
// compare it as stored.
QRectF areaOf(const ImgDispA& d) { return QRectF(d.areaX, d.areaY, d.areaW, d.areaH); }

// QVERIFY returns from this helper alone, so after a failed open the calling test goes on, with
// the failure already recorded. The QFile closes on leaving, so the text is flushed before the
// mask reader opens the path.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}
}

// Fixture whose tests share one colour bar and one temporary directory. The bar is installed as
// the global mainColorBar for the whole run and its limits are reset before each test and data
// row, so a test may change them freely. Displays, images and maps are local to each test and are
// handed to the display as plain pointers.
class TestImgDispA : public QObject {
    Q_OBJECT

    std::unique_ptr<ColorBar> bar;
    QTemporaryDir tmp;

    // Expected colours come from the same bar the display uses, so they follow the colour table.
    // The argument is the position within the range, 0 for its lower end and 1 for its upper end.
    QColor colour(double u) { return bar->colorOf(u); }

    // A display of w x h showing a w x h image, so that widget and image pixels coincide.
    void oneToOne(ImgDispA& d, TiffData* img)
    {
        // The size has to be set before the data, because the first image fits the view to the
        // size the widget has at that moment.
        d.resize(img->width, img->height);
        d.setData(img);
        // Checks the precondition the callers rely on: with a scale of 1 and no offset, mouse
        // positions can be read directly as image coordinates.
        QCOMPARE(viewOf(d), QRectF(0, 0, img->width, img->height));
    }

private slots:
    void initTestCase()
    {
        initColorTables();
        bar = std::make_unique<ColorBar>();
        // The global borrows the bar, and the fixture keeps ownership.
        mainColorBar = bar.get();
        QVERIFY(tmp.isValid());
    }
    // Clears the global while the bar still exists; the member is destroyed later with the
    // fixture, and the pointer would dangle from then on.
    void cleanupTestCase() { mainColorBar = nullptr; }
    void init()
    {
        // Needed because recolouredImageIsReadAtEachUse leaves hi at 0.25, which would shift the
        // colours expected by later tests.
        bar->lo = 0;
        bar->hi = 1;
    }

    void freshDisplay()
    {
        ImgDispA d;
        QVERIFY(!d.data && !d.overLayer && !d.image() && !d.shownImage());
        QCOMPARE(viewOf(d), QRectF(0, 0, 0, 0));
        QVERIFY(!d.showOverLayer && !d.selecting && !d.areaSelected && !d.resetMax);
        QVERIFY(d.viewImage().isNull());
        d.resize(50, 40);
        d.resetImageViewWindow();  // nothing without an image
        QCOMPARE(viewOf(d), QRectF(0, 0, 0, 0));
        // An empty view must still paint the background and must not divide by its zero width or
        // height.
        const QImage img = renderOf(d);
        QCOMPARE(at(img, 25, 20), QColor(Qt::white));
    }

    void resetView_data()
    {
        QTest::addColumn<QSize>("imageSize");
        QTest::addColumn<QSize>("widget");
        QTest::addColumn<bool>("resetMax");
        QTest::addColumn<QRectF>("view");
        // Fit uses the smaller of the two scales and centres the rest. Here they are 400 / 100 = 4
        // and 400 / 50 = 8, so 4 is taken: the view is 400 / 4 = 100 pixels each way and starts at
        // y = (50 - 100) / 2 = -25.
        QTest::newRow("wide fit") << QSize(100, 50) << QSize(400, 400) << false
                                  << QRectF(0, -25, 100, 100);
        // Fill uses the larger scale, 8, so the view is 400 / 8 = 50 pixels each way and the image
        // is cut at the left and right, starting at x = (100 - 50) / 2 = 25.
        QTest::newRow("wide fill") << QSize(100, 50) << QSize(400, 400) << true
                                   << QRectF(25, 0, 50, 50);
        QTest::newRow("tall fit") << QSize(50, 100) << QSize(400, 400) << false
                                  << QRectF(-25, 0, 100, 100);
        QTest::newRow("tall fill") << QSize(50, 100) << QSize(400, 400) << true
                                   << QRectF(0, 25, 50, 50);
        // The widget's shape counts as well: the scales are 4 and 2, fit takes 2, and the view
        // becomes 200 x 100 starting at x = (100 - 200) / 2 = -50.
        QTest::newRow("wide widget fit") << QSize(100, 100) << QSize(400, 200) << false
                                         << QRectF(-50, 0, 200, 100);
        QTest::newRow("wide widget fill") << QSize(100, 100) << QSize(400, 200) << true
                                          << QRectF(0, 25, 100, 50);
        // With a zero side there is no scale to compute, so the view falls back to the whole
        // image, whichever mode is set.
        QTest::newRow("zero widget") << QSize(100, 50) << QSize(0, 0) << false
                                     << QRectF(0, 0, 100, 50);
        QTest::newRow("zero-height widget") << QSize(100, 50) << QSize(30, 0) << true
                                            << QRectF(0, 0, 100, 50);
    }
    void resetView()
    {
        QFETCH(QSize, imageSize);
        QFETCH(QSize, widget);
        QFETCH(bool, resetMax);
        QFETCH(QRectF, view);
        ImgDispA d;
        d.resize(widget);
        // Set before the data, since the first setData already computes the view with this flag.
        d.setResetMax(resetMax);
        auto img = halves(imageSize.width(), imageSize.height());
        d.setData(img.get());
        // Compares pointers: the display hands out the data's own picture, not a copy.
        QCOMPARE(d.image(), img->dispImage);
        QCOMPARE(viewOf(d), view);
        // Reset again gives the same view.
        d.resetImageViewWindow();
        QCOMPARE(viewOf(d), view);
        // A widget with a zero side has no pixels to render into.
        if (!widget.isEmpty())
            renderOf(d);
    }

    void laterImagesKeepTheView()
    {
        ImgDispA d;
        d.resize(400, 400);
        auto first = halves(100, 50);
        auto second = halves(30, 60);
        d.setData(first.get());
        const QRectF fitted = viewOf(d);
        // Only the first image fits the view. A later one keeps it, even with another size, so a
        // user stepping through a stack does not lose the zoom.
        d.setData(second.get());
        QCOMPARE(viewOf(d), fitted);
        d.setResetMax(true);  // stored only
        QCOMPARE(viewOf(d), fitted);
        d.resetImageViewWindow();
        // Fill for 30 x 60 in a square widget: the larger scale is 400 / 30, so the view is 30 x
        // 30 and starts at y = (60 - 30) / 2 = 15.
        QCOMPARE(viewOf(d), QRectF(0, 15, 30, 30));
        d.setData(nullptr);
        QVERIFY(!d.image());
        QCOMPARE(at(renderOf(d), 200, 200), QColor(Qt::white));
    }

    void drawsTheImageInTheFittedView()
    {
        ImgDispA d;
        d.resize(400, 400);
        auto img = halves(100, 50);
        img->colorBar = bar.get();
        d.setData(img.get());
        const QImage shot = renderOf(d);
        // Bands of background above and below, the image 4 screen pixels per pixel.
        QCOMPARE(at(shot, 200, 50), QColor(Qt::white));
        QCOMPARE(at(shot, 200, 350), QColor(Qt::white));
        QCOMPARE(at(shot, 100, 200), colour(0));
        QCOMPARE(at(shot, 300, 200), colour(0.5));
        // Samples close to the edges. The view starts at y = -25 with 4 screen pixels per image
        // pixel, so the image covers rows 100 to 299 and the halves meet at column 200. Point
        // (196, 104) is image pixel (49, 1), and (204, 295) is pixel (51, 48).
        QCOMPARE(at(shot, 196, 104), colour(0));
        QCOMPARE(at(shot, 204, 295), colour(0.5));
        // The bar shows the image's range; overlays map image pixels to the screen.
        QCOMPARE(bar->min, 0.0);
        QCOMPARE(bar->max, 2.0);
        // The mapping is (real - view origin) * 4: 50 * 4 = 200 across and (0 + 25) * 4 = 100
        // down. The reverse gives 300 / 4 - 25 = 50.
        QCOMPARE(d.coord.realToScreenX(50), 200.0);
        QCOMPARE(d.coord.realToScreenY(0), 100.0);
        QCOMPARE(d.coord.screenToRealY(300), 50.0);
    }

    void overlaysDrawOnTop()
    {
        ImgDispA d;
        d.resize(40, 40);
        auto img = halves(40, 40);
        d.setData(img.get());
        // The signal is emitted during the paint with the active painter, so the slot must draw at
        // once and must not keep the pointer.
        connect(&d, &DispA::drawImage2, &d, [&d](QPainter* p) {
            p->fillRect(QRectF(d.coord.realToScreenX(10), d.coord.realToScreenY(10), 2, 2),
                        Qt::red);
        });
        const QImage shot = renderOf(d);
        QCOMPARE(at(shot, 10, 10), QColor(Qt::red));
        // The 2 x 2 square covers pixels 10 and 11, so pixel 12 still shows the image beneath.
        QCOMPARE(at(shot, 12, 12), colour(0));
    }

    // Recolouring frees and rebuilds the display image; the display must follow it.
    void recolouredImageIsReadAtEachUse()
    {
        ImgDispA d;
        d.resize(40, 20);
        auto img = halves(40, 20);
        d.setData(img.get());
        QCOMPARE(at(renderOf(d), 30, 10), colour(0.5));
        bar->hi = 0.25;  // the middle of the range now maps to the last colour
        // The display is not told about the rebuild. A picture pointer kept from setData would now
        // refer to freed memory, so the paint, shownImage and viewImage have to fetch it from the
        // data again.
        img->makeDispImage();
        QCOMPARE(at(renderOf(d), 30, 10), QColor(Qt::white));
        QCOMPARE(d.shownImage(), img->dispImage);
        const QImage part = d.viewImage();
        // One more than the view each way, because the pixels at both corners are included:
        // columns 0 to 40 and rows 0 to 20.
        QCOMPARE(part.size(), QSize(41, 21));
        QCOMPARE(part.pixelColor(30, 10), QColor(Qt::white));
    }

    void overLayer_data()
    {
        QTest::addColumn<int>("scale");  // 0 values, 1 fixed, 2 processed
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        // The value range of the map itself, -1 to 3. The other rows expect the bar to show the
        // fixed or the processed limits instead.
        QTest::newRow("values") << 0 << -1.0 << 3.0;
        QTest::newRow("fixed") << 1 << -10.0 << 10.0;
        QTest::newRow("processed") << 2 << 0.5 << 1.5;
    }
    void overLayer()
    {
        QFETCH(int, scale);
        QFETCH(double, lo);
        QFETCH(double, hi);
        ImgDispA d;
        d.resize(80, 40);
        auto img = halves(80, 40);
        d.setData(img.get());
        Analyzed2DRes map(QStringLiteral("m"));
        AnalyzeCond ac;
        ac.width = 8;
        ac.height = 4;
        map.setAnalyzeCond(ac);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                map.setData(x, y, 0, 0, x < 4 ? -1.0 : x < 6 ? 1.0 : 3.0);
        // The map is coloured here, before the scale settings below change, so its pixels stay
        // coloured over -1 to 3 in all three rows: -1 is the first colour and 1 the middle. The
        // settings then affect just the range shown on the bar.
        map.genImg();
        map.fixedMin = -10;
        map.fixedMax = 10;
        map.fixedScale = scale == 1;
        map.procMin = 0.5;
        map.procMax = 1.5;
        map.procSelected = scale == 2;
        d.overLayer = &map;
        d.showOverLayer = true;
        // The view is in map cells while the overlay is shown, so it is set to the 8 x 4 map by
        // hand. At 10 screen pixels per cell, (5, 5) is cell (0, 0) with -1 and (55, 35) is cell
        // (5, 3) with 1.
        d.viewX = d.viewY = 0;
        d.viewW = 8;
        d.viewH = 4;
        const QImage shot = renderOf(d);
        QCOMPARE(at(shot, 5, 5), colour(0));
        QCOMPARE(at(shot, 55, 35), colour(0.5));
        QCOMPARE(bar->min, lo);
        QCOMPARE(bar->max, hi);
        QCOMPARE(d.shownImage(), map.image);
        QCOMPARE(d.viewImage().size(), QSize(9, 5));

        // A map without a valid image yet, or no map, shows the background only.
        map.imageValid = false;
        QCOMPARE(at(renderOf(d), 5, 5), QColor(Qt::white));
        d.overLayer = nullptr;
        QCOMPARE(at(renderOf(d), 5, 5), QColor(Qt::white));
        // While the overlay is switched on, its absence yields no picture at all; the detector
        // image, still set, does not step in.
        QVERIFY(d.viewImage().isNull());
        // Back to the detector image under the same 8 x 4 view, where (5, 5) falls on its pixel
        // (0, 0), a 0.
        d.setShowOverLayer(false);
        QCOMPARE(at(renderOf(d), 5, 5), colour(0));
        d.showOverLayer = true;
        d.overLayer = &map;
        // Both objects belong to the test, the map even on the stack, so clearing may forget the
        // pointers but must not delete what they point to.
        d.clearData();
        QVERIFY(!d.data && !d.overLayer && !d.shownImage());
    }

    void viewImageCorners_data()
    {
        QTest::addColumn<QRectF>("view");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("firstPixelOf");  // image pixel at the copy's (0, 0)
        // Both corners are truncated and included: 10.7 and 40.7 give columns 10 to 40, which is
        // 31, and 20.2 and 30.2 give rows 20 to 30, which is 11.
        QTest::newRow("fractional") << QRectF(10.7, 20.2, 30, 10) << QSize(31, 11) << QPoint(10, 20);
        QTest::newRow("whole") << QRectF(0, 0, 100, 50) << QSize(101, 51) << QPoint(0, 0);
        QTest::newRow("one pixel") << QRectF(3, 4, 0.5, 0.5) << QSize(1, 1) << QPoint(3, 4);
        // The view runs past the right and bottom edges of the 100 x 50 image, yet the copy keeps
        // the full size of the view and is not clipped.
        QTest::newRow("beyond") << QRectF(90, 45, 20, 10) << QSize(21, 11) << QPoint(90, 45);
    }
    void viewImageCorners()
    {
        QFETCH(QRectF, view);
        QFETCH(QSize, size);
        QFETCH(QPoint, firstPixelOf);
        ImgDispA d;
        d.resize(100, 100);
        // A pattern that exposes a copy off by one: the right and lower neighbours of a 0 are 2.
        // Rounding 10.7 up to 11 would read pixel (11, 20), where 11 + 40 = 51 gives 0, instead of
        // pixel (10, 20), which holds 2.
        auto img = image(100, 50, [](int x, int y) { return (x + 2 * y) % 3 == 0 ? 0.0 : 2.0; });
        d.setData(img.get());
        d.viewX = view.x();
        d.viewY = view.y();
        d.viewW = view.width();
        d.viewH = view.height();
        const QImage part = d.viewImage();
        QCOMPARE(part.size(), size);
        QCOMPARE(part.pixel(0, 0), img->dispImage->pixel(firstPixelOf));
    }

    void selectAndRightClick()
    {
        ImgDispA d;
        auto img = halves(100, 100);
        oneToOne(d, img.get());
        QSignalSpy selected(&d, &ImgDispA::newAreaSelected);
        QSignalSpy moved(&d, &ImgDispA::mouseMoved);
        QSignalSpy right(&d, &ImgDispA::mouseRPressed);

        // Dragged up and to the left, so the area has to be put in order: its origin is the end of
        // the drag and its size is positive.
        drag(&d, QPoint(30, 40), QPoint(10, 20));
        QCOMPARE(areaOf(d), QRectF(10, 20, 20, 20));
        QVERIFY(d.areaSelected);
        QVERIFY(!d.selecting);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(moved.count(), 0);  // not during a drag
        QCOMPARE(viewOf(d), QRectF(0, 0, 100, 100));
        QVERIFY(d.isInSelectedArea(10, 20));
        // The far edge belongs to the area: 10 + 20 = 30 is still inside and 31 is not.
        QVERIFY(d.isInSelectedArea(30, 40));
        QVERIFY(!d.isInSelectedArea(31, 40));
        QVERIFY(!d.isInSelectedArea(10, 19));

        // A click leaves a zero-sized area at the click and keeps the selected flag.
        sendMouse(&d, QEvent::MouseButtonPress, QPoint(60, 70), Qt::LeftButton);
        QVERIFY(d.selecting);
        sendMouse(&d, QEvent::MouseButtonRelease, QPoint(60, 70), Qt::LeftButton);
        QCOMPARE(areaOf(d), QRectF(60, 70, 0, 0));
        QVERIFY(d.areaSelected);
        QCOMPARE(selected.count(), 1);
        // Brings back the area that the click replaced.
        d.recallOldSelectedArea();
        QCOMPARE(areaOf(d), QRectF(10, 20, 20, 20));

        // A drag along a line selects nothing either.
        drag(&d, QPoint(5, 5), QPoint(50, 5));
        QCOMPARE(selected.count(), 1);

        // The right button acts on the press: it signals once and drops the area together with its
        // flag. The release adds nothing.
        sendMouse(&d, QEvent::MouseButtonPress, QPoint(50, 50), Qt::RightButton);
        QCOMPARE(right.count(), 1);
        QVERIFY(!d.areaSelected && !d.selecting);
        QCOMPARE(areaOf(d), QRectF(0, 0, 0, 0));
        sendMouse(&d, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::RightButton);
        QCOMPARE(right.count(), 1);
        // With nothing selected there is no restriction, so even a point outside the image counts
        // as inside.
        QVERIFY(d.isInSelectedArea(-5, 1000));

        // Moving with no button reports the image point, image or not.
        sendMouse(&d, QEvent::MouseMove, QPoint(40, 60), Qt::NoButton);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(0).toDouble(), 40.0);
        QCOMPARE(moved.at(0).at(1).toDouble(), 60.0);
        d.setData(nullptr);
        sendMouse(&d, QEvent::MouseMove, QPoint(20, 10), Qt::NoButton);
        QCOMPARE(moved.count(), 2);
    }

    void selectionInAZoomedView()
    {
        ImgDispA d;
        d.resize(100, 100);
        auto img = halves(100, 100);
        d.setData(img.get());
        // The view is written directly and no paint follows, so the mouse handler must derive its
        // mapping from these fields and not from an earlier paint.
        d.viewX = 10;
        d.viewY = 20;
        d.viewW = 50;
        d.viewH = 25;
        QSignalSpy moved(&d, &ImgDispA::mouseMoved);
        sendMouse(&d, QEvent::MouseMove, QPoint(40, 60), Qt::NoButton);
        QCOMPARE(moved.count(), 1);
        // Across 10 + 40 * 50 / 100 = 30, and down 20 + 60 * 25 / 100 = 35.
        QCOMPARE(moved.at(0).at(0).toDouble(), 30.0);
        QCOMPARE(moved.at(0).at(1).toDouble(), 35.0);
        drag(&d, QPoint(20, 40), QPoint(60, 80));
        // The corners map to (20, 30) and (40, 40), so the area is stored in image pixels, not
        // screen pixels.
        QCOMPARE(areaOf(d), QRectF(20, 30, 20, 10));
    }

    void dragNeedsADisplayImage()
    {
        ImgDispA d;
        d.resize(100, 100);
        // Without an image nothing fits the view, so it is given a size by hand to make the
        // mapping usable.
        d.viewW = d.viewH = 100;
        QSignalSpy selected(&d, &ImgDispA::newAreaSelected);
        QSignalSpy moved(&d, &ImgDispA::mouseMoved);
        drag(&d, QPoint(30, 40), QPoint(10, 20));
        // The press still places an empty area at its point, but without an image the moves do not
        // stretch it and the release selects nothing.
        QCOMPARE(areaOf(d), QRectF(30, 40, 0, 0));
        QVERIFY(!d.areaSelected);
        QCOMPARE(selected.count(), 0);
        QCOMPARE(moved.count(), 0);
        drag(&d, QPoint(30, 40), QPoint(10, 20), Qt::ShiftModifier);
        QCOMPARE(viewOf(d), QRectF(0, 0, 100, 100));
    }

    void ctrlDragZoomsIntoTheRectangle()
    {
        ImgDispA d;
        auto img = halves(100, 100);
        oneToOne(d, img.get());
        QSignalSpy selected(&d, &ImgDispA::newAreaSelected);
        drag(&d, QPoint(80, 10), QPoint(40, 30), Qt::ControlModifier);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(areaOf(d), QRectF(40, 10, 40, 20));
        // The view takes the rectangle as drawn, without keeping the proportions: 100 / 40 = 2.5
        // screen pixels per image pixel across and 100 / 20 = 5 down. Hence (60 - 40) * 2.5 = 50
        // and (20 - 10) * 5 = 50 below.
        QCOMPARE(viewOf(d), QRectF(40, 10, 40, 20));
        QCOMPARE(d.coord.realToScreenX(60), 50.0);
        QCOMPARE(d.coord.realToScreenY(20), 50.0);
        // A Ctrl-click does not collapse the view.
        drag(&d, QPoint(50, 50), QPoint(50, 50), Qt::ControlModifier);
        QCOMPARE(viewOf(d), QRectF(40, 10, 40, 20));
        QCOMPARE(selected.count(), 1);
    }

    void zoomInUsesOnlyARealArea()
    {
        ImgDispA d;
        auto img = halves(100, 100);
        oneToOne(d, img.get());
        d.setViewWAsSelectedArea();  // nothing selected
        QCOMPARE(viewOf(d), QRectF(0, 0, 100, 100));
        drag(&d, QPoint(10, 20), QPoint(30, 60));
        // The click empties the area but leaves areaSelected true, so the zoom cannot rely on the
        // flag alone and has to check the size too. A zero-sized view would break the mapping.
        sendMouse(&d, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
        sendMouse(&d, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton);
        QVERIFY(d.areaSelected);
        d.setViewWAsSelectedArea();  // the click left a zero-sized area
        QCOMPARE(viewOf(d), QRectF(0, 0, 100, 100));
        const QImage shot = renderOf(d);
        QCOMPARE(at(shot, 70, 50), colour(0.5));

        QSignalSpy selected(&d, &ImgDispA::newAreaSelected);
        // Takes two corners, not a corner and a size, and stores the signed difference 20 - 60 =
        // -40. Setting the area from code emits no signal. The zoom puts it in order: x = 60 - 40
        // = 20, width 40.
        d.setSelectedArea(60, 10, 20, 30);  // corners in either order
        QCOMPARE(selected.count(), 0);
        QCOMPARE(areaOf(d), QRectF(60, 10, -40, 20));
        d.setViewWAsSelectedArea();
        QCOMPARE(viewOf(d), QRectF(20, 10, 40, 20));
        // Zero width but a real height: one empty side is enough for the zoom to be ignored.
        d.setSelectedArea(10, 10, 10, 40);
        d.setViewWAsSelectedArea();
        QCOMPARE(viewOf(d), QRectF(20, 10, 40, 20));
    }

    void shiftDragPans()
    {
        ImgDispA d;
        auto img = halves(100, 100);
        oneToOne(d, img.get());
        const QRectF area = areaOf(d);
        drag(&d, QPoint(50, 50), QPoint(60, 54), Qt::ShiftModifier);
        // The image follows the pointer, so the view moves the other way: 10 pixels to the right
        // at scale 1 takes its origin to -10.
        QCOMPARE(viewOf(d), QRectF(-10, -4, 100, 100));
        QCOMPARE(areaOf(d), area);
        // The mapping is already up to date without a paint: screen 10 is image 10 - 10 = 0.
        QCOMPARE(d.coord.screenToRealX(10), 0.0);
        d.panEnabled = false;
        drag(&d, QPoint(50, 50), QPoint(60, 54), Qt::ShiftModifier);
        QCOMPARE(viewOf(d), QRectF(-10, -4, 100, 100));
    }

    void wheel_data()
    {
        QTest::addColumn<QPointF>("where");  // fraction of the widget
        QTest::addColumn<bool>("scalesW");
        QTest::addColumn<bool>("scalesH");
        // Near the left or right edge the wheel scales the height alone, and near the top or
        // bottom the width alone. Elsewhere it scales both.
        QTest::newRow("left") << QPointF(0.05, 0.5) << false << true;
        QTest::newRow("right") << QPointF(0.95, 0.5) << false << true;
        QTest::newRow("top") << QPointF(0.5, 0.05) << true << false;
        QTest::newRow("bottom") << QPointF(0.5, 0.95) << true << false;
        // The corner lies near two edges, and the left one wins, so the height is scaled.
        QTest::newRow("top-left corner") << QPointF(0.05, 0.05) << false << true;
        QTest::newRow("centre") << QPointF(0.5, 0.5) << true << true;
        QTest::newRow("off centre") << QPointF(0.3, 0.7) << true << true;
    }
    void wheel()
    {
        QFETCH(QPointF, where);
        QFETCH(bool, scalesW);
        QFETCH(bool, scalesH);
        ImgDispA d;
        d.resize(200, 100);
        d.viewX = 10;
        d.viewY = 20;
        d.viewW = 50;
        d.viewH = 40;
        const QPoint pos(int(where.x() * 200), int(where.y() * 100));
        // Works out the image point under the pointer from the view fields alone, independently of
        // d.coord, so an error in the mapping cannot hide itself.
        auto pointed = [&d, pos] {
            return QPointF(d.viewX + d.viewW * pos.x() / 200.0,
                           d.viewY + d.viewH * pos.y() / 100.0);
        };
        // The wheel acts at the pointer position of the last move.
        sendMouse(&d, QEvent::MouseMove, pos, Qt::NoButton);
        // Zooming has to keep this point under the pointer. At the centre it is x = 10 + 50 / 2 =
        // 35; the width shrinks to 50 / 1.1, about 45.45, so the origin moves to about 12.27.
        const QPointF before = pointed();
        sendWheel(&d, pos, 120);
        QCOMPARE(d.viewW, scalesW ? 50 / 1.1 : 50.0);
        QCOMPARE(d.viewH, scalesH ? 40 / 1.1 : 40.0);
        QVERIFY(std::abs(pointed().x() - before.x()) < 1e-9);
        QVERIFY(std::abs(pointed().y() - before.y()) < 1e-9);
        // The mapping follows without a paint.
        QVERIFY(std::abs(d.coord.screenToRealX(pos.x()) - before.x()) < 1e-9);
        sendWheel(&d, pos, -120);
        // Compared with a tolerance, since dividing by 1.1 and multiplying again need not give
        // exactly 50.
        QVERIFY(std::abs(d.viewW - 50) < 1e-9);
        QVERIFY(std::abs(d.viewH - 40) < 1e-9);
        QVERIFY(std::abs(pointed().x() - before.x()) < 1e-9);

        d.zoomEnabled = false;
        const QRectF v = viewOf(d);
        sendWheel(&d, pos, 120);
        QCOMPARE(viewOf(d), v);
    }

    // The batch language places the pointer before anything has been painted.
    void realMousePosBeforeTheFirstPaint()
    {
        ImgDispA d;
        d.resize(400, 400);
        auto img = halves(100, 50);
        d.setData(img.get());
        QSignalSpy moved(&d, &ImgDispA::mouseMoved);
        d.setRealMousePos(30, 10);
        // The fitted view is 100 x 100 from (0, -25) at 4 screen pixels per image pixel: 30 * 4 =
        // 120 and (10 + 25) * 4 = 140.
        QCOMPARE(d.mouse.x, 120);
        QCOMPARE(d.mouse.y, 140);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(0).toDouble(), 30.0);
        QCOMPARE(moved.at(0).at(1).toDouble(), 10.0);

        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // A repaint waits for the event loop, which does not run here, so the call must use the
        // current widget size. The view is kept, the scale drops to 2, and the pointer lands at 60
        // and (10 + 25) * 2 = 70.
        d.resize(200, 200);  // no paint before the next call
        d.setRealMousePos(30, 10);
        QCOMPARE(d.mouse.x, 60);
        QCOMPARE(d.mouse.y, 70);
    }

    void zeroSizedWidget()
    {
        ImgDispA d;
        d.resize(0, 0);
        auto img = halves(10, 8);
        d.setData(img.get());
        QCOMPARE(viewOf(d), QRectF(0, 0, 10, 8));
        sendWheel(&d, QPoint(0, 0));
        QCOMPARE(viewOf(d), QRectF(0, 0, 10, 8));
        d.setRealMousePos(3, 3);
        // A mapping divided by the zero width would give infinity or NaN here.
        QVERIFY(std::isfinite(d.coord.screenToRealX(0)));
        d.resize(100, 80);
        QImage shot(100, 80, QImage::Format_RGB32);
        d.render(&shot);
        QCOMPARE(at(shot, 20, 40), colour(0));
    }

    void loadPixelMask_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("cell");  // (5, 3) of an 8 x 6 mask
        // The cell set by "5 3 1" first (mode 1 never raises it), then the line under test.
        const QByteArray set = "# Size 8 6\n5 3 1\n";
        // Mode 0 writes the value, mode 1 can only clear a cell, mode 2 can only set one, and the
        // unlisted mode 7 acts like 0. Any nonzero value counts as 1, so 2.5 stores 1, and a
        // missing third number reads as 0.
        const struct {
            const char* line;
            int after1[4];  // modes 0, 1, 2, 7 with the cell at 1
            int after0[4];  // the same with the cell at 0
        } rows[] = {
            {"5 3 0", {0, 0, 1, 0}, {0, 0, 0, 0}},
            {"5 3 2.5", {1, 0, 1, 1}, {1, 0, 1, 1}},
            {"5 3", {0, 0, 1, 0}, {0, 0, 0, 0}},
        };
        const int modes[4] = {0, 1, 2, 7};
        for (const auto& r : rows) {
            for (int m = 0; m < 4; ++m) {
                QTest::addRow("1 then \"%s\" mode %d", r.line, modes[m])
                    << set + r.line + "\n" << modes[m] << r.after1[m];
                QTest::addRow("0 then \"%s\" mode %d", r.line, modes[m])
                    << QByteArray("# Size 8 6\n") + r.line + "\n" << modes[m] << r.after0[m];
            }
        }
        QTest::newRow("comment cut") << QByteArray("# Size 8 6\n5 3 1 # bad pixel\n") << 0 << 1;
        QTest::newRow("blanks simplified") << QByteArray("# Size 8 6\n  5\t\t3   1  \n") << 0 << 1;
        // In mode 0 a parsed "5 3 0" would clear the cell, so the 1 that remains shows the line
        // was skipped.
        QTest::newRow("comment only") << set + "# 5 3 0\n" << 0 << 1;
        // Mode 2 cannot clear a cell, so the expected 0 can come only from the size line starting
        // a new mask.
        QTest::newRow("size line re-zeroes") << set + "# Size 8 6\n" << 2 << 0;
    }
    void loadPixelMask()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, mode);
        QFETCH(int, cell);
        const QString path = tmp.filePath(QStringLiteral("mask.txt"));
        writeFile(path, text);
        PixelMask mask;
        // Both flags start true so that the check below proves the loader resets them.
        mask.use = mask.valid = true;
        QVERIFY(ImgDispA::loadPixelMask(mask, path, mode));
        QCOMPARE(mask.width, 8);
        QCOMPARE(mask.height, 6);
        QCOMPARE(mask.bits.size(), size_t(48));
        QVERIFY(!mask.use && !mask.valid);
        // Cells are stored row by row, x + width * y, so (5, 3) is index 5 + 8 * 3 = 29.
        QCOMPARE(int(mask.bits[5 + 8 * 3]), cell);
        int others = 0;
        for (size_t i = 0; i < mask.bits.size(); ++i)
            others += i == 5 + 8 * 3 ? 0 : mask.bits[i];
        QCOMPARE(others, 0);
    }

    void pixelMaskKeepsOrClearsAnExistingMask()
    {
        const QString path = tmp.filePath(QStringLiteral("nosize.txt"));
        // No size line, so the mask's own 4 x 3 applies. The last four lines lie outside it and
        // must be skipped by checking x and y separately: "4 0 1" would give index 4, which is a
        // valid cell but belongs to (0, 1).
        writeFile(path, "1 2 1\n2 1 0\n9 9 1\n-1 0 1\n4 0 1\n0 4 1\n");
        PixelMask mask;
        mask.width = 4;
        mask.height = 3;
        mask.bits.assign(12, 1);
        PixelMask kept = mask;
        QVERIFY(ImgDispA::loadPixelMask(kept, path, 2));
        // Mode 2 leaves the mask full: "2 1 0" cannot clear a cell.
        QCOMPARE(kept.bits, std::vector<uchar>(12, 1));
        PixelMask cut = mask;
        QVERIFY(ImgDispA::loadPixelMask(cut, path, 1));
        std::vector<uchar> expect(12, 1);
        expect[2 + 4 * 1] = 0;
        QCOMPARE(cut.bits, expect);
        // Mode 0 empties the existing mask before reading, so of twelve set cells only (1, 2), at
        // index 1 + 4 * 2 = 9, is set afterwards.
        QVERIFY(ImgDispA::loadPixelMask(mask, path, 0));
        std::vector<uchar> fresh(12, 0);
        fresh[1 + 4 * 2] = 1;
        QCOMPARE(mask.bits, fresh);
    }

    void pixelMaskBadSizes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("negative size") << QByteArray("# Size -5 4\n1 1 1\n");
        QTest::newRow("zero height") << QByteArray("# Size 5 0\n1 0 1\n");
        QTest::newRow("words") << QByteArray("# Size wide high\n0 0 1\n");
        QTest::newRow("above the cap") << QByteArray("# Size 100000 100000\n1 1 1\n");
        // Each side fits an int but the product does not, so the size check has to multiply in a
        // wider type; a wrapped product could slip under the cap.
        QTest::newRow("overflowing") << QByteArray("# Size 2147483647 2147483647\n1 1 1\n");
    }
    void pixelMaskBadSizes()
    {
        QFETCH(QByteArray, text);
        const QString path = tmp.filePath(QStringLiteral("bad.txt"));
        writeFile(path, text);
        PixelMask mask;
        // Besides hiding the message, this makes the test fail if no matching one arrives.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Pixel mask .* refused"));
        // A refused size still counts as a successful read; the mask is simply left without cells,
        // and the cell line after it has nowhere to go.
        QVERIFY(ImgDispA::loadPixelMask(mask, path, 0));
        QVERIFY(mask.bits.empty());
        QCOMPARE(mask.width * mask.height, 0);
    }

    void pixelMaskMissingFile()
    {
        const QString path = tmp.filePath(QStringLiteral("missing.txt"));
        PixelMask mask;
        mask.width = 2;
        mask.height = 2;
        mask.bits.assign(4, 1);
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Can't Open \"%1\"").arg(path)));
        // False means the file could not be opened. The mask is then untouched, although mode 0
        // would otherwise have emptied it.
        QVERIFY(!ImgDispA::loadPixelMask(mask, path, 0));
        QCOMPARE(mask.bits, std::vector<uchar>(4, 1));
    }

    void pixelMaskLinesBeforeTheSize()
    {
        const QString path = tmp.filePath(QStringLiteral("early.txt"));
        writeFile(path, "5 3 1\n# Size 8 6\n1 1 1\n");
        PixelMask mask;
        QVERIFY(ImgDispA::loadPixelMask(mask, path, 2));
        QCOMPARE(mask.bits.size(), size_t(48));
        // A cell given before the size line does not survive, even in mode 2, because the size
        // line starts from zeros.
        QCOMPARE(int(mask.bits[5 + 8 * 3]), 0);
        QCOMPARE(int(mask.bits[1 + 8 * 1]), 1);
    }
};

LUMORA_TEST_MAIN(TestImgDispA)
#include "tst_ImgDispA.moc"
