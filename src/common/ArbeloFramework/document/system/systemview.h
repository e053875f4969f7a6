#pragma once

#include <QFlags>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "base/ZkCustomItemListModel.h"
#include "document/documentproperties.h"
#include "document/system/class.h"
#include "document/system/runningagentinfo.h"

class Conflict;
class SystemViewClassInstance;

// Reasons why instances of a view cannot be deleted.
enum class CanDeleteSystemViewInstanceFlag {
    NOT_A_CLASS_GROUP_OR_TOOL_INSTANCE = 1,
    ROOT_INSTANCE = 2,
    CLASS_INSTANCE_HAS_RUNNING_AGENTS = 4,
    GROUP_CONTAINS_RUNNING_AGENTS = 8,
};
Q_DECLARE_FLAGS(CanDeleteSystemViewInstanceFlags, CanDeleteSystemViewInstanceFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(CanDeleteSystemViewInstanceFlags)

// An input or output of a class instance: it mirrors an IO of the instance's class, or exists only
// on the running agent (no class IO).
class SystemViewIO : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    ZK_CPP_PROPERTY(IO*, io)

public:
    SystemViewIO(SystemViewClassInstance* instance, IOType::Value type, const QString& name, IO* io);

    QString name() const { return _name; }
    IOType::Value type() const { return _type; }
    SystemViewClassInstance* instance() const { return _instance; }

private:
    SystemViewClassInstance* _instance;
    IOType::Value _type;
    QString _name;
};

// A link of a view from an output to an input.
class SystemViewLink : public QObject
{
    Q_OBJECT

public:
    SystemViewLink(const QString& uuid, SystemViewIO* source, SystemViewIO* destination, QObject* parent = nullptr);

    QString uuid() const { return _uuid; }
    SystemViewIO* source() const { return _source; }
    SystemViewIO* destination() const { return _destination; }

private:
    QString _uuid;
    SystemViewIO* _source;
    SystemViewIO* _destination;
};

// A group of instances of a view (the view's root is one); it owns its children.
class SystemViewGroupInstance : public QObject
{
    Q_OBJECT

public:
    explicit SystemViewGroupInstance(const QString& uuid, QObject* parent = nullptr);

    QString uuid() const { return _uuid; }
    QList<SystemViewGroupInstance*> children() const { return _children; }
    void addChild(SystemViewGroupInstance* child);
    void removeChild(SystemViewGroupInstance* child);
    // Whether the group or an instance below it has running agents.
    bool containsRunningAgents() const;
    virtual bool hasRunningAgents() const { return false; }

private:
    QString _uuid;
    QList<SystemViewGroupInstance*> _children;
};

// A service of a class instance; it may own a service that exists only on a running agent.
class SystemViewClassInstanceService : public QObject
{
    Q_OBJECT

public:
    SystemViewClassInstanceService(const QString& name, Service* agentOnlyService, QObject* parent = nullptr);
    ~SystemViewClassInstanceService() override;

    QString name() const { return _name; }
    Service* agentOnlyService() const { return _agentOnlyService; }

private:
    QString _name;
    Service* _agentOnlyService;
};

// An instance of a library class in a view: the class's inputs, outputs and services, the running
// agents attached to it (owned), and the conflicts of each running agent with the class (owned).
class SystemViewClassInstance : public SystemViewGroupInstance
{
    Q_OBJECT
    ZK_CPP_PROPERTY(Class*, systemClass)
    Q_PROPERTY(bool hasConflicts READ hasConflicts NOTIFY hasConflictsChanged)

public:
    SystemViewClassInstance(const QString& uuid, Class* systemClass, QObject* parent = nullptr);
    ~SystemViewClassInstance() override;

    QList<SystemViewIO*> inputs() const { return _inputs.toList(); }
    QList<SystemViewIO*> outputs() const { return _outputs.toList(); }
    QList<SystemViewClassInstanceService*> services() const { return _services.toList(); }
    SystemViewIO* getIO(IOType::Value type, const QString& name) const;
    SystemViewClassInstanceService* getService(const QString& name) const;

    // Shows the class IO of that name on the instance (at index, -1 at the end), or turns an
    // agent-only IO of that name into it; undone by classIOHidden.
    SystemViewIO* showClassIO(IOType::Value type, const QString& name, qlonglong index);
    // Removes the instance IO that mirrors the class IO (returns its position, -1 when none).
    qlonglong hideClassIO(IO* io);
    void addService(const QString& name, qlonglong index = -1);
    void removeService(const QString& name);

    QList<RunningAgentInfo*> runningAgents() const { return _runningAgents; }
    void addRunningAgent(RunningAgentInfo* agent);
    void removeRunningAgent(RunningAgentInfo* agent);
    bool hasRunningAgents() const override { return !_runningAgents.isEmpty(); }

    void registerConflicts(const QString& agentUuid, const QList<Conflict*>& conflicts);
    void clearConflictsForAgent(const QString& agentUuid);
    QList<Conflict*> conflictsOfAgent(const QString& agentUuid) const { return _conflicts.value(agentUuid); }
    bool hasConflicts() const;
    int agentsCountWithConflicts() const;

Q_SIGNALS:
    void hasConflictsChanged();
    void agentsCountWithConflictsChanged();

private:
    ZkCustomItemListModel<SystemViewIO>* _list(IOType::Value type);

    ZkCustomItemListModel<SystemViewIO> _inputs;
    ZkCustomItemListModel<SystemViewIO> _outputs;
    ZkCustomItemListModel<SystemViewClassInstanceService> _services;
    QList<RunningAgentInfo*> _runningAgents;
    QHash<QString, QList<Conflict*>> _conflicts;
};

// One system view: its tree of instances under a root group, and its links (owned).
class SystemView : public QObject
{
    Q_OBJECT
    ARBELO_QML_READONLY_PROPERTY(QString, name)

public:
    SystemView(const QString& uuid, const QString& name, QObject* parent = nullptr);
    ~SystemView() override;

    QString uuid() const { return _uuid; }
    SystemViewGroupInstance* rootInstance() const { return _root; }

    SystemViewClassInstance* createClassInstance(Class* systemClass, SystemViewGroupInstance* parentGroup = nullptr);
    SystemViewClassInstance* getClassInstance(const QString& uuid) const;
    SystemViewLink* createLink(SystemViewIO* source, SystemViewIO* destination);
    SystemViewLink* getLink(const QString& uuid) const;
    // Takes the link out of the view; the caller owns it.
    void takeLink(SystemViewLink* link);
    void addLink(SystemViewLink* link);
    QList<SystemViewLink*> links() const { return _links; }

    QList<SystemViewClassInstance*> getAllInstancesOfClass(Class* systemClass) const;
    QList<SystemViewLink*> getLinksForInstanceIO(SystemViewIO* io) const;
    bool canDeleteClassInstances(const QList<SystemViewClassInstance*>& instances,
                                 CanDeleteSystemViewInstanceFlags* flags) const;

private:
    QString _uuid;
    SystemViewGroupInstance* _root;
    QList<SystemViewLink*> _links;
};
