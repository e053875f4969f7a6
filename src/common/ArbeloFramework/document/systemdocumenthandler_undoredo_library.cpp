// The document handler's edits of the class library: packages, classes and what a class holds.
// Each becomes undo commands; the edits of inputs, outputs and services also bring every instance
// of the class in every view into step, in the same macro.
#include <QtDebug>
#include <functional>

#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"
#include "undoredo/systemdocument/library/class/classmembercommands.h"
#include "undoredo/systemdocument/library/class/packageandclasscommands.h"
#include "undoredo/systemdocument/systemview/classinstancecommands.h"
#include "undoredo/systemdocument/systemview/classinstanceiocommands.h"
#include "document/systemdocumenthandler_edits.h"
#include "undoredo/undoredo.h"

using SystemDocumentHandlerEdits::LazyMacro;
using SystemDocumentHandlerEdits::pushCreation;

namespace {
// A missing "name", or one that is not a string, gives an empty string and no error. The callers
// pass the result through a generateValid...Name() method, so the name that ends up in a command
// can differ from the one in the JSON.
QString libJsonName(const QJsonObject& json)
{
    return json.value(QStringLiteral("name")).toString();
}

// Tells whether an edit of an IO must also reach the instances of the class. For other IO types
// the edit is a single command on the class, which is why createIO(), duplicateIO(), moveIO() and
// deleteIO() also use this test to do without a macro.
bool libIsInputOrOutput(IOType::Value type)
{
    return type == IOType::INPUT || type == IOType::OUTPUT;
}

// Every instance of the class in every view of the document, view by view.
QList<SystemViewClassInstance*> libInstancesOfClass(SystemDocument* document, Class* systemClass)
{
    // The list is complete before a caller pushes its first instance command, so the callers'
    // loops do not walk a view's own list while commands change the view. Null entries are dropped
    // here, and the callers do not test for them.
    QList<SystemViewClassInstance*> instances;
    // Without a document the callers' loops have nothing to do, and they push the command on the
    // class alone.
    if (!document)
        return instances;
    for (SystemView* view : document->systemViews()) {
        for (SystemViewClassInstance* instance : view->getAllInstancesOfClass(systemClass)) {
            if (instance)
                instances.append(instance);
        }
    }
    return instances;
}

Package* libParentPackageOf(PackageOrClass* element)
{
    // The cast gives null when the parent is not a Package. A debug build stops at the assert; in
    // a release build the duplicate methods see the null and return null themselves.
    auto* parent = qobject_cast<Package*>(element->parent());
    Q_ASSERT(parent);
    return parent;
}
} // namespace

// --- Packages and classes -----------------------------------------------------------------------

bool SystemDocumentHandler::_createItermediaryPackages(const QString& path, const QString& type, bool mayOpenMacro)
{
    // Walks the path from the top level down and creates each level that is missing. A result of
    // true means a macro was opened here and is still open: the caller must push its own command
    // and then call endMacro(), so that the parents and the new element are undone together. With
    // mayOpenMacro false the packages are still created, but the result is false.
    Q_ASSERT(_library);
    bool opened = false;
    QStringList parts;
    for (const QString& part : path.split(PackageOrElement::SUB_PACKAGE_SEPARATOR)) {
        // Taken before the part is appended, so it names the level above. For the parts a, b, c
        // with only a present, a is skipped, b is created with the parent a, and c with the parent
        // path made of a and b.
        const QString parentPath = parts.join(PackageOrElement::SUB_PACKAGE_SEPARATOR);
        parts.append(part);
        if (_library && _library->getPackageWithPath(parts.join(PackageOrElement::SUB_PACKAGE_SEPARATOR)))
            continue;
        // The macro waits for the first missing level, so a path that already exists in full opens
        // none and the caller's command stands alone on the undo stack.
        if (mayOpenMacro && !opened) {
            UndoRedo::instance()->beginMacro(QStringLiteral("Create package"));
            opened = true;
        }
        UndoRedo::instance()->push(new CreatePackageCommand(type, part, parentPath, SystemDocumentColor::GREY,
                                                            SystemDocumentIcon::ICON_PACKAGE));
    }
    return opened;
}

