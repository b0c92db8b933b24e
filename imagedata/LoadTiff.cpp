/*
 * Works through a queue of load requests one file or frame at a time. Each step posts the next as
 * a queued signal, so the event loop runs in between and a stop can get in. loadTiffs starts the
 * chain if none is running, doLoadNext walks the files, doLoadNextData the frames of a multi-frame
 * file, and endRequest moves on to the next request. stop changes the generation, which makes
 * steps already posted return at once.
 */
#include "LoadTiff.h"

#include <QDebug>
#include <QMetaType>
#include <algorithm>
#include <limits>

LoadTiff::LoadTiff()
    : QObject(nullptr)
    , noList(std::make_shared<const ErrPoints>())
{
    qRegisterMetaType<ErrPointsCopy>("ErrPointsCopy");
    qRegisterMetaType<LoadOrigin>("LoadOrigin");
    // Queued even on one thread: a direct call would make every step recursive.
    connect(this, &LoadTiff::loadNext, this, &LoadTiff::doLoadNext, Qt::QueuedConnection);
    connect(this, &LoadTiff::loadNextData, this, &LoadTiff::doLoadNextData,
            Qt::QueuedConnection);
}

ErrPointsCopy LoadTiff::copyOf(const ErrPoints& list)
{
    return std::make_shared<const ErrPoints>(list);
}

namespace {
bool sameList(const ErrPoints& a, const ErrPoints& b)
{
    return a.use == b.use && a.width == b.width && a.height == b.height && a.file == b.file
        && a.points() == b.points();
}
}

ErrPointsCopy LoadTiff::kept(const ErrPointsCopy& list)
{
    // An equal list from an earlier request is reused, so keptLists grows with distinct lists and
    // not with requests.
    for (const ErrPointsCopy& k : std::as_const(keptLists)) {
        if (k == list || sameList(*k, *list))
            return k;
    }
    keptLists.append(list);
    return list;
}

void LoadTiff::loadTiffs(const QStringList& files, bool ignoreLive, int skip, int cutFirst,
                         int cutLast, ErrPointsCopy errPs, ErrPointsCopy globalErrPs,
                         EX_CMD_ID loadCmdId, int serial, LoadOrigin origin)
{
    LoadRequest r;
    r.files = files;
    r.ignoreLive = ignoreLive;
    r.skip = std::max(1, skip);
    r.cutFirst = std::max(0, cutFirst);
    r.cutLast = std::max(0, cutLast);
    // Without a list of its own a file falls back to the run-wide copy, never the live list.
    r.globalErrPs = kept(globalErrPs ? globalErrPs : noList);
    r.errPs = kept(errPs ? errPs : r.globalErrPs);
    r.id = loadCmdId;
    r.serial = serial;
    r.origin = origin;
    queue.append(r);
    qDebug() << "load tiffs" << files;
    // A running chain reaches the new request by itself; a second loadNext would make two chains
    // share one index.
    if (!busy.load()) {
        busy.store(true);
        index = queue.first().cutFirst;
        emit loadNext(generation);
    }
}

bool LoadTiff::isMultiFrame(const QString& fname)
{
    int n = 0;
    if (!TiffData::itexFrameCount(fname, n) || n <= 1)
        return false;
    frames = n;
    return true;
}

void LoadTiff::doLoadNext(int gen)
{
    if (gen != generation || queue.isEmpty())
        return;
    const LoadRequest& r = queue.first();
    // With 10 files, cutFirst 2, cutLast 3 and skip 2, the limit is 7 and files 2, 4 and 6 are
    // read. A cutLast beyond the file count gives a negative limit and ends the request at once.
    const qint64 limit = qint64(r.files.size()) - r.cutLast;
    if (index >= limit) {
        endRequest();
        return;
    }
    const QString file = r.files.at(index);
    const int total = r.files.size();
    // Copied because a receiver of loaded on this thread may call stop, which clears the queue and
    // leaves r dangling.
    const int skip = r.skip;
    const int serial = r.serial;
    if (!(r.ignoreLive && file.contains(QLatin1String("Live")))) {
        if (isMultiFrame(file)) {
            qDebug() << "It must be multi data file" << file;
            multiFrameFile = file;
            frameFailed = false;
            // From here the frames take over: the request ends after the last one, without going
            // back to the file list.
            emit loadNextData(generation, 0, skip);
            return;
        }
        auto* rec = new TiffData;
        if (rec->readFile(file, r.errPs.get(), 0, r.globalErrPs.get())) {
            emit loaded(rec, index, total, serial);
            // A receiver on this thread may have stopped the loader meanwhile.
            if (gen != generation || queue.isEmpty())
                return;
        } else {
            qDebug() << "Can not load" << file;
            delete rec;
            emit notLoaded(file, r.origin);
            if (gen != generation || queue.isEmpty())
                return;
        }
    }
    if (qint64(index) + skip < limit) {
        index += skip;
        emit loadNext(generation);
    } else {
        endRequest();
    }
}

void LoadTiff::doLoadNextData(int gen, int fNo, int skip)
{
    if (gen != generation || queue.isEmpty())
        return;
    if (fNo >= frames) {
        endRequest();
        return;
    }
    const LoadRequest& r = queue.first();
    const int serial = r.serial;
    auto* rec = new TiffData;
    if (rec->readFile(multiFrameFile, r.globalErrPs.get(), fNo, r.globalErrPs.get())) {
        emit loaded(rec, fNo, frames, serial);
        if (gen != generation || queue.isEmpty())
            return;
    } else {
        qDebug() << "Can not load frame" << fNo << "of" << multiFrameFile;
        delete rec;
        if (!frameFailed) {
            frameFailed = true;
            emit notLoaded(multiFrameFile, r.origin);
            if (gen != generation || queue.isEmpty())
                return;
        }
    }
    // Added in 64 bits, as a huge skip could overflow an int, and capped at frames: 5 frames with
    // skip 2 give 0, 2, 4 and then 5, which ends the request.
    emit loadNextData(generation, int(std::min<qint64>(qint64(fNo) + skip, frames)), skip);
}

void LoadTiff::endRequest()
{
    if (queue.isEmpty())
        return;
    // Only the request that empties the queue reports its id. busy is cleared before the signal,
    // so a receiver that calls loadTiffs directly starts a new chain.
    const EX_CMD_ID id = queue.takeFirst().id;
    if (queue.isEmpty()) {
        busy.store(false);
        emit finishLoadFiles(id);
    } else {
        index = queue.first().cutFirst;
        emit loadNext(generation);
    }
}

void LoadTiff::stop()
{
    queue.clear();
    busy.store(false);
    frames = 0;
    // keptLists is left alone, because records already sent out still point at its lists.
    generation = (generation == std::numeric_limits<int>::max()) ? 0 : generation + 1;
}
