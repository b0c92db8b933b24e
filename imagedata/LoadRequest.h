#pragma once
// One queued load request of an image loader, with everything it needs by value.
#include <QMetaType>
#include <QStringList>
#include <memory>

#include "ErrPoints.h"
#include "BatchKeywords.h"

// An immutable error-pixel list (with its use flag) taken when a request is made; the
// loader thread reads only such copies, never the lists that the windows change.
using ErrPointsCopy = std::shared_ptr<const ErrPoints>;

// Who asked for a load. Window and batch loads report the same completion id; the files a
// batch's load could not read are told in the batch log.
enum class LoadOrigin { Window, Batch };
Q_DECLARE_METATYPE(LoadOrigin)

struct LoadRequest
{
    QStringList files;
    bool ignoreLive = false;
    int skip = 1;
    int cutFirst = 0;
    int cutLast = 0;
    ErrPointsCopy errPs;       // the panel's list, for the files of the list
    ErrPointsCopy globalErrPs; // the run-wide list, for frames of a multi-frame file
    EX_CMD_ID id = EX_CMD_ID(0);
    int serial = 0;            // echoed by every image, so a receiver can drop stale ones
    LoadOrigin origin = LoadOrigin::Window;
};
