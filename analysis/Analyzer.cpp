/*
 * Runs the analysis window: it turns the fields into requests for a worker on a second thread and
 * stores and shows what comes back. analyzeSpectrum() takes its settings live at the cursor or
 * frozen in a scan, and emits one queued signal for each mode that is on, adding the current
 * serial to inFlight each time. The worker answers in sending order, so takeAnswer() matches
 * answers by position and drops those with an outdated serial. countAnswer() then counts pending
 * down and emits finished() once a spectrum's set is complete.
 */
#include "Analyzer.h"

#include "EdgeAnalyses.h"

#include <QButtonGroup>
#include <QDebug>
#include <QPen>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <limits>

#include "AnalyzeProc.h"
#include "ElemCtrl.h"
#include "FitScrollArea.h"
#include "ScreenFit.h"
#include "LCFReference.h"
#include "XafsFileSelect.h"
#include "XafsView.h"
#include "_FileDialog.h"

namespace {
double numberIn(const QLineEdit* e)
{
    return e->text().toDouble();
}

// Ids of the fixed image radios follow the rows made at construction; rows added later
// get ids after them.
const int kFirstFixedImageId = 4;
// The seven fixed radios take the ids 4 to 10, which makes 11 the first one free.
const int kFirstAddedRefId = 11;

// Points of a step of width w in steps of dE: the k >= 0 with k * dE < w. -1 when dE is
// not above 0 or either is not finite.
qint64 stepPointCount(double w, double dE)
{
    // Written as a negated condition so that a NaN dE, for which every comparison is false, is
    // refused too.
    if (!(std::isfinite(dE) && dE > 0) || !std::isfinite(w))
        return -1;
    if (!(w > 0))
        return 0;
    const double q = w / dE;
    // This must come before the casts below, since converting a double too large for qint64 is
    // undefined. The huge count returned instead exceeds the caller's limit.
    if (!(q < 9e15))
        return std::numeric_limits<qint64>::max();
    // A width typed as a whole number of steps (100 at 0.0001) may divide to a hair above
    // or below that number: it counts as the number, not one more.
    const double whole = std::round(q);
    // The tolerance grows with the quotient: for 100 at 0.0001 it is 1e-12 * 1e6 = 1e-6 of a step.
    if (std::abs(q - whole) <= 1e-12 * std::max(1.0, q))
        return qint64(whole);
    // A partial last step still has a point at its start: width 1 at 0.3 gives 3.33, so 4 points,
    // at 0, 0.3, 0.6 and 0.9.
    return qint64(std::ceil(q));
}
}

