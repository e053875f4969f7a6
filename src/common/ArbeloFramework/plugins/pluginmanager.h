#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include "plugins/arbeloclassplugin.h"

// The process-wide registry of plug-ins. This holds the class and requirement plug-ins, keyed by
// their uuid (trimmed, lower case), with the built-in ones registered first; the discovery and
// loading of plug-in files join it with the plug-in framework.
class PluginManager : public QObject
{
    Q_OBJECT

public:
    explicit PluginManager(QObject* parent = nullptr);
    ~PluginManager() override;

    static PluginManager* instance();

    // Registers a plug-in under its uuid; a second plug-in with a uuid already used in its kind is
    // reported and ignored (false). The manager does not own the plug-in.
    bool registerClassPlugin(ArbeloClassPlugin* plugin);
    bool registerRequirementPlugin(ArbeloRequirementPlugin* plugin);

    ArbeloClassPlugin* getClassPluginForType(const QString& type) const;
    bool isClassPluginKnownForType(const QString& type) const;
    ArbeloRequirementPlugin* getRequirementPluginForType(const QString& type) const;
    bool isRequirementPluginKnownForType(const QString& type) const;

    static QString typeKey(const QString& type) { return type.trimmed().toLower(); }

private:
    QHash<QString, ArbeloClassPlugin*> _classPlugins;
    QHash<QString, ArbeloRequirementPlugin*> _requirementPlugins;
    QList<QObject*> _builtInPlugins;
};
