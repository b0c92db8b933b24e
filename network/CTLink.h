#pragma once
// The TCP command link: peers' lines that name one of three accepted commands go to the
// batch interpreter through the main window; every peer is told when the link becomes
// busy and when the forwarded commands have completed.
#include <QString>
#include <QStringList>

#include "BatchKeywords.h"
#include "TcpServer.h"

class CTLink : public TcpServer
{
    Q_OBJECT
public:
    explicit CTLink(QObject* parent = nullptr);

    int pending = 0;    // completions still awaited
    QString lastCmd;    // command word of the last forwarded command, as written

    void sendIsBusy(bool busy);

signals:
    void askBatchExecRaw(QStringList cmds);
    void askBatchExec(EX_CMD_ID id, QString params);

public slots:
    void readyRead(TcpSocket* s) override;
    void finishBatchExecSlot(int id);
};
