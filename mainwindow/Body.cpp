/*
 * Builds the main window, wires it to its tool windows and worker threads, and takes it all apart
 * again. The constructor runs the setup steps one after another; they create the helpers and
 * connect widget signals to slots of Body, most of which are defined in the other Body sources.
 * Two image loaders and the batch dispatcher live on threads of their own and reach the window
 * through queued connections, so its slots run on the window's thread. The destructor works in the
 * opposite sense: it ends the threads, takes in what they still had queued, and then frees the
 * objects. The small slots at the end turn form texts into numbers and actions.
 */
#include "Body.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QMetaType>
#include <QThread>

#include "AElemsConds.h"
#include "Analyzer.h"
#include "Analyzer2.h"
#include "BatchCtrl.h"
#include "BatchDispatcher.h"
#include "CalibCtrl.h"
#include "CfgFile.h"
#include "ColorTables.h"
#include "EdgeTable.h"
#include "ElemCtrl.h"
#include "FeatureValue.h"
#include "FitScrollArea.h"
#include "ImgDispA.h"
#include "LCFReference.h"
#include "LoadTiff.h"
#include "SaveDataCfg.h"
#include "ScanSettings.h"
#include "ScreenFit.h"
#include "StartUp.h"
#include "_FileDialog.h"

// Images come from the loader threads through Qt's event queue, whose locks a thread
// sanitizer cannot see; these tell it the order the queue keeps.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#define HANDED_OVER(tag) __tsan_release(&(tag))
#define TAKEN_OVER(tag) __tsan_acquire(&(tag))
#else
// Without the sanitizer the macros just name the tag, so loaderHandOver still counts as used and
// no call is made.
#define HANDED_OVER(tag) ((void)(tag))
#define TAKEN_OVER(tag) ((void)(tag))
#endif

namespace {
// Its content has no meaning, since its address alone is the tag. Both loaders share it, so one
// acquire in event() covers what either of them released before.
char loaderHandOver;

// Everything that travels through a queued connection, registered before any connection
// is made.
void registerQueuedTypes()
{
    // A queued connection copies its arguments by registered type. For the SIGNAL/SLOT form the
    // type is looked up by the text in the signature, so these names must match that spelling, as
    // "CmdLine" does in execCmdSig(CmdLine, bool).
    qRegisterMetaType<XafsSpectrum>("XafsSpectrum");
    qRegisterMetaType<SuggestElm>("SuggestElm");
    qRegisterMetaType<QList<LCFReference*>>("QList<LCFReference*>");
    qRegisterMetaType<QList<ElemCtrl*>>("QList<ElemCtrl*>");
    qRegisterMetaType<XafsSpectrum*>("XafsSpectrum*");
    qRegisterMetaType<CmdLine>("CmdLine");
    qRegisterMetaType<AElemsConds*>("AElemsConds*");
    qRegisterMetaType<EX_CMD_ID>("EX_CMD_ID");
    qRegisterMetaType<FeatureValue>("FeatureValue");
    // The loaders' requests and answers.
    qRegisterMetaType<ErrPointsCopy>("ErrPointsCopy");
    qRegisterMetaType<TiffData*>("TiffData*");
}

// A save dialog of the main window: any file name, accept mode save, no caption.
_FileDialog* newSaveDialog(const QStringList& filters)
{
    // The caller owns the dialog; Body keeps the three made here as members and deletes them in
    // its destructor.
    auto* d = new _FileDialog(QString(), nullptr);
    d->setFileMode(QFileDialog::AnyFile);
    d->setAcceptMode(QFileDialog::AcceptSave);
    // An empty list, as setupSaveDialogs() passes for saveDataDialog, leaves the dialog's own
    // filters in place.
    if (!filters.isEmpty())
        d->setNameFilters(filters);
    return d;
}
}

