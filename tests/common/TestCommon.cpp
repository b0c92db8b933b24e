/*
 * Provides a Qt message handler that aborts the test on warnings about QObject::connect, and the
 * screen description read by the offscreen platform.
 */
#include "TestCommon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {
QtMessageHandler previousHandler = nullptr;

void strictHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    // Passed on first, so the message is still printed before a possible abort.
    if (previousHandler)
        previousHandler(type, ctx, msg);
    if (type == QtWarningMsg && msg.contains(QLatin1String("QObject::connect"))) {
        std::fprintf(stderr, "FAIL: broken signal wiring: %s\n", qPrintable(msg));
        std::fflush(stderr);
        std::abort();
    }
}
}

namespace lumoratest {
void installStrictHandler()
{
    // Call this once: a second call would make strictHandler its own predecessor and recurse.
    previousHandler = qInstallMessageHandler(strictHandler);
}

QString useOffscreenScreen(int width, int height)
{
    // The process id keeps tests running in parallel apart.
    const QString path = QDir::temp().absoluteFilePath(
        QStringLiteral("lumora-screen-%1.json").arg(QCoreApplication::applicationPid()));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QStringLiteral("{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, "
                               "\"width\": %1, \"height\": %2, \"logicalDpi\": 96, "
                               "\"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                    .arg(width)
                    .arg(height)
                    .toUtf8());
    // Takes effect only if set before the application object is built.
    qputenv("QT_QPA_PLATFORM", (QStringLiteral("offscreen:configfile=") + path).toLocal8Bit());
    return path;
}

}
