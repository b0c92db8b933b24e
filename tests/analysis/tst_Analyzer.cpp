#include "TestCommon.h"

#include "Analyzer.h"
#include "ElemCtrl.h"
#include "LCFReference.h"
#include "XafsView.h"

#include <QSignalSpy>

namespace {
XafsSpectrum rampSpectrum(int n)
{
    Spectrum s;
    for (int i = 0; i < n; i++)
        s.add(8900 + i, 0.01 * i);
    XafsSpectrum x;
    static_cast<Spectrum&>(x) = s;
    return x;
}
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
        QVERIFY(v->parent() == nullptr);
        QCOMPARE(v->windowTitle(), QStringLiteral("Analyzing Spectrum"));
        QCOMPARE(v->elemRows, &a.elems);
        QCOMPARE(v->others.size(), 5);
        QCOMPARE(v->others.first(), &a.fittedSpectrum);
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
        a.oddSquareUpdated(true);
        QVERIFY(a.oddSquare);
        a.oddSquareUpdated(false);
        QVERIFY(!a.oddSquare);

        QTest::ignoreMessage(QtDebugMsg, "setting xv_ as is false");
        QTest::ignoreMessage(QtDebugMsg, "xafsView set useDBLNorm false");
        QTest::ignoreMessage(QtDebugMsg, "analyzer set dbl-norm false");
        a.setUseDBLNorm(false);
        QVERIFY(!a.useDBLNorm);
        QVERIFY(!a.xafsView()->useDBLNorm);

        a.setContAccess(true);
        QVERIFY(a.contAccess);
        a.setProgress(5.5);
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
        QCOMPARE(a.lcfRefMap(0, 7), r0->maps.at(0));
        QCOMPARE(a.lcfRefMap(0, -1), r0->maps.at(0));
        QVERIFY(a.lcfRefMap(4, 0) == nullptr);
        QCOMPARE(a.firstShownRefNo(), 0);
        r1->Show->setChecked(true);
        QCOMPARE(a.firstShownRefNo(), 1);
    }

    void elementRowsGoBeforeTheView()
    {
        auto* a = new Analyzer;
        a->elems << new ElemCtrl << new ElemCtrl;
        a->show();
        a->xafsView()->repaint();
        delete a;   // rows and view both owned; no use after free under the sanitizers
    }
};

LUMORA_TEST_MAIN(TestAnalyzer)
#include "tst_Analyzer.moc"
