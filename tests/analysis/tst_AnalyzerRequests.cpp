// The analyzer window's request and answer cycle: what it sends for a spectrum, in which
// order and with which values, how it counts and matches the answers, and its rows.
#include "TestCommon.h"

#include "AnalyzeProc.h"
#include "Analyzer.h"
#include "LCFReference.h"
#include "XafsFileSelect.h"
#include "XafsView.h"

#include <QButtonGroup>
#include <QSemaphore>
#include <QSignalSpy>
#include <atomic>
#include <cmath>

namespace {
// Builds a smooth edge centred at 7120, rising from about 0.3 to about 1.3. The defaults give 60
// points from 6990 to 7285. With n = 10 the spectrum ends at 7035, before the edge, which is
// enough where only the number of points matters.
XafsSpectrum edgeSpectrum(int n = 60, double from = 6990, double step = 5)
{
    Spectrum s;
    for (int i = 0; i < n; i++) {
        const double e = from + i * step;
        s.add(e, 0.3 + 1.0 / (1 + std::exp(-(e - 7120) / 3)));
    }
    // The 0.75 is the energy correction, which lcfRequestValues expects to find again in the cut
    // spectrum.
    return XafsSpectrum(s, QStringLiteral("s"), 1, 1, 0.75, SuggestElm());
}

// The debug lines written while one lives; every message still reaches the handler before.
struct DebugLines {
    // Static, because Qt takes a plain function pointer as its message handler and that cannot
    // carry an object. Two of these alive at once would therefore share one list.
    inline static QStringList lines;
    inline static QtMessageHandler previous = nullptr;
    static void handler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
    {
        if (type == QtDebugMsg)
            lines << msg;
        if (previous)
            previous(type, ctx, msg);
    }
    DebugLines()
    {
        // Lines left by an earlier object would otherwise be counted in the next test.
        lines.clear();
        previous = qInstallMessageHandler(handler);
    }
    ~DebugLines() { qInstallMessageHandler(previous); }
    // Counts the lines that contain the text, so a line holding it twice still counts once.
    int count(const QString& part) const
    {
        int n = 0;
        for (const QString& l : lines)
            n += l.contains(part) ? 1 : 0;
        return n;
    }
};

// Records the order of the five requests.
struct Requests {
    QStringList order;
    explicit Requests(Analyzer& a)
    {
        // The generic lambda accepts whatever arguments the signal has. It captures this, so the
        // object must stay in place as long as the analyzer sends requests; the tests declare it
        // after the analyzer.
        QObject::connect(&a, &Analyzer::analyzeSpectrum0, [this](auto&&...) { order << "LCF"; });
        QObject::connect(&a, &Analyzer::analyzeSpectrumDEdge0, [this](auto&&...) { order << "dEdge"; });
        QObject::connect(&a, &Analyzer::analyzeSpectrumElems0, [this](auto&&...) { order << "elems"; });
        QObject::connect(&a, &Analyzer::analyzeSpectrumRA, [this](auto&&...) { order << "RA"; });
        QObject::connect(&a, &Analyzer::analyzeSpectrumFV, [this](auto&&...) { order << "FV"; });
    }
};

void checkAllModes(Analyzer& a, bool on = true)
{
    for (QCheckBox* b : {a.Sel2DAMLCFA, a.Sel2DADEdgeA, a.Sel2DAElemA, a.Sel2DARAA, a.Sel2DAFVA})
        b->setChecked(on);
}

// The value goes into all three result fields, so the number is there whichever of them the kind
// makes the analyzer read.
AnalyzeAnswer answerOf(int kind, double v)
{
    AnalyzeAnswer ans;
    ans.kind = kind;
    ans.dEdge = ans.raDMut = ans.z = v;
    return ans;
}
}

// QTest runs the private slots one by one and feeds those with a matching _data slot row by row.
// Each test builds its own Analyzer, so no boxes, counts or captured settings carry over from one
// to the next.
class TestAnalyzerRequests : public QObject {
    Q_OBJECT
private slots:
    void allModesInOrder()
    {
        Analyzer a;
        Requests r(a);
        checkAllModes(a);
        XafsSpectrum s = edgeSpectrum();
        a.analyzeSpectrum(s, SuggestElm());
        QCOMPARE(r.order, QStringList({"LCF", "dEdge", "elems", "RA", "FV"}));
        // One is counted for each request sent; the answers count it down again.
        QCOMPARE(a.pending, 5);
    }

