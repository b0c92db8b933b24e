#pragma once
// The TCP command link: peers' lines that name one of three accepted commands go to the
// batch interpreter through the main window; every peer is told when the link becomes
// busy and when the forwarded commands have completed. A peer reaches only the folders
// under the link's roots.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "BatchKeywords.h"
#include "CmdLine.h"
#include "TcpServer.h"

class CTLink : public TcpServer
{
    Q_OBJECT
public:
    explicit CTLink(QObject* parent = nullptr);

    // Completions a peer may keep waiting at most; a flood would otherwise grow the
    // interpreter's queue without bound.
    static constexpr int kMaxPending = 1000;

    int pending = 0;    // completions still awaited
    QString lastCmd;    // command word of the last forwarded command, as written
    // Absolute, cleaned folders inside which a peer's file and folder names must lie:
    // every "TcpServer_ROOT", or DataRoot when there is none.
    QStringList roots;

    void sendIsBusy(bool busy);

    // The batch line that goes to the interpreter for the peer's command, or false with
    // the reason when the command is refused.
    bool checkedLine(const CmdLine& cl, QString& line, QString& reason) const;
    bool insideRoots(const QString& absPath) const;

signals:
    void askBatchExecRaw(QStringList cmds);
    void askBatchExec(EX_CMD_ID id, QString params);

public slots:
    void readyRead(TcpSocket* s) override;
    void finishBatchExecSlot(int id);

private:
    void handleLine(TcpSocket* s, const QByteArray& bytes);
};
