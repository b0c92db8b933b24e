/*
 * Runs fitLcf on synthetic spectra whose composition is known beforehand and compares fractions,
 * shares, residual and fitted curve with values worked out in the tests. Samples are built from
 * weighted reference shapes, references from the same shapes, and both go through inputs()
 * together with a list of the rows in use. The successful fits cover three variants and two
 * normalisations, as well as shifts, gaps and partial ranges. A table of bad inputs then checks
 * the status codes and the zeroed answer that goes with them. All tests build their data locally
 * and share only the helpers of the anonymous namespace, so they can run in any order.
 */
#include "TestCommon.h"

#include "LcfFit.h"
#include "LcfTestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>

using namespace lcftest;

// QTest's addColumn and QFETCH carry values through the meta-type system, so the enum must be
// declared to it, at global scope and before the first use.
Q_DECLARE_METATYPE(LcfVariant)

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Compares the bytes, so 0.0 and -0.0 differ and a NaN equals an identical NaN. QCOMPARE on
// doubles is a tolerant comparison and would hide a last-bit difference.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The contract of a failed fit. The lists keep one zero for each row of the table, here rows,
// including rows out of use, whereas a successful answer lists only the rows in use. A failing
// check returns from this helper only; the caller carries on and the test still counts as failed.
void checkFailure(const AnalyzeAnswer& r, int status, int rows)
{
    QCOMPARE(r.status, status);
    QVERIFY(!r.isResult());
    QVERIFY(!r.hasFit);
    QCOMPARE(r.kind, int(Lcf));
    QCOMPARE(r.lcfFractions, QList<double>(rows, 0.0));
    QCOMPARE(r.lcfDMut, QList<double>(rows, 0.0));
    QCOMPARE(r.z, 0.0);
    QVERIFY(r.fitted.points.isEmpty());
}

// Holds for failed answers too: empty lists and an empty fitted curve pass.
void checkNoNaN(const AnalyzeAnswer& r)
{
    QVERIFY(!anyNaN(r.lcfFractions));
    QVERIFY(!anyNaN(r.lcfDMut));
    QVERIFY(!std::isnan(r.z));
    for (const QPointF& p : r.fitted.points)
        QVERIFY(std::isfinite(p.x()) && std::isfinite(p.y()));
}

// A pixel without sample: no jump, and curves of 0/0 (a masked pixel).
XafsSpectrum flatSample()
{
    // The raw points stay at 1.0; only the curves derived from them become NaN, so a fit cannot
    // find the problem by looking at the raw points.
    XafsSpectrum s = sample(gridOf([](double) { return 1.0; }));
    s.dMut = 0;
    for (Spectrum* c : {&s.normalized, &s.dblNormalized, &s.postResid, &s.postResidDbl})
        for (QPointF& p : c->points)
            p.setY(kNaN);
    return s;
}

// The residual as defined: inner points of Y inside lo..hi, relative to Y, read from the
// weighted sum at Y's own energies, divided by the sample's point count.
double residualOf(const XafsSpectrum& s, const XafsSpectrum& fitted, double lo, double hi, bool dbl)
{
    const Spectrum& Y = dbl ? s.dblNormalized : s.normalized;
    double sum = 0;
    int n = 0;
    // The first and last points are left out, so 200 points give at most 198 terms. With fewer
    // than three points the loop does not run and the result is 0.
    for (int i = 1; i + 1 < Y.points.size(); ++i) {
        const double X = Y.points.at(i).x(), y = Y.points.at(i).y();
        if (X < lo || X > hi)
            continue;
        // Where Y is exactly 0 the relative deviation is undefined and counts as 1, whatever the
        // fitted curve reads there.
        const double d = y == 0 ? 1.0 : (fitted.valueAt(X) - y) / y;
        sum += d * d;
        ++n;
    }
    // The mean is divided once more by the size of the whole sample, not by the points in range. A
    // fitted curve of 0 has d*d = 1 everywhere, which for 200 points gives 1/200 = 0.005.
    return (n ? sum / n : 0.0) / s.points.size();
}
}

// QtTest runs the private slots one by one; a slot whose name ends in _data fills the table for
// the slot of the same name without the ending.
class TestLcfFit : public QObject {
    Q_OBJECT
private slots:
    // Exact mixtures: every variant recovers f_k J_k / sum f J as fractions and f_k J_k
    // as shares (the sample's jump times the fraction, or MLCF's clamped coefficient).
    void exactMixtures_data()
    {
        QTest::addColumn<LcfVariant>("variant");
        QTest::addColumn<bool>("dbl");
        QTest::addColumn<QList<double>>("f");
        QTest::addColumn<QList<double>>("jumps");
        const QList<LcfVariant> variants{LcfVariant::Lcf, LcfVariant::LcfOld, LcfVariant::Mlcf};
        const char* names[] = {"LCF", "LCF_Old", "MLCF"};
        for (int v = 0; v < 3; ++v) {
            // With f = 0.5, 0.5 and jumps 1, 2 the shares are 0.5 and 1, their sum 1.5 and the
            // fractions 1/3 and 2/3. The three-part mixture has shares 0.2, 0.75 and 0.21, sum
            // 1.16, so its first fraction is about 0.172 and not 0.2.
            for (bool dbl : {false, true}) {
                const QByteArray tag = QByteArray(names[v]) + (dbl ? " dbl" : " norm");
                QTest::newRow((tag + " 0.3A+0.7B").constData())
                    << variants[v] << dbl << QList<double>{0.3, 0.7} << QList<double>{1, 1};
                QTest::newRow((tag + " 0.5A+0.5B jumps 1,2").constData())
                    << variants[v] << dbl << QList<double>{0.5, 0.5} << QList<double>{1, 2};
                QTest::newRow((tag + " 0.2A+0.5B+0.3C").constData())
                    << variants[v] << dbl << QList<double>{0.2, 0.5, 0.3}
                    << QList<double>{1, 1.5, 0.7};
            }
        }
    }

