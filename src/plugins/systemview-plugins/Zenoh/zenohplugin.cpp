#include "zenohplugin.h"

#include "global/reservedagentandtoolfamilies.h"

const QString ZenohPlugin::ZENOH_NAME = QStringLiteral("Zenoh");

namespace {
const QString OPTION_CATCHALL = QStringLiteral("--catchall");
} // namespace

ZenohConfig::ZenohConfig(SystemViewClassInstance* instance, EncounteredAgentsOnHost* host,
                         EncounteredAgentInfo* agentInfo, QObject* parent)
    : SystemViewInternalAgentConfig(instance, host, agentInfo, parent)
{
    AgentOptions::followCommandLine(this);
}

void ZenohConfig::setcatchall(bool catchall)
{
    if (catchall == _catchall)
        return;
    _catchall = catchall;
    _updateConfigCommandLineNoUndoRedo(AgentOptions::writeFlag(commandLine(), OPTION_CATCHALL, QString(), catchall));
    Q_EMIT catchallChanged();
}

void ZenohConfig::_loadSpecificCommandLineParameters()
{
    setcatchall(AgentOptions::readFlag(commandLine(), OPTION_CATCHALL, QString()));
}

SystemViewInternalAgentConfig* ZenohInstanceController::_createConfig(EncounteredAgentsOnHost* host,
                                                                      EncounteredAgentInfo* agentInfo)
{
    Q_ASSERT(agentInfo && instance());
    return new ZenohConfig(instance(), host, agentInfo);
}

ZenohPlugin::ZenohPlugin(QObject* parent)
    : ShippedAgentClassPlugin(parent)
{
    _setUp<ZenohConfig, ZenohInstanceController>(
        {tr("Zenoh gateway"), 10, QStringLiteral("iconZenoh"), QStringLiteral("Zenoh"), QStringLiteral("ombZenoh"),
         true, ReservedAgentAndToolFamilies::ZENOH_CLASS_UUID, QStringLiteral(":/resources/zenoh_agent.json"),
         SystemDocumentIcon::ICON_OMB_ZENOH, "ZenohPlugin", QStringLiteral("Internal class")});
}

SystemViewClassInstanceController* ZenohPlugin::_createController(SystemDocument* doc,
                                                                  SystemViewClassInstance* instance)
{
    Q_ASSERT(doc && instance);
    return new ZenohInstanceController(doc, instance, agentExecutablePath());
}