// The order of the steps matters: a step may use what an earlier one created, and connect() does
// not accept a null sender or receiver.
Body::Body(QWidget* parent) : QMainWindow(parent)
{
    // Has to come before newElmSuggested() below, which reads an edge energy from this table.
    loadVictoreenTable();
    registerQueuedTypes();
    setupUi(this);
    FitScrollArea::wrap(this);

    connect(NewDMut, &QCheckBox::toggled, NewDMut, [](bool f) { qDebug() << "use vfit" << f; });
    // Read by hand once, because toggled reports changes and not the first state. setupAnalyzer()
    // later passes this value on, so it must be set before that step.
    oddSquare = OddSquare->isChecked();
    connect(OddSquare, &QCheckBox::toggled, this, &Body::setOddSquare);
    mainColorBar = CBar;
    CBarAll->setText(tr("Set All"));
    connect(CBar, SIGNAL(cBarUpdating()), this, SLOT(cBarUpdating()));
    connect(CBarAll, SIGNAL(clicked()), this, SLOT(cBarUpdated()));
    displayGroup.addButton(ShowData, 0);
    displayGroup.addButton(ShowI0, 1);
    displayGroup.addButton(ShowShiftMap, 2);
    displayGroup.addButton(ShowResAnalysis, 3);
    // Choosing another radio button toggles two of them, the old one off and the new one on, so
    // one click from ShowData to ShowI0 calls dispImgSelected twice, once with false and once with
    // true.
    connect(ShowData, &QRadioButton::toggled, this, &Body::dispImgSelected);
    connect(ShowI0, &QRadioButton::toggled, this, &Body::dispImgSelected);
    connect(ShowShiftMap, &QRadioButton::toggled, this, &Body::dispImgSelected);
    connect(ShowResAnalysis, &QRadioButton::toggled, this, &Body::dispImgSelected);
    // A size of -1 means that no I1 image is loaded, which differs from any real size; the offsets
    // and the current point simply start at 0.
    imgW = imgH = -1;
    imgX0 = imgY0 = 0;
    mapX0 = mapY0 = 0;
    curX = curY = 0;
    HCross->vertical = 0;
    VCross->vertical = 1;

    setupStars();

    // Called once here so that the energy field agrees with the element and edge the form starts
    // with; the connections below report later edits.
    newElmSuggested();
    connect(SuggestingElm, &QLineEdit::editingFinished, this, &Body::newElmSuggested);
    connect(SuggestingEdge, SIGNAL(currentIndexChanged(int)), this, SLOT(newEdgeSuggested(int)));

    setupBatch();
    // Must run before setupDispA(), which connects the right mouse press to xafsView and would
    // otherwise find a null receiver.
    setupXafsView();
    setupLoaders();
    setupDispA();
    setupCalibCtrl();
    setupAnalyzer();
    setupAnalyzer2();
    setupSaveDialogs();
    setupSaveEachDialog();
    setupDeglitch();
    setupImgProc();

    connect(ExecFourierA, &QPushButton::clicked, this, &Body::execFourierA);

    connectSumUp();
    initErrPointsMask();
    setupStats();
    connectCTLink();

    connect(CheckVals, SIGNAL(clicked()), this, SLOT(showAnalyzedVals()));
    bgFileSelect.setWindowTitle(tr("BG File"));
    bgView.setWindowTitle(tr("BG Specturm"));
    bgView.autoXRange = true;
    bgView.Normalized->setChecked(false);
    // Until selectedBG() has had a file there is no background spectrum to use.
    bgValid = false;
    connectShowInFront(SelectBG, &bgFileSelect);
    connectShowInFront(ShowBG, &bgView);
    connect(&bgFileSelect, &XafsFileSelect::newFile, this, &Body::selectedBG);
    connect(&bgFileSelect, &XafsFileSelect::cleared, this, &Body::clearedBG);
    connect(SelAreaFull, &QPushButton::clicked, this, &Body::selAreaFull);
    connect(PosX, &QLineEdit::editingFinished, this, &Body::newCurPos);
    connect(PosY, &QLineEdit::editingFinished, this, &Body::newCurPos);
    connect(PosMem, &QPushButton::clicked, this, &Body::savePos);
    connect(PosGo, &QPushButton::clicked, this, &Body::rememberPos);
    connect(PosDel, &QPushButton::clicked, this, &Body::deletePos);

    // Applies the check box's first state; the connection after it covers later changes.
    changedUseDBLNorm(UseDBLNormOnAnal->isChecked());
    connect(UseDBLNormOnAnal, &QCheckBox::toggled, this, &Body::changedUseDBLNorm);
    inShowXafsSpectrum = false;

    // Comes after the setup steps because batch commands work through the windows, threads and
    // connections made there.
    runStartupBatch();
    analyzer->minimizeUi();
    stars.connectToStars();
}

