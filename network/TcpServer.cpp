#include "TcpServer.h"

#include <QDebug>
#include <QTcpSocket>

#include "CfgFile.h"

TcpServer::TcpServer(QObject* parent) : QObject(parent)
{
    useServer = globalCfg.value(QStringLiteral("USE_SERVER"), QStringLiteral("1")).toInt() == 1;
    port = globalCfg.value(QStringLiteral("TcpServer_PORT"), QStringLiteral("6078")).toInt();
    connect(&server, &QTcpServer::newConnection, this, &TcpServer::newConnection);
    // No port is opened yet: command peers are not accepted in this version.
}

TcpServer::~TcpServer()
{
    server.close();
    for (TcpSocket* s : sockets)
        if (s->socket)
            s->socket->disconnect(this);
    qDeleteAll(sockets);
    sockets.clear();
}

int TcpServer::indexOf(QTcpSocket* s) const
{
    for (int i = 0; i < sockets.size(); i++)
        if (sockets.at(i)->socket == s)
            return i;
    return -1;
}

void TcpServer::newConnection()
{
    QTcpSocket* sc = server.nextPendingConnection();
    if (!sc)
        return;
    auto* rec = new TcpSocket;
    rec->socket = sc;
    connect(sc, &QTcpSocket::readyRead, this, &TcpServer::readyRead0);
    connect(sc, &QTcpSocket::disconnected, this, &TcpServer::disconnected);
    emit connectedASocket(sc);
    sockets.append(rec);
}

void TcpServer::readyRead0()
{
    const int i = indexOf(qobject_cast<QTcpSocket*>(sender()));
    if (i >= 0)
        readyRead(sockets.at(i));
}

void TcpServer::readyRead(TcpSocket* qs)
{
    while (!qs->socket->atEnd())
        qDebug() << "TcpServer ::" << qs->socket->readLine();
}

void TcpServer::disconnected()
{
    auto* sc = qobject_cast<QTcpSocket*>(sender());
    const int i = indexOf(sc);
    if (i < 0)
        return;
    TcpSocket* rec = sockets.takeAt(i);
    qDebug() << "tcpServer : disconnecting" << rec->name;
    emit disconnectedASocket(sc);
    sc->deleteLater();
    delete rec;
}

void TcpServer::sendAll(QString msg)
{
    const QByteArray bytes = msg.toLatin1();
    for (TcpSocket* s : sockets)
        if (s->socket && s->socket->state() == QAbstractSocket::ConnectedState)
            s->socket->write(bytes);
}
