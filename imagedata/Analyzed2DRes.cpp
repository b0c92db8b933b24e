/*
 * Keeps a result map as two buffers of the same size, raw and processed, and turns the selected
 * one into a picture or a 16-bit export. setAnalyzeCond() sizes the buffers, setData() stamps one
 * value per scan point and updates the range and the surface fit, and genImg() then draws. The
 * deglitch passes read data and write procData, which selectProcImg() puts on display. The buffers
 * are measured by mapW and mapH while the walks follow ac, so a scan point may miss the map; at()
 * and fillBox() absorb that.
 */
#include "Analyzed2DRes.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ColorBar.h"
#include "ColorTables.h"
#include "ImageReaders.h"

namespace {
// (v - lo) / (hi - lo) * 65535 with v limited to [lo, hi]; lo > hi occurs (an empty map
// is (1e300, -1e300)), so the limits are explicit comparisons.
quint16 scaled16(double v, double lo, double hi)
{
    if (v < lo)
        v = lo;
    if (v > hi)
        v = hi;
    if (hi == lo)
        return 0;
    // The result is cut, not rounded: lo 0, hi 10 and v 5 give 32767.5, stored as 32767.
    const double q = (v - lo) / (hi - lo) * 65535;
    if (!(q > 0))
        return 0;  // NaN too
    if (q >= 65535)
        return 65535;
    return quint16(q);
}
}

Analyzed2DRes::Analyzed2DRes(const QString& n) : name(n)
{
    clear();
}

Analyzed2DRes::~Analyzed2DRes()
{
    freeImage();
}

// Both pointers are nulled, so a second call, for instance from the destructor, deletes nothing
// twice.
void Analyzed2DRes::freeImage()
{
    delete image;
    image = nullptr;
    delete[] imgBits;
    imgBits = nullptr;
}

void Analyzed2DRes::reallocate()
{
    procMin = 0;
    procMax = 1;
    // Reversed extremes mark an empty range, so that the first value of ordinary size becomes both
    // min and max in setData().
    min = 1e300;
    max = -1e300;
    freeImage();
    data.clear();
    // clear() alone keeps the capacity; shrink_to_fit() asks for the old block to be released
    // before the new one is assigned.
    data.shrink_to_fit();
    procData.clear();
    procData.shrink_to_fit();
    mapW = mapH = 0;
    // Multiplied in 64 bits, because 70000 x 70000 is 4.9e9 and would overflow an int before the
    // limit could be tested.
    const qint64 n = qint64(ac.width) * qint64(ac.height);
    if (ac.width > 0 && ac.height > 0) {
        if (n > maxImagePixels) {
            qDebug() << "Result map" << name << "refused: size" << ac.width << "x" << ac.height;
            // A refused map reports size 0, in agreement with its empty buffers.
            ac.width = ac.height = 0;
        } else {
            data.assign(size_t(n), 0.0);
            procData.assign(size_t(n), 0.0);
            mapW = ac.width;
            mapH = ac.height;
        }
    }
    imageValid = false;
    fit.clear();
}

void Analyzed2DRes::clear()
{
    ac.clear();
    reallocate();
}

void Analyzed2DRes::setAnalyzeCond(const AnalyzeCond& cond)
{
    ac = cond;
    reallocate();
}

void Analyzed2DRes::fillBox(std::vector<double>& buf, long long ix, long long iy, long long xw,
                            long long yw, double v)
{
    if (buf.empty())
        return;
    // The box is cut to the map: centre 1 with half width 3 on a map 10 wide fills columns 0 to 4.
    // A box wholly outside gives an end below its start, and the loops do not run.
    const long long a = std::llabs(xw), b = std::llabs(yw);
    const long long c0 = std::max(ix - a, 0LL), c1 = std::min(ix + a, mapW - 1LL);
    const long long r0 = std::max(iy - b, 0LL), r1 = std::min(iy + b, mapH - 1LL);
    for (long long r = r0; r <= r1; ++r)
        for (long long c = c0; c <= c1; ++c)
            buf[size_t(r) * size_t(mapW) + size_t(c)] = v;
}

