/*
 * Watches keys, pointer and presses for QML items without consuming the events. The two trackers
 * filter the whole application's events, keep those addressed to their own window and turn them
 * into properties that signal on change. The press areas work inside the item tree instead: one
 * ignores each press after reporting it, the other also filters its descendants' presses. That
 * second one works in two phases: it records the press during delivery, then decides through a
 * queued signal whether the press was its own, and clears the record.
 */
#include "ui/quickitems/trackers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>

#include <QtQuick/private/qquicktextedit_p.h>
#include <QtQuick/private/qquicktextinput_p.h>

#include "global/reservedagentandtoolfamilies.h"

namespace {

bool beginsTouch(const QTouchEvent* event)
{
    // A further finger put down during a running touch arrives as an update with a pressed point,
    // so it counts as a press too.
    return event->type() == QEvent::TouchBegin || (event->touchPointStates() & QEventPoint::Pressed);
}

// The view container of a system-view instance around the focus, when the focus is in one.
QObject* instanceViewContainerOf(QQuickItem* focus)
{
    // This is the QObject owner, not the visual parentItem(). The container is recognised by its
    // class name, so renaming that class would make the check fail without a compile error.
    QObject* parent = focus->parent();
    return parent != nullptr && parent->inherits("InstanceViewContainer") ? parent : nullptr;
}

bool isVideoToolInstance(QObject* instance)
{
    return instance != nullptr && instance->inherits("SystemViewToolInstance")
           && instance->property("toolUuid").toString() == ReservedAgentAndToolFamilies::VIDEO;
}

} // namespace

// KeyboardTracker

KeyboardTracker::KeyboardTracker(QQuickItem* parent)
    : QQuickItem(parent)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

KeyboardTracker::~KeyboardTracker()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void KeyboardTracker::_setSpacePressed(bool value)
{
    if (value == _spacePressed)
        return;
    _spacePressed = value;
    emit spacePressedChanged();
}

