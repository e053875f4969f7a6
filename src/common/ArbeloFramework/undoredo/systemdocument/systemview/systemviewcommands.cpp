/*
 * Selects, creates, deletes, duplicates and renames the views of the open document as undoable
 * steps. The commands hold uuids, names and JSON rather than view pointers, and look the view up
 * at each undo and redo. Removals all go through one helper that also deals with the view being
 * the current one, while undoing a deletion and redoing a duplication share viewsRebuild.
 * Selection stands apart: it overrides undo and redo directly, can merge with the next selection,
 * and does not give up when its view is missing.
 */
#include "undoredo/systemdocument/systemview/systemviewcommands.h"

#include <QtDebug>

#include "document/format/systemdocumenthelpers.h"
#include "global/networkconfiguration.h"
#include "ruvidevi.h"
#include "systemview/systemviewmanager.h"
#include "undoredo/systemdocument/systemview/systemviewlookup.h"

// --- Helpers ------------------------------------------------------------------------------------

void s_systemviewcommands_disconnectEditor()
{
    NetworkConfiguration* network = NetworkConfiguration::instance();
    // Returns only when all three are idle. An agent or monitor still running is shut down even if
    // the connection flag is already false.
    if (!network->isConnected() && !omb_is_started() && !omb_monitor_is_running())
        return;
    // The configuration's own disconnection stops the monitor, and security and the agent when the
    // agent runs; the editor is then disconnected whatever was left half done before.
    network->disconnectFromRuvidevi(false);
    if (omb_is_started())
        omb_stop();
    network->setisConnected(false);
}

void s_systemviewcommands_safe_deleteSystemView(SystemDocument* document, SystemView* systemView)
{
    Q_ASSERT(document && systemView);
    if (!document || !systemView)
        return;
    // Deleting a view that is not current leaves the palettes, the connection and the selection as
    // they are.
    if (document->currentSystemView() != systemView) {
        document->deleteSystemView(systemView);
        return;
    }
    // Palettes and connection belong to the current view, so both are closed while it still
    // exists. With views A (current) and B, deleting A ends with B selected; deleting the last
    // view selects nothing, and the check below keeps constFirst() off an empty list.
    SystemViewManager::instance()->closeAllPalettes();
    s_systemviewcommands_disconnectEditor();
    document->deleteSystemView(systemView);
    // The first view left is shown as a selection shows a view: no appear animation, fitted.
    if (document->hasSystemViews())
        SystemViewManager::instance()->doSelectSystemView(document->systemViews().constFirst());
}

namespace {
// A view of the document built again from its JSON (name, instances and links) under the wished
// uuid, finished as after reading a file, and inserted at index (appended when out of range).
void viewsRebuild(SystemDocument* document, const QJsonObject& json, const QString& uuid, qint64 index)
{
    // The uuid comes from the caller and not from the JSON: a deletion passes the original one, so
    // other commands that recorded it can find the view again, and a duplication passes the one it
    // generated.
    Q_ASSERT(document);
    SystemView* view = SystemDocumentHelpers::parseSystemView(document, json, uuid, nullptr, QString());
    document->addSystemView(view, index);
}
} // namespace

// --- Selection ----------------------------------------------------------------------------------

SelectSystemViewCommand::SelectSystemViewCommand(SystemView* systemView, QUndoCommand* parent)
    : UndoCommand(parent)
{
    Q_ASSERT(systemView);
    _systemViewUuid = systemView->uuid();
    SystemDocument* document = SystemViewLookup::document(false);
    // With no document or no current view the previous uuid stays empty, and undo then selects no
    // view.
    if (document && document->currentSystemView())
        _previousSystemViewUuid = document->currentSystemView()->uuid();
    if (_systemViewUuid == _previousSystemViewUuid)
        setObsolete(true);
}

SelectSystemViewCommand::~SelectSystemViewCommand() = default;

void SelectSystemViewCommand::_selectSystemView(const QString& uuid)
{
    SystemDocument* document = SystemViewLookup::document();
    if (!document)
        return;
    // Comes before the selection changes, and also applies when the empty uuid clears it.
    s_systemviewcommands_disconnectEditor();
    if (uuid.isEmpty()) {
        SystemViewManager::instance()->doSelectSystemView(nullptr);
        return;
    }
    if (SystemView* view = SystemViewLookup::view(document, uuid))
        SystemViewManager::instance()->doSelectSystemView(view);
}

void SelectSystemViewCommand::undo()
{
    _selectSystemView(_previousSystemViewUuid);
}

void SelectSystemViewCommand::redo()
{
    _selectSystemView(_systemViewUuid);
}

// Keeps this command's starting view and takes over the later target: A to B followed by B to C
// becomes A to C. If C to A follows, start and target are equal and the command turns obsolete,
// which lets the undo stack drop it.
bool SelectSystemViewCommand::mergeWith(const QUndoCommand* other)
{
    Q_ASSERT(other);
    const auto* selection = (other && other->id() == ID) ? dynamic_cast<const SelectSystemViewCommand*>(other) : nullptr;
    if (!selection)
        return false;
    _systemViewUuid = selection->_systemViewUuid;
    if (_systemViewUuid == _previousSystemViewUuid)
        setObsolete(true);
    return true;
}

