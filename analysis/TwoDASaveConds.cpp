#include "TwoDASaveConds.h"

#include <QDir>

#include "FitScrollArea.h"

TwoDASaveConds::TwoDASaveConds(QWidget* parent) : QFrame(parent), folderDialog(QString())
{
    setupUi(this);
    FitScrollArea::wrap(this);
    folderDialog.setFileMode(QFileDialog::Directory);
    folderDialog.setAcceptMode(QFileDialog::AcceptOpen);
    folderDialog.setNameFilter(tr("Any Files (* *.*)"));
    // Where the dialog really opens: a missing data root leaves it in the working folder,
    // and the path taken from the root itself would make a folder of that name below it.
    BaseFolder->setText(folderDialog.directory().absolutePath());
    connect(SelBaseFolderB, &QPushButton::clicked, &folderDialog, &QWidget::show);
    connect(&folderDialog, &QFileDialog::fileSelected, this, &TwoDASaveConds::setBaseFolder);
}

void TwoDASaveConds::setAutoSaveAfterAnalysis(bool f) { AutoSaveAfterAnalysis->setChecked(f); }
void TwoDASaveConds::setBaseFolder(QString folder) { BaseFolder->setText(folder); }
void TwoDASaveConds::setBaseName(QString name) { BaseName->setText(name); }
void TwoDASaveConds::setAdditionalTag(QString tag) { AdditionalTag->setText(tag); }
void TwoDASaveConds::setAsTiff(bool f) { AsTiff->setChecked(f); }
void TwoDASaveConds::setAsPng(bool f) { AsPng->setChecked(f); }
void TwoDASaveConds::setAsText(bool f) { AsText->setChecked(f); }
