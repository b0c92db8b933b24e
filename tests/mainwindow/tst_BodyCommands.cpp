// The batch executor: completion of every command id, the parameter readers, and the
// actions of the data-file, energy, spectrum, display, position and saving commands.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Analyzer.h"
#include "BatchCtrl.h"
#include "BatchDispatcher.h"
#include "BatchKeywords.h"
#include "BatchParams.h"
#include "ColorBar.h"
#include "EOFSetup.h"
#include "Globals.h"
#include "ImgDispA.h"
#include "SelectDataFiles.h"
#include "SelectDataFilesAdditionalSetup.h"
#include "EdgeTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <limits>

using namespace bodytest;

namespace {

// What the completion of each id is in this version: its own id, 4 or 5 (loads), 171
// (error report) or -1 (none).
int expectedCompletion(int id, bool withParams)
{
    // The first parameter is the mode word, so the sweep's "x y z w v" leaves four file names to
    // load. With no parameters there is no name, and the word ends as an error report.
    if (id == EX_LOAD_I1_FILES || id == EX_LOAD_I0_FILES)
        return withParams ? id : EX_NOT_EX_CMD;
    // A pattern load is finished by the plain loader, whose report carries the plain load's id. It
    // needs no parameters, because the working folder is listed then.
    if (id == EX_LOAD_I1_FILES_OF_PATTERN)
        return EX_LOAD_I1_FILES;
    if (id == EX_LOAD_I0_FILES_OF_PATTERN)
        return EX_LOAD_I0_FILES;
    // A negative value tells sweep() not to wait and to expect an empty list of completions.
    if (id == EX_QUIT)
        return -1;
    // This word ends as an error with or without parameters, so each run outside a comment block
    // adds one "Err: " line.
    if (id == EX_ANALYZER_SELECT_MAIN_MODE_SUMUP)
        return EX_NOT_EX_CMD;
    // The scan words: without images no scan starts; a scan reports its own 118.
    if (id == EX_ANALYZER_EXEC_2DA || id == EX_ANALYZER_EXEC_LCF || id == EX_ANALYZER_EXEC_ELEMS
        || id == EX_ANALYZER_EXEC_RA)
        return EX_NOT_EX_CMD;
    // The remaining words report their own id even when their parameters are absent or unreadable,
    // since bad numbers are read as 0 and not refused.
    return id;
}

int errLines(const Body& b)
{
    // Counts over the whole log, so a caller either clears the log first or compares the counts
    // before and after a command.
    return b.batchCtrl->BatchLogs->toPlainText().count(QStringLiteral("Err: "));
}

// A 16-bit TIFF of w x h whose pixels are all `value`.
bool writeTiff(const QString& path, int w, int h, quint16 value)
{
    // Both factors are widened before the multiplication, so the pixel count is not computed in
    // int. An 8 x 8 image gives 64 values.
    std::vector<quint16> px(size_t(w) * size_t(h), value);
    return SaveTiff().writeTiff16(path, w, h, px.data(), qint64(px.size()));
}

QString checked(const QAbstractButton* b)
{
    return b->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
}

// The state a data-file command reaches: "I1.CutFirst", "I0.FromFileName", ...
QString panelState(Body& b, const QString& key)
{
    // A key that does not start with "I1" selects the I0 panel, which includes the key "UseI0"
    // that belongs to neither panel.
    SelectDataFiles* p = key.startsWith(QLatin1String("I1")) ? b.SelectI1Files : b.SelectI0Files;
    EOFSetup* e = p->energySetup();
    // Drops the panel prefix with its dot: "I1.CutFirst" becomes "CutFirst". The key "UseI0"
    // becomes "I0", matches none of the names below, and so reaches the test on the whole key
    // further down.
    const QString k = key.mid(3);
    if (k == QLatin1String("CutFirst")) return p->CutFirst->text();
    if (k == QLatin1String("CutLast")) return p->CutLast->text();
    if (k == QLatin1String("Skip")) return p->Skip->text();
    if (k == QLatin1String("ShowLatest")) return checked(p->additionalSetup().ShowLatest);
    if (k == QLatin1String("Pattern")) return e->Pattern->text();
    if (k == QLatin1String("Factor")) return e->Factor->text();
    if (k == QLatin1String("Start")) return e->Start->text();
    if (k == QLatin1String("Delta")) return e->Delta->text();
    if (k == QLatin1String("End")) return e->End->text();
    if (k == QLatin1String("NumOfPoints")) return e->NumOfPoints->text();
    if (k == QLatin1String("RefFilePath")) return e->RefFilePath->text();
    if (k == QLatin1String("FromFileName")) return checked(e->FromFileName);
    if (k == QLatin1String("FromFileNum")) return checked(e->FromFileNum);
    if (k == QLatin1String("FromRefFile")) return checked(e->FromRefFile);
    if (k == QLatin1String("EvenInEnergy")) return checked(e->EvenInEnergy);
    if (k == QLatin1String("EvenInAngle")) return checked(e->EvenInAngle);
    // The index is compared instead of the shown text, so the unit rows can tell whether an
    // out-of-range parameter moved the selection.
    if (k == QLatin1String("DisplayUnit")) return QString::number(e->DisplayUnit->currentIndex());
    if (key == QLatin1String("UseI0")) return checked(b.UseI0);
    // A text that no row expects. An empty string would let a misspelt key pass in a row whose
    // expected value is empty, such as "ref empty".
    return QStringLiteral("<unknown key>");
}

// The state a spectrum-setting command reaches.
QString mainState(Body& b, const QString& key)
{
    // These keys carry no panel prefix, so the whole key is compared, unlike in panelState().
    if (key == QLatin1String("FluoType")) return checked(b.FluoType);
    if (key == QLatin1String("UseSuggestElm")) return checked(b.UseSuggestElm);
    if (key == QLatin1String("SuggestingElm")) return b.SuggestingElm->text();
    if (key == QLatin1String("SuggestingEdge")) return QString::number(b.SuggestingEdge->currentIndex());
    if (key == QLatin1String("SuggestingEeV")) return b.SuggestingEeV->text();
    if (key == QLatin1String("DPreE")) return b.DPreE->text();
    if (key == QLatin1String("DPostS")) return b.DPostS->text();
    // Four fields in one text, in the order view w, view h, analyze w, analyze h. One comparison
    // then shows both what a width command changed and what it left alone.
    if (key == QLatin1String("widths"))
        return QStringList({b.vHWidth_->text(), b.vVWidth_->text(), b.aHWidth_->text(),
                            b.aVWidth_->text()}).join(QLatin1Char(','));
    if (key == QLatin1String("EBins")) return b.EBins->text();
    if (key == QLatin1String("QuadSurfFittedEShift")) return checked(b.QuadSurfFittedEShift);
    if (key == QLatin1String("Normalized")) return checked(b.xafsView->Normalized);
    if (key == QLatin1String("ECorrect")) return checked(b.xafsView->ECorrect);
    // The id of the checked button: 0 for i1, 1 for i0, 2 for eShift and 3 for the analyzed image,
    // as the display rows show.
    if (key == QLatin1String("display")) return QString::number(b.displayGroup.checkedId());
    return QStringLiteral("<unknown key>");
}

// Width and height keep their sign. A region drawn from (10,20) to (5,8) reads "10,20,-5,-12".
QString area(const ImgDispA* d)
{
    return QStringLiteral("%1,%2,%3,%4").arg(d->areaX).arg(d->areaY).arg(d->areaW).arg(d->areaH);
}

// Same layout as area(), but for the visible part of the image; after scale_reset on a 100 x 100
// image it reads "0,0,100,100".
QString view(const ImgDispA* d)
{
    return QStringLiteral("%1,%2,%3,%4").arg(d->viewX).arg(d->viewY).arg(d->viewW).arg(d->viewH);
}

} // namespace

