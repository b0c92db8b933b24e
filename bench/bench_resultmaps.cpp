// Result maps: the colour-scale pass over every map of the analyzer (three renders per map)
// against rendering each map once with its settings in place, and a paint of the main
// display with a large selected map and its statistics shown.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <vector>

#include "Analyzer.h"
#include "Body.h"
#include "ColorBar.h"
#include "ChCoord.h"
#include "ColorTables.h"
#include "ImageOverlay.h"
#include "ImgDispA.h"
#include "LCFReference.h"
#include "Stats.h"
#include "TiffData.h"

namespace {

void fillMap(Analyzed2DRes& m, int n, double off)
{
    AnalyzeCond ac;
    ac.set(n, n, 0, 0, QRectF(0, 0, n, n));
    m.setAnalyzeCond(ac);
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++)
            m.setData(x, y, 0, 0, off + 0.001 * x + 0.002 * y);
    m.genImg();
}

QList<Analyzed2DRes*> passMaps(Analyzer& a)
{
    QList<Analyzed2DRes*> l;
    for (LCFReference* r : a.lcfRefs)
        l << r->maps.at(0) << r->maps.at(1);
    l << &a.zansaMap << &a.dEdgeMap << &a.dMutMap << &a.restMap << &a.ratiMap;
    return l;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
        .count();
}

// Alternates the pass (each map rendered once) and the three setters one after the other
// (three renders a map) on the same maps; medians in ms.
void BM_ColorScalePass(benchmark::State& state)
{
    const int n = int(state.range(0));
    ColorBar bar;
    mainColorBar = &bar;
    Analyzer a;
    int k = 0;
    for (Analyzed2DRes* m : passMaps(a))
        fillMap(*m, n, k++);
    a.FixedScale->setChecked(true);
    std::vector<double> pass, threeSetters;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        a.colorScaleChanged();
        pass.push_back(msSince(t0));
        t0 = std::chrono::steady_clock::now();
        for (Analyzed2DRes* m : passMaps(a)) {
            m->setFixedScale(true);
            m->setScale(0, 1);
            m->setUpperLimit(false, 0);
        }
        threeSetters.push_back(msSince(t0));
    }
    state.counters["pass_ms"] = median(pass);
    state.counters["three_setters_ms"] = median(threeSetters);
    state.counters["speed_up"] = median(pass) > 0 ? median(threeSetters) / median(pass) : 0;
    state.counters["maps"] = double(passMaps(a).size());
    mainColorBar = nullptr;
}

// One paint of the main display: a 2048 x 2048 image with "a2d dEdge" over it, the
// statistics window shown with its range marks over the image, at the given "A. Step"
// (-1: "A. Step" 0 and no statistics, the paint alone).
void BM_PaintWithStatistics(benchmark::State& state)
{
    const int n = 2048;
    const bool withStats = state.range(0) >= 0;
    const int step = std::max(0, int(state.range(0)));
    Body b;
    auto* d = new TiffData;
    d->type = FloatData;
    d->width = n;
    d->height = n;
    for (int y = 0; y < n; ++y)
        d->rows.append(new float[size_t(n)]());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            d->setValue(x, y, 100 + x % 7 + y % 5);
    d->energy = 9000;
    b.i1Images << d;
    b.imgW = b.imgH = n;
    b.aHWidth_->setText(QString::number(step));
    b.aVWidth_->setText(QString::number(step));
    b.dispA->resize(800, 800);
    b.dispA->setData(d);
    b.dispA->resetImageViewWindow();
    fillMap(b.analyzer->dEdgeMap, n, 0);
    b.ShowResAnalysis->setChecked(true);
    b.selectedNewRef();
    if (withStats) {
        b.stats.show();
        b.showStatistics();
        b.statsRangeOn = true;
        b.stats.ShowOverImage->setChecked(true);
    }
    QImage shot(b.dispA->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        b.dispA->render(&shot);
        benchmark::DoNotOptimize(shot.bits());
    }
    b.dispA->clearData();
}
}

// The statistics' marks of a 2048 x 2048 map in an 800 x 800 picture: the batched
// drawing against one painter call per mark, alternating, medians of 5 rounds.
// range(0): the box's half width.
void BM_MarksInRange(benchmark::State& state)
{
    const int n = 2048, half = int(state.range(0));
    Analyzed2DRes map;
    AnalyzeCond ac;
    ac.set(n, n, 0, 0, QRectF(0, 0, n, n));
    map.setAnalyzeCond(ac);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            map.setData(x, y, 0, 0, (x * 7 + y * 3) % 10);
    ChCoord c;
    c.setWindow(0, 0, 800, 800);
    c.setRealRange(0, 0, n, n);
    QImage a(800, 800, QImage::Format_RGB32), b(800, 800, QImage::Format_RGB32);
    std::vector<double> tOne, tBatched;
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            a.fill(Qt::black);
            auto t0 = clock::now();
            {
                QPainter p(&a);
                p.setPen(QColor(255, 200, 200));
                AnalyzeCond w = ac;
                w.rewind();
                do {
                    const double v = map.valueAt(w.ix, w.iy);
                    if (v >= 2 && v <= 6)
                        p.drawRect(screenRectOf(c, double(w.ix) - half, double(w.iy) - half,
                                                2.0 * half, 2.0 * half));
                } while (w.next());
            }
            tOne.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
            b.fill(Qt::black);
            t0 = clock::now();
            {
                QPainter p(&b);
                p.setPen(QColor(255, 200, 200));
                benchmark::DoNotOptimize(drawPointsInRange(&p, c, map, ac, half, half, 2, 6));
            }
            tBatched.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
        }
    }
    if (a != b)
        state.SkipWithError("the pictures differ");
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["one_call_per_mark_ms"] = median(tOne);
    state.counters["batched_ms"] = median(tBatched);
    state.counters["speed_up"] = median(tOne) / median(tBatched);
}

BENCHMARK(BM_ColorScalePass)->Arg(512)->Arg(2048)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarksInRange)->Arg(0)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWithStatistics)->Arg(-1)->Arg(0)->Arg(10)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return bench::runOffscreen(argc, argv);
}
