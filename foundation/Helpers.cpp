/*
 * Independent free functions that share no state: straight-line interpolation, a timestamped debug
 * line, a text lookup in raw bytes, and a save and restore pair for a window's geometry. The pair
 * meets only through the settings keys, so a key renamed in one must be renamed in the other.
 */
#include "Helpers.h"

#include <QDateTime>
#include <QDebug>
#include <QPoint>
#include <QSettings>
#include <QSize>
#include <QWidget>


// An x outside x0..x1 extrapolates along the same line.
double interpolate(double x, double x0, double y0, double x1, double y1)
{
    // A NaN end point compares unequal and so takes the formula.
    if (x0 == x1)
        return (y0 + y1) / 2;
    return (x - x0) * ((y1 - y0) / (x1 - x0)) + y0;
}

void debugWithTime(const QString& message)
{
    qDebug() << message
             << QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd hh:mm:ss.zzz"));
}

QString valueAfterKey(const QByteArray& bytes, const QString& key, const char* delimiter,
                      const QString& def)
{
    const QByteArray k = key.toLatin1();
    const qsizetype at = bytes.indexOf(k);
    if (at < 0)
        return def;
    const qsizetype from = at + k.size();
    qsizetype to = -1;
    // For the bytes "gain=12;x=3", key "gain=" and delimiter ";", from is 5 and to is 7, which
    // gives "12". A null, empty or unfound delimiter takes everything to the end.
    if (delimiter && delimiter[0] != '\0')
        to = bytes.indexOf(delimiter[0], from);
    if (to < 0)
        to = bytes.size();
    return QString::fromUtf8(bytes.mid(from, to - from));
}

void saveWindowSettings(QWidget* w, const QString& group, bool popUp)
{
    if (!w)
        return;
    QSettings settings(QStringLiteral("Corvane Lab"), QStringLiteral("Lumora"));
    settings.beginGroup(group);
    settings.setValue(QStringLiteral("size"), w->size());
    settings.setValue(QStringLiteral("pos"), w->pos());
    settings.setValue(QStringLiteral("visible"), w->isVisible());
    settings.setValue(QStringLiteral("popUp"), popUp);
    settings.endGroup();
}

void restoreWindowSettings(QWidget* w, const QString& group, bool& popUp)
{
    if (!w)
        return;
    QSettings settings(QStringLiteral("Corvane Lab"), QStringLiteral("Lumora"));
    settings.beginGroup(group);
    w->resize(settings.value(QStringLiteral("size"), QSize(400, 400)).toSize());
    w->move(settings.value(QStringLiteral("pos"), QPoint(200, 200)).toPoint());
    // Visibility comes last so that a hidden window first appears with its restored size and
    // place.
    w->setVisible(settings.value(QStringLiteral("visible"), true).toBool());
    popUp = settings.value(QStringLiteral("popUp"), true).toBool();
    settings.endGroup();
}
