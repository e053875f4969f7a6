#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "base/ZkCustomItemListModel.h"
#include "document/documentproperties.h"
#include "document/system/class.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewservice.h"

class Conflict;
class EncounteredAgentInfo;
class SystemViewClassInstance;

// An instance of a library class in a view: the class's inputs, outputs and services, the running
// agents attached to it (owned), and the conflicts of each running agent with the class (owned).
// It is an agent when its class makes its instances agents by default (setisAgent toggles it).
class SystemViewClassInstance : public SystemViewBaseGroupInstance
{
    Q_OBJECT
    ZK_CPP_PROPERTY(Class*, systemClass)
    Q_PROPERTY(bool isAgent READ isAgent NOTIFY isAgentChanged)
    Q_PROPERTY(bool hasConflicts READ hasConflicts NOTIFY hasConflictsChanged)
    Q_PROPERTY(AbstractZkCustomItemListModel* services READ servicesModel CONSTANT)

public:
    SystemViewClassInstance(const QString& uuid, Class* systemClass, QObject* parent = nullptr);
    ~SystemViewClassInstance() override;

    Class* classObject() const { return _systemClass; }
    bool isRoot() const override { return false; }
    bool isAgent() const override { return _isAgent; }
    void setisAgent(bool value);
    bool _hasRunningAgentsInfo() const override { return !_runningAgents.isEmpty(); }
    bool canHaveInstances() const override { return _systemClass && _systemClass->instanceCanHaveChildren(); }

    QList<SystemViewIO*> inputs() const { return _inputs.toList(); }
    QList<SystemViewIO*> outputs() const { return _outputs.toList(); }
    QList<SystemViewService*> services() const { return _services.toList(); }
    AbstractZkCustomItemListModel* servicesModel() { return &_services; }
    SystemViewIO* getIO(IOType::Value type, const QString& name) const;
    SystemViewBaseIO* getIO(SystemViewIOSubType::Value subType, const QString& name, bool fallback) const override;
    SystemViewService* getService(const QString& name) const;

    // Shows the class IO of that name on the instance (at index, -1 at the end), or turns an
    // agent-only IO of that name into it; undone by classIOHidden.
    SystemViewIO* showClassIO(IOType::Value type, const QString& name, qlonglong index);
    // Removes the instance IO that mirrors the class IO (returns its position, -1 when none).
    qlonglong hideClassIO(IO* io);
    void addService(const QString& name, qlonglong index = -1);
    void removeService(const QString& name);

    QList<RunningAgentInfo*> runningAgents() const { return _runningAgents; }
    QList<RunningAgentInfo*> runningAgentsInfo() const { return _runningAgents; }
    void addRunningAgent(RunningAgentInfo* agent);
    void removeRunningAgent(RunningAgentInfo* agent);

    void registerConflicts(const QString& agentUuid, const QList<Conflict*>& conflicts);
    void clearConflictsForAgent(const QString& agentUuid);
    QList<Conflict*> conflictsOfAgent(const QString& agentUuid) const { return _conflicts.value(agentUuid); }
    bool hasConflicts() const;
    int agentsCountWithConflicts() const;

Q_SIGNALS:
    void hasConflictsChanged();
    void agentsCountWithConflictsChanged();
    void isAgentToggled(bool oldValue, bool newValue);
    void startAgentRequested(EncounteredAgentInfo* agentInfo);
    void stopAgentRequested(RunningAgentInfo* agentInfo);

protected:
    void _startResize(QQuickItem::TransformOrigin) override {}
    void _resize(QQuickItem::TransformOrigin, double, double, double, double) override {}
    void _finishResize(QQuickItem::TransformOrigin) override {}
    bool _fitToContent() override { return false; }

private:
    ZkCustomItemListModel<SystemViewIO>* _list(IOType::Value type);

    bool _isAgent = false;
    ZkCustomItemListModel<SystemViewIO> _inputs;
    ZkCustomItemListModel<SystemViewIO> _outputs;
    ZkCustomItemListModel<SystemViewService> _services;
    QList<RunningAgentInfo*> _runningAgents;
    QHash<QString, QList<Conflict*>> _conflicts;
};
