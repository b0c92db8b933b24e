// The analyzer's batch-facing operations on a bare window: which control each value
// reaches, what is left alone, and which signals follow.
#include "TestCommon.h"

#include "Analyzer.h"
#include "LCFReference.h"
#include "XafsView.h"

#include <QSignalSpy>

#include <functional>

using Op = std::function<void(Analyzer&)>;
// Declares the function type to Qt's meta-type system, through which addColumn and QFETCH pass a
// table value. That lets a row hold the calls themselves instead of a code for them.
Q_DECLARE_METATYPE(Op)

class TestAnalyzerModes : public QObject {
    Q_OBJECT
private slots:
    // Each row: the operations in order, then the boxes expected checked and unchecked.
    void modes_data()
    {
        QTest::addColumn<Op>("ops");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QStringList>("off");
        // The second call must not clear what the first one checked: both sub-mode boxes end up on
        // together, under Sel2DA.
        QTest::newRow("LCF then RA add up")
            << Op([](Analyzer& a) { a.selectAnalysisMode(0); a.selectAnalysisMode(1); })
            << QStringList{"Sel2DA", "Sel2DAMLCFA", "Sel2DARAA"} << QStringList{};
        // ShowZ is checked first so that the row can see the image choice move away from it.
        // Unlike the process-maps row below, Sel2DA has to survive here.
        QTest::newRow("sum-up keeps Sel2DA")
            << Op([](Analyzer& a) { a.ShowZ->setChecked(true); a.selectAnalysisMode(3); })
            << QStringList{"SelZZImgProc1_SumUp", "Sel2DA"} << QStringList{"ShowZ"};
        QTest::newRow("process maps") << Op([](Analyzer& a) { a.selectAnalysisMode(4); })
                                      << QStringList{"SelZZImgProc2_ProcMaps"} << QStringList{"Sel2DA"};
        // Neither value belongs to a mode, so the boxes a new analyzer starts with must still
        // stand: Sel2DA on, the other two off.
        QTest::newRow("6 and -1 nothing")
            << Op([](Analyzer& a) { a.selectAnalysisMode(6); a.selectAnalysisMode(-1); })
            << QStringList{"Sel2DA"} << QStringList{"SelZZImgProc2_ProcMaps", "SelZZImgProc1_SumUp"};
        // Main mode 1 ends at the same box as selectAnalysisMode(4). The 2 that follows is unknown
        // and must not undo it.
        QTest::newRow("main mode 1 then 2") << Op([](Analyzer& a) { a.setMainMode(1); a.setMainMode(2); })
                                            << QStringList{"SelZZImgProc2_ProcMaps"} << QStringList{"Sel2DA"};
        // The box is cleared beforehand, because setSubMode(0, 0, true) would be the call that
        // checks it. With main mode 1 it has to stay clear.
        QTest::newRow("sub mode main 1 nothing")
            << Op([](Analyzer& a) { a.Sel2DADEdgeA->setChecked(false); a.setSubMode(1, 0, true); })
            << QStringList{} << QStringList{"Sel2DADEdgeA"};
        // Sub modes run from 0 to 4, so the closing call with 5 finds no box. It must neither fail
        // nor bring the FV box back.
        QTest::newRow("sub mode FV off")
            << Op([](Analyzer& a) { a.setSubMode(0, 4, true); a.setSubMode(0, 4, false); a.setSubMode(0, 5, true); })
            << QStringList{} << QStringList{"Sel2DAFVA"};
        // Checking a sub-mode box does not switch the main mode back: main mode 1 turned Sel2DA
        // off and it stays off.
        QTest::newRow("sub mode leaves Sel2DA off")
            << Op([](Analyzer& a) { a.setMainMode(1); a.setSubMode(0, 1, true); })
            << QStringList{"Sel2DAMLCFA"} << QStringList{"Sel2DA"};
        QTest::newRow("dEdge mode 1, then 3")
            << Op([](Analyzer& a) { a.setDEdgeMode(1); a.setDEdgeMode(3); })
            << QStringList{"DEdgeCompWith"} << QStringList{"DEdgeMidPoint"};
        // Target 1 picks the step. The -1 matches no target, so the step must still be chosen and
        // not fall back to the file.
        QTest::newRow("comp target 1, then -1")
            << Op([](Analyzer& a) { a.setDEdgeCompTarget(1); a.setDEdgeCompTarget(-1); })
            << QStringList{"DEdgeCWStep"} << QStringList{"DEdgeCWFile"};
        QTest::newRow("LCF mode 1") << Op([](Analyzer& a) { a.setLCFMode(1); }) << QStringList{"MLCF"}
                                    << QStringList{};
        QTest::newRow("LCF mode 1 then 2") << Op([](Analyzer& a) { a.setLCFMode(1); a.setLCFMode(2); })
                                           << QStringList{} << QStringList{"MLCF"};
        QTest::newRow("image 9") << Op([](Analyzer& a) { a.selectImage(9); }) << QStringList{"ShowRatio"}
                                 << QStringList{"ShowDEdge"};
        // Value 10 lies one past ShowRatio's 9 and leads to the sum-up box, which also takes the
        // check away from ShowDEdge, the image a new analyzer starts with.
        QTest::newRow("image 10 is sum-up") << Op([](Analyzer& a) { a.selectImage(10); })
                                            << QStringList{"SelZZImgProc1_SumUp"} << QStringList{"ShowDEdge"};
    }

