#include "plugins/pluginsmodule.h"

#include <QJSEngine>
#include <QtQml>

#include "plugins/arbelomodule.h"
#include "plugins/arbelomoduleplugin.h"
#include "plugins/arbelomodulewindows.h"
#include "plugins/pluginmanager.h"

namespace {
const char* const PLUGINS_QML_URI = "RuvideviArbelo";
const char* const PLUGINS_ARBELO_QML_URI = "Arbelo";
const QString PLUGINS_INTERNAL_CLASS = QStringLiteral("Internal class");
} // namespace

void PluginsModule::registerQmlTypes()
{
    qmlRegisterSingletonType<PluginManager>(PLUGINS_QML_URI, 1, 0, "PluginManager", &PluginManager::qmlSingleton);
    qmlRegisterUncreatableType<AbstractArbeloModulePlugin>(PLUGINS_QML_URI, 1, 0, "AbstractArbeloModulePlugin",
                                                           PLUGINS_INTERNAL_CLASS);
    qmlRegisterUncreatableType<ArbeloModule>(PLUGINS_QML_URI, 1, 0, "ArbeloModule", PLUGINS_INTERNAL_CLASS);
    qmlRegisterUncreatableType<ArbeloModulePlugin>(PLUGINS_QML_URI, 1, 0, "ArbeloModulePlugin", PLUGINS_INTERNAL_CLASS);
    qmlRegisterUncreatableType<ArbeloModuleQuickWindow>(PLUGINS_QML_URI, 1, 0, "ArbeloModuleQuickWindow",
                                                        PLUGINS_INTERNAL_CLASS);
    qmlRegisterType<ArbeloModuleItem>(PLUGINS_QML_URI, 1, 0, "ArbeloModuleItem");
    qmlRegisterType<QmlSortFilterArbeloModulePluginsInModulesMenu>(PLUGINS_QML_URI, 1, 0,
                                                                   "SortFilterModulePluginsInModulesMenu");
    qmlRegisterSingletonType<ArbeloLibraryPluginType>(PLUGINS_ARBELO_QML_URI, 1, 0, "ArbeloLibraryPluginType",
                                                      &ArbeloLibraryPluginType::qmlSingleton);
    qmlRegisterUncreatableType<BaseArbeloLibraryPlugin>(PLUGINS_ARBELO_QML_URI, 1, 0, "BaseArbeloLibraryPlugin",
                                                        PLUGINS_INTERNAL_CLASS);
    qmlRegisterSingletonType<ArbeloSystemViewPluginType>(PLUGINS_ARBELO_QML_URI, 1, 0, "ArbeloSystemViewPluginType",
                                                         &ArbeloSystemViewPluginType::qmlSingleton);
    qmlRegisterUncreatableType<BaseArbeloSystemViewPlugin>(PLUGINS_ARBELO_QML_URI, 1, 0, "BaseArbeloSystemViewPlugin",
                                                           PLUGINS_INTERNAL_CLASS);
    qmlRegisterUncreatableType<ArbeloSystemViewClassPlugin>(PLUGINS_ARBELO_QML_URI, 1, 0,
                                                            "ArbeloSystemViewClassPlugin", PLUGINS_INTERNAL_CLASS);
    qmlRegisterUncreatableType<ArbeloSystemViewToolPlugin>(PLUGINS_ARBELO_QML_URI, 1, 0, "ArbeloSystemViewToolPlugin",
                                                           PLUGINS_INTERNAL_CLASS);
    qmlRegisterType<QmlSortFilterArbeloSystemViewPluginsInToolbar>(PLUGINS_ARBELO_QML_URI, 1, 0,
                                                                   "SortFilterArbeloSystemViewPluginsInToolbar");
}

void PluginsModule::onApplicationAboutToQuit()
{
    PluginManager::instance()->onApplicationAboutToQuit();
}

void PluginsModule::onApplicationCrashed()
{
    PluginManager::instance()->onApplicationCrashed();
}

void PluginsModule::onApplicationKilled()
{
    PluginManager::instance()->onApplicationKilled();
}

void PluginsModule::onSystemSleep()
{
    PluginManager::instance()->onSystemSleep();
}

void PluginsModule::onSystemWake()
{
    PluginManager::instance()->onSystemWake();
}

// --- Extensions menu ----------------------------------------------------------------------------

QmlSortFilterArbeloModulePluginsInModulesMenu::QmlSortFilterArbeloModulePluginsInModulesMenu(QObject* parent)
    : ZkSortFilterProxyModel(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
}

bool QmlSortFilterArbeloModulePluginsInModulesMenu::filterAccepts(QObject* item, int sourceRow) const
{
    Q_UNUSED(sourceRow);
    auto* plugin = qobject_cast<AbstractArbeloModulePlugin*>(item);
    return plugin && plugin->isInModulesMenu();
}

bool QmlSortFilterArbeloModulePluginsInModulesMenu::isLessThan(QObject* left, int leftSourceRow, QObject* right,
                                                               int rightSourceRow) const
{
    auto* a = qobject_cast<AbstractArbeloModulePlugin*>(left);
    auto* b = qobject_cast<AbstractArbeloModulePlugin*>(right);
    if (!a || !b)
        return leftSourceRow < rightSourceRow;
    return QString::compare(a->modulesMenuLabel(), b->modulesMenuLabel(), Qt::CaseInsensitive) < 0;
}

// --- System-view toolbar ------------------------------------------------------------------------

QmlSortFilterArbeloSystemViewPluginsInToolbar::QmlSortFilterArbeloSystemViewPluginsInToolbar(QObject* parent)
    : ZkSortFilterProxyModel(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
}

void QmlSortFilterArbeloSystemViewPluginsInToolbar::setallGroups(bool value)
{
    if (_allGroups == value)
        return;
    _allGroups = value;
    invalidateFilter();
    Q_EMIT allGroupsChanged();
}

void QmlSortFilterArbeloSystemViewPluginsInToolbar::setgroup(unsigned int value)
{
    if (_group == value)
        return;
    _group = value;
    invalidateFilter();
    Q_EMIT groupChanged();
}

bool QmlSortFilterArbeloSystemViewPluginsInToolbar::filterAccepts(QObject* item, int sourceRow) const
{
    Q_UNUSED(sourceRow);
    auto* plugin = qobject_cast<BaseArbeloSystemViewPlugin*>(item);
    if (!plugin || !plugin->isInToolbar())
        return false;
    return _allGroups || plugin->toolbarGroup() == _group;
}

bool QmlSortFilterArbeloSystemViewPluginsInToolbar::isLessThan(QObject* left, int leftSourceRow, QObject* right,
                                                               int rightSourceRow) const
{
    auto* a = qobject_cast<BaseArbeloSystemViewPlugin*>(left);
    auto* b = qobject_cast<BaseArbeloSystemViewPlugin*>(right);
    if (!a || !b)
        return leftSourceRow < rightSourceRow;
    if (a->toolbarIndexInGroup() != b->toolbarIndexInGroup())
        return a->toolbarIndexInGroup() < b->toolbarIndexInGroup();
    return QString::compare(a->name(), b->name(), Qt::CaseInsensitive) < 0;
}
