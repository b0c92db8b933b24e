/*
 * Tests the helpers that build output file names, create folders and list files by pattern. The
 * name builders are checked as text on paths that need not exist, partly from data tables; the
 * folder and pattern tests work in a temporary folder that vanishes with the test. Several slots
 * bear the name of the function they test, so calls need the leading :: to reach the free function
 * instead of the slot.
 */
#include "TestCommon.h"

#include "FileNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    void fileNameWithSuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<QString>("out");
        QTest::newRow("replace") << "/o/map.dat" << "png" << false << true << "/o/map.png";
        QTest::newRow("keep own") << "/o/map.dat" << "png" << true << true << "/o/map.dat";
        QTest::newRow("none, replace") << "/o/map" << "png" << false << true << "/o/map.png";
        QTest::newRow("none, keep") << "/o/map" << "png" << true << true << "/o/map.png";
        QTest::newRow("last suffix only") << "/o/a.tar.gz" << "png" << false << true << "/o/a.tar.png";
        QTest::newRow("empty suffix") << "/o/map" << "" << false << true << "/o/map.";
        // With absolute false the folder is dropped, not turned into a relative path.
        QTest::newRow("file name only") << "/o/map.dat" << "png" << false << false << "map.png";
        QTest::newRow("folder cleaned") << "/o/x/../map.dat" << "info" << false << true << "/o/map.info";
        // A trailing dot counts as no suffix, so keep still adds png, and without a second dot.
        QTest::newRow("trailing dot") << "/o/map." << "png" << true << true << "/o/map.png";
    }
    void fileNameWithSuffix()
    {
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        QFETCH(bool, keep);
        QFETCH(bool, absolute);
        QFETCH(QString, out);
        QCOMPARE(::fileNameWithSuffix(name, suffix, keep, absolute), out);
    }

    void fileNameWithTag_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<QString>("out");
        QTest::newRow("tag") << "/o/img.png" << "cBar" << true << "/o/img-cBar.png";
        QTest::newRow("empty tag") << "/o/img.png" << "" << true << "/o/img-.png";
        // The dot before the suffix is written even when there is no suffix.
        QTest::newRow("no suffix") << "/o/img" << "cBar" << true << "/o/img-cBar.";
        QTest::newRow("no suffix, name only") << "/o/img" << "cBar" << false << "img-cBar.";
        QTest::newRow("name only") << "/o/img.png" << "cBar" << false << "img-cBar.png";
        QTest::newRow("two dots") << "/o/a.b.tif" << "3" << true << "/o/a.b-3.tif";
    }
    void fileNameWithTag()
    {
        QFETCH(QString, name);
        QFETCH(QString, tag);
        QFETCH(bool, absolute);
        QFETCH(QString, out);
        QCOMPARE(::fileNameWithTag(name, tag, absolute), out);
    }

    void chainedBuilders()
    {
        // The way the spectrum view names its target file.
        const QString base = ::fileNameWithTag("/o/s.txt", "3-4-5x5");
        // s.txt becomes s-3-4-5x5.txt, then s-3-4-5x5-T.txt, and last the suffix is replaced. The
        // omitted arguments act as absolute true and keep false.
        QCOMPARE(::fileNameWithSuffix(::fileNameWithTag(base, "T"), "dat"), QStringLiteral("/o/s-3-4-5x5-T.dat"));
    }

    void relativeNamesBecomeAbsolute()
    {
        const QString cwd = QDir::currentPath();
        QCOMPARE(::fileNameWithSuffix("sub/map.dat", "png", false, true), cwd + "/sub/map.png");
        QCOMPARE(::fileNameWithTag("img.png", "cBar", true), cwd + "/img-cBar.png");
    }

    void fileInSubfolder()
    {
        // Only the joint after the folder uses the native separator; the one before the file name
        // is a plain slash on every platform.
        const QString sep = QDir::separator();
        QCOMPARE(::fileInSubfolder("/data/run/f.tif", "dark"), QStringLiteral("/data/run") + sep + "dark/f.tif");
        // The folder stays as written, not made absolute.
        QCOMPARE(::fileInSubfolder("run/f.tif", "dark"), QStringLiteral("run") + sep + "dark/f.tif");
        // A bare name has the folder ".", so the result starts with it.
        QCOMPARE(::fileInSubfolder("f.tif", "dark"), QStringLiteral(".") + sep + "dark/f.tif");
    }

    void ensureFolderOf()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString target = tmp.filePath("a/b/c/out.png");
        ::ensureFolderOf(target);
        QVERIFY(QDir(tmp.filePath("a/b/c")).exists());
        // Only the folders are made, with missing parents; the file itself is left to the caller.
        QVERIFY(!QFile::exists(target));
        ::ensureFolderOf(target);   // already there: nothing happens
        QVERIFY(QDir(tmp.filePath("a/b/c")).exists());
    }

    void filesMatching()
    {
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QDir d(tmp.path());
        for (const char* n : {"B.TIF", "a.tif", "c.tiff", "e.png"}) {
            QFile f(d.filePath(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A folder whose name fits the pattern is listed like a file.
        QVERIFY(d.mkdir("d.tif"));

        // Matching and sorting both ignore case: a, B, d. By character code B.TIF would come
        // first.
        QCOMPARE(::filesMatching(d.filePath("*.tif")),
                 (QStringList{d.filePath("a.tif"), d.filePath("B.TIF"), d.filePath("d.tif")}));
        QCOMPARE(::filesMatching(d.filePath("?.TIF*")),
                 (QStringList{d.filePath("a.tif"), d.filePath("B.TIF"), d.filePath("c.tiff"),
                              d.filePath("d.tif")}));
        QCOMPARE(::filesMatching(d.filePath("[ab].tif")),
                 (QStringList{d.filePath("a.tif"), d.filePath("B.TIF")}));

        const QStringList all = ::filesMatching(d.filePath("*"));
        QVERIFY(all.contains(d.filePath(".")));
        QVERIFY(all.contains(d.filePath("..")));
        // Four files, the folder d.tif and the two dot entries make 7.
        QCOMPARE(all.size(), 7);

        // A missing folder and a pattern without a match give the same empty list.
        QCOMPARE(::filesMatching(d.filePath("missing/*.tif")), QStringList());
        QCOMPARE(::filesMatching(d.filePath("*.xyz")), QStringList());
    }
};

LUMORA_TEST_MAIN(TestFileNames)
#include "tst_FileNames.moc"
