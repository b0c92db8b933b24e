/*
 * Runs TcpServer on local sockets and checks its records, its signals and its debug lines. The
 * configuration has to be written before a server is constructed, because construction already
 * starts listening and reports the outcome; a DebugLines that should see that report must exist
 * before the server too. Peers and server share the test's thread, so accepting and reading go on
 * while the event loop runs, which is why most results are awaited with the QTRY macros.
 * CountingServer replaces the base reader where the order and amount of data matter more than the
 * debug text.
 */
#include "TestCommon.h"

#include "DebugLines.h"
#include "LinkPeer.h"
#include "TcpServer.h"

#include <QNetworkInterface>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <vector>

using namespace linktest;

namespace {
// The base reader's debug line for one line.
QString readLine(const QByteArray& line)
{
    // The temporary QDebug ends with this statement and has then written its text to s, so s is
    // complete before it is trimmed. QDebug quotes and escapes a QByteArray; building the expected
    // text the same way gives a carriage return the same escaped form on both sides.
    QString s;
    QDebug(&s) << "TcpServer ::" << line;
    return s.trimmed();
}

QStringList linesRead()
{
    // Picks the reader's lines by their prefix, which matches case and both colons, so a line such
    // as "tcpServer : disconnecting" is not counted as one read.
    QStringList out;
    for (const QString& l : DebugLines::all())
        if (l.startsWith(QLatin1String("TcpServer :: ")))
            out << l.trimmed();
    return out;
}

bool hasIPv6Loopback()
{
    // Binding is the test itself: port 0 lets the system choose a port, so a failure speaks of the
    // address and not of a port in use. The socket closes again on return.
    QTcpServer s;
    return s.listen(QHostAddress::LocalHostIPv6, 0);
}

// Numbered lines "0" to "n-1", one write's worth.
QByteArray numberedLines(int n)
{
    // The lines grow with their numbers: n = 30000 gives 20 + 270 + 3600 + 45000 + 120000 = 168890
    // bytes, line feeds included.
    QByteArray b;
    for (int i = 0; i < n; i++)
        b += QByteArray::number(i) + '\n';
    return b;
}

// Writes bytes and then closes, all before the server reads any of it: the bytes and
// the close wait in the system's buffers, made large enough for them.
bool sendAndLeave(Peer& peer, TcpServer& server, const QByteArray& bytes)
{
    // 1 << 20 is 1048576 bytes, well above the 168902 bytes of the largest send made through this
    // function. With smaller buffers the close could wait for the server to read, and the server
    // cannot read while this function blocks.
    peer.sock.setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 1 << 20);
    // The server's record of this peer is the one whose remote port is the peer's own local port.
    for (TcpSocket* rec : server.sockets)
        if (rec->socket->peerPort() == peer.sock.localPort())
            rec->socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1 << 20);
    // The write is only queued; disconnectFromHost lets the queued bytes go out before it closes.
    peer.sock.write(bytes);
    peer.sock.disconnectFromHost();
    // The state is looked at first because waitForDisconnected returns false on a socket that is
    // already unconnected. The wait serves this one socket without running the event loop, so the
    // server's slots do not run meanwhile.
    return peer.sock.state() == QAbstractSocket::UnconnectedState
        || peer.sock.waitForDisconnected(5000);
}

// A server that checks, line by line, that a peer's numbered lines arrive whole and in
// order, and how many bytes of the peer it holds at most.
struct CountingServer : TcpServer {
    // Also the number of lines delivered so far, since it advances on wrong lines too.
    int next = 0;          // the number the next line must carry
    // One lost line makes the lines after it count as wrong as well, because next then lags behind
    // them.
    int wrong = 0;         // lines out of order
    // The peak of bytes held for the peer, sampled once per line while lines are being handed out.
    qint64 mostHeld = 0;
    void readyRead(TcpSocket* qs) override
    {
        // Overriding the reader means no "TcpServer ::" line is printed per line, so tests with
        // this server look at the counters and not at linesRead().
        takeLines(qs, [this, qs](const QByteArray& line) {
            if (line != QByteArray::number(next))
                wrong++;
            next++;
            // Adds up the places where bytes can wait: the socket's own read buffer, unsplit and
            // buffer. The socket pointer is checked because lines can still be handed out after
            // the peer has left.
            const qint64 held = (qs->socket ? qs->socket->bytesAvailable() : 0)
                + qs->unsplit.size() + qs->buffer.size();
            mostHeld = std::max(mostHeld, held);
        });
    }
};
}

