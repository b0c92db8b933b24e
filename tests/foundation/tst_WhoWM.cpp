/*
 * Exercises the UDP query that asks which host is present, using loopback sockets instead of real
 * broadcasts. ask() sends to each address from targetProvider and blocks for up to about 100 ms
 * per target, so the answering side runs on a thread of its own. Answers that arrive during the
 * wait are in reply when ask() returns; later ones need the event loop, which the QTRY_ macros
 * keep running. A test without a partner uses silentPort() to make the wait run its full length.
 */
#include "TestCommon.h"

#include "WhoWM.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

namespace {
// A companion host on loopback, on its own thread so that it answers while ask() blocks.
class Responder : public QObject {
    Q_OBJECT
public:
    struct Answer {
        int delayMs;
        QByteArray bytes;
    };
    // Filled before the thread starts and only read afterwards, so it needs no lock.
    QList<Answer> answers;   // sent for every query

    // Called from the test thread while onQuery() appends on the responder's thread, so both take
    // the mutex and this returns a copy.
    QList<QByteArray> queries() const
    {
        QMutexLocker lock(&mutex);
        return received;
    }
    quint16 port = 0;

public slots:
    void start()
    {
        // The socket is created here and not in a constructor so that it belongs to the
        // responder's thread, where its readyRead signal is handled.
        socket = new QUdpSocket(this);
        socket->bind(QHostAddress::LocalHost, 0);
        port = socket->localPort();
        connect(socket, &QUdpSocket::readyRead, this, &Responder::onQuery);
    }

private slots:
    void onQuery()
    {
        // One readyRead may stand for several datagrams, so the loop drains the socket; stopping
        // after the first could leave queries unanswered.
        while (socket->hasPendingDatagrams()) {
            QByteArray q(int(socket->pendingDatagramSize()), '\0');
            QHostAddress from;
            quint16 fromPort = 0;
            socket->readDatagram(q.data(), q.size(), &from, &fromPort);
            {
                QMutexLocker lock(&mutex);
                received << q;
            }
            for (const Answer& a : answers) {
                if (a.delayMs <= 0)
                    socket->writeDatagram(a.bytes, from, fromPort);
                else
                    QTimer::singleShot(a.delayMs, this, [this, a, from, fromPort] {
                        socket->writeDatagram(a.bytes, from, fromPort);
                    });
            }
        }
    }

private:
    QUdpSocket* socket = nullptr;
    mutable QMutex mutex;
    QList<QByteArray> received;
};

// Owns a responder's thread for one test.
struct ResponderThread {
    QThread thread;
    Responder* responder = new Responder;
    explicit ResponderThread(const QList<Responder::Answer>& answers)
    {
        responder->answers = answers;
        responder->moveToThread(&thread);
        // The responder has no parent, since an object with one cannot be moved to another thread.
        // It is therefore deleted through deleteLater() when its own thread finishes.
        QObject::connect(&thread, &QThread::finished, responder, &QObject::deleteLater);
        thread.start();
        // Blocks until start() has bound the socket, so port is valid as soon as the constructor
        // returns. The thread must already be running, or this call would wait forever.
        QMetaObject::invokeMethod(responder, "start", Qt::BlockingQueuedConnection);
    }
    ~ResponderThread()
    {
        thread.quit();
        // Waiting is required, because destroying a QThread that is still running aborts the
        // program.
        thread.wait();
    }
};

QList<QHostAddress> loopbackTargets(int n)
{
    return QList<QHostAddress>(n, QHostAddress(QHostAddress::LocalHost));
}

// A loopback port with nobody behind it.
quint16 silentPort()
{
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    // The socket closes on return, which leaves the port number without a listener.
    return s.localPort();
}
}

class TestWhoWM : public QObject {
    Q_OBJECT
private slots:
    void defaults()
    {
        WhoWM w;
        QCOMPARE(w.port, 6059);
        QCOMPARE(w.name, QString("WhoWithMe"));
        QVERIFY(w.reply.isEmpty());
        QVERIFY(!w.socket);   // nothing is bound before the first query
    }

    void defaultTargetsAreBroadcastsOfIPv4Entries()
    {
        int ipv4 = 0;
        for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
            for (const QNetworkAddressEntry& e : i.addressEntries())
                ipv4 += e.ip().protocol() == QAbstractSocket::IPv4Protocol ? 1 : 0;
        const QList<QHostAddress> t = WhoWM::defaultTargets();
        QCOMPARE(t.size(), ipv4);
        // A null address is accepted because an interface entry may have no broadcast address, and
        // it still counts as a target.
        for (const QHostAddress& a : t)
            QVERIFY(a.isNull() || a.protocol() == QAbstractSocket::IPv4Protocol);
    }

