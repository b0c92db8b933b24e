// The quick edge analyses at one scan point, and the feature-value maps of a scan.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include "EdgeAnalyses.h"
#include "FeatureValueAnalysis.h"
#include "FVData.h"
#include "FVView.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cmath>

namespace {
using bench::cuK;
using bench::edgeSpectrum;

// The analyzer's default comparison step: 8850..9150 eV in 0.01 eV, 1 from 9000 eV.
XafsSpectrum defaultStep()
{
    Spectrum c;
    // The sum of 0.01 steps gathers rounding error, so the jump sits on the first e that is not
    // below 9000, which may be a step off the exact value; the span gives about 300 / 0.01 = 30000
    // points.
    for (double e = 8850; e < 9150; e += 0.01)
        c.add(e, e < 9000 ? 0 : 1);
    return XafsSpectrum(c, QStringLiteral("DEdge Step"), 1, 1, 0, SuggestElm());
}

// One comparison point at the form's defaults: full range 20 eV, steps 1 and 0.1 eV.
void BM_DEdgeComparison(benchmark::State& state)
{
    // The first argument picks the reference and the second the sample's point count, so the
    // registration below makes 2 x 2 = 4 runs.
    const bool againstStep = state.range(0) == 0;
    const XafsSpectrum ref = againstStep ? defaultStep()
                                         : XafsSpectrum(edgeSpectrum(200), QStringLiteral("file"), 1, 1, 0, SuggestElm());
    const XafsSpectrum sample(edgeSpectrum(int(state.range(1)), 2.37), QStringLiteral("S"), 1, 1, 0.5, cuK());
    // Both spectra are built before the loop, so only the shift search is timed.
    for (auto _ : state) {
        const AnalyzeAnswer r =
            edgeShift(sample, cuK(), false, 0.5, ref, 10, 1, 0.1, true);
        benchmark::DoNotOptimize(r.dEdge);
    }
    state.SetLabel(againstStep ? "step, 30000 points" : "file, 200 points");
}
BENCHMARK(BM_DEdgeComparison)->ArgsProduct({{0, 1}, {100, 400}})->Unit(benchmark::kMicrosecond);

void BM_DEdgeMidPoint(benchmark::State& state)
{
    const XafsSpectrum sample(edgeSpectrum(100, 2.37), QStringLiteral("S"), 1, 1, 0.5, cuK());
    // Benchmark arguments are integers, so the ratio comes in tenths: 5 gives 0.5 and 3 gives 0.3.
    const double ratio = state.range(0) / 10.0;
    for (auto _ : state) {
        const AnalyzeAnswer r =
            edgeShift(sample, cuK(), true, ratio, XafsSpectrum(), 10, 1, 0.1, true);
        benchmark::DoNotOptimize(r.dEdge);
    }
}
BENCHMARK(BM_DEdgeMidPoint)->Arg(5)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_ResidualAndFeature(benchmark::State& state)
{
    const XafsSpectrum sample(edgeSpectrum(100, 2.37), QStringLiteral("S"), 1, 1, 0.5, cuK());
    // The two analyses share one loop, so the reported time is their sum.
    for (auto _ : state) {
        benchmark::DoNotOptimize(residualAbsorption(sample, 1, 8200).raRest);
        benchmark::DoNotOptimize(featureValues(sample, cuK(), 0.01, 1).z);
    }
}
BENCHMARK(BM_ResidualAndFeature)->Unit(benchmark::kMicrosecond);

// Both maps of 10,000 points at the default kernel, the two PNG files included.
void BM_FVUpdateMap(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    FVData d;
    // x runs within 0.2..0.7 and z within 9000..9020 while y stays fixed; i = 0 gives x = 0.2 and
    // z = 9020.
    for (int i = 0; i < 10000; ++i) {
        FeatureValue fv;
        fv.x = 0.2 + 0.5 * std::fabs(std::sin(i * 0.37));
        fv.y = 8990;
        fv.z = 9000 + 20 * std::fabs(std::cos(i * 0.11));
        d.add(fv);
    }
    // The view keeps a bare pointer to d, so d is declared first and outlives it.
    FVView v;
    v.fvData = &d;
    for (auto _ : state)
        v.updateMap();
    // Goes back before dir is destroyed, which deletes the directory.
    QDir::setCurrent(old);
}
BENCHMARK(BM_FVUpdateMap)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    // Must precede the application, whose constructor picks the platform plugin; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
