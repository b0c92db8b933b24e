#pragma once
// A walk over a rectangular area of an image: box half widths, bounds, steps and the
// current point. Passed by value, also in queued signals.
#include <QMetaType>
#include <QRect>
#include <QRectF>

class AnalyzeCond
{
public:
    AnalyzeCond() = default;

    int width = 0, height = 0;  // image (and result map) size
    int hw = 0, vw = 0;         // half widths of the box around a point
    int x0 = 0, x1 = 0;         // points at x0 + hw, x0 + hw + xStep, ... below x1
    int xStep = 1;
    int y0 = 0, y1 = 0;
    int yStep = 1;
    int ix = 0, iy = 0;         // current point
    bool newLine = true;        // current point is the first of its row
    QRectF area;                // the area as it was given
    QRect areaRect;             // the area in whole pixels

    void clear();
    void set(int width, int height, int hw, int vw, const QRectF& area, int xStep = -1,
             int yStep = -1);
    void rewind();
    bool next();

    // Points per row and rows of the walk (at least 1 each).
    int columns() const;
    int rows() const;
    qint64 pointCount() const { return qint64(columns()) * rows(); }
    // The current point lies on the image (the walk may reach past it).
    bool insideImage() const { return ix >= 0 && iy >= 0 && ix < width && iy < height; }
};

Q_DECLARE_METATYPE(AnalyzeCond)
