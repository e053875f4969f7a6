#include "global/arbelo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QtDebug>
#include <utility>

#include "arbeloframework.h"
#include "document/format/systemdocumentfile.h"
#include "document/system/systemview.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbelosettings.h"
#include "global/crashtoken.h"
#include "global/host.h"
#include "global/networkconfiguration.h"
#include "document/system/runningagentinfo.h"
#include "global/ruvideviinterface.h"
#include "plugins/pluginmanager.h"
#include "systemview/systemviewmanager.h"
#include "undoredo/undoredo.h"
#include "visure/sysmlv2.h"
#include "visure/visure.h"

const QString Arbelo::PLATFORM_FILE_EXTENSION = QStringLiteral("ombplatform");
const QString Arbelo::SYSTEM_FILE_EXTENSION = QStringLiteral("ombsystem");
const QString Arbelo::APPLICATION_NAME = QStringLiteral("Ruvidevi Arbelo");
const char* const Arbelo::SCRIPT_TOOLS_ALLOWED_PROPERTY = "_scriptToolsAllowed";

namespace {
const char* const USER_FOLDERS[] = {"systems", "logs", "settings", "exports", "snapshots", "V&V scripts"};

// What the user is told of a document file that could not be opened: the file and the first reason.
QString documentOpenFailure(const QString& filePath, const QList<JsonDocumentError>& errors)
{
    QString message = Arbelo::tr("The file %1 could not be opened").arg(QDir::toNativeSeparators(filePath));
    if (!errors.isEmpty())
        message += QStringLiteral(": ") + errors.first().message();
    return message;
}
} // namespace

Arbelo* Arbelo::instance()
{
    static Arbelo s_instance;
    return &s_instance;
}

Arbelo::Arbelo()
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    connect(handler, &SystemDocumentHandler::hasChangesChanged, this, [this] {
        Q_EMIT hasChangesChanged();
        Q_EMIT windowTitleChanged();
    });
    connect(handler, &SystemDocumentHandler::documentChanged, this, [this] {
        _watchDocument();
        Q_EMIT documentNameChanged();
        Q_EMIT windowTitleChanged();
        Q_EMIT systemViewNamesChanged();
        Q_EMIT currentSystemViewNameChanged();
    });
    connect(handler, &SystemDocumentHandler::requestFileSave, this, [this] { saveOrAsk(); }, Qt::QueuedConnection);
    connect(ArbeloSettings::instance(), &ArbeloSettings::recentFilesChanged, this, &Arbelo::recentFilesChanged);
    connect(this, &Arbelo::exportCurrentSystemViewAsPDF, this, &Arbelo::_onExportCurrentSystemViewAsPDF,
            Qt::QueuedConnection);
    connect(this, &Arbelo::exportCurrentSystemViewAsSVG, this, &Arbelo::_onExportCurrentSystemViewAsSVG,
            Qt::QueuedConnection);
    // Queued: the dialogs open once the menu has closed.
    connect(this, &Arbelo::convertLogsToVandVScript, this, &Arbelo::_onConvertLogsToVandVScript, Qt::QueuedConnection);
    connect(this, &Arbelo::applicationViewLoaded, this, &Arbelo::_onApplicationViewLoaded, Qt::QueuedConnection);
    connect(this, &Arbelo::crashReportAccepted, this, &Arbelo::_onCrashReportAccepted, Qt::QueuedConnection);
    connect(this, &Arbelo::crashReportRejected, this, &Arbelo::_onCrashReportRejected, Qt::QueuedConnection);
    _setupImports();
    _setupDrops();
    _connectToApplication();

    CrashToken::setDocumentStateProvider([] {
        CrashToken::DocumentState state;
        SystemDocumentHandler* handler = SystemDocumentHandler::instance();
        SystemDocument* document = handler->document();
        state.hasDocument = document != nullptr;
        if (document == nullptr)
            return state;
        state.hasChanges = handler->hasChanges();
        state.name = document->name();
        const QString viewName = handler->currentSystemViewName();
        state.hasCurrentSystemView = !viewName.isEmpty();
        state.currentSystemViewName = viewName;
        state.compactJson = [] { return SystemDocumentHandler::instance()->toJsonDocument().toJson(QJsonDocument::Compact); };
        return state;
    });
}

