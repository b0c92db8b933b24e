/*
 * Checks the colour bar as a colour map and as a widget with two draggable markers, lo and hi,
 * which stretch the ramp between them. A value from 0 to 1 is scaled by the markers and looked up
 * as a colour or as raw pixel bytes; the same ramp is painted into a pixmap of fixed size that is
 * fitted to the widget. Synthetic mouse events press, move and release a marker, and the tests
 * watch the markers, the pixmap and the two signals. Setting a field directly does not repaint the
 * pixmap, so such tests call paintCBar before reading it.
 */
#include "TestCommon.h"

#include "ColorBar.h"
#include "ColorTables.h"

#include <QSignalSpy>
#include <limits>

namespace {
// Delivers the event synchronously, so the caller can check the bar on the next line and no window
// needs to be shown. As in Qt, a release no longer lists its own button among those held. A move
// reports no button either, so a drag works only through the state the bar kept from the press.
void sendMouse(QWidget* w, QEvent::Type type, QPointF pos)
{
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton
                                                                         : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Both tables start with black and end with white, so these two hold for either format.
const QColor first(0, 0, 0);
const QColor last(255, 255, 255);
const QColor markerColor(0, 192, 255);
}

class TestColorBar : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the other tests, because a bar paints its ramp as soon as it is made.
    void initTestCase() { initColorTables(); }

    void freshBar()
    {
        ColorBar bar;
        QCOMPARE(bar.colorFormat, 24);
        QCOMPARE(bar.lo, 0.0);
        QCOMPARE(bar.hi, 1.0);
        // Points at a marker even when no drag is going on, so it is never null at the start.
        QCOMPARE(bar.dragged, &bar.lo);
        QVERIFY(!bar.dragging);
        QCOMPARE(bar.pixmap.size(), QSize(20, 600));
    }

    void knownColours()
    {
        ColorBar bar;
        QCOMPARE(bar.colorOf(0.5), QColor(128, 128, 128));
        // The filler value 7 shows how many bytes were written: those behind the returned pointer
        // have to keep it.
        uchar buf[4] = {7, 7, 7, 7};
        // pixelOf returns the position after what it wrote, so that pixels can be written one
        // after another. This format writes a single grey byte, 0.5 * 256 = 128.
        QCOMPARE(bar.pixelOf(0.5, buf), buf + 1);
        QCOMPARE(int(buf[0]), 128);
        QCOMPARE(int(buf[1]), 7);

        bar.colorFormat = 13;
        QCOMPARE(bar.colorOf(0.5), QColor(255, 128, 0)); // hot entry 383
        // This format writes three bytes, in the order red, green, blue.
        QCOMPARE(bar.pixelOf(0.5, buf), buf + 3);
        QCOMPARE(int(buf[0]), 255);
        QCOMPARE(int(buf[1]), 128);
        QCOMPARE(int(buf[2]), 0);
        QCOMPARE(int(buf[3]), 7);
        QCOMPARE(bar.colorOf(1.0), last);
        QCOMPARE(bar.colorOf(0.0), first);
    }

    void otherFormatWritesNothing()
    {
        ColorBar bar;
        bar.colorFormat = 7;
        uchar buf[3] = {9, 9, 9};
        // An unknown format writes nothing and returns the pointer it was given.
        QCOMPARE(bar.pixelOf(0.5, buf), buf);
        QCOMPARE(int(buf[0]), 9);
        QVERIFY(!bar.colorOf(0.5).isValid());
        QColor c;
        // The call goes by name through Qt's meta-object system, which fails if the method is not
        // registered there or its argument types change.
        QVERIFY(QMetaObject::invokeMethod(&bar, "colorOfH", Q_RETURN_ARG(QColor, c), Q_ARG(int, 5)));
        // Valid black, unlike the invalid colour that colorOf gives for the same format; the two
        // do not compare equal.
        QCOMPARE(c, QColor(0, 0, 0));
        bar.paintCBar(); // no valid colours: still paints
    }

