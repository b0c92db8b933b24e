#pragma once
// What an LCF request needs of one reference row, copied when the request is made.
#include <QList>
#include <QMetaType>

#include "XafsSpectrum.h"

struct LcfRefInput {
    bool use = false;        // Use checked and a file set
    XafsSpectrum spectrum;   // the row's spectrum, its shift on at the row's delta E
};

Q_DECLARE_METATYPE(LcfRefInput)