void Analyzed2DRes::setData(int ix, int iy, int xw, int yw, double t)
{
    // A NaN or infinite value is dropped whole: range, cells and fit stay as they were.
    if (data.empty() || !std::isfinite(t))
        return;
    // Strict comparisons: the earlier position wins a tie.
    if (t > max) {
        max = t;
        maxX = ix;
        maxY = iy;
    }
    if (t < min) {
        min = t;
        minX = ix;
        minY = iy;
    }
    fillBox(data, ix, iy, xw, yw, t);
    // The fit gets the scan point once, however many cells its box fills.
    fit.add(ix, iy, t);
}

// Adds up the cells of the box that lie on the map, without making up for parts cut off at the
// edge. Cells count one by one: a value of 2 stamped over a 3 x 3 box sums to 18 over that same
// box.
double Analyzed2DRes::windowSum(int ix, int iy, int hw, int vw) const
{
    if (data.empty())
        return 0;
    const long long a = std::llabs(static_cast<long long>(hw));
    const long long b = std::llabs(static_cast<long long>(vw));
    const long long c0 = std::max(ix - a, 0LL), c1 = std::min(ix + a, mapW - 1LL);
    const long long r0 = std::max(iy - b, 0LL), r1 = std::min(iy + b, mapH - 1LL);
    double s = 0;
    for (long long r = r0; r <= r1; ++r)
        for (long long c = c0; c <= c1; ++c)
            s += data[size_t(r) * size_t(mapW) + size_t(c)];
    return s;
}

double Analyzed2DRes::displayMin() const
{
    // A fixed scale wins over both buffers; otherwise the range belongs to the buffer that
    // source() returns.
    return fixedScale ? fixedMin : procSelected ? procMin : min;
}

double Analyzed2DRes::displayMax() const
{
    return fixedScale ? fixedMax : procSelected ? procMax : max;
}

void Analyzed2DRes::genImg()
{
    if (data.empty())
        return;
    freeImage();
    const std::vector<double>& s = source();
    const double lo = displayMin(), range = displayMax() - displayMin();
    if (mainColorBar && !s.empty()) {
        const qint64 stride = rowStride(format, mapW);
        imgBits = newImageBuffer(format, mapW, mapH);
        if (imgBits) {
            for (int y = 0; y < mapH; ++y) {
                // Each row starts at y * stride, not where the previous row ended; within a row, p
                // moves on by what pixelOf() returns.
                uchar* p = imgBits + qint64(y) * stride;
                const double* v = s.data() + size_t(y) * size_t(mapW);
                for (int x = 0; x < mapW; ++x)
                    p = mainColorBar->pixelOf((v[x] - lo) / range, p);
            }
            image = newImageOnBuffer(format, imgBits, mapW, mapH);
        }
    }
    // Set even if no picture could be made for want of a colour bar or buffer. It says that
    // generation has run, and copyFrom() copies the values only under this flag.
    imageValid = true;
    fit.fit();
}

