#include "Container/container_plugin.h"

#include <QtQml>

#include "Container/containercontroller.h"
#include "global/reservedagentandtoolfamilies.h"

ContainerPlugin::ContainerPlugin(QObject* parent)
    : ArbeloSystemViewGroupToolPlugin(parent)
{
    setisInToolbar(true);
    settoolbarGroup(0);
    settoolbarIcon(QUrl(QStringLiteral("image://ombtoolsfont/iconContainer")));
    setname(tr("Container"));
    setcanOpenPalette(true);
    setsystemViewItemUrl(QUrl(QStringLiteral("qrc:/qml/Container/SystemViewItem.qml")));
    setpaletteUrl(QUrl(QStringLiteral("qrc:/qml/Container/PaletteItem.qml")));
    _registerQmlTypes();
}

QString ContainerPlugin::uuid() const
{
    return ReservedAgentAndToolFamilies::CONTAINER;
}

SystemViewGroupToolInstanceController* ContainerPlugin::_createController(SystemViewGroupToolInstance* instance)
{
    if (!instance) {
        qWarning() << "ContainerPlugin: no instance to control";
        return nullptr;
    }
    return new ContainerController(instance);
}

void ContainerPlugin::_registerQmlTypes()
{
    qmlRegisterUncreatableType<ContainerController>("Container", 1, 0, "ContainerController",
                                                    QStringLiteral("Internal class"));
}

// Compiled into the framework as a Qt static plug-in (see plugins/builtinplugins.cpp).
#include "moc_container_plugin.cpp"
