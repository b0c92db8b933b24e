/*
 * Checks the Stats window, which turns a scan over a map into figures, a histogram and a range
 * between two markers that the mouse can drag. Most tests feed a one-row map to statsOfArea, which
 * bins the values, fits the markers to them and emits rangeSelected; rangeStats redoes the figures
 * of the range alone. Result labels are read after a paint through renderPlot, and screen
 * positions are taken from s.DA->coord after a paint as well.
 */
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "AnalyzeCond.h"
#include "Analyzed2DRes.h"
#include "DispA.h"
#include "Stats.h"

#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <cmath>
#include <limits>
#include <memory>

namespace {
const double nan_ = std::numeric_limits<double>::quiet_NaN();
const double inf_ = std::numeric_limits<double>::infinity();

using bodytest::rowMap;
using bodytest::rowScan;

QImage renderPlot(Stats& s)
{
    // Rendering into an image runs the paint code at once, without waiting for the event loop or a
    // visible window.
    QImage img(s.DA->size(), QImage::Format_RGB32);
    img.fill(Qt::gray);
    s.DA->render(&img);
    return img;
}

void mouse(QWidget* w, QEvent::Type type, double x, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF pos(x, w->height() / 2.0);
    // These are the buttons held after the event: none on release, the given one on press and
    // move. Each move sent here therefore reports the button as down, even outside a drag.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button,
                  buttons, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so a test can check the effect on its next
    // line.
    QCoreApplication::sendEvent(w, &e);
}

// Runs of black pixels along one row of the plot.
int blackRuns(const QImage& img, int y)
{
    // Counts the changes from another colour to black, so a line several pixels wide counts once.
    int runs = 0;
    bool in = false;
    for (int x = 0; x < img.width(); x++) {
        const bool b = img.pixelColor(x, y) == QColor(0, 0, 0);
        if (b && !in)
            runs++;
        in = b;
    }
    return runs;
}

bool columnHas(const QImage& img, int x, const QColor& c, int y0, int y1)
{
    // The rows are cut to the image and y1 itself is left out. The column is not checked, so x
    // must lie inside the image.
    for (int y = std::max(0, y0); y < std::min(img.height(), y1); y++)
        if (img.pixelColor(x, y) == c)
            return true;
    return false;
}

using bodytest::PaintCounter;
}

class TestStats : public QObject
{
    Q_OBJECT
private slots:
    void startState();
    void statistics_data();
    void statistics();
    void binsText_data();
    void binsText();
    void clearedScanIsThePointZero();
    void scanPastTheMapReadsZero();
    void selectedRange();
    void markersFollowLaterMaps();
    void dragSwapsOnRelease();
    void upperMarkerWinsWhenBothNear();
    void recomputeDuringDragLeavesMarker();
    void rangeRepaintIsDeferred();
    void showOverImageEmits();
    void ticks_data();
    void ticks();
    void valueUnderMouse();
    void selectionLinesOnlyWhenAsked();
    void pointedValue();
    void setters();
    void mapIsNotOwned();
};

void TestStats::startState()
{
    Stats s;
    QCOMPARE(s.windowTitle(), QStringLiteral("Statistics"));
    QCOMPARE(s.bins, 100);
    QCOMPARE(s.histogram.size(), 100);
    QCOMPARE(s.binWidth, 0.01);
    QCOMPARE(s.maxCount, 1);
    // The markers start reversed, lower above upper, and the first computation replaces both with
    // the range of its values.
    QCOMPARE(s.rangeLo, 1e300);
    QCOMPARE(s.rangeHi, -1e300);
    QVERIFY(s.map.isNull());
    QCOMPARE(s.dashPen.color(), QColor(255, 0, 0));
    QCOMPARE(s.dashPen.dashPattern(), QList<qreal>({8, 2}));
    QCOMPARE(s.Bins->text(), QStringLiteral("100"));
    QCOMPARE(s.MinVal->text(), QStringLiteral("0"));
    QCOMPARE(s.MaxVal->text(), QStringLiteral("1"));
    QCOMPARE(s.SigmaL->text(), QStringLiteral("Sigam"));
    QCOMPARE(s.FixScale->text(), QStringLiteral("Limit. Scale"));
    QCOMPARE(s.MinValL->text(), QStringLiteral("Min. "));
    QCOMPARE(s.SelAreaL->text(), QStringLiteral("In Selected Area:"));
    QCOMPARE(s.ValL->text(), QStringLiteral("Val/Max"));
    QVERIFY(!s.ShowOverImage->isChecked());
    QVERIFY(!s.ShowStatsInSelectedArea->isChecked());
    QVERIFY(!s.FixScale->isChecked());
    // Painting before any computation must not trip over the +-1e300 markers.
    s.resize(700, 450);
    renderPlot(s);
    QCOMPARE(s.Num->text(), QStringLiteral("0"));
}

