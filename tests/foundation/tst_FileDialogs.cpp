/*
 * Tests the file dialogs and the group that keeps their folders in step. The dialogs start in the
 * folder named by the global DataRoot, which is set for the run and restored at the end. The group
 * tests emit the dialogs' signals by hand, with no window shown, and then read where the other
 * dialogs stand; the emitting dialog stays where it is. One folder can be reached by two paths,
 * real and linked, so the tests can tell whether a path was resolved.
 */
#include "TestCommon.h"

#include "EShiftMapDialog.h"
#include "FDGroup.h"
#include "Globals.h"
#include "SelectImgDialog.h"
#include "_FileDialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Exposes the number of connections to a dialog's signals.
class ProbeDialog : public _FileDialog {
public:
    // receivers() is protected in QObject, so counting connections takes a subclass.
    ProbeDialog() : _FileDialog(QString(), nullptr) {}
    int currentChangedReceivers() const { return receivers(SIGNAL(currentChanged(QString))); }
    int directoryEnteredReceivers() const { return receivers(SIGNAL(directoryEntered(QString))); }
};

// absolutePath() does not resolve links, so linkSub and realSub stay different strings.
QString dirOf(const QFileDialog* d)
{
    return d->directory().absolutePath();
}
}

class TestFileDialogs : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    QString base;     // canonical temporary folder
    QString realSub;  // base/real/sub, holding file.dat
    QString linkSub;  // base/link/sub, the same folder through a link
    QString other;    // base/other
    QString savedRoot;

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        // The temporary folder may itself lie behind a link. Without the canonical form, comparing
        // with realSub would then fail.
        base = QFileInfo(tmp.path()).canonicalFilePath();
        QDir d(base);
        QVERIFY(d.mkpath(QStringLiteral("real/sub")));
        QVERIFY(d.mkpath(QStringLiteral("other")));
        QVERIFY(QFile::link(base + QStringLiteral("/real"), base + QStringLiteral("/link")));
        realSub = base + QStringLiteral("/real/sub");
        linkSub = base + QStringLiteral("/link/sub");
        other = base + QStringLiteral("/other");
        QFile f(realSub + QStringLiteral("/file.dat"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1 2\n");
        f.close();
        // Must be set before a dialog is built. A dialog still in other has then not moved, while
        // one in realSub or linkSub has.
        savedRoot = DataRoot;
        DataRoot = other;
    }
    void cleanupTestCase() { DataRoot = savedRoot; }

    void baseDialog()
    {
        _FileDialog d(QStringLiteral("Save Spectrum"), nullptr);
        QVERIFY(d.testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(d.windowTitle(), QStringLiteral("Save Spectrum"));
        QCOMPARE(dirOf(&d), other);
        QVERIFY(d.parent() == nullptr);
        // Declared before child, so child is destroyed first. The other way round, owner would
        // delete a child that lives on the stack.
        QWidget owner;
        _FileDialog child(QString(), &owner);
        QCOMPARE(child.parentWidget(), &owner);
        QVERIFY(child.windowTitle().isEmpty());
    }

    void imageDialog_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<int>("mode");
        QTest::newRow("several") << false << int(QFileDialog::ExistingFiles);
        QTest::newRow("single") << true << int(QFileDialog::ExistingFile);
    }
    void imageDialog()
    {
        QFETCH(bool, single);
        QFETCH(int, mode);
        SelectImgDialog d(single, QStringLiteral("Dark"), nullptr);
        QCOMPARE(int(d.fileMode()), mode);
        QCOMPARE(d.acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(d.nameFilters(),
                 QStringList({QStringLiteral("QNVR Files, IMG Files, Tiff Files (*.dat *.img *.his *.tif *.tiff)"),
                              QStringLiteral("Any Files (* *.*)")}));
        QVERIFY(d.testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(d.windowTitle(), QStringLiteral("Dark"));
        QCOMPARE(dirOf(&d), other);
    }

    void energyShiftMapDialog()
    {
        EShiftMapDialog d(QString(), nullptr);
        QCOMPARE(d.fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(d.acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(d.nameFilters(), QStringList({QStringLiteral("Energy Shift Map File (*.emp)"),
                                               QStringLiteral("Any Files (* *.*)")}));
        QVERIFY(d.testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dirOf(&d), other);
    }

    void addedTwiceIsConnectedOnce()
    {
        ProbeDialog d;
        // QFileDialog may have connections of its own, so only the increase is checked.
        const int c0 = d.currentChangedReceivers();
        const int e0 = d.directoryEnteredReceivers();
        FDGroup g;
        g.addDialog(&d);
        g.addDialog(&d);
        // A null pointer is ignored too: the list stays at one entry.
        g.addDialog(nullptr);
        QCOMPARE(g.dialogs.size(), 1);
        QCOMPARE(d.currentChangedReceivers(), c0 + 1);
        QCOMPARE(d.directoryEnteredReceivers(), e0 + 1);
    }

    void currentFileThroughLinkGivesCanonicalFolder()
    {
        _FileDialog a, b, c;
        FDGroup g;
        g.addDialog(&a);
        g.addDialog(&b);
        g.addDialog(&c);
        a.setDirectory(other);
        // The path goes through the link, yet the others land in base/real/sub: for a current
        // file, the canonical folder is taken.
        emit a.currentChanged(linkSub + QStringLiteral("/file.dat"));
        QCOMPARE(dirOf(&b), realSub);
        QCOMPARE(dirOf(&c), realSub);
        QCOMPARE(dirOf(&a), other); // the sender stays where it is
    }

    void enteredFolderIsNotCanonicalised()
    {
        _FileDialog a, b, c;
        FDGroup g;
        g.addDialog(&a);
        g.addDialog(&b);
        g.addDialog(&c);
        // Here the path is passed on as written, unlike the folder of a current file.
        emit b.directoryEntered(linkSub);
        QCOMPARE(dirOf(&a), linkSub);
        QCOMPARE(dirOf(&c), linkSub);
        QCOMPARE(dirOf(&b), other);
    }

    void emptyTargetMovesNobody()
    {
        _FileDialog a, b;
        FDGroup g;
        g.addDialog(&a);
        g.addDialog(&b);
        b.setDirectory(realSub);
        emit a.currentChanged(base + QStringLiteral("/missing/none.dat"));
        QCOMPARE(dirOf(&b), realSub);
        // The folder exists but the file does not. b already stands in realSub, so this step
        // cannot show a move; once b is back in other, the same signal can.
        emit a.currentChanged(realSub + QStringLiteral("/new-name.dat"));
        QCOMPARE(dirOf(&b), realSub);
        b.setDirectory(other);
        emit a.currentChanged(realSub + QStringLiteral("/new-name.dat"));
        QCOMPARE(dirOf(&b), other);
        emit a.currentChanged(QString());
        QCOMPARE(dirOf(&b), other);
        emit a.directoryEntered(QString());
        QCOMPARE(dirOf(&b), other);
    }

    void threeDialogsFollowEachOther()
    {
        _FileDialog a, b, c;
        FDGroup g;
        g.addDialog(&a);
        g.addDialog(&b);
        g.addDialog(&c);
        // Emitting a signal by hand does not move the dialog itself, so a is placed in realSub
        // first.
        a.setDirectory(realSub);
        emit a.directoryEntered(realSub);
        QCOMPARE(dirOf(&b), realSub);
        QCOMPARE(dirOf(&c), realSub);
        // The same folder reported back by a moved dialog is no move.
        emit b.directoryEntered(realSub + QStringLiteral("/"));
        QCOMPARE(dirOf(&a), realSub);
        QCOMPARE(dirOf(&c), realSub);
        emit c.directoryEntered(other);
        QCOMPARE(dirOf(&a), other);
        QCOMPARE(dirOf(&b), other);
    }

    void deletedDialogIsSkipped()
    {
        _FileDialog a;
        auto* b = new _FileDialog;
        _FileDialog c;
        FDGroup g;
        g.addDialog(&a);
        g.addDialog(b);
        g.addDialog(&c);
        // b sits between a and c in the group; c must still be reached after b is gone.
        delete b;
        emit a.directoryEntered(realSub);
        QCOMPARE(dirOf(&c), realSub);
        // With no sender, nobody is left out: a, still in other after its own signal, now moves
        // too.
        g.currentChanged(realSub + QStringLiteral("/file.dat")); // a direct call: no sender
        QCOMPARE(dirOf(&a), realSub);
    }
};

LUMORA_TEST_MAIN(TestFileDialogs)
#include "tst_FileDialogs.moc"
