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

Package* OmbClassPlugin::createPackage(const QString& uuid)
{
    return new Package(ReservedClassType::OMB_CLASS, uuid, nullptr);
}

Class* OmbClassPlugin::createClass(const QString& uuid)
{
    return new OmbClass(uuid);
}
