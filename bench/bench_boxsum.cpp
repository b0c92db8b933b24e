// Box sums over a large detector image, and reading a stack of 16-bit 2048 x 2048 TIFF
// files through TiffData against a bare libtiff scanline loop over the same files; both
// keep the stack they read until the pass ends, as a loader does.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <tiffio.h>
#include <vector>

#include "SaveTiff.h"
#include "TiffData.h"

namespace {
constexpr int Side = 2048;
constexpr int StackSize = 8;

void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

struct Stack {
    QTemporaryDir dir;
    QStringList files;
    Stack()
    {
        std::vector<quint16> px(size_t(Side) * Side);
        SaveTiff st;
        for (int k = 0; k < StackSize; ++k) {
            for (size_t i = 0; i < px.size(); ++i)
                px[i] = quint16((i * 2654435761u + k * 977u) >> 16);
            const QString f = dir.filePath(QString("img%1.tif").arg(k));
            st.writeTiff16(f, Side, Side, px.data(), qint64(px.size()));
            files << f;
        }
    }
};

Stack& stack()
{
    static Stack s;
    return s;
}

TiffData* loaded()
{
    static std::unique_ptr<TiffData> d;
    if (!d) {
        d.reset(new TiffData);
        d->readFile(stack().files.first());
    }
    return d.get();
}
}

static void BM_BoxSum(benchmark::State& state)
{
    qInstallMessageHandler(dropMessages);
    const TiffData* d = loaded();
    const int hw = int(state.range(0));
    for (auto _ : state) {
        double s = 0;
        for (int y = 0; y < Side; y += 64)
            for (int x = 0; x < Side; x += 64)
                s += d->boxSum(x, y, hw, hw, true);
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * (Side / 64) * (Side / 64));
}
BENCHMARK(BM_BoxSum)->Arg(0)->Arg(2)->Arg(10)->Arg(50);

namespace {

// A loader keeps every image of the stack: each pass reads all files and keeps them until
// the pass ends, so both loops pay for fresh memory as a loader does.
void readStackTiffData(const QStringList& files, std::vector<std::unique_ptr<TiffData>>& kept)
{
    for (const QString& f : files) {
        kept.emplace_back(new TiffData);
        const bool ok = kept.back()->readFile(f);
        benchmark::DoNotOptimize(ok);
    }
}

// The least such a loader must do: open, read every row into its own fresh, uninitialised
// buffer, keep it, close.
void readStackBare(const std::vector<QByteArray>& names, std::vector<void*>& kept)
{
    for (const QByteArray& n : names) {
        TIFF* t = TIFFOpen(n.constData(), "r");
        if (!t)
            continue;
        uint32_t h = 0;
        TIFFGetFieldDefaulted(t, TIFFTAG_IMAGELENGTH, &h);
        const tmsize_t ls = TIFFScanlineSize(t);
        for (uint32_t y = 0; y < h; ++y) {
            void* row = _TIFFmalloc(ls);
            TIFFReadScanline(t, row, y, 0);
            kept.push_back(row);
        }
        TIFFClose(t);
    }
    benchmark::DoNotOptimize(kept.data());
}

void freeBare(std::vector<void*>& kept)
{
    for (void* r : kept)
        _TIFFfree(r);
    kept.clear();
}

// Gives freed pages back, so that every pass reads into fresh memory whatever the
// allocator kept from the pass before.
void releaseFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

std::vector<QByteArray> encodedNames(const QStringList& files)
{
    std::vector<QByteArray> names;
    for (const QString& f : files)
        names.push_back(QFile::encodeName(f));
    return names;
}

double medianOf(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}
}

static void BM_ReadStackTiffData(benchmark::State& state)
{
    qInstallMessageHandler(dropMessages);
    const QStringList& files = stack().files;
    for (auto _ : state) {
        std::vector<std::unique_ptr<TiffData>> kept;
        readStackTiffData(files, kept);
        state.PauseTiming();
        kept.clear();
        releaseFreedMemory();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * files.size());
}
BENCHMARK(BM_ReadStackTiffData)->Unit(benchmark::kMillisecond);

static void BM_ReadStackBareLibtiff(benchmark::State& state)
{
    const std::vector<QByteArray> names = encodedNames(stack().files);
    std::vector<void*> kept;
    for (auto _ : state) {
        readStackBare(names, kept);
        state.PauseTiming();
        freeBare(kept);
        releaseFreedMemory();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_ReadStackBareLibtiff)->Unit(benchmark::kMillisecond);

// The reader and the floor alternate pass by pass on the same files; the counters are the
// medians over the passes (ms per stack) and their ratio.
static void BM_ReadStackInterleaved(benchmark::State& state)
{
    qInstallMessageHandler(dropMessages);
    const QStringList& files = stack().files;
    const std::vector<QByteArray> names = encodedNames(files);
    std::vector<double> reader, floor;
    using Clock = std::chrono::steady_clock;
    auto passReader = [&] {
        std::vector<std::unique_ptr<TiffData>> kept;
        const auto t0 = Clock::now();
        readStackTiffData(files, kept);
        reader.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        kept.clear();
        releaseFreedMemory();
    };
    auto passFloor = [&] {
        std::vector<void*> kept;
        const auto t0 = Clock::now();
        readStackBare(names, kept);
        floor.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        freeBare(kept);
        releaseFreedMemory();
    };
    bool readerFirst = true;
    for (auto _ : state) {
        // the order changes every round, so neither always runs on a warm cache
        if (readerFirst) {
            passReader();
            passFloor();
        } else {
            passFloor();
            passReader();
        }
        readerFirst = !readerFirst;
    }
    const double r = medianOf(reader), f = medianOf(floor);
    state.counters["reader_ms"] = r;
    state.counters["floor_ms"] = f;
    state.counters["ratio"] = f > 0 ? r / f : 0;
}
BENCHMARK(BM_ReadStackInterleaved)->Unit(benchmark::kMillisecond)->Iterations(15);

BENCHMARK_MAIN();
