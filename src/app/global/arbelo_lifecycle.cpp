// The controller's part of the application's life: the application object's requests and state,
// the quit, a kill signal, and what is cleared once the event loop has ended.
#include "global/arbelo.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QtDebug>

#include "arbeloframework.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloapplication.h"
#include "global/crashtoken.h"
#include "global/networkconfiguration.h"
#include "global/ruvideviinterface.h"
#include "systemview/systemviewmanager.h"
#include "undoredo/undoredo.h"
#include "visure/visure.h"

void Arbelo::_connectToApplication()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr)
        return;
    _lastApplicationState = QGuiApplication::applicationState();
    _aboutToQuitConnection = connect(application, &QCoreApplication::aboutToQuit, this, &Arbelo::_onApplicationAboutToQuit);
    _applicationStateConnection =
        connect(application, &QGuiApplication::applicationStateChanged, this, &Arbelo::_onApplicationStateChanged);
}

void Arbelo::_onApplicationOpenFileRequest()
{
    // Before the main window's content has loaded the request waits: the view's loading takes it.
    ArbeloApplication* application = ArbeloApplication::instance();
    if (application == nullptr || !application->hasPendingOpenFileRequest() || !_applicationViewLoadedOnce)
        return;
    _processOpenArbeloFileRequest(application->getPendingOpenFileRequest());
}

void Arbelo::_onApplicationAboutToQuit()
{
    qInfo() << "Application about to quit";
    storeSession();
    NetworkConfiguration::instance()->disconnectFromRuvidevi(false);
    ArbeloFramework::instance()->onApplicationAboutToQuit();
}

void Arbelo::_onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == _lastApplicationState)
        return;
    _lastApplicationState = state;
    ArbeloFramework::instance()->onApplicationStateChanged(state);
}

namespace {
// After the last change of a burst of edits (a drag moves instances many times a second).
constexpr int CRASH_MARKER_DELAY_MS = 500;
constexpr int CRASH_MARKER_REFRESH_MS = 10000;
} // namespace

void Arbelo::_followDocumentForCrashMarker()
{
    _crashMarkerTimer = new QTimer(this);
    _crashMarkerTimer->setSingleShot(true);
    _crashMarkerTimer->setInterval(CRASH_MARKER_DELAY_MS);
    connect(_crashMarkerTimer, &QTimer::timeout, this, &Arbelo::_prepareCrashMarker);
    const auto changed = [this] { _crashMarkerTimer->start(); };
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    connect(UndoRedo::instance(), &QUndoStack::indexChanged, this, changed);
    connect(handler, &SystemDocumentHandler::hasChangesChanged, this, changed);
    connect(handler, &SystemDocumentHandler::hasNonUndoableChangesChanged, this, changed);
    connect(handler, &SystemDocumentHandler::currentSystemViewNameChanged, this, changed);
    // Changes that no signal tells (such as definitions coming from running agents while the
    // document is already edited); the copy is only written again when it differs.
    _crashMarkerRefreshTimer = new QTimer(this);
    _crashMarkerRefreshTimer->setInterval(CRASH_MARKER_REFRESH_MS);
    connect(_crashMarkerRefreshTimer, &QTimer::timeout, this, [this] {
        if (SystemDocumentHandler::instance()->hasChanges() && !_crashMarkerTimer->isActive())
            _prepareCrashMarker();
    });
    _crashMarkerRefreshTimer->start();
}

void Arbelo::_prepareCrashMarker()
{
    _crashMarkerTimer->stop();
    CrashToken::prepare(_currentSystemFilePath);
}

void Arbelo::onApplicationCrashed()
{
    // The marker is already on disk: the crash's signal handler wrote the one prepared for the
    // document as it last changed (building one now, in a crashed process, could hang or fail).
    ArbeloFramework::instance()->onApplicationCrashed();
}

void Arbelo::onApplicationKilled()
{
    qInfo() << "Application killed";
    // (The signal reached the event loop: ordinary code writes the marker.)
    CrashToken::save(currentSystemFilePath());
    NetworkConfiguration::instance()->disconnectFromRuvidevi(false);
    ArbeloFramework::instance()->onApplicationKilled();
}

void Arbelo::clearDataBeforeApplicationExit()
{
    qInfo() << "Clearing data before application exit";
    QElapsedTimer timer;
    timer.start();
    // An orderly end: no marker for the next start, and no copy of the document left.
    _crashMarkerTimer->stop();
    _crashMarkerRefreshTimer->stop();
    CrashToken::disarm();
    // The session stored at the quit stays: the document that goes now leaves no view shown, which
    // is no view the user chose.
    disconnect(SystemDocumentHandler::instance(), &SystemDocumentHandler::currentSystemViewNameChanged, this,
               &Arbelo::_onCurrentSystemViewNameChanged);
    UndoRedo::instance()->clear();
    if (SystemDocumentHandler::instance()->document() != nullptr)
        SystemViewManager::instance()->clear();
    SystemDocumentHandler::instance()->clearCurrentDocument();
    // As with every replacement of the document: the editor agent's observation inputs go, and a
    // requirements import still running would write into the closed document.
    RuvideviInterface::instance()->removeAllAutoInputsAndMappings();
    Visure::instance()->clearReqs();
    qInfo() << "Data cleared in" << timer.elapsed() << "ms";
}
