/*
 * Shows a window of an image or result map stretched over the widget, and turns mouse input into
 * changes of that window or of a selected rectangle. The base class's paint, mouse and wheel
 * signals are wired to the slots here, which read the shared mouse state. View changes go through
 * setView, which keeps coord in step so that overlays line up with the picture. The record shown
 * is borrowed, but its picture is built and freed here as records are exchanged.
 */
#include "ImgDispA.h"

#include <QDebug>
#include <QFile>
#include <QPainter>
#include <QRect>
#include <QResizeEvent>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cmath>

#include "Analyzed2DRes.h"
#include "ColorBar.h"
#include "ColorTables.h"
#include "ImageReaders.h"
#include "TextUtils.h"
#include "TiffData.h"

namespace {
// Image pixel coordinates truncated toward zero, kept well inside int so that sizes
// computed from them cannot overflow.
int truncCoord(double v)
{
    if (!(v == v))
        return 0;
    // Two coordinates at opposite limits differ by 2^30, which still fits in an int.
    const double lim = double(1 << 29);
    return int(std::trunc(std::clamp(v, -lim, lim)));
}

bool usableView(double w, double h)
{
    return w != 0 && h != 0 && std::isfinite(w) && std::isfinite(h);
}

// A zeroed buffer of w x h bytes; an empty mask, and false, when the size is not usable.
bool resizeMask(PixelMask& mask, int w, int h)
{
    mask.bits.clear();
    // The product is taken in 64 bits: 100000 x 100000 would overflow an int before the
    // comparison.
    if (w <= 0 || h <= 0 || qint64(w) * qint64(h) > maxImagePixels) {
        mask.width = mask.height = 0;
        return false;
    }
    mask.width = w;
    mask.height = h;
    mask.bits.assign(size_t(w) * size_t(h), 0);
    return true;
}
}

ImgDispA::ImgDispA(QWidget* parent) : DispA(parent)
{
    connect(this, SIGNAL(drawImage1(QPainter*)), this, SLOT(drawImage(QPainter*)));
    connect(this, SIGNAL(mouseMoved0()), this, SLOT(onMouseMoved()));
    connect(this, SIGNAL(mousePressed0()), this, SLOT(onMousePressed()));
    connect(this, SIGNAL(mouseReleased0()), this, SLOT(onMouseReleased()));
    connect(this, SIGNAL(wheelMoved0()), this, SLOT(onWheelMoved()));
    updateCoord();
}

QImage* ImgDispA::image() const
{
    return data ? data->dispImage : nullptr;
}

// The outgoing record is dereferenced to free its picture, so it must still be alive when this is
// called.
void ImgDispA::setData(TiffData* d)
{
    // Only the record on the display keeps a picture: a stack of large images would
    // otherwise hold half its size again in pictures nobody sees.
    if (data && data != d)
        data->discardDispImage();
    data = d;
    if (!d) {
        update();
        return;
    }
    if (!d->dispImage)
        d->makeDispImage();
    update();
    // Only a view with no width yet is fitted to the image; otherwise a new record keeps the
    // current zoom and position.
    if (viewW == 0)
        resetImageViewWindow();
}

void ImgDispA::clearData()
{
    if (data)
        data->discardDispImage();
    data = nullptr;
    overLayer = nullptr;
}

QImage* ImgDispA::shownImage() const
{
    if (showOverLayer)
        return overLayer ? overLayer->image : nullptr;
    return image();
}

QImage ImgDispA::viewImage() const
{
    const QImage* pic = shownImage();
    if (!pic || pic->isNull())
        return QImage();
    const int x0 = truncCoord(viewX), y0 = truncCoord(viewY);
    const int x1 = truncCoord(viewX + viewW), y1 = truncCoord(viewY + viewH);
    if (x1 < x0 || y1 < y0)
        return QImage();
    return pic->copy(QRect(QPoint(x0, y0), QPoint(x1, y1)));
}

// Both edges are inclusive, and without a selection every pixel counts as inside.
bool ImgDispA::isInSelectedArea(int x, int y) const
{
    if (!areaSelected)
        return true;
    return areaX <= x && x <= areaX + areaW && areaY <= y && y <= areaY + areaH;
}

void ImgDispA::updateCoord()
{
    coord.setWindow(0, 0, width(), height());
    coord.setRealRange(viewX, viewY, viewX + viewW, viewY + viewH);
}

void ImgDispA::setView(double x, double y, double w, double h)
{
    viewX = x;
    viewY = y;
    viewW = w;
    viewH = h;
    updateCoord();
}

