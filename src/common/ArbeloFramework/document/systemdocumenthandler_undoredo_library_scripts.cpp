// The document handler's edits of the library's scripts and script packages, through undo
// commands. There is no deletion here: canDeleteScript and canDeleteScriptPackage only answer.
#include <QtDebug>

#include "document/system/library.h"
#include "document/systemdocumenthandler.h"
#include "document/systemdocumenthandler_edits.h"
#include "global/arbeloutils.h"
#include "undoredo/systemdocument/library/script/scriptcommands.h"

using SystemDocumentHandlerEdits::LazyMacro;
using SystemDocumentHandlerEdits::pushCreation;

namespace {
// Gives the script package that holds a script or package. The cast yields nullptr for any other
// parent, and the duplicate methods then return nullptr instead of copying.
ScriptPackage* scriptParentOf(PackageOrScriptOrReport* element)
{
    auto* parent = qobject_cast<ScriptPackage*>(element->parent());
    Q_ASSERT(parent);
    return parent;
}
} // namespace

// Returns true when it has begun a macro that is still open; the caller then owes exactly one
// endMacro().
bool SystemDocumentHandler::_createIntermediaryScriptPackages(const QString& path)
{
    // The library would add missing packages of the path by itself, and no undo would take them
    // back: each one is created by a command of its own.
    bool opened = false;
    QStringList parts;
    // Empty parts are dropped, so an empty path runs no iteration and returns false. Callers can
    // pass the path without testing it first.
    for (const QString& part : path.split(PackageOrElement::SUB_PACKAGE_SEPARATOR, Qt::SkipEmptyParts)) {
        // The path of the level above, since the part is appended afterwards. With A present and
        // A, B, C asked for, the commands are B under A, then C under A and B joined.
        const QString parentPath = parts.join(PackageOrElement::SUB_PACKAGE_SEPARATOR);
        parts.append(part);
        if (_library && _library->getScriptPackageWithPath(parts.join(PackageOrElement::SUB_PACKAGE_SEPARATOR)))
            continue;
        // Begun once, at the first missing level, so an existing path leaves the undo stack
        // untouched.
        if (!opened) {
            UndoRedo::instance()->beginMacro(QStringLiteral("Create script package"));
            opened = true;
        }
        UndoRedo::instance()->push(new CreateScriptPackageCommand(QString(), part, parentPath));
    }
    return opened;
}

// Returns the uuid of the new package, not the object; an empty one means the creation failed.
// Missing parents and the package share one undo step, because the helper's macro is ended only
// after the package's command.
QString SystemDocumentHandler::createScriptPackage(const QString& name, const QString& parentPath)
{
    const bool opened = _createIntermediaryScriptPackages(parentPath);
    const QString uuid = pushCreation(new CreateScriptPackageCommand(QString(), name, parentPath));
    if (opened)
        UndoRedo::instance()->endMacro();
    return uuid;
}

QString SystemDocumentHandler::createScriptPackage(const QString& fullyQualifiedName)
{
    Q_ASSERT(!fullyQualifiedName.isEmpty());
    // The pair comes as path then name, while the overload called below takes the name first.
    const auto [path, name] = PackageOrElement::getPackageAndName(fullyQualifiedName);
    return createScriptPackage(name, path);
}

// The script isn't blank: it starts with the example code generated for its name. Returns the
// uuid, which is empty on failure.
QString SystemDocumentHandler::createEmptyScript(const QString& name, const QString& packagePath)
{
    const bool opened = _createIntermediaryScriptPackages(packagePath);
    const QString uuid =
        pushCreation(new CreateScriptCommand(QString(), name, packagePath, Script::generateExampleCode(name)));
    if (opened)
        UndoRedo::instance()->endMacro();
    return uuid;
}

// Copies one script by one command and fetches the result by its uuid. Both duplicateScript and
// the package copy rely on it. On failure it warns and returns nullptr.
Script* SystemDocumentHandler::copyScriptInto(Script* script, ScriptPackage* destination, const QString& name)
{
    Q_ASSERT(script && destination);
    const QString uuid = pushCreation(new CopyScriptCommand(script, destination, name));
    Script* copy = uuid.isEmpty() || !_library ? nullptr : _library->getScript(uuid);
    if (!copy)
        qWarning() << "Failed to copy script" << script->fullyQualifiedName() << "into"
                   << destination->fullyQualifiedName() << "with the name" << name;
    return copy;
}

// Copies into the script's own parent package, under the name given by the caller.
Script* SystemDocumentHandler::duplicateScript(Script* script, const QString& name)
{
    Q_ASSERT(script && !name.isEmpty());
    ScriptPackage* parent = scriptParentOf(script);
    return parent ? copyScriptInto(script, parent, name) : nullptr;
}

