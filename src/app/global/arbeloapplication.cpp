#include "global/arbeloapplication.h"

#include <algorithm>

#include <QFileOpenEvent>
#include <QKeySequence>
#include <QPointer>
#include <QQmlListReference>
#include <QQuickItem>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <QtQuickTemplates2/private/qquickoverlay_p.h>
#include <QtQuickTemplates2/private/qquickoverlay_p_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>

#include <algorithm>

namespace {

// Whether a modal popup (a question, the preferences...) is open in the window.
bool showsModalPopup(QQuickWindow* window)
{
    QQuickOverlay* overlay = window != nullptr ? QQuickOverlay::overlay(window) : nullptr;
    if (overlay == nullptr)
        return false;
    const QList<QQuickPopup*>& popups = QQuickOverlayPrivate::get(overlay)->allPopups;
    return std::any_of(popups.cbegin(), popups.cend(),
                       [](const QQuickPopup* popup) { return popup != nullptr && popup->isVisible() && popup->isModal(); });
}

bool isWidgetWindow(const QObject* object)
{
    return object != nullptr && object->inherits("QWidgetWindow");
}

// The pointer's moves and arrivals, which make hover feedback. Its departures (Leave, HoverLeave)
// always pass: they only take feedback away, and a window that lost the activation while hovered
// would otherwise keep showing it.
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

// A top-level window that a person works in (not a popup, a tooltip or a window taking no input).
bool comesForwardWhenShown(const QWindow* window)
{
    if (!window->isTopLevel())
        return false;
    switch (window->type()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        break;
    }
    return !(window->flags() & (Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput));
}

// A window shown for the first time where nothing placed it (the screen's corner, over the main
// window's menu bar when no window manager places it).
bool isUnplaced(const QWindow* window)
{
    return window->position() == QPoint(0, 0);
}

// A widget's own window (such as the library's) shown where nothing placed it; dialogs are placed
// over their parent by Qt itself.
bool isUnplacedWidgetWindow(const QWidget* widget)
{
    return widget->isWindow() && widget->windowType() == Qt::Window && !widget->inherits("QDialog")
           && !widget->testAttribute(Qt::WA_Moved) && widget->pos() == QPoint(0, 0)
           && !(widget->windowFlags() & (Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint));
}

// The key sequences of a menu action's shortcut (a standard key has several on some platforms).
QList<QKeySequence> shortcutSequences(const QVariant& shortcut)
{
    if (shortcut.metaType().id() == QMetaType::QKeySequence)
        return {shortcut.value<QKeySequence>()};
    if (shortcut.metaType().id() == QMetaType::QString)
        return {QKeySequence::fromString(shortcut.toString(), QKeySequence::PortableText)};
    if (shortcut.isValid() && shortcut.canConvert<int>())
        return QKeySequence::keyBindings(static_cast<QKeySequence::StandardKey>(shortcut.toInt()));
    return {};
}

// A window that a person works in beside the current one (a tool window such as the timeline's
// too): not a dialog, a popup or a tooltip.
bool isSecondaryWindow(const QWindow* window)
{
    return window->isVisible() && (window->type() == Qt::Window || window->type() == Qt::Tool)
           && window->modality() == Qt::NonModal
           && comesForwardWhenShown(window);
}

// Whether a Quick window shows one of its popups (which keep their keys, Escape among them).
bool showsPopup(const QWindow* window)
{
    const auto* quick = qobject_cast<const QQuickWindow*>(window);
    if (quick == nullptr || quick->contentItem() == nullptr)
        return false;
    const QList<QQuickItem*> children = quick->contentItem()->childItems();
    for (const QQuickItem* child : children) {
        if (!child->inherits("QQuickOverlay"))
            continue;
        const QList<QQuickItem*> popups = child->childItems();
        if (std::any_of(popups.cbegin(), popups.cend(), [](const QQuickItem* popup) { return popup->isVisible(); }))
            return true;
    }
    return false;
}

} // namespace

