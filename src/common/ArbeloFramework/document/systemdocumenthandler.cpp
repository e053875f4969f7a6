// The document handler's core: the singleton, the open document's life cycle and the counting of
// unsaved changes.
#include "document/systemdocumenthandler.h"

#include <QJSEngine>

#include "document/system/encounteredagentsonhost.h"
#include "document/system/systemviewthemepalette.h"
#include "document/systemdocument.h"
#include "global/networkconfiguration.h"
#include "plugins/abstractarbelomoduleplugin.h"
#include "plugins/pluginmanager.h"
#include "undoredo/undoredo.h"

// Holds the one open document, relays its signals as the handler's own and works out whether
// anything is unsaved. Opening and closing both pass through setdocument, which moves the
// connections and the library pointer and tells the extension plug-ins before the change signals
// go out. The edit count, the non-undoable flag and the undo stack's clean index meet in
// _updateHasChanges, which signals when the answer flips. Closing resets all three, because the
// undo stack is shared and outlasts a document.
SystemDocumentHandler::SystemDocumentHandler(QObject* parent)
    : QObject(parent)
{
    // The QML engine would otherwise take ownership of the object qmlSingleton returns and could
    // delete the function-local static.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    _defaultColorPalette.appendEnumValues(SystemDocumentColor::defaultColorPalette());
    _allColors.appendEnumValues(SystemDocumentColor::allColors());
    _allIcons.appendEnumValues(SystemDocumentIcon::allIcons());
    _inputTypes.appendEnumValues(IOValueType::typesForClassIO(IOType::INPUT));
    _outputTypes.appendEnumValues(IOValueType::typesForClassIO(IOType::OUTPUT));
    _attributeTypes.appendEnumValues(IOValueType::typesForClassIO(IOType::ATTRIBUTE));
    _serviceArgumentTypes.appendEnumValues(IOValueType::typesForClassServiceArgument());
    // The stack is created first, so it outlives the handler at exit.
    UndoRedo* stack = UndoRedo::instance();
    // Both signals are needed. A push that discards the saved state while the stack is already
    // unclean moves the index without emitting cleanChanged, and setClean changes the clean state
    // without moving the index.
    connect(stack, &QUndoStack::indexChanged, this, &SystemDocumentHandler::_onUndoStackChanged);
    connect(stack, &QUndoStack::cleanChanged, this, &SystemDocumentHandler::_onUndoStackChanged);
    connect(NetworkConfiguration::instance(), &NetworkConfiguration::isConnectedChanged, this,
            &SystemDocumentHandler::_arbeloConnectionChanged);
}

SystemDocumentHandler::~SystemDocumentHandler()
{
    // At exit the plug-ins may be gone already: they are not told.
    _destroying = true;
    clearCurrentDocument();
}

SystemDocumentHandler* SystemDocumentHandler::instance()
{
    static SystemDocumentHandler handler;
    return &handler;
}

SystemDocumentHandler* SystemDocumentHandler::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

// --- The document -------------------------------------------------------------------------------

SystemDocument* SystemDocumentHandler::createEmptySystemDocument()
{
    // The counter belongs to the handler, not to a document, so it restarts here even though the
    // new document is not open yet.
    _resetSystemViewInstanceIndex();
    auto* document = new SystemDocument(true);
    document->setname(QStringLiteral("new_system"));
    return document;
}

