// Batches run whole, as at start-up: the editor, the interpreter on its thread, the
// executor and the loader together.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "BatchCtrl.h"
#include "BatchKeywords.h"
#include "CrossSView.h"
#include "SaveTiff.h"
#include "StartUp.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <vector>

using namespace bodytest;

namespace {
// Gives pixel i the value plus i % 7, so the image is not flat: with value 100 the pixels run 100
// to 106 and start again at 100. Returns false when the write fails, for the caller's QVERIFY.
bool writeTiff(const QString& path, int w, int h, quint16 value)
{
    std::vector<quint16> px(size_t(w) * size_t(h));
    for (size_t i = 0; i < px.size(); i++)
        px[i] = quint16(value + i % 7);
    return SaveTiff().writeTiff16(path, w, h, px.data(), qint64(px.size()));
}

// Returns false if the file can't be opened. The file closes as the function returns, so a batch
// started afterwards reads the whole text.
bool writeText(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    f.write(text.toUtf8());
    return true;
}
}

class TestBatchEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { fillBatchKeywordTables(); }
    void init() { resetConfig(); }
    // Drops the batch lines that configurationBatchSavesAtStartUp adds to the global store.
    void cleanupTestCase() { resetConfig(); }

    void startOptionsRunABatchFile()
    {
        // Declared before the window, so it is destroyed after it: the folder outlives the Body
        // that reads and writes in it.
        QTemporaryDir dir;
        const QString d = dir.path();
        QStringList files;
        for (int i = 0; i < 3; i++) {
            files << QDir(d).filePath(QStringLiteral("f%1.tif").arg(i));
            QVERIFY(writeTiff(files.last(), 40, 30, quint16(100 * (i + 1))));
        }
        QVERIFY(QDir(d).mkdir("out"));
        const QString batch = QDir(d).filePath("run.bat");
        // The two-argument arg() fills %1 with the space-joined file list and %2 with the folder
        // in one pass. %i% has no digit after the percent sign, so it stays for the interpreter.
        // The loop bounds are inclusive: 0 to 2 gives p0, p1 and p2.
        QVERIFY(writeText(batch, QStringLiteral(
            "## Lumora Batch File\n"
            "eng_by_calc_i1 1\n"
            "eng_calc_even_in_eng_i1 1\n"
            "eng_calc_disp_unit_i1 0\n"
            "eng_calc_base_i1 9000\n"
            "eng_calc_delta_i1 2\n"
            "cut_f_i1 0\n"
            "cut_l_i1 0\n"
            "load_I1_files NEW %1\n"
            ":let OUT %2/out\n"
            ":for i %i% 0 2\n"
            "seek_image %i%\n"
            "save_image $OUT$/p%i%.png\n"
            ":next i\n"
            "quit\n").arg(files.join(' '), d)));

        auto body = newOfflineBody();
        Body& b = *body;
        // Set up before the batch starts, so that the signal can't be missed.
        QSignalSpy finishing(&b, &Body::finishing);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        Cfg options;
        options.define("-b", batch, batch);
        options.define("-x", "", "");
        startUpBatch(b.batchCtrl, options);
        QVERIFY(!b.batchCtrl->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(finishing.count(), 1, 60000);

        QCOMPARE(b.i1Images.size(), 3);
        for (int i = 0; i < 3; i++) {
            QCOMPARE(b.i1Images.at(i)->fileName, files.at(i));
            // From the base and delta lines of the batch: 9000, 9002 and 9004 for images 0, 1 and
            // 2.
            QCOMPARE(b.i1Images.at(i)->energy, 9000.0 + 2 * i);
            const QString png = QDir(d).filePath(QStringLiteral("out/p%1.png").arg(i));
            QVERIFY2(!QImage(png).isNull(), qPrintable(png));
            // One save_image leaves three files: the picture, its colour bar and an .info text.
            QVERIFY(!QImage(QDir(d).filePath(QStringLiteral("out/p%1-cBar.png").arg(i))).isNull());
            QVERIFY(QFile::exists(QDir(d).filePath(QStringLiteral("out/p%1.info").arg(i))));
        }
        const QString log = b.batchCtrl->BatchLogs->toPlainText();
        // The log shows the command after replacement, with $OUT$ and %i% already filled in.
        QVERIFY(log.contains("save_image : " + d + "/out/p2.png\n"));
        QVERIFY(!log.contains("Err:"));
        QVERIFY(log.endsWith("quit : \n"));   // the batch waits while the program ends
        b.hide();
    }

    void configurationBatchSavesAtStartUp()
    {
        QTemporaryDir dir;
        const QString d = dir.path();
        const QString tif = QDir(d).filePath("c.tif");
        QVERIFY(writeTiff(tif, 30, 20, 500));
        const QString png = QDir(d).filePath("start.png");
        // resetConfig (init) left a store without network; the lines join it.
        for (const QString& rest : {" load_I1_files new " + tif, " save_image " + png})
            globalCfg.define("batch", rest.section(' ', 1, 1), rest);
        // Built directly, because newOfflineBody replaces the global store and would lose the
        // batch lines just defined.
        Body started;
        started.show();
        QVERIFY(QTest::qWaitForWindowExposed(&started));
        QTRY_VERIFY_WITH_TIMEOUT(started.batchCtrl->BatchLogs->toPlainText().endsWith("end\n"), 30000);
        QCOMPARE(started.i1Images.size(), 1);
        QVERIFY(!QImage(png).isNull());
        QVERIFY(!started.batchCtrl->BatchLogs->toPlainText().contains("Err:"));
        started.hide();
    }

    void editorExecRunsTheBatch()
    {
        auto body = newOfflineBody();
        Body& b = *body;
        // A new window logs "end" even with no batch configured. Waiting for it first keeps that
        // line out of the log cleared below.
        QTRY_VERIFY(b.batchCtrl->BatchLogs->toPlainText().endsWith("end\n"));
        b.batchCtrl->clearLog();
        // The quit stands inside the remark block and must be skipped: it leaves no log line, and
        // finishing stays at 0.
        b.batchCtrl->BatchCmds->setPlainText(":rem_start\nquit\n:rem_end\nset_view_w 4\n:echo done");
        QSignalSpy finishing(&b, &Body::finishing);
        b.batchCtrl->Exec->click();
        QTRY_VERIFY(b.batchCtrl->BatchLogs->toPlainText().endsWith("end\n"));
        QCOMPARE(b.batchCtrl->BatchLogs->toPlainText(), QString("set_view_w : 4\necho done\nend\n"));
        QCOMPARE(b.vHWidth_->text(), QString("4"));
        QCOMPARE(finishing.count(), 0);
    }

    void failedLoadsOfABatchAreNamedInItsLog()
    {
        QTemporaryDir dir;
        const QString good = QDir(dir.path()).filePath("good.tif");
        const QString missing = QDir(dir.path()).filePath("refA.dat");
        const QString junk = QDir(dir.path()).filePath("junk.tif");
        QVERIFY(writeTiff(good, 20, 10, 300));
        QVERIFY(writeText(junk, "not an image\n"));

        auto body = newOfflineBody();
        Body& b = *body;
        BatchCtrl& bc = *b.batchCtrl;
        QTRY_VERIFY(bc.BatchLogs->toPlainText().endsWith("end\n"));
        // Profiles of an earlier stack.
        for (CrossSView* v : {b.HCross, b.VCross})
            v->profile.add(0, 1);

        bc.clearLog();
        bc.BatchCmds->setPlainText(QStringLiteral("load_I1_files NEW %1 %2 %3\nset_view_w 4")
                                       .arg(missing, good, junk));
        bc.Exec->click();
        QTRY_VERIFY_WITH_TIMEOUT(bc.BatchLogs->toPlainText().endsWith("end\n"), 20000);
        // Failures are logged in list order, between the load's own line and the next command, and
        // the readable file between them is still loaded.
        QCOMPARE(bc.BatchLogs->toPlainText(),
                 QStringLiteral("load_I1_files : NEW %1 %2 %3\nCan not load %1\nCan not load %3\n"
                                "set_view_w : 4\nend\n").arg(missing, good, junk));
        QCOMPARE(b.i1Images.size(), 1);
        // The load must have emptied the points added above.
        QVERIFY(b.HCross->profile.points.isEmpty());
        QVERIFY(b.VCross->profile.points.isEmpty());

        // The same files chosen in the window: the debug stream only.
        bc.clearLog();
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.readI0Files({missing, junk}, true);
        // A load in which every file fails still reports its completion once.
        QTRY_COMPARE(done.count(), 1);
        // Gives a late log line time to arrive before the log is checked to be empty.
        QTest::qWait(50);
        QCOMPARE(bc.BatchLogs->toPlainText(), QString());
    }

    void overLongLineIsRefusedAndTheBatchGoesOn()
    {
        auto body = newOfflineBody();
        Body& b = *body;
        BatchCtrl& bc = *b.batchCtrl;
        QTRY_VERIFY(bc.BatchLogs->toPlainText().endsWith("end\n"));
        bc.clearLog();
        QList<int> ids;
        connect(&b, &Body::finishBatchExec, &b, [&ids](int id) { ids << id; });
        // Every replacement of $A$ brings 400 more of them.
        bc.BatchCmds->setPlainText(":let A " + QString("$A$").repeated(400)
                                   + "\nset_view_w $A$\nset_view_w 5");
        bc.Exec->click();
        QTRY_VERIFY_WITH_TIMEOUT(bc.BatchLogs->toPlainText().endsWith("end\n"), 20000);
        // The refused line is logged as written, not in its expanded form.
        QCOMPARE(bc.BatchLogs->toPlainText(), QString("Err: set_view_w $A$\nset_view_w : 5\nend\n"));
        // The refused line also sends a completion, EX_NOT_EX_CMD, and the batch moves on to the
        // next command. The :let line sends none.
        QCOMPARE(ids, (QList<int>{EX_NOT_EX_CMD, EX_SET_VIEW_W}));
        QCOMPARE(b.vHWidth_->text(), QString("5"));
    }
};

LUMORA_TEST_MAIN(TestBatchEndToEnd)
#include "tst_BatchEndToEnd.moc"
