#include "StarsCmdList.h"

#include <QDebug>
#include <QStringList>

void StarsCmdList::add(int id, const QString& cmd, const QString& help)
{
    for (const StarsCmd& e : entries) {
        if (e.id == id) {
            qDebug() << "Duplicated id" << id << cmd << help;
            return;
        }
        if (e.cmd == cmd) {
            qDebug() << "Duplicated msg" << id << cmd << help;
            return;
        }
    }
    entries.append(StarsCmd{id, cmd, help});
}

QString StarsCmdList::cmdNames() const
{
    QStringList words;
    for (const StarsCmd& e : entries) {
        if (e.cmd.isEmpty() || e.cmd.startsWith(QLatin1Char('@')) || e.cmd.startsWith(QLatin1Char('_')))
            continue;
        words << e.cmd;
    }
    return words.join(QLatin1Char(' '));
}

int StarsCmdList::idOf(const QString& cmd) const
{
    for (const StarsCmd& e : entries)
        if (e.cmd == cmd)
            return e.id;
    return unknownId;
}

QString StarsCmdList::helpOf(const QString& cmd) const
{
    for (const StarsCmd& e : entries)
        if (e.cmd == cmd)
            return e.help;
    return QString();
}

QString StarsCmdList::helpOf(int id) const
{
    for (const StarsCmd& e : entries)
        if (e.id == id)
            return e.help;
    return QString();
}