// Copies the package, then its children into the new package, depth first. A child that fails is
// logged and skipped, and the copy is still returned.
ScriptPackage* SystemDocumentHandler::copyScriptPackageInto(ScriptPackage* source, ScriptPackage* destination,
                                                            const QString& name)
{
    Q_ASSERT(source && destination && !name.isEmpty());
    // A destination below the source would be visited later by the recursion, with the fresh copy
    // already in it, and the copying would feed on itself.
    if (destination == source || s_isPathInside(destination->fullyQualifiedName(), source)) {
        qWarning() << "Can not copy script package" << source->fullyQualifiedName() << "into itself";
        return nullptr;
    }
    // Read before the copy command, so the loop sees only what the source held at the start.
    const QList<PackageOrScriptOrReport*> children = source->children().toList();
    // Opened at each level of the recursion, so the macros of subpackages nest inside that of the
    // outermost copy.
    LazyMacro macro(QStringLiteral("Copy script package"));
    macro.open();
    const QString uuid = pushCreation(new CopyScriptPackageCommand(source, destination, name));
    ScriptPackage* copy = uuid.isEmpty() || !_library ? nullptr : _library->getScriptPackageWithUUID(uuid);
    if (!copy) {
        qWarning() << "Failed to copy script package" << source->fullyQualifiedName() << "into"
                   << destination->fullyQualifiedName() << "with the name" << name;
        return nullptr;
    }
    // Each child keeps its name, for scripts as well as packages.
    for (PackageOrScriptOrReport* child : children) {
        if (auto* subPackage = qobject_cast<ScriptPackage*>(child))
            copyScriptPackageInto(subPackage, copy, child->name());
        else if (auto* script = qobject_cast<Script*>(child))
            copyScriptInto(script, copy, child->name());
    }
    return copy;
}

ScriptPackage* SystemDocumentHandler::duplicateScriptPackage(ScriptPackage* package, const QString& name)
{
    Q_ASSERT(package && !name.isEmpty());
    ScriptPackage* parent = scriptParentOf(package);
    return parent ? copyScriptPackageInto(package, parent, name) : nullptr;
}

// Moves the package, creating the destination path first when the library doesn't have it. An
// empty path counts as present, so that move is a single command.
void SystemDocumentHandler::moveScriptPackageToScriptPackage(ScriptPackage* package, const QString& packagePath)
{
    Q_ASSERT(package);
    LazyMacro macro(QStringLiteral("Move to new script package"));
    if (!packagePath.isEmpty() && !(_library && _library->getScriptPackageWithPath(packagePath)))
        macro.open();
    // Nothing is created unless the outer macro is open. The helper's inner macro is closed at
    // once, which leaves the outer one to take the move command as well.
    if (macro.opened() && _createIntermediaryScriptPackages(packagePath))
        UndoRedo::instance()->endMacro();
    UndoRedo::instance()->push(new MoveScriptPackageToScriptPackageCommand(package, packagePath));
}

// Does for one script what the method above does for a package, but begins and ends the outer
// macro by hand.
void SystemDocumentHandler::moveScriptToScriptPackage(Script* script, const QString& packagePath)
{
    Q_ASSERT(script && _library);
    UndoRedo* stack = UndoRedo::instance();
    // No package to create, so the lone move command is its own undo step.
    if (packagePath.isEmpty() || (_library && _library->getScriptPackageWithPath(packagePath))) {
        stack->push(new MoveScriptToPackageCommand(script, packagePath));
        return;
    }
    stack->beginMacro(QStringLiteral("Move to new script package"));
    // This ends the helper's macro only. If the path holds nothing but separators, the helper
    // finds no parts and returns false, and ending a macro here would close the outer one too
    // early.
    if (_createIntermediaryScriptPackages(packagePath))
        stack->endMacro();
    // Pushed after the packages, so the destination exists when the move runs; undo takes the
    // script back first and then removes the packages.
    stack->push(new MoveScriptToPackageCommand(script, packagePath));
    stack->endMacro();
}

// As in the other setters here, an unchanged value pushes no command.
void SystemDocumentHandler::updateScriptPackageName(ScriptPackage* package, const QString& name)
{
    Q_ASSERT(package);
    if (package->name() != name)
        UndoRedo::instance()->push(new UpdateScriptPackageNameCommand(package, name));
}

void SystemDocumentHandler::updateScriptPackageDescription(ScriptPackage* package, const QString& text)
{
    Q_ASSERT(package);
    // Both sides of the comparison must be in the converted form, or saving the same text again
    // could add an undo step.
    const QString description = ArbeloUtils::ensureHtmlDescription(text); // kept as the readers keep it
    if (package->description() != description)
        UndoRedo::instance()->push(new UpdateScriptPackageDescriptionCommand(package, description));
}

void SystemDocumentHandler::updateScriptName(Script* script, const QString& name)
{
    Q_ASSERT(script);
    if (script->name() != name)
        UndoRedo::instance()->push(new UpdateScriptNameCommand(script, name));
}

// The whole text is compared and handed to the command, so each changed save is one undo step.
void SystemDocumentHandler::updateScriptCode(Script* script, const QString& code)
{
    Q_ASSERT(script);
    if (script->code() != code)
        UndoRedo::instance()->push(new UpdateScriptCodeCommand(script, code));
}
