// Pixel access, box sums, repair and stack interpolation of the image record.
#include <QElapsedTimer>
#include <cfloat>
#include <cmath>
#include <limits>
#include <tiffio.h>

#include "ColorBar.h"
#include "ColorTables.h"
#include "TestCommon.h"
#include "TiffData.h"

namespace {
// A record with rows allocated the way the readers allocate them.
TiffData* makeRecord(TiffDataType type, int sf, int w, int h)
{
    // The caller owns the record; the tests hand it to a unique_ptr or to deleteTiffDataList().
    auto* d = new TiffData;
    d->type = type;
    d->sampleFormat = sf;
    d->width = w;
    d->height = h;
    // Only the _TIFFmalloc branch uses this size; the new[] branches take theirs from the element
    // type.
    const int bytes = (type == TiffData32 || type == ItexData32 || type == FloatData) ? 4 : 2;
    for (int y = 0; y < h; ++y) {
        void* row = nullptr;
        switch (type) {
        case TiffData16:
        case TiffData32:
            // Allocator and type belong together, since memory from _TIFFmalloc and from new[]
            // must be released in different ways. This one does not clear the row, hence the
            // memset, while the trailing () of the new[] branches zeroes theirs.
            row = _TIFFmalloc(tmsize_t(w) * bytes);
            memset(row, 0, size_t(w) * bytes);
            break;
        case ItexData16:
            row = new quint16[w]();
            break;
        case ItexData32:
            row = new quint32[w]();
            break;
        case FloatData:
            row = new float[w]();
            break;
        // Any other type gets its width and height but no rows, which is how the empty case below
        // is built.
        default:
            break;
        }
        if (row)
            d->rows.append(row);
    }
    return d;
}

// A float image with value(x, y) = 1 + x + 10 y.
TiffData* rampRecord(int w, int h)
{
    TiffData* d = makeRecord(FloatData, 0, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d->setValue(x, y, 1 + x + 10 * y);
    return d;
}
}

class TstTiffData : public QObject
{
    Q_OBJECT
private slots:
    void defaults()
    {
        TiffData d;
        QCOMPARE(int(d.type), 5);
        QCOMPARE(d.dispFormat, 24);
        QCOMPARE(d.expTimeMS, 100.0);
        // The limits start crossed over, the minimum at the largest double and the maximum at the
        // lowest, so the first pixel compared replaces both.
        QCOMPARE(d.min, std::numeric_limits<double>::max());
        QCOMPARE(d.max, -std::numeric_limits<double>::max());
        QCOMPARE(d.errPs, &globalErrPoints);
        QCOMPARE(d.value(0, 0), 0.0);
        QVERIFY(d.makeDispImage() == nullptr);
    }

    void valueAndSetValue_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sf");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("expected");
        // For types 0 and 1 the sample format decides how the bits are read: 0 unsigned, 1 signed,
        // 2 floating point. Another value stores nothing readable, and value() returns 0.
        QTest::newRow("u16") << 0 << 0 << 65535.0 << 65535.0;
        QTest::newRow("s16 -5") << 0 << 1 << -5.0 << -5.0;
        QTest::newRow("half 1.5") << 0 << 2 << 1.5 << 1.5;
        QTest::newRow("u16 other sf") << 0 << 3 << 7.0 << 0.0;
        QTest::newRow("u32") << 1 << 0 << 4000000000.0 << 4000000000.0;
        QTest::newRow("s32") << 1 << 1 << -2000000000.0 << -2000000000.0;
        QTest::newRow("f32") << 1 << 2 << 0.25 << 0.25;
        QTest::newRow("u32 other sf") << 1 << 7 << 7.0 << 0.0;
        // Types 2 to 4 ignore the sample format: signed or float is given here, yet the values
        // come back as the type alone demands.
        QTest::newRow("itex16") << 2 << 1 << 1234.0 << 1234.0;
        QTest::newRow("itex32") << 3 << 2 << 70000.0 << 70000.0;
        QTest::newRow("float") << 4 << 0 << -3.5 << -3.5;
        QTest::newRow("empty") << 5 << 0 << 1.0 << 0.0;
    }
    void valueAndSetValue()
    {
        QFETCH(int, type);
        QFETCH(int, sf);
        QFETCH(double, stored);
        QFETCH(double, expected);
        std::unique_ptr<TiffData> d(makeRecord(TiffDataType(type), sf, 3, 2));
        d->setValue(1, 1, stored);
        QCOMPARE(d->value(1, 1), expected);
        // A neighbour is checked too, so that a write to the wrong column or row is noticed.
        QCOMPARE(d->value(0, 0), 0.0);
    }

