/*
 * Checks how XafsSpectrum is written as text and read back, from "9809" files and from plain
 * columns. read asks for the kind of file first: kind 0 turns angles into energies and keeps the
 * two intensities in i0 and i1, kind 1 takes x and y as they stand. Reading leaves normalisation
 * to a separate step, except in readAndNormalize. The expected energies and text are worked out
 * here independently, from fixed files or from files the tests write to a temporary folder.
 */
#include "TestCommon.h"

#include "XafsSpectrum.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {
const double kHc = 12398.424360387684;
// Cut after ten decimals on purpose of the comparison: the relative difference to the full value
// is about 3e-11, far more than the 1e-13 the energies are compared with, so M_PI would not do
// here.
const double kPiTruncated = 3.1415926535;

double energyOfAngle(double thetaDeg, double d)
{
    // Bragg's law: the energy falls as the angle rises. With 10 degrees and d = 3.1356 it gives
    // about 11385.
    return kHc / (2 * d * std::sin(thetaDeg * kPiTruncated / 180));
}

bool relNear(double a, double b, double rel)
{
    // The tolerance scales with b, the expected value; for b = 0 only an exact match passes.
    return std::fabs(a - b) <= rel * std::fabs(b);
}

// Three points with hand-set lines, jump and double-normalised values.
XafsSpectrum goldenSpectrum()
{
    XafsSpectrum x;
    x.add(8984.36029, 0.000123);
    x.add(8985, 1e-05);
    x.add(8990.5, 1.5);
    x.dblNormalized.add(8984.36029, 0.25);
    x.dblNormalized.add(8985, -3.5);
    x.dblNormalized.add(8990.5, 1234567.0);
    x.midx = 8984.36029;
    x.dMut = 0.5;
    // With linear set, the line is c0 + slope * x: at 8984.36029 that is 2 + 4492.18 = 4494.18,
    // the fourth column of the first row.
    x.pre.linear = 1;
    x.pre.c0 = 2;
    x.pre.slope = 0.5;
    // Without linear the curve is c0 + c3 * w^3 + c4 * w^4 with w = kHc / x. At the first point w
    // is about 1.38, giving 1 + 0.657 - 0.453 = 1.20368, the fifth column.
    x.post.linear = 0;
    x.post.c0 = 1;
    x.post.c3 = 0.25;
    x.post.c4 = -0.125;
    return x;
}

// Seven lines, a number the row counts below rely on. Values carry six significant digits, so midx
// 8984.36029 appears as 8984.36.
const char* const kGoldenHeader = "###Lumora::XafsSpectrum\n"
                                  "# midx    : 8984.36\n"
                                  "# dMut    : 0.5\n"
                                  "# pre   vic : 2 0.5 0 0\n"
                                  "# poste vic : 1 0 0.25 -0.125\n"
                                  "#\n"
                                  "# x  double-normalized-pre-base y pre post\n";

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // The file is flushed and closed when f goes out of scope, before the caller opens the
    // returned path.
    f.write(content);
    return path;
}
}

class TestSpectrumFormats : public QObject {
    Q_OBJECT
private slots:
    void writerGolden()
    {
        // Text already in the buffer has to survive, because writeText appends.
        QByteArray out = "kept\n";
        goldenSpectrum().writeText(out, false);
        const QByteArray expected = QByteArray("kept\n") + kGoldenHeader
                                    + "8984.36\t0.25\t0.000123\t4494.18\t1.20368\n"
                                      "8985\t-3.5\t1e-05\t4494.5\t1.20366\n"
                                      "8990.5\t1.23457e+06\t1.5\t4497.25\t1.20357\n";
        QCOMPARE(out, expected);
    }

    void writerEnergyCorrection()
    {
        XafsSpectrum x = goldenSpectrum();
        // The correction is subtracted from the first column only if the second argument is true:
        // 8984.36029 - 1.5 = 8982.86. The call with false below prints 8984.36 despite eCorr.
        x.eCorr = 1.5;
        QByteArray out;
        x.writeText(out, true);
        // column 1 moves, the lines stay at the uncorrected energies
        const QByteArray expected = QByteArray(kGoldenHeader)
                                    + "8982.86\t0.25\t0.000123\t4494.18\t1.20368\n"
                                      "8983.5\t-3.5\t1e-05\t4494.5\t1.20366\n"
                                      "8989\t1.23457e+06\t1.5\t4497.25\t1.20357\n";
        QCOMPARE(out, expected);
        QByteArray plain;
        x.writeText(plain, false);
        QVERIFY(plain.contains("\n8984.36\t0.25\t"));
    }

