#include "ImgProc.h"

#include <QImage>

#include "ColorBar.h"
#include "ProcDispA.h"
#include "TiffData.h"

ImgProc::ImgProc(QWidget* parent) : QFrame(parent)
{
    setupUi(this);
    score = NormScolarP->text().toDouble();
    CBar->colorFormat = 13;   // hot colours

    connect(CBar, &ColorBar::cBarUpdating, this, &ImgProc::drawOnImage);
    connect(BinThVSlider, &QSlider::sliderMoved, this, &ImgProc::movedBinThVSlider);
    connect(BinThV, &QLineEdit::editingFinished, this, &ImgProc::setBinThV);
    connect(SetRef, &QPushButton::clicked, this, &ImgProc::setRefBin);
    connect(EdgeDetect, &QCheckBox::toggled, this, &ImgProc::toggledEdgeDetect);
    connect(BinaryImage, &QCheckBox::toggled, this, &ImgProc::toggledEdgeDetect);
    connect(Compare, &QCheckBox::toggled, this, &ImgProc::toggledEdgeDetect);
    connect(ShiftX, &QLineEdit::editingFinished, this, &ImgProc::drawOnImage);
    connect(ShiftY, &QLineEdit::editingFinished, this, &ImgProc::drawOnImage);
    connect(ShiftU, &QToolButton::clicked, this, &ImgProc::shiftBinImg);
    connect(ShiftD, &QToolButton::clicked, this, &ImgProc::shiftBinImg);
    connect(ShiftL, &QToolButton::clicked, this, &ImgProc::shiftBinImg);
    connect(ShiftR, &QToolButton::clicked, this, &ImgProc::shiftBinImg);
    connect(ShiftAuto, &QPushButton::clicked, this, &ImgProc::autoShiftBinImg);
    connect(AAutoShift, &QCheckBox::toggled, this, &ImgProc::drawOnImage);
    connect(SetShift, &QPushButton::clicked, this, &ImgProc::setShift);
    connect(ClearAllShifts, &QPushButton::clicked, this, &ImgProc::clearAllShifts);
}

ImgProc::~ImgProc()
{
    DispA->setImage(nullptr);
    delete displayImage;
    delete edge;
    delete bin;
    delete ref;
}

// The image processing itself comes with the alignment tools; until then the window takes
// no image and draws nothing.
void ImgProc::giveData(TiffData*) {}
void ImgProc::movedBinThVSlider(int) {}
void ImgProc::newBinThV() {}
void ImgProc::setBinThV() {}
void ImgProc::setRefBin() {}
void ImgProc::edgeDetect() {}
void ImgProc::binarize() {}
void ImgProc::drawOnImage() {}
void ImgProc::autoShiftBinImg0() {}
void ImgProc::autoShiftBinImg() {}

void ImgProc::toggledEdgeDetect(bool)
{
    emit askGiveData();
}

void ImgProc::setShift()
{
    emit imgShift(ShiftX->text().toInt(), ShiftY->text().toInt());
}

void ImgProc::clearAllShifts()
{
    emit askClearAllShifts();
}

void ImgProc::shiftBinImg()
{
    int dx = 0, dy = 0;
    const QObject* b = sender();
    if (b == ShiftL)
        dx = -1;
    else if (b == ShiftR)
        dx = 1;
    else if (b == ShiftU)
        dy = -1;
    else if (b == ShiftD)
        dy = 1;
    ShiftX->setText(QString::number(ShiftX->text().toInt() + dx));
    ShiftY->setText(QString::number(ShiftY->text().toInt() + dy));
    drawOnImage();
}