// --- Creation -----------------------------------------------------------------------------------

CreateSystemViewCommand::CreateSystemViewCommand(QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
{
}

CreateSystemViewCommand::~CreateSystemViewCommand() = default;

void CreateSystemViewCommand::_redo()
{
    SystemDocument* document = SystemViewLookup::document();
    if (!document) {
        _giveUp();
        return;
    }
    // Read before the view is added, because afterwards the document is never empty. Only the
    // first view becomes current by being created; later ones leave the current view alone.
    const bool wasEmpty = !document->hasSystemViews();
    SystemView* view = document->createSystemView(uuid(), QString());
    document->addSystemView(view, -1);
    if (wasEmpty)
        document->setcurrentSystemView(view);
    // Undo finds the view to remove through uuid(), so the uuid the view really got is recorded.
    _setCreatedUuid(view->uuid());
}

namespace {
// The undo of a creation or a duplication: the view of that uuid goes.
bool viewsRemoveCreated(const QString& uuid)
{
    // Returns false when the document, the uuid or the view is missing, and both callers then give
    // up.
    SystemDocument* document = SystemViewLookup::document();
    if (!document)
        return false;
    if (uuid.isEmpty()) {
        qWarning() << "Can not delete systemview - UUID is empty";
        return false;
    }
    SystemView* view = SystemViewLookup::view(document, uuid);
    if (!view)
        return false;
    s_systemviewcommands_safe_deleteSystemView(document, view);
    return true;
}
} // namespace

void CreateSystemViewCommand::_undo()
{
    if (!viewsRemoveCreated(uuid()))
        _giveUp();
}

// --- Deletion -----------------------------------------------------------------------------------

DeleteSystemViewCommand::DeleteSystemViewCommand(SystemView* systemView, qint64 index, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _index(index)
{
    Q_ASSERT(systemView);
    _systemViewUuid = systemView->uuid();
    // The content is captured here, not at redo, so a change made between building and pushing the
    // command would be absent from the view that undo restores.
    _systemViewJson = systemView->exportToJsonObject();
}

DeleteSystemViewCommand::~DeleteSystemViewCommand() = default;

void DeleteSystemViewCommand::_redo()
{
    SystemDocument* document = SystemViewLookup::document();
    SystemView* view = SystemViewLookup::view(document, _systemViewUuid);
    if (!view) {
        _giveUp();
        return;
    }
    s_systemviewcommands_safe_deleteSystemView(document, view);
}

void DeleteSystemViewCommand::_undo()
{
    SystemDocument* document = SystemViewLookup::document();
    if (!document) {
        _giveUp();
        return;
    }
    // With views A, B, C, deleting B at index 1 and undoing puts it back between A and C, under
    // its old uuid.
    viewsRebuild(document, _systemViewJson, _systemViewUuid, _index);
}

// --- Duplication --------------------------------------------------------------------------------

DuplicateSystemViewCommand::DuplicateSystemViewCommand(SystemView* systemView, qint64 index, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _index(index)
{
    Q_ASSERT(systemView);
    SystemDocument* document = SystemViewLookup::document(false);
    Q_ASSERT(document);
    _systemViewJson = systemView->exportToJsonObject();
    if (document) {
        // Uuid and name are chosen once, at construction, so each redo brings back the same copy
        // and undo can find it. The insert replaces the name that was exported from the source
        // view.
        _systemViewUuid = document->generateSystemViewUUID(QString());
        _systemViewJson.insert(SystemView::JSON_KEY_NAME, document->generateValidSystemViewName(systemView->name()));
    }
}

DuplicateSystemViewCommand::~DuplicateSystemViewCommand() = default;

void DuplicateSystemViewCommand::_redo()
{
    SystemDocument* document = SystemViewLookup::document();
    if (!document) {
        _giveUp();
        return;
    }
    viewsRebuild(document, _systemViewJson, _systemViewUuid, _index);
}

void DuplicateSystemViewCommand::_undo()
{
    if (!viewsRemoveCreated(_systemViewUuid))
        _giveUp();
}

// --- Name ---------------------------------------------------------------------------------------

UpdateSystemViewNameCommand::UpdateSystemViewNameCommand(SystemView* systemView, const QString& name,
                                                         QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _newName(name)
{
    Q_ASSERT(systemView);
    _systemViewUuid = systemView->uuid();
    _previousName = systemView->name();
    // Renaming to the current name would leave a step that changes nothing on the undo stack.
    if (_newName == _previousName)
        setObsolete(true);
}

UpdateSystemViewNameCommand::~UpdateSystemViewNameCommand() = default;

// Shared by undo and redo, which differ only in the name they pass; the view is found by uuid, so
// the rename does not affect the lookup.
void UpdateSystemViewNameCommand::_setSystemViewName(const QString& name)
{
    SystemView* view = SystemViewLookup::view(SystemViewLookup::document(), _systemViewUuid);
    if (!view) {
        _giveUp();
        return;
    }
    view->setname(name);
}

void UpdateSystemViewNameCommand::_undo()
{
    _setSystemViewName(_previousName);
}

void UpdateSystemViewNameCommand::_redo()
{
    _setSystemViewName(_newName);
}
