#include "TwoDASaveConds.h"

TwoDASaveConds::TwoDASaveConds(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
}

void TwoDASaveConds::setAutoSaveAfterAnalysis(bool f) { AutoSaveAfterAnalysis->setChecked(f); }
void TwoDASaveConds::setBaseFolder(QString folder) { BaseFolder->setText(folder); }
void TwoDASaveConds::setBaseName(QString name) { BaseName->setText(name); }
void TwoDASaveConds::setAdditionalTag(QString tag) { AdditionalTag->setText(tag); }
void TwoDASaveConds::setAsTiff(bool f) { AsTiff->setChecked(f); }
void TwoDASaveConds::setAsPng(bool f) { AsPng->setChecked(f); }
void TwoDASaveConds::setAsText(bool f) { AsText->setChecked(f); }
