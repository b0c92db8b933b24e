// Fixture helpers of the command-port tests: the server's keys, loopback peers, a free
// port, the server's record of a peer.
#pragma once

#include "TestCommon.h"

#include "CfgFile.h"
#include "TcpServer.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace linktest {

inline void setKey(const QString& key, const QString& value)
{
    globalCfg.define(key, value, value);
}

// A fresh configuration with the server on and a port the system chooses.
inline void serverConfig()
{
    static_cast<Cfg&>(globalCfg) = Cfg();
    setKey(QStringLiteral("USE_SERVER"), QStringLiteral("1"));
    setKey(QStringLiteral("TcpServer_PORT"), QStringLiteral("0"));
}

// A port with nothing listening on it.
inline int closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const int p = s.serverPort();
    s.close();
    return p;
}

// A command peer on loopback that collects what the server sends.
struct Peer {
    QTcpSocket sock;
    QByteArray got;
    bool open(quint16 port, const QHostAddress& host = QHostAddress(QHostAddress::LocalHost))
    {
        QObject::connect(&sock, &QTcpSocket::readyRead, &sock, [this] { got += sock.readAll(); });
        sock.connectToHost(host, port);
        return sock.waitForConnected(3000);
    }
    void send(const QByteArray& b)
    {
        sock.write(b);
        sock.flush();
    }
};

// The server's record of the n-th peer, once it has been accepted.
inline TcpSocket* recordOf(TcpServer& server, int n)
{
    return n < server.sockets.size() ? server.sockets.at(n) : nullptr;
}

} // namespace linktest
