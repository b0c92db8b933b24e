// Fixture helpers shared by the main-window tests: configuration set before a Body is
// built, message capture, small images and TIFF files, STARS event texts.
#pragma once

#include "TestCommon.h"

#include "AnalyzeCond.h"
#include "Analyzed2DRes.h"
#include "Body.h"
#include "ImgDispA.h"
#include "CfgFile.h"
#include "SaveTiff.h"
#include "TiffData.h"

#include "../foundation/CfgTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QSignalSpy>

#include <functional>
#include <memory>
#include <vector>

namespace bodytest {

inline void setKey(const QString& key, const QString& value)
{
    globalCfg.define(key, value, value);
}

// Empty configuration with no server, no push and no STARS, and no error points.
inline void resetConfig()
{
    static_cast<Cfg&>(globalCfg) = Cfg();
    for (const char* k : {"USE_SERVER", "USE_TCP", "USE_STARS"})
        globalCfg.define(QString::fromLatin1(k), QStringLiteral("0"), QStringLiteral("0"));
    globalErrPoints = ErrPoints();
}

// A main window that opens no network port and pushes nothing; USE_STARS is set only
// when given. Keys are read at construction, so they are set first.
inline std::unique_ptr<Body> newOfflineBody(const QString& useStars = QString())
{
    static_cast<Cfg&>(globalCfg) = Cfg();
    setKey(QStringLiteral("USE_TCP"), QStringLiteral("0"));
    setKey(QStringLiteral("USE_SERVER"), QStringLiteral("0"));
    if (!useStars.isNull())
        setKey(QStringLiteral("USE_STARS"), useStars);
    return std::make_unique<Body>();
}

// Every message written while one is alive, passed on to the handler before it. The
// loader threads write too, hence the lock.
class MessageLog {
public:
    MessageLog()
    {
        current = this;
        previous = qInstallMessageHandler(&MessageLog::handler);
    }
    ~MessageLog()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    QStringList lines;

    bool contains(const QString& part) const
    {
        QMutexLocker lock(&mutex);
        for (const QString& l : lines)
            if (l.contains(part))
                return true;
        return false;
    }
    int count(const QString& part) const
    {
        QMutexLocker lock(&mutex);
        int n = 0;
        for (const QString& l : lines)
            n += l.contains(part) ? 1 : 0;
        return n;
    }
    int countEnding(const QString& end) const
    {
        QMutexLocker lock(&mutex);
        int n = 0;
        for (const QString& l : lines)
            n += l.endsWith(end) ? 1 : 0;
        return n;
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
    {
        if (!current)
            return;
        {
            QMutexLocker lock(&current->mutex);
            current->lines << msg;
        }
        if (current->previous)
            current->previous(type, ctx, msg);
    }
    inline static MessageLog* current = nullptr;
    mutable QMutex mutex;
    QtMessageHandler previous = nullptr;
};

// Debug lines into `captured` while it lives; other messages still reach the strict
// handler.
inline QStringList captured;
inline QtMessageHandler previousHandler = nullptr;
inline void capture(QtMsgType type, const QMessageLogContext& ctx, const QString& msg)
{
    if (type == QtDebugMsg)
        captured << msg;
    if (previousHandler)
        previousHandler(type, ctx, msg);
}
struct DebugCapture {
    DebugCapture()
    {
        captured.clear();
        previousHandler = qInstallMessageHandler(capture);
    }
    ~DebugCapture() { qInstallMessageHandler(previousHandler); }
    bool has(const QString& part) const
    {
        for (const QString& m : captured)
            if (m.contains(part))
                return true;
        return false;
    }
    int count(const QString& part) const
    {
        int n = 0;
        for (const QString& m : captured)
            n += m.contains(part) ? 1 : 0;
        return n;
    }
};

// Runs the event loop for at least ms milliseconds, posted events included.
inline void settle(int ms = 0)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
    } while (t.elapsed() < ms);
}

