/*
 * Checks how LoadTiff turns a request, a list of paths with skip, cut, serial and error-point
 * arguments, into loaded images and a finish signal. Helpers write small files into a temporary
 * folder: list file k holds 100 + k and ITEX frame f holds 1000 + f, so a pixel value identifies
 * what was read. A test wires a loader to a Sink, issues requests and then runs the event loop,
 * because results arrive through it and not inside the call. The tests then compare what the Sink
 * recorded: positions, totals, serials, finishes and failed files. Debug messages a test expects
 * have to be registered before the loop runs.
 */
#include "TestCommon.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <limits>
#include <tiffio.h>

#include "BatchKeywords.h"
#include "ErrPoints.h"
#include "LoadTiff.h"
#include "TiffData.h"

namespace {
// A 16-bit grey TIFF of one constant value.
bool writeTiff(const QString& path, quint16 value, int w = 4, int h = 3)
{
    TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(w));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(h));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // One strip holds the whole image, so the rows written below all go into strip 0.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(h));
    QList<quint16> row(w, value);
    bool ok = true;
    // After a failed row the short circuit skips further writes, but the loop still ends at
    // TIFFClose, so the handle is released on failure too.
    for (int y = 0; y < h; ++y)
        ok = ok && TIFFWriteScanline(t, row.data(), uint32_t(y), 0) >= 0;
    TIFFClose(t);
    return ok;
}

// An ITEX file of 16-bit pixels: frame f holds 1000 + f, with 5000 at (1, 1) when hot.
bool writeItex(const QString& path, int frames, bool hot = false, int w = 4, int h = 4)
{
    // These 18 bytes sit between the 64-byte header and the first frame. Changing the text moves
    // every frame, and unreadableFramesNameTheirFileOnce has the 18 written into its cut position.
    const QByteArray comment("ExposureTime=0.05,");
    QByteArray head(64, '\0');
    // Writes a 16-bit little-endian header field at a byte offset. The cast keeps the low 16 bits,
    // so sizes and frame counts must stay below 65536.
    auto put = [&head](int off, int v) { qToLittleEndian<quint16>(quint16(v), head.data() + off); };
    head[0] = 'I';
    head[1] = 'M';
    put(2, comment.size());
    put(4, w);
    put(6, h);
    put(12, 2);
    put(14, frames);
    QByteArray data = head + comment;
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                char px[2];
                // The hot pixel is written into every frame, so a repair can be checked on any of
                // them. Around it, frame f is uniformly 1000 + f, which makes the repaired value
                // predictable.
                qToLittleEndian<quint16>(quint16((hot && x == 1 && y == 1) ? 5000 : 1000 + f), px);
                data.append(px, 2);
            }
        }
        // Each frame is followed by 64 zero bytes. With 4 x 4 pixels a frame takes 32 + 64 = 96
        // bytes, so frame 0 starts at byte 82 and frame 1 at byte 178.
        data.append(QByteArray(64, '\0'));
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// What is left of one received image. The fields are copied out of the record, so they stay usable
// after the Sink has deleted it.
struct Got
{
    int fNo;
    int total;
    int serial;
    double value;
    QString file;
};

// Receives a loader's images the way the main window does, dropping stale serials.
class Sink : public QObject
{
    Q_OBJECT
public:
    QList<Got> images;
    QList<int> finishes;
    QStringList notLoaded;   // "origin file", origin 0 window, 1 batch
    // Filled only when keep is set; the Sink owns these records and deletes them in its
    // destructor, so pointers taken from here must not outlive it.
    QList<TiffData*> keptRecords;
    int current = -1; // the serial of the stack; -1 takes every image
    int dropped = 0;
    bool keep = false;
    // Runs at the end of onLoaded, when the image is already counted in images and, without keep,
    // its record is already deleted. Dropped images do not trigger it.
    std::function<void()> afterImage;

    ~Sink() override { qDeleteAll(keptRecords); }