Body::~Body()
{
    // Must be set before sendPostedEvents() below: slots delivered there then take images over or
    // return at once, instead of working on a window that is being taken apart.
    destroying = true;
    // No worker may run while the objects it works on go away.
    scanPool.cancel();
    stopThread(i1LoaderThread);
    stopThread(i0LoaderThread);
    stopThread(batchThread);
    // Images a loader sent before it stopped still wait in this window's queue; taking
    // them over here lets the stacks below free them.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);

    // The loaders live on other threads, and an object may be deleted from here once its thread
    // has ended, which stopThread() waited for.
    delete i1Loader;
    i1Loader = nullptr;
    delete i0Loader;
    i0Loader = nullptr;
    // The display and the image processor let go of their images before the two stacks are
    // deleted, so neither is left pointing at freed data.
    dispA->clearData();
    imgProc.giveData(nullptr);
    imgProc.forgetImage();
    deleteTiffDataList(i1Images);
    deleteTiffDataList(i0Images);
    delete dark;
    dark = nullptr;
    qDeleteAll(ownedWindows);
    ownedWindows.clear();
    // Already deleted as an entry of ownedWindows; a delete here would free it a second time.
    xafsView = nullptr;
    delete calibCtrl;
    calibCtrl = nullptr;
    delete analyzer;
    analyzer = nullptr;
    lcfMaps.clear();  // the maps belonged to the analyzer
    elemMaps.clear();
    raDMutMap = raRestMap = raRatioMap = nullptr;
    delete saveImageDialog;
    saveImageDialog = nullptr;
    delete saveDataCfg;
    saveDataCfg = nullptr;

    // Windows and workers without an owner: gone with the window, so that a run ends
    // with nothing left behind.
    delete analyzer2;
    analyzer2 = nullptr;
    delete saveDataDialog;
    saveDataDialog = nullptr;
    delete saveEachDialog;
    saveEachDialog = nullptr;
    // The control window was handed the dispatcher in setupBatch(), so it goes before the object
    // it points to.
    delete batchCtrl;
    batchCtrl = nullptr;
    delete batchDispatcher;
    batchDispatcher = nullptr;
    // Destroying a QThread that still runs aborts the program; these three were quit and waited
    // for at the top.
    delete i1LoaderThread;
    i1LoaderThread = nullptr;
    delete i0LoaderThread;
    i0LoaderThread = nullptr;
    delete batchThread;
    batchThread = nullptr;

    // The colour bar dies with the form; nothing may draw through it afterwards.
    if (mainColorBar == CBar)
        mainColorBar = nullptr;
}

// quit() ends the thread's event loop once the slot it is running returns, and wait() has no time
// limit. A loader in the middle of a long request therefore holds the caller until that slot is
// done. It must not be called from the thread being stopped, which would wait for itself.
void Body::stopThread(QThread* thread)
{
    // A thread that was not created needs no stopping.
    if (!thread)
        return;
    thread->quit();
    thread->wait();
}

bool Body::event(QEvent* event)
{
    // A queued slot call arrives as a MetaCall event, so the acquire has to stand before
    // QMainWindow::event(), which runs the slot that reads the image. It is done for each such
    // call, whoever sent it.
    if (event->type() == QEvent::MetaCall)
        TAKEN_OVER(loaderHandOver);
    return QMainWindow::event(event);
}

// The scan is stopped first, so that it no longer runs when the other windows hear finishing().
// Nothing is freed here; that is left to the destructor.
void Body::closeEvent(QCloseEvent* event)
{
    stop2DAnalysis();
    emit finishing();
    event->accept();
}

