/*
 * Drives the SelectDataFiles panel without a main window: the tests set its widgets or call its
 * setters, then compare texts, return values and emitted signals. The panel owns a file dialog, an
 * energy setup window and an additional setup window, and many tests act on those to see the
 * result arrive at the panel. Signals of the dialogs are emitted directly in place of a user's
 * choice. Each test, or each data row, builds a fresh panel, so the form's defaults are the
 * starting point throughout. The last test also installs a translator fed from the catalogue
 * sources, which has to be in place before the panel is built.
 */
#include "TestCommon.h"

#include <QFile>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTranslator>

#include "ErrPoints.h"
// The form headers are generated per target; the test target makes its own copies.
#include "ui_EngOfFilesSetup.h"
#include "ui_SelectDataFiles.h"
#include "ui_SelectDataFilesAdditionalSetup.h"
#include "EOFSetup.h"
#include "SelectDataFiles.h"
#include "SelectImgDialog.h"

namespace {
// Answers from the Japanese catalogue sources (resources/ja/<Context>.tsv).
class TsvTranslator : public QTranslator
{
public:
    // Adds one catalogue to the table and can be called once per context, since the context is
    // part of the key. Lines that do not split into exactly two tab-separated columns are skipped
    // without a message; false means only that the file could not be opened.
    bool loadContext(const QString& context)
    {
        QFile f(QStringLiteral(LUMORA_SOURCE_DIR "/resources/ja/%1.tsv").arg(context));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QStringList parts = in.readLine().split(QLatin1Char('\t'));
            if (parts.size() == 2)
                table.insert(context + QLatin1Char('|') + unescape(parts[0]), unescape(parts[1]));
        }
        return true;
    }
    // installTranslator() asks this and returns false for an empty translator. The base class
    // knows nothing of the table, so without the override the installation would be reported as
    // failed.
    bool isEmpty() const override { return table.isEmpty(); }
    QStringList translationsOf(const QString& context) const
    {
        QStringList l;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            // The separator belongs to the prefix: without it, SelectDataFiles would also match
            // the keys of SelectDataFilesAdditionalSetup.
            if (it.key().startsWith(context + QLatin1Char('|')))
                l << it.value();
        }
        return l;
    }
    QString translate(const char* context, const char* source, const char* = nullptr,
                      int = -1) const override
    {
        // A missing key yields a null string, which makes Qt go on to the next translator and
        // finally to the source text. Disambiguation and plural number are ignored.
        return table.value(QString::fromUtf8(context) + QLatin1Char('|') + QString::fromUtf8(source));
    }

private:
    // The catalogue keeps one entry per line, so a line break inside a text is written there as a
    // backslash and an n. Keys need the conversion too, or they would not equal the source
    // strings.
    static QString unescape(QString s) { return s.replace(QStringLiteral("\\n"), QStringLiteral("\n")); }
    QHash<QString, QString> table;
};

// Every text a window shows: titles, texts, tool tips and combo-box entries.
QSet<QString> shownTexts(QWidget* w)
{
    QSet<QString> texts{w->windowTitle()};
    QList<QWidget*> all = w->findChildren<QWidget*>();
    // findChildren() returns descendants only, so the window itself is added by hand.
    all << w;
    for (QWidget* c : all) {
        texts << c->toolTip();
        // The casts are independent tests, not alternatives. QAbstractButton covers push buttons,
        // radio buttons and check boxes alike.
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            texts << b->text();
        if (auto* l = qobject_cast<QLabel*>(c))
            texts << l->text();
        if (auto* cb = qobject_cast<QComboBox*>(c)) {
            for (int i = 0; i < cb->count(); ++i)
                texts << cb->itemText(i);
        }
    }
    return texts;
}

// Has to equal the form's tool tip character for character, spelling included: form() compares it
// directly, and translatedTitle() uses it as the key into the catalogue.
const char* const expTip =
    "<html><head/><body><p>The exporsure eime is used when the time is not recorded in image "
    "file.</p></body></html>";
}

class TestSelectDataFiles : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void loadSettings_data();
    void loadSettings();
    void addFileAndClear();
    void showLatestOff();
    void navigation();
    void expTime();
    void setters();
    void energySetters();
    void chosenFiles();
    void relays();
    void errPointsCopy();
    void title();
    void translatedTitle();
};

