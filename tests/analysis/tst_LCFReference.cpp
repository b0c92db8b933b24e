/*
 * Tests one reference row of a mixture fit, from the widgets the user edits to the copy that
 * refInput() hands to fitLcf(). Synthetic reference files and a sample with known fractions make a
 * whole pass checkable: a row loads its file, takes an energy shift and a background choice, and
 * the fit of two such rows must return 0.3 and 0.7. Several tests are about order, since curves
 * may be computed before or after the shift is set. Signals are counted to see which actions a
 * listener hears of.
 */
#include "TestCommon.h"

#include "LCFReference.h"
#include "LcfTestSupport.h"
#include "XafsFileSelect.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

namespace {
// Two reference files and a 0.3/0.7 mixture of them whose edges lie 2 eV below theirs.
struct RowFixture {
    QTemporaryDir dir;
    QString fileA, fileB;
    XafsSpectrum sample;

    // dE is the shift a row needs to bring its reference onto the sample: the mixture is built
    // with -dE, and the tests that check for 0.3 and 0.7 give their rows the same dE.
    explicit RowFixture(double dE = 2)
    {
        fileA = dir.filePath("a.dat");
        fileB = dir.filePath("b.dat");
        lcftest::writeTwoColumns(fileA, lcftest::gridOf([](double E) { return lcftest::mu(lcftest::kA, E); }));
        lcftest::writeTwoColumns(fileB, lcftest::gridOf([](double E) { return lcftest::mu(lcftest::kB, E); }));
        sample = lcftest::sample(lcftest::mixture({lcftest::kA, lcftest::kB}, {0.3, 0.7}, -dE));
    }

    // Both rows are read through refInput() at the moment of the call, so a later edit counts only
    // after a new fit(). The order a, b is also the order of the fractions and of statusRow.
    AnalyzeAnswer fit(const LCFReference& a, const LCFReference& b) const
    {
        return fitLcf(sample, {a.refInput(), b.refInput()}, 0, 30000, SuggestElm(), true,
                      LcfVariant::Lcf);
    }
};

// Sets the Use box so that it toggles whatever its initial state.
void useRow(LCFReference& r, bool on)
{
    r.XFS->setUse(!on);
    r.XFS->setUse(on);
}

// setText() does not emit editingFinished, which the row acts on, so it is emitted by hand.
void typeDeltaE(LCFReference& r, const QString& v)
{
    r.DeltaE->setText(v);
    emit r.DeltaE->editingFinished();
}

bool near(const QList<double>& a, const QList<double>& b, double tol)
{
    if (a.size() != b.size())
        return false;
    // Written as a negated <= so that a NaN, for which the comparison is false, counts as a
    // mismatch.
    for (int i = 0; i < a.size(); ++i)
        if (!(std::fabs(a[i] - b[i]) <= tol))
            return false;
    return true;
}
}

class TestLCFReference : public QObject {
    Q_OBJECT
private slots:
    void construction()
    {
        LCFReference r;
        QCOMPARE(r.windowTitle(), QStringLiteral("LCFReference"));
        QVERIFY(r.XFS->Use->isVisibleTo(&r));
        QVERIFY(r.useShift);
        QCOMPARE(r.shift, 0.0);
        QCOMPARE(r.eCorr, 0.0);
        QCOMPARE(r.fraction, 0.0);
        QVERIFY(!r.use);
        QCOMPARE(r.maps.size(), 2);
        QCOMPARE(r.maps.at(0)->name, QStringLiteral("LCF Ref 1"));
        QCOMPARE(r.maps.at(1)->name, QStringLiteral("LCF Ref 2"));
        QCOMPARE(r.DeltaE->text(), QStringLiteral("0"));
        QVERIFY(!r.IsVictreen->isChecked());
        QCOMPARE(r.Show->text(), QString());
        QVERIFY(r.Show->styleSheet().startsWith(QStringLiteral("::indicator:unchecked")));
        QCOMPARE(r.DeltaE->maximumWidth(), 60);
        QCOMPARE(r.T->maximumWidth(), 80);
    }

    void loadingAFile()
    {
        LCFReference r;
        QSignalSpy selected(&r, &LCFReference::newFileSelected);
        r.XFS->load(lumoratest::dataPath("cu_std.dat"));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(r.XFS->Selected->styleSheet(), XafsFileSelect::validStyle);
        QCOMPARE(r.DMut->text(), QString::number(r.dMut, 'g', 6));
        QCOMPARE(r.MidE->text(), QString::number(r.midx, 'g', 6));
        // The window is in eV around the copper K edge, near 8979 eV.
        QVERIFY(r.midx > 8975 && r.midx < 8995);
        const QString dmut = r.DMut->text();
        const QString mid = r.MidE->text();

        // A new background renormalises but leaves the shown values.
        r.IsVictreen->setChecked(true);
        QCOMPARE(r.preLinear, 0);
        QCOMPARE(r.DMut->text(), dmut);
        QCOMPARE(r.MidE->text(), mid);
        QCOMPARE(selected.count(), 1);

        // A file that cannot be read as a spectrum turns the field to the invalid style and sends
        // no signal, but the last values shown and the file mark stay. captureForARequest() builds
        // on that mark.
        r.XFS->load(lumoratest::dataPath("not_a_spectrum.dat"));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(r.XFS->Selected->styleSheet(), XafsFileSelect::invalidStyle);
        QCOMPARE(r.DMut->text(), dmut);
        QVERIFY(r.XFS->fileSet);
    }

