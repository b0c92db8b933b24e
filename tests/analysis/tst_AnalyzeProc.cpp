/*
 * Runs an AnalyzeProc on its own thread behind queued connections and checks which fit a request
 * reaches, the order of the answers and that the records arrive unchanged. Rig owns the thread and
 * the worker; its Client stays on the test's thread, emits the requests and records the answers.
 * Several tests replace entries of AnalyzeFunctions with lambdas, which must happen before the Rig
 * is built because the worker is given the table in its constructor. Flags and requests go through
 * one event queue, so they take effect in the order sent. A test waits for a count of answers or
 * events before it reads anything the worker wrote.
 */
#include "TestCommon.h"

#include "AnalyzeProc.h"
#include "EdgeAnalyses.h"
#include "FeatureValueAnalysis.h"

#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <cmath>
#include <memory>

namespace {
// A smooth edge at edgeE over a sloping background, normalised as the scans do it.
XafsSpectrum edgeSpectrum(double edgeE, double eCorr = 0, const QString& name = "edge")
{
    Spectrum s;
    // 201 points at 1 eV steps. The background climbs from 0.2 at 8900 to 0.3 at 9100, and the
    // logistic step is at half height at edgeE. With edgeE = 8990 the point at 8990 is 0.2 + 0.045
    // + 0.5 = 0.745.
    for (double e = 8900; e <= 9100; e += 1)
        s.add(e, 0.2 + 0.0005 * (e - 8900) + 1.0 / (1 + std::exp(-(e - edgeE) / 1.5)));
    return XafsSpectrum(s, name, 1, 1, eCorr, SuggestElm());
}

// Sends requests the way the analyzer window does and records the answers in arrival
// order, on the test's thread.
class Client : public QObject {
    Q_OBJECT
public:
    // One list for all kinds of signal, so a test can compare the order between a notice and an
    // answer. The typed lists below keep order only within their own kind.
    QStringList events;
    QList<AnalyzeAnswer> answers;
    QList<ElemsAnswer> elemAnswers;
    QList<FeatureValue> fvs;

signals:
    // A queued connection copies the arguments into the posted event at the emit, so the worker
    // reads its own copies whatever the sender does afterwards.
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
    void finished(AnalyzeAnswer a)
    {
        // The kind goes into the text as its number: "finished 0" for Lcf, "finished 1" for DEdge,
        // "finished 2" for Ra.
        events << QStringLiteral("finished %1").arg(a.kind);
        answers << a;
    }
    void finishedAElems(ElemsAnswer a)
    {
        events << QStringLiteral("elems");
        elemAnswers << a;
    }
    void finishedAFV(FeatureValue fv)
    {
        events << QStringLiteral("fv");
        fvs << fv;
    }
    // The values of the two notices are dropped here; only their place in the order is recorded.
    void newZ(double) { events << QStringLiteral("newZ"); }
    void newDEdge(double) { events << QStringLiteral("newDEdge"); }
};

// The worker is held by a raw pointer because it must be deleted at a set moment, after its thread
// has stopped, and not by member destruction order.
struct Rig {
    QThread thread;
    AnalyzeProc* proc;
    Client client;