    void exactMixtures()
    {
        QFETCH(LcfVariant, variant);
        QFETCH(bool, dbl);
        QFETCH(QList<double>, f);
        QFETCH(QList<double>, jumps);
        const QList<Shape> all{kA, kB, kC};
        QList<Shape> shapes;
        QList<XafsSpectrum> refs;
        double total = 0;
        for (int k = 0; k < f.size(); ++k) {
            // The factor k + 1 makes the shapes differ in more than their jump, so a fit cannot
            // succeed by treating all references as scaled alike.
            shapes << withJump(all[k], all[k].a * (k + 1), jumps[k]);
            refs << reference(shapes.last());
            total += f[k] * jumps[k];
        }
        refs << reference(kC); // a fourth row out of use
        QList<bool> use(refs.size(), true);
        // The row out of use must leave no trace: the answer below has f.size() entries, not
        // refs.size().
        use.last() = false;
        const XafsSpectrum s = sample(mixture(shapes, f));
        // The limits 0 and 30000 lie far outside the data, so the ranges of the curves alone
        // decide which points are fitted.
        const AnalyzeAnswer r = fitLcf(s, inputs(refs, use), 0, 30000, SuggestElm(), dbl, variant);
        QVERIFY2(r.isResult(), qPrintable(lcfStatusText(r.status, r.statusRow)));
        QVERIFY(r.hasFit);
        QCOMPARE(r.kind, int(Lcf));
        QCOMPARE(r.lcfFractions.size(), f.size());
        double sum = 0;
        for (int k = 0; k < f.size(); ++k) {
            // The expected share is not normalised; dividing by total turns it into the expected
            // fraction, so the fractions sum to 1 while the shares sum to the jump of the mixture.
            const double share = f[k] * jumps[k];
            QVERIFY2(std::fabs(r.lcfFractions[k] - share / total) < 1e-9,
                     qPrintable(QString::number(r.lcfFractions[k], 'g', 17)));
            QVERIFY(std::fabs(r.lcfDMut[k] - share) < 1e-9);
            sum += r.lcfFractions[k];
        }
        QVERIFY(std::fabs(sum - 1) < 1e-9);
        QCOMPARE(r.fitted.name, variant == LcfVariant::Mlcf ? QStringLiteral("anal-MLCF")
                                                          : QStringLiteral("anal-LCF"));
        QCOMPARE(r.fitted.points.size(), s.points.size());
        // Over the full range only the sign is checked. Pre-edge values of Y lie near 0, and
        // dividing by them can blow rounding errors up; the small bound is tested further down on
        // a range from 9000 eV.
        QVERIFY(r.z >= 0);
        checkNoNaN(r);

        // The fitted curve's late normalisation is the one its constructor makes.
        QVERIFY(r.fittedPending);
        // Works on a copy because finishFitted changes the answer, while r.fitted must stay as
        // fitLcf left it to feed the constructor below.
        AnalyzeAnswer shown = r;
        shown.finishFitted();
        QVERIFY(!shown.fittedPending);
        const XafsSpectrum made(r.fitted, r.fitted.name, 1, 1, 0, SuggestElm());
        QVERIFY(shown.fitted.normalized.points == made.normalized.points);
        QVERIFY(shown.fitted.dblNormalized.points == made.dblNormalized.points);
        QVERIFY(shown.fitted.postResid.points == made.postResid.points);
        QCOMPARE(shown.fitted.hasEdge, made.hasEdge);
        QVERIFY(sameBits(shown.fitted.midx, made.midx));
        QVERIFY(sameBits(shown.fitted.dMut, made.dMut));
        // Two empty curves would also compare equal, so this makes sure the comparisons above had
        // something to compare.
        QVERIFY(!made.normalized.points.isEmpty());

        // Above the pre-edge the relative residual of an exact fit is rounding only.
        const AnalyzeAnswer above = fitLcf(s, inputs(refs, use), 9000, 30000, SuggestElm(), dbl, variant);
        QVERIFY(above.isResult());
        QVERIFY2(above.z < 1e-20, qPrintable(QString::number(above.z)));
    }

    void noisyMixture_data()
    {
        QTest::addColumn<LcfVariant>("variant");
        QTest::newRow("LCF") << LcfVariant::Lcf;
        QTest::newRow("LCF_Old") << LcfVariant::LcfOld;
        QTest::newRow("MLCF") << LcfVariant::Mlcf;
    }

