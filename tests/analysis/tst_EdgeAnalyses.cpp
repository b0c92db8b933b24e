/*
 * Checks the edge shift, residual absorption and feature values of one spectrum against synthetic
 * curves whose answers follow from their formulas. The helpers build a curve on an energy grid,
 * give it an energy correction and an edge suggestion, and hand the resulting sample to the
 * analysis under test. Qt Test runs a slot once for each row that its _data partner adds, and the
 * slots build their own spectra, so they share no state and need no order. Cases without an answer
 * check the status as well as the number returned beside it.
 */
#include "TestCommon.h"

#include "EdgeAnalyses.h"
#include "FeatureValueAnalysis.h"
#include "PointIndex.h"

#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

SuggestElm suggestion(double E0)
{
    SuggestElm se;
    se.valid = true;
    se.E0 = E0;
    se.lowOff = -20;
    se.highOff = 20;
    return se;
}

// mu = a + J * ramp on a 1 eV grid, the ramp rising linearly from centre - 5 to centre + 5.
Spectrum rampCurve(double centre, double a = 1, double J = 1, double from = 8850, double to = 9150)
{
    Spectrum c;
    for (double e = from; e <= to; e += 1) {
        // The clamp keeps mu flat outside the ramp, so a fraction r of the step is crossed at
        // centre - 5 + 10 * r. For centre 9000, the point 8998 gives t = 0.3 and mu = 1.3 with the
        // default a and J.
        const double t = std::min(1.0, std::max(0.0, (e - (centre - 5)) / 10));
        c.add(e, a + J * t);
    }
    return c;
}

// The default suggestion stays at 9000 wherever the curve has its edge. A ramp moved by a few eV
// is still inside its 20 eV reach, while a ramp at 9100 is not.
XafsSpectrum sampleOf(const Spectrum& c, double eCorr = 0, const SuggestElm& se = suggestion(9000))
{
    return XafsSpectrum(c, QStringLiteral("S"), 1, 1, eCorr, se);
}

XafsSpectrum defaultStep()
{
    Spectrum c;
    // 0.01 has no exact binary form, so e gathers rounding error and the number of points depends
    // on it. comparisonAgainstStep pins that number at 30000.
    for (double e = 9000 - 150; e < 9000 + 150; e += 0.01)
        c.add(e, e < 9000 ? 0 : 1);
    return XafsSpectrum(c, QStringLiteral("DEdge Step"), 1, 1, 0, SuggestElm());
}

// Both ends are included and whole eV add up without rounding, so 8900 to 9100 gives 201 points.
Spectrum curveOf(double from, double to, const std::function<double(double)>& mu)
{
    Spectrum c;
    for (double e = from; e <= to; e += 1)
        c.add(e, mu(e));
    return c;
}

// 1 at the centre, falling linearly to 0 at halfWidth and staying 0 beyond it. With centre 9005
// and halfWidth 3, the point 9006 gives 2/3. halfWidth must not be 0.
double tri(double e, double centre, double halfWidth)
{
    return std::max(0.0, 1 - std::fabs(e - centre) / halfWidth);
}

// A unit step at 9000 with a triangular white line at 9005 and a dip to 0.8 at 9020.
double whiteLine(double e)
{
    // The step climbs from 8998 to 9002 and is complete before the peak at 9005, and the dip
    // starts at 9012. The three parts therefore don't overlap at the peak, where mu is 1 + 1 = 2.
    const double step = std::min(1.0, std::max(0.0, (e - 8998) / 4));
    return step + tri(e, 9005, 3) - 0.2 * tri(e, 9020, 8);
}

// Runs edgeShift in its comparison mode, with the sample's own suggestion. The mid-point tests
// pass true as the third argument instead.
AnalyzeAnswer compare(const XafsSpectrum& s, const XafsSpectrum& ref, double half = 10,
                    double init = 1, double min = 0.1)
{
    return edgeShift(s, s.sElm, false, 0.5, ref, half, init, min, true);
}

} // namespace

