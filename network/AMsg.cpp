#include "AMsg.h"

#include <QDebug>

namespace {
bool isBlank(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r';
}

const int aMsgTypeId = qRegisterMetaType<AMsg>("AMsg");

void splitAtDot(const QString& s, QString& node, QString& sub)
{
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        node = s;
        sub.clear();
    } else {
        node = s.left(dot);
        sub = s.mid(dot + 1);
    }
}

QString fullName(const QString& node, const QString& sub)
{
    return sub.isEmpty() ? node : node + QLatin1Char('.') + sub;
}
}

void AMsg::nextItemAt(const QString& text, qsizetype& pos, QString& item, bool* warnedEndQuote)
{
    item.clear();
    const qsizetype n = text.size();
    const qsizetype start = pos;
    qsizetype f = pos;
    while (f < n && isBlank(text.at(f)))
        ++f;
    if (f >= n) {
        pos = n;
        return;
    }
    if (text.at(f) == QLatin1Char('"')) {
        const qsizetype close = text.indexOf(QLatin1Char('"'), f + 1);
        if (close >= 0) {
            item = text.mid(f + 1, close - f - 1);
            pos = close + 1;
            return;
        }
        // Happens at most once per line: the item takes the rest.
        qDebug() << QStringLiteral("In a line [%1] item is started from quote but not ended by quote")
                        .arg(text.mid(start));
        item = text.mid(f + 1);
        pos = n;
        return;
    }
    qsizetype e = f;
    while (e < n && !isBlank(text.at(e)))
        ++e;
    item = text.mid(f, e - f);
    if (item.endsWith(QLatin1Char('"')) && !(warnedEndQuote && *warnedEndQuote)) {
        // Each such line names the remainder; more than one per line would make the
        // output grow with the square of the line's length.
        if (warnedEndQuote)
            *warnedEndQuote = true;
        qDebug() << QStringLiteral("In a line [%1] item is started from not quote but ended by quote")
                        .arg(text.mid(start));
    }
    pos = e;
}

bool AMsg::parse(const QString& text)
{
    Q_UNUSED(aMsgTypeId);
    valid = false;
    line = text;
    line.remove(QLatin1Char('\n'));
    line.remove(QLatin1Char('\r'));

    bool warned = false;
    const qsizetype n = line.size();
    qsizetype pos = 0;
    nextItemAt(line, pos, header, &warned);
    rest = line.mid(pos);
    if (!rest.isEmpty() && !header.isEmpty() && header.contains(QLatin1Char('>'))) {
        const qsizetype gt = header.indexOf(QLatin1Char('>'));
        from = header.left(gt);
        to = header.mid(gt + 1);
        splitAtDot(from, fromNode, fromSub);
        splitAtDot(to, toNode, toSub);

        nextItemAt(line, pos, command, &warned);
        paramStr = line.mid(pos);
        params.clear();
        QString item;
        while (pos < n) {
            nextItemAt(line, pos, item, &warned);
            params << item;
        }
        param0 = params.isEmpty() ? QString() : params.first();

        if (command.startsWith(QLatin1Char('@'))) {
            type = 0;
            command.remove(0, 1);
        } else if (command.startsWith(QLatin1Char('_'))) {
            type = 1;
            command.remove(0, 1);
        } else {
            type = 2;
        }
        valid = true;
    }
    fromFull = fullName(fromNode, fromSub);
    toFull = fullName(toNode, toSub);
    return valid;
}