Analyzer::Analyzer(QWidget* parent)
    : QFrame(parent), map1Dialog(QString()), map2Dialog(QString())
{
    setupUi(this);
    FitScrollArea::wrap(this);
    sElm = SuggestElm();
    useDBLNorm = true;

    // toggled fires only on a change, so the frames' first visibility is set by hand here: the LCF
    // frames are open and the others closed.
    TwoDA_1_DEdge_Params1->hide();
    TwoDA_1_DEdge_Params2->hide();
    emit minimizeMe();
    TwoDA_2_LCF_Params1->show();
    TwoDA_2_LCF_Params2->show();
    emit minimizeMe();
    for (QWidget* w : {static_cast<QWidget*>(TwoDA_3_ElemA_Params1),
                       static_cast<QWidget*>(TwoDA_3_ElemA_Params2)})
        w->hide();
    emit minimizeMe();
    TwoDA_4_ResAbsA_Params->hide();
    emit minimizeMe();
    TwoDA_5_FeatureVA_Params->hide();
    emit minimizeMe();
    ZZ_ImgProc1_Params1->hide();
    ZZ_ImgProc1_Params2->hide();
    emit minimizeMe();
    ZZ_ImgProc2_Params1->hide();
    ZZ_ImgProc2_Params2->hide();
    emit minimizeMe();

    connect(Sel2DADEdgeA, &QCheckBox::toggled, this, &Analyzer::show2DADEdgeAParams);
    connect(Sel2DAMLCFA, &QCheckBox::toggled, this, &Analyzer::show2DAMLCFAParams);
    connect(Sel2DAElemA, &QCheckBox::toggled, this, &Analyzer::show2DAElemAParams);
    connect(Sel2DARAA, &QCheckBox::toggled, this, &Analyzer::show2DARAAParams);
    connect(Sel2DAFVA, &QCheckBox::toggled, this, &Analyzer::show2DAFVAParams);
    connect(SelZZImgProc1_SumUp, &QRadioButton::toggled, this, &Analyzer::showZZImgProc1Params);
    connect(SelZZImgProc2_ProcMaps, &QRadioButton::toggled, this,
            &Analyzer::showZZImgProc2Params);

    // A QButtonGroup is exclusive by default, so analysing spectra and processing maps rule each
    // other out although the buttons sit in different parts of the form.
    mainModeGroup = new QButtonGroup(this);
    mainModeGroup->addButton(Sel2DA);
    mainModeGroup->addButton(SelZZImgProc2_ProcMaps);
    Sel2DA->setChecked(true);

    // The view must exist before addNewRef() runs below, because each new row is added to it.
    xv_ = new XafsView;
    xv_->setWindowTitle(tr("Analyzing Spectrum"));
    // The view gets the address of the list, not a copy, so it sees rows added or removed later,
    // and it must not outlive the list.
    xv_->elemRows = &elems;
    QPen fitPen(QColor(255, 128, 192));
    fitPen.setWidth(2);
    xv_->addSpectrum(&fittedSpectrum, fitPen);

    // This group too must exist before the rows, whose Show radios join it. The four rows take the
    // ids 0 to 3.
    imageGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; i++)
        addNewRef();

    registerAnalyzeTypes();
    analyzeThread = new QThread;
    // Made without a parent, because Qt does not move an object that has one to another thread.
    // The destructor deletes it.
    analyzeProc = new AnalyzeProc;
    // A direct call is possible here because the worker still belongs to this thread. After
    // moveToThread() its flags are set through queued calls.
    analyzeProc->setUseDBLNorm(useDBLNorm);
    analyzeProc->moveToThread(analyzeThread);
    analyzeThread->start(QThread::InheritPriority);
    contAccess = false;

    int id = kFirstFixedImageId;
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(ShowDEdge), static_cast<QAbstractButton*>(ShowZ),
          static_cast<QAbstractButton*>(ShowResElemsA), static_cast<QAbstractButton*>(ShowDMuT),
          static_cast<QAbstractButton*>(ShowRest), static_cast<QAbstractButton*>(ShowRatio),
          static_cast<QAbstractButton*>(SelZZImgProc1_SumUp)})
        imageGroup->addButton(b, id++);
    ShowDEdge->setChecked(true);

    setFVEStep();
    setFVElimReg();
    fvView.fvData = &fvData;

    connect(FVeStep, &QLineEdit::editingFinished, this, &Analyzer::setFVEStep);
    connect(FVElimReg, &QLineEdit::editingFinished, this, &Analyzer::setFVElimReg);
    connectShowInFront(showFVMap_, &fvView);
    connect(AddRef, &QPushButton::clicked, this, &Analyzer::addNewRef);
    connect(ShowView, &QPushButton::clicked, this, &Analyzer::showXv);
    connect(AskAnalyze, &QPushButton::clicked, this, &Analyzer::askAnalyze);
    connect(AskSumUp, &QPushButton::clicked, this, &Analyzer::askSumUp);
    connectShowInFront(TwoDASaveCondsB, &twoDASaveConds);
    connect(ShowAnalyzer2, &QPushButton::clicked, this, &Analyzer::showAnalyzer2);

    // Queued in both directions: requests run on the worker's thread and answers on this one. Qt
    // delivers queued calls between the same two threads in posting order, which the matching by
    // position in inFlight depends on.
    const auto q = Qt::QueuedConnection;
    connect(this, &Analyzer::analyzeSpectrum0, analyzeProc, &AnalyzeProc::analyzeSpectrum0, q);
    connect(this, &Analyzer::analyzeSpectrumDEdge0, analyzeProc,
            &AnalyzeProc::analyzeSpectrumDEdge0, q);
    connect(this, &Analyzer::analyzeSpectrumElems0, analyzeProc,
            &AnalyzeProc::analyzeSpectrumElems0, q);
    connect(this, &Analyzer::analyzeSpectrumRA, analyzeProc, &AnalyzeProc::analyzeSpectrumRA, q);
    connect(this, &Analyzer::analyzeSpectrumFV, analyzeProc, &AnalyzeProc::analyzeSpectrumFV, q);
    connect(analyzeProc, &AnalyzeProc::finished, this, &Analyzer::analyze2DFinished, q);
    connect(analyzeProc, &AnalyzeProc::finishedAElems, this, &Analyzer::analyze2DElemsFinished,
            q);
    connect(analyzeProc, &AnalyzeProc::finishedAFV, this, &Analyzer::analyze2DFVFinished, q);
    connect(analyzeProc, &AnalyzeProc::newZ, this, &Analyzer::noticedNewZ, q);
    connect(analyzeProc, &AnalyzeProc::newDEdge, this, &Analyzer::noticedNewDEdge, q);
    connect(imageGroup, &QButtonGroup::idClicked, this, &Analyzer::selectedNewRef);
    // The flag travels in the same queue as the requests, so those sent before the toggle still
    // run with the old setting.
    connect(AsOldLCF, &QCheckBox::toggled, analyzeProc, &AnalyzeProc::setLcfOld, q);
    connect(DEdgeCompWith, &QRadioButton::toggled, this, &Analyzer::toggledDEdgeCompWith);
    connect(DEdgeCWFile, &QRadioButton::toggled, this, &Analyzer::toggledCWFile);
    connect(DEdgeCWFileSelect, &XafsFileSelect::newFile, this,
            &Analyzer::selectedNewDEdgeCWFile);

    dEdgeMethodGroup = new QButtonGroup(this);
    dEdgeMethodGroup->addButton(DEdgeMidPoint);
    dEdgeMethodGroup->addButton(DEdgeCompWith);
    DEdgeMidPoint->setChecked(true);
    DEdgeCWSelectBox->setEnabled(true);
    cwTargetGroup = new QButtonGroup(this);
    cwTargetGroup->addButton(DEdgeCWFile);
    cwTargetGroup->addButton(DEdgeCWStep);
    DEdgeCWFile->setChecked(true);
    imageTypeGroup = new QButtonGroup(this);
    imageTypeGroup->addButton(SelRatio);
    imageTypeGroup->addButton(SelDMut);
    // Reads the edge-shift radios, so it has to follow the setChecked() calls above.
    initAnalyzeSpectrum();

    setupElemPage();

    procMapDispGroup = new QButtonGroup(this);
    procMapDispGroup->addButton(ShowMap1);
    procMapDispGroup->addButton(ShowMap2);
    procMapDispGroup->addButton(ShowProcessedMap);
    ShowProcessedMap->setChecked(true);
    connect(procMapDispGroup, &QButtonGroup::buttonClicked, this, &Analyzer::changedSelection);
    procTypeGroup = new QButtonGroup(this);
    procTypeGroup->addButton(ProcTypeSub);
    procTypeGroup->addButton(ProcTypeDiv);
    procTypeGroup->addButton(ProcTypeMask);
    ProcTypeSub->setChecked(true);
    setupProcessMapsPage();
}

