#pragma once

#include "plugins/arbeloclassplugin.h"

// The built-in requirement type ("ruvidevi_requirement").
class OmbRequirementPlugin : public ArbeloRequirementPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.ruvidevi.ArbeloRequirementPluginInterface/1.0" FILE "ombrequirement_plugin.json")
    Q_INTERFACES(ArbeloRequirementPluginInterface)

public:
    using ArbeloRequirementPlugin::ArbeloRequirementPlugin;

    QString uuid() const override;
    QString name() const override;
    Requirement* createRequirement(const QString& uuid) const override;
    RequirementPackage* createPackage(const QString& uuid) const override;
};
