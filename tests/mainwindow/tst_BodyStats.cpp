#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "AnalyzeCond.h"
#include "Analyzed2DRes.h"
#include "Analyzer.h"
#include "Body.h"
#include "ChCoord.h"
#include "DispA.h"
#include "ImgDispA.h"
#include "SaveDataCfg.h"
#include "Stats.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <algorithm>
#include <memory>

namespace {
using bodytest::PaintCounter;
using bodytest::rowMap;
using bodytest::rowScan;

// A shown main window whose display has finished its first paints.
struct ShownBody
{
    Body b;
    PaintCounter counter;
    ShownBody()
    {
        b.resize(1200, 900);
        b.show();
        if (!QTest::qWaitForWindowExposed(&b))
            qWarning("main window not exposed");
        QTest::qWait(50);
        b.dispA->installEventFilter(&counter);
    }
    // Paints of the display over a while, once the queue has settled.
    int paintsWithin(int ms)
    {
        const int before = counter.paints;
        QTest::qWait(ms);
        return counter.paints - before;
    }
};
}

class TestBodyStats : public QObject
{
    Q_OBJECT
private slots:
    void startState();
    void showButtonWithoutMap();
    void rangeReachesMainWindow();
    void pointedValueFollowsDisplay();
    void repaintOnlyOnChange();
    void showOverImageRepaints();
    void noRepaintCycleWhileShown();
    void noRepaintCycleWithTheSelectedMap();
    void tickLabelsInsideWindow_data();
    void tickLabelsInsideWindow();
    void saveSettingsPanel();
};

void TestBodyStats::startState()
{
    Body b;
    QVERIFY(!b.statsRangeOn);
    QCOMPARE(b.statsRangeMin, 0.0);
    QCOMPARE(b.statsRangeMax, 1.0);
    QVERIFY(!b.stats.isVisible());
    QVERIFY(!b.stats.parentWidget());
    QCOMPARE(b.stats.windowTitle(), QStringLiteral("Statistics"));
}

void TestBodyStats::showButtonWithoutMap()
{
    Body b;
    // No map: the residual-absorption choice before such a scan.
    b.analyzer->ShowDMuT->setChecked(true);
    QVERIFY(!b.analyzer->selectedMap());
    QSignalSpy ranges(&b.stats, &Stats::rangeSelected);
    QTest::mouseClick(b.ShowStatistics, Qt::LeftButton);
    QVERIFY(b.stats.isVisible());
    // Without a selected map nothing is computed and the main window keeps its range.
    QCOMPARE(ranges.count(), 0);
    QVERIFY(!b.stats.map);
    QCOMPARE(b.stats.num, 0);
    QVERIFY(!b.statsRangeOn);
    QCOMPARE(b.statsRangeMin, 0.0);
    QCOMPARE(b.statsRangeMax, 1.0);
    b.showStatistics();
    QCOMPARE(ranges.count(), 0);

    // The empty default map: the one scan point of a window without an image counts as 0.
    b.analyzer->ShowDEdge->setChecked(true);
    QVERIFY(!b.analyzer->selectedMap()->hasData());
    b.showStatistics();
    QCOMPARE(b.stats.map, b.analyzer->selectedMap());
    QCOMPARE(b.stats.num, 1);
}

void TestBodyStats::rangeReachesMainWindow()
{
    Body b;
    auto m = rowMap({1, 2, 3, 4, 5, 100});
    b.stats.Bins->setText(QStringLiteral("5"));
    b.stats.statsOfArea(m.get(), rowScan(6));
    QVERIFY(b.statsRangeOn);
    QCOMPARE(b.statsRangeMin, 1.0);
    QCOMPARE(b.statsRangeMax, 100.0);

    // A marker moved by hand: the main window follows at the next range computation.
    b.stats.rangeLo = 20.8;
    b.stats.rangeStats();
    QCOMPARE(b.statsRangeMin, 20.8);
    QCOMPARE(b.statsRangeMax, 100.0);
}

void TestBodyStats::pointedValueFollowsDisplay()
{
    Body b;
    auto m = rowMap({1, 2, 3, 4});
    b.stats.statsOfArea(m.get(), rowScan(4));
    emit b.dispA->mouseMoved(2.7, 0.4);
    QCOMPARE(b.stats.pointedValue, 3.0);
    emit b.dispA->mouseMoved(9, 0);
    QCOMPARE(b.stats.pointedValue, 0.0);
}

void TestBodyStats::repaintOnlyOnChange()
{
    ShownBody s;
    Body& b = s.b;
    // The paint's own recompute must not replace the map under test: no map chosen.
    b.analyzer->ShowDMuT->setChecked(true);
    auto m = rowMap({1, 2, 3, 4, 5, 100});
    b.stats.statsOfArea(m.get(), rowScan(6));
    QTRY_VERIFY(s.counter.paints >= 1);
    QCOMPARE(s.paintsWithin(300), 0);

    // The same range again, as every recompute from the paint path gives it: no repaint.
    for (int i = 0; i < 5; i++) {
        b.stats.statsOfArea(m.get(), rowScan(6));
        b.stats.rangeStats();
    }
    QCOMPARE(s.paintsWithin(300), 0);

    // A changed range does repaint, once.
    const int before = s.counter.paints;
    b.stats.rangeHi = 50;
    b.stats.rangeStats();
    QTRY_VERIFY(s.counter.paints > before);
    QCOMPARE(b.statsRangeMax, 50.0);
    QCOMPARE(s.paintsWithin(300), 0);
}

