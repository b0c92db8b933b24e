// The analyzer's element page: the element rows and their maps, the row groups, the
// display choice of the element maps, and the correlation with a stored standard.
#include "Analyzer.h"

#include <QButtonGroup>
#include <QDebug>
#include <cmath>

#include "EdgeTable.h"
#include "ElemCtrl.h"
#include "TextUtils.h"
#include "XafsView.h"

namespace {
// The maps are children of their row, found by these object names.
QString mapObjectName(int kind)
{
    return QStringLiteral("elemMap%1").arg(kind);
}

// Display index of the element radios to the map kind; -1 for the correlation maps.
const int kKindOfDispMode[9] = {0, 1, -1, -1, 2, 3, 4, 5, 6};

// Kind k is both the suffix of the object name and the index into mapNames, so the order of that
// list decides which map gets which name. A map that is not found is skipped.
void renameMaps(ElemCtrl* row)
{
    for (int k = 0; k < row->mapNames.size(); k++)
        if (auto* m = row->findChild<Analyzed2DRes*>(mapObjectName(k),
                                                     Qt::FindDirectChildrenOnly))
            m->name = row->mapNames.at(k);
}

// The seven maps of a new row; deleting the row deletes them.
void makeRowMaps(ElemCtrl* row)
{
    for (int k = 0; k < row->mapNames.size(); k++) {
        auto* m = new Analyzed2DRes(row->mapNames.at(k));
        m->setObjectName(mapObjectName(k));
        m->setParent(row);
    }
    // setName writes the Name field before it renames: read the names afterwards.
    QObject::connect(row->Name, &QLineEdit::textChanged, row, [row] { renameMaps(row); },
                     Qt::QueuedConnection);
}
}

void Analyzer::setupElemPage()
{
    corAboveTh = false;
    // Outside a scan this runs recomputeCorMaps and so emits changedSelection before
    // elemsDispGroup exists. While elems is empty, elemsSelectedMap returns before it touches the
    // group.
    setCorTh(0.999);

    connect(SetSTD, &QPushButton::clicked, this, &Analyzer::setElemsStd);
    connect(this, &Analyzer::setNewCorrelation, this, &Analyzer::setCorrelation);
    connect(CorTh, &QLineEdit::editingFinished, this, &Analyzer::newCorTh);
    connect(ReCalcCor, &QPushButton::clicked, this, &Analyzer::recalcCorMap);
    connect(AElemNames, &QLineEdit::editingFinished, this, &Analyzer::newElems);

    elemsDispGroup = new QButtonGroup(this);
    // The position in this list is the display mode and the index into kKindOfDispMode, so both
    // have to change together: ShowElemsMutPlus at 4 gives kind 2.
    elemsDispRadios = {ShowElemsDMut0,    ShowElemsDMutN,    ShowElemsCorr,
                       ShowElemsCorrTh,   ShowElemsMutPlus,  ShowElemsMutMinus,
                       ShowElemsDE,       ShowElemsROI,      ShowElemsNROI};
    for (QAbstractButton* b : std::as_const(elemsDispRadios))
        elemsDispGroup->addButton(b);
    ShowElemsDMut0->setChecked(true);
    connect(elemsDispGroup, &QButtonGroup::buttonClicked, this, &Analyzer::changedSelection);
    mainTargetGroup = nullptr;
    showGroup = nullptr;
}

// Refreshes the map's name from the row on each lookup, so a caller gets the current name even
// before the queued renameMaps has run.
Analyzed2DRes* Analyzer::elemMap(int row, int kind) const
{
    if (row < 0 || row >= elems.size() || kind < 0 || kind >= ElemCtrl::mapKinds.size())
        return nullptr;
    ElemCtrl* r = elems.at(row);
    auto* m = r->findChild<Analyzed2DRes*>(mapObjectName(kind), Qt::FindDirectChildrenOnly);
    if (m)
        m->name = r->mapNames.value(kind);
    return m;
}

