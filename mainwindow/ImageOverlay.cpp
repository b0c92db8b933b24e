#include "ImageOverlay.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "AnalyzeCond.h"
#include "Analyzed2DRes.h"
#include "ChCoord.h"

int screenCoord(double v)
{
    if (!(v == v))
        return 0;
    // Far beyond any screen, yet small enough for the painter's fixed-point rasteriser.
    const double lim = double(1 << 22);
    return int(std::trunc(std::clamp(v, -lim, lim)));
}

QRect screenRectOf(const ChCoord& c, double x, double y, double w, double h)
{
    int sx = screenCoord(c.realToScreenX(x));
    int sy = screenCoord(c.realToScreenY(y));
    int sw = screenCoord(c.realToScreenDX(w));
    int sh = screenCoord(c.realToScreenDY(h));
    // The same pixels whichever corner the rectangle was given from.
    if (sw < 0) {
        sx += sw;
        sw = -sw;
    }
    if (sh < 0) {
        sy += sh;
        sh = -sh;
    }
    return QRect(sx, sy, sw, sh);
}

namespace {
bool inMap(const Analyzed2DRes& map, int x, int y)
{
    return x >= 0 && y >= 0 && x < map.width() && y < map.height();
}
}

double shownMapValue(const Analyzed2DRes& map, int x, int y)
{
    if (!map.procSelected)
        return map.valueAt(x, y);
    if (!inMap(map, x, y))
        return 0;
    // The processed buffer may lag behind a size given by hand.
    const size_t i = size_t(y) * size_t(map.width()) + size_t(x);
    return i < map.procData.size() ? map.procData[i] : 0;
}

double surfaceValue(const Analyzed2DRes& map, int x, int y)
{
    if (!inMap(map, x, y))
        return 0;
    const double* c = map.fit.c;
    const double fx = x, fy = y;
    return c[0] * fx * fx + c[1] * fy * fy + c[2] * fx * fy + c[3] * fx + c[4] * fy + c[5];
}

int drawPointsInRange(QPainter* p, const ChCoord& c, const Analyzed2DRes& map,
                      const AnalyzeCond& scan, int hw, int hh, double lo, double hi)
{
    int marked = 0;
    AnalyzeCond w = scan;
    w.rewind();
    do {
        const double v = map.valueAt(w.ix, w.iy);
        if (v >= lo && v <= hi) {
            p->drawRect(screenRectOf(c, double(w.ix) - hw, double(w.iy) - hh, 2.0 * hw,
                                     2.0 * hh));
            marked++;
        }
    } while (w.next());
    return marked;
}
