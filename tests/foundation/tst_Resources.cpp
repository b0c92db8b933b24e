/*
 * Checks the data compiled into the program: two element tables and the Japanese translation
 * catalogue. The tables are read line by line and their layout is pinned down, since row position
 * and atomic number are tied together. The compiled catalogue is compared with the .ts file in the
 * source tree, which is parsed here separately, so a .qm that has fallen behind its source makes
 * the test fail.
 */
#include "TestCommon.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {
// One message of the .ts file. finished stays false until a translation element without a type
// attribute is seen.
struct TsMessage {
    QString context;
    QString source;
    QString translation;
    bool finished = false;
};

// The messages of the committed catalogue, read with Qt's own XML reader.
QList<TsMessage> readCatalogue(const QString& path, QString* language)
{
    QList<TsMessage> out;
    QFile f(path);
    // An unreadable file gives an empty list and leaves *language alone. The caller notices
    // through its check of the language.
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&f);
    QString context;
    TsMessage msg;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("TS")) {
            *language = xml.attributes().value(QLatin1String("language")).toString();
        } else if (name == QLatin1String("name")) {
            // The context name is kept until the next name element, so it applies to all messages
            // that follow it.
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Starting from a fresh message keeps the source or translation of the previous one
            // from leaking into this one.
            msg = TsMessage();
            msg.context = context;
        } else if (name == QLatin1String("source")) {
            msg.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            // Catalogues mark open entries with type="unfinished", so a missing type means the
            // translation is done.
            msg.finished = type.isEmpty();
            // Without IncludeChildElements the reader raises an error at a nested element, which
            // would end the loop early and drop the remaining messages.
            msg.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // Vanished and obsolete entries are not written to the .qm, so looking them up there
            // would prove nothing. A message is appended here, at its translation element, and
            // therefore needs its source to come first.
            if (type != QLatin1String("vanished") && type != QLatin1String("obsolete"))
                out.append(msg);
        }
    }
    return out;
}

