// The document handler's edits of the library's requirements, through undo commands.
#include <QtDebug>

#include "document/system/library.h"
#include "document/systemdocumenthandler.h"
#include "document/systemdocumenthandler_edits.h"
#include "global/arbeloutils.h"
#include "global/reservedagentandtoolfamilies.h"
#include "undoredo/systemdocument/library/requirement/requirementcommands.h"

using SystemDocumentHandlerEdits::LazyMacro;
using SystemDocumentHandlerEdits::pushCreation;

namespace {
// The package's content depth first, each package after what it holds, the package itself last.
void s_systemdocumenthandler_getRequirementsAndPackagesFromPackage(RequirementPackage* package,
                                                                   QList<PackageOrRequirement*>& list)
{
    // toList() gives the loop a list of its own to walk. With children R and Q, where package Q
    // holds S, the result for package P is R, S, Q, P.
    for (PackageOrRequirement* child : package->children().toList()) {
        // A null child fails the cast and then the plain test below, so it never enters the list.
        if (auto* subPackage = qobject_cast<RequirementPackage*>(child))
            s_systemdocumenthandler_getRequirementsAndPackagesFromPackage(subPackage, list);
        else if (child)
            list.append(child);
    }
    // Appended even when the package has no children, so the list is never empty and a result of
    // size 1 means an empty package.
    list.append(package);
}

// Gives the package that holds an element, by casting its QObject parent. Where asserts are
// compiled out, a parent of another class, or none, comes back as nullptr, which is why the
// duplicate methods still test the result.
RequirementPackage* reqParentOf(PackageOrRequirement* element)
{
    auto* parent = qobject_cast<RequirementPackage*>(element->parent());
    Q_ASSERT(parent);
    return parent;
}
} // namespace

// Pushes one creation command for each level of the path that the library doesn't have yet. A true
// result means a macro was begun here and is still open: the caller must call endMacro() once,
// after pushing its own command, so that both undo together. On false nothing was begun, and an
// endMacro() would be unbalanced.
bool SystemDocumentHandler::_createItermediaryRequirementPackages(const QString& path, const QString& type)
{
    Q_ASSERT(_library);
    bool opened = false;
    QStringList parts;
    // Empty parts are kept, so an empty path would still yield one part, the empty string. Callers
    // therefore test for an empty path before they call.
    for (const QString& part : path.split(PackageOrElement::SUB_PACKAGE_SEPARATOR)) {
        // Taken before the part is appended, so it names the level above. For parts A, B, C with
        // only A present, A is skipped, B is created under A, then C under A and B joined.
        const QString parentPath = parts.join(PackageOrElement::SUB_PACKAGE_SEPARATOR);
        parts.append(part);
        if (_library && _library->getRequirementPackageWithPath(parts.join(PackageOrElement::SUB_PACKAGE_SEPARATOR)))
            continue;
        // The macro starts at the first missing level only, so a path that exists in full leaves
        // no empty macro on the undo stack.
        if (!opened) {
            UndoRedo::instance()->beginMacro(QStringLiteral("Create requirement package"));
            opened = true;
        }
        UndoRedo::instance()->push(new CreateRequirementPackageCommand(type, part, parentPath));
    }
    return opened;
}

// Creates the requirement together with the missing packages of its path, and returns it, or
// nullptr on failure. An empty type falls back to the reserved OMB_REQUIREMENT, which the packages
// created on the way receive too.
Requirement* SystemDocumentHandler::createRequirement(const QString& type, const QString& name,
                                                      const QString& packagePath)
{
    Q_ASSERT(_library);
    const QString plugin = type.isEmpty() ? ReservedRequirementType::OMB_REQUIREMENT : type;
    // The emptiness test must come first: it keeps the helper from seeing an empty path, and
    // leaves opened false when the requirement goes to the root.
    const bool opened = !packagePath.isEmpty() && _createItermediaryRequirementPackages(packagePath, plugin);
    const QString uuid = pushCreation(new CreateRequirementCommand(plugin, name, packagePath));
    // Closed before the uuid is checked, so the failure return below can't leave the macro open.
    if (opened)
        UndoRedo::instance()->endMacro();
    if (uuid.isEmpty()) {
        qWarning() << "Failed to create requirement named '" << name << "' in package '" << packagePath << "'";
        return nullptr;
    }
    // The command hands back only a uuid, so the object is looked up in the library, and the cast
    // gives nullptr if that uuid belongs to a package.
    return _library ? qobject_cast<Requirement*>(_library->getPackageOrRequirementWithUUID(uuid)) : nullptr;
}

