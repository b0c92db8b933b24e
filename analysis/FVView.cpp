#include "FVView.h"

#include <QDebug>
#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cmath>

#include "FitScrollArea.h"

namespace {
const char* const kVMapFile = "fvMap.png";
const char* const kVHMapFile = "fvHMap.png";

// An axis needs a finite span: with one value (or none) there is no position to give.
bool usableAxis(double min, double max)
{
    return std::isfinite(min) && std::isfinite(max) && min < max;
}

void saveMap(const QImage& img, const char* name)
{
    if (!img.save(QString::fromLatin1(name)))
        qDebug() << "Can't write" << name;
}
}

FVView::FVView(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    FitScrollArea::wrap(this);
    connect(dispA_, &DispA::drawImage2, this, &FVView::draw);
    connect(reDraw_, &QPushButton::clicked, this, &FVView::updateMap);
}

int FVView::kernelHalfWidth() const
{
    bool ok = false;
    const int v = kernelHW_->text().toInt(&ok, 10);
    return ok ? v : 0;
}

double FVView::kernelBorderValue() const
{
    bool ok = false;
    const double v = kernelBVal_->text().toDouble(&ok);
    return ok ? v : 0;
}

double FVView::colorRange() const
{
    bool ok = false;
    const double v = cRange_->text().toDouble(&ok);
    return ok ? v : 0;
}

bool FVView::setUpCoord(ChCoord& c, int N) const
{
    c.setWindow(0, 0, N, N);
    if (!fvData)
        return false;
    c.setRealRange(fvData->dMMin, fvData->dE12Max, fvData->dMMax, fvData->dE12Min);
    return usableAxis(fvData->dMMin, fvData->dMMax) && usableAxis(fvData->dE12Min, fvData->dE12Max);
}

void FVView::updateMap()
{
    updateVMap();
    updateVHMap();
    dispA_->update();
}

void FVView::updateVMap()
{
    const int N = vMapSize;
    vMap = QImage(N, N, QImage::Format_ARGB32);
    vMap.fill(qRgba(255, 255, 255, 0));
    if (setUpCoord(vCoord, N)) {
        const QList<double>& dM = fvData->dM;
        const QList<double>& dE12 = fvData->dE12;
        for (qsizetype i = 0; i < dM.size(); ++i) {
            const double px = vCoord.realToScreenX(dM.at(i));
            const double py = vCoord.realToScreenY(i < dE12.size() ? dE12.at(i) : 0.0);
            // Checked before truncation: only positions that truncate into the image.
            if (!(px > -1 && px < N && py > -1 && py < N))
                continue;
            vMap.setPixel(int(px), int(py), qRgb(0, 0, 255));
        }
    }
    saveMap(vMap, kVMapFile);
}

void FVView::updateVHMap()
{
    const int N = vhMapSize;
    vhMap = QImage(N, N, QImage::Format_ARGB32);
    vhMap.fill(qRgba(255, 255, 255, 0));
    const bool mapped = setUpCoord(vhCoord, N);
    QVector<double> G(qsizetype(N) * N, 0.0);

    const int h = kernelHalfWidth();
    const double B = kernelBorderValue();
    double M = 0;
    if (mapped && h >= 0 && std::isfinite(B) && B > 0) {
        const double c = h > 0 ? std::log(B) / h / h : 0;
        // Up to the map's side the kernel is tabled; a wider one keeps its shape, and only
        // its cells that land on the grid are computed.
        const bool tabled = h <= N;
        const int side = tabled ? 2 * h + 1 : 0;
        QVector<double> K(qsizetype(side) * side, 1.0);
        if (tabled && h > 0) {
            for (int i = -h; i <= h; ++i)
                for (int j = -h; j <= h; ++j)
                    K[(i + h) * side + (j + h)] = std::exp(c * double(i * i + j * j));
        }
        auto kernel = [&](int dy, int dx) {
            if (tabled)
                return K[qsizetype(dy + h) * side + (dx + h)];
            return std::exp(c * double(qint64(dy) * dy + qint64(dx) * dx));
        };
        const QList<double>& dM = fvData->dM;
        const QList<double>& dE12 = fvData->dE12;
        for (qsizetype n = 0; n < dM.size(); ++n) {
            const double fx = vhCoord.realToScreenX(dM.at(n));
            const double fy = vhCoord.realToScreenY(n < dE12.size() ? dE12.at(n) : 0.0);
            // Only positions whose kernel can reach the grid are truncated.
            if (!(fx > -(double(h) + 1) && fx < double(N) + h && fy > -(double(h) + 1)
                  && fy < double(N) + h))
                continue;
            // In 64 bits: with a very wide kernel a position far off the grid still counts.
            const qint64 px = qint64(fx);
            const qint64 py = qint64(fy);
            // The kernel's cells on the grid, in the same order as the whole kernel.
            const int dy0 = int(std::max<qint64>(-h, -py));
            const int dy1 = int(std::min<qint64>(h, N - 1 - py));
            const int dx0 = int(std::max<qint64>(-h, -px));
            const int dx1 = int(std::min<qint64>(h, N - 1 - px));
            for (int dy = dy0; dy <= dy1; ++dy) {
                double* row = G.data() + qsizetype(py + dy) * N;
                for (int dx = dx0; dx <= dx1; ++dx) {
                    double& g = row[px + dx];
                    g += kernel(dy, dx);
                    if (g > M)
                        M = g;
                }
            }
        }
    }

    const double R = colorRange();
    for (int y = 0; y < N; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(vhMap.scanLine(y));
        const double* row = G.constData() + qsizetype(y) * N;
        for (int x = 0; x < N; ++x) {
            const double t = row[x] / (M * R) * 255;
            // No density, a zero range or a negative one: plain red, never an undefined int.
            int g = 0;
            if (std::isfinite(t) && t >= 0)
                g = t >= 255 ? 255 : int(t);
            line[x] = qRgb(255, g, 0);
        }
    }
    saveMap(vhMap, kVHMapFile);
}

void FVView::draw(QPainter* p)
{
    const int N = vMapSize;
    ChCoord& c = dispA_->coord;
    c.setRealRange(0, 0, N, N);
    const QRectF target(0, 0, std::fabs(c.winX1 - c.winX0), std::fabs(c.winY1 - c.winY0));
    if (!vhMap.isNull())
        p->drawImage(target, vhMap, QRectF(0, 0, vhMap.width(), vhMap.height()));
    if (!vMap.isNull())
        p->drawImage(target, vMap, QRectF(0, 0, vMap.width(), vMap.height()));
}
