/*
 * Checks window fitting at two levels: sizeWithinRoom and placedInside are called directly on
 * tables of sizes and rectangles, then real windows are wrapped by FitScrollArea, shown and
 * measured. The window tests build contents of a known minimum size, call wrap() before the first
 * show(), wait for exposure, and compare the size, frame position and scroll ranges with the
 * screen. Their numbers rest on a screen of kScreenW x kScreenH with no panels, which initTestCase
 * confirms first. The last test covers bringing windows to the front and uses no scroll area.
 */
#include "TestCommon.h"

#include "FitScrollArea.h"
#include "ScreenFit.h"

#include <QFrame>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
// These sizes go to the test main at the end of the file, and the expected full window heights
// derive from kScreenH. Several tables repeat 1600 and 1000 as literals, so a change here has to
// be carried into them.
const int kScreenW = 1600;
const int kScreenH = 1000;

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A form of the given size whose controls need `contents` at least: a column of buttons,
// the last one at the bottom edge.
struct Form : QFrame {
    QList<QPushButton*> buttons;
    QFrame* tall = nullptr;
    Form(QSize formSize, QSize contents)
    {
        auto* l = new QVBoxLayout(this);
        tall = new QFrame;
        // The two buttons below take 20 pixels each, so the column needs exactly `contents` once
        // margins and spacing are 0: for 600 x 700 the frame gets 660 and the buttons 40. With the
        // default margins the form needs somewhat more.
        tall->setMinimumSize(contents - QSize(0, 40));
        l->addWidget(tall);
        for (int i = 0; i < 2; ++i) {
            auto* b = new QPushButton(QStringLiteral("B%1").arg(i));
            b->setFixedHeight(20);
            l->addWidget(b);
            buttons << b;
        }
        resize(formSize);  // as a form's setupUi does
    }
};

// What the window system adds around the window.
int frameHeight(const QWidget& w)
{
    return w.frameGeometry().height() - w.height();
}

// Installed on a widget to see whether paint events reach it.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, so counting does not stop the painting.
        return false;
    }
};

// True only if the whole of w shows; a button cut by the viewport's edge counts as outside. w must
// be a descendant of the viewport, as mapTo() requires of its target.
bool insideViewport(QScrollArea* area, QWidget* w)
{
    const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
    return area->viewport()->rect().contains(r);
}

// Runs several turns of the event loop because a nested layout passes a change up one level per
// turn; a single turn would leave the outer levels with old geometry.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}
}

class TestFitScrollArea : public QObject {
    Q_OBJECT
private slots:
    // A failure here keeps the other tests from running, so a wrong screen size shows up once
    // instead of as many wrong window sizes.
    void initTestCase() { QCOMPARE(available(), QRect(0, 0, kScreenW, kScreenH)); }

