#include "TestCommon.h"

#include <cstdio>
#include <cstdlib>

namespace {
QtMessageHandler previousHandler = nullptr;

void strictHandler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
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
    previousHandler = qInstallMessageHandler(strictHandler);
}

}
