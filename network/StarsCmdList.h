#pragma once
// The commands the STARS client answers itself, in the order they were added. Ids and
// words are unique; words are compared case-sensitively.
#include "StarsCmd.h"

#include <QList>
#include <QString>

class StarsCmdList
{
public:
    static constexpr int unknownId = 4;

    void add(int id, const QString& cmd, const QString& help);
    // The listable words (not empty, not starting with "@" or "_"), blank-separated.
    QString cmdNames() const;
    int idOf(const QString& cmd) const;
    QString helpOf(const QString& cmd) const;
    QString helpOf(int id) const;

    QList<StarsCmd> entries;
};
