/*
 * Cuts text lines into comments, items and fields, and formats small texts, numbers and colours.
 * Comments are found by splitComment, white-space items by nextItemAt, which moves a position that
 * its callers loop on until it reaches the end of the text; the CSV readers instead return the
 * remainder for the next call. The colour helpers read and write around the same bgPrefix, so what
 * styleSheetOfRgb writes, backgroundRgbOf finds again.
 */
#include "TextUtils.h"

#include <QDebug>

#include <cmath>

namespace {

const QString blankText(101, QLatin1Char(' '));

const QString bgPrefix = QStringLiteral("background-color: rgb(");

// Items are separated by ASCII white space only.
bool isAsciiSpace(QChar c)
{
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r';
}

bool isDigitChar(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return true;
    return u > 0x7f && c.isNumber();
}

// Index of the last character that is not white space, -1 when none.
int lastNonSpace(const QString& s)
{
    int i = s.size() - 1;
    while (i >= 0 && isAsciiSpace(s.at(i)))
        --i;
    return i;
}

} // namespace

QString splitComment(const QString& line, QString& comment)
{
    // Both quote characters flip the same flag, so either one closes what the other opened. An
    // apostrophe alone also counts: in "it's # x" the "#" stays part of the text.
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char('#') && !quoted) {
            comment = line.mid(i + 1);
            return line.left(i);
        }
    }
    // Without a comment the caller's comment argument keeps its old value, which is why
    // takeComment passes in a fresh string.
    return line;
}

QString withoutComment(const QString& line)
{
    QString dropped;
    return splitComment(line, dropped);
}

QString takeComment(QString& line)
{
    QString comment;
    line = splitComment(line, comment);
    return comment;
}

bool isBlankLine(const QString& line)
{
    // A line holding just a comment is blank too, since the comment is cut off before the test.
    return withoutComment(line).simplified().isEmpty();
}

bool isCommentLine(const QString& line)
{
    const QString s = line.simplified();
    return s.isEmpty() || s.startsWith(QLatin1Char('#'));
}

bool stripContinuation(QString& line)
{
    const int i = lastNonSpace(line);
    if (i < 0 || line.at(i) != QLatin1Char('\\'))
        return false;
    line.truncate(i);
    return true;
}

QString withoutContinuation(const QString& line)
{
    QString s = line;
    if (!stripContinuation(s))
        return s;
    if (lastNonSpace(s) < 0)
        return s;
    // A second backslash at the end is removed as well, so a line ending in two loses both, where
    // stripContinuation takes one per call.
    stripContinuation(s);
    return s;
}

// Skips white space from pos, then reads either up to the closing quote or up to the next white
// space. While pos is below the text size each call moves it forward, and the loops in splitItems
// and itemsAfterPrefix need that to end. For "ab "c d" e" the items are "ab", "c d" and "e", with
// pos at 2, 8 and 10 after them.
void nextItemAt(const QString& text, qsizetype& pos, QString& item, bool* warnedEndQuote)
{
    item.clear();
    const qsizetype n = text.size();
    const qsizetype start = pos;
    qsizetype f = pos;
    while (f < n && isAsciiSpace(text.at(f)))
        ++f;
    if (f >= n) {
        pos = n;
        return;
    }
    if (text.at(f) == QLatin1Char('"')) {
        const qsizetype close = text.indexOf(QLatin1Char('"'), f + 1);
        if (close >= 0) {
            item = text.mid(f + 1, close - f - 1);
            // No white space is needed after the closing quote: the next item starts right behind
            // it, so ""a"b" gives "a" and then "b".
            pos = close + 1;
            return;
        }
        // Happens at most once per line: the item takes the rest.
        qDebug() << QStringLiteral("In a line [%1] item is started from quote but not ended by quote")
                        .arg(text.mid(start));
        item = text.mid(f + 1);
        pos = n;
        return;
    }
    qsizetype e = f;
    while (e < n && !isAsciiSpace(text.at(e)))
        ++e;
    item = text.mid(f, e - f);
    // A quote opens a quoted item just at the item's start; inside an unquoted item it is an
    // ordinary character and stays in the result.
    if (item.endsWith(QLatin1Char('"')) && !(warnedEndQuote && *warnedEndQuote)) {
        // Each such line names the remainder; more than one per line would make the
        // output grow with the square of the line's length.
        if (warnedEndQuote)
            *warnedEndQuote = true;
        qDebug() << QStringLiteral("In a line [%1] item is started from not quote but ended by quote")
                        .arg(text.mid(start));
    }
    pos = e;
}

