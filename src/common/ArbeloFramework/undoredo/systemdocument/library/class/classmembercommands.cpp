/*
 * Carries out the undoable edits of a class's members (IOs, services, replies and the arguments of
 * both) through a few shared bases. A Kind value chosen by each concrete constructor steers the
 * bases, which cover adding or removing, moving, renaming and changing a value type. At each run
 * they find the class by uuid, then its service, reply or argument by name, and only then make the
 * change. A lookup or an edit that fails calls _giveUp(), so that the command does not stay usable
 * with nothing behind it. The concrete classes at the end hold no logic of their own: their
 * constructors only choose the kind and fill the fields the bases read.
 */
#include "undoredo/systemdocument/library/class/classmembercommands.h"

#include <QtDebug>

#include "document/system/class.h"
#include "document/system/library.h"
#include "undoredo/systemdocument/library/librarycommand.h"

namespace {
// Works on a copy and overwrites any "name" already there, so {"name": "in1"} with "in2" becomes
// {"name": "in2"}. _add() depends on this: it checks for the element under the command's name
// after the load.
QJsonObject memberJsonWithName(QJsonObject json, const QString& name)
{
    json.insert(QStringLiteral("name"), name);
    return json;
}

// Positions of IOs are counted within one type, so a move has to be checked against the list of
// that type and not against all IOs of the class.
QList<IO*> memberIOsOfType(Class* systemClass, IOType::Value type)
{
    switch (type) {
    case IOType::INPUT:
        return systemClass->getInputs();
    case IOType::OUTPUT:
        return systemClass->getOutputs();
    case IOType::ATTRIBUTE:
        return systemClass->getAttributes();
    }
    // Reached for a type outside the three cases. The empty list gives a count of 0, which makes
    // _move() refuse any position.
    return {};
}

// Links an IO read from JSON to the library's detailed type that its uuid names.
void memberLinkDetailedType(Class* systemClass, IOType::Value type, const QString& name)
{
    // Fetches the IO back by type and name after the load. An IO without a detailed type uuid is
    // complete as it is.
    IO* io = systemClass->getIO(type, name);
    if (!io || io->detailedTypeUuid().isEmpty())
        return;
    Library* library = LibraryCommands::library(false);
    // A missing library and an unknown uuid are folded into one null pointer, so both end in the
    // same warning and the IO stays in place without its link.
    if (DetailedType* detailedType = library ? library->getDetailedType(io->detailedTypeUuid()) : nullptr)
        io->setdetailedType(detailedType);
    else
        qWarning() << "Detailled type" << io->detailedTypeUuid() << "does not exist in library";
}
} // namespace

// --- Base ---------------------------------------------------------------------------------------

