// The detector tools through the main window: the image sum-up map and its picture, the
// dark check's histogram and dark-point files, and the error-pixel mask switch.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Analyzer.h"
#include "Analyzer2.h"
#include "Body.h"
#include "ImgDispA.h"
#include "LoadTiff.h"
#include "SumUpCtrl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <memory>

namespace {
using bodytest::DebugCapture;
using bodytest::image;
using bodytest::resetConfig;

// The process works in a fresh folder while one lives.
struct InTempFolder {
    // Members are destroyed after the destructor body has run, so the old folder is current again
    // before dir deletes itself; some systems refuse to remove a folder a process stands in. While
    // this object lives, relative names such as those given to contents() resolve inside dir.
    QTemporaryDir dir;
    QString old = QDir::currentPath();
    InTempFolder() { QDir::setCurrent(dir.path()); }
    ~InTempFolder() { QDir::setCurrent(old); }
    QString path(const QString& name) const { return dir.filePath(name); }
};

// A file that cannot be opened reads as "<missing>", so a case that expects an empty QByteArray
// also proves that the file exists.
QByteArray contents(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

// True only when every byte was accepted. The file is closed when f goes out of scope, so the
// program under test can open it right after the call.
bool writeFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The histogram must stay first: cases take darkFiles.mid(1) for the four point files, which are
// left alone when no dark point survives, while the histogram is still rewritten.
const QStringList darkFiles = {"dark-hg-all.dat", "dark-allDarkPoints.dat",
                               "dark-allDarkPointNums.dat", "dark-allDarkPoints-onlyInPs1.dat",
                               "dark-allDarkPoints-onlyInErrPs.dat"};

// Appends one image per value, so a value's position in the list is the image index that the
// sum-up ranges refer to. The images go straight into i1Images, so the image size has to be set
// here by hand.
void constantStack(Body& b, int w, int h, const QList<double>& values)
{
    for (double v : values)
        b.i1Images << image(w, h, 9000, [v](int, int) { return v; });
    b.imgW = w;
    b.imgH = h;
}

// Needs at least one image in the stack, because the size is taken from the first one.
void selectWhole(Body& b)
{
    bodytest::selectArea(b, 0, 0, b.i1Images.first()->width, b.i1Images.first()->height);
}

// Works through the two fields and the button, so the texts pass through the program's own
// conversion and a case can enter things like "x" or "2.0". Ranges add up in the list until init()
// clears it.
void addRange(Body& b, const QString& from, const QString& to)
{
    b.analyzer->SumUpC->SumUpFrom->setText(from);
    b.analyzer->SumUpC->SumUpTo->setText(to);
    b.analyzer->SumUpC->AddSumUp->click();
}

// One value per map pixel, or -1 when they differ.
double uniformValue(const Analyzed2DRes& m)
{
    // An empty map gives -1 too. That works as a marker because no case expects a negative value.
    // The comparison below is exact, and a map of NaN also ends as -1, since NaN differs from
    // itself.
    if (m.data.empty())
        return -1;
    for (double v : m.data)
        if (v != m.data.front())
            return -1;
    return m.data.front();
}

// Histogram text of the default settings (0 to 60000 in 100 bins) with the given counts.
QByteArray defaultHistogram(const QMap<int, int>& counts)
{
    // There is one entry more than there are bins: entry i starts at 600 * i, and entry 100 starts
    // at the maximum and takes 60000 and everything above. An index absent from counts is written
    // as 0, because QMap::value() returns a default int.
    QByteArray out = "# min, max = (0, 60000)  bins = 100\n";
    for (int i = 0; i <= 100; ++i)
        out += QByteArray::number(i) + '\t' + QByteArray::number(600 * i) + '\t'
               + QByteArray::number(counts.value(i)) + '\n';
    return out;
}
}

// All cases share one Body, since it is built once in initTestCase(). Whatever a case changes on
// it, or in globalErrPoints, has to be put back by init(), which QtTest runs before every case and
// every data row; a new case that touches another setting must add it there.
class TestBodyDetector : public QObject {
    Q_OBJECT
    std::unique_ptr<Body> body;

private slots:
    // The configuration is reset before the Body is constructed, so nothing left by an earlier run
    // can reach its constructor.
    void initTestCase()
    {
        resetConfig();
        body = std::make_unique<Body>();
    }
    // The Body goes first, so that the reset also covers anything its destruction may do to the
    // configuration.
    void cleanupTestCase()
    {
        body.reset();
        resetConfig();
    }
    // Each case starts from an empty stack, an empty range list and the form defaults.
    void init()
    {
        // The visible list and the ranges vector are cleared separately further down, as they are
        // two containers; clearing only one would leave them out of step for DelSumUp. The form
        // values matter to the expected numbers: half widths of 0 make each box a single pixel,
        // and the threshold of 20000 decides what counts as dark.
        Body& b = *body;
        b.clearI1Files();
        b.imgW = b.imgH = -1;
        b.dispA->areaSelected = false;
        b.analyzer->SumUpC->SumUps->clear();
        b.analyzer->SumUpC->ranges.clear();
        b.aHWidth_->setText("0");
        b.aVWidth_->setText("0");
        b.OddSquare->setChecked(true);
        b.analyzer2->DarkTh->setText("20000");
        b.analyzer2->HistgMax->setText("60000");
        b.analyzer2->HistgBins->setText("100");
        globalErrPoints = ErrPoints();
    }

