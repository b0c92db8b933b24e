// The TIFF, ITEX and text-image readers: supported variants, exposure times, refusals,
// repair while reading, and a sweep of truncated and mutated files.
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <cfloat>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>
#include <tiffio.h>

#include "ColorBar.h"
#include "ColorTables.h"
#include "ImageReaders.h"
#include "TestCommon.h"
#include "TiffData.h"

namespace {

// Collects the debug stream while alive, optionally swallowing it.
class MessageLog
{
public:
    // The state is static because a Qt message handler is a plain function, so only one log may
    // live at a time: a second would save this class's own handler as the previous one. The
    // current pointer is set before the handler is installed, so the first message already finds
    // its log.
    explicit MessageLog(bool quiet = false)
    {
        current = this;
        silent = quiet;
        previous = qInstallMessageHandler(handler);
    }
    // The old handler goes back first, so no message reaches this one through a log that is being
    // destroyed.
    ~MessageLog()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    bool contains(const QString& text) const
    {
        for (const QString& l : lines)
            if (l.contains(text))
                return true;
        return false;
    }
    QStringList lines;

private:
    // Lines are recorded in either mode; silent only decides whether they also go on to the
    // handler that was there before.
    static void handler(QtMsgType t, const QMessageLogContext& c, const QString& m)
    {
        if (current) {
            current->lines.append(m);
            if (silent)
                return;
        }
        if (previous)
            previous(t, c, m);
    }
    static inline MessageLog* current = nullptr;
    static inline bool silent = false;
    static inline QtMessageHandler previous = nullptr;
};

// libtiff's own messages are noise in the sweeps.
struct QuietTiff {
    // Each setter returns the handler it replaces, so initialising the members both silences
    // libtiff and saves what the destructor puts back. The handlers are global to the library, so
    // the silence covers every TIFF call in the scope.
    TIFFErrorHandler e = TIFFSetErrorHandler(nullptr);
    TIFFErrorHandler w = TIFFSetWarningHandler(nullptr);
    ~QuietTiff()
    {
        TIFFSetErrorHandler(e);
        TIFFSetWarningHandler(w);
    }
};

// An unreadable file and an empty one both give an empty array, so a caller that needs content
// must check for it, as the sweep does.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    // Tests write to the same name again and again, so the old content must go, or a shorter file
    // would keep the tail of a longer one. A partial write counts as failure. The file is closed
    // on return, before it is read.
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Sample bits of pixel (x, y) for each generated variant (host order).
enum Kind { U16, S16, Half, U32, S32, F32 };

// The formulas give each pixel of the 5 x 9 image its own value, so swapped axes or a wrong row
// show up. U32 starts at 3000000000, above the signed 32-bit maximum of 2147483647, so a signed
// read fails. The float kinds move in steps of 0.25, which half and single precision hold exactly,
// so tests can compare without a tolerance.
double expectedValue(Kind k, int x, int y)
{
    switch (k) {
    case U16: return 1000 * y + 10 * x + 7;
    case S16: return -5 - 1000 * y + 100 * x;
    case Half: return 0.5 * y - 0.25 * x;
    case U32: return 3000000000.0 + 100000 * y + x;
    case S32: return -2000000000.0 + 1000 * y - x;
    case F32: return 0.5 * y - 0.25 * x;
    }
    return 0;
}

// The sample is copied bytewise because the row buffer has no alignment for wider types. It is
// stored in host order; libtiff swaps it when the file has the other order.
void storeSample(Kind k, uchar* p, int x, int y)
{
    const double v = expectedValue(k, x, y);
    switch (k) {
    case U16: { quint16 s = quint16(v); memcpy(p, &s, 2); break; }
    case S16: { qint16 s = qint16(v); memcpy(p, &s, 2); break; }
    case Half: { qfloat16 s{float(v)}; memcpy(p, &s, 2); break; }
    case U32: { quint32 s = quint32(v); memcpy(p, &s, 4); break; }
    case S32: { qint32 s = qint32(v); memcpy(p, &s, 4); break; }
    case F32: { float s = float(v); memcpy(p, &s, 4); break; }
    }
}

// The defaults describe a 5 x 9 unsigned 16-bit image in one strip, as rowsPerStrip equals h. The
// exposure is in seconds and is written only with exif set; the reader reports milliseconds, so
// 0.25 comes back as 250.
struct TiffLayout {
    Kind kind = U16;
    int w = 5, h = 9;
    bool bigEndian = false;
    uint32_t rowsPerStrip = 9;
    bool sampleFormatTag = true;
    bool exif = false;
    double exposure = 0.25;
};

// Writes a grey TIFF with libtiff; with exif, an EXIF directory holding ExposureTime.
bool writeTiff(const QString& path, const TiffLayout& s)
{
    // In libtiff's mode string the b and l choose big-endian and little-endian files; b does not
    // mean binary here.
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), s.bigEndian ? "wb" : "wl");
    if (!t)
        return false;
    const int bytes = (s.kind == U32 || s.kind == S32 || s.kind == F32) ? 4 : 2;
    // These are the TIFF codes: 1 unsigned, 2 signed, 3 floating point. The reader's sampleFormat
    // is one lower, so the tests expect 0, 1 and 2.
    const int sf = (s.kind == U16 || s.kind == U32) ? 1 : (s.kind == S16 || s.kind == S32) ? 2 : 3;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(s.w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(s.h));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bytes * 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, s.rowsPerStrip);
    if (s.sampleFormatTag)
        TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, sf);
    // The zero is a placeholder, since the offset of the EXIF directory is known only once that
    // directory has been written.
    if (s.exif)
        TIFFSetField(t, TIFFTAG_EXIFIFD, uint64_t(0));
    std::vector<uchar> row(size_t(s.w) * bytes);
    for (int y = 0; y < s.h; ++y) {
        // The row is filled anew for each line, which also matters because libtiff may swap the
        // bytes of the caller's buffer in place when it writes in the other byte order.
        for (int x = 0; x < s.w; ++x)
            storeSample(s.kind, row.data() + size_t(x) * bytes, x, y);
        if (TIFFWriteScanline(t, row.data(), uint32_t(y), 0) < 0) {
            TIFFClose(t);
            return false;
        }
    }
    if (s.exif) {
        // The order is fixed: write the image directory, create and fill the EXIF directory, write
        // it to learn its offset, return to directory 0, then store the offset there. The two
        // calls report success differently: TIFFWriteDirectory gives nonzero,
        // TIFFCreateEXIFDirectory gives 0.
        if (!TIFFWriteDirectory(t) || TIFFCreateEXIFDirectory(t) != 0)
            return TIFFClose(t), false;
        TIFFSetField(t, EXIFTAG_EXPOSURETIME, s.exposure);
        uint64_t off = 0;
        if (!TIFFWriteCustomDirectory(t, &off) || !TIFFSetDirectory(t, 0))
            return TIFFClose(t), false;
        TIFFSetField(t, TIFFTAG_EXIFIFD, off);
    }
    // With exif this writes the image directory again, now with the real EXIF offset; without it,
    // this is the first and only write.
    TIFFWriteDirectory(t);
    TIFFClose(t);
    return true;
}

