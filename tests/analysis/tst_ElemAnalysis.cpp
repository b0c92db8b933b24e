// The element analysis at one spectrum: windows, crossings, region of interest,
// thresholds, background values and the main target, on 1 eV step spectra.
#include "TestCommon.h"

#include "ElemAnalysis.h"
#include "ElemCtrl.h"
#include "EdgeTable.h"

#include <cmath>
#include <functional>

namespace {
// Points at whole eV from e0 to e1 with the values of mu.
XafsSpectrum spectrum(double e0, double e1, const std::function<double(double)>& mu,
                      double eCorr = 0)
{
    Spectrum s;
    for (double e = e0; e <= e1; e += 1)
        s.add(e, mu(e));
    return XafsSpectrum(s, QStringLiteral("S"), 1, 1, eCorr, SuggestElm());
}

// A step of the given height at edge over 1.
std::function<double(double)> step(double edge, double jump)
{
    return [=](double e) { return e > edge ? 1 + jump : 1.0; };
}

// The row defaults, at edge e0.
ElemRowInput row(double e0, double roiStart = 7000, double roiEnd = 7005, bool noNeg = true)
{
    return ElemRowInput{e0, 20, roiStart, roiEnd, 0.1, noNeg};
}

const ElemBgValues kBg{0, 0, -1, -1};

QList<double> entries(const ElemsAnswer& a, int i)
{
    return {a.elemDMut0.value(i),    a.elemDMutN.value(i), a.elemMutPlus.value(i),
            a.elemMutMinus.value(i), a.elemDE.value(i),    a.elemROI.value(i),
            a.elemNROI.value(i)};
}

bool near(double a, double b)
{
    return std::abs(a - b) < 1e-9 * std::max(1.0, std::abs(b));
}
}

class TestElemAnalysis : public QObject {
    Q_OBJECT
private slots:
    // One row: dMut0, MP, MM, DE, ROI, NROI and the raw jump.
    void oneRow_data()
    {
        QTest::addColumn<double>("jump");
        QTest::addColumn<ElemRowInput>("in");
        QTest::addColumn<QList<double>>("expected");  // dMut0 MP MM DE ROI NROI raw
        QTest::newRow("jump under threshold") << 0.05 << row(7112.5)
                                              << QList<double>{0, 0, 0, 0, -1, -1, 0.05};
        // One crossing at E0 between two points; ROI over 7120..7124.
        QTest::newRow("jump 1, edge between points")
            << 1.0 << row(7112.5, 7120, 7125) << QList<double>{1, 2, 1, 0, 1, 1, 1};
        // A window outside the spectrum selects its first point: ROI over no point.
        QTest::newRow("ROI before the points") << 1.0 << row(7112.5)
                                               << QList<double>{1, 2, 1, 0, 0, 0, 1};
        // Reversed ROI window.
        QTest::newRow("ROI reversed") << 1.0 << row(7112.5, 7125, 7120)
                                      << QList<double>{1, 2, 1, 0, 0, 0, 1};
    }
    void oneRow()
    {
        QFETCH(double, jump);
        QFETCH(ElemRowInput, in);
        QFETCH(QList<double>, expected);
        const ElemsAnswer a =
            elemAnalysis(spectrum(7050, 7200, step(7112.5, jump)), {in}, 0, kBg, true);
        const QList<double> got = {a.elemDMut0.value(0),    a.elemMutPlus.value(0),
                                   a.elemMutMinus.value(0), a.elemDE.value(0),
                                   a.elemROI.value(0),      a.elemNROI.value(0),
                                   a.elemDMutRaw.value(0)};
        for (int i = 0; i < got.size(); i++)
            QVERIFY2(near(got.at(i), expected.at(i)),
                     qPrintable(QStringLiteral("entry %1: %2").arg(i).arg(got.at(i))));
        for (const QList<double>* l : {&a.elemDMutRaw, &a.elemDMut0, &a.elemDMutN,
                                       &a.elemMutPlus, &a.elemMutMinus, &a.elemDE,
                                       &a.elemROI, &a.elemNROI})
            QCOMPARE(l->size(), 1);
    }

