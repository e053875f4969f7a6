#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantMap>

#include "base/ZkCustomItemListModel.h"
#include "document/system/conflict.h"
#include "plugins/arbelomodule.h"

class EncounteredAgentInfo;
class RunningAgentInfo;
class SystemViewClassInstance;

// The controller of one conflicts window: the conflicts of one class instance with one running
// agent (references into the instance's registry, which owns them), how many are ticked, and
// applying the ticked ones to the library class as one undo step.
class ConflictsModule : public ArbeloModule
{
    Q_OBJECT
    Q_PROPERTY(bool canApplyToLibrary READ canApplyToLibrary NOTIFY canApplyToLibraryChanged)
    Q_PROPERTY(SystemViewClassInstance* instance READ instance NOTIFY instanceChanged)
    Q_PROPERTY(RunningAgentInfo* runningAgentInfo READ runningAgentInfo NOTIFY runningAgentInfoChanged)
    Q_PROPERTY(EncounteredAgentInfo* encounteredAgentInfo READ encounteredAgentInfo NOTIFY encounteredAgentInfoChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* conflicts READ conflicts CONSTANT)

public:
    static const QUrl CONFLICTS_VERSION_URL;
    static const QUrl CONFLICTS_DESCRIPTION_URL;
    static const QUrl CONFLICTS_IOA_URL;
    static const QUrl CONFLICTS_REPLY_ARGUMENT_URL;
    static const QUrl CONFLICTS_SERVICE_ARGUMENT_URL;
    static const QUrl CONFLICTS_SERVICE_URL;
    static const QUrl CONFLICTS_REPLY_URL;

    explicit ConflictsModule(QObject* parent = nullptr);
    ~ConflictsModule() override;

    bool canApplyToLibrary() const { return _canApplyToLibrary; }
    SystemViewClassInstance* instance() const;
    RunningAgentInfo* runningAgentInfo() const;
    EncounteredAgentInfo* encounteredAgentInfo() const;
    AbstractZkCustomItemListModel* conflicts() { return &_conflicts; }
    QList<Conflict*> conflictsList() const { return _conflicts.toList(); }
    int countConflictToApply() const { return _countConflictToApply; }

    // `object`: the class instance; `customArguments`: the running agent, alone. Anything else
    // leaves the window empty (logged).
    void onOpened(QObject* object, const QVariantList& customArguments) override;

    // Applies every ticked conflict, in list order, inside the macro "Apply conflicts to Library".
    Q_INVOKABLE void applyToLibrary();
    Q_INVOKABLE QUrl getBlockUrlForConflict(Conflict* conflict) const;

Q_SIGNALS:
    void canApplyToLibraryChanged();
    void instanceChanged();
    void runningAgentInfoChanged();
    void encounteredAgentInfoChanged();

private Q_SLOTS:
    // The followed objects' destruction: the reference already reads null.
    void _oninstanceDestroyed(QObject*);
    void _onrunningAgentInfoDestroyed(QObject*);
    void _onencounteredAgentInfoDestroyed(QObject*);
    void _applyConflictChanged(bool value);
    void _refresh();

private:
    void _setinstance(SystemViewClassInstance* value);
    void _setrunningAgentInfo(RunningAgentInfo* value);
    void _setencounteredAgentInfo(EncounteredAgentInfo* value);
    void _fillConflicts();
    void _updateCanApply();

    bool _canApplyToLibrary = false;
    QPointer<QObject> _instance;
    QPointer<QObject> _runningAgentInfo;
    QPointer<QObject> _encounteredAgentInfo;
    ZkCustomItemListModel<Conflict> _conflicts;
    int _countConflictToApply = 0;
};

// A QML item that builds its one content item from a QML file (`source`), anchored to fill it;
// its height follows the content's implicit height.
class ConflictView : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setsource NOTIFY sourceChanged)
    Q_PROPERTY(QQuickItem* item READ item NOTIFY itemChanged)

public:
    explicit ConflictView(QQuickItem* parent = nullptr);

    QUrl source() const { return _source; }
    void setsource(const QUrl& source);
    QQuickItem* item() const { return _item; }

Q_SIGNALS:
    void sourceChanged();
    void itemChanged();

protected:
    virtual QVariantMap _initialProperties() const { return {}; }
    void componentComplete() override;

private Q_SLOTS:
    void _onitemDestroyed(QObject*);
    void _onItemHeightChanged();

private:
    void _createItem();
    void _clearItem();
    QQuickItem* _createItemFromUrl(const QUrl& url);

    QUrl _source;
    QPointer<QQuickItem> _item;
};

// Shows one conflict: its content item receives the module and the conflict.
class BaseConflictContainer : public ConflictView
{
    Q_OBJECT
    Q_PROPERTY(ConflictsModule* conflictsModule READ conflictsModule WRITE setconflictsModule NOTIFY conflictsModuleChanged)
    Q_PROPERTY(Conflict* conflict READ conflict WRITE setconflict NOTIFY conflictChanged)

public:
    explicit BaseConflictContainer(QQuickItem* parent = nullptr);

    ConflictsModule* conflictsModule() const { return _conflictsModule; }
    void setconflictsModule(ConflictsModule* value);
    Conflict* conflict() const { return _conflict; }
    void setconflict(Conflict* value);

Q_SIGNALS:
    void conflictsModuleChanged();
    void conflictChanged();

protected:
    QVariantMap _initialProperties() const override;

private Q_SLOTS:
    void _onconflictsModuleDestroyed(QObject*);
    void _onConflictDestroyed();

private:
    QPointer<ConflictsModule> _conflictsModule;
    QPointer<Conflict> _conflict;
};
