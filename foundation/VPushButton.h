#pragma once
#include <QPushButton>

// A push button whose caption reads from top to bottom. The caption lives in a hidden
// inner button, which also gives the size hints; the outer button's own text stays empty.
class VPushButton : public QPushButton {
    Q_OBJECT
public:
    explicit VPushButton(QWidget* parent = nullptr);
    VPushButton(const QString& text, QWidget* parent = nullptr);

    // Hides QAbstractButton::setText: through a VPushButton pointer it sets the rotated
    // caption.
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPushButton inner;
};
