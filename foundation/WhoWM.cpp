/*
 * Sends the query to one target after another and keeps the latest answer with its sender. The
 * first ask binds the socket; datagrams arriving during the waits or later reach
 * readPendingDatagrams through readyRead.
 */
#include "WhoWM.h"

#include <QNetworkAddressEntry>
#include <QNetworkInterface>
#include <QUdpSocket>

WhoWM::WhoWM(int port, const QString& name, QObject* parent)
    : QObject(parent), port(port), name(name)
{
}

QList<QHostAddress> WhoWM::defaultTargets()
{
    QList<QHostAddress> targets;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        const QList<QNetworkAddressEntry> entries = iface.addressEntries();
        for (const QNetworkAddressEntry& e : entries)
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                targets << e.broadcast();
    }
    return targets;
}

void WhoWM::bindSocket()
{
    socket = new QUdpSocket(this);
    // Port 0 lets the system pick a free port, to which answers to the sender return.
    socket->bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::ShareAddress);
    connect(socket, &QUdpSocket::readyRead, this, &WhoWM::readPendingDatagrams);
}

void WhoWM::ask()
{
    if (!socket)
        bindSocket();
    const QByteArray query = name.toLatin1();
    const QList<QHostAddress> targets = targetProvider ? targetProvider() : QList<QHostAddress>();
    for (const QHostAddress& target : targets) {
        // A failed send (no broadcast address) still waits: the query's timing is fixed.
        socket->writeDatagram(query, target, quint16(port));
        socket->waitForReadyRead(100);
    }
}

void WhoWM::readPendingDatagrams()
{
    while (socket->hasPendingDatagrams()) {
        // The buffer must fit before reading, since readDatagram discards the excess; a size of -1
        // becomes 0. The next datagram overwrites reply, so listeners to withMe should read it at
        // once.
        reply.resize(qMax<qint64>(0, socket->pendingDatagramSize()));
        socket->readDatagram(reply.data(), reply.size(), &sender, &senderPort);
        emit withMe();
    }
}
