/*
 * Implements the undoable edits of requirements and their packages: creation, copy, deletion,
 * move, name, description and the links from a requirement to scripts and to other requirements.
 * Elements are kept as uuids and looked up again when a command acts, so no command depends on a
 * pointer staying valid. The life commands collect their state through one call of _setNew,
 * _setCopy or _setExisting, and _create builds the element from it, links included. Moves and
 * deletions also record the position in the parent package, because the order there matters.
 */
#include "undoredo/systemdocument/library/requirement/requirementcommands.h"

#include "document/system/library.h"
#include "global/reservedagentandtoolfamilies.h"

namespace {
// One search covers both kinds, so the move, name and description commands need no flag that tells
// a package from a requirement.
PackageOrRequirement* reqFindPackageOrRequirement(Library* library, const QString& uuid)
{
    PackageOrRequirement* element = uuid.isEmpty() ? nullptr : library->getPackageOrRequirementWithUUID(uuid);
    if (!element)
        qWarning() << "Package or requirement" << uuid << "does not exist in library";
    return element;
}

// Narrower than the finder above: the uuid of a package fails the cast and is reported as missing,
// just like an unknown one. `kind` tells in the warning which end of a link was not found.
Requirement* reqFindRequirement(Library* library, const QString& uuid, const char* kind)
{
    // qobject_cast turns null into null, so an empty uuid and an unknown one need no separate
    // handling.
    auto* requirement = qobject_cast<Requirement*>(uuid.isEmpty() ? nullptr
                                                                  : library->getPackageOrRequirementWithUUID(uuid));
    if (!requirement)
        qWarning() << kind << uuid << "does not exist in library";
    return requirement;
}

// Turns pointers into uuids, in the same order, so that the list can still be used after some of
// these requirements were removed and built again.
QList<QString> reqUuidsOf(const QList<Requirement*>& requirements)
{
    QList<QString> uuids;
    for (Requirement* requirement : requirements)
        uuids.append(requirement->uuid());
    return uuids;
}
} // namespace

// --- Creation and removal -----------------------------------------------------------------------

RequirementLifeCommand::RequirementLifeCommand(bool isPackage, bool redoCreates, QUndoCommand* parent)
    : CreateOrRemoveCommand(redoCreates, parent)
    , _isPackage(isPackage)
{
}

// Leaves _json empty, and with it _create skips both the filling and the link steps.
void RequirementLifeCommand::_setNew(const QString& type, const QString& name, const QString& packagePath)
{
    // Packages get the same fallback type, since CreateRequirementPackageCommand also calls this.
    _type = type.isEmpty() ? ReservedRequirementType::OMB_REQUIREMENT : type;
    _rename = _place = true;
    _name = name;
    _packagePath = packagePath;
}

// Reads the source at construction, so later edits to it do not reach the copy. The source's uuid
// is not taken over: the copy gets its own on the first redo.
void RequirementLifeCommand::_setCopy(PackageOrRequirement* source, RequirementPackage* target, const QString& name)
{
    Q_ASSERT(source && target);
    _type = source->plugin();
    _json = source->exportToJsonObject();
    // These links are kept beside the JSON because _create hands them to the library as a list of
    // their own. A package fails the cast and leaves the list as it is.
    if (auto* requirement = qobject_cast<Requirement*>(source))
        _derivedInto = reqUuidsOf(requirement->derivedIntoList());
    // Applied after the JSON has been read, so the new name and the target path replace whatever
    // it brought.
    _rename = _place = true;
    _name = name;
    _packagePath = target->fullyQualifiedName();
    // A copy without an open library gives up without the warning, as the class copies do.
    _warnWithoutDocument = false;
}

// Records all that undo needs to rebuild the element, so it must run before the removal, while the
// links and the parent package are still in place.
void RequirementLifeCommand::_setExisting(PackageOrRequirement* element)
{
    Q_ASSERT(element);
    _type = element->plugin();
    _setCreatedUuid(element->uuid());
    // Passed on when the element is added again: one deleted from index 2 is handed back to the
    // library with index 2.
    _index = element->indexInParentPackage();
    _json = element->exportToJsonObject();
    if (auto* requirement = qobject_cast<Requirement*>(element))
        _derivedInto = reqUuidsOf(requirement->derivedIntoList());
}

