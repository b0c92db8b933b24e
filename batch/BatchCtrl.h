#pragma once
// The batch editor: the one entry through which every batch reaches the interpreter (its
// own text, the "-x" start option, the configuration's start-up batch, the command link).
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include "CmdLine.h"
#include "ui_BatchCtrl.h"

class _FileDialog;

class BatchCtrl : public QMainWindow, public Ui_BatchCtrl
{
    Q_OBJECT
public:
    explicit BatchCtrl(QWidget* parent = nullptr);

    // Wires the Stop button, doDispatchCmds and the interpreter's Log(QString) to d.
    void setDispatcher(QObject* d);

    // Characters one log entry may add; a longer entry is cut and ends in " ...".
    static constexpr int kMaxLogEntry = 64 * 1024;

    QObject* dispatcher = nullptr;   // not owned
    QStringList cmds;                // the lines of the last run started from the editor
    _FileDialog* saveDialog = nullptr;
    _FileDialog* loadDialog = nullptr;

signals:
    void doDispatchCmds(const QStringList& cmds);

public slots:
    // Appends at the end of the log, never at its cursor.
    void Log(const QString& logMsg);
    // The header line, then the editor's text exactly. Written whole or not at all.
    void save(QString fname);
    void load(QString fname);
    // Replaces the editor's text by the file's lines, each followed by a line feed; a file
    // that does not open leaves the editor as it is.
    void setBatchFile(QString fname);
    void clear();
    void clearLog();
    // The editor's lines, empty ones kept, with ":end" appended, go to the interpreter.
    void execCmdsSlot();
    void execBatchSlot();
    void dispatchCmds(QStringList cmdLines);
    // The executor's report of a command it cannot perform.
    void showCmdErr(CmdLine cmd);
};
