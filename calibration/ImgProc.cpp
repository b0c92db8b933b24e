/*
 * Turns an image into an edge plane, cuts that at a threshold into a plane of zeros and ones, and
 * looks for the shift that lays it best over a stored reference plane. giveData starts the chain:
 * edgeDetect, then movedBinThVSlider, which sets the threshold and calls binarize and drawOnImage.
 * The threshold and the shift live in their text fields, and the steps pass them on through these,
 * so a field must be written before the next step runs. The image is borrowed; the planes edge,
 * bin and ref and the displayed picture are owned here and replaced as a whole.
 */
#include "ImgProc.h"

#include <QDebug>
#include <QImage>
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "ColorBar.h"
#include "FitScrollArea.h"
#include "ProcDispA.h"
#include "TiffData.h"

ImgProc::ImgProc(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    FitScrollArea::wrap(this);
    score = NormScolarP->text().toDouble();
    CBar->colorFormat = 13;   // hot colours
    CBar->paintCBar();        // the bar was first painted in the default format

    connect(CBar, &ColorBar::cBarUpdating, this, &ImgProc::drawOnImage);
    connect(BinThVSlider, &QSlider::sliderMoved, this, &ImgProc::movedBinThVSlider);
    connect(BinThV, &QLineEdit::editingFinished, this, &ImgProc::setBinThV);
    connect(SetRef, &QPushButton::clicked, this, &ImgProc::setRefBin);
    connect(EdgeDetect, &QCheckBox::toggled, this, &ImgProc::toggledEdgeDetect);
    connect(BinaryImage, &QCheckBox::toggled, this, &ImgProc::toggledEdgeDetect);
    connect(Compare, &QCheckBox::toggled, this, &ImgProc::toggledEdgeDetect);
    connect(ShiftX, &QLineEdit::editingFinished, this, &ImgProc::drawOnImage);
    connect(ShiftY, &QLineEdit::editingFinished, this, &ImgProc::drawOnImage);
    connect(ShiftU, &QToolButton::clicked, this, &ImgProc::shiftBinImg);
    connect(ShiftD, &QToolButton::clicked, this, &ImgProc::shiftBinImg);
    connect(ShiftL, &QToolButton::clicked, this, &ImgProc::shiftBinImg);
    connect(ShiftR, &QToolButton::clicked, this, &ImgProc::shiftBinImg);
    connect(ShiftAuto, &QPushButton::clicked, this, &ImgProc::autoShiftBinImg);
    connect(AAutoShift, &QCheckBox::toggled, this, &ImgProc::drawOnImage);
    connect(SetShift, &QPushButton::clicked, this, &ImgProc::setShift);
    connect(ClearAllShifts, &QPushButton::clicked, this, &ImgProc::clearAllShifts);
}

// The display holds a pointer to displayImage and must let go of it before the picture is deleted.
// The source image belongs to others and is not deleted.
ImgProc::~ImgProc()
{
    DispA->setImage(nullptr);
    delete displayImage;
    delete edge;
    delete bin;
    delete ref;
}

