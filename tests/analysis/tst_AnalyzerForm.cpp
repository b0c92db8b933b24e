// The analyzer form as the window builds it: every named control with its class, text,
// initial state and read-only flag, in English and through the catalogue; the start
// visibility of the parameter frames, the button groups and the appearance the form fixes.
#include "TestCommon.h"

#include "AElemsConds.h"
#include "Analyzer.h"
#include "LCFReference.h"
#include "SumUpCtrl.h"
#include "XafsFileSelect.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTranslator>
#include <memory>

namespace {
// One row of the expected form. control() finds the widget by name, then reads the other fields
// according to its kind, so a null field means "not checked here" and not "expected to be empty".
struct Control {
    // The object name. Names may recur inside embedded panels, which is why ownControl() does the
    // lookup rather than a plain findChild().
    const char* name;
    // Compared through QObject::inherits(), so a subclass of the named class passes too.
    const char* cls;
    const char* text;   // shown text; for an edit null
    const char* state;  // "checked"/"unchecked" for buttons, the initial text of an edit
    // Compared for line edits; for rows of other classes control() doesn't look at it.
    bool readOnly;
};

// Add, rename or reword a control here together with the form. The texts are also the lookup keys
// into the catalogue, so leading blanks count: "    dEdge at Cursor" with its four spaces is a
// different key from "dEdge at Cursor". An edit needs a non-null state, "" when it starts empty.
const Control controls[] = {
    {"Sel2DA", "QRadioButton", "2D Analysis", "checked", false},
    {"AskAnalyze", "QPushButton", "Analyze", nullptr, false},
    {"Progress", "QLabel", nullptr, nullptr, false},  // the page setup shows "100.00"
    {"DispOnTime", "QCheckBox", "Disp. on Time", "unchecked", false},
    {"TwoDASaveCondsB", "QPushButton", "Save Cond.", nullptr, false},
    {"ShowDEdge", "QRadioButton", "Show dEge Map", "checked", false},
    {"label_17", "QLabel", "    dEdge at Cursor", nullptr, false},
    {"DispDEdge", "QLineEdit", nullptr, "0.0", true},
    {"label_18", "QLabel", "[eV]", nullptr, false},
    {"DEdgeMidPoint", "QRadioButton", "Mid Point", "checked", false},
    {"label_32", "QLabel", "Mid Ratio (a)", nullptr, false},
    {"DEdgeMidRatio", "QLineEdit", nullptr, "0.5", false},
    {"label_33", "QLabel", "(Mid = ( Post - Pre ) * a + Pre", nullptr, false},
    {"DEdgeCompWith", "QRadioButton", "Comp. with", "unchecked", false},
    {"label_28", "QLabel", "Comp. Target", nullptr, false},
    {"DEdgeCWFile", "QRadioButton", "File", "checked", false},
    {"DEdgeCWFileSelect", "XafsFileSelect", nullptr, nullptr, false},
    {"DEdgeCWStep", "QRadioButton", "Step at", "unchecked", false},
    {"DEdgeCWStepAt", "QLineEdit", nullptr, "9000", false},
    {"label_20", "QLabel", "[eV]", nullptr, false},
    {"label_21", "QLabel", "(Step Gen Params: ", nullptr, false},
    {"label_29", "QLabel", "SW", nullptr, false},
    {"DEdgeCWStepWeV", "QLineEdit", nullptr, "300", false},
    {"label_22", "QLabel", "dE", nullptr, false},
    {"DEdgeCWStepDEeV", "QLineEdit", nullptr, "0.01", false},
    {"label_23", "QLabel", "[eV] )", nullptr, false},
    {"label_39", "QLabel", "Seek Min. Params:", nullptr, false},
    {"label_24", "QLabel", "Comp. Range", nullptr, false},
    {"DEdgeCWFullRangeEV", "QLineEdit", nullptr, "20", false},
    {"label_27", "QLabel", "[eV]", nullptr, false},
    {"label_25", "QLabel", "Init. Step", nullptr, false},
    {"DEdgeCWInitDEeV", "QLineEdit", nullptr, "1", false},
    {"label_26", "QLabel", "Min. Step", nullptr, false},
    {"DEdgeCWMinDEeV", "QLineEdit", nullptr, "0.1", false},
    {"ShowZ", "QRadioButton", "Show Zansa Map", "unchecked", false},
    {"label_15", "QLabel", "(", nullptr, false},
    {"AsOldLCF", "QCheckBox", "as Old", "unchecked", false},
    {"label_16", "QLabel", ")", nullptr, false},
    {"MLCF", "QCheckBox", "MLCF", "unchecked", false},
    {"label_34", "QLabel", "Zansa at Cursor", nullptr, false},
    {"DispZansa", "QLineEdit", nullptr, "0.0", true},
    {"label_12", "QLabel", "Fitting Range: ", nullptr, false},
    {"LCFRange1", "QLineEdit", nullptr, "0", false},
    {"label_13", "QLabel", "-", nullptr, false},
    {"LCFRange2", "QLineEdit", nullptr, "30000", false},
    {"label_14", "QLabel", "[eV]", nullptr, false},
    {"label", "QLabel", "Reference Spectra", nullptr, false},
    {"AddRef", "QPushButton", "Add Ref", nullptr, false},
    {"ShowView", "QPushButton", "Show View", nullptr, false},
    {"label_8", "QLabel", "Image Type:", nullptr, false},
    {"SelRatio", "QRadioButton", "Ratio", "unchecked", false},
    {"label_7", "QLabel", "Max.", nullptr, false},
    {"RatioScaleMax", "QLineEdit", nullptr, "1.0", false},
    {"label_9", "QLabel", "Min.", nullptr, false},
    {"RatioScaleMin", "QLineEdit", nullptr, "0.0", false},
    {"FixedScale", "QCheckBox", "Fixed Scale", "unchecked", false},
    {"SelDMut", "QRadioButton", "DMut", "checked", false},
    {"label_6", "QLabel", "Max.", nullptr, false},
    {"DMutScaleMax", "QLineEdit", nullptr, "1.0", false},
    {"label000", "QLabel", "Min.", nullptr, false},
    {"DMutScaleMin", "QLineEdit", nullptr, "0.0", false},
    {"UseUpperLimit", "QCheckBox", "Upper Limit V.", "unchecked", false},
    {"UpperLimitV", "QLineEdit", nullptr, "10", false},
    {"label_11", "QLabel", "    Target Element Names", nullptr, false},
    {"AElemNames", "QLineEdit", nullptr, "", false},
    {"SortByANo", "QCheckBox", "Sort by A. No.", "checked", false},
    {"AElemsCds", "AElemsConds", nullptr, nullptr, false},
    {"SetSTD", "QPushButton", "Set STD", nullptr, false},
    {"label_2", "QLabel", "Correlation", nullptr, false},
    {"ElemsCorrelation", "QLineEdit", nullptr, "1.0", false},
    {"label_10", "QLabel", "Cor. Th.", nullptr, false},
    {"CorTh", "QLineEdit", nullptr, "0.999", false},
    {"ShowResElemsA", "QRadioButton", "Show Res. Elems A.", "unchecked", false},
    {"ReCalcCor", "QPushButton", "ReCalc Cor.", nullptr, false},
    {"label_3", "QLabel", "Show Map of", nullptr, false},
    {"ShowElemsDMut0", "QRadioButton", "dMut of The Elem.", "checked", false},
    {"ShowElemsDMutN", "QRadioButton", "N. dMut of The Elem.", "unchecked", false},
    {"ShowElemsCorr", "QRadioButton", "Correlation", "unchecked", false},
    {"ShowElemsCorrTh", "QRadioButton", "Cor. Th", "unchecked", false},
    {"ShowElemsMutPlus", "QRadioButton", "Mut+", "unchecked", false},
    {"ShowElemsMutMinus", "QRadioButton", "Mut-", "unchecked", false},
    {"ShowElemsDE", "QRadioButton", "dE", "unchecked", false},
    {"ShowElemsROI", "QRadioButton", "ROI", "unchecked", false},
    {"ShowElemsNROI", "QRadioButton", "N.ROI", "unchecked", false},
    {"label_4", "QLabel", "Res = mut(", nullptr, false},
    {"RAAtEV", "QLineEdit", nullptr, "8200", false},
    {"label_5", "QLabel", " [eV])- dmut x", nullptr, false},
    {"RAFactor", "QLineEdit", nullptr, "1.0", false},
    {"ShowDMuT", "QRadioButton", "Show dmut", "unchecked", false},
    {"ShowRest", "QRadioButton", "Show the Rest", "unchecked", false},
    {"ShowRatio", "QRadioButton", "Show Ratio", "unchecked", false},
    {"SelFVofHalvo", "QRadioButton", "Halvo.F.V", "unchecked", false},
    {"label_38", "QLabel", "Step[eV]", nullptr, false},
    {"FVeStep", "QLineEdit", nullptr, "0.01", false},
    {"label00", "QLabel", "Elim Reg[eV].", nullptr, false},
    {"FVElimReg", "QLineEdit", nullptr, "1", false},
    {"label_36", "QLabel", "dM", nullptr, false},
    {"FVdM", "QLineEdit", nullptr, "0.0", true},
    {"label_37", "QLabel", "dE12", nullptr, false},
    {"FVdE12", "QLineEdit", nullptr, "0.0", true},
    {"FVE2E1", "QLabel", "E2-E1", nullptr, false},
    {"showFVMap_", "QPushButton", "Show FV Map", nullptr, false},
    {"ProcTypeSub", "QRadioButton", "Sub.", "checked", false},
    {"ProcTypeDiv", "QRadioButton", "Div.", "unchecked", false},
    {"ProcTypeMask", "QRadioButton", "Mask", "unchecked", false},
    {"AskProcessMaps", "QPushButton", "Process", nullptr, false},
    {"SelMap1", "QPushButton", "Select Map 1", nullptr, false},
    {"CaptureAsMap1", "QPushButton", "Capture", nullptr, false},
    {"Map1Name", "QLineEdit", nullptr, "", false},
    {"SelMap2", "QPushButton", "Select Map 2", nullptr, false},
    {"CaptureAsMap2", "QPushButton", "Capture", nullptr, false},
    {"Map2Name", "QLineEdit", nullptr, "", false},
    {"ShowMap1", "QRadioButton", "Map1", "unchecked", false},
    {"ShowMap2", "QRadioButton", "Map2", "unchecked", false},
    {"ShowProcessedMap", "QRadioButton", "Processed", "checked", false},
    {"label_30", "QLabel", "", nullptr, false},
    {"Sel2DADEdgeA", "QCheckBox", "Exec. Gen dEge Map", "unchecked", false},
    {"Sel2DAMLCFA", "QCheckBox", "Exec. LCF / MLCF Analysis", "unchecked", false},
    {"Sel2DAElemA", "QCheckBox", "Element Analysis", "unchecked", false},
    {"Sel2DARAA", "QCheckBox", "Residual Absorption Analysis", "unchecked", false},
    {"Sel2DAFVA", "QCheckBox", "Feature Val. Analysis", "unchecked", false},
    {"SelZZImgProc1_SumUp", "QRadioButton", "Sum Up", "unchecked", false},
    {"AskSumUp", "QPushButton", "Sum Up", nullptr, false},
    {"SumUpC", "SumUpCtrl", nullptr, nullptr, false},
    {"SelZZImgProc2_ProcMaps", "QRadioButton", "Process Maps", "unchecked", false},
    {"ShowAnalyzer2", "QPushButton", "Show Analyzer2", nullptr, false},
};

// The control of the window's own form, not one of an embedded row or panel.
QWidget* ownControl(Analyzer& a, const char* name)
{
    // findChildren() descends through the whole widget tree and returns each match of the exact
    // name, so a generic name such as "label" can also bring in widgets of the reference rows and
    // panels.
    for (QWidget* w : a.findChildren<QWidget*>(QString::fromLatin1(name))) {
        bool embedded = false;
        // The walk starts at the parent, not at the widget itself. DEdgeCWFileSelect is an
        // XafsFileSelect but is still accepted, while a widget inside it has it as an ancestor and
        // is passed over. The walk ends at the window or at the top of the chain.
        for (QWidget* p = w->parentWidget(); p && p != &a; p = p->parentWidget())
            embedded = embedded || p->inherits("LCFReference") || p->inherits("XafsFileSelect")
                       || p->inherits("AElemsConds") || p->inherits("SumUpCtrl");
        if (!embedded)
            return w;
    }
    // Reached when the name is absent or occurs just inside embedded panels; control() reports
    // both as a missing control.
    return nullptr;
}

// The QAbstractButton cast covers push buttons, radio buttons and check boxes in one step.
QString textOf(const QObject* o)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(o))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(o))
        return l->text();
    // For other classes the result is an empty string, so giving such a row a non-empty text in
    // the table would make its comparison fail.
    return QString();
}
}

