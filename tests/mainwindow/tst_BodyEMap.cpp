// The energy-shift map files: the exact layout of the writer, reading back, the header
// reader, the size check and the edge-energy override, and damaged files that must
// change nothing.
#include "BodyTestSupport.h"

#include "Analyzer.h"
#include "CalibCtrl.h"
#include "XafsFileSelect.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>

using namespace bodytest;

namespace {
// The cases compute their expected angles themselves, as asin(kHc / E / (2 * d)) in degrees. kPi10
// has only ten decimals and must be used in both directions of the degree conversion so that it
// cancels out. kSi111 is the spacing that a file shows as 3.13553 in six digits.
const double kHc = 12398.424360387684;
const double kPi10 = 3.1415926535;
const double kSi111 = 3.1355316;

// A w x h energy-shift map with the values given row by row and the scan (0,0)-(w,h).
void setMap(Body& b, int w, int h, const QList<double>& values, int hw = 0, int vw = 0)
{
    // The condition goes to both the Body and the map, since a save and a State look at both.
    // setData() gets half widths of 0, so each value fills exactly one pixel even when hw and vw
    // are not 0; those two only end up in the condition.
    AnalyzeCond ac;
    ac.set(w, h, hw, vw, QRectF(0, 0, w, h));
    b.calibCond = ac;
    b.eShiftMap.setAnalyzeCond(ac);
    for (int i = 0; i < values.size(); i++)
        b.eShiftMap.setData(i % w, i / w, 0, 0, values.at(i));
}

// A file that cannot be opened reads as empty, so the comparison of its lines fails later in the
// case.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from the function it stands in, which is why this one must be void. A failure
// here is recorded, but the calling case goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Everything a load may change.
struct State {
    // Holds copies, so a snapshot taken before a load is not altered by it. A further value to
    // watch must be added in of() and in operator== as well, or a change to it goes unnoticed.
    std::vector<double> data;
    int mapW, mapH;
    QStringList fields;
    int mapX0, mapY0, imgW, imgH;
    QList<int> cond;
    QString empName;

    // The form texts are taken along with the members, because a refused load could leave the
    // numbers alone and still have changed what the window shows.
    static State of(Body& b)
    {
        State s;
        s.data = b.eShiftMap.data;
        s.mapW = b.eShiftMap.width();
        s.mapH = b.eShiftMap.height();
        for (QLineEdit* e : {b.calibCtrl->Width, b.calibCtrl->Height, b.calibCtrl->XOffset,
                             b.calibCtrl->YOffset})
            s.fields << e->text();
        s.mapX0 = b.mapX0;
        s.mapY0 = b.mapY0;
        s.imgW = b.imgW;
        s.imgH = b.imgH;
        const AnalyzeCond& c = b.calibCond;
        s.cond = {c.width, c.height, c.hw, c.vw, c.x0, c.x1, c.y0, c.y1};
        s.empName = b.calibCtrl->EMPFileName->text();
        return s;
    }
    // The map values are compared exactly, so even a conversion there and back that changes the
    // last bit counts as a change.
    bool operator==(const State& o) const
    {
        return data == o.data && mapW == o.mapW && mapH == o.mapH && fields == o.fields
               && mapX0 == o.mapX0 && mapY0 == o.mapY0 && imgW == o.imgW && imgH == o.imgH
               && cond == o.cond && empName == o.empName;
    }
};

// The golden file's header with the given first line and data block.
QByteArray fileWith(const QByteArray& head, const QByteArray& data, const QByteArray& tag = "###Lumora::LMRA")
{
    // Puts the tag line before the header and the closing line after it, so head must hold
    // complete lines, each with its line end.
    return tag + "\n" + head + "##-----------------\n" + data;
}

// The blanks before each colon are part of the label: the reader does not recognise a label that
// is one blank short, so this layout must be kept when a case edits a line.
const QByteArray kHeader3x2 =
    "Record Date             : 26/12/31 13:45:00.000\n"
    "Std Edge Energy [eV]    : 8979\n"
    "Spacing [nm]            : 3.13553\n"
    "X Offset [pix]          : 12\n"
    "Y Offset [pix]          : 34\n"
    "Width [pix]             : 3\n"
    "Height [pix]            : 2\n"
    "Bin Half Width [pix]    : 0\n"
    "Bin Half Height [pix]   : 0\n"
    "Area X0                 : 0\n"
    "Area X1                 : 3\n"
    "Area Y0                 : 0\n"
    "Area Y1                 : 2\n";
// The file holds angle differences in degrees, not energies: each is the Bragg angle at E0 minus
// the shift, less the angle at E0. A shift of 1.5 eV at 8979 eV becomes 0.00216097. A positive
// shift means a lower energy and so a larger angle, which keeps the signs equal.
const QByteArray kData3x2 = "0.00216097 -0.00072016 0 \n0.00432269 1.4404e-06 -0.00288015 \n";
// The shifts behind kData3x2 in the same order, row by row, three to a row.
const QList<double> kGoldenShifts{1.5, -0.5, 0, 3, 0.001, -2};
}

