/*
 * Runs a small X11 window manager on a detached thread and answers questions about its focus from
 * other code. start() claims the root window's redirection, and from then on Manager::run() takes
 * the server's events one by one and turns them into placing, raising and focusing. The manager
 * and pointIsInFocusedWindow() each use their own X connection, so a question is not held up by
 * the event loop waiting on its own. The two sides share s_started and the time of the last focus;
 * the set of managed windows stays with the manager's thread.
 */
#include "scenario_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

namespace Scenario::WindowManager {

namespace {

bool s_refused = false;
bool s_started = false;
// When the manager last gave a window the keyboard (steady clock, milliseconds).
std::atomic<long long> s_focusedAtMs{0};

long long nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// While the manager asks for the root window's redirection: another manager has it.
int onStartError(Display*, XErrorEvent* error)
{
    // X lets one client at a time select SubstructureRedirectMask on a window, and answers a
    // second one with BadAccess.
    if (error->error_code == BadAccess)
        s_refused = true;
    return 0;
}

// A window can go between the event that named it and what the manager does with it.
int ignoreErrors(Display*, XErrorEvent*)
{
    // Xlib's default handler ends the process on such an error. Handlers are process-wide, so this
    // one covers the other connections too.
    return 0;
}

// `attributes`, when given, is also filled for a window that exists but is not viewable; it holds
// nothing usable if the query itself failed.
bool viewable(Display* display, Window window, XWindowAttributes* attributes = nullptr)
{
    XWindowAttributes own;
    XWindowAttributes& shown = attributes ? *attributes : own;
    return XGetWindowAttributes(display, window, &shown) && shown.map_state == IsViewable;
}

// The root's children from the top of the stack down, shown and handled by a window manager.
std::vector<Window> shownTopLevels(Display* display)
{
    std::vector<Window> windows;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return windows;
    // XQueryTree lists children bottom to top, hence the countdown: a count of 3 visits 2, 1, 0,
    // and a count of 0 visits nothing.
    for (unsigned int i = count; i-- > 0;) {
        XWindowAttributes attributes;
        if (viewable(display, children[i], &attributes) && !attributes.override_redirect)
            windows.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return windows;
}

class Manager
{
public:
    explicit Manager(Display* display)
        : _display(display)
        , _root(DefaultRootWindow(display))
    {
    }

    [[noreturn]] void run()
    {
        for (;;) {
            XEvent event;
            XNextEvent(_display, &event);
            handle(event);
            XSync(_display, False);
        }
    }

private:
    void handle(const XEvent& event)
    {
        switch (event.type) {
        case MapRequest:
            show(event.xmaprequest.window);
            break;
        case ConfigureRequest:
            configure(event.xconfigurerequest);
            break;
        case ButtonPress:
            pressed(event.xbutton);
            break;
        case UnmapNotify:
            if (event.xunmap.event == _root)
                gone(event.xunmap.window, false);
            break;
        case DestroyNotify:
            gone(event.xdestroywindow.window, true);
            break;
        default:
            break;
        }
    }

    void show(Window window)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(_display, window, &attributes))
            return;
        // A window is new until it is destroyed, not until it is hidden: shown again, it keeps its
        // place and its existing grab.
        if (_managed.insert(window).second) {
            place(window, attributes);
            // The synchronous pointer mode freezes the pointer at each press until pressed() calls
            // XAllowEvents. The grab reports the press on this top-level window, even when it fell
            // in one of its children.
            XGrabButton(_display, AnyButton, AnyModifier, window, False, ButtonPressMask, GrabModeSync, GrabModeAsync, None,
                        None);
        }
        // Mapping comes before focus(), which passes over a window that is not yet viewable.
        XMapWindow(_display, window);
        raise(window);
        focus(window);
    }

    // In the middle of its transient parent or of the screen, unless its program placed it.
    void place(Window window, const XWindowAttributes& attributes)
    {
        XSizeHints hints;
        long supplied = 0;
        if (XGetWMNormalHints(_display, window, &hints, &supplied) && (hints.flags & (USPosition | PPosition)))
            return;
        int left = 0, top = 0;
        int width = DisplayWidth(_display, DefaultScreen(_display));
        int height = DisplayHeight(_display, DefaultScreen(_display));
        const int screenWidth = width, screenHeight = height;
        Window parent = 0;
        XWindowAttributes owner;
        if (XGetTransientForHint(_display, window, &parent) && parent != 0 && viewable(_display, parent, &owner)) {
            left = owner.x;
            top = owner.y;
            width = owner.width;
            height = owner.height;
        }
        // On a 1280 pixel wide screen, a 400 wide window without a parent gets x = 440. With a
        // parent at 1000 that is 200 wide, 1000 + (200 - 400) / 2 = 900 is clamped to 880. The
        // inner max keeps the upper bound from going below 0, so a window larger than the screen
        // starts at 0.
        const int x = std::clamp(left + (width - attributes.width) / 2, 0, std::max(0, screenWidth - attributes.width));
        const int y = std::clamp(top + (height - attributes.height) / 2, 0, std::max(0, screenHeight - attributes.height));
        XMoveWindow(_display, window, x, y);
    }

