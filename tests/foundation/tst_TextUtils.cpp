/*
 * Pins down the exact behaviour of the text helpers: item splitting, comments, line continuations,
 * padding, number tests, CSV fields and background colours in style sheets. Most tests are tables,
 * where a _data slot lists inputs with expected results and the slot of the same name runs once
 * per row. Functions that return text through an argument usually get a junk value first, to prove
 * that they overwrite it. DebugCapture swaps the Qt message handler while it lives, so that
 * warnings can be compared too.
 */
#include "TestCommon.h"

#include "TextUtils.h"

#include <limits>

namespace {

// Collects the debug lines written while it lives.
class DebugCapture {
public:
    DebugCapture()
    {
        // The list is shared by all captures, so it is emptied here. Otherwise lines from an
        // earlier capture would be counted again.
        lines().clear();
        previous = qInstallMessageHandler(&DebugCapture::handler);
    }
    // Restoring in the destructor also covers a failed QCOMPARE, which returns from the test
    // function early. Captures that overlap have to end in reverse order of creation.
    ~DebugCapture() { qInstallMessageHandler(previous); }
    // Static because the message handler is a plain function pointer and has no object through
    // which to reach a member.
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }

private:
    // Messages of other types are dropped while a capture lives: they are neither stored nor
    // passed on to the previous handler.
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& msg)
    {
        if (type == QtDebugMsg)
            lines() << msg;
    }
    QtMessageHandler previous = nullptr;
};

// These texts are compared character by character with the written warnings, so their wording must
// stay identical to what the splitter prints.
const QString notEnded = QStringLiteral("item is started from quote but not ended by quote");
const QString notStarted = QStringLiteral("item is started from not quote but ended by quote");

} // namespace

// Several slots have the same name as the function they test. Inside the class the plain name
// finds the slot, so those calls need the leading "::".
class TestTextUtils : public QObject {
    Q_OBJECT
private slots:
    void nextItem_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("debug");   // the whole debug line, "" for none

