/*
 * Checks the two keyword tables of the batch language, 172 command entries and 7 control words,
 * and the lookups that turn the first word of a CmdLine into an id and a command id back into its
 * word. The static_asserts pin numbers at compile time, the tests check the table content at run
 * time. initTestCase() runs before the others and fills the tables, which they then share; a
 * lookup made before that finds nothing. Ids 171 and 7 stand for no match.
 */
#include "TestCommon.h"

#include <QSet>

#include "BatchKeywords.h"
#include "CmdLine.h"

// Breaks the build when an entry is inserted or removed ahead of a pinned one: the ids run on from
// 0, so a new name near the top would shift the values after it.
static_assert(EX_CLEAR_I1_FILES == 0 && EX_LOAD_I1_FILES == 4 && EX_LOAD_I0_FILES == 5
              && EX_LOAD_I1_FILES_OF_PATTERN == 6 && EX_SET_I0_DARK_AREA == 48
              && EX_XAFS_VIEW_ENERUGY_CORRECTION == 80 && EX_ANALYZER_SELECT_MAIN_MODE_SUMUP == 90
              && EX_ANALYZER_VIEW_ENERUGY_CORRECTION == 93 && EX_ANALYZER_EXEC_2DA == 102
              && EX_ANALZYER_DEDGE_COMP_W_FILE == 108 && EX_ANALYZER_EXEC_LCF == 118
              && EX_ANALYZER_EXEC_ELEMS == 136 && EX_CALIB_LOAD_MAP == 151 && EX_QUIT == 170
              && EX_NOT_EX_CMD == 171,
              "pinned command ids");
// These ids are not table positions: :let has id 6 but comes third in the table order checked
// below.
static_assert(CTRL_FOR == 0 && CTRL_NEXT == 1 && CTRL_ECHO == 2 && CTRL_REM_START == 3
              && CTRL_REM_END == 4 && CTRL_END == 5 && CTRL_LET == 6 && CTRL_NOT_CTRL == 7,
              "control ids");

namespace {
CmdLine word(const QString& w)
{
    // Build the line by hand, so that words with blanks or an empty word reach the lookup.
    CmdLine c;
    // Only cmd is set, so valid stays false; the command lookup goes by cmd and still finds the
    // word.
    c.cmd = w;
    return c;
}
}

