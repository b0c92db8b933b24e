// Navigation through the stack (slider, Prev/Next, image number), the current point and
// the remembered positions, the profiles and values under the pointer, and the overlays
// painted over the image display.
#include "TestCommon.h"

#include "BodyTestSupport.h"

#include "AnalyzeCond.h"
#include "Analyzed2DRes.h"
#include "Body.h"
#include "CfgFile.h"
#include "ChCoord.h"
#include "CrossSView.h"
#include "Globals.h"
#include "ImageOverlay.h"
#include "ImgDispA.h"
#include "ScanSettings.h"
#include "TextUtils.h"
#include "TiffData.h"

#include <QPainter>
#include <QSignalSpy>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>

namespace {
// A main window that opens no network port and pushes nothing.
std::unique_ptr<Body> newBody()
{
    // The global is written before the window is built, so it already holds false while the
    // constructor runs.
    showAnalyzer2Button = false;
    return bodytest::newOfflineBody();
}

using PixelFn = std::function<double(int, int)>;

// A float image of w x h with pixel (x, y) = f(x, y).
TiffData* image(int w, int h, const PixelFn& f, double energy = 9000,
                const QString& name = QString())
{
    // The result is a raw pointer with heap-allocated rows that the caller must hand on, here to
    // one of the body's stacks or to its dark image. All rows exist, zeroed, before the first
    // setValue, so each write finds its row. Pixels are stored as float, so an expected value
    // compared exactly must survive that rounding.
    auto* d = new TiffData;
    d->type = FloatData;
    d->width = w;
    d->height = h;
    for (int y = 0; y < h; ++y)
        d->rows.append(new float[w]());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            d->setValue(x, y, f(x, y));
    d->energy = energy;
    d->fileName = name;
    return d;
}

TiffData* constant(int w, int h, double v, double energy = 9000, const QString& name = {})
{
    return image(w, h, [v](int, int) { return v; }, energy, name);
}

// Hands images to a stack as a finished load leaves them: appended, one panel entry
// each, and for I1 the image size and the slider range.
void addImages(Body& b, bool i1, const QList<TiffData*>& imgs)
{
    // The stack is taken by reference, so the append changes the body's own list. Each image goes
    // in before its panel entry, so the stack never lags behind the panel while entries are added.
    QList<TiffData*>& stack = i1 ? b.i1Images : b.i0Images;
    SelectDataFiles* panel = i1 ? b.SelectI1Files : b.SelectI0Files;
    for (TiffData* d : imgs) {
        stack << d;
        panel->Selected->addItem(d->fileName);
    }
    // The size comes from the first image only, so the images of one stack are expected to be
    // equally large. The slider ends at the last index: three images give a maximum of 2. An I0
    // stack leaves size and slider alone.
    if (i1 && !stack.isEmpty()) {
        b.imgW = stack.first()->width;
        b.imgH = stack.first()->height;
        b.SeekBar->setMaximum(int(stack.size()) - 1);
    }
}

// Three I1 images of 40 x 40 named a, b, c at 8980, 8990 and 9000 eV.
QList<TiffData*> threeImages(double base = 0)
{
    // base moves the pixel values and nothing else: a base of 10 gives pixels of 11, 12 and 13
    // with the same names and energies, which keeps an I0 stack apart from an I1 stack by content.
    return {constant(40, 40, base + 1, 8980, "a.tif"), constant(40, 40, base + 2, 8990, "b.tif"),
            constant(40, 40, base + 3, 9000, "c.tif")};
}

// The box sum of f over the pixels of a w x h image in the box around (x, y).
double boxSumOf(const PixelFn& f, int w, int h, int x, int y, int hw, int hh, bool odd)
{
    // The reference sum the window's results are held against. With odd set the box is 2a + 1
    // wide, otherwise it gains one column on the right and one row at the bottom. At x = 5 and a =
    // 1 that is columns 4 to 6, or 4 to 7. Pixels outside the image are skipped, so a box wholly
    // outside gives 0.
    const int a = std::abs(hw), b = std::abs(hh), e = odd ? 0 : 1;
    double s = 0;
    for (int j = y - b; j <= y + b + e; j++)
        for (int i = x - a; i <= x + a + e; i++)
            if (i >= 0 && j >= 0 && i < w && j < h)
                s += f(i, j);
    return s;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            count++;
        // Returning false passes the event on, so the watched widget still paints itself while it
        // is being counted.
        return false;
    }
};

QRgb rgb(int r, int g, int b) { return qRgb(r, g, b); }

// The columns of a row, and the rows of a column, that hold a colour.
std::set<int> columnsOf(const QImage& img, int y, QRgb c)
{
    // The mask drops the alpha byte, so only red, green and blue decide. The set is sorted, which
    // lets a test read the outermost edges from begin() and rbegin(), or compare the complete set
    // and so catch stray pixels too.
    std::set<int> xs;
    for (int x = 0; x < img.width(); x++)
        if ((img.pixel(x, y) & 0xffffff) == (c & 0xffffff))
            xs.insert(x);
    return xs;
}

std::set<int> rowsOf(const QImage& img, int x, QRgb c)
{
    std::set<int> ys;
    for (int y = 0; y < img.height(); y++)
        if ((img.pixel(x, y) & 0xffffff) == (c & 0xffffff))
            ys.insert(y);
    return ys;
}
}

// Tests that need a window build their own, so the current point, the stacks and the remembered
// positions do not carry over between them. The map and coordinate tests call the free overlay
// functions directly. Signals such as editingFinished are emitted by hand, because setting a line
// edit's text does not raise them.
class TestBodyNavigation : public QObject {
    Q_OBJECT

    // A body whose display shows a 60 x 60 I1 image at ten screen pixels per image
    // pixel, image (0, 0) at the screen's top left.
    std::unique_ptr<Body> bodyWithView(const PixelFn& f = [](int, int) { return 100.0; })
    {
        auto b = newBody();
        QImage sizing(1, 1, QImage::Format_RGB32);
        b->render(&sizing);  // lays the window out: the display takes its size
        addImages(*b, true, {image(60, 60, f, 9000, "v.tif")});
        // The view is set after the image is shown, so these values stand whatever showing the
        // image does to the view. The scale comes from the display's size at this moment: a
        // display 400 pixels wide shows 40 image pixels, and image pixel 5 starts at screen pixel
        // 50. Resizing the display afterwards would break the ten to one ratio the tests count on.
        b->showData(0);
        ImgDispA* d = b->dispA;
        d->viewX = d->viewY = 0;
        d->viewW = d->width() / 10.0;
        d->viewH = d->height() / 10.0;
        return b;
    }

