#pragma once
// The analyses the worker calls, one pure function per kind. The worker's slots only read
// their flags, call one of these and send the result; a table other than defaults()
// drives the same machinery with other arithmetic.
#include <QList>
#include <functional>

#include "AnalyzeAnswer.h"
#include "ElemBgValues.h"
#include "ElemRowInput.h"
#include "ElemsAnswer.h"
#include "FeatureValue.h"
#include "LcfRefInput.h"
#include "SuggestElm.h"
#include "XafsSpectrum.h"

struct AnalyzeFunctions {
    using LcfFn = std::function<AnalyzeAnswer(const XafsSpectrum& s,
                                              const QList<LcfRefInput>& refs, double sE0,
                                              double eE0, const SuggestElm& sElm,
                                              bool useDBLNorm)>;
    using DEdgeFn = std::function<AnalyzeAnswer(
        const XafsSpectrum& s, const SuggestElm& sElm, bool isMidPoint, double midRatio,
        const XafsSpectrum& ref, double cwRangeEV, double cwInitDEeV, double cwMinDEeV,
        bool useDBLNorm)>;
    using ElemsFn = std::function<ElemsAnswer(const XafsSpectrum& s,
                                              const QList<ElemRowInput>& elems, int mainT,
                                              const ElemBgValues& bg, bool useDBLNorm)>;
    using RaFn = std::function<AnalyzeAnswer(const XafsSpectrum& s, double raFactor,
                                             double atEV)>;
    using FvFn = std::function<FeatureValue(const XafsSpectrum& s, const SuggestElm& se,
                                            double eStep, double elimReg)>;

    LcfFn lcf;
    LcfFn lcfOld;
    LcfFn mlcf;
    DEdgeFn dEdge;
    ElemsFn elems;
    RaFn ra;
    FvFn fv;

    // LcfFit, EdgeAnalyses, ElemAnalysis and FeatureValueAnalysis.
    static AnalyzeFunctions defaults();
    // This table with every empty entry taken from defaults(): every request must answer.
    AnalyzeFunctions completed() const;
};
