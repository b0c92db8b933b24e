/*
 * Draws the view rectangle of an image over the whole widget and changes it with the wheel. The
 * constructor routes the inherited drawing and mouse signals to the slots here, which convert
 * between widget pixels and image coordinates through the view fields. The view starts with zero
 * size, so it has to be set, for instance by fitViewToImage after setImage.
 */
#include "ProcDispA.h"

#include <QImage>
#include <QPainter>

ProcDispA::ProcDispA(QWidget* parent) : DispA(parent)
{
    connect(this, SIGNAL(drawImage1(QPainter*)), this, SLOT(drawOnScreen(QPainter*)));
    connect(this, SIGNAL(mouseMoved0()), this, SLOT(onMouseMoved()));
    connect(this, SIGNAL(mousePressed0()), this, SLOT(onMousePressed()));
    connect(this, SIGNAL(mouseReleased0()), this, SLOT(onMouseReleased()));
    connect(this, SIGNAL(wheelMoved0()), this, SLOT(onWheelMoved()));
}

// Stores only the pointer: the view stays as it was, no repaint is requested, and the image must
// stay alive while it is set.
void ProcDispA::setImage(QImage* img)
{
    image = img;
}

void ProcDispA::fitViewToImage()
{
    if (!image)
        return;
    viewX = 0;
    viewY = 0;
    viewW = image->width();
    viewH = image->height();
    update();
}

void ProcDispA::drawOnScreen(QPainter* p)
{
    if (!image)
        return;
    const int w = width();
    const int h = height();
    p->drawImage(QRectF(0, 0, w, h), *image, QRectF(viewX, viewY, viewW, viewH));
    // Image rows grow downward on the screen: y is not flipped here.
    coord.setWindow(0, 0, w, h);
    coord.setRealRange(viewX, viewY, viewX + viewW, viewY + viewH);
}

void ProcDispA::onMousePressed()
{
    update();
}

void ProcDispA::onMouseReleased()
{
    update();
}

void ProcDispA::onMouseMoved()
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    emit mouseMoved(double(mouse.x) / w * viewW + viewX, double(mouse.y) / h * viewH + viewY);
    update();
}

void ProcDispA::onWheelMoved()
{
    const int w = width();
    const int h = height();
    if (!zoomEnabled || w <= 0 || h <= 0)
        return;
    const double rx = double(mouse.x) / w;
    const double ry = double(mouse.y) / h;
    const double px = viewX + viewW * rx;
    const double py = viewY + viewH * ry;
    viewW *= mouse.zoomFactor;
    viewH *= mouse.zoomFactor;
    // Keeps the image point under the cursor in place. With viewX 100, viewW 400 and rx 0.25, px
    // is 200; a factor of 0.5 gives viewW 200 and viewX 150.
    viewX = px - rx * viewW;
    viewY = py - ry * viewH;
    update();
}
