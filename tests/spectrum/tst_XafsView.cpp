/*
 * Tests the XAFS view from the outside: a test builds a synthetic spectrum with a known shape,
 * hands it to a view, and then checks fields, labels, emitted signals, saved files or painted
 * pixels. For pixel checks, Shown puts the view on screen and grabs its plot as an image, and
 * PlotMap works out where a real value should land, without asking the view's own mapping. Pointer
 * input is sent as synthetic Qt events straight to the plot widget. The view's coord is filled in
 * by painting, so tests render before they read it or rely on its range.
 */
#include "TestCommon.h"

#include "ChCoord.h"
#include "ColorTables.h"
#include "DispA.h"
#include "ElemCtrl.h"
#include "XafsView.h"
#include "_FileDialog.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>
#include <complex>
#include <limits>

namespace {
QStringList filesIn(const QString& dir)
{
    // The sort is case-sensitive, so a name ending in -T comes before -other0 and -std. The
    // expected lists in the save tests are written in that order.
    QStringList l = QDir(dir).entryList(QDir::Files);
    l.sort();
    return l;
}

// These are compared for exact equality with painted pixels. Red is shared by the edge line at
// midx, the standard's curve and the element lines, so a test that looks for one of them must keep
// the others out of the way.
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kGrey(192, 192, 192);
const QColor kGreen(0, 224, 0);
const QColor kPreColor(0, 192, 220);
const QColor kPostColor(0, 220, 192);
const QColor kRawColor(192, 0, 0);
const QColor kFFTColor(0, 192, 0);
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A smooth absorption edge at e0 on a gently rising background, 1 eV apart.
XafsSpectrum edgeSpectrum(double e0 = 9000, double from = 8900, double to = 9100)
{
    Spectrum s;
    // The 1e-9 keeps the end point in spite of rounding. From 8900 to 9100 this gives 201 points,
    // and the point with index i lies at 8900 + i, so index 104 is 9004 eV.
    for (double e = from; e <= to + 1e-9; e += 1)
        s.add(e, 0.2 + 0.0002 * (e - from) + 1 / (1 + std::exp(-(e - e0) / 2)));
    // This constructor also works out midx and the normalised series, which plainSpectrum leaves
    // at their defaults.
    return XafsSpectrum(s, QStringLiteral("edge"), 1, 1, 0, SuggestElm());
}

// Points taken as they are, without normalisation (default lines, midx 0).
XafsSpectrum plainSpectrum(const QList<QPointF>& pts)
{
    // Since nothing is analysed, minY and maxY follow directly from the given points, and a test
    // can write its expected y range as plain numbers.
    XafsSpectrum s;
    for (const QPointF& p : pts)
        s.add(p.x(), p.y());
    return s;
}

void flatLine(VictLine& l, double value)
{
    // With slope 0 the line keeps one height, so a test can search for its colour along a single
    // pixel row.
    l.linear = 1;
    l.c0 = value;
    l.slope = 0;
    l.joinOn = false;
}

// The mapping the view should use for a range, built on the plot's real size.
struct PlotMap : ChCoord {
    // The caller passes the real range it expects the view to choose. If the view picks another
    // range, the pixels land elsewhere and the colour checks fail, which would go unnoticed if the
    // view's own coord were used.
    PlotMap(const QWidget* plot, double x0, double x1, double y0, double y1)
    {
        // The bottom edge is given as the widget's height and the top edge as 0, so larger real y
        // values map to smaller pixel rows.
        setWindow(0, plot->height(), plot->width(), 0);
        applyMargins();
        setRealRange(x0, y0, x1, y1);
    }
};

// Owns a view that is really shown, because the plot needs its final layout size before PlotMap
// can read its width and height.
struct Shown {
    XafsView v;
    Shown()
    {
        v.resize(900, 600);
        v.show();
        // A missed exposure only prints a warning; the test goes on and fails at its own checks if
        // the picture is not right.
        if (!QTest::qWaitForWindowExposed(&v))
            qWarning("view not exposed");
    }
    // The grab paints the plot at once, so it also brings the view's coord and labels up to date.
    // RGB32 has no alpha channel, which lets pixels compare equal to the opaque colour constants.
    QImage render() { return v.Xafs->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// Accepts the colour anywhere in a square around the point, to absorb rounding to whole pixels:
// tol 1 searches 3 x 3 pixels, tol 0 only the pixel itself. Positions outside the image are
// skipped.
bool colorAt(const QImage& img, int x, int y, const QColor& c, int tol = 1)
{
    for (int dy = -tol; dy <= tol; dy++)
        for (int dx = -tol; dx <= tol; dx++) {
            const int px = x + dx, py = y + dy;
            if (img.rect().contains(px, py) && img.pixelColor(px, py) == c)
                return true;
        }
    return false;
}

// The rows may come in either order and both ends are counted. A column outside the image gives 0,
// so a test that expects 0 must choose a column inside the plot.
int countInColumn(const QImage& img, int x, int y0, int y1, const QColor& c)
{
    int n = 0;
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); y++)
        if (img.rect().contains(x, y) && img.pixelColor(x, y) == c)
            n++;
    return n;
}

QList<QPoint> pixelsOf(const QImage& img, const QColor& c)
{
    QList<QPoint> out;
    for (int y = 0; y < img.height(); y++)
        for (int x = 0; x < img.width(); x++)
            if (img.pixelColor(x, y) == c)
                out << QPoint(x, y);
    return out;
}

// Returns -1 when the colour is not in the row. There is no bounds check here, so x0 to x1 must
// lie inside the image.
int leftmostInRow(const QImage& img, int y, int x0, int x1, const QColor& c)
{
    for (int x = x0; x <= x1; x++)
        if (img.pixelColor(x, y) == c)
            return x;
    return -1;
}

void sendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Qt reports the buttons as they are after the event, so a release of the only pressed button
    // carries none, while a press carries its own button.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                                                          : Qt::MouseButtons(button);
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, mods);
    QCoreApplication::sendEvent(w, &e);
}

