#pragma once
// The vocabulary of the batch language: the control words that the interpreter handles
// itself and the command words that the executor dispatches, with their identifiers. The
// command ids double as the completion numbers reported through finishBatchExec(int).
#include <QList>
#include <QMetaType>
#include <QString>

#include "ExCmdList.h"

class CmdLine;

enum CTRL_CMD_ID {
    CTRL_FOR = 0,
    CTRL_NEXT = 1,
    CTRL_ECHO = 2,
    CTRL_REM_START = 3,
    CTRL_REM_END = 4,
    CTRL_END = 5,
    CTRL_LET = 6,
    CTRL_NOT_CTRL = 7
};

// Unscoped on purpose: it converts to int where a completion id is passed on.
enum EX_CMD_ID {
#define LUMORA_EX_CMD_ENUM(name, word) EX_##name,
    LUMORA_EX_CMD_LIST(LUMORA_EX_CMD_ENUM)
#undef LUMORA_EX_CMD_ENUM
};

static_assert(EX_LOAD_I1_FILES == 4 && EX_LOAD_I0_FILES == 5 && EX_ANALYZER_EXEC_LCF == 118
                  && EX_CALIB_LOAD_MAP == 151 && EX_QUIT == 170 && EX_NOT_EX_CMD == 171,
              "batch command ids are fixed: batch peers and completion reports use them");

struct CtrlCmdDef {
    CTRL_CMD_ID id;
    QString cmd;
};

struct ExCmdDef {
    EX_CMD_ID id;
    QString cmd;
};

// Fills both tables (7 control words, 172 command words). Call before any lookup and
// before other threads read the tables; calling it again refills them.
void fillBatchKeywordTables();

// The tables as filled, in table order (empty before fillBatchKeywordTables()).
const QList<CtrlCmdDef>& ctrlCmdTable();
const QList<ExCmdDef>& exCmdTable();

// Whole-word lookups of the line's command word, ignoring case; CTRL_NOT_CTRL and
// EX_NOT_EX_CMD when the word is not in the table.
CTRL_CMD_ID ctrlIdOf(const CmdLine& line);
EX_CMD_ID exCmdIdOf(const CmdLine& line);

// The word of a command id; "UnKnow ExCMD id" for an id outside 0..171.
QString exCmdName(int id);

Q_DECLARE_METATYPE(EX_CMD_ID)
