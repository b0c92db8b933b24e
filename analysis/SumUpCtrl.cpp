#include "SumUpCtrl.h"

SumUpCtrl::SumUpCtrl(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    connect(AddSumUp, &QPushButton::clicked, this, &SumUpCtrl::add);
    connect(DelSumUp, &QPushButton::clicked, this, &SumUpCtrl::del);
}

void SumUpCtrl::add()
{
    // Text that is no decimal int (or is out of range) reads as 0; any range is taken.
    const int from = SumUpFrom->text().toInt();
    const int to = SumUpTo->text().toInt();
    ranges.append({from, to});
    SumUps->addItem(QStringLiteral("%1-%2").arg(from).arg(to));
}

void SumUpCtrl::del()
{
    const int i = SumUps->currentIndex();
    if (SumUps->count() == 0 || i < 0)
        return;
    SumUps->removeItem(i);
    if (i < ranges.size())
        ranges.removeAt(i);
    // The combo would move on to the next item; the one before is current instead.
    if (SumUps->count() > 0)
        SumUps->setCurrentIndex(i > 0 ? i - 1 : 0);
}
