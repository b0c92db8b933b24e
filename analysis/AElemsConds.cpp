/*
 * Keeps the five background values as text in the form's line edits: a getter parses its field
 * through finiteNumber, a setter rewrites it.
 */
#include "AElemsConds.h"

#include "TextUtils.h"

AElemsConds::AElemsConds(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
}

double AElemsConds::bgDMut() const { return finiteNumber(BGVDMut->text()); }
double AElemsConds::bgDMutR() const { return finiteNumber(BGVDMutR->text()); }
double AElemsConds::bgDE() const { return finiteNumber(BGVDE->text()); }
double AElemsConds::bgROI() const { return finiteNumber(BGVROI->text()); }
double AElemsConds::bgNROI() const { return finiteNumber(BGVNROI->text()); }

// Six significant digits are kept, so a value set and read back may be rounded: 0.123456789 comes
// back as 0.123457. The four setters below do the same.
void AElemsConds::setBGVDMut(double v) { BGVDMut->setText(QString::number(v, 'g', 6)); }
void AElemsConds::setBGVDMutR(double v) { BGVDMutR->setText(QString::number(v, 'g', 6)); }
void AElemsConds::setBGVDE(double v) { BGVDE->setText(QString::number(v, 'g', 6)); }
void AElemsConds::setBGVROI(double v) { BGVROI->setText(QString::number(v, 'g', 6)); }
void AElemsConds::setBGVNROI(double v) { BGVNROI->setText(QString::number(v, 'g', 6)); }
