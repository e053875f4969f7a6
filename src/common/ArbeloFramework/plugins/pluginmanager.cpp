/*
 * Finds plug-ins, loads them and answers lookups by uuid, type, JSON tag or file address.
 * initPlugins builds the candidate list from compiled-in plug-ins and the search paths;
 * loadPlugins then loads the candidates in that order and sorts their root objects into families,
 * where the first holder of a uuid wins. The lists and maps point to objects that belong to the
 * plug-ins, so unloadPlugins empties them before it unloads any library. Paths must therefore be
 * added before initPlugins, and initPlugins called before loadPlugins. Application events and
 * requests to open an extension are passed on to the loaded extensions.
 */
#include "plugins/pluginmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJSEngine>
#include <QLibrary>
#include <QPluginLoader>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>
#include <QtDebug>
#include <algorithm>
#include <functional>
#include <type_traits>

#include "document/system/class.h"
#include "global/reservedagentandtoolfamilies.h"

namespace {
// Spelled out because part of the messages come from a lambda inside the method, where Q_FUNC_INFO
// would name the lambda instead.
const char* const LOAD_PLUGINS_SIGNATURE = "void PluginManager::loadPlugins()";

QString pluginDescription(PluginInfo* info, bool willNotBeUsed)
{
    // A file is identified by its path and a compiled-in plug-in, which has none, by its class
    // name. Both arguments go into one arg() call, so a "%2" inside a plug-in name is not taken
    // for a placeholder.
    QString text = info->isDynamic() ? QStringLiteral("plugin %1 (file= %2)").arg(info->name(), info->filePath())
                                     : QStringLiteral("static plugin %1 (className= %2)").arg(info->name(), info->className());
    if (willNotBeUsed)
        text += QStringLiteral(" will not be used");
    return text;
}

// Orders a list by the text the key function returns, ignoring case, so "beta" comes before
// "Gamma". The list itself is reordered: pass one whose order no longer matters.
template <class T, class Key>
void sortForLog(QList<T*>& list, Key key)
{
    std::sort(list.begin(), list.end(),
              [&key](T* a, T* b) { return QString::compare(key(a), key(b), Qt::CaseInsensitive) < 0; });
}

// One summary line: "-", the count, the label and the items, whose texts are computed on the
// global thread pool while this thread waits (nothing else touches the plug-ins meanwhile).
template <class T>
void logSummaryLine(const QList<T*>& list, const char* label, const std::type_identity_t<std::function<QString(T*)>>& text)
{
    // Results come back in the order of the list, whichever thread finishes first. The text
    // function runs on pool threads, so it must only read from the plug-in.
    const QStringList items = QtConcurrent::blockingMapped<QStringList>(list, text);
    // The line is written when this object goes out of scope, which lets the items be added
    // conditionally and still end up in one message.
    QDebug line = qInfo().noquote();
    line << "-" << list.size() << label;
    // Nothing after the label of an empty list, not even a blank.
    if (!items.isEmpty())
        line << items.join(QStringLiteral(", "));
}
} // namespace

PluginManager::PluginManager(QObject* parent)
    : QObject(parent)
{
    // The process-wide manager is a static object; were the QML engine to take ownership and
    // delete it, the program would crash.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    // Asks Qt for the application's directory, so a QCoreApplication has to exist before a manager
    // is constructed.
    addPluginPath(defaultPluginPath());
}

namespace {
// Lets existingInstance() answer without creating a manager. It is null before the first
// instance() call and again once that manager's destructor has begun.
PluginManager* s_processWidePluginManager = nullptr;
}

PluginManager::~PluginManager()
{
    // Another manager being destroyed must not reset the pointer. It is cleared before the
    // clean-up, so code that runs while plug-ins unload already gets null from existingInstance().
    if (s_processWidePluginManager == this)
        s_processWidePluginManager = nullptr;
    _cleanUpPlugins();
}

