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
#include "ElemCtrl.h"
#include "LCFReference.h"
#include "XafsFileSelect.h"

#include <QPlainTextEdit>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <tuple>
#include <vector>

namespace {
using bodytest::image;
using bodytest::resetConfig;
using bodytest::selectArea;

// An I1 stack of w x h x n energies whose absorption edge moves across x.
void addEdgeStack(Body& b, int w, int h, int n = 20)
{
    // The edge is a smooth step centred at 8975 + 3x eV: 8975 in column 0, 8996 in column 7.
    // Twenty energies run from 8950 to 9026, so a test that needs an edge inside the data must
    // stay well below column 17. The term 0.01 y makes the rows differ too, and counts of 1000
    // exp(-mu) give mu back, up to a constant, when the logarithm is taken.
    for (int k = 0; k < n; k++) {
        const double e = 8950 + k * 4;
        b.i1Images << image(w, h, e, [=](int x, int y) {
            const double mu = 0.3 + 0.01 * y + 1.0 / (1 + std::exp(-(e - 8975 - 3 * x) / 3));
            return 1000 * std::exp(-mu);
        });
    }
    // The images are appended straight to the stack, so the image size that Body holds separately
    // has to be set by hand to match.
    b.imgW = w;
    b.imgH = h;
}

// The arguments are half widths, Sum R. first and then A. Step: 0 stands for a single pixel and 1
// for three. They go in as text, so they are read the way a user's entry is.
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
    // The conditions come by value, so rewinding and stepping here leaves the position in Body's
    // own analyzeCond alone. rewind stands on the first point, hence the do loop.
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
    // Sum R. and the suggested element are read from the form at the time of the call. The
    // expected maps therefore match the scan only while the form is as it was when the scan
    // started.
    return b.spectrumInput().xafsSpectrum(ix, iy, b.vHWidth(), b.vVWidth(),
                                          QStringLiteral("Body-AaP-%1-%2").arg(ix).arg(iy),
                                          b.currentSuggestElm(), false);
}

// Exact comparison without tolerance, since both sides come from the same arithmetic. The range
// and the places of its ends count as well as the pixels. A NaN in a map makes it unequal even to
// a copy of itself.
bool sameMap(const Analyzed2DRes& a, const Analyzed2DRes& b)
{
    return a.data == b.data && a.min == b.min && a.max == b.max && a.minX == b.minX
           && a.minY == b.minY && a.maxX == b.maxX && a.maxY == b.maxY;
}


// The one number on which the replacement answers below rest. Adding in point order makes it the
// same to the last bit for equal spectra, whichever thread computes it.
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
            // The lists hold one entry per reference in use, in row order, so an index is not a
            // row number. The added size makes the entries differ: with two references in use the
            // fractions are v / 100 and v / 100 + 1, and a swap of two rows would show in the
            // maps.
            a.lcfFractions << v / 100 + a.lcfFractions.size();
            a.lcfDMut << v / 10 + a.lcfDMut.size();
        }
    a.z = s.points.size() + v;
    a.hasFit = true;
    return a;
}
AnalyzeAnswer raOf(const XafsSpectrum& s, double factor)
{
    // The rest includes the number of points and is not a plain multiple of raDMut, so exchanged
    // maps cannot pass for each other.
    AnalyzeAnswer a;
    a.raDMut = sumY(s) * factor;
    a.raRest = s.points.size() + sumY(s) / 7;
    return a;
}
FeatureValue fvOf(const XafsSpectrum& s)
{
    return FeatureValue{sumY(s), 1, 1 + double(s.points.size())};
}

// Only the LCF variants, RA and FV are replaced. The edge shift and the element analysis keep
// their default functions, which is why mapsEqualOracle calls midPointEdgeShift for its expected
// edge map.
AnalyzeFunctions testFunctions()
{
    AnalyzeFunctions f = AnalyzeFunctions::defaults();
    // All three LCF variants get the same function, so the expected maps do not depend on which
    // variant the form selects.
    f.lcf = f.mlcf = f.lcfOld = [](const XafsSpectrum& s, const QList<LcfRefInput>& refs,
                                   double, double, const SuggestElm&, bool) {
        return lcfOf(s, refs);
    };
    f.ra = [](const XafsSpectrum& s, double factor, double) { return raOf(s, factor); };
    f.fv = [](const XafsSpectrum& s, const SuggestElm&, double, double) { return fvOf(s); };
    return f;
}

// A pattern of failures over the points, from the spectrum alone.
bool failsEvery(const XafsSpectrum& s, int n)
{
    // Decided by the spectrum alone, so the pool threads and the reference loop fail at the same
    // points without sharing any state. A sum of 12.34 gives 123, which fails for n = 3 but not
    // for n = 4.
    return int(std::fabs(sumY(s)) * 10) % n == 0;
}