Analyzer::~Analyzer()
{
    // No answer may arrive for a window that is going away.
    if (analyzeThread) {
        // quit() lets a request that is already running finish, and wait() blocks until the thread
        // has ended. Only then may the worker be deleted from this thread.
        analyzeThread->quit();
        analyzeThread->wait();
    }
    delete analyzeProc;
    analyzeProc = nullptr;
    delete analyzeThread;
    analyzeThread = nullptr;
    // The view reads the row list at every repaint: it goes first.
    delete xv_;
    xv_ = nullptr;
    qDeleteAll(lcfRefs);
    lcfRefs.clear();
    qDeleteAll(elems);
    elems.clear();
}

// The tests run from weakest to strongest and a later match replaces an earlier one; map
// processing comes last because its radio is not in imageGroup and can be on together with one
// there. The result is null when nothing matches, for instance when ShowDMuT is on but its image
// is not valid yet.
Analyzed2DRes* Analyzer::selectedMap()
{
    // Called at every paint and pointer move: reads the radios, changes nothing.
    Analyzed2DRes* p = nullptr;
    QAbstractButton* checked = imageGroup->checkedButton();
    for (int r = 0; r < lcfRefs.size(); r++) {
        if (checked && checked == lcfRefs.at(r)->Show) {
            // Map 0 of a row is the SelDMut one and map 1 the SelRatio one; with neither radio on,
            // 0 is used.
            const int t = SelDMut->isChecked() ? 0 : SelRatio->isChecked() ? 1 : 0;
            p = lcfRefMap(r, t);
            break;
        }
    }
    if (ShowZ->isChecked())
        p = &zansaMap;
    if (ShowDEdge->isChecked())
        p = &dEdgeMap;
    if (ShowDMuT->isChecked() && dMutMap.imageValid)
        p = &dMutMap;
    if (ShowRest->isChecked() && restMap.imageValid)
        p = &restMap;
    if (ShowRatio->isChecked() && ratiMap.imageValid)
        p = &ratiMap;
    p = elemsSelectedMap(p);
    if (SelZZImgProc1_SumUp->isChecked())
        p = &sumUpMap;
    if (SelZZImgProc2_ProcMaps->isChecked()) {
        if (ShowProcessedMap->isChecked())
            p = &processedMap;
        else if (ShowMap2->isChecked())
            p = &eShiftMap2;
        else if (ShowMap1->isChecked())
            p = &eShiftMap1;
    }
    return p;
}

