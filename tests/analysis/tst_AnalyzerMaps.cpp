// The analyzer's result maps: which one the display buttons choose, the colour scales
// written into them, captures, map files and the processed map.
#include "TestCommon.h"

#include "Analyzer.h"
#include "ColorBar.h"
#include "ColorTables.h"
#include "LCFReference.h"

#include <QSignalSpy>
#include <functional>

namespace {
// Collects the debug lines written while it lives.
struct MuteDebug {
    // A Qt message handler is a plain function pointer, so the lambda can't capture an object and
    // the list has to be static. Two of these objects alive at once would share it.
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }
    // This initializer runs before the constructor body, so the handler is swapped first and the
    // list emptied right after. The previous handler is kept for the destructor.
    QtMessageHandler prev = qInstallMessageHandler(
        [](QtMsgType t, const QMessageLogContext&, const QString& m) {
            // Just debug lines are held back for the tests to count; warnings and worse still
            // reach stderr.
            if (t == QtDebugMsg)
                lines() << m;
            else
                fprintf(stderr, "%s\n", qPrintable(m));
        });
    MuteDebug() { lines().clear(); }
    // Being a destructor, this also runs when a failed QCOMPARE returns early from the test, so
    // the handler doesn't leak into later tests. The collected lines stay until the next object
    // clears them.
    ~MuteDebug() { qInstallMessageHandler(prev); }
};

// A w x h map holding f(x, y) at every pixel, rendered when a colour bar is installed.
void fill(Analyzed2DRes& m, int w, int h, const std::function<double(int, int)>& f,
          bool render = true)
{
    AnalyzeCond ac;
    // Half widths of 0 make each scan point a single pixel, so f is stored unchanged for every (x,
    // y).
    ac.set(w, h, 0, 0, QRectF(0, 0, w, h));
    m.setAnalyzeCond(ac);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            m.setData(x, y, 0, 0, f(x, y));
    // Without the rendering step the map has data but no picture, a state that code asking for a
    // rendered map treats differently.
    if (render)
        m.genImg();
}

void fillConst(Analyzed2DRes& m, double v, int w = 6, int h = 6)
{
    // The default 6 x 6 size matches the scan that answerCond() describes.
    fill(m, w, h, [v](int, int) { return v; });
}

// The scan description the main window gives for a 6 x 6 image, hw = vw = 1.
void answerCond(Analyzer& a, int hw = 1)
{
    // The signal carries a reference, and the direct connection runs the lambda before emit
    // returns, so the analyzer can use the filled condition at once. With hw = 1 a 6 x 6 image
    // gives scan points at 1 and 4 on each axis, each covering 3 x 3 pixels.
    QObject::connect(&a, &Analyzer::askAnalyzeCond, &a, [hw](AnalyzeCond& ac) {
        ac.set(6, 6, hw, hw, QRectF(0, 0, 6, 6));
    });
}

// The maps that one pair of scale fields governs: the Max/Min pair for DMut or the pair for Ratio.
// Each reference row contributes its map 0 to the first and its map 1 to the second, and rows
// added before the call are included.
QList<Analyzed2DRes*> scaledMaps(Analyzer& a, bool dMut)
{
    QList<Analyzed2DRes*> l;
    for (LCFReference* r : a.lcfRefs)
        l << r->maps.at(dMut ? 0 : 1);
    if (dMut)
        l << &a.zansaMap << &a.dEdgeMap << &a.dMutMap << &a.restMap;
    else
        l << &a.ratiMap;
    return l;
}
}

class TestAnalyzerMaps : public QObject {
    Q_OBJECT
    ColorBar* bar = nullptr;
private slots:
    // Qt Test calls this before every test function and data row, so each starts with a new bar.
    // Rendering works through the global mainColorBar, which must be set before a map is drawn.
    void init()
    {
        bar = new ColorBar;
        mainColorBar = bar;
    }
    void cleanup()
    {
        // The global is cleared before the bar is deleted, so it never points to a destroyed
        // object. The analyzers are locals of the test functions and are already gone by now.
        mainColorBar = nullptr;
        delete bar;
        bar = nullptr;
    }

