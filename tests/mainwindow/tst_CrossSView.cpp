// The profile views rendered headless: a row profile, the same profile turned for the
// column view, the marker, the energy shift, and degenerate profiles.
#include <QPainter>
#include <cmath>
#include <limits>

#include "CrossSView.h"
#include "TestCommon.h"

namespace {
const QColor black(0, 0, 0);
const QColor white(255, 255, 255);
const QColor marker(192, 192, 0);

// The magenta ground matches none of the three colours tested for, so a pixel the view failed to
// paint cannot count as background, curve or marker.
QImage renderOf(QWidget& w)
{
    QImage img(w.size(), QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    w.render(&img);
    return img;
}

Spectrum profileOf(std::initializer_list<QPointF> pts)
{
    Spectrum s;
    for (const QPointF& p : pts)
        s.add(p.x(), p.y());
    return s;
}

// (0, 0), (5, 10), (10, 5): a rise to the middle and half way down again.
Spectrum threePoints() { return profileOf({{0, 0}, {5, 10}, {10, 5}}); }

// Looks at the 3 x 3 pixels around the point, so rounding by one pixel does not matter. The bounds
// check lets callers ask about points on the border, such as (50, 0).
bool blackNear(const QImage& img, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (img.rect().contains(p) && img.pixelColor(p) == black)
                return true;
        }
    return false;
}

int countOf(const QImage& img, const QColor& c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == c;
    return n;
}

// True only if the whole column has the colour. For the marker this also means that it spans the
// full height and lies over the curve where they cross.
bool columnIs(const QImage& img, int x, const QColor& c)
{
    for (int y = 0; y < img.height(); ++y)
        if (img.pixelColor(x, y) != c)
            return false;
    return true;
}

bool rowIs(const QImage& img, int y, const QColor& c)
{
    for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, y) != c)
            return false;
    return true;
}
}

class TestCrossSView : public QObject {
    Q_OBJECT
private slots:
    // An empty profile gives a plain white view, without even a marker at cursor 0, yet the paint
    // still sets up the coordinates for the widget's size.
    void freshView()
    {
        CrossSView v;
        QVERIFY(!v.zoomEnabled && !v.panEnabled);
        QVERIFY(!v.vertical);
        QCOMPARE(v.cursor, 0);
        QVERIFY(v.profile.points.isEmpty());
        v.resize(60, 30);
        const QImage img = renderOf(v);
        QCOMPARE(countOf(img, white), 60 * 30);
        QCOMPARE(v.coord2.winY0, 30.0);
        QCOMPARE(v.coord2.winX1, 60.0);
    }

    void horizontal()
    {
        CrossSView v;
        v.resize(100, 50);
        v.profile = threePoints();
        v.cursor = 3;
        const QImage img = renderOf(v);
        // Positions 0..10 over 100 pixels, values 0..10 over 50 pixels, upward.
        QVERIFY(blackNear(img, 50, 0));
        // Pixel 25 is position 2.5 with value 5, half of the 50 pixel height.
        QVERIFY(blackNear(img, 25, 25));   // on the rise
        // Pixel 75 is position 7.5 with value 7.5, so y = 50 - 37.5 = 12.5; the neighbourhood
        // search absorbs the half pixel.
        QVERIFY(blackNear(img, 75, 12));   // on the way down
        QVERIFY(!blackNear(img, 25, 5));
        QVERIFY(!blackNear(img, 75, 40));
        QVERIFY(columnIs(img, 30, marker));
        QCOMPARE(v.coord2.realToScreenX(3), 30.0);
        QCOMPARE(v.coord2.realToScreenY(10), 0.0);
    }

    // The same profile with the axes exchanged. Position 2.5 with value 5 lands on x = 25, y = 100
    // - 25 = 75, and the marker at 3 becomes the row 100 - 30 = 70.
    void vertical()
    {
        CrossSView v;
        v.resize(50, 100);
        v.vertical = 1;
        v.profile = threePoints();
        v.cursor = 3;
        const QImage img = renderOf(v);
        // Values across (0..10 over 50 pixels), positions upward (0..10 over 100 pixels).
        QVERIFY(blackNear(img, 25, 0));
        QVERIFY(blackNear(img, 25, 75));
        QVERIFY(blackNear(img, 37, 25));
        QVERIFY(!blackNear(img, 5, 25));
        QVERIFY(rowIs(img, 70, marker));
        QCOMPARE(v.coord2.realToScreenY(3), 70.0);
    }