    QList<int> fNos() const
    {
        QList<int> l;
        for (const Got& g : images)
            l << g.fNo;
        return l;
    }

public slots:
    void onLoaded(TiffData* d, int fNo, int total, int serial)
    {
        // The slot owns the record it receives, so a stale one has to be deleted here before
        // returning or it would leak.
        if (current >= 0 && serial != current) {
            ++dropped;
            delete d;
            return;
        }
        images << Got{fNo, total, serial, d->value(0, 0), d->fileName};
        if (keep)
            keptRecords << d;
        else
            delete d;
        if (afterImage)
            afterImage();
    }
    // The finish signal carries no serial, so nothing is filtered here: a finish from an abandoned
    // request would show up in the list and fail the comparison.
    void onFinish(EX_CMD_ID id) { finishes << int(id); }
    void onNotLoaded(const QString& file, LoadOrigin origin)
    {
        // The path is substituted last, so a "%1" inside a file name is not taken for a
        // placeholder.
        notLoaded << QStringLiteral("%1 %2").arg(origin == LoadOrigin::Batch ? 1 : 0).arg(file);
    }
};

// Sends requests across threads as the main window does.
class Driver : public QObject
{
    Q_OBJECT
signals:
    // The parameters mirror those of LoadTiff::loadTiffs, so the signal can be connected to it
    // directly. An emit that leaves out origin still delivers LoadOrigin::Window to the slot,
    // since the signal passes all its arguments on.
    void request(const QStringList& files, bool ignoreLive, int skip, int cutFirst, int cutLast,
                 ErrPointsCopy errPs, ErrPointsCopy globalErrPs, EX_CMD_ID id, int serial,
                 LoadOrigin origin = LoadOrigin::Window);
};

// The connections use the default type, so delivery depends on threads. A loader in the Sink's
// thread calls the slots directly, within its own emit; one moved to another thread has its
// signals queued to the Sink's thread, which is why the Sink needs no lock.
void connectSink(LoadTiff& loader, Sink& sink)
{
    QObject::connect(&loader, &LoadTiff::loaded, &sink, &Sink::onLoaded);
    QObject::connect(&loader, &LoadTiff::finishLoadFiles, &sink, &Sink::onFinish);
    QObject::connect(&loader, &LoadTiff::notLoaded, &sink, &Sink::onNotLoaded);
}

// Runs the event loop until the sink has a completion, then lets stray steps run out.
bool runToFinish(Sink& sink, int finishes = 1)
{
    // The 10 second limit turns a finish that does not come into a failed check instead of a hang.
    QDeadlineTimer deadline(10000);
    while (sink.finishes.size() < finishes && !deadline.hasExpired())
        QTest::qWait(5);
    // Without this extra wait a surplus finish or a late image could arrive after the checks and
    // go unnoticed.
    QTest::qWait(50);
    return sink.finishes.size() == finishes;
}

// Stands in the error-point arguments of tests that do not look at pixel repair.
const ErrPointsCopy noCopy;
}

// Qt Test runs the private slots in the order declared, initTestCase first, and calls a test once
// for each row added by the slot of the same name ending in _data.
class TestLoadTiff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void walk_data();
    void walk();
    void liveFiles_data();
    void liveFiles();
    void badFile_data();
    void badFile();
    void unreadableFramesNameTheirFileOnce();
    void multiFrame_data();
    void multiFrame();
    void backToBack();
    void stopMidLoad_data();
    void stopMidLoad();
    void stopOnly();
    void errPointsCopies();
    void framesUseGlobalCopy_data();
    void framesUseGlobalCopy();
    void twoLoadersOnThreads();

private:
    QStringList tiffs(const QString& sub, int n);
    // Shared by all tests and removed with its contents when the test object is destroyed. Files
    // therefore persist from one test or row to the next, which is why most tests use a subfolder
    // or file name of their own.
    QTemporaryDir dir;
};

void TestLoadTiff::initTestCase()
{
    QVERIFY(dir.isValid());
}

// n TIFF files in a folder of their own; file k holds 100 + k.
QStringList TestLoadTiff::tiffs(const QString& sub, int n)
{
    QDir(dir.path()).mkpath(sub);
    QStringList l;
    for (int k = 0; k < n; ++k) {
        const QString p = dir.filePath(QStringLiteral("%1/f%2.tif").arg(sub).arg(k));
        // A file already there is reused, so rows sharing a folder write it once: after the 7-file
        // row of walk, a 3-file row just gets the first three paths. A failed write returns an
        // empty list, which callers see as a wrong size.
        if (!QFile::exists(p) && !writeTiff(p, quint16(100 + k)))
            return {};
        l << p;
    }
    return l;
}

