// The per-pixel spectrum formula on small in-memory stacks: transmission and fluorescence,
// dark image and dark areas, I0 interpolation, total I0, binning, box parity and the
// energy shift of the point.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "Analyzed2DRes.h"
#include "BodyTestSupport.h"
#include "PixelSpectrum.h"
#include "TestCommon.h"
#include "TiffData.h"

namespace {
const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

using bodytest::image;

TiffData* constant(double v, double energy = 0, int w = 3, int h = 3)
{
    return image(w, h, energy, [v](int, int) { return v; });
}

// Owns the images of a test.
struct Stacks {
    QList<TiffData*> i1, i0;
    std::unique_ptr<TiffData> dark;
    ~Stacks()
    {
        deleteTiffDataList(i1);
        deleteTiffDataList(i0);
    }
    PixelSpectrum input(bool useI0 = true) const
    {
        PixelSpectrum ps;
        ps.i1 = i1;
        ps.i0 = i0;
        ps.dark = dark.get();
        if (!i1.isEmpty()) {
            ps.imgW = i1.first()->width;
            ps.imgH = i1.first()->height;
        }
        ps.useI0 = useI0;
        return ps;
    }
};

using bodytest::xs;
using bodytest::ys;

bool close(double a, double b)
{
    if (std::isinf(a) || std::isinf(b))
        return a == b;
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

int darkLines = 0;
QtMessageHandler previousHandler = nullptr;
void countDarkLines(QtMsgType t, const QMessageLogContext& c, const QString& m)
{
    if (m.contains(QLatin1String("dark exposure time")))
        ++darkLines;
    else if (previousHandler)
        previousHandler(t, c, m);
}
}

class TstPixelSpectrum : public QObject
{
    Q_OBJECT
private slots:
    // Constant images, one point: the transmission and fluorescence values.
    void singlePoint_data()
    {
        QTest::addColumn<double>("i1");
        QTest::addColumn<double>("i0");  // NaN: UseI0 off
        QTest::addColumn<bool>("fluo");
        QTest::addColumn<double>("mu");
        QTest::newRow("no I0, transmission") << 2.0 << NaN << false << -std::log(2.0);
        QTest::newRow("no I0, small value") << 0.5 << NaN << false << -std::log(0.5);
        QTest::newRow("no I0, fluorescence") << 2.0 << NaN << true << 2.0;
        QTest::newRow("I0, transmission") << 50.0 << 200.0 << false << std::log(4.0);
        QTest::newRow("I0, fluorescence") << 50.0 << 200.0 << true << 0.25;
        QTest::newRow("I1 zero: exactly 1") << 0.0 << 200.0 << false << 1.0;
        QTest::newRow("I0 zero: exactly 1") << 50.0 << 0.0 << false << 1.0;
        QTest::newRow("fluorescence, I0 zero kept") << 50.0 << 0.0 << true << Inf;
        QTest::newRow("both negative") << -50.0 << -200.0 << false << std::log(4.0);
    }
    void singlePoint()
    {
        QFETCH(double, i1);
        QFETCH(double, i0);
        QFETCH(bool, fluo);
        QFETCH(double, mu);
        Stacks st;
        st.i1 << constant(i1, 8000);
        if (!std::isnan(i0))
            st.i0 << constant(i0, 8000);
        PixelSpectrum ps = st.input(!std::isnan(i0));
        ps.fluorescence = fluo;
        const Spectrum s = ps.spectrum(1, 1, 1, 1);
        QCOMPARE(s.points.size(), 1);
        QCOMPARE(s.points.first().x(), 8000.0);
        QVERIFY2(close(s.points.first().y(), mu), qPrintable(QString::number(s.points.first().y())));
    }

