// The spectrum of a box of pixels as the main window computes it from its form, and its
// display at the current point: marker, energy shift, fields, raw spectrum, the analyzer's
// copy, the re-entry guard and the position signal.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Analyzer.h"
#include "Body.h"
#include "CalibCtrl.h"
#include "CfgFile.h"
#include "ImgDispA.h"
#include "SelectDataFiles.h"

#include <QSignalSpy>

#include <cmath>
#include <functional>

namespace {
using bodytest::MessageLog;
using bodytest::resetConfig;
using bodytest::xs;
using bodytest::ys;

// A float image of w x h with pixel (x, y) = f(x, y), shown over 0 to 1000.
TiffData* image(int w, int h, double energy, const std::function<double(int, int)>& f,
                double expTime = 100)
{
    TiffData* d = bodytest::image(w, h, energy, f, expTime);
    d->min = 0;
    d->max = 1000;
    return d;
}

TiffData* constant(double v, double energy, int w = 5, int h = 5)
{
    return image(w, h, energy, [v](int, int) { return v; });
}

// Hands the images to the window as its loaders would, with an idle loader; each keeps
// the energy it was made with rather than the one the panel assigns.
void loadI1(Body& body, const QList<TiffData*>& images)
{
    for (int i = 0; i < images.size(); ++i) {
        const double e = images.at(i)->energy;
        body.loadedI1(images.at(i), i, int(images.size()), body.i1Serial);
        images.at(i)->energy = e;
    }
    body.finishedLoadI1Files();
}

void loadI0(Body& body, const QList<TiffData*>& images)
{
    for (int i = 0; i < images.size(); ++i) {
        const double e = images.at(i)->energy;
        body.loadedI0(images.at(i), i, int(images.size()), body.i0Serial);
        images.at(i)->energy = e;
    }
    body.finishedLoadI0Files();
}

bool near(const QList<double>& a, const QList<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!(std::fabs(a.at(i) - b.at(i)) <= 1e-9 * std::max(1.0, std::fabs(b.at(i)))))
            return false;
    return true;
}

QString show(const QList<double>& v)
{
    QStringList s;
    for (double d : v)
        s << QString::number(d, 'g', 12);
    return s.join(QLatin1Char(' '));
}

#define COMPARE_LIST(a, b)                                                                  \
    do {                                                                                    \
        const QList<double> a_ = (a), b_ = (b);                                             \
        QVERIFY2(near(a_, b_), qPrintable(show(a_) + QStringLiteral(" != ") + show(b_)));   \
    } while (0)
}

class TestBodySpectrum : public QObject {
    Q_OBJECT
private slots:
    void init() { resetConfig(); }
    void cleanupTestCase() { resetConfig(); }