void TestStats::statistics_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("fix");
    QTest::addColumn<QString>("bins");
    QTest::addColumn<int>("num");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("sigma");
    QTest::addColumn<QList<int>>("counts");  // leading bins; the rest, if any, 0 but `last`
    QTest::addColumn<int>("last");           // count of the last bin

    const QList<double> outlier{1, 2, 3, 4, 5, 100};
    // Bins are 99 / 5 = 19.8 wide: 1 to 5 share the first, and 100, exactly on the upper edge,
    // goes into the last instead of a sixth. Sigma divides by the full count: 10055 / 6 - 19.1667
    // * 19.1667 = 1308.47, whose root is 36.1728.
    QTest::newRow("outlier") << outlier << false << "5" << 6 << 1.0 << 100.0 << "19.1667"
                             << "36.1728" << QList<int>{5, 0, 0, 0, 1} << 1;
    // Values above MaxVal stay out of the figures but land in the last bin.
    QTest::newRow("fixed 0..10") << outlier << true << "5" << 5 << 1.0 << 5.0 << "3"
                                 << "1.41421" << QList<int>{1, 1, 1, 1, 2} << 2;
    // Minimum and maximum agree, so the bin width is 0 and cannot be divided by; all four values
    // go into the first bin.
    QTest::newRow("all equal") << QList<double>{7, 7, 7, 7} << false << "100" << 4 << 7.0
                               << 7.0 << "7" << "0" << QList<int>{4} << 0;
    // The limits are 0 to 1 here. The 5 stays out of num, min and max but is still found in the
    // last bin.
    QTest::newRow("equal inside, one above")
        << QList<double>{0.5, 0.5, 5} << true << "100" << 2 << 0.5 << 0.5 << "0.5" << "0"
        << QList<int>{2} << 1;
    QTest::newRow("non-finite skipped")
        << QList<double>{1, nan_, 3, inf_, -inf_} << false << "2" << 2 << 1.0 << 3.0 << "2"
        << "1" << QList<int>{1, 1} << 1;
    QTest::newRow("one value") << QList<double>{-4} << false << "10" << 1 << -4.0 << -4.0
                               << "-4" << "0" << QList<int>{1} << 0;
}

void TestStats::statistics()
{
    QFETCH(QList<double>, values);
    QFETCH(bool, fix);
    QFETCH(QString, bins);
    QFETCH(int, num);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(QString, mean);
    QFETCH(QString, sigma);
    QFETCH(QList<int>, counts);
    QFETCH(int, last);

    Stats s;
    s.resize(700, 450);
    s.Bins->setText(bins);
    s.FixScale->setChecked(fix);
    s.MinVal->setText(QStringLiteral("0"));
    // The upper limit is 10 for the limited outlier row and 1 otherwise. With the box unchecked
    // the limits must have no effect: the first row counts all six values.
    s.MaxVal->setText(fix && values.contains(100) ? QStringLiteral("10") : QStringLiteral("1"));
    auto m = rowMap(values);
    QSignalSpy ranges(&s, &Stats::rangeSelected);
    s.statsOfArea(m.get(), rowScan(int(values.size())));

    QCOMPARE(ranges.count(), 1);
    QCOMPARE(s.num, num);
    QCOMPARE(s.min, min);
    QCOMPARE(s.max, max);
    QCOMPARE(QString::number(s.mean, 'g', 6), mean);
    QCOMPARE(QString::number(s.sigma, 'g', 6), sigma);
    // With equal values, rounding can push a mean of squares minus a squared mean just below zero,
    // and the root of that would be NaN.
    QVERIFY(s.variance >= 0);
    for (int i = 0; i < counts.size(); i++)
        QCOMPARE(s.histogram[i], counts[i]);
    // If counts has an entry for each bin, its own last entry is the expected one; otherwise the
    // column last gives it.
    QCOMPARE(s.histogram.last(), counts.size() == s.bins ? counts.last() : last);
    int total = 0;
    for (int c : std::as_const(s.histogram))
        total += c;
    int finite = 0;
    for (double v : values)
        finite += std::isfinite(v) ? 1 : 0;
    QCOMPARE(total, finite);  // every finite point is binned, counted or not
    // Fresh markers go to the range of the counted values, so in the limited outlier row the upper
    // one stands at 5, not at 100.
    QCOMPARE(s.rangeLo, min);
    QCOMPARE(s.rangeHi, max);

    renderPlot(s);
    QCOMPARE(s.Num->text(), QString::number(num));
    QCOMPARE(s.Mean->text(), mean);
    QCOMPARE(s.Sigma->text(), sigma);
}

