#include "AElemsConds.h"

#include <cmath>

namespace {
// "nan", "inf" and overflowing texts convert too; none of them is a usable value.
double fieldValue(const QLineEdit* e)
{
    bool ok = false;
    const double v = e->text().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}
}

AElemsConds::AElemsConds(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
}

double AElemsConds::bgDMut() const { return fieldValue(BGVDMut); }
double AElemsConds::bgDMutR() const { return fieldValue(BGVDMutR); }
double AElemsConds::bgDE() const { return fieldValue(BGVDE); }
double AElemsConds::bgROI() const { return fieldValue(BGVROI); }
double AElemsConds::bgNROI() const { return fieldValue(BGVNROI); }

void AElemsConds::setBGVDMut(double v) { BGVDMut->setText(QString::number(v, 'g', 6)); }
void AElemsConds::setBGVDMutR(double v) { BGVDMutR->setText(QString::number(v, 'g', 6)); }
void AElemsConds::setBGVDE(double v) { BGVDE->setText(QString::number(v, 'g', 6)); }
void AElemsConds::setBGVROI(double v) { BGVROI->setText(QString::number(v, 'g', 6)); }
void AElemsConds::setBGVNROI(double v) { BGVNROI->setText(QString::number(v, 'g', 6)); }
