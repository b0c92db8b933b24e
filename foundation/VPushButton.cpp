/*
 * Draws the base button first and then, over it, the text of inner turned by 90 degrees; setText
 * feeds inner, whose transposed size hints become this button's own.
 */
#include "VPushButton.h"

#include <QPainter>

VPushButton::VPushButton(QWidget* parent) : QPushButton(parent), inner(nullptr) {}

VPushButton::VPushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent), inner(nullptr)
{
}

void VPushButton::setText(const QString& text)
{
    inner.setText(text);
    updateGeometry();
    update();
}

QSize VPushButton::sizeHint() const
{
    return inner.sizeHint().transposed();
}

QSize VPushButton::minimumSizeHint() const
{
    return inner.minimumSizeHint().transposed();
}

void VPushButton::paintEvent(QPaintEvent* e)
{
    QPushButton::paintEvent(e);
    QPainter p(this);
    p.setPen(QColor(0, 0, 0));
    // After this turn x runs down and y runs left, so the widget spans y from -width() to 0.
    p.rotate(90);
    p.drawText(QRectF(0, -width(), height(), width()), Qt::AlignHCenter | Qt::AlignVCenter,
               inner.text());
}