// Two analyzers built once and shared by the test functions. A test that changes one must put it
// back, as startVisibility() does, or build its own, as sumUpRadioLeavesTheMainMode() does;
// otherwise later functions start from a changed form.
class TestAnalyzerForm : public QObject {
    Q_OBJECT
    std::unique_ptr<Analyzer> plain, translated;
    // Kept as a member because Qt holds just a pointer to an installed translator, so it must
    // outlive the installation. The tests also query it directly for the expected Japanese texts.
    QTranslator catalogue;

private slots:
    // The order matters: the first analyzer is built while no translator is installed and the
    // second one after. A failure here makes Qt Test skip the test functions, so they don't meet a
    // null analyzer.
    void initTestCase()
    {
        plain = std::make_unique<Analyzer>();
        // Loads from the resources compiled into the test. If the catalogue isn't linked in,
        // load() returns false and the run stops here.
        QVERIFY(catalogue.load(":/Lumora_ja_JP.qm"));
        // Installing a translator sends LanguageChange events. The English rows therefore also
        // demand that a window built earlier keeps its texts while the translator is active.
        QCoreApplication::installTranslator(&catalogue);
        translated = std::make_unique<Analyzer>();
    }
    void cleanupTestCase()
    {
        // Both windows go before the translator does, so neither is alive to receive the language
        // change that removal sends.
        translated.reset();
        plain.reset();
        QCoreApplication::removeTranslator(&catalogue);
    }