Package* SystemDocumentHandler::createPackage(const QString& type, const QString& name, const QString& parentPath,
                                              SystemDocumentColor::Value color, SystemDocumentIcon::Value icon,
                                              bool withinMacro)
{
    // The type chosen here is also given to the missing parent packages, so a new branch has one
    // type from top to bottom.
    const QString plugin = type.isEmpty() ? ReservedClassType::OMB_CLASS : type;
    // An empty parent path must not reach the helper: splitting an empty string gives one empty
    // part, which would be looked up and created as a package. With withinMacro set, missing
    // parents are still created, but the macro is left to the caller.
    const bool opened = !parentPath.isEmpty() && _createItermediaryPackages(parentPath, plugin, !withinMacro);
    const QString uuid = pushCreation(new CreatePackageCommand(plugin, name, parentPath, color, icon));
    // Closed before the result is examined, so the early return on failure cannot leave the macro
    // open.
    if (opened)
        UndoRedo::instance()->endMacro();
    // An empty uuid is how pushCreation() reports that nothing was created. Otherwise the uuid
    // leads to the new object in the library.
    if (uuid.isEmpty()) {
        qWarning() << "Failed to create package named '" << name << "' in package '" << parentPath << "'";
        return nullptr;
    }
    return _library ? _library->getPackageWithUUID(uuid) : nullptr;
}

// Takes the whole path in one string. It is split into parent path and name, and the other
// overload creates the parents that are missing.
Package* SystemDocumentHandler::createPackage(const QString& type, const QString& fullyQualifiedName,
                                              SystemDocumentColor::Value color, SystemDocumentIcon::Value icon,
                                              bool withinMacro)
{
    const auto [path, name] = PackageOrElement::getPackageAndName(fullyQualifiedName);
    return createPackage(type, name, path, color, icon, withinMacro);
}

Class* SystemDocumentHandler::createClass(const QString& type, const QString& name, const QString& packagePath,
                                          SystemDocumentColor::Value color, SystemDocumentIcon::Value icon,
                                          bool withinMacro)
{
    // Same scheme as createPackage(): settle the type, create the missing parent packages, push
    // the creation, close the macro if the helper opened one, and only then look at the uuid.
    const QString plugin = type.isEmpty() ? ReservedClassType::OMB_CLASS : type;
    const bool opened = !packagePath.isEmpty() && _createItermediaryPackages(packagePath, plugin, !withinMacro);
    const QString uuid = pushCreation(new CreateClassCommand(plugin, name, packagePath, color, icon));
    if (opened)
        UndoRedo::instance()->endMacro();
    if (uuid.isEmpty()) {
        qWarning() << "Failed to create class named '" << name << "' in package '" << packagePath << "'";
        return nullptr;
    }
    return _library ? _library->getClassWithUUID(uuid) : nullptr;
}

Class* SystemDocumentHandler::createClass(const QString& type, const QString& fullyQualifiedName,
                                          SystemDocumentColor::Value color, SystemDocumentIcon::Value icon,
                                          bool withinMacro)
{
    const auto [path, name] = PackageOrElement::getPackageAndName(fullyQualifiedName);
    return createClass(type, name, path, color, icon, withinMacro);
}

// Unlike createClass(), this creates no parent packages and opens no macro, as the whole
// definition goes to one command. The errors list is optional; on failure the result is null
// whether or not a list was given.
Class* SystemDocumentHandler::createClassWithRuvideviDefinition(const QJsonObject& definition, QStringList* errors)
{
    const QString uuid = pushCreation(new CreateClassFromRuvideviDefinitionCommand(definition));
    if (uuid.isEmpty()) {
        if (errors)
            errors->append(tr("Failed to create class. No current document"));
        return nullptr;
    }
    return _library ? _library->getClassWithUUID(uuid) : nullptr;
}

void SystemDocumentHandler::deleteClass(Class* systemClass)
{
    Q_ASSERT(systemClass);
    // The permission test is made here and not in _deleteClass(), so any other caller of
    // _deleteClass() has to make its own check first. deletePackage() does so with
    // canDeletePackage().
    if (!canDeleteClass(systemClass)) {
        qWarning() << "Can not delete class" << systemClass->fullyQualifiedName();
        return;
    }
    _deleteClass(systemClass, false);
}

void SystemDocumentHandler::_deleteClass(Class* systemClass, bool withinMacro)
{
    Q_ASSERT(systemClass);
    // The second argument switches the macro off when the caller already has one open, as
    // deletePackage() does for its whole batch.
    LazyMacro macro(QStringLiteral("Delete class"), !withinMacro);
    macro.open();
    // The instances of the class go first, with their links (an instance inside another one goes
    // with it).
    if (_document) {
        for (SystemView* view : _document->systemViews()) {
            // Child instances are filtered out of the list because deleting their parent already
            // deletes them; a second _deleteInstance() would work on an instance that is gone.
            const QList<SystemViewClassInstance*> instances = view->getAllInstancesOfClass(systemClass);
            for (SystemViewClassInstance* instance : SystemView::removeChildrenInstances(instances)) {
                if (instance)
                    _deleteInstance(instance, true);
            }
        }
    }
    // The class goes last, so on undo it is back before the instances that need it.
    UndoRedo::instance()->push(new DeleteClassCommand(systemClass));
}

