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

    // Drops the image without reading it; size and planes stay. The main window calls
    // it before it deletes the image held here.
    void forgetImage();
    // Normalised scalar product of ref and bin moved by (sx, sy), the outermost ring of
    // each plane left out; 0 without both planes.
    double scoreAt(int sx, int sy) const;
    // The S.P. text of a score.
    static QString scoreText(double s);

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

private:
    // Writes the missing-plane lines; true when ref and bin can be compared.
    bool comparable() const;
    void showPicture(QImage* img);
    bool readingImage = false;  // only giveData lets edgeDetect read the image
};
