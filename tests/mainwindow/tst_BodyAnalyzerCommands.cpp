// The analyzer, calibration, statistics, save-settings and quit commands through the real
// executor: what each line sets, and the completion it reports and when.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "AElemsConds.h"
#include "Analyzer.h"
#include "BatchCtrl.h"
#include "BatchKeywords.h"
#include "CalibCtrl.h"
#include "ElemCtrl.h"
#include "LCFReference.h"
#include "SaveDataCfg.h"
#include "XafsFileSelect.h"
#include "XafsView.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

using namespace bodytest;

namespace {

// Centre of the synthetic absorption edge that the image stacks and the spectrum files share.
const double kE0 = 8979;

// Counts the error marks in the batch log. The log adds up over commands, so a test that expects
// an exact number clears it first or uses a new Body.
int errLines(const Body& b)
{
    return b.batchCtrl->BatchLogs->toPlainText().count(QStringLiteral("Err: "));
}

// A widget state by "<window>.<objectName>": A analyzer, S auto-save settings, C
// calibration, T statistics, D save settings, V analyzer's view, M main window's view.
// Buttons read "on"/"off", line edits their text, "<window>.visible" the window.
QString state(Body& b, const QString& key)
{
    // The key is split at its first dot: "S.BaseName" gives window S and widget name BaseName.
    const QString win = key.section(QLatin1Char('.'), 0, 0);
    const QString name = key.section(QLatin1Char('.'), 1);
    QWidget* w = nullptr;
    if (win == QLatin1String("A")) w = b.analyzer;
    else if (win == QLatin1String("S")) w = &b.analyzer->twoDASaveConds;
    else if (win == QLatin1String("C")) w = b.calibCtrl;
    else if (win == QLatin1String("T")) w = &b.stats;
    else if (win == QLatin1String("D")) w = b.saveDataCfg;
    else if (win == QLatin1String("V")) w = b.analyzer->xafsView();
    else if (win == QLatin1String("M")) w = b.xafsView;
    // The texts in angle brackets match no expected value, so a mistyped key fails the comparison
    // with a readable reason instead of crashing.
    if (!w)
        return QStringLiteral("<no window>");
    // Tested before the widget search, so "visible" is reserved for the window itself.
    if (name == QLatin1String("visible"))
        return w->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden");
    // findChild() searches all levels below the window and gives null if the name is unknown. The
    // casts below pass null on, so that case ends at "<no widget>".
    QWidget* c = w->findChild<QWidget*>(name);
    if (auto* e = qobject_cast<QLineEdit*>(c))
        return e->text();
    if (auto* bt = qobject_cast<QAbstractButton*>(c))
        return bt->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    if (c)
        return c->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden");
    return QStringLiteral("<no widget>");
}

double muAt(double e, double s)
{
    return 0.5 + 0.002 * (e - kE0) + 0.5 * (1 + std::tanh((e - kE0 - s) / 1.0));
}

// A stack of w x h whose edge shifts along x; tiles of 5 x 5 without I0.
void loadStack(Body& b, int w, int h)
{
    // 121 images from 8949 to 9009 in steps of 0.5, so the edge lies in the middle of the scan
    // with a flat stretch on both sides.
    for (int k = 0; k <= 120; k++) {
        const double e = kE0 - 30 + 0.5 * k;
        // A pixel holds exp(-mu), so its negative logarithm is the curve of muAt(). The edge moves
        // by 0.05 per column, 0.45 at x = 9, and is the same in every row of the image.
        b.i1Images.append(image(w, h, e, [&](int x, int) { return std::exp(-muAt(e, 0.05 * x)); }));
    }
    // The images are put straight into the list, past the loader, so the size has to be set by
    // hand as well.
    b.imgW = w;
    b.imgH = h;
    b.UseI0->setChecked(false);
    b.vHWidth_->setText(QStringLiteral("0"));
    b.vVWidth_->setText(QStringLiteral("0"));
    // Two pixels on either side of the centre make a tile of 2 * 2 + 1 = 5, so a 10 x 10 stack
    // holds 4 tiles and a 20 x 20 stack 16.
    b.aHWidth_->setText(QStringLiteral("2"));
    b.aVWidth_->setText(QStringLiteral("2"));
}

// Writes energy and value as two columns, on the same energies and with the same curve as
// loadStack(). With shift 0 it matches column x = 0 of a stack. Returns an empty path if the file
// cannot be opened.
QString writeSpectrum(const QString& path, double shift)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return QString();
    // The stream is declared after the file and so is destroyed first: it flushes its text, then
    // the file closes. The spectrum is complete on disk when the caller gets the path.
    QTextStream out(&f);
    for (int k = 0; k <= 120; k++) {
        const double e = kE0 - 30 + 0.5 * k;
        out << QString::number(e, 'g', 10) << " " << QString::number(muAt(e, shift), 'g', 12) << "\n";
    }
    return path;
}

// Runs the event loop until the calibration clears its flag. The calibration advances in turns of
// that same loop, so a plain sleep would wait for nothing. False means that the time ran out.
bool waitCalibrationEnd(Body& b, int ms = 120000)
{
    QDeadlineTimer t(ms);
    while (b.calibrating && !t.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Lets through what the end of the calibration has queued, such as a map save that was waiting
    // for it.
    settle(20);
    return !b.calibrating;
}

} // namespace

// Feeds batch command lines to Body::execCmdSlot() and checks two things: what the line changed,
// and which completion ids Body::finishBatchExec reported. Quick setter tests share one Body;
// tests that scan, calibrate or need an empty stack make their own, because images and maps would
// otherwise carry over.
class TestBodyAnalyzerCommands : public QObject {
    Q_OBJECT

    QTemporaryDir work;
    // Kept so that cleanupTestCase() can leave the temporary folder again before it is removed.
    QString oldCwd;
    // The shared Body keeps its state from row to row. A row that depends on a start state
    // therefore sets it with its own first lines.
    std::unique_ptr<Body> rowsBody;
    Body& rowBody()
    {
        // Created at first use rather than in initTestCase(), and then given a moment to handle
        // its start-up events before any command is sent.
        if (!rowsBody) {
            rowsBody = newOfflineBody();
            settle(50);
        }
        return *rowsBody;
    }

    // Runs one line and returns the completion ids in the order they were sent. The spy is
    // attached before the call, so a completion sent from within execCmdSlot() counts. waitMs is
    // for commands that finish later through the event loop; one that arrives after the wait is
    // not in the result.
    QList<int> run(Body& b, const QString& line, int waitMs = 0)
    {
        QSignalSpy spy(&b, &Body::finishBatchExec);
        b.execCmdSlot(CmdLine(line), false);
        settle(waitMs);
        return completionIds(spy);
    }

private slots:
    void initTestCase()
    {
        // Filled once, before any test turns a line into a command id.
        fillBatchKeywordTables();
        QVERIFY(work.isValid());
        oldCwd = QDir::currentPath();
        // The map and auto-save commands resolve relative names against it.
        QDir::setCurrent(work.path());
    }
    void init() { resetConfig(); }
    void cleanupTestCase()
    {
        // The shared Body goes first, while the working folder and the settings it was used with
        // are still in place.
        rowsBody.reset();
        QDir::setCurrent(oldCwd);
        resetConfig();
    }