    explicit Rig(const AnalyzeFunctions& f = AnalyzeFunctions::defaults())
    {
        proc = new AnalyzeProc(f);
        proc->moveToThread(&thread);
        thread.start();
        // Queued in both directions. A request runs in the worker's event loop, and an answer runs
        // only while the test's thread processes events, as QTRY_COMPARE and qWait do. Client's
        // lists are therefore touched by one thread and need no lock.
        const auto q = Qt::QueuedConnection;
        QObject::connect(&client, &Client::analyzeSpectrum0, proc, &AnalyzeProc::analyzeSpectrum0, q);
        QObject::connect(&client, &Client::analyzeSpectrumDEdge0, proc,
                         &AnalyzeProc::analyzeSpectrumDEdge0, q);
        QObject::connect(&client, &Client::analyzeSpectrumElems0, proc,
                         &AnalyzeProc::analyzeSpectrumElems0, q);
        QObject::connect(&client, &Client::analyzeSpectrumRA, proc, &AnalyzeProc::analyzeSpectrumRA, q);
        QObject::connect(&client, &Client::analyzeSpectrumFV, proc, &AnalyzeProc::analyzeSpectrumFV, q);
        QObject::connect(proc, &AnalyzeProc::finished, &client, &Client::finished, q);
        QObject::connect(proc, &AnalyzeProc::finishedAElems, &client, &Client::finishedAElems, q);
        QObject::connect(proc, &AnalyzeProc::finishedAFV, &client, &Client::finishedAFV, q);
        QObject::connect(proc, &AnalyzeProc::newZ, &client, &Client::newZ, q);
        QObject::connect(proc, &AnalyzeProc::newDEdge, &client, &Client::newDEdge, q);
    }
    ~Rig()
    {
        // The order matters: quit() ends the event loop once the running slot returns, wait()
        // blocks until the thread has finished, and only then may this thread delete an object
        // that lived there. A slot that is still blocked keeps wait() from returning.
        thread.quit();
        thread.wait();
        delete proc;
    }
    void call(const char* slot, bool f)
    {
        // Queued instead of setting the member from here: the flag is written on the worker's own
        // thread, and it is in force for every request emitted after this call but for none
        // emitted before it.
        QMetaObject::invokeMethod(proc, slot, Qt::QueuedConnection, Q_ARG(bool, f));
    }
};

// The same number marks z and the single fraction, so a test can tell from the answer which lambda
// made it. hasFit is set because lcfDispatch also expects the newZ notice that goes with a fit.
AnalyzeAnswer fitAnswer(double z)
{
    AnalyzeAnswer a;
    a.z = z;
    a.hasFit = true;
    a.lcfFractions = {z};
    return a;
}
}

class TestAnalyzeProc : public QObject {
    Q_OBJECT
private slots:
    void initialState()
    {
        AnalyzeProc p;
        QVERIFY(!p.contAccess && !p.lcfOld && p.useDBLNorm);
        QCOMPARE(p.z, 0.0);
        QCOMPARE(p.dEdge, 0.0);
        QVERIFY(p.lcfFractions.isEmpty() && p.elemNROI.isEmpty());
        QCOMPARE(p.raRest, 0.0);
        // Rig depends on this: moveToThread() refuses an object that has a parent.
        QVERIFY(p.parent() == nullptr);
    }

    void lcfDispatch_data()
    {
        QTest::addColumn<bool>("mlcf");
        QTest::addColumn<bool>("old");
        QTest::addColumn<double>("expected");
        QTest::newRow("MLCF") << true << false << 3.0;
        // The two switches come by different ways: isMLCF travels with the request, lcfOld is a
        // flag standing in the worker. This row fixes which wins when both are set.
        QTest::newRow("MLCF over old") << true << true << 3.0;
        QTest::newRow("old") << false << true << 2.0;
        QTest::newRow("LCF") << false << false << 1.0;
    }
    void lcfDispatch()
    {
        QFETCH(bool, mlcf);
        QFETCH(bool, old);
        QFETCH(double, expected);
        AnalyzeFunctions f = AnalyzeFunctions::defaults();
        // The generic parameter pack lets a lambda fit whatever signature the table entry has. The
        // returned z of 1, 2 or 3 is what the data rows expect.
        f.lcf = [](auto&&...) { return fitAnswer(1); };
        f.lcfOld = [](auto&&...) { return fitAnswer(2); };
        f.mlcf = [](auto&&...) { return fitAnswer(3); };
        Rig rig(f);
        rig.call("setLcfOld", old);
        // The row list is empty, yet the request must still reach the chosen fit: judging the rows
        // is left to the fit and not done before the dispatch.
        emit rig.client.analyzeSpectrum0(edgeSpectrum(8990), {}, mlcf, 0, 30000, SuggestElm());
        // Waiting for the answer is enough for the notice too, since newZ is recorded before it.
        QTRY_COMPARE(rig.client.answers.size(), 1);
        const AnalyzeAnswer a = rig.client.answers.first();
        QCOMPARE(a.z, expected);
        QCOMPARE(a.kind, int(Lcf));
        QVERIFY(a.showInRows);
        // The fit's notice comes just before its answer.
        QCOMPARE(rig.client.events, QStringList({"newZ", "finished 0"}));
    }