// Tests that depend on a fresh window, its log or its signals build their own Body. The tables
// panelRows, loads and spectrumRows share the one from rowBody(), so state left by one row is
// still there in the next.
class TestBodyCommands : public QObject {
    Q_OBJECT

    QTemporaryDir work;
    // The working folder belongs to the whole process, so the one found at the start is kept and
    // put back by cleanupTestCase().
    QString oldCwd;
    // One window for all rows of a table: every window costs seconds under the sanitizers,
    // and each row sets up the state it reads.
    std::unique_ptr<Body> rowsBody;
    Body& rowBody()
    {
        // Built at the first row that asks for it, so a run limited to other tests does not pay
        // for this window.
        if (!rowsBody) {
            rowsBody = newOfflineBody();
            settle(50);
        }
        return *rowsBody;
    }

    // Runs one line; returns the completions reported within the wait (the slot's own and
    // those of loaders it started).
    QList<int> run(Body& b, const QString& line, bool inRem = false, int waitMs = 0)
    {
        // The spy has to exist before the slot is called, because a command may report its
        // completion from inside execCmdSlot().
        QSignalSpy spy(&b, &Body::finishBatchExec);
        b.execCmdSlot(CmdLine(line), inRem);
        // A longer waitMs gives a late or second report time to arrive and be counted, which
        // matters where the test expects one report or none.
        settle(waitMs);
        return completionIds(spy);
    }

    // Runs a load and waits for its loader's report.
    QList<int> runLoad(Body& b, const QString& line)
    {
        QSignalSpy spy(&b, &Body::finishBatchExec);
        b.execCmdSlot(CmdLine(line), false);
        // wait() is true only for a signal that arrives while it waits. A report already made
        // inside the slot leaves it false, so isEmpty() tells a real timeout from an early
        // completion. On a timeout the empty list makes the caller's comparison fail.
        if (!spy.wait(10000) && spy.isEmpty())
            return {};
        // Goes on listening after the first report, so that a duplicate shows up as a second id in
        // the list.
        settle(50);
        return completionIds(spy);
    }

private slots:
    void initTestCase()
    {
        fillBatchKeywordTables();
        QVERIFY(work.isValid());
        // Must be read before the working folder is changed below.
        oldCwd = QDir::currentPath();
        // Pattern loads without a folder list the working folder; saves write into it.
        QDir::setCurrent(work.path());
    }
    // Qt Test runs this before each test function and before each row of a table, so settings
    // loaded by one test do not reach the next. The shared window of rowBody() is not rebuilt by
    // it.
    void init() { resetConfig(); }
    void cleanupTestCase()
    {
        // The window is deleted here, while the application object still exists and before the
        // folder and the settings it ran under are put back. Left to the destructor of the test
        // object it would outlive both.
        rowsBody.reset();
        QDir::setCurrent(oldCwd);
        resetConfig();
    }

    // ---- frame ----

    void sweep_data()
    {
        QTest::addColumn<QString>("params");
        QTest::addColumn<bool>("inRem");
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<bool>("withStack");
        QTest::newRow("word alone") << QString() << false << false << false;
        QTest::newRow("word alone, reversed") << QString() << false << true << false;
        // Five words that are not numbers: numeric commands read them as 0, and load commands take
        // "x" as the mode and the rest as file names.
        QTest::newRow("five parameters") << QStringLiteral(" x y z w v") << false << false << false;
        QTest::newRow("five parameters, reversed") << QStringLiteral(" x y z w v") << false << true << false;
        QTest::newRow("in a comment block") << QStringLiteral(" x y z w v") << true << false << false;
        // Scans and a calibration really start, and meet the later words running.
        QTest::newRow("with a stack, reversed") << QString() << false << true << true;
    }