namespace {
// Integer part of v within int; NaN gives 0.
int intOf(double v)
{
    // Only NaN differs from itself. The clamp below is needed because converting a double outside
    // int's range is undefined; 1e12 becomes 2147483647.
    if (!(v == v))
        return 0;
    return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

int saturatedAdd(int a, int b)
{
    // Added in 64 bits, so that INT_MAX + 1 stays at INT_MAX and does not overflow.
    return int(std::clamp(qint64(a) + b, qint64(INT_MIN), qint64(INT_MAX)));
}

uchar channelOf(double v)
{
    const double c = 255 * v;
    // Written as a negation so that NaN also gives 0. Fractions are cut off: 0.5 gives 127.
    if (!(c > 0))
        return 0;
    return c >= 255 ? 255 : uchar(c);
}

// Threshold and slider cannot be placed between equal or non-finite extremes.
bool flatRange(double mn, double mx)
{
    return !(std::isfinite(mn) && std::isfinite(mx) && mx > mn);
}

// A plane whose samples cover its size; anything else is not read.
bool sane(const ProcPlane* p)
{
    return p && p->width >= 0 && p->height >= 0
           && p->data.size() >= size_t(p->width) * size_t(p->height);
}

// NaN fails both comparisons and is passed over. A plane without usable samples keeps min above
// max, which flatRange and drawOnImage treat as flat.
void scanMinMax(ProcPlane& p)
{
    p.min = DBL_MAX;
    p.max = -DBL_MAX;
    for (const double v : p.data) {
        if (v < p.min)
            p.min = v;
        if (v > p.max)
            p.max = v;
    }
}

ProcPlane* newPlane(int w, int h)
{
    auto* p = new ProcPlane;
    p->width = std::max(w, 0);
    p->height = std::max(h, 0);
    p->data.assign(size_t(p->width) * size_t(p->height), 0.0);
    return p;
}

// The image's own pixel at (x, y): its stored shift is not applied, so that the search
// finds the whole shift of the image and not what is left of it.
double ownPixel(const TiffData* img, int x, int y)
{
    const qint64 u = qint64(x) + img->shiftX, v = qint64(y) + img->shiftY;
    if (u < INT_MIN || u > INT_MAX || v < INT_MIN || v > INT_MAX)
        return 0;
    return img->value(int(u), int(v));
}

// Blue marks places where the binary plane has no sample at the current shift. With from >= to
// nothing is painted.
void fillBlue(uchar* line, qint64 from, qint64 to)
{
    for (qint64 x = from; x < to; ++x) {
        line[3 * x] = 0;
        line[3 * x + 1] = 0;
        line[3 * x + 2] = 255;
    }
}
}

// Must be called before the image is destroyed elsewhere. The planes and sizes stay, so
// drawOnImage can still draw, while edgeDetect and binarize do nothing until giveData brings
// another image.
void ImgProc::forgetImage()
{
    image = nullptr;
}

void ImgProc::giveData(TiffData* img)
{
    if (!EdgeDetect->isChecked())
        return;
    image = img;
    if (!img) {
        width = height = 0;
        return;
    }
    width = std::max(img->width, 0);
    height = std::max(img->height, 0);
    // edgeDetect reads pixels only while this flag is set, that is, when the image has just been
    // handed in.
    readingImage = true;
    edgeDetect();
    readingImage = false;
    if (BinaryImage->isChecked()) {
        binarize();
        drawOnImage();
    }
}

// Takes the difference of the three neighbours on either side, across and down, and keeps the
// larger magnitude. At a vertical step from 0 to 10, gx is 30 and gy is 0, so the pixels on both
// sides of the step get 30. The frame of zeros makes the rim of a bright image an edge too, which
// is why scoreAt leaves the outermost ring out.
void ImgProc::edgeDetect()
{
    if (!readingImage || !image)
        return;
    const int w = std::max(width, 0), h = std::max(height, 0);
    // The image with a frame of zeros, so that the masks need no bounds in the loop.
    const size_t pw = size_t(w) + 2;
    std::vector<double> p(pw * (size_t(h) + 2), 0.0);
    for (int y = 0; y < h; ++y) {
        double* row = p.data() + (size_t(y) + 1) * pw + 1;
        for (int x = 0; x < w; ++x)
            row[x] = ownPixel(image, x, y);
    }
    ProcPlane* e = newPlane(w, h);
    for (int y = 0; y < h; ++y) {
        const double* up = p.data() + size_t(y) * pw;  // image row y - 1
        const double* mid = up + pw;
        const double* dn = mid + pw;
        double* out = e->data.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            // Column x of the framed rows is image column x - 1.
            const double gx = (up[x + 2] + mid[x + 2] + dn[x + 2]) - (up[x] + mid[x] + dn[x]);
            const double gy = (dn[x] + dn[x + 1] + dn[x + 2]) - (up[x] + up[x + 1] + up[x + 2]);
            out[x] = std::max(std::fabs(gx), std::fabs(gy));
        }
    }
    scanMinMax(*e);
    delete edge;
    edge = e;
    // movedBinThVSlider takes the extremes from these two fields, so they are written before it is
    // called. The slider keeps its position, and the threshold follows the new range.
    MinEdgeV->setText(QString::number(edge->min, 'g', 6));
    MaxEdgeV->setText(QString::number(edge->max, 'g', 6));
    movedBinThVSlider(BinThVSlider->value());
}

