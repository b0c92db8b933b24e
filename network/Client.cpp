#include "Client.h"

#include "CfgFile.h"

namespace {
bool isIntegerOne(const QString& text)
{
    bool ok = false;
    return text.toInt(&ok) == 1 && ok;
}
}

Client::Client(QObject* parent) : QObject(parent)
{
    enabled = isIntegerOne(globalCfg.value(QStringLiteral("USE_TCP"), QStringLiteral("1")));
    host = globalCfg.value(QStringLiteral("TcpTarget_IP"), QStringLiteral("localhost"));
    bool ok = false;
    port = globalCfg.value(QStringLiteral("TcpTarget_PORT"), QStringLiteral("6077")).toInt(&ok);
    // A number beyond 16 bits would silently wrap to some other port.
    if (!ok || port < 0 || port > 65535)
        port = 0;

    connect(&socket, &QTcpSocket::disconnected, this, &Client::disconnected);
    connect(&socket, &QTcpSocket::readyRead, this, &Client::readData);
}

Client::~Client() = default;

void Client::send(const QByteArray& data)
{
    if (!enabled)
        return;
    if (socket.state() == QAbstractSocket::UnconnectedState) {
        socket.connectToHost(host, quint16(port), QIODevice::ReadWrite,
                             QAbstractSocket::AnyIPProtocol);
        if (!socket.waitForConnected(connectWaitMs)) {
            socket.close();
            return;
        }
    }
    socket.write(data);
}

void Client::disconnected() { socket.close(); }

// Whatever the receiver sends is dropped; left unread it would pile up without bound.
void Client::readData() { socket.readAll(); }