// Same sequence as createRequirement: missing parents first, then the package itself, then the end
// of the macro. Only the levels in parentPath go through the helper; the last level is this
// method's own command, whose uuid is needed for the lookup.
RequirementPackage* SystemDocumentHandler::createRequirementPackage(const QString& type, const QString& name,
                                                                    const QString& parentPath)
{
    Q_ASSERT(_library);
    const QString plugin = type.isEmpty() ? ReservedRequirementType::OMB_REQUIREMENT : type;
    const bool opened = !parentPath.isEmpty() && _createItermediaryRequirementPackages(parentPath, plugin);
    const QString uuid = pushCreation(new CreateRequirementPackageCommand(plugin, name, parentPath));
    if (opened)
        UndoRedo::instance()->endMacro();
    if (uuid.isEmpty()) {
        qWarning() << "Failed to create package named '" << name << "' in package '" << parentPath << "'";
        return nullptr;
    }
    return _library ? qobject_cast<RequirementPackage*>(_library->getPackageOrRequirementWithUUID(uuid)) : nullptr;
}

void SystemDocumentHandler::deleteRequirement(Requirement* requirement)
{
    _deleteRequirement(requirement, false);
}

// alreadyInMacro is true when deleteRequirementPackage calls, since its own macro already groups
// the deletions. That macro is sure to be wanted then: a list with a requirement also holds the
// package, so its size is at least 2.
void SystemDocumentHandler::_deleteRequirement(Requirement* requirement, bool alreadyInMacro)
{
    Q_ASSERT(requirement);
    LazyMacro macro(QStringLiteral("Delete requirement"), !alreadyInMacro);
    macro.open();
    UndoRedo::instance()->push(new DeleteRequirementCommand(requirement));
}

void SystemDocumentHandler::deleteRequirementPackage(RequirementPackage* package)
{
    Q_ASSERT(package);
    if (!canDeleteRequirementPackage(package)) {
        qWarning() << "Can not delete the root requirement package";
        return;
    }
    QList<PackageOrRequirement*> elements;
    // The whole list is gathered before the first deletion, so no package is walked while its
    // content is being removed. Its order also means that each package is deleted after its
    // children.
    s_systemdocumenthandler_getRequirementsAndPackagesFromPackage(package, elements);
    // An empty package gives a list of 1 and a single command, which needs no macro.
    LazyMacro macro(QStringLiteral("Delete package"), elements.size() > 1);
    macro.open();
    for (PackageOrRequirement* element : std::as_const(elements)) {
        if (auto* subPackage = qobject_cast<RequirementPackage*>(element))
            UndoRedo::instance()->push(new DeleteRequirementPackageCommand(subPackage));
        else if (auto* requirement = qobject_cast<Requirement*>(element))
            _deleteRequirement(requirement, true);
    }
}

// The base step of every requirement copy: duplicateRequirement and the package copy both end
// here. Returns nullptr, after a warning, when the command yields no uuid or the uuid doesn't lead
// to a requirement.
Requirement* SystemDocumentHandler::copyRequirementInto(Requirement* requirement, RequirementPackage* destination,
                                                        const QString& name)
{
    Q_ASSERT(requirement && destination && _library);
    const QString uuid = pushCreation(new CopyRequirementCommand(requirement, destination, name));
    Requirement* copy = uuid.isEmpty() || !_library
                            ? nullptr
                            : qobject_cast<Requirement*>(_library->getPackageOrRequirementWithUUID(uuid));
    if (!copy)
        qWarning() << "Failed to copy requirement" << requirement->fullyQualifiedName() << "into"
                   << destination->fullyQualifiedName() << "with the name" << name;
    return copy;
}

// A duplicate is a copy into the requirement's own parent, so the caller has to supply the new
// name.
Requirement* SystemDocumentHandler::duplicateRequirement(Requirement* requirement, const QString& name)
{
    Q_ASSERT(requirement && !name.isEmpty());
    RequirementPackage* parent = reqParentOf(requirement);
    return parent ? copyRequirementInto(requirement, parent, name) : nullptr;
}

// Copies the package itself by one command, then walks its children and copies each into the new
// package, recursing for subpackages. A child that fails to copy only logs a warning: the others
// still follow and the new package is returned.
RequirementPackage* SystemDocumentHandler::copyRequirementPackageInto(RequirementPackage* source,
                                                                      RequirementPackage* destination,
                                                                      const QString& name, bool isInnerCopy)
{
    Q_ASSERT(source && destination && !name.isEmpty() && _library);
    // With a destination somewhere below the source, the walk would reach that destination after
    // the copy was put in it, and would go on copying the copy.
    if (destination == source || s_isPathInside(destination->fullyQualifiedName(), source)) {
        qWarning() << "Can not copy requirement package" << source->fullyQualifiedName() << "into itself";
        return nullptr;
    }
    // Listed before any command runs, so the loop works on the content the source had at the
    // start.
    const QList<PackageOrRequirement*> children = source->children().toList();
    // A package without children takes one command, so it gets no macro.
    LazyMacro macro(QStringLiteral("Copy requirement package"), !children.isEmpty() && !isInnerCopy);
    macro.open();
    const QString uuid = pushCreation(new CopyRequirementPackageCommand(source, destination, name));
    auto* copy = uuid.isEmpty() || !_library
                     ? nullptr
                     : qobject_cast<RequirementPackage*>(_library->getPackageOrRequirementWithUUID(uuid));
    if (!copy) {
        qWarning() << "Failed to copy requirement package" << source->fullyQualifiedName() << "into"
                   << destination->fullyQualifiedName() << "with the name" << name;
        return nullptr;
    }
    // Subpackages keep their names, while requirements take the name that
    // generateValidRequirementName makes from theirs.
    for (PackageOrRequirement* child : children) {
        if (auto* subPackage = qobject_cast<RequirementPackage*>(child))
            copyRequirementPackageInto(subPackage, copy, child->name(), macro.opened());
        else if (auto* requirement = qobject_cast<Requirement*>(child))
            copyRequirementInto(requirement, copy, _library->generateValidRequirementName(child->name()));
    }
    return copy;
}

