#pragma once
// The main window: the owner of one measurement (the I1 and I0 image stacks, the dark
// image and dark areas, the energy-shift map, the standard, background and total-I0
// spectra, the current point) and of every tool window and worker thread of the program.
//
// The work is split by task over several files: Body.cpp (construction, destruction and
// the small slots), BodyScan.cpp (box and scan settings), BodySpectrum.cpp (per-pixel
// spectrum), BodyStacks.cpp (image stacks, dark image, side spectra), BodyNavigation.cpp
// (navigation, positions, overlays), BodySave.cpp (saving and sending), BodyStats.cpp
// (statistics and Fourier tool), BodyCalib.cpp (energy calibration and its map files),
// BodyCommands.cpp (batch executor) and BodyNeighbours.cpp (analyzer, alignment, start-up
// batch, command link).
#include <QButtonGroup>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>

#include "AnalyzeCond.h"
#include "Analyzed2DRes.h"
#include "BatchKeywords.h"
#include "CTLink.h"
#include "Client.h"
#include "CmdLine.h"
#include "EMPHeader.h"
#include "ErrPoints.h"
#include "FFTCalc.h"
#include "ImgProc.h"
#include "LoadRequest.h"
#include "PixelSpectrum.h"
#include "ScanJob.h"
#include "ScanPool.h"
#include "SelectImgDialog.h"
#include "Spectrum.h"
#include "Stars.h"
#include "Stats.h"
#include "SuggestElm.h"
#include "TiffData.h"
#include "XafsFileSelect.h"
#include "XafsSpectrum.h"
#include "XafsView.h"
#include "ui_Body.h"

class Analyzer;
class Analyzer2;
class BatchCtrl;
class BatchDispatcher;
class CalibCtrl;
class LoadTiff;
class QCloseEvent;
class QPainter;
class QTextStream;
class QThread;
class SaveDataCfg;
class _FileDialog;

class Body : public QMainWindow, public Ui::Body
{
    Q_OBJECT
public:
    explicit Body(QWidget* parent = nullptr);
    ~Body() override;

    // Members in the order of their meaning; the embedded windows have no parent and are
    // windows of their own.
    QThread* i1LoaderThread = nullptr;
    QThread* i0LoaderThread = nullptr;
    LoadTiff* i1Loader = nullptr;  // owned, lives on i1LoaderThread
    LoadTiff* i0Loader = nullptr;  // owned, lives on i0LoaderThread
    QList<TiffData*> i1Images;     // owned, in load order
    QList<TiffData*> i0Images;     // owned, in load order
    TiffData* dark = nullptr;      // owned
    SelectImgDialog darkDialog;
    XafsView* xafsView = nullptr;  // "Spectrum at the position"; in ownedWindows
    QList<QWidget*> ownedWindows;  // deleted by the destructor
    QButtonGroup displayGroup;     // ShowData 0, ShowI0 1, ShowShiftMap 2, ShowResAnalysis 3

    CalibCtrl* calibCtrl = nullptr;  // owned
    bool calibrating = false;
    Analyzed2DRes eShiftMap{QStringLiteral("a2d esm")};  // eV per pixel
    AnalyzeCond calibCond;
    double calibMin = 1e300, calibMax = -1e300, calibSum = 0, calibSigma = 0;
    int calibCount = 0;
    // Time one event-loop turn of the calibration may spend on points before it yields;
    // at least one point per turn, so 0 gives one point per turn.
    qint64 calibTurnNs = 4000000;
    XafsSpectrum stdSpectrum;
    // Calibration: the scan points that got a shift, in scan order (BodyCalib.cpp).
    QList<QPoint> calibPoints;
    // Map files a batch asked for while a calibration ran, written when it ends
    // (BodyCalibSave.cpp).
    QStringList calibSavesWaiting;

    int imgW = -1, imgH = -1;  // of the first I1 image; -1 while none is loaded
    int imgX0 = 0, imgY0 = 0;  // detector offset of the first I1 image
    int mapX0 = 0, mapY0 = 0;  // detector offset the energy-shift map belongs to
    int curX = 0, curY = 0;    // the current point, image pixels

