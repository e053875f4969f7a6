/*
 * Creates and deletes links as undoable steps, finding each link again by its two ends. Creating
 * and deleting a single link are mirror images built on the same two base methods, with _hasLink
 * telling whether there is a link to delete. The paste command instead rebuilds a list of ends at
 * each redo, and its undo works through that list and empties it. A command whose view is gone, or
 * that has no link to work on, gives up.
 */
#include "undoredo/systemdocument/systemview/linkcommands.h"

#include <QJsonObject>
#include <QMetaEnum>
#include <QtDebug>

#include "document/system/systemviewbaseio.h"
#include "undoredo/systemdocument/systemview/systemviewlookup.h"

// --- Link records -------------------------------------------------------------------------------

UndoRedoLinkInfo::UndoRedoLinkInfo(SystemViewLink* link)
{
    // Every pointer tested here is dereferenced below, and Q_ASSERT vanishes from release builds,
    // so the caller must pass a link with both ends complete.
    Q_ASSERT(link && link->source() && link->sourceIO() && link->destination() && link->destinationIO());
    sourceUuid = link->source()->uuid();
    sourceIOName = link->sourceIO()->name();
    sourceIOSubType = link->sourceIO()->subType();
    destinationUuid = link->destination()->uuid();
    destinationIOName = link->destinationIO()->name();
    destinationIOSubType = link->destinationIO()->subType();
}

// Each IO is matched by kind and name together, so two IOs of one instance that share a name but
// differ in kind are not confused.
SystemViewLink* UndoRedoLinkInfo::find(SystemView* view) const
{
    Q_ASSERT(view);
    return view->getLink(sourceUuid, sourceIOSubType, sourceIOName, destinationUuid, destinationIOSubType,
                         destinationIOName);
}

bool UndoRedoLinkInfo::deleteLink(SystemView* view) const
{
    Q_ASSERT(view);
    SystemViewLink* link = find(view);
    if (!link) {
        qWarning() << "Link (" << sourceUuid << ", (" << sourceIOSubType << "," << sourceIOName << ")) => ("
                   << destinationUuid << ", (" << destinationIOSubType << "," << destinationIOName
                   << ") does not exists in SystemView" << view->uuid();
        return false;
    }
    view->_deleteLink(link);
    return true;
}

// --- One link -----------------------------------------------------------------------------------

namespace {
// The end of a link to create: the instance, then its IO of that kind and name (no fallback IO).
SystemViewBaseIO* linkFindEnd(SystemView* view, const QString& uuid, SystemViewIOSubType::Value subType,
                              const QString& name, SystemViewBaseInstance** instance)
{
    *instance = uuid.isEmpty() ? nullptr : view->getInstanceByUuid(uuid);
    // The out parameter is set before any test: it is null when the instance is missing, but valid
    // when only the IO is. Callers therefore test the returned IO, which is non-null only when
    // both were found.
    if (!*instance) {
        qWarning() << "Failed to create link - instance" << uuid << "does not exist";
        return nullptr;
    }
    // A fallback IO would give a link whose ends differ from the recorded ones, and a later search
    // by those ends would miss it.
    SystemViewBaseIO* io = (*instance)->getIO(subType, name, false);
    if (!io)
        qWarning() << "Failed to create link - instance" << uuid << "does not have an IO named" << name << "with type"
                   << QMetaEnum::fromType<SystemViewIOSubType::Value>().valueToKey(subType);
    return io;
}

// Runs in the initializer list of LinkUndoCommand, ahead of the assertion in its body. In a
// release build an instance outside any view gives an empty uuid.
QString linkViewUuidOf(SystemViewBaseInstance* instance)
{
    SystemView* view = SystemViewLookup::viewOf(instance);
    Q_ASSERT(view);
    return view ? view->uuid() : QString();
}
} // namespace

