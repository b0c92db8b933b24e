// Walks of the scan description: visited points, row starts, counts and termination.
#include <QRandomGenerator>

#include "AnalyzeCond.h"
#include "TestCommon.h"

namespace {
// One recorded position of a walk; newLine marks the first point of a row.
struct Visit {
    int x, y;
    bool newLine;
};

// Records the whole walk from its first point. The body runs before next() because rewind()
// already stands on a point, so even an empty area yields one visit. The limit stops a walk that
// would never end, and callers detect that case by the size.
QList<Visit> walk(AnalyzeCond& ac, int limit = 1000000)
{
    QList<Visit> v;
    ac.rewind();
    do {
        v.append({ac.ix, ac.iy, ac.newLine});
    } while (ac.next() && v.size() < limit);
    return v;
}
}

class TstAnalyzeCond : public QObject
{
    Q_OBJECT
private slots:
    void construction()
    {
        AnalyzeCond ac;
        QCOMPARE(ac.xStep, 1);
        QCOMPARE(ac.yStep, 1);
        QVERIFY(ac.newLine);
        QCOMPARE(ac.area, QRectF(0, 0, 0, 0));
        // A corner of (-1,-1) is how QRect expresses zero width and height, since its corners are
        // inclusive.
        QCOMPARE(ac.areaRect, QRect(QPoint(0, 0), QPoint(-1, -1)));
        QVERIFY(QMetaType::fromType<AnalyzeCond>().isValid());
    }

