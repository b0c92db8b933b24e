/*
 * Fills and wires the calibration window and owns the standard spectrum behind it. A newly chosen
 * standard arrives in newFile, which reads and normalises it, shows its edge energy and then
 * announces it with newStdFileLoaded. Starting the calibration and saving, loading or clearing a
 * map are passed on as signals, without any work here. The settings have no copy in members: the
 * getters parse the text fields at each call, so what the user sees is what the caller gets.
 */
#include "CalibCtrl.h"

#include <QButtonGroup>
#include <cmath>

#include "FitScrollArea.h"
#include "TextUtils.h"
#include "XafsFileSelect.h"
#include "XafsSpectrum.h"

CalibCtrl::CalibCtrl(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    FitScrollArea::wrap(this);
    standard = nullptr;

    struct Crystal { const char* name; double d; };
    static const Crystal crystals[] = {
        {"Si(111)", 3.1355316}, {"Si(311)", 1.637478}, {"Si(333)", 1.0451772},
        {"Ge(111)", 3.2663822}, {"Ge(333)", 1.0887941},
    };
    // The lattice spacing travels as the item's user data, which crystalD reads back; a crystal
    // added to the table needs no other change.
    for (const Crystal& c : crystals)
        SelCrystal->addItem(QString::fromLatin1(c.name), c.d);
    SelCrystal->setCurrentIndex(0);

    // The group makes the two types exclusive whatever widget holds them; checking one clears the
    // other.
    typeGroup = new QButtonGroup(this);
    typeGroup->addButton(CalibTypeDMidX);
    typeGroup->addButton(CalibTypeInnerP);
    CalibTypeDMidX->setChecked(true);

    connect(LoadMap, &QPushButton::clicked, &loadDialog, &QWidget::show);
    connect(&loadDialog, &QFileDialog::fileSelected, this, &CalibCtrl::loadEMap);

    saveDialog.setFileMode(QFileDialog::AnyFile);
    saveDialog.setAcceptMode(QFileDialog::AcceptSave);
    connect(SaveMap, &QPushButton::clicked, &saveDialog, &QWidget::show);
    connect(&saveDialog, &QFileDialog::fileSelected, this, &CalibCtrl::saveEMap);

    SelectStd->Select->setText(tr("Select Std."));
    connect(SelectStd, &XafsFileSelect::newFile, this, &CalibCtrl::newFile);
    connect(ExecCalib, &QPushButton::clicked, this, &CalibCtrl::execCalibration);
    connect(StdBGVictreen, &QRadioButton::toggled, this, &CalibCtrl::stdBGToggled);
    connect(ClearMap, &QPushButton::clicked, this, &CalibCtrl::clearMap);
}

CalibCtrl::~CalibCtrl()
{
    delete standard;
}

void CalibCtrl::setWidth(int w) { Width->setText(QString::number(w)); }
void CalibCtrl::setHeight(int h) { Height->setText(QString::number(h)); }
void CalibCtrl::setXOffset(int x) { XOffset->setText(QString::number(x)); }
void CalibCtrl::setYOffset(int y) { YOffset->setText(QString::number(y)); }
void CalibCtrl::setDEMin(double v) { DEMin->setText(QString::number(v, 'g', 6)); }
void CalibCtrl::setDEMax(double v) { DEMax->setText(QString::number(v, 'g', 6)); }
void CalibCtrl::setDEAvr(double v) { DEAvr->setText(QString::number(v, 'g', 6)); }
void CalibCtrl::setDESigma(double v) { DESigma->setText(QString::number(v, 'g', 6)); }
double CalibCtrl::dEw() const { return finiteNumber(DEw->text()); }
double CalibCtrl::dEs() const { return finiteNumber(DEs->text()); }
double CalibCtrl::minDEs() const { return finiteNumber(MinDEs->text()); }
double CalibCtrl::edgeEnergy() const { return finiteNumber(EdgeEeV->text()); }
int CalibCtrl::xOffset() const { return XOffset->text().toInt(); }
int CalibCtrl::yOffset() const { return YOffset->text().toInt(); }
double CalibCtrl::crystalD() const { return SelCrystal->currentData().toDouble(); }

void CalibCtrl::loadStd(QString fname)
{
    SelectStd->load(fname);
}

void CalibCtrl::setEdgeEV(QString eV)
{
    EdgeEeV->setText(eV);
}

// Emits the same signal as the load dialog, so a map named by a caller takes the same path as one
// picked by hand.
void CalibCtrl::loadEShiftMap(QString fname)
{
    emit loadEMap(fname);
}

void CalibCtrl::progress(double p)
{
    // Padded to five characters with one decimal: 42 gives " 42.0" and 100 gives "100.0".
    Progress->setText(QString("%1").arg(p, 5, 'f', 1));
}

void CalibCtrl::normalizeStandard()
{
    const int lin = StdBGVictreen->isChecked() ? 0 : 1;
    standard->preLinear = lin;
    standard->postLinear = lin;
    standard->normalize(lin, lin);
}

// Replaces the owned spectrum, so pointers to the former one are dead from here on, even if
// reading fails. On success the order matters: receivers of newStdFileLoaded find the standard
// normalised and the edge energy already in its field.
void CalibCtrl::newFile(QString fname)
{
    delete standard;
    standard = new XafsSpectrum;
    if (!standard->read(fname)) {
        // The main window keeps its copy of the last good standard.
        SelectStd->clear();
        return;
    }
    normalizeStandard();
    EdgeEeV->setText(QString::number(standard->midx, 'g', 6));
    emit newStdFileLoaded();
}

// Leaves EdgeEeV as it is, so an energy typed by hand survives a change of background.
void CalibCtrl::stdBGToggled(bool)
{
    if (standard)
        normalizeStandard();
}
