#include "TestCommon.h"

#include "BatchKeywords.h"
#include "CTLink.h"
#include "CfgFile.h"

#include <QSignalSpy>
#include <QTcpSocket>

namespace {
// A command peer on loopback; the link's server is opened by the test itself.
struct Peer {
    QTcpSocket sock;
    QByteArray got;
    bool open(quint16 port)
    {
        sock.connectToHost(QHostAddress::LocalHost, port);
        if (!sock.waitForConnected(3000))
            return false;
        QObject::connect(&sock, &QTcpSocket::readyRead, &sock, [this] { got += sock.readAll(); });
        return true;
    }
    void send(const QByteArray& b)
    {
        sock.write(b);
        sock.flush();
    }
};

QStringList rawLines(const QSignalSpy& spy, int i)
{
    return spy.at(i).first().toStringList();
}
}

class TestCTLink : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        fillBatchKeywordTables();
    }

    void readsItsKeysAndOpensNoPort()
    {
        globalCfg.define(QStringLiteral("tcpserver_port"), QStringLiteral("abc"), QStringLiteral("abc"));
        globalCfg.define(QStringLiteral("USE_SERVER"), QStringLiteral("0"), QStringLiteral("0"));
        {
            CTLink link;
            QCOMPARE(link.port, 0);
            QCOMPARE(link.useServer, false);
        }
        globalCfg.define(QStringLiteral("tcpserver_port"), QStringLiteral("6078"), QStringLiteral("6078"));
        globalCfg.define(QStringLiteral("USE_SERVER"), QStringLiteral("1"), QStringLiteral("1"));
        CTLink link;
        QCOMPARE(link.port, 6078);
        QCOMPARE(link.useServer, true);
        QVERIFY(!link.server.isListening());
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, 6078);
        QVERIFY(!probe.waitForConnected(1000));
    }

    void countsCompletions()
    {
        CTLink link;
        QSignalSpy raw(&link, &CTLink::askBatchExecRaw);
        link.finishBatchExecSlot(171);   // nothing pending: stays idle
        QCOMPARE(link.pending, 0);
        link.pending = 2;
        link.finishBatchExecSlot(4);
        QCOMPARE(link.pending, 1);
        link.finishBatchExecSlot(171);
        QCOMPARE(link.pending, 0);
        link.finishBatchExecSlot(171);
        QCOMPARE(link.pending, 0);
        QCOMPARE(raw.count(), 0);
    }

    void peerLines_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QList<QStringList>>("forwarded");
        QTest::addColumn<QString>("lastCmd");
        QTest::newRow("load")
            << QByteArray("load_I1_files a b\n")
            << QList<QStringList>{{"select_disp_image 0", "load_I1_files a b"}} << "load_I1_files";
        QTest::newRow("pattern load, case ignored, comment cut")
            << QByteArray("  LOAD_I1_FILES_OF_PATTERN   x*.tif  # note\n")
            << QList<QStringList>{{"select_disp_image 0", "LOAD_I1_FILES_OF_PATTERN x*.tif"}}
            << "LOAD_I1_FILES_OF_PATTERN";
        QTest::newRow("analysis")
            << QByteArray("analyzer_exec_2da\n")
            << QList<QStringList>{{"analyzer_exec_2da", "select_disp_image 3"}} << "analyzer_exec_2da";
        QTest::newRow("ignored words")
            << QByteArray("quit\nset_band_w 3\n:for i %i% 1 2\nMyName cam1\n")
            << QList<QStringList>{} << "";
        QTest::newRow("two in one read")
            << QByteArray("load_I1_files a\nanalyzer_exec_2da\n")
            << QList<QStringList>{{"select_disp_image 0", "load_I1_files a"},
                                  {"analyzer_exec_2da", "select_disp_image 3"}}
            << "analyzer_exec_2da";
    }

    void peerLines()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QList<QStringList>, forwarded);
        QFETCH(QString, lastCmd);
        CTLink link;
        QVERIFY(link.server.listen(QHostAddress::LocalHost, 0));
        QSignalSpy raw(&link, &CTLink::askBatchExecRaw);
        Peer a, b;
        QVERIFY(a.open(link.server.serverPort()));
        QVERIFY(b.open(link.server.serverPort()));
        QTRY_COMPARE(link.sockets.size(), 2);
        a.send(sent);
        if (forwarded.isEmpty()) {
            QTest::qWait(200);
            QCOMPARE(raw.count(), 0);
            QCOMPARE(link.pending, 0);
            QVERIFY(b.got.isEmpty());
            return;
        }
        QTRY_COMPARE(raw.count(), int(forwarded.size()));
        for (int i = 0; i < forwarded.size(); i++)
            QCOMPARE(rawLines(raw, i), forwarded.at(i));
        QCOMPARE(link.lastCmd, lastCmd);
        const QByteArray busy = QByteArray("IsBusy 1\n").repeated(int(forwarded.size()));
        QTRY_COMPARE(b.got, busy);
        QTRY_COMPARE(a.got, busy);
        // Every completion counts; the idle notice follows the last one.
        const int n = link.pending;
        QCOMPARE(n, 2 * int(forwarded.size()));
        for (int i = 0; i < n; i++)
            link.finishBatchExecSlot(171);
        const QByteArray idle = busy + "IsBusy 0 " + lastCmd.toLatin1() + "\n";
        QTRY_COMPARE(b.got, idle);
        QTRY_COMPARE(a.got, idle);
    }

    void lineWithoutLineFeedAndPeerName()
    {
        CTLink link;
        QVERIFY(link.server.listen(QHostAddress::LocalHost, 0));
        QSignalSpy raw(&link, &CTLink::askBatchExecRaw);
        QSignalSpy gone(&link, &TcpServer::disconnectedASocket);
        Peer a;
        QVERIFY(a.open(link.server.serverPort()));
        QTRY_COMPARE(link.sockets.size(), 1);
        a.send("myName cam1\nanalyzer_exec_2da");
        QTRY_COMPARE(raw.count(), 1);
        QCOMPARE(link.sockets.first()->name, QStringLiteral("cam1"));
        a.send("myName\n");
        QTRY_COMPARE(link.sockets.first()->name, QString());
        a.sock.disconnectFromHost();
        QTRY_COMPARE(gone.count(), 1);
        QCOMPARE(link.sockets.size(), 0);
    }
};

LUMORA_TEST_MAIN(TestCTLink)
#include "tst_CTLink.moc"
