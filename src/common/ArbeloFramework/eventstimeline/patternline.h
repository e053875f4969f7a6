#pragma once

#include <QJsonObject>

#include "eventstimeline/eventline.h"
Q_MOC_INCLUDE("eventstimeline/pattern.h")

// The line of one pattern; it owns the pattern's instances on its timeline and lists the lines
// of the pattern's reference events (owned by the timeline).
class PatternLine : public AbstractLine
{
    Q_OBJECT

    Q_PROPERTY(Pattern* pattern READ pattern WRITE setpattern NOTIFY patternChanged)
    // The pattern's order id as last known (no QML property: only its signal is seen).
    ZK_CPP_PROPERTY(qint64, patternOrderId)
    Q_PROPERTY(AbstractZkCustomItemListModel* instances READ instancesModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* referenceEventLines READ referenceEventLinesModel CONSTANT)
    Q_PROPERTY(TimelineDragNDropManager* dragNDropManager READ dragNDropManager CONSTANT)

public:
    explicit PatternLine(QObject* parent = nullptr);
    ~PatternLine() override;

    Pattern* pattern() const { return _pattern; }
    void setpattern(Pattern* pattern);
    AbstractZkCustomItemListModel* instancesModel() { return &_instances; }
    AbstractZkCustomItemListModel* referenceEventLinesModel() { return &_referenceEventLines; }
    ZkCustomItemListModel<PatternInstance>& instances() { return _instances; }
    ZkCustomItemListModel<ReferenceEventLine>& referenceEventLines() { return _referenceEventLines; }
    TimelineDragNDropManager* dragNDropManager() { return &_dragNDropManager; }
    qint64 orderId() const override;

    // Refused (null) when the start the new instance would take is taken on the line.
    PatternInstance* createPatternInstanceAtTime(qint64 time);
    // The start an instance created at `time` takes: its earliest reference-event instance.
    qint64 startOfInstanceAt(qint64 time) const;
    PatternInstance* getPatternInstanceAtTime(qint64 time) const;
    void deletePatternInstanceAtTime(qint64 time);
    PatternInstance* addPatternInstance(const QJsonObject& json);
    ReferenceEventLine* _getReferenceEventLineFromReferenceEvent(ReferenceEvent* referenceEvent) const;

Q_SIGNALS:
    void patternChanged();

private Q_SLOTS:
    void _onpatternDestroyed(QObject*);

private:
    Pattern* _pattern = nullptr;
    QMetaObject::Connection _orderIdConnection;
    ZkCustomItemListModel<PatternInstance> _instances;
    ZkCustomItemListModel<ReferenceEventLine> _referenceEventLines;
    TimelineDragNDropManager _dragNDropManager;
};
