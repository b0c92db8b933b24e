/*
 * Checks the loader of the edge table and the lookups by Z, element symbol and edge name. The
 * table and its row count are global and survive from one test to the next, so each test that
 * reads them loads what it needs first. Calling the loader without a path gives the embedded
 * table; the parsing tests write small text files to a temporary folder and load those. Rows are
 * compared field by field or as text through describe().
 */
#include "TestCommon.h"

#include <QTemporaryDir>
#include <climits>
#include <cmath>
#include <vector>

#include "EdgeTable.h"

namespace {
// Arrays run K, LI, LII, LIII, M1, and the pairs C1/D1 to C5/D5 share that index with their edges.
struct Expected {
    int z;
    double edge[5];
    double c[5];
    double d[5];
};

// The comparison is exact. A NaN also makes the row count as non-zero, because NaN != 0 is true.
bool isZero(const VictoreenRow& r)
{
    if (r.Z != 0)
        return false;
    for (int i = 0; i < 5; ++i) {
        if (r.edgeKeV[i] != 0 || r.coefC[i] != 0 || r.coefD[i] != 0)
            return false;
    }
    return true;
}

// Gives 16 numbers: Z, five edges, five C, five D. They are grouped by kind, not in the order of
// the input line, so expected strings must follow this order. With 'g', 3.0 prints as 3.
QString describe(const VictoreenRow& r)
{
    QStringList s;
    s << QString::number(r.Z);
    for (int i = 0; i < 5; ++i)
        s << QString::number(r.edgeKeV[i], 'g', 12);
    for (int i = 0; i < 5; ++i)
        s << QString::number(r.coefC[i], 'g', 12);
    for (int i = 0; i < 5; ++i)
        s << QString::number(r.coefD[i], 'g', 12);
    return s.join(QLatin1Char(' '));
}

// 21 items: symbol Z K Kλ C1 D1 LI λ C2 D2 LII λ C3 D3 LIII λ C4 D4 M1 C5 D5
QString dataLine(int z)
{
    QStringList items { QStringLiteral("X%1").arg(z), QString::number(z) };
    // Each number tells its own place: item 20 (D5) of z = 99 is 99 * 100 + 20 = 9920, so a value
    // read from the wrong column or line shows up.
    for (int i = 2; i < 21; ++i)
        items << QString::number(z * 100 + i);
    return items.join(QLatin1Char(' '));
}
}

class TestEdgeTable : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = tmp.filePath(name);
        QFile f(path);
        // WriteOnly truncates, so a name used again, such as line.txt in lineItems(), starts
        // empty. f is flushed and closed on return, before the caller loads the path.
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(content);
        return path;
    }

private slots:
    void embeddedTableShape()
    {
        loadVictoreenTable();
        QCOMPARE(victoreenRowCount, 93);
        QVERIFY2(isZero(victoreenTable[0]), qPrintable(describe(victoreenTable[0])));
        for (int z = 1; z <= 92; ++z)
            QCOMPARE(victoreenTable[z].Z, z);
        for (int z = 93; z < VictoreenTableSize; ++z)
            QVERIFY2(isZero(victoreenTable[z]), qPrintable(QString::number(z)));
        // Only H and He lack a K edge; every row from Li on has one.
        QCOMPARE(victoreenTable[1].edgeKeV[0], 0.0);
        QCOMPARE(victoreenTable[2].edgeKeV[0], 0.0);
        // At z = 3 the neighbour is the 0 of He, so this also proves that Li has a K edge above 0.
        for (int z = 3; z <= 92; ++z)
            QVERIFY2(victoreenTable[z].edgeKeV[0] > victoreenTable[z - 1].edgeKeV[0],
                     qPrintable(QString::number(z)));
        // The M1 column is filled for W, Os, Pt, Au, Pb and Bi only.
        const QList<int> m1 { 74, 76, 78, 79, 82, 83 };
        for (int z = 1; z <= 92; ++z)
            QCOMPARE(victoreenTable[z].edgeKeV[4] > 0, m1.contains(z));
    }

    // It stands among the private slots, but QtTest runs only those that return void and take no
    // arguments, so it is not taken for a test.
    static const std::vector<Expected>& referenceRows()
    {
        static const std::vector<Expected> rows = {
            { 1, { 0, 0, 0, 0, 0 }, { 0.0127, 0, 0, 0, 0 }, { 0.00000466, 0, 0, 0, 0 } },
            { 2, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 } },
            { 26, { 7.11326288, 0.849, 0.722, 0.709, 0 }, { 126, 9.95, 0, 0, 0 },
              { 27.2, 0.433, 0, 0, 0 } },
            { 29, { 8.98436029, 1.1, 0.954, 0.935, 0 }, { 176, 15.6, 0, 0, 0 },
              { 48.3, 0.779, 0, 0, 0 } },
            { 53, { 33.16858534, 5.188, 4.856, 4.558, 0 }, { 1120, 122, 99.6, 43, 12.4 },
              { 1100, 27.1, 16.6, 5.19, 0.761 } },
            { 79, { 80.821, 14.353, 13.733, 11.913, 3.75 }, { 0, 492, 425, 247, 82.3 },
              { 0, 240, 194, 83, 16.6 } },
            { 92, { 115.009, 21.762, 20.946, 17.158, 0 }, { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 } },
        };
        return rows;
    }