void Arbelo::initialize()
{
    if (_initialized)
        return;
    _initialized = true;
    ArbeloSettings* settings = ArbeloSettings::instance();
    _subdirectoriesPath = settings->ruvideviDirectoryPath();
    // Each folder with its missing parents; one that cannot be made is told by the window.
    const auto create = [this](const QString& path) {
        if (!path.isEmpty() && !QDir(path).mkpath(QStringLiteral(".")))
            _subdirectoriesCreationSucceeded = false;
    };
    for (const char* folder : USER_FOLDERS)
        create(settings->ruvideviSubdirectoryPath(QString::fromLatin1(folder), false));
    create(NetworkConfiguration::instance()->defaultSecurityDirPath());
    _lastDefinitionsDirPathUsed = systemsDirectoryPath();
    UndoRedo::instance()->applyUndoLimitFromSettings();
    // The built-in plug-ins, then those of the plug-in folder, found before they are loaded.
    PluginManager::instance()->initPlugins();
    PluginManager::instance()->loadPlugins();
    newSystem();
}

QString Arbelo::documentName() const
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    return document != nullptr ? document->name() : QString();
}

bool Arbelo::hasChanges() const
{
    return SystemDocumentHandler::instance()->hasChanges();
}

QString Arbelo::windowTitle() const
{
    if (_showFrameRate) {
        if (_smoothFrameTime <= 0.0)
            return QStringLiteral("FPS: 0 -- Frame time: ... ms");
        return QStringLiteral("FPS: %1 -- Frame time: %2 ms")
            .arg(qRound(1000.0 / _smoothFrameTime))
            .arg(qRound(_smoothFrameTime));
    }
    QString title = documentName();
    if (hasChanges())
        title += QStringLiteral(" -Edited");
    return title.isEmpty() ? APPLICATION_NAME : title + QStringLiteral(" - ") + APPLICATION_NAME;
}

void Arbelo::clearRecentFiles()
{
    ArbeloSettings::instance()->setrecentFiles({});
}

QStringList Arbelo::recentFiles() const
{
    return ArbeloSettings::instance()->recentFiles();
}

QStringList Arbelo::systemViewNames() const
{
    QStringList names;
    if (SystemDocument* document = SystemDocumentHandler::instance()->document()) {
        for (SystemView* view : document->systemViews())
            names << view->name();
    }
    return names;
}

QString Arbelo::currentSystemViewName() const
{
    return SystemDocumentHandler::instance()->currentSystemViewName();
}

QString Arbelo::withSystemExtension(const QString& filePath)
{
    if (filePath.isEmpty() || !QFileInfo(filePath).suffix().isEmpty())
        return filePath;
    return filePath + QLatin1Char('.') + SYSTEM_FILE_EXTENSION;
}

void Arbelo::_watchDocument()
{
    for (const QMetaObject::Connection& connection : std::as_const(_documentConnections))
        disconnect(connection);
    _documentConnections.clear();
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (document == nullptr)
        return;
    auto viewsChanged = [this] {
        Q_EMIT systemViewNamesChanged();
        Q_EMIT currentSystemViewNameChanged();
    };
    QAbstractItemModel* views = document->systemViewsModel();
    _documentConnections << connect(views, &QAbstractItemModel::rowsInserted, this, viewsChanged)
                         << connect(views, &QAbstractItemModel::rowsRemoved, this, viewsChanged)
                         << connect(views, &QAbstractItemModel::rowsMoved, this, viewsChanged)
                         << connect(views, &QAbstractItemModel::modelReset, this, viewsChanged)
                         << connect(views, &QAbstractItemModel::dataChanged, this, viewsChanged)
                         << connect(document, &SystemDocument::currentSystemViewChanged, this,
                                    &Arbelo::currentSystemViewNameChanged)
                         << connect(document, &SystemDocument::nameChanged, this, [this] {
                                Q_EMIT documentNameChanged();
                                Q_EMIT windowTitleChanged();
                            });
}

