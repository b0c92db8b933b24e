/*
 * Checks the one-row element form through its widgets, setters and readers. Each test builds its
 * own ElemCtrl, so the only state the tests share is the Victoreen table, loaded once before them.
 * Values go in as field text, by a setter or by typed keys, and are then compared with the text
 * shown and with the number kept or read back. The table also supplies expected energies for
 * setElement(), which is why it has to be loaded first.
 */
#include "TestCommon.h"

#include "EdgeTable.h"
#include "ElemCtrl.h"

#include <QSignalSpy>

class TestElemCtrl : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the data functions too, and setElement_data() already calls
    // victoreenRowOf() to build its rows.
    void initTestCase() { loadVictoreenTable(); }

    void form()
    {
        ElemCtrl r;
        QCOMPARE(r.windowTitle(), QStringLiteral("Frame"));
        QCOMPARE(r.Name->text(), QStringLiteral("H"));
        QVERIFY(r.Name->isReadOnly() && r.No->isReadOnly() && r.DMuT->isReadOnly()
                && r.Ratio->isReadOnly());
        QVERIFY(!r.Eng->isReadOnly() && !r.DE->isReadOnly() && !r.ROI->isReadOnly());
        QCOMPARE(r.Eng->text(), QStringLiteral("0.0"));
        QCOMPARE(r.Eng->toolTip(), QStringLiteral("Expected Absorption Edge."));
        QCOMPARE(r.Eng->styleSheet(),
                 QStringLiteral("background-color: rgb(255, 255, 231);\nbackground-color: rgb(255, 255, 255);"));
        QCOMPARE(r.NROI->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 231);"));
        QCOMPARE(r.PrePostDE->text(), QStringLiteral("20"));
        QCOMPARE(r.Th->text(), QStringLiteral("0.5"));
        QCOMPARE(r.ROIs->text(), QStringLiteral("7000"));
        QCOMPARE(r.ROIe->text(), QStringLiteral("7005"));
        QCOMPARE(r.ThDMut->text(), QStringLiteral("0.1"));
        QVERIFY(r.ThDMut->toolTip().contains(QStringLiteral("<p>When the dmut is less than the Threshold")));
        QVERIFY(r.NoNeg->isChecked() && r.Use->isChecked());
        QVERIFY(!r.MainTarget->isChecked() && !r.Show->isChecked());
        QCOMPARE(r.StdRatio->text(), QStringLiteral("1.0"));
        QCOMPARE(r.Eng->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

        // Every column in its place, in one grid row.
        const QStringList order = {
            "MainTarget", "Name", "No", "Eng", "label", "line_4", "label_4", "PrePostDE",
            "label_5", "Th", "line", "label_2", "DMuT", "RatioLabel", "Ratio", "line_5",
            "label_6", "DE", "label_7", "line_2", "label_8", "ROIs", "ROIe", "label_9",
            "label100", "ThDMut", "NoNeg", "ROI", "NROI", "line_6", "label_3", "StdRatio",
            "Use", "line_3", "Show"};
        QCOMPARE(r.gridLayout->rowCount(), 1);
        QCOMPARE(r.gridLayout->columnCount(), int(order.size()));
        for (int c = 0; c < order.size(); c++)
            QCOMPARE(r.gridLayout->itemAtPosition(0, c)->widget()->objectName(), order[c]);

        QCOMPARE(r.z, 0);
        QCOMPARE(r.dMut, 0.0);
        QCOMPARE(r.ratio, 1.0);
        QCOMPARE(r.stdRatio, 1.0);
        QCOMPARE(r.mapNames.first(), QStringLiteral("Elem Ctrl 0"));
    }

    void edgeEnergy_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "8984.36" << 8984.36;
        QTest::newRow("blanks") << " 8979.5 " << 8979.5;
        QTest::newRow("zero") << "0.0" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("text") << "abc" << 0.0;
        QTest::newRow("comma") << "8,979" << 0.0;
        QTest::newRow("overflow") << "1e400" << 0.0;
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
        QTest::newRow("-inf") << "-inf" << 0.0;
    }
    void edgeEnergy()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        ElemCtrl r;
        r.Eng->setText(text);
        QCOMPARE(r.edgeEnergy(), value);
        // Reading must leave the text alone: " 8979.5 " keeps its blanks although the value is
        // 8979.5.
        QCOMPARE(r.Eng->text(), text);
        // The other numeric fields read the same way.
        r.PrePostDE->setText(text);
        r.ThDMut->setText(text);
        QCOMPARE(r.prePostDE(), value);
        QCOMPARE(r.thDMut(), value);
    }

    void setElement_data()
    {
        QTest::addColumn<int>("z");
        QTest::addColumn<int>("edge");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("eng");
        QTest::newRow("Cu K") << 29 << 0 << "Cu" << "8984.36";
        // The table holds keV and the field shows eV with six significant digits, so the expected
        // text goes through the same rounding. Column 0 is the K edge, column 3 is LIII.
        QTest::newRow("Fe K") << 26 << 0 << "Fe K" << QString::number(victoreenRowOf(26).edgeKeV[0] * 1000, 'g', 6);
        QTest::newRow("Pb LIII") << 82 << 3 << "Pb LIII" << QString::number(victoreenRowOf(82).edgeKeV[3] * 1000, 'g', 6);
        QTest::newRow("no such element") << 150 << 0 << "X" << "0";
        // An edge index above 3 does not exist: the energy shown is 0, while z, edge and name are
        // still stored as given.
        QTest::newRow("no such edge") << 29 << 7 << "Cu" << "0";
    }
    void setElement()
    {
        QFETCH(int, z);
        QFETCH(int, edge);
        QFETCH(QString, name);
        QFETCH(QString, eng);
        ElemCtrl r;
        // The expected message has to be registered before the call that prints it, and the test
        // fails if it never arrives.
        if (edge > 3)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^ElemCtrl: no edge")));
        r.setElement(z, edge, name);
        QCOMPARE(r.z, z);
        QCOMPARE(r.edge, edge);
        QCOMPARE(r.Name->text(), name);
        QCOMPARE(r.No->text(), QString::number(z));
        QCOMPARE(r.Eng->text(), eng);
        QCOMPARE(r.edgeEnergy(), eng.toDouble());
        // The kinds are checked by position; for Cu the first name is "Cu Elem Ctrl 0" and the
        // last "Cu Elem Ctrl NROI".
        const QStringList kinds = {"0", "N", "MP", "MM", "DE", "ROI", "NROI"};
        QCOMPARE(r.mapNames.size(), kinds.size());
        for (int i = 0; i < kinds.size(); i++)
            QCOMPARE(r.mapNames[i], QStringLiteral("%1 Elem Ctrl %2").arg(name, kinds[i]));
    }

    void setters()
    {
        ElemCtrl r;
        r.setPrePostDE(12.5);
        r.setRoiStart(8990);
        r.setRoiEnd(9010.25);
        r.setThDMut(0.05);
        QCOMPARE(r.PrePostDE->text(), QStringLiteral("12.5"));
        QCOMPARE(r.roiStart(), 8990.0);
        QCOMPARE(r.roiEnd(), 9010.25);
        QCOMPARE(r.thDMut(), 0.05);
        r.setDMut(0.1234567);
        // The text is rounded to six significant digits but the member keeps the full value, so
        // 0.1234567 shows as 0.123457 while dMut stays 0.1234567.
        QCOMPARE(r.DMuT->text(), QStringLiteral("0.123457"));
        QCOMPARE(r.dMut, 0.1234567);
        r.setRatio(2);
        QCOMPARE(r.Ratio->text(), QStringLiteral("2"));
        QCOMPARE(r.ratio, 2.0);
        r.setDE(8981.123456);
        QCOMPARE(r.DE->text(), QStringLiteral("8981.12"));
        r.setStdRatio(0.75);
        QCOMPARE(r.StdRatio->text(), QStringLiteral("0.75"));
        QCOMPARE(r.stdRatio, 0.75);
    }

    void roiTextsCutToFive_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.123456") << 0.123456 << "0.123";
        // The cut counts characters, not digits: sign and point take two of the five places and
        // the rest is dropped without rounding, so -0.987654 becomes -0.98 and not -0.99.
        QTest::newRow("negative") << -0.987654 << "-0.98";
        QTest::newRow("short") << 12.0 << "12";
        // The cut can fall inside the exponent, so the text shown need not parse as a number any
        // more.
        QTest::newRow("exponent") << 1.5e-7 << "1.5e-";
    }
    void roiTextsCutToFive()
    {
        QFETCH(double, v);
        QFETCH(QString, text);
        ElemCtrl r;
        r.setROI(v);
        r.setNROI(v);
        QCOMPARE(r.ROI->text(), text);
        QCOMPARE(r.NROI->text(), text);
    }

    void stdRatioTyped()
    {
        ElemCtrl r;
        r.show();
        QVERIFY(QTest::qWaitForWindowExposed(&r));
        r.StdRatio->setFocus();
        r.StdRatio->selectAll();
        QTest::keyClicks(r.StdRatio, QStringLiteral("2"));
        QTest::keyClick(r.StdRatio, Qt::Key_Return);
        QCOMPARE(r.stdRatio, 2.0);
        QCOMPARE(r.StdRatio->text(), QStringLiteral("2"));

        r.StdRatio->selectAll();
        // The field accepts text that is no number; the ratio then becomes 0 and the text is
        // replaced by that value, so it reads "0" and not "x".
        QTest::keyClicks(r.StdRatio, QStringLiteral("x"));
        QTest::keyClick(r.StdRatio, Qt::Key_Return);
        QCOMPARE(r.stdRatio, 0.0);
        QCOMPARE(r.StdRatio->text(), QStringLiteral("0"));
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
LUMORA_TEST_MAIN(TestElemCtrl)
#include "tst_ElemCtrl.moc"
