#pragma once
// One row of the analyzer's element page: an element and edge to measure, its windows and
// threshold, and the last results shown for it. The spectrum view reads edgeEnergy() and
// the Name text of every row at each repaint.
#include <QFrame>
#include <QString>
#include <QStringList>

#include "ui_ElemCtrl.h"

class ElemCtrl : public QFrame, public Ui_ElemCtrl
{
    Q_OBJECT
public:
    explicit ElemCtrl(QWidget* parent = nullptr);
    ~ElemCtrl() override;

    int z = 0;
    int edge = 0;             // 0 K, 1 LI, 2 LII, 3 LIII
    double dMut = 0;          // as DMuT shows
    double ratio = 1;         // as Ratio shows
    double stdRatio = 1;      // as StdRatio shows
    double mutPlus = 0;
    double mutMinus = 0;
    // Names of the row's seven result maps, in map order; they follow setName.
    QStringList mapNames;

    void setElement(int z, int edge, const QString& name);
    void setName(const QString& name);

    // The field texts as numbers: 0 unless the text is a finite number.
    double edgeEnergy() const;
    double prePostDE() const;
    double roiStart() const;
    double roiEnd() const;
    double thDMut() const;

    void setPrePostDE(double v);
    void setRoiStart(double v);
    void setRoiEnd(double v);
    void setThDMut(double v);
    void setStdRatio(double r);
    void setDMut(double v);
    void setRatio(double v);
    void setDE(double v);
    void setROI(double v);
    void setNROI(double v);

    static const QStringList mapKinds;   // "0", "N", "MP", "MM", "DE", "ROI", "NROI"

public slots:
    void newStdRatio();
};
