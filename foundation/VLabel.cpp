#include "VLabel.h"

#include <QPainter>

VLabel::VLabel(QWidget* parent) : QLabel(parent) {}

VLabel::VLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

QSize VLabel::sizeHint() const
{
    return QLabel::sizeHint().transposed();
}

QSize VLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint().transposed();
}

void VLabel::paintEvent(QPaintEvent*)
{
    // Only the rotated text: frame, pixmap, alignment and word wrap of QLabel do not apply.
    QPainter p(this);
    p.setPen(QColor(0, 0, 0));
    p.rotate(90);
    p.drawText(QRectF(0, -width(), height(), width()), Qt::AlignHCenter | Qt::AlignVCenter,
               text());
}