void SystemDocumentHandler::deletePackage(Package* package)
{
    Q_ASSERT(package);
    if (!canDeletePackage(package)) {
        qWarning() << "Can not delete package" << package->fullyQualifiedName();
        return;
    }
    // Both lists are filled before the first command is pushed, because each deletion changes the
    // tree that the walk reads.
    QList<Class*> classes;
    QList<Package*> packages;
    // Depth first: classes in tree order, each package after its sub-packages, this one last.
    std::function<void(Package*)> walk = [&](Package* current) {
        // For a package P holding class A and sub-package Q, with class B in Q, the walk gives the
        // classes A, B and the packages Q, P.
        for (PackageOrClass* child : current->children().toList()) {
            if (auto* subPackage = qobject_cast<Package*>(child))
                walk(subPackage);
            else if (auto* systemClass = qobject_cast<Class*>(child))
                classes.append(systemClass);
        }
        packages.append(current);
    };
    walk(package);
    UndoRedo* stack = UndoRedo::instance();
    stack->beginMacro(QStringLiteral("Delete package"));
    // All classes go before any package, so each package is empty of classes and sub-packages when
    // its own command runs. Undo runs the other way: P, then Q, then the classes into packages
    // that exist again.
    for (Class* systemClass : std::as_const(classes))
        _deleteClass(systemClass, true);
    for (Package* element : std::as_const(packages))
        stack->push(new DeletePackageCommand(element));
    stack->endMacro();
}

Package* SystemDocumentHandler::copyPackageInto(Package* source, Package* destination, const QString& name,
                                                bool withinMacro)
{
    Q_ASSERT(source && destination);
    // A copy inside the tree it copies would walk its own result.
    if (destination == source || s_isPathInside(destination->fullyQualifiedName(), source)) {
        qWarning() << "Can not copy package" << source->fullyQualifiedName() << "into itself";
        return nullptr;
    }
    // Read before the copy is made, because the macro decision below needs to know whether there
    // are children, and the loop then works on a fixed list.
    const QList<PackageOrClass*> children = source->children().toList();
    // A package without children is copied by one command and needs no macro. The recursive calls
    // pass withinMacro as true, so only the outermost call opens one.
    LazyMacro macro(QStringLiteral("Copy package"), !withinMacro && !children.isEmpty());
    macro.open();
    const QString uuid = pushCreation(new CopyPackageCommand(source, destination, name));
    Package* copy = uuid.isEmpty() || !_library ? nullptr : _library->getPackageWithUUID(uuid);
    // Without the new package there is nowhere to put the children, so none are copied. In a
    // recursive call this null is not passed upwards: the outer loop goes on with the next child.
    if (!copy) {
        qWarning() << "Failed to copy package" << source->fullyQualifiedName() << "into"
                   << destination->fullyQualifiedName() << "with the name" << name;
        return nullptr;
    }
    // Children keep their own names; the name parameter applies only to the top package. Each
    // child goes into the copy just made, so the tree is rebuilt from the top down.
    for (PackageOrClass* child : children) {
        if (auto* subPackage = qobject_cast<Package*>(child))
            copyPackageInto(subPackage, copy, child->name(), true);
        else if (auto* systemClass = qobject_cast<Class*>(child))
            copyClassInto(systemClass, copy, child->name());
    }
    return copy;
}

// One command, so no macro of its own. When copyPackageInto() calls it, the command falls into the
// macro already open there.
Class* SystemDocumentHandler::copyClassInto(Class* source, Package* destination, const QString& name)
{
    Q_ASSERT(source && destination);
    const QString uuid = pushCreation(new CopyClassCommand(source, destination, name));
    Class* copy = uuid.isEmpty() || !_library ? nullptr : _library->getClassWithUUID(uuid);
    if (!copy)
        qWarning() << "Failed to copy class" << source->fullyQualifiedName() << "into"
                   << destination->fullyQualifiedName() << "with the name" << name;
    return copy;
}

Package* SystemDocumentHandler::duplicatePackage(Package* package, const QString& name)
{
    Q_ASSERT(package && !name.isEmpty());
    Package* parent = libParentPackageOf(package);
    // The copy goes next to the original. The parent lies outside the package being copied, so the
    // self-copy check in copyPackageInto() does not stop it.
    return parent ? copyPackageInto(package, parent, name) : nullptr;
}

Class* SystemDocumentHandler::duplicateClass(Class* systemClass, const QString& name)
{
    Q_ASSERT(systemClass && !name.isEmpty());
    Package* parent = libParentPackageOf(systemClass);
    return parent ? copyClassInto(systemClass, parent, name) : nullptr;
}