    void control_data()
    {
        // The row travels as an index into the table, since Control isn't registered as a metatype
        // and an int needs no registration.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("withCatalogue");
        for (int i = 0; i < int(std::size(controls)); i++) {
            // Each control gives two rows, for instance "Sel2DA en" and "Sel2DA ja", so a failure
            // names both the control and the language, and one row can be run alone.
            QTest::newRow(qPrintable(QStringLiteral("%1 en").arg(controls[i].name))) << i << false;
            QTest::newRow(qPrintable(QStringLiteral("%1 ja").arg(controls[i].name))) << i << true;
        }
    }
    // Checks one table row against one analyzer: lookup, class and text first, then the state by
    // kind of widget. The checks change nothing, so the rows can run in any order on the shared
    // windows.
    void control()
    {
        QFETCH(int, row);
        QFETCH(bool, withCatalogue);
        const Control& c = controls[row];
        Analyzer& a = withCatalogue ? *translated : *plain;
        QWidget* w = ownControl(a, c.name);
        QVERIFY2(w, c.name);
        // On a mismatch the message is the actual class name, which tells what the form created in
        // place of the expected class.
        QVERIFY2(w->inherits(c.cls), w->metaObject()->className());
        // Null skips the text check, while "" asserts an empty text. Progress is skipped this way,
        // and label_30 must really show nothing.
        if (c.text) {
            const QString english = QString::fromUtf8(c.text);
            QString expected = english;
            // The empty text is left out of the catalogue lookup, because there is no source
            // string to translate; label_30 must be empty in both languages.
            if (withCatalogue && !english.isEmpty()) {
                // The context "Analyzer" and the source text must match the catalogue entry
                // exactly. QTranslator returns an empty string when it finds none, and the check
                // below turns that into a failure instead of comparing against nothing.
                expected = catalogue.translate("Analyzer", c.text);
                QVERIFY2(!expected.isEmpty(), c.text);  // every shown text is translated
            }
            QCOMPARE(textOf(w), expected);
        }
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Numbers and names in edits stay as typed, whatever the language.
            QCOMPARE(e->text(), QString::fromUtf8(c.state));
            QCOMPARE(e->isReadOnly(), c.readOnly);
            // A non-empty initial text marks a numeric field. AElemNames, Map1Name and Map2Name
            // start empty, so their alignment is left open.
            const bool numeric = !QString::fromUtf8(c.state).isEmpty();
            if (numeric)
                QCOMPARE(e->alignment(), Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
            // Without a validator the edits accept arbitrary text, so the code reading them has to
            // cope with input such as "abc" or an empty field.
            QVERIFY(e->validator() == nullptr);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && c.state) {
            // The match is exact: "checked" expects true and any other string, such as
            // "unchecked", expects false. Push buttons have a null state and never get here.
            QCOMPARE(b->isChecked(), QByteArray(c.state) == "checked");
        }
        // Runs for every row, so giving a listed control a tooltip requires a change to this test.
        QVERIFY(w->toolTip().isEmpty());
    }

