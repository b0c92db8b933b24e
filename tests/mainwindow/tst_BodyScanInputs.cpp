// What a running two-dimensional scan reads in place (the stacks, the dark image, the
// energy-shift map, the image shifts) is not changed under it: a window action stops the
// scan first and then acts, a batch or command-port command is refused with 171 and the
// scan goes on, and no scan starts while a calibration runs.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "AnalyzeFunctions.h"
#include "Analyzer.h"
#include "BatchCtrl.h"
#include "BatchKeywords.h"
#include "CalibCtrl.h"
#include "ImgDispA.h"
#include "SaveTiff.h"
#include "SelectDataFiles.h"
#include "XafsFileSelect.h"

#include <QPlainTextEdit>
#include <QSemaphore>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace bodytest;

namespace {
const int kW = 3, kH = 2;  // the size of the golden energy-shift map

// I1 and I0 stacks of kW x kH images at n energies across an edge.
void addStacks(Body& b, int w = kW, int h = kH, int n = 12)
{
    for (int k = 0; k < n; k++) {
        const double e = 8950 + k * 5;
        b.i1Images << image(w, h, e, [=](int x, int y) {
            return 1000 * std::exp(-(0.3 + 0.01 * y + 1.0 / (1 + std::exp(-(e - 8975 - x) / 3))));
        });
        b.i0Images << image(w, h, e, [](int, int) { return 1000.0; });
    }
    b.imgW = w;
    b.imgH = h;
}

// The first analysed point of a scan waits until the test opens the gate (or 20 s pass,
// so that a fault cannot hang the run).
struct Gate {
    QSemaphore open;
    std::atomic<int> entered{0};
};

// An RA scan over the whole stack, held at its first point. False if it did not start
// or no point reached the analysis.
bool startHeldScan(Body& b, const std::shared_ptr<Gate>& gate)
{
    b.vHWidth_->setText("0");
    b.vVWidth_->setText("0");
    b.aHWidth_->setText("0");
    b.aVWidth_->setText("0");
    selectArea(b, 0, 0, b.imgW, b.imgH);
    b.analyzer->Sel2DARAA->setChecked(true);
    AnalyzeFunctions f = AnalyzeFunctions::defaults();
    f.ra = [gate](const XafsSpectrum& s, double, double) {
        if (gate->entered++ == 0)
            gate->open.tryAcquire(1, 20000);
        AnalyzeAnswer a;
        a.raDMut = 1;
        a.raRest = double(s.points.size());
        return a;
    };
    b.analyzer->setAnalyzeFunctions(f);
    b.start2DAnalysis();
    return b.analysing2D && QTest::qWaitFor([&] { return gate->entered.load() > 0; }, 10000);
}

// Opens the gate when the test leaves, before the window goes.
struct OpenOnExit {
    std::shared_ptr<Gate> gate;
    ~OpenOnExit() { gate->open.release(100); }
};

// Files the actions read: an image, a total-I0 spectrum with incident intensities, and an
// energy-shift map of the stacks' size.
struct Files {
    QTemporaryDir dir;
    QString tif, totalI0, emp;
    Files()
    {
        tif = dir.filePath(QStringLiteral("one.tif"));
        std::vector<quint16> px(size_t(kW * kH), 700);
        SaveTiff().writeTiff16(tif, kW, kH, px.data(), qint64(px.size()));
        totalI0 = dir.filePath(QStringLiteral("total.dat"));
        QFile f(totalI0);
        if (f.open(QIODevice::WriteOnly))
            f.write("9809  test\nD= 3.13553\nOffset 0 0\n1 20.0 0 400 1\n1 19.9 0 800 1\n");
        emp = lumoratest::dataPath(QStringLiteral("golden.emp"));
    }
};

// What a refused command must leave as it was.
struct Inputs {
    QList<TiffData*> i1, i0;
    const TiffData* dark;
    std::vector<double> eShift;
    int mapW;
    QList<int> shifts;
    bool calibrating;
    explicit Inputs(const Body& b)
        : i1(b.i1Images), i0(b.i0Images), dark(b.dark), eShift(b.eShiftMap.data),
          mapW(b.eShiftMap.width()), calibrating(b.calibrating)
    {
        for (const TiffData* d : b.i1Images)
            shifts << d->shiftX << d->shiftY;
    }
    bool operator==(const Inputs& o) const
    {
        return i1 == o.i1 && i0 == o.i0 && dark == o.dark && eShift == o.eShift
               && mapW == o.mapW && shifts == o.shifts && calibrating == o.calibrating;
    }
};

struct WindowCase {
    const char* name;
    std::function<void(Body&, const Files&)> before;  // before the scan starts
    std::function<void(Body&, const Files&)> act;
    std::function<bool(Body&, const QSignalSpy& i1Loads, const QSignalSpy& i0Loads,
                       const MessageLog& log)>
        done;
    QList<int> ownReports = {};  // what the action itself reports at once, after the stop's
};

void noSetup(Body&, const Files&) {}

void loadMap(Body& b, const Files& f)
{
    b.loadEMap(f.emp);
}

const std::vector<WindowCase>& windowCases()
{
    static const std::vector<WindowCase> cases = {
        {"I1 stack cleared", noSetup,
         [](Body& b, const Files&) { emit b.SelectI1Files->clear(); },
         [](Body& b, auto&, auto&, auto&) { return b.i1Images.isEmpty(); }},
        {"I0 stack cleared", noSetup,
         [](Body& b, const Files&) { emit b.SelectI0Files->clear(); },
         [](Body& b, auto&, auto&, auto&) { return b.i0Images.isEmpty(); }},
        {"I1 files added", noSetup,
         [](Body& b, const Files& f) { emit b.SelectI1Files->filesSelected({f.tif}, false); },
         [](Body&, auto& i1, auto&, auto&) { return i1.count() == 1; }},
        {"I1 stack replaced by a load", noSetup,
         [](Body& b, const Files& f) { emit b.SelectI1Files->filesSelected({f.tif}, true); },
         [](Body& b, auto& i1, auto&, auto&) { return i1.count() == 1 && b.i1Images.isEmpty(); }},
        {"I0 files added", noSetup,
         [](Body& b, const Files& f) { emit b.SelectI0Files->filesSelected({f.tif}, false); },
         [](Body&, auto&, auto& i0, auto&) { return i0.count() == 1; }},
        {"dark image loaded", noSetup,
         [](Body& b, const Files& f) { emit b.darkDialog.fileSelected(f.tif); },
         [](Body& b, auto&, auto&, auto&) { return b.dark && b.dark->value(0, 0) == 700; }},
        {"dark image cleared",
         [](Body& b, const Files&) { b.dark = blank(kW, kH); },
         [](Body& b, const Files&) { b.ClearDark->click(); },
         [](Body& b, auto&, auto&, auto&) { return b.dark == nullptr; }},
        {"total I0 loaded", noSetup,
         [](Body& b, const Files& f) { emit b.TotalI0ofI1XAFS->newFile(f.totalI0); },
         [](Body& b, auto&, auto&, auto&) { return b.totalI0ofI1.points.size() == 2; }},
        {"total I0 cleared",
         [](Body& b, const Files& f) { b.newTotalI0ofI1File(f.totalI0); },
         [](Body& b, const Files&) { b.TotalI0ofI1XAFS->clear(); },
         [](Body& b, auto&, auto&, auto&) { return b.totalI0ofI1.points.isEmpty(); }},
        // The calibration window's button reaches this slot through a queued call.
        {"calibration started", noSetup, [](Body& b, const Files&) { b.execCalibration(); },
         [](Body&, auto&, auto&, const MessageLog& log) { return log.contains("Start Calibration"); }},
        {"energy map loaded", noSetup,
         [](Body& b, const Files& f) { emit b.calibCtrl->loadEMap(f.emp); },
         [](Body& b, auto&, auto&, auto&) { return b.eShiftMap.width() == kW; },
         {EX_CALIB_LOAD_MAP}},
        {"energy map cleared", loadMap,
         [](Body& b, const Files&) { b.calibCtrl->ClearMap->click(); },
         [](Body& b, auto&, auto&, auto&) { return !b.eShiftMap.hasData(); }},
        {"energy map normalised",
         [](Body& b, const Files& f) {
             loadMap(b, f);
             b.eShiftMap.data[1] = 1000;
         },
         [](Body& b, const Files&) { b.NormalizeEShift->click(); },
         [](Body& b, auto&, auto&, auto&) { return std::fabs(b.eShiftMap.valueAt(1, 0)) < 1; }},
        {"image shift from the image processor",
         [](Body& b, const Files&) { b.imgProc.image = b.i1Images.at(1); },
         [](Body& b, const Files&) { emit b.imgProc.imgShift(1, 0); },
         [](Body& b, auto&, auto&, auto&) { return b.i1Images.at(1)->shiftX == 1; }},
        {"image shifts cleared by the image processor",
         [](Body& b, const Files&) { b.i1Images.at(2)->shiftX = 1; },
         [](Body& b, const Files&) { emit b.imgProc.askClearAllShifts(); },
         [](Body& b, auto&, auto&, auto&) { return b.i1Images.at(2)->shiftX == 0; }},
    };
    return cases;
}

// Batch lines that would change what the scan reads; %TIF%, %DIR% and %EMP% name the
// fixture files.
const char* const kBatchLines[] = {
    "clear_I1_files",
    "clear_I0_files",
    "load_I1_files NEW %TIF%",
    "load_I1_files ADD %TIF%",
    "load_I0_files NEW %TIF%",
    "load_I0_files ADD %TIF%",
    "load_I1_files_of_pattern NEW %DIR% *.tif",
    "load_I0_files_of_pattern ADD %DIR% *.tif",
    "calib_exec",
    "calib_load_map %EMP%",
    "calib_clear_map",
};

QString batchLine(const char* pattern, const Files& f)
{
    return QString::fromLatin1(pattern)
        .replace("%TIF%", f.tif)
        .replace("%DIR%", f.dir.path())
        .replace("%EMP%", f.emp);
}
}