    void noisyMixture()
    {
        QFETCH(LcfVariant, variant);
        // The fixed seed gives the same noise on each run, so the tolerance below cannot fail by
        // chance.
        Noise noise(20261231);
        Spectrum sp = mixture({kA, kB, kC}, {0.2, 0.5, 0.3});
        for (QPointF& p : sp.points)
            p.setY(p.y() + 0.005 * noise.normal());
        // The noise is added before the sample is built, so it also disturbs the normalisation and
        // not just the points being fitted.
        const XafsSpectrum s = sample(sp);
        const QList<XafsSpectrum> refs{reference(kA), reference(kB), reference(kC)};
        const AnalyzeAnswer r = fitLcf(s, inputs(refs), 0, 30000, SuggestElm(), true, variant);
        QVERIFY(r.isResult());
        const double want[] = {0.2, 0.5, 0.3};
        double sum = 0;
        for (int k = 0; k < 3; ++k) {
            QVERIFY2(std::fabs(r.lcfFractions[k] - want[k]) < 0.02,
                     qPrintable(QString::number(r.lcfFractions[k])));
            sum += r.lcfFractions[k];
        }
        // The fit does not force the fractions to sum to 1, so with noise the sum needs a
        // tolerance of its own.
        QVERIFY(std::fabs(sum - 1) < 0.02);
    }

    // A sample whose edge lies above the references' is matched by a negative shift, set
    // before or after the reference's curves were computed.
    void energyShifts_data()
    {
        QTest::addColumn<LcfVariant>("variant");
        QTest::addColumn<bool>("renormalised");
        QTest::newRow("LCF, shift set later") << LcfVariant::Lcf << false;
        QTest::newRow("LCF, curves at the shift") << LcfVariant::Lcf << true;
        QTest::newRow("MLCF, shift set later") << LcfVariant::Mlcf << false;
        QTest::newRow("MLCF, curves at the shift") << LcfVariant::Mlcf << true;
    }

    void energyShifts()
    {
        QFETCH(LcfVariant, variant);
        QFETCH(bool, renormalised);
        // The mixture's edges are moved up by 1.5 eV while the references stay where they are.
        const XafsSpectrum s = sample(mixture({kA, kB}, {0.3, 0.7}, 1.5));
        QList<XafsSpectrum> refs{reference(kA), reference(kB)};
        for (XafsSpectrum& r : refs) {
            // The shift has to be set before normalize is called, or the curves would be computed
            // without it. The rows that skip normalize keep curves made at shift 0, and both ways
            // must give the same fractions.
            r.useShift = true;
            r.shift = -1.5;
            if (renormalised)
                r.normalize(1, 1);
        }
        const AnalyzeAnswer r = fitLcf(s, inputs(refs), 0, 30000, SuggestElm(), true, variant);
        QVERIFY(r.isResult());
        QVERIFY(std::fabs(r.lcfFractions[0] - 0.3) < 1e-9);
        QVERIFY(std::fabs(r.lcfFractions[1] - 0.7) < 1e-9);
        // The references' first point, 8950 eV, is read at sample energy 8951.5.
        QCOMPARE(r.fitted.points.first().x(), 8951.5);
        // The upper end is still the sample's last point, as the shifted references reach beyond
        // it.
        QCOMPARE(r.fitted.points.last().x(), 9049.5);
        // A fit range starting there gives the same fit.
        const AnalyzeAnswer same = fitLcf(s, inputs(refs), 8951.5, 30000, SuggestElm(), true, variant);
        // Both calls see the same points, since nothing below 8951.5 eV could be used the first
        // time either; the fractions are therefore compared without a tolerance of the test's own.
        QCOMPARE(same.lcfFractions, r.lcfFractions);
    }

    // The sample's energy correction moves the fit, not the residual's reading.
    void sampleCorrection()
    {
        // Edge offset and correction are both 2 eV and cancel in the fit; s0 has neither and
        // serves as the yardstick for the residual.
        const XafsSpectrum s = sample(mixture({kA, kB}, {0.3, 0.7}, 2), 2);
        const XafsSpectrum s0 = sample(mixture({kA, kB}, {0.3, 0.7}, 0), 0);
        const QList<XafsSpectrum> refs{reference(kA), reference(kB)};
        const AnalyzeAnswer r = fitLcf(s, inputs(refs), 8960, 30000, SuggestElm(), true, LcfVariant::Lcf);
        QVERIFY(r.isResult());
        QVERIFY(std::fabs(r.lcfFractions[0] - 0.3) < 1e-9);
        QVERIFY(std::fabs(r.lcfFractions[1] - 0.7) < 1e-9);
        QCOMPARE(r.fitted.points.first().x(), 8950.0);
        // Recomputes the residual independently, reading the fitted curve at the uncorrected
        // energies of Y.
        const double z = residualOf(s, r.fitted, 8960, 9049.5, true);
        QVERIFY(std::fabs(r.z - z) <= 1e-12 * z);
        const AnalyzeAnswer r0 = fitLcf(s0, inputs(refs), 8960, 30000, SuggestElm(), true, LcfVariant::Lcf);
        // The fractions are right in both cases, but the 2 eV between the fitted curve and Y shows
        // up at the steep edge and outweighs the rounding left in r0 by far.
        QVERIFY(r.z > 1e6 * r0.z);
    }