void TestStats::binsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bins");
    QTest::newRow("0") << "0" << 100;
    QTest::newRow("-5") << "-5" << 100;
    QTest::newRow("abc") << "abc" << 100;
    QTest::newRow("empty") << "" << 100;
    QTest::newRow("7") << "7" << 7;
    // Text that is no positive number falls back to 100, whereas a huge number is cut to maxBins,
    // which bounds the size of the histogram.
    QTest::newRow("huge") << "2000000000" << Stats::maxBins;
}

void TestStats::binsText()
{
    QFETCH(QString, text);
    QFETCH(int, bins);
    Stats s;
    s.Bins->setText(text);
    auto m = rowMap({1, 2, 3});
    s.statsOfArea(m.get(), rowScan(3));
    QCOMPARE(s.bins, bins);
    QCOMPARE(s.histogram.size(), bins);
    QCOMPARE(s.binWidth, 2.0 / bins);
    // Clearing keeps the number of bins and spreads them over the new range. maxCount is 1 even
    // with empty bins, so it can serve as a divisor.
    s.clearHistogram(0, 1);
    QCOMPARE(s.histogram.size(), bins);
    QCOMPARE(s.binWidth, 1.0 / bins);
    QCOMPARE(s.maxCount, 1);
}

void TestStats::clearedScanIsThePointZero()
{
    // What the main window hands over while no image is loaded.
    Stats s;
    auto m = rowMap({9, 1, 2});
    AnalyzeCond cleared;
    cleared.clear();
    // A cleared condition still scans one point, column 0 of row 0, which holds 9.
    s.statsOfArea(m.get(), cleared);
    QCOMPARE(s.num, 1);
    QCOMPARE(s.mean, 9.0);
}

void TestStats::scanPastTheMapReadsZero()
{
    Stats s;
    auto m = rowMap({4, 5, 6});
    AnalyzeCond wide;
    // The scan starts at column -2, row -1 and covers 120 points, three of them on the map. The
    // others read as 0 and are counted too, so the mean is (4 + 5 + 6) / 120 = 0.125.
    wide.set(40, 3, 0, 0, QRectF(-2, -1, 40, 3));
    s.statsOfArea(m.get(), wide);
    QCOMPARE(s.num, 40 * 3);
    QCOMPARE(s.min, 0.0);
    QCOMPARE(s.max, 6.0);
    QCOMPARE(s.mean, 15.0 / 120);
}

