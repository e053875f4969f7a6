/*
 * Maps window points to screen positions and sends pointer, button and key events through
 * X11TestInput, running the event loop after each so that the program has reacted before the next.
 */
#include "xtest_input.h"

#include <QTest>
#include <QWindow>

#include "x11_test_input.h"

namespace XTestInput {

namespace {

// Lets the program handle the events the server has sent it.
void settle(int waitMs)
{
    X11TestInput::sync();
    // Unlike a plain sleep, qWait keeps the event loop running, so the events are handled during
    // the wait.
    QTest::qWait(waitMs);
}

} // namespace

bool available()
{
    return X11TestInput::open();
}

void moveTo(QWindow* window, QPoint scenePoint)
{
    X11TestInput::open();
    const QPoint global = window->mapToGlobal(scenePoint);
    X11TestInput::moveTo(global.x(), global.y());
    settle(8);
}

void button(int button, bool press)
{
    X11TestInput::open();
    if (press)
        X11TestInput::press(button);
    else
        X11TestInput::release(button);
    settle(8);
}

void drag(QWindow* window, QPoint from, QPoint to, int steps)
{
    moveTo(window, from);
    button(1, true);
    // Starts at 1 since the pointer is already at `from`, and ends exactly on `to`: x from 0 to
    // 100 in 16 steps gives 6, 13, 19 and so on.
    for (int i = 1; i <= steps; ++i)
        moveTo(window, from + (to - from) * i / steps);
    QTest::qWait(30);
    button(1, false);
    QTest::qWait(30);
}

void keyClick(const char* keyName, bool control)
{
    X11TestInput::open();
    X11TestInput::key(QString::fromLatin1(keyName),
                      control ? QStringList{QStringLiteral("Control_L")} : QStringList());
    settle(30);
}

} // namespace XTestInput
