/*
 * Sets up the export options form and turns its state into plain calls: number getters for the
 * fixed TIFF range and setters that select each option. The widgets themselves hold the settings,
 * so a getter reflects whatever the fields contain at that moment.
 */
#include "SaveDataCfg.h"

#include <QButtonGroup>
#include <cmath>

#include "FitScrollArea.h"

namespace {
double numberOf(const QLineEdit* e)
{
    bool ok = false;
    const double v = e->text().toDouble(&ok);
    return ok && !std::isnan(v) ? v : 0;
}
}

SaveDataCfg::SaveDataCfg(QWidget* parent) : QFrame(parent)
{
    // Creates the widgets, so it has to precede every use of them below.
    setupUi(this);
    FitScrollArea::wrap(this);

    separatorGroup = new QButtonGroup(this);
    separatorGroup->addButton(DataCommaSeparated);
    separatorGroup->addButton(DataSpaceSeparated);
    layoutGroup = new QButtonGroup(this);
    layoutGroup->addButton(DataXYVal);
    layoutGroup->addButton(DataValValVal);
    // The form's own exclusivity (one parent) may have dropped one of the two.
    DataCommaSeparated->setChecked(true);
    DataXYVal->setChecked(true);

    // toggled is emitted on a change only, so the initial enabled state is set by hand.
    toggledSaveAs(SaveAsTiff->isChecked());
    connect(SaveAsTiff, &QRadioButton::toggled, this, &SaveDataCfg::toggledSaveAs);
}

SaveDataCfg::~SaveDataCfg() = default;

double SaveDataCfg::tiffScaleMin() const { return numberOf(TiffScaleMin); }
double SaveDataCfg::tiffScaleMax() const { return numberOf(TiffScaleMax); }

void SaveDataCfg::toggledSaveAs(bool f)
{
    TiffCfg->setEnabled(f);
    TextCfg->setEnabled(!f);
}

// Checking the button also switches the two option frames, through toggledSaveAs().
void SaveDataCfg::setSaveAsTiff() { SaveAsTiff->setChecked(true); }
void SaveDataCfg::setSaveAsText() { SaveAsTextData->setChecked(true); }
void SaveDataCfg::setSaveTiffScaleFixed(bool f) { TiffFixedScale->setChecked(f); }

void SaveDataCfg::setSaveTiffScaleMin(double min)
{
    // Six significant digits are kept: 1234567 becomes "1.23457e+06", which tiffScaleMin() reads
    // back as 1234570.
    TiffScaleMin->setText(QString::number(min, 'g', 6));
}

void SaveDataCfg::setSaveTiffScaleMax(double max)
{
    TiffScaleMax->setText(QString::number(max, 'g', 6));
}

void SaveDataCfg::setSaveTiffAsAnalyzed(bool f) { TiffAsAnalyzed->setChecked(f); }
void SaveDataCfg::setSaveTextAsCSV() { DataCommaSeparated->setChecked(true); }
void SaveDataCfg::setSaveTextAsSSV() { DataSpaceSeparated->setChecked(true); }
void SaveDataCfg::setSaveTextAsXYVal() { DataXYVal->setChecked(true); }
void SaveDataCfg::setSaveTextAsValValVal() { DataValValVal->setChecked(true); }