PluginManager* PluginManager::instance()
{
    // Constructed on the first call and destroyed at program exit, which also unloads the
    // plug-ins.
    static PluginManager manager;
    s_processWidePluginManager = &manager;
    return &manager;
}

PluginManager* PluginManager::existingInstance()
{
    // For callers that can run before the first use or during shutdown, when instance() would be
    // the wrong call; they have to check for null.
    return s_processWidePluginManager;
}

PluginManager* PluginManager::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    // QML and C++ share one manager, whatever engine asks.
    return instance();
}

QString PluginManager::defaultPluginPath()
{
    return defaultPluginPathFor(QCoreApplication::applicationDirPath());
}

QString PluginManager::defaultPluginPathFor(const QString& executableDirectory)
{
    // In a macOS bundle the executable lies in Contents/MacOS and the plug-ins lie beside that
    // directory: "/Apps/E.app/Contents/MacOS" leads to a folder under
    // "/Apps/E.app/Contents/PlugIns". Elsewhere, "/opt/e/bin" leads to one under
    // "/opt/e/bin/PlugIns". cdUp() leaves the path as it is when the parent does not exist.
    QDir base(executableDirectory);
    if (base.dirName() == QLatin1String("MacOS"))
        base.cdUp();
    return QStringLiteral("%1%2PlugIns%2ruvidevi").arg(base.path(), QStringLiteral("/"));
}

void PluginManager::addPluginPath(const QString& path)
{
    // Paths are compared as plain text and not checked here; a missing directory is reported by
    // initPlugins. Adding a path has no effect until initPlugins runs again.
    if (!_pluginPaths.contains(path))
        _pluginPaths.append(path);
}

void PluginManager::initPlugins()
{
    // Plug-ins are unloaded first, as the infos about to be deleted are what unloads them.
    unloadPlugins();
    _candidates.deleteAllItems();

    QList<PluginInfo*> found;
    // Compiled-in plug-ins come ahead of files, so they win when a file brings the same uuid in
    // the same family.
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
        if (StaticPluginInfo* info = StaticPluginInfo::fromStaticPlugin(plugin))
            found.append(info);
    }
    for (const QString& path : std::as_const(_pluginPaths)) {
        if (!QDir(path).exists()) {
            qWarning() << Q_FUNC_INFO << "warning: couln't find plugins in directory - directory" << path
                       << "does not exist";
            continue;
        }
        // Subdirectories are searched too. Symbolic links are left out, so a library that is also
        // reachable through version links is found once.
        QDirIterator it(path, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // Judges by the file name alone, which spares opening files that cannot be libraries;
            // fromFile then checks the metadata.
            if (!QLibrary::isLibrary(file))
                continue;
            if (DynamicPluginInfo* info = DynamicPluginInfo::fromFile(file))
                found.append(info);
        }
    }
    for (PluginInfo* info : std::as_const(found))
        info->setParent(nullptr);
    // From here on the candidate list owns the infos and frees them through deleteAllItems().
    _candidates.appendRows(found);
}

