// Box sums over a large detector image, and reading a stack of 16-bit 2048 x 2048 TIFF
// files through TiffData against a bare libtiff scanline loop over the same files.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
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

static void BM_ReadStackTiffData(benchmark::State& state)
{
    qInstallMessageHandler(dropMessages);
    const QStringList& files = stack().files;
    for (auto _ : state) {
        for (const QString& f : files) {
            TiffData d;
            const bool ok = d.readFile(f);
            benchmark::DoNotOptimize(ok);
        }
    }
    state.SetItemsProcessed(state.iterations() * files.size());
}
BENCHMARK(BM_ReadStackTiffData)->Unit(benchmark::kMillisecond);

// The same files with the least a reader must do: open, read every row into its own
// buffer, free, close.
static void BM_ReadStackBareLibtiff(benchmark::State& state)
{
    const QStringList& files = stack().files;
    std::vector<QByteArray> names;
    for (const QString& f : files)
        names.push_back(QFile::encodeName(f));
    for (auto _ : state) {
        for (const QByteArray& n : names) {
            TIFF* t = TIFFOpen(n.constData(), "r");
            uint32_t h = 0;
            TIFFGetFieldDefaulted(t, TIFFTAG_IMAGELENGTH, &h);
            const tmsize_t ls = TIFFScanlineSize(t);
            std::vector<void*> rows(h);
            for (uint32_t y = 0; y < h; ++y) {
                rows[y] = _TIFFmalloc(ls);
                TIFFReadScanline(t, rows[y], y, 0);
            }
            TIFFClose(t);
            benchmark::DoNotOptimize(rows.data());
            for (void* r : rows)
                _TIFFfree(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * files.size());
}
BENCHMARK(BM_ReadStackBareLibtiff)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
