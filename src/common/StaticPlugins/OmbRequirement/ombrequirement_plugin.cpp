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

RequirementPackage* OmbRequirementPlugin::createPackage(const QString& uuid)
{
    return new RequirementPackage(ReservedRequirementType::OMB_REQUIREMENT, uuid, nullptr);
}

Requirement* OmbRequirementPlugin::createRequirement(const QString& uuid)
{
    return new Requirement(ReservedRequirementType::OMB_REQUIREMENT, uuid, nullptr);
}
