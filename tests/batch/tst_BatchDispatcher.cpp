/*
 * Runs the batch interpreter against a recording executor and compares two traces: the log lines
 * and the commands sent. In Rig, commands and completion reports travel over queued connections,
 * and run() turns the event loop until the interpreter is idle. Tests that set reply to false hold
 * a command open and release it by calling finishBatchExec themselves, which makes waiting, queued
 * batches and stopping observable. The keyword tables are filled once before the first test. The
 * last two tests put the interpreter on a worker thread, the second one with the real editor
 * attached.
 */
#include "TestCommon.h"

#include "BatchCtrl.h"
#include "BatchDispatcher.h"
#include "BatchKeywords.h"
#include "Globals.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QThread>

namespace {
// Stands in for the main window's executor: records each command and reports it finished
// on a later turn of the event loop, as the queued connection across threads does.
class Executor : public QObject {
    Q_OBJECT
public:
    QStringList cmds;   // "word params..." plus " [rem]" for commands inside a comment block
    // The line as it was read, before substitution. It shares its index with cmds and threads,
    // since the slot appends to all three.
    QStringList orgs;
    QList<QThread*> threads;
    // When false, commands are recorded but not reported, so the interpreter stays waiting until a
    // test reports for it.
    bool reply = true;
signals:
    void finishBatchExec(int id);
public slots:
    void execCmdSlot(CmdLine cmd, bool inRem)
    {
        QString t = cmd.cmd;
        if (!cmd.params.isEmpty())
            t += QLatin1Char(' ') + cmd.params.join(QLatin1Char(' '));
        if (inRem)
            t += QStringLiteral(" [rem]");
        cmds << t;
        orgs << cmd.org;
        threads << QThread::currentThread();
        if (reply)
            emit finishBatchExec(171);
    }
};

struct Rig {
    BatchDispatcher d;
    Executor ex;
    QStringList logs;
    Rig()
    {
        // Both directions must be queued. With direct calls the completion report would come back
        // while the interpreter is still inside its own emit.
        QObject::connect(&d, &BatchDispatcher::execCmdSig, &ex, &Executor::execCmdSlot,
                         Qt::QueuedConnection);
        QObject::connect(&ex, &Executor::finishBatchExec, &d, &BatchDispatcher::finishBatchExec,
                         Qt::QueuedConnection);
        // This connection is direct because everything in a Rig shares one thread, so logs holds
        // the lines in the order they were emitted.
        QObject::connect(&d, &BatchDispatcher::Log, &d, [this](const QString& s) { logs << s; });
    }
    // Runs until the interpreter is idle (or 10 s have passed).
    bool run(const QStringList& batch)
    {
        d.doDispatchCmds(batch);
        return settle();
    }
    bool settle()
    {
        QElapsedTimer t;
        t.start();
        // The time limit turns an interpreter that does not finish into a false result and a
        // failed check, not a hung test.
        while (d.running && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // One more turn delivers whatever was still queued at the moment running became false.
        QCoreApplication::processEvents();
        return !d.running;
    }
};
}

class TestBatchDispatcher : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        fillBatchKeywordTables();
    }

    void batches_data()
    {
        QTest::addColumn<QStringList>("batch");
        QTest::addColumn<QStringList>("logs");
        QTest::addColumn<QStringList>("cmds");

        // $RUN$ is replaced from the variable and %i% from the loop. Reaching ":next i" at the end
        // value leaves the loop but still logs, so with the range 1 to 2 the last "next" line
        // shows 2 again.
        QTest::newRow("loop with a variable")
            << QStringList{":let RUN D:/scans/run1", ":for i %i% 1 2", "save_image $RUN$/img%i%.png",
                           ":next i", ":end"}
            << QStringList{"for i : %i% = 1\n", "save_image : D:/scans/run1/img1.png\n",
                           "next i : %i% = 2\n", "save_image : D:/scans/run1/img2.png\n",
                           "next i : %i% = 2\n", "end\n"}
            << QStringList{"save_image D:/scans/run1/img1.png", "save_image D:/scans/run1/img2.png"};
        // Only the backslash goes, so the blank before it is what separates "a" from "b". In the
        // next row there is no blank, and the parts fuse to "ab".
        QTest::newRow("continuation keeps blanks before the backslash")
            << QStringList{"save_image a \\", "b", ":end"}
            << QStringList{"save_image : a b\n", "end\n"} << QStringList{"save_image a b"};
        QTest::newRow("continuation joins without separator")
            << QStringList{"save_image a\\", "b"}
            << QStringList{"save_image : ab\n", "end\n"} << QStringList{"save_image ab"};
        QTest::newRow("backslash followed by blanks continues")
            << QStringList{"save_image a\\   ", "b", "save_image c"}
            << QStringList{"save_image : ab\n", "save_image : c\n", "end\n"}
            << QStringList{"save_image ab", "save_image c"};
        QTest::newRow("last line loses its backslash")
            << QStringList{"save_image z\\"}
            << QStringList{"save_image : z\n", "end\n"} << QStringList{"save_image z"};
        // Inside the block ":end" does not stop the batch and ":for" sets up no loop, so %i% is
        // still plain text after ":rem_end". Commands in the block are sent with inRem set and are
        // not logged.
        QTest::newRow("comment block: no control word acts, commands go marked")
            << QStringList{":rem_start", ":end", ":for i %i% 1 3", "save_image %i%", ":echo hi",
                           ":rem_end", "save_image %i%", ":end"}
            << QStringList{"save_image : %i%\n", "end\n"}
            << QStringList{"save_image %i% [rem]", "save_image %i%"};
        QTest::newRow("control words in any case")
            << QStringList{":FOR k %k% 3 4", "stats_bins %k%", ":Next k", ":END"}
            << QStringList{"for k : %k% = 3\n", "stats_bins : 3\n", "next k : %k% = 4\n",
                           "stats_bins : 4\n", "next k : %k% = 4\n", "end\n"}
            << QStringList{"stats_bins 3", "stats_bins 4"};
        // The inner loop takes over the name i with the range 5 to 5. The first ":next i" ends it,
        // the second finds the same finished value, logs 5 again and moves on, so the outer values
        // 2 and 3 never occur.
        QTest::newRow("inner loop of the same name ends the outer one")
            << QStringList{":for i %i% 1 3", ":for i %i% 5 5", "stats_bins %i%", ":next i", ":next i"}
            << QStringList{"for i : %i% = 1\n", "for i : %i% = 5\n", "stats_bins : 5\n",
                           "next i : %i% = 5\n", "next i : %i% = 5\n", "end\n"}
            << QStringList{"stats_bins 5"};
        // ":let" stores $Y$ and f%i%.tif unexpanded. When the command is read, the bare %i%
        // becomes 1, but the %i% that arrives through $F$ stays as it is.
        QTest::newRow("let is literal; loop values do not reach variable values")
            << QStringList{":let X $Y$", ":let F f%i%.tif", ":for i %i% 1 1", "save_image $X$ $F$ %i%",
                           ":next i"}
            << QStringList{"for i : %i% = 1\n", "save_image : $Y$ f%i%.tif 1\n", "next i : %i% = 1\n",
                           "end\n"}
            << QStringList{"save_image $Y$ f%i%.tif 1"};
        // Variables are applied in the order they were defined: B, A, C. $B$ turns into $A$b and
        // then ab, because A comes later. $C$ turns into $B$c last, when B has already had its
        // turn, so that reference stays.
        QTest::newRow("only a later variable is replaced inside a value")
            << QStringList{":let B $A$b", ":let A a", ":let C $B$c", "save_image $B$ $C$"}
            << QStringList{"save_image : ab $B$c\n", "end\n"} << QStringList{"save_image ab $B$c"};
        QTest::newRow("echo substitutes; unknown words are skipped and named")
            << QStringList{":let N 7", ":echo n=$N$", "no_such_command 1", "", "# comment", ":end"}
            << QStringList{"echo n=7\n", "Ignored: no_such_command 1\n", "end\n"} << QStringList{};
        // The ignored line is logged with its blanks collapsed and its comment cut, but with $X$
        // unreplaced. A misspelt control word is treated the same way, so no loop starts and
        // "stats_bins 1" runs once.
        QTest::newRow("misspelt words are named as read, the batch goes on")
            << QStringList{"load_I1_file   NEW  $X$ # a", ":fro i %i% 1 2", "stats_bins 1"}
            << QStringList{"Ignored: load_I1_file NEW $X$ \n", "Ignored: :fro i %i% 1 2\n",
                           "stats_bins : 1\n", "end\n"}
            << QStringList{"stats_bins 1"};
        // A ":rem_end" without an open block does nothing, and an unknown word inside a block is
        // not named in the log.
        QTest::newRow("blank, comment, control and commented-out lines stay silent")
            << QStringList{"   ", "#load_I1_file", ":rem_end", ":let Q 1", ":rem_start",
                           "load_I1_file a", ":rem_end"}
            << QStringList{"end\n"} << QStringList{};
        // The start value "005" fixes a width of three characters, and the minus sign counts
        // towards it, so -1 is written "-01". The end is compared as a number: "-03" matches the
        // given "-3" after nine passes.
        QTest::newRow("padded loop counting below zero ends")
            << QStringList{":for i %i% 005 -3", "stats_bins %i%", ":next i"}
            << QStringList{"for i : %i% = 005\n", "stats_bins : 005\n", "next i : %i% = 004\n",
                           "stats_bins : 004\n", "next i : %i% = 003\n", "stats_bins : 003\n",
                           "next i : %i% = 002\n", "stats_bins : 002\n", "next i : %i% = 001\n",
                           "stats_bins : 001\n", "next i : %i% = 000\n", "stats_bins : 000\n",
                           "next i : %i% = -01\n", "stats_bins : -01\n", "next i : %i% = -02\n",
                           "stats_bins : -02\n", "next i : %i% = -03\n", "stats_bins : -03\n",
                           "next i : %i% = -03\n", "end\n"}
            << QStringList{"stats_bins 005", "stats_bins 004", "stats_bins 003", "stats_bins 002",
                           "stats_bins 001", "stats_bins 000", "stats_bins -01", "stats_bins -02",
                           "stats_bins -03"};
        QTest::newRow("lines after :end are dropped")
            << QStringList{"stats_bins 1", ":end", "stats_bins 2"}
            << QStringList{"stats_bins : 1\n", "end\n"} << QStringList{"stats_bins 1"};
        QTest::newRow("empty batch")
            << QStringList{} << QStringList{"end\n"} << QStringList{};
        // With no loop to refer to, the log line has empty fields and reading continues with the
        // following line.
        QTest::newRow("next without a loop goes on")
            << QStringList{":next q", "stats_bins 2"}
            << QStringList{"next  :  = \n", "stats_bins : 2\n", "end\n"} << QStringList{"stats_bins 2"};
    }

    void batches()
    {
        QFETCH(QStringList, batch);
        QFETCH(QStringList, logs);
        QFETCH(QStringList, cmds);
        Rig r;
        QVERIFY(r.run(batch));
        QCOMPARE(r.logs, logs);
        QCOMPARE(r.ex.cmds, cmds);
        QCOMPARE(r.d.inRem, false);
    }

    void sentLineKeepsTheTextAsRead()
    {
        Rig r;
        QVERIFY(r.run({":let V 3", "stats_bins   $V$ "}));
        QCOMPARE(r.ex.cmds, QStringList{"stats_bins 3"});
        // The sent command carries the substituted words, while org keeps the reference and the
        // extra blanks exactly as they stood in the batch.
        QCOMPARE(r.ex.orgs, QStringList{"stats_bins   $V$ "});
    }

    void dataRootIsPreset()
    {
        const QString old = DataRoot;
        DataRoot = QStringLiteral("E:/beam");
        Rig r;
        // The interpreter takes the value while Rig is being built. Restoring the global before
        // the batch runs shows that $DataRoot$ comes from that copy.
        DataRoot = old;
        QVERIFY(r.run({"save_image $DataRoot$/x"}));
        QCOMPARE(r.ex.cmds, QStringList{"save_image E:/beam/x"});
    }

    void waitsForEachCompletion()
    {
        Rig r;
        r.ex.reply = false;
        r.d.doDispatchCmds({"stats_bins 1", "stats_bins 2", ":end"});
        QCoreApplication::processEvents();
        QCOMPARE(r.ex.cmds, QStringList{"stats_bins 1"});
        QCOMPARE(r.d.running, true);
        r.d.finishBatchExec(4);   // any id releases the next line
        QCoreApplication::processEvents();
        QCOMPARE(r.ex.cmds, (QStringList{"stats_bins 1", "stats_bins 2"}));
        r.d.finishBatchExec(171);
        // This second report makes the interpreter read on to ":end" within the call itself, so it
        // is idle without another turn of the event loop.
        QCOMPARE(r.d.running, false);
        // Reports while idle do nothing.
        r.d.finishBatchExec(171);
        QCOMPARE(r.logs.count(QStringLiteral("end\n")), 1);
    }

    void variablesOutliveBatchesLoopsDoNot()
    {
        Rig r;
        // ":end" arrives while the loop is still open. In the next batch %i% is therefore plain
        // text again, whereas K keeps its value.
        QVERIFY(r.run({":let K kept", ":for i %i% 1 1", ":end"}));
        QVERIFY(r.run({"save_image $K$ %i%"}));
        QCOMPARE(r.ex.cmds, QStringList{"save_image kept %i%"});
    }

    void batchArrivingWhileOneRunsWaits()
    {
        Rig r;
        r.ex.reply = false;
        r.d.doDispatchCmds({"stats_bins 1", ":end"});
        r.d.doDispatchCmds({"stats_bins 2", ":end"});
        QCoreApplication::processEvents();
        QCOMPARE(r.ex.cmds, QStringList{"stats_bins 1"});
        r.d.finishBatchExec(171);
        QCoreApplication::processEvents();
        QCOMPARE(r.ex.cmds, (QStringList{"stats_bins 1", "stats_bins 2"}));
        // The first batch logs its "end" before the waiting one starts. There is no second "end"
        // yet, because "stats_bins 2" has not been reported.
        QCOMPARE(r.logs, (QStringList{"stats_bins : 1\n", "end\n", "stats_bins : 2\n"}));
        r.d.finishBatchExec(171);
        QCOMPARE(r.d.running, false);
    }

    void endCalledWhileACommandRuns()
    {
        // A queued batch starts and is read on; the ended batch logs "end" once.
        Rig r;
        r.ex.reply = false;
        r.d.doDispatchCmds({"stats_bins 1", ":end"});
        r.d.doDispatchCmds({"stats_bins 2", ":end"});
        QCoreApplication::processEvents();
        QCOMPARE(r.ex.cmds, QStringList{"stats_bins 1"});
        // Ending by hand does not wait for the open command: the batch is closed, and the queued
        // one starts although "stats_bins 1" was never reported.
        r.d.batchExecEnd();
        QTRY_COMPARE(r.ex.cmds, (QStringList{"stats_bins 1", "stats_bins 2"}));
        QCOMPARE(r.logs, (QStringList{"stats_bins : 1\n", "end\n", "stats_bins : 2\n"}));
        r.d.finishBatchExec(171);
        QTRY_COMPARE(r.d.running, false);
        QCOMPARE(r.logs.count(QStringLiteral("end\n")), 2);

        // With nothing queued the interpreter goes idle and later reports do nothing.
        Rig idle;
        idle.ex.reply = false;
        idle.d.doDispatchCmds({"stats_bins 1", "stats_bins 3", ":end"});
        QCoreApplication::processEvents();
        idle.d.batchExecEnd();
        QCOMPARE(idle.d.running, false);
        // The late report belongs to the ended batch, so it must not release "stats_bins 3", which
        // was dropped with that batch.
        idle.d.finishBatchExec(171);
        QCoreApplication::processEvents();
        QCOMPARE(idle.ex.cmds, QStringList{"stats_bins 1"});
        QCOMPARE(idle.logs, (QStringList{"stats_bins : 1\n", "end\n"}));
    }

    void reportDuringACommandFreeRunIsIgnored()
    {
        // 2500 command-free loop passes span several yields; a stray report in between
        // must not release the command that follows them.
        Rig r;
        r.ex.reply = false;
        r.d.doDispatchCmds({":for i %i% 1 2500", ":next i", "stats_bins 1", "stats_bins 2", ":end"});
        r.d.finishBatchExec(171);
        QTRY_COMPARE(r.ex.cmds, QStringList{"stats_bins 1"});
        // Gives a wrongly released "stats_bins 2" time to show up before the check that it has not
        // been sent.
        QTest::qWait(50);
        QCOMPARE(r.ex.cmds, QStringList{"stats_bins 1"});
        r.d.finishBatchExec(171);
        QTRY_COMPARE(r.ex.cmds, (QStringList{"stats_bins 1", "stats_bins 2"}));
    }

    void stopDropsRunningAndWaitingBatches()
    {
        Rig r;
        r.ex.reply = false;
        r.d.doDispatchCmds({":rem_start", "stats_bins 1", ":end"});
        r.d.doDispatchCmds({"stats_bins 2", ":end"});
        QCoreApplication::processEvents();
        // A command inside a comment block is sent and waited for like any other, so the batch is
        // held here with inRem still set.
        QCOMPARE(r.d.inRem, true);
        r.d.batchStopSlot();
        QCOMPARE(r.d.running, false);
        // Stopping clears the comment state, unlike a normal end, where it carries over into the
        // next batch.
        QCOMPARE(r.d.inRem, false);
        r.d.finishBatchExec(171);   // the late report of the running command
        QCoreApplication::processEvents();
        QCOMPARE(r.ex.cmds, QStringList{"stats_bins 1 [rem]"});
        // A stopped batch leaves no "end" line, which sets it apart in the log from one that ran
        // through.
        QVERIFY(!r.logs.contains(QStringLiteral("end\n")));
    }

    void commentStateCarriesIntoTheNextBatch()
    {
        Rig r;
        // The batch ends here because its lines run out, not because of ":end".
        QVERIFY(r.run({":rem_start", ":end"}));
        QCOMPARE(r.d.inRem, true);   // ":end" inside the block does not end it...
        QVERIFY(r.run({"stats_bins 1", ":rem_end", "stats_bins 2"}));
        QCOMPARE(r.ex.cmds, (QStringList{"stats_bins 1 [rem]", "stats_bins 2"}));
    }

    void substitutionEnds()
    {
        Rig r;
        // A value holding its own key, and a loop with an empty pattern.
        QVERIFY(r.run({":let A $A$$A$", ":for", "save_image $A$", ":end"}));
        QCOMPARE(r.ex.cmds.size(), 1);
        // Only the beginning is checked, because the full text depends on how many replacements
        // are allowed.
        QVERIFY(r.ex.cmds.first().startsWith(QStringLiteral("save_image $A$$A$")));
    }

    void overLongLinesAreRefused_data()
    {
        const qsizetype cap = BatchDispatcher::kMaxLineLength;
        QTest::addColumn<QStringList>("lets");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("refused");
        // "stats_bins " is 11 characters.
        QTest::newRow("at the cap") << QStringList{":let V " + QString(cap - 11, 'v')}
                                    << "stats_bins $V$" << false;
        QTest::newRow("one past the cap") << QStringList{":let V " + QString(cap - 10, 'v')}
                                          << "stats_bins $V$" << true;
        // Each value alone stays well under the cap. Together with the word and the separating
        // blank they pass it, so the limit must hold for the whole line and not for single
        // parameters.
        QTest::newRow("parameters together past the cap")
            << QStringList{":let V " + QString(cap / 2, 'v')} << "stats_bins $V$ $V$" << true;
        // No variable is involved here: the text is already 11 characters over the cap when it is
        // read.
        QTest::newRow("as read past the cap") << QStringList{}
                                              << "stats_bins " + QString(cap, 'w') << true;
        // Each replacement brings 400 more references, up to the replacement limit.
        QTest::newRow("a value that holds its own key many times")
            << QStringList{":let A " + QString("$A$").repeated(400)} << "stats_bins $A$" << true;
    }
    void overLongLinesAreRefused()
    {
        QFETCH(QStringList, lets);
        QFETCH(QString, line);
        QFETCH(bool, refused);
        Rig r;
        QVERIFY(r.run(lets + QStringList{line, "stats_bins 2", ":end"}));
        // A refused line still goes to the executor and is waited for, so there are two commands
        // in either case and the batch continues with the second.
        QCOMPARE(r.ex.cmds.size(), 2);
        QCOMPARE(r.ex.cmds.last(), QStringLiteral("stats_bins 2"));
        QCOMPARE(r.ex.orgs.first(), line);
        if (refused) {
            // Sent without word or parameters: the executor reports it with 171.
            QCOMPARE(r.ex.cmds.first(), QString());
            QCOMPARE(r.logs, (QStringList{"stats_bins : 2\n", "end\n"}));
        } else {
            // The recorded text joins the word and its parameter with one blank, so its size is
            // the length of the line after substitution, exactly the cap.
            QCOMPARE(r.ex.cmds.first().size(), BatchDispatcher::kMaxLineLength);
            QCOMPARE(r.logs.size(), 3);
        }
    }

    void overLongEchoIsRefused()
    {
        Rig r;
        QVERIFY(r.run({":let A " + QString("$A$").repeated(400), ":echo  $A$", ":echo ok"}));
        // A refused echo logs the line as read, with blanks collapsed and $A$ unexpanded, so the
        // error itself stays short. Nothing is sent for it, and the next echo works normally.
        QCOMPARE(r.logs, (QStringList{"Err: :echo $A$\n", "echo ok\n", "end\n"}));
    }

    void longLoopWithoutCommandsDoesNotNest()
    {
        Rig r;
        // With one nested call per line, 200000 passes would exhaust the stack. The command after
        // the loop shows that %i% keeps its last value until the batch ends.
        QVERIFY(r.run({":for i %i% 1 200000", ":next i", "save_image %i%"}));
        QCOMPARE(r.ex.cmds, QStringList{"save_image 200000"});
    }

    void stopReachesALoopThatSendsNothing()
    {
        Rig r;
        // This call must return long before the loop is done. If the interpreter did not yield
        // between passes, the stop below could not be delivered.
        r.d.doDispatchCmds({":for i %i% 1 2000000000", ":next i", "save_image never"});
        QVERIFY(r.d.running);   // the loop gave the event loop a turn
        // Queued on purpose, so that the stop arrives through the event loop between two stretches
        // of the loop, as a click would from another thread.
        QMetaObject::invokeMethod(&r.d, "batchStopSlot", Qt::QueuedConnection);
        QVERIFY(r.settle());
        QVERIFY(r.ex.cmds.isEmpty());
    }

    void roundTripAcrossThreads()
    {
        QThread thread;
        auto* d = new BatchDispatcher;
        d->moveToThread(&thread);
        Executor ex;
        QStringList logs;
        // The default connection type picks the queued way at emit time, since the interpreter
        // lives on the worker and the executor on this thread.
        connect(d, &BatchDispatcher::execCmdSig, &ex, &Executor::execCmdSlot);
        connect(&ex, &Executor::finishBatchExec, d, &BatchDispatcher::finishBatchExec);
        // Passing this as context makes the lambda run on the test's thread, so logs is not
        // written from the worker.
        connect(d, &BatchDispatcher::Log, this, [&logs](const QString& s) { logs << s; });
        QSignalSpy ended(d, &BatchDispatcher::batchExecEndSig);
        thread.start();
        // Invoked through the queue so that the interpreter runs on its own thread. A direct call
        // would run it here instead.
        QMetaObject::invokeMethod(d, "doDispatchCmds", Qt::QueuedConnection,
                                  Q_ARG(QStringList, (QStringList{":for i %i% 1 3", "stats_bins %i%",
                                                                  ":next i", ":end"})));
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(ex.cmds, (QStringList{"stats_bins 1", "stats_bins 2", "stats_bins 3"}));
        for (QThread* t : ex.threads)
            QCOMPARE(t, QThread::currentThread());
        QTRY_COMPARE(logs.last(), QStringLiteral("end\n"));
        thread.quit();
        thread.wait();
        // The interpreter has no parent and its thread has finished by now, so it is deleted by
        // hand from this thread.
        delete d;
    }

    void editorDrivesTheInterpreterOnItsThread()
    {
        QThread thread;
        auto* d = new BatchDispatcher;
        d->moveToThread(&thread);
        thread.start();
        BatchCtrl editor;
        editor.setDispatcher(d);   // by signature text: a mismatch fails the strict handler
        Executor ex;
        ex.reply = false;
        connect(d, &BatchDispatcher::execCmdSig, &ex, &Executor::execCmdSlot);
        connect(&ex, &Executor::finishBatchExec, d, &BatchDispatcher::finishBatchExec);

        editor.BatchCmds->setPlainText(QStringLiteral(":echo go\nstats_bins 4\nstats_bins 5"));
        editor.execCmdsSlot();
        // With replies off the batch stays at its first command, so the stop has something running
        // to end and "stats_bins 5" is still unread.
        QTRY_COMPARE(ex.cmds, QStringList{"stats_bins 4"});
        QTRY_COMPARE(editor.BatchLogs->toPlainText(), QStringLiteral("echo go\nstats_bins : 4\n"));
        QTest::mouseClick(editor.Stop, Qt::LeftButton);
        QTRY_VERIFY(!d->running);
        // Crosses to the worker after the stop. It finds the interpreter idle, and the short wait
        // that follows gives a wrongly sent "stats_bins 5" time to appear.
        emit ex.finishBatchExec(171);   // the stopped command's late report
        QTest::qWait(50);
        QCOMPARE(ex.cmds, QStringList{"stats_bins 4"});
        thread.quit();
        thread.wait();
        delete d;
    }
};

LUMORA_TEST_MAIN(TestBatchDispatcher)
#include "tst_BatchDispatcher.moc"
