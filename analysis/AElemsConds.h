#pragma once
// The background values the element analysis uses for rows under their jump threshold.
#include <QFrame>

#include "ui_AElemsConds.h"

class AElemsConds : public QFrame, public Ui_AElemsConds
{
    Q_OBJECT
public:
    explicit AElemsConds(QWidget* parent = nullptr);

    double bgDMut() const;
    double bgDMutR() const;
    double bgDE() const;
    double bgROI() const;
    double bgNROI() const;

public slots:
    void setBGVDMut(double v);
    void setBGVDMutR(double v);
    void setBGVDE(double v);
    void setBGVROI(double v);
    void setBGVNROI(double v);
};
