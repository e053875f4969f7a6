#pragma once

#include <QObject>
#include <QPointer>

class QLocalServer;
class QQuickItem;
class QQuickWindow;

// For tests that drive the editor from outside with real mouse and keyboard events: where the
// window's items are. Off unless ARBELO_TEST_PROBE names a local socket; the probe then listens
// there and answers one line per request line, changing nothing in the editor (but "throw"):
//   "rect <path>"            -> "<x> <y> <width> <height>" of the item on the screen, or "none"
//   "prop <path> <property>" -> the item's property as text, or "none"
//   "modal"                  -> the open dialog's title followed by a space, or "none"
//   "names <prefix>"         -> the visible items' objectNames starting with prefix, '|' between
//   "format"                 -> "<depth bits> <stencil bits> <samples>" of each window shown, '|' between
//   "throw"                  -> no answer: an exception leaves the probe's event handler
// A path is a chain of steps separated by '/', each the first visible item below the previous
// one (the window's content and its popups first) whose objectName is the step, or whose
// property "text" equals what follows "text=" in the step.
class TestProbe : public QObject
{
    Q_OBJECT

public:
    // Installs the probe on the window when the environment asks for one.
    static void installIfAsked(QQuickWindow* window);

    static QQuickItem* findItem(QQuickItem* root, const QString& path);

private:
    TestProbe(QQuickWindow* window, const QString& name);
    QByteArray answer(const QByteArray& request) const;

    QPointer<QQuickWindow> _window;
    QLocalServer* _server = nullptr;
};
