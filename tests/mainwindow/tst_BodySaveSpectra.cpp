// The per-point spectra files of the main window (normalised XAFS, raw XAFS, raw) and the
// report of a spectrum file saved by the spectrum view.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "Body.h"
#include "CfgFile.h"
#include "ImgDispA.h"
#include "SaveTiff.h"
#include "TiffData.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {
using bodytest::DebugCapture;
using bodytest::captured;
using bodytest::events;
using bodytest::listing;
using bodytest::setKey;

std::unique_ptr<Body> newBody(const QString& useStars = QStringLiteral("1"))
{
    return bodytest::newOfflineBody(useStars);
}

QStringList linesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A constant image written as a 16-bit TIFF and read back, appended to the I1 stack.
bool addI1Image(Body& b, const QString& dir, int w, int h, quint16 value, double energy)
{
    return bodytest::addI1Image(b, dir, w, h, [value](int, int) { return value; }, energy);
}

// Three constant 25 x 20 images (2, 4, 8 counts), no I0, scan area (10, 5)-(30, 15),
// A. Step 2 x 3, Sum R. 1 x 1 (nine pixels).
bool setUpGolden(Body& b, const QString& dir)
{
    const quint16 counts[3] = {2, 4, 8};
    const double energies[3] = {8900, 9000, 9100};
    for (int i = 0; i < 3; i++)
        if (!addI1Image(b, dir, 25, 20, counts[i], energies[i]))
            return false;
    b.UseI0->setChecked(false);
    b.OddSquare->setChecked(true);
    b.aHWidth_->setText("2");
    b.aVWidth_->setText("3");
    b.vHWidth_->setText("1");
    b.vVWidth_->setText("1");
    b.dispA->setSelectedArea(10, 5, 30, 15);
    return true;
}

const QStringList goldenHeader = {
    "# X-Range (x0, x1), steps : 10 30 4",
    "# Y-Range (y0, y1), steps : 5 15 1",
    "# Full Width, Height      : 25 20",
    "# Bin Half Width, Height  : 3 2",
    "# Step dX, dY             : 5 7",
    "# End of Header"};

// 40 images of 8 x 8 across an edge at 8985 eV: mu = -ln(counts) rises by about 2.2 with
// gently falling lines on both sides. One scan point at (3, 3).
bool setUpStep(Body& b, const QString& dir)
{
    for (int k = 0; k < 40; k++) {
        const double e = 8800 + 10 * k;
        const quint16 c = quint16(e < 8985 ? 1000 + 10 * k : 100 + k);
        if (!addI1Image(b, dir, 8, 8, c, e))
            return false;
    }
    b.UseI0->setChecked(false);
    b.aHWidth_->setText("1");
    b.aVWidth_->setText("1");
    b.vHWidth_->setText("1");
    b.vVWidth_->setText("1");
    b.dispA->setSelectedArea(2, 2, 5, 5);
    return true;
}

// The items of a data line after ix, iy and s: energies and values alternate.
void pairsOf(const QString& line, int skip, QStringList* es, QList<double>* vs)
{
    const QStringList items = line.split(' ');
    for (int i = skip; i + 1 < items.size(); i += 2) {
        *es << items.at(i);
        *vs << items.at(i + 1).toDouble();
    }
}
}

