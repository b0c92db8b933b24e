// Image alignment through the main window: the processor gets the images shown, the
// shift found goes to the image it was found for, pictures follow shifts, and no image
// the processor names outlives its stack.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Body.h"
#include "ColorTables.h"
#include "ImgDispA.h"
#include "ImgProc.h"
#include "SelectDataFiles.h"

#include <QSignalSpy>

#include <climits>
#include <cmath>

namespace {
using bodytest::DebugCapture;

// A 64 x 64 Gaussian blob (sigma 5, height 1000) centred at (32 + dx, 32 + dy).
TiffData* blob(int dx, int dy, double background, double energy)
{
    TiffData* d = bodytest::image(64, 64, energy, [=](int x, int y) {
        const double u = x - 32.0 - dx, v = y - 32.0 - dy;
        return 1000 * std::exp(-(u * u + v * v) / 50.0) + background;
    });
    d->fileName = QStringLiteral("blob_%1_%2.tif").arg(dx).arg(dy);
    d->min = background;  // the picture's range, as a reader would have scanned it
    d->max = background + 1000;
    return d;
}

// An image arriving from the I1 loader, shown as "Show Latest Image on Load" asks.
// One image per turn of the event loop, as the loader sends them.
void arrive(Body& b, TiffData* img, int fNo, int total)
{
    b.loadedI1(img, fNo, total, b.i1Serial);
    QCoreApplication::processEvents();
}

std::unique_ptr<Body> newBody()
{
    auto b = bodytest::newOfflineBody(QStringLiteral("0"));
    b->SelectI1Files->setShowLatest(true);
    b->SelectI0Files->setShowLatest(true);
    return b;
}

QPoint shiftOf(const TiffData* img)
{
    return QPoint(img->shiftX, img->shiftY);
}

// The I1 stack A (reference), then the blob moved by each of moves, loaded one by one
// with edge detection on and A taken as the reference as soon as it is shown.
void loadAligned(Body& b, const QList<QPoint>& moves, double background)
{
    b.imgProc.EdgeDetect->setChecked(true);
    const int total = int(moves.size()) + 1;
    arrive(b, blob(0, 0, background, 9000), 0, total);
    b.imgProc.setRefBin();
    for (int i = 0; i < moves.size(); ++i)
        arrive(b, blob(moves[i].x(), moves[i].y(), background, 9010 + 10 * i), i + 1, total);
}
}

