#include "xtest_input.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace XTestInput {

namespace {

// The program's own connection to the server (null off X11 or without the test extension).
Display* display()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor))
        return nullptr;
    return display;
}

// Sends what was queued and lets the program handle the events it causes.
void flush(int waitMs)
{
    if (Display* d = display())
        XSync(d, False);
    QTest::qWait(waitMs);
}

} // namespace

bool available()
{
    return display() != nullptr;
}

void moveTo(QWindow* window, QPoint scenePoint)
{
    const QPoint global = window->mapToGlobal(scenePoint);
    if (Display* d = display())
        XTestFakeMotionEvent(d, -1, global.x(), global.y(), CurrentTime);
    flush(8);
}

void button(int button, bool press)
{
    if (Display* d = display())
        XTestFakeButtonEvent(d, unsigned(button), press ? True : False, CurrentTime);
    flush(8);
}

void drag(QWindow* window, QPoint from, QPoint to, int steps)
{
    moveTo(window, from);
    button(1, true);
    for (int i = 1; i <= steps; ++i)
        moveTo(window, from + (to - from) * i / steps);
    QTest::qWait(30);
    button(1, false);
    QTest::qWait(30);
}

void keyClick(const char* keyName, bool control)
{
    Display* d = display();
    if (!d)
        return;
    const KeyCode controlCode = XKeysymToKeycode(d, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(keyName));
    if (control)
        XTestFakeKeyEvent(d, controlCode, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (control)
        XTestFakeKeyEvent(d, controlCode, False, CurrentTime);
    flush(30);
}

} // namespace XTestInput
