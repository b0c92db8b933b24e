#pragma once
// The companion-host query: one UDP datagram to the broadcast address of every IPv4
// address of the machine, and the latest reply kept as the tag that names the
// host-specific configuration file.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QUdpSocket;

class WhoWM : public QObject
{
    Q_OBJECT
public:
    using TargetProvider = std::function<QList<QHostAddress>()>;

    explicit WhoWM(int port = 6059, const QString& name = QStringLiteral("WhoWithMe"),
                   QObject* parent = nullptr);

    // Sends the query to each target and waits up to 100 ms after each for a reply.
    void ask();

    // One broadcast address per IPv4 address entry of every interface, null ones kept.
    static QList<QHostAddress> defaultTargets();
    // Where ask() sends; tests point it at loopback so nothing leaves the machine.
    TargetProvider targetProvider = &WhoWM::defaultTargets;

    int port;
    QString name;
    // Bound at the first ask(): a socket bound before the application object exists
    // never delivers a late datagram to the event loop.
    QUdpSocket* socket = nullptr;
    QByteArray reply;
    QHostAddress sender;
    quint16 senderPort = 0;

signals:
    void withMe();

private slots:
    void readPendingDatagrams();

private:
    void bindSocket();
};
