// Files of running agents (their definition and mappings) and the quit for an update.
#include "global/arbelo.h"
#include "global/applicationutils.h"
#include "global/arbeloutils.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QVariantMap>

#include <algorithm>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QtDebug>

#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/system/systemviewrootinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/host.h"
#include "global/networkconfiguration.h"
#include "global/ruvideviinterface.h"
#include "arbeloframework.h"
#include "global/applicationrestarter.h"
#include "global/arbelosettings.h"
#include "utils/ZkUtils.h"
#include "graphics/misc/ZkQuickDebug.h"

QString Arbelo::systemsDirectoryPath() const
{
    return ArbeloSettings::instance()->ruvideviSubdirectoryPath(QStringLiteral("systems"), false);
}

QString Arbelo::repairedFolder(const QString& folder, const QString& fallback)
{
    // The comparison with fallback comes first, so a folder equal to it is returned without a disk
    // lookup. A path that exists but is a plain file counts as gone, since isDir() is false for
    // it.
    if (folder.isEmpty() || (folder != fallback && !QFileInfo(folder).isDir()))
        return fallback;
    return folder;
}

void Arbelo::saveAgentInstanceDefinition(RunningAgentInfo* instance)
{
    _saveAgentInstanceFile(instance, false);
}

void Arbelo::saveAgentInstanceMapping(RunningAgentInfo* instance)
{
    _saveAgentInstanceFile(instance, true);
}

// Shared by both save slots; mapping selects the caption, the name suffix, the JSON and the
// filter. It ends in one of three ways: a cancelled dialog is silent, a written file is logged,
// and a failed write emits saveFileError.
void Arbelo::_saveAgentInstanceFile(RunningAgentInfo* instance, bool mapping)
{
    if (instance == nullptr) {
        qWarning() << "No running agent to save the" << (mapping ? "mapping" : "definition") << "of";
        return;
    }
    // Both values go through one arg() call, which fills the places in a single pass: an agent
    // name that itself contains "%2" stays as it is instead of receiving the uuid.
    const QString caption = (mapping ? tr("Save %1(%2) mapping") : tr("Save %1(%2) definition"))
                                .arg(instance->agentName(), instance->agentUuid());
    // An empty remembered folder is replaced too, because isDir() is false for an empty path.
    if (_lastDefinitionsDirPathUsed != systemsDirectoryPath() && !QFileInfo(_lastDefinitionsDirPathUsed).isDir())
        _lastDefinitionsDirPathUsed = systemsDirectoryPath();
    // For example, agent "cam" with uuid "42" gives "cam_42" for its definition and
    // "cam_42_mapping" for its mapping, so the two proposals differ in the same folder.
    const QString name = QStringLiteral("%1_%2").arg(instance->agentName(), instance->agentUuid())
                         + (mapping ? QStringLiteral("_mapping") : QString());
    // The name comes from the network: it may not leave the folder.
    const QString proposed =
        QDir(_lastDefinitionsDirPathUsed).filePath(ZkUtils::sanitizeFilenameForCrossPlatform(name, QStringLiteral("_"), true));
    // What the agent sent, taken before the dialog: the agent may leave the network (and its
    // record go) while the user chooses.
    const QJsonDocument json = mapping ? QJsonDocument(instance->mappingsJson()) : QJsonDocument(instance->definitionJson());
    // The dialog runs its own event loop, so other events are handled while it is open. The
    // instance pointer must not be used from here on.
    const QString filePath =
        QFileDialog::getSaveFileName(nullptr, caption, proposed, mapping ? tr("Mapping (*.json)") : tr("Definition (*.json)"));
    if (filePath.isEmpty())
        return;
    // Remembered before the write, so the next dialog starts in this folder even when the write
    // fails.
    _lastDefinitionsDirPathUsed = QFileInfo(filePath).absolutePath();
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // leaves an existing file intact. commit() also returns false after a failed write, which is
    // why the result of write() needs no test of its own.
    QSaveFile file(filePath);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(json.toJson(QJsonDocument::Indented));
        if (file.commit()) {
            qInfo() << (mapping ? "Mapping saved to" : "Definition saved to") << filePath;
            return;
        }
    }
    Q_EMIT saveFileError(filePath, file.errorString());
}

