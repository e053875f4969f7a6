#include "recorderagentplugin.h"

#include <QQmlEngine>

#include "document/system/systemviewbaseio.h"
#include "global/reservedagentandtoolfamilies.h"

bool RecorderInstanceController::acceptsLinksOn(SystemViewBaseIO* io) const
{
    return io && !io->isInput();
}

SystemViewInternalAgentConfig* RecorderInstanceController::_createConfig(EncounteredAgentsOnHost* host,
                                                                         EncounteredAgentInfo* agentInfo)
{
    Q_ASSERT(agentInfo && instance());
    return new RecorderAgentConfig(instance(), host, agentInfo);
}

RecorderAgentPlugin::RecorderAgentPlugin(QObject* parent)
    : ShippedAgentClassPlugin(parent)
{
    setisInToolbar(false);
    setcanOpenCodeGeneration(false);
    setcanOpenLibrary(true);
    setcanOpenPalette(true);
    setsystemViewItemUrl(QUrl(QStringLiteral("qrc:/qml/RecorderAgent/RecorderAgentSystemViewItem.qml")));
    setpaletteUrl(QUrl(QStringLiteral("qrc:/qml/RecorderAgent/RecorderAgentSystemViewPalette.qml")));
    _setUpExecutable(QStringLiteral("ombRecorder"), false);
    _setUpClass(ReservedAgentAndToolFamilies::RECORDER_CLASS_UUID, QStringLiteral(":/resources/recorder_agent.json"),
                SystemDocumentIcon::ICON_OMB_RECORDER);
    const char* module = "RecorderAgentPlugin";
    qmlRegisterUncreatableType<RecorderAgentConfig>(module, 1, 0, "RecorderAgentConfig", QStringLiteral("Internal class"));
    qmlRegisterUncreatableType<RecorderInstanceController>(module, 1, 0, "RecorderInstanceController",
                                                           QStringLiteral("Internal class"));
}

SystemViewClassInstanceController* RecorderAgentPlugin::_createController(SystemDocument* doc,
                                                                         SystemViewClassInstance* instance)
{
    Q_ASSERT(doc && instance);
    return new RecorderInstanceController(doc, instance, agentExecutablePath());
}
