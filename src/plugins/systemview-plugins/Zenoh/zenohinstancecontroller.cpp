#include "zenohinstancecontroller.h"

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