    // The title isn't a child widget and so has no table row. It uses the class name both as the
    // context and as the source text of its translation.
    void title()
    {
        QCOMPARE(plain->windowTitle(), QStringLiteral("Analyzer"));
        QCOMPARE(translated->windowTitle(), catalogue.translate("Analyzer", "Analyzer"));
    }

    // Checks which parameter frames are open at the start, where the mode frames sit in the grid,
    // and that a selector opens and closes its frame. It runs on the shared English window and
    // leaves the selector unchecked again.
    void startVisibility()
    {
        Analyzer& a = *plain;
        const QStringList frames = {
            "TwoDA_1_DEdge_Params1", "TwoDA_1_DEdge_Params2", "TwoDA_2_LCF_Params1",
            "TwoDA_2_LCF_Params2", "TwoDA_3_ElemA_Params1", "TwoDA_3_ElemA_Params2",
            "TwoDA_4_ResAbsA_Params", "TwoDA_5_FeatureVA_Params", "ZZ_ImgProc1_Params1",
            "ZZ_ImgProc1_Params2", "ZZ_ImgProc2_Params1", "ZZ_ImgProc2_Params2"};
        QStringList visible;
        for (const QString& f : frames) {
            QWidget* w = a.findChild<QWidget*>(f);
            QVERIFY2(w, qPrintable(f));
            // The window is never shown, so isVisible() would be false for every frame.
            // isVisibleTo() asks whether the frame would appear if the window were shown, which is
            // the state the form sets.
            if (w->isVisibleTo(&a))
                visible << f;
        }
        // The two LCF frames are the open ones even though ShowDEdge is the checked display
        // button: frame visibility and the displayed map are separate states.
        QCOMPARE(visible, QStringList({"TwoDA_2_LCF_Params1", "TwoDA_2_LCF_Params2"}));
        // The mode frames stand in order under the indentation label.
        QStringList order = {"TwoDA_1_DEdge", "TwoDA_2_LCF", "TwoDA_3_ElemA",
                             "TwoDA_4_ResAbsA_BASE", "TwoDA_5_FeatureA_Base"};
        auto* grid = qobject_cast<QGridLayout*>(a.TwoDA_BASE->layout());
        QVERIFY(grid);
        // Starting below zero lets the first frame sit in row 0. After that each row must be
        // strictly greater than the one before, so gaps between rows are accepted but a swap or a
        // shared row fails.
        int last = -1;
        for (const QString& f : order) {
            int r, c, rs, cs;
            grid->getItemPosition(grid->indexOf(a.findChild<QWidget*>(f)), &r, &c, &rs, &cs);
            QVERIFY(r > last);
            QCOMPARE(c, 1);
            last = r;
        }
        // The selectors show and hide their frames.
        a.Sel2DARAA->setChecked(true);
        QVERIFY(a.TwoDA_4_ResAbsA_Params->isVisibleTo(&a));
        // Besides testing the way back, this returns the shared window to its starting state for
        // the functions that follow.
        a.Sel2DARAA->setChecked(false);
        QVERIFY(!a.TwoDA_4_ResAbsA_Params->isVisibleTo(&a));
    }

