/*
 * Runs Client against a real TCP listener on loopback to pin down which settings it accepts, when
 * it opens or reuses a connection, and what becomes of a block it can't deliver. Settings travel
 * through the shared globalCfg, so a test writes its keys first and builds the Client afterwards,
 * and what it wrote stays there for later tests. Client and listener live in the same thread, so
 * the receiving side moves on only while the event loop runs, which is why arrivals are checked
 * with the QTRY macros.
 */
#include "TestCommon.h"

#include "CfgFile.h"
#include "Client.h"
#include "SpectrumBlock.h"
#include "TiffData.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace {
void setKey(const QString& key, const QString& value) { globalCfg.define(key, value, value); }

// Keys are read at construction, so they are set first.
std::unique_ptr<Client> clientFor(int port, const QString& useTcp = QStringLiteral("1"))
{
    setKey(QStringLiteral("USE_TCP"), useTcp);
    setKey(QStringLiteral("TcpTarget_IP"), QStringLiteral("127.0.0.1"));
    setKey(QStringLiteral("TcpTarget_PORT"), QString::number(port));
    return std::make_unique<Client>();
}

// A loopback receiver that collects what each connection sends.
class Receiver : public QObject
{
public:
    QTcpServer server;
    QList<QTcpSocket*> peers;
    QList<QByteArray> received;  // per connection
    bool closeAfterBlock = false;

    Receiver()
    {
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                // The index is captured by value and names the same slot in peers and received.
                // Both lists only grow, so it stays valid.
                const int i = int(peers.size());
                peers << s;
                received << QByteArray();
                connect(s, &QTcpSocket::readyRead, this, [this, s, i] {
                    received[i] += s->readAll();
                    // Testing the collected bytes, not just the latest read, still finds the end
                    // marker when TCP splits a block in the middle of it.
                    if (closeAfterBlock && received[i].endsWith("---\n"))
                        s->disconnectFromHost();
                });
            }
        });
        // Port 0 lets the system pick a free port, which port() then reports.
        server.listen(QHostAddress::LocalHost, 0);
    }
    int port() const { return server.serverPort(); }
    QByteArray all() const
    {
        QByteArray a;
        for (const QByteArray& r : received)
            a += r;
        return a;
    }
};

// A port with nothing listening on it.
int closedPort()
{
    // Listening on port 0 yields a port that was free, and closing the server leaves that number
    // without a listener.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const int p = s.serverPort();
    s.close();
    return p;
}
}

// Qt Test runs private slots in declaration order, and defaults() depends on it: once another test
// has filled globalCfg, the built-in values can't be observed any more. A slot ending in _data
// supplies the rows for the slot of the same name.
class TestClient : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void settings_data();
    void settings();
    void twoBlocksOneConnection();
    void reconnectsAfterReceiverCloses();
    void disabledNeverConnects_data();
    void disabledNeverConnects();
    void unreachableDropsQuickly_data();
    void unreachableDropsQuickly();
    void receiverDataIsDiscarded();
    void spectrumBlockArrivesExactly();
};

void TestClient::defaults()
{
    // Runs first: nothing is configured yet.
    Client c;
    QVERIFY(c.enabled);
    QCOMPARE(c.host, QStringLiteral("localhost"));
    QCOMPARE(c.port, 6077);
    QCOMPARE(c.socket.state(), QAbstractSocket::UnconnectedState);
}

void TestClient::settings_data()
{
    QTest::addColumn<QString>("useTcp");
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("expectedPort");
    QTest::newRow("1") << "1" << "7001" << true << 7001;
    // Of the values tried, only the exact text 1 enables sending; another number or a word such as
    // yes counts as off.
    QTest::newRow("0") << "0" << "7001" << false << 7001;
    QTest::newRow("yes") << "yes" << "7001" << false << 7001;
    QTest::newRow("2") << "2" << "7001" << false << 7001;
    // A port text that is no valid 16-bit number gives port 0 and leaves enabled alone. 70000 must
    // not wrap to 70000 - 65536 = 4464.
    QTest::newRow("port abc") << "1" << "abc" << true << 0;
    QTest::newRow("port beyond 16 bits") << "1" << "70000" << true << 0;
    QTest::newRow("port negative") << "1" << "-5" << true << 0;
}

void TestClient::settings()
{
    QFETCH(QString, useTcp);
    QFETCH(QString, port);
    QFETCH(bool, enabled);
    QFETCH(int, expectedPort);
    setKey(QStringLiteral("USE_TCP"), useTcp);
    setKey(QStringLiteral("TcpTarget_IP"), QStringLiteral("10.1.2.3"));
    setKey(QStringLiteral("TcpTarget_PORT"), port);
    Client c;
    QCOMPARE(c.enabled, enabled);
    QCOMPARE(c.host, QStringLiteral("10.1.2.3"));
    QCOMPARE(c.port, expectedPort);
    QCOMPARE(c.socket.state(), QAbstractSocket::UnconnectedState);  // nothing opened yet
}

