/*
 * Describes the timer tool to the application and makes a TimerController for an instance on
 * request. The constructor fills the settings, applies them and registers the controller type.
 */
#include "timer_plugin.h"

#include <QtQml>

#include "timercontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "toolcommon.h"

TimerPlugin::TimerPlugin(QObject* parent)
    : ArbeloSystemViewToolPlugin(parent)
{
    ToolCommon::Settings settings;
    settings.group = 10;
    settings.index = 4;
    settings.icon = "image://ombtoolsfont/iconTimer";
    // The macro only marks the name for translation; the stored string is still the source text.
    settings.name = QT_TRANSLATE_NOOP("TimerPlugin", "Timer");
    settings.item = "qrc:/qml/Timer/TimerSystemView.qml";
    ToolCommon::applySettings(this, settings, "TimerPlugin");
    _registerQmlTypes();
}

QString TimerPlugin::uuid() const
{
    return ReservedAgentAndToolFamilies::TIMER;
}

SystemViewToolInstanceController* TimerPlugin::_createController(SystemViewToolInstance* instance)
{
    Q_ASSERT(instance);
    return new TimerController(instance);
}

void TimerPlugin::_registerQmlTypes()
{
    // QML can use the type and its enums but cannot create one itself.
    qmlRegisterUncreatableType<TimerController>("Timer", 1, 0, "TimerController", QStringLiteral("Internal class"));
}
