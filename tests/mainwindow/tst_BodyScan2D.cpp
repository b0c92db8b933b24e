// The two-dimensional scan through the main window, the analyzer and its worker: the
// maps it stamps, its walk, its end and its stops.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "AnalyzeProc.h"
#include "Analyzer.h"
#include "BatchKeywords.h"
#include "Body.h"
#include "EdgeAnalyses.h"
#include "BatchCtrl.h"
#include "ImgDispA.h"
#include "LCFReference.h"
#include "XafsFileSelect.h"

#include <QPlainTextEdit>
#include <QSemaphore>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

namespace {
using bodytest::image;
using bodytest::resetConfig;
using bodytest::selectArea;

// An I1 stack of w x h x n energies whose absorption edge moves across x.
void addEdgeStack(Body& b, int w, int h, int n = 20)
{
    for (int k = 0; k < n; k++) {
        const double e = 8950 + k * 4;
        b.i1Images << image(w, h, e, [=](int x, int y) {
            const double mu = 0.3 + 0.01 * y + 1.0 / (1 + std::exp(-(e - 8975 - 3 * x) / 3));
            return 1000 * std::exp(-mu);
        });
    }
    b.imgW = w;
    b.imgH = h;
}

void boxes(Body& b, int sumH, int sumV, int stepH, int stepV)
{
    b.vHWidth_->setText(QString::number(sumH));
    b.vVWidth_->setText(QString::number(sumV));
    b.aHWidth_->setText(QString::number(stepH));
    b.aVWidth_->setText(QString::number(stepV));
}


// The points the scan walks, in order.
QList<QPoint> walk(AnalyzeCond ac)
{
    QList<QPoint> pts;
    ac.rewind();
    do
        pts << QPoint(ac.ix, ac.iy);
    while (ac.next());
    return pts;
}

// The spectrum the scan builds at a point.
XafsSpectrum pointSpectrum(Body& b, int ix, int iy)
{
    return b.spectrumInput().xafsSpectrum(ix, iy, b.vHWidth(), b.vVWidth(),
                                          QStringLiteral("Body-AaP-%1-%2").arg(ix).arg(iy),
                                          b.currentSuggestElm(), false);
}

bool sameMap(const Analyzed2DRes& a, const Analyzed2DRes& b)
{
    return a.data == b.data && a.min == b.min && a.max == b.max && a.minX == b.minX
           && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}


// Point coordinates out of the scan's spectrum name "Body-AaP-x-y".
QPoint pointOf(const XafsSpectrum& s)
{
    const QStringList p = s.name.split(QLatin1Char('-'));
    return p.size() == 4 ? QPoint(p.at(2).toInt(), p.at(3).toInt()) : QPoint(-1, -1);
}

double sumY(const XafsSpectrum& s)
{
    double v = 0;
    for (const QPointF& p : s.points)
        v += p.y();
    return v;
}

// Stand-ins for the analyses: plain functions of the spectrum, so that every map can be
// stamped again from the spectra alone.
AnalyzeAnswer lcfOf(const XafsSpectrum& s, const QList<LcfRefInput>& refs)
{
    AnalyzeAnswer a;
    const double v = sumY(s);
    for (const LcfRefInput& r : refs)
        if (r.use) {
            a.lcfFractions << v / 100 + a.lcfFractions.size();
            a.lcfDMut << v / 10 + a.lcfDMut.size();
        }
    a.z = s.points.size() + v;
    a.hasFit = true;
    return a;
}
AnalyzeAnswer raOf(const XafsSpectrum& s, double factor)
{
    AnalyzeAnswer a;
    a.raDMut = sumY(s) * factor;
    a.raRest = s.points.size() + sumY(s) / 7;
    return a;
}
FeatureValue fvOf(const XafsSpectrum& s)
{
    return FeatureValue{sumY(s), 1, 1 + double(s.points.size())};
}

AnalyzeFunctions testFunctions()
{
    AnalyzeFunctions f = AnalyzeFunctions::defaults();
    f.lcf = f.mlcf = f.lcfOld = [](const XafsSpectrum& s, const QList<LcfRefInput>& refs,
                                   double, double, const SuggestElm&, bool) {
        return lcfOf(s, refs);
    };
    f.ra = [](const XafsSpectrum& s, double factor, double) { return raOf(s, factor); };
    f.fv = [](const XafsSpectrum& s, const SuggestElm&, double, double) { return fvOf(s); };
    return f;
}

// Requests seen on the GUI thread, as the analyzer sends them.
struct Sent {
    QList<QPoint> points;  // of the edge-shift, element, RA or FV requests
    QList<double> eCorr;
    QStringList progress;  // the progress shown at each point
    QStringList tags;
    explicit Sent(Body& b)
    {
        Analyzer* a = b.analyzer;
        auto note = [this, a](const XafsSpectrum& s) {
            points << pointOf(s);
            eCorr << s.eCorr;
            progress << a->Progress->text();
            tags << a->twoDASaveConds.AdditionalTag->text();
        };
        QObject::connect(a, &Analyzer::analyzeSpectrumDEdge0,
                         [note](const XafsSpectrum& s, auto&&...) { note(s); });
        QObject::connect(a, &Analyzer::analyzeSpectrumRA,
                         [note](const XafsSpectrum& s, auto&&...) { note(s); });
        QObject::connect(a, &Analyzer::analyzeSpectrumFV,
                         [note](const XafsSpectrum& s, auto&&...) { note(s); });
    }
};

void waitForEnd(Body& b)
{
    QTRY_VERIFY_WITH_TIMEOUT(!b.analysing2D, 20000);
}
}

