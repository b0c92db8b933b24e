#pragma once
// Output file names derived from a name the user or a command gave.
#include <QString>
#include <QStringList>

// completeBaseName + "." + suffix in the name's absolute folder; the name's own suffix is
// kept when keepOwnSuffix is set and it has one. absolute false gives the file name alone.
QString fileNameWithSuffix(const QString& name, const QString& suffix, bool keepOwnSuffix = false,
                           bool absolute = true);
// completeBaseName + "-" + tag + "." + the name's own suffix (a name without one ends in ".").
QString fileNameWithTag(const QString& name, const QString& tag, bool absolute = true);
// The file name of name in <its folder as written>/<subfolder>.
QString fileInSubfolder(const QString& name, const QString& subfolder);
// Creates the absolute folder of path with its missing parents; failures are silent.
void ensureFolderOf(const QString& path);
// Absolute paths of the entries (folders, "." and ".." included) of the pattern's folder whose
// names match its file-name part as a case-insensitive wildcard, sorted by name ignoring case.
QStringList filesMatching(const QString& pattern);