    // ---- sum-up -----------------------------------------------------------------------

    void sumUpRanges_data()
    {
        // A range holds its start but not its end. With images 1, 2, 4, 8 the range 0-2 gives 1 +
        // 2 = 3, and 1-4 gives 2 + 4 + 8 = 14. Ranges are added independently, so an image in two
        // of them counts twice: 0-5 and 3-8 give 15 + 8 = 23.
        QTest::addColumn<QStringList>("ranges");  // from, to, from, to, ...
        QTest::addColumn<double>("value");
        QTest::newRow("none") << QStringList() << 0.0;
        QTest::newRow("0-2") << QStringList({"0", "2"}) << 3.0;
        QTest::newRow("0-2, 1-4") << QStringList({"0", "2", "1", "4"}) << 17.0;
        QTest::newRow("overlap 0-5, 3-8") << QStringList({"0", "5", "3", "8"}) << 23.0;
        QTest::newRow("twice 1-2") << QStringList({"1", "2", "1", "2"}) << 4.0;
        QTest::newRow("empty, reversed") << QStringList({"10", "10", "5", "2"}) << 0.0;
        QTest::newRow("beyond the stack") << QStringList({"0", "1000"}) << 15.0;
        QTest::newRow("outside the stack") << QStringList({"4", "9", "-9", "0"}) << 0.0;
        QTest::newRow("negative from") << QStringList({"-5", "2"}) << 3.0;
        // A text that is no integer counts as 0, and "2.0" is such a text. The pairs therefore act
        // as 0-2 and 0-3, giving 3 + 7 = 10; reading "2.0" as 2 would give 3 + 4 = 7.
        QTest::newRow("no number") << QStringList({"x", "2", "2.0", "3"}) << 10.0;
        // The end has to be cut to the stack size, or the sum would run over two billion image
        // indices.
        QTest::newRow("huge to") << QStringList({"0", "2000000000"}) << 15.0;
    }
    void sumUpRanges()
    {
        QFETCH(QStringList, ranges);
        QFETCH(double, value);
        InTempFolder tmp;
        Body& b = *body;
        constantStack(b, 6, 6, {1, 2, 4, 8});
        selectWhole(b);
        // The texts are taken in pairs; the "none" row adds no range and must still give a full
        // map of zeros.
        for (int i = 0; i + 1 < ranges.size(); i += 2)
            addRange(b, ranges[i], ranges[i + 1]);
        b.analyzer->AskSumUp->click();
        const Analyzed2DRes& m = b.analyzer->sumUpMap;
        QCOMPARE(m.width(), 6);
        QCOMPARE(m.height(), 6);
        QCOMPARE(uniformValue(m), value);
        QCOMPARE(m.min, value);
        QCOMPARE(m.max, value);
        // A file that is absent or unreadable loads as a null image of size 0 x 0, so the size
        // check covers its existence as well.
        const QImage png(tmp.path("sumUpImg.png"));
        QCOMPARE(png.size(), QSize(6, 6));
    }