    void deltaEAndUse()
    {
        LCFReference r;
        QSignalSpy delta(&r, &LCFReference::newDeltaE);
        r.DeltaE->setText(QStringLiteral("2"));
        emit r.DeltaE->editingFinished();
        QCOMPARE(delta.count(), 1);
        QCOMPARE(r.shift, 2.0);
        QCOMPARE(r.eCorr, 2.0);
        r.DeltaE->setText(QStringLiteral("x"));
        emit r.DeltaE->editingFinished();
        QCOMPARE(r.shift, 0.0);

        r.XFS->setUse(false);
        QVERIFY(!r.use);
        r.XFS->setUse(true);
        QVERIFY(r.use);
    }

    void setStd_data()
    {
        QTest::addColumn<QString>("isVic");
        QTest::addColumn<bool>("victoreen");
        QTest::newRow("vic") << "vic" << true;
        QTest::newRow("VIC") << "VIC" << true;
        QTest::newRow("1") << "1" << true;
        // An empty text selects the Victoreen background as well; of the numbers here 1 does,
        // while 0 and -2 do not.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("-2") << "-2" << false;
        QTest::newRow("lin") << "lin" << false;
    }

    void setStd()
    {
        QFETCH(QString, isVic);
        QFETCH(bool, victoreen);
        LCFReference r;
        r.XFS->setUse(false);
        QSignalSpy delta(&r, &LCFReference::newDeltaE);
        QSignalSpy selected(&r, &LCFReference::newFileSelected);
        r.setStd(true, 1.5, lumoratest::dataPath("cu_std.dat"), isVic);
        QCOMPARE(r.IsVictreen->isChecked(), victoreen);
        QCOMPARE(r.preLinear, victoreen ? 0 : 1);
        QCOMPARE(selected.count(), 1);
        QVERIFY(r.use);
        QVERIFY(r.XFS->Use->isChecked());
        QCOMPARE(r.DeltaE->text(), QStringLiteral("1.5"));
        QCOMPARE(r.shift, 1.5);
        QCOMPARE(r.eCorr, 1.5);
        // setStd() changes the shift and its text without newDeltaE, so a listener hears of the
        // whole change through the single newFileSelected.
        QCOMPARE(delta.count(), 0);
    }

    void fitValues_data()
    {
        QTest::addColumn<double>("f");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.1234") << 0.1234 << "12.34";
        // The fraction is shown in percent with two decimals, padded to at least five characters:
        // 0.05 gives " 5.00", while 100.00 needs six and is not cut.
        QTest::newRow("0.05") << 0.05 << " 5.00";
        QTest::newRow("1") << 1.0 << "100.00";
    }

    void fitValues()
    {
        QFETCH(double, f);
        QFETCH(QString, shown);
        LCFReference r;
        r.setFraction(f);
        QCOMPARE(r.fraction, f);
        QCOMPARE(r.R->text(), shown);
        r.setMut(0.123456789);
        QCOMPARE(r.T->text(), QStringLiteral("0.123457"));
    }

    // The fits read a row the same whether its shift was set before or after its curves
    // were computed.
    void deltaEBeforeOrAfterLoading()
    {
        RowFixture fx;
        LCFReference before, after, b;
        typeDeltaE(before, "2");
        before.XFS->load(fx.fileA);
        after.XFS->load(fx.fileA);
        typeDeltaE(after, "2");
        for (LCFReference* r : {&before, &after, &b})
            useRow(*r, true);
        b.XFS->load(fx.fileB);
        typeDeltaE(b, "2");
        // normShift is the shift in force when the curves were computed: typing 2 before loading
        // gives 2, typing it afterwards leaves 0. Both rows must still fit alike, so the computed
        // curves cannot be used without regard to normShift.
        QCOMPARE(before.normShift, 2.0);
        QCOMPARE(after.normShift, 0.0);
        const AnalyzeAnswer r1 = fx.fit(before, b), r2 = fx.fit(after, b);
        QVERIFY(r1.isResult() && r2.isResult());
        QVERIFY(near(r1.lcfFractions, r2.lcfFractions, 1e-12));
        QVERIFY(near(r1.lcfFractions, {0.3, 0.7}, 1e-9));
    }

