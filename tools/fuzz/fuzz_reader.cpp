// One image reader fed arbitrary bytes through a file, as the loader does.
#include "TiffData.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {
// Each fuzz input overwrites one per-process temp file, which a fresh TiffData then reads by name
// through the reader picked at build time. The first call also silences Qt messages and registers
// the exit cleanup.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

QString scratchFile()
{
    static const QString name =
        QDir::temp().filePath(QStringLiteral("lumora-fuzz-%1.bin").arg(::getpid()));
    return name;
}

// The scratch input goes with the process, so long runs leave no files behind.
char scratchPath[4096];
void removeScratch()
{
    // Stays empty when the path did not fit, so nothing is unlinked.
    if (scratchPath[0] != '\0')
        ::unlink(scratchPath);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool init = [] {
        qInstallMessageHandler(quiet);
        const QByteArray path = QFile::encodeName(scratchFile());
        // Strictly less leaves room for the terminating null: at most 4095 path bytes fit.
        if (size_t(path.size()) < sizeof scratchPath) {
            std::memcpy(scratchPath, path.constData(), size_t(path.size()) + 1);
            std::atexit(removeScratch);
        }
        return true;
    }();
    (void)init;
    {
        // The inner scope closes and flushes the file before the reader opens it; truncation drops
        // a longer previous input's tail.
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
