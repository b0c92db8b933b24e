// The statistics window and the Fourier tool of the main window.
#include "Body.h"

#include <cmath>

#include "Analyzer.h"
#include "FourierTool.h"
#include "ImgDispA.h"
#include "ScreenFit.h"

namespace {
// Range ends compare as equal also when both are not numbers, so that such a range
// cannot keep asking for repaints.
bool sameEnd(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
}

void Body::setupStats()
{
    statsRangeOn = false;
    statsRangeMin = 0;
    statsRangeMax = 1;
    statsOverImage = stats.ShowOverImage->isChecked();
    connect(ShowStatistics, &QPushButton::clicked, this, &Body::showStatistics);
    connectShowInFront(ShowStatistics, &stats);
    connect(&stats, &Stats::rangeSelected, this, &Body::selectedRangeInStats);
    connect(dispA, &ImgDispA::mouseMoved, &stats, &Stats::pointedAt);
}

void Body::showStatistics()
{
    Analyzed2DRes* m = analyzer ? analyzer->selectedMap() : nullptr;
    if (!m)
        return;
    statsRangeMin = stats.selLo;
    statsRangeMax = stats.selHi;
    AnalyzeCond ac;
    ac.clear();
    fillAnalyzeCond(&ac);  // without an I1 image the cleared scan, the point (0, 0), stands
    stats.statsOfArea(m, ac);
}

void Body::selectedRangeInStats()
{
    const bool over = stats.ShowOverImage->isChecked();
    // The overlay paint recomputes the statistics, which end here: repainting only on a
    // change is what ends that cycle.
    const bool changed = !statsRangeOn || !sameEnd(statsRangeMin, stats.selLo) ||
                         !sameEnd(statsRangeMax, stats.selHi) || over != statsOverImage;
    statsRangeOn = true;
    statsRangeMin = stats.selLo;
    statsRangeMax = stats.selHi;
    statsOverImage = over;
    if (changed)
        dispA->update();
}

void Body::execFourierA()
{
    AnalyzeCond ac;
    ac.clear();
    fillAnalyzeCond(&ac);
    runFourierTool(
        i1Images, ac, oddSquare,
        [this](int x, int y, int hw, int vw) { return rawSpectrumAtAPoint(x, y, hw, vw); }, fft);
}