// Null means there is no such row or it has no maps. An unknown type falls back to the first map,
// so callers have to check the row but not the type.
Analyzed2DRes* Analyzer::lcfRefMap(int ref, int type)
{
    if (ref < 0 || ref >= lcfRefs.size())
        return nullptr;
    const QList<Analyzed2DRes*>& maps = lcfRefs.at(ref)->maps;
    if (maps.isEmpty())
        return nullptr;
    if (type < 0 || type >= maps.size())
        return maps.first();
    return maps.at(type);
}

QList<Analyzed2DRes*> Analyzer::elemRowMaps(int e) const
{
    QList<Analyzed2DRes*> maps;
    if (e < 0 || e >= elems.size())
        return maps;
    // Kinds without a map are skipped, so a position in the returned list is not necessarily the
    // kind's index.
    for (int k = 0; k < ElemCtrl::mapKinds.size(); k++)
        if (Analyzed2DRes* m = elemMap(e, k))
            maps << m;
    return maps;
}

// The 0 returned when no row is shown looks the same as the first row being shown.
int Analyzer::firstShownRefNo() const
{
    for (int i = 0; i < lcfRefs.size(); i++)
        if (lcfRefs.at(i)->Show->isChecked())
            return i;
    return 0;
}


AnalyzeSettings Analyzer::currentSettings() const
{
    AnalyzeSettings st;
    st.sel2DA = Sel2DA->isChecked();
    st.lcf = Sel2DAMLCFA->isChecked();
    st.dEdge = Sel2DADEdgeA->isChecked();
    st.elems = Sel2DAElemA->isChecked();
    st.ra = Sel2DARAA->isChecked();
    st.fv = Sel2DAFVA->isChecked();
    st.lcfLo = numberIn(LCFRange1);
    st.lcfHi = numberIn(LCFRange2);
    st.mlcf = MLCF->isChecked();
    // The rows are read only for a mode that is on; otherwise refs, usedRows and elemRows stay
    // empty.
    if (st.lcf) {
        for (int r = 0; r < lcfRefs.size(); r++) {
            const LCFReference* row = lcfRefs.at(r);
            const LcfRefInput in = row->refInput();
            // usedRows keeps row numbers while refs holds unused rows as well: with rows 0 and 2
            // in use, refs has an entry for every row and usedRows is 0, 2.
            if (in.use)
                st.usedRows << r;
            st.refs << in;
        }
    }
    if (st.elems) {
        // -1 marks "none found yet", so the first checked row wins. It remains -1 if there are
        // rows but none is checked, and is 0 if there are no rows.
        st.mainT = elems.isEmpty() ? 0 : -1;
        for (int e = 0; e < elems.size(); e++) {
            const ElemCtrl* row = elems.at(e);
            ElemRowInput in;
            in.e0 = row->edgeEnergy();
            in.prePostDE = row->prePostDE();
            in.roiStart = row->roiStart();
            in.roiEnd = row->roiEnd();
            in.thDMut = row->thDMut();
            in.noNeg = row->NoNeg->isChecked();
            st.elemRows << in;
            if (st.mainT < 0 && row->MainTarget->isChecked())
                st.mainT = e;
        }
        st.bg.bgDMut = AElemsCds->bgDMut();
        st.bg.bgDE = AElemsCds->bgDE();
        st.bg.bgROI = AElemsCds->bgROI();
        st.bg.bgNROI = AElemsCds->bgNROI();
    }
    // The argument order matters: std::max returns its first argument when the comparison is
    // false, so a NaN step becomes 0.01, just as 0 does.
    st.fvEStep = std::max(0.01, fvEStep);
    st.fvElimReg = fvElimReg;
    return st;
}

void Analyzer::takeScanSettings()
{
    beginScan(currentSettings());
}

// All points of a scan share this one new serial, so answers still due to earlier requests no
// longer match and are dropped.
void Analyzer::beginScan(const AnalyzeSettings& st)
{
    scanSettings = st;
    serial++;
}

// Both limits are included. A lower limit above the upper one leaves no points, and the spectrum
// built from them is then empty. The energy correction is carried over from the source.
XafsSpectrum Analyzer::limitToLcfRange(const XafsSpectrum& s, double lo, double hi)
{
    Spectrum part;
    // One allocation: growing it point by point reallocates under the allocator's lock.
    part.points.reserve(s.points.size());
    for (const QPointF& p : s.points)
        if (lo <= p.x() && p.x() <= hi)
            part.add(p.x(), p.y());
    return XafsSpectrum(part, QStringLiteral("limited-S"), 1, 1, s.eCorr, SuggestElm());
}

XafsSpectrum Analyzer::limitToLcfRange(const XafsSpectrum& s) const
{
    return limitToLcfRange(s, numberIn(LCFRange1), numberIn(LCFRange2));
}

