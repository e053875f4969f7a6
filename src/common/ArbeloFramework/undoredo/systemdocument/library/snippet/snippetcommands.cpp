#include "undoredo/systemdocument/library/snippet/snippetcommands.h"

#include <QtDebug>
#include <cmath>

#include "document/system/library.h"
#include "document/system/systemviewtoolinstance.h"
#include "undoredo/systemdocument/systemview/systemviewlookup.h"

namespace {
Snippet* snippetFind(Library* library, const QString& uuid)
{
    Snippet* snippet = library->getSnippet(uuid);
    if (!snippet)
        qWarning() << "Snippet" << uuid << "does not exist";
    return snippet;
}

// An instance's rectangle, a coordinate that is not set counting as 0.
QRectF snippetGeometryOf(SystemViewBaseInstance* instance)
{
    const double x = std::isnan(instance->x()) ? 0.0 : instance->x();
    const double y = std::isnan(instance->y()) ? 0.0 : instance->y();
    return QRectF(x, y, instance->width(), instance->height());
}

bool snippetSameGeometry(const QRectF& a, const QRectF& b)
{
    return SystemViewBaseInstance::fuzzyEqual(a.x(), b.x()) && SystemViewBaseInstance::fuzzyEqual(a.y(), b.y())
           && SystemViewBaseInstance::fuzzyEqual(a.width(), b.width())
           && SystemViewBaseInstance::fuzzyEqual(a.height(), b.height());
}
} // namespace

// --- Creation and removal -----------------------------------------------------------------------

CreateSnippetCommand::CreateSnippetCommand(QUndoCommand* parent)
    : CreateOrRemoveCommand(true, parent)
{
}

CreateSnippetCommand::CreateSnippetCommand(const QString& uuid, const QString& name, const QString& code,
                                           QUndoCommand* parent)
    : CreateOrRemoveCommand(true, parent)
    , _name(name)
    , _code(code)
{
    _setCreatedUuid(uuid);
}

CreateSnippetCommand::CreateSnippetCommand(bool redoCreates, Snippet* snippet, QUndoCommand* parent)
    : CreateOrRemoveCommand(redoCreates, parent)
{
    Q_ASSERT(snippet);
    _setCreatedUuid(snippet->uuid());
    _name = snippet->name();
    _code = snippet->code();
}

CreateSnippetCommand::~CreateSnippetCommand() = default;

void CreateSnippetCommand::_create()
{
    Library* library = LibraryCommands::library(true);
    if (!library) {
        _giveUp();
        return;
    }
    Snippet* snippet = library->createUserSnippet(uuid().trimmed(), _name, _code);
    _setCreatedUuid(snippet->uuid());
    library->addUserSnippet(snippet);
}

void CreateSnippetCommand::_remove()
{
    Library* library = LibraryCommands::library(true);
    Snippet* snippet = library ? snippetFind(library, uuid()) : nullptr;
    if (!snippet || !snippet->isEditable()) {
        _giveUp();
        return;
    }
    library->removeUserSnippet(snippet);
}

DeleteSnippetCommand::DeleteSnippetCommand(Snippet* snippet, QUndoCommand* parent)
    : CreateSnippetCommand(false, snippet, parent)
{
}

DeleteSnippetCommand::~DeleteSnippetCommand() = default;

// --- Name ---------------------------------------------------------------------------------------

UpdateSnippetNameCommand::UpdateSnippetNameCommand(Snippet* snippet, const QString& newName, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _newName(newName)
{
    Q_ASSERT(snippet);
    _uuid = snippet->uuid();
    _oldName = snippet->name();
    if (_oldName == _newName)
        setObsolete(true);
}

UpdateSnippetNameCommand::~UpdateSnippetNameCommand() = default;

void UpdateSnippetNameCommand::_updateName(const QString& name)
{
    Library* library = LibraryCommands::library(true);
    Snippet* snippet = library ? snippetFind(library, _uuid) : nullptr;
    if (snippet && !snippet->isEditable())
        qWarning() << "Snippet" << _uuid << "is not editable, we can not rename it" << name;
    if (!snippet || !snippet->isEditable()) {
        _giveUp();
        return;
    }
    snippet->setname(name);
}

// --- Code ---------------------------------------------------------------------------------------

UpdateSnippetCodeCommand::UpdateSnippetCodeCommand(Snippet* snippet, const QString& newCode, const SnippetUsage& usage,
                                                   QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _newCode(newCode)
{
    Q_ASSERT(snippet);
    _uuid = snippet->uuid();
    _oldCode = snippet->code();
    if (_oldCode == _newCode)
        setObsolete(true);
    for (const auto& [view, instances] : usage) {
        Q_ASSERT(view);
        if (instances.isEmpty())
            continue;
        QList<SystemViewBaseInstance*> candidates;
        QList<SystemViewBaseInstance*> tools;
        for (SystemViewToolInstance* instance : instances) {
            Q_ASSERT(instance);
            tools.append(instance);
        }
        SystemView::computeCandidateInstancesToUpdateGeometry(candidates, tools);
        Geometries geometries;
        for (SystemViewBaseInstance* candidate : std::as_const(candidates))
            geometries.append({candidate->uuid(), snippetGeometryOf(candidate)});
        if (!geometries.isEmpty())
            _geometries.append({view->uuid(), geometries});
    }
}

UpdateSnippetCodeCommand::~UpdateSnippetCodeCommand() = default;

bool UpdateSnippetCodeCommand::_updateCode(const QString& code)
{
    Library* library = LibraryCommands::library(true);
    Snippet* snippet = library ? snippetFind(library, _uuid) : nullptr;
    if (!snippet)
        return false;
    if (!snippet->isEditable()) {
        qWarning() << "Snippet" << _uuid << "is not editable, we can not modify its code";
        return false;
    }
    snippet->setcode(code);
    return true;
}

void UpdateSnippetCodeCommand::_redo()
{
    if (!_updateCode(_newCode)) {
        _giveUp();
        return;
    }
    if (!isFirstRedo() || _geometries.isEmpty())
        return;
    // Only the instances that the new code moved or resized are kept, with their former rectangle.
    SystemDocument* document = SystemViewLookup::document();
    QList<QPair<QString, Geometries>> changed;
    for (const auto& [viewUuid, geometries] : std::as_const(_geometries)) {
        SystemView* view = SystemViewLookup::view(document, viewUuid);
        if (!view)
            continue;
        Geometries kept;
        for (const auto& [instanceUuid, rect] : geometries) {
            SystemViewBaseInstance* instance = SystemViewLookup::instance(view, instanceUuid);
            if (instance && !snippetSameGeometry(snippetGeometryOf(instance), rect))
                kept.append({instanceUuid, rect});
        }
        if (!kept.isEmpty())
            changed.append({viewUuid, kept});
    }
    _geometries = changed;
}

void UpdateSnippetCodeCommand::_undo()
{
    if (!_updateCode(_oldCode)) {
        _giveUp();
        return;
    }
    if (_geometries.isEmpty())
        return;
    SystemDocument* document = SystemViewLookup::document();
    for (const auto& [viewUuid, geometries] : std::as_const(_geometries)) {
        SystemView* view = SystemViewLookup::view(document, viewUuid);
        if (!view)
            continue;
        for (const auto& [instanceUuid, rect] : geometries) {
            SystemViewBaseInstance* instance = SystemViewLookup::instance(view, instanceUuid);
            if (instance && !snippetSameGeometry(snippetGeometryOf(instance), rect))
                instance->_restoreSystemViewData(rect, qQNaN(), qQNaN());
        }
    }
}
