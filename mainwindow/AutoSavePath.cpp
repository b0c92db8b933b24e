#include "AutoSavePath.h"

#include <QDebug>

QString autoSaveCleanPart(const QString& part)
{
    // Characters no Windows file name may hold (":" would open an NTFS stream), cleaned on
    // every system so that a result tree can be copied from one to another.
    static const QString reserved = QStringLiteral("/\\:*?\"<>|");
    QString s = part;
    for (QChar& c : s)
        if (reserved.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'_';
    return s;
}

QString autoSaveName(const QString& baseName, const QString& tag)
{
    const QString base = autoSaveCleanPart(baseName);
    if (tag.isEmpty())
        return base;
    const QString t = autoSaveCleanPart(tag);
    if (base.isEmpty())
        return t;
    // One arg() call: a tag holding "%1" stays as it is.
    return QStringLiteral("%1-%2").arg(base, t);
}

QString autoSavePath(const QDir& dir, const QString& subDir, const QString& name,
                     const QString& ext)
{
    const QString rel = QStringLiteral("%1%2%3.%4").arg(subDir, QString(QDir::separator()), name, ext);
    const QString path = QDir::cleanPath(dir.absoluteFilePath(rel));
    QString root = QDir::cleanPath(dir.absolutePath());
    if (!root.endsWith(u'/'))
        root += u'/';
    if (!path.startsWith(root) || path.size() == root.size()) {
        qDebug() << QStringLiteral("Not written: outside the base folder") << path;
        return QString();
    }
    return path;
}
