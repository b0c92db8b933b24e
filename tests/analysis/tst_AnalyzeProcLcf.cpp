// The LCF family through the worker thread with the real fits: which fit a request gets,
// the order of its signals, and the isolation of a request from later row edits.
#include "TestCommon.h"

#include "AnalyzeProc.h"
#include "LCFReference.h"
#include "LcfFit.h"
#include "LcfTestSupport.h"
#include "XafsFileSelect.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>

using namespace lcftest;

namespace {
// Records the fit's signals only, but keeps the value of each newZ so that it can be compared with
// the z of the answer that follows.
class Client : public QObject {
    Q_OBJECT
public:
    QStringList events;
    QList<AnalyzeAnswer> answers;
    QList<double> zs;

signals:
    void analyzeSpectrum0(XafsSpectrum s, QList<LcfRefInput> lcfrs0, bool isMLCF, double sE0,
                          double eE0, SuggestElm sElm);

public slots:
    void finished(AnalyzeAnswer a)
    {
        events << QStringLiteral("finished");
        answers << a;
    }
    void newZ(double z)
    {
        events << QStringLiteral("newZ");
        zs << z;
    }
};

// The worker is built with its default functions, so the requests run the real fits. As the fits
// cannot be held from inside, a test that needs the worker busy has to queue a blocking call.
struct Rig {
    QThread thread;
    AnalyzeProc* proc;
    Client client;

    Rig()
    {
        proc = new AnalyzeProc;
        proc->moveToThread(&thread);
        thread.start();
        const auto q = Qt::QueuedConnection;
        QObject::connect(&client, &Client::analyzeSpectrum0, proc, &AnalyzeProc::analyzeSpectrum0, q);
        QObject::connect(proc, &AnalyzeProc::finished, &client, &Client::finished, q);
        QObject::connect(proc, &AnalyzeProc::newZ, &client, &Client::newZ, q);
    }
    ~Rig()
    {
        thread.quit();
        thread.wait();
        delete proc;
    }
    void call(const char* slot, bool f)
    {
        QMetaObject::invokeMethod(proc, slot, Qt::QueuedConnection, Q_ARG(bool, f));
    }
};

// A sample whose jump the noise test set to 0 over finite curves: LCF refuses it, LCF_Old
// fits it, MLCF fits it too.
XafsSpectrum quietSample(SuggestElm& se)
{
    // se is filled for the caller as well, because the request has to carry the same element
    // settings that the sample was normalised with.
    se.valid = true;
    se.E0 = 9001;
    se.noiseFactor = 1e9;
    Noise noise(3);
    Spectrum sp = mixture({kA, kB}, {0.3, 0.7});
    // The mixture alone is flat before the edge, at 0.3 * 0.1 + 0.7 * 0.2 = 0.17, so this scatter
    // is what gives the noise test something to measure there.
    for (QPointF& p : sp.points)
        p.setY(p.y() + 1e-4 * noise.normal());
    return sample(sp, 0, se);
}
}

class TestAnalyzeProcLcf : public QObject {
    Q_OBJECT
private slots:
    void dispatch_data()
    {
        QTest::addColumn<bool>("mlcf");
        QTest::addColumn<bool>("old");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");
        // The quiet sample tells the three fits apart by their result: the status separates LCF
        // from LCF_Old, which share a name for the fitted curve, and that name separates MLCF from
        // LCF_Old.
        QTest::newRow("LCF") << false << false << int(AnswerNoEdgeJump) << QString();
        QTest::newRow("LCF_Old") << false << true << int(AnswerResult) << "anal-LCF";
        QTest::newRow("MLCF") << true << false << int(AnswerResult) << "anal-MLCF";
        QTest::newRow("MLCF with LCF_Old set") << true << true << int(AnswerResult) << "anal-MLCF";
    }

    void dispatch()
    {
        QFETCH(bool, mlcf);
        QFETCH(bool, old);
        QFETCH(int, status);
        QFETCH(QString, name);
        Rig rig;
        rig.call("setLcfOld", old);
        SuggestElm se;
        const XafsSpectrum s = quietSample(se);
        emit rig.client.analyzeSpectrum0(s, inputs({reference(kA), reference(kB)}), mlcf, 0, 30000, se);
        QTRY_COMPARE(rig.client.answers.size(), 1);
        const AnalyzeAnswer a = rig.client.answers.first();
        QCOMPARE(a.kind, int(Lcf));
        QCOMPARE(a.status, status);
        QCOMPARE(a.hasFit, status == AnswerResult);
        // A refused fit must leave the fitted spectrum as constructed, so its name is compared
        // with that of a default object and not with an assumed text.
        QCOMPARE(a.fitted.name, name.isEmpty() ? XafsSpectrum().name : name);
        QVERIFY(a.showInRows);
        if (status == AnswerResult) {
            QCOMPARE(rig.client.events, QStringList({"newZ", "finished"}));
            QCOMPARE(rig.client.zs.first(), a.z);
        } else {
            QCOMPARE(rig.client.events, QStringList({"finished"}));
            // One zero for each of the two rows sent, so the list can still be indexed by row
            // after a failure.
            QCOMPARE(a.lcfFractions, QList<double>({0.0, 0.0}));
        }
    }

