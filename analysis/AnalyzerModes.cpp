// The analyzer's batch-facing operations: each sets controls exactly as a user would, so
// the boxes' own toggled connections do the rest.
#include "Analyzer.h"

#include <QButtonGroup>

#include "LCFReference.h"
#include "XafsView.h"

namespace {

// With six significant digits, an energy above 10000 eV keeps one decimal: 11563.78 is written as
// 11563.8.
QString shortNumber(double v)
{
    return QString::number(v, 'g', 6);
}

}

// Numbers other than 0 and 1 leave the current page selected.
void Analyzer::setMainMode(int m)
{
    if (m == 0)
        Sel2DA->setChecked(true);
    else if (m == 1)
        SelZZImgProc2_ProcMaps->setChecked(true);
}

// The numbers are codes, not positions on the page. Codes 3 and 4 select another page and return
// before Sel2DA is touched; an unknown code changes nothing.
void Analyzer::selectAnalysisMode(int mode)
{
    QAbstractButton* box = nullptr;
    switch (mode) {
    case 0: box = Sel2DAMLCFA; break;
    case 1: box = Sel2DARAA; break;
    case 2: box = Sel2DAElemA; break;
    case 5: box = Sel2DADEdgeA; break;
    case 3: SelZZImgProc1_SumUp->setChecked(true); return;
    case 4: SelZZImgProc2_ProcMaps->setChecked(true); return;
    default: return;
    }
    // The other analyses keep their boxes: successive calls add analyses.
    Sel2DA->setChecked(true);
    // box cannot be null here: each case that reaches this point has set it, and the rest have
    // returned.
    box->setChecked(true);
}

// Unlike selectAnalysisMode this can also switch an analysis off, and its numbering differs: sub 0
// is Sel2DADEdgeA, while mode 0 there is Sel2DAMLCFA.
void Analyzer::setSubMode(int mainMode, int sub, bool on)
{
    if (mainMode != 0)
        return;
    // The order of this array is the meaning of sub, and the bound 5 in the test below must follow
    // its length.
    QAbstractButton* boxes[] = {Sel2DADEdgeA, Sel2DAMLCFA, Sel2DAElemA, Sel2DARAA, Sel2DAFVA};
    if (sub >= 0 && sub < 5)
        boxes[sub]->setChecked(on);
}

void Analyzer::setDEdgeMode(int m)
{
    if (m == 0)
        DEdgeMidPoint->setChecked(true);
    else if (m == 1)
        DEdgeCompWith->setChecked(true);
}

void Analyzer::setDEdgeCompTarget(int t)
{
    if (t == 0)
        DEdgeCWFile->setChecked(true);
    else if (t == 1)
        DEdgeCWStep->setChecked(true);
}

// Every value other than 1 unchecks the box, whereas the other mode setters here ignore numbers
// they do not know.
void Analyzer::setLCFMode(int f)
{
    MLCF->setChecked(f == 1);
}

void Analyzer::setLCFAsOld(bool f)
{
    // The worker hears of it through the box's toggled connection, on a change only.
    AsOldLCF->setChecked(f);
}

// The two ends are written as given; they are not swapped when fromEV is above toEV.
void Analyzer::setLCFRange(double fromEV, double toEV)
{
    LCFRange1->setText(shortNumber(fromEV));
    LCFRange2->setText(shortNumber(toEV));
}

// no counts from 0 in the order of lcfRefs. With three rows, 0 to 2 are accepted and any other
// number is dropped without a message.
void Analyzer::setLCFStd(int no, bool use, double dE, QString fname, QString isVic)
{
    if (no < 0 || no >= lcfRefs.size())
        return;
    lcfRefs.at(no)->setStd(use, dE, fname, isVic);
}

void Analyzer::setRaEnergy(double eng)
{
    RAAtEV->setText(shortNumber(eng));
}

void Analyzer::setRaFactor(double factor)
{
    RAFactor->setText(shortNumber(factor));
}

void Analyzer::setDEdgeMidRatio(double r)
{
    DEdgeMidRatio->setText(shortNumber(r));
}

void Analyzer::setDEdgeStepParams(double at, double w, double dE)
{
    DEdgeCWStepAt->setText(shortNumber(at));
    DEdgeCWStepWeV->setText(shortNumber(w));
    DEdgeCWStepDEeV->setText(shortNumber(dE));
}

void Analyzer::setDEdgeCompParams(double range, double initDE, double minDE)
{
    DEdgeCWFullRangeEV->setText(shortNumber(range));
    DEdgeCWInitDEeV->setText(shortNumber(initDE));
    DEdgeCWMinDEeV->setText(shortNumber(minDE));
}

// Without a view the request is dropped, not remembered, so a view attached later does not receive
// it from here.
void Analyzer::setNormalize(bool f)
{
    if (xv_)
        xv_->setNormalize(f);
}

void Analyzer::setEnergyCorrection(bool f)
{
    if (xv_)
        xv_->setEnergyCorrection(f);
}

void Analyzer::setImageType(int t)
{
    // Ratio's toggled connection refreshes the display in both directions.
    if (t == 1)
        SelDMut->setChecked(true);
    else if (t == 0)
        SelRatio->setChecked(true);
}

// An id with no button keeps the present selection, but the signal still goes out and the display
// is refreshed.
void Analyzer::selectImage(int id)
{
    if (QAbstractButton* b = imageGroup->button(id))
        b->setChecked(true);
    // Checking a radio from code emits no click: the display is told here.
    emit changedSelection();
}

// The save settings live in the widgets of twoDASaveConds, with no copy kept here. The getters
// read those widgets directly, so they return what a user has typed or ticked as well as what a
// setter wrote.
void Analyzer::set2DAAutoSave(bool f) { twoDASaveConds.setAutoSaveAfterAnalysis(f); }
bool Analyzer::is2DAAutoSave() const { return twoDASaveConds.AutoSaveAfterAnalysis->isChecked(); }
void Analyzer::set2DABaseFolder(const QString& folder) { twoDASaveConds.setBaseFolder(folder); }
QString Analyzer::twoDABaseFolder() const { return twoDASaveConds.BaseFolder->text(); }
void Analyzer::set2DABaseName(const QString& name) { twoDASaveConds.setBaseName(name); }
QString Analyzer::twoDABaseName() const { return twoDASaveConds.BaseName->text(); }
void Analyzer::set2DAAdditionalTag(const QString& tag) { twoDASaveConds.setAdditionalTag(tag); }
QString Analyzer::twoDAAdditionalTag() const { return twoDASaveConds.AdditionalTag->text(); }
void Analyzer::set2DASaveAsTiff(bool f) { twoDASaveConds.setAsTiff(f); }
bool Analyzer::twoDASaveAsTiff() const { return twoDASaveConds.AsTiff->isChecked(); }
void Analyzer::set2DASaveAsPng(bool f) { twoDASaveConds.setAsPng(f); }
bool Analyzer::twoDASaveAsPng() const { return twoDASaveConds.AsPng->isChecked(); }
void Analyzer::set2DASaveAsText(bool f) { twoDASaveConds.setAsText(f); }
bool Analyzer::twoDASaveAsText() const { return twoDASaveConds.AsText->isChecked(); }
