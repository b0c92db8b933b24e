// Fixture helpers shared by the configuration tests: debug-line capture, parsing a
// command line and writing small files.
#pragma once

#include "TestCommon.h"

#include "Cfg.h"

#include <QFile>

#include <vector>

namespace cfgtest {

// Collects the debug lines written while it lives.
struct DebugLog {
    inline static QStringList* lines = nullptr;
    inline static QtMessageHandler previous = nullptr;
    QStringList collected;
    DebugLog()
    {
        lines = &collected;
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
                if (type == QtDebugMsg && lines)
                    lines->append(msg);
                else if (previous)
                    previous(type, ctx, msg);
            });
    }
    ~DebugLog()
    {
        qInstallMessageHandler(previous);
        lines = nullptr;
    }
    int count(const QString& part) const
    {
        int n = 0;
        for (const QString& l : collected)
            n += l.contains(part) ? 1 : 0;
        return n;
    }
};

// The words as the program's command line (words[0] is the program).
inline void parse(Cfg& cfg, const QStringList& words)
{
    std::vector<QByteArray> bytes;
    for (const QString& w : words)
        bytes.push_back(w.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    cfg.parseArgs(int(argv.size()), argv.data());
}

inline void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

} // namespace cfgtest
