/*
 * Keeps the two kinds of line that stand for an event on a timeline: one owns the instances placed
 * on it, the other lists instances that pattern instances own. Both watch their item through its
 * destroyed and orderIdChanged signals and drop the pointer when it goes. They also copy the
 * item's order id at each change, so that a line without its item still answers orderId(). Within
 * a line, instances are found by their exact start time.
 */
#include "eventstimeline/eventline.h"

#include <QtDebug>

#include "eventstimeline/event.h"
#include "eventstimeline/pattern.h"

// --- Event line -------------------------------------------------------------------------------

EventLine::EventLine(QObject* parent)
    : AbstractLine(TimelineItemType::EVENT, parent)
{
}

EventLine::~EventLine()
{
    // The instances belong to this line and go with it. ReferenceEventLine has no such step,
    // because it does not own what it lists.
    _instances.deleteAllItems();
}

void EventLine::setbaseEvent(Event* event)
{
    if (_baseEvent == event) {
        return;
    }
    // The old event must be disconnected first, or its later destruction would clear the pointer
    // to the new one.
    if (_baseEvent) {
        disconnect(_baseEvent, &QObject::destroyed, this, &EventLine::_onbaseEventDestroyed);
        disconnect(_orderIdConnection);
    }
    _baseEvent = event;
    if (_baseEvent) {
        connect(_baseEvent, &QObject::destroyed, this, &EventLine::_onbaseEventDestroyed);
        _baseEventOrderId = _baseEvent->orderId();
        // The copy is refreshed before the signal, so whoever reacts to it already reads the new
        // id.
        _orderIdConnection = connect(_baseEvent, &AbstractTimelineItem::orderIdChanged, this, [this] {
            if (_baseEvent) {
                _baseEventOrderId = _baseEvent->orderId();
            }
            Q_EMIT forceUpdateChanged();
        });
        _dragNDropManager.settimelineItem(_baseEvent);
    }
    Q_EMIT baseEventChanged();
}

void EventLine::_onbaseEventDestroyed(QObject*)
{
    // When destroyed arrives, the Event part of the object is already gone, so the pointer is
    // dropped without being read. From here on orderId() gives the copied id.
    _baseEvent = nullptr;
    Q_EMIT baseEventChanged();
}

qint64 EventLine::orderId() const
{
    return _baseEvent ? _baseEvent->orderId() : _baseEventOrderId;
}

EventInstance* EventLine::getEventInstanceAtTime(qint64 time) const
{
    for (EventInstance* instance : _instances.toList()) {
        if (instance && instance->startTime() == time) {
            return instance;
        }
    }
    return nullptr;
}

EventInstance* EventLine::createEventInstance(qint64 time)
{
    // The views may ask a line whose event has just gone.
    if (!_baseEvent) {
        qWarning() << "An event line without its event makes no instance";
        return nullptr;
    }
    // The start time is the key within a line: of two instances at 500 ms, lookup and removal
    // would reach only the first.
    if (getEventInstanceAtTime(time)) {
        qWarning() << "An event instance is already present at that time. A new instance won't be created.";
        return nullptr;
    }
    qInfo() << "Creating an event instance at" << TimeFormatUtils::formatTime(time, true);
    auto* instance = new EventInstance(_baseEvent, time);
    _instances.appendRow(instance);
    return instance;
}

void EventLine::removeEventInstanceAtTime(qint64 time)
{
    if (EventInstance* instance = getEventInstanceAtTime(time)) {
        // The row goes before the object, so that the model never lists a deleted instance.
        _instances.remove(instance);
        delete instance;
    }
}

void EventLine::addEventInstance(const QJsonObject& json)
{
    QList<JsonDocumentError> errors;
    _instances.appendRow(EventInstance::loadFrom(json, errors));
}

// --- Reference-event line ---------------------------------------------------------------------

ReferenceEventLine::ReferenceEventLine(QObject* parent)
    : AbstractLine(TimelineItemType::REF_EVENT, parent)
{
}

void ReferenceEventLine::_copyIds()
{
    // Without a reference event the last copied ids stay, and orderId() falls back on them.
    if (!_referenceEvent) {
        return;
    }
    setpatternId(_referenceEvent->patternOrderId());
    setbaseEventId(_referenceEvent->baseEventOrderId());
    setreferenceEventOrderId(_referenceEvent->orderId());
}

void ReferenceEventLine::setreferenceEvent(ReferenceEvent* referenceEvent)
{
    if (_referenceEvent == referenceEvent) {
        return;
    }
    if (_referenceEvent) {
        disconnect(_referenceEvent, &QObject::destroyed, this, &ReferenceEventLine::_onreferenceEventDestroyed);
        disconnect(_orderIdConnection);
    }
    _referenceEvent = referenceEvent;
    if (_referenceEvent) {
        _copyIds();
        connect(_referenceEvent, &QObject::destroyed, this, &ReferenceEventLine::_onreferenceEventDestroyed);
        _orderIdConnection = connect(_referenceEvent, &AbstractTimelineItem::orderIdChanged, this, [this] {
            _copyIds();
            Q_EMIT forceUpdateChanged();
        });
    }
    Q_EMIT referenceEventChanged();
}

void ReferenceEventLine::_onreferenceEventDestroyed(QObject*)
{
    _referenceEvent = nullptr;
    Q_EMIT referenceEventChanged();
}

qint64 ReferenceEventLine::orderId() const
{
    return _referenceEvent ? _referenceEvent->orderId() : _referenceEventOrderId;
}

void ReferenceEventLine::addInstance(ReferenceEventInstance* instance)
{
    // Only lists the instance; its pattern instance remains the owner.
    _instances.appendRow(instance);
}

ReferenceEventInstance* ReferenceEventLine::getInstanceAt(qint64 time) const
{
    for (ReferenceEventInstance* instance : _instances.toList()) {
        if (instance && instance->startTime() == time) {
            return instance;
        }
    }
    return nullptr;
}
