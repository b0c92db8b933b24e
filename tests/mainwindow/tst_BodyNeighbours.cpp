#include "TestCommon.h"

#include "Analyzer.h"
#include "Analyzer2.h"
#include "BatchCtrl.h"
#include "BatchDispatcher.h"
#include "BatchKeywords.h"
#include "Body.h"
#include "CalibCtrl.h"
#include "CfgFile.h"
#include "Globals.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

namespace {
void resetConfig()
{
    static_cast<Cfg&>(globalCfg) = Cfg();
    showAnalyzer2Button = false;
    globalErrPoints = ErrPoints();
}

// A configuration line "key rest", as the file reader defines it.
void defineLine(const QString& key, const QString& rest)
{
    globalCfg.define(key, rest.section(QLatin1Char(' '), 0, 0), rest);
}

void settle()
{
    for (int i = 0; i < 5; i++) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QThread::msleep(2);
    }
}

// Two empty I1 images, the panel listing both, the second current.
void twoImages(Body& body)
{
    for (int i = 0; i < 2; i++) {
        auto* img = new TiffData;
        img->width = 8;
        img->height = 6;
        body.i1Images.append(img);
        body.SelectI1Files->Selected->addItem(QStringLiteral("f%1").arg(i));
    }
    body.SelectI1Files->Selected->setCurrentIndex(1);
}
}

