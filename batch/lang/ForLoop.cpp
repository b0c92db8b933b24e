#include "ForLoop.h"

#include <climits>
#include <cstdlib>

#include "TextUtils.h"

ForLoop::ForLoop(int forLine, const QString& args)
    : forLine(forLine)
{
    QString rest = args;
    QString* const fields[] = { &name, &pattern, &start, &end, &step };
    for (QString* f : fields) {
        if (rest.isEmpty())
            break;
        rest = nextItem(rest, *f);
    }
    current = start;
}

int ForLoop::next(int nextLine)
{
    // 64-bit, so that a step past the int range ends the loop instead of overflowing.
    const qint64 s = start.toInt();
    const qint64 e = end.toInt();
    const qint64 c = current.toInt();
    qint64 st = step.isEmpty() ? 1 : step.toInt();
    if (st == 0)
        st = 1;
    st = std::llabs(st);   // STEP is a distance; the direction comes from START and END

    qint64 v;
    bool finished;
    if (s >= e) {
        v = c - st;
        finished = v < e;
    } else {
        v = c + st;
        finished = v > e;
    }
    if (finished || v < INT_MIN || v > INT_MAX)
        return nextLine;
    current = formatValue(int(v));
    return forLine;
}

QString ForLoop::formatValue(int v) const
{
    QString text = QString::number(v);
    if (start.size() >= 2 && start.at(0) == QLatin1Char('0') && text.size() < start.size()) {
        // The zeros go after the sign: "0-1" would read back as 0 and the loop would
        // never pass an END below zero.
        const int sign = v < 0 ? 1 : 0;
        text.insert(sign, QString(start.size() - text.size(), QLatin1Char('0')));
    }
    return text;
}