class TestKeywords : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this once before the first test. The three checks have to come before the fill,
    // as they need the empty tables.
    void initTestCase()
    {
        // An empty table answers the defaults quietly.
        QCOMPARE(exCmdIdOf(word(QStringLiteral("quit"))), EX_NOT_EX_CMD);
        QCOMPARE(ctrlIdOf(word(QStringLiteral(":for"))), CTRL_NOT_CTRL);
        QCOMPARE(exCmdName(0), QStringLiteral("UnKnow ExCMD id"));
        fillBatchKeywordTables();
    }

    void tableSizesAndRefill()
    {
        QCOMPARE(ctrlCmdTable().size(), 7);
        QCOMPARE(exCmdTable().size(), 172);
        // A second fill must not append to the first; that would give 14 and 344 entries.
        fillBatchKeywordTables();
        QCOMPARE(ctrlCmdTable().size(), 7);
        QCOMPARE(exCmdTable().size(), 172);
        QStringList ctrlOrder;
        for (const CtrlCmdDef& d : ctrlCmdTable())
            ctrlOrder << d.cmd;
        QCOMPARE(ctrlOrder, QStringList({ ":for", ":next", ":let", ":echo", ":rem_start",
                                          ":rem_end", ":end" }));
    }

    void everyIdRoundTrips()
    {
        QSet<int> ids;
        for (const ExCmdDef& d : exCmdTable())
            ids.insert(d.id);
        // 172 entries with 172 different ids, and each of 0 to 171 among them, means that no id is
        // missing or used twice.
        QCOMPARE(ids.size(), 172);
        for (int i = 0; i <= 171; ++i) {
            QVERIFY(ids.contains(i));
            const QString w = exCmdName(i);
            QVERIFY2(w != QLatin1String("UnKnow ExCMD id"), qPrintable(QString::number(i)));
            // Entry 171 is "not ex cmd". Parsed as a line, its first word would be just "not", so
            // it is looked up through word() only.
            if (i < 171) {
                // Parsed like a batch line, as the interpreter and the TCP link do.
                QCOMPARE(int(exCmdIdOf(CmdLine(w))), i);
                QVERIFY(CmdLine(w).isExCmd());
            }
            QCOMPARE(int(exCmdIdOf(word(w))), i);
            QCOMPARE(int(exCmdIdOf(word(w.toLower()))), i);
            QCOMPARE(int(exCmdIdOf(word(w.toUpper()))), i);
        }
    }

    void enumNamesFollowWords()
    {
        // The enumerator of every word is "EX_" + the word upper-cased (blanks as "_").
        int n = 0;
// Expanded once for each entry of the list, whose order gives n. For clear_I1_files the
// upper-cased word gives EX_CLEAR_I1_FILES, which has to equal the enumerator's name, with the
// value 0. The macro brings its own semicolons, so the list below is invoked without one.
#define CHECK_NAME(name, w)                                                                \
    QCOMPARE(QStringLiteral("EX_" #name),                                                  \
             QStringLiteral("EX_") + QStringLiteral(w).toUpper().replace(QLatin1Char(' '),  \
                                                                         QLatin1Char('_'))); \
    QCOMPARE(int(EX_##name), n);                                                           \
    QCOMPARE(exCmdName(EX_##name), QStringLiteral(w));                                     \
    ++n;
        LUMORA_EX_CMD_LIST(CHECK_NAME)
#undef CHECK_NAME
        QCOMPARE(n, 172);
    }

    void wordsUniqueIgnoringCase()
    {
        QSet<QString> seen;
        for (const ExCmdDef& d : exCmdTable()) {
            // Lookups ignore case, so two words that differ in case only would collide and one of
            // their ids could not be reached.
            QVERIFY2(!seen.contains(d.cmd.toUpper()), qPrintable(d.cmd));
            seen.insert(d.cmd.toUpper());
            QVERIFY(!d.cmd.startsWith(QLatin1Char(':')));
        }
        for (const CtrlCmdDef& d : ctrlCmdTable()) {
            // The colon keeps the tables apart: command words may not start with it and control
            // words must, so a word matches in one of them at most.
            QVERIFY(d.cmd.startsWith(QLatin1Char(':')));
            QVERIFY(!seen.contains(d.cmd.toUpper()));
        }
    }

    void pinnedWords_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("word");
        const QList<QPair<int, const char*>> pinned = {
            { 0, "clear_I1_files" }, { 4, "load_I1_files" }, { 5, "load_I0_files" },
            { 6, "load_I1_files_of_pattern" }, { 8, "Use_I0" }, { 42, "Suggest_Elm" },
            { 48, "set_i0_dark_area" }, { 63, "select_disp_image_eShift" },
            { 80, "xafs_view_enerugy_correction" }, { 90, "analyzer_select_main_mode_sumUp" },
            { 93, "analyzer_view_enerugy_correction" }, { 102, "analyzer_exec_2da" },
            { 108, "analzyer_dEdge_comp_w_file" }, { 118, "analyzer_exec_LCF" },
            { 136, "analyzer_exec_elems" }, { 151, "calib_load_map" },
            { 159, "saveDataCfg_show_window" }, { 170, "quit" }, { 171, "not ex cmd" },
        };
        for (const auto& p : pinned)
            QTest::newRow(p.second) << p.first << QString::fromLatin1(p.second);
    }
    void pinnedWords()
    {
        QFETCH(int, id);
        QFETCH(QString, word);
        // Compared with case kept, unlike the lookup after it: exCmdName() has to return the word
        // letter for letter as pinned.
        QCOMPARE(exCmdName(id), word);
        // The fetched variable word hides the helper of that name, so the :: is needed to reach
        // the function.
        QCOMPARE(int(exCmdIdOf(::word(word))), id);
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("exId");
        QTest::addColumn<int>("ctrlId");
        QTest::newRow("LOAD_I1_FILES") << "LOAD_I1_FILES" << 4 << 7;
        QTest::newRow("load_i1_files") << "load_i1_files" << 4 << 7;
        QTest::newRow("Load_I1_Files a b") << "Load_I1_Files a b" << 4 << 7;
        QTest::newRow(":FOR") << ":FOR i %i% 1 2" << 171 << 0;
        QTest::newRow(":For") << ":For" << 171 << 0;
        QTest::newRow(":next") << ":next i" << 171 << 1;
        QTest::newRow(":echo") << ":echo x" << 171 << 2;
        QTest::newRow(":rem_start") << ":REM_START" << 171 << 3;
        QTest::newRow(":rem_end") << ":rem_end" << 171 << 4;
        QTest::newRow(":end") << ":end" << 171 << 5;
        QTest::newRow(":let") << ":let a 1" << 171 << 6;
        // The whole word has to match: this one lies between load_I1_files and
        // load_I1_files_of_pattern and finds neither.
        QTest::newRow("prefix") << "load_I1_files_of" << 171 << 7;
        QTest::newRow("char added") << "load_I1_filesx" << 171 << 7;
        QTest::newRow("quit") << "quit" << 170 << 7;
        QTest::newRow("for without colon") << "for i" << 171 << 7;
        // The quotes keep the blank at the end of cmd, which then differs from the table word; the
        // lookup does not trim.
        QTest::newRow("quoted word with blank") << "\"load_I1_files \"" << 171 << 7;
        QTest::newRow("quoted not ex cmd") << "\"not ex cmd\" x" << 171 << 7;
        // The whole word is upper-cased as Unicode text: a dotless i and a long s read as
        // "I" and "S", a sharp s as "SS".
        QTest::newRow("dotless i") << QStringLiteral("qu\u0131t") << 170 << 7;
        QTest::newRow("long s") << QStringLiteral(":rem_\u017ftart") << 171 << 3;
        QTest::newRow("sharp s") << QStringLiteral("saveDataCfg_text_as_\u00dfv") << 167 << 7;
    }
    void lookups()
    {
        QFETCH(QString, text);
        QFETCH(int, exId);
        QFETCH(int, ctrlId);
        const CmdLine c(text);
        QCOMPARE(int(exCmdIdOf(c)), exId);
        QCOMPARE(int(ctrlIdOf(c)), ctrlId);
    }

    void emptyWordGivesDefaults()
    {
        QCOMPARE(ctrlIdOf(word(QString())), CTRL_NOT_CTRL);
        QCOMPARE(exCmdIdOf(word(QString())), EX_NOT_EX_CMD);
        QCOMPARE(ctrlIdOf(CmdLine(QString())), CTRL_NOT_CTRL);
        QCOMPARE(exCmdIdOf(CmdLine(QStringLiteral("   "))), EX_NOT_EX_CMD);
    }

    void namesOutOfRange_data()
    {
        QTest::addColumn<int>("id");
        // The last id in the table is 171, so this is the first one past it; like -1 it has to
        // give the fallback text and not reach outside the table.
        QTest::newRow("172") << 172;
        QTest::newRow("-1") << -1;
        QTest::newRow("INT_MAX") << INT_MAX;
    }
    void namesOutOfRange()
    {
        QFETCH(int, id);
        QCOMPARE(exCmdName(id), QStringLiteral("UnKnow ExCMD id"));
    }

    void isCtrlCmdAlwaysWrites()
    {
        const CmdLine quit(QStringLiteral("quit now"));
        // isCtrlCmd() writes cmd and params as a debug line whichever answer it returns. QTest
        // fails if an announced line does not come, so each one is set up just before its call.
        QTest::ignoreMessage(QtDebugMsg, "\"quit\" QList(\"now\")");
        QVERIFY(!quit.isCtrlCmd());
        const CmdLine rem(QStringLiteral(":rem_start"));
        QTest::ignoreMessage(QtDebugMsg, "\":rem_start\" QList()");
        QVERIFY(rem.isCtrlCmd());
        // Turns a warning with any text into a failure until this test ends, so isExCmd() may not
        // warn for either answer. Debug lines are not covered.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QVERIFY(CmdLine(QStringLiteral("analyzer_select_main_mode_sumUp")).isExCmd());
        QVERIFY(!CmdLine(QStringLiteral(":end")).isExCmd());
    }

    void metaTypes()
    {
        // Both cross threads in queued signals.
        QVERIFY(QMetaType::fromType<CmdLine>().isValid());
        QVERIFY(QMetaType::fromType<EX_CMD_ID>().isValid());
        // The copy taken out of the variant has to keep its params, including the blank inside the
        // quoted item.
        const QVariant v = QVariant::fromValue(CmdLine(QStringLiteral("save_image \"a b.png\"")));
        QCOMPARE(v.value<CmdLine>().param0(), QStringLiteral("a b.png"));
        QCOMPARE(QVariant::fromValue(EX_QUIT).value<EX_CMD_ID>(), EX_QUIT);
        const int asInt = EX_LOAD_I0_FILES;   // unscoped: converts without a cast
        QCOMPARE(asInt, 5);
    }
};

LUMORA_TEST_MAIN(TestKeywords)
#include "tst_Keywords.moc"
