#pragma once
#include <QObject>

// Mouse record of one drawing surface: positions in widget pixels, buttons and modifiers
// of the last move, press, release, double click and wheel turn.
class MouseC : public QObject {
    Q_OBJECT
public:
    MouseC();

    int prevX = 0, prevY = 0;
    int x = 0, y = 0;
    int pressX = 0, pressY = 0;
    int releaseX = 0, releaseY = 0;
    int dClickX = 0, dClickY = 0;
    bool pressed = false;
    int button = 0, pressButton = 0, releaseButton = 0, dClickButton = 0;
    int modifiers = 0, pressModifiers = 0, releaseModifiers = 0, dClickModifiers = 0;
    double wheelSteps = 0;
    double zoomFactor = 0;

    // 0..7 for the left button, 8..15 for the right one, by Shift/Ctrl/Alt; 16 otherwise.
    static int buttonModeCode(int button, int modifiers);
};