RequirementPackage* SystemDocumentHandler::duplicateRequirementPackage(RequirementPackage* package,
                                                                       const QString& name)
{
    Q_ASSERT(package && !name.isEmpty());
    RequirementPackage* parent = reqParentOf(package);
    return parent ? copyRequirementPackageInto(package, parent, name, false) : nullptr;
}

// Moves the item to a package and an index in it, creating the package first if needed. An empty
// path is never treated as missing, so it goes straight to the move command.
void SystemDocumentHandler::movePackageOrRequirementToPackage(PackageOrRequirement* item, const QString& packagePath,
                                                              qint64 index)
{
    Q_ASSERT(item);
    // Both must match to skip the move: the same package with another index is a reorder and still
    // needs a command.
    if (index == item->indexInParentPackage() && packagePath == item->package())
        return;
    // A missing destination is created by commands of the same undo step: the library would
    // create it by itself, and no undo would remove it.
    const bool missing = !packagePath.isEmpty() && _library && !_library->getRequirementPackageWithPath(packagePath)
                         && !s_isPathInside(packagePath, item);
    // A path inside the moved item doesn't count as missing, so no packages are created under the
    // item for such a move.
    LazyMacro macro(QStringLiteral("Move to new requirement package"), missing);
    macro.open();
    // Ends only the helper's inner macro. The outer one stays open, so the move pushed next joins
    // the created packages in one undo step. The new packages take the plugin of the moved item.
    if (missing && _createItermediaryRequirementPackages(packagePath, item->plugin()))
        UndoRedo::instance()->endMacro();
    UndoRedo::instance()->push(new MovePackageOrRequirementToPackage(item, packagePath, index));
}

// The setters below share this rule: a command is pushed only if the value changes, so an edit
// that changes nothing leaves no undo step.
void SystemDocumentHandler::updatePackageOrRequirementName(PackageOrRequirement* item, const QString& name)
{
    Q_ASSERT(item);
    if (item->name() != name)
        UndoRedo::instance()->push(new UpdatePackageOrRequirementNameCommand(item, name));
}

void SystemDocumentHandler::updatePackageOrRequirementDescription(PackageOrRequirement* item, const QString& text)
{
    Q_ASSERT(item);
    // Converted before the comparison, because the stored description has this form too. Comparing
    // the raw text could report a change where there is none.
    const QString description = ArbeloUtils::ensureHtmlDescription(text); // kept as the readers keep it
    if (item->description() != description)
        UndoRedo::instance()->push(new UpdatePackageOrRequirementDescriptionCommand(item, description));
}

// The list is checked first, so adding a link twice pushes one command, and undoing it can't take
// away a link that was there before.
void SystemDocumentHandler::addDerivedFromRequirement(Requirement* requirement, Requirement* derivedFrom)
{
    Q_ASSERT(requirement && derivedFrom);
    if (!requirement->derivedFromList().contains(derivedFrom))
        UndoRedo::instance()->push(new AddDerivedFromRequirement(requirement, derivedFrom));
}

// The mirror of the add: without an existing link there is nothing to remove, and an undo would
// otherwise bring in a link that never was.
void SystemDocumentHandler::removeDerivedFromRequirement(Requirement* requirement, Requirement* derivedFrom)
{
    Q_ASSERT(requirement && derivedFrom);
    if (requirement->derivedFromList().contains(derivedFrom))
        UndoRedo::instance()->push(new RemoveDerivedFromRequirement(requirement, derivedFrom));
}

// Linking a script follows the same rule as the derived-from links: a script already in the list
// is left alone.
void SystemDocumentHandler::addScriptInRequirement(Requirement* requirement, Script* script)
{
    Q_ASSERT(requirement && script);
    if (!requirement->scriptsList().contains(script))
        UndoRedo::instance()->push(new AddScriptInRequirement(requirement, script));
}

// Pushes nothing for a script that isn't in the requirement's list.
void SystemDocumentHandler::removeScriptInRequirement(Requirement* requirement, Script* script)
{
    Q_ASSERT(requirement && script);
    if (requirement->scriptsList().contains(script))
        UndoRedo::instance()->push(new RemoveScriptInRequirement(requirement, script));
}