    QImage render(Body& b)
    {
        // Only the display is rendered, into an image of its own size, so pixel positions in the
        // result are the display's own coordinates. The white fill gives whatever the display
        // leaves unpainted a known colour.
        QImage img(b.dispA->size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        b.dispA->render(&img);
        return img;
    }

private slots:
    void positionLabelCountsUp_data()
    {
        // Only a run of digits at the very end counts, and its length is a minimum width: 099
        // becomes 100 and P9 grows to P10. Without such a run 01 is appended, also when digits
        // stand further inside. The largest int stays as it is, while a longer number counts as 0,
        // so eleven nines become 1 padded to eleven digits.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("next");
        QTest::newRow("one digit grows") << "P9" << "P10";
        QTest::newRow("zeros kept") << "P007" << "P008";
        QTest::newRow("zeros eaten by the carry") << "x099" << "x100";
        QTest::newRow("all zeros") << "p000" << "p001";
        QTest::newRow("digits only") << "12" << "13";
        QTest::newRow("last digit run only") << "a1b22" << "a1b23";
        QTest::newRow("no digit") << "pos" << "pos01";
        QTest::newRow("empty") << "" << "01";
        QTest::newRow("digit inside only") << "P1a" << "P1a01";
        QTest::newRow("largest int saturates") << "P2147483647" << "P2147483647";
        QTest::newRow("beyond an int restarts") << "P99999999999" << "P00000000001";
        QTest::newRow("blank before digits") << "my pos 7" << "my pos 8";
    }
    void positionLabelCountsUp()
    {
        QFETCH(QString, label);
        QFETCH(QString, next);
        auto b = newBody();
        b->PosLbl->setText(label);
        b->updatePosLbl();
        QCOMPARE(b->PosLbl->text(), next);
    }

    void memTwiceNamesEntriesInTurn()
    {
        // The label goes into the entry before it is counted up, so the first click stores P9 and
        // the second P10, leaving P11 for the next. The coordinates are copied as the fields show
        // them, padding included, which is where the wide gaps in the entries come from.
        auto b = newBody();
        b->PosLbl->setText("P9");
        b->PosX->setText("  12");
        b->PosY->setText("   3");
        b->PosMem->click();
        b->PosY->setText("  40");
        b->PosMem->click();
        QCOMPARE(b->PosSelect->count(), 2);
        QCOMPARE(b->PosSelect->itemText(0), QString("[P9]   12    3"));
        QCOMPARE(b->PosSelect->itemText(1), QString("[P10]   12   40"));
        QCOMPARE(b->PosLbl->text(), QString("P11"));
        QCOMPARE(b->PosSelect->currentIndex(), 0);  // saving does not move the choice
    }

    void goMovesToTheRememberedPosition_data()
    {
        // The numbers have to be taken from behind the closing bracket. Splitting the whole entry
        // at blanks would fail on a label such as [1 2 3], where the second and third items are 2
        // and 3 instead of 4 and 6. Each coordinate is accepted or refused by itself, the valid
        // range being 0 to 39.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QPoint>("expected");
        // The current point is (5, 5) on a 40 x 40 image before Go.
        QTest::newRow("as saved") << "[A00]   12    3" << QPoint(12, 3);
        QTest::newRow("label with blanks") << "[my pos]   12   34" << QPoint(12, 34);
        QTest::newRow("label with many blanks") << "[a  b c]\t7 8" << QPoint(7, 8);
        QTest::newRow("label with quotes") << "[\"q 1\"] 9 10" << QPoint(9, 10);
        QTest::newRow("label of digits") << "[1 2 3] 4 6" << QPoint(4, 6);
        QTest::newRow("x outside moves only y") << "[A] 40 8" << QPoint(5, 8);
        QTest::newRow("y outside moves only x") << "[A] 7 -1" << QPoint(7, 5);
        QTest::newRow("last pixel") << "[A] 39 39" << QPoint(39, 39);
        QTest::newRow("x not an int reads 0") << "[A] x 8" << QPoint(0, 8);
    }
    void goMovesToTheRememberedPosition()
    {
        QFETCH(QString, entry);
        QFETCH(QPoint, expected);
        // The [other] entry stands first and is not the chosen one, so a Go that took the first
        // entry would land on (1, 1) and fail.
        auto b = newBody();
        addImages(*b, true, threeImages());
        b->curX = b->curY = 5;
        b->PosSelect->addItem("[other] 1 1");
        b->PosSelect->addItem(entry);
        b->PosSelect->setCurrentIndex(1);
        b->PosGo->click();
        QCOMPARE(QPoint(b->curX, b->curY), expected);
    }

    void goNeedsImagesAndAnEntry()
    {
        // Each half lacks exactly one of the two things Go needs: first there is an entry but no
        // image, then there are images but no entry. Either way the point must stay.
        auto b = newBody();
        b->curX = b->curY = 5;
        b->PosSelect->addItem("[A] 1 2");
        b->PosGo->click();  // no I1 image
        QCOMPARE(QPoint(b->curX, b->curY), QPoint(5, 5));

        b->PosSelect->clear();
        addImages(*b, true, threeImages());
        b->PosGo->click();  // no entry
        QCOMPARE(QPoint(b->curX, b->curY), QPoint(5, 5));
    }

    void typedPosition_data()
    {
        // Fractions are cut towards zero, so -0.5 is accepted as 0 while -1 is refused. The last
        // rows matter because converting a huge, infinite or undefined double to int is undefined
        // in C++, so the range has to be decided on the double. NaN fails every comparison, so a
        // test for being too small or too large would let it through.
        QTest::addColumn<QString>("x");
        QTest::addColumn<QString>("y");
        QTest::addColumn<QPoint>("expected");
        // The current point is (5, 5) on a 40 x 40 image.
        QTest::newRow("truncated") << "12.9" << "3.2" << QPoint(12, 3);
        QTest::newRow("formatted as shown") << "  12" << "   3" << QPoint(12, 3);
        QTest::newRow("just below 0 truncates to 0") << "-0.5" << "1" << QPoint(0, 1);
        QTest::newRow("x at the width stays") << "40" << "1" << QPoint(5, 1);
        QTest::newRow("y negative stays") << "2" << "-1" << QPoint(2, 5);
        QTest::newRow("not a number reads 0") << "abc" << "2" << QPoint(0, 2);
        QTest::newRow("huge stays") << "1e300" << "2" << QPoint(5, 2);
        QTest::newRow("infinite stays") << "inf" << "-inf" << QPoint(5, 5);
        QTest::newRow("nan stays") << "nan" << "7" << QPoint(5, 7);
    }
    void typedPosition()
    {
        QFETCH(QString, x);
        QFETCH(QString, y);
        QFETCH(QPoint, expected);
        // Both fields are filled before the one signal from PosX is emitted, and both coordinates
        // are expected to change. Leaving either field therefore applies the pair.
        auto b = newBody();
        addImages(*b, true, threeImages());
        b->curX = b->curY = 5;
        b->PosX->setText(x);
        b->PosY->setText(y);
        emit b->PosX->editingFinished();
        QCOMPARE(QPoint(b->curX, b->curY), expected);
    }

    void typedPositionNeedsImages()
    {
        // The signal comes from PosY here, so this field's connection is exercised too. With no I1
        // image there is no size to check against, and the point must not move.
        auto b = newBody();
        b->curX = b->curY = 5;
        b->PosX->setText("1");
        b->PosY->setText("2");
        emit b->PosY->editingFinished();
        QCOMPARE(QPoint(b->curX, b->curY), QPoint(5, 5));
    }

    void delRemovesTheCurrentEntry()
    {
        // Deleting from an empty list must do nothing. After that the middle entry goes, so a Del
        // that removed the first or the last one would be noticed.
        auto b = newBody();
        b->PosDel->click();  // nothing to remove
        QCOMPARE(b->PosSelect->count(), 0);
        b->PosSelect->addItems({"[A] 1 1", "[B] 2 2", "[C] 3 3"});
        b->PosSelect->setCurrentIndex(1);
        b->PosDel->click();
        QCOMPARE(b->PosSelect->count(), 2);
        QCOMPARE(b->PosSelect->itemText(0), QString("[A] 1 1"));
        QCOMPARE(b->PosSelect->itemText(1), QString("[C] 3 3"));
    }

    void sliderShowsTheImageAndMarksItsEnergy()
    {
        auto b = newBody();
        const QList<TiffData*> imgs = threeImages();
        addImages(*b, true, imgs);
        // Emitting sliderMoved does not move the slider itself, so the value of 2 expected below
        // shows that the handler sets it. The same handler has to select the panel entry, show the
        // image, fill the number field and its tooltip, and put the marker at image c's 9000 eV.
        QSignalSpy viewUpdated(b->xafsView, &XafsView::updated);
        emit b->SeekBar->sliderMoved(2);
        QCOMPARE(b->SelectI1Files->Selected->currentIndex(), 2);
        QCOMPARE(b->dispA->data, imgs[2]);
        QCOMPARE(b->SeekBar->value(), 2);
        QCOMPARE(b->ImgNo->text(), QString("2"));
        QCOMPARE(b->ImgNo->toolTip(), QString("c.tif"));
        QCOMPARE(b->xafsView->markE, 9000.0);
        QVERIFY(viewUpdated.count() >= 1);

        // A position the stack does not have leaves the marker and the image.
        b->xafsView->markE = 1;
        // The marker was just set to 1, which is no image's energy, so any write by the handler
        // would show. Index 7 lies beyond the last index, 2.
        emit b->SeekBar->sliderMoved(7);
        QCOMPARE(b->xafsView->markE, 1.0);
        QCOMPARE(b->dispA->data, imgs[2]);
        QCOMPARE(b->SelectI1Files->Selected->currentIndex(), 2);
    }

    void imageNumberShowsInRangeOnly_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("shown");  // index of the image on the display
        QTest::newRow("in range") << "1" << 1;
        QTest::newRow("last") << "2" << 2;
        QTest::newRow("minus one") << "-1" << 0;
        QTest::newRow("not yet appended") << "3" << 0;
        QTest::newRow("not a number is 0") << "x" << 0;
    }
    void imageNumberShowsInRangeOnly()
    {
        QFETCH(QString, number);
        QFETCH(int, shown);
        auto b = newBody();
        const QList<TiffData*> imgs = threeImages();
        addImages(*b, true, imgs);
        b->showData(0);
        // The flag is raised first so that the check below can see it being cleared. It must be
        // cleared for a refused number as well, where the image itself does not change.
        b->dispA->showOverLayer = true;
        b->ImgNo->setText(number);
        emit b->ImgNo->editingFinished();
        QVERIFY(!b->dispA->showOverLayer);
        QCOMPARE(b->dispA->data, imgs[shown]);
        QCOMPARE(b->ImgNo->toolTip(), imgs[shown]->fileName);
        // The field ends up with the number as it was read, even when no image belongs to it: x
        // becomes 0, while -1 and 3 stay. The slider can only hold 0 to 2, so -1 leaves it at 0
        // and 3 at 2. The tooltip keeps naming the image that is really shown.
        QCOMPARE(b->ImgNo->text(), QString::number(settingInt(number)));
        QCOMPARE(b->SeekBar->value(), std::clamp(settingInt(number), 0, 2));
    }