    // The value is stretched as (u - lo) / (hi - lo) and held between 0 and 1. For 0.5 between
    // 0.25 and 0.75 that gives 0.5, so grey 128.
    void ramp_data()
    {
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<double>("u");
        QTest::addColumn<QColor>("colour");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("0") << 0.0 << 1.0 << 0.0 << first;
        QTest::newRow("1") << 0.0 << 1.0 << 1.0 << last;
        QTest::newRow("below") << 0.0 << 1.0 << -0.2 << first;
        QTest::newRow("above") << 0.0 << 1.0 << 1.7 << last;
        // NaN fails every comparison, so it needs a defined result; black is expected here and for
        // equal markers.
        QTest::newRow("nan") << 0.0 << 1.0 << nan << first;
        QTest::newRow("at lo marker") << 0.25 << 0.75 << 0.25 << first;
        QTest::newRow("under lo marker") << 0.25 << 0.75 << 0.1 << first;
        QTest::newRow("at hi marker") << 0.25 << 0.75 << 0.75 << last;
        QTest::newRow("stretched middle") << 0.25 << 0.75 << 0.5 << QColor(128, 128, 128);
        // With lo above hi the ramp runs backwards: (0.25 - 0.75) / (0.25 - 0.75) = 1, hence
        // white.
        QTest::newRow("reversed") << 0.75 << 0.25 << 0.25 << last;
        // Equal markers leave no span to divide by. The ramp becomes a threshold: white above the
        // marker, black at it and below.
        QTest::newRow("equal at marker") << 0.5 << 0.5 << 0.5 << first;
        QTest::newRow("equal above") << 0.5 << 0.5 << 0.5000001 << last;
        QTest::newRow("equal below") << 0.5 << 0.5 << 0.2 << first;
        QTest::newRow("equal nan") << 0.5 << 0.5 << nan << first;
    }
    void ramp()
    {
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(double, u);
        QFETCH(QColor, colour);
        ColorBar bar;
        bar.lo = lo;
        bar.hi = hi;
        QCOMPARE(bar.colorOf(u), colour);
        // Only the ends can be compared in this format, since the middle of the table is not grey.
        bar.colorFormat = 13;
        // Black and white end both tables.
        if (colour == first || colour == last)
            QCOMPARE(bar.colorOf(u), colour);
    }

    void pixmapRows()
    {
        ColorBar bar;
        QImage img = bar.pixmap.toImage();
        QCOMPARE(img.pixelColor(0, 0), markerColor); // hi on row 0
        // Row y shows the value (599 - y) / 600, so row 1 gives int(598 / 600 * 256) = 255.
        QCOMPARE(img.pixelColor(0, 1), last);
        QCOMPARE(img.pixelColor(0, 599), first); // lo's row 600 is off the pixmap
        QCOMPARE(img.pixelColor(0, 300), QColor(127, 127, 127)); // i = 299: int(299/600*256)

        bar.lo = 0.25;
        bar.hi = 0.75;
        bar.paintCBar();
        img = bar.pixmap.toImage();
        // A marker is drawn at row (1 - value) * 600: 0.75 lies at 150 and 0.25 at 450. Rows
        // beyond the markers have the end colours.
        QCOMPARE(img.pixelColor(0, 150), markerColor);
        QCOMPARE(img.pixelColor(0, 450), markerColor);
        QCOMPARE(img.pixelColor(0, 140), last);
        QCOMPARE(img.pixelColor(0, 460), first);
    }

    // Label ink is (0, 255, 192) blended into the ramp: green well above red.
    static QPair<int, int> labelRows(const QImage& img, int from, int to)
    {
        // Both stay at -1 when no ink is found, and the callers use this to check that a label is
        // absent.
        int top = -1, bottom = -1;
        for (int y = from; y < to; y++)
            for (int x = 0; x < img.width(); x++) {
                const QColor c = img.pixelColor(x, y);
                // Grey rows have equal red and green and fail the first test. The marker colour
                // passes it but has more blue than green, so the second test leaves it out.
                if (c.green() - c.red() > 60 && c.green() > c.blue()) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
            }
        return {top, bottom};
    }