void ImgDispA::resizeEvent(QResizeEvent* e)
{
    DispA::resizeEvent(e);
    updateCoord();
}

double ImgDispA::imageX(int sx) const
{
    const int w = width();
    return w > 0 ? viewX + viewW * sx / w : viewX;
}

double ImgDispA::imageY(int sy) const
{
    const int h = height();
    return h > 0 ? viewY + viewH * sy / h : viewY;
}

void ImgDispA::resetImageViewWindow()
{
    if (!data)
        return;
    const double W = width(), H = height();
    const double w = data->width, h = data->height;
    if (W <= 0 || H <= 0) {
        // No widget area to keep the aspect of yet.
        setView(0, 0, w, h);
        update();
        return;
    }
    const double sx = w > 0 ? W / w : 1;
    const double sy = h > 0 ? H / h : 1;
    // The first branch fits the width, the second the height. A 100 x 100 image in a 400 x 200
    // widget has sx = 4 and sy = 2. Without resetMax the height is fitted and the view is (-50, 0,
    // 200, 100), the whole image with side margins; with resetMax the width is fitted and the view
    // is (0, 25, 100, 50), which fills the widget and cuts off top and bottom.
    if ((!resetMax && sx <= sy) || (resetMax && sx > sy)) {
        const double vh = H * w / W;
        setView(0, -(vh - h) / 2, w, vh);
    } else {
        const double vw = W * h / H;
        setView(-(vw - w) / 2, 0, vw, h);
    }
    update();
}

void ImgDispA::drawImage(QPainter* p)
{
    // Overlays map through coord even when no picture is drawn.
    updateCoord();
    const QImage* pic = nullptr;
    if (showOverLayer) {
        if (!overLayer || !overLayer->imageValid || !overLayer->image
            || overLayer->image->isNull())
            return;
        if (mainColorBar) {
            mainColorBar->min = overLayer->displayMin();
            mainColorBar->max = overLayer->displayMax();
            mainColorBar->paintCBar();
        }
        pic = overLayer->image;
    } else {
        pic = image();
        if (!pic || pic->isNull())
            return;
        data->updateColorBar();
    }
    if (!usableView(viewW, viewH))
        return;
    p->drawImage(QRectF(0, 0, width(), height()), *pic, QRectF(viewX, viewY, viewW, viewH));
}

void ImgDispA::setShowOverLayer(bool f)
{
    showOverLayer = f;
}

void ImgDispA::setResetMax(bool f)
{
    resetMax = f;
}

void ImgDispA::setSelectedArea(int x1, int y1, int x2, int y2)
{
    areaX = x1;
    areaY = y1;
    // Widened to double before subtracting, so corners far apart cannot overflow an int. The sizes
    // keep their sign.
    areaW = double(x2) - x1;
    areaH = double(y2) - y1;
    areaSelected = true;
    update();
}

void ImgDispA::setViewWAsSelectedArea()
{
    if (!areaSelected || !usableView(areaW, areaH))
        return;
    // The area may have negative sizes: areaX = 50 with areaW = -20 gives a view from 30, 20 wide.
    setView(std::min(areaX, areaX + areaW), std::min(areaY, areaY + areaH), std::abs(areaW),
            std::abs(areaH));
    update();
}

// Brings back the rectangle saved at the last press that began a selection; areaSelected stays as
// it is and no repaint is requested.
void ImgDispA::recallOldSelectedArea()
{
    areaX = oldAreaX;
    areaY = oldAreaY;
    areaW = oldAreaW;
    areaH = oldAreaH;
}

void ImgDispA::normaliseArea()
{
    if (areaW < 0) {
        areaX += areaW;
        areaW = -areaW;
    }
    if (areaH < 0) {
        areaY += areaH;
        areaH = -areaH;
    }
}

void ImgDispA::onMousePressed()
{
    const int mode = MouseC::buttonModeCode(mouse.pressButton, mouse.pressModifiers);
    // Modes 0 and 2 both drag out a rectangle, 2 also zooming to it on release; mode 1 pans and
    // mode 8 drops the selection.
    if (mode == 0 || mode == 2) {
        selecting = true;
        oldAreaX = areaX;
        oldAreaY = areaY;
        oldAreaW = areaW;
        oldAreaH = areaH;
        areaX = imageX(mouse.x);
        areaY = imageY(mouse.y);
        areaW = areaH = 0;
    } else if (mode == 8) {
        selecting = false;
        areaSelected = false;
        areaX = areaY = areaW = areaH = 0;
        emit mouseRPressed();
    }
    update();
}

