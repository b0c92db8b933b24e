#pragma once
// The profile beside the image display: one row (horizontal) or one column (vertical)
// through the pointed pixel, drawn as a polyline with a marker at the pointed position.
#include "ChCoord.h"
#include "DispA.h"
#include "Spectrum.h"

class QPainter;

class CrossSView : public DispA {
    Q_OBJECT
public:
    explicit CrossSView(QWidget* parent = nullptr);

    ChCoord coord2;
    Spectrum profile;  // (position, value)
    int vertical = 0;  // positions run along the vertical axis
    int cursor = 0;    // marker position on the position axis

private slots:
    void draw(QPainter* p);
};
