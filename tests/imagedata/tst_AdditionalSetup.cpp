/*
 * Drives the additional setup window without showing it: buttons are clicked in code, and a file
 * choice is simulated by emitting the dialog's own signal. The tests follow two separate paths,
 * the dark area with its corner text and request signals, and the error point file with its name,
 * point list and use flag. Temporary directories supply the files and vanish with each test. The
 * order of the tests matters, since the last one changes the global configuration.
 */
#include "TestCommon.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "CfgFile.h"
#include "ErrPoints.h"
// The form header is generated per target; the test target makes its own copy.
#include "ui_SelectDataFilesAdditionalSetup.h"
#include "SelectDataFilesAdditionalSetup.h"
#include "_FileDialog.h"

namespace {
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // The data reaches the disk when f is closed at the end of the function, so the path can be
    // read as soon as the caller has it. An empty string tells the caller that the file could not
    // be created.
    f.write(text);
    return path;
}

void chooseFile(SelectDataFilesAdditionalSetup& w, const QString& path)
{
    // Qt signals are public, so the dialog can report a choice without being opened. The window
    // then reacts as it would to a user's selection.
    emit w.errPsDialog()->fileSelected(path);
}

QList<QPoint> pts(std::initializer_list<QPoint> l) { return QList<QPoint>(l); }
}

class TestAdditionalSetup : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void darkArea_data();
    void darkArea();
    void darkAreaButtons();
    void errPointsFile();
    // Must stay last: slots run in the order of declaration, and the key this test defines stays
    // in globalCfg, while construction() relies on its absence.
    void configuredFile();
};