    // In front, with the windows it is the transient parent of in front of it (and theirs, as
    // deep as a chain of sane length goes).
    void raise(Window window, int depth = 0)
    {
        XRaiseWindow(_display, window);
        // Two windows naming each other as transient parent would otherwise recurse without end.
        if (depth > 8)
            return;
        // Each dependent is raised after its parent and so lands above it. Siblings follow the
        // set's order, by window id, not their earlier stacking.
        for (Window other : _managed) {
            Window parent = 0;
            if (other != window && XGetTransientForHint(_display, other, &parent) && parent == window
                && viewable(_display, other))
                raise(other, depth + 1);
        }
    }

    void focus(Window window)
    {
        // A window without hints, or whose hints leave input unsaid, counts as taking the
        // keyboard.
        bool takesInput = true;
        if (XWMHints* hints = XGetWMHints(_display, window)) {
            if (hints->flags & InputHint)
                takesInput = hints->input != False;
            XFree(hints);
        }
        // The server refuses focus to a window that is not viewable. The time restarts even if the
        // window already had the keyboard.
        if (takesInput && viewable(_display, window)) {
            XSetInputFocus(_display, window, RevertToPointerRoot, CurrentTime);
            s_focusedAtMs = nowMs();
        }
    }

    void configure(const XConfigureRequestEvent& request)
    {
        XWindowChanges changes;
        changes.x = request.x;
        changes.y = request.y;
        changes.width = request.width;
        changes.height = request.height;
        changes.border_width = request.border_width;
        changes.sibling = request.above;
        changes.stack_mode = request.detail;
        // A redirected request has no effect until the manager issues it itself. The mask tells
        // the server which fields count, so all can be copied.
        XConfigureWindow(_display, request.window, unsigned(request.value_mask), &changes);
        // A plain request to go on top would leave the window's own dependents behind it; raise()
        // brings them back in front.
        if ((request.value_mask & CWStackMode) && request.detail == Above && !(request.value_mask & CWSibling)
            && _managed.count(request.window))
            raise(request.window);
    }

    void pressed(const XButtonEvent& press)
    {
        // Wheel steps arrive as buttons 4 and up, and do not activate a window.
        if (press.button <= Button3 && _managed.count(press.window)) {
            raise(press.window);
            focus(press.window);
        }
        // Needed for every press, wheel included: it ends the freeze and hands the press to the
        // program, after the raise and focus above were requested.
        XAllowEvents(_display, ReplayPointer, CurrentTime);
    }

    void gone(Window window, bool destroyed)
    {
        Window focused = 0;
        int revert = 0;
        XGetInputFocus(_display, &focused, &revert);
        Window parent = 0;
        const bool owned = XGetTransientForHint(_display, window, &parent) && parent != 0;
        if (destroyed)
            _managed.erase(window);
        // If another window has the keyboard, nothing moves. PointerRoot counts as lost focus
        // because focus() asks the server to revert to it when the focused window goes.
        if (focused != window && focused != PointerRoot && focused != None)
            return;
        if (owned && viewable(_display, parent)) {
            focus(parent);
            return;
        }
        for (Window shown : shownTopLevels(_display)) {
            if (shown != window && _managed.count(shown)) {
                focus(shown);
                return;
            }
        }
    }

    Display* _display;
    Window _root;
    // Windows shown at least once and not yet destroyed, hidden ones included.
    std::set<Window> _managed;
};

// The connection of the test's own questions (its thread only).
Display* questions()
{
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

} // namespace

bool start()
{
    // Runs once; later calls return the first result, a failure included.
    static const bool started = [] {
        XInitThreads();
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        XSetErrorHandler(onStartError);
        XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask | SubstructureNotifyMask);
        // Waits for the server's answer, so that a refusal has reached onStartError before
        // s_refused is read.
        XSync(display, False);
        if (s_refused) {
            XCloseDisplay(display);
            XSetErrorHandler(nullptr);
            return false;
        }
        XSetErrorHandler(ignoreErrors);
        std::thread([display] { Manager(display).run(); }).detach();
        s_started = true;
        return true;
    }();
    return started;
}

long long msSinceFocusMoved()
{
    // Before the first focus the stored time is 0, so the result is the whole clock reading.
    return s_started ? nowMs() - s_focusedAtMs : 1000000;
}

bool pointIsInFocusedWindow(int x, int y)
{
    // (Without the manager, nobody moves the keyboard between windows.)
    Display* display = s_started ? questions() : nullptr;
    if (!display)
        return true;
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    for (Window window : shownTopLevels(display)) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes))
            continue;
        // The right and bottom edges are excluded: x = 100 with width 50 covers 100 to 149. The
        // list runs from the top down, so the first hit decides.
        if (x >= attributes.x && x < attributes.x + attributes.width && y >= attributes.y && y < attributes.y + attributes.height)
            return window == focused;
    }
    return true;
}

} // namespace Scenario::WindowManager
