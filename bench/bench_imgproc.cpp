// The image processor's pipeline at 512 x 512 and 2048 x 2048: edge detection (with the
// binarisation that follows it), binarisation alone, one score, one comparison drawing,
// one plane drawing and a climb of 10 steps.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QApplication>
#include <cmath>
#include <map>
#include <memory>

#include "ColorTables.h"
#include "ImgProc.h"
#include "TiffData.h"

namespace {

// A float image of a broad Gaussian blob moved by (d, d) from the centre, on a zero
// background (a raised one gives the edge image a frame brighter than the blob).
std::unique_ptr<TiffData> blobImage(int side, int d)
{
    auto img = std::make_unique<TiffData>();
    img->type = FloatData;
    img->width = img->height = side;
    const double s2 = 2.0 * (side / 10.0) * (side / 10.0);
    for (int y = 0; y < side; ++y) {
        auto* row = new float[size_t(side)];
        for (int x = 0; x < side; ++x) {
            const double u = x - side / 2.0 - d, v = y - side / 2.0 - d;
            row[x] = float(1000 * std::exp(-(u * u + v * v) / s2));
        }
        img->rows.append(row);
    }
    return img;
}

// A processor holding the reference of the centred blob and the binary image of the blob
// moved by (10, 10), so that a climb from (0, 0) takes 10 diagonal steps.
struct Fixture {
    std::unique_ptr<TiffData> ref, moved;
    std::unique_ptr<ImgProc> proc;
    explicit Fixture(int side) : ref(blobImage(side, 0)), moved(blobImage(side, 10))
    {
        proc = std::make_unique<ImgProc>();
        proc->EdgeDetect->setChecked(true);
        proc->ASetShift->setChecked(false);
        proc->AAutoShift->setChecked(false);
        proc->giveData(ref.get());
        proc->setRefBin();
        proc->giveData(moved.get());
    }
};

Fixture& fixture(int side)
{
    static std::map<int, std::unique_ptr<Fixture>> all;
    auto& f = all[side];
    if (!f)
        f = std::make_unique<Fixture>(side);
    return *f;
}

void BM_EdgeDetectAndBinarize(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    // Without a reference the comparison drawings stop at once.
    ImgProc p;
    p.EdgeDetect->setChecked(true);
    p.BinaryImage->setChecked(false);
    for (auto _ : state) {
        p.giveData(f.moved.get());
        benchmark::DoNotOptimize(p.edge);
    }
}

void BM_Binarize(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    for (auto _ : state) {
        f.proc->binarize();
        benchmark::DoNotOptimize(f.proc->bin);
    }
}

void BM_Score(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.proc->scoreAt(-3, -4));
}

void BM_CompareDrawing(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    f.proc->Compare->setChecked(true);
    f.proc->AAutoShift->setChecked(false);
    f.proc->ShiftX->setText(QStringLiteral("-3"));
    f.proc->ShiftY->setText(QStringLiteral("-4"));
    for (auto _ : state) {
        f.proc->drawOnImage();
        benchmark::DoNotOptimize(f.proc->displayImage);
    }
}

void BM_PlaneDrawing(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    f.proc->Compare->setChecked(false);
    for (auto _ : state) {
        f.proc->drawOnImage();
        benchmark::DoNotOptimize(f.proc->displayImage);
    }
    f.proc->Compare->setChecked(true);
}

void BM_Climb10Steps(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    for (auto _ : state) {
        f.proc->ShiftX->setText(QStringLiteral("0"));
        f.proc->ShiftY->setText(QStringLiteral("0"));
        f.proc->autoShiftBinImg0();
    }
    if (f.proc->ShiftX->text() != QLatin1String("-10") || f.proc->ShiftY->text() != QLatin1String("-10"))
        state.SkipWithError("the climb did not reach (-10, -10)");
}
}

BENCHMARK(BM_EdgeDetectAndBinarize)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Binarize)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Score)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CompareDrawing)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PlaneDrawing)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Climb10Steps)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv);
}