// Gives an empty list when the file cannot be opened. The callers check the number of lines before
// they index into it.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    QStringList lines;
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}
}

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void filesOpenWithBothPrefixes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("edge table") << QStringLiteral("Victoreen1.txt");
        QTest::newRow("emission lines") << QStringLiteral("xray-KLIII.txt");
        QTest::newRow("catalogue") << QStringLiteral("Lumora_ja_JP.qm");
    }
    void filesOpenWithBothPrefixes()
    {
        QFETCH(QString, name);
        QFile full(QStringLiteral(":/") + name);
        // Qt resolves ":name" and ":/name" to the same resource at the root. Both spellings are
        // used in the tests below, so both must yield identical bytes.
        QFile shortName(QLatin1Char(':') + name);
        QVERIFY2(full.open(QIODevice::ReadOnly), qPrintable(full.fileName()));
        QVERIFY2(shortName.open(QIODevice::ReadOnly), qPrintable(shortName.fileName()));
        const QByteArray a = full.readAll();
        QVERIFY(a.size() > 0);
        QCOMPARE(shortName.readAll(), a);
    }

    void edgeTableLayout()
    {
        const QStringList lines = readLines(QStringLiteral(":/Victoreen1.txt"));
        // One header and 92 element rows, so the line index equals the atomic number, which the
        // loop below confirms row by row.
        QCOMPARE(lines.size(), 93);
        const QStringList header = lines.first().simplified().split(QLatin1Char(' '));
        // The header has 22 words because of its leading "=", while the data rows have 21. Header
        // positions therefore do not match data positions directly.
        QCOMPARE(header.size(), 22);
        QCOMPARE(header.first(), QStringLiteral("="));
        for (const char* label : { "C1", "D1", "LI", "LII", "LIII", "lambda", "M1", "(angstrom)", "C5" })
            QVERIFY2(header.contains(QLatin1String(label)), label);
        for (int z = 1; z <= 92; ++z) {
            const QStringList items = lines.at(z).simplified().split(QLatin1Char(' '));
            QCOMPARE(items.size(), 21);
            QCOMPARE(items.at(1).toInt(), z);
            // The raw line is tested, since simplified() has removed the trailing blank from
            // items.
            QVERIFY2(lines.at(z).endsWith(QLatin1Char(' ')), qPrintable(lines.at(z)));
        }
    }

    void emissionTableLayout()
    {
        const QStringList lines = readLines(QStringLiteral(":xray-KLIII.txt"));
        // At least 92 lines: the header, 90 element rows and one more, which must be blank like
        // any others after it.
        QVERIFY(lines.size() > 91);
        QVERIFY(lines.first().startsWith(QLatin1Char('#')));
        // Whole words are compared, so "K" is not satisfied by "Ka1" or "Kb".
        for (const char* col : { "Ka2", "Ka1", "Kb", "La2", "La1", "Lb1", "Lb2", "K", "LIII", "LII", "LI" })
            QVERIFY2(lines.first().split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(QLatin1String(col)), col);
        // Plain unsigned decimals only: no sign, no exponent. A value that does not exist is
        // written as 0, as in the Li row, so the number of columns stays 13.
        static const QRegularExpression number(QStringLiteral("^\\d+(\\.\\d+)?$"));
        for (int i = 1; i <= 90; ++i) {
            const QString& line = lines.at(i);
            const QStringList items = line.simplified().split(QLatin1Char(' '));
            QCOMPARE(items.size(), 13);
            QCOMPARE(items.at(1).toInt(), i + 2);                         // Li (3) .. U (92)
            // A one-letter symbol has a blank before it, as in " U". Left-aligned text would give
            // the same result for a two-letter symbol only if it filled both places.
            QCOMPARE(line.left(2).trimmed(), items.at(0));                // right-aligned in two
            for (int k = 2; k < 13; ++k)
                QVERIFY2(number.match(items.at(k)).hasMatch(), qPrintable(line));
        }
        QCOMPARE(lines.at(1).simplified(), QStringLiteral("Li 3 54.3 0 0 0 0 0 0 55 0 0 0"));
        QVERIFY(lines.at(90).simplified().startsWith(QLatin1String("U 92 ")));
        for (int i = 91; i < lines.size(); ++i)
            QVERIFY(lines.at(i).trimmed().isEmpty());
        // K above LIII above ... : columns 9..12 are K, LIII, LII, LI.
        const QStringList cu = lines.at(29 - 2).simplified().split(QLatin1Char(' '));
        QCOMPARE(cu.at(0), QStringLiteral("Cu"));
        // For copper the K edge lies above 8900, and the L edges rise from LIII through LII to LI.
        // Swapped columns would break this order.
        QVERIFY(cu.at(9).toDouble() > 8900 && cu.at(10).toDouble() < cu.at(11).toDouble()
                && cu.at(11).toDouble() < cu.at(12).toDouble());
    }

    void catalogueMatchesCommittedTs()
    {
        QTranslator tr;
        // The name has no extension because QTranslator tries ".qm" by itself. The translator is
        // not installed in the application, only queried directly.
        QVERIFY(tr.load(QStringLiteral(":Lumora_ja_JP")));
        QCOMPARE(tr.language(), QStringLiteral("ja_JP"));

        QString language;
        // The .ts file is read from the source directory fixed at compile time, so that directory
        // must still exist when the test runs.
        const QList<TsMessage> msgs = readCatalogue(
            QStringLiteral(LUMORA_SOURCE_DIR "/resources/Lumora_ja_JP.ts"), &language);
        QCOMPARE(language, QStringLiteral("ja_JP"));
        static const QRegularExpression number(
            QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?\\s*$"));
        int differing = 0;
        for (const TsMessage& m : msgs) {
            const QString got = tr.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData());
            const QString where = m.context + QStringLiteral(": ") + m.source;
            // Sources that are just numbers, such as "1.5" or " -2e3 ", must be absent from the
            // .qm. This comes before the finished check, so it holds whatever state the entry has.
            if (number.match(m.source).hasMatch()) {
                QVERIFY2(got.isEmpty(), qPrintable(where + QStringLiteral(" must stay untranslated")));
                continue;
            }
            // Unfinished or empty entries have no agreed text to compare with.
            if (!m.finished || m.translation.isEmpty())
                continue;
            QVERIFY2(got == m.translation, qPrintable(where + QStringLiteral(" -> ") + got));
            if (got != m.source)
                ++differing;
            // Placeholders and accelerators survive translation.
            for (const QString& ph : { QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3") })
                QVERIFY2(m.source.contains(ph) == got.contains(ph), qPrintable(where));
            // "&&" is a literal ampersand, so it is removed first and an "&" that is left marks an
            // accelerator. "Save && &Quit" still has one, "Save && Quit" has none.
            if (QString(m.source).remove(QStringLiteral("&&")).contains(QLatin1Char('&')))
                QVERIFY2(QString(got).remove(QStringLiteral("&&")).contains(QLatin1Char('&')),
                         qPrintable(where + QStringLiteral(" lost its accelerator")));
        }
        // Without this, a catalogue with no real translations would pass, because the loop would
        // have skipped or matched every entry.
        QVERIFY2(differing > 0, "no translated text in the catalogue (run tools/update-translations.sh)");
    }
};

LUMORA_TEST_MAIN(TestResources)
#include "tst_Resources.moc"
