#include "undoredo/undoredo.h"

#include <QJSEngine>

#include "document/systemdocumenthandler.h"

UndoRedo::UndoRedo(QObject* parent)
    : QUndoStack(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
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

SystemDocumentUndoCommand::SystemDocumentUndoCommand(QUndoCommand* parent)
    : UndoCommand(parent)
{
}

SystemDocumentUndoCommand::SystemDocumentUndoCommand(const QString& text, QUndoCommand* parent)
    : UndoCommand(text, parent)
{
}

void SystemDocumentUndoCommand::redo()
{
    SystemDocumentHandler::instance()->increaseChangesCount();
    _redo();
    _isFirstRedo = false;
}

void SystemDocumentUndoCommand::undo()
{
    SystemDocumentHandler::instance()->decreaseChangesCount();
    _undo();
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
