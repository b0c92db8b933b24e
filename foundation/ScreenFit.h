#pragma once
// Windows on screens smaller than their forms: the size and place a window gets so that it
// lies inside the screen's available area, and bringing a tool window forward.
#include <QRect>
#include <QSize>

class QAbstractButton;
class QWidget;

// The size of a window whose contents scroll: wanted limited to room. A side where even the
// contents' minimum does not fit scrolls, and the other side then grows by that scroll
// bar, as far as room allows (bars: width of the vertical bar, height of the horizontal).
QSize sizeWithinRoom(const QSize& wanted, const QSize& minimum, const QSize& room,
                     const QSize& bars);
// frame moved by the least amount that puts it inside available (its top-left corner
// when it is larger).
QRect placedInside(const QRect& frame, const QRect& available);
// Shows the window, restored when minimised, raised above the others and activated, so
// that one open behind another window comes forward.
void showWindowInFront(QWidget* window);
// Clicking button brings window forward (showWindowInFront).
void connectShowInFront(QAbstractButton* button, QWidget* window);
