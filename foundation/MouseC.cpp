/*
 * Folds a mouse button and the Shift, Ctrl and Alt state into one small number, so a caller can
 * choose an action by a single value.
 */
#include "MouseC.h"

MouseC::MouseC() : QObject(nullptr) {}

int MouseC::buttonModeCode(int button, int modifiers)
{
    int base;
    if (button == Qt::LeftButton)
        base = 0;
    else if (button == Qt::RightButton)
        base = 8;
    else
        return 16;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    // An enumeration of the combinations, not a bit mask: Alt alone is 3.
    int mode;
    // Tested from three keys down to one, since a pair also satisfies the single-key tests;
    // Ctrl+Alt with the right button gives 8 + 6 = 14.
    if (shift && ctrl && alt)
        mode = 7;
    else if (ctrl && alt)
        mode = 6;
    else if (shift && alt)
        mode = 5;
    else if (shift && ctrl)
        mode = 4;
    else if (alt)
        mode = 3;
    else if (ctrl)
        mode = 2;
    else if (shift)
        mode = 1;
    else
        mode = 0;
    return base + mode;
}
