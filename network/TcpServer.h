#pragma once
// A small line-oriented TCP server: one record per peer, a virtual reader for incoming
// data, and a writer to all peers at once. Base of the command link.
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include "TcpSocket.h"

class QTcpSocket;

class TcpServer : public QObject
{
    Q_OBJECT
public:
    explicit TcpServer(QObject* parent = nullptr);
    ~TcpServer() override;

    bool useServer = true;   // "USE_SERVER"
    int port = 6078;         // "TcpServer_PORT"
    QTcpServer server;
    QList<TcpSocket*> sockets;

    int indexOf(QTcpSocket* s) const;   // -1 when absent

signals:
    void connectedASocket(QTcpSocket* sc);
    void disconnectedASocket(QTcpSocket* sc);

public slots:
    virtual void sendAll(QString msg);
    virtual void readyRead0();
    virtual void readyRead(TcpSocket* qs);

private slots:
    void newConnection();
    void disconnected();
};
