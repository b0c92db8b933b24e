// The batch executor: one command line at a time on the GUI thread, dispatched through
// one table of every command id, each entry saying how its command completes.
#include "Body.h"

#include <QAbstractButton>
#include <QDebug>
#include <QDir>

#include <algorithm>
#include <array>
#include <initializer_list>

#include "Analyzer.h"
#include "BatchCtrl.h"
#include "BatchParams.h"
#include "CfgFile.h"
#include "Globals.h"
#include "ImgDispA.h"
#include "AElemsConds.h"
#include "CalibCtrl.h"
#include "SaveDataCfg.h"
#include "XafsFileSelect.h"

namespace {

// Who reports the completion of a command.
enum class Done {
    // Rows of this kind carry noAction, whose false takes execCmdSlot into the error branch before
    // done is looked at.
    NoAction,     // a word without an action: error report, 171
    // Means that the slot's work is done, not that everything it set going has ended: a
    // calibration started by EX_CALIB_EXEC runs on after this completion.
    Now,          // the slot, with the command's own id, after the action
    // The load requests carry LoadOrigin::Batch, and the slot emits nothing itself.
    ByLoader,     // the loader's end of request, relayed as 4 or 5
    // Saving a map belongs here as well: saveEMapWhenCalibrated reports it after the write, at
    // once or when a running calibration ends.
    BySubsystem,  // the scan (118) or the map loader (151)
    // The slot sends no completion after it.
    Never         // "quit": the program ends
};

// Returns false when the command cannot start: it then takes the error report and
// completes at once with 171, so that no batch waits for work nobody started.
using CmdAction = bool (*)(Body& b, const CmdLine& c);

// One command: its id, which is also its index in cmdTable(), who reports its end, and what it
// does. done matters only after act has returned true, and execCmdSlot compares it with Done::Now
// alone; the other values tell the reader where the completion comes from. A row marked Now whose
// action also reports by itself would complete twice.
struct CmdRow {
    EX_CMD_ID id;
    Done done;
    CmdAction act;
};

// Stands in for ids without a row of their own, so act can be called without a null test. Its
// false leads to the error report and the completion with EX_NOT_EX_CMD.
bool noAction(Body&, const CmdLine&)
{
    return false;
}

// "NEW" in any case starts a new stack; any other mode appends.
bool isNewMode(const CmdLine& c)
{
    return c.param(0).toUpper() == QLatin1String("NEW");
}

// The named files; a command with no file name loads nothing.
bool loadFiles(Body& b, const CmdLine& c, bool i1)
{
    // Parameter 0 is the mode and the names start at 1, so at least two are needed. The false
    // makes execCmdSlot complete the command itself, since no request reaches the loader.
    if (c.params.size() < 2)
        return false;
    // From "NEW a.tif b.tif" this keeps a.tif and b.tif; the mode word is read separately by
    // isNewMode.
    const QStringList files = c.params.mid(1);
    if (i1)
        b.readI1FilesFrom(files, isNewMode(c), LoadOrigin::Batch);
    else
        b.readI0FilesFrom(files, isNewMode(c), LoadOrigin::Batch);
    return true;
}

// The files of folder DIR matching the filters, named DIR/name with one separator.
bool loadPattern(Body& b, const CmdLine& c, bool i1)
{
    // The parameters are the mode, the folder and then one or more filters, as in "NEW data
    // *.tif".
    const QDir dir(c.param(1));
    QStringList files;
    // QDir lists the names sorted, ignoring case, unless told otherwise, and that is the order in
    // which the files are handed on. The names come without their folder, hence filePath.
    for (const QString& name : dir.entryList(c.params.mid(2), QDir::Files))
        files << dir.filePath(name);
    if (i1)
        b.readI1FilesFrom(files, isNewMode(c), LoadOrigin::Batch);
    else
        b.readI0FilesFrom(files, isNewMode(c), LoadOrigin::Batch);
    // Also reached when no file matched: the empty list has been handed on as a request, and the
    // command counts as started.
    return true;
}

// The scan words start a scan (completed by its end's 118) or stop the running one
// (completed by the stop's 118); a refused start completes at once.
bool scanWord(Body& b, const CmdLine& c)
{
    // Only Refused counts as a failure. Starting and stopping both return true, and the slot then
    // leaves the completion to the scan.
    return b.startScan(c.param0()) != Body::ScanStart::Refused;
}

// "analyzer_sub_mode MAIN V0 V1 ...": sub-mode k takes flag k for every flag given.
bool subModes(Body& b, const CmdLine& c)
{
    // Parameter 0 is the main mode, so flag k is parameter k + 1. "0 1 0 1" sets sub-modes 0, 1
    // and 2 of main mode 0 to on, off and on; later sub-modes keep their state. The main mode
    // alone changes nothing and still succeeds.
    for (int k = 0; k + 1 < c.params.size(); k++)
        b.analyzer->setSubMode(batchInt(c.param(0)), k, batchFlag(c.param(k + 1)));
    return true;
}

// Every command id, by family.
const std::initializer_list<CmdRow> kRows = {
    // two-dimensional scans
    {EX_ANALYZER_EXEC_2DA, Done::BySubsystem, scanWord},
    {EX_ANALYZER_EXEC_LCF, Done::BySubsystem, scanWord},
    {EX_ANALYZER_EXEC_ELEMS, Done::BySubsystem, scanWord},
    {EX_ANALYZER_EXEC_RA, Done::BySubsystem, scanWord},
    // data files and their energies
    {EX_CLEAR_I1_FILES, Done::Now, [](Body& b, const CmdLine&) { b.clearI1Files(); return true; }},
    {EX_CLEAR_I0_FILES, Done::Now, [](Body& b, const CmdLine&) { b.clearI0Files(); return true; }},
    {EX_SET_I1_ENERGY_PATTERN, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setEngByNameRegExp(c.param(0)); return true; }},
    {EX_SET_I0_ENERGY_PATTERN, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setEngByNameRegExp(c.param(0)); return true; }},
    {EX_LOAD_I1_FILES, Done::ByLoader, [](Body& b, const CmdLine& c) { return loadFiles(b, c, true); }},
    {EX_LOAD_I0_FILES, Done::ByLoader, [](Body& b, const CmdLine& c) { return loadFiles(b, c, false); }},
    {EX_LOAD_I1_FILES_OF_PATTERN, Done::ByLoader,
     [](Body& b, const CmdLine& c) { return loadPattern(b, c, true); }},
    {EX_LOAD_I0_FILES_OF_PATTERN, Done::ByLoader,
     [](Body& b, const CmdLine& c) { return loadPattern(b, c, false); }},
    {EX_USE_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.UseI0->setChecked(batchFlag(c.param(0))); return true; }},
    {EX_CUT_F_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setCutF(batchInt(c.param(0))); return true; }},
    {EX_CUT_F_I1, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setCutF(batchInt(c.param(0))); return true; }},
    {EX_CUT_L_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setCutL(batchInt(c.param(0))); return true; }},
    {EX_CUT_L_I1, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setCutL(batchInt(c.param(0))); return true; }},
    {EX_SKIP_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setSkip(batchInt(c.param(0))); return true; }},
    {EX_SKIP_I1, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setSkip(batchInt(c.param(0))); return true; }},
    {EX_SHOW_LATEST_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setShowLatest(batchFlag(c.param(0))); return true; }},
    {EX_SHOW_LATEST_I1, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setShowLatest(batchFlag(c.param(0))); return true; }},
    {EX_ENG_BY_NAME_I0, Done::Now,
     [](Body& b, const CmdLine&) { b.SelectI0Files->setEngByName(true); return true; }},
    {EX_ENG_BY_NAME_I1, Done::Now,
     [](Body& b, const CmdLine&) { b.SelectI1Files->setEngByName(true); return true; }},
    {EX_ENG_BY_NAME_REG_EXP_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setEngByNameRegExp(c.param(0)); return true; }},
    {EX_ENG_BY_NAME_REG_EXP_I1, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setEngByNameRegExp(c.param(0)); return true; }},
    {EX_ENG_BY_NAME_FACTOR_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setEngByNameFactor(batchReal(c.param(0))); return true; }},
    {EX_ENG_BY_NAME_FACTOR_I1, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setEngByNameFactor(batchReal(c.param(0))); return true; }},
    {EX_ENG_BY_CALC_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setEngByCalc(batchFlag(c.param(0))); return true; }},
    {EX_ENG_BY_CALC_I1, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setEngByCalc(batchFlag(c.param(0))); return true; }},
    {EX_ENG_CALC_BASE_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setEngCalcStart(batchReal(c.param(0))); return true; }},
    {EX_ENG_CALC_BASE_I1, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setEngCalcStart(batchReal(c.param(0))); return true; }},
    {EX_ENG_CALC_DELTA_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setEngCalcDelta(batchReal(c.param(0))); return true; }},
    {EX_ENG_CALC_DELTA_I1, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setEngCalcDelta(batchReal(c.param(0))); return true; }},
    {EX_ENG_CALC_END_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setEngCalcEnd(batchReal(c.param(0))); return true; }},
    {EX_ENG_CALC_END_I1, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setEngCalcEnd(batchReal(c.param(0))); return true; }},
    {EX_ENG_CALC_NUM_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setEngCalcNum(batchInt(c.param(0))); return true; }},
    {EX_ENG_CALC_NUM_I1, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setEngCalcNum(batchInt(c.param(0))); return true; }},
    {EX_ENG_CALC_EVEN_IN_ENG_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setEvenInEng(batchFlag(c.param(0))); return true; }},
    {EX_ENG_CALC_EVEN_IN_ENG_I1, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setEvenInEng(batchFlag(c.param(0))); return true; }},
    {EX_ENG_CALC_EVEN_IN_DEG_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setEvenInDeg(batchFlag(c.param(0))); return true; }},
    {EX_ENG_CALC_EVEN_IN_DEG_I1, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setEvenInDeg(batchFlag(c.param(0))); return true; }},
    {EX_ENG_CALC_DISP_UNIT_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setDispUnit(batchInt(c.param(0))); return true; }},
    {EX_ENG_CALC_DISP_UNIT_I1, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setDispUnit(batchInt(c.param(0))); return true; }},
    {EX_ENG_BY_REF_I0, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI0Files->setEngByRef(c.param(0)); return true; }},
    {EX_ENG_BY_REF_I1, Done::Now,
     [](Body& b, const CmdLine& c) { b.SelectI1Files->setEngByRef(c.param(0)); return true; }},

    // spectrum settings
    {EX_SET_FLUO_TYPE, Done::Now,
     [](Body& b, const CmdLine& c) { b.FluoType->setChecked(batchFlag(c.param(0))); return true; }},
    {EX_SUGGEST_ELM, Done::Now,
     [](Body& b, const CmdLine& c) {
         // The control is set first, because newElmSuggested takes no argument and has to find the
         // new state in place. The two commands below keep the same order.
         b.UseSuggestElm->setChecked(batchFlag(c.param(0)));
         b.newElmSuggested();
         return true;
     }},
    {EX_SUGGESTING_ELM, Done::Now,
     [](Body& b, const CmdLine& c) {
         b.SuggestingElm->setText(c.param(0));
         b.newElmSuggested();
         return true;
     }},
    {EX_SUGGESTING_EDGE, Done::Now,
     [](Body& b, const CmdLine& c) {
         // The parameter is the position in the list of edges, not the name of an edge.
         b.SuggestingEdge->setCurrentIndex(batchInt(c.param(0)));
         b.newElmSuggested();
         return true;
     }},
    {EX_SUGGESTING_EDGE_EV, Done::Now,
     [](Body& b, const CmdLine& c) { b.SuggestingEeV->setText(c.param(0)); return true; }},
    {EX_SUGGESTING_PRE_END_EV, Done::Now,
     [](Body& b, const CmdLine& c) { b.DPreE->setText(c.param(0)); return true; }},
    {EX_SUGGESTING_POST_START_EV, Done::Now,
     [](Body& b, const CmdLine& c) { b.DPostS->setText(c.param(0)); return true; }},
    {EX_SET_I0_DARK_AREA, Done::Now, [](Body& b, const CmdLine&) { b.setI0DarkArea(); return true; }},
    {EX_SET_I1_DARK_AREA, Done::Now, [](Body& b, const CmdLine&) { b.setI1DarkArea(); return true; }},
    {EX_CLEAR_I0_DARK_AREA, Done::Now, [](Body& b, const CmdLine&) { b.clearI0DarkArea(); return true; }},
    {EX_CLEAR_I1_DARK_AREA, Done::Now, [](Body& b, const CmdLine&) { b.clearI1DarkArea(); return true; }},
    {EX_SET_BAND_W, Done::Now,
     [](Body& b, const CmdLine& c) {
         // Through a number and back to text, so the fields get plain digits rather than whatever
         // the batch line held. This command sets the view and the analysis width together; the
         // view and analysis commands below set one each.
         const QString w = batchIntText(batchInt(c.param(0)));
         b.vHWidth_->setText(w);
         b.aHWidth_->setText(w);
         return true;
     }},
    {EX_SET_BAND_H, Done::Now,
     [](Body& b, const CmdLine& c) {
         // The same for the height: one number for both fields.
         const QString h = batchIntText(batchInt(c.param(0)));
         b.vVWidth_->setText(h);
         b.aVWidth_->setText(h);
         return true;
     }},
    {EX_SET_VIEW_W, Done::Now,
     [](Body& b, const CmdLine& c) { b.vHWidth_->setText(batchIntText(batchInt(c.param(0)))); return true; }},
    {EX_SET_VIEW_H, Done::Now,
     [](Body& b, const CmdLine& c) { b.vVWidth_->setText(batchIntText(batchInt(c.param(0)))); return true; }},
    {EX_SET_ANALYZE_W, Done::Now,
     [](Body& b, const CmdLine& c) { b.aHWidth_->setText(batchIntText(batchInt(c.param(0)))); return true; }},
    {EX_SET_ANALYZE_H, Done::Now,
     [](Body& b, const CmdLine& c) { b.aVWidth_->setText(batchIntText(batchInt(c.param(0)))); return true; }},
    {EX_SET_ODD_SQUARE, Done::Now,
     [](Body& b, const CmdLine& c) { b.setOddSquare(batchFlag(c.param(0))); return true; }},
    {EX_SET_E_BINS, Done::Now,
     [](Body& b, const CmdLine& c) { b.setEBins(batchInt(c.param(0))); return true; }},

    // display, position and saving
    {EX_SELECT_DISP_IMAGE, Done::Now,
     [](Body& b, const CmdLine& c) {
         // A number without a button in the group gives a null pointer. The display then stays as
         // it is, and the command still completes normally instead of being reported as an error.
         if (QAbstractButton* button = b.displayGroup.button(batchInt(c.param(0))))
             button->setChecked(true);
         return true;
     }},
    {EX_SELECT_DISP_IMAGE_I1, Done::Now, [](Body& b, const CmdLine&) { b.ShowData->setChecked(true); return true; }},
    {EX_SELECT_DISP_IMAGE_I0, Done::Now, [](Body& b, const CmdLine&) { b.ShowI0->setChecked(true); return true; }},
    {EX_SELECT_DISP_IMAGE_ESHIFT, Done::Now,
     [](Body& b, const CmdLine&) { b.ShowShiftMap->setChecked(true); return true; }},
    {EX_SELECT_DISP_IMAGE_ANALYZED, Done::Now,
     [](Body& b, const CmdLine&) { b.ShowResAnalysis->setChecked(true); return true; }},
    {EX_SEEK_IMAGE, Done::Now, [](Body& b, const CmdLine& c) { b.seekImage(batchInt(c.param(0))); return true; }},
    {EX_SAVE_IMAGE, Done::Now, [](Body& b, const CmdLine& c) { b.saveImage(c.param(0)); return true; }},
    {EX_SAVE_IMAGE_W_NUM, Done::Now,
     [](Body& b, const CmdLine& c) { b.saveImageWNum(c.param(0), c.param(1)); return true; }},
    {EX_SAVE_ALL_IMAGES, Done::Now, [](Body& b, const CmdLine& c) { b.saveAllImages(c.param(0)); return true; }},
    {EX_SAVE_DATA, Done::Now, [](Body& b, const CmdLine& c) { b.saveData(c.param(0)); return true; }},
    {EX_SAVE_DATA_AS_TIFF, Done::Now,
     [](Body& b, const CmdLine& c) { b.saveDataAsTiff(c.param(0), b.analyzer->firstShownRefNo()); return true; }},
    {EX_MOVE_POSITION, Done::Now,
     [](Body& b, const CmdLine& c) {
         b.dispA->setRealMousePos(batchInt(c.param(0)), batchInt(c.param(1)));
         return true;
     }},
    {EX_SAVE_SPECTRA, Done::Now, [](Body& b, const CmdLine& c) { b.xafsView->saveData(c.param(0)); return true; }},
    {EX_CBAR_SET_RANGE, Done::Now,
     [](Body& b, const CmdLine& c) {
         // The limits are plain members here, so writing them redraws nothing; paintCBar follows
         // once both are set, which avoids drawing the bar with one new and one old limit.
         b.CBar->min = batchReal(c.param(0));
         b.CBar->max = batchReal(c.param(1));
         b.CBar->paintCBar();
         return true;
     }},
    {EX_CBAR_SET_ALL, Done::Now, [](Body& b, const CmdLine&) { b.cBarUpdated(); return true; }},
    {EX_SELECT_REGION, Done::Now,
     [](Body& b, const CmdLine& c) {
         b.dispA->setSelectedArea(batchInt(c.param(0)), batchInt(c.param(1)), batchInt(c.param(2)),
                                  batchInt(c.param(3)));
         return true;
     }},
    {EX_SCALE_RESET, Done::Now, [](Body& b, const CmdLine&) { b.dispA->resetImageViewWindow(); return true; }},
    {EX_ZOOM_IN, Done::Now, [](Body& b, const CmdLine&) { b.dispA->setViewWAsSelectedArea(); return true; }},
    {EX_SELECT_QS_FITTED_ESHIFT, Done::Now,
     [](Body& b, const CmdLine& c) { b.QuadSurfFittedEShift->setChecked(batchFlag(c.param(0))); return true; }},
    {EX_XAFS_VIEW_NORMALIZE, Done::Now,
     [](Body& b, const CmdLine& c) { b.xafsView->setNormalize(batchFlag(c.param(0))); return true; }},
    {EX_XAFS_VIEW_ENERUGY_CORRECTION, Done::Now,
     [](Body& b, const CmdLine& c) { b.xafsView->setEnergyCorrection(batchFlag(c.param(0))); return true; }},

    // analyzer: modes, view, display
    {EX_ANALYZER_SHOW_WINDOW, Done::Now, [](Body& b, const CmdLine&) { b.analyzer->show(); return true; }},
    {EX_ANALYZER_SELECT_ANALYSIS_MODE, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->selectAnalysisMode(batchInt(c.param(0))); return true; }},
    {EX_ANALYZER_MAIN_MODE, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setMainMode(batchInt(c.param(0))); return true; }},
    {EX_ANALYZER_SUB_MODE, Done::Now, subModes},
    {EX_ANALYZER_SELECT_MAIN_MODE_2DA, Done::Now,
     [](Body& b, const CmdLine&) { b.analyzer->setMainMode(0); return true; }},
    {EX_ANALYZER_SELECT_SUB_MODE_DEDGE, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setSubMode(0, 0, batchFlag(c.param(0))); return true; }},
    {EX_ANALYZER_SELECT_SUB_MODE_LCF, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setSubMode(0, 1, batchFlag(c.param(0))); return true; }},
    {EX_ANALYZER_SELECT_SUB_MODE_ELEMS, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setSubMode(0, 2, batchFlag(c.param(0))); return true; }},
    {EX_ANALYZER_SELECT_SUB_MODE_RA, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setSubMode(0, 3, batchFlag(c.param(0))); return true; }},
    {EX_ANALYZER_SELECT_MAIN_MODE_SUMUP, Done::NoAction, noAction},
    {EX_ANALYZER_SELECT_MAIN_MODE_PROCMAPS, Done::Now,
     [](Body& b, const CmdLine&) { b.analyzer->setMainMode(1); return true; }},
    {EX_ANALYZER_VIEW_NORMALIZE, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setNormalize(batchFlag(c.param(0))); return true; }},
    {EX_ANALYZER_VIEW_ENERUGY_CORRECTION, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setEnergyCorrection(batchFlag(c.param(0))); return true; }},
    {EX_ANALYZER_SELECT_IMAGE, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->selectImage(batchInt(c.param(0))); return true; }},
    {EX_ANALYZER_SELECT_IMAGE_TYPE, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setImageType(batchInt(c.param(0))); return true; }},
    // analyzer: colour scales of the result maps
    {EX_ANALYZER_SET_FIXED_SCALE, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setFixedScale(batchFlag(c.param(0))); return true; }},
    {EX_ANALYZER_SET_SCALE_MAX, Done::Now,
     [](Body& b, const CmdLine& c) {
         // One number for both kinds of map. To give them different limits, use the separate dMut
         // and ratio commands, after this one, since it overwrites both.
         b.analyzer->setDMutScaleMax(batchReal(c.param(0)));
         b.analyzer->setRatioScaleMax(batchReal(c.param(0)));
         return true;
     }},
    {EX_ANALYZER_SET_SCALE_MIN, Done::Now,
     [](Body& b, const CmdLine& c) {
         // Like the maximum above, this replaces the lower limits of both kinds.
         b.analyzer->setDMutScaleMin(batchReal(c.param(0)));
         b.analyzer->setRatioScaleMin(batchReal(c.param(0)));
         return true;
     }},
    {EX_ANALYZER_SET_DMUT_SCALE_MAX, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setDMutScaleMax(batchReal(c.param(0))); return true; }},
    {EX_ANALYZER_SET_DMUT_SCALE_MIN, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setDMutScaleMin(batchReal(c.param(0))); return true; }},
    {EX_ANALYZER_SET_RATIO_SCALE_MAX, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setRatioScaleMax(batchReal(c.param(0))); return true; }},
    {EX_ANALYZER_SET_RATIO_SCALE_MIN, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setRatioScaleMin(batchReal(c.param(0))); return true; }},
    // analyzer: element rows
    {EX_ANALYZER_TARGET_ELEMENTS, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setTargetElements(c.param(0)); return true; }},
    {EX_ANALYZER_ELEMS_SELECT_TARGET, Done::Now,
     [](Body& b, const CmdLine& c) {
         // The selection has to come before dispImgSelected, which takes no name and so can only
         // go by what is selected by then.
         b.analyzer->selectElemsTarget(c.param(0));
         b.dispImgSelected(true);
         return true;
     }},
    {EX_ANALYZER_ELEMS_SORT_BY_AN, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setSortByANo(batchFlag(c.param(0))); return true; }},
    {EX_ANALYZER_ELEMS_SELECT_SHOW, Done::Now,
     [](Body& b, const CmdLine& c) {
         // The same order as for the target: select first, then let the display follow.
         b.analyzer->selectElemsShow(c.param(0));
         b.dispImgSelected(true);
         return true;
     }},
    {EX_ANALYZER_ELEMS_SET_DEVS, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setElemsDE(batchReal(c.param(0))); return true; }},
    {EX_ANALYZER_ELEMS_SET_CORR_TH, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setCorTh(batchReal(c.param(0))); return true; }},
    {EX_ANALYZER_ELEMS_SELECT_DISP_MODE, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->selectElemsDispMode(batchInt(c.param(0))); return true; }},
    {EX_ANALYZER_ELEMS_SET_USE, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setElemUse(c.param(0), batchFlag(c.param(1))); return true; }},
    {EX_ANALYZER_ELEMS_ROI, Done::Now,
     [](Body& b, const CmdLine& c) {
         // The name of the element comes first, then the two numbers of its ROI. The other
         // commands for a single element take the name first as well.
         b.analyzer->setElemROI(c.param(0), batchReal(c.param(1)), batchReal(c.param(2)));
         return true;
     }},
    {EX_ANALYZER_ELEMS_THDMUT, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setElemThDMut(c.param(0), batchReal(c.param(1))); return true; }},
    {EX_ANALYZER_ELEMS_NO_NEG, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setElemNoNeg(c.param(0), batchFlag(c.param(1))); return true; }},
    // analyzer: edge shift
    {EX_ANALYZER_DEDGE_SELECT_MODE, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setDEdgeMode(batchInt(c.param(0))); return true; }},
    {EX_ANALYZER_DEDGE_SELECT_MODE_MIDP, Done::Now,
     [](Body& b, const CmdLine&) { b.analyzer->setDEdgeMode(0); return true; }},
    {EX_ANALYZER_DEDGE_SELECT_MODE_COMP, Done::Now,
     [](Body& b, const CmdLine&) { b.analyzer->setDEdgeMode(1); return true; }},
    {EX_ANALYZER_DEDGE_MID_POINT_RATIO, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setDEdgeMidRatio(batchReal(c.param(0))); return true; }},
    {EX_ANALYZER_DEDGE_COMP_TARGET, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setDEdgeCompTarget(batchInt(c.param(0))); return true; }},
    {EX_ANALZYER_DEDGE_COMP_W_FILE, Done::Now,
     [](Body& b, const CmdLine&) { b.analyzer->setDEdgeCompTarget(0); return true; }},
    {EX_ANALYZER_DEDGE_COMP_FILE_NAME, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->DEdgeCWFileSelect->load(c.param(0)); return true; }},
    {EX_ANALYZER_DEDGE_COMP_W_STEP, Done::Now,
     [](Body& b, const CmdLine&) { b.analyzer->setDEdgeCompTarget(1); return true; }},
    {EX_ANALYZER_DEDGE_COMP_STEP_PARAMS, Done::Now,
     [](Body& b, const CmdLine& c) {
         b.analyzer->setDEdgeStepParams(batchReal(c.param(0)), batchReal(c.param(1)), batchReal(c.param(2)));
         return true;
     }},
    {EX_ANALYZER_DEDGE_COMP_PARAMS, Done::Now,
     [](Body& b, const CmdLine& c) {
         b.analyzer->setDEdgeCompParams(batchReal(c.param(0)), batchReal(c.param(1)), batchReal(c.param(2)));
         return true;
     }},
    // analyzer: LCF
    {EX_ANALYZER_SET_LCF_STD, Done::Now,
     [](Body& b, const CmdLine& c) {
         // The five parameters have fixed places and kinds: a whole number, a flag, a real number
         // and two texts. A batch line that leaves one out in the middle moves the rest into the
         // wrong places.
         b.analyzer->setLCFStd(batchInt(c.param(0)), batchFlag(c.param(1)), batchReal(c.param(2)), c.param(3),
                               c.param(4));
         return true;
     }},
    {EX_ANALYZER_SET_LCF_MODE, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setLCFMode(batchFlag(c.param(0)) ? 1 : 0); return true; }},
    {EX_ANALYZER_SET_MLCF, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setLCFMode(batchFlag(c.param(0)) ? 1 : 0); return true; }},
    {EX_ANALYZER_SET_LCF_AS_OLD, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setLCFAsOld(batchFlag(c.param(0))); return true; }},
    {EX_ANALYZER_SET_LCF_RANGE, Done::Now,
     [](Body& b, const CmdLine& c) {
         b.analyzer->setLCFRange(batchReal(c.param(0)), batchReal(c.param(1)));
         return true;
     }},
    // analyzer: element background values (the first parameter is not read)
    {EX_ANALYZER_ELEMS_BG_DMUT, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->AElemsCds->setBGVDMut(batchReal(c.param(1))); return true; }},
    {EX_ANALYZER_ELEMS_BG_DMUTR, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->AElemsCds->setBGVDMutR(batchReal(c.param(1))); return true; }},
    {EX_ANALYZER_ELEMS_BG_DE, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->AElemsCds->setBGVDE(batchReal(c.param(1))); return true; }},
    {EX_ANALYZER_ELEMS_BG_ROI, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->AElemsCds->setBGVROI(batchReal(c.param(1))); return true; }},
    {EX_ANALYZER_ELEMS_BG_NROI, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->AElemsCds->setBGVNROI(batchReal(c.param(1))); return true; }},
    // analyzer: residual absorption
    {EX_ANALYZER_SET_RA_ENERGY, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setRaEnergy(batchReal(c.param(0))); return true; }},
    {EX_ANALYZER_SET_RA_FACTOR, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->setRaFactor(batchReal(c.param(0))); return true; }},
    // analyzer: auto-save after a scan
    {EX_ANALYZER_2DA_AUTO_SAVE, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->set2DAAutoSave(batchFlag(c.param(0))); return true; }},
    {EX_ANALYZER_2DA_SAVE_BASE_FOLDER, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->set2DABaseFolder(c.param(0)); return true; }},
    {EX_ANALYZER_2DA_SAVE_BASE_NAME, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->set2DABaseName(c.param(0)); return true; }},
    {EX_ANALYZER_2DA_SAVE_ADDITIONAL_TAG, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->set2DAAdditionalTag(c.param(0)); return true; }},
    {EX_ANALYZER_2DA_SAVE_AS_TIFF, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->set2DASaveAsTiff(batchFlag(c.param(0))); return true; }},
    {EX_ANALYZER_2DA_SAVE_AS_PNG, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->set2DASaveAsPng(batchFlag(c.param(0))); return true; }},
    {EX_ANALYZER_2DA_SAVE_AS_TEXT, Done::Now,
     [](Body& b, const CmdLine& c) { b.analyzer->set2DASaveAsText(batchFlag(c.param(0))); return true; }},

    // calibration and the energy-shift map
    {EX_CALIB_SHOW_WINDOW, Done::Now, [](Body& b, const CmdLine&) { b.calibCtrl->show(); return true; }},
    {EX_CALIB_LOAD_STD, Done::Now, [](Body& b, const CmdLine& c) { b.calibCtrl->loadStd(c.param(0)); return true; }},
    {EX_CALIB_SET_EDGE_EV, Done::Now,
     [](Body& b, const CmdLine& c) { b.calibCtrl->setEdgeEV(c.param(0)); return true; }},
    {EX_CALIB_EXEC, Done::Now, [](Body& b, const CmdLine&) { b.execCalibration(); return true; }},
    {EX_CALIB_LOAD_MAP, Done::BySubsystem,
     [](Body& b, const CmdLine& c) {
         // Needed only as the place loadMap writes the header to; the command doesn't look at it.
         // A bad file is no failed command either: loadMap reports the completion on each of its
         // ways out, and so the row is BySubsystem. With Now the batch would get two completions.
         EMPHeader h;
         b.loadMap(c.param(0), b.eShiftMap, h);
         return true;
     }},
    {EX_CALIB_CLEAR_MAP, Done::Now, [](Body& b, const CmdLine&) { b.clearShiftMap(); return true; }},
    {EX_CALIB_SAVE_MAP, Done::BySubsystem,
     [](Body& b, const CmdLine& c) { b.saveEMapWhenCalibrated(c.param(0)); return true; }},
    {EX_CALIB_TYPE, Done::Now,
     [](Body& b, const CmdLine& c) {
         // A true flag selects the search against the standard, a false one the difference of the
         // midpoints; calibNextPointOfTurn tests CalibTypeInnerP to tell them apart.
         if (batchFlag(c.param(0)))
             b.calibCtrl->CalibTypeInnerP->setChecked(true);
         else
             b.calibCtrl->CalibTypeDMidX->setChecked(true);
         return true;
     }},

    // statistics
    {EX_STATS_SHOW_WINDOW, Done::Now,
     [](Body& b, const CmdLine& c) {
         // Without a parameter the window is shown, as with the other window commands; with one,
         // the flag decides, so this command can also hide it.
         b.stats.setVisible(c.param0().isEmpty() || batchFlag(c.param0()));
         return true;
     }},
    {EX_STATS_BINS, Done::Now, [](Body& b, const CmdLine& c) { b.stats.setBins(batchInt(c.param(0))); return true; }},
    {EX_STATS_OVER_IMAGE, Done::Now,
     [](Body& b, const CmdLine& c) { b.stats.setOverImage(batchFlag(c.param(0))); return true; }},
    {EX_STATS_IN_SELECTED_REGION, Done::Now,
     [](Body& b, const CmdLine& c) { b.stats.setCalcInSelectedRegion(batchFlag(c.param(0))); return true; }},

    // save settings
    {EX_SAVEDATACFG_SHOW_WINDOW, Done::Now, [](Body& b, const CmdLine&) { b.saveDataCfg->show(); return true; }},
    {EX_SAVEDATACFG_SAVE_AS_TIFF, Done::Now,
     [](Body& b, const CmdLine&) {
         qDebug() << "setting save as tiff";
         b.saveDataCfg->setSaveAsTiff();
         return true;
     }},
    {EX_SAVEDATACFG_SAVE_AS_TEXT, Done::Now,
     [](Body& b, const CmdLine&) {
         qDebug() << "setting save as text";
         b.saveDataCfg->setSaveAsText();
         return true;
     }},
    {EX_SAVEDATACFG_TIFF_FIX_SCALE, Done::Now,
     [](Body& b, const CmdLine& c) { b.saveDataCfg->setSaveTiffScaleFixed(batchFlag(c.param(0))); return true; }},
    {EX_SAVEDATACFG_TIFF_SCALE_MIN, Done::Now,
     [](Body& b, const CmdLine& c) { b.saveDataCfg->setSaveTiffScaleMin(batchReal(c.param(0))); return true; }},
    {EX_SAVEDATACFG_TIFF_SCALE_MAX, Done::Now,
     [](Body& b, const CmdLine& c) { b.saveDataCfg->setSaveTiffScaleMax(batchReal(c.param(0))); return true; }},
    {EX_SAVEDATACFG_TIFF_AS_ANALYZED, Done::Now,
     [](Body& b, const CmdLine& c) { b.saveDataCfg->setSaveTiffAsAnalyzed(batchFlag(c.param(0))); return true; }},
    {EX_SAVEDATACFG_TEXT_AS_CSV, Done::Now, [](Body& b, const CmdLine&) { b.saveDataCfg->setSaveTextAsCSV(); return true; }},
    {EX_SAVEDATACFG_TEXT_AS_SSV, Done::Now, [](Body& b, const CmdLine&) { b.saveDataCfg->setSaveTextAsSSV(); return true; }},
    {EX_SAVEDATACFG_TEXT_AS_XYZ, Done::Now,
     [](Body& b, const CmdLine&) { b.saveDataCfg->setSaveTextAsXYVal(); return true; }},
    {EX_SAVEDATACFG_TEXT_AS_VALS, Done::Now,
     [](Body& b, const CmdLine&) { b.saveDataCfg->setSaveTextAsValValVal(); return true; }},

    // program
    {EX_QUIT, Done::Never, [](Body& b, const CmdLine&) { emit b.finishing(); return true; }},
};