void Arbelo::restartForUpdate()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->setProperty("restartForUpdate", true);
    ApplicationRestarter::restartForUpdate();
}

void Arbelo::restart()
{
    if (QCoreApplication::instance() == nullptr)
        return;
    ApplicationRestarter::restartOnQuit();
    // exit() only asks the event loop to return. The process goes on after the loop, where
    // restartPending() can still be asked, so the restart has to be requested before this call.
    QCoreApplication::exit(0);
}

bool Arbelo::restartPending() const
{
    const QCoreApplication* application = QCoreApplication::instance();
    // A property that was never set reads as an invalid variant, which converts to false.
    return application != nullptr && application->property(ApplicationRestarter::RESTART_FLAG_PROPERTY).toBool();
}

void Arbelo::forceLeaderElection()
{
    RuvideviInterface::instance()->sendForceLeaderToElectionChannel();
}

void Arbelo::updateElectionResult(ElectionResult::Value value)
{
    if (value == _electionResult)
        return;
    _electionResult = value;
    Q_EMIT electionResultChanged();
}

void Arbelo::onSystemSleep()
{
    qDebug() << "System sleep";
    // The framework is told before the editor disconnects, so it handles the sleep event ahead of
    // the network change.
    ArbeloFramework::instance()->onSystemSleep();
    NetworkConfiguration::instance()->disconnectFromRuvidevi(false);
}

void Arbelo::onSystemWake()
{
    qDebug() << "System wake";
    ArbeloFramework::instance()->onSystemWake();
}

void Arbelo::clearSettings()
{
    ArbeloSettings::instance()->clearSettings();
}

void Arbelo::badAccess() const
{
    qWarning() << "Release version can not call 'badAccess()'. It is a debug feature";
}

void Arbelo::setmainWindow(QQuickWindow* window)
{
    if (window == _mainWindow)
        return;
    // Without this, the later destruction of the previous window would reset the pointer to its
    // successor. On the first call the connection is empty and disconnecting it does nothing.
    disconnect(_mainWindowDestroyedConnection);
    _mainWindow = window;
    if (window) {
        // The pointer clears itself when the window dies, but silently; this handler is what tells
        // the property's listeners.
        _mainWindowDestroyedConnection = connect(window, &QObject::destroyed, this, [this] {
            _mainWindow = nullptr;
            Q_EMIT mainWindowChanged();
        });
    }
    Q_EMIT mainWindowChanged();
}

QQuickWindow* Arbelo::_mainQuickWindow() const
{
    if (_mainWindow)
        return _mainWindow;
    // Kept as a fallback while the loop goes on, since a window named "mainWindow" may come later
    // in the list and wins over it.
    QQuickWindow* first = nullptr;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick == nullptr)
            continue;
        if (quick->objectName() == QLatin1String("mainWindow"))
            return quick;
        if (first == nullptr)
            first = quick;
    }
    return first;
}

void Arbelo::setdebugVisualizationMode(int value)
{
    if (value == _debugVisualizationMode)
        return;
    // Stored and signalled whatever the checks below decide, so the property can hold a value that
    // the window does not show.
    _debugVisualizationMode = value;
    // The window shows the scene graph's visualisation in debug builds only (that is, never: see
    // ApplicationUtils::isDebug), and only a mode the toolkit has.
    if (QQuickWindow* window = _mainQuickWindow(); window && ApplicationUtils::instance()->isDebug()
        && ZkQuickDebugVisualizationMode::allValues().contains(ZkQuickDebugVisualizationMode::Value(value))) {
        // The true argument creates the attached object if the window has none yet.
        if (auto* debug = qobject_cast<ZkQuickDebug*>(qmlAttachedPropertiesObject<ZkQuickDebug>(window, true)))
            debug->setvisualizationMode(ZkQuickDebugVisualizationMode::Value(value));
    }
    Q_EMIT debugVisualizationModeChanged();
}

void Arbelo::setshowFrameRate(bool value)
{
    if (value == _showFrameRate)
        return;
    _showFrameRate = value;
    // The extensions' windows (the timeline's) follow the same setting through the framework.
    ArbeloUtils::instance()->setshowFrameRate(value);
    Q_EMIT showFrameRateChanged();
}
