#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "undoredo/systemdocument/library/librarycommand.h"

class PackageOrRequirement;
class Requirement;
class RequirementPackage;
class Script;

// Creates or removes one requirement or requirement package by uuid. A creation makes the element
// with the requirement type and the kept uuid (a free one the first time), fills it from JSON,
// names and places it, restores its derivation and script links and inserts it at its index (-1:
// at the end of its package); a removal takes it out again.
class RequirementLifeCommand : public CreateOrRemoveCommand
{
protected:
    RequirementLifeCommand(bool isPackage, bool redoCreates, QUndoCommand* parent);

    QString _type;
    QJsonObject _json;
    bool _rename = false;
    QString _name;
    bool _place = false;
    QString _packagePath;
    long long _index = -1;
    QList<QString> _derivedInto;
    bool _warnWithoutDocument = true;

    void _setNew(const QString& type, const QString& name, const QString& packagePath);
    void _setCopy(PackageOrRequirement* source, RequirementPackage* target, const QString& name);
    void _setExisting(PackageOrRequirement* element);

private:
    void _create() override;
    void _remove() override;

    bool _isPackage;
};

class CreateRequirementCommand : public RequirementLifeCommand
{
public:
    CreateRequirementCommand(const QString& type, const QString& name, const QString& packagePath,
                             QUndoCommand* parent = nullptr);
};

class CreateRequirementPackageCommand : public RequirementLifeCommand
{
public:
    CreateRequirementPackageCommand(const QString& type, const QString& name, const QString& packagePath,
                                    QUndoCommand* parent = nullptr);
};

class DeleteRequirementCommand : public RequirementLifeCommand
{
public:
    explicit DeleteRequirementCommand(Requirement* requirement, QUndoCommand* parent = nullptr);
};

// Removes the package with what it still holds; inside the handler's macros its content has
// already gone through its own commands.
class DeleteRequirementPackageCommand : public RequirementLifeCommand
{
public:
    explicit DeleteRequirementPackageCommand(RequirementPackage* package, QUndoCommand* parent = nullptr);
};

// The copy derives from what the source derives from, is derived into by what derives from the
// source, and is linked to the source's scripts.
class CopyRequirementCommand : public RequirementLifeCommand
{
public:
    CopyRequirementCommand(Requirement* source, RequirementPackage* target, const QString& name,
                           QUndoCommand* parent = nullptr);
};

// Copies the package alone: its children are copied by further commands of the same macro.
class CopyRequirementPackageCommand : public RequirementLifeCommand
{
public:
    CopyRequirementPackageCommand(RequirementPackage* source, RequirementPackage* target, const QString& name,
                                  QUndoCommand* parent = nullptr);
};

class MovePackageOrRequirementToPackage : public SystemDocumentUndoCommand
{
public:
    MovePackageOrRequirementToPackage(PackageOrRequirement* element, const QString& packagePath, qint64 index,
                                      QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _move(_previousPath, _previousIndex); }
    void _redo() override { _move(_path, _index); }

private:
    void _move(const QString& path, qint64 index);

    QString _uuid;
    QString _previousPath;
    qint64 _previousIndex;
    QString _path;
    qint64 _index;
};

class UpdatePackageOrRequirementNameCommand : public LibraryValueCommand<PackageOrRequirement, QString>
{
public:
    UpdatePackageOrRequirementNameCommand(PackageOrRequirement* element, const QString& name,
                                          QUndoCommand* parent = nullptr);
};

class UpdatePackageOrRequirementDescriptionCommand : public LibraryValueCommand<PackageOrRequirement, QString>
{
public:
    UpdatePackageOrRequirementDescriptionCommand(PackageOrRequirement* element, const QString& description,
                                                 QUndoCommand* parent = nullptr);
};

// A link between a requirement and another element (the requirement it derives from, or a script
// that verifies it), added or removed; redoAdds says which the redo does.
class RequirementLinkCommand : public SystemDocumentUndoCommand
{
protected:
    RequirementLinkCommand(bool toScript, bool redoAdds, const QString& requirementUuid, const QString& otherUuid,
                           QUndoCommand* parent);

    void _undo() override { _link(!_redoAdds); }
    void _redo() override { _link(_redoAdds); }

private:
    void _link(bool add);

    bool _toScript;
    bool _redoAdds;
    QString _requirementUuid;
    QString _otherUuid;
};

class AddDerivedFromRequirement : public RequirementLinkCommand
{
public:
    AddDerivedFromRequirement(Requirement* requirement, Requirement* derivedFrom, QUndoCommand* parent = nullptr);

protected:
    AddDerivedFromRequirement(bool redoAdds, Requirement* requirement, Requirement* derivedFrom, QUndoCommand* parent);
};

class RemoveDerivedFromRequirement : public AddDerivedFromRequirement
{
public:
    RemoveDerivedFromRequirement(Requirement* requirement, Requirement* derivedFrom, QUndoCommand* parent = nullptr);
};

class AddScriptInRequirement : public RequirementLinkCommand
{
public:
    AddScriptInRequirement(Requirement* requirement, Script* script, QUndoCommand* parent = nullptr);

protected:
    AddScriptInRequirement(bool redoAdds, Requirement* requirement, Script* script, QUndoCommand* parent);
};

class RemoveScriptInRequirement : public AddScriptInRequirement
{
public:
    RemoveScriptInRequirement(Requirement* requirement, Script* script, QUndoCommand* parent = nullptr);
};