void Arbelo::_setCurrentSystemFilePath(const QString& filePath)
{
    if (_currentSystemFilePath == filePath)
        return;
    _currentSystemFilePath = filePath;
    Q_EMIT currentSystemFilePathChanged();
}

void Arbelo::_fail(const QString& message)
{
    qWarning().noquote() << message;
    _lastError = message;
    Q_EMIT errorOccurred(message);
}

void Arbelo::_clearCurrentSystem()
{
    qInfo() << "Clearing current system";
    QElapsedTimer timer;
    timer.start();
    UndoRedo::instance()->clear();
    if (SystemDocumentHandler::instance()->document() != nullptr)
        SystemViewManager::instance()->clearSelection();
    SystemDocumentHandler::instance()->clearCurrentDocument();
    RuvideviInterface::instance()->removeAllAutoInputsAndMappings();
    // A requirements import still running would write into the next document.
    Visure::instance()->clearReqs();
    _setCurrentSystemFilePath(QString());
    qInfo() << "Current system destroyed in" << timer.elapsed() << "ms";
}

void Arbelo::_setDocument(SystemDocument* document, const QString& filePath)
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    _clearCurrentSystem();
    // Every document the editor shows came from the user (made, opened, dropped, recovered): its
    // script tools may run their scripts, as the script tool plug-in asks.
    if (document != nullptr)
        document->setProperty(SCRIPT_TOOLS_ALLOWED_PROPERTY, true);
    handler->setdocument(document);
    // The extensions read their part of the file before its views existed: now they bind it to
    // them (the timeline's effects to the view's agents).
    for (AbstractArbeloModulePlugin* extension : PluginManager::instance()->extensionPluginList()) {
        if (extension)
            extension->onSystemDocumentReady();
    }
    handler->resetChangesCount();
    _setCurrentSystemFilePath(filePath);
    // Prepared in advance so that a crash handler only has to write it.
    CrashToken::prepare(filePath);
}

void Arbelo::newSystem()
{
    SystemDocument* document = SystemDocumentHandler::instance()->createEmptySystemDocument();
    if (document == nullptr) {
        // Not expected; the editor goes on without a document rather than stopping.
        qWarning() << "The new document could not be created";
        return;
    }
    // While connected, what the editor knows of the network goes into the new document, so that
    // the running agents stay shown: read before the old document goes.
    const CarriedNetwork carried = _carriedNetwork();
    _setDocument(document, QString());
    qInfo() << "New (empty) system created";
    _restoreCarriedNetwork(carried);
}

Arbelo::CarriedNetwork Arbelo::_carriedNetwork() const
{
    CarriedNetwork carried;
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemDocument* document = handler->document();
    if (!NetworkConfiguration::instance()->isConnected() || document == nullptr)
        return carried;
    for (RunningAgentInfo* agent : handler->getAllRunningAgentInfo()) {
        if (agent == nullptr)
            continue;
        CarriedAgent copy;
        copy.ipAddress = agent->ipAddress();
        copy.peerUuid = agent->peerUuid();
        copy.commandLine = agent->commandLine();
        copy.agentName = agent->agentName();
        copy.agentUuid = agent->agentUuid();
        copy.definition = agent->definitionJson();
        copy.mappings = agent->mappingsJson();
        copy.splits = agent->splitsJson();
        if (Peer* peer = agent->peer())
            copy.logPort = peer->logPort();
        carried.agents.append(copy);
    }
    // Without running agents the hosts are not carried over.
    if (carried.agents.isEmpty())
        return carried;
    for (Host* host : document->hosts()) {
        if (host != nullptr)
            carried.hosts.append({host->ipAddress(), host->hostName(), host->macAddress(), host->launcherUUID()});
    }
    return carried;
}