    Analyzer* analyzer = nullptr;  // owned
    bool analysing2D = false;      // a two-dimensional scan runs
    // Scan state of the two-dimensional analysis; the maps belong to the analyzer.
    AnalyzeCond analyzeCond;
    QList<Analyzed2DRes*> lcfMaps;
    // Guarded: a rebuild of the element rows deletes their maps.
    QList<QPointer<Analyzed2DRes>> elemMaps;
    Analyzed2DRes* raDMutMap = nullptr;
    Analyzed2DRes* raRestMap = nullptr;
    Analyzed2DRes* raRatioMap = nullptr;
    Analyzer2* analyzer2 = nullptr;

    _FileDialog* saveImageDialog = nullptr;  // owned
    _FileDialog* saveDataDialog = nullptr;
    SaveDataCfg* saveDataCfg = nullptr;      // owned
    _FileDialog* saveEachDialog = nullptr;

    QThread* batchThread = nullptr;
    BatchDispatcher* batchDispatcher = nullptr;  // lives on batchThread
    BatchCtrl* batchCtrl = nullptr;

    ImgProc imgProc;
    FFTCalc fft;
    bool bgValid = false;
    XafsFileSelect bgFileSelect;
    XafsSpectrum bgSpectrum;
    XafsView bgView;
    bool i0DarkAreaOn = false, i1DarkAreaOn = false;
    QRectF i0DarkArea, i1DarkArea;  // image pixels
    QList<double> i0DarkAreaVals, i1DarkAreaVals;
    XafsSpectrum totalI0ofI1, totalI0ofI0;
    Stats stats;
    bool statsRangeOn = false;
    double statsRangeMin = 0, statsRangeMax = 1;
    bool statsOverImage = false;  // the statistics' ShowOverImage as last taken over
    bool useStars = true;  // "USE_STARS" is the integer 1
    Stars stars;
    Client client;
    CTLink ctLink;
    bool inShowXafsSpectrum = false;  // re-entry guard of showXafsSpectrum()
    bool oddSquare = true;            // mirrors OddSquare
    bool useDBLNorm = true;           // mirrors UseDBLNormOnAnal

    // Each load request carries the stack's serial; clearing a stack bumps it, so that
    // images of an older request that still arrive are dropped, not appended.
    int i1Serial = 0, i0Serial = 0;
    // Set at the start of the destructor, which then delivers the calls still queued for
    // this window: while it is set, images that arrive are only taken over and every
    // other queued slot returns at once.
    bool destroying = false;
    // A queued showNewestI1 is on its way.
    bool newestI1Pending = false;
    // Shows the newest I1 image, once for all the images that arrived in one turn of the
    // event loop with "Show Latest Image on Load" checked; nothing when none is pending.
    void showNewestI1();

    // Box and scan settings, read from the form at each call.
    int vHWidth() const;
    int vVWidth() const;
    int aHWidth() const;
    int aVWidth() const;
    double suggestedE0() const;
    double dPreE() const;
    double dPostS() const;
    double thJumpSigma() const;
    SuggestElm currentSuggestElm() const;
    bool fillAnalyzeCond(AnalyzeCond* ac);

    // The dark image's exposure in ms (0 for a text that is not a number) and the images
    // averaged into one spectrum point (at least 1).
    double darkExpTime() const;
    int eBins() const;

    // Spectra of a box of pixels.
    Spectrum spectrumAtAPoint(int x, int y, int hw, int hh);
    Spectrum spectrumOfARect(int x0, int y0, int x1, int y1);
    Spectrum rawSpectrumAtAPoint(int x, int y, int hw, int hh);
    // Profiles through the image shown, for the profile views.
    Spectrum horizontalProfile(int row);
    Spectrum verticalProfile(int column);

    // Two-dimensional scan driver (BodyScan.cpp).
    enum class ScanStart { Started, Stopped, Refused };
    // Starts a scan, or stops the running one; Refused when nothing changed.
    ScanStart startScan(const QString& additionalTag);
    // Moves analyzeCond to the next point inside the image, with the new-row actions of
    // the rows passed; false when the walk is over.
    bool advanceScan();
    void finishScan();
    // The scan's points are computed in blocks on scanPool from scanJob, fixed at the
    // start; the blocks' answers are stamped in walk order (applyScanBlock).
    ScanPool scanPool;
    std::shared_ptr<const ScanJob> scanJob;
    std::shared_ptr<ScanJob> makeScanJob(const AnalyzeSettings& st);
    void applyScanBlock(const ScanBlock& block);
    // The analyzer's results and shown values from the block's last point.
    void takeLastAnswers(const ScanBlock& block);
    // "a2d Rati" from "a2d Rest" and "a2d DMut", prepared afresh with cond.
    static void computeRatioMap(const Analyzed2DRes& rest, const Analyzed2DRes& dMut,
                                Analyzed2DRes& ratio, const AnalyzeCond& cond);
    // The inputs of a box spectrum, from the members and the form.
    PixelSpectrum spectrumInput();

