/*
 * Undoable edits of an OmbClass: descriptions, IO constraints and detailed types. A command stores
 * uuids, names and the old and new values instead of object pointers, and looks its targets up
 * again in the current library at each step. The objects may therefore be deleted and recreated
 * between an undo and a redo. The lookups of the base command build on one another, from library
 * to class to IO; when a target they need is missing, the command gives up. Old values are read in
 * the constructors, so a command has to be built before the change it describes is made.
 */
#include "OmbClass/ombclasscommands.h"

#include <QtDebug>

#include "OmbClass/ombclass.h"
#include "document/system/library.h"
#include "document/systemdocumenthandler.h"

// --- Base ---------------------------------------------------------------------------------------

OmbClassCommand::OmbClassCommand(OmbClass* systemClass, IO* io, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _classUuid(systemClass ? systemClass->uuid() : QString())
{
    // Without an IO, as for service and reply descriptions, kind and name are not set here, and
    // such a command must not call _io().
    if (io) {
        _ioKind = io->type();
        _ioName = io->name();
    }
}

// First link of the lookup chain: with no library open the command gives up here, and the later
// links pass the null on without a second report.
Library* OmbClassCommand::_library()
{
    Library* library = SystemDocumentHandler::instance()->library();
    if (!library)
        _giveUp();
    return library;
}

// A null library gives null silently, because _library() has already given up. The wording flag
// alters only the warning text, not the outcome. A class of another type under this uuid fails the
// cast and counts as missing.
OmbClass* OmbClassCommand::_class(Library* library, bool withUuidWording)
{
    auto* systemClass = library ? qobject_cast<OmbClass*>(library->getClassWithUUID(_classUuid)) : nullptr;
    if (library && !systemClass) {
        if (withUuidWording)
            qWarning() << "Class with UUID" << _classUuid << "does not exist in library";
        else
            qWarning() << "Class" << _classUuid << "does not exist in library";
        _giveUp();
    }
    return systemClass;
}

// Finds the IO by the kind and name it had at construction, so it must bear that name again when
// the step runs. A null class was already reported by _class() and is passed on as null.
OmbClassIO* OmbClassCommand::_io(OmbClass* systemClass)
{
    if (!systemClass)
        return nullptr;
    auto* io = qobject_cast<OmbClassIO*>(systemClass->getIO(_ioKind, _ioName));
    if (!io) {
        qWarning() << IOType::instance()->enumToString(_ioKind) << _ioName << "doesn't exist in class" << _classUuid;
        _giveUp();
    }
    return io;
}

// Unlike _class() and _io(), this dereferences the library unchecked, so callers test it for null
// first.
DetailedType* OmbClassCommand::_detailedType(Library* library, const QString& uuid, bool withUuidWording)
{
    DetailedType* detailedType = library->getDetailedType(uuid);
    if (!detailedType) {
        qWarning() << (withUuidWording ? "Detailed type with UUID" : "Detailed type") << uuid
                   << "does not exist in library";
        _giveUp();
    }
    return detailedType;
}

// Shortcut for steps that need only the IO. Steps that also use the library do the chain
// themselves to keep the pointer.
OmbClassIO* OmbClassCommand::_findIO(bool withUuidWording)
{
    Library* library = _library();
    return library ? _io(_class(library, withUuidWording)) : nullptr;
}

// --- Descriptions -------------------------------------------------------------------------------

namespace {
// A null argument, or one that is not an OmbClassServiceArgument, gives a null string, since
// qobject_cast returns null for both.
QString argumentDescription(ServiceArgument* argument)
{
    auto* ombArgument = qobject_cast<OmbClassServiceArgument*>(argument);
    return ombArgument ? ombArgument->description() : QString();
}
} // namespace

// Common constructor of the description commands. The target tells which of the pointers matter;
// the others are null and leave their stored names empty. For a reply argument, service, reply and
// argument are all needed, as the argument is later found by walking through the three names.
OmbClassDescriptionCommand::OmbClassDescriptionCommand(Target target, OmbClass* systemClass, OmbClassIO* io,
                                                       Service* service, Reply* reply,
                                                       OmbClassServiceArgument* argument, const QString& description,
                                                       QUndoCommand* parent)
    : OmbClassCommand(systemClass, io, parent)
    , _target(target)
    , _serviceName(service ? service->name() : QString())
    , _replyName(reply ? reply->name() : QString())
    , _argumentName(argument ? argument->name() : QString())
    , _newDescription(description)
{
    // The old text is taken from the object that the target designates, not from the deepest
    // pointer given: a REPLY command also receives the service but must keep the reply's
    // description.
    switch (target) {
    case Target::IO:
        _oldDescription = io ? io->description() : QString();
        break;
    case Target::SERVICE:
        _oldDescription = service ? service->description() : QString();
        break;
    case Target::REPLY:
        _oldDescription = reply ? reply->description() : QString();
        break;
    case Target::SERVICE_ARGUMENT:
    case Target::REPLY_ARGUMENT:
        _oldDescription = argumentDescription(argument);
        break;
    }
}

// Writes the given text to the target, walking down from the class. For REPLY_ARGUMENT the path is
// service, then reply, then argument; for SERVICE_ARGUMENT the reply step is skipped. A missing
// link logs a warning, gives up and leaves the descriptions as they are.
void OmbClassDescriptionCommand::_apply(const QString& description)
{
    Library* library = _library();
    OmbClass* systemClass = library ? _class(library, false) : nullptr;
    if (!systemClass)
        return;
    // IOs hang directly on the class, so they are handled before the service lookup, which would
    // fail on the empty service name.
    if (_target == Target::IO) {
        if (OmbClassIO* io = _io(systemClass))
            io->setdescription(description);
        return;
    }
    Service* service = systemClass->getService(_serviceName);
    if (!service) {
        qWarning() << "Service" << _serviceName << "does not exist in library";
        _giveUp();
        return;
    }
    // Service and reply share this base, so one variable serves both when setting a description or
    // looking up an argument. It stays on the service unless the target lies in a reply.
    ServiceCommon* owner = service;
    if (_target == Target::REPLY || _target == Target::REPLY_ARGUMENT) {
        Reply* reply = service->getReply(_replyName);
        if (!reply) {
            qWarning() << "Reply" << _replyName << "does not exist in library";
            _giveUp();
            return;
        }
        owner = reply;
    }
    if (_target == Target::SERVICE || _target == Target::REPLY) {
        owner->setdescription(description);
        return;
    }
    auto* argument = qobject_cast<OmbClassServiceArgument*>(owner->getArgument(_argumentName));
    if (!argument) {
        qWarning() << "Argument" << _argumentName << "does not exist in library";
        _giveUp();
        return;
    }
    argument->setdescription(description);
}

UpdateOmbClassIODescriptionCommand::UpdateOmbClassIODescriptionCommand(OmbClass* systemClass, OmbClassIO* io,
                                                                       const QString& description,
                                                                       QUndoCommand* parent)
    : OmbClassDescriptionCommand(Target::IO, systemClass, io, nullptr, nullptr, nullptr, description, parent)
{
}

UpdateOmbClassServiceDescriptionCommand::UpdateOmbClassServiceDescriptionCommand(OmbClass* systemClass,
                                                                                 OmbClassService* service,
                                                                                 const QString& description,
                                                                                 QUndoCommand* parent)
    : OmbClassDescriptionCommand(Target::SERVICE, systemClass, nullptr, service, nullptr, nullptr, description, parent)
{
}

UpdateOmbClassReplyDescriptionCommand::UpdateOmbClassReplyDescriptionCommand(OmbClass* systemClass, Service* service,
                                                                             OmbClassReply* reply,
                                                                             const QString& description,
                                                                             QUndoCommand* parent)
    : OmbClassDescriptionCommand(Target::REPLY, systemClass, nullptr, service, reply, nullptr, description, parent)
{
}

UpdateOmbClassServiceArgumentDescriptionCommand::UpdateOmbClassServiceArgumentDescriptionCommand(
    OmbClass* systemClass, OmbClassService* service, OmbClassServiceArgument* argument, const QString& description,
    QUndoCommand* parent)
    : OmbClassDescriptionCommand(Target::SERVICE_ARGUMENT, systemClass, nullptr, service, nullptr, argument,
                                 description, parent)
{
}

UpdateOmbClassReplyArgumentDescriptionCommand::UpdateOmbClassReplyArgumentDescriptionCommand(
    OmbClass* systemClass, OmbClassService* service, OmbClassReply* reply, OmbClassServiceArgument* argument,
    const QString& description, QUndoCommand* parent)
    : OmbClassDescriptionCommand(Target::REPLY_ARGUMENT, systemClass, nullptr, service, reply, argument, description,
                                 parent)
{
}

// --- Constraints --------------------------------------------------------------------------------

UpdateOmbClassIOConstraintTypeCommand::UpdateOmbClassIOConstraintTypeCommand(OmbClass* systemClass, OmbClassIO* io,
                                                                             IOConstraintType::Value constraintType,
                                                                             const QVariant& constraintValue,
                                                                             QUndoCommand* parent)
    : OmbClassCommand(systemClass, io, parent)
    , _newType(constraintType)
    , _newValue(constraintValue)
    , _oldType(io ? io->constraintType() : IOConstraintType::NONE)
    , _oldValue(io ? io->constraintValue() : QVariant())
{
}

// The type goes first because setconstraintType() clears the value on a switch outside MIN, MAX
// and RANGE. Going from NONE to MIN with value 5, the switch clears the value and the assignment
// then puts 5 in; in reverse order the 5 would be lost.
void UpdateOmbClassIOConstraintTypeCommand::_setConstraintType(IOConstraintType::Value type, const QVariant& value)
{
    OmbClassIO* io = _findIO(false);
    if (!io)
        return;
    io->setconstraintType(type);
    // If the IO had no value at construction and the one passed is not the new value, the value
    // stays as the type switch left it. From MIN 5 back to NONE, the switch has already cleared
    // the 5.
    if (!_oldValue.isValid() && value != _newValue)
        return;
    io->setconstraintValue(value);
}

// The kind is remembered along with the value, because clearing the value also resets the kind to
// NONE and it could not be read from the IO afterwards.
UpdateOmbClassIOConstraintValueCommand::UpdateOmbClassIOConstraintValueCommand(OmbClass* systemClass, OmbClassIO* io,
                                                                               const QVariant& constraintValue,
                                                                               QUndoCommand* parent)
    : OmbClassCommand(systemClass, io, parent)
    , _type(io ? io->constraintType() : IOConstraintType::NONE)
    , _newValue(constraintValue)
    , _oldValue(io ? io->constraintValue() : QVariant())
{
}

// An invalid value stands for no constraint at all, so it resets the kind too. With a valid value
// the stored kind is restored first: if MIN 5 was cleared, the IO is at NONE, and setting 5 before
// the switch to MIN would have it wiped by that switch.
void UpdateOmbClassIOConstraintValueCommand::_setConstraintValue(const QVariant& value)
{
    OmbClassIO* io = _findIO(false);
    if (!io)
        return;
    if (!value.isValid()) {
        io->setconstraintType(IOConstraintType::NONE);
        io->setconstraintValue(QVariant());
        return;
    }
    io->setconstraintType(_type);
    io->setconstraintValue(value);
}

// --- Detailed types -----------------------------------------------------------------------------

ClearOmbClassIODetailedTypeCommand::ClearOmbClassIODetailedTypeCommand(OmbClass* systemClass, OmbClassIO* io,
                                                                       QUndoCommand* parent)
    : OmbClassCommand(systemClass, io, parent)
    , _detailedTypeUuid(io && io->detailedType() ? io->detailedType()->uuid() : QString())
{
}

void ClearOmbClassIODetailedTypeCommand::_redo()
{
    Library* library = _library();
    // The library is kept in a variable because it, not the IO, carries out the clearing.
    OmbClassIO* io = library ? _io(_class(library, true)) : nullptr;
    if (io)
        library->clearIoDetailedType(io);
}

void ClearOmbClassIODetailedTypeCommand::_undo()
{
    Library* library = _library();
    OmbClassIO* io = library ? _io(_class(library, false)) : nullptr;
    if (!io)
        return;
    // The IO is checked before the type, so both are known to exist when the type is put back.
    DetailedType* detailedType = _detailedType(library, _detailedTypeUuid, false);
    if (!detailedType)
        return;
    io->setdetailedType(detailedType);
}

CreateDetailedTypeCommand::CreateDetailedTypeCommand(DetailedTypeCategory::Value category,
                                                     IOValueType::Value ioValueType, const QString& name,
                                                     const QString& specification, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _category(category)
    , _valueType(ioValueType)
    , _name(name)
    , _specification(specification)
{
}

void CreateDetailedTypeCommand::_redo()
{
    Library* library = SystemDocumentHandler::instance()->library();
    if (!library) {
        _giveUp();
        return;
    }
    // The uuid is read back from the new type and kept. _undo() can then remove exactly this type,
    // and the next redo passes the same uuid to the constructor, so later commands that stored it
    // still find their type.
    auto* detailedType = new DetailedType(_uuid);
    _uuid = detailedType->uuid();
    detailedType->setioValueType(_valueType);
    detailedType->setcategory(_category);
    detailedType->setname(_name);
    detailedType->setspecification(_specification);
    library->addDetailedType(detailedType);
}

void CreateDetailedTypeCommand::_undo()
{
    if (Library* library = SystemDocumentHandler::instance()->library())
        library->removeDetailedType(_uuid);
    else
        _giveUp();
}

// Name and specification of the source are stored besides its uuid, so that an undo can rebuild
// the source if it has left the library meanwhile.
DuplicateOmbClassIODetailedTypeCommand::DuplicateOmbClassIODetailedTypeCommand(OmbClass* systemClass, OmbClassIO* io,
                                                                               DetailedType* detailedType,
                                                                               QUndoCommand* parent)
    : OmbClassCommand(systemClass, io, parent)
    , _sourceUuid(detailedType ? detailedType->uuid() : QString())
    , _sourceFullName(detailedType ? detailedType->fullyQualifiedName() : QString())
    , _sourceSpecification(detailedType ? detailedType->specification() : QString())
{
}

void DuplicateOmbClassIODetailedTypeCommand::_redo()
{
    Library* library = _library();
    if (!library)
        return;
    // All lookups come before the copy is allocated, so giving up leaves neither a stray object
    // nor a changed library.
    DetailedType* source = _detailedType(library, _sourceUuid, true);
    if (!source)
        return;
    OmbClassIO* io = _io(_class(library, true));
    if (!io)
        return;
    // The copy: the source's full name made unique, its specification, and the same uuid at
    // every redo so that later commands find it again.
    auto* copy = new DetailedType(_copyUuid);
    // The full name is loaded first, since the unique name is derived from the name part it sets.
    // Both are settled before the copy enters the library.
    copy->loadFullName(source->fullyQualifiedName());
    copy->setname(library->generateValidDetailedTypeName(copy->name()));
    copy->setspecification(source->specification());
    library->addDetailedType(copy);
    _copyUuid = copy->uuid();
    io->setdetailedType(copy);
}

void DuplicateOmbClassIODetailedTypeCommand::_undo()
{
    Library* library = _library();
    if (!library)
        return;
    DetailedType* copy = _detailedType(library, _copyUuid, true);
    if (!copy)
        return;
    OmbClassIO* io = _io(_class(library, false));
    if (!io)
        return;
    // The plain lookup is used instead of _detailedType() because a missing source is no failure
    // here: it is rebuilt from the stored name and specification under its former uuid, so other
    // commands that refer to it by uuid keep working.
    DetailedType* source = library->getDetailedType(_sourceUuid);
    if (!source) {
        source = new DetailedType(_sourceUuid);
        source->loadFullName(_sourceFullName);
        source->setspecification(_sourceSpecification);
        library->addDetailedType(source);
    }
    // The IO must leave the copy before the usage test below, or its own reference would count as
    // a use and keep the copy in the library.
    io->setdetailedType(source);
    // The copy leaves the library with the step, unless something else came to use it meanwhile.
    if (!library->isDetailedTypeUsed(copy))
        library->removeDetailedType(_copyUuid);
}

// An empty old uuid records that the IO had no detailed type, which _undo() relies on to tell that
// case from a type it has to look up.
UpdateOmbClassIODetailedTypeCommand::UpdateOmbClassIODetailedTypeCommand(OmbClass* systemClass, OmbClassIO* io,
                                                                         DetailedType* detailedType,
                                                                         QUndoCommand* parent)
    : OmbClassCommand(systemClass, io, parent)
    , _oldUuid(io && io->detailedType() ? io->detailedType()->uuid() : QString())
    , _newUuid(detailedType ? detailedType->uuid() : QString())
{
}

void UpdateOmbClassIODetailedTypeCommand::_redo()
{
    Library* library = _library();
    OmbClassIO* io = library ? _io(_class(library, true)) : nullptr;
    if (!io)
        return;
    // A type that is no longer in the library leaves the IO's current one in place; the command
    // does not give up for it.
    if (DetailedType* detailedType = library->getDetailedType(_newUuid))
        io->setdetailedType(detailedType);
}

void UpdateOmbClassIODetailedTypeCommand::_undo()
{
    Library* library = _library();
    OmbClassIO* io = library ? _io(_class(library, true)) : nullptr;
    if (!io)
        return;
    // With no former type the IO goes back to null. Otherwise the former type is looked up by
    // uuid, and if it is gone the IO keeps what it has.
    if (_oldUuid.isEmpty())
        io->setdetailedType(nullptr);
    else if (DetailedType* detailedType = library->getDetailedType(_oldUuid))
        io->setdetailedType(detailedType);
}

UpdateOmbClassIODetailedTypeCategoryCommand::UpdateOmbClassIODetailedTypeCategoryCommand(
    OmbClass* systemClass, OmbClassIO* io, DetailedType* detailedType, DetailedTypeCategory::Value newCategory,
    QUndoCommand* parent)
    : OmbClassCommand(systemClass, io, parent)
    , _detailedTypeUuid(detailedType ? detailedType->uuid() : QString())
    , _oldCategory(detailedType ? detailedType->category() : DetailedTypeCategory::CUSTOM)
    , _newCategory(newCategory)
{
}

// The category is set on the library's detailed type itself, so other IOs pointing to that type
// see the change as well. The IO is looked up only as a condition: if it is gone, the command
// gives up and the type stays untouched.
void UpdateOmbClassIODetailedTypeCategoryCommand::_apply(DetailedTypeCategory::Value category)
{
    Library* library = _library();
    if (!library || !_io(_class(library, true)))
        return;
    DetailedType* detailedType = library->getDetailedType(_detailedTypeUuid);
    if (!detailedType) {
        _giveUp();
        return;
    }
    detailedType->setcategory(category);
}

// The old specification is copied as text, so an undo does not depend on what the type holds by
// then.
UpdateOmbClassIODetailedTypeSpecificationCommand::UpdateOmbClassIODetailedTypeSpecificationCommand(
    OmbClass* systemClass, OmbClassIO* io, DetailedType* detailedType, const QString& newSpecification,
    QUndoCommand* parent)
    : OmbClassCommand(systemClass, io, parent)
    , _detailedTypeUuid(detailedType ? detailedType->uuid() : QString())
    , _oldSpecification(detailedType ? detailedType->specification() : QString())
    , _newSpecification(newSpecification)
{
}

// As with the category, the edit goes to the shared detailed type, and the IO has only to exist. A
// missing type makes the command give up without a warning of its own.
void UpdateOmbClassIODetailedTypeSpecificationCommand::_apply(const QString& specification)
{
    Library* library = _library();
    if (!library || !_io(_class(library, true)))
        return;
    DetailedType* detailedType = library->getDetailedType(_detailedTypeUuid);
    if (!detailedType) {
        _giveUp();
        return;
    }
    detailedType->setspecification(specification);
}