void SystemDocumentHandler::movePackageToPackage(Package* package, const QString& path)
{
    Q_ASSERT(package);
    UndoRedo* stack = UndoRedo::instance();
    // The library would create a missing destination by itself, and no undo would remove it.
    if (path.isEmpty() || (_library && _library->getPackageWithPath(path)) || s_isPathInside(path, package)) {
        // One command is enough here. For a path inside the package being moved, no destination is
        // created first, since that would add new packages to the very tree that is to move.
        stack->push(new MovePackageToPackageCommand(package, path));
        return;
    }
    stack->beginMacro(QStringLiteral("Move to new package"));
    // This is the overload that takes a full path, so missing levels above the destination are
    // created too. The final true keeps it from opening a macro inside the one begun above.
    createPackage(package->plugin(), path, SystemDocumentColor::GREY, SystemDocumentIcon::ICON_PACKAGE, true);
    stack->push(new MovePackageToPackageCommand(package, path));
    stack->endMacro();
}

void SystemDocumentHandler::moveClassToPackage(Class* systemClass, const QString& path)
{
    Q_ASSERT(systemClass);
    UndoRedo* stack = UndoRedo::instance();
    // The test for a path inside the moved element, made for packages, is not needed here, because
    // a class is not a package that could contain the destination.
    if (path.isEmpty() || (_library && _library->getPackageWithPath(path))) {
        stack->push(new MoveClassToPackageCommand(systemClass, path));
        return;
    }
    stack->beginMacro(QStringLiteral("Move to new package"));
    // The new packages take the type of the class that moves into them. Creation comes first, so
    // the move finds its destination, and on undo the class leaves before the packages are
    // removed.
    createPackage(systemClass->plugin(), path, SystemDocumentColor::GREY, SystemDocumentIcon::ICON_PACKAGE, true);
    stack->push(new MoveClassToPackageCommand(systemClass, path));
    stack->endMacro();
}

void SystemDocumentHandler::updatePackageName(Package* package, const QString& name)
{
    Q_ASSERT(package);
    // Setting the value it already has pushes nothing, so the user never meets an undo step
    // without effect. The other update methods for packages and classes below follow the same
    // rule.
    if (package->name() != name)
        UndoRedo::instance()->push(new UpdatePackageNameCommand(package, name));
}

void SystemDocumentHandler::updateClassName(Class* systemClass, const QString& name)
{
    Q_ASSERT(systemClass);
    if (systemClass->name() != name)
        UndoRedo::instance()->push(new UpdateClassNameCommand(systemClass, name));
}

void SystemDocumentHandler::updatePackageOrClassColor(PackageOrClass* packageOrClass, SystemDocumentColor::Value color)
{
    Q_ASSERT(packageOrClass);
    if (packageOrClass->color() != color)
        UndoRedo::instance()->push(new UpdatePackageOrClassColorCommand(packageOrClass, color));
}

void SystemDocumentHandler::updatePackageOrClassIcon(PackageOrClass* packageOrClass, SystemDocumentIcon::Value icon)
{
    Q_ASSERT(packageOrClass);
    if (packageOrClass->icon() != icon)
        UndoRedo::instance()->push(new UpdatePackageOrClassIconCommand(packageOrClass, icon));
}

void SystemDocumentHandler::updatePackageOrClassVersion(PackageOrClass* packageOrClass, const QString& version)
{
    Q_ASSERT(packageOrClass);
    if (packageOrClass->version() != version)
        UndoRedo::instance()->push(new UpdatePackageOrClassVersionCommand(packageOrClass, version));
}

void SystemDocumentHandler::updatePackageOrClassDescription(PackageOrClass* packageOrClass, const QString& text)
{
    Q_ASSERT(packageOrClass);
    // Descriptions are kept as rich text, as the readers keep them: a copy or an undone deletion
    // reads back exactly what was stored.
    const QString description = ArbeloUtils::ensureHtmlDescription(text);
    // The comparison uses the converted text. Plain text that converts to what is already stored
    // therefore counts as unchanged.
    if (packageOrClass->description() != description)
        UndoRedo::instance()->push(new UpdatePackageOrClassDescriptionCommand(packageOrClass, description));
}

// --- IOs ----------------------------------------------------------------------------------------

void SystemDocumentHandler::createIO(Class* systemClass, IOType::Value type, const QString& name,
                                     IOValueType::Value valueType, qint64 index)
{
    Q_ASSERT(systemClass);
    // The second argument enables the macro only for inputs and outputs; for other types a single
    // command follows, which is an undo step by itself.
    LazyMacro macro(QStringLiteral("Add IO to class"), libIsInputOrOutput(type));
    macro.open();
    // The class gets the IO before its instances do, because the instance commands receive only
    // its type, name and index and not the IO itself. On undo the instances lose theirs first.
    UndoRedo::instance()->push(new AddClassIOCommand(systemClass, type, name, valueType, index));
    if (!libIsInputOrOutput(type))
        return;
    for (SystemViewClassInstance* instance : libInstancesOfClass(_document, systemClass))
        UndoRedo::instance()->push(new ClassInstanceClassIOAddedCommand(instance, type, name, index));
}

