#pragma once
// How batch command parameters read: by position, a missing one is the empty text; numbers
// that do not convert read 0 and flags are true only for the integer 1.
#include <QString>

#include "ScanSettings.h"
#include "StartUp.h"
#include "TextUtils.h"

// Base-10 32-bit integer; 0 for anything else, values out of range included.
inline int batchInt(const QString& text)
{
    return settingInt(text);
}

// "1", "01" and "+1" are true; "1.0", "yes", "2" and the empty text are not.
inline bool batchFlag(const QString& text)
{
    return readsAsOne(text);
}

// C-locale number; 0 for text that is not one and for NaN or infinity, which no widget
// or calculation of a command can take.
inline double batchReal(const QString& text)
{
    return finiteNumber(text);
}

inline QString batchIntText(int v)
{
    return QString::number(v);
}

inline QString batchRealText(double v)
{
    return QString::number(v, 'g', 6);
}
