/*
 * Makes the OmbClass class type available to the framework and to QML. Constructing the plug-in
 * registers the QML module, so its types are known before a page that imports them loads. The
 * create methods then build an empty package or class for a given uuid, both tied to the same
 * reserved type id that uuid() reports.
 */
#include "OmbClass/ombclass_plugin.h"

#include <QQmlEngine>

#include "OmbClass/ombclass.h"
#include "OmbClass/ombclassmanager.h"
#include "global/reservedagentandtoolfamilies.h"

OmbClassPlugin::OmbClassPlugin(QObject* parent)
    : ArbeloClassPlugin(parent)
{
    _registerQmlTypes();
}

void OmbClassPlugin::_registerQmlTypes()
{
    // The flag is shared by all instances of the plug-in, so a second one finds it set and
    // registers nothing.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    const char* uri = "Arbelo.Class.OmbClass";
    const QString reason = QStringLiteral("OmbClass internal class");
    qmlRegisterSingletonType<OmbClassManager>(uri, 1, 0, "OmbClassManager", &OmbClassManager::qmlSingleton);
    qmlRegisterSingletonType<DetailedTypeCategory>(uri, 1, 0, "DetailedTypeCategory", &DetailedTypeCategory::qmlSingleton);
    // QML can name these types and use their properties, but instantiating one there fails with
    // the reason text.
    qmlRegisterUncreatableType<OmbClass>(uri, 1, 0, "OmbClass", reason);
    qmlRegisterUncreatableType<OmbClassIO>(uri, 1, 0, "OmbClassIO", reason);
    qmlRegisterUncreatableType<OmbClassService>(uri, 1, 0, "OmbClassService", reason);
    qmlRegisterUncreatableType<OmbClassServiceArgument>(uri, 1, 0, "OmbClassServiceArgument", reason);
    qmlRegisterUncreatableType<OmbClassReply>(uri, 1, 0, "OmbClassReply", reason);
    qmlRegisterType<QmlSortFilterDetailedType>(uri, 1, 0, "SortFilterDetailedType");
}

QString OmbClassPlugin::uuid() const
{
    return ReservedClassType::OMB_CLASS;
}

QString OmbClassPlugin::name() const
{
    return tr("OmbClass");
}

Package* OmbClassPlugin::createPackage(const QString& uuid) const
{
    return new Package(ReservedClassType::OMB_CLASS, uuid, nullptr);
}

Class* OmbClassPlugin::createClass(const QString& uuid) const
{
    // The class has no QObject parent, so the caller has to take ownership of it.
    return new OmbClass(uuid);
}

// Compiled into the framework as a Qt static plug-in (see plugins/builtinplugins.cpp).
#include "moc_ombclass_plugin.cpp"
