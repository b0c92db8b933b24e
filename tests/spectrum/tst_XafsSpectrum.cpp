/*
 * Builds spectra with a known edge, lets XafsSpectrum normalise them and compares edge position,
 * jump and derived curves with values worked out by hand. Construction with points runs the whole
 * chain: smoothing, edge search, pre and post line fits, refinement of the edge position, then the
 * normalised and residual spectra. The later cases use two normalised spectra for correlation and
 * findShift, whose search is centred on the difference of their midx values. Flat, inverted,
 * empty, non-finite and random input checks that the chain ends with finite numbers or a clear
 * refusal.
 */
#include "TestCommon.h"

#include "XafsSpectrum.h"

#include <QElapsedTimer>
#include <QMetaType>
#include <QRandomGenerator>
#include <QVariant>

#include <cmath>
#include <functional>

namespace {
bool near(double a, double b, double tol)
{
    return std::fabs(a - b) <= tol;
}

// f gets both the index and the energy, so a step can be placed by point number without comparing
// energies. Each energy is computed from e0, not added up, so rounding does not build up.
Spectrum sampled(int n, double e0, double de, const std::function<double(int, double)>& f)
{
    Spectrum s;
    for (int i = 0; i < n; ++i) {
        const double e = e0 + i * de;
        s.add(e, f(i, e));
    }
    return s;
}

// 0 up to point 30, 1 from point 31 on, 60 points 1 eV apart from 9000 eV.
Spectrum stepEdge()
{
    // The half level is crossed midway between 9030 and 9031, so the edge is expected at 9030.5.
    return sampled(60, 9000, 1, [](int i, double) { return i <= 30 ? 0.0 : 1.0; });
}

// The two offsets serve twice: they bound the window around e0 in which an edge is accepted, and
// the constructor copies them to preHi and postLo, which place the line fits.
SuggestElm suggestion(double e0, double lowOff = -20, double highOff = 20)
{
    SuggestElm se;
    se.valid = true;
    se.E0 = e0;
    se.lowOff = lowOff;
    se.highOff = highOff;
    return se;
}

// A smooth edge from 0.2 to 1.2 over centre +- 6 eV, exactly flat outside.
double smoothEdge(double e, double centre)
{
    const double t = (e - centre + 6) / 12;
    if (t <= 0)
        return 0.2;
    if (t >= 1)
        return 1.2;
    // The slope is 0 at both ends, so the curve runs smoothly into the flat parts. At the centre t
    // = 0.5 and the value is 0.2 + 0.25 * 2 = 0.7, half way up.
    return 0.2 + t * t * (3 - 2 * t);
}
// The refinement as it stood before spectra without a crossing were told apart: every
// estimate on its own falls back to the point's energy. a is the crossing point, 0 when
// there is none; allFinite tells whether the three estimates needed no fallback.
struct Refined {
    int a = 0;
    double value = 0;
    // The two-sided estimate, taken between the neighbours of the point. It is kept apart because
    // findMidx may return it alone.
    double B3 = 0;
    bool allFinite = false;
};
// A reference for findMidx, built from the fitted lines and smoothed values, so the spectrum must
// be normalised first. It picks the steepest smoothed rise whose neighbours lie on either side of
// the level, then averages three straight-line estimates of where the smoothed curve meets that
// level.
Refined previousRefinement(const XafsSpectrum& x, double fraction)
{
    const int n = int(x.points.size());
    // Out-of-range indices give 0, so the code after the loop can run even when no point was found
    // and r.a - 1 is -1.
    auto E = [&](int k) { return (k < 0 || k >= n) ? 0.0 : x.points.at(k).x(); };
    // The level lies the given fraction of the way from the pre line to the post line; with lines
    // at 0 and 1 and a fraction of 0.3 it is 0.3.
    auto level = [&](double e) { return x.post.valueAt(e) * fraction + x.pre.valueAt(e) * (1 - fraction); };
    Refined r;
    double best = 0;
    for (int k = 1; k <= n - 2; ++k) {
        const double rise = x.smoothed.at(k + 1) - x.smoothed.at(k - 1);
        // Written as a negation so that a NaN rise is skipped as well. The strict comparison keeps
        // the first of equal rises, and with best starting at 0 a falling stretch is never taken.
        if (!(rise > best))
            continue;
        const double L = level(E(k));
        // best is raised only for a point that crosses the level. A steeper rise elsewhere that
        // misses the level therefore does not shut out the real crossing.
        if (x.smoothed.at(k - 1) < L && L < x.smoothed.at(k + 1)) {
            best = rise;
            r.a = k;
        }
    }
    const double c = E(r.a - 1), h = E(r.a), t = E(r.a + 1);
    auto D = [&](double e) { return level(e) - x.smoothedValueAt(e); };
    const double Dc = D(c), Dh = D(h), Dt = D(t);
    r.allFinite = true;
    auto estimate = [&](double e0, double e1, double d0, double d1) {
        // The zero of a straight line through two differences: from 9030 to 9031 with 0.5 and -0.5
        // it is 9030 + 1 * 0.5 / 1 = 9030.5. Equal differences divide by 0, and the result falls
        // back to the middle point.
        const double v = e0 + (e1 - e0) * d0 / (d0 - d1);
        if (!std::isfinite(v))
            r.allFinite = false;
        return std::isfinite(v) ? v : h;
    };
    const double B1 = estimate(c, h, Dc, Dh);
    const double B2 = estimate(h, t, Dh, Dt);
    r.B3 = estimate(c, t, Dc, Dt);
    r.value = (B1 + B2 + r.B3) / 3;
    return r;
}
}

