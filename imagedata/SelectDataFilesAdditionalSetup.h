#pragma once
// The additional settings of one data-file panel: "Show Latest Image on Load", the
// "Live" filter, the dark-area buttons and the panel's own error-pixel list.
#include <QFrame>
#include <QRectF>
#include <QString>

#include "ErrPoints.h"
#include "ui_SelectDataFilesAdditionalSetup.h"

class _FileDialog;

class SelectDataFilesAdditionalSetup : public QFrame, public Ui_SelectDataFilesAdditionalSetup
{
    Q_OBJECT

public:
    explicit SelectDataFilesAdditionalSetup(QWidget* parent = nullptr);
    ~SelectDataFilesAdditionalSetup() override;

    // The panel's error-pixel list; a load request takes a copy of it, never its address.
    const ErrPoints& errPoints() const { return errPs; }
    _FileDialog* errPsDialog() const { return dialog; }

signals:
    void setDarkArea();
    void updateDarkArea();
    void clearDarkArea();

public slots:
    void darkArea(const QRectF& area);

private slots:
    void errPsDefSelected(const QString& fname);
    void toggledUseErrPs(bool f);

private:
    _FileDialog* dialog = nullptr;
    ErrPoints errPs;
};
