#pragma once
// A one-line chooser of one spectrum file: an optional Use box, the chosen name, Select and
// Clear. It only announces names; its owner reads the file and reports back through
// fileNameValid.
#include <QFrame>
#include <QString>
#include <memory>

#include "ui_XafsFileSelect.h"

class _FileDialog;

class XafsFileSelect : public QFrame, public Ui_XafsFileSelect
{
    Q_OBJECT
public:
    explicit XafsFileSelect(QWidget* parent = nullptr);
    ~XafsFileSelect() override;

    bool fileSet = false;
    _FileDialog* fileDialog() const { return dialog.get(); }

    static const QString initialStyle;
    static const QString validStyle;
    static const QString invalidStyle;

signals:
    void changedUse(bool f);
    void newFile(QString fname);
    void cleared();

public slots:
    void load(QString fname);
    void fileSelected(QString fname);
    void fileNameValid(bool f);
    void clear();
    void setUse(bool f);
    void showUse(bool f);
    void setMaxSelectBW(int max);
    void setMaxClearBW(int max);

private:
    // A top-level window of its own, without a parent.
    std::unique_ptr<_FileDialog> dialog;
};
