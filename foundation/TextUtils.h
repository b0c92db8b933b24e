#pragma once
// The line grammar shared by the text readers ("#" outside quotes starts a comment, items
// separated by white space, a double-quoted item may hold blanks) and the small text and
// number helpers of the displays. Stateless; safe on any thread.
#include <QByteArray>
#include <QChar>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// Comments, blank lines, continuation.
QString splitComment(const QString& line, QString& comment);
QString withoutComment(const QString& line);
QString takeComment(QString& line);
bool isBlankLine(const QString& line);
bool isCommentLine(const QString& line);
bool stripContinuation(QString& line);
QString withoutContinuation(const QString& line);

// Items.
QString nextItem(const QString& line, QString& item);
// The same splitter working on a position, so that splitting a whole line costs time
// linear in its length: takes the item starting at or after pos; pos then points at the
// remainder (pos == text.size() when nothing remains). warnedEndQuote, when given, limits
// the "ended by quote" debug line to one per line.
void nextItemAt(const QString& text, qsizetype& pos, QString& item, bool* warnedEndQuote = nullptr);
QStringList splitItems(const QString& line);
bool startsWithPrefix(const QString& line, const QString& prefix);
QStringList itemsAfterPrefix(const QString& line, const QString& prefix);
bool prefixItems(const QString& line, QStringList& items, int minCount, const QString& prefix);
// When key does not occur, value is cleared and the result is empty.
QString valueBetween(const QString& text, const QString& key, QString& value,
                     const QString& delimiter);
QString quoteItems(const QStringList& items);

// Numbers for display.
QString thousandsSeparate(const QString& number);
QString padLeft(const QString& text, int width, QChar ch);
QString padRightWith(const QString& text, int width, QChar ch);
QString padRight(const QString& text, int width);
QString blanks(int n);
QString repeatChar(int count, QChar ch);
bool isDecimalNumber(const QString& text);
// The number a setting field holds: 0 for a text that is not one, and for "nan", "inf"
// and overflowing texts, which convert but are no usable setting.
double finiteNumber(const QString& text);
bool isIntegerNumber(const QString& text);
bool isDigitsOnly(const QString& text);
QString bytesAsText(const QByteArray& bytes);

// Comma-separated fields.
QString nextCsvItem(const QString& line, QString& item);
QString nextCsvItemLoose(const QString& line, QString& item);
QString csvQuote(const QString& text);
QString escapeQuotes(const QString& text);
QString quoteEscaped(const QString& text);
QString commaQuoteEscaped(const QString& text);

// Background-colour style sheets: "background-color: rgb(r, g, b);".
bool hasBackgroundRgb(const QString& styleSheet);
// Three channels; {0, 0, 0} when the text has no background colour.
QList<int> backgroundRgbOf(const QString& styleSheet);
// Invalid when the text has no background colour or a channel is outside 0..255.
QColor backgroundColorOf(const QString& styleSheet);
QString styleSheetOfRgb(const QList<int>& rgb);
QString styleSheetOfColor(const QColor& c);
int clampByte(int n);
QString scaleBackgroundRgb(const QString& styleSheet, double factor);
