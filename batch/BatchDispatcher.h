#pragma once
// The batch interpreter: runs one batch line at a time on its own thread, handles loops,
// variables, comment blocks and echo itself, and hands each command to the main window,
// waiting for its finishBatchExec before reading on.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "Cfg.h"
#include "CmdLine.h"
#include "ForLoop.h"

class BatchDispatcher : public QObject
{
    Q_OBJECT
public:
    explicit BatchDispatcher(QObject* parent = nullptr);

    bool running = false;
    bool inRem = false;
    QStringList lines;
    int next = 0;
    Cfg vars;                    // "$name$" -> value, in order of first definition
    QList<ForLoop> loops;        // the active loops, oldest first
    QList<QStringList> waiting;  // batches that arrived while one ran

    // Longest line, word and parameters, that substitution may build; a longer one is
    // refused and nothing of it runs.
    static constexpr qsizetype kMaxLineLength = qsizetype(1) << 20;

    // Loop values, then variables, replaced in one parameter; false, with the text left
    // part-way, when it would grow past limit.
    bool substituteVars(QString& text, qsizetype limit = kMaxLineLength) const;

signals:
    void execNextLineSig();
    void execCmdSig(CmdLine cmd, bool inRem);
    void Log(QString Log);
    void batchExecEndSig();

public slots:
    void doDispatchCmds(const QStringList& cmdList);
    void execNextLineSlot();
    void finishBatchExec(int id);
    void batchStopSlot();
    void batchExecEnd();

private:
    // Substitutes every parameter; false when the line would grow past kMaxLineLength.
    bool substituteLine(CmdLine& cl) const;
    void startBatch(const QStringList& cmdList);
    bool awaiting = false;   // a command was sent and has not reported back
};