    void setStdTwice_data()
    {
        QTest::addColumn<QString>("isVic");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("linear") << "0" << 1e-12;
        QTest::newRow("Victoreen") << "" << 1e-6;
    }

    void setStdTwice()
    {
        QFETCH(QString, isVic);
        QFETCH(double, tolerance);
        RowFixture fx(1.5);
        LCFReference a, b;
        QSignalSpy delta(&a, &LCFReference::newDeltaE);
        a.setStd(true, 1.5, fx.fileA, isVic);
        b.setStd(true, 1.5, fx.fileB, isVic);
        const AnalyzeAnswer once = fx.fit(a, b);
        // The rows already carry the shift of 1.5 here; if a repeated call added to it, the edges
        // would lie 1.5 eV off and the fractions would change.
        a.setStd(true, 1.5, fx.fileA, isVic);
        b.setStd(true, 1.5, fx.fileB, isVic);
        const AnalyzeAnswer twice = fx.fit(a, b);
        QCOMPARE(a.DeltaE->text(), QStringLiteral("1.5"));
        QCOMPARE(delta.count(), 0);
        QVERIFY(once.isResult() && twice.isResult());
        QVERIFY(near(once.lcfFractions, twice.lcfFractions, tolerance));
        // An empty isVic is the Victoreen case, which is held to 1e-3 here, against 1e-9 for the
        // linear one.
        QVERIFY(near(once.lcfFractions, {0.3, 0.7}, isVic.isEmpty() ? 1e-3 : 1e-9));
    }

    void victoreenOnAndOffWithAShift()
    {
        RowFixture fx;
        LCFReference a, b;
        for (LCFReference* r : {&a, &b}) {
            useRow(*r, true);
            r->XFS->load(r == &a ? fx.fileA : fx.fileB);
            typeDeltaE(*r, "2");
        }
        const AnalyzeAnswer first = fx.fit(a, b);
        // The first fit uses curves computed at load, before the shift was typed. Switching on and
        // off computes them again with the shift of 2 in force, and the fractions must not move.
        a.IsVictreen->setChecked(true);
        a.IsVictreen->setChecked(false);
        const AnalyzeAnswer back = fx.fit(a, b);
        QVERIFY(first.isResult() && back.isResult());
        QVERIFY(near(first.lcfFractions, back.lcfFractions, 1e-12));
    }

    // The file mark, not a readable file, puts a row into the fits: an unreadable file
    // with Use checked is a reported failure naming the row.
    void captureForARequest()
    {
        RowFixture fx;
        LCFReference a, b;
        a.XFS->load(fx.fileA);
        useRow(a, false);
        useRow(b, true);
        QVERIFY(!a.refInput().use);                 // Use unchecked
        QVERIFY(!b.refInput().use);                 // no file chosen
        useRow(a, true);
        b.XFS->load(fx.fileB);
        QVERIFY(a.refInput().use && b.refInput().use);
        QCOMPARE(a.refInput().spectrum.points, a.points);

        a.XFS->clear();
        QVERIFY(a.refInput().use);                  // Clear keeps the mark
        b.XFS->load(lumoratest::dataPath("not_a_spectrum.dat"));
        QVERIFY(b.XFS->fileSet);
        const LcfRefInput in = b.refInput();
        QVERIFY(in.use);
        QVERIFY(in.spectrum.points.isEmpty());
        const AnalyzeAnswer r = fx.fit(a, b);
        QCOMPARE(r.status, int(AnswerEmptyReference));
        // Rows count from 0 in the order given to fit(), so 1 is b; a, whose file field was only
        // cleared, is not the row reported.
        QCOMPARE(r.statusRow, 1);
        useRow(a, false);
        QVERIFY(!a.refInput().use);
    }

    // A copy taken for a request does not follow later edits of the row.
    void copyIsolation()
    {
        RowFixture fx;
        LCFReference a;
        useRow(a, true);
        a.XFS->load(fx.fileA);
        // Taken while the shift is 0 and the background linear. Both are changed in the row
        // afterwards, and the copy must keep the old values and the old curve.
        const LcfRefInput in = a.refInput();
        typeDeltaE(a, "3");
        a.IsVictreen->setChecked(true);
        QCOMPARE(in.spectrum.shift, 0.0);
        QCOMPARE(in.spectrum.preLinear, 1);
        QVERIFY(in.spectrum.normalized.points != a.normalized.points);
    }

    void clearFit()
    {
        LCFReference r;
        r.setFraction(0.25);
        r.setMut(0.5);
        r.clearFit();
        QCOMPARE(r.fraction, 0.0);
        // Cleared results are shown as empty texts, not as 0, so a row without a fit looks
        // different from one whose fraction is 0.
        QVERIFY(r.R->text().isEmpty());
        QVERIFY(r.T->text().isEmpty());
    }
};

LUMORA_TEST_MAIN(TestLCFReference)
#include "tst_LCFReference.moc"