    void oneRowInUse()
    {
        // The sample holds both shapes, so a fit with A alone cannot be exact and its coefficient
        // shows what is being minimised.
        const XafsSpectrum s = sample(mixture({kA, kB}, {0.3, 0.7}));
        const QList<XafsSpectrum> refs{reference(kA), reference(kB)};
        const AnalyzeAnswer r = fitLcf(s, inputs(refs, {true, false}), 8990, 9030, SuggestElm(),
                                      false, LcfVariant::Lcf);
        QVERIFY(r.isResult());
        double ry = 0, rr = 0;
        // Least squares with one column and no constant has the closed form sum(r*y) / sum(r*r).
        // Both limits are inclusive: 8990 to 9030 in steps of 0.5 eV makes 81 points.
        for (int j = 0; j < s.points.size(); ++j) {
            const double E = s.points[j].x();
            if (E < 8990 || E > 9030)
                continue;
            const double rv = refs[0].normalized.valueAt(E);
            ry += rv * s.normalized.points[j].y();
            rr += rv * rv;
        }
        QCOMPARE(r.lcfFractions.size(), 1);
        QVERIFY(std::fabs(r.lcfFractions[0] - ry / rr) < 1e-12);
        // The share is the fraction times the sample's jump. The fraction itself is not rescaled
        // to 1, although only one reference is in use.
        QVERIFY(std::fabs(r.lcfDMut[0] - ry / rr * s.dMut) < 1e-12);
    }

    void noRowInUse_data()
    {
        QTest::addColumn<LcfVariant>("variant");
        QTest::newRow("LCF") << LcfVariant::Lcf;
        QTest::newRow("MLCF") << LcfVariant::Mlcf;
    }

    void noRowInUse()
    {
        QFETCH(LcfVariant, variant);
        const XafsSpectrum s = sample(mixture({kA, kB}, {0.3, 0.7}));
        const QList<XafsSpectrum> refs{reference(kA), reference(kB), reference(kC), reference(kA)};
        const AnalyzeAnswer r = fitLcf(s, inputs(refs, {false, false, false, false}), 0, 30000,
                                      SuggestElm(), true, variant);
        // Having no row in use is a valid fit with nothing in it, not an error.
        QVERIFY(r.isResult());
        QVERIFY(r.lcfFractions.isEmpty());
        QVERIFY(r.lcfDMut.isEmpty());
        QCOMPARE(r.fitted.points.size(), s.points.size());
        for (const QPointF& p : r.fitted.points)
            QCOMPARE(p.y(), 0.0);
        // A fitted curve of 0 deviates by 100 % at each counted point, so the mean is 1 and only
        // the division by the point count remains.
        QCOMPARE(r.z, 1.0 / s.points.size());
    }

    // Double-normalised curves with a pre-edge exactly at 0: every pre-edge point counts 1.
    void zeroPreEdge()
    {
        // Two shapes with a flat zero below the edge; the jump of 1 keeps the expected shares
        // plain.
        const Shape a = withJump(kA, 0, 1), b = withJump(kB, 0, 1);
        const XafsSpectrum s = sample(mixture({a, b}, {0.5, 0.5}));
        const QList<XafsSpectrum> refs{reference(a), reference(b)};
        const double lo = 8960;
        const AnalyzeAnswer r = fitLcf(s, inputs(refs), lo, 30000, SuggestElm(), true, LcfVariant::Lcf);
        QVERIFY(r.isResult());
        int zeros = 0, counted = 0;
        const Spectrum& Y = s.dblNormalized;
        // Counts what residualOf would count, but only the points where Y is 0, since the others
        // contribute rounding only in an exact fit.
        for (int i = 1; i + 1 < Y.points.size(); ++i) {
            const double X = Y.points[i].x();
            if (X < lo)
                continue;
            ++counted;
            if (X < 8990) {
                QCOMPARE(Y.points[i].y(), 0.0);
                QCOMPARE(r.fitted.valueAt(X), 0.0);
            }
            if (Y.points[i].y() == 0)
                ++zeros;
        }
        // From 8960 up to 8990 there are 60 grid points, all with Y = 0, so the rule for zeros is
        // really exercised.
        QVERIFY(zeros > 50);
        // Each zero adds 1 to the sum. With 60 zeros among 179 counted points and 200 sample
        // points this would be 60 / 179 / 200, about 0.00168.
        const double want = double(zeros) / counted / s.points.size();
        QVERIFY2(std::fabs(r.z - want) < 1e-12 * want,
                 qPrintable(QStringLiteral("%1 %2").arg(r.z, 0, 'g', 17).arg(want, 0, 'g', 17)));
    }