    void flagsReachLaterRequests()
    {
        // Starts at -1 so that a lambda that never ran cannot pass for one that saw false. It is
        // atomic because the worker writes it, and declared before the Rig so that it outlives the
        // worker's thread.
        std::atomic<int> seen{-1};
        AnalyzeFunctions f = AnalyzeFunctions::defaults();
        f.lcf = [&](const XafsSpectrum&, const QList<LcfRefInput>&, double, double,
                    const SuggestElm&, bool dbl) {
            seen = dbl;
            return fitAnswer(0);
        };
        Rig rig(f);
        // Both flags are queued ahead of the request, so the fit must see false, recorded as 0,
        // and not the worker's starting value of true.
        rig.call("setUseDBLNorm", false);
        rig.call("setContAccess", true);
        emit rig.client.analyzeSpectrum0(edgeSpectrum(8990), {}, false, 0, 1, SuggestElm());
        QTRY_COMPARE(rig.client.answers.size(), 1);
        QCOMPARE(seen.load(), 0);
        // During a scan the rows are left alone.
        QVERIFY(!rig.client.answers.first().showInRows);
    }

    void busyWorkerAnswersInOrder()
    {
        // Starts with no permits, so the first acquire() blocks until the test releases one.
        QSemaphore gate;
        AnalyzeFunctions f = AnalyzeFunctions::defaults();
        f.fv = [&](const XafsSpectrum&, const SuggestElm&, double, double) {
            gate.acquire();
            return FeatureValue{1, 2, 3};
        };
        Rig rig(f);
        const XafsSpectrum s = edgeSpectrum(8990);
        // Only this request meets the gate. The two after it do not use the replaced function, but
        // they share the worker's single event loop and have to wait behind it.
        emit rig.client.analyzeSpectrumFV(s, SuggestElm(), 0.01, 1, false);
        emit rig.client.analyzeSpectrumRA(s, 1, 8950);
        emit rig.client.analyzeSpectrumElems0(s, {ElemRowInput(), ElemRowInput()}, 0,
                                              ElemBgValues());
        // qWait() keeps processing events, so an answer sent too early would be recorded and fail
        // the next check; a plain sleep would hide it.
        QTest::qWait(50);
        QVERIFY(rig.client.events.isEmpty());
        gate.release();
        QTRY_COMPARE(rig.client.events.size(), 3);
        QCOMPARE(rig.client.events, QStringList({"fv", "finished 2", "elems"}));
        // RA answers its arithmetic; the elements' stand-in one 0 per row.
        QCOMPARE(rig.client.answers.first().status, int(AnswerResult));
        QCOMPARE(rig.client.answers.first().raRest, residualAbsorption(s, 1, 8950).raRest);
        QCOMPARE(rig.client.elemAnswers.first().elemNROI, QList<double>({0.0, 0.0}));
        QCOMPARE(rig.client.elemAnswers.first().elemDMutRaw.size(), 2);
    }

    void requestKeepsItsCopies()
    {
        QSemaphore gate;
        std::atomic<bool> block{true};
        // Filled on the worker's thread and read here without a lock. That works because the test
        // reads it only after the answer has arrived, and the answer is posted after the lambda
        // has returned.
        QList<double> firstPoints;
        AnalyzeFunctions f = AnalyzeFunctions::defaults();
        f.lcf = [&](const XafsSpectrum& s, const QList<LcfRefInput>& refs, double, double,
                    const SuggestElm&, bool) {
            // exchange() returns the old value, so just the first call waits. The points are read
            // after the gate opens, when the sender has already changed its own records; data
            // shared with the sender would show up as -7 or -8.
            if (block.exchange(false))
                gate.acquire();
            firstPoints << refs.first().spectrum.points.first().y() << s.points.first().y();
            return fitAnswer(0);
        };
        Rig rig(f);
        XafsSpectrum s = edgeSpectrum(8990);
        QList<LcfRefInput> refs{{true, edgeSpectrum(9000)}};
        const double refY = refs.first().spectrum.points.first().y();
        const double sY = s.points.first().y();
        emit rig.client.analyzeSpectrum0(s, refs, false, 0, 1, SuggestElm());
        // The rows and the spectrum change after the request left.
        refs.first().spectrum.points.first().setY(-7);
        s.points.first().setY(-8);
        gate.release();
        QTRY_COMPARE(rig.client.answers.size(), 1);
        QCOMPARE(firstPoints, QList<double>({refY, sY}));
    }