Analyzer::StepFields Analyzer::stepFieldsNow() const
{
    StepFields f;
    f.at = numberIn(DEdgeCWStepAt);
    f.w = numberIn(DEdgeCWStepWeV);
    f.dE = numberIn(DEdgeCWStepDEeV);
    f.built = true;
    return f;
}

// Builds a step from 0 to 1 centred on the given energy. At 100 with width 2 and dE 0.5 it starts
// at 99 and has 4 points: 99 and 99.5 are 0, 100 and 100.5 are 1. Fields that give no usable
// count, or more than a million points, leave an empty spectrum.
void Analyzer::genDEdgeStepRef()
{
    const StepFields f = stepFieldsNow();
    const qint64 kMaxPoints = 1000000;
    const qint64 n = std::isfinite(f.at) ? stepPointCount(f.w, f.dE) : -1;
    Spectrum step;
    if (n < 0 || n > kMaxPoints) {
        qDebug() << "no step spectrum for step at" << f.at << "width" << f.w << "dE" << f.dE;
    } else {
        // Each point from its index: no drift from adding dE a million times.
        const double from = f.at - f.w / 2;
        step.points.reserve(n);
        for (qint64 k = 0; k < n; k++) {
            const double e = from + double(k) * f.dE;
            step.add(e, e < f.at ? 0.0 : 1.0);
        }
    }
    dEdgeStepRef = XafsSpectrum(step, QStringLiteral("DEdge Step"), 1, 1, 0, SuggestElm());
    // Recorded for refused fields too, so dEdgeTarget() does not try and log the same bad values
    // again at each request.
    stepBuiltFrom = f;
}

const XafsSpectrum& Analyzer::dEdgeTarget()
{
    // A scan uses the choice taken by initAnalyzeSpectrum() and the step as last built. The fields
    // are not read here, so edits during a scan do not reach it, and the step must be built before
    // the scan starts.
    if (contAccess)
        return cwUseStep ? dEdgeStepRef : dEdgeRef;
    if (!DEdgeCWStep->isChecked())
        return dEdgeRef;
    const StepFields now = stepFieldsNow();
    // NaN is unequal to itself, so without the second test a NaN field would cause a rebuild at
    // each call.
    auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    if (!stepBuiltFrom.built || !same(now.at, stepBuiltFrom.at) || !same(now.w, stepBuiltFrom.w)
        || !same(now.dE, stepBuiltFrom.dE))
        genDEdgeStepRef();
    return dEdgeStepRef;
}

double Analyzer::pointCorrelation(const ElemsAnswer& answer) const
{
    QList<double> r, s;
    for (int i = 0; i < elems.size(); i++) {
        if (!elems.at(i)->Use->isChecked())
            continue;
        // value() gives 0 for an index the answer lacks, which keeps both lists equally long and
        // their entries paired.
        r << answer.elemDMutN.value(i);
        s << elems.at(i)->stdRatio;
    }
    return cosineCorrelation(r, s);
}

void Analyzer::setAnalyzeFunctions(const AnalyzeFunctions& f)
{
    analyzeFunctions = f.completed();
    analyzeProc->setFunctions(f);
}

// Sends the requests for one spectrum. finished() comes from countAnswer(), so a call that sends
// nothing, because sel2DA is off or no mode is on, leads to no finished() signal.
void Analyzer::analyzeSpectrum(XafsSpectrum& s, SuggestElm se)
{
    sElm = se;
    const AnalyzeSettings st = contAccess ? scanSettings : currentSettings();
    if (!st.sel2DA)
        return;
    if (!contAccess) {
        // A new cursor position makes outstanding answers outdated. They still arrive and are
        // taken off inFlight, but are not counted, so pending can start afresh.
        serial++;
        pending = st.modeCount();
    } else if (!inFlight.contains(serial)) {
        // Points of a scan may be in flight together; pending counts for the oldest.
        pending = st.modeCount();
    }
    if (st.lcf) {
        if (!contAccess) {
            // Rows whose answers can no longer come need no entry.
            for (auto it = lcfAskedRows.begin(); it != lcfAskedRows.end();)
                it = inFlight.contains(it.key()) ? std::next(it) : lcfAskedRows.erase(it);
            lcfAskedRows.insert(serial, st.usedRows);
        }
        // The serial is added once per emitted signal, here and in the modes below. A request sent
        // without its entry would shift the matching of all later answers.
        inFlight << serial;
        emit analyzeSpectrum0(limitToLcfRange(s, st.lcfLo, st.lcfHi), st.refs, st.mlcf,
                              st.lcfLo, st.lcfHi, sElm);
    }
    if (st.dEdge) {
        inFlight << serial;
        // The field holds the full range and the analysis is given half of it: 10 becomes 5. These
        // numbers come from the last initAnalyzeSpectrum(), not from the fields as they are now.
        emit analyzeSpectrumDEdge0(s, sElm, isMidPoint, midRatio, dEdgeTarget(),
                                   cwRangeEV * 0.5, cwInitDEeV, cwMinDEeV);
    }
    if (st.elems) {
        inFlight << serial;
        emit analyzeSpectrumElems0(s, st.elemRows, st.mainT, st.bg);
    }
    if (st.ra) {
        inFlight << serial;
        emit analyzeSpectrumRA(s, raFactor, atEV);
    }
    if (st.fv) {
        inFlight << serial;
        emit analyzeSpectrumFV(s, sElm, st.fvEStep, st.fvElimReg, contAccess);
    }
}