void SystemDocumentHandler::setdocument(SystemDocument* document)
{
    if (document == _document)
        return;
    if (_document) {
        // This also drops the destroyed connection, so deleting the old document later cannot null
        // the pointer to its successor.
        disconnect(_document, nullptr, this, nullptr);
        _setlibrary(nullptr);
        // Must run while _document still points to the old document: the announcement reads it and
        // does nothing when it is null.
        announceCurrentDocumentCleared();
    }
    _document = document;
    if (_document) {
        connect(_document, &QObject::destroyed, this, &SystemDocumentHandler::_ondocumentDestroyed);
        connect(_document, &SystemDocument::currentSystemViewChanged, this,
                &SystemDocumentHandler::currentSystemViewChanged);
        connect(_document, &SystemDocument::currentSystemViewNameChanged, this,
                &SystemDocumentHandler::currentSystemViewNameChanged);
        connect(_document, &SystemDocument::mappingRequest, this, &SystemDocumentHandler::mappingRequest);
        connect(_document, &SystemDocument::splitRequest, this, &SystemDocumentHandler::splitRequest);
        connect(_document, &SystemDocument::sendIoValueToSystemAgentRequest, this,
                &SystemDocumentHandler::sendIoValueToSystemAgentRequest);
        connect(_document, &SystemDocument::stopAgentRequested, this, &SystemDocumentHandler::stopAgentRequested);
        connect(_document, &SystemDocument::startAgentRequested, this, &SystemDocumentHandler::startAgentRequested);
        _setlibrary(_document->library());
        // Extensions are told before documentChanged is emitted, so receivers of that signal find
        // them already notified.
        _announceDocumentReady();
    }
    // Emitted for a null document too, since the current view and its name then become null and
    // empty.
    Q_EMIT documentChanged();
    Q_EMIT currentSystemViewChanged();
    Q_EMIT currentSystemViewNameChanged();
}

void SystemDocumentHandler::announceCurrentDocumentCleared()
{
    // Without a plug-in manager there is no extension to tell (and none is made here).
    PluginManager* plugins = PluginManager::existingInstance();
    if (!_document || _destroying || !plugins || _clearingAnnouncedFor == _document)
        return;
    // Recorded before the loop, so a nested call from an extension returns at once. As a QPointer
    // it turns null when the document is deleted, so a later document at the same address is still
    // announced.
    _clearingAnnouncedFor = _document;
    for (AbstractArbeloModulePlugin* extension : plugins->extensionPluginList()) {
        if (extension)
            extension->onSystemDocumentCleared();
    }
}

void SystemDocumentHandler::_announceDocumentReady()
{
    // The extensions read their part of the file before the document was set: now they bind it
    // to its views (the timeline's effects to the view's agents). Without a plug-in manager there
    // is no extension to tell (and none is made here).
    PluginManager* plugins = PluginManager::existingInstance();
    if (!_document || !plugins)
        return;
    for (AbstractArbeloModulePlugin* extension : plugins->extensionPluginList()) {
        if (extension)
            extension->onSystemDocumentReady();
    }
}

void SystemDocumentHandler::clearCurrentDocument()
{
    if (SystemDocument* document = _document) {
        _setlibrary(nullptr);
        // Detaching before the delete keeps _ondocumentDestroyed from running, so documentChanged
        // is emitted once, with document() already null. The local pointer is needed because this
        // call clears the member.
        setdocument(nullptr);
        delete document;
    }
    // Count and flag are reset before setClean, which can run _onUndoStackChanged synchronously
    // and recompute hasChanges from them. This happens even when no document was open.
    _changesCount = 0;
    _hasNonUndoableChanges = false;
    // The commands left on the stack belong to the closed document: none of its states is a saved
    // state of the next one.
    UndoRedo::instance()->setClean();
    _savedStateUnreachable = false;
    _updateHasChanges();
    _resetSystemViewInstanceIndex();
}

void SystemDocumentHandler::setDocumentName(const QString& name)
{
    Q_ASSERT(_document);
    if (_document)
        _document->setname(name);
}

void SystemDocumentHandler::_setlibrary(Library* library)
{
    if (library == _library)
        return;
    if (_library)
        disconnect(_library, &QObject::destroyed, this, &SystemDocumentHandler::_onLibraryDestroyed);
    _library = library;
    // The handler does not own the library; this connection nulls the pointer if the library is
    // deleted while held.
    if (_library)
        connect(_library, &QObject::destroyed, this, &SystemDocumentHandler::_onLibraryDestroyed);
}

