#include "LcfFit.h"

#include "Helpers.h"
#include "LinAlg.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
const double kCurveTop = 1e300;

// A sample point is read only when it lies in the fit range or the curve range; a point
// whose target or any reference value is not finite takes part in nothing.
enum PointState : unsigned char { Unread = 0, Good, Bad };

// Reads a curve at (mostly) ascending energies with a bracket that moves along, giving
// exactly Spectrum::valueAt's values: the same bracket (the last point at or below x) and
// the same interpolation. A curve whose energies do not ascend is read by valueAt.
class CurveReader {
public:
    explicit CurveReader(const Spectrum* c = nullptr) : c_(c)
    {
        if (!c)
            return;
        p_ = c->points.constData();
        n_ = c->points.size();
        s_ = c->useShift ? c->shift : 0.0;
        ascending_ = true;
        for (qsizetype k = 0; k + 1 < n_ && ascending_; ++k)
            ascending_ = p_[k].x() <= p_[k + 1].x();
    }

    double at(double x)
    {
        if (!ascending_ || n_ < 2)
            return c_->valueAt(x);
        if (x <= X(0))
            return interpolate(x, X(0), p_[0].y(), X(1), p_[1].y());
        if (x >= X(n_ - 1))
            return interpolate(x, X(n_ - 2), p_[n_ - 2].y(), X(n_ - 1), p_[n_ - 1].y());
        if (!(X(lo_) <= x))
            lo_ = 0;
        while (lo_ + 1 < n_ - 1 && X(lo_ + 1) <= x)
            ++lo_;
        return interpolate(x, X(lo_), p_[lo_].y(), X(lo_ + 1), p_[lo_ + 1].y());
    }

private:
    double X(qsizetype k) const { return p_[k].x() - s_; }

    const Spectrum* c_ = nullptr;
    const QPointF* p_ = nullptr;
    qsizetype n_ = 0;
    double s_ = 0;
    qsizetype lo_ = 0;
    bool ascending_ = false;
};

struct UsedRef {
    CurveReader R;          // the curve the fit and the fitted spectrum read
    CurveReader G;          // MLCF's unit-jump edge curve
    double offset;          // sample energy + offset = the curve's own energy
};

AnalyzeAnswer failed(int status, int rows, int row = -1)
{
    AnalyzeAnswer r;
    r.kind = Lcf;
    r.status = status;
    r.statusRow = row;
    r.lcfFractions = QList<double>(rows, 0.0);
    r.lcfDMut = QList<double>(rows, 0.0);
    r.z = 0;
    r.hasFit = false;
    return r;
}

bool allFinite(const QList<double>& v)
{
    for (double d : v)
        if (!std::isfinite(d))
            return false;
    return true;
}
}

