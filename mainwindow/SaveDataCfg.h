#pragma once
// Settings of the map exports: 16-bit TIFF or text, and the options of each form. It
// computes nothing; the main window reads the widgets at each save.
#include <QFrame>

#include "ui_SaveDataCfg.h"

class QButtonGroup;

class SaveDataCfg : public QFrame, public Ui_SaveDataCfg
{
    Q_OBJECT
public:
    explicit SaveDataCfg(QWidget* parent = nullptr);
    ~SaveDataCfg() override;

    // The fixed range as numbers; 0 for a text that is not a number.
    double tiffScaleMin() const;
    double tiffScaleMax() const;

    // The four text options share one frame, so they need groups of their own.
    QButtonGroup* separatorGroup = nullptr;  // DataCommaSeparated, DataSpaceSeparated
    QButtonGroup* layoutGroup = nullptr;     // DataXYVal, DataValValVal

public slots:
    void toggledSaveAs(bool f);
    void setSaveAsTiff();
    void setSaveAsText();
    void setSaveTiffScaleFixed(bool f);
    void setSaveTiffScaleMin(double min);
    void setSaveTiffScaleMax(double max);
    void setSaveTiffAsAnalyzed(bool f);
    void setSaveTextAsCSV();
    void setSaveTextAsSSV();
    void setSaveTextAsXYVal();
    void setSaveTextAsValValVal();
};
