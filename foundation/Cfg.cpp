#include "Cfg.h"

#include <QDebug>

void Cfg::define(const QString& key, const QString& value, const QString& rest,
                 const QString& comment)
{
    const QString upper = key.toUpper();

    const int i = keyIndex.value(key, -1);
    if (i >= 0) {
        values[i] = value;
        rests[i] = rest;
    } else {
        keyIndex.insert(key, int(keys.size()));
        keys << key;
        values << value;
        rests << rest;
        comments << comment;
    }

    const int u = upperIndex.value(upper, -1);
    if (u >= 0) {
        if (upperValues[u] != value && !quiet)
            qDebug() << "Cfg::" << upper << ":" << upperValues[u] << "=>" << value;
        upperValues[u] = value;
        upperRests[u] = rest;
    } else {
        upperIndex.insert(upper, int(upperKeys.size()));
        upperKeys << upper;
        upperValues << value;
        upperRests << rest;
        upperComments << comment;
    }

    historyKeys << key;
    historyUpperKeys << upper;
    historyValues << value;
    historyRests << rest;
    historyComments << comment;
}

QString Cfg::value(const QString& key, const QString& def) const
{
    const int u = upperIndex.value(key.toUpper(), -1);
    return u >= 0 ? upperValues.at(u) : def;
}

QString Cfg::valueExact(const QString& key, const QString& def) const
{
    const int i = keyIndex.value(key, -1);
    return i >= 0 ? values.at(i) : def;
}

QStringList Cfg::valuesOf(const QString& key, const QStringList& keyList,
                          const QStringList& valueList)
{
    QStringList found;
    const int n = qMin(keyList.size(), valueList.size());
    for (int i = 0; i < n; ++i)
        if (keyList.at(i) == key)
            found << valueList.at(i);
    return found;
}

QStringList Cfg::restsOf(const QString& key) const
{
    return valuesOf(key.toUpper(), historyUpperKeys, historyRests);
}

void Cfg::parseArgs(int argc, char** argv)
{
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QString::fromUtf8(argv[i]);
    parseArgs(words);
}

namespace {
bool isOptionWord(const QString& w)
{
    return w.startsWith(QLatin1Char('-'));
}

// "-5", "-0.3" and "-.5" are values, not options.
bool canBeValue(const QString& w)
{
    if (!isOptionWord(w))
        return true;
    return w.size() > 1 && (w.at(1).isNumber() || w.at(1) == QLatin1Char('.'));
}
}

void Cfg::parseArgs(const QStringList& words)
{
    const int n = words.size();
    int i = 0;
    while (i < n) {
        const QString& key = words.at(i);
        if (!isOptionWord(key)) {
            ++i;
            continue;
        }
        QString value;
        if (i + 1 < n && canBeValue(words.at(i + 1)))
            value = words.at(i + 1);
        int j = i + 1;
        QStringList restWords;
        while (j < n && !isOptionWord(words.at(j)))
            restWords << words.at(j++);
        define(key, value, restWords.join(QLatin1Char(' ')), QString());
        i = j;   // a value such as -5 is read again as an option of its own
    }
}
