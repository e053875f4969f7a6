/*
 * Fills in the Observer tool's settings and registers its QML types when constructed, then creates
 * a new ObserverController for each tool instance passed to it.
 */
#include "observer_plugin.h"

#include <QtQml>

#include "observercontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "toolcommon.h"

ObserverPlugin::ObserverPlugin(QObject* parent)
    : ArbeloSystemViewToolPlugin(parent)
{
    ToolCommon::Settings settings;
    settings.group = 1;
    settings.index = 0;
    settings.icon = "image://ombtoolsfont/iconObserver";
    // QT_TRANSLATE_NOOP marks the name for translation but leaves the literal as it is; its
    // context is the same "ObserverPlugin" that applySettings receives.
    settings.name = QT_TRANSLATE_NOOP("ObserverPlugin", "I/O Observer");
    settings.item = "qrc:/qml/Observer/ObserverSystemView.qml";
    settings.paletteItem = "qrc:/qml/Observer/ObserverSystemViewPalette.qml";
    settings.palette = true;
    ToolCommon::applySettings(this, settings, "ObserverPlugin");
    _registerQmlTypes();
}

QString ObserverPlugin::uuid() const
{
    return ReservedAgentAndToolFamilies::OBSERVER;
}

SystemViewToolInstanceController* ObserverPlugin::_createController(SystemViewToolInstance* instance)
{
    Q_ASSERT(instance);
    return new ObserverController(instance);
}

void ObserverPlugin::_registerQmlTypes()
{
    ObserverController::registerQmlTypes();
}