    // The form's settings reach the formula: I1 of 100 (5 x 5), I0 of 200, optional dark
    // of 5, the box at (1, 1).
    void formSettingsReachTheFormula_data()
    {
        QTest::addColumn<bool>("useI0");
        QTest::addColumn<bool>("fluo");
        QTest::addColumn<bool>("odd");
        QTest::addColumn<bool>("withDark");
        QTest::addColumn<QString>("darkTime");
        QTest::addColumn<QString>("i1Exp");
        QTest::addColumn<QString>("i0Exp");
        QTest::addColumn<int>("hw");
        QTest::addColumn<QString>("bins");
        QTest::addColumn<QList<double>>("energies");
        QTest::addColumn<QList<double>>("mu");
        const QList<double> e3 = {8000, 8010, 8020};
        auto same = [](double v) { return QList<double>{v, v, v}; };
        QTest::newRow("UseI0 off") << false << false << true << false << "50" << "100" << "100"
                                   << 1 << "1" << e3 << same(-std::log(100.0));
        QTest::newRow("UseI0 off, fluorescence") << false << true << true << false << "50" << "100"
                                                 << "100" << 1 << "1" << e3 << same(100.0);
        QTest::newRow("I0") << true << false << true << false << "50" << "100" << "100" << 1 << "1"
                            << e3 << same(std::log(2.0));
        QTest::newRow("I0, fluorescence") << true << true << true << false << "50" << "100" << "100"
                                          << 1 << "1" << e3 << same(0.5);
        // Dark 45 over the box, 50 ms: D1 = 45 / 50 * 100 = 90, D0 = 45 / 50 * 300 = 270.
        QTest::newRow("dark at each exposure") << true << false << true << true << "50" << "100"
                                               << "300" << 1 << "1" << e3
                                               << same(std::log(1530.0 / 810.0));
        QTest::newRow("dark time not a number") << true << false << true << true << "abc" << "100"
                                                << "300" << 1 << "1" << e3 << same(std::log(2.0));
        QTest::newRow("dark time 0") << true << false << true << true << "0" << "100" << "300" << 1
                                     << "1" << e3 << same(std::log(2.0));
        QTest::newRow("dark time inf") << true << false << true << true << "inf" << "100" << "300"
                                       << 1 << "1" << e3 << same(std::log(2.0));
        // A 4 x 4 box around (1, 1) over 9 counted pixels.
        QTest::newRow("OddSquare off") << false << false << false << false << "50" << "100" << "100"
                                       << 1 << "1" << e3 << same(std::log(9.0 / 1600.0));
        QTest::newRow("negative half width") << false << false << true << false << "50" << "100"
                                             << "100" << -1 << "1" << e3 << same(-std::log(100.0));
        QTest::newRow("EBins 2, short last group")
            << true << false << true << false << "50" << "100" << "100" << 1 << "2"
            << QList<double>{8005, 8020} << QList<double>{std::log(2.0), std::log(2.0)};
        QTest::newRow("EBins abc") << true << false << true << false << "50" << "100" << "100" << 1
                                   << "abc" << e3 << same(std::log(2.0));
    }
    void formSettingsReachTheFormula()
    {
        QFETCH(bool, useI0);
        QFETCH(bool, fluo);
        QFETCH(bool, odd);
        QFETCH(bool, withDark);
        QFETCH(QString, darkTime);
        QFETCH(QString, i1Exp);
        QFETCH(QString, i0Exp);
        QFETCH(int, hw);
        QFETCH(QString, bins);
        QFETCH(QList<double>, energies);
        QFETCH(QList<double>, mu);

        Body body;
        loadI1(body, {constant(100, 8000), constant(100, 8010), constant(100, 8020)});
        loadI0(body, {constant(200, 8000)});
        if (withDark)
            body.dark = constant(5, 0);
        body.UseI0->setChecked(useI0);
        body.FluoType->setChecked(fluo);
        body.OddSquare->setChecked(odd);
        QCOMPARE(body.oddSquare, odd);
        body.DarkExpTime->setText(darkTime);
        body.SelectI1Files->ExpTime->setText(i1Exp);
        body.SelectI0Files->ExpTime->setText(i0Exp);
        body.EBins->setText(bins);
        const Spectrum s = body.spectrumAtAPoint(1, 1, hw, hw);
        COMPARE_LIST(xs(s), energies);
        COMPARE_LIST(ys(s), mu);
    }

    // Several I0 images at other energies: I0 interpolated at each I1 energy.
    void i0AtOtherEnergies()
    {
        Body body;
        loadI1(body, {constant(100, 8000), constant(100, 8010)});
        loadI0(body, {constant(100, 7990), constant(300, 8020)});
        const QList<double> got = ys(body.spectrumAtAPoint(2, 2, 0, 0));
        COMPARE_LIST(got, (QList<double>{std::log(500.0 / 300), std::log(700.0 / 300)}));
    }

    // Outside the image there is no spectrum, raw or corrected; a rectangle is the box
    // around its centre.
    void boundsRectAndRaw()
    {
        Body body;
        loadI1(body, {image(5, 4, 8000, [](int x, int y) { return 1 + x + 10 * y; }),
                      constant(50, 8010, 5, 4)});
        body.UseI0->setChecked(false);
        for (const QPoint& p : {QPoint(-1, 0), QPoint(0, -1), QPoint(5, 0), QPoint(0, 4)}) {
            QVERIFY(body.spectrumAtAPoint(p.x(), p.y(), 1, 1).points.isEmpty());
            QVERIFY(body.rawSpectrumAtAPoint(p.x(), p.y(), 1, 1).points.isEmpty());
        }
        const Spectrum raw = body.rawSpectrumAtAPoint(0, 0, 0, 0);
        COMPARE_LIST(xs(raw), (QList<double>{8000, 8010}));
        COMPARE_LIST(ys(raw), (QList<double>{1, 50}));
        COMPARE_LIST(ys(body.spectrumOfARect(0, 0, 2, 2)), ys(body.spectrumAtAPoint(1, 1, 1, 1)));
        COMPARE_LIST(ys(body.spectrumOfARect(1, 1, 4, 3)), ys(body.spectrumAtAPoint(2, 2, 2, 1)));
    }

