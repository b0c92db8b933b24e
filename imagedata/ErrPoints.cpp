/*
 * Keeps each pixel position twice, in a list and as a 64-bit key in a set; append and clear change
 * both together, or contains would disagree with points. load fills them from a text file, one
 * point per line, and a size line makes it start over. A duplicate point stays twice in the list
 * but once in the set.
 */
#include "ErrPoints.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include "TextUtils.h"

ErrPoints globalErrPoints;

void ErrPoints::append(int x, int y)
{
    pts.append(QPoint(x, y));
    keys.insert(keyOf(x, y));
}

void ErrPoints::clear()
{
    pts.clear();
    keys.clear();
}

bool ErrPoints::load(const QString& fname, bool keep)
{
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can't Open" << fname;
        file.clear();
        clear();
        use = false;
        return false;
    }
    file = QFileInfo(fname).canonicalFilePath();
    // With keep, the points read are added to the old ones and use stays, unless a size line
    // follows.
    if (!keep) {
        clear();
        use = false;
    }
    QTextStream in(&f);
    QString line;
    while (in.readLineInto(&line)) {
        QStringList items;
        if (prefixItems(line, items, 2, QStringLiteral("# Size"))) {
            width = items.at(0).toInt();
            height = items.at(1).toInt();
            // The points after a size line are the whole list.
            clear();
            use = false;
            continue;
        }
        const QString s = withoutComment(line).simplified();
        if (s.isEmpty())
            continue;
        QString xs, ys;
        const QString rest = nextItem(s, xs);
        if (rest.trimmed().isEmpty())
            continue;
        nextItem(rest, ys);
        append(xs.toInt(), ys.toInt());
    }
    return true;
}