void TestSelectDataFiles::form()
{
    SelectDataFiles p;
    QCOMPARE(p.objectName(), QStringLiteral("SelectDataFiles"));
    QCOMPARE(p.size(), QSize(1319, 29));
    QCOMPARE(p.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    QVERIFY(p.LoadNewFiles->isChecked());
    QVERIFY(!p.AddFiles->isChecked());
    // The two buttons exclude each other, so checking one is enough to clear the other.
    p.AddFiles->setChecked(true);
    QVERIFY(!p.LoadNewFiles->isChecked());
    QCOMPARE(p.Count->text(), QStringLiteral("0"));
    QCOMPARE(p.ExpTime->text(), QStringLiteral("50"));
    QCOMPARE(p.CutFirst->text(), QStringLiteral("0"));
    QCOMPARE(p.Skip->text(), QStringLiteral("1"));
    QCOMPARE(p.CutLast->text(), QStringLiteral("0"));
    for (QLineEdit* e : {p.ExpTime, p.CutFirst, p.Skip, p.CutLast}) {
        QCOMPARE(e->maximumWidth(), 40);
        QVERIFY(e->alignment() & Qt::AlignRight);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{p.ExpTime, p.label_2, p.label_5})
        QCOMPARE(w->toolTip(), QString::fromLatin1(expTip));
    QCOMPARE(p.Clear->maximumWidth(), 50);
    QCOMPARE(p.EngOfFilesSetup->maximumWidth(), 50);
    // Its windows are top-level windows of their own.
    QVERIFY(p.energySetup()->isWindow());
    QVERIFY(p.additionalSetup().isWindow());
    QCOMPARE(p.fileDialog()->fileMode(), QFileDialog::ExistingFiles);
}

void TestSelectDataFiles::loadSettings_data()
{
    // Holds the object name of the line edit, which loadSettings() passes to findChild(); a name
    // unknown to the form would give a null pointer there.
    QTest::addColumn<QString>("field"); // Skip, CutFirst or CutLast
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    // Skip never goes below 1. Zero, negative numbers and text that is no int all end at 1; 2.5 is
    // not rounded, and 99999999999 does not fit an int.
    QTest::newRow("skip 0") << "Skip" << "0" << 1;
    QTest::newRow("skip -3") << "Skip" << "-3" << 1;
    QTest::newRow("skip abc") << "Skip" << "abc" << 1;
    QTest::newRow("skip 2.5") << "Skip" << "2.5" << 1;
    QTest::newRow("skip empty") << "Skip" << "" << 1;
    QTest::newRow("skip too big") << "Skip" << "99999999999" << 1;
    QTest::newRow("skip 3") << "Skip" << "3" << 3;
    // The cuts follow the same scheme with a lower limit of 0, so bad text means that nothing is
    // cut.
    QTest::newRow("cut first -1") << "CutFirst" << "-1" << 0;
    QTest::newRow("cut first 0") << "CutFirst" << "0" << 0;
    QTest::newRow("cut first 4") << "CutFirst" << "4" << 4;
    QTest::newRow("cut first too big") << "CutFirst" << "99999999999" << 0;
    QTest::newRow("cut last empty") << "CutLast" << "" << 0;
    QTest::newRow("cut last x") << "CutLast" << "x" << 0;
    QTest::newRow("cut last 2") << "CutLast" << "2" << 2;
}

void TestSelectDataFiles::loadSettings()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, value);
    SelectDataFiles p;
    p.findChild<QLineEdit*>(field)->setText(text);
    // Each getter parses its line edit at the time of the call, so setting the text is all the
    // preparation needed.
    const int got = field == QLatin1String("Skip") ? p.skip()
                  : field == QLatin1String("CutFirst") ? p.cutFirst() : p.cutLast();
    QCOMPARE(got, value);
}