    void exampleWalk()
    {
        AnalyzeCond ac;
        // The window reaches 2 pixels to each side, so the default step is 2 · 2 + 1 = 5 and the
        // first column is 10 + 2 = 12. Columns 17, 22 and 27 follow; 32 lies beyond x1 = 31 and
        // ends the row.
        ac.set(100, 50, 2, 2, QRectF(10.7, 5.2, 20.9, 10.0));
        QCOMPARE(ac.x0, 10);
        QCOMPARE(ac.x1, 31);
        QCOMPARE(ac.y0, 5);
        QCOMPARE(ac.y1, 15);
        QCOMPARE(ac.xStep, 5);
        QCOMPARE(ac.yStep, 5);
        // The size is truncated on its own here: 10 + 20 - 1 = 29, although x1 is 31 because 10.7
        // + 20.9 = 31.6 was truncated as a sum.
        QCOMPARE(ac.areaRect, QRect(QPoint(10, 5), QPoint(29, 14)));
        const QList<Visit> v = walk(ac);
        QCOMPARE(v.size(), 8);
        const int xs[] = {12, 17, 22, 27};
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(v[i].x, xs[i % 4]);
            QCOMPARE(v[i].y, i < 4 ? 7 : 12);
            QCOMPARE(v[i].newLine, i % 4 == 0);
        }
        QCOMPARE(ac.columns(), 4);
        QCOMPARE(ac.rows(), 2);
        // after the walk: first column, first row position at or beyond y1
        QCOMPARE(ac.ix, 12);
        QCOMPARE(ac.iy, 17);
        QVERIFY(ac.newLine);
    }

    void truncatesTowardZero()
    {
        AnalyzeCond ac;
        ac.set(10, 10, 0, 0, QRectF(-2.7, -1.5, 1.0, 1.0));
        QCOMPARE(ac.x0, -2);  // not floor
        QCOMPARE(ac.x1, -1);
        QCOMPARE(ac.y0, -1);
        QCOMPARE(ac.y1, 0);
    }

    void negativeWidthSwaps()
    {
        AnalyzeCond ac;
        ac.set(100, 100, 0, 0, QRectF(20, 10, -5, 2));
        QCOMPARE(ac.x0, 15);
        QCOMPARE(ac.x1, 20);
        QCOMPARE(ac.areaRect.right(), 20 - 5 - 1);  // not swapped
        const QList<Visit> v = walk(ac);
        QCOMPARE(v.first().x, 15);
        QCOMPARE(v.size(), 5 * 2);
    }

    void narrowAreaHasOneColumn()
    {
        AnalyzeCond ac;
        ac.set(100, 100, 3, 0, QRectF(40, 0, 2, 1));
        QCOMPARE(ac.columns(), 1);
        const QList<Visit> v = walk(ac);
        QCOMPARE(v.size(), 1);
        // The first column, 40 + 3 = 43, is visited even though it lies past x1 = 42, so each row
        // has at least one point.
        QCOMPARE(v.first().x, 43);
    }

    void clearWalksOnePoint()
    {
        AnalyzeCond ac;
        ac.set(100, 100, 1, 1, QRectF(3, 4, 30, 30));
        const QRectF area = ac.area;
        ac.clear();
        QCOMPARE(ac.area, area);  // kept
        // With the limits reset, the walk shrinks to the single point (0,0), although area still
        // holds the old rectangle.
        QCOMPARE(ac.width, 0);
        ac.rewind();
        QCOMPARE(ac.ix, 0);
        QCOMPARE(ac.iy, 0);
        QVERIFY(!ac.next());
        QCOMPARE(ac.pointCount(), 1);
    }

    void copiesWalkIndependently()
    {
        AnalyzeCond a;
        a.set(10, 10, 0, 0, QRectF(0, 0, 3, 1));
        AnalyzeCond b = a;
        QVERIFY(a.next());
        QCOMPARE(a.ix, 1);
        QCOMPARE(b.ix, 0);
    }

    void stepsBelowOneNeverLoop_data()
    {
        QTest::addColumn<int>("hw");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("expectedStep");
        // Steps below 1 are replaced by 2 · |hw| + 1, so half-widths of 2 and -2 both give 5.
        // Without the absolute value, -2 would give -3 and the walk would run backwards.
        QTest::newRow("0 with hw 2") << 2 << 0 << 5;
        QTest::newRow("0 with hw -2") << -2 << 0 << 5;
        QTest::newRow("default with hw -1") << -1 << -1 << 3;
        QTest::newRow("default with hw 0") << 0 << -1 << 1;
        QTest::newRow("-7 with hw -3") << -3 << -7 << 7;
    }
    void stepsBelowOneNeverLoop()
    {
        QFETCH(int, hw);
        QFETCH(int, step);
        QFETCH(int, expectedStep);
        AnalyzeCond ac;
        ac.set(50, 50, hw, hw, QRectF(0, 0, 20, 20), step, step);
        QCOMPARE(ac.xStep, expectedStep);
        QCOMPARE(ac.yStep, expectedStep);
        QCOMPARE(qint64(walk(ac).size()), ac.pointCount());
        // a step zeroed by hand still ends
        ac.xStep = 0;
        ac.yStep = 0;
        // Calling set() again would repair the step, but here the fields are changed directly, so
        // the walk itself has to cope with a step of 0.
        QVERIFY(walk(ac).size() < 1000000);
    }

    void randomWalksMatchTheirCounts()
    {
        // The fixed seed repeats the same 2000 areas on every run, so a failure can be reproduced.
        // The ranges include negative sizes, half-widths and steps.
        QRandomGenerator rng(12345);
        for (int i = 0; i < 2000; ++i) {
            const double x = rng.bounded(-50, 50) + rng.generateDouble();
            const double y = rng.bounded(-50, 50) + rng.generateDouble();
            const double w = rng.bounded(-60, 60) + rng.generateDouble();
            const double h = rng.bounded(-60, 60) + rng.generateDouble();
            const int hw = rng.bounded(-4, 6), vw = rng.bounded(-4, 6);
            const int xs = rng.bounded(-3, 8), ys = rng.bounded(-3, 8);
            AnalyzeCond ac;
            ac.set(100, 100, hw, vw, QRectF(x, y, w, h), xs, ys);
            const QList<Visit> v = walk(ac);
            QCOMPARE(qint64(v.size()), ac.pointCount());
            int rowStarts = 0;
            for (const Visit& p : v)
                rowStarts += p.newLine;
            // Summing the flags counts the rows, which also catches a newLine that is set too
            // often or missing at the start of a row.
            QCOMPARE(rowStarts, ac.rows());
        }
    }

    void extremeAreasStayInIntRange()
    {
        AnalyzeCond ac;
        // The right edge, -1e300 + 1e301, is clamped to INT_MAX. The first row is 2000000005, and
        // one more step of 1000000000 would exceed the int range; a sum that wrapped to a negative
        // value would keep the walk going.
        ac.set(10, 10, 5, 5, QRectF(-1e300, 2e9, 1e301, 5e9), 1000000000, 1000000000);
        QCOMPARE(ac.x0, INT_MIN);
        QCOMPARE(ac.x1, INT_MAX);
        QVERIFY(walk(ac).size() < 1000000);
        // NaN has no integer value, and the test fixes the result at 0.
        ac.set(10, 10, 0, 0, QRectF(qQNaN(), 0, 1, 1));
        QCOMPARE(ac.x0, 0);
    }
};

LUMORA_TEST_MAIN(TstAnalyzeCond)
#include "tst_AnalyzeCond.moc"
