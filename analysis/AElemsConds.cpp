#include "AElemsConds.h"

AElemsConds::AElemsConds(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
}

double AElemsConds::bgDMut() const { return BGVDMut->text().toDouble(); }
double AElemsConds::bgDMutR() const { return BGVDMutR->text().toDouble(); }
double AElemsConds::bgDE() const { return BGVDE->text().toDouble(); }
double AElemsConds::bgROI() const { return BGVROI->text().toDouble(); }
double AElemsConds::bgNROI() const { return BGVNROI->text().toDouble(); }

void AElemsConds::setBGVDMut(double v) { BGVDMut->setText(QString::number(v, 'g', 6)); }
void AElemsConds::setBGVDMutR(double v) { BGVDMutR->setText(QString::number(v, 'g', 6)); }
void AElemsConds::setBGVDE(double v) { BGVDE->setText(QString::number(v, 'g', 6)); }
void AElemsConds::setBGVROI(double v) { BGVROI->setText(QString::number(v, 'g', 6)); }
void AElemsConds::setBGVNROI(double v) { BGVNROI->setText(QString::number(v, 'g', 6)); }