class TestXafsSpectrum : public QObject {
    Q_OBJECT
private slots:
    void defaults()
    {
        const SuggestElm se;
        QVERIFY(!se.valid);
        QCOMPARE(se.Z, 29);
        QCOMPARE(se.edge, 0);
        QCOMPARE(se.E0, 8984.36029);
        QCOMPARE(se.lowOff, -20.0);
        QCOMPARE(se.highOff, 20.0);
        QCOMPARE(se.noiseFactor, 1.0);

        const XafsSpectrum x;
        QCOMPARE(x.name, QStringLiteral("No Name"));
        QCOMPARE(x.preLinear, 1);
        QCOMPARE(x.postLinear, 1);
        QCOMPARE(x.fileKind, 1);
        QCOMPARE(x.midx, 0.0);
        QCOMPARE(x.dMut, 0.0);
        QCOMPARE(x.eCorr, 0.0);
        QCOMPARE(x.preHi, -10.0);
        QCOMPARE(x.postLo, 10.0);
        QVERIFY(x.points.isEmpty());
        // The limits start the wrong way round so that the first point added can replace both of
        // them.
        QCOMPARE(x.minX, 1e300);
        QCOMPARE(x.maxX, -1e300);
    }

    void queuedSignalTypes()
    {
        // Looking a type up by name works only once it is registered, which queued connections
        // need in order to copy their arguments.
        QVERIFY(QMetaType::fromName("XafsSpectrum").isValid());
        QVERIFY(QMetaType::fromName("SuggestElm").isValid());
        XafsSpectrum a(stepEdge(), "a", 1, 1, 0, SuggestElm());
        const QVariant v = QVariant::fromValue(a);
        const XafsSpectrum b = v.value<XafsSpectrum>();
        QCOMPARE(b.name, QStringLiteral("a"));
        QCOMPARE(b.midx, a.midx);
        // The derived curves must survive the trip through QVariant, not just the measured points.
        QCOMPARE(b.dblNormalized.points, a.dblNormalized.points);
    }

    void constructionCopiesAndNormalises()
    {
        Spectrum s = stepEdge();
        s.smooth(2);
        s.useShift = true;
        s.shift = 0.5;
        SuggestElm se = suggestion(9030, -15, 12);
        // The pre line is linear and the post line Victoreen, so the two flags cannot be mixed up
        // unnoticed.
        XafsSpectrum x(s, "pixel", 1, 0, 1.5, se);
        QCOMPARE(x.name, QStringLiteral("pixel"));
        QCOMPARE(x.points, s.points); // eCorr does not move the points
        QCOMPARE(x.eCorr, 1.5);
        QVERIFY(x.useShift);
        QCOMPARE(x.shift, 0.5);
        QCOMPARE(x.preLinear, 1);
        QCOMPARE(x.postLinear, 0);
        QCOMPARE(x.post.linear, 0);
        QCOMPARE(x.preHi, -15.0);
        QCOMPARE(x.postLo, 12.0);
        QCOMPARE(x.midxFraction, 0.5);
        // the derived spectra sit at x - shift
        QCOMPARE(x.normalized.points.size(), s.points.size());
        // Point 3 lies at 9003 in the input and at 9002.5 here. The shift is already in the
        // derived energies, so it must not be taken off again.
        QCOMPARE(x.normalized.points[3].x(), s.points[3].x() - 0.5);

        XafsSpectrum y;
        // setup() names an object that has no points yet and takes the offsets from the
        // suggestion, without a normalisation.
        y.setup("std", suggestion(9000, -7, 9));
        QCOMPARE(y.name, QStringLiteral("std"));
        QCOMPARE(y.preHi, -7.0);
        QCOMPARE(y.postLo, 9.0);
        QVERIFY(y.sElm.valid);
        QCOMPARE(y.eCorr, 0.0);
    }