class TestEdgeAnalyses : public QObject {
    Q_OBJECT
private slots:
    void nearestIndex_data()
    {
        QTest::addColumn<QList<double>>("energies");
        QTest::addColumn<double>("T");
        QTest::addColumn<int>("expect");
        // The last gap is 2 eV wide on purpose: its midpoint is 13, so 12.9 still belongs to index
        // 2. Rounding to a fixed 1 eV grid would fail here.
        const QList<double> e{10, 11, 12, 14};
        QTest::newRow("below all") << e << 0.0 << 0;
        QTest::newRow("nearest lower") << e << 11.2 << 1;
        QTest::newRow("on a midpoint takes the upper") << e << 11.5 << 2;
        QTest::newRow("wide gap") << e << 12.9 << 2;
        QTest::newRow("above all") << e << 100.0 << 3;
        QTest::newRow("one point") << QList<double>{5} << 0.0 << 0;
        // An empty spectrum has no nearest point and gives -1, so a caller must test the index
        // before using it.
        QTest::newRow("empty") << QList<double>{} << 0.0 << -1;
    }
    void nearestIndex()
    {
        QFETCH(QList<double>, energies);
        QFETCH(double, T);
        QFETCH(int, expect);
        Spectrum s;
        for (double e : energies)
            s.add(e, 0);
        QCOMPARE(nearestPointIndex(s, T), expect);
    }

    // The expected value is delta - 5 + 10 * ratio - cs. For the last row that is 4 - 5 + 3 - 0.5
    // = 1.5.
    void midPoint_data()
    {
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("cs");
        QTest::addColumn<double>("expect");
        QTest::newRow("0.5 on the edge") << 0.0 << 0.5 << 0.0 << 0.0;
        QTest::newRow("0.5 shifted, corrected") << 3.0 << 0.5 << 0.5 << 2.5;
        QTest::newRow("0.5 below E0") << -7.0 << 0.5 << -1.0 << -6.0;
        QTest::newRow("0.3 crossing") << 0.0 << 0.3 << 0.0 << -2.0;
        QTest::newRow("0.3 shifted, corrected") << 4.0 << 0.3 << 0.5 << 1.5;
    }
    void midPoint()
    {
        QFETCH(double, delta);
        QFETCH(double, ratio);
        QFETCH(double, cs);
        QFETCH(double, expect);
        const XafsSpectrum s = sampleOf(rampCurve(9000 + delta), cs);
        // The empty comparison spectrum must do no harm here: in mid-point mode the answer is
        // still a result.
        const AnalyzeAnswer r = edgeShift(s, suggestion(9000), true, ratio, XafsSpectrum(), 10, 1, 0.1, true);
        QCOMPARE(r.status, int(AnswerResult));
        QCOMPARE(r.kind, int(DEdge));
        QVERIFY2(std::fabs(r.dEdge - expect) < 1e-9, qPrintable(QString::number(r.dEdge, 'g', 17)));
    }

    void midPointUsesOwnPositionAtItsFraction()
    {
        // At the spectrum's own fraction its stored position is taken as it stands; any
        // other fraction is searched afresh without touching the sample.
        XafsSpectrum s = sampleOf(rampCurve(9000), 0.25);
        // Planted 1.5 eV away from the true crossing at 9000, so the answer shows which position
        // was used: 9001.5 - 9000 - 0.25 = 1.25 for the stored one, -0.25 for a fresh search.
        s.midx = 9001.5;
        AnalyzeAnswer r = edgeShift(s, suggestion(9000), true, 0.5, XafsSpectrum(), 10, 1, 0.1, true);
        QCOMPARE(r.dEdge, 1.25);
        // The request stays at 0.5 while the stored position now claims fraction 0.3. The mismatch
        // forces the search, and the two checks at the end prove that it didn't write its finding
        // back.
        s.midxFraction = 0.3;
        r = edgeShift(s, suggestion(9000), true, 0.5, XafsSpectrum(), 10, 1, 0.1, true);
        QVERIFY(std::fabs(r.dEdge - (0 - 0.25)) < 1e-9);
        QCOMPARE(s.midxFraction, 0.3);
        QCOMPARE(s.midx, 9001.5);
    }

