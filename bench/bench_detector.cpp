// The detector tools of the main window on a stack of 100 images of 2048 x 2048 (16 bit):
// the sum-up with two ranges over the whole image (A. Step 0 and 2), its map picture and
// file included, and the dark check with the default settings (histogram of every pixel,
// 1024 hot pixels tracked, five files written).
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "Analyzer.h"
#include "Analyzer2.h"
#include "Body.h"
#include "CfgFile.h"
#include "ColorTables.h"
#include "ImgDispA.h"
#include "SumUpCtrl.h"
#include "TiffData.h"

namespace {

constexpr int side = 2048;
constexpr int images = 100;

// Noise below the dark threshold, with every 4096th pixel hot in every image.
TiffData* noiseImage(unsigned seed)
{
    auto* img = new TiffData;
    img->type = ItexData16;
    img->width = img->height = side;
    unsigned s = seed * 2654435761u + 1;
    for (int y = 0; y < side; ++y) {
        auto* row = new quint16[size_t(side)];
        for (int x = 0; x < side; ++x) {
            s = s * 1664525u + 1013904223u;
            row[x] = quint16(1000 + (s >> 16) % 15000);
            if (((y * side + x) & 4095) == 0)
                row[x] = 40000;
        }
        img->rows.append(row);
    }
    return img;
}

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<Body> body;
    Fixture()
    {
        for (const char* k : {"USE_SERVER", "USE_TCP", "USE_STARS"})
            globalCfg.define(QString::fromLatin1(k), QStringLiteral("0"), QStringLiteral("0"));
        body = std::make_unique<Body>();
        for (int k = 0; k < images; ++k)
            body->i1Images << noiseImage(unsigned(k));
        body->imgW = body->imgH = side;
        body->dispA->setSelectedArea(0, 0, side, side);
        SumUpCtrl* c = body->analyzer->SumUpC;
        c->SumUpFrom->setText(QStringLiteral("0"));
        c->SumUpTo->setText(QStringLiteral("50"));
        c->add();
        c->SumUpFrom->setText(QStringLiteral("50"));
        c->SumUpTo->setText(QStringLiteral("100"));
        c->add();
        old = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    ~Fixture()
    {
        body.reset();
        QDir::setCurrent(old);
    }
    QString old;
};

std::unique_ptr<Fixture> theFixture;  // ends before the application does

Fixture& fixture()
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    return *theFixture;
}

void BM_SumUpTwoRanges(benchmark::State& state)
{
    Fixture& f = fixture();
    f.body->aHWidth_->setText(QString::number(state.range(0)));
    f.body->aVWidth_->setText(QString::number(state.range(0)));
    for (auto _ : state) {
        f.body->doSumUp();
        benchmark::DoNotOptimize(f.body->analyzer->sumUpMap.data.data());
    }
    if (f.body->analyzer->sumUpMap.width() != side)
        state.SkipWithError("no map");
}

void BM_DarkCheck(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        f.body->darkCheck();
    if (!QFileInfo::exists(QStringLiteral("dark-allDarkPoints.dat")))
        state.SkipWithError("no dark points");
}
}

BENCHMARK(BM_SumUpTwoRanges)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DarkCheck)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv, [] { theFixture.reset(); });
}