void SystemDocumentHandler::_restoreLibrary()
{
    Q_ASSERT(_document);
    // Takes the library the document has at this moment, for instance after _onLibraryDestroyed
    // left the pointer null.
    _setlibrary(_document ? _document->library() : nullptr);
}

SystemView* SystemDocumentHandler::currentSystemView() const
{
    return _document ? _document->currentSystemView() : nullptr;
}

QString SystemDocumentHandler::currentSystemViewName() const
{
    SystemView* view = currentSystemView();
    return view ? view->name() : QString();
}

bool SystemDocumentHandler::exportCurrentSystemViewAsPDF(const QString& filePath, SystemViewThemePalette* palette) const
{
    SystemView* view = currentSystemView();
    Q_ASSERT(_document && view && palette);
    // Release builds return false where debug builds assert. An empty path is not asserted and
    // gives false in both.
    if (!view || !palette || filePath.isEmpty())
        return false;
    return view->exportAsPDF(filePath, *palette);
}

bool SystemDocumentHandler::exportCurrentSystemViewAsSVG(const QString& filePath, SystemViewThemePalette* palette) const
{
    SystemView* view = currentSystemView();
    Q_ASSERT(_document && view && palette);
    if (!view || !palette || filePath.isEmpty())
        return false;
    return view->exportAsSVG(filePath, *palette);
}

void SystemDocumentHandler::_ondocumentDestroyed(QObject*)
{
    // Reached when the open document is deleted without going through setdocument. The library
    // pointer is dropped directly, because _setlibrary would call disconnect on an object that may
    // already be gone with the document.
    _document = nullptr;
    _library = nullptr;
    Q_EMIT documentChanged();
}

void SystemDocumentHandler::_onLibraryDestroyed()
{
    _library = nullptr;
}

// --- Changes ------------------------------------------------------------------------------------

void SystemDocumentHandler::sethasNonUndoableChanges(bool value)
{
    if (value == _hasNonUndoableChanges)
        return;
    _hasNonUndoableChanges = value;
    Q_EMIT hasNonUndoableChangesChanged();
    _updateHasChanges();
}

void SystemDocumentHandler::increaseChangesCount()
{
    ++_changesCount;
    _updateHasChanges();
}

void SystemDocumentHandler::decreaseChangesCount()
{
    // The count may go below zero: undoing one edit after a save takes it from 0 to -1, which
    // still counts as changed, and redoing it returns to 0.
    --_changesCount;
    _updateHasChanges();
}

void SystemDocumentHandler::resetChangesCount()
{
    _changesCount = 0;
    _hasNonUndoableChanges = false;
    UndoRedo::instance()->setClean();
    _savedStateUnreachable = false;
    _updateHasChanges();
}

void SystemDocumentHandler::_onUndoStackChanged()
{
    // The count alone can come back to 0 after undoing past the saved state and pushing another
    // edit; the stack then no longer holds the saved state (its clean index is -1).
    const bool unreachable = UndoRedo::instance()->cleanIndex() < 0;
    // Ordinary edits and undos keep a valid clean index and stop here; the count covers them.
    // Suppose the save was at index 3 with count 0: one undo gives -1, then a new push gives 0 but
    // discards the saved command, so the clean index becomes -1 and only this flag keeps
    // hasChanges true.
    if (unreachable == _savedStateUnreachable)
        return;
    _savedStateUnreachable = unreachable;
    _updateHasChanges();
}

void SystemDocumentHandler::_updateHasChanges()
{
    const bool value = _hasNonUndoableChanges || _changesCount != 0 || _savedStateUnreachable;
    // Signals only when the answer flips: a count going from 1 to 2 is silent, from 1 to 0 is not
    // unless another source still holds.
    if (value == _hasChanges)
        return;
    _hasChanges = value;
    Q_EMIT hasChangesChanged();
}
