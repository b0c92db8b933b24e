#pragma once
// Absorption-edge energies and Victoreen coefficients by atomic number, read from the
// embedded ":Victoreen1.txt", with the lookups that lead to a row.
#include <QString>
#include <QStringList>

struct VictoreenRow {
    int Z = 0;
    double edgeKeV[5] = {};   // K, LI, LII, LIII in keV; [4] is the M1 wavelength column
    double coefC[5] = {};     // C1 .. C5
    double coefD[5] = {};     // D1 .. D5
};

constexpr int VictoreenTableSize = 100;

// Index it through victoreenRowOf(): atomic numbers reach 110 but the table has 100 rows.
extern VictoreenRow victoreenTable[VictoreenTableSize];
extern int victoreenRowCount;

// "K", "LI", "LII", "LIII": edge index 0 to 3.
extern const QStringList edgeNames;

// Fills victoreenTable from fileName (the embedded table by default). On an open failure
// the table keeps its contents and one debug line is written.
void loadVictoreenTable(const QString& fileName = QStringLiteral(":Victoreen1.txt"));

// Row z of the table, or a row of zeros when z is outside 0..99.
const VictoreenRow& victoreenRowOf(int z);

// Atomic number of an element symbol (exact, case-sensitive); -1 when unknown.
int elementZOf(const QString& symbol);

// Edge index of "K", "L1"/"LI", "L2"/"LII", "L3"/"LIII" in any case; anything else is K.
int edgeIndexOfName(const QString& name);
