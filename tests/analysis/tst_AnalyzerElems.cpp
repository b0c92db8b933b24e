// The analyzer's element page: rows from the target list, their maps, groups and
// lookups, the request capture, answers at the cursor, the correlation and its maps,
// and the element share of the display choice and the colour scale.
#include "TestCommon.h"

#include "Analyzer.h"
#include "EdgeTable.h"
#include "ElemCtrl.h"

#include <QButtonGroup>
#include <QPointer>
#include <QSignalSpy>
#include <cmath>

namespace {
// Turns each row into "name z edge", such as "Ni-L3 28 3", so one list comparison checks order,
// atomic number and edge number together.
QStringList rowNames(const Analyzer& a)
{
    QStringList n;
    for (const ElemCtrl* r : a.elems)
        n << QStringLiteral("%1 %2 %3").arg(r->Name->text()).arg(r->z).arg(r->edge);
    return n;
}

// Processing events alone does not deliver deferred deletions outside a running event loop, so
// they are sent explicitly first. Call this before checking that a guarded pointer has become
// null.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A scan description over a w x h image, one point per pixel.
AnalyzeCond cond(int w, int h)
{
    AnalyzeCond ac;
    ac.set(w, h, 0, 0, QRectF(0, 0, w, h));
    return ac;
}
}

// Each test builds its own Analyzer, so rows, groups and maps never carry over. A test with a
// _data partner runs once for each data row and is built afresh each time.
class TestAnalyzerElems : public QObject {
    Q_OBJECT
private slots:
    // Runs once before all tests, so the table is loaded before any row is built.
    void initTestCase() { loadVictoreenTable(); }

    void pageSetup()
    {
        Analyzer a;
        QCOMPARE(a.CorTh->text(), QStringLiteral("0.999"));
        QCOMPARE(a.Progress->text(), QStringLiteral("100.00"));
        QVERIFY(!a.corAboveTh && !a.inSetCorrelation);
        // Neither button group exists until a target list has been applied, so code that uses them
        // must allow for null.
        QVERIFY(!a.mainTargetGroup && !a.showGroup);
        QCOMPARE(a.elemsDispRadios.size(), 9);
        QCOMPARE(a.elemsDispGroup->checkedButton(), a.ShowElemsDMut0);
        // Automatic ids, never the display index.
        QCOMPARE(a.elemsDispGroup->id(a.ShowElemsDMut0), -2);
        // Qt hands out automatic ids from -2 downwards, because -1 means "no button". Looking up a
        // display index as a group id therefore finds nothing.
        QVERIFY(a.elemsDispGroup->button(0) == nullptr);
        QSignalSpy sel(&a, &Analyzer::changedSelection);
        a.ShowElemsDE->click();
        QCOMPARE(sel.count(), 1);
    }