    // Dark areas set through the panels: each image's level over the area, times the
    // pixel count, comes off its box sum.
    void darkAreasFromThePanels()
    {
        Body body;
        // Row 0 of the I1 images is 10 (the shaded strip), the rest 100.
        auto strip = [](double e) {
            return image(5, 5, e, [](int, int y) { return y == 0 ? 10.0 : 100.0; });
        };
        loadI1(body, {strip(8000), strip(8010)});
        loadI0(body, {constant(200, 8000)});
        body.dispA->setSelectedArea(0, 0, 4, 0);
        emit body.SelectI1Files->setDarkArea();
        QCOMPARE(body.i1DarkAreaVals, (QList<double>{10, 10}));
        COMPARE_LIST(ys(body.spectrumAtAPoint(2, 2, 1, 1)),
                     (QList<double>{std::log(1800.0 / 810), std::log(1800.0 / 810)}));
        // The I0 area over a stack of one image: the second I1 image finds no value.
        body.dispA->setSelectedArea(0, 0, 1, 1);
        emit body.SelectI0Files->setDarkArea();
        QCOMPARE(body.i0DarkAreaVals, (QList<double>{200}));
        COMPARE_LIST(ys(body.spectrumAtAPoint(2, 2, 1, 1)),
                     (QList<double>{1, std::log(1800.0 / 810)}));
        // Images that arrive later get their values when a spectrum needs them.
        body.loadedI1(strip(8020), 2, 3, body.i1Serial);
        QCOMPARE(body.i1DarkAreaVals.size(), 2);
        QCOMPARE(body.spectrumAtAPoint(2, 2, 1, 1).points.size(), 3);
        QCOMPARE(body.i1DarkAreaVals.size(), 3);
    }

    // The display at a pointer position: the point, the energy shift from the map or its
    // fitted surface, the fields, the spectra of both windows and the position signal.
    void showAtThePointer_data()
    {
        QTest::addColumn<double>("px");
        QTest::addColumn<double>("py");
        QTest::addColumn<bool>("quad");
        QTest::addColumn<int>("cx");
        QTest::addColumn<int>("cy");
        QTest::addColumn<double>("shift");
        // Map origin (1, 2) against image origin (3, 5): map cell = point + (2, 3).
        QTest::newRow("map value") << 1.9 << 0.2 << false << 1 << 0 << 3.0 + 0.1 * 3;
        QTest::newRow("fitted surface") << 1.9 << 0.2 << true << 1 << 0 << 1 * 3 + 0.5 * 3 + 0.25;
        QTest::newRow("truncated toward zero") << -0.7 << 0.5 << false << 0 << 0 << 2.0 + 0.1 * 3;
        QTest::newRow("outside the map") << 4.0 << 4.0 << false << 4 << 4 << 0.0;
        QTest::newRow("outside the map, surface") << 4.0 << 4.0 << true << 4 << 4 << 0.0;
    }
    void showAtThePointer()
    {
        QFETCH(double, px);
        QFETCH(double, py);
        QFETCH(bool, quad);
        QFETCH(int, cx);
        QFETCH(int, cy);
        QFETCH(double, shift);

        Body body;
        body.vHWidth_->setText("1");
        body.vVWidth_->setText("2");
        body.UseI0->setChecked(false);
        QList<TiffData*> stack;
        for (int i = 0; i < 30; ++i) {
            const double e = 8900 + 5 * i;
            stack << constant(e < 8980 ? 80 : 8, e);
        }
        stack.first()->offX = 3;
        stack.first()->offY = 5;
        loadI1(body, stack);
        QCOMPARE(body.imgX0, 3);
        QCOMPARE(body.imgY0, 5);
        body.mapX0 = 1;
        body.mapY0 = 2;
        AnalyzeCond ac;
        ac.set(5, 5, 0, 0, QRectF(0, 0, 5, 5));
        body.eShiftMap.setAnalyzeCond(ac);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                body.eShiftMap.setData(c, r, 0, 0, c + 0.1 * r);
        // xx, yy, xy, x, y, constant
        const double k[6] = {0, 0, 0, 1, 0.5, 0.25};
        std::copy(k, k + 6, body.eShiftMap.fit.c);
        body.QuadSurfFittedEShift->setChecked(quad);

        QSignalSpy pos(&body, &Body::currentPosition);
        body.showXafsSpectrum(px, py);
        QCOMPARE(body.curX, cx);
        QCOMPARE(body.curY, cy);
        QCOMPARE(pos.count(), 1);
        QCOMPARE(pos.at(0), (QList<QVariant>{cx, cy, 1, 2}));
        QCOMPARE(body.PosX->text(), QString::asprintf("% 4d", cx));
        QCOMPARE(body.PosY->text(), QString::asprintf("% 4d", cy));
        QCOMPARE(body.EShiftOnTbl->text(), QString::asprintf("%6.3f", shift));

        const XafsSpectrum& t = body.xafsView->target;
        QCOMPARE(t.name, QStringLiteral("body-show"));
        QCOMPARE(t.eCorr, shift);
        COMPARE_LIST(ys(t), ys(body.spectrumAtAPoint(cx, cy, 1, 2)));
        QCOMPARE(t.preLinear, 1);
        QCOMPARE(t.postLinear, 1);
        QCOMPARE(body.EShiftFromStd->text(),
                 QString::asprintf("%5.2f", t.midx - body.xafsView->standard.midx));
        QCOMPARE(body.DMut->text(), QString::number(t.dMut, 'g', 4));
        QCOMPARE(body.DMut->cursorPosition(), 0);
        QCOMPARE(body.SigmaPre->text(), QString::number(t.pre.rms, 'g', 4));
        QCOMPARE(body.SigmaPost->text(), QString::number(t.post.rms, 'g', 4));
        QCOMPARE(body.SigmaPost->cursorPosition(), 0);
        // The raw spectrum: the plain box sums of the same box.
        COMPARE_LIST(ys(body.xafsView->rawSpectrum), ys(body.rawSpectrumAtAPoint(cx, cy, 1, 2)));
        QCOMPARE(body.xafsView->rawSpectrum.points.size(), 30);
        // The analyzer has its own copy, also in its own view.
        COMPARE_LIST(ys(body.analyzer->currentSpectrum), ys(t));
        QCOMPARE(body.analyzer->currentSpectrum.name, QStringLiteral("body-show"));
        COMPARE_LIST(ys(body.analyzer->xafsView()->target), ys(t));
        QVERIFY(!body.inShowXafsSpectrum);
    }