    void halfBitPattern()
    {
        std::unique_ptr<TiffData> d(makeRecord(TiffData16, 2, 1, 1));
        d->setValue(0, 0, 1.5);
        // Looks at the stored bits, because a matching error in reading and writing would cancel
        // out in a round trip. 1.5 has sign 0, exponent field 15 and the top fraction bit set,
        // which is 0x3E00.
        QCOMPARE(static_cast<quint16*>(d->rows.at(0))[0], quint16(0x3E00));
    }

    void setValueWrapsAndSaturates_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sf");
        QTest::addColumn<double>("v");
        QTest::addColumn<double>("expected");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Unsigned targets drop the fraction, go through a 64-bit integer and keep its low bits:
        // -1.5 becomes -1 and then 65535, and 65537 becomes 1. NaN and infinity become 0.
        QTest::newRow("u16 -1.5 low bits") << 0 << 0 << -1.5 << 65535.0;
        QTest::newRow("u16 65537") << 0 << 0 << 65537.0 << 1.0;
        QTest::newRow("u16 NaN") << 0 << 0 << nan << 0.0;
        QTest::newRow("u16 inf") << 0 << 0 << inf << 0.0;
        QTest::newRow("u16 1e300") << 0 << 0 << 1e300 << 65535.0;  // INT64_MAX low bits
        // The low 16 bits are kept and then read as signed: 40000 - 65536 = -25536.
        QTest::newRow("s16 40000") << 0 << 1 << 40000.0 << -25536.0;
        QTest::newRow("itex16 -1") << 2 << 0 << -1.0 << 65535.0;
        QTest::newRow("u32 -1") << 1 << 0 << -1.0 << 4294967295.0;
        QTest::newRow("u32 1e300") << 1 << 0 << 1e300 << 4294967295.0;
        // Signed 32-bit samples are limited to their range instead of wrapping, unlike the 16-bit
        // case above.
        QTest::newRow("s32 1e20 saturates") << 1 << 1 << 1e20 << 2147483647.0;
        QTest::newRow("s32 -1e20 saturates") << 1 << 1 << -1e20 << -2147483648.0;
        QTest::newRow("s32 -7.9 truncates") << 1 << 1 << -7.9 << -7.0;
        QTest::newRow("itex32 -2") << 3 << 0 << -2.0 << 4294967294.0;
        QTest::newRow("float NaN") << 4 << 0 << nan << 0.0;
        // Float samples are limited to the finite float range, so an oversized double does not
        // turn into infinity.
        QTest::newRow("float 1e300") << 4 << 0 << 1e300 << double(FLT_MAX);
        QTest::newRow("f32 -1e300") << 1 << 2 << -1e300 << -double(FLT_MAX);
    }
    void setValueWrapsAndSaturates()
    {
        QFETCH(int, type);
        QFETCH(int, sf);
        QFETCH(double, v);
        QFETCH(double, expected);
        std::unique_ptr<TiffData> d(makeRecord(TiffDataType(type), sf, 1, 1));
        d->setValue(0, 0, v);
        QCOMPARE(d->value(0, 0), expected);
    }

    void shiftedCoordinates()
    {
        std::unique_ptr<TiffData> d(rampRecord(4, 3));
        // The shift is subtracted on access: value(x, y) reads column x - shiftX of row y -
        // shiftY. Here column 0 answers to x = 2 and row 0 to y = -1.
        d->shiftX = 2;
        d->shiftY = -1;
        QCOMPARE(d->value(2, -1), 1.0);  // first pixel of the first row
        QCOMPARE(d->value(1, -1), 0.0);  // x = shiftX - 1
        QCOMPARE(d->value(2, 2), 0.0);   // y = shiftY + height
        QCOMPARE(d->value(5, 1), 24.0);  // column 3, row 2
        d->setValue(1, 0, 99);           // outside: not written
        d->setValue(3, 0, 99);
        QCOMPARE(d->value(3, 0), 99.0);
        QCOMPARE(d->boxSum(2, -1, 0, 0, true), 1.0);
    }

    void boxSums()
    {
        std::unique_ptr<TiffData> d(rampRecord(5, 4));
        QCOMPARE(d->boxSum(2, 1, 0, 0, true), d->value(2, 1));
        // even box: 2 x 2 block with (x, y) at its top left
        QCOMPARE(d->boxSum(2, 1, 0, 0, false), 13.0 + 14 + 23 + 24);
        // The sign of a half width does not matter.
        QCOMPARE(d->boxSum(2, 1, -1, -1, true), d->boxSum(2, 1, 1, 1, true));
        // The ramp is linear, so a full odd box sums to its pixel count times the centre value,
        // here 1 + 2 + 10 = 13.
        QCOMPARE(d->boxSum(2, 1, 1, 1, true), 9 * 13.0);
        // outside pixels add 0
        QCOMPARE(d->boxSum(0, 0, 1, 1, true), 1.0 + 2 + 11 + 12);
        QCOMPARE(d->boxSum(-10, -10, 1, 1, true), 0.0);
        double all = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                all += d->value(x, y);
        // A box far larger than the image gives the sum over the 20 real pixels.
        QCOMPARE(d->boxSum(2, 2, 100, 100, false), all);
    }

    void boxSumAbsurdWidthsAreBounded()
    {
        std::unique_ptr<TiffData> d(rampRecord(5, 4));
        QElapsedTimer t;
        t.start();
        // The limit of one second holds only if the box is clipped to the image before the loops
        // run; stepping through billions of columns would exceed it.
        const double s1 = d->boxSum(0, 0, INT_MAX, INT_MAX, false);
        // The box ends need more than 32 bits. Half width INT_MIN counts as 2^31, so the columns
        // start at INT_MAX - 2^31 = -1 and the rows end at INT_MIN + 2^31 = 0, leaving row 0: 1 +
        // 2 + 3 + 4 + 5 = 15.
        const double s2 = d->boxSum(INT_MAX, INT_MIN, INT_MIN, INT_MIN, true);
        // The right end is INT_MIN + INT_MAX = -1, one column short of the image.
        const double s3 = d->boxSum(INT_MIN, INT_MAX, INT_MAX, INT_MAX, true);
        QVERIFY(t.elapsed() < 1000);
        QCOMPARE(s1, d->boxSum(2, 2, 10, 10, true));
        QCOMPARE(s2, 15.0);  // reaches row 0 only
        QCOMPARE(s3, 0.0);   // ends left of column 0
    }

    void meanInRect_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("expected");
        // ramp 1 + x + 10 y
        QTest::newRow("2.9 x 0.5: 3 columns, 1 row") << QRectF(1, 2, 2.9, 0.5) << (22.0 + 23 + 24) / 3;
        QTest::newRow("0 x 0: one pixel") << QRectF(3, 1, 0, 0) << 14.0;
        // Columns -1 and 0 are covered. The outside one adds 0 to the sum but still counts in the
        // divisor.
        QTest::newRow("outside pixels count") << QRectF(-1, 0, 1, 0) << 1.0 / 2;
        // A width of -1 leaves 0 columns; the result is then 0 and not a division by zero.
        QTest::newRow("width -1") << QRectF(1, 1, -1, 3) << 0.0;
        QTest::newRow("huge") << QRectF(-1e300, -1e300, 1e300, 1e300) << 0.0;
        // A NaN corner is taken as 0, so the box covers columns 0 and 1 of rows 0 and 1.
        QTest::newRow("NaN") << QRectF(qQNaN(), 0, 1, 1) << (1.0 + 2 + 11 + 12) / 4;
    }
    void meanInRect()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, expected);
        std::unique_ptr<TiffData> d(rampRecord(5, 4));
        const double m = d->meanInRect(rect);
        QVERIFY(!std::isnan(m));
        QCOMPARE(m, expected);
    }

    void repairAtLeftEdge()
    {
        std::unique_ptr<TiffData> d(rampRecord(4, 4));
        ErrPoints eps;
        eps.append(0, 1);
        eps.use = true;
        d->errPs = &eps;
        d->setValue(0, 1, 999);
        d->repairErrPoints();
        // five inside neighbours: (0,0) (0,2) (1,0) (1,1) (1,2)
        QCOMPARE(float(d->value(0, 1)), float((1.0 + 21 + 2 + 12 + 22) / 5));
    }

    void repairInListOrderAndExclusion()
    {
        std::unique_ptr<TiffData> d(rampRecord(3, 3));
        ErrPoints eps;
        // every neighbour of the centre listed, the centre last
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                if (x != 1 || y != 1)
                    eps.append(x, y);
        // Coming last, the centre finds its neighbours already repaired, yet with the use flag set
        // listed points stay excluded. No neighbour is left to average, and the result is 0.
        eps.append(1, 1);
        eps.use = true;
        d->errPs = &eps;
        d->repairErrPoints();
        QCOMPARE(d->value(1, 1), 0.0);
        // without the use flag the neighbours are not excluded: mean of the repaired ones
        std::unique_ptr<TiffData> e(rampRecord(3, 1));
        ErrPoints one;
        one.append(1, 0);
        one.append(0, 0);
        e->setValue(1, 0, 50);
        e->errPs = &one;
        // The points are handled in list order. Pixel 1 becomes (1 + 3) / 2 = 2 first, and pixel 0
        // then takes that 2 from its only neighbour instead of the 50 that stood there.
        e->repairErrPoints();
        QCOMPARE(e->value(1, 0), (1.0 + 3) / 2);
        QCOMPARE(e->value(0, 0), 2.0);  // sees the earlier repair
    }

    void repairTakesTheOriginOff()
    {
        std::unique_ptr<TiffData> d(rampRecord(8, 3));
        // Listed points are in detector coordinates, and the image origin is subtracted before a
        // pixel is touched: 105 - 100 = 5 is inside, 3 - 100 = -97 is not.
        d->offX = 100;
        ErrPoints eps;
        eps.append(105, 1);
        eps.append(3, 1);  // detector column 3 lies left of this image
        d->errPs = &eps;
        d->setValue(5, 1, 999);
        // Serves as a marker: if the origin were ignored, this pixel would be repaired and lose
        // its 999.
        d->setValue(3, 1, 999);
        d->repairErrPoints();
        QCOMPARE(d->value(5, 1), 16.0);  // mean of the eight ramp neighbours
        QCOMPARE(d->value(3, 1), 999.0);
    }

    void stackInterpolation()
    {
        QList<TiffData*> stack;
        // An empty stack gives 1, not 0.
        QCOMPARE(boxSumAtEnergy(stack, 10, 0, 0, 0, 0, true), 1.0);
        // The gaps are uneven so that interpolation by position in the stack instead of by energy
        // would give different results.
        const double energies[] = {100, 110, 130, 160};
        for (int i = 0; i < 4; ++i) {
            TiffData* d = makeRecord(FloatData, 0, 2, 2);
            d->energy = energies[i];
            d->setValue(0, 0, 10 * (i + 1));
            stack.append(d);
        }
        // A single image leaves nothing to interpolate, so its own sum is returned for whatever
        // energy is asked.
        QCOMPARE(boxSumAtEnergy(stack.mid(0, 1), 500, 0, 0, 0, 0, true), 10.0);
        QCOMPARE(boxSumAtEnergy(stack, 110, 0, 0, 0, 0, true), 20.0);
        QCOMPARE(boxSumAtEnergy(stack, 120, 0, 0, 0, 0, true), 25.0);
        // Outside the range the nearest pair is extended: 10 + (90 - 100) * 10 / 10 = 0.
        QCOMPARE(boxSumAtEnergy(stack, 90, 0, 0, 0, 0, true), 0.0);    // line of the first two
        // The last pair rises by 10 over 30 units of energy, so 30 units past the end add another
        // 10 to 40.
        QCOMPARE(boxSumAtEnergy(stack, 190, 0, 0, 0, 0, true), 50.0);  // line of the last two
        QCOMPARE(boxSumAtEnergy(stack, 160, 0, 0, 0, 0, true), 40.0);

        // descending stack equals its mirror
        QList<TiffData*> reversed(stack.rbegin(), stack.rend());
        for (double e : {85.0, 100.0, 105.0, 110.0, 145.0, 160.0, 170.0})
            QCOMPARE(boxSumAtEnergy(reversed, e, 0, 0, 0, 0, true),
                     boxSumAtEnergy(stack, e, 0, 0, 0, 0, true));

        // equal energies give the mean of the two sums
        stack[1]->energy = 100;
        QCOMPARE(boxSumAtEnergy(stack.mid(0, 2), 100, 0, 0, 0, 0, true), 15.0);
        deleteTiffDataList(stack);
        QVERIFY(stack.isEmpty());
    }

    void unorderedStackWarnsOnce()
    {
        QList<TiffData*> stack;
        for (double e : {100.0, 130.0, 110.0}) {
            TiffData* d = makeRecord(FloatData, 0, 1, 1);
            d->energy = e;
            stack.append(d);
        }
        // Static so that the lambda can count without a capture.
        static int warnings = 0;
        warnings = 0;
        QtMessageHandler prev = qInstallMessageHandler(
            [](QtMsgType t, const QMessageLogContext&, const QString&) {
                if (t == QtWarningMsg)
                    ++warnings;
            });
        for (int i = 0; i < 50; ++i)
            boxSumAtEnergy(stack, 105 + i, 0, 0, 0, 0, true);
        // Restored before the comparison, which returns from the test if it fails.
        qInstallMessageHandler(prev);
        QCOMPARE(warnings, 1);
        deleteTiffDataList(stack);
    }

    void dispImage()
    {
        initColorTables();
        std::unique_ptr<TiffData> d(rampRecord(5, 2));
        // The range spans the ramp exactly: the last pixel is 1 + 4 + 10 = 15.
        d->min = 1;
        d->max = 15;
        QVERIFY(d->makeDispImage() == nullptr);  // headless: no main colour bar
        ColorBar bar;
        mainColorBar = &bar;
        QImage* img = d->makeDispImage();
        QVERIFY(img);
        QCOMPARE(img->width(), 5);
        QCOMPARE(img->height(), 2);
        QCOMPARE(img->bytesPerLine(), 8);  // rows padded to 4 bytes
        QCOMPARE(img->format(), QImage::Format_Grayscale8);
        // The image wraps the record's display buffer, so its pixels are valid only as long as
        // that buffer is.
        QCOMPARE(img->constBits(), static_cast<const uchar*>(d->dispBuf));  // not copied
        QCOMPARE(qGray(img->pixel(0, 0)), 0);
        // The top value scales to 14 / 14 * 256 = 256 and has to be held at 255, the last grey
        // level.
        QCOMPARE(qGray(img->pixel(4, 1)), 255);
        // Pixel (2, 0) is 3, and (3 - 1) / 14 * 256 = 36.57 is cut to 36.
        QCOMPARE(qGray(img->pixel(2, 0)), int(2.0 / 14 * 256));

        // a constant image shows the bottom colour
        std::unique_ptr<TiffData> c(makeRecord(FloatData, 0, 2, 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                c->setValue(x, y, 5);
        // Equal limits would make the scale a division by zero.
        c->min = c->max = 5;
        QImage* ci = c->makeDispImage();
        QVERIFY(ci);
        QCOMPARE(qGray(ci->pixel(1, 1)), 0);

        // an empty record has no image
        TiffData empty;
        QVERIFY(empty.makeDispImage() == nullptr);
        // The bar is a local object, so the global pointer is cleared before it goes out of scope.
        mainColorBar = nullptr;
    }

    void updateColorBar()
    {
        initColorTables();
        ColorBar bar;
        std::unique_ptr<TiffData> d(rampRecord(2, 2));
        // These limits differ from the ramp's real range of 1 to 12, which shows that the bar
        // receives the stored limits and that they are not computed again.
        d->min = -3;
        d->max = 8;
        d->updateColorBar();  // no bar: nothing
        d->colorBar = &bar;
        d->updateColorBar();
        QCOMPARE(bar.min, -3.0);
        QCOMPARE(bar.max, 8.0);
    }
};

LUMORA_TEST_MAIN(TstTiffData)
#include "tst_TiffData.moc"