void TestClient::twoBlocksOneConnection()
{
    Receiver r;
    auto c = clientFor(r.port());
    c->send("first\n---\n");
    // No event loop runs between send() and this check, so send() itself has to complete the
    // connection before it returns.
    QCOMPARE(c->socket.state(), QAbstractSocket::ConnectedState);
    c->send("second\n---\n");
    QTRY_COMPARE(r.all(), QByteArray("first\n---\nsecond\n---\n"));
    QCOMPARE(r.peers.size(), 1);
    QCOMPARE(c->socket.state(), QAbstractSocket::ConnectedState);  // kept open
}

void TestClient::reconnectsAfterReceiverCloses()
{
    Receiver r;
    r.closeAfterBlock = true;
    auto c = clientFor(r.port());
    const QList<QByteArray> blocks{"a\n---\n", "bb\n---\n", "ccc\n---\n"};
    for (const QByteArray& b : blocks) {
        c->send(b);
        // Client has to notice the close before the next send(), or the block could go into a
        // connection that the receiver has already ended.
        QTRY_COMPARE(c->socket.state(), QAbstractSocket::UnconnectedState);
    }
    QTRY_COMPARE(r.received.size(), 3);
    // Every connection ends after one block, so the buffers must match the blocks one to one, with
    // none lost, repeated or merged.
    QTRY_COMPARE(r.received, blocks);
}

void TestClient::disabledNeverConnects_data()
{
    QTest::addColumn<QString>("useTcp");
    QTest::newRow("0") << "0";
    QTest::newRow("yes") << "yes";
}

void TestClient::disabledNeverConnects()
{
    QFETCH(QString, useTcp);
    Receiver r;
    auto c = clientFor(r.port(), useTcp);
    c->send("x\n---\n");
    QCOMPARE(c->socket.state(), QAbstractSocket::UnconnectedState);
    // Gives a delayed connection attempt time to show up before its absence is checked.
    QTest::qWait(200);
    QVERIFY(r.peers.isEmpty());
    QVERIFY(!r.server.hasPendingConnections());
}

void TestClient::unreachableDropsQuickly_data()
{
    QTest::addColumn<QString>("port");
    QTest::newRow("closed port") << QString::number(closedPort());
    QTest::newRow("port abc") << "abc";
}

void TestClient::unreachableDropsQuickly()
{
    QFETCH(QString, port);
    setKey(QStringLiteral("USE_TCP"), QStringLiteral("1"));
    setKey(QStringLiteral("TcpTarget_IP"), QStringLiteral("127.0.0.1"));
    setKey(QStringLiteral("TcpTarget_PORT"), port);
    Client c;
    QElapsedTimer t;
    t.start();
    c.send("lost\n---\n");
    // The whole of send() lies in the timed span, so an unreachable receiver may hold up the
    // caller for less than a second.
    QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(c.socket.state(), QAbstractSocket::UnconnectedState);
    // Anything left queued here could go out ahead of the next block.
    QCOMPARE(c.socket.bytesToWrite(), 0);

    // The failure leaves the pusher usable, and the lost block stays lost.
    Receiver r;
    // Changing the field on the live object is enough, because the next send() connects to the
    // current port.
    c.port = r.port();
    c.send("kept\n---\n");
    QTRY_COMPARE(r.all(), QByteArray("kept\n---\n"));
}

void TestClient::receiverDataIsDiscarded()
{
    Receiver r;
    auto c = clientFor(r.port());
    c->send("hello\n---\n");
    QTRY_COMPARE(r.peers.size(), 1);
    QTcpSocket* peer = r.peers.first();
    // 1 << 20 is 1 MiB, so the loop pushes 10 MiB at the Client.
    const QByteArray chunk(1 << 20, 'z');
    for (int i = 0; i < 10; i++)
        peer->write(chunk);
    QTRY_VERIFY_WITH_TIMEOUT(peer->bytesToWrite() == 0, 20000);
    QTest::qWait(100);
    QCoreApplication::processEvents();
    // With 10 MiB sent, less than 64 KiB waiting shows that the input is read and dropped instead
    // of piling up in the socket.
    QVERIFY2(c->socket.bytesAvailable() < 64 * 1024,
             qPrintable(QString::number(c->socket.bytesAvailable())));
    // Still a working connection.
    c->send("after\n---\n");
    QTRY_COMPARE(r.all(), QByteArray("hello\n---\nafter\n---\n"));
}

void TestClient::spectrumBlockArrivesExactly()
{
    Receiver r;
    auto c = clientFor(r.port());
    TiffData i1;
    i1.fileName = QStringLiteral("/d/a_001.tif");
    // The distinct numbers expose swapped arguments: 12 and 34 are the point, 3 and 4 appear as
    // both Bin and View Bin, 5 and 6 as Analyze Bin. The empty second argument is printed as --
    // and the end marker is added after the X line.
    const QByteArray block = spectrumBlock({&i1}, {}, 12, 34, 3, 4, 5, 6, "X\n");
    c->send(block);
    QTRY_COMPARE(r.all(), QByteArray("# I1      : /d/a_001.tif\n# I0      : --\n# Point x : 12\n"
                                     "# Point y : 34\n# Bin W   : 3\n# Bin H   : 4\n"
                                     "# View Bin W      : 3\n# View Bin H      : 4\n"
                                     "# Analyze Bin W   : 5\n# Analyze Bin H   : 6\nX\n---\n"));
}

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
LUMORA_TEST_MAIN(TestClient)
#include "tst_Client.moc"
