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

// The plug-in's resource bundle "OmbRequirement": the requirement type has no views of its own, so
// the bundle is empty; registering it and taking it away, as Q_INIT_RESOURCE(OmbRequirement) and
// Q_CLEANUP_RESOURCE(OmbRequirement) do for the other built-in plug-ins, register nothing and
// succeed.
Q_DECL_EXPORT int qInitResources_OmbRequirement();
Q_DECL_EXPORT int qCleanupResources_OmbRequirement();

int qInitResources_OmbRequirement()
{
    return 1;
}

int qCleanupResources_OmbRequirement()
{
    return 1;
}

// Compiled into the framework as a Qt static plug-in (see plugins/builtinplugins.cpp).
#include "moc_ombrequirement_plugin.cpp"
