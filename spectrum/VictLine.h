#pragma once
// One background line of an absorption spectrum (pre-edge or post-edge): linear in
// energy or a Victoreen curve c0 + c3*lambda^3 + c4*lambda^4, with an optional join that
// bends it towards the other line beyond its own fit range on the edge side.
#include "Spectrum.h"

#include <QList>
#include <QPointF>

class VictLine {
public:
    VictLine();

    bool fit(const Spectrum& s, double lo, double hi, int linear);
    // Called on the pre line with the post line.
    void joinAbove(const VictLine& other);
    // Called on the post line with the pre line.
    void joinBelow(const VictLine& other);
    inline double valueAt(double E) const;
    // Line value without any join.
    inline double plainValueAt(double E) const;
    bool crosses(const VictLine& other, double a, double b) const;
    // c0, slope, c3, c4: the order of the spectrum text format.
    QList<double> coefficients() const;

    Spectrum joinCurve;
    bool ok;
    int linear;
    double c0;
    double c3, c4;
    double slope;
    double rms;
    int nFit;
    double lo, hi;
    int joinMode;
    bool joinOn;
    bool joinUpper;
    double joinCoef[4];
    QList<QPointF> controlPoints;
    double hypB, hypA;

private:
    bool fitVictoreen(const Spectrum& s);
    bool fitLinear(const Spectrum& s);
    void residualWalk(const Spectrum& s, bool upperIncluded);
    void join(const VictLine& other, bool upper);
    void joinHyperbola(const VictLine& other, bool upper);
    void joinCubic(const VictLine& other, bool upper);
    void joinBezier(const VictLine& other, bool upper);
};

// Inline: evaluated for every point of every normalisation.
double VictLine::plainValueAt(double E) const
{
    if (linear == 1)
        return c0 + slope * E;
    const double lam = 12398.424360387684 / E;
    return c0 + (c3 + c4 * lam) * lam * lam * lam;
}

double VictLine::valueAt(double E) const
{
    if (joinOn && (joinUpper ? E > hi : E < lo)) {
        switch (joinMode) {
        case 2: {
            // hypA 0 is the plain join: the line itself (no 0/0 at E = -hypB).
            const double bend = hypA == 0 ? 0.0 : hypA / (E + hypB);
            return bend + joinCoef[0] * E + joinCoef[1];
        }
        case 1:
            return joinCurve.valueAt(E);
        default:
            return ((joinCoef[0] * E + joinCoef[1]) * E + joinCoef[2]) * E + joinCoef[3];
        }
    }
    return plainValueAt(E);
}
