#pragma once

#include <QJsonObject>
#include <QString>

#include "undoredo/systemdocument/library/librarycommand.h"
#include "undoredo/undoredo.h"

class SystemDocument;
class SystemView;

// Makes another view current. Not a change of the document: it derives from UndoCommand and
// leaves the change count alone. Consecutive selections merge into one step, which disappears
// when it leads back to the view that was current before it. Selecting a view disconnects the
// editor from the agent network, on every undo and redo too.
class SelectSystemViewCommand : public UndoCommand
{
public:
    static constexpr int ID = 1000;

    explicit SelectSystemViewCommand(SystemView* systemView, QUndoCommand* parent = nullptr);
    ~SelectSystemViewCommand() override;

    void undo() override;
    void redo() override;
    int id() const override { return ID; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    static void _selectSystemView(const QString& uuid);

    QString _systemViewUuid;
    QString _previousSystemViewUuid;
};

// Adds a new empty view (made current when the document had none); later redos bring it back
// under the same uuid.
class CreateSystemViewCommand : public SystemDocumentUndoCommand, public CreatedUuid
{
public:
    explicit CreateSystemViewCommand(QUndoCommand* parent = nullptr);
    ~CreateSystemViewCommand() override;

    QString uuid() const { return value(); }

protected:
    void _undo() override;
    void _redo() override;
};

// Removes a view; undo rebuilds it from its JSON, under its uuid, at its former position.
class DeleteSystemViewCommand : public SystemDocumentUndoCommand
{
public:
    DeleteSystemViewCommand(SystemView* systemView, qint64 index, QUndoCommand* parent = nullptr);
    ~DeleteSystemViewCommand() override;

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _systemViewUuid;
    QJsonObject _systemViewJson;
    qint64 _index;
};

// Adds a copy of a view, as it is when the command is made, at the given position. The copy's
// uuid and free name are chosen when the command is made.
class DuplicateSystemViewCommand : public SystemDocumentUndoCommand
{
public:
    DuplicateSystemViewCommand(SystemView* systemView, qint64 index, QUndoCommand* parent = nullptr);
    ~DuplicateSystemViewCommand() override;

    QString uuid() const { return _systemViewUuid; }

protected:
    void _undo() override;
    void _redo() override;

private:
    QString _systemViewUuid;
    QJsonObject _systemViewJson;
    qint64 _index;
};

// Renames a view. Obsolete when the name does not change.
class UpdateSystemViewNameCommand : public SystemDocumentUndoCommand
{
public:
    UpdateSystemViewNameCommand(SystemView* systemView, const QString& name, QUndoCommand* parent = nullptr);
    ~UpdateSystemViewNameCommand() override;

protected:
    void _undo() override;
    void _redo() override;

private:
    void _setSystemViewName(const QString& name);

    QString _systemViewUuid;
    QString _newName;
    QString _previousName;
};

// Takes a view out of the document and deletes it. Removing the current view also disconnects
// the editor from the agent network and makes the first remaining view current.
void s_systemviewcommands_safe_deleteSystemView(SystemDocument* document, SystemView* systemView);

// Disconnects the editor from the agent network when it is connected, as a whole: the device
// monitor stops, security goes off, the editor's agent stops and the editor reports itself
// disconnected, whichever of these was left running.
void s_systemviewcommands_disconnectEditor();