    // Pins down which buttons exclude each other, the ids in the image group, the initial choice
    // in each group and the exclusivity. The main mode and the displayed image are separate
    // groups, so both have a checked button at the same time.
    void groups()
    {
        Analyzer& a = *plain;
        // buttons() returns the members in the order they were added, so these comparisons fix the
        // order as well as the membership.
        auto members = [](QButtonGroup* g) {
            QStringList n;
            for (QAbstractButton* b : g->buttons())
                n << b->objectName();
            return n;
        };
        // SelZZImgProc1_SumUp is absent although its name resembles the other main-mode button; it
        // belongs to the image group, as the list of fixed buttons below shows.
        QCOMPARE(members(a.mainModeGroup), QStringList({"Sel2DA", "SelZZImgProc2_ProcMaps"}));
        QCOMPARE(members(a.imageTypeGroup), QStringList({"SelRatio", "SelDMut"}));
        QCOMPARE(members(a.dEdgeMethodGroup), QStringList({"DEdgeMidPoint", "DEdgeCompWith"}));
        QCOMPARE(members(a.cwTargetGroup), QStringList({"DEdgeCWFile", "DEdgeCWStep"}));
        QCOMPARE(members(a.elemsDispGroup),
                 QStringList({"ShowElemsDMut0", "ShowElemsDMutN", "ShowElemsCorr",
                              "ShowElemsCorrTh", "ShowElemsMutPlus", "ShowElemsMutMinus",
                              "ShowElemsDE", "ShowElemsROI", "ShowElemsNROI"}));
        QCOMPARE(members(a.procMapDispGroup), QStringList({"ShowMap1", "ShowMap2", "ShowProcessedMap"}));
        QCOMPARE(members(a.procTypeGroup), QStringList({"ProcTypeSub", "ProcTypeDiv", "ProcTypeMask"}));
        const QStringList fixed = {"ShowDEdge", "ShowZ", "ShowResElemsA", "ShowDMuT",
                                   "ShowRest", "ShowRatio", "SelZZImgProc1_SumUp"};
        // The four initial reference rows take ids 0 to 3, the same as their positions in lcfRefs.
        for (int r = 0; r < 4; r++)
            QCOMPARE(a.imageGroup->id(a.lcfRefs.at(r)->Show), r);
        // The fixed buttons follow the rows: ShowDEdge is 4, ShowZ is 5, and so on to
        // SelZZImgProc1_SumUp at 10. Reordering this list changes the expected ids.
        for (int i = 0; i < fixed.size(); i++)
            QCOMPARE(a.imageGroup->id(a.findChild<QAbstractButton*>(fixed.at(i))), 4 + i);
        // Four row buttons plus seven fixed ones. The count catches an extra member that the id
        // checks wouldn't notice.
        QCOMPARE(a.imageGroup->buttons().size(), 11);
        // One checked button per group.
        QCOMPARE(a.mainModeGroup->checkedButton(), a.Sel2DA);
        QCOMPARE(a.imageGroup->checkedButton(), a.ShowDEdge);
        QCOMPARE(a.imageTypeGroup->checkedButton(), a.SelDMut);
        QCOMPARE(a.dEdgeMethodGroup->checkedButton(), a.DEdgeMidPoint);
        QCOMPARE(a.cwTargetGroup->checkedButton(), a.DEdgeCWFile);
        QCOMPARE(a.elemsDispGroup->checkedButton(), a.ShowElemsDMut0);
        QCOMPARE(a.procMapDispGroup->checkedButton(), a.ShowProcessedMap);
        QCOMPARE(a.procTypeGroup->checkedButton(), a.ProcTypeSub);
        for (QButtonGroup* g : {a.mainModeGroup, a.imageGroup, a.imageTypeGroup,
                                a.dEdgeMethodGroup, a.cwTargetGroup, a.elemsDispGroup,
                                a.procMapDispGroup, a.procTypeGroup})
            QVERIFY(g->exclusive());
        // Searches every button group below the window, not just the eight named above, so a group
        // added later is covered too.
        for (QButtonGroup* g : a.findChildren<QButtonGroup*>())
            QVERIFY(!g->buttons().contains(a.SelFVofHalvo));
    }