    void recordsCrossThreadsIntact()
    {
        // The lambdas store what they were given and answer with distinct values, so a field lost
        // or swapped shows up on the way in as well as on the way back.
        XafsSpectrum seenS, seenRef;
        QList<LcfRefInput> seenRefs;
        QList<ElemRowInput> seenRows;
        ElemBgValues seenBg;
        SuggestElm seenElm;
        int seenMainT = 0;
        AnalyzeFunctions f = AnalyzeFunctions::defaults();
        f.lcf = [&](const XafsSpectrum& s, const QList<LcfRefInput>& refs, double, double,
                    const SuggestElm& se, bool) {
            seenS = s;
            seenRefs = refs;
            seenElm = se;
            AnalyzeAnswer a;
            a.lcfFractions = {0.25, 0.75};
            a.lcfDMut = {0.5, 1.5};
            a.z = 0.125;
            a.hasFit = true;
            a.fitted = edgeSpectrum(8995, 0, "anal-LCF");
            return a;
        };
        f.dEdge = [&](const XafsSpectrum&, const SuggestElm&, bool, double,
                      const XafsSpectrum& ref, double, double, double, bool) {
            seenRef = ref;
            AnalyzeAnswer a;
            a.dEdge = 4.5;
            return a;
        };
        f.elems = [&](const XafsSpectrum&, const QList<ElemRowInput>& rows, int mainT,
                      const ElemBgValues& bg, bool) {
            seenRows = rows;
            seenBg = bg;
            seenMainT = mainT;
            ElemsAnswer a;
            // The lists hold 1 to 8, a different value each, so two that changed places are
            // noticed: the checks below expect elemDMutRaw + elemNROI = 1 + 8 = 9 and elemROI = 7.
            a.elemDMutRaw = {1};
            a.elemDMut0 = {2};
            a.elemDMutN = {3};
            a.elemMutPlus = {4};
            a.elemMutMinus = {5};
            a.elemDE = {6};
            a.elemROI = {7};
            a.elemNROI = {8};
            return a;
        };
        f.fv = [](const XafsSpectrum&, const SuggestElm&, double, double) {
            return FeatureValue{1.5, 2.5, 3.5};
        };
        Rig rig(f);
        const XafsSpectrum s = edgeSpectrum(8990, 1.25, "sample");
        SuggestElm se;
        se.valid = true;
        se.Z = 26;
        se.E0 = 7112;
        // The second row is switched off but must arrive all the same: the worker passes the list
        // on whole and leaves the use flag to the fit.
        const QList<LcfRefInput> refs{{true, edgeSpectrum(8980, 0, "r1")},
                                      {false, edgeSpectrum(9000, 0, "r2")}};
        // Filled by position. The fourth value, 7150, is read back as roiEnd and the last as
        // noNeg; in the next record the fourth value, 0.4, comes back as bgNROI.
        ElemRowInput row{7112, 30, 7100, 7150, 0.05, true};
        ElemBgValues bg{0.1, 0.2, 0.3, 0.4};
        emit rig.client.analyzeSpectrum0(s, refs, false, 0, 30000, se);
        emit rig.client.analyzeSpectrumDEdge0(s, se, false, 0.5, edgeSpectrum(9010, 0, "ref"), 10,
                                              1, 0.1);
        emit rig.client.analyzeSpectrumElems0(s, {row}, 3, bg);
        emit rig.client.analyzeSpectrumFV(s, se, 0.01, 1, true);
        // Four requests give six events: the fit and the edge shift bring a notice and an answer
        // each, the elements and the feature values one answer each.
        QTRY_COMPARE(rig.client.events.size(), 6);
        QCOMPARE(seenS.points, s.points);
        QCOMPARE(seenS.name, QStringLiteral("sample"));
        QCOMPARE(seenS.eCorr, 1.25);
        QCOMPARE(seenRefs.size(), 2);
        QVERIFY(seenRefs.at(0).use && !seenRefs.at(1).use);
        QCOMPARE(seenRefs.at(1).spectrum.name, QStringLiteral("r2"));
        QCOMPARE(seenRefs.at(1).spectrum.points, edgeSpectrum(9000).points);
        QCOMPARE(seenElm.Z, 26);
        QCOMPARE(seenElm.E0, 7112.0);
        QCOMPARE(seenRef.name, QStringLiteral("ref"));
        QCOMPARE(seenRows.size(), 1);
        QCOMPARE(seenRows.first().roiEnd, 7150.0);
        QVERIFY(seenRows.first().noNeg);
        QCOMPARE(seenBg.bgNROI, 0.4);
        QCOMPARE(seenMainT, 3);

        const AnalyzeAnswer lcf = rig.client.answers.at(0);
        QCOMPARE(lcf.lcfFractions, QList<double>({0.25, 0.75}));
        QCOMPARE(lcf.lcfDMut, QList<double>({0.5, 1.5}));
        QCOMPARE(lcf.fitted.name, QStringLiteral("anal-LCF"));
        QCOMPARE(lcf.fitted.points.size(), edgeSpectrum(8995).points.size());
        QCOMPARE(rig.client.answers.at(1).dEdge, 4.5);
        // Neither the fit lambda nor the edge-shift lambda sets kind, yet the answers must carry
        // Lcf and DEdge, so the kind has to be set on the worker's side.
        QCOMPARE(rig.client.answers.at(1).kind, int(DEdge));
        const ElemsAnswer e = rig.client.elemAnswers.first();
        QCOMPARE(e.elemDMutRaw.first() + e.elemNROI.first(), 9.0);
        QCOMPARE(e.elemROI.first(), 7.0);
        QCOMPARE(rig.client.fvs.first().z, 3.5);
        QCOMPARE(rig.client.events,
                 QStringList({"newZ", "finished 0", "newDEdge", "finished 1", "elems", "fv"}));
    }

