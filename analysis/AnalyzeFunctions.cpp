/*
 * Builds the table of analysis functions the worker calls and fills gaps in a partly filled one.
 */
#include "AnalyzeFunctions.h"

#include "EdgeAnalyses.h"
#include "ElemAnalysis.h"
#include "FeatureValueAnalysis.h"
#include "LcfFit.h"

AnalyzeFunctions AnalyzeFunctions::defaults()
{
    AnalyzeFunctions f;
    f.lcf = lcfFit;
    f.lcfOld = lcfFitOld;
    f.mlcf = mlcfFit;
    f.dEdge = edgeShift;
    f.elems = elemAnalysis;
    f.ra = residualAbsorption;
    f.fv = featureValues;
    return f;
}

// An empty std::function throws when called, so entries are tested one by one; those already set
// stay and this table itself is not changed.
AnalyzeFunctions AnalyzeFunctions::completed() const
{
    AnalyzeFunctions t = *this;
    const AnalyzeFunctions d = defaults();
    if (!t.lcf)
        t.lcf = d.lcf;
    if (!t.lcfOld)
        t.lcfOld = d.lcfOld;
    if (!t.mlcf)
        t.mlcf = d.mlcf;
    if (!t.dEdge)
        t.dEdge = d.dEdge;
    if (!t.elems)
        t.elems = d.elems;
    if (!t.ra)
        t.ra = d.ra;
    if (!t.fv)
        t.fv = d.fv;
    return t;
}
