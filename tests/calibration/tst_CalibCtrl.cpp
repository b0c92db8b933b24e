/*
 * Checks the calibration form from outside: the start values of its fields, the signals its
 * buttons and dialogs send, how numbers are written and read back, and what loading a standard
 * spectrum changes. Each test creates its own CalibCtrl, so no setting carries over. The fields
 * hold text, which the getters convert on demand, giving 0 when that fails. Loading fills standard
 * and the edge field, and the background choices then act on the loaded spectrum.
 */
#include "TestCommon.h"

#include "CalibCtrl.h"
#include "XafsFileSelect.h"
#include "XafsSpectrum.h"

#include <QSignalSpy>

class TestCalibCtrl : public QObject {
    Q_OBJECT
private slots:
    void formDefaults_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readOnly");
        // Each name is both the row's tag and the object name that findChild() looks up, so
        // renaming a field's object breaks its row.
        for (const char* n : {"DEMin", "DEMax", "DEAvr", "DESigma", "Width", "Height", "XOffset", "YOffset"})
            QTest::newRow(n) << n << "0" << true;
        QTest::newRow("EMPFileName") << "EMPFileName" << "" << true;
        QTest::newRow("EdgeEeV") << "EdgeEeV" << "" << false;
        QTest::newRow("DEw") << "DEw" << "20" << false;
        QTest::newRow("DEs") << "DEs" << "1" << false;
        QTest::newRow("MinDEs") << "MinDEs" << "0.1" << false;
    }

    void formDefaults()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, readOnly);
        CalibCtrl c;
        auto* e = c.findChild<QLineEdit*>(name);
        // findChild() gives null for an unknown name; this check ends the test before the pointer
        // is used.
        QVERIFY(e);
        QCOMPARE(e->text(), text);
        QCOMPARE(e->isReadOnly(), readOnly);
        if (readOnly)
            QCOMPARE(e->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 231);"));
    }

    void buttonsAndChoices()
    {
        CalibCtrl c;
        QCOMPARE(c.windowTitle(), QStringLiteral("Calibration"));
        QCOMPARE(c.size(), QSize(643, 303));
        QCOMPARE(c.ExecCalib->text(), QStringLiteral("Exec Calib."));
        QCOMPARE(c.Progress->text(), QStringLiteral("0"));
        QCOMPARE(c.Progress->width(), 40);
        QCOMPARE(c.SelectStd->Select->text(), QStringLiteral("Select Std."));
        QVERIFY(c.standard == nullptr);

        const QStringList names{"Si(111)", "Si(311)", "Si(333)", "Ge(111)", "Ge(333)"};
        // Runs in parallel with names. The value sits in the item's data, so crystalD() follows
        // the chosen entry: index 3, Ge(111), gives 3.2663822.
        const QList<double> d{3.1355316, 1.637478, 1.0451772, 3.2663822, 1.0887941};
        QCOMPARE(c.SelCrystal->count(), 5);
        for (int i = 0; i < 5; i++) {
            QCOMPARE(c.SelCrystal->itemText(i), names.at(i));
            QCOMPARE(c.SelCrystal->itemData(i).toDouble(), d.at(i));
        }
        QCOMPARE(c.SelCrystal->currentIndex(), 0);
        QCOMPARE(c.crystalD(), 3.1355316);
        c.SelCrystal->setCurrentIndex(3);
        QCOMPARE(c.crystalD(), 3.2663822);

        // Linear lines only: the Victoreen choices are off and disabled.
        QVERIFY(c.StdBGSimple->isChecked() && !c.StdBGVictreen->isEnabled());
        QVERIFY(c.TargetBGSimple->isChecked() && !c.TargetBGVictreen->isEnabled());
        QVERIFY(!c.TargetBGVictreen->isChecked());
        QVERIFY(!c.CheckSize->isChecked());

        QVERIFY(c.CalibTypeDMidX->isChecked());
        // Set one way and back, because checking either of the pair has to uncheck the other.
        c.CalibTypeInnerP->setChecked(true);
        QVERIFY(!c.CalibTypeDMidX->isChecked());
        c.CalibTypeDMidX->setChecked(true);
        QVERIFY(!c.CalibTypeInnerP->isChecked());

        QCOMPARE(c.loadDialog.fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(c.loadDialog.acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(c.saveDialog.fileMode(), QFileDialog::AnyFile);
        QCOMPARE(c.saveDialog.acceptMode(), QFileDialog::AcceptSave);
    }

    void signalsOut()
    {
        CalibCtrl c;
        QSignalSpy exec(&c, &CalibCtrl::execCalibration);
        QSignalSpy clear(&c, &CalibCtrl::clearMap);
        QSignalSpy load(&c, &CalibCtrl::loadEMap);
        QSignalSpy save(&c, &CalibCtrl::saveEMap);
        QTest::mouseClick(c.ExecCalib, Qt::LeftButton);
        QTest::mouseClick(c.ClearMap, Qt::LeftButton);
        QCOMPARE(exec.count(), 1);
        QCOMPARE(clear.count(), 1);
        // Two ways lead to loadEMap: this direct call and the load dialog's own signal. Emitting
        // fileSelected by hand takes the place of a user's choice, so no dialog has to open, and
        // the names are checked in the order they were sent.
        c.loadEShiftMap(QStringLiteral("a.emp"));
        emit c.loadDialog.fileSelected(QStringLiteral("b.emp"));
        emit c.saveDialog.fileSelected(QStringLiteral("c.emp"));
        QCOMPARE(load.count(), 2);
        QCOMPARE(load.at(0).first().toString(), QStringLiteral("a.emp"));
        QCOMPARE(load.at(1).first().toString(), QStringLiteral("b.emp"));
        QCOMPARE(save.count(), 1);
        QCOMPARE(save.first().first().toString(), QStringLiteral("c.emp"));
    }

    void progress_data()
    {
        QTest::addColumn<double>("p");
        QTest::addColumn<QString>("shown");
        // One decimal, padded with blanks on the left to five characters, so the text keeps its
        // width from 0 up to 100.
        QTest::newRow("12.345") << 12.345 << " 12.3";
        QTest::newRow("100") << 100.0 << "100.0";
        QTest::newRow("0") << 0.0 << "  0.0";
    }

    void progress()
    {
        QFETCH(double, p);
        QFETCH(QString, shown);
        CalibCtrl c;
        c.progress(p);
        QCOMPARE(c.Progress->text(), shown);
    }

    void accessors()
    {
        CalibCtrl c;
        c.setWidth(640);
        c.setHeight(-1);
        c.setXOffset(12);
        c.setYOffset(3);
        // These setters write six significant digits, which gives 1.23457 here and the exponent
        // form 1e-07 for the last one.
        c.setDEMin(1.23456789);
        c.setDEMax(-2);
        c.setDEAvr(0.5);
        c.setDESigma(1e-7);
        QCOMPARE(c.Width->text(), QStringLiteral("640"));
        QCOMPARE(c.Height->text(), QStringLiteral("-1"));
        QCOMPARE(c.xOffset(), 12);
        QCOMPARE(c.yOffset(), 3);
        QCOMPARE(c.DEMin->text(), QStringLiteral("1.23457"));
        QCOMPARE(c.DEMax->text(), QStringLiteral("-2"));
        QCOMPARE(c.DEAvr->text(), QStringLiteral("0.5"));
        QCOMPARE(c.DESigma->text(), QStringLiteral("1e-07"));
        c.DEw->setText(QStringLiteral("abc"));
        c.DEs->setText(QStringLiteral("2.5"));
        // The offset is read as a whole number: 1.5 is neither rounded nor cut to 1, the
        // conversion fails and gives 0.
        c.XOffset->setText(QStringLiteral("1.5"));
        QCOMPARE(c.dEw(), 0.0);
        QCOMPARE(c.dEs(), 2.5);
        QCOMPARE(c.minDEs(), 0.1);
        QCOMPARE(c.xOffset(), 0);
        c.setEdgeEV(QStringLiteral("8979"));
        QCOMPARE(c.edgeEnergy(), 8979.0);
        // Text that converts to nan or inf is no number either.
        for (const char* t : {"nan", "inf", "-inf"}) {
            c.setEdgeEV(QString::fromLatin1(t));
            c.DEw->setText(QString::fromLatin1(t));
            c.DEs->setText(QString::fromLatin1(t));
            c.MinDEs->setText(QString::fromLatin1(t));
            QCOMPARE(c.edgeEnergy(), 0.0);
            QCOMPARE(c.dEw(), 0.0);
            QCOMPARE(c.dEs(), 0.0);
            QCOMPARE(c.minDEs(), 0.0);
        }
    }

    // "[eV]" follows MinDEs only; the edge energy's row ends with its field.
    void unitLabels()
    {
        CalibCtrl c;
        int units = 0;
        for (const QLabel* l : c.findChildren<QLabel*>())
            units += l->text() == QStringLiteral("[eV]") ? 1 : 0;
        QCOMPARE(units, 1);
    }

    void standardGoodThenBad()
    {
        CalibCtrl c;
        QSignalSpy loaded(&c, &CalibCtrl::newStdFileLoaded);
        QSignalSpy cleared(c.SelectStd, &XafsFileSelect::cleared);
        c.loadStd(lumoratest::dataPath("cu_std.dat"));
        QCOMPARE(loaded.count(), 1);
        QVERIFY(c.standard);
        QVERIFY(!c.standard->points.isEmpty());
        QVERIFY(c.standard->midx > 8975 && c.standard->midx < 8995);
        // The field takes the edge position in six significant digits, so a midx of 8979.123 would
        // show as 8979.12.
        QCOMPARE(c.EdgeEeV->text(), QString::number(c.standard->midx, 'g', 6));
        const QString edge = c.EdgeEeV->text();

        // A failed load sends no newStdFileLoaded and clears the file choice, yet the edge field
        // keeps its old text and standard stays non-null without points. A non-null standard
        // therefore does not mean that there is data; points has to be looked at too.
        c.loadStd(lumoratest::dataPath("not_a_spectrum.dat"));
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(cleared.count(), 1);
        QCOMPARE(c.SelectStd->Selected->text(), QString());
        QCOMPARE(c.EdgeEeV->text(), edge);
        QVERIFY(c.standard && c.standard->points.isEmpty());

        // Re-normalising the empty standard must be harmless.
        c.StdBGVictreen->setEnabled(true);
        // StdBGSimple is checked from the start, so checking it again would change nothing; going
        // to the other choice first makes it really toggle.
        c.StdBGVictreen->setChecked(true);
        c.StdBGSimple->setChecked(true);
        QCOMPARE(loaded.count(), 1);
    }

    void backgroundToggleRenormalises()
    {
        CalibCtrl c;
        c.StdBGVictreen->setEnabled(true);
        c.StdBGVictreen->setChecked(true);   // no standard yet: nothing to do
        c.loadStd(lumoratest::dataPath("cu_std.dat"));
        QVERIFY(c.standard);
        // The choice made before loading is taken up by the load: preLinear is 0 with
        // StdBGVictreen and 1 with StdBGSimple.
        QCOMPARE(c.standard->preLinear, 0);
        const QString edge = c.EdgeEeV->text();
        // The toggle acts on the standard already loaded, with no second loadStd(), and must leave
        // the edge text as it was.
        c.StdBGSimple->setChecked(true);
        QCOMPARE(c.standard->preLinear, 1);
        QCOMPARE(c.standard->postLinear, 1);
        QCOMPARE(c.EdgeEeV->text(), edge);
    }
};

LUMORA_TEST_MAIN(TestCalibCtrl)
#include "tst_CalibCtrl.moc"
