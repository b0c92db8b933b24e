/*
 * Checks the counting loop: how its argument text is split into fields, which values it runs
 * through and how they are written. loop() builds the argument text from start, end and step,
 * valuesOf() drives next() and gathers current, and values() compares the result with the listed
 * one. next() is given a line number and returns either forLine, to repeat the body, or that same
 * number, to go on.
 */
#include "TestCommon.h"

#include "ForLoop.h"

namespace {
// Runs the loop as the interpreter does: the body once with START, then one pass per
// next() that returns forLine. Stops after limit values.
QStringList valuesOf(ForLoop loop, int limit = 50)
{
    // START is taken before the first next(), as the constructor already sets current to it. The
    // 99 only has to differ from forLine, which loop() sets to 3, so that the end can be told
    // apart. The parameter is a copy, so the caller's loop does not advance.
    QStringList values { loop.current };
    while (values.size() < limit && loop.next(99) == loop.forLine)
        values << loop.current;
    return values;
}

ForLoop loop(const QString& start, const QString& end, const QString& step = QString())
{
    // A null step leaves the fifth item out, an empty one adds only a trailing blank; the rows for
    // both expect a step of 1.
    return ForLoop(3, QStringLiteral("i %i% ") + start + QLatin1Char(' ') + end
                          + (step.isNull() ? QString() : QLatin1Char(' ') + step));
}
}