void Body::setupStars()
{
    // Unset counts as on. Otherwise the text must read as the integer 1: "01" turns it on, "yes"
    // turns it off.
    useStars = readsAsOne(globalCfg.value(QStringLiteral("USE_STARS"), QStringLiteral("1")));
    const QString name = globalCfg.value(QStringLiteral("NAME_ON_STARS"), QStringLiteral("Lumora"));
    const QString key = globalCfg.value(QStringLiteral("KEY_ON_STARS"), QStringLiteral("Lumora.key"));
    const QString host = globalCfg.value(QStringLiteral("STARS_IP"), QStringLiteral("localhost"));
    const QString port = globalCfg.value(QStringLiteral("STARS_PORT"), QStringLiteral("6057"));
    // The values are put into the form fields here; the connection itself is started at the end of
    // the constructor.
    stars.nameOnStarsLE->setText(name);
    stars.keyFileLE->setText(key);
    stars.hostLE->setText(host);
    stars.portLE->setText(port);
    qDebug() << name << key << host << port;
}

// Sets up the round trip of a batch command: the dispatcher sends execCmdSig from its thread,
// execCmdSlot carries it out on the window's thread, and finishBatchExec with the command's id
// goes back to the dispatcher. A command whose finishBatchExec is not emitted gives the dispatcher
// no answer.
void Body::setupBatch()
{
    batchThread = new QThread;
    batchDispatcher = new BatchDispatcher;
    // Created without a parent because Qt refuses to move an object that has one to another
    // thread.
    batchDispatcher->moveToThread(batchThread);
    batchThread->start();
    batchCtrl = new BatchCtrl;
    batchCtrl->setDispatcher(batchDispatcher);
    connectShowInFront(BatchCtrlB, batchCtrl);
    // Queued, so the command runs on the window's thread, the one place where widgets may be
    // touched.
    connect(batchDispatcher, SIGNAL(execCmdSig(CmdLine, bool)), this,
            SLOT(execCmdSlot(CmdLine, bool)), Qt::QueuedConnection);
    connect(this, &Body::finishBatchExec, batchDispatcher, &BatchDispatcher::finishBatchExec,
            Qt::QueuedConnection);
}

void Body::setupXafsView()
{
    xafsView = new XafsView;
    xafsView->setWindowTitle(tr("Spectrum at the position"));
    // Shown if the setting reads as the integer 1, hidden by default. This concerns the widget
    // alone: the right mouse press is connected to toStars in setupDispA() either way.
    xafsView->toStars_->setVisible(readsAsOne(
        globalCfg.value(QStringLiteral("SHOW_SEND_TO_STARS_ON_XAFS_VIEW"), QStringLiteral("0"))));
    connectShowInFront(ShowXafsView, xafsView);
    connect(xafsView, &XafsView::saveScreenAs, this, &Body::saveScreenAs);
    connect(xafsView, &XafsView::savedXafsData, this, &Body::savedXafsData);
    connect(xafsView, &XafsView::sendXafsDataToStars, this, &Body::sendXafsDataToStars);
    connect(this, &Body::currentPosition, xafsView, &XafsView::currentPosition);
    // This hands the view to the destructor, which deletes the windows in this list.
    ownedWindows.append(xafsView);
}

