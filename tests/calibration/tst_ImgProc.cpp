/*
 * Drives an ImgProc window through its widgets, fields and methods and compares the results with
 * values worked out by hand. Images made by floatImage and blob go in through giveData, which runs
 * edge detection, threshold and drawing; tests of the comparison alone put ready planes into ref
 * and bin with setPlanes. Results are read back from the text fields, the planes, the display
 * image and spies on the signals. The colour tables are filled once before the first test, and a
 * test that needs a window builds its own, so no shift or score carries over.
 */
#include "TestCommon.h"

#include "ColorBar.h"
#include "ColorTables.h"
#include "ImgProc.h"
#include "ProcDispA.h"
#include "TiffData.h"

#include <QSignalSpy>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>

namespace {
// A float image of w x h with pixel (x, y) = f(x, y).
std::unique_ptr<TiffData> floatImage(int w, int h, const std::function<double(int, int)>& f)
{
    // All rows are allocated, zeroed, before the second loop writes pixels, and the values end up
    // as float although f returns double.
    auto d = std::make_unique<TiffData>();
    d->type = FloatData;
    d->width = w;
    d->height = h;
    for (int y = 0; y < h; ++y)
        d->rows.append(new float[size_t(w)]());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d->setValue(x, y, f(x, y));
    return d;
}

// A 64 x 64 Gaussian blob (sigma 5) centred at (32 + dx, 32 + dy) over a background.
std::unique_ptr<TiffData> blob(int dx, int dy, double background = 0)
{
    return floatImage(64, 64, [=](int x, int y) {
        // The divisor 50 is 2 * sigma * sigma for sigma 5. The centre reads 1000 plus background,
        // and a pixel 5 away about 606.5 plus background. Whole-pixel moves give the same samples
        // at other places, which is what lets alignsBlobs expect a perfect match.
        const double u = x - 32.0 - dx, v = y - 32.0 - dy;
        return 1000 * std::exp(-(u * u + v * v) / 50.0) + background;
    });
}

// A plane of w x h with ones at the listed points.
ProcPlane* plane(int w, int h, const QList<QPoint>& ones)
{
    // The caller receives a raw pointer and hands it to a processor through setPlanes. Points are
    // not checked against w and h, so they must lie inside the plane.
    auto* p = new ProcPlane;
    p->width = w;
    p->height = h;
    p->data.assign(size_t(w) * size_t(h), 0.0);
    // Row by row storage: in a plane 4 wide, point (2, 1) goes to index 2 + 4 * 1 = 6.
    for (const QPoint& q : ones)
        p->data[size_t(q.x() + w * q.y())] = 1;
    p->min = 0;
    // An empty list leaves max at 0, the same range binarize reports when no pixel passes the
    // threshold.
    p->max = ones.isEmpty() ? 0 : 1;
    return p;
}

// Both corners are included, so square(1, 1, 4, 4) yields 16 points, and a corner pair in the
// wrong order yields none.
QList<QPoint> square(int x0, int y0, int x1, int y1)
{
    QList<QPoint> pts;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            pts << QPoint(x, y);
    return pts;
}

// A processor comparing the two planes on a w x h picture, without automatic shifts.
void setPlanes(ImgProc& p, int w, int h, ProcPlane* ref, ProcPlane* bin)
{
    // Picture size is set apart from the planes' own sizes, which lets missingPlanes pass in a
    // plane that does not fit.
    p.width = w;
    p.height = h;
    // The processor's old planes are deleted first, so a test may call this repeatedly, but must
    // not pass in a plane the processor already holds.
    delete p.ref;
    delete p.bin;
    p.ref = ref;
    p.bin = bin;
}

// The stride is the plane's own width and not p.width, since the window's width can drop to 0
// while the edge plane stays.
double edgeAt(const ImgProc& p, int x, int y)
{
    return p.edge->data[size_t(x + p.edge->width * y)];
}

QColor pixel(const ImgProc& p, int x, int y)
{
    return p.displayImage->pixelColor(x, y);
}

// Turns the recorded (x, y) arguments of imgShift into points, so that a whole sequence of signals
// can be compared in one line.
QList<QPoint> shiftsOf(const QSignalSpy& spy)
{
    QList<QPoint> out;
    for (const QList<QVariant>& a : spy)
        out << QPoint(a.at(0).toInt(), a.at(1).toInt());
    return out;
}
}

