// The STARS client against a stand-in server on loopback: key exchange, login, answers,
// events, bounded input and output, the end of the link and the panel's destruction.
#include "TestCommon.h"

#include "ConnectStat.h"
#include "Stars.h"

#include "DebugLines.h"
#include "StarsStub.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {
// A panel pointed at the stub, with a key file in a temporary folder.
struct Fixture {
    // A null keyFile means that no file is written at all, which differs from an empty file. A
    // null challenge is for tests that send the challenge themselves or want none.
    explicit Fixture(const QByteArray& keyFile = "k0\nk1\nk2\n", const QByteArray& challenge = "0\n")
    {
        stub.challenge = challenge;
        keyPath = dir.filePath(QStringLiteral("Lumora.key"));
        if (!keyFile.isNull()) {
            QFile f(keyPath);
            if (f.open(QIODevice::WriteOnly))
                f.write(keyFile);
        }
        // Only the form is filled in here. Nothing connects until connectToStars(), so a test can
        // still change a field or attach a spy first.
        panel = std::make_unique<Stars>();
        panel->nameOnStarsLE->setText(QStringLiteral("Lumora"));
        panel->keyFileLE->setText(keyPath);
        panel->hostLE->setText(QStringLiteral("127.0.0.1"));
        panel->portLE->setText(QString::number(stub.port()));
    }
    Stars& s() { return *panel; }
    // 0 is disconnected, 1 is waiting for the login to be accepted, 2 is logged in.
    int state() const { return panel->connectStat->state; }

    // Logged in as "Lumora" with a key of the default file.
    bool login()
    {
        // Waiting for the newline makes sure the whole key reply has arrived before the acceptance
        // goes out, which is the order the handshake needs.
        panel->connectToStars();
        if (!QTest::qWaitFor([&] { return stub.lastReceived().endsWith('\n'); }))
            return false;
        stub.send("System>Lumora Ok: welcome\n");
        // Stub and panel share this thread, so the wait also runs the event loop that moves their
        // data. A timeout gives false, which is why the tests wrap login() in QVERIFY.
        return QTest::qWaitFor([&] { return panel->isConnected(); });
    }
    // The lines the stub got after the key reply.
    QList<QByteArray> sent() const
    {
        // The first line is the key reply, such as "Lumora k0". Before it arrives the list is
        // empty, and removeFirst() must not be called on an empty list.
        QList<QByteArray> l = stub.lines();
        if (!l.isEmpty())
            l.removeFirst();
        return l;
    }

    // Members are destroyed in reverse order, so the panel goes first, while the stub it talks to
    // and the folder with its key file still exist.
    QTemporaryDir dir;
    QString keyPath;
    StarsStub stub;
    std::unique_ptr<Stars> panel;
};

// Takes the first argument of each recorded emission, in order of emission, so that a whole log
// can be compared as one list. The signal must have at least one argument.
QStringList texts(const QSignalSpy& spy)
{
    QStringList l;
    for (const QList<QVariant>& a : spy)
        l << a.first().toString();
    return l;
}
}

// Each slot builds its own Fixture or Stars, so no connection, form entry or key file carries over
// from one test to the next.
class TestStars : public QObject {
    Q_OBJECT
private slots:
    void formDefaults()
    {
        Stars s;
        QCOMPARE(s.windowTitle(), QStringLiteral("Stars Settings"));
        QCOMPARE(s.nameOnStarsLE->text(), QStringLiteral("Pellucid"));
        QCOMPARE(s.keyFileLE->text(), QStringLiteral("Pellucid.key"));
        QCOMPARE(s.hostLE->text(), QStringLiteral("localhost"));
        QCOMPARE(s.portLE->text(), QStringLiteral("6057"));
        QCOMPARE(s.connectB->text(), QStringLiteral("Connect"));
        QCOMPARE(s.statusL->text(), QStringLiteral("Disconnected"));
        QCOMPARE(s.statusL->styleSheet(), QStringLiteral("background-color: rgb(176, 192, 192);"));
        QCOMPARE(s.L01->text(), QStringLiteral("Name on Stares"));
        QCOMPARE(s.L11->text(), QStringLiteral("Stars:"));
        QVERIFY(!s.isConnected());
        QVERIFY(!s.busy());
        QVERIFY(!s.logSendingMsg);
        // The same blank-separated list is what a peer gets in answer to Help.
        QCOMPARE(s.cmdTable.cmdNames(), QStringLiteral("Hello Help IsBusy"));
        QCOMPARE(s.sendColor, QColor(0, 200, 120));
    }

