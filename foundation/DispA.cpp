/*
 * Turns paint and input events into signals, so that the receivers do the drawing and react to the
 * pointer. The input handlers and the two position setters fill in the mouse record before they
 * emit, so a slot reads the values of the current event. Pointer moves also call update(), which
 * schedules a repaint and with it a new round of the drawing signals.
 */
#include "DispA.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Event positions are fractional; the record keeps them truncated toward zero.
int truncPos(double v)
{
    // NaN has to be caught before the cast, because converting it to int is undefined.
    if (!std::isfinite(v))
        return 0;
    return int(std::max(double(INT_MIN), std::min(double(INT_MAX), std::trunc(v))));
}
}

DispA::DispA(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    // Without tracking, Qt sends move events only while a button is held down.
    setAttribute(Qt::WA_MouseTracking, true);
}

DispA::~DispA() = default;

void DispA::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    // Renewed on each paint, so conversions through coord, as in setRealMousePos(), follow the
    // size last painted.
    coord.setWindow(0, h, w, 0);
    p.fillRect(0, 0, w, h, QColor(255, 255, 255));
    // Both signals share one painter, and the second paints over the first. The painter ends with
    // this function, so slots must be connected directly, not queued.
    emit drawImage1(&p);
    emit drawImage2(&p);
    p.end();
}

void DispA::mouseMoveEvent(QMouseEvent* e)
{
    // Alt freezes the pointed position.
    if (e->modifiers() & Qt::AltModifier)
        return;
    mouse.prevX = mouse.x;
    mouse.prevY = mouse.y;
    mouse.x = truncPos(e->position().x());
    mouse.y = truncPos(e->position().y());
    // Qt reports no button for a move; pressed and pressButton still tell whether a drag is under
    // way.
    mouse.button = int(e->button());
    mouse.modifiers = int(e->modifiers());
    emit mouseMoved0();
    update();
}

void DispA::mousePressEvent(QMouseEvent* e)
{
    mouse.prevX = mouse.x;
    mouse.prevY = mouse.y;
    mouse.pressX = mouse.x = truncPos(e->position().x());
    mouse.pressY = mouse.y = truncPos(e->position().y());
    mouse.pressed = true;
    mouse.pressButton = mouse.button = int(e->button());
    mouse.pressModifiers = mouse.modifiers = int(e->modifiers());
    emit mousePressed0();
}

void DispA::mouseReleaseEvent(QMouseEvent* e)
{
    mouse.prevX = mouse.x;
    mouse.prevY = mouse.y;
    mouse.releaseX = mouse.x = truncPos(e->position().x());
    mouse.releaseY = mouse.y = truncPos(e->position().y());
    mouse.pressed = false;
    mouse.releaseButton = mouse.button = int(e->button());
    mouse.releaseModifiers = mouse.modifiers = int(e->modifiers());
    emit mouseReleased0();
}

void DispA::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The current and previous positions stay untouched; only the double-click fields take this
    // position.
    mouse.dClickX = truncPos(e->position().x());
    mouse.dClickY = truncPos(e->position().y());
    mouse.dClickButton = mouse.button = int(e->button());
    mouse.dClickModifiers = mouse.modifiers = int(e->modifiers());
    emit mouseDoubleClicked0();
}

void DispA::wheelEvent(QWheelEvent* e)
{
    // angleDelta() counts eighths of a degree, and a common wheel notch is 15 degrees: 120 * 0.125
    // / 15 is one step.
    mouse.wheelSteps = e->angleDelta().y() * 0.125 / 15;
    // One factor per event, whatever the size of the turn.
    mouse.zoomFactor = mouse.wheelSteps >= 0 ? 1 / 1.1 : 1.1;
    emit wheelMoved0();
}

void DispA::setScreenMousePos(int x, int y)
{
    mouse.prevX = mouse.x;
    mouse.prevY = mouse.y;
    mouse.x = x;
    mouse.y = y;
    emit mouseMoved0();
    update();
}

void DispA::setRealMousePos(double x, double y)
{
    const double sx = coord.realToScreenX(x);
    const double sy = coord.realToScreenY(y);
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return;
    setScreenMousePos(truncPos(sx), truncPos(sy));
}
