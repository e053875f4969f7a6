// Files of running agents (their definition and mappings) and the quit for an update.
#include "global/arbelo.h"
#include "global/arbeloutils.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QVariantMap>

#include <algorithm>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QProcess>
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
#include "logs/logstreamwindow.h"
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

void Arbelo::_saveAgentInstanceFile(RunningAgentInfo* instance, bool mapping)
{
    if (instance == nullptr) {
        qWarning() << "No running agent to save the" << (mapping ? "mapping" : "definition") << "of";
        return;
    }
    const QString caption = (mapping ? tr("Save %1(%2) mapping") : tr("Save %1(%2) definition"))
                                .arg(instance->agentName(), instance->agentUuid());
    if (_lastDefinitionsDirPathUsed != systemsDirectoryPath() && !QFileInfo(_lastDefinitionsDirPathUsed).isDir())
        _lastDefinitionsDirPathUsed = systemsDirectoryPath();
    const QString name = QStringLiteral("%1_%2").arg(instance->agentName(), instance->agentUuid())
                         + (mapping ? QStringLiteral("_mapping") : QString());
    // The name comes from the network: it may not leave the folder.
    const QString proposed =
        QDir(_lastDefinitionsDirPathUsed).filePath(ZkUtils::sanitizeFilenameForCrossPlatform(name, QStringLiteral("_"), true));
    // What the agent sent, taken before the dialog: the agent may leave the network (and its
    // record go) while the user chooses.
    const QJsonDocument json = mapping ? QJsonDocument(instance->mappingsJson()) : QJsonDocument(instance->definitionJson());
    const QString filePath =
        QFileDialog::getSaveFileName(nullptr, caption, proposed, mapping ? tr("Mapping (*.json)") : tr("Definition (*.json)"));
    if (filePath.isEmpty())
        return;
    _lastDefinitionsDirPathUsed = QFileInfo(filePath).absolutePath();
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
    QCoreApplication::exit(0);
}

bool Arbelo::restartPending() const
{
    const QCoreApplication* application = QCoreApplication::instance();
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

bool Arbelo::currentViewHasInstances() const
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    SystemView* view = document ? document->currentSystemView() : nullptr;
    return view != nullptr && view->rootInstance() != nullptr && !view->rootInstance()->instances().isEmpty();
}

QVariantList Arbelo::runningAgents() const
{
    // One entry for each log stream, that is for each process: its agents share one logger socket.
    // A process is named after the agents it runs as themselves (a recorder replaying agents, or a
    // proxy relaying them, after its own agent), else after its program.
    struct Stream
    {
        RunningAgentInfo* agent = nullptr;
        QStringList names;
    };
    QList<Stream> streams;
    QHash<QString, qsizetype> byPeer;
    for (RunningAgentInfo* agent : SystemDocumentHandler::instance()->getAllRunningAgentInfo()) {
        if (agent == nullptr || agent->agentUuid().isEmpty())
            continue;
        const QString key = agent->peerUuid().isEmpty() ? agent->agentUuid() : agent->peerUuid();
        auto found = byPeer.constFind(key);
        if (found == byPeer.constEnd()) {
            found = byPeer.insert(key, streams.size());
            streams.append(Stream());
        }
        Stream& stream = streams[*found];
        if (agent->isStandIn()) {
            if (stream.agent == nullptr)
                stream.agent = agent;
            continue;
        }
        if (stream.names.isEmpty())
            stream.agent = agent;
        if (!stream.names.contains(agent->agentName()))
            stream.names.append(agent->agentName());
    }
    QVariantList list;
    for (Stream& stream : streams) {
        stream.names.sort(Qt::CaseInsensitive);
        QString name = stream.names.join(QStringLiteral(", "));
        if (name.isEmpty()) {
            const QStringList words = QProcess::splitCommand(stream.agent->commandLine());
            name = words.isEmpty() ? stream.agent->agentName() : QFileInfo(words.first()).fileName();
        }
        list.append(QVariantMap{{QStringLiteral("name"), name},
                                {QStringLiteral("hostname"), stream.agent->hostname()},
                                {QStringLiteral("agentUuid"), stream.agent->agentUuid()},
                                {QStringLiteral("logInStream"), stream.agent->logInStream()}});
    }
    std::sort(list.begin(), list.end(), [](const QVariant& a, const QVariant& b) {
        return a.toMap().value(QStringLiteral("name")).toString().compare(b.toMap().value(QStringLiteral("name")).toString(),
                                                                          Qt::CaseInsensitive) < 0;
    });
    return list;
}

bool Arbelo::openAgentLog(const QString& agentUuid)
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    RunningAgentInfo* agent = nullptr;
    for (RunningAgentInfo* candidate : handler->getAllRunningAgentInfo()) {
        if (candidate && !agentUuid.isEmpty() && candidate->agentUuid() == agentUuid) {
            agent = candidate;
            break;
        }
    }
    if (agent == nullptr) {
        qWarning() << "No running agent" << agentUuid << "to show the log of";
        return false;
    }
    const QString logPort = agent->peer() ? agent->peer()->logPort() : QString();
    bool portOk = false;
    const uint port = logPort.toUInt(&portOk);
    if (!portOk || port == 0 || port > 65535 || agent->ipAddress().isEmpty()) {
        qWarning() << "The agent" << agent->agentName() << "announced no log port";
        return false;
    }
    if (!agent->logInStream())
        handler->updateAgentInstanceLogInStreamFlag(agent, true);
    LogStreamManager::instance()->openLogStream(
        agent, agent->hostname(), QStringLiteral("tcp://%1:%2").arg(agent->ipAddress()).arg(port));
    return true;
}

void Arbelo::onSystemSleep()
{
    qDebug() << "System sleep";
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
    disconnect(_mainWindowDestroyedConnection);
    _mainWindow = window;
    if (window) {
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
    const QList<ZkQuickDebugVisualizationMode::Value> modes = ZkQuickDebugVisualizationMode::allValues();
    if (!modes.contains(ZkQuickDebugVisualizationMode::Value(value))) {
        qWarning() << "No scene graph visualisation" << value;
        return;
    }
    if (value == _debugVisualizationMode)
        return;
    _debugVisualizationMode = value;
    if (QQuickWindow* window = _mainQuickWindow()) {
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
    disconnect(_frameSwappedConnection);
    _frameRateWindow = nullptr;
    _smoothFrameTime = 0.0;
    if (value) {
        // Frames are asked for one after the other while the rate shows, as a running animation does.
        _frameRateWindow = _mainQuickWindow();
        if (_frameRateWindow) {
            _frameSwappedConnection = connect(_frameRateWindow, &QQuickWindow::frameSwapped, this,
                                              &Arbelo::_onFrameSwapped, Qt::QueuedConnection);
            _frameClock.invalidate();
            _frameRateTitleClock.start();
            _frameRateWindow->update();
        }
    }
    Q_EMIT showFrameRateChanged();
    Q_EMIT windowTitleChanged();
}

void Arbelo::_onFrameSwapped()
{
    if (!_showFrameRate || !_frameRateWindow)
        return;
    if (_frameClock.isValid()) {
        const double frameTime = double(_frameClock.nsecsElapsed()) / 1e6;
        _smoothFrameTime = _smoothFrameTime <= 0.0 ? frameTime : 0.9 * _smoothFrameTime + 0.1 * frameTime;
    }
    _frameClock.start();
    // The title follows four times a second.
    if (_frameRateTitleClock.elapsed() >= 250) {
        _frameRateTitleClock.start();
        Q_EMIT windowTitleChanged();
    }
    _frameRateWindow->update();
}
