#pragma once
// The window "Show FV": the feature-value series of the last scan as a scatter of one
// pixel per point (dM across, dE12 upwards) over a density map that spreads every point
// with a Gaussian-shaped kernel. Each update also writes both maps as PNG files into the
// working folder.
#include <QFrame>
#include <QImage>

#include "ChCoord.h"
#include "FVData.h"
#include "ui_FVView.h"

class QPainter;

class FVView : public QFrame, public Ui_FVView
{
    Q_OBJECT
public:
    explicit FVView(QWidget* parent = nullptr);

    FVData* fvData = nullptr;   // not owned; null counts as an empty series
    int vMapSize = 512;
    int vhMapSize = 512;
    QImage vMap;
    QImage vhMap;
    ChCoord vCoord;
    ChCoord vhCoord;

    // The current texts of the parameter row; 0 when a text is not a number.
    int kernelHalfWidth() const;
    double kernelBorderValue() const;
    double colorRange() const;

private slots:
    void draw(QPainter* p);

public slots:
    void updateMap();
    void updateVMap();
    void updateVHMap();

private:
    // Sets c up for an N x N map of the series; false when an axis has no usable span.
    bool setUpCoord(ChCoord& c, int N) const;
};
