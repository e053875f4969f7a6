#include "document/system/systemviewclassinstancecontroller.h"

#include "document/system/systemviewclassinstance.h"

SystemViewClassInstanceController::SystemViewClassInstanceController(SystemViewClassInstance* instance,
                                                                     QObject* parent)
    : SystemViewBaseInstanceController(parent)
    , _instance(instance)
{
    if (_instance)
        connect(_instance, &QObject::destroyed, this, &SystemViewClassInstanceController::_onInstanceDestroyed);
}

SystemViewClassInstanceController::~SystemViewClassInstanceController() = default;

void SystemViewClassInstanceController::updateFromData(const QJsonObject& data, bool isSettingUp)
{
    Q_UNUSED(data);
    Q_UNUSED(isSettingUp);
}

void SystemViewClassInstanceController::turnOn()
{
    Q_ASSERT(_instance);
    if (_instance)
        _instance->startAllEncounteredAgentInfos();
}

void SystemViewClassInstanceController::turnOn(EncounteredAgentInfo* info)
{
    Q_ASSERT(_instance);
    if (_instance)
        Q_EMIT _instance->startAgentRequested(info);
}

bool SystemViewClassInstanceController::acceptsLinksOn(SystemViewBaseIO* io) const
{
    Q_UNUSED(io);
    return true;
}

SystemViewBaseIO* SystemViewClassInstanceController::fallbackMissingInput(const QString& name) const
{
    Q_UNUSED(name);
    return nullptr;
}

SystemViewBaseIO* SystemViewClassInstanceController::fallbackMissingOutput(const QString& name) const
{
    Q_UNUSED(name);
    return nullptr;
}

void SystemViewClassInstanceController::_onInstanceDestroyed()
{
    _instance = nullptr;
    Q_EMIT instanceChanged();
}
