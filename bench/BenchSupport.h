// Pieces shared by the benchmark programs: a test spectrum and the main of the programs
// that need an application object.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <functional>

#include "ColorTables.h"
#include "Spectrum.h"
#include "SuggestElm.h"

namespace bench {

// A Cu K edge over 8800..9200 eV with a Victoreen-like background and a little noise.
inline Spectrum edgeSpectrum(int n, double shift = 0)
{
    Spectrum s;
    const double e0 = 8800, e1 = 9200;
    for (int i = 0; i < n; ++i) {
        const double e = e0 + (e1 - e0) * i / (n - 1);
        const double lam = 12398.424360387684 / e;
        const double bg = 0.1 + 0.02 * lam * lam * lam;
        const double edge = 0.5 * (1 + std::tanh((e - 8985 - shift) / 2.5));
        s.add(e, bg + 0.8 * edge + 0.002 * std::sin(i * 1.7));
    }
    return s;
}

inline SuggestElm cuK()
{
    SuggestElm se;
    se.valid = true;
    se.E0 = 8984.36029;
    return se;
}

inline void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

// Runs the registered benchmarks under an offscreen application, without debug output;
// beforeExit runs while the application still exists.
inline int runOffscreen(int argc, char** argv, const std::function<void()>& beforeExit = {})
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qInstallMessageHandler(dropMessages);
    QApplication app(argc, argv);
    initColorTables();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit)
        beforeExit();
    return 0;
}

}  // namespace bench