void SystemDocumentHandler::createIOFromJson(Class* systemClass, IOType::Value type, const QJsonObject& json)
{
    Q_ASSERT(systemClass);
    // The name is settled once and handed to the class command and to every instance command.
    // Generating it again after the class command could give a different name, since the first
    // would then be taken.
    const QString name = systemClass->generateValidIOName(type, libJsonName(json));
    LazyMacro macro(QStringLiteral("Create IO from json"));
    macro.open();
    UndoRedo::instance()->push(new AddClassIOFromJsonCommand(systemClass, type, name, json, -1));
    if (!libIsInputOrOutput(type))
        return;
    for (SystemViewClassInstance* instance : libInstancesOfClass(_document, systemClass))
        UndoRedo::instance()->push(new ClassInstanceClassIOAddedCommand(instance, type, name, -1));
}

void SystemDocumentHandler::duplicateIO(Class* systemClass, IO* io, const QString& name)
{
    Q_ASSERT(systemClass && io && !name.isEmpty());
    // The copy goes directly after the original: an IO at index 2 gets its duplicate at 3. Index
    // and type are read before the command changes the list.
    const qint64 index = systemClass->getIOIndex(io) + 1;
    const IOType::Value type = io->type();
    LazyMacro macro(QStringLiteral("Duplicate IO"), libIsInputOrOutput(type));
    macro.open();
    UndoRedo::instance()->push(new DuplicateClassIOCommand(systemClass, io, name, index));
    if (!libIsInputOrOutput(type))
        return;
    for (SystemViewClassInstance* instance : libInstancesOfClass(_document, systemClass))
        UndoRedo::instance()->push(new ClassInstanceClassIOAddedCommand(instance, type, name, index));
}

void SystemDocumentHandler::moveIO(Class* systemClass, IO* io, qint64 from, qint64 to)
{
    Q_ASSERT(systemClass && io);
    const IOType::Value type = io->type();
    LazyMacro macro(QStringLiteral("Move IO in class"), libIsInputOrOutput(type));
    macro.open();
    // The same from and to are used for the class and then for each instance, so the order of the
    // IOs on the instances follows the order in the class.
    UndoRedo::instance()->push(new MoveClassIOCommand(systemClass, io, from, to));
    if (!libIsInputOrOutput(type))
        return;
    for (SystemViewClassInstance* instance : libInstancesOfClass(_document, systemClass))
        UndoRedo::instance()->push(new ClassInstanceIOMovedCommand(instance, io, from, to));
}

void SystemDocumentHandler::updateIOName(Class* systemClass, IO* io, const QString& name)
{
    Q_ASSERT(systemClass && io);
    if (io->name() == name)
        return;
    // The instances first, while their IOs still have the old name; the class IO last.
    LazyMacro macro(QStringLiteral("Update IO name"));
    for (SystemViewClassInstance* instance : libInstancesOfClass(_document, systemClass)) {
        // Opened inside the loop, so a class without instances gets a plain command and no macro.
        // The call is repeated for each instance and relies on open() having no further effect
        // once the macro is open.
        macro.open();
        UndoRedo::instance()->push(new ClassInstanceUpdateIONameCommand(instance, io, name));
    }
    UndoRedo::instance()->push(new UpdateClassIONameCommand(systemClass, io, name));
}

void SystemDocumentHandler::updateIOValueType(Class* systemClass, IO* io, IOValueType::Value valueType)
{
    Q_ASSERT(systemClass && io);
    if (io->valueType() == valueType)
        return;
    // Kept before the update command runs, because afterwards io->valueType() gives the new type,
    // and the last hook needs the old one.
    const IOValueType::Value previous = io->valueType();
    // The class itself says whether it will add commands of its own around the change; only then
    // is a macro needed to hold them together.
    LazyMacro macro(QStringLiteral("Change IO value type"), systemClass->hasUndoRedoCommandsWhenUpdatingIOValueType());
    macro.open();
    // The two hooks take different types: the one before the change gets the type to come, the one
    // after it gets the type just replaced.
    systemClass->applyUndoRedoCommandsBeforeUpdatingIOValueType(io, valueType);
    UndoRedo::instance()->push(new UpdateClassIOValueTypeCommand(systemClass, io, valueType));
    systemClass->applyUndoRedoCommandsAfterUpdatingIOValueType(io, previous);
}