void TestStats::selectedRange()
{
    Stats s;
    s.Bins->setText(QStringLiteral("5"));
    auto m = rowMap({1, 2, 3, 4, 5, 100});
    s.statsOfArea(m.get(), rowScan(6));
    // Bins weighted by their lower edges 1, 20.8, 40.6, 60.4, 80.2.
    QCOMPARE(s.selLo, 1.0);
    QCOMPARE(s.selHi, 100.0);
    QCOMPARE(s.selNum, 6);
    // (5 * 1 + 80.2) / 6 = 14.2, while the values themselves have the mean 19.1667: figures of the
    // range come from the bins, not from the map.
    QCOMPARE(QString::number(s.selMean, 'g', 6), QStringLiteral("14.2"));
    QCOMPARE(QString::number(s.selSigma, 'g', 6),
             QString::number(std::sqrt((5 * 1 + 80.2 * 80.2) / 6 - 14.2 * 14.2), 'g', 6));

    QSignalSpy ranges(&s, &Stats::rangeSelected);
    // Setting the markers recomputes nothing, so rangeStats has to follow. The lower edges from
    // 20.8 to 80.2 lie in this range, and of those bins just the last holds a value.
    s.rangeLo = 20;
    s.rangeHi = 100;
    s.rangeStats();
    QCOMPARE(ranges.count(), 1);
    QCOMPARE(s.selNum, 1);
    QCOMPARE(s.selMean, 80.2);
    QCOMPARE(s.selSigma, 0.0);

    // Edges count inclusively.
    s.rangeLo = s.rangeHi = 4 * s.binWidth + s.min;
    // Both markers stand on the lower edge of the last bin, 4 * 19.8 + 1 = 80.2, so the bin counts
    // only if both comparisons allow equality.
    s.rangeStats();
    QCOMPARE(s.selNum, 1);
    s.rangeLo = 1;
    s.rangeHi = 1;
    s.rangeStats();
    QCOMPARE(s.selNum, 5);
    QCOMPARE(s.selMean, 1.0);
}

void TestStats::markersFollowLaterMaps()
{
    Stats s;
    auto a = rowMap({0, 10});
    s.statsOfArea(a.get(), rowScan(2));
    s.rangeLo = 2;
    s.rangeHi = 8;
    // A wider map keeps a range that lies inside it.
    auto b = rowMap({-5, 20});
    s.statsOfArea(b.get(), rowScan(2));
    QCOMPARE(s.rangeLo, 2.0);
    QCOMPARE(s.rangeHi, 8.0);
    // A narrower one clips it.
    auto c = rowMap({4, 6});
    s.statsOfArea(c.get(), rowScan(2));
    QCOMPARE(s.rangeLo, 4.0);
    QCOMPARE(s.rangeHi, 6.0);
    // One wholly above it takes its own range.
    auto d = rowMap({50, 60});
    s.statsOfArea(d.get(), rowScan(2));
    // Cutting the old range of 4 to 6 to these values would leave nothing, so both markers are
    // replaced.
    QCOMPARE(s.rangeLo, 50.0);
    QCOMPARE(s.rangeHi, 60.0);
    // No value passes the limits: markers and figures stay sane.
    s.FixScale->setChecked(true);
    // The default limits 0 to 1 shut out 50 and 60. With num at 0 there is nothing to divide by,
    // so mean and sigma must come out as 0. Unlike in the limited rows of statistics_data, where
    // some values pass, the rejected ones are not binned at all.
    s.statsOfArea(d.get(), rowScan(2));
    QCOMPARE(s.num, 0);
    QCOMPARE(s.mean, 0.0);
    QCOMPARE(s.sigma, 0.0);
    QCOMPARE(s.rangeLo, 50.0);
    QCOMPARE(s.rangeHi, 60.0);
    for (int c2 : std::as_const(s.histogram))
        QCOMPARE(c2, 0);
    s.resize(700, 450);
    renderPlot(s);
    QCOMPARE(s.Num->text(), QStringLiteral("0"));
    QCOMPARE(s.Mean->text(), QStringLiteral("0"));
    QCOMPARE(s.Val->text(), QStringLiteral("0"));
}

