/*
 * Checks how a SaveDataCfg window keeps its radio buttons, frames and scale texts in step. Each
 * test builds its own window, so no setting carries over from one test or data row to the next.
 * Settings go in through the setters, through text put straight into a field or through mouse
 * clicks, and are read back from the public widgets and the two scale getters. Only the tests that
 * click show the window first.
 */
#include "TestCommon.h"

#include "SaveDataCfg.h"

#include <QButtonGroup>

namespace {
// On the indicator: a radio button takes clicks on its box and text only.
void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
}

// Qt Test runs the private slots, and a slot whose name ends in _data fills the rows for the slot
// of the same name without that ending. Renaming one of a pair means renaming the other.
class TestSaveDataCfg : public QObject
{
    Q_OBJECT
private slots:
    void startState();
    void kindSwitchesFrames();
    void textOptionsFormTwoGroups();
    void scaleTexts_data();
    void scaleTexts();
    void scaleReads_data();
    void scaleReads();
    void flagSetters();
};

void TestSaveDataCfg::startState()
{
    SaveDataCfg c;
    QCOMPARE(c.windowTitle(), QStringLiteral("Save Data Configuration"));
    QVERIFY(c.SaveAsTiff->isChecked());
    QVERIFY(!c.SaveAsTextData->isChecked());
    QVERIFY(c.DataCommaSeparated->isChecked());
    QVERIFY(!c.DataSpaceSeparated->isChecked());
    QVERIFY(c.DataXYVal->isChecked());
    QVERIFY(!c.DataValValVal->isChecked());
    QVERIFY(c.TiffFixedScale->isChecked());
    QVERIFY(c.TiffAsAnalyzed->isChecked());
    QVERIFY(c.TiffCfg->isEnabled());
    QVERIFY(!c.TextCfg->isEnabled());
    QCOMPARE(c.TiffScaleMin->text(), QStringLiteral("0"));
    QCOMPARE(c.TiffScaleMax->text(), QStringLiteral("10"));
    QCOMPARE(c.tiffScaleMin(), 0.0);
    QCOMPARE(c.tiffScaleMax(), 10.0);
    QCOMPARE(c.DataXYVal->text(), QStringLiteral("X Y Val : 1point/1line"));
    QCOMPARE(c.DataValValVal->text(), QStringLiteral("Val1 Val2 Val3... : each Y line"));
    QCOMPARE(c.TiffAsAnalyzed->text(), QStringLiteral("Save as Analyzed Area Size and Resolution"));
    QCOMPARE(c.TiffScaleMinLabel->text(), QStringLiteral("Min"));
    QCOMPARE(c.TiffScaleMaxLabel->text(), QStringLiteral("  Max"));
    QCOMPARE(c.SaveAsTiff->text(), QStringLiteral("Save as Tiff"));
    QCOMPARE(c.SaveAsTextData->text(), QStringLiteral("Save as Text data"));
}

void TestSaveDataCfg::kindSwitchesFrames()
{
    SaveDataCfg c;
    // These two settings differ from the start state, so a switch of kind that reset them would be
    // noticed. The layout is set while the text frame is still disabled, so setters must work on a
    // disabled frame too.
    c.setSaveTiffScaleFixed(false);
    c.setSaveTextAsValValVal();
    c.setSaveAsText();
    QVERIFY(c.SaveAsTextData->isChecked());
    QVERIFY(!c.SaveAsTiff->isChecked());
    QVERIFY(!c.TiffCfg->isEnabled());
    QVERIFY(c.TextCfg->isEnabled());
    // A disabled frame keeps its settings, and they still read.
    QVERIFY(!c.TiffFixedScale->isChecked());
    QVERIFY(c.TiffAsAnalyzed->isChecked());
    QCOMPARE(c.tiffScaleMax(), 10.0);

    c.setSaveAsTiff();
    QVERIFY(c.SaveAsTiff->isChecked());
    QVERIFY(!c.SaveAsTextData->isChecked());
    QVERIFY(c.TiffCfg->isEnabled());
    QVERIFY(!c.TextCfg->isEnabled());
    QVERIFY(c.DataValValVal->isChecked());
    QVERIFY(c.DataCommaSeparated->isChecked());

    // The user's click does the same.
    c.show();
    // The setter above has put the window back to Tiff, so the click has to make a real change.
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    click(c.SaveAsTextData);
    QVERIFY(c.SaveAsTextData->isChecked());
    QVERIFY(c.TextCfg->isEnabled());
    QVERIFY(!c.TiffCfg->isEnabled());
}