    void eventWhileNotLoggedIn_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("fromCh");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("reported");
        // An event line has the form node>System _text, with a dot and the channel after the node
        // only when a channel is given. Markers such as %1 must survive in every part: chained
        // arg() calls would replace a marker that an earlier value had brought in.
        QTest::newRow("placeholder in the path stays")
            << "Lumora" << "" << "SavedImage /d/a%1.png"
            << "Stars is not ready (Lumora>System _SavedImage /d/a%1.png)";
        QTest::newRow("channel")
            << "Lumora" << "c" << "SavedScreen x.png"
            << "Stars is not ready (Lumora.c>System _SavedScreen x.png)";
        QTest::newRow("configured node name")
            << "X" << "" << "SavedXafsData %2 %3"
            << "Stars is not ready (X>System _SavedXafsData %2 %3)";
        QTest::newRow("placeholders in the node and channel stay")
            << "n%3" << "%2" << "SendXafsData a|b|"
            << "Stars is not ready (n%3.%2>System _SendXafsData a|b|)";
    }
    void eventWhileNotLoggedIn()
    {
        QFETCH(QString, node);
        QFETCH(QString, fromCh);
        QFETCH(QString, event);
        QFETCH(QString, reported);
        Stars s;
        s.nameOnStarsLE->setText(node);
        s.portLE->setText(QStringLiteral("1"));   // nothing listens there
        QSignalSpy spy(&s, &Stars::sendingEventToStars);
        s.connectToStars();
        // No event loop runs between the two calls, so no login can have happened and the event
        // has to be reported as not ready.
        s.sendEvent(fromCh, event);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toString(), reported);
    }

    void keyReply_data()
    {
        QTest::addColumn<QByteArray>("keyFile");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QList<QByteArray>>("challenge");   // pieces, written apart
        QTest::addColumn<QByteArray>("reply");
        using L = QList<QByteArray>;
        // The key index is the challenge modulo the number of keys: for 4 and three keys, 4 % 3 =
        // 1 picks k1. The newline at the end of the file adds no fourth key, or 4 % 4 = 0 would
        // pick k0.
        const QByteArray three = "k0\nk1\nk2\n";
        const QByteArray four = "k0\nk1\nk2\nk3\n";
        QTest::newRow("index") << three << "Lumora" << L{"4\n"} << QByteArray("Lumora k1\n");
        // A challenge that can't be read as a number counts as 0 and picks the first key. The
        // empty line behaves the same way.
        QTest::newRow("not a number") << three << "Lumora" << L{"abc\n"} << QByteArray("Lumora k0\n");
        QTest::newRow("empty line") << three << "Lumora" << L{"\n"} << QByteArray("Lumora k0\n");
        // A negative remainder is shifted up by the number of keys: -1 % 3 is -1 in C++, and -1 +
        // 3 = 2 picks k2. -4 % 3 is also -1 and ends at k2. Merely dropping the sign would pick k1
        // in both rows.
        QTest::newRow("-1") << three << "Lumora" << L{"-1\n"} << QByteArray("Lumora k2\n");
        QTest::newRow("-4") << three << "Lumora" << L{"-4\n"} << QByteArray("Lumora k2\n");
        // 9999999999 % 5 = 4 needs 64-bit arithmetic. With three keys the result would be 0, the
        // same as after a failed conversion, so the row uses five.
        QTest::newRow("beyond 32 bits") << QByteArray("k0\nk1\nk2\nk3\nk4") << "Lumora"
                                        << L{"9999999999\n"} << QByteArray("Lumora k4\n");
        // This value has no positive counterpart in 64 bits, so it can't simply be negated. Its
        // remainder by 3 is -2, and -2 + 3 = 1 picks k1.
        QTest::newRow("lowest 64-bit") << three << "Lumora" << L{"-9223372036854775808\n"}
                                       << QByteArray("Lumora k1\n");
        // The number doesn't fit in 64 bits, so the conversion fails and the index is 0.
        QTest::newRow("beyond 64 bits") << three << "Lumora" << L{"99999999999999999999\n"}
                                        << QByteArray("Lumora k0\n");
        // 123 % 4 = 3 picks k3 only if the carriage return is ignored; a failed conversion would
        // pick k0. The next row does the same for blanks, with 7 % 4 = 3.
        QTest::newRow("CRLF") << four << "Lumora" << L{"123\r\n"} << QByteArray("Lumora k3\n");
        QTest::newRow("blanks around") << four << "Lumora" << L{"  7 \n"} << QByteArray("Lumora k3\n");
        // The pieces come in separate reads. Acting on 12 alone would give 12 % 4 = 0 and k0,
        // while the joined 123 gives k3.
        QTest::newRow("split") << four << "Lumora" << L{"12", "3\n"} << QByteArray("Lumora k3\n");
        // A blank line keeps its place as an empty key, so index 1 sends the node name with
        // nothing after the blank. Skipping the line would send k2.
        QTest::newRow("blank key line") << QByteArray("k0\n\nk2") << "Lumora" << L{"1\n"}
                                        << QByteArray("Lumora \n");
        QTest::newRow("CRLF key file") << QByteArray("k0\r\nk1\r\n") << "Lumora" << L{"1\n"}
                                       << QByteArray("Lumora k1\n");
        // Blanks around a key are removed and runs of blanks inside it shrink to one.
        QTest::newRow("key simplified") << QByteArray("  a   b \n") << "Lumora" << L{"0\n"}
                                        << QByteArray("Lumora a b\n");
        QTest::newRow("placeholders stay") << QByteArray("%1x\n") << "%2" << L{"0\n"}
                                           << QByteArray("%2 %1x\n");
    }
    void keyReply()
    {
        QFETCH(QByteArray, keyFile);
        QFETCH(QString, node);
        QFETCH(QList<QByteArray>, challenge);
        QFETCH(QByteArray, reply);
        // The null challenge keeps the stub silent, so the row's pieces are the first thing the
        // panel reads.
        Fixture f(keyFile, QByteArray());
        f.s().nameOnStarsLE->setText(node);
        QSignalSpy logs(&f.s(), &Stars::log);
        f.s().connectToStars();
        QTRY_COMPARE(f.stub.connections(), 1);
        for (const QByteArray& piece : challenge) {
            f.stub.send(piece);
            // Runs the event loop so that one piece is delivered before the next is written.
            // Without the pause, two pieces could arrive in a single read.
            QTest::qWait(50);
        }
        QTRY_COMPARE(f.stub.lastReceived(), reply);
        // Sending the key only reaches state 1. The login counts as done when the server has
        // accepted it.
        QCOMPARE(f.state(), 1);
        QCOMPARE(f.s().statusL->text(), QStringLiteral("Connecting"));
        QVERIFY(!f.s().isConnected());
        QCOMPARE(texts(logs).first(),
                 QStringLiteral("opening key file [%1]").arg(QFileInfo(f.keyPath).absoluteFilePath()));
        QTest::qWait(50);
        QCOMPARE(f.stub.lastReceived(), reply);   // one reply only
    }

    void missingKeyFile()
    {
        Fixture f(QByteArray(), "3\n");
        QSignalSpy logs(&f.s(), &Stars::log);
        f.s().connectToStars();
        // Without a key the challenge still moves the panel to state 1, but nothing is written
        // back.
        QTRY_COMPARE(f.state(), 1);
        const QString abs = QFileInfo(f.keyPath).absoluteFilePath();
        // Comparing the whole list checks the order as well and shows that nothing else was
        // logged.
        QCOMPARE(texts(logs), (QStringList{"opening key file [" + abs + "]", "Can't open key file [" + abs + "]",
                                           "I have no key to exchange with Stars."}));
        QTest::qWait(50);
        QVERIFY(f.stub.lastReceived().isEmpty());
        // The next line is no acceptance: the client hangs up.
        QSignalSpy down(&f.s(), &Stars::starsIsNotReady);
        f.stub.send("System>Lumora Er: who\n");
        QTRY_COMPARE(f.state(), 0);
        QCOMPARE(down.count(), 1);
        QTRY_COMPARE(f.stub.last()->state(), QAbstractSocket::UnconnectedState);
    }

    void loginReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QList<QByteArray>>("answers");
        using L = QList<QByteArray>;
        QTest::newRow("accepted") << QByteArray("System>Lumora Ok: welcome\n") << true << L{};
        QTest::newRow("accepted, CRLF") << QByteArray("System>Lumora Ok:\r\n") << true << L{};
        // The node name in the acceptance must match exactly, including upper and lower case.
        QTest::newRow("case differs") << QByteArray("System>lumora Ok:\n") << false << L{};
        // The first line after the key reply decides. The refusal ends the link, so the Ok already
        // waiting in the same read must not log the panel in.
        QTest::newRow("refused, then ok in the same read")
            << QByteArray("System>Lumora Er: bad key\nSystem>Lumora Ok:\n") << false << L{};
        // What follows the acceptance in the same read has to be handled as ordinary messages, not
        // dropped with the login line.
        QTest::newRow("ok, then an ask in the same read")
            << QByteArray("System>Lumora Ok:\npeer>Lumora Hello\n") << true
            << L{"Lumora>peer @Hello Hello! I am Lumora. Nice to meet you!"};
    }
    void loginReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, loggedIn);
        QFETCH(QList<QByteArray>, answers);
        Fixture f;
        QSignalSpy up(&f.s(), &Stars::starsIsReady), down(&f.s(), &Stars::starsIsNotReady);
        QSignalSpy logs(&f.s(), &Stars::log);
        f.s().connectToStars();
        QTRY_COMPARE(f.stub.lastReceived(), QByteArray("Lumora k0\n"));
        f.stub.send(reply);
        if (loggedIn) {
            QTRY_VERIFY(f.s().isConnected());
            QCOMPARE(f.s().statusL->text(), QStringLiteral("Connected"));
            QCOMPARE(texts(logs).last(), QStringLiteral("Connected To Stars"));
            QTRY_COMPARE(f.sent(), answers);
        } else {
            QTRY_COMPARE(down.count(), 1);
            QCOMPARE(f.state(), 0);
            QCOMPARE(f.s().statusL->text(), QStringLiteral("Disconnected"));
            // Leaves time for a late or repeated signal, so the counts below are final.
            QTest::qWait(50);
        }
        QCOMPARE(up.count(), loggedIn ? 1 : 0);
        QCOMPARE(down.count(), loggedIn ? 0 : 1);
    }

    // Takes the panel through the time before login, the login itself, an exchange and the loss of
    // the link, then searches all collected logs, debug lines and signal texts for the key.
    void keyNeverLogged()
    {
        Fixture f("SECRETKEY\n");
        // Logging of sent lines is switched on so that the search covers that path too.
        f.s().setLogSendingMsg(true);
        QSignalSpy logs(&f.s(), &Stars::log), vlogs(&f.s(), &Stars::vlog);
        QSignalSpy evs(&f.s(), &Stars::sendingEventToStars), ans(&f.s(), &Stars::sendingAnsToStars);
        DebugLines cap;
        f.s().sendEvent(QString(), QStringLiteral("SavedImage /a"));
        QVERIFY(f.login());
        // Confirms that the key really went over the link; otherwise its absence from the logs
        // would prove nothing.
        QCOMPARE(f.stub.lines().first(), QByteArray("Lumora SECRETKEY"));
        // The first ask is answered. The second is for another node and gets no answer, only a
        // debug line, so only one sent line is awaited.
        f.stub.send("peer>Lumora Hello\npeer>Other Hello\n");
        QTRY_COMPARE(f.sent().size(), 1);
        f.s().sendEvent(QString(), QStringLiteral("SavedImage /b"));
        f.stub.last()->close();
        QTRY_COMPARE(f.state(), 0);
        f.s().sendEvent(QString(), QStringLiteral("SavedImage /c"));
        const QStringList all = texts(logs) + texts(vlogs) + DebugLines::all() + texts(evs) + texts(ans);
        QVERIFY(texts(logs).contains(QStringLiteral("---- Snd Lumora>System _SavedImage /b")));
        // Guards the loop below, which would pass without checking anything if the list were
        // empty.
        QVERIFY(all.size() > 8);
        for (const QString& l : all)
            QVERIFY2(!l.contains(QLatin1String("SECRETKEY")), qPrintable(l));
    }

    void eventsBeforeAndAfterLogin()
    {
        Fixture f;
        QSignalSpy evs(&f.s(), &Stars::sendingEventToStars);
        // Events outside a login are reported and dropped, not queued: neither /p nor /q may turn
        // up at the stub once the login succeeds.
        f.s().sendEvent(QString(), QStringLiteral("SavedImage /p"));
        f.s().connectToStars();
        QTRY_COMPARE(f.state(), 1);
        f.s().sendEvent(QString(), QStringLiteral("SavedImage /q"));   // key sent, not yet logged in
        f.stub.send("System>Lumora Ok:\n");
        QTRY_VERIFY(f.s().isConnected());
        f.s().sendEvent(QString(), QString::fromUtf8("SavedImage /r/\u00e9\u4e00.png"));
        f.s().sendCmdV(QStringLiteral("ch"), QStringLiteral("peer"), QStringLiteral("Move"), QStringLiteral("3"));
        f.s().sendCmd(QString(), QStringLiteral("peer"), QStringLiteral("Stop"));
        QTRY_COMPARE(f.sent().size(), 3);
        // Lines leave as Latin-1: U+00E9 becomes the single byte E9, while U+4E00 has no Latin-1
        // code and becomes a question mark. The signal checked below keeps the full text.
        QCOMPARE(f.sent(), (QList<QByteArray>{"Lumora>System _SavedImage /r/\xe9?.png", "Lumora.ch>peer Move 3",
                                             "Lumora>peer Stop"}));
        // Only events are reported through this signal. The two commands sent above leave no
        // entry.
        QCOMPARE(texts(evs), (QStringList{"Stars is not ready (Lumora>System _SavedImage /p)",
                                         "Stars is not ready (Lumora>System _SavedImage /q)",
                                         QString::fromUtf8("Lumora>System _SavedImage /r/\u00e9\u4e00.png")}));
        QCOMPARE(f.stub.lines().size(), 4);   // the key and the three sent lines, nothing before
    }

    // The character before the command sorts a message: @ marks an answer, _ an event, and neither
    // an ask. Built-in asks are answered at once and emit none of the three signals, other asks
    // for this node go to anyAsk, and asks for another node are dropped with one debug line.
    void asks_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QList<QByteArray>>("written");
        QTest::addColumn<QList<int>>("emitted");   // anyAns, anyEvent, anyAsk
        QTest::addColumn<int>("debugLines");
        using L = QList<QByteArray>;
        using S = QList<int>;
        const S none{0, 0, 0};
        QTest::newRow("Hello") << QByteArray("peer>Lumora Hello\n")
                               << L{"Lumora>peer @Hello Hello! I am Lumora. Nice to meet you!"} << none << 0;
        QTest::newRow("hello: not built in") << QByteArray("peer>Lumora hello\n") << L{} << S{0, 0, 1} << 0;
        QTest::newRow("Help") << QByteArray("peer>Lumora Help\n")
                              << L{"Lumora>peer @Help Commands : Hello Help IsBusy"} << none << 0;
        // Only the first word after Help selects the command; the rest is ignored.
        QTest::newRow("Help IsBusy") << QByteArray("peer>Lumora Help IsBusy more\n")
                                     << L{"Lumora>peer @Help : Answer if Tiberon is busy"} << none << 0;
        QTest::newRow("Help Bye") << QByteArray("peer>Lumora Help Bye\n")
                                  << L{"Lumora>peer @Help Er: Command [Bye] not found."} << none << 0;
        // The blank at the end matters: it makes an empty first parameter, so this asks about a
        // command with an empty name instead of requesting the list.
        QTest::newRow("Help, blank") << QByteArray("peer>Lumora Help \n")
                                     << L{"Lumora>peer @Help Er: Command [] not found."} << none << 0;
        QTest::newRow("Help %1") << QByteArray("peer>Lumora Help %1%2\n")
                                 << L{"Lumora>peer @Help Er: Command [%1%2] not found."} << none << 0;
        QTest::newRow("IsBusy, extra") << QByteArray("peer>Lumora IsBusy extra\n")
                                       << L{"Lumora>peer @IsBusy 0"} << none << 0;
        // The channel that was addressed becomes the sender of the answer.
        QTest::newRow("to a channel") << QByteArray("peer>Lumora.cam1 Hello\n")
                                      << L{"Lumora.cam1>peer @Hello Hello! I am Lumora. Nice to meet you!"}
                                      << none << 0;
        // The sender's channel is kept as well, so the answer goes back to peer.x and not just to
        // peer.
        QTest::newRow("from a channel") << QByteArray("peer.x>Lumora Hello\r\n")
                                        << L{"Lumora>peer.x @Hello Hello! I am Lumora. Nice to meet you!"}
                                        << none << 0;
        QTest::newRow("another node") << QByteArray("peer>Other Hello\n") << L{} << none << 1;
        QTest::newRow("another case") << QByteArray("peer>lumora Hello\n") << L{} << none << 1;
        QTest::newRow("another node, unknown ask") << QByteArray("peer>Other Bye\n") << L{} << none << 1;
        QTest::newRow("answer") << QByteArray("peer>Lumora @Hello x\n") << L{} << S{1, 0, 0} << 0;
        QTest::newRow("event") << QByteArray("peer>Lumora _Hello\n") << L{} << S{0, 1, 0} << 0;
        // A line with no address or no command, and an empty line, is skipped without an answer, a
        // signal or a debug line.
        QTest::newRow("no message") << QByteArray("garbage\npeer>Lumora\n\n") << L{} << none << 0;
        // Hi isn't built in and goes to anyAsk, while the asks around it are answered in the order
        // they came.
        QTest::newRow("several in order")
            << QByteArray("peer>Lumora IsBusy\npeer>Lumora Hi\npeer>Lumora Help Hello\n")
            << L{"Lumora>peer @IsBusy 0", "Lumora>peer @Help : Answer greeting message"} << S{0, 0, 1} << 0;
    }
    void asks()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QList<QByteArray>, written);
        QFETCH(QList<int>, emitted);
        QFETCH(int, debugLines);
        Fixture f;
        QVERIFY(f.login());
        QSignalSpy a(&f.s(), &Stars::anyAns), e(&f.s(), &Stars::anyEvent), k(&f.s(), &Stars::anyAsk);
        QSignalSpy vlogs(&f.s(), &Stars::vlog);
        DebugLines cap;
        f.stub.send(sent + "peer>Lumora IsBusy end\n");   // a marker that all was handled
        QTRY_VERIFY(!f.sent().isEmpty() && f.sent().last() == "Lumora>peer @IsBusy 0");
        QList<QByteArray> got = f.sent();
        // The marker's own answer isn't part of what the row expects.
        got.removeLast();
        QCOMPARE(got, written);
        QCOMPARE((QList<int>{int(a.count()), int(e.count()), int(k.count())}), emitted);
        QCOMPARE(int(DebugLines::all().size()), debugLines);
        // The received text is logged before it is sorted, so even garbage shows up here.
        // simplified() accounts for the carriage return and outer blanks, which the log doesn't
        // show.
        QCOMPARE(vlogs.first().first().toString(),
                 "msg from stars[" + QString::fromUtf8(sent.split('\n').first()).simplified() + "]");
        if (k.count())
            QCOMPARE(k.first().first().value<AMsg>().toNode, QStringLiteral("Lumora"));
    }

    void busyAndParamChecks()
    {
        Fixture f;
        QVERIFY(f.login());
        f.s().setBusy(false);   // unchanged: no event
        f.s().setBusy(true);
        f.s().setBusy(true);
        QVERIFY(f.s().busy());
        f.stub.send("peer>Lumora IsBusy\n");
        // Two lines are due, the change event and the answer. The first setBusy(false) and the
        // repeated setBusy(true) change nothing and send nothing.
        QTRY_COMPARE(f.sent().size(), 2);
        AMsg m;
        // The message carries two parameters, so each check below can be tried on both sides of
        // its limit.
        QVERIFY(m.parse(QStringLiteral("peer.c>Lumora.x Move 1 2")));
        QVERIFY(f.s().checkParamCount(m, 2));
        QVERIFY(!f.s().checkParamCount(m, 3));
        // A check that passes returns the number of parameters. One that fails returns -1 and also
        // answers the peer, naming the limit it was given.
        QCOMPARE(f.s().checkMaxParams(m, 2), 2);
        QCOMPARE(f.s().checkMaxParams(m, 1), -1);
        QCOMPARE(f.s().checkMinParams(m, 2), 2);
        QCOMPARE(f.s().checkMinParams(m, 3), -1);
        f.s().sendOk(m);
        f.s().setBusy(false);
        // Seven lines: the two from above, three refusals, the Ok and the final change event.
        QTRY_COMPARE(f.sent().size(), 7);
        QCOMPARE(f.sent(), (QList<QByteArray>{"Lumora>System _ChangedIsBusy 1", "Lumora>peer @IsBusy 1",
                                             "Lumora.x>peer.c @Move Er: Number of Params shuld be 3",
                                             "Lumora.x>peer.c @Move Er: Number of Params shuld be 1",
                                             "Lumora.x>peer.c @Move Er: Number of Params shuld be 3",
                                             "Lumora.x>peer.c @Move Ok:", "Lumora>System _ChangedIsBusy 0"}));
    }

    void serverVanishesMidLine()
    {
        Fixture f;
        QVERIFY(f.login());
        QSignalSpy down(&f.s(), &Stars::starsIsNotReady), k(&f.s(), &Stars::anyAsk);
        f.stub.send("peer>Lumora Hel");
        // Lets the fragment reach the panel before the close, so that it really is waiting there
        // as an unfinished line.
        QTest::qWait(50);
        f.stub.last()->close();
        QTRY_COMPARE(f.state(), 0);
        QTest::qWait(50);
        QCOMPARE(down.count(), 1);
        QCOMPARE(k.count(), 0);
        QCOMPARE(f.s().statusL->text(), QStringLiteral("Disconnected"));

        // A clean start: the old partial line is not joined to the next challenge.
        f.stub.challenge = "5\n";
        // Joined to the leftover, the challenge would read "peer>Lumora Hel5", which is no number
        // and would pick k0. Read alone, 5 % 3 = 2 picks k2.
        f.s().connectToStars();
        QTRY_COMPARE(f.stub.connections(), 2);
        QTRY_COMPARE(f.stub.lastReceived(), QByteArray("Lumora k2\n"));
        QCOMPARE(f.state(), 1);
    }

    void endlessLine()
    {
        Fixture f;
        QVERIFY(f.login());
        QSignalSpy down(&f.s(), &Stars::starsIsNotReady);
        DebugLines cap;
        // 2 MiB with no newline. Waiting for the end of the line would let the input buffer grow
        // without limit, so the panel has to end the link by itself.
        f.stub.send("peer>Lumora Hello " + QByteArray(2 * 1024 * 1024, 'a'));
        QTRY_COMPARE_WITH_TIMEOUT(f.state(), 0, 10000);
        QCOMPARE(down.count(), 1);
        QCOMPARE(DebugLines::count(QStringLiteral("link ended")), 1);
        // The data starts like a valid Hello, but an unfinished line must not be answered.
        QVERIFY(f.sent().isEmpty());
        QTRY_COMPARE(f.stub.last()->state(), QAbstractSocket::UnconnectedState);
    }

    // The server stops reading: what waits to be sent stays bounded.
    void unreadOutput()
    {
        Fixture f;
        f.stub.readLimit = 1;
        QVERIFY(f.login());
        // Paused only after the login, because login() waits until the stub has read the key
        // reply.
        f.stub.paused = true;
        QSignalSpy down(&f.s(), &Stars::starsIsNotReady);
        DebugLines cap;
        // The unknown word is quoted back in the answer, so each ask adds about 900 KiB of output.
        // The newline makes it a complete line, unlike the one in endlessLine().
        const QByteArray ask = "peer>Lumora Help " + QByteArray(900 * 1024, 'w') + "\n";
        qint64 most = 0;
        // At most 80 asks, roughly 70 MiB of answers. The loop stops early once the panel has
        // ended the link.
        for (int i = 0; i < 80 && f.state() == 2; ++i) {
            f.stub.send(ask);
            QTest::qWait(20);
            // bytesToWrite() counts what Qt still holds, not what the system has already taken
            // over, so this is the part that the limit applies to.
            most = qMax(most, f.s().socket->bytesToWrite());
        }
        QTRY_COMPARE(f.state(), 0);
        QCOMPARE(down.count(), 1);
        QCOMPARE(DebugLines::count(QStringLiteral("link ended")), 1);
        QVERIFY(most <= Stars::maxUnsentBytes);
        // Ending the link also discards the output that was still waiting.
        QCOMPARE(f.s().socket->bytesToWrite(), 0);
    }

    // A flood the server reads is answered in full and in order, a turn at a time.
    void floodAnswered()
    {
        Fixture f;
        QVERIFY(f.login());
        constexpr int n = 100000;
        // Each ask carries its own number, H0 to H99999, so an answer that is lost, repeated or
        // out of place shows up at its index.
        QByteArray flood;
        for (int i = 0; i < n; ++i)
            flood += "peer>Lumora Help H" + QByteArray::number(i) + "\n";
        QSignalSpy vlogs(&f.s(), &Stars::vlog);
        // Lines handled between two ticks of a timer: few turns' worth, never the buffer.
        int ticks = 0;
        qsizetype lastCount = 0, mostBetweenTicks = 0;
        QTimer timer;
        // The timer can fire only when control is back in the event loop. There is one vlog per
        // handled line, so the growth since the last tick is the work done without a break.
        connect(&timer, &QTimer::timeout, [&] {
            ++ticks;
            mostBetweenTicks = qMax(mostBetweenTicks, vlogs.count() - lastCount);
            lastCount = vlogs.count();
        });
        timer.start(1);
        f.stub.send(flood);
        QTRY_COMPARE_WITH_TIMEOUT(f.sent().size(), n, 60000);
        const QList<QByteArray> got = f.sent();
        // The size is already known to be right, so a sample is enough: every 997th answer, 101 in
        // all, and then the last one.
        for (int i = 0; i < n; i += 997)
            QCOMPARE(got.at(i), "Lumora>peer @Help Er: Command [H" + QByteArray::number(i) + "] not found.");
        QCOMPARE(got.last(), "Lumora>peer @Help Er: Command [H" + QByteArray::number(n - 1) + "] not found.");
        // Handling the whole buffer in one go would block the timer and leave few ticks.
        QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));
        // Several turns may pass between two ticks, since timer and socket events need not
        // alternate. Ten turns are allowed, which still rules out working through the buffer at
        // once.
        QVERIFY2(mostBetweenTicks <= 10 * Stars::maxLinesPerTurn, qPrintable(QString::number(mostBetweenTicks)));
        QCOMPARE(vlogs.count(), n);
    }

    void toggle()
    {
        Fixture f;
        QSignalSpy down(&f.s(), &Stars::starsIsNotReady);
        f.s().connectToStars();
        QTRY_COMPARE(f.state(), 1);
        // Connecting: a click restarts the attempt on a new connection.
        QTest::mouseClick(f.s().connectB, Qt::LeftButton);
        // The new connection goes through its own challenge and key reply, and giving up the first
        // attempt emits starsIsNotReady once.
        QTRY_COMPARE(f.stub.connections(), 2);
        QTRY_COMPARE(f.stub.lastReceived(), QByteArray("Lumora k0\n"));
        QCOMPARE(down.count(), 1);
        QCOMPARE(f.state(), 1);
        // Either outcome shows that the first connection was closed: its socket is gone, or it
        // exists but is no longer connected.
        QTRY_VERIFY(f.stub.conns.first().isNull()
                    || f.stub.conns.first()->state() != QAbstractSocket::ConnectedState);
        f.stub.send("System>Lumora Ok:\n");
        QTRY_VERIFY(f.s().isConnected());
        // Connected: a click disconnects.
        QTest::mouseClick(f.s().connectB, Qt::LeftButton);
        QTRY_COMPARE(f.state(), 0);
        QCOMPARE(down.count(), 2);
        // Still two, so disconnecting doesn't start another attempt.
        QCOMPARE(f.stub.connections(), 2);
        QCOMPARE(f.s().connectB->text(), QStringLiteral("Connect"));
    }

    void badPort_data()
    {
        QTest::addColumn<QString>("port");
        QTest::newRow("beyond 16 bits") << "70000";
        QTest::newRow("not a number") << "abc";
        QTest::newRow("negative") << "-1";
    }
    void badPort()
    {
        QFETCH(QString, port);
        Fixture f;
        QTcpServer wrapped;   // where 70000 would land if it wrapped
        // 70000 cut to 16 bits is 70000 - 65536 = 4464. If that port is already taken, listen()
        // fails and the check below is left out instead of failing the test.
        const bool watching = wrapped.listen(QHostAddress::LocalHost, 4464);
        f.s().portLE->setText(port);
        QSignalSpy down(&f.s(), &Stars::starsIsNotReady), logs(&f.s(), &Stars::log);
        f.s().connectToStars();
        QTRY_COMPARE(f.s().socket->state(), QAbstractSocket::UnconnectedState);
        QTest::qWait(50);
        QCOMPARE(f.state(), 0);
        // An attempt that fails before state 1 emits no starsIsNotReady. The empty log shows that
        // the key file wasn't opened either.
        QCOMPARE(down.count(), 0);
        QCOMPARE(logs.count(), 0);
        if (watching)
            QVERIFY(!wrapped.hasPendingConnections());
        QCOMPARE(f.stub.connections(), 0);
    }

    void statusThroughAnExchange()
    {
        Fixture f;
        QStringList seen;
        // Records a text only when it differs from the last one, so repeated calls in one state
        // add nothing. After the TCP connection the label may still read Disconnected or already
        // Connecting; the final list is the same.
        auto note = [&] {
            if (seen.isEmpty() || seen.last() != f.s().statusL->text())
                seen << f.s().statusL->text();
        };
        note();
        f.s().connectToStars();
        QTRY_COMPARE(f.stub.connections(), 1);
        note();   // TCP-connected, waiting for the challenge
        QTRY_COMPARE(f.state(), 1);
        note();
        f.stub.send("System>Lumora Ok:\n");
        QTRY_VERIFY(f.s().isConnected());
        note();
        // The server ends the link here, so the last change comes without a click in the panel.
        f.stub.last()->close();
        QTRY_COMPARE(f.state(), 0);
        note();
        QCOMPARE(seen, (QStringList{"Disconnected", "Connecting", "Connected", "Disconnected"}));
        QCOMPARE(f.s().connectB->styleSheet(), QStringLiteral("background-color: rgb(96, 255, 181);"));
    }

    void destroyedWhileLoggedIn()
    {
        Fixture f;
        QVERIFY(f.login());
        // A QPointer becomes null when its object is deleted, so these two show that the socket
        // and the ConnectStat go together with the panel.
        QPointer<QTcpSocket> sock = f.s().socket;
        QPointer<ConnectStat> stat = f.s().connectStat;
        // No event loop runs between this call and the reset, so the line may still sit in the
        // socket's buffer. It must reach the server all the same, which leaves only the panel's
        // destruction to push it out.
        f.s().sendEvent(QString(), QStringLiteral("SavedImage /last.png"));
        f.panel.reset();
        QVERIFY(sock.isNull());
        QVERIFY(stat.isNull());
        // The stub outlives the panel, so it can still be asked what arrived.
        QTRY_COMPARE(f.sent(), QList<QByteArray>{"Lumora>System _SavedImage /last.png"});
        QTRY_COMPARE(f.stub.last()->state(), QAbstractSocket::UnconnectedState);
    }

    void destroyedWhileConnecting()
    {
        // Without a challenge the panel stays at the point where TCP is connected but no key has
        // been sent. Destroying it there has to close the connection and write nothing.
        Fixture f(QByteArray("k\n"), QByteArray());
        f.s().connectToStars();
        QTRY_COMPARE(f.stub.connections(), 1);
        f.panel.reset();
        QTRY_COMPARE(f.stub.last()->state(), QAbstractSocket::UnconnectedState);
        QVERIFY(f.stub.lastReceived().isEmpty());
    }
};

LUMORA_TEST_MAIN(TestStars)
#include "tst_Stars.moc"
