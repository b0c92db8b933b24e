#pragma once
// The LCF-family fits: pure functions of a request's values and the worker's flag.
#include <QList>

#include "AnalyzeAnswer.h"
#include "LcfRefInput.h"
#include "SuggestElm.h"
#include "XafsSpectrum.h"

AnalyzeAnswer lcfFit(const XafsSpectrum& s, const QList<LcfRefInput>& refs, double sE0,
                     double eE0, const SuggestElm& sElm, bool useDBLNorm);
AnalyzeAnswer lcfFitOld(const XafsSpectrum& s, const QList<LcfRefInput>& refs, double sE0,
                        double eE0, const SuggestElm& sElm, bool useDBLNorm);
AnalyzeAnswer mlcfFit(const XafsSpectrum& s, const QList<LcfRefInput>& refs, double sE0,
                      double eE0, const SuggestElm& sElm, bool useDBLNorm);
