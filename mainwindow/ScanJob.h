#pragma once
// Everything the points of one two-dimensional scan are computed from, fixed when the scan
// starts: the box spectrum's inputs, the suggestion, the analyses' settings and functions,
// the comparison spectrum and the element rows' standards. Blocks of points read it from
// several threads at once; nothing changes it once it is built. The image stacks, the
// dark image, the energy-shift map's values and the image shifts are read in place
// through the pointers of `ps`: the scan is stopped before any of them changes.
#include <QList>
#include <atomic>
#include <functional>

#include "AnalyzeFunctions.h"
#include "AnalyzeSettings.h"
#include "PixelSpectrum.h"
#include "ScanBlock.h"
#include "SuggestElm.h"
#include "XafsSpectrum.h"

struct ScanJob {
    ScanJob() = default;
    // ps points into the job itself.
    ScanJob(const ScanJob&) = delete;
    ScanJob& operator=(const ScanJob&) = delete;

    PixelSpectrum ps;
    XafsSpectrum totalI0;   // ps.totalI0 points here
    double surface[6] = {}; // ps.surface points here
    int hw = 0, hh = 0;     // the spectrum box ("Sum R.")
    SuggestElm sElm;
    bool victoreen = false;

    AnalyzeSettings st;
    bool useDBLNorm = true;
    bool lcfOld = false;
    AnalyzeFunctions functions;

    bool isMidPoint = true;
    double midRatio = 0.5;
    XafsSpectrum dEdgeRef;
    double cwHalfRangeEV = 10, cwInitDEeV = 1, cwMinDEeV = 0.1;
    double raFactor = 1, atEV = 8200;

    // Element rows whose Use was checked, with their standard ratios, and the threshold.
    QList<int> corRows;
    QList<double> corStds;
    double corTh = 0.999;

    // Offsets of each kind's values in a point's record, -1 for a kind not analysed.
    int stride = 2;  // ix, iy first
    int lcfAt = -1, dEdgeAt = -1, elemsAt = -1, raAt = -1, fvAt = -1;
    int usedRows = 0, elemRows = 0;
    // LCF: status, status row, z, fraction count, dMut count, fractions, dMuts.
    static constexpr int kLcfHead = 5;
    // Elements: the seven list lengths, then each list padded to the row count, then
    // the correlation.
    static constexpr int kElemLists = 7;

    // Sets ps's pointers into the job and the record layout; call once filled.
    void seal();

    using SpectrumHook = std::function<void(int ix, int iy, const XafsSpectrum& s)>;
    // The points of `block` from its start, until its count is reached or `cancel` is
    // set (checked between points; the block is then incomplete). spectrum, when set, sees
    // each point's spectrum.
    void compute(ScanBlock& block, const std::atomic<bool>& cancel,
                 const SpectrumHook& spectrum) const;
    // One point into `out` (stride values); the whole answers go into `last`.
    void analyzePoint(int ix, int iy, double* out, ScanBlock& last, QList<double>& ratios,
                      const SpectrumHook& spectrum) const;
};
