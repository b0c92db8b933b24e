// The per-point linear-combination fit: one call per scan step, fitted spectrum included.
// 200 energy points, 2 or 4 references, LCF and MLCF.
#include <benchmark/benchmark.h>

#include "LcfFit.h"

#include <cmath>

namespace {
const int kPoints = 200;

// A smoothstep climbs from 0 at e0 - 4 to 1 at e0 + 4, plus a raised-cosine bump centred at e0 + 2
// that vanishes 2 either side. At E = e0, t is 0.5 and u is -1, giving 0.5 without bump; at e0 + 2
// the step gives 0.84375 and the bump its full bumpH.
double edgeShape(double E, double e0, double bumpH)
{
    const double t = std::min(1.0, std::max(0.0, (E - (e0 - 4)) / 8));
    const double u = (E - (e0 + 2)) / 2;
    const double bump = std::fabs(u) < 1 ? bumpH * 0.5 * (1 + std::cos(3.14159265358979 * u)) : 0;
    return t * t * (3 - 2 * t) + bump;
}

const double kEdges[4] = {9000, 9001.5, 9003, 9004.5};
const double kBumps[4] = {0.3, 0.15, -0.1, 0.05};

// A k of 0 to 3 gives one pure reference and leaves f unread, so nullptr will do there; a negative
// k sums all four shapes weighted by f.
Spectrum gridOf(int k, const double* f)
{
    Spectrum s;
    for (int i = 0; i < kPoints; ++i) {
        const double E = 8950 + 0.5 * i;
        double v = 0.1 + 1e-5 * E;
        if (k >= 0) {
            v += edgeShape(E, kEdges[k], kBumps[k]);
        } else {
            for (int j = 0; j < 4; ++j)
                v += f[j] * edgeShape(E, kEdges[j], kBumps[j]);
            // A fixed ripple, identical on every run, that the pure references do not contain.
            v += 0.002 * std::sin(i * 1.7);
        }
        s.add(E, v);
    }
    return s;
}

void BM_FitLcf(benchmark::State& state)
{
    const int n = int(state.range(0));
    const LcfVariant variant = state.range(1) ? LcfVariant::Mlcf : LcfVariant::Lcf;
    const double f[4] = {0.4, 0.3, 0.2, 0.1};
    const XafsSpectrum s(gridOf(-1, f), QStringLiteral("pixel"), 1, 1, 0, SuggestElm());
    QList<LcfRefInput> refs;
    for (int k = 0; k < 4; ++k) {
        LcfRefInput in;
        // All four references stay in the list; with n = 2, the shapes weighted 0.2 and 0.1 in the
        // mixture have no enabled counterpart.
        in.use = k < n;
        in.spectrum = XafsSpectrum(gridOf(k, nullptr), QStringLiteral("ref"), 1, 1, 0, SuggestElm());
        in.spectrum.useShift = true;
        refs << in;
    }
    int failures = 0;
    for (auto _ : state) {
        const AnalyzeAnswer r = fitLcf(s, refs, 0, 30000, SuggestElm(), true, variant);
        failures += r.isResult() ? 0 : 1;
        benchmark::DoNotOptimize(r.z);
    }
    if (failures)
        state.SkipWithError("the fit failed");
    state.SetLabel(variant == LcfVariant::Mlcf ? "MLCF" : "LCF");
    state.counters["points/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FitLcf)->ArgsProduct({{2, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
