/*
 * Checks the signal and slot wiring that a Body sets up between itself, its widgets and its helper
 * objects. One large test goes through a table of connections and proves each by removing it and
 * watching the sender's receiver count drop by one. The other tests emit signals or drive the
 * window, and look at what happens before the emit returns, what waits for the event loop, and in
 * which order two slots on one signal run. Every test builds its own Body, and the global settings
 * are put back before each, so neither removed connections nor changed state carry over.
 */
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
#include "ImgDispA.h"
#include "LoadTiff.h"
#include "SaveDataCfg.h"
#include "_FileDialog.h"

#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QThread>

#include <functional>

namespace {
// QObject::receivers is protected; its address taken through a subclass may be applied to
// any object.
struct Peek : QObject {
    using QObject::receivers;
};

// Counts the connections on one signal of `o`, whoever the receivers are. The signature comes
// without a prefix; the "2" added here is what SIGNAL() puts in front, and receivers() expects
// text in that form. Two connections to the same slot count as two.
int receiversOf(const QObject* o, const QByteArray& signature)
{
    // The using-declaration only opens access: the pointer still has the type of a QObject member,
    // so it applies to `o` without any cast to Peek.
    const auto fn = &Peek::receivers;
    return (o->*fn)(QByteArray("2" + signature).constData());
}

// One line of the connection table. `check` does nothing until it is called, and calling it is
// destructive: it removes the connection it tests, so a second call on the same row would report a
// problem.
struct Row {
    // A label for failure messages, not an index: the numbers have gaps, and 42 and 43 are each
    // used for two rows.
    int no;
    std::function<QString()> check;  // empty when the connection is there exactly once
};

// A connection made by member pointer: disconnecting it by member pointer removes exactly
// one receiver (one made by signature text would not match).
template <typename S, typename Sig, typename R, typename Slot>
Row pmf(int no, S* sender, Sig signal, R* receiver, Slot slot)
{
    // Captures by value, because the row runs after this function has returned and references to
    // its parameters would dangle. The sender and receiver are kept as bare pointers, so both must
    // still exist when the row runs.
    return {no, [=]() -> QString {
                const QByteArray sig = QMetaMethod::fromSignal(signal).methodSignature();
                const int before = receiversOf(sender, sig);
                // One disconnect() removes all connections that match, which is what exposes
                // duplicates. With a single connection and no other receivers the count goes 1 ->
                // 0; had it been made twice it would go 2 -> 0, and the difference of 2 fails the
                // row.
                const bool ok = QObject::disconnect(sender, signal, receiver, slot);
                const int after = receiversOf(sender, sig);
                // A missing connection gives ok == false and a difference of 0. Other receivers of
                // the signal don't disturb the result, as they are in both counts.
                if (!ok || before - after != 1)
                    return QStringLiteral("%1: removed %2, %3 -> %4")
                        .arg(QString::fromLatin1(sig)).arg(ok).arg(before).arg(after);
                return QString();
            }};
}

// A connection made by signature text.
Row text(int no, QObject* sender, const char* signal, QObject* receiver, const char* slot)
{
    // Copied into byte arrays so that the lambda owns its text and doesn't depend on the caller's
    // buffers.
    const QByteArray sig(signal), sl(slot);
    return {no, [=]() -> QString {
                const int before = receiversOf(sender, sig);
                // "2" and "1" are the prefixes that SIGNAL() and SLOT() produce; the string form
                // of disconnect() needs them to tell signals from slots. The table gives bare
                // signatures, which have to be in normalized form, without spaces or argument
                // names.
                const bool ok = QObject::disconnect(sender, QByteArray("2" + sig).constData(),
                                                    receiver, QByteArray("1" + sl).constData());
                const int after = receiversOf(sender, sig);
                if (!ok || before - after != 1)
                    return QStringLiteral("%1 -> %2: removed %3, %4 -> %5")
                        .arg(QString::fromLatin1(sig), QString::fromLatin1(sl))
                        .arg(ok).arg(before).arg(after);
                return QString();
            }};
}

// A function object in the context of `context`.
template <typename S, typename Sig>
Row functor(int no, S* sender, Sig signal, QObject* context)
{
    // A lambda can't be named again in order to disconnect it, so the row identifies the
    // connection by its context object alone.
    return {no, [=]() -> QString {
                const QByteArray sig = QMetaMethod::fromSignal(signal).methodSignature();
                const int before = receiversOf(sender, sig);
                // The null slot is a wildcard: it removes everything this signal has connected to
                // `context`, member-pointer slots included. The row therefore passes only if the
                // functor is the sole connection left between the two. A second connection for the
                // same pair needs its own row placed earlier in the table.
                const bool ok = QObject::disconnect(sender, signal, context, nullptr);
                const int after = receiversOf(sender, sig);
                if (!ok || before - after != 1)
                    return QStringLiteral("functor on %1").arg(QString::fromLatin1(sig));
                return QString();
            }};
}

// Counts the queued calls delivered to an object.
class MetaCallCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Qt delivers a queued slot call as a MetaCall event to the receiver, while a direct call
        // makes no event. Seen from a filter on the receiver, the count thus tells the two kinds
        // apart.
        if (e->type() == QEvent::MetaCall)
            count++;
        // False lets the event go on to the receiver, so the slot still runs while it is being
        // counted.
        return false;
    }
};

