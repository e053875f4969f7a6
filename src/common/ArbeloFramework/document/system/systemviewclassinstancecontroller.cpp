#include "document/system/systemviewclassinstancecontroller.h"

#include "document/system/systemviewclassinstance.h"
#include "document/systemdocument.h"

SystemViewClassInstanceController::SystemViewClassInstanceController(SystemDocument* document,
                                                                     SystemViewClassInstance* instance,
                                                                     QObject* parent)
    : SystemViewBaseInstanceController(parent)
    , _document(document)
    , _instance(instance)
{
    Q_ASSERT(document);
    Q_ASSERT(instance);
    if (_instance)
        connect(_instance, &QObject::destroyed, this, &SystemViewClassInstanceController::_onInstanceDestroyed);
    if (_document)
        connect(_document, &QObject::destroyed, this, &SystemViewClassInstanceController::_onDocumentDestroyed);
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

SystemViewBaseIO* SystemViewClassInstanceController::fallbackMissingInput(const QString& name)
{
    Q_UNUSED(name);
    return nullptr;
}

SystemViewBaseIO* SystemViewClassInstanceController::fallbackMissingOutput(const QString& name)
{
    Q_UNUSED(name);
    return nullptr;
}

void SystemViewClassInstanceController::_onInstanceDestroyed()
{
    _instance = nullptr;
    Q_EMIT instanceChanged();
}

void SystemViewClassInstanceController::_onDocumentDestroyed()
{
    _document = nullptr;
    Q_EMIT documentChanged();
}

void SystemViewClassInstanceController::setminimumHeight(double value)
{
    if (qFuzzyCompare(_minimumHeight, value))
        return;
    _minimumHeight = value;
    Q_EMIT minimumHeightChanged();
}