    // Each row: lines that each complete with their own id, then one widget state.
    void rows_data()
    {
        // The key column uses the "<window>.<objectName>" form that state() understands. Many rows
        // first set the opposite of what they check, so that a command without effect cannot pass
        // on a state left over from an earlier row.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // main mode and analyses
        QTest::newRow("main mode 1") << QStringList{"analyzer_main_mode 1"} << "A.Sel2DA" << "off";
        QTest::newRow("main mode 1 procMaps") << QStringList{"analyzer_main_mode 1"}
                                              << "A.SelZZImgProc2_ProcMaps" << "on";
        // An unknown mode number still completes under its own id but leaves the earlier choice as
        // it was.
        QTest::newRow("main mode 7 nothing") << QStringList{"analyzer_main_mode 1", "analyzer_main_mode 7"}
                                             << "A.SelZZImgProc2_ProcMaps" << "on";
        QTest::newRow("main mode 2da") << QStringList{"analyzer_select_main_mode_procMaps",
                                                      "analyzer_select_main_mode_2da"}
                                       << "A.Sel2DA" << "on";
        QTest::newRow("procMaps") << QStringList{"analyzer_select_main_mode_procMaps"} << "A.Sel2DA" << "off";
        // Modes 0 and 1 in turn leave both the LCF and the RA box checked, as this row and the
        // next show: choosing a mode adds its box and clears no other. The first line clears the
        // boxes so that old marks cannot help.
        QTest::newRow("analysis modes add up")
            << QStringList{"analyzer_sub_mode 0 0 0 0 0 0", "analyzer_main_mode 1",
                           "analyzer_select_analysis_mode 0", "analyzer_select_analysis_mode 1"}
            << "A.Sel2DAMLCFA" << "on";
        QTest::newRow("analysis mode RA") << QStringList{"analyzer_sub_mode 0 0 0 0 0 0",
                                                         "analyzer_select_analysis_mode 0",
                                                         "analyzer_select_analysis_mode 1"}
                                          << "A.Sel2DARAA" << "on";
        // Choosing an analysis also switches the main mode back to Sel2DA.
        QTest::newRow("analysis mode checks Sel2DA")
            << QStringList{"analyzer_main_mode 1", "analyzer_select_analysis_mode 5"} << "A.Sel2DA" << "on";
        QTest::newRow("analysis mode 5 is dEdge") << QStringList{"analyzer_sub_mode 0 0",
                                                                 "analyzer_select_analysis_mode 5"}
                                                  << "A.Sel2DADEdgeA" << "on";
        QTest::newRow("analysis mode 2 is elements") << QStringList{"analyzer_sub_mode 0 0 0 0",
                                                                    "analyzer_select_analysis_mode 2"}
                                                     << "A.Sel2DAElemA" << "on";
        // Mode 3 chooses the sum-up in the image processing group and, as two rows further down
        // shows, does not move the main mode away from Sel2DA.
        QTest::newRow("analysis mode 3 sum-up") << QStringList{"analyzer_select_image 5",
                                                               "analyzer_select_analysis_mode 3"}
                                                << "A.SelZZImgProc1_SumUp" << "on";
        QTest::newRow("analysis mode 3 unchecks ShowZ") << QStringList{"analyzer_select_image 5",
                                                                       "analyzer_select_analysis_mode 3"}
                                                        << "A.ShowZ" << "off";
        QTest::newRow("analysis mode 3 keeps Sel2DA") << QStringList{"analyzer_main_mode 0",
                                                                     "analyzer_select_analysis_mode 3"}
                                                      << "A.Sel2DA" << "on";
        QTest::newRow("analysis mode 4") << QStringList{"analyzer_main_mode 0", "analyzer_select_analysis_mode 4"}
                                         << "A.Sel2DA" << "off";
        QTest::newRow("analysis mode 6 nothing")
            << QStringList{"analyzer_main_mode 0", "analyzer_select_analysis_mode 6",
                           "analyzer_select_analysis_mode -1", "analyzer_select_analysis_mode x"}
            << "A.Sel2DA" << "on";
        // The first parameter is the main mode and the flags follow: dEdge, LCF, elements. In "0 1
        // 0 1" dEdge is on, LCF off and elements on.
        QTest::newRow("sub mode 0 1 0 1 dEdge") << QStringList{"analyzer_sub_mode 0 1 0 1"}
                                                << "A.Sel2DADEdgeA" << "on";
        QTest::newRow("sub mode 0 1 0 1 LCF") << QStringList{"analyzer_select_sub_mode_LCF 1",
                                                             "analyzer_sub_mode 0 1 0 1"}
                                              << "A.Sel2DAMLCFA" << "off";
        QTest::newRow("sub mode 0 1 0 1 elements") << QStringList{"analyzer_sub_mode 0 1 0 1"}
                                                   << "A.Sel2DAElemA" << "on";
        // A flag that is not given leaves its box alone. Three flags do not reach RA, so the mark
        // set by the line before survives.
        QTest::newRow("sub mode 0 1 0 1 leaves RA") << QStringList{"analyzer_select_sub_mode_ra 1",
                                                                   "analyzer_sub_mode 0 1 0 1"}
                                                    << "A.Sel2DARAA" << "on";
        // The flags count only when the main mode parameter is 0. With 1 in front, "1 1" changes
        // no box.
        QTest::newRow("sub mode main 1 nothing") << QStringList{"analyzer_sub_mode 0 0",
                                                                "analyzer_sub_mode 1 1 1"}
                                                 << "A.Sel2DADEdgeA" << "off";
        QTest::newRow("sub mode alone nothing") << QStringList{"analyzer_sub_mode 0 0", "analyzer_sub_mode 0",
                                                               "analyzer_sub_mode"}
                                                << "A.Sel2DADEdgeA" << "off";
        // Parameters beyond the known flags are ignored; the fifth flag, the one for FV, is still
        // taken.
        QTest::newRow("sub mode eight flags") << QStringList{"analyzer_sub_mode 0 1 1 1 1 1 1 1"}
                                              << "A.Sel2DAFVA" << "on";
        QTest::newRow("sub mode FV off hides") << QStringList{"analyzer_sub_mode 0 1 1 1 1 1",
                                                              "analyzer_sub_mode 0 1 1 1 1 0"}
                                               << "A.Sel2DAFVA" << "off";
        // A flag is on when its text reads as the integer 1, so "01" and "+1" count. A word such
        // as "yes" is no number and switches the box off.
        QTest::newRow("dEdge flag") << QStringList{"analyzer_select_sub_mode_dEdge 01"} << "A.Sel2DADEdgeA" << "on";
        QTest::newRow("LCF flag yes") << QStringList{"analyzer_select_sub_mode_LCF 1",
                                                     "analyzer_select_sub_mode_LCF yes"}
                                      << "A.Sel2DAMLCFA" << "off";
        QTest::newRow("elems flag") << QStringList{"analyzer_select_sub_mode_elems +1"} << "A.Sel2DAElemA" << "on";
        QTest::newRow("ra flag") << QStringList{"analyzer_select_sub_mode_ra 1", "analyzer_select_sub_mode_ra 0"}
                                 << "A.Sel2DARAA" << "off";
        // the analyzer's view, not the main window's
        QTest::newRow("view normalize") << QStringList{"xafs_view_normalize 1", "analyzer_view_normalize 1",
                                                       "analyzer_view_normalize 0"}
                                        << "V.Normalized" << "off";
        // Two commands differ only in their first word and act on different windows. This row
        // makes sure that the analyzer's command does not reach the main window's view.
        QTest::newRow("view normalize leaves main") << QStringList{"xafs_view_normalize 1",
                                                                   "analyzer_view_normalize 0"}
                                                    << "M.Normalized" << "on";
        QTest::newRow("view energy correction") << QStringList{"analyzer_view_enerugy_correction 1"}
                                                << "V.ECorrect" << "on";
        QTest::newRow("view energy correction leaves main")
            << QStringList{"xafs_view_enerugy_correction 0", "analyzer_view_enerugy_correction 1"}
            << "M.ECorrect" << "off";
        // display
        QTest::newRow("select image 9") << QStringList{"analyzer_select_image 9"} << "A.ShowRatio" << "on";
        QTest::newRow("select image 4") << QStringList{"analyzer_select_image 4"} << "A.ShowDEdge" << "on";
        // A number outside the list of images keeps the current choice; selectionEmits() shows
        // that the display is refreshed even so.
        QTest::newRow("select image 99") << QStringList{"analyzer_select_image 9", "analyzer_select_image 99"}
                                         << "A.ShowRatio" << "on";
        QTest::newRow("image type 0") << QStringList{"analyzer_select_image_type 1", "analyzer_select_image_type 0"}
                                      << "A.SelRatio" << "on";
        QTest::newRow("image type 1") << QStringList{"analyzer_select_image_type 0", "analyzer_select_image_type 1"}
                                      << "A.SelDMut" << "on";
        // Text that is no number reads as 0, which here is a real choice: the ratio image.
        QTest::newRow("image type x is 0") << QStringList{"analyzer_select_image_type 1",
                                                          "analyzer_select_image_type x"}
                                           << "A.SelRatio" << "on";
        QTest::newRow("image type 2") << QStringList{"analyzer_select_image_type 1", "analyzer_select_image_type 2"}
                                      << "A.SelDMut" << "on";
        // edge shift
        QTest::newRow("dEdge comp") << QStringList{"analyzer_dEdge_select_mode_comp"} << "A.DEdgeCompWith" << "on";
        QTest::newRow("dEdge midp") << QStringList{"analyzer_dEdge_select_mode_comp",
                                                   "analyzer_dEdge_select_mode_midp"}
                                    << "A.DEdgeMidPoint" << "on";
        QTest::newRow("dEdge mode 1") << QStringList{"analyzer_dEdge_select_mode 0", "analyzer_dEdge_select_mode 1"}
                                      << "A.DEdgeCompWith" << "on";
        QTest::newRow("dEdge mode 2") << QStringList{"analyzer_dEdge_select_mode 1", "analyzer_dEdge_select_mode 2"}
                                      << "A.DEdgeCompWith" << "on";
        // Numbers are written back with six significant digits, so 1234567 becomes 1.23457e+06.
        QTest::newRow("mid ratio") << QStringList{"analyzer_dEdge_mid_point_ratio 1234567"}
                                   << "A.DEdgeMidRatio" << "1.23457e+06";
        // "nan" is a valid number to a parser, yet it must not get into the field; it ends up as
        // 0.
        QTest::newRow("mid ratio nan") << QStringList{"analyzer_dEdge_mid_point_ratio nan"}
                                       << "A.DEdgeMidRatio" << "0";
        QTest::newRow("comp target 1") << QStringList{"analyzer_dEdge_comp_target 1"} << "A.DEdgeCWStep" << "on";
        QTest::newRow("comp target 3") << QStringList{"analyzer_dEdge_comp_target 1", "analyzer_dEdge_comp_target 3"}
                                       << "A.DEdgeCWStep" << "on";
        // The command words are given exactly as the keyword table spells them. A line spelled any
        // other way would not pass the id check in rows().
        QTest::newRow("comp w file") << QStringList{"analyzer_dEdge_comp_w_step", "analzyer_dEdge_comp_w_file"}
                                     << "A.DEdgeCWFile" << "on";
        QTest::newRow("comp w step") << QStringList{"analzyer_dEdge_comp_w_file", "analyzer_dEdge_comp_w_step"}
                                     << "A.DEdgeCWStep" << "on";
        // One command fills three fields in order: the position of the step, its width and the
        // energy step. Each field gets its own row, so a swap of two parameters is noticed.
        QTest::newRow("step at") << QStringList{"analyzer_dEdge_comp_step_params 8980 0.5 0.05"}
                                 << "A.DEdgeCWStepAt" << "8980";
        QTest::newRow("step width") << QStringList{"analyzer_dEdge_comp_step_params 8980 0.5 0.05"}
                                    << "A.DEdgeCWStepWeV" << "0.5";
        QTest::newRow("step dE") << QStringList{"analyzer_dEdge_comp_step_params 8980 0.5 0.05"}
                                 << "A.DEdgeCWStepDEeV" << "0.05";
        // Here the order is the full range, the first step and the smallest step.
        QTest::newRow("comp range") << QStringList{"analyzer_dEdge_comp_params 30 2 0.01"}
                                    << "A.DEdgeCWFullRangeEV" << "30";
        QTest::newRow("comp init") << QStringList{"analyzer_dEdge_comp_params 30 2 0.01"}
                                   << "A.DEdgeCWInitDEeV" << "2";
        QTest::newRow("comp min") << QStringList{"analyzer_dEdge_comp_params 30 2 0.01"}
                                  << "A.DEdgeCWMinDEeV" << "0.01";
        // A missing parameter is written as 0; the field does not keep its old text.
        QTest::newRow("comp min missing") << QStringList{"analyzer_dEdge_comp_params 30 2"}
                                          << "A.DEdgeCWMinDEeV" << "0";
        // LCF
        QTest::newRow("LCF mode 1") << QStringList{"analyzer_set_LCF_mode 1"} << "A.MLCF" << "on";
        // Only 1 turns MLCF on. The value 2 turns it off rather than being ignored.
        QTest::newRow("LCF mode 2") << QStringList{"analyzer_set_LCF_mode 1", "analyzer_set_LCF_mode 2"}
                                    << "A.MLCF" << "off";
        QTest::newRow("MLCF 01") << QStringList{"analyzer_set_LCF_mode 0", "analyzer_set_MLCF 01"} << "A.MLCF" << "on";
        QTest::newRow("as old") << QStringList{"analyzer_set_LCF_as_old 1"} << "A.AsOldLCF" << "on";
        QTest::newRow("as old off") << QStringList{"analyzer_set_LCF_as_old 1", "analyzer_set_LCF_as_old x"}
                                    << "A.AsOldLCF" << "off";
        QTest::newRow("LCF range from") << QStringList{"analyzer_set_LCF_range 8950 9050.5"} << "A.LCFRange1" << "8950";
        QTest::newRow("LCF range to") << QStringList{"analyzer_set_LCF_range 8950 9050.5"} << "A.LCFRange2" << "9050.5";
        // element background values: the value is the second parameter
        QTest::newRow("bg dMut") << QStringList{"analyzer_elems_bg_dMut Fe 0.02"} << "A.BGVDMut" << "0.02";
        // With a single parameter the value counts as missing, so the field becomes 0 and not
        // 0.02.
        QTest::newRow("bg dMut alone") << QStringList{"analyzer_elems_bg_dMut 0.02"} << "A.BGVDMut" << "0";
        QTest::newRow("bg dMutR") << QStringList{"analyzer_elems_bg_dMutR x 1234567"} << "A.BGVDMutR" << "1.23457e+06";
        QTest::newRow("bg dE") << QStringList{"analyzer_elems_bg_dE x 3"} << "A.BGVDE" << "3";
        QTest::newRow("bg ROI") << QStringList{"analyzer_elems_bg_ROI x 0.5"} << "A.BGVROI" << "0.5";
        QTest::newRow("bg NROI") << QStringList{"analyzer_elems_bg_NROI x -1"} << "A.BGVNROI" << "-1";
        // residual absorption
        QTest::newRow("ra energy") << QStringList{"analyzer_set_ra_energy 8990"} << "A.RAAtEV" << "8990";
        QTest::newRow("ra factor") << QStringList{"analyzer_set_ra_factor 0.5"} << "A.RAFactor" << "0.5";
        // auto-save, texts as given
        QTest::newRow("auto save") << QStringList{"analyzer_2da_auto_save 1"} << "S.AutoSaveAfterAnalysis" << "on";
        QTest::newRow("auto save 2") << QStringList{"analyzer_2da_auto_save 1", "analyzer_2da_auto_save 2"}
                                     << "S.AutoSaveAfterAnalysis" << "off";
        // Parameters are split at blanks, so the folder ends at "../out". The text goes into the
        // field as given, without being turned into an absolute path.
        QTest::newRow("base folder") << QStringList{"analyzer_2da_save_base_folder ../out dir"}
                                     << "S.BaseFolder" << "../out";
        QTest::newRow("base name") << QStringList{"analyzer_2da_save_base_name b"} << "S.BaseName" << "b";
        QTest::newRow("tag") << QStringList{"analyzer_2da_save_additional_tag ../x"} << "S.AdditionalTag" << "../x";
        QTest::newRow("as tiff") << QStringList{"analyzer_2da_save_as_tiff 0"} << "S.AsTiff" << "off";
        QTest::newRow("as png") << QStringList{"analyzer_2da_save_as_png 0", "analyzer_2da_save_as_png 1"}
                                << "S.AsPng" << "on";
        QTest::newRow("as text") << QStringList{"analyzer_2da_save_as_text 1", "analyzer_2da_save_as_text 0"}
                                 << "S.AsText" << "off";
        // calibration window
        QTest::newRow("calib type 1") << QStringList{"calib_type 1"} << "C.CalibTypeInnerP" << "on";
        QTest::newRow("calib type 0") << QStringList{"calib_type 1", "calib_type 0"} << "C.CalibTypeDMidX" << "on";
        // Only 1 selects the other type. An unknown number, or no number at all, comes back to
        // CalibTypeDMidX.
        QTest::newRow("calib type 2") << QStringList{"calib_type 1", "calib_type 2"} << "C.CalibTypeDMidX" << "on";
        QTest::newRow("calib type none") << QStringList{"calib_type 1", "calib_type"} << "C.CalibTypeDMidX" << "on";
        // This command copies the text itself, so "8979.0" keeps its final zero; the number
        // setters would make it "8979".
        QTest::newRow("edge eV as written") << QStringList{"calib_set_edge_eV 8979.0"} << "C.EdgeEeV" << "8979.0";
        // A standard that cannot be read still completes, so a batch is not left waiting, and the
        // edge energy typed earlier survives.
        QTest::newRow("load std missing keeps edge")
            << QStringList{"calib_set_edge_eV 8979.0", "calib_load_std no-such.dat"} << "C.EdgeEeV" << "8979.0";
        QTest::newRow("calib window") << QStringList{"calib_show_window"} << "C.visible" << "shown";
        // statistics
        QTest::newRow("stats shown") << QStringList{"stats_show_window 0", "stats_show_window"} << "T.visible"
                                     << "shown";
        // Without a parameter the window is shown. With one, only the integer 1 shows it, so both
        // "0" and "yes" hide it.
        QTest::newRow("stats 0") << QStringList{"stats_show_window 1", "stats_show_window 0"} << "T.visible"
                                 << "hidden";
        QTest::newRow("stats 01") << QStringList{"stats_show_window 0", "stats_show_window 01"} << "T.visible"
                                  << "shown";
        QTest::newRow("stats yes") << QStringList{"stats_show_window 1", "stats_show_window yes"} << "T.visible"
                                   << "hidden";
        QTest::newRow("bins") << QStringList{"stats_bins 250"} << "T.Bins" << "250";
        // Text that is no number becomes 0 in the field instead of leaving the old count.
        QTest::newRow("bins abc") << QStringList{"stats_bins abc"} << "T.Bins" << "0";
        QTest::newRow("over image") << QStringList{"stats_over_image 1"} << "T.ShowOverImage" << "on";
        QTest::newRow("in region") << QStringList{"stats_in_selected_region 1", "stats_in_selected_region 0"}
                                   << "T.ShowStatsInSelectedArea" << "off";
        // save settings
        QTest::newRow("save window") << QStringList{"saveDataCfg_show_window"} << "D.visible" << "shown";
        QTest::newRow("as text") << QStringList{"saveDataCfg_save_as_text"} << "D.SaveAsTextData" << "on";
        QTest::newRow("as tiff") << QStringList{"saveDataCfg_save_as_text", "saveDataCfg_save_as_tiff"}
                                 << "D.SaveAsTiff" << "on";
        QTest::newRow("tiff fixed") << QStringList{"saveDataCfg_tiff_fix_scale 1"} << "D.TiffFixedScale" << "on";
        QTest::newRow("tiff min") << QStringList{"saveDataCfg_tiff_scale_min 1234567"} << "D.TiffScaleMin"
                                  << "1.23457e+06";
        QTest::newRow("tiff max") << QStringList{"saveDataCfg_tiff_scale_max 0.5"} << "D.TiffScaleMax" << "0.5";
        QTest::newRow("tiff analyzed") << QStringList{"saveDataCfg_tiff_as_analyzed 1",
                                                      "saveDataCfg_tiff_as_analyzed on"}
                                       << "D.TiffAsAnalyzed" << "off";
        // In these four rows the first line picks the rival choice, so the second line has to make
        // the switch.
        QTest::newRow("csv") << QStringList{"saveDataCfg_text_as_ssv", "saveDataCfg_text_as_csv"}
                             << "D.DataCommaSeparated" << "on";
        QTest::newRow("ssv") << QStringList{"saveDataCfg_text_as_csv", "saveDataCfg_text_as_ssv"}
                             << "D.DataSpaceSeparated" << "on";
        QTest::newRow("xyz") << QStringList{"saveDataCfg_text_as_vals", "saveDataCfg_text_as_xyz"}
                             << "D.DataXYVal" << "on";
        QTest::newRow("vals") << QStringList{"saveDataCfg_text_as_xyz", "saveDataCfg_text_as_vals"}
                              << "D.DataValValVal" << "on";
    }

