#pragma once
// The second analyzer window: the detector dark check and the error-pixel mask switch.
#include <QFrame>

#include "AnalyzeCond.h"
#include "ui_Analyzer2.h"

class Analyzer2 : public QFrame, public Ui_Analyzer2
{
    Q_OBJECT
public:
    explicit Analyzer2(QWidget* parent = nullptr);

    // The dark-check settings; text that is not a number reads as 0.
    double darkTh() const;
    double histgMax() const;
    int histgBins() const;

signals:
    void startCollectQInfo();
    void askedDarkCheck();
    void useErrPMaskToggled(bool f);

public slots:
    void doCollectQInfo(AnalyzeCond ac);
    void setUseErrPMaskEnabled(bool f);
    void setUseErrPMaskChecked(bool f);
    bool useErrPMask() const;   // checked and enabled
    void setErrPMaskFileName(QString fname);
};
