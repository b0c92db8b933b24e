/*
 * Splits a STARS line into sender, receiver, command and parameters. parse() walks the line once
 * with a moving position, and the command's first character decides the message type.
 */
#include "AMsg.h"

#include <QDebug>

#include "TextUtils.h"

namespace {
// Registered during static initialisation, so queued signals can carry an AMsg.
const int aMsgTypeId = qRegisterMetaType<AMsg>("AMsg");

void splitAtDot(const QString& s, QString& node, QString& sub)
{
    // Only the first dot separates: "a.b.c" gives "a" and "b.c".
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

bool AMsg::parse(const QString& text)
{
    Q_UNUSED(aMsgTypeId);
    // A refused line leaves the command, parameters and type of an earlier parse in place, so
    // check valid before using them.
    valid = false;
    line = text;
    line.remove(QLatin1Char('\n'));
    line.remove(QLatin1Char('\r'));

    bool warned = false;
    const qsizetype n = line.size();
    qsizetype pos = 0;
    nextItemAt(line, pos, header, &warned);
    rest = line.mid(pos);
    // A header with nothing after it is refused, as is one without ">".
    if (!rest.isEmpty() && !header.isEmpty() && header.contains(QLatin1Char('>'))) {
        const qsizetype gt = header.indexOf(QLatin1Char('>'));
        from = header.left(gt);
        to = header.mid(gt + 1);
        splitAtDot(from, fromNode, fromSub);
        splitAtDot(to, toNode, toSub);

        nextItemAt(line, pos, command, &warned);
        // Taken before the loop moves pos, so it holds the parameters as written.
        paramStr = line.mid(pos);
        params.clear();
        QString item;
        while (pos < n) {
            nextItemAt(line, pos, item, &warned);
            params << item;
        }
        param0 = params.isEmpty() ? QString() : params.first();

        // "@GetValue" gives type 0 and the command "GetValue"; without a prefix the command stays
        // whole.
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
