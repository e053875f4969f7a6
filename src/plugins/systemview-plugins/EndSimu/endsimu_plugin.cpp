/*
 * Describes the end tool to its host: the constructor sets the toolbar place, icon, name and QML
 * item, and _createController supplies the EndSimuController of an instance.
 */
#include "endsimu_plugin.h"

#include <QtQml>

#include "endsimucontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "toolcommon.h"

EndSimuPlugin::EndSimuPlugin(QObject* parent)
    : ArbeloSystemViewToolPlugin(parent)
{
    ToolCommon::Settings settings;
    settings.group = 10;
    settings.index = 6;
    settings.icon = "image://ombtoolsfont/iconEnd";
    // The literal is only marked for translation under the context "EndSimuPlugin" and is not
    // translated at this point.
    settings.name = QT_TRANSLATE_NOOP("EndSimuPlugin", "End");
    settings.item = "qrc:/qml/EndSimu/EndSimuSystemViewItem.qml";
    ToolCommon::applySettings(this, settings, "EndSimuPlugin");
    _registerQmlTypes();
}

QString EndSimuPlugin::uuid() const
{
    return ReservedAgentAndToolFamilies::END_SIMU;
}

SystemViewToolInstanceController* EndSimuPlugin::_createController(SystemViewToolInstance* instance)
{
    Q_ASSERT(instance);
    return new EndSimuController(instance);
}

void EndSimuPlugin::_registerQmlTypes()
{
    // Registered so that QML knows the type; instances come from _createController, and creating
    // one in QML is refused with this message.
    qmlRegisterUncreatableType<EndSimuController>("EndSimu", 1, 0, "EndSimuController", QStringLiteral("Internal class"));
}