    void countsToTheLastAnswer()
    {
        Analyzer a;
        // The answers are handed in by hand; the worker's own stay queued, unseen.
        a.Sel2DARAA->setChecked(true);
        a.Sel2DAFVA->setChecked(true);
        Requests r(a);
        QSignalSpy finished(&a, &Analyzer::finished);
        XafsSpectrum s = edgeSpectrum();
        a.analyzeSpectrum(s, SuggestElm());
        QCOMPARE(r.order, QStringList({"RA", "FV"}));
        // Two requests are open. This answer takes the count to 1, so finished must wait for the
        // FV answer, while the value itself is stored at once.
        a.analyze2DFinished(answerOf(Ra, 2.5));
        QCOMPARE(finished.count(), 0);
        QCOMPARE(a.raDMut, 2.5);
        a.analyze2DFVFinished(FeatureValue{1, 2, 4});
        QCOMPARE(finished.count(), 1);
        QCOMPARE(a.FVdM->text(), QStringLiteral("1"));
        QCOMPARE(a.FVdE12->text(), QStringLiteral("2"));
        // The field shows the difference written out, third value minus second, and not its result
        // 2.
        QCOMPARE(a.FVE2E1->text(), QStringLiteral("(4-2)"));
        // An answer nobody asked for counts for nothing.
        a.analyze2DFinished(answerOf(Ra, 9));
        // The count is already at zero here. The late 9 must neither send finished again nor
        // replace the stored 2.5.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(a.raDMut, 2.5);
    }

    void nothingSentWithoutMode()
    {
        Analyzer a;
        Requests r(a);
        checkAllModes(a);
        SuggestElm se;
        se.Z = 26;
        XafsSpectrum s = edgeSpectrum();
        // Checking this box takes the check from Sel2DA, so the five sub-mode boxes are on but
        // their main mode is not.
        a.SelZZImgProc2_ProcMaps->setChecked(true);
        // A marker that no request could leave behind, as a spectrum causes five at most. Finding
        // 7 afterwards shows that the count was not touched.
        a.pending = 7;
        a.analyzeSpectrum(s, se);
        // The suggested element is stored even when no request goes out.
        QCOMPARE(a.sElm.Z, 26);
        QCOMPARE(a.pending, 7);
        QVERIFY(r.order.isEmpty());
        a.Sel2DA->setChecked(true);
        // Now the main mode is on with no sub mode under it. In this case the count is written,
        // from 7 to 0.
        checkAllModes(a, false);
        a.analyzeSpectrum(s, se);
        QCOMPARE(a.pending, 0);
        QVERIFY(r.order.isEmpty());
    }

    void lcfRequestValues()
    {
        Analyzer a;
        a.Sel2DAMLCFA->setChecked(true);
        a.MLCF->setChecked(true);
        a.LCFRange1->setText("7000");
        a.LCFRange2->setText("7200");
        a.lcfRefs.at(1)->XFS->fileSet = true;  // used and set: the only used row
        a.lcfRefs.at(1)->DeltaE->setText("1.5");
        // Called by hand because setText does not send the signal that normally follows an edit.
        // The 1.5 has to arrive as the energy correction of this row's spectrum.
        a.lcfRefs.at(1)->editedDeltaE();
        QSignalSpy spy(&a, &Analyzer::analyzeSpectrum0);
        SuggestElm se;
        se.valid = true;
        se.Z = 26;
        XafsSpectrum s = edgeSpectrum();
        a.analyzeSpectrum(s, se);
        QCOMPARE(spy.count(), 1);
        const QList<QVariant> args = spy.first();
        const XafsSpectrum cut = args.at(0).value<XafsSpectrum>();
        QCOMPARE(cut.name, QStringLiteral("limited-S"));
        QCOMPARE(cut.points.first().x(), 7000.0);
        QCOMPARE(cut.points.last().x(), 7200.0);
        // Both ends of the range are kept: (7200 - 7000) / 5 steps are 40, which makes 41 points.
        QCOMPARE(cut.points.size(), 41);
        QCOMPARE(cut.eCorr, 0.75);
        // The cut does not take on the element handed to analyzeSpectrum. That one, with Z 26,
        // travels separately as argument 5.
        QCOMPARE(cut.sElm.Z, 29);
        QVERIFY(!cut.sElm.valid);
        const QList<LcfRefInput> refs = args.at(1).value<QList<LcfRefInput>>();
        // Rows out of use are sent too, marked as such, so an index in this list is also the row's
        // index in the window.
        QCOMPARE(refs.size(), 4);
        QCOMPARE(refs.at(0).use, false);  // Use checked but no file
        QCOMPARE(refs.at(1).use, true);
        QCOMPARE(refs.at(1).spectrum.eCorr, 1.5);
        QVERIFY(refs.at(1).spectrum.useShift);
        QCOMPARE(args.at(2).toBool(), true);
        QCOMPARE(args.at(3).toDouble(), 7000.0);
        QCOMPARE(args.at(4).toDouble(), 7200.0);
        QCOMPARE(args.at(5).value<SuggestElm>().Z, 26);
        // An empty range gives an empty spectrum.
        QVERIFY(Analyzer::limitToLcfRange(s, 7200, 7000).points.isEmpty());
    }

