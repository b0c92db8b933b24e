// The error-pixel file and list.
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "ErrPoints.h"
#include "TestCommon.h"

namespace {
// Returns the full path, or an empty string when the file can't be opened. The bytes may still be
// buffered after the write; the QFile destructor flushes and closes on return, so the caller can
// load the path at once.
QString writeFile(QTemporaryDir& dir, const QString& name, const QByteArray& text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(text);
    return path;
}

QList<QPoint> pts(std::initializer_list<QPoint> l) { return QList<QPoint>(l); }
}

class TstErrPoints : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
private slots:
    void sizeLineAndPoints()
    {
        // The third value on a line, here 5.5, is accepted and does not change the point.
        const QString f = writeFile(dir, "a.dat", "# Size 2048 2048\n10 20\n30 40 5.5\n");
        ErrPoints e;
        QVERIFY(e.load(f, false));
        QCOMPARE(e.width, 2048);
        QCOMPARE(e.height, 2048);
        QCOMPARE(e.points(), pts({QPoint(10, 20), QPoint(30, 40)}));
        QCOMPARE(e.file, QFileInfo(f).canonicalFilePath());
        QVERIFY(!e.use);
        QVERIFY(e.contains(30, 40));
        QVERIFY(!e.contains(40, 30));
    }

    void lineShapes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QPoint>>("expected");
        QTest::newRow("comment after point") << QByteArray("10 20 # hot\n") << pts({{10, 20}});
        QTest::newRow("comment only") << QByteArray("# note 1 2\n") << pts({});
        QTest::newRow("one number") << QByteArray("7\n") << pts({});
        // An item that is no integer counts as 0 and the line still gives a point: both items fail
        // here, so (0, 0) is added. A line with one item, as in the row above, adds nothing.
        QTest::newRow("not integers") << QByteArray("10.5 x\n") << pts({{0, 0}});
        QTest::newRow("tabs (dark check)") << QByteArray("# Size 640\t480\n3\t4\t99.5\n")
                                           << pts({{3, 4}});
        QTest::newRow("short size line is a comment") << QByteArray("# Size 5\n1 2\n")
                                                      << pts({{1, 2}});
        QTest::newRow("second size line drops earlier points")
            << QByteArray("1 1\n2 2\n# Size 4 4\n3 3\n") << pts({{3, 3}});
        // The quoted hash is an ordinary second item, which is no integer, so y becomes 0; the 6
        // is a third value and is ignored.
        QTest::newRow("quote hides the hash") << QByteArray("5 '#' 6\n") << pts({{5, 0}});
        QTest::newRow("blank and CRLF lines") << QByteArray("\r\n  \n8 9\r\n") << pts({{8, 9}});
    }
    void lineShapes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<QPoint>, expected);
        ErrPoints e;
        QVERIFY(e.load(writeFile(dir, "shape.dat", text), false));
        QCOMPARE(e.points(), expected);
    }

    void keep()
    {
        ErrPoints e;
        e.append(1, 1);
        e.use = true;
        QVERIFY(e.load(writeFile(dir, "k.dat", "2 2\n"), true));
        QCOMPARE(e.points(), pts({{1, 1}, {2, 2}}));
        QVERIFY(e.use);  // unchanged: keep and no size line
        QVERIFY(e.contains(1, 1));

        // A size line starts a new list even when keep is true: (1, 1) and (2, 2) go, and use
        // falls back to false. Without a size line, keep appends and leaves use alone.
        QVERIFY(e.load(writeFile(dir, "k2.dat", "# Size 3 3\n4 4\n"), true));
        QCOMPARE(e.points(), pts({{4, 4}}));
        QVERIFY(!e.use);

        e.use = true;
        QVERIFY(e.load(writeFile(dir, "k3.dat", "5 5\n"), false));
        QCOMPARE(e.points(), pts({{5, 5}}));
        QVERIFY(!e.use);
        QVERIFY(!e.contains(4, 4));
    }

    void missingFile()
    {
        ErrPoints e;
        e.append(1, 2);
        e.use = true;
        e.file = "x";
        // A failed load clears points, file name and use flag, although keep is true.
        QVERIFY(!e.load(dir.filePath("none.dat"), true));
        QVERIFY(e.isEmpty());
        QVERIFY(!e.use);
        QVERIFY(e.file.isEmpty());
        QVERIFY(!e.contains(1, 2));
    }

    void largeListAgreesWithLinearSearch()
    {
        QByteArray text = "# Size 2048 2048\n";
        // The fixed seed gives the same points and lookups on each run.
        QRandomGenerator rng(7);
        QList<QPoint> all;
        for (int i = 0; i < 1000000; ++i) {
            const QPoint p(rng.bounded(-100, 2048), rng.bounded(-100, 2048));
            all.append(p);
            text += QByteArray::number(p.x()) + ' ' + QByteArray::number(p.y()) + '\n';
        }
        ErrPoints e;
        QVERIFY(e.load(writeFile(dir, "big.dat", text), false));
        // A million draws from 2148 x 2148 positions repeat some of them, so this count also shows
        // that duplicates are kept.
        QCOMPARE(e.size(), qsizetype(1000000));
        // Only the lookups are timed: a linear search would need hours here, while the
        // load's time depends on how busy the machine is.
        QElapsedTimer t;
        t.start();
        int found = 0;
        for (int i = 0; i < 200000; ++i) {
            const int x = rng.bounded(-100, 2048), y = rng.bounded(-100, 2048);
            found += e.contains(x, y);
        }
        QVERIFY2(t.elapsed() < 20000, "lookups must not be linear");
        // About a fifth of the positions are taken, so roughly 39000 of the 200000 lookups should
        // hit. None at all would mean that the timed loop measured a broken search.
        QVERIFY(found > 0);
        // same answers as a linear search on a sample
        for (int i = 0; i < 200; ++i) {
            const int x = rng.bounded(-100, 2048), y = rng.bounded(-100, 2048);
            QCOMPARE(e.contains(x, y), all.contains(QPoint(x, y)));
            const QPoint& p = all.at(rng.bounded(all.size()));
            QVERIFY(e.contains(p.x(), p.y()));
        }
        // keys of negative and large coordinates do not collide
        ErrPoints k;
        // If x were sign-extended into a combined key, -1 would set all its bits and hide y,
        // making (-1, 0) and (-1, 1) equal.
        k.append(-1, 0);
        QVERIFY(!k.contains(0, -1));
        QVERIFY(!k.contains(-1, 1));
    }
};

LUMORA_TEST_MAIN(TstErrPoints)
#include "tst_ErrPoints.moc"