    void writerShiftAndShortSeries()
    {
        XafsSpectrum x = goldenSpectrum();
        x.useShift = true;
        x.shift = 0.5;
        x.dblNormalized.clearPoints();
        // Its x of 1 is nowhere near the energies; the series is matched to the rows by position,
        // so the 7 lands in the first row.
        x.dblNormalized.add(1, 7);
        QByteArray out;
        x.writeText(out, false);
        const QList<QByteArray> lines = out.split('\n');
        // Seven header lines, three rows and the empty piece that split leaves after the final
        // line feed.
        QCOMPARE(lines.size(), 7 + 3 + 1);
        // E - shift; the lines are evaluated there too; 0 past the end of the series
        QCOMPARE(lines[7], QByteArray("8983.86\t7\t0.000123\t4493.93\t1.20368"));
        QVERIFY(lines[8].startsWith("8984.5\t0\t1e-05\t"));
    }

    void writerSkipsNonFiniteRows()
    {
        XafsSpectrum x = goldenSpectrum();
        // The second row is spoilt through its double-normalised value and the third through its
        // y. Either is enough to leave out the whole row, so one data row remains.
        x.dblNormalized.points[1].setY(qInf());
        x.points[2].setY(qQNaN());
        QByteArray out;
        x.writeText(out, false);
        QVERIFY(!out.contains("nan"));
        QVERIFY(!out.contains("inf"));
        QCOMPARE(out.count('\n'), 7 + 1);
    }

    void saveAndReadBack()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Spectrum s;
        // A gentle slope with a step of 1.1 after place 40 gives the normalisation an edge to
        // find.
        for (int i = 0; i < 80; ++i)
            s.add(8950 + i, 0.3 + 0.001 * i + (i > 40 ? 1.1 : 0.0) + 0.0005 * std::sin(i));
        const XafsSpectrum x(s, "sample", 1, 1, 0, SuggestElm());
        const QString path = dir.filePath("sample.dat");
        QVERIFY(x.save(path, false));

        XafsSpectrum back;
        // Set to the other kind, so that the 1 checked below must come from read.
        back.fileKind = 0;
        QVERIFY(back.read(path));
        QCOMPARE(back.fileKind, 1);
        QCOMPARE(back.points.size(), x.points.size());
        for (int i = 0; i < back.points.size(); ++i) {
            QVERIFY(relNear(back.points[i].x(), x.points[i].x(), 1e-6));
            // The file's second column is the double-normalised curve, and that is what comes back
            // as y. Six significant digits can be off by up to 5e-6 of the value; the 1e-9 covers
            // values near zero.
            QVERIFY(std::fabs(back.points[i].y() - x.dblNormalized.points[i].y()) <= 5e-6 * std::fabs(x.dblNormalized.points[i].y()) + 1e-9);
        }
        QVERIFY(back.normalized.points.isEmpty()); // read does not normalise