ClassMemberCommand::ClassMemberCommand(Kind kind, Class* systemClass, Service* service, Reply* reply,
                                       QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _kind(kind)
    , _classUuid((Q_ASSERT(systemClass), systemClass->uuid()))
    , _serviceName(service ? service->name() : QString())
    , _replyName(reply ? reply->name() : QString())
{
    // Replies and arguments live inside a service, so their kinds need one. Asserts act in debug
    // builds only, and the constructor above them already turns a null service or reply into an
    // empty name.
    Q_ASSERT(kind == Kind::IO || kind == Kind::SERVICE || service);
    // An argument of a reply needs both levels, because _argumentsOwner() goes through the service
    // to reach the reply.
    Q_ASSERT((kind != Kind::REPLY_ARGUMENT) || reply);
}

// First step of each run. On failure it returns null and has already given up the command, so
// callers only need to return.
Class* ClassMemberCommand::_class(bool warnWithoutDocument)
{
    Library* library = LibraryCommands::library(warnWithoutDocument);
    // An empty uuid is never passed to the library: it counts as a class that was not found.
    Class* systemClass = library && !_classUuid.isEmpty() ? library->getClassWithUUID(_classUuid) : nullptr;
    if (!systemClass) {
        // Warns here only if there is a library to search. Without a document the flag passed to
        // LibraryCommands::library() governs the message, and a second one would name the wrong
        // cause.
        if (library)
            qWarning() << "Class" << _classUuid << "does not exist in library";
        _giveUp();
    }
    return systemClass;
}

// Uses the service name stored at construction, so it serves replies and arguments, whose parent
// is that service. Commands on services themselves search by member name in _findMember() instead.
Service* ClassMemberCommand::_service(Class* systemClass)
{
    Service* service = systemClass->getService(_serviceName);
    if (!service) {
        qWarning() << "Service" << _serviceName << "does not exist in library";
        _giveUp();
    }
    return service;
}

// Used only for the arguments of a reply. Commands on a reply itself find it as a member, by the
// name they carry, and leave _replyName empty.
Reply* ClassMemberCommand::_reply(Service* service)
{
    Reply* reply = service->getReply(_replyName);
    if (!reply) {
        qWarning() << "Reply" << _replyName << "does not exist in library";
        _giveUp();
    }
    return reply;
}

// Returns null only after the failing lookup has warned and given up, so callers add no message.
ServiceCommon* ClassMemberCommand::_argumentsOwner(Class* systemClass)
{
    Service* service = _service(systemClass);
    // The kind decides and not whether a reply name is stored. A null service leaves by the same
    // return as the argument owner of a service.
    if (!service || _kind != Kind::REPLY_ARGUMENT)
        return service;
    return _reply(service);
}

// Finds the member of this command's kind under the given name and reports its parent through
// owner: the service for a reply, the service or reply for an argument, null for an IO or a
// service. With required false, a missing member is a normal answer, silent and without giving up.
// A missing parent gives up in either mode, so a null result alone does not prove that the name is
// free.
QObject* ClassMemberCommand::_findMember(Class* systemClass, const QString& name, ServiceCommon** owner, bool required)
{
    *owner = nullptr;
    QObject* member = nullptr;
    switch (_kind) {
    case Kind::IO:
        // IOs are searched within _ioType, which the concrete constructor sets in its body before
        // the first run.
        member = systemClass->getIO(_ioType, name);
        if (!member && required)
            qWarning() << IOType::instance()->enumToString(_ioType) << name << "doesn't exist in class" << _classUuid;
        break;
    case Kind::SERVICE:
        member = systemClass->getService(name);
        if (!member && required)
            qWarning() << "Service" << name << "does not exist in library";
        break;
    case Kind::REPLY: {
        Service* service = _service(systemClass);
        // _service() has already warned and given up. Going on would dereference a null parent.
        if (!service)
            return nullptr;
        *owner = service;
        member = service->getReply(name);
        if (!member && required)
            qWarning() << "Reply" << name << "does not exist in library";
        break;
    }
    case Kind::SERVICE_ARGUMENT:
    case Kind::REPLY_ARGUMENT:
        *owner = _argumentsOwner(systemClass);
        // Same early exit as for replies: the lookup of the owner has dealt with the failure.
        if (!*owner)
            return nullptr;
        member = (*owner)->getArgument(name);
        if (!member && required)
            qWarning() << "Argument" << name << "does not exist in library";
        break;
    }
    // Reached only when the parent was found, so this gives up for the missing member itself and
    // for nothing else.
    if (!member && required)
        _giveUp();
    return member;
}

// --- Additions and removals ---------------------------------------------------------------------

ClassMemberPresenceCommand::ClassMemberPresenceCommand(Kind kind, bool redoAdds, Class* systemClass, Service* service,
                                                       Reply* reply, const QString& name, QUndoCommand* parent)
    : ClassMemberCommand(kind, systemClass, service, reply, parent)
    , _name(name)
    , _redoAdds(redoAdds)
{
}

// Adds the member in four steps: find the class, make sure the name is free, create or load, then
// check that the member is really there. The order matters, because undo removes by name and must
// only ever meet a member this command has put in.
void ClassMemberPresenceCommand::_add()
{
    Class* systemClass = _class(false);
    if (!systemClass)
        return;
    ServiceCommon* owner = nullptr;
    // Undo would remove an element of that name that was there before.
    if (_findMember(systemClass, _name, &owner, false)) {
        // Gives up instead of loading under another name: the command's undo and any later command
        // on the stack refer to the member by exactly this name.
        qWarning() << "Could not add" << _name << "to class" << _classUuid << ": the name is taken";
        _giveUp();
        return;
    }
    // Tells the two meanings of a null result apart. If the name is merely free the command is
    // still valid, but if the parent was missing the lookup has given it up and owner may be null.
    if (isObsolete()) // the service or reply that would hold it is gone
        return;
    // The stored JSON doubles as the mode switch. The plain Add commands leave it empty and get a
    // new member from name, value type and index, while the JSON, Duplicate and Remove commands
    // fill it.
    const bool fromJson = !_json.isEmpty();
    switch (_kind) {
    case Kind::IO:
        if (fromJson)
            systemClass->loadIOFromJson(_ioType, _json, _index, nullptr, QString());
        else
            systemClass->createIO(_ioType, _name, _valueType, _index);
        break;
    case Kind::SERVICE:
        if (fromJson)
            systemClass->loadServiceFromJson(_json, _index, nullptr, QString());
        else
            systemClass->createService(_name, QJsonArray(), _index, nullptr, QString());
        break;
    // The cast is sound because _findMember() stores the service, and nothing else, in owner for
    // this kind.
    case Kind::REPLY:
        if (fromJson)
            static_cast<Service*>(owner)->loadReplyFromJson(_json, _index, nullptr, QString());
        else
            static_cast<Service*>(owner)->createReply(_name, QJsonArray(), _index, nullptr, QString());
        break;
    // One branch is enough for both owners, since loading and creating arguments are ServiceCommon
    // calls.
    case Kind::SERVICE_ARGUMENT:
    case Kind::REPLY_ARGUMENT:
        if (fromJson)
            owner->loadArgumentFromJson(_json, _index, nullptr, QString());
        else
            owner->createArgument(_valueType, _name, _index);
        break;
    }
    // A refused creation (a name already used, a value type an argument cannot have) left nothing
    // for undo to remove.
    ServiceCommon* found = nullptr;
    // Searches again by name instead of relying on the calls above to report failure. The second
    // owner variable is only there to satisfy the parameter.
    if (!_findMember(systemClass, _name, &found, false)) {
        qWarning() << "Could not add" << _name << "to class" << _classUuid;
        _giveUp();
        return;
    }
    // Done last because the link is set on the IO object, which must exist first. An IO made by
    // createIO() was given only a name, a value type and a position, so it has no uuid to resolve.
    if (_kind == Kind::IO && fromJson)
        memberLinkDetailedType(systemClass, _ioType, _name);
}

// Exact counterpart of _add(): finds the member under the same name and takes it out through its
// parent. Here the member is required, so its absence warns and gives up.
void ClassMemberPresenceCommand::_remove()
{
    Class* systemClass = _class(false);
    ServiceCommon* owner = nullptr;
    // The parent comes back with the member in one search, which the replies and arguments below
    // need for the deletion.
    QObject* member = systemClass ? _findMember(systemClass, _name, &owner, true) : nullptr;
    if (!member)
        return;
    switch (_kind) {
    case Kind::IO:
        // IOs are removed by type and name. The other kinds hand over the pointer just found.
        systemClass->removeIO(_ioType, _name);
        break;
    case Kind::SERVICE:
        // The kind guarantees the real type of member, as _findMember() fills it from getService()
        // in this case, so a static_cast suffices.
        systemClass->deleteService(static_cast<Service*>(member));
        break;
    case Kind::REPLY:
        static_cast<Service*>(owner)->deleteReply(static_cast<Reply*>(member));
        break;
    case Kind::SERVICE_ARGUMENT:
    case Kind::REPLY_ARGUMENT:
        owner->removeArgument(static_cast<ServiceArgument*>(member));
        break;
    }
}

// --- Moves --------------------------------------------------------------------------------------

ClassMemberMoveCommand::ClassMemberMoveCommand(Kind kind, Class* systemClass, Service* service, Reply* reply,
                                               long long from, long long to, QUndoCommand* parent)
    : ClassMemberCommand(kind, systemClass, service, reply, parent)
    , _from(from)
    , _to(to)
{
    // Moving to the same place changes nothing, and an obsolete command is dropped by Qt's undo
    // stack instead of becoming an empty step.
    if (from == to)
        setObsolete(true);
}

// Runs in two passes: the first finds the list and its length, the second moves. The parameters
// are the positions for this run, and nothing is touched until both have been checked.
void ClassMemberMoveCommand::_move(long long from, long long to)
{
    Class* systemClass = _class(true);
    if (!systemClass)
        return;
    // Filled by the first switch and used by the second, so the parent is searched once. A kind
    // that needs one of them has returned early if it was null.
    Service* service = nullptr;
    ServiceCommon* owner = nullptr;
    long long count = 0;
    switch (_kind) {
    case Kind::IO:
        count = memberIOsOfType(systemClass, _ioType).size();
        break;
    case Kind::SERVICE:
        // Services are the direct children of the class, so no parent has to be found first.
        count = systemClass->getServices().size();
        break;
    case Kind::REPLY:
        service = _service(systemClass);
        if (!service)
            return;
        count = service->repliesList().size();
        break;
    case Kind::SERVICE_ARGUMENT:
    case Kind::REPLY_ARGUMENT:
        owner = _argumentsOwner(systemClass);
        if (!owner)
            return;
        count = owner->argumentsCount();
        break;
    }
    // The lists stop the program on a position outside them: refuse it here.
    if (from < 0 || from >= count || to < 0 || to >= count) {
        // Valid positions run from 0 to count - 1. In a list of 3, a move from 0 to 2 passes,
        // while 0 to 3 is refused because 3 >= 3. An empty list refuses all moves.
        qWarning() << "Can not move from" << from << "to" << to << "in a list of" << count << "in class" << _classUuid;
        _giveUp();
        return;
    }
    // Both positions are now known to lie inside the list, which the calls below rely on.
    switch (_kind) {
    case Kind::IO:
        systemClass->moveIO(_ioType, from, to);
        break;
    case Kind::SERVICE:
        systemClass->moveService(from, to);
        break;
    case Kind::REPLY:
        service->moveReply(from, to);
        break;
    case Kind::SERVICE_ARGUMENT:
    case Kind::REPLY_ARGUMENT:
        owner->moveArgument(from, to);
        break;
    }
}

// --- Renames ------------------------------------------------------------------------------------

ClassMemberRenameCommand::ClassMemberRenameCommand(Kind kind, Class* systemClass, Service* service, Reply* reply,
                                                   const QString& previous, const QString& name, QUndoCommand* parent)
    : ClassMemberCommand(kind, systemClass, service, reply, parent)
    , _previous(previous)
    , _name(name)
{
    // Entering the old name again is not a change, so such a command is marked obsolete before it
    // ever runs.
    if (previous == name)
        setObsolete(true);
}

// Members are found by name, so from has to be the current name in the direction being run. After
// "a" has become "b", the way back searches for "b".
void ClassMemberRenameCommand::_updateName(const QString& from, const QString& to)
{
    Class* systemClass = _class(true);
    ServiceCommon* owner = nullptr;
    QObject* member = systemClass ? _findMember(systemClass, from, &owner, true) : nullptr;
    if (!member)
        return;
    // An IO, service or reply is renamed through the class or service that holds it, with both
    // names passed. The member found above then serves only as proof that from exists.
    switch (_kind) {
    case Kind::IO:
        systemClass->updateIOName(_ioType, from, to);
        break;
    case Kind::SERVICE:
        systemClass->updateServiceName(from, to);
        break;
    case Kind::REPLY:
        static_cast<Service*>(owner)->updateReplyName(from, to);
        break;
    case Kind::SERVICE_ARGUMENT:
    case Kind::REPLY_ARGUMENT:
        // An argument is renamed on the object itself, so this is the one kind for which the found
        // pointer is used.
        static_cast<ServiceArgument*>(member)->setname(to);
        break;
    }
}

// --- Value types --------------------------------------------------------------------------------

ClassMemberValueTypeCommand::ClassMemberValueTypeCommand(Kind kind, Class* systemClass, Service* service, Reply* reply,
                                                         const QString& name, IOValueType::Value previous,
                                                         IOValueType::Value value, QUndoCommand* parent)
    : ClassMemberCommand(kind, systemClass, service, reply, parent)
    , _name(name)
    , _previous(previous)
    , _value(value)
{
    // Compares the values given at construction, so a choice of the current type leaves nothing in
    // the undo history.
    if (previous == value)
        setObsolete(true);
}

// Applies either value to the member, which keeps its name, so one stored name works for both
// directions.
void ClassMemberValueTypeCommand::_setValueType(IOValueType::Value value)
{
    Class* systemClass = _class(true);
    ServiceCommon* owner = nullptr;
    QObject* member = systemClass ? _findMember(systemClass, _name, &owner, true) : nullptr;
    // qobject_cast returns null for a null pointer, so a failed lookup falls through both branches
    // without a separate test. It also picks the right setter, as IOs and arguments share only
    // QObject here.
    if (auto* io = qobject_cast<IO*>(member))
        io->setvalueType(value);
    else if (auto* argument = qobject_cast<ServiceArgument*>(member))
        argument->setvalueType(value);
}

// --- IOs ----------------------------------------------------------------------------------------

AddClassIOCommand::AddClassIOCommand(Class* systemClass, IOType::Value type, const QString& name,
                                     IOValueType::Value valueType, long long index, QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::IO, true, systemClass, nullptr, nullptr, name, parent)
{
    // Assigned in the body because these fields belong to the bases and cannot appear in this
    // constructor's initializer list. _json stays empty, which makes _add() create the IO instead
    // of loading it.
    _ioType = type;
    _valueType = valueType;
    _index = index;
}

AddClassIOFromJsonCommand::AddClassIOFromJsonCommand(Class* systemClass, IOType::Value type, const QString& name,
                                                     const QJsonObject& json, long long index, QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::IO, true, systemClass, nullptr, nullptr, name, parent)
{
    _ioType = type;
    // A non-empty object here selects the loading path in _add(), and the value type then comes
    // from the JSON, not from _valueType.
    _json = memberJsonWithName(json, name);
    _index = index;
}

DuplicateClassIOCommand::DuplicateClassIOCommand(Class* systemClass, IO* io, const QString& name, long long index,
                                                 QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::IO, true, systemClass, nullptr, nullptr, name, parent)
{
    // The source IO is only read in this constructor, so it may change or vanish later without
    // affecting the copy.
    Q_ASSERT(io);
    _ioType = io->type();
    // The export describes the source as it is now. Giving it the new name is what lets the copy
    // stand beside the original, as _add() refuses a name that is taken.
    _json = memberJsonWithName(io->exportToJsonObject(), name);
    _index = index;
}

// The false argument makes this a removal on redo, with the addition as its undo. The assert sits
// in the argument list because io->name() is read there, before the body runs.
RemoveClassIOCommand::RemoveClassIOCommand(Class* systemClass, IO* io, long long index, QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::IO, false, systemClass, nullptr, nullptr, (Q_ASSERT(io), io->name()), parent)
{
    _ioType = io->type();
    // Taken before the removal, this export is what undo loads. It needs no renaming, as it
    // already carries the name the command searches for.
    _json = io->exportToJsonObject();
    _index = index;
}

// The IO is used only for its type, which selects the list. It is the two positions that say which
// IO moves.
MoveClassIOCommand::MoveClassIOCommand(Class* systemClass, IO* io, long long from, long long to, QUndoCommand* parent)
    : ClassMemberMoveCommand(Kind::IO, systemClass, nullptr, nullptr, from, to, parent)
{
    Q_ASSERT(io);
    _ioType = io->type();
}

// The old name is read from the IO now, so the command has to be built before the IO is renamed.
UpdateClassIONameCommand::UpdateClassIONameCommand(Class* systemClass, IO* io, const QString& name,
                                                   QUndoCommand* parent)
    : ClassMemberRenameCommand(Kind::IO, systemClass, nullptr, nullptr, (Q_ASSERT(io), io->name()), name, parent)
{
    _ioType = io->type();
}

UpdateClassIOValueTypeCommand::UpdateClassIOValueTypeCommand(Class* systemClass, IO* io, IOValueType::Value valueType,
                                                             QUndoCommand* parent)
    : ClassMemberValueTypeCommand(Kind::IO, systemClass, nullptr, nullptr, (Q_ASSERT(io), io->name()), io->valueType(),
                                  valueType, parent)
{
    // Read while the IO is at hand. Later runs need it together with the name to find the IO
    // again.
    _ioType = io->type();
}

// --- Services -----------------------------------------------------------------------------------

AddClassServiceCommand::AddClassServiceCommand(Class* systemClass, const QString& name, long long index,
                                               QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::SERVICE, true, systemClass, nullptr, nullptr, name, parent)
{
    // Only the index is needed: with no JSON stored, _add() creates the service from its name and
    // an empty array.
    _index = index;
}

AddClassServiceFromJsonCommand::AddClassServiceFromJsonCommand(Class* systemClass, const QString& name,
                                                               const QJsonObject& json, long long index,
                                                               QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::SERVICE, true, systemClass, nullptr, nullptr, name, parent)
{
    // The caller's name replaces the one in the JSON, so the same exported service can be loaded
    // more than once under different names.
    _json = memberJsonWithName(json, name);
    _index = index;
}

DuplicateClassServiceCommand::DuplicateClassServiceCommand(Class* systemClass, Service* service, const QString& name,
                                                           long long index, QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::SERVICE, true, systemClass, nullptr, nullptr, name, parent)
{
    Q_ASSERT(service);
    // The copy is described by the source's export and differs from it in name. It passes through
    // the same _add() path as a service loaded from JSON.
    _json = memberJsonWithName(service->exportToJsonObject(), name);
    _index = index;
}

// The service is passed to the base as the member's name and not as the service parameter, which
// stands for the parent of a reply or argument.
RemoveClassServiceCommand::RemoveClassServiceCommand(Class* systemClass, Service* service, long long index,
                                                     QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::SERVICE, false, systemClass, nullptr, nullptr,
                                 (Q_ASSERT(service), service->name()), parent)
{
    _json = service->exportToJsonObject();
    _index = index;
}

// Needs no service pointer, because the positions refer to the class's own list of services.
MoveClassServiceCommand::MoveClassServiceCommand(Class* systemClass, long long from, long long to,
                                                 QUndoCommand* parent)
    : ClassMemberMoveCommand(Kind::SERVICE, systemClass, nullptr, nullptr, from, to, parent)
{
}

// Passes null for the parent service, as the renamed service is itself the member and is found by
// its old name.
UpdateClassServiceNameCommand::UpdateClassServiceNameCommand(Class* systemClass, Service* service, const QString& name,
                                                             QUndoCommand* parent)
    : ClassMemberRenameCommand(Kind::SERVICE, systemClass, nullptr, nullptr, (Q_ASSERT(service), service->name()), name,
                               parent)
{
}

// --- Replies ------------------------------------------------------------------------------------

AddClassReplyCommand::AddClassReplyCommand(Class* systemClass, Service* service, const QString& name, long long index,
                                           QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::REPLY, true, systemClass, service, nullptr, name, parent)
{
    // The owning service went to the base, which stored its name, so only the position remains to
    // be set.
    _index = index;
}

AddClassReplyFromJsonCommand::AddClassReplyFromJsonCommand(Class* systemClass, Service* service, const QString& name,
                                                           const QJsonObject& json, long long index,
                                                           QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::REPLY, true, systemClass, service, nullptr, name, parent)
{
    // Keeps the name in the JSON equal to the one _add() checks before and after the load.
    _json = memberJsonWithName(json, name);
    _index = index;
}

DuplicateClassReplyCommand::DuplicateClassReplyCommand(Class* systemClass, Service* service, Reply* reply,
                                                       const QString& name, long long index, QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::REPLY, true, systemClass, service, nullptr, name, parent)
{
    // The reply is the source of the copy and not its parent, so it is read here and the base gets
    // a null reply.
    Q_ASSERT(reply);
    _json = memberJsonWithName(reply->exportToJsonObject(), name);
    _index = index;
}

// The reply goes in by name as the member to remove, with the service as its parent. Only the
// argument commands use the base's reply parameter.
RemoveClassReplyCommand::RemoveClassReplyCommand(Class* systemClass, Service* service, Reply* reply, long long index,
                                                 QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::REPLY, false, systemClass, service, nullptr, (Q_ASSERT(reply), reply->name()),
                                 parent)
{
    _json = reply->exportToJsonObject();
    _index = index;
}

// The service chooses the list, and the two positions are checked against its number of replies at
// each run.
MoveClassReplyCommand::MoveClassReplyCommand(Class* systemClass, Service* service, long long from, long long to,
                                             QUndoCommand* parent)
    : ClassMemberMoveCommand(Kind::REPLY, systemClass, service, nullptr, from, to, parent)
{
}

// Gives the base the old name read from the reply, which is also the first name redo has to search
// for.
UpdateClassReplyNameCommand::UpdateClassReplyNameCommand(Class* systemClass, Service* service, Reply* reply,
                                                         const QString& name, QUndoCommand* parent)
    : ClassMemberRenameCommand(Kind::REPLY, systemClass, service, nullptr, (Q_ASSERT(reply), reply->name()), name,
                               parent)
{
}

// --- Arguments ----------------------------------------------------------------------------------

AddClassArgumentToServiceCommand::AddClassArgumentToServiceCommand(Class* systemClass, Service* service,
                                                                   const QString& name, IOValueType::Value valueType,
                                                                   long long index, QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::SERVICE_ARGUMENT, true, systemClass, service, nullptr, name, parent)
{
    // Used because no JSON is set: _add() passes it to createArgument() along with the name and
    // the index.
    _valueType = valueType;
    _index = index;
}

AddClassArgumentToServiceFromJsonCommand::AddClassArgumentToServiceFromJsonCommand(Class* systemClass,
                                                                                   Service* service,
                                                                                   const QString& name,
                                                                                   const QJsonObject& json,
                                                                                   long long index,
                                                                                   QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::SERVICE_ARGUMENT, true, systemClass, service, nullptr, name, parent)
{
    // The JSON supplies the argument's value type in this case, so _valueType is left alone.
    _json = memberJsonWithName(json, name);
    _index = index;
}

// The REPLY_ARGUMENT kind together with both parents makes the lookups go through the service to
// the reply.
AddClassArgumentToReplyCommand::AddClassArgumentToReplyCommand(Class* systemClass, Service* service, Reply* reply,
                                                               const QString& name, IOValueType::Value valueType,
                                                               long long index, QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::REPLY_ARGUMENT, true, systemClass, service, reply, name, parent)
{
    _valueType = valueType;
    _index = index;
}

AddClassArgumentToReplyFromJsonCommand::AddClassArgumentToReplyFromJsonCommand(Class* systemClass, Service* service,
                                                                               Reply* reply, const QString& name,
                                                                               const QJsonObject& json,
                                                                               long long index, QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::REPLY_ARGUMENT, true, systemClass, service, reply, name, parent)
{
    // Loaded through the reply found at that moment, so the reply may have been removed and
    // restored since the command was built.
    _json = memberJsonWithName(json, name);
    _index = index;
}

DuplicateClassServiceArgumentCommand::DuplicateClassServiceArgumentCommand(Class* systemClass, Service* service,
                                                                           ServiceArgument* argument,
                                                                           const QString& name, long long index,
                                                                           QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::SERVICE_ARGUMENT, true, systemClass, service, nullptr, name, parent)
{
    Q_ASSERT(argument);
    // The export is taken from the source argument once, so a redo after an undo yields the same
    // copy even if the source has changed meanwhile.
    _json = memberJsonWithName(argument->exportToJsonObject(), name);
    _index = index;
}

// Source and copy need not share an owner: the argument is only exported, while service and reply
// say where the copy goes.
DuplicateClassReplyArgumentCommand::DuplicateClassReplyArgumentCommand(Class* systemClass, Service* service,
                                                                       Reply* reply, ServiceArgument* argument,
                                                                       const QString& name, long long index,
                                                                       QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::REPLY_ARGUMENT, true, systemClass, service, reply, name, parent)
{
    Q_ASSERT(argument);
    _json = memberJsonWithName(argument->exportToJsonObject(), name);
    _index = index;
}

RemoveClassArgumentFromServiceCommand::RemoveClassArgumentFromServiceCommand(Class* systemClass, Service* service,
                                                                             ServiceArgument* argument,
                                                                             long long index, QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::SERVICE_ARGUMENT, false, systemClass, service, nullptr,
                                 (Q_ASSERT(argument), argument->name()), parent)
{
    _json = argument->exportToJsonObject();
    // _add() reads this only when _json is empty, so as long as the export has content, undo
    // restores the argument from the JSON alone.
    _valueType = argument->valueType();
    _index = index;
}

RemoveClassArgumentFromReplyCommand::RemoveClassArgumentFromReplyCommand(Class* systemClass, Service* service,
                                                                         Reply* reply, ServiceArgument* argument,
                                                                         long long index, QUndoCommand* parent)
    : ClassMemberPresenceCommand(Kind::REPLY_ARGUMENT, false, systemClass, service, reply,
                                 (Q_ASSERT(argument), argument->name()), parent)
{
    // Must happen in the constructor, since the argument is no longer in the reply once redo has
    // run.
    _json = argument->exportToJsonObject();
    _valueType = argument->valueType();
    _index = index;
}

// Positions count within the arguments of the service itself. Those of its replies form separate
// lists.
MoveClassServiceArgumentCommand::MoveClassServiceArgumentCommand(Class* systemClass, Service* service, long long from,
                                                                 long long to, QUndoCommand* parent)
    : ClassMemberMoveCommand(Kind::SERVICE_ARGUMENT, systemClass, service, nullptr, from, to, parent)
{
}

// Same move as for a service, checked against the argument count of the named reply.
MoveClassReplyArgumentCommand::MoveClassReplyArgumentCommand(Class* systemClass, Service* service, Reply* reply,
                                                             long long from, long long to, QUndoCommand* parent)
    : ClassMemberMoveCommand(Kind::REPLY_ARGUMENT, systemClass, service, reply, from, to, parent)
{
}

// The kind and the null reply keep the search at the service, so a reply's argument of the same
// name is left alone.
UpdateClassServiceArgumentNameCommand::UpdateClassServiceArgumentNameCommand(Class* systemClass, Service* service,
                                                                             ServiceArgument* argument,
                                                                             const QString& name, QUndoCommand* parent)
    : ClassMemberRenameCommand(Kind::SERVICE_ARGUMENT, systemClass, service, nullptr,
                               (Q_ASSERT(argument), argument->name()), name, parent)
{
}

// The search starts with the service and reply names stored here, so the command finds its
// argument as long as those two names are current when it runs.
UpdateClassReplyArgumentNameCommand::UpdateClassReplyArgumentNameCommand(Class* systemClass, Service* service,
                                                                         Reply* reply, ServiceArgument* argument,
                                                                         const QString& name, QUndoCommand* parent)
    : ClassMemberRenameCommand(Kind::REPLY_ARGUMENT, systemClass, service, reply,
                               (Q_ASSERT(argument), argument->name()), name, parent)
{
}

// Both values are fixed here: the old one is read from the argument before any change, and the
// base compares it with the new one to detect an edit without effect.
UpdateClassServiceArgumentValueTypeCommand::UpdateClassServiceArgumentValueTypeCommand(Class* systemClass,
                                                                                       Service* service,
                                                                                       ServiceArgument* argument,
                                                                                       IOValueType::Value valueType,
                                                                                       QUndoCommand* parent)
    : ClassMemberValueTypeCommand(Kind::SERVICE_ARGUMENT, systemClass, service, nullptr,
                                  (Q_ASSERT(argument), argument->name()), argument->valueType(), valueType, parent)
{
}

// Differs from the service version only in kind and reply, which send the lookup one level deeper.
// The setter is chosen by the type of the object found, so both share it.
UpdateClassReplyArgumentValueTypeCommand::UpdateClassReplyArgumentValueTypeCommand(Class* systemClass,
                                                                                   Service* service, Reply* reply,
                                                                                   ServiceArgument* argument,
                                                                                   IOValueType::Value valueType,
                                                                                   QUndoCommand* parent)
    : ClassMemberValueTypeCommand(Kind::REPLY_ARGUMENT, systemClass, service, reply,
                                  (Q_ASSERT(argument), argument->name()), argument->valueType(), valueType, parent)
{
}
