/*
 * Declares the undo commands for packages and classes of the open library, built so that a command
 * can outlive the objects it was made from. Constructors take pointers to live elements, while the
 * fields hold only copies: uuids, names, indexes, enum values and JSON. The commands on members of
 * a class share a base that finds the class, service and argument owner again, and their _undo and
 * _redo are either a removal paired with a JSON load or one setter called with the old or the new
 * value. The argument commands exist once for both kinds of owner, and thin subclasses fix whether
 * a reply is involved.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include "global/ioenums.h"
#include "undoredo/undoredo.h"

// Forward declarations are enough because the header uses these types only through pointers. Code
// that calls their methods includes the full definitions.
class Class;
class IO;
class PackageOrClass;
class Reply;
class Service;
class ServiceArgument;
class ServiceCommon;

// Base of the commands on one class of the open document's library: keeps the class's uuid and
// finds the class again at every undo and redo.
class ClassUndoCommand : public SystemDocumentUndoCommand
{
protected:
    // Reads the uuid at once, so systemClass must not be null. The service and reply names stay
    // empty until a derived constructor fills them in.
    explicit ClassUndoCommand(Class* systemClass, QUndoCommand* parent = nullptr);

    // The class, or null after a warning ("No current document", "Class <uuid> does not exist in
    // library").
    Class* _class() const;
    // The service of the class (null after a warning), and the reply of that service when
    // replyName is not empty: the owner of arguments.
    Service* _service(Class* systemClass) const;
    // Unlike the two lookups above it, this one depends on both stored names, so they have to be
    // set before the first redo.
    ServiceCommon* _argumentsOwner(Class* systemClass) const;

    // The only link back to the class. It stays valid when the class object is replaced by another
    // with the same uuid.
    QString _classUuid;
    // Set by the service, reply and argument commands. The IO commands leave it empty and never
    // call _service().
    QString _serviceName;
    // Set only by the argument commands, and empty when the argument belongs to the service
    // itself.
    QString _replyName;
};

// Derives directly from the general command, not from the class base, because its target may be a
// package, which that base cannot find.
class UpdatePackageOrClassVersionCommand : public SystemDocumentUndoCommand
{
public:
    UpdatePackageOrClassVersionCommand(PackageOrClass* packageOrClass, const QString& version,
                                       QUndoCommand* parent = nullptr);

protected:
    // Both directions go through _set(), so undo and redo cannot differ in how they find the
    // element.
    void _undo() override { _set(_previous); }
    void _redo() override { _set(_value); }

private:
    void _set(const QString& value);
    QString _uuid;
    // Kept beside the uuid because packages and classes are looked up by different library calls.
    bool _isPackage;
    QString _value;
    // Read from the element in the constructor, so the command has to be built before the new
    // value is applied.
    QString _previous;
};

// Twin of the version command: the same lookup and the same pair of values, applied to the
// description.
class UpdatePackageOrClassDescriptionCommand : public SystemDocumentUndoCommand
{
public:
    UpdatePackageOrClassDescriptionCommand(PackageOrClass* packageOrClass, const QString& description,
                                           QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _set(_previous); }
    void _redo() override { _set(_value); }

private:
    void _set(const QString& value);
    QString _uuid;
    bool _isPackage;
    QString _value;
    QString _previous;
};

// Redo removes and undo restores. The caller supplies the index, since the command does not work
// out where the IO stands.
class RemoveClassIOCommand : public ClassUndoCommand
{
public:
    RemoveClassIOCommand(Class* systemClass, IO* io, long long index, QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    IOType::Value _type;
    QString _name;
    // Full export taken at construction. After redo it is the only copy this command has of the
    // IO.
    QJsonObject _json;
    long long _index;
};

// Inverse of the removal, and it also attaches the detailed type named in the JSON when it runs.
class AddClassIOFromJsonCommand : public ClassUndoCommand
{
public:
    AddClassIOFromJsonCommand(Class* systemClass, IOType::Value type, const QString& name, const QJsonObject& json,
                              long long index, QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    IOType::Value _type;
    QString _name;
    // The caller's JSON with its name replaced by _name.
    QJsonObject _json;
    long long _index;
};

// Obsolete from the start when the new type equals the old one.
class UpdateClassIOValueTypeCommand : public ClassUndoCommand
{
public:
    UpdateClassIOValueTypeCommand(Class* systemClass, IO* io, IOValueType::Value valueType,
                                  QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _setValueType(_previous); }
    void _redo() override { _setValueType(_value); }

private:
    void _setValueType(IOValueType::Value value);
    IOType::Value _type;
    // Together with _type this forms the key of the IO within its class.
    QString _name;
    IOValueType::Value _value;
    IOValueType::Value _previous;
};

// Holds no separate name field: the base's _serviceName serves both as the key for the removal and
// as the record of what was removed.
class RemoveClassServiceCommand : public ClassUndoCommand
{
public:
    RemoveClassServiceCommand(Class* systemClass, Service* service, long long index, QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    QJsonObject _json;
    long long _index;
};

// The name given here wins over any name inside the JSON, which lets one export be loaded under
// another name.
class AddClassServiceFromJsonCommand : public ClassUndoCommand
{
public:
    AddClassServiceFromJsonCommand(Class* systemClass, const QString& name, const QJsonObject& json, long long index,
                                   QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    QJsonObject _json;
    long long _index;
};

// Works on two levels: the base's _serviceName finds the parent and _name finds the reply in it.
class RemoveClassReplyCommand : public ClassUndoCommand
{
public:
    RemoveClassReplyCommand(Class* systemClass, Service* service, Reply* reply, long long index,
                            QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _name;
    QJsonObject _json;
    long long _index;
};

// Takes the service only to read its name, so the same service may be recreated between runs
// without breaking the command.
class AddClassReplyFromJsonCommand : public ClassUndoCommand
{
public:
    AddClassReplyFromJsonCommand(Class* systemClass, Service* service, const QString& name, const QJsonObject& json,
                                 long long index, QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _name;
    QJsonObject _json;
    long long _index;
};

// Arguments of a service, or of one of its replies when a reply is given.
class RemoveClassArgumentCommand : public ClassUndoCommand
{
public:
    // Takes the parent without a default, unlike the subclasses below, which supply one and pass
    // it on.
    RemoveClassArgumentCommand(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument,
                               long long index, QUndoCommand* parent);

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _name;
    QJsonObject _json;
    long long _index;
};

// The reply is used for its name alone and may be null, while the service must be given in both
// cases.
class AddClassArgumentFromJsonCommand : public ClassUndoCommand
{
public:
    AddClassArgumentFromJsonCommand(Class* systemClass, Service* service, Reply* reply, const QString& name,
                                    const QJsonObject& json, long long index, QUndoCommand* parent);

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _name;
    QJsonObject _json;
    long long _index;
};

// Stores two names instead of a name and a value, because the name that finds the argument is the
// very thing that changes.
class UpdateClassArgumentNameCommand : public ClassUndoCommand
{
public:
    UpdateClassArgumentNameCommand(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument,
                                   const QString& name, QUndoCommand* parent);

protected:
    // The swapped order matters: undo must search under the new name, as that is what the argument
    // bears after redo.
    void _undo() override { _rename(_name, _previous); }
    void _redo() override { _rename(_previous, _name); }

private:
    void _rename(const QString& from, const QString& to);
    QString _name;
    QString _previous;
};

// Here one name is enough for both directions, and only the value passed to the setter changes.
class UpdateClassArgumentValueTypeCommand : public ClassUndoCommand
{
public:
    UpdateClassArgumentValueTypeCommand(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument,
                                        IOValueType::Value valueType, QUndoCommand* parent);

protected:
    void _undo() override { _setValueType(_previous); }
    void _redo() override { _setValueType(_value); }

private:
    void _setValueType(IOValueType::Value value);
    QString _name;
    IOValueType::Value _value;
    IOValueType::Value _previous;
};

// The argument commands under the names the handler uses.
class RemoveClassArgumentFromServiceCommand : public RemoveClassArgumentCommand
{
public:
    // The null reply leaves _replyName empty, so the lookup stops at the service. The other
    // subclasses for services rely on the same rule.
    RemoveClassArgumentFromServiceCommand(Class* systemClass, Service* service, ServiceArgument* argument,
                                          long long index, QUndoCommand* parent = nullptr)
        : RemoveClassArgumentCommand(systemClass, service, nullptr, argument, index, parent)
    {
    }
};

class AddClassArgumentToServiceFromJsonCommand : public AddClassArgumentFromJsonCommand
{
public:
    AddClassArgumentToServiceFromJsonCommand(Class* systemClass, Service* service, const QString& name,
                                             const QJsonObject& json, long long index, QUndoCommand* parent = nullptr)
        : AddClassArgumentFromJsonCommand(systemClass, service, nullptr, name, json, index, parent)
    {
    }
};

class UpdateClassServiceArgumentNameCommand : public UpdateClassArgumentNameCommand
{
public:
    UpdateClassServiceArgumentNameCommand(Class* systemClass, Service* service, ServiceArgument* argument,
                                          const QString& name, QUndoCommand* parent = nullptr)
        : UpdateClassArgumentNameCommand(systemClass, service, nullptr, argument, name, parent)
    {
    }
};

class UpdateClassServiceArgumentValueTypeCommand : public UpdateClassArgumentValueTypeCommand
{
public:
    UpdateClassServiceArgumentValueTypeCommand(Class* systemClass, Service* service, ServiceArgument* argument,
                                               IOValueType::Value valueType, QUndoCommand* parent = nullptr)
        : UpdateClassArgumentValueTypeCommand(systemClass, service, nullptr, argument, valueType, parent)
    {
    }
};

class RemoveClassArgumentFromReplyCommand : public RemoveClassArgumentCommand
{
public:
    // Passes the reply through, so its name is recorded and the argument is sought in that reply
    // and not in the service.
    RemoveClassArgumentFromReplyCommand(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument,
                                        long long index, QUndoCommand* parent = nullptr)
        : RemoveClassArgumentCommand(systemClass, service, reply, argument, index, parent)
    {
    }
};

class AddClassArgumentToReplyFromJsonCommand : public AddClassArgumentFromJsonCommand
{
public:
    AddClassArgumentToReplyFromJsonCommand(Class* systemClass, Service* service, Reply* reply, const QString& name,
                                           const QJsonObject& json, long long index, QUndoCommand* parent = nullptr)
        : AddClassArgumentFromJsonCommand(systemClass, service, reply, name, json, index, parent)
    {
    }
};

class UpdateClassReplyArgumentNameCommand : public UpdateClassArgumentNameCommand
{
public:
    UpdateClassReplyArgumentNameCommand(Class* systemClass, Service* service, Reply* reply, ServiceArgument* argument,
                                        const QString& name, QUndoCommand* parent = nullptr)
        : UpdateClassArgumentNameCommand(systemClass, service, reply, argument, name, parent)
    {
    }
};

class UpdateClassReplyArgumentValueTypeCommand : public UpdateClassArgumentValueTypeCommand
{
public:
    UpdateClassReplyArgumentValueTypeCommand(Class* systemClass, Service* service, Reply* reply,
                                             ServiceArgument* argument, IOValueType::Value valueType,
                                             QUndoCommand* parent = nullptr)
        : UpdateClassArgumentValueTypeCommand(systemClass, service, reply, argument, valueType, parent)
    {
    }
};