void PluginManager::loadPlugins()
{
    // Makes a repeated call a full reload: candidates must be in the unloaded state, because
    // load() returns false for one that is loaded already.
    unloadPlugins();

    // The families are gathered in local lists and published together after the loop, while the
    // uuid maps fill during it, since they detect duplicates.
    QList<AbstractArbeloModulePlugin*> extensions;
    QList<BaseArbeloLibraryPlugin*> libraries;
    QList<ArbeloClassPlugin*> classTypes;
    QList<BaseArbeloSystemViewPlugin*> systemViewPlugins;
    QList<ArbeloSystemViewClassPlugin*> systemViewClassPlugins;
    QList<BaseArbeloSystemViewToolPlugin*> toolPlugins;
    QSet<unsigned int> toolbarGroups;

    // A system-view plug-in, the root object of its file (unloaded when refused) or one that a
    // library plug-in brings (refused alone): refused without a uuid, of an unsupported kind or with
    // a uuid taken.
    const auto admitSystemViewPlugin = [&](BaseArbeloSystemViewPlugin* systemViewPlugin, PluginInfo* info,
                                           bool isRootObject) {
        const QString key = typeKey(systemViewPlugin->uuid());
        // Refusing happens before the object is stored anywhere. For a file, unloading destroys
        // the root object, and a pointer kept in a list or map would dangle.
        const auto refuse = [info, isRootObject] {
            if (isRootObject)
                info->unload();
            return false;
        };
        if (key.isEmpty()) {
            qWarning() << LOAD_PLUGINS_SIGNATURE << "warning: sytemview plugin does not defined an uuid - "
                       << pluginDescription(info, true);
            return refuse();
        }
        // The kind is found by casting. Deriving from the common tool base is not enough: a tool
        // must be a leaf or a group tool, and this guarantees that toolPlugin is not null when it
        // is stored below.
        auto* classPlugin = qobject_cast<ArbeloSystemViewClassPlugin*>(systemViewPlugin);
        auto* toolPlugin = qobject_cast<BaseArbeloSystemViewToolPlugin*>(systemViewPlugin);
        const bool supported = classPlugin || qobject_cast<ArbeloSystemViewToolPlugin*>(systemViewPlugin)
                               || qobject_cast<ArbeloSystemViewGroupToolPlugin*>(systemViewPlugin);
        if (!supported) {
            qWarning() << LOAD_PLUGINS_SIGNATURE << "warning: sytemview plugin has an unsupported type - "
                       << pluginDescription(info, true);
            return refuse();
        }
        // Class plug-ins and tools share one set of uuids, so a tool cannot reuse the uuid of a
        // class plug-in.
        if (_systemViewPluginsByUuid.contains(key)) {
            qWarning() << LOAD_PLUGINS_SIGNATURE << "warning: uuid" << key
                       << "is already used by another systemview plugin - " << pluginDescription(info, true);
            return refuse();
        }
        systemViewPlugins.append(systemViewPlugin);
        // Plug-ins outside the toolbar add no group, which avoids groups without entries.
        if (systemViewPlugin->isInToolbar())
            toolbarGroups.insert(systemViewPlugin->toolbarGroup());
        _systemViewPluginsByUuid.insert(key, systemViewPlugin);
        if (classPlugin) {
            _systemViewClassPluginsByUuid.insert(key, classPlugin);
            systemViewClassPlugins.append(classPlugin);
        } else {
            _toolPluginsByUuid.insert(key, toolPlugin);
            toolPlugins.append(toolPlugin);
        }
        return true;
    };

    for (PluginInfo* info : _candidates.toList()) {
        // load() has logged the reason of a failure already; one bad library does not keep the
        // others from loading.
        if (!info->load())
            continue;
        QObject* root = info->instance();
        if (!root)
            continue;

        // The casts are tried from top to bottom and the first family that matches decides.
        if (auto* extension = qobject_cast<AbstractArbeloModulePlugin*>(root)) {
            const QString key = typeKey(extension->uuid());
            // An extension may lack a uuid: it is loaded and gets application events, but cannot
            // be found through getExtensionPlugin(). Duplicates are therefore checked for
            // non-empty keys alone.
            if (!key.isEmpty() && _extensionsByUuid.contains(key)) {
                qWarning() << LOAD_PLUGINS_SIGNATURE << "warning: uuid" << key
                           << "is already used by another extension plugin - " << pluginDescription(info, false);
                info->unload();
                continue;
            }
            extensions.append(extension);
            if (!key.isEmpty())
                _extensionsByUuid.insert(key, extension);
            const QString tag = extension->jsonTag();
            if (!tag.isEmpty()) {
                // Unlike a repeated uuid, a repeated tag does not remove the extension. Both stay
                // loaded, and the tag keeps leading to the first one.
                if (_extensionsByJsonTag.contains(tag)) {
                    qWarning() << LOAD_PLUGINS_SIGNATURE << "warning: jsonTag" << tag
                               << "is already used by another extension plugin - " << pluginDescription(info, false);
                    qWarning() << LOAD_PLUGINS_SIGNATURE
                               << "warning: data from one of those extension plugins will be lost after save";
                } else {
                    _extensionsByJsonTag.insert(tag, extension);
                }
            }
        } else if (auto* library = qobject_cast<BaseArbeloLibraryPlugin*>(root)) {
            const QString key = typeKey(library->uuid());
            // As with extensions, a library plug-in without a uuid is kept in the list and merely
            // cannot be looked up.
            if (!key.isEmpty() && _libraryPluginsByUuid.contains(key)) {
                qWarning() << LOAD_PLUGINS_SIGNATURE << "warning: uuid" << key
                           << "is already used by another library plugin - " << pluginDescription(info, false);
                info->unload();
                continue;
            }
            libraries.append(library);
            if (!key.isEmpty())
                _libraryPluginsByUuid.insert(key, library);
        } else if (auto* classType = qobject_cast<ArbeloClassPlugin*>(root)) {
            const QString key = typeKey(classType->uuid());
            // Class plug-ins are looked up by type, so one without a key could not be reached and
            // is unloaded; requirement plug-ins follow the same rule.
            if (key.isEmpty()) {
                qWarning() << LOAD_PLUGINS_SIGNATURE << "warning: class plugin does not defined an uuid - "
                           << pluginDescription(info, true);
                info->unload();
                continue;
            }
            if (_classPluginsByUuid.contains(key)) {
                qWarning() << LOAD_PLUGINS_SIGNATURE << "warning: uuid" << key
                           << "is already used by another class plugin - " << pluginDescription(info, true);
                info->unload();
                continue;
            }
            classTypes.append(classType);
            _classPluginsByUuid.insert(key, classType);
        } else if (auto* requirementType = qobject_cast<ArbeloRequirementPlugin*>(root)) {
            const QString key = typeKey(requirementType->uuid());
            if (key.isEmpty()) {
                qWarning() << LOAD_PLUGINS_SIGNATURE << "warning: requirement plugin does not defined an uuid - "
                           << pluginDescription(info, true);
                info->unload();
                continue;
            }
            if (_requirementPluginsByUuid.contains(key)) {
                qWarning() << LOAD_PLUGINS_SIGNATURE << "warning: uuid" << key
                           << "is already used by another requirement plugin - " << pluginDescription(info, true);
                info->unload();
                continue;
            }
            // The map is the sole record of requirement plug-ins: they have neither a list nor a
            // summary line in the log.
            _requirementPluginsByUuid.insert(key, requirementType);
        } else if (auto* systemViewPlugin = qobject_cast<BaseArbeloSystemViewPlugin*>(root)) {
            if (!admitSystemViewPlugin(systemViewPlugin, info, true))
                continue;
        }
        // A root object of no family stays loaded and takes no part.
    }

    _extensionPlugins.appendRows(extensions);
    // Sorted in a copy by the index the plug-ins ask for. Those with equal indexes may end up in
    // either order, as std::sort is not stable.
    QList<BaseArbeloLibraryPlugin*> orderedLibraries = libraries;
    std::sort(orderedLibraries.begin(), orderedLibraries.end(),
              [](BaseArbeloLibraryPlugin* a, BaseArbeloLibraryPlugin* b) { return a->indexInList() < b->indexInList(); });
    _libraryPlugins.appendRows(orderedLibraries);
    _classPlugins.appendRows(classTypes);
    _systemViewPlugins.appendRows(systemViewPlugins);
    // The set removes duplicates and the sort gives a fixed order: plug-ins in groups 3, 1 and 1
    // yield 1, 3.
    QList<unsigned int> groups(toolbarGroups.cbegin(), toolbarGroups.cend());
    std::sort(groups.begin(), groups.end());
    // Set after the plug-in list is filled, so a slot reacting to the signal finds the plug-ins of
    // the new groups.
    setsystemViewPluginsToolbarGroups(groups);

    qInfo() << "Loaded plugins:";
    // The local lists are reordered for the log from here on; the published ones were filled above
    // and keep their order.
    sortForLog(extensions, [](AbstractArbeloModulePlugin* p) { return p->uuid(); });
    logSummaryLine(extensions, "arbelo extension plugin(s):", [](AbstractArbeloModulePlugin* p) { return p->uuid(); });
    sortForLog(libraries, [](BaseArbeloLibraryPlugin* p) { return p->name(); });
    logSummaryLine(libraries, "library plugin(s):", [](BaseArbeloLibraryPlugin* p) { return p->name(); });
    sortForLog(classTypes, [](ArbeloClassPlugin* p) { return p->uuid(); });
    logSummaryLine(classTypes, "class type plugin(s):", [](ArbeloClassPlugin* p) {
        return QStringLiteral("(uuid: '%1', name: '%2')").arg(p->uuid(), p->name());
    });
    // The log shows the uuid of the contributed class, not the plug-in's own. A null class gives
    // an empty text, which sorts first.
    const auto classUuid = [](ArbeloSystemViewClassPlugin* p) {
        Class* object = p->classObject();
        return object ? object->uuid() : QString();
    };
    sortForLog(systemViewClassPlugins, classUuid);
    logSummaryLine(systemViewClassPlugins, "systemview class plugin(s):", [&classUuid](ArbeloSystemViewClassPlugin* p) {
        return QStringLiteral("(uuid: '%1', name: '%2')").arg(classUuid(p), p->name());
    });
    sortForLog(toolPlugins, [](BaseArbeloSystemViewToolPlugin* p) { return p->uuid(); });
    logSummaryLine(toolPlugins, "systemview tool plugin(s):", [](BaseArbeloSystemViewToolPlugin* p) { return p->uuid(); });
}

