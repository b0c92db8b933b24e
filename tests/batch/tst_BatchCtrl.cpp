/*
 * Exercises the batch editor window as a user or the interpreter would: text goes into the command
 * pane, a button or slot is triggered, and the result is read from a signal spy, a file or the log
 * pane. The texts sent follow one rule that many expected lists depend on: the editor's text is
 * split at line feeds and ":end" is appended. FakeDispatcher takes the interpreter's place where
 * the wiring itself is under test, first on the same thread and then on a worker. Each test builds
 * its own BatchCtrl, so no editor text or log carries over between tests.
 */
#include "TestCommon.h"

#include "BatchCtrl.h"
#include "CmdLine.h"
#include "Globals.h"
#include "_FileDialog.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QSpacerItem>
#include <QStatusBar>
#include <QTabWidget>
#include <QTranslator>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QThread>

namespace {
// Stands in for the batch interpreter: the slots and the signal the editor is wired to.
class FakeDispatcher : public QObject {
    Q_OBJECT
public:
    int stops = 0;
    QList<QStringList> batches;
signals:
    void Log(const QString& msg);
public slots:
    void batchStopSlot() { ++stops; }
    void doDispatchCmds(const QStringList& cmds) { batches << cmds; }
};

// Returns the list carried by the first emission. With no emission it gives an empty list, so a
// missing signal shows up as a failed comparison instead of an access past the end. An emitted
// empty list looks the same, so tests that care also check the spy's count.
QStringList firstList(const QSignalSpy& spy)
{
    return spy.isEmpty() ? QStringList() : spy.first().first().toStringList();
}

// Reads without text mode, so line ends are compared byte for byte on every platform. The
// "<missing>" marker keeps a file that cannot be opened apart from one that is empty.
QByteArray bytesOf(const QString& fname)
{
    QFile f(fname);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Debug lines written while one is alive.
struct DebugLines {
    // Static because qInstallMessageHandler takes a plain function pointer, and a lambda without
    // captures cannot reach an object's fields. All instances therefore share this list, and
    // creating a second one would clear the lines of the first.
    static inline QStringList lines;
    QtMessageHandler previous;
    DebugLines()
    {
        lines.clear();
        // The handler collects messages without passing them on, so the handler installed before
        // sees nothing until the destructor puts it back.
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            lines << m;
        });
    }
    ~DebugLines() { qInstallMessageHandler(previous); }
};

// The texts of the button row, left to right, with "|" for the spacer.
QStringList buttonRow(BatchCtrl& bc)
{
    QStringList row;
    // The layout is found by its object name. If that name changes, the row comes back empty and
    // the comparison in form() fails, without a null access here.
    auto* layout = bc.findChild<QHBoxLayout*>("buttonRow");
    if (!layout)
        return row;
    for (int i = 0; i < layout->count(); i++) {
        QLayoutItem* item = layout->itemAt(i);
        // A spacer item has no widget, and qobject_cast turns that null into null, so spacers fall
        // through to the second branch.
        if (auto* b = qobject_cast<QPushButton*>(item->widget()))
            row << b->objectName() + "=" + b->text();
        else if (item->spacerItem())
            row << "|";
    }
    return row;
}
}