QRect ArbeloApplication::_placeBelowCurrentWindowHeader(const QWindow* window, const QSize& size, const QSize& minimum) const
{
    QQuickWindow* main = _currentWindow;
    if (main == nullptr || !main->isVisible() || window == main)
        return {};
    // The main window's area below its header (the window says where that ends), within the
    // screen's free area.
    const int headerBottom = qMax(0, main->property("headerBottom").toInt());
    QRect area = main->geometry().adjusted(0, headerBottom, 0, 0);
    if (QScreen* screen = main->screen())
        area = area.intersected(screen->availableGeometry());
    if (area.width() < 100 || area.height() < 100)
        return {};
    const QSize placed = size.boundedTo(area.size()).expandedTo(minimum);
    return {QPoint(area.x() + qMax(0, (area.width() - placed.width()) / 2), area.y() + qMax(0, (area.height() - placed.height()) / 2)),
            placed};
}

void ArbeloApplication::_placeBesideCurrentWindow(QWindow* window)
{
    const QRect placed = _placeBelowCurrentWindowHeader(window, window->size(), window->minimumSize());
    if (placed.isNull())
        return;
    if (placed.size() != window->size())
        window->resize(placed.size());
    window->setPosition(placed.topLeft());
}

void ArbeloApplication::_placeBesideCurrentWindow(QWidget* widget)
{
    const QRect placed = _placeBelowCurrentWindowHeader(widget->windowHandle(), widget->size(), widget->minimumSize());
    if (!placed.isNull())
        widget->setGeometry(placed);
}

void ArbeloApplication::_activateCurrentWindowIfNoneIs(QWindow* closed)
{
    QPointer<QWindow> gone(closed);
    QTimer::singleShot(0, this, [this, gone] {
        QQuickWindow* main = _currentWindow;
        if (main == nullptr || !main->isVisible() || main == gone)
            return;
        QWindow* focused = QGuiApplication::focusWindow();
        if (focused == nullptr || focused == gone || !focused->isVisible()) {
            // (Activated by no click: the next click is an ordinary one.)
            _activatedByCode = main;
            main->requestActivate();
        }
    });
}

void ArbeloApplication::_bringActivatedWindowInFront(QWindow* window)
{
    // A secondary window made active (asked for again, as an extension's window from its menu, or
    // clicked) is the one in front: last in the order the windows come back in after a menu, and
    // raised at once unless a menu covers the windows now.
    if (window == _currentWindow || !window->isVisible() || !comesForwardWhenShown(window))
        return;
    const qsizetype at = _shownInFront.indexOf(window);
    if (at < 0)
        return;
    _shownInFront.move(at, _shownInFront.size() - 1);
    if (_raisedForMenu == nullptr)
        window->raise();
}

void ArbeloApplication::_raiseWindowsOverCurrentWindow(bool toolWindowsOnly)
{
    QQuickWindow* main = _currentWindow;
    if (main == nullptr || !main->isVisible() || _raisedForMenu != nullptr || showsModalPopup(main))
        return;
    const QList<QPointer<QWindow>> shown = _shownInFront;
    for (const QPointer<QWindow>& window : shown) {
        if (!window || window == main || !window->isVisible() || window->visibility() == QWindow::Minimized)
            continue;
        if (!toolWindowsOnly || (window->type() == Qt::Tool && window->transientParent() == main))
            window->raise();
    }
}

void ArbeloApplication::_followPopupsOfCurrentWindow()
{
    disconnect(_popupsConnection);
    _currentWindowShowsModalPopup = false;
    QQuickOverlay* overlay = _currentWindow != nullptr ? QQuickOverlay::overlay(_currentWindow) : nullptr;
    if (overlay == nullptr)
        return;
    // (A popup's item shows and hides in the overlay; what is open is read once the change is over.)
    _popupsConnection = connect(overlay, &QQuickItem::visibleChildrenChanged, this, [this] {
        if (std::exchange(_popupsCheckPending, true))
            return;
        QTimer::singleShot(0, this, &ArbeloApplication::_onCurrentWindowPopupsChanged);
    });
}

