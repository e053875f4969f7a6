// The document handler's edits of the list of system views: create, delete, select, duplicate and
// rename, each through undo commands.
#include <QtDebug>

#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "document/systemdocumenthandler_edits.h"
#include "undoredo/systemdocument/systemview/systemviewcommands.h"
#include "undoredo/undoredo.h"

using SystemDocumentHandlerEdits::LazyMacro;

QString SystemDocumentHandler::createSystemView()
{
    return SystemDocumentHandlerEdits::pushCreation(new CreateSystemViewCommand());
}

void SystemDocumentHandler::deleteSystemView(SystemView* systemView)
{
    Q_ASSERT(systemView && _document);
    // The last view cannot be deleted: with a single view the call does nothing.
    if (!_document || _document->systemViews().size() < 2)
        return;
    const qint64 index = _document->systemViews().indexOf(systemView);
    LazyMacro macro(tr("Delete current system view"), systemView == _document->currentSystemView());
    // The macro depends on the condition given above, so opened() is true only when the current
    // view is being deleted.
    macro.open();
    if (macro.opened()) {
        SystemView* other = _document->getFirstSystemView(systemView);
        Q_ASSERT(other);
        // Another view is selected before the deletion, so the current view is never a deleted
        // one. On undo the view returns first and is then selected again.
        selectSystemView(other);
    }
    UndoRedo::instance()->push(new DeleteSystemViewCommand(systemView, index));
}

void SystemDocumentHandler::selectSystemView(SystemView* systemView)
{
    Q_ASSERT(systemView);
    // Selecting the current view again adds no undo step.
    if (_document && _document->currentSystemView() == systemView)
        return;
    UndoRedo::instance()->push(new SelectSystemViewCommand(systemView));
}

QString SystemDocumentHandler::duplicateSystemView(SystemView* systemView)
{
    Q_ASSERT(systemView && _document);
    if (!_document)
        return {};
    const qint64 index = _document->systemViews().indexOf(systemView);
    Q_ASSERT(index >= 0);
    // The copy goes right after its original: a view at index 2 gets its copy at 3.
    auto* command = new DuplicateSystemViewCommand(systemView, index + 1);
    // Read before the push, after which the command is in the stack's hands.
    const QString uuid = command->uuid();
    UndoRedo::instance()->push(command);
    return uuid;
}

void SystemDocumentHandler::updateSystemViewName(SystemView* systemView, const QString& name)
{
    Q_ASSERT(systemView);
    if (systemView->name() != name)
        UndoRedo::instance()->push(new UpdateSystemViewNameCommand(systemView, name));
}