void PluginManager::unloadPlugins()
{
    // Everything that points to plug-in objects is emptied first; unloading a library destroys its
    // root object and would leave such entries dangling.
    _classPluginsByUuid.clear();
    _requirementPluginsByUuid.clear();
    _systemViewPlugins.clear();
    // Cleared without the signal. The next load compares its groups with an empty list and so
    // announces any it finds, even the same ones as before.
    _systemViewPluginsToolbarGroups.clear();
    _systemViewPluginsByUuid.clear();
    _systemViewClassPluginsByUuid.clear();
    _toolPluginsByUuid.clear();
    _libraryPluginsByUuid.clear();
    _libraryPlugins.clear();
    _classPlugins.clear();
    _extensionsByUuid.clear();
    _extensionsByJsonTag.clear();
    // Extensions are told to clear while their code is still loaded and before the list that
    // reaches them is emptied.
    for (AbstractArbeloModulePlugin* extension : _extensionPlugins.toList())
        extension->clear();
    _extensionPlugins.clear();
    // Candidates themselves survive, so loadPlugins can load them again without a new search.
    for (PluginInfo* info : _candidates.toList()) {
        if (info->isLoaded())
            info->unload();
    }
}

void PluginManager::_cleanUpPlugins()
{
    // Infos are deleted after unloading, because deleting one does not unload its library.
    unloadPlugins();
    _candidates.deleteAllItems();
}

