#pragma once
// One connection of the TCP server base.
#include <QByteArray>
#include <QString>

class QTcpSocket;

struct TcpSocket {
    QTcpSocket* socket = nullptr;
    QByteArray buffer;        // bytes of a line whose line feed has not arrived yet
    QString name;             // set when the peer names itself
    bool discarding = false;  // skipping the rest of an over-long line up to its line feed
};