void TestStats::dragSwapsOnRelease()
{
    Stats s;
    s.resize(700, 450);
    s.show();
    // The plot's width decides the screen positions used below, so the window has to be on screen
    // first.
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    auto m = rowMap({0, 2, 4, 6, 8, 10});
    s.statsOfArea(m.get(), rowScan(6));
    renderPlot(s);
    const ChCoord& cc = s.DA->coord;
    const double loX = cc.realToScreenX(s.rangeLo);
    const double target = cc.realToScreenX(8) + 0.0;

    QSignalSpy ranges(&s, &Stats::rangeSelected);
    // A press five pixels off still catches the marker. From then on dragged points at the member
    // that the moves write to.
    mouse(s.DA, QEvent::MouseButtonPress, loX + 5);
    QVERIFY(s.dragging());
    QCOMPARE(s.dragged, &s.rangeLo);
    // Past the upper marker and beyond the plot: the marker is not limited.
    mouse(s.DA, QEvent::MouseMove, cc.realToScreenX(12));
    QCOMPARE(ranges.count(), 1);
    QVERIFY(s.rangeLo > 10);
    mouse(s.DA, QEvent::MouseMove, target);
    QCOMPARE(ranges.count(), 2);
    // The mouse position is cut to a whole pixel, so the expected value is converted back from
    // that pixel instead of being 8 exactly.
    QCOMPARE(s.rangeLo, cc.screenToRealX(int(target)));
    QCOMPARE(s.selLo, s.rangeLo);
    mouse(s.DA, QEvent::MouseMove, cc.realToScreenX(11.5));
    // While held, the lower marker may pass the upper one at 10. The release restores the order by
    // exchanging the values: 10 ends up in rangeLo and about 11.5 in rangeHi.
    mouse(s.DA, QEvent::MouseButtonRelease, cc.realToScreenX(11.5));
    QVERIFY(!s.dragging());
    QCOMPARE(s.rangeLo, 10.0);
    QVERIFY(s.rangeHi > 11 && s.rangeHi < 12);
    QCOMPARE(ranges.count(), 3);  // the release recomputes nothing

    // A move with nothing held computes nothing either.
    mouse(s.DA, QEvent::MouseMove, cc.realToScreenX(3));
    // That move event still reports the left button as down, so it is the release that must end
    // the drag, not the button state of later events.
    QCOMPARE(ranges.count(), 3);
}

void TestStats::upperMarkerWinsWhenBothNear()
{
    Stats s;
    s.resize(700, 450);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    auto m = rowMap({0, 100});
    s.statsOfArea(m.get(), rowScan(2));
    // One unit of 100 is just a few pixels on this plot, so a press between the markers is within
    // reach of both.
    s.rangeLo = 50;
    s.rangeHi = 51;
    s.rangeStats();
    renderPlot(s);
    const ChCoord& cc = s.DA->coord;
    mouse(s.DA, QEvent::MouseButtonPress, cc.realToScreenX(50.5));
    QCOMPARE(s.dragged, &s.rangeHi);
    mouse(s.DA, QEvent::MouseMove, cc.realToScreenX(70));
    mouse(s.DA, QEvent::MouseButtonRelease, cc.realToScreenX(70));
    QCOMPARE(s.rangeLo, 50.0);
    QVERIFY(std::abs(s.rangeHi - 70) < 1);

    // Far from both: nothing is picked.
    mouse(s.DA, QEvent::MouseButtonPress, cc.realToScreenX(20));
    QVERIFY(!s.dragging());
    mouse(s.DA, QEvent::MouseButtonRelease, cc.realToScreenX(20));
}

void TestStats::recomputeDuringDragLeavesMarker()
{
    Stats s;
    s.resize(700, 450);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    auto m = rowMap({0, 2, 4, 6, 8, 10});
    s.statsOfArea(m.get(), rowScan(6));
    renderPlot(s);
    const ChCoord& cc = s.DA->coord;
    mouse(s.DA, QEvent::MouseButtonPress, cc.realToScreenX(10));
    QCOMPARE(s.dragged, &s.rangeHi);
    mouse(s.DA, QEvent::MouseMove, cc.realToScreenX(13));
    const double held = s.rangeHi;
    QVERIFY(held > 12);
    // As a main-window paint would do it.
    s.statsOfArea(m.get(), rowScan(6));
    // Fitting the markers to the values is held back during a drag; otherwise this call would pull
    // the marker from 13 to 10 under the mouse. The first computation after the release cuts it
    // back.
    QCOMPARE(s.rangeHi, held);
    mouse(s.DA, QEvent::MouseButtonRelease, cc.realToScreenX(13));
    s.statsOfArea(m.get(), rowScan(6));
    QCOMPARE(s.rangeHi, 10.0);
}

