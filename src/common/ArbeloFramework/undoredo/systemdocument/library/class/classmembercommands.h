#pragma once

#include <QJsonObject>
#include <QString>

#include "global/ioenums.h"
#include "undoredo/undoredo.h"

class Class;
class IO;
class Reply;
class Service;
class ServiceArgument;
class ServiceCommon;

// Base of the commands on what a class holds: its IOs, its services, the replies of a service and
// the arguments of a service or of a reply. The command keeps the class's uuid and the names of
// the service and reply, and finds them again at every undo and redo; a missing one is reported
// ("Class <uuid> does not exist in library", "Service <name> ...", "Reply <name> ...") and the
// command gives up.
class ClassMemberCommand : public SystemDocumentUndoCommand
{
public:
    enum class Kind { IO, SERVICE, REPLY, SERVICE_ARGUMENT, REPLY_ARGUMENT };

protected:
    ClassMemberCommand(Kind kind, Class* systemClass, Service* service, Reply* reply, QUndoCommand* parent);

    // Each gives up (after its warning) when it returns null.
    Class* _class(bool warnWithoutDocument);
    Service* _service(Class* systemClass);
    Reply* _reply(Service* service);
    ServiceCommon* _argumentsOwner(Class* systemClass);
    // The IO, service, reply or argument of that name, with the service or reply that holds a
    // reply or an argument in owner. A required one that is missing is reported and the command
    // gives up.
    QObject* _findMember(Class* systemClass, const QString& name, ServiceCommon** owner, bool required);

    Kind _kind;
    QString _classUuid;
    IOType::Value _ioType = IOType::INPUT;
    QString _serviceName;
    QString _replyName;
};

// Adds an IO, a service, a reply or an argument (created empty, or read from JSON whose name is
// the command's), or removes it; redoAdds says which the redo does. An IO read from JSON is linked
// to its detailed type of the library.
class ClassMemberPresenceCommand : public ClassMemberCommand
{
protected:
    ClassMemberPresenceCommand(Kind kind, bool redoAdds, Class* systemClass, Service* service, Reply* reply,
                               const QString& name, QUndoCommand* parent);

    void _undo() override { _redoAdds ? _remove() : _add(); }
    void _redo() override { _redoAdds ? _add() : _remove(); }

    QString _name;
    QJsonObject _json;
    IOValueType::Value _valueType = IOValueType::UNKNOWN;
    long long _index = -1;

private:
    void _add();
    void _remove();

    bool _redoAdds;
};

// Moves an IO, a service, a reply or an argument within its list.
class ClassMemberMoveCommand : public ClassMemberCommand
{
protected:
    ClassMemberMoveCommand(Kind kind, Class* systemClass, Service* service, Reply* reply, long long from,
                           long long to, QUndoCommand* parent);

    void _undo() override { _move(_to, _from); }
    void _redo() override { _move(_from, _to); }

private:
    void _move(long long from, long long to);

    long long _from;
    long long _to;
};

// Renames an IO, a service, a reply or an argument (found by its name before the change).
class ClassMemberRenameCommand : public ClassMemberCommand
{
protected:
    ClassMemberRenameCommand(Kind kind, Class* systemClass, Service* service, Reply* reply, const QString& previous,
                             const QString& name, QUndoCommand* parent);

    void _undo() override { _updateName(_name, _previous); }
    void _redo() override { _updateName(_previous, _name); }

private:
    void _updateName(const QString& from, const QString& to);

    QString _previous;
    QString _name;
};

// Sets the value type of an IO or of an argument.
class ClassMemberValueTypeCommand : public ClassMemberCommand
{
protected:
    ClassMemberValueTypeCommand(Kind kind, Class* systemClass, Service* service, Reply* reply, const QString& name,
                                IOValueType::Value previous, IOValueType::Value value, QUndoCommand* parent);

    void _undo() override { _setValueType(_previous); }
    void _redo() override { _setValueType(_value); }

private:
    void _setValueType(IOValueType::Value value);

    QString _name;
    IOValueType::Value _previous;
    IOValueType::Value _value;
};

// --- IOs ----------------------------------------------------------------------------------------

class AddClassIOCommand : public ClassMemberPresenceCommand
{
public:
    AddClassIOCommand(Class* systemClass, IOType::Value type, const QString& name, IOValueType::Value valueType,
                      long long index, QUndoCommand* parent = nullptr);
};

