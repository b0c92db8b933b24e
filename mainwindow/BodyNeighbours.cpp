// The main window's side of the analyzer, the calibration and image alignment, the batch
// executor and the command link.
#include "Body.h"

#include <QDebug>
#include <QTextStream>

#include "Analyzer.h"
#include "Analyzer2.h"
#include "BatchCtrl.h"
#include "CalibCtrl.h"
#include "CfgFile.h"
#include "Globals.h"
#include "ScreenFit.h"

// ---- Two-dimensional analysis -------------------------------------------------------

void Body::setupAnalyzer2()
{
    analyzer2 = new Analyzer2;
    ShowAnalyzer2->setVisible(showAnalyzer2Button);
    connectShowInFront(ShowAnalyzer2, analyzer2);
    Analyzer2* a2 = analyzer2;
    // The lambda holds the window pointer itself instead of reading the member later, and naming
    // analyzer2 as the context object ends the connection when that window is destroyed.
    connect(analyzer, &Analyzer::showAnalyzer2, analyzer2, [a2] { showWindowInFront(a2); });
    connect(analyzer2, &Analyzer2::startCollectQInfo, this, &Body::startCollectQInfo);
    connect(this, &Body::doCollectQInfo, analyzer2, &Analyzer2::doCollectQInfo);
    connect(analyzer2, &Analyzer2::askedDarkCheck, this, &Body::darkCheck);
}

void Body::connectSumUp()
{
    connect(analyzer, &Analyzer::askSumUp, this, &Body::doSumUp);
}

void Body::askAnalyzeCond(AnalyzeCond& ac)
{
    fillAnalyzeCond(&ac);
}

void Body::setupResAnalysisImage()
{
    // With no map selected there is nothing to render, so the call does nothing.
    if (Analyzed2DRes* map = analyzer->selectedMap())
        map->genImg();
}

// ---- Calibration and image alignment ------------------------------------------------

void Body::setupImgProc()
{
    connectShowInFront(ShowImgProc, &imgProc);
    // A request and its answer run in opposite directions: askGiveData makes the window push an
    // image in through giveProcData(), and a shift found there comes back through setImgShift(),
    // which compares the processor's held image with the I1 stack before storing anything.
    connect(&imgProc, &ImgProc::askGiveData, this, &Body::giveProcData);
    connect(&imgProc, &ImgProc::imgShift, this, &Body::setImgShift);
    connect(&imgProc, &ImgProc::askClearAllShifts, this, &Body::clearAllShifts);
}

// ---- Batch executor -----------------------------------------------------------------

void Body::runStartupBatch()
{
    QStringList cmds = globalCfg.restsOf(QStringLiteral("batch"));
    // The end marker is added even when the configuration has no batch entries, so the executor is
    // given at least this one command.
    cmds << QStringLiteral(":end");
    batchCtrl->dispatchCmds(cmds);
}

// ---- Command link -------------------------------------------------------------------

void Body::connectCTLink()
{
    connect(&ctLink, &CTLink::askBatchExecRaw, this, &Body::askedBatchExecRaw);
    connect(&ctLink, &CTLink::askBatchExec, this, &Body::askedBatchExec);
    // This connection runs the other way from the two above: the window's own signal tells the
    // link that a batch has finished.
    connect(this, &Body::finishBatchExec, &ctLink, &CTLink::finishBatchExecSlot);
}

void Body::askedBatchExecRaw(QStringList cmds)
{
    // The list was passed by value, so the marker is added to this copy only and the sender's list
    // keeps its length.
    cmds << QStringLiteral(":end");
    batchCtrl->dispatchCmds(cmds);
}

void Body::askedBatchExec(EX_CMD_ID, QString)
{
}
