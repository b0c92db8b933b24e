#pragma once
// The analyzer window of the two-dimensional analysis: the analyses' settings, the LCF
// reference rows and element rows, the result maps, the analysis worker on its thread and
// the spectrum view "Analyzing Spectrum" that shows the analysed spectrum.
#include <QFrame>
#include <QMap>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include "AnalyzeAnswer.h"
#include "AnalyzeCond.h"
#include "AnalyzeFunctions.h"
#include "AnalyzeSettings.h"
#include "Analyzed2DRes.h"
#include "EMPHeader.h"
#include "EShiftMapDialog.h"
#include "ElemBgValues.h"
#include "ElemRowInput.h"
#include "ElemsAnswer.h"
#include "FDGroup.h"
#include "FVData.h"
#include "FVView.h"
#include "FeatureValue.h"
#include "LcfRefInput.h"
#include "SuggestElm.h"
#include "TwoDASaveConds.h"
#include "XafsSpectrum.h"
#include "ui_Analyzer.h"

class AnalyzeProc;
class ElemCtrl;
class LCFReference;
class XafsView;
class QAbstractButton;
class QButtonGroup;
class QThread;

class Analyzer : public QFrame, public Ui_Analyzer
{
    Q_OBJECT
public:
    explicit Analyzer(QWidget* parent = nullptr);
    ~Analyzer() override;

    // The result maps of the current analysis.
    Analyzed2DRes zansaMap{"a2d Zansa"};
    Analyzed2DRes dEdgeMap{"a2d dEdge"};
    Analyzed2DRes dMutMap{"a2d DMut"};
    Analyzed2DRes restMap{"a2d Rest"};
    Analyzed2DRes ratiMap{"a2d Rati"};
    Analyzed2DRes elemsCorMap{"a2d ElemsCor"};
    Analyzed2DRes elemsCorThMap{"a2d ElemsCorTh"};
    Analyzed2DRes sumUpMap{"Sum Up Img"};
    Analyzed2DRes processedMap{"Processed Map"};
    Analyzed2DRes eShiftMap1{"E-Shift Map 1"};
    Analyzed2DRes eShiftMap2{"E-Shift Map 2"};
    FDGroup fdGroup;
    FVData fvData;
    FVView fvView;
    TwoDASaveConds twoDASaveConds;
    EShiftMapDialog map1Dialog;
    EShiftMapDialog map2Dialog;

    SuggestElm sElm;                // of the last spectrum handed in
    QList<LCFReference*> lcfRefs;   // owned, in row order
    QList<ElemCtrl*> elems;         // owned; the view reads this list at every repaint
    XafsSpectrum currentSpectrum;   // last spectrum handed to analyzeAndShowSpectrum
    XafsSpectrum fittedSpectrum;    // curve of the last LCF answer; the view holds its address
    XafsSpectrum dEdgeRef;          // comparison spectrum of the edge shift, from its file
    XafsSpectrum dEdgeStepRef;      // the generated step "DEdge Step", kept apart from the file
    bool contAccess = false;        // a scan is running
    int pending = 0;                // answers still expected for the current spectrum
    int lcfMapTypeCount = 2;        // maps per reference row: 0 dMut, 1 Ratio
    bool oddSquare = false;
    bool useDBLNorm = true;
    FeatureValue lastFV;

    QButtonGroup* imageGroup = nullptr;
    QButtonGroup* mainModeGroup = nullptr;
    QButtonGroup* imageTypeGroup = nullptr;
    QButtonGroup* dEdgeMethodGroup = nullptr;
    QButtonGroup* cwTargetGroup = nullptr;
    QButtonGroup* elemsDispGroup = nullptr;
    QButtonGroup* procMapDispGroup = nullptr;
    QButtonGroup* procTypeGroup = nullptr;

    QThread* analyzeThread = nullptr;  // owned
    AnalyzeProc* analyzeProc = nullptr;  // owned, lives on analyzeThread

    // Per-scan parameters (initAnalyzeSpectrum).
    bool isMidPoint = true;
    double midRatio = 0.5, cwRangeEV = 20, cwInitDEeV = 1, cwMinDEeV = 0.1;
    double raFactor = 1, atEV = 8200;
    double fvEStep = 0.01, fvElimReg = 1;
    bool cwUseStep = false;         // the scan compares with the step rather than the file

    // Edge shifts of the running scan, and those without a result by status; one debug
    // line at the scan's end.
    int dEdgeAnswers = 0;
    QMap<int, int> dEdgeFailures;
    void reportDEdgeFailures();

    // Results of the current spectrum, with the status of each kind's answer.
    QList<double> lcfFractions, lcfDMut;
    double z = 0;
    int lcfStatus = AnswerNone;
    double dEdge = 0;
    int dEdgeStatus = AnswerNone;
    QList<double> elemDMut0, elemDMutN, elemMutPlus, elemMutMinus, elemDE, elemROI, elemNROI;
    double raDMut = 0, raDMutF = 0, raRest = 0;
    int raStatus = AnswerNone;
    double correlation = 0;
    double corTh = 0.999;

