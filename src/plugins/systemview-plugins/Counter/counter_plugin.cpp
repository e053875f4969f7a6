/*
 * Describes the counter tool to its host: the constructor sets the toolbar place, icon, name and
 * QML item, and _createController supplies the CounterController of an instance.
 */
#include "counter_plugin.h"

#include <QtQml>

#include "countercontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "toolcommon.h"

CounterPlugin::CounterPlugin(QObject* parent)
    : ArbeloSystemViewToolPlugin(parent)
{
    ToolCommon::Settings settings;
    settings.group = 10;
    settings.index = 1;
    settings.icon = "image://ombtoolsfont/iconCount";
    // QT_TRANSLATE_NOOP only marks the text for translation; the string itself is still
    // untranslated here.
    settings.name = QT_TRANSLATE_NOOP("CounterPlugin", "Counter");
    settings.item = "qrc:/qml/Counter/CounterSystemViewItem.qml";
    ToolCommon::applySettings(this, settings, "CounterPlugin");
    _registerQmlTypes();
}

QString CounterPlugin::uuid() const
{
    return ReservedAgentAndToolFamilies::COUNTER;
}

SystemViewToolInstanceController* CounterPlugin::_createController(SystemViewToolInstance* instance)
{
    Q_ASSERT(instance);
    return new CounterController(instance);
}

void CounterPlugin::_registerQmlTypes()
{
    // QML can name the type and use its properties, but an attempt to create one fails with the
    // given message.
    qmlRegisterUncreatableType<CounterController>("Counter", 1, 0, "CounterController", QStringLiteral("Internal class"));
}