void TestLoadTiff::walk_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("skip");
    QTest::addColumn<int>("cutFirst");
    QTest::addColumn<int>("cutLast");
    QTest::addColumn<QList<int>>("expected");

    // Of indices 0 to 6, the cuts leave 2 to 5, and a step of 2 from the first one left gives 2
    // and 4.
    QTest::newRow("cut and skip") << 7 << 2 << 2 << 1 << QList<int>{2, 4};
    QTest::newRow("all") << 3 << 1 << 0 << 0 << QList<int>{0, 1, 2};
    // The step lands exactly on the last index, 4, which must still be loaded.
    QTest::newRow("skip reaches the last") << 5 << 2 << 0 << 0 << QList<int>{0, 2, 4};
    QTest::newRow("empty list") << 0 << 1 << 0 << 0 << QList<int>{};
    QTest::newRow("cuts cover the list") << 4 << 1 << 3 << 2 << QList<int>{};
    QTest::newRow("fewer than cutFirst") << 2 << 1 << 5 << 0 << QList<int>{};
    // Out-of-range arguments are expected to act like skip 1 and no cuts.
    QTest::newRow("skip 0, negative cuts") << 3 << 0 << -1 << -4 << QList<int>{0, 1, 2};
    // Adding this step to an index above 0 would overflow an int; the row expects the first file
    // and then a normal end.
    QTest::newRow("skip INT_MAX") << 3 << std::numeric_limits<int>::max() << 0 << 0
                                  << QList<int>{0};
    QTest::newRow("cutFirst INT_MAX") << 3 << 1 << std::numeric_limits<int>::max() << 0
                                      << QList<int>{};
}

void TestLoadTiff::walk()
{
    QFETCH(int, n);
    QFETCH(int, skip);
    QFETCH(int, cutFirst);
    QFETCH(int, cutLast);
    QFETCH(QList<int>, expected);

    const QStringList files = tiffs(QStringLiteral("walk"), n);
    QCOMPARE(files.size(), n);
    LoadTiff loader;
    Sink sink;
    connectSink(loader, sink);
    bool busyWhileLoading = true;
    // A single idle reading during an image makes the flag false for good. In rows that load
    // nothing the flag simply keeps its initial true.
    sink.afterImage = [&] { busyWhileLoading = busyWhileLoading && loader.isBusy(); };
    QVERIFY(!loader.isBusy());
    loader.loadTiffs(files, true, skip, cutFirst, cutLast, noCopy, noCopy, EX_LOAD_I1_FILES, 7);
    // Nothing happens inside the request itself, not even for an empty list.
    QVERIFY(sink.finishes.isEmpty());
    QVERIFY(runToFinish(sink));
    QCOMPARE(sink.finishes, QList<int>{EX_LOAD_I1_FILES});
    QCOMPARE(sink.fNos(), expected);
    for (const Got& g : sink.images) {
        // total is the length of the requested list, not the number of images delivered: the first
        // row gives 7 with each of its two images.
        QCOMPARE(g.total, n);
        QCOMPARE(g.serial, 7);
        QCOMPARE(g.value, 100.0 + g.fNo);
        QCOMPARE(g.file, files.at(g.fNo));
    }
    QVERIFY(busyWhileLoading);
    QVERIFY(!loader.isBusy());
}

void TestLoadTiff::liveFiles_data()
{
    QTest::addColumn<bool>("ignoreLive");
    QTest::addColumn<QList<int>>("expected");
    // Both "Live" as a folder and "Live" at the end of a base name are skipped, while "live.tif"
    // stays because the match is case-sensitive. The survivor keeps its list position, so fNo is 1
    // and not 0.
    QTest::newRow("ignored") << true << QList<int>{1};
    QTest::newRow("not ignored") << false << QList<int>{0, 1, 2};
}

void TestLoadTiff::liveFiles()
{
    QFETCH(bool, ignoreLive);
    QFETCH(QList<int>, expected);
    // writeTiff does not create folders, so the one for the first file has to exist beforehand.
    QDir(dir.path()).mkpath(QStringLiteral("x/Live"));
    const QStringList files{dir.filePath(QStringLiteral("x/Live/a.tif")),
                            dir.filePath(QStringLiteral("live.tif")),
                            dir.filePath(QStringLiteral("bLive.tif"))};
    for (const QString& f : files)
        QVERIFY(writeTiff(f, 7));
    LoadTiff loader;
    Sink sink;
    connectSink(loader, sink);
    loader.loadTiffs(files, ignoreLive, 1, 0, 0, noCopy, noCopy, EX_LOAD_I0_FILES, 1);
    QVERIFY(runToFinish(sink));
    QCOMPARE(sink.fNos(), expected);
    QCOMPARE(sink.finishes, QList<int>{EX_LOAD_I0_FILES});
}

