// An element scan through the main window, the analyzer and its worker on a stack with
// an Fe K jump on the left half and a Ni K jump on the right half.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Analyzer.h"
#include "BatchKeywords.h"
#include "Body.h"
#include "EdgeTable.h"
#include "ElemCtrl.h"
#include "ImgDispA.h"
#include "ScanPool.h"

#include <QDirIterator>
#include <QPointer>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {
using bodytest::image;
using bodytest::resetConfig;
using bodytest::selectArea;

const int kW = 8, kH = 4;

double edgeEV(int z)
{
    return victoreenRowOf(z).edgeKeV[0] * 1000;
}

QList<double> energies()
{
    QList<double> e;
    for (int k = 0; k < 30; k++)
        e << 7070 + 3 * k;
    for (int k = 0; k < 30; k++)
        e << 8290 + 3 * k;
    return e;
}

// mu is the pixel value: 1000, plus 500 above Fe K on the left, 300 above Ni K on the right.
void addStack(Body& b)
{
    const double fe = edgeEV(26), ni = edgeEV(28);
    for (double e : energies())
        b.i1Images << image(kW, kH, e, [=](int x, int) {
            return 1000 + (x < kW / 2 ? (e > fe ? 500 : 0) : (e > ni ? 300 : 0));
        });
    b.imgW = kW;
    b.imgH = kH;
    b.FluoType->setChecked(true);
    b.UseI0->setChecked(false);
    for (QLineEdit* e : {b.vHWidth_, b.vVWidth_, b.aHWidth_, b.aVWidth_})
        e->setText(QStringLiteral("0"));
    selectArea(b, 0, 0, kW, kH);
}

// The one crossing of a step at edge: the mean of the energies around it, less the
// row's edge energy e0.
double crossingDE(double edge, double e0, const QList<double>& es = energies())
{
    double below = -1e9, above = 1e9;
    for (double e : es) {
        if (e <= edge)
            below = std::max(below, e);
        else
            above = std::min(above, e);
    }
    return (below + above) / 2 - e0;
}

void scan(Body& b)
{
    b.analyzer->Sel2DAElemA->setChecked(true);
    b.analyzer->setTargetElements(QStringLiteral("Fe Ni"));
    b.analyzer->elems.at(0)->setRoiStart(7120);
    b.analyzer->elems.at(0)->setRoiEnd(7130);
    QSignalSpy done(&b, &Body::finishBatchExec);
    b.start2DAnalysis(QString());
    QVERIFY(b.analysing2D);
    QTRY_VERIFY_WITH_TIMEOUT(!b.analysing2D, 30000);
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toInt(), int(EX_ANALYZER_EXEC_LCF));
}

// The element scan with standards 1 and 0.4: the Fe half correlates at 0.93, the Ni half
// at 0.37. Auto-save as text into dir.
void prepareCorScan(Body& b, const QString& dir)
{
    addStack(b);
    Analyzer* a = b.analyzer;
    a->Sel2DAElemA->setChecked(true);
    a->setTargetElements(QStringLiteral("Fe Ni"));
    a->elems.at(0)->setRoiStart(7120);
    a->elems.at(0)->setRoiEnd(7130);
    a->elems.at(0)->setStdRatio(1);
    a->elems.at(1)->setStdRatio(0.4);
    a->twoDASaveConds.setAutoSaveAfterAnalysis(true);
    a->twoDASaveConds.setBaseFolder(dir);
    a->set2DASaveAsText(true);
    a->set2DASaveAsPng(false);
    a->set2DASaveAsTiff(false);
}

bool sameCorMap(const Analyzed2DRes& x, const Analyzed2DRes& y)
{
    return x.data == y.data && x.min == y.min && x.max == y.max && x.minX == y.minX
           && x.minY == y.minY && x.maxX == y.maxX && x.maxY == y.maxY
           && std::memcmp(&x.fit, &y.fit, sizeof x.fit) == 0;
}

