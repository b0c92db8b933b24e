#pragma once
#include <QColor>
#include <QPixmap>

#include "DispA.h"
#include "DrawText.h"

// The vertical colour scale: maps a normalised value to a grey or hot colour, stretched
// between two draggable markers, and draws itself with the value range along it.
class ColorBar : public DispA {
    Q_OBJECT
public:
    explicit ColorBar(QWidget* parent = nullptr);

    DrawText drawText;
    QPixmap pixmap;
    int colorFormat;
    bool dragging = false;
    double* dragged = nullptr;
    double lo = 0, hi = 1;
    double min = 0, max = 1;

    // Writes 1 byte (format 24) or 3 bytes (format 13) at out and returns out advanced;
    // in any other format writes nothing.
    uchar* pixelOf(double u, uchar* out);
    QColor colorOf(double u);

signals:
    void cBarUpdated();
    void cBarUpdating();

public slots:
    void paintCBar();

private slots:
    void draw1(QPainter* p);
    void onMouseMoved();
    void onMousePressed();
    void onMouseReleased();
    QColor colorOfH(int h);

private:
    double rampFraction(double u) const;
    int markerRow(double m) const;
};