class AddClassIOFromJsonCommand : public ClassMemberPresenceCommand
{
public:
    AddClassIOFromJsonCommand(Class* systemClass, IOType::Value type, const QString& name, const QJsonObject& json,
                              long long index, QUndoCommand* parent = nullptr);
};

class DuplicateClassIOCommand : public ClassMemberPresenceCommand
{
public:
    DuplicateClassIOCommand(Class* systemClass, IO* io, const QString& name, long long index,
                            QUndoCommand* parent = nullptr);
};

// Undo brings the IO back whole, linked again to its detailed type.
class RemoveClassIOCommand : public ClassMemberPresenceCommand
{
public:
    RemoveClassIOCommand(Class* systemClass, IO* io, long long index, QUndoCommand* parent = nullptr);
};

class MoveClassIOCommand : public ClassMemberMoveCommand
{
public:
    MoveClassIOCommand(Class* systemClass, IO* io, long long from, long long to, QUndoCommand* parent = nullptr);
};

class UpdateClassIONameCommand : public ClassMemberRenameCommand
{
public:
    UpdateClassIONameCommand(Class* systemClass, IO* io, const QString& name, QUndoCommand* parent = nullptr);
};

class UpdateClassIOValueTypeCommand : public ClassMemberValueTypeCommand
{
public:
    UpdateClassIOValueTypeCommand(Class* systemClass, IO* io, IOValueType::Value valueType,
                                  QUndoCommand* parent = nullptr);
};

// --- Services -----------------------------------------------------------------------------------

class AddClassServiceCommand : public ClassMemberPresenceCommand
{
public:
    AddClassServiceCommand(Class* systemClass, const QString& name, long long index, QUndoCommand* parent = nullptr);
};

class AddClassServiceFromJsonCommand : public ClassMemberPresenceCommand
{
public:
    AddClassServiceFromJsonCommand(Class* systemClass, const QString& name, const QJsonObject& json, long long index,
                                   QUndoCommand* parent = nullptr);
};

class DuplicateClassServiceCommand : public ClassMemberPresenceCommand
{
public:
    DuplicateClassServiceCommand(Class* systemClass, Service* service, const QString& name, long long index,
                                 QUndoCommand* parent = nullptr);
};

class RemoveClassServiceCommand : public ClassMemberPresenceCommand
{
public:
    RemoveClassServiceCommand(Class* systemClass, Service* service, long long index, QUndoCommand* parent = nullptr);
};

class MoveClassServiceCommand : public ClassMemberMoveCommand
{
public:
    MoveClassServiceCommand(Class* systemClass, long long from, long long to, QUndoCommand* parent = nullptr);
};

class UpdateClassServiceNameCommand : public ClassMemberRenameCommand
{
public:
    UpdateClassServiceNameCommand(Class* systemClass, Service* service, const QString& name,
                                  QUndoCommand* parent = nullptr);
};

// --- Replies ------------------------------------------------------------------------------------

class AddClassReplyCommand : public ClassMemberPresenceCommand
{
public:
    AddClassReplyCommand(Class* systemClass, Service* service, const QString& name, long long index,
                         QUndoCommand* parent = nullptr);
};

class AddClassReplyFromJsonCommand : public ClassMemberPresenceCommand
{
public:
    AddClassReplyFromJsonCommand(Class* systemClass, Service* service, const QString& name, const QJsonObject& json,
                                 long long index, QUndoCommand* parent = nullptr);
};

class DuplicateClassReplyCommand : public ClassMemberPresenceCommand
{
public:
    DuplicateClassReplyCommand(Class* systemClass, Service* service, Reply* reply, const QString& name,
                               long long index, QUndoCommand* parent = nullptr);
};

class RemoveClassReplyCommand : public ClassMemberPresenceCommand
{
public:
    RemoveClassReplyCommand(Class* systemClass, Service* service, Reply* reply, long long index,
                            QUndoCommand* parent = nullptr);
};

class MoveClassReplyCommand : public ClassMemberMoveCommand
{
public:
    MoveClassReplyCommand(Class* systemClass, Service* service, long long from, long long to,
                          QUndoCommand* parent = nullptr);
};