quint16* Analyzed2DRes::tiffDataForSave(bool fixed, double scaleMin, double scaleMax,
                                        bool asAnalyzed)
{
    const std::vector<double>& s = source();
    if (s.empty())
        return nullptr;
    // The map's own fixed scale does not apply here: the caller passes its own.
    const double lo = fixed ? scaleMin : procSelected ? procMin : min;
    const double hi = fixed ? scaleMax : procSelected ? procMax : max;
    if (asAnalyzed) {
        // One value per scan point; the scan may reach past the map.
        const qint64 n = ac.pointCount();
        if (n > maxImagePixels) {
            qDebug() << "Result map" << name << ": scan of" << n << "points not exported";
            return nullptr;
        }
        // The trailing () zeroes the array, so an entry the walk did not reach would read 0.
        quint16* out = new quint16[size_t(n)]();
        // A copy walks, so the export leaves the current point of ac alone.
        AnalyzeCond walk = ac;
        walk.rewind();
        qint64 k = 0;
        do {
            // A point off the map counts as value 0 and is scaled like the others: for a range of
            // -5 to 5 it exports as 32767. The test on k keeps writes within the array.
            if (k < n)
                out[k++] = scaled16(at(s, walk.ix, walk.iy), lo, hi);
        } while (walk.next());
        savedCount = int(k);
        return out;
    }
    const size_t n = s.size();
    quint16* out = new quint16[n];
    for (size_t i = 0; i < n; ++i)
        out[i] = scaled16(s[i], lo, hi);
    savedCount = int(n);
    return out;
}

// Works in two passes over the scan points. The first scores each point by its bend against its
// neighbours and keeps the scores in procData; 4, 10, 4 in a row scores |20 - 4 - 4| = 12. The
// second gives a point the mean of its direct neighbours if its score exceeds the average score
// times deglitchFactor and its value lies in one of the two end zones of the range. data is only
// read, so replaced points do not influence later ones.
void Analyzed2DRes::deglitch()
{
    if (data.empty() || procData.empty())
        return;
    AnalyzeCond w = ac;
    const int xs = w.xStep, ys = w.yStep;
    double scoreSum = 0;
    qint64 points = 0;
    w.rewind();
    do {
        if (w.newLine)
            qDebug() << "deglitch" << w.iy;
        const long long x = w.ix, y = w.iy;
        const double f = at(data, x, y);
        double s = 0;
        int n = 0;
        // Only x is tested here, with row 0 standing in for y. A point at the edge is thus scored
        // by the direction that has both neighbours, and by 0 if neither has.
        if (inMap(x - xs, 0) && inMap(x + xs, 0) && mapH > 0) {
            s = std::fabs(2 * f - at(data, x - xs, y) - at(data, x + xs, y));
            n = 1;
        }
        if (inMap(0, y - ys) && inMap(0, y + ys) && mapW > 0) {
            s += std::fabs(2 * f - at(data, x, y - ys) - at(data, x, y + ys));
            ++n;
        }
        const double score = n ? s / n : 0;
        fillBox(procData, x, y, w.hw, w.vw, score);
        scoreSum += score;
        ++points;
    } while (w.next());

    procMin = 1e300;
    procMax = -1e300;
    const double threshold = (points ? scoreSum / points : 0) * deglitchFactor;
    // Width of the end zones. With a ratio above 0.5 they overlap and the score alone decides:
    // range 0 to 10 and ratio 0.9 give r = 9, and every value is below 9 or above 1.
    const double r = (max - min) * deglitchRatio;
    w.rewind();
    do {
        if (w.newLine)
            qDebug() << "deglitch 2" << w.iy;
        const long long x = w.ix, y = w.iy;
        double f = at(data, x, y);
        // The score has to be read before fillBox() below puts the final value into the same
        // cells.
        if (at(procData, x, y) > threshold && (f < min + r || f > max - r)) {
            const long long nb[4][2] = {{x - xs, y}, {x + xs, y}, {x, y - ys}, {x, y + ys}};
            double sum = 0;
            int n = 0;
            for (const auto& p : nb) {
                if (inMap(p[0], p[1])) {
                    sum += at(data, p[0], p[1]);
                    ++n;
                }
            }
            // A point without neighbours on the map keeps its value.
            if (n)
                f = sum / n;
        }
        procMin = std::min(procMin, f);
        procMax = std::max(procMax, f);
        fillBox(procData, x, y, w.hw, w.vw, f);
    } while (w.next());
    // The picture needs redrawing only while it shows procData.
    if (procSelected)
        genImg();
}