    void sizeWithinRoom_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("expected");
        // bars: 16 wide, 12 high; room 1600 x 1000
        QTest::newRow("fits") << QSize(1116, 997) << QSize(1000, 900) << QSize(1116, 997);
        QTest::newRow("exactly the room") << QSize(1600, 1000) << QSize(1600, 1000)
                                          << QSize(1600, 1000);
        // The minimum height of 980 still fits in 1000, so the height is cut without a bar and the
        // width stays 1116.
        QTest::newRow("form taller, contents fit") << QSize(1116, 1097) << QSize(1116, 980)
                                                   << QSize(1116, 1000);
        // 1381 does not fit in 1000, so a vertical bar is needed and its width is added: 1135 + 16
        // = 1151.
        QTest::newRow("contents taller") << QSize(1135, 1381) << QSize(1135, 1381)
                                         << QSize(1151, 1000);
        // The wanted 1300 already leaves space for the bar (1151 would do), so nothing is added.
        QTest::newRow("form wider than minimum plus bar") << QSize(1300, 1381)
                                                          << QSize(1135, 1381)
                                                          << QSize(1300, 1000);
        // The width is cut to the room and the horizontal bar adds to the height: 500 + 12 = 512.
        QTest::newRow("contents wider") << QSize(2000, 500) << QSize(2000, 500)
                                        << QSize(1600, 512);
        QTest::newRow("both") << QSize(2000, 1400) << QSize(2000, 1400) << QSize(1600, 1000);
        // 1590 fits by itself, but the vertical bar makes it 1606, so the width ends at the room's
        // 1600.
        QTest::newRow("vertical bar pushes width past room") << QSize(1590, 1200)
                                                             << QSize(1590, 1200)
                                                             << QSize(1600, 1000);
        // The same in the other direction: 995 + 12 = 1007 is cut to 1000.
        QTest::newRow("horizontal bar pushes height past room") << QSize(1700, 995)
                                                                << QSize(1700, 995)
                                                                << QSize(1600, 1000);
        QTest::newRow("wanted below minimum") << QSize(100, 100) << QSize(300, 200)
                                              << QSize(300, 200);
    }
    void sizeWithinRoom()
    {
        QFETCH(QSize, wanted);
        QFETCH(QSize, minimum);
        QFETCH(QSize, expected);
        // The leading :: is needed because this slot has the same name as the free function and
        // would hide it; placedInside below does the same.
        QCOMPARE(::sizeWithinRoom(wanted, minimum, QSize(1600, 1000), QSize(16, 12)), expected);
    }

    void placedInside_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("avail");
        QTest::addColumn<QPoint>("topLeft");
        const QRect screen(0, 0, 1366, 768);
        const QRect panels(60, 30, 1306, 738);  // a panel on the left and one on top
        QTest::newRow("inside") << QRect(100, 50, 400, 300) << screen << QPoint(100, 50);
        // Moved up just far enough: 768 - 300 = 468. The next row does the same sideways, 1366 -
        // 400 = 966.
        QTest::newRow("past the bottom") << QRect(0, 500, 400, 300) << screen << QPoint(0, 468);
        QTest::newRow("past the right") << QRect(1200, 10, 400, 300) << screen << QPoint(966, 10);
        QTest::newRow("above and left") << QRect(-50, -20, 400, 300) << screen << QPoint(0, 0);
        QTest::newRow("as large") << QRect(30, 30, 1366, 768) << screen << QPoint(0, 0);
        QTest::newRow("under a panel") << QRect(0, 0, 400, 300) << panels << QPoint(60, 30);
        // The panels' rectangle also ends at 30 + 738 = 768, hence 468 again; x = 100 is already
        // right of the left panel and stays.
        QTest::newRow("past the bottom with panels") << QRect(100, 600, 400, 300) << panels
                                                     << QPoint(100, 468);
        // When the frame cannot fit, its top left corner is kept in the room and the overflow goes
        // to the right and bottom.
        QTest::newRow("larger than the room") << QRect(10, 10, 1400, 800) << panels
                                              << QPoint(60, 30);
    }
    void placedInside()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, avail);
        QFETCH(QPoint, topLeft);
        const QRect r = ::placedInside(frame, avail);
        QCOMPARE(r.topLeft(), topLeft);
        // Placing moves the frame and never resizes it, even when it is larger than the room.
        QCOMPARE(r.size(), frame.size());
    }

    // On a screen that holds the form the window opens as it did before its contents could
    // scroll: the form's size, grown to what the contents need.
    void formsThatFitOpenAsBefore_data()
    {
        QTest::addColumn<QSize>("form");
        QTest::addColumn<QSize>("contents");
        QTest::addColumn<QSize>("opened");
        QTest::newRow("form larger") << QSize(640, 480) << QSize(300, 200) << QSize(640, 480);
        QTest::newRow("contents larger") << QSize(400, 160) << QSize(600, 700)
                                         << QSize(600, 700);
        // Offscreen windows have a frame of 2 pixels on each side.
        QTest::newRow("just the room") << QSize(1596, 996) << QSize(300, 200)
                                       << QSize(1596, 996);
    }
    void formsThatFitOpenAsBefore()
    {
        QFETCH(QSize, form);
        QFETCH(QSize, contents);
        QFETCH(QSize, opened);
        Form w(form, contents);
        // Without margins and spacing the form's minimum is exactly `contents`. This is set before
        // wrap(), after which the form's layout is reached through area->widget().
        w.layout()->setContentsMargins(0, 0, 0, 0);
        w.layout()->setSpacing(0);
        FitScrollArea* area = FitScrollArea::wrap(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), opened);
        // A maximum of 0 means there is nothing to scroll: the contents fit the viewport.
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
    }

    void tallFormOpensInsideTheScreenAndScrolls()
    {
        Form w(QSize(1135, 600), QSize(1135, 1400));
        QPushButton* last = w.buttons.last();
        FitScrollArea* area = FitScrollArea::wrap(&w);
        QVERIFY(area->widget()->isAncestorOf(last));
        QCOMPARE(FitScrollArea::of(&w), area);
        QCOMPARE(FitScrollArea::wrap(&w), area);  // once per window
        // At y = 300 a window of nearly the full screen height would run off the bottom, so
        // showing it has to move it as well as limit its height.
        w.move(200, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY2(available().contains(w.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                     .arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())));
        QCOMPARE(w.height(), kScreenH - frameHeight(w));
        // The vertical bar takes its width beside the contents, not out of them.
        QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
        QVERIFY(area->verticalScrollBar()->maximum() > 0);
        // The button must start out of view, otherwise the check after ensureWidgetVisible() would
        // pass without any scrolling.
        QVERIFY(!insideViewport(area, last));
        area->ensureWidgetVisible(last);
        QVERIFY(insideViewport(area, last));
    }

    void windowsPlacedOffTheScreenComeBackInside()
    {
        Form w(QSize(400, 300), QSize(200, 100));
        FitScrollArea::wrap(&w);
        // A 400 x 300 window here would reach to 1900 x 1200, past both the right and bottom
        // edges.
        w.move(1500, 900);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.size(), QSize(400, 300));
        QVERIFY(available().contains(w.frameGeometry()));
        // Shown again after it was moved away: back inside, at the size it had.
        w.hide();
        w.resize(500, 350);
        w.move(-300, 800);
        w.show();
        // There is no wait before these checks: size and position must be right by the time show()
        // returns. 500 x 350 also shows that a later show keeps the user's size instead of
        // returning to the first one.
        QCOMPARE(w.size(), QSize(500, 350));
        QVERIFY(available().contains(w.frameGeometry()));
    }

    void mainWindowScrollsItsCentralWidget()
    {
        QMainWindow mw;
        QMenuBar* bar = mw.menuBar();
        bar->addMenu(QStringLiteral("File"));
        Form* central = new Form(QSize(800, 600), QSize(800, 1300));
        mw.setCentralWidget(central);
        mw.resize(1116, 1097);
        // In a main window the area takes the central widget's place and holds the old one, while
        // the menu bar stays outside the scrolled part.
        FitScrollArea* area = FitScrollArea::wrap(&mw);
        QCOMPARE(mw.centralWidget(), area);
        QCOMPARE(area->widget(), central);
        QCOMPARE(mw.menuBar(), bar);
        mw.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mw));
        QCOMPARE(mw.height(), kScreenH - frameHeight(mw));
        QVERIFY(available().contains(mw.frameGeometry()));
        area->ensureWidgetVisible(central->buttons.last());
        QVERIFY(insideViewport(area, central->buttons.last()));
    }

    // The window follows its contents: smaller when a part is hidden (never below what is
    // left), larger when it is shown, never past the screen.
    void fittingToTheContentsFollowsThem()
    {
        Form w(QSize(600, 400), QSize(600, 700));
        FitScrollArea* area = FitScrollArea::wrap(&w);
        // Two frames deep, as a form's parameter frames are: each level's layout learns of
        // the change one turn of the event loop after the one below.
        auto* outer = new QFrame;
        auto* inner = new QFrame;
        auto* extra = new QFrame;
        // Together with the 700 of the form this needs at least 1200, more than the screen, so
        // showing it must bring the window to full height and make it scroll.
        extra->setMinimumSize(600, 500);
        extra->hide();
        (new QVBoxLayout(inner))->addWidget(extra);
        (new QVBoxLayout(outer))->addWidget(inner);
        area->widget()->layout()->addWidget(outer);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QSize start = w.size();
        QVERIFY(start.height() >= 700);

        extra->show();
        area->fitWindowToContents();  // in the same turn as the show
        QCOMPARE(w.height(), kScreenH - frameHeight(w));
        QVERIFY(available().contains(w.frameGeometry()));
        // The fit itself needs no wait, but the nested layouts must have placed the buttons before
        // scrolling to one of them.
        settle();
        area->ensureWidgetVisible(w.buttons.last());
        QVERIFY(insideViewport(area, w.buttons.last()));

        extra->hide();
        area->fitWindowToContents();
        QCOMPARE(w.size(), start);

        w.tall->hide();
        area->fitWindowToContents();
        QVERIFY(w.height() < start.height());
        QVERIFY(w.height() >= 40);  // the two buttons
        QCOMPARE(area->verticalScrollBar()->maximum(), 0);
    }

    // Windows repaint their plots with update() on themselves; the scroll area must not
    // hide the contents from that.
    void updatingTheWindowRepaintsItsContents()
    {
        Form w(QSize(400, 300), QSize(200, 100));
        FitScrollArea::wrap(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Lets the paints of the first showing finish, so that the counter sees those caused by
        // update().
        settle();
        PaintCounter counter;
        // The filter sits on a widget deep in the contents, not on the window, so a paint counted
        // here has come through the scroll area.
        w.tall->installEventFilter(&counter);
        w.update();
        // update() only schedules a paint, so the check has to be retried while events run.
        QTRY_VERIFY(counter.paints > 0);
    }

    void showInFrontRestoresAndActivates()
    {
        QFrame a, b;
        a.setWindowTitle(QStringLiteral("a"));
        b.setWindowTitle(QStringLiteral("b"));
        a.show();
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        // b is made active first, so that a becoming active can be put down to
        // showWindowInFront().
        b.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b));

        showWindowInFront(&a);
        QVERIFY(QTest::qWaitForWindowActive(&a));

        b.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b));
        a.showMinimized();
        QTRY_VERIFY(a.isMinimized());
        showWindowInFront(&a);
        // Checked at once: the window must be restored when the call returns, while activation may
        // take a few more events.
        QVERIFY(!a.isMinimized());
        QVERIFY(QTest::qWaitForWindowActive(&a));

        // Never shown before the click, so the connected button has to show the window as well as
        // activate it.
        QFrame hidden;
        QPushButton button;
        connectShowInFront(&button, &hidden);
        button.show();
        button.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QVERIFY(hidden.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&hidden));
    }
};

LUMORA_TEST_MAIN_ON_SCREEN(TestFitScrollArea, kScreenW, kScreenH)
#include "tst_FitScrollArea.moc"
