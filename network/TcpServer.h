#pragma once
// A small line-oriented TCP server: one record per peer, a virtual reader for incoming
// data, and a writer to all peers at once. Base of the command link.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

#include "TcpSocket.h"

class QTcpSocket;

class TcpServer : public QObject
{
    Q_OBJECT
public:
    explicit TcpServer(QObject* parent = nullptr);
    ~TcpServer() override;

    // Peers beyond this are closed at once; a line longer than this is dropped.
    static constexpr int kMaxConnections = 16;
    static constexpr int kMaxLineBytes = 65536;

    bool useServer = true;   // "USE_SERVER" reads as the integer 1
    int port = 6078;         // "TcpServer_PORT", 0 (the system's choice) when not a port
    QTcpServer server;
    QList<TcpSocket*> sockets;

    int indexOf(QTcpSocket* s) const;   // -1 when absent

    // Reads what the peer has sent and hands over each complete line, without its line
    // feed; the bytes after the last line feed wait in the record's buffer.
    void takeLines(TcpSocket* qs, const std::function<void(const QByteArray&)>& onLine);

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

private:
    void startListening();
};
