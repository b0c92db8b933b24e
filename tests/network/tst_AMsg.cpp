/*
 * Tests how AMsg splits a line of the form "from>to command parameters" and how the helper
 * nextItemAt keeps in step with nextItem. A table of lines drives parse(), which checks the return
 * value, the fields and the number of debug lines together. A further table runs both splitters
 * side by side, and a timing test compares a short line with one 16 times as long.
 */
#include "TestCommon.h"

#include "AMsg.h"
#include "TextUtils.h"

#include "DebugLines.h"

#include <QElapsedTimer>
#include <QMetaType>

class TestAMsg : public QObject {
    Q_OBJECT
private slots:
    void newRecord()
    {
        AMsg m;
        QVERIFY(!m.valid);
        QCOMPARE(m.type, 3);
        QVERIFY(m.line.isEmpty() && m.from.isEmpty() && m.command.isEmpty() && m.params.isEmpty());
        // Signals carry it by value, queued ones included.
        QVERIFY(QMetaType::fromName("AMsg").isValid());
        // The record is filled first, so that the round trip through QVariant shows the parameters
        // surviving the copy.
        m.parse(QStringLiteral("a>b c d"));
        const QVariant v = QVariant::fromValue(m);
        QCOMPARE(v.value<AMsg>().params, QStringList{"d"});
    }

    // In these rows type 0 goes with a command marked "@", 1 with "_", 2 with an unmarked command
    // and 3 with an invalid line. The ten fields must keep the order of the list that parse()
    // builds for the comparison.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("type");
        // from, to, fromNode, fromSub, fromFull, toNode, toSub, toFull, command, paramStr
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<int>("debugLines");

