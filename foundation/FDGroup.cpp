#include "FDGroup.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

FDGroup::FDGroup(QObject* parent) : QObject(parent) {}

void FDGroup::addDialog(QFileDialog* d)
{
    if (!d)
        return;
    for (const QPointer<QFileDialog>& p : dialogs)
        if (p == d)
            return;
    dialogs.append(d);
    connect(d, &QFileDialog::currentChanged, this, &FDGroup::currentChanged);
    connect(d, &QFileDialog::directoryEntered, this, &FDGroup::directoryEntered);
}

void FDGroup::currentChanged(const QString& path)
{
    // Links resolved. A file that does not exist gives no folder (QFileInfo::canonicalPath
    // would give "." for it, the working folder).
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return;
    moveOthersTo(QFileInfo(canonical).path());
}

void FDGroup::directoryEntered(const QString& dir)
{
    moveOthersTo(dir);
}

void FDGroup::moveOthersTo(const QString& target)
{
    // QDir("") is the working folder: an empty target moves nobody.
    if (target.isEmpty())
        return;
    const QString abs = QDir(target).absolutePath();
    QObject* from = sender();
    // A copy: setting a directory may re-enter through the dialogs' signals.
    const QList<QPointer<QFileDialog>> list = dialogs;
    for (const QPointer<QFileDialog>& d : list) {
        if (!d || d == from)
            continue;
        if (d->directory().absolutePath() != abs)
            d->setDirectory(abs);
    }
}