// Every file below dir by its relative path, with its contents less the date line.
QMap<QString, QByteArray> filesIn(const QString& dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QByteArray text;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.startsWith("# Date"))
                text += line + '\n';
        files.insert(QDir(dir).relativeFilePath(path), text);
    }
    return files;
}
}

class TestBodyElemScan : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { fillBatchKeywordTables(); }
    void init() { resetConfig(); }
    void cleanupTestCase() { resetConfig(); }

    void mapsOfTwoRows()
    {
        Body body;
        addStack(body);
        scan(body);
        Analyzer& a = *body.analyzer;
        QCOMPARE(body.elemMaps.size(), 16);
        for (int i = 0; i < 16; i++) {
            QVERIFY(body.elemMaps.at(i));
            QCOMPARE(body.elemMaps.at(i)->no, i);
        }
        for (int k = 0; k < 7; k++)
            for (int e = 0; e < 2; e++)
                QCOMPARE(body.elemMaps.at(2 * k + e).data(), a.elemMap(e, k));
        QCOMPARE(body.elemMaps.at(14).data(), &a.elemsCorMap);
        QCOMPARE(body.elemMaps.at(15).data(), &a.elemsCorThMap);

        const double fe = edgeEV(26), ni = edgeEV(28);
        for (int y = 0; y < kH; y++) {
            for (int x = 0; x < kW; x++) {
                const bool left = x < kW / 2;
                auto v = [&](int e, int k) { return a.elemMap(e, k)->valueAt(x, y); };
                QVERIFY(std::abs(v(0, 0) - (left ? 500 : 0)) <= 5);
                QVERIFY(std::abs(v(1, 0) - (left ? 0 : 300)) <= 3);
                // Fe is the main target; below its threshold on the right the divisor is 1.
                QCOMPARE(v(0, 1), left ? 1.0 : 0.0);
                QCOMPARE(v(1, 1), left ? 0.0 : 300.0);
                QCOMPARE(v(0, 2), left ? 1500.0 : 0.0);
                QCOMPARE(v(0, 3), left ? 1000.0 : 0.0);
                QCOMPARE(v(1, 2), left ? 0.0 : 1300.0);
                QCOMPARE(v(0, 4), left ? crossingDE(fe, a.elems.at(0)->edgeEnergy()) : 0.0);
                QCOMPARE(v(1, 4), left ? 0.0 : crossingDE(ni, a.elems.at(1)->edgeEnergy()));
                QCOMPARE(v(0, 5), left ? 500.0 : -1.0);
                QCOMPARE(v(0, 6), left ? 1.0 : -1.0);
                QCOMPARE(v(1, 5), left ? -1.0 : 0.0);  // ROI before the points: 0
                const double cor = Analyzer::cosineCorrelation({v(0, 1), v(1, 1)}, {1, 1});
                QCOMPARE(a.elemsCorMap.valueAt(x, y), cor);
                QCOMPARE(a.elemsCorThMap.valueAt(x, y), cor >= a.corTh ? cor : 0.0);
            }
        }
        QVERIFY(a.elemMap(1, 6)->imageValid && a.elemsCorThMap.imageValid);

        // A recompute gives the scan's maps.
        const std::vector<double> cor = a.elemsCorMap.data, corTh = a.elemsCorThMap.data;
        const double lo = a.elemsCorMap.min, hi = a.elemsCorMap.max;
        a.recalcCorMap();
        QVERIFY(a.elemsCorMap.data == cor);
        QVERIFY(a.elemsCorThMap.data == corTh);
        QCOMPARE(a.elemsCorMap.min, lo);
        QCOMPARE(a.elemsCorMap.max, hi);

        // Auto-save folders: kind-major, then the two correlation maps.
        const auto list = body.elemSaveList();
        QCOMPARE(list.size(), 16);
        QCOMPARE(list.at(0).second, QStringLiteral("Elems0"));
        QCOMPARE(list.at(1).first, a.elemMap(1, 0));
        QCOMPARE(list.at(2).first, a.elemMap(0, 1));
        QCOMPARE(list.at(14).first, &a.elemsCorMap);
        QCOMPARE(list.at(15).second, QStringLiteral("Elems15"));
    }

    // While a scan runs, "Set STD" and "ReCalc Cor." change nothing; a threshold is
    // taken at once and applied to both maps when the scan ends, before they are saved.
    // Each ends with the maps and the saved files of a clean scan with the standards and
    // the threshold the scan ends with; a stopped scan recomputes nothing.
    void correlationDuringAScan_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<double>("threshold");  // what the clean scan is run with
        QTest::newRow("ReCalc Cor.") << "recalc" << 0.999;
        QTest::newRow("Set STD") << "std" << 0.999;
        QTest::newRow("CorTh edit") << "edit" << 0.9;
        QTest::newRow("threshold command") << "command" << 0.9;
        QTest::newRow("CorTh edit, then a stop") << "stop" << 0.9;
    }
    void correlationDuringAScan()
    {
        QFETCH(QString, action);
        QFETCH(double, threshold);
        QTemporaryDir cleanDir, dir;
        Body clean;
        prepareCorScan(clean, cleanDir.path());
        clean.analyzer->setCorTh(threshold);
        QSignalSpy cleanDone(&clean, &Body::finishBatchExec);
        clean.start2DAnalysis(QString());
        QTRY_VERIFY_WITH_TIMEOUT(!clean.analysing2D, 30000);
        QCOMPARE(cleanDone.count(), 1);
        const Analyzed2DRes& want = clean.analyzer->elemsCorMap;
        const Analyzed2DRes& wantTh = clean.analyzer->elemsCorThMap;
        QVERIFY(want.min < 0.9 && want.max > 0.9);

        Body body;
        prepareCorScan(body, dir.path());
        Analyzer* a = body.analyzer;
        // Four blocks of a row each; the second waits until the action is done.
        body.scanPool.blockPoints = kW;
        std::atomic<bool> release{false};
        body.scanPool.hooks.starting = [&](const ScanBlock& b, const std::atomic<bool>& cancelled) {
            while (b.index == 1 && !release && !cancelled)
                QThread::msleep(1);
        };
        int applied = 0;
        body.scanPool.hooks.applied = [&](const ScanBlock&) { applied++; };
        QSignalSpy done(&body, &Body::finishBatchExec);
        body.start2DAnalysis(QString());
        QTRY_COMPARE(applied, 1);
        const std::vector<double> before = a->elemsCorMap.data, beforeTh = a->elemsCorThMap.data;
        const QString progress = a->Progress->text();
        bodytest::MessageLog log;
        if (action == "recalc") {
            a->ReCalcCor->click();
            QCOMPARE(log.count(QStringLiteral("correlation maps not recomputed while a 2D analysis runs")), 1);
        } else if (action == "std") {
            a->elems.at(0)->ratio = 5;
            a->SetSTD->click();
            QCOMPARE(log.count(QStringLiteral("standard ratios not set while a 2D analysis runs")), 1);
            QCOMPARE(a->elems.at(0)->stdRatio, 1.0);
        } else if (action == "command") {
            body.execCmdSlot(CmdLine("analyzer_elems_set_corr_th 0.9"), false);
        } else {
            a->CorTh->setText(QStringLiteral("0.9"));
            emit a->CorTh->editingFinished();
        }
        if (threshold != 0.999) {
            QCOMPARE(a->corTh, 0.9);
            QCOMPARE(a->CorTh->text(), QStringLiteral("0.9"));
        }
        QVERIFY(a->elemsCorMap.data == before);
        QVERIFY(a->elemsCorThMap.data == beforeTh);
        QCOMPARE(a->Progress->text(), progress);
        if (action == "stop") {
            body.stop2DAnalysis();
            QVERIFY(a->elemsCorMap.data == before);
            QVERIFY(a->elemsCorThMap.data == beforeTh);
            QCOMPARE(a->Progress->text(), progress);
            QVERIFY(filesIn(dir.path()).isEmpty());
            return;
        }
        release = true;
        QTRY_VERIFY_WITH_TIMEOUT(!body.analysing2D, 30000);
        QCOMPARE(done.last().first().toInt(), int(EX_ANALYZER_EXEC_LCF));
        QCOMPARE(done.count(), action == "command" ? 2 : 1);
        QVERIFY(sameCorMap(a->elemsCorMap, want));
        QVERIFY(sameCorMap(a->elemsCorThMap, wantTh));
        const QMap<QString, QByteArray> saved = filesIn(dir.path());
        QVERIFY(saved.size() >= 16);
        QCOMPARE(saved, filesIn(cleanDir.path()));
    }

    // A rebuild during a scan is refused; after the scan a rebuild drops the maps the
    // display and the scan lists point at, and nothing uses them afterwards.
    void rebuildAfterShowingARowMap()
    {
        Body body;
        addStack(body);
        body.analyzer->Sel2DAElemA->setChecked(true);
        body.analyzer->setTargetElements(QStringLiteral("Fe Ni"));
        body.start2DAnalysis(QString());
        QVERIFY(body.analysing2D);
        QPointer<Analyzed2DRes> first = body.analyzer->elemMap(0, 0);
        body.analyzer->AElemNames->setText(QStringLiteral("Cu"));
        body.analyzer->newElems();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first.isNull());
        QTRY_VERIFY_WITH_TIMEOUT(!body.analysing2D, 30000);

        body.ShowResAnalysis->setChecked(true);
        body.analyzer->ShowResElemsA->setChecked(true);
        body.analyzer->selectElemsShow(QStringLiteral("1"));
        QCOMPARE(body.dispA->overLayer.data(), body.analyzer->elemMap(1, 0));
        QPointer<Analyzed2DRes> shown = body.analyzer->elemMap(1, 0);

        body.analyzer->setTargetElements(QStringLiteral("Cu"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(shown.isNull());
        QCOMPARE(body.dispA->overLayer.data(), body.analyzer->elemMap(0, 0));
        QVERIFY(!body.elemMaps.at(0) && body.elemMaps.at(14));
        QVERIFY(!body.dispA->grab().isNull());
        body.generateResImages();
        QCOMPARE(body.elemSaveList().size(), 2);
        QCOMPARE(body.elemSaveList().first().second, QStringLiteral("Elems14"));
    }

    // At the cursor: a spectrum with a Cu K jump fills the row; "Set STD" makes the
    // correlation 1.
    void atTheCursor()
    {
        Analyzer a;
        a.Sel2DAElemA->setChecked(true);
        a.setTargetElements(QStringLiteral("Cu"));
        const double cu = edgeEV(29);
        Spectrum s;
        QList<double> es;
        for (double e = cu - 60; e <= cu + 60; e += 1) {
            s.add(e, e > cu ? 1.7 : 1.0);
            es << e;
        }
        a.analyzeAndShowSpectrum(XafsSpectrum(s, QStringLiteral("Cu"), 1, 1, 0, SuggestElm()),
                                 SuggestElm());
        ElemCtrl* row = a.elems.first();
        QTRY_COMPARE(row->DMuT->text(), QStringLiteral("0.7"));
        QCOMPARE(row->Ratio->text(), QStringLiteral("1"));
        QCOMPARE(row->DE->text(), QString::number(crossingDE(cu, row->edgeEnergy(), es), 'g', 6));
        QCOMPARE(row->ROI->text(), QStringLiteral("0"));
        row->setStdRatio(3);
        a.setElemsStd();
        QCOMPARE(row->stdRatio, 1.0);
        a.calcCorrelation();
        QCOMPARE(a.ElemsCorrelation->text(), QStringLiteral("1"));
        QCOMPARE(a.ElemsCorrelation->styleSheet(),
                 QStringLiteral("background-color: rgb(211, 255, 241);"));
    }
};

LUMORA_TEST_MAIN(TestBodyElemScan)
#include "tst_BodyElemScan.moc"
