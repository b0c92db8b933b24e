// The energy calibration of a main window built offline: 100 float images of 512 x 512
// whose tanh edge is shifted per pixel by a known map (a plane plus a small quadratic,
// within +-3 eV), tiles of 9 x 9, "Sum R." 0 and 2, both methods. Each iteration runs the
// real scan (its points in event-loop turns of a few milliseconds) and then a direct loop
// doing the same work per point on the same data; the medians of both, the overhead of
// the scan, the part of the scan spent in its end (statistics, surface, map image) and the
// largest error of the recovered map at the tile centres are reported as counters.
// BM_EMapWrite and BM_EMapRead time a 2048 x 2048 map file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Body.h"
#include "CalibCtrl.h"
#include "CfgFile.h"
#include "ImgDispA.h"
#include "TiffData.h"

namespace {
void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

const double kE0 = 8979;
const int kSide = 512;

double shiftOf(int x, int y)
{
    const double u = x / double(kSide - 1) - 0.5, v = y / double(kSide - 1) - 0.5;
    return 2.0 * u - 1.5 * v + 1.2 * u * u + 0.8 * u * v;
}

double muAt(double e, double s)
{
    return 0.5 + 0.002 * (e - kE0) + 0.5 * (1 + std::tanh((e - kE0 - s) / 1.0));
}

TiffData* floatImage(double energy)
{
    auto* d = new TiffData;
    d->type = FloatData;
    d->width = d->height = kSide;
    d->energy = energy;
    d->expTimeMS = 100;
    for (int y = 0; y < kSide; ++y) {
        auto* row = new float[size_t(kSide)];
        for (int x = 0; x < kSide; ++x)
            row[x] = float(std::exp(-muAt(energy, shiftOf(x, y))));
        d->rows.append(row);
    }
    return d;
}

// Goes before the application does: its windows need it to close.
std::unique_ptr<Body> theBody;

Body& body()
{
    if (!theBody) {
        static_cast<Cfg&>(globalCfg) = Cfg();
        for (const char* k : {"USE_SERVER", "USE_TCP", "USE_STARS"})
            globalCfg.define(QString::fromLatin1(k), QStringLiteral("0"), QStringLiteral("0"));
        theBody = std::make_unique<Body>();
        for (int k = 0; k < 100; ++k)
            theBody->i1Images.append(floatImage(kE0 - 25 + 0.5 * k));
        theBody->imgW = theBody->imgH = kSide;
        theBody->UseI0->setChecked(false);
        theBody->aHWidth_->setText(QStringLiteral("4"));
        theBody->aVWidth_->setText(QStringLiteral("4"));
        theBody->dispA->areaSelected = true;
        theBody->dispA->areaX = theBody->dispA->areaY = 0;
        theBody->dispA->areaW = theBody->dispA->areaH = kSide;
        Spectrum std;
        for (int k = 0; k < 100; ++k) {
            const double e = kE0 - 25 + 0.5 * k;
            std.add(e, muAt(e, 0));
        }
        theBody->stdSpectrum = XafsSpectrum(std, QStringLiteral("std"), 1, 1, 0, SuggestElm());
    }
    return *theBody;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The same work per point as the scan, in a plain loop.
int directScan(Body& b)
{
    AnalyzeCond c;
    const QRectF area(b.dispA->areaX, b.dispA->areaY, b.dispA->areaW, b.dispA->areaH);
    c.set(b.imgW, b.imgH, b.aHWidth(), b.aVWidth(), area, -1, -1);
    b.eShiftMap.setAnalyzeCond(c);
    int n = 0;
    do {
        const bool innerP = b.calibCtrl->CalibTypeInnerP->isChecked();
        const double e0 = b.stdSpectrum.midx;
        const SuggestElm se = b.currentSuggestElm();
        const Spectrum s = b.spectrumAtAPoint(c.ix, c.iy, b.vHWidth(), b.vVWidth());
        const XafsSpectrum xs(s, QStringLiteral("Body-Calib"), 1, 1, 0, se);
        bool ok = true;
        const double shift = innerP ? xs.findShift(b.stdSpectrum, b.calibCtrl->dEw(), b.calibCtrl->dEs(),
                                                   b.calibCtrl->minDEs(), b.useDBLNorm, &ok)
                                    : xs.midx - e0;
        if (ok && std::isfinite(shift))
            b.eShiftMap.setData(c.ix, c.iy, c.hw, c.vw, shift);
        ++n;
    } while (c.next());
    return n;
}

double largestError(const Body& b)
{
    double worst = 0;
    for (const QPoint& p : b.calibPoints)
        worst = std::max(worst, std::fabs(b.eShiftMap.valueAt(p.x(), p.y()) - shiftOf(p.x(), p.y())));
    return worst;
}
}

static void BM_Calibration(benchmark::State& state)
{
    qInstallMessageHandler(dropMessages);
    Body& b = body();
    const int sumR = int(state.range(0));
    const bool innerP = state.range(1) != 0;
    b.vHWidth_->setText(QString::number(sumR));
    b.vVWidth_->setText(QString::number(sumR));
    (innerP ? b.calibCtrl->CalibTypeInnerP : b.calibCtrl->CalibTypeDMidX)->setChecked(true);

    std::vector<double> loopMs, directMs, endMs;
    double err = 0;
    int points = 0;
    QElapsedTimer t;
    double endStart = 0;
    // The end reports 100 before anything else it does.
    const QMetaObject::Connection atEnd = QObject::connect(&b, &Body::calibProgress, [&](double p) {
        if (p == 100)
            endStart = t.nsecsElapsed() / 1e6;
    });
    for (auto _ : state) {
        t.start();
        b.execCalibration();
        while (b.calibrating)
            QCoreApplication::processEvents();
        const double a = t.nsecsElapsed() / 1e6;
        endMs.push_back(a - endStart);
        err = std::max(err, largestError(b));
        points = int(b.calibCond.pointCount());
        t.restart();
        directScan(b);
        const double d = t.nsecsElapsed() / 1e6;
        loopMs.push_back(a);
        directMs.push_back(d);
        state.SetIterationTime((a + d) / 1000);
    }
    QObject::disconnect(atEnd);
    const double ml = median(loopMs), md = median(directMs);
    state.counters["points"] = points;
    state.counters["loop_ms"] = ml;
    state.counters["direct_ms"] = md;
    state.counters["end_ms"] = median(endMs);
    state.counters["loop_points_per_s"] = points / (ml / 1000);
    state.counters["overhead_pct"] = (ml / md - 1) * 100;
    // The same without the end, which the direct loop does not do: what the turns cost.
    state.counters["turns_overhead_pct"] = ((ml - median(endMs)) / md - 1) * 100;
    state.counters["max_err_eV"] = err;
}

// One queued call per event-loop turn and nothing else: the floor of the scan's overhead.
class Turner : public QObject {
public:
    int left = 0;
    void step()
    {
        if (--left > 0)
            QMetaObject::invokeMethod(this, &Turner::step, Qt::QueuedConnection);
    }
};

static void BM_BareTurns(benchmark::State& state)
{
    Turner t;
    for (auto _ : state) {
        t.left = 3249;
        QMetaObject::invokeMethod(&t, &Turner::step, Qt::QueuedConnection);
        while (t.left > 0)
            QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * 3249);
}

static void BM_EMapWrite(benchmark::State& state)
{
    qInstallMessageHandler(dropMessages);
    Body& b = body();
    AnalyzeCond ac;
    ac.set(2048, 2048, 0, 0, QRectF(0, 0, 2048, 2048));
    b.eShiftMap.setAnalyzeCond(ac);
    for (int y = 0; y < 2048; ++y)
        for (int x = 0; x < 2048; ++x)
            b.eShiftMap.data[size_t(y) * 2048 + size_t(x)] = 3 * std::sin(x * 0.01) * std::cos(y * 0.013);
    b.eShiftMap.max = 3;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.emp"));
    for (auto _ : state)
        b.saveEMap(path);
}

static void BM_EMapRead(benchmark::State& state)
{
    qInstallMessageHandler(dropMessages);
    Body& b = body();
    AnalyzeCond ac;
    ac.set(2048, 2048, 0, 0, QRectF(0, 0, 2048, 2048));
    b.eShiftMap.setAnalyzeCond(ac);
    for (int y = 0; y < 2048; ++y)
        for (int x = 0; x < 2048; ++x)
            b.eShiftMap.data[size_t(y) * 2048 + size_t(x)] = 3 * std::sin(x * 0.01) * std::cos(y * 0.013);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.emp"));
    b.saveEMap(path);
    b.calibCtrl->CheckSize->setChecked(false);
    for (auto _ : state) {
        b.loadEMap(path);
        benchmark::DoNotOptimize(b.eShiftMap.data.data());
    }
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    for (int sumR : {0, 2})
        for (int innerP : {0, 1})
            benchmark::RegisterBenchmark("BM_Calibration", BM_Calibration)
                ->Args({sumR, innerP})
                ->Iterations(5)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_BareTurns", BM_BareTurns)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_EMapWrite", BM_EMapWrite)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_EMapRead", BM_EMapRead)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theBody.reset();
    return 0;
}