    void answersCarryThePureFunctions()
    {
        // The default table, so the real functions run on the worker. Calling the same functions
        // here with the same arguments must give the same numbers.
        Rig rig;
        const XafsSpectrum s = edgeSpectrum(8990);
        XafsSpectrum ref = edgeSpectrum(8985);
        SuggestElm se;
        se.E0 = 8980;
        emit rig.client.analyzeSpectrum0(s, {}, false, 0, 30000, SuggestElm());
        emit rig.client.analyzeSpectrumDEdge0(s, se, false, 0.5, ref, 10, 1, 0.1);
        emit rig.client.analyzeSpectrumRA(s, 1, 8950);
        emit rig.client.analyzeSpectrumFV(s, se, 0.01, 1, false);
        // Five events, not six: a fit without reference rows sends no newZ, so it adds one, the
        // edge shift two, and the other requests one each.
        QTRY_COMPARE(rig.client.events.size(), 5);
        QCOMPARE(rig.client.events,
                 QStringList({"finished 0", "newDEdge", "finished 1", "finished 2", "fv"}));
        // No reference rows: the fit says why it made none.
        QCOMPARE(rig.client.answers.at(0).status, int(AnswerTooFewRows));
        // The request had isMidPoint false, so its answer must match the comparison with ref. The
        // element and the fraction 0.5 it also carried play no part in the expected call.
        const AnalyzeAnswer d = comparisonEdgeShift(s, ref, 10, 1, 0.1, true);
        QCOMPARE(d.status, int(AnswerResult));
        QCOMPARE(rig.client.answers.at(1).status, d.status);
        QCOMPARE(rig.client.answers.at(1).dEdge, d.dEdge);
        const AnalyzeAnswer r = residualAbsorption(s, 1, 8950);
        QCOMPARE(rig.client.answers.at(2).kind, int(Ra));
        QCOMPARE(rig.client.answers.at(2).raDMut, r.raDMut);
        QCOMPARE(rig.client.answers.at(2).raRest, r.raRest);
        const FeatureValue fv = featureValues(s, se, 0.01, 1);
        QCOMPARE(rig.client.fvs.first().x, fv.x);
        QCOMPARE(rig.client.fvs.first().y, fv.y);
        QCOMPARE(rig.client.fvs.first().z, fv.z);
    }