    void answerIsKept()
    {
        ResponderThread r({{0, "BL07"}});
        WhoWM w(r.responder->port);
        w.targetProvider = [] { return loopbackTargets(1); };
        QSignalSpy spy(&w, &WhoWM::withMe);
        w.ask();
        QCOMPARE(w.reply, QByteArray("BL07"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(w.sender, QHostAddress(QHostAddress::LocalHost));
        QCOMPARE(w.senderPort, r.responder->port);
        QCOMPARE(r.responder->queries(), QList<QByteArray>({"WhoWithMe"}));
    }

    void oneQueryPerTarget()
    {
        ResponderThread r({{0, "X"}});
        WhoWM w(r.responder->port, "Hello");
        w.targetProvider = [] { return loopbackTargets(3); };
        w.ask();
        // ask() can return on the first answer, before the responder has read all three queries,
        // so the comparison is retried.
        QTRY_COMPARE(r.responder->queries(), QList<QByteArray>(3, "Hello"));
    }

    void lastOfTwoDatagramsWins()
    {
        WhoWM w(silentPort());
        w.targetProvider = [] { return QList<QHostAddress>(); };
        w.ask();   // binds the socket without sending
        QVERIFY(w.socket);
        QUdpSocket peer;
        peer.writeDatagram("first", QHostAddress::LocalHost, w.socket->localPort());
        peer.writeDatagram("second", QHostAddress::LocalHost, w.socket->localPort());

        QSignalSpy spy(&w, &WhoWM::withMe);
        w.targetProvider = [] { return loopbackTargets(1); };
        // No event loop ran since the two writes, so both datagrams are still queued in the
        // socket. The spy counts one signal for each, and the later one overwrites reply.
        w.ask();
        // Both were waiting before the query, so the one wait reads both.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(w.reply, QByteArray("second"));
    }

    void emptyDatagramEmptiesReply()
    {
        // The 30 ms gap keeps the two answers in order. A datagram of zero length still counts as
        // an answer: it raises the signal and replaces BL07 with nothing.
        ResponderThread r({{0, "BL07"}, {30, QByteArray()}});
        WhoWM w(r.responder->port);
        w.targetProvider = [] { return loopbackTargets(1); };
        QSignalSpy spy(&w, &WhoWM::withMe);
        w.ask();
        QTRY_COMPARE(spy.count(), 2);
        QVERIFY(w.reply.isEmpty());
    }

    void silentTargetsWaitAndKeepReply_data()
    {
        QTest::addColumn<int>("targets");
        QTest::newRow("one") << 1;
        QTest::newRow("two") << 2;
    }

    void silentTargetsWaitAndKeepReply()
    {
        QFETCH(int, targets);
        WhoWM w(silentPort());
        w.reply = "earlier";
        w.targetProvider = [targets] { return loopbackTargets(targets); };
        QElapsedTimer t;
        t.start();
        w.ask();
        const qint64 ms = t.elapsed();
        // The waits add up: two targets must take at least 190 ms and less than 1200 ms. The 5 ms
        // taken off per target allow for timers that fire slightly early.
        QVERIFY2(ms >= 95 * targets, qPrintable(QString::number(ms)));
        QVERIFY2(ms < 100 * targets + 1000, qPrintable(QString::number(ms)));
        QCOMPARE(w.reply, QByteArray("earlier"));
    }

    void nullTargetStillWaits()
    {
        WhoWM w(silentPort());
        w.targetProvider = [] { return QList<QHostAddress>{QHostAddress()}; };
        QElapsedTimer t;
        t.start();
        w.ask();
        QVERIFY(t.elapsed() >= 95);
        QVERIFY(w.reply.isEmpty());
    }

    void lateAnswerArrivesThroughEventLoop()
    {
        // 150 ms is longer than the 100 ms wait for a single target, so reply is still empty when
        // ask() returns.
        ResponderThread r({{150, "LATE"}});
        WhoWM w(r.responder->port);
        w.targetProvider = [] { return loopbackTargets(1); };
        w.ask();
        QVERIFY(w.reply.isEmpty());
        QTRY_COMPARE(w.reply, QByteArray("LATE"));
    }

    void socketIsReused()
    {
        ResponderThread r({{0, "A"}});
        WhoWM w(r.responder->port);
        w.targetProvider = [] { return loopbackTargets(1); };
        w.ask();
        QUdpSocket* first = w.socket;
        const quint16 localPort = first->localPort();
        w.ask();
        QCOMPARE(w.socket, first);
        // Keeping the local port matters because late answers are addressed to the port that sent
        // the query.
        QCOMPARE(w.socket->localPort(), localPort);
    }
};

LUMORA_TEST_MAIN(TestWhoWM)
#include "tst_WhoWM.moc"
