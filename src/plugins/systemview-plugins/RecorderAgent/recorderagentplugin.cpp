/*
 * Makes the recorder available to the editor as an agent class. The plugin constructor describes
 * the class and its QML parts, and _createController then makes a controller for an instance in a
 * document. That controller reserves the instance's height, passes its launch announcements on to
 * the instance, and builds a RecorderAgentConfig when a launch configuration is asked for.
 */
#include "recorderagentplugin.h"

#include "document/system/systemviewbaseio.h"
#include "global/reservedagentandtoolfamilies.h"

RecorderInstanceController::RecorderInstanceController(SystemDocument* document, SystemViewClassInstance* instance,
                                                       QString executablePath)
    : ReportingAgentController(document, instance, std::move(executablePath))
{
    // A controller without an instance stops here, with no height reserved and nothing connected.
    if (!instance)
        return;
    setminimumHeight(instance->computeMinHeightFromIoCount(0, 2));
    connect(this, &SystemViewInternalAgentController::encounteredAgentsOnHostAndInfoCreated, instance,
            &SystemViewClassInstance::encounteredAgentsOnHostAttachedToArbeloCreated);
}

bool RecorderInstanceController::acceptsLinksOn(SystemViewBaseIO* io) const
{
    // A null IO is refused just like an input.
    return io && !io->isInput();
}

SystemViewInternalAgentConfig* RecorderInstanceController::_createConfig(EncounteredAgentsOnHost* host,
                                                                         EncounteredAgentInfo* agentInfo)
{
    // Asserts vanish from release builds, so the caller must really pass an agentInfo.
    Q_ASSERT(agentInfo && instance());
    return new RecorderAgentConfig(instance(), host, agentInfo);
}

RecorderAgentPlugin::RecorderAgentPlugin(QObject* parent)
    : ShippedAgentClassPlugin(parent)
{
    // The values are matched by position, so their order matters.
    _setUp<RecorderAgentConfig, RecorderInstanceController>(
        {QString(), -1, QString(), QStringLiteral("RecorderAgent"), QStringLiteral("ombRecorder"), false,
         ReservedAgentAndToolFamilies::RECORDER_CLASS_UUID, QStringLiteral(":/resources/recorder_agent.json"),
         SystemDocumentIcon::ICON_OMB_RECORDER, "RecorderAgentPlugin", QStringLiteral("Internal class")});
    setcanOpenLibrary(true);
    setcanOpenPalette(true);
    setsystemViewItemUrl(QUrl(QStringLiteral("qrc:/qml/RecorderAgent/RecorderSystemViewItem.qml")));
    setpaletteUrl(QUrl(QStringLiteral("qrc:/qml/RecorderAgent/RecorderSystemViewPalette.qml")));
}

SystemViewClassInstanceController* RecorderAgentPlugin::_createController(SystemDocument* doc,
                                                                          SystemViewClassInstance* instance)
{
    Q_ASSERT(doc && instance);
    // The executable path is read again for each controller made.
    return new RecorderInstanceController(doc, instance, agentExecutablePath());
}
