/*
 * Wires the second analyzer window's buttons and mask box to its signals and reads its settings
 * straight from the text fields at each call, so no copy can go stale. setupUi has to come first,
 * as the connects use the widgets it creates.
 */
#include "Analyzer2.h"

#include "FitScrollArea.h"

Analyzer2::Analyzer2(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    FitScrollArea::wrap(this);
    connect(CollectQInfo, &QPushButton::clicked, this, &Analyzer2::startCollectQInfo);
    connect(DarkCheck, &QPushButton::clicked, this, &Analyzer2::askedDarkCheck);
    connect(UseErrPMask, &QCheckBox::toggled, this, &Analyzer2::useErrPMaskToggled);
}

void Analyzer2::doCollectQInfo(AnalyzeCond)
{
    // The main window never asks for it; nothing to collect.
}

double Analyzer2::darkTh() const { return DarkTh->text().toDouble(); }
double Analyzer2::histgMax() const { return HistgMax->text().toDouble(); }
int Analyzer2::histgBins() const { return HistgBins->text().toInt(); }

void Analyzer2::setUseErrPMaskEnabled(bool f) { UseErrPMask->setEnabled(f); }
void Analyzer2::setUseErrPMaskChecked(bool f) { UseErrPMask->setChecked(f); }
// A disabled box reads as false but keeps its tick.
bool Analyzer2::useErrPMask() const { return UseErrPMask->isChecked() && UseErrPMask->isEnabled(); }
void Analyzer2::setErrPMaskFileName(QString fname) { ErrPMaskFileName->setText(fname); }
