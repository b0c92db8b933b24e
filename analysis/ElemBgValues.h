#pragma once
// The background values of the element analysis, read from the background-values form.
#include <QMetaType>

struct ElemBgValues {
    double bgDMut = 0;
    double bgDE = 0;
    double bgROI = 0;
    double bgNROI = 0;
};

Q_DECLARE_METATYPE(ElemBgValues)
