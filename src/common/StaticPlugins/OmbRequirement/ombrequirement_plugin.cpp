#include "OmbRequirement/ombrequirement_plugin.h"

#include "document/system/requirement.h"
#include "global/reservedagentandtoolfamilies.h"

QString OmbRequirementPlugin::uuid() const
{
    return ReservedRequirementType::OMB_REQUIREMENT;
}

QString OmbRequirementPlugin::name() const
{
    return tr("OmbRequirement");
}

RequirementPackage* OmbRequirementPlugin::createPackage(const QString& uuid) const
{
    return new RequirementPackage(ReservedRequirementType::OMB_REQUIREMENT, uuid, nullptr);
}

Requirement* OmbRequirementPlugin::createRequirement(const QString& uuid) const
{
    return new Requirement(ReservedRequirementType::OMB_REQUIREMENT, uuid, nullptr);
}

// Compiled into the framework as a Qt static plug-in (see staticplugins.cpp).
#include "moc_ombrequirement_plugin.cpp"
