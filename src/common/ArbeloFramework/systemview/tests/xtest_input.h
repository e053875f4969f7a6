#pragma once

// Mouse and keyboard input of the X server that the window tests run on, through its test extension:
// the server moves its own pointer and sends the events to the window, so Qt sees them as a person's
// input (pointer grabs, the window under the pointer, Qt Quick's drags and Qt's own drag loop).
// The X headers stay in the source: their macros (None, Bool, FocusIn...) clash with Qt's names.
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