void TestAdditionalSetup::construction()
{
    // The window tries to load a file even without a configured name. ignoreMessage() also demands
    // the message: the test fails if it does not appear.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Can't Open")));
    SelectDataFilesAdditionalSetup w;
    QCOMPARE(w.objectName(), QStringLiteral("SelectDataFilesAdditionalSetup"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Select Data Files Additional Setup"));
    QCOMPARE(w.size(), QSize(296, 214));
    QVERIFY(w.isWindow());
    QVERIFY(w.ShowLatest->isChecked());
    QVERIFY(w.IgnoreLiveFiles->isChecked());
    QVERIFY(w.UseErrPs->isChecked());
    QCOMPARE(w.IgnoreLiveFiles->text(), QStringLiteral("Ignore  'Live' file"));
    QCOMPARE(w.DarkArea->text(), QStringLiteral("(-,-)-(-,-)"));
    QCOMPARE(w.ClearDA->maximumWidth(), 30);
    // No "ErrPoints" key: an empty list that is not in use, whatever the box shows.
    QVERIFY(w.ErrPsFile->text().isEmpty());
    QVERIFY(w.errPoints().isEmpty());
    QVERIFY(!w.errPoints().use);
    QVERIFY(w.errPsDialog()->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(w.errPsDialog()->fileMode(), QFileDialog::AnyFile);
}

void TestAdditionalSetup::darkArea_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<QString>("text");
    // Position and size are added first and truncated afterwards: 10.7 + 5.5 = 16.2 gives 16,
    // whereas truncating each part first would give 15.
    QTest::newRow("fractions dropped") << QRectF(10.7, 20.2, 5.5, 3.9) << "(10,20)-(16,24)";
    QTest::newRow("toward zero") << QRectF(-0.5, 2, 1, 1) << "(0,2)-(0,3)";
    // Truncation goes toward zero for negative values as well: -3.7 becomes -3, and the right edge
    // -3.7 + 1.1 = -2.6 becomes -2.
    QTest::newRow("negative") << QRectF(-3.7, -2.2, 1.1, 0.1) << "(-3,-2)-(-2,-2)";
    // Values beyond the int range are clamped to its limit, because converting such a double
    // directly is undefined in C++.
    QTest::newRow("huge") << QRectF(1e300, 0, 1, 1)
                          << "(2147483647,0)-(2147483647,1)";
}

void TestAdditionalSetup::darkArea()
{
    QFETCH(QRectF, area);
    QFETCH(QString, text);
    SelectDataFilesAdditionalSetup w;
    w.darkArea(area);
    QCOMPARE(w.DarkArea->text(), text);
}

void TestAdditionalSetup::darkAreaButtons()
{
    SelectDataFilesAdditionalSetup w;
    QSignalSpy set(&w, &SelectDataFilesAdditionalSetup::setDarkArea);
    QSignalSpy update(&w, &SelectDataFilesAdditionalSetup::updateDarkArea);
    QSignalSpy clear(&w, &SelectDataFilesAdditionalSetup::clearDarkArea);
    w.SetDA->click();
    w.UpDateDA->click();
    w.UpDateDA->click();
    w.ClearDA->click();
    // The counts differ on purpose, so a button wired to the wrong signal would show up.
    QCOMPARE(set.count(), 1);
    QCOMPARE(update.count(), 2);
    QCOMPARE(clear.count(), 1);
    // Clearing does not touch the corners shown.
    w.darkArea(QRectF(1, 2, 3, 4));
    w.ClearDA->click();
    QCOMPARE(w.DarkArea->text(), QStringLiteral("(1,2)-(4,6)"));
}

void TestAdditionalSetup::errPointsFile()
{
    QTemporaryDir dir;
    // The line starting with # adds no point, and the third number on the last line is ignored,
    // which leaves (10,20) and (30,40).
    const QString first = writeFile(dir, QStringLiteral("first.dat"), "# Size 64 64\n10 20\n30 40 5.5\n");
    const QString second = writeFile(dir, QStringLiteral("second.dat"), "7 8\n");
    const QString missing = dir.filePath(QStringLiteral("missing.dat"));

    SelectDataFilesAdditionalSetup w;
    chooseFile(w, first);
    QCOMPARE(w.ErrPsFile->text(), first);
    QCOMPARE(w.errPoints().points(), pts({QPoint(10, 20), QPoint(30, 40)}));
    QVERIFY(w.errPoints().use);

    // The box moves the flag; the points stay.
    w.UseErrPs->setChecked(false);
    QVERIFY(!w.errPoints().use);
    QCOMPARE(w.errPoints().size(), 2);
    w.UseErrPs->setChecked(true);
    QVERIFY(w.errPoints().use);
    QCOMPARE(w.errPoints().size(), 2);

    // A second file replaces the points; the flag follows the box.
    w.UseErrPs->setChecked(false);
    chooseFile(w, second);
    QCOMPARE(w.errPoints().points(), pts({QPoint(7, 8)}));
    QVERIFY(!w.errPoints().use);
    // The box is checked before the missing file is chosen, so the cleared flag below can only
    // come from the failed load.
    w.UseErrPs->setChecked(true);

    // A missing file: no name, no points, not in use, the box untouched.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Can't Open")));
    chooseFile(w, missing);
    QVERIFY(w.ErrPsFile->text().isEmpty());
    QVERIFY(w.errPoints().isEmpty());
    QVERIFY(!w.errPoints().use);
    QVERIFY(w.UseErrPs->isChecked());

    // The flag follows the box even with no file.
    w.UseErrPs->setChecked(false);
    w.UseErrPs->setChecked(true);
    // The flag can therefore be true while the list is empty, so it does not prove that there are
    // points.
    QVERIFY(w.errPoints().use);
}

void TestAdditionalSetup::configuredFile()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, QStringLiteral("cfg.dat"), "1 2\n3 4\n");
    globalCfg.define(QStringLiteral("errpoints"), path, QLatin1Char(' ') + path, QString());
    SelectDataFilesAdditionalSetup w;
    QCOMPARE(w.ErrPsFile->text(), path);
    QCOMPARE(w.errPoints().points(), pts({QPoint(1, 2), QPoint(3, 4)}));
    // The file is loaded by the constructor alone, and the flag starts out set because the box is
    // checked by default.
    QVERIFY(w.errPoints().use);
}

LUMORA_TEST_MAIN(TestAdditionalSetup)
#include "tst_AdditionalSetup.moc"
