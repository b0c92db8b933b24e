/*
 * Computes blocks of scan points into flat records of doubles. seal() fixes where each enabled
 * analysis writes within a record and must run before compute(), which walks a block and calls
 * analyzePoint() for each point inside the image. Each point's spectrum is built once and shared
 * by the enabled analyses. Their numbers go into the record, and their whole answers overwrite
 * those of the previous point in the block. The computing methods are const and write to the
 * caller's block, so several threads can share one job.
 */
#include "ScanJob.h"

#include <algorithm>

#include "Analyzer.h"

namespace {
// The first n entries of list into out, 0 past its end; returns the list's own length.
double padded(const QList<double>& list, int n, double* out)
{
    // The returned length may exceed n or fall short of it, so a reader can tell padding zeros
    // from real ones.
    const int have = int(list.size());
    for (int i = 0; i < n; i++)
        out[i] = i < have ? list.at(i) : 0.0;
    return have;
}
}

// With LCF on 2 used rows plus the edge shift, LCF starts at 2 and takes 5 + 2 * 2 = 9 values, the
// edge shift starts at 11 and the stride is 13. Stride and offsets are reset first, so a second
// call gives the same layout. Changing the settings or row lists afterwards would leave the layout
// stale.
void ScanJob::seal()
{
    ps.totalI0 = &totalI0;
    ps.surface = surface;
    usedRows = int(st.usedRows.size());
    elemRows = int(st.elemRows.size());
    stride = 2;
    lcfAt = dEdgeAt = elemsAt = raAt = fvAt = -1;
    if (st.lcf) {
        lcfAt = stride;
        stride += kLcfHead + 2 * usedRows;
    }
    if (st.dEdge) {
        dEdgeAt = stride;
        stride += 2;
    }
    if (st.elems) {
        elemsAt = stride;
        stride += kElemLists + kElemLists * elemRows + 1;
    }
    if (st.ra) {
        raAt = stride;
        stride += 3;
    }
    if (st.fv) {
        fvAt = stride;
        stride += 3;
    }
}

void ScanJob::compute(ScanBlock& block, const std::atomic<bool>& cancel,
                      const SpectrumHook& spectrum) const
{
    // Sized for the promised count and zeroed; a point's record starts at its number times stride.
    block.values.assign(size_t(block.count) * size_t(stride), 0.0);
    QList<double> ratios;
    ratios.reserve(corRows.size());
    AnalyzeCond ac = block.start;
    int done = 0;
    while (done < block.count) {
        if (cancel.load(std::memory_order_relaxed))
            return;
        // Points outside the image are stepped over without using up a record, so records stay
        // contiguous.
        if (ac.insideImage()) {
            analyzePoint(ac.ix, ac.iy, block.values.data() + size_t(done) * size_t(stride),
                         block, ratios, spectrum);
            done++;
        }
        if (!ac.next())
            break;
    }
    // Lowers the count if the walk ended early. A cancelled block returns above and keeps its
    // original count, so the count does not show that it is incomplete.
    block.count = done;
    // Only the block's last fit is shown.
    if (block.fittedPending) {
        // Normalising is left to the end because each later fit in the block replaces the earlier
        // one.
        block.fitted.normalize(block.fitted.preLinear, block.fitted.postLinear);
        block.fittedPending = false;
    }
}

void ScanJob::analyzePoint(int ix, int iy, double* out, ScanBlock& last, QList<double>& ratios,
                           const SpectrumHook& spectrum) const
{
    // The name reaches no result: a literal, so that no thread touches a shared count.
    const XafsSpectrum s =
        ps.xafsSpectrum(ix, iy, hw, hh, QStringLiteral("Body-AaP"), sElm, victoreen);
    if (spectrum)
        spectrum(ix, iy, s);
    out[0] = ix;
    out[1] = iy;
    if (lcfAt >= 0) {
        // The mlcf setting wins over lcfOld. A reference avoids copying the function object for
        // each point.
        const AnalyzeFunctions::LcfFn& fit =
            st.mlcf ? functions.mlcf : lcfOld ? functions.lcfOld : functions.lcf;
        AnalyzeAnswer a = fit(Analyzer::limitToLcfRange(s, st.lcfLo, st.lcfHi), st.refs,
                              st.lcfLo, st.lcfHi, sElm, useDBLNorm);
        a.kind = Lcf;
        a.showInRows = false;
        double* o = out + lcfAt;
        o[0] = a.status;
        o[1] = a.statusRow;
        o[2] = a.z;
        o[3] = padded(a.lcfFractions, usedRows, o + kLcfHead);
        o[4] = padded(a.lcfDMut, usedRows, o + kLcfHead + usedRows);
        if (a.hasFit) {
            // These fields keep the latest point that had a fit, which may come before the block's
            // last point.
            last.hasFitted = true;
            last.fittedPending = a.fittedPending;
            last.fitted = std::move(a.fitted);
            // The curve now belongs to the block, so the answer is given an empty one and its
            // pending flag is cleared; otherwise last.lcf would still announce a curve it no
            // longer holds.
            a.fitted = XafsSpectrum();
            a.fittedPending = false;
            if (a.isResult()) {
                last.hasShownZ = true;
                last.shownZ = a.z;
            }
        }
        last.lcf = std::move(a);
    }
    if (dEdgeAt >= 0) {
        AnalyzeAnswer a = functions.dEdge(s, sElm, isMidPoint, midRatio, dEdgeRef,
                                          cwHalfRangeEV, cwInitDEeV, cwMinDEeV, useDBLNorm);
        a.kind = DEdge;
        out[dEdgeAt] = a.status;
        out[dEdgeAt + 1] = a.dEdge;
        if (a.isResult()) {
            last.hasShownDEdge = true;
            last.shownDEdge = a.dEdge;
        }
        last.dEdge = std::move(a);
    }
    if (elemsAt >= 0) {
        ElemsAnswer a = functions.elems(s, st.elemRows, st.mainT, st.bg, useDBLNorm);
        const QList<double>* lists[kElemLists] = {&a.elemDMut0,    &a.elemDMutN, &a.elemMutPlus,
                                                  &a.elemMutMinus, &a.elemDE,    &a.elemROI,
                                                  &a.elemNROI};
        // Seven lengths come first, then the lists. With 3 rows, list k starts at 7 + 3k and the
        // correlation sits at 7 + 21 = 28.
        double* o = out + elemsAt;
        for (int k = 0; k < kElemLists; k++)
            o[k] = padded(*lists[k], elemRows, o + kElemLists + k * elemRows);
        ratios.clear();
        // value() gives 0 for a row past the end of the list, so ratios keeps one entry per row of
        // corRows.
        for (int r : corRows)
            ratios << a.elemDMutN.value(r);
        const double cor = Analyzer::cosineCorrelation(ratios, corStds);
        o[kElemLists + kElemLists * elemRows] = cor;
        last.correlation = cor;
        last.elems = std::move(a);
    }
    if (raAt >= 0) {
        AnalyzeAnswer a = functions.ra(s, raFactor, atEV);
        a.kind = Ra;
        out[raAt] = a.status;
        out[raAt + 1] = a.raDMut;
        out[raAt + 2] = a.raRest;
        last.ra = std::move(a);
    }
    if (fvAt >= 0) {
        const FeatureValue fv = functions.fv(s, sElm, st.fvEStep, st.fvElimReg);
        out[fvAt] = fv.x;
        out[fvAt + 1] = fv.y;
        out[fvAt + 2] = fv.z;
        last.fv = fv;
    }
}