void Arbelo::_restoreCarriedNetwork(const CarriedNetwork& carried)
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemDocument* document = handler->document();
    if (document == nullptr || carried.agents.isEmpty())
        return;
    qDebug() << "Restore known hosts and launchers";
    for (const CarriedHost& known : carried.hosts) {
        auto* host = new Host(known.ipAddress, known.hostName);
        host->setmacAddress(known.macAddress);
        host->setlauncherUUID(known.launcherUuid);
        document->addHost(host);
    }
    qDebug() << "Restore running instances";
    for (const CarriedAgent& agent : carried.agents) {
        // The hosts came from the same document; a record without its host or peer is skipped
        // (with a warning) rather than stopping the editor.
        Host* host = document->getHost(agent.ipAddress);
        if (host == nullptr) {
            qWarning() << "The running agent" << agent.agentName << "has no known host" << agent.ipAddress
                       << "and is not carried over";
            continue;
        }
        Peer* peer = document->getPeer(agent.peerUuid);
        if (peer == nullptr) {
            peer = document->createPeer(host, agent.commandLine);
            if (peer == nullptr) {
                qWarning() << "The peer of the running agent" << agent.agentName << "could not be made";
                continue;
            }
            peer->setuuid(agent.peerUuid);
            peer->setlogPort(agent.logPort);
        }
        handler->createOrUpdateAgentInstanceWithOmbDefinition(agent.peerUuid, agent.agentName, agent.agentUuid,
                                                              agent.definition);
        handler->updateAgentInstanceMappingsAndSplitsWithOmbMappings(agent.agentUuid, agent.mappings, agent.splits);
    }
}

bool Arbelo::openSystem(const QString& filePath)
{
    if (filePath.isEmpty()) {
        _fail(tr("No file to open"));
        return false;
    }
    if (QFileInfo(filePath).suffix().compare(SysMLV2::FILE_EXTENSION, Qt::CaseInsensitive) == 0)
        return openSysMLV2File(filePath);
    if (QFileInfo(filePath).suffix().compare(PLATFORM_FILE_EXTENSION, Qt::CaseInsensitive) == 0)
        return _openPlatformFile(filePath);
    QList<JsonDocumentError> errors;
    // Reads within the format's bounds (size, JSON containers) before parsing.
    SystemDocument* document = SystemDocumentFile::load(filePath, errors);
    if (document == nullptr) {
        _fail(documentOpenFailure(filePath, errors));
        return false;
    }
    for (const JsonDocumentError& error : std::as_const(errors))
        qWarning().noquote() << filePath << error.message();
    _setDocument(document, QFileInfo(filePath).absoluteFilePath());
    qInfo().noquote() << "Opened" << _currentSystemFilePath;
    ArbeloSettings::instance()->addRecentFile(_currentSystemFilePath);
    ArbeloSettings::instance()->setlastSystemsDirPathUsed(QFileInfo(filePath).absolutePath());
    Q_EMIT systemDocumentOpened();
    return true;
}

// A legacy platform document, read within the same bounds as a system document, becomes a new
// document named after the file, without a file of its own (its first save asks for one).
bool Arbelo::_openPlatformFile(const QString& filePath)
{
    QList<JsonDocumentError> errors;
    const QJsonDocument json = SystemDocumentFile::readFile(filePath, errors);
    SystemDocument* document =
        json.isNull() ? nullptr : SystemDocumentHandler::instance()->loadDocumentFromArbeloV3PlatformJson(json, errors);
    if (document == nullptr) {
        _fail(documentOpenFailure(filePath, errors));
        return false;
    }
    for (const JsonDocumentError& error : std::as_const(errors))
        qWarning().noquote() << filePath << error.message();
    document->setname(QFileInfo(filePath).completeBaseName());
    _setDocument(document, QString());
    qInfo().noquote() << "Opened the platform" << QFileInfo(filePath).absoluteFilePath();
    ArbeloSettings::instance()->addRecentFile(QFileInfo(filePath).absoluteFilePath());
    ArbeloSettings::instance()->setlastSystemsDirPathUsed(QFileInfo(filePath).absolutePath());
    Q_EMIT systemDocumentOpened();
    return true;
}

bool Arbelo::openPlatformWithDialog()
{
    const QString directory = repairedFolder(ArbeloSettings::instance()->lastSystemsDirPathUsed(), systemsDirectoryPath());
    const QString filePath = QFileDialog::getOpenFileName(nullptr, tr("Open a Arbelo v3 platform"), directory,
                                                          tr("Platform (*%1)").arg(PLATFORM_FILE_EXTENSION));
    return !filePath.isEmpty() && openSystem(filePath);
}

