/*
 * Drives the window that assigns an X-ray energy in eV to each image of a series, and checks the
 * three sources it can use: a number in the file name, a start value with even steps, or a list of
 * angles read from a reference file. Each test builds a fresh window, fills its fields or calls
 * its setters, and compares what energy() and the function behind the chosen mode return. Edits
 * are followed by a Return key press and file choices by the dialog's signal, so the window's own
 * connections do the work. Reference files are written to temporary directories, and the expected
 * energies for their angles come from a default Units object.
 */
#include "TestCommon.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cmath>

// The form header is generated per target; the test target makes its own copy.
#include "ui_EngOfFilesSetup.h"
#include "EOFSetup.h"
#include "Units.h"
#include "_FileDialog.h"

namespace {
// The expected values go through Units as well, so the tests built on this check which angle was
// read and not the conversion. The conversion itself is pinned by the "deg" rows of
// fromNumber_data.
double degToEV(double deg)
{
    Units u;
    return u.degToEV(deg);
}

// The QFile is closed when the function returns, so the text is on disk before the window opens
// the path. An empty path means the file could not be created.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(text);
    return path;
}

// Reads a reference file the way the window's dialog delivers it.
void chooseRefFile(EOFSetup& w, const QString& path)
{
    // Sends the signal the dialog would send after a choice, so the connected slot runs without a
    // dialog being shown.
    emit w.refFileDialog()->fileSelected(path);
}

// QLineEdit::setText sends neither returnPressed nor editingFinished; the key press does, and that
// is what makes the window act on a new text.
void pressReturn(QLineEdit* e)
{
    QTest::keyClick(e, Qt::Key_Return);
}

// A Qt message handler is a plain function without an object, so its state has to live at file
// level.
QStringList debugLines;
QtMessageHandler previousHandler = nullptr;
// Keeps debug lines for the test and passes on all other messages, so that warnings still reach
// QtTest. The null check also covers a message that arrives before the earlier handler has been
// stored.
void collect(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (type == QtDebugMsg)
        debugLines << msg;
    else if (previousHandler)
        previousHandler(type, ctx, msg);
}
}

// Keeps no members: the window is made anew in each test and for each data row, so no setting
// carries over.
class TestEOFSetup : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void fromName_data();
    void fromName();
    void patternRule();
    void fromNumber_data();
    void fromNumber();
    void fromRefList_data();
    void fromRefList();
    void modeChoice();
    void plainRefFile();
    void refFile9809();
    void refFileKeptOnOpenFailure();
    void setRefFile();
    void coupling();
    void couplingWithoutSteps_data();
    void couplingWithoutSteps();
    void evenAngleStepsWithoutPointsSaySo_data();
    void evenAngleStepsWithoutPointsSaySo();
};