void TestStats::rangeRepaintIsDeferred()
{
    Stats s;
    s.resize(700, 450);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    // Works off the paints queued by showing the window, so that they are not counted below.
    QCoreApplication::processEvents();
    PaintCounter counter;
    s.DA->installEventFilter(&counter);
    auto m = rowMap({1, 2, 3});
    s.statsOfArea(m.get(), rowScan(3));
    s.rangeStats();
    QCOMPARE(counter.paints, 0);  // a request, not a paint inside the computation
    QTRY_VERIFY(counter.paints >= 1);
    const int after = counter.paints;
    // If painting asked for another paint, the plot would repaint without end, and the count would
    // grow during these 200 ms.
    QTest::qWait(200);
    QCOMPARE(counter.paints, after);  // and painting asks for nothing more
}

void TestStats::showOverImageEmits()
{
    Stats s;
    QSignalSpy ranges(&s, &Stats::rangeSelected);
    s.ShowOverImage->setChecked(true);
    s.ShowOverImage->setChecked(false);
    // Switching the box on and off emits once each, and no map is needed for it.
    QCOMPARE(ranges.count(), 2);
}

void TestStats::ticks_data()
{
    QTest::addColumn<QString>("bins");
    QTest::addColumn<int>("ticks");
    QTest::newRow("5") << "5" << 6;
    QTest::newRow("9") << "9" << 10;
    QTest::newRow("10") << "10" << 11;
    // The expected counts fit a step of bins / 10 in whole numbers, but at least 1. For 100 bins
    // that is a tick every 10 bins, 11 from 0 to 100; for 9 bins it is one at each edge, 10 in
    // all.
    QTest::newRow("100") << "100" << 11;
    QTest::newRow("25") << "25" << 13;  // every 2 bins, 0..24
}

void TestStats::ticks()
{
    QFETCH(QString, bins);
    QFETCH(int, ticks);
    Stats s;
    // Tall enough for the labels, which hang from half to two and a half tenths of the
    // width below the axis.
    s.resize(900, 2200);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.Bins->setText(bins);
    auto m = rowMap({0, 100, 95});  // the mean line must not cover a tick
    s.statsOfArea(m.get(), rowScan(3));
    const QImage img = renderPlot(s);
    const ChCoord& cc = s.DA->coord;
    // Five pixels below the axis the row crosses the tick marks but lies above the labels, so each
    // black run is one tick.
    const int row = int(cc.plotY0) + 5;
    QCOMPARE(blackRuns(img, row), ticks);
    const int m0 = int(0.1 * s.DA->width());
    for (double x : {0.0, 100.0}) {
        const int sx = int(cc.realToScreenX(x));
        bool text = false;
        // Searches 10 columns to either side of the first and last tick for a label. Smoothed text
        // need not be pure black, so a lightness below 160 is enough; the Qt::gray that renderPlot
        // starts from, at about 162, does not count.
        for (int y = int(cc.plotY0) + m0 / 2; y < int(cc.plotY0) + 5 * m0 / 2 && !text; y++)
            for (int dx = -10; dx <= 10 && !text; dx++)
                if (sx + dx >= 0 && sx + dx < img.width() && img.pixelColor(sx + dx, y).lightness() < 160)
                    text = true;
        QVERIFY2(text, qPrintable(QString::number(x)));
    }
}

void TestStats::valueUnderMouse()
{
    Stats s;
    s.resize(700, 450);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.Bins->setText(QStringLiteral("5"));
    auto m = rowMap({1, 2, 3, 4, 5, 100, 90});
    s.statsOfArea(m.get(), rowScan(7));  // counts 5, 0, 0, 0, 2
    renderPlot(s);
    const ChCoord& cc = s.DA->coord;
    auto valAt = [&](double x) {
        // Val and X follow the mouse position when the plot is painted, so the position must be
        // set before the paint and the label read after it.
        s.DA->setScreenMousePos(int(cc.realToScreenX(x)), 10);
        renderPlot(s);
        return s.Val->text();
    };
    // Val is the count of the bin under the mouse divided by the largest count. 3 lies in the
    // first bin, so this is 5 / 5 = 1.
    QCOMPARE(valAt(3), QStringLiteral("1"));
    QCOMPARE(valAt(50), QStringLiteral("0"));
    QCOMPARE(valAt(95), QStringLiteral("0"));  // 2 / 5 in whole numbers
    // The call for 95 came last, so X still belongs to it. The expected text takes the same way
    // through a whole pixel and need not be 95 exactly.
    QCOMPARE(s.X->text(), QString::number(cc.screenToRealX(int(cc.realToScreenX(95))), 'g', 6));
    QCOMPARE(s.SelMin->text(), QStringLiteral("1"));
    QCOMPARE(s.SelMax->text(), QStringLiteral("100"));
}