    // Walks through the choice in order: the main mode first, then the image button, and for a
    // reference row the image type. The steps build on each other, so their order matters.
    void selectedMapPrecedence()
    {
        Analyzer a;
        QCOMPARE(a.selectedMap(), &a.dEdgeMap);
        // The dEdge map is returned even while empty, so a caller must check for data itself.
        QVERIFY(!a.selectedMap()->hasData());

        LCFReference* r1 = a.lcfRefs.at(1);
        r1->Show->setChecked(true);
        a.SelDMut->setChecked(true);
        QCOMPARE(a.selectedMap(), r1->maps.at(0));
        a.SelRatio->setChecked(true);
        QCOMPARE(a.selectedMap(), r1->maps.at(1));

        // A row added later: its own radio, never the fixed ids.
        a.addNewRef();
        // The four initial rows are 0 to 3, so the new one sits at position 4. Id 4 already
        // belongs to ShowDEdge, so taking the position for a group id would pick the dEdge map
        // here.
        LCFReference* r4 = a.lcfRefs.at(4);
        r4->Show->setChecked(true);
        // Map 1 is expected because SelRatio is still checked from the step before.
        QCOMPARE(a.selectedMap(), r4->maps.at(1));
        a.ShowDEdge->setChecked(true);
        QCOMPARE(a.selectedMap(), &a.dEdgeMap);
        a.ShowZ->setChecked(true);
        QCOMPARE(a.selectedMap(), &a.zansaMap);

        // The residual-absorption maps only once rendered.
        const QList<QPair<QRadioButton*, Analyzed2DRes*>> ra = {
            {a.ShowDMuT, &a.dMutMap}, {a.ShowRest, &a.restMap}, {a.ShowRatio, &a.ratiMap}};
        for (const auto& p : ra) {
            p.first->setChecked(true);
            // Unlike the dEdge and Zansa maps, these three yield null until they have a picture,
            // so callers have to handle a null selection.
            QVERIFY(a.selectedMap() == nullptr);
            fillConst(*p.second, 1);
            QCOMPARE(a.selectedMap(), p.second);
        }

        // Sum Up takes effect through the image group; the main mode is still Sel2DA at this
        // point.
        a.SelZZImgProc1_SumUp->setChecked(true);
        QCOMPARE(a.selectedMap(), &a.sumUpMap);

        // Picks restMap, rendered in the loop above, before leaving the mode. The last check then
        // shows that the image choice survives the trip through Process Maps.
        a.ShowRest->setChecked(true);
        a.SelZZImgProc2_ProcMaps->setChecked(true);
        // ShowProcessedMap is the button checked from the start, so entering the mode shows the
        // processed map first.
        QCOMPARE(a.selectedMap(), &a.processedMap);
        a.ShowMap2->setChecked(true);
        QCOMPARE(a.selectedMap(), &a.eShiftMap2);
        a.ShowMap1->setChecked(true);
        QCOMPARE(a.selectedMap(), &a.eShiftMap1);
        a.Sel2DA->setChecked(true);
        QCOMPARE(a.selectedMap(), &a.restMap);
    }

