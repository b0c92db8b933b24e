/*
 * Checks the main window's form, as Qt Designer's generated code builds it, against a hand-written
 * table, and then what the Body constructor changes on top of it. The table rows feed one checking
 * routine twice: once on a form built in English, once on a form built while a translator that
 * reads the Japanese TSV is installed. Both forms are built before the table tests run and are
 * only read there, while tests that change a widget or need a full Body build their own. Texts are
 * fixed when a form is built, so the order of installing the translator, building and removing it
 * matters. The remaining tests cover actions, tool box pages, grid places and build order.
 */
#include "TestCommon.h"

#include "Body.h"
#include "CfgFile.h"
#include "Globals.h"
#include "ui_Body.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTextStream>
#include <QToolBox>
#include <QToolButton>
#include <QTranslator>

namespace {
// The main window's Japanese texts straight from resources/ja/Body.tsv, so that the form
// is checked against the wording we ship, whatever the compiled catalogue holds.
class TsvTranslator : public QTranslator {
public:
    // Source text to Japanese text, with escaped line breaks already turned into real ones. The
    // checks read it directly to find the expected wording.
    QHash<QString, QString> texts;

    // Fills texts from a UTF-8 file with one "source, tab, translation" entry per line. Returns
    // false when the file can't be opened or no entry was found, so an empty table can't pass for
    // a loaded one. If a source text occurs twice, the later line wins.
    bool loadTsv(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        QString line;
        while (in.readLineInto(&line)) {
            // Only the first tab separates: with the tab at index 5, left(5) is the source and
            // mid(6) the rest, including any further tabs. Lines with no tab are skipped.
            const int tab = line.indexOf(QLatin1Char('\t'));
            if (tab < 0)
                continue;
            // An entry has to fit on one line, so a line break is written as a backslash and an n.
            // Both halves are converted, because the key must equal the source string that Qt
            // passes to translate().
            texts.insert(line.left(tab).replace(QLatin1String("\\n"), QLatin1String("\n")),
                         line.mid(tab + 1).replace(QLatin1String("\\n"), QLatin1String("\n")));
        }
        return !texts.isEmpty();
    }

    // The base class answers for a catalogue it has loaded, and none is loaded here. Without this
    // override Qt would take the translator for an empty one.
    bool isEmpty() const override { return texts.isEmpty(); }

    // Answers from the table for the context "Body" alone; disambiguation and plural count are
    // ignored. A null string means "no translation", so for other contexts and unknown texts Qt
    // falls back to the source text.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "Body") != 0)
            return QString();
        return texts.value(QString::fromUtf8(source));
    }
};

// The macro has to expand to a string literal, since it is joined to the path at compile time. The
// file is thus read from the source tree and needs no installed copy.
QString tsvPath()
{
    return QStringLiteral(LUMORA_SOURCE_DIR "/resources/ja/Body.tsv");
}

// Alignments are kept as int so that they fit the int column of the test table and can share the
// NA marker.
const int RightV = int(Qt::AlignRight | Qt::AlignVCenter);
const int LeftV = int(Qt::AlignLeft | Qt::AlignVCenter);
// Negative, so it can't be mistaken for a check state (0 or 1), a widget size or one of the
// alignments above.
const int NA = -1;  // not checked
const int MaxQ = 16777215;

// One named widget of the form: class, parent, text (and whether it is a label that is
// translated or a setting that is not), check state, read-only state, alignment, sizes.
struct W {
    // The helpers below fill the first five fields by position, so name, cls, parent, text and tr
    // must keep this order.
    const char* name;
    const char* cls;
    const char* parent;
    // An empty string is not the same as null: "" demands that the widget shows no text.
    const char* text = nullptr;  // null: no text checked
    // Matters only for the Japanese form: true expects the wording from the TSV, false expects the
    // text unchanged.
    bool tr = true;
    int checked = NA;
    int readOnly = NA;
    int align = NA;
    // Minimum sizes are checked as lower bounds, maximum sizes as exact values.
    int minW = NA, minH = NA, maxW = NA, maxH = NA;
    const char* toolTip = nullptr;
};

