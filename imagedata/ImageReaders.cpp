// The readers of TiffData: TIFF through libtiff, ITEX and the "#QNVR-CTImg" text image.
#include "ImageReaders.h"

#include <QDebug>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <QtEndian>
#include <cfloat>
#include <climits>
#include <cmath>

#include "Helpers.h"
#include "TextUtils.h"
#include "TiffData.h"

TIFF* openTiffFile(const QString& fname, const char* mode)
{
#ifdef Q_OS_WIN
    return TIFFOpenW(reinterpret_cast<const wchar_t*>(fname.utf16()), mode);
#else
    return TIFFOpen(QFile::encodeName(fname).constData(), mode);
#endif
}

namespace {

// Closes the handle on each way out of readTiff. It must be made after the null check, since the
// destructor closes without testing.
struct TiffCloser {
    TIFF* tif;
    ~TiffCloser() { TIFFClose(tif); }
};

inline int le16(const QByteArray& b, int off)
{
    if (off + 2 > b.size())
        return 0;  // fields of a short header are 0
    return qFromLittleEndian<quint16>(b.constData() + off);
}

// A finite value in single precision, 0 for anything else.
float finiteFloat(double v)
{
    // The range test comes before the cast, because converting a double beyond the float range is
    // undefined: 1e39 gives 0.
    if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX))
        return 0;
    return float(v);
}

// One little-endian row of ITEX pixels; min and max grow to cover it.
template <typename T>
T* itexRow(const uchar* src, int width, double& min, double& max)
{
    // The caller takes over the array and must delete it as T[], so the element type has to be
    // known later. src must hold width * sizeof(T) bytes but needs no alignment.
    T* row = new T[width];
    for (int x = 0; x < width; ++x) {
        row[x] = qFromLittleEndian<T>(src + sizeof(T) * x);
        const double v = row[x];
        if (v < min)
            min = v;
        if (v > max)
            max = v;
    }
    return row;
}

} // namespace

bool TiffData::readFile(const QString& fname, const ErrPoints* eps, int frame,
                        const ErrPoints* gate)
{
    // A null eps or gate leaves the pointer of an earlier read in place. Only pointers are kept,
    // so the lists must outlive their use by this record.
    if (eps)
        errPs = eps;
    if (gate)
        repairGate = gate;
    frameNo = frame;
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly)) {
        qDebug() << "Can not open (1)" << fname;
        return false;
    }
    // The first bytes choose the reader, not the file extension: II and MM are the TIFF byte order
    // marks. A file below 15 bytes is refused here, before a reader resets the record, so the old
    // image stays.
    const QByteArray head = f.read(15);
    if (head.size() < 15) {
        qDebug() << "Error on reading file (1)" << fname;
        return false;
    }
    f.close();
    if (head.startsWith("II") || head.startsWith("MM"))
        return readTiff(fname);
    if (head.startsWith("IM"))
        return readItex(fname);
    if (QString::fromUtf8(head).left(11) == QLatin1String("#QNVR-CTImg"))
        return readCtImage(fname);
    return false;
}

bool TiffData::finishRead(bool repair)
{
    if (repair)
        repairErrPoints();
    // No display image here: the image display builds one when it shows the record.
    return true;
}

