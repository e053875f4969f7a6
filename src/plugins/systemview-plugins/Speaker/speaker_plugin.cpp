/*
 * Makes the speaker tool known to the editor: the constructor applies its settings and registers
 * its QML type, uuid() ties it to a reserved tool family, and _createController builds the
 * SpeakerController of an instance.
 */
#include "speaker_plugin.h"

#include <QtQml>

#include "speakercontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "toolcommon.h"

SpeakerPlugin::SpeakerPlugin(QObject* parent)
    : ArbeloSystemViewToolPlugin(parent)
{
    ToolCommon::Settings settings;
    settings.group = 30;
    settings.index = 30;
    settings.icon = "image://ombtoolsfont/iconListen";
    // Only marks the name for translation; the stored string is the untranslated literal.
    settings.name = QT_TRANSLATE_NOOP("SpeakerPlugin", "Speaker");
    settings.item = "qrc:/qml/Speaker/SpeakerSystemViewItem.qml";
    ToolCommon::applySettings(this, settings, "SpeakerPlugin");
    _registerQmlTypes();
}

QString SpeakerPlugin::uuid() const
{
    return ReservedAgentAndToolFamilies::SPEAKER;
}

SystemViewToolInstanceController* SpeakerPlugin::_createController(SystemViewToolInstance* instance)
{
    Q_ASSERT(instance);
    return new SpeakerController(instance);
}

void SpeakerPlugin::_registerQmlTypes()
{
    // QML may use the controller's properties but cannot create one itself.
    qmlRegisterUncreatableType<SpeakerController>("Speaker", 1, 0, "SpeakerController", QStringLiteral("Internal class"));
}
