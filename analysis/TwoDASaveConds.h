/*
 * The form's widgets hold the settings themselves: the slots write straight into them, and a
 * folder picked in the dialog arrives through setBaseFolder like any other caller's.
 */
#pragma once
// The auto-save settings of the two-dimensional analysis.
#include <QFrame>
#include <QString>

#include "_FileDialog.h"
#include "ui_TwoDASaveConds.h"

class TwoDASaveConds : public QFrame, public Ui_TwoDASaveConds
{
    Q_OBJECT
public:
    explicit TwoDASaveConds(QWidget* parent = nullptr);

    _FileDialog folderDialog;  // chooses BaseFolder

public slots:
    void setAutoSaveAfterAnalysis(bool f);
    void setBaseFolder(QString folder);
    void setBaseName(QString name);
    void setAdditionalTag(QString tag);
    void setAsTiff(bool f);
    void setAsPng(bool f);
    void setAsText(bool f);
};