    void modes()
    {
        QFETCH(Op, ops);
        QFETCH(QStringList, on);
        QFETCH(QStringList, off);
        Analyzer a;
        ops(a);
        for (const QString& n : on) {
            // The boxes are looked up by object name. A name that matches no button gives null,
            // and the test on b comes first, so the row fails with that name printed instead of
            // crashing.
            auto* b = a.findChild<QAbstractButton*>(n);
            QVERIFY2(b && b->isChecked(), qPrintable(n));
        }
        for (const QString& n : off) {
            auto* b = a.findChild<QAbstractButton*>(n);
            QVERIFY2(b && !b->isChecked(), qPrintable(n));
        }
    }

    void modeSettersSendNoSelection()
    {
        Analyzer a;
        // The spy is attached after construction, so only signals caused by the calls below are
        // counted.
        QSignalSpy sel(&a, &Analyzer::changedSelection);
        a.setMainMode(1);
        a.setMainMode(0);
        a.selectAnalysisMode(0);
        a.selectAnalysisMode(3);
        a.setSubMode(0, 2, true);
        a.setDEdgeMode(1);
        a.setLCFMode(1);
        QCOMPARE(sel.count(), 0);
        a.selectImage(9);
        QCOMPARE(sel.count(), 1);
        // No image has the value 99, yet the signal goes out once more while ShowRatio keeps its
        // check. A listener therefore can't take the signal as proof that the choice changed.
        a.selectImage(99);
        QCOMPARE(sel.count(), 2);
        QVERIFY(a.ShowRatio->isChecked());
    }

    void frameFollowsTheBox()
    {
        Analyzer a;
        // isVisible() is true only when the parents are shown too, so without this the first check
        // would fail even with the frame switched on.
        a.show();
        a.setSubMode(0, 4, true);
        QVERIFY(a.TwoDA_5_FeatureVA_Params->isVisible());
        a.setSubMode(0, 4, false);
        QVERIFY(!a.TwoDA_5_FeatureVA_Params->isVisible());
        a.hide();
        a.xafsView()->hide();
    }

    void imageTypeChecksOnlyKnownValues()
    {
        Analyzer a;
        a.setImageType(0);
        QVERIFY(a.SelRatio->isChecked());
        a.setImageType(1);
        QVERIFY(a.SelDMut->isChecked());
        QVERIFY(!a.SelRatio->isChecked());
        // The 2 has no box of its own and leaves the choice made by 1 in place.
        a.setImageType(2);
        QVERIFY(a.SelDMut->isChecked());
    }

    void asOldToggledOncePerChange()
    {
        Analyzer a;
        // Puts the box in a known state before the spy exists. The first true below is then a real
        // change, and the second one is not, so exactly one toggled signal is expected.
        a.setLCFAsOld(false);
        QSignalSpy t(a.AsOldLCF, &QAbstractButton::toggled);
        a.setLCFAsOld(true);
        a.setLCFAsOld(true);
        QCOMPARE(t.count(), 1);
    }