    void partialReferenceRanges()
    {
        const XafsSpectrum s = sample(mixture({kA, kB}, {0.3, 0.7}));
        // A starts at 8970 eV, above sE0; the fit uses the overlap, the fitted curve spans
        // the references' overlap whatever eE0 says.
        const QList<XafsSpectrum> refs{reference(kA, 160, 8970), reference(kB)};
        const AnalyzeAnswer r = fitLcf(s, inputs(refs), 8950, 9020, SuggestElm(), true, LcfVariant::Lcf);
        QVERIFY(r.isResult());
        QVERIFY(std::fabs(r.lcfFractions[0] - 0.3) < 1e-9);
        QCOMPARE(r.fitted.points.first().x(), 8970.0);
        QCOMPARE(r.fitted.points.last().x(), 9049.5);
        // From 8970 to 9049.5 in steps of 0.5 eV makes 160 points. Cutting the curve at eE0 = 9020
        // would leave 101.
        QCOMPARE(r.fitted.points.size(), 160);
    }

    void nanPointsAreLeftOut()
    {
        Spectrum sp = mixture({kA, kB}, {0.3, 0.7});
        // The gaps sit around the edge, where the shapes differ most and a wrongly handled point
        // would move the fractions.
        for (int j : {98, 101, 104}) // 8999, 9000.5 and 9002 eV
            sp.points[j].setY(kNaN);
        const XafsSpectrum s = sample(sp);
        const QList<XafsSpectrum> refs{reference(kA), reference(kB)};
        for (LcfVariant v : {LcfVariant::Lcf, LcfVariant::Mlcf}) {
            const AnalyzeAnswer r = fitLcf(s, inputs(refs), 8960, 30000, SuggestElm(), true, v);
            QVERIFY(r.isResult());
            QVERIFY(std::fabs(r.lcfFractions[0] - 0.3) < 1e-9);
            QVERIFY(std::fabs(r.lcfFractions[1] - 0.7) < 1e-9);
            // The three points are dropped from the fitted curve too and not bridged: 200 - 3 =
            // 197.
            QCOMPARE(r.fitted.points.size(), s.points.size() - 3);
            checkNoNaN(r);
            // This range starts between the removed points 8999 and 9000.5, so its second grid
            // point is already a gap.
            const AnalyzeAnswer above = fitLcf(s, inputs(refs), 9000, 30000, SuggestElm(), true, v);
            QVERIFY(std::fabs(above.lcfFractions[0] - 0.3) < 1e-9);
            QVERIFY(above.z < 1e-20);
        }
    }

    void failures_data()
    {
        // The text picks the branch in failures() that spoils the input. A text matching no branch
        // leaves the good defaults in place, and the row then fails on its status.
        QTest::addColumn<QString>("what");
        QTest::addColumn<LcfVariant>("variant");
        QTest::addColumn<int>("status");
        QTest::newRow("no points") << "no points" << LcfVariant::Lcf << int(AnswerNoPoints);
        QTest::newRow("no points MLCF") << "no points" << LcfVariant::Mlcf << int(AnswerNoPoints);
        QTest::newRow("one row") << "one row" << LcfVariant::Lcf << int(AnswerTooFewRows);
        QTest::newRow("one row MLCF") << "one row" << LcfVariant::Mlcf << int(AnswerTooFewRows);
        // "flat" sets the jump to 0 and the curves to NaN by hand, while "no edge" runs a nearly
        // constant spectrum through the normal construction.
        QTest::newRow("flat sample") << "flat" << LcfVariant::Lcf << int(AnswerNoEdgeJump);
        QTest::newRow("measured flat sample") << "no edge" << LcfVariant::Lcf << int(AnswerNoEdgeJump);
        // The same sample gives another status here than under LCF: LCF stops at its jump check,
        // the other two variants get as far as the missing edge.
        QTest::newRow("measured flat sample, LCF_Old") << "no edge" << LcfVariant::LcfOld << int(AnswerNoEdge);
        QTest::newRow("measured flat sample, MLCF") << "no edge" << LcfVariant::Mlcf << int(AnswerNoEdge);
        QTest::newRow("falling sample, MLCF") << "falling" << LcfVariant::Mlcf << int(AnswerNoEdge);
        QTest::newRow("NaN jump") << "nan jump" << LcfVariant::Lcf << int(AnswerNoEdgeJump);
        QTest::newRow("B = A") << "B=A" << LcfVariant::Lcf << int(AnswerSingular);
        QTest::newRow("B = 2A") << "B=2A" << LcfVariant::Lcf << int(AnswerSingular);
        QTest::newRow("B = A(1+1e-9 noise)") << "B~A" << LcfVariant::Lcf << int(AnswerSingular);
        QTest::newRow("B = A LCF_Old") << "B=A" << LcfVariant::LcfOld << int(AnswerSingular);
        QTest::newRow("B = A MLCF") << "B=A" << LcfVariant::Mlcf << int(AnswerSingular);
        // LCF has one unknown per reference, MLCF two more for the constant and the energy column,
        // so 2 points are short of 3 unknowns and 4 points short of 5.
        QTest::newRow("2 points, 3 refs") << "2 points" << LcfVariant::Lcf << int(AnswerTooFewPoints);
        QTest::newRow("4 points, 3 refs MLCF") << "4 points" << LcfVariant::Mlcf << int(AnswerTooFewPoints);
        QTest::newRow("disjoint refs") << "disjoint" << LcfVariant::Lcf << int(AnswerNoCommonRange);
        QTest::newRow("ref outside range") << "outside" << LcfVariant::Lcf << int(AnswerNoCommonRange);
        QTest::newRow("range between points") << "between" << LcfVariant::Lcf << int(AnswerTooFewPoints);
        QTest::newRow("empty reference") << "empty ref" << LcfVariant::Lcf << int(AnswerEmptyReference);
        QTest::newRow("empty reference MLCF") << "empty ref" << LcfVariant::Mlcf << int(AnswerEmptyReference);
        QTest::newRow("NaN sE0") << "nan sE0" << LcfVariant::Lcf << int(AnswerNoCommonRange);
        QTest::newRow("NaN eE0 MLCF") << "nan eE0" << LcfVariant::Mlcf << int(AnswerNoCommonRange);
        QTest::newRow("NaN dE") << "nan dE" << LcfVariant::Lcf << int(AnswerNoCommonRange);
        QTest::newRow("MLCF above both edges") << "above" << LcfVariant::Mlcf << int(AnswerSingular);
        QTest::newRow("MLCF below both edges") << "below" << LcfVariant::Mlcf << int(AnswerSingular);
        QTest::newRow("reversed range") << "reversed" << LcfVariant::Lcf << int(AnswerNoCommonRange);
    }

