#pragma once
// One detector image as it was read: rows in the file's own sample type, size, detector
// origin, shift, exposure time and energy, plus a display image built through the main
// colour bar. Positions are in shifted coordinates: (x, y) is row y - shiftY, column
// x - shiftX.
#include <QFloat16>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <cfloat>

#include "ErrPoints.h"
#include "TiffDataType.h"

class ColorBar;

class TiffData
{
public:
    TiffData();
    ~TiffData();
    TiffData(const TiffData&) = delete;
    TiffData& operator=(const TiffData&) = delete;

    int dispFormat = 24;  // QImage format of the display image: 24 or 13
    QString fileName;
    unsigned int bitsPerSample = 16;
    unsigned int samplesPerPixel = 1;
    int bitsPerPixel = 16;
    int sampleFormat = 0;  // 0 unsigned, 1 signed, 2 IEEE floating point
    int frameNo = 0;
    short bytesPerPixel = 2;  // from the ITEX header
    int width = 0, height = 0;
    int offX = 0, offY = 0;  // origin on the detector (ITEX)
    // Consulted by the repair while the file is read; not owned.
    const ErrPoints* errPs = &globalErrPoints;
    // Whose use flag gates the TIFF repair: a loader passes its request's copy of the
    // run-wide list so that the reading thread never reads the live one.
    const ErrPoints* repairGate = nullptr;
    int lineSize = 0;  // bytes per row as libtiff reports it
    double min = DBL_MAX, max = -DBL_MAX;  // set while reading, before any repair
    QList<void*> rows;  // owned; TIFF rows come from _TIFFmalloc
    double energy = 0;
    ColorBar* colorBar = nullptr;  // not owned
    uchar* dispBuf = nullptr;      // owned, outlives dispImage
    QImage* dispImage = nullptr;   // owned
    double expTimeMS = 100.0;
    bool expTimeRecorded = false;  // the file gave expTimeMS; otherwise it is the default
    int shiftX = 0, shiftY = 0;
    TiffDataType type = NoData;

    // Reading (ImageReaders.cpp). errPs replaces the record's list when not null.
    bool readFile(const QString& fname, const ErrPoints* errPs = nullptr, int frameNo = 0,
                  const ErrPoints* gate = nullptr);
    bool readTiff(const QString& fname);
    bool readItex(const QString& fname);
    bool readCtImage(const QString& fname);
    qint64 readItexHeader(const QString& fname);  // offset of the frame's pixels, 0 on failure
    int readCtImageHeader(const QString& fname);  // header lines, -1 on failure
    // Whether the file starts with an ITEX header; frames gets its frame count.
    static bool itexFrameCount(const QString& fname, int& frames);

    double value(int x, int y) const
    {
        // Unsigned wrap-around instead of signed overflow: with a shift bounded by the
        // image size, every position off the image still lands past its width.
        const unsigned c = unsigned(x) - unsigned(shiftX), r = unsigned(y) - unsigned(shiftY);
        if (c >= unsigned(width) || r >= unsigned(rows.size()))
            return 0;
        return elementAt(rows.at(int(r)), int(c));
    }
    void setValue(int x, int y, double v);
    double boxSum(int x, int y, int hw, int vw, bool oddSquare) const;
    double meanInRect(const QRectF& r) const;
    QImage* makeDispImage();  // GUI thread only; null when empty or headless
    // Frees the display image and its buffer; the image display keeps a picture only for
    // the record it shows.
    void discardDispImage();
    void updateColorBar();
    void repairErrPoints();
    double neighbourMean(int x, int y) const;

private:
    double elementAt(const void* row, int c) const;
    // Sum over shifted columns c0..c1 and rows r0..r1, clipped to the image.
    double rectSum(long long c0, long long c1, long long r0, long long r1) const;
    void addRowToMinMax(const void* row);
    void freeRows();
    bool finishRead(bool repair);
};

inline double TiffData::elementAt(const void* row, int c) const
{
    switch (type) {
    case TiffData16:
        if (sampleFormat == 0)
            return static_cast<const quint16*>(row)[c];
        if (sampleFormat == 1)
            return static_cast<const qint16*>(row)[c];
        if (sampleFormat == 2)
            return float(static_cast<const qfloat16*>(row)[c]);
        return 0;
    case TiffData32:
        if (sampleFormat == 0)
            return static_cast<const quint32*>(row)[c];
        if (sampleFormat == 1)
            return static_cast<const qint32*>(row)[c];
        if (sampleFormat == 2)
            return static_cast<const float*>(row)[c];
        return 0;
    case ItexData16:
        return static_cast<const quint16*>(row)[c];
    case ItexData32:
        return static_cast<const quint32*>(row)[c];
    case FloatData:
        return static_cast<const float*>(row)[c];
    default:
        return 0;
    }
}

// Stack indices of the two images whose energies bracket e (the two end images when e
// lies outside the stack); lower is the one of lower energy in an ordered stack. Both are
// 0 for a stack of fewer than two images.
struct EnergyBracket {
    qsizetype lower = 0;
    qsizetype upper = 0;
};
EnergyBracket energyBracket(const QList<TiffData*>& stack, double e);
// Box sum at energy e, interpolated between the two neighbouring images of the stack.
double boxSumAtEnergy(const QList<TiffData*>& stack, double e, int x, int y, int hw, int vw,
                      bool oddSquare);
// Deletes every record of the stack and empties it.
void deleteTiffDataList(QList<TiffData*>& stack);