    // Background values by list: the jump value goes into three lists.
    void backgroundValuesByList()
    {
        const ElemBgValues bg{0.25, 3, -7, -9};
        const ElemsAnswer a =
            elemAnalysis(spectrum(7050, 7200, step(7112.5, 0.05)), {row(7112.5)}, 0, bg, true);
        QCOMPARE(a.elemDMut0.value(0), 0.25);
        QCOMPARE(a.elemMutPlus.value(0), 0.25);
        QCOMPARE(a.elemMutMinus.value(0), 0.25);
        QCOMPARE(a.elemDE.value(0), 3.0);
        QCOMPARE(a.elemROI.value(0), -7.0);
        QCOMPARE(a.elemNROI.value(0), -9.0);
        // The main target under its threshold divides by the background jump.
        QCOMPARE(a.elemDMutN.value(0), 1.0);
        // A NaN jump fails the threshold test too.
        ElemRowInput nanTh = row(7112.5);
        nanTh.thDMut = std::nan("");
        const ElemsAnswer b =
            elemAnalysis(spectrum(7050, 7200, step(7112.5, 1)), {nanTh}, 0, bg, true);
        QCOMPARE(b.elemDMut0.value(0), 0.25);
    }

    // A negative ROI with and without NoNeg; the jump and DE stay measured.
    void negativeRoi_data()
    {
        QTest::addColumn<bool>("noNeg");
        QTest::addColumn<double>("roi");
        QTest::addColumn<double>("nroi");
        QTest::newRow("NoNeg on") << true << -1.0 << -1.0;
        QTest::newRow("NoNeg off") << false << -0.5 << -0.5;
    }
    void negativeRoi()
    {
        QFETCH(bool, noNeg);
        QFETCH(double, roi);
        QFETCH(double, nroi);
        auto mu = [](double e) { return e >= 7060 && e < 7065 ? 0.5 : step(7112.5, 1)(e); };
        const ElemsAnswer a = elemAnalysis(spectrum(7050, 7200, mu),
                                           {row(7112.5, 7060, 7065, noNeg)}, 0, kBg, true);
        QCOMPARE(a.elemROI.value(0), roi);
        QCOMPARE(a.elemNROI.value(0), nroi);
        QCOMPARE(a.elemDMut0.value(0), 1.0);
        QCOMPARE(a.elemDE.value(0), 0.0);
    }

    // A dip and a recovery inside E0 +- D: DE is the mean of both crossings less E0.
    void twoCrossings()
    {
        auto mu = [](double e) {
            if (e >= 7105 && e <= 7108)
                return 2.0;
            return e > 7112.5 ? 2.0 : 1.0;
        };
        const ElemsAnswer a =
            elemAnalysis(spectrum(7050, 7200, mu), {row(7112.5)}, 0, kBg, true);
        QCOMPARE(a.elemDE.value(0), (7104.5 + 7112.5) / 2 - 7112.5);
        // A falling pair is no crossing.
        auto falling = [](double e) { return e > 7112.5 ? 2.0 : (e > 7100 && e < 7104 ? 1.8 : 1.0); };
        const ElemsAnswer b =
            elemAnalysis(spectrum(7050, 7200, falling), {row(7112.5)}, 0, kBg, true);
        QCOMPARE(b.elemDE.value(0), (7100.5 + 7112.5) / 2 - 7112.5);
    }

    // On a ramp mu = E: a window end exactly on a midpoint takes the upper point, the MP
    // and MM windows hold both ends, the ROI window leaves its last index out.
    void windowEnds()
    {
        ElemRowInput in{7112, 20.5, 7120, 7125, -1e9, false};
        const ElemsAnswer a =
            elemAnalysis(spectrum(7050, 7200, [](double e) { return e; }), {in}, 0, kBg, true);
        const double mp = (7133 + 7153) / 2.0;  // idx(7132.5) is 7133, idx(7153) is 7153
        const double mm = (7071 + 7092) / 2.0;  // idx(7071) is 7071, idx(7091.5) is 7092
        QCOMPARE(a.elemMutPlus.value(0), mp);
        QCOMPARE(a.elemMutMinus.value(0), mm);
        QCOMPARE(a.elemROI.value(0), (7120 + 7124) / 2.0 - mm);  // 7120..7124, five terms
        QCOMPARE(a.elemNROI.value(0), a.elemROI.value(0) / (mp - mm));
    }

