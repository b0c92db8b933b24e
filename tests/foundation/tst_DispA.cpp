/*
 * Sends synthetic mouse and wheel events to DispA and ProcDispA widgets and checks the mouse
 * record, the emitted signals and the painted pixels. sendEvent returns after the handler has run,
 * so the record can be read on the next line, while repaints are queued and need processEvents.
 * The DispA slots pin down how the record changes; the ProcDispA slots build on it and turn
 * recorded positions into image points through the view window. Rendering into a QImage paints
 * without showing a window.
 */
#include "TestCommon.h"

#include "DispA.h"
#include "MouseC.h"
#include "ProcDispA.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <limits>

namespace {
void sendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Qt reports the buttons still held after the event, so a release carries none, while a press
    // or double click includes its own button.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                          : Qt::MouseButtons(button);
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, mods);
    QCoreApplication::sendEvent(w, &e);
}

void sendWheel(QWidget* w, QPoint angle, QPointF pos = QPointF(5, 5))
{
    // The angle is in eighths of a degree, 120 for one notch of a common wheel. The pixel delta
    // stays empty, so handlers have only the angle to work from.
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

// Shows the widget and lets pending paints happen, so that later counts see only new ones.
void showAndSettle(QWidget* w)
{
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
}
}

class TestDispA : public QObject {
    Q_OBJECT
private slots:
    void buttonModeCode_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("mods");
        QTest::addColumn<int>("code");
        const int S = Qt::ShiftModifier, C = Qt::ControlModifier, A = Qt::AltModifier;
        // The position in this array is the expected code, so its order matters. It is not a bit
        // mask: Alt alone is 3 and Shift with Ctrl is 4. The right button adds 8, so right with
        // all three modifiers is 15.
        const int sets[8] = {0, S, C, A, S | C, S | A, C | A, S | C | A};
        for (int i = 0; i < 8; i++) {
            QTest::addRow("left %d", i) << int(Qt::LeftButton) << sets[i] << i;
            QTest::addRow("right %d", i) << int(Qt::RightButton) << sets[i] << 8 + i;
        }
        // Anything but exactly the left or exactly the right button gives 16, whatever the
        // modifiers; both buttons together count as neither.
        QTest::newRow("middle") << int(Qt::MiddleButton) << 0 << 16;
        QTest::newRow("middle ctrl") << int(Qt::MiddleButton) << C << 16;
        QTest::newRow("no button") << int(Qt::NoButton) << 0 << 16;
        QTest::newRow("back") << int(Qt::BackButton) << S << 16;
        QTest::newRow("left and right") << int(Qt::LeftButton | Qt::RightButton) << 0 << 16;
        // Meta and keypad flags are ignored rather than making the combination unknown: Ctrl with
        // keypad still gives 2.
        QTest::newRow("meta left") << int(Qt::LeftButton) << int(Qt::MetaModifier) << 0;
        QTest::newRow("meta right") << int(Qt::RightButton) << int(Qt::MetaModifier) << 8;
        QTest::newRow("ctrl keypad") << int(Qt::LeftButton) << (C | int(Qt::KeypadModifier)) << 2;
    }
    void buttonModeCode()
    {
        QFETCH(int, button);
        QFETCH(int, mods);
        QFETCH(int, code);
        QCOMPARE(MouseC::buttonModeCode(button, mods), code);
    }

    void freshState()
    {
        DispA d;
        QVERIFY(d.zoomEnabled);
        QVERIFY(d.panEnabled);
        // Without mouse tracking Qt delivers moves only while a button is held, and hover
        // positions would not reach the record.
        QVERIFY(d.testAttribute(Qt::WA_MouseTracking));
        QCOMPARE(d.frameShape(), QFrame::StyledPanel);
        QCOMPARE(d.mouse.x, 0);
        QCOMPARE(d.mouse.zoomFactor, 0.0);
        QVERIFY(!d.mouse.pressed);
    }

    void moveTruncatesAndAltFreezes()
    {
        DispA d;
        d.resize(100, 100);
        QSignalSpy moved(&d, &DispA::mouseMoved0);
        sendMouse(&d, QEvent::MouseMove, QPointF(10.7, 20.7), Qt::NoButton);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(d.mouse.x, 10);
        QCOMPARE(d.mouse.y, 20);
        QCOMPARE(d.mouse.button, int(Qt::NoButton));

        // With Alt held the whole record stands still, modifiers included, and no signal goes out.
        // The next move therefore takes its previous point from (10, 20) and not from (50, 50).
        sendMouse(&d, QEvent::MouseMove, QPointF(50, 50), Qt::NoButton, Qt::AltModifier);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(d.mouse.x, 10);
        QCOMPARE(d.mouse.y, 20);
        QCOMPARE(d.mouse.modifiers, 0);

        sendMouse(&d, QEvent::MouseMove, QPointF(20, 20), Qt::NoButton, Qt::ShiftModifier);
        QCOMPARE(moved.count(), 2);
        QCOMPARE(d.mouse.prevX, 10);
        QCOMPARE(d.mouse.prevY, 20);
        QCOMPARE(d.mouse.x, 20);
        QCOMPARE(d.mouse.modifiers, int(Qt::ShiftModifier));

        // Truncation goes towards zero, so -3.9 becomes -3; rounding down would give -4.
        sendMouse(&d, QEvent::MouseMove, QPointF(-3.9, 4.2), Qt::NoButton);
        QCOMPARE(d.mouse.x, -3);
    }

    void pressReleaseRecordAndDoNotRepaint()
    {
        DispA d;
        d.resize(100, 80);
        showAndSettle(&d);
        int paints = 0;
        // drawImage1 is emitted once per paint, so counting it counts repaints.
        connect(&d, &DispA::drawImage1, this, [&paints] { paints++; });
        QSignalSpy pressed(&d, &DispA::mousePressed0);
        QSignalSpy released(&d, &DispA::mouseReleased0);

        // This move also gives the press below a known previous point, (5, 6).
        sendMouse(&d, QEvent::MouseMove, QPointF(5, 6), Qt::NoButton);
        QCoreApplication::processEvents();
        QCOMPARE(paints, 1); // a move repaints
        paints = 0;

        sendMouse(&d, QEvent::MouseButtonPress, QPointF(30.5, 40.9), Qt::RightButton,
                  Qt::ControlModifier);
        QCOMPARE(pressed.count(), 1);
        QVERIFY(d.mouse.pressed);
        QCOMPARE(d.mouse.prevX, 5);
        QCOMPARE(d.mouse.prevY, 6);
        QCOMPARE(d.mouse.pressX, 30);
        QCOMPARE(d.mouse.pressY, 40);
        QCOMPARE(d.mouse.x, 30);
        // Right button 8 plus Ctrl 2. The code is taken from the press fields, which the release
        // leaves alone.
        QCOMPARE(MouseC::buttonModeCode(d.mouse.pressButton, d.mouse.pressModifiers), 10);

        // Released without Ctrl on purpose: the release fields show no modifiers while the press
        // fields keep theirs, so the mode chosen at the press survives the drag.
        sendMouse(&d, QEvent::MouseButtonRelease, QPointF(33, 44), Qt::RightButton);
        QCOMPARE(released.count(), 1);
        QVERIFY(!d.mouse.pressed);
        QCOMPARE(d.mouse.releaseX, 33);
        QCOMPARE(d.mouse.releaseY, 44);
        QCOMPARE(d.mouse.prevX, 30);
        QCOMPARE(d.mouse.releaseButton, int(Qt::RightButton));
        QCOMPARE(d.mouse.releaseModifiers, 0);
        QCOMPARE(d.mouse.pressModifiers, int(Qt::ControlModifier));
        // Queued repaints must get their chance to run first, or a count of zero would prove
        // nothing.
        QCoreApplication::processEvents();
        QCOMPARE(paints, 0);
    }

    void doubleClickChangesOnlyItsFields()
    {
        DispA d;
        d.resize(100, 100);
        // Two moves are needed to give both the current and the previous point values other than
        // zero, so that any change by the double click would show.
        sendMouse(&d, QEvent::MouseMove, QPointF(7, 8), Qt::NoButton);
        sendMouse(&d, QEvent::MouseMove, QPointF(9, 10), Qt::NoButton);
        QSignalSpy dbl(&d, &DispA::mouseDoubleClicked0);
        sendMouse(&d, QEvent::MouseButtonDblClick, QPointF(60.2, 70.8), Qt::LeftButton,
                  Qt::ShiftModifier);
        QCOMPARE(dbl.count(), 1);
        QCOMPARE(d.mouse.dClickX, 60);
        QCOMPARE(d.mouse.dClickY, 70);
        QCOMPARE(d.mouse.dClickButton, int(Qt::LeftButton));
        QCOMPARE(d.mouse.dClickModifiers, int(Qt::ShiftModifier));
        // The general button and modifiers do follow the double click, although the current
        // position does not.
        QCOMPARE(d.mouse.button, int(Qt::LeftButton));
        QCOMPARE(d.mouse.modifiers, int(Qt::ShiftModifier));
        QCOMPARE(d.mouse.x, 9);
        QCOMPARE(d.mouse.y, 10);
        QCOMPARE(d.mouse.prevX, 7);
        QCOMPARE(d.mouse.prevY, 8);
        QVERIFY(!d.mouse.pressed);
    }

    void wheel_data()
    {
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<double>("steps");
        QTest::addColumn<double>("factor");
        // The factor depends only on the sign of the vertical angle: below zero gives 1.1,
        // otherwise 1 / 1.1. The steps keep the size of the turn, so -240 gives -2 steps but still
        // 1.1, and 15 gives 15 / 120 = 0.125.
        QTest::newRow("forward") << QPoint(0, 120) << 1.0 << 1 / 1.1;
        QTest::newRow("back two notches") << QPoint(0, -240) << -2.0 << 1.1;
        QTest::newRow("horizontal") << QPoint(120, 0) << 0.0 << 1 / 1.1;
        QTest::newRow("fine") << QPoint(0, 15) << 0.125 << 1 / 1.1;
    }
    void wheel()
    {
        QFETCH(QPoint, angle);
        QFETCH(double, steps);
        QFETCH(double, factor);
        DispA d;
        d.resize(100, 100);
        d.zoomEnabled = false; // the signal does not depend on it
        sendMouse(&d, QEvent::MouseMove, QPointF(12, 13), Qt::NoButton);
        QSignalSpy wheel(&d, &DispA::wheelMoved0);
        sendWheel(&d, angle, QPointF(80, 90));
        QCOMPARE(wheel.count(), 1);
        QCOMPARE(d.mouse.wheelSteps, steps);
        QCOMPARE(d.mouse.zoomFactor, factor);
        QCOMPARE(d.mouse.x, 12); // the wheel does not move the record
        QCOMPARE(d.mouse.y, 13);
    }

    void renderFillsWhiteAndCallsSlotsInOrder()
    {
        DispA d;
        d.resize(120, 70);
        QStringList order;
        // The window limits are copied inside the slot because they have to be set before
        // drawImage1 is emitted. Y runs from 70 at the bottom to 0 at the top, so real values grow
        // upwards.
        double winY0 = -1, winX1 = -1, winY1 = -1;
        connect(&d, &DispA::drawImage1, this, [&](QPainter* p) {
            order << QStringLiteral("1");
            winY0 = d.coord.winY0;
            winX1 = d.coord.winX1;
            winY1 = d.coord.winY1;
            p->fillRect(10, 10, 20, 20, Qt::red);
        });
        connect(&d, &DispA::drawImage2, this, [&](QPainter* p) {
            order << QStringLiteral("2");
            p->fillRect(20, 20, 20, 20, Qt::blue); // overlays go on top
        });
        QImage img(120, 70, QImage::Format_ARGB32);
        // Starting from black makes the white pixels below prove that the widget painted its
        // background.
        img.fill(Qt::black);
        d.render(&img);
        QCOMPARE(order, QStringList({QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(winY0, 70.0);
        QCOMPARE(winX1, 120.0);
        QCOMPARE(winY1, 0.0);
        QCOMPARE(img.pixelColor(60, 60), QColor(Qt::white));
        QCOMPARE(img.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(img.pixelColor(12, 12), QColor(Qt::red));
        // The red square covers 10 to 29 and the blue one 20 to 39, so (25, 25) lies in both and
        // shows which was painted last.
        QCOMPARE(img.pixelColor(25, 25), QColor(Qt::blue));
    }

    void screenAndRealMousePos()
    {
        DispA d;
        d.resize(200, 100);
        QSignalSpy moved(&d, &DispA::mouseMoved0);
        d.setScreenMousePos(15, 25);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(d.mouse.x, 15);
        // No paint runs in this slot, so the mapping is set by hand. For 2.5 in a range of 10, x
        // is 0.25 * 200 = 50 and y is 100 - 0.25 * 100 = 75.
        d.coord.setWindow(0, 100, 200, 0);
        d.coord.setRealRange(0, 0, 10, 10);
        d.setRealMousePos(2.5, 2.5); // x 50, y 75
        QCOMPARE(moved.count(), 2);
        QCOMPARE(d.mouse.prevX, 15);
        QCOMPARE(d.mouse.prevY, 25);
        QCOMPARE(d.mouse.x, 50);
        QCOMPARE(d.mouse.y, 75);
        // One NaN coordinate drops the whole call: no signal, and the record keeps both old
        // values.
        d.setRealMousePos(std::numeric_limits<double>::quiet_NaN(), 1);
        QCOMPARE(moved.count(), 2);
        QCOMPARE(d.mouse.x, 50);
        d.setRealMousePos(1e300, -1e300); // clamped into int range, no overflow
        QCOMPARE(moved.count(), 3);
        QCOMPARE(d.mouse.x, std::numeric_limits<int>::max());
        // Y is flipped, so a huge negative real value lands far below the window, at the largest
        // int.
        QCOMPARE(d.mouse.y, std::numeric_limits<int>::max());
    }

    void procDispANoImage()
    {
        ProcDispA v;
        v.resize(50, 40);
        v.coord.setRealRange(1, 2, 3, 4);
        QImage img(50, 40, QImage::Format_ARGB32);
        img.fill(Qt::black);
        v.render(&img);
        QCOMPARE(img.pixelColor(25, 20), QColor(Qt::white));
        // Without an image the render must leave a real range set by the caller as it was.
        QCOMPARE(v.coord.xMin, 1.0);
        QCOMPARE(v.coord.yMax, 4.0);
        v.fitViewToImage();
        QCOMPARE(v.viewW, 0.0);
    }

    void procDispADrawsViewWindow()
    {
        QImage src(40, 20, QImage::Format_RGB32);
        src.fill(Qt::green);
        for (int y = 0; y < 20; y++)
            for (int x = 20; x < 40; x++)
                src.setPixelColor(x, y, Qt::red);
        ProcDispA v;
        v.resize(200, 100);
        // The widget gets the address of a local image, so it must not delete it; src is declared
        // before the widget and outlives it.
        v.setImage(&src);
        QCOMPARE(v.viewW, 0.0); // setImage keeps the view window
        v.fitViewToImage();
        QCOMPARE(v.viewW, 40.0);
        QCOMPARE(v.viewH, 20.0);
        QImage img(200, 100, QImage::Format_RGB32);
        v.render(&img);
        // Forty image columns over 200 pixels make 5 pixels each: widget x 50 is column 10, green,
        // and x 150 is column 30, red.
        QCOMPARE(img.pixelColor(50, 50), QColor(Qt::green));
        QCOMPARE(img.pixelColor(150, 50), QColor(Qt::red));
        QCOMPARE(v.coord.winY0, 0.0); // not flipped
        QCOMPARE(v.coord.winY1, 100.0);
        QCOMPARE(v.coord.xMax, 40.0);
        QCOMPARE(v.coord.yMax, 20.0);
        // A view onto the right half alone shows only red.
        v.viewX = 20;
        v.viewW = 20;
        v.render(&img);
        QCOMPARE(img.pixelColor(10, 50), QColor(Qt::red));
        QCOMPARE(v.coord.xMin, 20.0);
    }

    void procDispAMoveAndWheel()
    {
        QImage src(400, 200, QImage::Format_RGB32);
        src.fill(Qt::gray);
        ProcDispA v;
        v.resize(200, 100);
        v.setImage(&src);
        v.fitViewToImage();
        QSignalSpy moved(&v, &ProcDispA::mouseMoved);
        // The view is 400 by 200 in a widget of 200 by 100, so each coordinate doubles. This has
        // to work before the first paint.
        sendMouse(&v, QEvent::MouseMove, QPointF(51, 33), Qt::NoButton);
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved[0][0].toDouble(), 102.0);
        QCOMPARE(moved[0][1].toDouble(), 66.0);
        sendMouse(&v, QEvent::MouseMove, QPointF(3, 1), Qt::NoButton);
        QCOMPARE(moved[1][0].toDouble(), 6.0);
        QCOMPARE(moved[1][1].toDouble(), 2.0);

        // Zoom about (50, 25) in the widget: image point (100, 50) stays under the cursor.
        sendMouse(&v, QEvent::MouseMove, QPointF(50, 25), Qt::NoButton);
        auto imagePointUnderCursor = [&v] {
            return QPointF(v.viewX + v.viewW * 50 / 200.0, v.viewY + v.viewH * 25 / 100.0);
        };
        // The event itself sits at (5, 5), yet the zoom holds the point of the last recorded move,
        // (50, 25), so that move must come first. The width becomes 363.6 and viewX 9.09, and 9.09
        // + 363.6 / 4 is again 100.
        sendWheel(&v, QPoint(0, 120));
        QVERIFY(std::abs(v.viewW - 400 / 1.1) < 1e-9);
        QVERIFY(std::abs(v.viewH - 200 / 1.1) < 1e-9);
        QPointF p = imagePointUnderCursor();
        QVERIFY(std::abs(p.x() - 100) < 1e-9 && std::abs(p.y() - 50) < 1e-9);
        sendWheel(&v, QPoint(0, -480)); // one step out, whatever the size of the turn
        QVERIFY(std::abs(v.viewW - 400) < 1e-9);
        p = imagePointUnderCursor();
        QVERIFY(std::abs(p.x() - 100) < 1e-9 && std::abs(p.y() - 50) < 1e-9);

        v.zoomEnabled = false;
        sendWheel(&v, QPoint(0, 120));
        QVERIFY(std::abs(v.viewW - 400) < 1e-9);
    }

    void procDispAZeroSize()
    {
        QImage src(40, 20, QImage::Format_RGB32);
        ProcDispA v;
        v.setMinimumSize(0, 0);
        // A zero width or height leaves no scale from widget to image, so moves emit nothing and
        // the wheel leaves the view alone. Fitting still works because it takes the size from the
        // image.
        v.resize(0, 0);
        QCOMPARE(v.width(), 0);
        v.setImage(&src);
        v.fitViewToImage();
        QSignalSpy moved(&v, &ProcDispA::mouseMoved);
        sendMouse(&v, QEvent::MouseMove, QPointF(3, 3), Qt::NoButton);
        QCOMPARE(moved.count(), 0);
        sendWheel(&v, QPoint(0, 120));
        QCOMPARE(v.viewW, 40.0);
        QCOMPARE(v.viewX, 0.0);
    }
};

LUMORA_TEST_MAIN(TestDispA)
#include "tst_DispA.moc"
