#include "undoredo/undoredo.h"

#include <QJSEngine>
#include <QtDebug>

#include "document/systemdocumenthandler.h"
#include "global/arbelosettings.h"

UndoRedo::UndoRedo(QObject* parent)
    : QUndoStack(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    applyUndoLimitFromSettings();
}

UndoRedo* UndoRedo::instance()
{
    static UndoRedo stack;
    return &stack;
}

UndoRedo* UndoRedo::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

bool UndoRedo::applyUndoLimitFromSettings()
{
    const int limit = qMax(0, ArbeloSettings::instance()->undoLimit());
    if (limit == undoLimit())
        return true;
    if (count() != 0) {
        qWarning() << "The undo limit can only change while the undo stack is empty";
        return false;
    }
    setUndoLimit(limit);
    return true;
}

void UndoRedo::push(QUndoCommand* command)
{
    if (command && command->isObsolete()) {
        delete command;
        return;
    }
    QUndoStack::push(command);
}

void UndoRedo::undoAndRemoveLastCommand()
{
    if (!canUndo())
        return;
    // With commands waiting for redo, the last command is not the one undo takes next: take the
    // next one to undo, so that the command undone here is the one dropped.
    auto* last = const_cast<QUndoCommand*>(command(index() - 1));
    if (!last)
        return;
    last->undo();
    last->setObsolete(true);
    // The stack finds the command obsolete: it does not undo it again and deletes it.
    undo();
}

SystemDocumentUndoCommand::SystemDocumentUndoCommand(QUndoCommand* parent)
    : UndoCommand(parent)
{
}

SystemDocumentUndoCommand::SystemDocumentUndoCommand(const QString& text, QUndoCommand* parent)
    : UndoCommand(text, parent)
{
}

SystemDocumentUndoCommand::~SystemDocumentUndoCommand() = default;

void SystemDocumentUndoCommand::_run(bool isRedo)
{
    if (isObsolete())
        return;
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    // A change outside the undo stack made while the command runs (a reader's repair, a reaction
    // to the network) stays recorded.
    if (isRedo) {
        handler->increaseChangesCount();
        _redo();
        _isFirstRedo = false;
    } else {
        handler->decreaseChangesCount();
        _undo();
    }
    // A command that gave up changed nothing: its run does not count.
    if (isObsolete()) {
        if (isRedo)
            handler->decreaseChangesCount();
        else
            handler->increaseChangesCount();
    }
}

void SystemDocumentUndoCommand::redo()
{
    _run(true);
}

void SystemDocumentUndoCommand::undo()
{
    _run(false);
}

bool SystemDocumentUndoCommand::mergeWith(const QUndoCommand* other)
{
    if (!_mergeWith(other))
        return false;
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->decreaseChangesCount();
    if (isObsolete())
        handler->decreaseChangesCount();
    return true;
}