// Every case builds its own Body, so nothing carries over between them. A round trip uses a second
// one for reading, so that what it finds can only come from the file.
class TestBodyEMap : public QObject {
    Q_OBJECT
private slots:
    void writerMatchesTheGoldenFile()
    {
        QTemporaryDir dir;
        auto b = newOfflineBody();
        setMap(*b, 3, 2, kGoldenShifts);
        // With the edge energy field untouched, midx is the E0 that the writer puts into the
        // header and uses for the angles.
        b->stdSpectrum.midx = 8979;
        b->calibCtrl->setXOffset(12);
        b->calibCtrl->setYOffset(34);
        b->calibCtrl->SelectStd->Selected->setText(QStringLiteral("std file.dat"));
        const QString name = dir.filePath(QStringLiteral("golden"));
        MessageLog log;
        b->saveEMap(name);
        QCOMPARE(b->calibCtrl->EMPFileName->text(), name);  // as passed, without the suffix
        QVERIFY(log.contains(QStringLiteral("EMap Write Start : ")));
        QVERIFY(log.contains(QStringLiteral("EMap Write End   : ")));

        // Files are compared as lists of lines, and the count is checked first, so the index of
        // the date line is meaningful in both.
        QList<QByteArray> written = readAll(name + QStringLiteral(".emp")).split('\n');
        QList<QByteArray> golden = readAll(lumoratest::dataPath(QStringLiteral("golden.emp"))).split('\n');
        QCOMPARE(written.size(), golden.size());
        // The date line is the one line that differs from run to run. Its format is checked here,
        // then the line is taken out of both lists so that the rest can be compared byte for byte.
        QVERIFY(QRegularExpression(QStringLiteral("^Record Date             : \\d\\d/\\d\\d/\\d\\d "
                                                  "\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d$"))
                    .match(QString::fromLatin1(written.at(1)))
                    .hasMatch());
        written.removeAt(1);
        golden.removeAt(1);
        QCOMPARE(written, golden);
    }

    void goldenFileReadsBack_data()
    {
        // The same values must come out with either line end, so a carriage return may not stay
        // attached to a label's value or to the last number of a row.
        QTest::addColumn<QByteArray>("eol");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR LF") << QByteArray("\r\n");
    }

