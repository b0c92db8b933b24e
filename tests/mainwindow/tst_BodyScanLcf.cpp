// An LCF scan through the main window, the analyzer, its rows and its worker, on a float
// fluorescence stack with regions of known composition; and the fit at the cursor.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "../analysis/LcfTestSupport.h"

#include "AnalyzeProc.h"
#include "Analyzer.h"
#include "BatchKeywords.h"
#include "Body.h"
#include "ImgDispA.h"
#include "LCFReference.h"
#include "LcfFit.h"
#include "XafsFileSelect.h"

#include <QTemporaryDir>

#include <cmath>

namespace {
using namespace lcftest;
using bodytest::image;
using bodytest::resetConfig;
using bodytest::selectArea;

// The grid has 8 * 3 = 24 points, and the two flat columns hold 2 * 3 = 6 of them. The log texts
// checked below, "6 of 24" and "24 of 24", follow from these sizes and change with them.
const int kW = 8, kH = 3;

// Columns 0-1: 0.3 A + 0.7 B. Columns 2-3: 0.6 A + 0.4 B with its edges 2 eV higher,
// which the energy-shift map corrects. Columns 4-5: 0.5 A + 0.5 B with fixed-seed noise.
// Columns 6-7: no sample (flat).
double pixelMu(int x, int y, double E)
{
    if (x < 2)
        return 0.3 * mu(kA, E) + 0.7 * mu(kB, E);
    if (x < 4)
        return 0.6 * mu(kA, E - 2) + 0.4 * mu(kB, E - 2);
    if (x < 6) {
        // The seed depends on pixel and energy alone, so a repeated call gives the same noise
        // whatever order the images are filled in.
        Noise noise(uint64_t(1000 + 17 * x + 101 * y) * 7919 + uint64_t(std::lround(E * 2)));
        noise.uniform();
        return 0.5 * mu(kA, E) + 0.5 * mu(kB, E) + 0.005 * noise.normal();
    }
    // A constant has no edge to normalise on, so a fit here must give no result.
    return 1.0;
}

double expectedFractionA(int x)
{
    // Columns 6-7 would also get 0.5 here; scanOfKnownRegions leaves them before it asks.
    return x < 2 ? 0.3 : x < 4 ? 0.6 : 0.5;
}

// dir is declared before body, so the window is destroyed first and the reference files exist for
// as long as it does.
struct ScanRig {
    QTemporaryDir dir;
    Body body;
    QString fileA, fileB;

    ScanRig()
    {
        for (int k = 0; k < kPoints; k++) {
            const double e = kE0 + kStep * k;
            // One image per energy. e is captured by value, and the pixel holds the absorption
            // itself, which is why fluorescence is chosen and I0 switched off below.
            body.i1Images << image(kW, kH, e, [=](int x, int y) { return pixelMu(x, y, e); });
        }
        body.imgW = kW;
        body.imgH = kH;
        body.FluoType->setChecked(true);
        body.UseI0->setChecked(false);
        // Zero widths keep each point to its own pixel; a wider box would mix neighbouring
        // regions, such as columns 1 and 2.
        for (QLineEdit* f : {body.vHWidth_, body.vVWidth_, body.aHWidth_, body.aVWidth_})
            f->setText(QStringLiteral("0"));
        selectArea(body, 0, 0, kW, kH);

        AnalyzeCond ac;
        // The map gets its grid, the whole image at bin 0, before the loop below fills it pixel by
        // pixel.
        ac.set(kW, kH, 0, 0, QRectF(0, 0, kW, kH));
        body.eShiftMap.setAnalyzeCond(ac);
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++)
                body.eShiftMap.setData(x, y, 0, 0, (x == 2 || x == 3) ? 2.0 : 0.0);

        fileA = dir.filePath("a.dat");
        fileB = dir.filePath("b.dat");
        writeTwoColumns(fileA, gridOf([](double E) { return mu(kA, E); }));
        writeTwoColumns(fileB, gridOf([](double E) { return mu(kB, E); }));
        Analyzer* an = body.analyzer;
        an->Sel2DAMLCFA->setChecked(true);
        // Row 0 is reference A and row 1 reference B; the tests read the maps and the cursor's
        // percentages in that order. The second argument is the row's energy shift.
        an->lcfRefs.at(0)->setStd(true, 0, fileA, "0");
        an->lcfRefs.at(1)->setStd(true, 0, fileB, "0");
    }

    ~ScanRig() { body.dispA->clearData(); }