void ImgDispA::onMouseMoved()
{
    if (!mouse.pressed) {
        emit mouseMoved(imageX(mouse.x), imageY(mouse.y));
        update();
        return;
    }
    if (!image())
        return;
    const int mode = MouseC::buttonModeCode(mouse.pressButton, mouse.pressModifiers);
    if (mode == 0 || mode == 2) {
        areaW = imageX(mouse.x) - areaX;
        areaH = imageY(mouse.y) - areaY;
    } else if (mode == 1 && panEnabled && width() > 0 && height() > 0) {
        // Moving 10 pixels right in a 400 pixel wide widget with viewW = 200 lowers viewX by 5, so
        // the picture follows the pointer.
        setView(viewX - viewW * (mouse.x - mouse.prevX) / width(),
                viewY - viewH * (mouse.y - mouse.prevY) / height(), viewW, viewH);
    }
    update();
}

void ImgDispA::onMouseReleased()
{
    const int mode = MouseC::buttonModeCode(mouse.pressButton, mouse.pressModifiers);
    if ((mode == 0 || mode == 2) && selecting) {
        selecting = false;
        // A plain click leaves the sizes at 0 and so neither selects, zooms nor signals.
        if (areaW != 0 && areaH != 0) {
            normaliseArea();
            areaSelected = true;
            if (mode == 2)
                setView(areaX, areaY, areaW, areaH);
            emit newAreaSelected();
        }
    }
    update();
}

void ImgDispA::onWheelMoved()
{
    if (!zoomEnabled)
        return;
    const double W = width(), H = height();
    if (W <= 0 || H <= 0)
        return;
    const double f = mouse.zoomFactor;
    const double rx = mouse.x / W, ry = mouse.y / H;
    double w = viewW, h = viewH;
    // Near the left or right edge only the height zooms, near the top or bottom only the width; in
    // a corner the left and right edges win.
    if (mouse.x < 0.1 * W || mouse.x > 0.9 * W) {
        h *= f;
    } else {
        w *= f;
        if (!(mouse.y < 0.1 * H || mouse.y > 0.9 * H))
            h *= f;
    }
    // The image point under the pointer stays put: viewX = 0, viewW = 100, rx = 0.25 and w = 50
    // give 25 - 12.5 = 12.5, and 12.5 + 0.25 · 50 is again 25.
    setView(viewX + viewW * rx - w * rx, viewY + viewH * ry - h * ry, w, h);
    update();
}

bool ImgDispA::loadPixelMask(PixelMask& mask, const QString& fileName, int mode)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can't Open" << fileName;
        return false;
    }
    // Mode 0 starts from a zeroed mask and takes each listed value; mode 1 only clears cells and
    // mode 2 only sets them, so both build on the mask passed in.
    if (mode == 0)
        resizeMask(mask, mask.width, mask.height);
    QTextStream in(&f);
    QString line;
    while (in.readLineInto(&line)) {
        QStringList items;
        // Matched before comments are stripped, as the size line itself begins with #. The new
        // buffer is zeroed in every mode, so cells set by earlier lines are lost.
        if (prefixItems(line, items, 2, QStringLiteral("# Size"))) {
            mask.use = mask.valid = false;
            const int w = items.at(0).toInt(), h = items.at(1).toInt();
            if (!resizeMask(mask, w, h))
                qDebug() << "Pixel mask" << fileName << "refused: size" << w << "x" << h;
            continue;
        }
        items = splitItems(withoutComment(line).simplified());
        if (items.size() < 2)
            continue;
        const int x = items.at(0).toInt();
        const int y = items.at(1).toInt();
        const double v = items.size() > 2 ? items.at(2).toDouble() : 0;
        // Modes 1 and 2 do not allocate by themselves, so the byte count is checked against the
        // size as well before indexing.
        if (x < 0 || y < 0 || x >= mask.width || y >= mask.height
            || mask.bits.size() != size_t(mask.width) * size_t(mask.height))
            continue;
        uchar& cell = mask.bits[size_t(x) + size_t(mask.width) * size_t(y)];
        switch (mode) {
        case 1:
            if (v == 0)
                cell = 0;
            break;
        case 2:
            if (v != 0)
                cell = 1;
            break;
        default:
            cell = v != 0 ? 1 : 0;
            break;
        }
    }
    return true;
}