class TestTcpServer : public QObject {
    Q_OBJECT
private slots:
    void listening_data()
    {
        // The columns tell a null string from an empty one: a null setting is left out of the
        // configuration, while an empty listensOn means that no listening is expected.
        QTest::addColumn<QString>("useServer");   // null: unset
        QTest::addColumn<QString>("ip");          // null: unset
        QTest::addColumn<QString>("port");        // null: a free port
        QTest::addColumn<QString>("listensOn");   // empty: not listening
        QTest::addColumn<QString>("debugPart");

        QTest::newRow("server unset") << QString() << QString() << QString() << "127.0.0.1"
                                      << "listening on 127.0.0.1";
        QTest::newRow("1") << "1" << QString() << QString() << "127.0.0.1" << "listening";
        // "01" and "+1" switch the server on just as "1" does, while "1.0" further down does not:
        // the value counts as a whole number, not as text.
        QTest::newRow("01") << "01" << QString() << QString() << "127.0.0.1" << "listening";
        QTest::newRow("+1") << "+1" << QString() << QString() << "127.0.0.1" << "listening";
        QTest::newRow("0") << "0" << QString() << QString() << "" << "USE_SERVER is not 1";
        QTest::newRow("abc") << "abc" << QString() << QString() << "" << "USE_SERVER is not 1";
        QTest::newRow("1.0") << "1.0" << QString() << QString() << "" << "USE_SERVER is not 1";
        QTest::newRow("yes") << "yes" << QString() << QString() << "" << "USE_SERVER is not 1";
        QTest::newRow("ip ::1") << "1" << "::1" << QString() << "::1" << "listening on ::1";
        QTest::newRow("ip 0.0.0.0") << "1" << "0.0.0.0" << QString() << "0.0.0.0" << "listening";
        QTest::newRow("ip nonsense") << "1" << "nonsense" << QString() << ""
                                     << "cannot listen on \"nonsense\" port";
        QTest::newRow("ip host name") << "1" << "localhost" << QString() << ""
                                      << "not an address";
        // A port that cannot be used does not stop the server. It is reported, port becomes 0 and
        // the system picks a free one.
        QTest::newRow("port abc") << "1" << QString() << "abc" << "127.0.0.1"
                                  << "port \"abc\" is not a number";
        // 70000 is a number but lies above 65535, the highest TCP port, and gets the same message
        // as text does.
        QTest::newRow("port 70000") << "1" << QString() << "70000" << "127.0.0.1"
                                    << "port \"70000\" is not a number";
        QTest::newRow("port -1") << "1" << QString() << "-1" << "127.0.0.1"
                                 << "port \"-1\" is not a number";
        QTest::newRow("port 0") << "1" << QString() << "0" << "127.0.0.1" << "listening";
    }