void TestSelectDataFiles::addFileAndClear()
{
    SelectDataFiles p;
    EOFSetup* e = p.energySetup();
    // Both choices matter for the numbers below: energies come from the file's position in the
    // list, in equal energy steps. With the form's start of 8000 and a step of 1, position 2 gives
    // 8000 + 2 * 1 = 8002.
    e->FromFileNum->setChecked(true);
    e->EvenInEnergy->setChecked(true);
    QSignalSpy spy(&p, &SelectDataFiles::currentIndexChanged);

    QCOMPARE(p.addFile(QStringLiteral("/d/a.tif"), 0, 3), 8000.0);
    QCOMPARE(p.addFile(QStringLiteral("/d/b.tif"), 1, 3), 8001.0);
    QCOMPARE(p.addFile(QStringLiteral("/d/c.tif"), 2, 3), 8002.0);
    QCOMPARE(p.Selected->count(), 3);
    QCOMPARE(p.Selected->itemText(2), QStringLiteral("/d/c.tif"));
    QCOMPARE(p.Count->text(), QStringLiteral("3"));
    // The first entry of an empty list becomes current at once.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);

    // An Add request's files get their energies as a list of their own.
    QCOMPARE(p.addFile(QStringLiteral("/d/x.tif"), 0, 1), 8000.0);
    QCOMPARE(p.Count->text(), QStringLiteral("4"));

    p.clearFiles();
    QCOMPARE(p.Selected->count(), 0);
    QCOMPARE(p.Selected->currentIndex(), -1);
    QCOMPARE(p.Count->text(), QStringLiteral("0"));
    // Clearing reports the change once, with -1 for no current entry; receivers must be ready for
    // that index.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), -1);
}

void TestSelectDataFiles::showLatestOff()
{
    SelectDataFiles p;
    p.setShowLatest(false);
    QVERIFY(!p.showLatest());
    QSignalSpy spy(&p, &SelectDataFiles::currentIndexChanged);
    for (int i = 0; i < 3; ++i)
        p.addFile(QStringLiteral("f%1").arg(i), i, 3);
    // The current entry keeps changing while showLatest is off; only the signal is held back. That
    // covers the first insertion, select(), prev(), a direct change of the combo box and clearing,
    // so the count stays 0 to the end.
    p.select(2);
    p.prev();
    p.Selected->setCurrentIndex(0);
    QCOMPARE(p.Selected->currentIndex(), 0);
    p.clearFiles();
    QCOMPARE(spy.count(), 0);
    p.setShowLatest(true);
    QVERIFY(p.showLatest());
}

void TestSelectDataFiles::navigation()
{
    SelectDataFiles p;
    for (int i = 0; i < 3; ++i)
        p.addFile(QStringLiteral("f%1").arg(i), i, 3);
    // Created after the files are added, so the signal for index 0 from the first insertion is not
    // part of the list compared at the end.
    QSignalSpy spy(&p, &SelectDataFiles::currentIndexChanged);
    p.select(2);
    QCOMPARE(p.Selected->currentIndex(), 2);
    // Already at the last entry, so next() does nothing; the indexes 3 and -1 are out of range and
    // are ignored. None of the three emits a signal.
    p.next();
    p.select(3);
    p.select(-1);
    QCOMPARE(p.Selected->currentIndex(), 2);
    p.prev();
    p.prev();
    QCOMPARE(p.Selected->currentIndex(), 0);
    p.prev();
    QCOMPARE(p.Selected->currentIndex(), 0);
    p.next();
    QCOMPARE(p.Selected->currentIndex(), 1);
    QList<int> seen;
    for (const QList<QVariant>& args : spy)
        seen << args.at(0).toInt();
    // Four real moves give four signals; the calls that ran into either end left no trace.
    QCOMPARE(seen, (QList<int>{2, 1, 0, 1}));
}

void TestSelectDataFiles::expTime()
{
    SelectDataFiles p;
    QCOMPARE(p.expTimeMS(), 50.0);
    // The second argument only picks the background, white for true and light red for false; the
    // number is written either way.
    p.setExpTimeMS(0.1, true);
    QCOMPARE(p.ExpTime->text(), QStringLiteral("0.1"));
    QCOMPARE(p.ExpTime->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 255);"));
    QCOMPARE(p.expTimeMS(), 0.1);
    p.setExpTimeMS(123456789, false);
    // The text keeps six significant digits, so a value read back after this call would be
    // 123457000 and not 123456789.
    QCOMPARE(p.ExpTime->text(), QStringLiteral("1.23457e+08"));
    QCOMPARE(p.ExpTime->styleSheet(), QStringLiteral("background-color: rgb(255, 192, 192);"));
    p.ExpTime->setText(QStringLiteral("abc"));
    // Text that is no number reads as 0, not as the default of 50.
    QCOMPARE(p.expTimeMS(), 0.0);
}

