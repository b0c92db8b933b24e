#include "ChCoord.h"

#include <algorithm>
#include <cmath>

namespace {
// num / den, or 0 when the quotient is not a finite number (an empty range or plot area).
double safeRatio(double num, double den)
{
    if (den == 0)
        return 0;
    const double r = num / den;
    return std::isfinite(r) ? r : 0;
}

bool inEdge(double s, double a, double b, double zone)
{
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    const double z = std::abs(b - a) * zone;
    return s < lo + z || s > hi - z;
}
}

ChCoord::ChCoord() : QObject(nullptr) {}

void ChCoord::setWindow(double x0, double y0, double x1, double y1)
{
    winX0 = x0;
    winY0 = y0;
    winX1 = x1;
    winY1 = y1;
    setPlotArea(x0, y0, x1, y1);
}

void ChCoord::setPlotArea(double x0, double y0, double x1, double y1)
{
    plotX0 = x0;
    plotY0 = y0;
    plotX1 = x1;
    plotY1 = y1;
}

void ChCoord::applyMargins()
{
    const double dx = winX1 - winX0;
    const double dy = winY1 - winY0;
    plotX0 = winX0 + std::trunc(marginX0 * dx);
    plotX1 = winX1 - std::trunc(marginX1 * dx);
    plotY0 = winY0 + std::trunc(marginY0 * dy);
    plotY1 = winY1 - std::trunc(marginY1 * dy);
}

void ChCoord::setRealRange(double xmin, double ymin, double xmax, double ymax)
{
    setRealXRange(xmin, xmax);
    setRealYRange(ymin, ymax);
}

void ChCoord::setRealXRange(double xmin, double xmax)
{
    xMin = xmin;
    xMax = xmax;
}

void ChCoord::setRealYRange(double ymin, double ymax)
{
    yMin = ymin;
    yMax = ymax;
}

double ChCoord::screenPerRealX() const { return safeRatio(plotX1 - plotX0, xMax - xMin); }
double ChCoord::screenPerRealY() const { return safeRatio(plotY1 - plotY0, yMax - yMin); }
double ChCoord::realPerScreenX() const { return safeRatio(xMax - xMin, plotX1 - plotX0); }
double ChCoord::realPerScreenY() const { return safeRatio(yMax - yMin, plotY1 - plotY0); }

double ChCoord::realToScreenX(double x) const { return plotX0 + screenPerRealX() * (x - xMin); }
double ChCoord::realToScreenY(double y) const { return plotY0 + screenPerRealY() * (y - yMin); }
double ChCoord::realToScreenDX(double dx) const { return screenPerRealX() * dx; }
double ChCoord::realToScreenDY(double dy) const { return screenPerRealY() * dy; }

double ChCoord::screenToRealX(double sx) const { return xMin + realPerScreenX() * (sx - plotX0); }
double ChCoord::screenToRealY(double sy) const { return yMin + realPerScreenY() * (sy - plotY0); }
double ChCoord::screenToRealOffsetX(double sx) const { return realPerScreenX() * (sx - plotX0); }
double ChCoord::screenToRealOffsetY(double sy) const { return realPerScreenY() * (sy - plotY0); }

double ChCoord::screenToRealClampedX(double sx) const
{
    return std::max(std::min(xMin, xMax), std::min(screenToRealX(sx), std::max(xMin, xMax)));
}

double ChCoord::screenToRealClampedY(double sy) const
{
    return std::max(std::min(yMin, yMax), std::min(screenToRealY(sy), std::max(yMin, yMax)));
}

double ChCoord::screenToRealDX(double dsx) const { return realPerScreenX() * dsx; }
double ChCoord::screenToRealDY(double dsy) const { return realPerScreenY() * dsy; }

bool ChCoord::inPlotEdgeX(double sx) const { return inEdge(sx, plotX0, plotX1, plotEdgeZone); }
bool ChCoord::inPlotEdgeY(double sy) const { return inEdge(sy, plotY0, plotY1, plotEdgeZone); }
bool ChCoord::inWindowEdgeX(double sx) const { return inEdge(sx, winX0, winX1, windowEdgeZone); }
bool ChCoord::inWindowEdgeY(double sy) const { return inEdge(sy, winY0, winY1, windowEdgeZone); }

double ChCoord::niceStepX(double step, int minPixels) const
{
    const double p = screenPerRealX();
    static const double mult[3] = {1, 2, 5};
    double decade = 1;
    for (int d = 0; d < 8; d++, decade *= 10) {
        for (double m : mult) {
            const double v = step * m * decade;
            if (v * p > minPixels)
                return v;
        }
    }
    return step * 1e8;
}

void ChCoord::tickRange(double min, double max, double* step, double* first, double* last)
{
    // No ticks: the caller's loop from first to last runs zero times.
    *step = 1;
    *first = 1;
    *last = 0;
    const double span = max - min;
    if (!std::isfinite(min) || !std::isfinite(max) || !(max > min) || !std::isfinite(span))
        return;
    const double c = std::pow(10.0, std::floor(std::log10(span)));
    if (!(c > 0) || !std::isfinite(c))
        return;
    static const double table[9] = {0.2, 0.2, 0.5, 0.5, 1.0, 1.0, 1.0, 2.0, 2.0};
    const double k = span / c;
    const int i = (k >= 0 && k < 100) ? int(k) - 1 : -1;
    const double t = (i >= 0 && i <= 8) ? table[i] : 1.0;
    const double s = c * t;
    const double f = s * std::ceil(min / s);
    const double l = s * std::floor(max / s);
    if (!(s > 0) || !std::isfinite(f) || !std::isfinite(l))
        return;
    *step = s;
    *first = f;
    *last = l;
}
