/*
 * Draws text on a painter supplied by the caller and chooses point sizes by measuring the text and
 * scaling in proportion. applyFittedFont() leaves the chosen font on the painter, textInRect() and
 * rotatedTextInRect() draw with it, and both then set the caller's font. The list functions first
 * look for one size that suits all their texts and then draw row by row through textInRect().
 * Rectangles are normalised on entry, so negative widths or heights are accepted.
 */
#include "DrawText.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
double clampPointSize(double s)
{
    if (!(s >= DrawText::minPointSize)) // also NaN
        return DrawText::minPointSize;
    return std::min(s, DrawText::maxPointSize);
}

// Integer sizes for QFont::setPointSize, never below 1.
int clampIntPointSize(double s)
{
    if (!(s >= 1))
        return 1;
    return int(std::min(s, DrawText::maxPointSize));
}

// Measured size over wanted size, taken as 1 where the wanted size is 0.
double ratioOf(double measured, double wanted)
{
    return wanted != 0 ? measured / wanted : 1;
}

const int leftVCenter = Qt::AlignLeft | Qt::AlignVCenter;
const int rightVCenter = Qt::AlignRight | Qt::AlignVCenter;
}

DrawText::DrawText() : QObject(nullptr) {}

DrawText::~DrawText()
{
    occupied.clear();
}

QRectF DrawText::applyFittedFont(QPainter* p, const QRectF& box, const QFont& font, int flags,
                                 int mode, const QString& text, double maxSize)
{
    // Without fitting there is no measurement, and the caller gets a null rectangle.
    if (mode != 1) {
        p->setFont(font);
        return QRectF();
    }
    // Text size grows roughly in line with point size, so one measurement at 10 points is enough.
    // Text of 50 by 20 in a box of 100 by 30 gives factors 2 and 1.5; the smaller one wins and the
    // size is 15.
    QFont f = font;
    f.setPointSizeF(10);
    p->setFont(f);
    const QRectF m = p->boundingRect(QRectF(0, 0, 5000, 5000), flags, text);
    const double sx = m.width() != 0 ? box.width() / m.width() : 1;
    const double sy = m.height() != 0 ? box.height() / m.height() : 1;
    double size = 10 * std::min(sx, sy);
    // A maxSize of zero or less sets no limit here; clampPointSize() still applies.
    if (maxSize > 0 && maxSize < size)
        size = maxSize;
    f.setPointSizeF(clampPointSize(size));
    p->setFont(f);
    return p->boundingRect(QRectF(box.x(), box.y(), 1000, 1000), flags, text);
}

QRectF DrawText::textInRect(QPainter* p, QRectF rect, QFont font, int flags, int mode,
                            QString text, double maxSize)
{
    rect = rect.normalized();
    const QRectF r = applyFittedFont(p, rect, font, flags, mode, text, maxSize);
    p->drawText(rect, flags, text);
    // This sets the font passed in, not the one the painter held before the call.
    p->setFont(font);
    return r;
}

QRectF DrawText::rotatedTextInRect(QPainter* p, double angle, QRectF rect, QFont font,
                                   int flags, int mode, QString text, double maxSize,
                                   bool fill, QColor fillColor)
{
    rect = rect.normalized();
    // The painter will be turned by angle, so the centre is turned the opposite way to land on the
    // same spot. For angle 90, centre (100, 50) and size 40 by 20, the centre becomes (50, -100)
    // and the box corner (30, -110).
    const double a = -angle * 3.141592653 / 180;
    const double x = rect.x(), y = rect.y(), w = rect.width(), h = rect.height();
    // The box corner in rotated coordinates, so that the box is centred on (x, y).
    const QRectF box(std::cos(a) * x - std::sin(a) * y - w / 2,
                     std::sin(a) * x + std::cos(a) * y - h / 2, w, h);
    p->rotate(angle);
    const QRectF r = applyFittedFont(p, box, font, flags, mode, text, maxSize);
    if (fill)
        p->fillRect(box, fillColor);
    p->drawText(box, flags, text);
    p->setFont(font);
    // Undone by the opposite turn, because no painter state was saved; an early return before this
    // line would leave the painter rotated.
    p->rotate(-angle);
    return r;
}

double DrawText::fitSize(QPainter* p, QRectF rect, QFont font, int flags, QString text)
{
    rect = rect.normalized();
    QFont f;
    f.setPointSizeF(10);
    p->setFont(f);
    const QRectF m = p->boundingRect(QRectF(0, 0, 1000, 1000), flags, text);
    // The tighter direction decides: text of 200 by 20 in a rectangle of 100 by 40 gives ratios 2
    // and 0.5, so the result is 10 / 2 = 5 points.
    const double r = std::max(ratioOf(m.width(), rect.width()), ratioOf(m.height(), rect.height()));
    p->setFont(font);
    // An empty text fits at any size.
    if (!(r > 0))
        return maxPointSize;
    return clampPointSize(10 / r);
}