QString nextItem(const QString& line, QString& item)
{
    qsizetype pos = 0;
    nextItemAt(line, pos, item);
    return pos < line.size() ? line.mid(pos) : QString();
}

QStringList splitItems(const QString& line)
{
    QStringList items;
    QString item;
    bool warned = false;
    for (qsizetype pos = 0; pos < line.size();) {
        nextItemAt(line, pos, item, &warned);
        // An empty item comes from "" or from white space at the end of the line; neither enters
        // the list.
        if (!item.isEmpty())
            items << item;
    }
    return items;
}

bool startsWithPrefix(const QString& line, const QString& prefix)
{
    // The match need not end at an item boundary: prefix "Key" also fits "Keys 1", and
    // itemsAfterPrefix then yields "s" and "1".
    return line.startsWith(prefix, Qt::CaseSensitive);
}

QStringList itemsAfterPrefix(const QString& line, const QString& prefix)
{
    // By position: copying the rest of the line at every item made a long line cost the
    // square of its length.
    QStringList items;
    QString item;
    bool warned = false;
    for (qsizetype pos = prefix.size(); pos < line.size();) {
        nextItemAt(line, pos, item, &warned);
        // Unlike in splitItems empty items are kept, so a "" holds its place in the list. White
        // space at the end adds one too: "K 1 " after prefix "K" gives "1" and an empty item, and
        // prefixItems counts both towards minCount.
        items << item;
    }
    return items;
}

bool prefixItems(const QString& line, QStringList& items, int minCount, const QString& prefix)
{
    if (!startsWithPrefix(line, prefix))
        return false;
    // items is replaced even when there turn out to be too few; it keeps its old content just when
    // the prefix does not match.
    items = itemsAfterPrefix(line, prefix);
    return items.size() >= minCount;
}

QString valueBetween(const QString& text, const QString& key, QString& value,
                     const QString& delimiter)
{
    const int k = text.indexOf(key, 0, Qt::CaseSensitive);
    if (k < 0) {
        value.clear();
        return QString();
    }
    int from = k + key.size();
    // A delimiter that is not exactly one character means no delimiter: value takes everything
    // after the key.
    if (delimiter.size() != 1) {
        value = text.mid(from);
        return QString();
    }
    const QChar d = delimiter.at(0);
    // Delimiters directly after the key are skipped, so value is empty just when nothing else
    // follows them.
    while (from < text.size() && text.at(from) == d)
        ++from;
    int to = text.indexOf(d, from);
    if (to < 0)
        to = text.size();
    value = text.mid(from, to - from);
    // The remainder still begins with the delimiter: "x=5;y=6" with key "x=" and delimiter ";"
    // gives value "5" and returns ";y=6".
    return text.mid(to);
}

QString quoteItems(const QStringList& items)
{
    QString s;
    for (const QString& item : items)
        s += QLatin1Char('"') + item + QStringLiteral("\" ");
    // Removes the blank after the last item; runs of white space inside the items shrink to one
    // blank as well.
    return s.simplified();
}

QString thousandsSeparate(const QString& number)
{
    const int start = number.startsWith(QLatin1Char('-')) ? 1 : 0;
    int end = start;
    while (end < number.size() && number.at(end) >= QLatin1Char('0')
           && number.at(end) <= QLatin1Char('9'))
        ++end;
    QString s = number;
    // Works from the right so that an inserted comma does not shift the positions still to come.
    // For "-1234567.89" start is 1 and end is 8, commas go in at 5 and 2, and the result is
    // "-1,234,567.89". Stopping above start keeps a comma from following the sign directly.
    for (int pos = end - 3; pos > start; pos -= 3)
        s.insert(pos, QLatin1Char(','));
    return s;
}

