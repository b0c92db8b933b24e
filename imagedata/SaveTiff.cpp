/*
 * Checks the size against the data, sets the tags for one 16-bit grey channel, then writes the
 * rows strip by strip straight from the caller's array. The fill methods build an array of a
 * single value and hand it to writeTiff16, so they share its checks and its result.
 */
#include "SaveTiff.h"

#include <QDebug>
#include <algorithm>
#include <vector>

#include "ImageReaders.h"

bool SaveTiff::writeTiff16(const QString& fname, int width, int height, const quint16* data,
                           qint64 count)
{
    // Refused before the file is created, so no empty file is left behind.
    if (width <= 0 || height < 0 || qint64(width) * height > count ||
        (height > 0 && !data)) {
        qDebug() << "SaveTiff: refused" << width << "x" << height << "with" << count
                 << "values for" << fname;
        return false;
    }
    TIFF* tif = openTiffFile(fname, "w");
    if (!tif)
        return false;  // libtiff has reported why
    const bool tagsOk =
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width)) &&
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height)) &&
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE) &&
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK) &&
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(width)) &&
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1) &&
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16) &&
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
        TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (!tagsOk) {
        TIFFClose(tif);
        return false;
    }
    // Read back from libtiff, since the strips must follow the layout it has stored. A value of 0
    // would keep the loop below from moving on.
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    if (height <= 0 || rowsPerStrip == 0) {
        TIFFClose(tif);
        return height <= 0;
    }
    bool ok = true;
    // Mode "w" writes host order without compression, so libtiff leaves the caller's
    // buffer untouched.
    const uchar* pos = reinterpret_cast<const uchar*>(data);
    tstrip_t strip = 0;
    for (uint32_t row = 0; row < uint32_t(height); row += rowsPerStrip, ++strip) {
        // The last strip takes what is left: 250 rows at 100 per strip give 100, 100 and 50. bytes
        // covers just those rows, so pos stays within the array.
        const uint32_t n = std::min(rowsPerStrip, uint32_t(height) - row);
        const tmsize_t bytes = TIFFVStripSize(tif, n);
        if (bytes < 0 ||
            TIFFWriteEncodedStrip(tif, strip, const_cast<uchar*>(pos), bytes) < 0) {
            ok = false;
            break;
        }
        pos += bytes;
    }
    TIFFClose(tif);
    return ok;
}

bool SaveTiff::writeFilled16(const QString& fname, int width, int height, quint16 value)
{
    // The limit stands before the allocation, so an oversized request ends with a message instead
    // of asking for more than 2^28 values, which is 512 MiB.
    if (width <= 0 || height < 0 || qint64(width) * height > maxImagePixels) {
        qDebug() << "SaveTiff: refused" << width << "x" << height << "for" << fname;
        return false;
    }
    const std::vector<quint16> data(size_t(width) * size_t(height), value);
    return writeTiff16(fname, width, height, data.data(), qint64(data.size()));
}

bool SaveTiff::writeOnes16(const QString& fname, int width, int height)
{
    return writeFilled16(fname, width, height, 1);
}

bool SaveTiff::writeZeros16(const QString& fname, int width, int height)
{
    return writeFilled16(fname, width, height, 0);
}