W label(const char* n, const char* p, const char* t, bool tr = true, int align = NA)
{
    W w{n, "QLabel", p, t, tr};
    w.align = align;
    return w;
}
// A line edit holds a setting, so its text is never translated. Note the order of the widths,
// maximum before minimum: "60, 10" for ImgNo means at most 60 and at least 10. Unless ro is 1, the
// row also checks that the field can be edited.
W edit(const char* n, const char* p, const char* t, int align, int maxW = NA, int minW = NA,
       int ro = 0)
{
    W w{n, "QLineEdit", p, t, false};
    w.align = align;
    w.maxW = maxW;
    w.minW = minW;
    w.readOnly = ro;
    return w;
}
W button(const char* n, const char* p, const char* t, int maxW = NA)
{
    W w{n, "QPushButton", p, t};
    w.maxW = maxW;
    return w;
}
// For checkable buttons the initial state is always checked: 1 for on, 0 for off.
W check(const char* n, const char* p, const char* t, int checked)
{
    W w{n, "QCheckBox", p, t};
    w.checked = checked;
    return w;
}
W radio(const char* n, const char* p, const char* t, int checked)
{
    W w{n, "QRadioButton", p, t};
    w.checked = checked;
    return w;
}
// Leaves text null, so just the class and the parent are checked, plus sizes when the row is
// wrapped in sized().
W plain(const char* n, const char* cls, const char* p)
{
    return W{n, cls, p};
}
// Works on a copy of the row and returns it, so it can wrap any of the helpers inside the table.
// Pass NA for a size that should not be checked.
W sized(W w, int minW, int minH, int maxW, int maxH)
{
    w.minW = minW;
    w.minH = minH;
    w.maxW = maxW;
    w.maxH = maxH;
    return w;
}

// The whole rich-text string is the key into the TSV as well as the English tooltip, so it must
// match the form character for character.
const char* const deglitchTip = "<html><head/><body><p>Deglitch Selected Map</p></body></html>";
const char* const nesTip = "<html><head/><body><p>Deglitch E-Shift Map</p></body></html>";