private slots:
    void embeddedReferenceRows_data()
    {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < referenceRows().size(); ++i)
            QTest::newRow(qPrintable(QString::number(referenceRows()[i].z))) << int(i);
    }
    void embeddedReferenceRows()
    {
        QFETCH(int, row);
        loadVictoreenTable();
        const Expected& e = referenceRows().at(size_t(row));
        const VictoreenRow& r = victoreenTable[e.z];
        QCOMPARE(r.Z, e.z);
        for (int i = 0; i < 5; ++i) {
            // QCOMPARE on doubles allows a tiny relative difference, but an expected 0 is matched
            // by 0 alone.
            QCOMPARE(r.edgeKeV[i], e.edge[i]);
            QCOMPARE(r.coefC[i], e.c[i]);
            QCOMPARE(r.coefD[i], e.d[i]);
        }
    }

    void displayedEnergies()
    {
        loadVictoreenTable();
        QCOMPARE(QString::number(victoreenRowOf(29).edgeKeV[0] * 1000, 'g', 6),
                 QStringLiteral("8984.36"));
        QCOMPARE(QString::number(victoreenRowOf(26).edgeKeV[3] * 1000, 'g', 6),
                 QStringLiteral("709"));
        QCOMPARE(victoreenRowOf(elementZOf(QStringLiteral("Cu"))).edgeKeV[edgeIndexOfName(
                     QStringLiteral("K"))],
                 8.98436029);
    }

    void lineItems_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("row");   // describe() of the single data row

        const QString zeros5 = QStringLiteral("0 0 0 0 0");
        // The λ items 1.38, 11.3, 13 and 13.3 are dropped: they appear nowhere in the expected
        // row. The pairs 3 4, 5 6 and 7 8 are split, giving 3 5 7 among the C and 4 6 8 among the
        // D.
        QTest::newRow("full line")
            << QStringLiteral("Cu 29 8.9 1.38 176 48.3 1.1 11.3 15.6 0.779 0.954 13 3 4 0.935 "
                              "13.3 5 6 3.75 7 8")
            << QStringLiteral("29 8.9 1.1 0.954 0.935 3.75 176 15.6 3 5 7 48.3 0.779 4 6 8");
        // C1 -126, D1 -1 and LI -0.8 all become 0; only the K value -7.1 passes with its sign.
        QTest::newRow("negative C1 clamped, negative K kept")
            << QStringLiteral("Fe 26 -7.1 = -126 -1 -0.8 = = = = = = = = = = = = = =")
            << QStringLiteral("26 -7.1 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
        // NaN < 0 is false, so a plain clamp of negative values would let NaN through. K has no
        // clamp at all, yet must still turn NaN into 0.
        QTest::newRow("= and nan read 0, K included")
            << QStringLiteral("Fe 26 nan = NaN = nan = = = = = = = -nan = = = = = =")
            << QStringLiteral("26 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
        QTest::newRow("short line: the missing items read 0")
            << QStringLiteral("Fe 26 7.1 1.7 126") << QStringLiteral("26 7.1 0 0 0 0 126 0 0 0 0 0 0 0 0 0");
        // An empty line is not skipped like a comment: it takes a row, which lineItems() sees as a
        // count of 2.
        QTest::newRow("empty line is a zero row") << QString() << QStringLiteral("0 ") + zeros5
                + QLatin1Char(' ') + zeros5 + QLatin1Char(' ') + zeros5;
        // The number does not fit a 32-bit int (at most 2147483647), so Z reads 0, but the rest of
        // the line is still used: K is 1.
        QTest::newRow("Z not a number or out of int range")
            << QStringLiteral("Xx 99999999999 1") << QStringLiteral("0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
        QTest::newRow("blank runs and tabs")
            << QStringLiteral("  Cu\t29    8.9  ") << QStringLiteral("29 8.9 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
        QTest::newRow("# inside the first item is not a comment")
            << QStringLiteral("C#u 29 8.9") << QStringLiteral("29 8.9 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    }
    void lineItems()
    {
        QFETCH(QString, line);
        QFETCH(QString, row);
        // The header line becomes row 0, so the data line lands in row 1.
        loadVictoreenTable(writeFile(QStringLiteral("line.txt"),
                                     "= header C1 D1\n" + line.toUtf8() + "\n"));
        QCOMPARE(victoreenRowCount, 2);
        // The header words are not numbers and read 0. The check of row 2 shows that no row of an
        // earlier, longer load is left.
        QVERIFY(isZero(victoreenTable[0]));
        QCOMPARE(describe(victoreenTable[1]), row);
        QVERIFY(isZero(victoreenTable[2]));
    }

    void commentLines()
    {
        // Four lines start with #, one of them after blanks, and none may take a row. If one did,
        // Cu would not sit in row 1.
        const QByteArray text = "= header\n"
                                "#Fe 26 7.1\n"
                                "# 27 7.7\n"
                                "#\n"
                                "   #Co 27 7.7\n"
                                "Cu 29 8.9\n";
        loadVictoreenTable(writeFile(QStringLiteral("comments.txt"), text));
        QCOMPARE(victoreenRowCount, 2);
        QCOMPARE(victoreenTable[1].Z, 29);
        QCOMPARE(victoreenTable[1].edgeKeV[0], 8.9);
    }

    void stopsAtHundredRows()
    {
        QByteArray text = "= header\n";
        for (int z = 1; z <= 105; ++z)
            text += dataLine(z).toUtf8() + '\n';
        const QString path = writeFile(QStringLiteral("long.txt"), text);
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QStringLiteral("^Victoreen table is full \\(100 "
                                                               "rows\\): line 101 .*long\\.txt")));
        loadVictoreenTable(path);
        QCOMPARE(victoreenRowCount, 100);
        QCOMPARE(victoreenTable[99].Z, 99);
        QCOMPARE(victoreenTable[99].coefD[4], 99.0 * 100 + 20);
    }

    void reloadClearsLeftovers()
    {
        loadVictoreenTable();
        QCOMPARE(victoreenRowOf(92).Z, 92);
        loadVictoreenTable(writeFile(QStringLiteral("short.txt"), "= h\nH 1\n"));
        QCOMPARE(victoreenRowCount, 2);
        QVERIFY(isZero(victoreenRowOf(29)));
        QVERIFY(isZero(victoreenRowOf(92)));
    }

    void openFailureKeepsTable()
    {
        loadVictoreenTable();
        const QString missing = tmp.filePath(QStringLiteral("missing.txt"));
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Cannot open [%1]\n").arg(missing)));
        loadVictoreenTable(missing);
        // A failed open sets the count to 0 but leaves the rows alone, so the count does not tell
        // whether they hold data. victoreenRowOf() still finds Cu here.
        QCOMPARE(victoreenRowCount, 0);
        QCOMPARE(victoreenRowOf(29).edgeKeV[0], 8.98436029);
    }

    void truncatedAndCorruptFixtures_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("rows");
        QTest::newRow("cut in mid-line") << QStringLiteral("victoreen-truncated.txt") << 4;
        // -1 means that no exact row count is expected, only one within the limits of the array.
        QTest::newRow("binary garbage") << QStringLiteral("victoreen-corrupt.bin") << -1;
    }
    void truncatedAndCorruptFixtures()
    {
        QFETCH(QString, fixture);
        QFETCH(int, rows);
        loadVictoreenTable(lumoratest::dataPath(fixture));
        if (rows >= 0)
            QCOMPARE(victoreenRowCount, rows);
        QVERIFY(victoreenRowCount >= 0 && victoreenRowCount <= VictoreenTableSize);
        // For both fixtures the whole array must hold no NaN, no negative C or D and no negative
        // edge past K. K is left out because it keeps its sign.
        for (int z = 0; z < VictoreenTableSize; ++z) {
            const VictoreenRow& r = victoreenTable[z];
            for (int i = 0; i < 5; ++i) {
                QVERIFY(!std::isnan(r.edgeKeV[i]) && !std::isnan(r.coefC[i]) && !std::isnan(r.coefD[i]));
                QVERIFY(r.coefC[i] >= 0 && r.coefD[i] >= 0);
                if (i > 0)
                    QVERIFY(r.edgeKeV[i] >= 0);
            }
        }
        if (fixture.contains(QLatin1String("truncated"))) {
            // The last line stops after LI: what it has is kept, the rest reads 0.
            QCOMPARE(victoreenTable[3].Z, 3);
            QCOMPARE(victoreenTable[3].edgeKeV[1], 0.0053);
            QCOMPARE(victoreenTable[3].edgeKeV[2], 0.0);
        }
    }

    void rowBounds_data()
    {
        QTest::addColumn<int>("z");
        QTest::addColumn<int>("expectedZ");
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("INT_MIN") << INT_MIN << 0;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("29") << 29 << 29;
        QTest::newRow("92") << 92 << 92;
        // 99 lies inside the array but past the last filled row, while 100 and above and the
        // negative values lie outside it. Both kinds must give a zero row.
        QTest::newRow("99") << 99 << 0;
        QTest::newRow("100") << 100 << 0;
        QTest::newRow("110 (deuterium)") << 110 << 0;
        QTest::newRow("INT_MAX") << INT_MAX << 0;
    }
    void rowBounds()
    {
        QFETCH(int, z);
        QFETCH(int, expectedZ);
        loadVictoreenTable();
        const VictoreenRow& r = victoreenRowOf(z);
        QCOMPARE(r.Z, expectedZ);
        if (expectedZ == 0)
            QVERIFY(isZero(r));
    }

    void elementSymbols_data()
    {
        // The match is exact in case and blanks, and -1 means not found. 0 is a real result: the
        // single blank is the symbol of row 0. D gives 110, which has no edge row.
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("z");
        QTest::newRow("blank") << QStringLiteral(" ") << 0;
        QTest::newRow("H") << QStringLiteral("H") << 1;
        QTest::newRow("Cu") << QStringLiteral("Cu") << 29;
        QTest::newRow("U") << QStringLiteral("U") << 92;
        QTest::newRow("Fm") << QStringLiteral("Fm") << 100;
        QTest::newRow("D") << QStringLiteral("D") << 110;
        QTest::newRow("cu (case)") << QStringLiteral("cu") << -1;
        QTest::newRow("CU") << QStringLiteral("CU") << -1;
        QTest::newRow("empty") << QString() << -1;
        QTest::newRow("Cu with blank") << QStringLiteral("Cu ") << -1;
        QTest::newRow("unknown") << QStringLiteral("Xx") << -1;
    }
    void elementSymbols()
    {
        QFETCH(QString, symbol);
        QFETCH(int, z);
        QCOMPARE(elementZOf(symbol), z);
    }

    void edgeNamesAndIndices_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::newRow("K") << QStringLiteral("K") << 0;
        QTest::newRow("k") << QStringLiteral("k") << 0;
        QTest::newRow("L1") << QStringLiteral("L1") << 1;
        QTest::newRow("l1") << QStringLiteral("l1") << 1;
        QTest::newRow("Li") << QStringLiteral("Li") << 1;
        QTest::newRow("LII") << QStringLiteral("LII") << 2;
        QTest::newRow("l2") << QStringLiteral("l2") << 2;
        QTest::newRow("liii") << QStringLiteral("liii") << 3;
        QTest::newRow("L3") << QStringLiteral("L3") << 3;
        // Unknown names give 0, which is also the index of K, so a caller cannot tell the two
        // apart. M1 is among them although the table has a column for it, and a leading blank is
        // enough to miss LI.
        QTest::newRow("M1") << QStringLiteral("M1") << 0;
        QTest::newRow("LIV") << QStringLiteral("LIV") << 0;
        QTest::newRow(" K") << QStringLiteral(" LI") << 0;
        QTest::newRow("empty") << QString() << 0;
    }
    void edgeNamesAndIndices()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(edgeIndexOfName(name), index);
        QCOMPARE(edgeNames, QStringList({ "K", "LI", "LII", "LIII" }));
        // Each listed name must give back its own position. There are four names for five columns;
        // M1 has none.
        for (int i = 0; i < edgeNames.size(); ++i)
            QCOMPARE(edgeIndexOfName(edgeNames.at(i)), i);
    }
};

LUMORA_TEST_MAIN(TestEdgeTable)
#include "tst_EdgeTable.moc"
