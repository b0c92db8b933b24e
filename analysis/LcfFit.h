#pragma once
// The linear-combination fits of one sample spectrum against reference spectra, as one
// pure function: the worker's LCF, LCF_Old and MLCF slots call it and emit its result.
#include <QList>
#include <QString>

#include "SuggestElm.h"
#include "XafsSpectrum.h"

struct LcfRefInput {
    bool use = false;
    XafsSpectrum spectrum;
};

enum class LcfVariant { Lcf, LcfOld, Mlcf };

// Why a fit was not made; 0 is a fit.
enum LcfStatus : int {
    LcfOk = 0,
    LcfNoPoints,
    LcfTooFewRows,
    LcfNoEdgeJump,
    LcfNoEdge,
    LcfEmptyReference,
    LcfNoCommonRange,
    LcfTooFewPoints,
    LcfSingular,
    LcfNonFinite,
    LcfStatusCount
};

struct LcfFitResult {
    int status = LcfOk;
    int badRow = -1;            // the row of an empty reference, else -1
    QList<double> fractions;    // one per used reference; without a fit one 0 per row
    QList<double> shares;       // likewise
    double z = 0;               // residual; 0 without a fit
    XafsSpectrum fitted;        // "anal-LCF" or "anal-MLCF"; empty without a fit
    bool hasFit() const { return status == LcfOk; }
};

// A normal matrix scaled to unit diagonal whose LU pivot falls below this is singular; so
// is one with a column whose norm falls below this times the largest column norm.
constexpr double kLcfMinPivot = 1e-10;

// sE0..eE0 is the fit range in sample energies (eV, inclusive); sElm goes to the fitted
// spectrum. With useDBLNorm the double-normalised curves are fitted.
LcfFitResult fitLcf(const XafsSpectrum& s, const QList<LcfRefInput>& refs, double sE0,
                    double eE0, const SuggestElm& sElm, bool useDBLNorm, LcfVariant variant);

// One line of text for a status; row is the badRow of the result.
QString lcfStatusText(int status, int row = -1);