void TestStats::selectionLinesOnlyWhenAsked()
{
    Stats s;
    s.resize(700, 450);
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    s.Bins->setText(QStringLiteral("5"));
    auto m = rowMap({1, 2, 3, 4, 5, 100});
    s.statsOfArea(m.get(), rowScan(6));
    QImage img = renderPlot(s);
    const ChCoord& cc = s.DA->coord;
    const int x = int(cc.realToScreenX(s.selMean));
    const int top = int(cc.plotY1), axis = int(cc.plotY0);
    // One column to either side allows for rounding, and a single red pixel is enough, so gaps in
    // a line do not matter.
    auto redNear = [&](const QImage& i) {
        for (int dx = -1; dx <= 1; dx++)
            if (columnHas(i, x + dx, QColor(255, 0, 0), top, axis))
                return true;
        return false;
    };
    QVERIFY(!redNear(img));
    QCOMPARE(s.SelMean->text(), QStringLiteral("14.2"));  // set all the same
    s.ShowStatsInSelectedArea->setChecked(true);
    img = renderPlot(s);
    QVERIFY(redNear(img));
}

void TestStats::pointedValue()
{
    Stats s;
    s.pointedAt(1, 0);  // no map yet: nothing
    QCOMPARE(s.pointedValue, 0.0);
    auto m = rowMap({3, 8, 5});
    s.statsOfArea(m.get(), rowScan(3));
    // Coordinates are cut toward zero: column 1.9 becomes 1 and row 0.7 becomes 0, where the map
    // holds 8.
    s.pointedAt(1.9, 0.7);
    QCOMPARE(s.pointedValue, 8.0);
    s.pointedAt(-0.5, 0);  // truncates to column 0
    QCOMPARE(s.pointedValue, 3.0);
    // -1.5 is cut to -1 and lies outside, unlike -0.5. No int can hold 1e30, NaN or infinity, and
    // C++ leaves such a conversion undefined, so they have to be rejected while still double.
    const QList<QPointF> outside{{3, 0}, {0, 1}, {-1.5, 0}, {1e30, 0}, {nan_, 0}, {0, -inf_}};
    for (const QPointF& p : outside) {
        s.pointedAt(p.x(), p.y());
        QCOMPARE(s.pointedValue, 0.0);
    }
    s.resize(700, 450);
    renderPlot(s);
}

void TestStats::setters()
{
    Stats s;
    s.setBins(25);
    QCOMPARE(s.Bins->text(), QStringLiteral("25"));
    // The setter writes the number into the field unchecked; the fallback to 100 comes when
    // binsFromForm reads it back.
    s.setBins(-3);
    QCOMPARE(s.Bins->text(), QStringLiteral("-3"));
    QCOMPARE(s.binsFromForm(), 100);
    s.setOverImage(true);
    QVERIFY(s.ShowOverImage->isChecked());
    s.setCalcInSelectedRegion(true);
    QVERIFY(s.ShowStatsInSelectedArea->isChecked());
    s.setCalcInSelectedRegion(false);
    QVERIFY(!s.ShowStatsInSelectedArea->isChecked());
}

void TestStats::mapIsNotOwned()
{
    Stats s;
    auto m = rowMap({1, 2});
    s.statsOfArea(m.get(), rowScan(2));
    // The map member is a guarded pointer that clears itself when the map is deleted. Ownership
    // stays with the caller, who may delete the map while the Stats window lives on.
    QCOMPARE(s.map.data(), m.get());
    m.reset();
    QVERIFY(s.map.isNull());
    s.pointedAt(0, 0);  // a deleted map is not read
    // A null map is a permitted argument; num is then 2, the length of the scan.
    s.statsOfArea(nullptr, rowScan(2));
    QCOMPARE(s.num, 2);
}

LUMORA_TEST_MAIN(TestStats)
#include "tst_Stats.moc"
