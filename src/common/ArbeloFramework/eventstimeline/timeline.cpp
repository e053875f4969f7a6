/*
 * Builds a timeline's rows from JSON, finds the row of a given event, pattern or reference event,
 * and writes the placed instances back to JSON. Timeline owns the lines in _lines; a
 * ReferenceEventLine sits both there and in the list of its PatternLine, so one of the two lists
 * has to let go before deletion. Loading groups the read instances by order id against the events
 * and patterns passed in, then creates one line for each distinct id. Export walks the same lines.
 */
#include "eventstimeline/timeline.h"

#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QQmlEngine>
#include <QtDebug>

#include "eventstimeline/event.h"
#include "eventstimeline/eventline.h"
#include "eventstimeline/pattern.h"
#include "eventstimeline/patternline.h"
#include "eventstimeline/timelinejson.h"

AbstractLine::AbstractLine(TimelineItemType::Value type, QObject* parent)
    : QObject(parent)
{
    _type = type;
    // Lines are created without a parent and reach QML through the model; CppOwnership keeps the
    // QML garbage collector from claiming them and leaves deletion to the C++ side.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

Timeline::Timeline(const QString& name, qint64 orderId, QObject* parent)
    : QObject(parent)
{
    _name = name;
    _orderId = orderId;
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

Timeline::~Timeline()
{
    // Pattern lines only list their reference-event lines: empty those lists first.
    for (AbstractLine* line : _lines.toList()) {
        if (auto* patternLine = qobject_cast<PatternLine*>(line)) {
            patternLine->referenceEventLines().clear();
        }
    }
    // A reference line is listed twice but deleted once, through _lines. The loop above still
    // reads the lines, so it has to run before this call.
    _lines.deleteAllItems();
}

EventLine* Timeline::getEventLine(Event* event) const
{
    // No item names no line (an unbound line has none either).
    if (!event) {
        return nullptr;
    }
    // The comparison is by pointer, not by order id: a line matches only when its baseEvent() is
    // this very object.
    for (AbstractLine* line : _lines.toList()) {
        auto* eventLine = qobject_cast<EventLine*>(line);
        if (eventLine && eventLine->baseEvent() == event) {
            return eventLine;
        }
    }
    return nullptr;
}

PatternLine* Timeline::getPatternLine(Pattern* pattern) const
{
    // No item names no line (an unbound line has none either).
    if (!pattern) {
        return nullptr;
    }
    for (AbstractLine* line : _lines.toList()) {
        auto* patternLine = qobject_cast<PatternLine*>(line);
        if (patternLine && patternLine->pattern() == pattern) {
            return patternLine;
        }
    }
    return nullptr;
}

ReferenceEventLine* Timeline::getReferenceEventLine(ReferenceEvent* referenceEvent) const
{
    // No item names no line (an unbound line has none either).
    if (!referenceEvent) {
        return nullptr;
    }
    // Searches _lines directly, without going through the pattern lines, which works because
    // loadFrom enters each reference line it creates in both lists.
    for (AbstractLine* line : _lines.toList()) {
        auto* referenceLine = qobject_cast<ReferenceEventLine*>(line);
        if (referenceLine && referenceLine->referenceEvent() == referenceEvent) {
            return referenceLine;
        }
    }
    return nullptr;
}

QJsonObject Timeline::exportToJson() const
{
    QJsonArray eventInstances;
    QJsonArray patternInstances;
    // Instances of all event lines go into one flat array and those of pattern lines into another.
    // The line itself is not written; loadFrom finds it again from the instance's baseEventId or
    // patternId.
    for (AbstractLine* line : _lines.toList()) {
        if (auto* eventLine = qobject_cast<EventLine*>(line)) {
            for (EventInstance* instance : eventLine->instancesList()) {
                if (instance) {
                    eventInstances.append(instance->exportToJson());
                }
            }
        } else if (auto* patternLine = qobject_cast<PatternLine*>(line)) {
            for (PatternInstance* instance : patternLine->instances().toList()) {
                if (instance) {
                    patternInstances.append(instance->exportToJson());
                }
            }
        } else if (!qobject_cast<ReferenceEventLine*>(line)) {
            // Reached only by a line of none of the three known kinds. Reference lines are passed
            // over in silence because loadFrom refills them from the pattern instances'
            // eventInstances().
            qCritical() << "Unknown instance of AbstractLine encountered while generating timeline" << _name << "json";
        }
    }
    QJsonObject json;
    json.insert(QStringLiteral("name"), _name);
    json.insert(QStringLiteral("order"), _orderId);
    json.insert(QStringLiteral("eventInstances"), eventInstances);
    json.insert(QStringLiteral("patternInstances"), patternInstances);
    return json;
}

Timeline* Timeline::loadFrom(const QJsonObject& json, const QList<Event*>& events, const QList<Pattern*>& patterns,
                             QList<JsonDocumentError>& errors)
{
    // The returned timeline has no parent, so the caller takes it over. A missing or non-integral
    // order reads as 0: 3 is kept, 2.5 becomes 0.
    auto* timeline = new Timeline(json.value(QStringLiteral("name")).toString(),
                                  TimelineJson::integer(json.value(QStringLiteral("order")), 0));

    QList<EventInstance*> readEvents;
    for (const QJsonValue& element : json.value(QStringLiteral("eventInstances")).toArray()) {
        readEvents.append(EventInstance::loadFrom(element.toObject(), errors));
    }
    QList<PatternInstance*> readPatterns;
    for (const QJsonValue& element : json.value(QStringLiteral("patternInstances")).toArray()) {
        readPatterns.append(PatternInstance::loadFrom(element.toObject(), errors));
    }

    // Entries in the order of the registry's lists; an id seen twice keeps its first place.
    QList<qint64> eventIds;
    // A QHash has no stable order, so eventIds records the order of first appearance and the table
    // only groups instances. Events with the ids 7, 3, 7 give two lines, 7 and then 3.
    QHash<qint64, QList<EventInstance*>> eventTable;
    for (Event* event : events) {
        if (event && !eventTable.contains(event->orderId())) {
            eventIds.append(event->orderId());
            eventTable.insert(event->orderId(), {});
        }
    }
    for (EventInstance* instance : readEvents) {
        auto it = eventTable.find(instance->baseEventId());
        if (it == eventTable.end()) {
            qWarning() << "An event instance references an unknown event with ID" << instance->baseEventId()
                       << ". The instance will be dropped.";
            // No line will take this instance, so it is deleted here; the iterator is at the end
            // and must not be used for the append below.
            delete instance;
            continue;
        }
        it->append(instance);
    }
    QList<qint64> patternIds;
    QHash<qint64, QList<PatternInstance*>> patternTable;
    for (Pattern* pattern : patterns) {
        if (pattern && !patternTable.contains(pattern->orderId())) {
            patternIds.append(pattern->orderId());
            patternTable.insert(pattern->orderId(), {});
        }
    }
    for (PatternInstance* instance : readPatterns) {
        auto it = patternTable.find(instance->patternId());
        if (it == patternTable.end()) {
            qWarning() << "An pattern instance references an unknown pattern with ID" << instance->patternId()
                       << ". The instance will be dropped.";
            delete instance;
            continue;
        }
        it->append(instance);
    }

    QList<AbstractLine*> lines;
    // A known event gets a line even when no instance refers to it; value(id) is then an empty
    // list.
    for (qint64 id : eventIds) {
        auto* line = new EventLine();
        line->setbaseEventOrderId(id);
        line->instances().appendRows(eventTable.value(id));
        lines.append(line);
    }
    for (qint64 id : patternIds) {
        auto* line = new PatternLine();
        line->setpatternOrderId(id);
        const QList<PatternInstance*> instances = patternTable.value(id);
        line->instances().appendRows(instances);
        lines.append(line);
        Pattern* pattern = nullptr;
        // When two patterns share an id, the first one in the list supplies the reference events,
        // just as it supplied the place in patternIds.
        for (Pattern* candidate : patterns) {
            if (candidate && candidate->orderId() == id) {
                pattern = candidate;
                break;
            }
        }
        if (!pattern) {
            continue;
        }
        // Within one pattern, reference events with the same baseEventOrderId share a line. The
        // map starts empty for each pattern, so the same event used in another pattern gets a line
        // of its own there.
        QHash<qint64, ReferenceEventLine*> referenceLines;
        for (ReferenceEvent* referenceEvent : pattern->referenceEventsList()) {
            if (!referenceEvent || referenceLines.contains(referenceEvent->baseEventOrderId())) {
                continue;
            }
            auto* referenceLine = new ReferenceEventLine();
            referenceLine->setpatternId(pattern->orderId());
            referenceLine->setbaseEventId(referenceEvent->baseEventOrderId());
            line->referenceEventLines().appendRow(referenceLine);
            referenceLines.insert(referenceEvent->baseEventOrderId(), referenceLine);
            // Placed right behind its pattern line: events 1 and 2 plus a pattern 5 that uses
            // event 1 give the rows event 1, event 2, pattern 5, event 1 within pattern 5.
            lines.append(referenceLine);
        }
        for (PatternInstance* instance : instances) {
            for (ReferenceEventInstance* referenceInstance : instance->eventInstances()) {
                // value() yields null for an id without a line, so an instance whose event the
                // pattern does not list is put on no row.
                if (ReferenceEventLine* referenceLine = referenceLines.value(referenceInstance->baseEventId())) {
                    referenceLine->addInstance(referenceInstance);
                }
            }
        }
    }
    timeline->_lines.appendRows(lines);
    return timeline;
}
