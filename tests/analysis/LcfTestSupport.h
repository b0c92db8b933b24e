#pragma once
// Synthetic reference compounds whose normalisation is exact: flat pre-edge and post-edge
// levels and all structure (a smoothstep edge and a raised-cosine bump) inside a window
// narrower than the gap between the two line fits. A mixture of them has the same mixture
// of lines, so a linear-combination fit recovers its weights to rounding.
#include "LcfFit.h"
#include "Spectrum.h"
#include "XafsSpectrum.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cmath>
#include <cstdint>
#include <functional>

namespace lcftest {

struct Shape {
    double edge;    // centre of the step, eV; the step spans edge -4 .. edge +4
    double bumpAt;  // centre of the bump, spanning bumpAt -2 .. bumpAt +2
    double bumpH;
    double a;       // pre-edge level
    double J;       // edge jump
};

const Shape kA{9000, 9002, 0.3, 0.1, 1.0};
const Shape kB{9002, 9005, 0.2, 0.2, 1.0};
const Shape kC{9004, 9006, -0.15, 0.05, 1.0};

// 200 points, 8950 .. 9049.5 eV.
const int kPoints = 200;
const double kE0 = 8950, kStep = 0.5;

inline double unitStep(double E, double centre)
{
    const double t = (E - (centre - 4)) / 8;
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    return t * t * (3 - 2 * t);
}

inline double bump(double E, double centre, double h)
{
    const double u = (E - centre) / 2;
    if (std::fabs(u) >= 1)
        return 0;
    return h * 0.5 * (1 + std::cos(3.14159265358979323846 * u));
}

inline Shape withJump(Shape s, double a, double J)
{
    s.a = a;
    s.J = J;
    return s;
}

inline double mu(const Shape& s, double E)
{
    return s.a + s.J * (unitStep(E, s.edge) + bump(E, s.bumpAt, s.bumpH));
}

inline Spectrum gridOf(const std::function<double(double)>& f, int n = kPoints, double e0 = kE0)
{
    Spectrum sp;
    for (int i = 0; i < n; ++i) {
        const double E = e0 + kStep * i;
        sp.add(E, f(E));
    }
    return sp;
}

// A reference normalised with linear lines, shift off.
inline XafsSpectrum reference(const Shape& s, int n = kPoints, double e0 = kE0)
{
    return XafsSpectrum(gridOf([&](double E) { return mu(s, E); }, n, e0), QStringLiteral("ref"),
                        1, 1, 0, SuggestElm());
}

// The mixture sum f_k mu_k(E - moved), its points at the grid energies.
inline Spectrum mixture(const QList<Shape>& shapes, const QList<double>& f, double moved = 0)
{
    return gridOf([&](double E) {
        double v = 0;
        for (int k = 0; k < shapes.size(); ++k)
            v += f.at(k) * mu(shapes.at(k), E - moved);
        return v;
    });
}

inline XafsSpectrum sample(const Spectrum& sp, double eCorr = 0, const SuggestElm& se = SuggestElm())
{
    return XafsSpectrum(sp, QStringLiteral("sample"), 1, 1, eCorr, se);
}

inline QList<LcfRefInput> inputs(const QList<XafsSpectrum>& refs, const QList<bool>& use = {})
{
    QList<LcfRefInput> in;
    for (int k = 0; k < refs.size(); ++k) {
        LcfRefInput r;
        r.use = k < use.size() ? use.at(k) : true;
        r.spectrum = refs.at(k);
        in << r;
    }
    return in;
}

// A fixed-seed normal deviate (xorshift and Box-Muller), the same on every platform.
class Noise {
public:
    explicit Noise(uint64_t seed) : s_(seed ? seed : 1) {}
    double uniform()
    {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return (double(s_ >> 11) + 0.5) / 9007199254740992.0;
    }
    double normal()
    {
        const double u1 = uniform(), u2 = uniform();
        return std::sqrt(-2 * std::log(u1)) * std::cos(6.283185307179586 * u2);
    }

private:
    uint64_t s_;
};

// Writes a two-column spectrum file.
inline bool writeTwoColumns(const QString& path, const Spectrum& sp)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QByteArray out;
    for (const QPointF& p : sp.points)
        out += QByteArray::number(p.x(), 'g', 17) + ' ' + QByteArray::number(p.y(), 'g', 17) + '\n';
    return f.write(out) == out.size();
}

inline bool anyNaN(const QList<double>& v)
{
    for (double d : v)
        if (std::isnan(d))
            return true;
    return false;
}

}
