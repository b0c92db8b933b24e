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
#include "SaveTiff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <vector>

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

// A 16-bit image of 100 with one hot pixel of 30000.
bool writeHotTiff(const QString& file, int w, int h, QPoint hot)
{
    std::vector<quint16> px(size_t(w) * size_t(h), 100);
    px[size_t(hot.y()) * size_t(w) + size_t(hot.x())] = 30000;
    return SaveTiff().writeTiff16(file, w, h, px.data(), qint64(px.size()));
}

// The value at p of the file loaded afresh as the only I1 image.
double loadedValue(Body& body, const QString& file, QPoint p)
{
    body.clearI1Files();
    emit body.SelectI1Files->filesSelected({file}, true);
    if (!QTest::qWaitFor([&] { return body.i1Images.size() == 1; }, 10000))
        return -1;
    settle();
    return body.i1Images.first()->value(p.x(), p.y());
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

    // The key in any case; without it the mask stays switchable on an empty list, with a
    // file that cannot be read it is disabled.
    void errPointsMask_data()
    {
        QTest::addColumn<QString>("key");      // null: no key
        QTest::addColumn<QString>("file");     // "missing", "empty name" or "2 points"
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("points");
        QTest::newRow("no key") << QString() << "2 points" << true << false << 0;
        QTest::newRow("errpoints, file") << "errpoints" << "2 points" << true << true << 2;
        QTest::newRow("ErrPoints, file") << "ErrPoints" << "2 points" << true << true << 2;
        QTest::newRow("ErrPoints, no file") << "ErrPoints" << "missing" << false << false << 0;
        QTest::newRow("ErrPoints, empty name") << "ErrPoints" << "empty name" << false << false
                                               << 0;
    }
    void errPointsMask()
    {
        QFETCH(QString, key);
        QFETCH(QString, file);
        QFETCH(bool, enabled);
        QFETCH(bool, flag);
        QFETCH(int, points);
        QTemporaryDir dir;
        QString name = dir.filePath("err.dat");
        if (file == "2 points") {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("# Size 8\t6\n1\t2\n3\t4\n");
        } else if (file == "empty name") {
            name.clear();
        }
        if (!key.isNull())
            globalCfg.define(key, name, name);
        Body body;
        Analyzer2& a2 = *body.analyzer2;
        QCOMPARE(globalErrPoints.use, flag);
        QCOMPARE(a2.UseErrPMask->isEnabled(), enabled);
        QVERIFY(a2.UseErrPMask->isChecked());
        QCOMPARE(a2.useErrPMask(), enabled);
        QCOMPARE(globalErrPoints.size(), points);
        QCOMPARE(a2.ErrPMaskFileName->text(),
                 points ? QFileInfo(name).canonicalFilePath() : QString());
        if (enabled) {
            a2.UseErrPMask->setChecked(false);
            QVERIFY(!globalErrPoints.use);
            QVERIFY(!a2.useErrPMask());
            // Also without a list: an empty list repairs nothing.
            a2.UseErrPMask->setChecked(true);
            QVERIFY(globalErrPoints.use);
        }
        QCOMPARE(globalErrPoints.size(), points);
    }

    // The switch reaches the loads made after it: off, listed pixels stay as read; on,
    // they are repaired.
    void errPointsMaskGatesLoads()
    {
        QTemporaryDir dir;
        const QString err = dir.filePath("err.dat");
        {
            QFile f(err);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("# Size 5\t5\n2\t3\n");
        }
        const QString tif = dir.filePath("hot.tif");
        QVERIFY(writeHotTiff(tif, 5, 5, QPoint(2, 3)));
        globalCfg.define("ErrPoints", err, err);
        Body body;
        body.SelectI1Files->setShowLatest(false);
        body.analyzer2->UseErrPMask->setChecked(false);
        QCOMPARE(loadedValue(body, tif, QPoint(2, 3)), 30000.0);
        body.analyzer2->UseErrPMask->setChecked(true);
        QCOMPARE(loadedValue(body, tif, QPoint(2, 3)), 100.0);
    }

    // The dark check's point file serves as the error-pixel file of the next start.
    void darkPointsAsErrPoints()
    {
        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const QString tif = dir.filePath("hot.tif");
        QVERIFY(writeHotTiff(tif, 8, 8, QPoint(2, 3)));
        {
            Body body;
            body.SelectI1Files->setShowLatest(false);
            QCOMPARE(loadedValue(body, tif, QPoint(2, 3)), 30000.0);
            body.analyzer2->DarkCheck->click();
        }
        QDir::setCurrent(old);
        const QString points = dir.filePath("dark-allDarkPoints.dat");
        QVERIFY(QFileInfo::exists(points));
        resetConfig();
        globalCfg.define("ErrPoints", points, points);
        Body body;
        QCOMPARE(globalErrPoints.size(), 1);
        QVERIFY(globalErrPoints.contains(2, 3));
        body.SelectI1Files->setShowLatest(false);
        QCOMPARE(loadedValue(body, tif, QPoint(2, 3)), 100.0);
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
        body.analyzer->ShowDMuT->setChecked(true);
        QVERIFY(!body.analyzer->selectedMap());
        body.setupResAnalysisImage();
        body.showStatistics();
        QVERIFY(!body.stats.map);

        // The empty default map renders nothing and stays without a picture.
        body.analyzer->ShowDEdge->setChecked(true);
        Analyzed2DRes* m = body.analyzer->selectedMap();
        QCOMPARE(m, &body.analyzer->dEdgeMap);
        body.setupResAnalysisImage();
        QVERIFY(!m->imageValid);
        QVERIFY(!m->image);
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
