/*
 * Runs CfgFile over small configuration files and checks what it defines, which files it opens and
 * what it logs. The shared data files are copied once into a temporary folder that becomes the
 * working folder, so the tests name them relatively; tests that write files of their own do so in
 * separate temporary folders. Lookups are checked against the history lists, which keep
 * definitions in reading order, so a later line wins. The host query is replaced by a provider
 * that offers no hosts and a reply set by hand, which makes the companion file name predictable
 * without a network.
 */
#include "TestCommon.h"

#include "CfgFile.h"
#include "CfgTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {
using cfgtest::DebugLog;
using cfgtest::parse;
using cfgtest::writeFile;

// Asks nobody: the reply is whatever the test put there.
void silenceQuery(CfgFile& cfg, int* asked = nullptr)
{
    // The lambda keeps the bare pointer, so the counter has to outlive every query made through
    // cfg. Counting happens here because a query has to ask for its targets first; the empty list
    // then leaves no host to send to.
    cfg.whoWM.targetProvider = [asked]() {
        if (asked)
            ++*asked;
        return QList<QHostAddress>();
    };
}
}

class TestCfgFile : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    // Working folder of the process before the tests, put back at the end.
    QString previousDir;

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        // The copy keeps the subfolders: a file at "sub dir/spaced.cfg" under the data folder
        // lands at the same relative place in tmp, so includes with a relative path still resolve.
        QDirIterator it(lumoratest::dataPath("cfg"), QDir::Files, QDirIterator::Subdirectories);
        const QDir src(lumoratest::dataPath("cfg"));
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = tmp.filePath(src.relativeFilePath(from));
            // QFile::copy does not create folders, so the target's folder has to exist first.
            QDir().mkpath(QFileInfo(to).absolutePath());
            QVERIFY(QFile::copy(from, to));
            // QFile::copy takes over the source's permissions. A read-only source tree would
            // otherwise leave copies that cannot be written.
            QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        }
        // Has to be read before setCurrent, or the way back is lost.
        previousDir = QDir::currentPath();
        // Relative names, includes among them, are taken against the working folder.
        QVERIFY(QDir::setCurrent(tmp.path()));
    }
    // Leaves the temporary folder before tmp is destroyed, since some platforms refuse to remove a
    // folder that is some process's working folder.
    void cleanupTestCase() { QDir::setCurrent(previousDir); }

    void readsDefinitions()
    {
        CfgFile cfg;
        // Created before the read, so that the messages of the read end up in it.
        DebugLog log;
        QVERIFY(cfg.readFile("main.cfg"));

        // The two lines differ in the case of their key. valueExact accepts only the exact
        // spelling and gives D:/A, value ignores case and gives the later D:/B, and restsOf also
        // ignores case but lists both.
        QCOMPARE(cfg.valueExact("DataRoot"), QString("D:/A"));
        QCOMPARE(cfg.value("dataroot"), QString("D:/B"));
        QCOMPARE(cfg.restsOf("DataRoot"), QStringList({" D:/A", " D:/B"}));

        // A rest is the raw text after the key: the separating blank or tab and the trailing
        // blanks stay in it. value, by contrast, gives just the first word.
        QCOMPARE(cfg.restsOf("batch"),
                 QStringList({" load_I1_files D:/x.tif   ", "\tanalyzer_exec_2da"}));
        QCOMPARE(cfg.value("batch"), QString("analyzer_exec_2da"));

        // A key may contain a blank. The value loses its quotes, while the rest keeps them
        // together with the words that follow.
        QCOMPARE(cfg.valueExact("My Key"), QString("a value"));
        QCOMPARE(cfg.restsOf("My Key"), QStringList({" \"a value\" tail"}));
        // The apostrophe opens a quoted state, so this "#" is no comment.
        QCOMPARE(cfg.restsOf("K"), QStringList({" it's # x"}));
        QCOMPARE(cfg.valueExact("Q"), QString("quoted # not comment"));
        QCOMPARE(cfg.restsOf("Q"), QStringList({" \"quoted # not comment\" after "}));
        // A key without a value is still defined, with an empty value, so the default "1" is not
        // used.
        QVERIFY(cfg.keys.contains("USE_TCP"));
        QCOMPARE(cfg.value("USE_TCP", "1"), QString(""));
        QCOMPARE(cfg.valueExact("Name"), QString::fromUtf8("データ"));
        // Definitions read from a file get an empty entry in the comment history.
        for (const QString& c : cfg.historyComments)
            QVERIFY(c.isEmpty());

        // Options as file lines act as options.
        QCOMPARE(cfg.valueExact("-d"), QString("/f"));
        // The reader's own messages stay out while the store is quiet; only the missing
        // include is reported.
        QCOMPARE(log.collected,
                 QStringList({"Config: Can't open config file :  \"missing.cfg\""}));
    }

    void commentBlocksAndIncludes()
    {
        CfgFile cfg;
        QVERIFY(cfg.readFile("main.cfg"));
        // upperKeys holds keys in upper case, so the name is raised before the lookup; a lookup
        // with "Hidden" itself would miss and the check would pass for the wrong reason.
        for (const char* hidden : {"Hidden", "Hidden2", "IncHidden"})
            QVERIFY2(!cfg.upperKeys.contains(QString(hidden).toUpper()), hidden);
        QCOMPARE(cfg.valueExact("Shown"), QString("after"));
        QCOMPARE(cfg.valueExact("Shown2"), QString("y"));
        // The closing lines are defined; the opening ones are not.
        QCOMPARE(Cfg::valuesOf("%COMMENT", cfg.historyUpperKeys, cfg.historyValues),
                 QStringList({"0", ""}));
        // The include inside the block was not read; the one after it was, and the block
        // it leaves open ends with it.
        QCOMPARE(cfg.restsOf("IncKey"), QStringList({" fromInc"}));
        // The path of this include contains a blank and is still taken whole.
        QCOMPARE(cfg.valueExact("Spaced"), QString("yes"));
        // An include line is carried out, not stored as a definition.
        QVERIFY(!cfg.upperKeys.contains("INCLUDE"));
        // Files are listed in the order they were opened. The missing include that main.cfg also
        // names does not appear, because it could not be opened.
        QCOMPARE(cfg.files, QStringList({"main.cfg", "inc.cfg", "sub dir/spaced.cfg"}));
        QCOMPARE(cfg.mainFile, QString("main.cfg"));
    }

    // Each row gives the keys in the order they are read, the files in the order they are opened,
    // and the number of includes skipped because the file is still open further up.
    void includeLoopsEnd_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("skipLines");

        // The include of itself is skipped and reading goes on with the next line, so SelfAfter is
        // still defined.
        QTest::newRow("self") << "self.cfg" << QStringList{"SelfBefore", "SelfAfter"}
                              << QStringList{"self.cfg"} << 1;
        // A is read, then cycleB gives B, its include of cycleA is skipped, B2 follows, and
        // control returns to cycleA for A2.
        QTest::newRow("two-file cycle")
            << "cycleA.cfg" << QStringList{"A", "B", "B2", "A2"}
            << QStringList{"cycleA.cfg", "cycleB.cfg"} << 1;
        // The guard covers only files that are open at the moment. leaf.cfg is finished with
        // left.cfg by the time right.cfg asks for it, so it is read again and nothing is skipped.
        QTest::newRow("diamond reads the shared file twice")
            << "diamond.cfg" << QStringList{"Leaf", "Leaf"}
            << QStringList{"diamond.cfg", "left.cfg", "leaf.cfg", "right.cfg", "leaf.cfg"} << 0;
    }

    void includeLoopsEnd()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, files);
        QFETCH(int, skipLines);
        CfgFile cfg;
        DebugLog log;
        QVERIFY(cfg.readFile(file));
        // The history keeps repeated keys, which is how the second reading of a file shows.
        QCOMPARE(cfg.historyKeys, keys);
        QCOMPARE(cfg.files, files);
        QCOMPARE(log.count("already being read"), skipLines);
    }

    // A failed include neither stops the file that names it nor makes readFile fail: After is
    // still defined, and each missing name gets its own message.
    void missingIncludesAreEachReported()
    {
        CfgFile cfg;
        DebugLog log;
        QVERIFY(cfg.readFile("twoMissing.cfg"));
        QCOMPARE(log.collected, QStringList({"Config: Can't open config file :  \"gone1.cfg\"",
                                             "Config: Can't open config file :  \"gone2.cfg\""}));
        QCOMPARE(cfg.historyKeys, QStringList({"After"}));
        QCOMPARE(cfg.files, QStringList({"twoMissing.cfg"}));
    }

    void includeDepthIsLimited()
    {
        QTemporaryDir chain;
        QVERIFY(chain.isValid());
        // c0 includes c1 ... c16 includes c17: seventeen levels below the main file.
        for (int i = 0; i <= 17; ++i) {
            // One key per file shows how far the chain was followed: Depth17 would turn up as an
            // eighteenth key.
            QByteArray text = "Depth" + QByteArray::number(i) + " 1\n";
            if (i < 17)
                text += "INCLUDE " + chain.filePath(QString("c%1.cfg").arg(i + 1)).toUtf8() + "\n";
            writeFile(chain.filePath(QString("c%1.cfg").arg(i)), text);
        }
        CfgFile cfg;
        DebugLog log;
        QVERIFY(cfg.readFile(chain.filePath("c0.cfg")));
        // c0 plus sixteen levels below it are read, Depth0 to Depth16. Only the include of c17 is
        // refused, with one message that names it.
        QCOMPARE(cfg.historyKeys.size(), 17);
        QCOMPARE(cfg.historyKeys.last(), QString("Depth16"));
        QCOMPARE(log.count("deeper than"), 1);
        QVERIFY(log.collected.first().contains("c17.cfg"));
    }

    // An empty name fails the same way as a missing one. Neither leaves a trace in files, mainFile
    // or the history.
    void missingFileOpensNothing()
    {
        CfgFile cfg;
        DebugLog log;
        QVERIFY(!cfg.readFile("nothere.cfg"));
        QVERIFY(!cfg.readFile(""));
        QVERIFY(cfg.files.isEmpty());
        QVERIFY(cfg.mainFile.isEmpty());
        QVERIFY(cfg.historyKeys.isEmpty());
        QCOMPARE(log.collected, QStringList({"Config: Can't open config file :  \"nothere.cfg\"",
                                             "Config: Can't open config file :  \"\""}));
    }

    // The command line is parsed first and the file read second. Both values stay in the history,
    // and the later one, from the file, is the one looked up.
    void fileLineBeatsCommandLine()
    {
        CfgFile cfg;
        parse(cfg, {"prog", "-d", "/cli"});
        QVERIFY(cfg.readFile("main.cfg"));
        QCOMPARE(cfg.valueExact("-d"), QString("/f"));
        QCOMPARE(Cfg::valuesOf("-d", cfg.historyKeys, cfg.historyValues),
                 QStringList({"/cli", "/f"}));
    }

    // A refused reply leaves the tag empty, just as no reply does, but adds a message. The tag
    // becomes part of a file name, so characters that could lead to another folder are refused.
    void hostFileName_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("refused");

        QTest::newRow("tag") << QByteArray("BL07") << "config.cfg" << "BL07" << false;
        QTest::newRow("full character set") << QByteArray("a-Z_9.x") << "config.cfg" << "a-Z_9.x"
                                            << false;
        // Longest tag accepted; the row with 65 characters is the first length refused.
        QTest::newRow("64 characters") << QByteArray(64, 'a') << "config.cfg"
                                       << QString(64, 'a') << false;
        QTest::newRow("no reply") << QByteArray() << "config.cfg" << "" << false;
        QTest::newRow("slash") << QByteArray("a/b") << "config.cfg" << "" << true;
        QTest::newRow("backslash") << QByteArray("a\\b") << "config.cfg" << "" << true;
        QTest::newRow("parent folder") << QByteArray("../x") << "config.cfg" << "" << true;
        QTest::newRow("leading point") << QByteArray(".x") << "config.cfg" << "" << true;
        QTest::newRow("blank") << QByteArray("x y") << "config.cfg" << "" << true;
        // Guards against a pattern that ends in "$", which in a regular expression also matches
        // before a final line feed.
        QTest::newRow("final line feed") << QByteArray("BL07\n") << "config.cfg" << "" << true;
        QTest::newRow("65 characters") << QByteArray(65, 'a') << "config.cfg" << "" << true;
        QTest::newRow("invalid UTF-8") << QByteArray("BL\xff\xfe") << "config.cfg" << "" << true;
        // The length is given because the constructor would otherwise stop at the NUL byte and
        // pass on a plain "BL", which is an acceptable tag.
        QTest::newRow("NUL byte") << QByteArray("BL\0x", 4) << "config.cfg" << "" << true;
        // With no suffix the expected name still gets the point, as in "config-BL07-<host>.".
        QTest::newRow("no suffix") << QByteArray("BL07") << "config" << "BL07" << false;
        // Only the last suffix is split off: the tag goes between "my.conf" and ".cfg".
        QTest::newRow("two suffixes") << QByteArray("BL07") << "my.conf.cfg" << "BL07" << false;
    }

    void hostFileName()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, name);
        QFETCH(QString, tag);
        QFETCH(bool, refused);
        CfgFile cfg;
        silenceQuery(cfg);
        cfg.whoWM.reply = reply;
        DebugLog log;
        const QString result = cfg.hostFileName(tmp.filePath(name));

        // With an empty tag the hyphen stays, so "config.cfg" becomes "config--<host>.cfg".
        const QString fullTag = tag + "-" + shortHostName();
        const QFileInfo fi(name);
        QCOMPARE(result, tmp.filePath(fi.completeBaseName() + "-" + fullTag + "." + fi.suffix()));
        // The line naming the tag is logged in either case and comes last; a refusal puts one
        // message before it.
        QCOMPARE(log.collected.size(), refused ? 2 : 1);
        QCOMPARE(log.collected.last(), QString("WhoWM :: tag \"%1\"").arg(fullTag));
    }

    // A relative name comes back as an absolute path, taken against the working folder.
    void hostFileNameOfRelativeName()
    {
        CfgFile cfg;
        silenceQuery(cfg);
        cfg.whoWM.reply = "BL07";
        QCOMPARE(cfg.hostFileName("sub dir/config.cfg"),
                 QDir::current().absoluteFilePath("sub dir/config-BL07-" + shortHostName()
                                                  + ".cfg"));
    }

    void shortHostNameDropsLocal()
    {
        QVERIFY(!shortHostName().contains(".local"));
    }

    // loadFile reads the main file with its includes quietly, asks for the tag once, then reads
    // the companion with messages on.
    void loadFileReadsCompanion()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString mainName = dir.filePath("config.cfg");
        // K changes from 1 to 2 here and from 2 to 5 in the include. Neither change may be
        // reported, since both happen while the store is quiet.
        writeFile(mainName, "K 1\nK 2\nK 2\nINCLUDE " + dir.filePath("quietInc.cfg").toUtf8()
                                + "\n");
        writeFile(dir.filePath("quietInc.cfg"), "K 5\n");
        const QString companion = dir.filePath("config-BL07-" + shortHostName() + ".cfg");
        // K 5 repeats the current value, K 6 changes it, and New has no earlier value. Only the
        // second of these gives a message.
        writeFile(companion, "K 5\nK 6\nNew x\n");

        CfgFile cfg;
        int asked = 0;
        silenceQuery(cfg, &asked);
        cfg.whoWM.reply = "BL07";
        DebugLog log;
        QVERIFY(cfg.loadFile(mainName));
        QCOMPARE(asked, 1);
        QVERIFY(!cfg.quiet);
        QCOMPARE(cfg.files, QStringList({mainName, dir.filePath("quietInc.cfg"), companion}));
        QCOMPARE(cfg.mainFile, mainName);
        QCOMPARE(cfg.value("K"), QString("6"));
        QCOMPARE(cfg.valueExact("New"), QString("x"));
        // Only the companion's change is reported; its same-value line is not.
        QCOMPARE(log.count("Cfg::"), 1);
        QVERIFY(log.collected.contains("Cfg:: \"K\" : \"5\" => \"6\""));
    }

    // A missing companion is reported but does not make loadFile fail, and it is not listed among
    // the files.
    void loadFileWithoutCompanion()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString mainName = dir.filePath("config.cfg");
        writeFile(mainName, "K 1\n");
        CfgFile cfg;
        silenceQuery(cfg);
        DebugLog log;
        QVERIFY(cfg.loadFile(mainName));
        const QString companion = dir.filePath("config--" + shortHostName() + ".cfg");
        QCOMPARE(log.collected.last(),
                 QString("Config: Can't open config file :  \"%1\"").arg(companion));
        QCOMPARE(cfg.files, QStringList({mainName}));
    }

    // The query waits until the main file has opened. When that fails, nobody is asked, no socket
    // is made and the store stays quiet.
    void missingMainFileAsksNobody()
    {
        CfgFile cfg;
        int asked = 0;
        silenceQuery(cfg, &asked);
        QVERIFY(!cfg.loadFile("nothere.cfg"));
        QVERIFY(!cfg.loadFile(""));
        QCOMPARE(asked, 0);
        QVERIFY(cfg.quiet);
        QVERIFY(!cfg.whoWM.socket);
    }

    void loadPicksTheLastFileOption()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        writeFile(dir.filePath("a.cfg"), "From a\n");
        writeFile(dir.filePath("b.cfg"), "From b\n");
        CfgFile cfg;
        silenceQuery(cfg);
        // The order here is the reverse of the option list passed to load. The file of "-config"
        // wins because that name comes last in the list, not because of its place on the command
        // line.
        const QStringList words{"prog", "-config", dir.filePath("b.cfg"), "-c", dir.filePath("a.cfg")};
        std::vector<QByteArray> bytes;
        for (const QString& w : words)
            bytes.push_back(w.toUtf8());
        // The pointers lead into the arrays held by bytes, so they are taken only after bytes is
        // complete, and bytes has to live as long as argv is used. data() gives the writable char*
        // that argv needs.
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());

        // With false the options are given but no file is opened; the same call with true reads
        // the chosen one.
        cfg.load(int(argv.size()), argv.data(), false, "config.cfg", {"-c", "-config"});
        QVERIFY(cfg.files.isEmpty());
        cfg.load(int(argv.size()), argv.data(), true, "config.cfg", {"-c", "-config"});
        QCOMPARE(cfg.valueExact("From"), QString("b"));
        QCOMPARE(cfg.mainFile, dir.filePath("b.cfg"));
    }

    void defineAndSaveAppendsToMainFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString mainName = dir.filePath("save.cfg");
        writeFile(mainName, "Old 1\n");
        CfgFile cfg;
        cfg.defineAndSave("Early", "e", "r", "c");   // no main file yet: defined only
        QVERIFY(cfg.readFile(mainName));
        // The third argument starts with its own blank. The saved line puts another blank between
        // value and rest, hence the two blanks in the expected text.
        cfg.defineAndSave("ErrPoints", "/d/err.dat", " /d/err.dat", "mask");
        QCOMPARE(cfg.value("errpoints"), QString("/d/err.dat"));
        QCOMPARE(cfg.valueExact("Early"), QString("e"));

        QFile f(mainName);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The old line is kept and the new one goes after it. Early is missing because it was
        // defined before a main file was known, although it stays defined in memory.
        QCOMPARE(f.readAll(), QByteArray("Old 1\nErrPoints\t/d/err.dat  /d/err.dat\t # mask\n"));

        // The line reads back as the same definition.
        CfgFile again;
        // A second store is used so that the value can only come from the disk. Its first word is
        // the value, and the rest and the comment do not disturb it.
        QVERIFY(again.readFile(mainName));
        QCOMPARE(again.valueExact("ErrPoints"), QString("/d/err.dat"));
    }
};

LUMORA_TEST_MAIN(TestCfgFile)
#include "tst_CfgFile.moc"
