/*
 * Checks the program's start: default globals, the configuration file and its companion,
 * command-line options, the start-up batch and the life of the Body window. The table-driven tests
 * write small files into a temporary folder, put its path in place of $D, parse the words and
 * compare globals, file names or signals with the row. DataRoot, BatchRoot and showAnalyzer2Button
 * are globals that outlive a test, so the configuration tests reset them before loading.
 */
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "BatchCtrl.h"
#include "BatchKeywords.h"
#include "Body.h"
#include "CfgFile.h"
#include "CmdLine.h"
#include "ColorTables.h"
#include "EdgeTable.h"
#include "Globals.h"
#include "StartUp.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <vector>

namespace {
using cfgtest::writeFile;

// The start-up values as the program has them before anything is read.
void resetGlobals()
{
    // Loading leaves a global alone when no file or option names it, so without this reset a value
    // from an earlier row would show up in the next one.
    DataRoot = QStringLiteral("C:/Data");
    BatchRoot = QStringLiteral("C:/Data");
    showAnalyzer2Button = false;
}

QStringList expand(QStringList words, const QString& dir)
{
    // The list is a by-value copy, so the caller's words keep their $D.
    for (QString& w : words)
        w.replace(QLatin1String("$D"), dir);
    return words;
}
}

class TestStartUp : public QObject {
    Q_OBJECT
private slots:
    void initGlobalsSetsDefaultsAndTables()
    {
        // Values other than the defaults go in first, so that the checks fail if initGlobals
        // leaves one untouched.
        DataRoot = "x";
        BatchRoot = "y";
        showAnalyzer2Button = true;
        initGlobals();
        QCOMPARE(DataRoot, QString("C:/Data"));
        QCOMPARE(BatchRoot, QString("C:/Data"));
        QVERIFY(!showAnalyzer2Button);
        QVERIFY(!mainColorBar);
        QVERIFY(!plotColors.isEmpty());
        QCOMPARE(exCmdTable().size(), 172);
        QCOMPARE(ctrlCmdTable().size(), 7);
        QCOMPARE(exCmdIdOf(CmdLine("load_I1_files a")), EX_LOAD_I1_FILES);
    }