    void shiftMovesTheCurveNotTheMarker_data()
    {
        QTest::addColumn<int>("vertical");
        QTest::newRow("horizontal") << 0;
        QTest::newRow("vertical") << 1;
    }
    // A shift of 5 turns the positions 0..10 into -5..5. Points and range move together, so the
    // curve stays where it was, while the marker's 3 is not shifted: it goes from 3/10 to (3 +
    // 5)/10 of the axis.
    void shiftMovesTheCurveNotTheMarker()
    {
        QFETCH(int, vertical);
        CrossSView v;
        v.resize(vertical ? 50 : 100, vertical ? 100 : 50);
        v.vertical = vertical;
        v.profile = threePoints();
        v.cursor = 3;
        const QImage plain = renderOf(v);
        v.profile.useShift = true;
        v.profile.shift = 5;
        const QImage shifted = renderOf(v);
        // The curve keeps its place on the screen with the range; the marker does not.
        QVERIFY(countOf(shifted, black) > 0);
        // Pixels under the marker in either image are skipped, because it hides the curve there
        // and sits in a different place in each.
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (plain.pixelColor(x, y) != marker && shifted.pixelColor(x, y) != marker)
                    QCOMPARE(shifted.pixelColor(x, y), plain.pixelColor(x, y));
        if (vertical) {
            QVERIFY(rowIs(plain, 70, marker));
            QVERIFY(rowIs(shifted, 20, marker));  // 3 on the axis from -5 to 5
        } else {
            // Column 0.3 * 100 = 30 before the shift and 0.8 * 100 = 80 after it.
            QVERIFY(columnIs(plain, 30, marker));
            QVERIFY(columnIs(shifted, 80, marker));
        }
        QVERIFY(!columnIs(shifted, 30, marker));
    }

    void markerOutsideIsClipped()
    {
        CrossSView v;
        v.resize(100, 50);
        v.profile = threePoints();
        // At 10 pixels per position this lies at 1e10, beyond the range of a 32-bit int. It must
        // neither wrap round into the view nor keep the curve from being drawn.
        v.cursor = 1000000000;
        const QImage img = renderOf(v);
        QCOMPARE(countOf(img, marker), 0);
        QVERIFY(blackNear(img, 50, 0));
    }

    void degenerateProfiles_data()
    {
        // Each row is a profile whose range is zero, extreme or not finite, where scaling to the
        // view could divide by zero or overflow.
        QTest::addColumn<Spectrum>("profile");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<int>("drawsCurve");  // -1: either
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("flat") << profileOf({{0, 7}, {5, 7}, {10, 7}}) << 0 << 1;
        QTest::newRow("flat vertical") << profileOf({{0, 7}, {5, 7}, {10, 7}}) << 1 << 1;
        QTest::newRow("one point") << profileOf({{4, 2}}) << 0 << -1;
        // Two values at one position: the position range is zero, but a line is still expected.
        QTest::newRow("one position") << profileOf({{4, 2}, {4, 9}}) << 0 << 1;
        QTest::newRow("one position vertical") << profileOf({{4, 2}, {4, 9}}) << 1 << 1;
        QTest::newRow("zeros") << profileOf({{0, 0}, {1, 0}}) << 0 << 1;
        // The range of 2e300 is still finite in a double, so a curve must appear.
        QTest::newRow("huge") << profileOf({{0, 1e300}, {1, -1e300}}) << 0 << 1;
        // With an infinite value either outcome passes, and the row only demands that rendering
        // completes. The NaN row is stricter: something must still be drawn.
        QTest::newRow("infinite value") << profileOf({{0, 1}, {1, inf}, {2, 3}}) << 0 << -1;
        QTest::newRow("NaN value") << profileOf({{0, 1}, {1, nan}, {2, 3}}) << 0 << 1;
    }
    void degenerateProfiles()
    {
        QFETCH(Spectrum, profile);
        QFETCH(int, vertical);
        QFETCH(int, drawsCurve);
        CrossSView v;
        v.resize(40, 40);
        v.vertical = vertical;
        v.profile = profile;
        v.cursor = 2;
        const QImage img = renderOf(v);
        // For -1 nothing is asserted about the curve.
        if (drawsCurve >= 0)
            QCOMPARE(countOf(img, black) > 0, drawsCurve == 1);
        // A flat profile has no value range to scale by. In the 40 x 40 view the middle is 20, and
        // the probe at 30 along the other axis keeps clear of the marker: position 2 of 10 is
        // column 8, or row 32 in the vertical case, just outside the searched rows 29 to 31.
        if (QByteArray(QTest::currentDataTag()).startsWith("flat")) {
            // Drawn through the middle of the view.
            if (vertical)
                QVERIFY(blackNear(img, 20, 30));
            else
                QVERIFY(blackNear(img, 30, 20));
        }
    }

    // Rendering a widget without area would not reach the drawing code, so the signal is emitted
    // directly. The painter works on a 1 x 1 image because it needs a device that is not null.
    void zeroSizedView()
    {
        CrossSView v;
        v.resize(0, 0);
        v.profile = threePoints();
        QImage img(1, 1, QImage::Format_RGB32);
        QPainter p(&img);
        emit v.drawImage1(&p);
        QCOMPARE(v.coord2.winY0, 0.0);
    }
};

LUMORA_TEST_MAIN(TestCrossSView)
#include "tst_CrossSView.moc"