    // Two rows with equal edges give identical entries; the main target normalises.
    void rowsAndMainTarget_data()
    {
        QTest::addColumn<double>("feJump");
        QTest::addColumn<int>("mainT");
        QTest::addColumn<double>("feN");
        QTest::addColumn<double>("niN");
        QTest::newRow("Fe main, 0.5") << 0.5 << 0 << 1.0 << 2.0;
        QTest::newRow("Ni main") << 0.5 << 1 << 0.5 << 1.0;
        // Fe under its threshold: dMut0 is the background 0, the divisor 1.
        QTest::newRow("Fe main, 0") << 0.0 << 0 << 0.0 << 1.0;
        QTest::newRow("no main target") << 0.5 << -1 << 0.5 << 1.0;
        QTest::newRow("main target past the rows") << 0.5 << 2 << 0.5 << 1.0;
    }
    void rowsAndMainTarget()
    {
        QFETCH(double, feJump);
        QFETCH(int, mainT);
        QFETCH(double, feN);
        QFETCH(double, niN);
        auto mu = [=](double e) {
            return 1 + (e > 7112.5 ? feJump : 0) + (e > 8333.5 ? 1.0 : 0);
        };
        const ElemsAnswer a = elemAnalysis(spectrum(7050, 8450, mu),
                                           {row(7112.5), row(8333.5)}, mainT, kBg, true);
        QCOMPARE(a.elemDMutN.size(), 2);
        QVERIFY(near(a.elemDMutN.at(0), feN));
        QVERIFY(near(a.elemDMutN.at(1), niN));

        const ElemsAnswer same = elemAnalysis(spectrum(7050, 8450, mu),
                                              {row(8333.5), row(8333.5)}, mainT, kBg, true);
        QCOMPARE(entries(same, 0), entries(same, 1));
    }

    // No point, or a single one: every row takes the background values.
    void tinySpectra_data()
    {
        QTest::addColumn<int>("points");
        QTest::newRow("0 points") << 0;
        QTest::newRow("1 point") << 1;
    }
    void tinySpectra()
    {
        QFETCH(int, points);
        const XafsSpectrum s = spectrum(7112, 7112 + points - 1, step(7000, 1));
        QCOMPARE(int(s.points.size()), points);
        const ElemsAnswer a = elemAnalysis(s, {row(7112.5), row(8333)}, 0, kBg, true);
        for (int i = 0; i < 2; i++) {
            QCOMPARE(a.elemDMutRaw.value(i, 9), 0.0);
            QCOMPARE(entries(a, i), QList<double>({0, 0, 0, 0, 0, -1, -1}));
        }
        const ElemsAnswer none = elemAnalysis(s, {}, 0, kBg, true);
        QVERIFY(none.elemDMutRaw.isEmpty() && none.elemDMutN.isEmpty());
    }

    // The windows follow the spectrum's own shift, not its energy correction.
    void shift()
    {
        const QList<ElemRowInput> rows = {row(7112.5, 7120, 7125), row(7112.5)};
        auto mu = [](double e) { return e >= 7105 && e <= 7108 ? 2.0 : step(7112.5, 1)(e); };
        const ElemsAnswer plain = elemAnalysis(spectrum(7050, 7200, mu), rows, 0, kBg, true);

        XafsSpectrum moved =
            spectrum(7055, 7205, [&](double e) { return mu(e - 5); });
        moved.useShift = true;
        moved.shift = 5;
        const ElemsAnswer shifted = elemAnalysis(moved, rows, 0, kBg, true);
        for (int i = 0; i < rows.size(); i++)
            QCOMPARE(entries(shifted, i), entries(plain, i));

        const ElemsAnswer corrected =
            elemAnalysis(spectrum(7050, 7200, mu, 5), rows, 0, kBg, true);
        for (int i = 0; i < rows.size(); i++)
            QCOMPARE(entries(corrected, i), entries(plain, i));
    }

    // A threshold below 0 lets a zero jump through: NROI is 0/0, and the row shows the
    // first five characters of it.
    void zeroJumpThroughNegativeThreshold()
    {
        ElemRowInput in = row(7112.5, 7120, 7125);
        in.thDMut = -1;
        const ElemsAnswer a =
            elemAnalysis(spectrum(7050, 7200, [](double) { return 1.0; }), {in}, 0, kBg, true);
        QCOMPARE(a.elemDMut0.value(0), 0.0);
        QVERIFY(!std::isfinite(a.elemNROI.value(0)));
        loadVictoreenTable();
        ElemCtrl r;
        r.setNROI(a.elemNROI.value(0));
        QCOMPARE(r.NROI->text(), QStringLiteral("nan"));
    }
};

LUMORA_TEST_MAIN(TestElemAnalysis)
#include "tst_ElemAnalysis.moc"
