#pragma once
// Writes arrays of unsigned 16-bit values as single-channel grey TIFF files.
#include <QString>
#include <QtGlobal>

class SaveTiff
{
public:
    SaveTiff() = default;
    ~SaveTiff() = default;

    // data holds count values in row order, top row first; the file takes the first
    // width x height of them. False (and no file) when they are not enough.
    bool writeTiff16(const QString& fname, int width, int height, const quint16* data,
                     qint64 count);
    bool writeOnes16(const QString& fname, int width, int height);   // the flat file
    bool writeZeros16(const QString& fname, int width, int height);  // the dark file
    bool writeFilled16(const QString& fname, int width, int height, quint16 value);
};
