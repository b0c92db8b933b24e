/*
 * Checks the global element table: integrity() walks all rows for rules that must hold throughout,
 * and rows() pins the symbol and weight of chosen ones.
 */
#include "TestCommon.h"

#include "Elements.h"

#include <QSet>

class TestElements : public QObject {
    Q_OBJECT
private slots:
    void integrity()
    {
        QSet<QString> seen;
        for (int z = 0; z < ElementTableSize; ++z) {
            const ElementDef& e = elementTable[z];
            // Row and Z must agree, because the table is indexed by Z directly.
            QCOMPARE(e.Z, z);
            QVERIFY2(!e.symbol.isEmpty(), qPrintable(QString::number(z)));
            // Symbols must be unique, or a lookup by symbol could not lead to one Z.
            QVERIFY2(!seen.contains(e.symbol), qPrintable(e.symbol));
            seen.insert(e.symbol);
            // Row 110 (D) falls in neither weight range; rows_data() pins its weight instead. 101
            // to 109 carry 0 in place of a weight.
            if (z >= 1 && z <= 100)
                QVERIFY2(e.atomicWeight > 0, qPrintable(e.symbol));
            if (z >= 101 && z <= 109)
                QCOMPARE(e.atomicWeight, 0.0);
            // Row 0 is left out: its symbol is a single blank, which is not upper case.
            if (z >= 1)
                QVERIFY2(e.symbol.at(0).isUpper() && e.symbol.size() <= 2, qPrintable(e.symbol));
        }
    }

    void rows_data()
    {
        QTest::addColumn<int>("z");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<double>("weight");
        QTest::newRow("placeholder") << 0 << " " << 0.0;
        QTest::newRow("H") << 1 << "H" << 1.0079;
        QTest::newRow("F") << 9 << "F" << 18.998403;
        QTest::newRow("Fe") << 26 << "Fe" << 55.847;
        QTest::newRow("Ni as recorded") << 28 << "Ni" << 58.96;
        QTest::newRow("Cu") << 29 << "Cu" << 63.546;
        QTest::newRow("I") << 53 << "I" << 126.9045;
        QTest::newRow("Au") << 79 << "Au" << 196.9665;
        QTest::newRow("U") << 92 << "U" << 238.051;
        QTest::newRow("Fm") << 100 << "Fm" << 257.095;
        QTest::newRow("Md") << 101 << "Md" << 0.0;
        QTest::newRow("Mt") << 109 << "Mt" << 0.0;
        QTest::newRow("D") << 110 << "D" << 2.01355321;
    }
    void rows()
    {
        QFETCH(int, z);
        QFETCH(QString, symbol);
        QFETCH(double, weight);
        QCOMPARE(elementTable[z].symbol, symbol);
        QCOMPARE(elementTable[z].atomicWeight, weight);
    }
};

LUMORA_TEST_MAIN(TestElements)
#include "tst_Elements.moc"
