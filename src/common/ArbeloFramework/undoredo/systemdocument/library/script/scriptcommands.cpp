#include "undoredo/systemdocument/library/script/scriptcommands.h"

#include "document/system/library.h"

namespace {
Script* scriptFindScript(Library* library, const QString& uuid)
{
    Script* script = uuid.isEmpty() ? nullptr : library->getScript(uuid);
    if (!script)
        qWarning() << "Script" << uuid << "does not exist";
    return script;
}

ScriptPackage* scriptFindPackage(Library* library, const QString& uuid)
{
    ScriptPackage* package = uuid.isEmpty() ? nullptr : library->getScriptPackageWithUUID(uuid);
    if (!package)
        qWarning() << "Script package" << uuid << "does not exist in library";
    return package;
}
} // namespace

// --- Creation and copies ------------------------------------------------------------------------

ScriptCreationCommand::ScriptCreationCommand(bool isPackage, const QString& uuid, const QString& name,
                                             const QString& packagePath, QUndoCommand* parent)
    : CreateOrRemoveCommand(true, parent)
    , _isPackage(isPackage)
    , _name(name)
    , _packagePath(packagePath)
{
    _setCreatedUuid(uuid);
}

void ScriptCreationCommand::_create()
{
    Library* library = LibraryCommands::library(!_isCopy);
    if (!library) {
        _giveUp();
        return;
    }
    if (_isPackage) {
        ScriptPackage* package = library->createScriptPackage(_name, uuid());
        if (!_json.isEmpty())
            package->initFromJsonObject(_json, nullptr, QString());
        _setCreatedUuid(package->uuid());
        package->setname(_name);
        package->setpackage(_packagePath);
        library->addScriptPackage(package);
        return;
    }
    Script* script = library->createScript(uuid(), _name, _code);
    script->setpackage(_packagePath);
    _setCreatedUuid(script->uuid());
    library->addScript(script);
}

void ScriptCreationCommand::_remove()
{
    Library* library = LibraryCommands::library(!_isCopy);
    if (!library) {
        _giveUp();
        return;
    }
    bool removed = false;
    if (!_isPackage) {
        Script* script = library->getScript(uuid());
        if (!script)
            qWarning() << "Script" << uuid() << "does not exist";
        removed = script && library->removeScript(script);
    } else if (!_removeOnlyWhenEmpty) {
        removed = library->removeScriptPackage(uuid());
    } else if (ScriptPackage* package = library->getScriptPackageWithUUID(uuid())) {
        // A package that still holds elements stays where it is.
        removed = library->tryRemoveEmptyScriptPackage(package);
    } else {
        qWarning() << "Script package" << uuid() << "does not exist";
    }
    if (!removed)
        _giveUp();
}

CreateScriptPackageCommand::CreateScriptPackageCommand(QUndoCommand* parent)
    : CreateScriptPackageCommand(QString(), QString(), QString(), parent)
{
}

CreateScriptPackageCommand::CreateScriptPackageCommand(const QString& uuid, const QString& name,
                                                       const QString& packagePath, QUndoCommand* parent)
    : ScriptCreationCommand(true, uuid, name, packagePath, parent)
{
    _removeOnlyWhenEmpty = true;
}

CopyScriptPackageCommand::CopyScriptPackageCommand(ScriptPackage* source, ScriptPackage* target,
                                                   const QString& newName, QUndoCommand* parent)
    : ScriptCreationCommand(true, QString(), newName, (Q_ASSERT(target), target->fullyQualifiedName()), parent)
{
    Q_ASSERT(source && !newName.isEmpty());
    _json = source->exportToJsonObject();
    _isCopy = true;
}

CreateScriptCommand::CreateScriptCommand(QUndoCommand* parent)
    : CreateScriptCommand(QString(), QString(), QString(), QString(), parent)
{
}

CreateScriptCommand::CreateScriptCommand(const QString& uuid, const QString& name, const QString& packagePath,
                                         const QString& code, QUndoCommand* parent)
    : ScriptCreationCommand(false, uuid, name, packagePath, parent)
{
    _code = code;
}

CopyScriptCommand::CopyScriptCommand(Script* source, ScriptPackage* target, const QString& newName,
                                     QUndoCommand* parent)
    : ScriptCreationCommand(false, QString(), newName, (Q_ASSERT(target), target->fullyQualifiedName()), parent)
{
    Q_ASSERT(source);
    _code = source->code();
    _isCopy = true;
}

// --- Moves --------------------------------------------------------------------------------------

MoveScriptElementCommand::MoveScriptElementCommand(PackageOrScriptOrReport* element, bool isPackage,
                                                   const QString& packagePath, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _uuid((Q_ASSERT(element), element->uuid()))
    , _isPackage(isPackage)
    , _previousPath(element->package())
    , _path(packagePath)
{
}

void MoveScriptElementCommand::_move(const QString& path)
{
    Library* library = LibraryCommands::library(false);
    PackageOrScriptOrReport* element = nullptr;
    if (library && _isPackage)
        element = scriptFindPackage(library, _uuid);
    else if (library && !(element = library->getScript(_uuid)))
        qWarning() << "Script" << _uuid << "does not exist in library";
    if (!element) {
        _giveUp();
        return;
    }
    library->movePackageOrScriptToPackage(path, element);
}

MoveScriptToPackageCommand::MoveScriptToPackageCommand(Script* script, const QString& newPackagePath,
                                                       QUndoCommand* parent)
    : MoveScriptElementCommand(script, false, newPackagePath, parent)
{
}

MoveScriptPackageToScriptPackageCommand::MoveScriptPackageToScriptPackageCommand(ScriptPackage* package,
                                                                                 const QString& newPackagePath,
                                                                                 QUndoCommand* parent)
    : MoveScriptElementCommand(package, true, newPackagePath, parent)
{
}

// --- Values -------------------------------------------------------------------------------------

UpdateScriptNameCommand::UpdateScriptNameCommand(Script* script, const QString& newName, QUndoCommand* parent)
    : LibraryValueCommand(
          script->uuid(), newName, script->name(), &scriptFindScript,
          [](Script* target, const QString& value) { target->setname(value); }, parent)
{
}

UpdateScriptCodeCommand::UpdateScriptCodeCommand(Script* script, const QString& newCode, QUndoCommand* parent)
    : LibraryValueCommand(
          script->uuid(), newCode, script->code(), &scriptFindScript,
          [](Script* target, const QString& value) { target->setcode(value); }, parent)
{
}

UpdateScriptPackageNameCommand::UpdateScriptPackageNameCommand(ScriptPackage* package, const QString& newName,
                                                               QUndoCommand* parent)
    : LibraryValueCommand(
          package->uuid(), newName, package->name(), &scriptFindPackage,
          [](ScriptPackage* target, const QString& value) { target->setname(value); }, parent)
{
}

UpdateScriptPackageDescriptionCommand::UpdateScriptPackageDescriptionCommand(ScriptPackage* package,
                                                                             const QString& newDescription,
                                                                             QUndoCommand* parent)
    : LibraryValueCommand(
          package->uuid(), newDescription, package->description(), &scriptFindPackage,
          [](ScriptPackage* target, const QString& value) { target->setdescription(value); }, parent)
{
}