// The expected state of the form, one row per widget. Rows are independent, so their order has no
// effect on the result, but the name serves both as the search key and as the test row's tag. A
// widget that is moved, renamed or given another default in the form needs the same change here.
QList<W> formTable()
{
    // These four rows are built beforehand because they need a field, a tooltip or an untranslated
    // button text, that the button helper doesn't set.
    W nes = button("NormalizeEShift", "page_4", "NES");
    nes.toolTip = nesTip;
    W deg = button("DeGlitch", "page_4", "de Glitch");
    deg.toolTip = deglitchTip;
    W prevB{"Prev", "QToolButton", "frame_2", "...", false};
    W nextB{"Next", "QToolButton", "frame_2", "...", false};
    return {
        // areas
        plain("centralwidget", "QWidget", "Body"),
        plain("frame001", "QFrame", "centralwidget"),
        plain("frame_7", "QFrame", "frame001"),
        plain("frame_8", "QFrame", "frame001"),
        plain("frame_3", "QFrame", "centralwidget"),
        plain("frame_11", "QFrame", "centralwidget"),
        plain("frame_6", "QFrame", "frame_11"),
        plain("frame_10", "QFrame", "centralwidget"),
        plain("frame_2", "QFrame", "frame_10"),
        plain("frame_13", "QFrame", "frame_10"),
        plain("frame", "QFrame", "frame_10"),
        plain("frame_14", "QFrame", "frame"),
        plain("frame_9", "QFrame", "centralwidget"),
        plain("ToolBox", "QToolBox", "frame_9"),
        plain("frame_4", "QFrame", "frame_7"),
        plain("frame_16", "QFrame", "frame_7"),
        plain("widget", "QWidget", "page_5"),
        // data-file area
        plain("SelectI1Files", "SelectDataFiles", "frame_7"),
        check("UseI0", "frame_7", "Use", 1),
        plain("SelectI0Files", "SelectDataFiles", "frame_7"),
        check("FluoType", "frame_7", "Fluo. Type", 0),
        button("SelectDark", "frame_5", "Dark Data"),
        button("ClearDark", "frame_5", "Clear", 50),
        label("DarkFileName", "frame_5", ""),
        label("label", "frame_5", "Exp."),
        edit("DarkExpTime", "frame_5", "50", RightV, 40),
        label("label_2", "frame_5", "[ms]"),
        label("label_3", "frame_7", "Total I0 of I1"),
        plain("TotalI0ofI1XAFS", "XafsFileSelect", "frame_7"),
        check("NewDMut", "frame_7", "New dMut", 0),
        button("SelectBG", "frame_12", "BG Data"),
        button("ShowBG", "frame_12", "Show", 50),
        label("label_4", "frame_7", "Total I0 of I0"),
        plain("TotalI0ofI0XAFS", "XafsFileSelect", "frame_7"),
        // edge suggestion and edge results
        check("UseSuggestElm", "frame_4", "Suggest Elm.", 0),
        edit("SuggestingElm", "frame_4", "Cu", NA, 30),
        sized(plain("SuggestingEdge", "QComboBox", "frame_4"), NA, NA, 40, NA),
        edit("SuggestingEeV", "frame_4", "0", RightV, NA, 70),
        label("label_5", "frame_4", "[eV]"),
        label("label_6", "frame_4", "dPreE"),
        edit("DPreE", "frame_4", "-20", RightV, 40),
        label("label_7", "frame_4", "dPostS"),
        edit("DPostS", "frame_4", "20", RightV, 40),
        label("label_8", "frame_4", "[eV]"),
        check("UseDBLNormOnAnal", "frame_4", "Use DBL N. on Anal.", 1),
        label("label_9", "frame_4", "Th. Jmp."),
        edit("ThJumpSigma", "frame_4", "1", RightV, 40),
        label("label_10", "frame_4", "sgm."),
        label("label_11", "frame_16", "dmut"),
        edit("DMut", "frame_16", "0.0", LeftV, 60, NA, 1),
        label("SigmaPreLabel", "frame_16", "sPre"),
        edit("SigmaPre", "frame_16", "0.0", LeftV, 60, NA, 1),
        label("label_12", "frame_16", "sPost"),
        edit("SigmaPost", "frame_16", "0.0", LeftV, 60, NA, 1),
        // display and tool buttons
        label("label_13", "frame_8", "Img. Select :"),
        radio("ShowData", "frame_8", "Data", 1),
        radio("ShowI0", "frame_8", "I0", 0),
        radio("ShowShiftMap", "frame_8", "Eng. Shift", 0),
        radio("ShowResAnalysis", "frame_8", "Res. Analysis", 0),
        button("ShowStatistics", "frame_8", "Show Stats"),
        button("ShowXafsView", "frame_8", "Show Spectrum"),
        button("ShowImgProc", "frame_8", "Show Img. Proc."),
        button("OpenCalibCtrl", "frame_8", "Show Cali. Ctrl."),
        button("ShowAnalyzer", "frame_8", "Show Analyzer"),
        button("ShowAnalyzer2", "frame_8", "Show Analyser2"),
        // image, profiles, colour bar
        sized(plain("dispA", "ImgDispA", "frame_3"), 600, 600, NA, NA),
        sized(plain("VCross", "CrossSView", "frame_11"), 100, NA, NA, NA),
        sized(plain("HCross", "CrossSView", "frame_10"), NA, 100, NA, NA),
        sized(plain("CBar", "ColorBar", "frame_6"), 20, NA, NA, NA),
        sized(plain("CBarAll", "VPushButton", "frame_6"), NA, 30, 18, NA),
        // box and navigation row
        label("label_14", "frame_2", "Sum R."),
        edit("vHWidth_", "frame_2", "10", RightV, 40),
        label("label_15", "frame_2", "x", false),
        edit("vVWidth_", "frame_2", "10", RightV, 40),
        label("label_16", "frame_2", "A. Step"),
        edit("aHWidth_", "frame_2", "10", RightV, 40),
        label("label_17", "frame_2", "x", false),
        edit("aVWidth_", "frame_2", "10", RightV, 40),
        check("OddSquare", "frame_2", "odd sqr.", 1),
        label("label_18", "frame_2", "E. Bins"),
        edit("EBins", "frame_2", "1", RightV, 30),
        prevB,
        plain("SeekBar", "QSlider", "frame_2"),
        nextB,
        label("label_19", "frame_2", "Img. No."),
        edit("ImgNo", "frame_2", "0", RightV, 60, 10),
        button("ZoomIn", "frame_2", "Zoom in", 80),
        button("ResetScale", "frame_2", "Reset Scale"),
        check("resetMax_", "frame_2", "Max", 1),
        // value and position row
        label("label_20", "frame_13", "Val:"),
        edit("Value", "frame_13", "0.0", RightV),
        label("PosLbl1", "frame_13", "(", false),
        edit("PosX", "frame_13", "0", RightV),
        edit("PosY", "frame_13", "0", RightV),
        label("label_21", "frame_13", ")", false),
        label("Value2", "frame_13", "0", false),
        button("PosMem", "frame_13", "Mem.", 40),
        label("label_22", "frame_13", "LBL"),
        edit("PosLbl", "frame_13", "A00", NA),
        plain("PosSelect", "QComboBox", "frame_13"),
        button("PosGo", "frame_13", "Go", 40),
        button("PosDel", "frame_13", "Del", 40),
        label("label_23", "frame_15", "Dark : "),
        label("DarkValue", "frame_15", "0.0", false, RightV),
        label("label_24", "frame_15", "   dE from Std.: "),
        label("EShiftFromStd", "frame_15", "0.0", false, RightV),
        label("label_25", "frame_15", "    from Tbl.: "),
        label("EShiftOnTbl", "frame_15", "0.0", false, RightV),
        check("QuadSurfFittedEShift", "frame_15", "Q.S. Fitted", 0),
        // selected area and extra buttons
        label("label_26", "frame_14", "Selected Area"),
        label("BoxSize", "frame_14", ""),
        button("SelAreaFull", "frame_14", "Full"),
        button("BatchCtrlB", "frame", "Batch Ctrl."),
        button("CheckVals", "frame", "Chk Vals", 10000),
        // tool box pages
        button("SaveImage", "page_3", "Save Image"),
        button("SaveData", "page_3", "Save Data"),
        button("SaveDataCfgB", "page_3", "Cfg."),
        button("SaveFlatDark", "page_3", "Save Flat Dark"),
        button("SaveEachSpectrum", "page_5", "Save Each Spectrum"),
        radio("SaveAsNormalizedXAFS", "widget", "Normalized XAFS", 1),
        radio("SaveAsRawXAFS", "widget", "Raw XAFS", 0),
        radio("SaveAsRaw", "widget", "Raw", 0),
        nes,
        check("ShowProcImg", "page_4", "", 0),
        deg,
        edit("DeGlitchFactor", "page_4", "2.0", NA),
        edit("DeGlitchRatio", "page_4", "0.1", NA),
        button("ExecFourierA", "page", "Exec F.A."),
    };
}

