#include "FitScrollArea.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

#include "ScreenFit.h"

namespace {
const char* const kAreaProperty = "fitScrollArea";

// Layouts cache the hints of their items and refresh them one level per turn of the event
// loop; a window resized in the same turn as a frame was shown or hidden would take stale
// sizes. Marking every level dirty makes the next query compute them afresh.
void refreshHints(QWidget* root)
{
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->isWindow())
            continue;
        if (QLayout* l = w->layout())
            l->invalidate();
        w->updateGeometry();
    }
    if (QLayout* l = root->layout())
        l->invalidate();
}
}

FitScrollArea::FitScrollArea(QWidget* window) : QScrollArea(window), win(window)
{
    setObjectName(QStringLiteral("fitScrollArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
}

FitScrollArea* FitScrollArea::wrap(QWidget* window)
{
    if (!window)
        return nullptr;
    if (FitScrollArea* a = of(window))
        return a;
    auto* area = new FitScrollArea(window);
    if (auto* mw = qobject_cast<QMainWindow*>(window)) {
        QWidget* central = mw->takeCentralWidget();
        if (!central)
            central = new QWidget;
        area->setWidget(central);
        mw->setCentralWidget(area);
    } else {
        auto* inner = new QWidget;
        inner->setObjectName(window->objectName() + QStringLiteral("_contents"));
        // setLayout takes a layout off its widget together with the widgets it manages.
        if (QLayout* l = window->layout())
            inner->setLayout(l);
        area->setWidget(inner);
        auto* outer = new QVBoxLayout(window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(area);
    }
    // Neither the viewport nor the contents paint a background of their own: an opaque
    // child covering the whole window would make the window's update() repaint nothing,
    // and the windows repaint their plots that way.
    area->viewport()->setAutoFillBackground(false);
    area->widget()->setAutoFillBackground(false);
    area->widget()->installEventFilter(area);
    window->installEventFilter(area);
    window->setProperty(kAreaProperty, QVariant::fromValue(static_cast<QObject*>(area)));
    return area;
}

FitScrollArea* FitScrollArea::of(const QWidget* window)
{
    if (!window)
        return nullptr;
    return qobject_cast<FitScrollArea*>(window->property(kAreaProperty).value<QObject*>());
}

QSize FitScrollArea::sizeHint() const
{
    const int f = 2 * frameWidth();
    const QSize inner = widget() ? widget()->sizeHint().expandedTo(widget()->minimumSizeHint())
                                 : QSize();
    return inner.expandedTo(QSize(0, 0)) + QSize(f, f);
}

QSize FitScrollArea::contentsWindowSize() const
{
    if (!widget())
        return win->minimumSizeHint();
    // What the window adds around the scroll area (frame, menu bar).
    const QSize around = win->sizeHint() - sizeHint();
    return widget()->minimumSizeHint().expandedTo(QSize(0, 0)) + QSize(2, 2) * frameWidth() + around;
}

QSize FitScrollArea::frameExtra() const
{
    const QWindow* h = win->windowHandle();
    if (!h)
        return QSize(0, 0);
    const QMargins m = h->frameMargins();
    return QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FitScrollArea::roomFor(const QRect& available) const
{
    return (available.size() - frameExtra()).expandedTo(QSize(1, 1));
}

void FitScrollArea::fitWindow(const QSize& wanted, const QSize& minimum, bool mayPlace)
{
    QScreen* screen = win->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize bars(verticalScrollBar()->sizeHint().width(),
                     horizontalScrollBar()->sizeHint().height());
    const QSize room = roomFor(available);
    const QSize size = sizeWithinRoom(wanted, minimum, room, bars).expandedTo(win->minimumSize());
    const bool shrunk = size.width() < wanted.width() || size.height() < wanted.height();
    if (size != win->size())
        win->resize(size);
    // A window never placed is left to the system unless it had to shrink.
    if (!mayPlace && !shrunk)
        return;
    const QRect frame(win->pos(), size + frameExtra());
    const QRect placed = placedInside(frame, available);
    if (placed.topLeft() != frame.topLeft())
        win->move(placed.topLeft());
}

void FitScrollArea::fitWindowToContents()
{
    refreshHints(win);
    updateGeometry();
    const QSize s = contentsWindowSize();
    fitWindow(s, s, win->isVisible());
}

bool FitScrollArea::eventFilter(QObject* o, QEvent* e)
{
    if (o == win && e->type() == QEvent::Show && !e->spontaneous()) {
        // The first opening keeps the form's size, grown to what its contents need, as
        // the window's layout did before its contents could scroll; later ones keep the
        // size the window had.
        refreshHints(win);
        const QSize wanted = shownOnce ? win->size() : win->size().expandedTo(contentsWindowSize());
        const QSize minimum = wanted.boundedTo(contentsWindowSize());
        const bool placedBefore = shownOnce || win->testAttribute(Qt::WA_Moved);
        shownOnce = true;
        fitWindow(wanted, minimum, placedBefore);
    } else if (o == widget() && e->type() == QEvent::LayoutRequest) {
        // The contents' hints changed: the window's layout must ask again.
        updateGeometry();
    }
    return QScrollArea::eventFilter(o, e);
}
