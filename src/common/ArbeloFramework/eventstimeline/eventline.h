#pragma once

#include <QJsonObject>

#include "eventstimeline/eventinstance.h"
#include "eventstimeline/timeline.h"
#include "eventstimeline/timelinedragndropmanager.h"
Q_MOC_INCLUDE("eventstimeline/event.h")
Q_MOC_INCLUDE("eventstimeline/pattern.h")

// The line of one event; it owns the event's instances on its timeline.
class EventLine : public AbstractLine
{
    Q_OBJECT

    Q_PROPERTY(Event* baseEvent READ baseEvent WRITE setbaseEvent NOTIFY baseEventChanged)
    // The event's order id as last known (no QML property: only its signal is seen).
    ZK_CPP_PROPERTY(qint64, baseEventOrderId)
    Q_PROPERTY(AbstractZkCustomItemListModel* instances READ instancesModel CONSTANT)
    Q_PROPERTY(TimelineDragNDropManager* dragNDropManager READ dragNDropManager CONSTANT)

public:
    explicit EventLine(QObject* parent = nullptr);
    ~EventLine() override;

    Event* baseEvent() const { return _baseEvent; }
    void setbaseEvent(Event* event);
    AbstractZkCustomItemListModel* instancesModel() { return &_instances; }
    ZkCustomItemListModel<EventInstance>& instances() { return _instances; }
    QList<EventInstance*> instancesList() const { return _instances.toList(); }
    TimelineDragNDropManager* dragNDropManager() { return &_dragNDropManager; }
    qint64 orderId() const override;

    Q_INVOKABLE EventInstance* createEventInstance(qint64 time);
    Q_INVOKABLE EventInstance* getEventInstanceAtTime(qint64 time) const;
    Q_INVOKABLE void removeEventInstanceAtTime(qint64 time);
    Q_INVOKABLE void addEventInstance(const QJsonObject& json);

Q_SIGNALS:
    void baseEventChanged();

private Q_SLOTS:
    void _onbaseEventDestroyed(QObject*);

private:
    Event* _baseEvent = nullptr;
    QMetaObject::Connection _orderIdConnection;
    ZkCustomItemListModel<EventInstance> _instances;
    TimelineDragNDropManager _dragNDropManager;
};

// The line of one event inside one pattern: it lists the reference-event instances that the
// pattern instances own.
class ReferenceEventLine : public AbstractLine
{
    Q_OBJECT

    Q_PROPERTY(ReferenceEvent* referenceEvent READ referenceEvent WRITE setreferenceEvent NOTIFY referenceEventChanged)
    // Copies of the reference event's ids (no QML properties: only their signals are seen).
    ZK_CPP_PROPERTY(qint64, patternId)
    ZK_CPP_PROPERTY(qint64, baseEventId)
    ZK_CPP_PROPERTY(qint64, referenceEventOrderId)
    Q_PROPERTY(AbstractZkCustomItemListModel* instances READ instancesModel CONSTANT)

public:
    explicit ReferenceEventLine(QObject* parent = nullptr);

    ReferenceEvent* referenceEvent() const { return _referenceEvent; }
    void setreferenceEvent(ReferenceEvent* referenceEvent);
    AbstractZkCustomItemListModel* instancesModel() { return &_instances; }
    ZkCustomItemListModel<ReferenceEventInstance>& instances() { return _instances; }
    qint64 orderId() const override;

    Q_INVOKABLE void addInstance(ReferenceEventInstance* instance);
    ReferenceEventInstance* getInstanceAt(qint64 time) const;

Q_SIGNALS:
    void referenceEventChanged();

private Q_SLOTS:
    void _onreferenceEventDestroyed(QObject*);

private:
    void _copyIds();

    ReferenceEvent* _referenceEvent = nullptr;
    QMetaObject::Connection _orderIdConnection;
    ZkCustomItemListModel<ReferenceEventInstance> _instances;
};
