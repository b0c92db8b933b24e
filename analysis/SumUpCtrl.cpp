#include "SumUpCtrl.h"

SumUpCtrl::SumUpCtrl(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
}