    // The energy marker comes from the displayed stack's current image.
    void energyMarker()
    {
        Body body;
        body.SelectI1Files->setShowLatest(false);
        loadI1(body, {constant(100, 8000), constant(100, 8010), constant(100, 8020)});
        body.SelectI1Files->select(1);
        body.showXafsSpectrum();
        QCOMPARE(body.xafsView->markE, 8010.0);
        // The I0 stack is shown but empty: no marker.
        body.ShowI0->setChecked(true);
        body.showXafsSpectrum();
        QCOMPARE(body.xafsView->markE, -1.0);
        loadI0(body, {constant(200, 7990), constant(200, 7995)});
        body.SelectI0Files->select(1);
        body.showXafsSpectrum();
        QCOMPARE(body.xafsView->markE, 7995.0);
    }

    // Victoreen lines while the calibration's Victoreen background is chosen.
    void victoreenBackground()
    {
        Body body;
        loadI1(body, {constant(100, 8000), constant(90, 8010), constant(80, 8020)});
        body.calibCtrl->TargetBGVictreen->setEnabled(true);
        body.calibCtrl->TargetBGVictreen->setChecked(true);
        body.showXafsSpectrum();
        QCOMPARE(body.xafsView->target.preLinear, 0);
        QCOMPARE(body.xafsView->target.postLinear, 0);
    }

    // Nothing is shown during a two-dimensional analysis, and a display asked for from
    // inside a display returns at once.
    void guards()
    {
        Body body;
        loadI1(body, {constant(100, 8000), constant(90, 8010)});
        QSignalSpy pos(&body, &Body::currentPosition);
        body.analysing2D = true;
        body.showXafsSpectrum(2, 2);
        QCOMPARE(pos.count(), 0);
        QCOMPARE(body.curX, 2);  // the point moves all the same
        body.analysing2D = false;

        int nested = 0;
        QMetaObject::Connection c = connect(body.xafsView, &XafsView::updated, &body, [&] {
            ++nested;
            body.showXafsSpectrum();
        });
        body.showXafsSpectrum();
        disconnect(c);
        QVERIFY(nested > 0);
        QCOMPARE(pos.count(), 1);
        QVERIFY(!body.inShowXafsSpectrum);
        body.showXafsSpectrum();
        QCOMPARE(pos.count(), 2);
    }

    void doubleNormalisationSwitch()
    {
        Body body;
        MessageLog log;
        body.UseDBLNormOnAnal->setChecked(!body.UseDBLNormOnAnal->isChecked());
        body.changedUseDBLNorm(false);
        QVERIFY(log.lines.contains(QStringLiteral("body use dbl-norm false")));
        QVERIFY(log.lines.contains(QStringLiteral("setging xafsView as is false")));
        QVERIFY(!body.useDBLNorm);
        QVERIFY(!body.analyzer->useDBLNorm);
        QVERIFY(!body.xafsView->useDBLNorm);
    }

    void analysedValuesWithoutAMap()
    {
        Body body;
        // No map: the residual-absorption choice before such a scan.
        body.analyzer->ShowDMuT->setChecked(true);
        MessageLog log;
        body.showAnalyzedVals();
        for (const QString& l : log.lines)
            QVERIFY(!l.startsWith(QLatin1String("vals of")));
    }
};

LUMORA_TEST_MAIN(TestBodySpectrum)
#include "tst_BodySpectrum.moc"
