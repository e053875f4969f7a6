#pragma once

// Real input for tests run under the private X server (run_with_xvfb.sh): mouse and keyboard events
// sent to the server through its test extension, as a person's devices would send them (the server
// moves its own pointer, so programs see pointer grabs, the window under the pointer and drag loops
// as they are), and the screen grabbed. Used by the editor's scenarios from outside the editor and by
// window tests inside their own program. The X headers stay in the source: their macros (None,
// Bool, FocusIn...) clash with Qt's names.
#include <QImage>
#include <QString>
#include <QStringList>

namespace X11TestInput {

// Opens the display of DISPLAY; false when there is none or it lacks the test extension.
bool open();
void close();
void moveTo(int x, int y);
// Waits until the server has handled every event sent so far.
void sync();
// button 1: left.
void press(int button = 1);
void release(int button = 1);
// A key by its X name ("Return", "z", "Escape"), with modifiers held ("Control_L", "Shift_L").
void key(const QString& name, const QStringList& modifiers = {});
// A key (a modifier such as "Shift_L") pressed and held, or released.
void hold(const QString& name, bool down);
// Types plain text (letters, digits, punctuation of a US keyboard).
void type(const QString& text);
// The whole screen.
QImage grabScreen();
// What a window manager does with the largest shown top-level window of the process `pid` (as its
// _NET_WM_PID says) when its close button is pressed (WM_DELETE_WINDOW), or when the window is
// clicked (raised above the others); false when the process shows no window.
bool askToClose(long long pid);
bool raise(long long pid);
// What a window manager does when the title bar of the topmost window under a point of the screen
// is dragged: the window's top left corner goes to the other point; false when no window is there.
bool moveWindowAt(int x, int y, int toX, int toY);
// What a window manager or another program (xdotool) does when it sizes the topmost window under a
// point of the screen, whatever size the window asks for; false when no window is there.
bool resizeWindowAt(int x, int y, int width, int height);

} // namespace X11TestInput