void TestSelectDataFiles::setters()
{
    SelectDataFiles p;
    p.setSkip(3);
    p.setCutF(2);
    // The setter writes the number as given, and the limit is applied on reading: the text says -1
    // while cutLast() returns 0.
    p.setCutL(-1);
    QCOMPARE(p.Skip->text(), QStringLiteral("3"));
    QCOMPARE(p.CutFirst->text(), QStringLiteral("2"));
    QCOMPARE(p.CutLast->text(), QStringLiteral("-1"));
    QCOMPARE(p.cutLast(), 0);

    EOFSetup* e = p.energySetup();
    p.setDispUnit(2);
    QCOMPARE(e->DisplayUnit->currentIndex(), 2);
    // The unit list has the indexes 0 to 2. Values on either side of that range are ignored, not
    // clamped, so index 2 stays.
    p.setDispUnit(-1);
    p.setDispUnit(3);
    QCOMPARE(e->DisplayUnit->currentIndex(), 2);

    // Unchecking the checked button of a group leaves it checked.
    p.setEngByName(false);
    QVERIFY(e->FromFileName->isChecked());
    // The flag has no plain off state: true for one source moves the check mark away from the
    // other, as the buttons form an exclusive group.
    p.setEngByCalc(true);
    QVERIFY(e->FromFileNum->isChecked());
    QVERIFY(!e->FromFileName->isChecked());
    p.setEngByName(true);
    QVERIFY(e->FromFileName->isChecked());
    p.setEvenInDeg(false);
    QVERIFY(e->EvenInAngle->isChecked());
    p.setEvenInEng(true);
    QVERIFY(e->EvenInEnergy->isChecked());
    QVERIFY(!e->EvenInAngle->isChecked());
    p.setEvenInDeg(true);
    QVERIFY(e->EvenInAngle->isChecked());

    // The pattern text only: no factor rule, the list unchanged.
    p.setEngByNameFactor(2.5);
    p.setEngByNameRegExp(QStringLiteral("(\\d+)KeV"));
    QCOMPARE(e->Pattern->text(), QStringLiteral("(\\d+)KeV"));
    QCOMPARE(e->Factor->text(), QStringLiteral("2.5"));
    QCOMPARE(e->PatternList->count(), 10);
    QCOMPARE(e->PatternList->currentIndex(), 0);
    // Works because the source is back at the file name since setEngByName(true) above. The group
    // captures 8333, and the factor turns it into 20832.5.
    QCOMPARE(p.addFile(QStringLiteral("/d/run_8333KeV.tif"), 0, 1), 8333 * 2.5);
}

void TestSelectDataFiles::energySetters()
{
    SelectDataFiles p;
    EOFSetup* e = p.energySetup();
    // The four fields are tied by end = start + number * delta, and each call here builds on the
    // last. With start 8000 and 1000 points, an end of 8500 makes delta 500 / 1000 = 0.5.
    p.setEngCalcEnd(8500);
    QCOMPARE(e->Delta->text(), QStringLiteral("0.5"));
    // A new start keeps delta and moves the end: 8100 + 1000 * 0.5 = 8600.
    p.setEngCalcStart(8100);
    QCOMPARE(e->End->text(), QStringLiteral("8600"));
    // A new delta moves the end as well: 8100 + 1000 * 2 = 10100.
    p.setEngCalcDelta(2);
    QCOMPARE(e->End->text(), QStringLiteral("10100"));
    // With 0 points delta cannot be derived by division, so it keeps its value of 2.
    p.setEngCalcNum(0);
    QCOMPARE(e->NumOfPoints->text(), QStringLiteral("0"));
    QCOMPARE(e->Delta->text(), QStringLiteral("2"));

    QTemporaryDir dir;
    const QString ref = dir.filePath(QStringLiteral("ref.dat"));
    QFile f(ref);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("angles\n13.0\n14.0\n");
    // Closing flushes the buffered text, so the panel finds the whole file when it opens the path.
    f.close();
    p.setEngByRef(ref);
    QVERIFY(e->FromRefFile->isChecked());
    QCOMPARE(e->RefFilePath->text(), ref);
    QCOMPARE(e->refEnergies().size(), 2);
    // Position 1 picks the second reference entry. The expected value is taken from refEnergies()
    // and not from the file's numbers, which stand under an angles heading.
    QCOMPARE(p.addFile(QStringLiteral("a"), 1, 2), e->refEnergies().at(1));
    // An empty path clears the path field but leaves the reference file as the chosen energy
    // source.
    p.setEngByRef(QString());
    QVERIFY(e->FromRefFile->isChecked());
    QVERIFY(e->RefFilePath->text().isEmpty());
}

