/*
 * Implements the undoable edits of a library's packages and classes: creation, copy, deletion,
 * move and the change of single values. The commands keep uuids, paths and JSON rather than
 * element pointers, and each undo or redo looks up the library and the element afresh, so a
 * command still finds an element that was removed and built again in between. The constructors of
 * the life commands only fill in fields; the base class then calls _create or _remove according to
 * the direction. A step that finds no library or no element calls _giveUp and returns.
 */
#include "undoredo/systemdocument/library/class/packageandclasscommands.h"

#include "document/system/library.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/reservedagentandtoolfamilies.h"

// Asks the handler on each call and stores nothing, so a command run later works on the library of
// that moment. The result can be null with or without the warning, so callers must test it.
Library* LibraryCommands::library(bool warnWhenMissing)
{
    Library* library = SystemDocumentHandler::instance()->library();
    if (!library && warnWhenMissing)
        qWarning() << "No current document";
    return library;
}

namespace {
// Returns the base type, as pcFindClass does, so that both functions fit the same Lookup signature
// and one command template serves packages and classes. An empty uuid counts as not found without
// asking the library.
PackageOrClass* pcFindPackage(Library* library, const QString& uuid)
{
    Package* package = uuid.isEmpty() ? nullptr : library->getPackageWithUUID(uuid);
    if (!package)
        qWarning() << "Package" << uuid << "does not exist in library";
    return package;
}

PackageOrClass* pcFindClass(Library* library, const QString& uuid)
{
    Class* systemClass = uuid.isEmpty() ? nullptr : library->getClassWithUUID(uuid);
    if (!systemClass)
        qWarning() << "Class" << uuid << "does not exist in library";
    return systemClass;
}

// The choice is made once, while the command is built; afterwards only the function and the uuid
// are needed, not the element.
LibraryValueCommand<PackageOrClass, QString>::Lookup pcLookupFor(const PackageOrClass* element)
{
    return element->isPackage() ? &pcFindPackage : &pcFindClass;
}
} // namespace

// --- Creation and removal -----------------------------------------------------------------------

PackageOrClassLifeCommand::PackageOrClassLifeCommand(bool isPackage, bool redoCreates, Removal removal,
                                                     QUndoCommand* parent)
    : CreateOrRemoveCommand(redoCreates, parent)
    , _isPackage(isPackage)
    , _removal(removal)
{
}

// Leaves _json and _definition empty, so _create skips both filling steps and applies just the
// values given here.
void PackageOrClassLifeCommand::_setNew(const QString& type, const QString& name, const QString& packagePath,
                                        SystemDocumentColor::Value color, SystemDocumentIcon::Value icon)
{
    // The fallback holds for packages too, because CreatePackageCommand also comes through here.
    _type = type.isEmpty() ? ReservedClassType::OMB_CLASS : type;
    // These flags, not the values, decide what _create applies: an empty name or path is still
    // set, which a test on the string itself would skip.
    _rename = _place = _style = true;
    _name = name;
    _packagePath = packagePath;
    _color = color;
    _icon = icon;
}

// Reads the source once, so later edits to it do not change what a redo creates. No uuid is
// stored, so the copy does not take over the source's. _style stays false: the command puts no
// colour or icon over what the JSON gives.
void PackageOrClassLifeCommand::_setCopy(PackageOrClass* source, Package* destination, const QString& newName)
{
    Q_ASSERT(source && destination);
    _type = source->plugin();
    _json = source->exportToJsonObject();
    // Name and path are applied after the JSON has been read, so they win over anything it sets
    // for the two.
    _rename = _place = true;
    _name = newName;
    _packagePath = destination->fullyQualifiedName();
    // Copies pass a missing document over silently.
    _warnWithoutDocument = false;
}

// Takes the snapshot that undo rebuilds from, so the command must be built while the element is
// still as it should come back. _rename, _place and _style stay false, and nothing is put over
// what the JSON restores.
void PackageOrClassLifeCommand::_setExisting(PackageOrClass* element)
{
    Q_ASSERT(element);
    _type = element->plugin();
    _json = element->exportToJsonObject();
    // The first redo is a removal and finds its target by this uuid, so it cannot wait for a
    // creation to supply it.
    _setCreatedUuid(element->uuid());
}