    // Runs each command id once on a single window, so a command also meets whatever state the
    // earlier ones left. The reversed rows give the same commands a different history. For each
    // one the completion ids and the number of new error lines are checked, and at the end the
    // totals.
    void sweep()
    {
        QFETCH(QString, params);
        QFETCH(bool, inRem);
        QFETCH(bool, reversed);
        QFETCH(bool, withStack);
        QTemporaryDir dir;
        // Saving words write into the working folder and pattern loads list it, so each row gets a
        // folder of its own.
        QDir::setCurrent(dir.path());
        auto body = newOfflineBody();
        Body& b = *body;
        settle(50);
        b.batchCtrl->BatchLogs->clear();   // the start-up batch has ended
        // Known values for the check at the end. In the comment-block row "x" would be read as 0,
        // so a width command that acted there would turn the 3 into 0.
        b.vHWidth_->setText("3");
        b.aHWidth_->setText("3");
        if (withStack) {
            QStringList files;
            // Twenty 8 x 8 images with values from 1000 up to 2900 in steps of 100. The two-digit
            // numbers, s00 to s19, make name order equal image order.
            for (int i = 0; i < 20; i++) {
                files << dir.filePath(QStringLiteral("s%1.tif").arg(i, 2, 10, QChar('0')));
                QVERIFY(writeTiff(files.last(), 8, 8, quint16(1000 + 100 * i)));
            }
            QCOMPARE(runLoad(b, "load_I1_files NEW " + files.join(' ')), QList<int>({EX_LOAD_I1_FILES}));
            QCOMPARE(b.i1Images.size(), 20);
            b.analyzer->Sel2DADEdgeA->setChecked(true);
        }
        QSignalSpy finishing(&b, &Body::finishing);
        // Collects over the whole loop, while the spy inside the loop sees one command only. A
        // report that comes after its command was checked is therefore still found in the final
        // count.
        QSignalSpy all(&b, &Body::finishBatchExec);
        int expectedTotal = 0;
        // Ids run from 0 without gaps, and EX_NOT_EX_CMD is one past the last of them as well as
        // the completion that stands for an error. Reversed, k = 0 gives the id EX_NOT_EX_CMD - 1.
        for (int k = 0; k < EX_NOT_EX_CMD; k++) {
            const int id = reversed ? EX_NOT_EX_CMD - 1 - k : k;
            const QString word = exCmdName(id);
            // In a comment block the id does not matter: each word, quit included, completes as
            // EX_NOT_EX_CMD.
            int expected = inRem ? int(EX_NOT_EX_CMD) : expectedCompletion(id, !params.isEmpty());
            const bool scanWord = id == EX_ANALYZER_EXEC_2DA || id == EX_ANALYZER_EXEC_LCF
                                  || id == EX_ANALYZER_EXEC_ELEMS || id == EX_ANALYZER_EXEC_RA;
            // The stack is looked at again for each word, since earlier words may have emptied it.
            // Whichever scan word started the scan, the completion is that of the LCF word.
            if (withStack && scanWord && !inRem && !b.i1Images.isEmpty())
                expected = EX_ANALYZER_EXEC_LCF;
            const int errsBefore = errLines(b);
            QSignalSpy spy(&b, &Body::finishBatchExec);
            b.execCmdSlot(CmdLine(word + params), inRem);
            // Waits only if the slot has not reported by itself; waiting after that would look for
            // a second signal and run into the timeout. The limit is much longer with a stack, as
            // real scans run then.
            if (expected >= 0 && spy.isEmpty())
                spy.wait(withStack ? 120000 : 10000);
            // Loads get a longer pause, so that a second report from a loader falls into this
            // command's spy.
            settle(expected == EX_LOAD_I1_FILES || expected == EX_LOAD_I0_FILES ? 200 : 20);
            const QList<int> ids = completionIds(spy);
            const QString what = word + params;
            // Counted before the refused-scan case below. That case swaps one report for another,
            // so the total stays right.
            expectedTotal += expected < 0 ? 0 : 1;
            QList<int> want = expected < 0 ? QList<int>() : QList<int>({expected});
            // A scan that the earlier words left without an analysis is refused.
            if (withStack && scanWord && ids == QList<int>({EX_NOT_EX_CMD}))
                want = ids, expected = EX_NOT_EX_CMD;
            // Compared by hand instead of with QCOMPARE, so the message can name the command and
            // list the ids that came.
            if (ids != want) {
                QStringList got;
                for (int i : ids)
                    got << QString::number(i);
                QFAIL(qPrintable(what + ": got [" + got.join(',') + "]"));
            }
            // The same completion id has two meanings: outside a comment block it comes with one
            // "Err: " line, inside one it comes with none.
            const bool errReport = expected == EX_NOT_EX_CMD && !inRem;
            QVERIFY2(errLines(b) == errsBefore + (errReport ? 1 : 0), qPrintable(what));
        }
        settle(200);
        // No late second report from any command.
        QCOMPARE(all.count(), expectedTotal);
        // quit runs once per sweep and emits the signal once; the loop goes on with the other
        // words on the same window.
        QCOMPARE(finishing.count(), inRem ? 0 : 1);
        QVERIFY(!b.analyzer->contAccess);
        if (inRem) {
            QCOMPARE(b.vHWidth_->text(), QString("3"));
            QCOMPARE(b.aHWidth_->text(), QString("3"));
        }
        // Leaves the row's folder before dir removes it at the end of the scope.
        QDir::setCurrent(work.path());
    }

    void quitInAnyCaseEndsWithoutReport()
    {
        auto body = newOfflineBody();
        settle(50);
        QSignalSpy finishing(body.get(), &Body::finishing);
        // Upper case shows that the word is looked up without regard to case. The 100 ms wait
        // gives an unwanted completion time to appear.
        QCOMPARE(run(*body, "QUIT", false, 100), QList<int>());
        QCOMPARE(finishing.count(), 1);
        // Inside a comment block "quit" is not even looked up.
        QCOMPARE(run(*body, "quit", true, 50), QList<int>({EX_NOT_EX_CMD}));
        // Still 1: the line in the comment block added no second signal.
        QCOMPARE(finishing.count(), 1);
    }

