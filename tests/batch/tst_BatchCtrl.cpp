#include "TestCommon.h"

#include "BatchCtrl.h"

#include <QFile>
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

QStringList firstList(const QSignalSpy& spy)
{
    return spy.isEmpty() ? QStringList() : spy.first().first().toStringList();
}
}

class TestBatchCtrl : public QObject {
    Q_OBJECT
private slots:
    void loadThenRun_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sent");

        QTest::newRow("last line without line feed")
            << "ab.bat" << "a\nb\n" << QStringList{"a", "b", "", ":end"};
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

    void logInsertsAtCursorAndMovesToEnd()
    {
        BatchCtrl bc;
        bc.Log("a");
        bc.Log("b\n");
        bc.Log("c");
        QCOMPARE(bc.BatchLogs->toPlainText(), QString("ab\nc"));

        QTextCursor c = bc.BatchLogs->textCursor();
        c.movePosition(QTextCursor::Start);
        bc.BatchLogs->setTextCursor(c);
        bc.Log("X");
        bc.Log("Y");
        QCOMPARE(bc.BatchLogs->toPlainText(), QString("Xab\ncY"));
        QCOMPARE(bc.BatchLogs->textCursor().position(), bc.BatchLogs->toPlainText().size());
        // The log is its own text: the commands stay untouched.
        QVERIFY(bc.BatchCmds->toPlainText().isEmpty());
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
        connect(&thread, &QThread::finished, d, &QObject::deleteLater);
        thread.start();
        bc.setDispatcher(d);

        bc.execCmdsSlot();
        bc.Stop->click();
        // Queued in order: this read runs on the worker after both calls.
        int stops = 0;
        QList<QStringList> batches;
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