    void fvStep_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("sent");
        // A step of zero and a text that is no number both fall back to 0.01, so the worker never
        // gets a step it cannot advance by.
        QTest::newRow("0") << "0" << 0.01;
        QTest::newRow("x") << "x" << 0.01;
        QTest::newRow("0.5") << "0.5" << 0.5;
    }
    void fvStep()
    {
        QFETCH(QString, text);
        QFETCH(double, sent);
        Analyzer a;
        a.Sel2DAFVA->setChecked(true);
        a.FVeStep->setText(text);
        a.FVElimReg->setText("2.5");
        QSignalSpy spy(&a, &Analyzer::analyzeSpectrumFV);
        XafsSpectrum s = edgeSpectrum();
        a.analyzeSpectrum(s, SuggestElm());
        // Only editingFinished takes the texts over.
        QCOMPARE(spy.last().at(2).toDouble(), 0.01);
        // The fields already read 2.5 and the row's step text, but the values sent are still the
        // starting ones.
        QCOMPARE(spy.last().at(3).toDouble(), 1.0);
        // Sent by hand, since setText alone does not cause it. From here on the next request
        // carries the new values.
        emit a.FVeStep->editingFinished();
        emit a.FVElimReg->editingFinished();
        a.analyzeSpectrum(s, SuggestElm());
        QCOMPARE(spy.last().at(2).toDouble(), sent);
        QCOMPARE(spy.last().at(3).toDouble(), 2.5);
        QCOMPARE(spy.last().at(4).toBool(), false);
    }

    void edgeRequestValues()
    {
        Analyzer a;
        a.Sel2DADEdgeA->setChecked(true);
        a.DEdgeCompWith->setChecked(true);
        a.DEdgeMidRatio->setText("0.3");
        a.DEdgeCWFullRangeEV->setText("20");
        a.DEdgeCWInitDEeV->setText("2");
        a.DEdgeCWMinDEeV->setText("0.05");
        a.RAFactor->setText("0.5");
        QSignalSpy spy(&a, &Analyzer::analyzeSpectrumDEdge0);
        XafsSpectrum s = edgeSpectrum();
        a.analyzeSpectrum(s, SuggestElm());
        // Until the next start the captured values hold.
        QCOMPARE(spy.last().at(2).toBool(), true);
        // The box and the ratio were changed above, yet the request still carries the starting
        // choice (true) and 0.5, because initAnalyzeSpectrum has not run.
        QCOMPARE(spy.last().at(3).toDouble(), 0.5);
        a.initAnalyzeSpectrum();
        a.analyzeSpectrum(s, SuggestElm());
        QCOMPARE(spy.last().at(2).toBool(), false);
        QCOMPARE(spy.last().at(3).toDouble(), 0.3);
        // Half of the full range in the field is sent: 20 becomes 10. The member cwRangeEV,
        // checked below, keeps the full 20.
        QCOMPARE(spy.last().at(5).toDouble(), 10.0);
        QCOMPARE(spy.last().at(6).toDouble(), 2.0);
        QCOMPARE(spy.last().at(7).toDouble(), 0.05);
        QCOMPARE(a.cwRangeEV, 20.0);
        QCOMPARE(a.raFactor, 0.5);
    }

    void comparisonTargetKeepsFileAndStepApart()
    {
        Analyzer a;
        a.Sel2DADEdgeA->setChecked(true);
        a.DEdgeCompWith->setChecked(true);
        // Put in directly, so no file is needed. The name is what later tells this spectrum from
        // the step.
        a.dEdgeRef = edgeSpectrum();
        a.dEdgeRef.name = QStringLiteral("from file");
        QSignalSpy spy(&a, &Analyzer::analyzeSpectrumDEdge0);
        XafsSpectrum s = edgeSpectrum();
        auto sentRef = [&]() { return spy.last().at(4).value<XafsSpectrum>().name; };
        a.initAnalyzeSpectrum();
        a.analyzeSpectrum(s, SuggestElm());
        QCOMPARE(sentRef(), QStringLiteral("from file"));
        // A step scan's start builds the step and compares with it.
        a.DEdgeCWStep->setChecked(true);
        // Writes to dEdgeStepRef only. If it wrote to dEdgeRef, switching back to the file below
        // would still send the step.
        a.genDEdgeStepRef();
        a.initAnalyzeSpectrum();
        a.analyzeSpectrum(s, SuggestElm());
        QCOMPARE(sentRef(), QStringLiteral("DEdge Step"));
        // Back to the file: the file's spectrum again, not the step.
        a.DEdgeCWFile->setChecked(true);
        a.initAnalyzeSpectrum();
        a.analyzeSpectrum(s, SuggestElm());
        QCOMPARE(sentRef(), QStringLiteral("from file"));
        QCOMPARE(a.dEdgeStepRef.name, QStringLiteral("DEdge Step"));
    }

    // At the cursor the File/Step boxes choose the comparison as they stand, and the step
    // follows its fields; a scan keeps the choice of its start.
    void cursorComparisonFollowsTheBoxes()
    {
        Analyzer a;
        a.Sel2DADEdgeA->setChecked(true);
        a.DEdgeCompWith->setChecked(true);
        a.dEdgeRef = edgeSpectrum();
        a.dEdgeRef.name = QStringLiteral("from file");
        QSignalSpy spy(&a, &Analyzer::analyzeSpectrumDEdge0);
        XafsSpectrum s = edgeSpectrum();
        auto sent = [&]() { return spy.last().at(4).value<XafsSpectrum>(); };
        auto ask = [&]() { a.analyzeSpectrum(s, SuggestElm()); };

        // Before any scan: the step, built from the fields.
        a.DEdgeCWStep->setChecked(true);
        a.DEdgeCWStepAt->setText("7100");
        a.DEdgeCWStepWeV->setText("10");
        a.DEdgeCWStepDEeV->setText("0.5");
        ask();
        QCOMPARE(sent().name, QStringLiteral("DEdge Step"));
        // A width of 10 in steps of 0.5 gives 20 points, and they start at 7100 - 10 / 2 = 7095.
        QCOMPARE(sent().points.size(), 20);
        QCOMPARE(sent().points.first().x(), 7095.0);
        // Fields edited since: built again.
        a.DEdgeCWStepAt->setText("7110");
        ask();
        // 7110 - 5 = 7105. Nobody called genDEdgeStepRef; the request itself noticed the edited
        // field and built the step again.
        QCOMPARE(sent().points.first().x(), 7105.0);
        a.DEdgeCWFile->setChecked(true);
        ask();
        QCOMPARE(sent().name, QStringLiteral("from file"));

        // A scan against the step: File checked mid-scan does not reach it.
        a.DEdgeCWStep->setChecked(true);
        // Doubling the width makes the scan's step 40 points long, so it cannot be mistaken for
        // the 20-point one built at the cursor.
        a.DEdgeCWStepWeV->setText("20");
        // These calls stand in for the start of a scan: take over the fields, build the step, keep
        // the settings. After setContAccess(true) requests go by what was kept and not by the
        // boxes.
        a.initAnalyzeSpectrum();
        a.genDEdgeStepRef();
        a.takeScanSettings();
        a.setContAccess(true);
        a.DEdgeCWFile->setChecked(true);
        ask();
        QCOMPARE(sent().name, QStringLiteral("DEdge Step"));
        QCOMPARE(sent().points.size(), 40);
        a.setContAccess(false);
        // After it the cursor follows the box again.
        ask();
        QCOMPARE(sent().name, QStringLiteral("from file"));
        // A scan against the file: Step checked afterwards gives the step at the cursor.
        a.initAnalyzeSpectrum();
        a.takeScanSettings();
        a.setContAccess(true);
        // The reverse of the case above: the scan started against the file, so a step chosen
        // during it must wait until the scan has ended.
        a.DEdgeCWStep->setChecked(true);
        ask();
        QCOMPARE(sent().name, QStringLiteral("from file"));
        a.setContAccess(false);
        ask();
        QCOMPARE(sent().name, QStringLiteral("DEdge Step"));
        // The width of 20 and the step of 0.5 still stand in the fields, hence 40 points again.
        QCOMPARE(sent().points.size(), 40);
    }

    // A step the cursor cannot have is refused once, not at every request.
    void cursorStepRefusedOnce()
    {
        Analyzer a;
        a.Sel2DADEdgeA->setChecked(true);
        a.DEdgeCompWith->setChecked(true);
        a.DEdgeCWStep->setChecked(true);
        // With a step of zero no number of points could fill the width.
        a.DEdgeCWStepDEeV->setText("0");
        QSignalSpy spy(&a, &Analyzer::analyzeSpectrumDEdge0);
        XafsSpectrum s = edgeSpectrum();
        DebugLines log;
        for (int i = 0; i < 3; i++)
            a.analyzeSpectrum(s, SuggestElm());
        QCOMPARE(log.count(QStringLiteral("no step spectrum")), 1);
        // The refusal does not hold the request back: all three go out, each with an empty
        // comparison spectrum.
        QCOMPARE(spy.count(), 3);
        QVERIFY(spy.last().at(4).value<XafsSpectrum>().points.isEmpty());
        a.DEdgeCWStepDEeV->setText("0.1");
        a.analyzeSpectrum(s, SuggestElm());
        // The corrected field lifts the refusal. The width is still the starting 300, so 300 / 0.1
        // gives 3000 points.
        QCOMPARE(spy.last().at(4).value<XafsSpectrum>().points.size(), 3000);
        QCOMPARE(log.count(QStringLiteral("no step spectrum")), 1);
    }

    // The number of points is what the width holds in steps, to the point: a width of a
    // whole number of steps gives exactly that number, 10^6 points at most.
    void stepPointCount_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("dE");
        QTest::addColumn<int>("points");  // -1: refused
        QTest::newRow("300 at 0.01") << "300" << "0.01" << 30000;
        // In doubles 0.3 / 0.1 comes out just below 3, so cutting off the fraction would give 2
        // points.
        QTest::newRow("0.3 at 0.1") << "0.3" << "0.1" << 3;
        // 2.5 steps are rounded up: points at 0, 0.1 and 0.2 from the start lie inside the width,
        // and the next at 0.3 is already outside.
        QTest::newRow("0.25 at 0.1") << "0.25" << "0.1" << 3;
        QTest::newRow("1 at 0.3") << "1" << "0.3" << 4;
        // Exactly at the limit of 10^6 points, which is still allowed. The next row is a single
        // step wider and is refused.
        QTest::newRow("100 at 0.0001") << "100" << "0.0001" << 1000000;
        QTest::newRow("100.0001 at 0.0001") << "100.0001" << "0.0001" << -1;
        QTest::newRow("1e6 at 1") << "1e6" << "1" << 1000000;
        // Half a step over the limit is rounded up to 1000001 points and so refused.
        QTest::newRow("1e6 + 0.5 at 1") << "1000000.5" << "1" << -1;
    }
    void stepPointCount()
    {
        QFETCH(QString, width);
        QFETCH(QString, dE);
        QFETCH(int, points);
        Analyzer a;
        a.DEdgeCWStepAt->setText("9000");
        a.DEdgeCWStepWeV->setText(width);
        a.DEdgeCWStepDEeV->setText(dE);
        // Has to be registered before the call that writes the message. QTest also fails the test
        // if the announced message never comes, so this checks the refusal as well.
        if (points < 0)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^no step spectrum"));
        a.genDEdgeStepRef();
        const QList<QPointF>& p = a.dEdgeStepRef.points;
        if (points < 0) {
            QVERIFY(p.isEmpty());
            return;
        }
        QCOMPARE(p.size(), qsizetype(points));
        const double w = width.toDouble();
        // These three checks fix where the points lie: the first on the left edge, the last before
        // the right edge, and one more step would reach or pass it. For width 1 and step 0.3 they
        // run from 8999.5 to 9000.4. The 1e-9 allows for rounding.
        QCOMPARE(p.first().x(), 9000 - w / 2);
        QVERIFY(p.last().x() < 9000 + w / 2);
        QVERIFY(p.last().x() + dE.toDouble() >= 9000 + w / 2 - 1e-9);
    }

    void stepSpectrum()
    {
        Analyzer a;
        a.genDEdgeStepRef();
        // The file's comparison spectrum stays apart.
        QVERIFY(a.dEdgeRef.points.isEmpty());
        const XafsSpectrum& st = a.dEdgeStepRef;
        QCOMPARE(st.name, QStringLiteral("DEdge Step"));
        QCOMPARE(st.eCorr, 0.0);
        // The starting fields give a step centred at 9000 and 300 wide, so it begins at 9000 -
        // 150.
        QCOMPARE(st.points.first().x(), 8850.0);
        QVERIFY(std::abs(st.points.size() - 30000) <= 1);
        QVERIFY(st.points.last().x() < 9150);
        int firstOne = -1;
        for (int i = 0; i < st.points.size(); i++)
            if (st.points.at(i).y() == 1) {
                firstOne = i;
                break;
            }
        // Rules out both -1, no point at 1 found, and 0, which would leave no point before it to
        // look at below.
        QVERIFY(firstOne > 0);
        QVERIFY(st.points.at(firstOne).x() >= 9000);
        QVERIFY(st.points.at(firstOne - 1).x() < 9000);
        // The point right before the first 1 is still 0, so the step jumps with no values in
        // between.
        QCOMPARE(st.points.at(firstOne - 1).y(), 0.0);
        QCOMPARE(st.points.last().y(), 1.0);
    }

    void stepSpectrumRefused_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("dE");
        QTest::addColumn<bool>("message");
        QTest::newRow("dE 0") << "300" << "0" << true;
        QTest::newRow("dE negative") << "300" << "-1" << true;
        // The odd one out: a width of zero also gives an empty spectrum, but without a message.
        QTest::newRow("width 0") << "0" << "0.01" << false;
        // 1e9 / 0.01 would be 1e11 points, far above the limit of 10^6, so it must be refused
        // before memory is taken for them.
        QTest::newRow("width 1e9") << "1e9" << "0.01" << true;
        QTest::newRow("width nan") << "nan" << "0.01" << true;
    }
    void stepSpectrumRefused()
    {
        QFETCH(QString, width);
        QFETCH(QString, dE);
        QFETCH(bool, message);
        Analyzer a;
        // Both spectra are filled first. An empty step afterwards shows that the old one was
        // cleared, and the file's spectrum must keep its points.
        a.dEdgeRef = edgeSpectrum();
        a.dEdgeStepRef = edgeSpectrum();
        a.DEdgeCWStepWeV->setText(width);
        a.DEdgeCWStepDEeV->setText(dE);
        if (message)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^no step spectrum"));
        a.genDEdgeStepRef();
        QVERIFY(a.dEdgeStepRef.points.isEmpty());
        QCOMPARE(a.dEdgeStepRef.name, QStringLiteral("DEdge Step"));
        QCOMPARE(a.dEdgeRef.points.size(), edgeSpectrum().points.size());
    }

    void referenceRows()
    {
        Analyzer a;
        QCOMPARE(a.lcfRefs.size(), 4);
        for (int r = 0; r < 4; r++) {
            QCOMPARE(a.lcfRefs.at(r)->XFS->Select->text(), QStringLiteral("Select Ref%1").arg(r + 1));
            // Only the first two rows start in use. The box and the row's own flag are compared
            // separately because they have to agree.
            QCOMPARE(a.lcfRefs.at(r)->XFS->Use->isChecked(), r < 2);
            QCOMPARE(a.lcfRefs.at(r)->use, r < 2);
            QCOMPARE(a.lcfRefs.at(r)->parentWidget(), a.TwoDA_2_LCF_RefBase);
        }
        QVERIFY(a.ShowDEdge->isChecked());
        const int viewSpectra = int(a.xafsView()->others.size());
        QSignalSpy sizeAsked(&a, &Analyzer::minimizeMe);
        QTest::mouseClick(a.AddRef, Qt::LeftButton);
        QCOMPARE(a.lcfRefs.size(), 5);
        LCFReference* row = a.lcfRefs.last();
        QCOMPARE(row->XFS->Select->text(), QStringLiteral("Select Ref5"));
        QVERIFY(!row->XFS->Use->isChecked() && !row->use);
        // The fifth row has index 4, which is already ShowDEdge's id in this group. New rows
        // therefore get ids from a range of their own, 11 and then 12.
        QCOMPARE(a.imageGroup->id(row->Show), 11);
        QCOMPARE(a.imageGroup->id(a.ShowDEdge), 4);
        QCOMPARE(sizeAsked.count(), 1);  // the window follows its contents (a queued fit)
        QCOMPARE(a.xafsView()->others.size(), viewSpectra + 1);
        QVERIFY(a.fdGroup.dialogs.contains(row->XFS->fileDialog()));
        a.addNewRef();
        QCOMPARE(a.imageGroup->id(a.lcfRefs.last()->Show), 12);
    }

    void rowsShowTheFit()
    {
        Analyzer a;
        a.Sel2DAMLCFA->setChecked(true);
        // Row 1 is left without a file. Its Use box is checked from the start, but it must not
        // count as used, which leaves rows 0, 2 and 3.
        for (int r : {0, 2, 3})
            a.lcfRefs.at(r)->XFS->fileSet = true;
        a.lcfRefs.at(2)->XFS->setUse(true);
        a.lcfRefs.at(3)->XFS->setUse(true);
        XafsSpectrum s = edgeSpectrum();
        a.analyzeSpectrum(s, SuggestElm());
        AnalyzeAnswer ans;
        ans.kind = Lcf;
        ans.hasFit = true;
        ans.showInRows = true;
        ans.fitted = edgeSpectrum(10);
        // There is one entry per used row and not per row: 0.25 belongs to row 0 and 0.5 to row 2.
        // Row 3 is used but gets no entry, and must end at 0 without a read past the end.
        ans.lcfFractions = {0.25, 0.5};  // fewer than the used rows
        ans.lcfDMut = {1, 2};
        a.analyze2DFinished(ans);
        QCOMPARE(a.fittedSpectrum.points.size(), 10);
        // Compares addresses: the view holds a pointer to the analyzer's own member, so a new fit
        // written there is what the view shows.
        QCOMPARE(a.xafsView()->others.first(), &a.fittedSpectrum);
        QCOMPARE(a.lcfRefs.at(0)->fraction, 0.25);
        QCOMPARE(a.lcfRefs.at(1)->fraction, 0.0);  // no file: not used
        QCOMPARE(a.lcfRefs.at(2)->fraction, 0.5);
        QCOMPARE(a.lcfRefs.at(3)->fraction, 0.0);
    }

    // A Use box toggled while a cursor fit runs: the fractions land in the rows that were
    // asked, and the next request asks the new ones.
    void lcfAnswerGoesToTheAskedRows()
    {
        Analyzer a;
        QSemaphore gate;
        AnalyzeFunctions f = AnalyzeFunctions::defaults();
        // Row r's fraction is (r + 1) / 10, so a fraction in the wrong row shows.
        f.lcf = [&](const XafsSpectrum&, const QList<LcfRefInput>& refs, double, double,
                    const SuggestElm&, bool) {
            // Holds the fit back until the test releases it, which leaves time to change the Use
            // boxes while the request is open.
            gate.acquire();
            AnalyzeAnswer ans;
            ans.kind = Lcf;
            for (int r = 0; r < refs.size(); r++)
                if (refs.at(r).use) {
                    ans.lcfFractions << (r + 1) / 10.0;
                    ans.lcfDMut << r + 1.0;
                }
            return ans;
        };
        a.setAnalyzeFunctions(f);
        a.Sel2DAMLCFA->setChecked(true);
        for (LCFReference* row : std::as_const(a.lcfRefs))
            row->XFS->fileSet = true;
        QSignalSpy finished(&a, &Analyzer::finished);
        a.analyzeAndShowSpectrum(edgeSpectrum(), SuggestElm());
        // Rows 0 and 1 were asked; now 1 and 2 are in use.
        a.lcfRefs.at(0)->XFS->Use->setChecked(false);
        a.lcfRefs.at(2)->XFS->Use->setChecked(true);
        gate.release();
        // Runs the event loop while it waits. The answer comes from the worker thread as a queued
        // call and would not be delivered otherwise.
        QTRY_COMPARE(finished.count(), 1);
        auto fractions = [&]() {
            QList<double> out;
            for (LCFReference* row : std::as_const(a.lcfRefs))
                out << row->fraction;
            return out;
        };
        // The rows in use when the request was made get the values. Using the boxes as they stand
        // now would put 0.1 into row 1 and 0.2 into row 2.
        QCOMPARE(fractions(), QList<double>({0.1, 0.2, 0, 0}));
        // The fraction is shown in percent with two decimals, so 0.1 reads 10.00.
        QCOMPARE(a.lcfRefs.at(0)->R->text(), QStringLiteral("10.00"));
        QCOMPARE(a.lcfRefs.at(1)->T->text(), QStringLiteral("2"));
        QVERIFY(a.lcfRefs.at(2)->R->text().isEmpty());
        a.analyzeAndShowSpectrum(edgeSpectrum(), SuggestElm());
        gate.release();
        QTRY_COMPARE(finished.count(), 2);
        // The second request asked rows 1 and 2, which bring 0.2 and 0.3. Row 0 was not asked and
        // keeps the 0.1 of the first fit.
        QCOMPARE(fractions(), QList<double>({0.1, 0.2, 0.3, 0}));
    }

    // A second spectrum at the cursor while the first is still being answered: only the
    // second's answers count and show.
    void staleAnswersDropped()
    {
        Analyzer a;
        QSemaphore gate;
        std::atomic<bool> first{true};
        AnalyzeFunctions f = AnalyzeFunctions::defaults();
        f.fv = [&](const XafsSpectrum& s, const SuggestElm&, double, double) {
            // Only the first call waits at the gate. exchange reads and clears the flag in one
            // step, so the second call passes without a second release.
            if (first.exchange(false))
                gate.acquire();
            // The number of points serves as a mark: a 30 in any result would come from the first
            // spectrum, a 40 from the second.
            return FeatureValue{double(s.points.size()), 0, 0};
        };
        f.dEdge = [](const XafsSpectrum& s, auto&&...) {
            AnalyzeAnswer ans;
            ans.dEdge = s.points.size();
            return ans;
        };
        a.setAnalyzeFunctions(f);
        a.Sel2DADEdgeA->setChecked(true);
        a.Sel2DAFVA->setChecked(true);
        QSignalSpy finished(&a, &Analyzer::finished);
        a.analyzeAndShowSpectrum(edgeSpectrum(30), SuggestElm());
        a.analyzeAndShowSpectrum(edgeSpectrum(40), SuggestElm());
        gate.release();
        QTRY_COMPARE(finished.count(), 1);
        // Gives a late answer of the first spectrum time to arrive, so that a second finished
        // would be noticed.
        QTest::qWait(100);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(a.FVdM->text(), QStringLiteral("40"));
        QCOMPARE(a.DispDEdge->text(), QStringLiteral("40"));
        QCOMPARE(a.dEdge, 40.0);
        QCOMPARE(a.lastFV.x, 40.0);
    }

    void answersDuringAScan()
    {
        Analyzer a;
        a.Sel2DAFVA->setChecked(true);
        a.Sel2DAElemA->setChecked(true);
        a.takeScanSettings();
        a.setContAccess(true);
        XafsSpectrum s = edgeSpectrum();
        a.analyzeSpectrum(s, SuggestElm());
        ElemsAnswer e;
        e.elemDMut0 = {3};
        a.analyze2DElemsFinished(e);
        a.analyze2DFVFinished(FeatureValue{5, 1, 2});
        // During a scan the answers go into the members, while the labels below keep the texts
        // they started with.
        QCOMPARE(a.lastFV.x, 5.0);
        QCOMPARE(a.elemDMut0, QList<double>({3}));
        QCOMPARE(a.FVdM->text(), QStringLiteral("0.0"));
        QCOMPARE(a.FVE2E1->text(), QStringLiteral("E2-E1"));
        a.setContAccess(false);
    }

    void scanKeepsItsSettings()
    {
        Analyzer a;
        Requests r(a);
        a.Sel2DARAA->setChecked(true);
        a.takeScanSettings();
        a.setContAccess(true);
        // Edits during the scan reach the next one.
        a.Sel2DAFVA->setChecked(true);
        a.Sel2DARAA->setChecked(false);
        XafsSpectrum s = edgeSpectrum();
        a.analyzeSpectrum(s, SuggestElm());
        // The request follows the boxes as they were at takeScanSettings, so RA is sent and FV is
        // not, although the boxes now say the opposite.
        QCOMPARE(r.order, QStringList({"RA"}));
        QCOMPARE(a.pending, 1);
        // A reference row's new delta E does not break into the scan.
        r.order.clear();
        emit a.lcfRefs.first()->newDeltaE();
        QVERIFY(r.order.isEmpty());
        a.setContAccess(false);
        a.analyzeSpectrum(s, SuggestElm());
        QCOMPARE(r.order, QStringList({"FV"}));
    }

    void doubleNormalisation()
    {
        Analyzer a;
        // Starts at -1 so that 0 can only mean the function was called with false. It is atomic
        // because the function runs in the worker thread while the test reads it here.
        std::atomic<int> seen{-1};
        AnalyzeFunctions f = AnalyzeFunctions::defaults();
        f.dEdge = [&](const XafsSpectrum&, const SuggestElm&, bool, double,
                      const XafsSpectrum&, double, double, double, bool dbl) {
            seen = dbl;
            return AnalyzeAnswer();
        };
        a.setAnalyzeFunctions(f);
        // The three messages trace the setting on its way through the view and the analyzer. QTest
        // fails the test if one of them does not appear.
        QTest::ignoreMessage(QtDebugMsg, "setting xv_ as is false");
        QTest::ignoreMessage(QtDebugMsg, "xafsView set useDBLNorm false");
        QTest::ignoreMessage(QtDebugMsg, "analyzer set dbl-norm false");
        a.setUseDBLNorm(false);
        a.Sel2DADEdgeA->setChecked(true);
        QSignalSpy finished(&a, &Analyzer::finished);
        XafsSpectrum s = edgeSpectrum();
        a.analyzeSpectrum(s, SuggestElm());
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(seen.load(), 0);
    }

    void smallSlots()
    {
        Analyzer a;
        a.toggledDEdgeCompWith(false);
        QVERIFY(a.DEdgeCWSelectBox->isEnabled());
        a.noticedNewZ(1.23456789);  // nothing asked: not shown
        QCOMPARE(a.DispZansa->text(), QStringLiteral("0.0"));
        QCOMPARE(a.ratioScaleMax(), 1.0);
        // A text that is no number reads as 0.
        a.DMutScaleMin->setText("x");
        QCOMPARE(a.dMutScaleMin(), 0.0);
        QSignalSpy minimize(&a, &Analyzer::minimizeMe);
        a.show2DAFVAParams(true);
        // The window is never shown here, so isVisible() would be false. isVisibleTo asks whether
        // the frame would appear if the window did.
        QVERIFY(a.TwoDA_5_FeatureVA_Params->isVisibleTo(&a));
        QCOMPARE(minimize.count(), 1);
        QSignalSpy sel(&a, &Analyzer::changedSelection);
        // A real click sends changedSelection, whereas the mode setters of the analyzer do not.
        QTest::mouseClick(a.ShowZ, Qt::LeftButton);
        QCOMPARE(sel.count(), 1);
        QCOMPARE(a.fvView.fvData, &a.fvData);
        // Having no parent, the view is a window of its own, and no parent will try to delete what
        // is a member of the analyzer.
        QVERIFY(a.fvView.parent() == nullptr);
        QVERIFY(a.analyzeThread->isRunning());
    }
};

LUMORA_TEST_MAIN(TestAnalyzerRequests)
#include "tst_AnalyzerRequests.moc"