// A little-endian TIFF assembled entry by entry, for files libtiff would not write.
struct Entry {
    // One directory entry. The value is written as it stands, so it is either the number itself or
    // a file offset, depending on the tag.
    quint16 tag, type;
    quint32 count, value;
};
// With ifdFirst the directory precedes the pixels, so a cut file keeps its directory;
// a strip offset of 8 then moves to where the pixels are.
QByteArray craftTiff(QList<Entry> entries, const QByteArray& pixels, bool ifdFirst = false)
{
    // TIFF wants the entries in ascending tag order. Sorting here lets tests append a tag
    // anywhere, and the list is a copy, so the caller's order stays as it was.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    QByteArray b("II*\0", 4);
    auto u16 = [&b](quint16 v) { b.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) { u16(quint16(v & 0xffff)); u16(quint16(v >> 16)); };
    // A directory is a 2-byte count, 12 bytes per entry and a 4-byte link to the next one. The
    // nine entries of greyEntries give 2 + 108 + 4 = 114 bytes.
    const quint32 ifdSize = 2 + 12 * quint32(entries.size()) + 4;
    u32(ifdFirst ? 8 : 8 + quint32(pixels.size()));
    if (!ifdFirst)
        b.append(pixels);
    u16(quint16(entries.size()));
    for (Entry e : entries) {
        // With nine entries the pixels start at 8 + 114 = 122 instead of 8. Another strip offset
        // is left alone, so a test can still point it at a wrong place.
        if (ifdFirst && e.tag == 273 && e.value == 8)
            e.value = 8 + ifdSize;
        u16(e.tag);
        u16(e.type);
        u32(e.count);
        // A single 16-bit value sits in the first half of the 4-byte value field; the zero fills
        // the rest, so the entry keeps its 12 bytes.
        if (e.type == 3 && e.count == 1) {
            u16(quint16(e.value));
            u16(0);
        } else {
            u32(e.value);
        }
    }
    // A link of 0 marks this as the last directory.
    u32(0);
    if (ifdFirst)
        b.append(pixels);
    return b;
}
// Describes 16-bit grey pixels in a single strip of h rows at offset 8. Nothing compares the sizes
// with the pixels passed to craftTiff, so a test can declare an image far larger than its file.
QList<Entry> greyEntries(quint32 w, quint32 h, quint32 bytes, quint32 stripBytes)
{
    return {{256, 4, 1, w}, {257, 4, 1, h}, {258, 3, 1, 16}, {259, 3, 1, 1}, {262, 3, 1, 1},
            {273, 4, 1, 8}, {277, 3, 1, 1}, {278, 4, 1, h}, {279, 4, 1, stripBytes}};
    Q_UNUSED(bytes);
}

// Builds a 64-byte header, the comment, then each frame followed by 64 zero bytes. Frame k thus
// starts at 64 + comment size + k * (frame bytes + 64). A negative framesWritten writes as many
// frames as the header declares; 0 or more lets the two numbers differ.
QByteArray itexFile(int w, int h, int fileType, int frames, const QByteArray& comment,
                    int offX, int offY, const std::function<quint32(int, int, int)>& value,
                    int framesWritten = -1)
{
    QByteArray b(64, '\0');
    // Header fields are unsigned 16-bit little-endian, so 65535 is the largest size that can be
    // declared.
    auto put = [&b](int off, int v) { qToLittleEndian<quint16>(quint16(v), b.data() + off); };
    b[0] = 'I';
    b[1] = 'M';
    put(2, int(comment.size()));
    put(4, w);
    put(6, h);
    put(8, offX);
    put(10, offY);
    put(12, fileType);
    put(14, frames);
    b.append(comment);
    // File types 3 and 4 get four bytes per pixel, all others two. That includes type 0, so a
    // one-byte test must append its own pixel bytes.
    const bool wide = fileType == 3 || fileType == 4;
    for (int k = 0; k < (framesWritten < 0 ? frames : framesWritten); ++k) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                char px[4];
                if (wide)
                    qToLittleEndian<quint32>(value(k, x, y), px);
                else
                    qToLittleEndian<quint16>(quint16(value(k, x, y)), px);
                b.append(px, wide ? 4 : 2);
            }
        b.append(QByteArray(64, '\0'));
    }
    return b;
}

// What every read must leave: a filled record or nothing.
void checkConsistent(const TiffData& d, bool ok)
{
    if (ok) {
        QVERIFY(d.type != NoData);
        QVERIFY(d.width > 0 && d.height > 0);
        QCOMPARE(d.rows.size(), qsizetype(d.height));
    } else {
        QVERIFY(d.rows.isEmpty() || d.type == NoData);
    }
}

} // namespace

