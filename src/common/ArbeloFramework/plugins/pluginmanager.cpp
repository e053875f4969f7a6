#include "plugins/pluginmanager.h"

#include <QtDebug>

#include "OmbClass/ombclass_plugin.h"
#include "OmbRequirement/ombrequirement_plugin.h"

PluginManager::PluginManager(QObject* parent)
    : QObject(parent)
{
    auto* ombClass = new OmbClassPlugin();
    auto* ombRequirement = new OmbRequirementPlugin();
    _builtInPlugins = {ombClass, ombRequirement};
    registerClassPlugin(ombClass);
    registerRequirementPlugin(ombRequirement);
}

PluginManager::~PluginManager()
{
    qDeleteAll(_builtInPlugins);
}

PluginManager* PluginManager::instance()
{
    static PluginManager manager;
    return &manager;
}

bool PluginManager::registerClassPlugin(ArbeloClassPlugin* plugin)
{
    Q_ASSERT(plugin);
    const QString key = typeKey(plugin->uuid());
    if (key.isEmpty() || _classPlugins.contains(key)) {
        qWarning() << "Class plug-in" << plugin->name() << "with uuid" << plugin->uuid() << "is ignored: uuid already used";
        return false;
    }
    _classPlugins.insert(key, plugin);
    return true;
}

bool PluginManager::registerRequirementPlugin(ArbeloRequirementPlugin* plugin)
{
    Q_ASSERT(plugin);
    const QString key = typeKey(plugin->uuid());
    if (key.isEmpty() || _requirementPlugins.contains(key)) {
        qWarning() << "Requirement plug-in" << plugin->name() << "with uuid" << plugin->uuid()
                   << "is ignored: uuid already used";
        return false;
    }
    _requirementPlugins.insert(key, plugin);
    return true;
}

ArbeloClassPlugin* PluginManager::getClassPluginForType(const QString& type) const
{
    const QString key = typeKey(type);
    return key.isEmpty() ? nullptr : _classPlugins.value(key);
}

bool PluginManager::isClassPluginKnownForType(const QString& type) const
{
    return getClassPluginForType(type) != nullptr;
}

bool PluginManager::isRequirementPluginKnownForType(const QString& type) const
{
    return getRequirementPluginForType(type) != nullptr;
}

ArbeloRequirementPlugin* PluginManager::getRequirementPluginForType(const QString& type) const
{
    const QString key = typeKey(type);
    return key.isEmpty() ? nullptr : _requirementPlugins.value(key);
}
