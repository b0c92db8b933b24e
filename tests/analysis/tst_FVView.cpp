/*
 * Tests the accumulation of feature values and the two 512 x 512 images drawn from them: a sparse
 * map of blue points and a red-to-yellow density map in which each point spreads by a kernel. A
 * series is filled by add(), the view gets a pointer to it, and updateMap() or updateVHMap() fills
 * the images and writes them as PNG files under relative names. The class therefore works in a
 * temporary current directory and removes those files before each test. Many expected pixels are
 * computed here from the kernel formula, so a change of rounding shows up.
 */
#include "TestCommon.h"

#include "FVData.h"
#include "FVView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMetaMethod>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// dM is taken from x and dE12 from z - y, so y can be any constant; with 100, sums such as 100 +
// 0.5 stay exact.
FeatureValue fvOf(double dM, double dE12)
{
    FeatureValue fv;
    fv.x = dM;
    fv.y = 100;
    fv.z = 100 + dE12;
    return fv;
}

// dM over [0, 2], dE12 over [0, 4]: every span a power of two, so the pixel positions are
// exact. (0, 4) -> (0, 0), (1, 2) -> (256, 256), (2, 2) -> (512, 256), (1, 0) -> (256, 512).
FVData squareSeries()
{
    // The expected position is px = (dM - min) / span * 512 and py = (max - dE12) / span * 512, so
    // dE12 grows upwards. For (1, 2) that is 1 / 2 * 512 = 256 and (4 - 2) / 4 * 512 = 256.
    FVData d;
    d.add(fvOf(0, 4));
    d.add(fvOf(1, 2));
    d.add(fvOf(2, 2));
    d.add(fvOf(1, 0));
    return d;
}

int opaquePixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qAlpha(img.pixel(x, y)) != 0;
    return n;
}

bool plainRed(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 0, 0))
                return false;
    return true;
}

// Density runs from red (255, 0, 0) to yellow (255, 255, 0), so the green channel alone carries
// it, as 0 to 255.
int green(const QImage& img, int x, int y)
{
    return qGreen(img.pixel(x, y));
}

} // namespace

