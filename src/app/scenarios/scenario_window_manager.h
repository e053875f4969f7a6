#pragma once

// The test's X server has no window manager, and a user's desktop has one: the scenarios start
// this small one in their server, which does what a desktop's click-to-focus window manager does
// with the editor's windows:
// - a window shown for the first time where its program put none goes in the middle of the window
//   it belongs to (its transient parent) or of the screen; shown, it comes in front and gets the
//   keyboard (unless it takes no input);
// - a press in a window brings it in front and gives it the keyboard, and the press goes on to it
//   as it came;
// - a window's own windows (those it is the transient parent of) stay in front of it;
// - when the window with the keyboard goes, the window it belongs to, or else the window in front,
//   gets the keyboard;
// - what programs ask of their windows' place, size and stacking is done as they ask.
// It never reparents or decorates windows, so that a window is where the editor's probe says.
namespace Scenario::WindowManager {

// Starts it in the server of DISPLAY (false when there is none, or another program manages its
// windows). Call it first in main, before anything else speaks to an X server.
bool start();

// Whether the window of the screen's point (x, y) (the topmost one shown there, not counting
// tooltips and other windows that no window manager handles) is the one that has the keyboard:
// a click there then acts at once, where a click elsewhere first makes its window active. True
// when the manager did not start.
bool pointIsInFocusedWindow(int x, int y);

// How long ago the manager last gave a window the keyboard (a large number when it did not
// start): a click on a window within a moment of its activation only activates it, and a person
// looks at a window shown before clicking in it.
long long msSinceFocusMoved();

} // namespace Scenario::WindowManager