// Runs for the redo of a creation or copy and for the undo of a deletion. Both failure exits lie
// before the element is added to the library.
void RequirementLifeCommand::_create()
{
    Library* library = LibraryCommands::library(_warnWithoutDocument);
    if (!library) {
        _giveUp();
        return;
    }
    // The casts bring both branches to the common base type. An empty uuid() marks the first run
    // of a creation; later runs ask for the uuid kept from it.
    PackageOrRequirement* element =
        _isPackage ? static_cast<PackageOrRequirement*>(library->createRequirementPackage(_type, uuid()))
                   : static_cast<PackageOrRequirement*>(library->createRequirement(_type, uuid()));
    if (!element) {
        qWarning() << "No requirement type" << _type << "to create" << (_isPackage ? "a package" : "a requirement");
        _giveUp();
        return;
    }
    if (!_json.isEmpty())
        element->initFromJsonObject(_json, nullptr, QString());
    // Stored after the JSON has been read, so that _remove looks for the uuid the element really
    // has.
    _setCreatedUuid(element->uuid());
    if (_rename)
        element->setname(_name);
    if (_place)
        element->setpackage(_packagePath);
    // Only a requirement with JSON gets here, that is a copy or an undone deletion; a new
    // requirement has no links to restore and a package fails the cast. The uuid, name and path
    // are already settled at this point.
    if (auto* requirement = qobject_cast<Requirement*>(element); requirement && !_json.isEmpty()) {
        library->addDerivedToRequirementFromJson(requirement, _json);
        // Restores the links in the other direction, from the uuids collected at construction
        // rather than from the JSON.
        library->addDerivedIntoToRequirement(requirement, _derivedInto);
        library->addScriptsToRequirementFromJson(requirement, _json);
    }
    // One call adds both kinds, so no branch on _isPackage is needed as it was for the creation.
    library->addPackageOrRequirement(element, _index);
}

void RequirementLifeCommand::_remove()
{
    Library* library = LibraryCommands::library(_warnWithoutDocument);
    // The order of the tests matters: a null library or an empty uuid stops the evaluation before
    // any call on the library, and both end in _giveUp like a removal that failed.
    const bool removed = library && !uuid().isEmpty()
                         && (_isPackage ? library->removeRequirementPackage(uuid()) : library->removeRequirement(uuid()));
    if (!removed)
        _giveUp();
}

// The flags passed up mean "not a package" and "redo creates".
CreateRequirementCommand::CreateRequirementCommand(const QString& type, const QString& name, const QString& packagePath,
                                                   QUndoCommand* parent)
    : RequirementLifeCommand(false, true, parent)
{
    _setNew(type, name, packagePath);
}

CreateRequirementPackageCommand::CreateRequirementPackageCommand(const QString& type, const QString& name,
                                                                 const QString& packagePath, QUndoCommand* parent)
    : RequirementLifeCommand(true, true, parent)
{
    _setNew(type, name, packagePath);
}

// Redo removes the requirement; undo brings it back with its uuid, its index and its links.
DeleteRequirementCommand::DeleteRequirementCommand(Requirement* requirement, QUndoCommand* parent)
    : RequirementLifeCommand(false, false, parent)
{
    _setExisting(requirement);
}

DeleteRequirementPackageCommand::DeleteRequirementPackageCommand(RequirementPackage* package, QUndoCommand* parent)
    : RequirementLifeCommand(true, false, parent)
{
    _setExisting(package);
}

CopyRequirementCommand::CopyRequirementCommand(Requirement* source, RequirementPackage* target, const QString& name,
                                               QUndoCommand* parent)
    : RequirementLifeCommand(false, true, parent)
{
    _setCopy(source, target, name);
}

// Copies no derivation or script links, since those steps apply to requirements only; the package
// gets its JSON, the new name and the target path.
CopyRequirementPackageCommand::CopyRequirementPackageCommand(RequirementPackage* source, RequirementPackage* target,
                                                             const QString& name, QUndoCommand* parent)
    : RequirementLifeCommand(true, true, parent)
{
    _setCopy(source, target, name);
}

// --- Move, name, description --------------------------------------------------------------------

