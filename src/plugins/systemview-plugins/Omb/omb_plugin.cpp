/*
 * Sets up the Omb tool when the plug-in is constructed: it applies the tool settings, with the QML
 * item to show and no toolbar entry, and registers the QML types. Each tool instance then gets its
 * own controller from _createController.
 */
#include "omb_plugin.h"

#include <QtQml>

#include "ombinstancecontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "toolcommon.h"

OmbPlugin::OmbPlugin(QObject* parent)
    : ArbeloSystemViewToolPlugin(parent)
{
    ToolCommon::Settings settings;
    settings.inToolbar = false;
    settings.item = "qrc:/qml/Omb/OmbViewItem.qml";
    ToolCommon::applySettings(this, settings, "OmbPlugin");
    _registerQmlTypes();
}

QString OmbPlugin::uuid() const
{
    return ReservedAgentAndToolFamilies::OMBSCRIPT;
}

SystemViewToolInstanceController* OmbPlugin::_createController(SystemViewToolInstance* instance)
{
    Q_ASSERT(instance);
    return new OmbInstanceController(instance);
}

void OmbPlugin::_registerQmlTypes()
{
    // Uncreatable types can be named in QML, but creating one there fails with the given message;
    // the controllers come from C++.
    qmlRegisterUncreatableType<OmbInstanceController>("OmbPlugin", 1, 0, "OmbInstanceController", QStringLiteral("Internal class"));
    qmlRegisterUncreatableType<OmbAgentConfig>("OmbPlugin", 1, 0, "OmbAgentConfig", QStringLiteral("Internal class"));
}
