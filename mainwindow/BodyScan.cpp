// Box and scan settings of the main window, read from the form at each call, and the
// driver of the two-dimensional scan.
#include "Body.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

#include "Analyzer.h"
#include "BatchCtrl.h"
#include "CalibCtrl.h"
#include "LCFReference.h"
#include "ImgDispA.h"
#include "ElemCtrl.h"
#include "ScanSettings.h"

// Runs the two-dimensional scan from start to saved maps. startScan checks the request, prepares
// the result maps, freezes the settings into a ScanJob and hands it to scanPool; finished blocks
// come back through applyScanBlock, which writes their values at the point held by analyzeCond and
// moves that point on with advanceScan. When no point is left, finishScan renders and saves the
// maps, while stop2DAnalysis ends a scan early without saving. The flag analysing2D marks a
// running scan, and blocks that arrive once it is false are dropped.
int Body::vHWidth() const
{
    return settingInt(vHWidth_->text());
}

int Body::vVWidth() const
{
    return settingInt(vVWidth_->text());
}

int Body::aHWidth() const
{
    return settingInt(aHWidth_->text());
}

int Body::aVWidth() const
{
    return settingInt(aVWidth_->text());
}

double Body::suggestedE0() const
{
    return settingDouble(SuggestingEeV->text());
}

double Body::dPreE() const
{
    return settingDouble(DPreE->text());
}

double Body::dPostS() const
{
    return settingDouble(DPostS->text());
}

double Body::thJumpSigma() const
{
    return settingDouble(ThJumpSigma->text());
}

SuggestElm Body::currentSuggestElm() const
{
    return suggestElmOf(UseSuggestElm->isChecked(), SuggestingElm->text(),
                        SuggestingEdge->currentIndex(), suggestedE0(), dPreE(), dPostS(),
                        thJumpSigma());
}

bool Body::fillAnalyzeCond(AnalyzeCond* ac)
{
    // The scan condition takes the a-widths, while makeScanJob gives the v-widths to the job, so
    // the two boxes can differ.
    const QRectF area(dispA->areaX, dispA->areaY, dispA->areaW, dispA->areaH);
    const QRectF view(dispA->viewX, dispA->viewY, dispA->viewW, dispA->viewH);
    return fillScanCond(ac, i1Images, dispA->areaSelected, area, view, aHWidth(), aVWidth());
}

// ---- Two-dimensional scan -----------------------------------------------------------

void Body::start2DAnalysis(QString additionalTag)
{
    // A start refused for a running calibration has said so already.
    if (startScan(additionalTag) == ScanStart::Refused && !calibrating)
        qDebug() << "2D analysis not started: no I1 images, no 2D Analysis mode or no "
                    "analysis selected";
}

void Body::start2DAnalysis()
{
    start2DAnalysis(QString());
}

