// The detector tools of the main window on a stack of 100 images of 2048 x 2048 (16 bit):
// the sum-up with two ranges over the whole image (A. Step 0 and 2), its map picture and
// file included, and the dark check with the default settings (histogram of every pixel,
// 1024 hot pixels tracked, five files written).
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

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

// The same sums taken point by point, every image at each point: the order of the
// walk's first version, kept here as the reference the row-wise sum-up is timed against.
void pointByPointSumUp(Body& b, Analyzed2DRes& map)
{
    AnalyzeCond ac;
    b.fillAnalyzeCond(&ac);
    map.clear();
    map.setAnalyzeCond(ac);
    const qsizetype n = b.i1Images.size();
    do {
        double sum = 0;
        for (const SumUpCtrl::Range& r : b.analyzer->SumUpC->ranges)
            for (qsizetype j = std::max<qsizetype>(r.from, 0); j < std::min<qsizetype>(r.to, n); ++j)
                sum += b.i1Images.at(j)->boxSum(ac.ix, ac.iy, ac.hw, ac.vw, b.oddSquare);
        map.setData(ac.ix, ac.iy, ac.hw, ac.vw, sum);
    } while (ac.next());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Rounds alternate between the point-by-point reference and doSumUp (picture and file
// included); medians of each.
void BM_SumUpTwoRanges(benchmark::State& state)
{
    Fixture& f = fixture();
    f.body->aHWidth_->setText(QString::number(state.range(0)));
    f.body->aVWidth_->setText(QString::number(state.range(0)));
    Analyzed2DRes reference;
    std::vector<double> tp, tr;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer t;
            t.start();
            pointByPointSumUp(*f.body, reference);
            tp.push_back(t.nsecsElapsed() * 1e-6);
            t.restart();
            f.body->doSumUp();
            tr.push_back(t.nsecsElapsed() * 1e-6);
            benchmark::DoNotOptimize(f.body->analyzer->sumUpMap.data.data());
        }
    }
    if (f.body->analyzer->sumUpMap.width() != side)
        state.SkipWithError("no map");
    if (reference.data != f.body->analyzer->sumUpMap.data)
        state.SkipWithError("the sums differ from the point-by-point reference");
    state.counters["point_by_point_ms"] = median(tp);
    state.counters["sum_up_ms"] = median(tr);
    state.counters["speed_up"] = median(tp) / median(tr);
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

BENCHMARK(BM_SumUpTwoRanges)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DarkCheck)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv, [] { theFixture.reset(); });
}