    void failures()
    {
        QFETCH(QString, what);
        QFETCH(LcfVariant, variant);
        QFETCH(int, status);
        XafsSpectrum s = sample(mixture({kA, kB}, {0.3, 0.7}));
        // The fourth reference repeats the first. As it is out of use it must not make the fit
        // singular.
        QList<XafsSpectrum> refs{reference(kA), reference(kB), reference(kC), reference(kA)};
        QList<bool> use{true, true, false, false};
        double sE0 = 0, eE0 = 30000;
        if (what == "no points") {
            s = XafsSpectrum();
        } else if (what == "one row") {
            // The limit is on the rows of the table, not on those in use: two rows with one in use
            // are fitted in oneRowInUse.
            refs = {reference(kA)};
            use = {true};
        } else if (what == "flat") {
            s = flatSample();
        } else if (what == "no edge") {
            // The rise is only about 1e-4 over the whole grid; the check on hasEdge makes sure
            // this input really has no edge before the status is tested.
            s = sample(gridOf([](double E) { return 1.0 + 1e-6 * (E - 9000); }));
            QVERIFY(!s.hasEdge);
        } else if (what == "falling") {
            // Mirrors the curve so that it drops at the edge; a step downwards does not count as
            // an edge.
            s = sample(gridOf([](double E) { return 2 - mu(kA, E); }));
            QVERIFY(!s.hasEdge);
        } else if (what == "nan jump") {
            // Only the jump is spoiled, the curves stay usable, so the status must come from
            // checking the jump itself.
            s.dMut = kNaN;
        } else if (what == "B=A") {
            refs[1] = refs[0];
        } else if (what == "B=2A") {
            // Normalising divides the factor 2 out again, so the columns coincide just as with an
            // identical reference.
            refs[1] = XafsSpectrum(gridOf([](double E) { return 2 * mu(kA, E); }), "2A", 1, 1, 0, SuggestElm());
        } else if (what == "B~A") {
            Noise noise(7);
            // The two references are not equal bit by bit, but a difference of 1e-9 is too small
            // to carry a fit; pivotLimit shows that 1e-4 is enough.
            refs[1] = XafsSpectrum(gridOf([&](double E) { return mu(kA, E) * (1 + 1e-9 * noise.normal()); }),
                                   "A'", 1, 1, 0, SuggestElm());
        } else if (what == "2 points") {
            use = {true, true, true, false};
            // Limits are inclusive, so this range holds exactly the grid points 9000 and 9000.5.
            sE0 = 9000;
            eE0 = 9000.5;
        } else if (what == "4 points") {
            use = {true, true, true, false};
            sE0 = 9000;
            eE0 = 9001.5;
        } else if (what == "disjoint") {
            refs[0] = reference(kA, 60, 8950);    // to 8979.5
            refs[1] = reference(kB, 100, 8990);   // from 8990
        } else if (what == "outside") {
            // This reference overlaps the sample but starts 10 eV above the requested end, so the
            // range is what leaves nothing in common.
            refs[1] = reference(kB, 100, 8990);
            sE0 = 8950;
            eE0 = 8980;
        } else if (what == "between") {
            refs[1] = XafsSpectrum(gridOf([](double E) { return E; }, 2, 9000.1), "short", 1, 1, 0, SuggestElm());
            // The reference now spans 9000.1 to 9000.4, between the grid points 9000 and 9000.5. A
            // common range exists, yet no sample point lies in it, hence too few points and not a
            // missing range. maxX is kept in step with the moved point by hand.
            refs[1].points[1].setX(9000.4);
            refs[1].maxX = 9000.4;
        } else if (what == "empty ref") {
            refs[1].clearPoints();
        } else if (what == "nan sE0") {
            sE0 = kNaN;
        } else if (what == "nan eE0") {
            eE0 = kNaN;
        } else if (what == "nan dE") {
            refs[1].useShift = true;
            refs[1].shift = kNaN;
        } else if (what == "above") {
            // Away from the edges, the curves inside the range have too little structure left to
            // tell the MLCF columns apart; the same holds for the range below the edges.
            sE0 = 9015;
        } else if (what == "below") {
            eE0 = 8990;
        } else if (what == "reversed") {
            sE0 = 9020;
            eE0 = 9000;
        }
        // Read after the branches, because "one row" replaces the list.
        const int rows = int(refs.size());
        for (bool dbl : {false, true}) {
            const AnalyzeAnswer r = fitLcf(s, inputs(refs, use), sE0, eE0, SuggestElm(), dbl, variant);
            checkFailure(r, status, rows);
            if (status == AnswerEmptyReference) {
                // statusRow counts from 0, the text for the user from 1, so index 1 reads as row
                // 2.
                QCOMPARE(r.statusRow, 1);
                QCOMPARE(lcfStatusText(r.status, r.statusRow), QStringLiteral("empty reference (row 2)"));
            }
        }
    }

