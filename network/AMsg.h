#pragma once
// One STARS message line, "sender>receiver command parameter ...", split into its parts.
// A plain value: it travels by value through the client's signals.
#include <QMetaType>
#include <QString>
#include <QStringList>

class AMsg
{
public:
    bool valid = false;
    QString line;
    QString header;
    QString rest;
    QString from;
    QString to;
    QString fromNode;
    QString fromSub;
    QString fromFull;
    QString toNode;
    QString toSub;
    QString toFull;
    QString command;
    QString param0;
    QStringList params;
    QString paramStr;
    int type = 3;   // 0 answer, 1 event, 2 ask, 3 not parsed

    bool parse(const QString& text);
};

Q_DECLARE_METATYPE(AMsg)