    void seekImageIsShowData()
    {
        auto b = newBody();
        const QList<TiffData*> imgs = threeImages();
        addImages(*b, true, imgs);
        b->seekImage(2);
        QCOMPARE(b->dispA->data, imgs[2]);
        QCOMPARE(b->ImgNo->text(), QString("2"));
    }

    void prevNextMoveTheDisplayedPanel_data()
    {
        // Both panels start at entry 1 and only the one whose stack is displayed may move. The
        // display follows just for I1 with the latest-image option on. In the other rows the panel
        // moves and the picture stays, also for I0 with the option on.
        QTest::addColumn<bool>("showI0");
        QTest::addColumn<bool>("showLatest");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("i1Index");
        QTest::addColumn<int>("i0Index");
        QTest::addColumn<bool>("follows");  // the display shows the new I1 entry
        QTest::newRow("I1 next") << false << true << true << 2 << 1 << true;
        QTest::newRow("I1 prev") << false << true << false << 0 << 1 << true;
        QTest::newRow("I1 next, latest off") << false << false << true << 2 << 1 << false;
        QTest::newRow("I0 next") << true << true << true << 1 << 2 << false;
        QTest::newRow("I0 prev") << true << true << false << 1 << 0 << false;
    }
    void prevNextMoveTheDisplayedPanel()
    {
        QFETCH(bool, showI0);
        QFETCH(bool, showLatest);
        QFETCH(bool, next);
        QFETCH(int, i1Index);
        QFETCH(int, i0Index);
        QFETCH(bool, follows);
        auto b = newBody();
        const QList<TiffData*> i1 = threeImages();
        addImages(*b, true, i1);
        addImages(*b, false, threeImages(10));
        b->SelectI1Files->Selected->setCurrentIndex(1);
        b->SelectI0Files->Selected->setCurrentIndex(1);
        b->SelectI1Files->setShowLatest(showLatest);
        b->SelectI0Files->setShowLatest(showLatest);
        // The stack is chosen before showData(1), so the image remembered in before is the one
        // displayed at the moment of the click.
        if (showI0)
            b->ShowI0->setChecked(true);
        b->showData(1);
        TiffData* before = b->dispA->data;

        (next ? b->Next : b->Prev)->click();
        QCOMPARE(b->SelectI1Files->Selected->currentIndex(), i1Index);
        QCOMPARE(b->SelectI0Files->Selected->currentIndex(), i0Index);
        QCOMPARE(b->dispA->data, follows ? i1[i1Index] : before);
    }