        const QStringList none;
        // Without a blank after the header the line is invalid; the next row shows that the blank
        // alone makes it valid, with an empty command.
        QTest::newRow("header only") << "a>b" << false << 3 << none << none << 0;
        QTest::newRow("header and blank: empty ask")
            << "a>b " << true << 2
            << QStringList{"a", "b", "a", "", "a", "b", "", "b", "", ""} << none << 0;
        QTest::newRow("no > in header") << "a b c" << false << 3 << none << none << 0;
        QTest::newRow("empty") << "" << false << 3 << none << none << 0;
        QTest::newRow("blank header") << "  " << false << 3 << none << none << 0;
        // Names split at the first dot, so "nodeB.x.y" gives node "nodeB" and sub "x.y". The
        // parameter string keeps the blank that follows the command.
        QTest::newRow("subs and answer")
            << "nodeA.ch1>nodeB.x.y @Hello Hi there" << true << 0
            << QStringList{"nodeA.ch1", "nodeB.x.y", "nodeA", "ch1", "nodeA.ch1", "nodeB", "x.y",
                           "nodeB.x.y", "Hello", " Hi there"}
            << QStringList{"Hi", "there"} << 0;
        // The quotes stay in the parameter string and are gone from the parameter list.
        QTest::newRow("quoted parameter")
            << "a>b cmd \"x y\" z" << true << 2
            << QStringList{"a", "b", "a", "", "a", "b", "", "b", "cmd", " \"x y\" z"}
            << QStringList{"x y", "z"} << 0;
        // A quote left open does not invalidate the line: the rest becomes the parameter, and one
        // debug line is written.
        QTest::newRow("unclosed quote")
            << "a>b cmd \"x y" << true << 2
            << QStringList{"a", "b", "a", "", "a", "b", "", "b", "cmd", " \"x y"}
            << QStringList{"x y"} << 1;
        QTest::newRow("event")
            << "a>b _Saved /d/f.png" << true << 1
            << QStringList{"a", "b", "a", "", "a", "b", "", "b", "Saved", " /d/f.png"}
            << QStringList{"/d/f.png"} << 0;
        QTest::newRow("one mark removed")
            << "a>b @@x" << true << 0
            << QStringList{"a", "b", "a", "", "a", "b", "", "b", "@x", ""} << none << 0;
        QTest::newRow("trailing blank: last empty parameter")
            << "a>b cmd p1 " << true << 2
            << QStringList{"a", "b", "a", "", "a", "b", "", "b", "cmd", " p1 "}
            << QStringList{"p1", ""} << 0;
        // The from field keeps the dot as sent, while the full name is put together without it
        // because the sub is empty.
        QTest::newRow("dot without sub")
            << "a.>b c" << true << 2
            << QStringList{"a.", "b", "a", "", "a", "b", "", "b", "c", ""} << none << 0;
        QTest::newRow("second > stays in to")
            << "a>b>c d" << true << 2
            << QStringList{"a", "b>c", "a", "", "a", "b>c", "", "b>c", "d", ""} << none << 0;
        QTest::newRow("CR LF at the end")
            << "a>b c d\r\n" << true << 2
            << QStringList{"a", "b", "a", "", "a", "b", "", "b", "c", " d"} << QStringList{"d"} << 0;
        // Carriage returns and line feeds are taken out before the split and are no separators:
        // "c\rd" becomes the single command "cd".
        QTest::newRow("CR inside joins")
            << "a>b c\rd" << true << 2
            << QStringList{"a", "b", "a", "", "a", "b", "", "b", "cd", ""} << none << 0;
        QTest::newRow("LF inside joins")
            << "a>b\n c" << true << 2
            << QStringList{"a", "b", "a", "", "a", "b", "", "b", "c", ""} << none << 0;
        // The quoted header is one item, so its blank ends up in the from name "a x" instead of
        // ending the header.
        QTest::newRow("quoted header")
            << "\"a x>b\" c" << true << 2
            << QStringList{"a x", "b", "a x", "", "a x", "b", "", "b", "c", ""} << none << 0;
        QTest::newRow("empty from and to")
            << "> @ok" << true << 0
            << QStringList{"", "", "", "", "", "", "", "", "ok", ""} << none << 0;
        // Three items end in a quote they did not open, yet the whole line may write only one
        // debug line.
        QTest::newRow("quote-ended items warn once")
            << "a>b c x\" y\" z\"" << true << 2
            << QStringList{"a", "b", "a", "", "a", "b", "", "b", "c", " x\" y\" z\""}
            << QStringList{"x\"", "y\"", "z\""} << 1;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, type);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, params);
        QFETCH(int, debugLines);
        AMsg m;
        bool got;
        {
            // The capture lives for this one parse, and its destructor restores the earlier
            // handler even when the comparison below returns early.
            DebugLines cap;
            got = m.parse(text);
            QCOMPARE(DebugLines::all().size(), debugLines);
        }
        QCOMPARE(got, valid);
        QCOMPARE(m.valid, valid);
        QCOMPARE(m.type, type);
        // The stored line is checked for invalid input too: it is the text without line breaks,
        // otherwise unchanged.
        QString expectedLine = text;
        expectedLine.remove('\n').remove('\r');
        QCOMPARE(m.line, expectedLine);
        if (!valid) {
            QVERIFY(m.from.isEmpty() && m.to.isEmpty() && m.command.isEmpty());
            QVERIFY(m.fromFull.isEmpty() && m.toFull.isEmpty() && m.params.isEmpty());
            return;
        }
        const QStringList have{m.from, m.to, m.fromNode, m.fromSub, m.fromFull,
                               m.toNode, m.toSub, m.toFull, m.command, m.paramStr};
        QCOMPARE(have, fields);
        QCOMPARE(m.params, params);
        QCOMPARE(m.param0, params.isEmpty() ? QString() : params.first());
    }

    // The position-based splitter gives the readers' items and remainders.
    void splitterMatchesNextItem_data()
    {
        QTest::addColumn<QString>("line");
        for (const char* l : {" \"a b\" c", "\"a b\"c", "\"\" x", "  abc def", "a\tb", "\r\n\v\fa\fb",
                              " abc", "", " \t ", "\"abc", "  \"a b ", "abc\"", "x\" y", "a\"b c",
                              "a  \"b c\"d  e\" \"f", " x y z "})
            QTest::newRow(l) << QString::fromUtf8(l);
        QTest::newRow("no-break space") << QString::fromUtf8("a\u00A0b c");
    }
    void splitterMatchesNextItem()
    {
        QFETCH(QString, line);
        // Takes in the debug lines about unclosed quotes, which would otherwise go to the test's
        // output.
        DebugLines cap;
        QString rest = line;
        qsizetype pos = 0;
        int steps = 0;
        // The body runs before the condition is tested, so the empty line is also split once.
        do {
            QString want, got;
            rest = nextItem(rest, want);
            // nextItem hands back a shortened string, while nextItemAt leaves the line alone and
            // moves pos. After each step the text from pos on must equal that shortened string.
            nextItemAt(line, pos, got);
            QCOMPARE(got, want);
            QCOMPARE(line.mid(pos), rest);
            // Ends the loop with a failure if a splitter stops making progress.
            QVERIFY(++steps < 100);
        } while (!rest.isEmpty());
        // The comparison of remainders would also accept a position past the end; this one does
        // not.
        QCOMPARE(pos, line.size());
    }

    void longLineIsLinear()
    {
        // Starts with the 5 characters "p>q c" and adds 2 at a time, so the result may pass the
        // wanted size by one: 65536 gives 65537 characters with 32766 parameters. The reserve
        // leaves room for that.
        auto lineOf = [](int bytes) {
            QString s = QStringLiteral("p>q c");
            s.reserve(bytes + 2);
            while (s.size() < bytes)
                s += QStringLiteral(" a");
            return s;
        };
        const QString small = lineOf(64 * 1024);
        const QString big = lineOf(1024 * 1024);
        auto timeOf = [](const QString& s, AMsg& m) {
            QElapsedTimer t;
            t.start();
            m.parse(s);
            return t.nsecsElapsed();
        };
        AMsg ms, mb;
        qint64 tSmall = timeOf(small, ms), tBig = timeOf(big, mb);
        // The smallest of three runs is kept for each size, which damps the effect of other load
        // on the machine.
        for (int i = 0; i < 2; ++i) {
            AMsg a, b;
            tSmall = qMin(tSmall, timeOf(small, a));
            tBig = qMin(tBig, timeOf(big, b));
        }
        QVERIFY(mb.valid);
        QCOMPARE(mb.params.size(), (big.size() - 5) / 2);
        // The times are in nanoseconds, so this limit is one second.
        QVERIFY2(tBig < 1000LL * 1000 * 1000, qPrintable(QString::number(tBig)));
        // 16 times the text; a quadratic parser would take some 256 times as long.
        QVERIFY2(tBig < 60 * qMax<qint64>(tSmall, 1000), qPrintable(QStringLiteral("%1 %2").arg(tSmall).arg(tBig)));
    }
};

LUMORA_TEST_MAIN(TestAMsg)
#include "tst_AMsg.moc"