    // The settings the running scan was started with (takeScanSettings).
    AnalyzeSettings scanSettings;

    // LCF answers without a fit: the status last reported at the cursor, and the running
    // scan's answers and failures by status (AnalyzerLcf.cpp).
    int cursorLcfStatus = AnswerResult, cursorLcfStatusRow = -1;
    int scanLcfAnswers = 0;
    QMap<int, int> scanLcfFailures;
    QString lcfScanSummary() const;

    // The map the display buttons choose; null while nothing is chosen. Not owned by the
    // caller.
    Analyzed2DRes* selectedMap();
    // Map `type` of reference row `ref`; null for a row outside the list, the row's first
    // map for a type outside 0..1.
    Analyzed2DRes* lcfRefMap(int ref, int type);
    // The seven maps of element row e in kind order; empty while the rows have none.
    QList<Analyzed2DRes*> elemRowMaps(int e) const;
    // Index of the first reference row whose Show radio is checked, 0 when none is.
    int firstShownRefNo() const;

    // The colour scales of the result maps, as typed.
    double ratioScaleMin() const;
    double ratioScaleMax() const;
    double dMutScaleMin() const;
    double dMutScaleMax() const;

    // The settings as the form and the rows hold them now.
    AnalyzeSettings currentSettings() const;
    // Fixes the settings for the scan that starts; answers of anything sent before no
    // longer count.
    void takeScanSettings();
    void beginScan(const AnalyzeSettings& st);
    // The points of s in lo..hi, both ends in, as "limited-S".
    static XafsSpectrum limitToLcfRange(const XafsSpectrum& s, double lo, double hi);
    XafsSpectrum limitToLcfRange(const XafsSpectrum& s) const;
    // Builds the step comparison spectrum "DEdge Step" into dEdgeStepRef from the step
    // fields; refused (empty, one debug line) beyond 10^6 points.
    void genDEdgeStepRef();
    // The one-point correlation of an element answer during a scan.
    double pointCorrelation(const ElemsAnswer& answer) const;

    // Element page: the row groups (null until the first rebuild), the nine display
    // radios in display order, and the correlation shown for the current spectrum.
    QButtonGroup* mainTargetGroup = nullptr;
    QButtonGroup* showGroup = nullptr;
    QList<QAbstractButton*> elemsDispRadios;
    bool corAboveTh = false;
    bool inSetCorrelation = false;
    // Map kind of element row `row` (0, N, MP, MM, DE, ROI, NROI); null outside the rows
    // or kinds. The map lives as long as its row.
    Analyzed2DRes* elemMap(int row, int kind) const;
    // The correlation of row ratios with their standards over the used rows: C/sqrt(AB),
    // 0 when it cannot be computed. A non-finite ratio counts as 0.
    static double cosineCorrelation(const QList<double>& ratios, const QList<double>& stds,
                                    bool* computed = nullptr);
    // The element page's share of the display choice and of the colour scale.
    Analyzed2DRes* elemsSelectedMap(Analyzed2DRes* soFar);
    void elemsColorScale(bool fixed, double dMin, double dMax, bool ul, double ulV);
    void selectElemsTarget(const QString& nameOrIndex);
    void selectElemsShow(const QString& nameOrIndex);
    void setElemUse(const QString& nameOrIndex, bool f);
    void setElemROI(const QString& name, double start, double end);
    void setElemThDMut(const QString& name, double th);
    void setElemNoNeg(const QString& name, bool f);
    void setElemsDE(double dE);
    void selectElemsDispMode(int mode);
    void setSortByANo(bool f);
    void setCorTh(double th);
    // Replaces the analyses of the worker, behind the requests already sent, and of the
    // scans that start from now on. Functions given here must be safe to call from
    // several threads at once.
    void setAnalyzeFunctions(const AnalyzeFunctions& f);
    AnalyzeFunctions analyzeFunctions = AnalyzeFunctions::defaults();
    // Both correlation maps afresh from the rows' N maps, their Use boxes and standards.
    void recomputeCorMaps();

    // Batch-facing operations: they set the controls as a user would (AnalyzerModes.cpp).
    void setMainMode(int m);
    void selectAnalysisMode(int mode);
    void setSubMode(int mainMode, int sub, bool on);
    void setDEdgeMode(int m);
    void setDEdgeCompTarget(int t);
    void setLCFMode(int f);
    void setLCFAsOld(bool f);
    void setLCFRange(double fromEV, double toEV);
    void setLCFStd(int no, bool use, double dE, QString fname, QString isVic);
    void setRaEnergy(double eng);
    void setRaFactor(double factor);
    void setDEdgeMidRatio(double r);
    void setDEdgeStepParams(double at, double w, double dE);
    void setDEdgeCompParams(double range, double initDE, double minDE);
    void setNormalize(bool f);
    void setEnergyCorrection(bool f);
    void setImageType(int t);
    void selectImage(int id);
    void set2DAAutoSave(bool f);
    bool is2DAAutoSave() const;
    void set2DABaseFolder(const QString& folder);
    QString twoDABaseFolder() const;
    void set2DABaseName(const QString& name);
    QString twoDABaseName() const;
    void set2DAAdditionalTag(const QString& tag);
    QString twoDAAdditionalTag() const;
    void set2DASaveAsTiff(bool f);
    bool twoDASaveAsTiff() const;
    void set2DASaveAsPng(bool f);
    bool twoDASaveAsPng() const;
    void set2DASaveAsText(bool f);
    bool twoDASaveAsText() const;

signals:
    void minimizeMe();
    void askAnalyze();
    void finished();
    void changedSelection();
    void setNewCorrelation(double c);
    void askSumUp();
    void loadMap(QString fname, Analyzed2DRes& map, EMPHeader& empH);
    void askAnalyzeCond(AnalyzeCond& ac);
    void showAnalyzer2();

