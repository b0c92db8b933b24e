#pragma once
// Background reader of one image stack: one file (or one frame of a multi-frame ITEX
// file) per turn of its thread's event loop, each image sent as soon as it is read.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>

#include "BatchKeywords.h"
#include "LoadRequest.h"
#include "TiffData.h"

class LoadTiff : public QObject
{
    Q_OBJECT

public:
    LoadTiff();

    // Written only on the loader's thread; the GUI thread may read it at any time.
    bool isBusy() const { return busy.load(); }
    bool isMultiFrame(const QString& fname);

    // Copies a list for a request (GUI thread).
    static ErrPointsCopy copyOf(const ErrPoints& list);

public slots:
    void loadTiffs(const QStringList& files, bool ignoreLive, int skip, int cutFirst,
                   int cutLast, ErrPointsCopy errPs, ErrPointsCopy globalErrPs,
                   EX_CMD_ID loadCmdId, int serial,
                   LoadOrigin origin = LoadOrigin::Window);
    void stop();

signals:
    void loaded(TiffData* data, int fNo, int totalFiles, int serial);
    // A file of the request that could not be read (a multi-frame file once, at its first
    // unreadable frame), with the request's origin.
    void notLoaded(const QString& file, LoadOrigin origin);
    void finishLoadFiles(EX_CMD_ID id);
    void loadNext(int gen);
    void loadNextData(int gen, int fNo, int skip);

private slots:
    void doLoadNext(int gen);
    void doLoadNextData(int gen, int fNo, int skip);

private:
    void endRequest();
    // Each record points at the list it was read with; the loader keeps every distinct
    // list alive so that pointer stays valid after the request has ended.
    ErrPointsCopy kept(const ErrPointsCopy& list);

    QList<LoadRequest> queue;
    int frames = 0;
    QString multiFrameFile;
    bool frameFailed = false;  // multiFrameFile has been reported as not loaded
    std::atomic<bool> busy{false};
    int index = 0;
    int generation = 0; // bumped by stop(); steps of an older generation do nothing
    const ErrPointsCopy noList;
    QList<ErrPointsCopy> keptLists;
};