    void failedEdgeShiftSendsNoNotice()
    {
        // Nothing to compare with: no newDEdge, and the answer says why.
        Rig rig;
        const XafsSpectrum s = edgeSpectrum(8990);
        emit rig.client.analyzeSpectrumDEdge0(s, SuggestElm(), false, 0.5, XafsSpectrum(), 10, 1, 0.1);
        QTRY_COMPARE(rig.client.events.size(), 1);
        QCOMPARE(rig.client.events, QStringList({"finished 1"}));
        QCOMPARE(rig.client.answers.first().status, int(AnswerNoReference));
        // A failed point still reports minus the sample's own shift. Here that is zero;
        // midPointCrossing has the same rule with a shift of 0.25 giving -0.25.
        QCOMPARE(rig.client.answers.first().dEdge, -s.eCorr);
    }

    void midPointCrossing()
    {
        SuggestElm se;
        se.E0 = 8980;
        // At the normalisation's own fraction its edge position serves.
        const XafsSpectrum s = edgeSpectrum(8992.5, 1.5);
        const AnalyzeAnswer half = midPointEdgeShift(s, se, s.midxFraction);
        QCOMPARE(half.status, int(AnswerResult));
        QCOMPARE(half.kind, int(DEdge));
        // The shift is the edge position less the sample's eCorr less E0. With the edge at its
        // nominal 8992.5 that is 8992.5 - 1.5 - 8980 = 11 eV; the check after this allows 1 eV,
        // the grid step, for the position found on the sampled curve.
        QCOMPARE(half.dEdge, s.midx - 1.5 - 8980);
        QVERIFY(std::abs(half.dEdge - (8992.5 - 1.5 - 8980)) < 1.0);
        // Another fraction searches its own crossing, lower on the rising edge.
        const AnalyzeAnswer low = midPointEdgeShift(s, se, 0.3);
        // On the bare logistic, 0.3 is reached 1.5 * ln(0.3 / 0.7), about -1.27 eV, from the
        // centre, so near 8991.2.
        QCOMPARE(low.dEdge, s.findMidx(0.3) - 1.5 - 8980);
        QVERIFY(low.dEdge < half.dEdge);
        // An empty spectrum has no edge to measure.
        const XafsSpectrum empty(Spectrum(), "e", 1, 1, 0.25, SuggestElm());
        // The status has to be read before the number: -0.25 alone looks like a measured shift.
        QCOMPARE(midPointEdgeShift(empty, se, 0.3).status, int(AnswerEmptySample));
        QCOMPARE(midPointEdgeShift(empty, se, 0.3).dEdge, -0.25);
        // A spectrum without an edge is a failed point, at any fraction.
        Spectrum flat;
        for (double e = 8900; e <= 9100; e += 1)
            flat.add(e, 0.5);
        const XafsSpectrum noEdge(flat, "flat", 1, 1, 0, SuggestElm());
        QVERIFY(!noEdge.hasEdge);
        // Both ways to a crossing are tried, the stored position at the normalisation's own
        // fraction and the search at 0.3. Each must notice the missing edge.
        const AnalyzeAnswer none = midPointEdgeShift(noEdge, se, noEdge.midxFraction);
        QCOMPARE(none.status, int(AnswerNoEdge));
        QCOMPARE(none.dEdge, 0.0);
        QCOMPARE(midPointEdgeShift(noEdge, se, 0.3).status, int(AnswerNoEdge));
    }

    void midPointThroughTheWorker()
    {
        Rig rig;
        SuggestElm se;
        se.E0 = 8980;
        const XafsSpectrum s = edgeSpectrum(8990);
        // The reference is empty as in failedEdgeShiftSendsNoNotice, but with isMidPoint true none
        // is needed, so a notice is expected this time.
        emit rig.client.analyzeSpectrumDEdge0(s, se, true, s.midxFraction, XafsSpectrum(), 10, 1,
                                              0.1);
        QTRY_COMPARE(rig.client.answers.size(), 1);
        QCOMPARE(rig.client.events, QStringList({"newDEdge", "finished 1"}));
        QCOMPARE(rig.client.answers.first().dEdge, s.midx - 8980);
        // Read straight from the worker's object, which is possible only now: the answer has
        // arrived and no request is left that could change the member.
        QCOMPARE(rig.proc->dEdge, s.midx - 8980);
    }
};

// The moc include after this is needed because the Q_OBJECT classes are defined in a .cpp file.
LUMORA_TEST_MAIN(TestAnalyzeProc)
#include "tst_AnalyzeProc.moc"
