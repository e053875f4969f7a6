/*
 * Carries out the undoable edits of packages and classes in the open library: their version and
 * description, and the IOs, services, replies and arguments of a class. A command's constructor
 * copies what it needs (uuid, names, old and new values, a JSON export) and keeps no pointer to
 * the element. When _redo or _undo runs, it searches again from the document handler's library
 * down to the element by uuid and name, and does nothing if a step of that search fails. Removals
 * and additions mirror each other: one side deletes by name, the other loads the stored JSON at
 * the stored index.
 */
#include "undoredo/systemdocument/library/class/classcommands.h"

#include <QtDebug>

#include "document/system/class.h"
#include "document/system/library.h"
#include "document/systemdocumenthandler.h"

namespace {
// Asks the handler afresh at each call, since the open document can change between two runs of a
// command. A null result has already been reported, so callers return without a second message.
Library* currentLibrary()
{
    Library* library = SystemDocumentHandler::instance()->library();
    if (!library)
        qWarning() << "No current document";
    return library;
}

// Takes the JSON by value, so the caller's object keeps its own name. insert() replaces an
// existing key: {"name": "a"} with "b" gives {"name": "b"}. The add commands need this because
// they later look the element up under the name they were given, not the one in the source JSON.
QJsonObject withName(QJsonObject json, const QString& name)
{
    json.insert(QStringLiteral("name"), name);
    return json;
}

// The flag picks which of the library's two lookups receives the uuid, so it must be the element's
// own isPackage(). Null means no document or no such element, and either case has been logged by
// the time this returns.
PackageOrClass* findPackageOrClass(const QString& uuid, bool isPackage)
{
    Library* library = currentLibrary();
    if (!library)
        return nullptr;
    // Both branches are cast to the common base because the conditional operator finds no shared
    // type for two unrelated derived pointers.
    PackageOrClass* element = isPackage ? static_cast<PackageOrClass*>(library->getPackageWithUUID(uuid))
                                        : static_cast<PackageOrClass*>(library->getClassWithUUID(uuid));
    if (!element)
        qWarning() << (isPackage ? "Package" : "Class") << uuid << "does not exist in library";
    return element;
}
} // namespace

// --- Bases --------------------------------------------------------------------------------------

