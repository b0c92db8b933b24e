#pragma once
// One connection of the TCP server base.
#include <QByteArray>
#include <QString>

class QTcpSocket;

struct TcpSocket {
    QTcpSocket* socket = nullptr;   // null once the peer has gone and its lines still run
    QByteArray buffer;        // bytes of a line whose line feed has not arrived yet
    QString name;             // set when the peer names itself
    bool discarding = false;  // skipping the rest of an over-long line up to its line feed
    QByteArray unsplit;       // bytes taken from the socket and not yet split into lines
    quint64 id = 0;           // how queued turns find the record again, if it still exists
    bool turnQueued = false;  // a turn for the lines left over is on its way
};
