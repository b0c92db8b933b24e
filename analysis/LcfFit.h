#pragma once
// The linear-combination fits of one sample spectrum against reference spectra, as one
// pure function: the worker's LCF, LCF_Old and MLCF slots call it and send its answer.
#include <QList>
#include <QString>

#include "AnalyzeAnswer.h"
#include "LcfRefInput.h"
#include "SuggestElm.h"
#include "XafsSpectrum.h"

enum class LcfVariant { Lcf, LcfOld, Mlcf };

// A normal matrix scaled to unit diagonal whose LU pivot falls below this is singular; so
// is one with a column whose norm falls below this times the largest column norm.
constexpr double kLcfMinPivot = 1e-10;

// An answer of kind Lcf: with a fit, status 0, hasFit, the fractions and shares of the
// used references in row order, z and the fitted spectrum ("anal-LCF" or "anal-MLCF");
// without one, a non-zero status, one 0 per row in both lists, z 0 and no spectrum.
// sE0..eE0 is the fit range in sample energies (eV, inclusive); sElm goes to the fitted
// spectrum, whose normalisation is left to finishFitted() (fittedPending). With
// useDBLNorm the double-normalised curves are fitted.
AnalyzeAnswer fitLcf(const XafsSpectrum& s, const QList<LcfRefInput>& refs, double sE0,
                     double eE0, const SuggestElm& sElm, bool useDBLNorm, LcfVariant variant);

AnalyzeAnswer lcfFit(const XafsSpectrum& s, const QList<LcfRefInput>& refs, double sE0,
                     double eE0, const SuggestElm& sElm, bool useDBLNorm);
// Without the edge-jump guard.
AnalyzeAnswer lcfFitOld(const XafsSpectrum& s, const QList<LcfRefInput>& refs, double sE0,
                        double eE0, const SuggestElm& sElm, bool useDBLNorm);
AnalyzeAnswer mlcfFit(const XafsSpectrum& s, const QList<LcfRefInput>& refs, double sE0,
                      double eE0, const SuggestElm& sElm, bool useDBLNorm);

// One line of text for an answer's status; row is its statusRow.
QString lcfStatusText(int status, int row = -1);