// Each stack has its own loader and thread, so loading I1 does not wait for I0. A request travels
// as the signal loadI1Files or loadI0Files, images come back one by one through loaded, and
// finishLoadFiles closes the request.
void Body::setupLoaders()
{
    SelectI1Files->setTitle(tr("I1 Data"));
    SelectI0Files->setTitle(tr("I0 Data"));

    i1LoaderThread = new QThread;
    i1Loader = new LoadTiff;
    i1Loader->moveToThread(i1LoaderThread);
    connect(this, &Body::loadI1Files, i1Loader, &LoadTiff::loadTiffs, Qt::QueuedConnection);
    // Direct, so it runs on the loader's thread, and connected before the queued connection below.
    // Qt serves connections in the order they were made, so the release is marked before the image
    // is put into the window's queue; swapped, the mark could come too late.
    connect(i1Loader, &LoadTiff::loaded, i1Loader, [] { HANDED_OVER(loaderHandOver); },
            Qt::DirectConnection);
    connect(i1Loader, &LoadTiff::loaded, this, &Body::loadedI1, Qt::QueuedConnection);
    // The relayed report comes first, so the batch moves on after the stack is updated.
    connect(i1Loader, &LoadTiff::finishLoadFiles, this, &Body::finishBatchExec,
            Qt::QueuedConnection);
    connect(i1Loader, &LoadTiff::finishLoadFiles, this, &Body::finishedLoadI1Files,
            Qt::QueuedConnection);
    // Before the completion, so that the log names the failures before the next line.
    connect(i1Loader, &LoadTiff::notLoaded, this, &Body::notLoaded, Qt::QueuedConnection);
    i1LoaderThread->start();

    // The same wiring for I0, again with the release mark ahead of the queued delivery. Keep both
    // blocks in step when one of them changes.
    i0LoaderThread = new QThread;
    i0Loader = new LoadTiff;
    i0Loader->moveToThread(i0LoaderThread);
    connect(this, &Body::loadI0Files, i0Loader, &LoadTiff::loadTiffs, Qt::QueuedConnection);
    connect(i0Loader, &LoadTiff::loaded, i0Loader, [] { HANDED_OVER(loaderHandOver); },
            Qt::DirectConnection);
    connect(i0Loader, &LoadTiff::loaded, this, &Body::loadedI0, Qt::QueuedConnection);
    connect(i0Loader, &LoadTiff::finishLoadFiles, this, &Body::finishBatchExec,
            Qt::QueuedConnection);
    connect(i0Loader, &LoadTiff::finishLoadFiles, this, &Body::finishedLoadI0Files,
            Qt::QueuedConnection);
    connect(i0Loader, &LoadTiff::notLoaded, this, &Body::notLoaded, Qt::QueuedConnection);
    i0LoaderThread->start();

    connect(SelectI1Files, &SelectDataFiles::filesSelected, this, &Body::readI1Files);
    connect(SelectI0Files, &SelectDataFiles::filesSelected, this, &Body::readI0Files);
    connect(SelectI1Files, &SelectDataFiles::clear, this, &Body::clearI1Files);
    connect(SelectI0Files, &SelectDataFiles::clear, this, &Body::clearI0Files);
    connect(SelectI1Files, SIGNAL(currentIndexChanged(int)), this, SLOT(showData(int)));
    connect(ImgNo, &QLineEdit::editingFinished, this, &Body::newImageNo);

    dark = nullptr;
    connect(SelectDark, &QPushButton::clicked, &darkDialog, &QWidget::show);
    connect(ClearDark, &QPushButton::clicked, this, &Body::clearDark);
    connect(&darkDialog, &QFileDialog::fileSelected, this, &Body::selectedDark);

    i0DarkAreaOn = i1DarkAreaOn = false;
    connect(SelectI0Files, &SelectDataFiles::setDarkArea, this, &Body::setI0DarkArea);
    connect(SelectI1Files, &SelectDataFiles::setDarkArea, this, &Body::setI1DarkArea);
    connect(SelectI0Files, &SelectDataFiles::updateDarkArea, this, &Body::clearUpdateI0DarkArea);
    connect(SelectI1Files, &SelectDataFiles::updateDarkArea, this, &Body::clearUpdateI1DarkArea);
    connect(SelectI0Files, &SelectDataFiles::clearDarkArea, this, &Body::clearI0DarkArea);
    connect(SelectI1Files, &SelectDataFiles::clearDarkArea, this, &Body::clearI1DarkArea);

    TotalI0ofI1XAFS->setMaxSelectBW(50);
    TotalI0ofI1XAFS->setMaxClearBW(50);
    connect(TotalI0ofI1XAFS, &XafsFileSelect::newFile, this, &Body::newTotalI0ofI1File);
    TotalI0ofI0XAFS->setMaxSelectBW(50);
    TotalI0ofI0XAFS->setMaxClearBW(50);
    connect(TotalI0ofI0XAFS, &XafsFileSelect::newFile, this, &Body::newTotalI0ofI0File);
    connect(TotalI0ofI1XAFS, &XafsFileSelect::cleared, this, &Body::clearedTotalI0ofI1);
    connect(TotalI0ofI0XAFS, &XafsFileSelect::cleared, this, &Body::clearedTotalI0ofI0);
}

