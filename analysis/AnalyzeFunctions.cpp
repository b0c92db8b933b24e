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
