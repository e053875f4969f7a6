/*
 * Drives a private X server through one shared connection: open() must succeed first, and until
 * then the other calls do nothing or report failure. Pointer and key events go through the XTest
 * extension and are flushed at once, without waiting for the server to handle them; sync() does
 * that waiting. Window operations first search the root window's direct children, by process or by
 * screen point, and then act on the one found. The connection is not guarded by a lock, so calls
 * belong on one thread.
 */
#include "x11_test_input.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <QByteArray>

#include <cstring>

namespace {
Display* s_display = nullptr;

// Turns a key symbol into the code the server's current keyboard map gives it. A symbol with no
// key there has code 0 and is dropped silently.
void keyCode(KeySym symbol, bool down)
{
    if (!s_display)
        return;
    const KeyCode code = XKeysymToKeycode(s_display, symbol);
    if (code == 0)
        return;
    XTestFakeKeyEvent(s_display, code, down ? True : False, CurrentTime);
    XFlush(s_display);
}
} // namespace

namespace X11TestInput {

bool open()
{
    // A repeated call keeps the existing connection, so one close() ends it however often open()
    // was called.
    if (s_display)
        return true;
    s_display = XOpenDisplay(nullptr);
    if (!s_display)
        return false;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(s_display, &event, &error, &major, &minor)) {
        // Resetting the pointer matters as much as closing: the other functions take a non-null
        // display as proof that the extension is there.
        XCloseDisplay(s_display);
        s_display = nullptr;
        return false;
    }
    return true;
}

void close()
{
    if (s_display)
        XCloseDisplay(s_display);
    s_display = nullptr;
}

void moveTo(int x, int y)
{
    if (!s_display)
        return;
    // Screen -1 means the screen the pointer is already on.
    XTestFakeMotionEvent(s_display, -1, x, y, CurrentTime);
    XFlush(s_display);
}

void sync()
{
    if (s_display)
        XSync(s_display, False);
}

void press(int button)
{
    if (!s_display)
        return;
    XTestFakeButtonEvent(s_display, unsigned(button), True, CurrentTime);
    XFlush(s_display);
}

void release(int button)
{
    if (!s_display)
        return;
    XTestFakeButtonEvent(s_display, unsigned(button), False, CurrentTime);
    XFlush(s_display);
}

void key(const QString& name, const QStringList& modifiers)
{
    for (const QString& modifier : modifiers)
        keyCode(XStringToKeysym(modifier.toLatin1().constData()), true);
    const KeySym symbol = XStringToKeysym(name.toLatin1().constData());
    keyCode(symbol, true);
    keyCode(symbol, false);
    // Modifiers come up in reverse order, as nested presses do: Control, Shift, z is released as
    // z, Shift, Control.
    for (auto it = modifiers.crbegin(); it != modifiers.crend(); ++it)
        keyCode(XStringToKeysym(it->toLatin1().constData()), false);
}

void hold(const QString& name, bool down)
{
    keyCode(XStringToKeysym(name.toLatin1().constData()), down);
}

void type(const QString& text)
{
    // Each printable character of a US keyboard: its key's name, and whether Shift is held.
    static const char* const shifted = "~!@#$%^&*()_+{}|:\"<>?";
    // The three tables run in parallel: one index names the same key in each. '@' is at index 2 of
    // the shifted characters, which gives the key "2" with Shift; a plain '2' is at index 2 as
    // well, without Shift.
    static const char* const unshiftedNames[] = {"grave", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
                                                 "minus", "equal", "bracketleft", "bracketright", "backslash",
                                                 "semicolon", "apostrophe", "comma", "period", "slash"};
    static const char* const plain = "`1234567890-=[]\\;',./";
    for (const QChar c : text) {
        // A character outside Latin-1 becomes 0. The tests of ch below keep that from strchr,
        // which would match the string's terminator and give index 21, one past the last name.
        const char ch = c.toLatin1();
        bool shift = false;
        const char* name = nullptr;
        // Declared outside the branches because name may point into it until the symbol is looked
        // up.
        QByteArray letter(1, ch);
        if (ch >= 'A' && ch <= 'Z') {
            shift = true;
            // 'Q' is sent as the key "q" with Shift held, as on a real keyboard.
            letter = QByteArray(1, char(ch - 'A' + 'a'));
            name = letter.constData();
        } else if (const char* found = ch ? strchr(shifted, ch) : nullptr) {
            shift = true;
            name = unshiftedNames[found - shifted];
        } else if (const char* found = ch ? strchr(plain, ch) : nullptr) {
            name = unshiftedNames[found - plain];
        } else if (ch == ' ') {
            name = "space";
        } else {
            name = letter.constData();
        }
        const KeySym symbol = XStringToKeysym(name);
        // Characters whose text is no X key name, such as a newline, are skipped and typing goes
        // on.
        if (symbol == NoSymbol)
            continue;
        if (shift)
            keyCode(XK_Shift_L, true);
        keyCode(symbol, true);
        keyCode(symbol, false);
        if (shift)
            keyCode(XK_Shift_L, false);
    }
}

