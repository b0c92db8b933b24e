/*
 * Paints a profile as a polyline in widget pixels and crosses it with a marker line at the cursor
 * position. The base class's paint signal leads into draw, which fits the coordinate range to the
 * profile anew on each paint, so changed profile data shows at the next repaint.
 */
#include "CrossSView.h"

#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace {
// A flat or one-point profile has an empty range; open it around its value.
void widen(double& lo, double& hi)
{
    // For lo = hi = 10 the range becomes 5 to 15; for 0 it becomes -0.5 to 0.5.
    if (hi > lo)
        return;
    const double d = std::max(1.0, std::abs(lo)) * 0.5;
    lo -= d;
    hi += d;
}

bool toScreen(double v, int& out)
{
    if (!std::isfinite(v))
        return false;
    // Converting a double outside the int range is undefined, so the clamp comes before the cast.
    const double lim = 1e7;
    out = int(std::clamp(v, -lim, lim));
    return true;
}
}

CrossSView::CrossSView(QWidget* parent) : DispA(parent)
{
    zoomEnabled = false;
    panEnabled = false;
    connect(this, SIGNAL(drawImage1(QPainter*)), this, SLOT(draw(QPainter*)));
}

void CrossSView::draw(QPainter* p)
{
    const int W = width(), H = height();
    // The window's first corner is the bottom one, so larger values are drawn higher up.
    coord2.setWindow(0, H, W, 0);
    if (profile.points.isEmpty())
        return;
    const double s = profile.useShift ? profile.shift : 0;
    double pLo = profile.minX - s, pHi = profile.maxX - s;
    double vLo = profile.minY, vHi = profile.maxY;
    widen(pLo, pHi);
    widen(vLo, vHi);
    if (vertical)
        coord2.setRealRange(vLo, pLo, vHi, pHi);
    else
        coord2.setRealRange(pLo, vLo, pHi, vHi);

    QPolygon line;
    line.reserve(profile.points.size());
    for (const QPointF& pt : std::as_const(profile.points)) {
        const double sx = vertical ? coord2.realToScreenX(pt.y()) : coord2.realToScreenX(pt.x() - s);
        const double sy = vertical ? coord2.realToScreenY(pt.x() - s) : coord2.realToScreenY(pt.y());
        int ix, iy;
        // A point that is not finite is left out, and its neighbours are joined directly.
        if (toScreen(sx, ix) && toScreen(sy, iy))
            line << QPoint(ix, iy);
    }
    p->drawPolyline(line);

    p->setPen(QColor(192, 192, 0));
    int m;
    if (vertical) {
        if (toScreen(coord2.realToScreenY(cursor), m))
            p->drawLine(0, m, W, m);
    } else if (toScreen(coord2.realToScreenX(cursor), m)) {
        p->drawLine(m, 0, m, H);
    }
}