void ArbeloApplication::_onCurrentWindowPopupsChanged()
{
    _popupsCheckPending = false;
    const bool modal = showsModalPopup(_currentWindow);
    const bool closed = std::exchange(_currentWindowShowsModalPopup, modal) && !modal;
    if (modal)
        return;
    // (Once the question that the window came in front for is answered, what it covered comes
    // back; a window raised for nothing that followed covers nothing any more.)
    const bool covered = std::exchange(_currentWindowCoversWindows, false);
    if (closed)
        _raiseWindowsOverCurrentWindow(!covered);
}

void ArbeloApplication::raiseWindowForMenu(QWindow* window)
{
    if (window == nullptr)
        return;
    _raisedForMenu = window;
    window->raise();
}

void ArbeloApplication::currentWindowRaisedToAsk()
{
    _currentWindowCoversWindows = true;
}

void ArbeloApplication::restoreWindowsAfterMenu(bool raise)
{
    QWindow* raised = std::exchange(_raisedForMenu, nullptr);
    if (raised != nullptr && !raise && raised == _currentWindow)
        _currentWindowCoversWindows = true;
    if (raised == nullptr || !raise)
        return;
    // (A window manager would keep its own order: raising again what was in front changes nothing
    // there.)
    const QList<QPointer<QWindow>> shown = _shownInFront;
    for (const QPointer<QWindow>& window : shown) {
        if (window && window != raised && window->isVisible())
            window->raise();
    }
}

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

bool ArbeloApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || receiver == nullptr || !receiver->isWindowType())
        return QApplication::notify(receiver, event);
    auto* window = static_cast<QWindow*>(receiver);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool result = QApplication::notify(receiver, event);
    // (A Quick window without a focused item hands its keys to nobody, and leaves them accepted.)
    auto* quick = qobject_cast<QQuickWindow*>(window);
    const bool taken = key->isAccepted() && (quick == nullptr || quick->activeFocusItem() != nullptr);
    if (taken)
        return result;
    // (A Quick view inside a widget's window, such as the library's, is that window's content.)
    QWindow* top = window;
    while (top->parent() != nullptr)
        top = top->parent();
    if (_onKeyLeftBySecondaryWindow(top, key)) {
        key->accept();
        return true;
    }
    return result;
}