    void readsAsOne_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("one");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("01") << "01" << true;
        // A sign or a leading zero is accepted, a decimal point or a hex prefix is not, as when
        // text is read as a base-ten integer.
        QTest::newRow("+1") << "+1" << true;
        QTest::newRow("1.0") << "1.0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("abc") << "abc" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("11") << "11" << false;
        QTest::newRow("0x1") << "0x1" << false;
    }

    void readsAsOne()
    {
        QFETCH(QString, text);
        QFETCH(bool, one);
        // The slot hides the free function of the same name, so the leading :: is needed to reach
        // it. The call of startUpBatch further down has it for the same reason.
        QCOMPARE(::readsAsOne(text), one);
    }

    // Steps from naming the configuration file to taking the settings out of it.
    void configAndOptions_data()
    {
        QTest::addColumn<QStringList>("args");           // $D is the program's folder
        QTest::addColumn<QByteArray>("appConfig");       // config.cfg beside the program
        QTest::addColumn<QString>("name");               // file read, "" for none
        QTest::addColumn<QString>("dataRoot");
        QTest::addColumn<QString>("batchRoot");
        QTest::addColumn<bool>("button");

        // A null array means that no config.cfg is written; configAndOptions tells this apart with
        // isNull().
        const QByteArray none;
        QTest::newRow("nothing") << QStringList{"prog"} << none << "" << "C:/Data" << "C:/Data"
                                 << false;
        QTest::newRow("config beside the program")
            << QStringList{"prog"} << QByteArray("DataRoot /app\nBatchRoot /bat\n")
            << "$D/config.cfg" << "/app" << "/bat" << false;
        // config.cfg, a.cfg and b.cfg set DataRoot to /app, /a and /b, so its final value shows
        // which file was read.
        QTest::newRow("-c then -config: -config wins")
            << QStringList{"prog", "-c", "$D/a.cfg", "-config", "$D/b.cfg"}
            << QByteArray("DataRoot /app\n") << "$D/b.cfg" << "/b" << "C:/Data" << false;
        QTest::newRow("-config then -c: -config still wins")
            << QStringList{"prog", "-config", "$D/b.cfg", "-c", "$D/a.cfg"} << none
            << "$D/b.cfg" << "/b" << "C:/Data" << false;
        QTest::newRow("-c alone") << QStringList{"prog", "-c", "$D/a.cfg"}
                                  << QByteArray("DataRoot /app\n") << "$D/a.cfg" << "/a"
                                  << "C:/Data" << false;
        // The path is returned although the file does not exist, and config.cfg is not tried in
        // its place, so DataRoot keeps its default.
        QTest::newRow("-c of a missing file") << QStringList{"prog", "-c", "$D/gone.cfg"}
                                              << QByteArray("DataRoot /app\n") << "$D/gone.cfg"
                                              << "C:/Data" << "C:/Data" << false;
        // A bare -c also keeps config.cfg from being read: the name is empty and /app does not
        // arrive.
        QTest::newRow("-c without value") << QStringList{"prog", "-c"}
                                          << QByteArray("DataRoot /app\n") << "" << "C:/Data"
                                          << "C:/Data" << false;
        // An option without a value counts as an empty value and still overrides /x from the file.
        QTest::newRow("-d alone empties DataRoot")
            << QStringList{"prog", "-d"} << QByteArray("DataRoot /x\n") << "$D/config.cfg" << ""
            << "C:/Data" << false;
        QTest::newRow("-d and -br win over the keys")
            << QStringList{"prog", "-d", "/cli", "-br", "/clib"}
            << QByteArray("DataRoot /x\nBatchRoot /y\n") << "$D/config.cfg" << "/cli" << "/clib"
            << false;
        // Options outrank keys, but an option written as a line in the file outranks the same
        // option on the command line, so /f replaces /cli.
        QTest::newRow("option line in the file beats the command line")
            << QStringList{"prog", "-d", "/cli"} << QByteArray("-d /f\n") << "$D/config.cfg"
            << "/f" << "C:/Data" << false;
        QTest::newRow("keys are matched as written")
            << QStringList{"prog"} << QByteArray("DATAROOT /x\nbatchroot /y\nSHOWANALYZER2BUTTON 1\n")
            << "$D/config.cfg" << "C:/Data" << "C:/Data" << false;
        QTest::newRow("options are matched as written")
            << QStringList{"prog", "-D", "/x", "-SHOWA2B", "1"} << none << "" << "C:/Data"
            << "C:/Data" << false;
        QTest::newRow("button from the file") << QStringList{"prog"}
                                              << QByteArray("ShowAnalyzer2Button 1\n")
                                              << "$D/config.cfg" << "C:/Data" << "C:/Data" << true;
        QTest::newRow("button 01") << QStringList{"prog"} << QByteArray("ShowAnalyzer2Button 01\n")
                                   << "$D/config.cfg" << "C:/Data" << "C:/Data" << true;
        QTest::newRow("button 1.0") << QStringList{"prog"}
                                    << QByteArray("ShowAnalyzer2Button 1.0\n") << "$D/config.cfg"
                                    << "C:/Data" << "C:/Data" << false;
        QTest::newRow("-showA2B 0 hides") << QStringList{"prog", "-showA2B", "0"}
                                          << QByteArray("ShowAnalyzer2Button 1\n")
                                          << "$D/config.cfg" << "C:/Data" << "C:/Data" << false;
        // A missing value does not read as one, so the option turns the button off against the 1
        // in the file.
        QTest::newRow("-showA2B alone hides") << QStringList{"prog", "-showA2B"}
                                              << QByteArray("ShowAnalyzer2Button 1\n")
                                              << "$D/config.cfg" << "C:/Data" << "C:/Data"
                                              << false;
        QTest::newRow("-showA2B abc hides") << QStringList{"prog", "-showA2B", "abc"}
                                            << QByteArray("ShowAnalyzer2Button 1\n")
                                            << "$D/config.cfg" << "C:/Data" << "C:/Data" << false;
        QTest::newRow("-showA2B 1 shows") << QStringList{"prog", "-showA2B", "1"} << none << ""
                                          << "C:/Data" << "C:/Data" << true;
        QTest::newRow("-showA2B as a file line") << QStringList{"prog"}
                                                 << QByteArray("-showA2B +1\n") << "$D/config.cfg"
                                                 << "C:/Data" << "C:/Data" << true;
    }

    void configAndOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, appConfig);
        QFETCH(QString, name);
        QFETCH(QString, dataRoot);
        QFETCH(QString, batchRoot);
        QFETCH(bool, button);

        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // The canonical path has symbolic links resolved, so that the expected name and the
        // returned one can be compared as text.
        const QString dir = QFileInfo(tmp.path()).canonicalFilePath();
        if (!appConfig.isNull())
            writeFile(dir + "/config.cfg", appConfig);
        writeFile(dir + "/a.cfg", "DataRoot /a\n");
        writeFile(dir + "/b.cfg", "DataRoot /b\n");

        resetGlobals();
        CfgFile cfg;
        int asked = 0;
        // Counts how often targets are asked for. The empty list gives the lookup no host to
        // contact.
        cfg.whoWM.targetProvider = [&asked] {
            ++asked;
            return QList<QHostAddress>();
        };
        // The options must be parsed before loadStartUpConfig runs, because it picks the file from
        // them.
        cfgtest::parse(cfg, expand(args, dir));
        name.replace("$D", dir);

        QCOMPARE(loadStartUpConfig(cfg, dir), name);
        QCOMPARE(DataRoot, dataRoot);
        QCOMPARE(BatchRoot, batchRoot);
        QCOMPARE(showAnalyzer2Button, button);
        // The companion file is looked for only after a main file was read.
        QCOMPARE(asked, cfg.files.isEmpty() ? 0 : 1);
        // A path that could not be read is still returned by loadStartUpConfig, but it leaves
        // mainFile empty.
        QCOMPARE(cfg.mainFile, cfg.files.isEmpty() ? QString() : name);
    }

    void companionFileOverridesMainFile()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString dir = QFileInfo(tmp.path()).canonicalFilePath();
        writeFile(dir + "/config.cfg", "DataRoot /main\nBatchRoot /mainb\n");
        // The companion's name is made of the reply and the short host name. It holds just
        // DataRoot, so /host must replace /main while /mainb stays.
        writeFile(dir + "/config-BL07-" + shortHostName().toUtf8() + ".cfg", "DataRoot /host\n");
        resetGlobals();
        CfgFile cfg;
        cfg.whoWM.targetProvider = [] { return QList<QHostAddress>(); };
        // With no targets to answer, the reply is put in by hand and must survive until the
        // companion file is looked for.
        cfg.whoWM.reply = "BL07";
        loadStartUpConfig(cfg, dir);
        QCOMPARE(DataRoot, QString("/host"));
        QCOMPARE(BatchRoot, QString("/mainb"));
    }

    void startUpBatch_data()
    {
        QTest::addColumn<QStringList>("args");   // $D is the fixture folder
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QList<QStringList>>("sent");

        // f.bat has no final line end, yet the editor shows "a\nb\n". Split at line ends this
        // gives "a", "b" and "", and ":end" is added last. An empty editor gives "" and ":end" by
        // the same rule.
        QTest::newRow("-b and -x") << QStringList{"prog", "-b", "$D/f.bat", "-x"} << "a\nb\n"
                                   << QList<QStringList>{{"a", "b", "", ":end"}};
        QTest::newRow("-x first still loads first")
            << QStringList{"prog", "-x", "-b", "$D/f.bat"} << "a\nb\n"
            << QList<QStringList>{{"a", "b", "", ":end"}};
        QTest::newRow("-b alone loads only") << QStringList{"prog", "-b", "$D/f.bat"} << "a\nb\n"
                                             << QList<QStringList>{};
        QTest::newRow("missing file, then -x")
            << QStringList{"prog", "-b", "$D/missing.bat", "-x"} << ""
            << QList<QStringList>{{"", ":end"}};
        QTest::newRow("-x alone") << QStringList{"prog", "-x"} << ""
                                  << QList<QStringList>{{"", ":end"}};
        // -b does not take the next option as its file name, so -x is still obeyed.
        QTest::newRow("-b without value") << QStringList{"prog", "-b", "-x"} << ""
                                          << QList<QStringList>{{"", ":end"}};
        QTest::newRow("other case does nothing") << QStringList{"prog", "-B", "$D/f.bat", "-X"}
                                                 << "" << QList<QStringList>{};
        QTest::newRow("nothing") << QStringList{"prog"} << "" << QList<QStringList>{};
    }

    void startUpBatch()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, editor);
        QFETCH(QList<QStringList>, sent);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        writeFile(tmp.filePath("f.bat"), "a\nb");
        Cfg cfg;
        cfgtest::parse(cfg, expand(args, tmp.path()));

        BatchCtrl bc;
        QSignalSpy spy(&bc, &BatchCtrl::doDispatchCmds);
        ::startUpBatch(&bc, cfg);
        QCOMPARE(bc.BatchCmds->toPlainText(), editor);
        QList<QStringList> got;
        // The spy is a list of signal calls, each a list of arguments, and the first argument
        // holds the commands. Two entries would mean that the batch was sent twice.
        for (const QList<QVariant>& call : spy)
            got << call.first().toStringList();
        QCOMPARE(got, sent);
    }

    void bodyLoadsTablesAndTypes()
    {
        // Zeroing the count first shows that the Body constructor loads the table, whatever
        // earlier tests left behind.
        victoreenRowCount = 0;
        Body body;
        QCOMPARE(victoreenRowCount, 93);
        // For a type that is not built into Qt, fromName gives a valid result only once the type
        // has been registered.
        QCOMPARE(QMetaType::fromName("CmdLine"), QMetaType::fromType<CmdLine>());
        QCOMPARE(QMetaType::fromName("EX_CMD_ID"), QMetaType::fromType<EX_CMD_ID>());
        QVERIFY(body.batchCtrl);
        // Without a parent the batch editor is a window of its own, and Qt's deletion of children
        // does not reach it. Body has to delete it itself, which the next test checks.
        QVERIFY(!body.batchCtrl->parent());
    }

    void bodyDeletesItsBatchEditor()
    {
        auto* body = new Body;
        // A QPointer becomes null when its object is destroyed, so it can still be asked after the
        // delete.
        QPointer<BatchCtrl> editor = body->batchCtrl;
        delete body;
        QVERIFY(editor.isNull());
    }

    void closingBodyEndsEventLoop()
    {
        Body body;
        // Closing Body alone would leave the batch editor open and the loop running, since Qt
        // quits when the last window closes. This connection passes the close on to the other
        // windows.
        connect(&body, &Body::finishing, qApp, &QApplication::closeAllWindows);
        QSignalSpy spy(&body, &Body::finishing);
        body.show();
        body.batchCtrl->show();
        // The zero timer fires once exec() is running, so the close happens inside the loop that
        // it has to end.
        QTimer::singleShot(0, &body, &QWidget::close);
        QTimer guard;   // only ends a loop that closing failed to end
        guard.setSingleShot(true);
        // Exit code 99 differs from the 0 of a normal quit, so a loop that does not end fails the
        // test after 10 seconds instead of hanging it.
        connect(&guard, &QTimer::timeout, qApp, [] { qApp->exit(99); });
        guard.start(10000);
        QCOMPARE(qApp->exec(), 0);
        QCOMPARE(spy.count(), 1);
        QVERIFY(!body.isVisible());
        QVERIFY(!body.batchCtrl->isVisible());
    }
};

LUMORA_TEST_MAIN(TestStartUp)
#include "tst_StartUp.moc"
