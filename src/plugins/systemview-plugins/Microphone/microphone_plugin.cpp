/*
 * Presents the microphone tool to the editor, with its place, icon and QML items, and makes a
 * MicrophoneController for an instance on request.
 */
#include "microphone_plugin.h"

#include <QtQml>

#include "microphonecontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "toolcommon.h"

MicrophonePlugin::MicrophonePlugin(QObject* parent)
    : ArbeloSystemViewToolPlugin(parent)
{
    ToolCommon::Settings settings;
    settings.group = 30;
    settings.index = 40;
    settings.icon = "image://ombtoolsfont/iconPushToTalk";
    // The macro only marks the text for translation and leaves it as it is; its context is the
    // name also passed to applySettings.
    settings.name = QT_TRANSLATE_NOOP("MicrophonePlugin", "Microphone");
    settings.item = "qrc:/qml/Microphone/MicrophoneSystemViewItem.qml";
    settings.paletteItem = "qrc:/qml/Microphone/MicrophoneSystemViewPalette.qml";
    settings.palette = true;
    ToolCommon::applySettings(this, settings, "MicrophonePlugin");
    _registerQmlTypes();
}

QString MicrophonePlugin::uuid() const
{
    return ReservedAgentAndToolFamilies::MICROPHONE;
}

SystemViewToolInstanceController* MicrophonePlugin::_createController(SystemViewToolInstance* instance)
{
    Q_ASSERT(instance);
    return new MicrophoneController(instance);
}

void MicrophonePlugin::_registerQmlTypes()
{
    // QML may name the type but not create it: controllers are made in _createController, which
    // has the instance they need.
    qmlRegisterUncreatableType<MicrophoneController>("Microphone", 1, 0, "MicrophoneController", QStringLiteral("Internal class"));
}
