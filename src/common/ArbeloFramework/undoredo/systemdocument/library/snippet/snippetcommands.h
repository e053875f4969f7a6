#pragma once

#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

#include "undoredo/systemdocument/library/librarycommand.h"

class Snippet;
class SystemView;
class SystemViewToolInstance;

// Creates a user snippet (an empty uuid asks for a new one; a uuid already taken gets a new one
// too); later redos bring it back under the uuid of the first.
class CreateSnippetCommand : public CreateOrRemoveCommand
{
public:
    explicit CreateSnippetCommand(QUndoCommand* parent = nullptr);
    CreateSnippetCommand(const QString& uuid, const QString& name, const QString& code,
                         QUndoCommand* parent = nullptr);
    ~CreateSnippetCommand() override;

protected:
    CreateSnippetCommand(bool redoCreates, Snippet* snippet, QUndoCommand* parent);
    void _create() override;
    void _remove() override;

private:
    QString _name;
    QString _code;
};

// Removes a user snippet; undo creates it again with the same uuid, name and code.
class DeleteSnippetCommand : public CreateSnippetCommand
{
public:
    explicit DeleteSnippetCommand(Snippet* snippet, QUndoCommand* parent = nullptr);
    ~DeleteSnippetCommand() override;
};

// Renames a user snippet. Obsolete when the name does not change.
class UpdateSnippetNameCommand : public SystemDocumentUndoCommand
{
public:
    UpdateSnippetNameCommand(Snippet* snippet, const QString& newName, QUndoCommand* parent = nullptr);
    ~UpdateSnippetNameCommand() override;

protected:
    void _undo() override { _updateName(_oldName); }
    void _redo() override { _updateName(_newName); }

private:
    void _updateName(const QString& name);

    QString _uuid;
    QString _oldName;
    QString _newName;
};

// The snippet tool instances of each view that run a snippet.
using SnippetUsage = QList<QPair<SystemView*, QList<SystemViewToolInstance*>>>;

// Sets the code of a user snippet; the tool instances running it react to the change. The first
// redo keeps the rectangles of the instances whose geometry the new code changed (as they were
// before), and every undo puts them back. Obsolete when the code does not change.
class UpdateSnippetCodeCommand : public SystemDocumentUndoCommand
{
public:
    UpdateSnippetCodeCommand(Snippet* snippet, const QString& newCode, const SnippetUsage& usage,
                             QUndoCommand* parent = nullptr);
    ~UpdateSnippetCodeCommand() override;

protected:
    void _undo() override;
    void _redo() override;

private:
    bool _updateCode(const QString& code);

    using Geometries = QList<QPair<QString, QRectF>>;
    QString _uuid;
    QString _oldCode;
    QString _newCode;
    // Per view uuid, the instances (by uuid) whose geometry may change, with their rectangle.
    QList<QPair<QString, Geometries>> _geometries;
};