class UpdateClassReplyNameCommand : public ClassMemberRenameCommand
{
public:
    UpdateClassReplyNameCommand(Class* systemClass, Service* service, Reply* reply, const QString& name,
                                QUndoCommand* parent = nullptr);
};

// --- Arguments of services and replies ----------------------------------------------------------

class AddClassArgumentToServiceCommand : public ClassMemberPresenceCommand
{
public:
    AddClassArgumentToServiceCommand(Class* systemClass, Service* service, const QString& name,
                                     IOValueType::Value valueType, long long index, QUndoCommand* parent = nullptr);
};

class AddClassArgumentToServiceFromJsonCommand : public ClassMemberPresenceCommand
{
public:
    AddClassArgumentToServiceFromJsonCommand(Class* systemClass, Service* service, const QString& name,
                                             const QJsonObject& json, long long index, QUndoCommand* parent = nullptr);
};

class AddClassArgumentToReplyCommand : public ClassMemberPresenceCommand
{
public:
    AddClassArgumentToReplyCommand(Class* systemClass, Service* service, Reply* reply, const QString& name,
                                   IOValueType::Value valueType, long long index, QUndoCommand* parent = nullptr);
};

class AddClassArgumentToReplyFromJsonCommand : public ClassMemberPresenceCommand
{
public:
    AddClassArgumentToReplyFromJsonCommand(Class* systemClass, Service* service, Reply* reply, const QString& name,
                                           const QJsonObject& json, long long index, QUndoCommand* parent = nullptr);
};

class DuplicateClassServiceArgumentCommand : public ClassMemberPresenceCommand
{
public:
    DuplicateClassServiceArgumentCommand(Class* systemClass, Service* service, ServiceArgument* argument,
                                         const QString& name, long long index, QUndoCommand* parent = nullptr);
};

class DuplicateClassReplyArgumentCommand : public ClassMemberPresenceCommand
{
public:
    DuplicateClassReplyArgumentCommand(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument,
                                       const QString& name, long long index, QUndoCommand* parent = nullptr);
};

// Both removals keep the argument's JSON: undo brings back what the class type adds to it (its
// description) along with its name and value type.
class RemoveClassArgumentFromServiceCommand : public ClassMemberPresenceCommand
{
public:
    RemoveClassArgumentFromServiceCommand(Class* systemClass, Service* service, ServiceArgument* argument,
                                          long long index, QUndoCommand* parent = nullptr);
};

class RemoveClassArgumentFromReplyCommand : public ClassMemberPresenceCommand
{
public:
    RemoveClassArgumentFromReplyCommand(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument,
                                        long long index, QUndoCommand* parent = nullptr);
};

class MoveClassServiceArgumentCommand : public ClassMemberMoveCommand
{
public:
    MoveClassServiceArgumentCommand(Class* systemClass, Service* service, long long from, long long to,
                                    QUndoCommand* parent = nullptr);
};

class MoveClassReplyArgumentCommand : public ClassMemberMoveCommand
{
public:
    MoveClassReplyArgumentCommand(Class* systemClass, Service* service, Reply* reply, long long from, long long to,
                                  QUndoCommand* parent = nullptr);
};

class UpdateClassServiceArgumentNameCommand : public ClassMemberRenameCommand
{
public:
    UpdateClassServiceArgumentNameCommand(Class* systemClass, Service* service, ServiceArgument* argument,
                                          const QString& name, QUndoCommand* parent = nullptr);
};

class UpdateClassReplyArgumentNameCommand : public ClassMemberRenameCommand
{
public:
    UpdateClassReplyArgumentNameCommand(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument,
                                        const QString& name, QUndoCommand* parent = nullptr);
};

class UpdateClassServiceArgumentValueTypeCommand : public ClassMemberValueTypeCommand
{
public:
    UpdateClassServiceArgumentValueTypeCommand(Class* systemClass, Service* service, ServiceArgument* argument,
                                               IOValueType::Value valueType, QUndoCommand* parent = nullptr);
};

class UpdateClassReplyArgumentValueTypeCommand : public ClassMemberValueTypeCommand
{
public:
    UpdateClassReplyArgumentValueTypeCommand(Class* systemClass, Service* service, Reply* reply,
                                             ServiceArgument* argument, IOValueType::Value valueType,
                                             QUndoCommand* parent = nullptr);
};