    // During a scan the answers leave the rows alone; a failure never brings back the
    // values of the point before.
    void scanAnswersAndFailures()
    {
        Rig rig;
        rig.call("setContAccess", true);
        const QList<LcfRefInput> refs = inputs({reference(kA), reference(kB)});
        emit rig.client.analyzeSpectrum0(sample(mixture({kA, kB}, {0.3, 0.7})), refs, false, 0, 30000,
                                         SuggestElm());
        emit rig.client.analyzeSpectrum0(XafsSpectrum(), refs, false, 0, 30000, SuggestElm());
        QTRY_COMPARE(rig.client.answers.size(), 2);
        // The first request gives a notice and an answer, the empty one an answer only.
        QCOMPARE(rig.client.events, QStringList({"newZ", "finished", "finished"}));
        const AnalyzeAnswer fit = rig.client.answers.at(0), none = rig.client.answers.at(1);
        QVERIFY(!fit.showInRows && !none.showInRows);
        QVERIFY(std::fabs(fit.lcfFractions.at(0) - 0.3) < 1e-9);
        QCOMPARE(none.status, int(AnswerNoPoints));
        QCOMPARE(none.lcfFractions, QList<double>({0.0, 0.0}));
        QCOMPARE(none.z, 0.0);
    }

    // The row's copy travels with the request: edits made while the request waits do not
    // reach it.
    void rowEditedAfterTheRequest()
    {
        QTemporaryDir dir;
        const QString fa = dir.filePath("a.dat"), fb = dir.filePath("b.dat");
        // The rows take their curves from files, so the curves are written first. The writer uses
        // 17 significant digits, enough for a double to come back exactly.
        QVERIFY(writeTwoColumns(fa, gridOf([](double E) { return mu(kA, E); })));
        QVERIFY(writeTwoColumns(fb, gridOf([](double E) { return mu(kB, E); })));
        LCFReference a, b;
        a.setStd(true, 0, fa, "0");
        b.setStd(true, 0, fb, "0");
        const XafsSpectrum s = sample(mixture({kA, kB}, {0.3, 0.7}));
        const QList<LcfRefInput> refs{a.refInput(), b.refInput()};
        // Worked out on this thread before any edit, as the result the queued request must
        // reproduce.
        const AnalyzeAnswer direct = lcfFit(s, refs, 0, 30000, SuggestElm(), true);

        Rig rig;
        QSemaphore gate;
        // Occupies the worker's event loop, so the request emitted next is still waiting in the
        // queue while the rows are edited.
        QMetaObject::invokeMethod(rig.proc, [&gate] { gate.acquire(); }, Qt::QueuedConnection);
        emit rig.client.analyzeSpectrum0(s, {a.refInput(), b.refInput()}, false, 0, 30000, SuggestElm());
        a.DeltaE->setText(QStringLiteral("3"));
        // Setting a line edit's text from code does not emit editingFinished, so it is emitted by
        // hand to make the row take up the new value.
        emit a.DeltaE->editingFinished();
        a.IsVictreen->setChecked(true);
        // Three kinds of edit: an energy shift, another choice of normalisation and a row switched
        // off. With b gone, a fit of the edited rows would have a single reference left.
        b.XFS->setUse(false);
        gate.release();
        QTRY_COMPARE(rig.client.answers.size(), 1);
        const AnalyzeAnswer got = rig.client.answers.first();
        QVERIFY(got.isResult());
        // Comparing lists of doubles is exact, which is right here because the same inputs go
        // through the same arithmetic. The last check guards against both results being wrong in
        // the same way.
        QCOMPARE(got.lcfFractions, direct.lcfFractions);
        QCOMPARE(got.z, direct.z);
        QVERIFY(std::fabs(got.lcfFractions.at(0) - 0.3) < 1e-9);
    }
};

LUMORA_TEST_MAIN(TestAnalyzeProcLcf)
#include "tst_AnalyzeProcLcf.moc"
