/*
 * Implements patterns, reusable groups of event instances, and the reference events that stand for
 * the distinct base events in them. A pattern is filled from JSON or from existing instances, and
 * initReferenceEvents() then derives the reference events from that content, so it has to run
 * after the instances are added. Order ids link the objects until pointers are bound; once bound,
 * signals keep a reference event's stored ids and name in step with its event and pattern.
 */
#include "eventstimeline/pattern.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

#include "eventstimeline/event.h"
#include "eventstimeline/eventinstance.h"
#include "eventstimeline/timelinejson.h"

const QString Pattern::DATA_KEY_PATTERN_IDENTITY = QStringLiteral("pattern");

// --- Reference event --------------------------------------------------------------------------

ReferenceEvent::ReferenceEvent(qint64 baseEventOrderId, qint64 orderId, qint64 patternOrderId, QObject* parent)
    : AbstractTimelineItem(QString(), orderId, TimelineItemType::REF_EVENT, parent)
{
    _baseEventOrderId = baseEventOrderId;
    _patternOrderId = patternOrderId;
}

// A null event or pattern is stored as id 0.
ReferenceEvent::ReferenceEvent(Event* baseEvent, qint64 orderId, Pattern* pattern, QObject* parent)
    : ReferenceEvent(baseEvent ? baseEvent->orderId() : 0, orderId, pattern ? pattern->orderId() : 0, parent)
{
    setbaseEvent(baseEvent);
    setpattern(pattern);
}

void ReferenceEvent::setbaseEvent(Event* event)
{
    if (_baseEvent == event) {
        return;
    }
    // The old event's connections must go first, or its later renames and id changes would still
    // overwrite this object's name and id.
    if (_baseEvent) {
        disconnect(_baseEvent, &QObject::destroyed, this, &ReferenceEvent::_onBaseEventDestroyed);
        disconnect(_nameConnection);
        disconnect(_idConnection);
    }
    _baseEvent = event;
    if (_baseEvent) {
        connect(_baseEvent, &QObject::destroyed, this, &ReferenceEvent::_onBaseEventDestroyed);
        _nameConnection = connect(_baseEvent, &AbstractTimelineItem::nameChanged, this, [this] {
            if (_baseEvent) {
                setname(_baseEvent->name());
            }
        });
        // The stored id follows the bound event, so that binding again by id finds it.
        _idConnection = connect(_baseEvent, &AbstractTimelineItem::orderIdChanged, this, [this] {
            if (_baseEvent) {
                setbaseEventOrderId(_baseEvent->orderId());
            }
        });
    }
    // The connection reports later renames only, so the current name is copied now. Unbinding with
    // null clears the name.
    setname(_baseEvent ? _baseEvent->name() : QString());
    Q_EMIT baseEventChanged();
}

// Unlike setbaseEvent(nullptr), this keeps the last name and the stored id, so the event can still
// be looked up by id.
void ReferenceEvent::_onBaseEventDestroyed()
{
    _baseEvent = nullptr;
    Q_EMIT baseEventChanged();
}

void ReferenceEvent::setpattern(Pattern* pattern)
{
    if (_pattern == pattern) {
        return;
    }
    if (_pattern) {
        disconnect(_pattern, &QObject::destroyed, this, &ReferenceEvent::_onPatternDestroyed);
        disconnect(_patternIdConnection);
    }
    _pattern = pattern;
    if (_pattern) {
        connect(_pattern, &QObject::destroyed, this, &ReferenceEvent::_onPatternDestroyed);
        // setpattern() itself doesn't write the stored pattern id; it comes from the constructor
        // and follows later changes through this connection.
        _patternIdConnection = connect(_pattern, &AbstractTimelineItem::orderIdChanged, this, [this] {
            if (_pattern) {
                setpatternOrderId(_pattern->orderId());
            }
        });
    }
    Q_EMIT patternChanged();
}

void ReferenceEvent::_onPatternDestroyed()
{
    _pattern = nullptr;
    Q_EMIT patternChanged();
}

AbstractTimelineItem* ReferenceEvent::qml_pattern() const
{
    return _pattern;
}

// An item of another kind casts to null, so assigning it unbinds the current pattern.
void ReferenceEvent::qml_setpattern(AbstractTimelineItem* item)
{
    setpattern(qobject_cast<Pattern*>(item));
}

// --- Pattern ----------------------------------------------------------------------------------

Pattern::Pattern(const QString& name, qint64 orderId, QObject* parent)
    : AbstractTimelineItem(name, orderId, TimelineItemType::PATTERN, parent)
{
    connect(this, &AbstractTimelineItem::orderIdChanged, this, &Pattern::_updateData);
    connect(&_masterPattern, &AbstractZkCustomItemListModel::countChanged, this, &Pattern::durationChanged);
    connect(&_referenceEvents, &AbstractZkCustomItemListModel::countChanged, this,
            &Pattern::referenceEventIndexMayHaveChangedChanged);
    // The base constructor set the id before the connection above existed, so the data is filled
    // once by hand.
    _updateData();
}

// The pattern owns the items of both lists: they are created without a parent, so they are deleted
// here.
Pattern::~Pattern()
{
    _referenceEvents.deleteAllItems();
    _masterPattern.deleteAllItems();
}

void Pattern::_updateData()
{
    setdata(QJsonObject{{DATA_KEY_PATTERN_IDENTITY, orderId()}});
}

// Reference events aren't written; loadFrom() rebuilds them from the instances.
QJsonObject Pattern::exportToJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("name"), name());
    QJsonArray instances;
    for (EventInstance* instance : _masterPattern.toList()) {
        if (instance) {
            instances.append(instance->exportToJson());
        }
    }
    json.insert(QStringLiteral("masterPattern"), instances);
    json.insert(QStringLiteral("orderId"), orderId());
    return json;
}

