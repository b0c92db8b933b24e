/*
 * Checks how a line of text becomes a CmdLine: the kept original (org), a tidied copy (line), the
 * first word (cmd), the remaining items (params) and the flags valid and isCtrl. Tables of rows
 * feed parse() and params(), which read the columns back by name. The remaining tests build their
 * own objects for cases that need a message, a clock or a second parse. No test relies on what
 * another one left behind.
 */
#include "TestCommon.h"

#include "CmdLine.h"

#include <QElapsedTimer>

class TestCmdLine : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<bool>("isCtrl");

        QTest::newRow("empty") << "" << false << "" << "" << QStringList() << false;
        QTest::newRow("blank") << "   \t " << false << "" << "" << QStringList() << false;
        QTest::newRow("comment") << "  # x" << false << "" << "" << QStringList() << false;
        // An empty first word makes the line invalid and stops the split: x does not reach params,
        // though line still shows the whole text.
        QTest::newRow("empty quoted word") << "\"\" x" << false << "\"\" x" << "" << QStringList()
                                           << false;
        QTest::newRow("plain") << "load_I1_files a b" << true << "load_I1_files a b"
                               << "load_I1_files" << QStringList({ "a", "b" }) << false;
        QTest::newRow("case kept, blanks simplified")
            << "  LOAD_i1_Files   a\t\tb  " << true << "LOAD_i1_Files a b" << "LOAD_i1_Files"
            << QStringList({ "a", "b" }) << false;
        QTest::newRow("quoted path") << "load_I1_files \"D:/My Data/f.tif\"" << true
                                     << "load_I1_files \"D:/My Data/f.tif\"" << "load_I1_files"
                                     << QStringList({ "D:/My Data/f.tif" }) << false;
        QTest::newRow("empty quoted param dropped") << "cmd \"\" x" << true << "cmd \"\" x" << "cmd"
                                                    << QStringList({ "x" }) << false;
        QTest::newRow("quote glued to next item") << "cmd \"a b\"c" << true << "cmd \"a b\"c"
                                                  << "cmd" << QStringList({ "a b", "c" }) << false;
        // Only line is cut at a later #. The items are still split from the full text, so this row
        // gives three params while line ends in the blank before the #.
        QTest::newRow("later # is ordinary") << "cmd x # note" << true << "cmd x " << "cmd"
                                             << QStringList({ "x", "#", "note" }) << false;
        QTest::newRow("# inside an item") << "cmd a#b" << true << "cmd a" << "cmd"
                                          << QStringList({ "a#b" }) << false;
        QTest::newRow("tab separates") << "cmd\ta" << true << "cmd a" << "cmd"
                                       << QStringList({ "a" }) << false;
        QTest::newRow("control word") << ":for i %i% 1 3" << true << ":for i %i% 1 3" << ":for"
                                      << QStringList({ "i", "%i%", "1", "3" }) << true;
        QTest::newRow("no colon") << "for i" << true << "for i" << "for" << QStringList({ "i" })
                                  << false;
        QTest::newRow("quoted word") << "\"a b\" c" << true << "\"a b\" c" << "a b"
                                     << QStringList({ "c" }) << false;
        // U+00A0 does not separate items but becomes a plain blank in line. Splitting line again
        // would give two params, a and b, where the parse gives one.
        QTest::newRow("no-break space inside an item")
            << QStringLiteral("cmd a\u00A0b") << true << "cmd a b" << "cmd"
            << QStringList({ QStringLiteral("a\u00A0b") }) << false;
        QTest::newRow("CR LF ending") << "cmd a\r\n" << true << "cmd a" << "cmd"
                                      << QStringList({ "a" }) << false;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, line);
        QFETCH(QString, cmd);
        QFETCH(QStringList, params);
        QFETCH(bool, isCtrl);
        const CmdLine c(text);
        QCOMPARE(c.valid, valid);
        QCOMPARE(c.org, text);
        QCOMPARE(c.line, line);
        QCOMPARE(c.cmd, cmd);
        QCOMPARE(c.params, params);
        QCOMPARE(c.isCtrl, isCtrl);
        for (const QString& p : c.params)
            QVERIFY(!p.isEmpty());
    }

    void unclosedQuoteTakesTheRest()
    {
        // Has to be set up before the constructor runs, since the parse writes the message; the
        // test also fails if the message does not come. The open quote takes the blank as well, so
        // one param results, not two.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("not ended by quote")));
        const CmdLine c(QStringLiteral("save_image \"D:/a b"));
        QVERIFY(c.valid);
        QCOMPARE(c.params, QStringList({ "D:/a b" }));
    }

    // A peer or a batch file may send a 64 KiB line of items that end in a quote: it
    // splits in linear time and names its remainder in one debug line, not one per item.
    void longLineOfEndQuotesIsLinear()
    {
        QString text = QStringLiteral("load_I1_files");
        while (text.size() < 65536)
            text += QStringLiteral(" a\"");
        // A lambda converts to a QtMessageHandler only without captures, so the counter has to be
        // static; it is set to 0 by hand because a static keeps its value between calls.
        static int debugLines;
        debugLines = 0;
        const QtMessageHandler prev = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString&) { debugLines++; });
        QElapsedTimer t;
        t.start();
        const CmdLine c(text);
        const qint64 ms = t.elapsed();
        // Put back before the checks: a failed QVERIFY2 returns at once and would leave the
        // counting handler installed for later tests.
        qInstallMessageHandler(prev);
        QVERIFY2(ms < 2000, qPrintable(QString::number(ms)));
        QCOMPARE(debugLines, 1);
        // The command has 13 characters and each item adds 3, blank included. The loop above stops
        // at 65536, so (65536 - 13) / 3 = 21841 params are due. The end quote stays part of its
        // item.
        QCOMPARE(c.params.size(), (text.size() - 13) / 3);
        QCOMPARE(c.params.last(), QStringLiteral("a\""));
    }

    void reparseKeepsOrgAndValid()
    {
        CmdLine c(QStringLiteral(":for i x"));
        QVERIFY(c.valid && c.isCtrl);
        // A second parse refills line, cmd, params and isCtrl, while org keeps the constructor's
        // text and valid its old value, so neither describes the new text. clear() below leaves
        // the same two alone.
        c.parse(QStringLiteral("a"));
        QCOMPARE(c.org, QStringLiteral(":for i x"));
        QVERIFY(!c.isCtrl);
        c.parse(QString());
        QVERIFY(c.valid);   // never reset by parse
        QVERIFY(c.cmd.isEmpty() && c.line.isEmpty() && c.params.isEmpty());

        CmdLine d(QStringLiteral(":let a b"));
        d.clear();
        QVERIFY(d.valid);
        QCOMPARE(d.org, QStringLiteral(":let a b"));
        QVERIFY(!d.isCtrl && d.cmd.isEmpty() && d.line.isEmpty() && d.params.isEmpty());

        const CmdLine fresh;
        QVERIFY(!fresh.valid && !fresh.isCtrl && fresh.org.isEmpty());
    }

    void params_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("param");
        QTest::newRow("first") << "cmd a b" << 0 << "a";
        QTest::newRow("second") << "cmd a b" << 1 << "b";
        // An index outside the list gives an empty string at either end, so an optional item can
        // be asked for without testing the count first.
        QTest::newRow("past the end") << "cmd a b" << 2 << "";
        QTest::newRow("negative") << "cmd a b" << -1 << "";
        QTest::newRow("none") << "cmd" << 0 << "";
    }
    void params()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(QString, param);
        const CmdLine c(text);
        QCOMPARE(c.param(index), param);
        if (index == 0)
            QCOMPARE(c.param0(), param);
    }

    void joinedParams()
    {
        // Joining loses the quotes: four params become five blank-separated words, so splitting
        // the result does not give the params back.
        QCOMPARE(CmdLine(QStringLiteral(":for i \"x y\"  1\t2")).joinedParams(),
                 QStringLiteral("i x y 1 2"));
        QCOMPARE(CmdLine(QStringLiteral("quit")).joinedParams(), QString());
    }
};

LUMORA_TEST_MAIN(TestCmdLine)
#include "tst_CmdLine.moc"
