#pragma once
// The batch editor: the one entry through which every batch reaches the interpreter (its
// own text, the "-x" start option, the configuration's start-up batch, the command link).
#include <QFrame>
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class BatchCtrl : public QFrame
{
    Q_OBJECT
public:
    explicit BatchCtrl(QWidget* parent = nullptr);

    // Wires the Stop button, doDispatchCmds and the interpreter's Log(QString) to d.
    void setDispatcher(QObject* d);

    QObject* dispatcher = nullptr;   // not owned
    QStringList cmds;                // the lines of the last run started from the editor

    QPlainTextEdit* BatchCmds = nullptr;
    QPlainTextEdit* BatchLogs = nullptr;
    QPushButton* Stop = nullptr;

signals:
    void doDispatchCmds(const QStringList& cmds);

public slots:
    void Log(const QString& logMsg);
    // Replaces the editor's text by the file's lines, each followed by a line feed; a file
    // that does not open leaves the editor as it is.
    void setBatchFile(QString fname);
    // The editor's lines, empty ones kept, with ":end" appended, go to the interpreter.
    void execCmdsSlot();
    void dispatchCmds(QStringList cmdLines);
};