    // Checks which maps a scale pass writes to, what it writes, and that the others keep their own
    // settings.
    void colorScaleIntoMaps()
    {
        Analyzer a;
        QList<Analyzed2DRes*> all = scaledMaps(a, true) + scaledMaps(a, false);
        QList<Analyzed2DRes*> untouched = {&a.elemsCorMap, &a.elemsCorThMap, &a.sumUpMap,
                                           &a.processedMap, &a.eShiftMap1, &a.eShiftMap2};
        int k = 0;
        for (Analyzed2DRes* m : all + untouched) {
            // Shifts each map by 10, so the data ranges differ. dEdgeMap is sixth in the list and
            // spans 50 to 55, which can't be mistaken for the fixed range 0 to 2.
            const double off = 10 * k++;
            fill(*m, 4, 3, [off](int x, int y) { return off + x + y; });
        }
        a.DMutScaleMin->setText("0");
        a.DMutScaleMax->setText("2");
        a.RatioScaleMin->setText("0");
        a.RatioScaleMax->setText("0.5");
        a.UpperLimitV->setText("7");
        a.UseUpperLimit->setChecked(true);
        a.FixedScale->setChecked(true);

        // Attached after the fields and boxes are set, so the passes those changes may trigger
        // aren't counted.
        QSignalSpy sel(&a, &Analyzer::changedSelection);
        a.colorScaleChanged();
        // One signal for the whole pass, however many maps it rewrites.
        QCOMPARE(sel.count(), 1);
        for (Analyzed2DRes* m : scaledMaps(a, true)) {
            QVERIFY2(m->fixedScale && m->displayMin() == 0 && m->displayMax() == 2,
                     qPrintable(m->name));
            QVERIFY(m->useUpperLimit);
            QCOMPARE(m->upperLimit, 7.0);
        }
        for (Analyzed2DRes* m : scaledMaps(a, false))
            QVERIFY2(m->fixedScale && m->displayMin() == 0 && m->displayMax() == 0.5,
                     qPrintable(m->name));
        for (Analyzed2DRes* m : untouched) {
            QVERIFY2(!m->fixedScale && !m->useUpperLimit, qPrintable(m->name));
            // 1e300 is what these maps held before the pass, so finding it still there shows that
            // setScale() never reached them.
            QCOMPARE(m->fixedMin, 1e300);
        }
        // The last map of the pass leaves its range on the bar.
        QCOMPARE(bar->min, 0.0);
        // The ratio range 0 to 0.5 is left, not the DMut range 0 to 2, so the ratio maps must come
        // after the DMut maps in the pass. Changing that order would change what the bar shows.
        QCOMPARE(bar->max, 0.5);

        // Not fixed: the pictures show their data ranges again.
        a.FixedScale->setChecked(false);
        // With the box off, displayMin() and displayMax() fall back to the range of the data,
        // although the fixed values were written earlier.
        QCOMPARE(a.dEdgeMap.displayMin(), a.dEdgeMap.min);
        QCOMPARE(a.dEdgeMap.displayMax(), a.dEdgeMap.max);
    }

