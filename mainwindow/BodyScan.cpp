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
#include "ScanSettings.h"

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
    const QRectF area(dispA->areaX, dispA->areaY, dispA->areaW, dispA->areaH);
    const QRectF view(dispA->viewX, dispA->viewY, dispA->viewW, dispA->viewH);
    return fillScanCond(ac, i1Images, dispA->areaSelected, area, view, aHWidth(), aVWidth());
}

// ---- Two-dimensional scan -----------------------------------------------------------

namespace {
bool insideImage(const AnalyzeCond& ac)
{
    return ac.ix >= 0 && ac.iy >= 0 && ac.ix < ac.width && ac.iy < ac.height;
}
}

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
    AnalyzeCond ac;
    if (!fillAnalyzeCond(&ac))
        return ScanStart::Refused;
    // Without a mode no answer would ever come: such a scan would never end.
    const AnalyzeSettings st = analyzer->currentSettings();
    if (!st.sel2DA || st.modeCount() == 0)
        return ScanStart::Refused;

    analyzeCond = ac;
    analysing2D = true;
    analyzer->setContAccess(true);
    analyzer->setProgress(0);
    if (!additionalTag.isEmpty())
        analyzer->twoDASaveConds.setAdditionalTag(additionalTag);
    analyzer->initAnalyzeSpectrum();
    analyzer->beginScan(st);

    int no = 0;
    auto prepare = [&](Analyzed2DRes* map) {
        map->setAnalyzeCond(analyzeCond);
        map->setNo(no++);
    };
    if (st.lcf) {
        lcfMaps.clear();
        for (int type = 0; type < 2; type++)
            for (LCFReference* row : std::as_const(analyzer->lcfRefs))
                lcfMaps << row->maps.at(type);
        for (Analyzed2DRes* map : std::as_const(lcfMaps))
            prepare(map);
        prepare(&analyzer->zansaMap);
    }
    if (st.dEdge) {
        if (analyzer->DEdgeCWStep->isChecked())
            analyzer->genDEdgeStepRef();
        prepare(&analyzer->dEdgeMap);
    }
    if (st.elems) {
        elemMaps.clear();
        const int m = int(analyzer->elems.size());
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
        raRatioMap = &analyzer->ratiMap;
        prepare(raDMutMap);
        prepare(raRestMap);
        prepare(raRatioMap);
    }
    if (st.fv)
        analyzer->fvData.clear();

    if (!(insideImage(analyzeCond) || advanceScan())) {
        finishScan();
        return ScanStart::Started;
    }
    sendCond = analyzeCond;
    sendingDone = false;
    for (int i = 0; i < std::max(1, scanWindow) && !sendingDone; i++)
        sendNextPoint();
    return ScanStart::Started;
}

void Body::stop2DAnalysis()
{
    if (!analysing2D)
        return;
    analysing2D = false;
    analyzer->setContAccess(false);
    // Whoever waits for the scan is released by its stop.
    emit finishBatchExec(EX_ANALYZER_EXEC_LCF);
}

void Body::analyzePoint(const AnalyzeCond& ac)
{
    const PixelSpectrum ps = spectrumInput();
    const SuggestElm sElm = currentSuggestElm();
    const bool victoreen = calibCtrl && calibCtrl->TargetBGVictreen->isChecked();
    XafsSpectrum xs = ps.xafsSpectrum(ac.ix, ac.iy, vHWidth(), vVWidth(),
                                      QStringLiteral("Body-AaP-%1-%2").arg(ac.ix).arg(ac.iy),
                                      sElm, victoreen);
    analyzer->analyzeSpectrum(xs, sElm);
}

void Body::analyzeASpectrumFinished()
{
    if (destroying || !analysing2D)
        return;
    recordResForAPoint();
    if (!advanceScan()) {
        finishScan();
        return;
    }
    if (!sendingDone)
        sendNextPoint();
}

