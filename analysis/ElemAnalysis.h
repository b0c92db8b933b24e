#pragma once
// The element analysis: a pure function of a request's values and the worker's flag.
#include <QList>

#include "ElemBgValues.h"
#include "ElemRowInput.h"
#include "ElemsAnswer.h"
#include "XafsSpectrum.h"

ElemsAnswer elemAnalysis(const XafsSpectrum& s, const QList<ElemRowInput>& elems, int mainT,
                         const ElemBgValues& bg, bool useDBLNorm);