bool TiffData::readTiff(const QString& fname)
{
    freeRows();
    discardDispImage();
    type = NoData;
    TIFF* tif = openTiffFile(fname, "r");
    if (!tif)
        return false;  // libtiff has reported why
    TiffCloser closer{tif};

    uint16_t bps = 1, spp = 1, sf = 1, planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &sf);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    bitsPerSample = bps;
    samplesPerPixel = spp;
    bitsPerPixel = int(bps) * int(spp);
    qDebug() << "tiff bps" << bitsPerSample;
    qDebug() << "tiff spp" << samplesPerPixel;
    qDebug() << "tiff format" << sampleFormat << 0 << 1 << 2;

    auto refuse = [&fname](const char* why) {
        qDebug() << "TIFF file refused:" << why << fname;
        return false;
    };
    if (TIFFIsTiled(tif))
        return refuse("tiled images are not supported");
    if (planar != PLANARCONFIG_CONTIG)
        return refuse("separate colour planes are not supported");
    // Grey with alpha, RGB and the like would be read as one wide value per pixel.
    if (spp != 1)
        return refuse("only one sample per pixel is supported");
    if (sf < 1 || sf > 3)
        return refuse("unsupported sample format");
    TiffDataType t;
    if (bitsPerPixel == 16)
        t = TiffData16;
    else if (bitsPerPixel == 32)
        t = TiffData32;
    else
        return refuse("only 16 or 32 bits per pixel are supported");
    // Shifts the TIFF codes 1 to 3 to 0 for unsigned, 1 for signed and 2 for floating point.
    sampleFormat = sf - 1;

    uint32_t w = 0, h = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetFieldDefaulted(tif, TIFFTAG_IMAGELENGTH, &h);
    // Tested while still unsigned, ahead of the casts to int. The product below is formed in 64
    // bits, because 65536 x 65536 would wrap to 0 in 32 bits and pass.
    if (w == 0 || h == 0 || w > uint32_t(INT_MAX) || h > uint32_t(INT_MAX))
        return refuse("bad image size");
    if (qint64(w) * qint64(h) > maxImagePixels)
        return refuse("image too large");
    const tmsize_t ls = TIFFScanlineSize(tif);
    // Every row is read into a buffer of this size and read as width pixels.
    if (ls <= 0 || ls > INT_MAX || ls < tmsize_t(w) * (bitsPerPixel / 8))
        return refuse("bad row size");
    width = int(w);
    height = int(h);
    fileName = fname;
    min = DBL_MAX;
    max = -DBL_MAX;
    lineSize = int(ls);

    type = t;
    rows.reserve(height);
    // These buffers come from _TIFFmalloc, unlike the new[] arrays of the other readers, so they
    // need _TIFFfree. The buffer of a failing row is not in rows yet and is freed by hand.
    for (int y = 0; y < height; ++y) {
        void* buf = _TIFFmalloc(ls);
        if (!buf || TIFFReadScanline(tif, buf, uint32_t(y), 0) < 0) {
            // A frame with missing rows would give wrong spectra wherever it is used.
            if (buf)
                _TIFFfree(buf);
            qDebug() << "Error on reading TIFF row" << y << "of" << height << fname;
            freeRows();
            type = NoData;
            return false;
        }
        rows.append(buf);
        addRowToMinMax(buf);  // while the row is still in the cache
    }

    // The EXIF directory serves only for the exposure time; the rows are read already.
    double seconds = 0.1;
    expTimeRecorded = false;
    toff_t exifOffset = 0;
    // Reading the EXIF directory makes it the current one, so no scanline may be read after this.
    // A missing directory or tag leaves 0.1 s, that is 100 ms, with expTimeRecorded false to tell
    // it from a recorded time.
    if (TIFFGetField(tif, TIFFTAG_EXIFIFD, &exifOffset) && exifOffset != 0 &&
        TIFFReadEXIFDirectory(tif, exifOffset)) {
        const TIFFField* fld = TIFFFieldWithTag(tif, EXIFTAG_EXPOSURETIME);
        // libtiff stores the value through the pointer as float or double, depending on how the
        // field is declared. The variable must match in size, or the call would write past it or
        // leave half a value.
        const int size = fld ? TIFFFieldSetGetSize(fld) : 0;
        if (size == 4) {
            float v = 0;
            if (TIFFGetField(tif, EXIFTAG_EXPOSURETIME, &v)) {
                seconds = v;
                expTimeRecorded = true;
            }
        } else if (size == 8) {
            double v = 0;
            if (TIFFGetField(tif, EXIFTAG_EXPOSURETIME, &v)) {
                seconds = v;
                expTimeRecorded = true;
            }
        }
    }
    expTimeMS = seconds * 1000;
    qDebug() << "tiff exif offset" << exifOffset;
    qDebug() << "tiff expTime" << seconds;
    qDebug() << "tiff linesize" << lineSize;

    // The gate's use flag decides, and the run-wide list stands in when there is no gate. errPs is
    // not asked here, unlike in readItex.
    return finishRead((repairGate ? repairGate : &globalErrPoints)->use);
}

