/*
 * Fits one background line by least squares and bends it towards a second line beyond its own
 * range. fit stores the range, solves the normal equations for the chosen kind and then measures
 * the residuals with the new coefficients. The joins come afterwards, because they read the fitted
 * slope, intercept and range of both lines. They write only the join fields and leave the
 * coefficients alone, so two lines can be joined to each other in either order. valueAt picks the
 * join formula by joinMode, which therefore has to stay as it was when the join was made.
 */
#include "VictLine.h"

#include "LinAlg.h"

#include <QDebug>

#include <cmath>

namespace {
const double kHcOverE = 12398.424360387684; // lambda [A] = kHcOverE / E [eV]

// Solves the n x n system a x = b (n <= 4) through the three LinAlg steps, writing
// unknown i to x[i]. The substitutions run whatever the decomposition said, so the
// solution is always written. failedStep tells which step failed first (0 none).
bool solveSmall(int n, double a[4][4], double* b, double* x, int* failedStep)
{
    double lRows[4][4], uRows[4][4];
    double* A[4] = {a[0], a[1], a[2], a[3]};
    double* L[4] = {lRows[0], lRows[1], lRows[2], lRows[3]};
    double* U[4] = {uRows[0], uRows[1], uRows[2], uRows[3]};
    double y[4] = {0, 0, 0, 0};
    double sol[4] = {0, 0, 0, 0};
    int perm[4] = {0, 1, 2, 3};
    LinAlg la;
    const bool okLU = la.decomposeLU(n, A, L, U, perm);
    const bool okL = la.forwardSubstitute(n, L, b, y, perm);
    const bool okU = la.backSubstitute(n, U, y, sol, perm);
    // The same perm passes through all three steps, and the unknowns are read back through it, so
    // the caller gets them in the order of its own columns.
    for (int i = 0; i < n; ++i)
        x[i] = sol[perm[i]];
    if (failedStep)
        *failedStep = !okLU ? 1 : !okL ? 2 : !okU ? 3 : 0;
    return okLU && okL && okU;
}

inline double energyOf(const Spectrum& s, const QPointF& p)
{
    return s.useShift ? p.x() - s.shift : p.x();
}

// The ends of a curved join: a on this line, b on the other. False when the other line
// does not fall below this one or the join would have no width.
bool joinEnds(const VictLine& self, const VictLine& other, bool upper, double& a, double& b)
{
    // The negated comparison also refuses a NaN slope.
    if (!(other.slope < self.slope))
        return false;
    a = upper ? self.hi : self.lo;
    b = upper ? other.hi : other.lo;
    return !(b == a);
}
}

VictLine::VictLine()
    : ok(false), linear(1), c0(0), c3(0), c4(0), slope(0), rms(1), nFit(0), lo(0), hi(0),
      joinMode(2), joinOn(false), joinUpper(true), joinCoef{0, 0, 0, 0}, hypB(0), hypA(0)
{
}

bool VictLine::fit(const Spectrum& s, double lo_, double hi_, int linear_)
{
    // Kind and range are stored first because the fits and residualWalk read them from the
    // members. They change even when the fit then returns false.
    linear = linear_;
    lo = lo_;
    hi = hi_;
    ok = (linear == 1) ? fitLinear(s) : fitVictoreen(s);
    return ok;
}

void VictLine::residualWalk(const Spectrum& s, bool upperIncluded)
{
    double sum = 0;
    int n = 0;
    for (const QPointF& p : s.points) {
        const double E = energyOf(s, p);
        const double y = p.y();
        if (!std::isfinite(E) || !std::isfinite(y))
            continue;
        if (E < lo || E > hi || (!upperIncluded && E == hi))
            continue;
        if (linear != 1 && E == 0)
            continue; // no wavelength, left out of the fit as well
        const double r = y - plainValueAt(E);
        sum += r * r;
        ++n;
    }
    nFit = n;
    // A plain root mean square over the counted points, with nothing taken off for the fitted
    // unknowns. With no point at all it is 1, not 0, so an empty range does not look like a
    // perfect fit.
    rms = n > 0 ? std::sqrt(sum / n) : 1.0;
}