    void labels()
    {
        ColorBar bar;
        bar.resize(20, 600);
        bar.min = 8900;
        bar.max = 9100.5;
        bar.paintCBar();
        QImage img = bar.pixmap.toImage();
        const QPair<int, int> maxLabel = labelRows(img, 0, 100);
        const QPair<int, int> minLabel = labelRows(img, 500, 600);
        // Rotated text runs downward: the max label starts near the top of its box, the
        // min label ends near the bottom of its box.
        QVERIFY2(maxLabel.first >= 2 && maxLabel.first < 20, qPrintable(QString::number(maxLabel.first)));
        QVERIFY(maxLabel.second > 40 && maxLabel.second <= 98);
        QVERIFY2(minLabel.second > 580 && minLabel.second <= 598, qPrintable(QString::number(minLabel.second)));
        // The middle stays free as long as no marker is dragged.
        QCOMPARE(labelRows(img, 200, 400).first, -1);

        // While dragging, the dragged marker's value is written about the middle.
        sendMouse(&bar, QEvent::MouseButtonPress, QPointF(10, 10));
        // The press at y = 10 picked hi, and this move takes it to 0.75 and repaints the bar with
        // the label.
        sendMouse(&bar, QEvent::MouseMove, QPointF(10, 150));
        img = bar.pixmap.toImage();
        const QPair<int, int> dragLabel = labelRows(img, 200, 400);
        QVERIFY(dragLabel.first > 252 && dragLabel.second < 348);
        QVERIFY(dragLabel.second > 330);
        // The release does not repaint the bar: the label stays until the next paint.
        sendMouse(&bar, QEvent::MouseButtonRelease, QPointF(10, 150));
        QVERIFY(labelRows(bar.pixmap.toImage(), 200, 400).first > 0);
        // The drag has ended, so this paint leaves out the middle label.
        bar.paintCBar();
        QCOMPARE(labelRows(bar.pixmap.toImage(), 200, 400).first, -1);
    }

    void rampFillsAnyHeight()
    {
        ColorBar bar;
        // Half the pixmap's height, so the ramp has to be scaled to fit.
        bar.resize(20, 300);
        QImage img(20, 300, QImage::Format_RGB32);
        bar.render(&img);
        // Widget row r shows pixmap row 2r: grey int((599 - 2r) / 600 * 256).
        QVERIFY(std::abs(img.pixelColor(1, 150).red() - 127) <= 2);
        QVERIFY(std::abs(img.pixelColor(1, 100).red() - 170) <= 2);
        QVERIFY(img.pixelColor(1, 299).red() <= 2);
        // Row 1 and not row 0, where the marker of hi is drawn.
        QVERIFY(img.pixelColor(1, 1).red() >= 253);
    }

    void dragHi()
    {
        ColorBar bar;
        bar.resize(20, 600);
        // The first signal comes with each move of a drag, the second once at the release.
        QSignalSpy updating(&bar, &ColorBar::cBarUpdating);
        QSignalSpy updated(&bar, &ColorBar::cBarUpdated);

        sendMouse(&bar, QEvent::MouseMove, QPointF(10, 100)); // not pressed: nothing
        QCOMPARE(updating.count(), 0);

        // y = 30 is nearer to hi on row 0 than to lo at row 600.
        sendMouse(&bar, QEvent::MouseButtonPress, QPointF(10, 30));
        QVERIFY(bar.dragging);
        QCOMPARE(bar.dragged, &bar.hi);
        QCOMPARE(bar.hi, 1.0); // a press does not move the marker
        QCOMPARE(updating.count(), 0);

        sendMouse(&bar, QEvent::MouseMove, QPointF(10, 150));
        QCOMPARE(updating.count(), 1);
        // 1 - 150 / 600.
        QCOMPARE(bar.hi, 0.75);
        QCOMPARE(bar.lo, 0.0);
        QCOMPARE(bar.pixmap.toImage().pixelColor(0, 150), markerColor);
        sendMouse(&bar, QEvent::MouseMove, QPointF(10, 700)); // below the widget
        QCOMPARE(updating.count(), 2);
        QVERIFY(bar.hi < 0);
        // The marker is not held inside the bar: 1 - 700 / 600 is below zero and is kept as it is.
        QCOMPARE(bar.hi, -100.0 / 600);
        sendMouse(&bar, QEvent::MouseMove, QPointF(10, 2000000000)); // far away: no overflow
        QCOMPARE(updating.count(), 3);

        // The release ends the drag without another updating signal, and later moves are ignored.
        sendMouse(&bar, QEvent::MouseButtonRelease, QPointF(10, 150));
        QCOMPARE(updated.count(), 1);
        QVERIFY(!bar.dragging);
        sendMouse(&bar, QEvent::MouseMove, QPointF(10, 50));
        QCOMPARE(updating.count(), 3);
    }