// Commands that free or change what a running scan reads in place: the stacks, the dark
// image and the energy-shift map. While a scan runs they are refused like a refused
// scan command; stopping the scan instead would release the waiting batch or peer with
// the stop's 118 while the command itself still runs.
constexpr EX_CMD_ID kScanInputCmds[] = {
    EX_CLEAR_I1_FILES,           EX_CLEAR_I0_FILES,           EX_LOAD_I1_FILES,
    EX_LOAD_I0_FILES,            EX_LOAD_I1_FILES_OF_PATTERN, EX_LOAD_I0_FILES_OF_PATTERN,
    EX_CALIB_EXEC,               EX_CALIB_LOAD_MAP,           EX_CALIB_CLEAR_MAP,
};

// True means that the command must not run now. The scan words are not in the list, because they
// are what stops a running scan. EX_CALIB_EXEC is in it since execCalibration would stop the scan
// as its first step.
bool refusedWhileScanning(const Body& b, EX_CMD_ID id, const CmdLine& c)
{
    // With no scan running the list isn't searched. While one runs, a command that is not listed
    // goes ahead as usual.
    if (!b.analysing2D || std::find(std::begin(kScanInputCmds), std::end(kScanInputCmds), id)
                              == std::end(kScanInputCmds))
        return false;
    // This line gives the reason in the log; execCmdSlot adds its usual error report for the
    // refused command.
    qDebug() << "batch command refused while a 2D analysis runs:" << c.cmd;
    return true;
}

