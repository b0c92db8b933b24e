// The command port under a flood: how long a second peer waits for "IsBusy 0" after its
// load of a 16 x 16 TIFF while another peer's 100,000 ignored lines are being read,
// against the same load with no flood; and the cost of a keyword lookup with the words
// upper-cased at every call against the table upper-cased once. Run inside a private
// network namespace (tools/netns.sh): the peers talk over loopback.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BatchKeywords.h"
#include "Body.h"
#include "CfgFile.h"
#include "CmdLine.h"
#include "SaveTiff.h"

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void setKey(const QString& key, const QString& value)
{
    globalCfg.define(key, value, value);
}

// Runs the event loop until done() holds; false after ms milliseconds.
template <typename F>
bool spinUntil(F done, int ms)
{
    QTimer tick;   // wakes the loop when nothing else does
    tick.start(5);
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

struct Peer {
    QTcpSocket sock;
    QByteArray got;
    bool open(quint16 port)
    {
        QObject::connect(&sock, &QTcpSocket::readyRead, &sock, [this] { got += sock.readAll(); });
        sock.connectToHost(QHostAddress::LocalHost, port);
        return sock.waitForConnected(3000);
    }
};

// range(0): lines of the flood. Each iteration times the load alone and the load under
// the flood, one after the other; medians in ms.
void BM_PeerWaitUnderFlood(benchmark::State& state)
{
    const int floodLines = int(state.range(0));
    QTemporaryDir dir;
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(root);
    std::vector<quint16> px(16 * 16, 1000);
    SaveTiff().writeTiff16(root + "/a.tif", 16, 16, px.data(), qint64(px.size()));
    static_cast<Cfg&>(globalCfg) = Cfg();
    setKey(QStringLiteral("USE_SERVER"), QStringLiteral("1"));
    setKey(QStringLiteral("USE_TCP"), QStringLiteral("0"));
    setKey(QStringLiteral("USE_STARS"), QStringLiteral("0"));
    setKey(QStringLiteral("TcpServer_PORT"), QStringLiteral("0"));
    setKey(QStringLiteral("TcpServer_ROOT"), root);
    {
        Body body;
        Peer flooder, loader;
        const quint16 port = body.ctLink.server.serverPort();
        if (!flooder.open(port) || !loader.open(port)
            || !spinUntil([&] { return body.ctLink.sockets.size() == 2; }, 3000)) {
            state.SkipWithError("no loopback connection");
            return;
        }
        TcpSocket* flooding = body.ctLink.sockets.at(0);
        const QByteArray load = "load_I1_files NEW a.tif\n";
        // Times the loader's load until its "IsBusy 0"; -1 when it never comes.
        auto waitForIdle = [&] {
            loader.got.clear();
            QElapsedTimer t;
            t.start();
            loader.sock.write(load);
            loader.sock.flush();
            if (!spinUntil([&] { return loader.got.contains("IsBusy 0"); }, 120000))
                return -1.0;
            return t.nsecsElapsed() / 1e6;
        };
        std::vector<double> quiet, flooded, floodRead;
        int round = 0;
        for (auto _ : state) {
            quiet.push_back(waitForIdle());
            // The flood goes out just before the load; its last line names the peer, which
            // tells when all of it has been read.
            const QByteArray name = "flood" + QByteArray::number(++round);
            QElapsedTimer t;
            t.start();
            flooder.sock.write(QByteArray("x\n").repeated(floodLines) + "myName " + name + "\n");
            flooder.sock.flush();
            flooded.push_back(waitForIdle());
            spinUntil([&] { return flooding->name == QString::fromLatin1(name); }, 120000);
            floodRead.push_back(t.nsecsElapsed() / 1e6);
        }
        state.counters["quiet_ms"] = median(quiet);
        state.counters["flooded_ms"] = median(flooded);
        state.counters["flood_read_ms"] = median(floodRead);
        state.counters["rounds"] = double(quiet.size());
    }
    QDir::setCurrent(oldCwd);
}

// The lookup as it was: both sides upper-cased at every entry.
EX_CMD_ID exCmdIdUpperEveryCall(const CmdLine& line)
{
    const QString word = line.cmd.toUpper();
    for (const ExCmdDef& d : exCmdTable())
        if (d.cmd.toUpper() == word)
            return d.id;
    return EX_NOT_EX_CMD;
}

// Every command word in three spellings and as many words that are none, looked up
// with both forms in alternation on the same lines; medians in ns a lookup.
void BM_KeywordLookup(benchmark::State& state)
{
    std::vector<CmdLine> lines;
    for (const ExCmdDef& d : exCmdTable()) {
        lines.emplace_back(d.cmd);
        lines.emplace_back(d.cmd.toUpper());
        lines.emplace_back(d.cmd.toLower());
        lines.emplace_back(d.cmd + QStringLiteral("x"));
    }
    std::vector<double> before, after;
    long agree = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        long sumOld = 0;
        for (const CmdLine& l : lines)
            sumOld += exCmdIdUpperEveryCall(l);
        auto t1 = std::chrono::steady_clock::now();
        long sumNew = 0;
        for (const CmdLine& l : lines)
            sumNew += exCmdIdOf(l);
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(sumOld);
        benchmark::DoNotOptimize(sumNew);
        agree += sumOld == sumNew ? 1 : 0;
        before.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / lines.size());
        after.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count() / lines.size());
    }
    state.counters["upper_every_call_ns"] = median(before);
    state.counters["upper_once_ns"] = median(after);
    state.counters["speed_up"] = median(after) > 0 ? median(before) / median(after) : 0;
    state.counters["rounds_agreeing"] = double(agree);
}

}

BENCHMARK(BM_PeerWaitUnderFlood)->Arg(100000)->Arg(1000000)->Iterations(9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeywordLookup)->Iterations(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    fillBatchKeywordTables();
    return bench::runOffscreen(argc, argv);
}
