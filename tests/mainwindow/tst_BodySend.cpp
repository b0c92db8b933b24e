// Sending the current spectrum: the block built by the main window, the STARS event and
// the push to a loopback receiver, as the configuration routes them.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Body.h"
#include "CfgFile.h"
#include "ImgDispA.h"
#include "TiffData.h"
#include "XafsView.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

namespace {
using bodytest::events;
using bodytest::setKey;

// Keys are read at construction, so they are set first.
std::unique_ptr<Body> newBody(const QString& useStars, const QString& useTcp, int port)
{
    // Starts from default settings, so keys set for an earlier row do not leak into this window.
    static_cast<Cfg&>(globalCfg) = Cfg();
    setKey(QStringLiteral("USE_SERVER"), QStringLiteral("0"));
    setKey(QStringLiteral("USE_STARS"), useStars);
    setKey(QStringLiteral("USE_TCP"), useTcp);
    setKey(QStringLiteral("TcpTarget_IP"), QStringLiteral("127.0.0.1"));
    // The port comes from a Receiver that is already listening, so the receiver has to be built
    // before the window.
    setKey(QStringLiteral("TcpTarget_PORT"), QString::number(port));
    return std::make_unique<Body>();
}

// A loopback receiver collecting everything sent to it.
class Receiver : public QObject
{
public:
    QTcpServer server;
    // The sockets belong to the server, which deletes them with itself; this list just counts and
    // inspects them.
    QList<QTcpSocket*> peers;
    QByteArray received;

    Receiver()
    {
        connect(&server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* s = server.nextPendingConnection()) {
                peers << s;
                // TCP may deliver a block in pieces, so they are joined in order of arrival. Bytes
                // of two peers would mix here, hence the tests' checks for one peer.
                connect(s, &QTcpSocket::readyRead, this, [this, s] { received += s->readAll(); });
            }
        });
        // Port 0 lets the system pick a free port, which port() then reports.
        server.listen(QHostAddress::LocalHost, 0);
    }
    int port() const { return server.serverPort(); }
};

// The event carries the block on one line, each newline turned into a bar: "X\n---\n" ends as
// "X|---|".
QString eventOf(const QByteArray& block)
{
    return "SendXafsData " + QString::fromUtf8(block).replace('\n', '|');
}

TiffData* namedImage(const QString& name)
{
    auto* td = new TiffData;
    td->fileName = name;
    return td;
}

// Six different numbers, so that two swapped fields show up in the block.
void setBoxes(Body& b)
{
    b.curX = 12;
    b.curY = 34;
    b.vHWidth_->setText("3");
    b.vVWidth_->setText("4");
    b.aHWidth_->setText("5");
    b.aVWidth_->setText("6");
}

QByteArray blockWith(const QString& i1, const QString& i0, const QByteArray& data)
{
    // Joined with + and not with arg(), so a %1 inside a file name stays as it is. The plain Bin
    // lines repeat the view box, and data must bring its own final newline or "---" would join its
    // last line.
    return "# I1      : " + i1.toUtf8() + "\n"
           "# I0      : " + i0.toUtf8() + "\n"
           "# Point x : 12\n"
           "# Point y : 34\n"
           "# Bin W   : 3\n"
           "# Bin H   : 4\n"
           "# View Bin W      : 3\n"
           "# View Bin H      : 4\n"
           "# Analyze Bin W   : 5\n"
           "# Analyze Bin H   : 6\n" + data + "---\n";
}
}

class TestBodySend : public QObject
{
    Q_OBJECT

private slots:
    void block_data()
    {
        QTest::addColumn<QString>("i1");  // empty: no image
        QTest::addColumn<QString>("i0");
        QTest::newRow("I1 only") << "/d/a_001.tif" << "";
        QTest::newRow("no images") << "" << "";
        // Names holding place markers would come out changed if the window filled its header by
        // successive arg() calls.
        QTest::newRow("both, %1 in a name") << "/d/a%1_%2.tif" << "/d/i0 %1.tif";
    }
    void block()
    {
        QFETCH(QString, i1);
        QFETCH(QString, i0);
        Receiver rx;
        QVERIFY(rx.server.isListening());
        auto b = newBody("1", "1", rx.port());
        // The second image must not appear: the block names the first of the stack.
        if (!i1.isEmpty())
            b->i1Images << namedImage(i1) << namedImage("/d/second.tif");
        if (!i0.isEmpty())
            b->i0Images << namedImage(i0);
        setBoxes(*b);
        QSignalSpy spy(&b->stars, &Stars::sendingEventToStars);
        b->sendXafsDataToStars("X\n");

        const QByteArray expected = blockWith(i1.isEmpty() ? "--" : i1, i0.isEmpty() ? "--" : i0, "X\n");
        const QStringList ev = events(spy);
        // Checked without waiting, so the event has to go out within the call itself; the push
        // below needs the event loop and is waited for.
        QCOMPARE(ev, QStringList{eventOf(expected)});
        QVERIFY(ev.first().endsWith("---|"));
        QVERIFY(!ev.first().contains('\n'));
        QTRY_COMPARE(rx.received, expected);
        QCOMPARE(rx.peers.size(), 1);
    }

