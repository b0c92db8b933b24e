// The inputs a running two-dimensional scan reads in place, and the window actions that
// would change them under it.
#include "Body.h"

#include <QDebug>

void Body::stopScanBeforeInputChange()
{
    if (!analysing2D)
        return;
    qDebug() << "2D analysis stopped: its images, dark image or energy map are about to change";
    stop2DAnalysis();
}
