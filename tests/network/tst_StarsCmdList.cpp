#include "TestCommon.h"

#include "StarsCmdList.h"

#include "DebugLines.h"

namespace {
StarsCmdList builtIns()
{
    StarsCmdList l;
    l.add(0, QStringLiteral("Hello"), QStringLiteral("Answer greeting message"));
    l.add(1, QStringLiteral("Help"), QStringLiteral("Show help message"));
    l.add(2, QStringLiteral("IsBusy"), QStringLiteral("Answer if Tiberon is busy"));
    return l;
}
}

class TestStarsCmdList : public QObject {
    Q_OBJECT
private slots:
    void lookups()
    {
        const StarsCmdList l = builtIns();
        QCOMPARE(l.cmdNames(), QStringLiteral("Hello Help IsBusy"));
        QCOMPARE(l.idOf("Help"), 1);
        QCOMPARE(l.idOf("help"), 4);
        QCOMPARE(l.idOf(""), 4);
        QCOMPARE(l.helpOf(QStringLiteral("IsBusy")), QStringLiteral("Answer if Tiberon is busy"));
        QCOMPARE(l.helpOf(QStringLiteral("Bye")), QString());
        QCOMPARE(l.helpOf(0), QStringLiteral("Answer greeting message"));
        QCOMPARE(l.helpOf(4), QString());
        QCOMPARE(StarsCmdList().cmdNames(), QString());
    }

    void add_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("cmd");
        QTest::addColumn<QString>("debug");   // "" when added
        QTest::addColumn<QString>("names");
        const QString base = QStringLiteral("Hello Help IsBusy");
        QTest::newRow("word taken") << 3 << "Hello" << "Duplicated msg 3 \"Hello\" \"h\"" << base;
        QTest::newRow("id taken") << 1 << "Bye" << "Duplicated id 1 \"Bye\" \"h\"" << base;
        // The first entry decides: its word matches before the id of the second is seen.
        QTest::newRow("word of an earlier entry, id of a later")
            << 1 << "Hello" << "Duplicated msg 1 \"Hello\" \"h\"" << base;
        QTest::newRow("answer word: kept, not listed") << 5 << "@x" << "" << base;
        QTest::newRow("event word: kept, not listed") << 6 << "_x" << "" << base;
        QTest::newRow("empty word: kept, not listed") << 7 << "" << "" << base;
        QTest::newRow("new") << 9 << "Bye" << "" << base + " Bye";
    }
    void add()
    {
        QFETCH(int, id);
        QFETCH(QString, cmd);
        QFETCH(QString, debug);
        QFETCH(QString, names);
        StarsCmdList l = builtIns();
        DebugLines cap;
        l.add(id, cmd, QStringLiteral("h"));
        QCOMPARE(DebugLines::all(), debug.isEmpty() ? QStringList() : QStringList{debug});
        QCOMPARE(l.entries.size(), debug.isEmpty() ? 4 : 3);
        QCOMPARE(l.cmdNames(), names);
        if (debug.isEmpty())
            QCOMPARE(l.idOf(cmd), id);
    }
};

LUMORA_TEST_MAIN(TestStarsCmdList)
#include "tst_StarsCmdList.moc"
