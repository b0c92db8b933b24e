#pragma once
#include <QFrame>

#include "ChCoord.h"
#include "MouseC.h"

class QPainter;
class QPaintEvent;
class QMouseEvent;
class QWheelEvent;

// The drawing surface of every plot: clears itself white, lets its owner paint through
// drawImage1 (the picture) and drawImage2 (overlays), and reports mouse and wheel events
// as argument-less signals whose details stay in `mouse`.
class DispA : public QFrame {
    Q_OBJECT
public:
    explicit DispA(QWidget* parent = nullptr);
    ~DispA() override;

    bool zoomEnabled = true;
    bool panEnabled = true;
    ChCoord coord;
    MouseC mouse;

signals:
    void drawImage1(QPainter* p);
    void drawImage2(QPainter* p);
    void mouseMoved0();
    void mousePressed0();
    void mouseReleased0();
    void mouseDoubleClicked0();
    void wheelMoved0();

public slots:
    void setScreenMousePos(int x, int y);
    void setRealMousePos(double x, double y);

private slots:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};