    XafsSpectrum pointSpectrum(int ix, int iy)
    {
        return body.spectrumInput().xafsSpectrum(ix, iy, 0, 0,
                                                 QStringLiteral("Body-AaP-%1-%2").arg(ix).arg(iy),
                                                 body.currentSuggestElm(), false);
    }

    // Fits one point directly, without the scan, from the window's current settings: the spectrum
    // is cut to the LCF range first and then fitted. Call it with the settings the scan ran with,
    // or the comparison means nothing.
    AnalyzeAnswer oracle(int ix, int iy)
    {
        const AnalyzeSettings st = body.analyzer->currentSettings();
        return lcfFit(Analyzer::limitToLcfRange(pointSpectrum(ix, iy), st.lcfLo, st.lcfHi), st.refs,
                      st.lcfLo, st.lcfHi, body.currentSuggestElm(), true);
    }

    void scan()
    {
        // The spy is set up before the start so that it catches every completion signal; exactly
        // one is expected, with the scan's code 118.
        QSignalSpy done(&body, &Body::finishBatchExec);
        body.start2DAnalysis(QString());
        QVERIFY(body.analysing2D);
        QTRY_VERIFY_WITH_TIMEOUT(!body.analysing2D, 60000);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.first().first().toInt(), 118);
    }
};

// Needed beside the comparisons with the oracle, because QCOMPARE can take two NaNs as equal.
bool noNaN(const Analyzed2DRes& m)
{
    for (double v : m.data)
        if (std::isnan(v))
            return false;
    return true;
}
}

class TestBodyScanLcf : public QObject {
    Q_OBJECT
private slots:
    void init() { resetConfig(); }
    void cleanupTestCase() { resetConfig(); }

