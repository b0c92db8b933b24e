// Detector tools of the main window: the image sum-up into the analyzer's "Sum Up Img"
// map, the dark check of the second analyzer window and the error-pixel mask switch.
// Both tools run to their end inside the slot, on the GUI thread.
#include "Body.h"

#include <QDebug>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Analyzer.h"
#include "Analyzer2.h"
#include "CfgFile.h"
#include "SumUpCtrl.h"

namespace {
// Entries of the dark check's histogram beyond this are not allocated.
constexpr int maxHistogramBins = 1000000;

struct DarkPoint {
    int x = 0, y = 0;
    double sum = 0;
};

quint64 positionKey(int x, int y)
{
    return (quint64(quint32(x)) << 32) | quint64(quint32(y));
}

QString shortest(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

bool openForWriting(QFile& f)
{
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
}

// Counts of every pixel value of the stack in bins + 1 entries over [0, max]: below 0 in
// the first, at or above max in the last; a value that is no number is not counted.
std::vector<qint64> histogramOf(const QList<TiffData*>& stack, int bins, double max)
{
    const double min = 0;
    std::vector<qint64> counts(size_t(bins) + 1, 0);
    const double top = double(bins);
    for (const TiffData* img : stack) {
        for (int y = 0; y < img->height; ++y) {
            for (int x = 0; x < img->width; ++x) {
                const double v = img->value(x, y);
                if (std::isnan(v))
                    continue;
                // The division first: the boundaries fall where the edges say.
                const double q = top * ((v - min) / (max - min));
                const int i = q >= top ? bins : q > 0 ? int(q) : 0;
                counts[size_t(i)]++;
            }
        }
    }
    return counts;
}

void writeHistogram(const std::vector<qint64>& counts, int bins, double max)
{
    const double min = 0;
    const QString name = QStringLiteral("dark-hg-all.dat");
    QFile f(name);
    if (!openForWriting(f)) {
        qDebug() << "Saving Histgram: Can't open" << name;
        return;
    }
    QTextStream out(&f);
    out << QStringLiteral("# min, max = (%1, %2)  bins = %3")
               .arg(shortest(min), shortest(max))
               .arg(bins)
        << "\n";
    const double step = (max - min) / bins;
    double e = min;
    for (int i = 0; i <= bins; ++i) {
        out << i << "\t" << e << "\t" << counts[size_t(i)] << "\n";
        e += step;
    }
}

// The pixels above th in every image of the stack, with the sums of their values; nums
// gets the number left after each image read.
std::vector<DarkPoint> darkPointsOf(const QList<TiffData*>& stack, double th, QList<int>& nums)
{
    std::vector<DarkPoint> pts;
    const TiffData* first = stack.first();
    for (int y = 0; y < first->height; ++y) {
        for (int x = 0; x < first->width; ++x) {
            const double v = first->value(x, y);
            if (v > th)
                pts.push_back({x, y, v});
        }
    }
    nums << int(pts.size());
    for (qsizetype k = 1; k < stack.size() && !pts.empty(); ++k) {
        const TiffData* img = stack.at(k);
        size_t kept = 0;
        for (const DarkPoint& p : pts) {
            const double v = img->value(p.x, p.y);
            if (v > th)
                pts[kept++] = {p.x, p.y, p.sum + v};
        }
        pts.resize(kept);
        nums << int(kept);
    }
    return pts;
}

void writeDarkPoints(const std::vector<DarkPoint>& pts, const QList<int>& nums, int w, int h)
{
    {
        const QString name = QStringLiteral("dark-allDarkPoints.dat");
        QFile f(name);
        if (openForWriting(f)) {
            QTextStream out(&f);
            out << "# Size " << w << "\t" << h << "\n";
            for (const DarkPoint& p : pts)
                out << p.x << "\t" << p.y << "\t" << p.sum << "\n";
        } else {
            qDebug() << "Can't open" << name;
        }
    }
    {
        const QString name = QStringLiteral("dark-allDarkPointNums.dat");
        QFile f(name);
        if (openForWriting(f)) {
            QTextStream out(&f);
            for (int i = 0; i < nums.size(); ++i)
                out << i << "\t" << nums.at(i) << "\n";
        } else {
            qDebug() << "Can't open" << name;
        }
    }
    {
        const QString name = QStringLiteral("dark-allDarkPoints-onlyInPs1.dat");
        QFile f(name);
        if (openForWriting(f)) {
            QTextStream out(&f);
            for (const DarkPoint& p : pts)
                if (!globalErrPoints.contains(p.x, p.y))
                    out << p.x << "\t" << p.y << "\n";
        } else {
            qDebug() << "Can't open" << name;
        }
    }
    {
        const QString name = QStringLiteral("dark-allDarkPoints-onlyInErrPs.dat");
        QFile f(name);
        if (openForWriting(f)) {
            // A set, so that a long list against many dark points stays linear.
            QSet<quint64> dark;
            dark.reserve(qsizetype(pts.size()));
            for (const DarkPoint& p : pts)
                dark.insert(positionKey(p.x, p.y));
            QTextStream out(&f);
            for (const QPoint& p : globalErrPoints.points())
                if (!dark.contains(positionKey(p.x(), p.y())))
                    out << p.x() << "\t" << p.y() << "\n";
        } else {
            qDebug() << "Can't open" << name;
        }
    }
}
}

// ---- Image sum-up -------------------------------------------------------------------

void Body::doSumUp()
{
    AnalyzeCond ac;
    // Without I1 images the walk keeps its initial single point on a map of no size.
    fillAnalyzeCond(&ac);
    Analyzed2DRes& map = analyzer->sumUpMap;
    map.clear();
    map.setAnalyzeCond(ac);

    const QList<SumUpCtrl::Range>& ranges = analyzer->SumUpC->ranges;
    const qsizetype n = i1Images.size();
    // The points are summed a row of the walk at a time, image by image, so that each
    // image is read along the row instead of every image being touched at each point.
    // Each point still adds its terms in range and image order: the sums do not change.
    struct Point {
        int ix, iy, hw, vw;
    };
    constexpr size_t maxBatch = 8192;
    std::vector<Point> batch;
    std::vector<double> sums;
    batch.reserve(std::min<size_t>(maxBatch, size_t(std::max(ac.x1 - ac.x0, 1))));
    auto flush = [&] {
        sums.assign(batch.size(), 0.0);
        for (const SumUpCtrl::Range& r : ranges) {
            // Only the part of the range inside the stack adds anything.
            const qsizetype from = std::max<qsizetype>(r.from, 0);
            const qsizetype to = std::min<qsizetype>(r.to, n);
            for (qsizetype j = from; j < to; ++j) {
                const TiffData* img = i1Images.at(j);
                for (size_t p = 0; p < batch.size(); ++p) {
                    const Point& q = batch[p];
                    sums[p] += img->boxSum(q.ix, q.iy, q.hw, q.vw, oddSquare);
                }
            }
        }
        for (size_t p = 0; p < batch.size(); ++p) {
            const Point& q = batch[p];
            map.setData(q.ix, q.iy, q.hw, q.vw, sums[p]);
        }
        batch.clear();
    };
    do {
        if (ac.newLine) {
            // The extremes in the line are those of every row before.
            flush();
            qDebug() << "sum up: row" << ac.iy << "min" << (map.procSelected ? map.procMin : map.min)
                     << "max" << (map.procSelected ? map.procMax : map.max);
        }
        batch.push_back({ac.ix, ac.iy, ac.hw, ac.vw});
        if (batch.size() >= maxBatch)
            flush();
    } while (ac.next());
    flush();

    map.genImg();
    // No picture without images or without a colour bar: then there is nothing to save.
    if (map.image && !map.image->isNull())
        map.image->save(QStringLiteral("sumUpImg.png"), "PNG");
}

// ---- Second analyzer window ---------------------------------------------------------

void Body::startCollectQInfo()
{
}

void Body::darkCheck()
{
    if (i1Images.isEmpty())
        return;
    int bins = analyzer2->histgBins();
    const double hMax = analyzer2->histgMax();
    if (bins < 1 || !std::isfinite(hMax) || !(hMax > 0)) {
        qDebug() << "Dark check: no histogram with HistgBins" << bins << "and HistgMax" << hMax;
    } else {
        if (bins > maxHistogramBins) {
            qDebug() << "Dark check: histogram bins limited to" << maxHistogramBins;
            bins = maxHistogramBins;
        }
        writeHistogram(histogramOf(i1Images, bins, hMax), bins, hMax);
    }

    QList<int> nums;
    const std::vector<DarkPoint> pts = darkPointsOf(i1Images, analyzer2->darkTh(), nums);
    // Without a survivor the dark-point files of an earlier check stay as they are.
    if (pts.empty())
        return;
    const TiffData* first = i1Images.first();
    writeDarkPoints(pts, nums, first->width, first->height);
}

// ---- Error-pixel mask ---------------------------------------------------------------

void Body::initErrPointsMask()
{
    connect(analyzer2, &Analyzer2::useErrPMaskToggled, this, &Body::useErrPMaskToggled);
    // Without a list the mask stays switchable: an empty list repairs nothing.
    if (!globalCfg.upperKeys.contains(QStringLiteral("ERRPOINTS")))
        return;
    const QString file = globalCfg.value(QStringLiteral("ErrPoints"));
    if (globalErrPoints.load(file, false)) {
        globalErrPoints.use = true;
        analyzer2->setUseErrPMaskEnabled(true);
        analyzer2->setErrPMaskFileName(globalErrPoints.file);
        return;
    }
    // A list that could not be read must not be reported as in use.
    globalErrPoints.use = false;
    analyzer2->setUseErrPMaskEnabled(false);
}

void Body::useErrPMaskToggled(bool f)
{
    globalErrPoints.use = f;
}
