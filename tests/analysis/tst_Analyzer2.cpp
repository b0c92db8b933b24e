/*
 * Exercises two settings forms through their widgets and accessors. Values go in as typed text or
 * through setters and come back through getters that read the same text, so the checks cover what
 * the conversion keeps and what it turns into 0. Signal spies count what clicks and checkbox
 * changes emit. Each test builds its own form, so no state passes between tests.
 */
#include "TestCommon.h"

#include "AElemsConds.h"
#include "Analyzer2.h"

#include <QSignalSpy>

class TestAnalyzer2 : public QObject {
    Q_OBJECT
private slots:
    void formAndReaders()
    {
        Analyzer2 a;
        QCOMPARE(a.windowTitle(), QStringLiteral("Analyzer2"));
        QCOMPARE(a.DarkTh->text(), QStringLiteral("20000"));
        QCOMPARE(a.HistgMax->text(), QStringLiteral("60000"));
        QCOMPARE(a.HistgBins->text(), QStringLiteral("100"));
        QCOMPARE(a.darkTh(), 20000.0);
        QCOMPARE(a.histgMax(), 60000.0);
        QCOMPARE(a.histgBins(), 100);
        QVERIFY(a.UseErrPMask->isChecked() && a.UseErrPMask->isEnabled());
        QCOMPARE(a.UseErrPMask->text(), QStringLiteral("Use Err Points Mask"));
        QCOMPARE(a.ErrPMaskFileName->text(), QString());
        // An integer field refuses a fraction instead of truncating it: 2.5 reads as 0 bins, not
        // 2.
        a.HistgBins->setText(QStringLiteral("2.5"));
        a.DarkTh->setText(QStringLiteral("x"));
        QCOMPARE(a.histgBins(), 0);
        QCOMPARE(a.darkTh(), 0.0);
    }

    void signalsAndSwitch()
    {
        Analyzer2 a;
        QSignalSpy collect(&a, &Analyzer2::startCollectQInfo);
        QSignalSpy dark(&a, &Analyzer2::askedDarkCheck);
        QSignalSpy mask(&a, &Analyzer2::useErrPMaskToggled);
        QTest::mouseClick(a.CollectQInfo, Qt::LeftButton);
        QTest::mouseClick(a.DarkCheck, Qt::LeftButton);
        // The box starts checked, so off and on are two real changes and give two signals.
        a.UseErrPMask->setChecked(false);
        a.UseErrPMask->setChecked(true);
        QCOMPARE(collect.count(), 1);
        QCOMPARE(dark.count(), 1);
        QCOMPARE(mask.count(), 2);
        QCOMPARE(mask.at(0).first().toBool(), false);
        QCOMPARE(mask.at(1).first().toBool(), true);

        QVERIFY(a.useErrPMask());
        // Disabling the box is enough to make the getter report false, although it was checked
        // just before.
        a.setUseErrPMaskEnabled(false);
        QVERIFY(!a.useErrPMask());
        a.setUseErrPMaskEnabled(true);
        a.setUseErrPMaskChecked(false);
        QVERIFY(!a.useErrPMask());
        a.setErrPMaskFileName(QStringLiteral("/d/err.dat"));
        QCOMPARE(a.ErrPMaskFileName->text(), QStringLiteral("/d/err.dat"));
        a.doCollectQInfo(AnalyzeCond());
    }

    void backgroundValues()
    {
        AElemsConds c;
        QCOMPARE(c.windowTitle(), QStringLiteral("Analyze Elems Conditions"));
        QCOMPARE(c.bgDMut(), 0.0);
        QCOMPARE(c.bgDMutR(), 0.0);
        QCOMPARE(c.bgDE(), 0.0);
        QCOMPARE(c.bgROI(), -1.0);
        QCOMPARE(c.bgNROI(), -1.0);
        QCOMPARE(c.BGVROI->alignment() & Qt::AlignRight, Qt::AlignRight);
        // The setters write six significant digits, so 0.123456789 is shortened, and 1e7 needs
        // more than six digits and takes the exponent form.
        c.setBGVDMut(0.123456789);
        c.setBGVDMutR(2);
        c.setBGVDE(-1.5);
        c.setBGVROI(1e7);
        c.setBGVNROI(0);
        QCOMPARE(c.BGVDMut->text(), QStringLiteral("0.123457"));
        QCOMPARE(c.BGVROI->text(), QStringLiteral("1e+07"));
        QCOMPARE(c.bgDMutR(), 2.0);
        QCOMPARE(c.bgDE(), -1.5);
        QCOMPARE(c.bgNROI(), 0.0);
        // Unreadable text gives 0, not the -1.5 set earlier.
        c.BGVDE->setText(QStringLiteral("abc"));
        QCOMPARE(c.bgDE(), 0.0);
    }
};

LUMORA_TEST_MAIN(TestAnalyzer2)
#include "tst_Analyzer2.moc"
