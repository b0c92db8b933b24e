#include "StarsHistory.h"

#include <QDebug>
#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {
const QString historyFile = QStringLiteral("SSVHistory.dat");
}

void appendHistory(const QString& text)
{
    QFile f(historyFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        qDebug() << "Can't open SSV_HISTORY file to record" << historyFile;
        return;
    }
    f.write(text.toUtf8());
    f.close();
}

void readHistory(QString& host, QString& port)
{
    QFile f(historyFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Can't open SSV_HISTORY file to get records" << historyFile;
        return;
    }
    host.clear();
    port.clear();
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QString line;
    while (in.readLineInto(&line)) {
        const QStringList items = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (items.size() < 2)
            continue;
        const QString kind = items.at(0).toUpper();
        if (kind == QLatin1String("A:"))
            host = items.at(1);
        else if (kind == QLatin1String("P:"))
            port = items.at(1);
    }
}
