#include "LcfFit.h"

namespace {
AnalyzeAnswer noLcfResult()
{
    AnalyzeAnswer a;
    a.kind = Lcf;
    a.status = AnswerNotBuilt;
    return a;
}
}

AnalyzeAnswer lcfFit(const XafsSpectrum&, const QList<LcfRefInput>&, double, double,
                     const SuggestElm&, bool)
{
    return noLcfResult();
}

AnalyzeAnswer lcfFitOld(const XafsSpectrum&, const QList<LcfRefInput>&, double, double,
                        const SuggestElm&, bool)
{
    return noLcfResult();
}

AnalyzeAnswer mlcfFit(const XafsSpectrum&, const QList<LcfRefInput>&, double, double,
                      const SuggestElm&, bool)
{
    return noLcfResult();
}