    void prevNextStopAtTheEnds()
    {
        // Neither button wraps around: Prev at entry 0 and Next at the last entry, 2, leave the
        // panel where it is.
        auto b = newBody();
        addImages(*b, true, threeImages());
        b->SelectI1Files->Selected->setCurrentIndex(0);
        b->Prev->click();
        QCOMPARE(b->SelectI1Files->Selected->currentIndex(), 0);
        b->SelectI1Files->Selected->setCurrentIndex(2);
        b->Next->click();
        QCOMPARE(b->SelectI1Files->Selected->currentIndex(), 2);
    }

    // Profiles through a 4 x 3 image with known I0, at the pointed pixel (2, 1).
    void pointerFillsTheProfiles_data()
    {
        QTest::addColumn<bool>("fluorescence");
        QTest::addColumn<bool>("showI0");
        QTest::addColumn<bool>("odd");
        QTest::newRow("transmission") << false << false << true;
        QTest::newRow("fluorescence") << true << false << true;
        QTest::newRow("odd square off") << false << false << false;
        QTest::newRow("I0 shown, raw sums") << false << true << true;
    }
    void pointerFillsTheProfiles()
    {
        QFETCH(bool, fluorescence);
        QFETCH(bool, showI0);
        QFETCH(bool, odd);
        const int W = 4, H = 3;
        // The I1 pixels run from 1 to 12 and the I0 pixels from 200 to 232. None is 0, so each
        // quotient and logarithm below is finite.
        const PixelFn f1 = [](int x, int y) { return 1.0 + x + 4 * y; };
        const PixelFn f0 = [](int x, int y) { return 200.0 + 10 * x + y; };
        auto b = newBody();
        addImages(*b, true, {image(W, H, f1, 9000, "i1.tif")});
        addImages(*b, false, {image(W, H, f0, 9000, "i0.tif")});
        b->vHWidth_->setText("1");
        b->vVWidth_->setText("0");
        b->FluoType->setChecked(fluorescence);
        b->OddSquare->setChecked(odd);
        if (showI0)
            b->ShowI0->setChecked(true);
        b->showData(0);
        // The half offsets put the pointer in the middle of pixel (2, 1), away from its edges.
        b->dispA->setRealMousePos(2.5, 1.5);

        const PixelFn& shown = showI0 ? f0 : f1;
        // The expected value at one pixel: the raw box sum when I0 is displayed, otherwise I1 / I0
        // for fluorescence or ln(I0 / I1) for transmission. At (2, 1) with half widths 1 and 0 and
        // the odd box, I1 sums to 6 + 7 + 8 = 21 and I0 to 211 + 221 + 231 = 663, so fluorescence
        // gives about 0.0317 and transmission about 3.452.
        auto value = [&](int x, int y, int hw, int hh) {
            const double v = boxSumOf(shown, W, H, x, y, hw, hh, odd);
            if (showI0)
                return v;
            const double i0 = boxSumOf(f0, W, H, x, y, hw, hh, odd);
            return fluorescence ? v / i0 : std::log(i0 / v);
        };
        QList<QPointF> row, column;
        for (int i = 0; i < W; i++)
            row << QPointF(i, value(i, 1, 1, 0));     // half widths 1 and vVWidth
        // Row i is plotted at H - i, so the three rows land at 3, 2 and 1 and the top image row
        // has the highest position. The box here is 1 by 1, because both of its half widths come
        // from vHWidth; the 0 in vVWidth matters only for the horizontal profile.
        for (int i = 0; i < H; i++)
            column << QPointF(H - i, value(2, i, 1, 1));  // half widths 1 and vHWidth
        QCOMPARE(b->HCross->profile.points.size(), row.size());
        QCOMPARE(b->VCross->profile.points.size(), column.size());
        for (int i = 0; i < row.size(); i++) {
            QCOMPARE(b->HCross->profile.points[i].x(), row[i].x());
            QCOMPARE(b->HCross->profile.points[i].y(), row[i].y());
        }
        for (int i = 0; i < column.size(); i++) {
            QCOMPARE(b->VCross->profile.points[i].x(), column[i].x());
            QCOMPARE(b->VCross->profile.points[i].y(), column[i].y());
        }
        // The horizontal cursor is the pointed column, 2. The vertical one uses the reversed
        // position H - i with the pointed row i = 1, which is 3 - 1 = 2.
        QCOMPARE(b->HCross->cursor, 2);
        QCOMPARE(b->VCross->cursor, H - 1);
    }

