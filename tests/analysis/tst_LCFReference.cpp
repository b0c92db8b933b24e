#include "TestCommon.h"

#include "LCFReference.h"
#include "XafsFileSelect.h"

#include <QSignalSpy>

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
        QVERIFY(r.midx > 8975 && r.midx < 8995);
        const QString dmut = r.DMut->text();
        const QString mid = r.MidE->text();

        // A new background renormalises but leaves the shown values.
        r.IsVictreen->setChecked(true);
        QCOMPARE(r.preLinear, 0);
        QCOMPARE(r.DMut->text(), dmut);
        QCOMPARE(r.MidE->text(), mid);
        QCOMPARE(selected.count(), 1);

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
        QCOMPARE(delta.count(), 0);
    }

    void fitValues_data()
    {
        QTest::addColumn<double>("f");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.1234") << 0.1234 << "12.34";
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
};

LUMORA_TEST_MAIN(TestLCFReference)
#include "tst_LCFReference.moc"