    void numbersAreWrittenShort_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<QString>("text");
        // Six significant digits, as QString::number writes a double by default: 1234567 becomes
        // 1.23457e+06, so the text does not give back the exact value.
        QTest::newRow("large") << 1234567.0 << "1.23457e+06";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("negative") << -2.25 << "-2.25";
    }

    void numbersAreWrittenShort()
    {
        QFETCH(double, v);
        QFETCH(QString, text);
        Analyzer a;
        // QLineEdit sends editingFinished for user input, not for setText. A count of zero shows
        // that the setters don't send it by hand either.
        QSignalSpy edited(a.LCFRange1, &QLineEdit::editingFinished);
        const double ra = a.raFactor, mid = a.midRatio;
        a.setLCFRange(v, v);
        a.setRaEnergy(v);
        a.setRaFactor(v);
        a.setDEdgeMidRatio(v);
        a.setDEdgeStepParams(v, v, v);
        a.setDEdgeCompParams(v, v, v);
        // The six setters above fill these eleven fields, all with the same value, so one expected
        // text fits every one of them.
        for (QLineEdit* e : {a.LCFRange1, a.LCFRange2, a.RAAtEV, a.RAFactor, a.DEdgeMidRatio, a.DEdgeCWStepAt,
                             a.DEdgeCWStepWeV, a.DEdgeCWStepDEeV, a.DEdgeCWFullRangeEV, a.DEdgeCWInitDEeV,
                             a.DEdgeCWMinDEeV})
            QCOMPARE(e->text(), text);
        QCOMPARE(edited.count(), 0);
        // Taken at the next scan start, not before.
        QCOMPARE(a.raFactor, ra);
        QCOMPARE(a.midRatio, mid);
    }

    void lcfStdOutsideTheRowsDoesNothing()
    {
        Analyzer a;
        QCOMPARE(a.lcfRefs.size(), 4);
        const QStringList before = {a.lcfRefs.at(0)->DeltaE->text(), a.lcfRefs.at(3)->DeltaE->text()};
        // With four rows, 4 is one past the end and -1 one before the start. The first and last
        // rows are watched, being the neighbours a wrong index would hit.
        a.setLCFStd(4, true, 5, QStringLiteral("no-such.dat"), QString());
        a.setLCFStd(-1, true, 5, QStringLiteral("no-such.dat"), QString());
        // The extra parentheses keep the commas inside the braces from being read by the
        // preprocessor as further macro arguments.
        QCOMPARE((QStringList{a.lcfRefs.at(0)->DeltaE->text(), a.lcfRefs.at(3)->DeltaE->text()}), before);
        // A valid row takes its delta E even though the file does not exist and the row is not to
        // be used.
        a.setLCFStd(3, false, 5, QStringLiteral("no-such.dat"), QStringLiteral("0"));
        QCOMPARE(a.lcfRefs.at(3)->DeltaE->text(), QString("5"));
        QVERIFY(!a.lcfRefs.at(3)->IsVictreen->isChecked());
    }

    void viewBoxesAreTheAnalyzersOwn()
    {
        Analyzer a;
        XafsView other;
        // Set before the analyzer's own view goes on and off again. If the two views shared the
        // setting, the last check would find it cleared.
        other.setNormalize(true);
        a.setNormalize(true);
        a.setNormalize(false);
        a.setEnergyCorrection(true);
        QVERIFY(!a.xafsView()->Normalized->isChecked());
        QVERIFY(a.xafsView()->ECorrect->isChecked());
        QVERIFY(other.Normalized->isChecked());
    }

    void autoSavePairs()
    {
        Analyzer a;
        // Running through true and then false makes each setter change its box at least once,
        // whatever state it started in.
        for (bool f : {true, false}) {
            a.set2DAAutoSave(f);
            QCOMPARE(a.is2DAAutoSave(), f);
            a.set2DASaveAsTiff(f);
            QCOMPARE(a.twoDASaveAsTiff(), f);
            a.set2DASaveAsPng(f);
            QCOMPARE(a.twoDASaveAsPng(), f);
            a.set2DASaveAsText(f);
            QCOMPARE(a.twoDASaveAsText(), f);
        }
        a.set2DABaseFolder(QStringLiteral("/tmp/x y"));
        a.set2DABaseName(QStringLiteral("b"));
        a.set2DAAdditionalTag(QStringLiteral("../t"));
        QCOMPARE(a.twoDABaseFolder(), QString("/tmp/x y"));
        QCOMPARE(a.twoDABaseName(), QString("b"));
        QCOMPARE(a.twoDAAdditionalTag(), QString("../t"));
        // The getters read the widgets as they are now.
        a.twoDASaveConds.BaseName->setText(QStringLiteral("typed"));
        QCOMPARE(a.twoDABaseName(), QString("typed"));
    }
};

// The moc output is included after this line because the Q_OBJECT class is declared in a source
// file and not in a header.
LUMORA_TEST_MAIN(TestAnalyzerModes)
#include "tst_AnalyzerModes.moc"
