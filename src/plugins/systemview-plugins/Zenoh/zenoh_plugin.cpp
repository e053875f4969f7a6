#include "zenoh_plugin.h"

#include "global/reservedagentandtoolfamilies.h"

const QString ZenohPlugin::ZENOH_NAME = QStringLiteral("Zenoh");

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
