#include "global/arbeloapplication.h"

#include <QFileOpenEvent>
#include <QWidget>
#include <QWindow>

namespace {

bool isWidgetWindow(const QObject* object)
{
    return object != nullptr && object->inherits("QWidgetWindow");
}

// The pointer's moves and arrivals, which make hover feedback: an inactive window's content does
// not get them. Its departures (Leave, HoverLeave) pass: they only take feedback away, and a window
// that lost the activation while hovered would otherwise keep showing it.
bool isPointerMoveOrHover(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        return true;
    default:
        return false;
    }
}

} // namespace

ArbeloApplication::ArbeloApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The application's own filter sees the events of every object.
    installEventFilter(this);
}

ArbeloApplication* ArbeloApplication::instance()
{
    return qobject_cast<ArbeloApplication*>(QCoreApplication::instance());
}

void ArbeloApplication::setcurrentWindow(QQuickWindow* window)
{
    if (window == _currentWindow)
        return;
    if (_currentWindow != nullptr)
        disconnect(_currentWindow, &QObject::destroyed, this, &ArbeloApplication::_oncurrentWindowDestroyed);
    _currentWindow = window;
    if (window != nullptr)
        connect(window, &QObject::destroyed, this, &ArbeloApplication::_oncurrentWindowDestroyed);
}

void ArbeloApplication::_oncurrentWindowDestroyed(QObject* object)
{
    if (object == _currentWindow)
        _currentWindow = nullptr;
}

void ArbeloApplication::setPendingOpenFileRequest(const QUrl& url)
{
    _pendingOpenFileUrl = url;
    _hasPendingOpenFileRequest = true;
    Q_EMIT openFileRequest();
}

QUrl ArbeloApplication::getPendingOpenFileRequest()
{
    _hasPendingOpenFileRequest = false;
    return std::exchange(_pendingOpenFileUrl, QUrl());
}

bool ArbeloApplication::event(QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        setPendingOpenFileRequest(static_cast<QFileOpenEvent*>(event)->url());
        return true;
    }
    if (event->type() == QEvent::Quit) {
        // Every window is asked, last first; one that refuses keeps the application running.
        const QList<QWindow*> windows = topLevelWindows();
        for (qsizetype i = windows.size() - 1; i >= 0; --i) {
            QWindow* window = windows.at(i);
            if (window->handle() == nullptr || isWidgetWindow(window)
                || window->objectName().endsWith(QStringLiteral("ContainerFakeParent")))
                continue;
            if (!window->close()) {
                event->ignore();
                return true;
            }
        }
    }
    return QApplication::event(event);
}

bool ArbeloApplication::eventFilter(QObject* object, QEvent* event)
{
    const QEvent::Type type = event->type();
    bool startsActivation = false;
    bool active = true;
    if (object->isWindowType()) {
        // A widget's window, or a window inside one: its widget's activation counts.
        auto* window = static_cast<QWindow*>(object);
        startsActivation = !isWidgetWindow(window) && !isWidgetWindow(window->parent());
        active = window->isActive();
    } else if (object->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(object);
        if (!widget->isWindow()) {
            const QWidget* top = widget->window();
            if (top != nullptr && top->isActiveWindow())
                return QApplication::eventFilter(object, event);
            if (isPointerMoveOrHover(type) || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)
                return true;
            return QApplication::eventFilter(object, event);
        }
        startsActivation = true;
        active = widget->isActiveWindow();
    } else {
        return QApplication::eventFilter(object, event);
    }

    if (type == QEvent::WindowActivate) {
        if (startsActivation) {
            _activationTimer.restart();
            _justActivated = true;
            _activationPressSwallowed = false;
        }
        return QApplication::eventFilter(object, event);
    }
    if (_justActivated) {
        const bool early = _activationTimer.isValid() && _activationTimer.elapsed() <= ACTIVATION_CLICK_MS;
        switch (type) {
        case QEvent::MouseButtonPress:
            if (early) {
                _activationPressSwallowed = true;
                return true;
            }
            _justActivated = false;
            _activationPressSwallowed = false;
            return QApplication::eventFilter(object, event);
        case QEvent::MouseButtonRelease: {
            // A release whose press reached the content (it came before the activation, or later
            // than 150 ms) passes: the content would stay pressed.
            const bool swallowed = _activationPressSwallowed;
            _justActivated = false;
            _activationPressSwallowed = false;
            if (!swallowed)
                return QApplication::eventFilter(object, event);
            return true;
        }
        case QEvent::MouseMove:
        case QEvent::HoverMove:
            if (_activationPressSwallowed || early)
                return true;
            _justActivated = false;
            return QApplication::eventFilter(object, event);
        default:
            return QApplication::eventFilter(object, event);
        }
    }
    if (!active && isPointerMoveOrHover(type))
        return true;
    return QApplication::eventFilter(object, event);
}