bool VictLine::fitVictoreen(const Spectrum& s)
{
    if (s.points.size() < 4)
        return false;
    int n = 0;
    double l3 = 0, l4 = 0, l6 = 0, l7 = 0, l8 = 0, sy = 0, syl3 = 0, syl4 = 0;
    for (const QPointF& p : s.points) {
        const double E = energyOf(s, p);
        const double y = p.y();
        if (!std::isfinite(E) || !std::isfinite(y))
            continue;
        // The walk stops at the first point at or above hi, which relies on ascending energies.
        // Non-finite points are skipped before this test, so they cannot end it early.
        if (E >= hi)
            break;
        if (E < lo)
            continue;
        const double lam = kHcOverE / E;
        if (!std::isfinite(lam))
            continue; // E = 0 has no wavelength
        const double lam3 = lam * lam * lam;
        const double lam4 = lam3 * lam;
        ++n;
        l3 += lam3;
        l4 += lam4;
        l6 += lam3 * lam3;
        l7 += lam3 * lam4;
        l8 += lam4 * lam4;
        sy += y;
        syl3 += y * lam3;
        syl4 += y * lam4;
    }
    // Three unknowns need three points; leave the line as it was otherwise.
    if (n < 3)
        return false;
    // Normal equations for the unknowns c0, c3 and c4 in that order. Each entry is a sum of
    // products of the basis functions 1, lambda^3 and lambda^4, hence the powers 6, 7 and 8. The
    // fourth row and column are padding that a system of size 3 does not use.
    double a[4][4] = {{double(n), l3, l4, 0}, {l3, l6, l7, 0}, {l4, l7, l8, 0}, {0, 0, 0, 0}};
    double b[4] = {sy, syl3, syl4, 0};
    double x[4];
    const bool solved = solveSmall(3, a, b, x, nullptr);
    c0 = x[0];
    c3 = x[1];
    c4 = x[2];
    residualWalk(s, true);
    return solved;
}

