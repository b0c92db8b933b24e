#pragma once
// Helpers shared by the image file readers and the TIFF writer.
#include <QString>
#include <QtGlobal>
#include <tiffio.h>

// Largest image accepted (pixels): far beyond any detector, still within memory.
constexpr qint64 maxImagePixels = qint64(1) << 28;

// Opens a TIFF file with libtiff; the name keeps every character the file system allows.
TIFF* openTiffFile(const QString& fname, const char* mode);