// The temporary directory belongs to the object and is shared by all tests and data rows, so a
// name used twice is simply overwritten. Each test writes its file before reading it.
class TstImageReaders : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    QString tmp(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase() { initColorTables(); }

    // In the row names II is little-endian, MM big-endian, and the number after r gives the rows
    // per strip. The type column is 0 for 16-bit and 1 for 32-bit pixels; sampleFormat is 0 for
    // unsigned, 1 for signed and 2 for float.
    void tiffcpFixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sampleFormat");
        QTest::newRow("u16 II r1") << "u16_II_r1.tif" << int(U16) << 0 << 0;
        QTest::newRow("u16 MM r7") << "u16_MM_r7.tif" << int(U16) << 0 << 0;
        QTest::newRow("u16 MM lzw") << "u16_MM_lzw.tif" << int(U16) << 0 << 0;
        QTest::newRow("s16 MM r3") << "s16_MM_r3.tif" << int(S16) << 0 << 1;
        QTest::newRow("s16 II r9") << "s16_II_r9.tif" << int(S16) << 0 << 1;
        QTest::newRow("u32 II r4") << "u32_II_r4.tif" << int(U32) << 1 << 0;
        QTest::newRow("u32 MM r9") << "u32_MM_r9.tif" << int(U32) << 1 << 0;
        QTest::newRow("s32 MM r2") << "s32_MM_r2.tif" << int(S32) << 1 << 1;
        QTest::newRow("f32 MM r5") << "f32_MM_r5.tif" << int(F32) << 1 << 2;
        QTest::newRow("f32 II r1") << "f32_II_r1.tif" << int(F32) << 1 << 2;
    }
    void tiffcpFixtures()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(int, sampleFormat);
        TiffData d;
        MessageLog log(true);
        QVERIFY(d.readFile(lumoratest::dataPath("tiff/" + file)));
        QCOMPARE(int(d.type), type);
        QCOMPARE(d.sampleFormat, sampleFormat);
        QCOMPARE(d.width, 5);
        QCOMPARE(d.height, 9);
        // 100 ms is the default for a file without an exposure time. The flag is what tells that
        // default from a recorded 100 ms.
        QCOMPARE(d.expTimeMS, 100.0);
        QVERIFY(!d.expTimeRecorded);
        QCOMPARE(d.fileName, lumoratest::dataPath("tiff/" + file));
        double lo = 1e300, hi = -1e300;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 5; ++x) {
                const double e = expectedValue(Kind(kind), x, y);
                QCOMPARE(d.value(x, y), e);
                lo = qMin(lo, e);
                hi = qMax(hi, e);
            }
        QCOMPARE(d.min, lo);
        QCOMPARE(d.max, hi);
        // debug lines in their order
        const QStringList keys = {"tiff bps", "tiff spp", "tiff format", "tiff exif offset",
                                  "tiff expTime", "tiff linesize"};
        // The index moves on only when the next expected key turns up. Other lines may stand
        // between them, but a missing or misplaced key leaves the count below six.
        int at = 0;
        for (const QString& l : log.lines)
            if (at < keys.size() && l.startsWith(keys[at]))
                ++at;
        QCOMPARE(at, keys.size());
    }

    void generatedVariants_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("bigEndian");
        QTest::addColumn<int>("rowsPerStrip");
        // The names are indexed by Kind, so they must follow the order of the enum. The loops make
        // 6 kinds x 2 byte orders x 3 strip heights = 36 rows; 7 rows per strip leaves a short
        // last strip of 2.
        const char* names[] = {"u16", "s16", "half", "u32", "s32", "f32"};
        for (int k = U16; k <= F32; ++k)
            for (bool be : {false, true})
                for (int rps : {1, 7, 9})
                    QTest::addRow("%s %s r%d", names[k], be ? "MM" : "II", rps) << k << be << rps;
    }
    void generatedVariants()
    {
        QFETCH(int, kind);
        QFETCH(bool, bigEndian);
        QFETCH(int, rowsPerStrip);
        TiffLayout s;
        s.kind = Kind(kind);
        s.bigEndian = bigEndian;
        s.rowsPerStrip = uint32_t(rowsPerStrip);
        const QString path = tmp("gen.tif");
        QVERIFY(writeTiff(path, s));
        TiffData d;
        MessageLog log(true);
        QVERIFY(d.readFile(path));
        // This comparison relies on the enum listing the three 16-bit kinds first.
        QCOMPARE(int(d.type), kind <= Half ? 0 : 1);
        QCOMPARE(d.sampleFormat, kind == U16 || kind == U32 ? 0 : kind == S16 || kind == S32 ? 1 : 2);
        QCOMPARE(d.lineSize, 5 * (kind <= Half ? 2 : 4));
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 5; ++x)
                QCOMPARE(d.value(x, y), expectedValue(Kind(kind), x, y));
    }

    void withoutSampleFormatIsUnsigned()
    {
        TiffLayout s;
        s.kind = U16;
        s.sampleFormatTag = false;
        QVERIFY(writeTiff(tmp("nosf.tif"), s));
        TiffData d;
        MessageLog log(true);
        QVERIFY(d.readFile(tmp("nosf.tif")));
        // Without the tag the samples count as unsigned, which is also the default of the TIFF
        // standard.
        QCOMPARE(d.sampleFormat, 0);
        QCOMPARE(d.value(4, 8), expectedValue(U16, 4, 8));
    }

    void exifExposure()
    {
        TiffLayout s;
        s.kind = S16;
        s.exif = true;
        s.exposure = 0.25;
        s.bigEndian = true;
        QVERIFY(writeTiff(tmp("exif.tif"), s));
        TiffData d;
        MessageLog log(true);
        QVERIFY(d.readFile(tmp("exif.tif")));
        QCOMPARE(d.expTimeMS, 250.0);
        QVERIFY(d.expTimeRecorded);
        // Five pixels of two bytes. Following the EXIF directory must not disturb the line size or
        // the pixels of the image directory.
        QCOMPARE(d.lineSize, 10);
        QCOMPARE(d.value(3, 2), expectedValue(S16, 3, 2));  // pixels of the image directory
        QVERIFY(log.contains("tiff expTime"));
        // the next file without EXIF reads as the default, not as recorded
        QVERIFY(writeTiff(tmp("plain.tif"), TiffLayout()));
        QVERIFY(d.readFile(tmp("plain.tif")));
        QCOMPARE(d.expTimeMS, 100.0);
        QVERIFY(!d.expTimeRecorded);
    }

    void refusedTiffs_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("8-bit") << lumoratest::dataPath("tiff/u8.tif");
        QTest::newRow("RGB 8-bit") << lumoratest::dataPath("tiff/rgb8.tif");
        QTest::newRow("planar separate 2x8") << lumoratest::dataPath("tiff/gray2x8_separate.tif");
        QTest::newRow("tiled") << lumoratest::dataPath("tiff/u16_tiled.tif");
    }
    void refusedTiffs()
    {
        QFETCH(QString, file);
        TiffData d;
        MessageLog log(true);
        QuietTiff quiet;
        QVERIFY(!d.readFile(file));
        QVERIFY(d.rows.isEmpty());
        // 5 is the type that the failed reads in these tests leave behind, together with empty
        // rows.
        QCOMPARE(int(d.type), 5);
        QVERIFY(log.contains("TIFF file refused"));
        QVERIFY(log.contains(file));
    }

    void craftedTiffs_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // Four pixels of two bytes, each byte 1, so a pixel reads as 0x0101 = 257 in the sound
        // case.
        const QByteArray px(2 * 2 * 2, '\x01');
        QList<Entry> e = greyEntries(2, 2, 2, 8);
        QTest::newRow("sound") << craftTiff(e, px) << QString();
        QList<Entry> noBps = e;
        noBps.removeIf([](const Entry& x) { return x.tag == 258; });
        QTest::newRow("no BitsPerSample") << craftTiff(noBps, px) << "TIFF file refused";
        // 70000 x 70000 is 4900000000 pixels, more than 32 bits can count, so a wrapped product
        // could look harmless. The expected message is the refusal, not a row error: the size must
        // be rejected before any pixel is read.
        QTest::newRow("70000 squared") << craftTiff(greyEntries(70000, 70000, 2, 8), px)
                                       << "TIFF file refused";
        QTest::newRow("just above the cap") << craftTiff(greyEntries(16385, 16385, 2, 8), px)
                                            << "TIFF file refused";
        QList<Entry> sf4 = e;
        sf4.append({339, 3, 1, 4});
        QTest::newRow("sample format 4") << craftTiff(sf4, px) << "TIFF file refused";
        // These last two cases have a valid header, so they pass the first checks and fail only
        // when a row is read. That is why they expect the other message.
        QList<Entry> far = e;
        for (Entry& x : far)
            if (x.tag == 273)
                x.value = 100000;
        QTest::newRow("strip beyond the end") << craftTiff(far, px) << "Error on reading TIFF row";
        // The directory promises 1000 x 1000 x 2 = 2000000 strip bytes, but only 5000 follow.
        QList<Entry> bigStrip = greyEntries(1000, 1000, 2, 2000000);
        QTest::newRow("cut inside the strip") << craftTiff(bigStrip, QByteArray(5000, '\x02'))
                                              << "Error on reading TIFF row";
    }
    void craftedTiffs()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QVERIFY(writeBytes(tmp("crafted.tif"), bytes));
        TiffData d;
        MessageLog log(true);
        QuietTiff quiet;
        const bool ok = d.readFile(tmp("crafted.tif"));
        // An empty message in the data row means that the read should succeed.
        QCOMPARE(ok, message.isEmpty());
        checkConsistent(d, ok);
        if (ok) {
            QCOMPARE(d.value(1, 1), 257.0);
        } else {
            QVERIFY2(log.contains(message), qPrintable(log.lines.join('\n')));
            QVERIFY(d.rows.isEmpty());
        }
    }

    // Several samples per pixel (grey with alpha, RGBA, two 16-bit samples) are refused,
    // not read as one wide value.
    void multiSampleTiffsRefused_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("photometric");
        // Two 8-bit samples fill 16 bits and four fill 32, the same pixel widths as plain 16-bit
        // and 32-bit images, so the pixel size alone can't tell them apart.
        QTest::newRow("8-bit grey + alpha") << 8 << 2 << int(PHOTOMETRIC_MINISBLACK);
        QTest::newRow("8-bit RGBA") << 8 << 4 << int(PHOTOMETRIC_RGB);
        QTest::newRow("16-bit two samples") << 16 << 2 << int(PHOTOMETRIC_MINISBLACK);
    }
    void multiSampleTiffsRefused()
    {
        QFETCH(int, bits);
        QFETCH(int, samples);
        QFETCH(int, photometric);
        const QString path = tmp("multi.tif");
        {
            TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
            QVERIFY(t);
            TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(4));
            TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(3));
            TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bits);
            TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
            TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
            // One extra sample fits all three rows: grey plus one makes two samples, RGB plus one
            // makes four.
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, uint16_t(1), extra);
            std::vector<uchar> row(size_t(4) * samples * (bits / 8), 0x11);
            for (uint32_t y = 0; y < 3; ++y)
                QVERIFY(TIFFWriteScanline(t, row.data(), y, 0) >= 0);
            // Closing writes the directory, so it must happen before the file is read.
            TIFFClose(t);
        }
        TiffData d;
        MessageLog log(true);
        QuietTiff quiet;
        QVERIFY(!d.readFile(path));
        QVERIFY(d.rows.isEmpty());
        QCOMPARE(int(d.type), 5);
        QVERIFY(log.contains("TIFF file refused"));
        QVERIFY(log.contains(path));
    }

    // Only finite values make the extremes of a float image; the pixels stay as read.
    void floatExtremesAreFinite_data()
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        QTest::addColumn<QList<float>>("values");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::newRow("+inf") << QList<float>{1.0f, inf, 3.0f, 2.0f} << 1.0 << 3.0;
        QTest::newRow("-inf") << QList<float>{-inf, 4.0f, 0.5f, 2.0f} << 0.5 << 4.0;
        // 6 is the only finite value left, so it is both minimum and maximum.
        QTest::newRow("both and NaN") << QList<float>{inf, -inf, nan, 6.0f} << 6.0 << 6.0;
        // The largest finite floats must count as real values and not be dropped along with
        // infinity.
        QTest::newRow("largest finite") << QList<float>{FLT_MAX, -FLT_MAX, inf, 0.0f}
                                        << -double(FLT_MAX) << double(FLT_MAX);
    }
    void floatExtremesAreFinite()
    {
        QFETCH(QList<float>, values);
        QFETCH(double, min);
        QFETCH(double, max);
        // The 16 bytes are four floats in host order, while craftTiff marks the file as
        // little-endian, so the test needs a little-endian host.
        const QByteArray px(reinterpret_cast<const char*>(values.constData()), 16);
        QList<Entry> e = {{256, 4, 1, 2}, {257, 4, 1, 2}, {258, 3, 1, 32}, {259, 3, 1, 1},
                          {262, 3, 1, 1}, {273, 4, 1, 8}, {277, 3, 1, 1}, {278, 4, 1, 2},
                          {279, 4, 1, 16}, {339, 3, 1, 3}};
        QVERIFY(writeBytes(tmp("f.tif"), craftTiff(e, px)));
        TiffData d;
        MessageLog log(true);
        QVERIFY(d.readFile(tmp("f.tif")));
        QCOMPARE(d.min, min);
        QCOMPARE(d.max, max);
        for (int i = 0; i < 4; ++i) {
            const double v = d.value(i % 2, i / 2);
            // NaN is unequal even to itself, so it needs its own check. Index i runs row by row
            // through the 2 x 2 image: i = 2 is x = 0, y = 1.
            QVERIFY(std::isnan(values[i]) ? std::isnan(v) : v == double(values[i]));
        }
    }

    // Half floats likewise, and one infinite pixel no longer flattens the display.
    void halfFloatInfinityAndDisplay()
    {
        const qfloat16 inf = qfloat16(std::numeric_limits<float>::infinity());
        // Row by row this puts 0 at (0, 0), infinity at (1, 0), 1 at (0, 1) and 2 at (1, 1). With
        // infinity as the maximum, the finite values would all be scaled to the same level.
        const qfloat16 v[4] = {qfloat16(0.0f), inf, qfloat16(1.0f), qfloat16(2.0f)};
        const QByteArray px(reinterpret_cast<const char*>(v), sizeof v);
        QList<Entry> e = {{256, 4, 1, 2}, {257, 4, 1, 2}, {258, 3, 1, 16}, {259, 3, 1, 1},
                          {262, 3, 1, 1}, {273, 4, 1, 8}, {277, 3, 1, 1}, {278, 4, 1, 2},
                          {279, 4, 1, 8}, {339, 3, 1, 3}};
        QVERIFY(writeBytes(tmp("h.tif"), craftTiff(e, px)));
        ColorBar bar;
        mainColorBar = &bar;
        TiffData d;
        MessageLog log(true);
        const bool ok = d.readFile(tmp("h.tif"));
        QVERIFY(d.makeDispImage());
        mainColorBar = nullptr;
        // Checked after the pointer is cleared, because a failed QVERIFY returns at once and the
        // bar is a local object.
        QVERIFY(ok);
        QCOMPARE(d.min, 0.0);
        QCOMPARE(d.max, 2.0);
        // 0, 1 and 2 get three different grey levels
        QVERIFY(qGray(d.dispImage->pixel(0, 0)) < qGray(d.dispImage->pixel(0, 1)));
        QVERIFY(qGray(d.dispImage->pixel(0, 1)) < qGray(d.dispImage->pixel(1, 1)));
    }

    void floatExtremesSkipNaN()
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float v[4] = {nan, -2.5f, 7.0f, nan};
        const QByteArray px(reinterpret_cast<const char*>(v), sizeof v);
        QList<Entry> e = {{256, 4, 1, 2}, {257, 4, 1, 2}, {258, 3, 1, 32}, {259, 3, 1, 1},
                          {262, 3, 1, 1}, {273, 4, 1, 8}, {277, 3, 1, 1}, {278, 4, 1, 2},
                          {279, 4, 1, 16}, {339, 3, 1, 3}};
        QVERIFY(writeBytes(tmp("nan.tif"), craftTiff(e, px)));
        TiffData d;
        MessageLog log(true);
        QVERIFY(d.readFile(tmp("nan.tif")));
        QCOMPARE(d.min, -2.5);
        QCOMPARE(d.max, 7.0);
        const float all[4] = {nan, nan, nan, nan};
        QVERIFY(writeBytes(tmp("allnan.tif"),
                           craftTiff(e, QByteArray(reinterpret_cast<const char*>(all), sizeof all))));
        TiffData n;
        // An image of nothing but NaN is still a successful read; the minimum simply keeps its
        // start value.
        QVERIFY(n.readFile(tmp("allnan.tif")));
        QCOMPARE(n.min, std::numeric_limits<double>::max());  // nothing to take
    }

    void truncatedTiffAddsNothing()
    {
        // 200 x 200 in one strip, directory first: libtiff reads the early rows of a cut
        // file and fails on the later ones; the whole read must fail.
        const QByteArray pixels(200 * 200 * 2, '\x05');
        // The directory ends at byte 122, so even the shortest cut of 200 bytes keeps it whole. A
        // cut at 40000 leaves 39878 pixel bytes, which is 99 full rows of 400 bytes and part of
        // another.
        const QByteArray full = craftTiff(greyEntries(200, 200, 2, 80000), pixels, true);
        QuietTiff quiet;
        MessageLog log(true);
        QVERIFY(writeBytes(tmp("whole.tif"), full));
        TiffData whole;
        QVERIFY(whole.readFile(tmp("whole.tif")));
        QCOMPARE(whole.value(199, 199), double(0x0505));
        for (int cut : {200, 4000, 40000, int(full.size()) - 1}) {
            QVERIFY(writeBytes(tmp("cut.tif"), full.left(cut)));
            TiffData d;
            // The count below must cover this cut alone, as the log outlives the loop.
            log.lines.clear();
            QVERIFY(!d.readFile(tmp("cut.tif")));
            QVERIFY(d.rows.isEmpty());
            QCOMPARE(int(d.type), 5);
            // Exactly one message: reading stops at the first bad row instead of reporting each
            // row after it.
            QCOMPARE(log.lines.filter("Error on reading TIFF row").size(), 1);
            QVERIFY(log.lines.filter("Error on reading TIFF row").first().contains("cut.tif"));
        }
    }

    // The content picks the reader. A TIFF named .img still reads as a TIFF, and a .tif name does
    // not help a file of other bytes.
    void nameDecidesNothing()
    {
        TiffLayout s;
        s.bigEndian = true;
        QVERIFY(writeTiff(tmp("looks-like.img"), s));
        TiffData d;
        MessageLog log(true);
        QVERIFY(d.readFile(tmp("looks-like.img")));
        QCOMPARE(int(d.type), 0);
        QVERIFY(writeBytes(tmp("image.tif"), "XXXXXXXXXXXXXXXXXXXXX"));
        TiffData u;
        QVERIFY(!u.readFile(tmp("image.tif")));
    }

    void nonAsciiName()
    {
        // The bytes are UTF-8 for two non-ASCII letters. A hex escape runs on as long as hex
        // digits follow, so the hyphens and the dot also end each one where it should.
        const QString path = tmp(QString::fromUtf8("bild-\xC3\xA9-\xE6\x97\xA5.tif"));
        QVERIFY(writeTiff(path, TiffLayout()));
        TiffData d;
        MessageLog log(true);
        QVERIFY(d.readFile(path));
        QCOMPARE(d.value(1, 1), expectedValue(U16, 1, 1));
    }

    void detectionMessages()
    {
        // 14 bytes are too few for the type check, although they start like a little-endian TIFF.
        // The 16-byte file in itexBadFiles gets past this point and fails later with (3).
        QVERIFY(writeBytes(tmp("short.bin"), QByteArray(14, 'I')));
        MessageLog log(true);
        TiffData a;
        QVERIFY(!a.readFile(tmp("short.bin")));
        QVERIFY(log.contains("Error on reading file (1)"));
        TiffData b;
        QVERIFY(!b.readFile(tmp("missing.tif")));
        QVERIFY(log.contains("Can not open (1)"));
        // The odd start value shows that a failed call leaves the caller's count untouched.
        int frames = -7;
        QVERIFY(!TiffData::itexFrameCount(tmp("missing.img"), frames));
        QVERIFY(log.contains("Check File Type (ITEX):: Can not open"));
        QCOMPARE(frames, -7);
    }

    void itexFixtures()
    {
        MessageLog log(true);
        TiffData d;
        QVERIFY(d.readFile(lumoratest::dataPath("itex_u16.img")));
        QCOMPARE(int(d.type), 2);
        QCOMPARE(d.width, 4);
        QCOMPARE(d.height, 3);
        QCOMPARE(d.offX, 100);
        QCOMPARE(d.offY, 200);
        QCOMPARE(d.bytesPerPixel, short(2));
        QCOMPARE(d.expTimeMS, 0.5);
        QCOMPARE(d.value(3, 2), 2031.0);
        QCOMPARE(d.min, 1.0);
        QCOMPARE(d.max, 2031.0);

        const QString multi = lumoratest::dataPath("itex_u32_3frames.img");
        int frames = 0;
        QVERIFY(TiffData::itexFrameCount(multi, frames));
        QCOMPARE(frames, 3);
        for (int k = 0; k < 3; ++k) {
            TiffData f;
            QVERIFY(f.readFile(multi, nullptr, k));
            QCOMPARE(int(f.type), 3);
            QCOMPARE(f.frameNo, k);
            QCOMPARE(f.expTimeMS, 2500.0);
            // Frame 2, for example, gives 70000 + 200000 + 12 = 270012. All the values lie above
            // 65535, so a reader that dropped the upper half of a pixel would be caught.
            QCOMPARE(f.value(2, 1), 70000.0 + 100000 * k + 10 + 2);
        }
        TiffData beyond;
        // Frames count from 0, so 3 is the first one past the end of this three-frame file.
        QVERIFY(!beyond.readFile(multi, nullptr, 3));
        QVERIFY(log.contains("invalid file size. expected (h,w) = "));
        QVERIFY(log.contains("Error on reading (2)"));
        QCOMPARE(int(beyond.type), 5);
        QVERIFY(beyond.rows.isEmpty());
        int notItex = 5;
        QVERIFY(!TiffData::itexFrameCount(lumoratest::dataPath("ctimage.txt"), notItex));
        QCOMPARE(notItex, 5);
    }

    void itexExposure_data()
    {
        QTest::addColumn<QByteArray>("comment");
        QTest::addColumn<double>("ms");
        // The unit decides the factor: us divides by 1000, ms and msec stay as they are, and s or
        // no unit multiplies by 1000. The match is case-sensitive, so "US" is not taken for
        // microseconds and its 10 stays 10.
        QTest::newRow("500 us,") << QByteArray("ExposureTime=500 us, x=1") << 0.5;
        QTest::newRow("2.5,") << QByteArray("a=b,ExposureTime=2.5,") << 2500.0;
        QTest::newRow("40 msec") << QByteArray("ExposureTime=40 msec") << 40.0;
        QTest::newRow("7 ms") << QByteArray("ExposureTime= 7 ms ,") << 7.0;
        QTest::newRow("3 s") << QByteArray("ExposureTime=3 s") << 3000.0;
        QTest::newRow("no key") << QByteArray("Gain=4") << 100.0;
        // The key is there but its text is no number, so the result is 0 and not the default of
        // 100, and the time still counts as recorded.
        QTest::newRow("not a number") << QByteArray("ExposureTime=abc,") << 0.0;
        QTest::newRow("US is not us") << QByteArray("ExposureTime=10 US") << 10.0;
    }
    void itexExposure()
    {
        QFETCH(QByteArray, comment);
        QFETCH(double, ms);
        QVERIFY(writeBytes(tmp("e.img"), itexFile(2, 2, 1, 1, comment, 0, 0,
                                                  [](int, int x, int y) { return x + y; })));
        TiffData d;
        // Set beforehand so that the row without the key proves that reading resets it.
        d.expTimeRecorded = true;
        MessageLog log(true);
        QVERIFY(d.readFile(tmp("e.img")));
        QCOMPARE(d.expTimeMS, ms);
        // only the key says the file records a time; the default does not
        QCOMPARE(d.expTimeRecorded, comment.contains("ExposureTime="));
    }

    void itexFrameOffsets()
    {
        const QByteArray comment(100, 'c');
        QVERIFY(writeBytes(tmp("f.img"), itexFile(10, 10, 2, 3, comment, 0, 0,
                                                  [](int k, int x, int y) { return 1000 * k + 10 * y + x; })));
        TiffData h;
        h.frameNo = 2;
        // 64 header bytes + 100 comment bytes + 2 frames of 10 x 10 x 2 + 64 bytes = 164 + 528 =
        // 692. The frame number must be set on the record before the header is read, as the offset
        // depends on it.
        QCOMPARE(h.readItexHeader(tmp("f.img")), qint64(692));
        TiffData d;
        MessageLog log(true);
        QVERIFY(d.readFile(tmp("f.img"), nullptr, 2));
        QCOMPARE(d.value(0, 0), 2000.0);
        QCOMPARE(d.value(9, 9), 2099.0);

        // one byte per pixel: the offsets use 1 byte, the rows are read as 16-bit pixels
        QByteArray one = itexFile(2, 2, 0, 1, "", 0, 0, [](int, int, int) { return 0; }, 0);
        one.append(QByteArray::fromHex("01020304050607080000"));
        QVERIFY(writeBytes(tmp("b1.img"), one));
        TiffData b;
        QVERIFY(b.readFile(tmp("b1.img")));
        QCOMPARE(b.bytesPerPixel, short(1));
        QCOMPARE(int(b.type), 2);
        // Pixel 1 takes bytes 03 04, low byte first, giving 0x0403. Four one-byte pixels would
        // need only four bytes, but reading them as 16-bit takes eight.
        QCOMPARE(b.value(1, 0), double(0x0403));
        QCOMPARE(b.value(1, 1), double(0x0807));
    }

    void itexBadFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const auto v = [](int, int x, int y) { return quint32(x + y); };
        const QByteArray good = itexFile(8, 8, 2, 1, "ExposureTime=1,", 0, 0, v);
        // The comment has 15 characters. The cut drops the 64 bytes after the frame and the last 3
        // bytes of the frame itself.
        QTest::newRow("cut in the frame") << good.left(64 + 15 + 8 * 8 * 2 - 3)
                                          << "invalid file size. expected (h,w) = ";
        QTest::newRow("cut in a 4-byte frame")
            << itexFile(8, 8, 4, 1, "", 0, 0, v).left(64 + 100) << "Error on reading (2)";
        // 16 bytes hold all the numeric fields but not the full 64-byte header.
        QTest::newRow("header only, 16 bytes") << good.left(16) << "Error on reading (3)";
        QTest::newRow("no pixels") << itexFile(0, 5, 2, 1, "", 0, 0, v) << "without pixels";
        // Zero frames keep the test file tiny; the size is refused from the header alone. 65535
        // squared is 4294836225 pixels, and twice that in bytes no longer fits in 32 bits.
        QTest::newRow("65535 squared") << itexFile(65535, 65535, 2, 0, "", 0, 0, v) << "too large";
        // Bytes 2 and 3 hold the comment length, which now claims 65535 bytes.
        QTest::newRow("comment longer than file")
            << itexFile(2, 2, 2, 1, "", 0, 0, v).replace(2, 2, QByteArray("\xff\xff", 2))
            << "invalid file size";
    }
    void itexBadFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QVERIFY(writeBytes(tmp("bad.img"), bytes));
        TiffData d;
        MessageLog log(true);
        QVERIFY(!d.readFile(tmp("bad.img")));
        QVERIFY2(log.contains(message), qPrintable(log.lines.join('\n')));
        QCOMPARE(int(d.type), 5);
        QVERIFY(d.rows.isEmpty());
    }

    void itexShortHeaderFieldsAreZero()
    {
        // The explicit length is needed because the text contains zero bytes. The 12 bytes end
        // just after the second offset field, before the file type at byte 12.
        QByteArray h("IM\x05\x00\x03\x00\x02\x00\x07\x00\x09\x00", 12);
        QVERIFY(writeBytes(tmp("h12.img"), h));
        TiffData d;
        MessageLog log(true);
        QVERIFY(d.readItexHeader(tmp("h12.img")) > 0);
        QCOMPARE(d.width, 3);
        QCOMPARE(d.height, 2);
        QCOMPARE(d.offX, 7);
        QCOMPARE(d.offY, 9);
        QCOMPARE(d.bytesPerPixel, short(1));  // missing file type reads as 0
        // Nine bytes cut the field at byte 8 in half. Such a header is refused with a return value
        // of 0, whereas a missing file type is tolerated.
        QVERIFY(writeBytes(tmp("h9.img"), h.left(9)));
        TiffData e;
        QCOMPARE(e.readItexHeader(tmp("h9.img")), qint64(0));
        QVERIFY(log.contains("Error on reading (4)"));
    }

    void textImage()
    {
        TiffData d;
        MessageLog log(true);
        QVERIFY(d.readFile(lumoratest::dataPath("ctimage.txt")));
        QCOMPARE(int(d.type), 4);
        QCOMPARE(d.width, 10);
        QCOMPARE(d.height, 5);
        QCOMPARE(d.expTimeMS, 100.0);
        QCOMPARE(d.value(0, 0), 0.0);  // -0.2
        // Text values are multiplied by 500, so 0.004 becomes 2. Negative values and lines without
        // a usable number become 0.
        QCOMPARE(d.value(1, 0), 2.0);  // 0.004
        QCOMPARE(d.value(2, 0), 0.0);  // nan
        QCOMPARE(d.value(3, 0), 0.0);  // two items only
        // Compared in single precision, since scaling a decimal fraction need not give an exact
        // whole number.
        QCOMPARE(float(d.value(4, 0)), 4.0f);
        QCOMPARE(float(d.value(9, 4)), 49.0f);
        QCOMPARE(d.min, 0.0);
        QCOMPARE(float(d.max), 49.0f);
    }

    void textImageRepairsNothing()
    {
        ErrPoints eps;
        eps.append(1, 0);
        eps.use = true;
        const bool was = globalErrPoints.use;
        // Both use flags are on, so the unchanged pixel can't be put down to a switched-off
        // repair. The global flag is restored below because other tests read it.
        globalErrPoints.use = true;
        TiffData d;
        MessageLog log(true);
        QVERIFY(d.readFile(lumoratest::dataPath("ctimage.txt"), &eps));
        globalErrPoints.use = was;
        QCOMPARE(d.value(1, 0), 2.0);
    }

    void badTextImages_data()
    {
        QTest::addColumn<QByteArray>("text");
        const QByteArray head = "#QNVR-CTImg\n# RANGE_X0 = 0\n# RANGE_Y0 = 0\n# RANGE_Y1 = 1\n";
        QTest::newRow("X0 = X1") << head + "# RANGE_X1 = 0\n\n0 0 1\n0 1 1\n";
        // These limits don't fit an int, so they must be rejected before any conversion. The
        // 2000000000 further down does fit, and is refused although the conversion works.
        QTest::newRow("X1 1e12") << head + "# RANGE_X1 = 1e12\n0 0 1\n";
        QTest::newRow("X1 1e300") << head + "# RANGE_X1 = 1e300\n0 0 1\n";
        QTest::newRow("X1 inf is not a number") << head + "# RANGE_X1 = inf\n0 0 1\n";
        QTest::newRow("X1 huge in range") << head + "# RANGE_X1 = 2000000000\n0 0 1\n";
        // X from 0 to 2 and Y from 0 to 1 make 3 x 2 = 6 pixels, but only four lines follow.
        QTest::newRow("too few lines") << head + "# RANGE_X1 = 2\n0 0 1\n1 0 1\n2 0 1\n0 1 1\n";
        QTest::newRow("no ranges") << QByteArray("#QNVR-CTImg\n1 2 3\n");
    }
    void badTextImages()
    {
        QFETCH(QByteArray, text);
        QVERIFY(writeBytes(tmp("bad.txt"), text));
        TiffData d;
        MessageLog log(true);
        QVERIFY(!d.readFile(tmp("bad.txt")));
        QCOMPARE(int(d.type), 5);
        QVERIFY(d.rows.isEmpty());
        QVERIFY(!log.lines.isEmpty());
    }

    void textImageHeaderCount()
    {
        // Keys match in any case and with quotes around them, and fractions are cut off: 1.9
        // becomes 1 and 3.99 becomes 3. Both ends count, so the width is 3 - 1 + 1 = 3 and the
        // height 0 - (-1) + 1 = 2.
        const QByteArray text = "#QNVR-CTImg\n# range_x0 = 1.9\n# \"RANGE_X1\" = 3.99\n"
                                "# RANGE_Y0 = -1\n# RANGE_Y1 = 0\n1 -1 0.002\n2 -1 1e40\n"
                                "3 -1 -inf\n1 0 0.01\n2 0 x\n3 0 1 2\n";
        QVERIFY(writeBytes(tmp("t.txt"), text));
        TiffData d;
        // The result counts the header lines, the marker line included: one marker and four
        // ranges.
        QCOMPARE(d.readCtImageHeader(tmp("t.txt")), 5);
        QCOMPARE(d.width, 3);
        QCOMPARE(d.height, 2);
        MessageLog log(true);
        QVERIFY(d.readFile(tmp("t.txt")));
        QCOMPARE(d.value(0, 0), 1.0);
        QCOMPARE(d.value(1, 0), 0.0);  // beyond single precision
        QCOMPARE(d.value(2, 0), 0.0);
        QCOMPARE(d.value(0, 1), 5.0);
        QCOMPARE(d.value(1, 1), 0.0);
        // The fourth item on the line is ignored; the third is 1 and scales to 500.
        QCOMPARE(d.value(2, 1), 500.0);
    }

    void repairWhileReading()
    {
        // ITEX: the record's own list decides; positions are detector positions
        QVERIFY(writeBytes(tmp("r.img"), itexFile(3, 3, 2, 1, "", 100, 200, [](int, int x, int y) {
                               return quint32(x == 1 && y == 1 ? 900 : 10);
                           })));
        ErrPoints own;
        // With the frame offset of (100, 200), detector position (101, 201) is pixel (1, 1), the
        // one holding 900. All its neighbours are 10, so the repaired value is 10 as well.
        own.append(101, 201);
        own.use = true;
        MessageLog log(true);
        TiffData a;
        QVERIFY(a.readFile(tmp("r.img"), &own));
        QCOMPARE(a.value(1, 1), 10.0);
        QCOMPARE(a.max, 900.0);  // range from before the repair
        own.use = false;
        TiffData b;
        QVERIFY(b.readFile(tmp("r.img"), &own));
        QCOMPARE(b.value(1, 1), 900.0);

        // TIFF: the global use flag decides, with the record's own list
        QVERIFY(writeTiff(tmp("r.tif"), TiffLayout()));
        ErrPoints hot;
        hot.append(0, 0);
        const bool was = globalErrPoints.use;
        globalErrPoints.use = false;
        TiffData probe;
        QVERIFY(probe.readFile(tmp("r.tif")));
        QCOMPARE(probe.value(0, 0), 7.0);
        hot.use = true;  // the record's own flag does not start a TIFF repair
        TiffData notFixed;
        QVERIFY(notFixed.readFile(tmp("r.tif"), &hot));
        QCOMPARE(notFixed.value(0, 0), 7.0);
        hot.use = false;
        globalErrPoints.use = true;
        TiffData fixed;
        QVERIFY(fixed.readFile(tmp("r.tif"), &hot));
        globalErrPoints.use = was;
        // The corner has three neighbours: 17 to the right, 1007 below and 1017 on the diagonal.
        // Their mean is 2041 / 3 = 680.33, cut to 680.
        QCOMPARE(fixed.value(0, 0), double(int((17.0 + 1007 + 1017) / 3)));  // stored as u16
        // As with ITEX, the range comes from before the repair, so the replaced 7 is still the
        // minimum.
        QCOMPARE(fixed.min, 7.0);
    }

    // Reading builds no display image on any thread: the image display builds one for
    // the record it shows, and a loader thread must not touch the colour bar.
    void readingBuildsNoDisplayImage()
    {
        ColorBar bar;
        // With a colour bar in place, a missing display image can't be explained by the lack of
        // one.
        mainColorBar = &bar;
        MessageLog log(true);
        TiffData gui;
        QVERIFY(gui.readFile(lumoratest::dataPath("itex_u16.img")));
        QVERIFY(!gui.dispImage);
        TiffData worker;
        bool ok = false;
        // The thread object is declared after the record and the flag that its lambda refers to,
        // so it is destroyed before them.
        std::unique_ptr<QThread> t(QThread::create([&] {
            ok = worker.readFile(lumoratest::dataPath("itex_u16.img"));
        }));
        t->start();
        // Waiting also makes the worker's results visible here, so ok and the record can be read
        // without a lock.
        QVERIFY(t->wait(10000));
        mainColorBar = nullptr;
        QVERIFY(ok);
        QVERIFY(!worker.dispImage);
    }

    // Every fixture cut at every length, and every header byte mutated: no crash, no UB,
    // and either a whole record or nothing.
    void sweep()
    {
        QStringList files;
        for (const char* f : {"tiff/u16_II_r1.tif", "tiff/u16_MM_r7.tif", "tiff/u16_MM_lzw.tif",
                              "tiff/s16_MM_r3.tif", "tiff/u32_II_r4.tif", "tiff/f32_MM_r5.tif",
                              "tiff/u16_tiled.tif", "tiff/gray2x8_separate.tif", "tiff/rgb8.tif",
                              "itex_u16.img", "itex_u32_3frames.img", "ctimage.txt"})
            files << lumoratest::dataPath(f);
        TiffLayout s;
        s.exif = true;
        QVERIFY(writeTiff(tmp("sweep-exif.tif"), s));
        files << tmp("sweep-exif.tif");
        QuietTiff quiet;
        // Held by pointer so that the log can be ended before the summary line is printed.
        auto log = std::make_unique<MessageLog>(true);
        ErrPoints eps;
        eps.append(1, 1);
        eps.use = true;
        const QString path = tmp("sweep.bin");
        int reads = 0, accepted = 0;
        for (const QString& file : files) {
            const QByteArray full = fileBytes(file);
            QVERIFY(!full.isEmpty());
            // The cuts run from an empty file to one byte short of the whole. Some of them may
            // still read successfully, so the sweep asks only for a consistent record.
            for (int cut = 0; cut < full.size(); ++cut) {
                QVERIFY(writeBytes(path, full.left(cut)));
                for (int frame : {0, 1}) {
                    TiffData d;
                    const bool ok = d.readFile(path, &eps, frame);
                    checkConsistent(d, ok);
                    ++reads;
                    accepted += ok;
                }
            }
            const int header = qMin<int>(int(full.size()), 160);
            for (int pos = 0; pos < header; ++pos) {
                // Zero, all bits set, top bit flipped, and one more, where 0xff wraps to 0.
                // Between them they turn sizes, counts and offsets into empty, huge and slightly
                // wrong ones. A value may equal the original byte; that read then simply repeats
                // the intact file.
                for (uchar v : {uchar(0x00), uchar(0xff), uchar(full[pos] ^ 0x80), uchar(full[pos] + 1)}) {
                    QByteArray m = full;
                    m[pos] = char(v);
                    QVERIFY(writeBytes(path, m));
                    TiffData d;
                    const bool ok = d.readFile(path, &eps, 0);
                    checkConsistent(d, ok);
                    if (ok) {
                        // Reading up to the declared width and height makes a row that is too
                        // short show up under a memory checker.
                        double sum = 0;  // touch every pixel
                        for (int y = 0; y < d.height; ++y)
                            for (int x = 0; x < d.width; ++x)
                                sum += d.value(x, y);
                        Q_UNUSED(sum);
                    }
                    ++reads;
                    accepted += ok;
                }
            }
        }
        // The log swallows messages while it lives, so it has to go before qInfo can print.
        log.reset();
        qInfo() << "sweep:" << reads << "reads," << accepted << "accepted";
        // Guards against a sweep that passes only because it hardly ran, for instance after
        // fixtures have shrunk.
        QVERIFY(reads > 10000);
    }
};

LUMORA_TEST_MAIN(TstImageReaders)
#include "tst_ImageReaders.moc"