Body::ScanStart Body::startScan(const QString& additionalTag)
{
    // A start during a scan acts as a stop, which lets one button toggle it.
    if (analysing2D) {
        stop2DAnalysis();
        return ScanStart::Stopped;
    }
    // The calibration rewrites the energy-shift map the scan reads.
    if (calibrating) {
        qDebug() << "2D analysis not started: a calibration runs";
        return ScanStart::Refused;
    }
    if (i1Images.isEmpty())
        return ScanStart::Refused;
    // The condition is built in a local, so a refused start leaves analyzeCond as it was for the
    // maps of the last scan.
    AnalyzeCond ac;
    if (!fillAnalyzeCond(&ac))
        return ScanStart::Refused;
    // Without a mode no answer would ever come: such a scan would never end.
    const AnalyzeSettings st = analyzer->currentSettings();
    if (!st.sel2DA || st.modeCount() == 0)
        return ScanStart::Refused;

    analyzeCond = ac;
    // Set before the pool starts, because applyScanBlock throws blocks away while this is false.
    analysing2D = true;
    analyzer->setContAccess(true);
    analyzer->setProgress(0);
    // An empty tag skips the call, so twoDASaveConds keeps what it already holds.
    if (!additionalTag.isEmpty())
        analyzer->twoDASaveConds.setAdditionalTag(additionalTag);
    analyzer->initAnalyzeSpectrum();
    analyzer->beginScan(st);

    // One counter runs through the selected modes. With 3 LCF references their maps get 0 to 5,
    // zansaMap gets 6 and dEdgeMap, if selected, 7.
    int no = 0;
    auto prepare = [&](Analyzed2DRes* map) {
        map->setAnalyzeCond(analyzeCond);
        map->setNo(no++);
    };
    if (st.lcf) {
        lcfMaps.clear();
        // Maps of type 0 for the whole reference list come first, then those of type 1, so a map
        // sits at type * n + row. applyScanBlock relies on this: with n = 3, row 1 has its two
        // maps at 1 and 4.
        for (int type = 0; type < 2; type++)
            for (LCFReference* row : std::as_const(analyzer->lcfRefs))
                lcfMaps << row->maps.at(type);
        for (Analyzed2DRes* map : std::as_const(lcfMaps))
            prepare(map);
        prepare(&analyzer->zansaMap);
    }
    if (st.dEdge) {
        // Has to happen before makeScanJob, which copies dEdgeStepRef into the job when cwUseStep
        // is set.
        if (analyzer->DEdgeCWStep->isChecked())
            analyzer->genDEdgeStepRef();
        prepare(&analyzer->dEdgeMap);
    }
    if (st.elems) {
        elemMaps.clear();
        const int m = int(analyzer->elems.size());
        // Seven groups of m maps, at index k * m + e, followed by the two correlation maps. Null
        // entries stay in the list so that the positions hold; with m = 4 the correlation maps are
        // at 28 and 29.
        for (int k = 0; k < 7; k++)
            for (int e = 0; e < m; e++)
                elemMaps << analyzer->elemMap(e, k);
        elemMaps << &analyzer->elemsCorMap << &analyzer->elemsCorThMap;
        for (Analyzed2DRes* map : std::as_const(elemMaps))
            if (map)
                prepare(map);
    }
    if (st.ra) {
        raDMutMap = &analyzer->dMutMap;
        raRestMap = &analyzer->restMap;
        // The blocks do not fill this map; generateResImages derives it from the other two.
        raRatioMap = &analyzer->ratiMap;
        prepare(raDMutMap);
        prepare(raRestMap);
        prepare(raRatioMap);
    }
    if (st.fv)
        analyzer->fvData.clear();

    scanJob = makeScanJob(st);
    // The first point may lie outside the image, and advanceScan then looks for one inside. If
    // there is none, the scan finishes at once and still counts as started, so whoever waits gets
    // the finish signal.
    if (!(analyzeCond.insideImage() || advanceScan())) {
        finishScan();
        return ScanStart::Started;
    }
    scanPool.start(scanJob, analyzeCond, [this](const ScanBlock& b) { applyScanBlock(b); });
    return ScanStart::Started;
}

std::shared_ptr<ScanJob> Body::makeScanJob(const AnalyzeSettings& st)
{
    // Form fields and analyzer members are read here once, so that one scan uses one set of
    // settings from its first point to its last.
    auto job = std::make_shared<ScanJob>();
    const Analyzer& a = *analyzer;
    job->ps = spectrumInput();
    // ps.totalI0 points at a member of the window; the job also takes its own copy of that
    // spectrum.
    if (job->ps.totalI0)
        job->totalI0 = *job->ps.totalI0;
    std::copy(std::begin(eShiftMap.fit.c), std::end(eShiftMap.fit.c), job->surface);
    job->hw = vHWidth();
    job->hh = vVWidth();
    job->sElm = currentSuggestElm();
    job->victoreen = calibCtrl && calibCtrl->TargetBGVictreen->isChecked();
    job->st = st;
    job->useDBLNorm = a.useDBLNorm;
    job->lcfOld = a.AsOldLCF->isChecked();
    job->functions = a.analyzeFunctions;
    job->isMidPoint = a.isMidPoint;
    job->midRatio = a.midRatio;
    job->dEdgeRef = a.cwUseStep ? a.dEdgeStepRef : a.dEdgeRef;
    job->cwHalfRangeEV = a.cwRangeEV * 0.5;
    job->cwInitDEeV = a.cwInitDEeV;
    job->cwMinDEeV = a.cwMinDEeV;
    job->raFactor = a.raFactor;
    job->atEV = a.atEV;
    // corRows and corStds run in parallel over the rows in use. If rows 0 and 2 are checked,
    // corRows is 0, 2 and corStds.at(1) belongs to row 2.
    for (int i = 0; i < a.elems.size(); i++) {
        if (!a.elems.at(i)->Use->isChecked())
            continue;
        job->corRows << i;
        job->corStds << a.elems.at(i)->stdRatio;
    }
    job->corTh = a.corTh;
    job->seal();
    return job;
}

