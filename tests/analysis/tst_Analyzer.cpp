/*
 * Drives the Analyzer window through its own widgets and checks its starting state, signals,
 * stored spectra, choice of map and size on a screen of known dimensions. The size tests go
 * through ShownAnalyzer, which connects the window's size requests and then calls settle(),
 * because layout changes take effect only when posted events are handled. They read geometry only
 * after such a call. reachable() then decides whether a control can be scrolled fully into view.
 * The main macro gets the same kScreenW and kScreenH that the height checks compare with.
 */
#include "TestCommon.h"

#include "Analyzer.h"
#include "ElemCtrl.h"
#include "LCFReference.h"
#include "FitScrollArea.h"
#include "XafsFileSelect.h"
#include "XafsView.h"

#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>

namespace {
XafsSpectrum rampSpectrum(int n)
{
    Spectrum s;
    for (int i = 0; i < n; i++)
        s.add(8900 + i, 0.01 * i);
    XafsSpectrum x;
    // Assigns the Spectrum base alone: the points are there, but no normalisation has run and the
    // other fields stay as constructed. rampSpectrum(30) ends at 8929 eV with 0.29.
    static_cast<Spectrum&>(x) = s;
    return x;
}

// The README's example screen: the analyzer with every mode open is taller than it.
const int kScreenW = 1600;
const int kScreenH = 1000;

QRect available()
{
    // Leaves out any space the platform reserves. The tests also expect a full window to be
    // exactly kScreenH high, which holds only where nothing is reserved.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

void settle()
{
    // Several passes, because handling one event can post the next: a size request is queued, its
    // slot resizes the window, and the resize brings further layout events.
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

bool reachable(FitScrollArea* area, QWidget* w)
{
    // The ancestor test comes first, since mapTo() needs the viewport to be an ancestor of w. A
    // hidden control counts as not reachable.
    if (!area->widget()->isAncestorOf(w) || !w->isVisible())
        return false;
    area->ensureWidgetVisible(w);
    const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
    // The whole rectangle must lie inside the viewport after scrolling; a control that is cut off
    // fails. The scroll position is left where it was moved to.
    return area->viewport()->rect().contains(r);
}

// An analyzer shown with its size requests wired as the main window wires them.
struct ShownAnalyzer {
    Analyzer a;
    ShownAnalyzer()
    {
        // Queued, so minimizeUi runs after the code that emitted the request has returned; a test
        // must call settle() before it sees the new size.
        QObject::connect(&a, &Analyzer::minimizeMe, &a, &Analyzer::minimizeUi,
                         Qt::QueuedConnection);
        a.show();
        settle();
    }
};
}

class TestAnalyzer : public QObject {
    Q_OBJECT
private slots:
    void construction()
    {
        Analyzer a;
        QCOMPARE(a.windowTitle(), QStringLiteral("Analyzer"));
        XafsView* v = a.xafsView();
        QVERIFY(v);
        // Without a parent the view is a window of its own, and no parent widget will delete it.
        QVERIFY(v->parent() == nullptr);
        QCOMPARE(v->windowTitle(), QStringLiteral("Analyzing Spectrum"));
        // The view points at the window's own list and holds no copy, so rows added later are seen
        // by it and must not be deleted while it can still draw them.
        QCOMPARE(v->elemRows, &a.elems);
        QCOMPARE(v->others.size(), 5);
        QCOMPARE(v->others.first(), &a.fittedSpectrum);
        // Index 0 is the fitted curve, so row r is found at r + 1. The cast gives the address of
        // the row's XafsSpectrum base, which is what the view stores.
        for (int r = 0; r < 4; r++)
            QCOMPARE(v->others.at(r + 1), static_cast<XafsSpectrum*>(a.lcfRefs.at(r)));
        QVERIFY(!v->otherPens.at(1).has_value());
        QVERIFY(v->otherPens.first().has_value());
        QCOMPARE(v->otherPens.first()->color(), QColor(255, 128, 192));
        QCOMPARE(v->otherPens.first()->width(), 2);
        QCOMPARE(a.lcfRefs.size(), 4);
        QVERIFY(a.elems.isEmpty());
        QVERIFY(a.Sel2DA->isChecked());
        QVERIFY(a.useDBLNorm);
        QVERIFY(!a.contAccess);
        QCOMPARE(a.lcfMapTypeCount, 2);
        QCOMPARE(a.sElm.Z, 29);
        QCOMPARE(a.sElm.E0, 8984.36029);
        // The element fields start filled in but not valid, so the numbers alone do not show that
        // an element has been suggested.
        QVERIFY(!a.sElm.valid);
        QCOMPARE(a.Progress->text(), QStringLiteral("100.00"));
        QCOMPARE(a.CorTh->text(), QStringLiteral("0.999"));
        QCOMPARE(a.corTh, 0.999);
        QCOMPARE(a.zansaMap.name, QStringLiteral("a2d Zansa"));
        QCOMPARE(a.elemsCorThMap.name, QStringLiteral("a2d ElemsCorTh"));
        QCOMPARE(a.sumUpMap.name, QStringLiteral("Sum Up Img"));
        QCOMPARE(a.eShiftMap2.name, QStringLiteral("E-Shift Map 2"));
    }

    void showShowsWindowThenView()
    {
        Analyzer a;
        QVERIFY(!a.isVisible() && !a.xafsView()->isVisible());
        a.show();
        QVERIFY(a.isVisible());
        QVERIFY(a.xafsView()->isVisible());
        // Hidden first, so that the next check proves the button brings the view back.
        a.xafsView()->hide();
        QTest::mouseClick(a.ShowView, Qt::LeftButton);
        QVERIFY(a.xafsView()->isVisible());
    }

    void buttonsEmit()
    {
        Analyzer a;
        QSignalSpy analyze(&a, &Analyzer::askAnalyze);
        QSignalSpy second(&a, &Analyzer::showAnalyzer2);
        QTest::mouseClick(a.AskAnalyze, Qt::LeftButton);
        QTest::mouseClick(a.ShowAnalyzer2, Qt::LeftButton);
        QCOMPARE(analyze.count(), 1);
        QCOMPARE(second.count(), 1);
        QCOMPARE(a.ShowAnalyzer2->text(), QStringLiteral("Show Analyzer2"));
    }

    void flags()
    {
        Analyzer a;
        a.oddSquareUpdated(true);
        QVERIFY(a.oddSquare);
        // The same value twice: the slot stores what it is given and does not toggle.
        a.oddSquareUpdated(true);
        QVERIFY(a.oddSquare);
        a.oddSquareUpdated(false);
        QVERIFY(!a.oddSquare);

        // Expected messages must be announced before the call, and the test fails if one does not
        // come. Together they show the setting passing from the window to its view.
        QTest::ignoreMessage(QtDebugMsg, "setting xv_ as is false");
        QTest::ignoreMessage(QtDebugMsg, "xafsView set useDBLNorm false");
        QTest::ignoreMessage(QtDebugMsg, "analyzer set dbl-norm false");
        a.setUseDBLNorm(false);
        QVERIFY(!a.useDBLNorm);
        QVERIFY(!a.xafsView()->useDBLNorm);

        a.setContAccess(true);
        QVERIFY(a.contAccess);
        a.setProgress(5.5);
        // Two decimals, padded to at least five characters: 5.5 becomes " 5.50", while 100 needs
        // six.
        QCOMPARE(a.Progress->text(), QStringLiteral(" 5.50"));
        a.setProgress(100);
        QCOMPARE(a.Progress->text(), QStringLiteral("100.00"));
    }

    void spectraAreStoredNotAnswered()
    {
        Analyzer a;
        QSignalSpy finished(&a, &Analyzer::finished);
        SuggestElm se;
        se.valid = true;
        se.Z = 26;
        se.E0 = 7112;
        XafsSpectrum s = rampSpectrum(30);
        a.SelZZImgProc2_ProcMaps->setChecked(true);
        // A marker value. With another mode chosen, the spectrum's element is still taken over but
        // pending stays 3; once Sel2DA is checked, the next spectrum sets it to 0.
        a.pending = 3;
        a.analyzeSpectrum(s, se);
        QCOMPARE(a.sElm.Z, 26);
        QCOMPARE(a.pending, 3);   // untouched while the mode is off

        se.Z = 28;
        a.Sel2DA->setChecked(true);
        a.analyzeAndShowSpectrum(s, se);
        QCOMPARE(a.sElm.Z, 28);
        QCOMPARE(a.pending, 0);
        QCOMPARE(a.currentSpectrum.points.size(), 30);
        QCOMPARE(a.xafsView()->target.points.size(), 30);
        a.reAnalyzeSpectrum();
        QCOMPARE(a.sElm.Z, 28);
        // Storing, showing and analysing again must not emit finished.
        QCOMPARE(finished.count(), 0);
    }

    void maps()
    {
        Analyzer a;
        // The default choice is the edge-shift map, empty until a scan fills it.
        QCOMPARE(a.selectedMap(), &a.dEdgeMap);
        QVERIFY(!a.selectedMap()->hasData());
        // Nothing at all: the residual-absorption choice before such a scan, four rows.
        a.ShowDMuT->setChecked(true);
        QVERIFY(a.selectedMap() == nullptr);
        QVERIFY(a.lcfRefMap(-1, 0) == nullptr);
        QCOMPARE(a.firstShownRefNo(), 0);

        LCFReference* r0 = a.lcfRefs.at(0);
        LCFReference* r1 = a.lcfRefs.at(1);
        QCOMPARE(a.lcfRefMap(1, 1), r1->maps.at(1));
        QCOMPARE(a.lcfRefMap(1, 0), r1->maps.at(0));
        // A map number outside 0 to 1 falls back to the first map, but a row number outside 0 to 3
        // gives null, so callers have to check the result for a wrong row only.
        QCOMPARE(a.lcfRefMap(0, 7), r0->maps.at(0));
        QCOMPARE(a.lcfRefMap(0, -1), r0->maps.at(0));
        QVERIFY(a.lcfRefMap(4, 0) == nullptr);
        QCOMPARE(a.firstShownRefNo(), 0);
        r1->Show->setChecked(true);
        // Row 0 is also the result while no row is shown, so 0 alone does not mean that row 0 is
        // shown.
        QCOMPARE(a.firstShownRefNo(), 1);
    }

    // Every mode open is taller than the screen: the window stays inside it and every
    // control can be scrolled to; closing the modes again gives back the opening size.
    void everyModeOpenFitsTheScreen()
    {
        ShownAnalyzer s;
        Analyzer& a = s.a;
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        FitScrollArea* area = FitScrollArea::of(&a);
        QVERIFY(area);
        const QSize opened = a.size();
        QVERIFY(available().contains(a.frameGeometry()));
        // A maximum of 0 means there is nothing to scroll: the contents fit the window as opened.
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);

        // The casts give the list one element type, as the controls may be of different button
        // classes.
        for (QAbstractButton* b : {static_cast<QAbstractButton*>(a.Sel2DADEdgeA),
                                   static_cast<QAbstractButton*>(a.Sel2DAMLCFA),
                                   static_cast<QAbstractButton*>(a.Sel2DAElemA),
                                   static_cast<QAbstractButton*>(a.Sel2DARAA),
                                   static_cast<QAbstractButton*>(a.Sel2DAFVA),
                                   static_cast<QAbstractButton*>(a.SelZZImgProc1_SumUp),
                                   static_cast<QAbstractButton*>(a.SelZZImgProc2_ProcMaps)})
            b->setChecked(true);
        settle();
        QVERIFY(available().contains(a.frameGeometry()));
        QCOMPARE(a.frameGeometry().height(), kScreenH);
        QVERIFY(a.width() >= opened.width());
        // The vertical scroll bar takes up width, and the window must make room for it without
        // having to scroll sideways.
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
        for (QWidget* w : {static_cast<QWidget*>(a.DEdgeMidRatio),
                           static_cast<QWidget*>(a.lcfRefs.last()->XFS),
                           static_cast<QWidget*>(a.CorTh), static_cast<QWidget*>(a.RAFactor),
                           static_cast<QWidget*>(a.ShowRatio),
                           static_cast<QWidget*>(a.showFVMap_),
                           static_cast<QWidget*>(a.AskSumUp),
                           static_cast<QWidget*>(a.AskProcessMaps),
                           static_cast<QWidget*>(a.ShowProcessedMap),
                           static_cast<QWidget*>(a.ShowAnalyzer2)})
            QVERIFY2(reachable(area, w), qPrintable(w->objectName()));

        a.Sel2DA->setChecked(true);
        a.ShowDEdge->setChecked(true);
        for (QCheckBox* b : {a.Sel2DADEdgeA, a.Sel2DAMLCFA, a.Sel2DAElemA, a.Sel2DARAA,
                             a.Sel2DAFVA})
            b->setChecked(false);
        a.Sel2DAMLCFA->setChecked(true);  // the LCF frames are open at the start
        settle();
        QVERIFY(!a.ZZ_ImgProc1_Params1->isVisible() && !a.TwoDA_1_DEdge_Params1->isVisible());
        QCOMPARE(a.size(), opened);
    }

    // New reference rows grow the window while the screen has room, then it scrolls.
    void referenceRowsGrowTheWindowUpToTheScreen()
    {
        ShownAnalyzer s;
        Analyzer& a = s.a;
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        FitScrollArea* area = FitScrollArea::of(&a);
        const int h0 = a.height();
        // Makes sure there is room left, otherwise the growth check below would fail for a reason
        // of its own.
        QVERIFY(a.frameGeometry().height() < kScreenH);
        a.addNewRef();
        settle();
        QVERIFY2(a.height() > h0, qPrintable(QStringLiteral("%1 -> %2").arg(h0).arg(a.height())));
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        // With the 4 rows at the start and the one added above this makes 17, more than the screen
        // can hold, so the height stops at kScreenH and the rest scrolls.
        for (int i = 0; i < 12; ++i)
            QTest::mouseClick(a.AddRef, Qt::LeftButton);
        settle();
        QCOMPARE(a.frameGeometry().height(), kScreenH);
        QVERIFY(available().contains(a.frameGeometry()));
        QVERIFY(reachable(area, a.lcfRefs.last()->XFS));
    }

    void elementRowsGoBeforeTheView()
    {
        // On the heap, so that the delete is a step of the test, carried out while the rows and
        // the shown view are still alive.
        auto* a = new Analyzer;
        a->elems << new ElemCtrl << new ElemCtrl;
        a->show();
        // repaint() draws at once, and only on a visible widget, so after show() the view has gone
        // through a paint with the rows in place before they are destroyed.
        a->xafsView()->repaint();
        delete a;   // rows and view both owned; no use after free under the sanitizers
    }
};

LUMORA_TEST_MAIN_ON_SCREEN(TestAnalyzer, kScreenW, kScreenH)
#include "tst_Analyzer.moc"