void sendMove(QWidget* w, QPointF pos, Qt::MouseButtons buttons = Qt::NoButton,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // A move has no button of its own, so that argument is NoButton; a drag is recognised by the
    // buttons held down, which the caller passes.
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, buttons, mods);
    QCoreApplication::sendEvent(w, &e);
}

void sendWheel(QWidget* w, QPoint angle)
{
    // The wheel event itself always sits at (5, 5). wheelZoomsAboutPointer expects the zoom to
    // centre on the last mouse move instead, so send a move first to choose the centre.
    const QPointF pos(5, 5);
    // Only the angle is given, with 120 for one notch of an ordinary wheel; the pixel delta stays
    // null.
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

// |DFT| of the values, computed directly.
QList<double> dftMagnitudes(const QList<double>& v)
{
    // A plain double loop without scaling by n, slow but independent of the view's transform. Bin
    // 0 is the absolute sum of the values.
    const int n = int(v.size());
    QList<double> out;
    for (int k = 0; k < n; k++) {
        std::complex<double> sum = 0;
        for (int j = 0; j < n; j++)
            sum += v[j] * std::polar(1.0, -2 * M_PI * k * j / n);
        out << std::abs(sum);
    }
    return out;
}

Spectrum rawOf(int n)
{
    Spectrum s;
    // Two waves on an offset of 1000 with a slow rise, so the values differ from point to point
    // and the spectrum has content beyond bin 0. The energies start at 8900, but the raw display
    // is expected to use the point index as x.
    for (int i = 0; i < n; i++)
        s.add(8900 + i, 1000 + 300 * std::sin(i * 0.7) + 40 * std::cos(i * 2.1) + i);
    return s;
}
}