// Serves as the redo of a creation or copy and as the undo of a deletion; the fields filled in by
// the constructor make the difference. Both early exits come before the element is added to the
// library.
void PackageOrClassLifeCommand::_create()
{
    Library* library = LibraryCommands::library(_warnWithoutDocument);
    if (!library) {
        _giveUp();
        return;
    }
    // The casts give the conditional a single type, since Package* and Class* do not convert to
    // each other. uuid() is empty on the first run of a creation and the known one later, so that
    // commands which hold this uuid find the element again.
    PackageOrClass* element = _isPackage ? static_cast<PackageOrClass*>(library->createPackage(_type, uuid()))
                                         : static_cast<PackageOrClass*>(library->createClass(_type, uuid()));
    if (!element) {
        qWarning() << "No class type" << _type << "to create" << (_isPackage ? "a package" : "a class");
        _giveUp();
        return;
    }
    if (!_json.isEmpty())
        element->initFromJsonObject(_json, nullptr, QString());
    // The downcast relies on _definition being set only by a command built with _isPackage false;
    // a package command must not fill it.
    if (!_definition.isEmpty())
        static_cast<Class*>(element)->initFromRuvideviDefinition(_definition, true, nullptr, QString());
    // Read back from the element after the filling steps, so the uuid kept for _remove and for the
    // next redo is the one the element ended up with.
    _setCreatedUuid(element->uuid());
    if (_rename)
        element->setname(_name);
    if (_place)
        element->setpackage(_packagePath);
    if (_style) {
        element->setcolor(_color);
        element->seticon(_icon);
    }
    // Comes last so that the library receives the element with its uuid, name, path and style
    // already in place.
    if (_isPackage)
        library->addPackage(static_cast<Package*>(element));
    else
        library->addClass(static_cast<Class*>(element));
}

// Instances that the network reactions put on a class (agents seen running) are not undone with
// the user's edits: a class that such an instance uses, or a package holding one, stays.
bool PackageOrClassLifeCommand::_classesAreUnused(Library* library) const
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    // The views searched below belong to the open document. If there is none, or it uses another
    // library, no view is consulted and the removal may go on.
    if (!document || document->library() != library)
        return true;
    // The uuid is tried as a class first and then as a package. If it is neither, the list stays
    // empty, the answer is true, and the removal call that follows decides the outcome.
    QList<Class*> classes;
    if (Class* systemClass = library->getClassWithUUID(uuid()))
        classes.append(systemClass);
    else if (Package* package = library->getPackageWithUUID(uuid()))
        s_systemdocumenthandler_getClassesFromPackage(package, classes);
    // Every view is checked against every class until the first hit: 2 views and 3 classes take at
    // most 6 queries, and one instance is enough to keep the whole package.
    for (SystemView* view : document->systemViews()) {
        // as_const stops the range loop from detaching the shared Qt list.
        for (Class* systemClass : std::as_const(classes)) {
            if (!view->getAllInstancesOfClass(systemClass).isEmpty()) {
                qWarning() << "Class" << systemClass->fullyQualifiedName()
                           << "has instances in a system view: it is not removed";
                return false;
            }
        }
    }
    return true;
}

