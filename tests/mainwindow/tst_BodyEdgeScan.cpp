// Edge shift, residual absorption and feature values through the real scan: small float
// stacks walked by the main window, the analyzer and its worker, against hand values.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Analyzer.h"
#include "Body.h"
#include "FVView.h"
#include "ImgDispA.h"

#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {
using bodytest::image;
using bodytest::resetConfig;
using bodytest::selectArea;

const int kW = 4, kH = 2;

double ramp(double e, double centre)
{
    return std::min(1.0, std::max(0.0, (e - (centre - 5)) / 10));
}

double tri(double e, double centre, double halfWidth)
{
    return std::max(0.0, 1 - std::fabs(e - centre) / halfWidth);
}

// One float image per eV from 8900 to 9100, mu(x, y, E) as the pixel value (fluorescence,
// no I0), every pixel its own point, the whole image selected, E0 9000.
void setUp(Body& b, const std::function<double(int, int, double)>& mu)
{
    for (int e = 8900; e <= 9100; e++)
        b.i1Images << image(kW, kH, e, [&](int x, int y) { return mu(x, y, e); });
    b.imgW = kW;
    b.imgH = kH;
    b.FluoType->setChecked(true);
    b.UseI0->setChecked(false);
    for (QLineEdit* f : {b.vHWidth_, b.vVWidth_, b.aHWidth_, b.aVWidth_})
        f->setText(QStringLiteral("0"));
    b.SuggestingEeV->setText(QStringLiteral("9000"));
    selectArea(b, 0, 0, kW, kH);
}

// c_s at two pixels of a shift map over the whole image.
double cs(int x, int y)
{
    return x == 1 && y == 0 ? 0.5 : x == 2 && y == 1 ? -1.5 : 0.0;
}
void setShiftMap(Body& b)
{
    AnalyzeCond ac;
    ac.set(kW, kH, 0, 0, QRectF(0, 0, kW, kH));
    b.eShiftMap.setAnalyzeCond(ac);
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++)
            b.eShiftMap.setData(x, y, 0, 0, cs(x, y));
}

int delta(int x, int y)
{
    return x - 2 * y;
}

void runScan(Body& b)
{
    QSignalSpy done(&b, &Body::finishBatchExec);
    b.start2DAnalysis(QString());
    QVERIFY(b.analysing2D);
    QTRY_VERIFY_WITH_TIMEOUT(!b.analysing2D, 60000);
    QCOMPARE(done.count(), 1);
}

QByteArray fileBytes(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeRampFile(const QString& name)
{
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
    for (int e = 8850; e <= 9150; e++)
        f.write(QByteArray::number(e) + ' ' + QByteArray::number(1 + ramp(e, 9000), 'g', 17) + '\n');
}

// A unit step with a triangular white line at 9005 whose height grows across x and a dip
// whose minimum moves down the rows.
double height(int x)
{
    return 0.5 + 0.25 * x;
}
double dipAt(int y)
{
    return 9020 + 2 * y;
}
double whiteLine(int x, int y, double e)
{
    const double step = std::min(1.0, std::max(0.0, (e - 8998) / 4));
    return step + height(x) * tri(e, 9005, 3) - 0.2 * tri(e, dipAt(y), 8);
}
}

class TestBodyEdgeScan : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString oldDir_;

