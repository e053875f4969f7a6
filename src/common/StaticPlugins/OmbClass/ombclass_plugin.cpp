#include "OmbClass/ombclass_plugin.h"

#include "OmbClass/ombclass.h"
#include "global/reservedagentandtoolfamilies.h"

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
    return new OmbClass(uuid);
}

// Compiled into the framework as a Qt static plug-in (see staticplugins.cpp).
#include "moc_ombclass_plugin.cpp"