bool Arbelo::save()
{
    if (_currentSystemFilePath.isEmpty())
        return false;
    return saveTo(_currentSystemFilePath);
}

bool Arbelo::saveTo(const QString& requestedPath)
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemDocument* document = handler->document();
    if (document == nullptr || requestedPath.isEmpty())
        return false;
    const QString filePath = QFileInfo(withSystemExtension(requestedPath)).absoluteFilePath();
    const bool renamed = filePath != _currentSystemFilePath;
    QString error;
    // Written through a temporary file renamed over the old one.
    if (!SystemDocumentFile::save(document, filePath, &error)) {
        _fail(tr("The system could not be saved to %1: %2").arg(QDir::toNativeSeparators(filePath), error));
        return false;
    }
    if (renamed)
        handler->setDocumentName(QFileInfo(filePath).completeBaseName());
    handler->resetChangesCount();
    _setCurrentSystemFilePath(filePath);
    CrashToken::prepare(filePath);
    ArbeloSettings::instance()->addRecentFile(filePath);
    ArbeloSettings::instance()->setlastSystemsDirPathUsed(QFileInfo(filePath).absolutePath());
    Q_EMIT systemSaved();
    return true;
}

bool Arbelo::saveAsWithDialog()
{
    QString directory = ArbeloSettings::instance()->lastSystemsDirPathUsed();
    if (directory.isEmpty())
        directory = ArbeloSettings::instance()->ruvideviSubdirectoryPath(QStringLiteral("systems"), true);
    const QString filePath = QFileDialog::getSaveFileName(
        nullptr, tr("Save system"), QDir(directory).filePath(documentName()),
        tr("System (*.%1)").arg(SYSTEM_FILE_EXTENSION), nullptr, QFileDialog::DontUseNativeDialog);
    if (filePath.isEmpty()) {
        Q_EMIT saveCanceled();
        return false;
    }
    return saveTo(filePath);
}

bool Arbelo::openWithDialog()
{
    const QString filePath = QFileDialog::getOpenFileName(
        nullptr, tr("Open system"), ArbeloSettings::instance()->lastSystemsDirPathUsed(),
        tr("System (*.%1)").arg(SYSTEM_FILE_EXTENSION), nullptr, QFileDialog::DontUseNativeDialog);
    if (filePath.isEmpty())
        return false;
    return openSystem(filePath);
}

bool Arbelo::saveOrAsk()
{
    if (save())
        return true;
    return saveAsWithDialog();
}

void Arbelo::createSystemView()
{
    SystemDocumentHandler::instance()->createSystemView();
}

QString Arbelo::menuItemTextForFilePath(const QString& filePath) const
{
    return filePath.isEmpty() ? filePath : QFileInfo(filePath).fileName();
}

QObject* Arbelo::systemViewNamed(const QString& name) const
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    return document != nullptr && !name.isEmpty() ? document->getSystemViewWithName(name) : nullptr;
}

void Arbelo::selectSystemView(const QString& name)
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (document == nullptr)
        return;
    if (SystemView* view = document->getSystemViewWithName(name))
        SystemDocumentHandler::instance()->selectSystemView(view);
}

void Arbelo::openAtStart(const QString& fileFromCommandLine)
{
    _readCrashMarker();
    _openAtStart(fileFromCommandLine);
}

void Arbelo::_readCrashMarker()
{
    if (!CrashToken::exists())
        return;
    CrashReport* report = CrashToken::read();
    if (report == nullptr) {
        // Unreadable: nothing to offer; it would only come back at every start.
        qWarning() << "The crash marker could not be read and is removed";
        CrashToken::clean();
    } else {
        qInfo().noquote() << "Crash report found: the window asks whether to recover" << report->filePath();
    }
    _setCrashReport(report);
}

void Arbelo::_openAtStart(const QString& fileFromCommandLine)
{
    if (!fileFromCommandLine.isEmpty()) {
        openSystem(fileFromCommandLine);
        return;
    }
    // With a crash report the recovery question decides what opens.
    ArbeloSettings* settings = ArbeloSettings::instance();
    if (_crashReport == nullptr && settings->continueLastSessionOnStart() && !settings->lastSessionFile().isEmpty()
        && QFileInfo::exists(settings->lastSessionFile()))
        openSystem(settings->lastSessionFile());
}

