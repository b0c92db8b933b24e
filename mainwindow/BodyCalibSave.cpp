// Map saves asked for by a batch: one during a calibration waits for its end, so that a
// batch can save the map it calibrated although "calib_exec" completes at once.
#include "Body.h"

#include <QDebug>

#include "BatchKeywords.h"

void Body::saveEMapWhenCalibrated(const QString& fname)
{
    if (calibrating && !fname.isEmpty()) {
        calibSavesWaiting.append(fname);
        return;
    }
    saveEMap(fname);
    emit finishBatchExec(EX_CALIB_SAVE_MAP);
}

void Body::writeWaitingEMaps()
{
    // In order; each write reports its own completion.
    const QStringList names = calibSavesWaiting;
    calibSavesWaiting.clear();
    for (const QString& name : names) {
        saveEMap(name);
        emit finishBatchExec(EX_CALIB_SAVE_MAP);
    }
}