    void errorReportNamesTheLine()
    {
        auto body = newOfflineBody();
        settle(50);
        body->batchCtrl->BatchLogs->clear();
        DebugCapture dbg;
        // The part from "#" on is cut off before the report, but the blank in front of it stays.
        // That is why the expected text ends in "1 " and a line break.
        QCOMPARE(run(*body, "analyzer_select_main_mode_sumUp 1 # c"), QList<int>({EX_NOT_EX_CMD}));
        QCOMPARE(body->batchCtrl->BatchLogs->toPlainText(),
                 QString("Err: analyzer_select_main_mode_sumUp 1 \n"));
        QVERIFY(!dbg.has("not built yet"));
        // Every id has its action now.
        QCOMPARE(run(*body, "analyzer_set_fixed_scale 1"), QList<int>({EX_ANALYZER_SET_FIXED_SCALE}));
        QCOMPARE(dbg.count("not built yet"), 0);
    }

    void loadWithoutFileNameReportsAtOnce()
    {
        auto body = newOfflineBody();
        settle(50);
        body->batchCtrl->BatchLogs->clear();
        QSignalSpy requests(body.get(), &Body::loadI1Files);
        // The serial and the request spy together show that a refused load neither reached the
        // loader nor cleared the stack. The single parameter "c.tif" is taken as the mode, which
        // leaves no file name.
        const int serial = body->i1Serial;
        QCOMPARE(run(*body, "load_I1_files c.tif", false, 100), QList<int>({EX_NOT_EX_CMD}));
        QCOMPARE(requests.count(), 0);
        QCOMPARE(body->i1Serial, serial);
        QCOMPARE(body->batchCtrl->BatchLogs->toPlainText(), QString("Err: load_I1_files c.tif\n"));
    }

    void extraParametersAreIgnored()
    {
        auto body = newOfflineBody();
        // Read before the command runs. Only the first field may change to 5, so the spare 6 and 7
        // must not land in the neighbouring fields.
        const QStringList before = mainState(*body, "widths").split(',');
        QCOMPARE(run(*body, "set_view_w 5 6 7"), QList<int>({EX_SET_VIEW_W}));
        QCOMPARE(mainState(*body, "widths"), QStringList({"5", before[1], before[2], before[3]}).join(','));
    }