bool KeyboardTracker::eventFilter(QObject* watched, QEvent* event)
{
    Q_ASSERT(watched && event);
    QQuickWindow* own = window();
    // The filter sits on the application, so it sees events for all its objects. Comparing with
    // the window takes each key at the window, before an item gets it, and ignores the later
    // delivery to the focus item.
    if (own == nullptr || watched != own || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Space)
        return QObject::eventFilter(watched, event);
    // Release is handled before the modifier and focus checks. Otherwise a Space pressed over the
    // canvas and released after focus moved to a text field, or with Shift down, would stay
    // reported as held.
    if (event->type() == QEvent::KeyRelease) {
        _setSpacePressed(false);
        return QObject::eventFilter(watched, event);
    }
    if (key->modifiers() != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    QQuickItem* focus = own->activeFocusItem();
    if (focus == nullptr)
        return QObject::eventFilter(watched, event);
    // Inside an instance's view a press never sets the flag. For a video tool it also clears a
    // flag that was set before the focus came here.
    if (QObject* container = instanceViewContainerOf(focus)) {
        if (_spacePressed && isVideoToolInstance(container->property("instance").value<QObject*>()))
            _setSpacePressed(false);
        return QObject::eventFilter(watched, event);
    }
    if (qobject_cast<QQuickTextEdit*>(focus) != nullptr || qobject_cast<QQuickTextInput*>(focus) != nullptr)
        return QObject::eventFilter(watched, event);
    _setSpacePressed(true);
    return QObject::eventFilter(watched, event);
}

// MouseTracker

MouseTracker::MouseTracker(QQuickItem* parent)
    : QQuickItem(parent)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

MouseTracker::~MouseTracker()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool MouseTracker::eventFilter(QObject* watched, QEvent* event)
{
    Q_ASSERT(watched && event);
    QQuickWindow* own = window();
    if (own == nullptr || watched != own)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Leave:
        // The positions keep their last values after the pointer has left; only this flag tells
        // whether they are current.
        if (_containsMouse) {
            _containsMouse = false;
            emit containsMouseChanged();
        }
        break;
    case QEvent::Enter:
    case QEvent::MouseMove: {
        // A move counts as entering too, which covers a tracker that joins a window already under
        // the pointer. The flag is signalled before the positions below are updated, so its
        // handlers still read the previous ones on entry.
        if (!_containsMouse) {
            _containsMouse = true;
            emit containsMouseChanged();
        }
        auto* pointer = static_cast<QPointerEvent*>(event);
        if (pointer->pointCount() == 0)
            break;
        const QEventPoint& point = pointer->point(0);
        // Global and scene positions are compared separately: when the window moves along with the
        // pointer, the global one can change while the scene one stays.
        if (point.globalPosition() != _globalPosition) {
            _globalPosition = point.globalPosition();
            emit globalPositionChanged();
        }
        if (point.scenePosition() != _scenePosition) {
            _scenePosition = point.scenePosition();
            emit scenePositionChanged();
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool pressed = event->type() == QEvent::MouseButtonPress;
        if (mouse->button() == Qt::RightButton && pressed != _rightClickPressed) {
            _rightClickPressed = pressed;
            emit rightClickPressedChanged();
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// PressArea

PressArea::PressArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptTouchEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
}

void PressArea::mousePressEvent(QMouseEvent* event)
{
    emit pressed(event->modifiers());
    // An ignored press goes on to the items below, and this item does not become the grabber, so
    // it should not be relied on for the matching release.
    event->ignore();
}

void PressArea::touchEvent(QTouchEvent* event)
{
    if (beginsTouch(event))
        emit pressed(event->modifiers());
    event->ignore();
}

// DetectInnerPressArea

DetectInnerPressArea::DetectInnerPressArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptTouchEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
    // Without this, childMouseEventFilter() would not be called and presses taken by a descendant
    // would go unnoticed.
    setFiltersChildMouseEvents(true);
    // Queued, so the check runs after the current delivery, when it is known whether the press
    // came through to this area.
    connect(this, &DetectInnerPressArea::checkLastPressEvent, this, &DetectInnerPressArea::_onCheckLastPressEvent,
            Qt::QueuedConnection);
}

bool DetectInnerPressArea::childMouseEventFilter(QQuickItem* item, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress
                       || (event->isPointerEvent() && event->type() == QEvent::TouchBegin);
    if (!isVisible() || !isEnabled() || item == this || !press)
        return false;
    // The same press filtered again on its way to another receiver: the first receiver stays the
    // target. An event's address alone does not tell: the next press of a burst delivered before
    // the check runs is made in the same place of the stack.
    const auto* input = static_cast<const QInputEvent*>(event);
    // A touch event has no single position, so a touch is recognised by address and timestamp
    // alone, with a null point on both sides of the comparison.
    const QPointF position = event->isSinglePointEvent() ? static_cast<const QSinglePointEvent*>(event)->scenePosition()
                                                         : QPointF();
    if (event == _lastPressEvent && input->timestamp() == _lastPressTimestamp && position == _lastPressPosition)
        return false;
    // The former target must be disconnected first, or its later destruction would clear the new
    // target.
    disconnect(_targetConnection);
    _lastPressTarget = item;
    _targetConnection = connect(item, &QObject::destroyed, this, &DetectInnerPressArea::_onLastPressEventTargetDestroyed);
    _lastPressEvent = event;
    _lastPressTimestamp = input->timestamp();
    _lastPressPosition = position;
    _lastPressModifiers = input->modifiers();
    emit innerPressDetected(_lastPressModifiers);
    emit checkLastPressEvent();
    return false;
}

void DetectInnerPressArea::mousePressEvent(QMouseEvent* event)
{
    _handlePressEvent(event->modifiers());
    event->ignore();
}

void DetectInnerPressArea::touchEvent(QTouchEvent* event)
{
    if (beginsTouch(event))
        _handlePressEvent(event->modifiers());
    event->ignore();
}

void DetectInnerPressArea::_handlePressEvent(Qt::KeyboardModifiers modifiers)
{
    // A recorded press means a descendant was offered it first and let it pass. Detection has
    // already been signalled, so only the arrival is noted and the queued check does the
    // accepting.
    if (_lastPressEvent != nullptr) {
        _pressReachedSelf = true;
        return;
    }
    // No descendant was involved, so nothing needs to be decided later and both signals go out at
    // once.
    emit innerPressDetected(modifiers);
    emit innerPressAccepted(modifiers);
    _reset();
}

void DetectInnerPressArea::_onCheckLastPressEvent()
{
    if (_pressReachedSelf) {
        emit innerPressAccepted(_lastPressModifiers);
    } else if (_lastPressTarget != nullptr) {
        DetectInnerPressArea* nearest = nullptr;
        // The search starts at the target itself and climbs the visual parents. With area A around
        // area B around a button, a press the button takes has B as its nearest area: B accepts
        // it, while A only detected it.
        for (QQuickItem* item = _lastPressTarget; item != nullptr && nearest == nullptr; item = item->parentItem())
            nearest = qobject_cast<DetectInnerPressArea*>(item);
        if (nearest == this)
            emit innerPressAccepted(_lastPressModifiers);
    }
    _reset();
}

void DetectInnerPressArea::_onLastPressEventTargetDestroyed()
{
    // Only the pointer is dropped, so that the queued check cannot follow a dead item. A press
    // that already reached this area is still accepted.
    _lastPressTarget = nullptr;
}

void DetectInnerPressArea::_reset()
{
    // Ends the watch on the target as well, so the next press starts from an empty record.
    disconnect(_targetConnection);
    _lastPressTarget = nullptr;
    _pressReachedSelf = false;
    _lastPressEvent = nullptr;
    _lastPressTimestamp = 0;
    _lastPressPosition = QPointF();
    _lastPressModifiers = Qt::NoModifier;
}
