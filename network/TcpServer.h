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
    // Lines of one peer handled in one turn of the event loop; the rest wait for a queued
    // turn, so that other peers and the window keep moving under a flood.
    static constexpr int kMaxLinesPerTurn = 1000;
    // What a socket may hold unread; beyond it the peer waits on the system's flow control.
    static constexpr qint64 kReadBufferBytes = 4 * qint64(kMaxLineBytes);

    bool useServer = true;   // "USE_SERVER" reads as the integer 1
    int port = 6078;         // "TcpServer_PORT", 0 (the system's choice) when not a port
    QTcpServer server;
    QList<TcpSocket*> sockets;
    // Records of peers that have gone while complete lines of theirs were still waiting;
    // each leaves when its last line has run.
    QList<TcpSocket*> leaving;

    int indexOf(QTcpSocket* s) const;   // -1 when absent

    // Reads what the peer has sent and hands over each complete line, without its line
    // feed; the bytes after the last line feed wait in the record's buffer. At most
    // kMaxLinesPerTurn lines a call: the rest stay with the record, and a queued turn calls
    // readyRead again for them.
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
    void continueLines(quint64 id);
    void releaseIfDone(TcpSocket* rec);

    quint64 lastId = 0;
};
