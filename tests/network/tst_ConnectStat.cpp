/*
 * Checks how ConnectStat turns a state number into the look of a label and a button, and a button
 * click into a request signal. The tests hand over the widgets with setWidgets(), choose a number
 * with setStatus(), then compare the widgets or count the signals. 0, 1 and 2 have a look of their
 * own; 5 stands for a value that has none.
 */
#include "TestCommon.h"

#include "ConnectStat.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>

class TestConnectStat : public QObject {
    Q_OBJECT
private slots:
    void states_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("shown");   // label, label style, button, button style
        QTest::newRow("0") << 0 << QStringList{"Disconnected", "background-color: rgb(176, 192, 192);",
                                               "Connect", "background-color: rgb(96, 255, 181);"};
        QTest::newRow("1") << 1 << QStringList{"Connecting", "background-color: rgb(255, 243, 162);",
                                               "Connecting", "background-color: rgb(240, 240, 240);"};
        QTest::newRow("2") << 2 << QStringList{"Connected", "background-color: rgb(211, 255, 241);",
                                               "Disconnect", "background-color: rgb(255, 255, 128);"};
    }
    void states()
    {
        QFETCH(int, state);
        QFETCH(QStringList, shown);
        // The start texts differ from all expected ones, so a widget that setStatus() fails to
        // update is noticed.
        QLabel label(QStringLiteral("x"));
        QPushButton button(QStringLiteral("y"));
        ConnectStat c;
        c.setWidgets(&label, &button);
        c.setStatus(state);
        QCOMPARE(c.state, state);
        // The extra parentheses keep the commas inside the braces from splitting the macro
        // argument.
        QCOMPARE((QStringList{label.text(), label.styleSheet(), button.text(), button.styleSheet()}), shown);

        // Another value is kept but leaves the widgets as they were.
        c.setStatus(5);
        QCOMPARE(c.state, 5);
        QCOMPARE((QStringList{label.text(), label.styleSheet(), button.text(), button.styleSheet()}), shown);
    }

    void clicks_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("disconnect");
        // Only state 0 leads to askConnect. The other rows, the unlisted 5 included, lead to
        // askDisconnect, so a click while connecting also asks to disconnect.
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("2") << 2 << true;
        QTest::newRow("5") << 5 << true;
    }
    void clicks()
    {
        QFETCH(int, state);
        QFETCH(bool, disconnect);
        QLabel label;
        QPushButton button;
        ConnectStat c;
        c.setWidgets(&label, &button);
        c.setStatus(state);
        QSignalSpy conn(&c, &ConnectStat::askConnect), disc(&c, &ConnectStat::askDisconnect);
        QTest::mouseClick(&button, Qt::LeftButton);
        // Counting both signals also catches a click that emits the two together.
        QCOMPARE(conn.count(), disconnect ? 0 : 1);
        QCOMPARE(disc.count(), disconnect ? 1 : 0);
    }

    void missingWidgets()
    {
        ConnectStat c;
        c.setStatus(2);   // nothing to touch yet
        QCOMPARE(c.state, 2);
        QLabel label(QStringLiteral("x"));
        c.setWidgets(&label, nullptr);
        c.setStatus(0);
        QCOMPARE(label.text(), QStringLiteral("Disconnected"));
        QPushButton button(QStringLiteral("y"));
        // Each call replaces both pointers, so the null detaches the label set before. That is why
        // it still reads Disconnected after state 1.
        c.setWidgets(nullptr, &button);
        c.setStatus(1);
        QCOMPARE(button.text(), QStringLiteral("Connecting"));
        QCOMPARE(label.text(), QStringLiteral("Disconnected"));
    }

    // The texts come from the catalogue when it is loaded.
    void translated()
    {
        QTranslator tr;
        // Fails if the catalogue isn't among the resources built into the test.
        QVERIFY(tr.load(QStringLiteral(":/Lumora_ja_JP.qm")));
        QCoreApplication::installTranslator(&tr);
        QLabel label;
        QPushButton button;
        ConnectStat c;
        c.setWidgets(&label, &button);
        // Text already returned by tr() doesn't change afterwards, so the translator has to be
        // installed before this call.
        c.setStatus(2);
        QCOMPARE(label.text(), QString::fromUtf8("接続済み"));
        QCOMPARE(button.text(), QString::fromUtf8("切断"));
        // The application refers to this local translator, so it is taken out before it goes out
        // of scope.
        QCoreApplication::removeTranslator(&tr);
    }
};

LUMORA_TEST_MAIN(TestConnectStat)
#include "tst_ConnectStat.moc"