void ImgProc::movedBinThVSlider(int v)
{
    const double mn = MinEdgeV->text().toDouble(), mx = MaxEdgeV->text().toDouble();
    // The slider counts in thousandths of the range: position 250 between extremes 10 and 50 gives
    // 20.
    const double th = flatRange(mn, mx) ? mn : v / 1000.0 * (mx - mn) + mn;
    BinThV->setText(QString::number(th, 'g', 6));
    binarize();
    drawOnImage();
}

void ImgProc::newBinThV()
{
    movedBinThVSlider(BinThVSlider->value());
}

void ImgProc::setBinThV()
{
    const double th = BinThV->text().toDouble();
    const double mn = MinEdgeV->text().toDouble(), mx = MaxEdgeV->text().toDouble();
    // The inverse of movedBinThVSlider: 20 between 10 and 50 gives 250. Unless the handle is held
    // down, setValue does not emit sliderMoved, so the typed threshold is not overwritten by a
    // rounded one.
    BinThVSlider->setValue(flatRange(mn, mx) ? 0 : intOf((th - mn) / (mx - mn) * 1000));
    binarize();
    drawOnImage();
}

void ImgProc::binarize()
{
    if (!image || !sane(edge))
        return;
    const double th = BinThV->text().toDouble();
    ProcPlane* b = newPlane(width, height);
    // Only the part common to both planes is filled; samples beyond the edge plane stay 0.
    const int cw = std::min(b->width, edge->width), ch = std::min(b->height, edge->height);
    size_t ones = 0;
    for (int y = 0; y < ch; ++y) {
        const double* in = edge->data.data() + size_t(y) * size_t(edge->width);
        double* out = b->data.data() + size_t(y) * size_t(b->width);
        for (int x = 0; x < cw; ++x) {
            // Strictly above: a sample equal to the threshold counts as 0, and so does NaN.
            const bool one = in[x] > th;
            out[x] = double(one);
            ones += one;
        }
    }
    // The extremes follow from the count; a plane without samples keeps its initial ones.
    const size_t n = b->data.size();
    if (n > 0) {
        b->min = ones < n ? 0 : 1;
        b->max = ones > 0 ? 1 : 0;
    }
    delete bin;
    bin = b;
}

void ImgProc::setRefBin()
{
    if (!bin)
        return;
    // A deep copy, since the next binarize deletes bin.
    auto* r = new ProcPlane(*bin);
    delete ref;
    ref = r;
    drawOnImage();
}

bool ImgProc::comparable() const
{
    bool ok = true;
    if (!bin) {
        qDebug() << "no bin image";
        ok = false;
    }
    if (!ref) {
        qDebug() << "no ref bin image";
        ok = false;
    }
    if (bin && ref && (bin->width != ref->width || bin->height != ref->height)) {
        qDebug() << "size mis-match";
        ok = false;
    }
    return ok && sane(bin) && sane(ref);
}

