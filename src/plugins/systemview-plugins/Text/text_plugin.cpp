/*
 * Makes the text note known to the editor: the constructor applies its settings, including a
 * palette and locking, and registers its QML types, uuid() ties it to a reserved tool family, and
 * _createController builds the TextController of an instance.
 */
#include "text_plugin.h"

#include <QtQml>

#include "textcontroller.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "toolcommon.h"

TextPlugin::TextPlugin(QObject* parent)
    : ArbeloSystemViewToolPlugin(parent)
{
    ToolCommon::Settings settings;
    settings.group = 30;
    settings.index = 0;
    settings.icon = "image://ombtoolsfont/iconText";
    // Only marks the name for translation; the stored string is the untranslated literal.
    settings.name = QT_TRANSLATE_NOOP("TextPlugin", "Text");
    settings.item = "qrc:/qml/Text/SystemViewItem.qml";
    settings.paletteItem = "qrc:/qml/Text/PaletteItem.qml";
    settings.palette = true;
    settings.lockable = true;
    ToolCommon::applySettings(this, settings, "TextPlugin");
    _registerQmlTypes();
}

QString TextPlugin::uuid() const
{
    return ReservedAgentAndToolFamilies::TEXT;
}

SystemViewToolInstanceController* TextPlugin::_createController(SystemViewToolInstance* instance)
{
    Q_ASSERT(instance);
    return new TextController(instance);
}

void TextPlugin::_registerQmlTypes()
{
    qmlRegisterUncreatableType<TextController>("Text", 1, 0, "TextController", QStringLiteral("Internal class"));
    // Unlike the controller, this type comes from a QML file and can be created in QML under the
    // same module name.
    qmlRegisterType(QUrl(QStringLiteral("qrc:/qml/Text/CustomRichTextArea.qml")), "Text", 1, 0, "CustomRichTextArea");
}