ClassUndoCommand::ClassUndoCommand(Class* systemClass, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _classUuid(systemClass->uuid())
{
}

// The lookup is made with isPackage false, so the base pointer can only come from
// getClassWithUUID. qobject_cast passes null through, which lets callers test this one result for
// both a missing document and a missing class.
Class* ClassUndoCommand::_class() const
{
    return qobject_cast<Class*>(findPackageOrClass(_classUuid, false));
}

// Works on the stored _serviceName, so a derived constructor has to set that name before this can
// find anything. systemClass is dereferenced at once and must not be null.
Service* ClassUndoCommand::_service(Class* systemClass) const
{
    Service* service = systemClass->getService(_serviceName);
    if (!service)
        qWarning() << "Service" << _serviceName << "does not exist in library";
    return service;
}

ServiceCommon* ClassUndoCommand::_argumentsOwner(Class* systemClass) const
{
    Service* service = _service(systemClass);
    // One test covers two outcomes: a missing service returns null, and an empty reply name
    // returns the service itself as the owner. Only a found service with a reply name goes on to
    // the reply lookup.
    if (!service || _replyName.isEmpty())
        return service;
    Reply* reply = service->getReply(_replyName);
    if (!reply)
        qWarning() << "Reply" << _replyName << "does not exist in library";
    return reply;
}

// --- Version and description --------------------------------------------------------------------

UpdatePackageOrClassVersionCommand::UpdatePackageOrClassVersionCommand(PackageOrClass* packageOrClass,
                                                                       const QString& version, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _uuid(packageOrClass->uuid())
    , _isPackage(packageOrClass->isPackage())
    , _value(version)
    , _previous(packageOrClass->version())
{
}

// Serves both directions: redo passes the new version, undo the one read in the constructor. If
// the element is gone, the lookup has logged it and nothing is changed.
void UpdatePackageOrClassVersionCommand::_set(const QString& value)
{
    if (PackageOrClass* element = findPackageOrClass(_uuid, _isPackage))
        element->setversion(value);
}

UpdatePackageOrClassDescriptionCommand::UpdatePackageOrClassDescriptionCommand(PackageOrClass* packageOrClass,
                                                                               const QString& description,
                                                                               QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _uuid(packageOrClass->uuid())
    , _isPackage(packageOrClass->isPackage())
    , _value(description)
    , _previous(packageOrClass->description())
{
}

// Same path as the version command, with the uuid and the package flag deciding which element
// receives the text.
void UpdatePackageOrClassDescriptionCommand::_set(const QString& value)
{
    if (PackageOrClass* element = findPackageOrClass(_uuid, _isPackage))
        element->setdescription(value);
}

// --- IOs ----------------------------------------------------------------------------------------

RemoveClassIOCommand::RemoveClassIOCommand(Class* systemClass, IO* io, long long index, QUndoCommand* parent)
    : ClassUndoCommand(systemClass, parent)
    , _type(io->type())
    , _name(io->name())
    , _json(io->exportToJsonObject())
    , _index(index)
{
}

// The IO is named by type and name together, the pair that getIO and removeIO take, so both are
// copied while the IO still exists.
void RemoveClassIOCommand::_redo()
{
    if (Class* systemClass = _class())
        systemClass->removeIO(_type, _name);
}

// Rebuilds the IO from the export taken in the constructor, at the index the caller gave. Changes
// made to the IO after the command was built are therefore not part of what comes back.
void RemoveClassIOCommand::_undo()
{
    if (Class* systemClass = _class())
        systemClass->loadIOFromJson(_type, _json, _index, nullptr, QString());
}

// The name goes both into _name, for the lookups and the removal, and into the JSON, for the load.
// The two have to agree or undo would look for an IO that was never created under that name.
AddClassIOFromJsonCommand::AddClassIOFromJsonCommand(Class* systemClass, IOType::Value type, const QString& name,
                                                     const QJsonObject& json, long long index, QUndoCommand* parent)
    : ClassUndoCommand(systemClass, parent)
    , _type(type)
    , _name(name)
    , _json(withName(json, name))
    , _index(index)
{
}

void AddClassIOFromJsonCommand::_redo()
{
    Class* systemClass = _class();
    if (!systemClass)
        return;
    systemClass->loadIOFromJson(_type, _json, _index, nullptr, QString());
    // The load's own result is not used: the IO is fetched back by type and name. An IO that did
    // not appear, or that names no detailed type, needs no further work.
    IO* io = systemClass->getIO(_type, _name);
    if (!io || io->detailedTypeUuid().isEmpty())
        return;
    // The JSON carries only the uuid of the detailed type, so the object itself has to be looked
    // up and attached. The library can be used without a null test here because _class() has just
    // found the class in it.
    if (DetailedType* detailedType = SystemDocumentHandler::instance()->library()->getDetailedType(io->detailedTypeUuid()))
        io->setdetailedType(detailedType);
    else
        qWarning() << "Detailled type" << io->detailedTypeUuid() << "does not exist in library";
}

// Removing the IO also drops the detailed type link made by redo, which is why redo makes that
// link again each time.
void AddClassIOFromJsonCommand::_undo()
{
    if (Class* systemClass = _class())
        systemClass->removeIO(_type, _name);
}

UpdateClassIOValueTypeCommand::UpdateClassIOValueTypeCommand(Class* systemClass, IO* io, IOValueType::Value valueType,
                                                             QUndoCommand* parent)
    : ClassUndoCommand(systemClass, parent)
    , _type(io->type())
    , _name(io->name())
    , _value(valueType)
    , _previous(io->valueType())
{
    // Qt's undo stack discards an obsolete command, so choosing the value type the IO already has
    // leaves no empty step in the history.
    if (_value == _previous)
        setObsolete(true);
}

// Shared by both directions. The IO is found by its name at construction, so a rename done later
// must be undone before this command is undone, which the order of the undo stack ensures.
void UpdateClassIOValueTypeCommand::_setValueType(IOValueType::Value value)
{
    Class* systemClass = _class();
    if (!systemClass)
        return;
    IO* io = systemClass->getIO(_type, _name);
    if (!io) {
        qWarning() << IOType::instance()->enumToString(_type) << _name << "doesn't exist in class" << _classUuid;
        return;
    }
    io->setvalueType(value);
}

// --- Services and replies -----------------------------------------------------------------------

RemoveClassServiceCommand::RemoveClassServiceCommand(Class* systemClass, Service* service, long long index,
                                                     QUndoCommand* parent)
    : ClassUndoCommand(systemClass, parent)
    , _json(service->exportToJsonObject())
    , _index(index)
{
    // Set in the body because the field belongs to the base class, whose constructor fills in the
    // class uuid only.
    _serviceName = service->name();
}

void RemoveClassServiceCommand::_redo()
{
    if (Class* systemClass = _class()) {
        // The pointer is looked up on each redo, since undo creates the service anew from JSON and
        // an earlier pointer would not refer to that object.
        if (Service* service = _service(systemClass))
            systemClass->deleteService(service);
    }
}

// Restores the service from its export. The class is the only thing that must still exist, as the
// service itself is what is missing at this point.
void RemoveClassServiceCommand::_undo()
{
    if (Class* systemClass = _class())
        systemClass->loadServiceFromJson(_json, _index, nullptr, QString());
}

AddClassServiceFromJsonCommand::AddClassServiceFromJsonCommand(Class* systemClass, const QString& name,
                                                               const QJsonObject& json, long long index,
                                                               QUndoCommand* parent)
    : ClassUndoCommand(systemClass, parent)
    , _json(withName(json, name))
    , _index(index)
{
    // Lets _service() find the new service on undo. It is the same name that withName() wrote into
    // the JSON.
    _serviceName = name;
}

void AddClassServiceFromJsonCommand::_redo()
{
    if (Class* systemClass = _class())
        systemClass->loadServiceFromJson(_json, _index, nullptr, QString());
}

// Finds the service by name rather than remembering what redo created, so the command holds
// nothing that could go stale between the two runs.
void AddClassServiceFromJsonCommand::_undo()
{
    if (Class* systemClass = _class()) {
        if (Service* service = _service(systemClass))
            systemClass->deleteService(service);
    }
}

RemoveClassReplyCommand::RemoveClassReplyCommand(Class* systemClass, Service* service, Reply* reply, long long index,
                                                 QUndoCommand* parent)
    : ClassUndoCommand(systemClass, parent)
    , _name(reply->name())
    , _json(reply->exportToJsonObject())
    , _index(index)
{
    // The base field names the service that holds the reply. The reply's own name goes into _name
    // and not into _replyName, which is reserved for the owner of arguments.
    _serviceName = service->name();
}

void RemoveClassReplyCommand::_redo()
{
    Class* systemClass = _class();
    // _service() dereferences its argument, so a missing class has to be caught before the call.
    // Both failures end up as one null service.
    Service* service = systemClass ? _service(systemClass) : nullptr;
    if (!service)
        return;
    if (Reply* reply = service->getReply(_name))
        service->deleteReply(reply);
    else
        qWarning() << "Reply" << _name << "does not exist in library";
}

// Needs the service to exist again: if the service was removed after the reply, the stack undoes
// that removal first and the reply then finds its parent by name.
void RemoveClassReplyCommand::_undo()
{
    Class* systemClass = _class();
    if (Service* service = systemClass ? _service(systemClass) : nullptr)
        service->loadReplyFromJson(_json, _index, nullptr, QString());
}

AddClassReplyFromJsonCommand::AddClassReplyFromJsonCommand(Class* systemClass, Service* service, const QString& name,
                                                           const QJsonObject& json, long long index,
                                                           QUndoCommand* parent)
    : ClassUndoCommand(systemClass, parent)
    , _name(name)
    , _json(withName(json, name))
    , _index(index)
{
    _serviceName = service->name();
}

void AddClassReplyFromJsonCommand::_redo()
{
    Class* systemClass = _class();
    if (Service* service = systemClass ? _service(systemClass) : nullptr)
        service->loadReplyFromJson(_json, _index, nullptr, QString());
}

// Deletes whatever reply now bears the name, so the reply must still have the name it was added
// under.
void AddClassReplyFromJsonCommand::_undo()
{
    Class* systemClass = _class();
    Service* service = systemClass ? _service(systemClass) : nullptr;
    if (!service)
        return;
    if (Reply* reply = service->getReply(_name))
        service->deleteReply(reply);
    else
        qWarning() << "Reply" << _name << "does not exist in library";
}

// --- Arguments ----------------------------------------------------------------------------------

RemoveClassArgumentCommand::RemoveClassArgumentCommand(Class* systemClass, Service* service, Reply* reply,
                                                       ServiceArgument* argument, long long index,
                                                       QUndoCommand* parent)
    : ClassUndoCommand(systemClass, parent)
    , _name(argument->name())
    , _json(argument->exportToJsonObject())
    , _index(index)
{
    _serviceName = service->name();
    // A null reply means the argument belongs to the service. It becomes an empty _replyName,
    // which _argumentsOwner() takes as the sign to stop at the service.
    _replyName = reply ? reply->name() : QString();
}

void RemoveClassArgumentCommand::_redo()
{
    Class* systemClass = _class();
    // From here on the code does not care whether the owner is a service or a reply, as both offer
    // the argument calls through ServiceCommon.
    ServiceCommon* owner = systemClass ? _argumentsOwner(systemClass) : nullptr;
    if (!owner)
        return;
    if (ServiceArgument* argument = owner->getArgument(_name))
        owner->removeArgument(argument);
    else
        qWarning() << "Argument" << _name << "does not exist in library";
}

void RemoveClassArgumentCommand::_undo()
{
    Class* systemClass = _class();
    ServiceCommon* owner = systemClass ? _argumentsOwner(systemClass) : nullptr;
    if (!owner)
        return;
    // The argument comes back whole, with what its class type adds (its description).
    owner->loadArgumentFromJson(_json, _index, nullptr, QString());
}

AddClassArgumentFromJsonCommand::AddClassArgumentFromJsonCommand(Class* systemClass, Service* service, Reply* reply,
                                                                 const QString& name, const QJsonObject& json,
                                                                 long long index, QUndoCommand* parent)
    : ClassUndoCommand(systemClass, parent)
    , _name(name)
    , _json(withName(json, name))
    , _index(index)
{
    _serviceName = service->name();
    _replyName = reply ? reply->name() : QString();
}

void AddClassArgumentFromJsonCommand::_redo()
{
    Class* systemClass = _class();
    if (ServiceCommon* owner = systemClass ? _argumentsOwner(systemClass) : nullptr)
        owner->loadArgumentFromJson(_json, _index, nullptr, QString());
}

// Mirror of the removal's redo: owner first, then the argument by name, then the removal through
// that owner.
void AddClassArgumentFromJsonCommand::_undo()
{
    Class* systemClass = _class();
    ServiceCommon* owner = systemClass ? _argumentsOwner(systemClass) : nullptr;
    if (!owner)
        return;
    if (ServiceArgument* argument = owner->getArgument(_name))
        owner->removeArgument(argument);
    else
        qWarning() << "Argument" << _name << "does not exist in library";
}

UpdateClassArgumentNameCommand::UpdateClassArgumentNameCommand(Class* systemClass, Service* service, Reply* reply,
                                                               ServiceArgument* argument, const QString& name,
                                                               QUndoCommand* parent)
    : ClassUndoCommand(systemClass, parent)
    , _name(name)
    , _previous(argument->name())
{
    _serviceName = service->name();
    _replyName = reply ? reply->name() : QString();
}

// The name is also the key of the search, so from must be the name the argument has at that
// moment. For a change of "a" to "b", redo finds "a" and sets "b", while undo finds "b" and sets
// "a".
void UpdateClassArgumentNameCommand::_rename(const QString& from, const QString& to)
{
    Class* systemClass = _class();
    ServiceCommon* owner = systemClass ? _argumentsOwner(systemClass) : nullptr;
    if (!owner)
        return;
    if (ServiceArgument* argument = owner->getArgument(from))
        argument->setname(to);
    else
        qWarning() << "Argument" << from << "does not exist in library";
}

UpdateClassArgumentValueTypeCommand::UpdateClassArgumentValueTypeCommand(Class* systemClass, Service* service,
                                                                         Reply* reply, ServiceArgument* argument,
                                                                         IOValueType::Value valueType,
                                                                         QUndoCommand* parent)
    : ClassUndoCommand(systemClass, parent)
    , _name(argument->name())
    , _value(valueType)
    , _previous(argument->valueType())
{
    _serviceName = service->name();
    _replyName = reply ? reply->name() : QString();
}

// The argument keeps its name here, so _name finds it in both directions and only the value
// differs.
void UpdateClassArgumentValueTypeCommand::_setValueType(IOValueType::Value value)
{
    Class* systemClass = _class();
    ServiceCommon* owner = systemClass ? _argumentsOwner(systemClass) : nullptr;
    if (!owner)
        return;
    if (ServiceArgument* argument = owner->getArgument(_name))
        argument->setvalueType(value);
    else
        qWarning() << "Argument" << _name << "does not exist in library";
}