// Serves as the undo of a creation or copy and as the redo of a deletion. The uuid is still empty
// if no creation has succeeded, and then there is nothing to take out.
void PackageOrClassLifeCommand::_remove()
{
    Library* library = LibraryCommands::library(_warnWithoutDocument);
    if (!library || uuid().isEmpty()) {
        _giveUp();
        return;
    }
    // Stays false on each path that removes nothing, so the one test after the switch covers a
    // class in use, a missing package and a refusal by the library.
    bool removed = false;
    switch (_removal) {
    case Removal::CLASS:
        if (!_classesAreUnused(library))
            break;
        removed = library->removeClass(uuid());
        break;
    case Removal::PACKAGE_WITH_CONTENT:
        if (!_classesAreUnused(library))
            break;
        removed = library->removePackageWithUUID(uuid());
        break;
    // Needs no search for instances, since a package without children holds no class that could
    // have one.
    case Removal::EMPTY_PACKAGE: {
        Package* package = library->getPackageWithUUID(uuid());
        if (!package) {
            qWarning() << "Package with UUID" << uuid() << "does not exist";
            break;
        }
        // The pointer is used again only after a failure, when the package is still in the
        // library.
        removed = library->tryRemoveEmptyPackage(package);
        if (!removed)
            qWarning() << "Failed to remove package with uuid" << uuid() << "(FQN=" << package->fullyQualifiedName()
                       << ")";
        break;
    }
    }
    if (!removed)
        _giveUp();
}

// The flags passed up mean "not a package" and "redo creates". Undo removes the class again unless
// a system view holds instances of it.
CreateClassCommand::CreateClassCommand(const QString& type, const QString& name, const QString& packagePath,
                                       SystemDocumentColor::Value color, SystemDocumentIcon::Value icon,
                                       QUndoCommand* parent)
    : PackageOrClassLifeCommand(false, true, Removal::CLASS, parent)
{
    _setNew(type, name, packagePath, color, icon);
}

// Sets neither _rename, _place nor _style, so the command puts nothing over what the definition
// gives the class.
CreateClassFromRuvideviDefinitionCommand::CreateClassFromRuvideviDefinitionCommand(const QJsonObject& definition,
                                                                                   QUndoCommand* parent)
    : PackageOrClassLifeCommand(false, true, Removal::CLASS, parent)
{
    _type = ReservedClassType::OMB_CLASS;
    _definition = definition;
}

// Here redo removes and undo rebuilds the class from the JSON taken in _setExisting.
DeleteClassCommand::DeleteClassCommand(Class* systemClass, QUndoCommand* parent)
    : PackageOrClassLifeCommand(false, false, Removal::CLASS, parent)
{
    _setExisting(systemClass);
}

CopyClassCommand::CopyClassCommand(Class* systemClass, Package* destination, const QString& newName,
                                   QUndoCommand* parent)
    : PackageOrClassLifeCommand(false, true, Removal::CLASS, parent)
{
    _setCopy(systemClass, destination, newName);
}

// Undo succeeds only while the package has no children, so whatever later commands put into it has
// to be undone first.
CreatePackageCommand::CreatePackageCommand(const QString& type, const QString& name, const QString& packagePath,
                                           SystemDocumentColor::Value color, SystemDocumentIcon::Value icon,
                                           QUndoCommand* parent)
    : PackageOrClassLifeCommand(true, true, Removal::EMPTY_PACKAGE, parent)
{
    _setNew(type, name, packagePath, color, icon);
}

// Removes the package only when it is empty; with children left, redo warns and gives up. The
// content has to be deleted by earlier commands.
DeletePackageCommand::DeletePackageCommand(Package* package, QUndoCommand* parent)
    : PackageOrClassLifeCommand(true, false, Removal::EMPTY_PACKAGE, parent)
{
    _setExisting(package);
}

// Undo takes out the package with all it holds, unlike CreatePackageCommand, but still refuses
// when one of the classes found in it has instances in a view.
CopyPackageCommand::CopyPackageCommand(Package* source, Package* destination, const QString& newName,
                                       QUndoCommand* parent)
    : PackageOrClassLifeCommand(true, true, Removal::PACKAGE_WITH_CONTENT, parent)
{
    Q_ASSERT(!newName.isEmpty());
    _setCopy(source, destination, newName);
}

// --- Moves --------------------------------------------------------------------------------------

