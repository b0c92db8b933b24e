#pragma once
// One connection of the TCP server base.
#include <QByteArray>
#include <QString>

class QTcpSocket;

struct TcpSocket {
    QTcpSocket* socket = nullptr;
    QByteArray buffer;   // stays empty
    QString name;        // set when the peer names itself
};