private slots:
    void initTestCase()
    {
        oldDir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));
    }
    void cleanupTestCase()
    {
        QDir::setCurrent(oldDir_);
        resetConfig();
    }
    void init() { resetConfig(); }

    void midPointEdgeShift_data()
    {
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<double>("offset");
        QTest::newRow("0.5: the sample's own position") << "0.5" << 0.0;
        QTest::newRow("0.3: the ramp's 30 % crossing") << "0.3" << -2.0;
    }
    void midPointEdgeShift()
    {
        QFETCH(QString, ratio);
        QFETCH(double, offset);
        Body b;
        setUp(b, [](int x, int y, double e) { return 1 + ramp(e, 9000 + delta(x, y)); });
        setShiftMap(b);
        b.analyzer->Sel2DADEdgeA->setChecked(true);
        b.analyzer->DEdgeMidRatio->setText(ratio);
        runScan(b);
        const Analyzed2DRes& m = b.analyzer->dEdgeMap;
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++)
                QVERIFY2(std::fabs(m.valueAt(x, y) - (delta(x, y) + offset - cs(x, y))) < 1e-9,
                         qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(m.valueAt(x, y), 0, 'g', 17)));
        b.dispA->clearData();
    }

    void pointsWithoutEdgeStayUnstamped()
    {
        // A masked pixel (mu = 1 everywhere) has no edge: its tile keeps the prepared 0,
        // the extremes see only results, and the scan says so once at its end.
        Body b;
        setUp(b, [](int x, int y, double e) { return x == 3 && y == 1 ? 1.0 : 1 + ramp(e, 9003); });
        b.analyzer->Sel2DADEdgeA->setChecked(true);
        bodytest::DebugCapture log;
        runScan(b);
        const Analyzed2DRes& m = b.analyzer->dEdgeMap;
        QCOMPARE(m.valueAt(3, 1), 0.0);
        QVERIFY(std::fabs(m.valueAt(0, 0) - 3) < 1e-9);
        QVERIFY(std::fabs(m.min - 3) < 1e-9);
        QCOMPARE(log.count(QStringLiteral("dEdge: 1 of 8 points without result")), 1);
        QVERIFY(log.has(QStringLiteral("1 no edge")));
        b.dispA->clearData();
    }

    void comparisonAgainstFile()
    {
        Body b;
        setUp(b, [](int x, int y, double e) { return 1 + ramp(e, 9000 + delta(x, y)); });
        setShiftMap(b);
        const QString ref = QDir(dir_.path()).filePath(QStringLiteral("ref0.dat"));
        writeRampFile(ref);
        Analyzer& a = *b.analyzer;
        a.Sel2DADEdgeA->setChecked(true);
        a.DEdgeCompWith->setChecked(true);
        a.DEdgeCWFile->setChecked(true);
        a.selectedNewDEdgeCWFile(ref);
        runScan(b);
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++)
                QVERIFY2(std::fabs(a.dEdgeMap.valueAt(x, y) - (delta(x, y) - cs(x, y))) < 1e-9,
                         qPrintable(QString::number(a.dEdgeMap.valueAt(x, y), 'g', 17)));
        b.dispA->clearData();
    }

    void comparisonAgainstStepKeepsTheFileApart()
    {
        Body b;
        setUp(b, [](int x, int y, double e) { return 1 + ramp(e, 9000 + delta(x, y)); });
        Analyzer& a = *b.analyzer;
        a.Sel2DADEdgeA->setChecked(true);
        a.DEdgeCompWith->setChecked(true);
        a.DEdgeCWStep->setChecked(true);
        runScan(b);
        const Analyzed2DRes& m = a.dEdgeMap;
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++) {
                QVERIFY(std::fabs(m.valueAt(x, y) - delta(x, y)) < 1);
                const double diff = (m.valueAt(x, y) - m.valueAt(0, 0)) - delta(x, y);
                QVERIFY2(std::fabs(diff) <= 0.1 + 1e-9, qPrintable(QString::number(diff, 'g', 17)));
            }

        // Back to the file, none read: the step is not taken in its place.
        a.DEdgeCWFile->setChecked(true);
        bodytest::DebugCapture log;
        runScan(b);
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++)
                QCOMPARE(m.valueAt(x, y), 0.0);
        QCOMPARE(log.count(QStringLiteral("dEdge: 8 of 8 points without result: 8 no comparison spectrum")), 1);

        // At the cursor a failure empties the shown value.
        a.DispDEdge->setText(QStringLiteral("1.5"));
        XafsSpectrum s = b.spectrumInput().xafsSpectrum(0, 0, 0, 0, QStringLiteral("c"),
                                                         b.currentSuggestElm(), false);
        a.analyzeAndShowSpectrum(s, b.currentSuggestElm());
        QTRY_VERIFY(a.DispDEdge->text().isEmpty());
        b.dispA->clearData();
    }

    void residualAbsorption_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::newRow("whole image") << true;
        QTest::newRow("right half only") << false;
    }
    void residualAbsorption()
    {
        QFETCH(bool, whole);
        // (a, J) = (1, 1) on the left half, (2, 0.5) on the right, factor 1: Rest 0 and
        // 1.5, DMut 1 and 0.5, Rati 0 and 0.75 with m = 0.
        Body b;
        setUp(b, [](int x, int, double e) { return x < 2 ? 1 + ramp(e, 9000) : 2 + 0.5 * ramp(e, 9000); });
        setShiftMap(b);
        if (!whole)
            b.dispA->setSelectedArea(2, 0, kW, kH);
        b.analyzer->Sel2DARAA->setChecked(true);
        runScan(b);
        const Analyzer& a = *b.analyzer;
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++) {
                const bool scanned = whole || x >= 2;
                const double D = !scanned ? 0 : x < 2 ? 1 : 0.5;
                const double R = !scanned ? 0 : x < 2 ? 0 : 1.5;
                const double Q = !scanned ? 0 : x < 2 ? 0 : 0.75;
                QVERIFY(std::fabs(a.dMutMap.valueAt(x, y) - D) < 1e-9);
                QVERIFY(std::fabs(a.restMap.valueAt(x, y) - R) < 1e-9);
                QVERIFY2(std::fabs(a.ratiMap.valueAt(x, y) - Q) < 1e-9,
                         qPrintable(QString::number(a.ratiMap.valueAt(x, y), 'g', 17)));
            }
        b.dispA->clearData();
    }

    void featureValues()
    {
        QFile::remove(QStringLiteral("fvMap.png"));
        QFile::remove(QStringLiteral("fvHMap.png"));
        Body b;
        setUp(b, whiteLine);
        b.analyzer->Sel2DAFVA->setChecked(true);
        runScan(b);
        const FVData& d = b.analyzer->fvData;
        QCOMPARE(d.dM.size(), kW * kH);
        // Scan order: rows, each from the left. dM = the five-point mean at the peak,
        // 1 + height * (1/3 + 2/3 + 1 + 2/3 + 1/3) / 5, over a pre line at 0; dE12 =
        // the dip's minimum, the first point 1 eV past the peak rising twice, less 9005.
        int i = 0;
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++, i++) {
                QVERIFY2(std::fabs(d.dM.at(i) - (1 + 0.6 * height(x))) < 1e-9,
                         qPrintable(QString::number(d.dM.at(i), 'g', 17)));
                QCOMPARE(d.dE12.at(i), dipAt(y) - 9005);
            }
        QVERIFY(std::fabs(d.dMMin - 1.3) < 1e-9);
        QVERIFY(std::fabs(d.dMMax - 1.75) < 1e-9);
        QCOMPARE(d.dE12Min, 15.0);
        QCOMPARE(d.dE12Max, 17.0);

        QImage map, hmap;
        QVERIFY(map.load(QStringLiteral("fvMap.png")));
        QVERIFY(hmap.load(QStringLiteral("fvHMap.png")));
        QCOMPARE(map.size(), QSize(512, 512));
        QCOMPARE(hmap.size(), QSize(512, 512));
        // The smallest dM and the largest dE12 (bottom row, left) sit at (0, 0).
        QCOMPARE(map.pixel(0, 0), qRgb(0, 0, 255));

        const QByteArray map0 = fileBytes(QStringLiteral("fvMap.png"));
        const QByteArray hmap0 = fileBytes(QStringLiteral("fvHMap.png"));
        FVView& v = b.analyzer->fvView;
        v.kernelHW_->setText(QStringLiteral("3"));
        QTest::mouseClick(v.reDraw_, Qt::LeftButton);
        QCOMPARE(fileBytes(QStringLiteral("fvMap.png")), map0);
        QVERIFY(fileBytes(QStringLiteral("fvHMap.png")) != hmap0);

        // The analyzer's button shows the view; its slot redraws it.
        QTest::mouseClick(b.analyzer->showFVMap_, Qt::LeftButton);
        QVERIFY(v.isVisible());
        QFile::remove(QStringLiteral("fvMap.png"));
        b.analyzer->updateFVMap();
        QVERIFY(QFile::exists(QStringLiteral("fvMap.png")));
        v.hide();
        b.dispA->clearData();
    }
};

LUMORA_TEST_MAIN(TestBodyEdgeScan)
#include "tst_BodyEdgeScan.moc"
