/*
 * Searches for the break in a spectrum by fitting both sides of every candidate, then fits all
 * points once more with the jump taken out. Prefix sums make this cheap: solveSegment gets the
 * normal equations of a range from differences, without visiting its points again. fit refills the
 * same sums with shifted values at the end, so that step must follow the search.
 */
#include "VictEdgeFit.h"

#include <algorithm>
#include <limits>

void VictEdgeFit::segmentSums(int from, int to, const PowerPrefix& p, const ValuePrefix& q, Mat3& m, Vec3& b)
{
    // Entry k of a prefix array covers the points before k, so from = 2 and to = 5 leave the
    // points 2, 3 and 4.
    auto S = [&](int k) { return p.s[k][to] - p.s[k][from]; };
    auto T = [&](int k) { return q.t[k][to] - q.t[k][from]; };
    // p.s indices: 0 -> u^0, 1 -> u^3, 2 -> u^4, 3 -> u^6, 4 -> u^7, 5 -> u^8
    const double s0 = S(0), s3 = S(1), s4 = S(2), s6 = S(3), s7 = S(4), s8 = S(5);
    // Each entry sums the product of two of the terms 1, u³ and u⁴, hence u⁷ where the last two
    // meet.
    m = { { { s0, s3, s4 }, { s3, s6, s7 }, { s4, s7, s8 } } };
    b = { T(0), T(1), T(2) };
}

VictEdgeFit::Mat3 VictEdgeFit::adjugate3(const Mat3& m, double& det)
{
    Mat3 a;
    a[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    a[0][1] = m[0][2] * m[2][1] - m[0][1] * m[2][2];
    a[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
    a[1][0] = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    a[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
    a[1][2] = m[0][2] * m[1][0] - m[0][0] * m[1][2];
    a[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    a[2][1] = m[0][1] * m[2][0] - m[0][0] * m[2][1];
    a[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    // Expands along the first row of m; its cofactors stand in the first column of a because the
    // adjugate is transposed.
    det = m[0][0] * a[0][0] + m[0][1] * a[1][0] + m[0][2] * a[2][0];
    return a;
}

VictEdgeFit::Vec3 VictEdgeFit::solve3(const Mat3& adj, const Vec3& b, double det)
{
    Vec3 x;
    for (int i = 0; i < 3; ++i)
        x[i] = (adj[i][0] * b[0] + adj[i][1] * b[1] + adj[i][2] * b[2]) / det;
    return x;
}

double VictEdgeFit::curve(const double c[3], double e)
{
    const double u = 1.0 / e;
    const double u3 = u * u * u;
    return c[0] + c[1] * u3 + c[2] * u3 * u;
}

namespace {
// Lowers mu by jump from index jumpFrom on. The arrays have n + 1 entries with a leading 0, so
// that a range can start at point 0 and end after the last one.
void fillPrefix(const QList<double>& E, const QList<double>& mu, int n, double jump, int jumpFrom,
                VictEdgeFit::PowerPrefix& p, VictEdgeFit::ValuePrefix& q)
{
    for (auto& v : p.s)
        v.assign(n + 1, 0.0);
    for (auto& v : q.t)
        v.assign(n + 1, 0.0);
    for (int i = 0; i < n; ++i) {
        const double u = 1.0 / E[i];
        const double u3 = u * u * u, u4 = u3 * u;
        const double pw[6] = { 1.0, u3, u4, u3 * u3, u3 * u4, u4 * u4 };
        for (int k = 0; k < 6; ++k)
            p.s[k][i + 1] = p.s[k][i] + pw[k];
        const double y = i >= jumpFrom ? mu[i] - jump : mu[i];
        q.t[0][i + 1] = q.t[0][i] + y;
        q.t[1][i + 1] = q.t[1][i] + y * u3;
        q.t[2][i + 1] = q.t[2][i] + y * u4;
    }
}

void solveSegment(int from, int to, const VictEdgeFit::PowerPrefix& p, const VictEdgeFit::ValuePrefix& q, double c[3])
{
    VictEdgeFit::Mat3 m;
    VictEdgeFit::Vec3 b;
    VictEdgeFit::segmentSums(from, to, p, q, m, b);
    double det = 0.0;
    const VictEdgeFit::Mat3 adj = VictEdgeFit::adjugate3(m, det);
    const VictEdgeFit::Vec3 x = VictEdgeFit::solve3(adj, b, det);
    for (int i = 0; i < 3; ++i)
        c[i] = x[i];
}
} // namespace

VictEdgeFitResult VictEdgeFit::fit(const QList<double>& E, const QList<double>& mu) const
{
    const int n = int(std::min(E.size(), mu.size()));
    VictEdgeFitResult r;
    PowerPrefix p;
    ValuePrefix q;
    fillPrefix(E, mu, n, 0.0, n, p, q);

    if (n > 10) {
        // Powers of u once per point; the residual pass then only multiplies.
        std::vector<double> u3(n), u4(n);
        for (int m = 0; m < n; ++m) {
            const double u = 1.0 / E[m];
            u3[m] = u * u * u;
            u4[m] = u3[m] * u;
        }
        double best = std::numeric_limits<double>::max();
        double pre[3], post[3];
        // The limits leave at least four points before the break and five after it, enough for
        // three coefficients: with n = 11 the one candidate is 5, fitted on points 0..3 and 6..10.
        for (int l = 5; l <= n - 6; ++l) {
            // Points l−1 and l stay out of both fits.
            solveSegment(0, l - 1, p, q, pre);
            solveSegment(l + 1, n, p, q, post);
            // Residual over all points: below l by the pre curve, from l on by the post curve.
            double res = 0.0;
            for (int m = 0; m < l; ++m) {
                const double d = mu[m] - (pre[0] + pre[1] * u3[m] + pre[2] * u4[m]);
                res += d * d;
            }
            for (int m = l; m < n; ++m) {
                const double d = mu[m] - (post[0] + post[1] * u3[m] + post[2] * u4[m]);
                res += d * d;
            }
            if (res < best) { // NaN never wins, ties keep the earlier break
                best = res;
                r.residual = res;
                r.breakIndex = l;
                r.breakE = E[l];
                r.jump = curve(post, E[l]) - curve(pre, E[l]);
                std::copy(post, post + 3, r.post);
                std::copy(pre, pre + 3, r.pre);
            }
        }
    }

    // Without a break jump is still 0, so nothing is shifted and common describes the data as
    // given.
    fillPrefix(E, mu, n, r.jump, r.breakIndex, p, q);
    solveSegment(0, n, p, q, r.common);
    return r;
}