class TestBatchCtrl : public QObject {
    Q_OBJECT
private slots:
    void form_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::newRow("english") << false;
        QTest::newRow("japanese") << true;
    }

    void form()
    {
        QFETCH(bool, japanese);
        QTranslator t;
        if (japanese) {
            QVERIFY(t.load(":/Lumora_ja_JP.qm"));
            QCoreApplication::installTranslator(&t);
        }
        // The window has to be built while the translator is installed, because the translator is
        // removed again before any text is compared. Its own object t stays loaded and still
        // answers direct lookups.
        BatchCtrl bc;
        QCoreApplication::removeTranslator(&t);
        auto tr = [&](const char* s) {
            return japanese ? t.translate("BatchCtrl", s) : QString::fromLatin1(s);
        };
        QCOMPARE(bc.size(), QSize(800, 658));
        QCOMPARE(bc.windowTitle(), tr("BatchCtrl"));
        QVERIFY(qobject_cast<QMainWindow*>(&bc));
        QCOMPARE(bc.tabWidget->count(), 2);
        QCOMPARE(bc.tabWidget->currentIndex(), 0);
        QCOMPARE(bc.tabWidget->tabText(0), tr("Batch Cmds"));
        QCOMPARE(bc.tabWidget->tabText(1), tr("Progress Log"));
        QVERIFY(bc.tabWidget->widget(0)->isAncestorOf(bc.BatchCmds));
        QVERIFY(bc.tabWidget->widget(1)->isAncestorOf(bc.BatchLogs));
        QCOMPARE(bc.BatchCmds->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(bc.tabWidget->widget(0)->layout()->contentsMargins(), QMargins(3, 3, 3, 3));
        QCOMPARE(bc.tabWidget->widget(1)->layout()->contentsMargins(), QMargins(3, 3, 3, 3));
        QCOMPARE(buttonRow(bc),
                 QStringList({"Load=" + tr("Load"), "Save=" + tr("Save"), "|", "Clear=" + tr("Clear"),
                              "ClearLog=" + tr("Clear Log"), "Exec=" + tr("Exec."), "Stop=" + tr("Stop")}));
        // An untranslated entry yields an empty string from translate(), which this catches by
        // name. The list also covers the two file filters, which none of the widget texts above
        // would show.
        if (japanese)
            for (const char* s : {"Batch Cmds", "Progress Log", "Load", "Save", "Clear", "Clear Log",
                                  "Exec.", "Batch File (*.bat)", "Any Files (* *.*)"})
                QVERIFY2(!t.translate("BatchCtrl", s).isEmpty(), s);
        QVERIFY(bc.menuBar()->actions().isEmpty());
        QVERIFY(bc.statusBar()->currentMessage().isEmpty());
    }

    void saveWritesHeaderAndTextExactly()
    {
        QTemporaryDir dir;
        BatchCtrl bc;
        bc.BatchCmds->setPlainText("abc");
        const QString first = dir.filePath("a.bat");
        bc.save(first);
        // The header gets its own line feed, but the editor's text is written as it is, with
        // nothing added after "abc".
        QCOMPARE(bytesOf(first), QByteArray("## Lumora Batch File\nabc"));

        // Load and save again: the loaded header stays as a line of the text.
        bc.load(first);
        // Loading ends each line with a line feed, so the unterminated "abc" in the file becomes
        // "abc\n" in the editor.
        QCOMPARE(bc.BatchCmds->toPlainText(), QString("## Lumora Batch File\nabc\n"));
        const QString second = dir.filePath("x");   // no suffix is added
        bc.save(second);
        // Saving puts a header in front without looking for one already there. Each round of load
        // and save therefore adds one more header line, here giving two.
        QCOMPARE(bytesOf(second), QByteArray("## Lumora Batch File\n## Lumora Batch File\nabc\n"));

        // Non-ASCII text checks the encoding: the file must hold UTF-8 and none of the longer text
        // saved under the same name earlier.
        bc.BatchCmds->setPlainText(QString::fromUtf8("データ"));
        bc.save(first);   // replaces the file
        QCOMPARE(bytesOf(first), QByteArray("## Lumora Batch File\n") + QString::fromUtf8("データ").toUtf8());
    }

    void saveThatCannotWriteKeepsEverything()
    {
        QTemporaryDir dir;
        BatchCtrl bc;
        bc.BatchCmds->setPlainText("keep");
        // Created after the editor, so the counts below cover only messages from save and load.
        DebugLines dbg;
        const QString bad = dir.filePath("no/such/folder/b.bat");
        bc.save(bad);
        // An empty name fails like a bad folder and also costs exactly one debug line, which makes
        // two so far.
        bc.save(QString());
        QVERIFY(!QFile::exists(bad));
        QCOMPARE(dbg.lines.size(), 2);
        QVERIFY(dbg.lines.first().contains(bad));
        QCOMPARE(bc.BatchCmds->toPlainText(), QString("keep"));
        // A failed load must leave the pane alone, so the old text may be dropped only once the
        // file has opened.
        bc.load(dir.filePath("missing.bat"));
        QCOMPARE(dbg.lines.size(), 3);
        QVERIFY(dbg.lines.last().contains("missing.bat"));
        QCOMPARE(bc.BatchCmds->toPlainText(), QString("keep"));
    }

    void execSplitsAtLineFeeds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sent");
        // Splitting an empty text gives one empty string, not an empty list, so even a blank
        // editor sends two entries. In the same way "a\n" gives "a" and a trailing empty entry
        // before ":end".
        QTest::newRow("empty") << "" << QStringList{"", ":end"};
        QTest::newRow("empty line kept") << "a\n\nb" << QStringList{"a", "", "b", ":end"};
        QTest::newRow("trailing line feed") << "a\n" << QStringList{"a", "", ":end"};
    }

    void execSplitsAtLineFeeds()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, sent);
        BatchCtrl bc;
        bc.BatchCmds->setPlainText(text);
        QSignalSpy spy(&bc, &BatchCtrl::doDispatchCmds);
        bc.Exec->click();
        // The button and this slot must send the same list, one emission each, which makes the
        // count of 2 below.
        bc.execBatchSlot();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(firstList(spy), sent);
        QCOMPARE(spy.at(1).first().toStringList(), sent);
        // After two runs cmds holds a single copy of the list: a run replaces it and does not
        // append to it.
        QCOMPARE(bc.cmds, sent);
    }

    void clearAndClearLogEmptyOnlyTheirPane()
    {
        BatchCtrl bc;
        FakeDispatcher d;
        bc.setDispatcher(&d);
        bc.BatchCmds->setPlainText("cmds");
        bc.execCmdsSlot();
        bc.Log("log");
        bc.Clear->click();
        QVERIFY(bc.BatchCmds->toPlainText().isEmpty());
        QCOMPARE(bc.BatchLogs->toPlainText(), QString("log"));
        bc.BatchCmds->setPlainText("cmds");
        bc.ClearLog->click();
        QVERIFY(bc.BatchLogs->toPlainText().isEmpty());
        QCOMPARE(bc.BatchCmds->toPlainText(), QString("cmds"));
        // The list from the earlier run survives both clear buttons, since they empty only the
        // visible panes. The checks that follow show that clearing neither sends a batch nor stops
        // one.
        QCOMPARE(bc.cmds, QStringList({"cmds", ":end"}));
        QCOMPARE(d.batches.size(), 1);
        QCOMPARE(d.stops, 0);
    }

    void showCmdErrLogsTheSimplifiedLine()
    {
        BatchCtrl bc;
        DebugLines dbg;
        bc.showCmdErr(CmdLine("  analyzer_select_main_mode_sumUp   1 # c"));
        // The line is cut at "#", leading blanks go, and each run of blanks becomes one. The blank
        // in front of the comment therefore remains as the single space before the line feed.
        QCOMPARE(bc.BatchLogs->toPlainText(), QString("Err: analyzer_select_main_mode_sumUp 1 \n"));
        QCOMPARE(dbg.lines.size(), 1);
        QVERIFY(dbg.lines.first().startsWith("cmd"));
    }

    void dialogs()
    {
        QTemporaryDir dir;
        const QString oldRoot = BatchRoot;
        // The dialogs take their folder from BatchRoot while the editor is being built. The global
        // is put back straight afterwards, before any check can return early and leave the
        // temporary path to later tests.
        BatchRoot = dir.path();
        BatchCtrl bc;
        BatchRoot = oldRoot;
        for (_FileDialog* d : {bc.saveDialog, bc.loadDialog}) {
            QVERIFY(d);
            // Canonical paths are compared because the temporary folder may be reached through a
            // symbolic link.
            QCOMPARE(QDir(d->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
            QCOMPARE(d->fileMode(), QFileDialog::AnyFile);
            QCOMPARE(d->nameFilters(), QStringList({"Batch File (*.bat)", "Any Files (* *.*)"}));
            QVERIFY(d->windowTitle().isEmpty());
            QVERIFY(d->defaultSuffix().isEmpty());
        }
        QCOMPARE(bc.saveDialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(bc.loadDialog->acceptMode(), QFileDialog::AcceptOpen);

        bc.Save->click();
        QVERIFY(bc.saveDialog->isVisible());
        // Being non-modal, the dialog lets click() return at once, so the test can inspect and
        // hide it without a nested event loop.
        QVERIFY(!bc.saveDialog->isModal());
        bc.saveDialog->hide();
        bc.Load->click();
        QVERIFY(bc.loadDialog->isVisible());
        bc.loadDialog->hide();

        bc.BatchCmds->setPlainText("q");
        const QString fname = dir.filePath("chosen");
        // Emitting the dialog's signal by hand takes the place of a user's choice and shows that
        // it is wired to saving. The name "chosen" is used as given, with no suffix added.
        emit bc.saveDialog->fileSelected(fname);
        QCOMPARE(bytesOf(fname), QByteArray("## Lumora Batch File\nq"));
        bc.BatchCmds->clear();
        emit bc.loadDialog->fileSelected(fname);
        QCOMPARE(bc.BatchCmds->toPlainText(), QString("## Lumora Batch File\nq\n"));
    }

    void loadThenRun_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sent");

        // Loading supplies the missing last line feed, and splitting at it then produces the empty
        // entry between "b" and ":end".
        QTest::newRow("last line without line feed")
            << "ab.bat" << "a\nb\n" << QStringList{"a", "b", "", ":end"};
        // Carriage returns must vanish on loading, while quotes and the empty line stay. The
        // header is not stripped either: it is sent as an ordinary first line.
        QTest::newRow("CRLF, quotes, empty line, UTF-8")
            << "crlf.bat"
            << QString::fromUtf8("## Lumora Batch File\nload_I1_files \"D:/My Data/f.tif\"\n\n:echo データ\n")
            << QStringList{"## Lumora Batch File", "load_I1_files \"D:/My Data/f.tif\"", "",
                           QString::fromUtf8(":echo データ"), "", ":end"};
    }

    void loadThenRun()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(QStringList, sent);
        BatchCtrl bc;
        bc.BatchCmds->setPlainText("old text");
        bc.setBatchFile(lumoratest::dataPath(file));
        QCOMPARE(bc.BatchCmds->toPlainText(), text);

        QSignalSpy spy(&bc, &BatchCtrl::doDispatchCmds);
        bc.execCmdsSlot();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(firstList(spy), sent);
        QCOMPARE(bc.cmds, sent);
    }

    // Covers three ways to fail: a missing file, an empty name and a folder. None may touch the
    // text or start a run, and the run at the end shows the editor still works with what it held.
    void fileThatDoesNotOpenChangesNothing()
    {
        BatchCtrl bc;
        bc.BatchCmds->setPlainText("keep\nme");
        QSignalSpy spy(&bc, &BatchCtrl::doDispatchCmds);
        bc.setBatchFile(lumoratest::dataPath("missing.bat"));
        bc.setBatchFile(QString());
        bc.setBatchFile(lumoratest::dataPath(""));   // a folder
        QCOMPARE(bc.BatchCmds->toPlainText(), QString("keep\nme"));
        QCOMPARE(spy.count(), 0);
        bc.execCmdsSlot();
        QCOMPARE(firstList(spy), QStringList({"keep", "me", ":end"}));
    }

    // The counterpart to a failed open: a file that opens but holds no lines does replace the
    // text, leaving the pane empty.
    void emptyFileEmptiesEditor()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("empty.bat"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        BatchCtrl bc;
        bc.BatchCmds->setPlainText("x");
        bc.setBatchFile(f.fileName());
        QCOMPARE(bc.BatchCmds->toPlainText(), QString());
    }

    void emptyEditorSendsOneEmptyLine()
    {
        BatchCtrl bc;
        QSignalSpy spy(&bc, &BatchCtrl::doDispatchCmds);
        bc.execCmdsSlot();
        QCOMPARE(firstList(spy), QStringList({"", ":end"}));
    }

    // dispatchCmds goes around the editor: no ":end" is appended, blanks are kept, and the pane's
    // text plays no part. An empty list is still emitted, hence the count of 2.
    void dispatchPassesListUnchanged()
    {
        BatchCtrl bc;
        bc.BatchCmds->setPlainText("not sent");
        QSignalSpy spy(&bc, &BatchCtrl::doDispatchCmds);
        const QStringList lines{"batch line", "", "  x  "};
        bc.dispatchCmds(lines);
        QCOMPARE(firstList(spy), lines);
        bc.dispatchCmds({});
        QCOMPARE(spy.count(), 2);
        QVERIFY(spy.at(1).first().toStringList().isEmpty());
    }

    void logAppendsAtTheEndAndMovesThere()
    {
        BatchCtrl bc;
        bc.Log("a");
        bc.Log("b\n");
        bc.Log("c");
        // Entries are joined without any separator, so a caller that wants a new line has to send
        // the line feed itself.
        QCOMPARE(bc.BatchLogs->toPlainText(), QString("ab\nc"));

        // Neither the cursor's place nor a selection decides where an entry goes.
        QTextCursor c = bc.BatchLogs->textCursor();
        c.movePosition(QTextCursor::Start);
        bc.BatchLogs->setTextCursor(c);
        bc.Log("X");
        c.setPosition(1);
        c.setPosition(3, QTextCursor::KeepAnchor);
        bc.BatchLogs->setTextCursor(c);
        // Positions 1 to 3 of "ab\ncX" cover "b" and the line end, which selectedText() reports as
        // U+2029. The next entry must neither replace this selection nor land inside it.
        QCOMPARE(bc.BatchLogs->textCursor().selectedText(), QString("b\u2029"));
        bc.Log("Y");
        QCOMPARE(bc.BatchLogs->toPlainText(), QString("ab\ncXY"));
        QCOMPARE(bc.BatchLogs->textCursor().position(), bc.BatchLogs->toPlainText().size());
        // The log is its own text: the commands stay untouched.
        QVERIFY(bc.BatchCmds->toPlainText().isEmpty());
    }

    void longLogEntryIsCut_data()
    {
        const int cap = BatchCtrl::kMaxLogEntry;
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("shown");
        QTest::newRow("at the cap") << QString(cap, 'x') << QString(cap, 'x');
        // The cut falls after the first cap characters: "yz" is dropped, " ..." marks the loss,
        // and the closing line feed is put back so that the next entry starts on its own line.
        QTest::newRow("past the cap, line end kept")
            << QString(cap, 'x') + "yz\n" << QString(cap, 'x') + " ...\n";
        QTest::newRow("far past the cap") << QString(8 * cap, 'x') << QString(cap, 'x') + " ...";
    }
    void longLogEntryIsCut()
    {
        QFETCH(QString, entry);
        QFETCH(QString, shown);
        BatchCtrl bc;
        // An earlier entry in the pane shows that the cap applies to each entry and not to the log
        // as a whole.
        bc.Log("before\n");
        bc.Log(entry);
        QCOMPARE(bc.BatchLogs->toPlainText(), "before\n" + shown);
    }

    void dispatcherIsWired()
    {
        BatchCtrl bc;
        FakeDispatcher d;
        bc.setDispatcher(&d);
        QCOMPARE(bc.dispatcher, &d);

        bc.BatchCmds->setPlainText("cmd 1");
        bc.execCmdsSlot();
        bc.dispatchCmds({"raw"});
        // Both objects live on one thread, so the calls are direct and can be checked without
        // running the event loop. Only the editor's own text gets ":end"; the raw list arrives as
        // given.
        QCOMPARE(d.batches, QList<QStringList>({{"cmd 1", ":end"}, {"raw"}}));

        bc.Stop->click();
        QCOMPARE(d.stops, 1);

        emit d.Log("line 1\n");
        QCOMPARE(bc.BatchLogs->toPlainText(), QString("line 1\n"));
    }

    void dispatcherOnItsOwnThread()
    {
        BatchCtrl bc;
        QThread thread;
        auto* d = new FakeDispatcher;
        d->moveToThread(&thread);
        // The dispatcher has no parent, which moveToThread requires, so it is deleted through its
        // thread's finished signal.
        connect(&thread, &QThread::finished, d, &QObject::deleteLater);
        thread.start();
        bc.setDispatcher(d);

        bc.execCmdsSlot();
        bc.Stop->click();
        // Queued in order: this read runs on the worker after both calls.
        int stops = 0;
        QList<QStringList> batches;
        // Blocking here lets the worker copy its own counters while this thread waits, so they are
        // not read from two threads at once and the captured locals stay alive.
        QMetaObject::invokeMethod(
            d, [&] { stops = d->stops; batches = d->batches; }, Qt::BlockingQueuedConnection);
        QCOMPARE(stops, 1);
        QCOMPARE(batches, QList<QStringList>({{"", ":end"}}));

        // The interpreter's Log reaches the editor on the GUI thread.
        QMetaObject::invokeMethod(d, [d] { emit d->Log("from worker"); });
        QTRY_COMPARE(bc.BatchLogs->toPlainText(), QString("from worker"));
        thread.quit();
        thread.wait();
    }
};

LUMORA_TEST_MAIN(TestBatchCtrl)
#include "tst_BatchCtrl.moc"
