#include "BatchKeywords.h"

#include "CmdLine.h"

namespace {
QList<CtrlCmdDef> ctrlCmds;
QList<ExCmdDef> exCmds;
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
#define LUMORA_EX_CMD_ENTRY(name, word) exCmds.append({ EX_##name, QStringLiteral(word) });
    LUMORA_EX_CMD_LIST(LUMORA_EX_CMD_ENTRY)
#undef LUMORA_EX_CMD_ENTRY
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
    const QString word = line.cmd.toUpper();
    for (const CtrlCmdDef& d : ctrlCmds) {
        if (d.cmd.toUpper() == word)
            return d.id;
    }
    return CTRL_NOT_CTRL;
}

EX_CMD_ID exCmdIdOf(const CmdLine& line)
{
    const QString word = line.cmd.toUpper();
    for (const ExCmdDef& d : exCmds) {
        if (d.cmd.toUpper() == word)
            return d.id;
    }
    return EX_NOT_EX_CMD;
}

QString exCmdName(int id)
{
    for (const ExCmdDef& d : exCmds) {
        if (d.id == id)
            return d.cmd;
    }
    return QStringLiteral("UnKnow ExCMD id");
}
