/*
 * Makes the start tool known to the editor: the constructor applies its settings and registers its
 * QML type, uuid() ties it to a reserved tool family, and _createController builds the
 * StartSimuController of an instance.
 */
#include "startsimu_plugin.h"

#include <QtQml>

#include "startsimucontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "toolcommon.h"

StartSimuPlugin::StartSimuPlugin(QObject* parent)
    : ArbeloSystemViewToolPlugin(parent)
{
    ToolCommon::Settings settings;
    settings.group = 10;
    settings.index = 5;
    settings.icon = "image://ombtoolsfont/iconStart";
    // Only marks the name for translation; the stored string is the untranslated literal.
    settings.name = QT_TRANSLATE_NOOP("StartSimuPlugin", "Start");
    settings.item = "qrc:/qml/StartSimu/StartSimuSystemViewItem.qml";
    ToolCommon::applySettings(this, settings, "StartSimuPlugin");
    _registerQmlTypes();
}

QString StartSimuPlugin::uuid() const
{
    return ReservedAgentAndToolFamilies::START_SIMU;
}

SystemViewToolInstanceController* StartSimuPlugin::_createController(SystemViewToolInstance* instance)
{
    Q_ASSERT(instance);
    return new StartSimuController(instance);
}

void StartSimuPlugin::_registerQmlTypes()
{
    // QML may call the controller's invokable method but cannot create a controller.
    qmlRegisterUncreatableType<StartSimuController>("StartSimu", 1, 0, "StartSimuController", QStringLiteral("internal class"));
}