class TestBodyImgProc : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initColorTables(); }
    void init() { bodytest::resetConfig(); }

    // With the defaults every image shown is aligned with the reference and keeps the
    // opposite of its move, also over a background that gives the edge image a frame.
    void alignsEachImageShown_data()
    {
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<double>("background");
        for (const double bg : {0.0, 50.0, 200.0})
            for (const QPoint m : {QPoint(3, -2), QPoint(-5, 0), QPoint(0, 7), QPoint(-8, 6)})
                QTest::addRow("(%d, %d) over %g", m.x(), m.y(), bg) << m << bg;
    }

    void alignsEachImageShown()
    {
        QFETCH(QPoint, move);
        QFETCH(double, background);
        auto b = newBody();
        loadAligned(*b, {move}, background);
        TiffData* a = b->i1Images.at(0);
        TiffData* moved = b->i1Images.at(1);
        QCOMPARE(shiftOf(a), QPoint(0, 0));
        QCOMPARE(shiftOf(moved), -move);
        QCOMPARE(b->SelectI1Files->Selected->currentIndex(), 1);

        // Read through its shift the moved image is the reference wherever its stored
        // pixels reach.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const int u = x + move.x(), v = y + move.y();
                if (u >= 0 && u < 64 && v >= 0 && v < 64)
                    QCOMPARE(moved->value(x, y), a->value(x, y));
            }
        const QList<double> spectrum = bodytest::ys(b->rawSpectrumAtAPoint(32, 32, 3, 3));
        QCOMPARE(spectrum.size(), 2);
        QCOMPARE(spectrum.at(1), spectrum.at(0));

        // The profile through the centre, with a flat I0, over the overlap.
        b->i0Images.append(bodytest::image(64, 64, 9000, [](int, int) { return 5000; }));
        const QList<double> profileMoved = bodytest::ys(b->horizontalProfile(32));
        b->imgProc.EdgeDetect->setChecked(false);
        b->SelectI1Files->select(0);
        const QList<double> profileRef = bodytest::ys(b->horizontalProfile(32));
        QCOMPARE(profileMoved.size(), 64);
        for (int x = 2 + std::max(0, -move.x()); x < 62 - std::max(0, move.x()); ++x)
            QCOMPARE(profileMoved.at(x), profileRef.at(x));
    }

    // Each new image is shown before the panel moves to it, and a load shows it twice;
    // showing an aligned image again keeps its shift.
    void showLatestLoadAndRevisits()
    {
        auto b = newBody();
        loadAligned(*b, {{3, -2}, {-5, 0}}, 50);
        TiffData* a = b->i1Images.at(0);
        TiffData* first = b->i1Images.at(1);
        TiffData* second = b->i1Images.at(2);
        QCOMPARE(shiftOf(first), QPoint(-3, 2));
        QCOMPARE(shiftOf(second), QPoint(5, 0));
        QCOMPARE(shiftOf(a), QPoint(0, 0));

        for (const int i : {1, 0, 2, 1, 1, 0}) {
            b->SelectI1Files->select(i);
            QCOMPARE(shiftOf(first), QPoint(-3, 2));
            QCOMPARE(shiftOf(second), QPoint(5, 0));
            QCOMPARE(shiftOf(a), QPoint(0, 0));
        }
    }

    // The image shown by number or seek gets its own shift; the panel's keeps its own.
    void shownImageIsTheTarget()
    {
        auto b = newBody();
        b->SelectI1Files->setShowLatest(false);
        for (int i = 0; i < 3; ++i) {
            const QPoint m = QList<QPoint>{{0, 0}, {3, -2}, {0, 7}}.at(i);
            arrive(*b, blob(m.x(), m.y(), 50, 9000 + i), i, 3);
        }
        b->SelectI1Files->select(0);
        b->imgProc.EdgeDetect->setChecked(true);  // processes the panel's image at once
        QVERIFY(b->imgProc.image == b->i1Images.at(0));
        b->imgProc.setRefBin();

        b->ImgNo->setText(QStringLiteral("1"));
        b->newImageNo();
        b->seekImage(2);
        QCOMPARE(b->SelectI1Files->Selected->currentIndex(), 0);
        QCOMPARE(shiftOf(b->i1Images.at(0)), QPoint(0, 0));
        QCOMPARE(shiftOf(b->i1Images.at(1)), QPoint(-3, 2));
        QCOMPARE(shiftOf(b->i1Images.at(2)), QPoint(0, -7));

        // Toggling a switch processes the panel's image, not the one shown.
        b->imgProc.Compare->setChecked(false);
        QVERIFY(b->imgProc.image == b->i1Images.at(0));
    }

    void noShiftForI0Images()
    {
        auto b = newBody();
        loadAligned(*b, {}, 50);
        TiffData* i0 = blob(4, 1, 50, 9000);
        b->i0Images.append(i0);
        QSignalSpy shifts(&b->imgProc, &ImgProc::imgShift);
        DebugCapture log;
        b->ShowI0->setChecked(true);
        b->showData(0);
        QVERIFY(b->imgProc.image == i0);
        QVERIFY(shifts.count() > 0);
        QCOMPARE(shifts.last().at(0).toInt(), -4);
        QCOMPARE(log.count(QStringLiteral("dropped")), int(shifts.count()));
        QVERIFY(log.has(QStringLiteral("an I0 image")));
        QCOMPARE(shiftOf(i0), QPoint(0, 0));
        QCOMPARE(shiftOf(b->i1Images.at(0)), QPoint(0, 0));
    }

    // A shift typed by hand goes to the panel's image; the picture shows it and shows the
    // image unshifted again once all shifts are cleared. I0 keeps its shift.
    void setShiftAndClearAllShifts()
    {
        auto b = newBody();
        emit b->imgProc.imgShift(3, 3);  // empty stack: nothing
        arrive(*b, blob(0, 0, 0, 9000), 0, 2);
        arrive(*b, blob(2, 2, 0, 9010), 1, 2);
        TiffData* shown = b->i1Images.at(1);
        TiffData* other = b->i1Images.at(0);
        QVERIFY(b->dispA->image() && b->dispA->image() == shown->dispImage);
        const QImage before = b->dispA->image()->copy();
        TiffData* i0 = blob(0, 0, 0, 9000);
        i0->shiftX = 1;
        b->i0Images.append(i0);

        b->imgProc.ShiftX->setText(QStringLiteral("5"));
        b->imgProc.ShiftY->setText(QStringLiteral("-1"));
        QTest::mouseClick(b->imgProc.SetShift, Qt::LeftButton);
        QCOMPARE(shiftOf(shown), QPoint(5, -1));
        QCOMPARE(shiftOf(other), QPoint(0, 0));
        QVERIFY(!other->dispImage);  // only the image shown has a picture
        const QImage* after = b->dispA->image();
        QVERIFY(after && after == shown->dispImage);
        QVERIFY(*after != before);
        for (int y = 1; y < 64; ++y)
            for (int x = 5; x < 64; ++x)
                QCOMPARE(after->pixel(x, y - 1), before.pixel(x - 5, y));

        other->shiftY = 2;
        QTest::mouseClick(b->imgProc.ClearAllShifts, Qt::LeftButton);
        QCOMPARE(shiftOf(shown), QPoint(0, 0));
        QCOMPARE(shiftOf(other), QPoint(0, 0));
        QCOMPARE(shiftOf(i0), QPoint(1, 0));
        QVERIFY(!other->dispImage && !i0->dispImage);
        QVERIFY(b->dispA->image());
        QCOMPARE(*b->dispA->image(), before);
        // Shown later, the other image's picture is made with its shift as it stands.
        const QImage unshifted = other->makeDispImage()->copy();
        other->discardDispImage();
        other->shiftX = 3;
        b->showData(0);
        QVERIFY(!shown->dispImage);
        QVERIFY(other->dispImage);
        for (int y = 0; y < 64; ++y)
            for (int x = 3; x < 64; ++x)
                QCOMPARE(other->dispImage->pixel(x, y), unshifted.pixel(x - 3, y));
    }

    // A stored shift is bounded by the image size; beyond it everything reads 0.
    void shiftsAreBounded()
    {
        auto b = newBody();
        arrive(*b, blob(0, 0, 7, 9000), 0, 1);
        TiffData* img = b->i1Images.at(0);
        const double corner = img->value(0, 0);
        emit b->imgProc.imgShift(INT_MIN, INT_MAX);
        QCOMPARE(shiftOf(img), QPoint(-64, 64));
        QCOMPARE(img->value(0, 0), 0.0);
        QCOMPARE(img->value(INT_MAX, INT_MIN), 0.0);
        QCOMPARE(img->boxSum(10, 10, 3, 3, true), 0.0);
        emit b->imgProc.imgShift(-64, 63);
        QCOMPARE(img->value(-64, 63), corner);
        QCOMPARE(img->value(INT_MIN, INT_MAX), 0.0);
    }

    // With edge detection off the processor keeps what it last held: clearing a stack
    // must not leave it naming a freed image (the address sanitizer watches).
    void clearsForgetHeldImages()
    {
        auto b = newBody();
        loadAligned(*b, {{3, -2}}, 50);
        QVERIFY(b->imgProc.image == b->i1Images.at(1));
        b->imgProc.EdgeDetect->setChecked(false);

        // Clearing I0 leaves an I1 image held.
        b->i0Images.append(blob(0, 0, 0, 9000));
        b->clearI0Files();
        QVERIFY(b->imgProc.image == b->i1Images.at(1));

        b->clearI1Files();
        QVERIFY(!b->imgProc.image);
        QVERIFY(b->imgProc.ref && b->imgProc.edge);  // planes stay

        arrive(*b, blob(0, 0, 0, 9000), 0, 1);
        b->imgProc.ShiftX->setText(QStringLiteral("2"));
        b->imgProc.ShiftY->setText(QStringLiteral("0"));
        QTest::mouseClick(b->imgProc.SetShift, Qt::LeftButton);
        QCOMPARE(shiftOf(b->i1Images.at(0)), QPoint(2, 0));

        // An I0 image held when the I0 stack goes.
        b->imgProc.EdgeDetect->setChecked(true);
        b->i0Images.append(blob(0, 0, 0, 9000));
        b->ShowI0->setChecked(true);
        b->showData(0);
        QVERIFY(b->imgProc.image == b->i0Images.at(0));
        b->imgProc.EdgeDetect->setChecked(false);
        b->readI0Files({}, true);
        QVERIFY(!b->imgProc.image);

        // Destroyed while it holds an image.
        b->ShowData->setChecked(true);
        b->imgProc.EdgeDetect->setChecked(true);
        b->showData(0);
        QVERIFY(b->imgProc.image == b->i1Images.at(0));
        b->imgProc.EdgeDetect->setChecked(false);
        b.reset();
    }
};

LUMORA_TEST_MAIN(TestBodyImgProc)
#include "tst_BodyImgProc.moc"
