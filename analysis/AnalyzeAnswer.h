#pragma once
// The answer of an LCF-family, edge-shift or residual-absorption request.
#include <QList>
#include <QMetaType>

#include "XafsSpectrum.h"

enum AnswerKind : int { Lcf = 0, DEdge = 1, Ra = 2 };

// Whether an answer carries a result. Anything but AnswerResult is "no result": its
// values carry no measurement (the edge shift gives minus the energy correction) and
// nothing of it is stamped or shown as a value.
enum AnswerStatus : int {
    AnswerResult = 0,
    AnswerNone = 1,      // no answer has come yet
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
    // The edge shift's other reasons.
    AnswerEmptySample = 20,     // the spectrum has no points
    AnswerNoReference = 21,     // the comparison spectrum is empty
    AnswerBadSearch = 22,       // a step not finite and positive, below the minimum, or a bad range
    AnswerSearchTooLarge = 23,  // more comparison candidates than allowed
    AnswerNoOverlap = 24,       // nothing of the sample overlaps the comparison spectrum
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
    // fitted holds its points but not yet its normalisation: a scan needs that only for
    // the last fit it shows. finishFitted() makes it, as the constructor would have.
    bool fittedPending = false;
    bool showInRows = false;  // the scan flag was off when the fit ran
    double dEdge = 0;
    double raDMut = 0;
    double raDMutF = 0;
    double raRest = 0;

    bool isResult() const { return status == AnswerResult; }
    void finishFitted()
    {
        if (!fittedPending)
            return;
        fitted.normalize(fitted.preLinear, fitted.postLinear);
        fittedPending = false;
    }
};

Q_DECLARE_METATYPE(AnalyzeAnswer)