void Body::setupDispA()
{
    connect(Prev, SIGNAL(clicked()), this, SLOT(prev()));
    connect(Next, SIGNAL(clicked()), this, SLOT(next()));
    connect(SeekBar, SIGNAL(sliderMoved(int)), this, SLOT(sliderMoved(int)));
    connect(ZoomIn, SIGNAL(clicked()), dispA, SLOT(setViewWAsSelectedArea()));
    connect(ResetScale, SIGNAL(clicked()), dispA, SLOT(resetImageViewWindow()));
    // showXafsSpectrum and its like have overloads; the written signature picks the one that takes
    // the mouse position.
    connect(dispA, SIGNAL(mouseMoved(double, double)), this, SLOT(showXafsSpectrum(double, double)));
    connect(dispA, SIGNAL(drawImage2(QPainter*)), this, SLOT(draw(QPainter*)));
    connect(dispA, SIGNAL(mouseMoved0()), this, SLOT(onMouseMovedInDispA()));
    connect(dispA, SIGNAL(mousePressed0()), this, SLOT(onMousePressedInDispA()));
    // A right press sends the spectrum first, then remembers the position.
    connect(dispA, &ImgDispA::mouseRPressed, xafsView, &XafsView::toStars);
    connect(dispA, &ImgDispA::mouseRPressed, this, &Body::savePos);
    // The display gets the box's first state by hand, since toggled reports changes alone.
    dispA->setResetMax(resetMax_->isChecked());
    connect(resetMax_, &QCheckBox::toggled, dispA, &ImgDispA::setResetMax);
}

void Body::setupCalibCtrl()
{
    calibrating = false;
    eShiftMap.setNo(0);
    calibCtrl = new CalibCtrl;
    connectShowInFront(OpenCalibCtrl, calibCtrl);
    connect(calibCtrl, SIGNAL(newStdFileLoaded()), this, SLOT(newStdFile()));
    // Queued: the calibration moves one point per turn of the event loop.
    connect(calibCtrl, SIGNAL(execCalibration()), this, SLOT(execCalibration()),
            Qt::QueuedConnection);
    // calibNextPoint can ask for its own next turn with this signal. Being queued, the call
    // returns to the event loop first, so the window stays responsive and the call stack does not
    // grow with the number of points.
    connect(this, SIGNAL(doCalibNextPoint()), this, SLOT(calibNextPoint()), Qt::QueuedConnection);
    connect(this, SIGNAL(calibProgress(double)), calibCtrl, SLOT(progress(double)));
    // Not queued: when emitted on the window's thread, finishCalib() has already run by the time
    // the emit returns.
    connect(this, SIGNAL(doFinishCalib()), this, SLOT(finishCalib()));
    connect(calibCtrl, SIGNAL(saveEMap(const QString&)), this, SLOT(saveEMap(const QString&)));
    connect(calibCtrl, SIGNAL(loadEMap(const QString&)), this, SLOT(loadEMap(const QString&)));
    connect(calibCtrl, &CalibCtrl::clearMap, this, &Body::clearShiftMap);
    // The overlay belongs to the shift map and the result analysis, ids 2 and 3 of displayGroup;
    // with the data or I0 selected it is off.
    dispA->setShowOverLayer(!(ShowData->isChecked() || ShowI0->isChecked()));
}