void TestEOFSetup::construction()
{
    EOFSetup w;
    QCOMPARE(w.objectName(), QStringLiteral("EngOfFilesSetup"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Frame"));
    QCOMPARE(w.size(), QSize(476, 336));
    // These defaults matter to the later tests, which often change one field and rely on Start
    // 8000, Delta 1, End 9000 and 1000 points for the rest.
    QVERIFY(w.FromFileName->isChecked());
    QVERIFY(!w.FromFileNum->isChecked());
    QVERIFY(!w.FromRefFile->isChecked());
    QVERIFY(w.EvenInAngle->isChecked());
    QVERIFY(!w.EvenInEnergy->isChecked());
    QVERIFY(w.CorrespondFromEnd->isChecked());
    QVERIFY(w.RefFilePath->isReadOnly());
    QCOMPARE(w.RefFilePath->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 231);"));
    QCOMPARE(w.label_9->text(), QStringLiteral("{Reg. Exp]"));
    QCOMPARE(w.Start->text(), QStringLiteral("8000"));
    QCOMPARE(w.Delta->text(), QStringLiteral("1"));
    QCOMPARE(w.End->text(), QStringLiteral("9000"));
    QCOMPARE(w.NumOfPoints->text(), QStringLiteral("1000"));
    QCOMPARE(w.Factor->text(), QStringLiteral("1"));
    QCOMPARE(w.DisplayUnit->count(), 3);
    QCOMPARE(w.DisplayUnit->itemText(0), QStringLiteral("eV"));
    QCOMPARE(w.DisplayUnit->itemText(1), QStringLiteral("keV"));
    QCOMPARE(w.DisplayUnit->itemText(2), QStringLiteral("deg"));
    QCOMPARE(w.DisplayUnit->currentIndex(), 0);
    // The ten patterns, no duplicate of pattern 1, and pattern 1 current.
    QCOMPARE(w.PatternList->count(), 10);
    QCOMPARE(w.PatternList->currentIndex(), 0);
    // The group (\d|) takes one more digit if there is one, so both 8333_5000 and 18333_5000 match
    // in full.
    QCOMPARE(w.Pattern->text(), QStringLiteral(R"((\d|)\d\d\d\d_\d\d\d\d)"));
    QCOMPARE(w.PatternList->itemText(8), QStringLiteral(R"(\d\d_\d\d\d\d\d\dKeV)"));
    QCOMPARE(w.PatternList->itemText(9), QStringLiteral(R"(\d_\d\d\d\d\d\dKeV)"));
    QVERIFY(w.refEnergies().isEmpty());

    // The mode and spacing buttons are two separate exclusive groups.
    w.FromFileNum->setChecked(true);
    QVERIFY(!w.FromFileName->isChecked());
    QVERIFY(w.EvenInAngle->isChecked());
    // Qt refuses to uncheck the checked button of an exclusive group, so one mode is in force at
    // any time.
    w.FromFileNum->setChecked(false);
    QVERIFY(w.FromFileNum->isChecked());
}

void TestEOFSetup::fromName_data()
{
    QTest::addColumn<int>("pattern"); // 1-based entry of the list, 0: typed text
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("factor"); // empty: as the pattern rule left it
    QTest::addColumn<QString>("fname");
    QTest::addColumn<int>("i");
    QTest::addColumn<double>("expected");

    // The match is 0123_45; its underscore is read as the decimal point, which gives 123.45.
    QTest::newRow("pattern 3") << 3 << "" << "" << "scans/Fe_0123_45.tif" << 0 << 123.45;
    // The match 07_112000KeV loses its suffix and reads 7.112; the factor 1000, set by the choice
    // of pattern, turns it into 7112 eV.
    QTest::newRow("pattern 9 sets 1000") << 9 << "" << "" << "scans/run_07_112000KeV.tif" << 0
                                         << 7112.0;
    // The whole path is searched from the left, so 2024_0101 in the folder name wins over
    // 8333_5000 in the file name.
    QTest::newRow("folder matches first") << 1 << "" << "" << "d/2024_0101/img_8333_5000.tif"
                                          << 0 << 2024.0101;
    QTest::newRow("eV suffix removed") << 4 << "" << "" << "x/a_8333_50eV.tif" << 0 << 8333.50;
    // Without a match the image index stands in for the number and is still multiplied by the
    // factor: 3 * 1 here, 3 * 2 in the next row.
    QTest::newRow("no match") << 3 << "" << "" << "scans/none.tif" << 3 << 3.0;
    QTest::newRow("no match, factor 2") << 3 << "" << "2" << "scans/none.tif" << 3 << 6.0;
    // A factor that is zero, negative or unreadable counts as 1 in this and the next two rows, so
    // it can't wipe out the energy or change its sign.
    QTest::newRow("factor 0 counts 1") << 3 << "" << "0" << "scans/Fe_0123_45.tif" << 0 << 123.45;
    QTest::newRow("negative factor") << 3 << "" << "-5" << "scans/Fe_0123_45.tif" << 0 << 123.45;
    QTest::newRow("factor not a number") << 3 << "" << "x" << "scans/Fe_0123_45.tif" << 0
                                         << 123.45;
    // The group is left open, so the expression is invalid and is treated like one without a
    // match: index 4 gives 4.
    QTest::newRow("invalid pattern") << 0 << "(\\d" << "" << "scans/Fe_0123_45.tif" << 4 << 4.0;
    // The two steps differ in how they treat case. The pattern rule sees "kev" in any case and
    // sets 1000, but the search itself is case-sensitive and misses "KeV", so the index is used: 7
    // * 1000.
    QTest::newRow("case-sensitive") << 0 << "kev" << "" << "a/8000KeV.tif" << 7 << 7000.0;
}

void TestEOFSetup::fromName()
{
    QFETCH(int, pattern);
    QFETCH(QString, typed);
    QFETCH(QString, factor);
    QFETCH(QString, fname);
    QFETCH(int, i);
    QFETCH(double, expected);

    EOFSetup w;
    if (pattern > 0) {
        // For pattern 1 the index is already 0, so nothing changes and the window's initial text
        // and factor are what is tested.
        w.PatternList->setCurrentIndex(pattern - 1); // a list pick runs the pattern rule
        QCOMPARE(w.Pattern->text(), w.PatternList->itemText(pattern - 1));
    } else {
        w.Pattern->setText(typed);
        pressReturn(w.Pattern);
    }
    // Has to come after the pattern, because choosing one rewrites the factor.
    if (!factor.isEmpty())
        w.Factor->setText(factor);
    QVERIFY(qAbs(w.energyFromName(fname, i) - expected) < 1e-9);
    // By name is the mode at the start, so energy() has to agree; the image count of 100 plays no
    // part in it.
    QVERIFY(qAbs(w.energy(fname, i, 100) - expected) < 1e-9);
}

void TestEOFSetup::patternRule()
{
    EOFSetup w;
    // Entry 8 ends in KeV, so its matches are in keV and need the factor 1000 to become eV.
    w.PatternList->setCurrentIndex(8);
    QCOMPARE(w.Factor->text(), QStringLiteral("1000"));
    w.PatternList->setCurrentIndex(6); // "...eV" without "KEV"
    QCOMPARE(w.Factor->text(), QStringLiteral("1"));

    // A typed pattern joins the list once and becomes current.
    w.Pattern->setText(QStringLiteral("run_(\\d+)kev"));
    pressReturn(w.Pattern);
    QCOMPARE(w.Factor->text(), QStringLiteral("1000"));
    // The ten built-in patterns plus the typed one, which is added at the end and so gets index
    // 10. Pressing Return again finds it there and adds nothing.
    QCOMPARE(w.PatternList->count(), 11);
    QCOMPARE(w.PatternList->currentIndex(), 10);
    pressReturn(w.Pattern);
    QCOMPARE(w.PatternList->count(), 11);

    // A pattern already listed is selected, not added.
    w.Pattern->setText(w.PatternList->itemText(2));
    pressReturn(w.Pattern);
    QCOMPARE(w.PatternList->count(), 11);
    QCOMPARE(w.PatternList->currentIndex(), 2);

    // A factor typed by hand lasts until the pattern changes.
    w.Factor->setText(QStringLiteral("2.5"));
    QCOMPARE(w.energyFromName(QStringLiteral("Fe_0123_45"), 0), 123.45 * 2.5);
    w.PatternList->setCurrentIndex(3);
    QCOMPARE(w.Factor->text(), QStringLiteral("1"));

    // setFactor writes the field only.
    w.setFactor(1.23456789);
    // The field shows six significant digits, so a longer factor is rounded as soon as it is set.
    QCOMPARE(w.Factor->text(), QStringLiteral("1.23457"));
    QCOMPARE(w.PatternList->currentIndex(), 3);
}

void TestEOFSetup::fromNumber_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("evenInEnergy");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("delta");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("num");
    QTest::addColumn<int>("i");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");

    // 8000 + 10 * 1 = 8010; End and the number of points are not needed for even steps in energy.
    QTest::newRow("eV even in energy") << 0 << true << "8000" << "1" << "9000" << "1000" << 10
                                       << 8010.0 << 1e-9;
    // The fields are in the display unit but the result is in eV: 8 + 10 * 0.001 = 8.01 keV = 8010
    // eV.
    QTest::newRow("keV even in energy") << 1 << true << "8" << "0.001" << "9" << "1000" << 10
                                        << 8010.0 << 1e-9;
    // In degrees Start is an angle and is converted after the steps are added. With i = 0 the
    // angle is Start itself, and the odd End and zero points do no harm.
    QTest::newRow("deg") << 2 << false << "12.7124759" << "0.01" << "1" << "0" << 0
                         << 8984.3603 << 1e-3;
    QTest::newRow("deg ignores spacing") << 2 << true << "12.7124759" << "0.01" << "1" << "0"
                                         << 0 << 8984.3603 << 1e-3;
    QTest::newRow("angle, first") << 0 << false << "8000" << "1" << "9000" << "1000" << 0
                                  << 8000.0 << 1e-6;
    // Start and End are turned into angles and the steps are even between those. Energy goes with
    // 1 / sin of the angle, so the halfway point lies at 8469.74, below the 8500 of even steps in
    // energy.
    QTest::newRow("angle, middle") << 0 << false << "8000" << "1" << "9000" << "1000" << 500
                                   << 8469.7438 << 1e-3;
    QTest::newRow("angle, last") << 0 << false << "8000" << "1" << "9000" << "1000" << 1000
                                 << 9000.0 << 1e-6;
    QTest::newRow("keV angle, last") << 1 << false << "8" << "1" << "9" << "1000" << 1000
                                     << 9000.0 << 1e-6;
    // With no steps the angle range can't be divided by the number of points; the first image must
    // still get Start and not NaN.
    QTest::newRow("angle, no steps") << 0 << false << "8000" << "1" << "9000" << "0" << 0
                                     << 8000.0 << 1e-6;
    QTest::newRow("angle, num not a number") << 0 << false << "8000" << "1" << "9000" << "abc"
                                             << 0 << 8000.0 << 1e-6;
}

void TestEOFSetup::fromNumber()
{
    QFETCH(int, unit);
    QFETCH(bool, evenInEnergy);
    QFETCH(QString, start);
    QFETCH(QString, delta);
    QFETCH(QString, end);
    QFETCH(QString, num);
    QFETCH(int, i);
    QFETCH(double, expected);
    QFETCH(double, tolerance);

    EOFSetup w;
    w.FromFileNum->setChecked(true);
    w.DisplayUnit->setCurrentIndex(unit);
    (evenInEnergy ? w.EvenInEnergy : w.EvenInAngle)->setChecked(true);
    // The texts are set without Return, so the fields are not edits as a user makes them and a row
    // can combine values that the coupling would otherwise adjust.
    w.Start->setText(start);
    w.Delta->setText(delta);
    w.End->setText(end);
    w.NumOfPoints->setText(num);
    const double e = w.energyFromNumber(i);
    QVERIFY2(std::isfinite(e), qPrintable(QString::number(e)));
    QVERIFY2(qAbs(e - expected) < tolerance, qPrintable(QString::number(e, 'g', 12)));
    // The file name and the image count of 5 must have no influence in this mode.
    QCOMPARE(w.energy(QStringLiteral("Fe_0123_45.tif"), i, 5), e);
}

void TestEOFSetup::fromRefList_data()
{
    QTest::addColumn<bool>("fromEnd");
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("images");
    QTest::addColumn<QList<int>>("entries");

    // From the end, image i takes entry i + 5 - n of the five: with 3 images that is 2, 3, 4.
    QTest::newRow("3 from the end") << true << 3 << QList<int>{0, 1, 2} << QList<int>{2, 3, 4};
    QTest::newRow("3 from the start") << false << 3 << QList<int>{0, 1, 2} << QList<int>{0, 1, 2};
    // With more images than entries the index is held inside the list. Images 0 and 1 would need
    // entries -2 and -1 and take 0; in the row below, images 5 and 6 run past the end and take 4.
    QTest::newRow("7 from the end") << true << 7 << QList<int>{0, 1, 6} << QList<int>{0, 0, 4};
    QTest::newRow("7 from the start") << false << 7 << QList<int>{4, 5, 6} << QList<int>{4, 4, 4};
}

void TestEOFSetup::fromRefList()
{
    QFETCH(bool, fromEnd);
    QFETCH(int, n);
    QFETCH(QList<int>, images);
    QFETCH(QList<int>, entries);

    QTemporaryDir dir;
    // The first line is skipped as a heading, so six lines give five angles.
    const QString path = writeFile(dir, QStringLiteral("ref.dat"),
                                   "angles\n13.0\n13.1\n13.2\n13.3\n13.4\n");
    EOFSetup w;
    chooseRefFile(w, path);
    QCOMPARE(w.refEnergies().size(), 5);
    QVERIFY(!w.FromRefFile->isChecked()); // the dialog never changes the mode
    w.FromRefFile->setChecked(true);
    w.CorrespondFromEnd->setChecked(fromEnd);
    // images and entries are read in parallel: images[k] has to get the energy of entries[k].
    for (int k = 0; k < images.size(); ++k) {
        QCOMPARE(w.energyFromRefList(images[k], n), w.refEnergies().at(entries[k]));
        QCOMPARE(w.energy(QStringLiteral("Fe_0123_45.tif"), images[k], n),
                 w.refEnergies().at(entries[k]));
    }
}

void TestEOFSetup::modeChoice()
{
    EOFSetup w;
    const QString name = QStringLiteral("scans/Fe_0123_45.tif");
    w.PatternList->setCurrentIndex(2);
    // The same name goes into every call of this test, so a changed result comes from the mode
    // button. Index 5 has no effect here because the name matches.
    QCOMPARE(w.energy(name, 5, 10), 123.45);
    w.FromFileNum->setChecked(true);
    w.EvenInEnergy->setChecked(true);
    QCOMPARE(w.energy(name, 5, 10), 8005.0);
    // From the reference file with none read: 8000 + i.
    w.FromRefFile->setChecked(true);
    QCOMPARE(w.energy(name, 0, 10), 8000.0);
    QCOMPARE(w.energy(name, 2, 10), 8002.0);
}

void TestEOFSetup::plainRefFile()
{
    QTemporaryDir dir;
    // Header line, blank lines inside and at the end, a comment, a line of two columns.
    const QString path = writeFile(dir, QStringLiteral("plain.dat"),
                                   "theta list\n13.0\n\n   \n# a note\n13.5 7\n14.0\n\n");
    EOFSetup w;
    // Has to be registered before the file is read. It also makes the test fail if the line does
    // not appear.
    QTest::ignoreMessage(QtDebugMsg, "reading simple");
    chooseRefFile(w, path);
    QCOMPARE(w.RefFilePath->text(), path);
    // The line with two columns supplies its first one, 13.5; blank lines and the # line add no
    // entry.
    const QList<double> expected{degToEV(13.0), degToEV(13.5), degToEV(14.0)};
    QCOMPARE(w.refEnergies(), expected);

    // With the box checked the last image takes the last angle: no shift by blank lines.
    w.FromRefFile->setChecked(true);
    // Three images on three entries give index 2 + 3 - 3 = 2. An entry made from a blank line
    // would push the last image off 14.0.
    QCOMPARE(w.energy(QString(), 2, 3), degToEV(14.0));

    // The first line never supplies an angle; an indented '#' is not a comment.
    const QString second = writeFile(dir, QStringLiteral("second.dat"),
                                     "12.0\n  # 5\n13.0\n");
    chooseRefFile(w, second);
    QCOMPARE(w.refEnergies().size(), 2);
    // The indented # is read as a number and gives 0; an angle of 0 has sin 0 = 0, so its energy
    // is infinite. The entry is kept and not dropped.
    QVERIFY(std::isinf(w.refEnergies().at(0)));
    QCOMPARE(w.refEnergies().at(1), degToEV(13.0));

    // A file that opens but holds nothing empties the list.
    chooseRefFile(w, writeFile(dir, QStringLiteral("empty.dat"), ""));
    QVERIFY(w.refEnergies().isEmpty());
}

void TestEOFSetup::refFile9809()
{
    QTemporaryDir dir;
    // A first line starting with 9809, after blanks, selects the other form: everything up to the
    // Offset line is heading, and the angle is in the second column. Blank lines, # lines and the
    // line with a single column add nothing, which leaves 12.5 and 12.6.
    const QString path = writeFile(dir, QStringLiteral("scan.dat"),
                                   "  9809     KEK-PF\n"
                                   "D=  3.13553\n"
                                   "1 2 3\n"
                                   "   Offset    0 0 0\n"
                                   "1 12.5 100\n"
                                   "\n"
                                   "#2 99 100\n"
                                   "2 12.6 100\n"
                                   "3\n");
    EOFSetup w;
    chooseRefFile(w, path);
    const QList<double> expected{degToEV(12.5), degToEV(12.6)};
    QCOMPARE(w.refEnergies(), expected);

    // "#9809" is not the 9809 form: the plain form reads column 0 from line 2 on.
    const QString plain = writeFile(dir, QStringLiteral("notes.dat"),
                                    "#9809\n13.0 1\n  Offset 2\n");
    chooseRefFile(w, plain);
    // The Offset line is not a marker in the plain form; it counts as a second entry, so just the
    // first one is compared with an angle.
    QCOMPARE(w.refEnergies().size(), 2);
    QCOMPARE(w.refEnergies().at(0), degToEV(13.0));

    // A 9809 file without the marker supplies nothing.
    chooseRefFile(w, writeFile(dir, QStringLiteral("nomark.dat"), "9809\n1 13.0\n"));
    QVERIFY(w.refEnergies().isEmpty());
}

void TestEOFSetup::refFileKeptOnOpenFailure()
{
    QTemporaryDir dir;
    const QString good = writeFile(dir, QStringLiteral("good.dat"), "x\n13.0\n14.0\n");
    // This file is never written, so opening it has to fail.
    const QString missing = dir.filePath(QStringLiteral("missing.dat"));
    EOFSetup w;
    chooseRefFile(w, good);
    const QList<double> before = w.refEnergies();
    QCOMPARE(before.size(), 2);
    QTest::ignoreMessage(QtDebugMsg,
                         qPrintable(QStringLiteral("Can't open ref file \"%1\"").arg(missing)));
    chooseRefFile(w, missing);
    // List and path change together or not at all: after the failure both still belong to
    // good.dat.
    QCOMPARE(w.refEnergies(), before);
    QCOMPARE(w.RefFilePath->text(), good);
}

void TestEOFSetup::setRefFile()
{
    QTemporaryDir dir;
    const QString good = writeFile(dir, QStringLiteral("good.dat"), "x\n13.0\n14.0\n");
    EOFSetup w;
    // Unlike a choice in the dialog, the setter also switches the mode to the reference file.
    w.setRefFile(good);
    QVERIFY(w.FromRefFile->isChecked());
    QCOMPARE(w.RefFilePath->text(), good);
    QCOMPARE(w.refEnergies().size(), 2);

    // An empty name clears the path but neither unchecks the mode nor reads anything.
    w.setRefFile(QString());
    QVERIFY(w.FromRefFile->isChecked());
    QVERIFY(w.RefFilePath->text().isEmpty());
    QCOMPARE(w.refEnergies().size(), 2);
}

void TestEOFSetup::coupling()
{
    EOFSetup w;
    // As the user edits them.
    w.End->setText(QStringLiteral("8500"));
    pressReturn(w.End);
    QCOMPARE(w.Delta->text(), QStringLiteral("0.5"));
    // Delta keeps its 0.5, so End follows: 8100 + 0.5 * 1000 = 8600.
    w.Start->setText(QStringLiteral("8100"));
    pressReturn(w.Start);
    QCOMPARE(w.End->text(), QStringLiteral("8600"));
    // Delta = (8600 - 8100) / 250 = 2, and then a Delta of 0.1 gives End = 8100 + 0.1 * 250 =
    // 8125.
    w.NumOfPoints->setText(QStringLiteral("250"));
    pressReturn(w.NumOfPoints);
    QCOMPARE(w.Delta->text(), QStringLiteral("2"));
    w.Delta->setText(QStringLiteral("0.1"));
    pressReturn(w.Delta);
    QCOMPARE(w.End->text(), QStringLiteral("8125"));

    // The setters run the same coupling.
    EOFSetup s;
    s.setEnd(8500);
    QCOMPARE(s.Delta->text(), QStringLiteral("0.5"));
    s.setStart(8100);
    QCOMPARE(s.End->text(), QStringLiteral("8600"));
    // Both fields are rounded to six significant digits: 0.333333, and 8433.33 for 8100 + 1000 /
    // 3.
    s.setDelta(1.0 / 3.0);
    QCOMPARE(s.Delta->text(), QStringLiteral("0.333333"));
    QCOMPARE(s.End->text(), QStringLiteral("8433.33"));
    s.setNumOfPoints(100);
    QCOMPARE(s.NumOfPoints->text(), QStringLiteral("100"));
    // Worked out from the rounded text in End: (8433.33 - 8100) / 100 = 3.3333. The unrounded
    // value would have shown 3.33333.
    QCOMPARE(s.Delta->text(), QStringLiteral("3.3333"));
}

// All three texts are read as 0 points; the last one exceeds the int range, for which the
// conversion gives 0 as well.
void TestEOFSetup::couplingWithoutSteps_data()
{
    QTest::addColumn<QString>("num");
    QTest::newRow("zero") << "0";
    QTest::newRow("not a number") << "abc";
    QTest::newRow("too big for an int") << "99999999999";
}

void TestEOFSetup::couplingWithoutSteps()
{
    QFETCH(QString, num);
    EOFSetup w;
    w.NumOfPoints->setText(num);
    pressReturn(w.NumOfPoints);
    // Delta would need a division by the number of points, so it keeps its value, both here and
    // after the new End below.
    QCOMPARE(w.Delta->text(), QStringLiteral("1"));
    w.End->setText(QStringLiteral("8500"));
    pressReturn(w.End);
    QCOMPARE(w.Delta->text(), QStringLiteral("1"));
    QCOMPARE(w.numOfPoints(), 0);
    // Start and Delta still set End, with no steps: End = Start.
    w.setStart(8100);
    // 8100 + 1 * 0 = 8100: this direction multiplies, so zero points need no special care.
    QCOMPARE(w.End->text(), QStringLiteral("8100"));
}

// With no usable number of points the even steps in angle take one step; a debug line
// names the field, once per load (at the first image).
void TestEOFSetup::evenAngleStepsWithoutPointsSaySo_data()
{
    QTest::addColumn<QString>("num");
    // Debug lines expected from four images in a row: one if the number can't be used, none if it
    // can.
    QTest::addColumn<int>("lines");
    QTest::newRow("0") << "0" << 1;
    QTest::newRow("not a number") << "abc" << 1;
    QTest::newRow("1000") << "1000" << 0;
}

void TestEOFSetup::evenAngleStepsWithoutPointsSaySo()
{
    QFETCH(QString, num);
    QFETCH(int, lines);
    EOFSetup w;
    w.FromFileNum->setChecked(true);
    w.DisplayUnit->setCurrentIndex(0);
    w.EvenInAngle->setChecked(true);
    w.Start->setText(QStringLiteral("8000"));
    w.End->setText(QStringLiteral("9000"));
    w.NumOfPoints->setText(num);
    // The list outlives a data row, so lines from the row before have to go first.
    debugLines.clear();
    // The handler is installed just around the loop, and the call returns the one it replaces,
    // which collect() needs for passing messages on.
    previousHandler = qInstallMessageHandler(collect);
    for (int i = 0; i < 4; ++i)
        w.energy(QStringLiteral("img.tif"), i, 4);
    // Put back before the checks, because a failing QCOMPARE returns at once and would leave
    // collect() installed for the tests that follow.
    qInstallMessageHandler(previousHandler);
    QCOMPARE(debugLines.filter(QStringLiteral("NumOfPoints")).size(), lines);
    // first() needs a list that is not empty, so the row without lines skips this check.
    if (lines)
        QVERIFY(debugLines.filter(QStringLiteral("NumOfPoints")).first().contains(QStringLiteral("\"Num\"")));
}

// The class is declared with Q_OBJECT in a .cpp file, so the generated .moc has to be included
// here, after the class, for the signals and slots to link.
LUMORA_TEST_MAIN(TestEOFSetup)
#include "tst_EOFSetup.moc"

