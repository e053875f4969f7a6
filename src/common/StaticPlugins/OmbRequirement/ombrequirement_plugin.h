#pragma once

#include "plugins/arbeloclassplugin.h"

// The built-in requirement type ("ruvidevi_requirement").
class OmbRequirementPlugin : public ArbeloRequirementPlugin
{
    Q_OBJECT
    Q_INTERFACES(ArbeloRequirementPluginInterface)

public:
    using ArbeloRequirementPlugin::ArbeloRequirementPlugin;

    QString uuid() const override;
    QString name() const override;
    RequirementPackage* createPackage(const QString& uuid) override;
    Requirement* createRequirement(const QString& uuid) override;
};