    // Choosing Sum Up replaces the displayed image but leaves the main mode alone, because the
    // radio shares a group with ShowDEdge and not with Sel2DA.
    void sumUpRadioLeavesTheMainMode()
    {
        // A fresh window, since the click changes the selection for good. The translator is still
        // installed, so this one has translated texts; the checks below therefore rely on states,
        // not on texts.
        Analyzer a;
        QSignalSpy selection(&a, &Analyzer::changedSelection);
        // click() goes through the same path as a user's press, emitting clicked() as well as
        // toggled(), so handlers on either signal take part.
        a.SelZZImgProc1_SumUp->click();
        QVERIFY(a.SelZZImgProc1_SumUp->isChecked());
        QVERIFY(!a.ShowDEdge->isChecked());
        QVERIFY(a.Sel2DA->isChecked());
        // Two radios change state, ShowDEdge off and Sum Up on, yet listeners must hear of one
        // change and not two.
        QCOMPARE(selection.count(), 1);
        QVERIFY(a.ZZ_ImgProc1_Params1->isVisibleTo(&a));
    }

    // Style sheets are checked by fragments rather than as whole strings, so spacing and rule
    // order may change while the named colours and sizes must stay.
    void appearance()
    {
        Analyzer& a = *plain;
        // The casts give the braced list a single element type; with two different pointer types
        // the loop wouldn't compile.
        for (QWidget* radio : {static_cast<QWidget*>(a.ShowDEdge), static_cast<QWidget*>(a.ShowRatio)}) {
            const QString s = radio->styleSheet();
            for (const char* part : {"border-radius: 5px", "2px", "#ccddcc", "#999999",
                                     ":checked", "#ffffaa", "#ffaa00"})
                QVERIFY2(s.contains(QLatin1String(part)), part);
        }
        // The four read-only result edits and the FVE2E1 label share one background colour, which
        // sets computed values apart from input fields.
        for (QWidget* out : {static_cast<QWidget*>(a.DispDEdge), static_cast<QWidget*>(a.DispZansa),
                             static_cast<QWidget*>(a.FVdM), static_cast<QWidget*>(a.FVdE12),
                             static_cast<QWidget*>(a.FVE2E1)})
            QVERIFY(out->styleSheet().contains("rgb(255, 254, 210)"));
        QCOMPARE(a.FVE2E1->frameShape(), QFrame::StyledPanel);
        QVERIFY(a.Map1Name->styleSheet().contains("rgb(255, 255, 222)"));
        QVERIFY(a.Map2Name->styleSheet().contains("rgb(255, 255, 222)"));
        QCOMPARE(a.Progress->frameShape(), QFrame::Panel);
        QCOMPARE(a.Progress->alignment(), Qt::AlignCenter);
        // Equal minimum and maximum mean a fixed width, so the label keeps its size whatever
        // progress text it shows.
        QCOMPARE(a.Progress->minimumWidth(), a.Progress->maximumWidth());
        // The static casts also require at compile time that the three embedded panels derive from
        // QFrame.
        for (QFrame* f : {static_cast<QFrame*>(a.DEdgeCWFileSelect),
                          static_cast<QFrame*>(a.AElemsCds), static_cast<QFrame*>(a.SumUpC)}) {
            QCOMPARE(f->frameShape(), QFrame::NoFrame);
            QCOMPARE(f->frameShadow(), QFrame::Raised);
        }
        QCOMPARE(qobject_cast<QGridLayout*>(a.AElemBaseFrame->layout())->horizontalSpacing(), 6);
        // No element rows exist at the start, which matches the empty AElemNames field in the
        // table.
        QCOMPARE(a.AElemBaseLayout->count(), 0);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated moc code has to be included
// after the class, at the end of the file.
LUMORA_TEST_MAIN(TestAnalyzerForm)
#include "tst_AnalyzerForm.moc"
