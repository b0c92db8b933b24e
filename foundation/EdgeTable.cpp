/*
 * Reads a whitespace-separated text file into a fixed global table and answers the lookups that
 * lead to a value in it. Rows are stored in line order, yet victoreenRowOf() takes the atomic
 * number as index, so the file must list its rows by atomic number from 0 without gaps. A symbol
 * goes through elementZOf() to a row, and edgeIndexOfName() picks the column. Until a load
 * succeeds, the rows read as zeros.
 */
#include "EdgeTable.h"

#include <QDebug>
#include <QFile>
#include <QTextStream>
#include <cmath>

#include "Elements.h"

VictoreenRow victoreenTable[VictoreenTableSize];
int victoreenRowCount = 0;

// The order must match the indices returned by edgeIndexOfName().
const QStringList edgeNames = { QStringLiteral("K"), QStringLiteral("LI"), QStringLiteral("LII"),
                                QStringLiteral("LIII") };

namespace {
// Lets victoreenRowOf() return a reference that stays valid even for an index outside the table.
const VictoreenRow zeroRow {};

// "=" and other non-numbers read 0; NaN too, since toDouble accepts "nan".
double numberAt(const QStringList& items, int i)
{
    if (i >= items.size())
        return 0;
    bool ok = false;
    const double v = items.at(i).toDouble(&ok);
    return (ok && !std::isnan(v)) ? v : 0;
}

double nonNegativeAt(const QStringList& items, int i)
{
    const double v = numberAt(items, i);
    return v > 0 ? v : 0;
}

// ":Victoreen1.txt" and ":/Victoreen1.txt" are reported as "Victoreen1.txt".
QString shownName(const QString& fileName)
{
    // The longer prefix is tested first; otherwise the slash would remain in the shown name.
    if (fileName.startsWith(QLatin1String(":/")))
        return fileName.mid(2);
    if (fileName.startsWith(QLatin1Char(':')))
        return fileName.mid(1);
    return fileName;
}
}

void loadVictoreenTable(const QString& fileName)
{
    // Reset before the file is opened, so after a failure the count is 0 although the old rows are
    // still there.
    victoreenRowCount = 0;
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << QStringLiteral("Cannot open [%1]\n").arg(shownName(fileName));
        return;
    }
    // A reload must not leave rows of an earlier, longer table behind.
    for (VictoreenRow& r : victoreenTable)
        r = VictoreenRow();
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString text = in.readLine();
        ++lineNo;
        // Runs of blanks collapse to one, so fields are found by position. A blank line still
        // yields one empty item, which makes at(0) valid, but it is not skipped: it takes up a row
        // of zeros.
        const QStringList items = text.simplified().split(QLatin1Char(' '));
        const QString first = items.at(0);
        const QString mark = first.size() < 2 ? first : first.left(1);
        if (mark == QLatin1String("#"))
            continue;
        // Checked after the comment test, so comment lines following a full table do not cause the
        // message.
        if (victoreenRowCount >= VictoreenTableSize) {
            qDebug().noquote() << QStringLiteral("Victoreen table is full (%1 rows): line %2 and "
                                                 "the lines after it of [%3] are ignored")
                                          .arg(VictoreenTableSize)
                                          .arg(lineNo)
                                          .arg(shownName(fileName));
            break;
        }
        VictoreenRow& r = victoreenTable[victoreenRowCount];
        // Item 0 serves only for the comment test. Items 3, 7, 11 and 15 are not read, and the
        // last group has no such gap. A short line leaves its missing values at 0.
        r.Z = items.size() > 1 ? items.at(1).toInt() : 0;
        // Unlike the other values, this one may stay negative.
        r.edgeKeV[0] = numberAt(items, 2);
        r.coefC[0] = nonNegativeAt(items, 4);
        r.coefD[0] = nonNegativeAt(items, 5);
        r.edgeKeV[1] = nonNegativeAt(items, 6);
        r.coefC[1] = nonNegativeAt(items, 8);
        r.coefD[1] = nonNegativeAt(items, 9);
        r.edgeKeV[2] = nonNegativeAt(items, 10);
        r.coefC[2] = nonNegativeAt(items, 12);
        r.coefD[2] = nonNegativeAt(items, 13);
        r.edgeKeV[3] = nonNegativeAt(items, 14);
        r.coefC[3] = nonNegativeAt(items, 16);
        r.coefD[3] = nonNegativeAt(items, 17);
        r.edgeKeV[4] = nonNegativeAt(items, 18);
        r.coefC[4] = nonNegativeAt(items, 19);
        r.coefD[4] = nonNegativeAt(items, 20);
        ++victoreenRowCount;
    }
    f.close();
}

const VictoreenRow& victoreenRowOf(int z)
{
    return (z >= 0 && z < VictoreenTableSize) ? victoreenTable[z] : zeroRow;
}

int elementZOf(const QString& symbol)
{
    // The result can exceed the Victoreen table: "D" gives 110, for which victoreenRowOf() returns
    // the zero row.
    for (const ElementDef& e : elementTable) {
        if (e.symbol == symbol)
            return e.Z;
    }
    return -1;
}

int edgeIndexOfName(const QString& name)
{
    const QString n = name.toUpper();
    if (n == QLatin1String("K"))
        return 0;
    if (n == QLatin1String("L1") || n == QLatin1String("LI"))
        return 1;
    if (n == QLatin1String("L2") || n == QLatin1String("LII"))
        return 2;
    if (n == QLatin1String("L3") || n == QLatin1String("LIII"))
        return 3;
    return 0;
}