    // Image processor (BodyImgProc.cpp): called before images of the stack are deleted,
    // so that the processor never names a freed image.
    void forgetProcImageIn(const QList<TiffData*>& stack);

    // A running scan reads the stacks, the dark image, the energy-shift map and the image
    // shifts in place: a window action that changes or frees them stops it first
    // (BodyScanInputs.cpp).
    void stopScanBeforeInputChange();

signals:
    void loadI1Files(const QStringList& files, bool ignoreLive, int skip, int cutFirst,
                     int cutLast, ErrPointsCopy errPs, ErrPointsCopy globalErrPs,
                     EX_CMD_ID id, int serial, LoadOrigin origin = LoadOrigin::Window);
    void loadI0Files(const QStringList& files, bool ignoreLive, int skip, int cutFirst,
                     int cutLast, ErrPointsCopy errPs, ErrPointsCopy globalErrPs,
                     EX_CMD_ID id, int serial, LoadOrigin origin = LoadOrigin::Window);
    // Closing the main window (or the batch command "quit") closes every window.
    void finishing();
    // The end of every batch command, with its id.
    void finishBatchExec(int id);
    void doCollectQInfo(AnalyzeCond ac);
    void doCalibNextPoint();
    void doFinishCalib();
    void calibProgress(double p);
    void currentPosition(int ix, int iy, int hw, int vw);
    void oddSquareUpdated(bool f);

public slots:
    // Body.cpp
    void newElmSuggested();
    void newEdgeSuggested(int);
    void newImageNo();
    void start2DAnalysis0();

    // BodySpectrum.cpp
    void showXafsSpectrum(double x, double y);
    void showXafsSpectrum();
    void updateI0DarkArea();
    void updateI1DarkArea();
    void changedUseDBLNorm(bool f);
    void showAnalyzedVals();

    // BodyStacks.cpp
    void clearI1Files();
    void clearI0Files();
    void readI1Files(QStringList files, bool newFile);
    void readI0Files(QStringList files, bool newFile);
    // As readI1Files and readI0Files, for a requester that names itself.
    void readI1FilesFrom(const QStringList& files, bool newFile, LoadOrigin origin);
    void readI0FilesFrom(const QStringList& files, bool newFile, LoadOrigin origin);
    // A file a loader could not read: named in the batch log when a batch asked for it.
    void notLoaded(const QString& file, LoadOrigin origin);
    void loadedI1(TiffData* data, int fNo, int totalFiles, int serial);
    void loadedI0(TiffData* data, int fNo, int totalFiles, int serial);
    void finishedLoadI1Files();
    void finishedLoadI0Files();
    void selectedDark(QString fname);
    void clearDark();
    void dispImgSelected(bool);
    void selectedNewRef();
    void setI0DarkArea();
    void setI1DarkArea();
    void clearUpdateI0DarkArea();
    void clearUpdateI1DarkArea();
    void clearI0DarkArea();
    void clearI1DarkArea();
    void selectedBG(QString fname);
    void clearedBG();
    void newTotalI0ofI1File(QString fname);
    void newTotalI0ofI0File(QString fname);
    void clearedTotalI0ofI1();
    void clearedTotalI0ofI0();
    void deglitch();
    void cBarUpdating();
    void cBarUpdated();

    // BodyNavigation.cpp
    void showData(int no);
    void prev();
    void next();
    void sliderMoved(int idx);
    void seekImage(int imgNo);
    void draw(QPainter* p);
    void onMouseMovedInDispA();
    void onMousePressedInDispA();
    void newCurPos();
    void savePos();
    void rememberPos();
    void deletePos();
    void updatePosLbl();
    void selAreaFull();