void TestBodyStats::showOverImageRepaints()
{
    ShownBody s;
    Body& b = s.b;
    // The paint's own recompute must not replace the map under test: no map chosen.
    b.analyzer->ShowDMuT->setChecked(true);
    auto m = rowMap({1, 2, 3});
    b.stats.statsOfArea(m.get(), rowScan(3));
    QTRY_VERIFY(s.counter.paints >= 1);
    QCOMPARE(s.paintsWithin(200), 0);
    const int before = s.counter.paints;
    // The range is unchanged; the overlay appears or goes, so the display must redraw.
    b.stats.ShowOverImage->setChecked(true);
    QTRY_VERIFY(s.counter.paints > before);
    const int shown = s.counter.paints;
    b.stats.ShowOverImage->setChecked(false);
    QTRY_VERIFY(s.counter.paints > shown);
    QCOMPARE(s.paintsWithin(200), 0);
}

void TestBodyStats::noRepaintCycleWhileShown()
{
    ShownBody s;
    Body& b = s.b;
    b.analyzer->ShowDMuT->setChecked(true);
    auto m = rowMap({1, 2, 3, 4});
    // The overlay's refresh as it runs once the analyzer offers a map: a recompute at
    // every paint of the display.
    connect(b.dispA, &DispA::drawImage2, &b, [&] { b.stats.statsOfArea(m.get(), rowScan(4)); });
    b.stats.show();
    b.stats.ShowOverImage->setChecked(true);
    b.dispA->update();
    QTRY_VERIFY(s.counter.paints >= 1);
    // Each paint of the display refreshes the statistics; that must settle, not loop.
    QVERIFY(s.paintsWithin(500) <= 2);
    QVERIFY(s.paintsWithin(300) == 0);
}

void TestBodyStats::noRepaintCycleWithTheSelectedMap()
{
    ShownBody s;
    Body& b = s.b;
    // The analyzer's own map, filled, recomputed by every paint.
    Analyzed2DRes& m = b.analyzer->dEdgeMap;
    AnalyzeCond ac;
    ac.set(4, 1, 0, 0, QRectF(0, 0, 4, 1));
    m.setAnalyzeCond(ac);
    for (int x = 0; x < 4; x++)
        m.setData(x, 0, 0, 0, x + 1);
    m.genImg();
    b.stats.show();
    b.showStatistics();
    b.statsRangeOn = true;
    b.stats.ShowOverImage->setChecked(true);
    b.dispA->update();
    QTRY_VERIFY(s.counter.paints >= 1);
    QVERIFY(s.paintsWithin(500) <= 2);
    QVERIFY(s.paintsWithin(300) == 0);
    QCOMPARE(b.stats.map, &m);
}

void TestBodyStats::tickLabelsInsideWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("form size") << QSize(760, 520);
    QTest::newRow("wide") << QSize(1400, 420);
    QTest::newRow("tall") << QSize(500, 1400);
}

// The labels hang from the ticks; in a window wider than tall the box they are fitted to
// would lie below the window's bottom edge.
void TestBodyStats::tickLabelsInsideWindow()
{
    QFETCH(QSize, size);
    Stats st;
    st.resize(size);
    st.show();
    QVERIFY(QTest::qWaitForWindowExposed(&st));
    st.Bins->setText(QStringLiteral("10"));
    auto m = rowMap({0, 100, 95});  // the mean and sigma lines stay off the end ticks
    st.statsOfArea(m.get(), rowScan(3));
    QImage img(st.DA->size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    st.DA->render(&img);

    const ChCoord& cc = st.DA->coord;
    const int axis = int(cc.plotY0);
    // Below the ticks' ends only label ink can be dark.
    for (double x : {0.0, 50.0, 100.0}) {
        const int sx = int(cc.realToScreenX(x));
        int ink = 0;
        for (int y = axis + 12; y < img.height(); y++)
            for (int px = std::max(0, sx - 12); px <= std::min(img.width() - 1, sx + 12); px++)
                if (img.pixelColor(px, y).lightness() < 128)
                    ink++;
        QVERIFY2(ink >= 10, qPrintable(QStringLiteral("label at %1: %2 dark pixels")
                                           .arg(x)
                                           .arg(ink)));
    }
}

void TestBodyStats::saveSettingsPanel()
{
    auto* b = new Body;
    QPointer<SaveDataCfg> panel = b->saveDataCfg;
    QVERIFY(panel);
    QVERIFY(!panel->parentWidget());
    QCOMPARE(panel->windowTitle(), QStringLiteral("Save Data Configuration"));
    QVERIFY(!panel->isVisible());
    QTest::mouseClick(b->SaveDataCfgB, Qt::LeftButton);
    QVERIFY(panel->isVisible());
    QVERIFY(panel->SaveAsTiff->isChecked());
    delete b;
    QVERIFY(!panel);
}

LUMORA_TEST_MAIN(TestBodyStats)
#include "tst_BodyStats.moc"
