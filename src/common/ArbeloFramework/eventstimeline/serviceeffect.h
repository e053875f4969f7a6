#pragma once

#include "base/ZkCustomItemListModel.h"
#include "document/documentproperties.h"
#include "document/system/service.h"
#include "document/system/systemviewservice.h"
#include "eventstimeline/effect.h"

// One argument value of a service effect; its value follows the type of the class's argument.
class ServiceEffectArgument : public QObject
{
    Q_OBJECT

    // Bound by name in the class's service; null while unbound and once that argument is gone.
    ARBELO_QML_READONLY_PROPERTY(ServiceArgument*, argument)
    ZK_CPP_PROPERTY(QString, argumentName)
    // A data value is hexadecimal text.
    ZK_QML_PROPERTY(QVariant, value)

public:
    explicit ServiceEffectArgument(ServiceArgument* argument, QObject* parent = nullptr);
    explicit ServiceEffectArgument(const QString& argumentName, QObject* parent = nullptr);

private Q_SLOTS:
    void _typeChanged();
};

// Calls a service of an agent instance with typed arguments.
class ServiceEffect : public Effect
{
    Q_OBJECT

    ZK_QML_PROPERTY(SystemViewClassInstance*, instance)
    ZK_CPP_PROPERTY(QString, agentName)
    ZK_QML_PROPERTY(SystemViewService*, systemViewService)
    ZK_CPP_PROPERTY(QString, serviceName)
    Q_PROPERTY(AbstractZkCustomItemListModel* arguments READ argumentsModel CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* editionArguments READ editionArgumentsModel CONSTANT)

public:
    // The effect takes the argument objects over.
    ServiceEffect(const QString& agentName, const QString& serviceName, const QList<ServiceEffectArgument*>& arguments,
                  QObject* parent = nullptr);
    ServiceEffect(SystemViewClassInstance* instance, SystemViewService* service,
                  const QList<ServiceEffectArgument*>& arguments, QObject* parent = nullptr);
    ~ServiceEffect() override;

    AbstractZkCustomItemListModel* argumentsModel() { return &_arguments; }
    AbstractZkCustomItemListModel* editionArgumentsModel() { return &_editionArguments; }
    QList<ServiceEffectArgument*> arguments() const { return _arguments.toList(); }
    QList<ServiceEffectArgument*> editionArguments() const { return _editionArguments.toList(); }

    // Takes the new argument objects over and deletes the ones it held.
    void replaceArguments(const QList<ServiceEffectArgument*>& arguments);
    Q_INVOKABLE void populateEditionArguments(SystemViewService* service);
    Q_INVOKABLE void copyArgumentsForEdition();

    // Calls the service with (IOValueType, value) arguments, by the rules of apply(). Any thread.
    static void callService(const QString& agentName, const QString& serviceName,
                            const QList<QPair<int, QVariant>>& arguments);

    static ServiceEffect* loadFrom(const QJsonObject& json, QList<JsonDocumentError>& errors);
    QJsonObject exportToJson() const override;
    void apply() override;

private Q_SLOTS:
    void _updateShortLabel();

private:
    ZkCustomItemListModel<ServiceEffectArgument> _arguments;
    ZkCustomItemListModel<ServiceEffectArgument> _editionArguments;
};
