#include "BatchDispatcher.h"

#include "BatchKeywords.h"
#include "Globals.h"

namespace {
// Lines interpreted in one go before the interpreter returns to its event loop, so that a
// Stop reaches a batch that sends no command (a very long loop, say).
const int kLinesPerTurn = 1000;
// Replacements of one pattern in one parameter: a value that holds its own pattern would
// otherwise grow without end.
const int kMaxReplacements = 1000;

// False, with text left part-way, when a replacement would make text longer than limit.
bool replaceRepeatedly(QString& text, const QString& key, const QString& value, qsizetype limit)
{
    if (key.isEmpty())
        return text.size() <= limit;
    qsizetype from = 0;
    for (int n = 0; n < kMaxReplacements; n++) {
        const qsizetype at = text.indexOf(key, from);
        if (at < 0)
            break;
        if (text.size() - key.size() + value.size() > limit)
            return false;
        text.replace(at, key.size(), value);
        // Nothing before at held the key, so the next first occurrence cannot start more
        // than one key length before the inserted value.
        from = qMax<qsizetype>(0, at - key.size() + 1);
    }
    return text.size() <= limit;
}

// The text's last non-blank character, or a null character.
bool endsWithBackslash(const QString& text)
{
    for (int i = text.size() - 1; i >= 0; i--) {
        if (text.at(i).isSpace())
            continue;
        return text.at(i) == QLatin1Char('\\');
    }
    return false;
}
}

BatchDispatcher::BatchDispatcher(QObject* parent) : QObject(parent)
{
    vars.quiet = true;
    vars.define(QStringLiteral("$DataRoot$"), DataRoot, DataRoot);
    // Queued: the continuation returns to the event loop first (see kLinesPerTurn).
    connect(this, &BatchDispatcher::execNextLineSig, this, &BatchDispatcher::execNextLineSlot,
            Qt::QueuedConnection);
}

bool BatchDispatcher::substituteVars(QString& text, qsizetype limit) const
{
    for (const ForLoop& l : loops)
        if (!replaceRepeatedly(text, l.pattern, l.current, limit))
            return false;
    for (qsizetype i = 0; i < vars.keys.size(); i++)
        if (!replaceRepeatedly(text, vars.keys.at(i), vars.values.at(i), limit))
            return false;
    return true;
}

bool BatchDispatcher::substituteLine(CmdLine& cl) const
{
    // The line's length as "word p1 p2 ...", kept at most kMaxLineLength throughout, so
    // that a refused line never holds more than that in memory.
    qsizetype length = cl.cmd.size();
    for (const QString& p : std::as_const(cl.params))
        length += 1 + p.size();
    if (length > kMaxLineLength)
        return false;
    for (QString& p : cl.params) {
        const qsizetype others = length - p.size();
        if (!substituteVars(p, kMaxLineLength - others))
            return false;
        length = others + p.size();
    }
    return true;
}

void BatchDispatcher::startBatch(const QStringList& cmdList)
{
    lines = cmdList;
    running = true;
    awaiting = false;
    next = 0;
    loops.clear();
}

void BatchDispatcher::doDispatchCmds(const QStringList& cmdList)
{
    if (running) {
        waiting.append(cmdList);
        return;
    }
    startBatch(cmdList);
    execNextLineSlot();
}

void BatchDispatcher::finishBatchExec(int)
{
    if (!running || !awaiting)
        return;
    awaiting = false;
    execNextLineSlot();
}

void BatchDispatcher::batchStopSlot()
{
    next = 0;
    lines.clear();
    waiting.clear();
    running = false;
    awaiting = false;
    inRem = false;
}

void BatchDispatcher::batchExecEnd()
{
    if (!running)
        return;
    lines.clear();
    next = 0;
    awaiting = false;
    emit Log(QStringLiteral("end\n"));
    emit batchExecEndSig();
    if (waiting.isEmpty()) {
        running = false;
        return;
    }
    startBatch(waiting.takeFirst());
    // Called from outside the line loop (while a command was awaited) nothing else would
    // read the new batch; inside the loop this continuation finds it waiting or goes on.
    emit execNextLineSig();
}

void BatchDispatcher::execNextLineSlot()
{
    // While a command runs only its report moves the batch on.
    int budget = kLinesPerTurn;
    while (running && !awaiting) {
        if (budget-- <= 0) {
            emit execNextLineSig();
            return;
        }
        if (next < 0 || next >= lines.size()) {
            batchExecEnd();
            continue;
        }

        QString text = lines.at(next);
        while (endsWithBackslash(text)) {
            int end = text.size();
            while (end > 0 && text.at(end - 1).isSpace())
                end--;
            text.truncate(end - 1);
            if (next + 1 >= lines.size())
                break;
            next++;
            text += lines.at(next);
        }

        CmdLine cl(text);
        if (cl.cmd.isEmpty()) {
            next++;
            continue;
        }
        const CTRL_CMD_ID ctrl = ctrlIdOf(cl);
        const bool isCmd = ctrl == CTRL_NOT_CTRL && exCmdIdOf(cl) != EX_NOT_EX_CMD;

        if (ctrl == CTRL_REM_END) {
            inRem = false;
        } else if (ctrl == CTRL_REM_START) {
            inRem = true;
            next++;
            continue;
        }

        if (!inRem) {
            switch (ctrl) {
            case CTRL_FOR: {
                ForLoop loop(next, cl.params.join(QLatin1Char(' ')));
                for (int i = loops.size() - 1; i >= 0; i--)
                    if (loops.at(i).name == loop.name)
                        loops.removeAt(i);
                loops.append(loop);
                emit Log(QStringLiteral("for %1 : %2 = %3\n")
                             .arg(loop.name, loop.pattern, loop.start));
                break;
            }
            case CTRL_NEXT: {
                const QString name = cl.param(0);
                QString fields[3];
                for (ForLoop& loop : loops) {
                    if (loop.name != name)
                        continue;
                    next = loop.next(next);
                    fields[0] = loop.name;
                    fields[1] = loop.pattern;
                    fields[2] = loop.current;
                    break;
                }
                emit Log(QStringLiteral("next %1 : %2 = %3\n").arg(fields[0], fields[1], fields[2]));
                break;
            }
            case CTRL_LET:
                vars.define(QStringLiteral("$%1$").arg(cl.param(0)), cl.param(1), cl.param(1));
                break;
            case CTRL_ECHO: {
                QString text = cl.param(0);
                if (substituteVars(text))
                    emit Log(QStringLiteral("echo %1\n").arg(text));
                else
                    emit Log(QStringLiteral("Err: %1\n").arg(cl.line));
                break;
            }
            case CTRL_END:
                batchExecEnd();
                continue;
            case CTRL_NOT_CTRL:
                // A misspelt word does nothing, but the log says so.
                if (!isCmd)
                    emit Log(QStringLiteral("Ignored: %1\n").arg(cl.line));
                break;
            default:
                break;
            }
            if (isCmd) {
                if (substituteLine(cl)) {
                    emit Log(QStringLiteral("%1 : %2\n").arg(cl.cmd, cl.joinedParams()));
                } else {
                    // Sent without its word and parameters: the executor gives it the
                    // error report with the line as read and completes it with 171, so
                    // the batch, and whoever counts completions, goes on.
                    cl.cmd.clear();
                    cl.params.clear();
                }
            }
        }

        next++;
        if (isCmd) {
            awaiting = true;
            emit execCmdSig(cl, inRem);
        }
    }
}
