#pragma once
// One active ":for" loop of the batch interpreter.
#include <QString>

class ForLoop
{
public:
    ForLoop() = default;
    // args holds NAME PATTERN START END [STEP], split with nextItem; missing items stay empty.
    ForLoop(int forLine, const QString& args);

    // Advances one step: forLine while the loop goes on, nextLine once it has finished
    // (current then keeps its last value).
    int next(int nextLine);
    // v as text, zero-padded after its sign to the width of start when start is written
    // with a leading 0.
    QString formatValue(int v) const;

    QString name;
    int forLine = 0;
    QString pattern;
    QString start;
    QString end;
    QString current;
    QString step;
};