// Gives queued work, and other threads that post to this one, a few rounds to finish. It is a
// bounded wait of at least 10 ms (5 rounds of 2 ms), not a proof of idleness. Tests call it after
// building a Body so that calls queued during construction don't get into their counts.
void settle()
{
    for (int i = 0; i < 5; i++) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QThread::msleep(2);
    }
}
}

class TestBodyConnections : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        fillBatchKeywordTables();  // as at start-up, before any window
    }

    // Qt Test runs this before each test function, and again for each data row.
    void init()
    {
        // The settings are global and outlive a test. Assigning through a Cfg reference replaces
        // the Cfg part with default values before the next Body reads it.
        static_cast<Cfg&>(globalCfg) = Cfg();
        showAnalyzer2Button = false;
    }

    // Walks the whole table on one Body. Since each row takes its connection away, the window is
    // no longer usable for behaviour tests afterwards; those build their own.
    void everyConnectionOnce()
    {
        Body body;
        Body* b = &body;
        // The analyzer's view has to be a different object from b->xafsView. Rows 15 and 70 name
        // the same signal and slot, so with a shared view row 15 would remove the connection and
        // row 70 would find none.
        XafsView* av = body.analyzer->xafsView();
        // Building the list only stores the checks. Where a signal feeds several slots, each has
        // its own row: for finishLoadFiles of i1Loader, row 21 removes the link to finishBatchExec
        // and row 22 the one to finishedLoadI1Files, each lowering the count by one. A connection
        // added to Body is not noticed here until it gets a row, unless it duplicates a listed
        // one.
        const QList<Row> rows = {
            functor(1, b->NewDMut, &QCheckBox::toggled, b->NewDMut),
            pmf(2, b->OddSquare, &QCheckBox::toggled, b, &Body::setOddSquare),
            text(3, b->CBar, "cBarUpdating()", b, "cBarUpdating()"),
            text(4, b->CBarAll, "clicked()", b, "cBarUpdated()"),
            pmf(5, b->ShowData, &QRadioButton::toggled, b, &Body::dispImgSelected),
            pmf(6, b->ShowI0, &QRadioButton::toggled, b, &Body::dispImgSelected),
            pmf(7, b->ShowShiftMap, &QRadioButton::toggled, b, &Body::dispImgSelected),
            pmf(8, b->ShowResAnalysis, &QRadioButton::toggled, b, &Body::dispImgSelected),
            pmf(9, b->SuggestingElm, &QLineEdit::editingFinished, b, &Body::newElmSuggested),
            text(10, b->SuggestingEdge, "currentIndexChanged(int)", b, "newEdgeSuggested(int)"),
            functor(11, b->BatchCtrlB, &QPushButton::clicked, b->batchCtrl),
            text(12, b->batchDispatcher, "execCmdSig(CmdLine,bool)", b,
                 "execCmdSlot(CmdLine,bool)"),
            pmf(13, b, &Body::finishBatchExec, b->batchDispatcher,
                &BatchDispatcher::finishBatchExec),
            functor(14, b->ShowXafsView, &QPushButton::clicked, b->xafsView),
            pmf(15, b->xafsView, &XafsView::saveScreenAs, b, &Body::saveScreenAs),
            pmf(16, b->xafsView, &XafsView::savedXafsData, b, &Body::savedXafsData),
            pmf(17, b->xafsView, &XafsView::sendXafsDataToStars, b, &Body::sendXafsDataToStars),
            pmf(18, b, &Body::currentPosition, b->xafsView, &XafsView::currentPosition),
            pmf(19, b, &Body::loadI1Files, b->i1Loader, &LoadTiff::loadTiffs),
            pmf(20, b->i1Loader, &LoadTiff::loaded, b, &Body::loadedI1),
            pmf(21, b->i1Loader, &LoadTiff::finishLoadFiles, b, &Body::finishBatchExec),
            pmf(22, b->i1Loader, &LoadTiff::finishLoadFiles, b, &Body::finishedLoadI1Files),
            pmf(23, b, &Body::loadI0Files, b->i0Loader, &LoadTiff::loadTiffs),
            pmf(24, b->i0Loader, &LoadTiff::loaded, b, &Body::loadedI0),
            pmf(25, b->i0Loader, &LoadTiff::finishLoadFiles, b, &Body::finishBatchExec),
            pmf(26, b->i0Loader, &LoadTiff::finishLoadFiles, b, &Body::finishedLoadI0Files),
            pmf(27, b->SelectI1Files, &SelectDataFiles::filesSelected, b, &Body::readI1Files),
            pmf(28, b->SelectI0Files, &SelectDataFiles::filesSelected, b, &Body::readI0Files),
            pmf(29, b->SelectI1Files, &SelectDataFiles::clear, b, &Body::clearI1Files),
            pmf(30, b->SelectI0Files, &SelectDataFiles::clear, b, &Body::clearI0Files),
            text(31, b->SelectI1Files, "currentIndexChanged(int)", b, "showData(int)"),
            pmf(32, b->ImgNo, &QLineEdit::editingFinished, b, &Body::newImageNo),
            pmf(33, b->SelectDark, &QPushButton::clicked, &b->darkDialog, &QWidget::show),
            pmf(34, b->ClearDark, &QPushButton::clicked, b, &Body::clearDark),
            pmf(35, &b->darkDialog, &QFileDialog::fileSelected, b, &Body::selectedDark),
            pmf(36, b->SelectI0Files, &SelectDataFiles::setDarkArea, b, &Body::setI0DarkArea),
            pmf(37, b->SelectI1Files, &SelectDataFiles::setDarkArea, b, &Body::setI1DarkArea),
            pmf(38, b->SelectI0Files, &SelectDataFiles::updateDarkArea, b,
                &Body::clearUpdateI0DarkArea),
            pmf(39, b->SelectI1Files, &SelectDataFiles::updateDarkArea, b,
                &Body::clearUpdateI1DarkArea),
            pmf(40, b->SelectI0Files, &SelectDataFiles::clearDarkArea, b, &Body::clearI0DarkArea),
            pmf(41, b->SelectI1Files, &SelectDataFiles::clearDarkArea, b, &Body::clearI1DarkArea),
            pmf(42, b->TotalI0ofI1XAFS, &XafsFileSelect::newFile, b, &Body::newTotalI0ofI1File),
            pmf(43, b->TotalI0ofI0XAFS, &XafsFileSelect::newFile, b, &Body::newTotalI0ofI0File),
            pmf(42, b->TotalI0ofI1XAFS, &XafsFileSelect::cleared, b, &Body::clearedTotalI0ofI1),
            pmf(43, b->TotalI0ofI0XAFS, &XafsFileSelect::cleared, b, &Body::clearedTotalI0ofI0),
            text(44, b->Prev, "clicked()", b, "prev()"),
            text(45, b->Next, "clicked()", b, "next()"),
            text(46, b->SeekBar, "sliderMoved(int)", b, "sliderMoved(int)"),
            text(47, b->ZoomIn, "clicked()", b->dispA, "setViewWAsSelectedArea()"),
            text(48, b->ResetScale, "clicked()", b->dispA, "resetImageViewWindow()"),
            text(49, b->dispA, "mouseMoved(double,double)", b, "showXafsSpectrum(double,double)"),
            text(50, b->dispA, "drawImage2(QPainter*)", b, "draw(QPainter*)"),
            text(51, b->dispA, "mouseMoved0()", b, "onMouseMovedInDispA()"),
            text(52, b->dispA, "mousePressed0()", b, "onMousePressedInDispA()"),
            pmf(53, b->dispA, &ImgDispA::mouseRPressed, b->xafsView, &XafsView::toStars),
            pmf(54, b->dispA, &ImgDispA::mouseRPressed, b, &Body::savePos),
            pmf(55, b->resetMax_, &QCheckBox::toggled, b->dispA, &ImgDispA::setResetMax),
            functor(56, b->OpenCalibCtrl, &QPushButton::clicked, b->calibCtrl),
            text(57, b->calibCtrl, "newStdFileLoaded()", b, "newStdFile()"),
            text(58, b->calibCtrl, "execCalibration()", b, "execCalibration()"),
            text(59, b, "doCalibNextPoint()", b, "calibNextPoint()"),
            text(60, b, "calibProgress(double)", b->calibCtrl, "progress(double)"),
            text(61, b, "doFinishCalib()", b, "finishCalib()"),
            text(62, b->calibCtrl, "saveEMap(QString)", b, "saveEMap(QString)"),
            text(63, b->calibCtrl, "loadEMap(QString)", b, "loadEMap(QString)"),
            pmf(64, b->calibCtrl, &CalibCtrl::clearMap, b, &Body::clearShiftMap),
            pmf(65, b->analyzer, &Analyzer::minimizeMe, b->analyzer, &Analyzer::minimizeUi),
            pmf(66, b->ShowAnalyzer, &QPushButton::clicked, b->analyzer, &Analyzer::showInFront),
            pmf(67, b->analyzer, &Analyzer::askAnalyzeCond, b, &Body::askAnalyzeCond),
            pmf(68, b->analyzer, &Analyzer::askAnalyze, b, &Body::start2DAnalysis0),
            pmf(69, b->analyzer, &Analyzer::finished, b, &Body::analyzeASpectrumFinished),
            pmf(70, av, &XafsView::saveScreenAs, b, &Body::saveScreenAs),
            pmf(71, av, &XafsView::savedXafsData, b, &Body::savedXafsData),
            pmf(72, b, &Body::currentPosition, av, &XafsView::currentPosition),
            pmf(73, b->analyzer, &Analyzer::changedSelection, b, &Body::selectedNewRef),
            pmf(74, b->analyzer, &Analyzer::loadMap, b, &Body::loadMap),
            pmf(75, b, &Body::oddSquareUpdated, b->analyzer, &Analyzer::oddSquareUpdated),
            pmf(76, b->SaveImage, &QPushButton::clicked, b->saveImageDialog, &QWidget::show),
            pmf(77, b->saveImageDialog, &QFileDialog::fileSelected, b, &Body::saveImage),
            functor(78, b->SaveDataCfgB, &QPushButton::clicked, b->saveDataCfg),
            pmf(79, b->SaveData, &QPushButton::clicked, b, &Body::showSaveDataDialog),
            pmf(80, b->saveDataDialog, &QFileDialog::fileSelected, b, &Body::saveData),
            pmf(81, b->SaveFlatDark, &QPushButton::clicked, b, &Body::saveFlatDark),
            pmf(82, b->SaveEachSpectrum, &QPushButton::clicked, b->saveEachDialog,
                &QWidget::show),
            pmf(83, b->saveEachDialog, &QFileDialog::fileSelected, b, &Body::saveEachSpectrum),
            pmf(84, b->DeGlitch, &QPushButton::clicked, b, &Body::deglitch),
            pmf(85, b->NormalizeEShift, &QPushButton::clicked, b, &Body::normalizeEShift),
            pmf(86, b->ExecFourierA, &QPushButton::clicked, b, &Body::execFourierA),
            text(87, b->CheckVals, "clicked()", b, "showAnalyzedVals()"),
            functor(88, b->SelectBG, &QPushButton::clicked, &b->bgFileSelect),
            functor(89, b->ShowBG, &QPushButton::clicked, &b->bgView),
            pmf(90, &b->bgFileSelect, &XafsFileSelect::newFile, b, &Body::selectedBG),
            pmf(91, &b->bgFileSelect, &XafsFileSelect::cleared, b, &Body::clearedBG),
            pmf(92, b->SelAreaFull, &QPushButton::clicked, b, &Body::selAreaFull),
            pmf(93, b->PosX, &QLineEdit::editingFinished, b, &Body::newCurPos),
            pmf(94, b->PosY, &QLineEdit::editingFinished, b, &Body::newCurPos),
            pmf(95, b->PosMem, &QPushButton::clicked, b, &Body::savePos),
            pmf(96, b->PosGo, &QPushButton::clicked, b, &Body::rememberPos),
            pmf(97, b->PosDel, &QPushButton::clicked, b, &Body::deletePos),
            pmf(98, b->UseDBLNormOnAnal, &QCheckBox::toggled, b, &Body::changedUseDBLNorm),
            // second analyzer window, sum-up, error-pixel switch
            functor(101, b->ShowAnalyzer2, &QPushButton::clicked, b->analyzer2),
            functor(102, b->analyzer, &Analyzer::showAnalyzer2, b->analyzer2),
            pmf(103, b->analyzer2, &Analyzer2::startCollectQInfo, b, &Body::startCollectQInfo),
            pmf(104, b, &Body::doCollectQInfo, b->analyzer2, &Analyzer2::doCollectQInfo),
            pmf(105, b->analyzer2, &Analyzer2::askedDarkCheck, b, &Body::darkCheck),
            pmf(106, b->analyzer, &Analyzer::askSumUp, b, &Body::doSumUp),
            pmf(107, b->analyzer2, &Analyzer2::useErrPMaskToggled, b, &Body::useErrPMaskToggled),
            // image processor
            functor(111, b->ShowImgProc, &QPushButton::clicked, &b->imgProc),
            pmf(112, &b->imgProc, &ImgProc::askGiveData, b, &Body::giveProcData),
            pmf(113, &b->imgProc, &ImgProc::imgShift, b, &Body::setImgShift),
            pmf(114, &b->imgProc, &ImgProc::askClearAllShifts, b, &Body::clearAllShifts),
            // statistics window
            pmf(121, b->ShowStatistics, &QPushButton::clicked, b, &Body::showStatistics),
            functor(122, b->ShowStatistics, &QPushButton::clicked, &b->stats),
            pmf(123, &b->stats, &Stats::rangeSelected, b, &Body::selectedRangeInStats),
            pmf(124, b->dispA, &ImgDispA::mouseMoved, &b->stats, &Stats::pointedAt),
            // command link
            pmf(131, &b->ctLink, &CTLink::askBatchExecRaw, b, &Body::askedBatchExecRaw),
            pmf(132, &b->ctLink, &CTLink::askBatchExec, b, &Body::askedBatchExec),
            pmf(133, b, &Body::finishBatchExec, &b->ctLink, &CTLink::finishBatchExecSlot),
            // the batch editor and its interpreter
            text(141, b->batchCtrl->Stop, "clicked()", b->batchDispatcher, "batchStopSlot()"),
            text(142, b->batchCtrl, "doDispatchCmds(QStringList)", b->batchDispatcher,
                 "doDispatchCmds(QStringList)"),
            text(143, b->batchDispatcher, "Log(QString)", b->batchCtrl, "Log(QString)"),
        };
        for (const Row& r : rows) {
            const QString problem = r.check();
            // QVERIFY2 returns from the test at the first problem, so the rows after it stay
            // unchecked until that one is mended.
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("row %1: %2").arg(r.no).arg(problem)));
        }
    }

    // Queued within the GUI thread: the slot runs on a later turn of the event loop.
    void queuedAndDirectOnTheGuiThread_data()
    {
        QTest::addColumn<int>("row");
        // The number of MetaCall events expected at the Body: 1 for a queued connection, 0 for a
        // direct one.
        QTest::addColumn<int>("queued");
        QTest::newRow("58 execCalibration") << 58 << 1;
        QTest::newRow("59 doCalibNextPoint") << 59 << 1;
        QTest::newRow("57 newStdFileLoaded") << 57 << 0;
        QTest::newRow("61 doFinishCalib") << 61 << 0;
        QTest::newRow("64 clearMap") << 64 << 0;
    }
    // Tells queued from direct by counting events at the receiver, so it needs no knowledge of
    // what the slots do.
    void queuedAndDirectOnTheGuiThread()
    {
        QFETCH(int, row);
        QFETCH(int, queued);
        Body body;
        // Must come before the filter is installed, or calls left over from construction would be
        // counted too.
        settle();
        MetaCallCounter counter;
        body.installEventFilter(&counter);
        // Signals are public members in Qt, so the test can emit them on the sender without going
        // through the user interface.
        switch (row) {
        case 58: emit body.calibCtrl->execCalibration(); break;
        case 59: emit body.doCalibNextPoint(); break;
        case 57: emit body.calibCtrl->newStdFileLoaded(); break;
        case 61: emit body.doFinishCalib(); break;
        case 64: emit body.calibCtrl->clearMap(); break;
        }
        // Holds for both kinds: a direct slot has already run without an event, and a queued call
        // is posted but not yet delivered.
        QCOMPARE(counter.count, 0);
        // Delivers only the calls waiting for this Body, without a full turn of the event loop, so
        // timers and other objects can't blur the count. Row 58 goes from 0 to 1 here, row 57
        // stays at 0.
        QCoreApplication::sendPostedEvents(&body, QEvent::MetaCall);
        QCOMPARE(counter.count, queued);
        body.removeEventFilter(&counter);
    }

    // Sender and receiver are the same object in one thread, where an automatic connection would
    // be direct. The unchanged width right after the emit shows that the slot is held back until
    // events are delivered.
    void minimizeMeIsQueued()
    {
        Body body;
        settle();
        // Starts from a known large size, so that the shrinking done by the slot can be seen in
        // the width.
        body.analyzer->resize(900, 900);
        MetaCallCounter counter;
        body.analyzer->installEventFilter(&counter);
        emit body.analyzer->minimizeMe();
        QCOMPARE(body.analyzer->width(), 900);
        QCoreApplication::sendPostedEvents(body.analyzer, QEvent::MetaCall);
        QCOMPARE(counter.count, 1);
        QVERIFY(body.analyzer->width() < 900);
        body.analyzer->removeEventFilter(&counter);
    }

    // The signal's argument serves as an output: the slot writes the answer into the caller's
    // `ac`. That works only with a direct connection, since a queued one would hand the slot a
    // copy at a later time.
    void askAnalyzeCondFillsBeforeTheEmitReturns()
    {
        Body body;
        auto* img = new TiffData;
        img->width = 40;
        img->height = 30;
        body.i1Images.append(img);  // owned by the window from now on
        // The corners (2, 3) and (12, 9) come back below as a QRectF, which takes a width and a
        // height: 12 - 2 = 10 and 9 - 3 = 6.
        body.dispA->setSelectedArea(2, 3, 12, 9);
        body.aHWidth_->setText("1");
        body.aVWidth_->setText("0");
        AnalyzeCond ac;
        emit body.analyzer->askAnalyzeCond(ac);
        QCOMPARE(ac.width, 40);
        QCOMPARE(ac.height, 30);
        QCOMPARE(ac.hw, 1);
        QCOMPARE(ac.vw, 0);
        // The expected steps equal twice the half width plus one: hw = 1 gives 3 and vw = 0 gives
        // 1.
        QCOMPARE(ac.xStep, 3);
        QCOMPARE(ac.yStep, 1);
        QCOMPARE(ac.area, QRectF(2, 3, 10, 6));
    }

    void askAnalyzeCondWithoutImagesLeavesTheScan()
    {
        Body body;
        AnalyzeCond ac;
        // An arbitrary mark: it survives only if the slot leaves the width alone when there are no
        // images to describe.
        ac.width = 7;
        emit body.analyzer->askAnalyzeCond(ac);
        QCOMPARE(ac.width, 7);
    }

    // Asks for a map along two paths, from the analyzer and from the calibration window, with a
    // file that the test doesn't create. Each request has to give exactly one report with the same
    // id, even though there is nothing to load; a doubled connection would show up as an extra
    // count.
    void mapLoadsReportOnce()
    {
        Body body;
        QSignalSpy spy(&body, &Body::finishBatchExec);
        Analyzed2DRes map;
        EMPHeader h;
        emit body.analyzer->loadMap("missing.emp", map, h);
        QCOMPARE(spy.count(), 1);  // direct: reported before the emit returns
        QCOMPARE(spy.at(0).at(0).toInt(), 151);
        emit body.calibCtrl->loadEMap("missing.emp");
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 151);
    }

    // finishLoadFiles drives two connections: one passes the id on as finishBatchExec, the other
    // updates the window's state. Queued calls to one object arrive in the order they were posted,
    // which follows the order of connecting, so swapping the two connect() calls would break this
    // test.
    void loaderReportReachesTheBatchBeforeTheStackIsUpdated()
    {
        Body body;
        settle();
        // A value other than 0 makes the update visible: the report must still see 7, and the
        // later slot brings it to 0.
        body.curX = 7;
        QList<int> seenCurX;
        connect(&body, &Body::finishBatchExec, &body, [&](int) { seenCurX << body.curX; });
        QSignalSpy spy(&body, &Body::finishBatchExec);
        emit body.i1Loader->finishLoadFiles(EX_LOAD_I1_FILES);
        // The emit happens on the Body's own thread, where an automatic connection would have
        // reported at once. A count of 0 therefore shows that the connection is explicitly queued.
        QCOMPARE(spy.count(), 0);  // queued
        settle();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 4);
        QCOMPARE(seenCurX, QList<int>({7}));  // finishedLoadI1Files had not run yet
        QCOMPARE(body.curX, 0);

        // The same order is required of the I0 loader, with 5 as the value to be seen before the
        // reset.
        body.curX = 5;
        emit body.i0Loader->finishLoadFiles(EX_LOAD_I0_FILES);
        settle();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toInt(), 5);
        QCOMPARE(seenCurX.last(), 5);
        QCOMPARE(body.curX, 0);
    }

    // Sends two commands from the batch editor through the dispatcher to the window and back. Both
    // ids must arrive, in order, before the batch logs its end.
    void batchCommandRoundTrip()
    {
        Body body;
        settle();
        body.ctLink.pending = 1;
        QList<int> ids;
        QList<QThread*> threads;
        connect(&body, &Body::finishBatchExec, &body, [&](int id) {
            ids << id;
            threads << QThread::currentThread();
        });
        // The wait below looks for "end" in this log, so text left by an earlier batch would
        // satisfy it at once.
        body.batchCtrl->BatchLogs->clear();  // the start-up batch has ended
        body.batchCtrl->dispatchCmds({"save_image a.png", "save_image b.png", ":end"});
        // Keeps the event loop running while it waits, which the queued steps between dispatcher
        // and window depend on; a plain sleep would block them.
        QTRY_VERIFY(body.batchCtrl->BatchLogs->toPlainText().contains("end"));
        // Each command ran on the GUI thread and reported, and the next followed it.
        QCOMPARE(ids, QList<int>({EX_SAVE_IMAGE, EX_SAVE_IMAGE}));
        QCOMPARE(threads, QList<QThread*>({qApp->thread(), qApp->thread()}));
        // Two reports come in for a single pending request, and the counter has to end at 0 rather
        // than fall to -1.
        QCOMPARE(body.ctLink.pending, 0);
        QVERIFY(body.batchCtrl->BatchLogs->toPlainText().contains("save_image : b.png"));
    }

    void quitClosesWithoutReport()
    {
        Body body;
        settle();
        QSignalSpy finishing(&body, &Body::finishing);
        QSignalSpy reports(&body, &Body::finishBatchExec);
        body.batchCtrl->dispatchCmds({"quit", ":end"});
        QTRY_COMPARE(finishing.count(), 1);
        // Leaves time for a late report to arrive; without it the zero count below could pass
        // merely by being checked too early.
        settle();
        QCOMPARE(reports.count(), 0);
    }

    // One right press reaches two slots: the view sends its data, then the window saves the
    // position. Slots run in the order they were connected, so the order of those connect() calls
    // in Body matters.
    void rightPressSendsThenRemembers()
    {
        Body body;
        body.show();
        QVERIFY(QTest::qWaitForWindowExposed(&body));
        body.dispA->setSelectedArea(1, 1, 5, 5);
        body.PosX->setText("  12");
        body.PosY->setText("   3");
        QList<int> savedWhenSent;
        // Records how many positions are stored at the moment of sending. 0 means that savePos had
        // not run yet; the other order would give 1.
        connect(body.xafsView, &XafsView::sendXafsDataToStars, &body,
                [&] { savedWhenSent << body.PosSelect->count(); });
        QTest::mousePress(body.dispA, Qt::RightButton, {}, QPoint(20, 20));
        QCOMPARE(savedWhenSent, QList<int>({0}));
        QCOMPARE(body.PosSelect->count(), 1);
        // The field texts are used with their padding: "[A00]", a space, "  12", a space, "   3".
        QCOMPARE(body.PosSelect->itemText(0), QString("[A00]   12    3"));
        QVERIFY(!body.dispA->areaSelected);
    }

    void pointerMovesTheCurrentPoint()
    {
        Body body;
        // The expected values are those of a conversion to int, which cuts off the fraction
        // towards zero: 12.7 gives 12 where rounding would give 13, and -0.5 gives 0 where
        // rounding down would give -1.
        emit body.dispA->mouseMoved(12.7, -0.5);
        QCOMPARE(body.curX, 12);
        QCOMPARE(body.curY, 0);
    }
};

// The test class is declared in a .cpp, so its moc output has to be included after it; Qt Test
// finds the private slots to run through that meta-object.
LUMORA_TEST_MAIN(TestBodyConnections)
#include "tst_BodyConnections.moc"