void PluginManager::setsystemViewPluginsToolbarGroups(const QList<unsigned int>& groups)
{
    if (_systemViewPluginsToolbarGroups == groups)
        return;
    _systemViewPluginsToolbarGroups = groups;
    Q_EMIT systemViewPluginsToolbarGroupsChanged();
}

// --- Lookups ----------------------------------------------------------------------------------

QString PluginManager::_systemViewKey(const QString& uuid)
{
    // Requests for the two OLD families are redirected, so TALK_OLD finds the plug-in registered
    // as MICROPHONE. Registration does not translate: the plug-in has to carry the current uuid. A
    // new alias belongs here, which covers all three system-view lookups.
    const QString key = typeKey(uuid);
    if (key == ReservedAgentAndToolFamilies::TALK_OLD)
        return ReservedAgentAndToolFamilies::MICROPHONE;
    if (key == ReservedAgentAndToolFamilies::LISTEN_OLD)
        return ReservedAgentAndToolFamilies::SPEAKER;
    return key;
}

AbstractArbeloModulePlugin* PluginManager::getExtensionPlugin(const QString& uuid) const
{
    const QString key = typeKey(uuid);
    // Uuids pass through typeKey just as at registration, so both sides compare the same form. An
    // empty or unknown uuid gives null.
    return key.isEmpty() ? nullptr : _extensionsByUuid.value(key);
}

