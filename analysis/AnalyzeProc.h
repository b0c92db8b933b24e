#pragma once
// The analysis worker: lives alone on a thread of its own and answers one request at a
// time, in the order sent. Every input comes with the request and every result goes back
// with the answer; the worker touches no widget, row or window.
#include <QList>
#include <QObject>

#include "AnalyzeAnswer.h"
#include "AnalyzeFunctions.h"
#include "ElemBgValues.h"
#include "ElemRowInput.h"
#include "ElemsAnswer.h"
#include "FeatureValue.h"
#include "LcfRefInput.h"
#include "SuggestElm.h"
#include "XafsSpectrum.h"

// Registers the request and answer records and their list forms for queued calls.
void registerAnalyzeTypes();

class AnalyzeProc : public QObject
{
    Q_OBJECT
public:
    explicit AnalyzeProc(const AnalyzeFunctions& functions = AnalyzeFunctions::defaults());

    bool contAccess = false;
    double z = 0;
    double dEdge = 0;
    QList<double> lcfFractions;
    QList<double> lcfDMut;
    QList<double> elemDMut0, elemDMutN, elemMutPlus, elemMutMinus, elemDE, elemROI, elemNROI;
    bool lcfOld = false;
    double raDMut = 0, raDMutF = 0, raRest = 0;
    bool useDBLNorm = true;

    // The analyses called; replace only on the worker's thread (setFunctions).
    AnalyzeFunctions functions;

    // Queues a new table behind the requests already sent.
    void setFunctions(const AnalyzeFunctions& f);

signals:
    void finished(AnalyzeAnswer answer);
    void finishedAElems(ElemsAnswer answer);
    void finishedAFV(FeatureValue fv);
    void newZ(double z);
    void newDEdge(double dEdge);

public slots:
    void setContAccess(bool f);
    void setLcfOld(bool f);
    void setUseDBLNorm(bool f);
    void analyzeSpectrum0(XafsSpectrum s, QList<LcfRefInput> lcfrs0, bool isMLCF, double sE0,
                          double eE0, SuggestElm sElm);
    void analyzeSpectrumByLCF(XafsSpectrum s, QList<LcfRefInput> lcfrs0, double sE0,
                              double eE0, SuggestElm sElm);
    void analyzeSpectrumByLCF_Old(XafsSpectrum s, QList<LcfRefInput> lcfrs0, double sE0,
                                  double eE0, SuggestElm sElm);
    void analyzeSpectrumByMLCF(XafsSpectrum s, QList<LcfRefInput> lcfrs0, double sE0,
                               double eE0, SuggestElm sElm);
    void analyzeSpectrumDEdge0(XafsSpectrum s, SuggestElm sElm, bool isMidPoint,
                               double midRatio, XafsSpectrum ref, double cwRangeEV,
                               double cwInitDEeV, double cwMinDEeV);
    void analyzeSpectrumElems0(XafsSpectrum s, QList<ElemRowInput> elems, int mainT,
                               ElemBgValues bg);
    void analyzeSpectrumRA(XafsSpectrum s, double raFactor, double atEV);
    void analyzeSpectrumFV(XafsSpectrum s, SuggestElm se, double eStep, double elimReg,
                           bool contAccess);

private:
    void answerLcf(AnalyzeAnswer a);
};