// The normalised correlation of the two planes, where reference pixel (x, y) meets binary pixel (x
// - sx, y - sy). Equal overlaps give 1; with 4 ones in the reference, 9 in the binary plane and 3
// in common it is 3 / sqrt(36) = 0.5.
double ImgProc::scoreAt(int sx, int sy) const
{
    if (!sane(ref) || !sane(bin))
        return 0;
    const qint64 rw = ref->width, rh = ref->height, bw = bin->width, bh = bin->height;
    // Reference pixels off its outermost ring whose moved sample lies off the binary
    // plane's ring: a frame that does not move with the content must not hold the search.
    const qint64 x0 = std::max<qint64>(1, qint64(sx) + 1);
    // The upper bounds are exclusive. For planes 100 wide and sx = 3, x runs from 4 to 98 and
    // meets binary columns 1 to 95.
    const qint64 x1 = std::min({qint64(width), rw - 1, qint64(sx) + bw - 1});
    const qint64 y0 = std::max<qint64>(1, qint64(sy) + 1);
    const qint64 y1 = std::min({qint64(height), rh - 1, qint64(sy) + bh - 1});
    if (x1 <= x0 || y1 <= y0)
        return 0;  // no overlap: no row pointer is formed outside the planes
    double rb = 0, bb = 0, rr = 0;
    for (qint64 y = y0; y < y1; ++y) {
        const double* r = ref->data.data() + y * rw + x0;
        const double* b = bin->data.data() + (y - sy) * bw + (x0 - sx);
        for (qint64 k = 0, n = x1 - x0; k < n; ++k) {
            rb += r[k] * b[k];
            bb += b[k] * b[k];
            rr += r[k] * r[k];
        }
    }
    const double d = bb * rr;
    // An overlap without ones in either plane scores 0 instead of dividing by zero.
    return d > 0 ? rb / std::sqrt(d) : 0;
}

QString ImgProc::scoreText(double s)
{
    const QString t = QString::number(s, 'g', 6);
    // Cutting a text with an exponent would show another number.
    return t.contains(QLatin1Char('e')) ? t : t.left(6);
}

// Takes ownership of img. The view is refitted only when the picture's size changes or the view
// has no area, so that a zoom survives a redraw; this has to be decided before displayImage is
// replaced.
void ImgProc::showPicture(QImage* img)
{
    const bool refit = !displayImage || displayImage->size() != img->size()
                       || !(DispA->viewW > 0) || !(DispA->viewH > 0);
    // The display keeps the pointer: it gets the new picture before the old one goes.
    DispA->setImage(img);
    delete displayImage;
    displayImage = img;
    if (refit)
        DispA->fitViewToImage();
    DispA->update();
    update();
}

void ImgProc::drawOnImage()
{
    const int w = std::max(width, 0), h = std::max(height, 0);
    if (Compare->isChecked()) {
        if (!comparable())
            return;
        // The search writes its result into ShiftX and ShiftY, so it has to run before they are
        // read below.
        if (AAutoShift->isChecked())
            autoShiftBinImg0();
        const int sx = ShiftX->text().toInt(), sy = ShiftY->text().toInt();
        auto* pic = new QImage(w, h, QImage::Format_RGB888);
        if (!pic->isNull()) {
            const qint64 bw = bin->width, bh = bin->height;
            // The columns whose moved sample lies inside the binary plane.
            const qint64 x0 = std::clamp<qint64>(sx, 0, w);
            // With planes and picture 100 wide and sx = -3, x0 is 0 and x1 is 97, which leaves
            // columns 97 to 99 blue.
            const qint64 x1 = std::clamp<qint64>(qint64(sx) + bw, 0, w);
            for (int y = 0; y < h; ++y) {
                uchar* line = pic->scanLine(y);
                const qint64 by = qint64(y) - sy;
                if (by < 0 || by >= bh) {
                    fillBlue(line, 0, w);
                    continue;
                }
                const double* b = bin->data.data() + by * bw;
                const double* r = y < ref->height ? ref->data.data() + qint64(y) * ref->width
                                                  : nullptr;
                // The reference may be narrower or lower than the picture; where it has no sample,
                // red is 0.
                const qint64 rEnd = r ? std::min<qint64>(x1, ref->width) : x0;
                fillBlue(line, 0, x0);
                for (qint64 x = x0; x < x1; ++x) {
                    // Red is the reference and green the moved binary plane, so ones that coincide
                    // appear yellow.
                    line[3 * x] = x < rEnd ? channelOf(r[x]) : 0;
                    line[3 * x + 1] = channelOf(b[x - sx]);
                    line[3 * x + 2] = 0;
                }
                fillBlue(line, x1, w);
            }
        }
        score = scoreAt(sx, sy);
        NormScolarP->setText(scoreText(score));
        showPicture(pic);
        return;
    }

    const ProcPlane* plane = BinaryImage->isChecked() ? bin : edge;
    if (!sane(plane))
        return;
    // The bar takes the plane's extremes, so its scale fits the values coloured below.
    CBar->min = plane->min;
    CBar->max = plane->max;
    CBar->paintCBar();
    auto* pic = new QImage(w, h, QImage::Format_RGB888);
    if (!pic->isNull()) {
        const int cw = std::min(w, plane->width), ch = std::min(h, plane->height);
        // A new QImage is uninitialised, so pixels that the plane does not cover must be filled.
        if (cw < w || ch < h)
            pic->fill(Qt::black);
        const bool flat = !(plane->max > plane->min);
        const double mn = plane->min, range = plane->max - plane->min;
        for (int y = 0; y < ch; ++y) {
            uchar* out = pic->scanLine(y);
            const double* v = plane->data.data() + size_t(y) * size_t(plane->width);
            for (int x = 0; x < cw; ++x)
                out = CBar->pixelOf(flat ? 0.0 : (v[x] - mn) / range, out);
        }
    }
    showPicture(pic);
}