AbstractArbeloModulePlugin* PluginManager::getExtensionPluginFromJsonTag(const QString& jsonTag) const
{
    // Tags are matched exactly as the extension reports them, without typeKey.
    return jsonTag.isEmpty() ? nullptr : _extensionsByJsonTag.value(jsonTag);
}

BaseArbeloLibraryPlugin* PluginManager::getLibraryPlugin(const QString& uuid) const
{
    const QString key = typeKey(uuid);
    return key.isEmpty() ? nullptr : _libraryPluginsByUuid.value(key);
}

ArbeloClassPlugin* PluginManager::getClassPluginForType(const QString& type) const
{
    const QString key = typeKey(type);
    return key.isEmpty() ? nullptr : _classPluginsByUuid.value(key);
}

bool PluginManager::isClassPluginKnownForType(const QString& type) const
{
    return getClassPluginForType(type) != nullptr;
}

ArbeloRequirementPlugin* PluginManager::getRequirementPluginForType(const QString& type) const
{
    const QString key = typeKey(type);
    return key.isEmpty() ? nullptr : _requirementPluginsByUuid.value(key);
}

bool PluginManager::isRequirementPluginKnownForType(const QString& type) const
{
    return getRequirementPluginForType(type) != nullptr;
}

BaseArbeloSystemViewPlugin* PluginManager::getSystemViewPlugin(const QString& uuid) const
{
    const QString key = _systemViewKey(uuid);
    return key.isEmpty() ? nullptr : _systemViewPluginsByUuid.value(key);
}

ArbeloSystemViewClassPlugin* PluginManager::getSystemViewClassPlugin(const QString& uuid) const
{
    const QString key = _systemViewKey(uuid);
    return key.isEmpty() ? nullptr : _systemViewClassPluginsByUuid.value(key);
}

BaseArbeloSystemViewToolPlugin* PluginManager::getSystemViewToolPlugin(const QString& uuid) const
{
    const QString key = _systemViewKey(uuid);
    return key.isEmpty() ? nullptr : _toolPluginsByUuid.value(key);
}

// --- Dropped files ----------------------------------------------------------------------------

BaseArbeloSystemViewPlugin* PluginManager::_getSystemViewPluginForUrl(const QUrl& url) const
{
    if (!url.isValid())
        return nullptr;
    // Plug-ins are asked in loading order and the first to accept wins, so two that accept the
    // same file are not offered as a choice.
    for (BaseArbeloSystemViewPlugin* plugin : _systemViewPlugins.toList()) {
        if (plugin->canOpenUrl(url))
            return plugin;
    }
    return nullptr;
}

