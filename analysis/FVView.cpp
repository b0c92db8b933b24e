#include "FVView.h"

FVView::FVView(QWidget* parent) : QFrame(parent)
{
    vMapSize = vhMapSize = 512;
    setupUi(this);
    connect(dispA_, &DispA::drawImage2, this, &FVView::draw);
    connect(reDraw_, &QPushButton::clicked, this, &FVView::updateMap);
}

void FVView::draw(QPainter*)
{
}

void FVView::updateMap()
{
    updateVMap();
    updateVHMap();
    dispA_->update();
}

void FVView::updateVMap()
{
}

void FVView::updateVHMap()
{
}
