/*
 * Gives extension controllers their common base and a variant that follows the current system
 * view. The variant listens to the document handler for view and document changes, and both paths
 * end in setcurrentSystemView(), which moves the per-view connections from the old view to the new
 * one. A view that is destroyed first clears the pointer through its destroyed signal.
 */
#include "plugins/arbelomodule.h"

#include <QJSEngine>

#include "document/system/systemview.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "plugins/systemviewarbelomodule.h"

ArbeloModule::ArbeloModule(QObject* parent)
    : QObject(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

void ArbeloModule::onOpened(QObject* object, const QVariantList& customArguments)
{
    Q_UNUSED(object);
    Q_UNUSED(customArguments);
}

SystemViewArbeloModule::SystemViewArbeloModule(QObject* parent)
    : ArbeloModule(parent)
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    // The connection handles are kept so that the destructor can cut exactly these two links.
    _viewChangedConnection = connect(handler, &SystemDocumentHandler::currentSystemViewChanged, this,
                                     &SystemViewArbeloModule::_currentSystemViewChanged);
    _documentChangedConnection = connect(handler, &SystemDocumentHandler::documentChanged, this,
                                         &SystemViewArbeloModule::onSystemDocumentChanged);
    // Picks up a view that was already current before this controller existed, since no signal
    // will announce it. The change signal this may emit comes before outside code can connect, so
    // users must read the initial view themselves.
    _currentSystemViewChanged();
}

SystemViewArbeloModule::~SystemViewArbeloModule()
{
    disconnect(_viewChangedConnection);
    disconnect(_documentChangedConnection);
}

void SystemViewArbeloModule::setcurrentSystemView(SystemView* view)
{
    // One switch may arrive through both handler signals; the second call finds the same pointer
    // and stops here, so the connections are not doubled.
    if (_currentSystemView == view)
        return;
    // The old view must be disconnected first: _oncurrentSystemViewDestroyed() does not check
    // which view died, so a late signal from the old one would clear the new pointer.
    if (_currentSystemView) {
        disconnect(_currentSystemView, &QObject::destroyed, this, &SystemViewArbeloModule::_oncurrentSystemViewDestroyed);
        disconnect(_currentSystemView, &SystemView::systemViewBaseInstanceRegistered, this,
                   &SystemViewArbeloModule::onSystemViewBaseInstanceRegistered);
        disconnect(_currentSystemView, &SystemView::systemViewBaseInstanceUnregistered, this,
                   &SystemViewArbeloModule::onSystemViewBaseInstanceUnregistered);
    }
    _currentSystemView = view;
    if (_currentSystemView) {
        connect(_currentSystemView, &QObject::destroyed, this, &SystemViewArbeloModule::_oncurrentSystemViewDestroyed);
        connect(_currentSystemView, &SystemView::systemViewBaseInstanceRegistered, this,
                &SystemViewArbeloModule::onSystemViewBaseInstanceRegistered);
        connect(_currentSystemView, &SystemView::systemViewBaseInstanceUnregistered, this,
                &SystemViewArbeloModule::onSystemViewBaseInstanceUnregistered);
    }
    Q_EMIT currentSystemViewChanged();
}

void SystemViewArbeloModule::onSystemDocumentChanged()
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    // Without a document the current view becomes null, so code using it has to handle that case.
    setcurrentSystemView(document ? document->currentSystemView() : nullptr);
}

void SystemViewArbeloModule::onSystemViewBaseInstanceRegistered(SystemViewBaseInstance* newInstance)
{
    Q_UNUSED(newInstance);
}

void SystemViewArbeloModule::onSystemViewBaseInstanceUnregistered(SystemViewBaseInstance* newInstance)
{
    Q_UNUSED(newInstance);
}

void SystemViewArbeloModule::_currentSystemViewChanged()
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    setcurrentSystemView(document ? document->currentSystemView() : nullptr);
}

void SystemViewArbeloModule::_oncurrentSystemViewDestroyed(QObject*)
{
    // Clears the field directly instead of calling setcurrentSystemView(nullptr), which would use
    // the view as a SystemView when only its QObject part is left. Qt drops the dead view's
    // connections itself.
    _currentSystemView = nullptr;
    Q_EMIT currentSystemViewChanged();
}