Pattern* Pattern::loadFrom(const QJsonObject& json, QList<JsonDocumentError>& errors)
{
    QList<EventInstance*> instances;
    for (const QJsonValue& element : json.value(QStringLiteral("masterPattern")).toArray()) {
        instances.append(EventInstance::loadFrom(element.toObject(), errors));
    }
    // The order id has to be known before initReferenceEvents(), which numbers the reference
    // events from it.
    auto* pattern = new Pattern(json.value(QStringLiteral("name")).toString(),
                                TimelineJson::integer(json, QStringLiteral("orderId"), -1, -1));
    pattern->_masterPattern.appendRows(instances);
    pattern->initReferenceEvents();
    return pattern;
}

// Builds the pattern from copies, so the given instances and their start times stay unchanged. An
// empty list gives null, and null entries are skipped. The caller receives a pattern without a
// parent.
Pattern* Pattern::fromEventInstanceList(const QString& name, qint64 orderId, const QList<EventInstance*>& instances)
{
    if (instances.isEmpty()) {
        return nullptr;
    }
    auto* pattern = new Pattern(name, orderId);
    QList<EventInstance*> sorted = instances;
    // Instances without an event go last, so that the ordering stays strict.
    std::sort(sorted.begin(), sorted.end(), [](EventInstance* a, EventInstance* b) {
        const bool aBound = a && a->baseEvent();
        const bool bBound = b && b->baseEvent();
        if (aBound != bBound) {
            return aBound;
        }
        // Two unbound entries compare as equal, and aBound keeps a null event from being
        // dereferenced. Sorting is by event id, not by time.
        return aBound && a->baseEvent()->orderId() < b->baseEvent()->orderId();
    });
    QList<EventInstance*> copies;
    qint64 earliest = 0;
    for (EventInstance* instance : sorted) {
        if (!instance) {
            continue;
        }
        auto* copy = new EventInstance(instance->baseEvent(), instance->startTime());
        // The first copy needn't be the earliest, as the order is by event id, so the minimum is
        // tracked over all of them. The isEmpty() test makes the first copy replace the initial 0.
        if (copies.isEmpty() || copy->startTime() < earliest) {
            earliest = copy->startTime();
        }
        copies.append(copy);
    }
    // Shifts the pattern to begin at 0 with its spacing kept: starts of 500, 200 and 900 become
    // 300, 0 and 700.
    if (earliest != 0) {
        for (EventInstance* copy : copies) {
            copy->setstartTime(copy->startTime() - earliest);
        }
    }
    pattern->_masterPattern.appendRows(copies);
    pattern->initReferenceEvents();
    return pattern;
}

// Creates one reference event per distinct base event, in order of first appearance. With pattern
// id 10 and instances of events 3, 5 and 3, event 3 gets id 11 and event 5 gets id 12. The list
// isn't cleared first, so a second call would add a second set.
void Pattern::initReferenceEvents()
{
    qint64 next = orderId() + 1;
    QSet<qint64> seen;
    QList<ReferenceEvent*> created;
    for (EventInstance* instance : _masterPattern.toList()) {
        if (!instance) {
            continue;
        }
        const qint64 eventId = instance->baseEventId();
        if (seen.contains(eventId)) {
            continue;
        }
        seen.insert(eventId);
        auto* referenceEvent = new ReferenceEvent(eventId, next, orderId());
        referenceEvent->setpattern(this);
        created.append(referenceEvent);
        ++next;
    }
    _referenceEvents.appendRows(created);
}

ReferenceEvent* Pattern::addReferenceEvent(qint64 baseEventOrderId)
{
    // The new id is one above the highest in use: ids 11 and 12 give 13, and an empty list gives
    // 1.
    qint64 highest = 0;
    for (ReferenceEvent* referenceEvent : _referenceEvents.toList()) {
        if (referenceEvent) {
            highest = std::max(highest, referenceEvent->orderId());
        }
    }
    auto* referenceEvent = new ReferenceEvent(baseEventOrderId, highest + 1, orderId());
    referenceEvent->setpattern(this);
    _referenceEvents.appendRow(referenceEvent);
    return referenceEvent;
}

// Matches the bound pointer, so a reference event that so far holds only the event's id isn't
// found.
ReferenceEvent* Pattern::getReferenceEventFromBaseEvent(Event* event) const
{
    if (!event) {
        return nullptr;
    }
    for (ReferenceEvent* referenceEvent : _referenceEvents.toList()) {
        if (referenceEvent && referenceEvent->baseEvent() == event) {
            return referenceEvent;
        }
    }
    return nullptr;
}

qsizetype Pattern::indexOfReferenceEvent(ReferenceEvent* referenceEvent, bool) const
{
    return referenceEvent ? _referenceEvents.toList().indexOf(referenceEvent) : -1;
}

// The duration is the latest end among the instances, counted from 0. An immediate event ends at
// its start and a lasting one at start plus length: an immediate one at 400 and one starting at
// 300 for 250 give 550. Instances with no event, no triggering or another temporality add nothing,
// so an empty pattern lasts 0.
qint64 Pattern::duration() const
{
    qint64 result = 0;
    for (EventInstance* instance : _masterPattern.toList()) {
        Triggering* triggering = instance && instance->baseEvent() ? instance->baseEvent()->triggering() : nullptr;
        if (!triggering) {
            continue;
        }
        if (triggering->temporality() == Temporality::IMMEDIATE) {
            result = std::max(result, instance->startTime());
        } else if (triggering->temporality() == Temporality::DURATION) {
            result = std::max(result, instance->startTime() + triggering->duration());
        }
    }
    return result;
}
