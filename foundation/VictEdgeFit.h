#pragma once

#include <QList>

#include <array>
#include <vector>

// Result of the two-segment Victoreen edge fit; every field is 0 until a break is found.
struct VictEdgeFitResult
{
    double residual = 0.0;  // smallest sum of squared residuals
    int breakIndex = 0;     // index of the point at the break
    double breakE = 0.0;    // its energy
    double jump = 0.0;      // post curve minus pre curve at breakE
    double post[3] = { 0.0, 0.0, 0.0 };   // c0, c3, c4 above the break
    double pre[3] = { 0.0, 0.0, 0.0 };    // c0, c3, c4 below the break
    double common[3] = { 0.0, 0.0, 0.0 }; // whole spectrum after taking out the jump
};

// Locates an edge by fitting mu(E) = c0 + c3·u³ + c4·u⁴ (u = 1/E) below and above
// every candidate break and keeping the break with the smallest squared residual.
class VictEdgeFit
{
public:
    using Mat3 = std::array<std::array<double, 3>, 3>;
    using Vec3 = std::array<double, 3>;

    // Prefix sums in point order: power[k][i] = Σ u^p(k) over points 0 .. i−1 for the
    // powers 0, 3, 4, 6, 7, 8; value[k][i] = Σ mu·u^q(k) for the powers 0, 3, 4.
    struct PowerPrefix
    {
        std::array<std::vector<double>, 6> s;
    };
    struct ValuePrefix
    {
        std::array<std::vector<double>, 3> t;
    };

    VictEdgeFit() = default;

    // Energies are used in the given order; only min(E, mu) points are read.
    VictEdgeFitResult fit(const QList<double>& E, const QList<double>& mu) const;

    // Normal equations of the points from .. to−1.
    static void segmentSums(int from, int to, const PowerPrefix& p, const ValuePrefix& q, Mat3& m, Vec3& b);
    // Adjugate of m; its determinant goes to det.
    static Mat3 adjugate3(const Mat3& m, double& det);
    // Cramer's rule: (adj·b) / det, no test of det.
    static Vec3 solve3(const Mat3& adj, const Vec3& b, double det);

    // c0 + c3·u³ + c4·u⁴ at energy e.
    static double curve(const double c[3], double e);
};