void SystemDocumentHandler::deleteIO(Class* systemClass, IO* io, bool macroAlreadyOpen)
{
    Q_ASSERT(systemClass && io);
    UndoRedo* stack = UndoRedo::instance();
    // The index is read while the IO is still in the class. The class command and every instance
    // command get this same value as the position of the removed IO.
    const qlonglong index = systemClass->getIOIndex(io);
    const IOType::Value type = io->type();
    // A caller that already has a macro open passes macroAlreadyOpen, and these commands then join
    // that macro.
    LazyMacro macro(QStringLiteral("Remove IO from class"), libIsInputOrOutput(type) && !macroAlreadyOpen);
    macro.open();
    if (libIsInputOrOutput(type) && _document) {
        // Loops over the views directly instead of using libInstancesOfClass(), because the links
        // of an instance IO have to be asked from the view that holds them.
        for (SystemView* view : _document->systemViews()) {
            for (SystemViewClassInstance* instance : view->getAllInstancesOfClass(systemClass)) {
                const QList<SystemViewIO*> instanceIOs = type == IOType::INPUT ? instance->inputs() : instance->outputs();
                SystemViewIO* instanceIO = nullptr;
                for (SystemViewIO* candidate : instanceIOs) {
                    // The instance IO is found by the class IO it points to, not by its name or
                    // position. An instance with no such IO is skipped, together with its
                    // commands.
                    if (candidate->io() == io) {
                        instanceIO = candidate;
                        break;
                    }
                }
                if (!instanceIO)
                    continue;
                // The links must go before the IO they are attached to. They are deleted from last
                // to first, so undo puts them back in their original order, after the IO has
                // returned.
                const QList<SystemViewLink*> links = view->getLinksForInstanceIO(instanceIO);
                for (qsizetype i = links.size() - 1; i >= 0; --i) {
                    if (links.at(i))
                        _deleteLink(links.at(i));
                }
                stack->push(new ClassInstanceClassIORemovedCommand(instance, io, index));
            }
        }
    }
    // The class IO goes last, because the instance commands above take it as an argument and the
    // lookup compares against it. For IO types other than input and output, or without a document,
    // this is the only command pushed.
    stack->push(new RemoveClassIOCommand(systemClass, io, index));
}

// --- Services -----------------------------------------------------------------------------------

void SystemDocumentHandler::createService(Class* systemClass, const QString& name, qint64 index)
{
    Q_ASSERT(systemClass);
    LazyMacro macro(QStringLiteral("Add service to class"));
    macro.open();
    // Class first, then instances, as in createIO(): the instance commands know the new service
    // only by its name.
    UndoRedo::instance()->push(new AddClassServiceCommand(systemClass, name, index));
    for (SystemViewClassInstance* instance : libInstancesOfClass(_document, systemClass))
        UndoRedo::instance()->push(new ClassInstanceServiceAddedCommand(instance, name));
}

void SystemDocumentHandler::createServiceFromJson(Class* systemClass, const QJsonObject& json)
{
    Q_ASSERT(systemClass);
    // The generated name is shared by the class command and all instance commands, so both sides
    // refer to the service in the same way even if the JSON name was empty or had to be altered.
    const QString name = systemClass->generateValidServiceName(libJsonName(json));
    LazyMacro macro(QStringLiteral("Create service from json"));
    macro.open();
    UndoRedo::instance()->push(new AddClassServiceFromJsonCommand(systemClass, name, json, -1));
    for (SystemViewClassInstance* instance : libInstancesOfClass(_document, systemClass))
        UndoRedo::instance()->push(new ClassInstanceServiceAddedCommand(instance, name));
}

void SystemDocumentHandler::duplicateService(Class* systemClass, Service* service, const QString& name)
{
    Q_ASSERT(systemClass && service && !name.isEmpty());
    // The duplicate is placed directly after the original: a service at index 0 gets its copy at
    // 1.
    UndoRedo::instance()->push(
        new DuplicateClassServiceCommand(systemClass, service, name, systemClass->getServiceIndex(service) + 1));
}

void SystemDocumentHandler::moveService(Class* systemClass, qint64 from, qint64 to)
{
    Q_ASSERT(systemClass);
    UndoRedo::instance()->push(new MoveClassServiceCommand(systemClass, from, to));
}

void SystemDocumentHandler::updateServiceName(Class* systemClass, Service* service, const QString& name)
{
    Q_ASSERT(systemClass && service);
    if (service->name() == name)
        return;
    // The instances first, while the class service still has its previous name.
    LazyMacro macro(QStringLiteral("Update service name"));
    for (SystemViewClassInstance* instance : libInstancesOfClass(_document, systemClass)) {
        // As in updateIOName(), the macro exists only if there is at least one instance to rename;
        // otherwise the rename of the class service is a single undo step.
        macro.open();
        UndoRedo::instance()->push(new ClassInstanceUpdateServiceNameCommand(instance, service, name));
    }
    UndoRedo::instance()->push(new UpdateClassServiceNameCommand(systemClass, service, name));
}