QList<std::pair<BaseArbeloSystemViewPlugin*, QList<QUrl>>>
PluginManager::getSystemViewPluginsToOpenUrls(const QList<QUrl>& urls, QList<QString>& errors) const
{
    // The list remembers the order in which plug-ins first appear, which a QHash does not keep.
    // For a.x, b.y, c.x, with P taking x and Q taking y, the result is P with a.x and c.x, then Q
    // with b.y.
    QList<BaseArbeloSystemViewPlugin*> plugins;
    QHash<BaseArbeloSystemViewPlugin*, QList<QUrl>> urlsByPlugin;
    for (const QUrl& url : urls) {
        // Checked ahead of the search, which returns null for an invalid address as well and would
        // lead to the wrong message. Errors are appended to what the caller's list already holds,
        // and the remaining addresses are still handled.
        if (!url.isValid()) {
            errors.append(QStringLiteral("- URL '%1' is invalid").arg(url.toString()));
            continue;
        }
        if (BaseArbeloSystemViewPlugin* plugin = _getSystemViewPluginForUrl(url)) {
            if (!urlsByPlugin.contains(plugin))
                plugins.append(plugin);
            urlsByPlugin[plugin].append(url);
        } else if (url.isLocalFile()) {
            errors.append(QStringLiteral("- File '%1' has an unsupported type").arg(url.toLocalFile()));
        } else {
            errors.append(QStringLiteral("- URL '%1' has an unsupported scheme").arg(url.toString()));
        }
    }
    QList<std::pair<BaseArbeloSystemViewPlugin*, QList<QUrl>>> result;
    for (BaseArbeloSystemViewPlugin* plugin : std::as_const(plugins))
        result.append({plugin, urlsByPlugin.value(plugin)});
    return result;
}

// --- Extensions -------------------------------------------------------------------------------

void PluginManager::openExtension(const QString& extensionUuid, const QVariantList& customArguments,
                                  bool priorityToPrimaryInstance)
{
    openExtensionWith(extensionUuid, nullptr, customArguments, priorityToPrimaryInstance);
}

void PluginManager::openPrimaryExtension(const QString& extensionUuid, const QVariantList& customArguments)
{
    openExtensionWith(extensionUuid, nullptr, customArguments, true);
}

void PluginManager::openExtensionWith(const QString& extensionUuid, QObject* object,
                                      const QVariantList& customArguments, bool priorityToPrimaryInstance)
{
    // All four ways of opening an extension end here. An empty uuid counts as not found, and the
    // caller learns of a failure through the log alone.
    if (AbstractArbeloModulePlugin* extension = getExtensionPlugin(extensionUuid)) {
        extension->openWith(object, customArguments, priorityToPrimaryInstance);
        return;
    }
    qWarning() << "void PluginManager::openExtensionWith(const QString &, QObject *, const QVariantList &, bool)"
               << "warning: extension '" << extensionUuid << "' not found";
}

void PluginManager::openPrimaryExtensionWith(const QString& extensionUuid, QObject* object,
                                             const QVariantList& customArguments)
{
    openExtensionWith(extensionUuid, object, customArguments, true);
}

void PluginManager::onApplicationAboutToQuit()
{
    // Loaded extensions are notified in loading order, including those without a uuid. After
    // unloadPlugins the list is empty and nothing is called, so this has to run before the
    // plug-ins are unloaded.
    for (AbstractArbeloModulePlugin* extension : _extensionPlugins.toList())
        extension->onApplicationAboutToQuit();
}

void PluginManager::onApplicationCrashed()
{
    for (AbstractArbeloModulePlugin* extension : _extensionPlugins.toList())
        extension->onApplicationCrashed();
}

void PluginManager::onApplicationKilled()
{
    for (AbstractArbeloModulePlugin* extension : _extensionPlugins.toList())
        extension->onApplicationKilled();
}

void PluginManager::onSystemSleep()
{
    for (AbstractArbeloModulePlugin* extension : _extensionPlugins.toList())
        extension->onSystemSleep();
}

void PluginManager::onSystemWake()
{
    for (AbstractArbeloModulePlugin* extension : _extensionPlugins.toList())
        extension->onSystemWake();
}
