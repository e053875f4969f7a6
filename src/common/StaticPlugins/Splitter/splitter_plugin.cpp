/*
 * Offers the splitter as a tool of the system view: the constructor sets what the toolbar shows
 * and registers the controller class with QML, and _createController() makes a new
 * SplitterController for each instance it is given.
 */
#include "Splitter/splitter_plugin.h"

#include <QtQml>

#include "Splitter/splittercontroller.h"
#include "global/reservedagentandtoolfamilies.h"

SplitterPlugin::SplitterPlugin(QObject* parent)
    : ArbeloSystemViewToolPlugin(parent)
{
    setisInToolbar(true);
    settoolbarGroup(1);
    settoolbarIndexInGroup(4);
    setname(tr("Splitter"));
    settoolbarIcon(QUrl(QStringLiteral("image://ombtoolsfont/iconSplitter")));
    setsystemViewItemUrl(QUrl(QStringLiteral("qrc:/qml/Splitter/SplitterSystemView.qml")));
    _registerQmlTypes();
}

QString SplitterPlugin::uuid() const
{
    return ReservedAgentAndToolFamilies::SPLITTER;
}

SystemViewToolInstanceController* SplitterPlugin::_createController(SystemViewToolInstance* instance)
{
    // A null instance gives a warning and a null result instead of a controller with nothing to
    // control.
    if (!instance) {
        qWarning() << "SplitterPlugin: no instance to control";
        return nullptr;
    }
    return new SplitterController(instance);
}

void SplitterPlugin::_registerQmlTypes()
{
    // QML may name the class and read its properties, but trying to create one fails with this
    // message.
    qmlRegisterUncreatableType<SplitterController>("Splitter", 1, 0, "SplitterController",
                                                   QStringLiteral("Internal class"));
}

// Compiled into the framework as a Qt static plug-in (see plugins/builtinplugins.cpp).
#include "moc_splitter_plugin.cpp"
