#pragma once

#include <QString>
#include <QVariant>

#include "document/system/detailedtype.h"
#include "global/ioenums.h"
#include "undoredo/undoredo.h"

class DetailedType;
class Library;
class OmbClass;
class OmbClassIO;
class OmbClassReply;
class OmbClassService;
class OmbClassServiceArgument;
class IO;
class Reply;
class Service;
class ServiceArgument;
class ServiceCommon;

// The undoable edits of the built-in class type. Each keeps uuids, names and values and finds its
// class, IO, service, reply, argument or detailed type again at every undo and redo; one that is
// gone is logged and the step changes nothing (without a document, silently). No command merges
// with another: each push is one step.
class OmbClassCommand : public SystemDocumentUndoCommand
{
protected:
    // `systemClass` and the elements given must not be null: the callers check them.
    OmbClassCommand(OmbClass* systemClass, IO* io, QUndoCommand* parent);

    // The library of the open document, the class, and the IO the command was built for; null
    // (after the warning) when missing, and the command gives up.
    Library* _library();
    OmbClass* _class(Library* library, bool withUuidWording);
    OmbClassIO* _io(OmbClass* systemClass);
    // The IO of the class, looked up from the library: null when any is missing.
    OmbClassIO* _findIO(bool withUuidWording);
    // A detailed type of the library; null (after the warning) when missing, and the command gives up.
    DetailedType* _detailedType(Library* library, const QString& uuid, bool withUuidWording);

    QString _classUuid;
    IOType::Value _ioKind = IOType::INPUT;
    QString _ioName;
};

// Sets the HTML description of an IO, a service, a reply, or an argument of a service or reply.
class OmbClassDescriptionCommand : public OmbClassCommand
{
protected:
    enum class Target { IO, SERVICE, REPLY, SERVICE_ARGUMENT, REPLY_ARGUMENT };
    OmbClassDescriptionCommand(Target target, OmbClass* systemClass, OmbClassIO* io, Service* service, Reply* reply,
                               OmbClassServiceArgument* argument, const QString& description, QUndoCommand* parent);

    void _undo() override { _apply(_oldDescription); }
    void _redo() override { _apply(_newDescription); }

private:
    void _apply(const QString& description);

    Target _target;
    QString _serviceName;
    QString _replyName;
    QString _argumentName;
    QString _newDescription;
    QString _oldDescription;
};

class UpdateOmbClassIODescriptionCommand : public OmbClassDescriptionCommand
{
public:
    UpdateOmbClassIODescriptionCommand(OmbClass* systemClass, OmbClassIO* io, const QString& description,
                                       QUndoCommand* parent = nullptr);
};

class UpdateOmbClassServiceDescriptionCommand : public OmbClassDescriptionCommand
{
public:
    UpdateOmbClassServiceDescriptionCommand(OmbClass* systemClass, OmbClassService* service,
                                            const QString& description, QUndoCommand* parent = nullptr);
};

class UpdateOmbClassReplyDescriptionCommand : public OmbClassDescriptionCommand
{
public:
    UpdateOmbClassReplyDescriptionCommand(OmbClass* systemClass, Service* service, OmbClassReply* reply,
                                          const QString& description, QUndoCommand* parent = nullptr);
};

class UpdateOmbClassServiceArgumentDescriptionCommand : public OmbClassDescriptionCommand
{
public:
    UpdateOmbClassServiceArgumentDescriptionCommand(OmbClass* systemClass, OmbClassService* service,
                                                    OmbClassServiceArgument* argument, const QString& description,
                                                    QUndoCommand* parent = nullptr);
};

class UpdateOmbClassReplyArgumentDescriptionCommand : public OmbClassDescriptionCommand
{
public:
    UpdateOmbClassReplyArgumentDescriptionCommand(OmbClass* systemClass, OmbClassService* service,
                                                  OmbClassReply* reply, OmbClassServiceArgument* argument,
                                                  const QString& description, QUndoCommand* parent = nullptr);
};

