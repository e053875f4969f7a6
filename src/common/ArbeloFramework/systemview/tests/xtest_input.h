#pragma once

// The X server's own mouse and keyboard (x11_test_input.h) at points of a window of this program,
// each event handled by the program before the next.
#include <QPoint>

class QWindow;

namespace XTestInput {

// Whether the program runs on an X server with the test extension.
bool available();
// Moves the pointer to a point of the window, then lets the program handle the events.
void moveTo(QWindow* window, QPoint scenePoint);
// Presses or releases a mouse button (1 left, 2 middle, 3 right) where the pointer is.
void button(int button, bool press);
// A left-button drag from one point of the window to another in steps, as a hand does it.
void drag(QWindow* window, QPoint from, QPoint to, int steps = 16);
// A key, named as X names it ("z", "Delete"), pressed and released with Control when `control`.
void keyClick(const char* keyName, bool control = false);

} // namespace XTestInput