    void midPointWithoutEdge_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("empty sample") << 0 << int(AnswerEmptySample);
        QTest::newRow("flat, no suggestion") << 1 << int(AnswerNoEdge);
        QTest::newRow("flat, suggestion") << 2 << int(AnswerNoEdge);
        QTest::newRow("edge outside the suggestion") << 3 << int(AnswerNoEdge);
    }
    void midPointWithoutEdge()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        const double cs = 0.75;
        XafsSpectrum s;
        switch (kind) {
        case 0:
            s = sampleOf(Spectrum(), cs);
            break;
        case 1:
            // Here the sample itself carries no suggestion, although edgeShift is still given one.
            s = sampleOf(rampCurve(9000, 1, 0), cs, SuggestElm());
            break;
        case 2:
            s = sampleOf(rampCurve(9000, 1, 0), cs);
            break;
        default:
            // The ramp runs from 9095 to 9105, so the curve is flat within the 8980 to 9020 that
            // the suggestion covers.
            s = sampleOf(rampCurve(9100), cs);
            break;
        }
        for (double ratio : {0.5, 0.3}) {
            const AnalyzeAnswer r = edgeShift(s, suggestion(9000), true, ratio, XafsSpectrum(), 10, 1, 0.1, true);
            QCOMPARE(r.status, status);
            // Without an edge the shift counts as 0 and the correction is still taken off, which
            // gives -0.75. The number looks like a real shift, so callers have to go by the
            // status.
            QCOMPARE(r.dEdge, -cs);
        }
    }

    void comparisonAgainstFile_data()
    {
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("cs");
        QTest::newRow("same edge") << 0.0 << 0.0;
        QTest::newRow("above, corrected") << 4.0 << 0.5;
        QTest::newRow("below") << -6.0 << 0.0;
        QTest::newRow("below, corrected") << -2.0 << -1.5;
    }
    void comparisonAgainstFile()
    {
        QFETCH(double, delta);
        QFETCH(double, cs);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("ref.dat"));
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
        for (const QPointF& p : rampCurve(9000).points)
            f.write(QByteArray::number(p.x(), 'g', 10) + ' ' + QByteArray::number(p.y(), 'g', 10) + '\n');
        // Closing flushes the buffered text. Without it the read below could find a short or empty
        // file.
        f.close();
        XafsSpectrum ref;
        QVERIFY(ref.readAndNormalize(name));
        const XafsSpectrum s = sampleOf(rampCurve(9000 + delta), cs);
        const AnalyzeAnswer r = compare(s, ref);
        QCOMPARE(r.status, int(AnswerResult));
        QVERIFY2(std::fabs(r.dEdge - (delta - cs)) < 1e-9, qPrintable(QString::number(r.dEdge, 'g', 17)));
        // Double normalisation or not, the same match.
        const AnalyzeAnswer n = edgeShift(s, s.sElm, false, 0.5, ref, 10, 1, 0.1, false);
        QVERIFY(std::fabs(n.dEdge - (delta - cs)) < 1e-9);
    }

    // A sharp step and a 10 eV ramp have different shapes, so the best match may sit slightly off
    // the true edge, hence the loose 1 eV bound. That offset cancels between two samples, so their
    // difference must be 3 eV to within the last search step of 0.1.
    void comparisonAgainstStep()
    {
        const XafsSpectrum step = defaultStep();
        QCOMPARE(step.points.size(), 30000);
        const AnalyzeAnswer r0 = compare(sampleOf(rampCurve(9000)), step);
        const AnalyzeAnswer r3 = compare(sampleOf(rampCurve(9003)), step);
        QCOMPARE(r0.status, int(AnswerResult));
        QCOMPARE(r3.status, int(AnswerResult));
        QVERIFY(std::fabs(r0.dEdge) < 1);
        QVERIFY(std::fabs(r3.dEdge - 3) < 1);
        QVERIFY2(std::fabs((r3.dEdge - r0.dEdge) - 3) <= 0.1 + 1e-9,
                 qPrintable(QStringLiteral("%1 %2").arg(r0.dEdge, 0, 'g', 17).arg(r3.dEdge, 0, 'g', 17)));
    }

    void passesShrinkByATenth()
    {
        // The step shrinks tenfold per pass until it reaches the minimum: 1 and 0.1 make two
        // passes, 1, 0.1 and 0.01 make three. A start already below the minimum makes none, and
        // the cap bounds the count for a tiny minimum.
        QCOMPARE(shiftPasses(1, 0.1), 2);
        QCOMPARE(shiftPasses(1, 0.01), 3);
        QCOMPARE(shiftPasses(0.05, 0.1), 0);
        QCOMPARE(shiftPasses(1, 1e-300), XafsSpectrum::kMaxShiftPasses);
        // From -10 to 10 in steps of 1 there are 21 candidates. The second pass has as many, since
        // its range shrinks along with its step.
        QCOMPARE(shiftCandidates(10, 1, 0.1), 2 * 21.0);
        // Three passes find a fractional shift to the last step.
        Spectrum c = rampCurve(9000);
        Spectrum moved;
        // 2.37 lies off the 1 eV grid and off the 0.1 eV steps, so two passes could come no nearer
        // than 2.4. The third pass, at 0.01, is needed to meet the tolerance.
        for (const QPointF& p : c.points)
            moved.add(p.x() + 2.37, p.y());
        const XafsSpectrum ref = sampleOf(c);
        const AnalyzeAnswer r = compare(sampleOf(moved), ref, 10, 1, 0.01);
        QCOMPARE(r.status, int(AnswerResult));
        QVERIFY2(std::fabs(r.dEdge - 2.37) <= 0.01, qPrintable(QString::number(r.dEdge, 'g', 17)));
    }

    void comparisonWithoutResult_data()
    {
        QTest::addColumn<double>("half");
        QTest::addColumn<double>("init");
        QTest::addColumn<double>("min");
        QTest::addColumn<int>("status");
        // Comparisons with NaN are false, so a plain test for "too small" would let it through.
        // The NaN rows make sure that it is refused as well.
        const double nan = std::nan("");
        QTest::newRow("init below min") << 10.0 << 0.05 << 0.1 << int(AnswerBadSearch);
        QTest::newRow("init 0") << 10.0 << 0.0 << 0.1 << int(AnswerBadSearch);
        QTest::newRow("min 0") << 10.0 << 1.0 << 0.0 << int(AnswerBadSearch);
        QTest::newRow("min nan") << 10.0 << 1.0 << nan << int(AnswerBadSearch);
        QTest::newRow("init inf") << 10.0 << HUGE_VAL << 0.1 << int(AnswerBadSearch);
        QTest::newRow("negative range") << -1.0 << 1.0 << 0.1 << int(AnswerBadSearch);
        QTest::newRow("range nan") << nan << 1.0 << 0.1 << int(AnswerBadSearch);
        // Step and minimum are valid in themselves, but the first pass alone would try 2 * 10 /
        // 1e-4 + 1 = 200001 shifts.
        QTest::newRow("too many candidates") << 10.0 << 1e-4 << 1e-5 << int(AnswerSearchTooLarge);
    }
    void comparisonWithoutResult()
    {
        QFETCH(double, half);
        QFETCH(double, init);
        QFETCH(double, min);
        QFETCH(int, status);
        const XafsSpectrum ref = sampleOf(rampCurve(9000));
        const XafsSpectrum s = sampleOf(rampCurve(9002), 0.5);
        // The message has to be announced before the call that logs it. Qt Test also fails the row
        // if it never appears, so this checks the logging too.
        if (status == AnswerSearchTooLarge)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^dEdge comparison refused")));
        QElapsedTimer t;
        t.start();
        const AnalyzeAnswer r = compare(s, ref, half, init, min);
        // The time limit catches a refusal that comes only after the long search has run.
        QVERIFY(t.elapsed() < 2000);
        QCOMPARE(r.status, status);
        // The curves really lie 2 eV apart, so a search would give about 1.5. Getting just the
        // negated correction shows that none contributed.
        QCOMPARE(r.dEdge, -0.5);
    }

    void comparisonWithNothingToCompare_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::newRow("empty comparison spectrum") << 0 << int(AnswerNoReference);
        QTest::newRow("unreadable file") << 1 << int(AnswerNoReference);
        QTest::newRow("empty sample") << 2 << int(AnswerEmptySample);
        QTest::newRow("no overlap") << 3 << int(AnswerNoOverlap);
    }
    void comparisonWithNothingToCompare()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        XafsSpectrum ref = sampleOf(rampCurve(9000));
        XafsSpectrum s = sampleOf(rampCurve(9000), 2);
        if (kind == 0)
            ref = XafsSpectrum();
        // ref holds a good curve before this read, so the expected status also shows that a failed
        // read doesn't leave the old curve in use.
        if (kind == 1)
            QVERIFY(!ref.readAndNormalize(QStringLiteral("/nonexistent/ref.dat")));
        if (kind == 2)
            s = sampleOf(Spectrum(), 2);
        if (kind == 3) // far from its suggestion, so its position stays at E0 9000
            s = sampleOf(rampCurve(20000, 1, 1, 19800, 20200), 2, suggestion(9000));
        const AnalyzeAnswer r = compare(s, ref);
        QCOMPARE(r.status, status);
        QCOMPARE(r.dEdge, -2.0);
    }

    // With pre = 1 and post = 3 the jump is 2, dMutF is factor * 2 and rest is 1 - dMutF, so
    // factor 1 gives -1. Negative rests are kept. 8200 and 9500 lie outside the curve's 8850 to
    // 9150 and test the extended lines.
    void residualParallel_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("atEV");
        QTest::addColumn<double>("dMutF");
        QTest::addColumn<double>("rest");
        QTest::newRow("factor 0") << 0.0 << 9000.0 << 0.0 << 1.0;
        QTest::newRow("factor 0.5") << 0.5 << 9000.0 << 1.0 << 0.0;
        QTest::newRow("factor 1") << 1.0 << 9000.0 << 2.0 << -1.0;
        QTest::newRow("factor 1 far below") << 1.0 << 8200.0 << 2.0 << -1.0;
        QTest::newRow("factor 1 far above") << 1.0 << 9500.0 << 2.0 << -1.0;
    }
    void residualParallel()
    {
        QFETCH(double, factor);
        QFETCH(double, atEV);
        QFETCH(double, dMutF);
        QFETCH(double, rest);
        // pre = 1 and post = 3: parallel lines, so both joins are the lines themselves.
        for (double cs : {0.0, 3.0}) {
            const XafsSpectrum s = sampleOf(rampCurve(9000, 1, 2), cs);
            const AnalyzeAnswer r = residualAbsorption(s, factor, atEV);
            QCOMPARE(r.kind, int(Ra));
            QCOMPARE(r.status, int(AnswerResult));
            QVERIFY(std::fabs(r.raDMut - 2) < 1e-9);
            QVERIFY(std::fabs(r.raDMutF - dMutF) < 1e-9);
            QVERIFY(std::fabs(r.raRest - rest) < 1e-9);
        }
    }

    void residualWithBendingJoin()
    {
        // pre rises 0.002 per eV, post is flat at 3: above its range the pre line bends
        // towards the post line as hypA / (E + hypB) + post line.
        auto mu = [](double e) {
            return e < 8995 ? -17 + 0.002 * e : e > 9005 ? 3.0 : -17 + 0.002 * 8995 + (e - 8995) * 0.2;
        };
        // Both corrections must give the same values, so atEV is taken on the spectrum's own
        // energies. A 3 eV offset would move the pre line by 0.006, far above the 1e-7 tolerance.
        for (double cs : {0.0, 3.0}) {
            const XafsSpectrum s = sampleOf(curveOf(8850, 9150, mu), cs);
            const double h = s.pre.hi;
            // 9050 and 9100 must lie above the pre range, or the bent branch would not be tested.
            QVERIFY(h < 9000);
            // d and c are the slope and intercept of post minus pre. The hyperbola has to meet the
            // pre line at h in value and slope, which fixes hypA and hypB. If h were 8950, the gap
            // there would be 2.1, hypA -2205 and hypB -7900, giving -2205 / 1050 + 3 = 0.9, as on
            // the line. Parallel lines have d = 0 and no such curve.
            const double d = 0 - 0.002;
            const double c = 3 - (-17);
            const double hypB = -(2 * h * d + c) / d;
            const double hypA = (h * d + c) * (h * d + c) / d;
            for (double E : {9050.0, 9100.0}) {
                const double pre = hypA / (E + hypB) + 3;
                const AnalyzeAnswer r = residualAbsorption(s, 1, E);
                QVERIFY2(std::fabs(r.raDMut - (3 - pre)) < 1e-7, qPrintable(QString::number(r.raDMut, 'g', 17)));
                QVERIFY(std::fabs(r.raRest - (pre - (3 - pre))) < 1e-7);
            }
            // Inside its range the pre line is plain.
            const AnalyzeAnswer in = residualAbsorption(s, 0.5, 8900);
            QVERIFY(std::fabs(in.raDMut - (3 - (-17 + 0.002 * 8900))) < 1e-7);
        }
    }

    // The rise is searched from the peak plus elimReg. 10 starts at 9015, before the bottom of the
    // dip at 9020; 60 starts at 9065, where the curve is flat, and z stays 0.
    void featureWhiteLine_data()
    {
        QTest::addColumn<double>("elimReg");
        QTest::addColumn<bool>("weakBump");
        QTest::addColumn<double>("z");
        QTest::newRow("rise after the dip") << 10.0 << false << 9020.0;
        QTest::newRow("weak bump skipped") << 10.0 << true << 9020.0;
        QTest::newRow("rise excluded") << 60.0 << false << 0.0;
    }
    void featureWhiteLine()
    {
        QFETCH(double, elimReg);
        QFETCH(bool, weakBump);
        QFETCH(double, z);
        // The bump is a local maximum in front of the edge, about 0.21 in the five-point mean. It
        // must not displace the peak at 9005.
        auto mu = [weakBump](double e) { return whiteLine(e) + (weakBump ? 0.3 * tri(e, 8990, 4) : 0.0); };
        const XafsSpectrum s = sampleOf(curveOf(8900, 9100, mu));
        const FeatureValue fv = featureValues(s, suggestion(9000), 0.01, elimReg);
        // The five-point mean at the peak: 1 + (1/3 + 2/3 + 1 + 2/3 + 1/3) / 5.
        QCOMPARE(fv.y, 9005.0);
        // A precondition for the next check: with the pre line at 0 under the peak, 1.6 can be
        // compared without subtracting anything.
        QVERIFY(std::fabs(s.pre.valueAt(9005)) < 1e-9);
        QVERIFY2(std::fabs(fv.x - 1.6) < 1e-9, qPrintable(QString::number(fv.x, 'g', 17)));
        QCOMPARE(fv.z, z);
    }

    void featurePeakless()
    {
        // A steady rise has no peak: the rise is searched from the first point, with the
        // eliminated region taken as an absolute energy.
        const XafsSpectrum s = sampleOf(curveOf(8900, 9100, [](double e) { return 0.01 * (e - 8900); }));
        const FeatureValue fv = featureValues(s, suggestion(9000), 0.01, 10);
        QCOMPARE(fv.x, 0.0);
        QCOMPARE(fv.y, 0.0);
        // With no peak y is 0, so the search starts at 0 + 10 eV. That lies below the whole curve,
        // and the first point already rises.
        QCOMPARE(fv.z, 8900.0);
    }

    void featureDegenerate_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("E0");
        QTest::addColumn<bool>("staleSmoothing");
        QTest::newRow("N 0") << 0 << 9000.0 << false;
        QTest::newRow("N 3") << 3 << 9000.0 << false;
        QTest::newRow("N 4") << 4 << 9000.0 << false;
        QTest::newRow("E0 0") << 201 << 0.0 << false;
        QTest::newRow("stale smoothing") << 201 << 9000.0 << true;
    }
    void featureDegenerate()
    {
        QFETCH(int, points);
        QFETCH(double, E0);
        QFETCH(bool, staleSmoothing);
        // The zeros expected below therefore come from having fewer points than the five-point
        // mean needs, not from a missing peak.
        Spectrum c;
        // The white line around 9000 + 5, so the few points sit on the peak itself.
        const double first = points < 5 ? 9004 : 8900;
        for (int i = 0; i < points; ++i)
            c.add(first + i, whiteLine(first + i));
        XafsSpectrum s = sampleOf(c);
        // The smoothed list is now shorter than the 201 points. The analysis has to notice the
        // mismatch and give zeros rather than index past its end.
        if (staleSmoothing)
            s.smoothed.resize(3);
        // E0 reaches featureValues through this argument alone; the sample keeps its own
        // suggestion at 9000.
        const FeatureValue fv = featureValues(s, suggestion(E0), 0.01, 10);
        QCOMPARE(fv.x, 0.0);
        QCOMPARE(fv.y, 0.0);
        QCOMPARE(fv.z, 0.0);
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included in that same file, after
// the class. Without the include the meta-object is undefined and the test doesn't link.
LUMORA_TEST_MAIN(TestEdgeAnalyses)
#include "tst_EdgeAnalyses.moc"