// Qt Test runs each private slot as a test, apart from initTestCase, which runs first, and the
// slots ending in _data, which supply rows to the test of the same name. Each test creates its own
// view, so none depends on what another left behind.
class TestXafsView : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initColorTables(); }

    void form()
    {
        XafsView v;
        QCOMPARE(v.windowTitle(), QStringLiteral("XAFS"));
        QCOMPARE(v.Position->text(), QStringLiteral("0"));
        QCOMPARE(v.XVal->text(), QStringLiteral("0"));
        QVERIFY(v.XVal->isReadOnly() && v.YVal->isReadOnly());
        QCOMPARE(v.YVal->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 232);"));
        QVERIFY(v.Normalized->isChecked());
        QVERIFY(v.ECorrect->isChecked());
        QCOMPARE(v.ECorrect->text(), QStringLiteral("E. Correct"));
        QVERIFY(!v.ShowRaw->isChecked() && !v.ShowFFT->isChecked());
        QCOMPARE(v.ShowRaw->maximumWidth(), 50);
        QCOMPARE(v.ShowFFT->maximumWidth(), 50);
        QCOMPARE(v.Save->maximumWidth(), 55);
        QCOMPARE(v.ResetXScale->maximumWidth(), 40);
        QCOMPARE(v.ResetXScale->text(), QStringLiteral("S.R."));
        QCOMPARE(v.ResetXScale->toolTip(), QStringLiteral("Reset X Axis Scale"));
        QCOMPARE(v.ExtMsg->text(), QStringLiteral("TextLabel"));
        QCOMPARE(v.toStars_->text(), QStringLiteral("To Network"));
        QVERIFY(v.toStars_->isHidden());
        QVERIFY(!v.Xafs->zoomEnabled);
        QVERIFY(!v.Xafs->panEnabled);
        // The view holds a pointer to the plot's own mouse state rather than a copy, so
        // wheelZoomsAboutPointer can read the pointer position through it.
        QCOMPARE(v.mouse, &v.Xafs->mouse);
        // The value of a new view, on which no mark has been set.
        QCOMPARE(v.markE, -1.0);
        QVERIFY(v.autoXRange);
        QVERIFY(v.useDBLNorm);

        _FileDialog* d = v.saveFileDialog();
        QCOMPARE(d->fileMode(), QFileDialog::AnyFile);
        QCOMPARE(d->acceptMode(), QFileDialog::AcceptSave);
        QVERIFY(d->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(d->windowTitle(), QString());
        QCOMPARE(d->nameFilters(),
                 QStringList({QStringLiteral("Data File (*.dat)"), QStringLiteral("Any Files (* *.*)")}));
        // Without a parent, Qt's object tree does not delete the dialog together with the view.
        QVERIFY(!d->parent());
    }

    void setTargetRangeAndShift()
    {
        XafsView v;
        // The standard's edge lies 5 eV below the target's, so the value returned by setTarget,
        // target midx minus standard midx, cannot pass by being zero.
        XafsSpectrum std_ = edgeSpectrum(8995);
        v.standard = std_;
        XafsSpectrum t = edgeSpectrum();
        t.useShift = true;
        // The shift is subtracted from the energies when the range is taken: 8900 - 5 = 8895 and
        // 9100 - 5 = 9095.
        t.shift = 5;
        QSignalSpy upd(&v, &XafsView::updated);
        const double d = v.setTarget(t);
        QCOMPARE(d, t.midx - std_.midx);
        QCOMPARE(upd.count(), 1);
        QCOMPARE(v.xMin, 8895.0);
        QCOMPARE(v.xMax, 9095.0);
        QCOMPARE(v.xMinFull, 8895.0);

        // With automatic ranging off, a new target changes neither the visible range nor the full
        // one: xMinFull stays 8895 although the new data begins at 100.
        v.autoXRange = false;
        v.xMin = 1;
        v.xMax = 2;
        v.setTarget(edgeSpectrum(9000, 100, 300));
        QCOMPARE(v.xMin, 1.0);
        QCOMPARE(v.xMax, 2.0);
        QCOMPARE(v.xMinFull, 8895.0);
    }

    void drawsKnownSpectrumInValueMode()
    {
        Shown s;
        s.v.Normalized->setChecked(false);
        XafsSpectrum t = edgeSpectrum();
        // Horizontal lines well apart from mu, so their pixels can be found.
        flatLine(t.pre, 0.5);
        flatLine(t.post, 0.9);
        // Set by hand to a fractional energy, so the red line can only be in the right place if
        // the view draws midx itself and not a data point.
        t.midx = 9003.7;
        s.v.setTarget(t);
        const QImage img = s.render();
        const PlotMap c(s.v.Xafs, 8900, 9100, t.minY, t.maxY);
        // In value mode the y axis runs exactly from the target's minY to its maxY, with no
        // padding. The PlotMap above rests on this.
        QCOMPARE(s.v.coord.yMin, t.minY);
        QCOMPARE(s.v.coord.yMax, t.maxY);

        const int xm = int(c.realToScreenX(t.midx));
        // Five heights are sampled, so the line has to run through nearly the whole plot and not
        // just be a short tick.
        for (double frac : {0.1, 0.3, 0.5, 0.7, 0.9}) {
            const int y = int(c.plotY1 + frac * (c.plotY0 - c.plotY1));
            QVERIFY2(colorAt(img, xm, y, kRed), qPrintable(QStringLiteral("midx at row %1").arg(y)));
        }
        // Not red a few pixels away from it.
        QCOMPARE(countInColumn(img, xm - 6, int(c.plotY1) + 2, int(c.plotY0) - 2, kRed), 0);

        const int ymid = int((c.plotY0 + c.plotY1) / 2);
        QVERIFY(colorAt(img, int(c.plotX0), ymid, kGrey));
        QVERIFY(colorAt(img, int(c.plotX1), ymid, kGrey));

        const int yPre = int(c.realToScreenY(0.5));
        const int yPost = int(c.realToScreenY(0.9));
        int pre = 0, post = 0;
        // This stops at 8990 because mu leaves its low plateau soon after and crosses 0.5 near
        // 8998, where it could paint over the line. There are 160 samples, and the limits of 40
        // and 30 leave room for gaps in the lines.
        for (double e = 8910; e < 8990; e += 0.5) {
            const int x = int(c.realToScreenX(e));
            pre += colorAt(img, x, yPre, kPreColor, 0);
            post += colorAt(img, x, yPost, kPostColor, 0);
        }
        QVERIFY2(pre > 40, qPrintable(QString::number(pre)));
        QVERIFY2(post > 30, qPrintable(QString::number(post)));

        // mu in black on its own curve.
        for (double e : {8920.0, 8950.0, 9030.0, 9050.0})
            QVERIFY(colorAt(img, int(c.realToScreenX(e)), int(c.realToScreenY(t.valueAt(e))), kBlack));

        // Tick labels below the plot (an x tick every 20 eV).
        const int lx = int(c.realToScreenX(9000));
        bool ink = false;
        for (int y = int(c.plotY0) + 2; y < s.v.Xafs->height(); y++)
            for (int x = lx - 12; x <= lx + 12; x++)
                ink |= img.pixelColor(x, y) != QColor(255, 255, 255);
        QVERIFY(ink);
        QVERIFY(s.v.ExtMsg->text().startsWith(QStringLiteral("dMut = ")));
    }

    void normalisedModeUsesTargetSeriesRange()
    {
        Shown s;
        const XafsSpectrum t = edgeSpectrum();
        s.v.standard = edgeSpectrum(9010);
        s.v.setTarget(t);
        s.render();
        // With both Normalized and useDBLNorm on, the axis follows the target's dblNormalized
        // series; with useDBLNorm off it follows normalized. The standard has no part in the
        // range.
        QCOMPARE(s.v.coord.yMin, t.dblNormalized.minY);
        QCOMPARE(s.v.coord.yMax, t.dblNormalized.maxY);
        // Qt Test fails the test if an announced message does not arrive, so this also checks that
        // the setter reports the change.
        QTest::ignoreMessage(QtDebugMsg, "xafsView set useDBLNorm false");
        s.v.setUseDBLNorm(false);
        QVERIFY(!s.v.useDBLNorm);
        const QImage img = s.render();
        QCOMPARE(s.v.coord.yMin, t.normalized.minY);
        QCOMPARE(s.v.coord.yMax, t.normalized.maxY);
        // The standard's normalised curve in red, above the edge of the target.
        const PlotMap c(s.v.Xafs, 8900, 9100, t.normalized.minY, t.normalized.maxY);
        // With edges at 9010 and 9000, the standard has made about 5 percent of its step at 9004
        // eV and the target about 88 percent, so the two curves are far apart there.
        const XafsSpectrum& st = s.v.standard;
        // At 9004 eV the standard is still below its edge and the target above its own.
        const QPointF p = st.normalized.points.at(104);
        QCOMPARE(p.x(), 9004.0);
        QVERIFY(colorAt(img, int(c.realToScreenX(p.x())), int(c.realToScreenY(p.y())), kRed));
        QTest::ignoreMessage(QtDebugMsg, "xafsView set useDBLNorm true");
        s.v.setUseDBLNorm(true);
    }

    void energyCorrectionMovesOnlyMu()
    {
        Shown s;
        s.v.Normalized->setChecked(false);
        XafsSpectrum t = edgeSpectrum();
        t.eCorr = 1.5;
        flatLine(t.pre, 0.5);
        flatLine(t.post, 0.9);
        s.v.setTarget(t);
        s.v.ECorrect->setChecked(false);
        const QImage plain = s.render();
        s.v.ECorrect->setChecked(true);
        const QImage corrected = s.render();

        const PlotMap c(s.v.Xafs, 8900, 9100, t.minY, t.maxY);
        // The row where mu passes its value at 8998 eV, on the steep part of the edge. There a
        // sideways shift shows up clearly as a moved crossing.
        const int y = int(c.realToScreenY(t.valueAt(8998)));
        const int x0 = int(c.realToScreenX(8980)), x1 = int(c.realToScreenX(9020));
        const int a = leftmostInRow(plain, y, x0, x1, kBlack);
        const int b = leftmostInRow(corrected, y, x0, x1, kBlack);
        // leftmostInRow gives -1 if mu was not found, which would make the difference below
        // meaningless.
        QVERIFY(a > 0 && b > 0);
        // A correction of 1.5 eV moves mu to lower energy, so the crossing in the corrected image
        // lies further left and a - b is positive. Both crossings are whole pixels, hence the
        // tolerance of 1.5.
        const double expected = c.realToScreenDX(1.5);
        QVERIFY2(std::abs((a - b) - expected) <= 1.5,
                 qPrintable(QStringLiteral("%1 -> %2, expected %3").arg(a).arg(b).arg(expected)));
        // Away from where mu crosses them, the lines are the same pixels.
        const int e0 = int(c.realToScreenX(8985)), e1 = int(c.realToScreenX(9015));
        for (const QColor& col : {kPreColor, kPostColor}) {
            auto outside = [&](const QImage& img) {
                QList<QPoint> l;
                for (const QPoint& p : pixelsOf(img, col))
                    if (p.x() < e0 || p.x() > e1)
                        l << p;
                return l;
            };
            // Guards the comparison below, which would also hold for two empty lists.
            QVERIFY(outside(plain).size() > 20);
            QCOMPARE(outside(corrected), outside(plain));
        }
    }

    void targetBreaksAtWideGapsOnly()
    {
        Shown s;
        s.v.Normalized->setChecked(false);
        // The steps are 10, 10, 60, 10 and 10. The column at 150 lies in the middle of the wide
        // one, where a joined curve would pass at 3.5, halfway between 3 and 4.
        const XafsSpectrum t = plainSpectrum(
            {{100, 1}, {110, 2}, {120, 3}, {180, 4}, {190, 5}, {200, 6}});
        s.v.setTarget(t);
        const PlotMap c(s.v.Xafs, 100, 200, 1, 6);
        const int top = int(c.plotY1) + 2, bottom = int(c.plotY0) - 2;
        QImage img = s.render();
        QCOMPARE(countInColumn(img, int(c.realToScreenX(150)), top, bottom, kBlack), 0);
        QVERIFY(colorAt(img, int(c.realToScreenX(115)), int(c.realToScreenY(2.5)), kBlack));

        // The same points as the standard are joined across the gap.
        s.v.standard = t;
        img = s.render();
        // Black must still be missing here: adding a standard must not change how the target is
        // broken up.
        QCOMPARE(countInColumn(img, int(c.realToScreenX(150)), top, bottom, kBlack), 0);
        QVERIFY(colorAt(img, int(c.realToScreenX(150)), int(c.realToScreenY(3.5)), kRed, 2));
    }

    void nonFiniteVertexBreaksCurve()
    {
        Shown s;
        s.v.Normalized->setChecked(false);
        s.v.setTarget(plainSpectrum({{100, 1}, {110, 2}, {120, kNaN}, {130, 2}, {140, 1}}));
        // The y range of 1 to 2 comes from the finite points alone, so this also expects the NaN
        // to stay out of minY and maxY.
        const PlotMap c(s.v.Xafs, 100, 140, 1, 2);
        const QImage img = s.render();
        // The neighbours at 110 and 130 both have the value 2, so a curve that skipped the NaN and
        // joined them would leave black in this column.
        QCOMPARE(countInColumn(img, int(c.realToScreenX(120)), int(c.plotY1) + 2,
                               int(c.plotY0) - 2, kBlack), 0);
        QVERIFY(colorAt(img, int(c.realToScreenX(105)), int(c.realToScreenY(1.5)), kBlack));
        QVERIFY(colorAt(img, int(c.realToScreenX(135)), int(c.realToScreenY(1.5)), kBlack));
    }

    void degenerateTargets_data()
    {
        QTest::addColumn<XafsSpectrum>("t");
        QTest::addColumn<bool>("normalized");
        QTest::addColumn<bool>("raw");
        struct Case { const char* name; XafsSpectrum s; };
        XafsSpectrum nanMidx = edgeSpectrum();
        nanMidx.midx = kNaN;
        XafsSpectrum infMidx = edgeSpectrum();
        infMidx.midx = std::numeric_limits<double>::infinity();
        Spectrum flat;
        for (int i = 0; i < 30; i++)
            flat.add(9000 + i, 2.5);
        // The cases from plainSpectrum bypass the analysing constructor, while "one point" and
        // "flat" go through it. In "huge values" each number fits a double, but the span of 2e308
        // overflows to infinity.
        const QList<Case> cases = {
            {"empty", XafsSpectrum()},
            {"one point", XafsSpectrum(plainSpectrum({{9000, 1}}), "one", 1, 1, 0, SuggestElm())},
            {"flat", XafsSpectrum(flat, "flat", 1, 1, 0, SuggestElm())},
            {"flat at zero", plainSpectrum({{1, 0}, {2, 0}, {3, 0}})},
            {"tiny range", plainSpectrum({{1, 0}, {2, 1e-300}, {3, 0}})},
            {"huge values", plainSpectrum({{1, -1e308}, {2, 1e308}, {3, 0}})},
            {"NaN midx", nanMidx},
            {"inf midx", infMidx},
        };
        // Each spectrum becomes three rows, one per display mode, which makes 24 runs of the test.
        for (const Case& k : cases) {
            QTest::addRow("%s, value", k.name) << k.s << false << false;
            QTest::addRow("%s, normalized", k.name) << k.s << true << false;
            QTest::addRow("%s, raw", k.name) << k.s << false << true;
        }
    }
    void degenerateTargets()
    {
        QFETCH(XafsSpectrum, t);
        QFETCH(bool, normalized);
        QFETCH(bool, raw);
        Shown s;
        s.v.Normalized->setChecked(normalized);
        s.v.ShowRaw->setChecked(raw);
        s.v.markE = 9000;
        // The same data is used as target, standard, other spectrum and raw data, so each of these
        // drawing paths meets it. A null entry among the others must be tolerated too.
        XafsSpectrum other = t;
        s.v.addSpectrum(&other);
        s.v.addSpectrum(nullptr);
        s.v.standard = t;
        s.v.setTarget(t);
        s.v.setRawSpectrum(t);
        const QImage img = s.render();
        // Only the plot's borders are read from this map, so the real range given here does not
        // matter. The frame has to appear even when no curve can be drawn.
        const PlotMap c(s.v.Xafs, 0, 1, 0, 1);
        QVERIFY(colorAt(img, int(c.plotX0), int((c.plotY0 + c.plotY1) / 2), kGrey));
        QVERIFY(s.v.ExtMsg->text().startsWith(QStringLiteral("dMut = ")));
        sendMove(s.v.Xafs, QPointF(300, 200));
        sendWheel(s.v.Xafs, QPoint(0, 120));
        s.render();
        // A plot of one pixel, and none at all.
        s.v.Xafs->setFixedSize(1, 1);
        QCoreApplication::processEvents();
        s.render();
        s.v.Xafs->setFixedSize(0, 0);
        QCoreApplication::processEvents();
        // A widget of no size gets no paint event, so draw is called by name on a separate 10 x 10
        // image. All 100 pixels must still be white afterwards.
        QImage none(10, 10, QImage::Format_RGB32);
        none.fill(Qt::white);
        QPainter p(&none);
        QVERIFY(QMetaObject::invokeMethod(&s.v, "draw", Q_ARG(QPainter*, &p)));
        p.end();
        QCOMPARE(pixelsOf(none, QColor(255, 255, 255)).size(), 100);
    }

    void emptyTargetStillDrawsEdgeLineAtZero()
    {
        Shown s;
        s.v.setTarget(XafsSpectrum());
        // Created after setTarget, which emits updated itself, so that only the pointer events are
        // counted.
        QSignalSpy upd(&s.v, &XafsView::updated);
        sendMove(s.v.Xafs, QPointF(300, 200));
        sendWheel(s.v.Xafs, QPoint(0, 120));
        QCOMPARE(upd.count(), 0);
        QCOMPARE(s.v.XVal->text(), QStringLiteral("0"));
        const QImage img = s.render();
        // The empty range (1e300, -1e300) puts 0 in the middle, and has no ticks.
        const PlotMap c(s.v.Xafs, 1e300, -1e300, 1e300, -1e300);
        // A default spectrum has midx 0, so the red edge line appears at x = 0, in the middle of
        // the plot.
        QVERIFY(colorAt(img, int(c.realToScreenX(0)), int((c.plotY0 + c.plotY1) / 2), kRed));
        QCOMPARE(s.v.ExtMsg->text(), QStringLiteral("dMut =  0.000e+00, Edge 0 [eV] :  "));
    }

    void markAndElementRows()
    {
        Shown s;
        s.v.Normalized->setChecked(false);
        XafsSpectrum t = edgeSpectrum();
        // Moves the red edge line away from the element lines at 9030 and 9066, which are counted
        // by the same colour.
        t.midx = 8950;
        s.v.setTarget(t);
        s.v.markE = 9071.5;
        ElemCtrl row;
        row.Eng->setText(QStringLiteral("9030"));
        row.Name->setText(QStringLiteral("Cu K"));
        QList<ElemCtrl*> rows{&row};
        // The view keeps a pointer to this list, so the later edits to row and rows show up in the
        // next render without setting it again.
        s.v.elemRows = &rows;

        const PlotMap c(s.v.Xafs, 8900, 9100, t.minY, t.maxY);
        const int top = int(c.plotY1) + 2, bottom = int(c.plotY0) - 2;
        QImage img = s.render();
        const int xg = int(c.realToScreenX(9071.5));
        // More than half of the column is enough, so gaps in the line or a curve painted over it
        // do not fail the test.
        QVERIFY(countInColumn(img, xg, top, bottom, kGreen) > (bottom - top) / 2);
        const int xe = int(c.realToScreenX(9030));
        QVERIFY(countInColumn(img, xe, top, bottom, kRed) > (bottom - top) / 2);

        // The name: the ink that an empty name leaves out, left of the line, taller than
        // wide and around the plot's middle height.
        row.Name->setText(QString());
        // Only the name differs between the two renders, so the pixels that differ are exactly the
        // text.
        const QImage unnamed = s.render();
        // The limits start inverted. If no pixel differs, maxX stays -1 and the check after the
        // loop catches it.
        int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
        for (int y = 0; y < img.height(); y++)
            for (int x = 0; x < img.width(); x++)
                if (img.pixel(x, y) != unnamed.pixel(x, y)) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        QVERIFY(maxX >= 0);
        QVERIFY2(minX >= xe - 20 && maxX <= xe,
                 qPrintable(QStringLiteral("x %1..%2, line %3").arg(minX).arg(maxX).arg(xe)));
        // Text that is taller than wide must have been drawn turned by a quarter, along its line.
        QVERIFY2(maxY - minY > maxX - minX,
                 qPrintable(QStringLiteral("%1x%2").arg(maxX - minX).arg(maxY - minY)));
        QVERIFY(std::abs((minY + maxY) / 2 - (top + bottom) / 2) < 10);
        row.Name->setText(QStringLiteral("Cu K"));

        // The rows are read again at every repaint.
        row.Eng->setText(QStringLiteral("9066"));
        img = s.render();
        QCOMPARE(countInColumn(img, xe, top, bottom, kRed), 0);
        QVERIFY(countInColumn(img, int(c.realToScreenX(9066)), top, bottom, kRed) > (bottom - top) / 2);
        // Text that is not a number must not stop the painting; nothing is checked about the
        // picture here.
        row.Eng->setText(QStringLiteral("abc"));
        s.render();
        rows.clear();
        img = s.render();
        QCOMPARE(countInColumn(img, int(c.realToScreenX(9066)), top, bottom, kRed), 0);
    }

    void otherSpectraPens()
    {
        Shown s;
        XafsSpectrum a = edgeSpectrum(8960), b = edgeSpectrum(8990), fit = edgeSpectrum(9040);
        s.v.addSpectrum(&a);
        s.v.addSpectrum(&b);
        // The first two leave the pen to the view, the third brings its own, 2 pixels wide.
        // Finding plotColor(1) shows that a default came from the colour table.
        s.v.addSpectrum(&fit, QPen(QColor(255, 128, 192), 2));
        QCOMPARE(s.v.others.size(), 3);
        s.v.setTarget(edgeSpectrum());
        for (bool normalized : {true, false}) {
            s.v.Normalized->setChecked(normalized);
            const QImage img = s.render();
            QVERIFY(pixelsOf(img, plotColor(1)).size() > 50);
            QVERIFY(pixelsOf(img, QColor(255, 128, 192)).size() > 100);
        }
    }

    void pointerShowsValuesAndPosition()
    {
        Shown s;
        s.v.Normalized->setChecked(false);
        const XafsSpectrum t = edgeSpectrum();
        s.v.setTarget(t);
        s.render();
        const PlotMap c(s.v.Xafs, 8900, 9100, t.minY, t.maxY);
        // The energy is rounded to a whole pixel here and then mapped back below, so the expected
        // texts come from the pixel actually sent and not from 9020.3.
        const int px = int(c.realToScreenX(9020.3)), py = 150;
        sendMove(s.v.Xafs, QPointF(px, py));
        const double e = c.screenToRealX(px);
        QCOMPARE(s.v.XVal->text(), QString::number(e, 'f', 1));
        QCOMPARE(s.v.YVal->text(), QString::number(c.screenToRealY(py), 'f', 3));
        // The first point whose midpoint with the next lies above the pointer.
        QCOMPARE(s.v.Position->text(), QString::number(int(std::ceil(e - 0.5 - 8900))));
        sendMove(s.v.Xafs, QPointF(s.v.Xafs->width() - 2, py));
        // Near the right border no midpoint lies above the pointer, so the last index is shown:
        // 200 for 201 points.
        QCOMPARE(s.v.Position->text(), QString::number(t.points.size() - 1));
        // Normalized: the range of the shown series.
        s.v.Normalized->setChecked(true);
        // There is no render after the box was switched, so by the time this move has been
        // handled, coord must already hold the new range.
        sendMove(s.v.Xafs, QPointF(px, py));
        QCOMPARE(s.v.coord.yMin, t.dblNormalized.minY);
    }

    void wheelZoomsAboutPointer()
    {
        Shown s;
        s.v.setTarget(plainSpectrum({{-100, 0}, {0, 1}, {100, 0}}));
        s.render();
        const PlotMap c(s.v.Xafs, -100, 100, 0, 1);
        sendMove(s.v.Xafs, QPointF(c.realToScreenX(0), 100));
        // The real x under the pointer before zooming. It is close to 0 but not exactly 0 because
        // of pixel positions, so the expected ranges below are computed from it.
        const double a = s.v.coord.screenToRealX(s.v.mouse->x);
        QVERIFY(std::abs(a) < 0.5);
        QSignalSpy upd(&s.v, &XafsView::updated);
        sendWheel(s.v.Xafs, QPoint(0, 120));
        QCOMPARE(upd.count(), 1);
        // One notch up divides the distance of both ends from a by 1.1, which leaves a where it
        // is. With a near 0, -100 becomes about -90.909.
        QCOMPARE(s.v.xMin, (-100 - a) / 1.1 + a);
        QCOMPARE(s.v.xMax, (100 - a) / 1.1 + a);
        QVERIFY(std::abs(s.v.xMin + 90.909) < 0.5);
        // The wheel must refresh the displayed energy as well, because the same pixel now stands
        // for another value.
        QCOMPARE(s.v.XVal->text(), QString::number(s.v.coord.screenToRealX(s.v.mouse->x), 'g', 6));

        s.v.xMin = -100;
        s.v.xMax = 100;
        // coord still holds the zoomed range, and the wheel handler uses it to find the energy
        // under the pointer. Putting it back along with xMin and xMax makes a valid again.
        s.v.coord.setRealXRange(-100, 100);
        sendWheel(s.v.Xafs, QPoint(0, -120));
        QCOMPARE(s.v.xMin, (-100 - a) * 1.1 + a);
        QCOMPARE(s.v.xMax, (100 - a) * 1.1 + a);

        s.v.ResetXScale->click();
        QCOMPARE(s.v.xMin, -100.0);
        QCOMPARE(s.v.xMax, 100.0);
        // Two wheel steps and one reset, each emitting updated once.
        QCOMPARE(upd.count(), 3);
    }

    void dragPans_data()
    {
        QTest::addColumn<int>("mods");
        QTest::addColumn<bool>("pans");
        // Only a drag without a modifier pans; with Shift or Ctrl held the range must stay as it
        // was.
        QTest::newRow("plain") << int(Qt::NoModifier) << true;
        QTest::newRow("shift") << int(Qt::ShiftModifier) << false;
        QTest::newRow("ctrl") << int(Qt::ControlModifier) << false;
    }
    void dragPans()
    {
        QFETCH(int, mods);
        QFETCH(bool, pans);
        Shown s;
        s.v.setTarget(edgeSpectrum());
        s.render();
        const PlotMap c(s.v.Xafs, 8900, 9100, 0, 1);
        QSignalSpy upd(&s.v, &XafsView::updated);
        const auto m = Qt::KeyboardModifiers(mods);
        sendMouse(s.v.Xafs, QEvent::MouseButtonPress, QPointF(300, 200), Qt::LeftButton, m);
        sendMove(s.v.Xafs, QPointF(310, 200), Qt::LeftButton, m);
        if (pans) {
            // Moving 10 pixels to the right pulls the curve along, so both ends of the range drop
            // by the energy that 10 pixels cover.
            QCOMPARE(s.v.xMin, 8900 - c.screenToRealDX(10));
            QCOMPARE(s.v.xMax, 9100 - c.screenToRealDX(10));
        } else {
            QCOMPARE(s.v.xMin, 8900.0);
            QCOMPARE(s.v.xMax, 9100.0);
        }
        sendMouse(s.v.Xafs, QEvent::MouseButtonRelease, QPointF(310, 200), Qt::LeftButton, m);
        // After the release, 20 more pixels without a button must not move the range any further.
        sendMove(s.v.Xafs, QPointF(330, 200));
        QCOMPARE(s.v.xMax, pans ? 9100 - c.screenToRealDX(10) : 9100.0);
        // Unlike zooming, panning does not emit updated.
        QCOMPARE(upd.count(), 0);
    }

    void rawDisplayUsesPreviousRangeForMarks()
    {
        Shown s;
        s.v.Normalized->setChecked(false);
        XafsSpectrum t = edgeSpectrum();
        t.midx = 9043;
        s.v.setTarget(t);
        // This render leaves the range 8900 to 9100 in coord. The raw display draws the edge line
        // with that range before it sets its own, so without this step the line would not be where
        // the test looks.
        s.render();
        s.v.ShowRaw->setChecked(true);
        const Spectrum raw = rawOf(50);
        s.v.setRawSpectrum(raw);
        const QImage img = s.render();
        const PlotMap before(s.v.Xafs, 8900, 9100, t.minY, t.maxY);
        const int top = int(before.plotY1) + 2, bottom = int(before.plotY0) - 2;
        QVERIFY(countInColumn(img, int(before.realToScreenX(9043)), top, bottom, kRed) > 0);
        // No black means that mu is not drawn in raw mode.
        QCOMPARE(pixelsOf(img, kBlack).size(), 0);
        QCOMPARE(s.v.coord.xMin, 0.0);
        // The raw x axis counts points and runs from 0 to their number, here 50, although the last
        // index is 49.
        QCOMPARE(s.v.coord.xMax, 50.0);
        QCOMPARE(s.v.coord.yMin, raw.minY);
        QCOMPARE(s.v.coord.yMax, raw.maxY);
        const PlotMap rc(s.v.Xafs, 0, 50, raw.minY, raw.maxY);
        QVERIFY(colorAt(img, int(rc.realToScreenX(10)), int(rc.realToScreenY(raw.points[10].y())), kRawColor));

        Spectrum flat;
        for (int i = 0; i < 12; i++)
            flat.add(i, 4);
        s.v.setRawSpectrum(flat);
        s.render();
        // A constant signal has no y range of its own, so it is widened by 1 percent of its value
        // on both sides: 4 becomes 3.96 to 4.04.
        QCOMPARE(s.v.coord.yMin, 4 - 0.04);
        QCOMPARE(s.v.coord.yMax, 4 + 0.04);
    }

    void fourierDisplay_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("from");   // bins that give the y range
        QTest::addColumn<int>("to");
        // A last bin below the first marks a row for which no transform is expected: 9 points are
        // too few, and fft.n must stay 0.
        QTest::newRow("9") << 9 << 0 << -1;
        QTest::newRow("20") << 20 << 0 << 1;
        QTest::newRow("35") << 35 << 1 << 1;
        QTest::newRow("40") << 40 << 1 << 2;
        QTest::newRow("100") << 100 << 1 << 8;
    }
    void fourierDisplay()
    {
        QFETCH(int, n);
        QFETCH(int, from);
        QFETCH(int, to);
        Shown s;
        s.v.setTarget(edgeSpectrum());
        s.v.ShowRaw->setChecked(true);
        s.v.ShowFFT->setChecked(true);
        const Spectrum raw = rawOf(n);
        s.v.setRawSpectrum(raw);
        const QImage img = s.render();
        if (to < from) {
            QCOMPARE(s.v.fft.n, 0);
            QCOMPARE(pixelsOf(img, kFFTColor).size(), 0);
            return;
        }
        QList<double> v;
        for (const QPointF& p : raw.points)
            v << p.y();
        // The direct sum is the reference for the view's transform; the two differ by rounding,
        // which is why the y limits are compared with a tolerance.
        const QList<double> mag = dftMagnitudes(v);
        double lo = 1e300, hi = -1e300;
        for (int k = from; k <= to; k++) {
            lo = std::min(lo, mag[k]);
            hi = std::max(hi, mag[k]);
        }
        // With 35 points bin 1 alone gives the range, so lo equals hi and the view has to widen it
        // by 1 percent on each side.
        if (lo == hi) {
            lo -= std::abs(lo) * 0.01;
            hi += std::abs(hi) * 0.01;
        }
        QCOMPARE(s.v.fft.n, n);
        QCOMPARE(s.v.coord.xMin, 0.0);
        // The axis ends at the whole part of n / 10, for example 3 for 35 points and 10 for 100.
        QCOMPARE(s.v.coord.xMax, double(n / 10));
        QVERIFY(std::abs(s.v.coord.yMin - lo) < 1e-6 * hi);
        QVERIFY(std::abs(s.v.coord.yMax - hi) < 1e-6 * hi);
        QVERIFY(pixelsOf(img, kFFTColor).size() > 5);
    }

    void extMsg_data()
    {
        QTest::addColumn<double>("dMut");
        QTest::addColumn<double>("midx");
        QTest::addColumn<bool>("out");
        QTest::addColumn<bool>("noisy");
        QTest::addColumn<QString>("text");
        // dMut keeps a column for its sign, so a positive value follows two spaces. The edge gets
        // thousands separators. The space between the two flag texts stays even if one or both are
        // empty, which gives the double spaces in the other rows.
        QTest::newRow("flags") << 1.0 << 8984.36 << true << true
                               << "dMut =  1.000e+00, Edge 8,984.36 [eV] : Out of Range midx Noizy to decide midx";
        QTest::newRow("none") << -0.000123 << 0.0 << false << false
                              << "dMut = -1.230e-04, Edge 0 [eV] :  ";
        QTest::newRow("noisy only") << 0.5 << 12345.6 << false << true
                                    << "dMut =  5.000e-01, Edge 12,345.6 [eV] :  Noizy to decide midx";
    }
    void extMsg()
    {
        QFETCH(double, dMut);
        QFETCH(double, midx);
        QFETCH(bool, out);
        QFETCH(bool, noisy);
        QFETCH(QString, text);
        XafsSpectrum t;
        t.dMut = dMut;
        t.midx = midx;
        t.outOfRange = out;
        t.noisy = noisy;
        // Checks the text function alone first, then that painting puts the same text in the
        // label.
        QCOMPARE(XafsView::extMsgText(t), text);
        Shown s;
        s.v.setTarget(t);
        s.render();
        QCOMPARE(s.v.ExtMsg->text(), text);
    }

    void saveWritesFilesThenAnnounces()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        XafsView v;
        XafsSpectrum t = edgeSpectrum();
        t.eCorr = 1.5;
        v.setTarget(t);
        v.standard = edgeSpectrum(9010);
        v.ECorrect->setChecked(false);
        // These four numbers become part of the file name, between its base and its ending: a.dat
        // turns into a-10-20-2x3 plus -T.dat or -std.dat.
        v.currentPosition(10, 20, 2, 3);
        QStringList events;
        connect(&v, &XafsView::savedXafsData, this, [&](QString f) { events << "data " + f; });
        connect(&v, &XafsView::saveScreenAs, this, [&](QString f) { events << "screen " + f; });
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^xafs view : save data ")));
        v.saveData(dir.filePath(QStringLiteral("a.dat")));
        const QString base = dir.filePath(QStringLiteral("a-10-20-2x3"));
        // The order matters: the data signal carries the name of the target's file and comes
        // first, then the screen signal with the common name without -T.
        QCOMPARE(events, QStringList({"data " + base + "-T.dat", "screen " + base + ".dat"}));
        QCOMPARE(filesIn(dir.path()),
                 QStringList({"a-10-20-2x3-T.dat", "a-10-20-2x3-std.dat"}));

        // The target is written corrected whatever the check box says, the standard not.
        QFile f(base + "-T.dat");
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        QByteArray expected;
        // The second argument asks for the corrected energies. With eCorr at 1.5 the two forms
        // differ, so the comparison can tell them apart.
        t.writeText(expected, true);
        QCOMPARE(f.readAll(), expected);
        QFile g(base + "-std.dat");
        QVERIFY(g.open(QIODevice::ReadOnly | QIODevice::Text));
        expected.clear();
        v.standard.writeText(expected, false);
        QCOMPARE(g.readAll(), expected);
    }

    void saveWritesEmptySpectraAndOthers()
    {
        QTemporaryDir dir;
        XafsView v;
        XafsSpectrum other = edgeSpectrum(), empty;
        v.addSpectrum(&other);
        v.addSpectrum(&empty);
        QSignalSpy saved(&v, &XafsView::savedXafsData);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^xafs view : save data ")));
        v.saveData(dir.filePath(QStringLiteral("b")));
        // The target and the standard were never set, yet they get files too, and the others are
        // numbered in the order they were added. A name given without .dat receives the same
        // endings.
        QCOMPARE(filesIn(dir.path()),
                 QStringList({"b-0-0-0x0-T.dat", "b-0-0-0x0-other0.dat", "b-0-0-0x0-other1.dat",
                              "b-0-0-0x0-std.dat"}));
        QCOMPARE(saved.count(), 1);
    }

    void saveIntoMissingFolderAnnouncesNothing()
    {
        QTemporaryDir dir;
        XafsView v;
        v.setTarget(edgeSpectrum());
        QSignalSpy saved(&v, &XafsView::savedXafsData);
        // Both files are attempted even though the first cannot be opened, and the closing message
        // still appears. Only the signal is held back, so receivers never hear of a file that does
        // not exist.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Can't open .*-T\\.dat")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Can't open .*-std\\.dat")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^xafs view : save data ")));
        v.saveData(dir.filePath(QStringLiteral("missing/a.dat")));
        QCOMPARE(saved.count(), 0);
    }

    void saveDialogChoiceSaves()
    {
        QTemporaryDir dir;
        XafsView v;
        QSignalSpy screen(&v, &XafsView::saveScreenAs);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^xafs view : save data ")));
        // Emitting the dialog's signal stands in for the user's choice, so the test needs no open
        // dialog and still runs the connection to saveData.
        emit v.saveFileDialog()->fileSelected(dir.filePath(QStringLiteral("c.dat")));
        QCOMPARE(screen.count(), 1);
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("c-0-0-0x0-T.dat"))));
    }

    void toStarsSendsUncorrectedText()
    {
        XafsView v;
        XafsSpectrum t = edgeSpectrum();
        t.eCorr = 2;
        v.setTarget(t);
        QSignalSpy sent(&v, &XafsView::sendXafsDataToStars);
        // The button is hidden in a new view, but click() still triggers it.
        v.toStars_->click();
        QCOMPARE(sent.count(), 1);
        QByteArray expected;
        // Here the text is written without the correction although the E. Correct box is on by
        // default, unlike the target's file in saveData. eCorr at 2 makes the difference visible.
        t.writeText(expected, false);
        QCOMPARE(sent.at(0).at(0).toByteArray(), expected);
    }

    void checkBoxSetters()
    {
        XafsView v;
        // Both boxes start checked, so they are switched off first; otherwise a setter that does
        // nothing would pass.
        v.setNormalize(false);
        v.setEnergyCorrection(false);
        QVERIFY(!v.Normalized->isChecked());
        QVERIFY(!v.ECorrect->isChecked());
        v.setNormalize(true);
        QVERIFY(v.Normalized->isChecked());
    }
};

LUMORA_TEST_MAIN(TestXafsView)
#include "tst_XafsView.moc"
