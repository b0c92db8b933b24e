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

    // The item splitter of the text readers, working on a position so that splitting a
    // whole line costs time linear in its length. Takes the item starting at or after pos;
    // pos then points at the remainder (pos == text.size() when nothing remains).
    // warnedEndQuote, when given, limits the "ended by quote" debug line to one per line.
    static void nextItemAt(const QString& text, qsizetype& pos, QString& item,
                           bool* warnedEndQuote = nullptr);
};

Q_DECLARE_METATYPE(AMsg)