    // BodySave.cpp
    void saveScreenAs(QString fname);
    void saveImage(QString fname);
    void saveImageInfo(QString fname);
    void saveImageWNum(QString fname, QString num);
    void saveAllImages(QString fname);
    void showSaveDataDialog();
    void saveData(QString fname);
    void saveDataAsTiff(QString fname, int ext);
    void saveDataAsText(QString fname, int ext);
    void saveDataAsTiff(QString fname, Analyzed2DRes* a2dr, bool asAnalyzed, bool isFixedScale,
                        double min, double max);
    void saveDataAsText(QFileInfo fo, Analyzed2DRes* a2dr, bool asa, bool csv, bool xyv);
    void saveFlatDark();
    void saveEachSpectrum(QString fname);
    void saveEachNormalizedXafsSpectrum(QString fname);
    void saveEachRawXafsSpectrum(QString fname);
    void saveEachRawSpectrum(QString fname);
    void savedXafsData(QString fname);
    void sendXafsDataToStars(QByteArray data);

    // BodyStats.cpp
    void showStatistics();
    void selectedRangeInStats();
    void execFourierA();

    // BodyNeighbours.cpp: two-dimensional analysis
    void askAnalyzeCond(AnalyzeCond& ac);
    void start2DAnalysis(QString additionalTag);
    void start2DAnalysis();
    void stop2DAnalysis();
    void analyzeASpectrumFinished();
    void generateResImages();
    // BodyAutoSave.cpp: the maps of a finished scan into the auto-save folder tree, those
    // of the analyses and rows in st (the scan's own settings); without st, those the
    // mode boxes and rows choose now.
    void saveResImages();
    void saveResImages(const AnalyzeSettings& st);
    void autoSaveAsPng(QDir dir, QString subDir, QString baseName, QString addTag, QImage* img);
    void autoSaveAsTiff(QDir dir, QString subDir, QString baseName, QString addTag,
                        Analyzed2DRes* a2dr, double min, double max);
    void autoSaveAsText(QDir dir, QString subDir, QString baseName, QString addTag,
                        Analyzed2DRes* a2dr);
    // The element maps of the last scan for auto-save: each live entry of elemMaps with
    // its folder stem "Elems<index>" (PNG in "-Png", TIFF and text in "-Tiff").
    QList<QPair<Analyzed2DRes*, QString>> elemSaveList() const;
    void setupResAnalysisImage();
    void doSumUp();
    void startCollectQInfo();
    void darkCheck();
    void useErrPMaskToggled(bool f);
    // calibration and alignment (BodyCalib.cpp, apart from the alignment)
    void newStdFile();
    void execCalibration();
    void calibNextPoint();
    void finishCalib();
    void saveEMap(const QString& fname);
    void saveEMap(const QString& fname, const Analyzed2DRes& map);
    void loadEMap(const QString& fname);
    void loadMap(QString fname, Analyzed2DRes& map, EMPHeader& empH);
    EMPHeader loadMapHeader(QTextStream& in);
    void clearShiftMap();
    void normalizeEShift();
    // batch map saves (BodyCalibSave.cpp)
    void saveEMapWhenCalibrated(const QString& fname);
    void writeWaitingEMaps();
    // image alignment (BodyImgProc.cpp)
    void giveProcData();
    void setImgShift(int dx, int dy);
    void clearAllShifts();
    // BodyCommands.cpp: batch executor
    void execCmdSlot(CmdLine cmd, bool inRem);
    void setOddSquare(bool f);
    void setEBins(int n);
    // command link
    void askedBatchExec(EX_CMD_ID id, QString params);
    void askedBatchExecRaw(QStringList cmds);

public:
    // Construction steps, in the order the constructor runs them; each runs once.
    void setupStars();
    void setupBatch();
    void setupXafsView();
    void setupLoaders();
    void setupDispA();
    void setupCalibCtrl();
    void setupAnalyzer();
    void setupAnalyzer2();
    void setupSaveDialogs();
    void setupSaveEachDialog();
    void setupDeglitch();
    void setupImgProc();
    void connectSumUp();
    void initErrPointsMask();
    void setupStats();
    void connectCTLink();
    void runStartupBatch();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Quits a worker thread and waits until it has ended.
    static void stopThread(QThread* thread);
    // One point of a calibration turn (BodyCalib.cpp); false when the scan was stopped
    // meanwhile, `more` whether points remain.
    bool calibNextPointOfTurn(bool& more);
};