        // a second save replaces the content
        XafsSpectrum small;
        // Shorter than the first content, so leftover rows of the earlier file would raise the
        // count of points.
        small.add(1, 2);
        small.add(2, 3);
        QVERIFY(small.save(path, false));
        QVERIFY(back.read(path));
        QCOMPARE(back.points.size(), 2);
    }

    void saveIntoMissingFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing/sub/x.dat");
        // Has to be announced before the call that prints it; the test also fails if the message
        // does not come.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Can't open .*missing/sub/x\\.dat"));
        QVERIFY(!goldenSpectrum().save(path, false));
        QVERIFY(!QFile::exists(path));
    }

    void detectKind_data()
    {
        QTest::addColumn<QByteArray>("firstLine");
        QTest::addColumn<int>("kind");
        // Kind 0 needs the first word of the first line to be exactly 9809. Blanks or a tab around
        // it do no harm, but "98090", "9809.5" and "#9809" are other words.
        QTest::newRow("blanks around 9809") << QByteArray("  9809   title\n1 2\n") << 0;
        QTest::newRow("9809 alone") << QByteArray("9809\n") << 0;
        QTest::newRow("tab after 9809") << QByteArray("9809\tKEK\n") << 0;
        QTest::newRow("hash 9809") << QByteArray("#9809 title\n") << 1;
        QTest::newRow("98 09") << QByteArray("98 09 title\n") << 1;
        QTest::newRow("9809.5") << QByteArray("9809.5 0.12\n") << 1;
        QTest::newRow("98090") << QByteArray("98090 title\n") << 1;
        // Only the first line decides: a 9809 on the second one comes too late.
        QTest::newRow("empty first line") << QByteArray("\n9809\n") << 1;
        QTest::newRow("plain data") << QByteArray("8980 0.1\n") << 1;
    }
    void detectKind()
    {
        QFETCH(QByteArray, firstLine);
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = writeFile(dir, "k.dat", firstLine);
        QCOMPARE(XafsSpectrum::detectKind(path), kind);
        // A file that cannot be opened counts as plain.
        QCOMPARE(XafsSpectrum::detectKind(dir.filePath("does-not-exist.dat")), 1);
    }

    void read9809()
    {
        XafsSpectrum x;
        QVERIFY(x.read(lumoratest::dataPath("9809_basic.dat")));
        QCOMPARE(x.fileKind, 0);
        // the 4-token line and the zero angle are passed over
        QCOMPARE(x.points.size(), 4);
        QCOMPARE(x.i0.points.size(), 4);
        QCOMPARE(x.i1.points.size(), 4);
        const double d = 3.1356; // "D=" followed by a token; "D=3.1356" alone is ignored
        const double angles[4] = {10.0, 9.8, 9.7, 9.6};
        // mu is ln(I0 / I): 2000 / 1000 gives ln 2 and 4000 / 1000 gives ln 4. The two middle
        // points have I = 0, where the quotient is undefined, and get 1.
        const double mus[4] = {std::log(2.0), 1.0, 1.0, std::log(4.0)};
        const double i0s[4] = {2000, 1500, 3000, 4000};
        const double i1s[4] = {1000, 0, 0, 1000};
        for (int k = 0; k < 4; ++k) {
            QVERIFY2(relNear(x.points[k].x(), energyOfAngle(angles[k], d), 1e-13), qPrintable(QString::number(k)));
            QVERIFY(relNear(x.points[k].y(), mus[k], 1e-15));
            QCOMPARE(x.i0.points[k].y(), i0s[k]);
            QCOMPARE(x.i1.points[k].y(), i1s[k]);
            QCOMPARE(x.i0.points[k].x(), x.points[k].x());
        }
        QVERIFY(x.normalized.points.isEmpty());
    }

    void read9809DefaultSpacingAndReversal()
    {
        XafsSpectrum x;
        QVERIFY(x.read(lumoratest::dataPath("9809_ascending_angle.dat")));
        QCOMPARE(x.points.size(), 3);
        // ascending angles are descending energies: stored reversed, intensities with them
        const double angles[3] = {10.0, 9.5, 9.0};
        const double i0s[3] = {3000, 2000, 1000};
        for (int k = 0; k < 3; ++k) {
            // 3.13553 is the spacing expected where the file supplies none.
            QVERIFY(relNear(x.points[k].x(), energyOfAngle(angles[k], 3.13553), 1e-13));
            QCOMPARE(x.i0.points[k].y(), i0s[k]);
            QCOMPARE(x.i1.points[k].y(), 500.0);
            QVERIFY(relNear(x.points[k].y(), std::log(i0s[k] / 500), 1e-15));
        }
        QVERIFY(x.points[0].x() < x.points[2].x());
        QCOMPARE(x.minX, x.points[0].x());
        // After the reversal the smallest mu, ln(1000 / 500), is last and the largest, ln(3000 /
        // 500), first. The indexes must refer to the stored order, not to the order in the file.
        QCOMPARE(x.iMinY, 2);
        QCOMPARE(x.iMaxY, 0);
        QCOMPARE(x.i0.iMaxY, 0);
    }

    void read9809Degenerate_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("points");
        QTest::newRow("no Offset") << "9809_no_offset.dat" << 0;
        QTest::newRow("lattice not a number") << "9809_bad_d.dat" << 0;
        QTest::newRow("truncated") << "9809_truncated.dat" << 2;
    }
    void read9809Degenerate()
    {
        QFETCH(QString, file);
        QFETCH(int, points);
        XafsSpectrum x;
        // A point from before, which has to be gone even when the file yields none.
        x.add(1, 1);
        // True means that the file could be opened, not that points were found: two of the rows
        // expect none.
        QVERIFY(x.read9809(lumoratest::dataPath(file)));
        QCOMPARE(x.points.size(), points);
        for (const QPointF& p : x.points)
            QVERIFY(std::isfinite(p.x()) && p.x() > 0);
    }

    // The Mode line says which channel the reader takes I from: a fluorescence channel
    // (code 3) rises with the absorption and is read as I/I0; others as ln(I0/I).
    void read9809Modes_data()
    {
        QTest::addColumn<QByteArray>("modeLine");
        QTest::addColumn<bool>("fluorescence");
        QTest::newRow("fluorescence") << QByteArray("      Mode         0         0         1         3\n") << true;
        QTest::newRow("transmission") << QByteArray("      Mode         0         0         1         2\n") << false;
        QTest::newRow("no Mode line") << QByteArray() << false;
        QTest::newRow("short Mode line") << QByteArray("      Mode         0         0\n") << false;
    }
    void read9809Modes()
    {
        QFETCH(QByteArray, modeLine);
        QFETCH(bool, fluorescence);
        // an Fe K scan: the fluorescence counts rise across the edge, I0 stays near 1.8e6
        QByteArray text = "  9809     KEK-PF\n  D=  3.13553\n"
                          "  Angle(c)  Angle(o)    time/s         2         3\n";
        text += modeLine;
        text += "    Offset         0         0  7753.700  7157.100\n";
        const int n = 40;
        QList<double> angles, i0s, ifs;
        for (int k = 0; k < n; ++k) {
            // The angle falls from 16.2 to 15.81 degrees, so the energies rise and the reader has
            // no reason to reverse the points.
            const double theta = 16.2 - 0.01 * k; // about 7080 to 7130 eV
            const double I0 = 1792467 - 900 * k;
            // The step lies between k = 19 with 14206 counts and k = 20 with 44416.
            const double If = 14016 + (k < 20 ? 10 * k : 30000 + 20 * k);
            angles << theta;
            i0s << I0;
            ifs << If;
            // The first column is off by 0.00006 degrees, enough to fail the energy check if the
            // reader took it instead of the second. The counts are whole numbers, so no digits are
            // lost in the text.
            text += QByteArray::number(theta + 0.00006, 'f', 5) + "  " + QByteArray::number(theta, 'f', 5)
                    + "  1.00  " + QByteArray::number(I0, 'f', 0) + "  " + QByteArray::number(If, 'f', 0) + "\n";
        }
        // no incident intensity: no point in a fluorescence file, mu = 1 in a transmission one
        text += "15.00000  15.00000  1.00  0  20000\n";
        QTemporaryDir dir;
        XafsSpectrum x;
        QVERIFY(x.read(writeFile(dir, "f.dat", text)));
        QCOMPARE(x.fileKind, 0);
        QCOMPARE(x.points.size(), fluorescence ? n : n + 1);
        QCOMPARE(x.i0.points.size(), x.points.size());
        QCOMPARE(x.i1.points.size(), x.points.size());
        // falling angles are rising energies: file order is kept
        for (int k = 0; k < n; ++k) {
            const int i = k;
            const double mu = fluorescence ? ifs[k] / i0s[k] : std::log(i0s[k] / ifs[k]);
            // Exact equality is meant: the counts are read back unchanged and the same division,
            // or logarithm of it, is done on both sides.
            QVERIFY2(x.points[i].y() == mu, qPrintable(QString::number(k)));
            QVERIFY(relNear(x.points[i].x(), energyOfAngle(angles[k], 3.13553), 1e-13));
            QCOMPARE(x.i0.points[i].y(), i0s[k]);
            QCOMPARE(x.i1.points[i].y(), ifs[k]);
        }
        if (!fluorescence)
            QCOMPARE(x.points.last().y(), 1.0);
        // the edge rises in a fluorescence file and falls when its counts are taken as I
        const double jump = x.points[n - 5].y() - x.points[5].y();
        QVERIFY(fluorescence ? jump > 0 : jump < 0);
        x.normalize(1, 1);
        QCOMPARE(x.hasEdge, fluorescence);
    }

    void readPlain_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<QPointF>>("expected");
        QTest::newRow("header, comments, words")
            << "plain_header.dat" << QList<QPointF>{{8990, 0.1}, {8991, 0.2}, {8992, 0.3}, {8994, 0.4}};
        QTest::newRow("crlf") << "plain_crlf.dat" << QList<QPointF>{{8990, 1.5}, {8991, 2.5}, {8992, 3.5}};
        // The expected points are in rising energy, whatever the order in the file.
        QTest::newRow("descending")
            << "plain_descending.dat" << QList<QPointF>{{8990, 0.2}, {8991, 0.1}, {8992, 0.3}, {8993, 0.1}, {8994, 0.4}};
        // The last line's second value reads as 0, and the point is kept.
        QTest::newRow("truncated") << "plain_truncated.dat" << QList<QPointF>{{8990, 0.1}, {8991, 0.2}, {8992, 0}};
    }
    void readPlain()
    {
        QFETCH(QString, file);
        QFETCH(QList<QPointF>, expected);
        XafsSpectrum x;
        // Intensities as an earlier read could have left them; a plain read has to clear both.
        x.i0.add(1, 1);
        x.i1.add(1, 1);
        QVERIFY(x.read(lumoratest::dataPath(file)));
        QCOMPARE(x.fileKind, 1);
        QCOMPARE(x.points, expected);
        QVERIFY(x.i0.points.isEmpty());
        QVERIFY(x.i1.points.isEmpty());
        // the extremes follow the stored order
        int iMin = 0;
        for (int i = 1; i < expected.size(); ++i)
            if (expected[i].y() < expected[iMin].y())
                iMin = i;
        QCOMPARE(x.iMinY, iMin);
        QCOMPARE(x.minX, expected.first().x());
    }

    void readFailures()
    {
        XafsSpectrum x;
        // Put in before each failing read, to show that a failure empties the spectrum instead of
        // keeping old points.
        x.add(5, 5);
        QVERIFY(!x.read(lumoratest::dataPath("plain_only_text.dat")));
        QVERIFY(x.points.isEmpty());

        x.add(5, 5);
        QVERIFY(!x.readPlainXY(lumoratest::dataPath("nothing-here.dat")));
        QVERIFY(x.points.isEmpty());
        QCOMPARE(x.minX, 1e300);
        x.add(5, 5);
        QVERIFY(!x.read9809(lumoratest::dataPath("nothing-here.dat")));
        QVERIFY(x.points.isEmpty());

        // a plain read after a "9809" read leaves no intensities behind
        QVERIFY(x.read(lumoratest::dataPath("9809_basic.dat")));
        QVERIFY(!x.i0.points.isEmpty());
        QVERIFY(x.read(lumoratest::dataPath("plain_crlf.dat")));
        QVERIFY(x.i0.points.isEmpty());
        QVERIFY(x.i1.points.isEmpty());
    }

    void corruptedInput_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("binary") << "corrupted_binary.dat";
        QTest::newRow("9809 with binary garbage") << "9809_binary_tail.dat";
    }
    void corruptedInput()
    {
        QFETCH(QString, file);
        XafsSpectrum x;
        // The result is not checked, because either answer is acceptable for such input; what
        // counts is that no energy is infinite or NaN.
        x.read(lumoratest::dataPath(file));
        for (const QPointF& p : x.points)
            QVERIFY(std::isfinite(p.x()));
        x.normalize(1, 1);
        x.normalize(0, 0);
        QVERIFY(std::isfinite(x.midx));
        if (x.fileKind == 0) {
            // The good lines before the garbage must still give points, the first at one of the
            // two angles tried below.
            QVERIFY(x.points.size() >= 2);
            QVERIFY(relNear(x.points[0].x(), energyOfAngle(9.9, 3.13553), 1e-13) || relNear(x.points[0].x(), energyOfAngle(10.0, 3.13553), 1e-13));
        }
    }

    void readAndNormalize()
    {
        QTemporaryDir dir;
        QByteArray text;
        // y is 0 up to 9030 and 1 from 9031 on, so the edge lies halfway at 9030.5 and the jump is
        // 1.
        for (int i = 0; i < 60; ++i)
            text += QByteArray::number(9000 + i) + ' ' + (i <= 30 ? "0" : "1") + '\n';
        const QString path = writeFile(dir, "edge.dat", text);
        XafsSpectrum x;
        x.setup("edge", SuggestElm());
        QVERIFY(x.readAndNormalize(path));
        QVERIFY(std::fabs(x.midx - 9030.5) < 1e-9);
        QVERIFY(std::fabs(x.dMut - 1) < 1e-9);
        QCOMPARE(x.normalized.points.size(), 60);

        XafsSpectrum y;
        // A marker value: when reading fails, nothing is normalised, so midx has to stay 7.
        y.midx = 7;
        QVERIFY(!y.readAndNormalize(dir.filePath("absent.dat")));
        QCOMPARE(y.midx, 7.0);
        QVERIFY(y.normalized.points.isEmpty());
    }
};

LUMORA_TEST_MAIN(TestSpectrumFormats)
#include "tst_SpectrumFormats.moc"