    void rows()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, key);
        QFETCH(QString, value);
        Body& b = rowBody();
        // The log belongs to the shared Body, so errors from earlier rows are cleared before this
        // row counts its own.
        b.batchCtrl->BatchLogs->clear();
        for (const QString& l : lines) {
            const EX_CMD_ID id = exCmdIdOf(CmdLine(l));
            // Ids from EX_NOT_EX_CMD upwards are not commands for this executor. The check stops a
            // mistyped row here, where a plain comparison of ids could still agree.
            QVERIFY2(id < EX_NOT_EX_CMD, qPrintable(l));
            // Exactly one completion per line is required. With none a batch would wait for ever,
            // and a second one would be taken for the end of the next line.
            QCOMPARE(run(b, l), QList<int>({int(id)}));
        }
        QCOMPARE(state(b, key), value);
        QCOMPARE(errLines(b), 0);
    }

    // A parameter emptied by substitution is there and reads false or empty.
    void emptiedParameters()
    {
        Body& b = rowBody();
        CmdLine sub(QStringLiteral("analyzer_sub_mode 0 1 1"));
        // Turns LCF on first, so that the emptied flag below has something to switch off.
        QCOMPARE(run(b, sub.line), QList<int>({EX_ANALYZER_SUB_MODE}));
        QVERIFY(b.analyzer->Sel2DAMLCFA->isChecked());
        // The parameters are replaced after parsing, as a substitution would do. The empty third
        // one is present and reads as off, whereas a missing one would leave LCF checked.
        sub.params = QStringList{"0", "1", ""};
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.execCmdSlot(sub, false);
        QCOMPARE(completionIds(done), QList<int>({EX_ANALYZER_SUB_MODE}));
        QVERIFY(b.analyzer->Sel2DADEdgeA->isChecked());
        QVERIFY(!b.analyzer->Sel2DAMLCFA->isChecked());

        run(b, "stats_show_window 0");
        QVERIFY(!b.stats.isVisible());
        CmdLine show(QStringLiteral("stats_show_window x"));
        // For this command an empty parameter acts like none and shows the window, while a word
        // such as "yes" would hide it.
        show.params = QStringList{""};
        b.execCmdSlot(show, false);
        QVERIFY(b.stats.isVisible());
        // Leaves the window of the shared Body hidden again.
        b.stats.hide();
    }

    void comparisonFileIsRead()
    {
        QTemporaryDir dir;
        Body& b = rowBody();
        const QString f = writeSpectrum(dir.filePath("cw.dat"), 1);
        QCOMPARE(run(b, "analyzer_dEdge_comp_file_name " + f, 50), QList<int>({EX_ANALYZER_DEDGE_COMP_FILE_NAME}));
        QVERIFY(!b.analyzer->dEdgeRef.points.isEmpty());
        // A file that cannot be read must also drop the curve read before it. Otherwise a scan
        // would compare against the old reference without any sign of it.
        QCOMPARE(run(b, "analyzer_dEdge_comp_file_name " + dir.filePath("no-such.dat"), 50),
                 QList<int>({EX_ANALYZER_DEDGE_COMP_FILE_NAME}));
        QVERIFY(b.analyzer->dEdgeRef.points.isEmpty());
    }

    // Each scale setter ends in one pass of the colour scale, one changedSelection().
    void scaleRows()
    {
        Body& b = rowBody();
        // Puts the box in a known state before the spy is attached, so that the later "1" is a
        // real change and this line is not counted.
        run(b, "analyzer_set_fixed_scale 0");
        QSignalSpy sel(b.analyzer, &Analyzer::changedSelection);
        QCOMPARE(run(b, "analyzer_set_scale_max 5"), QList<int>({EX_ANALYZER_SET_SCALE_MAX}));
        QCOMPARE(b.analyzer->DMutScaleMax->text(), QString("5"));
        QCOMPARE(b.analyzer->RatioScaleMax->text(), QString("5"));
        // This command sets both the dMut and the ratio scale, each with its own pass, hence 2
        // signals. The count then goes 2 + 2 = 4 after the minimum and 4 + 4 = 8 after the four
        // single setters.
        QCOMPARE(sel.count(), 2);
        QCOMPARE(run(b, "analyzer_set_scale_min 1234567"), QList<int>({EX_ANALYZER_SET_SCALE_MIN}));
        QCOMPARE(b.analyzer->DMutScaleMin->text(), QString("1.23457e+06"));
        QCOMPARE(b.analyzer->RatioScaleMin->text(), QString("1.23457e+06"));
        QCOMPARE(sel.count(), 4);
        QCOMPARE(run(b, "analyzer_set_dMut_scale_max 2"), QList<int>({EX_ANALYZER_SET_DMUT_SCALE_MAX}));
        QCOMPARE(run(b, "analyzer_set_dMut_scale_min -1"), QList<int>({EX_ANALYZER_SET_DMUT_SCALE_MIN}));
        QCOMPARE(run(b, "analyzer_set_ratio_scale_max 0.5"), QList<int>({EX_ANALYZER_SET_RATIO_SCALE_MAX}));
        QCOMPARE(run(b, "analyzer_set_ratio_scale_min x"), QList<int>({EX_ANALYZER_SET_RATIO_SCALE_MIN}));
        QCOMPARE(sel.count(), 8);
        // Each of the four fields has a different value, so a setter that writes to its neighbour
        // shows. The "x" ends up as 0.
        QCOMPARE((QStringList{b.analyzer->DMutScaleMax->text(), b.analyzer->DMutScaleMin->text(),
                              b.analyzer->RatioScaleMax->text(), b.analyzer->RatioScaleMin->text()}),
                 (QStringList{"2", "-1", "0.5", "0"}));
        // A change runs the pass twice (toggled, then the command's own); no change once.
        QCOMPARE(run(b, "analyzer_set_fixed_scale 1"), QList<int>({EX_ANALYZER_SET_FIXED_SCALE}));
        QCOMPARE(sel.count(), 10);
        QCOMPARE(run(b, "analyzer_set_fixed_scale 1"), QList<int>({EX_ANALYZER_SET_FIXED_SCALE}));
        QCOMPARE(sel.count(), 11);
        QVERIFY(b.analyzer->FixedScale->isChecked());
    }

    void elementRows()
    {
        Body& b = rowBody();
        Analyzer& a = *b.analyzer;
        // The list is separated by commas, and a name without an edge gets K: "Fe" becomes "Fe-K".
        QCOMPARE(run(b, "analyzer_target_elements Fe,Ni-K"), QList<int>({EX_ANALYZER_TARGET_ELEMENTS}));
        QCOMPARE(a.elems.size(), 2);
        QCOMPARE(a.elems.at(0)->Name->text(), QString("Fe-K"));
        QCOMPARE(a.elems.at(1)->Name->text(), QString("Ni-K"));
        QCOMPARE(run(b, "analyzer_elems_select_target Ni-K"), QList<int>({EX_ANALYZER_ELEMS_SELECT_TARGET}));
        QVERIFY(a.elems.at(1)->MainTarget->isChecked());
        // A name that is not in the list makes the first element the main target; it does not keep
        // Ni-K.
        QCOMPARE(run(b, "analyzer_elems_select_target Zn"), QList<int>({EX_ANALYZER_ELEMS_SELECT_TARGET}));
        QVERIFY(a.elems.at(0)->MainTarget->isChecked());
        QSignalSpy sel(&a, &Analyzer::changedSelection);
        // Row 5 does not exist with two elements, yet the command completes and refreshes the
        // display once.
        QCOMPARE(run(b, "analyzer_elems_select_show 5"), QList<int>({EX_ANALYZER_ELEMS_SELECT_SHOW}));
        QCOMPARE(sel.count(), 1);
        QCOMPARE(run(b, "analyzer_elems_roi Fe-K 7100 7200"), QList<int>({EX_ANALYZER_ELEMS_ROI}));
        QCOMPARE(a.elems.at(0)->roiStart(), 7100.0);
        QCOMPARE(a.elems.at(0)->roiEnd(), 7200.0);
        const double niStart = a.elems.at(1)->roiStart();
        // The name has to match in full, edge included. "Fe" is not "Fe-K", so neither element
        // takes the range, but the command completes all the same.
        QCOMPARE(run(b, "analyzer_elems_roi Fe 1 2"), QList<int>({EX_ANALYZER_ELEMS_ROI}));
        QCOMPARE(a.elems.at(0)->roiStart(), 7100.0);
        QCOMPARE(a.elems.at(1)->roiStart(), niStart);
        QCOMPARE(run(b, "analyzer_elems_thdmut Ni-K 0.25"), QList<int>({EX_ANALYZER_ELEMS_THDMUT}));
        QCOMPARE(a.elems.at(1)->thDMut(), 0.25);
        QCOMPARE(run(b, "analyzer_elems_no_neg Ni-K 1"), QList<int>({EX_ANALYZER_ELEMS_NO_NEG}));
        QVERIFY(a.elems.at(1)->NoNeg->isChecked());
        // Checked by hand first, so that the 0 has something to clear. This command addresses the
        // element by its row number and not by its name.
        a.elems.at(1)->Use->setChecked(true);
        QCOMPARE(run(b, "analyzer_elems_set_use 1 0"), QList<int>({EX_ANALYZER_ELEMS_SET_USE}));
        QVERIFY(!a.elems.at(1)->Use->isChecked());
        // Has no element parameter: the value goes to every element in the list.
        QCOMPARE(run(b, "analyzer_elems_set_deVs 12"), QList<int>({EX_ANALYZER_ELEMS_SET_DEVS}));
        QCOMPARE(a.elems.at(0)->prePostDE(), 12.0);
        QCOMPARE(a.elems.at(1)->prePostDE(), 12.0);
        QCOMPARE(run(b, "analyzer_elems_sort_by_an 1"), QList<int>({EX_ANALYZER_ELEMS_SORT_BY_AN}));
        QCOMPARE(run(b, "analyzer_elems_set_corr_th 0.8"), QList<int>({EX_ANALYZER_ELEMS_SET_CORR_TH}));
        QCOMPARE(a.CorTh->text(), QString("0.8"));
        QCOMPARE(run(b, "analyzer_elems_select_disp_mode 9"), QList<int>({EX_ANALYZER_ELEMS_SELECT_DISP_MODE}));
        // Only the first parameter is the list.
        QCOMPARE(run(b, "analyzer_target_elements Fe Ni"), QList<int>({EX_ANALYZER_TARGET_ELEMENTS}));
        QCOMPARE(a.elems.size(), 1);
        QCOMPARE(a.elems.at(0)->Name->text(), QString("Fe-K"));
    }

    void sumUpWordHasNoAction()
    {
        Body& b = rowBody();
        b.batchCtrl->BatchLogs->clear();
        b.analyzer->ShowDEdge->setChecked(true);
        // The word is known but has no action. It is reported under EX_NOT_EX_CMD with the whole
        // line in the log, so a batch goes on and the user can see which line was refused.
        QCOMPARE(run(b, "analyzer_select_main_mode_sumUp x"), QList<int>({EX_NOT_EX_CMD}));
        QCOMPARE(b.batchCtrl->BatchLogs->toPlainText(), QString("Err: analyzer_select_main_mode_sumUp x\n"));
        QVERIFY(!b.analyzer->SelZZImgProc1_SumUp->isChecked());
    }

    void showWindowShowsTheView()
    {
        Body& b = rowBody();
        // Written in capitals to show that command words are found without regard to case.
        QCOMPARE(run(b, "ANALYZER_SHOW_WINDOW"), QList<int>({EX_ANALYZER_SHOW_WINDOW}));
        QVERIFY(b.analyzer->isVisible());
        QVERIFY(b.analyzer->xafsView()->isVisible());
        // Both windows belong to the shared Body, so they are hidden again for the tests that
        // follow.
        b.analyzer->hide();
        b.analyzer->xafsView()->hide();
    }

    // Every selection refresh is one changedSelection(); mode setters send none.
    void selectionEmits()
    {
        Body& b = rowBody();
        QSignalSpy sel(b.analyzer, &Analyzer::changedSelection);
        run(b, "analyzer_select_image 9");
        QCOMPARE(sel.count(), 1);
        run(b, "analyzer_select_image 99");
        // The number 99 selects nothing new, but the refresh is still sent.
        QCOMPARE(sel.count(), 2);
        QVERIFY(b.analyzer->ShowRatio->isChecked());
        run(b, "analyzer_main_mode 1");
        run(b, "analyzer_select_analysis_mode 0");
        run(b, "analyzer_sub_mode 0 1 1 1 1 1");
        run(b, "analyzer_sub_mode 0 0 0 0 0 0");
        // Still 2: the four mode commands above changed boxes without sending a refresh.
        QCOMPARE(sel.count(), 2);
    }

    void asOldReachesTheWorkerOnChange()
    {
        Body& b = rowBody();
        // A known start state, set before the spy so that it does not count.
        run(b, "analyzer_set_LCF_as_old 0");
        QSignalSpy toggled(b.analyzer->AsOldLCF, &QAbstractButton::toggled);
        run(b, "analyzer_set_LCF_as_old 1");
        run(b, "analyzer_set_LCF_as_old 1");
        // Qt sends toggled() only when the state changes, so repeating a 1 does not notify a
        // second time.
        QCOMPARE(toggled.count(), 1);
        run(b, "analyzer_set_LCF_as_old 0");
        QCOMPARE(toggled.count(), 2);
    }

    void lcfStdRows()
    {
        QTemporaryDir dir;
        const QString ref = writeSpectrum(dir.filePath("ref.dat"), 0);
        Body& b = rowBody();
        QVERIFY(b.analyzer->lcfRefs.size() >= 2);
        LCFReference* r0 = b.analyzer->lcfRefs.at(0);
        QSignalSpy deltaE(r0, &LCFReference::newDeltaE);
        // The parameters are the row, the use flag, the energy shift, the file and the Victreen
        // mark. The 50 ms leave time for the file to be read.
        QCOMPARE(run(b, "analyzer_set_LCF_std 0 1 2.5 " + ref + " vic", 50), QList<int>({EX_ANALYZER_SET_LCF_STD}));
        QVERIFY(r0->IsVictreen->isChecked());
        QCOMPARE(r0->DeltaE->text(), QString("2.5"));
        QVERIFY(r0->use);
        // The field is filled by the command and not by an edit, so the reference does not
        // announce a new shift.
        QCOMPARE(deltaE.count(), 0);
        QVERIFY(r0->XFS->fileSet);
        run(b, "analyzer_set_LCF_std 0 1 0 " + ref + " 0", 50);
        QVERIFY(!r0->IsVictreen->isChecked());
        // Without the last parameter Victreen is switched on. The calls around it show that "vic"
        // also means on, while "0" and "1.5" mean off.
        run(b, "analyzer_set_LCF_std 0 1 0 " + ref, 50);
        QVERIFY(r0->IsVictreen->isChecked());
        run(b, "analyzer_set_LCF_std 0 0 0 " + ref + " 1.5", 50);
        QVERIFY(!r0->IsVictreen->isChecked());
        QVERIFY(!r0->use);
        // A row outside the list changes nothing; a row that is no number is row 0.
        const int n = b.analyzer->lcfRefs.size();
        // Tries the first row past the end and then -1. The shift of 7 would show in a row written
        // by mistake; row 0 keeps the 0 from the last accepted call.
        QCOMPARE(run(b, QStringLiteral("analyzer_set_LCF_std %1 1 7 %2").arg(n).arg(ref)),
                 QList<int>({EX_ANALYZER_SET_LCF_STD}));
        QCOMPARE(run(b, "analyzer_set_LCF_std -1 1 7 " + ref), QList<int>({EX_ANALYZER_SET_LCF_STD}));
        QCOMPARE(r0->DeltaE->text(), QString("0"));
        // "abc" reads as 0, so this line does change the first row.
        run(b, "analyzer_set_LCF_std abc 1 3 " + ref, 50);
        QCOMPARE(r0->DeltaE->text(), QString("3"));
        QVERIFY(r0->use);
    }

    void parameterSettersRunNoSlot()
    {
        Body& b = rowBody();
        QSignalSpy edited(b.analyzer->RAFactor, &QLineEdit::editingFinished);
        QSignalSpy corTh(b.analyzer->CorTh, &QLineEdit::editingFinished);
        const double before = b.analyzer->raFactor;
        // The command fills the field only. The working value is read from it in
        // initAnalyzeSpectrum(), so a factor changed by a command does not alter the working value
        // at once.
        run(b, "analyzer_set_ra_factor 3");
        QCOMPARE(b.analyzer->RAFactor->text(), QString("3"));
        QCOMPARE(b.analyzer->raFactor, before);  // taken at the next scan start
        QCOMPARE(edited.count(), 0);
        b.analyzer->initAnalyzeSpectrum();
        QCOMPARE(b.analyzer->raFactor, 3.0);
    }

    // ---- scans ----

    void refusedScansCompleteAtOnce()
    {
        // A Body of its own, since the first half of the test needs one without images.
        auto body = newOfflineBody();
        Body& b = *body;
        settle(50);
        b.batchCtrl->BatchLogs->clear();
        // A tag that must survive: a refused scan may not leave its parameter behind for the next
        // one that runs.
        b.analyzer->set2DAAdditionalTag(QStringLiteral("old"));
        // A refused scan completes at once under EX_NOT_EX_CMD and not under its own id, so a
        // batch does not wait for a scan that will never end.
        QCOMPARE(run(b, "analyzer_exec_2da run1"), QList<int>({EX_NOT_EX_CMD}));
        QCOMPARE(b.analyzer->twoDAAdditionalTag(), QString("old"));
        QCOMPARE(b.batchCtrl->BatchLogs->toPlainText(), QString("Err: analyzer_exec_2da run1\n"));
        QCOMPARE(run(b, "analyzer_exec_ra"), QList<int>({EX_NOT_EX_CMD}));
        QCOMPARE(errLines(b), 2);

        // With a stack but process maps chosen, or no analysis box, nothing starts either.
        loadStack(b, 10, 10);
        // Mode 1 is process maps. The scan words need the 2D analysis mode, so even a loaded stack
        // does not help.
        QCOMPARE(run(b, "analyzer_main_mode 1"), QList<int>({EX_ANALYZER_MAIN_MODE}));
        QCOMPARE(run(b, "analyzer_exec_LCF t"), QList<int>({EX_NOT_EX_CMD}));
        QCOMPARE(run(b, "analyzer_main_mode 0"), QList<int>({EX_ANALYZER_MAIN_MODE}));
        // Back in the right mode, but with every analysis box off there is nothing to compute.
        QCOMPARE(run(b, "analyzer_sub_mode 0 0 0 0 0 0"), QList<int>({EX_ANALYZER_SUB_MODE}));
        QCOMPARE(run(b, "analyzer_exec_elems t"), QList<int>({EX_NOT_EX_CMD}));
        // Two refusals without a stack and two with one.
        QCOMPARE(errLines(b), 4);
        QVERIFY(!b.analyzer->contAccess);
    }

    void scanWithTagCompletesWith118()
    {
        auto body = newOfflineBody();
        Body& b = *body;
        settle(50);
        loadStack(b, 10, 10);
        // dEdge alone with the midpoint method needs no reference file or element list, so the
        // small stack is enough for the scan to run.
        for (const QString& l : {QStringLiteral("analyzer_sub_mode 0 1 0 0 0 0"),
                                 QStringLiteral("analyzer_dEdge_select_mode_midp")})
            QCOMPARE(run(b, l), QList<int>({int(exCmdIdOf(CmdLine(l)))}));
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.execCmdSlot(CmdLine("analyzer_exec_2da run1"), false);
        // The tag is taken over as soon as the command starts, before the scan has finished.
        QCOMPARE(b.analyzer->twoDAAdditionalTag(), QString("run1"));
        // No completion yet: a batch has to wait until the scan is over before it runs its next
        // line.
        QVERIFY(done.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 120000);
        // Waits a little longer after the first completion, so that a second one by mistake would
        // also be in the list.
        settle(50);
        // analyzer_exec_2da reports its end under the id of the LCF command and not under one of
        // its own.
        QCOMPARE(completionIds(done), QList<int>({EX_ANALYZER_EXEC_LCF}));
    }

    void stepScanWithZeroStepEnds()
    {
        auto body = newOfflineBody();
        Body& b = *body;
        settle(50);
        loadStack(b, 10, 10);
        for (const QString& l : {QStringLiteral("analyzer_sub_mode 0 1 0 0 0 0"),
                                 QStringLiteral("analyzer_dEdge_select_mode_comp"),
                                 QStringLiteral("analyzer_dEdge_comp_w_step"),
                                 QStringLiteral("analyzer_dEdge_comp_step_params 9000 300 0")})
            QCOMPARE(run(b, l), QList<int>({int(exCmdIdOf(CmdLine(l)))}));
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.execCmdSlot(CmdLine("analyzer_exec_2da"), false);
        // Only the end of the scan is checked here, not its result; a scan that hangs fails after
        // 120 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 120000);
        settle(50);
        QCOMPARE(completionIds(done), QList<int>({EX_ANALYZER_EXEC_LCF}));
    }

    // ---- calibration and its map ----

    void calibrationWithoutImagesCompletesAtOnce()
    {
        auto body = newOfflineBody();
        Body& b = *body;
        settle(50);
        // Without images the command still completes, and no calibration is left marked as
        // running.
        QCOMPARE(run(b, "calib_exec"), QList<int>({EX_CALIB_EXEC}));
        QVERIFY(!b.calibrating);
        // No name: nothing written, never a file named ".emp".
        QCOMPARE(run(b, "calib_save_map"), QList<int>({EX_CALIB_SAVE_MAP}));
        // The working folder is the temporary one set in initTestCase(), so a file made from an
        // empty name plus the suffix would appear there.
        QVERIFY(!QFile::exists(QDir::current().filePath(".emp")));
        // A map that does not exist completes as well; the size stays 0, as checked below.
        QCOMPARE(run(b, "calib_load_map no-such.emp", 50), QList<int>({EX_CALIB_LOAD_MAP}));
        QCOMPARE(run(b, "calib_clear_map"), QList<int>({EX_CALIB_CLEAR_MAP}));
        QCOMPARE(b.eShiftMap.width(), 0);
        QCOMPARE(b.calibCtrl->Width->text(), QString("0"));
    }

    void mapSaveWaitsForTheCalibration_data()
    {
        // How the calibration ends: an empty text lets it run to the last point, the other two
        // stop it early.
        QTest::addColumn<QString>("end");
        QTest::newRow("to its last point") << QString();
        QTest::newRow("stopped from the window") << QStringLiteral("stop");
        QTest::newRow("stopped by a clear") << QStringLiteral("clear");
    }

    void mapSaveWaitsForTheCalibration()
    {
        QFETCH(QString, end);
        QTemporaryDir dir;
        auto body = newOfflineBody();
        Body& b = *body;
        settle(50);
        loadStack(b, 20, 20);
        // The selection is written directly into the display's fields, in place of a mouse drag,
        // and covers the whole 20 x 20 image.
        b.dispA->areaSelected = true;
        b.dispA->areaX = 0;
        b.dispA->areaY = 0;
        b.dispA->areaW = 20;
        b.dispA->areaH = 20;
        QCOMPARE(run(b, "calib_load_std " + writeSpectrum(dir.filePath("std.dat"), 0)),
                 QList<int>({EX_CALIB_LOAD_STD}));
        QCOMPARE(run(b, "calib_type 0"), QList<int>({EX_CALIB_TYPE}));

        b.calibTurnNs = 0;  // one point per turn
        MessageLog log;
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.execCmdSlot(CmdLine("calib_exec"), false);
        // calib_exec completes when the calibration starts, not when it ends. Later lines of a
        // batch therefore run beside it, which is why the save has to wait by itself.
        QCOMPARE(completionIds(done), QList<int>({EX_CALIB_EXEC}));
        QVERIFY(b.calibrating);
        const QString a = dir.filePath("a.emp");
        const QString none = dir.filePath("none");
        // This save has a name and is held back until the map is finished, so it neither completes
        // nor writes a file yet.
        b.execCmdSlot(CmdLine("calib_save_map " + a), false);
        b.execCmdSlot(CmdLine("calib_save_map"), false);  // no name: at once
        // The single save completion here belongs to the line without a name. It overtakes the one
        // that waits.
        QCOMPARE(completionIds(done), QList<int>({EX_CALIB_EXEC, EX_CALIB_SAVE_MAP}));
        QVERIFY(!QFile::exists(a));
        if (!end.isEmpty()) {
            // Two points, then the stop.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QVERIFY(b.calibrating);
            if (end == QLatin1String("stop"))
                b.execCalibration();
            else
                b.clearShiftMap();
            // Both ways of stopping clear the flag before they return.
            QVERIFY(!b.calibrating);
        }
        QVERIFY(waitCalibrationEnd(b));
        // The waiting save adds its completion exactly once, after the end, however the
        // calibration ended.
        QCOMPARE(completionIds(done), QList<int>({EX_CALIB_EXEC, EX_CALIB_SAVE_MAP, EX_CALIB_SAVE_MAP}));
        QVERIFY(QFile::exists(a));
        // The closing message belongs to a calibration that reached its last point; a stopped one
        // does not print it.
        if (end.isEmpty())
            QVERIFY(log.count(QStringLiteral("End Calibration   ")) == 1);
        else
            QCOMPARE(log.count(QStringLiteral("End Calibration   ")), 0);
        // Nothing is written a second time.
        QFile::remove(a);
        // The waiting request has to be forgotten once it is served. If it were kept, this clear
        // could write the removed file again.
        run(b, "calib_clear_map");
        settle(20);
        QVERIFY(!QFile::exists(a));
        Q_UNUSED(none);
    }

    void mapRoundTripThroughCommands()
    {
        QTemporaryDir dir;
        auto body = newOfflineBody();
        Body& b = *body;
        settle(50);
        loadStack(b, 20, 20);
        run(b, "calib_load_std " + writeSpectrum(dir.filePath("std.dat"), 0));
        run(b, "calib_exec");
        QVERIFY(waitCalibrationEnd(b));
        // A copy, because the clear below empties the map that it is compared with.
        const std::vector<double> calibrated = b.eShiftMap.data;
        QVERIFY(!calibrated.empty());
        // The name has no suffix, and ".emp" is added to it.
        QCOMPARE(run(b, "calib_save_map " + dir.filePath("m")), QList<int>({EX_CALIB_SAVE_MAP}));
        QVERIFY(QFile::exists(dir.filePath("m.emp")));
        QCOMPARE(run(b, "calib_clear_map"), QList<int>({EX_CALIB_CLEAR_MAP}));
        // Started after the calibration and the save, so only messages of the clear's aftermath
        // and the load can be counted.
        MessageLog log;
        QSignalSpy done(&b, &Body::finishBatchExec);
        b.execCmdSlot(CmdLine("calib_load_map " + dir.filePath("m.emp")), false);
        // Reading completes later through the event loop, so its completion is awaited and not
        // expected right after the call.
        QTRY_VERIFY(!done.isEmpty());
        settle(50);
        QCOMPARE(completionIds(done), QList<int>({EX_CALIB_LOAD_MAP}));
        QCOMPARE(log.count(QStringLiteral("End Reading EMP file   ")), 1);
        // The sizes are compared first, since the loop runs over the saved values and looks up the
        // same index in the loaded map.
        QCOMPARE(b.eShiftMap.data.size(), calibrated.size());
        // The allowed difference grows with the value but does not shrink to zero: it is 1e-5 for
        // a shift of 0 and 1.5e-5 for 0.5. A purely relative limit would demand exact equality at
        // 0.
        for (size_t i = 0; i < calibrated.size(); i++)
            QVERIFY2(std::fabs(b.eShiftMap.data.at(i) - calibrated.at(i)) <= 1e-5 * (1 + std::fabs(calibrated.at(i))),
                     qPrintable(QString::number(qulonglong(i))));
    }
};

// Supplies main() for this test class; the moc output for its Q_OBJECT follows, as the class is
// declared in a .cpp file.
LUMORA_TEST_MAIN(TestBodyAnalyzerCommands)
#include "tst_BodyAnalyzerCommands.moc"
