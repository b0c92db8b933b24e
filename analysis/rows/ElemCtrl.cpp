/*
 * Keeps an element row's fields, numbers and map names in step. Choosing an element looks up its
 * edge energy and renames the maps, while windows and threshold live only as field text, parsed at
 * every read. Results and the standard ratio are also kept as numbers beside their rounded text.
 */
#include "ElemCtrl.h"

#include <QDebug>
#include <cmath>

#include "EdgeTable.h"
#include "TextUtils.h"

namespace {
QString g6(double v)
{
    return QString::number(v, 'g', 6);
}
}

// The order fixes the positions in mapNames, which the constructor and setName both build by
// walking this list.
const QStringList ElemCtrl::mapKinds = {QStringLiteral("0"),  QStringLiteral("N"),
                                        QStringLiteral("MP"), QStringLiteral("MM"),
                                        QStringLiteral("DE"), QStringLiteral("ROI"),
                                        QStringLiteral("NROI")};

ElemCtrl::ElemCtrl(QWidget* parent) : QFrame(parent)
{
    // Until setName runs the names carry no element, as in "Elem Ctrl MP"; with the name "Cu" that
    // entry becomes "Cu Elem Ctrl MP".
    for (const QString& k : mapKinds)
        mapNames << QStringLiteral("Elem Ctrl %1").arg(k);
    setupUi(this);
    connect(StdRatio, &QLineEdit::editingFinished, this, &ElemCtrl::newStdRatio);
}

ElemCtrl::~ElemCtrl()
{
    // A focused StdRatio emits editingFinished while the children are destroyed, after
    // this part of the object is gone.
    disconnect(StdRatio, nullptr, this, nullptr);
}

void ElemCtrl::setElement(int z_, int edge_, const QString& name)
{
    z = z_;
    edge = edge_;
    setName(name);
    No->setText(QString::number(z));
    // The table has K, LI, LII and LIII energies only; anything else has no known edge.
    double keV = 0;
    // edge indexes edgeKeV directly, so it is checked first; any other value leaves keV at 0 and
    // Eng shows 0.
    if (edge >= 0 && edge <= 3)
        keV = victoreenRowOf(z).edgeKeV[edge];
    else
        qDebug() << "ElemCtrl: no edge" << edge << "for element" << z;
    Eng->setText(g6(keV * 1000));
}

void ElemCtrl::setName(const QString& name)
{
    Name->setText(name);
    mapNames.clear();
    for (const QString& k : mapKinds)
        mapNames << QStringLiteral("%1 Elem Ctrl %2").arg(name, k);
}

// These getters see what the field shows, six significant digits at most after a setter:
// setRoiStart(8979.123) reads back as 8979.12.
double ElemCtrl::edgeEnergy() const { return finiteNumber(Eng->text()); }
double ElemCtrl::prePostDE() const { return finiteNumber(PrePostDE->text()); }
double ElemCtrl::roiStart() const { return finiteNumber(ROIs->text()); }
double ElemCtrl::roiEnd() const { return finiteNumber(ROIe->text()); }
double ElemCtrl::thDMut() const { return finiteNumber(ThDMut->text()); }

void ElemCtrl::setPrePostDE(double v) { PrePostDE->setText(g6(v)); }
void ElemCtrl::setRoiStart(double v) { ROIs->setText(g6(v)); }
void ElemCtrl::setRoiEnd(double v) { ROIe->setText(g6(v)); }
void ElemCtrl::setThDMut(double v) { ThDMut->setText(g6(v)); }

void ElemCtrl::setStdRatio(double r)
{
    StdRatio->setText(g6(r));
    stdRatio = r;
}

void ElemCtrl::newStdRatio()
{
    // Writes the parsed number back, so unreadable text becomes 0 in both field and member.
    // setText does not emit editingFinished, hence no recursion.
    setStdRatio(finiteNumber(StdRatio->text()));
}

void ElemCtrl::setDMut(double v)
{
    dMut = v;
    DMuT->setText(g6(v));
}

void ElemCtrl::setRatio(double v)
{
    // The member keeps full precision while the field rounds: 2.0 / 3 is shown as 0.666667.
    ratio = v;
    Ratio->setText(g6(v));
}

void ElemCtrl::setDE(double v) { DE->setText(g6(v)); }
void ElemCtrl::setROI(double v) { ROI->setText(g6(v).left(5)); }
void ElemCtrl::setNROI(double v) { NROI->setText(g6(v).left(5)); }
