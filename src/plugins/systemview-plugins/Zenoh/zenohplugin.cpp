#include "zenohplugin.h"

#include <QQmlEngine>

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
    setisInToolbar(true);
    settoolbarGroup(20);
    settoolbarIndexInGroup(10);
    setname(tr("Zenoh gateway"));
    settoolbarIcon(QUrl(QStringLiteral("image://ombtoolsfont/iconZenoh")));
    setcanOpenCodeGeneration(false);
    setsystemViewItemUrl(QUrl(QStringLiteral("qrc:/qml/Zenoh/ZenohSystemViewItem.qml")));
    setpaletteUrl(QUrl(QStringLiteral("qrc:/qml/Zenoh/ZenohSystemViewPalette.qml")));
    _setUpExecutable(QStringLiteral("ombZenoh"), true);
    _setUpClass(ReservedAgentAndToolFamilies::ZENOH_CLASS_UUID, QStringLiteral(":/resources/zenoh_agent.json"),
                SystemDocumentIcon::ICON_OMB_ZENOH);
    const char* module = "ZenohPlugin";
    qmlRegisterUncreatableType<ZenohConfig>(module, 1, 0, "ZenohConfig", QStringLiteral("Internal class"));
    qmlRegisterUncreatableType<ZenohInstanceController>(module, 1, 0, "ZenohInstanceController",
                                                        QStringLiteral("Internal class"));
}

SystemViewClassInstanceController* ZenohPlugin::_createController(SystemDocument* doc, SystemViewClassInstance* instance)
{
    Q_ASSERT(doc && instance);
    return new ZenohInstanceController(doc, instance, agentExecutablePath());
}