    // A range deleted between two presses, and a second press with the same list.
    void sumUpFollowsTheList()
    {
        // The three ranges give 15, 0 and 2 + 4 = 6, hence 21. The list position is what links the
        // entry deleted later to its range, so a range outside the stack stays in the list
        // although it adds nothing.
        InTempFolder tmp;
        Body& b = *body;
        constantStack(b, 6, 6, {1, 2, 4, 8});
        selectWhole(b);
        addRange(b, "0", "5");
        addRange(b, "10", "15");
        addRange(b, "1", "3");
        b.analyzer->AskSumUp->click();
        QCOMPARE(uniformValue(b.analyzer->sumUpMap), 21.0);
        // A copy is needed, because the next press writes into the same map.
        const std::vector<double> first = b.analyzer->sumUpMap.data;

        // With the first picture gone, the file found after the second press can only come from
        // that press. The map must start from zero again; adding to the old one would give 42.
        QVERIFY(QFile::remove(tmp.path("sumUpImg.png")));
        b.analyzer->AskSumUp->click();
        QCOMPARE(b.analyzer->sumUpMap.data, first);
        QVERIFY(QFileInfo::exists(tmp.path("sumUpImg.png")));

        // Index 2 is the range 1-3, so deleting it takes 6 away and leaves 15.
        b.analyzer->SumUpC->SumUps->setCurrentIndex(2);
        b.analyzer->SumUpC->DelSumUp->click();
        b.analyzer->AskSumUp->click();
        QCOMPARE(uniformValue(b.analyzer->sumUpMap), 15.0);
    }

    // Without OddSquare each image adds a 4 x 4 box per point, stamped into 3 x 3.
    void sumUpEvenBox()
    {
        InTempFolder tmp;
        Body& b = *body;
        // With every pixel at 1, a box sum is simply the number of pixels in the box, here 16.
        constantStack(b, 7, 7, {1});
        selectWhole(b);
        b.aHWidth_->setText("1");
        b.aVWidth_->setText("1");
        b.OddSquare->setChecked(false);
        // The sum depends on the Body's flag, so this makes sure that the check box has reached it
        // before the press.
        QVERIFY(!b.oddSquare);
        addRange(b, "0", "1");
        b.analyzer->AskSumUp->click();
        const Analyzed2DRes& m = b.analyzer->sumUpMap;
        // Two stamps of 3 pixels cover 0 to 5 in each direction. A third does not fit into 7, so
        // the last row and column keep 0.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                QCOMPARE(m.valueAt(x, y), (x == 6 || y == 6) ? 0.0 : 16.0);
    }

    // Values whose sums depend on the order of the additions: every point must equal the
    // point-by-point sum over the ranges in list order, bit for bit, whatever the box.
    void sumUpEqualsPointByPointSums_data()
    {
        // The step serves as half width and half height alike. The odd boxes are 1, 3 and 7 pixels
        // wide.
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("odd");
        QTest::newRow("A. Step 0") << 0 << true;
        QTest::newRow("A. Step 1, odd") << 1 << true;
        QTest::newRow("A. Step 2, even") << 2 << false;
        QTest::newRow("A. Step 3, odd") << 3 << true;
    }
    void sumUpEqualsPointByPointSums()
    {
        QFETCH(int, step);
        QFETCH(bool, odd);
        InTempFolder tmp;
        Body& b = *body;
        // Neither side is a multiple of 3 or 7, so the larger odd boxes cannot tile the image
        // without a remainder.
        const int w = 23, h = 17;
        for (int k = 0; k < 9; ++k)
            b.i1Images << image(w, h, 9000 + k, [k](int x, int y) {
                // magnitudes from 1 to 1e15: double sums of such floats round
                return std::sin(0.37 * x + 1.1 * y + k) * std::pow(10.0, 5 * ((x + 2 * y + k) % 4));
            });
        b.imgW = w;
        b.imgH = h;
        selectWhole(b);
        b.aHWidth_->setText(QString::number(step));
        b.aVWidth_->setText(QString::number(step));
        b.OddSquare->setChecked(odd);
        // The list holds overlaps (images 2 and 3, then 7 and 8, and image 0 again at the end), an
        // end past the stack and a negative start. Cut to the nine images, the ranges add 4 + 7 +
        // 2 + 1 = 14 box sums per point.
        const QList<QPair<int, int>> ranges = {{0, 4}, {2, 9}, {7, 20}, {-3, 1}};
        for (const auto& r : ranges)
            addRange(b, QString::number(r.first), QString::number(r.second));
        b.analyzer->AskSumUp->click();

        // The expected map walks the same points as the program, because its condition is filled
        // from the same form and selection.
        AnalyzeCond ac;
        b.fillAnalyzeCond(&ac);
        Analyzed2DRes expected;
        expected.setAnalyzeCond(ac);
        // The condition already stands on the first point, so the body must run once before next()
        // moves on.
        do {
            // One running sum goes through all ranges. Adding a subtotal per range could round
            // differently, since the addition of doubles is not associative.
            double sum = 0;
            for (const auto& r : ranges)
                for (int j = std::max(r.first, 0); j < std::min(r.second, 9); ++j)
                    sum += b.i1Images.at(j)->boxSum(ac.ix, ac.iy, ac.hw, ac.vw, odd);
            expected.setData(ac.ix, ac.iy, ac.hw, ac.vw, sum);
        } while (ac.next());
        const Analyzed2DRes& m = b.analyzer->sumUpMap;
        QCOMPARE(m.width(), w);
        QCOMPARE(m.height(), h);
        // Compared with == because QCOMPARE on doubles accepts small relative differences, which
        // would hide a changed order of additions.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                QVERIFY2(m.valueAt(x, y) == expected.valueAt(x, y),
                         qPrintable(QStringLiteral("at %1, %2").arg(x).arg(y)));
        QVERIFY(m.min == expected.min && m.max == expected.max);
    }