void Analyzer::analyzeAndShowSpectrum(XafsSpectrum s, SuggestElm se)
{
    // Kept so that reAnalyzeSpectrum() can send the same spectrum again when a reference row's
    // energy shift changes.
    currentSpectrum = s;
    analyzeSpectrum(currentSpectrum, se);
    xv_->setTarget(currentSpectrum);
}

void Analyzer::reAnalyzeSpectrum()
{
    // A scan's point would lose its answers to the new spectrum.
    if (contAccess)
        return;
    analyzeSpectrum(currentSpectrum, sElm);
}

// Takes a snapshot of the edge-shift and residual-absorption fields. Requests use these members,
// so an edit has no effect until this runs again. The failure tally restarts as well.
void Analyzer::initAnalyzeSpectrum()
{
    isMidPoint = DEdgeMidPoint->isChecked();
    midRatio = numberIn(DEdgeMidRatio);
    cwRangeEV = numberIn(DEdgeCWFullRangeEV);
    cwInitDEeV = numberIn(DEdgeCWInitDEeV);
    cwMinDEeV = numberIn(DEdgeCWMinDEeV);
    raFactor = numberIn(RAFactor);
    atEV = numberIn(RAAtEV);
    cwUseStep = DEdgeCWStep->isChecked();
    dEdgeAnswers = 0;
    dEdgeFailures.clear();
}

// Logs one line for a scan, and none if no point failed. Two points with one status and one with
// another out of 200 give "3 of 200" followed by both parts. Clearing at the end keeps the next
// scan's counts separate.
void Analyzer::reportDEdgeFailures()
{
    int failed = 0;
    QStringList parts;
    for (auto it = dEdgeFailures.cbegin(); it != dEdgeFailures.cend(); ++it) {
        failed += it.value();
        parts << QStringLiteral("%1 %2").arg(it.value()).arg(answerStatusName(it.key()));
    }
    if (failed > 0)
        qDebug().noquote() << QStringLiteral("dEdge: %1 of %2 points without result: %3")
                                  .arg(failed)
                                  .arg(dEdgeAnswers)
                                  .arg(parts.join(QStringLiteral(", ")));
    dEdgeAnswers = 0;
    dEdgeFailures.clear();
}

void Analyzer::setContAccess(bool f)
{
    if (f) {
        scanLcfAnswers = 0;
        scanLcfFailures.clear();
    } else if (contAccess && scanLcfAnswers > 0) {
        qDebug().noquote() << lcfScanSummary();
    }
    // The end of a scan, or its stop; the answers still due to a stopped scan count for
    // nothing.
    if (contAccess && !f) {
        // Tested against the old contAccess, so this runs once when a scan ends and not when false
        // is set again. The flag must therefore be assigned after it.
        reportDEdgeFailures();
        serial++;
    }
    contAccess = f;
    // Queued, so requests already sent to the worker are still answered with the old flag.
    QMetaObject::invokeMethod(analyzeProc, "setContAccess", Qt::QueuedConnection,
                              Q_ARG(bool, f));
}

// Requests already queued keep the former setting, and the current spectrum is not analysed again
// here.
void Analyzer::setUseDBLNorm(bool f)
{
    useDBLNorm = f;
    QMetaObject::invokeMethod(analyzeProc, "setUseDBLNorm", Qt::QueuedConnection,
                              Q_ARG(bool, f));
    qDebug() << "setting xv_ as is" << f;
    xv_->setUseDBLNorm(f);
    qDebug() << "analyzer set dbl-norm" << f;
}

void Analyzer::setProgress(double perCent)
{
    // Padded to five characters with two decimals: 7.5 is shown as " 7.50".
    Progress->setText(QString::asprintf("%5.2f", perCent));
}

void Analyzer::oddSquareUpdated(bool f)
{
    if (f != oddSquare)
        oddSquare = f;
}

void Analyzer::minimizeUi()
{
    // Its contents scroll, so the window follows their size itself, within the screen.
    if (FitScrollArea* area = FitScrollArea::of(this))
        area->fitWindowToContents();
}