void SystemDocumentHandler::deleteService(Class* systemClass, Service* service)
{
    Q_ASSERT(systemClass && service);
    LazyMacro macro(QStringLiteral("Remove service from class"));
    // The instances drop the service while the class still has it, since their commands take the
    // service object. Undo then returns it to the class before the instances.
    for (SystemViewClassInstance* instance : libInstancesOfClass(_document, systemClass)) {
        macro.open();
        UndoRedo::instance()->push(new ClassInstanceServiceRemovedCommand(instance, service));
    }
    // The index is read when this command is built, before the service leaves the class, so it is
    // still the real position.
    UndoRedo::instance()->push(new RemoveClassServiceCommand(systemClass, service, systemClass->getServiceIndex(service)));
}

// --- Replies ------------------------------------------------------------------------------------

void SystemDocumentHandler::createReply(Class* systemClass, Service* service, const QString& name, qint64 index)
{
    Q_ASSERT(systemClass && service);
    // Reply edits push one command on the class and none on its instances, so they need no macro.
    UndoRedo::instance()->push(new AddClassReplyCommand(systemClass, service, name, index));
}

void SystemDocumentHandler::createReplyFromJson(Class* systemClass, Service* service, const QJsonObject& json)
{
    Q_ASSERT(systemClass && service);
    // The service generates the name, so it is made valid among the replies of this service and
    // not across the class.
    UndoRedo::instance()->push(
        new AddClassReplyFromJsonCommand(systemClass, service, service->generateValidReplyName(libJsonName(json)), json, -1));
}

void SystemDocumentHandler::duplicateReply(Class* systemClass, Service* service, Reply* reply, const QString& name)
{
    Q_ASSERT(systemClass && service && reply && !name.isEmpty());
    // qMax keeps the target from going below zero: a reply at index 1 is copied to 2, and one
    // reported as -1 gives -1 + 1 = 0, the front of the list. The explicit qint64 lets both
    // operands have one type.
    UndoRedo::instance()->push(new DuplicateClassReplyCommand(systemClass, service, reply, name,
                                                              qMax<qint64>(service->getReplyIndex(reply), -1) + 1));
}

void SystemDocumentHandler::moveReply(Class* systemClass, Service* service, qint64 from, qint64 to)
{
    Q_ASSERT(systemClass && service);
    UndoRedo::instance()->push(new MoveClassReplyCommand(systemClass, service, from, to));
}

void SystemDocumentHandler::updateReplyName(Class* systemClass, Service* service, Reply* reply, const QString& name)
{
    Q_ASSERT(systemClass && service && reply);
    if (reply->name() != name)
        UndoRedo::instance()->push(new UpdateClassReplyNameCommand(systemClass, service, reply, name));
}

void SystemDocumentHandler::deleteReply(Class* systemClass, Service* service, Reply* reply)
{
    Q_ASSERT(systemClass && service && reply);
    // The arguments are evaluated before the command exists, so the index is the reply's position
    // before the removal.
    UndoRedo::instance()->push(new RemoveClassReplyCommand(systemClass, service, reply, service->getReplyIndex(reply)));
}

// --- Arguments ----------------------------------------------------------------------------------

void SystemDocumentHandler::createServiceArgument(Class* systemClass, Service* service, const QString& name,
                                                  IOValueType::Value valueType, qint64 index)
{
    Q_ASSERT(systemClass && service);
    // An argument of a service is edited with the class and the service as context. The reply
    // versions further down do the same with the reply added, and use their own command types.
    UndoRedo::instance()->push(new AddClassArgumentToServiceCommand(systemClass, service, name, valueType, index));
}

void SystemDocumentHandler::createServiceArgumentFromJson(Class* systemClass, Service* service, const QJsonObject& json)
{
    Q_ASSERT(systemClass && service);
    // The valid name comes from the service here, while createReplyArgumentFromJson() asks the
    // reply, because each of the two has its own list of arguments.
    UndoRedo::instance()->push(new AddClassArgumentToServiceFromJsonCommand(
        systemClass, service, service->generateValidArgumentName(libJsonName(json)), json, -1));
}

void SystemDocumentHandler::duplicateServiceArgument(Class* systemClass, Service* service, ServiceArgument* argument,
                                                     const QString& name)
{
    Q_ASSERT(systemClass && service && argument && !name.isEmpty());
    // Same rule as for a duplicated reply: directly after the original, or at 0 when the index is
    // reported as -1.
    UndoRedo::instance()->push(new DuplicateClassServiceArgumentCommand(
        systemClass, service, argument, name, qMax<qint64>(service->getArgumentIndex(argument), -1) + 1));
}