    // Where the block goes: USE_STARS to the event, USE_TCP to the receiver; only the
    // integer 1 switches either on.
    void routing_data()
    {
        QTest::addColumn<QString>("useStars");
        QTest::addColumn<QString>("useTcp");
        QTest::addColumn<bool>("event");
        QTest::addColumn<bool>("push");
        QTest::newRow("1 1") << "1" << "1" << true << true;
        QTest::newRow("1 0") << "1" << "0" << true << false;
        QTest::newRow("0 1") << "0" << "1" << false << true;
        QTest::newRow("yes 1") << "yes" << "1" << false << true;
        QTest::newRow("1 yes") << "1" << "yes" << true << false;
        QTest::newRow("0 0") << "0" << "0" << false << false;
    }
    void routing()
    {
        QFETCH(QString, useStars);
        QFETCH(QString, useTcp);
        QFETCH(bool, event);
        QFETCH(bool, push);
        Receiver rx;
        // The receiver listens even in rows without a push, so a missing connection there comes
        // from the routing.
        auto b = newBody(useStars, useTcp, rx.port());
        setBoxes(*b);
        // The event goes out before the push opens its connection.
        QList<QAbstractSocket::SocketState> stateAtEvent;
        connect(&b->stars, &Stars::sendingEventToStars, this,
                [&] { stateAtEvent << b->client.socket.state(); });
        QSignalSpy spy(&b->stars, &Stars::sendingEventToStars);
        b->sendXafsDataToStars("1 2\n");
        // A second block shows that order is kept and that the open connection is used again.
        b->sendXafsDataToStars("3 4\n");

        const QByteArray first = blockWith("--", "--", "1 2\n");
        const QByteArray second = blockWith("--", "--", "3 4\n");
        if (event) {
            QCOMPARE(events(spy), QStringList({eventOf(first), eventOf(second)}));
            // Just the first event is checked, since the first push may already have begun to
            // connect when the second event goes out.
            QCOMPARE(stateAtEvent.first(), QAbstractSocket::UnconnectedState);
        } else {
            QCOMPARE(spy.size(), 0);
        }
        if (push) {
            QTRY_COMPARE(rx.received, first + second);
            QCOMPARE(rx.peers.size(), 1);
        } else {
            QCOMPARE(b->client.socket.state(), QAbstractSocket::UnconnectedState);
            QCoreApplication::processEvents();
            // Both places are checked: a connection could still wait in the server or have been
            // moved to peers by the receiver's handler.
            QVERIFY(!rx.server.hasPendingConnections());
            QVERIFY(rx.peers.isEmpty());
        }
    }

    // A right press on the image sends the view's target spectrum, uncorrected.
    void rightPressSendsTheTarget()
    {
        Receiver rx;
        auto b = newBody("1", "1", rx.port());
        setBoxes(*b);
        XafsSpectrum s;
        s.add(8900, 0.5);
        s.add(9000, 1.25);
        s.add(9100, 2);
        b->xafsView->target = s;
        // A non-zero correction makes corrected and uncorrected energies differ, so the comparison
        // below can tell which were sent.
        b->xafsView->target.eCorr = 3;
        QByteArray data;
        b->xafsView->target.writeText(data, false);
        // Guards the test itself: with empty data the expected block would prove nothing about the
        // spectrum.
        QVERIFY(!data.isEmpty());
        QSignalSpy spy(&b->stars, &Stars::sendingEventToStars);
        // Emits the image's signal directly, so the window's handler is tested without a real
        // mouse event.
        emit b->dispA->mouseRPressed();

        const QByteArray expected = blockWith("--", "--", data);
        QCOMPARE(events(spy), QStringList{eventOf(expected)});
        QTRY_COMPARE(rx.received, expected);
    }
};

LUMORA_TEST_MAIN(TestBodySend)
#include "tst_BodySend.moc"