// The shown text of a label, line edit or button, tool buttons included through QAbstractButton.
// Any other class gives a null string, which compares equal to an empty one.
QString textOf(QWidget* w)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    return QString();
}

// The form set up alone on a bare main window, as uic builds it.
struct Form : QMainWindow, Ui::Body {
    // setupUi() also sets the texts, so the translator installed at this moment decides the
    // language of the form.
    Form() { setupUi(this); }
};

// The form's own widget of that name: the panels placed in it have widgets of their own
// with names such as "label", which are not looked at.
QWidget* formWidget(QWidget* top, const QString& name)
{
    // Breadth-first search, so of two widgets with the same name the one nearer to the top is
    // found. Plain objects are queued too, and the search goes through unnamed containers such as
    // those a QToolBox puts around its pages.
    QList<QObject*> queue{top};
    while (!queue.isEmpty()) {
        QObject* o = queue.takeFirst();
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w != top && w->objectName() == name)
            return w;
        // The panel itself has been compared by name just above, so it can be found; only its
        // children are left out.
        if (o != top && (qobject_cast<SelectDataFiles*>(o) || qobject_cast<XafsFileSelect*>(o)))
            continue;
        queue << o->children();
    }
    return nullptr;
}
}

// QtTest runs just the private slots as tests. The table and row helpers stay outside that section
// so that they aren't taken for tests themselves.
class TestBodyForm : public QObject {
    Q_OBJECT