void Arbelo::onApplicationStarted()
{
    qInfo() << "Application started";
    ArbeloFramework::instance()->onApplicationStarted();
    _readCrashMarker();
}

void Arbelo::setfileToOpenOnceLoaded(const QString& filePath, bool connectAfterOpening)
{
    _fileToOpenOnceLoaded = filePath;
    _connectAfterOpening = connectAfterOpening;
}

void Arbelo::_onApplicationViewLoaded()
{
    if (_applicationViewLoadedOnce)
        return;
    _applicationViewLoadedOnce = true;
    if (_processPendingApplicationOpenFileRequest())
        return;
    const QString file = std::exchange(_fileToOpenOnceLoaded, QString());
    _openAtStart(file);
    if (!file.isEmpty() && std::exchange(_connectAfterOpening, false)) {
        // The running agents meet the document's instances.
        qInfo() << "Autoconnect to ruvidevi using CLI network arguments";
        NetworkConfiguration::instance()->connectToRuvidevi();
    }
}

void Arbelo::setloadingScreenIsHidden(bool value)
{
    if (value == _loadingScreenIsHidden)
        return;
    _loadingScreenIsHidden = value;
    Q_EMIT loadingScreenIsHiddenChanged();
}

void Arbelo::_setCrashReport(CrashReport* report)
{
    if (_crashReport == report)
        return;
    if (_crashReport != nullptr) {
        disconnect(_crashReport, &QObject::destroyed, this, nullptr);
        delete _crashReport;
    }
    _crashReport = report;
    if (report != nullptr) {
        connect(report, &QObject::destroyed, this, [this] {
            _crashReport = nullptr;
            Q_EMIT crashReportChanged();
        });
    }
    Q_EMIT crashReportChanged();
}

void Arbelo::_onCrashReportAccepted()
{
    if (_crashReport == nullptr)
        return;
    const QString filePath = _crashReport->filePath();
    const QString viewName = _crashReport->systemViewName();
    const bool unsaved = _crashReport->hadUnsavedChanges();
    qInfo().noquote() << (unsaved ? "Crash recovery: recovering unsaved system from file" : "Crash recovery: reopening file")
                      << filePath;
    QList<JsonDocumentError> errors;
    SystemDocument* document = filePath.isEmpty() ? nullptr : SystemDocumentFile::load(filePath, errors, viewName);
    _setCrashReport(nullptr);
    if (document == nullptr) {
        CrashToken::clean();
        _fail(tr("The system of the crashed run could not be recovered from %1%2")
                  .arg(QDir::toNativeSeparators(filePath), errors.isEmpty() ? QString() : QStringLiteral(": ") + errors.first().message()));
        return;
    }
    for (const JsonDocumentError& error : std::as_const(errors))
        qWarning().noquote() << filePath << error.message();
    _setDocument(document, unsaved ? QString() : QFileInfo(filePath).absoluteFilePath());
    if (unsaved) {
        // The copy beside the marker goes with it: a save asks for a file of its own.
        SystemDocumentHandler* handler = SystemDocumentHandler::instance();
        const QString recovered = QStringLiteral("[Recovered]");
        const QString name = document->name();
        handler->setDocumentName(name.endsWith(recovered) ? name : QStringLiteral("%1 %2").arg(name, recovered));
        handler->resetChangesCount();
        handler->increaseChangesCount();
    }
    CrashToken::clean();
    CrashToken::prepare(_currentSystemFilePath);
    Q_EMIT systemDocumentOpened();
}

void Arbelo::_onCrashReportRejected()
{
    _setCrashReport(nullptr);
    CrashToken::clean();
}

void Arbelo::storeSession()
{
    ArbeloSettings::instance()->setlastSessionFile(_currentSystemFilePath);
    ArbeloSettings::instance()->setlastSessionSystemView(currentSystemViewName());
}

void Arbelo::clear()
{
    CrashToken::disarm();
    _clearCurrentSystem();
}