class TestFVView : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString oldDir_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        oldDir_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir_.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(oldDir_); }
    // Runs before every test and every data row, so a file found later was written by that row.
    void init()
    {
        QFile::remove(QStringLiteral("fvMap.png"));
        QFile::remove(QStringLiteral("fvHMap.png"));
    }

    void dataAddAndClear()
    {
        FVData d;
        // An empty series starts with the minimum at the largest double and the maximum at its
        // negative, so the first value added replaces both.
        const double big = std::numeric_limits<double>::max();
        QCOMPARE(d.dMMin, big);
        QCOMPARE(d.dMMax, -big);
        QCOMPARE(d.dE12Min, big);
        QCOMPARE(d.dE12Max, -big);
        FeatureValue a;
        a.x = 1;
        a.y = 2;
        a.z = 5;
        FeatureValue b;
        b.x = 3;
        b.y = 1;
        b.z = 2;
        d.add(a);
        QCOMPARE(d.dMMin, 1.0);
        QCOMPARE(d.dMMax, 1.0);
        d.add(b);
        QCOMPARE(d.dM, (QList<double>{1, 3}));
        QCOMPARE(d.dE12, (QList<double>{3, 1}));
        QCOMPARE(d.dMMin, 1.0);
        QCOMPARE(d.dMMax, 3.0);
        // dM is 1 and 3, dE12 is 5 - 2 = 3 and 2 - 1 = 1: both sums are 4 and both sums of squares
        // 1 + 9 = 10.
        QCOMPARE(d.dMSum, 4.0);
        QCOMPARE(d.dMSumSq, 10.0);
        QCOMPARE(d.dE12Min, 1.0);
        QCOMPARE(d.dE12Max, 3.0);
        QCOMPARE(d.dE12Sum, 4.0);
        QCOMPARE(d.dE12SumSq, 10.0);

        // A NaN is kept as given: it stays out of the extremes and poisons the sums.
        FeatureValue n;
        n.x = std::nan("");
        d.add(n);
        QCOMPARE(d.dM.size(), 3);
        QCOMPARE(d.dMMin, 1.0);
        QCOMPARE(d.dMMax, 3.0);
        QVERIFY(std::isnan(d.dMSum));
        QCOMPARE(d.dE12.last(), 0.0);

        d.clear();
        QVERIFY(d.dM.isEmpty() && d.dE12.isEmpty());
        QCOMPARE(d.dMMin, big);
        QCOMPARE(d.dMMax, std::numeric_limits<double>::lowest());
        QCOMPARE(d.dE12Min, big);
        QCOMPARE(d.dE12Max, -big);
        QCOMPARE(d.dMSum, 0.0);
        QCOMPARE(d.dMSumSq, 0.0);
        QCOMPARE(d.dE12Sum, 0.0);
        QCOMPARE(d.dE12SumSq, 0.0);
    }

    void formAndReaders()
    {
        FVView v;
        QCOMPARE(v.windowTitle(), QStringLiteral("Show FV"));
        QCOMPARE(v.parentWidget(), nullptr);
        QCOMPARE(v.fvData, nullptr);
        QCOMPARE(v.vMapSize, 512);
        QCOMPARE(v.vhMapSize, 512);
        QVERIFY(v.vMap.isNull() && v.vhMap.isNull());
        QCOMPARE(v.label->text(), QStringLiteral("Kernel:"));
        QCOMPARE(v.label_2->text(), QStringLiteral("HW"));
        QCOMPARE(v.label_3->text(), QStringLiteral("Border Val."));
        QCOMPARE(v.label_4->text(), QStringLiteral("Color Range"));
        QCOMPARE(v.reDraw_->text(), QStringLiteral("ReDraw"));
        QCOMPARE(v.kernelHW_->text(), QStringLiteral("10"));
        QCOMPARE(v.kernelBVal_->text(), QStringLiteral("0.01"));
        QCOMPARE(v.cRange_->text(), QStringLiteral("0.002"));
        for (QLineEdit* e : {v.kernelHW_, v.kernelBVal_, v.cRange_}) {
            QCOMPARE(e->alignment() & Qt::AlignRight, Qt::AlignRight);
            QVERIFY(e->styleSheet().contains(QStringLiteral("rgb(255, 255, 255)")));
            QCOMPARE(e->validator(), nullptr);
        }
        QCOMPARE(v.kernelHalfWidth(), 10);
        QCOMPARE(v.kernelBorderValue(), 0.01);
        QCOMPARE(v.colorRange(), 0.002);

        // Slots in this order of the meta-object: draw, updateMap, updateVMap, updateVHMap.
        const QMetaObject* mo = v.metaObject();
        const int d = mo->indexOfSlot("draw(QPainter*)");
        const int m = mo->indexOfSlot("updateMap()");
        const int vm = mo->indexOfSlot("updateVMap()");
        const int vh = mo->indexOfSlot("updateVHMap()");
        // indexOfSlot() gives -1 for an unknown name, so d >= 0 and the rising chain also prove
        // that all four slots exist.
        QVERIFY(d >= 0 && d < m && m < vm && vm < vh);
        QCOMPARE(mo->method(d).access(), QMetaMethod::Private);
        QCOMPARE(mo->method(m).access(), QMetaMethod::Public);
    }

    void readers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("hw");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "12" << 12 << 12.0;
        // The half width is read as an int, and an integer parse rejects a fraction, an exponent
        // and a value beyond int. It gives 0 where the double readers still get a number.
        QTest::newRow("fraction") << "10.5" << 0 << 10.5;
        QTest::newRow("exponent") << "1e1" << 0 << 10.0;
        QTest::newRow("negative") << "-3" << -3 << -3.0;
        QTest::newRow("beyond int") << "99999999999" << 0 << 99999999999.0;
        QTest::newRow("word") << "abc" << 0 << 0.0;
        QTest::newRow("empty") << "" << 0 << 0.0;
    }
    void readers()
    {
        QFETCH(QString, text);
        QFETCH(int, hw);
        QFETCH(double, value);
        FVView v;
        v.kernelHW_->setText(text);
        v.kernelBVal_->setText(text);
        v.cRange_->setText(text);
        QCOMPARE(v.kernelHalfWidth(), hw);
        QCOMPARE(v.kernelBorderValue(), value);
        QCOMPARE(v.colorRange(), value);
    }

    void pixelPositionsAndKernel()
    {
        FVData d = squareSeries();
        FVView v;
        v.fvData = &d;
        // Range 1 leaves the density unsaturated, so the green values follow the kernel itself;
        // with the default they would be 255 wherever the kernel reaches.
        v.cRange_->setText(QStringLiteral("1"));
        v.updateMap();
        QCOMPARE(v.vMap.size(), QSize(512, 512));
        QCOMPARE(v.vMap.format(), QImage::Format_ARGB32);
        QCOMPARE(v.vMap.pixel(0, 0), qRgb(0, 0, 255));
        QCOMPARE(v.vMap.pixel(256, 256), qRgb(0, 0, 255));
        // (512, 256) and (256, 512) lie just outside the image.
        QCOMPARE(opaquePixels(v.vMap), 2);
        QCOMPARE(v.vMap.pixel(1, 1), qRgba(255, 255, 255, 0));

        // Density with R = 1: t = int(G / M * 255), M = 1 (no kernels overlap).
        const QImage& h = v.vhMap;
        // The kernel is exp(c * d * d) with c = ln(B) / h / h, so it falls from 1 at the centre to
        // B = 0.01 at distance h = 10. One cell away gives int(0.955 * 255) = 243, distance 5
        // gives int(0.316 * 255) = 80.
        const double c = std::log(0.01) / 10 / 10;
        QCOMPARE(h.pixel(256, 256), qRgb(255, 255, 0));
        QCOMPARE(green(h, 257, 256), int(std::exp(c) * 255));
        QCOMPARE(green(h, 259, 260), int(std::exp(c * 25) * 255));
        QCOMPARE(green(h, 266, 256), int(std::exp(c * 100) * 255));
        QCOMPARE(green(h, 267, 256), 0);
        // The point at px 512 is not drawn but spreads into columns 502..511.
        QCOMPARE(green(h, 511, 256), int(std::exp(c) * 255));
        QCOMPARE(green(h, 502, 256), int(std::exp(c * 100) * 255));
        QCOMPARE(green(h, 501, 256), 0);
        QCOMPARE(green(h, 256, 511), int(std::exp(c) * 255));
        QCOMPARE(green(h, 256, 501), 0);
        // Cells beyond the grid are dropped, not wrapped.
        QCOMPARE(h.pixel(0, 0), qRgb(255, 255, 0));
        QCOMPARE(green(h, 511, 0), 0);
        QCOMPARE(green(h, 0, 511), 0);
        QVERIFY(qAlpha(h.pixel(300, 300)) == 255 && h.pixel(300, 300) == qRgb(255, 0, 0));

        // The defaults: every density of at least 0.2 % of the highest is pure yellow.
        v.cRange_->setText(QStringLiteral("0.002"));
        v.updateVHMap();
        // Ten cells from the centre the relative density is 0.01, five times the range of 0.002,
        // so it is clipped to 255; with range 1 the same cell had 2.
        QCOMPARE(green(v.vhMap, 502, 256), 255);
        QCOMPARE(green(v.vhMap, 501, 256), 0);

        QImage f;
        QVERIFY(f.load(QStringLiteral("fvMap.png")));
        // A loaded PNG may come back in another pixel format, and QImage treats images of
        // different formats as unequal, so it is converted first.
        QCOMPARE(f.convertToFormat(QImage::Format_ARGB32), v.vMap);
        QVERIFY(f.load(QStringLiteral("fvHMap.png")));
        QCOMPARE(f.convertToFormat(QImage::Format_ARGB32), v.vhMap);
    }

    void overlappingKernelsScaleByTheMaximum()
    {
        FVData d;
        // With both spans 1 these two points fall on (0, 512) and (512, 0), just off the grid.
        // They fix the extremes, so that the doubled point lands in the middle.
        d.add(fvOf(0, 0));
        d.add(fvOf(1, 1));
        d.add(fvOf(0.5, 0.5));
        d.add(fvOf(0.5, 0.5));
        FVView v;
        v.fvData = &d;
        v.cRange_->setText(QStringLiteral("1"));
        v.updateVHMap();
        // Two points on (256, 256): M = 2, the centre is full, a cell beside it half.
        const double k1 = std::exp(std::log(0.01) / 100);
        QCOMPARE(green(v.vhMap, 256, 256), 255);
        QCOMPARE(green(v.vhMap, 257, 256), int(2 * k1 / 2 * 255));
        // One cell above the undrawn point at (0, 512): a single kernel against the maximum of 2
        // gives int(0.955 / 2 * 255) = 121.
        QCOMPARE(green(v.vhMap, 0, 511), int(k1 / 2 * 255));
    }

    void degenerateSeries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("empty series") << 0;
        QTest::newRow("one point") << 1;
        QTest::newRow("all dM equal") << 2;
        QTest::newRow("all dE12 equal") << 3;
        QTest::newRow("null series") << 4;
        QTest::newRow("infinite extreme") << 5;
        QTest::newRow("NaN values") << 6;
    }
    // Without a finite, non-zero span in both directions no pixel position can be computed. Apart
    // from the NaN row, both images are still expected, one transparent and one plain red, and a
    // null series counts as an empty one.
    void degenerateSeries()
    {
        QFETCH(int, kind);
        FVData d;
        if (kind == 1)
            d.add(fvOf(1, 2));
        if (kind == 2)
            for (int i = 0; i < 3; ++i)
                d.add(fvOf(1, i));
        if (kind == 3)
            for (int i = 0; i < 3; ++i)
                d.add(fvOf(i, 5));
        if (kind == 5) {
            d.add(fvOf(0, 0));
            d.add(fvOf(HUGE_VAL, 1));
        }
        if (kind == 6) {
            d.add(fvOf(0, 0));
            d.add(fvOf(1, 1));
            d.add(fvOf(std::nan(""), std::nan("")));
            // Setting the extremes by hand makes the span overflow: max - (-max) is infinite
            // although each extreme is finite.
            d.dMMin = -std::numeric_limits<double>::max();
            d.dMMax = std::numeric_limits<double>::max();
        }
        FVView v;
        v.fvData = kind == 4 ? nullptr : &d;
        v.updateMap();
        if (kind == 6) {
            // Spans that overflow give no finite position for the NaN point.
            QVERIFY(opaquePixels(v.vMap) <= 2);
        } else {
            QCOMPARE(opaquePixels(v.vMap), 0);
            QVERIFY(plainRed(v.vhMap));
        }
        QVERIFY(QFile::exists(QStringLiteral("fvMap.png")));
        QVERIFY(QFile::exists(QStringLiteral("fvHMap.png")));
    }

    void kernelHalfWidths_data()
    {
        QTest::addColumn<QString>("hw");
        QTest::addColumn<int>("spread");   // -1 nothing, 0 single cell, 1 wide
        QTest::newRow("0") << "0" << 0;
        // No cell lies within a negative distance, so nothing is spread, while 0 still covers the
        // cell of the point itself.
        QTest::newRow("-3") << "-3" << -1;
        QTest::newRow("10.5") << "10.5" << 0;
        QTest::newRow("100000") << "100000" << 1;
    }
    void kernelHalfWidths()
    {
        QFETCH(QString, hw);
        QFETCH(int, spread);
        FVData d = squareSeries();
        FVView v;
        v.fvData = &d;
        v.kernelHW_->setText(hw);
        v.cRange_->setText(QStringLiteral("1"));
        QElapsedTimer t;
        t.start();
        v.updateVHMap();
        // A loop over the full half width of 100000 would visit about 200001 * 200001 cells per
        // point; the time limit catches that.
        QVERIFY(t.elapsed() < 30000);
        const QImage& h = v.vhMap;
        if (spread < 0) {
            QVERIFY(plainRed(h));
        } else if (spread == 0) {
            QCOMPARE(green(h, 256, 256), 255);
            QCOMPARE(green(h, 257, 256), 0);
            QCOMPARE(green(h, 0, 0), 255);
            QCOMPARE(green(h, 511, 256), 0);
        } else {
            // Clamped to the map's side: every cell sees every point.
            QVERIFY(green(h, 300, 400) > 0);
            QVERIFY(green(h, 511, 0) > 0);
        }
        QVERIFY(QFile::exists(QStringLiteral("fvHMap.png")));
    }

    // A kernel wider than the map keeps its shape: B at distance h, whatever h is.
    void wideKernelKeepsItsShape()
    {
        FVData d;
        d.add(fvOf(0, 4));   // (0, 0)
        d.add(fvOf(2, 0));   // (512, 512), just off the grid
        FVView v;
        v.fvData = &d;
        v.kernelHW_->setText(QStringLiteral("600"));
        v.cRange_->setText(QStringLiteral("1"));
        v.updateVHMap();
        // c uses 600, not the map side of 512: limiting the cells visited must not change the
        // slope of the kernel.
        const double c = std::log(0.01) / 600 / 600;
        auto density = [c](int x, int y) {
            return std::exp(c * double(x * x + y * y))
                   + std::exp(c * double((x - 512) * (x - 512) + (y - 512) * (y - 512)));
        };
        // The maximum is searched because it lies slightly above 1: at (0, 0) the point's own
        // kernel gives 1 and the far point adds exp(c * 524288), about 0.0012.
        double M = 0;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                M = std::max(M, density(x, y));
        for (const QPoint& p : {QPoint(0, 0), QPoint(300, 0), QPoint(511, 0), QPoint(256, 256),
                                QPoint(100, 400), QPoint(511, 511)})
            QCOMPARE(green(v.vhMap, p.x(), p.y()), int(density(p.x(), p.y()) / M * 255));
    }

    void scaleWithoutMeaning_data()
    {
        QTest::addColumn<QString>("border");
        QTest::addColumn<QString>("range");
        // The kernel is built on ln(B), which is infinite for B = 0 and undefined for B = -1, so
        // no density can be given and the map stays red.
        QTest::newRow("border 0") << "0" << "0.002";
        QTest::newRow("border -1") << "-1" << "0.002";
        QTest::newRow("border nan") << "nan" << "0.002";
        QTest::newRow("border inf") << "inf" << "0.002";
        // The range is the share of the highest density at which full yellow is reached; a share
        // that is zero, negative or not finite gives no scale.
        QTest::newRow("range 0") << "0.01" << "0";
        QTest::newRow("range -1") << "0.01" << "-1";
        QTest::newRow("range inf") << "0.01" << "inf";
        QTest::newRow("range nan") << "0.01" << "nan";
    }
    void scaleWithoutMeaning()
    {
        QFETCH(QString, border);
        QFETCH(QString, range);
        FVData d = squareSeries();
        FVView v;
        v.fvData = &d;
        v.kernelBVal_->setText(border);
        v.cRange_->setText(range);
        v.updateMap();
        QVERIFY(plainRed(v.vhMap));
        QCOMPARE(opaquePixels(v.vMap), 2);
        QVERIFY(QFile::exists(QStringLiteral("fvMap.png")));
        QVERIFY(QFile::exists(QStringLiteral("fvHMap.png")));
    }

    void redrawRewritesOnlyTheDensity()
    {
        FVData d = squareSeries();
        FVView v;
        v.fvData = &d;
        QTest::mouseClick(v.reDraw_, Qt::LeftButton);
        QFile a(QStringLiteral("fvMap.png")), b(QStringLiteral("fvHMap.png"));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray map0 = a.readAll(), hmap0 = b.readAll();
        a.close();
        b.close();
        // A narrower kernel changes the density alone, so after the second click one file must
        // hold the same bytes as before and the other must not.
        v.kernelHW_->setText(QStringLiteral("3"));
        QTest::mouseClick(v.reDraw_, Qt::LeftButton);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), map0);
        QVERIFY(b.readAll() != hmap0);
    }

    void unwritableFolder()
    {
        // Directories in the way of both files: each write fails with its own line.
        QVERIFY(QDir().mkdir(QStringLiteral("fvMap.png")));
        QVERIFY(QDir().mkdir(QStringLiteral("fvHMap.png")));
        FVData d = squareSeries();
        FVView v;
        v.fvData = &d;
        QTest::ignoreMessage(QtDebugMsg, "Can't write fvMap.png");
        QTest::ignoreMessage(QtDebugMsg, "Can't write fvHMap.png");
        v.updateMap();
        QVERIFY(!v.vMap.isNull() && !v.vhMap.isNull());
        // init() uses QFile::remove(), which does not delete directories, so these must go here or
        // later tests could not write their files.
        QDir().rmdir(QStringLiteral("fvMap.png"));
        QDir().rmdir(QStringLiteral("fvHMap.png"));
    }

    void drawScalesBothMapsIntoTheArea_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("one to one") << 512;
        QTest::newRow("twice") << 1024;
    }
    void drawScalesBothMapsIntoTheArea()
    {
        QFETCH(int, side);
        FVData d = squareSeries();
        FVView v;
        v.fvData = &d;
        v.dispA_->setFixedSize(side, side);
        QImage before(side, side, QImage::Format_ARGB32);
        v.dispA_->render(&before);
        QCOMPARE(before.pixel(side / 2, side / 2), qRgb(255, 255, 255));

        v.updateMap();
        QImage img(side, side, QImage::Format_ARGB32);
        v.dispA_->render(&img);
        const int s = side / 512;
        QCOMPARE(v.dispA_->size(), QSize(side, side));
        // The points lie over the density, both stretched over the whole area.
        QCOMPARE(img.pixel(256 * s, 256 * s), qRgb(0, 0, 255));
        // The far corner of the enlarged pixel: at side 1024 the map pixel (256, 256) covers 512
        // to 513 in both directions, and smoothing would change its colour.
        QCOMPARE(img.pixel(256 * s + s - 1, 256 * s + s - 1), qRgb(0, 0, 255));
        QCOMPARE(img.pixel(256 * s + 2 * s, 256 * s), qRgb(255, 255, 0));
        QCOMPARE(img.pixel(400 * s, 100 * s), qRgb(255, 0, 0));
    }
};

LUMORA_TEST_MAIN(TestFVView)
#include "tst_FVView.moc"
