// The two-dimensional scan of a 256 x 256 x 100 stack whose edge moves across x, box 1 x 1
// (65,536 points), edge shift by mid-point or against the default step: (a) the pure
// per-point functions on one thread (the point's spectrum and the analysis),
// (b) the whole scan through the main window on 1, 2, 4 and 8 pool threads, from the
// start to the completion report. The two alternate on the same data; medians of the
// rounds. goal = (b's points/s) / (threads x a's points/s). LUMORA_BENCH_SCAN_SIDE and
// _ROUNDS change the side and the rounds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "AnalyzeProc.h"
#include "Analyzer.h"
#include "Body.h"
#include "CfgFile.h"
#include "EdgeAnalyses.h"
#include "StartUp.h"
#include "ImgDispA.h"
#include "TiffData.h"

namespace {
void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

int envInt(const char* name, int def)
{
    const char* v = std::getenv(name);
    return v ? std::max(1, std::atoi(v)) : def;
}

TiffData* edgeImage(int side, double e)
{
    auto* d = new TiffData;
    d->type = FloatData;
    d->width = d->height = side;
    for (int y = 0; y < side; ++y) {
        auto* row = new float[size_t(side)];
        for (int x = 0; x < side; ++x) {
            const double edge = 8960 + 40.0 * x / side;
            const double mu = 0.4 + 0.001 * y + 1.0 / (1 + std::exp(-(e - edge) / 2));
            row[x] = float(1000 * std::exp(-mu));
        }
        d->rows.append(row);
    }
    d->energy = e;
    return d;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// (a): the point's spectrum with its normalisation and the analysis, every point.
double pureLoop(Body& body, double* sink)
{
    const PixelSpectrum ps = body.spectrumInput();
    const SuggestElm se = body.currentSuggestElm();
    const Analyzer& an = *body.analyzer;
    const double midRatio = an.midRatio;
    const bool midPoint = an.DEdgeMidPoint->isChecked();
    AnalyzeCond ac;
    body.fillAnalyzeCond(&ac);
    QElapsedTimer t;
    t.start();
    double acc = 0;
    do {
        const XafsSpectrum s =
            ps.xafsSpectrum(ac.ix, ac.iy, 0, 0, QStringLiteral("Body-AaP"), se, false);
        const AnalyzeAnswer a =
            midPoint ? midPointEdgeShift(s, se, midRatio)
                     : comparisonEdgeShift(s, an.dEdgeStepRef, an.cwRangeEV * 0.5, an.cwInitDEeV,
                                           an.cwMinDEeV, an.useDBLNorm);
        acc += a.dEdge;
    } while (ac.next());
    *sink += acc;
    return t.nsecsElapsed() * 1e-9;
}

// (b): start to the completion report.
double wholeScan(Body& body)
{
    QElapsedTimer t;
    t.start();
    body.start2DAnalysis();
    while (body.analysing2D)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return t.nsecsElapsed() * 1e-9;
}

// range(1): 0 mid-point, 1 against the default step; range(2): pool threads.
void BM_ScanEdgeShift(benchmark::State& state)
{
    const int side = int(state.range(0));
    const bool againstStep = state.range(1) == 1;
    const int threads = int(state.range(2));
    const int rounds = envInt("LUMORA_BENCH_SCAN_ROUNDS", 5);
    for (const char* k : {"USE_TCP", "USE_SERVER", "USE_STARS"})
        globalCfg.define(QString::fromLatin1(k), QStringLiteral("0"), QStringLiteral("0"));
    Body body;
    for (int k = 0; k < 100; k++)
        body.i1Images << edgeImage(side, 8900 + k * 1.2);
    body.imgW = body.imgH = side;
    for (QLineEdit* e : {body.vHWidth_, body.vVWidth_, body.aHWidth_, body.aVWidth_})
        e->setText(QStringLiteral("0"));
    body.dispA->resize(400, 400);
    body.dispA->setData(body.i1Images.first());
    body.dispA->resetImageViewWindow();
    body.dispA->setSelectedArea(0, 0, side, side);
    body.analyzer->Sel2DADEdgeA->setChecked(true);
    if (againstStep) {
        body.analyzer->DEdgeCompWith->setChecked(true);
        body.analyzer->DEdgeCWStep->setChecked(true);
        // What a scan's start does, so that the pure loop compares with the same step.
        body.analyzer->initAnalyzeSpectrum();
        body.analyzer->genDEdgeStepRef();
    }
    body.scanPool.setThreadCount(threads);
    const double points = double(side) * side;

    std::vector<double> ta, tb;
    double sink = 0;
    for (auto _ : state) {
        for (int r = 0; r < rounds; r++) {
            ta.push_back(pureLoop(body, &sink));
            tb.push_back(wholeScan(body));
        }
    }
    benchmark::DoNotOptimize(sink);
    const double a = median(ta), b = median(tb);
    state.SetLabel(againstStep ? "against the step" : "mid-point");
    state.counters["points"] = points;
    state.counters["a_points_per_s"] = points / a;
    state.counters["b_points_per_s"] = points / b;
    state.counters["b_over_a"] = b / a;
    state.counters["threads"] = threads;
    state.counters["goal"] = (points / b) / (threads * points / a);
    body.dispA->clearData();
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qInstallMessageHandler(dropMessages);
    initGlobals();
    QApplication app(argc, argv);
    const int side = envInt("LUMORA_BENCH_SCAN_SIDE", 256);
    auto* b = benchmark::RegisterBenchmark("BM_ScanEdgeShift", BM_ScanEdgeShift);
    for (int mode : {0, 1})
        for (int threads : {1, 2, 4, 8})
            b->Args({side, mode, threads});
    b->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