// Every kind with failures and lists of uneven lengths, for the comparison of the pool
// with the per-point functions.
AnalyzeFunctions unevenFunctions()
{
    AnalyzeFunctions f = testFunctions();
    f.lcf = f.mlcf = f.lcfOld = [](const XafsSpectrum& s, const QList<LcfRefInput>& refs,
                                   double, double, const SuggestElm&, bool) {
        AnalyzeAnswer a;
        // A failed fit returns with empty lists, so code that reads them without looking at the
        // status first would run past their end.
        if (failsEvery(s, 4)) {
            a.status = AnswerSingular;
            return a;
        }
        a = lcfOf(s, refs);
        a.fitted = s;
        return a;
    };
    // The default function is copied out before f.dEdge is replaced, and the lambda captures that
    // copy. Calling through f.dEdge inside it would lead back to the lambda itself.
    const AnalyzeFunctions::DEdgeFn edge = f.dEdge;
    f.dEdge = [edge](const XafsSpectrum& s, const SuggestElm& se, bool mid, double ratio,
                     const XafsSpectrum& ref, double range, double init, double min, bool dbl) {
        AnalyzeAnswer a = edge(s, se, mid, ratio, ref, range, init, min, dbl);
        // The status is changed after the analysis has run, so the answer still carries a
        // plausible dEdge. The scan must go by the status; stamping by the value would put these
        // points on the map.
        if (failsEvery(s, 5))
            a.status = AnswerNoEdge;
        return a;
    };
    f.elems = [](const XafsSpectrum& s, const QList<ElemRowInput>&, int mainT,
                 const ElemBgValues&, bool) {
        const double v = sumY(s);
        // For the two target elements the lists have 2, 2, 2, 1, 2, 0 and 3 entries. The scan has
        // to stop at the shorter of the element count and the list, and the other maps keep their
        // zeros.
        ElemsAnswer e;
        e.elemDMut0 = {v, v / 2};
        e.elemDMutN = {v / 10, 1 - v / 100};
        e.elemMutPlus = {v + 1, v + 2};
        e.elemMutMinus = {v - 1};
        e.elemDE = {double(mainT), v * v};
        e.elemROI = {};
        e.elemNROI = {v / 3, v / 5, v / 7};
        return e;
    };
    f.ra = [](const XafsSpectrum& s, double factor, double) {
        AnalyzeAnswer a = raOf(s, factor);
        a.raDMutF = a.raDMut / 3;
        if (failsEvery(s, 7))
            a.status = AnswerNoEdge;
        return a;
    };
    return f;
}

