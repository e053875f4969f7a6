/*
 * Keeps the state of a library window and of the plug-ins shown in it, and tells QML when a value
 * really changes. The controller also follows the open document: each change reported by
 * SystemDocumentHandler moves its name connection to the new document and then announces a new
 * system name.
 */
#include "plugins/basearbelolibraryplugin.h"

#include <QJSEngine>

#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"

BaseArbeloLibraryController::BaseArbeloLibraryController(bool isPrimaryWindow, bool leftPanelVisible, QObject* parent)
    : QObject(parent)
    , _isPrimaryWindow(isPrimaryWindow)
    , _leftPanelVisible(leftPanelVisible)
{
    // Without this the QML engine could take ownership of a controller that has no parent and
    // garbage-collect it while its window still uses it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    connect(SystemDocumentHandler::instance(), &SystemDocumentHandler::documentChanged, this,
            &BaseArbeloLibraryController::_onDocumentChanged);
    // The signal reports later changes only, so a document that is already open is picked up here.
    _onDocumentChanged();
}

BaseArbeloLibraryController::~BaseArbeloLibraryController()
{
    disconnect(SystemDocumentHandler::instance(), &SystemDocumentHandler::documentChanged, this,
               &BaseArbeloLibraryController::_onDocumentChanged);
}

// The name is pasted into both the setter and the signal: leftPanelVisible yields
// setleftPanelVisible and leftPanelVisibleChanged, so it must be spelled as in the header.
#define ARBELO_LIBRARY_CONTROLLER_SETTER(Name, Field, Type)                                                  \
    void BaseArbeloLibraryController::set##Name(Type value)                                                  \
    {                                                                                                        \
        if (Field != value) {                                                                                \
            Field = value;                                                                                   \
            Q_EMIT Name##Changed();                                                                          \
        }                                                                                                    \
    }

ARBELO_LIBRARY_CONTROLLER_SETTER(leftPanelVisible, _leftPanelVisible, bool)
ARBELO_LIBRARY_CONTROLLER_SETTER(leftPanelWidth, _leftPanelWidth, int)
ARBELO_LIBRARY_CONTROLLER_SETTER(windowWidth, _windowWidth, int)
ARBELO_LIBRARY_CONTROLLER_SETTER(windowHeight, _windowHeight, int)
ARBELO_LIBRARY_CONTROLLER_SETTER(xPosition, _xPosition, int)
ARBELO_LIBRARY_CONTROLLER_SETTER(yPosition, _yPosition, int)
#undef ARBELO_LIBRARY_CONTROLLER_SETTER

QString BaseArbeloLibraryController::systemName() const
{
    // Asks the handler each time instead of using _document, and gives an empty name when no
    // document is open.
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    return document ? document->name() : QString();
}

void BaseArbeloLibraryController::_onDocumentChanged()
{
    // _document is a QPointer, so it is already null if the old document was deleted.
    // Disconnecting must come before the reassignment, or renaming the old document would still
    // signal here.
    if (_document)
        disconnect(_document, &SystemDocument::nameChanged, this, &BaseArbeloLibraryController::systemNameChanged);
    _document = SystemDocumentHandler::instance()->document();
    if (_document)
        connect(_document, &SystemDocument::nameChanged, this, &BaseArbeloLibraryController::systemNameChanged);
    // Sent even when both documents have the same name, or when there is none now, so that
    // bindings read systemName again.
    Q_EMIT systemNameChanged();
}

BaseArbeloLibraryPlugin::BaseArbeloLibraryPlugin(QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

void BaseArbeloLibraryPlugin::setname(const QString& value)
{
    // Staying silent on an equal value keeps two-way bindings from triggering each other
    // endlessly.
    if (_name != value) {
        _name = value;
        Q_EMIT nameChanged();
    }
}

void BaseArbeloLibraryPlugin::setindexInList(int value)
{
    if (_indexInList != value) {
        _indexInList = value;
        Q_EMIT indexInListChanged();
    }
}

void BaseArbeloLibraryPlugin::setleftSideItemUrl(const QUrl& value)
{
    if (_leftSideItemUrl != value) {
        _leftSideItemUrl = value;
        Q_EMIT leftSideItemUrlChanged();
    }
}

void ArbeloLibraryQMLPlugin::setcenterItemUrl(const QUrl& value)
{
    if (_centerItemUrl != value) {
        _centerItemUrl = value;
        Q_EMIT centerItemUrlChanged();
    }
}
