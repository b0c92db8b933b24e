#pragma once
// Small helpers shared by several subsystems.
#include <QByteArray>
#include <QString>

class QWidget;

// Linear interpolation through (x0, y0) and (x1, y1); the mean of y0 and y1 when x0 == x1.
double interpolate(double x, double x0, double y0, double x1, double y1);

// One debug line: the message and the local time "yyMMdd hh:mm:ss.zzz".
void debugWithTime(const QString& message);

// The bytes after key (Latin-1) up to the first occurrence of delimiter's first character,
// read as UTF-8; def when key is absent.
QString valueAfterKey(const QByteArray& bytes, const QString& key, const char* delimiter,
                      const QString& def);

// Window geometry and visibility in the settings of "Corvane Lab" / "Lumora".
void saveWindowSettings(QWidget* w, const QString& group, bool popUp);
void restoreWindowSettings(QWidget* w, const QString& group, bool& popUp);