// The command ids a spy on Body::finishBatchExec caught, in order.
inline QList<int> completionIds(const QSignalSpy& spy)
{
    QList<int> out;
    for (const QList<QVariant>& a : spy)
        out << a.at(0).toInt();
    return out;
}

// The event texts ("SavedImage /path") out of the lines Stars reports.
inline QStringList events(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy) {
        QString s = args.at(0).toString();
        const QString notReady = QStringLiteral("Stars is not ready (");
        if (s.startsWith(notReady) && s.endsWith(QLatin1Char(')')))
            s = s.mid(notReady.size()).chopped(1);
        const QString to = QStringLiteral(">System _");
        out << s.mid(s.indexOf(to) + to.size());
    }
    return out;
}

inline QStringList listing(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The stack's first image shown in a 400 x 400 display, the area (x0, y0)-(x1, y1)
// selected.
inline void selectArea(Body& b, int x0, int y0, int x1, int y1)
{
    b.dispA->resize(400, 400);
    b.dispA->setData(b.i1Images.first());
    b.dispA->resetImageViewWindow();
    b.dispA->setSelectedArea(x0, y0, x1, y1);
}

// A 16-bit image written to a file and read back, so it is exactly what a load gives,
// appended to the I1 stack.
inline TiffData* addI1Image(Body& b, const QString& dir, int w, int h,
                            const std::function<quint16(int, int)>& value, double energy = 9000)
{
    std::vector<quint16> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            px[size_t(y) * size_t(w) + size_t(x)] = value(x, y);
    const QString path = QDir(dir).filePath(QStringLiteral("i1_%1.tif").arg(b.i1Images.size()));
    if (!SaveTiff().writeTiff16(path, w, h, px.data(), qint64(px.size())))
        return nullptr;
    auto* td = new TiffData;
    if (!td->readFile(path)) {
        delete td;
        return nullptr;
    }
    td->energy = energy;
    td->colorBar = b.CBar;
    if (b.i1Images.isEmpty()) {
        b.imgW = w;
        b.imgH = h;
    }
    b.i1Images.append(td);
    return td;
}

// A zeroed float image of w x h.
inline TiffData* blank(int w, int h)
{
    auto* d = new TiffData;
    d->type = FloatData;
    d->width = w;
    d->height = h;
    for (int y = 0; y < h; ++y)
        d->rows.append(new float[size_t(w)]());
    return d;
}

// A float image of w x h with pixel (x, y) = f(x, y).
inline TiffData* image(int w, int h, double energy, const std::function<double(int, int)>& f,
                       double expTime = 100)
{
    auto* d = new TiffData;
    d->type = FloatData;
    d->width = w;
    d->height = h;
    for (int y = 0; y < h; ++y)
        d->rows.append(new float[size_t(w)]());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d->setValue(x, y, f(x, y));
    d->energy = energy;
    d->expTimeMS = expTime;
    return d;
}

inline QList<double> xs(const Spectrum& s)
{
    QList<double> v;
    for (const QPointF& p : s.points)
        v << p.x();
    return v;
}

inline QList<double> ys(const Spectrum& s)
{
    QList<double> v;
    for (const QPointF& p : s.points)
        v << p.y();
    return v;
}

// An n x 1 map holding the values as given (also non-finite ones).
inline std::unique_ptr<Analyzed2DRes> rowMap(const QList<double>& values)
{
    auto m = std::make_unique<Analyzed2DRes>(QStringLiteral("row"));
    AnalyzeCond ac;
    ac.set(int(values.size()), 1, 0, 0, QRectF(0, 0, values.size(), 1));
    m->setAnalyzeCond(ac);
    for (int i = 0; i < values.size(); i++)
        m->data[size_t(i)] = values[i];
    return m;
}

// Every pixel of the row, one point each.
inline AnalyzeCond rowScan(int n)
{
    AnalyzeCond ac;
    ac.set(n, 1, 0, 0, QRectF(0, 0, n, 1));
    return ac;
}

// Counts the paint events of the widget it filters.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            paints++;
        return false;
    }
};

} // namespace bodytest
