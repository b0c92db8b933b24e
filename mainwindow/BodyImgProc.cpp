// The main window's side of the image processor: the image it works on, the shifts it
// finds and clearing them.
#include "Body.h"

#include <QDebug>
#include <algorithm>

#include "ColorTables.h"
#include "ImgDispA.h"

namespace {
// The I1 image the I1 panel's current entry names, or null.
TiffData* currentI1Image(const QList<TiffData*>& images, int idx)
{
    return (idx >= 0 && idx < images.size()) ? images.at(idx) : nullptr;
}

// Only the image on the display has a picture, and a new shift must show in it; any
// other image gets its picture, shift included, when it is shown.
void rebuildPicture(const ImgDispA* disp, TiffData* img)
{
    // Without the main colour bar a rebuild would only drop the picture.
    if (mainColorBar && img == disp->data)
        img->makeDispImage();
}
}

void Body::giveProcData()
{
    if (i1Images.isEmpty())
        return;
    imgProc.giveData(currentI1Image(i1Images, SelectI1Files->Selected->currentIndex()));
}

void Body::setImgShift(int dx, int dy)
{
    stopScanBeforeInputChange();
    if (i1Images.isEmpty())
        return;
    // The shift belongs to the image it was found for, which need not be the one the
    // panel selects (an image shown by number, a seek, or a new image shown before the
    // panel moves to it). The held pointer is only compared, never read.
    TiffData* img = nullptr;
    if (TiffData* held = imgProc.image) {
        const qsizetype i = i1Images.indexOf(held);
        if (i < 0) {
            qDebug() << "image shift" << dx << dy << "dropped: the image processor holds"
                     << (i0Images.contains(held) ? "an I0 image" : "no image of the I1 stack");
            return;
        }
        img = i1Images.at(i);
    } else {
        img = currentI1Image(i1Images, SelectI1Files->Selected->currentIndex());
    }
    if (!img)
        return;
    // Beyond the image size every pixel reads 0 anyway; the bound keeps reads from
    // overflowing.
    const int w = std::max(img->width, 0), h = std::max(img->height, 0);
    dx = std::clamp(dx, -w, w);
    dy = std::clamp(dy, -h, h);
    if (img->shiftX == dx && img->shiftY == dy)
        return;
    img->shiftX = dx;
    img->shiftY = dy;
    rebuildPicture(dispA, img);
    dispA->update();
}

void Body::clearAllShifts()
{
    stopScanBeforeInputChange();
    for (TiffData* img : std::as_const(i1Images)) {
        if (img->shiftX == 0 && img->shiftY == 0)
            continue;
        img->shiftX = img->shiftY = 0;
        rebuildPicture(dispA, img);
    }
    dispA->update();
}

void Body::forgetProcImageIn(const QList<TiffData*>& stack)
{
    if (imgProc.image && stack.contains(imgProc.image))
        imgProc.forgetImage();
}
