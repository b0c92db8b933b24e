#pragma once
// Pushes text blocks to a TCP receiver over one outgoing connection, opened on demand and
// kept open. Nothing read back is used. GUI thread only.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>

class Client : public QObject
{
    Q_OBJECT
public:
    explicit Client(QObject* parent = nullptr);
    ~Client() override;

    // How long send() blocks for a connection.
    static constexpr int connectWaitMs = 5000;

    bool enabled = true;  // "USE_TCP" is the integer 1
    QTcpSocket socket;
    QString host;         // "TcpTarget_IP"
    int port = 6077;      // "TcpTarget_PORT"; 0 when it is no port number

    // Writes the bytes unchanged; connects first when unconnected. A block that finds no
    // connection is dropped.
    void send(const QByteArray& data);

public slots:
    void disconnected();
    void readData();
};