void TestSaveDataCfg::textOptionsFormTwoGroups()
{
    SaveDataCfg c;
    QVERIFY(c.separatorGroup->exclusive());
    QVERIFY(c.layoutGroup->exclusive());
    c.setSaveTextAsSSV();
    QVERIFY(c.DataSpaceSeparated->isChecked());
    QVERIFY(!c.DataCommaSeparated->isChecked());
    QVERIFY(c.DataXYVal->isChecked());  // the other group is left alone
    c.setSaveTextAsValValVal();
    QVERIFY(c.DataValValVal->isChecked());
    QVERIFY(!c.DataXYVal->isChecked());
    QVERIFY(c.DataSpaceSeparated->isChecked());
    c.setSaveTextAsCSV();
    QVERIFY(c.DataCommaSeparated->isChecked());
    QVERIFY(!c.DataSpaceSeparated->isChecked());
    QVERIFY(c.DataValValVal->isChecked());
    c.setSaveTextAsXYVal();
    QVERIFY(c.DataXYVal->isChecked());
    QVERIFY(!c.DataValValVal->isChecked());
    QVERIFY(c.DataCommaSeparated->isChecked());
    // Clicking the checked button of a group leaves it checked.
    c.setSaveAsText();
    // The text frame starts disabled, and disabled buttons ignore the mouse, so text saving has to
    // be chosen before the clicks below.
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    click(c.DataXYVal);
    QVERIFY(c.DataXYVal->isChecked());
    click(c.DataSpaceSeparated);
    QVERIFY(c.DataSpaceSeparated->isChecked());
    QVERIFY(c.DataXYVal->isChecked());
}

void TestSaveDataCfg::scaleTexts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // Six significant digits are kept, with an exponent for very small or large values: 1234567
    // becomes 1.23457e+06.
    QTest::newRow("small") << 0.000012345678 << "1.23457e-05";
    QTest::newRow("100") << 100.0 << "100";
    QTest::newRow("-2.5") << -2.5 << "-2.5";
    QTest::newRow("big") << 1234567.0 << "1.23457e+06";
    QTest::newRow("0") << 0.0 << "0";
}

void TestSaveDataCfg::scaleTexts()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    SaveDataCfg c;
    c.setSaveTiffScaleMin(value);
    QCOMPARE(c.TiffScaleMin->text(), text);
    c.setSaveTiffScaleMax(value);
    QCOMPARE(c.TiffScaleMax->text(), text);
    // Compared with the shown text, not with value, because the rounding is kept: 1234567 reads
    // back as 1234570.
    QCOMPARE(c.tiffScaleMax(), text.toDouble());
}

void TestSaveDataCfg::scaleReads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("abc") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // Qt's own text conversion accepts "nan" as a number, so the getter has to turn it into 0
    // itself.
    QTest::newRow("nan") << "nan" << 0.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("negative") << "-2.5" << -2.5;
    // The whole text is refused; the 2 before the comma is not used.
    QTest::newRow("comma") << "2,5" << 0.0;  // locale independent
}

void TestSaveDataCfg::scaleReads()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    SaveDataCfg c;
    c.TiffScaleMax->setText(text);
    QCOMPARE(c.tiffScaleMax(), value);
    c.TiffScaleMin->setText(text);
    QCOMPARE(c.tiffScaleMin(), value);
}

void TestSaveDataCfg::flagSetters()
{
    SaveDataCfg c;
    // Both boxes start checked, so clearing comes first; setting true first would pass even with a
    // setter that did nothing.
    c.setSaveTiffScaleFixed(false);
    QVERIFY(!c.TiffFixedScale->isChecked());
    c.setSaveTiffScaleFixed(true);
    QVERIFY(c.TiffFixedScale->isChecked());
    c.setSaveTiffAsAnalyzed(false);
    QVERIFY(!c.TiffAsAnalyzed->isChecked());
    c.setSaveTiffAsAnalyzed(true);
    QVERIFY(c.TiffAsAnalyzed->isChecked());
}

// The moc file included below is needed because the Q_OBJECT class is declared in a .cpp file.
LUMORA_TEST_MAIN(TestSaveDataCfg)
#include "tst_SaveDataCfg.moc"
