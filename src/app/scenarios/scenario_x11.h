#pragma once

// Real input for the scenarios: mouse and keyboard events sent to the X server through its test
// extension (as a person's devices would send them), and the screen grabbed. Kept apart from Qt's
// headers (Xlib's macros clash with them).
#include <QImage>
#include <QString>
#include <QStringList>

namespace ScenarioX11 {

// Opens the display of DISPLAY; false when there is none or it lacks the test extension.
bool open();
void close();
void moveTo(int x, int y);
// button 1: left.
void press(int button = 1);
void release(int button = 1);
// A key by its X name ("Return", "z", "Escape"), with modifiers held ("Control_L", "Shift_L").
void key(const QString& name, const QStringList& modifiers = {});
// Types plain text (letters, digits, punctuation of a US keyboard).
void type(const QString& text);
// The whole screen.
QImage grabScreen();

} // namespace ScenarioX11