QString padLeft(const QString& text, int width, QChar ch)
{
    return repeatChar(width - int(text.size()), ch) + text;
}

QString padRightWith(const QString& text, int width, QChar ch)
{
    return text + repeatChar(width - int(text.size()), ch);
}

QString padRight(const QString& text, int width)
{
    // This test keeps a negative count away from blanks, which answers one with its full 101
    // blanks. The same limit caps the padding added here at 101.
    if (text.size() >= width)
        return text;
    return text + blanks(width - int(text.size()));
}

QString blanks(int n)
{
    if (n < 0 || n > blankText.size())
        return blankText;
    return blankText.left(n);
}

QString repeatChar(int count, QChar ch)
{
    // padLeft and padRightWith rely on this: for a text wider than width the count is negative,
    // and the text comes back unpadded.
    if (count <= 0)
        return QString();
    return QString(count, ch);
}

bool isDecimalNumber(const QString& text)
{
    const QString s = text.simplified();
    if (s.isEmpty())
        return false;
    const QChar first = s.at(0);
    if (!(first == QLatin1Char('-') || first == QLatin1Char('+') || first == QLatin1Char('.')
          || isDigitChar(first)))
        return false;
    // Points are counted from the first character on, so ".5" and "5." pass and "1.2.3" fails. A
    // sign is accepted in first place only.
    int points = first == QLatin1Char('.') ? 1 : 0;
    for (int i = 1; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('.'))
            ++points;
        else if (!isDigitChar(c))
            return false;
    }
    return points <= 1;
}

bool isIntegerNumber(const QString& text)
{
    const QString s = text.simplified();
    if (s.isEmpty())
        return false;
    const QChar first = s.at(0);
    if (!(first == QLatin1Char('-') || first == QLatin1Char('+') || isDigitChar(first)))
        return false;
    for (int i = 1; i < s.size(); ++i)
        if (!isDigitChar(s.at(i)))
            return false;
    return true;
}

bool isDigitsOnly(const QString& text)
{
    const QString s = text.simplified();
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!isDigitChar(c))
            return false;
    return true;
}

QString bytesAsText(const QByteArray& bytes)
{
    QString s;
    for (const char ch : bytes) {
        // Where char is signed, a byte such as 0xff would otherwise turn into a huge unsigned
        // value instead of "ff". The bytes 0x41 0x0a print as "[A][0a]".
        const uchar b = uchar(ch);
        if (b >= 0x20 && b <= 0x7e)
            s += QStringLiteral("[%1]").arg(QLatin1Char(char(b)));
        else
            s += QStringLiteral("[%1]").arg(uint(b), 2, 16, QLatin1Char('0'));
    }
    return s;
}

// Takes one field and returns what follows its comma. The remainder is empty after "a" and after
// "a," alike, so it does not tell whether an empty last field follows.
QString nextCsvItem(const QString& line, QString& item)
{
    item.clear();
    if (line.startsWith(QLatin1Char(','))) {
        return line.mid(1);
    }
    if (!line.startsWith(QLatin1Char('"'))) {
        const int comma = line.indexOf(QLatin1Char(','));
        if (comma < 0) {
            item = line;
            return QString();
        }
        item = line.left(comma);
        return line.mid(comma + 1);
    }
    int i = 1;
    while (i < line.size()) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"')) {
            // A doubled quote stands for one quote in the field: from ""a""b",c" the item is a"b
            // and the remainder is "c". Without a closing quote the item runs to the end of the
            // line.
            if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                item += QLatin1Char('"');
                i += 2;
                continue;
            }
            // Closing quote: whatever follows up to the comma is dropped.
            const int comma = line.indexOf(QLatin1Char(','), i + 1);
            return comma < 0 ? QString() : line.mid(comma + 1);
        }
        item += c;
        ++i;
    }
    return QString();
}

QString nextCsvItemLoose(const QString& line, QString& item)
{
    item.clear();
    // Quotes may open and close anywhere in the field and are all dropped, doubled ones too:
    // a"b,c"d,e gives the item "ab,cd" and the remainder "e".
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (c == QLatin1Char(',') && !quoted) {
            return line.mid(i + 1);
        } else {
            item += c;
        }
    }
    return QString();
}