// Climbs from the current shift: the eight neighbouring shifts are scored, the best one becomes
// the new centre, and this repeats until none is better. It finds the nearest peak, which need not
// be the highest, and stays put where all the neighbours score 0.
void ImgProc::autoShiftBinImg0()
{
    if (!comparable())
        return;
    static const int dx[8] = {1, 1, 1, 0, -1, -1, -1, 0};
    static const int dy[8] = {1, 0, -1, -1, -1, 0, 1, 1};
    int cx = ShiftX->text().toInt(), cy = ShiftY->text().toInt();
    // From the current image at its current shift: the last drawing's score may belong
    // to another image and would keep this one from moving.
    double best = scoreAt(cx, cy);
    for (;;) {
        int nx = cx, ny = cy;
        bool moved = false;
        for (int i = 0; i < 8; ++i) {
            const int tx = saturatedAdd(cx, dx[i]), ty = saturatedAdd(cy, dy[i]);
            const double s = scoreAt(tx, ty);
            // Strictly greater, so that every step raises best; equal scores could otherwise send
            // the search round in circles without end.
            if (s > best) {
                best = s;
                nx = tx;
                ny = ty;
                moved = true;
            }
        }
        if (!moved)
            break;
        cx = nx;
        cy = ny;
    }
    // setText does not emit editingFinished, so writing the fields does not start another drawing.
    ShiftX->setText(QString::number(cx));
    ShiftY->setText(QString::number(cy));
    if (ASetShift->isChecked())
        emit imgShift(cx, cy);
}

void ImgProc::autoShiftBinImg()
{
    autoShiftBinImg0();
    drawOnImage();
}

void ImgProc::toggledEdgeDetect(bool)
{
    // Nothing is redrawn here: the receiver is asked to call giveData, which ignores the image
    // while EdgeDetect is unchecked.
    emit askGiveData();
}

void ImgProc::setShift()
{
    emit imgShift(ShiftX->text().toInt(), ShiftY->text().toInt());
}

void ImgProc::clearAllShifts()
{
    emit askClearAllShifts();
}

void ImgProc::shiftBinImg()
{
    int dx = 0, dy = 0;
    // One slot serves the four arrows; for any other caller the shift stays unchanged and the
    // picture is only redrawn.
    const QObject* b = sender();
    if (b == ShiftL)
        dx = -1;
    else if (b == ShiftR)
        dx = 1;
    else if (b == ShiftU)
        dy = -1;
    else if (b == ShiftD)
        dy = 1;
    ShiftX->setText(QString::number(saturatedAdd(ShiftX->text().toInt(), dx)));
    ShiftY->setText(QString::number(saturatedAdd(ShiftY->text().toInt(), dy)));
    drawOnImage();
}