LinkUndoCommand::LinkUndoCommand(SystemViewBaseInstance* source, SystemViewBaseIO* sourceIO,
                                 SystemViewBaseInstance* destination, SystemViewBaseIO* destinationIO,
                                 QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _systemViewUuid(linkViewUuidOf(source))
{
    Q_ASSERT(source && sourceIO && destination && destinationIO);
    _ends.sourceUuid = source->uuid();
    _ends.sourceIOName = sourceIO->name();
    _ends.sourceIOSubType = sourceIO->subType();
    _ends.destinationUuid = destination->uuid();
    _ends.destinationIOName = destinationIO->name();
    _ends.destinationIOSubType = destinationIO->subType();
}

// Resolves the view, the source end and the destination end in that order and stops at the first
// one missing. Serves the redo of a creation and the undo of a deletion; the latter passes a null
// failure text to get the warning that spells out both ends.
bool LinkUndoCommand::_createLink(const char* failure)
{
    SystemView* view = SystemViewLookup::view(SystemViewLookup::document(), _systemViewUuid);
    if (!view)
        return false;
    SystemViewBaseInstance* source = nullptr;
    SystemViewBaseInstance* destination = nullptr;
    SystemViewBaseIO* sourceIO = linkFindEnd(view, _ends.sourceUuid, _ends.sourceIOSubType, _ends.sourceIOName, &source);
    if (!sourceIO)
        return false;
    SystemViewBaseIO* destinationIO =
        linkFindEnd(view, _ends.destinationUuid, _ends.destinationIOSubType, _ends.destinationIOName, &destination);
    if (!destinationIO)
        return false;
    if (!view->_createLinkWithConditionalConnect(source, sourceIO, destination, destinationIO, true)) {
        if (failure) {
            qWarning().noquote() << failure;
        } else {
            qWarning() << "Failed to create link (" << _ends.sourceUuid << ", (" << _ends.sourceIOSubType << ","
                       << _ends.sourceIOName << ")) => (" << _ends.destinationUuid << ", ("
                       << _ends.destinationIOSubType << "," << _ends.destinationIOName << "in SystemView"
                       << _systemViewUuid;
        }
        return false;
    }
    return true;
}

// The two texts only shape the warning. _hasLink is left as it is, even after a successful
// deletion: the caller's next creation overwrites it.
bool LinkUndoCommand::_deleteLink(const char* arrow, const char* missing)
{
    if (!_hasLink) {
        qWarning() << "Can not delete link - key is empty";
        return false;
    }
    SystemView* view = SystemViewLookup::view(SystemViewLookup::document(), _systemViewUuid);
    if (!view)
        return false;
    SystemViewLink* link = _ends.find(view);
    if (!link) {
        qWarning() << "Link (" << _ends.sourceUuid << ", (" << _ends.sourceIOSubType << "," << _ends.sourceIOName
                   << "))" << arrow << "(" << _ends.destinationUuid << ", (" << _ends.destinationIOSubType << ","
                   << _ends.destinationIOName << ")" << missing << "in SystemView" << _systemViewUuid;
        return false;
    }
    view->_deleteLink(link);
    return true;
}

CreateLinkCommand::CreateLinkCommand(SystemViewBaseInstance* instance1, SystemViewBaseIO* io1,
                                     SystemViewBaseInstance* instance2, SystemViewBaseIO* io2, QUndoCommand* parent)
    : LinkUndoCommand(instance1, io1, instance2, io2, parent)
{
}

CreateLinkCommand::~CreateLinkCommand() = default;

void CreateLinkCommand::_redo()
{
    // Kept for undo, which refuses to delete when this redo made no link.
    _hasLink = _createLink("Failed to create link - SystemView::createLink has failed");
    if (!_hasLink)
        _giveUp();
}

void CreateLinkCommand::_undo()
{
    if (!_deleteLink("<=>", "does not exists"))
        _giveUp();
}

DeleteLinkCommand::DeleteLinkCommand(SystemViewLink* link, QUndoCommand* parent)
    : LinkUndoCommand(link->source(), link->sourceIO(), link->destination(), link->destinationIO(), parent)
{
    _hasLink = true;
    // The place has to be read while the link is still in the list: for links a, b, c, deleting b
    // records 1. It stays -1 when the source is in no view.
    if (SystemView* view = SystemViewLookup::viewOf(link->source()))
        _index = view->links().indexOf(link);
}

DeleteLinkCommand::~DeleteLinkCommand() = default;

void DeleteLinkCommand::_redo()
{
    // Set by the constructor, so this is false only after an undo that failed to create the link
    // again.
    if (!_hasLink) {
        qWarning() << "Can not delete link - key is empty";
        _giveUp();
        return;
    }
    // Without a document there is nothing to delete, and nothing to say.
    if (!SystemViewLookup::document(false) || !_deleteLink("=>", "does not exist"))
        _giveUp();
}

void DeleteLinkCommand::_undo()
{
    // Cleared before anything can fail, so that an undo that stops early leaves no claim to a link
    // and the next redo gives up.
    _hasLink = false;
    if (!SystemViewLookup::document(false)) {
        _giveUp();
        return;
    }
    _hasLink = _createLink(nullptr);
    if (!_hasLink) {
        _giveUp();
        return;
    }
    SystemView* view = SystemViewLookup::view(SystemViewLookup::document(), _systemViewUuid);
    // The link made above is a new object, so it is looked up by its ends, then moved: with a, c
    // left in the list, b goes back to 1. If it is not found the undo still stands, only without
    // the reordering.
    if (SystemViewLink* link = view ? _ends.find(view) : nullptr)
        view->moveLinkToIndex(link, _index);
}

// --- Links of a paste ---------------------------------------------------------------------------

CreateLinksFromJsonCommand::CreateLinksFromJsonCommand(SystemView* systemView, const QJsonArray& links,
                                                       QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _linksJson(links)
{
    Q_ASSERT(systemView);
    _systemViewUuid = systemView->uuid();
    if (_linksJson.isEmpty())
        setObsolete(true);
}

CreateLinksFromJsonCommand::~CreateLinksFromJsonCommand() = default;

void CreateLinksFromJsonCommand::_redo()
{
    // The keys describe the links of the latest redo only, since each redo creates them afresh
    // from the stored JSON.
    _linksKeys.clear();
    SystemView* view = SystemViewLookup::view(SystemViewLookup::document(), _systemViewUuid);
    if (!view) {
        _giveUp();
        return;
    }
    QList<JsonDocumentError> errors;
    for (const QJsonValue& value : std::as_const(_linksJson)) {
        if (!value.isObject())
            continue;
        // Errors pile up in one list over all the entries and are logged after the loop, so one
        // bad entry does not stop those behind it.
        SystemViewLink* link = view->createLinkFromJson(value.toObject(), &errors, QString());
        if (link)
            _linksKeys.append(UndoRedoLinkInfo(link));
        else
            qWarning() << "Failed to create link - SystemView::createLinkFromJson has failed";
    }
    for (const JsonDocumentError& error : std::as_const(errors))
        qWarning().noquote() << error.message();
    // A partial paste counts as done: with three entries of which one is not an object and one
    // fails, one key is kept and undo deletes that single link.
    if (_linksKeys.isEmpty())
        _giveUp();
}

void CreateLinksFromJsonCommand::_undo()
{
    if (_linksKeys.isEmpty()) {
        qWarning() << "Failed to delete link - _linksKeys is empty";
        _giveUp();
        return;
    }
    SystemView* view = SystemViewLookup::view(SystemViewLookup::document(), _systemViewUuid);
    if (!view) {
        _giveUp();
        return;
    }
    // A link that has gone in the meantime only causes a warning, and the remaining ones are still
    // deleted.
    for (const UndoRedoLinkInfo& info : std::as_const(_linksKeys))
        info.deleteLink(view);
    _linksKeys.clear();
}