// Builds every row anew from the text field, even for an element that was already there; ratios,
// standards and maps of the old rows are not carried over.
void Analyzer::newElems()
{
    // The running scan stamps into the rows' maps.
    if (contAccess) {
        qDebug() << "element rows not rebuilt while a 2D analysis runs";
        return;
    }
    if (mainTargetGroup)
        mainTargetGroup->deleteLater();
    mainTargetGroup = new QButtonGroup(this);
    if (showGroup)
        showGroup->deleteLater();
    showGroup = new QButtonGroup(this);
    connect(showGroup, &QButtonGroup::buttonClicked, this, &Analyzer::changedSelection);
    // deleteLater keeps the rows alive until the event loop runs again, so they leave the layout,
    // the screen and the list at once; otherwise a repaint in between would still find them.
    for (ElemCtrl* row : std::as_const(elems)) {
        AElemBaseLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    elems.clear();

    QString text = AElemNames->text();
    // Commas and blanks both separate: "Fe, Cu-L3" gives "Fe" and "Cu-L3". An empty field still
    // splits into one empty item, which the loop skips.
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    const QStringList items = text.simplified().split(QLatin1Char(' '));
    for (const QString& item : items) {
        if (item.isEmpty())
            continue;
        const int dash = int(item.indexOf(QLatin1Char('-')));
        QString symbol = item, edgeName = QStringLiteral("K");
        if (dash > 0) {
            // "Cu-L3" gives symbol "Cu" and edge "L3"; plain "Fe" keeps edge K and is labelled
            // "Fe-K". A leading dash does not split, so it stays in the symbol.
            symbol = item.left(dash);
            edgeName = item.mid(dash + 1);
        }
        const int z = elementZOf(symbol);
        if (z <= 0)
            continue;
        auto* row = new ElemCtrl;
        row->setElement(z, edgeIndexOfName(edgeName),
                        QStringLiteral("%1-%2").arg(symbol, edgeName));
        makeRowMaps(row);
        elems << row;
    }

    // Selection sort by ascending z with at most one swap per position. Rows of equal z can change
    // their order: Cu-K, Cu-L3, Fe-K becomes Fe-K, Cu-L3, Cu-K.
    if (SortByANo->isChecked() && elems.size() >= 2) {
        for (int p = 0; p + 1 < elems.size(); p++) {
            int best = p;
            for (int q = p + 1; q < elems.size(); q++)
                if (elems.at(q)->z < elems.at(best)->z)
                    best = q;
            if (best != p)
                elems.swapItemsAt(p, best);
        }
    }

    // The button ids are row indices, which elemsSelectedMap relies on when it reads checkedId, so
    // they are given only after the sort has settled the order.
    for (int i = 0; i < elems.size(); i++) {
        ElemCtrl* row = elems.at(i);
        AElemBaseLayout->addWidget(row, i, 0);
        mainTargetGroup->addButton(row->MainTarget, i);
        showGroup->addButton(row->Show, i);
    }
    // Grouped first: two radios of one row are exclusive until they join their groups.
    if (!elems.isEmpty()) {
        elems.first()->MainTarget->setChecked(true);
        elems.first()->Show->setChecked(true);
    }
    if (xafsView())
        xafsView()->update();
    // setChecked does not emit buttonClicked, so the new selection has to be announced here.
    emit changedSelection();
}

void Analyzer::setTargetElements(QString elements)
{
    AElemNames->setText(elements);
    // setText does not emit editingFinished, so the rebuild is called directly.
    newElems();
}

void Analyzer::setElemsStd()
{
    // The running scan stamps with the standards of its start.
    if (contAccess) {
        qDebug() << "standard ratios not set while a 2D analysis runs";
        return;
    }
    // Unused rows get a standard too, so ticking Use later finds one in place.
    for (ElemCtrl* row : std::as_const(elems))
        row->setStdRatio(row->ratio);
    recalcCorMap();
}

// The result depends on the proportions of the lists, not their scale: ratios 1, 2 against
// standards 2, 4 give a = 5, b = 20, c = 10 and 10 / sqrt(100) = 1. Surplus entries of the longer
// list are ignored.
double Analyzer::cosineCorrelation(const QList<double>& ratios, const QList<double>& stds,
                                   bool* computed)
{
    double a = 0, b = 0, c = 0;
    for (int i = 0; i < ratios.size() && i < stds.size(); i++) {
        const double r = std::isfinite(ratios.at(i)) ? ratios.at(i) : 0.0;
        const double s = stds.at(i);
        a += r * r;
        b += s * s;
        c += r * s;
    }
    const bool ok = a > 0 && b > 0;
    if (computed)
        *computed = ok;
    return ok ? c / std::sqrt(a * b) : 0.0;
}

// The result travels by signal to setCorrelation. When none can be computed, as with no row in
// use, nothing is emitted and the last correlation stays shown.
void Analyzer::calcCorrelation()
{
    QList<double> r, s;
    for (const ElemCtrl* row : std::as_const(elems)) {
        if (!row->Use->isChecked())
            continue;
        r << row->ratio;
        s << row->stdRatio;
    }
    bool ok = false;
    const double cor = cosineCorrelation(r, s, &ok);
    if (ok)
        emit setNewCorrelation(cor);
}

// recomputeCorMaps does not check for a running scan itself, so calls from the button and from
// setElemsStd pass through this guard.
void Analyzer::recalcCorMap()
{
    // The running scan still stamps both maps.
    if (contAccess) {
        qDebug() << "correlation maps not recomputed while a 2D analysis runs";
        return;
    }
    recomputeCorMaps();
}

void Analyzer::recomputeCorMaps()
{
    AnalyzeCond ac = elemsCorMap.ac;
    ac.rewind();
    const bool haveRows = !elems.isEmpty();
    if (haveRows) {
        // Afresh: the colour range and the surface sums hold only the new values.
        const int no = elemsCorMap.no, noTh = elemsCorThMap.no;
        // The no values are carried across setAnalyzeCond, so both maps keep the ones they had.
        elemsCorMap.setAnalyzeCond(ac);
        elemsCorThMap.setAnalyzeCond(ac);
        elemsCorMap.no = no;
        elemsCorThMap.no = noTh;
    }
    QList<const Analyzed2DRes*> nMaps;
    QList<double> stds;
    // Both lists grow together, so index j means the same row in each. Kind 1 is the N map; a
    // missing one stays in as null and counts as ratio 0.
    for (int i = 0; i < elems.size(); i++) {
        if (!elems.at(i)->Use->isChecked())
            continue;
        nMaps << elemMap(i, 1);
        stds << elems.at(i)->stdRatio;
    }
    const double span = double(ac.y1) - ac.y0;
    QList<double> ratios(nMaps.size(), 0.0);
    // The first position is handled before next() is called. A continue in this loop jumps to the
    // condition, so skipped points still advance ac.
    do {
        if (ac.newLine)
            setProgress(span != 0 ? (ac.iy - ac.y0) / span * 100 : 0.0);
        // The scan stamps only points inside the image.
        if (!haveRows || ac.ix < 0 || ac.iy < 0 || ac.ix >= ac.width || ac.iy >= ac.height)
            continue;
        for (int j = 0; j < nMaps.size(); j++)
            ratios[j] = nMaps.at(j) ? nMaps.at(j)->valueAt(ac.ix, ac.iy) : 0.0;
        const double cor = cosineCorrelation(ratios, stds);
        elemsCorMap.setData(ac.ix, ac.iy, ac.hw, ac.vw, cor);
        // The threshold itself is kept: with corTh 0.999, a correlation of 0.9995 is stored as it
        // is and 0.998 becomes 0.
        elemsCorThMap.setData(ac.ix, ac.iy, ac.hw, ac.vw, cor >= corTh ? cor : 0.0);
    } while (ac.next());
    setProgress(100);
    elemsCorMap.genImg();
    elemsCorThMap.genImg();
    emit changedSelection();
}

void Analyzer::newCorTh()
{
    setCorTh(finiteNumber(CorTh->text()));
}

void Analyzer::setCorTh(double th)
{
    // The field shows six significant digits while corTh keeps the full value until the field is
    // edited.
    CorTh->setText(QString::number(th, 'g', 6));
    corTh = th;
    // A running scan recomputes the maps at its end.
    if (!contAccess)
        recomputeCorMaps();
}

// A nested call stores its value but leaves the widgets alone.
void Analyzer::setCorrelation(double cor)
{
    correlation = cor;
    if (inSetCorrelation)
        return;
    inSetCorrelation = true;
    ElemsCorrelation->setText(QString::number(cor, 'g', 6));
    const bool above = cor > corTh;
    // The style sheet is replaced only when the value changes sides; corAboveTh remembers the side
    // shown. A value equal to the threshold is not above it.
    if (above != corAboveTh) {
        ElemsCorrelation->setStyleSheet(above
                                            ? QStringLiteral("background-color: rgb(211, 255, 241);")
                                            : QStringLiteral("background-color: rgb(176, 192, 192);"));
        corAboveTh = above;
    }
    inSetCorrelation = false;
}

// A name wins over a number, and the first of equal names is taken. Text that is neither gives row
// 0, even with no rows, and a number is returned unchecked, so callers must test the range.
int Analyzer::elemRowOf(const QString& nameOrIndex) const
{
    for (int i = 0; i < elems.size(); i++)
        if (elems.at(i)->Name->text() == nameOrIndex)
            return i;
    bool ok = false;
    const int i = nameOrIndex.toInt(&ok, 10);
    return ok ? i : 0;
}

void Analyzer::selectElemsTarget(const QString& nameOrIndex)
{
    const int i = elemRowOf(nameOrIndex);
    if (i < 0 || i >= elems.size())
        return;
    elems.at(i)->MainTarget->setChecked(true);
    emit changedSelection();
}

// The signal goes out even when the index fits no row, unlike in selectElemsTarget, which returns
// silently.
void Analyzer::selectElemsShow(const QString& nameOrIndex)
{
    const int i = elemRowOf(nameOrIndex);
    if (i >= 0 && i < elems.size())
        elems.at(i)->Show->setChecked(true);
    emit changedSelection();
}

void Analyzer::setElemUse(const QString& nameOrIndex, bool f)
{
    const int i = elemRowOf(nameOrIndex);
    if (i >= 0 && i < elems.size())
        elems.at(i)->Use->setChecked(f);
}

// Takes names only, with no fallback to an index or to row 0; all rows of that name are set.
void Analyzer::setElemROI(const QString& name, double start, double end)
{
    for (ElemCtrl* row : std::as_const(elems)) {
        if (row->Name->text() != name)
            continue;
        row->setRoiStart(start);
        row->setRoiEnd(end);
    }
}

void Analyzer::setElemThDMut(const QString& name, double th)
{
    for (ElemCtrl* row : std::as_const(elems))
        if (row->Name->text() == name)
            row->setThDMut(th);
}

void Analyzer::setElemNoNeg(const QString& name, bool f)
{
    for (ElemCtrl* row : std::as_const(elems))
        if (row->Name->text() == name)
            row->NoNeg->setChecked(f);
}

void Analyzer::setElemsDE(double dE)
{
    for (ElemCtrl* row : std::as_const(elems))
        row->setPrePostDE(dE);
}

void Analyzer::selectElemsDispMode(int mode)
{
    // setChecked, not click(): the group's buttonClicked would signal a second time.
    if (mode >= 0 && mode < elemsDispRadios.size())
        elemsDispRadios.at(mode)->setChecked(true);
    emit changedSelection();
}

void Analyzer::setSortByANo(bool f)
{
    // No rebuild is started here; newElems reads the box when it next builds the rows.
    SortByANo->setChecked(f);
}

Analyzed2DRes* Analyzer::elemsSelectedMap(Analyzed2DRes* soFar)
{
    if (!ShowResElemsA->isChecked() || elems.isEmpty())
        return soFar;
    // With no radio checked the lookup of a null button gives -1, and the choice made so far
    // stands.
    const int mode = int(elemsDispRadios.indexOf(elemsDispGroup->checkedButton()));
    if (mode < 0)
        return soFar;
    if (mode == 2)
        return &elemsCorMap;
    if (mode == 3)
        return &elemsCorThMap;
    const int shown = showGroup ? showGroup->checkedId() : -1;
    // Mode 7 with row 1 shown gives kind 5, the ROI map of that row. The correlation modes, whose
    // table entry is -1, have returned above; with no row shown, elemMap gets -1 and returns null.
    Analyzed2DRes* m = elemMap(shown, kKindOfDispMode[mode]);
    return m ? m : soFar;
}

void Analyzer::elemsColorScale(bool fixed, double dMin, double dMax, bool ul, double ulV)
{
    // Rendered once per map; the bar ends with the last element map's range.
    Analyzed2DRes* last = nullptr;
    for (int e = 0; e < elems.size(); e++) {
        for (Analyzed2DRes* m : elemRowMaps(e)) {
            m->setScaleSettings(fixed, dMin, dMax, ul, ulV);
            last = m;
        }
    }
    // Without rows the colour bar is left as it was.
    if (last)
        last->showRangeOnColorBar();
}