    // Each text goes through all three readers, so a row shows side by side how the same parameter
    // is taken as a flag, an integer and a real number.
    void readers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("integer");
        QTest::addColumn<double>("real");
        QTest::newRow("1") << "1" << true << 1 << 1.0;
        QTest::newRow("01") << "01" << true << 1 << 1.0;
        QTest::newRow("+1") << "+1" << true << 1 << 1.0;
        // The flag follows the integer reading. "1.0" is not an integer, so it is off, though the
        // real reader gives 1.
        QTest::newRow("1.0") << "1.0" << false << 0 << 1.0;
        QTest::newRow("yes") << "yes" << false << 0 << 0.0;
        QTest::newRow("true") << "true" << false << 0 << 0.0;
        // Only the integer value 1 means on; other non-zero numbers are off.
        QTest::newRow("2") << "2" << false << 2 << 2.0;
        QTest::newRow("empty") << "" << false << 0 << 0.0;
        QTest::newRow("0") << "0" << false << 0 << 0.0;
        // One more than the largest 32-bit int. The integer reader gives 0 and does not wrap or
        // clip, while the real reader keeps the value.
        QTest::newRow("beyond int") << "2147483648" << false << 0 << 2147483648.0;
        QTest::newRow("abc") << "abc" << false << 0 << 0.0;
        QTest::newRow("-3") << "-3" << false << -3 << -3.0;
        // The whole text has to be a number with a decimal point; the leading 1 is not taken on
        // its own.
        QTest::newRow("comma") << "1,5" << false << 0 << 0.0;
        // Qt's own conversion accepts "nan" and "inf" as numbers, so the 0 expected here means
        // that the reader lets only finite values through.
        QTest::newRow("nan") << "nan" << false << 0 << 0.0;
        QTest::newRow("inf") << "inf" << false << 0 << 0.0;
        QTest::newRow("overflow") << "1e999" << false << 0 << 0.0;
        QTest::newRow("exponent") << "1e3" << false << 0 << 1000.0;
        // Quoting can keep blanks inside a parameter, and they are dropped before the number is
        // read.
        QTest::newRow("blanks of a quoted item") << " 7 " << false << 7 << 7.0;
    }

    void readers()
    {
        QFETCH(QString, text);
        QFETCH(bool, flag);
        QFETCH(int, integer);
        QFETCH(double, real);
        QCOMPARE(batchFlag(text), flag);
        QCOMPARE(batchInt(text), integer);
        QCOMPARE(batchReal(text), real);
    }

    void numbersAreWrittenShort()
    {
        // Six significant digits are kept. 1234567 has seven, so it is rounded and written with an
        // exponent.
        QCOMPARE(batchRealText(1234567), QString("1.23457e+06"));
        QCOMPARE(batchRealText(0.5), QString("0.5"));
        QCOMPARE(batchIntText(-12), QString("-12"));
    }

    void startUpBatchTakesEveryBatchDefinition()
    {
        QTemporaryDir dir;
        QFile inc(dir.filePath("inc.cfg"));
        QVERIFY(inc.open(QIODevice::WriteOnly));
        inc.write("batch c\n");
        inc.close();
        QFile main(dir.filePath("main.cfg"));
        QVERIFY(main.open(QIODevice::WriteOnly));
        // The keyword appears in both cases, and the include comes last, so the definition from
        // inc.cfg has to follow a and b.
        main.write("USE_TCP 0\nUSE_SERVER 0\nbatch a\nBATCH b\ninclude " + inc.fileName().toUtf8() + "\n");
        main.close();
        // Starts from default settings, so that batch definitions can come only from the arguments
        // and the two files given here.
        static_cast<Cfg&>(globalCfg) = Cfg();
        // argv points into these arrays, so they have to stay alive for as long as argv is used.
        QByteArray a0("lumora"), a1("-batch"), a2("d");
        char* argv[] = {a0.data(), a1.data(), a2.data()};
        globalCfg.load(3, argv, true, main.fileName(), {});
        // Filled inside the block below and checked after it, when the window is already gone.
        QStringList sent;
        {
            Body body;
            // Attached before runStartupBatch(), which hands over the whole batch in one signal.
            QSignalSpy spy(body.batchCtrl, &BatchCtrl::doDispatchCmds);
            body.runStartupBatch();
            QCOMPARE(spy.count(), 1);
            sent = spy.at(0).at(0).toStringList();
        }
        // Three lines from the two files plus the end mark. The "d" given on the command line is
        // not among the lines sent.
        QCOMPARE(sent.size(), 4);
        for (int i = 0; i < 3; i++)
            QCOMPARE(sent.at(i).trimmed(), QString(QChar('a' + i)));
        QCOMPARE(sent.last(), QString(":end"));
    }

    void everyWordAsOneBatchThroughTheInterpreter()
    {
        QTemporaryDir dir;
        QDir::setCurrent(dir.path());
        auto body = newOfflineBody();
        Body& b = *body;
        // The start-up batch also ends its log with "end". Without this wait its last line could
        // come after the clear() and be taken for the end of the batch under test.
        QTRY_VERIFY(b.batchCtrl->BatchLogs->toPlainText().endsWith("end\n"));
        b.batchCtrl->BatchLogs->clear();
        QSignalSpy finishing(&b, &Body::finishing);
        QStringList lines;
        int noAction = 0;
        // Stops before EX_QUIT, so the batch does not contain quit and the finishing signal must
        // not appear.
        for (int id = 0; id < EX_QUIT; id++) {
            lines << exCmdName(id);
            // Sent without parameters, the words that end as errors are the two plain loads, the
            // sum-up mode and the four scan words. Each of them owes one "Err: " line.
            noAction += expectedCompletion(id, false) == EX_NOT_EX_CMD ? 1 : 0;
        }
        lines << ":end";
        b.batchCtrl->dispatchCmds(lines);
        QTRY_VERIFY_WITH_TIMEOUT(b.batchCtrl->BatchLogs->toPlainText().endsWith("end\n"), 60000);
        QCOMPARE(errLines(b), noAction);
        QCOMPARE(finishing.count(), 0);
        QDir::setCurrent(work.path());
    }

    // ---- data files and energies ----

    void panelRows_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("cut_f_i0") << QStringList{"cut_f_i0 7"} << "I0.CutFirst" << "7";
        // Writes different values to the two panels and reads the one that was not written last,
        // which shows that they do not share a field.
        QTest::newRow("cut_f_i0 leaves I1") << QStringList{"cut_f_i1 0", "cut_f_i0 8"} << "I1.CutFirst" << "0";
        QTest::newRow("cut_l_i1") << QStringList{"cut_l_i1 -2"} << "I1.CutLast" << "-2";
        QTest::newRow("skip_i1 0") << QStringList{"skip_i1 0"} << "I1.Skip" << "0";
        // An unreadable number is written as 0; the old text is not kept.
        QTest::newRow("skip_i0 bad") << QStringList{"skip_i0 x"} << "I0.Skip" << "0";
        QTest::newRow("show_latest_i1") << QStringList{"show_latest_i1 1"} << "I1.ShowLatest" << "on";
        // The box is switched on first, so that "off" can only come from the second line, where
        // "yes" is not a flag.
        QTest::newRow("show_latest_i0 off") << QStringList{"show_latest_i0 1", "show_latest_i0 yes"}
                                            << "I0.ShowLatest" << "off";
        QTest::newRow("Use_I0") << QStringList{"Use_I0 0"} << "UseI0" << "off";
        QTest::newRow("pattern 2") << QStringList{"set_i1_energy_pattern [0-9]+keV"} << "I1.Pattern"
                                   << "[0-9]+keV";
        QTest::newRow("pattern sets no factor") << QStringList{"eng_by_name_factor_i1 3",
                                                               "set_i1_energy_pattern [0-9]+keV"}
                                                << "I1.Factor" << "3";
        QTest::newRow("3 and 19 are one") << QStringList{"eng_by_name_reg_exp_i0 a_b"} << "I0.Pattern" << "a_b";
        // The field receives the short form of the number, not the text that was typed.
        QTest::newRow("factor") << QStringList{"eng_by_name_factor_i1 1234567"} << "I1.Factor" << "1.23457e+06";
        QTest::newRow("factor nan") << QStringList{"eng_by_name_factor_i0 nan"} << "I0.Factor" << "0";
        // The parameter 0 still selects this mode. Calculation was chosen first so that the switch
        // can be seen.
        QTest::newRow("by name with 0") << QStringList{"eng_by_calc_i0 1", "eng_by_name_i0 0"}
                                        << "I0.FromFileName" << "on";
        // A mode is left by choosing another one; a 0 does not uncheck it.
        QTest::newRow("calc 0 keeps the checked one") << QStringList{"eng_by_calc_i1 1", "eng_by_calc_i1 0"}
                                                      << "I1.FromFileNum" << "on";
        // The number counts steps from the base: 8000 + 10 * 2 = 8020.
        QTest::newRow("base recomputes end")
            << QStringList{"eng_calc_num_i1 10", "eng_calc_delta_i1 2", "eng_calc_base_i1 8000"}
            << "I1.End" << "8020";
        QTest::newRow("base written") << QStringList{"eng_calc_base_i1 8000"} << "I1.Start" << "8000";
        QTest::newRow("num abc") << QStringList{"eng_calc_num_i1 abc"} << "I1.NumOfPoints" << "0";
        // Setting the end keeps base and number and adjusts the step: (140 - 100) / 4 = 10.
        QTest::newRow("end recomputes delta")
            << QStringList{"eng_calc_base_i0 100", "eng_calc_num_i0 4", "eng_calc_end_i0 140"}
            << "I0.Delta" << "10";
        QTest::newRow("even in deg") << QStringList{"eng_calc_even_in_deg_i0 1"} << "I0.EvenInAngle" << "on";
        QTest::newRow("even in eng 0 keeps")
            << QStringList{"eng_calc_even_in_eng_i1 1", "eng_calc_even_in_eng_i1 0"}
            << "I1.EvenInEnergy" << "on";
        QTest::newRow("unit keV") << QStringList{"eng_calc_disp_unit_i1 1"} << "I1.DisplayUnit" << "1";
        // An index outside the list is ignored, so the unit chosen by the first line stays. The
        // next row does the same with a negative index.
        QTest::newRow("unit 5") << QStringList{"eng_calc_disp_unit_i0 1", "eng_calc_disp_unit_i0 5"}
                                << "I0.DisplayUnit" << "1";
        QTest::newRow("unit -1") << QStringList{"eng_calc_disp_unit_i0 2", "eng_calc_disp_unit_i0 -1"}
                                 << "I0.DisplayUnit" << "2";
        // Without a name the path field is emptied, but the energy mode stays as it was. A name
        // that cannot be opened, as in the last row, does switch the mode.
        QTest::newRow("ref empty") << QStringList{"eng_by_calc_i1 1", "eng_by_ref_i1"} << "I1.RefFilePath" << "";
        QTest::newRow("ref empty keeps the mode") << QStringList{"eng_by_calc_i1 1", "eng_by_ref_i1"}
                                                  << "I1.FromFileNum" << "on";
        QTest::newRow("ref missing file") << QStringList{"eng_by_ref_i0 no-such.dat"} << "I0.FromRefFile"
                                          << "on";
    }

    void panelRows()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, key);
        QFETCH(QString, value);
        Body* body = &rowBody();
        for (const QString& l : lines) {
            // The expected completion is looked up from the line itself, so a row lists only its
            // commands and the state they should reach.
            const EX_CMD_ID id = exCmdIdOf(CmdLine(l));
            QCOMPARE(run(*body, l), QList<int>({int(id)}));
        }
        QCOMPARE(panelState(*body, key), value);
    }

    void refFileIsRead()
    {
        auto body = newOfflineBody();
        DebugCapture dbg;
        run(*body, "eng_by_ref_i0 no-such.dat");
        QVERIFY(dbg.has("no-such.dat"));
        QCOMPARE(panelState(*body, "I0.RefFilePath"), QString("no-such.dat"));
        // The message buffer is shared by the whole test. It is emptied so that the next check
        // sees only what the command without a name writes.
        captured.clear();
        run(*body, "eng_by_ref_i0");
        QVERIFY(!dbg.has("Can't open"));
        QCOMPARE(panelState(*body, "I0.RefFilePath"), QString());
    }

    void loads_data()
    {
        QTest::addColumn<QString>("line");      // <dir> stands for the fixture folder
        QTest::addColumn<QStringList>("files"); // of the request, <dir> likewise
        QTest::addColumn<bool>("i1");
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<int>("completion");
        QTest::newRow("new") << "load_I1_files new a.tif b.tif" << QStringList{"a.tif", "b.tif"} << true
                             << true << 4;
        QTest::newRow("add") << "load_I1_files add c.tif" << QStringList{"c.tif"} << true << false << 4;
        QTest::newRow("I0 New") << "load_I0_files New a.tif" << QStringList{"a.tif"} << false << true << 5;
        // This row and the next expect the same list, so the separator after the folder is
        // optional. The filter ignores case, as c.TIF shows, and so does the sorting, which puts A
        // before b.
        QTest::newRow("pattern with separator")
            << "load_I1_files_of_pattern NEW <dir>/ *.tif"
            << QStringList{"<dir>/A.tif", "<dir>/b.tif", "<dir>/c.TIF"} << true << true << 4;
        QTest::newRow("pattern without separator")
            << "load_I1_files_of_pattern NEW <dir> *.tif"
            << QStringList{"<dir>/A.tif", "<dir>/b.tif", "<dir>/c.TIF"} << true << true << 4;
        // Without a filter all four files are listed, but not the sub-folder.
        QTest::newRow("pattern, every file")
            << "load_I0_files_of_pattern add <dir>"
            << QStringList{"<dir>/A.tif", "<dir>/b.tif", "<dir>/c.TIF", "<dir>/d.txt"} << false << false << 5;
        // A file needs to match only one of the filters. The result is sorted by name over both,
        // so b.tif comes first although its filter is given second.
        QTest::newRow("pattern, two filters")
            << "load_I1_files_of_pattern add <dir>/ *.txt b*"
            << QStringList{"<dir>/b.tif", "<dir>/d.txt"} << true << false << 4;
        // A missing folder gives an empty request, yet the loader still reports and the old stack
        // is still cleared.
        QTest::newRow("pattern, missing folder")
            << "load_I0_files_of_pattern NEW <dir>/missing/ *.tif" << QStringList{} << false << true << 5;
    }

    void loads()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, files);
        QFETCH(bool, i1);
        QFETCH(bool, cleared);
        QFETCH(int, completion);
        QTemporaryDir dir;
        // Created out of name order and with mixed case, so the expected lists depend on the
        // sorting and not on the order of creation.
        for (const char* n : {"b.tif", "A.tif", "c.TIF", "d.txt"}) {
            QFile f(dir.filePath(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A folder whose name matches "*.tif"; it must not turn up in any file list.
        QVERIFY(QDir(dir.path()).mkdir("x.tif"));
        const QString d = dir.path();
        for (QString& f : files)
            f.replace("<dir>", d);

        Body& b = rowBody();
        QSignalSpy requests(&b, i1 ? &Body::loadI1Files : &Body::loadI0Files);
        // Read before the load. The serial changes when the stack is cleared, so comparing it
        // later tells "new" from "add".
        const int serial = i1 ? b.i1Serial : b.i0Serial;
        QCOMPARE(runLoad(b, QString(line).replace("<dir>", d)), QList<int>({completion}));
        QCOMPARE(requests.count(), 1);
        // Argument 0 of the request holds the file names and argument 7 the id that the loader
        // reports when it is done.
        QCOMPARE(requests.at(0).at(0).toStringList(), files);
        QCOMPARE(requests.at(0).at(7).value<EX_CMD_ID>(), EX_CMD_ID(completion));
        QCOMPARE((i1 ? b.i1Serial : b.i0Serial) != serial, cleared);
    }

    // ---- spectrum settings, display, position, saving ----

    void spectrumRows_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // set_band_w writes the view width and the analyze width together, while the heights stay
        // at 1.
        QTest::newRow("band w") << QStringList{"set_band_h 1", "set_view_h 1", "set_band_w 5"} << "widths"
                                << "5,1,5,1";
        QTest::newRow("band w abc") << QStringList{"set_band_h 2", "set_band_w abc"} << "widths" << "0,2,0,2";
        QTest::newRow("view w only") << QStringList{"set_band_w 1", "set_band_h 1", "set_view_w 5"} << "widths"
                                     << "5,1,1,1";
        QTest::newRow("view h, analyze w h")
            << QStringList{"set_band_w 1", "set_band_h 1", "set_view_h 4", "set_analyze_w 6", "set_analyze_h 7"}
            << "widths" << "1,4,6,7";
        QTest::newRow("fluo") << QStringList{"set_fluo_type 1"} << "FluoType" << "on";
        QTest::newRow("suggest elm 01") << QStringList{"Suggest_Elm 01"} << "UseSuggestElm" << "on";
        // Energies are stored as typed, so the ".0" survives and, in a later row, even "abc" does.
        // This differs from the numeric fields, which are rewritten.
        QTest::newRow("edge eV as written") << QStringList{"Suggesting_Edge_eV 8979.0"} << "SuggestingEeV"
                                            << "8979.0";
        QTest::newRow("pre end") << QStringList{"Suggesting_Pre_End_eV -30"} << "DPreE" << "-30";
        QTest::newRow("post start") << QStringList{"Suggesting_Post_Start_eV abc"} << "DPostS" << "abc";
        // An unknown element has no edge energy, so the value already in the field is kept.
        QTest::newRow("no element keeps eV") << QStringList{"Suggesting_Edge_eV 1", "Suggesting_Elm Xx"}
                                             << "SuggestingEeV" << "1";
        // An edge index outside the list clears the selection, as the next row shows, but leaves
        // the energy field untouched.
        QTest::newRow("edge 7 keeps eV") << QStringList{"Suggesting_Edge_eV 1", "Suggesting_Edge 7"}
                                         << "SuggestingEeV" << "1";
        QTest::newRow("edge 7 unselects") << QStringList{"Suggesting_Edge 7"} << "SuggestingEdge" << "-1";
        QTest::newRow("e bins") << QStringList{"set_e_bins 3"} << "EBins" << "3";
        QTest::newRow("e bins bad") << QStringList{"set_e_bins 1.5"} << "EBins" << "0";
        QTest::newRow("qs fitted") << QStringList{"select_qs_fitted_eShift 1"} << "QuadSurfFittedEShift" << "on";
        QTest::newRow("normalize 0") << QStringList{"xafs_view_normalize 1", "xafs_view_normalize 0"}
                                     << "Normalized" << "off";
        QTest::newRow("e correct") << QStringList{"xafs_view_enerugy_correction 1"} << "ECorrect" << "on";
        QTest::newRow("disp 2") << QStringList{"select_disp_image 2"} << "display" << "2";
        // No display has the number 4, so the choice made by the first line stays.
        QTest::newRow("disp 4 changes nothing") << QStringList{"select_disp_image 1", "select_disp_image 4"}
                                                << "display" << "1";
        // i0 is selected first, so that arriving at 0 is a real change.
        QTest::newRow("disp i1") << QStringList{"select_disp_image_i0", "select_disp_image_i1"} << "display"
                                 << "0";
        QTest::newRow("disp i0") << QStringList{"select_disp_image_i0"} << "display" << "1";
        QTest::newRow("disp eShift") << QStringList{"select_disp_image_eShift"} << "display" << "2";
        QTest::newRow("disp analyzed") << QStringList{"select_disp_image_analyzed"} << "display" << "3";
    }

    void spectrumRows()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, key);
        QFETCH(QString, value);
        Body* body = &rowBody();
        for (const QString& l : lines) {
            const EX_CMD_ID id = exCmdIdOf(CmdLine(l));
            QCOMPARE(run(*body, l), QList<int>({int(id)}));
        }
        QCOMPARE(mainState(*body, key), value);
    }

    void suggestedElementSetsTheEdgeEnergy()
    {
        auto body = newOfflineBody();
        run(*body, "Suggesting_Elm Fe");
        run(*body, "Suggesting_Edge 0");
        // 26 is the atomic number of iron. The position in the edge list is also the index into
        // edgeKeV, and the table is in keV while the field is in eV, hence the factor 1000.
        const double kEdge = victoreenRowOf(26).edgeKeV[0] * 1000;
        QCOMPARE(body->SuggestingEeV->text(), QString::number(kEdge, 'g', 6));
        run(*body, "Suggesting_Edge 1");
        QCOMPARE(body->SuggestingEeV->text(),
                 QString::number(victoreenRowOf(26).edgeKeV[1] * 1000, 'g', 6));
    }

    void oddSquareEmitsOnChangeOnly()
    {
        auto body = newOfflineBody();
        // Puts the setting into a known state before the spy exists, so a signal from this step is
        // not counted.
        run(*body, "set_odd_square 0");
        QSignalSpy spy(body.get(), &Body::oddSquareUpdated);
        run(*body, "set_odd_square 1");
        // The same value a second time must not emit again.
        run(*body, "set_odd_square 1");
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QVERIFY(body->OddSquare->isChecked());
    }

    void displayAndSaving()
    {
        // One window at a fixed size with a 100 x 100 stack of three images.
        QTemporaryDir dir;
        QStringList files;
        for (int i = 0; i < 3; i++) {
            files << dir.filePath(QStringLiteral("img%1.tif").arg(i));
            // Each image has its own value, 1000, 2000 or 3000, so comparing pixel data later
            // shows which one is displayed.
            QVERIFY(writeTiff(files.last(), 100, 100, quint16(1000 * (i + 1))));
        }
        auto body = newOfflineBody();
        Body& b = *body;
        // Keeps the layout from resizing the image area, so the view numbers below do not depend
        // on the screen.
        b.dispA->setFixedSize(600, 600);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QCOMPARE(runLoad(b, "load_I1_files NEW " + files.join(' ')), QList<int>({EX_LOAD_I1_FILES}));
        QCOMPARE(b.i1Images.size(), 3);
        QCOMPARE(b.dispA->size(), QSize(600, 600));

        QCOMPARE(run(b, "scale_reset"), QList<int>({EX_SCALE_RESET}));
        QCOMPARE(view(b.dispA), QString("0,0,100,100"));
        QCOMPARE(run(b, "move_position 10 20", false, 50), QList<int>({EX_MOVE_POSITION}));
        QCOMPARE(b.curX, 10);
        QCOMPARE(b.curY, 20);

        QCOMPARE(run(b, "select_region 10 20 5 8"), QList<int>({EX_SELECT_REGION}));
        // The four parameters are two corners, (10,20) and (5,8), and the size is second minus
        // first: 5 - 10 = -5 and 8 - 20 = -12.
        QCOMPARE(area(b.dispA), QString("10,20,-5,-12"));
        QVERIFY(b.dispA->areaSelected);
        QCOMPARE(run(b, "zoom_in"), QList<int>({EX_ZOOM_IN}));
        // Zooming turns the signed region into a normal rectangle: its left top corner is (5,8)
        // and its size 5 x 12.
        QCOMPARE(view(b.dispA), QString("5,8,5,12"));

        // The range command moves the ends of the colour bar but not its two markers, so their
        // values are kept here for comparison.
        const QVector<double> markers = {b.CBar->lo, b.CBar->hi};
        QCOMPARE(run(b, "cbar_set_range 0 100"), QList<int>({EX_CBAR_SET_RANGE}));
        QCOMPARE(b.CBar->min, 0.0);
        QCOMPARE(b.CBar->max, 100.0);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((QVector<double>{b.CBar->lo, b.CBar->hi}), markers);
        QCOMPARE(run(b, "cbar_set_all"), QList<int>({EX_CBAR_SET_ALL}));

        QCOMPARE(run(b, "scale_reset"), QList<int>({EX_SCALE_RESET}));
        QCOMPARE(run(b, "seek_image 1", false, 50), QList<int>({EX_SEEK_IMAGE}));
        // Image numbers start at 0, so 1 is the second image of the stack.
        QCOMPARE(b.dispA->data, b.i1Images.at(1));
        QCOMPARE(b.ImgNo->text(), QString("1"));
        const QString s = dir.filePath("s.png");
        QCOMPARE(run(b, "save_image " + s), QList<int>({EX_SAVE_IMAGE}));
        // One save gives three files next to each other: the image, its colour bar and an info
        // file.
        QVERIFY(!QImage(s).isNull());
        QVERIFY(!QImage(dir.filePath("s-cBar.png")).isNull());
        QVERIFY(QFile::exists(dir.filePath("s.info")));
        QCOMPARE(run(b, "save_image_w_num " + s + " 007"), QList<int>({EX_SAVE_IMAGE_W_NUM}));
        // The number is used as text, so its leading zeros stay in the file name.
        QVERIFY(!QImage(dir.filePath("s-007.png")).isNull());

        // No map yet: nothing written, and the command completes all the same.
        DebugCapture dbg;
        const QString m = dir.filePath("m.tif");
        QCOMPARE(run(b, "save_data_as_tiff " + m), QList<int>({EX_SAVE_DATA_AS_TIFF}));
        QVERIFY(!QFile::exists(m));
        // The missing map shows only as a message, since the completion is the same as for a
        // successful save.
        QVERIFY(!captured.isEmpty());
        QCOMPARE(run(b, "save_all_images " + dir.filePath("all.png")), QList<int>({EX_SAVE_ALL_IMAGES}));
        QVERIFY(!QFile::exists(dir.filePath("all-0-0.png")));

        // The dark area takes the selection, which is then recalled.
        QCOMPARE(run(b, "select_region 1 2 11 12"), QList<int>({EX_SELECT_REGION}));
        QCOMPARE(run(b, "set_i1_dark_area"), QList<int>({EX_SET_I1_DARK_AREA}));
        QVERIFY(b.i1DarkAreaOn);
        // The selection was given as corners (1,2) and (11,12), while the stored rectangle holds
        // position and size, hence 10 by 10.
        QCOMPARE(b.i1DarkArea, QRectF(1, 2, 10, 10));
        QCOMPARE(run(b, "clear_i1_dark_area"), QList<int>({EX_CLEAR_I1_DARK_AREA}));
        QVERIFY(!b.i1DarkAreaOn);
        // Outside the stack only the slider and the number move.
        QCOMPARE(run(b, "seek_image 9", false, 50), QList<int>({EX_SEEK_IMAGE}));
        // The stack has only images 0 to 2, so number 9 leaves image 1 on display while the number
        // field shows 9.
        QCOMPARE(b.dispA->data, b.i1Images.at(1));
        QCOMPARE(b.ImgNo->text(), QString("9"));
        b.hide();
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated meta-object code has to be
// included here, after the class; without it the test does not link.
LUMORA_TEST_MAIN(TestBodyCommands)
#include "tst_BodyCommands.moc"
