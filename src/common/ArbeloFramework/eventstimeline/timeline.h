#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>

#include "base/ZkCustomItemListModel.h"
#include "document/jsondocumenterror.h"
#include "eventstimeline/timelineenums.h"
#include "properties/ZkPropertyHelpers.h"

class Event;
class EventLine;
class Pattern;
class PatternLine;
class ReferenceEvent;
class ReferenceEventLine;

// A row of a timeline: one event, one pattern, or one event inside one pattern.
class AbstractLine : public QObject
{
    Q_OBJECT

    ZK_QML_PROPERTY(quint64, startTime)
    ZK_QML_PROPERTY(quint64, duration)
    // Always false; its signal tells views that the order id shown changed.
    Q_PROPERTY(bool forceUpdate READ forceUpdate NOTIFY forceUpdateChanged)
    ZK_QML_CONSTANT_PROPERTY(TimelineItemType::Value, type)

public:
    AbstractLine(TimelineItemType::Value type, QObject* parent);

    bool forceUpdate() const { return false; }
    virtual qint64 orderId() const = 0;

Q_SIGNALS:
    void forceUpdateChanged();
};

// A named sequence of lines on which instances of events and patterns are placed.
class Timeline : public QObject
{
    Q_OBJECT

    ZK_QML_PROPERTY(qint64, orderId)
    ZK_QML_PROPERTY(QString, name)
    ZK_QML_PROPERTY(quint64, duration)
    Q_PROPERTY(AbstractZkCustomItemListModel* lines READ linesModel CONSTANT)

public:
    Timeline(const QString& name, qint64 orderId, QObject* parent = nullptr);
    ~Timeline() override;

    AbstractZkCustomItemListModel* linesModel() { return &_lines; }
    ZkCustomItemListModel<AbstractLine>& lines() { return _lines; }
    QList<AbstractLine*> linesList() const { return _lines.toList(); }

    EventLine* getEventLine(Event* event) const;
    PatternLine* getPatternLine(Pattern* pattern) const;
    ReferenceEventLine* getReferenceEventLine(ReferenceEvent* referenceEvent) const;

    QJsonObject exportToJson() const;
    static Timeline* loadFrom(const QJsonObject& json, const QList<Event*>& events, const QList<Pattern*>& patterns,
                              QList<JsonDocumentError>& errors);

private:
    ZkCustomItemListModel<AbstractLine> _lines;
};