void TestSelectDataFiles::chosenFiles()
{
    SelectDataFiles p;
    QSignalSpy spy(&p, &SelectDataFiles::filesSelected);
    const QStringList files{QStringLiteral("/d/a.tif"), QStringLiteral("/d/b.tif")};
    // The flag sent along is true while LoadNewFiles is checked and false once AddFiles is. The
    // second request carries one file fewer, so the two cannot be mistaken for each other.
    emit p.fileDialog()->filesSelected(files);
    p.AddFiles->setChecked(true);
    emit p.fileDialog()->filesSelected(files.mid(1));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toStringList(), files);
    QCOMPARE(spy.at(0).at(1).toBool(), true);
    QCOMPARE(spy.at(1).at(0).toStringList(), files.mid(1));
    QCOMPARE(spy.at(1).at(1).toBool(), false);
    // The panel itself changes nothing.
    QCOMPARE(p.Selected->count(), 0);
}

void TestSelectDataFiles::relays()
{
    SelectDataFiles p;
    QSignalSpy clear(&p, &SelectDataFiles::clear);
    QSignalSpy set(&p, &SelectDataFiles::setDarkArea);
    QSignalSpy update(&p, &SelectDataFiles::updateDarkArea);
    QSignalSpy clearDA(&p, &SelectDataFiles::clearDarkArea);
    p.addFile(QStringLiteral("a"), 0, 1);
    p.Clear->click();
    QCOMPARE(clear.count(), 1);
    QCOMPARE(p.Selected->count(), 1); // the main window answers clear()
    p.additionalSetup().SetDA->click();
    p.additionalSetup().UpDateDA->click();
    p.additionalSetup().ClearDA->click();
    QCOMPARE(set.count(), 1);
    QCOMPARE(update.count(), 1);
    QCOMPARE(clearDA.count(), 1);
    p.darkArea(QRectF(10.7, 20.2, 5.5, 3.9));
    // Corners lose their fraction only after the far corner is computed: 10.7 + 5.5 = 16.2 gives
    // 16 and 20.2 + 3.9 = 24.1 gives 24. Cutting first would give 15 and 23.
    QCOMPARE(p.additionalSetup().DarkArea->text(), QStringLiteral("(10,20)-(16,24)"));

    p.EngOfFilesSetup->click();
    QVERIFY(p.energySetup()->isVisible());
    p.AdditionalSetup->click();
    QVERIFY(p.additionalSetup().isVisible());
    p.energySetup()->hide();
    p.additionalSetup().hide();
}

void TestSelectDataFiles::errPointsCopy()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("e.dat"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("1 1\n2 2\n");
    f.close();

    SelectDataFiles p;
    // Choosing a file loads it at once, so the points are there before the copy is requested.
    emit p.additionalSetup().errPsDialog()->fileSelected(path);
    QVERIFY(p.ignoreLive());
    const std::shared_ptr<const ErrPoints> copy = p.errPointsCopy();
    QCOMPARE(copy->size(), 2);
    QVERIFY(copy->use);
    // The copy must be an object of its own; a shared pointer to the panel's list would change
    // with it.
    QVERIFY(copy.get() != &p.additionalSetup().errPoints());

    // Changes made after the request leave the copy as it was.
    p.additionalSetup().UseErrPs->setChecked(false);
    // Has to come before the load that prints the message. QTest also fails the test if the
    // announced message never arrives, so this checks the report as well.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Can't Open")));
    // A file that cannot be opened empties the panel's list, which is the strongest change the
    // copy has to survive.
    emit p.additionalSetup().errPsDialog()->fileSelected(dir.filePath(QStringLiteral("none")));
    QVERIFY(p.additionalSetup().errPoints().isEmpty());
    QCOMPARE(copy->size(), 2);
    QVERIFY(copy->use);
    QVERIFY(copy->contains(2, 2));
}