    // Without the jump guard a flat sample still fails (its curves are 0/0), while a jump
    // that the noise test set to 0 over finite curves is fitted with shares 0.
    void oldVariantWithoutJump()
    {
        const QList<XafsSpectrum> refs{reference(kA), reference(kB), reference(kC), reference(kA)};
        const QList<bool> use{true, true, false, false};
        const XafsSpectrum flat = flatSample();
        const AnalyzeAnswer f = fitLcf(flat, inputs(refs, use), 0, 30000, SuggestElm(), true,
                                      LcfVariant::LcfOld);
        QVERIFY(!f.isResult());
        // The status is left open here; what matters is that no NaN from the curves reaches the
        // answer.
        checkNoNaN(f);
        QCOMPARE(f.lcfFractions, QList<double>(4, 0.0));

        SuggestElm se;
        se.valid = true;
        se.E0 = 9001;
        // A factor this large makes the noise test reject the jump, as the two checks on quiet
        // confirm, while the curves stay finite.
        se.noiseFactor = 1e9;
        Noise noise(3);
        Spectrum sp = mixture({kA, kB}, {0.3, 0.7});
        for (QPointF& p : sp.points)
            p.setY(p.y() + 1e-4 * noise.normal());
        const XafsSpectrum quiet = sample(sp, 0, se);
        QVERIFY(quiet.noisy);
        QCOMPARE(quiet.dMut, 0.0);
        const AnalyzeAnswer lcf = fitLcf(quiet, inputs(refs, use), 0, 30000, se, true, LcfVariant::Lcf);
        checkFailure(lcf, AnswerNoEdgeJump, 4);
        // Same input as the call above, but LCF_Old does not look at the jump, so the fractions
        // come out near 0.3 and 0.7.
        const AnalyzeAnswer old = fitLcf(quiet, inputs(refs, use), 0, 30000, se, true, LcfVariant::LcfOld);
        QVERIFY(old.isResult());
        QVERIFY(std::fabs(old.lcfFractions[0] - 0.3) < 0.01);
        // Each share is a fraction times a jump of 0. There are two entries, not four, because
        // this is a successful answer.
        QCOMPARE(old.lcfDMut, QList<double>({0.0, 0.0}));
    }

    // MLCF on a sample built from the references' own edge curves: the coefficients come
    // back whatever their signs, clamped, and divided by their sum before the clamp.
    void mlcfCoefficients_data()
    {
        QTest::addColumn<bool>("dbl");
        QTest::addColumn<QList<double>>("c");
        QTest::addColumn<double>("slope");
        QTest::addColumn<QList<double>>("shares");
        QTest::addColumn<QList<double>>("fractions");
        for (bool dbl : {false, true}) {
            const QByteArray t = dbl ? " dbl" : " norm";
            // The sum before the clamp is 0.8 - 0.1 + 0.3 = 1, so the fractions equal the clamped
            // coefficients; dividing by the clamped sum of 1.1 would give 0.727 for the first.
            QTest::newRow(("0.8 -0.1 0.3" + t).constData()) << dbl << QList<double>{0.8, -0.1, 0.3} << 1e-5
                << QList<double>{0.8, 0, 0.3} << QList<double>{0.8, 0, 0.3};
            // The sum of -0.5 is not 0, so the division is defined and both clamped coefficients
            // give 0.
            QTest::newRow(("-0.2 -0.3" + t).constData()) << dbl << QList<double>{-0.2, -0.3} << 0.2
                << QList<double>{0, 0} << QList<double>{0, 0};
            // The sum is 0.5 - 0.49 = 0.01, so the first fraction is 0.5 / 0.01 = 50. Fractions
            // can exceed 1 here.
            QTest::newRow(("0.5 -0.49" + t).constData()) << dbl << QList<double>{0.5, -0.49} << 1e-5
                << QList<double>{0.5, 0} << QList<double>{50, 0};
        }
    }

