#pragma once
// The image display of the main window: one detector image, or a result map as an over
// layer, through the main colour bar, with a view window in image pixels that zooms
// about the cursor, pans, and selects or zooms into a dragged rectangle.
#include <QImage>
#include <QPointer>
#include <QString>
#include <vector>

#include "DispA.h"

class Analyzed2DRes;
class QPainter;
class QResizeEvent;
class TiffData;

// The record filled by ImgDispA::loadPixelMask: one byte (0 or 1) per pixel, row by row.
struct PixelMask {
    bool use = false;
    bool valid = false;
    int width = 0, height = 0;
    std::vector<uchar> bits;  // index x + width * y
};

class ImgDispA : public DispA {
    Q_OBJECT
public:
    explicit ImgDispA(QWidget* parent = nullptr);

    // Not owned; its display image lives while it is shown here: setData and clearData
    // free the picture of the record they replace.
    TiffData* data = nullptr;
    bool showOverLayer = false;
    // Not owned; an element row's map goes with its row, and the pointer with it.
    QPointer<Analyzed2DRes> overLayer;
    double viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    bool selecting = false;
    bool areaSelected = false;
    double areaX = 0, areaY = 0, areaW = 0, areaH = 0;
    double oldAreaX = 0, oldAreaY = 0, oldAreaW = 0, oldAreaH = 0;
    bool resetMax = false;

    // The display image of data, read from the record at each call: recolouring frees
    // and rebuilds it, so no copy of the pointer is kept.
    QImage* image() const;
    void setData(TiffData* d);
    void clearData();
    QImage* shownImage() const;
    QImage viewImage() const;
    bool isInSelectedArea(int x, int y) const;

    static bool loadPixelMask(PixelMask& mask, const QString& fileName, int mode);

signals:
    void mouseMoved(double x, double y);
    void mouseDragged(double x, double y);
    void newAreaSelected();
    void mouseRPressed();

public slots:
    void drawImage(QPainter* p);
    void resetImageViewWindow();
    void setShowOverLayer(bool f);
    void setSelectedArea(int x1, int y1, int x2, int y2);
    void setViewWAsSelectedArea();
    void recallOldSelectedArea();
    void setResetMax(bool f);

protected:
    void resizeEvent(QResizeEvent* e) override;

private slots:
    void onMousePressed();
    void onMouseReleased();
    void onMouseMoved();
    void onWheelMoved();

private:
    double imageX(int sx) const;
    double imageY(int sy) const;
    // Makes the selected area's corner its top-left and its sizes positive.
    void normaliseArea();
    void setView(double x, double y, double w, double h);
    void updateCoord();
};