    // Without a selection the walk covers the visible window, margins included; the map
    // keeps the image's size and margin points add what their boxes cover of it.
    void sumUpLetterbox()
    {
        // A square view of a 100 x 50 image shows 100 x 100 image pixels, so 25 rows of margin lie
        // above and below and the walk starts at y = -25. The first point is half a box further
        // in, at -22.
        InTempFolder tmp;
        Body& b = *body;
        constantStack(b, 100, 50, {1, 2, 4, 8});
        b.dispA->resize(400, 400);
        b.dispA->resetMax = false;  // the whole image fits, with margins above and below
        b.dispA->setData(b.i1Images.first());
        b.dispA->resetImageViewWindow();
        QVERIFY(!b.dispA->areaSelected);
        b.aVWidth_->setText("3");  // points at y = -22, -15, -8, -1, 6, ..., 48
        addRange(b, "0", "4");
        b.analyzer->AskSumUp->click();
        const Analyzed2DRes& m = b.analyzer->sumUpMap;
        QCOMPARE(m.width(), 100);
        QCOMPARE(m.height(), 50);
        QCOMPARE(m.ac.y0, -25);
        // The box at y = -1 reaches from -4 to 2 and holds 3 image rows; the one at 6 covers 3 to
        // 9, all 7 inside; the last, at 48, covers 45 to 51 and keeps 5. Each row adds 1 + 2 + 4 +
        // 8 = 15, as the box is one pixel wide.
        for (int x : {0, 57, 99}) {
            QCOMPARE(m.valueAt(x, 0), 3 * 15.0);
            QCOMPARE(m.valueAt(x, 2), 3 * 15.0);
            QCOMPARE(m.valueAt(x, 3), 7 * 15.0);
            QCOMPARE(m.valueAt(x, 44), 7 * 15.0);
            QCOMPARE(m.valueAt(x, 45), 5 * 15.0);
            QCOMPARE(m.valueAt(x, 49), 5 * 15.0);
        }
    }

    // One debug line per row of the walk, the first with the extremes of a fresh map.
    void sumUpRowLines()
    {
        InTempFolder tmp;
        Body& b = *body;
        constantStack(b, 6, 4, {1});
        selectWhole(b);
        addRange(b, "0", "1");
        // The capture starts after the setup, so only lines written by the press are counted.
        DebugCapture log;
        b.analyzer->AskSumUp->click();
        QStringList rows;
        for (const QString& l : bodytest::captured)
            if (l.startsWith("sum up: row"))
                rows << l;
        // The line for a row shows the extremes from before that row is added: row 0 still has the
        // starting values, and row 1 has seen the 1s of row 0.
        QCOMPARE(rows.size(), 4);
        QVERIFY2(rows[0].contains("1e+300") && rows[0].contains("-1e+300"), qPrintable(rows[0]));
        QVERIFY2(rows[1].contains("row 1 min 1 max 1"), qPrintable(rows[1]));
    }