    void goldenFileReadsBack()
    {
        QFETCH(QByteArray, eol);
        QTemporaryDir dir;
        QByteArray bytes = readAll(lumoratest::dataPath(QStringLiteral("golden.emp")));
        bytes.replace("\n", eol);
        const QString path = dir.filePath(QStringLiteral("g.emp"));
        writeFile(path, bytes);

        auto b = newOfflineBody();
        // The spy has to be connected before the load, because the signal is emitted during the
        // call.
        QSignalSpy done(b.get(), &Body::finishBatchExec);
        b->loadEMap(path);
        // The signal must come exactly once per load. The cases with refused files ask the same,
        // so whoever waits for it goes on after a failure too.
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 151);
        QCOMPARE(b->eShiftMap.width(), 3);
        QCOMPARE(b->eShiftMap.height(), 2);
        // The angles have six digits, so the shifts return only nearly: a tolerance of 1e-5 eV
        // covers the lost digits for shifts up to 3 eV.
        for (int i = 0; i < 6; i++)
            QVERIFY2(std::fabs(b->eShiftMap.valueAt(i % 3, i / 3) - kGoldenShifts.at(i)) < 1e-5,
                     qPrintable(QString::number(b->eShiftMap.valueAt(i % 3, i / 3), 'g', 12)));
        QCOMPARE(b->calibCtrl->Width->text(), QStringLiteral("3"));
        QCOMPARE(b->calibCtrl->Height->text(), QStringLiteral("2"));
        QCOMPARE(b->calibCtrl->XOffset->text(), QStringLiteral("12"));
        QCOMPARE(b->calibCtrl->YOffset->text(), QStringLiteral("34"));
        // The offsets must arrive in the members as well as in the form fields, since the two are
        // stored separately.
        QCOMPARE(b->mapX0, 12);
        QCOMPARE(b->mapY0, 34);
        QCOMPARE(b->calibCond.x1, 3);
        QCOMPARE(b->calibCond.y1, 2);
        QCOMPARE(b->calibCtrl->EMPFileName->text(), path);
        QVERIFY(b->eShiftMap.imageValid);
        // Only two rows: the surface is not fitted.
        for (double c : b->eShiftMap.fit.c)
            QCOMPARE(c, 0.0);
    }

    void saveThenLoadKeepsTheMap_data()
    {
        // 8979.9134 has more digits than the file keeps: the header stores 8979.91, and the
        // window's field gets the same rounded text. 25514.3 fits into six digits exactly.
        QTest::addColumn<double>("e0");
        QTest::addColumn<bool>("edgeFromWindow");
        QTest::addColumn<int>("crystal");
        QTest::newRow("8979, file's E0") << 8979.0 << false << 0;
        QTest::newRow("8979.9134, window's E0") << 8979.9134 << true << 0;
        QTest::newRow("25514.3, file's E0") << 25514.3 << false << 0;
        QTest::newRow("25514.3, window's E0, Ge(111)") << 25514.3 << true << 3;
    }

    void saveThenLoadKeepsTheMap()
    {
        QFETCH(double, e0);
        QFETCH(bool, edgeFromWindow);
        QFETCH(int, crystal);
        QTemporaryDir dir;
        auto b = newOfflineBody();
        QList<double> shifts;
        // The 35 shifts run evenly from -10 to 10, because the last index is 34. Both signs and
        // values near zero are covered.
        for (int i = 0; i < 7 * 5; i++)
            shifts << -10 + 20.0 * i / 34;
        setMap(*b, 7, 5, shifts, 1, 2);
        b->stdSpectrum.midx = e0;
        b->calibCtrl->SelCrystal->setCurrentIndex(crystal);
        b->calibCtrl->setXOffset(-3);
        b->calibCtrl->setYOffset(8);
        const QString path = dir.filePath(QStringLiteral("m.emp"));
        b->saveEMap(path);
        // Set only after the save, so the file is written with the E0 from midx. An empty field
        // makes the later load take E0 from the header.
        b->calibCtrl->EdgeEeV->setText(edgeFromWindow ? QString::number(e0, 'g', 6) : QString());

        // The reading Body keeps its default crystal. A map written with Ge(111) therefore returns
        // to the same shifts only if the spacing comes from the file and not from the selection.
        auto c = newOfflineBody();
        c->calibCtrl->EdgeEeV->setText(b->calibCtrl->EdgeEeV->text());
        EMPHeader h;
        c->loadMap(path, c->eShiftMap, h);
        QVERIFY(h.valid);
        QCOMPARE(h.width, 7);
        QCOMPARE(h.height, 5);
        QCOMPARE(h.binHalfW, 1);
        QCOMPARE(h.binHalfH, 2);
        QCOMPARE(h.xOffset, -3);
        QCOMPARE(h.yOffset, 8);
        QCOMPARE(h.areaX1, 7);
        QCOMPARE(h.areaY1, 5);
        // The header values are compared after the same rounding to six digits, since 8979.9134
        // can only come back as 8979.91.
        QCOMPARE(h.stdEdgeEnergy, QString::number(e0, 'g', 6).toDouble());
        QCOMPARE(h.spacing, QString::number(b->calibCtrl->crystalD(), 'g', 6).toDouble());
        for (int i = 0; i < shifts.size(); i++) {
            const double got = c->eShiftMap.valueAt(i % 7, i / 7);
            QVERIFY2(std::fabs(got - shifts.at(i)) < 1e-4,
                     qPrintable(QStringLiteral("%1 read as %2").arg(shifts.at(i)).arg(got, 0, 'g', 10)));
        }
        // The condition is taken over here because the map passed in is the Body's own; a load
        // into another map leaves it alone, as analyzerLoadLeavesTheCalibrationAlone() shows.
        QCOMPARE(c->calibCond.hw, 1);
        QCOMPARE(c->calibCond.vw, 2);
    }

    void spacingOfTheSelectedCrystal()
    {
        QTemporaryDir dir;
        auto b = newOfflineBody();
        setMap(*b, 1, 1, {1.5});
        b->stdSpectrum.midx = 8979;
        b->calibCtrl->SelCrystal->setCurrentIndex(3);  // Ge(111)
        const QString path = dir.filePath(QStringLiteral("ge.emp"));
        b->saveEMap(path);
        const QList<QByteArray> lines = readAll(path).split('\n');
        // Lines are found by position: 0 is the tag, 1 the date, 2 the edge energy and 3 the
        // spacing.
        QCOMPARE(lines.at(3), QByteArray("Spacing [nm]            : 3.26638"));
        // The header shows the spacing rounded to 3.26638, but the angles must be computed with
        // the full value.
        const double d = 3.2663822;
        auto th = [&](double e) { return std::asin(kHc / e / (2 * d)) * 180 / kPi10; };
        // The one data row is a single number and its trailing blank. With 'g' and no precision
        // given, arg() writes six significant digits, as the writer does.
        QCOMPARE(lines.at(18), QString(QStringLiteral("%1 ")).arg(th(8979 - 1.5) - th(8979), 0, 'g').toLatin1());
    }

    // Every written value is Qt's 'g' form of six significant digits, whatever its size.
    void valuesInTheGFormOfSixDigits()
    {
        QTemporaryDir dir;
        auto b = newOfflineBody();
        // The shifts range from 1e-12 to above 1000 in size, so both the plain and the exponent
        // form occur.
        const QList<double> shifts{1e-9, -3e-7, 1e-5, 0.001, -0.0123456, 0.5, 1, 9.99, -9.99,
                                   100, -250, 1234.5, 3.3e-3, 7e-8, -1e-12, 42};
        setMap(*b, 4, 4, shifts);
        b->stdSpectrum.midx = 25514.3;
        const QString path = dir.filePath(QStringLiteral("g.emp"));
        b->saveEMap(path);
        const QList<QByteArray> lines = readAll(path).split('\n');
        QStringList tokens;
        for (int i = 0; i < 4; i++) {
            // The first of the four rows is at index 21 here, while the 1 x 1 map in
            // spacingOfTheSelectedCrystal() has its row at 18, so the index depends on the map and
            // cannot be reused for another size.
            const QByteArray& l = lines.at(21 + i);
            QVERIFY(l.endsWith(' '));
            tokens << QString::fromLatin1(l).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        }
        QCOMPARE(tokens.size(), 16);
        auto th = [](double e) { return std::asin(kHc / e / (2 * kSi111)) * 180 / kPi10; };
        // The texts must match although the differences nearly cancel: for 1e-9 eV the two angles
        // differ by about 1.7e-13 degrees, some two hundred steps of a double. The writer must
        // therefore use the same constants and the same order of operations. For -1e-12 the energy
        // does not change at all in double, and the value is 0.
        for (int i = 0; i < 16; i++)
            QCOMPARE(tokens.at(i), QString(QStringLiteral("%1")).arg(th(25514.3 - shifts.at(i)) - th(25514.3), 0, 'g'));
    }

    void headerReader_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("e0");
        const QByteArray t = "##-----------------\n";
        // These four lines, a tag and the closing line are enough for a valid header; offsets,
        // bins and area may be absent.
        const QByteArray core = "Width [pix]             : 3\nHeight [pix]            : 2\n"
                                "Std Edge Energy [eV]    : 8979\nSpacing [nm]            : 3.13553\n";
        QTest::newRow("full tag") << "###Lumora::LMRA\n" + core + t << true << 3 << 8979.0;
        QTest::newRow("short tag with text") << "###LMRA extra\n" + core + t << true << 3 << 8979.0;
        QTest::newRow("leading blank") << " ###LMRA\n" + core + t << false << 0 << 0.0;
        QTest::newRow("two hashes") << "##LMRA\n" + core + t << false << 0 << 0.0;
        QTest::newRow("lower case") << "###lmra\n" + core + t << false << 0 << 0.0;
        QTest::newRow("empty") << QByteArray() << false << 0 << 0.0;
        // The order of the lines is free, and unknown or empty lines are skipped. "Map Height"
        // must not be taken for the height label.
        QTest::newRow("shuffled, lines between")
            << QByteArray("###LMRA\nSpacing [nm]            : 3.13553\njunk\n"
                          "Height [pix]            : 2\n\nStd Edge Energy [eV]    : 8979\n"
                          "Map Height              : 9\nWidth [pix]             : 3\n") + t
            << true << 3 << 8979.0;
        // The other labels are still read after the unknown one, so E0 is filled in although the
        // header as a whole is invalid.
        QTest::newRow("width label one blank short")
            << QByteArray("###LMRA\nWidth [pix]            : 3\nHeight [pix]            : 2\n"
                          "Std Edge Energy [eV]    : 8979\nSpacing [nm]            : 3.13553\n") + t
            << false << 0 << 8979.0;
        // The values are stored as they are met; only the closing line makes the header valid.
        QTest::newRow("no terminator") << "###LMRA\n" + core << false << 3 << 8979.0;
        // The later of two equal labels wins.
        QTest::newRow("width twice")
            << "###LMRA\n" + core + "Width [pix]             : 5\n" + t << true << 5 << 8979.0;
        // Valid means that the labels were found, not that the values make sense. "12.5", "0x10"
        // and "nan" all become 0 here, and refusing such a size or energy is left to loadMap().
        QTest::newRow("values not numbers")
            << QByteArray("###LMRA\nWidth [pix]             : 12.5\nHeight [pix]            : 0x10\n"
                          "Std Edge Energy [eV]    : nan\nSpacing [nm]            : inf\n") + t
            << true << 0 << 0.0;
        // A number too large for an int becomes 0 instead of wrapping, and quotes around a value
        // are dropped.
        QTest::newRow("int out of range")
            << QByteArray("###LMRA\nWidth [pix]             : 99999999999\nHeight [pix]            : 2\n"
                          "Std Edge Energy [eV]    : \"8979\"\nSpacing [nm]            : \n") + t
            << true << 0 << 8979.0;
    }

    void headerReader()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QFETCH(int, width);
        QFETCH(double, e0);
        auto b = newOfflineBody();
        QTextStream in(text);
        MessageLog log;
        // The reader works on any text stream, so no file is needed and the fields can be checked
        // even when the header is refused.
        const EMPHeader h = b->loadMapHeader(in);
        QCOMPARE(h.valid, valid);
        QCOMPARE(h.width, width);
        QCOMPARE(h.stdEdgeEnergy, e0);
        if (!text.startsWith("###LMRA") && !text.startsWith("###Lumora::LMRA"))
            QVERIFY(log.contains(QStringLiteral("Not a emp file.")));
    }

    void headerEndsAtTheTerminator()
    {
        auto b = newOfflineBody();
        const QByteArray text = fileWith(kHeader3x2, kData3x2);
        QTextStream in(text);
        MessageLog log;
        const EMPHeader h = b->loadMapHeader(in);
        QVERIFY(h.valid);
        QCOMPARE(h.xOffset, 12);
        QCOMPARE(h.yOffset, 34);
        QCOMPARE(h.areaX1, 3);
        QCOMPARE(h.areaY1, 2);
        QCOMPARE(h.spacing, 3.13553);
        QVERIFY(log.contains(QStringLiteral("emp W 3")));
        QVERIFY(log.contains(QStringLiteral("emp H 2")));
        // The stream must be left at the first data line, with nothing of it consumed, because the
        // values are read from the same stream next.
        QCOMPARE(in.readLine(), QStringLiteral("0.00216097 -0.00072016 0 "));
    }

    void sizeCheck_data()
    {
        // An image size of -1 means that none is known: with the check on, the map's size is then
        // adopted, so imgW becomes 3. A size of 0 x 0 counts as known and does not match. With the
        // check off the image size is neither compared nor changed.
        QTest::addColumn<bool>("check");
        QTest::addColumn<int>("imgW");
        QTest::addColumn<int>("imgH");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<int>("imgWAfter");
        QTest::newRow("off, no images") << false << -1 << -1 << true << -1;
        QTest::newRow("on, no images") << true << -1 << -1 << true << 3;
        QTest::newRow("on, matching") << true << 3 << 2 << true << 3;
        QTest::newRow("on, mismatching") << true << 256 << 256 << false << 256;
        QTest::newRow("on, stack cleared") << true << 0 << 0 << false << 0;
        QTest::newRow("off, mismatching") << false << 256 << 256 << true << 256;
    }

    void sizeCheck()
    {
        QFETCH(bool, check);
        QFETCH(int, imgW);
        QFETCH(int, imgH);
        QFETCH(bool, loads);
        QFETCH(int, imgWAfter);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.emp"));
        writeFile(path, fileWith(kHeader3x2, kData3x2));
        auto b = newOfflineBody();
        b->imgW = imgW;
        b->imgH = imgH;
        b->calibCtrl->CheckSize->setChecked(check);
        const State before = State::of(*b);
        QSignalSpy done(b.get(), &Body::finishBatchExec);
        MessageLog log;
        EMPHeader h;
        b->loadMap(path, b->eShiftMap, h);
        // A refused file must also announce its end, once.
        QCOMPARE(done.count(), 1);
        QCOMPARE(h.valid, loads);
        // The new Body starts without a map, so any data can only come from this load.
        QCOMPARE(b->eShiftMap.hasData(), loads);
        QCOMPARE(b->imgW, imgWAfter);
        if (!loads) {
            QVERIFY(log.contains(QStringLiteral(
                "Loading Energy Map size : 3 x 2 : is not matched to the current image size : %1 x %2")
                                     .arg(imgW)
                                     .arg(imgH)));
            QVERIFY(State::of(*b) == before);
        }
    }

    void windowEdgeEnergyOverridesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("e.emp"));
        writeFile(path, fileWith(kHeader3x2, kData3x2));
        QList<double> at8979, at8990;
        // Each edge energy gets a fresh Body, so the second load cannot profit from values left by
        // the first.
        for (double edge : {8979.0, 8990.0}) {
            auto b = newOfflineBody();
            b->calibCtrl->EdgeEeV->setText(QString::number(edge));
            b->loadEMap(path);
            QList<double>& out = edge == 8979.0 ? at8979 : at8990;
            for (int i = 0; i < 6; i++)
                out << b->eShiftMap.valueAt(i % 3, i / 3);
        }
        QVERIFY(std::fabs(at8979.at(0) - 1.5) < 1e-5);
        // The same angle difference stands for another energy at another E0: the first value moves
        // from 1.5 by about 0.004 eV, well above the limit.
        QVERIFY(std::fabs(at8990.at(0) - at8979.at(0)) > 1e-3);
        // v = 0 converts to E0' minus the energy of E0's own angle.
        const double t0 = std::asin(kHc / 8990 / (2 * 3.13553)) * 180 / kPi10;
        // The value is rounding residue close to 0, and QCOMPARE allows only a relative
        // difference, so the loader must use the same order of operations as this line.
        QCOMPARE(at8990.at(2), 8990 - kHc / (2 * std::sin(t0 / 180 * kPi10) * 3.13553));
        QVERIFY(std::fabs(at8990.at(2)) < 1e-9);
    }

    void damagedFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("edge");
        QTest::addColumn<QString>("message");
        const QByteArray good = fileWith(kHeader3x2, kData3x2);
        const QString invalid = QStringLiteral("Invalid Energy Map Data File : ");
        const QString ends = QStringLiteral("Energy map data ends after");
        const QString nan = QStringLiteral("is not a number : ");
        // Works on a copy, so good stays intact for the next row. If the text to replace does not
        // occur, the file remains a good one, is loaded, and the row fails.
        auto withLine = [&](const char* from, const char* to) {
            QByteArray b = good;
            b.replace(from, to);
            return b;
        };
        // The first 120 bytes end within the spacing line, before the size labels and the closing
        // line.
        QTest::newRow("cut in the header") << good.left(120) << QString() << invalid;
        // The closing line is 20 bytes long with its line end, so the header is complete and not a
        // single value follows.
        QTest::newRow("cut after the terminator")
            << good.left(good.indexOf("##---") + 20) << QString() << ends;
        // The last value, its blank and the line end are 11 + 1 + 1 = 13 bytes, so exactly one of
        // the six values is lost.
        QTest::newRow("cut inside the last row") << good.left(good.size() - 13) << QString() << ends;
        QTest::newRow("no terminator") << withLine("##-----------------\n", "") << QString() << invalid;
        QTest::newRow("no width label")
            << withLine("Width [pix]             : 3\n", "") << QString() << invalid;
        QTest::newRow("width 0")
            << withLine("Width [pix]             : 3", "Width [pix]             : 0") << QString()
            << QStringLiteral("Energy map size 0 x 2 is refused : ");
        // The product is 2^32, which would wrap to 0 in 32 bits, so the size has to be judged
        // without such a multiplication.
        QTest::newRow("65536 x 65536")
            << withLine("Width [pix]             : 3\nHeight [pix]            : 2",
                        "Width [pix]             : 65536\nHeight [pix]            : 65536")
            << QString() << QStringLiteral("Energy map size 65536 x 65536 is refused : ");
        // This size passes the limit, and the load is refused for the missing values instead.
        QTest::newRow("larger than the file")
            << withLine("Width [pix]             : 3\nHeight [pix]            : 2",
                        "Width [pix]             : 16384\nHeight [pix]            : 16384")
            << QString() << ends;
        // The width of the area, 4294967295, does not fit into an int, so the number of points
        // must be computed in a wider type before it is judged.
        QTest::newRow("area of 2^31 with hw 0")
            << withLine("Area X0                 : 0\nArea X1                 : 3",
                        "Area X0                 : -2147483648\nArea X1                 : 2147483647")
            << QString() << QStringLiteral("points is refused : ");
        QTest::newRow("spacing 0")
            << withLine("Spacing [nm]            : 3.13553", "Spacing [nm]            : 0") << QString()
            << QStringLiteral("Energy map spacing is not positive : ");
        QTest::newRow("spacing abc")
            << withLine("Spacing [nm]            : 3.13553", "Spacing [nm]            : abc")
            << QString() << QStringLiteral("Energy map spacing is not positive : ");
        QTest::newRow("token x1") << withLine("1.4404e-06", "x1") << QString()
                                  << QStringLiteral("Energy map value at row 1 column 1 is not a number : ");
        QTest::newRow("token nan") << withLine("-0.00072016", "nan") << QString()
                                   << QStringLiteral("Energy map value at row 0 column 1 is not a number : ");
        // 200 degrees added to the angle of E0 lies beyond 180, where the sine is negative and no
        // positive energy belongs to it.
        QTest::newRow("angle past 180") << withLine("0.00432269", "200") << QString() << nan;
        QTest::newRow("E0 0, no edge energy")
            << withLine("Std Edge Energy [eV]    : 8979", "Std Edge Energy [eV]    : 0") << QString()
            << QStringLiteral("No Bragg angle at 0 eV : ");
        // At 1000 eV the sine would have to be kHc / 1000 / (2 * 3.13553), about 1.98, so no angle
        // exists. The file itself is good, which shows that the window's energy is the one
        // checked.
        QTest::newRow("edge energy below any angle") << good << QStringLiteral("1000")
                                                     << QStringLiteral("No Bragg angle at 1000 eV : ");
        QTest::newRow("not an emp file") << QByteArray("hello\n") << QString() << invalid;
    }

    void damagedFilesChangeNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, edge);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.emp"));
        writeFile(path, bytes);

        auto b = newOfflineBody();
        // The Body starts with a recognisable map, offset and file name, so overwriting and
        // clearing would both show up in the comparison.
        setMap(*b, 4, 4, QList<double>(16, 0.25), 0, 0);
        b->calibCtrl->setWidth(4);
        b->calibCtrl->setXOffset(5);
        b->mapX0 = 5;
        // With no image size known and the check on, a good file would set the size. A load that
        // did this before finding the damage would be caught.
        b->imgW = b->imgH = -1;
        b->calibCtrl->CheckSize->setChecked(true);
        b->calibCtrl->EMPFileName->setText(QStringLiteral("old.emp"));
        b->calibCtrl->EdgeEeV->setText(edge);
        const State before = State::of(*b);
        QSignalSpy done(b.get(), &Body::finishBatchExec);
        MessageLog log;
        EMPHeader h;
        // Set beforehand, so the loader has to reset the flag itself on every way out.
        h.valid = true;
        b->loadMap(path, b->eShiftMap, h);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 151);
        QVERIFY(!h.valid);
        QVERIFY(State::of(*b) == before);
        // The message must name the file as well as the reason.
        QVERIFY2(log.contains(message) && log.contains(path), qPrintable(log.lines.join('\n')));
        QVERIFY(!log.contains(QStringLiteral("End Reading EMP file")));
    }

    // n values fit in 2n - 1 bytes: a complete block needs neither its last blank nor its
    // line end, and a short one is refused with the number of values it does hold.
    void dataBlockLength_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("read");  // -1: the map is taken
        QTest::newRow("2 x 1, no blank, no line end") << 2 << 1 << QByteArray("0 0") << -1;
        QTest::newRow("2 x 1, blank, no line end") << 2 << 1 << QByteArray("0 0 ") << -1;
        QTest::newRow("2 x 1, line end, no blank") << 2 << 1 << QByteArray("0 0\n") << -1;
        // Line breaks only separate values; the width in the header decides which row a value
        // belongs to.
        QTest::newRow("2 x 1, one value a line") << 2 << 1 << QByteArray("0\n0") << -1;
        QTest::newRow("3 x 2, last line without its end")
            << 3 << 2 << QByteArray("0 0 0\n0 0 1e-4") << -1;
        QTest::newRow("2 x 1, no data") << 2 << 1 << QByteArray() << 0;
        QTest::newRow("2 x 1, one value") << 2 << 1 << QByteArray("0") << 1;
        QTest::newRow("2 x 1, one value and blanks") << 2 << 1 << QByteArray("0  \n") << 1;
        QTest::newRow("3 x 2, last value missing") << 3 << 2 << QByteArray("0 0 0\n0 0 \n") << 5;
        // The header asks for 268435456 values. The refusal must still report the six that are
        // there.
        QTest::newRow("16384 x 16384, six values") << 16384 << 16384 << kData3x2 << 6;
    }

    void dataBlockLength()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QByteArray, data);
        QFETCH(int, read);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.emp"));
        // The header is cut down to the four lines a valid one needs, with the size filled in from
        // the row.
        writeFile(path, fileWith(QStringLiteral("Std Edge Energy [eV]    : 8979\n"
                                                "Spacing [nm]            : 3.13553\n"
                                                "Width [pix]             : %1\n"
                                                "Height [pix]            : %2\n")
                                     .arg(width)
                                     .arg(height)
                                     .toLatin1(),
                                 data));
        auto b = newOfflineBody();
        b->calibCtrl->CheckSize->setChecked(false);
        setMap(*b, 4, 4, QList<double>(16, 0.25));
        const State before = State::of(*b);
        MessageLog log;
        b->loadEMap(path);
        const QString ends = QStringLiteral("Energy map data ends after");
        if (read < 0) {
            QVERIFY2(!log.contains(ends), qPrintable(log.lines.join('\n')));
            QCOMPARE(b->eShiftMap.width(), width);
            QCOMPARE(b->eShiftMap.height(), height);
            QCOMPARE(b->calibCtrl->EMPFileName->text(), path);
            // The blocks hold zeros and one 1e-4 degrees, which is about 0.07 eV at 8979 eV, so no
            // shift comes near 1.
            for (double v : b->eShiftMap.data)
                QVERIFY(std::fabs(v) < 1);
        } else {
            const QString message = QStringLiteral("Energy map data ends after %1 of %2 values : ")
                                        .arg(read)
                                        .arg(qint64(width) * height)
                                    + path;
            // The whole line is compared here, path included; the count after it makes sure that
            // the reason is given only once.
            QVERIFY2(log.lines.contains(message), qPrintable(log.lines.join('\n')));
            QCOMPARE(log.count(ends), 1);
            QVERIFY(State::of(*b) == before);
        }
    }

    void unopenableFileReportsOnce()
    {
        auto b = newOfflineBody();
        QSignalSpy done(b.get(), &Body::finishBatchExec);
        MessageLog log;
        b->loadEMap(QStringLiteral("/nonexistent/x.emp"));
        // The end is announced even when there is nothing to read.
        QCOMPARE(done.count(), 1);
        QVERIFY(log.contains(QStringLiteral("Can not open /nonexistent/x.emp")));
    }

    void analyzerLoadLeavesTheCalibrationAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.emp"));
        writeFile(path, fileWith(kHeader3x2, kData3x2));
        auto b = newOfflineBody();
        setMap(*b, 4, 4, QList<double>(16, 0.25));
        const State before = State::of(*b);
        Analyzed2DRes local;
        EMPHeader h;
        QSignalSpy done(b.get(), &Body::finishBatchExec);
        // The signal hands over the map and the header by reference, so the load must be complete
        // when emit returns for the checks below to see the result.
        emit b->analyzer->loadMap(path, local, h);
        QCOMPARE(done.count(), 1);
        QVERIFY(h.valid);
        QCOMPARE(h.xOffset, 12);
        QCOMPARE(local.width(), 3);
        QVERIFY(std::fabs(local.valueAt(0, 1) - 3) < 1e-5);
        State after = State::of(*b);
        // The shown file name is the one thing that follows such a load. Putting the old name back
        // in the copy lets everything else be compared at once.
        QCOMPARE(after.empName, path);
        after.empName = before.empName;
        QVERIFY(after == before);
    }

    void mapOfAnotherSizeReadsBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.emp"));
        QByteArray head = kHeader3x2;
        // The width and the end of the area have to be changed together, so that the header
        // describes a 4 x 2 map throughout.
        head.replace("Width [pix]             : 3", "Width [pix]             : 4");
        head.replace("Area X1                 : 3", "Area X1                 : 4");
        writeFile(path, fileWith(head, "0 0.001 0.002 0.003\n-0.001 -0.002 -0.003 0.0005\n"));
        auto b = newOfflineBody();
        b->loadEMap(path);
        QCOMPARE(b->eShiftMap.width(), 4);
        QCOMPARE(b->imgW, -1);  // no size check: the image size stays
        const std::vector<double> first = b->eShiftMap.data;
        // With the field empty, the E0 of the save comes from midx. It equals the file's own E0,
        // so the angles are formed at the energy they were read with.
        b->calibCtrl->EdgeEeV->clear();
        b->stdSpectrum.midx = 8979;
        const QString again = dir.filePath(QStringLiteral("again.emp"));
        b->saveEMap(again);
        auto c = newOfflineBody();
        c->loadEMap(again);
        QCOMPARE(c->eShiftMap.width(), 4);
        QCOMPARE(c->eShiftMap.height(), 2);
        // The shifts have been rounded to six digits as angles on the way, hence the tolerance.
        for (size_t i = 0; i < first.size(); i++)
            QVERIFY(std::fabs(c->eShiftMap.data[i] - first[i]) < 1e-4);
    }

    void writerRefusals_data()
    {
        // The kind tells the case which single condition to break; an empty message marks the one
        // row in which the save must succeed.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("no standard, no edge energy") << 0 << QStringLiteral("no standard and no edge energy");
        QTest::newRow("edge energy from the window") << 1 << QString();
        QTest::newRow("empty map") << 2 << QStringLiteral("the map is empty");
        QTest::newRow("folder missing") << 3 << QStringLiteral("Can not open");
        QTest::newRow("name is a folder") << 4 << QStringLiteral("Can not open");
        QTest::newRow("shift beyond the lowest angle") << 5 << QStringLiteral("no Bragg angle");
        QTest::newRow("empty name") << 6 << QStringLiteral("no file name");
        QTest::newRow("shift above E0") << 7 << QStringLiteral("no Bragg angle");
    }

    void writerRefusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        auto b = newOfflineBody();
        setMap(*b, 2, 1, {0.5, -0.5});
        // Kinds 0 and 1 both lack a standard. They differ only in the edge energy field, which
        // alone is enough for a save.
        b->stdSpectrum.midx = (kind == 0 || kind == 1) ? 0 : 8979;
        if (kind == 1)
            b->calibCtrl->EdgeEeV->setText(QStringLiteral("8979"));
        if (kind == 2)
            b->eShiftMap.clear();
        // The shift leaves 1977 eV, just below the lowest energy with a Bragg angle for the
        // default spacing, about 1977.09 eV, where the sine reaches 1.
        if (kind == 5)
            b->eShiftMap.setData(0, 0, 0, 0, 8979 - 1977);
        // The energy becomes -10000 eV. Its sine, about -0.2, is within the range of asin(), so a
        // test of that range alone would let it pass.
        if (kind == 7)
            b->eShiftMap.setData(0, 0, 0, 0, 8979 + 10000);
        QString name = dir.filePath(QStringLiteral("m.emp"));
        if (kind == 3)
            name = dir.filePath(QStringLiteral("missing/m.emp"));
        // A folder already has the file's name, so opening it for writing fails whatever the
        // user's rights are.
        if (kind == 4) {
            QDir(dir.path()).mkdir(QStringLiteral("d.emp"));
            name = dir.filePath(QStringLiteral("d.emp"));
        }
        if (kind == 6)
            name.clear();
        // A refused save must leave this name in place, as the field should go on naming the last
        // file that was really used.
        b->calibCtrl->EMPFileName->setText(QStringLiteral("old"));
        MessageLog log;
        b->saveEMap(name);
        if (message.isEmpty()) {
            QCOMPARE(readAll(name).split('\n').at(2), QByteArray("Std Edge Energy [eV]    : 8979"));
            QCOMPARE(b->calibCtrl->EMPFileName->text(), name);
            return;
        }
        QVERIFY2(log.contains(message), qPrintable(log.lines.join('\n')));
        QCOMPARE(b->calibCtrl->EMPFileName->text(), QStringLiteral("old"));
        QCOMPARE(listing(dir.path()), QStringList());
        // An empty name with the suffix added would be ".emp" in the current folder, which the
        // listing of dir cannot show.
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral(".emp"))));
    }

    void suffixOfTheName_data()
    {
        // The suffix is added only when the file name itself has none; a dot in a folder name does
        // not count.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("no suffix") << "m" << "m.emp";
        QTest::newRow("own suffix") << "m.txt" << "m.txt";
        QTest::newRow("dot in the folder") << "a.b/m" << "a.b/m.emp";
    }

    void suffixOfTheName()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QTemporaryDir dir;
        // The folder must exist beforehand, since a save into an absent folder is refused.
        QDir(dir.path()).mkdir(QStringLiteral("a.b"));
        auto b = newOfflineBody();
        setMap(*b, 1, 1, {0.5});
        b->stdSpectrum.midx = 8979;
        b->saveEMap(dir.filePath(name));
        QVERIFY(QFile::exists(dir.filePath(file)));
    }

    void loadDialogChoiceLoads()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("d.emp"));
        writeFile(path, fileWith(kHeader3x2, kData3x2));
        auto b = newOfflineBody();
        QSignalSpy done(b.get(), &Body::finishBatchExec);
        MessageLog log;
        // Emitting the dialog's signal stands for the user's choice, so no dialog has to be
        // opened. The load then runs through the same connection as in the window and must
        // announce its end once.
        emit b->calibCtrl->loadDialog.fileSelected(path);
        QVERIFY(log.contains(QStringLiteral("loading emap")));
        QCOMPARE(b->eShiftMap.width(), 3);
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 151);
    }
};

// The generated moc code is included below the class for the same reason as in any source file
// with Q_OBJECT: it needs the complete definition.
LUMORA_TEST_MAIN(TestBodyEMap)
#include "tst_BodyEMap.moc"
