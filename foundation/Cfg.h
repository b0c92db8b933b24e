#pragma once
// A key, value and rest table: every key is kept as written and upper-cased, lookups work
// either way, and the history keeps every definition so that all lines of one key (such
// as "batch") can be read back in order. Also the batch interpreter's variable table.
#include <QHash>
#include <QString>
#include <QStringList>

class Cfg
{
public:
    Cfg() = default;

    void define(const QString& key, const QString& value, const QString& rest,
                const QString& comment = QString());

    // Latest value of the key in any case, or def when it was never defined.
    QString value(const QString& key, const QString& def = QString()) const;
    // Latest value of exactly this key, or def.
    QString valueExact(const QString& key, const QString& def = QString()) const;
    // Entries of valueList whose parallel entry in keyList equals key exactly.
    static QStringList valuesOf(const QString& key, const QStringList& keyList,
                                const QStringList& valueList);
    // The rest of every definition of the key in any case, in definition order.
    QStringList restsOf(const QString& key) const;

    // Defines every option word of the command line (a word starting with "-").
    void parseArgs(int argc, char** argv);
    void parseArgs(const QStringList& words);

    // As-written table, in order of first definition. The lists are written by define()
    // alone, which keeps the indexes below in step with them.
    QStringList keys, values, rests, comments;
    // Upper-case table, in order of first definition.
    QStringList upperKeys, upperValues, upperRests, upperComments;
    // One entry per define(), never replaced.
    QStringList historyKeys, historyUpperKeys, historyValues, historyRests, historyComments;
    // While false, a redefinition that changes a value is reported on the debug stream.
    bool quiet = true;

private:
    // Position of each key in keys and of each upper-cased key in upperKeys, so that a
    // store of many distinct keys fills and answers in time linear in their number.
    QHash<QString, int> keyIndex, upperIndex;
};
