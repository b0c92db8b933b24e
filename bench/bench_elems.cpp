// The element analysis at one scan point: 400 points and 1 or 8 element rows.
#include <benchmark/benchmark.h>

#include "ElemAnalysis.h"

#include <cmath>

namespace {
// Eight edges between 7000 and 7400 eV, 1 eV apart points, with a little noise.
const double kEdges[8] = {7040, 7080, 7120, 7160, 7200, 7240, 7280, 7320};

XafsSpectrum sample()
{
    Spectrum s;
    for (int i = 0; i < 400; i++) {
        const double e = 7000 + i;
        double mu = 1 + 0.001 * std::sin(i * 1.7);
        for (double edge : kEdges)
            mu += e > edge ? 0.1 : 0;
        s.add(e, mu);
    }
    return XafsSpectrum(s, QStringLiteral("S"), 1, 1, 0, SuggestElm());
}

void BM_ElemAnalysis(benchmark::State& state)
{
    const XafsSpectrum s = sample();
    QList<ElemRowInput> rows;
    for (int r = 0; r < state.range(0); r++)
        rows << ElemRowInput{kEdges[r] + 0.5, 20, kEdges[r] + 5, kEdges[r] + 15, 0.05, true};
    const ElemBgValues bg{0, 0, -1, -1};
    for (auto _ : state) {
        const ElemsAnswer a = elemAnalysis(s, rows, 0, bg, true);
        benchmark::DoNotOptimize(a.elemDMutN.constData());
    }
    state.SetLabel(QStringLiteral("%1 rows, 400 points").arg(state.range(0)).toStdString());
}
}

BENCHMARK(BM_ElemAnalysis)->Arg(1)->Arg(8)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
