#pragma once
// The contents of a top-level window in a scroll area, so that every control stays
// reachable on a screen smaller than the form. On a screen that holds the form the window
// opens at the form's size, as it would without the scroll area; otherwise it opens no
// larger than the screen's available area and inside it.
#include <QScrollArea>

class FitScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    // Moves the window's contents (its layout with the widgets in it, or a main window's
    // central widget) into a new scroll area that fills the window.
    static FitScrollArea* wrap(QWidget* window);
    // The scroll area wrap made for window, or nullptr.
    static FitScrollArea* of(const QWidget* window);

    // The contents' own size hint: the window asks for its whole form.
    QSize sizeHint() const override;

    // The window's size at its contents' minimum, which its layout kept it at before the
    // contents could scroll.
    QSize contentsWindowSize() const;
    // Resizes the window to contentsWindowSize, no larger than the screen's available area,
    // and keeps a shown window inside that area.
    void fitWindowToContents();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit FitScrollArea(QWidget* window);
    // Makes the window's size at most the available area and places it inside when it had
    // to shrink or has been placed before.
    void fitWindow(const QSize& wanted, const QSize& minimum, bool mayPlace);
    QSize roomFor(const QRect& available) const;
    QSize frameExtra() const;

    QWidget* win;
    bool shownOnce = false;
};
