/*
 * Connects the additional settings of one data-file panel. The dark-area buttons are passed on as
 * signals, a file picked in the dialog is loaded into the frame's own error-pixel list, and the
 * check box drives that list's use flag. An area reported back is only shown as text.
 */
#include "SelectDataFilesAdditionalSetup.h"

#include <QtGlobal>
#include <cmath>
#include <limits>

#include "CfgFile.h"
#include "FitScrollArea.h"
#include "_FileDialog.h"

namespace {
// Truncation toward zero that stays defined for any double.
int truncToInt(double v)
{
    // NaN would fail both range tests below and reach the int conversion, which is undefined for
    // it.
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}
}

SelectDataFilesAdditionalSetup::SelectDataFilesAdditionalSetup(QWidget* parent)
    : QFrame(parent)
{
    // It has no parent to free it, so the destructor does.
    dialog = new _FileDialog(QString(), nullptr);
    dialog->setFileMode(QFileDialog::AnyFile);

    setupUi(this);
    FitScrollArea::wrap(this);

    connect(SetDA, &QPushButton::clicked, this, &SelectDataFilesAdditionalSetup::setDarkArea);
    connect(UpDateDA, &QPushButton::clicked, this, &SelectDataFilesAdditionalSetup::updateDarkArea);
    connect(ClearDA, &QPushButton::clicked, this, &SelectDataFilesAdditionalSetup::clearDarkArea);

    // Needs the widgets made by setupUi, since it reads the check box and sets the file name.
    errPsDefSelected(globalCfg.value(QStringLiteral("ErrPoints"), QString()));

    connect(SelectErrPsDef, &QPushButton::clicked, dialog, &QWidget::show);
    connect(dialog, &QFileDialog::fileSelected, this,
            &SelectDataFilesAdditionalSetup::errPsDefSelected);
    connect(UseErrPs, &QCheckBox::toggled, this, &SelectDataFilesAdditionalSetup::toggledUseErrPs);
}

SelectDataFilesAdditionalSetup::~SelectDataFilesAdditionalSetup()
{
    delete dialog;
}

void SelectDataFilesAdditionalSetup::errPsDefSelected(const QString& fname)
{
    if (errPs.load(fname, false)) {
        ErrPsFile->setText(fname);
        errPs.use = UseErrPs->isChecked();
    } else {
        ErrPsFile->setText(QString());
    }
}

void SelectDataFilesAdditionalSetup::toggledUseErrPs(bool f)
{
    errPs.use = f;
}

void SelectDataFilesAdditionalSetup::darkArea(const QRectF& area)
{
    // The far corner is added up before it is cut: x 1.6 with width 1.6 shows 1 and 3, not 1 and
    // 2.
    DarkArea->setText(QStringLiteral("(%1,%2)-(%3,%4)")
                          .arg(truncToInt(area.x()))
                          .arg(truncToInt(area.y()))
                          .arg(truncToInt(area.x() + area.width()))
                          .arg(truncToInt(area.y() + area.height())));
}
