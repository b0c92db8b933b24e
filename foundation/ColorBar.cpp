#include "ColorBar.h"

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ColorTables.h"
#include "Globals.h"

namespace {
const int barW = 20;
const int barH = 600;
}

ColorBar::ColorBar(QWidget* parent)
    : DispA(parent), pixmap(barW, barH), colorFormat(defaultColorFormat)
{
    dragged = &lo;
    connect(this, SIGNAL(drawImage1(QPainter*)), this, SLOT(draw1(QPainter*)));
    connect(this, SIGNAL(mouseMoved0()), this, SLOT(onMouseMoved()));
    connect(this, SIGNAL(mousePressed0()), this, SLOT(onMousePressed()));
    connect(this, SIGNAL(mouseReleased0()), this, SLOT(onMouseReleased()));
    paintCBar();
    update();
}

double ColorBar::rampFraction(double u) const
{
    // Equal markers split the values instead of dividing by zero.
    if (hi == lo)
        return u > lo ? 1 : 0;
    const double g = (u - lo) / (hi - lo);
    if (!(g > 0)) // also NaN
        return 0;
    return std::min(g, 1.0);
}

uchar* ColorBar::pixelOf(double u, uchar* out)
{
    const ColorLookup lookup = colorLookupOf(colorFormat);
    if (!lookup)
        return out;
    const uchar* c = lookup(rampFraction(u));
    const int n = bytesPerPixelOf(colorFormat);
    for (int i = 0; i < n; i++)
        *out++ = c[i];
    return out;
}

QColor ColorBar::colorOf(double u)
{
    const ColorLookup lookup = colorLookupOf(colorFormat);
    if (!lookup)
        return QColor();
    const uchar* c = lookup(rampFraction(u));
    if (bytesPerPixelOf(colorFormat) == 3)
        return QColor(c[0], c[1], c[2]);
    return QColor(c[0], c[0], c[0]);
}

QColor ColorBar::colorOfH(int h)
{
    const int H = height();
    double f = H > 0 ? double(h) / H : 0;
    f = std::max(0.0, std::min(f, 1.0));
    const QColor c = colorOf(f);
    return c.isValid() ? c : QColor(0, 0, 0);
}

int ColorBar::markerRow(double m) const
{
    // A dragged marker is unbounded; rows far off the pixmap are drawn just outside it.
    return int(std::max(-2.0, std::min((1 - m) * barH, barH + 2.0)));
}

void ColorBar::paintCBar()
{
    QPainter p(&pixmap);
    for (int i = 0; i < barH; i++) {
        const QColor c = colorOf(double(i) / barH);
        p.setPen(c.isValid() ? c : QColor(0, 0, 0));
        p.drawLine(0, barH - 1 - i, barW, barH - 1 - i);
    }
    p.setPen(QColor(0, 192, 255));
    for (double m : {hi, lo}) {
        if (std::isfinite(m)) {
            const int row = markerRow(m);
            p.drawLine(0, row, barW, row);
        }
    }
    p.setPen(QColor(0, 255, 192));
    const QFont font;
    const int leftV = Qt::AlignLeft | Qt::AlignVCenter;
    const int rightV = Qt::AlignRight | Qt::AlignVCenter;
    drawText.rotatedTextInRect(&p, 90, QRectF(barW / 2, 50, 95, barW), font, leftV, 1,
                               QString::number(max, 'g', 6), 10, false, QColor());
    drawText.rotatedTextInRect(&p, 90, QRectF(barW / 2, barH - 50, 95, barW), font, rightV, 1,
                               QString::number(min, 'g', 6), 10, false, QColor());
    if (dragging && dragged) {
        const double v = (max - min) * *dragged + min;
        drawText.rotatedTextInRect(&p, 90, QRectF(barW / 2, barH / 2, 95, barW), font, rightV,
                                   1, QString::number(v, 'g', 6), 10, false, QColor());
    }
    p.end();
    update();
}

void ColorBar::draw1(QPainter* p)
{
    p->drawPixmap(QRectF(0, 0, width(), height()), pixmap, QRectF(0, 0, barW, barH));
}

void ColorBar::onMousePressed()
{
    const int H = height();
    if (H <= 0)
        return;
    const double b = double(H - mouse.y) / H;
    const double dLo = std::abs(lo - b);
    const double dHi = std::abs(hi - b);
    if (dLo > dHi)
        dragged = &hi;
    else if (dHi > dLo)
        dragged = &lo;
    else
        // A tie (markers at one place): above picks the upper marker, otherwise the lower.
        dragged = b > hi ? &hi : &lo;
    dragging = true;
    paintCBar();
}

void ColorBar::onMouseMoved()
{
    if (!mouse.pressed)
        return;
    const int H = height();
    if (dragging && dragged && H > 0) {
        *dragged = double(H - mouse.y) / H;
        paintCBar();
    }
    update();
    emit cBarUpdating();
}

void ColorBar::onMouseReleased()
{
    emit cBarUpdated();
    dragging = false;
}
