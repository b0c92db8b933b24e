#pragma once
#include "DispA.h"

class QImage;

// Shows a part of an image owned elsewhere, stretched over the widget; the wheel zooms
// about the cursor.
class ProcDispA : public DispA {
    Q_OBJECT
public:
    explicit ProcDispA(QWidget* parent = nullptr);

    QImage* image = nullptr;
    double viewX = 0, viewY = 0, viewW = 0, viewH = 0;

    void setImage(QImage* img);
    void fitViewToImage();

signals:
    void mouseMoved(double x, double y);

private slots:
    void drawOnScreen(QPainter* p);
    void onMousePressed();
    void onMouseReleased();
    void onMouseMoved();
    void onWheelMoved();
};