void Body::stop2DAnalysis()
{
    if (!analysing2D)
        return;
    // Cleared before the cancel, so a block still delivered meanwhile is dropped instead of
    // written to the maps.
    analysing2D = false;
    // Returns once no block runs: the caller may then change what the blocks read.
    scanPool.cancel();
    scanJob.reset();
    analyzer->setContAccess(false);
    // Whoever waits for the scan is released by its stop.
    emit finishBatchExec(EX_ANALYZER_EXEC_LCF);
}

void Body::analyzeASpectrumFinished()
{
    // The scan's answers come from its blocks; answers of the analyzer's own worker are
    // those of the cursor.
}

void Body::applyScanBlock(const ScanBlock& block)
{
    if (destroying || !analysing2D || !scanJob)
        return;
    // A reference into scanJob, which finishScan and stop2DAnalysis reset; it must not be used
    // after either has run.
    const ScanJob& job = *scanJob;
    const AnalyzeSettings& st = job.st;
    Analyzer& a = *analyzer;
    const int hw = analyzeCond.hw, vw = analyzeCond.vw;
    const int n = int(st.refs.size());
    // Guards the index n + r used below.
    const bool lcfMapsOk = st.lcf && lcfMaps.size() >= 2 * n;
    // Recovers the number of element rows from the list built in startScan: 30 maps give (30 - 2)
    // / 7 = 4. With no elements m is 0 and just the correlation maps are written; -1 turns the
    // whole part off.
    const int m = st.elems && elemMaps.size() >= 2 ? int(elemMaps.size() - 2) / 7 : -1;
    const double* v = block.values.data();
    for (int i = 0; i < block.count; i++, v += job.stride) {
        // A block carries no coordinates here: its values belong to successive points of
        // analyzeCond, so blocks must arrive in scan order and advanceScan must run once per value
        // set.
        const int ix = analyzeCond.ix, iy = analyzeCond.iy;
        if (job.lcfAt >= 0) {
            const double* o = v + job.lcfAt;
            const int status = int(o[0]);
            a.scanLcfAnswers++;
            // A failed point is counted by its status and writes nothing to the maps.
            if (status != AnswerResult) {
                a.scanLcfFailures[status]++;
            } else {
                if (lcfMapsOk) {
                    // The counts in the answer are capped at the slots reserved for them. The
                    // fractions fill the first usedRows slots after the head, the second list the
                    // next usedRows.
                    const int fr = std::min(int(o[3]), job.usedRows);
                    const int dm = std::min(int(o[4]), job.usedRows);
                    const double* frs = o + ScanJob::kLcfHead;
                    const double* dms = frs + job.usedRows;
                    for (int j = 0; j < job.usedRows; j++) {
                        // Translates a slot into a reference row. With usedRows 0, 2 and n = 3,
                        // slot 1 goes to maps 2 and 5.
                        const int r = st.usedRows.at(j);
                        if (j < dm)
                            lcfMaps.at(r)->setData(ix, iy, hw, vw, dms[j]);
                        if (j < fr)
                            lcfMaps.at(n + r)->setData(ix, iy, hw, vw, frs[j]);
                    }
                }
                a.zansaMap.setData(ix, iy, hw, vw, o[2]);
            }
        }
        if (job.dEdgeAt >= 0) {
            const int status = int(v[job.dEdgeAt]);
            a.dEdgeAnswers++;
            if (status != AnswerResult)
                a.dEdgeFailures[status]++;
            else
                a.dEdgeMap.setData(ix, iy, hw, vw, v[job.dEdgeAt + 1]);
        }
        if (job.elemsAt >= 0 && m >= 0) {
            const double* o = v + job.elemsAt;
            auto stamp = [&](int k, double value) {
                if (Analyzed2DRes* map = elemMaps.at(k))
                    map->setData(ix, iy, hw, vw, value);
            };
            for (int k = 0; k < ScanJob::kElemLists; k++) {
                // The list lengths come first, then the lists, spaced by elemRows however short
                // they are: with elemRows = 4, list 2 starts 8 values after the lengths. The
                // correlation follows the last list.
                const int len = std::min({int(o[k]), m, job.elemRows});
                const double* list = o + ScanJob::kElemLists + k * job.elemRows;
                for (int e = 0; e < len; e++)
                    stamp(k * m + e, list[e]);
            }
            const double cor = o[ScanJob::kElemLists + ScanJob::kElemLists * job.elemRows];
            stamp(7 * m, cor);
            // Values below the threshold become 0, and so does NaN, since its comparison is false.
            // With corTh 0.9, 0.85 gives 0 and 0.9 stays.
            stamp(7 * m + 1, cor >= job.corTh ? cor : 0.0);
        }
        if (job.raAt >= 0 && int(v[job.raAt]) == AnswerResult && raDMutMap && raRestMap) {
            raDMutMap->setData(ix, iy, hw, vw, v[job.raAt + 1]);
            raRestMap->setData(ix, iy, hw, vw, v[job.raAt + 2]);
        }
        if (job.fvAt >= 0)
            a.fvData.add(FeatureValue{v[job.fvAt], v[job.fvAt + 1], v[job.fvAt + 2]});

        if (!advanceScan()) {
            // Must come before finishScan, which resets the scanJob that takeLastAnswers reads.
            takeLastAnswers(block);
            finishScan();
            return;
        }
        // A render at a new row reaches other windows; one of them may have stopped the
        // scan, and its job with it.
        if (!analysing2D)
            return;
    }
    takeLastAnswers(block);
}

