#pragma once
// The answers of one block of scan points: a flat buffer with a fixed number of values
// per point (ScanJob's layout), and the whole answers of the block's last point, which
// the analyzer keeps as its results once the block is applied.
#include <QList>
#include <vector>

#include "AnalyzeAnswer.h"
#include "AnalyzeCond.h"
#include "ElemsAnswer.h"
#include "FeatureValue.h"
#include "XafsSpectrum.h"

struct ScanBlock {
    int generation = 0;  // of the scan it belongs to
    int index = 0;       // in walk order, from 0
    AnalyzeCond start;   // at the block's first point
    int count = 0;       // points inside the image
    std::vector<double> values;  // count x the job's stride

    // The last point's answers of each kind.
    AnalyzeAnswer lcf;
    AnalyzeAnswer dEdge;
    ElemsAnswer elems;
    AnalyzeAnswer ra;
    FeatureValue fv;
    double correlation = 0;
    // The last fitted curve and the last values the analyzer shows in its fields.
    bool hasFitted = false;
    bool fittedPending = false;  // fitted still waits for its normalisation
    XafsSpectrum fitted;
    bool hasShownZ = false, hasShownDEdge = false;
    double shownZ = 0, shownDEdge = 0;
};
