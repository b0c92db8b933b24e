/*
 * Runs the analyses on the worker's side: a slot passes its request and the current flags to one
 * entry of the function table, keeps the values, and emits the answer. The three LCF variants meet
 * in answerLcf(), which completes the answer before sending it. Flags and table are plain members
 * without a lock, so once the object has moved to its thread they must be changed through queued
 * calls.
 */
#include "AnalyzeProc.h"

#include <QDebug>
#include <QMetaObject>

void registerAnalyzeTypes()
{
    qRegisterMetaType<XafsSpectrum>();
    qRegisterMetaType<SuggestElm>();
    qRegisterMetaType<LcfRefInput>();
    qRegisterMetaType<QList<LcfRefInput>>();
    qRegisterMetaType<ElemRowInput>();
    qRegisterMetaType<QList<ElemRowInput>>();
    qRegisterMetaType<ElemBgValues>();
    qRegisterMetaType<AnalyzeAnswer>();
    qRegisterMetaType<ElemsAnswer>();
    qRegisterMetaType<FeatureValue>();
}

AnalyzeProc::AnalyzeProc(const AnalyzeFunctions& f) : QObject(nullptr), functions(f)
{
    registerAnalyzeTypes();
}

// The table is completed before it is queued, so this path hands the worker no empty entry, whose
// call would throw. The lambda holds its own copy because it runs after this method has returned.
void AnalyzeProc::setFunctions(const AnalyzeFunctions& f)
{
    const AnalyzeFunctions t = f.completed();
    QMetaObject::invokeMethod(
        this, [this, t] { functions = t; }, Qt::QueuedConnection);
}

void AnalyzeProc::setContAccess(bool f)
{
    contAccess = f;
}

void AnalyzeProc::setLcfOld(bool f)
{
    lcfOld = f;
    qDebug() << "lcf old flg" << f;
}

void AnalyzeProc::setUseDBLNorm(bool f)
{
    useDBLNorm = f;
    qDebug() << "ap set use dbl-norm" << f;
}

// isMLCF is tested first, so the old-LCF flag has no effect on an MLCF request.
void AnalyzeProc::analyzeSpectrum0(XafsSpectrum s, QList<LcfRefInput> lcfrs0, bool isMLCF,
                                   double sE0, double eE0, SuggestElm sElm)
{
    if (isMLCF)
        analyzeSpectrumByMLCF(s, lcfrs0, sE0, eE0, sElm);
    else if (lcfOld)
        analyzeSpectrumByLCF_Old(s, lcfrs0, sE0, eE0, sElm);
    else
        analyzeSpectrumByLCF(s, lcfrs0, sE0, eE0, sElm);
}

void AnalyzeProc::analyzeSpectrumByLCF(XafsSpectrum s, QList<LcfRefInput> lcfrs0, double sE0,
                                       double eE0, SuggestElm sElm)
{
    answerLcf(functions.lcf(s, lcfrs0, sE0, eE0, sElm, useDBLNorm));
}

void AnalyzeProc::analyzeSpectrumByLCF_Old(XafsSpectrum s, QList<LcfRefInput> lcfrs0,
                                           double sE0, double eE0, SuggestElm sElm)
{
    answerLcf(functions.lcfOld(s, lcfrs0, sE0, eE0, sElm, useDBLNorm));
}

void AnalyzeProc::analyzeSpectrumByMLCF(XafsSpectrum s, QList<LcfRefInput> lcfrs0, double sE0,
                                        double eE0, SuggestElm sElm)
{
    answerLcf(functions.mlcf(s, lcfrs0, sE0, eE0, sElm, useDBLNorm));
}

void AnalyzeProc::answerLcf(AnalyzeAnswer a)
{
    // The normalisation a fit may have left pending is made here, on the worker's thread, before
    // the answer is copied into the signal.
    a.finishFitted();
    a.kind = Lcf;
    a.showInRows = !contAccess;
    // An answer without a result leaves the values of the last good fit in these members, but it
    // is still sent below.
    if (a.isResult()) {
        z = a.z;
        lcfFractions = a.lcfFractions;
        lcfDMut = a.lcfDMut;
    }
    // newZ goes out before finished: the receiver checks it against the request at the front of
    // its list, and finished takes that request off.
    if (a.isResult() && a.hasFit)
        emit newZ(a.z);
    emit finished(a);
}

void AnalyzeProc::analyzeSpectrumDEdge0(XafsSpectrum s, SuggestElm sElm, bool isMidPoint,
                                        double midRatio, XafsSpectrum ref, double cwRangeEV,
                                        double cwInitDEeV, double cwMinDEeV)
{
    AnalyzeAnswer a = functions.dEdge(s, sElm, isMidPoint, midRatio, ref, cwRangeEV,
                                      cwInitDEeV, cwMinDEeV, useDBLNorm);
    a.kind = DEdge;
    // As with newZ, the value is announced before finished removes the request from the receiver's
    // list.
    if (a.isResult()) {
        dEdge = a.dEdge;
        emit newDEdge(a.dEdge);
    }
    emit finished(a);
}

void AnalyzeProc::analyzeSpectrumElems0(XafsSpectrum s, QList<ElemRowInput> elems, int mainT,
                                        ElemBgValues bg)
{
    const ElemsAnswer a = functions.elems(s, elems, mainT, bg, useDBLNorm);
    elemDMut0 = a.elemDMut0;
    elemDMutN = a.elemDMutN;
    elemMutPlus = a.elemMutPlus;
    elemMutMinus = a.elemMutMinus;
    elemDE = a.elemDE;
    elemROI = a.elemROI;
    elemNROI = a.elemNROI;
    emit finishedAElems(a);
}

void AnalyzeProc::analyzeSpectrumRA(XafsSpectrum s, double raFactor, double atEV)
{
    AnalyzeAnswer a = functions.ra(s, raFactor, atEV);
    a.kind = Ra;
    if (a.isResult()) {
        raDMut = a.raDMut;
        raDMutF = a.raDMutF;
        raRest = a.raRest;
    }
    emit finished(a);
}

void AnalyzeProc::analyzeSpectrumFV(XafsSpectrum s, SuggestElm se, double eStep,
                                    double elimReg, bool)
{
    emit finishedAFV(functions.fv(s, se, eStep, elimReg));
}
