// Colour lookup of every pixel of a display image: the per-pixel cost of recolouring.
#include <benchmark/benchmark.h>

#include <vector>

static void BM_PixelLoop(benchmark::State& state)
{
    std::vector<double> values(1 << 20);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = double(i % 1000) / 1000.0;
    for (auto _ : state) {
        unsigned sum = 0;
        for (double v : values)
            sum += unsigned(v * 255.0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PixelLoop);
BENCHMARK_MAIN();