// Returns the byte offset of frame frameNo, or 0 on failure, which cannot be a real offset since
// the file header alone takes 64 bytes. Size, offsets, pixel size and exposure time are set on the
// way.
qint64 TiffData::readItexHeader(const QString& fname)
{
    width = height = 0;
    expTimeRecorded = false;
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly)) {
        qDebug() << "Can not open" << fname << "[" << int(f.error()) << "]";
        return 0;
    }
    const QByteArray h = f.read(40);
    if (h.size() < 10) {
        qDebug() << "Error on reading (4)" << fname;
        return 0;
    }
    f.close();
    const int commentLength = le16(h, 2);
    width = le16(h, 4);
    height = le16(h, 6);
    offX = le16(h, 8);
    offY = le16(h, 10);
    const int fileType = le16(h, 12);
    bytesPerPixel = fileType == 0                    ? 1
                    : fileType == 1 || fileType == 2 ? 2
                    : fileType == 3 || fileType == 4 ? 4
                                                     : 0;

    QFile t(fname);
    if (!t.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can not open" << fname;
        return 0;
    }
    QByteArray comment;
    if (t.seek(64))
        comment = t.read(commentLength);
    t.close();

    expTimeRecorded = comment.contains("ExposureTime=");
    const QStringList items =
        valueAfterKey(comment, QStringLiteral("ExposureTime="), ",", QStringLiteral("0.1"))
            .simplified()
            .split(QLatin1Char(' '));
    // A number without a unit counts as seconds, so 0.1 gives 100 ms, while "500 us" gives 0.5 ms.
    // split returns at least one item even for empty text, so at(0) is valid, and text that is no
    // number gives 0.
    const double number = items.at(0).toDouble();
    if (items.size() < 2) {
        expTimeMS = number * 1000;
    } else {
        const QString& unit = items.at(1);
        if (unit == QLatin1String("us"))
            expTimeMS = number * 0.001;
        else if (unit == QLatin1String("s"))
            expTimeMS = number * 1000;
        else
            expTimeMS = number;  // "ms" and unknown units
    }
    if (frameNo < 0)
        return 0;
    // Each frame step counts 64 bytes besides the pixels, but the comment just once. For 4 x 3
    // pixels of 2 bytes and a comment of 10, a step is 24 + 64 = 88 bytes, so frame 0 starts at 74
    // and frame 2 at 74 + 176 = 250.
    const qint64 frameBytes = qint64(width) * height * bytesPerPixel + 64;
    return 64 + commentLength + qint64(frameNo) * frameBytes;
}

bool TiffData::readItex(const QString& fname)
{
    freeRows();
    discardDispImage();
    type = NoData;
    const qint64 offset = readItexHeader(fname);
    if (offset <= 0)
        return false;
    fileName = fname;
    // The limits start the wrong way round, so the first pixel replaces both.
    min = DBL_MAX;
    max = -DBL_MAX;
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly)) {
        qDebug() << "Can not open (2)" << fname;
        return false;
    }
    // Rows are u32 for four-byte files and u16 otherwise (one-byte files included).
    const bool wide = bytesPerPixel == 4;
    const int b = wide ? 4 : 2;
    const qint64 pixels = qint64(width) * height;
    auto sizeError = [&]() {
        qDebug() << "invalid file size. expected (h,w) = " << height << width;
        qDebug() << (wide ? "Error on reading (2)" : "Error on reading (3)") << fname;
        return false;
    };
    if (width == 0 || height == 0) {
        qDebug() << "ITEX image without pixels" << fname;
        return false;
    }
    if (pixels > maxImagePixels) {
        qDebug() << "ITEX image too large" << fname;
        return false;
    }
    // Checked before the rows are allocated, so a header that promises more pixels than the file
    // holds costs no memory.
    if (f.size() < offset + pixels * b || !f.seek(offset))
        return sizeError();

    QByteArray raw(qsizetype(width) * b, Qt::Uninitialized);
    rows.reserve(height);
    for (int y = 0; y < height; ++y) {
        if (f.read(raw.data(), raw.size()) != raw.size()) {
            // type is still NoData at this point, so the rows are deleted here with the element
            // type they were made with. rows is then emptied so that no pointer can be freed
            // twice.
            for (void* r : std::as_const(rows)) {
                if (wide)
                    delete[] static_cast<quint32*>(r);
                else
                    delete[] static_cast<quint16*>(r);
            }
            rows.clear();
            return sizeError();
        }
        const uchar* src = reinterpret_cast<const uchar*>(raw.constData());
        if (wide)
            rows.append(itexRow<quint32>(src, width, min, max));
        else
            rows.append(itexRow<quint16>(src, width, min, max));
    }
    type = wide ? ItexData32 : ItexData16;
    f.close();
    return finishRead(errPs && errPs->use);
}