    // A range without images must give no map and no picture, unlike images without a range, which
    // give a map of zeros.
    void sumUpWithoutImages()
    {
        InTempFolder tmp;
        Body& b = *body;
        addRange(b, "0", "10");
        b.analyzer->AskSumUp->click();
        QVERIFY(!b.analyzer->sumUpMap.hasData());
        QVERIFY(!QFileInfo::exists(tmp.path("sumUpImg.png")));
    }

    // ---- dark check ---------------------------------------------------------------------

    // The histogram's boundaries and the files of one 16-bit image, byte for byte.
    void darkCheckFiles()
    {
        InTempFolder tmp;
        Body& b = *body;
        // The values sit on both sides of the entry edges: 599 and 600 fall into entries 0 and 1,
        // 59999 and 60000 into 99 and 100. 17400 is 29 * 600 but is expected in entry 28, which is
        // what truncating 17400 / 60000 * 100 in double gives, as 0.29 * 100 comes out just below
        // 29.
        const QList<quint16> px = {0, 599, 600, 17400, 59999, 60000, 65535};
        QVERIFY(QDir().mkpath(tmp.path("in")));
        QVERIFY(bodytest::addI1Image(b, tmp.path("in"), 7, 1, [&](int x, int) { return px[x]; }));
        b.analyzer2->DarkCheck->click();
        QCOMPARE(contents("dark-hg-all.dat"),
                 defaultHistogram({{0, 2}, {1, 1}, {28, 1}, {99, 1}, {100, 2}}));
        // Each point line holds x, y and the sum over the images; the count file holds the image
        // index and the points still dark after it.
        QCOMPARE(contents("dark-allDarkPoints.dat"),
                 QByteArray("# Size 7\t1\n4\t0\t59999\n5\t0\t60000\n6\t0\t65535\n"));
        QCOMPARE(contents("dark-allDarkPointNums.dat"), QByteArray("0\t3\n"));
        QCOMPARE(contents("dark-allDarkPoints-onlyInPs1.dat"), QByteArray("4\t0\n5\t0\n6\t0\n"));
        QCOMPARE(contents("dark-allDarkPoints-onlyInErrPs.dat"), QByteArray());
    }

    // Survival over three images, and the split against the run-wide list.
    void darkCheckSurvival_data()
    {
        // The point (2, 3) is the one survivor. When it is also in the run-wide list it belongs to
        // neither "only" file; the listed points that did not survive go to the second file.
        QTest::addColumn<QList<QPoint>>("errPoints");
        QTest::addColumn<QByteArray>("onlyInPs1");
        QTest::addColumn<QByteArray>("onlyInErrPs");
        QTest::newRow("no list") << QList<QPoint>() << QByteArray("2\t3\n") << QByteArray();
        QTest::newRow("listed and not")
            << QList<QPoint>({QPoint(2, 3), QPoint(1, 1), QPoint(6, 6)}) << QByteArray()
            << QByteArray("1\t1\n6\t6\n");
    }
    void darkCheckSurvival()
    {
        QFETCH(QList<QPoint>, errPoints);
        QFETCH(QByteArray, onlyInPs1);
        QFETCH(QByteArray, onlyInErrPs);
        InTempFolder tmp;
        Body& b = *body;
        for (const QPoint& p : errPoints)
            globalErrPoints.append(p.x(), p.y());
        for (int k = 0; k < 3; ++k)
            b.i1Images << image(8, 8, 9000, [k](int x, int y) {
                // (2, 3) is dark in all images, (5, 5) in the first two, (6, 6) in the first and
                // last. The counts run 3, 2, 1: a point missing once stays out, even though (6, 6)
                // is dark again in the third image.
                if ((x == 2 && y == 3) || (x == 5 && y == 5 && k < 2)
                    || (x == 6 && y == 6 && k != 1))
                    return 30000.0;
                return 20000.0;  // at the threshold: not above it
            });
        b.analyzer2->DarkCheck->click();
        QCOMPARE(contents("dark-allDarkPoints.dat"), QByteArray("# Size 8\t8\n2\t3\t90000\n"));
        QCOMPARE(contents("dark-allDarkPointNums.dat"), QByteArray("0\t3\n1\t2\n2\t1\n"));
        QCOMPARE(contents("dark-allDarkPoints-onlyInPs1.dat"), onlyInPs1);
        QCOMPARE(contents("dark-allDarkPoints-onlyInErrPs.dat"), onlyInErrPs);
        // Every pixel of every image is counted, survivor or not: 3 + 2 + 2 = 7 values of 30000 in
        // entry 50, and the other 185 of 20000 in entry 33.
        QCOMPARE(contents("dark-hg-all.dat"), defaultHistogram({{33, 64 * 3 - 7}, {50, 7}}));
    }