AnalyzeAnswer fitLcf(const XafsSpectrum& s, const QList<LcfRefInput>& refs, double sE0,
                     double eE0, const SuggestElm& sElm, bool useDBLNorm, LcfVariant variant)
{
    const int rows = int(refs.size());
    const int N = int(s.points.size());
    const bool mlcf = variant == LcfVariant::Mlcf;
    if (N == 0)
        return failed(AnswerNoPoints, rows);
    if (rows < 2)
        return failed(AnswerTooFewRows, rows);
    if (variant == LcfVariant::Lcf && !(s.dMut > 0))
        return failed(AnswerNoEdgeJump, rows);
    if (!s.hasEdge)
        return failed(AnswerNoEdge, rows);

    std::vector<UsedRef> used;
    used.reserve(size_t(rows));
    double lo = sE0, hi = eE0;
    double lowestTop = kCurveTop, highestBottom = 0;
    for (int k = 0; k < rows; ++k) {
        const LcfRefInput& in = refs.at(k);
        if (!in.use)
            continue;
        const XafsSpectrum& ref = in.spectrum;
        // A row whose file could not be read has no points but keeps its mark.
        if (ref.points.isEmpty())
            return failed(AnswerEmptyReference, rows, k);
        const double d = ref.useShift ? ref.shift : 0.0;
        const double a = ref.minX - d;
        const double b = ref.maxX - d;
        if (!std::isfinite(a) || !std::isfinite(b))
            return failed(AnswerNoCommonRange, rows);
        lo = std::max(lo, a);
        hi = std::min(hi, b);
        highestBottom = std::max(highestBottom, a);
        lowestTop = std::min(lowestTop, b);
        // The curves lie at the energies of their last normalisation; a shift set later
        // moves only where they are read.
        used.push_back({CurveReader(useDBLNorm ? &ref.dblNormalized : &ref.normalized),
                        CurveReader(mlcf ? (useDBLNorm ? &ref.postResidDbl : &ref.postResid) : nullptr),
                        d - ref.normShift});
    }
    if (!(std::isfinite(lo) && std::isfinite(hi) && lo <= hi))
        return failed(AnswerNoCommonRange, rows);
    const double clo = highestBottom;
    const double chi = lowestTop;
    const int n = int(used.size());
    const int unknowns = mlcf ? n + 2 : n;

    const Spectrum& Y = useDBLNorm ? s.dblNormalized : s.normalized;
    const int nY = int(Y.points.size());
    const double sampleShift = s.useShift ? s.shift : 0.0;
    const QPointF* sp = s.points.constData();

    // Reference values at every sample point that is read, point-major.
    const size_t points = static_cast<size_t>(N);
    std::vector<double> r(points * size_t(n));
    std::vector<double> g(mlcf ? points * size_t(n) : 0);
    std::vector<unsigned char> state(points, Unread);
    std::vector<double> energy(points);
    int inFit = 0;
    double energySum = 0;
    for (int j = 0; j < N; ++j) {
        const double E = sp[j].x() - sampleShift - s.eCorr;
        energy[size_t(j)] = E;
        const bool fitPoint = lo <= E && E <= hi;
        const bool curvePoint = clo <= E && E <= chi;
        if (!fitPoint && !curvePoint)
            continue;
        const double target = mlcf ? sp[j].y() : (j < nY ? Y.points.at(j).y() : 0.0);
        bool good = std::isfinite(target);
        double* rj = r.data() + size_t(j) * size_t(n);
        for (int k = 0; k < n; ++k) {
            rj[k] = used[size_t(k)].R.at(E + used[size_t(k)].offset);
            good = good && std::isfinite(rj[k]);
        }
        if (mlcf) {
            double* gj = g.data() + size_t(j) * size_t(n);
            for (int k = 0; k < n; ++k) {
                gj[k] = used[size_t(k)].G.at(E + used[size_t(k)].offset);
                good = good && std::isfinite(gj[k]);
            }
        }
        state[size_t(j)] = good ? Good : Bad;
        if (good && fitPoint) {
            ++inFit;
            energySum += E;
        }
    }
    if (inFit < unknowns)
        return failed(AnswerTooFewPoints, rows);

    // Normal equations. MLCF's slope column is centred on the mean energy: the constant
    // and a raw energy column near 9000 eV are nearly collinear.
    const double meanE = inFit > 0 ? energySum / inFit : 0.0;
    const size_t p = size_t(unknowns);
    std::vector<double> A(p * p, 0.0), b(p, 0.0), v(p);
    for (int j = 0; j < N; ++j) {
        if (state[size_t(j)] != Good)
            continue;
        const double E = energy[size_t(j)];
        if (!(lo <= E && E <= hi))
            continue;
        double target;
        if (mlcf) {
            v[0] = 1;
            v[1] = E - meanE;
            const double* gj = g.data() + size_t(j) * size_t(n);
            for (int k = 0; k < n; ++k)
                v[size_t(k) + 2] = gj[k];
            target = sp[j].y();
        } else {
            const double* rj = r.data() + size_t(j) * size_t(n);
            for (int k = 0; k < n; ++k)
                v[size_t(k)] = rj[k];
            target = j < nY ? Y.points.at(j).y() : 0.0;
        }
        for (size_t a = 0; a < p; ++a) {
            const double va = v[a];
            double* Aa = A.data() + a * p;
            for (size_t c = a; c < p; ++c)
                Aa[c] += va * v[c];
            b[a] += va * target;
        }
    }

    std::vector<double> coef(p, 0.0);
    if (p > 0) {
        // Scaled to unit diagonal, the pivots measure how independent the columns are. A
        // column that is rounding noise of a flat curve (an edge curve read wholly above
        // its edge) would scale up to an independent one: it counts as a zero column.
        std::vector<double> scale(p);
        double largest = 0;
        for (size_t a = 0; a < p; ++a)
            largest = std::max(largest, A[a * p + a]);
        for (size_t a = 0; a < p; ++a) {
            const double d = A[a * p + a];
            if (!(std::isfinite(d) && d > 0 && d >= kLcfMinPivot * kLcfMinPivot * largest))
                return failed(AnswerSingular, rows);
            scale[a] = 1 / std::sqrt(d);
        }
        std::vector<double> storage(3 * p * p), y(p), x(p), bs(p);
        std::vector<double*> am(p), lm(p), um(p);
        std::vector<int> perm(p);
        for (size_t a = 0; a < p; ++a) {
            am[a] = storage.data() + a * p;
            lm[a] = storage.data() + (p + a) * p;
            um[a] = storage.data() + (2 * p + a) * p;
            for (size_t c = 0; c < p; ++c) {
                const double Aac = c >= a ? A[a * p + c] : A[c * p + a];
                am[a][c] = Aac * scale[a] * scale[c];
            }
            bs[a] = b[a] * scale[a];
        }
        const int ip = int(p);
        LinAlg::decomposeLU(ip, am.data(), lm.data(), um.data(), perm.data());
        for (int k = 0; k < ip; ++k) {
            const double pivot = um[size_t(perm[size_t(k)])][k];
            if (!(std::fabs(pivot) >= kLcfMinPivot))
                return failed(AnswerSingular, rows);
        }
        LinAlg::forwardSubstitute(ip, lm.data(), bs.data(), y.data(), perm.data());
        LinAlg::backSubstitute(ip, um.data(), y.data(), x.data(), perm.data());
        for (size_t a = 0; a < p; ++a)
            coef[a] = x[size_t(perm[a])] * scale[a];
    }

    AnalyzeAnswer res;
    res.kind = Lcf;
    res.lcfFractions.reserve(n);
    res.lcfDMut.reserve(n);
    if (mlcf) {
        double sum = 0;
        for (int k = 0; k < n; ++k)
            sum += coef[size_t(k) + 2];
        for (int k = 0; k < n; ++k) {
            const double c = std::max(0.0, coef[size_t(k) + 2]);
            res.lcfDMut.append(c);
            // No positive sum, no meaningful fraction.
            res.lcfFractions.append(sum > 0 ? c / sum : 0.0);
        }
    } else {
        const double jump = s.dMut > 0 ? s.dMut : 0.0;
        for (int k = 0; k < n; ++k) {
            res.lcfFractions.append(coef[size_t(k)]);
            res.lcfDMut.append(coef[size_t(k)] * jump);
        }
    }
    if (!allFinite(res.lcfFractions) || !allFinite(res.lcfDMut))
        return failed(AnswerNonFinite, rows);

    Spectrum curve;
    curve.points.reserve(N);
    for (int j = 0; j < N; ++j) {
        const double E = energy[size_t(j)];
        if (state[size_t(j)] != Good || !(clo <= E && E <= chi))
            continue;
        const double* rj = r.data() + size_t(j) * size_t(n);
        double f = 0;
        for (int k = 0; k < n; ++k)
            f += res.lcfFractions.at(k) * rj[k];
        curve.add(E, f);
    }
    // Its normalisation waits for finishFitted(): of a scan's fits only the one shown
    // needs it, and the residual below reads the points alone.
    static_cast<Spectrum&>(res.fitted) = curve;
    res.fitted.setup(mlcf ? QStringLiteral("anal-MLCF") : QStringLiteral("anal-LCF"), sElm);
    res.fittedPending = true;

    // Relative residual over the inner points of Y, read from the weighted sum itself.
    double sum2 = 0;
    int counted = 0;
    CurveReader F(&res.fitted);
    for (int i = 1; i <= nY - 2; ++i) {
        const QPointF& q = Y.points.at(i);
        const double X = q.x();
        if (!(lo <= X && X <= hi))
            continue;
        if (i < N && state[size_t(i)] == Bad)
            continue;
        const double Yi = q.y();
        if (!std::isfinite(Yi))
            continue;
        const double d = Yi == 0 ? 1.0 : (F.at(X) - Yi) / Yi;
        sum2 += d * d;
        ++counted;
    }
    const double m = counted > 0 ? sum2 / counted : 0.0;
    res.z = m / N;
    if (!std::isfinite(res.z))
        return failed(AnswerNonFinite, rows);
    res.status = AnswerResult;
    res.hasFit = true;
    return res;
}

