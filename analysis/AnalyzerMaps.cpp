// The analyzer's result maps: colour scales, the process-maps page and its captures.
#include <QButtonGroup>
#include <QDebug>
#include <cmath>

#include "Analyzer.h"
#include "LCFReference.h"
#include "TextUtils.h"

namespace {
// Six significant digits survive: 0.12345678 is written as 0.123457. The limits are read back from
// the field text, so a setter's number takes effect in this rounded form.
QString g6(double v)
{
    return QString::number(v, 'g', 6);
}

// Pairs a map with the range it is drawn in: the dMut limits when dMutRange is set, the ratio
// limits otherwise. The pointer is not owned and may be null.
struct ScaledMap
{
    Analyzed2DRes* map;
    bool dMutRange;
};
}

double Analyzer::ratioScaleMin() const { return finiteNumber(RatioScaleMin->text()); }
double Analyzer::ratioScaleMax() const { return finiteNumber(RatioScaleMax->text()); }
double Analyzer::dMutScaleMin() const { return finiteNumber(DMutScaleMin->text()); }
double Analyzer::dMutScaleMax() const { return finiteNumber(DMutScaleMax->text()); }

// Call it once per Analyzer: a second call would add every connection again, and one click on
// AskProcessMaps would then run processMaps twice.
void Analyzer::setupProcessMapsPage()
{
    // The colour-scale controls; the slot ignores the toggled state.
    connect(SelRatio, &QRadioButton::toggled, this, [this] { colorScaleChanged(); });
    connect(FixedScale, &QCheckBox::toggled, this, [this] { colorScaleChanged(); });
    connect(UseUpperLimit, &QCheckBox::toggled, this, [this] { colorScaleChanged(); });
    // editingFinished comes from the user pressing Return or leaving the field, not from setText,
    // which is why the limit setters below call colorScaleChanged themselves.
    for (QLineEdit* e : {DMutScaleMax, DMutScaleMin, RatioScaleMax, RatioScaleMin, UpperLimitV})
        connect(e, &QLineEdit::editingFinished, this, &Analyzer::colorScaleChanged);

    for (EShiftMapDialog* d : {&map1Dialog, &map2Dialog}) {
        d->setFileMode(QFileDialog::ExistingFile);
        d->setAcceptMode(QFileDialog::AcceptOpen);
    }
    // show() returns at once; the chosen name arrives later through fileSelected.
    connect(SelMap1, &QPushButton::clicked, &map1Dialog, &QWidget::show);
    connect(SelMap2, &QPushButton::clicked, &map2Dialog, &QWidget::show);
    connect(&map1Dialog, &QFileDialog::fileSelected, this, &Analyzer::map1FileSelected);
    connect(&map2Dialog, &QFileDialog::fileSelected, this, &Analyzer::map2FileSelected);
    connect(CaptureAsMap1, &QPushButton::clicked, this, &Analyzer::captureAsMap1);
    connect(CaptureAsMap2, &QPushButton::clicked, this, &Analyzer::captureAsMap2);
    connect(AskProcessMaps, &QPushButton::clicked, this, &Analyzer::processMaps);
}

// Reads the controls once and hands the same values to the LCF maps, the analysis maps and the
// element maps, so that they cannot disagree on a setting.
void Analyzer::colorScaleChanged()
{
    const bool fixed = FixedScale->isChecked();
    const double dMin = dMutScaleMin(), dMax = dMutScaleMax();
    const double rMin = ratioScaleMin(), rMax = ratioScaleMax();
    const bool ul = UseUpperLimit->isChecked();
    const double ulV = finiteNumber(UpperLimitV->text());

    QList<ScaledMap> order;
    for (int r = 0; r < lcfRefs.size(); r++) {
        order << ScaledMap{lcfRefMap(r, 0), true};
        // A row's map 0 takes the dMut range and its map 1, present only in rows with more than
        // one map, the ratio range.
        if (lcfRefs.at(r)->maps.size() > 1)
            order << ScaledMap{lcfRefMap(r, 1), false};
    }
    order << ScaledMap{&zansaMap, true} << ScaledMap{&dEdgeMap, true}
          << ScaledMap{&dMutMap, true} << ScaledMap{&restMap, true}
          << ScaledMap{&ratiMap, false};
    // Each map is rendered once with its three settings in place, and the colour bar ends
    // with the range of the last map, as after one setter call per setting.
    Analyzed2DRes* last = nullptr;
    for (const ScaledMap& m : order) {
        if (!m.map)
            continue;
        if (m.dMutRange)
            m.map->setScaleSettings(fixed, dMin, dMax, ul, ulV);
        else
            m.map->setScaleSettings(fixed, rMin, rMax, ul, ulV);
        last = m.map;
    }
    // ratiMap closes the list and its address is never null, so the bar ends on the ratio range.
    // Reordering the list changes what the bar shows.
    if (last)
        last->showRangeOnColorBar();
    elemsColorScale(fixed, dMin, dMax, ul, ulV);
    // Emitted last, so that a directly connected receiver finds the new settings already in place.
    emit changedSelection();
}