void Analyzer::show()
{
    QFrame::show();
    xv_->show();
}

void Analyzer::showInFront()
{
    // The view goes first, so that this window is the last one brought forward.
    showWindowInFront(xv_);
    showWindowInFront(this);
}

void Analyzer::showXv()
{
    showWindowInFront(xv_);
}

XafsView* Analyzer::xafsView()
{
    return xv_;
}

// Adds one reference row and enters it everywhere it is needed: the list that owns it, the grid,
// the file dialog group, the image radios and the view.
void Analyzer::addNewRef()
{
    auto* row = new LCFReference;
    lcfRefs << row;
    const int n = int(lcfRefs.size());
    row->XFS->Select->setText(tr("Select Ref%1").arg(n));
    // The first two rows are used, later ones not.
    row->XFS->setUse(n < 3);
    row->use = n < 3;
    auto* grid = qobject_cast<QGridLayout*>(TwoDA_2_LCF_RefBase->layout());
    grid->addWidget(row, n - 1, 0);
    emit minimizeMe();
    fdGroup.addDialog(row->XFS->fileDialog());
    // Rows made after construction must not take the fixed radios' ids.
    int id = n - 1;
    if (n > kFirstFixedImageId) {
        // Starts at 11 and goes past the highest id in use: with nothing above 10 taken, the fifth
        // row gets 11 and the sixth 12.
        id = kFirstAddedRefId;
        for (QAbstractButton* b : imageGroup->buttons())
            id = std::max(id, imageGroup->id(b) + 1);
    }
    imageGroup->addButton(row->Show, id);
    xv_->addSpectrum(row);
    XafsView* v = xv_;
    // With the view as context object, Qt drops this connection when the view is deleted, which
    // the destructor does before it deletes the rows.
    connect(row, &LCFReference::newFileSelected, v, [v] { v->update(); });
    connect(row, &LCFReference::newDeltaE, this, &Analyzer::reAnalyzeSpectrum);
}

void Analyzer::selectedNewRef(int)
{
    emit changedSelection();
}

// The front entry is removed even if it is outdated, because each answer uses up one entry. With
// inFlight 4, 4, 5 and serial 5, the first two answers return false and the third returns true.
// Call it exactly once per answer.
bool Analyzer::takeAnswer()
{
    if (inFlight.isEmpty())
        return false;
    return inFlight.takeFirst() == serial;
}

// Looks without removing: the worker sends newZ and newDEdge ahead of finished, and the entry must
// still be there for that answer.
bool Analyzer::frontIsCurrent() const
{
    return !inFlight.isEmpty() && inFlight.first() == serial;
}

void Analyzer::countAnswer()
{
    pending--;
    // With two modes and two scan points in flight, pending goes from 2 to 0 and is set to 2 again
    // for the second point. This happens before the signal, whose receivers may send the next
    // point at once.
    if (pending <= 0) {
        // The next scan point in flight, if any, is the oldest now.
        if (contAccess && inFlight.contains(serial))
            pending = scanSettings.modeCount();
        emit finished();
    }
}

void Analyzer::analyze2DFinished(AnalyzeAnswer a)
{
    if (!takeAnswer())
        return;
    switch (a.kind) {
    case Lcf:
        lcfStatus = a.status;
        lcfFractions = a.lcfFractions;
        lcfDMut = a.lcfDMut;
        z = a.z;
        // An answer without a fit leaves the last fitted curve in place, and the view keeps
        // drawing it.
        if (a.hasFit)
            fittedSpectrum = a.fitted;
        applyLcfAnswer(a);
        break;
    case DEdge:
        dEdgeStatus = a.status;
        // Stored even without a result, when the number is no measurement, so readers must check
        // dEdgeStatus first.
        dEdge = a.dEdge;
        if (contAccess) {
            dEdgeAnswers++;
            if (!a.isResult())
                dEdgeFailures[a.status]++;
        } else if (!a.isResult()) {
            // No value at the cursor rather than the last one or a made-up one.
            DispDEdge->clear();
        }
        break;
    case Ra:
        raStatus = a.status;
        raDMut = a.raDMut;
        raDMutF = a.raDMutF;
        raRest = a.raRest;
        break;
    default:
        break;
    }
    // During a scan the view is not repainted for each answer.
    if (!contAccess)
        xv_->update();
    // Comes last because it may emit finished(), and the receivers should find this answer's
    // values already stored.
    countAnswer();
}

