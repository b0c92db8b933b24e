// Normalising one spectrum is the inner loop of every two-dimensional scan: one
// XafsSpectrum is built and normalised per scan step.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include "XafsSpectrum.h"

#include <cmath>

namespace {
using bench::cuK;
using bench::edgeSpectrum;

// The input spectrum and the element are prepared once, outside the loop, so the time covers only
// building and destroying the XafsSpectrum.
void BM_Normalize(benchmark::State& state)
{
    const Spectrum s = edgeSpectrum(int(state.range(0)));
    // One value serves as both line arguments: 1 is labelled linear, 0 victoreen.
    const int lines = int(state.range(1));
    const SuggestElm se = cuK();
    for (auto _ : state) {
        XafsSpectrum x(s, QStringLiteral("pixel"), lines, lines, 0, se);
        benchmark::DoNotOptimize(x.dMut);
    }
    state.SetLabel(lines ? "linear" : "victoreen");
}
BENCHMARK(BM_Normalize)->ArgsProduct({{100, 200, 400}, {1, 0}})->Unit(benchmark::kMicrosecond);

// Both spectra are constructed before timing starts and are const, so each iteration repeats the
// same search on the same inputs, without the cost of normalising them.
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
