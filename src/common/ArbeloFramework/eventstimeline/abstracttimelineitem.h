#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "eventstimeline/timelineenums.h"
#include "properties/ZkPropertyHelpers.h"

// What events, patterns and reference events share. Events, patterns and reference events draw
// their order ids from one sequence: the id names the item and gives its place in the ordered
// list of events and patterns.
class AbstractTimelineItem : public QObject
{
    Q_OBJECT

    ZK_QML_PROPERTY(QString, name)
    ZK_QML_PROPERTY(qint64, orderId)
    ZK_QML_PROPERTY(TimelineItemType::Value, type)
    ZK_QML_PROPERTY(bool, hoveredInList)
    ZK_QML_PROPERTY(bool, inEditionMode)

public:
    AbstractTimelineItem(const QString& name, qint64 orderId, TimelineItemType::Value type, QObject* parent);

    virtual QJsonObject exportToJson() const = 0;
};