void TestLoadTiff::badFile_data()
{
    QTest::addColumn<QString>("bad");
    QTest::addColumn<bool>("batch");
    // The batch column varies between rows so that both origins are seen coming back with the
    // failed file.
    QTest::newRow("missing") << dir.filePath(QStringLiteral("no-such-file.tif")) << true;
    QTest::newRow("14 bytes") << lumoratest::dataPath(QStringLiteral("loader/short14.tif")) << false;
    QTest::newRow("unknown format") << lumoratest::dataPath(QStringLiteral("loader/unknown.img"))
                                    << true;
}

void TestLoadTiff::badFile()
{
    QFETCH(QString, bad);
    QFETCH(bool, batch);
    QStringList files = tiffs(QStringLiteral("bad"), 3);
    files[1] = bad;
    LoadTiff loader;
    Sink sink;
    connectSink(loader, sink);
    // Qt Test fails the test if a registered message does not appear, so this also checks that the
    // failure is logged. The path is escaped because characters such as the dot have a meaning in
    // a pattern.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression(QStringLiteral("^Can not load \"%1\"$")
                                                .arg(QRegularExpression::escape(bad))));
    loader.loadTiffs(files, true, 1, 0, 0, noCopy, noCopy, EX_LOAD_I1_FILES, 1,
                     batch ? LoadOrigin::Batch : LoadOrigin::Window);
    QVERIFY(runToFinish(sink));
    // The bad file leaves a gap in the numbering; the file after it keeps position 2, and the
    // request still finishes.
    QCOMPARE(sink.fNos(), (QList<int>{0, 2}));
    QCOMPARE(sink.finishes, QList<int>{EX_LOAD_I1_FILES});
    // The name as requested, with the request's origin.
    QCOMPARE(sink.notLoaded, QStringList{QStringLiteral("%1 %2").arg(batch ? 1 : 0).arg(bad)});
}

void TestLoadTiff::unreadableFramesNameTheirFileOnce()
{
    const QString itex = dir.filePath(QStringLiteral("cut.img"));
    QVERIFY(writeItex(itex, 5));
    // Cut short: frame 0 stays whole, the later frames cannot be read.
    QFile f(itex);
    // The new length is 146 bytes. Frame 0 ends at byte 114, and the cut falls inside the 64 zero
    // bytes after it, before frame 1 would start at 178.
    QVERIFY(f.resize(64 + 18 + 2 * 32));
    LoadTiff loader;
    Sink sink;
    connectSink(loader, sink);
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("It must be multi data file \"%1\"").arg(itex)));
    // Each of the four missing frames logs its own message, yet notLoaded below must hold the file
    // just once.
    for (int fNo = 1; fNo < 5; fNo++)
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Can not load frame %1 of \"%2\"")
                                                        .arg(fNo).arg(itex)));
    loader.loadTiffs({itex}, true, 1, 0, 0, noCopy, noCopy, EX_LOAD_I1_FILES, 4, LoadOrigin::Batch);
    QVERIFY(runToFinish(sink));
    QCOMPARE(sink.fNos(), QList<int>{0});
    QCOMPARE(sink.notLoaded, QStringList{"1 " + itex});
}

void TestLoadTiff::multiFrame_data()
{
    QTest::addColumn<int>("framesInFile");
    QTest::addColumn<int>("position"); // of the ITEX file among three TIFFs' places
    QTest::addColumn<int>("skip");
    QTest::addColumn<int>("cutFirst");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<int>("total");

    QTest::newRow("5 frames, skip 2") << 5 << 0 << 2 << 0 << QList<int>{0, 2, 4} << 5;
    // The ITEX file is at position 1 because cutFirst drops file 0, which makes it the first file
    // read. All five of its frames are still expected, so the cut counts files and not frames.
    QTest::newRow("cuts do not apply to frames") << 5 << 1 << 1 << 1
                                                 << QList<int>{0, 1, 2, 3, 4} << 5;
    // With a single frame the file counts as one list entry: total is 3 files and the TIFFs after
    // it are loaded as well.
    QTest::newRow("one frame is a plain file") << 1 << 0 << 1 << 0 << QList<int>{0, 1, 2} << 3;
}

