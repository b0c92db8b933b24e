/*
 * Keeps the two keyword tables and, for each, a hash from the upper-cased word to its id. One fill
 * builds the tables and then the hashes from them; lookups by word go through the hashes, while
 * exCmdName searches the command table by id. Nothing here locks, so the fill must be over before
 * other threads look words up.
 */
#include "BatchKeywords.h"

#include <QHash>

#include "CmdLine.h"

namespace {
QList<CtrlCmdDef> ctrlCmds;
QList<ExCmdDef> exCmds;
// The words upper-cased once at the fill: a lookup upper-cases only the line's word.
QHash<QString, CTRL_CMD_ID> ctrlByUpper;
QHash<QString, EX_CMD_ID> exByUpper;

template <typename Def, typename Id>
void indexByUpper(const QList<Def>& table, QHash<QString, Id>& index)
{
    // Needed on a refill: the contains() test below would otherwise keep old entries.
    index.clear();
    index.reserve(table.size());
    for (const Def& d : table) {
        const QString up = d.cmd.toUpper();
        if (!index.contains(up))   // the first entry of a word answers, as in table order
            index.insert(up, d.id);
    }
}
}

void fillBatchKeywordTables()
{
    ctrlCmds.clear();
    exCmds.clear();
    ctrlCmds = {
        { CTRL_FOR, QStringLiteral(":for") },
        { CTRL_NEXT, QStringLiteral(":next") },
        { CTRL_LET, QStringLiteral(":let") },
        { CTRL_ECHO, QStringLiteral(":echo") },
        { CTRL_REM_START, QStringLiteral(":rem_start") },
        { CTRL_REM_END, QStringLiteral(":rem_end") },
        { CTRL_END, QStringLiteral(":end") },
    };
    exCmds.reserve(EX_NOT_EX_CMD + 1);
// The same list generates the enum, so an entry's position equals its id, from 0 to 171.
#define LUMORA_EX_CMD_ENTRY(name, word) exCmds.append({ EX_##name, QStringLiteral(word) });
    LUMORA_EX_CMD_LIST(LUMORA_EX_CMD_ENTRY)
#undef LUMORA_EX_CMD_ENTRY
    indexByUpper(ctrlCmds, ctrlByUpper);
    indexByUpper(exCmds, exByUpper);
}

const QList<CtrlCmdDef>& ctrlCmdTable()
{
    return ctrlCmds;
}

const QList<ExCmdDef>& exCmdTable()
{
    return exCmds;
}

CTRL_CMD_ID ctrlIdOf(const CmdLine& line)
{
    // ":For" and ":FOR" both become ":FOR" and give CTRL_FOR.
    return ctrlByUpper.value(line.cmd.toUpper(), CTRL_NOT_CTRL);
}

EX_CMD_ID exCmdIdOf(const CmdLine& line)
{
    return exByUpper.value(line.cmd.toUpper(), EX_NOT_EX_CMD);
}

QString exCmdName(int id)
{
    // Compares ids instead of indexing, so a negative or too large id, or an unfilled table,
    // reaches the fallback text.
    for (const ExCmdDef& d : exCmds) {
        if (d.id == id)
            return d.cmd;
    }
    return QStringLiteral("UnKnow ExCMD id");
}