class TestBodyScan2D : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { fillBatchKeywordTables(); }
    void init() { resetConfig(); }
    void cleanupTestCase() { resetConfig(); }

    // The mid-point edge shift over the whole image, against the same arithmetic done
    // point by point.
    void edgeShiftMapEqualsOracle()
    {
        Body body;
        addEdgeStack(body, 8, 6);
        boxes(body, 0, 0, 0, 0);
        selectArea(body, 0, 0, 8, 6);
        body.analyzer->Sel2DADEdgeA->setChecked(true);
        QSignalSpy done(&body, &Body::finishBatchExec);
        body.start2DAnalysis(QString());
        QVERIFY(body.analysing2D);
        waitForEnd(body);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toInt(), int(EX_ANALYZER_EXEC_LCF));
        QCOMPARE(body.analyzer->Progress->text(), QStringLiteral("100.00"));
        QVERIFY(!body.analyzer->contAccess);

        Analyzed2DRes expected;
        expected.setAnalyzeCond(body.analyzeCond);
        const SuggestElm se = body.currentSuggestElm();
        int results = 0;
        for (const QPoint& p : walk(body.analyzeCond)) {
            const AnalyzeAnswer a =
                midPointEdgeShift(pointSpectrum(body, p.x(), p.y()), se, body.analyzer->midRatio);
            if (a.isResult()) {
                expected.setData(p.x(), p.y(), 0, 0, a.dEdge);
                results++;
            }
        }
        QCOMPARE(results, 48);
        QVERIFY(sameMap(body.analyzer->dEdgeMap, expected));
        // The edge moves 3 eV per column.
        const Analyzed2DRes& m = body.analyzer->dEdgeMap;
        QVERIFY(m.valueAt(7, 2) - m.valueAt(0, 2) > 15);
        body.dispA->clearData();
    }

    // Each checked mode's maps against maps stamped from the same functions point by
    // point; one mode at a time and all together.
    void mapsEqualOracle_data()
    {
        QTest::addColumn<QStringList>("modes");
        QTest::newRow("LCF") << QStringList{"LCF"};
        QTest::newRow("dEdge") << QStringList{"dEdge"};
        QTest::newRow("RA") << QStringList{"RA"};
        QTest::newRow("FV") << QStringList{"FV"};
        QTest::newRow("elements") << QStringList{"elems"};
        QTest::newRow("all") << QStringList{"LCF", "dEdge", "elems", "RA", "FV"};
    }
    void mapsEqualOracle()
    {
        QFETCH(QStringList, modes);
        Body body;
        addEdgeStack(body, 9, 7);
        boxes(body, 1, 0, 1, 1);  // Sum R. 3 x 1, A. Step 3 x 3
        selectArea(body, 0, 0, 9, 7);
        Analyzer* a = body.analyzer;
        a->setAnalyzeFunctions(testFunctions());
        a->Sel2DAMLCFA->setChecked(modes.contains("LCF"));
        a->Sel2DADEdgeA->setChecked(modes.contains("dEdge"));
        a->Sel2DAElemA->setChecked(modes.contains("elems"));
        a->Sel2DARAA->setChecked(modes.contains("RA"));
        a->Sel2DAFVA->setChecked(modes.contains("FV"));
        a->LCFRange1->setText("8960");
        a->LCFRange2->setText("9000");
        a->RAFactor->setText("0.5");
        for (int r : {0, 2})
            a->lcfRefs.at(r)->XFS->fileSet = true;  // rows 0 and 1 are used; 1 has no file
        a->lcfRefs.at(2)->XFS->setUse(true);
        QSignalSpy done(&body, &Body::finishBatchExec);
        body.start2DAnalysis();
        waitForEnd(body);
        QCOMPARE(done.count(), 1);

        const AnalyzeCond& ac = body.analyzeCond;
        auto fresh = [&] {
            auto m = std::make_unique<Analyzed2DRes>();
            m->setAnalyzeCond(ac);
            return m;
        };
        auto dMut0 = fresh(), dMut2 = fresh(), frac0 = fresh(), frac2 = fresh(), zansa = fresh(),
             dEdge = fresh(), raD = fresh(), raR = fresh();
        FVData fv;
        const SuggestElm se = body.currentSuggestElm();
        const QList<LcfRefInput> refs = a->scanSettings.refs;
        for (const QPoint& p : walk(ac)) {
            const XafsSpectrum xs = pointSpectrum(body, p.x(), p.y());
            const int x = p.x(), y = p.y();
            const AnalyzeAnswer l = lcfOf(Analyzer::limitToLcfRange(xs, 8960, 9000), refs);
            dMut0->setData(x, y, 1, 1, l.lcfDMut.value(0));
            dMut2->setData(x, y, 1, 1, l.lcfDMut.value(1));
            frac0->setData(x, y, 1, 1, l.lcfFractions.value(0));
            frac2->setData(x, y, 1, 1, l.lcfFractions.value(1));
            zansa->setData(x, y, 1, 1, l.z);
            const AnalyzeAnswer d = midPointEdgeShift(xs, se, 0.5);
            if (d.isResult())
                dEdge->setData(x, y, 1, 1, d.dEdge);
            const AnalyzeAnswer r = raOf(xs, 0.5);
            raD->setData(x, y, 1, 1, r.raDMut);
            raR->setData(x, y, 1, 1, r.raRest);
            fv.add(fvOf(xs));
        }
        if (modes.contains("LCF")) {
            QCOMPARE(body.lcfMaps.size(), 8);
            QVERIFY(sameMap(*body.lcfMaps.at(0), *dMut0));
            QVERIFY(sameMap(*body.lcfMaps.at(2), *dMut2));
            QVERIFY(sameMap(*body.lcfMaps.at(4), *frac0));
            QVERIFY(sameMap(*body.lcfMaps.at(6), *frac2));
            // Rows not used keep the prepared zeros.
            for (int i : {1, 3, 5, 7}) {
                QVERIFY(body.lcfMaps.at(i)->hasData());
                QVERIFY(std::all_of(body.lcfMaps.at(i)->data.begin(), body.lcfMaps.at(i)->data.end(),
                                    [](double v) { return v == 0; }));
            }
            QVERIFY(sameMap(a->zansaMap, *zansa));
            QVERIFY(a->zansaMap.imageValid);
        }
        if (modes.contains("dEdge"))
            QVERIFY(sameMap(a->dEdgeMap, *dEdge));
        if (modes.contains("RA")) {
            QVERIFY(sameMap(a->dMutMap, *raD));
            QVERIFY(sameMap(a->restMap, *raR));
            auto ratio = fresh();
            Body::computeRatioMap(*raR, *raD, *ratio, ac);
            QVERIFY(sameMap(a->ratiMap, *ratio));
            QVERIFY(a->ratiMap.imageValid);
        }
        if (modes.contains("FV")) {
            QCOMPARE(a->fvData.dM, fv.dM);
            QCOMPARE(a->fvData.dE12, fv.dE12);
            QCOMPARE(a->fvData.dMSumSq, fv.dMSumSq);
            QCOMPARE(a->fvData.dE12Min, fv.dE12Min);
        }
        if (modes.contains("elems")) {
            QCOMPARE(body.elemMaps.size(), 2);
            QCOMPARE(body.elemMaps.at(0), &a->elemsCorMap);
            QCOMPARE(body.elemMaps.at(1), &a->elemsCorThMap);
        }
        body.dispA->clearData();
    }

    void numbering()
    {
        Body body;
        addEdgeStack(body, 4, 3);
        boxes(body, 0, 0, 0, 0);
        selectArea(body, 0, 0, 4, 3);
        Analyzer* a = body.analyzer;
        for (QCheckBox* c : {a->Sel2DAMLCFA, a->Sel2DADEdgeA, a->Sel2DAElemA, a->Sel2DARAA, a->Sel2DAFVA})
            c->setChecked(true);
        body.start2DAnalysis();
        QCOMPARE(body.lcfMaps.size(), 8);
        QCOMPARE(body.elemMaps.size(), 2);
        for (int r = 0; r < 4; r++) {
            QCOMPARE(body.lcfMaps.at(r), a->lcfRefs.at(r)->maps.at(0));
            QCOMPARE(body.lcfMaps.at(4 + r), a->lcfRefs.at(r)->maps.at(1));
        }
        for (int i = 0; i < 8; i++)
            QCOMPARE(body.lcfMaps.at(i)->no, i);
        QCOMPARE(a->zansaMap.no, 8);
        QCOMPARE(a->dEdgeMap.no, 9);
        QCOMPARE(a->elemsCorMap.no, 10);
        QCOMPARE(a->elemsCorThMap.no, 11);
        QCOMPARE(body.raDMutMap, &a->dMutMap);
        QCOMPARE(body.raRestMap, &a->restMap);
        QCOMPARE(body.raRatioMap, &a->ratiMap);
        QCOMPARE(a->dMutMap.no, 12);
        QCOMPARE(a->restMap.no, 13);
        QCOMPARE(a->ratiMap.no, 14);
        waitForEnd(body);
        body.dispA->clearData();
    }

    void refusedStarts_data()
    {
        QTest::addColumn<int>("why");  // 0 no I1, 1 Sel2DA off, 2 no mode
        QTest::addColumn<bool>("command");
        for (int why = 0; why < 3; why++) {
            const char* n[] = {"no I1", "Sel2DA off", "no mode"};
            QTest::newRow(qPrintable(QStringLiteral("%1, button").arg(n[why]))) << why << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, command").arg(n[why]))) << why << true;
        }
    }
    void refusedStarts()
    {
        QFETCH(int, why);
        QFETCH(bool, command);
        Body body;
        Analyzer* a = body.analyzer;
        if (why != 0) {
            addEdgeStack(body, 4, 3);
            selectArea(body, 0, 0, 4, 3);
        }
        a->Sel2DADEdgeA->setChecked(why != 2);
        if (why == 1)
            a->SelZZImgProc2_ProcMaps->setChecked(true);
        a->twoDASaveConds.AdditionalTag->setText("keep");
        a->setProgress(42);
        const AnalyzeCond before = body.analyzeCond;
        QSignalSpy done(&body, &Body::finishBatchExec);
        QSignalSpy sent(a, &Analyzer::analyzeSpectrumDEdge0);
        if (command) {
            body.execCmdSlot(CmdLine("analyzer_exec_2da t"), false);
            QCOMPARE(done.count(), 1);
            QCOMPARE(done.first().first().toInt(), int(EX_NOT_EX_CMD));
            QVERIFY(body.batchCtrl->BatchLogs->toPlainText().contains("Err: analyzer_exec_2da t"));
        } else {
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^2D analysis not started"));
            QTest::mouseClick(a->AskAnalyze, Qt::LeftButton);
            QCOMPARE(done.count(), 0);
        }
        QVERIFY(!body.analysing2D && !a->contAccess);
        QCOMPARE(a->twoDASaveConds.AdditionalTag->text(), QStringLiteral("keep"));
        QCOMPARE(a->Progress->text(), QStringLiteral("42.00"));
        QCOMPARE(body.analyzeCond.area, before.area);
        QVERIFY(!a->dEdgeMap.hasData());
        QTest::qWait(20);
        QCOMPARE(sent.count(), 0);
        if (why != 0)
            body.dispA->clearData();
    }

    void scanWordsInACommentBlock()
    {
        Body body;
        addEdgeStack(body, 4, 3);
        selectArea(body, 0, 0, 4, 3);
        body.analyzer->Sel2DADEdgeA->setChecked(true);
        QSignalSpy done(&body, &Body::finishBatchExec);
        for (const char* w : {"analyzer_exec_2da", "analyzer_exec_LCF x", "analyzer_exec_elems",
                              "analyzer_exec_ra"})
            body.execCmdSlot(CmdLine(w), true);
        QCOMPARE(done.count(), 4);
        for (const QList<QVariant>& d : std::as_const(done))
            QCOMPARE(d.first().toInt(), int(EX_NOT_EX_CMD));
        QVERIFY(!body.analysing2D);
        body.dispA->clearData();
    }

    void tagBeforeTheFirstPoint()
    {
        Body body;
        addEdgeStack(body, 4, 3);
        boxes(body, 0, 0, 0, 0);
        selectArea(body, 0, 0, 4, 3);
        body.analyzer->Sel2DADEdgeA->setChecked(true);
        body.analyzer->twoDASaveConds.AdditionalTag->setText("old");
        Sent sent(body);
        QSignalSpy done(&body, &Body::finishBatchExec);
        body.execCmdSlot(CmdLine("analyzer_exec_LCF T1"), false);
        waitForEnd(body);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toInt(), int(EX_ANALYZER_EXEC_LCF));
        QCOMPARE(sent.tags.first(), QStringLiteral("T1"));
        body.execCmdSlot(CmdLine("analyzer_exec_ra"), false);
        waitForEnd(body);
        QCOMPARE(body.analyzer->twoDASaveConds.AdditionalTag->text(), QStringLiteral("T1"));
        QCOMPARE(done.count(), 2);
        body.dispA->clearData();
    }

    void narrowAreaOnePointPerRow()
    {
        Body body;
        addEdgeStack(body, 12, 8);
        boxes(body, 0, 0, 2, 0);
        selectArea(body, 4, 0, 7, 8);  // 3 wide, box 5 wide
        body.analyzer->Sel2DADEdgeA->setChecked(true);
        Sent sent(body);
        body.start2DAnalysis();
        waitForEnd(body);
        QCOMPARE(sent.points.size(), 8);
        for (int y = 0; y < 8; y++)
            QCOMPARE(sent.points.at(y), QPoint(6, y));
        body.dispA->clearData();
    }

    // No selection: the view window keeps the image's aspect and reaches past it; the
    // points outside are neither analysed nor stamped.
    void letterboxView()
    {
        Body body;
        addEdgeStack(body, 8, 4);
        boxes(body, 0, 0, 0, 0);
        body.resetMax_->setChecked(false);
        body.dispA->resize(400, 400);
        body.dispA->setData(body.i1Images.first());
        body.dispA->resetImageViewWindow();
        body.analyzer->Sel2DADEdgeA->setChecked(true);
        Sent sent(body);
        body.start2DAnalysis();
        waitForEnd(body);
        QVERIFY(body.analyzeCond.y0 < 0 || body.analyzeCond.y1 > 4 || body.analyzeCond.x0 < 0
                || body.analyzeCond.x1 > 8);
        QCOMPARE(sent.points.size(), 32);
        for (const QPoint& p : std::as_const(sent.points))
            QVERIFY(p.x() >= 0 && p.x() < 8 && p.y() >= 0 && p.y() < 4);
        const Analyzed2DRes& m = body.analyzer->dEdgeMap;
        double mn = 1e300, mx = -1e300;
        for (double v : m.data) {
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
        QCOMPARE(m.min, mn);
        QCOMPARE(m.max, mx);
        QCOMPARE(body.analyzer->Progress->text(), QStringLiteral("100.00"));
        body.dispA->clearData();
    }

    void shiftMapGivesTheCorrection()
    {
        auto shiftAt = [](int c, int r) { return 0.5 + c + 10 * r + (c == 1 && r == 1 ? 3 : 0); };
        Body body;
        addEdgeStack(body, 6, 4);
        boxes(body, 0, 0, 0, 0);
        selectArea(body, 0, 0, 6, 4);
        AnalyzeCond mc;
        mc.set(4, 3, 0, 0, QRectF(0, 0, 4, 3));
        body.eShiftMap.setAnalyzeCond(mc);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++)
                body.eShiftMap.setData(x, y, 0, 0, shiftAt(x, y));
        body.mapX0 = body.mapY0 = 2;  // map (0, 0) at image (2, 2)
        body.analyzer->Sel2DADEdgeA->setChecked(true);
        Sent sent(body);
        body.start2DAnalysis();
        waitForEnd(body);
        QCOMPARE(sent.points.size(), 24);
        for (int i = 0; i < sent.points.size(); i++) {
            const QPoint p = sent.points.at(i);
            const int c = p.x() - 2, r = p.y() - 2;
            const bool in = c >= 0 && r >= 0 && c < 4 && r < 3;
            QCOMPARE(sent.eCorr.at(i), in ? shiftAt(c, r) : 0.0);
        }
        // With the fitted surface the rule's own value is used.
        body.eShiftMap.fit.fit();
        body.QuadSurfFittedEShift->setChecked(true);
        Sent again(body);
        body.start2DAnalysis();
        waitForEnd(body);
        const PixelSpectrum ps = body.spectrumInput();
        int fromSurface = 0;
        for (int i = 0; i < again.points.size(); i++) {
            const QPoint p = again.points.at(i);
            QCOMPARE(again.eCorr.at(i), ps.eShiftAt(p.x(), p.y()));
            fromSurface += again.eCorr.at(i) != sent.eCorr.at(i);
        }
        QVERIFY(fromSurface > 0);
        body.dispA->clearData();
    }

    void spectrumBoxAndStampBox()
    {
        Body body;
        addEdgeStack(body, 7, 7);
        boxes(body, 2, 2, 0, 0);
        selectArea(body, 3, 3, 4, 4);
        body.analyzer->Sel2DARAA->setChecked(true);
        body.analyzer->setAnalyzeFunctions(testFunctions());
        QList<XafsSpectrum> seen;
        connect(body.analyzer, &Analyzer::analyzeSpectrumRA,
                [&](const XafsSpectrum& s, auto&&...) { seen << s; });
        body.start2DAnalysis();
        waitForEnd(body);
        QCOMPARE(seen.size(), 1);
        const Spectrum box = body.spectrumAtAPoint(3, 3, 2, 2);
        QCOMPARE(seen.first().points, XafsSpectrum(box, "b", 1, 1, 0, SuggestElm()).points);
        QCOMPARE(seen.first().name, QStringLiteral("Body-AaP-3-3"));
        const Analyzed2DRes& m = body.analyzer->dMutMap;
        int nonZero = 0;
        for (double v : m.data)
            nonZero += v != 0;
        QCOMPARE(nonZero, 1);
        QVERIFY(m.valueAt(3, 3) != 0);
        body.dispA->clearData();
    }

    void progressPerRow()
    {
        Body body;
        addEdgeStack(body, 4, 3);
        boxes(body, 0, 0, 0, 0);
        selectArea(body, 0, 0, 4, 3);
        body.analyzer->Sel2DAFVA->setChecked(true);
        QStringList shown;  // after each point's stamping
        connect(body.analyzer, &Analyzer::finished,
                [&] { shown << body.analyzer->Progress->text(); });
        QCOMPARE(body.analyzer->Progress->text(), QStringLiteral("100.00"));
        body.start2DAnalysis();
        QCOMPARE(body.analyzer->Progress->text(), QStringLiteral(" 0.00"));
        waitForEnd(body);
        QStringList expected;
        expected << " 0.00" << " 0.00" << " 0.00" << "33.33" << "33.33" << "33.33" << "33.33"
                 << "66.67" << "66.67" << "66.67" << "66.67" << "100.00";
        QCOMPARE(shown, expected);
        QCOMPARE(body.analyzer->Progress->text(), QStringLiteral("100.00"));
        body.dispA->clearData();
    }

    // The threshold map keeps a point's correlation when it reaches corTh.
    void correlationThreshold_data()
    {
        QTest::addColumn<bool>("atThreshold");
        QTest::newRow("at the threshold") << true;
        QTest::newRow("just below") << false;
    }
    void correlationThreshold()
    {
        QFETCH(bool, atThreshold);
        Body body;
        addEdgeStack(body, 3, 2);
        boxes(body, 0, 0, 0, 0);
        selectArea(body, 0, 0, 3, 2);
        Analyzer* a = body.analyzer;
        a->Sel2DAElemA->setChecked(true);
        a->setTargetElements(QStringLiteral("Fe Ni"));
        AnalyzeFunctions f = AnalyzeFunctions::defaults();
        f.elems = [](const XafsSpectrum&, const QList<ElemRowInput>&, int, const ElemBgValues&,
                     bool) {
            ElemsAnswer e;
            e.elemDMutN = {1, 0.5};
            return e;
        };
        a->setAnalyzeFunctions(f);
        const double correlation = Analyzer::cosineCorrelation({1, 0.5}, {1, 1});
        a->setCorTh(atThreshold ? correlation : std::nextafter(correlation, 2.0));
        body.start2DAnalysis();
        waitForEnd(body);
        QCOMPARE(a->correlation, correlation);
        QCOMPARE(a->elemsCorMap.valueAt(1, 1), correlation);
        QCOMPARE(a->elemsCorThMap.valueAt(1, 1), atThreshold ? correlation : 0.0);
        body.dispA->clearData();
    }

    void ratioMap()
    {
        AnalyzeCond ac;
        ac.set(2, 1, 0, 0, QRectF(0, 0, 2, 1));
        Analyzed2DRes rest, dMut, ratio;
        rest.setAnalyzeCond(ac);
        dMut.setAnalyzeCond(ac);
        rest.setData(0, 0, 0, 0, 2);
        rest.setData(1, 0, 0, 0, 5);
        dMut.setData(0, 0, 0, 0, 1);
        dMut.setData(1, 0, 0, 0, 1);
        ratio.setData(0, 0, 0, 0, 99);
        Body::computeRatioMap(rest, dMut, ratio, ac);
        QCOMPARE(ratio.valueAt(0, 0), 0.0);
        QCOMPARE(ratio.valueAt(1, 0), 0.75);
        QCOMPARE(ratio.min, 0.0);
        QCOMPARE(ratio.max, 0.75);
        // Unscanned zeros take part in the minimum; 0/0 leaves the fresh 0.
        AnalyzeCond wide;
        wide.set(3, 1, 0, 0, QRectF(0, 0, 3, 1));
        Analyzed2DRes r3, d3, q3;
        r3.setAnalyzeCond(wide);
        d3.setAnalyzeCond(ac);  // narrower: 0 beyond it
        r3.setData(1, 0, 0, 0, 4);
        r3.setData(2, 0, 0, 0, 2);
        d3.setData(1, 0, 0, 0, 4);
        Body::computeRatioMap(r3, d3, q3, wide);
        QCOMPARE(q3.valueAt(0, 0), 0.0);
        QCOMPARE(q3.valueAt(1, 0), 0.5);
        QCOMPARE(q3.valueAt(2, 0), 1.0);
    }

    // DispOnTime renders at every row; the ratio is computed afresh each time, so the
    // end holds what one final computation gives.
    void dispOnTimeRatio()
    {
        Body body;
        addEdgeStack(body, 3, 4);
        boxes(body, 0, 0, 0, 0);
        selectArea(body, 0, 0, 3, 4);
        Analyzer* a = body.analyzer;
        a->Sel2DARAA->setChecked(true);
        a->DispOnTime->setChecked(true);
        a->setAnalyzeFunctions(testFunctions());
        int rendered = 0;
        connect(a, &Analyzer::analyzeSpectrumRA, [&](auto&&...) { rendered += a->ratiMap.imageValid; });
        body.start2DAnalysis();
        waitForEnd(body);
        QVERIFY(rendered >= 3);
        Analyzed2DRes once;
        Body::computeRatioMap(a->restMap, a->dMutMap, once, body.analyzeCond);
        QVERIFY(sameMap(a->ratiMap, once));
        QCOMPARE(a->ratiMap.no, 2);
        body.dispA->clearData();
    }

    void endOrder()
    {
        Body body;
        addEdgeStack(body, 3, 2);
        boxes(body, 0, 0, 0, 0);
        selectArea(body, 0, 0, 3, 2);
        Analyzer* a = body.analyzer;
        a->Sel2DADEdgeA->setChecked(true);
        QStringList atEnd;
        connect(&body, &Body::finishBatchExec, [&](int id) {
            atEnd << QString::number(id) << QString::number(a->dEdgeMap.imageValid)
                  << QString::number(body.analysing2D) << QString::number(a->contAccess)
                  << a->Progress->text();
        });
        body.start2DAnalysis();
        waitForEnd(body);
        QCOMPARE(atEnd, QStringList({"118", "1", "0", "0", "100.00"}));
        body.dispA->clearData();
    }

    // A stop with the worker still busy: its 118 at once, nothing rendered, the answers
    // in flight dropped; the restarted scan stamps only its own answers.
    void stopAndRestart()
    {
        Body body;
        addEdgeStack(body, 4, 2);
        boxes(body, 0, 0, 0, 0);
        selectArea(body, 0, 0, 4, 2);
        Analyzer* a = body.analyzer;
        a->Sel2DARAA->setChecked(true);
        QSemaphore gate;
        std::atomic<int> calls{0};
        AnalyzeFunctions f = testFunctions();
        f.ra = [&](const XafsSpectrum& s, double, double) {
            if (calls++ == 0)
                gate.acquire();
            AnalyzeAnswer ans;
            ans.raDMut = calls.load() == 1 ? -1000 : 1 + pointOf(s).x();
            return ans;
        };
        a->setAnalyzeFunctions(f);
        QSignalSpy done(&body, &Body::finishBatchExec);
        body.start2DAnalysis();
        QTRY_COMPARE(calls.load(), 1);
        body.start2DAnalysis();  // a second start stops
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toInt(), int(EX_ANALYZER_EXEC_LCF));
        QVERIFY(!body.analysing2D && !a->contAccess);
        QCOMPARE(a->Progress->text(), QStringLiteral(" 0.00"));
        QVERIFY(!a->dMutMap.imageValid);
        body.start2DAnalysis();
        QVERIFY(body.analysing2D);
        gate.release();
        waitForEnd(body);
        QCOMPARE(done.count(), 2);
        QCOMPARE(a->dMutMap.min, 1.0);
        QCOMPARE(a->dMutMap.valueAt(3, 1), 4.0);
        QVERIFY(a->dMutMap.imageValid);
        // A stop while idle reports nothing.
        body.stop2DAnalysis();
        QCOMPARE(done.count(), 2);
        body.dispA->clearData();
    }

    void destroyedMidScan()
    {
        auto body = std::make_unique<Body>();
        addEdgeStack(*body, 6, 6);
        boxes(*body, 0, 0, 0, 0);
        selectArea(*body, 0, 0, 6, 6);
        body->analyzer->Sel2DADEdgeA->setChecked(true);
        body->analyzer->Sel2DAFVA->setChecked(true);
        body->start2DAnalysis();
        QTest::qWait(30);
        QVERIFY(body->analysing2D);
        body->dispA->clearData();
        body.reset();
        QTest::qWait(30);
    }

    // From the batch editor: the tag is in place before the first point, the next line
    // runs only after the scan's 118.
    void fromTheBatchEditor()
    {
        Body body;
        QTRY_VERIFY(body.batchCtrl->BatchLogs->toPlainText().endsWith("end\n"));
        addEdgeStack(body, 4, 3);
        boxes(body, 0, 0, 0, 0);
        selectArea(body, 0, 0, 4, 3);
        body.analyzer->Sel2DADEdgeA->setChecked(true);
        body.batchCtrl->clearLog();
        QStringList tags;
        bool echoedEarly = false;
        connect(body.analyzer, &Analyzer::analyzeSpectrumDEdge0, [&](auto&&...) {
            tags << body.analyzer->twoDASaveConds.AdditionalTag->text();
            echoedEarly = echoedEarly || body.batchCtrl->BatchLogs->toPlainText().contains("after");
        });
        connect(&body, &Body::finishBatchExec, [&](int id) {
            if (id == EX_ANALYZER_EXEC_LCF)
                echoedEarly = echoedEarly || body.batchCtrl->BatchLogs->toPlainText().contains("after");
        });
        body.batchCtrl->BatchCmds->setPlainText("analyzer_exec_2da t\n:echo after");
        body.batchCtrl->Exec->click();
        QTRY_VERIFY_WITH_TIMEOUT(body.batchCtrl->BatchLogs->toPlainText().endsWith("end\n"), 20000);
        QVERIFY(!body.analysing2D);
        QCOMPARE(tags.size(), 12);
        QCOMPARE(tags.first(), QStringLiteral("t"));
        QVERIFY(!echoedEarly);
        QVERIFY(body.batchCtrl->BatchLogs->toPlainText().contains("echo after"));
        QVERIFY(!body.batchCtrl->BatchLogs->toPlainText().contains("Err:"));
        QVERIFY(body.analyzer->dEdgeMap.imageValid);
        body.dispA->clearData();
    }
};

LUMORA_TEST_MAIN(TestBodyScan2D)
#include "tst_BodyScan2D.moc"