// Changes the constraint kind of an IO together with its value.
class UpdateOmbClassIOConstraintTypeCommand : public OmbClassCommand
{
public:
    UpdateOmbClassIOConstraintTypeCommand(OmbClass* systemClass, OmbClassIO* io,
                                          IOConstraintType::Value constraintType, const QVariant& constraintValue,
                                          QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _setConstraintType(_oldType, _oldValue); }
    void _redo() override { _setConstraintType(_newType, _newValue); }

private:
    void _setConstraintType(IOConstraintType::Value type, const QVariant& value);

    IOConstraintType::Value _newType;
    QVariant _newValue;
    IOConstraintType::Value _oldType;
    QVariant _oldValue;
};

// Sets the constraint value of an IO under the kind it had when the command was built; an invalid
// value removes the constraint (kind NONE).
class UpdateOmbClassIOConstraintValueCommand : public OmbClassCommand
{
public:
    UpdateOmbClassIOConstraintValueCommand(OmbClass* systemClass, OmbClassIO* io, const QVariant& constraintValue,
                                           QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _setConstraintValue(_oldValue); }
    void _redo() override { _setConstraintValue(_newValue); }

private:
    void _setConstraintValue(const QVariant& value);

    IOConstraintType::Value _type;
    QVariant _newValue;
    QVariant _oldValue;
};

// Takes the IO's detailed type away (the type stays in the library).
class ClearOmbClassIODetailedTypeCommand : public OmbClassCommand
{
public:
    ClearOmbClassIODetailedTypeCommand(OmbClass* systemClass, OmbClassIO* io, QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _detailedTypeUuid;
};

// Adds a new detailed type to the library; every redo re-creates it under the uuid of the first.
class CreateDetailedTypeCommand : public SystemDocumentUndoCommand
{
public:
    CreateDetailedTypeCommand(DetailedTypeCategory::Value category, IOValueType::Value ioValueType,
                              const QString& name, const QString& specification, QUndoCommand* parent = nullptr);

    QString uuid() const { return _uuid; }

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _uuid;
    DetailedTypeCategory::Value _category;
    IOValueType::Value _valueType;
    QString _name;
    QString _specification;
};

// Gives the IO a copy of a detailed type, added to the library under a free name; the undo gives
// the IO its source back and takes the copy (unless in use elsewhere) out of the library again.
class DuplicateOmbClassIODetailedTypeCommand : public OmbClassCommand
{
public:
    DuplicateOmbClassIODetailedTypeCommand(OmbClass* systemClass, OmbClassIO* io, DetailedType* detailedType,
                                           QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _sourceUuid;
    QString _sourceFullName;
    QString _sourceSpecification;
    QString _copyUuid;
};

// Gives the IO one of the library's detailed types.
class UpdateOmbClassIODetailedTypeCommand : public OmbClassCommand
{
public:
    UpdateOmbClassIODetailedTypeCommand(OmbClass* systemClass, OmbClassIO* io, DetailedType* detailedType,
                                        QUndoCommand* parent = nullptr);

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _oldUuid;
    QString _newUuid;
};

// Changes the category of a library detailed type (seen by every IO that uses it).
class UpdateOmbClassIODetailedTypeCategoryCommand : public OmbClassCommand
{
public:
    UpdateOmbClassIODetailedTypeCategoryCommand(OmbClass* systemClass, OmbClassIO* io, DetailedType* detailedType,
                                                DetailedTypeCategory::Value newCategory,
                                                QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _apply(_oldCategory); }
    void _redo() override { _apply(_newCategory); }

private:
    void _apply(DetailedTypeCategory::Value category);

    QString _detailedTypeUuid;
    DetailedTypeCategory::Value _oldCategory;
    DetailedTypeCategory::Value _newCategory;
};

// Changes the specification of a library detailed type (seen by every IO that uses it).
class UpdateOmbClassIODetailedTypeSpecificationCommand : public OmbClassCommand
{
public:
    UpdateOmbClassIODetailedTypeSpecificationCommand(OmbClass* systemClass, OmbClassIO* io,
                                                     DetailedType* detailedType, const QString& newSpecification,
                                                     QUndoCommand* parent = nullptr);

protected:
    void _undo() override { _apply(_oldSpecification); }
    void _redo() override { _apply(_newSpecification); }

private:
    void _apply(const QString& specification);

    QString _detailedTypeUuid;
    QString _oldSpecification;
    QString _newSpecification;
};