AnalyzeAnswer lcfFit(const XafsSpectrum& s, const QList<LcfRefInput>& refs, double sE0,
                     double eE0, const SuggestElm& sElm, bool useDBLNorm)
{
    return fitLcf(s, refs, sE0, eE0, sElm, useDBLNorm, LcfVariant::Lcf);
}

AnalyzeAnswer lcfFitOld(const XafsSpectrum& s, const QList<LcfRefInput>& refs, double sE0,
                        double eE0, const SuggestElm& sElm, bool useDBLNorm)
{
    return fitLcf(s, refs, sE0, eE0, sElm, useDBLNorm, LcfVariant::LcfOld);
}

AnalyzeAnswer mlcfFit(const XafsSpectrum& s, const QList<LcfRefInput>& refs, double sE0,
                      double eE0, const SuggestElm& sElm, bool useDBLNorm)
{
    return fitLcf(s, refs, sE0, eE0, sElm, useDBLNorm, LcfVariant::Mlcf);
}

QString lcfStatusText(int status, int row)
{
    switch (status) {
    case AnswerResult:
        return QStringLiteral("fitted");
    case AnswerNone:
        return QStringLiteral("no answer yet");
    case AnswerNoPoints:
        return QStringLiteral("the sample has no points");
    case AnswerTooFewRows:
        return QStringLiteral("fewer than two reference rows");
    case AnswerNoEdgeJump:
        return QStringLiteral("no edge jump");
    case AnswerNoEdge:
        return QStringLiteral("the sample has no edge");
    case AnswerEmptyReference:
        return row < 0 ? QStringLiteral("empty reference")
                       : QStringLiteral("empty reference (row %1)").arg(row + 1);
    case AnswerNoCommonRange:
        return QStringLiteral("no common range");
    case AnswerTooFewPoints:
        return QStringLiteral("too few points");
    case AnswerSingular:
        return QStringLiteral("singular reference set");
    case AnswerNonFinite:
        return QStringLiteral("non-finite result");
    default:
        return QStringLiteral("unknown status %1").arg(status);
    }
}