void DrawText::textsInRects(QPainter* p, QRectF rect, double dx, double dy, QFont& font,
                            int flags, int mode, QStringList texts, double maxSize)
{
    rect = rect.normalized();
    // Mode 0 gives all rows the size of the worst-fitting text and hands it back through font. In
    // mode 1 textInRect() fits each row on its own.
    if (mode == 0) {
        double s = 100000;
        for (const QString& t : texts)
            s = std::min(s, fitSize(p, rect, font, leftVCenter, t));
        // A tenth is kept as margin and the fraction dropped: a smallest fit of 12.5 gives 11.25
        // and then 11.
        font.setPointSize(clampIntPointSize(s * 0.9));
    }
    for (const QString& t : texts) {
        textInRect(p, rect, font, flags, mode, t, maxSize);
        rect.translate(dx, dy);
    }
}

void DrawText::keyValueTexts(QPainter* p, QRectF rect, double dx, double dy, QFont& font,
                             QStringList keys, QStringList values, double maxSize)
{
    rect = rect.normalized();
    // Surplus keys or values without a partner are not drawn.
    const int n = std::min(keys.size(), values.size());
    double s = 100000;
    // Key and value are measured joined together, since they share one row from its left and right
    // ends.
    for (int i = 0; i < n; i++)
        s = std::min(s, fitSize(p, rect, font, leftVCenter, keys[i] + values[i]));
    font.setPointSize(clampIntPointSize(s * 0.9));
    for (int i = 0; i < n; i++) {
        textInRect(p, rect, font, leftVCenter, 0, keys[i], maxSize);
        textInRect(p, rect, font, rightVCenter, 0, values[i], maxSize);
        rect.translate(dx, dy);
    }
}

QRectF DrawText::textBoundsInRect(QPainter* p, QRectF rect, QFont& font, int flags, int mode,
                                  QString text)
{
    rect = rect.normalized();
    // This measures with the font the painter holds now, so the ratio below suits font only if the
    // caller has already set it there.
    const QRectF m = p->boundingRect(QRectF(rect.x(), rect.y() + rect.height(), 1000, 1000),
                                     flags, text);
    const double oldSize = font.pointSizeF();
    // pointSizeF() is -1 for a font sized in pixels; such a font is not resized.
    const bool resize = mode == 1 && oldSize > 0;
    if (resize) {
        const double r = std::max(ratioOf(m.width(), rect.width()),
                                  ratioOf(m.height(), rect.height()));
        font.setPointSize(clampIntPointSize(r > 0 ? oldSize / r : maxPointSize));
    }
    p->setFont(font);
    const QRectF result = p->boundingRect(rect, flags, text);
    // The caller's font gets its size back, while the painter keeps the resized font.
    if (resize)
        font.setPointSizeF(oldSize);
    return result;
}

void DrawText::drawToggleBox(QPainter* p, bool on, QString text, int x, int width, int bottom,
                             int size)
{
    const QRectF square(x, bottom - size, size, size);
    p->fillRect(square, on ? boxOn : boxOff);
    p->setPen(boxBorder);
    p->setBrush(Qt::NoBrush);
    p->drawRect(square);
    p->setPen(textColor);
    // The label starts 1.2 sizes right of x and is fitted to 0.9 of the box height. With x 10,
    // bottom 100, width 120 and size 20, its rectangle starts at (34, 81) and is 96 by 18.
    textInRect(p, QRectF(x + 1.2 * size, bottom - 0.95 * size, width - 1.2 * size, 0.9 * size),
               p->font(), leftVCenter, 1, text, 0);
}

bool DrawText::inToggleBox(QMouseEvent* e, int x, int bottom, int size)
{
    const double px = e->position().x();
    const double py = e->position().y();
    // The comparisons are strict, so a click exactly on an edge does not count.
    return x < px && px < x + size && bottom - size < py && py < bottom;
}

bool DrawText::overlapsOccupied(QRectF rect)
{
    rect = rect.normalized();
    // QRectF::intersects() is false for rectangles that merely touch, so labels may sit edge to
    // edge.
    for (const QRectF& r : occupied)
        if (r.intersects(rect))
            return true;
    return false;
}

void DrawText::occupy(QRectF rect)
{
    occupied.append(rect.normalized());
}
