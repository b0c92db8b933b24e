/*
 * Turns numbers into colours through two precomputed tables, and sizes and wraps the pixel buffers
 * that images are built in. Until initColorTables() has run, both tables hold zeros and plotColors
 * is empty. The lookups clamp their index, so the pointer they return stays inside a global table
 * and must not be freed. newImageBuffer() and newImageOnBuffer() have to agree on the row length,
 * which is padded to a multiple of four bytes.
 */
#include "ColorTables.h"

#include <cmath>
#include <cstring>
#include <new>

// The colour format numbers are stored in settings and passed around as plain ints.
static_assert(QImage::Format_RGB888 == 13, "colour format 13 must be RGB888");
static_assert(QImage::Format_Grayscale8 == 24, "colour format 24 must be Grayscale8");

QList<QColor> plotColors;
ColorBar* mainColorBar = nullptr;
uchar greyTable[GreyTableSize];
uchar hotTable[HotTableSize][3];

namespace {

// int(v * scale) limited to 0..top; the limit is applied in double so that NaN, infinities
// and huge values never reach the int conversion (NaN gives 0).
int scaledIndex(double v, double scale, int top)
{
    const double x = v * scale;
    if (!(x > 0.0))
        return 0;
    if (x >= double(top))
        return top;
    return int(x);
}

int clampIndex(int i, int top)
{
    return i < 0 ? 0 : (i > top ? top : i);
}

} // namespace

void initColorTables()
{
    plotColors << QColor(255, 0, 0) << QColor(0, 255, 0) << QColor(0, 0, 255)
               << QColor(255, 200, 0) << QColor(255, 0, 200) << QColor(200, 255, 0)
               << QColor(200, 0, 255) << QColor(0, 255, 200) << QColor(0, 200, 255);
    mainColorBar = nullptr;

    for (int i = 0; i < GreyTableSize; ++i)
        greyTable[i] = uchar(i);

    // One channel rises per segment, from black through red and yellow to white: entry 300 is
    // (255, 45, 0) and entry 600 is (255, 255, 90). Entries 765 and 766 are both white.
    for (int i = 0; i < HotTableSize; ++i) {
        uchar* t = hotTable[i];
        if (i <= 255) {
            t[0] = uchar(i); t[1] = 0; t[2] = 0;
        } else if (i <= 510) {
            t[0] = 255; t[1] = uchar(i - 255); t[2] = 0;
        } else if (i <= 765) {
            t[0] = 255; t[1] = 255; t[2] = uchar(i - 510);
        } else {
            t[0] = 255; t[1] = 255; t[2] = 255;
        }
    }
}

const uchar* greyLookup(double v)
{
    // 0.5 gives entry 128; 1.0 scales to 256 and is limited to 255.
    return &greyTable[scaledIndex(v, 256.0, GreyTableSize - 1)];
}

const uchar* greyAt(int i)
{
    return &greyTable[clampIndex(i, GreyTableSize - 1)];
}

const uchar* hotLookup(double v)
{
    // The scale equals the last index, so only 1.0 and above reach the top entry; 0.5 gives entry
    // 383, (255, 128, 0).
    return hotTable[scaledIndex(v, 766.0, HotTableSize - 1)];
}

const uchar* hotAt(int i)
{
    return hotTable[clampIndex(i, HotTableSize - 1)];
}

ColorLookup colorLookupOf(int format)
{
    if (format == QImage::Format_RGB888)
        return &hotLookup;
    if (format == QImage::Format_Grayscale8)
        return &greyLookup;
    return nullptr;
}

QColor plotColor(int n)
{
    const int count = int(plotColors.size());
    if (count == 0)
        return QColor(0, 0, 0);
    // The remainder keeps the sign of n: with nine colours, -1 gives -1 and is shifted to entry 8.
    const int i = n % count;
    return plotColors.at(i < 0 ? i + count : i);
}

int align4(int n)
{
    // Integer division rounds down, so adding 3 first rounds up: 15 becomes 16, and 16 stays 16.
    return (n + 3) / 4 * 4;
}

int bytesPerPixelOf(int format)
{
    return format == QImage::Format_RGB888 ? 3 : 1;
}

int rowStride(int format, int width)
{
    return align4(width * bytesPerPixelOf(format));
}

uchar* newImageBuffer(int format, int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    // In 64 bits: width * height * 3 overflows int long before memory runs out.
    const long long stride = (static_cast<long long>(width) * bytesPerPixelOf(format) + 3) / 4 * 4;
    const long long size = stride * height;
    if (size <= 0)
        return nullptr;
    uchar* buf = new (std::nothrow) uchar[size_t(size)];
    if (buf)
        std::memset(buf, 0, size_t(size));
    return buf;
}

QImage* newImageOnBuffer(int format, uchar* data, int width, int height)
{
    if (format != QImage::Format_RGB888 && format != QImage::Format_Grayscale8)
        return nullptr;
    return new QImage(data, width, height, rowStride(format, width), QImage::Format(format));
}
