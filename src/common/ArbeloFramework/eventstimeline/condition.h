#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>

#include "base/ZkSortFilterProxyModel.h"
#include "document/jsondocumenterror.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewclassinstance.h"
#include "eventstimeline/timelineenums.h"
#include "properties/ZkPropertyHelpers.h"

// A test attached to an event: the event's effects apply only when all its conditions hold.
// Like effects, a condition keeps the names of what it tests beside pointers bound by name.
class Condition : public QObject
{
    Q_OBJECT

    ZK_QML_PROPERTY(ConditionType::Value, type)
    ZK_QML_PROPERTY(QString, shortLabel)
    ZK_QML_PROPERTY(qint64, order)
    ZK_QML_PROPERTY(bool, inEditionMode)
    ZK_QML_PROPERTY(bool, isValid)

public:
    explicit Condition(QObject* parent = nullptr);

    static QString INVALID_SHORT_LABEL();

    virtual QJsonObject exportToJson() const = 0;
    virtual bool verify() const { return false; }

    // Reads a condition of the kind its "type" names; null without "type" or for an unknown kind.
    static Condition* loadAnyFrom(const QJsonObject& json, QList<JsonDocumentError>& errors);

protected:
    void _setLabel(bool valid, const QString& label);
};

// Compares the current value of an output with a stored value.
class ValueCondition : public Condition
{
    Q_OBJECT

    ZK_QML_PROPERTY(SystemViewClassInstance*, instance)
    ZK_QML_PROPERTY(QString, agentName)
    ZK_QML_PROPERTY(SystemViewBaseIO*, output)
    ZK_QML_PROPERTY(QString, outputName)
    ZK_QML_PROPERTY(QString, outputValueType)
    ZK_QML_PROPERTY(Operator::Value, valueOperator)
    ZK_QML_PROPERTY(QVariant, value)

public:
    ValueCondition(const QString& agentName, const QString& outputName, const QString& outputValueType,
                   Operator::Value valueOperator, const QVariant& value, QObject* parent = nullptr);
    ValueCondition(SystemViewClassInstance* instance, SystemViewBaseIO* output, Operator::Value valueOperator,
                   const QVariant& value, QObject* parent = nullptr);

    static ValueCondition* loadFrom(const QJsonObject& json, QList<JsonDocumentError>& errors);
    QJsonObject exportToJson() const override;
    bool verify() const override;

    // The comparison itself, for a current value of the given type.
    static bool compare(IOValueType::Value valueType, const QVariant& current, Operator::Value valueOperator,
                        const QVariant& value);
    static QString operatorSymbol(int valueOperator);

private Q_SLOTS:
    void _updateShortLabel();
};

// Tests whether an agent instance has running agents or not.
class AgentCondition : public Condition
{
    Q_OBJECT

    ZK_QML_PROPERTY(SystemViewClassInstance*, instance)
    ZK_QML_PROPERTY(QString, agentName)
    ZK_QML_PROPERTY(bool, shallBeStarted)

public:
    AgentCondition(const QString& agentName, bool shallBeStarted, QObject* parent = nullptr);
    AgentCondition(SystemViewClassInstance* instance, bool shallBeStarted, QObject* parent = nullptr);

    static AgentCondition* loadFrom(const QJsonObject& json, QList<JsonDocumentError>& errors);
    QJsonObject exportToJson() const override;
    bool verify() const override;

private Q_SLOTS:
    void _updateShortLabel();
};

// The agent instances of a list (the current view's class instances), sorted by name without
// regard to letter case.
class AgentInstanceSortFilter : public ZkSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit AgentInstanceSortFilter(QObject* parent = nullptr);

protected:
    bool filterAccepts(QObject* item, int sourceRow) const override;
    bool isLessThan(QObject* item1, int sourceRow1, QObject* item2, int sourceRow2) const override;
};