void TestSelectDataFiles::title()
{
    SelectDataFiles p;
    p.setTitle(QStringLiteral("I1 Data"));
    QCOMPARE(p.Select->text(), QStringLiteral("I1 Data"));
    QCOMPARE(p.fileDialog()->windowTitle(), QStringLiteral("I1 Data"));
    QCOMPARE(p.energySetup()->windowTitle(), QStringLiteral("I1 Data"));
    QCOMPARE(p.windowTitle(), QStringLiteral("I1 Data"));
    // The additional setup window is left out of setTitle() and keeps the title from its form.
    QCOMPARE(p.additionalSetup().windowTitle(), QStringLiteral("Select Data Files Additional Setup"));
}

void TestSelectDataFiles::translatedTitle()
{
    TsvTranslator tr;
    QVERIFY(tr.loadContext(QStringLiteral("SelectDataFiles")));
    QVERIFY(tr.loadContext(QStringLiteral("SelectDataFilesAdditionalSetup")));
    QVERIFY(tr.loadContext(QStringLiteral("EngOfFilesSetup")));
    // Comes before the panel is created, because the forms fetch their texts while they are being
    // set up.
    QVERIFY(QCoreApplication::installTranslator(&tr));
    {
        SelectDataFiles p;
        // Every text of the three forms that has a catalogue line is translated ...
        QCOMPARE(p.AdditionalSetup->text(), QStringLiteral("追加設定"));
        QCOMPARE(p.ExpTime->toolTip(), tr.translate("SelectDataFiles", expTip));
        QCOMPARE(p.additionalSetup().IgnoreLiveFiles->text(), QStringLiteral("'Live' ファイルを無視"));
        QCOMPARE(p.energySetup()->label_9->text(), QStringLiteral("{正規表現]"));
        QCOMPARE(p.energySetup()->DisplayUnit->itemText(1), QStringLiteral("keV"));
        // ... but the settings held by line edits are not.
        QCOMPARE(p.ExpTime->text(), QStringLiteral("50"));
        QCOMPARE(p.CutFirst->text(), QStringLiteral("0"));
        QCOMPARE(p.Skip->text(), QStringLiteral("1"));
        QCOMPARE(p.CutLast->text(), QStringLiteral("0"));
        QCOMPARE(p.energySetup()->Start->text(), QStringLiteral("8000"));
        QCOMPARE(p.energySetup()->Factor->text(), QStringLiteral("1"));
        QCOMPARE(p.energySetup()->NumOfPoints->text(), QStringLiteral("1000"));

        // Each catalogue line matches a text of its window exactly.
        const QList<QPair<QString, QWidget*>> windows{
            {QStringLiteral("SelectDataFiles"), &p},
            {QStringLiteral("SelectDataFilesAdditionalSetup"), &p.additionalSetup()},
            {QStringLiteral("EngOfFilesSetup"), p.energySetup()}};
        for (const auto& w : windows) {
            const QSet<QString> shown = shownTexts(w.second);
            const QStringList wanted = tr.translationsOf(w.first);
            // Guards the loop below, which would pass without checking anything if the list were
            // empty.
            QVERIFY(wanted.size() >= 10);
            for (const QString& t : wanted)
                QVERIFY2(shown.contains(t), qPrintable(w.first + QLatin1String(": ") + t));
        }

        // A title set by the program is shown as given and replaces the translated one.
        p.setTitle(QStringLiteral("I0 Data"));
        QCOMPARE(p.Select->text(), QStringLiteral("I0 Data"));
        QCOMPARE(p.fileDialog()->windowTitle(), QStringLiteral("I0 Data"));
        QCOMPARE(p.energySetup()->windowTitle(), QStringLiteral("I0 Data"));
        QCOMPARE(p.windowTitle(), QStringLiteral("I0 Data"));
    }
    QCoreApplication::removeTranslator(&tr);
}

LUMORA_TEST_MAIN(TestSelectDataFiles)
#include "tst_SelectDataFiles.moc"