// Qt Test runs the private slots one after another; a slot whose name ends in _data supplies the
// rows for the test of the same name.
class TestImgProc : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initColorTables(); }

    // Later tests lean on these defaults: the slider at 100 sets the first threshold, and the
    // checked boxes are switched off one by one where a test wants a plain edge picture or a fixed
    // shift.
    void formDefaults()
    {
        ImgProc p;
        QCOMPARE(p.windowTitle(), QStringLiteral("Image Processor"));
        QCOMPARE(p.size(), QSize(807, 781));
        QVERIFY(!p.EdgeDetect->isChecked());
        QVERIFY(p.BinaryImage->isChecked());
        QVERIFY(p.Compare->isChecked());
        QVERIFY(p.AAutoShift->isChecked());
        QVERIFY(p.ASetShift->isChecked());
        QCOMPARE(p.BinThVSlider->minimum(), 0);
        QCOMPARE(p.BinThVSlider->maximum(), 999);
        QCOMPARE(p.BinThVSlider->pageStep(), 100);
        QCOMPARE(p.BinThVSlider->value(), 100);
        QVERIFY(p.MinEdgeV->isReadOnly() && p.MaxEdgeV->isReadOnly() && p.NormScolarP->isReadOnly());
        QCOMPARE(p.MaxEdgeV->text(), QStringLiteral("1"));
        QCOMPARE(p.CBar->colorFormat, 13);
        QCOMPARE(p.score, 0.0);
        QVERIFY(p.displayImage == nullptr && p.image == nullptr);
        QCOMPARE(p.width, 0);
        // Nothing is checked afterwards; the call only has to return on a window that has never
        // had an image.
        p.giveData(nullptr);
    }

    void shiftsByHandAndAsked()
    {
        ImgProc p;
        QSignalSpy shift(&p, &ImgProc::imgShift);
        QSignalSpy clearAll(&p, &ImgProc::askClearAllShifts);
        QSignalSpy give(&p, &ImgProc::askGiveData);

        // Left takes 1 from X and right adds 1, down adds 1 to Y and up takes 1 away: two left and
        // one right give -1, two down and one up give 1.
        QTest::mouseClick(p.ShiftL, Qt::LeftButton);
        QTest::mouseClick(p.ShiftL, Qt::LeftButton);
        QTest::mouseClick(p.ShiftR, Qt::LeftButton);
        QTest::mouseClick(p.ShiftD, Qt::LeftButton);
        QTest::mouseClick(p.ShiftD, Qt::LeftButton);
        QTest::mouseClick(p.ShiftU, Qt::LeftButton);
        QCOMPARE(p.ShiftX->text(), QStringLiteral("-1"));
        QCOMPARE(p.ShiftY->text(), QStringLiteral("1"));
        QTest::mouseClick(p.SetShift, Qt::LeftButton);
        p.ShiftX->setText(QStringLiteral("3"));
        // Text that is no number counts as 0, so the second signal carries (3, 0).
        p.ShiftY->setText(QStringLiteral("abc"));
        QTest::mouseClick(p.SetShift, Qt::LeftButton);
        QCOMPARE(shift.count(), 2);
        QCOMPARE(shift.at(0), (QList<QVariant>{-1, 1}));
        QCOMPARE(shift.at(1), (QList<QVariant>{3, 0}));

        QTest::mouseClick(p.ClearAllShifts, Qt::LeftButton);
        QCOMPARE(clearAll.count(), 1);
        // Both boxes change state here, and each change asks for the data again, which makes the
        // count of 2.
        p.EdgeDetect->setChecked(true);
        p.Compare->setChecked(false);
        QCOMPARE(give.count(), 2);
    }

    // Prewitt edges with the border read as 0, on the image's own pixels.
    void prewittEdges()
    {
        ImgProc p;
        // Compare is switched off so that giveData draws the plane itself and needs no reference.
        p.EdgeDetect->setChecked(true);
        p.Compare->setChecked(false);

        auto impulse = floatImage(5, 5, [](int x, int y) { return x == 2 && y == 2 ? 1 : 0; });
        p.giveData(impulse.get());
        QVERIFY(p.edge);
        QCOMPARE(p.edge->width, 5);
        QCOMPARE(p.edge->height, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                // The eight neighbours of the impulse read 1 and the centre 0, because Prewitt
                // kernels have no weight in the middle. A diagonal neighbour has both gradients at
                // 1 and still reads 1, which fits the larger of the two, not their root sum of
                // squares (1.41) or their sum (2).
                const bool ring = std::abs(x - 2) <= 1 && std::abs(y - 2) <= 1 && !(x == 2 && y == 2);
                QCOMPARE(edgeAt(p, x, y), ring ? 1.0 : 0.0);
            }
        QCOMPARE(p.MinEdgeV->text(), QStringLiteral("0"));
        QCOMPARE(p.MaxEdgeV->text(), QStringLiteral("1"));

        auto seven = floatImage(4, 3, [](int, int) { return 7; });
        p.giveData(seven.get());
        // Outside pixels count as 0. A corner has two neighbours of 7 on one side and none on the
        // other, so 14; a side pixel has three, so 21; inside, the two sides cancel to 0.
        const double expected[3][4] = {{14, 21, 21, 14}, {21, 0, 0, 21}, {14, 21, 21, 14}};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                QCOMPARE(edgeAt(p, x, y), expected[y][x]);
        QCOMPARE(p.MinEdgeV->text(), QStringLiteral("0"));
        QCOMPARE(p.MaxEdgeV->text(), QStringLiteral("21"));
        // Slider 100: a tenth of the way from Min to Max.
        QCOMPARE(p.BinThV->text(), QStringLiteral("2.1"));

        // A stored shift does not move the edge plane: the search must see the whole
        // shift of the image, not what is left after the stored one.
        std::vector<double> unshifted(p.edge->data);
        seven->shiftX = 1;
        seven->shiftY = -1;
        p.giveData(seven.get());
        QCOMPARE(p.edge->data, unshifted);
    }

    void nothingWithoutEdgeDetect()
    {
        ImgProc p;
        auto img = floatImage(5, 5, [](int x, int) { return x; });
        p.giveData(img.get());
        QVERIFY(!p.image && !p.edge && !p.bin && !p.displayImage);
        QCOMPARE(p.width, 0);

        p.EdgeDetect->setChecked(true);
        p.giveData(img.get());
        // With Compare on and no reference, the planes are built but nothing is drawn. The window
        // holds the caller's own pointer and not a copy, so img has to live through the calls that
        // read it.
        QVERIFY(p.image == img.get() && p.edge && p.bin && p.displayImage == nullptr);
        p.Compare->setChecked(false);
        p.giveData(img.get());
        QVERIFY(p.displayImage);
        // Kept as an address: the checks below compare pointers, so they show that the plane
        // object itself was not replaced.
        ProcPlane* edge = p.edge;

        // Switched off, the window keeps what it had.
        p.EdgeDetect->setChecked(false);
        auto other = floatImage(7, 7, [](int, int) { return 1; });
        p.giveData(other.get());
        QVERIFY(p.image == img.get() && p.edge == edge);
        // The refused image is 7 wide, so a width of 5 shows that its size was not taken either.
        QCOMPARE(p.width, 5);

        // No image empties the size only; edge detection outside giveData reads nothing.
        p.EdgeDetect->setChecked(true);
        p.giveData(nullptr);
        QVERIFY(!p.image && p.edge == edge && p.bin);
        QCOMPARE(p.width, 0);
        // The image is put back by hand while the width is still 0 from the null call, so
        // edgeDetect has no pixels to work on and must leave the old plane alone.
        p.image = img.get();
        p.edgeDetect();
        QVERIFY(p.edge == edge);
        // Forgetting keeps size and planes.
        p.width = 5;
        p.forgetImage();
        QVERIFY(!p.image && p.edge == edge);
        QCOMPARE(p.width, 5);
    }

    // Expected slider values follow 1000 * (typed - Min) / (Max - Min), held within 0..999; the
    // way back is Min + (Max - Min) * slider / 1000.
    void thresholdAndSlider_data()
    {
        QTest::addColumn<QString>("minText");
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("slider");
        QTest::addColumn<QString>("fromSlider100");
        QTest::newRow("2.5 of 0..10") << "0" << "10" << "2.5" << 250 << "1";
        // The full range works out at 1000, one more than the slider can show, so it stops at 999.
        QTest::newRow("at max") << "0" << "10" << "10" << 999 << "1";
        QTest::newRow("1e300") << "0" << "10" << "1e300" << 999 << "1";
        QTest::newRow("-1e300") << "0" << "10" << "-1e300" << 0 << "1";
        QTest::newRow("nan") << "0" << "10" << "nan" << 0 << "1";
        QTest::newRow("not a number") << "0" << "10" << "abc" << 0 << "1";
        // (3 - 2) / (4 - 2) gives 500, and slider 100 gives 2 + 2 * 0.1 = 2.2.
        QTest::newRow("offset range") << "2" << "4" << "3" << 500 << "2.2";
        QTest::newRow("flat") << "0" << "0" << "0" << 0 << "0";
        // Where Min and Max span no usable range, being equal, reversed or infinite, the slider
        // goes to 0 and every slider position means Min. This keeps a division by 0 or infinity
        // out of the result.
        QTest::newRow("flat at 5") << "5" << "5" << "7" << 0 << "5";
        QTest::newRow("max below min") << "5" << "1" << "3" << 0 << "5";
        QTest::newRow("infinite max") << "0" << "inf" << "3" << 0 << "0";
    }

    void thresholdAndSlider()
    {
        QFETCH(QString, minText);
        QFETCH(QString, maxText);
        QFETCH(QString, typed);
        QFETCH(int, slider);
        QFETCH(QString, fromSlider100);
        ImgProc p;
        // movedBinThVSlider rewrites the threshold text, so a move reported while setBinThV places
        // the slider could replace what the user typed by a value rounded to slider steps.
        QSignalSpy moved(p.BinThVSlider, &QSlider::sliderMoved);
        p.MinEdgeV->setText(minText);
        p.MaxEdgeV->setText(maxText);
        p.BinThV->setText(typed);
        p.setBinThV();
        QCOMPARE(p.BinThVSlider->value(), slider);
        QCOMPARE(p.BinThV->text(), typed);  // the typed text stays as typed
        QCOMPARE(moved.count(), 0);

        p.movedBinThVSlider(100);
        QCOMPARE(p.BinThV->text(), fromSlider100);
        p.BinThVSlider->setValue(100);
        // The field is emptied to show that newBinThV takes the threshold from the slider's value
        // and not from the old text.
        p.BinThV->clear();
        p.newBinThV();
        QCOMPARE(p.BinThV->text(), fromSlider100);
    }

    // Strictly above the threshold; a threshold at Max leaves no one.
    void binarisation()
    {
        ImgProc p;
        p.EdgeDetect->setChecked(true);
        p.Compare->setChecked(false);
        auto seven = floatImage(4, 3, [](int, int) { return 7; });
        p.giveData(seven.get());

        // The threshold equals the corner value 14, so corners stay 0 and only the sides at 21
        // become 1.
        p.BinThV->setText(QStringLiteral("14"));
        p.setBinThV();
        const double expected[3][4] = {{0, 1, 1, 0}, {1, 0, 0, 1}, {0, 1, 1, 0}};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                QCOMPARE(p.bin->data[size_t(x + 4 * y)], expected[y][x]);
        QCOMPARE(p.bin->min, 0.0);
        QCOMPARE(p.bin->max, 1.0);

        // The first threshold equals Max and the second lies far above it; both leave an empty
        // plane, whose max must then fall to 0.
        for (const char* th : {"21", "1e300"}) {
            p.BinThV->setText(QLatin1String(th));
            p.setBinThV();
            QCOMPARE(p.bin->data, std::vector<double>(12, 0.0));
            QCOMPARE(p.bin->min, 0.0);
            QCOMPARE(p.bin->max, 0.0);
        }
        p.BinThV->setText(QStringLiteral("junk"));  // reads 0
        p.binarize();
        // Index 0 is a corner with edge value 14, above 0. Index 5 is pixel (1, 1), whose edge
        // value is exactly 0 and so not above it.
        QCOMPARE(p.bin->data[0], 1.0);
        QCOMPARE(p.bin->data[5], 0.0);

        // Without an image nothing is binarised.
        ProcPlane* before = p.bin;
        p.forgetImage();
        p.binarize();
        QVERIFY(p.bin == before);
    }

    void flatImageOneColour()
    {
        ImgProc p;
        p.EdgeDetect->setChecked(true);
        p.Compare->setChecked(false);
        // With this box off the edge plane is drawn instead of the binary one.
        p.BinaryImage->setChecked(false);
        // Only an image of zeros has a flat edge plane, since any other constant stands out
        // against the border read as 0. Min and Max are then equal and the colour scale has no
        // width, yet each pixel must still get the colour at the low end.
        auto zero = floatImage(6, 5, [](int, int) { return 0; });
        p.giveData(zero.get());
        QCOMPARE(p.MinEdgeV->text(), QStringLiteral("0"));
        QCOMPARE(p.MaxEdgeV->text(), QStringLiteral("0"));
        QCOMPARE(p.BinThV->text(), QStringLiteral("0"));
        p.setBinThV();
        QCOMPARE(p.BinThVSlider->value(), 0);
        QVERIFY(p.displayImage);
        const QColor c0 = p.CBar->colorOf(0);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                QCOMPARE(pixel(p, x, y), c0);
    }

    // Edge and binary planes through the processor's own colour bar.
    void planeDrawing()
    {
        ImgProc p;
        p.EdgeDetect->setChecked(true);
        p.Compare->setChecked(false);
        p.BinaryImage->setChecked(false);
        auto impulse = floatImage(5, 5, [](int x, int y) { return x == 2 && y == 2 ? 4 : 0; });
        p.giveData(impulse.get());
        // The ring around an impulse of 4 has edge value 4, and the colour bar takes its range
        // from the plane. colorOf works on the fraction of that range, so the ring is colorOf(1)
        // and the centre colorOf(0).
        QCOMPARE(p.CBar->min, 0.0);
        QCOMPARE(p.CBar->max, 4.0);
        QCOMPARE(p.displayImage->size(), QSize(5, 5));
        QCOMPARE(p.displayImage->format(), QImage::Format_RGB888);
        QVERIFY(p.DispA->image == p.displayImage);
        QCOMPARE(pixel(p, 2, 2), p.CBar->colorOf(0));
        QCOMPARE(pixel(p, 1, 1), p.CBar->colorOf(1));
        QCOMPARE(pixel(p, 3, 2), p.CBar->colorOf(1));
        QVERIFY(p.CBar->colorOf(1) != p.CBar->colorOf(0));

        // A moved marker recolours the picture.
        p.CBar->hi = 2;
        emit p.CBar->cBarUpdating();
        QCOMPARE(pixel(p, 1, 1), p.CBar->colorOf(1));
        QCOMPARE(p.DispA->image, p.displayImage);

        // The threshold is 0.4 here, so the ring is 1 in the binary plane, and the bar's upper end
        // drops from 4 to 1.
        p.BinaryImage->setChecked(true);
        p.drawOnImage();
        QCOMPARE(p.CBar->max, 1.0);
    }

    void scores_data()
    {
        QTest::addColumn<QList<QPoint>>("ref");
        QTest::addColumn<QList<QPoint>>("bin");
        QTest::addColumn<int>("sx");
        QTest::addColumn<int>("sy");
        QTest::addColumn<double>("score");
        // These 16 points are all the pixels of a 6 x 6 plane except its outermost ring, which the
        // score leaves out.
        const QList<QPoint> inner = square(1, 1, 4, 4);
        QTest::newRow("itself") << inner << inner << 0 << 0 << 1.0;
        QTest::newRow("one pixel itself") << QList<QPoint>{{2, 3}} << QList<QPoint>{{2, 3}} << 0 << 0 << 1.0;
        // A shift by the full width of 6 leaves no common pixel, and the score must be 0 rather
        // than a division of 0 by 0.
        QTest::newRow("no overlap") << inner << inner << 6 << 0 << 0.0;
        QTest::newRow("no overlap up") << inner << inner << 0 << -6 << 0.0;
        // Only the overlap counts in the sums of squares: 4 / sqrt(4 * 8).
        QTest::newRow("partial overlap") << inner << square(1, 1, 1, 4) << 2 << 0 << 1 / std::sqrt(2.0);
        // Here the sum of squares of the binary plane is 0, which again has to give 0 and not NaN.
        QTest::newRow("all-zero bin") << inner << QList<QPoint>{} << 0 << 0 << 0.0;
        QTest::newRow("ring only") << square(0, 0, 5, 0) << square(0, 0, 5, 0) << 0 << 0 << 0.0;
        // The moved sample lands on the binary plane's ring.
        QTest::newRow("moved onto ring") << QList<QPoint>{{2, 2}} << QList<QPoint>{{0, 2}} << 2 << 0 << 0.0;
        QTest::newRow("moved off ring") << QList<QPoint>{{2, 2}} << QList<QPoint>{{1, 2}} << 1 << 0 << 1.0;
        // Subtracting INT_MIN from a pixel position does not fit in an int, so this row asks for a
        // defined 0 at the ends of the range.
        QTest::newRow("far") << inner << inner << INT_MAX << INT_MIN << 0.0;
    }

    void scores()
    {
        QFETCH(QList<QPoint>, ref);
        QFETCH(QList<QPoint>, bin);
        QFETCH(int, sx);
        QFETCH(int, sy);
        QFETCH(double, score);
        ImgProc p;
        setPlanes(p, 6, 6, plane(6, 6, ref), plane(6, 6, bin));
        // The score is checked twice: straight from scoreAt, then through the text fields and a
        // draw, which must agree. QCOMPARE allows doubles a small relative error, which covers the
        // root in the partial overlap row.
        QCOMPARE(p.scoreAt(sx, sy), score);

        // Switched off so that the draw uses the typed shift and no climb can replace it.
        p.AAutoShift->setChecked(false);
        p.ShiftX->setText(QString::number(sx));
        p.ShiftY->setText(QString::number(sy));
        p.drawOnImage();
        QCOMPARE(p.score, score);
        QCOMPARE(p.NormScolarP->text(), ImgProc::scoreText(score));
    }

    void scoreTexts_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("text");
        // Further decimals are cut off, not rounded: rounding would give 0.9877.
        QTest::newRow("cut") << 0.987654 << "0.9876";
        QTest::newRow("one") << 1.0 << "1";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("zero") << 0.0 << "0";
        // An exponent must survive whole, because cutting after four decimals would leave 1.2345
        // and make a tiny score look larger than 1.
        QTest::newRow("exponent") << 1.23457e-05 << "1.23457e-05";
    }

    void scoreTexts()
    {
        QFETCH(double, score);
        QFETCH(QString, text);
        QCOMPARE(ImgProc::scoreText(score), text);
    }

    // Red for the reference, green for the moved binary image, blue where the moved
    // sample lies outside it.
    void comparisonColours()
    {
        ImgProc p;
        p.AAutoShift->setChecked(false);
        // Picture pixel (x, y) shows the binary sample at (x - shiftX, y - shiftY). With shift (1,
        // 0) the ones at (1, 1) and (0, 2) appear at (2, 1) and (1, 2), and column 0 would need
        // column -1, so it is blue.
        setPlanes(p, 4, 4, plane(4, 4, {{1, 1}, {2, 1}}), plane(4, 4, {{1, 1}, {0, 2}}));
        p.ShiftX->setText(QStringLiteral("1"));
        p.drawOnImage();
        QVERIFY(p.displayImage);
        QCOMPARE(p.displayImage->size(), QSize(4, 4));
        for (int y = 0; y < 4; ++y)
            QCOMPARE(pixel(p, 0, y), QColor(0, 0, 255));
        QCOMPARE(pixel(p, 1, 1), QColor(255, 0, 0));
        // Reference and moved image are both 1 here, and red and green add up to yellow.
        QCOMPARE(pixel(p, 2, 1), QColor(255, 255, 0));
        QCOMPARE(pixel(p, 1, 2), QColor(0, 255, 0));
        QCOMPARE(pixel(p, 3, 3), QColor(0, 0, 0));
        QVERIFY(p.DispA->image == p.displayImage);

        p.ShiftX->setText(QStringLiteral("-1"));
        p.ShiftY->setText(QStringLiteral("2"));
        p.drawOnImage();
        for (int x = 0; x < 4; ++x) {
            QCOMPARE(pixel(p, x, 0), QColor(0, 0, 255));  // rows above the moved plane
            // The reference is 1 at (1, 1) and (2, 1), yet these pixels are plain blue: outside
            // the moved plane the reference is not shown.
            QCOMPARE(pixel(p, x, 1), QColor(0, 0, 255));
        }
        QCOMPARE(pixel(p, 3, 2), QColor(0, 0, 255));  // column past its right edge
        QCOMPARE(pixel(p, 0, 2), QColor(0, 0, 0));    // neither: bin(1, 0) is 0
        QCOMPARE(pixel(p, 0, 3), QColor(0, 255, 0));  // bin(1, 1) alone
    }

    void missingPlanes()
    {
        ImgProc p;
        QSignalSpy shift(&p, &ImgProc::imgShift);
        // ignoreMessage also works as a check, since the test fails if an announced message never
        // comes. One draw must report both absent planes.
        QTest::ignoreMessage(QtDebugMsg, "no bin image");
        QTest::ignoreMessage(QtDebugMsg, "no ref bin image");
        p.drawOnImage();
        // Both planes exist now, but one is 5 wide and the other 4, so the climb must stop before
        // it scores or signals anything.
        setPlanes(p, 4, 4, plane(4, 4, {}), plane(5, 4, {}));
        QTest::ignoreMessage(QtDebugMsg, "size mis-match");
        p.autoShiftBinImg();
        QVERIFY(!p.displayImage);
        QCOMPARE(shift.count(), 0);
        // No binary image: nothing to take as reference.
        ImgProc q;
        q.setRefBin();
        QVERIFY(!q.ref);
    }

    void setRefCopiesAndAligns()
    {
        ImgProc p;
        QSignalSpy shift(&p, &ImgProc::imgShift);
        // There is no reference yet; setRefBin has to make it from the binary plane. At shift (2,
        // -1) the two squares would share 2 of their 9 pixels, at (1, 0) 6 and at (0, 0) all 9, so
        // the score leads the climb home.
        setPlanes(p, 8, 8, nullptr, plane(8, 8, square(2, 2, 4, 4)));
        p.ShiftX->setText(QStringLiteral("2"));
        p.ShiftY->setText(QStringLiteral("-1"));
        p.setRefBin();
        // Different addresses with equal data mean a true copy, so the reference does not change
        // when the binary plane does.
        QVERIFY(p.ref && p.ref != p.bin);
        QCOMPARE(p.ref->data, p.bin->data);
        QCOMPARE(p.ref->max, 1.0);
        // The reference drawing climbs back to where the two coincide.
        QCOMPARE(p.ShiftX->text(), QStringLiteral("0"));
        QCOMPARE(p.ShiftY->text(), QStringLiteral("0"));
        QCOMPARE(shiftsOf(shift).last(), QPoint(0, 0));
        QCOMPARE(p.NormScolarP->text(), QStringLiteral("1"));
    }

    // Of equal neighbours the first in the order wins.
    void climbTies()
    {
        ImgProc p;
        QSignalSpy shift(&p, &ImgProc::imgShift);
        // bin moved by (1, 0) or (-1, 0) puts one of its two ones on the reference's.
        setPlanes(p, 10, 10, plane(10, 10, {{5, 5}}), plane(10, 10, {{4, 5}, {6, 5}}));
        QCOMPARE(p.scoreAt(1, 0), p.scoreAt(-1, 0));
        p.autoShiftBinImg0();
        QCOMPARE(p.ShiftX->text(), QStringLiteral("1"));
        QCOMPARE(p.ShiftY->text(), QStringLiteral("0"));
        // One climb sends one signal with the final shift, not one for each step.
        QCOMPARE(shiftsOf(shift), (QList<QPoint>{{1, 0}}));

        // Diagonal first: (1, 1) comes before (0, 1).
        setPlanes(p, 10, 10, plane(10, 10, {{5, 5}}), plane(10, 10, {{4, 4}, {5, 4}}));
        // The first climb left 1 in this field, and the second has to start from (0, 0) again for
        // both candidates to be direct neighbours.
        p.ShiftX->setText(QStringLiteral("0"));
        p.autoShiftBinImg0();
        QCOMPARE(shiftsOf(shift).last(), QPoint(1, 1));
    }

    void climbStaysAtBest()
    {
        ImgProc p;
        QSignalSpy shift(&p, &ImgProc::imgShift);
        setPlanes(p, 10, 10, plane(10, 10, square(3, 3, 6, 6)), plane(10, 10, square(3, 3, 6, 6)));
        p.ShiftX->setText(QStringLiteral("0"));
        p.ShiftY->setText(QStringLiteral("0"));
        p.autoShiftBinImg0();
        QCOMPARE(p.ShiftX->text(), QStringLiteral("0"));
        QCOMPARE(p.ShiftY->text(), QStringLiteral("0"));
        // The shift is announced even when the climb has nowhere better to go.
        QCOMPARE(shiftsOf(shift), (QList<QPoint>{{0, 0}}));

        // Without A. Set Shift the climb only moves the fields.
        p.ASetShift->setChecked(false);
        p.ShiftX->setText(QStringLiteral("2"));
        p.autoShiftBinImg();
        QCOMPARE(p.ShiftX->text(), QStringLiteral("0"));
        // The count is still the 1 from the first climb.
        QCOMPARE(shift.count(), 1);
        QCOMPARE(p.NormScolarP->text(), QStringLiteral("1"));
    }

    // A high score of the previous image does not keep the next one from moving.
    void climbStartsFromTheCurrentImage()
    {
        ImgProc p;
        setPlanes(p, 10, 10, plane(10, 10, square(3, 3, 6, 6)), plane(10, 10, square(5, 4, 8, 7)));
        // A leftover score of 1 is the highest possible, so a climb that measured its neighbours
        // against it would never leave (0, 0). The score at the starting shift has to be worked
        // out anew.
        p.score = 1;
        p.autoShiftBinImg0();
        QCOMPARE(p.ShiftX->text(), QStringLiteral("-2"));
        QCOMPARE(p.ShiftY->text(), QStringLiteral("-1"));
    }

    // Every image the window is given is aligned with the reference at once, with the
    // defaults, each to its own shift.
    void alignsBlobs()
    {
        ImgProc p;
        QSignalSpy shift(&p, &ImgProc::imgShift);
        p.EdgeDetect->setChecked(true);
        // The background of 200 stands out against the zero border and gives an edge of about 600
        // along the sides, well above the threshold. That frame does not move with the blob, so a
        // score of 1 is possible only because the ring is left out of the sums.
        auto a = blob(0, 0, 200);
        p.giveData(a.get());
        // setRefBin copies the current binary plane, so the first image has to be given before it.
        p.setRefBin();
        QCOMPARE(p.NormScolarP->text(), QStringLiteral("1"));

        const QList<QPoint> moves{{3, -2}, {-5, 0}, {0, 7}, {-8, 6}};
        for (const QPoint& m : moves) {
            auto b = blob(m.x(), m.y(), 200);
            shift.clear();
            p.giveData(b.get());
            // A blob moved by (3, -2) needs the shift (-3, 2). Each value is the full shift
            // against the reference, not the difference from the image before, and giving one
            // image announces it twice.
            QCOMPARE(shiftsOf(shift), (QList<QPoint>{-m, -m}));
            QCOMPARE(p.NormScolarP->text(), QStringLiteral("1"));
        }
        QVERIFY(p.displayImage);
        QCOMPARE(p.displayImage->size(), QSize(64, 64));
    }

    void saturatedShifts()
    {
        ImgProc p;
        // These are the largest and smallest int, so one more step to the right or up must stop at
        // the limit instead of wrapping round.
        p.ShiftX->setText(QStringLiteral("2147483647"));
        p.ShiftY->setText(QStringLiteral("-2147483648"));
        QTest::ignoreMessage(QtDebugMsg, "no bin image");
        QTest::ignoreMessage(QtDebugMsg, "no ref bin image");
        QTest::mouseClick(p.ShiftR, Qt::LeftButton);
        QCOMPARE(p.ShiftX->text(), QStringLiteral("2147483647"));
        // A click on a shift button also redraws, so both messages come again and must be
        // announced for each click.
        QTest::ignoreMessage(QtDebugMsg, "no bin image");
        QTest::ignoreMessage(QtDebugMsg, "no ref bin image");
        QTest::mouseClick(p.ShiftU, Qt::LeftButton);
        QCOMPARE(p.ShiftY->text(), QStringLiteral("-2147483648"));

        // A shift far off the picture paints it blue and scores 0; the climb at the
        // edge of int stays defined.
        setPlanes(p, 6, 6, plane(6, 6, square(1, 1, 4, 4)), plane(6, 6, square(1, 1, 4, 4)));
        // Automatic shifting is still on, but all shifts near this one score 0. No neighbour is
        // better, so the field keeps its value, and (3, 3) is blue although the reference is 1
        // there.
        p.drawOnImage();
        QCOMPARE(p.NormScolarP->text(), QStringLiteral("0"));
        QCOMPARE(pixel(p, 3, 3), QColor(0, 0, 255));
        QCOMPARE(p.ShiftX->text(), QStringLiteral("2147483647"));
    }
};

// The test class with its Q_OBJECT stands in a source file, so the generated moc code has to be
// included after it.
LUMORA_TEST_MAIN(TestImgProc)
#include "tst_ImgProc.moc"
