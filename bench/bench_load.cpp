// Peak resident memory and time of loading an I1 stack through the main window and its
// loader thread, with "Show Latest Image on Load" checked and unchecked. Each case runs in
// a process of its own so that one case's peak cannot hide another's; the driver runs the
// cases one after the other, alternating their order from round to round, and prints the
// medians. The memory above a run that loads nothing is compared with the stack's pixels.
//
//   bench_load make DIR [COUNT [SIDE]]   writes COUNT 16-bit TIFFs of SIDE x SIDE (100, 2048)
//   bench_load run DIR [ROUNDS [OTHER]]  the driver (default 5 rounds, after one warm-up);
//                                        OTHER, the bench_load of another build, runs its
//                                        cases alternating with this one's
//   bench_load case DIR empty|latest|plain   one case; prints "seconds peak-KiB pixel-bytes"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QPair>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "Body.h"
#include "CfgFile.h"
#include "LoadTiff.h"
#include "SaveTiff.h"
#include "SelectDataFiles.h"
#include "StartUp.h"

namespace {
void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The process's peak resident set in KiB (VmHWM).
long peakKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

QStringList stackFiles(const QString& dir)
{
    QStringList files;
    for (const QString& name : QDir(dir).entryList({QStringLiteral("*.tif")}, QDir::Files, QDir::Name))
        files << QDir(dir).filePath(name);
    return files;
}

int makeStack(const QString& dir, int count, int side)
{
    if (!QDir().mkpath(dir))
        return 1;
    std::vector<quint16> px(size_t(side) * size_t(side));
    for (int i = 0; i < count; ++i) {
        // A ramp with an edge that moves with the image number, so that no two are alike.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                px[size_t(y) * size_t(side) + size_t(x)] =
                    quint16(1000 + ((x * 7 + y * 3 + i * 11) & 1023) + (x > side * i / count ? 20000 : 0));
        const QString f = QDir(dir).filePath(QStringLiteral("img%1.tif").arg(i, 4, 10, QLatin1Char('0')));
        if (!SaveTiff().writeTiff16(f, side, side, px.data(), qint64(px.size())))
            return 1;
    }
    return 0;
}

int runCase(int argc, char** argv, const QString& dir, const QString& mode)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qInstallMessageHandler(dropMessages);
    initGlobals();
    QApplication app(argc, argv);
    for (const char* k : {"USE_TCP", "USE_SERVER", "USE_STARS"})
        globalCfg.define(QString::fromLatin1(k), QStringLiteral("0"), QStringLiteral("0"));
    const QStringList files = stackFiles(dir);
    Body body;
    body.show();
    QCoreApplication::processEvents();
    double seconds = 0;
    qint64 pixelBytes = 0;
    if (mode != QLatin1String("empty")) {
        body.SelectI1Files->setShowLatest(mode == QLatin1String("latest"));
        QEventLoop loop;
        // Queued after the window's own handlers of the same report, so it runs after them.
        QObject::connect(body.i1Loader, &LoadTiff::finishLoadFiles, &loop, &QEventLoop::quit,
                         Qt::QueuedConnection);
        QElapsedTimer t;
        t.start();
        emit body.SelectI1Files->filesSelected(files, true);
        loop.exec();
        seconds = t.nsecsElapsed() * 1e-9;
        for (const TiffData* d : std::as_const(body.i1Images))
            pixelBytes += qint64(d->width) * d->height * 2;
    }
    QCoreApplication::processEvents();
    std::printf("%.4f %ld %lld\n", seconds, peakKiB(), static_cast<long long>(pixelBytes));
    std::fflush(stdout);
    return 0;
}

// Runs every case of every program (this one, and the one of another build to compare
// with), one process after the other, the order reversed every other round.
int runDriver(const QStringList& programs, const QString& dir, int rounds)
{
    const QStringList cases = {QStringLiteral("empty"), QStringLiteral("plain"), QStringLiteral("latest")};
    QList<QPair<int, QString>> runs;
    for (int p = 0; p < programs.size(); ++p)
        for (const QString& c : cases)
            runs << qMakePair(p, c);
    std::map<QString, std::vector<double>> secs, peaks;
    double pixels = 0;
    auto key = [](int p, const QString& c) { return QString::number(p) + QLatin1Char(' ') + c; };
    for (int r = -1; r < rounds; ++r) {  // round -1 warms the file cache and is dropped
        QList<QPair<int, QString>> order = runs;
        if (r % 2 != 0)
            std::reverse(order.begin(), order.end());
        for (const auto& [p, c] : order) {
            QProcess proc;
            proc.start(programs.at(p), {QStringLiteral("case"), dir, c});
            if (!proc.waitForFinished(-1) || proc.exitCode() != 0) {
                std::fprintf(stderr, "%s case %s failed\n", qPrintable(programs.at(p)), qPrintable(c));
                return 1;
            }
            const QList<QByteArray> f = proc.readAllStandardOutput().trimmed().split(' ');
            if (f.size() != 3)
                return 1;
            std::printf("round %d program %d %-6s %8.3f s %8ld KiB\n", r, p, qPrintable(c),
                        f.at(0).toDouble(), f.at(1).toLong());
            std::fflush(stdout);
            if (r < 0)
                continue;
            secs[key(p, c)].push_back(f.at(0).toDouble());
            peaks[key(p, c)].push_back(f.at(1).toDouble() * 1024);
            if (c != QLatin1String("empty"))
                pixels = f.at(2).toDouble();
        }
    }
    std::printf("stack pixels %.1f MB; medians of %d rounds\n", pixels / 1e6, rounds);
    for (int p = 0; p < programs.size(); ++p) {
        const double empty = median(peaks[key(p, QStringLiteral("empty"))]);
        std::printf("program %d (%s): peak of the empty run %.1f MB\n", p, qPrintable(programs.at(p)),
                    empty / 1e6);
        for (const QString& c : {QStringLiteral("plain"), QStringLiteral("latest")}) {
            const double peak = median(peaks[key(p, c)]);
            std::printf("  %-6s %.3f s, peak %.1f MB, above empty %.1f MB = %.3f x pixels\n",
                        qPrintable(c), median(secs[key(p, c)]), peak / 1e6, (peak - empty) / 1e6,
                        pixels > 0 ? (peak - empty) / pixels : 0.0);
        }
        const double plain = median(secs[key(p, QStringLiteral("plain"))]);
        if (plain > 0)
            std::printf("  latest / plain time %.3f\n", median(secs[key(p, QStringLiteral("latest"))]) / plain);
    }
    return 0;
}
}

int main(int argc, char** argv)
{
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    if (args.size() >= 2 && args.at(0) == QLatin1String("make"))
        return makeStack(args.at(1), args.size() > 2 ? args.at(2).toInt() : 100,
                         args.size() > 3 ? args.at(3).toInt() : 2048);
    if (args.size() == 3 && args.at(0) == QLatin1String("case"))
        return runCase(argc, argv, args.at(1), args.at(2));
    if (args.size() >= 2 && args.at(0) == QLatin1String("run")) {
        QStringList programs = {QString::fromLocal8Bit(argv[0])};
        if (args.size() > 3)
            programs << args.at(3);
        return runDriver(programs, args.at(1), args.size() > 2 ? std::max(1, args.at(2).toInt()) : 5);
    }
    std::fprintf(stderr, "usage: bench_load make DIR [COUNT [SIDE]] | run DIR [ROUNDS [OTHER_PROGRAM]]"
                         " | case DIR empty|latest|plain\n");
    return 2;
}