    void addTable()
    {
        // The columns must have the same order and types as the values streamed in below.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("parent");
        // Kept apart from the text because a null and an empty QString compare equal, so the text
        // column alone would lose the difference between "not checked" and "must be empty".
        QTest::addColumn<bool>("hasText");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tr");
        QTest::addColumn<int>("checked");
        QTest::addColumn<int>("readOnly");
        QTest::addColumn<int>("align");
        // In the order minimum width, minimum height, maximum width, maximum height; checkRow()
        // reads them by index.
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QString>("toolTip");
        for (const W& w : formTable())
            QTest::newRow(w.name) << QString(w.name) << QString(w.cls) << QString(w.parent)
                                  << bool(w.text) << QString::fromUtf8(w.text) << w.tr
                                  << w.checked << w.readOnly << w.align
                                  << QList<int>{w.minW, w.minH, w.maxW, w.maxH}
                                  << QString::fromUtf8(w.toolTip);
    }

    // Shared by all tests and filled once in initTestCase().
    TsvTranslator ja;
    // Both are null until initTestCase() builds them, so deleting them is harmless if it ends
    // early.
    Form* enForm = nullptr;
    Form* jaForm = nullptr;

    // Checks the current data row on one form. Pass null for the English form; with a translator,
    // the expected texts and tooltips come from its table. A failed check returns from here, which
    // ends the row, since the calling tests do nothing else.
    void checkRow(Form& form, const TsvTranslator* ja)
    {
        QFETCH(QString, name);
        QFETCH(QString, cls);
        QFETCH(QString, parent);
        QFETCH(bool, hasText);
        QFETCH(QString, text);
        QFETCH(bool, tr);
        QFETCH(int, checked);
        QFETCH(int, readOnly);
        QFETCH(int, align);
        QFETCH(QList<int>, sizes);
        QFETCH(QString, toolTip);

        QWidget* w = formWidget(&form, name);
        QVERIFY2(w, qPrintable(name));
        // An exact class name, not a base class: a promoted widget such as ImgDispA must really
        // have been created as that class.
        QCOMPARE(QString(w->metaObject()->className()), cls);
        QVERIFY(w->parentWidget());
        QCOMPARE(w->parentWidget()->objectName(), parent);

        if (hasText && cls != QLatin1String("VPushButton")) {
            QString expected = text;
            // Three cases: "Clear" is looked up in the TSV, the setting "50" has tr false and
            // stays, and the empty text of BoxSize is skipped because there is nothing to
            // translate.
            if (ja && tr && !text.isEmpty()) {
                // Every label of the form has its Japanese wording.
                QVERIFY2(ja->texts.contains(text), qPrintable(text));
                expected = ja->texts.value(text);
            }
            QCOMPARE(textOf(w), expected);
        }
        if (checked != NA) {
            auto* b = qobject_cast<QAbstractButton*>(w);
            // Without isCheckable(), an ordinary push button would pass as "off".
            QVERIFY(b && b->isCheckable());
            QCOMPARE(b->isChecked(), checked == 1);
        }
        // The cast relies on the table: only edit() sets this field, so the widget is a line edit.
        if (readOnly != NA)
            QCOMPARE(qobject_cast<QLineEdit*>(w)->isReadOnly(), readOnly == 1);
        if (align != NA) {
            Qt::Alignment a;
            if (auto* e = qobject_cast<QLineEdit*>(w))
                a = e->alignment();
            else
                a = qobject_cast<QLabel*>(w)->alignment();
            // Other flags are masked out, so that just the horizontal and vertical parts count.
            // RightV, for instance, is 2 + 128 = 130.
            QCOMPARE(int(a & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)), align);
        }
        if (sizes[0] != NA)
            QVERIFY2(w->minimumWidth() >= sizes[0], qPrintable(QString::number(w->minimumWidth())));
        if (sizes[1] != NA)
            QVERIFY(w->minimumHeight() >= sizes[1]);
        if (sizes[2] != NA)
            QCOMPARE(w->maximumWidth(), sizes[2]);
        if (sizes[3] != NA)
            QCOMPARE(w->maximumHeight(), sizes[3]);
        // A tooltip missing from the TSV yields an empty expected value, so the Japanese check
        // fails instead of accepting the English text.
        if (!toolTip.isEmpty())
            QCOMPARE(w->toolTip(), ja ? ja->texts.value(toolTip) : toolTip);
    }