// Turns the list of rows, which is ordered by family for the reader, into an array indexed by
// command id. EX_NOT_EX_CMD is its size and so not a valid index; callers must test for that
// first.
const std::array<CmdRow, EX_NOT_EX_CMD>& cmdTable()
{
    // Built at the first call and kept. The initialisation of a local static runs once, even if
    // several threads arrive together.
    static const std::array<CmdRow, EX_NOT_EX_CMD> table = [] {
        std::array<CmdRow, EX_NOT_EX_CMD> t;
        // Fills all ids before the real rows go in. An id added to the enum without a row is then
        // reported as a command without an action, instead of calling through an uninitialised
        // pointer.
        for (int id = 0; id < EX_NOT_EX_CMD; id++)
            t[id] = CmdRow{EX_CMD_ID(id), Done::NoAction, noAction};
        // The order of the rows doesn't matter, except that of two rows with the same id the later
        // one wins without a message. Ids must be below EX_NOT_EX_CMD, as the index is not checked
        // here.
        for (const CmdRow& row : kRows)
            t[row.id] = row;
        return t;
    }();
    return table;
}

}

// Takes one command line from lookup to completion: the word gives an id, the id a row, and the
// row's action runs at once. The batch sends its next line only after a completion, so each way
// out must lead to exactly one finishBatchExec, from here or from whoever the row names; shutting
// down and "quit" are the exceptions.
void Body::execCmdSlot(CmdLine cmd, bool inRem)
{
    // During shutdown nothing is run and nothing is reported.
    if (destroying)
        return;
    // Inside a comment block nothing is looked up, "quit" included.
    if (inRem) {
        // A line inside a comment still has to complete, or the batch would wait at it.
        emit finishBatchExec(EX_NOT_EX_CMD);
        return;
    }
    // The lookup uses the command word alone, without its parameters.
    const EX_CMD_ID id = exCmdIdOf(CmdLine(cmd.cmd));
    // An unknown word gives an id outside the table, and the test keeps it from being used as an
    // index. Such a word has no row, which the next test relies on.
    const CmdRow* row = id < EX_NOT_EX_CMD ? &cmdTable()[id] : nullptr;
    // The order of the three tests matters: the null row is sorted out before it is used, and a
    // refusal is decided before the action runs, so a refused command has changed nothing.
    if (!row || refusedWhileScanning(*this, id, cmd) || !row->act(*this, cmd)) {
        // No action, one refused or one that started nothing: report it, then let the batch
        // go on.
        if (!CmdLine(cmd.cmd).isCtrlCmd())
            batchCtrl->showCmdErr(cmd);
        // Control words pass through here too, though without an error report, and complete with
        // the same id.
        emit finishBatchExec(EX_NOT_EX_CMD);
        return;
    }
    // For the other kinds a completion is still to come from elsewhere, or none is wanted; one
    // sent here would release the batch while the work is still going on.
    if (row->done == Done::Now)
        emit finishBatchExec(id);
}

// Keeps the member and the checkbox equal, whichever of them changed first. If the checkbox
// reports its change back to this method, that second call finds both equal and ends there, so
// there is no endless loop.
void Body::setOddSquare(bool f)
{
    if (f != oddSquare) {
        // Set before the signal, so that a receiver that reads the member sees the new value.
        oddSquare = f;
        emit oddSquareUpdated(f);
    }
    // Tested apart from the member: when only the checkbox differs it is corrected without another
    // oddSquareUpdated.
    if (OddSquare->isChecked() != f)
        OddSquare->setChecked(f);
}

// The number goes in as text, just as if typed by the user, and no range is checked here.
void Body::setEBins(int n)
{
    EBins->setText(QString::number(n));
}