void TestLoadTiff::multiFrame()
{
    QFETCH(int, framesInFile);
    QFETCH(int, position);
    QFETCH(int, skip);
    QFETCH(int, cutFirst);
    QFETCH(QList<int>, expected);
    QFETCH(int, total);

    QStringList files = tiffs(QStringLiteral("frames"), 3);
    const QString itex = dir.filePath(QStringLiteral("frames/stack%1.img").arg(framesInFile));
    QVERIFY(writeItex(itex, framesInFile));
    files[position] = itex;
    LoadTiff loader;
    Sink sink;
    connectSink(loader, sink);
    // Registered only for several frames, since a registered message that does not come would fail
    // the one-frame row.
    if (framesInFile > 1)
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("It must be multi data file \"%1\"").arg(itex)));
    loader.loadTiffs(files, true, skip, cutFirst, 0, noCopy, noCopy, EX_LOAD_I1_FILES, 3);
    QVERIFY(runToFinish(sink));
    QCOMPARE(sink.fNos(), expected);
    QCOMPARE(sink.finishes, QList<int>{EX_LOAD_I1_FILES});
    for (const Got& g : sink.images) {
        QCOMPARE(g.total, total);
        QCOMPARE(g.serial, 3);
        if (framesInFile > 1) {
            // Only frames: the other files of the request are not read.
            QCOMPARE(g.file, itex);
            // For a frame file fNo is the frame number, so the pixel value must follow it even
            // when skip leaves frames out.
            QCOMPARE(g.value, 1000.0 + g.fNo);
        }
    }
}

void TestLoadTiff::backToBack()
{
    const QStringList a = tiffs(QStringLiteral("a"), 3);
    const QStringList b = tiffs(QStringLiteral("b"), 2);
    LoadTiff loader;
    Sink sink;
    connectSink(loader, sink);
    loader.loadTiffs(a, true, 1, 0, 0, noCopy, noCopy, EX_LOAD_I1_FILES, 1);
    // Issued before the event loop has run, so the first request is still waiting. cutFirst 1
    // leaves only file 1 of b, the final 1 in the expected numbers.
    loader.loadTiffs(b, true, 1, 1, 0, noCopy, noCopy, EX_LOAD_I0_FILES, 2);
    QVERIFY(runToFinish(sink));
    QCOMPARE(sink.fNos(), (QList<int>{0, 1, 2, 1}));
    QCOMPARE(sink.images.at(2).file, a.at(2));
    QCOMPARE(sink.images.at(3).file, b.at(1));
    QCOMPARE(sink.images.at(3).serial, 2);
    QCOMPARE(sink.images.at(3).total, 2);
    // The images of both requests arrive, in order, but only the later request reports its finish.
    QCOMPARE(sink.finishes, QList<int>{EX_LOAD_I0_FILES});
}

void TestLoadTiff::stopMidLoad_data()
{
    QTest::addColumn<bool>("frames");
    QTest::newRow("list") << false;
    QTest::newRow("frame file") << true;
}

void TestLoadTiff::stopMidLoad()
{
    QFETCH(bool, frames);
    // This call also creates the stopA folder that six.img is written into.
    QStringList a = tiffs(QStringLiteral("stopA"), 5);
    if (frames) {
        const QString itex = dir.filePath(QStringLiteral("stopA/six.img"));
        QVERIFY(writeItex(itex, 6));
        a = QStringList{itex};
    }
    const QStringList b = tiffs(QStringLiteral("stopB"), 3);
    LoadTiff loader;
    Sink sink;
    connectSink(loader, sink);
    // From here on images of another serial are dropped, so a late image of A cannot be mistaken
    // for one of B.
    sink.current = 1;
    // After A's second image the stack is cleared and B requested, both queued as the GUI
    // does; A's next step is already on its way and must do nothing.
    sink.afterImage = [&] {
        if (sink.images.size() != 2 || sink.current != 1)
            return;
        sink.current = 2;
        // Queued calls to one receiver run in the order posted, so stop comes before the new
        // request. Swapping the two would stop B instead of A.
        QMetaObject::invokeMethod(&loader, &LoadTiff::stop, Qt::QueuedConnection);
        QMetaObject::invokeMethod(&loader, [&] {
            loader.loadTiffs(b, true, 1, 0, 0, noCopy, noCopy, EX_LOAD_I0_FILES, 2);
        }, Qt::QueuedConnection);
    };
    loader.loadTiffs(a, true, 1, 0, 0, noCopy, noCopy, EX_LOAD_I1_FILES, 1);
    QVERIFY(runToFinish(sink));
    // A was abandoned and must not report; the five images below are two of A and all three of B.
    QCOMPARE(sink.finishes, QList<int>{EX_LOAD_I0_FILES});
    QCOMPARE(sink.images.size(), 5);
    QCOMPARE(sink.images.at(0).serial, 1);
    QCOMPARE(sink.images.at(1).serial, 1);
    for (int k = 2; k < 5; ++k) {
        QCOMPARE(sink.images.at(k).serial, 2);
        QCOMPARE(sink.images.at(k).fNo, k - 2);
        QCOMPARE(sink.images.at(k).file, b.at(k - 2));
    }
    QVERIFY(!loader.isBusy());
}