// A change of the box already runs colorScaleChanged through toggled; the explicit call refreshes
// the maps also when the box was in state f before.
void Analyzer::setFixedScale(bool f)
{
    FixedScale->setChecked(f);
    colorScaleChanged();
}

void Analyzer::setUseUpperLimit(bool f)
{
    UseUpperLimit->setChecked(f);
    colorScaleChanged();
}

// Setting both limits takes two calls, and the maps are rendered in between with one new and one
// old limit.
void Analyzer::setDMutScaleMin(double v)
{
    DMutScaleMin->setText(g6(v));
    colorScaleChanged();
}

void Analyzer::setDMutScaleMax(double v)
{
    DMutScaleMax->setText(g6(v));
    colorScaleChanged();
}

void Analyzer::setRatioScaleMin(double v)
{
    RatioScaleMin->setText(g6(v));
    colorScaleChanged();
}

void Analyzer::setRatioScaleMax(double v)
{
    RatioScaleMax->setText(g6(v));
    colorScaleChanged();
}

void Analyzer::setUpperLimitV(double v)
{
    UpperLimitV->setText(g6(v));
    colorScaleChanged();
}

// If the header does not come back valid, the field keeps the name it had.
void Analyzer::mapFileSelected(const QString& fname, Analyzed2DRes& map, QLineEdit* nameField)
{
    // The main window answers on a direct connection: the header is filled on return.
    EMPHeader header;
    emit loadMap(fname, map, header);
    if (header.valid)
        nameField->setText(fname);
}

void Analyzer::map1FileSelected(QString fname)
{
    mapFileSelected(fname, eShiftMap1, Map1Name);
}

void Analyzer::map2FileSelected(QString fname)
{
    mapFileSelected(fname, eShiftMap2, Map2Name);
}

void Analyzer::captureInto(Analyzed2DRes& map, QLineEdit* nameField)
{
    // A copy into itself leaves the operand as it is.
    if (Analyzed2DRes* m = selectedMap())
        map.copyFrom(m);
    // Outside the if: with no map selected, the field is simply rewritten with the name the
    // operand already has.
    nameField->setText(map.name);
}

void Analyzer::captureAsMap1()
{
    captureInto(eShiftMap1, Map1Name);
}

void Analyzer::captureAsMap2()
{
    captureInto(eShiftMap2, Map2Name);
}

void Analyzer::processMaps()
{
    if (!eShiftMap1.imageValid || !eShiftMap2.imageValid)
        return;
    AnalyzeCond ac;
    // ac is used straight after the emit, so the receiver has to fill it on a direct connection.
    emit askAnalyzeCond(ac);
    enum Op { Sub, Div, Mask };
    // Subtraction is also the fallback when none of the three buttons is checked.
    const Op op = ProcTypeSub->isChecked()    ? Sub
                  : ProcTypeDiv->isChecked()  ? Div
                  : ProcTypeMask->isChecked() ? Mask
                                              : Sub;
    processedMap.setAnalyzeCond(ac);
    ac.rewind();
    // The first window is computed before next() is asked, so the body runs at least once.
    do {
        const double a = eShiftMap1.windowSum(ac.ix, ac.iy, ac.hw, ac.vw);
        const double b = eShiftMap2.windowSum(ac.ix, ac.iy, ac.hw, ac.vw);
        // Works on window sums, not means. With a = 120 and b = 100, Sub gives 20, Div 1.2 and
        // Mask 120; with b = 0 they give 120, 1 and 0.
        double v = 0;
        switch (op) {
        case Sub:
            v = a - b;
            break;
        case Div:
            v = b == 0 ? 1 : a / b;
            break;
        case Mask:
            v = b > 0 ? a : 0;
            break;
        }
        processedMap.setData(ac.ix, ac.iy, ac.hw, ac.vw, v);
        qDebug() << ac.ix << ac.iy << v << processedMap.valueAt(ac.ix, ac.iy) << ac.hw << ac.vw
                 << processedMap.width() << processedMap.height();
    } while (ac.next());
    // The image is built once, after all windows are in.
    processedMap.genImg();
}
