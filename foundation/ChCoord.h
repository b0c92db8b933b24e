#pragma once
#include <QObject>

// Linear mapping per axis between real plot coordinates and screen pixels, with optional
// margins for axis labels and the tick arithmetic of the plot axes.
class ChCoord : public QObject {
    Q_OBJECT
public:
    ChCoord();

    double winX0 = 0, winX1 = 1, winY0 = 0, winY1 = 1;
    double plotX0 = 0, plotX1 = 1, plotY0 = 0, plotY1 = 1;
    double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
    double windowEdgeZone = 0.1;
    double plotEdgeZone = 0.1;
    double marginX0 = 0.1, marginX1 = 0.05, marginY0 = 0.1, marginY1 = 0.05;

    void setWindow(double x0, double y0, double x1, double y1);
    void setPlotArea(double x0, double y0, double x1, double y1);
    void applyMargins();
    void setRealRange(double xmin, double ymin, double xmax, double ymax);
    void setRealXRange(double xmin, double xmax);
    void setRealYRange(double ymin, double ymax);

    double realToScreenX(double x) const;
    double realToScreenY(double y) const;
    double realToScreenDX(double dx) const;
    double realToScreenDY(double dy) const;
    double screenToRealX(double sx) const;
    double screenToRealY(double sy) const;
    double screenToRealOffsetX(double sx) const;
    double screenToRealOffsetY(double sy) const;
    double screenToRealClampedX(double sx) const;
    double screenToRealClampedY(double sy) const;
    double screenToRealDX(double dsx) const;
    double screenToRealDY(double dsy) const;

    bool inPlotEdgeX(double sx) const;
    bool inPlotEdgeY(double sy) const;
    bool inWindowEdgeX(double sx) const;
    bool inWindowEdgeY(double sy) const;

    double niceStepX(double step, int minPixels) const;
    // Gives first > last (no ticks) unless max > min and the span is finite.
    static void tickRange(double min, double max, double* step, double* first, double* last);

private:
    double screenPerRealX() const;
    double screenPerRealY() const;
    double realPerScreenX() const;
    double realPerScreenY() const;
};
