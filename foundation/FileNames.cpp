/*
 * Derives file names by splitting a given name with QFileInfo and joining the parts anew. The
 * naming functions only compute text and do not check that the file exists; ensureFolderOf() is
 * the one that changes the disk, and filesMatching() reads a folder.
 */
#include "FileNames.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString placed(const QFileInfo& source, const QString& fileName, bool absolute)
{
    const QFileInfo result(QDir(source.absolutePath()), fileName);
    return absolute ? result.absoluteFilePath() : result.fileName();
}

} // namespace

QString fileNameWithSuffix(const QString& name, const QString& suffix, bool keepOwnSuffix,
                           bool absolute)
{
    const QFileInfo fi(name);
    const QString own = fi.suffix();
    // Only the last suffix is replaced: "run.1.dat" with "txt" gives "run.1.txt".
    const QString used = (keepOwnSuffix && !own.isEmpty()) ? own : suffix;
    return placed(fi, fi.completeBaseName() + QLatin1Char('.') + used, absolute);
}

QString fileNameWithTag(const QString& name, const QString& tag, bool absolute)
{
    const QFileInfo fi(name);
    // The tag goes before the last suffix: "run.1.dat" with "fit" gives "run.1-fit.dat".
    return placed(fi, fi.completeBaseName() + QLatin1Char('-') + tag + QLatin1Char('.') + fi.suffix(),
                  absolute);
}

QString fileInSubfolder(const QString& name, const QString& subfolder)
{
    const QFileInfo fi(name);
    // A relative folder stays relative: "data/a.txt" with "out" gives "data/out/a.txt".
    const QFileInfo result(fi.path() + QDir::separator() + subfolder, fi.fileName());
    return result.filePath();
}

void ensureFolderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
}

QStringList filesMatching(const QString& pattern)
{
    const QFileInfo fi(pattern);
    QDir dir(fi.absolutePath());
    if (!dir.exists())
        return {};
    dir.setNameFilters({fi.fileName()});
    // Hidden and system entries have to be requested, as AllEntries alone leaves them out.
    dir.setFilter(QDir::AllEntries | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList out;
    // QDir::absoluteFilePath keeps "." and ".." as entry names (QFileInfo would fold them).
    const QStringList names = dir.entryList();
    for (const QString& n : names)
        out << dir.absoluteFilePath(n);
    return out;
}
