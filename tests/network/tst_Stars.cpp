#include "TestCommon.h"

#include "Stars.h"

#include <QSignalSpy>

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
        QCOMPARE(s.L01->text(), QStringLiteral("Name on Stares"));
        QCOMPARE(s.L11->text(), QStringLiteral("Stars:"));
        QVERIFY(!s.isConnected());
        QVERIFY(!s.busy());
    }

    void eventWhileNotLoggedIn_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("fromCh");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("reported");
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
        QSignalSpy spy(&s, &Stars::sendingEventToStars);
        s.connectToStars();   // no session is opened: the client stays unready
        s.sendEvent(fromCh, event);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toString(), reported);
    }

    void busyAndLogFlags()
    {
        Stars s;
        s.setBusy(true);
        QVERIFY(s.busy());
        s.setLogSendingMsg(true);
        QVERIFY(s.logSendingMsg);
        QSignalSpy logs(&s, &Stars::log);
        s.sendEvent(QString(), QStringLiteral("SavedImage a"));
        QCOMPARE(logs.count(), 0);   // nothing was sent, so nothing is logged as sent
        s.closeConnection();
    }
};

LUMORA_TEST_MAIN(TestStars)
#include "tst_Stars.moc"
