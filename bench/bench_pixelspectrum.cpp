// One box spectrum, as the display computes it for every pointer move: an I1 and an I0
// stack of 16-bit images with a dark image, at box half widths 0, 2 and 10. The default
// stacks are 100 images of 512 x 512; LUMORA_BENCH_BIG=1 adds 200 images of 2048 x 2048
// (about 3.4 GB). The reference run takes every I0 sum through boxSumAtEnergy.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <tiffio.h>

#include "PixelSpectrum.h"
#include "TiffData.h"

namespace {
void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// A 16-bit record with rows allocated the way the TIFF reader allocates them.
TiffData* synthetic(int side, double energy, unsigned seed)
{
    auto* d = new TiffData;
    d->type = TiffData16;
    d->sampleFormat = 0;
    d->width = d->height = side;
    d->energy = energy;
    for (int y = 0; y < side; ++y) {
        auto* row = static_cast<quint16*>(_TIFFmalloc(tmsize_t(side) * 2));
        for (int x = 0; x < side; ++x)
            row[x] = quint16(((unsigned(x) * 2654435761u) ^ (unsigned(y) * 40503u) ^ seed) >> 20) + 1000;
        d->rows.append(row);
    }
    return d;
}

struct Measurement {
    QList<TiffData*> i1, i0;
    std::unique_ptr<TiffData> dark;
    int side;
    Measurement(int images, int side) : side(side)
    {
        for (int j = 0; j < images; ++j) {
            i1 << synthetic(side, 8900 + 0.5 * j, unsigned(j));
            i0 << synthetic(side, 8900 + 0.5 * j + 0.25, unsigned(j) + 7919u);
        }
        dark.reset(synthetic(side, 0, 12345u));
    }
    ~Measurement()
    {
        deleteTiffDataList(i1);
        deleteTiffDataList(i0);
    }
    PixelSpectrum input() const
    {
        PixelSpectrum ps;
        ps.i1 = i1;
        ps.i0 = i0;
        ps.imgW = ps.imgH = side;
        ps.dark = dark.get();
        ps.darkExpTime = 1000;
        return ps;
    }
};

Measurement& measurement(int images, int side)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Measurement>> cache;
    auto& m = cache[{images, side}];
    if (!m)
        m.reset(new Measurement(images, side));
    return *m;
}

// The pointer wanders over a few neighbouring pixels around the centre.
int wander(int side, qint64 i) { return side / 2 + int(i % 7) - 3; }
}

static void BM_BoxSpectrum(benchmark::State& state)
{
    qInstallMessageHandler(dropMessages);
    const int images = int(state.range(0)), side = int(state.range(1)), hw = int(state.range(2));
    const PixelSpectrum ps = measurement(images, side).input();
    qint64 i = 0;
    for (auto _ : state) {
        const int p = wander(side, i++);
        Spectrum s = ps.spectrum(p, p, hw, hw);
        benchmark::DoNotOptimize(s.points.data());
    }
    state.SetItemsProcessed(state.iterations() * images);
}

// The same spectrum with boxSumAtEnergy for every I1 image: two I0 box sums each.
static void BM_BoxSpectrumReference(benchmark::State& state)
{
    qInstallMessageHandler(dropMessages);
    const int images = int(state.range(0)), side = int(state.range(1)), hw = int(state.range(2));
    Measurement& m = measurement(images, side);
    qint64 i = 0;
    for (auto _ : state) {
        const int p = wander(side, i++);
        const double bd = m.dark->boxSum(p, p, hw, hw, true) / 1000 * 100;
        Spectrum s;
        for (const TiffData* img : std::as_const(m.i1)) {
            const double s1 = img->boxSum(p, p, hw, hw, true) - bd;
            const double s0 = boxSumAtEnergy(m.i0, img->energy, p, p, hw, hw, true) - bd;
            s.add(img->energy, s1 * s0 > 0 ? std::log(s0 / s1) : 1);
        }
        benchmark::DoNotOptimize(s.points.data());
    }
    state.SetItemsProcessed(state.iterations() * images);
}

static void registerAll()
{
    std::vector<std::pair<int, int>> sizes{{100, 512}};
    const char* big = std::getenv("LUMORA_BENCH_BIG");
    if (big && std::strcmp(big, "1") == 0)
        sizes.push_back({200, 2048});
    for (auto [images, side] : sizes)
        for (int hw : {0, 2, 10}) {
            benchmark::RegisterBenchmark("BM_BoxSpectrum", BM_BoxSpectrum)
                ->Args({images, side, hw})
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("BM_BoxSpectrumReference", BM_BoxSpectrumReference)
                ->Args({images, side, hw})
                ->Unit(benchmark::kMicrosecond);
        }
}

int main(int argc, char** argv)
{
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