    void profilesOfTheTransmissionEdgeCases()
    {
        // Zero pixels give 1, not the logarithm of an infinity; outside rows give nothing.
        auto b = newBody();
        addImages(*b, true, {constant(3, 2, 0.0)});
        addImages(*b, false, {constant(3, 2, 50.0)});
        b->SelectI1Files->Selected->setCurrentIndex(0);
        const Spectrum row = b->horizontalProfile(1);
        QCOMPARE(row.points.size(), 3);
        for (const QPointF& p : row.points)
            QCOMPARE(p.y(), 1.0);
        // The image has rows 0 and 1 and columns 0 to 2, so 2 and -1 are just outside vertically
        // and 3 is just outside horizontally.
        QVERIFY(b->horizontalProfile(2).points.isEmpty());
        QVERIFY(b->horizontalProfile(-1).points.isEmpty());
        QVERIFY(b->verticalProfile(3).points.isEmpty());
        QCOMPARE(b->verticalProfile(0).points.size(), 2);

        // No image at the panel's entry: no profile.
        b->ShowI0->setChecked(true);
        // Only the panel's entries go. The I0 image is still in its stack, so the empty profile
        // must come from the missing selection.
        b->SelectI0Files->Selected->clear();
        QVERIFY(b->horizontalProfile(0).points.isEmpty());
    }

    void valuesUnderThePointer_data()
    {
        // The pixel is written with four significant digits and the dark value with six, and
        // thousands separators are put in afterwards. So 12346 turns into 1.235e+04, 1234 still
        // fits as 1,234, and -1234.567 is cut to -1,234.57.
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("darkValue");
        QTest::newRow("pixel and dark") << QPointF(1.5, 1.5) << "1,234" << "123,456";
        QTest::newRow("negative, four digits") << QPointF(0.5, 0.5) << "-2.5" << "-1,234.57";
        QTest::newRow("large pixel in e-format") << QPointF(2.5, 2.5) << "1.235e+04"
                                                 << "0";
    }
    void valuesUnderThePointer()
    {
        QFETCH(QPointF, at);
        QFETCH(QString, value);
        QFETCH(QString, darkValue);
        const PixelFn f = [](int x, int y) {
            return x == 1 && y == 1 ? 1234.0 : x == 0 && y == 0 ? -2.5 : 12346.0;
        };
        const PixelFn fd = [](int x, int y) {
            return x == 1 && y == 1 ? 123456.0 : x == 0 && y == 0 ? -1234.567 : 0.0;
        };
        auto b = newBody();
        addImages(*b, true, {image(3, 3, f)});
        b->dark = image(3, 3, fd);
        b->showData(0);
        b->dispA->setRealMousePos(at.x(), at.y());
        QCOMPARE(b->Value->text(), value);
        QCOMPARE(b->DarkValue->text(), darkValue);
    }

    void valuesOutsideAndWithoutAnImage()
    {
        auto b = newBody();
        addImages(*b, true, {constant(3, 3, 7.0)});
        b->showData(0);
        const QString darkText = b->DarkValue->text();
        // Three cases that look alike are kept apart: without a dark image the dark field is not
        // touched, a pointer outside the image writes 0, and a displayed stack without an image
        // leaves the value field as it was.
        b->dispA->setRealMousePos(1.5, 1.5);
        QCOMPARE(b->Value->text(), QString("7"));
        QCOMPARE(b->DarkValue->text(), darkText);  // no dark image
        b->dispA->setRealMousePos(-3, 1);
        QCOMPARE(b->Value->text(), QString("0"));

        // The I0 stack is displayed but has no image: the field keeps its text.
        b->Value->setText("kept");
        b->ShowI0->setChecked(true);
        b->dispA->setRealMousePos(1, 1);
        QCOMPARE(b->Value->text(), QString("kept"));
    }

    void mapValuesUnderThePointer()
    {
        Analyzed2DRes map;
        AnalyzeCond ac;
        // Half widths of 0 make the analysis step one pixel, so the map has 3 x 2 points and each
        // can be set by itself.
        ac.set(3, 2, 0, 0, QRectF(0, 0, 3, 2));
        map.setAnalyzeCond(ac);
        // The fourth decimal requires the map to keep doubles: a float would hold this value as
        // about 12345.6787 and fail the comparison below.
        map.setData(1, 0, 0, 0, 12345.6789);
        map.setData(2, 1, 0, 0, -4);
        QCOMPARE(thousandsSeparate(QString::number(shownMapValue(map, 1, 0), 'f', 4)),
                 QString("12,345.6789"));
        QCOMPARE(shownMapValue(map, 2, 1), -4.0);
        QCOMPARE(shownMapValue(map, 3, 1), 0.0);
        QCOMPARE(shownMapValue(map, -1, 0), 0.0);

        // Processed values while the map shows them.
        map.procData.assign(6, 0.0);
        // The processed values lie row by row, so pixel (x, y) is at y * 3 + x. Index 1 is pixel
        // (1, 0), and pixel (2, 1) is index 5, which falls past the end once the array is cut to
        // two elements.
        map.procData[1] = 2.5;
        map.procSelected = true;
        QCOMPARE(shownMapValue(map, 1, 0), 2.5);
        QCOMPARE(shownMapValue(map, 0, 5), 0.0);
        map.procData.resize(2);  // shorter than the map
        QCOMPARE(shownMapValue(map, 2, 1), 0.0);

        // The fitted surface xx x² + yy y² + xy x y + x x + y y + c, in map pixels.
        const double c[6] = {1, 2, 3, 4, 5, 6};
        // The coefficients are stored in the order xx, yy, xy, x, y, constant. At (2, 1) the terms
        // are 4, 2, 6, 8, 5 and 6, together 31. Positions just outside the 3 x 2 map read 0; the
        // surface is not continued there.
        std::copy(c, c + 6, map.fit.c);
        QCOMPARE(surfaceValue(map, 2, 1), 4.0 + 2 + 6 + 8 + 5 + 6);
        QCOMPARE(surfaceValue(map, 0, 0), 6.0);
        QCOMPARE(surfaceValue(map, 3, 0), 0.0);
        QCOMPARE(surfaceValue(map, 0, 2), 0.0);
    }