// Returns how many leading lines begin with #, so that readCtImage can skip them, or -1 on
// failure. width and height stay 0 unless the range passes the checks.
int TiffData::readCtImageHeader(const QString& fname)
{
    width = height = 0;
    double range[4] = {0, 0, 0, 0};  // X0, X1, Y0, Y1
    static const QString keys[4] = {QStringLiteral("RANGE_X0"), QStringLiteral("RANGE_X1"),
                                    QStringLiteral("RANGE_Y0"), QStringLiteral("RANGE_Y1")};
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can not open" << fname << "[" << int(f.error()) << "]";
        return -1;
    }
    const qint64 fileSize = f.size();
    QTextStream in(&f);
    int lines = 0;
    QString line;
    while (in.readLineInto(&line)) {
        QString items[4];
        QString rest = line;
        for (QString& item : items)
            rest = nextItem(rest, item);
        // The blank makes an empty line end the header too.
        if (!(items[0] + QLatin1Char(' ')).startsWith(QLatin1Char('#')))
            break;
        const QString key = items[1].toUpper();
        for (int k = 0; k < 4; ++k) {
            if (key != keys[k])
                continue;
            bool ok = false;
            const double v = items[3].toDouble(&ok);
            range[k] = ok && std::isfinite(v) ? std::trunc(v) : 0;
        }
        ++lines;
    }
    f.close();
    // Must come before the casts below, since converting a double outside the integer range is
    // undefined. Bounds that fit an int also keep the 64-bit differences from overflowing.
    for (double r : range) {
        if (r < double(INT_MIN) || r > double(INT_MAX)) {
            qDebug() << "Text image range out of bounds" << fname;
            return -1;
        }
    }
    const qint64 dx = qint64(range[1]) - qint64(range[0]);
    const qint64 dy = qint64(range[3]) - qint64(range[2]);
    if (dx <= 0 || dy <= 0) {
        qDebug() << "Text image without a valid range" << fname;
        return -1;
    }
    // Both ends belong to the range, hence the + 1: from -10 to 10 there are 21 columns. As dx and
    // dy must be positive, an image has at least 2 columns and 2 rows.
    const qint64 w = dx + 1, h = dy + 1;
    // Every pixel takes a line of at least one byte.
    if (w > INT_MAX || h > INT_MAX || w * h > maxImagePixels || w * h > fileSize) {
        qDebug() << "Text image range larger than the file" << fname;
        return -1;
    }
    width = int(w);
    height = int(h);
    return lines;
}

bool TiffData::readCtImage(const QString& fname)
{
    freeRows();
    discardDispImage();
    type = NoData;
    expTimeRecorded = false;
    const int headerLines = readCtImageHeader(fname);
    if (headerLines < 0)
        return false;
    fileName = fname;
    min = DBL_MAX;
    max = -DBL_MAX;
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can not open (2)" << fname;
        return false;
    }
    QTextStream in(&f);
    QString line;
    for (int i = 0; i < headerLines; ++i)
        in.readLineInto(&line);
    // Rows are gathered here and handed to the record only when the image is complete. A row is
    // appended before it is filled, so release also frees one that breaks off halfway.
    QList<void*> read;
    read.reserve(height);
    auto release = [&read]() {
        for (void* r : std::as_const(read))
            delete[] static_cast<float*>(r);
    };
    for (int y = 0; y < height; ++y) {
        float* row = new float[width];
        read.append(row);
        for (int x = 0; x < width; ++x) {
            if (!in.readLineInto(&line)) {
                qDebug() << "Text image has fewer pixel lines than its range" << height << width
                         << fname;
                release();
                return false;
            }
            // The third item is the value, scaled by 500: "3 4 0.02" gives 10. The first two are
            // ignored, as a pixel's place follows from the line order alone, x running fastest. A
            // line with fewer items, an unreadable number or a negative one still takes up its
            // pixel, as 0.
            const QStringList items = line.simplified().split(QLatin1Char(' '));
            float v = 0;
            if (items.size() >= 3) {
                bool ok = false;
                const double d = items.at(2).toDouble(&ok);
                if (ok)
                    v = finiteFloat(d * 500);
            }
            if (v < 0)
                v = 0;
            row[x] = v;
            if (v < min)
                min = v;
            if (v > max)
                max = v;
        }
    }
    rows = read;
    type = FloatData;
    return finishRead(false);
}

// Returns false for anything but an ITEX header of the full 40 bytes and then leaves frames
// unchanged. A true result can still carry a count of 0 or 1, so the caller has to test it.
bool TiffData::itexFrameCount(const QString& fname, int& frames)
{
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly)) {
        qDebug() << "Check File Type (ITEX):: Can not open" << fname;
        return false;
    }
    const QByteArray h = f.read(40);
    f.close();
    if (h.size() != 40 || !h.startsWith("IM"))
        return false;
    frames = le16(h, 14);
    return true;
}
