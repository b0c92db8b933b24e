#pragma once
// The image processor: edge image, binary image and a reference, scored against trial
// shifts, so that an I1 image can be aligned with another by whole pixels.
#include <QFrame>

#include "ProcPlane.h"
#include "ui_ImgProc.h"

class QImage;
class TiffData;

class ImgProc : public QFrame, public Ui_ImgProc
{
    Q_OBJECT
public:
    explicit ImgProc(QWidget* parent = nullptr);
    ~ImgProc() override;

    QImage* displayImage = nullptr;   // owned
    int width = 0, height = 0;        // of the current image
    TiffData* image = nullptr;        // not owned; read only inside giveData
    ProcPlane* edge = nullptr;        // owned
    ProcPlane* bin = nullptr;         // owned
    ProcPlane* ref = nullptr;         // owned
    double score = 0;

signals:
    void askGiveData();
    void askClearAllShifts();
    void imgShift(int sx, int sy);

public slots:
    // The image the main window shows, or null for none.
    void giveData(TiffData* img);
    void movedBinThVSlider(int v);
    void newBinThV();
    void setBinThV();
    void setRefBin();
    void toggledEdgeDetect(bool f);
    void edgeDetect();
    void binarize();
    void drawOnImage();
    void autoShiftBinImg0();
    void shiftBinImg();
    void autoShiftBinImg();
    void setShift();
    void clearAllShifts();
};