void TestLoadTiff::stopOnly()
{
    const QStringList a = tiffs(QStringLiteral("stopOnly"), 5);
    LoadTiff loader;
    Sink sink;
    connectSink(loader, sink);
    sink.afterImage = [&] {
        // Matches once: the second request below continues the count at 3 and 4, so it is not
        // stopped.
        if (sink.images.size() == 2)
            QMetaObject::invokeMethod(&loader, &LoadTiff::stop, Qt::QueuedConnection);
    };
    loader.loadTiffs(a, true, 1, 0, 0, noCopy, noCopy, EX_LOAD_I1_FILES, 1);
    QTRY_COMPARE(sink.images.size(), 2);
    // Leaves time for a leftover step of the stopped request to show itself before the counts are
    // checked again.
    QTest::qWait(100);
    // A dropped request never reports.
    QCOMPARE(sink.images.size(), 2);
    QVERIFY(sink.finishes.isEmpty());
    QVERIFY(!loader.isBusy());

    // The loader takes the next request normally.
    loader.loadTiffs(a.mid(0, 2), true, 1, 0, 0, noCopy, noCopy, EX_LOAD_I1_FILES, 2);
    QVERIFY(runToFinish(sink));
    QCOMPARE(sink.fNos(), (QList<int>{0, 1, 0, 1}));
}

void TestLoadTiff::errPointsCopies()
{
    const QString itex = dir.filePath(QStringLiteral("hot.img"));
    QVERIFY(writeItex(itex, 1, true));
    ErrPoints panelList;
    panelList.append(1, 1);
    panelList.use = true;
    // Has the same point (1, 1) as panelList but is switched off, so the two requests differ only
    // in the use flag.
    ErrPoints unused = panelList;
    unused.use = false;

    LoadTiff loader;
    Sink sink;
    // The checks read pixel (1, 1) and errPs, which Got does not hold, so the records have to
    // survive onLoaded.
    sink.keep = true;
    connectSink(loader, sink);
    loader.loadTiffs({itex}, true, 1, 0, 0, LoadTiff::copyOf(panelList), noCopy,
                     EX_LOAD_I1_FILES, 1);
    loader.loadTiffs({itex}, true, 1, 0, 0, LoadTiff::copyOf(unused), noCopy,
                     EX_LOAD_I1_FILES, 1);
    // The panel's list changes while the requests wait.
    panelList.clear();
    panelList.use = false;
    unused.use = true;
    QVERIFY(runToFinish(sink));
    QCOMPARE(sink.keptRecords.size(), 2);
    TiffData* repaired = sink.keptRecords.at(0);
    TiffData* untouched = sink.keptRecords.at(1);
    // All other pixels of this frame are 1000, so a repair from its neighbours gives exactly 1000,
    // while the request with the unused list leaves 5000.
    QCOMPARE(repaired->value(1, 1), 1000.0);
    QCOMPARE(untouched->value(1, 1), 5000.0);
    // Each record keeps the list it was read with, valid after the load has ended.
    QVERIFY(repaired->errPs != &panelList && repaired->errPs != &globalErrPoints);
    QVERIFY(repaired->errPs->use);
    QVERIFY(repaired->errPs->contains(1, 1));
    QVERIFY(!untouched->errPs->use);
}

void TestLoadTiff::framesUseGlobalCopy_data()
{
    QTest::addColumn<bool>("panelUse");
    QTest::addColumn<bool>("globalUse");
    QTest::addColumn<double>("expected");
    // A panel list in use is expected to leave the second frame alone, so the hot pixel stays
    // 5000; with the global list it becomes 1001, the value of the rest of frame 1.
    QTest::newRow("panel list only") << true << false << 5000.0;
    QTest::newRow("global list") << false << true << 1001.0;
}