    void listening()
    {
        QFETCH(QString, useServer);
        QFETCH(QString, ip);
        QFETCH(QString, port);
        QFETCH(QString, listensOn);
        QFETCH(QString, debugPart);
        if (ip == QLatin1String("::1") && !hasIPv6Loopback())
            QSKIP("no IPv6 loopback in this network namespace");
        // Puts defaults back into the Cfg part of the global configuration, so that keys set by an
        // earlier row do not leak into this one.
        static_cast<Cfg&>(globalCfg) = Cfg();
        // Fetched before the server exists, so that the same number can be configured and later
        // compared with the port that was bound.
        const int free = closedPort();
        if (!useServer.isNull())
            setKey(QStringLiteral("use_server"), useServer);   // any case is the same key
        if (!ip.isNull())
            setKey(QStringLiteral("TcpServer_IP"), ip);
        // The port key is written in each row, so a null port column means the free port found
        // above and not an absent key.
        setKey(QStringLiteral("TCPSERVER_PORT"), port.isNull() ? QString::number(free) : port);
        DebugLines debug;
        TcpServer server;
        // Exactly one line may contain the text, so a message printed twice fails as well as one
        // that is absent.
        QCOMPARE(DebugLines::count(debugPart), 1);
        QCOMPARE(server.server.isListening(), !listensOn.isEmpty());
        // The rows that get here are "abc", "70000" and "-1", whose value is given up for 0.
        if (!port.isNull() && port != QLatin1String("0"))
            QCOMPARE(server.port, 0);
        // Not listening is also checked from outside: a connection to the configured port has to
        // fail.
        if (listensOn.isEmpty()) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, quint16(server.port));
            QVERIFY(!probe.waitForConnected(1000));
            return;
        }
        QCOMPARE(server.server.serverAddress(), QHostAddress(listensOn));
        QVERIFY(server.server.serverPort() > 0);
        // Holds just for rows without a port of their own; in the others the system chose the
        // number.
        if (port.isNull())
            QCOMPARE(int(server.server.serverPort()), free);
        // The port in the debug line is the one the system gave.
        QCOMPARE(DebugLines::count(QStringLiteral("port %1").arg(server.server.serverPort())), 1);
        Peer peer;
        const QHostAddress host = listensOn == QLatin1String("::1")
            ? QHostAddress(QHostAddress::LocalHostIPv6) : QHostAddress(QHostAddress::LocalHost);
        QVERIFY(peer.open(server.server.serverPort(), host));
        // The connection can be open on the peer's side before the server has accepted it, so the
        // record is awaited.
        QTRY_COMPARE(server.sockets.size(), 1);
    }

    void portAlreadyTaken()
    {
        // This listener stays alive to the end of the test and keeps the port occupied while the
        // server tries to bind it.
        QTcpServer other;
        QVERIFY(other.listen(QHostAddress::LocalHost, 0));
        serverConfig();
        setKey(QStringLiteral("TcpServer_PORT"), QString::number(other.serverPort()));
        DebugLines debug;
        TcpServer server;
        QVERIFY(!server.server.isListening());
        // The system's error text differs between platforms, so it is taken from the server's own
        // socket. The check that it is not empty matters: with an empty text the expected line
        // would match without any reason given.
        const QString part = QStringLiteral("cannot listen on 127.0.0.1 port %1: %2")
                                 .arg(other.serverPort())
                                 .arg(server.server.errorString());
        QVERIFY(!server.server.errorString().isEmpty());
        QCOMPARE(DebugLines::count(part), 1);
    }

    void connectionCap()
    {
        serverConfig();
        DebugLines debug;
        TcpServer server;
        QSignalSpy connected(&server, &TcpServer::connectedASocket);
        // The peers are held by pointer because a Peer contains a QTcpSocket, which can be neither
        // copied nor moved when the vector grows.
        std::vector<std::unique_ptr<Peer>> peers;
        for (int i = 0; i < TcpServer::kMaxConnections; i++) {
            peers.push_back(std::make_unique<Peer>());
            QVERIFY(peers.back()->open(server.server.serverPort()));
            // Waiting for each record before the next peer connects ties the count to i + 1 and
            // leaves no connection pending when the extra peer arrives.
            QTRY_COMPARE(server.sockets.size(), i + 1);
        }
        Peer extra;
        // Set up before the connection is opened, so that a quick close by the server is not
        // missed.
        QSignalSpy gone(&extra.sock, &QTcpSocket::disconnected);
        // Opening succeeds even beyond the limit, because the system completes the TCP handshake
        // before the server accepts; the refusal shows as a disconnect afterwards.
        QVERIFY(extra.open(server.server.serverPort()));
        QTRY_COMPARE(gone.count(), 1);
        QCOMPARE(server.sockets.size(), TcpServer::kMaxConnections);
        // The refused peer was never announced: the signal count stays equal to the number of
        // records.
        QCOMPARE(connected.count(), TcpServer::kMaxConnections);
        // The 16 is written out here, so a change of kMaxConnections needs this text changed with
        // it.
        QCOMPARE(DebugLines::count(QStringLiteral("16 peers connected; closing")), 1);
        // A place comes free when a peer leaves.
        peers.front()->sock.disconnectFromHost();
        QTRY_COMPARE(server.sockets.size(), TcpServer::kMaxConnections - 1);
        Peer late;
        QVERIFY(late.open(server.server.serverPort()));
        QTRY_COMPARE(server.sockets.size(), TcpServer::kMaxConnections);
        // The replacement peer is announced, so the signals are one ahead of the records, which
        // are back at the limit.
        QCOMPARE(connected.count(), TcpServer::kMaxConnections + 1);
    }

    // Segments are written one after the other; before the next one the server has read
    // the previous one.
    void framing_data()
    {
        // A segment before the last should end in an unfinished line: framing() waits for that
        // tail in the server's buffer, and an empty tail would match at once.
        QTest::addColumn<QList<QByteArray>>("segments");
        QTest::addColumn<bool>("disconnect");
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QString>("debugPart");   // empty: none expected

        const QByteArray longLine(70000, 'x');
        const QByteArray maxLine(TcpServer::kMaxLineBytes, 'y');
        QTest::newRow("split line joined") << QList<QByteArray>{"ab", "c\n"} << false
                                           << QList<QByteArray>{"abc"} << QString();
        QTest::newRow("three segments") << QList<QByteArray>{"a", "b", "c\nd\n"} << false
                                        << QList<QByteArray>{"abc", "d"} << QString();
        // Bytes without a line feed are not handed on as a line when the peer leaves; their number
        // is reported instead, here the 3 of "abc".
        QTest::newRow("partial then disconnect") << QList<QByteArray>{"abc"} << true
                                                 << QList<QByteArray>{}
                                                 << "3 bytes without a line feed dropped";
        QTest::newRow("line, partial, disconnect") << QList<QByteArray>{"a\nb"} << true
                                                   << QList<QByteArray>{"a"}
                                                   << "1 bytes without a line feed dropped";
        QTest::newRow("long line dropped") << QList<QByteArray>{longLine, "\nx\n"} << false
                                           << QList<QByteArray>{"x"} << "longer than 65536";
        QTest::newRow("long line in one piece") << QList<QByteArray>{longLine + "\nx\n"} << false
                                                << QList<QByteArray>{"x"} << "longer than 65536";
        // One line of 70000 + 70000 + 4 bytes arrives in three parts. It gives a single report,
        // and reading resumes with "y" after its line feed.
        QTest::newRow("long line over segments")
            << QList<QByteArray>{longLine, longLine, "tail\ny\n"} << false
            << QList<QByteArray>{"y"} << "longer than 65536";
        // The line feed is not counted: kMaxLineBytes characters plus the feed still make a line,
        // and one more character in the next row drops it.
        QTest::newRow("line at the cap") << QList<QByteArray>{maxLine + "\n"} << false
                                         << QList<QByteArray>{maxLine} << QString();
        QTest::newRow("one over the cap") << QList<QByteArray>{maxLine + "z\nq\n"} << false
                                          << QList<QByteArray>{"q"} << "longer than 65536";
        // Only the line feed separates lines; a carriage return stays part of the line.
        QTest::newRow("CRLF") << QList<QByteArray>{"a\r\nb\n"} << false
                              << QList<QByteArray>{"a\r", "b"} << QString();
        QTest::newRow("empty line") << QList<QByteArray>{"a\n\nb\n"} << false
                                    << QList<QByteArray>{"a", "", "b"} << QString();
    }

    void framing()
    {
        QFETCH(QList<QByteArray>, segments);
        QFETCH(bool, disconnect);
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QString, debugPart);
        serverConfig();
        DebugLines debug;
        TcpServer server;
        QSignalSpy gone(&server, &TcpServer::disconnectedASocket);
        Peer peer;
        QVERIFY(peer.open(server.server.serverPort()));
        QTRY_VERIFY(recordOf(server, 0));
        TcpSocket* rec = recordOf(server, 0);
        for (int i = 0; i < segments.size(); i++) {
            peer.send(segments.at(i));
            if (i + 1 == segments.size())
                break;
            // Takes what follows the last line feed. Without one, lastIndexOf gives -1 and mid(0)
            // is the whole segment.
            const QByteArray tail = segments.at(i).mid(segments.at(i).lastIndexOf('\n') + 1);
            // endsWith is used because the buffer collects over segments: after "a" and "b" it
            // holds "ab", whose end is the tail "b". A line being discarded is not kept in the
            // buffer, so the flag stands in for it.
            QTRY_VERIFY(rec->discarding || rec->buffer.endsWith(tail));
        }
        QStringList expected;
        for (const QByteArray& l : lines)
            expected << readLine(l);
        // The partial line is dropped on disconnect, so the signal is the point to wait for; rec
        // is not touched from here on.
        if (disconnect) {
            peer.sock.disconnectFromHost();
            QTRY_COMPARE(gone.count(), 1);
        } else {
            QTRY_COMPARE(linesRead().size(), expected.size());
            // The wait above ends as soon as the count is right. These extra 20 ms give surplus
            // lines a chance to appear before the comparison.
            QTest::qWait(20);
        }
        QCOMPARE(linesRead(), expected);
        if (!debugPart.isEmpty())
            QCOMPARE(DebugLines::count(debugPart), 1);
    }

    // Far more than the read buffer holds, in one write: every line is read, in order,
    // while the server holds no more than its buffers of the peer.
    void flood()
    {
        serverConfig();
        CountingServer server;
        Peer peer;
        QVERIFY(peer.open(server.server.serverPort()));
        QTRY_COMPARE(server.sockets.size(), 1);
        const int n = 300000;   // 2.1 MB
        peer.send(numberedLines(n));
        QTRY_COMPARE_WITH_TIMEOUT(server.next, n, 60000);
        QCOMPARE(server.wrong, 0);
        // The limit is one full read buffer plus two longest lines, which leaves room for unsplit
        // and buffer beside the socket.
        QVERIFY2(server.mostHeld <= TcpServer::kReadBufferBytes + 2 * TcpServer::kMaxLineBytes,
                 qPrintable(QString::number(server.mostHeld)));
        QCOMPARE(server.sockets.size(), 1);
    }

    // Lines that arrive with the close run after the record has left the list, in later
    // turns, and then the record goes.
    void linesRunAfterThePeerLeaves()
    {
        serverConfig();
        CountingServer server;
        // Both start at values that fail the checks below, so the test cannot pass if the signal
        // is never emitted.
        int linesAtLeaving = -1;
        bool listedAtLeaving = true;
        // The lambda runs while the signal is being emitted, so it catches how many lines had been
        // handed out at that very moment.
        connect(&server, &TcpServer::disconnectedASocket, &server, [&](QTcpSocket* sc) {
            linesAtLeaving = server.next;
            listedAtLeaving = server.indexOf(sc) >= 0;
        });
        Peer peer;
        QVERIFY(peer.open(server.server.serverPort()));
        QTRY_COMPARE(server.sockets.size(), 1);
        const int n = 30000;
        DebugLines debug;
        // The 12 characters after the last line feed form an unfinished line, which has to be
        // reported once the numbered ones are through.
        QVERIFY(sendAndLeave(peer, server, numberedLines(n) + "no line feed"));
        QTRY_COMPARE(server.next, n);
        QCOMPARE(server.wrong, 0);
        QVERIFY(linesAtLeaving >= 0);
        // Fewer than n shows that lines were still waiting when the peer was taken off the list;
        // the wait for n above shows that they ran later.
        QVERIFY2(linesAtLeaving < n, qPrintable(QString::number(linesAtLeaving)));
        QVERIFY(!listedAtLeaving);
        QTRY_VERIFY(server.leaving.isEmpty());
        QCOMPARE(DebugLines::count(QStringLiteral("12 bytes without a line feed dropped")), 1);
    }

    // Lines left for later turns, of a connected peer and of one that has gone, when the
    // server goes: nothing reaches the freed records.
    void serverGoesWithLinesWaiting()
    {
        serverConfig();
        auto server = std::make_unique<CountingServer>();
        // The peers connect one after the other, which fixes their places: staying is record 0.
        Peer staying, leaving;
        QVERIFY(staying.open(server->server.serverPort()));
        QTRY_COMPARE(server->sockets.size(), 1);
        QVERIFY(leaving.open(server->server.serverPort()));
        QTRY_COMPARE(server->sockets.size(), 2);
        QSignalSpy gone(server.get(), &TcpServer::disconnectedASocket);
        // One pass of the event loop at a time (a timed wait would run many turns).
        staying.send(numberedLines(100000));
        // Stops as soon as a further turn is queued, while much of the 588890 bytes is still to be
        // handed out.
        QVERIFY(QTest::qWaitFor([&] { return server->sockets.at(0)->turnQueued; }));
        // Blocks without running the event loop, so the turn queued for the other peer stays
        // queued.
        QVERIFY(sendAndLeave(leaving, *server, numberedLines(30000)));
        QVERIFY(QTest::qWaitFor([&] { return gone.count() == 1; }));
        // Makes sure that the situation to be tested exists: one record has left the list, and
        // both records have a turn pending.
        QCOMPARE(server->leaving.size(), 1);
        QVERIFY(server->leaving.at(0)->turnQueued);
        QVERIFY(server->sockets.at(0)->turnQueued);
        server.reset();
        // Runs the event loop after the server is gone. A turn still queued for a freed record
        // would be carried out here.
        QTest::qWait(50);
    }

    void sendAllReachesEveryPeer()
    {
        serverConfig();
        TcpServer server;
        Peer a, b;
        // The first peer joins before the receiver is connected, so its own arrival sends no
        // greeting.
        QVERIFY(a.open(server.server.serverPort()));
        QTRY_COMPARE(server.sockets.size(), 1);
        // A receiver of connectedASocket writing to all does not yet reach the new peer.
        connect(&server, &TcpServer::connectedASocket, &server,
                [&server] { server.sendAll(QStringLiteral("hello\n")); });
        QVERIFY(b.open(server.server.serverPort()));
        QTRY_COMPARE(server.sockets.size(), 2);
        QTRY_COMPARE(a.got, QByteArray("hello\n"));
        server.sendAll(QStringLiteral("z\n"));
        // U+00E9 goes out as the single byte E9; in UTF-8 it would be the two bytes C3 A9.
        server.sendAll(QStringLiteral("\u00e9\n"));   // Latin-1 on the wire
        // b.got holds what came from the start, so this also shows that "hello" did not reach the
        // new peer later.
        QTRY_COMPARE(b.got, QByteArray("z\n\xe9\n"));
        QTRY_COMPARE(a.got, QByteArray("hello\nz\n\xe9\n"));
    }

    void namedPeerLeaves()
    {
        serverConfig();
        DebugLines debug;
        TcpServer server;
        QSignalSpy gone(&server, &TcpServer::disconnectedASocket);
        Peer a, b;
        QVERIFY(a.open(server.server.serverPort()));
        QTRY_COMPARE(server.sockets.size(), 1);
        QVERIFY(b.open(server.server.serverPort()));
        QTRY_COMPARE(server.sockets.size(), 2);
        server.sockets.at(0)->name = QStringLiteral("cam1");
        // Kept only to compare addresses; the socket is not used through it once the peer has
        // left.
        QTcpSocket* leaving = server.sockets.at(0)->socket;
        a.sock.disconnectFromHost();
        QTRY_COMPARE(gone.count(), 1);
        QCOMPARE(gone.at(0).at(0).value<QTcpSocket*>(), leaving);
        QCOMPARE(server.sockets.size(), 1);
        // indexOf gives -1 for a socket that is not on the list.
        QCOMPARE(server.indexOf(leaving), -1);
        QCOMPARE(DebugLines::count(QStringLiteral("tcpServer : disconnecting \"cam1\"")), 1);
        // The other peer still hears from the server.
        server.sendAll(QStringLiteral("z\n"));
        QTRY_COMPARE(b.got, QByteArray("z\n"));
    }
};

LUMORA_TEST_MAIN(TestTcpServer)
#include "tst_TcpServer.moc"
