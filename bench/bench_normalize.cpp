// Normalising one spectrum is the inner loop of every two-dimensional scan: one
// XafsSpectrum is built and normalised per scan step.
#include <benchmark/benchmark.h>

#include "XafsSpectrum.h"

#include <cmath>

namespace {
// A Cu K edge over 8800..9200 eV with a Victoreen-like background and a little noise.
Spectrum edgeSpectrum(int n, double shift = 0)
{
    Spectrum s;
    const double e0 = 8800, e1 = 9200;
    for (int i = 0; i < n; ++i) {
        const double e = e0 + (e1 - e0) * i / (n - 1);
        const double lam = 12398.424360387684 / e;
        const double bg = 0.1 + 0.02 * lam * lam * lam;
        const double edge = 0.5 * (1 + std::tanh((e - 8985 - shift) / 2.5));
        s.add(e, bg + 0.8 * edge + 0.002 * std::sin(i * 1.7));
    }
    return s;
}

SuggestElm cuK()
{
    SuggestElm se;
    se.valid = true;
    se.E0 = 8984.36029;
    return se;
}

void BM_Normalize(benchmark::State& state)
{
    const Spectrum s = edgeSpectrum(int(state.range(0)));
    const int lines = int(state.range(1));
    const SuggestElm se = cuK();
    for (auto _ : state) {
        XafsSpectrum x(s, QStringLiteral("pixel"), lines, lines, 0, se);
        benchmark::DoNotOptimize(x.dMut);
    }
    state.SetLabel(lines ? "linear" : "victoreen");
}
BENCHMARK(BM_Normalize)->ArgsProduct({{100, 200, 400}, {1, 0}})->Unit(benchmark::kMicrosecond);

void BM_FindShift(benchmark::State& state)
{
    const int n = int(state.range(0));
    const XafsSpectrum standard(edgeSpectrum(n), QStringLiteral("std"), 1, 1, 0, cuK());
    const XafsSpectrum sample(edgeSpectrum(n, 2.37), QStringLiteral("sample"), 1, 1, 0, cuK());
    for (auto _ : state) {
        bool ok = false;
        benchmark::DoNotOptimize(sample.findShift(standard, 10, 1, 0.01, false, &ok));
    }
}
BENCHMARK(BM_FindShift)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