    void stepEdgeNormalises()
    {
        XafsSpectrum x(stepEdge(), "step", 1, 1, 0, SuggestElm());
        QVERIFY(near(x.midx, 9030.5, 1e-9));
        QVERIFY(near(x.dMut, 1, 1e-9));
        QVERIFY(x.hasEdge);
        QVERIFY(!x.outOfRange);
        QVERIFY(!x.noisy);
        QCOMPARE(x.midxFraction, 0.5);
        // With the pre line at 0 and the post line at 1, normalising changes nothing, so each
        // value must come back as it was and each residual must be that value less 1.
        for (int i = 0; i < x.points.size(); ++i) {
            const double mu = x.points[i].y();
            QVERIFY2(near(x.normalized.points[i].y(), mu, 1e-9), qPrintable(QString::number(i)));
            QVERIFY(near(x.dblNormalized.points[i].y(), mu, 1e-9));
            QVERIFY(near(x.postResid.points[i].y(), mu - 1, 1e-9));
            QVERIFY(near(x.postResidDbl.points[i].y(), mu - 1, 1e-9));
        }
    }

    void shiftedSpectrumNormalises()
    {
        // with the shift on, every energy is read as x - shift, the edge position too
        Spectrum s = stepEdge();
        s.useShift = true;
        s.shift = 0.5;
        XafsSpectrum x(s, "shifted", 1, 1, 0, SuggestElm());
        // The unshifted edge of 9030.5 less the shift of 0.5.
        QVERIFY(near(x.midx, 9030.0, 1e-9));
        QVERIFY(near(x.dMut, 1, 1e-9));
        QCOMPARE(x.dblNormalized.points[31].x(), 9030.5);
    }

