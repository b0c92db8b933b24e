#pragma once
// The header of an energy-shift map (".emp") file: detector offset, size, calibration
// scan area, the standard's edge energy and the crystal spacing.
#include <QMetaType>

struct EMPHeader {
    bool valid = false;     // the terminator and the width, height, edge energy and spacing lines were read
    int xOffset = 0;
    int yOffset = 0;
    int width = 0;
    int height = 0;
    int binHalfW = 0;
    int binHalfH = 0;
    int areaX0 = 0;
    int areaX1 = 0;
    int areaY0 = 0;
    int areaY1 = 0;
    double stdEdgeEnergy = 0;   // eV
    double spacing = 0;         // angstrom, although the file's label says nm
};

Q_DECLARE_METATYPE(EMPHeader)
