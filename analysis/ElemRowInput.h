#pragma once
// What an element request needs of one element row, read from its fields.
#include <QMetaType>

struct ElemRowInput {
    double e0 = 0;         // edge energy, eV
    double prePostDE = 0;  // eV
    double roiStart = 0;   // eV
    double roiEnd = 0;     // eV
    double thDMut = 0;
    bool noNeg = false;
};

Q_DECLARE_METATYPE(ElemRowInput)
