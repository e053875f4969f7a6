#pragma once

#include <QJsonObject>
#include <QString>

#include "undoredo/systemdocument/library/librarycommand.h"

class PackageOrScriptOrReport;
class Script;
class ScriptPackage;

// Creates a script or a script package under the kept uuid (a free one the first time) and adds
// it to the library; undo removes it again.
class ScriptCreationCommand : public CreateOrRemoveCommand
{
protected:
    ScriptCreationCommand(bool isPackage, const QString& uuid, const QString& name, const QString& packagePath,
                          QUndoCommand* parent);

    QString _code;
    QJsonObject _json;             // package copies: the source's own fields
    bool _isCopy = false;          // copies pass a missing document over silently
    bool _removeOnlyWhenEmpty = false;

private:
    void _create() override;
    void _remove() override;

    bool _isPackage;
    QString _name;
    QString _packagePath;
};

class CreateScriptPackageCommand : public ScriptCreationCommand
{
public:
    explicit CreateScriptPackageCommand(QUndoCommand* parent = nullptr);
    CreateScriptPackageCommand(const QString& uuid, const QString& name, const QString& packagePath,
                               QUndoCommand* parent = nullptr);
};

// Copies the package alone: its content is copied by further commands of the same macro.
class CopyScriptPackageCommand : public ScriptCreationCommand
{
public:
    CopyScriptPackageCommand(ScriptPackage* source, ScriptPackage* target, const QString& newName,
                             QUndoCommand* parent = nullptr);
};

class CreateScriptCommand : public ScriptCreationCommand
{
public:
    explicit CreateScriptCommand(QUndoCommand* parent = nullptr);
    CreateScriptCommand(const QString& uuid, const QString& name, const QString& packagePath, const QString& code,
                        QUndoCommand* parent = nullptr);
};

// Copies the code only: the copy has no reports and no requirement links.
class CopyScriptCommand : public ScriptCreationCommand
{
public:
    CopyScriptCommand(Script* source, ScriptPackage* target, const QString& newName, QUndoCommand* parent = nullptr);
};

// Moves a script or a script package to the script package at a path (created when missing).
class MoveScriptElementCommand : public SystemDocumentUndoCommand
{
protected:
    MoveScriptElementCommand(PackageOrScriptOrReport* element, bool isPackage, const QString& packagePath,
                             QUndoCommand* parent);

    void _undo() override { _move(_previousPath); }
    void _redo() override { _move(_path); }

private:
    void _move(const QString& path);

    QString _uuid;
    bool _isPackage;
    QString _previousPath;
    QString _path;
};

class MoveScriptToPackageCommand : public MoveScriptElementCommand
{
public:
    MoveScriptToPackageCommand(Script* script, const QString& newPackagePath, QUndoCommand* parent = nullptr);
};

class MoveScriptPackageToScriptPackageCommand : public MoveScriptElementCommand
{
public:
    MoveScriptPackageToScriptPackageCommand(ScriptPackage* package, const QString& newPackagePath,
                                            QUndoCommand* parent = nullptr);
};

class UpdateScriptNameCommand : public LibraryValueCommand<Script, QString>
{
public:
    UpdateScriptNameCommand(Script* script, const QString& newName, QUndoCommand* parent = nullptr);
};

class UpdateScriptCodeCommand : public LibraryValueCommand<Script, QString>
{
public:
    UpdateScriptCodeCommand(Script* script, const QString& newCode, QUndoCommand* parent = nullptr);
};

class UpdateScriptPackageNameCommand : public LibraryValueCommand<ScriptPackage, QString>
{
public:
    UpdateScriptPackageNameCommand(ScriptPackage* package, const QString& newName, QUndoCommand* parent = nullptr);
};

class UpdateScriptPackageDescriptionCommand : public LibraryValueCommand<ScriptPackage, QString>
{
public:
    UpdateScriptPackageDescriptionCommand(ScriptPackage* package, const QString& newDescription,
                                          QUndoCommand* parent = nullptr);
};
