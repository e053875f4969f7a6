#pragma once

#include "abstractmodule.h"
#include "base/ZkSortFilterProxyModel.h"

// The plug-in framework among the framework's modules: its QML types, the plug-in manager
// singleton, and the application's life cycle passed on to the extensions.
class PluginsModule : public AbstractModule
{
public:
    void registerQmlTypes() override;
    void onApplicationAboutToQuit() override;
    void onApplicationCrashed() override;
    void onApplicationKilled() override;
    void onSystemSleep() override;
    void onSystemWake() override;
    void onApplicationStateChanged(Qt::ApplicationState state) override { Q_UNUSED(state) }
};

// The extensions of the extensions menu, by label (case ignored).
class QmlSortFilterArbeloModulePluginsInModulesMenu : public ZkSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit QmlSortFilterArbeloModulePluginsInModulesMenu(QObject* parent = nullptr);

protected:
    bool filterAccepts(QObject* item, int sourceRow) const override;
    bool isLessThan(QObject* left, int leftSourceRow, QObject* right, int rightSourceRow) const override;
};

// The system-view plug-ins of the toolbar, of one group or of all groups, by their index in the
// group and then by name (case ignored).
class QmlSortFilterArbeloSystemViewPluginsInToolbar : public ZkSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(bool allGroups READ allGroups WRITE setallGroups NOTIFY allGroupsChanged)
    Q_PROPERTY(unsigned int group READ group WRITE setgroup NOTIFY groupChanged)

public:
    explicit QmlSortFilterArbeloSystemViewPluginsInToolbar(QObject* parent = nullptr);

    bool allGroups() const { return _allGroups; }
    void setallGroups(bool value);
    unsigned int group() const { return _group; }
    void setgroup(unsigned int value);

Q_SIGNALS:
    void allGroupsChanged();
    void groupChanged();

protected:
    bool filterAccepts(QObject* item, int sourceRow) const override;
    bool isLessThan(QObject* left, int leftSourceRow, QObject* right, int rightSourceRow) const override;

private:
    bool _allGroups = false;
    unsigned int _group = 0;
};
