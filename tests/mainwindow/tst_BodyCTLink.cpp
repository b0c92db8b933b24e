// The command port end to end: a peer on loopback, the link, the interpreter on its
// thread, the executor and the loader.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Analyzer.h"
#include "BatchCtrl.h"
#include "BatchKeywords.h"
#include "SaveTiff.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <vector>

using namespace bodytest;

namespace {
// Fills the image with a short ramp, value to value + 4, repeating every five pixels; 1000 gives
// 1000, 1001 ... 1004, 1000 and so on. The result is the writer's own success flag, which callers
// check.
bool writeTiff(const QString& path, int w, int h, quint16 value)
{
    std::vector<quint16> px(size_t(w) * size_t(h));
    for (size_t i = 0; i < px.size(); i++)
        px[i] = quint16(value + i % 5);
    return SaveTiff().writeTiff16(path, w, h, px.data(), qint64(px.size()));
}

// Listening on port 0 lets the system choose a free port. The number is read before close(),
// because a server that is not listening reports port 0.
int closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const int p = s.serverPort();
    s.close();
    return p;
}
}

class TestBodyCTLink : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { fillBatchKeywordTables(); }
    // Each test starts from the default configuration, since the tests change settings through
    // setKey. The same reset in cleanupTestCase leaves nothing behind for later users of the
    // configuration.
    void init() { resetConfig(); }
    void cleanupTestCase() { resetConfig(); }

    void portFollowsTheSetting()
    {
        const int free = closedPort();
        // The port is set before a Body exists, because the listening state is checked as soon as
        // the constructor returns.
        setKey("TcpServer_PORT", QString::number(free));
        {
            Body off;   // resetConfig switched the server off
            QVERIFY(!off.ctLink.server.isListening());
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, quint16(free));
            QVERIFY(!s.waitForConnected(1000));
        }
        // The first Body is gone by now, so the same port number serves the opposite case: refused
        // above, accepted here.
        setKey("USE_SERVER", "1");
        Body on;
        QVERIFY(on.ctLink.server.isListening());
        QCOMPARE(on.ctLink.server.serverAddress(), QHostAddress(QHostAddress::LocalHost));
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(free));
        QVERIFY(s.waitForConnected(3000));
    }

    void peerLoadsAndAnalyses()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The canonical path has symbolic links resolved, so the exact comparisons of file names
        // and log text below do not depend on where the temporary directory really lives.
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(root);   // where a scan's automatic files would go
        const QString a = root + "/a.tif", b = root + "/b.tif";
        QVERIFY(writeTiff(a, 8, 6, 1000));
        QVERIFY(writeTiff(b, 8, 6, 800));
        setKey("USE_SERVER", "1");
        // Port 0 again leaves the choice to the system; the peer asks the server for the real
        // number when it connects.
        setKey("TcpServer_PORT", "0");
        setKey("TcpServer_ROOT", root);
        {
            Body body;
            body.ShowResAnalysis->setChecked(true);
            body.analyzer->Sel2DA->setChecked(true);   // an edge-position scan
            body.analyzer->Sel2DADEdgeA->setChecked(true);
            QVERIFY(body.ctLink.server.isListening());

            QTcpSocket peer;
            QByteArray got;
            int imagesAtIdle = -1;
            bool showDataAtIdle = false;
            connect(&peer, &QTcpSocket::readyRead, &peer, [&] {
                got += peer.readAll();
                // Takes a snapshot of the body at the first idle notice. The negative start value
                // of imagesAtIdle keeps later notices from overwriting it, so a notice sent before
                // the load had finished would show up as fewer than two images.
                if (imagesAtIdle < 0 && got.contains("IsBusy 0")) {
                    imagesAtIdle = int(body.i1Images.size());
                    showDataAtIdle = body.ShowData->isChecked();
                }
            });
            peer.connectToHost(QHostAddress::LocalHost, body.ctLink.server.serverPort());
            QVERIFY(peer.waitForConnected(3000));
            // Two commands travel in one write, so the link has to split them at the line ends.
            // The expected reply has no line for myName, only the busy and idle pair of the load.
            peer.write("myName t\nload_I1_files NEW " + a.toUtf8() + " " + b.toUtf8() + "\n");
            QTRY_COMPARE_WITH_TIMEOUT(got, QByteArray("IsBusy 1\nIsBusy 0 load_I1_files\n"), 30000);
            // The idle notice counts the load's own end, not its start.
            QCOMPARE(imagesAtIdle, 2);
            QVERIFY(showDataAtIdle);
            QCOMPARE(body.i1Images.at(0)->fileName, a);
            QCOMPARE(body.i1Images.at(1)->fileName, b);
            QCOMPARE(body.ctLink.sockets.first()->name, QStringLiteral("t"));
            QCOMPARE(body.ctLink.pending, 0);

            // A file outside the root gets no answer and loads nothing.
            got.clear();
            // The spy is created after the load has ended, so it counts just what the scan sets
            // off.
            QSignalSpy done(&body, &Body::finishBatchExec);
            peer.write("load_I1_files add /etc/passwd\n");
            peer.write("analyzer_exec_2da run1\n");
            QTRY_COMPARE_WITH_TIMEOUT(got, QByteArray("IsBusy 1\nIsBusy 0 analyzer_exec_2da\n"),
                                      60000);
            QCOMPARE(body.i1Images.size(), 2);
            // The notice follows the scan's own end and the display selection after it.
            QCOMPARE(done.count(), 2);
            QCOMPARE(done.at(0).at(0).toInt(), 118);
            QCOMPARE(done.at(1).at(0).toInt(), int(EX_SELECT_DISP_IMAGE));
            QVERIFY(body.ShowResAnalysis->isChecked());
            QCOMPARE(body.ctLink.pending, 0);
            // The log shows an accepted command as its name, a colon and its arguments. The
            // refused path must not appear there either.
            const QString log = body.batchCtrl->BatchLogs->toPlainText();
            QVERIFY(log.contains("load_I1_files : NEW " + a + " " + b + "\n"));
            QVERIFY(log.contains("analyzer_exec_2da : run1\n"));
            QVERIFY(!log.contains("passwd"));
        }
        // The working directory is put back after the inner block has destroyed the Body, so
        // automatic files still go to the temporary directory while it lives.
        QDir::setCurrent(oldCwd);
    }
};

LUMORA_TEST_MAIN(TestBodyCTLink)
#include "tst_BodyCTLink.moc"