MovePackageOrClassCommand::MovePackageOrClassCommand(PackageOrClass* element, const QString& packagePath,
                                                     QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _uuid(element->uuid())
    , _isPackage(element->isPackage())
    , _previousPath(element->package())
    , _path(packagePath)
{
}

// Undo and redo differ only in the path they pass. The way back was read from the element in the
// constructor, so the command must be built before the element moves.
void MovePackageOrClassCommand::_move(const QString& path)
{
    // A missing library passes without a warning here, while a missing element is still reported
    // by the finder.
    Library* library = LibraryCommands::library(false);
    PackageOrClass* element = library ? (_isPackage ? pcFindPackage(library, _uuid) : pcFindClass(library, _uuid)) : nullptr;
    if (!element) {
        _giveUp();
        return;
    }
    library->movePackageOrClassToPackage(path, element);
}

// The comma expression runs the assertion before the base constructor, which already reads from
// the pointer in its initialisers.
MoveClassToPackageCommand::MoveClassToPackageCommand(Class* systemClass, const QString& packagePath,
                                                     QUndoCommand* parent)
    : MovePackageOrClassCommand((Q_ASSERT(systemClass), systemClass), packagePath, parent)
{
}

MovePackageToPackageCommand::MovePackageToPackageCommand(Package* package, const QString& packagePath,
                                                         QUndoCommand* parent)
    : MovePackageOrClassCommand((Q_ASSERT(package), package), packagePath, parent)
{
}

// --- Values -------------------------------------------------------------------------------------

UpdateClassNameCommand::UpdateClassNameCommand(Class* systemClass, const QString& name, QUndoCommand* parent)
    : LibraryValueCommand(
          systemClass->uuid(), name, systemClass->name(), &pcFindClass,
          [](PackageOrClass* element, const QString& value) { element->setname(value); }, parent)
{
}

// The lambda captures nothing and so converts to the plain function pointer that Setter asks for;
// with a capture it would not compile. The value must therefore come in as a parameter.
UpdatePackageNameCommand::UpdatePackageNameCommand(Package* package, const QString& name, QUndoCommand* parent)
    : LibraryValueCommand(
          package->uuid(), name, package->name(), &pcFindPackage,
          [](PackageOrClass* element, const QString& value) { element->setname(value); }, parent)
{
}

// The present colour is read here as the undo value, so the command has to be built before the
// colour is changed.
UpdatePackageOrClassColorCommand::UpdatePackageOrClassColorCommand(PackageOrClass* packageOrClass,
                                                                   SystemDocumentColor::Value color,
                                                                   QUndoCommand* parent)
    : LibraryValueCommand(
          packageOrClass->uuid(), color, packageOrClass->color(),
          packageOrClass->isPackage() ? &pcFindPackage : &pcFindClass,
          [](PackageOrClass* element, const SystemDocumentColor::Value& value) { element->setcolor(value); }, parent)
{
}

UpdatePackageOrClassIconCommand::UpdatePackageOrClassIconCommand(PackageOrClass* packageOrClass,
                                                                 SystemDocumentIcon::Value icon, QUndoCommand* parent)
    : LibraryValueCommand(
          packageOrClass->uuid(), icon, packageOrClass->icon(),
          packageOrClass->isPackage() ? &pcFindPackage : &pcFindClass,
          [](PackageOrClass* element, const SystemDocumentIcon::Value& value) { element->seticon(value); }, parent)
{
}

UpdatePackageOrClassVersionCommand::UpdatePackageOrClassVersionCommand(PackageOrClass* packageOrClass,
                                                                       const QString& version, QUndoCommand* parent)
    : LibraryValueCommand(
          packageOrClass->uuid(), version, packageOrClass->version(), pcLookupFor(packageOrClass),
          [](PackageOrClass* element, const QString& value) { element->setversion(value); }, parent)
{
}

UpdatePackageOrClassDescriptionCommand::UpdatePackageOrClassDescriptionCommand(PackageOrClass* packageOrClass,
                                                                               const QString& description,
                                                                               QUndoCommand* parent)
    : LibraryValueCommand(
          packageOrClass->uuid(), description, packageOrClass->description(), pcLookupFor(packageOrClass),
          [](PackageOrClass* element, const QString& value) { element->setdescription(value); }, parent)
{
}
