#pragma once
// The element and edge the normalisation should expect, passed with every spectrum.
#include <QMetaType>

struct SuggestElm {
    bool valid = false;
    int Z = 29;
    int edge = 0;           // index into the edge table of that element
    double E0 = 8984.36029; // eV
    double lowOff = -20;    // eV below E0: edge-search start, end of the pre-edge fit
    double highOff = 20;    // eV above E0: edge-search end, start of the post-edge fit
    double noiseFactor = 1.0;
};

Q_DECLARE_METATYPE(SuggestElm)
