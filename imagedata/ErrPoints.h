#pragma once
// List of known bad detector pixels (hot, dead, noisy) with its use flag.
#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>

class ErrPoints
{
public:
    ErrPoints() = default;

    bool use = false;  // repair and neighbour exclusion apply
    QString file;      // canonical path of the file last loaded; empty after a failed load
    int width = 0;     // detector size from the file's "# Size" line
    int height = 0;

    bool contains(int x, int y) const { return keys.contains(keyOf(x, y)); }
    bool load(const QString& fname, bool keep);

    // Detector positions in file order; the order is the repair order.
    const QList<QPoint>& points() const { return pts; }
    qsizetype size() const { return pts.size(); }
    bool isEmpty() const { return pts.isEmpty(); }
    void append(int x, int y);
    void clear();  // empties the list; use, file and size stay

private:
    static quint64 keyOf(int x, int y)
    {
        return (quint64(quint32(x)) << 32) | quint64(quint32(y));
    }
    QList<QPoint> pts;
    QSet<quint64> keys;  // same points as pts, for constant-time lookups
};

// The run-wide list, used by every image that was not given another.
extern ErrPoints globalErrPoints;