void Body::sendNextPoint()
{
    analyzePoint(sendCond);
    sendingDone = true;
    while (sendCond.next())
        if (insideImage(sendCond)) {
            sendingDone = false;
            break;
        }
}

bool Body::advanceScan()
{
    bool newRow = false;
    while (analyzeCond.next()) {
        newRow = newRow || analyzeCond.newLine;
        if (!insideImage(analyzeCond))
            continue;
        if (newRow) {
            if (analyzer->DispOnTime->isChecked()) {
                generateResImages();
                dispA->update();
            }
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
    generateResImages();
    saveResImages();
    dispA->update();
    analysing2D = false;
    analyzer->setContAccess(false);
    analyzer->setProgress(100);
    emit finishBatchExec(EX_ANALYZER_EXEC_LCF);
    selectedNewRef();
}

void Body::recordResForAPoint()
{
    const AnalyzeSettings& st = analyzer->scanSettings;
    const Analyzer& a = *analyzer;
    const int ix = analyzeCond.ix, iy = analyzeCond.iy;
    const int hw = analyzeCond.hw, vw = analyzeCond.vw;
    if (st.lcf && a.lcfStatus == AnswerResult) {
        const int n = int(st.refs.size());
        if (lcfMaps.size() >= 2 * n) {
            for (int j = 0; j < st.usedRows.size(); j++) {
                const int r = st.usedRows.at(j);
                if (j < a.lcfDMut.size())
                    lcfMaps.at(r)->setData(ix, iy, hw, vw, a.lcfDMut.at(j));
                if (j < a.lcfFractions.size())
                    lcfMaps.at(n + r)->setData(ix, iy, hw, vw, a.lcfFractions.at(j));
            }
        }
        analyzer->zansaMap.setData(ix, iy, hw, vw, a.z);
    }
    if (st.dEdge && a.dEdgeStatus == AnswerResult)
        analyzer->dEdgeMap.setData(ix, iy, hw, vw, a.dEdge);
    if (st.elems && elemMaps.size() >= 2) {
        const int m = int(elemMaps.size() - 2) / 7;
        const QList<double>* lists[7] = {&a.elemDMut0,    &a.elemDMutN, &a.elemMutPlus,
                                         &a.elemMutMinus, &a.elemDE,    &a.elemROI,
                                         &a.elemNROI};
        auto stamp = [&](int i, double v) {
            if (Analyzed2DRes* map = elemMaps.at(i))
                map->setData(ix, iy, hw, vw, v);
        };
        for (int k = 0; k < 7; k++)
            for (int e = 0; e < m && e < lists[k]->size(); e++)
                stamp(k * m + e, lists[k]->at(e));
        stamp(7 * m, a.correlation);
        stamp(7 * m + 1, a.correlation >= a.corTh ? a.correlation : 0.0);
    }
    if (st.ra && a.raStatus == AnswerResult && raDMutMap && raRestMap) {
        raDMutMap->setData(ix, iy, hw, vw, a.raDMut);
        raRestMap->setData(ix, iy, hw, vw, a.raRest);
    }
    if (st.fv)
        analyzer->fvData.add(a.lastFV);
}

void Body::computeRatioMap(const Analyzed2DRes& rest, const Analyzed2DRes& dMut,
                           Analyzed2DRes& ratio, const AnalyzeCond& cond)
{
    const int no = ratio.no;
    ratio.setAnalyzeCond(cond);
    ratio.no = no;
    double m = 1e300;
    for (double v : rest.data)
        if (!std::isnan(v) && v < m)
            m = v;
    for (int y = 0; y < rest.height(); y++) {
        for (int x = 0; x < rest.width(); x++) {
            const double r = rest.valueAt(x, y) - m;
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
    for (int i = 0; i < elemMaps.size(); i++)
        if (Analyzed2DRes* m = elemMaps.at(i))
            list << qMakePair(m, QStringLiteral("Elems%1").arg(i));
    return list;
}
