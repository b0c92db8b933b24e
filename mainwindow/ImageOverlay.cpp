#include "ImageOverlay.h"

#include <QList>
#include <QPainter>
#include <QPaintDevice>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <vector>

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
    // One painter call per mark made a paint of a large map take seconds: the marks go
    // in batches. When drawing a mark twice cannot change a pixel (opaque solid pen, no
    // fill, no antialiasing, plain composition), a mark already drawn is left out; many
    // map points share a screen position when the map is larger than the display. The
    // count still includes every mark.
    const QPen pen = p->pen();
    const bool repeatChangesNothing =
        p->compositionMode() == QPainter::CompositionMode_SourceOver
        && !p->testRenderHint(QPainter::Antialiasing) && p->brush().style() == Qt::NoBrush
        && (pen.style() == Qt::NoPen
            || (pen.brush().style() == Qt::SolidPattern && pen.color().alpha() == 255));
    // Marks wholly outside the device change no pixel either; checked where the painter
    // only translates, as a widget's painter does.
    const QTransform t = p->deviceTransform();
    const bool plainTranslation = t.type() <= QTransform::TxTranslate && p->device();
    QRect device;
    if (plainTranslation) {
        const int m = int(std::ceil(std::max(pen.widthF(), 1.0))) + 2;
        const qreal dpr = std::max<qreal>(p->device()->devicePixelRatioF(), 1);
        device = QRect(0, 0, int(std::ceil(p->device()->width() * dpr)),
                       int(std::ceil(p->device()->height() * dpr)))
                     .adjusted(-m, -m, m, m)
                     .translated(-int(std::floor(t.dx())), -int(std::floor(t.dy())));
    }
    // The marks of one scan share their size; those of that size with a corner on the
    // device are remembered by that corner.
    std::vector<bool> drawn;
    QSize markSize(-1, -1);
    if (plainTranslation && repeatChangesNothing)
        drawn.assign(size_t(device.width()) * size_t(device.height()), false);
    constexpr qsizetype batchSize = 4096;
    QList<QRect> batch;
    batch.reserve(batchSize);
    int marked = 0;
    AnalyzeCond w = scan;
    w.rewind();
    do {
        const double v = map.valueAt(w.ix, w.iy);
        if (v >= lo && v <= hi) {
            const QRect r = screenRectOf(c, double(w.ix) - hw, double(w.iy) - hh, 2.0 * hw,
                                         2.0 * hh);
            marked++;
            // An empty rectangle counts by its corner pixel.
            if (plainTranslation
                && !device.intersects(QRect(r.topLeft(), r.size().expandedTo(QSize(1, 1)))))
                continue;
            if (!drawn.empty()) {
                if (markSize.width() < 0)
                    markSize = r.size();
                if (r.size() == markSize && device.contains(r.topLeft())) {
                    const size_t i = size_t(r.y() - device.y()) * size_t(device.width())
                                     + size_t(r.x() - device.x());
                    if (drawn[i])
                        continue;
                    drawn[i] = true;
                }
            } else if (repeatChangesNothing && !batch.isEmpty() && batch.last() == r) {
                continue;
            }
            batch.append(r);
            if (batch.size() == batchSize) {
                p->drawRects(batch.constData(), int(batch.size()));
                batch.clear();
            }
        }
    } while (w.next());
    if (!batch.isEmpty())
        p->drawRects(batch.constData(), int(batch.size()));
    return marked;
}