    // The pass renders each map once: the same pictures and the same final colour bar as
    // the three setters one after the other, element maps included.
    void colorScalePassSameAsThreeSetters_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("elements");
        QTest::newRow("fixed") << true << false;
        QTest::newRow("not fixed") << false << false;
        QTest::newRow("fixed, elements") << true << true;
        QTest::newRow("not fixed, elements") << false << true;
    }
    // Uses two analyzers with equal data. One runs the combined pass, the other gets the three
    // setters map by map, and the pictures, settings and final bar must agree.
    void colorScalePassSameAsThreeSetters()
    {
        QFETCH(bool, fixed);
        QFETCH(bool, elements);
        Analyzer a, ref;
        // The order here fixes the order in which the reference maps are rendered, and the last
        // one decides the bar. With elements that is an element map with the DMut range, without
        // them ratiMap.
        auto mapsOf = [elements](Analyzer& an) {
            QList<QPair<Analyzed2DRes*, bool>> l;  // map, dMut range
            for (Analyzed2DRes* m : scaledMaps(an, true))
                l << qMakePair(m, true);
            for (Analyzed2DRes* m : scaledMaps(an, false))
                l << qMakePair(m, false);
            if (elements)
                for (int e = 0; e < an.elems.size(); e++)
                    for (Analyzed2DRes* m : an.elemRowMaps(e))
                        l << qMakePair(m, true);
            return l;
        };
        for (Analyzer* an : {&a, &ref}) {
            // The element rows must exist before mapsOf() is called, since their maps are part of
            // the list it builds.
            if (elements)
                an->setTargetElements(QStringLiteral("Fe Ni"));
            int k = 0;
            for (const auto& m : mapsOf(*an)) {
                // The steps of 0.3 place the maps on different sides of the limits. The first
                // spans -0.21 to 0.4, below the upper limit of 0.9; the fourth spans 0.69 to 1.3
                // and crosses it.
                const double off = 0.3 * k++;
                fill(*m.first, 5, 4, [off](int x, int y) { return off + 0.1 * x - 0.07 * y; });
            }
        }
        a.DMutScaleMin->setText("0.2");
        a.DMutScaleMax->setText("1.5");
        a.RatioScaleMin->setText("-0.1");
        a.RatioScaleMax->setText("0.4");
        a.UpperLimitV->setText("0.9");
        a.UseUpperLimit->setChecked(true);
        a.FixedScale->setChecked(fixed);
        a.colorScaleChanged();

        for (const auto& m : mapsOf(ref)) {
            // The reference path: each setter acts on its own, so the final picture has to come
            // out the same as from the single rendering of the pass.
            m.first->setFixedScale(fixed);
            if (m.second)
                m.first->setScale(0.2, 1.5);
            else
                m.first->setScale(-0.1, 0.4);
            m.first->setUpperLimit(true, 0.9);
        }
        // Both analyzers draw to the same global bar. At this point it holds what the last
        // reference map left, which must be saved before the pass runs again.
        const double barMin = bar->min, barMax = bar->max;
        a.colorScaleChanged();  // the pass again, so that the bar is the pass's own
        QCOMPARE(bar->min, barMin);
        QCOMPARE(bar->max, barMax);

        const auto got = mapsOf(a), want = mapsOf(ref);
        QCOMPARE(got.size(), want.size());
        for (int i = 0; i < got.size(); i++) {
            Analyzed2DRes& g = *got.at(i).first;
            Analyzed2DRes& w = *want.at(i).first;
            // Both pictures are dereferenced next, so a map that wasn't rendered has to fail here
            // first.
            QVERIFY2(g.img() && w.img(), qPrintable(g.name));
            // QImage compares by content, so each pixel of the two pictures has to match.
            QCOMPARE(*g.img(), *w.img());
            QCOMPARE(g.fixedScale, w.fixedScale);
            QCOMPARE(g.displayMin(), w.displayMin());
            QCOMPARE(g.displayMax(), w.displayMax());
            QCOMPARE(g.useUpperLimit, w.useUpperLimit);
            QCOMPARE(g.upperLimit, w.upperLimit);
        }
    }

    // Counts changedSelection to see how many passes each setter causes, and checks that values
    // travel through the text fields into the maps.
    void settersRunPasses()
    {
        Analyzer a;
        fillConst(a.dEdgeMap, 1);
        QSignalSpy sel(&a, &Analyzer::changedSelection);
        a.setFixedScale(true);
        QCOMPARE(sel.count(), 2);  // the toggle, then the explicit pass
        a.setFixedScale(true);
        // The box is already on, so there is no toggle and just the explicit pass adds to the
        // count.
        QCOMPARE(sel.count(), 3);
        a.setUseUpperLimit(true);
        // Two more: this box was off, so both the toggle and the explicit pass count.
        QCOMPARE(sel.count(), 5);

        sel.clear();
        a.setDMutScaleMax(2);
        QCOMPARE(a.DMutScaleMax->text(), QStringLiteral("2"));
        QCOMPARE(sel.count(), 1);
        QCOMPARE(a.dEdgeMap.fixedMax, 2.0);
        a.setDMutScaleMin(1.0 / 3);
        // The value is written with six significant digits and read back from the field, so 1/3
        // becomes 0.333333 and the rest of its precision is lost.
        QCOMPARE(a.DMutScaleMin->text(), QStringLiteral("0.333333"));
        a.setRatioScaleMin(-0.25);
        a.setRatioScaleMax(1e7);
        // Large values switch to exponent notation, and the getter below must be able to read that
        // form back.
        QCOMPARE(a.RatioScaleMax->text(), QStringLiteral("1e+07"));
        QCOMPARE(a.ratioScaleMin(), -0.25);
        QCOMPARE(a.ratioScaleMax(), 1e7);
        a.setUpperLimitV(5);
        QCOMPARE(a.UpperLimitV->text(), QStringLiteral("5"));
        QCOMPARE(a.dEdgeMap.upperLimit, 5.0);
        // Five setters since the count was cleared, one pass each: setting the text of an edit in
        // code doesn't emit editingFinished, so nothing is counted twice.
        QCOMPARE(sel.count(), 5);

        // Fields that are not numbers read 0.
        for (const char* t : {"nan", "inf", "-inf", "abc", ""}) {
            a.DMutScaleMin->setText(t);
            QCOMPARE(a.dMutScaleMin(), 0.0);
            a.colorScaleChanged();
            // The zero has to arrive in the map too, because a NaN bound there would make
            // comparisons with it false.
            QCOMPARE(a.dEdgeMap.fixedMin, 0.0);
        }
        a.UpperLimitV->setText("nan");
        a.colorScaleChanged();
        QCOMPARE(a.dEdgeMap.upperLimit, 0.0);
    }

    void editedFieldsRunAPass()
    {
        Analyzer a;
        QSignalSpy sel(&a, &Analyzer::changedSelection);
        int n = 0;
        for (QLineEdit* e : {a.DMutScaleMax, a.DMutScaleMin, a.RatioScaleMax, a.RatioScaleMin,
                             a.UpperLimitV}) {
            // Emitted by hand, as this signal normally comes from Return or loss of focus. The
            // texts are unchanged, so a pass runs even without a new value.
            emit e->editingFinished();
            QCOMPARE(sel.count(), ++n);
        }
        // Either change of the pair toggles SelRatio.
        QRadioButton* other = a.SelRatio->isChecked() ? a.SelDMut : a.SelRatio;
        other->setChecked(true);
        QCOMPARE(sel.count(), ++n);
        // Has no effect by itself: Qt doesn't let the checked button of an exclusive group be
        // unchecked directly. Checking the partner in the next line does the switch and toggles
        // SelRatio, hence one pass and not two.
        a.SelRatio->setChecked(other != a.SelRatio);
        a.SelDMut->setChecked(other == a.SelRatio);
        QCOMPARE(sel.count(), ++n);
    }

    void processMaps_data()
    {
        QTest::addColumn<int>("op");  // 0 Sub, 1 Div, 2 Mask
        QTest::addColumn<int>("map1");  // 0: all 2 (6 x 6), 1: all 2 (4 x 4)
        QTest::addColumn<int>("map2");  // 0: all 1, 1: all 0, 2: left 1, right 0 / -1
        QTest::addColumn<QList<double>>("expect");  // at (1,1), (4,1), (1,4), (4,4)
        // Each point adds up its 3 x 3 pixels: nine times 2 - 1 gives 9, not the difference 1.
        QTest::newRow("sub is a sum") << 0 << 0 << 0 << QList<double>{9, 9, 9, 9};
        // A zero divisor gives 1 instead of infinity, whatever the numerator.
        QTest::newRow("div by zero") << 1 << 0 << 1 << QList<double>{1, 1, 1, 1};
        // The quotient of the two sums, 18 / 9 = 2.
        QTest::newRow("div") << 1 << 0 << 0 << QList<double>{2, 2, 2, 2};
        // Where the second map is 1 the sum of the first passes, 9 x 2 = 18. Where it is 0 or -1
        // the result is 0, so a negative mask value blocks as well.
        QTest::newRow("mask") << 2 << 0 << 2 << QList<double>{18, 0, 18, 0};
        QTest::newRow("mask by zero") << 2 << 0 << 1 << QList<double>{0, 0, 0, 0};
        // The first map covers 4 x 4 and pixels beyond it count as 0. Point (4, 1) covers x 3 to
        // 5, of which column 3 exists: 3 x 2 = 6. At (4, 4) one pixel is left, giving 2.
        QTest::newRow("small operand") << 0 << 1 << 1 << QList<double>{18, 6, 6, 2};
    }
    void processMaps()
    {
        QFETCH(int, op);
        QFETCH(int, map1);
        QFETCH(int, map2);
        QFETCH(QList<double>, expect);
        Analyzer a;
        answerCond(a);
        fillConst(a.eShiftMap1, 2, map1 == 1 ? 4 : 6, map1 == 1 ? 4 : 6);
        // The right half is 0 at the top and -1 at the bottom, so one map tries both blocking
        // values.
        if (map2 == 2)
            fill(a.eShiftMap2, 6, 6, [](int x, int y) { return x < 3 ? 1 : y < 3 ? 0 : -1; });
        else
            fillConst(a.eShiftMap2, map2 == 0 ? 1 : 0);
        QRadioButton* ops[] = {a.ProcTypeSub, a.ProcTypeDiv, a.ProcTypeMask};
        ops[op]->setChecked(true);
        QSignalSpy sel(&a, &Analyzer::changedSelection);
        {
            // The inner scope restores the message handler before the remaining checks, so their
            // debug output isn't swallowed.
            MuteDebug mute;
            a.processMaps();
            QCOMPARE(MuteDebug::lines().size(), 4);  // one per point
            QVERIFY2(MuteDebug::lines().first().startsWith("1 1 "),
                     qPrintable(MuteDebug::lines().first()));
        }
        // Processing doesn't announce a new selection; whoever starts it has to refresh the
        // display.
        QCOMPARE(sel.count(), 0);
        const Analyzed2DRes& p = a.processedMap;
        QVERIFY(p.imageValid);
        QVERIFY(p.image);
        QCOMPARE(p.width(), 6);
        // The four 3 x 3 blocks cover the 6 x 6 image without gaps or overlap, so the loops below
        // check every pixel.
        const QPoint pts[] = {{1, 1}, {4, 1}, {1, 4}, {4, 4}};
        for (int i = 0; i < 4; i++)
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++)
                    QCOMPARE(p.valueAt(pts[i].x() + dx, pts[i].y() + dy), expect.at(i));
    }

    void processMapsNeedsTwoRenderedOperands()
    {
        Analyzer a;
        answerCond(a);
        int asked = 0;
        // A second listener on the same signal, there to count how often the scan description is
        // requested.
        connect(&a, &Analyzer::askAnalyzeCond, &a, [&asked](AnalyzeCond&) { asked++; });
        fillConst(a.eShiftMap1, 2);
        fillConst(a.eShiftMap2, 1, 6, 6);
        // Clearing after filling leaves a map that once had a picture, so its current state
        // decides and not its history.
        a.eShiftMap2.clear();
        MuteDebug mute;
        a.processMaps();
        QVERIFY(MuteDebug::lines().isEmpty());
        // The operands are checked before the scan is requested, so a refused run has no side
        // effects on the listeners.
        QCOMPARE(asked, 0);
        QVERIFY(!a.processedMap.hasData());
    }

    void processMapsWithoutAnImage()
    {
        Analyzer a;  // nobody answers: the empty walk of one point (0, 0)
        fillConst(a.eShiftMap1, 2);
        fillConst(a.eShiftMap2, 1);
        {
            MuteDebug mute;
            a.processMaps();
            QCOMPARE(MuteDebug::lines().size(), 1);
        }
        QVERIFY(!a.processedMap.hasData());
        // Reading a map that has no data gives 0 rather than failing.
        QCOMPARE(a.processedMap.valueAt(0, 0), 0.0);
    }

    // Covers the four cases of a capture: a rendered map, no selected map, the operand itself and
    // a selected map without data.
    void captures()
    {
        Analyzer a;
        fill(a.dEdgeMap, 5, 4, [](int x, int y) { return x * 10 + y; });
        a.captureAsMap1();
        QCOMPARE(a.Map1Name->text(), QStringLiteral("a2d dEdge"));
        QCOMPARE(a.eShiftMap1.name, QStringLiteral("a2d dEdge"));
        // Data and name are copied along with the picture, so the operand can serve processMaps()
        // later.
        QVERIFY(a.eShiftMap1.data == a.dEdgeMap.data);
        QVERIFY(a.eShiftMap1.image);

        // Nothing shown: operand and name stay.
        fillConst(a.eShiftMap2, 3);
        a.Map2Name->setText("kept");
        // dMutMap has no picture yet, so selectedMap() returns null and there is nothing to copy.
        a.ShowDMuT->setChecked(true);
        a.captureAsMap2();
        QCOMPARE(a.eShiftMap2.name, QStringLiteral("E-Shift Map 2"));
        // The field is rewritten from the operand's own name even when nothing was captured, so
        // the typed "kept" is replaced while the map stays as it was.
        QCOMPARE(a.Map2Name->text(), QStringLiteral("E-Shift Map 2"));
        QCOMPARE(a.eShiftMap2.valueAt(2, 2), 3.0);

        // Into itself: unchanged.
        a.SelZZImgProc2_ProcMaps->setChecked(true);
        // Now the selected map and the target are the same object. A copy that cleared its target
        // first would lose the data.
        a.ShowMap2->setChecked(true);
        a.captureAsMap2();
        QCOMPARE(a.eShiftMap2.valueAt(2, 2), 3.0);
        QVERIFY(a.eShiftMap2.imageValid);

        // A never-rendered map empties the operand, and processing then does nothing.
        a.Sel2DA->setChecked(true);
        a.ShowZ->setChecked(true);
        a.captureAsMap2();
        QCOMPARE(a.Map2Name->text(), QStringLiteral("a2d Zansa"));
        // The Zansa map is returned even while empty, unlike the dMut map above, so this capture
        // overwrites the operand with an empty map.
        QVERIFY(!a.eShiftMap2.hasData());
        QVERIFY(!a.eShiftMap2.imageValid);
        // With the scan description answered, the cleared operand is the one remaining reason for
        // processMaps() to do nothing.
        answerCond(a);
        a.processMaps();
        QVERIFY(!a.processedMap.hasData());
    }

    void mapFiles()
    {
        Analyzer a;
        QStringList asked;
        connect(&a, &Analyzer::loadMap, &a,
                [&asked](QString f, Analyzed2DRes& m, EMPHeader& h) {
                    // The listener plays the part of the loader: it fills the map and marks the
                    // header valid for ".emp" names, and leaves both untouched for others. The
                    // valid flag is how the analyzer learns of success.
                    asked << f;
                    // A flag left over from an earlier load would make a failed one look
                    // successful, so the header must arrive invalid each time.
                    QVERIFY(!h.valid);
                    if (f.endsWith(".emp")) {
                        fillConst(m, 4);
                        h.valid = true;
                    }
                });
        a.Map1Name->setText("old 1");
        a.Map2Name->setText("old 2");
        // Goes through the dialog's signal to cover the connection as well; the second map's slot
        // is called directly.
        emit a.map1Dialog.fileSelected("/data/good.emp");
        QCOMPARE(a.Map1Name->text(), QStringLiteral("/data/good.emp"));
        QCOMPARE(a.eShiftMap1.valueAt(1, 1), 4.0);
        a.map2FileSelected("/data/bad.txt");
        // After a failed load the field keeps its old text, so it doesn't name a file whose data
        // isn't in the map.
        QCOMPARE(a.Map2Name->text(), QStringLiteral("old 2"));
        a.map2FileSelected("rel.emp");
        QCOMPARE(a.Map2Name->text(), QStringLiteral("rel.emp"));
        QVERIFY(a.eShiftMap2.imageValid);
        // The names reach the listener exactly as chosen, a relative path included, and a failed
        // load is requested once without a retry.
        QCOMPARE(asked, (QStringList{"/data/good.emp", "/data/bad.txt", "rel.emp"}));
        QCOMPARE(a.map1Dialog.fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(a.map2Dialog.acceptMode(), QFileDialog::AcceptOpen);
    }
};

LUMORA_TEST_MAIN(TestAnalyzerMaps)
#include "tst_AnalyzerMaps.moc"