    // Empty results outside the image and before any image size is known.
    void outsideTheImage_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("imgW");
        QTest::addColumn<bool>("empty");
        QTest::newRow("inside corner") << 0 << 0 << 3 << false;
        QTest::newRow("last pixel") << 2 << 2 << 3 << false;
        QTest::newRow("x -1") << -1 << 1 << 3 << true;
        QTest::newRow("y -1") << 1 << -1 << 3 << true;
        QTest::newRow("x = width") << 3 << 1 << 3 << true;
        QTest::newRow("y = height") << 1 << 3 << 3 << true;
        QTest::newRow("no size yet") << 0 << 0 << -1 << true;
    }
    void outsideTheImage()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, imgW);
        QFETCH(bool, empty);
        Stacks st;
        st.i1 << constant(2, 1) << constant(3, 2);
        PixelSpectrum ps = st.input(false);
        ps.imgW = imgW;
        if (imgW < 0)
            ps.imgH = -1;
        Spectrum raw;
        QCOMPARE(ps.spectrum(x, y, 1, 1, &raw).points.isEmpty(), empty);
        QCOMPARE(raw.points.isEmpty(), empty);
        QCOMPARE(ps.rawSpectrum(x, y, 1, 1).points.isEmpty(), empty);
    }

    // A box that sticks out sums only the pixels inside, but P stays that of the box.
    void boxAtTheEdge()
    {
        Stacks st;
        st.i1 << constant(1);
        const Spectrum s = st.input(false).spectrum(0, 0, 1, 1);
        QVERIFY(close(s.points.first().y(), std::log(9.0 / 4.0)));
    }

    // Dark image scaled by the exposure times: D1 = Bd / t * t1, D0 = Bd / t * t0.
    void darkImage_data()
    {
        QTest::addColumn<double>("darkTime");
        QTest::addColumn<double>("i1");
        QTest::addColumn<bool>("useI0");
        QTest::addColumn<double>("mu");
        // dark 2: Bd = 18; t1 = 100, t0 = 50
        QTest::newRow("box sum equals D1") << 50.0 << 4.0 << false << 1.0;  // D1 = 36
        QTest::newRow("no I0") << 50.0 << 10.0 << false << std::log(9.0 / 54);
        QTest::newRow("with I0") << 50.0 << 10.0 << true << std::log(162.0 / 54);
        QTest::newRow("other dark time") << 100.0 << 10.0 << true << std::log(171.0 / 72);
        QTest::newRow("time 0") << 0.0 << 10.0 << true << std::log(2.0);
        QTest::newRow("time negative") << -50.0 << 10.0 << true << std::log(2.0);
        QTest::newRow("time NaN") << NaN << 10.0 << true << std::log(2.0);
        QTest::newRow("time inf") << Inf << 10.0 << true << std::log(2.0);
    }
    void darkImage()
    {
        QFETCH(double, darkTime);
        QFETCH(double, i1);
        QFETCH(bool, useI0);
        QFETCH(double, mu);
        Stacks st;
        st.i1 << constant(i1, 5);
        st.i0 << constant(20, 5);
        st.dark.reset(constant(2));
        PixelSpectrum ps = st.input(useI0);
        ps.darkExpTime = darkTime;
        ps.i1ExpTime = 100;
        ps.i0ExpTime = 50;
        previousHandler = qInstallMessageHandler(countDarkLines);
        const Spectrum s = ps.spectrum(1, 1, 1, 1);
        qInstallMessageHandler(previousHandler);
        QVERIFY2(close(s.points.first().y(), mu), qPrintable(QString::number(s.points.first().y())));
    }

    // An unusable dark exposure is reported once per value, not once per pointer move.
    void badDarkTimeReportedOnce()
    {
        Stacks st;
        st.i1 << constant(10);
        st.dark.reset(constant(2));
        PixelSpectrum ps = st.input(false);
        ps.darkExpTime = 50;
        ps.spectrum(1, 1, 1, 1);  // a usable value resets the report
        darkLines = 0;
        previousHandler = qInstallMessageHandler(countDarkLines);
        ps.darkExpTime = 0;
        for (int i = 0; i < 5; ++i)
            ps.spectrum(1, 1, 1, 1);
        const int afterZero = darkLines;
        ps.darkExpTime = NaN;
        ps.spectrum(1, 1, 1, 1);
        ps.spectrum(1, 1, 1, 1);
        const int afterNaN = darkLines;
        ps.darkExpTime = 50;
        ps.spectrum(1, 1, 1, 1);
        ps.darkExpTime = 0;
        ps.spectrum(1, 1, 1, 1);
        const int afterAgain = darkLines;
        ps.dark = nullptr;  // without a dark image there is nothing to report
        ps.darkExpTime = -1;
        ps.spectrum(1, 1, 1, 1);
        qInstallMessageHandler(previousHandler);
        QCOMPARE(afterZero, 1);
        QCOMPARE(afterNaN, 2);
        QCOMPARE(afterAgain, 3);
        QCOMPARE(darkLines, 3);
    }

    // Dark-area values times P are taken off each image's sum; the I0 value is indexed
    // by the I1 image and is 0 past the end of its list.
    void darkAreas()
    {
        Stacks st;
        for (int j = 0; j < 4; ++j) {
            st.i1 << constant(10, 100 + j);
            st.i0 << constant(40, 100 + j);
        }
        PixelSpectrum ps = st.input(true);
        ps.i1DarkAreaOn = true;
        ps.i1DarkAreaVals = {1, 2, 3, 4};
        ps.i0DarkAreaOn = true;
        ps.i0DarkAreaVals = {5, 6};  // a shorter I0 stack
        const QList<double> mu = ys(ps.spectrum(1, 1, 1, 1));
        QCOMPARE(mu.size(), 4);
        QVERIFY(close(mu[0], std::log((360.0 - 45) / (90 - 9))));
        QVERIFY(close(mu[1], std::log((360.0 - 54) / (90 - 18))));
        QVERIFY(close(mu[2], std::log(360.0 / (90 - 27))));
        QVERIFY(close(mu[3], std::log(360.0 / (90 - 36))));

        ps.i1DarkAreaOn = ps.i0DarkAreaOn = false;  // the values stay but are not used
        for (double v : ys(ps.spectrum(1, 1, 1, 1)))
            QVERIFY(close(v, std::log(4.0)));
    }

    // Values are appended from the list's length; the dark mean is not scaled by exposure.
    void darkAreaValues()
    {
        Stacks st;
        st.i1 << constant(10) << constant(20) << image(3, 3, 0, [](int x, int) { return x; });
        QList<double> vals{99};  // image 0 already has a value
        const QRectF area(0, 0, 1, 1);  // columns and rows 0..1
        updateDarkAreaVals(vals, st.i1, area, nullptr);
        QCOMPARE(vals, (QList<double>{99, 20, 0.5}));

        std::unique_ptr<TiffData> dark(constant(3, 0));
        dark->expTimeMS = 1;
        vals.clear();
        updateDarkAreaVals(vals, st.i1, area, dark.get());
        QCOMPARE(vals, (QList<double>{7, 17, -2.5}));
        updateDarkAreaVals(vals, st.i1, area, nullptr);  // complete: nothing recomputed
        QCOMPARE(vals, (QList<double>{7, 17, -2.5}));
    }

    // I0 at the I1 energies, interpolated, for every order of the I0 stack; the result
    // matches the shared boxSumAtEnergy.
    void i0Interpolated_data()
    {
        QTest::addColumn<QList<double>>("i0Energies");
        QTest::newRow("single") << QList<double>{150};
        QTest::newRow("ascending") << QList<double>{100, 130, 160, 200};
        QTest::newRow("descending") << QList<double>{200, 160, 130, 100};
        QTest::newRow("equal energies") << QList<double>{150, 150, 150};
        QTest::newRow("partly equal") << QList<double>{100, 120, 120, 180};
        QTest::newRow("narrower than I1") << QList<double>{140, 150};
        QTest::newRow("unordered") << QList<double>{100, 180, 120, 160};
    }
    void i0Interpolated()
    {
        QFETCH(QList<double>, i0Energies);
        Stacks st;
        for (int j = 0; j < 12; ++j)
            st.i1 << constant(5 + j, 90 + 10 * j);  // 90 .. 200, beyond the I0 range too
        for (int i = 0; i < i0Energies.size(); ++i)
            st.i0 << image(3, 3, i0Energies[i], [i](int x, int y) { return 50 + 7 * i + x + y; });
        PixelSpectrum ps = st.input(true);
        ps.fluorescence = true;
        const QList<double> mu = ys(ps.spectrum(1, 1, 1, 1));
        QCOMPARE(mu.size(), st.i1.size());
        for (int j = 0; j < st.i1.size(); ++j) {
            const double i0 = boxSumAtEnergy(st.i0, st.i1[j]->energy, 1, 1, 1, 1, true);
            QVERIFY2(close(mu[j], 9 * (5 + j) / i0), qPrintable(QString::number(j)));
        }
    }

    void i0BetweenTwoEnergies()
    {
        Stacks st;
        st.i1 << constant(50, 150);
        st.i0 << constant(100, 100) << constant(300, 200);
        const Spectrum s = st.input(true).spectrum(1, 1, 1, 1);
        QVERIFY(close(s.points.first().y(), std::log(4.0)));  // I0 = 9 * 200
    }

    // UseI0 without I0 images: I0 is 1, and no I0 dark term is taken off it.
    void useI0WithoutImages()
    {
        Stacks st;
        st.i1 << constant(0.5, 1);
        st.dark.reset(constant(0.125));
        PixelSpectrum ps = st.input(true);
        ps.darkExpTime = 100;  // D1 = D0 = 1.125
        QVERIFY(close(ps.spectrum(1, 1, 1, 1).points.first().y(), std::log(1 / 3.375)));
    }

    // EBins: groups from k = 0, n, 2n, ...; a short last group averages its own images.
    void energyBins_data()
    {
        QTest::addColumn<int>("bins");
        QTest::addColumn<QList<double>>("energies");
        QTest::newRow("1") << 1 << QList<double>{100, 110, 120, 130, 140, 150, 160, 170, 180, 190};
        QTest::newRow("0 counts as 1") << 0 << QList<double>{100, 110, 120, 130, 140, 150, 160, 170, 180, 190};
        QTest::newRow("3, short last") << 3 << QList<double>{110, 140, 170, 190};
        QTest::newRow("4, short last") << 4 << QList<double>{115, 155, 185};
        QTest::newRow("5, even") << 5 << QList<double>{120, 170};
        QTest::newRow("more than images") << 25 << QList<double>{145};
    }
    void energyBins()
    {
        QFETCH(int, bins);
        QFETCH(QList<double>, energies);
        Stacks st;
        for (int j = 0; j < 10; ++j) {
            st.i1 << constant(1 + j, 100 + 10 * j);
            st.i0 << constant(100 + 10 * j, 100 + 10 * j);
        }
        PixelSpectrum ps = st.input(true);
        ps.eBins = bins;
        const Spectrum s = ps.spectrum(1, 1, 1, 1);
        QCOMPARE(xs(s), energies);
        // each point is ln(mean I0 / mean I1) of its group
        const int n = std::max(bins, 1);
        for (int g = 0; g < s.points.size(); ++g) {
            double i1 = 0, i0 = 0;
            const int k = g * n, end = std::min(10, k + n);
            for (int j = k; j < end; ++j) {
                i1 += 9 * (1 + j);
                i0 += 9 * (100 + 10 * j);
            }
            QVERIFY(close(s.points[g].y(), std::log(i0 / i1)));
        }
        if (bins == 3)  // the last point is image 9 alone
            QVERIFY(close(s.points.last().y(), std::log(190.0 / 10)));
        QCOMPARE(s.minX, energies.first());
        QCOMPARE(s.maxX, energies.last());
    }

    // A total-I0 spectrum stands for I0 only when read as "9809" with incident
    // intensities; point k of its i0 goes with the group starting at image k.
    void totalI0_data()
    {
        QTest::addColumn<int>("fileKind");
        QTest::addColumn<QList<double>>("totI0");
        QTest::addColumn<int>("bins");
        QTest::addColumn<QList<double>>("mu");
        const double l2 = std::log(2.0), l4 = std::log(4.0), l3 = std::log(3.0);
        QTest::newRow("9809, 2 points") << 0 << QList<double>{180, 360} << 1
                                        << QList<double>{l2, l4, 1, 1, 1};
        QTest::newRow("9809, bins 2 read 0, 2, 4") << 0 << QList<double>{180, 999, 360} << 2
                                                   << QList<double>{l2, l4, 1};
        QTest::newRow("9809, no i0") << 0 << QList<double>{} << 1
                                     << QList<double>{l3, l3, l3, l3, l3};
        QTest::newRow("plain file") << 1 << QList<double>{180, 360} << 1
                                    << QList<double>{l3, l3, l3, l3, l3};
    }
    void totalI0()
    {
        QFETCH(int, fileKind);
        QFETCH(QList<double>, totI0);
        QFETCH(int, bins);
        QFETCH(QList<double>, mu);
        Stacks st;
        for (int j = 0; j < 5; ++j) {
            st.i1 << constant(10, 100 + j);
            st.i0 << constant(30, 100 + j);
        }
        XafsSpectrum tot;
        tot.fileKind = fileKind;
        for (int i = 0; i < totI0.size(); ++i) {
            tot.add(100 + i, 1);
            tot.i0.add(100 + i, totI0[i]);
        }
        QCOMPARE(PixelSpectrum::usesTotalI0(tot), fileKind == 0 && !totI0.isEmpty());
        PixelSpectrum ps = st.input(true);
        ps.totalI0 = &tot;
        ps.eBins = bins;
        const QList<double> got = ys(ps.spectrum(1, 1, 1, 1));
        QCOMPARE(got.size(), mu.size());
        for (int i = 0; i < mu.size(); ++i)
            QVERIFY2(close(got[i], mu[i]), qPrintable(QString::number(i)));
    }

    // OddSquare off: 4 x 4 sums but P = 9; a negative half width is its absolute value.
    void boxParityAndSign_data()
    {
        QTest::addColumn<bool>("odd");
        QTest::addColumn<int>("hw");
        QTest::addColumn<int>("hh");
        QTest::addColumn<double>("sum");
        // pixel 1 + x + 10 y on 6 x 6; box around (2, 2)
        QTest::newRow("odd") << true << 1 << 1 << 9.0 * 23;
        QTest::newRow("odd, hw -1") << true << -1 << 1 << 9.0 * 23;
        QTest::newRow("odd, both -1") << true << -1 << -1 << 9.0 * 23;
        QTest::newRow("even") << false << 1 << 1 << 16.0 * 28.5;
        QTest::newRow("even, hw -1") << false << -1 << 1 << 16.0 * 28.5;
        QTest::newRow("odd, 0") << true << 0 << 0 << 23.0;
        QTest::newRow("odd, 2 x 0") << true << 2 << 0 << 5.0 * 23;
    }
    void boxParityAndSign()
    {
        QFETCH(bool, odd);
        QFETCH(int, hw);
        QFETCH(int, hh);
        QFETCH(double, sum);
        Stacks st;
        st.i1 << image(6, 6, 1, [](int x, int y) { return 1 + x + 10 * y; });
        PixelSpectrum ps = st.input(false);
        ps.oddSquare = odd;
        ps.fluorescence = true;
        Spectrum raw;
        const Spectrum s = ps.spectrum(2, 2, hw, hh, &raw);
        const double pixels = (2.0 * std::abs(hw) + 1) * (2.0 * std::abs(hh) + 1);
        QVERIFY(close(s.points.first().y(), sum / pixels));
        QCOMPARE(raw.points.first().y(), sum);
    }

    // The raw spectrum: box sums per image, no dark, no binning; the same through the
    // spectrum's raw output.
    void rawSpectrum()
    {
        Stacks st;
        for (int j = 0; j < 5; ++j)
            st.i1 << constant(1 + j, 100 + j);
        st.dark.reset(constant(1));
        PixelSpectrum ps = st.input(false);
        ps.darkExpTime = 1;
        ps.eBins = 2;
        ps.i1DarkAreaOn = true;
        ps.i1DarkAreaVals = {1, 1, 1, 1, 1};
        const Spectrum raw = ps.rawSpectrum(1, 1, 1, 1);
        QCOMPARE(xs(raw), (QList<double>{100, 101, 102, 103, 104}));
        QCOMPARE(ys(raw), (QList<double>{9, 18, 27, 36, 45}));
        Spectrum fromSpectrum;
        QCOMPARE(ps.spectrum(1, 1, 1, 1, &fromSpectrum).points.size(), 3);
        QCOMPARE(fromSpectrum.points, raw.points);
        QCOMPARE(fromSpectrum.maxY, 45.0);
    }

    // The rectangle's centre and half widths, integer division toward zero.
    void rectSpectrum_data()
    {
        QTest::addColumn<QRect>("corners");  // (x0, y0) and (x1, y1) as left/top/right/bottom
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<QPoint>("half");
        QTest::newRow("5 x 3") << QRect(QPoint(2, 2), QPoint(6, 4)) << QPoint(4, 3) << QPoint(2, 1);
        QTest::newRow("4 x 4") << QRect(QPoint(1, 1), QPoint(4, 4)) << QPoint(2, 2) << QPoint(2, 2);
        QTest::newRow("one pixel") << QRect(QPoint(3, 5), QPoint(3, 5)) << QPoint(3, 5) << QPoint(0, 0);
        QTest::newRow("reversed by 3") << QRect(QPoint(6, 6), QPoint(3, 3)) << QPoint(4, 4) << QPoint(-1, -1);
    }
    void rectSpectrum()
    {
        QFETCH(QRect, corners);
        QFETCH(QPoint, centre);
        QFETCH(QPoint, half);
        Stacks st;
        st.i1 << image(8, 8, 1, [](int x, int y) { return 1 + x + 10 * y; })
              << image(8, 8, 2, [](int x, int y) { return 2 + x * y; });
        PixelSpectrum ps = st.input(false);
        const Spectrum a = ps.rectSpectrum(corners.left(), corners.top(), corners.right(),
                                           corners.bottom());
        const Spectrum b = ps.spectrum(centre.x(), centre.y(), half.x(), half.y());
        QCOMPARE(a.points, b.points);
        QVERIFY(!a.points.isEmpty());
    }

    // The shift at a point: the map value or its fitted surface at
    // (x + imgX0 - mapX0, y + imgY0 - mapY0), 0 outside the map or without one.
    void energyShift_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("quad");
        QTest::addColumn<double>("shift");
        // map 4 x 3 with value 10 c + r; offsets put image (x, y) at map (x + 1, y - 2)
        // surface 1 c^2 + 2 r^2 + 3 c r + 4 c + 5 r + 6
        QTest::newRow("value") << QPoint(1, 3) << false << 21.0;          // (2, 1)
        QTest::newRow("value at origin") << QPoint(-1, 2) << false << 0.0;  // (0, 0)
        QTest::newRow("value, far corner") << QPoint(2, 4) << false << 32.0;
        QTest::newRow("surface") << QPoint(1, 3) << true << 4.0 + 2 + 6 + 8 + 5 + 6;
        QTest::newRow("surface at origin") << QPoint(-1, 2) << true << 6.0;
        QTest::newRow("left of the map") << QPoint(-2, 3) << false << 0.0;
        QTest::newRow("right of the map") << QPoint(3, 3) << true << 0.0;
        QTest::newRow("above the map") << QPoint(1, 1) << true << 0.0;
        QTest::newRow("below the map") << QPoint(1, 5) << false << 0.0;
    }
    void energyShift()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, quad);
        QFETCH(double, shift);
        Analyzed2DRes map(QStringLiteral("a2d esm"));
        AnalyzeCond ac;
        ac.width = 4;
        ac.height = 3;
        map.setAnalyzeCond(ac);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                map.setData(c, r, 0, 0, 10 * c + r);
        const double k[6] = {1, 2, 3, 4, 5, 6};
        std::copy(k, k + 6, map.fit.c);
        PixelSpectrum ps;
        ps.eShiftMap = &map;
        ps.imgX0 = 3;
        ps.mapX0 = 2;
        ps.imgY0 = 5;
        ps.mapY0 = 7;
        ps.quadSurfShift = quad;
        QCOMPARE(ps.eShiftAt(point.x(), point.y()), shift);
    }

    void noShiftWithoutAMap()
    {
        PixelSpectrum ps;
        QCOMPARE(ps.eShiftAt(0, 0), 0.0);
        Analyzed2DRes empty;
        ps.eShiftMap = &empty;
        ps.quadSurfShift = true;
        empty.fit.c[5] = 7;  // a surface without a map still gives 0
        QCOMPARE(ps.eShiftAt(0, 0), 0.0);
    }

    // The normalised spectrum carries the name, the line kinds, the suggestion and the
    // shift at its point.
    void xafsSpectrum()
    {
        Stacks st;
        for (int j = 0; j < 40; ++j) {
            const double e = 8900 + 5 * j;
            const double mu = e < 8980 ? 0.1 : 1.1;
            st.i1 << constant(std::exp(-mu), e);
        }
        Analyzed2DRes map;
        AnalyzeCond ac;
        ac.width = 3;
        ac.height = 3;
        map.setAnalyzeCond(ac);
        map.setData(1, 1, 0, 0, 2.5);
        PixelSpectrum ps = st.input(false);
        ps.eShiftMap = &map;
        SuggestElm se;
        se.Z = 29;
        se.E0 = 8980;
        Spectrum raw;
        const XafsSpectrum xs1 = ps.xafsSpectrum(1, 1, 0, 0, QStringLiteral("body-show"), se,
                                                 false, &raw);
        QCOMPARE(xs1.name, QStringLiteral("body-show"));
        QCOMPARE(xs1.eCorr, 2.5);
        QCOMPARE(xs1.preLinear, 1);
        QCOMPARE(xs1.postLinear, 1);
        QCOMPARE(xs1.sElm.E0, 8980.0);
        QCOMPARE(xs1.points.size(), 40);
        QCOMPARE(raw.points.size(), 40);
        QVERIFY(xs1.dMut > 0.5);
        const XafsSpectrum xs2 = ps.xafsSpectrum(0, 0, 0, 0, QStringLiteral("v"), se, true);
        QCOMPARE(xs2.preLinear, 0);
        QCOMPARE(xs2.postLinear, 0);
        QCOMPARE(xs2.eCorr, 0.0);
    }
};

LUMORA_TEST_MAIN(TstPixelSpectrum)
#include "tst_PixelSpectrum.moc"
