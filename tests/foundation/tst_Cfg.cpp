/*
 * Checks how Cfg stores definitions and reads a command line. Each define goes into three sets of
 * parallel lists: one keyed exactly as written, one keyed in upper case, and a history that keeps
 * every call in order. valueExact answers from the first, value from the second, and restsOf
 * gathers from the history. The command line tests feed words through parse and compare the
 * resulting history, written as one string per entry.
 */
#include "TestCommon.h"

#include "Cfg.h"
#include "CfgTestSupport.h"

#include <vector>

namespace {
using cfgtest::DebugLog;
using cfgtest::parse;

// "key|value|rest" per history entry.
QStringList historyOf(const Cfg& cfg)
{
    // The history lists run in parallel, so one index picks the key, value and rest of the same
    // define call.
    QStringList h;
    for (int i = 0; i < cfg.historyKeys.size(); ++i)
        h << cfg.historyKeys[i] + QLatin1Char('|') + cfg.historyValues[i] + QLatin1Char('|')
                 + cfg.historyRests[i];
    return h;
}
}

class TestCfg : public QObject {
    Q_OBJECT
private slots:
    void exactAndUpperTables()
    {
        Cfg cfg;
        cfg.define("DataRoot", "D:/A", " D:/A", "first");
        cfg.define("DATAROOT", "D:/B", " D:/B", "second");
        cfg.define("DataRoot", "D:/C", " D:/C", "third");

        // The third call finds the exact key again and overwrites its value in place 0, but the
        // comment of the first call stays.
        QCOMPARE(cfg.keys, QStringList({"DataRoot", "DATAROOT"}));
        QCOMPARE(cfg.values, QStringList({"D:/C", "D:/B"}));
        QCOMPARE(cfg.comments, QStringList({"first", "second"}));
        // All three spellings share one upper case entry, so the last value wins whichever way its
        // key was written.
        QCOMPARE(cfg.upperKeys, QStringList({"DATAROOT"}));
        QCOMPARE(cfg.upperValues, QStringList({"D:/C"}));
        QCOMPARE(cfg.upperRests, QStringList({" D:/C"}));
        QCOMPARE(cfg.upperComments, QStringList({"first"}));

        QCOMPARE(cfg.valueExact("DataRoot"), QString("D:/C"));
        QCOMPARE(cfg.valueExact("DATAROOT"), QString("D:/B"));
        QCOMPARE(cfg.valueExact("dataroot", "none"), QString("none"));
        QCOMPARE(cfg.value("dataroot"), QString("D:/C"));
        QCOMPARE(cfg.value("absent", "dflt"), QString("dflt"));

        // Nothing is overwritten in the history: rests come back for any spelling, in the order of
        // the calls.
        QCOMPARE(cfg.restsOf("dataRoot"), QStringList({" D:/A", " D:/B", " D:/C"}));
        QCOMPARE(cfg.historyKeys, QStringList({"DataRoot", "DATAROOT", "DataRoot"}));
        QCOMPARE(cfg.historyUpperKeys, QStringList(3, "DATAROOT"));
        QCOMPARE(cfg.historyComments, QStringList({"first", "second", "third"}));
        QVERIFY(cfg.restsOf("other").isEmpty());
    }

    void manyKeysKeepTheirPlaces()
    {
        // Redefinitions in the middle of a long table, as written and in other cases.
        Cfg cfg;
        QStringList keys, values;
        for (int i = 0; i < 300; ++i) {
            keys << QStringLiteral("Key%1").arg(i);
            values << QString::number(i);
            cfg.define(keys.last(), values.last(), values.last());
        }
        cfg.define("Key7", "seven", "seven");
        // This spelling is new to the exact table and goes to its end as entry 301, while the
        // upper case table finds its entry 150 and changes it there, staying at 300.
        cfg.define("KEY150", "upper", "upper");
        values[7] = "seven";
        QCOMPARE(cfg.keys, keys + QStringList{"KEY150"});
        QCOMPARE(cfg.values, values + QStringList{"upper"});
        QCOMPARE(cfg.upperKeys.size(), 300);
        QCOMPARE(cfg.upperKeys.at(150), QString("KEY150"));
        QCOMPARE(cfg.upperValues.at(150), QString("upper"));
        QCOMPARE(cfg.upperValues.at(7), QString("seven"));
        QCOMPARE(cfg.valueExact("Key150"), QString("150"));
        QCOMPARE(cfg.valueExact("KEY150"), QString("upper"));
        QCOMPARE(cfg.value("key150"), QString("upper"));
        QCOMPARE(cfg.value("kEY299"), QString("299"));
        QCOMPARE(cfg.valueExact("Key300", "none"), QString("none"));

        // A copy answers from its own tables.
        Cfg copy = cfg;
        copy.define("Key0", "zero", "zero");
        QCOMPARE(copy.values.first(), QString("zero"));
        QCOMPARE(cfg.values.first(), QString("0"));
        QCOMPARE(copy.value("KEY0"), QString("zero"));
    }

