#pragma once
// A plain curve: (energy, value) points in ascending energy with running extremes,
// interpolating lookups and a centred moving-average smoothing.
#include <QList>
#include <QMetaType>
#include <QPointF>

class Spectrum {
public:
    Spectrum();

    // Clears smoothing and shift and resets the extremes; the points stay.
    void reset();
    // Extremes back to their empty values; call after emptying points, before refilling.
    void resetRange();
    // Empties the points and resets the extremes.
    void clearPoints();
    inline void add(double x, double y);
    // The extremes update of add for a point already stored at index i.
    inline void noteExtremes(int i, double x, double y);

    // Linear interpolation (extrapolation beyond the ends) at energy x.
    double valueAt(double x) const;
    // The same lookup over the smoothed values; the raw lookup while they are stale.
    double smoothedValueAt(double x) const;
    void smooth(int halfWidth);

    QList<QPointF> points;
    double minX, minY, maxX, maxY;
    int iMinY, iMaxY;
    QList<double> smoothed;
    bool smoothedValid;
    bool useShift;
    double shift;

private:
    double lookup(double x, const double* ys) const;
};

// Inline: the normalisation refills four spectra point by point.
void Spectrum::add(double x, double y)
{
    points.append(QPointF(x, y));
    noteExtremes(int(points.size()) - 1, x, y);
}

void Spectrum::noteExtremes(int i, double x, double y)
{
    if (x < minX)
        minX = x;
    if (y < minY) {
        minY = y;
        iMinY = i;
    }
    if (x > maxX)
        maxX = x;
    if (y > maxY) {
        maxY = y;
        iMaxY = i;
    }
}

Q_DECLARE_METATYPE(Spectrum)
