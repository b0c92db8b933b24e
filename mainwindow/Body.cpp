#include "Body.h"

#include <QCloseEvent>
#include <QMetaType>

#include "BatchCtrl.h"
#include "BatchKeywords.h"
#include "CmdLine.h"
#include "EdgeTable.h"

Body::Body(QWidget* parent) : QMainWindow(parent)
{
    loadVictoreenTable();
    // Registered before any connection: these travel through queued connections.
    qRegisterMetaType<CmdLine>("CmdLine");
    qRegisterMetaType<EX_CMD_ID>("EX_CMD_ID");

    setWindowTitle(tr("Lumora"));
    batchCtrl = new BatchCtrl;
}

Body::~Body()
{
    // The editor has no parent; it must go before the application object does.
    delete batchCtrl;
    batchCtrl = nullptr;
}

void Body::closeEvent(QCloseEvent* event)
{
    emit finishing();
    event->accept();
}
