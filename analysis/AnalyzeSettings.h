#pragma once
// The analyzer settings one spectrum's requests are made with. A scan takes them once at
// its start and uses them for every request, the preparation of the maps and the
// stamping; at the cursor they are read afresh for each spectrum.
#include <QList>

#include "ElemBgValues.h"
#include "ElemRowInput.h"
#include "LcfRefInput.h"

struct AnalyzeSettings {
    bool sel2DA = false;
    bool lcf = false;    // Sel2DAMLCFA
    bool dEdge = false;  // Sel2DADEdgeA
    bool elems = false;  // Sel2DAElemA
    bool ra = false;     // Sel2DARAA
    bool fv = false;     // Sel2DAFVA
    double lcfLo = 0, lcfHi = 0;
    bool mlcf = false;
    QList<LcfRefInput> refs;  // every reference row, in row order
    QList<int> usedRows;      // rows whose input has use set, in row order
    QList<ElemRowInput> elemRows;
    int mainT = 0;
    ElemBgValues bg;
    double fvEStep = 0.01;  // already at least 0.01
    double fvElimReg = 0;

    int modeCount() const { return int(lcf) + int(dEdge) + int(elems) + int(ra) + int(fv); }
};
