#pragma once
// The answer of an element request: one entry per element row in each list.
#include <QList>
#include <QMetaType>

struct ElemsAnswer {
    QList<double> elemDMutRaw;
    QList<double> elemDMut0;
    QList<double> elemDMutN;
    QList<double> elemMutPlus;
    QList<double> elemMutMinus;
    QList<double> elemDE;
    QList<double> elemROI;
    QList<double> elemNROI;
};

Q_DECLARE_METATYPE(ElemsAnswer)
