// An LCF scan (four references) of a 256 x 256 x 100-energy float stack, box 1 x 1:
// (a) the pure functions over every point on one thread (the point's spectrum, its cut to
// the fit range and the fit), (b) the whole scan through the main window on 1, 2, 4 and 8
// pool threads, from the start to 118. The two alternate on the same data; medians of the
// rounds are reported with their ratio and goal = (b's points/s) / (threads x a's).
#include <benchmark/benchmark.h>

#include "Analyzer.h"
#include "Body.h"
#include "CfgFile.h"
#include "ImgDispA.h"
#include "LCFReference.h"
#include "LcfFit.h"
#include "PixelSpectrum.h"
#include "TiffData.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Image k of the stack and line k of each reference file both stand for the energy 8950 + k, so
// they run from 8950 to 9049 and the four edges lie inside.
const int kSize = 256, kEnergies = 100;
const double kEdges[4] = {9000, 9001.5, 9003, 9004.5};
const double kBumps[4] = {0.3, 0.15, -0.1, 0.05};

// A smooth step from 0 to 1 over 8 energy units centred on edge k, plus a raised cosine bump
// centred 2 above the edge. For k = 0 and E = 9002, t is 0.75, the step 0.84375 and the bump its
// full 0.3, together 1.14375.
double edgeShape(double E, int k)
{
    const double t = std::min(1.0, std::max(0.0, (E - (kEdges[k] - 4)) / 8));
    const double u = (E - (kEdges[k] + 2)) / 2;
    const double bump = std::fabs(u) < 1 ? kBumps[k] * 0.5 * (1 + std::cos(3.14159265358979 * u)) : 0;
    return t * t * (3 - 2 * t) + bump;
}

// The fractions move across the image: reference 0 from 0 to 1 along x, 1 along y.
double pixelMu(int x, int y, double E)
{
    const double fx = double(x) / (kSize - 1), fy = double(y) / (kSize - 1);
    // The four fractions of a pixel sum to 1; at x = 255, y = 0 they are 0.5, 0, 0 and 0.5. The
    // reference files carry the same offset of 0.1 as v, so apart from float rounding a pixel is a
    // weighted sum of the four references.
    const double f[4] = {0.5 * fx, 0.5 * fy, 0.5 * (1 - fx), 0.5 * (1 - fy)};
    double v = 0.1;
    for (int k = 0; k < 4; k++)
        v += f[k] * edgeShape(E, k);
    return v;
}

TiffData* image(double e)
{
    auto* d = new TiffData;
    d->type = FloatData;
    d->width = kSize;
    d->height = kSize;
    for (int y = 0; y < kSize; ++y)
        d->rows.append(new float[size_t(kSize)]());
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            d->setValue(x, y, pixelMu(x, y, e));
    d->energy = e;
    d->expTimeMS = 100;
    return d;
}

// Takes a copy, so the caller's order survives the sort. v must not be empty; of five rounds this
// gives the third smallest, of an even number the upper of the two middle ones.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_LcfScan(benchmark::State& state)
{
    const int threads = int(state.range(0));
    for (const char* k : {"USE_SERVER", "USE_TCP", "USE_STARS"})
        globalCfg.define(QString::fromLatin1(k), QStringLiteral("0"), QStringLiteral("0"));
    QTemporaryDir dir;
    Body body;
    for (int k = 0; k < kEnergies; k++)
        body.i1Images << image(8950 + k);
    body.imgW = kSize;
    body.imgH = kSize;
    body.FluoType->setChecked(true);
    body.UseI0->setChecked(false);
    // Zero half widths match the 0, 0 passed to xafsSpectrum in part (a), so both parts work on
    // single pixels.
    for (QLineEdit* f : {body.vHWidth_, body.vVWidth_, body.aHWidth_, body.aVWidth_})
        f->setText(QStringLiteral("0"));
    body.dispA->resize(400, 400);
    body.dispA->setData(body.i1Images.first());
    body.dispA->resetImageViewWindow();
    body.dispA->setSelectedArea(0, 0, kSize, kSize);
    Analyzer* an = body.analyzer;
    an->Sel2DAMLCFA->setChecked(true);
    body.scanPool.setThreadCount(threads);
    for (int k = 0; k < 4; k++) {
        const QString name = dir.filePath(QStringLiteral("ref%1.dat").arg(k));
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) {
            state.SkipWithError("cannot write a reference");
            return;
        }
        for (int i = 0; i < kEnergies; i++) {
            const double e = 8950 + i;
            // 17 significant digits bring a double back unchanged when the text is read.
            f.write(QByteArray::number(e, 'g', 17) + ' ' + QByteArray::number(0.1 + edgeShape(e, k), 'g', 17) + '\n');
        }
        // The buffered text must be in the file before its name goes to setStd.
        f.close();
        an->lcfRefs.at(k)->setStd(true, 0, name, "0");
    }

    std::vector<double> pure, scan;
    long long points = 0, fitted = 0;
    for (auto _ : state) {
        // (a) the same arithmetic, one point after the other.
        QElapsedTimer t;
        t.start();
        const AnalyzeSettings st = an->currentSettings();
        const PixelSpectrum ps = body.spectrumInput();
        const SuggestElm se = body.currentSuggestElm();
        long long n = 0, ok = 0;
        for (int y = 0; y < kSize; y++) {
            for (int x = 0; x < kSize; x++) {
                const XafsSpectrum xs =
                    ps.xafsSpectrum(x, y, 0, 0, QStringLiteral("Body-AaP"), se, false);
                const AnalyzeAnswer a = lcfFit(Analyzer::limitToLcfRange(xs, st.lcfLo, st.lcfHi), st.refs,
                                               st.lcfLo, st.lcfHi, se, an->useDBLNorm);
                ok += a.isResult() ? 1 : 0;
                n++;
            }
        }
        pure.push_back(t.nsecsElapsed() * 1e-9);
        points = n;
        fitted = ok;

        // (b) the whole scan.
        QList<int> done;
        const QMetaObject::Connection c =
            QObject::connect(&body, &Body::finishBatchExec, [&done](int id) { done << id; });
        t.restart();
        body.start2DAnalysis(QString());
        // processEvents returns early when nothing is pending, so this polls analysing2D while
        // queued signals still reach this thread.
        while (body.analysing2D)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        scan.push_back(t.nsecsElapsed() * 1e-9);
        // The lambda holds a reference to done, which ends with this round; left connected, it
        // would write to a dead list at the next round's signal.
        QObject::disconnect(c);
        if (done != QList<int>{118})
            state.SkipWithError("the scan did not end with 118");
    }
    const double a = median(pure), b = median(scan);
    state.counters["points"] = double(points);
    state.counters["fitted"] = double(fitted);
    state.counters["pure_pts_per_s"] = points / a;
    state.counters["scan_pts_per_s"] = points / b;
    state.counters["scan_over_pure"] = b / a;
    state.counters["threads"] = threads;
    // A value of 1 means that the scan scales perfectly over the pure functions. With a = 8 s, b =
    // 2.5 s and 4 threads it is (1 / 2.5) / (4 / 8) = 0.8.
    state.counters["goal"] = (points / b) / (threads * points / a);
    body.dispA->clearData();
}
BENCHMARK(BM_LcfScan)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(5)->Unit(benchmark::kSecond);
}

int main(int argc, char** argv)
{
    // Must come before QApplication is constructed, because the platform plugin is chosen there.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