bool sameFit(const QuadSurfaceFit& a, const QuadSurfaceFit& b)
{
    // Every byte of the struct counts, sums and solved coefficients alike. This is stricter than
    // comparing numbers, as 0.0 and -0.0 differ here.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What the scan's blocks see: each point's spectrum (on the pool threads, put in walk
// order here) and the auto-save tag when a block is handed out.
struct Sent {
    QList<QPoint> points;
    QList<double> eCorr;
    QList<XafsSpectrum> spectra;
    QStringList tags;  // at each block handed out
    int blocks = 0;
    explicit Sent(Body& b)
    {
        // The hooks capture this object, so it has to stay alive until the scan has ended or been
        // stopped. A later Sent on the same Body takes over both hooks, while the earlier one
        // keeps what it has collected.
        Analyzer* a = b.analyzer;
        // Reads a widget and writes its members without the lock, so it depends on blocks being
        // handed out on the main thread.
        b.scanPool.hooks.handedOut = [this, a](const ScanBlock&) {
            tags << a->twoDASaveConds.AdditionalTag->text();
            blocks++;
        };
        b.scanPool.hooks.spectrum = [this](int ix, int iy, const XafsSpectrum& s) {
            // Several pool threads can report at the same time, and the vector they append to is
            // shared.
            std::lock_guard<std::mutex> lock(mutex);
            seen.push_back({iy, ix, s});
        };
    }
    // Takes what the blocks saw so far, in walk order.
    void collect()
    {
        // Blocks finish in any order. Sorting by row and then by column restores the order of the
        // walk, which the index-based checks of the tests need. The entries are copied and seen is
        // kept, so a repeated call gives the whole list again.
        std::lock_guard<std::mutex> lock(mutex);
        std::sort(seen.begin(), seen.end(), [](const Seen& l, const Seen& r) {
            return std::tie(l.y, l.x) < std::tie(r.y, r.x);
        });
        points.clear();
        eCorr.clear();
        spectra.clear();
        for (const Seen& e : seen) {
            points << QPoint(e.x, e.y);
            eCorr << e.s.eCorr;
            spectra << e.s;
        }
    }

private:
    struct Seen {
        int y, x;
        XafsSpectrum s;
    };
    std::mutex mutex;
    std::vector<Seen> seen;
};

void waitForEnd(Body& b)
{
    // The macro runs the event loop while it waits, so the scan can go on. On a timeout it returns
    // from this helper only, and the calling test carries on with its later checks.
    QTRY_VERIFY_WITH_TIMEOUT(!b.analysing2D, 20000);
}

void waitForEnd(Body& b, Sent& sent)
{
    // The points are gathered after the end, when no block can still be adding to them.
    waitForEnd(b);
    sent.collect();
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
        // The start returns with the scan under way; the results arrive later, through the event
        // loop.
        QVERIFY(body.analysing2D);
        waitForEnd(body);
        QCOMPARE(done.count(), 1);
        // The end is reported with this one id whichever modes are checked, here the edge shift
        // alone.
        QCOMPARE(done.first().first().toInt(), int(EX_ANALYZER_EXEC_LCF));
        QCOMPARE(body.analyzer->Progress->text(), QStringLiteral("100.00"));
        QVERIFY(!body.analyzer->contAccess);

        Analyzed2DRes expected;
        // Prepared from the conditions the scan itself filled in, so both maps have the same size
        // and the same walk.
        expected.setAnalyzeCond(body.analyzeCond);
        const SuggestElm se = body.currentSuggestElm();
        int results = 0;
        for (const QPoint& p : walk(body.analyzeCond)) {
            const AnalyzeAnswer a =
                midPointEdgeShift(pointSpectrum(body, p.x(), p.y()), se, body.analyzer->midRatio);
            // A point without result is left unstamped and keeps the 0 of a prepared map; it takes
            // no part in this comparison through a false value.
            if (a.isResult()) {
                expected.setData(p.x(), p.y(), 0, 0, a.dEdge);
                results++;
            }
        }
        // All 8 x 6 points must give a result. Without this check, two maps that are both empty
        // would count as equal.
        QCOMPARE(results, 48);
        QVERIFY(sameMap(body.analyzer->dEdgeMap, expected));
        // The edge moves 3 eV per column.
        const Analyzed2DRes& m = body.analyzer->dEdgeMap;
        // Seven columns at 3 eV each make 21 eV; the limit of 15 leaves room for the 4 eV spacing
        // of the energies.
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
        // References 0 and 2 end up in use, so the second entry of an answer belongs to row 2.
        // Rows in use that are not neighbours show whether the scan maps list positions to rows.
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
        // The references are taken from the settings the scan worked with, not read again from the
        // form.
        const QList<LcfRefInput> refs = a->scanSettings.refs;
        for (const QPoint& p : walk(ac)) {
            const XafsSpectrum xs = pointSpectrum(body, p.x(), p.y());
            const int x = p.x(), y = p.y();
            // Only the LCF sees the spectrum cut to 8960 to 9000 eV. The other modes get the whole
            // spectrum of the point.
            const AnalyzeAnswer l = lcfOf(Analyzer::limitToLcfRange(xs, 8960, 9000), refs);
            dMut0->setData(x, y, 1, 1, l.lcfDMut.value(0));
            dMut2->setData(x, y, 1, 1, l.lcfDMut.value(1));
            frac0->setData(x, y, 1, 1, l.lcfFractions.value(0));
            frac2->setData(x, y, 1, 1, l.lcfFractions.value(1));
            zansa->setData(x, y, 1, 1, l.z);
            // The ratio is written out here, so this row also needs the analyzer's midRatio to be
            // 0.5, the value the form starts with.
            const AnalyzeAnswer d = midPointEdgeShift(xs, se, 0.5);
            if (d.isResult())
                dEdge->setData(x, y, 1, 1, d.dEdge);
            const AnalyzeAnswer r = raOf(xs, 0.5);
            raD->setData(x, y, 1, 1, r.raDMut);
            raR->setData(x, y, 1, 1, r.raRest);
            fv.add(fvOf(xs));
        }
        if (modes.contains("LCF")) {
            // The first four maps hold dMut for rows 0 to 3, the next four the fractions for the
            // same rows. Row 2 is therefore found at 2 and at 4 + 2 = 6.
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
            // The ratio is not stamped point by point but computed from the two finished maps, so
            // the expected one is made the same way.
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
            // With no target element set, what remains are the two correlation maps, which do not
            // belong to any single element.
            QCOMPARE(body.elemMaps.size(), 2);
            QCOMPARE(body.elemMaps.at(0), &a->elemsCorMap);
            QCOMPARE(body.elemMaps.at(1), &a->elemsCorThMap);
        }
        body.dispA->clearData();
    }

    // The pool against the per-point functions called one point at a time: every mode,
    // several block sizes, thread counts and steps; the maps (range and surface sums
    // included), the tallies and the values left at the end, bit for bit.
    void poolEqualsPointByPoint_data()
    {
        QTest::addColumn<int>("blockPoints");
        QTest::addColumn<int>("threads");
        QTest::addColumn<int>("step");
        QTest::newRow("1 point, 1 thread") << 1 << 1 << 0;
        QTest::newRow("3 points, 2 threads") << 3 << 2 << 0;
        QTest::newRow("17 points, 4 threads") << 17 << 4 << 0;
        QTest::newRow("256 points, 8 threads") << 256 << 8 << 0;
        QTest::newRow("2 points, 3 threads, 3 x 3 boxes") << 2 << 3 << 1;
    }
    void poolEqualsPointByPoint()
    {
        QFETCH(int, blockPoints);
        QFETCH(int, threads);
        QFETCH(int, step);
        Body body;
        addEdgeStack(body, 13, 11);
        boxes(body, 1, 0, step, step);
        selectArea(body, 0, 0, 13, 11);
        Analyzer* a = body.analyzer;
        for (QCheckBox* c : {a->Sel2DAMLCFA, a->Sel2DADEdgeA, a->Sel2DAElemA, a->Sel2DARAA, a->Sel2DAFVA})
            c->setChecked(true);
        // Two elements give 7 x 2 maps for the seven lists and two for the correlation, 16 in all.
        // The ratios 1 and 0.5 below are the vector with which the reference loop correlates.
        a->setTargetElements(QStringLiteral("Fe Ni"));
        a->elems.at(0)->setStdRatio(1);
        a->elems.at(1)->setStdRatio(0.5);
        a->LCFRange1->setText("8960");
        a->LCFRange2->setText("9000");
        a->RAFactor->setText("0.5");
        for (int r : {0, 2})
            a->lcfRefs.at(r)->XFS->fileSet = true;
        a->lcfRefs.at(2)->XFS->setUse(true);
        const AnalyzeFunctions f = unevenFunctions();
        a->setAnalyzeFunctions(f);
        // Block size and thread count are set before the start. With step 0 the area has 13 x 11 =
        // 143 points, so a block of 256 can take the whole scan, while blocks of 1 give as many
        // hand-overs as possible.
        body.scanPool.blockPoints = blockPoints;
        body.scanPool.setThreadCount(threads);
        bodytest::MessageLog log;
        QSignalSpy done(&body, &Body::finishBatchExec);
        body.start2DAnalysis();
        waitForEnd(body);
        QCOMPARE(done.count(), 1);

        // The same points, one at a time, stamped as the scan stamps them.
        const AnalyzeCond& ac = body.analyzeCond;
        const AnalyzeSettings& st = a->scanSettings;
        const int hw = ac.hw, vw = ac.vw;
        auto fresh = [&] {
            auto m = std::make_unique<Analyzed2DRes>();
            m->setAnalyzeCond(ac);
            return m;
        };
        std::vector<std::unique_ptr<Analyzed2DRes>> lcf, elem;
        for (int i = 0; i < 8; i++)
            lcf.push_back(fresh());
        for (int i = 0; i < 16; i++)
            elem.push_back(fresh());
        auto zansa = fresh(), dEdge = fresh(), raD = fresh(), raR = fresh();
        FVData fv;
        const SuggestElm se = body.currentSuggestElm();
        AnalyzeAnswer lastLcf, lastEdge, lastRa;
        ElemsAnswer lastElems;
        XafsSpectrum lastFit;
        double lastZ = 0, lastShift = 0, lastCor = 0;
        int lcfFailed = 0, edgeFailed = 0, points = 0;
        for (const QPoint& p : walk(ac)) {
            const int x = p.x(), y = p.y();
            // With 3 x 3 boxes the walk may reach beyond the image. Such points are not analysed
            // and do not enter the totals of the two log lines checked at the end.
            if (x < 0 || y < 0 || x >= ac.width || y >= ac.height)
                continue;
            points++;
            const XafsSpectrum xs = pointSpectrum(body, x, y);
            // The last answer is kept even if it failed, because the analyzer's own fields are
            // compared with the last answer and not with the last success.
            lastLcf = f.lcf(Analyzer::limitToLcfRange(xs, 8960, 9000), st.refs, 8960, 9000, se,
                            a->useDBLNorm);
            if (lastLcf.isResult()) {
                for (int j = 0; j < st.usedRows.size(); j++) {
                    // Position j in the answer belongs to row usedRows.at(j): with rows 0 and 2 in
                    // use, j = 1 goes to maps 2 and 6.
                    lcf[st.usedRows.at(j)]->setData(x, y, hw, vw, lastLcf.lcfDMut.at(j));
                    lcf[4 + st.usedRows.at(j)]->setData(x, y, hw, vw, lastLcf.lcfFractions.at(j));
                }
                zansa->setData(x, y, hw, vw, lastLcf.z);
                // The fitted spectrum and the displayed residual change on success only. After a
                // failed last point they still show the last point that could be fitted, while
                // lcfStatus and z already follow the failure.
                lastFit = lastLcf.fitted;
                lastZ = lastLcf.z;
            } else {
                lcfFailed++;
            }
            // The edge function takes half of the analyzer's range, hence the factor 0.5.
            lastEdge = f.dEdge(xs, se, a->isMidPoint, a->midRatio, a->dEdgeRef, a->cwRangeEV * 0.5,
                               a->cwInitDEeV, a->cwMinDEeV, a->useDBLNorm);
            if (lastEdge.isResult()) {
                dEdge->setData(x, y, hw, vw, lastEdge.dEdge);
                lastShift = lastEdge.dEdge;
            } else {
                edgeFailed++;
            }
            lastElems = f.elems(xs, st.elemRows, st.mainT, st.bg, a->useDBLNorm);
            const QList<double>* lists[7] = {&lastElems.elemDMut0, &lastElems.elemDMutN,
                                             &lastElems.elemMutPlus, &lastElems.elemMutMinus,
                                             &lastElems.elemDE, &lastElems.elemROI,
                                             &lastElems.elemNROI};
            // List k fills maps 2k and 2k + 1. The one-entry list leaves map 7 at zero, the empty
            // one leaves maps 10 and 11, and the third value of the last list belongs to no
            // element and is dropped.
            for (int k = 0; k < 7; k++)
                for (int e = 0; e < 2 && e < lists[k]->size(); e++)
                    elem[2 * k + e]->setData(x, y, hw, vw, lists[k]->at(e));
            lastCor = Analyzer::cosineCorrelation(lastElems.elemDMutN, {1, 0.5});
            // Map 14 keeps each point's correlation; map 15 keeps it only from corTh upwards and
            // is otherwise stamped with 0.
            elem[14]->setData(x, y, hw, vw, lastCor);
            elem[15]->setData(x, y, hw, vw, lastCor >= a->corTh ? lastCor : 0.0);
            lastRa = f.ra(xs, 0.5, a->atEV);
            // A failed RA leaves both maps unstamped at this point.
            if (lastRa.isResult()) {
                raD->setData(x, y, hw, vw, lastRa.raDMut);
                raR->setData(x, y, hw, vw, lastRa.raRest);
            }
            fv.add(fvOf(xs));
        }
        // Makes sure that the data holds both cases. If all points failed or none did, the
        // comparison would not test the handling of failures.
        QVERIFY(lcfFailed > 0 && lcfFailed < points);
        QVERIFY(edgeFailed > 0 && edgeFailed < points);

        // The scan's render solves the surface; the reference is solved here.
        auto same = [](const Analyzed2DRes& got, const Analyzed2DRes& want) {
            // Solved on a copy, so the reference map itself keeps its plain sums.
            QuadSurfaceFit solved = want.fit;
            solved.fit();
            return sameMap(got, want) && sameFit(got.fit, solved);
        };
        QCOMPARE(body.lcfMaps.size(), 8);
        for (int i = 0; i < 8; i++)
            QVERIFY2(same(*body.lcfMaps.at(i), *lcf[size_t(i)]), qPrintable(QString::number(i)));
        QVERIFY(same(a->zansaMap, *zansa));
        QVERIFY(same(a->dEdgeMap, *dEdge));
        QCOMPARE(body.elemMaps.size(), 16);
        for (int i = 0; i < 16; i++)
            QVERIFY2(same(*body.elemMaps.at(i), *elem[size_t(i)]), qPrintable(QString::number(i)));
        QVERIFY(same(a->dMutMap, *raD));
        QVERIFY(same(a->restMap, *raR));
        auto ratio = fresh();
        Body::computeRatioMap(*raR, *raD, *ratio, ac);
        QVERIFY(same(a->ratiMap, *ratio));
        QCOMPARE(a->fvData.dM, fv.dM);
        QCOMPARE(a->fvData.dE12, fv.dE12);
        QCOMPARE(a->fvData.dMSum, fv.dMSum);
        QCOMPARE(a->fvData.dE12SumSq, fv.dE12SumSq);

        // What the analyzer holds and shows at the end: the last point's answers.
        QCOMPARE(a->lcfStatus, lastLcf.status);
        QCOMPARE(a->lcfFractions, lastLcf.lcfFractions);
        QCOMPARE(a->lcfDMut, lastLcf.lcfDMut);
        QCOMPARE(a->z, lastLcf.z);
        QCOMPARE(a->fittedSpectrum.points, lastFit.points);
        QCOMPARE(a->DispZansa->text(), QString::number(lastZ, 'g', 6));
        QCOMPARE(a->dEdgeStatus, lastEdge.status);
        QCOMPARE(a->dEdge, lastEdge.dEdge);
        QCOMPARE(a->DispDEdge->text(), QString::number(lastShift, 'g', 6));
        QCOMPARE(a->elemDMutN, lastElems.elemDMutN);
        QCOMPARE(a->elemNROI, lastElems.elemNROI);
        // The last answer's list is empty here, so the analyzer must hold an empty one too.
        QCOMPARE(a->elemROI, lastElems.elemROI);
        QCOMPARE(a->correlation, lastCor);
        QCOMPARE(a->raStatus, lastRa.status);
        QCOMPARE(a->raDMut, lastRa.raDMut);
        QCOMPARE(a->raDMutF, lastRa.raDMutF);
        QCOMPARE(a->raRest, lastRa.raRest);
        QCOMPARE(a->lastFV.z, fvOf(pointSpectrum(body, walk(ac).last().x(), walk(ac).last().y())).z);
        QCOMPARE(a->Progress->text(), QStringLiteral("100.00"));
        // One summary line per scan, with the failures and the points inside the image, rather
        // than a line for each failed point.
        QCOMPARE(log.count(QStringLiteral("LCF scan: %1 of %2 points not fitted").arg(lcfFailed).arg(points)), 1);
        QCOMPARE(log.count(QStringLiteral("dEdge: %1 of %2 points without result").arg(edgeFailed).arg(points)), 1);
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
        // The maps are listed and numbered during the start, so the checks below run before the
        // event loop has delivered any result.
        body.start2DAnalysis();
        QCOMPARE(body.lcfMaps.size(), 8);
        QCOMPARE(body.elemMaps.size(), 2);
        for (int r = 0; r < 4; r++) {
            // The lists point to the maps held by the reference rows and are no copies: the first
            // map of each row is dMut, the second the fraction.
            QCOMPARE(body.lcfMaps.at(r), a->lcfRefs.at(r)->maps.at(0));
            QCOMPARE(body.lcfMaps.at(4 + r), a->lcfRefs.at(r)->maps.at(1));
        }
        for (int i = 0; i < 8; i++)
            QCOMPARE(body.lcfMaps.at(i)->no, i);
        // The numbers run on without a gap over the checked modes: LCF 0 to 8 with the residual,
        // edge shift 9, elements 10 and 11, RA 12 to 14. With fewer modes the later ones move
        // down; RA alone ends at 2, as dispOnTimeRatio shows.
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
        // Each reason is tried by button and by command, since the two report a refusal in
        // different ways.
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
        // Choosing the other processing mode is what turns Sel2DA off.
        if (why == 1)
            a->SelZZImgProc2_ProcMaps->setChecked(true);
        // Marker values for the tag and the progress. A refused start has to leave both, so the
        // checks for the end of the preparation come before anything is changed.
        a->twoDASaveConds.AdditionalTag->setText("keep");
        a->setProgress(42);
        const AnalyzeCond before = body.analyzeCond;
        QSignalSpy done(&body, &Body::finishBatchExec);
        Sent sent(body);
        if (command) {
            // A refused command still reports its end, with EX_NOT_EX_CMD, and leaves an error
            // line in the batch log. Its argument "t" must not replace the tag "keep".
            body.execCmdSlot(CmdLine("analyzer_exec_2da t"), false);
            QCOMPARE(done.count(), 1);
            QCOMPARE(done.first().first().toInt(), int(EX_NOT_EX_CMD));
            QVERIFY(body.batchCtrl->BatchLogs->toPlainText().contains("Err: analyzer_exec_2da t"));
        } else {
            // ignoreMessage also fails the test if the message does not come, so this checks that
            // the button's refusal is logged. The button sends no end signal.
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^2D analysis not started"));
            QTest::mouseClick(a->AskAnalyze, Qt::LeftButton);
            QCOMPARE(done.count(), 0);
        }
        QVERIFY(!body.analysing2D && !a->contAccess);
        QCOMPARE(a->twoDASaveConds.AdditionalTag->text(), QStringLiteral("keep"));
        QCOMPARE(a->Progress->text(), QStringLiteral("42.00"));
        QCOMPARE(body.analyzeCond.area, before.area);
        QVERIFY(!a->dEdgeMap.hasData());
        // Runs the event loop for a moment, so that a block queued in spite of the refusal would
        // be counted.
        QTest::qWait(20);
        QCOMPARE(sent.blocks, 0);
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
        // Images, area and mode are all set, so the comment flag is the only reason not to scan.
        // Each word still reports an end, and there are four signals for four commands.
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
        // The tag has to be in place when the first block is handed out, since sent.tags holds the
        // tag as it was at that moment.
        body.execCmdSlot(CmdLine("analyzer_exec_LCF T1"), false);
        waitForEnd(body, sent);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toInt(), int(EX_ANALYZER_EXEC_LCF));
        QCOMPARE(sent.tags.first(), QStringLiteral("T1"));
        // A command without an argument runs the scan and leaves the earlier tag T1 in place.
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
        // Half step 2 puts the first point at 4 + 2 = 6, still inside the area that ends at 7. The
        // next would be at 11, so each row has one point although the box is wider than the area.
        selectArea(body, 4, 0, 7, 8);  // 3 wide, box 5 wide
        body.analyzer->Sel2DADEdgeA->setChecked(true);
        Sent sent(body);
        body.start2DAnalysis();
        waitForEnd(body, sent);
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
        // As in scanArea, the window then takes in the whole image: 8 x 4 in a square display
        // becomes 8 x 8, with two empty rows above and two below. Of the 64 points walked, 32 lie
        // in the image.
        body.resetMax_->setChecked(false);
        body.dispA->resize(400, 400);
        body.dispA->setData(body.i1Images.first());
        body.dispA->resetImageViewWindow();
        body.analyzer->Sel2DADEdgeA->setChecked(true);
        Sent sent(body);
        body.start2DAnalysis();
        waitForEnd(body, sent);
        // Confirms that the scan area does leave the image; otherwise the count below would prove
        // nothing.
        QVERIFY(body.analyzeCond.y0 < 0 || body.analyzeCond.y1 > 4 || body.analyzeCond.x0 < 0
                || body.analyzeCond.x1 > 8);
        QCOMPARE(sent.points.size(), 32);
        for (const QPoint& p : std::as_const(sent.points))
            QVERIFY(p.x() >= 0 && p.x() < 8 && p.y() >= 0 && p.y() < 4);
        const Analyzed2DRes& m = body.analyzer->dEdgeMap;
        // The range is worked out again from the pixels. A value taken in from a point outside the
        // image would widen m.min or m.max but appear in no pixel.
        double mn = 1e300, mx = -1e300;
        for (double v : m.data) {
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
        QCOMPARE(m.min, mn);
        QCOMPARE(m.max, mx);
        // The skipped points count towards the progress, which still ends at 100.
        QCOMPARE(body.analyzer->Progress->text(), QStringLiteral("100.00"));
        body.dispA->clearData();
    }

    void shiftMapGivesTheCorrection()
    {
        // The first three terms form a plane, which a quadratic surface reproduces exactly. The
        // extra 3 at (1, 1), giving 14.5 there, makes the fitted surface differ from the map, and
        // the last check of this test depends on it.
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
        // Image point (3, 3) now reads map pixel (1, 1). Of the 24 image points, the eight with x
        // and y from 2 upwards lie on the map; the others get a correction of 0.
        body.mapX0 = body.mapY0 = 2;  // map (0, 0) at image (2, 2)
        body.analyzer->Sel2DADEdgeA->setChecked(true);
        Sent sent(body);
        body.start2DAnalysis();
        waitForEnd(body, sent);
        QCOMPARE(sent.points.size(), 24);
        for (int i = 0; i < sent.points.size(); i++) {
            const QPoint p = sent.points.at(i);
            const int c = p.x() - 2, r = p.y() - 2;
            const bool in = c >= 0 && r >= 0 && c < 4 && r < 3;
            QCOMPARE(sent.eCorr.at(i), in ? shiftAt(c, r) : 0.0);
        }
        // With the fitted surface the rule's own value is used.
        body.eShiftMap.fit.fit();
        // The surface is solved before the scan is started, because setData only adds to the sums
        // from which the coefficients are found.
        body.QuadSurfFittedEShift->setChecked(true);
        Sent again(body);
        body.start2DAnalysis();
        waitForEnd(body, again);
        const PixelSpectrum ps = body.spectrumInput();
        int fromSurface = 0;
        for (int i = 0; i < again.points.size(); i++) {
            const QPoint p = again.points.at(i);
            // Expected values come from the same lookup that the rest of the window uses, so the
            // scan cannot follow a rule of its own.
            QCOMPARE(again.eCorr.at(i), ps.eShiftAt(p.x(), p.y()));
            fromSurface += again.eCorr.at(i) != sent.eCorr.at(i);
        }
        // At least one correction has to differ from the first scan, or the switch to the surface
        // would have had no effect.
        QVERIFY(fromSurface > 0);
        body.dispA->clearData();
    }

    void spectrumBoxAndStampBox()
    {
        Body body;
        addEdgeStack(body, 7, 7);
        // Sum R. of half width 2 averages 5 x 5 pixels for the spectrum, while A. Step 0 stamps a
        // single pixel. Mixing up the two boxes would either change the spectrum or fill 25
        // pixels.
        boxes(body, 2, 2, 0, 0);
        selectArea(body, 3, 3, 4, 4);
        body.analyzer->Sel2DARAA->setChecked(true);
        body.analyzer->setAnalyzeFunctions(testFunctions());
        Sent sent(body);
        body.start2DAnalysis();
        waitForEnd(body, sent);
        QCOMPARE(sent.points, QList<QPoint>{QPoint(3, 3)});
        const Spectrum box = body.spectrumAtAPoint(3, 3, 2, 2);
        QCOMPARE(sent.spectra.first().points, XafsSpectrum(box, "b", 1, 1, 0, SuggestElm()).points);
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
        // With one point per block the hook runs after each point, and the text can be followed
        // step by step.
        body.scanPool.blockPoints = 1;
        body.scanPool.hooks.applied = [&](const ScanBlock&) {
            shown << body.analyzer->Progress->text();
        };
        // An analyzer that has not scanned yet already shows 100.00, so the " 0.00" after the
        // start is a real change.
        QCOMPARE(body.analyzer->Progress->text(), QStringLiteral("100.00"));
        body.start2DAnalysis();
        QCOMPARE(body.analyzer->Progress->text(), QStringLiteral(" 0.00"));
        waitForEnd(body);
        QStringList expected;
        // Four points per row: the text changes with the last point of a row, so the first three
        // show 0, the fourth to seventh 33.33, the eighth to eleventh 66.67 and the twelfth 100.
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
        // Computed by the scan's own function, so that the threshold can equal the result to the
        // last bit; a decimal constant would not. The second vector is {1, 1}, the ratios of
        // elements whose standard ratio was not set.
        const double correlation = Analyzer::cosineCorrelation({1, 0.5}, {1, 1});
        // nextafter gives the next double above the correlation, the smallest threshold that the
        // point does not reach.
        a->setCorTh(atThreshold ? correlation : std::nextafter(correlation, 2.0));
        body.start2DAnalysis();
        waitForEnd(body);
        QCOMPARE(a->correlation, correlation);
        QCOMPARE(a->elemsCorMap.valueAt(1, 1), correlation);
        // The comparison includes the threshold itself. Below it the point is 0 here, while the
        // plain correlation map keeps the value.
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
        // An old value in the output. The computation has to start it afresh, range included, or
        // ratio.max would stay at 99.
        ratio.setData(0, 0, 0, 0, 99);
        // The minimum of rest, 2, is taken off first: (2 - 2) / (0 + 1) = 0 and (5 - 2) / (3 + 1)
        // = 0.75. dMut enters as it is, without its own minimum.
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
        // Pixel 0 of r3 stays 0 and is the minimum, so nothing is taken off: 4 / (4 + 4) = 0.5.
        // Pixel 2 lies beyond d3, which counts as 0 there, and gives 2 / (2 + 0) = 1.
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
        body.scanPool.blockPoints = 1;
        // Counts the points after which a ratio image stands. Three or more means that it was
        // rendered during the scan and not at its end alone.
        body.scanPool.hooks.applied = [&](const ScanBlock&) { rendered += a->ratiMap.imageValid; };
        body.start2DAnalysis();
        waitForEnd(body);
        QVERIFY(rendered >= 3);
        Analyzed2DRes once;
        Body::computeRatioMap(a->restMap, a->dMutMap, once, body.analyzeCond);
        QVERIFY(sameMap(a->ratiMap, once));
        // With RA as the only mode the numbering starts at its first map: dMut 0, rest 1, ratio 2.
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
        // The lambda is called directly from within the signal, so it records the state a listener
        // finds at that moment: maps rendered, both running flags cleared and the progress at 100.
        connect(&body, &Body::finishBatchExec, [&](int id) {
            atEnd << QString::number(id) << QString::number(a->dEdgeMap.imageValid)
                  << QString::number(body.analysing2D) << QString::number(a->contAccess)
                  << a->Progress->text();
        });
        body.start2DAnalysis();
        waitForEnd(body);
        // 118 is the number of EX_ANALYZER_EXEC_LCF, written out because the ids are compared as
        // text.
        QCOMPARE(atEnd, QStringList({"118", "1", "0", "0", "100.00"}));
        body.dispA->clearData();
    }

    // A stop with a block held on its thread: the stop returns once the block has let
    // go, its 118 at once, nothing stamped or rendered; the restarted scan stamps only its
    // own answers.
    void stopAndRestart()
    {
        Body body;
        addEdgeStack(body, 4, 2);
        boxes(body, 0, 0, 0, 0);
        selectArea(body, 0, 0, 4, 2);
        Analyzer* a = body.analyzer;
        a->Sel2DARAA->setChecked(true);
        a->setAnalyzeFunctions(testFunctions());
        // Both are atomic because the hook writes them on a pool thread while the test reads them
        // here.
        std::atomic<int> holds{0};
        std::atomic<bool> letGo{false};
        body.scanPool.hooks.starting = [&](const ScanBlock&, const std::atomic<bool>& cancelled) {
            // Only the first block is held. Later ones pass at once, so the restarted scan runs
            // freely.
            if (holds++ > 0)
                return;
            // The block holds its thread until it is told of the cancellation. letGo is set after
            // that, as its last step.
            while (!cancelled)
                QThread::msleep(1);
            letGo = true;
        };
        QSignalSpy done(&body, &Body::finishBatchExec);
        body.start2DAnalysis();
        // The stop must meet a block that is already running; without this wait the scan might be
        // cancelled before any block had started.
        QTRY_COMPARE(holds.load(), 1);
        body.start2DAnalysis();  // a second start stops
        // Already true when the call returns, which shows that the stop waited for the thread and
        // did not merely ask it to end.
        QVERIFY(letGo);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toInt(), int(EX_ANALYZER_EXEC_LCF));
        QVERIFY(!body.analysing2D && !a->contAccess);
        QCOMPARE(a->Progress->text(), QStringLiteral(" 0.00"));
        QVERIFY(!a->dMutMap.imageValid);
        // Gives late answers of the stopped scan a chance to arrive through the event loop; the
        // map must still hold nothing but zeros.
        QTest::qWait(20);
        QVERIFY(std::all_of(a->dMutMap.data.begin(), a->dMutMap.data.end(),
                            [](double v) { return v == 0; }));
        body.start2DAnalysis();
        QVERIFY(body.analysing2D);
        waitForEnd(body);
        QCOMPARE(done.count(), 2);
        auto expected = std::make_unique<Analyzed2DRes>();
        expected->setAnalyzeCond(body.analyzeCond);
        // Made only from the new scan's own conditions, so a stamp left over from the stopped one
        // would show. Factor 1 is the RAFactor the form starts with.
        for (const QPoint& p : walk(body.analyzeCond))
            expected->setData(p.x(), p.y(), 0, 0, raOf(pointSpectrum(body, p.x(), p.y()), 1).raDMut);
        QVERIFY(sameMap(a->dMutMap, *expected));
        QVERIFY(a->dMutMap.imageValid);
        // A stop while idle reports nothing.
        body.stop2DAnalysis();
        QCOMPARE(done.count(), 2);
        body.dispA->clearData();
    }

    // Stops at random moments with blocks in flight, by a second start and by a stop:
    // one 118 per started scan, nothing stamped after a stop, and a full scan afterwards
    // still exact.
    void stopStress()
    {
        Body body;
        addEdgeStack(body, 24, 16);
        boxes(body, 0, 0, 0, 0);
        selectArea(body, 0, 0, 24, 16);
        Analyzer* a = body.analyzer;
        a->Sel2DARAA->setChecked(true);
        a->Sel2DAFVA->setChecked(true);
        AnalyzeFunctions f = testFunctions();
        // The short sleep makes the 384 points last long enough for the stops below to catch
        // blocks on their threads.
        f.ra = [](const XafsSpectrum& s, double factor, double) {
            QThread::usleep(20);
            return raOf(s, factor);
        };
        a->setAnalyzeFunctions(f);
        body.scanPool.setThreadCount(4);
        body.scanPool.blockPoints = 5;
        QSignalSpy done(&body, &Body::finishBatchExec);
        // The seed fixes the numbers but not the course of the test: the second number of a round
        // is drawn only if the scan is still running, so the waits depend on timing as well.
        std::mt19937 rng(20270104);
        int started = 0, stopped = 0;
        for (int round = 0; round < 40; round++) {
            body.start2DAnalysis();
            QVERIFY(body.analysing2D);
            started++;
            QTest::qWait(int(rng() % 6));
            // A wait of 0 to 5 ms may outlast the scan. Such a round has ended by itself and there
            // is nothing to stop.
            if (body.analysing2D) {
                if (rng() % 2)
                    body.start2DAnalysis();
                else
                    body.stop2DAnalysis();
                QVERIFY(!body.analysing2D);
                stopped++;
                // State right after the stop. The event loop then runs for 5 ms, and a late block
                // would change the map, the tally or the progress.
                const std::vector<double> dMut = a->dMutMap.data;
                const qsizetype fvPoints = a->fvData.dM.size();
                const QString progress = a->Progress->text();
                QTest::qWait(5);
                QVERIFY(a->dMutMap.data == dMut);
                QCOMPARE(a->fvData.dM.size(), fvPoints);
                QCOMPARE(a->Progress->text(), progress);
                // The stop has to cut the scan short, so fewer than all 384 points may have been
                // tallied.
                QVERIFY(fvPoints < 24 * 16);
            }
            // Holds for both kinds of round: a scan reports once, whether it ran to its end or was
            // stopped.
            QCOMPARE(done.count(), started);
        }
        // Guards the test itself. If nearly all scans ended before their stop, the rounds would
        // check very little.
        QVERIFY(stopped > 10);
        body.start2DAnalysis();
        waitForEnd(body);
        QCOMPARE(done.count(), started + 1);
        auto expected = std::make_unique<Analyzed2DRes>();
        expected->setAnalyzeCond(body.analyzeCond);
        for (const QPoint& p : walk(body.analyzeCond))
            expected->setData(p.x(), p.y(), 0, 0, raOf(pointSpectrum(body, p.x(), p.y()), 1).raDMut);
        QVERIFY(sameMap(a->dMutMap, *expected));
        QCOMPARE(a->fvData.dM.size(), qsizetype(24 * 16));
        body.dispA->clearData();
    }

    void destroyedMidScan()
    {
        // Held by pointer so that the window can be destroyed in the middle of the test, with its
        // scan still under way.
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
        // Runs the event loop once more after the destruction, so that an event still meant for
        // the deleted objects would come to light here.
        QTest::qWait(30);
    }

    // From the batch editor: the tag is in place before the first point, the next line
    // runs only after the scan's 118.
    void fromTheBatchEditor()
    {
        Body body;
        // A new Body writes to the batch log by itself. Its closing "end" has to be there before
        // the test goes on, and the log is cleared below, or the later wait for "end" would be met
        // at once by this older line.
        QTRY_VERIFY(body.batchCtrl->BatchLogs->toPlainText().endsWith("end\n"));
        addEdgeStack(body, 4, 3);
        boxes(body, 0, 0, 0, 0);
        selectArea(body, 0, 0, 4, 3);
        body.analyzer->Sel2DADEdgeA->setChecked(true);
        body.batchCtrl->clearLog();
        QStringList tags;
        bool echoedEarly = false;
        std::atomic<int> points{0};
        body.scanPool.hooks.handedOut = [&](const ScanBlock&) {
            tags << body.analyzer->twoDASaveConds.AdditionalTag->text();
            // Looked at for each block handed out and once more at the scan's own end signal, so
            // an echo that ran at any time before the end is noticed.
            echoedEarly = echoedEarly || body.batchCtrl->BatchLogs->toPlainText().contains("after");
        };
        // Called on the pool threads, hence the atomic counter. The arguments do not matter here,
        // only the number of points.
        body.scanPool.hooks.spectrum = [&](auto&&...) { points++; };
        connect(&body, &Body::finishBatchExec, [&](int id) {
            // Filtered by id, because other batch lines report their end through the same signal.
            if (id == EX_ANALYZER_EXEC_LCF)
                echoedEarly = echoedEarly || body.batchCtrl->BatchLogs->toPlainText().contains("after");
        });
        body.batchCtrl->BatchCmds->setPlainText("analyzer_exec_2da t\n:echo after");
        body.batchCtrl->Exec->click();
        QTRY_VERIFY_WITH_TIMEOUT(body.batchCtrl->BatchLogs->toPlainText().endsWith("end\n"), 20000);
        QVERIFY(!body.analysing2D);
        // One spectrum for each of the 4 x 3 points, so the command started a single scan.
        QCOMPARE(points.load(), 12);
        QVERIFY(!tags.isEmpty());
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