    // Requests to the worker.
    void analyzeSpectrum0(XafsSpectrum s, QList<LcfRefInput> lcfrs0, bool isMLCF, double sE0,
                          double eE0, SuggestElm sElm);
    void analyzeSpectrumDEdge0(XafsSpectrum s, SuggestElm sElm, bool isMidPoint,
                               double midRatio, XafsSpectrum ref, double cwRangeEV,
                               double cwInitDEeV, double cwMinDEeV);
    void analyzeSpectrumElems0(XafsSpectrum s, QList<ElemRowInput> elems, int mainT,
                               ElemBgValues bg);
    void analyzeSpectrumRA(XafsSpectrum s, double raFactor, double atEV);
    void analyzeSpectrumFV(XafsSpectrum s, SuggestElm se, double eStep, double elimReg,
                           bool contAccess);

public slots:
    void analyzeSpectrum(XafsSpectrum& s, SuggestElm sElm);
    void analyzeAndShowSpectrum(XafsSpectrum s, SuggestElm sElm);
    void reAnalyzeSpectrum();
    void initAnalyzeSpectrum();
    void setContAccess(bool f);
    void setUseDBLNorm(bool f);
    void setProgress(double perCent);
    void oddSquareUpdated(bool f);
    void minimizeUi();
    void show();
    // The window and its spectrum view shown and brought forward.
    void showInFront();
    void showXv();
    XafsView* xafsView();
    void addNewRef();
    void selectedNewRef(int i);
    void analyze2DFinished(AnalyzeAnswer answer);
    void analyze2DElemsFinished(ElemsAnswer answer);
    void analyze2DFVFinished(FeatureValue fv);
    void noticedNewZ(double z);
    void noticedNewDEdge(double dEdge);
    void toggledDEdgeCompWith(bool f);
    void toggledCWFile(bool f);
    void selectedNewDEdgeCWFile(QString fname);
    void setFVEStep();
    void setFVElimReg();
    void updateFVMap();
    void show2DADEdgeAParams(bool f);
    void show2DAMLCFAParams(bool f);
    void show2DAElemAParams(bool f);
    void show2DARAAParams(bool f);
    void show2DAFVAParams(bool f);
    void showZZImgProc1Params(bool f);
    void showZZImgProc2Params(bool f);
    void calcCorrelation();
    void newCorTh();
    void newElems();
    void setTargetElements(QString elements);
    void setElemsStd();
    void recalcCorMap();
    void setCorrelation(double cor);

    // Colour scales of the result maps, captures and the process-maps page.
    void colorScaleChanged();
    void setFixedScale(bool f);
    void setUseUpperLimit(bool f);
    void setDMutScaleMin(double v);
    void setDMutScaleMax(double v);
    void setRatioScaleMin(double v);
    void setRatioScaleMax(double v);
    void setUpperLimitV(double v);
    void map1FileSelected(QString fname);
    void map2FileSelected(QString fname);
    void captureAsMap1();
    void captureAsMap2();
    void processMaps();

private:
    XafsView* xv_ = nullptr;   // the spectrum view, a window of its own; owned
    // Serial of the spectrum last handed in, and one entry per request still unanswered,
    // oldest first: an answer takes the front entry and counts only when it is current.
    quint64 serial = 0;
    QList<quint64> inFlight;
    bool takeAnswer();
    bool frontIsCurrent() const;
    void applyLcfAnswer(const AnalyzeAnswer& a);
    // The rows in use when the LCF request of a cursor spectrum was made, by its serial:
    // the answer's fractions belong to them, whatever the Use boxes say when it comes.
    QMap<quint64, QList<int>> lcfAskedRows;
    // The step fields dEdgeStepRef was last built from.
    struct StepFields {
        double at = 0, w = 0, dE = 0;
        bool built = false;
    } stepBuiltFrom;
    StepFields stepFieldsNow() const;
    // The comparison spectrum of an edge-shift request: a scan's from its start, the
    // cursor's as the File/Step boxes stand now.
    const XafsSpectrum& dEdgeTarget();
    void countAnswer();
    void showFrames(std::initializer_list<QWidget*> frames, bool f);
    void setupProcessMapsPage();
    void mapFileSelected(const QString& fname, Analyzed2DRes& map, QLineEdit* nameField);
    void captureInto(Analyzed2DRes& map, QLineEdit* nameField);
    void setupElemPage();
    int elemRowOf(const QString& nameOrIndex) const;
};