void Body::setupAnalyzer()
{
    analyzer = new Analyzer;
    // Queued, so the analyzer finishes the code that emitted the signal before its window is
    // changed.
    connect(analyzer, &Analyzer::minimizeMe, analyzer, &Analyzer::minimizeUi,
            Qt::QueuedConnection);
    connect(ShowAnalyzer, &QPushButton::clicked, analyzer, &Analyzer::showInFront);
    // Direct: the analyzer reads the scan description when its emit returns.
    connect(analyzer, &Analyzer::askAnalyzeCond, this, &Body::askAnalyzeCond,
            Qt::DirectConnection);
    connect(analyzer, &Analyzer::askAnalyze, this, &Body::start2DAnalysis0);
    connect(analyzer, &Analyzer::finished, this, &Body::analyzeASpectrumFinished);
    connect(analyzer->xafsView(), &XafsView::saveScreenAs, this, &Body::saveScreenAs);
    connect(analyzer->xafsView(), &XafsView::savedXafsData, this, &Body::savedXafsData);
    connect(this, &Body::currentPosition, analyzer->xafsView(), &XafsView::currentPosition);
    analysing2D = false;
    connect(analyzer, &Analyzer::changedSelection, this, &Body::selectedNewRef);
    connect(analyzer, &Analyzer::loadMap, this, &Body::loadMap);
    // Hands over the current value before connecting, because the signal tells of later changes
    // and not of the present state.
    analyzer->oddSquareUpdated(oddSquare);
    connect(this, &Body::oddSquareUpdated, analyzer, &Analyzer::oddSquareUpdated);
    analyzer->xafsView()->show();
}

void Body::setupSaveDialogs()
{
    saveImageDialog = newSaveDialog({tr("Image File (*.png *.jpg)"), tr("Any Files (* *.*)")});
    // show() returns at once and does not wait for a choice; the saving starts from fileSelected,
    // and a cancelled dialog saves nothing.
    connect(SaveImage, &QPushButton::clicked, saveImageDialog, &QWidget::show);
    connect(saveImageDialog, &QFileDialog::fileSelected, this, &Body::saveImage);
    saveDataDialog = newSaveDialog({});
    saveDataCfg = new SaveDataCfg;
    connectShowInFront(SaveDataCfgB, saveDataCfg);
    // Unlike the image dialog, this one is opened through a slot, as it was created without
    // filters of its own.
    connect(SaveData, &QPushButton::clicked, this, &Body::showSaveDataDialog);
    connect(saveDataDialog, &QFileDialog::fileSelected, this, &Body::saveData);
    connect(SaveFlatDark, &QPushButton::clicked, this, &Body::saveFlatDark);
}

void Body::setupSaveEachDialog()
{
    saveEachDialog = newSaveDialog({tr("XAFS Spectra (*.dat)"), tr("Any Files (* *.*)")});
    connect(SaveEachSpectrum, &QPushButton::clicked, saveEachDialog, &QWidget::show);
    connect(saveEachDialog, &QFileDialog::fileSelected, this, &Body::saveEachSpectrum);
}

void Body::setupDeglitch()
{
    connect(DeGlitch, &QPushButton::clicked, this, &Body::deglitch);
    connect(NormalizeEShift, &QPushButton::clicked, this, &Body::normalizeEShift);
}

// Writes the table's edge energy, converted from keV to eV, into SuggestingEeV. An unknown element
// or edge leaves the field as it was, so it may still show the energy of the previous choice.
void Body::newElmSuggested()
{
    const int z = elementZOf(SuggestingElm->text());
    // Symbols beyond the table (such as "Fm" or "D") have no row to read.
    if (z <= 0 || z >= VictoreenTableSize)
        return;
    // The index is -1 when the box has no selection, and edgeKeV is read for indexes 0 to 3, so
    // both ends are checked before the table is touched.
    const int edge = SuggestingEdge->currentIndex();
    if (edge < 0 || edge > 3)
        return;
    // With six significant digits, 7.112 keV becomes "7112" and 13.0352 keV becomes "13035.2".
    const double eV = victoreenRowOf(z).edgeKeV[edge] * 1000;
    SuggestingEeV->setText(QString::number(eV, 'g', 6));
}

// The index passed is ignored because newElmSuggested() reads the box itself.
void Body::newEdgeSuggested(int)
{
    newElmSuggested();
}

void Body::newImageNo()
{
    // A text that is not an integer reads as 0, so it asks for image 0.
    showData(settingInt(ImgNo->text()));
}

// A slot with a name of its own and no argument: start2DAnalysis is overloaded, and this one can
// be connected by pointer without a cast. The scan gets an empty tag.
void Body::start2DAnalysis0()
{
    start2DAnalysis(QString());
}

double Body::darkExpTime() const
{
    return settingDouble(DarkExpTime->text());
}

int Body::eBins() const
{
    return eBinsOf(EBins->text());
}