    void pressedMoveWithoutMarkerStillEmits()
    {
        ColorBar bar;
        bar.resize(20, 600);
        QSignalSpy updating(&bar, &ColorBar::cBarUpdating);
        sendMouse(&bar, QEvent::MouseButtonPress, QPointF(10, 590));
        QCOMPARE(bar.dragged, &bar.lo);
        // Only the dragging flag is cleared, while the press itself stays in force. The move still
        // emits, but lo does not follow the mouse to 0.5.
        bar.dragging = false;
        sendMouse(&bar, QEvent::MouseMove, QPointF(10, 300));
        QCOMPARE(updating.count(), 1);
        QCOMPARE(bar.lo, 0.0);
    }

    // Both markers lie on row 300, so distance alone cannot choose between them. A press above
    // takes hi, while one below or exactly on them takes lo, so each can be pulled away in its
    // natural direction.
    void tieAtOnePlace_data()
    {
        QTest::addColumn<int>("pressY");
        QTest::addColumn<bool>("dragsHi");
        QTest::newRow("above") << 100 << true;
        QTest::newRow("below") << 500 << false;
        QTest::newRow("on the markers") << 300 << false;
    }
    void tieAtOnePlace()
    {
        QFETCH(int, pressY);
        QFETCH(bool, dragsHi);
        ColorBar bar;
        bar.resize(20, 600);
        bar.lo = bar.hi = 0.5;
        sendMouse(&bar, QEvent::MouseButtonPress, QPointF(10, pressY));
        QVERIFY(bar.dragging);
        sendMouse(&bar, QEvent::MouseMove, QPointF(10, 60));
        // 1 - 60 / 600 = 0.9. In the rows that drag lo it ends above hi, which is allowed, and the
        // other marker stays where it was.
        QCOMPARE(dragsHi ? bar.hi : bar.lo, 0.9);
        QCOMPARE(dragsHi ? bar.lo : bar.hi, 0.5);
        sendMouse(&bar, QEvent::MouseButtonRelease, QPointF(10, 60));
    }

    void zeroHeightDividesNothing()
    {
        ColorBar bar;
        // The minimum size would otherwise keep the resize from reaching zero.
        bar.setMinimumSize(0, 0);
        bar.resize(0, 0);
        QSignalSpy updating(&bar, &ColorBar::cBarUpdating);
        sendMouse(&bar, QEvent::MouseButtonPress, QPointF(0, 0));
        sendMouse(&bar, QEvent::MouseMove, QPointF(0, 5));
        // With no height a position has no value, so the markers keep theirs instead of becoming
        // infinite or NaN.
        QCOMPARE(bar.lo, 0.0);
        QCOMPARE(bar.hi, 1.0);
        QColor c;
        QVERIFY(QMetaObject::invokeMethod(&bar, "colorOfH", Q_RETURN_ARG(QColor, c), Q_ARG(int, 5)));
        QVERIFY(c.isValid());
    }

    // The height counts towards white, unlike a mouse y, which grows downwards. 100 of 200 gives
    // 0.5, and heights beyond either end get that end's colour.
    void colourOfHeight()
    {
        ColorBar bar;
        bar.resize(20, 200);
        QColor c;
        QVERIFY(QMetaObject::invokeMethod(&bar, "colorOfH", Q_RETURN_ARG(QColor, c), Q_ARG(int, 100)));
        QCOMPARE(c, QColor(128, 128, 128));
        QVERIFY(QMetaObject::invokeMethod(&bar, "colorOfH", Q_RETURN_ARG(QColor, c), Q_ARG(int, 500)));
        QCOMPARE(c, last);
        QVERIFY(QMetaObject::invokeMethod(&bar, "colorOfH", Q_RETURN_ARG(QColor, c), Q_ARG(int, -5)));
        QCOMPARE(c, first);
    }
};

LUMORA_TEST_MAIN(TestColorBar)
#include "tst_ColorBar.moc"