    void scanOfKnownRegions()
    {
        ScanRig rig;
        bodytest::MessageLog log;
        rig.scan();
        Analyzer* an = rig.body.analyzer;
        // Each row has two maps: index 0 is compared with lcfDMut and index 1 with lcfFractions.
        const Analyzed2DRes& shareA = *an->lcfRefs.at(0)->maps.at(0);
        const Analyzed2DRes& fracA = *an->lcfRefs.at(0)->maps.at(1);
        const Analyzed2DRes& fracB = *an->lcfRefs.at(1)->maps.at(1);
        QCOMPARE(fracA.name, QStringLiteral("LCF Ref 2"));
        for (int y = 0; y < kH; y++) {
            for (int x = 0; x < kW; x++) {
                const AnalyzeAnswer want = rig.oracle(x, y);
                if (x >= 6) {
                    QVERIFY(!want.isResult());
                    // QCOMPARE on doubles is relative, so against 0.0 nothing but a zero passes:
                    // an unfitted point must leave zero in the maps.
                    QCOMPARE(fracA.valueAt(x, y), 0.0);
                    QCOMPARE(shareA.valueAt(x, y), 0.0);
                    QCOMPARE(an->zansaMap.valueAt(x, y), 0.0);
                    continue;
                }
                QVERIFY(want.isResult());
                // The noise of columns 4-5 moves the fitted fractions, so they get 0.02 where the
                // noiseless columns must agree within 1e-5.
                const double tol = x < 4 ? 1e-5 : 0.02;
                QVERIFY2(std::fabs(fracA.valueAt(x, y) - expectedFractionA(x)) < tol,
                         qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(fracA.valueAt(x, y))));
                QVERIFY(std::fabs(fracB.valueAt(x, y) - (1 - expectedFractionA(x))) < tol);
                // The tolerances above check the fit against the known mixture; these three check
                // that the scan stored the numbers a direct fit gives.
                QCOMPARE(fracA.valueAt(x, y), want.lcfFractions.at(0));
                QCOMPARE(shareA.valueAt(x, y), want.lcfDMut.at(0));
                QCOMPARE(an->zansaMap.valueAt(x, y), want.z);
            }
        }
        // The cast gives all list elements one pointer type, which the range-for needs to deduce
        // the list.
        for (const Analyzed2DRes* m : {&shareA, &fracA, &fracB, static_cast<const Analyzed2DRes*>(&an->zansaMap)})
            QVERIFY(noNaN(*m));
        // The curve shown is the scan's last fit, normalised as a fit at the cursor is.
        AnalyzeAnswer last = rig.oracle(5, kH - 1);
        // Columns 6-7 of the last row fail, so the last successful fit is at (5, 2).
        QVERIFY(last.hasFit);
        // Run before the comparison so that the oracle's curve has its normalised forms too.
        last.finishFitted();
        const XafsSpectrum& shown = an->fittedSpectrum;
        QVERIFY(shown.points == last.fitted.points);
        QVERIFY(!shown.normalized.points.isEmpty());
        QVERIFY(shown.normalized.points == last.fitted.normalized.points);
        QVERIFY(shown.dblNormalized.points == last.fitted.dblNormalized.points);
        QCOMPARE(shown.midx, last.fitted.midx);
        QCOMPARE(shown.dMut, last.fitted.dMut);
        QCOMPARE(log.count(QStringLiteral("LCF scan:")), 1);
        QVERIFY(log.contains(QStringLiteral("LCF scan: 6 of 24 points not fitted")));
    }

    void identicalReferencesFailEveryPoint()
    {
        ScanRig rig;
        // Both rows now hold the same curve, so any split between them fits equally well and the
        // fit is singular even at pixels with a good edge.
        rig.body.analyzer->lcfRefs.at(1)->setStd(true, 0, rig.fileA, "0");
        bodytest::MessageLog log;
        rig.scan();
        Analyzer* an = rig.body.analyzer;
        for (int r = 0; r < 2; r++)
            for (const Analyzed2DRes* m : an->lcfRefs.at(r)->maps) {
                QVERIFY(noNaN(*m));
                for (double v : m->data)
                    QCOMPARE(v, 0.0);
            }
        QVERIFY(noNaN(an->zansaMap));
        QVERIFY(log.contains(QStringLiteral("LCF scan: 24 of 24 points not fitted")));
        QVERIFY(log.contains(lcfStatusText(AnswerSingular)));
    }

    // At the cursor: a fit fills the rows, a pixel without an edge empties them.
    void atTheCursor()
    {
        ScanRig rig;
        Analyzer* an = rig.body.analyzer;
        bodytest::MessageLog log;
        rig.body.showXafsSpectrum(0, 0);
        // The answer arrives through the event loop, so the text is waited for. Pixel (0, 0) is
        // 0.3 A, shown as 30.00 percent.
        QTRY_VERIFY(!an->lcfRefs.at(0)->R->text().isEmpty());
        const double a = an->lcfRefs.at(0)->R->text().toDouble();
        const double b = an->lcfRefs.at(1)->R->text().toDouble();
        QCOMPARE(an->lcfRefs.at(0)->R->text(), QStringLiteral("30.00"));
        QCOMPARE(a + b, 100.0);
        QVERIFY(!an->DispZansa->text().isEmpty());
        QVERIFY(!an->lcfRefs.at(1)->T->text().isEmpty());

        rig.body.showXafsSpectrum(7, 0);
        // The rows still show the fit of (0, 0), so waiting for empty text proves that the failed
        // fit cleared them.
        QTRY_VERIFY(an->lcfRefs.at(0)->R->text().isEmpty());
        QVERIFY(an->lcfRefs.at(1)->T->text().isEmpty());
        QVERIFY(an->DispZansa->text().isEmpty());
        // Two cursor fits have run, and one of them logs a line.
        QCOMPARE(log.count(QStringLiteral("LCF: ")), 1);
    }

    // Without the energy-shift map the shifted region needs dE -2; the fit reads the rows
    // the same whether their curves were computed before or at that shift.
    void cursorShiftOrder()
    {
        ScanRig rig;
        Analyzer* an = rig.body.analyzer;
        rig.body.eShiftMap.clear();
        for (int pass = 0; pass < 2; pass++) {
            an->lcfRefs.at(0)->setStd(true, -2, rig.fileA, "0");
            an->lcfRefs.at(1)->setStd(true, -2, rig.fileB, "0");
            // Setting the shift does not recompute the curve: in pass 0 normShift is still 0 after
            // setStd asked for -2. The fit of that pass brings it to -2, which pass 1 finds.
            QCOMPARE(an->lcfRefs.at(0)->normShift, pass == 0 ? 0.0 : -2.0);
            // Empties the result, so that the wait below cannot be met by the text of the previous
            // pass.
            an->lcfRefs.at(0)->clearFit();
            rig.body.showXafsSpectrum(3, 1);
            QTRY_VERIFY(!an->lcfRefs.at(0)->R->text().isEmpty());
            QCOMPARE(an->lcfRefs.at(0)->R->text(), QStringLiteral("60.00"));
            QCOMPARE(an->lcfRefs.at(1)->R->text(), QStringLiteral("40.00"));
        }
    }
};

LUMORA_TEST_MAIN(TestBodyScanLcf)
#include "tst_BodyScanLcf.moc"