    // Each case gives the target text, the sort switch and the expected rows. In the "selection
    // sort" case Fe at index 2 is swapped with Ni-K at index 0, which leaves Ni-K behind Ni-L3
    // although it was typed first.
    void rowsFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sort");
        QTest::addColumn<QStringList>("rows");
        // Commas and repeated spaces both separate names, a bare symbol gets "-K" added, and
        // lower-case "cu" is dropped because symbols are case sensitive.
        QTest::newRow("commas, unknown case") << "Fe, Ni-L3  cu" << true
                                              << QStringList{"Fe-K 26 0", "Ni-L3 28 3"};
        // A written edge keeps its spelling in the name. "l2" still counts as edge 2, while "M1"
        // and an empty edge fall back to 0. "-Fe" has no symbol before the dash and gives no row.
        QTest::newRow("edges as written") << "Ni-l2 Fe-M1 -Fe Fe-" << false
                                          << QStringList{"Ni-l2 28 2", "Fe-M1 26 0", "Fe- 26 0"};
        QTest::newRow("sorted") << "Ni Fe Co" << true
                                << QStringList{"Fe-K 26 0", "Co-K 27 0", "Ni-K 28 0"};
        QTest::newRow("unsorted") << "Ni Fe Co" << false
                                  << QStringList{"Ni-K 28 0", "Fe-K 26 0", "Co-K 27 0"};
        // The selection sort is not stable.
        QTest::newRow("selection sort") << "Ni-K Ni-L3 Fe" << true
                                        << QStringList{"Fe-K 26 0", "Ni-L3 28 3", "Ni-K 28 0"};
        QTest::newRow("empty") << "" << true << QStringList{};
    }
    void rowsFromText()
    {
        QFETCH(QString, text);
        QFETCH(bool, sort);
        QFETCH(QStringList, rows);
        Analyzer a;
        // Starting from a filled page makes this a rebuild. The guarded pointers to an old row,
        // map and group turn null when their objects are destroyed.
        a.setTargetElements(QStringLiteral("Zn Cu"));
        QPointer<ElemCtrl> old = a.elems.first();
        QPointer<Analyzed2DRes> oldMap = a.elemMap(0, 3);
        QPointer<QButtonGroup> oldGroup = a.showGroup;
        a.setSortByANo(sort);
        QSignalSpy sel(&a, &Analyzer::changedSelection);
        a.setTargetElements(text);
        // A rebuild announces itself once, however many rows it makes, and also when the list ends
        // up empty.
        QCOMPARE(sel.count(), 1);
        QCOMPARE(rowNames(a), rows);
        QVERIFY(a.mainTargetGroup && a.showGroup && a.showGroup != oldGroup);
        QCOMPARE(int(a.mainTargetGroup->buttons().size()), rows.size());
        // Group ids, list index and layout position must agree, since a checked id is used
        // directly as a row number.
        for (int i = 0; i < a.elems.size(); i++) {
            QCOMPARE(a.mainTargetGroup->id(a.elems.at(i)->MainTarget), i);
            QCOMPARE(a.showGroup->id(a.elems.at(i)->Show), i);
            QCOMPARE(a.AElemBaseLayout->indexOf(a.elems.at(i)), i);
        }
        // After a rebuild the first row is both main target and shown row, so a filled page never
        // starts without a choice.
        if (!rows.isEmpty()) {
            QVERIFY(a.elems.first()->MainTarget->isChecked());
            QVERIFY(a.elems.first()->Show->isChecked());
            QCOMPARE(a.mainTargetGroup->checkedId(), 0);
            QCOMPARE(a.currentSettings().mainT, 0);
        }
        // Objects released with deleteLater are still alive at this point, so pending deletions
        // are delivered before the guards are read.
        flushDeletes();
        QVERIFY(old.isNull() && oldMap.isNull() && oldGroup.isNull());
    }

    void rowMaps()
    {
        Analyzer a;
        a.setTargetElements(QStringLiteral("Cu Fe"));
        // The rows were built sorted, Fe (26) before Cu (29), so Cu is row 1. Switching sorting
        // off does not reorder existing rows, and the checks below depend on that.
        a.setSortByANo(false);
        // The position in this list is the kind index that elemMap takes, from 0 to 6.
        const QStringList kinds = {"0", "N", "MP", "MM", "DE", "ROI", "NROI"};
        for (int k = 0; k < 7; k++) {
            QVERIFY(a.elemMap(1, k));
            QCOMPARE(a.elemMap(1, k)->name, QStringLiteral("Cu-K Elem Ctrl %1").arg(kinds.at(k)));
            // The row owns its maps, so deleting a row deletes them too, and a plain map pointer
            // must not be kept across a rebuild.
            QCOMPARE(a.elemMap(1, k)->parent(), a.elems.at(1));
        }
        QCOMPARE(a.elemRowMaps(0).size(), 7);
        QCOMPARE(a.elemRowMaps(0).at(1), a.elemMap(0, 1));
        // A row or kind out of range, on either side, gives an empty list or a null pointer.
        QVERIFY(a.elemRowMaps(2).isEmpty());
        QVERIFY(!a.elemMap(-1, 0) && !a.elemMap(0, 7) && !a.elemMap(2, 0) && !a.elemMap(0, -1));
        // A rename follows, also for a holder of the pointer.
        Analyzed2DRes* m = a.elemMap(1, 6);
        // The "%1" in the name must come through literally. Filling "%1 Elem Ctrl %2" with chained
        // arg calls would put the kind inside the name and give "X NROI Elem Ctrl %2".
        a.elems.at(1)->setName(QStringLiteral("X %1"));
        QCoreApplication::processEvents();
        QCOMPARE(m->name, QStringLiteral("X %1 Elem Ctrl NROI"));
        QCOMPARE(a.elemMap(1, 0)->name, QStringLiteral("X %1 Elem Ctrl 0"));
    }

    // While a scan runs the rows and their maps stay.
    void rebuildDuringScan()
    {
        Analyzer a;
        a.setTargetElements(QStringLiteral("Fe"));
        QPointer<Analyzed2DRes> map = a.elemMap(0, 0);
        // This flag marks a running scan. The rebuild requested below must then leave the rows
        // alone, because the scan's results belong to the existing maps.
        a.contAccess = true;
        a.AElemNames->setText(QStringLiteral("Ni Co"));
        // The expected message has to be announced before the call that logs it, and the test
        // fails if it does not appear.
        QTest::ignoreMessage(QtDebugMsg, "element rows not rebuilt while a 2D analysis runs");
        a.newElems();
        flushDeletes();
        QVERIFY(!map.isNull());
        QCOMPARE(rowNames(a), QStringList{"Fe-K 26 0"});
        // The refused rebuild keeps the newly typed text, so the field and the rows may differ
        // until the next rebuild.
        QCOMPARE(a.AElemNames->text(), QStringLiteral("Ni Co"));
        a.contAccess = false;
    }

    void requestCapture()
    {
        Analyzer a;
        a.Sel2DAElemA->setChecked(true);
        // With no rows the main target index is 0, while rows without a checked main target give
        // -1, as the end of this test shows.
        QCOMPARE(a.currentSettings().mainT, 0);  // before the first rebuild
        a.setTargetElements(QStringLiteral("Fe Ni"));
        ElemCtrl* fe = a.elems.at(0);
        // Unreadable text in a row field is captured as 0 and does not stop the request.
        fe->PrePostDE->setText(QStringLiteral("abc"));
        fe->NoNeg->setChecked(false);
        fe->setRoiStart(7100);
        fe->setRoiEnd(7200);
        fe->setThDMut(0.3);
        // Qt parses "inf" and "nan" as valid doubles, so a successful conversion is not enough:
        // the reader must also reject values that are not finite. The result is 0, not the form's
        // initial -1.
        a.AElemsCds->BGVROI->setText(QStringLiteral("inf"));
        a.AElemsCds->BGVNROI->setText(QStringLiteral("nan"));
        a.AElemsCds->setBGVDMut(0.5);
        a.AElemsCds->setBGVDE(-2);
        a.selectElemsTarget(QStringLiteral("Ni-K"));
        const AnalyzeSettings st = a.currentSettings();
        QCOMPARE(st.elemRows.size(), 2);
        const ElemRowInput in = st.elemRows.first();
        QCOMPARE(in.e0, fe->edgeEnergy());
        QCOMPARE(in.prePostDE, 0.0);
        // The negative-value switch is captured per row: it was cleared for Fe only, so Ni still
        // has it set.
        QVERIFY(!in.noNeg && st.elemRows.at(1).noNeg);
        QCOMPARE(in.roiStart, 7100.0);
        QCOMPARE(in.roiEnd, 7200.0);
        QCOMPARE(in.thDMut, 0.3);
        QCOMPARE(st.mainT, 1);
        QCOMPARE(st.bg.bgROI, 0.0);
        QCOMPARE(st.bg.bgNROI, 0.0);
        QCOMPARE(st.bg.bgDMut, 0.5);
        QCOMPARE(st.bg.bgDE, -2.0);
        // With rows but no main target checked.
        a.mainTargetGroup->setExclusive(false);
        // An exclusive group will not let its checked button be unchecked, which is why
        // exclusivity is switched off first.
        a.elems.at(1)->MainTarget->setChecked(false);
        QCOMPARE(a.currentSettings().mainT, -1);
    }

    void backgroundValuesForm()
    {
        AElemsConds c;
        QCOMPARE(c.windowTitle(), QStringLiteral("Analyze Elems Conditions"));
        QCOMPARE(c.bgDMut(), 0.0);
        QCOMPARE(c.bgROI(), -1.0);
        QCOMPARE(c.bgNROI(), -1.0);
        // The text field is the only store, so a value comes back as rounded for display:
        // 1.23456789 returns as 1.23457.
        c.setBGVDMutR(1.23456789);
        QCOMPARE(c.BGVDMutR->text(), QStringLiteral("1.23457"));
        QCOMPARE(c.bgDMutR(), 1.23457);
        c.BGVDE->setText(QStringLiteral("-inf"));
        QCOMPARE(c.bgDE(), 0.0);
        // 1e999 is beyond the range of a double. The overflow is treated like unreadable text and
        // gives 0.
        c.BGVDMut->setText(QStringLiteral("1e999"));
        QCOMPARE(c.bgDMut(), 0.0);
    }

    // The rows are filled only when element mode is on and no scan runs. The other two cases each
    // break one of these conditions.
    void answerAtTheCursor_data()
    {
        QTest::addColumn<bool>("elemMode");
        QTest::addColumn<bool>("scan");
        QTest::addColumn<bool>("applied");
        QTest::newRow("element mode, no scan") << true << false << true;
        QTest::newRow("element mode off") << false << false << false;
        QTest::newRow("during a scan") << true << true << false;
    }
    void answerAtTheCursor()
    {
        QFETCH(bool, elemMode);
        QFETCH(bool, scan);
        QFETCH(bool, applied);
        Analyzer a;
        a.setTargetElements(QStringLiteral("Fe Ni"));
        a.Sel2DAElemA->setChecked(true);
        XafsSpectrum s;
        // The request is sent in element mode, and only then may the mode or scan flag change. The
        // outcome thus depends on the state when the answer arrives, not when it was asked for.
        a.analyzeSpectrum(s, SuggestElm());  // one element request in flight
        a.Sel2DAElemA->setChecked(elemMode);
        a.contAccess = scan;
        QSignalSpy cor(&a, &Analyzer::setNewCorrelation);
        ElemsAnswer e;
        e.elemDMut0 = {0.5};
        // This list alone has an entry for the second row. The shorter lists check that a missing
        // entry leaves that row's field as it was.
        e.elemDMutN = {1, 0.25};
        e.elemMutPlus = {2};
        e.elemMutMinus = {1.5};
        e.elemDE = {3.25};
        e.elemROI = {0.123456};
        e.elemNROI = {1.23457e-05};
        a.analyze2DElemsFinished(e);
        a.contAccess = false;
        // The answer's lists are stored in all three cases, even when the rows are not updated.
        QCOMPARE(a.elemDMutN, e.elemDMutN);
        ElemCtrl* fe = a.elems.at(0);
        ElemCtrl* ni = a.elems.at(1);
        if (applied) {
            QCOMPARE(fe->DMuT->text(), QStringLiteral("0.5"));
            QCOMPARE(fe->dMut, 0.5);
            QCOMPARE(fe->Ratio->text(), QStringLiteral("1"));
            QCOMPARE(fe->mutPlus, 2.0);
            QCOMPARE(fe->mutMinus, 1.5);
            QCOMPARE(fe->DE->text(), QStringLiteral("3.25"));
            // Both short texts are cut after five characters, not rounded: 0.123456 shows as
            // 0.123, and 1.23457e-05 as 1.234.
            QCOMPARE(fe->ROI->text(), QStringLiteral("0.123"));
            QCOMPARE(fe->NROI->text(), QStringLiteral("1.234"));
            // Row 1 has an entry in one list only.
            QCOMPARE(ni->ratio, 0.25);
            QCOMPARE(ni->DMuT->text(), QStringLiteral("0.0"));
            QCOMPARE(ni->DE->text(), QStringLiteral("0"));
            // Ratios (1, 0.25) against the standards (1, 1).
            QCOMPARE(cor.count(), 1);
            // The dot product is 1*1 + 0.25*1 = 1.25, and the squared lengths are 1.0625 and 2, so
            // the correlation is about 0.857.
            QCOMPARE(cor.first().first().toDouble(), 1.25 / std::sqrt(1.0625 * 2));
            QCOMPARE(a.correlation, 1.25 / std::sqrt(1.0625 * 2));
        } else {
            QCOMPARE(fe->DMuT->text(), QStringLiteral("0.0"));
            QCOMPARE(fe->Ratio->text(), QStringLiteral("1.0"));
            QCOMPARE(fe->mutPlus, 0.0);
            QCOMPARE(fe->ROI->text(), QStringLiteral("0"));
            QCOMPARE(ni->ratio, 1.0);
            QCOMPARE(cor.count(), 0);
        }
        // During a scan the correlation is still computed and stored, but no signal is sent and
        // the rows keep their values.
        if (scan)  // the point's correlation, from the answer's ratios
            QCOMPARE(a.correlation, 1.25 / std::sqrt(1.0625 * 2));
    }

    void calcCorrelation_data()
    {
        QTest::addColumn<QList<double>>("ratios");
        QTest::addColumn<QList<double>>("stds");
        QTest::addColumn<QList<bool>>("use");
        QTest::addColumn<int>("emits");
        QTest::addColumn<double>("cor");
        QTest::newRow("equal") << QList<double>{1, 0} << QList<double>{1, 0}
                               << QList<bool>{true, true} << 1 << 1.0;
        QTest::newRow("orthogonal") << QList<double>{0, 1} << QList<double>{1, 0}
                                    << QList<bool>{true, true} << 1 << 0.0;
        // With the second row included, the result would be 7 / sqrt(26 * 5), about 0.61. Leaving
        // it out gives 2 / (1 * 2) = 1.
        QTest::newRow("unused row left out") << QList<double>{1, 5} << QList<double>{2, 1}
                                             << QList<bool>{true, false} << 1 << 1.0;
        // If either vector has length zero the cosine is undefined, so nothing is emitted. The
        // orthogonal case differs: its 0 is a real result and is emitted.
        QTest::newRow("every std 0") << QList<double>{1, 1} << QList<double>{0, 0}
                                     << QList<bool>{true, true} << 0 << 0.0;
        QTest::newRow("no used row") << QList<double>{1, 1} << QList<double>{1, 1}
                                     << QList<bool>{false, false} << 0 << 0.0;
        QTest::newRow("all ratios 0") << QList<double>{0, 0} << QList<double>{1, 1}
                                      << QList<bool>{true, true} << 0 << 0.0;
    }
    void calcCorrelation()
    {
        QFETCH(QList<double>, ratios);
        QFETCH(QList<double>, stds);
        QFETCH(QList<bool>, use);
        QFETCH(int, emits);
        QFETCH(double, cor);
        Analyzer a;
        a.setTargetElements(QStringLiteral("Fe Ni"));
        // No case yields 0.25, so finding it afterwards proves that the old correlation was left
        // untouched.
        a.correlation = 0.25;
        for (int i = 0; i < 2; i++) {
            a.elems.at(i)->setRatio(ratios.at(i));
            a.elems.at(i)->setStdRatio(stds.at(i));
            // A row can be addressed by its index as text as well as by its name.
            a.setElemUse(QString::number(i), use.at(i));
        }
        QSignalSpy spy(&a, &Analyzer::setNewCorrelation);
        a.calcCorrelation();
        QCOMPARE(spy.count(), emits);
        QCOMPARE(a.correlation, emits ? cor : 0.25);
        if (emits)
            QCOMPARE(a.ElemsCorrelation->text(), QString::number(cor, 'g', 6));
    }

    void correlationColour()
    {
        Analyzer a;
        const QString formStyle = a.ElemsCorrelation->styleSheet();
        a.setCorrelation(0.999);  // equal is not above
        QCOMPARE(a.ElemsCorrelation->text(), QStringLiteral("0.999"));
        QCOMPARE(a.ElemsCorrelation->styleSheet(), formStyle);
        QVERIFY(!a.corAboveTh);
        a.setCorrelation(0.9995);
        QCOMPARE(a.ElemsCorrelation->styleSheet(),
                 QStringLiteral("background-color: rgb(211, 255, 241);"));
        // Falling back below the threshold sets a fixed grey, whereas a value that was never above
        // it leaves the form's own style in place.
        a.setCorrelation(0.5);
        QCOMPARE(a.ElemsCorrelation->styleSheet(),
                 QStringLiteral("background-color: rgb(176, 192, 192);"));
        QCOMPARE(a.correlation, 0.5);
        // A threshold that is not finite becomes 0, and the field is rewritten to show the value
        // in use.
        a.CorTh->setText(QStringLiteral("nan"));
        a.newCorTh();
        QCOMPARE(a.corTh, 0.0);
        QCOMPARE(a.CorTh->text(), QStringLiteral("0"));
    }

    // The maps against the shared point function, the threshold map keeping cor >= corTh,
    // and a second run with other standards starting afresh.
    void recalcCorMap()
    {
        Analyzer a;
        a.setTargetElements(QStringLiteral("Fe Ni"));
        const AnalyzeCond ac = cond(4, 3);
        a.elemsCorMap.setAnalyzeCond(ac);
        // Kind 1 is the ratio map "N", which is what the correlation is calculated from, point by
        // point.
        Analyzed2DRes* fe = a.elemMap(0, 1);
        Analyzed2DRes* ni = a.elemMap(1, 1);
        fe->setAnalyzeCond(ac);
        ni->setAnalyzeCond(ac);
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++) {
                fe->setData(x, y, 0, 0, 1);
                // Ni runs through 0, 0.25, 0.5 and 0.75 along x, while Fe stays 1. Against the
                // standards (1, 0.5) the cosines are about 0.894, 0.976, 1 and 0.984, so only x =
                // 2 passes the threshold of 0.999.
                ni->setData(x, y, 0, 0, 0.25 * x);
            }
        a.elems.at(1)->setStdRatio(0.5);  // point x = 2 matches exactly
        a.setCorTh(0.999);
        QSignalSpy sel(&a, &Analyzer::changedSelection);
        a.recalcCorMap();
        // The whole recalculation sends one selection change, not one per point.
        QCOMPARE(sel.count(), 1);
        QCOMPARE(a.Progress->text(), QStringLiteral("100.00"));
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++) {
                const double cor = Analyzer::cosineCorrelation({1, 0.25 * x}, {1, 0.5});
                QCOMPARE(a.elemsCorMap.valueAt(x, y), cor);
                QCOMPARE(a.elemsCorThMap.valueAt(x, y), cor >= 0.999 ? cor : 0.0);
            }
        QCOMPARE(a.elemsCorThMap.valueAt(2, 1), 1.0);
        QVERIFY(a.elemsCorMap.imageValid);

        a.setElemUse(QStringLiteral("Ni-K"), false);
        a.recalcCorMap();  // Fe alone: 1 everywhere, and the range holds only that
        // The first run's minimum was about 0.894. It would still be here if the range were not
        // reset before the second run.
        QCOMPARE(a.elemsCorMap.min, 1.0);
        QCOMPARE(a.elemsCorMap.max, 1.0);
        // Restarting clears values and range but keeps the scan description, so the map size
        // survives.
        QCOMPARE(a.elemsCorMap.ac.width, 4);

        // "Set STD" makes the current ratios the standard.
        a.setElemUse(QStringLiteral("Ni-K"), true);
        a.elems.at(0)->setRatio(2);
        a.elems.at(1)->setRatio(0.5);
        a.setElemsStd();
        QCOMPARE(a.elems.at(1)->StdRatio->text(), QStringLiteral("0.5"));
        // setElemsStd recalculates the map itself; no separate recalcCorMap call is needed after
        // it.
        QCOMPARE(a.elemsCorMap.valueAt(0, 0), Analyzer::cosineCorrelation({1, 0}, {2, 0.5}));
    }

    // No rows: the maps are left alone.
    void recalcWithoutRows()
    {
        Analyzer a;
        a.elemsCorMap.setAnalyzeCond(cond(2, 2));
        a.elemsCorMap.setData(1, 1, 0, 0, 7);
        a.recalcCorMap();
        QCOMPARE(a.elemsCorMap.valueAt(1, 1), 7.0);
        // Returning early must not leave the progress text at a partial value.
        QCOMPARE(a.Progress->text(), QStringLiteral("100.00"));
    }

    void lookups()
    {
        Analyzer a;
        // With sorting off the rows stay as typed: Ni-K, Fe-K, Fe-L3, Fe-K. The duplicate Fe-K at
        // rows 1 and 3 is what the lookups below are tested on.
        a.setSortByANo(false);
        QVERIFY(!a.SortByANo->isChecked());
        a.setTargetElements(QStringLiteral("Ni Fe Fe-L3 Fe"));
        QCOMPARE(rowNames(a).size(), 4);
        QSignalSpy sel(&a, &Analyzer::changedSelection);

        // When a name occurs twice, the selection takes the first match, here row 1.
        a.selectElemsTarget(QStringLiteral("Fe-K"));
        QVERIFY(a.elems.at(1)->MainTarget->isChecked());
        QCOMPARE(sel.count(), 1);
        a.selectElemsTarget(QStringLiteral("Zn"));  // no number: row 0
        QVERIFY(a.elems.at(0)->MainTarget->isChecked());
        QCOMPARE(sel.count(), 2);
        // Indices outside the list are ignored completely for the main target: no change and no
        // signal.
        a.selectElemsTarget(QStringLiteral("5"));
        a.selectElemsTarget(QStringLiteral("-1"));
        QVERIFY(a.elems.at(0)->MainTarget->isChecked());
        QCOMPARE(sel.count(), 2);

        a.selectElemsShow(QStringLiteral("2"));
        QVERIFY(a.elems.at(2)->Show->isChecked());
        QCOMPARE(sel.count(), 3);
        // The shown row behaves differently: an index out of range changes nothing but still sends
        // the signal.
        a.selectElemsShow(QStringLiteral("5"));
        QVERIFY(a.elems.at(2)->Show->isChecked());
        QCOMPARE(sel.count(), 4);
        a.selectElemsShow(QStringLiteral("99999999999"));  // out of int range: row 0
        QVERIFY(a.elems.at(0)->Show->isChecked());

        a.setElemUse(QStringLiteral("Fe-L3"), false);
        QVERIFY(!a.elems.at(2)->Use->isChecked());
        // Setters that take a name change every matching row, so both Fe-K rows get the range,
        // unlike a selection, which stops at the first.
        a.setElemROI(QStringLiteral("Fe-K"), 7100, 7200);
        // Matches no row, since names are compared in full. "Fe" becomes "Fe-K" only when the
        // target list is read.
        a.setElemROI(QStringLiteral("Fe"), 1, 2);
        a.setElemThDMut(QStringLiteral("Fe-K"), 0.25);
        a.setElemNoNeg(QStringLiteral("Fe-K"), false);
        for (int i : {1, 3}) {
            QCOMPARE(a.elems.at(i)->roiStart(), 7100.0);
            QCOMPARE(a.elems.at(i)->roiEnd(), 7200.0);
            QCOMPARE(a.elems.at(i)->thDMut(), 0.25);
            QVERIFY(!a.elems.at(i)->NoNeg->isChecked());
        }
        for (int i : {0, 2}) {
            QCOMPARE(a.elems.at(i)->ROIs->text(), QStringLiteral("7000"));
            QCOMPARE(a.elems.at(i)->ThDMut->text(), QStringLiteral("0.1"));
            QVERIFY(a.elems.at(i)->NoNeg->isChecked());
        }
        a.setElemsDE(12.5);
        for (const ElemCtrl* r : a.elems)
            QCOMPARE(r->PrePostDE->text(), QStringLiteral("12.5"));

        sel.clear();
        a.selectElemsDispMode(3);
        QCOMPARE(a.elemsDispGroup->checkedButton(), a.ShowElemsCorrTh);
        // Modes run from 0 to 8. Those outside keep the current radio but still signal, hence
        // three signals for three calls.
        a.selectElemsDispMode(9);
        a.selectElemsDispMode(-1);
        QCOMPARE(a.elemsDispGroup->checkedButton(), a.ShowElemsCorrTh);
        QCOMPARE(sel.count(), 3);
    }

    // Rule 7 of the display choice.
    void selectedMap_data()
    {
        QTest::addColumn<QString>("names");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("expected");
        // Display modes are not map kinds: 2 and 3 are the correlation maps, so modes 4 to 8 stand
        // for kinds 2 to 6. Mode 6 is therefore kind 4, "DE".
        QTest::newRow("dE of row 1") << "Fe Ni" << 6 << 1 << "Ni-K Elem Ctrl DE";
        QTest::newRow("dMut0 of row 0") << "Fe Ni" << 0 << 0 << "Fe-K Elem Ctrl 0";
        QTest::newRow("N") << "Fe Ni" << 1 << 1 << "Ni-K Elem Ctrl N";
        QTest::newRow("Mut+") << "Fe" << 4 << 0 << "Fe-K Elem Ctrl MP";
        QTest::newRow("Mut-") << "Fe" << 5 << 0 << "Fe-K Elem Ctrl MM";
        QTest::newRow("ROI") << "Fe" << 7 << 0 << "Fe-K Elem Ctrl ROI";
        QTest::newRow("NROI") << "Fe" << 8 << 0 << "Fe-K Elem Ctrl NROI";
        // The correlation maps belong to the whole page, so they are found even with no row shown.
        QTest::newRow("correlation") << "Fe Ni" << 2 << -1 << "a2d ElemsCor";
        QTest::newRow("correlation threshold") << "Fe" << 3 << -1 << "a2d ElemsCorTh";
        // An empty expected name means that the map passed in comes back unchanged.
        QTest::newRow("no row shown") << "Fe Ni" << 6 << -1 << "";
        QTest::newRow("no rows") << "" << 0 << -1 << "";
        QTest::newRow("no display radio") << "Fe" << -1 << 0 << "";
    }
    void selectedMap()
    {
        QFETCH(QString, names);
        QFETCH(int, mode);
        QFETCH(int, shown);
        QFETCH(QString, expected);
        Analyzer a;
        a.setTargetElements(names);
        a.ShowResElemsA->setChecked(true);
        if (mode < 0) {
            a.elemsDispGroup->setExclusive(false);
            a.elemsDispGroup->checkedButton()->setChecked(false);
        } else {
            a.selectElemsDispMode(mode);
        }
        // The rebuild has already checked the first row's Show button. It is cleared here so that
        // the cases with -1 really have no shown row, and exclusivity is then restored for the
        // selection below.
        if (a.showGroup && a.showGroup->checkedButton()) {
            a.showGroup->setExclusive(false);
            a.showGroup->checkedButton()->setChecked(false);
            a.showGroup->setExclusive(true);
        }
        if (shown >= 0)
            a.selectElemsShow(QString::number(shown));
        Analyzed2DRes* soFar = &a.dEdgeMap;
        Analyzed2DRes* m = a.elemsSelectedMap(soFar);
        QCOMPARE(m ? m->name : QString(), expected.isEmpty() ? soFar->name : expected);
        // Only with ShowResElemsA.
        a.ShowZ->setChecked(true);
        QCOMPARE(a.elemsSelectedMap(soFar), soFar);
    }

    // Every element map gets the dMut range; the correlation maps are left alone.
    void colourScale()
    {
        Analyzer a;
        a.setTargetElements(QStringLiteral("Fe Ni"));
        a.elemsCorMap.setAnalyzeCond(cond(2, 2));
        for (int e = 0; e < 2; e++)
            for (Analyzed2DRes* m : a.elemRowMaps(e)) {
                m->setAnalyzeCond(cond(2, 2));
                // The value 5 lies above the fixed maximum of 2, so the checks below show that the
                // fixed range wins over the range of the data.
                m->setData(0, 0, 0, 0, 5);
            }
        a.elemsColorScale(true, 0, 2, true, 1.5);
        for (int e = 0; e < 2; e++)
            for (Analyzed2DRes* m : a.elemRowMaps(e)) {
                QVERIFY(m->fixedScale && m->useUpperLimit);
                QCOMPARE(m->displayMin(), 0.0);
                QCOMPARE(m->displayMax(), 2.0);
                QCOMPARE(m->upperLimit, 1.5);
            }
        QVERIFY(!a.elemsCorMap.fixedScale);
        // This is the untouched starting value, which shows that the range was not even stored in
        // the correlation map, rather than just not switched on.
        QCOMPARE(a.elemsCorMap.fixedMax, -1e300);
    }
};

LUMORA_TEST_MAIN(TestAnalyzerElems)
#include "tst_AnalyzerElems.moc"
