#pragma once

#include <QUndoCommand>
#include <QUndoStack>

class QJSEngine;
class QQmlEngine;

// The process-wide undo stack of the document's edits.
class UndoRedo : public QUndoStack
{
    Q_OBJECT

public:
    explicit UndoRedo(QObject* parent = nullptr);

    static UndoRedo* instance();
    static UndoRedo* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);
};

class UndoCommand : public QUndoCommand
{
public:
    explicit UndoCommand(QUndoCommand* parent = nullptr)
        : QUndoCommand(parent)
    {
    }
    explicit UndoCommand(const QString& text, QUndoCommand* parent = nullptr)
        : QUndoCommand(text, parent)
    {
    }
};

// Base of every document edit: each redo adds one to the document handler's count of unsaved
// changes and each undo takes one away. A command keeps uuids and names, never pointers, and looks
// its objects up again in the open document at every undo and redo.
class SystemDocumentUndoCommand : public UndoCommand
{
public:
    explicit SystemDocumentUndoCommand(QUndoCommand* parent = nullptr);
    explicit SystemDocumentUndoCommand(const QString& text, QUndoCommand* parent = nullptr);

    bool isFirstRedo() const { return _isFirstRedo; }

    void undo() final;
    void redo() final;
    bool mergeWith(const QUndoCommand* other) final;

protected:
    virtual bool _mergeWith(const QUndoCommand*) { return false; }
    virtual void _undo() = 0;
    virtual void _redo() = 0;

private:
    bool _isFirstRedo = true;
};
