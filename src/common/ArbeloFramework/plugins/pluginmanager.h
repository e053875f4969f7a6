#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <utility>

#include "base/ZkCustomItemListModel.h"
#include "plugins/abstractarbelomoduleplugin.h"
#include "plugins/arbeloclassplugin.h"
#include "plugins/basearbelolibraryplugin.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/plugininfo.h"

class QJSEngine;
class QQmlEngine;

// The process-wide registry of plug-ins: it finds the built-in plug-ins and the plug-in files of
// its plug-in folders, admits them by interface id, sorts the loaded ones into their families by
// the class of their root object, refuses a second plug-in with a uuid already used in its
// family, and answers lookups by uuid, type or document tag. Everything runs on the GUI thread.
// Until loadPlugins has run, no lookup finds anything, the built-in plug-ins' neither.
class PluginManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AbstractZkCustomItemListModel* extensionPlugins READ extensionPlugins CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* libraryPlugins READ libraryPlugins CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* classPlugins READ classPlugins CONSTANT)
    Q_PROPERTY(AbstractZkCustomItemListModel* systemViewPlugins READ systemViewPlugins CONSTANT)
    Q_PROPERTY(QList<unsigned int> systemViewPluginsToolbarGroups READ systemViewPluginsToolbarGroups NOTIFY
                   systemViewPluginsToolbarGroupsChanged)

public:
    explicit PluginManager(QObject* parent = nullptr);
    ~PluginManager() override;

    static PluginManager* instance();
    // The process-wide manager when it exists (made by instance() and not destroyed yet), else
    // null: for code that must not make it, such as the document handler at exit.
    static PluginManager* existingInstance();
    static PluginManager* qmlSingleton(QQmlEngine*, QJSEngine*);

    // The default plug-in folder: "PlugIns/ruvidevi" beside the executable (in an application
    // bundle, inside its "Contents" folder).
    static QString defaultPluginPath();
    // The same for an executable in that folder.
    static QString defaultPluginPathFor(const QString& executableDirectory);

    QStringList pluginPaths() const { return _pluginPaths; }
    void addPluginPath(const QString& path);
    // Forgets every candidate and finds them again: built-in ones first, then plug-in files.
    void initPlugins();
    // Unloads everything, then loads, sorts, checks and registers every candidate.
    void loadPlugins();
    // Empties the lists and maps, closes the extensions' windows and unloads the plug-ins.
    void unloadPlugins();

    QList<PluginInfo*> candidates() const { return _candidates.toList(); }

    AbstractZkCustomItemListModel* extensionPlugins() { return &_extensionPlugins; }
    AbstractZkCustomItemListModel* libraryPlugins() { return &_libraryPlugins; }
    AbstractZkCustomItemListModel* classPlugins() { return &_classPlugins; }
    AbstractZkCustomItemListModel* systemViewPlugins() { return &_systemViewPlugins; }
    QList<AbstractArbeloModulePlugin*> extensionPluginList() const { return _extensionPlugins.toList(); }
    QList<BaseArbeloLibraryPlugin*> libraryPluginList() const { return _libraryPlugins.toList(); }
    QList<ArbeloClassPlugin*> classPluginList() const { return _classPlugins.toList(); }
    QList<BaseArbeloSystemViewPlugin*> systemViewPluginList() const { return _systemViewPlugins.toList(); }
    QList<unsigned int> systemViewPluginsToolbarGroups() const { return _systemViewPluginsToolbarGroups; }
    void setsystemViewPluginsToolbarGroups(const QList<unsigned int>& groups);

    AbstractArbeloModulePlugin* getExtensionPlugin(const QString& uuid) const;
    AbstractArbeloModulePlugin* getExtensionPluginFromJsonTag(const QString& jsonTag) const;
    BaseArbeloLibraryPlugin* getLibraryPlugin(const QString& uuid) const;
    ArbeloClassPlugin* getClassPluginForType(const QString& type) const;
    bool isClassPluginKnownForType(const QString& type) const;
    ArbeloRequirementPlugin* getRequirementPluginForType(const QString& type) const;
    bool isRequirementPluginKnownForType(const QString& type) const;
    Q_INVOKABLE BaseArbeloSystemViewPlugin* getSystemViewPlugin(const QString& uuid) const;
    ArbeloSystemViewClassPlugin* getSystemViewClassPlugin(const QString& uuid) const;
    BaseArbeloSystemViewToolPlugin* getSystemViewToolPlugin(const QString& uuid) const;

    // One pair per system-view plug-in that opens some of the addresses, with those addresses in
    // their order; one line in errors per address that no plug-in opens.
    QList<std::pair<BaseArbeloSystemViewPlugin*, QList<QUrl>>> getSystemViewPluginsToOpenUrls(const QList<QUrl>& urls,
                                                                                               QList<QString>& errors) const;

    void onApplicationAboutToQuit();
    void onApplicationCrashed();
    void onApplicationKilled();
    void onSystemSleep();
    void onSystemWake();

    // Key of a plug-in's uuid or type: trimmed, lower case.
    static QString typeKey(const QString& type) { return type.trimmed().toLower(); }

public Q_SLOTS:
    void openExtension(const QString& extensionUuid, const QVariantList& customArguments = QVariantList(),
                       bool priorityToPrimaryInstance = false);
    void openPrimaryExtension(const QString& extensionUuid, const QVariantList& customArguments = QVariantList());
    void openExtensionWith(const QString& extensionUuid, QObject* object,
                           const QVariantList& customArguments = QVariantList(), bool priorityToPrimaryInstance = false);
    void openPrimaryExtensionWith(const QString& extensionUuid, QObject* object,
                                  const QVariantList& customArguments = QVariantList());

Q_SIGNALS:
    void systemViewPluginsToolbarGroupsChanged();

private:
    void _cleanUpPlugins();
    BaseArbeloSystemViewPlugin* _getSystemViewPluginForUrl(const QUrl& url) const;
    static QString _systemViewKey(const QString& uuid);

    ZkCustomItemListModel<PluginInfo> _candidates;
    ZkCustomItemListModel<AbstractArbeloModulePlugin> _extensionPlugins;
    ZkCustomItemListModel<BaseArbeloLibraryPlugin> _libraryPlugins;
    ZkCustomItemListModel<ArbeloClassPlugin> _classPlugins;
    ZkCustomItemListModel<BaseArbeloSystemViewPlugin> _systemViewPlugins;
    QList<unsigned int> _systemViewPluginsToolbarGroups;
    QStringList _pluginPaths;

    QHash<QString, AbstractArbeloModulePlugin*> _extensionsByUuid;
    QHash<QString, AbstractArbeloModulePlugin*> _extensionsByJsonTag;
    QHash<QString, BaseArbeloLibraryPlugin*> _libraryPluginsByUuid;
    QHash<QString, ArbeloClassPlugin*> _classPluginsByUuid;
    QHash<QString, ArbeloRequirementPlugin*> _requirementPluginsByUuid;
    QHash<QString, BaseArbeloSystemViewPlugin*> _systemViewPluginsByUuid;
    QHash<QString, ArbeloSystemViewClassPlugin*> _systemViewClassPluginsByUuid;
    QHash<QString, BaseArbeloSystemViewToolPlugin*> _toolPluginsByUuid;
};
