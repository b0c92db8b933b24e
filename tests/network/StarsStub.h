// A STARS server stand-in on 127.0.0.1 at a system-chosen port: keeps every connection,
// collects what the client writes and writes what a test gives it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class StarsStub : public QObject
{
public:
    StarsStub()
    {
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                if (readLimit > 0)
                    s->setReadBufferSize(readLimit);
                conns << s;
                received << QByteArray();
                const int i = int(conns.size()) - 1;
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s, i] {
                    if (!paused)
                        received[i] += s->readAll();
                });
                if (!challenge.isNull())
                    s->write(challenge);
            }
        });
        server.listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return server.serverPort(); }
    QTcpSocket* last() const { return conns.isEmpty() ? nullptr : conns.last().data(); }
    QByteArray lastReceived() const { return received.isEmpty() ? QByteArray() : received.last(); }
    int connections() const { return int(conns.size()); }
    void send(const QByteArray& bytes)
    {
        if (QTcpSocket* s = last()) {
            s->write(bytes);
            s->flush();
        }
    }
    // Lines received on the last connection, without their line feeds.
    QList<QByteArray> lines() const
    {
        QList<QByteArray> l = lastReceived().split('\n');
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }

    QTcpServer server;
    QByteArray challenge;     // written to each new connection when not null
    qint64 readLimit = 0;     // the read buffer of each new connection; 0 unbounded
    bool paused = false;      // reads nothing while set
    QList<QPointer<QTcpSocket>> conns;
    QList<QByteArray> received;
};
