/*
 * Computes window sizes and positions that fit a given screen area, and brings windows to the
 * front. The two geometry functions work on plain values and touch no window.
 */
#include "ScreenFit.h"

#include <QAbstractButton>
#include <QWidget>
#include <algorithm>

QSize sizeWithinRoom(const QSize& wanted, const QSize& minimum, const QSize& room,
                     const QSize& bars)
{
    QSize need = minimum;
    bool vBar = false, hBar = false;
    // Two passes: the bar one side takes may push the other past its room.
    for (int pass = 0; pass < 2; ++pass) {
        if (!vBar && need.height() > room.height()) {
            vBar = true;
            need.rwidth() += bars.width();
        }
        if (!hBar && need.width() > room.width()) {
            hBar = true;
            need.rheight() += bars.height();
        }
    }
    QSize s = wanted.expandedTo(minimum);
    // Makes room for the vertical bar beside the contents: wanted and minimum of 200 x 500 in a
    // room of 310 x 400 with bars of 15 give 215 x 400.
    if (vBar)
        s.rwidth() = std::max(s.width(), minimum.width() + bars.width());
    if (hBar)
        s.rheight() = std::max(s.height(), minimum.height() + bars.height());
    return s.boundedTo(room);
}

QRect placedInside(const QRect& frame, const QRect& available)
{
    QRect r = frame;
    // The inner min pulls the frame back from the right edge; the outer max lets the left edge win
    // when the frame is wider than the area.
    const int x = std::max(available.left(), std::min(r.left(), available.left() + available.width() - r.width()));
    const int y = std::max(available.top(), std::min(r.top(), available.top() + available.height() - r.height()));
    r.moveTo(x, y);
    return r;
}

void showWindowInFront(QWidget* window)
{
    if (!window)
        return;
    // Clears only the minimized flag, so a maximized window comes back maximized.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void connectShowInFront(QAbstractButton* button, QWidget* window)
{
    // window is the context object, so the connection ends with it and the lambda never runs on a
    // deleted window.
    QObject::connect(button, &QAbstractButton::clicked, window, [window] { showWindowInFront(window); });
}