    void emptyValueIsNotTheDefault()
    {
        Cfg cfg;
        cfg.define("USE_TCP", "", "");
        // A key defined with an empty value counts as present; the default is only for keys that
        // were never defined.
        QCOMPARE(cfg.value("USE_TCP", "1"), QString(""));
        QCOMPARE(cfg.valueExact("USE_TCP", "1"), QString(""));
    }

    void valuesOfMatchesExactly()
    {
        const QStringList ks{"a", "A", "a", "b"};
        const QStringList vs{"1", "2", "3", "4"};
        QCOMPARE(Cfg::valuesOf("a", ks, vs), QStringList({"1", "3"}));
        QVERIFY(Cfg::valuesOf("c", ks, vs).isEmpty());
        // Lists of unequal length are read only as far as both go.
        QCOMPARE(Cfg::valuesOf("b", ks, vs.mid(0, 3)), QStringList());
    }

    void changeIsReportedOnlyWhenNotQuiet()
    {
        Cfg cfg;
        DebugLog log;
        cfg.define("k", "1", "");
        cfg.define("K", "2", "");   // quiet: silent
        cfg.quiet = false;
        // The exact entry for k still holds 1 here, but the upper case entry already holds 2 from
        // the line before. Silence shows that changes are judged by the upper case table, which is
        // also why the message names K.
        cfg.define("k", "2", "");   // same value: silent
        cfg.define("k", "3", "");
        QCOMPARE(log.collected, QStringList({"Cfg:: \"K\" : \"2\" => \"3\""}));
    }

    void parseArgs_data()
    {
        QTest::addColumn<QStringList>("argv");
        QTest::addColumn<QStringList>("history");

        // The value is the first word after the option; the rest is all plain words up to the next
        // option, joined by spaces.
        QTest::newRow("values and rests")
            << QStringList{"prog", "-c", "my.cfg", "-d", "D:/X", "extra", "-x"}
            << QStringList{"-c|my.cfg|my.cfg", "-d|D:/X|D:/X extra", "-x||"};
        // A dash followed by a number serves twice: as the value of -v and as an option of its
        // own. It also ends the rest of -v, which stays empty.
        QTest::newRow("negative number is a value and an option")
            << QStringList{"prog", "-v", "-5", "w"} << QStringList{"-v|-5|", "-5|w|w"};
        QTest::newRow("flag before option") << QStringList{"prog", "-e", "-b", "f.bat"}
                                            << QStringList{"-e||", "-b|f.bat|f.bat"};
        QTest::newRow("option without value") << QStringList{"prog", "-b", "-x"}
                                              << QStringList{"-b||", "-x||"};
        QTest::newRow("lone dash and point value") << QStringList{"prog", "-", "-.5"}
                                                   << QStringList{"-|-.5|", "-.5||"};
        QTest::newRow("decimal value") << QStringList{"prog", "-s", "-0.3"}
                                       << QStringList{"-s|-0.3|", "-0.3||"};
        // The character is the Arabic-Indic digit three, so digits are not limited to 0 to 9.
        QTest::newRow("non-ASCII digit after dash")
            << QStringList{"prog", "-n", QString::fromUtf8("-\u0663")}
            << QStringList{QString::fromUtf8("-n|-\u0663|"), QString::fromUtf8("-\u0663||")};
        QTest::newRow("program path is an option when it starts with a dash")
            << QStringList{"-p", "a"} << QStringList{"-p|a|a"};
        QTest::newRow("words before the first option are skipped")
            << QStringList{"prog", "x", "y", "-k", "v"} << QStringList{"-k|v|v"};
        QTest::newRow("UTF-8 words") << QStringList{"prog", "-d", QString::fromUtf8("D:/データ")}
                                     << QStringList{QString::fromUtf8("-d|D:/データ|D:/データ")};
        // With no words the count is 0, and the parser must not look at a first word.
        QTest::newRow("no words") << QStringList{} << QStringList{};
    }

    void parseArgs()
    {
        QFETCH(QStringList, argv);
        QFETCH(QStringList, history);
        Cfg cfg;
        parse(cfg, argv);
        QCOMPARE(historyOf(cfg), history);
        // Words on a command line carry no comments, so these entries stay empty but must still
        // exist.
        for (const QString& c : cfg.historyComments)
            QVERIFY(c.isEmpty());
    }

    void repeatedOptionKeepsBothAndLastWins()
    {
        Cfg cfg;
        parse(cfg, {"prog", "-d", "A", "-d", "B"});
        QCOMPARE(cfg.valueExact("-d"), QString("B"));
        // Both uses are in the history, while the table of current values has a single entry.
        QCOMPARE(cfg.historyKeys, QStringList({"-d", "-d"}));
        QCOMPARE(cfg.keys, QStringList({"-d"}));
        // Options are matched exactly as written, or in any case through value().
        QCOMPARE(cfg.valueExact("-D", "none"), QString("none"));
        QCOMPARE(cfg.value("-D"), QString("B"));
    }
};

LUMORA_TEST_MAIN(TestCfg)
#include "tst_Cfg.moc"