    // Sums in the text stream's six digits.
    void darkCheckSumNotation()
    {
        InTempFolder tmp;
        Body& b = *body;
        // The parentheses make 200 copies of 30000. Their sum, 6000000, has seven digits and so
        // takes the exponent form, while the count file gets one line per image.
        constantStack(b, 1, 1, QList<double>(200, 30000));
        b.analyzer2->DarkCheck->click();
        QCOMPARE(contents("dark-allDarkPoints.dat"), QByteArray("# Size 1\t1\n0\t0\t6e+06\n"));
        QCOMPARE(contents("dark-allDarkPointNums.dat").count('\n'), 200);
    }

    // Without a survivor only the histogram is rewritten.
    void darkCheckNoSurvivor_data()
    {
        // In the first row the first image has no dark point, so the second one, dark everywhere,
        // has nothing left to confirm.
        QTest::addColumn<QList<double>>("values");  // one constant image each
        QTest::newRow("none above") << QList<double>({100, 30000});
        QTest::newRow("gone at the last") << QList<double>({30000, 30000, 100});
    }
    void darkCheckNoSurvivor()
    {
        QFETCH(QList<double>, values);
        InTempFolder tmp;
        Body& b = *body;
        // The old contents show the difference between a file that was left alone and one
        // rewritten with nothing in it.
        for (const QString& f : darkFiles)
            QVERIFY(writeFile(f, "old " + f.toLatin1() + "\n"));
        constantStack(b, 3, 2, values);
        b.analyzer2->DarkCheck->click();
        QVERIFY(contents("dark-hg-all.dat").startsWith("# min, max = (0, 60000)  bins = 100\n"));
        for (const QString& f : darkFiles.mid(1))
            QCOMPARE(contents(f), "old " + f.toLatin1() + "\n");
    }

    // Values no bin holds: below 0 in the first entry, no number not at all, infinite in
    // the last.
    void darkCheckFloatSpecials()
    {
        InTempFolder tmp;
        Body& b = *body;
        const double inf = std::numeric_limits<double>::infinity();
        // The two negative values go to entry 0, the infinite one and 1e38 to entry 100, and NaN
        // is dropped, so only 4 of 5 pixels are counted. 1e38 is still finite as a float.
        const QList<double> px = {-5, std::nan(""), inf, -inf, 1e38};
        TiffData* img = bodytest::blank(5, 1);
        // Written as stored: setValue keeps no value that is not finite.
        for (int x = 0; x < 5; ++x)
            static_cast<float*>(img->rows[0])[x] = float(px[x]);
        b.i1Images << img;
        b.analyzer2->DarkCheck->click();
        QCOMPARE(contents("dark-hg-all.dat"), defaultHistogram({{0, 2}, {100, 2}}));
    }

    // A shifted image reads 0 where the shift uncovers the frame.
    void darkCheckShiftedImage()
    {
        InTempFolder tmp;
        Body& b = *body;
        // Each image has 8 pixels. The shift by 2 uncovers two columns of two rows, so 4 zeros
        // enter the histogram and only columns 2 and 3 stay dark in both images.
        constantStack(b, 4, 2, {30000, 30000});
        b.i1Images[1]->shiftX = 2;
        b.analyzer2->DarkCheck->click();
        QCOMPARE(contents("dark-hg-all.dat"), defaultHistogram({{0, 4}, {50, 12}}));
        QCOMPARE(contents("dark-allDarkPoints.dat"),
                 QByteArray("# Size 4\t2\n2\t0\t60000\n3\t0\t60000\n2\t1\t60000\n3\t1\t60000\n"));
        QCOMPARE(contents("dark-allDarkPointNums.dat"), QByteArray("0\t8\n1\t4\n"));
    }

