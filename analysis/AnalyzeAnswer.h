#pragma once
// The answer of an LCF-family, edge-shift or residual-absorption request.
#include <QList>
#include <QMetaType>

#include "XafsSpectrum.h"

enum AnswerKind : int { Lcf = 0, DEdge = 1, Ra = 2 };

// Whether an answer carries a result. Anything but AnswerResult is "no result": its
// values are zeros and nothing of it is stamped or shown as a value.
enum AnswerStatus : int {
    AnswerResult = 0,
    AnswerNotBuilt = 1,  // the analysis is not available
    AnswerNoEdge = 2,    // the spectrum has no edge crossing to measure
    // Reasons why an LCF-family fit was not made.
    AnswerNoPoints,         // the sample has no points
    AnswerTooFewRows,       // fewer than two reference rows
    AnswerNoEdgeJump,       // the sample's edge jump is not positive
    AnswerEmptyReference,   // a reference in use has no points; statusRow names it
    AnswerNoCommonRange,    // the references and the fit range have no energies in common
    AnswerTooFewPoints,     // fewer points in range than unknowns
    AnswerSingular,         // the references cannot be told apart
    AnswerNonFinite,        // the solution is not finite
};

struct AnalyzeAnswer {
    int kind = Lcf;
    int status = AnswerResult;
    int statusRow = -1;       // the row the status names, -1 for none
    QList<double> lcfFractions;
    QList<double> lcfDMut;
    double z = 0;
    bool hasFit = false;
    XafsSpectrum fitted;
    bool showInRows = false;  // the scan flag was off when the fit ran
    double dEdge = 0;
    double raDMut = 0;
    double raDMutF = 0;
    double raRest = 0;

    bool isResult() const { return status == AnswerResult; }
};

Q_DECLARE_METATYPE(AnalyzeAnswer)
