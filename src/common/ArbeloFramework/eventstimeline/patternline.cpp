/*
 * Keeps the row of one pattern on a timeline: it creates, finds and deletes the pattern's
 * instances there. A created occurrence is filed twice, in its pattern instance and in the line of
 * its reference event, so deletion has to clear both places. An instance is known on the line by
 * its start time, which is why creation first works out the start it would really take. The line
 * can outlive its pattern; it then answers with the last known order id and makes no instances.
 */
#include "eventstimeline/patternline.h"

#include <QtDebug>

#include "eventstimeline/event.h"
#include "eventstimeline/pattern.h"

PatternLine::PatternLine(QObject* parent)
    : AbstractLine(TimelineItemType::PATTERN, parent)
{
}

PatternLine::~PatternLine()
{
    // The timeline owns these lines, so they are just dropped from the list, whereas the pattern
    // instances belong to this line and are deleted.
    _referenceEventLines.clear();
    _instances.deleteAllItems();
}

void PatternLine::setpattern(Pattern* pattern)
{
    if (_pattern == pattern) {
        return;
    }
    // Both links to the old pattern are cut first; left in place, its later destruction would set
    // the newly set pattern to null.
    if (_pattern) {
        disconnect(_pattern, &QObject::destroyed, this, &PatternLine::_onpatternDestroyed);
        disconnect(_orderIdConnection);
    }
    _pattern = pattern;
    if (_pattern) {
        connect(_pattern, &QObject::destroyed, this, &PatternLine::_onpatternDestroyed);
        // Remembered so that orderId() can still answer once the pattern is gone.
        _patternOrderId = _pattern->orderId();
        _orderIdConnection = connect(_pattern, &AbstractTimelineItem::orderIdChanged, this, [this] {
            if (_pattern) {
                _patternOrderId = _pattern->orderId();
            }
            Q_EMIT forceUpdateChanged();
        });
        _dragNDropManager.settimelineItem(_pattern);
    }
    Q_EMIT patternChanged();
}

void PatternLine::_onpatternDestroyed(QObject*)
{
    // QObject emits destroyed from its own destructor, when the Pattern part no longer exists, so
    // the pointer is dropped without being read.
    _pattern = nullptr;
    Q_EMIT patternChanged();
}

qint64 PatternLine::orderId() const
{
    return _pattern ? _pattern->orderId() : _patternOrderId;
}

PatternInstance* PatternLine::getPatternInstanceAtTime(qint64 time) const
{
    for (PatternInstance* instance : _instances.toList()) {
        if (instance && instance->startTime() == time) {
            return instance;
        }
    }
    return nullptr;
}

ReferenceEventLine* PatternLine::_getReferenceEventLineFromReferenceEvent(ReferenceEvent* referenceEvent) const
{
    for (ReferenceEventLine* line : _referenceEventLines.toList()) {
        if (line && line->referenceEvent() == referenceEvent) {
            return line;
        }
    }
    return nullptr;
}

qint64 PatternLine::startOfInstanceAt(qint64 time) const
{
    // Keeps the first usable event from being compared with the time asked, which would otherwise
    // win as the smaller value. With events left at 400 and 900, time 5000 gives 5400; with none
    // left it gives 5000 back.
    bool any = false;
    qint64 earliest = time;
    for (EventInstance* eventInstance : _pattern ? _pattern->masterPatternList() : QList<EventInstance*>()) {
        if (eventInstance && _pattern->getReferenceEventFromBaseEvent(eventInstance->baseEvent())) {
            const qint64 at = time + eventInstance->startTime();
            earliest = any ? std::min(earliest, at) : at;
            any = true;
        }
    }
    return earliest;
}

PatternInstance* PatternLine::createPatternInstanceAtTime(qint64 time)
{
    // The views may ask a line whose pattern has just gone.
    if (!_pattern) {
        qWarning() << "A pattern line without its pattern makes no instance";
        return nullptr;
    }
    // An instance starts at its earliest event: with the pattern's first events taken out of it,
    // later than asked. A start names one instance of the line, so the start it would take must
    // be free, not only the time asked.
    const qint64 start = startOfInstanceAt(time);
    if (getPatternInstanceAtTime(start)) {
        qWarning() << "A pattern instance is already present at that time. A new instance won't be created.";
        return nullptr;
    }
    qInfo() << "Creating a pattern instance at" << TimeFormatUtils::formatTime(time, true);
    // Occurrences are placed from the time asked, not from the start worked out above: asked at
    // 5000, an event at 400 lands at 5400.
    auto* patternInstance = new PatternInstance(_pattern, time);
    for (EventInstance* eventInstance : _pattern->masterPatternList()) {
        if (!eventInstance) {
            continue;
        }
        ReferenceEvent* referenceEvent = _pattern->getReferenceEventFromBaseEvent(eventInstance->baseEvent());
        if (!referenceEvent) {
            continue;
        }
        auto* instance = new ReferenceEventInstance(referenceEvent, time + eventInstance->startTime(), patternInstance);
        patternInstance->addReferenceEventInstance(instance);
        if (ReferenceEventLine* line = _getReferenceEventLineFromReferenceEvent(referenceEvent)) {
            line->addInstance(instance);
        }
    }
    _instances.appendRow(patternInstance);
    return patternInstance;
}

void PatternLine::deletePatternInstanceAtTime(qint64 time)
{
    PatternInstance* patternInstance = _pattern ? getPatternInstanceAtTime(time) : nullptr;
    if (!patternInstance) {
        return;
    }
    for (ReferenceEventLine* line : _referenceEventLines.toList()) {
        if (!line) {
            continue;
        }
        // Matched by owning pattern instance and not by time, since two pattern instances may each
        // have an occurrence of this event at the same time.
        for (ReferenceEventInstance* instance : line->instances().toList()) {
            if (instance && instance->patternInstance() == patternInstance) {
                line->instances().remove(instance);
            }
        }
    }
    _instances.remove(patternInstance);
    delete patternInstance;
}

PatternInstance* PatternLine::addPatternInstance(const QJsonObject& json)
{
    QList<JsonDocumentError> errors;
    PatternInstance* instance = PatternInstance::loadFrom(json, errors);
    _instances.appendRow(instance);
    return instance;
}
