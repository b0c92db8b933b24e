#include "ElemAnalysis.h"

ElemsAnswer elemAnalysis(const XafsSpectrum&, const QList<ElemRowInput>& elems, int,
                         const ElemBgValues&, bool)
{
    // One 0 per row in every list until the analysis is available.
    const QList<double> zeros(elems.size(), 0.0);
    ElemsAnswer a;
    a.elemDMutRaw = a.elemDMut0 = a.elemDMutN = a.elemMutPlus = a.elemMutMinus = a.elemDE =
        a.elemROI = a.elemNROI = zeros;
    return a;
}