    void edgeSearch_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("edge");
        // 0: flat except a rise at 9050, 1: two equal rises, 2: only falling, 3: one step
        // (steps of 5 keep the smoothed rises exact, so equal rises are equal)
        QTest::newRow("no rise in window") << true << 0 << 9000.0;
        // The jump after 8970 gives 8968 and the one after 8980 gives 8978, two points before the
        // last low point. Smoothing spreads a jump over several points, and the first of the equal
        // rises wins.
        QTest::newRow("two equal rises") << false << 1 << 8968.0;
        QTest::newRow("first of the equal rises of one step") << false << 3 << 8978.0;
        // With no rise anywhere the search ends at the first point, 8950; with a suggestion it
        // ends at the suggested energy instead.
        QTest::newRow("falling, no suggestion") << false << 2 << 8950.0;
        QTest::newRow("falling, suggestion") << true << 2 << 9000.0;
    }
    void edgeSearch()
    {
        QFETCH(bool, valid);
        QFETCH(int, shape);
        QFETCH(double, edge);
        const Spectrum s = sampled(120, 8950, 1, [shape](int, double e) {
            switch (shape) {
            case 0: return e < 9050 ? 0.0 : 1.0;
            case 1: return (e > 8970 ? 5.0 : 0.0) + (e > 9030 ? 5.0 : 0.0);
            case 2: return 10 - 0.01 * (e - 8950);
            default: return e > 8980 ? 5.0 : 0.0;
            }
        });
        SuggestElm se = valid ? suggestion(9000) : SuggestElm();
        XafsSpectrum x(s, "x", 1, 1, 0, se);
        // The energy found by the search is not kept in a field of its own here, so it is read
        // back from the fit ranges. For a suggestion of 9000 +- 20 the pre line must end at 8980
        // and the post line begin at 9020.
        QCOMPARE(x.pre.hi, edge + x.preHi);
        QCOMPARE(x.post.lo, edge + x.postLo);
    }

    void postBelowPreMovesApart()
    {
        // 1 below 9030, 0.8 from there on: the post line lies 0.2 below the pre line
        XafsSpectrum x;
        for (int i = 0; i < 60; ++i)
            x.add(9000 + i, i < 30 ? 1.0 : 0.8);
        QVERIFY(x.fitPrePost(9030, 1, 1));
        const double gap = x.post.valueAt(9030) - x.pre.valueAt(9030);
        QVERIFY(near(gap, -0.42, 1e-9));
        // Each line moves 0.11 away from the other, 1 to 1.11 and 0.8 to 0.69. The gap grows from
        // -0.2 to -0.42 and the midpoint stays at 0.9.
        QVERIFY(near(x.pre.c0, 1.11, 1e-9));
        QVERIFY(near(x.post.c0, 0.69, 1e-9));
    }

    void negativeJumpIsNoisy()
    {
        const Spectrum s = sampled(101, 8950, 1, [](int, double e) { return e < 9000 ? 1.0 : 0.8; });
        XafsSpectrum x(s, "x", 1, 1, 0, suggestion(9000));
        // A noisy result gives up the computed edge: midx returns to the suggested energy and dMut
        // becomes 0.
        QVERIFY(x.noisy);
        QCOMPARE(x.midx, 9000.0);
        QCOMPARE(x.dMut, 0.0);
        // the lines moved apart: post 0.42 below pre
        QVERIFY(near(x.post.valueAt(8960) - x.pre.valueAt(8960), -0.42, 1e-9));
        // the derived spectra keep the (negative) jump computed before the reset
        const double earlier = (1.0 - x.post.valueAt(8950)) / (x.normalized.points[0].y() - 1);
        QVERIFY(std::isfinite(earlier));
        QVERIFY(earlier < 0);
        for (int i = 0; i < x.points.size(); i += 10) {
            const QPointF p = x.points[i];
            QVERIFY(near(x.normalized.points[i].y(), (p.y() - x.post.valueAt(p.x())) / earlier + 1, 1e-9));
            QVERIFY(near(x.postResid.points[i].y(), (p.y() - x.post.valueAt(p.x())) / earlier, 1e-9));
        }
    }

    void outOfWindowEdgeFallsBack()
    {
        // a clear edge at 9060 but a suggestion of 9000 +-20
        const Spectrum s = sampled(140, 8950, 1, [](int, double e) { return e < 9060 ? 0.0 : 1.0; });
        XafsSpectrum x(s, "x", 1, 1, 0, suggestion(9000));
        // The accepted window is 8980 to 9020, so the edge found near 9060 is dropped for the
        // suggested energy and the jump is set to 0.
        QVERIFY(x.outOfRange);
        QCOMPARE(x.midx, 9000.0);
        QCOMPARE(x.dMut, 0.0);
    }

    void suggestionWindowEdge()
    {
        const Spectrum s = sampled(140, 8950, 1, [](int, double e) { return e < 9003 ? 0.0 : 1.5; });
        XafsSpectrum x(s, "x", 1, 1, 0, suggestion(9000));
        QVERIFY(!x.outOfRange);
        QVERIFY(!x.noisy);
        // The last low point is 9002 and the first high one 9003, so the half level is met at
        // 9002.5, well inside the window.
        QVERIFY(near(x.midx, 9002.5, 1e-9));
        QVERIFY(near(x.dMut, 1.5, 1e-9));
    }

    void victoreenLinesNormalise()
    {
        // Victoreen background below and above a jump of 0.7 at 9000 eV
        auto bg = [](double e) {
            const double l = 12398.424360387684 / e;
            return 0.1 + 0.02 * l * l * l;
        };
        const Spectrum s = sampled(200, 8800, 2, [&](int, double e) { return bg(e) + (e > 9000 ? 0.7 : 0.0); });
        // Both flags are 0, so both lines are Victoreen curves. They share the background and
        // differ by 0.7, which makes the jump the same at every energy.
        XafsSpectrum x(s, "vic", 0, 0, 0, suggestion(9000, -30, 30));
        QVERIFY(x.pre.ok);
        QVERIFY(x.post.ok);
        // The points are 2 apart and the jump begins after 9000, so the crossing lies midway
        // between 9000 and 9002.
        QVERIFY(near(x.midx, 9001, 1e-6));
        QVERIFY(near(x.dMut, 0.7, 1e-6));
        QVERIFY(near(x.dblNormalized.valueAt(8850), 0, 1e-6));
        QVERIFY(near(x.dblNormalized.valueAt(9150), 1, 1e-6));
    }

    void findMidxAtOtherFractions_data()
    {
        QTest::addColumn<double>("fraction");
        QTest::newRow("0.3") << 0.3;
        QTest::newRow("0.33") << 0.33;
        QTest::newRow("0.5") << 0.5;
        QTest::newRow("0.62") << 0.62;
    }
    void findMidxAtOtherFractions()
    {
        QFETCH(double, fraction);
        // 0 below point 40, a ramp of 0.1 per point up to 1 at point 50, 1 beyond
        const Spectrum s = sampled(100, 9000, 1, [](int i, double) {
            return i < 40 ? 0.0 : i > 50 ? 1.0 : 0.1 * (i - 40);
        });
        // Offsets of 20 keep both fits clear of the ramp from 9040 to 9050 wherever on it the
        // search stops. The lines are then flat at 0 and 1, and the level equals the fraction: 0.3
        // is met at 9043.
        XafsSpectrum x(s, "ramp", 1, 1, 0, suggestion(9045));
        // the smoothed ramp is linear from point 42 to 48: it crosses the level at 40 + 10f
        const double expected = 9040 + 10 * fraction;
        QVERIFY2(near(x.findMidx(fraction), expected, 1e-9), qPrintable(QString::number(x.findMidx(fraction), 'g', 15)));
        // setMidxFraction keeps the new fraction and returns the position for it, but the edge in
        // use does not move.
        const double before = x.midx;
        QVERIFY(near(x.setMidxFraction(fraction), expected, 1e-9));
        QCOMPARE(x.midxFraction, fraction);
        QCOMPARE(x.midx, before); // not stored
    }

    // Degenerate spectra must come through without a hang or a NaN edge.
    void degenerateSpectra_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("lines");
        // shape 0: flat 1, 1: a NaN point in a step edge, 2: all zero
        for (int lines = 0; lines <= 1; ++lines) {
            for (int valid = 0; valid <= 1; ++valid) {
                const QString tag = QString(lines ? " linear" : " victoreen") + (valid ? " valid" : "");
                QTest::newRow(qPrintable("flat" + tag)) << 60 << 0 << bool(valid) << lines;
                QTest::newRow(qPrintable("one point" + tag)) << 1 << 0 << bool(valid) << lines;
                QTest::newRow(qPrintable("two points" + tag)) << 2 << 0 << bool(valid) << lines;
                QTest::newRow(qPrintable("three points" + tag)) << 3 << 0 << bool(valid) << lines;
                QTest::newRow(qPrintable("nan point" + tag)) << 60 << 1 << bool(valid) << lines;
                QTest::newRow(qPrintable("all zero" + tag)) << 60 << 2 << bool(valid) << lines;
            }
        }
    }
    void degenerateSpectra()
    {
        QFETCH(int, n);
        QFETCH(int, shape);
        QFETCH(bool, valid);
        QFETCH(int, lines);
        Spectrum s = sampled(n, 8980, 1, [shape](int i, double) {
            if (shape == 0)
                return 1.0;
            if (shape == 2)
                return 0.0;
            // The NaN sits at point 25, just above the step at point 20, where it could reach the
            // smoothing, the edge search and the post line.
            return i == 25 ? qQNaN() : (i < 20 ? 0.0 : 1.0);
        });
        XafsSpectrum x(s, "x", lines, lines, 0, valid ? suggestion(9000) : SuggestElm());
        QVERIFY(std::isfinite(x.midx));
        QVERIFY(std::isfinite(x.dMut));
        // Smoothing must pass over a NaN; averaged in, it would spread to the neighbouring points.
        for (double v : x.smoothed)
            QVERIFY(std::isfinite(v));
        bool ok = true;
        // The spectrum is compared with itself. Many of these have nothing to correlate, so
        // failure is allowed, but it must come with a shift of exactly 0.
        const double shift = x.findShift(x, 5, 1, 0.1, false, &ok);
        QVERIFY(std::isfinite(shift));
        if (!ok)
            QCOMPARE(shift, 0.0);
    }

    // Spectra that nowhere cross the half-jump level have no edge: with a suggestion the
    // edge is out of range, without one it sits at the first point with no jump.
    void spectrumWithoutEdge_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("lines");
        // shape 0: flat 1 from 7100 to 7159 eV (begins inside a 7112 +-20 window),
        // 1: flat 0.3 from 8879 to 9129 eV in 2.5 eV steps, 2: an inverted edge at 7130
        for (int lines = 0; lines <= 1; ++lines) {
            for (int valid = 0; valid <= 1; ++valid) {
                const QString tag = QString(lines ? " linear" : " victoreen") + (valid ? " suggestion" : "");
                // The spectrum starts at 7100 and the window covers 7092 to 7132, so its first
                // point is a possible edge by position. It must still not be taken for one.
                QTest::newRow(qPrintable("flat inside window" + tag)) << 0 << bool(valid) << lines;
                QTest::newRow(qPrintable("flat empty pixel" + tag)) << 1 << bool(valid) << lines;
                QTest::newRow(qPrintable("inverted edge" + tag)) << 2 << bool(valid) << lines;
            }
        }
    }
    void spectrumWithoutEdge()
    {
        QFETCH(int, shape);
        QFETCH(bool, valid);
        QFETCH(int, lines);
        Spectrum s;
        if (shape == 1)
            s = sampled(101, 8879, 2.5, [](int, double) { return 0.3; });
        else
            s = sampled(60, 7100, 1, [shape](int, double e) { return shape == 0 ? 1.0 : (e < 7130 ? 2.0 : 1.0); });
        const double e0 = shape == 1 ? 8979.0 : 7112.0;
        XafsSpectrum x(s, "x", lines, lines, 0, valid ? suggestion(e0) : SuggestElm());
        QVERIFY(!x.hasEdge);
        // NaN is the answer for no crossing, so a caller has to test for it before using the value
        // as an energy.
        QVERIFY(std::isnan(x.findMidx(0.5)));
        QVERIFY(std::isnan(x.setMidxFraction(0.3)));
        QCOMPARE(x.dMut, 0.0);
        // Out of range can be said only against a suggested window; without a suggestion the flag
        // stays false and midx is the first energy.
        QCOMPARE(x.outOfRange, valid);
        QCOMPARE(x.midx, valid ? e0 : s.points.first().x());
        QCOMPARE(x.normalized.points.size(), s.points.size());

        // a clean edge normalised in the same object has one again
        x.clearPoints();
        for (const QPointF& p : stepEdge().points)
            x.add(p.x(), p.y());
        // The old suggestion has to go first: its window around 7112 or 8979 does not contain the
        // new edge at 9030.5, and the result would be marked out of range again.
        x.sElm = SuggestElm();
        x.normalize(1, 1);
        QVERIFY(x.hasEdge);
        QVERIFY(near(x.midx, 9030.5, 1e-9));
    }

    // Spectra with a crossing keep the edge position of the earlier refinement wherever
    // its three estimates were finite and their mean lay between the point's neighbours;
    // elsewhere the result is the two-sided estimate or the point, never outside.
    void randomSpectraKeepTheirEdge()
    {
        // The fixed seed makes every run see the same spectra, so a failing run number can be
        // repeated.
        QRandomGenerator rng(20261231);
        int compared = 0, fellBack = 0, without = 0;
        for (int run = 0; run < 3000; ++run) {
            // From 3 points, the fewest that give one inner point with two neighbours, up to 152.
            const int n = 3 + int(rng.bounded(150));
            const double e0 = 7000 + rng.bounded(3000.0);
            const double step = 0.2 + rng.bounded(4.0);
            const double centre = e0 + rng.bounded(double(n) * step);
            // The jump runs from -0.5 to 1.5, so about a quarter of the spectra fall at the edge
            // instead of rising.
            const double jump = rng.bounded(2.0) - 0.5;
            const double width = 0.1 + rng.bounded(10.0);
            const double noise = rng.bounded(4) == 0 ? 0.0 : rng.bounded(0.3);
            const double slope = rng.bounded(0.002) - 0.001;
            Spectrum s;
            double e = e0;
            for (int i = 0; i < n; ++i) {
                // The spacing varies between 0.5 and 1.5 steps. It is never 0 or negative, so the
                // energies keep rising while being unevenly spaced.
                e += step * (0.5 + rng.bounded(1.0));
                s.add(e, 1 + slope * (e - e0) + jump * 0.5 * (1 + std::tanh((e - centre) / width))
                             + noise * (rng.bounded(2.0) - 1));
            }
            const int lines = int(rng.bounded(2));
            SuggestElm se;
            if (rng.bounded(2))
                se = suggestion(centre + rng.bounded(20.0) - 10);
            XafsSpectrum x(s, "r", lines, lines, 0, se);
            for (double fraction : {0.5, 0.3, 0.7}) {
                const Refined old = previousRefinement(x, fraction);
                const double now = x.findMidx(fraction);
                const QString where = QStringLiteral("run %1 fraction %2").arg(run).arg(fraction);
                // Point 0 has no left neighbour and is never a candidate, so a == 0 can safely
                // mean that no crossing was found.
                if (old.a == 0) {
                    QVERIFY2(std::isnan(now), qPrintable(where));
                    ++without;
                    continue;
                }
                const double c = x.points.at(old.a - 1).x(), t = x.points.at(old.a + 1).x();
                // Three finite estimates are not enough: nearly equal differences can throw a
                // straight-line estimate far outside, so the mean must also lie between the two
                // neighbours.
                if (old.allFinite && old.value >= c && old.value <= t) {
                    // Compared exactly, since both sides are meant to do the same arithmetic in
                    // the same order.
                    QVERIFY2(now == old.value, qPrintable(where));
                    ++compared;
                } else {
                    QVERIFY2(now >= c && now <= t, qPrintable(where));
                    // Only two results are allowed here, the two-sided estimate or the energy of
                    // the point itself.
                    QVERIFY2(now == old.B3 || now == x.points.at(old.a).x(), qPrintable(where));
                    ++fellBack;
                }
            }
            QCOMPARE(x.hasEdge, previousRefinement(x, 0.5).a != 0);
            if (x.hasEdge && !x.outOfRange && !x.noisy) {
                // When nothing was reset, the stored edge is the one at fraction 0.5 and the jump
                // is the distance between the lines at that very energy.
                QVERIFY(x.midx == x.findMidx(0.5));
                QVERIFY(x.dMut == x.post.valueAt(x.midx) - x.pre.valueAt(x.midx));
            }
        }
        // the sweep reaches every branch
        QVERIFY(compared > 1000);
        QVERIFY(fellBack > 0);
        QVERIFY(without > 0);
    }

    void emptyIsLeftAlone()
    {
        XafsSpectrum x;
        // A value unlike the default shows that normalising an empty spectrum returns without
        // touching the result fields.
        x.midx = 3;
        x.normalize(1, 1);
        QCOMPARE(x.midx, 3.0);
        QVERIFY(x.normalized.points.isEmpty());
        QVERIFY(std::isnan(x.findMidx(0.5)));
    }

    void renormalisingInPlace()
    {
        XafsSpectrum x(stepEdge(), "x", 1, 1, 0, SuggestElm());
        const double m = x.midx;
        // A second pass must replace the derived spectra; appending would double their size.
        x.normalize(1, 1);
        QCOMPARE(x.normalized.points.size(), x.points.size());
        QVERIFY(near(x.midx, m, 1e-12));
        QCOMPARE(x.pre.joinCurve.points.size(), 0);
    }

    void correlationBasics()
    {
        const Spectrum s = sampled(100, 8950, 1, [](int, double e) { return smoothEdge(e, 9000); });
        XafsSpectrum a(s, "a", 1, 1, 0, SuggestElm());
        const XafsSpectrum copy = a;
        QVERIFY(near(a.correlation(0, copy, false), 1, 1e-12));
        QVERIFY(near(a.correlation(0, copy, true), 1, 1e-12));
        // no overlap
        QCOMPARE(a.correlation(500, copy, false), 0.0);
        // a NaN in the series is passed over
        XafsSpectrum b = a;
        // Only the singly normalised curve is changed, and the last argument of false makes
        // correlation use that one.
        b.normalized.points[10].setY(qQNaN());
        const double c = b.correlation(0, copy, false);
        QVERIFY(std::isfinite(c));
        QVERIFY(c > 0.99);
    }

    void findShiftRecoversShift_data()
    {
        QTest::addColumn<double>("shift");
        QTest::addColumn<bool>("dbl");
        QTest::addColumn<double>("tolerance");
        // A shift of 2 lies on the grid of the first pass, so it is met almost exactly. The other
        // shifts lie between grid points and can be found only to about the smallest step, 0.01.
        QTest::newRow("grid shift") << 2.0 << false << 1e-9;
        QTest::newRow("grid shift dbl") << 2.0 << true << 1e-9;
        QTest::newRow("off grid") << 2.37 << false << 0.02;
        QTest::newRow("off grid negative dbl") << -4.61 << true << 0.02;
    }
    void findShiftRecoversShift()
    {
        QFETCH(double, shift);
        QFETCH(bool, dbl);
        QFETCH(double, tolerance);
        const Spectrum refS = sampled(120, 8940, 1, [](int, double e) { return smoothEdge(e, 9000); });
        // The sample's edge lies higher than the reference's by the shift, so a positive result
        // means that the sample sits at higher energy.
        const Spectrum sampleS = sampled(120, 8940, 1, [shift](int, double e) { return smoothEdge(e, 9000 + shift); });
        const XafsSpectrum ref(refS, "ref", 1, 1, 0, SuggestElm());
        const XafsSpectrum sample(sampleS, "sample", 1, 1, 0, SuggestElm());
        bool ok = false;
        const double found = sample.findShift(ref, 10, 1, 0.01, dbl, &ok);
        QVERIFY(ok);
        QVERIFY2(near(found, shift, tolerance), qPrintable(QString::number(found, 'g', 12)));
    }

    void findShiftRefusesBadSteps_data()
    {
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("minStep");
        const double nan = qQNaN();
        QTest::newRow("step below minStep") << 10.0 << 0.001 << 0.01;
        QTest::newRow("step 0") << 10.0 << 0.0 << 0.01;
        QTest::newRow("minStep 0") << 10.0 << 1.0 << 0.0;
        QTest::newRow("both 0") << 10.0 << 0.0 << 0.0;
        // -1 is larger than -2, so a check that only compares the step with the smallest step
        // would let this row through.
        QTest::newRow("negative step") << 10.0 << -1.0 << -2.0;
        QTest::newRow("negative minStep") << 10.0 << 1.0 << -0.01;
        QTest::newRow("nan step") << 10.0 << nan << 0.01;
        QTest::newRow("nan minStep") << 10.0 << 1.0 << nan;
        QTest::newRow("infinite step") << 10.0 << qInf() << 0.01;
        QTest::newRow("infinite range") << qInf() << 1.0 << 0.01;
        QTest::newRow("nan range") << nan << 1.0 << 0.01;
        // Near 1e17 neighbouring doubles are 16 apart, so adding a step of 1 changes nothing and a
        // loop counting that way would never end. At 1e12 it would move, but would need about 2e12
        // steps.
        QTest::newRow("huge range") << 1e17 << 1.0 << 0.01;
        QTest::newRow("huge range ratio") << 1e12 << 1.0 << 0.01;
        QTest::newRow("negative range") << -5.0 << 1.0 << 0.01;
    }
    void findShiftRefusesBadSteps()
    {
        QFETCH(double, range);
        QFETCH(double, step);
        QFETCH(double, minStep);
        const Spectrum s = sampled(100, 8950, 1, [](int, double e) { return smoothEdge(e, 9000); });
        const XafsSpectrum a(s, "a", 1, 1, 0, SuggestElm());
        QElapsedTimer t;
        t.start();
        // Starts as true, so the refusal has to write false itself. The result alone would not
        // tell, since 0 is also the right shift of a spectrum against itself.
        bool ok = true;
        QCOMPARE(a.findShift(a, range, step, minStep, false, &ok), 0.0);
        QVERIFY(!ok);
        // A bound on time, because a bad step accepted by mistake would show as an endless search
        // more often than as a wrong number.
        QVERIFY(t.elapsed() < 2000);
    }

    void findShiftWithoutOverlapFails()
    {
        const XafsSpectrum a(sampled(50, 8950, 1, [](int, double e) { return smoothEdge(e, 8970); }), "a", 1, 1,
                             0, SuggestElm());
        const XafsSpectrum far(sampled(50, 20000, 1, [](int, double e) { return smoothEdge(e, 20020); }), "b", 1,
                               1, 0, SuggestElm());
        bool ok = true;
        // centred on midx - ref.midx, the search does overlap: make the edge positions equal
        XafsSpectrum b = far;
        // Equal edge positions put the centre of the search at 0. Shifts of up to 10 cannot bring
        // 8950 to 8999 together with 20000 to 20049, so no shift gives an overlap.
        b.midx = a.midx;
        QCOMPARE(a.findShift(b, 10, 1, 0.1, false, &ok), 0.0);
        QVERIFY(!ok);
        // A reference without points has no curve to compare with and must fail in the same way.
        const XafsSpectrum empty;
        QCOMPARE(a.findShift(empty, 10, 1, 0.1, false, &ok), 0.0);
        QVERIFY(!ok);
    }

    void findShiftPassesStayCentred()
    {
        // the best of the coarse pass is kept when the finer passes, centred on
        // midx - ref.midx, cannot reach it
        const Spectrum refS = sampled(120, 8940, 1, [](int, double e) { return smoothEdge(e, 9000); });
        const Spectrum sampleS = sampled(120, 8940, 1, [](int, double e) { return smoothEdge(e, 9006); });
        const XafsSpectrum ref(refS, "ref", 1, 1, 0, SuggestElm());
        XafsSpectrum sample(sampleS, "sample", 1, 1, 0, SuggestElm());
        // The true shift is 6 and the first pass, 10 either side in steps of 1, lands on it. Finer
        // passes narrow around 0 and see only worse matches, so the best value has to be carried
        // from pass to pass.
        sample.midx = ref.midx; // centre 0
        bool ok = false;
        const double found = sample.findShift(ref, 10, 1, 0.01, false, &ok);
        QVERIFY(ok);
        QVERIFY2(near(found, 6, 1e-9), qPrintable(QString::number(found, 'g', 12)));
    }
};

LUMORA_TEST_MAIN(TestXafsSpectrum)
#include "tst_XafsSpectrum.moc"