void Body::takeLastAnswers(const ScanBlock& block)
{
    if (block.count <= 0)
        return;
    // Answers of modes outside this scan are left untouched in the analyzer.
    const AnalyzeSettings& st = scanJob->st;
    Analyzer& a = *analyzer;
    if (st.lcf) {
        a.lcfStatus = block.lcf.status;
        a.lcfFractions = block.lcf.lcfFractions;
        a.lcfDMut = block.lcf.lcfDMut;
        a.z = block.lcf.z;
        if (block.hasFitted)
            a.fittedSpectrum = block.fitted;
        if (block.hasShownZ)
            a.DispZansa->setText(QString::number(block.shownZ, 'g', 6));
    }
    if (st.dEdge) {
        a.dEdgeStatus = block.dEdge.status;
        a.dEdge = block.dEdge.dEdge;
        if (block.hasShownDEdge)
            a.DispDEdge->setText(QString::number(block.shownDEdge, 'g', 6));
    }
    if (st.elems) {
        a.elemDMut0 = block.elems.elemDMut0;
        a.elemDMutN = block.elems.elemDMutN;
        a.elemMutPlus = block.elems.elemMutPlus;
        a.elemMutMinus = block.elems.elemMutMinus;
        a.elemDE = block.elems.elemDE;
        a.elemROI = block.elems.elemROI;
        a.elemNROI = block.elems.elemNROI;
        a.correlation = block.correlation;
    }
    if (st.ra) {
        a.raStatus = block.ra.status;
        a.raDMut = block.ra.raDMut;
        a.raDMutF = block.ra.raDMutF;
        a.raRest = block.ra.raRest;
    }
    if (st.fv)
        a.lastFV = block.fv;
}

