#include "document/systemdocumenthandler.h"

#include <QJSEngine>

SystemDocumentHandler::SystemDocumentHandler(QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    _defaultColorPalette.appendEnumValues(SystemDocumentColor::defaultColorPalette());
}

SystemDocumentHandler::~SystemDocumentHandler() = default;

SystemDocumentHandler* SystemDocumentHandler::instance()
{
    static SystemDocumentHandler handler;
    return &handler;
}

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
    --_changesCount;
    _updateHasChanges();
}

void SystemDocumentHandler::resetChangesCount()
{
    _changesCount = 0;
    _updateHasChanges();
}

void SystemDocumentHandler::_updateHasChanges()
{
    const bool value = _hasNonUndoableChanges || _changesCount != 0;
    if (value == _hasChanges)
        return;
    _hasChanges = value;
    Q_EMIT hasChangesChanged();
}

void SystemDocumentHandler::_onlibraryDestroyed(QObject*)
{
    _library = nullptr;
}

void SystemDocumentHandler::_ondocumentDestroyed(QObject*)
{
    _document = nullptr;
    _library = nullptr;
    Q_EMIT documentChanged();
}