QString csvQuote(const QString& text)
{
    if (text.isEmpty())
        return text;
    // Quotes are doubled here because nextCsvItem reads a doubled quote back as one. A text with
    // neither quote nor comma stays bare.
    if (text.contains(QLatin1Char('"'))) {
        QString s = text;
        s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + s + QLatin1Char('"');
    }
    if (text.contains(QLatin1Char(',')))
        return QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

QString escapeQuotes(const QString& text)
{
    QString s = text;
    // A different convention from csvQuote: nextCsvItem would keep the backslash and take the
    // quote after it as the end of the field.
    s.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return s;
}

QString quoteEscaped(const QString& text)
{
    return QLatin1Char('"') + escapeQuotes(text) + QLatin1Char('"');
}

QString commaQuoteEscaped(const QString& text)
{
    return QLatin1Char(',') + quoteEscaped(text);
}

bool hasBackgroundRgb(const QString& styleSheet)
{
    // The match is exact, blank included: "background-color:rgb(" is not found.
    return styleSheet.contains(bgPrefix, Qt::CaseSensitive);
}

QList<int> backgroundRgbOf(const QString& styleSheet)
{
    QList<int> rgb{0, 0, 0};
    const int p = styleSheet.indexOf(bgPrefix, 0, Qt::CaseSensitive);
    if (p < 0)
        return rgb;
    const int from = p + int(bgPrefix.size());
    const int close = styleSheet.indexOf(QLatin1Char(')'), from);
    QString inner = close < 0 ? styleSheet.mid(from) : styleSheet.mid(from, close - from);
    // With commas turned into blanks, "1,2,3" and "1, 2, 3" split alike. A missing or unreadable
    // channel stays 0, and values outside 0..255 pass through for the caller to check.
    inner.replace(QLatin1Char(','), QLatin1Char(' '));
    const QStringList parts = inner.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < 3 && i < parts.size(); ++i) {
        bool ok = false;
        const int v = parts.at(i).toInt(&ok, 10);
        rgb[i] = ok ? v : 0;
    }
    return rgb;
}

QColor backgroundColorOf(const QString& styleSheet)
{
    if (!hasBackgroundRgb(styleSheet))
        return QColor();
    const QList<int> rgb = backgroundRgbOf(styleSheet);
    for (int v : rgb)
        if (v < 0 || v > 255)
            return QColor();
    return QColor(rgb.at(0), rgb.at(1), rgb.at(2));
}

QString styleSheetOfRgb(const QList<int>& rgb)
{
    // A list shorter than three is filled up with 0.
    const auto at = [&rgb](int i) { return i < rgb.size() ? rgb.at(i) : 0; };
    return bgPrefix + QStringLiteral("%1, ").arg(at(0)) + QStringLiteral("%1, ").arg(at(1))
        + QStringLiteral("%1);").arg(at(2));
}

QString styleSheetOfColor(const QColor& c)
{
    return styleSheetOfRgb({c.red(), c.green(), c.blue()});
}

double finiteNumber(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

int clampByte(int n)
{
    return n < 0 ? 0 : (n > 255 ? 255 : n);
}

QString scaleBackgroundRgb(const QString& styleSheet, double factor)
{
    if (!hasBackgroundRgb(styleSheet))
        return styleSheet;
    QList<int> rgb = backgroundRgbOf(styleSheet);
    // Products are cut, not rounded: 101 at factor 0.5 gives 50, and 200 at 1.5 gives 300, limited
    // to 255.
    for (int& v : rgb) {
        // Limit in double first: a huge or NaN product must not reach the int conversion.
        double x = std::trunc(double(v) * factor);
        if (std::isnan(x) || x < 0.0)
            x = 0.0;
        else if (x > 255.0)
            x = 255.0;
        v = int(x);
    }
    // The result holds the background colour alone; other rules in styleSheet are not carried
    // over.
    return styleSheetOfRgb(rgb);
}