class TestBodySaveSpectra : public QObject
{
    Q_OBJECT

private slots:
    void kinds_data()
    {
        QTest::addColumn<int>("kind");  // 0 normalised, 1 raw XAFS, 2 raw
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("raw XAFS, s.txt")
            << 1 << "s.txt" << "# Lumora Save Raw Xafs Spectra 1.0"
            << QStringList{"12 8 0 8900 -0.693147 9000 -1.38629 9100 -2.07944",
                           "17 8 0 8900 -0.693147 9000 -1.38629 9100 -2.07944",
                           "22 8 0 8900 -0.693147 9000 -1.38629 9100 -2.07944",
                           "27 8 0"};
        QTest::newRow("raw, s") << 2 << "s" << "# Lumora Save Raw Spectra 1.0"
                                << QStringList{"12 8 8900 18 9000 36 9100 72",
                                               "17 8 8900 18 9000 36 9100 72",
                                               "22 8 8900 18 9000 36 9100 72", "27 8"};
        QTest::newRow("normalised, s.dat")
            << 0 << "s.dat" << "# Lumora Save Normalized Xafs Spectra 1.0" << QStringList();
    }
    void kinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QStringList, lines);
        QTemporaryDir in, out;
        auto b = newBody();
        QVERIFY(setUpGolden(*b, in.path()));
        QRadioButton* radios[3] = {b->SaveAsNormalizedXAFS, b->SaveAsRawXAFS, b->SaveAsRaw};
        radios[kind]->setChecked(true);
        QSignalSpy spy(&b->stars, &Stars::sendingEventToStars);
        DebugCapture log;
        b->saveEachSpectrum(out.filePath(name));

        QCOMPARE(listing(out.path()), QStringList{"s.dat"});
        const QStringList got = linesOf(out.filePath("s.dat"));
        QCOMPARE(got.mid(0, 7), QStringList{title} + goldenHeader);
        if (!lines.isEmpty()) {
            QCOMPARE(got.mid(7), lines);
        } else {
            // Four points, the last outside the image with its position and shift alone.
            QCOMPARE(got.size(), 11);
            QVERIFY(got.at(7).startsWith("12 8 0 8900 "));
            QCOMPARE(got.at(7).split(' ').size(), 9);
            QCOMPARE(got.at(10), QString("27 8 0"));
        }
        QCOMPARE(log.count("\"Save Xafs Spectra : Progress\" 30"), 1);
        QVERIFY(events(spy).isEmpty());
    }

    // Below the edge the value column is about -1, above it about 0, in both forms;
    // switching the double normalisation changes the values and nothing else.
    void normalisedValues()
    {
        QTemporaryDir in, out;
        auto b = newBody();
        QVERIFY(setUpStep(*b, in.path()));
        b->SaveAsNormalizedXAFS->setChecked(true);
        b->UseDBLNormOnAnal->setChecked(true);
        b->saveEachSpectrum(out.filePath("dbl"));
        b->UseDBLNormOnAnal->setChecked(false);
        b->saveEachSpectrum(out.filePath("plain"));

        const QStringList dbl = linesOf(out.filePath("dbl.dat"));
        const QStringList plain = linesOf(out.filePath("plain.dat"));
        QCOMPARE(dbl.size(), 8);
        QCOMPARE(plain.size(), 8);
        QCOMPARE(dbl.mid(0, 7), plain.mid(0, 7));
        QVERIFY(dbl.at(7).startsWith("3 3 0 8800 "));
        QStringList eD, eP;
        QList<double> vD, vP;
        pairsOf(dbl.at(7), 3, &eD, &vD);
        pairsOf(plain.at(7), 3, &eP, &vP);
        QCOMPARE(eD.size(), 40);
        QCOMPARE(eD, eP);
        QVERIFY(vD != vP);
        for (int k = 0; k < 40; k++) {
            const double e = eD.at(k).toDouble();
            QCOMPARE(e, 8800.0 + 10 * k);
            for (double v : {vD.at(k), vP.at(k)}) {
                if (e <= 8920)
                    QVERIFY2(std::fabs(v + 1) < 0.1, qPrintable(QString::number(v)));
                if (e >= 9060)
                    QVERIFY2(std::fabs(v) < 0.1, qPrintable(QString::number(v)));
            }
        }
    }

    // The shift column: 0 without a map or outside it, else the map value or, with Q.S.,
    // the fitted surface, read at the point's place in the map. E stays uncorrected.
    void shiftColumn_data()
    {
        QTest::addColumn<bool>("withMap");
        QTest::addColumn<int>("mapX0");
        QTest::addColumn<bool>("quadSurf");
        QTest::addColumn<QString>("s");
        QTest::newRow("no map") << false << 0 << false << "0";
        QTest::newRow("inside") << true << 1 << false << "1.5";
        QTest::newRow("fitted surface") << true << 1 << true << "2.25";
        QTest::newRow("outside") << true << 10 << false << "0";
    }
    void shiftColumn()
    {
        QFETCH(bool, withMap);
        QFETCH(int, mapX0);
        QFETCH(bool, quadSurf);
        QFETCH(QString, s);
        QTemporaryDir in, out;
        auto b = newBody();
        QVERIFY(setUpStep(*b, in.path()));
        if (withMap) {
            AnalyzeCond ac;
            ac.set(8, 8, 0, 0, QRectF(0, 0, 8, 8));
            b->eShiftMap.setAnalyzeCond(ac);
            b->eShiftMap.setData(2, 3, 0, 0, 1.5);  // (3, 3) with mapX0 1
            const double c[6] = {0.5, 0, 0, 0, 0, 0.25};  // 0.5 mx^2 + 0.25
            std::copy(c, c + 6, b->eShiftMap.fit.c);
            b->mapX0 = mapX0;
        }
        b->QuadSurfFittedEShift->setChecked(quadSurf);
        b->saveEachRawXafsSpectrum(out.filePath("s"));
        const QStringList got = linesOf(out.filePath("s.dat"));
        QCOMPARE(got.size(), 8);
        QVERIFY2(got.at(7).startsWith("3 3 " + s + " 8800 "), qPrintable(got.at(7)));
        b->saveEachNormalizedXafsSpectrum(out.filePath("n"));
        QVERIFY(linesOf(out.filePath("n.dat")).at(7).startsWith("3 3 " + s + " 8800 "));
    }

    // A scan area without height still gives its one row, and the progress line does
    // not stop the save.
    void flatArea()
    {
        QTemporaryDir in, out;
        auto b = newBody();
        QVERIFY(setUpGolden(*b, in.path()));
        b->dispA->setSelectedArea(10, 5, 30, 5);
        DebugCapture log;
        b->saveEachRawSpectrum(out.filePath("f"));
        const QStringList got = linesOf(out.filePath("f.dat"));
        QCOMPARE(got.at(2), QString("# Y-Range (y0, y1), steps : 5 5 1"));
        QCOMPARE(got.mid(7), QStringList({"12 8 8900 18 9000 36 9100 72",
                                          "17 8 8900 18 9000 36 9100 72",
                                          "22 8 8900 18 9000 36 9100 72", "27 8"}));
        QCOMPARE(log.count("Save Xafs Spectra : Progress"), 1);
    }

    void nothingWritten()
    {
        QTemporaryDir in, out;
        auto b = newBody();
        DebugCapture log;
        // No I1 image: silent.
        b->saveEachNormalizedXafsSpectrum(out.filePath("a"));
        b->saveEachRawXafsSpectrum(out.filePath("a"));
        b->saveEachRawSpectrum(out.filePath("a"));
        QVERIFY(listing(out.path()).isEmpty());
        QCOMPARE(log.count("Can't open"), 0);

        QVERIFY(setUpGolden(*b, in.path()));
        b->saveEachRawSpectrum(out.filePath("no/such/a.dat"));
        QVERIFY(listing(out.path()).isEmpty());
        QCOMPARE(log.count("Can't open"), 1);
        QCOMPARE(log.count(out.filePath("no/such/a.dat")), 1);
    }

    // Reported whatever USE_STARS says, once the file is there.
    void savedXafsData_data()
    {
        QTest::addColumn<QString>("useStars");
        QTest::newRow("USE_STARS 1") << "1";
        QTest::newRow("USE_STARS 0") << "0";
    }
    void savedXafsData()
    {
        QFETCH(QString, useStars);
        QTemporaryDir out;
        auto b = newBody(useStars);
        const QString path = out.filePath("sp 100%1.dat");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QSignalSpy spy(&b->stars, &Stars::sendingEventToStars);
        DebugCapture log;
        b->savedXafsData(path);
        QCOMPARE(events(spy), QStringList{"SavedXafsData " + path});
        QVERIFY(captured.contains("\"saved xafs data\" \"" + path + "\""));
        b->savedXafsData(out.filePath("missing.dat"));
        QCOMPARE(spy.size(), 1);
    }
};

LUMORA_TEST_MAIN(TestBodySaveSpectra)
#include "tst_BodySaveSpectra.moc"