bool VictLine::fitLinear(const Spectrum& s)
{
    if (s.points.size() < 3)
        return false;
    int n = 0;
    double se = 0, se2 = 0, sy = 0, sey = 0;
    for (const QPointF& p : s.points) {
        const double E = energyOf(s, p);
        const double y = p.y();
        if (!std::isfinite(E) || !std::isfinite(y))
            continue;
        if (E >= hi)
            break;
        if (E < lo)
            continue;
        ++n;
        se += E;
        se2 += E * E;
        sy += y;
        sey += E * y;
    }
    bool solved = false;
    // One point gives a level line through it, and no point gives the zero line. A single y of 0.7
    // leads to c0 = 0.7 and slope 0. The result is still false, but the line has been replaced,
    // unlike after the early return above.
    if (n < 2) {
        slope = 0;
        c0 = sy;
    } else {
        // Here the slope is the first unknown and the intercept the second, so x is read in that
        // order below.
        double a[4][4] = {{se2, se, 0, 0}, {se, double(n), 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
        double b[4] = {sey, sy, 0, 0};
        double x[4];
        solved = solveSmall(2, a, b, x, nullptr);
        slope = x[0];
        c0 = x[1];
    }
    residualWalk(s, false);
    return solved;
}

bool VictLine::crosses(const VictLine& other, double a, double b) const
{
    if (linear != 1 || other.linear != 1)
        return false;
    if (slope != other.slope) {
        // The energy where both lines have the same value, joins ignored. With c0 = 1, slope 0
        // here and c0 = 0, slope 0.5 there, it is -(1) / (-0.5) = 2.
        const double x = -(c0 - other.c0) / (slope - other.slope);
        return a <= x && x <= b;
    }
    // Parallel lines meet only when they are the same line, and then the range a to b does not
    // matter.
    return c0 == other.c0;
}

QList<double> VictLine::coefficients() const
{
    return {c0, slope, c3, c4};
}

void VictLine::joinAbove(const VictLine& other)
{
    join(other, true);
}

void VictLine::joinBelow(const VictLine& other)
{
    join(other, false);
}

void VictLine::join(const VictLine& other, bool upper)
{
    // Cleared first, so each early return of a join leaves the plain line in force rather than an
    // older bend.
    joinOn = false;
    if (linear != 1)
        return;
    switch (joinMode) {
    case 2:
        joinHyperbola(other, upper);
        break;
    case 1:
        joinBezier(other, upper);
        break;
    default:
        joinCubic(other, upper);
        break;
    }
}

void VictLine::joinHyperbola(const VictLine& other, bool upper)
{
    // These defaults describe the line itself. They stay when the condition for bending fails, and
    // joinOn then still becomes true but valueAt gives the same values as the plain line.
    joinCoef[0] = slope;
    joinCoef[1] = c0;
    hypA = 0;
    hypB = 0;
    if (upper) {
        const double h = hi;
        // Bend only while the post line still lies above this one at the near end;
        // otherwise the pole of the hyperbola falls inside the fit range.
        if (slope > other.slope) {
            const double d = other.slope - slope;
            const double c = other.c0 - c0;
            if (h * d + c > 0) {
                hypB = -(2 * h * d + c) / d;
                hypA = (h * d + c) * (h * d + c) / d;
                joinCoef[0] = other.slope;
                joinCoef[1] = other.c0;
            }
        }
        joinUpper = true;
    } else {
        const double l = lo;
        if (other.slope < slope) {
            const double f = slope - other.slope;
            const double e = c0 - other.c0;
            if (l * f + e > 0) {
                // The mirror case for energies below lo: f and e are the differences with the sign
                // turned, and the pole now lies above lo, again on the side that is not evaluated.
                hypB = -(2 * l * f + e) / f;
                hypA = -(l * f + e) * (l * f + e) / f;
                joinCoef[0] = other.slope;
                joinCoef[1] = other.c0;
            }
        }
        joinUpper = false;
    }
    joinOn = true;
}

void VictLine::joinCubic(const VictLine& other, bool upper)
{
    double a, b;
    if (!joinEnds(*this, other, upper, a, b))
        return;
    double s, v;
    double e[4], target[4];
    if (upper) {
        const double g = other.plainValueAt(a) - plainValueAt(a);
        // xs is the energy where the two plain lines cross. joinEnds has already ruled out equal
        // slopes, so the division has a nonzero divisor.
        const double xs = a - g / (other.slope - slope);
        if (b > xs) {
            // t is the position of the crossing between a and b. At t = 0.25 the end slope is
            // three quarters of the other line's and one quarter of this one's.
            const double t = (xs - a) / (b - a);
            s = other.slope * (1 - t) + slope * t;
            v = other.plainValueAt(b) - g * t;
        } else {
            s = other.slope;
            // The crossing is not before b, so the end value is the mean of two candidates: this
            // line at b, and the other line moved to start at this line's value at a.
            v = (other.plainValueAt(b) - other.plainValueAt(a) + plainValueAt(b) + plainValueAt(a)) / 2;
        }
        // P'(a) = slope, P'(b) = s, P(a) = this(a), P(b) = v
        e[0] = a; target[0] = slope;
        e[1] = b; target[1] = s;
        e[2] = a; target[2] = plainValueAt(a);
        e[3] = b; target[3] = v;
    } else {
        const double g = plainValueAt(a) - other.plainValueAt(a);
        const double xs = a - g / (slope - other.slope);
        if (xs > b) {
            // The far end moves out by the length of the span, to a point on the other line: a =
            // 9010 and b = 8780 give 8550. It has to happen before e is filled.
            b = 2 * b - a;
            v = other.plainValueAt(b);
        } else {
            v = (other.plainValueAt(b) + plainValueAt(b) + plainValueAt(a) - other.plainValueAt(a)) / 2;
        }
        // P'(b') = other.slope, P'(a) = slope, P(b') = v, P(a) = this(a)
        e[0] = b; target[0] = other.slope;
        e[1] = a; target[1] = slope;
        e[2] = b; target[2] = v;
        e[3] = a; target[3] = plainValueAt(a);
    }
    double m[4][4];
    // The first two rows are the derivative of the cubic and the last two its value, matching the
    // order of target. The unknowns run from the cubic term down to the constant, as valueAt reads
    // them.
    for (int r = 0; r < 2; ++r) {
        const double x = e[r];
        m[r][0] = 3 * x * x;
        m[r][1] = 2 * x;
        m[r][2] = 1;
        m[r][3] = 0;
    }
    for (int r = 2; r < 4; ++r) {
        const double x = e[r];
        m[r][0] = x * x * x;
        m[r][1] = x * x;
        m[r][2] = x;
        m[r][3] = 1;
    }
    double k[4];
    int failed = 0;
    solveSmall(4, m, target, k, &failed);
    if (failed == 1) {
        qDebug() << "make  LU (2) false in VictLine genCorrectedInPost";
        return;
    }
    if (failed == 2) {
        qDebug() << "solve LV (2) false in VictLine genCorrectedInPost";
        return;
    }
    if (failed == 3) {
        qDebug() << "solve UV (2) false in VictLine genCorrectedInPost";
        return;
    }
    for (int i = 0; i < 4; ++i)
        joinCoef[i] = k[i];
    joinOn = true;
    joinUpper = upper;
}

void VictLine::joinBezier(const VictLine& other, bool upper)
{
    double a, b;
    if (!joinEnds(*this, other, upper, a, b))
        return;
    QPointF P[4];
    if (upper) {
        const double g = other.plainValueAt(a) - plainValueAt(a);
        const double xs = a - g / (other.slope - slope);
        // Half the relative position of the crossing. A value above 1 means that the lines cross
        // more than two spans away, and no join is made.
        const double h = ((xs - a) / (b - a)) / 2;
        if (h > 1)
            return;
        const double delta = (b - a) * 0.1 * h;
        const double v = other.plainValueAt(b) - g * h / 2;
        P[0] = QPointF(a, plainValueAt(a));
        P[1] = QPointF(a + delta, plainValueAt(a) + slope * delta);
        P[3] = QPointF(b, v);
        P[2] = QPointF(b - delta, v - other.slope * delta);
    } else {
        const double g = plainValueAt(b) - other.plainValueAt(b);
        const double xs = b - g / (slope - other.slope);
        const double h = ((xs - a) / (b - a)) / 2;
        if (h > 1)
            return;
        const double delta = (b - a) * 0.1 * h;
        const double v = other.plainValueAt(b) + (plainValueAt(a) - other.plainValueAt(a)) * h / 2;
        // b lies below a here, so the points are numbered from b up to a and the samples come out
        // in ascending energy, which the lookup in joinCurve needs. With a = 9010, b = 8780 and h
        // = 0.5, delta is -11.5 and the x values are 8780, 8791.5, 8998.5 and 9010.
        P[3] = QPointF(a, plainValueAt(a));
        P[2] = QPointF(a + delta, plainValueAt(a) + slope * delta);
        P[0] = QPointF(b, v);
        P[1] = QPointF(b - delta, v - other.slope * delta);
    }
    controlPoints = {P[0], P[1], P[2], P[3]};
    // Re-joining must not keep the samples of an earlier join.
    joinCurve.clearPoints();
    // Cubic Bernstein weights, which add up to 1 for every t. Energies beyond the last sample are
    // extrapolated by the lookup.
    for (double t = 0; t < 1; t += 0.01) {
        const double u = 1 - t;
        const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        joinCurve.add(w0 * P[0].x() + w1 * P[1].x() + w2 * P[2].x() + w3 * P[3].x(),
                      w0 * P[0].y() + w1 * P[1].y() + w2 * P[2].y() + w3 * P[3].y());
    }
    joinOn = true;
    joinUpper = upper;
}
