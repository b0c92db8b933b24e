#pragma once
// The global colour tables and plot colours, built once by initColorTables() before
// anything is drawn and only read afterwards, and the 4-byte aligned image buffers that
// display images are built in.
#include <QColor>
#include <QImage>
#include <QList>

class ColorBar;

constexpr int GreyTableSize = 256;
constexpr int HotTableSize = 767;

extern QList<QColor> plotColors;
extern ColorBar* mainColorBar;
extern uchar greyTable[GreyTableSize];
extern uchar hotTable[HotTableSize][3];   // red, green, blue

// Appends the nine plot colours, fills both tables and sets mainColorBar to null.
void initColorTables();

// Table entries for a normalised value (out-of-range and NaN values are clamped).
const uchar* greyLookup(double v);
const uchar* greyAt(int i);
const uchar* hotLookup(double v);   // first byte of the triple
const uchar* hotAt(int i);

using ColorLookup = const uchar* (*)(double);
// hotLookup for format 13, greyLookup for 24, null otherwise.
ColorLookup colorLookupOf(int format);

// Entry n modulo the number of plot colours; opaque black when there are none.
QColor plotColor(int n);

int align4(int n);
int bytesPerPixelOf(int format);
int rowStride(int format, int width);
// Zero-filled buffer of height * rowStride bytes (delete[] by the owner); null when empty.
uchar* newImageBuffer(int format, int width, int height);
// QImage over data without copying (data must outlive it); null unless format is 13 or 24.
QImage* newImageOnBuffer(int format, uchar* data, int width, int height);