QImage grabScreen()
{
    if (!s_display)
        return {};
    const Window root = DefaultRootWindow(s_display);
    XWindowAttributes attributes;
    XGetWindowAttributes(s_display, root, &attributes);
    XImage* image = XGetImage(s_display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage result(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The shifts fit a layout with red in bits 16 to 23, green in 8 to 15 and blue in 0 to
            // 7: 0x336699 becomes (51, 102, 153).
            line[x] = qRgb(int((pixel & image->red_mask) >> 16), int((pixel & image->green_mask) >> 8),
                           int(pixel & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return result;
}

namespace {
// Callers check the display first. Returns 0 when the process has no viewable window with an area.
Window largestWindowOf(long long pid)
{
    const Atom pidAtom = XInternAtom(s_display, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(s_display, DefaultRootWindow(s_display), &root, &parent, &children, &count))
        return 0;
    Window chosen = 0;
    long long chosenArea = 0;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(s_display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(s_display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) != Success)
            continue;
        // Xlib hands over format 32 data as an array of longs, even where a long has 64 bits,
        // hence the read through unsigned long. A window without the property yields no items and
        // so does not match.
        const bool ours = data != nullptr && items == 1 && format == 32 && (long long)(*reinterpret_cast<unsigned long*>(data)) == pid;
        if (data != nullptr)
            XFree(data);
        const long long area = (long long)attributes.width * attributes.height;
        // Picks a main window over small popups: 800 x 600 beats 200 x 100. On a tie the earlier
        // one, lower in the stack, stays.
        if (ours && area > chosenArea) {
            chosen = children[i];
            chosenArea = area;
        }
    }
    if (children != nullptr)
        XFree(children);
    return chosen;
}
} // namespace

bool raise(long long pid)
{
    const Window window = s_display ? largestWindowOf(pid) : 0;
    if (window == 0)
        return false;
    XRaiseWindow(s_display, window);
    XFlush(s_display);
    return true;
}

bool askToClose(long long pid)
{
    const Window chosen = s_display ? largestWindowOf(pid) : 0;
    if (chosen == 0)
        return false;
    XEvent event;
    std::memset(&event, 0, sizeof(event));
    event.xclient.type = ClientMessage;
    event.xclient.window = chosen;
    event.xclient.message_type = XInternAtom(s_display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // The first value names the protocol asked for, the second is its timestamp. This is a request
    // that the program may answer with a dialog or ignore, so true means only that a window was
    // found and the message sent.
    event.xclient.data.l[0] = long(XInternAtom(s_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent(s_display, chosen, False, NoEventMask, &event);
    XFlush(s_display);
    return true;
}

namespace {
// The topmost shown top-level window under a point of the screen (0 when there is none).
Window topWindowAt(int x, int y)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(s_display, DefaultRootWindow(s_display), &root, &parent, &children, &count))
        return 0;
    // (the tree lists the windows from the bottom of the stack to its top)
    Window chosen = 0;
    // Walks down from the top and stops at the first hit. Testing before decrementing keeps the
    // unsigned index valid: a count of 3 visits 2, 1, 0, and a count of 0 visits nothing.
    for (unsigned int i = count; i-- > 0 && chosen == 0;) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(s_display, children[i], &attributes) && attributes.map_state == IsViewable
            && x >= attributes.x && x < attributes.x + attributes.width && y >= attributes.y
            && y < attributes.y + attributes.height)
            chosen = children[i];
    }
    if (children != nullptr)
        XFree(children);
    return chosen;
}
} // namespace

bool moveWindowAt(int x, int y, int toX, int toY)
{
    const Window chosen = s_display ? topWindowAt(x, y) : 0;
    if (chosen == 0)
        return false;
    XMoveWindow(s_display, chosen, toX, toY);
    // Waits until the server has processed the request, so a following lookup by point does not
    // run ahead of it. The program's own redraw may still come later.
    XSync(s_display, False);
    return true;
}

bool resizeWindowAt(int x, int y, int width, int height)
{
    const Window chosen = s_display ? topWindowAt(x, y) : 0;
    // X accepts no zero size, and a negative one would turn into a huge number in the unsigned
    // casts below.
    if (chosen == 0 || width <= 0 || height <= 0)
        return false;
    XResizeWindow(s_display, chosen, unsigned(width), unsigned(height));
    XSync(s_display, False);
    return true;
}

} // namespace X11TestInput