void Analyzer::analyze2DElemsFinished(ElemsAnswer a)
{
    if (!takeAnswer())
        return;
    elemDMut0 = a.elemDMut0;
    elemDMutN = a.elemDMutN;
    elemMutPlus = a.elemMutPlus;
    elemMutMinus = a.elemMutMinus;
    elemDE = a.elemDE;
    elemROI = a.elemROI;
    elemNROI = a.elemNROI;
    if (contAccess) {
        correlation = pointCorrelation(a);
    } else {
        // The mode may have been switched off between request and answer; the row fields are then
        // left as they are.
        if (Sel2DAElemA->isChecked()) {
            for (int i = 0; i < elems.size(); i++) {
                ElemCtrl* row = elems.at(i);
                // The rows may have changed since the request was sent, so each list is checked on
                // its own and a row beyond its end keeps its old value.
                if (i < elemDMut0.size())
                    row->setDMut(elemDMut0.at(i));
                if (i < elemDMutN.size())
                    row->setRatio(elemDMutN.at(i));
                if (i < elemMutPlus.size())
                    row->mutPlus = elemMutPlus.at(i);
                if (i < elemMutMinus.size())
                    row->mutMinus = elemMutMinus.at(i);
                if (i < elemDE.size())
                    row->setDE(elemDE.at(i));
                if (i < elemROI.size())
                    row->setROI(elemROI.at(i));
                if (i < elemNROI.size())
                    row->setNROI(elemNROI.at(i));
            }
            // Follows the loop so that the rows already hold their new ratios.
            calcCorrelation();
        }
        xv_->update();
    }
    countAnswer();
}

void Analyzer::analyze2DFVFinished(FeatureValue fv)
{
    if (!takeAnswer())
        return;
    lastFV = fv;
    if (!contAccess) {
        FVdM->setText(QString::number(fv.x, 'g', 6));
        // Shows the difference of the two numbers that the next line prints side by side: 12 and
        // 10 give 2 and "(12-10)".
        FVdE12->setText(QString::number(fv.z - fv.y, 'g', 6));
        FVE2E1->setText(QStringLiteral("(%1-%2)").arg(fv.z).arg(fv.y));
        xv_->update();
    }
    countAnswer();
}

// The field changes only if the request at the front has the current serial, so a late value from
// an earlier spectrum is not displayed.
void Analyzer::noticedNewZ(double v)
{
    if (frontIsCurrent())
        DispZansa->setText(QString::number(v, 'g', 6));
}

void Analyzer::noticedNewDEdge(double v)
{
    if (frontIsCurrent())
        DispDEdge->setText(QString::number(v, 'g', 6));
}

void Analyzer::toggledDEdgeCompWith(bool)
{
    DEdgeCWSelectBox->setEnabled(true);
}

void Analyzer::toggledCWFile(bool)
{
}

void Analyzer::selectedNewDEdgeCWFile(QString fname)
{
    // Requests sent from now on compare with this file; the spectrum at the cursor is not analysed
    // again here.
    dEdgeRef.readAndNormalize(fname);
}

void Analyzer::setFVEStep()
{
    // Kept as typed. The lower limit of 0.01 is applied in currentSettings().
    fvEStep = numberIn(FVeStep);
}

void Analyzer::setFVElimReg()
{
    fvElimReg = numberIn(FVElimReg);
}

void Analyzer::updateFVMap()
{
    fvView.updateMap();
}

// The resize request goes out once, after all the frames have changed, so the window is fitted to
// the final layout.
void Analyzer::showFrames(std::initializer_list<QWidget*> frames, bool f)
{
    for (QWidget* w : frames)
        w->setVisible(f);
    emit minimizeMe();
}

void Analyzer::show2DADEdgeAParams(bool f)
{
    showFrames({TwoDA_1_DEdge_Params1, TwoDA_1_DEdge_Params2}, f);
}

void Analyzer::show2DAMLCFAParams(bool f)
{
    showFrames({TwoDA_2_LCF_Params1, TwoDA_2_LCF_Params2}, f);
}

void Analyzer::show2DAElemAParams(bool f)
{
    showFrames({TwoDA_3_ElemA_Params1, TwoDA_3_ElemA_Params2}, f);
}

void Analyzer::show2DARAAParams(bool f)
{
    showFrames({TwoDA_4_ResAbsA_Params}, f);
}

void Analyzer::show2DAFVAParams(bool f)
{
    showFrames({TwoDA_5_FeatureVA_Params}, f);
}

// The radio behind this belongs to imageGroup, so choosing any other image there closes these
// frames again.
void Analyzer::showZZImgProc1Params(bool f)
{
    showFrames({ZZ_ImgProc1_Params1, ZZ_ImgProc1_Params2}, f);
}

// The radio behind this shares a group with Sel2DA, so going back to the analysis mode closes
// these frames.
void Analyzer::showZZImgProc2Params(bool f)
{
    showFrames({ZZ_ImgProc2_Params1, ZZ_ImgProc2_Params2}, f);
}