    // Settings no histogram can be made of: no histogram, one line saying why, the dark
    // points as usual; a huge bin count is limited; the header's numbers are shortest.
    void darkCheckSettings_data()
    {
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("bins");
        QTest::addColumn<QString>("header");  // empty: no histogram
        QTest::addColumn<QString>("line");    // a debug line holding it
        QTest::newRow("max 0") << "0" << "100" << QString() << "no histogram";
        QTest::newRow("max negative") << "-1" << "100" << QString() << "no histogram";
        QTest::newRow("max no number") << "x" << "100" << QString() << "no histogram";
        QTest::newRow("max infinite") << "inf" << "100" << QString() << "no histogram";
        QTest::newRow("max nan") << "nan" << "100" << QString() << "no histogram";
        QTest::newRow("bins 0") << "60000" << "0" << QString() << "no histogram";
        QTest::newRow("bins 2.5") << "60000" << "2.5" << QString() << "no histogram";
        QTest::newRow("bins negative") << "60000" << "-3" << QString() << "no histogram";
        QTest::newRow("bins huge") << "60000" << "5000000"
                                   << "# min, max = (0, 60000)  bins = 1000000" << "limited";
        // The header shows all seven digits; a stream with six would write 1.23457e+06.
        QTest::newRow("max 1234567") << "1234567" << "1"
                                     << "# min, max = (0, 1234567)  bins = 1" << QString();
        QTest::newRow("max 0.5") << "0.5" << "2" << "# min, max = (0, 0.5)  bins = 2"
                                 << QString();
    }
    void darkCheckSettings()
    {
        QFETCH(QString, max);
        QFETCH(QString, bins);
        QFETCH(QString, header);
        QFETCH(QString, line);
        InTempFolder tmp;
        Body& b = *body;
        constantStack(b, 2, 2, {30000});
        b.analyzer2->HistgMax->setText(max);
        b.analyzer2->HistgBins->setText(bins);
        DebugCapture log;
        b.analyzer2->DarkCheck->click();
        if (header.isEmpty()) {
            QVERIFY(!QFileInfo::exists("dark-hg-all.dat"));
        } else {
            const QByteArray h = contents("dark-hg-all.dat");
            QVERIFY(h.startsWith(header.toLatin1() + "\n"));
            // The last word of the header is the bin count. The file has the header line and one
            // entry more than the bins, so 1 bin gives 3 lines.
            QCOMPARE(h.count('\n'), header.section(' ', -1).toInt() + 2);
        }
        if (!line.isEmpty())
            QCOMPARE(log.count(line), 1);
        // All four pixels are above the threshold, whatever became of the histogram.
        QCOMPARE(contents("dark-allDarkPointNums.dat"), QByteArray("0\t4\n"));
    }

    // The header and the edge column use different number formats: the maximum is 1234567 in the
    // first and 1.23457e+06 in the second.
    void darkCheckMaxOneBinEdges()
    {
        InTempFolder tmp;
        Body& b = *body;
        constantStack(b, 1, 1, {30000});
        b.analyzer2->HistgMax->setText("1234567");
        b.analyzer2->HistgBins->setText("1");
        b.analyzer2->DarkCheck->click();
        QCOMPARE(contents("dark-hg-all.dat"),
                 QByteArray("# min, max = (0, 1234567)  bins = 1\n0\t0\t1\n1\t1.23457e+06\t0\n"));
    }

    // Without images the press must not even leave empty files or a folder behind.
    void darkCheckEmptyStack()
    {
        InTempFolder tmp;
        body->analyzer2->DarkCheck->click();
        QCOMPARE(QDir(tmp.dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // Files that cannot be opened: each says so, the next is still tried.
    void darkCheckCannotWrite()
    {
        InTempFolder tmp;
        Body& b = *body;
        // Folders in the files' places: no file can be opened, whoever runs the test.
        for (const QString& f : darkFiles)
            QVERIFY(QDir().mkdir(f));
        constantStack(b, 2, 2, {30000, 30000});
        DebugCapture log;
        b.analyzer2->DarkCheck->click();
        // The general text must appear five times, once per file, so one failure neither stops the
        // others nor is reported twice.
        QCOMPARE(log.count("Saving Histgram: Can't open"), 1);
        QCOMPARE(log.count("Can't open"), 5);
        for (const QString& f : darkFiles.mid(1))
            QVERIFY(log.has(f));
        QCOMPARE(b.i1Images.size(), 2);
    }
};

// The moc output is included after the class because Q_OBJECT is used in a source file, and the
// generated code needs the full class definition.
LUMORA_TEST_MAIN(TestBodyDetector)
#include "tst_BodyDetector.moc"
