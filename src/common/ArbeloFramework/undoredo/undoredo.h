#pragma once

#include <QUndoCommand>
#include <QUndoStack>

class QJSEngine;
class QQmlEngine;

// The process-wide undo stack of the document's edits. Its limit comes from the settings
// ("undoLimit", 100 by default; 0 means no limit) when it is created.
class UndoRedo : public QUndoStack
{
    Q_OBJECT

public:
    explicit UndoRedo(QObject* parent = nullptr);

    static UndoRedo* instance();
    static UndoRedo* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Reads the limit from the settings again. A limit can only change while the stack is empty:
    // returns false (and keeps the limit) otherwise.
    bool applyUndoLimitFromSettings();

    // Undoes the last command of the stack and drops it, so that it cannot be redone. Nothing
    // when there is nothing to undo.
    Q_INVOKABLE void undoAndRemoveLastCommand();

    // QUndoStack::push, except that a command already obsolete (it would change nothing) is
    // deleted without touching the history: QUndoStack would first drop the commands waiting
    // for redo, and the saved state with them.
    void push(QUndoCommand* command);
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

// Base of every document edit. A command keeps uuids, names and values, never pointers, and looks
// its objects up again in the open document at every undo and redo.
//
// Each redo that runs adds one to the document handler's count of unsaved changes and each undo
// that runs takes one away. A command whose objects are gone when it runs logs why, changes
// nothing and becomes obsolete (`_giveUp`): its run is not counted, the stack drops it when it is
// a top-level command, and a command inside a macro is skipped (with a log line) from then on.
class SystemDocumentUndoCommand : public UndoCommand
{
public:
    explicit SystemDocumentUndoCommand(QUndoCommand* parent = nullptr);
    explicit SystemDocumentUndoCommand(const QString& text, QUndoCommand* parent = nullptr);
    ~SystemDocumentUndoCommand() override;

    bool isFirstRedo() const { return _isFirstRedo; }

    void undo() final;
    void redo() final;
    bool mergeWith(const QUndoCommand* other) final;

protected:
    virtual bool _mergeWith(const QUndoCommand*) { return false; }
    virtual void _undo() = 0;
    virtual void _redo() = 0;

    // Called by a command that cannot find what it acts on: the run changed nothing.
    void _giveUp() { setObsolete(true); }

private:
    void _run(bool isRedo);

    bool _isFirstRedo = true;
};