bool ArbeloApplication::_onKeyLeftBySecondaryWindow(QWindow* window, QKeyEvent* key)
{
    QQuickWindow* main = _currentWindow;
    if (main == nullptr || window == main || !main->isVisible() || !isSecondaryWindow(window)
        || QGuiApplication::modalWindow() != nullptr)
        return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        if (key->isAutoRepeat() || showsPopup(window))
            return false;
        if (isWidgetWindow(window)) {
            const QWidgetList widgets = QApplication::topLevelWidgets();
            for (QWidget* widget : widgets) {
                if (widget->windowHandle() == window) {
                    widget->close();
                    return true;
                }
            }
            return false;
        }
        window->close();
        return true;
    }
    // The document's keys, as the current window's menus have them.
    QObject* menuBar = main->property("menuBar").value<QObject*>();
    const QQmlListReference actions(menuBar, "documentActions");
    const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(key->key())));
    for (qsizetype i = 0; i < actions.count(); ++i) {
        QObject* action = actions.at(i);
        if (action == nullptr || !action->property("enabled").toBool())
            continue;
        const QList<QKeySequence> sequences = shortcutSequences(action->property("shortcut"));
        if (!sequences.contains(pressed))
            continue;
        if (action->property("bringsDocumentInFront").toBool()) {
            main->raise();
            main->requestActivate();
        }
        QMetaObject::invokeMethod(action, "trigger");
        return true;
    }
    return false;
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
    _followPopupsOfCurrentWindow();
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
        const QList<QWindow*> windows = topLevelWindows();
        for (qsizetype i = windows.size() - 1; i >= 0; --i) {
            QWindow* window = windows.at(i);
            if (window->handle() == nullptr || isWidgetWindow(window)
                || window->objectName().endsWith(QStringLiteral("ContainerFakeParent")))
                continue;
            if (window->isVisible() && !window->close()) {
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
    // (A widget hears of its showing before its window is shown: it is placed first.)
    if (type == QEvent::Show && object->isWidgetType() && isUnplacedWidgetWindow(static_cast<QWidget*>(object)))
        _placeBesideCurrentWindow(static_cast<QWidget*>(object));
    if (type == QEvent::Show && object->isWindowType()) {
        auto* window = static_cast<QWindow*>(object);
        // (Before the window system shows it: it is shown as the current window's own.)
        if (window->type() == Qt::Tool && window->transientParent() == nullptr && _currentWindow != nullptr
            && window != _currentWindow)
            window->setTransientParent(_currentWindow);
        if (comesForwardWhenShown(window)) {
            if (!isWidgetWindow(window) && isUnplaced(window))
                _placeBesideCurrentWindow(window);
            window->raise();
            window->requestActivate();
            _shownInFront.removeIf([window](const QPointer<QWindow>& shown) { return shown.isNull() || shown == window; });
            _shownInFront.append(window);
        }
    }
    // A dialog or a secondary window gone: without a window manager no window would be active,
    // and the keys (the next Ctrl+O) would reach none until a click.
    if (type == QEvent::Hide && object->isWindowType()) {
        auto* window = static_cast<QWindow*>(object);
        if (window != _currentWindow && comesForwardWhenShown(window))
            _activateCurrentWindowIfNoneIs(window);
    }
    if (type == QEvent::MouseButtonPress && object == _currentWindow)
        _raiseWindowsOverCurrentWindow(true);
    // While a window of the editor is active, the editor is the application in front.
    const bool editorInFront = QGuiApplication::focusWindow() != nullptr;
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
            if (!editorInFront && (top == nullptr || !top->isActiveWindow())
                && (isPointerMoveOrHover(type) || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease))
                return true;
            return QApplication::eventFilter(object, event);
        }
        startsActivation = true;
        active = widget->isActiveWindow();
    } else {
        return QApplication::eventFilter(object, event);
    }

    if (type == QEvent::WindowDeactivate && startsActivation) {
        if (!_ownWindowJustDeactivated)
            QTimer::singleShot(0, this, [this] { _ownWindowJustDeactivated = false; });
        _ownWindowJustDeactivated = true;
    }
    if (type == QEvent::WindowActivate && object->isWindowType())
        _bringActivatedWindowInFront(static_cast<QWindow*>(object));
    if (type == QEvent::WindowActivate) {
        const bool byCode = object == _activatedByCode;
        if (byCode)
            _activatedByCode = nullptr;
        // (The activation moves from another window of the editor: the click that moved it is the
        // user's click in this window.)
        const bool fromOwnWindow = _ownWindowJustDeactivated;
        if (startsActivation && !byCode && !fromOwnWindow) {
            _activationTimer.restart();
            _justActivated = true;
            _activationPressSwallowed = false;
        } else if (byCode || fromOwnWindow) {
            _justActivated = false;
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
        case QEvent::MouseButtonRelease:
            if (!_activationPressSwallowed) {
                // A release without its press swallowed is that of an ordinary click.
                _justActivated = false;
                return QApplication::eventFilter(object, event);
            }
            _justActivated = false;
            _activationPressSwallowed = false;
            return true;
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
    if (!active && !editorInFront && isPointerMoveOrHover(type))
        return true;
    return QApplication::eventFilter(object, event);
}