class TestBodyNeighbours : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { fillBatchKeywordTables(); }
    void init() { resetConfig(); }
    void cleanupTestCase() { resetConfig(); }

    void startupBatch_data()
    {
        QTest::addColumn<QStringList>("lines");  // "key rest" of configuration lines
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("none") << QStringList() << QStringList({":end"});
        QTest::newRow("two, any case")
            << QStringList({"batch echo  a", "BATCH load_I1_files \"x y.tif\""})
            << QStringList({"echo  a", "load_I1_files \"x y.tif\"", ":end"});
    }
    void startupBatch()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, sent);
        for (const QString& l : lines)
            defineLine(l.section(QLatin1Char(' '), 0, 0), l.section(QLatin1Char(' '), 1));
        Body body;
        QSignalSpy spy(body.batchCtrl, &BatchCtrl::doDispatchCmds);
        body.runStartupBatch();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(), sent);
    }

    void startupBatchRunsInTheInterpreter()
    {
        defineLine("batch", ":echo first");
        defineLine("Batch", ":echo second");
        Body body;
        QTRY_VERIFY(body.batchCtrl->BatchLogs->toPlainText().contains("end"));
        QCOMPARE(body.batchCtrl->BatchLogs->toPlainText(),
                 QString("echo first\necho second\nend\n"));
    }

    void commandLinkHandsLinesToTheBatch()
    {
        Body body;
        QSignalSpy spy(body.batchCtrl, &BatchCtrl::doDispatchCmds);
        emit body.ctLink.askBatchExecRaw({"a", "b c"});
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(), QStringList({"a", "b c", ":end"}));
        emit body.ctLink.askBatchExec(EX_LOAD_I1_FILES, "x");  // accepted, nothing done
        QCOMPARE(spy.count(), 1);
    }

    void commandLinkCountsReports()
    {
        Body body;
        body.ctLink.pending = 2;
        emit body.finishBatchExec(4);  // direct to the link
        QCOMPARE(body.ctLink.pending, 1);
        emit body.finishBatchExec(171);
        QCOMPARE(body.ctLink.pending, 0);
    }

    void commandLinkOpensNoPort()
    {
        globalCfg.define(QStringLiteral("USE_SERVER"), QStringLiteral("0"), QStringLiteral("0"));
        Body body;
        QVERIFY(!body.ctLink.server.isListening());
    }

    void batchStopReachesTheInterpreter()
    {
        Body body;
        settle();
        body.batchCtrl->BatchLogs->clear();
        // A command that never reports holds the batch; Stop ends it.
        disconnect(body.batchDispatcher, nullptr, &body, nullptr);
        body.batchCtrl->dispatchCmds({"save_image a", "save_image b", ":end"});
        QTRY_VERIFY(body.batchCtrl->BatchLogs->toPlainText().contains("save_image : a"));
        body.batchCtrl->Stop->click();
        // A stopped interpreter takes the next batch at once instead of queueing it.
        body.batchCtrl->dispatchCmds({":echo z", ":end"});
        QTRY_VERIFY(body.batchCtrl->BatchLogs->toPlainText().contains("echo z"));
        QVERIFY(!body.batchCtrl->BatchLogs->toPlainText().contains("save_image : b"));
    }

    void errPointsMask_data()
    {
        QTest::addColumn<QString>("key");      // empty: no key
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("no key") << QString() << false << false;
        QTest::newRow("errpoints, file") << "errpoints" << true << true;
        QTest::newRow("ErrPoints, file") << "ErrPoints" << true << true;
        QTest::newRow("ErrPoints, no file") << "ErrPoints" << false << false;
    }
    void errPointsMask()
    {
        QFETCH(QString, key);
        QFETCH(bool, fileExists);
        QFETCH(bool, loaded);
        QTemporaryDir dir;
        const QString file = dir.filePath("err.dat");
        if (fileExists) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("# Size 8\t6\n1\t2\n3\t4\n");
        }
        if (!key.isEmpty())
            globalCfg.define(key, file, file);
        Body body;
        QCOMPARE(globalErrPoints.use, loaded);
        QCOMPARE(body.analyzer2->UseErrPMask->isEnabled(), loaded);
        if (loaded) {
            QCOMPARE(globalErrPoints.size(), 2);
            QCOMPARE(body.analyzer2->ErrPMaskFileName->text(), QFileInfo(file).canonicalFilePath());
            emit body.analyzer2->useErrPMaskToggled(false);
            QVERIFY(!globalErrPoints.use);
            emit body.analyzer2->useErrPMaskToggled(true);
            QVERIFY(globalErrPoints.use);
        } else {
            QVERIFY(globalErrPoints.isEmpty());
        }
    }

    void shiftMapIsCleared()
    {
        Body body;
        AnalyzeCond ac;
        ac.set(4, 3, 0, 0, QRectF(0, 0, 4, 3));
        body.eShiftMap.setAnalyzeCond(ac);
        body.eShiftMap.setData(1, 1, 1, 1, 2.5);
        body.mapX0 = 10;
        body.mapY0 = 20;
        QVERIFY(body.eShiftMap.hasData());
        emit body.calibCtrl->clearMap();
        QVERIFY(!body.eShiftMap.hasData());
        QCOMPARE(body.mapX0, 0);
        QCOMPARE(body.mapY0, 0);
    }

    void loadEMapReportsOnceWhateverTheFile()
    {
        Body body;
        QSignalSpy spy(&body, &Body::finishBatchExec);
        body.loadEMap(QString());
        body.loadEMap("/nonexistent/x.emp");
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toInt(), 151);
        QCOMPARE(spy.at(1).at(0).toInt(), 151);
    }

    void imageShifts()
    {
        Body body;
        emit body.imgProc.imgShift(3, -2);  // no images: nothing to shift
        emit body.imgProc.askGiveData();
        twoImages(body);
        emit body.imgProc.imgShift(3, -2);
        QCOMPARE(body.i1Images[1]->shiftX, 3);
        QCOMPARE(body.i1Images[1]->shiftY, -2);
        QCOMPARE(body.i1Images[0]->shiftX, 0);
        body.SelectI1Files->Selected->setCurrentIndex(0);
        emit body.imgProc.imgShift(-1, 5);
        QCOMPARE(body.i1Images[0]->shiftY, 5);
        // An entry that names no image shifts nothing.
        body.SelectI1Files->Selected->setCurrentIndex(-1);
        emit body.imgProc.imgShift(9, 9);
        emit body.imgProc.askGiveData();
        QCOMPARE(body.i1Images[0]->shiftX, -1);
        QCOMPARE(body.i1Images[1]->shiftX, 3);
        emit body.imgProc.askClearAllShifts();
        for (TiffData* img : body.i1Images)
            QVERIFY(img->shiftX == 0 && img->shiftY == 0);
    }

    void nothingWithoutASelectedMap()
    {
        Body body;
        QVERIFY(!body.analyzer->selectedMap());
        body.setupResAnalysisImage();
        body.showStatistics();
        QVERIFY(!body.stats.map);
    }

    void scanSlotsIdle()
    {
        Body body;
        QSignalSpy spy(&body, &Body::finishBatchExec);
        emit body.analyzer->askAnalyze();
        emit body.analyzer->finished();
        emit body.analyzer->askSumUp();
        emit body.analyzer2->startCollectQInfo();
        emit body.analyzer2->askedDarkCheck();
        QVERIFY(!body.analysing2D);
        QCOMPARE(spy.count(), 0);
    }
};

LUMORA_TEST_MAIN(TestBodyNeighbours)
#include "tst_BodyNeighbours.moc"
