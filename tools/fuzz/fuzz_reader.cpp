// One image reader fed arbitrary bytes through a file, as the loader does.
#include "TiffData.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <unistd.h>

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QString scratchFile()
{
    static const QString name =
        QDir::temp().filePath(QStringLiteral("lumora-fuzz-%1.bin").arg(::getpid()));
    return name;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool init = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)init;
    {
        QFile f(scratchFile());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TiffData rec;
#if defined(FUZZ_READER_tiff)
    rec.readTiff(scratchFile());
#elif defined(FUZZ_READER_itex)
    rec.readItex(scratchFile());
#else
    rec.readCtImage(scratchFile());
#endif
    return 0;
}