void TestLoadTiff::framesUseGlobalCopy()
{
    QFETCH(bool, panelUse);
    QFETCH(bool, globalUse);
    QFETCH(double, expected);
    const QString itex = dir.filePath(QStringLiteral("hot2.img"));
    QVERIFY(writeItex(itex, 2, true));
    ErrPoints panelList;
    panelList.append(1, 1);
    panelList.use = panelUse;
    // Copies the points, so both lists name (1, 1) and only the use flags decide which one could
    // repair it.
    ErrPoints global = panelList;
    global.use = globalUse;

    LoadTiff loader;
    Sink sink;
    sink.keep = true;
    connectSink(loader, sink);
    loader.loadTiffs({itex}, true, 1, 0, 0, LoadTiff::copyOf(panelList), LoadTiff::copyOf(global),
                     EX_LOAD_I1_FILES, 1);
    QVERIFY(runToFinish(sink));
    QCOMPARE(sink.keptRecords.size(), 2);
    // Index 1 is the second frame; the first is not compared here.
    QCOMPARE(sink.keptRecords.at(1)->value(1, 1), expected);
}

void TestLoadTiff::twoLoadersOnThreads()
{
    const QStringList i1 = tiffs(QStringLiteral("thrI1"), 6);
    const QStringList i0 = tiffs(QStringLiteral("thrI0"), 4);
    auto* t1 = new QThread;
    auto* t0 = new QThread;
    auto* l1 = new LoadTiff;
    auto* l0 = new LoadTiff;
    // The loaders have no parent, which moveToThread requires. After the move, slots reached
    // through a queued connection run in the loader's new thread.
    l1->moveToThread(t1);
    l0->moveToThread(t0);
    Driver d1, d0;
    Sink s1, s0;
    connect(&d1, &Driver::request, l1, &LoadTiff::loadTiffs);
    connect(&d0, &Driver::request, l0, &LoadTiff::loadTiffs);
    connectSink(*l1, s1);
    connectSink(*l0, s0);
    t1->start();
    t0->start();

    ErrPoints list;
    // Emitting instead of calling loadTiffs matters: a direct call would run the loader in this
    // thread. The list copies are made here, before the request is queued.
    emit d1.request(i1, true, 1, 0, 0, LoadTiff::copyOf(list), LoadTiff::copyOf(globalErrPoints),
                    EX_LOAD_I1_FILES, 11);
    emit d0.request(i0, true, 1, 0, 0, LoadTiff::copyOf(list), LoadTiff::copyOf(globalErrPoints),
                    EX_LOAD_I0_FILES, 21);
    // Waits for both loaders, since their threads may finish in either order. The slots of s1 and
    // s0 run in this thread while the macro processes events.
    QTRY_VERIFY_WITH_TIMEOUT(!s1.finishes.isEmpty() && !s0.finishes.isEmpty(), 20000);
    QTest::qWait(50);
    QCOMPARE(s1.finishes, QList<int>{EX_LOAD_I1_FILES});
    QCOMPARE(s0.finishes, QList<int>{EX_LOAD_I0_FILES});
    QCOMPARE(s1.fNos(), (QList<int>{0, 1, 2, 3, 4, 5}));
    QCOMPARE(s0.fNos(), (QList<int>{0, 1, 2, 3}));
    for (const Got& g : s1.images)
        QVERIFY(g.file == i1.at(g.fNo) && g.serial == 11);
    for (const Got& g : s0.images)
        QVERIFY(g.file == i0.at(g.fNo) && g.serial == 21);
    QVERIFY(!l1->isBusy() && !l0->isBusy());

    // quit ends each thread's event loop and wait confirms that the thread has stopped. The
    // deletes must come after that: a loader must not be destroyed while its thread may still run
    // it, and destroying a running QThread aborts the program.
    t1->quit();
    t0->quit();
    QVERIFY(t1->wait(5000));
    QVERIFY(t0->wait(5000));
    delete l1;
    delete l0;
    delete t1;
    delete t0;
}

// The moc include after this line is needed because Q_OBJECT classes are defined in this .cpp; it
// has to follow their definitions, and without it their signals and meta-objects would not link.
LUMORA_TEST_MAIN(TestLoadTiff)
#include "tst_LoadTiff.moc"
