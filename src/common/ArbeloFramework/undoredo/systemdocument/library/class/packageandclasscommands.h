#pragma once

#include <QJsonObject>
#include <QString>

#include "global/arbeloenums.h"
#include "undoredo/systemdocument/library/librarycommand.h"

class Class;
class Package;
class PackageOrClass;

// Creates or removes one package or class of the library by uuid. A creation makes the element
// with the class type and the kept uuid (a free one the first time), fills it from JSON or from an
// agent definition, names and places it, and adds it; a removal takes it out again. Each command
// below says which of the two its redo does.
class PackageOrClassLifeCommand : public CreateOrRemoveCommand
{
protected:
    enum class Removal {
        CLASS,                 // Library::removeClass
        EMPTY_PACKAGE,         // only a package without children
        PACKAGE_WITH_CONTENT,  // Library::removePackageWithUUID
    };

    PackageOrClassLifeCommand(bool isPackage, bool redoCreates, Removal removal, QUndoCommand* parent);

    // What a creation applies, in this order.
    QString _type;
    QJsonObject _json;          // read with initFromJsonObject when not empty
    QJsonObject _definition;    // read with initFromRuvideviDefinition when not empty (classes)
    bool _rename = false;
    QString _name;
    bool _place = false;
    QString _packagePath;
    bool _style = false;
    SystemDocumentColor::Value _color = SystemDocumentColor::GREY;
    SystemDocumentIcon::Value _icon = SystemDocumentIcon::ICON_CLASS;
    bool _warnWithoutDocument = true;

    // A new element named and placed, with its colour and icon.
    void _setNew(const QString& type, const QString& name, const QString& packagePath,
                 SystemDocumentColor::Value color, SystemDocumentIcon::Value icon);
    // A copy of an element into a package under a new name.
    void _setCopy(PackageOrClass* source, Package* destination, const QString& newName);
    // The element itself, to bring back.
    void _setExisting(PackageOrClass* element);

private:
    bool _classesAreUnused(Library* library) const;
    void _create() override;
    void _remove() override;

    bool _isPackage;
    Removal _removal;
};

class CreateClassCommand : public PackageOrClassLifeCommand
{
public:
    CreateClassCommand(const QString& type, const QString& name, const QString& packagePath,
                       SystemDocumentColor::Value color, SystemDocumentIcon::Value icon, QUndoCommand* parent = nullptr);
};

class CreateClassFromRuvideviDefinitionCommand : public PackageOrClassLifeCommand
{
public:
    explicit CreateClassFromRuvideviDefinitionCommand(const QJsonObject& definition, QUndoCommand* parent = nullptr);
};

class DeleteClassCommand : public PackageOrClassLifeCommand
{
public:
    explicit DeleteClassCommand(Class* systemClass, QUndoCommand* parent = nullptr);
};

class CopyClassCommand : public PackageOrClassLifeCommand
{
public:
    CopyClassCommand(Class* systemClass, Package* destination, const QString& newName, QUndoCommand* parent = nullptr);
};

class CreatePackageCommand : public PackageOrClassLifeCommand
{
public:
    CreatePackageCommand(const QString& type, const QString& name, const QString& packagePath,
                         SystemDocumentColor::Value color, SystemDocumentIcon::Value icon,
                         QUndoCommand* parent = nullptr);
};

class DeletePackageCommand : public PackageOrClassLifeCommand
{
public:
    explicit DeletePackageCommand(Package* package, QUndoCommand* parent = nullptr);
};

// Copies the package alone: its children are copied by further commands of the same macro.
class CopyPackageCommand : public PackageOrClassLifeCommand
{
public:
    CopyPackageCommand(Package* source, Package* destination, const QString& newName, QUndoCommand* parent = nullptr);
};

// Moves a package or a class to the package at a path (created when missing); undo moves it back.
class MovePackageOrClassCommand : public SystemDocumentUndoCommand
{
protected:
    MovePackageOrClassCommand(PackageOrClass* element, const QString& packagePath, QUndoCommand* parent);

    void _undo() override { _move(_previousPath); }
    void _redo() override { _move(_path); }

private:
    void _move(const QString& path);

    QString _uuid;
    bool _isPackage;
    QString _previousPath;
    QString _path;
};

class MoveClassToPackageCommand : public MovePackageOrClassCommand
{
public:
    MoveClassToPackageCommand(Class* systemClass, const QString& packagePath, QUndoCommand* parent = nullptr);
};

class MovePackageToPackageCommand : public MovePackageOrClassCommand
{
public:
    MovePackageToPackageCommand(Package* package, const QString& packagePath, QUndoCommand* parent = nullptr);
};

class UpdateClassNameCommand : public LibraryValueCommand<PackageOrClass, QString>
{
public:
    UpdateClassNameCommand(Class* systemClass, const QString& name, QUndoCommand* parent = nullptr);
};

class UpdatePackageNameCommand : public LibraryValueCommand<PackageOrClass, QString>
{
public:
    UpdatePackageNameCommand(Package* package, const QString& name, QUndoCommand* parent = nullptr);
};

class UpdatePackageOrClassColorCommand : public LibraryValueCommand<PackageOrClass, SystemDocumentColor::Value>
{
public:
    UpdatePackageOrClassColorCommand(PackageOrClass* packageOrClass, SystemDocumentColor::Value color,
                                     QUndoCommand* parent = nullptr);
};

class UpdatePackageOrClassIconCommand : public LibraryValueCommand<PackageOrClass, SystemDocumentIcon::Value>
{
public:
    UpdatePackageOrClassIconCommand(PackageOrClass* packageOrClass, SystemDocumentIcon::Value icon,
                                    QUndoCommand* parent = nullptr);
};

class UpdatePackageOrClassVersionCommand : public LibraryValueCommand<PackageOrClass, QString>
{
public:
    UpdatePackageOrClassVersionCommand(PackageOrClass* packageOrClass, const QString& version,
                                       QUndoCommand* parent = nullptr);
};

class UpdatePackageOrClassDescriptionCommand : public LibraryValueCommand<PackageOrClass, QString>
{
public:
    UpdatePackageOrClassDescriptionCommand(PackageOrClass* packageOrClass, const QString& description,
                                           QUndoCommand* parent = nullptr);
};