    // The spectrum box, 2 hw + 1 image pixels wide even when OddSquare is off, from the
    // absolute half widths; the current point is (5, 5), ten screen pixels per pixel.
    void spectrumBoxAtItsPixels_data()
    {
        // The current point is (5, 5). Half width 1 starts the box at image pixel 4, so at screen
        // 40, and makes it 3 pixels or 30 screen pixels wide. A vertical half width of -2 counts
        // as 2, so the top is at 30 and the height 50.
        QTest::addColumn<QString>("hw");
        QTest::addColumn<QString>("hh");
        QTest::addColumn<bool>("odd");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("size");  // screen width, height from 2 hh + 1
        QTest::newRow("1 x 1") << "1" << "1" << true << 40 << 40 << 30;
        QTest::newRow("odd square off") << "1" << "1" << false << 40 << 40 << 30;
        QTest::newRow("negative half widths") << "-1" << "-2" << true << 40 << 30 << 30;
        QTest::newRow("single pixel") << "0" << "0" << true << 50 << 50 << 10;
    }
    void spectrumBoxAtItsPixels()
    {
        QFETCH(QString, hw);
        QFETCH(QString, hh);
        QFETCH(bool, odd);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, size);
        auto b = bodyWithView();
        b->OddSquare->setChecked(odd);
        b->vHWidth_->setText(hw);
        b->vVWidth_->setText(hh);
        b->curX = b->curY = 5;
        const QImage img = render(*b);
        const int height = 10 * (2 * std::abs(hh.toInt()) + 1);
        const QRgb red = rgb(255, 0, 0);
        // A row through the box away from the cross lines; a two-pixel pen on each edge.
        const std::set<int> xs = columnsOf(img, top + 2, red);
        QVERIFY(!xs.empty());
        // A two-pixel pen straddles the edge: the left edge at 40 colours columns 39 and 40, and
        // the right edge at 70 colours 69 and 70. That gives left - 1 and left + size as the
        // outermost red columns, and the rows below follow the same pattern.
        QCOMPARE(*xs.begin(), left - 1);
        QCOMPARE(*xs.rbegin(), left + size);
        const std::set<int> ys = rowsOf(img, left + 2, red);
        QVERIFY(!ys.empty());
        QCOMPARE(*ys.begin(), top - 1);
        QCOMPARE(*ys.rbegin(), top + height);
    }

    void crossSelectionAndDarkAreasAtTheirPixels()
    {
        auto b = bodyWithView();
        b->vHWidth_->setText("1");
        b->vVWidth_->setText("1");
        b->curX = 5;
        b->curY = 5;
        b->dispA->setSelectedArea(10, 12, 15, 16);
        b->i0DarkAreaOn = true;
        b->i0DarkArea = QRectF(1, 14, 2, 3);
        b->i1DarkAreaOn = true;
        b->i1DarkArea = QRectF(6, 14, 2, 3);
        const QImage img = render(*b);

        // Cross lines through x = 5 and y = 5 across the whole image.
        const QRgb cross = rgb(192, 192, 0);
        QCOMPARE(img.pixel(50, 100) & 0xffffff, cross & 0xffffff);
        QCOMPARE(img.pixel(50, 190) & 0xffffff, cross & 0xffffff);
        QCOMPARE(img.pixel(150, 50) & 0xffffff, cross & 0xffffff);
        QCOMPARE(img.pixel(10, 50) & 0xffffff, cross & 0xffffff);
        // The neighbouring column must be free of the colour, so the cross line is one pixel wide.
        QVERIFY((img.pixel(51, 100) & 0xffffff) != (cross & 0xffffff));

        // Selection (10, 12)-(15, 16): screen (100, 120) to (150, 160).
        const QRgb sel = rgb(192, 192, 255);
        // The scan line at 130 runs between the top and bottom edges and so meets only the two
        // vertical sides. Comparing the complete set also proves that they are one pixel wide and
        // that nothing else in this row has the colour.
        QCOMPARE(columnsOf(img, 130, sel), std::set<int>({100, 150}));
        QCOMPARE(rowsOf(img, 125, sel), std::set<int>({120, 160}));
        QCOMPARE(b->BoxSize->text(), QString("(  10,   12)-(  15,   16)"));

        // Dark areas: I0 from screen (10, 140), I1 from (60, 140), both 20 x 30.
        QCOMPARE(columnsOf(img, 150, rgb(192, 255, 192)), std::set<int>({10, 30}));
        QCOMPARE(rowsOf(img, 20, rgb(192, 255, 192)), std::set<int>({140, 170}));
        QCOMPARE(columnsOf(img, 150, rgb(255, 192, 192)), std::set<int>({60, 80}));

        // Without selection and dark areas none of their colours is painted.
        b->dispA->areaSelected = false;
        // With the switches off the stored rectangles are still there, so it is the flags that
        // must keep them from being painted. The label text set next shows that painting writes
        // the label only when there is a selection.
        b->i0DarkAreaOn = b->i1DarkAreaOn = false;
        b->BoxSize->setText("was");
        const QImage plain = render(*b);
        QVERIFY(columnsOf(plain, 130, sel).empty());
        QVERIFY(columnsOf(plain, 150, rgb(192, 255, 192)).empty());
        QVERIFY(columnsOf(plain, 150, rgb(255, 192, 192)).empty());
        QCOMPARE(b->BoxSize->text(), QString("was"));
    }

    void selectionWhileDraggingBackwards()
    {
        // A drag up and left holds a negative size until release: the same rectangle.
        auto b = bodyWithView();
        // The drag starts at (15, 16) and has gone 5 left and 4 up, so its other corner is (10,
        // 12). The painted sides are those of the forward selection, but the label names the
        // starting corner first.
        b->dispA->selecting = true;
        b->dispA->areaX = 15;
        b->dispA->areaY = 16;
        b->dispA->areaW = -5;
        b->dispA->areaH = -4;
        const QImage img = render(*b);
        QCOMPARE(columnsOf(img, 130, rgb(192, 192, 255)), std::set<int>({100, 150}));
        QCOMPARE(b->BoxSize->text(), QString("(  15,   16)-(  10,   12)"));
    }

    void rememberedPositionsAreXoredWithTheirLabels()
    {
        auto b = bodyWithView([](int x, int y) { return double(x + 20 * y); });
        b->vHWidth_->setText("1");
        b->vVWidth_->setText("1");
        // The current point is moved to (2, 2), so its cross lines at screen 20 and its own box
        // stay clear of the remembered box around (15, 12). The sloping image gives the XOR
        // differing pixels to work on.
        b->curX = b->curY = 2;
        const QImage before = render(*b);
        b->PosSelect->addItem("[label one] 15 12");
        const QImage after = render(*b);

        // Box of (15, 12): screen (140, 110) to (170, 140); its edge pixels are XORed.
        const QRgb x = qRgb(200, 128, 0);
        for (const QPoint& p : {QPoint(140, 125), QPoint(170, 115), QPoint(155, 110)})
            QCOMPARE(after.pixel(p) & 0xffffff, (before.pixel(p) ^ x) & 0xffffff);
        // Inside the box, just under the point's row, only the label changes pixels.
        int changed = 0;
        // The loops stay strictly inside the edges at 140, 170, 110 and 140, so a changed pixel
        // here cannot belong to the box outline and has to come from the label.
        for (int yy = 121; yy < 139; yy++)
            for (int xx = 141; xx < 170; xx++)
                if (after.pixel(xx, yy) != before.pixel(xx, yy))
                    changed++;
        QVERIFY(changed > 0);
        // Elsewhere nothing changes.
        for (int yy = 0; yy < 100; yy += 3)
            for (int xx = 0; xx < 200; xx += 3)
                QCOMPARE(after.pixel(xx, yy), before.pixel(xx, yy));

        // Drawn twice, an XOR box vanishes: two equal entries leave the edge as it was.
        b->PosSelect->addItem("[label one] 15 12");
        const QImage twice = render(*b);
        QCOMPARE(twice.pixel(140, 125), before.pixel(140, 125));
    }

    // The marks of a map larger than the display, drawn as they are (batched, repeats and
    // off-device marks left out where that changes nothing), against one rectangle per
    // mark: the same pixels and the same count, whatever the pen, the hints, the
    // composition, the box or a painter that is moved.
    void statisticsPointsSamePixelsAsOneRectEach_data()
    {
        // The pen and the mode decide which shortcuts are allowed. With an opaque pen a repeated
        // mark changes nothing, but with XOR a second drawing cancels the first, and with a
        // translucent pen it darkens the colour, so repeats must really be drawn there. The moved
        // painter checks that marks are judged off the device only after its translation.
        QTest::addColumn<int>("half");
        QTest::addColumn<QColor>("pen");
        QTest::addColumn<bool>("antialias");
        QTest::addColumn<bool>("xorMode");
        QTest::addColumn<QPoint>("offset");
        // At half a pixel per map pixel, a box of half width 1 or less is empty on screen.
        QTest::newRow("points, opaque") << 0 << QColor(255, 200, 200) << false << false << QPoint();
        QTest::newRow("boxes, opaque") << 2 << QColor(255, 200, 200) << false << false << QPoint();
        QTest::newRow("negative boxes") << -3 << QColor(0, 0, 255) << false << false << QPoint();
        QTest::newRow("translucent pen") << 2 << QColor(255, 0, 0, 90) << false << false << QPoint();
        QTest::newRow("antialiased") << 3 << QColor(255, 0, 0) << true << false << QPoint();
        QTest::newRow("xor") << 2 << QColor(255, 255, 255) << false << true << QPoint();
        QTest::newRow("moved painter") << 2 << QColor(255, 200, 200) << false << false
                                       << QPoint(-37, 23);
    }
    void statisticsPointsSamePixelsAsOneRectEach()
    {
        QFETCH(int, half);
        QFETCH(QColor, pen);
        QFETCH(bool, antialias);
        QFETCH(bool, xorMode);
        QFETCH(QPoint, offset);
        const int w = 301, h = 203;
        Analyzed2DRes map;
        AnalyzeCond ac;
        ac.set(w, h, 0, 0, QRectF(0, 0, w, h));
        map.setAnalyzeCond(ac);
        // The values cycle through 0 to 9, so the range 2 to 6 takes about half of the 61,103 map
        // points, far above the 10,000 demanded below.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                map.setData(x, y, 0, 0, (x * 7 + y * 3) % 10);
        ChCoord c;
        // The map overhangs the 120 x 80 image on every side.
        c.setWindow(-15, -10, 135, 90);
        // 301 map columns share 150 screen pixels, about half a pixel each, so many marks fall on
        // the same pixels. That is the case in which leaving out repeats has an effect.
        c.setRealRange(0, 0, w, h);

        auto paint = [&](bool oneEach, int* count) {
            QImage img(120, 80, QImage::Format_RGB32);
            img.fill(QColor(20, 40, 60));
            QPainter p(&img);
            p.translate(offset);
            p.setPen(pen);
            p.setRenderHint(QPainter::Antialiasing, antialias);
            if (xorMode)
                p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            if (oneEach) {
                int n = 0;
                // rewind() and next() move the condition's own position, so a copy is walked and
                // ac remains unchanged for the other path. The do-while handles the first point
                // before it steps on.
                AnalyzeCond wk = ac;
                wk.rewind();
                do {
                    const double v = map.valueAt(wk.ix, wk.iy);
                    if (v >= 2 && v <= 6) {
                        // A negative half width starts the rectangle at its far side: at x = 10
                        // and half = -3 it begins at 13 with width -6, which covers 7 to 13 just
                        // as half = 3 does.
                        p.drawRect(screenRectOf(c, double(wk.ix) - half, double(wk.iy) - half,
                                                2.0 * half, 2.0 * half));
                        n++;
                    }
                } while (wk.next());
                *count = n;
            } else {
                *count = drawPointsInRange(&p, c, map, ac, half, half, 2, 6);
            }
            // The painter must be finished before the image leaves the lambda, since an image
            // should not be copied or compared while it is still being painted on.
            p.end();
            return img;
        };
        int expectedCount = 0, count = 0;
        const QImage expected = paint(true, &expectedCount);
        const QImage got = paint(false, &count);
        // Marks off the device are left out of the drawing but still belong in the count, so the
        // number must match the plain walk over all points.
        QCOMPARE(count, expectedCount);
        QVERIFY(expectedCount > 10000);
        QCOMPARE(got, expected);
    }

    void statisticsPointsInTheRange()
    {
        // A 9 x 3 map walked in steps of 3: points (1, 1), (4, 1), (7, 1).
        Analyzed2DRes map;
        AnalyzeCond ac;
        ac.set(9, 3, 1, 1, QRectF(0, 0, 9, 3));
        map.setAnalyzeCond(ac);
        map.setData(1, 1, 1, 1, 0.5);
        map.setData(4, 1, 1, 1, 1.0);
        map.setData(7, 1, 1, 1, 2.0);
        ChCoord c;
        c.setWindow(0, 0, 90, 30);
        c.setRealRange(0, 0, 9, 3);

        QImage img(90, 30, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setPen(QColor(255, 200, 200));
        // Range ends included; hw, hh as given, so 2 hw by 2 hh pixels.
        QCOMPARE(drawPointsInRange(&p, c, map, ac, 1, 1, 0.5, 1.0), 2);
        p.end();
        const QRgb mark = qRgb(255, 200, 200);
        // Each box is 2 map pixels or 20 screen pixels wide, not the 3 map pixels of the summing
        // box. Around x = 1 it spans 0 to 20 and around x = 4 it spans 30 to 50. The point at x =
        // 7 has the value 2.0 and is outside the range.
        QCOMPARE(columnsOf(img, 15, mark), std::set<int>({0, 20, 30, 50}));
        QCOMPARE(rowsOf(img, 10, mark), std::set<int>({0, 20}));

        // Negative half widths mark the same boxes.
        QImage neg(90, 30, QImage::Format_RGB32);
        neg.fill(Qt::white);
        QPainter q(&neg);
        q.setPen(QColor(255, 200, 200));
        QCOMPARE(drawPointsInRange(&q, c, map, ac, -1, -1, 0.5, 1.0), 2);
        q.end();
        QCOMPARE(neg, img);

        // Points outside the map read 0.
        AnalyzeCond wide;
        // The area is wider than the map, so the walk goes on to a fourth point at x = 10. It
        // reads 0 and is therefore the only one in the range 0 to 0, while 0.4 to 2.5 takes the
        // three real points. Its box begins at screen 90, just off the image, yet it is counted.
        wide.set(9, 3, 1, 1, QRectF(0, 0, 12, 3));
        QImage out(90, 30, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter r(&out);
        QCOMPARE(drawPointsInRange(&r, c, map, wide, 1, 1, 0, 0), 1);  // (10, 1)
        QCOMPARE(drawPointsInRange(&r, c, map, wide, 1, 1, 0.4, 2.5), 3);
        r.end();
    }

    void screenRectangles()
    {
        ChCoord c;
        c.setWindow(0, 0, 100, 100);
        c.setRealRange(0, 0, 10, 10);
        QCOMPARE(screenRectOf(c, 1, 2, 3, 4), QRect(10, 20, 30, 40));
        // Negative sizes are turned round: from (4, 6) by (-3, -4) is the rectangle from (1, 2) to
        // (4, 6), the same as in the line above.
        QCOMPARE(screenRectOf(c, 4, 6, -3, -4), QRect(10, 20, 30, 40));
        // Screen positions are cut to whole pixels, so 5.5 becomes 5.
        QCOMPARE(screenRectOf(c, 0.55, 0.55, 1, 1), QRect(5, 5, 10, 10));
        // Far-off and undefined positions stay in the painter's reach.
        const QRect far = screenRectOf(c, 1e300, -1e300, 1, 1);
        // The positions have to be limited before they become ints, as 1e300 does not fit. They
        // must still end up far outside any display, so that nothing appears at a wrong place.
        QVERIFY(far.left() > 1000000 && far.top() < -1000000);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // An undefined coordinate counts as 0, and an undefined width leaves the rectangle empty.
        QCOMPARE(screenRectOf(c, nan, 0, nan, 1), QRect(0, 0, 0, 10));
    }

    void paintingComesToRest()
    {
        // The statistics refresh of the overlay painting asks for a repaint; with the
        // range unchanged it must not ask again, so the display falls quiet.
        auto b = bodyWithView();
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.get()));
        PaintCounter counter;
        b->dispA->installEventFilter(&counter);
        b->statsRangeOn = true;
        b->stats.ShowOverImage->setChecked(true);  // emits rangeSelected()
        b->dispA->update();
        QTest::qWait(100);
        // The first 100 ms take in the repaints caused by showing the window and switching the
        // statistics on. Only then does counting start: a repaint that asked for the next one
        // would go far beyond two in half a second, while the small allowance covers a stray paint
        // from elsewhere.
        counter.count = 0;
        QTest::qWait(500);
        QVERIFY2(counter.count <= 2, qPrintable(QString::number(counter.count)));
    }

    void pointerMovesStayCheap()
    {
        // Every move repaints once; moves do not pile up repaints of their own.
        auto b = bodyWithView();
        b->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.get()));
        PaintCounter counter;
        b->dispA->installEventFilter(&counter);
        for (int i = 0; i < 20; i++) {
            b->dispA->setScreenMousePos(10 + i, 10 + i);
            // Events are handled after each move, since Qt merges pending update requests and 20
            // moves in one go could end in a single repaint.
            QCoreApplication::processEvents();
        }
        QTest::qWait(200);
        const int afterMoves = counter.count;
        // At least one repaint proves that the counter is attached. Without that check, the
        // equality after the further 300 ms would also hold if nothing were ever painted.
        QVERIFY(afterMoves >= 1);
        QTest::qWait(300);
        QCOMPARE(counter.count, afterMoves);
    }
};

// The class with Q_OBJECT is declared in a source file, so the code moc generates for it has to be
// included after the declaration.
LUMORA_TEST_MAIN(TestBodyNavigation)
#include "tst_BodyNavigation.moc"
