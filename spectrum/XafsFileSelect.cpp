/*
 * Ties a file dialog, a name field and two buttons together and passes the chosen name on as a
 * signal. A pick in the dialog and a call of load both go through fileSelected, so the owner sees
 * the same newFile either way. The field's colour changes only when the owner answers through
 * fileNameValid.
 */
#include "XafsFileSelect.h"

#include <QFileInfo>

#include "_FileDialog.h"

const QString XafsFileSelect::initialStyle = QStringLiteral("background-color: rgb(253, 255, 225);");
const QString XafsFileSelect::validStyle = QStringLiteral("background-color: rgb(255, 255, 224);");
const QString XafsFileSelect::invalidStyle = QStringLiteral("background-color: rgb(255, 240, 240);");

XafsFileSelect::XafsFileSelect(QWidget* parent)
    : QFrame(parent), dialog(std::make_unique<_FileDialog>(QString(), nullptr))
{
    setupUi(this);
    // The box starts hidden, and showUse brings it up. Its state can be set and is announced while
    // it is hidden.
    Use->hide();
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters({tr("XAFS Data File (*.dat)"), QObject::tr("Any Files (* *.*)")});

    connect(Select, &QPushButton::clicked, dialog.get(), &QWidget::show);
    connect(dialog.get(), &QFileDialog::fileSelected, this, &XafsFileSelect::fileSelected);
    connect(Use, &QCheckBox::toggled, this, &XafsFileSelect::changedUse);
    connect(Clear, &QPushButton::clicked, this, &XafsFileSelect::clear);
}

// Defined here, where _FileDialog is a complete type, because the unique_ptr has to delete it.
XafsFileSelect::~XafsFileSelect() = default;

void XafsFileSelect::load(QString fname)
{
    fileSelected(fname);
}

void XafsFileSelect::fileSelected(QString fname)
{
    fileSet = true;
    Selected->setText(fname);
    // A missing file has no canonical folder and the dialog stays where it was
    // (QFileInfo::canonicalPath gives "." for it, the working folder).
    const QString canonical = QFileInfo(fname).canonicalFilePath();
    if (!canonical.isEmpty())
        dialog->setDirectory(QFileInfo(canonical).path());
    emit newFile(fname);
}

void XafsFileSelect::fileNameValid(bool f)
{
    Selected->setStyleSheet(f ? validStyle : invalidStyle);
}

void XafsFileSelect::clear()
{
    Selected->clear();
    emit cleared();
}

// setChecked emits toggled only when the state changes, so changedUse does not follow a call that
// repeats the current value.
void XafsFileSelect::setUse(bool f) { Use->setChecked(f); }
void XafsFileSelect::showUse(bool f) { Use->setVisible(f); }
void XafsFileSelect::setMaxSelectBW(int max) { Select->setMaximumWidth(max); }
void XafsFileSelect::setMaxClearBW(int max) { Clear->setMaximumWidth(max); }