    void mlcfCoefficients()
    {
        QFETCH(bool, dbl);
        QFETCH(QList<double>, c);
        QFETCH(double, slope);
        QFETCH(QList<double>, shares);
        QFETCH(QList<double>, fractions);
        const QList<Shape> all{kA, kB, kC};
        QList<XafsSpectrum> refs;
        for (int k = 0; k < c.size(); ++k)
            refs << reference(all[k]);
        const Spectrum sp = gridOf([&](double E) {
            // A falling sample still needs an edge: a steep background keeps it rising.
            double v = 0.1 + slope * (E - 9000);
            // Uses the same edge curve that the fit will use for this dbl, so c holds the exact
            // coefficients; the constant and the slope are left to the constant and energy
            // columns.
            for (int k = 0; k < c.size(); ++k)
                v += c[k] * (dbl ? refs[k].postResidDbl : refs[k].postResid).valueAt(E);
            return v;
        });
        const XafsSpectrum s = sample(sp);
        const AnalyzeAnswer r = fitLcf(s, inputs(refs), 0, 30000, SuggestElm(), dbl, LcfVariant::Mlcf);
        QVERIFY2(r.isResult(), qPrintable(lcfStatusText(r.status)));
        for (int k = 0; k < c.size(); ++k) {
            QVERIFY2(std::fabs(r.lcfDMut[k] - shares[k]) < 1e-9, qPrintable(QString::number(r.lcfDMut[k], 'g', 17)));
            // The tolerance grows with the fraction, because dividing by a sum of 0.01 magnifies
            // rounding errors a hundredfold.
            QVERIFY2(std::fabs(r.lcfFractions[k] - fractions[k]) < 1e-9 * std::max(1.0, fractions[k]),
                     qPrintable(QString::number(r.lcfFractions[k], 'g', 17)));
        }
        checkNoNaN(r);
    }

    // 30 eV at the edge, where the constant and the energy column are nearly collinear.
    void mlcfNarrowRange()
    {
        const XafsSpectrum s = sample(mixture({kA, kB, kC}, {0.2, 0.5, 0.3}));
        const QList<XafsSpectrum> refs{reference(kA), reference(kB), reference(kC)};
        const AnalyzeAnswer r = fitLcf(s, inputs(refs), 8985, 9015, SuggestElm(), false, LcfVariant::Mlcf);
        QVERIFY(r.isResult());
        const double want[] = {0.2, 0.5, 0.3};
        for (int k = 0; k < 3; ++k) {
            // A tolerance of 1e-8 instead of the 1e-9 used on wide ranges, since near collinearity
            // costs digits.
            QVERIFY(std::fabs(r.lcfFractions[k] - want[k]) < 1e-8);
            QVERIFY(std::fabs(r.lcfDMut[k] - want[k]) < 1e-8);
        }
    }

    void mlcfTwoByTwo()
    {
        const XafsSpectrum s = sample(mixture({kA, kB}, {0.3, 0.7}));
        const QList<XafsSpectrum> refs{reference(kA), reference(kB)};
        // Without references only the constant and the energy column remain, and that system of
        // two unknowns must still be solved without an error.
        const AnalyzeAnswer none = fitLcf(s, inputs(refs, {false, false}), 0, 30000, SuggestElm(),
                                         true, LcfVariant::Mlcf);
        QVERIFY(none.isResult());
        QVERIFY(none.lcfFractions.isEmpty());
        // The background does not enter the fitted curve, which is 0 here, so the residual is the
        // same as for LCF without rows.
        QCOMPARE(none.z, 1.0 / s.points.size());
        // One reference and two points: three unknowns.
        const AnalyzeAnswer few = fitLcf(s, inputs(refs, {true, false}), 9000, 9000.5, SuggestElm(),
                                        true, LcfVariant::Mlcf);
        checkFailure(few, AnswerTooFewPoints, 2);
    }

    void pivotLimit()
    {
        // Pins the limit, because the singular cases in failures() and the fit below both depend
        // on it.
        QCOMPARE(kLcfMinPivot, 1e-10);
        // Two references differing in 1e-4 of their shape are still told apart.
        const Shape a2{9000, 9002, 0.3 + 1e-4, 0.1, 1.0};
        const XafsSpectrum s = sample(mixture({kA, a2}, {0.4, 0.6}));
        const QList<XafsSpectrum> refs{reference(kA), reference(a2)};
        const AnalyzeAnswer r = fitLcf(s, inputs(refs), 0, 30000, SuggestElm(), true, LcfVariant::Lcf);
        QVERIFY2(r.isResult(), qPrintable(lcfStatusText(r.status)));
        // The nearly equal references magnify rounding errors, so only 1e-4 is asked for here.
        QVERIFY(std::fabs(r.lcfFractions[0] - 0.4) < 1e-4);
    }

    void statusTexts()
    {
        QSet<QString> seen;
        // Relies on the status codes being consecutive and starting at 0. The set drops
        // duplicates, so two statuses sharing a text make it too small. A code added after
        // AnswerNonFinite needs a new end for this loop.
        for (int st = AnswerResult; st <= AnswerNonFinite; ++st)
            seen.insert(lcfStatusText(st, 0));
        QCOMPARE(seen.size(), int(AnswerNonFinite) + 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it.
LUMORA_TEST_MAIN(TestLcfFit)
#include "tst_LcfFit.moc"
