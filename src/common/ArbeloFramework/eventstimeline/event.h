#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QVariant>

#include "base/ZkCustomItemListModel.h"
#include "document/jsondocumenterror.h"
#include "eventstimeline/abstracttimelineitem.h"
#include "eventstimeline/timelineenums.h"

class Condition;
class Effect;
class EventExecution;
class ServiceEffectArgument;
class SystemViewBaseIO;
class SystemViewClassInstance;
class SystemViewService;

// When an event fires and how often.
class Triggering : public QObject
{
    Q_OBJECT

    ZK_QML_PROPERTY(Temporality::Value, temporality)
    ZK_QML_PROPERTY(qint64, duration)
    ZK_QML_PROPERTY(bool, random)
    ZK_QML_PROPERTY(qint64, randomMin)
    ZK_QML_PROPERTY(qint64, randomMax)
    ZK_QML_PROPERTY(bool, repeat)
    ZK_QML_PROPERTY(qint64, repeatInterval)

public:
    explicit Triggering(QObject* parent = nullptr);

    QJsonObject exportToJson() const;
    // Never fails: the keys present are read over the default triggering.
    static Triggering* loadFrom(const QJsonObject& json, QList<JsonDocumentError>& errors);
};

// An event: a triggering, the effects it applies in order and the conditions that must hold.
// The event owns its triggering, effects, conditions and free executions.
class Event : public AbstractTimelineItem
{
    Q_OBJECT

    Q_PROPERTY(Triggering* triggering READ triggering NOTIFY triggeringChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* effects READ effectsModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* conditions READ conditionsModel CONSTANT)
    Q_PROPERTY(bool hasConditions READ hasConditions NOTIFY hasConditionsChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* freeExecutions READ freeExecutionsModel CONSTANT)
    ZK_QML_READONLY_PROPERTY(QJsonObject, data)

public:
    static const QString DATA_KEY_EVENT_IDENTITY;

    // Without a triggering the event makes a default one; it owns the one it holds.
    Event(const QString& name, qint64 orderId, Triggering* triggering = nullptr, QObject* parent = nullptr);
    ~Event() override;

    Triggering* triggering() const { return _triggering; }
    AbstractZkCustomItemListModel* effectsModel() { return &_effects; }
    AbstractZkCustomItemListModel* conditionsModel() { return &_conditions; }
    AbstractZkCustomItemListModel* freeExecutionsModel() { return &_freeExecutions; }
    QList<Effect*> effects() const { return _effects.toList(); }
    QList<Condition*> conditions() const { return _conditions.toList(); }
    QList<EventExecution*> freeExecutions() const { return _freeExecutions.toList(); }
    bool hasConditions() const { return !_conditions.isEmpty(); }

    QJsonObject exportToJson() const override;
    static Event* loadFrom(const QJsonObject& json, QList<JsonDocumentError>& errors);

    // Effects, numbered 1..n by `order`; the list is kept in the order of `order`.
    qint64 addIOPEffect(SystemViewClassInstance* instance, SystemViewBaseIO* io, const QVariant& value);
    qint64 addAgentOnOffEffect(SystemViewClassInstance* instance, bool on);
    qint64 addMappingEffect(SystemViewClassInstance* instance, SystemViewBaseIO* input,
                            SystemViewClassInstance* otherInstance, SystemViewBaseIO* otherOutput, bool on);
    qint64 addServiceEffect(SystemViewClassInstance* instance, SystemViewService* service,
                            const QList<ServiceEffectArgument*>& arguments);
    qint64 _addCreatedEffect(Effect* effect);
    // Re-inserts a saved effect at the place its "order" gives; 0 when nothing was added.
    qint64 addEffect(const QJsonObject& json);
    Effect* getEffect(qint64 id) const;
    void removeEffect(qint64 id);
    Q_INVOKABLE void closeAllEffectsInEditionMode();
    qint64 _nextEffectId() const;

    // Conditions, numbered the same way.
    qint64 addValueCondition(SystemViewClassInstance* instance, SystemViewBaseIO* output,
                             Operator::Value valueOperator, const QVariant& value);
    qint64 addAgentCondition(SystemViewClassInstance* instance, bool shallBeStarted);
    qint64 _addCreatedCondition(Condition* condition);
    qint64 addCondition(const QJsonObject& json);
    Condition* getCondition(qint64 order) const;
    void removeCondition(qint64 order);
    Q_INVOKABLE void closeAllConditionsInEditionMode();
    qint64 _nextConditionId() const;

    // Applies every effect in list order (on this thread), then emits justRan().
    Q_INVOKABLE void run();

    // Runs made by hand while a timeline plays.
    void addFreeExecution(qint64 time);
    // Every free execution when `time` is 0, else those at `time` or later.
    void clearFreeExecutions(qint64 time);

Q_SIGNALS:
    void triggeringChanged();
    void hasConditionsChanged();
    void justRan();
    void triggeringUpdated();

private Q_SLOTS:
    void _ontriggeringDestroyed(QObject*);

private:
    void _updateData();

    Triggering* _triggering = nullptr;
    ZkCustomItemListModel<Effect> _effects;
    ZkCustomItemListModel<Condition> _conditions;
    ZkCustomItemListModel<EventExecution> _freeExecutions;
};
