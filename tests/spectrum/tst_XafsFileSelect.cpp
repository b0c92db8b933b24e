/*
 * Drives the file chooser row through its public widgets, its methods and its file dialog, and
 * watches its signals with QSignalSpy. A name reaches it either by load() or by the dialog's
 * fileSelected signal; both end in newFile and move the dialog to the file's folder. Clearing and
 * the Use switch have signals of their own. Real files and folders live in a QTemporaryDir, which
 * removes them when the test ends.
 */
#include "TestCommon.h"

#include "XafsFileSelect.h"
#include "_FileDialog.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// Returns the path so that a call can be nested in load(). The folder must already exist, since
// opening a file does not create it.
QString touch(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("8980 1\n8990 2\n");
    return path;
}
}

class TestXafsFileSelect : public QObject {
    Q_OBJECT
private slots:
    void form()
    {
        XafsFileSelect w;
        QCOMPARE(w.objectName(), QStringLiteral("XafsFileSelect"));
        QCOMPARE(w.windowTitle(), QStringLiteral("XAFS File Select"));
        QCOMPARE(w.size(), QSize(520, 28));
        QVERIFY(w.Use->isChecked());
        QVERIFY(w.Use->text().isEmpty());
        // isHidden() and not isVisible(): the form has not been shown, so isVisible() would be
        // false for every child and prove nothing.
        QVERIFY(w.Use->isHidden());
        QVERIFY(w.Selected->isReadOnly());
        QCOMPARE(w.Selected->styleSheet(), QStringLiteral("background-color: rgb(253, 255, 225);"));
        QCOMPARE(w.Select->text(), QStringLiteral("Select"));
        QCOMPARE(w.Clear->text(), QStringLiteral("Clear"));
        QVERIFY(!w.fileSet);

        _FileDialog* d = w.fileDialog();
        QVERIFY(!d->parent());
        QCOMPARE(d->windowTitle(), QString());
        QCOMPARE(d->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(d->acceptMode(), QFileDialog::AcceptOpen);
        // With Qt's own dialog the folder and visibility read in these tests come from the widget
        // and not from a platform dialog.
        QVERIFY(d->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(d->nameFilters(), QStringList({QStringLiteral("XAFS Data File (*.dat)"),
                                                QStringLiteral("Any Files (* *.*)")}));
    }

    void validityColours()
    {
        XafsFileSelect w;
        w.fileNameValid(false);
        QCOMPARE(w.Selected->styleSheet(), QStringLiteral("background-color: rgb(255, 240, 240);"));
        w.fileNameValid(true);
        QCOMPARE(w.Selected->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 224);"));
        // The two colours differ by only a step or two per channel, so the style strings are
        // compared: a name found valid must not look like the untouched state.
        QVERIFY(XafsFileSelect::validStyle != XafsFileSelect::initialStyle);
    }

    void loadAnnouncesAndMovesDialog()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("real")));
        const QString file = touch(dir.filePath(QStringLiteral("real/ref.dat")));
        // Through a link: the dialog goes to the folder the link leads to.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("real")), dir.filePath(QStringLiteral("link"))));
        const QString viaLink = dir.filePath(QStringLiteral("link/ref.dat"));

        XafsFileSelect w;
        QSignalSpy spy(&w, &XafsFileSelect::newFile);
        w.load(viaLink);
        QCOMPARE(spy.count(), 1);
        // The name is announced and shown exactly as given; only the dialog's folder is resolved.
        QCOMPARE(spy.at(0).at(0).toString(), viaLink);
        QVERIFY(w.fileSet);
        QCOMPARE(w.Selected->text(), viaLink);
        // The expected side is canonical too, because the temporary folder may itself be reached
        // through a link.
        QCOMPARE(w.fileDialog()->directory().absolutePath(), QFileInfo(file).canonicalPath());
    }

    void missingFileStillAnnounced()
    {
        QTemporaryDir dir;
        XafsFileSelect w;
        // A known starting folder, different from the working folder, makes it visible whether the
        // dialog stayed or fell back.
        w.fileDialog()->setDirectory(dir.path());
        QSignalSpy spy(&w, &XafsFileSelect::newFile);
        const QString missing = dir.filePath(QStringLiteral("nothing/here.dat"));
        w.load(missing);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), missing);
        // fileSet records that a name was loaded, not that the file exists.
        QVERIFY(w.fileSet);
        // No folder to go to: the dialog stays, it does not fall back to the working folder.
        QCOMPARE(w.fileDialog()->directory().absolutePath(), QDir(dir.path()).absolutePath());
        // An empty name is announced like any other and also leaves the dialog where it is.
        w.load(QString());
        QCOMPARE(spy.count(), 2);
        QCOMPARE(w.fileDialog()->directory().absolutePath(), QDir(dir.path()).absolutePath());
    }

    void choiceInDialog()
    {
        QTemporaryDir dir;
        const QString file = touch(dir.filePath(QStringLiteral("s.dat")));
        XafsFileSelect w;
        QSignalSpy spy(&w, &XafsFileSelect::newFile);
        // Emitting the dialog's signal stands in for a user's choice, so no dialog has to be
        // opened.
        emit w.fileDialog()->fileSelected(file);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), file);
        QCOMPARE(w.fileDialog()->directory().absolutePath(), QFileInfo(file).canonicalPath());
    }

    void clearKeepsFileMark()
    {
        XafsFileSelect w;
        QSignalSpy cleared(&w, &XafsFileSelect::cleared);
        w.Clear->click();
        QCOMPARE(cleared.count(), 1);
        QVERIFY(!w.fileSet);

        QTemporaryDir dir;
        w.load(touch(dir.filePath(QStringLiteral("x.dat"))));
        // Clearing empties the text and emits cleared, but fileSet stays as it was: false on a
        // fresh form, true after a load.
        w.clear();
        QCOMPARE(cleared.count(), 2);
        QVERIFY(w.Selected->text().isEmpty());
        QVERIFY(w.fileSet);
    }

    void useSwitch()
    {
        XafsFileSelect w;
        // isVisible() on a child is true only when its window is shown too, so the form must be on
        // screen first.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.Use->isVisible());
        w.showUse(true);
        QVERIFY(w.Use->isVisible());
        QSignalSpy spy(&w, &XafsFileSelect::changedUse);
        // The box starts checked. The first call changes it and emits false, the second changes
        // nothing and is silent, and the click turns it back on and emits true: two signals in
        // all.
        w.setUse(false);
        w.setUse(false);
        w.Use->click();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QCOMPARE(spy.at(1).at(0).toBool(), true);
        w.showUse(false);
        QVERIFY(!w.Use->isVisible());
    }

    void buttonWidths()
    {
        XafsFileSelect w;
        // Two different widths show that each setter reaches its own button.
        w.setMaxSelectBW(60);
        w.setMaxClearBW(45);
        QCOMPARE(w.Select->maximumWidth(), 60);
        QCOMPARE(w.Clear->maximumWidth(), 45);
    }

    void selectShowsDialog()
    {
        XafsFileSelect w;
        // click() returns while the dialog is still open, so the dialog must not run a blocking
        // loop of its own.
        w.Select->click();
        QVERIFY(w.fileDialog()->isVisible());
        w.fileDialog()->hide();
    }
};

LUMORA_TEST_MAIN(TestXafsFileSelect)
#include "tst_XafsFileSelect.moc"