bool Body::advanceScan()
{
    // Remembers a line change met on skipped points. If a row begins outside the image, its
    // refresh happens at its first point inside.
    bool newRow = false;
    while (analyzeCond.next()) {
        newRow = newRow || analyzeCond.newLine;
        if (!analyzeCond.insideImage())
            continue;
        if (newRow) {
            if (analyzer->DispOnTime->isChecked()) {
                generateResImages();
                dispA->update();
            }
            // A scan of a single row has span 0 and reports no progress here. With y0 = 10 and y1
            // = 50, row 20 gives 25.
            const double span = double(analyzeCond.y1) - analyzeCond.y0;
            if (span != 0)
                analyzer->setProgress((analyzeCond.iy - analyzeCond.y0) / span * 100);
        }
        return true;
    }
    return false;
}

void Body::finishScan()
{
    // Every block is in: this only closes the pool's scan.
    scanPool.cancel();
    // A threshold taken while the scan ran applies to both maps as a whole.
    if (scanJob && analyzer->corTh != scanJob->corTh)
        analyzer->recomputeCorMaps();
    scanJob.reset();
    // Comes before the save because the ratio map is computed in this call.
    generateResImages();
    saveResImages(analyzer->scanSettings);
    dispA->update();
    analysing2D = false;
    analyzer->setContAccess(false);
    analyzer->setProgress(100);
    // Sent after analysing2D is cleared, so a receiver can start the next scan; with the flag
    // still set, its start would be taken as a stop.
    emit finishBatchExec(EX_ANALYZER_EXEC_LCF);
    selectedNewRef();
}

void Body::computeRatioMap(const Analyzed2DRes& rest, const Analyzed2DRes& dMut,
                           Analyzed2DRes& ratio, const AnalyzeCond& cond)
{
    // The map's number is kept across setAnalyzeCond, as startScan assigned it.
    const int no = ratio.no;
    ratio.setAnalyzeCond(cond);
    ratio.no = no;
    // Finds the smallest value of rest, skipping NaN, to serve as the zero level.
    double m = 1e300;
    for (double v : rest.data)
        if (!std::isnan(v) && v < m)
            m = v;
    for (int y = 0; y < rest.height(); y++) {
        for (int x = 0; x < rest.width(); x++) {
            const double r = rest.valueAt(x, y) - m;
            // With a minimum of 2, a rest of 5 and a dMut of 1, r is 3 and the ratio 3 / (1 + 3) =
            // 0.75.
            ratio.setData(x, y, 0, 0, r / (dMut.valueAt(x, y) + r));
        }
    }
}

void Body::generateResImages()
{
    const AnalyzeSettings& st = analyzer->scanSettings;
    if (st.lcf) {
        for (Analyzed2DRes* map : std::as_const(lcfMaps))
            map->genImg();
        analyzer->zansaMap.genImg();
    }
    if (st.dEdge)
        analyzer->dEdgeMap.genImg();
    if (st.elems)
        for (Analyzed2DRes* map : std::as_const(elemMaps))
            if (map)
                map->genImg();
    if (st.ra && raDMutMap && raRestMap && raRatioMap) {
        // Recomputed in full at each render, because a new minimum in rest shifts the ratio of
        // points already scanned.
        computeRatioMap(*raRestMap, *raDMutMap, *raRatioMap, analyzeCond);
        raDMutMap->genImg();
        raRestMap->genImg();
        raRatioMap->genImg();
    }
    if (st.fv)
        analyzer->fvView.updateMap();
    dispA->overLayer = analyzer->selectedMap();
}


QList<QPair<Analyzed2DRes*, QString>> Body::elemSaveList() const
{
    QList<QPair<Analyzed2DRes*, QString>> list;
    // Null maps are skipped but keep their number: if entry 1 is null, the names run Elems0,
    // Elems2.
    for (int i = 0; i < elemMaps.size(); i++)
        if (Analyzed2DRes* m = elemMaps.at(i))
            list << qMakePair(m, QStringLiteral("Elems%1").arg(i));
    return list;
}
