#pragma once

#include <QJsonObject>
#include <QString>

#include "document/system/systemviewbaseinstance.h"
#include "global/ioenums.h"
#include "undoredo/systemdocument/systemview/instancecommands.h"
#include "undoredo/undoredo.h"

class SystemViewIO;

class IO;
class Service;
class SystemView;
class SystemViewClassInstance;

// Base of the commands on one class instance: keeps the uuids of its view and of the instance.
class ClassInstanceUndoCommand : public SystemDocumentUndoCommand
{
protected:
    explicit ClassInstanceUndoCommand(SystemViewClassInstance* instance, QUndoCommand* parent = nullptr);

    // The instance, or null after a warning (`notClassInstance` when the uuid names an instance
    // of another kind).
    SystemViewClassInstance* _instance(const char* notClassInstance = "is not a class instance") const;
    // The same, the command giving up (obsolete from then on) when it is gone.
    SystemViewClassInstance* _instanceOrGiveUp(const char* notClassInstance = "is not a class instance");
    // `io`, or null after a warning naming the missing IO, the command giving up.
    SystemViewIO* _ioOrGiveUp(SystemViewIO* io, IOType::Value type, const QString& name);
    // An agent-only service rebuilt from its JSON (name and arguments): the class item of that
    // name takes it as its own, or it is added.
    static void _restoreAgentService(SystemViewClassInstance* instance, const QString& name, const QJsonObject& json);

    QString _viewUuid;
    QString _instanceUuid;
};

// Whether the instance has a class; when not, after "Instance ... does not reference a valid class".
bool s_classinstancecommands_hasClass(SystemViewClassInstance* instance);
// The IO of that kind and name of the instance's class, or null after a warning naming what is
// missing: the class, or its IO ("Class ... does not have an input named ...").
IO* s_classinstancecommands_getClassIO(SystemViewClassInstance* instance, IOType::Value type, const QString& name);
// "Instance ... does not have an input (output) named ...".
void s_classinstancecommands_warnMissingIO(const QString& instanceUuid, IOType::Value type, const QString& name);

// Shows a class IO on the instance (an agent-only IO of that name becomes the class IO). The
// instance may grow to hold the new row: undo puts back the rectangles the first redo changed.
class ClassInstanceClassIOAddedCommand : public BaseInstanceGeometryWillChangeCommand
{
public:
    ClassInstanceClassIOAddedCommand(SystemViewClassInstance* instance, IOType::Value type, const QString& name,
                                     long long index, QUndoCommand* parent = nullptr);

protected:
    void _performUndoAction(SystemView* view, SystemViewBaseInstance* instance) override;
    void _performRedoAction(SystemView* view, SystemViewBaseInstance* instance) override;

private:
    IOType::Value _type;
    QString _name;
    long long _index;
    bool _wasAgentOnly = false;
};

// Removes the instance IO that mirrors a class IO (it stays as an agent-only IO while a running
// agent of the instance has it).
class ClassInstanceClassIORemovedCommand : public ClassInstanceUndoCommand
{
public:
    ClassInstanceClassIORemovedCommand(SystemViewClassInstance* instance, IO* io, long long index,
                                       QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    IOType::Value _type;
    QString _name;
    long long _index;
    long long _position = -1;
    bool _keptForAgent = false;
};

// The class gained a service. An agent-only service of that name becomes the class's; undo makes
// it agent-only again with the arguments it had at the redo.
class ClassInstanceServiceAddedCommand : public ClassInstanceUndoCommand
{
public:
    ClassInstanceServiceAddedCommand(SystemViewClassInstance* instance, const QString& name,
                                     QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _name;
    bool _wasAgentService = false;
    QJsonObject _agentServiceJson;
};

class ClassInstanceServiceRemovedCommand : public ClassInstanceUndoCommand
{
public:
    ClassInstanceServiceRemovedCommand(SystemViewClassInstance* instance, Service* service,
                                       QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _name;
    long long _position = -1;
};
