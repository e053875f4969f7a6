#pragma once

// Commands that keep one class instance in step with the moves and renames of its class's IOs
// and services, the commands that edit the agent-only IOs of one instance, and the deletion of
// the agents an instance remembers having seen on a host.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <utility>

#include "global/ioenums.h"
#include "undoredo/systemdocument/systemview/classinstancecommands.h"
#include "undoredo/systemdocument/systemview/instancecommands.h"

class EncounteredAgentInfo;
class EncounteredAgentsOnHost;
class SystemViewIO;

// The class IO moved from one place to another: the instance's IO follows.
class ClassInstanceIOMovedCommand : public ClassInstanceUndoCommand
{
public:
    ClassInstanceIOMovedCommand(SystemViewClassInstance* instance, IO* io, long long from, long long to,
                                QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _move(_to, _from); }
    void _redo() override { _move(_from, _to); }

private:
    void _move(long long from, long long to);

    IOType::Value _type;
    long long _from;
    long long _to;
};

// Runs before the class IO takes its new name. A running agent that still has an IO of the old
// name keeps it as an agent-only IO; an agent-only IO that already has the new name goes (its
// links with it), since the class IO now stands for it.
class ClassInstanceUpdateIONameCommand : public ClassInstanceUndoCommand
{
public:
    ClassInstanceUpdateIONameCommand(SystemViewClassInstance* instance, IO* io, const QString& name,
                                     QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    IOType::Value _type;
    IOValueType::Value _valueType;
    QString _oldName;
    QString _newName;
    long long _index = 0;
    bool _keptOldIO = false;
    bool _replacedAgentIO = false;
    IOValueType::Value _replacedValueType = IOValueType::UNKNOWN;
};

// Runs before the class service takes its new name: an agent-only service that already has the
// new name goes, and comes back (with its arguments) on undo.
class ClassInstanceUpdateServiceNameCommand : public ClassInstanceUndoCommand
{
public:
    ClassInstanceUpdateServiceNameCommand(SystemViewClassInstance* instance, Service* service, const QString& name,
                                          QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _previousName;
    QString _newName;
    bool _hadAgentService = false;
    QJsonObject _agentServiceJson;
};

// --- Agent-only IOs of one instance ---------------------------------------------------------------

class ClassInstanceAgentIOAddedCommand : public BaseInstanceGeometryWillChangeCommand
{
public:
    ClassInstanceAgentIOAddedCommand(SystemViewClassInstance* instance, IOType::Value type, const QString& name,
                                     IOValueType::Value valueType, long long index, QUndoCommand* parent = nullptr);

protected:
    void _performUndoAction(SystemView* view, SystemViewBaseInstance* instance) override;
    void _performRedoAction(SystemView* view, SystemViewBaseInstance* instance) override;

private:
    IOType::Value _type;
    QString _name;
    IOValueType::Value _valueType;
    long long _index;
};

// The links of the IO are deleted (and restored) by link commands of the same undo step.
class ClassInstanceAgentIORemovedCommand : public ClassInstanceUndoCommand
{
public:
    ClassInstanceAgentIORemovedCommand(SystemViewClassInstance* instance, SystemViewIO* io, long long index,
                                       QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    IOType::Value _type;
    QString _name;
    IOValueType::Value _valueType;
    long long _index;
};

class ClassInstanceAgentIORenameCommand : public ClassInstanceUndoCommand
{
public:
    ClassInstanceAgentIORenameCommand(SystemViewClassInstance* instance, SystemViewIO* io, const QString& name,
                                      QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _rename(_newName, _oldName); }
    void _redo() override { _rename(_oldName, _newName); }

private:
    void _rename(const QString& from, const QString& to);

    IOType::Value _type;
    QString _oldName;
    QString _newName;
};

class ClassInstanceAgentIOChangeTypeCommand : public ClassInstanceUndoCommand
{
public:
    ClassInstanceAgentIOChangeTypeCommand(SystemViewClassInstance* instance, SystemViewIO* io,
                                          IOValueType::Value valueType, QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _set(_oldValueType); }
    void _redo() override { _set(_newValueType); }

private:
    void _set(IOValueType::Value valueType);

    IOType::Value _type;
    QString _name;
    IOValueType::Value _oldValueType;
    IOValueType::Value _newValueType;
};

// The agent-only IO becomes the class IO of that name at the index; undo makes it agent-only again.
class ClassInstanceReplaceAgentIOWithClassIOCommand : public ClassInstanceUndoCommand
{
public:
    ClassInstanceReplaceAgentIOWithClassIOCommand(SystemViewClassInstance* instance, IOType::Value type,
                                                  const QString& name, long long index, QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    IOType::Value _type;
    QString _name;
    long long _index;
};

// --- Agents remembered on hosts -------------------------------------------------------------------

// Forgets one agent an instance remembers on a host; undo remembers it again (under a new uuid,
// which the next redo follows).
class DeleteEncounteredAgentInfo : public ClassInstanceUndoCommand
{
public:
    DeleteEncounteredAgentInfo(SystemViewClassInstance* instance, EncounteredAgentsOnHost* record,
                               EncounteredAgentInfo* info, QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _performAction(true); }
    void _redo() override { _performAction(false); }

private:
    void _performAction(bool undo);

    bool _isAttached;
    QString _hostIpAddress;
    QString _hostName;
    QString _infoUuid;
    QString _commandLine;
    QJsonObject _definitionJson;
};

// Forgets the (empty) record of a host; undo makes an empty record again. An instance that the
// deletion puts back on the editor's machine at once (its controller does so) loses on undo the
// command lines it was given then, unless they were changed meanwhile.
class DeleteEncounteredAgentsOnHost : public ClassInstanceUndoCommand
{
public:
    DeleteEncounteredAgentsOnHost(SystemViewClassInstance* instance, EncounteredAgentsOnHost* record,
                                  QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _performAction(true); }
    void _redo() override { _performAction(false); }

private:
    void _performAction(bool undo);

    bool _isAttached;
    QString _hostIpAddress;
    QString _hostName;
    // Uuid and command line of each command line given back on the editor's machine by the redo.
    QList<std::pair<QString, QString>> _givenBack;
};
