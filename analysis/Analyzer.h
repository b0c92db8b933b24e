#pragma once
// The analyzer window of the two-dimensional analysis: the analyses' settings, the LCF
// reference rows and element rows, the result maps and the spectrum view "Analyzing
// Spectrum" that shows the analysed spectrum.
#include <QFrame>
#include <QList>
#include <QString>

#include "AnalyzeCond.h"
#include "Analyzed2DRes.h"
#include "EMPHeader.h"
#include "FeatureValue.h"
#include "SuggestElm.h"
#include "XafsSpectrum.h"
#include "ui_Analyzer.h"

class ElemCtrl;
class LCFReference;
class XafsView;
class QButtonGroup;

class Analyzer : public QFrame, public Ui_Analyzer
{
    Q_OBJECT
public:
    explicit Analyzer(QWidget* parent = nullptr);
    ~Analyzer() override;

    SuggestElm sElm;                // of the last spectrum handed in
    QList<LCFReference*> lcfRefs;   // owned, in row order
    QList<ElemCtrl*> elems;         // owned; the view reads this list at every repaint
    XafsSpectrum currentSpectrum;   // last spectrum handed to analyzeAndShowSpectrum
    XafsSpectrum fittedSpectrum;    // curve of the last LCF answer
    bool contAccess = false;        // a scan is running
    int pending = 0;                // answers still expected for the current spectrum
    int lcfMapTypeCount = 2;        // maps per reference row: 0 dMut, 1 Ratio
    bool oddSquare = false;
    bool useDBLNorm = true;
    FeatureValue lastFV;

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

    // The map the display buttons choose; null while nothing is chosen. Not owned by the
    // caller.
    Analyzed2DRes* selectedMap();
    // Map `type` of reference row `ref`; null for a row outside the list, the row's first
    // map for a type outside 0..1.
    Analyzed2DRes* lcfRefMap(int ref, int type);
    // Index of the first reference row whose Show radio is checked, 0 when none is.
    int firstShownRefNo() const;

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
    void showXv();
    XafsView* xafsView();

private:
    XafsView* xv_ = nullptr;   // the spectrum view, a window of its own; owned
};