private slots:
    // The English form has to be built before the translator is installed, the Japanese one while
    // it is active. Form doesn't react to a language change, so its Japanese texts remain after
    // the translator is removed. The removal is needed because later tests build forms of their
    // own and expect English.
    void initTestCase()
    {
        QVERIFY(ja.loadTsv(tsvPath()));
        enForm = new Form;
        QCoreApplication::installTranslator(&ja);
        jaForm = new Form;
        QCoreApplication::removeTranslator(&ja);
    }

    void cleanupTestCase()
    {
        delete enForm;
        delete jaForm;
    }

    // QtTest calls this before every test and every data row, so no row sees settings left behind
    // by another.
    void init()
    {
        // The cast assigns the Cfg part of the global object alone, giving each test default
        // settings.
        static_cast<Cfg&>(globalCfg) = Cfg();
        // analyzer2ButtonFollowsTheSwitch() turns this on, and bodyOverridesOfTheForm() relies on
        // it being off.
        showAnalyzer2Button = false;
    }

    void widgets_data() { addTable(); }
    void widgets() { checkRow(*enForm, nullptr); }

    void widgetsTranslated_data() { addTable(); }
    void widgetsTranslated() { checkRow(*jaForm, &ja); }

    void windowActionsAndPages()
    {
        // A form of its own, because the end of this test switches a radio button and the shared
        // forms must keep their initial state.
        Form form;
        QCOMPARE(form.objectName(), QString("Body"));
        QCOMPARE(form.windowTitle(), QString("Lumora"));
        QCOMPARE(form.size(), QSize(1116, 1097));
        QCOMPARE(form.menuBar(), form.menubar);
        QVERIFY(form.menubar->actions().isEmpty());

        const QList<QPair<QAction*, QString>> actions = {
            {form.actionSave_Img_Data, "Save Img/Data"},
            {form.actionSave_Proc_Data, "Save Proc. Data"},
            {form.actionDeGlitch, "DeGlitch"},
            {form.actionExtra, "Extra"}};
        for (const auto& a : actions) {
            QCOMPARE(a.first->text(), a.second);
            QVERIFY(a.first->associatedObjects().isEmpty());  // in no menu
        }

        QCOMPARE(form.ToolBox->count(), 4);
        // The page names don't follow the visible order: page_5 comes second and page_4 third. The
        // order of this list is what counts.
        const QList<QWidget*> pages = {form.page_3, form.page_5, form.page_4, form.page};
        const QStringList titles = {"Save Img/Data", "Save Proc. Data", "DeGlitch", "Extra"};
        for (int i = 0; i < 4; i++) {
            QCOMPARE(form.ToolBox->widget(i), pages[i]);
            QCOMPARE(form.ToolBox->itemText(i), titles[i]);
        }
        QCOMPARE(form.ToolBox->currentIndex(), 0);

        QStringList items;
        for (int i = 0; i < form.SuggestingEdge->count(); i++)
            items << form.SuggestingEdge->itemText(i);
        QCOMPARE(items, QStringList({"K", "L1", "L2", "L3"}));
        QCOMPARE(form.SuggestingEdge->currentIndex(), 0);
        QCOMPARE(form.PosSelect->count(), 0);
        QVERIFY(!form.UseDBLNormOnAnal->isTristate());
        QCOMPARE(form.SeekBar->orientation(), Qt::Horizontal);
        QCOMPARE(form.Prev->arrowType(), Qt::LeftArrow);
        QCOMPARE(form.Next->arrowType(), Qt::RightArrow);
        // The vertical button should want the size of an ordinary button turned by a quarter: a
        // hint of 80 x 24 becomes 24 x 80. Since the hint depends on the text, this also stands in
        // for the text check that checkRow() leaves out for this class.
        QCOMPARE(form.CBarAll->sizeHint(), QPushButton("B").sizeHint().transposed());

        // The three spectrum kinds exclude each other, apart from the display radios.
        form.SaveAsRaw->setChecked(true);
        QVERIFY(!form.SaveAsNormalizedXAFS->isChecked());
        // Radio buttons exclude each other within one parent. ShowData lives in frame_8 and the
        // three kinds in "widget", so the click above must not touch it.
        QVERIFY(form.ShowData->isChecked());
    }

    void gridPlacesAndBuildOrder()
    {
        Form form;
        // Gives row, column, row span and column span of a widget in the central grid.
        auto place = [&](QWidget* w) {
            int r, c, rs, cs;
            form.gridLayout->getItemPosition(form.gridLayout->indexOf(w), &r, &c, &rs, &cs);
            return QList<int>{r, c, rs, cs};
        };
        // The top area spans all three columns of row 0; the others take one cell each in rows 1
        // and 2.
        QCOMPARE(place(form.frame001), QList<int>({0, 0, 1, 3}));
        QCOMPARE(place(form.frame_3), QList<int>({1, 0, 1, 1}));
        QCOMPARE(place(form.frame_11), QList<int>({1, 1, 1, 1}));
        QCOMPARE(place(form.frame_10), QList<int>({2, 0, 1, 1}));
        QCOMPARE(place(form.frame_9), QList<int>({2, 1, 1, 1}));

        // The areas are built in this order, which is also the focus chain.
        QStringList areas;
        // children() lists direct children in the order they were added, so creating, raising or
        // lowering an area in another order shows up here. The cast drops the layout and anything
        // else that isn't a frame.
        for (QObject* o : form.centralwidget->children())
            if (qobject_cast<QFrame*>(o))
                areas << o->objectName();
        QCOMPARE(areas, QStringList({"frame_11", "frame_10", "frame_9", "frame_3", "frame001"}));

        // The data-file area: I1 panel across the top, I0 panel under it.
        auto place7 = [&](QWidget* w) {
            int r, c, rs, cs;
            form.gridLayout_19->getItemPosition(form.gridLayout_19->indexOf(w), &r, &c, &rs, &cs);
            return QList<int>{r, c, rs, cs};
        };
        QCOMPARE(place7(form.SelectI1Files), QList<int>({0, 0, 1, 12}));
        // From here on only the row is compared, leaving the columns free to change, except for
        // the two frames at the end.
        QCOMPARE(place7(form.UseI0)[0], 2);
        QCOMPARE(place7(form.SelectI0Files)[0], 2);
        QCOMPARE(place7(form.FluoType)[0], 4);
        QCOMPARE(place7(form.TotalI0ofI1XAFS)[0], 4);
        QCOMPARE(place7(form.NewDMut)[0], 5);
        QCOMPARE(place7(form.TotalI0ofI0XAFS)[0], 5);
        // Column 15, rows 0 to 4; frame_16 follows directly below it in row 5.
        QCOMPARE(place7(form.frame_4), QList<int>({0, 15, 5, 1}));
        QCOMPARE(place7(form.frame_16), QList<int>({5, 15, 1, 1}));
    }

    // The constructor changes only what it should of the form.
    void bodyOverridesOfTheForm_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::newRow("english") << false;
        QTest::newRow("japanese") << true;
    }
    void bodyOverridesOfTheForm()
    {
        QFETCH(bool, japanese);
        // Must come before Body is built, because the constructor sets the texts compared below.
        if (japanese)
            QCoreApplication::installTranslator(&ja);
        // The expected text in the current language. A text the TSV lacks becomes an empty string,
        // so the comparison fails rather than passing in English.
        auto t = [&](const char* s) {
            return japanese ? ja.texts.value(QString::fromUtf8(s)) : QString::fromUtf8(s);
        };
        {
            // The extra block destroys the window before the translator is removed, so Body never
            // sees the language change back.
            Body body;
            // The form alone has "B" on this button; here the hint must match the longer text,
            // again turned by a quarter.
            QCOMPARE(body.CBarAll->sizeHint(), QPushButton(t("Set All")).sizeHint().transposed());
            QCOMPARE(body.SelectI1Files->Select->text(), t("I1 Data"));
            QCOMPARE(body.SelectI0Files->Select->text(), t("I0 Data"));
            QCOMPARE(body.xafsView->windowTitle(), t("Spectrum at the position"));
            QCOMPARE(body.bgFileSelect.windowTitle(), t("BG File"));
            QCOMPARE(body.bgView.windowTitle(), t("BG Specturm"));
            QCOMPARE(body.windowTitle(), t("Lumora"));
            QCOMPARE(body.saveEachDialog->nameFilters(),
                     QStringList({t("XAFS Spectra (*.dat)"), t("Any Files (* *.*)")}));
            // Settings stay as they are in both languages.
            QCOMPARE(body.SuggestingEeV->text(), QString("8984.36"));
            QCOMPARE(body.SuggestingElm->text(), QString("Cu"));
            QCOMPARE(body.DPreE->text(), QString("-20"));
            QCOMPARE(body.DarkExpTime->text(), QString("50"));
            QCOMPARE(body.PosLbl->text(), QString("A00"));
            QCOMPARE(body.DeGlitchRatio->text(), QString("0.1"));
            QVERIFY(body.OddSquare->isChecked());
            QVERIFY(body.UseI0->isChecked());
            // isHidden() tells whether the button itself was hidden. The window is never shown, so
            // isVisible() would be false for every widget and prove nothing.
            QVERIFY(body.ShowAnalyzer2->isHidden());
        }
        if (japanese)
            QCoreApplication::removeTranslator(&ja);
    }

    void analyzer2ButtonFollowsTheSwitch()
    {
        // Has to be set before Body is built; init() switches it off again before the next test.
        showAnalyzer2Button = true;
        Body body;
        QVERIFY(!body.ShowAnalyzer2->isHidden());
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in a .cpp file, and
// its generated code needs the full class definition.
LUMORA_TEST_MAIN(TestBodyForm)
#include "tst_BodyForm.moc"