MovePackageOrRequirementToPackage::MovePackageOrRequirementToPackage(PackageOrRequirement* element,
                                                                     const QString& packagePath, qint64 index,
                                                                     QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _uuid((Q_ASSERT(element), element->uuid()))
    , _previousPath(element->package())
    , _previousIndex(element->indexInParentPackage())
    , _path(packagePath)
    , _index(index)
{
}

// Path and index go together, so a reorder within one package is a move too: from "A" at index 0
// to "A" at index 3 only the index differs. The former pair was read in the constructor, before
// the move.
void MovePackageOrRequirementToPackage::_move(const QString& path, qint64 index)
{
    Library* library = LibraryCommands::library(true);
    PackageOrRequirement* element = library ? reqFindPackageOrRequirement(library, _uuid) : nullptr;
    if (!element) {
        _giveUp();
        return;
    }
    library->movePackageOrRequirementToPackage(path, element, index);
}

// The finder accepts both kinds, so one command renames packages and requirements. The present
// name is read here as the undo value.
UpdatePackageOrRequirementNameCommand::UpdatePackageOrRequirementNameCommand(PackageOrRequirement* element,
                                                                             const QString& name, QUndoCommand* parent)
    : LibraryValueCommand(
          element->uuid(), name, element->name(), &reqFindPackageOrRequirement,
          [](PackageOrRequirement* target, const QString& value) { target->setname(value); }, parent)
{
}

UpdatePackageOrRequirementDescriptionCommand::UpdatePackageOrRequirementDescriptionCommand(
    PackageOrRequirement* element, const QString& description, QUndoCommand* parent)
    : LibraryValueCommand(
          element->uuid(), description, element->description(), &reqFindPackageOrRequirement,
          [](PackageOrRequirement* target, const QString& value) { target->setdescription(value); }, parent)
{
}

// --- Links --------------------------------------------------------------------------------------

RequirementLinkCommand::RequirementLinkCommand(bool toScript, bool redoAdds, const QString& requirementUuid,
                                               const QString& otherUuid, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _toScript(toScript)
    , _redoAdds(redoAdds)
    , _requirementUuid(requirementUuid)
    , _otherUuid(otherUuid)
{
}

// One body handles four cases: a script or a derivation link, added or removed. Both ends are
// looked up by uuid each time, and nothing is changed unless both are found.
void RequirementLinkCommand::_link(bool add)
{
    Library* library = LibraryCommands::library(true);
    Requirement* requirement = library ? reqFindRequirement(library, _requirementUuid, "Requirement") : nullptr;
    if (!requirement) {
        _giveUp();
        return;
    }
    // _toScript decides how _otherUuid is read: as a script here, as a requirement below. The
    // constructors that pass the flag must pair it with the matching uuid.
    if (_toScript) {
        Script* script = _otherUuid.isEmpty() ? nullptr : library->getScript(_otherUuid);
        if (!script) {
            qWarning() << "Script" << _otherUuid << "does not exist in library";
            _giveUp();
        } else if (add) {
            requirement->addScript(script);
        } else {
            requirement->removeScript(script);
        }
        return;
    }
    // Reached for derivation links only, since the script branch returns in each of its cases.
    Requirement* derivedFrom = reqFindRequirement(library, _otherUuid, "Derived requirement");
    if (!derivedFrom)
        _giveUp();
    else if (add)
        requirement->addDerivedFrom(derivedFrom);
    else
        requirement->removeDerivedFrom(derivedFrom);
}

// Callers get the adding form; the flag is fixed here and the work is left to the constructor
// below.
AddDerivedFromRequirement::AddDerivedFromRequirement(Requirement* requirement, Requirement* derivedFrom,
                                                     QUndoCommand* parent)
    : AddDerivedFromRequirement(true, requirement, derivedFrom, parent)
{
}

// The comma expressions run the assertions before uuid() is called on the pointers. The order of
// the uuids counts: the first is the requirement that is changed, the second the one it derives
// from.
AddDerivedFromRequirement::AddDerivedFromRequirement(bool redoAdds, Requirement* requirement,
                                                     Requirement* derivedFrom, QUndoCommand* parent)
    : RequirementLinkCommand(false, redoAdds, (Q_ASSERT(requirement), requirement->uuid()),
                             (Q_ASSERT(derivedFrom), derivedFrom->uuid()), parent)
{
}

// Differs from the adding command only in the flag, so both share the same lookups and warnings.
RemoveDerivedFromRequirement::RemoveDerivedFromRequirement(Requirement* requirement, Requirement* derivedFrom,
                                                           QUndoCommand* parent)
    : AddDerivedFromRequirement(false, requirement, derivedFrom, parent)
{
}

AddScriptInRequirement::AddScriptInRequirement(Requirement* requirement, Script* script, QUndoCommand* parent)
    : AddScriptInRequirement(true, requirement, script, parent)
{
}

// Passes true for _toScript, so the second uuid has to be a script's.
AddScriptInRequirement::AddScriptInRequirement(bool redoAdds, Requirement* requirement, Script* script,
                                               QUndoCommand* parent)
    : RequirementLinkCommand(true, redoAdds, (Q_ASSERT(requirement), requirement->uuid()),
                             (Q_ASSERT(script), script->uuid()), parent)
{
}

// Reuses the adding command with the flag turned round, as RemoveDerivedFromRequirement does.
RemoveScriptInRequirement::RemoveScriptInRequirement(Requirement* requirement, Script* script, QUndoCommand* parent)
    : AddScriptInRequirement(false, requirement, script, parent)
{
}