class TestBodyScanInputs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { fillBatchKeywordTables(); }
    void init() { resetConfig(); }
    void cleanupTestCase() { resetConfig(); }

    void windowActionStopsTheScanFirst_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(windowCases().size()); i++)
            QTest::newRow(windowCases()[size_t(i)].name) << i;
    }
    void windowActionStopsTheScanFirst()
    {
        QFETCH(int, row);
        const WindowCase& c = windowCases()[size_t(row)];
        Files files;
        Body body;
        addStacks(body);
        c.before(body, files);
        auto gate = std::make_shared<Gate>();
        OpenOnExit opener{gate};
        QVERIFY(startHeldScan(body, gate));

        MessageLog log;
        QSignalSpy done(&body, &Body::finishBatchExec);
        QSignalSpy i1Loads(&body, &Body::loadI1Files);
        QSignalSpy i0Loads(&body, &Body::loadI0Files);
        gate->open.release();
        c.act(body, files);
        QVERIFY(!body.analysing2D);
        QVERIFY(!body.analyzer->contAccess);
        QCOMPARE(completionIds(done), QList<int>{EX_ANALYZER_EXEC_LCF} + c.ownReports);
        QCOMPARE(log.count("2D analysis stopped"), 1);
        QVERIFY(c.done(body, i1Loads, i0Loads, log));
        // The stopped scan's answers still on their way change nothing.
        const std::vector<double> stamped = body.analyzer->dMutMap.data;
        settle(50);
        QCOMPARE(body.analyzer->dMutMap.data, stamped);
        QVERIFY(!body.analysing2D);
        QTRY_VERIFY_WITH_TIMEOUT(!body.calibrating, 20000);
        body.dispA->clearData();
    }

    void batchCommandIsRefusedWhileScanning_data()
    {
        QTest::addColumn<QString>("pattern");
        for (const char* l : kBatchLines)
            QTest::newRow(l) << QString::fromLatin1(l);
    }
    void batchCommandIsRefusedWhileScanning()
    {
        QFETCH(QString, pattern);
        Files files;
        const QString line = batchLine(qPrintable(pattern), files);
        Body body;
        addStacks(body);
        loadMap(body, files);
        body.eShiftMap.data[0] = 0.25;  // a reload would change it
        body.dark = blank(kW, kH);
        body.i1Images.at(1)->shiftX = 1;
        auto gate = std::make_shared<Gate>();
        OpenOnExit opener{gate};
        QVERIFY(startHeldScan(body, gate));

        const Inputs before(body);
        QSignalSpy done(&body, &Body::finishBatchExec);
        QSignalSpy i1Loads(&body, &Body::loadI1Files);
        QSignalSpy i0Loads(&body, &Body::loadI0Files);
        gate->open.release();
        body.execCmdSlot(CmdLine(line), false);
        QCOMPARE(completionIds(done), QList<int>{EX_NOT_EX_CMD});
        QVERIFY(body.batchCtrl->BatchLogs->toPlainText().contains("Err: " + line + "\n"));
        QVERIFY(body.analysing2D);
        QVERIFY(before == Inputs(body));

        QTRY_VERIFY_WITH_TIMEOUT(!body.analysing2D, 20000);
        QCOMPARE(completionIds(done), (QList<int>{EX_NOT_EX_CMD, EX_ANALYZER_EXEC_LCF}));
        QVERIFY(body.analyzer->dMutMap.imageValid);
        QVERIFY(before == Inputs(body));
        QCOMPARE(i1Loads.count() + i0Loads.count(), 0);
        // Once the scan is over the same line acts.
        done.clear();
        body.batchCtrl->clearLog();
        body.execCmdSlot(CmdLine(line), false);
        QVERIFY(!body.batchCtrl->BatchLogs->toPlainText().contains("Err: " + line + "\n"));
        QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 20000);
        QVERIFY(completionIds(done).first() != EX_NOT_EX_CMD);
        QTRY_VERIFY_WITH_TIMEOUT(!body.calibrating, 20000);
        body.dispA->clearData();
    }

    // The batch editor and the command link feed the same interpreter: a refused line
    // lets the batch run on to its end while the scan holds, and the scan's own 118
    // comes after.
    void refusedLineLetsTheBatchGoOn_data()
    {
        QTest::addColumn<bool>("fromPort");
        QTest::newRow("batch editor") << false;
        QTest::newRow("command link") << true;
    }
    void refusedLineLetsTheBatchGoOn()
    {
        QFETCH(bool, fromPort);
        Body body;
        QTRY_VERIFY(body.batchCtrl->BatchLogs->toPlainText().endsWith("end\n"));
        addStacks(body);
        auto gate = std::make_shared<Gate>();
        OpenOnExit opener{gate};
        QVERIFY(startHeldScan(body, gate));
        const QList<TiffData*> stack = body.i1Images;
        body.batchCtrl->clearLog();
        QSignalSpy done(&body, &Body::finishBatchExec);
        const QStringList lines = {"clear_I1_files", ":echo after"};
        if (fromPort) {
            body.askedBatchExecRaw(lines);
        } else {
            body.batchCtrl->BatchCmds->setPlainText(lines.join('\n'));
            body.batchCtrl->Exec->click();
        }
        QTRY_VERIFY_WITH_TIMEOUT(body.batchCtrl->BatchLogs->toPlainText().endsWith("end\n"), 20000);
        const QString text = body.batchCtrl->BatchLogs->toPlainText();
        QVERIFY(text.contains("Err: clear_I1_files\n"));
        QVERIFY(text.indexOf("Err: clear_I1_files") < text.indexOf("echo after"));
        QVERIFY(body.analysing2D);
        QCOMPARE(body.i1Images, stack);
        gate->open.release();
        QTRY_VERIFY_WITH_TIMEOUT(!body.analysing2D, 20000);
        QCOMPARE(completionIds(done), (QList<int>{EX_NOT_EX_CMD, EX_ANALYZER_EXEC_LCF}));
        body.dispA->clearData();
    }

    // While a calibration runs a start is refused with one debug line, from the button
    // and from a scan command; after the calibration a start goes ahead.
    void noScanDuringACalibration_data()
    {
        QTest::addColumn<bool>("command");
        QTest::newRow("AskAnalyze button") << false;
        QTest::newRow("analyzer_exec_2da") << true;
    }
    void noScanDuringACalibration()
    {
        QFETCH(bool, command);
        Body body;
        // Enough points that the calibration spans many turns of the event loop.
        addStacks(body, 64, 64);
        selectArea(body, 0, 0, 64, 64);
        for (QLineEdit* e : {body.vHWidth_, body.vVWidth_, body.aHWidth_, body.aVWidth_})
            e->setText("0");
        body.analyzer->Sel2DADEdgeA->setChecked(true);
        body.execCalibration();
        QVERIFY(body.calibrating);

        MessageLog log;
        QSignalSpy done(&body, &Body::finishBatchExec);
        QSignalSpy sent(body.analyzer, &Analyzer::analyzeSpectrumDEdge0);
        if (command) {
            body.execCmdSlot(CmdLine("analyzer_exec_2da t"), false);
            QCOMPARE(completionIds(done), QList<int>{EX_NOT_EX_CMD});
            QVERIFY(body.batchCtrl->BatchLogs->toPlainText().contains("Err: analyzer_exec_2da t"));
        } else {
            body.analyzer->AskAnalyze->click();
            QCOMPARE(done.count(), 0);
        }
        QVERIFY(!body.analysing2D && !body.analyzer->contAccess);
        QVERIFY(body.calibrating);
        QCOMPARE(log.count("2D analysis not started"), 1);
        QCOMPARE(log.count("2D analysis not started: a calibration runs"), 1);
        QCOMPARE(sent.count(), 0);

        QTRY_VERIFY_WITH_TIMEOUT(!body.calibrating, 60000);
        QVERIFY(body.startScan(QString()) == Body::ScanStart::Started);
        QVERIFY(body.analysing2D);
        body.stop2DAnalysis();
        body.dispA->clearData();
    }
};

LUMORA_TEST_MAIN(TestBodyScanInputs)
#include "tst_BodyScanInputs.moc"