        QTest::newRow("quoted, blank after") << " \"a b\" c" << "a b" << " c" << "";
        // The closing quote ends the item by itself, and no separator is needed before the rest.
        QTest::newRow("quoted, glued rest") << "\"a b\"c" << "a b" << "c" << "";
        QTest::newRow("quoted empty") << "\"\" x" << "" << " x" << "";
        QTest::newRow("plain") << "  abc def" << "abc" << " def" << "";
        QTest::newRow("tab separates") << "a\tb" << "a" << "\tb" << "";
        // Leading separators are skipped, but the one that ends the item stays at the front of the
        // rest.
        QTest::newRow("CR LF VT FF separate") << "\r\n\v\fa\fb" << "a" << "\fb" << "";
        // U+00A0 does not separate items here, although QChar::isSpace() is true for it. A
        // splitter based on isSpace() would fail this row.
        QTest::newRow("no-break space is inside") << QString::fromUtf8("a\u00A0b c")
                                                  << QString::fromUtf8("a\u00A0b") << " c" << "";
        QTest::newRow("last item") << " abc" << "abc" << "" << "";
        QTest::newRow("empty") << "" << "" << "" << "";
        QTest::newRow("white only") << " \t " << "" << "" << "";
        // QDebug prints a QString inside quotes and escapes the quotes within it. The expected
        // line therefore has outer quotes and a \" before abc.
        QTest::newRow("unclosed quote") << "\"abc" << "abc" << ""
                                        << "\"In a line [\\\"abc] " + notEnded + "\"";
        QTest::newRow("unclosed quote, blanks kept") << "  \"a b " << "a b " << ""
                                                     << "\"In a line [  \\\"a b ] " + notEnded + "\"";
        // A quote at the end only is kept as part of the item and reported, because the item did
        // not begin with one.
        QTest::newRow("closing quote only") << "abc\"" << "abc\"" << ""
                                            << "\"In a line [abc\\\"] " + notStarted + "\"";
        QTest::newRow("closing quote, more follows") << "x\" y" << "x\"" << " y"
                                                     << "\"In a line [x\\\" y] " + notStarted + "\"";
        // Here the quote is at neither end of the item, so it is ordinary text and nothing is
        // reported.
        QTest::newRow("inner quote is plain") << "a\"b c" << "a\"b" << " c" << "";
    }
    void nextItem()
    {
        QFETCH(QString, line);
        QFETCH(QString, item);
        QFETCH(QString, rest);
        QFETCH(QString, debug);
        QString got = QStringLiteral("junk");
        QString gotRest;
        {
            // The block ends the capture before the results are compared, so the normal handler is
            // back by then.
            DebugCapture cap;
            gotRest = ::nextItem(line, got);
            if (debug.isEmpty())
                QVERIFY2(DebugCapture::lines().isEmpty(), qPrintable(DebugCapture::lines().join('|')));
            else
                QCOMPARE(DebugCapture::lines(), QStringList{debug});
        }
        QCOMPARE(got, item);
        QCOMPARE(gotRest, rest);
    }

    void splitAndPrefixItems()
    {
        const QString line = QStringLiteral("# Size 100 200 ");
        const QString prefix = QStringLiteral("# Size");
        // After "200" one blank is left, which is not yet the end of the line, so one more item is
        // read and comes out empty. splitItems drops empty items, itemsAfterPrefix keeps them.
        QCOMPARE(itemsAfterPrefix(line, prefix), (QStringList{"100", "200", ""}));
        QCOMPARE(splitItems(line.mid(prefix.size())), (QStringList{"100", "200"}));
        QCOMPARE(splitItems(QStringLiteral(" a \"b c\" \"\" d")), (QStringList{"a", "b c", "d"}));
        QCOMPARE(splitItems(QString()), QStringList());
        // Nothing at all follows the prefix here, so there is not even an empty item.
        QCOMPARE(itemsAfterPrefix(prefix, prefix), QStringList());

        QVERIFY(startsWithPrefix(line, QString()));
        QVERIFY(!startsWithPrefix(line, QStringLiteral("# size")));

        QStringList items{"untouched"};
        // With the wrong prefix the list must not be touched.
        QVERIFY(!prefixItems(QStringLiteral("# Points 1"), items, 1, prefix));
        QCOMPARE(items, QStringList{"untouched"});
        // The empty item after the trailing blank counts towards the minimum of 3.
        QVERIFY(prefixItems(line, items, 3, prefix));
        QCOMPARE(items.size(), 3);
        QVERIFY(!prefixItems(line, items, 4, prefix));
        QCOMPARE(items.size(), 3);   // filled even when too short
    }

    void itemsOfLabelledLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("debugLines");
        QTest::newRow("quoted item glued to the next")
            << "# Size\"a b\"c 3" << QStringList{"a b", "c", "3"} << 0;
        QTest::newRow("empty quoted item kept") << "# Size \"\" 4" << QStringList{"", "4"} << 0;
        // The unclosed item keeps its inner and trailing blanks and takes everything up to the end
        // of the line.
        QTest::newRow("unclosed quote takes the rest")
            << "# Size 1 \"x  y " << QStringList{"1", "x  y "} << 1;
        // All four items end in a stray quote, yet only one warning is expected for the whole
        // line, not one for each item.
        QTest::newRow("many items ending in a quote: one debug line")
            << "# Size 1\" 2\" 3\" 4\"" << QStringList{"1\"", "2\"", "3\"", "4\""} << 1;
        QTest::newRow("shorter than the prefix") << "# Si" << QStringList{} << 0;
    }
    void itemsOfLabelledLines()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, items);
        QFETCH(int, debugLines);
        const QString prefix = QStringLiteral("# Size");
        {
            DebugCapture cap;
            QCOMPARE(itemsAfterPrefix(line, prefix), items);
            QCOMPARE(DebugCapture::lines().size(), debugLines);
        }
        // splitItems drops the empty items but warns the same way.
        QStringList nonEmpty = items;
        // For the items "" and "4" this leaves just "4", which is what splitItems should give for
        // the same line.
        nonEmpty.removeAll(QString());
        // The new capture empties the shared list, so the warnings of itemsAfterPrefix are not
        // added to those counted here.
        DebugCapture cap;
        QCOMPARE(splitItems(line.mid(prefix.size())), nonEmpty);
        QCOMPARE(DebugCapture::lines().size(), debugLines);
    }

    void valueBetween_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("rest");
        // The two blanks after the key are skipped, the value ends at the next blank, and the rest
        // still starts with the delimiters: "  B: 7".
        QTest::newRow("run of delimiters skipped") << "A:  5  B: 7" << "A:" << " " << "5" << "  B: 7";
        QTest::newRow("to the end") << "X=12" << "X=" << "," << "12" << "";
        // Only a delimiter of one character ends the value. The ", " does occur in the text here,
        // but the value still runs to the end.
        QTest::newRow("long delimiter takes the rest") << "K=1, 2" << "K=" << ", " << "1, 2" << "";
        QTest::newRow("empty delimiter takes the rest") << "K=1, 2" << "K=" << "" << "1, 2" << "";
        QTest::newRow("case-sensitive key") << "a=1 A=2" << "A=" << " " << "2" << "";
        // A missing key clears the value instead of leaving the caller's old text in it, and the
        // rest is empty as well.
        QTest::newRow("missing key") << "a=1" << "b=" << " " << "" << "";
    }
    void valueBetween()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, delimiter);
        QFETCH(QString, value);
        QFETCH(QString, rest);
        QString got = QStringLiteral("junk");
        QCOMPARE(::valueBetween(text, key, got, delimiter), rest);
        QCOMPARE(got, value);
    }

    void quoteItems()
    {
        QCOMPARE(::quoteItems({"a b", "c"}), QStringLiteral("\"a b\" \"c\""));
        // A run of white space inside an item becomes one blank, so items do not survive quoting
        // unchanged in every case.
        QCOMPARE(::quoteItems({"a \t b"}), QStringLiteral("\"a b\""));
        QCOMPARE(::quoteItems({}), QString());
    }

    void comments_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("comment");   // "<none>" when there is no comment
        QTest::newRow("plain") << "a b # c" << "a b " << " c";
        QTest::newRow("first hash") << "a#b#c" << "a" << "b#c";
        // The apostrophe opens a quoted stretch that never closes, so the hash counts as quoted
        // and the whole line is kept.
        QTest::newRow("one apostrophe") << "K it's # x" << "K it's # x" << "<none>";
        QTest::newRow("two apostrophes") << "'a' # x" << "'a' " << " x";
        QTest::newRow("hash in double quotes") << "\"a#b\" # c" << "\"a#b\" " << " c";
        // The kind of quote is not matched: a double quote closes what an apostrophe opened, and
        // the hash after it starts a comment.
        QTest::newRow("either quote closes") << "'a\" # x" << "'a\" " << " x";
        QTest::newRow("none") << "abc" << "abc" << "<none>";
        QTest::newRow("only comment") << "#x" << "" << "x";
    }
    void comments()
    {
        QFETCH(QString, line);
        QFETCH(QString, before);
        QFETCH(QString, comment);
        // splitComment must leave its argument alone when there is no comment, and the marker
        // shows whether it did. takeComment has no such signal and returns an empty string.
        QString got = QStringLiteral("<none>");
        QCOMPARE(splitComment(line, got), before);
        QCOMPARE(got, comment);
        QCOMPARE(withoutComment(line), before);
        // takeComment cuts the comment off its argument, so it gets a copy and the row's line
        // stays as it was.
        QString l = line;
        QCOMPARE(takeComment(l), comment == QLatin1String("<none>") ? QString() : comment);
        QCOMPARE(l, before);
    }

    void blankAndCommentLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("comment");
        // An empty line counts as a comment line too, and in all these rows both functions give
        // the same answer.
        QTest::newRow("empty") << "" << true << true;
        QTest::newRow("white") << " \t" << true << true;
        QTest::newRow("comment") << "  # x" << true << true;
        // The no-break space counts as white here, unlike in nextItem, where it belongs to the
        // item.
        QTest::newRow("no-break space then comment") << QString::fromUtf8("\u00A0# x") << true << true;
        QTest::newRow("text then comment") << "a # x" << false << false;
        QTest::newRow("quoted hash") << "\"#\"" << false << false;
        // The hash comes first, so the apostrophe is already inside the comment and opens nothing.
        // In the next row the order is reversed and the hash is quoted text.
        QTest::newRow("quote before hash") << "# it's" << true << true;
        QTest::newRow("apostrophe opens before hash") << "' # x" << false << false;
    }
    void blankAndCommentLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, blank);
        QFETCH(bool, comment);
        QCOMPARE(isBlankLine(line), blank);
        QCOMPARE(isCommentLine(line), comment);
    }

    void continuation_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("stripped");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("without");
        // The blanks after the backslash go with it, while the blank before it stays.
        QTest::newRow("backslash and blanks") << "a \\  " << "a " << true << "a ";
        QTest::newRow("lone backslash") << "\\" << "" << true << "";
        QTest::newRow("blanks before lone backslash") << "  \\" << "  " << true << "  ";
        QTest::newRow("middle backslash") << "a \\ b" << "a \\ b" << false << "a \\ b";
        // stripContinuation removes one backslash, withoutContinuation up to two, as if the strip
        // were applied twice. Three backslashes therefore leave two and one.
        QTest::newRow("two backslashes") << "a\\\\" << "a\\" << true << "a";
        QTest::newRow("two backslashes apart") << "a \\ \\\t" << "a \\ " << true << "a ";
        QTest::newRow("three backslashes") << "a\\\\\\" << "a\\\\" << true << "a\\";
        QTest::newRow("empty") << "" << "" << false << "";
        QTest::newRow("blank") << "  " << "  " << false << "  ";
    }
    void continuation()
    {
        QFETCH(QString, line);
        QFETCH(QString, stripped);
        QFETCH(bool, cut);
        QFETCH(QString, without);
        QString l = line;
        // The return value tells whether a backslash was cut, and the text itself is changed in
        // place, hence the copy.
        QCOMPARE(stripContinuation(l), cut);
        QCOMPARE(l, stripped);
        QCOMPARE(withoutContinuation(line), without);
    }

    void thousandsSeparate_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("123") << "123" << "123";
        QTest::newRow("1234") << "1234" << "1,234";
        // A leading minus is stepped over before the digits are grouped. A leading plus is not, so
        // "+1234" comes back unchanged.
        QTest::newRow("-1234") << "-1234" << "-1,234";
        QTest::newRow("-0.5") << "-0.5" << "-0.5";
        QTest::newRow("+1234") << "+1234" << "+1234";
        QTest::newRow("1e+06") << "1e+06" << "1e+06";
        // Grouping stops at the decimal point: 12398 becomes 12,398 and the fraction keeps its
        // digits as they are.
        QTest::newRow("fraction") << "12398.424360387684" << "12,398.424360387684";
        QTest::newRow("8000") << "8000" << "8,000";
        QTest::newRow("seven digits") << "1234567" << "1,234,567";
        // The sign does not count as a digit, so no comma may appear directly after it, as in
        // "-,123,456.7".
        QTest::newRow("six digits") << "-123456.7" << "-123,456.7";
        QTest::newRow("-123.4567") << "-123.4567" << "-123.4567";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("minus") << "-" << "-";
        QTest::newRow("text") << "abc1234" << "abc1234";
    }
    void thousandsSeparate()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(::thousandsSeparate(in), out);
    }

    void padding()
    {
        QCOMPARE(padLeft("7", 3, '0'), QStringLiteral("007"));
        // Text that is already wider than the field is returned whole and never cut.
        QCOMPARE(padLeft("1234", 3, '0'), QStringLiteral("1234"));
        QCOMPARE(padLeft("", 200, 'x').size(), 200);
        QCOMPARE(padRightWith("ab", 4, '.'), QStringLiteral("ab.."));
        QCOMPARE(padRightWith("", 200, 'x').size(), 200);
        QCOMPARE(padRight("ab", 5), QStringLiteral("ab   "));
        // padRight adds at most 101 blanks, so "ab" ends at 103 characters instead of 200. padLeft
        // and padRightWith fill the whole width.
        QCOMPARE(padRight("ab", 200), QStringLiteral("ab") + QString(101, ' '));
        QCOMPARE(padRight("abc", 2), QStringLiteral("abc"));
        QCOMPARE(blanks(0), QString());
        QCOMPARE(blanks(5), QStringLiteral("     "));
        QCOMPARE(blanks(101).size(), 101);
        QCOMPARE(blanks(102).size(), 101);
        // A negative count gives the full 101 blanks, not none. repeatChar differs and returns an
        // empty string for a negative count.
        QCOMPARE(blanks(-1).size(), 101);
        // The smallest int has no positive counterpart in int, so it checks that the count is
        // handled without negating it.
        QCOMPARE(blanks(std::numeric_limits<int>::min()).size(), 101);
        QCOMPARE(repeatChar(3, 'z'), QStringLiteral("zzz"));
        QCOMPARE(repeatChar(0, 'z'), QString());
        QCOMPARE(repeatChar(-3, 'z'), QString());
    }

    void numberTests_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<bool>("integer");
        QTest::addColumn<bool>("digits");
        QTest::newRow("-") << "-" << true << true << false;
        QTest::newRow("+") << "+" << true << true << false;
        QTest::newRow(".") << "." << true << false << false;
        QTest::newRow("-.5") << "-.5" << true << false << false;
        QTest::newRow("5.") << "5." << true << false << false;
        QTest::newRow("1.2.3") << "1.2.3" << false << false << false;
        QTest::newRow(".5.") << ".5." << false << false << false;
        // Exponents are refused, so numbers printed in scientific notation do not count as decimal
        // here.
        QTest::newRow("1e5") << "1e5" << false << false << false;
        QTest::newRow("1 2") << "1 2" << false << false << false;
        QTest::newRow("+12") << "+12" << true << true << false;
        QTest::newRow("1.0") << "1.0" << true << false << false;
        QTest::newRow("-1") << "-1" << true << true << false;
        QTest::newRow("1-") << "1-" << false << false << false;
        QTest::newRow("123") << "123" << true << true << true;
        // White space around the number is ignored, but "1 2" above shows that it is refused in
        // the middle.
        QTest::newRow("blanks around") << " \t42 " << true << true << true;
        QTest::newRow("empty") << "" << false << false << false;
        QTest::newRow("blank") << "  " << false << false << false;
        // Digits of other scripts are accepted as well, so the test cannot be narrowed to '0' to
        // '9' without changing results.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0663\u0664") << true << true << true;
        QTest::newRow("letter") << "a" << false << false << false;
    }
    void numberTests()
    {
        QFETCH(QString, text);
        QFETCH(bool, decimal);
        QFETCH(bool, integer);
        QFETCH(bool, digits);
        QCOMPARE(isDecimalNumber(text), decimal);
        QCOMPARE(isIntegerNumber(text), integer);
        QCOMPARE(isDigitsOnly(text), digits);
    }

    void bytesAsText()
    {
        // Bytes from 0x20 to 0x7e appear as themselves, the others as two lowercase hex digits.
        // The row below tests both ends of that range.
        QCOMPARE(::bytesAsText(QByteArray("A\n\xff", 3)), QStringLiteral("[A][0a][ff]"));
        QCOMPARE(::bytesAsText(QByteArray(" ~\x7f\x1f", 4)), QStringLiteral("[ ][~][7f][1f]"));
        // The explicit length is needed, because a QByteArray made from a plain C string stops at
        // the first zero byte and would be empty.
        QCOMPARE(::bytesAsText(QByteArray("\0", 1)), QStringLiteral("[00]"));
        QCOMPARE(::bytesAsText(QByteArray()), QString());
    }

    void csvItems_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("looseItem");
        QTest::addColumn<QString>("looseRest");
        // The strict reader turns a doubled quote into one quote. The loose reader drops every
        // quote and uses it only to switch comma protection on and off.
        QTest::newRow("doubled quote") << "\"a\"\"b\",x" << "a\"b" << "x" << "ab" << "x";
        QTest::newRow("leading comma") << ",x" << "" << "x" << "" << "x";
        QTest::newRow("plain") << "a,b,c" << "a" << "b,c" << "a" << "b,c";
        QTest::newRow("no comma") << "abc" << "abc" << "" << "abc" << "";
        QTest::newRow("empty") << "" << "" << "" << "" << "";
        QTest::newRow("comma inside quotes") << "\"a,b\",c" << "a,b" << "c" << "a,b" << "c";
        // After the closing quote the strict reader skips everything up to the comma, while the
        // loose one keeps it as part of the item.
        QTest::newRow("text after closing quote") << "\"a\"junk,c" << "a" << "c" << "ajunk" << "c";
        QTest::newRow("closing quote, no comma") << "\"ab\"" << "ab" << "" << "ab" << "";
        // Without a closing quote the comma stays protected, so the item takes the rest of the
        // line.
        QTest::newRow("never closed") << "\"a,b" << "a,b" << "" << "a,b" << "";
        // The strict reader honours quotes only at the start of a field, so it stops at the first
        // comma. For the loose one the inner quote opens a stretch that hides that comma, and the
        // item becomes ab,cd.
        QTest::newRow("quote in plain field") << "a\"b,c\"d,e" << "a\"b" << "c\"d,e" << "ab,cd" << "e";
    }
    void csvItems()
    {
        QFETCH(QString, line);
        QFETCH(QString, item);
        QFETCH(QString, rest);
        QFETCH(QString, looseItem);
        QFETCH(QString, looseRest);
        QString got = QStringLiteral("junk");
        QCOMPARE(nextCsvItem(line, got), rest);
        QCOMPARE(got, item);
        // Set back to junk so that the result of the strict reader cannot stand in for that of the
        // loose one.
        got = QStringLiteral("junk");
        QCOMPARE(nextCsvItemLoose(line, got), looseRest);
        QCOMPARE(got, looseItem);
    }

    void csvQuoting()
    {
        QCOMPARE(csvQuote(QString()), QString());
        // Quotes are added only when the text holds a comma or a quote.
        QCOMPARE(csvQuote("ab"), QStringLiteral("ab"));
        QCOMPARE(csvQuote("a,b"), QStringLiteral("\"a,b\""));
        QCOMPARE(csvQuote("a\"b"), QStringLiteral("\"a\"\"b\""));
        QCOMPARE(csvQuote("a\",b"), QStringLiteral("\"a\"\",b\""));
        // What csvQuote writes, nextCsvItem reads back.
        for (const QString& s : {QStringLiteral("a,b"), QStringLiteral("say \"hi\", x"),
                                 QStringLiteral("\""), QStringLiteral("plain")}) {
            QString item;
            // The extra field shows that the reader stops at the right comma and not at one inside
            // the quoted text.
            QCOMPARE(nextCsvItem(csvQuote(s) + QStringLiteral(",next"), item), QStringLiteral("next"));
            QCOMPARE(item, s);
        }
        // These three escape with a backslash, whereas csvQuote doubles the quote. The two forms
        // are not interchangeable: nextCsvItem undoes doubling.
        QCOMPARE(escapeQuotes("a\"b\""), QStringLiteral("a\\\"b\\\""));
        QCOMPARE(quoteEscaped("a\"b"), QStringLiteral("\"a\\\"b\""));
        QCOMPARE(commaQuoteEscaped("x"), QStringLiteral(",\"x\""));
    }

    void backgroundRgb_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<bool>("has");
        QTest::addColumn<QList<int>>("rgb");
        QTest::addColumn<bool>("validColor");
        QTest::newRow("full") << "background-color: rgb(10, 20, 30);" << true << QList<int>{10, 20, 30} << true;
        QTest::newRow("inside a rule") << "QLabel { background-color: rgb(1,2,3) }" << true
                                       << QList<int>{1, 2, 3} << true;
        // A missing channel is read as 0, and the colour still counts as valid.
        QTest::newRow("missing channel") << "background-color: rgb(10, 20);" << true
                                         << QList<int>{10, 20, 0} << true;
        QTest::newRow("no closing bracket") << "background-color: rgb(7, 8, 9" << true
                                            << QList<int>{7, 8, 9} << true;
        // The numbers are returned as written, without a limit. QColor does not accept 300, so
        // only the colour turns out invalid.
        QTest::newRow("above 255") << "background-color: rgb(300, 0, 0);" << true
                                   << QList<int>{300, 0, 0} << false;
        QTest::newRow("negative") << "background-color: rgb(0, -1, 0);" << true
                                  << QList<int>{0, -1, 0} << false;
        // Text that is no number, or one too large for an int, becomes 0 and does not spoil the
        // other channels.
        QTest::newRow("bad and huge channels") << "background-color: rgb(a, 5, 99999999999);" << true
                                               << QList<int>{0, 5, 0} << true;
        // The prefix must match exactly, including the blank after the colon and the case. The
        // list is then three zeros, the same as for black, so only hasBackgroundRgb tells the two
        // apart.
        QTest::newRow("no blank after colon") << "background-color:rgb(1,2,3);" << false
                                              << QList<int>{0, 0, 0} << false;
        QTest::newRow("other case") << "Background-color: rgb(1,2,3);" << false
                                    << QList<int>{0, 0, 0} << false;
        QTest::newRow("empty") << "" << false << QList<int>{0, 0, 0} << false;
    }
    void backgroundRgb()
    {
        QFETCH(QString, sheet);
        QFETCH(bool, has);
        QFETCH(QList<int>, rgb);
        QFETCH(bool, validColor);
        QCOMPARE(hasBackgroundRgb(sheet), has);
        QCOMPARE(backgroundRgbOf(sheet), rgb);
        const QColor c = backgroundColorOf(sheet);
        QCOMPARE(c.isValid(), validColor);
        if (validColor)
            QCOMPARE(c, QColor(rgb.at(0), rgb.at(1), rgb.at(2)));
    }

    void styleSheetBuilders()
    {
        QCOMPARE(styleSheetOfRgb({1, 2, 3}), QStringLiteral("background-color: rgb(1, 2, 3);"));
        QCOMPARE(styleSheetOfRgb({1}), QStringLiteral("background-color: rgb(1, 0, 0);"));
        QCOMPARE(styleSheetOfRgb({}), QStringLiteral("background-color: rgb(0, 0, 0);"));
        // Values outside 0 to 255 are written as they are. Limiting them is left to the caller,
        // for example with clampByte.
        QCOMPARE(styleSheetOfRgb({300, -5, 0}), QStringLiteral("background-color: rgb(300, -5, 0);"));
        QCOMPARE(styleSheetOfColor(QColor(4, 5, 6)), QStringLiteral("background-color: rgb(4, 5, 6);"));
        // The builder writes exactly the form that the reader looks for, including the blank after
        // the colon.
        QCOMPARE(backgroundColorOf(styleSheetOfColor(QColor(4, 5, 6))), QColor(4, 5, 6));
        QCOMPARE(clampByte(-1), 0);
        QCOMPARE(clampByte(256), 255);
        QCOMPARE(clampByte(100), 100);
    }

    void scaleBackgroundRgb_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<double>("factor");
        QTest::addColumn<QString>("out");
        const QString s = QStringLiteral("QLabel { background-color: rgb(100, 200, 50); color: red }");
        // 100 · 1.5 = 150, 200 · 1.5 = 300 is limited to 255, and 50 · 1.5 = 75. The selector and
        // the other properties of the sheet are not carried over to the result.
        QTest::newRow("1.5") << s << 1.5 << "background-color: rgb(150, 255, 75);";
        // 99.9, 199.8 and 49.95 lose their fractions. Rounding would give 100, 200 and 50.
        QTest::newRow("truncates") << s << 0.999 << "background-color: rgb(99, 199, 49);";
        QTest::newRow("-1") << s << -1.0 << "background-color: rgb(0, 0, 0);";
        // The product does not fit in an int, and converting such a double is undefined in C++, so
        // the limit has to apply before the conversion.
        QTest::newRow("1e300") << s << 1e300 << "background-color: rgb(255, 255, 255);";
        QTest::newRow("-1e300") << s << -1e300 << "background-color: rgb(0, 0, 0);";
        QTest::newRow("inf") << s << std::numeric_limits<double>::infinity()
                             << "background-color: rgb(255, 255, 255);";
        // NaN is neither below 0 nor above 255, so a plain range check lets it through. The
        // expected result is 0 for each channel.
        QTest::newRow("NaN") << s << std::numeric_limits<double>::quiet_NaN()
                             << "background-color: rgb(0, 0, 0);";
        QTest::newRow("channel above 255") << "background-color: rgb(300, 0, 0);" << 1.0
                                           << "background-color: rgb(255, 0, 0);";
        // A sheet without the prefix comes back unchanged, whatever the factor.
        QTest::newRow("no prefix") << "color: red;" << 2.0 << "color: red;";
    }
    void scaleBackgroundRgb()
    {
        QFETCH(QString, sheet);
        QFETCH(double, factor);
        QFETCH(QString, out);
        QCOMPARE(::scaleBackgroundRgb(sheet, factor), out);
    }
};

LUMORA_TEST_MAIN(TestTextUtils)
#include "tst_TextUtils.moc"
