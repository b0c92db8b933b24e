// The point-by-point energy calibration: recovery of a known shift map with both
// methods, the statistics, the fitted surface, progress, stopping, points outside the
// image, normalising and clearing the map, and the standard taken from the window.
#include "BodyTestSupport.h"

#include "CalibCtrl.h"
#include "ImgDispA.h"
#include "PixelSpectrum.h"
#include "XafsFileSelect.h"

#include <QTemporaryDir>
#include <cmath>
#include <limits>

using namespace bodytest;

namespace {
// Energy of the unshifted edge in eV. The stacks and the standard are both centred on it, so a
// shift against the standard is shiftOf itself.
const double kE0 = 8979;

// The known map is itself a quadratic surface, so a fit can reproduce it exactly. It has no y * y
// and no x * y term. At (63, 63) it gives 1.26 - 1.89 + 1.5876 = 0.9576 eV.
double shiftOf(int x, int y)
{
    return 0.02 * x - 0.03 * y + 0.0004 * x * x;
}

// A tanh edge of jump 1 at E0 + s over a gentle slope.
double muAt(double e, double s)
{
    // The tanh term runs from 0 to 1 and passes 0.5 at e = kE0 + s, which makes that energy the
    // middle of the edge.
    return 0.5 + 0.002 * (e - kE0) + 0.5 * (1 + std::tanh((e - kE0 - s) / 1.0));
}

// 121 images, 0.5 eV apart over E0 +- 30 eV, whose pixels give mu(E - s(x, y)) with I0
// off; Sum R. 0 and tiles of 5 x 5.
void loadStack(Body& b, int w, int h, const std::function<double(int, int)>& shift = shiftOf)
{
    for (int k = 0; k <= 120; k++) {
        const double e = kE0 - 30 + 0.5 * k;
        // The pixel stores exp(-mu), so its negative logarithm gives mu back without an I0 image.
        // Steps k = 0 to 120 cover 8949 to 9009 eV.
        b.i1Images.append(image(w, h, e, [&](int x, int y) { return std::exp(-muAt(e, shift(x, y))); }));
    }
    // The images are appended directly instead of being loaded, so the image size has to be set by
    // hand.
    b.imgW = w;
    b.imgH = h;
    b.UseI0->setChecked(false);
    b.vHWidth_->setText(QStringLiteral("0"));
    b.vVWidth_->setText(QStringLiteral("0"));
    // These are half widths: 2 on either side of the centre makes a tile of 2 * 2 + 1 = 5 pixels.
    b.aHWidth_->setText(QStringLiteral("2"));
    b.aVWidth_->setText(QStringLiteral("2"));
}

// Writes the selection straight into the display's fields, in image pixels, in place of a mouse
// drag. The calibration takes its scan area from there.
void select(Body& b, double x, double y, double w, double h)
{
    b.dispA->areaSelected = true;
    b.dispA->areaX = x;
    b.dispA->areaY = y;
    b.dispA->areaW = w;
    b.dispA->areaH = h;
}

// Writes the unshifted edge on the same energy grid as the stack, one "energy mu" pair a line. An
// empty path means the file could not be opened. The stream is destroyed before the file on
// return, so the text is flushed before a caller reads it.
QString writeStandard(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("std.dat"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    QTextStream out(&f);
    for (int k = 0; k <= 120; k++) {
        const double e = kE0 - 30 + 0.5 * k;
        out << QString::number(e, 'g', 10) << " " << QString::number(muAt(e, 0), 'g', 12) << "\n";
    }
    return path;
}

// Drives the event loop until the scan ends or the time is up; false means it was still running.
// Without the first processEvents a queued press would not have started the scan yet, and the loop
// would end at once.
bool runToEnd(Body& b, int ms = 120000)
{
    QCoreApplication::processEvents();  // a press from the window arrives queued
    QDeadlineTimer t(ms);
    while (b.calibrating && !t.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !b.calibrating;
}

// The scan's centres, in scan order.
QList<QPoint> centres(const AnalyzeCond& cond)
{
    // Works on a copy, so rewinding leaves the caller's condition where it was. The loop tests at
    // its end because rewind already stands on the first point.
    AnalyzeCond w = cond;
    w.rewind();
    QList<QPoint> out;
    do {
        out << QPoint(w.ix, w.iy);
    } while (w.next());
    return out;
}

// Evaluates the fit at column c and row r. The coefficients are ordered c * c, r * r, c * r, c, r,
// constant, so shiftOf corresponds to k[0] = 0.0004, k[3] = 0.02 and k[4] = -0.03.
double surface(const Body& b, double c, double r)
{
    const double* k = b.eShiftMap.fit.c;
    return k[0] * c * c + k[1] * r * r + k[2] * c * r + k[3] * c + k[4] * r + k[5];
}

// Six significant digits, the format in which the window's fields are expected to show energies
// and statistics.
QString g6(double v)
{
    return QString::number(v, 'g', 6);
}
}

class TestBodyCalib : public QObject {
    Q_OBJECT
private slots:
    // Crosses the two methods with the fitted surface switched on and off, giving four runs of the
    // same recovery.
    void recoversTheShiftMap_data()
    {
        QTest::addColumn<bool>("innerP");
        QTest::addColumn<bool>("quadSurface");
        QTest::newRow("dMidx") << false << false;
        QTest::newRow("inner P.") << true << false;
        QTest::newRow("dMidx, fitted surface") << false << true;
        QTest::newRow("inner P., fitted surface") << true << true;
    }

    void recoversTheShiftMap()
    {
        QFETCH(bool, innerP);
        QFETCH(bool, quadSurface);
        QTemporaryDir dir;
        auto b = newOfflineBody();
        loadStack(*b, 64, 64);
        select(*b, 0, 0, 64, 64);
        b->calibCtrl->loadStd(writeStandard(dir));
        // The standard's edge is at kE0 by construction, so its midpoint must come out close to
        // it. The spectrum view and the edge energy field must then follow the same value.
        QVERIFY(std::fabs(b->stdSpectrum.midx - kE0) < 0.5);
        QCOMPARE(b->xafsView->standard.midx, b->stdSpectrum.midx);
        QCOMPARE(b->calibCtrl->EdgeEeV->text(), g6(b->stdSpectrum.midx));
        (innerP ? b->calibCtrl->CalibTypeInnerP : b->calibCtrl->CalibTypeDMidX)->setChecked(true);
        b->calibCtrl->MinDEs->setText(QStringLiteral("0.01"));
        b->QuadSurfFittedEShift->setChecked(quadSurface);

        MessageLog log;
        b->calibCtrl->ExecCalib->click();
        QVERIFY(!b->calibrating);  // queued: the press lands in the event loop
        QVERIFY(runToEnd(*b));
        QCOMPARE(log.count(QStringLiteral("Start Calibration")), 1);
        QCOMPARE(log.count(QStringLiteral("End Calibration   ")), 1);

        const QList<QPoint> pts = centres(b->calibCond);
        // Centres lie at 2, 7 ... 62 in both directions, 13 each way. The last tile reaches from
        // 60 to 64 and so sticks out of the 64 pixel image by one.
        QCOMPARE(pts.size(), 13 * 13);
        QCOMPARE(b->calibCount, pts.size());
        double mn = 1e300, mx = -1e300, sum = 0;
        for (const QPoint& p : pts) {
            const double v = b->eShiftMap.valueAt(p.x(), p.y());
            QVERIFY2(std::fabs(v - shiftOf(p.x(), p.y())) < 0.05,
                     qPrintable(QStringLiteral("(%1, %2): %3 for %4").arg(p.x()).arg(p.y()).arg(v).arg(shiftOf(p.x(), p.y()))));
            // A point's value is stamped over its whole tile, and each pixel must equal the centre
            // exactly. The bounds check leaves out column and row 64 of the last tiles.
            for (int dy = -2; dy <= 2; dy++)
                for (int dx = -2; dx <= 2; dx++)
                    if (p.x() + dx < 64 && p.y() + dy < 64)
                        QCOMPARE(b->eShiftMap.valueAt(p.x() + dx, p.y() + dy), v);
            mn = std::min(mn, v);
            mx = std::max(mx, v);
            sum += v;
        }
        const double mean = sum / pts.size();
        // With the fitted surface on, the deviations are taken from the surface's values, while
        // the mean stays that of the measured points. The division further down is by the number
        // of points, not by one less.
        double dev = 0;
        for (const QPoint& p : pts) {
            const double v = quadSurface ? surface(*b, p.x(), p.y()) : b->eShiftMap.valueAt(p.x(), p.y());
            dev += (v - mean) * (v - mean);
        }
        QCOMPARE(b->calibCtrl->DEMin->text(), g6(mn));
        QCOMPARE(b->calibCtrl->DEMax->text(), g6(mx));
        QCOMPARE(b->calibCtrl->DEAvr->text(), g6(mean));
        QCOMPARE(b->calibCtrl->DESigma->text(), g6(std::sqrt(dev / pts.size())));
        QCOMPARE(b->calibCtrl->Progress->text(), QStringLiteral("100.0"));
        QCOMPARE(b->calibCtrl->Width->text(), QStringLiteral("64"));
        QVERIFY(b->eShiftMap.imageValid);

        // The fitted surface reproduces the map, and the spectra take it.
        const double* k = b->eShiftMap.fit.c;
        QVERIFY(std::fabs(k[0] - 0.0004) < 2e-5);
        QVERIFY(std::fabs(k[3] - 0.02) < 2e-3);
        QVERIFY(std::fabs(k[4] + 0.03) < 2e-3);
        if (quadSurface) {
            PixelSpectrum ps;
            ps.eShiftMap = &b->eShiftMap;
            ps.quadSurfShift = true;
            // Pixels away from tile centres show that the shift comes from the surface and not
            // from a stamped tile. At (33, 10) it should be 0.66 - 0.3 + 0.4356 = 0.7956 eV.
            for (const QPoint& p : {QPoint(0, 0), QPoint(33, 10), QPoint(63, 63)})
                QVERIFY(std::fabs(ps.eShiftAt(p.x(), p.y()) - shiftOf(p.x(), p.y())) < 0.05);
        }
    }

    // Without a standard there is nothing to subtract, so the map holds the edge energy itself. At
    // (2, 2) that is 8979 + 0.04 - 0.06 + 0.0016 = 8978.9816 eV.
    void noStandardStoresEdgePositions()
    {
        auto b = newOfflineBody();
        loadStack(*b, 20, 10);
        select(*b, 0, 0, 20, 10);
        b->execCalibration();
        QVERIFY(runToEnd(*b));
        QCOMPARE(b->calibCount, 4 * 2);
        for (const QPoint& p : centres(b->calibCond))
            QVERIFY(std::fabs(b->eShiftMap.valueAt(p.x(), p.y()) - (kE0 + shiftOf(p.x(), p.y()))) < 0.05);
    }

    // Tiles of 3 x 3 on a 3 x 30 area give one column of ten rows with centres 1, 4 ... 28.
    // Progress is reported once a row as centre over height, from 1 / 30 (3.33 %) to 28 / 30
    // (93.33 %), followed by 100 at the end.
    void progressSequence()
    {
        auto b = newOfflineBody();
        loadStack(*b, 3, 30, [](int, int) { return 0.0; });
        b->aHWidth_->setText(QStringLiteral("1"));
        b->aVWidth_->setText(QStringLiteral("1"));
        select(*b, 0, 0, 3, 30);
        QSignalSpy spy(b.get(), &Body::calibProgress);
        b->execCalibration();
        QVERIFY(runToEnd(*b));
        QList<double> got;
        for (const auto& a : spy)
            got << a.at(0).toDouble();
        QCOMPARE(got.size(), 11);
        for (int i = 0; i < 10; i++)
            QCOMPARE(got.at(i), double(1 + 3 * i) / 30 * 100);
        QCOMPARE(got.last(), 100.0);
        QCOMPARE(b->calibCtrl->Progress->text(), QStringLiteral("100.0"));
    }

    // An area of height 0 would make the row's share of the height a division by zero; the report
    // has to be 0 instead. One row is still scanned, so exactly two reports arrive.
    void zeroHeightAreaReportsZero()
    {
        auto b = newOfflineBody();
        loadStack(*b, 10, 10, [](int, int) { return 0.0; });
        select(*b, 0, 4, 10, 0);
        QSignalSpy spy(b.get(), &Body::calibProgress);
        QStringList labels;
        // Records the label's text rather than the signal's number, so the label must be written
        // before this slot runs. The first text is padded to the width of "100.0".
        connect(b.get(), &Body::calibProgress, b.get(), [&](double) { labels << b->calibCtrl->Progress->text(); });
        b->execCalibration();
        QVERIFY(runToEnd(*b));
        QCOMPARE(spy.first().at(0).toDouble(), 0.0);
        QCOMPARE(spy.last().at(0).toDouble(), 100.0);
        QCOMPARE(labels, QStringList({QStringLiteral("  0.0"), QStringLiteral("100.0")}));
    }

    void stopInMidScan()
    {
        auto b = newOfflineBody();
        loadStack(*b, 30, 10);
        select(*b, 0, 0, 30, 10);
        // Marker texts in the statistics fields: a stopped scan must not write its partial
        // statistics over them.
        for (QLineEdit* e : {b->calibCtrl->DEMin, b->calibCtrl->DEMax, b->calibCtrl->DEAvr, b->calibCtrl->DESigma})
            e->setText(QStringLiteral("kept"));
        b->calibTurnNs = 0;  // one point per turn
        MessageLog log;
        b->execCalibration();
        QCOMPARE(b->calibCount, 0);  // the first point waits for the event loop
        // Each pass delivers the calls queued so far. A call queued during the pass waits for the
        // next one, so with a turn time of 0 three passes do three points.
        for (int i = 0; i < 3; i++)
            QCoreApplication::sendPostedEvents(b.get(), QEvent::MetaCall);
        QCOMPARE(b->calibCount, 3);
        b->execCalibration();  // the stop
        QVERIFY(!b->calibrating);
        // Gives a turn that was still queued at the stop the chance to run; it must add no point.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(b->calibCount, 3);
        for (QLineEdit* e : {b->calibCtrl->DEMin, b->calibCtrl->DEMax, b->calibCtrl->DEAvr, b->calibCtrl->DESigma})
            QCOMPARE(e->text(), QStringLiteral("kept"));
        int stamped = 0;
        for (double v : b->eShiftMap.data)
            stamped += v != 0 ? 1 : 0;
        // Three full tiles of 5 x 5 lie inside the image. No standard is loaded, so a stamped
        // value is near 8979 and cannot be mistaken for the 0 of an untouched pixel.
        QCOMPARE(stamped, 3 * 25);
        QVERIFY(!log.contains(QStringLiteral("End Calibration")));
    }

    // A turn handles points until its time is spent; how the points fall into turns
    // changes nothing of the map, its surface, the statistics or the progress.
    void turnsDoNotChangeTheResults_data()
    {
        QTest::addColumn<bool>("innerP");
        QTest::addColumn<qint64>("turnNs");
        const qint64 unbounded = std::numeric_limits<qint64>::max();
        for (bool innerP : {false, true}) {
            const char* m = innerP ? "inner P." : "dMidx";
            // A negative time is a mark for the calibrate lambda below to leave the Body's default
            // turn time alone.
            QTest::addRow("%s, default time", m) << innerP << qint64(-1);
            QTest::addRow("%s, 0.2 ms", m) << innerP << qint64(200000);
            QTest::addRow("%s, the whole scan in one turn", m) << innerP << unbounded;
        }
    }

    void turnsDoNotChangeTheResults()
    {
        QFETCH(bool, innerP);
        QFETCH(qint64, turnNs);
        QTemporaryDir dir;
        const QString stdPath = writeStandard(dir);
        // Holds whatever a run leaves behind that the two runs are compared on, copied out because
        // the Body is destroyed when the lambda returns.
        struct Run {
            std::vector<double> data;
            std::vector<double> coefficients;
            QList<QPoint> points;
            QStringList fields;
            QList<double> progress;
            double sum, sigma;
        };
        // Runs one complete calibration on a fresh Body with the given time per turn, and reports
        // through turns how many passes of the queue it took. Both runs read the same standard
        // file, so the turn time is their only difference.
        auto calibrate = [&](qint64 ns, int* turns) {
            auto b = newOfflineBody();
            loadStack(*b, 40, 50);
            // Tiles are 3 wide and 5 high here: centres 1, 4 ... 37 make 13 columns and 2, 7 ...
            // 47 make 10 rows, or 130 points.
            b->aHWidth_->setText(QStringLiteral("1"));
            select(*b, 0, 0, 40, 50);
            b->calibCtrl->loadStd(stdPath);
            (innerP ? b->calibCtrl->CalibTypeInnerP : b->calibCtrl->CalibTypeDMidX)->setChecked(true);
            b->calibCtrl->MinDEs->setText(QStringLiteral("0.01"));
            b->QuadSurfFittedEShift->setChecked(true);
            if (ns >= 0)
                b->calibTurnNs = ns;
            Run r;
            connect(b.get(), &Body::calibProgress, b.get(), [&](double p) { r.progress << p; });
            b->execCalibration();
            *turns = 0;
            // The cap ends the loop if the scan never does; the comparisons below would then fail
            // instead of the test hanging.
            while (b->calibrating && *turns < 100000) {
                QCoreApplication::sendPostedEvents(b.get(), QEvent::MetaCall);
                ++*turns;
            }
            r.data = b->eShiftMap.data;
            r.coefficients.assign(std::begin(b->eShiftMap.fit.c), std::end(b->eShiftMap.fit.c));
            r.points = b->calibPoints;
            for (QLineEdit* e : {b->calibCtrl->DEMin, b->calibCtrl->DEMax, b->calibCtrl->DEAvr, b->calibCtrl->DESigma})
                r.fields << e->text();
            r.sum = b->calibSum;
            r.sigma = b->calibSigma;
            return r;
        };
        int oneByOne = 0, turns = 0;
        // The reference does one point a turn. Its 130 turns for 130 points also show that
        // finishing the scan takes no turn of its own.
        const Run ref = calibrate(0, &oneByOne);
        const Run got = calibrate(turnNs, &turns);
        QCOMPARE(oneByOne, 13 * 10);
        QCOMPARE(ref.points.size(), 13 * 10);
        if (turnNs == std::numeric_limits<qint64>::max())
            QCOMPARE(turns, 1);
        // Exact equality is intended, with no tolerance: the same points must be summed in the
        // same order however they are split into turns.
        QVERIFY(got.data == ref.data);  // bit for bit
        QVERIFY(got.coefficients == ref.coefficients);
        QCOMPARE(got.points, ref.points);
        QCOMPARE(got.fields, ref.fields);
        QCOMPARE(got.progress, ref.progress);
        QCOMPARE(got.progress.size(), 10 + 1);  // each row, then the end
        QCOMPARE(got.sum, ref.sum);
        QCOMPARE(got.sigma, ref.sigma);
    }

    // A press of the window's button arrives queued and lands between two turns of
    // several points: the points done stay, nothing after them is stamped.
    void queuedStopLandsBetweenTurns()
    {
        auto b = newOfflineBody();
        loadStack(*b, 64, 64);
        // Half widths of 0 make tiles of a single pixel, so the scan has 64 * 64 = 4096 points and
        // should outlast the first turn at the default time.
        b->aHWidth_->setText(QStringLiteral("0"));
        b->aVWidth_->setText(QStringLiteral("0"));
        select(*b, 0, 0, 64, 64);
        b->execCalibration();
        QCoreApplication::sendPostedEvents(b.get(), QEvent::MetaCall);
        QVERIFY(b->calibrating);
        const int firstTurn = b->calibCount;
        QVERIFY(firstTurn >= 1);
        b->calibCtrl->ExecCalib->click();
        QCoreApplication::processEvents();
        QVERIFY(!b->calibrating);
        const int atStop = b->calibCount;
        // A turn queued before the press may still run ahead of it, so the count can grow past
        // firstTurn before the stop takes effect. It must not reach the end of the scan.
        QVERIFY(atStop >= firstTurn && atStop < 64 * 64);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(b->calibCount, atStop);
        // The points done must be an unbroken start of the scan order, and the pixels of the
        // remaining ones must still hold the 0 of a fresh map.
        const QList<QPoint> order = centres(b->calibCond);
        QCOMPARE(b->calibPoints, order.mid(0, atStop));
        for (int k = atStop; k < order.size(); k++)
            QCOMPARE(b->eShiftMap.valueAt(order.at(k).x(), order.at(k).y()), 0.0);
    }

    // Two rows of tiles span no quadratic surface: after a stop there, the fitted
    // surface that "Normalize E Shift" solves stays 0 and invents no shift.
    void stoppedScanFitsNoSurface_data()
    {
        QTest::addColumn<bool>("fromProgress");
        QTest::newRow("pressed after 26 points") << false;
        QTest::newRow("stopped at the third row's progress") << true;
    }

    // With rows at y = 2 and 7 alone, y * y equals 9 * y - 14 at every point, so the quadratic
    // term cannot be told from the linear and constant ones. Both ways of stopping must end in the
    // same state, 26 points or two rows of 13.
    void stoppedScanFitsNoSurface()
    {
        QFETCH(bool, fromProgress);
        QTemporaryDir dir;
        auto b = newOfflineBody();
        loadStack(*b, 64, 64);
        select(*b, 0, 0, 64, 64);
        b->calibCtrl->loadStd(writeStandard(dir));
        b->QuadSurfFittedEShift->setChecked(true);
        if (fromProgress) {
            connect(b.get(), &Body::calibProgress, b.get(), [&](double p) {
                // The third row's centre is y = 12, reported as 12 / 64 * 100 = 18.75 before its
                // first point is measured, which is why the count stays at 26. The check of
                // calibrating is needed because the same call starts a new scan when none is
                // running.
                if (b->calibrating && p >= double(12) / 64 * 100)
                    b->execCalibration();
            });
            b->execCalibration();
            QVERIFY(runToEnd(*b));
        } else {
            b->calibTurnNs = 0;
            b->execCalibration();
            for (int i = 0; i < 26; i++)
                QCoreApplication::sendPostedEvents(b.get(), QEvent::MetaCall);
            b->execCalibration();
        }
        QVERIFY(!b->calibrating);
        QCOMPARE(b->calibCount, 26);
        QCOMPARE(b->calibPoints.last(), QPoint(62, 7));

        MessageLog log;
        b->NormalizeEShift->click();
        QVERIFY(log.contains(QStringLiteral("End Normalize E Shift  ")));
        for (double c : b->eShiftMap.fit.c)
            QCOMPARE(c, 0.0);
        double largest = 0;
        for (double v : b->eShiftMap.data)
            largest = std::max(largest, std::fabs(v));
        // The map does hold real shifts, about 2.7 eV near (62, 2), so the zero coefficients do
        // not come from an empty map.
        QVERIFY(largest > 0.5);
        const PixelSpectrum ps = b->spectrumInput();
        QVERIFY(ps.quadSurfShift);
        // Takes the shift as the spectra would, for the unscanned rows too. A surface forced
        // through two rows could run far beyond the measured values there.
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                QVERIFY2(std::fabs(ps.eShiftAt(x, y)) <= largest,
                         qPrintable(QStringLiteral("(%1, %2): %3").arg(x).arg(y).arg(ps.eShiftAt(x, y))));
    }

    void pointsOutsideANonSquareImage()
    {
        auto b = newOfflineBody();
        loadStack(*b, 100, 50, [](int, int) { return 0.5; });
        // With no area selected the scan covers the view, here a square of 100 x 100 around an
        // image only 50 high, so it starts 25 rows above the image.
        b->dispA->areaSelected = false;
        b->dispA->viewX = 0;
        b->dispA->viewY = -25;
        b->dispA->viewW = 100;
        b->dispA->viewH = 100;
        b->execCalibration();
        QVERIFY(runToEnd(*b));
        QCOMPARE(b->calibCond.y0, -25);
        // Row centres run -23, -18 ... 72; the ten from 2 to 47 fall on the image. Points outside
        // are skipped and not counted.
        QCOMPARE(b->calibCount, 20 * 10);  // rows 2 .. 47 lie inside
        // A skipped point entering the statistics as 0 would pull the minimum far below the edge
        // energy.
        QVERIFY(b->calibCtrl->DEMin->text().toDouble() > kE0 - 1);
        QCOMPARE(b->calibPoints.first(), QPoint(2, 2));
    }

    void emptySearchFailsEveryPoint()
    {
        auto b = newOfflineBody();
        loadStack(*b, 10, 10);
        select(*b, 0, 0, 10, 10);
        b->calibCtrl->CalibTypeInnerP->setChecked(true);
        // The text parses to a number that is not finite, so no search range can be built from it.
        // The message must come once for the scan, not once for each of the four points.
        b->calibCtrl->DEs->setText(QStringLiteral("nan"));
        MessageLog log;
        b->execCalibration();
        QVERIFY(runToEnd(*b));
        QCOMPARE(b->calibCount, 0);
        QCOMPARE(log.count(QStringLiteral("give no search")), 1);
        QVERIFY(log.contains(QStringLiteral("no point gave a shift")));
        for (QLineEdit* e : {b->calibCtrl->DEMin, b->calibCtrl->DEMax, b->calibCtrl->DEAvr, b->calibCtrl->DESigma})
            QCOMPARE(e->text(), QStringLiteral("0"));
        // Accepts a map that was never allocated as well as one full of zeros. hasData is tested
        // first because max_element of an empty range must not be dereferenced.
        QVERIFY(!b->eShiftMap.hasData() || *std::max_element(b->eShiftMap.data.begin(), b->eShiftMap.data.end()) == 0);
    }

    // A tile without an edge, or (with a suggestion) one whose edge lies outside the
    // search window and so stands back to the suggested energy with no jump, is no
    // measurement.
    void tilesWithoutAnEdgeAreNotStamped_data()
    {
        QTest::addColumn<bool>("flat");
        QTest::newRow("edge outside the window") << false;
        QTest::newRow("flat, no suggestion") << true;
    }

    void tilesWithoutAnEdgeAreNotStamped()
    {
        QFETCH(bool, flat);
        auto b = newOfflineBody();
        // The left tile has its edge at 8979 and the right one at 8994, so one tile is measurable
        // in both cases and the other is the one under test.
        loadStack(*b, 10, 5, [](int x, int) { return x < 5 ? 0.0 : 15.0; });
        if (flat) {
            for (TiffData* img : std::as_const(b->i1Images))
                for (int y = 0; y < 5; y++)
                    for (int x = 5; x < 10; x++)
                        img->setValue(x, y, 0.5);
        } else {
            b->UseSuggestElm->setChecked(true);
            // The right tile's edge is 15 eV above the suggested energy, beyond the 5 eV given for
            // the upper side, while the left tile's edge is right at the suggestion.
            b->SuggestingEeV->setText(QStringLiteral("8979"));
            b->DPreE->setText(QStringLiteral("-20"));
            b->DPostS->setText(QStringLiteral("5"));
        }
        select(*b, 0, 0, 10, 5);
        b->execCalibration();
        QVERIFY(runToEnd(*b));
        QCOMPARE(b->calibCount, 1);
        // A rejected tile is missing from the list of points as well as from the count, and its
        // pixels stay 0.
        QCOMPARE(b->calibPoints, QList<QPoint>({QPoint(2, 2)}));
        QCOMPARE(b->eShiftMap.valueAt(7, 2), 0.0);
    }

    void oneRowOfTilesFitsNoSurface()
    {
        auto b = newOfflineBody();
        loadStack(*b, 40, 12);
        // Five rows from y = 3 hold one row of tiles with centre y = 5, eight tiles wide. With r
        // constant, the terms in r cannot be separated from the others.
        select(*b, 0, 3, 40, 5);
        b->QuadSurfFittedEShift->setChecked(true);
        MessageLog log;
        b->execCalibration();
        QVERIFY(runToEnd(*b));
        QCOMPARE(b->calibCount, 8);
        QCOMPARE(log.count(QStringLiteral("Energy shift surface not fitted")), 1);
        for (double c : b->eShiftMap.fit.c)
            QCOMPARE(c, 0.0);
        PixelSpectrum ps;
        ps.eShiftMap = &b->eShiftMap;
        ps.quadSurfShift = true;
        QCOMPARE(ps.eShiftAt(5, 0), 0.0);
        // Pixel (5, 5) lies in a stamped tile holding about 8979, yet the shift is 0: in surface
        // mode an unfitted surface does not fall back to the map.
        QCOMPARE(ps.eShiftAt(5, 5), 0.0);
        b->eShiftMap.genImg();  // a later render keeps it unfitted
        for (double c : b->eShiftMap.fit.c)
            QCOMPARE(c, 0.0);
    }

    void loadOrClearStopsTheScan_data()
    {
        QTest::addColumn<bool>("load");
        QTest::newRow("load") << true;
        QTest::newRow("clear") << false;
    }

    void loadOrClearStopsTheScan()
    {
        QFETCH(bool, load);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.emp"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A small map file of 2 x 1 pixels. Its values are not shifts in eV: the stored
            // 0.00216097 is expected back as 1.5 after loading.
            f.write("###LMRA\nStd Edge Energy [eV]    : 8979\nSpacing [nm]            : 3.13553\n"
                    "Width [pix]             : 2\nHeight [pix]            : 1\n##-----------------\n"
                    "0.00216097 0.00216097 \n");
        }
        auto b = newOfflineBody();
        loadStack(*b, 30, 10);
        select(*b, 0, 0, 30, 10);
        b->calibTurnNs = 0;  // one point per turn
        b->execCalibration();
        QCoreApplication::sendPostedEvents(b.get(), QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(b.get(), QEvent::MetaCall);
        QCOMPARE(b->calibCount, 2);
        // Both actions replace the map while a turn is still queued, so they must end the scan
        // first. Otherwise later points would be stamped into the loaded or emptied map.
        if (load)
            b->calibCtrl->loadEShiftMap(path);
        else
            emit b->calibCtrl->clearMap();
        QVERIFY(!b->calibrating);
        QCoreApplication::processEvents();
        QCOMPARE(b->calibCount, 2);
        if (load) {
            QCOMPARE(b->eShiftMap.width(), 2);
            QVERIFY(std::fabs(b->eShiftMap.valueAt(1, 0) - 1.5) < 1e-5);
        } else {
            QVERIFY(!b->eShiftMap.hasData());
            QCOMPARE(b->calibCtrl->Width->text(), QStringLiteral("0"));
        }
    }

    void clearingEmptiesTheMapAndFields()
    {
        auto b = newOfflineBody();
        loadStack(*b, 10, 10);
        select(*b, 0, 0, 10, 10);
        // The first image's offsets are expected to become the map's origin when the calibration
        // runs, and to go back to 0 on clearing.
        b->i1Images.first()->offX = 7;
        b->i1Images.first()->offY = 9;
        b->execCalibration();
        QVERIFY(runToEnd(*b));
        QCOMPARE(b->mapX0, 7);
        QCOMPARE(b->calibCtrl->YOffset->text(), QStringLiteral("9"));
        const QString avr = b->calibCtrl->DEAvr->text();
        emit b->calibCtrl->clearMap();
        QVERIFY(!b->eShiftMap.hasData());
        QCOMPARE(b->mapX0, 0);
        QCOMPARE(b->mapY0, 0);
        for (QLineEdit* e : {b->calibCtrl->Width, b->calibCtrl->Height, b->calibCtrl->XOffset, b->calibCtrl->YOffset})
            QCOMPARE(e->text(), QStringLiteral("0"));
        // Clearing resets the size and offset fields but leaves the statistics of the last scan on
        // display.
        QCOMPARE(b->calibCtrl->DEAvr->text(), avr);
        PixelSpectrum ps;
        ps.eShiftMap = &b->eShiftMap;
        QCOMPARE(ps.eShiftAt(2, 2), 0.0);
    }

    void normalizingReplacesAGlitch()
    {
        auto b = newOfflineBody();
        AnalyzeCond ac;
        // A 9 x 9 map in tiles of 3 x 3 with centres 1, 4 and 7, so the middle tile has a full
        // ring of eight neighbours.
        ac.set(9, 9, 1, 1, QRectF(0, 0, 9, 9));
        b->eShiftMap.setAnalyzeCond(ac);
        AnalyzeCond w = ac;
        int i = 0;
        do {
            // The middle tile gets the outlier 50 and does not advance i, so the neighbours hold
            // 1.00, 1.01 ... 1.07.
            b->eShiftMap.setData(w.ix, w.iy, 1, 1, w.ix == 4 && w.iy == 4 ? 50 : 1 + 0.01 * i++);
        } while (w.next());
        b->eShiftMap.genImg();
        double before[6];
        std::copy(std::begin(b->eShiftMap.fit.c), std::end(b->eShiftMap.fit.c), before);
        const std::vector<double> old = b->eShiftMap.data;
        MessageLog log;
        b->normalizeEShift();
        QVERIFY(log.contains(QStringLiteral("Start Normalize E Shift")));
        QVERIFY(log.contains(QStringLiteral("End Normalize E Shift  ")));
        double s = 0;
        // Steps of 3 go from tile centre to tile centre. The mean of the eight neighbours is
        // 1.035, and that must replace the 50.
        for (int dy = -3; dy <= 3; dy += 3)
            for (int dx = -3; dx <= 3; dx += 3)
                if (dx || dy)
                    s += old[size_t(4 + dy) * 9 + size_t(4 + dx)];
        QVERIFY(std::fabs(b->eShiftMap.valueAt(4, 4) - s / 8) < 1e-12);
        // Leaves out columns and rows 3 to 5, the middle tile; k % 9 is the column and k / 9 the
        // row. Pixels outside it must be unchanged to the last bit.
        for (int k = 0; k < 81; k++)
            if (!(k % 9 >= 3 && k % 9 <= 5 && k / 9 >= 3 && k / 9 <= 5))
                QCOMPARE(b->eShiftMap.data[size_t(k)], old[size_t(k)]);
        // The coefficients are still those genImg fitted with the outlier in place: here
        // normalizing changes map pixels without solving the surface again.
        for (int k = 0; k < 6; k++)
            QCOMPARE(b->eShiftMap.fit.c[k], before[k]);
    }

    void noImagesNothingHappens()
    {
        auto b = newOfflineBody();
        MessageLog log;
        // With an empty image list the call returns without a message, and running the event loop
        // afterwards shows that nothing was queued either.
        b->execCalibration();
        QVERIFY(!b->calibrating);
        QCoreApplication::processEvents();
        QVERIFY(!log.contains(QStringLiteral("Calibration")));
    }

    void standardFromTheWindow()
    {
        QTemporaryDir dir;
        auto b = newOfflineBody();
        b->calibCtrl->loadStd(writeStandard(dir));
        QVERIFY(b->calibCtrl->standard);
        QCOMPARE(b->stdSpectrum.points, b->calibCtrl->standard->points);
        QCOMPARE(b->xafsView->standard.points, b->calibCtrl->standard->points);
        const double midx = b->stdSpectrum.midx;

        const QString bad = dir.filePath(QStringLiteral("bad.dat"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a spectrum\n");
        f.close();
        // A file that gives no points empties the window's own standard, but the Body keeps the
        // last good one, so its 121 points and midpoint survive.
        b->calibCtrl->loadStd(bad);
        QVERIFY(b->calibCtrl->standard->points.isEmpty());
        QCOMPARE(b->stdSpectrum.midx, midx);
        QCOMPARE(b->stdSpectrum.points.size(), 121);

        delete b->calibCtrl->standard;
        // The pointer is cleared after the delete so that neither the slot below nor the window's
        // later clean-up touches the freed object. The signal must then leave the Body's standard
        // as it is.
        b->calibCtrl->standard = nullptr;
        emit b->calibCtrl->newStdFileLoaded();  // nothing to take over
        QCOMPARE(b->stdSpectrum.points.size(), 121);
    }
};

LUMORA_TEST_MAIN(TestBodyCalib)
#include "tst_BodyCalib.moc"