// Takes the mean of the values whose size is below limit, then replaces each point farther than
// limit from that mean. With limit 10 and values 2, 4 and 50 the mean is 3, and 50, which is 47
// away, is replaced. The substitute is the mean of those of the eight surrounding scan points that
// lie within limit of the overall mean.
void Analyzed2DRes::deglitch2(double limit)
{
    if (data.empty() || procData.empty())
        return;
    AnalyzeCond w = ac;
    const int xs = w.xStep, ys = w.yStep;
    double sum = 0;
    qint64 count = 0;
    w.rewind();
    do {
        if (w.newLine)
            qDebug() << "deglitch2" << w.iy;
        const double v = at(data, w.ix, w.iy);
        if (std::fabs(v) < limit) {
            sum += v;
            ++count;
        }
    } while (w.next());
    const double mean = count ? sum / count : 0;

    procMin = 1e300;
    procMax = -1e300;
    static const int d[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    w.rewind();
    do {
        if (w.newLine)
            qDebug() << "deglitch 2" << w.iy;
        const long long x = w.ix, y = w.iy;
        double g = at(data, x, y);
        if (std::fabs(g - mean) > limit) {
            double s = 0;
            int n = 0;
            for (const auto& o : d) {
                const long long nx = x + o[0] * static_cast<long long>(xs);
                const long long ny = y + o[1] * static_cast<long long>(ys);
                if (!inMap(nx, ny))
                    continue;
                // Neighbours come from data, not procData, so the result does not depend on the
                // order of the walk.
                const double u = at(data, nx, ny);
                if (std::fabs(u - mean) < limit) {
                    s += u;
                    ++n;
                }
            }
            // With no acceptable neighbour the point becomes 0, not the overall mean.
            g = n ? s / n : 0;
        }
        procMin = std::min(procMin, g);
        procMax = std::max(procMax, g);
        fillBox(procData, x, y, w.hw, w.vw, g);
    } while (w.next());
    if (procSelected)
        genImg();
}

void Analyzed2DRes::setDeglitchConds(double f, double r)
{
    deglitchFactor = f;
    deglitchRatio = r;
}

void Analyzed2DRes::selectProcImg(bool f)
{
    procSelected = f;
    genImg();
}

void Analyzed2DRes::copyProc2Data()
{
    if (data.empty() || procData.empty())
        return;
    // A copy, so both buffers agree afterwards and a further deglitch() starts from the processed
    // values.
    data = procData;
    min = procMin;
    max = procMax;
}

void Analyzed2DRes::setUpperLimit(bool useLimit, double limitVal)
{
    useUpperLimit = useLimit;
    upperLimit = limitVal;
    genImg();
}

void Analyzed2DRes::showRangeOnColorBar()
{
    if (!mainColorBar)
        return;
    // The bar is not a member of the map: the last map to call this decides the range it shows.
    mainColorBar->min = displayMin();
    mainColorBar->max = displayMax();
    mainColorBar->paintCBar();
}

void Analyzed2DRes::setFixedScale(bool f)
{
    fixedScale = f;
    genImg();
    showRangeOnColorBar();
}

void Analyzed2DRes::setScale(double lo, double hi)
{
    fixedMin = lo;
    fixedMax = hi;
    genImg();
    showRangeOnColorBar();
}

// Unlike setFixedScale() and setScale(), this leaves the colour bar as it is;
// showRangeOnColorBar() is a separate call.
void Analyzed2DRes::setScaleSettings(bool fixed, double lo, double hi, bool useLimit,
                                     double limitVal)
{
    fixedScale = fixed;
    fixedMin = lo;
    fixedMax = hi;
    useUpperLimit = useLimit;
    upperLimit = limitVal;
    genImg();
}

void Analyzed2DRes::copyFrom(const Analyzed2DRes* other)
{
    // Copying from itself would clear the buffers below before they were read.
    if (!other || other == this)
        return;
    no = other->no;
    name = other->name;
    ac = other->ac;
    imageValid = other->imageValid;
    format = other->format;
    savedCount = other->savedCount;
    min = other->min;
    max = other->max;
    fixedMin = other->fixedMin;
    fixedMax = other->fixedMax;
    fixedScale = other->fixedScale;
    procMin = other->procMin;
    procMax = other->procMax;
    deglitchFactor = other->deglitchFactor;
    deglitchRatio = other->deglitchRatio;
    procSelected = other->procSelected;

    data.clear();
    procData.clear();
    freeImage();
    mapW = mapH = 0;
    // Values and picture follow only if the source has run genImg() since its last reallocation;
    // otherwise this map gets the settings and range but stays without buffers.
    if (!imageValid)
        return;
    data = other->data;
    procData = other->procData;
    mapW = other->mapW;
    mapH = other->mapH;
    if (other->imgBits && other->image) {
        // The code comes from the source's picture, not from format, which may have changed since
        // that picture was drawn; the byte count must fit the buffer as it was allocated.
        const qint64 bytes = qint64(rowStride(other->image->format() == QImage::Format_RGB888 ? 13 : 24,
                                              mapW)) * mapH;
        imgBits = new uchar[size_t(bytes)];
        std::memcpy(imgBits, other->imgBits, size_t(bytes));
        image = newImageOnBuffer(other->image->format() == QImage::Format_RGB888 ? 13 : 24,
                                 imgBits, mapW, mapH);
    }
}

// Writes one value per scan point from data, even while procSelected is on. An empty string means
// that nothing was written, otherwise the file name is returned.
QString Analyzed2DRes::saveAsText(const QFileInfo& fo, bool /*asAnalyzed*/, bool csv, bool xyz)
{
    if (data.empty())
        return QString();
    QFile f(fo.filePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qDebug() << "Can't open" << fo.filePath();
        return QString();
    }
    QTextStream out(&f);
    out << "## 240301\n"
        << "## Lumora Analyzed 2D Result\n"
        << "# Date    : " << QDateTime::currentDateTime().toString("yyyy/MM/dd hh:mm:ss.zzz")
        << "\n"
        << "## Energy : \n"
        << "# Format1 : " << (xyz ? "XYZ" : "VVV") << "\n"
        << "# Format2 : " << (csv ? "CSV" : "SPACE-Separated") << "\n"
        << "# X-NUM " << ac.columns() << "\n"
        << "# Y-NUM " << ac.rows() << "\n"
        << "## End of Header ##\n";
    // The values go to the file directly, past the stream, so the header must be flushed first or
    // it would land behind them.
    out.flush();
    // The values are written in pieces of a few hundred kilobytes, each number formatted
    // as QString::number formats it.
    const char sep = csv ? ',' : ' ';
    QByteArray buf;
    buf.reserve(1 << 18);
    bool first = true;
    // Walks ac itself, so its current point ends up past the last row.
    ac.rewind();
    do {
        const QByteArray v =
            QString::number(at(data, ac.ix, ac.iy), 'g', QLocale::FloatingPointShortest).toLatin1();
        if (xyz) {
            buf += QByteArray::number(ac.ix);
            buf += sep;
            buf += QByteArray::number(ac.iy);
            buf += sep;
            buf += v;
            buf += '\n';
        } else {
            // The break is written before each row, which leaves a blank line after the header;
            // the last row gets its break after the loop.
            if (ac.newLine) {
                buf += '\n';
                first = true;
            }
            if (!first)
                buf += sep;
            buf += v;
            first = false;
        }
        // An entry of two ints, a shortest double and separators stays below 64 bytes, so the
        // buffer does not outgrow its reservation. truncate(0) keeps the block for reuse.
        if (buf.size() >= (1 << 18) - 64) {
            f.write(buf);
            buf.truncate(0);
        }
    } while (ac.next());
    if (!xyz)
        buf += '\n';
    f.write(buf);
    f.close();
    return f.fileName();
}