class TestForLoop : public QObject
{
    Q_OBJECT

private slots:
    void construct_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QStringList>("fields");   // name pattern start end step
        QTest::newRow("all five") << "i %i% 1 3 2" << QStringList({ "i", "%i%", "1", "3", "2" });
        QTest::newRow("no step") << "i %i% 1 3" << QStringList({ "i", "%i%", "1", "3", "" });
        QTest::newRow("name only") << "i" << QStringList({ "i", "", "", "", "" });
        QTest::newRow("empty") << "" << QStringList({ "", "", "", "", "" });
        // CmdLine::joinedParams() makes this text from :for i "x y" 1 2. With the quotes lost, x
        // becomes the pattern, y the start, 1 the end and 2 the step.
        QTest::newRow("joined quoted item split again")
            << "i x y 1 2" << QStringList({ "i", "x", "y", "1", "2" });
        QTest::newRow("extra items ignored") << "i p 1 3 1 junk"
                                             << QStringList({ "i", "p", "1", "3", "1" });
    }
    void construct()
    {
        QFETCH(QString, args);
        QFETCH(QStringList, fields);
        const ForLoop f(7, args);
        QCOMPARE(f.forLine, 7);
        QCOMPARE(QStringList({ f.name, f.pattern, f.start, f.end, f.step }), fields);
        QCOMPARE(f.current, f.start);
    }

    void values_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("1 3") << "1" << "3" << QString() << QStringList({ "1", "2", "3" });
        QTest::newRow("5 5") << "5" << "5" << QString() << QStringList({ "5" });
        // Text that is no number counts as 0, but START is handed out as written for the first
        // pass: a, then 0 + 1 = 1, then 2.
        QTest::newRow("a 2") << "a" << "2" << QString() << QStringList({ "a", "1", "2" });
        QTest::newRow("01 10") << "01" << "10" << QString()
                               << QStringList({ "01", "02", "03", "04", "05", "06", "07", "08",
                                                "09", "10" });
        QTest::newRow("007 009") << "007" << "009" << QString()
                                 << QStringList({ "007", "008", "009" });
        QTest::newRow("0100 0090") << "0100" << "0090" << QString()
                                   << QStringList({ "0100", "0099", "0098", "0097", "0096", "0095",
                                                    "0094", "0093", "0092", "0091", "0090" });
        QTest::newRow("8 12: no padding without a leading 0")
            << "8" << "12" << "2" << QStringList({ "8", "10", "12" });
        QTest::newRow("10 1 3") << "10" << "1" << "3" << QStringList({ "10", "7", "4", "1" });
        // The sign of the step is ignored; START and END set the direction. A step of 0 or one
        // that is no number counts as 1.
        QTest::newRow("1 3 step -1") << "1" << "3" << "-1" << QStringList({ "1", "2", "3" });
        QTest::newRow("3 1 step -1") << "3" << "1" << "-1" << QStringList({ "3", "2", "1" });
        QTest::newRow("1 3 step 0") << "1" << "3" << "0" << QStringList({ "1", "2", "3" });
        QTest::newRow("1 3 step empty") << "1" << "3" << "" << QStringList({ "1", "2", "3" });
        QTest::newRow("1 3 step x") << "1" << "3" << "x" << QStringList({ "1", "2", "3" });
        QTest::newRow("1 4 step 2: stops before passing END")
            << "1" << "4" << "2" << QStringList({ "1", "3" });
        QTest::newRow("-2 2") << "-2" << "2" << QString() << QStringList({ "-2", "-1", "0", "1", "2" });
        // 2147483000 + 1000 does not fit an int. The loop has to end there and not wrap round to a
        // negative value, which would still be below END.
        QTest::newRow("near INT_MAX") << "2147483000" << "2147483647" << "1000"
                                      << QStringList({ "2147483000" });
        QTest::newRow("near INT_MIN") << "-2147483000" << "-2147483648" << "1000"
                                      << QStringList({ "-2147483000" });
        QTest::newRow("up to INT_MAX") << "2147483646" << "2147483647" << QString()
                                       << QStringList({ "2147483646", "2147483647" });
        QTest::newRow("down to INT_MIN") << "-2147483647" << "-2147483648" << QString()
                                         << QStringList({ "-2147483647", "-2147483648" });
        // As a distance this step is 2147483648, one more than an int can hold, so negating it as
        // an int would overflow. From 0 it passes 5 at once, which leaves START alone.
        QTest::newRow("step INT_MIN is a distance") << "0" << "5" << "-2147483648"
                                                    << QStringList({ "0" });
        // The width comes from START and counts the sign: 005 is three wide, so -1 becomes -01 and
        // not -001.
        QTest::newRow("padded start counting below zero")
            << "005" << "-3" << QString()
            << QStringList({ "005", "004", "003", "002", "001", "000", "-01", "-02", "-03" });
        QTest::newRow("padded start, END below zero wider than START")
            << "02" << "-11" << "3" << QStringList({ "02", "-1", "-4", "-7", "-10" });
        // 100, 50, 0, -50 are written four wide; the next value would be -100, which lies beyond
        // -60, so the loop ends.
        QTest::newRow("padded start, negative step, END below zero")
            << "0100" << "-60" << "-50" << QStringList({ "0100", "0050", "0000", "-050" });
        QTest::newRow("END not a number") << "3" << "x" << QString()
                                          << QStringList({ "3", "2", "1", "0" });
    }
    void values()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, step);
        QFETCH(QStringList, values);
        QCOMPARE(valuesOf(loop(start, end, step)), values);
    }

    void finishedKeepsCurrent()
    {
        ForLoop f = loop(QStringLiteral("1"), QStringLiteral("2"));
        // The first call moves on to 2 and asks for a repeat. The second finds nothing left,
        // returns the line passed in and keeps current at the last value instead of stepping past
        // END.
        QCOMPARE(f.next(42), 3);
        QCOMPARE(f.current, QStringLiteral("2"));
        QCOMPARE(f.next(42), 42);
        QCOMPARE(f.current, QStringLiteral("2"));
        QCOMPARE(f.next(42), 42);   // stays finished
    }

    void formatValue_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("no padding") << "1" << 5 << "5";
        QTest::newRow("single 0 start") << "0" << 5 << "5";
        QTest::newRow("padded") << "007" << 8 << "008";
        QTest::newRow("already as long") << "01" << 10 << "10";
        QTest::newRow("longer stays") << "01" << 100 << "100";
        QTest::newRow("start not starting with 0") << "10" << 1 << "1";
        QTest::newRow("sign before the zeros") << "005" << -1 << "-01";
        QTest::newRow("negative already as long") << "005" << -12 << "-12";
        QTest::newRow("negative longer stays") << "01" << -10 << "-10";
    }
    void formatValue()
    {
        QFETCH(QString, start);
        QFETCH(int, value);
        QFETCH(QString, text);
        // END is a fixed 1 here, as the expected text depends on START and the value only.
        QCOMPARE(loop(start, QStringLiteral("1")).formatValue(value), text);
    }
};

LUMORA_TEST_MAIN(TestForLoop)
#include "tst_ForLoop.moc"
