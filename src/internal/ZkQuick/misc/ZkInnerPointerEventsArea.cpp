#include "ZkInnerPointerEventsArea.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QTouchEvent>
#include <QtQuick/private/qquicktextedit_p.h>
#include <QtQuick/private/qquicktextinput_p.h>

ZkInnerPointerEventsArea::ZkInnerPointerEventsArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    setAcceptTouchEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
    setFiltersChildMouseEvents(true);
    connect(this, &ZkInnerPointerEventsArea::checkInnerEvent, this, &ZkInnerPointerEventsArea::_onCheckInnerEvent,
            Qt::QueuedConnection);
}

void ZkInnerPointerEventsArea::setpropagateEvents(bool value)
{
    if (value == _propagateEvents)
        return;
    _propagateEvents = value;
    Q_EMIT propagateEventsChanged();
}

void ZkInnerPointerEventsArea::_setScenePosition(const QPointF& position)
{
    if (position == _scenePosition) // fuzzy for points
        return;
    _scenePosition = position;
    Q_EMIT scenePositionChanged();
}

void ZkInnerPointerEventsArea::_setFirstEventTarget(QQuickItem* item)
{
    if (item == _firstEventTarget)
        return;
    disconnect(_firstEventTargetConnection);
    _firstEventTarget = item;
    if (item) {
        _firstEventTargetConnection = connect(item, &QObject::destroyed, this, [this] {
            _firstEventTarget = nullptr;
            Q_EMIT firstEventTargetChanged();
        });
    }
    Q_EMIT firstEventTargetChanged();
}

void ZkInnerPointerEventsArea::_setInitialActiveFocusItem(QQuickItem* item)
{
    if (item == _initialActiveFocusItem)
        return;
    disconnect(_initialActiveFocusItemConnection);
    _initialActiveFocusItem = item;
    if (item) {
        _initialActiveFocusItemConnection = connect(item, &QObject::destroyed, this, [this] {
            _initialActiveFocusItem = nullptr;
            Q_EMIT initialActiveFocusItemChanged();
        });
    }
    Q_EMIT initialActiveFocusItemChanged();
}

void ZkInnerPointerEventsArea::_setContainsPointer(bool value)
{
    if (value == _initialActiveFocusItemContainsPointer)
        return;
    _initialActiveFocusItemContainsPointer = value;
    Q_EMIT initialActiveFocusItemContainsPointerChanged();
}

void ZkInnerPointerEventsArea::_setIsTextInput(bool value)
{
    if (value == _initialActiveFocusItemIsTextInput)
        return;
    _initialActiveFocusItemIsTextInput = value;
    Q_EMIT initialActiveFocusItemIsTextInputChanged();
}

void ZkInnerPointerEventsArea::_reset()
{
    _setFirstEventTarget(nullptr);
    _setInitialActiveFocusItem(nullptr);
    _setContainsPointer(false);
    _setIsTextInput(false);
    _setScenePosition(QPointF(-1, -1));
    _event = nullptr;
    _buttons = {};
    _modifiers = {};
    _release = false;
}

bool ZkInnerPointerEventsArea::childMouseEventFilter(QQuickItem* item, QEvent* event)
{
    if (!isVisible() || !isEnabled() || item == this || !event || event == _event)
        return false;
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease;
    const bool touch = type == QEvent::TouchBegin || type == QEvent::TouchEnd;
    if (!mouse && !touch)
        return false;
    auto* pointerEvent = static_cast<QPointerEvent*>(event);
    _event = event;
    _setFirstEventTarget(item);
    _buttons = mouse ? static_cast<QMouseEvent*>(event)->buttons() : Qt::MouseButtons(Qt::LeftButton);
    _modifiers = pointerEvent->modifiers();
    _release = type == QEvent::MouseButtonRelease || type == QEvent::TouchEnd;
    const bool hasPoint = pointerEvent->pointCount() > 0;
    const QPointF position = hasPoint ? pointerEvent->point(0).scenePosition() : QPointF(-1, -1);
    _setScenePosition(position);
    if (QQuickWindow* w = window(); w && w->activeFocusItem()) {
        QQuickItem* focus = w->activeFocusItem();
        _setInitialActiveFocusItem(focus);
        const bool textInput = qobject_cast<QQuickTextInput*>(focus) || qobject_cast<QQuickTextEdit*>(focus);
        _setIsTextInput(textInput);
        if (hasPoint) {
            const QPointF local = focus->mapFromScene(position);
            const bool contains = textInput && focus->containmentMask()
                                    ? (local.x() >= 0 && local.x() < focus->width() && local.y() >= 0 && local.y() < focus->height())
                                    : focus->contains(local);
            _setContainsPointer(contains);
        }
    }
    if (_release)
        Q_EMIT innerReleaseStarted(_buttons, _modifiers);
    else
        Q_EMIT innerPressStarted(_buttons, _modifiers);
    Q_EMIT checkInnerEvent();
    return false;
}

void ZkInnerPointerEventsArea::_onCheckInnerEvent()
{
    if (_release)
        Q_EMIT innerReleaseEnded(_buttons, _modifiers);
    else
        Q_EMIT innerPressEnded(_buttons, _modifiers);
    _reset();
}

void ZkInnerPointerEventsArea::_handleEvent(bool release, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    if (_event)
        return;
    if (release) {
        Q_EMIT innerReleaseStarted(buttons, modifiers);
        Q_EMIT innerReleaseEnded(buttons, modifiers);
    } else {
        Q_EMIT innerPressStarted(buttons, modifiers);
        Q_EMIT innerPressEnded(buttons, modifiers);
    }
    _reset();
}

void ZkInnerPointerEventsArea::mousePressEvent(QMouseEvent* event)
{
    _handleEvent(false, event->button(), event->modifiers());
    event->setAccepted(!_propagateEvents);
}

void ZkInnerPointerEventsArea::mouseReleaseEvent(QMouseEvent* event)
{
    _setScenePosition(event->scenePosition());
    _handleEvent(true, event->buttons(), event->modifiers());
    event->setAccepted(!_propagateEvents);
}

void ZkInnerPointerEventsArea::touchEvent(QTouchEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::TouchBegin || type == QEvent::TouchEnd) {
        if (event->pointCount() > 0)
            _setScenePosition(event->point(0).scenePosition());
        _handleEvent(type == QEvent::TouchEnd, Qt::LeftButton, event->modifiers());
    }
    event->setAccepted(!_propagateEvents);
}