void SystemDocumentHandler::moveServiceArgument(Class* systemClass, Service* service, qint64 from, qint64 to)
{
    Q_ASSERT(systemClass && service);
    UndoRedo::instance()->push(new MoveClassServiceArgumentCommand(systemClass, service, from, to));
}

void SystemDocumentHandler::updateServiceArgumentName(Class* systemClass, Service* service, ServiceArgument* argument,
                                                      const QString& name)
{
    Q_ASSERT(systemClass && service && argument);
    // An unchanged name pushes nothing, so no empty step reaches the undo stack.
    if (argument->name() != name)
        UndoRedo::instance()->push(new UpdateClassServiceArgumentNameCommand(systemClass, service, argument, name));
}

void SystemDocumentHandler::updateServiceArgumentValueType(Class* systemClass, Service* service,
                                                           ServiceArgument* argument, IOValueType::Value valueType)
{
    Q_ASSERT(systemClass && service && argument);
    UndoRedo::instance()->push(new UpdateClassServiceArgumentValueTypeCommand(systemClass, service, argument, valueType));
}

void SystemDocumentHandler::deleteServiceArgument(Class* systemClass, Service* service, ServiceArgument* argument)
{
    Q_ASSERT(systemClass && service && argument);
    // The position is looked up in the service's own argument list, before the command can take
    // the argument out of it.
    UndoRedo::instance()->push(new RemoveClassArgumentFromServiceCommand(systemClass, service, argument,
                                                                         service->getArgumentIndex(argument)));
}

void SystemDocumentHandler::createReplyArgument(Class* systemClass, Service* service, Reply* reply, const QString& name,
                                                IOValueType::Value valueType, qint64 index)
{
    Q_ASSERT(systemClass && service && reply);
    UndoRedo::instance()->push(new AddClassArgumentToReplyCommand(systemClass, service, reply, name, valueType, index));
}

void SystemDocumentHandler::createReplyArgumentFromJson(Class* systemClass, Service* service, Reply* reply,
                                                        const QJsonObject& json)
{
    Q_ASSERT(systemClass && service && reply);
    // Uniqueness of the name is a matter of this reply alone, so the reply generates it from the
    // JSON name, which may be empty.
    UndoRedo::instance()->push(new AddClassArgumentToReplyFromJsonCommand(
        systemClass, service, reply, reply->generateValidArgumentName(libJsonName(json)), json, -1));
}

void SystemDocumentHandler::duplicateReplyArgument(Class* systemClass, Service* service, Reply* reply,
                                                   ServiceArgument* argument, const QString& name)
{
    Q_ASSERT(systemClass && service && reply && argument && !name.isEmpty());
    // The index comes from the reply and not from the service: an argument at 0 in the reply is
    // copied to 1, whatever the service's own arguments are.
    UndoRedo::instance()->push(new DuplicateClassReplyArgumentCommand(
        systemClass, service, reply, argument, name, qMax<qint64>(reply->getArgumentIndex(argument), -1) + 1));
}

void SystemDocumentHandler::moveReplyArgument(Class* systemClass, Service* service, Reply* reply, qint64 from,
                                              qint64 to)
{
    Q_ASSERT(systemClass && service && reply);
    UndoRedo::instance()->push(new MoveClassReplyArgumentCommand(systemClass, service, reply, from, to));
}

void SystemDocumentHandler::updateReplyArgumentName(Class* systemClass, Service* service, Reply* reply,
                                                    ServiceArgument* argument, const QString& name)
{
    Q_ASSERT(systemClass && service && reply && argument);
    if (argument->name() != name)
        UndoRedo::instance()->push(new UpdateClassReplyArgumentNameCommand(systemClass, service, reply, argument, name));
}

void SystemDocumentHandler::updateReplyArgumentValueType(Class* systemClass, Service* service, Reply* reply,
                                                         ServiceArgument* argument, IOValueType::Value valueType)
{
    Q_ASSERT(systemClass && service && reply && argument);
    UndoRedo::instance()->push(
        new UpdateClassReplyArgumentValueTypeCommand(systemClass, service, reply, argument, valueType));
}

void SystemDocumentHandler::deleteReplyArgument(Class* systemClass, Service* service, Reply* reply,
                                                ServiceArgument* argument)
{
    Q_ASSERT(systemClass && service && reply && argument);
    // Uses the reply's index of the argument, read before removal; an index from the service would
    // refer to another list.
    UndoRedo::instance()->push(new RemoveClassArgumentFromReplyCommand(systemClass, service, reply, argument,
                                                                       reply->getArgumentIndex(argument)));
}
