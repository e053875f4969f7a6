#pragma once

#include <QJsonObject>
#include <QList>

#include "base/ZkCustomItemListModel.h"
#include "document/jsondocumenterror.h"
#include "eventstimeline/abstracttimelineitem.h"

class Event;
class EventInstance;
class Pattern;
Q_MOC_INCLUDE("eventstimeline/event.h")

// One event as used inside one pattern: it gives the pattern's events their own rows.
class ReferenceEvent : public AbstractTimelineItem
{
    Q_OBJECT

    Q_PROPERTY(Event* baseEvent READ baseEvent WRITE setbaseEvent NOTIFY baseEventChanged)
    ZK_QML_PROPERTY(qint64, baseEventOrderId)
    Q_PROPERTY(AbstractTimelineItem* pattern READ qml_pattern WRITE qml_setpattern NOTIFY patternChanged)
    ZK_QML_PROPERTY(qint64, patternOrderId)
    ZK_QML_PROPERTY(bool, hovered)

public:
    ReferenceEvent(qint64 baseEventOrderId, qint64 orderId, qint64 patternOrderId, QObject* parent = nullptr);
    ReferenceEvent(Event* baseEvent, qint64 orderId, Pattern* pattern, QObject* parent = nullptr);

    Event* baseEvent() const { return _baseEvent; }
    void setbaseEvent(Event* event);
    Pattern* pattern() const { return _pattern; }
    void setpattern(Pattern* pattern);
    AbstractTimelineItem* qml_pattern() const;
    void qml_setpattern(AbstractTimelineItem* item);

    // Reference events are not saved: they are rebuilt from the master pattern.
    QJsonObject exportToJson() const override { return {}; }

Q_SIGNALS:
    void baseEventChanged();
    void patternChanged();

protected Q_SLOTS:
    void _onBaseEventDestroyed();
    void _onPatternDestroyed();

private:
    Event* _baseEvent = nullptr;
    QMetaObject::Connection _nameConnection;
    QMetaObject::Connection _idConnection;
    Pattern* _pattern = nullptr;
    QMetaObject::Connection _patternIdConnection;
};

// A reusable group of event occurrences, with times relative to the pattern's start. A pattern
// occupies its own order id followed by one id per reference event.
class Pattern : public AbstractTimelineItem
{
    Q_OBJECT

    Q_PROPERTY(AbstractZkCustomItemListModel* masterPattern READ masterPatternModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* referenceEvents READ referenceEventsModel CONSTANT)
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(bool referenceEventIndexMayHaveChanged READ referenceEventIndexMayHaveChanged NOTIFY
                   referenceEventIndexMayHaveChangedChanged)
    ZK_QML_PROPERTY(bool, nameEditing)
    ZK_QML_READONLY_PROPERTY(QJsonObject, data)

public:
    static const QString DATA_KEY_PATTERN_IDENTITY;

    Pattern(const QString& name, qint64 orderId, QObject* parent = nullptr);
    ~Pattern() override;

    AbstractZkCustomItemListModel* masterPatternModel() { return &_masterPattern; }
    AbstractZkCustomItemListModel* referenceEventsModel() { return &_referenceEvents; }
    ZkCustomItemListModel<EventInstance>& masterPattern() { return _masterPattern; }
    ZkCustomItemListModel<ReferenceEvent>& referenceEvents() { return _referenceEvents; }
    QList<EventInstance*> masterPatternList() const { return _masterPattern.toList(); }
    QList<ReferenceEvent*> referenceEventsList() const { return _referenceEvents.toList(); }
    // (Also callable from QML, as bindings that need the pulse's value may call it.)
    Q_INVOKABLE bool referenceEventIndexMayHaveChanged() const { return false; }

    QJsonObject exportToJson() const override;
    static Pattern* loadFrom(const QJsonObject& json, QList<JsonDocumentError>& errors);
    // A pattern of copies of the given instances, the earliest at 0; null for an empty list.
    static Pattern* fromEventInstanceList(const QString& name, qint64 orderId, const QList<EventInstance*>& instances);

    void initReferenceEvents();
    ReferenceEvent* addReferenceEvent(qint64 baseEventOrderId);
    ReferenceEvent* getReferenceEventFromBaseEvent(Event* event) const;
    Q_INVOKABLE qsizetype indexOfReferenceEvent(ReferenceEvent* referenceEvent, bool referenceEventIndexMayHaveChanged) const;
    qint64 duration() const;
    Q_INVOKABLE void run() {}

Q_SIGNALS:
    void durationChanged();
    void referenceEventIndexMayHaveChangedChanged();
    // A pattern's run does nothing: nothing emits this (it is declared for QML handlers that
    // treat patterns as events).
    void justRan();

private:
    void _updateData();

    ZkCustomItemListModel<EventInstance> _masterPattern;
    ZkCustomItemListModel<ReferenceEvent> _referenceEvents;
};
