/*
 * Describes the event tool to its host, with a QML item but no toolbar entry, and supplies the
 * EventController of an instance.
 */
#include "eventTool_plugin.h"

#include <QtQml>

#include "eventcontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "toolcommon.h"

EventToolPlugin::EventToolPlugin(QObject* parent)
    : ArbeloSystemViewToolPlugin(parent)
{
    ToolCommon::Settings settings;
    // Group, index, icon and name are not set here and keep the defaults of Settings.
    settings.inToolbar = false;
    settings.item = "qrc:/qml/Event/EventSystemViewItem.qml";
    ToolCommon::applySettings(this, settings, "EventToolPlugin");
    _registerQmlTypes();
}

QString EventToolPlugin::uuid() const
{
    return ReservedAgentAndToolFamilies::EVENT;
}

SystemViewToolInstanceController* EventToolPlugin::_createController(SystemViewToolInstance* instance)
{
    // Checked in debug builds only; the controller gets the instance as it is.
    Q_ASSERT(instance);
    return new EventController(instance);
}

void EventToolPlugin::_registerQmlTypes()
{
    qmlRegisterUncreatableType<EventController>("EventToolPlugin", 1, 0, "EventController", QStringLiteral("Internal class"));
}
