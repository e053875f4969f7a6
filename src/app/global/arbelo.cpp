#include "global/arbelo.h"
#include "global/arbeloapplication.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QLockFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtDebug>
#include <utility>

#include "arbeloframework.h"
#include "document/format/systemdocumentfile.h"
#include "document/scriptpermission.h"
#include "document/system/systemview.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbelosettings.h"
#include "global/arbeloutils.h"
#include "global/crashtoken.h"
#include "global/host.h"
#include "global/networkconfiguration.h"
#include "document/system/runningagentinfo.h"
#include "global/ruvideviinterface.h"
#include "misc/ZkOSUtils.h"
#include "plugins/pluginmanager.h"
#include "systemview/systemviewmanager.h"
#include "undoredo/undoredo.h"
#include "visure/sysmlv2.h"
#include "visure/visure.h"
#include "utils/ZkUtils.h"

const QString Arbelo::PLATFORM_FILE_EXTENSION = QStringLiteral("ombplatform");
const QString Arbelo::SYSTEM_FILE_EXTENSION = QStringLiteral("ombsystem");
const QString Arbelo::APPLICATION_NAME = QStringLiteral("Ruvidevi Arbelo");
const QString RECOVERED_SUFFIX = QStringLiteral("[Recovered]");
const char* const Arbelo::SCRIPT_TOOLS_ALLOWED_PROPERTY = ScriptPermission::PROPERTY;

namespace {

// The fields being edited, in any window (their cursor still in them), give their text to the
// document before it is written: each leaves the keyboard, as a field does when the user leaves
// it, and takes it back at once.
void commitFieldsBeingEdited()
{
    for (QWindow* window : QGuiApplication::allWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        QQuickItem* item = quick ? quick->activeFocusItem() : nullptr;
        if (item && item != quick->contentItem()) {
            item->setFocus(false);
            item->forceActiveFocus();
        }
    }
    if (QWidget* widget = QApplication::focusWidget()) {
        widget->clearFocus();
        widget->setFocus();
    }
}
} // namespace

Arbelo* Arbelo::instance()
{
    static Arbelo s_instance;
    return &s_instance;
}

QObject* Arbelo::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

Arbelo::Arbelo()
{
    // The controller works with the editor's application object (its current window, its open
    // requests): made with any other, the program is wrong.
    Q_ASSERT_X(ArbeloApplication::instance() != nullptr, "Arbelo", "the application object is not an ArbeloApplication");
    // (QML never deletes it.)
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    connect(this, &Arbelo::mainWindowChanged, this, [this] {
        if (ArbeloApplication* application = ArbeloApplication::instance())
            application->setcurrentWindow(mainWindow());
    });

    // The user folders, each with its missing parents; one that cannot be made is told by the
    // window.
    ArbeloSettings* settings = ArbeloSettings::instance();
    if (_subdirectoriesPath != settings->ruvideviDirectoryPath()) {
        _subdirectoriesPath = settings->ruvideviDirectoryPath();
        Q_EMIT subdirectoriesPathChanged();
    }
    const auto create = [this](const QString& path) {
        _subdirectoriesCreationSucceeded = _createDirectoryIfNotExists(path) && _subdirectoriesCreationSucceeded;
    };
    create(systemsDirectoryPath());
    create(logsDirectoryPath());
    create(settings->ruvideviSubdirectoryPath(QStringLiteral("settings"), false));
    create(NetworkConfiguration::instance()->defaultSecurityDirPath());
    create(snapshotsDirectory());
    // The folders the dialogs of system files and of logs start in.
    _resetLastSystemsDirPathUsedIfNotExist();
    _resetLastLogsDirPathUsedIfNotExist();
    _lastDefinitionsDirPathUsed = systemsDirectoryPath();

    _connectToApplication();
    _sleepConnection = connect(ZkOSUtils::instance(), &ZkOSUtils::systemSleep, this, &Arbelo::onSystemSleep);
    _wakeConnection = connect(ZkOSUtils::instance(), &ZkOSUtils::systemWake, this, &Arbelo::onSystemWake);
    UndoRedo::instance()->setUndoLimit(settings->undoLimit());
    // The built-in plug-ins, then those of the plug-in folder, found before they are loaded (and
    // before any QML type of theirs is registered).
    PluginManager::instance()->initPlugins();
    PluginManager::instance()->loadPlugins();

    // The first document.
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    if (SystemDocument* document = handler->createEmptySystemDocument()) {
        document->setProperty(SCRIPT_TOOLS_ALLOWED_PROPERTY, true);
        handler->setdocument(document);
    }
    // The view shown is the last session's as soon as it changes (a killed editor reopens it).
    connect(handler, &SystemDocumentHandler::currentSystemViewNameChanged, this, &Arbelo::_onCurrentSystemViewNameChanged);
    connect(handler, &SystemDocumentHandler::requestFileSave, this, &Arbelo::save);

    // The window's commands run once the menu or popup that emitted them has returned (the
    // dialogs open once the menu has closed).
    connect(this, &Arbelo::applicationViewLoaded, this, &Arbelo::_onApplicationViewLoaded, Qt::QueuedConnection);
    connect(this, &Arbelo::continueLastSession, this, &Arbelo::_onContinueLastSession, Qt::QueuedConnection);
    connect(this, &Arbelo::crashReportAccepted, this, &Arbelo::_onCrashReportAccepted, Qt::QueuedConnection);
    connect(this, &Arbelo::crashReportRejected, this, &Arbelo::_onCrashReportRejected, Qt::QueuedConnection);
    connect(this, &Arbelo::createNewSystem, this, &Arbelo::_onCreateNewSystem, Qt::QueuedConnection);
    connect(this, &Arbelo::createNewSystemAndConnectToRuvidevi, this, &Arbelo::_onCreateNewSystemAndConnectToRuvidevi,
            Qt::QueuedConnection);
    connect(this, qOverload<>(&Arbelo::openSystem), this, &Arbelo::_onOpenSystem, Qt::QueuedConnection);
    connect(this, &Arbelo::openArbeloV3Platform, this, &Arbelo::_onOpenArbeloV3Platform, Qt::QueuedConnection);
    connect(this, &Arbelo::openSysMLV2, this, &Arbelo::_onOpenSysMLV2, Qt::QueuedConnection);
    connect(this, &Arbelo::openFile, this, &Arbelo::_onOpenFile, Qt::QueuedConnection);
    connect(this, &Arbelo::clearRecentFiles, this, &Arbelo::_onClearRecentFiles, Qt::QueuedConnection);
    connect(this, &Arbelo::save, this, &Arbelo::_onSave, Qt::QueuedConnection);
    connect(this, &Arbelo::saveAs, this, &Arbelo::_onSaveAs, Qt::QueuedConnection);
    _setupImports();
    connect(this, &Arbelo::exportCurrentSystemViewAsPDF, this, &Arbelo::_onExportCurrentSystemViewAsPDF,
            Qt::QueuedConnection);
    connect(this, &Arbelo::exportCurrentSystemViewAsSVG, this, &Arbelo::_onExportCurrentSystemViewAsSVG,
            Qt::QueuedConnection);
    connect(this, &Arbelo::convertLogsToVandVScript, this, &Arbelo::_onConvertLogsToVandVScript, Qt::QueuedConnection);

    connect(settings, &ArbeloSettings::recentFilesChanged, this, &Arbelo::recentFilesChanged);
    _externalStopConnection = connect(RuvideviInterface::instance(), &RuvideviInterface::ombExternalStopReceived, this,
                                      &Arbelo::ombExternalStopReceived);
    connect(RuvideviInterface::instance(), &RuvideviInterface::receivedElectionResult, this, &Arbelo::updateElectionResult);
    // Arrives on the network thread; queued to this (GUI) thread.
    connect(RuvideviInterface::instance(), &RuvideviInterface::importSystem, this, &Arbelo::_onImportSystemServiceCalled);
    if (ArbeloApplication* application = ArbeloApplication::instance())
        connect(application, &ArbeloApplication::openFileRequest, this, &Arbelo::_onApplicationOpenFileRequest);
    _setupDrops();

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
    _followDocumentForCrashMarker();
}

Arbelo::~Arbelo()
{
    // (A connection whose sender has gone is no longer there to undo.)
    for (const QMetaObject::Connection& connection :
         {_aboutToQuitConnection, _applicationStateConnection, _sleepConnection, _wakeConnection, _externalStopConnection})
        disconnect(connection);
    if (_crashReport != nullptr) {
        disconnect(_crashReport, &QObject::destroyed, this, nullptr);
        delete _crashReport;
        _crashReport = nullptr;
    }
}

bool Arbelo::_createDirectoryIfNotExists(const QString& path)
{
    return QDir(path).mkpath(QStringLiteral("."));
}

void Arbelo::_onClearRecentFiles()
{
    ArbeloSettings::instance()->setrecentFiles({});
}

QStringList Arbelo::recentFiles() const
{
    return ArbeloSettings::instance()->recentFiles();
}

QString Arbelo::withSystemExtension(const QString& filePath)
{
    if (filePath.isEmpty() || !QFileInfo(filePath).suffix().isEmpty())
        return filePath;
    return filePath + QLatin1Char('.') + SYSTEM_FILE_EXTENSION;
}

void Arbelo::setcurrentSystemFilePath(const QString& filePath)
{
    if (_currentSystemFilePath == filePath)
        return;
    _currentSystemFilePath = filePath;
    // Written at once: an editor that is killed reopens this file at its next start.
    ArbeloSettings::instance()->setlastSessionFile(filePath);
    _storeSessionSystemView();
    if (SystemDocument* document = SystemDocumentHandler::instance()->document()) {
        // (Named after its file; a document that loses its file keeps its name.)
        const QString name = document->name();
        document->setsystemFilePath(filePath);
        if (filePath.isEmpty())
            document->setname(name);
    }
    Q_EMIT currentSystemFilePathChanged();
}

void Arbelo::_onCurrentSystemViewNameChanged()
{
    if (!_currentSystemFilePath.isEmpty())
        _storeSessionSystemView();
}

void Arbelo::_storeSessionSystemView()
{
    // A view name means nothing without the file it is a view of.
    ArbeloSettings::instance()->setlastSessionSystemView(_currentSystemFilePath.isEmpty() ? QString()
                                                                                          : SystemDocumentHandler::instance()->currentSystemViewName());
}

void Arbelo::_clearCurrentSystem()
{
    qInfo() << "Clearing current system";
    QElapsedTimer timer;
    timer.start();
    UndoRedo::instance()->clear();
    // The selections and what waits to be pasted (instances of the document that goes).
    if (SystemDocumentHandler::instance()->document() != nullptr)
        SystemViewManager::instance()->clear();
    SystemDocumentHandler::instance()->clearCurrentDocument();
    RuvideviInterface::instance()->removeAllAutoInputsAndMappings();
    // A requirements import still running would write into the next document.
    Visure::instance()->clearReqs();
    setcurrentSystemFilePath(QString());
    qInfo() << "Current system destroyed in" << timer.elapsed() << "ms";
}

void Arbelo::_setDocument(SystemDocument* document, const QString& filePath)
{
    _clearCurrentSystem();
    _installDocument(document, filePath);
}

void Arbelo::_installDocument(SystemDocument* document, const QString& filePath)
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    // Every document the editor shows came from the user (made, opened, dropped, recovered): its
    // script tools may run their scripts, as the script tool plug-in asks.
    if (document != nullptr)
        document->setProperty(SCRIPT_TOOLS_ALLOWED_PROPERTY, true);
    // (The handler tells the extensions, which bind their part of the file to its views.)
    handler->setdocument(document);
    setcurrentSystemFilePath(filePath);
    handler->resetChangesCount();
    // Prepared in advance so that a crash handler only has to write it.
    CrashToken::prepare(filePath);
}

void Arbelo::_createNewSystem()
{
    // While connected, what the editor knows of the network goes into the new document, so that
    // the running agents stay shown: read before the old document goes.
    const CarriedNetwork carried = _carriedNetwork();
    _clearCurrentSystem();
    SystemDocument* document = SystemDocumentHandler::instance()->createEmptySystemDocument();
    if (document == nullptr) {
        // Not expected; the editor goes on without a document rather than stopping.
        qWarning() << "The new document could not be created";
        return;
    }
    _installDocument(document, QString());
    qInfo() << "New (empty) system created";
    _restoreCarriedNetwork(carried);
    Q_EMIT systemDocumentOpened();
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

bool Arbelo::openFileAtOnce(const QString& filePath)
{
    return _openFile(filePath, true, QString());
}

void Arbelo::_onOpenFile(const QString& filePath, bool addToRecentFiles, const QString& additionalArgument)
{
    _deferDocumentOperation([this, filePath, addToRecentFiles, additionalArgument] {
        _openFile(filePath, addToRecentFiles, additionalArgument);
    });
}

bool Arbelo::_openFile(const QString& requestedPath, bool addToRecentFiles, const QString& additionalArgument)
{
    if (requestedPath.isEmpty() || !QFileInfo::exists(requestedPath)) {
        qWarning().noquote() << "File" << requestedPath << "does not exist";
        ArbeloSettings::instance()->removeInvalidRecentFiles();
        Q_EMIT openFileErrorPopup(tr("Can not open '%1'").arg(requestedPath), tr("File does not exist"));
        return false;
    }
    const QString filePath = QFileInfo(requestedPath).absoluteFilePath();
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    SystemFileFormat format = SystemFileFormat::SYSTEM;
    if (suffix == PLATFORM_FILE_EXTENSION) {
        format = SystemFileFormat::ARBELO_V3_PLATFORM;
    } else if (suffix == SysMLV2::FILE_EXTENSION) {
        format = SystemFileFormat::SYSML_V2;
    } else if (suffix != SYSTEM_FILE_EXTENSION) {
        qWarning().noquote() << "Unusupported file" << filePath;
        return false;
    }
    return _loadSystemFromFile(format, filePath, true, addToRecentFiles, true,
                               format == SystemFileFormat::SYSTEM ? additionalArgument : QString(), NO_POSITION, NO_POSITION);
}

bool Arbelo::_loadSystemFromFile(SystemFileFormat format, const QString& filePath, bool replaceDocument,
                                 bool addToRecentFiles, bool disconnectIfConnected, const QString& additionalArgument,
                                 double x, double y)
{
    qInfo().noquote() << "Opening file" << filePath;
    bool read = false;
    QString error;
    QByteArray content;
    QStringList conversionWarnings;
    if (format == SystemFileFormat::SYSML_V2) {
        // Blocks until the converter ends or is stopped at its time limit.
        content = SysMLV2::instance()->convertSysMLV2ToArbelo(filePath, &read, &error);
        conversionWarnings = SysMLV2::instance()->warnings();
    } else {
        QFile file(filePath);
        // Only a plain file is read: a folder has no content, and opening a named pipe would wait
        // for a writer.
        if (!QFileInfo(filePath).isFile()) {
            error = tr("'%1' is not a file").arg(filePath);
        } else if (!file.open(QIODevice::ReadOnly)) {
            error = file.errorString();
        } else {
            bool tooLarge = false;
            const QByteArray data = ZkUtils::readBounded(file, SystemDocumentFile::MAX_FILE_SIZE, &tooLarge);
            if (tooLarge)
                error = tr("The file is larger than %1 bytes").arg(SystemDocumentFile::MAX_FILE_SIZE);
            else if (file.error() != QFileDevice::NoError)
                error = file.errorString();
            else
                // The text in UTF-8, whatever its encoding.
                content = ArbeloUtils::getContentOfUnsafeData(data, &read, &error);
        }
    }
    if (!read) {
        Q_EMIT openDetailedFileErrorPopup(filePath, tr("Failed to read file content"), error, false);
        return false;
    }
    // Within the bounds of any system file (objects and arrays counted before parsing).
    QList<JsonDocumentError> errors;
    const QJsonDocument json = SystemDocumentFile::parseBounded(content, filePath, errors);
    if (json.isNull()) {
        Q_EMIT openDetailedFileErrorPopup(filePath, tr("Invalid JSON"),
                                          errors.isEmpty() ? QString() : errors.constFirst().message(), true);
        return false;
    }
    // What the converter left out of the model is told with the open's or the import's own
    // messages.
    _conversionWarnings = conversionWarnings;
    const bool loaded = _loadSystemFromJson(format, json, filePath, replaceDocument, addToRecentFiles,
                                            disconnectIfConnected, additionalArgument, x, y);
    _conversionWarnings.clear();
    return loaded;
}

QStringList Arbelo::_withConversionWarnings(const QStringList& messages) const
{
    if (_conversionWarnings.isEmpty())
        return messages;
    return QStringList{tr("The SysML v2 converter left parts of the model out:\n%1").arg(_conversionWarnings.join(QLatin1Char('\n')))}
           + messages;
}

bool Arbelo::_loadSystemFromJson(SystemFileFormat format, const QJsonDocument& json, const QString& filePath,
                                 bool replaceDocument, bool addToRecentFiles, bool disconnectIfConnected,
                                 const QString& additionalArgument, double x, double y)
{
    _setAppearAnimation(false);
    // (An open: the editor's agent leaves the network before the document it shows goes.)
    if (disconnectIfConnected && NetworkConfiguration::instance()->isConnected())
        NetworkConfiguration::instance()->disconnectFromRuvidevi(false);
    const bool loaded = replaceDocument ? _openSystemJson(format, json, filePath, addToRecentFiles, additionalArgument)
                                        : _importJsonOfFile(json, filePath, x, y);
    _setAppearAnimation(true);
    return loaded;
}

void Arbelo::_setAppearAnimation(bool allowed)
{
    SystemViewManager* views = SystemViewManager::instance();
    if (views->allowAppearAnimation() != allowed)
        views->setallowAppearAnimation(allowed);
}

bool Arbelo::_openSystemJson(SystemFileFormat format, const QJsonDocument& json, const QString& filePath,
                             bool addToRecentFiles, const QString& additionalArgument)
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    QList<JsonDocumentError> errors;
    SystemDocument* document = format == SystemFileFormat::ARBELO_V3_PLATFORM
                                   ? handler->loadDocumentFromArbeloV3PlatformJson(json, errors)
                                   : SystemDocumentFile::fromJson(json, errors, additionalArgument);
    const QStringList messages = _numberedErrors(errors);
    if (document == nullptr) {
        _createNewSystem();
        Q_EMIT openDetailedFileErrorPopup(filePath, tr("Failed to parse file"), messages.join(QStringLiteral("\n\n")),
                                          true);
        return false;
    }
    // A platform or a converted model has no file of its own: its first save asks for one
    // instead of writing over it. A platform is named after its file; a converted model keeps the
    // name the converter gave.
    if (format == SystemFileFormat::SYSTEM) {
        _setDocument(document, filePath);
    } else {
        _setDocument(document, QString());
        if (format == SystemFileFormat::ARBELO_V3_PLATFORM) {
            handler->setDocumentName(QFileInfo(filePath).completeBaseName());
            handler->resetChangesCount();
        }
    }
    if (addToRecentFiles)
        ArbeloSettings::instance()->addRecentFile(filePath);
    if (_autoconnect) {
        qInfo() << "Autoconnect after loading the given document using the given network CLI arguments";
        NetworkConfiguration::instance()->connectToRuvidevi();
        setautoconnect(false);
    }
    // The repairs count as changes: closing asks whether to save them.
    if (!messages.isEmpty())
        handler->sethasNonUndoableChanges(true);
    if (const QStringList told = _withConversionWarnings(messages); !told.isEmpty())
        Q_EMIT openDetailedFileErrorPopup(filePath, tr("File opened with errors and/or warnings"),
                                          told.join(QStringLiteral("\n\n")), !messages.isEmpty());
    qInfo().noquote() << "Opened" << filePath;
    Q_EMIT systemDocumentOpened();
    return true;
}

void Arbelo::setautoconnect(bool value)
{
    if (_autoconnect == value)
        return;
    _autoconnect = value;
    Q_EMIT autoconnectChanged();
}

void Arbelo::_resetLastSystemsDirPathUsedIfNotExist()
{
    ArbeloSettings* settings = ArbeloSettings::instance();
    settings->setlastSystemsDirPathUsed(repairedFolder(settings->lastSystemsDirPathUsed(), systemsDirectoryPath()));
}

void Arbelo::_openWithDialog(const QString& title, const QString& filter)
{
    _resetLastSystemsDirPathUsedIfNotExist();
    ArbeloSettings* settings = ArbeloSettings::instance();
    const QString filePath = QFileDialog::getOpenFileName(nullptr, title, settings->lastSystemsDirPathUsed(), filter);
    if (filePath.isEmpty())
        return;
    settings->setlastSystemsDirPathUsed(QFileInfo(filePath).absolutePath());
    // The file is chosen first: the window then asks about unsaved changes.
    Q_EMIT openFileRequest(filePath, true, QString());
}

void Arbelo::_onOpenSystem()
{
    _openWithDialog(tr("Open system"), tr("System (*.%1)").arg(SYSTEM_FILE_EXTENSION));
}

void Arbelo::_onOpenArbeloV3Platform()
{
    _openWithDialog(tr("Open a Arbelo v3 platform"), tr("Platform (*%1)").arg(PLATFORM_FILE_EXTENSION));
}

bool Arbelo::saveTo(const QString& requestedPath)
{
    if (requestedPath.isEmpty())
        return false;
    return _saveSystemToFile(QFileInfo(withSystemExtension(requestedPath)).absoluteFilePath());
}

bool Arbelo::_saveSystemToFile(const QString& filePath)
{
    commitFieldsBeingEdited();
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemDocument* document = handler->document();
    QString error;
    // Written through a temporary file renamed over the old one: a failed save leaves it whole.
    if (document == nullptr || !SystemDocumentFile::save(document, filePath, &error)) {
        qWarning().noquote() << "The system could not be saved to" << filePath << error;
        Q_EMIT saveFileError(filePath, error);
        return false;
    }
    setcurrentSystemFilePath(filePath);
    handler->setDocumentName(QFileInfo(filePath).completeBaseName());
    handler->resetChangesCount();
    CrashToken::prepare(filePath);
    ArbeloSettings::instance()->addRecentFile(filePath);
    qInfo().noquote() << "System saved to" << filePath;
    Q_EMIT systemSaved();
    return true;
}

QString Arbelo::_saveFileDialog()
{
    _resetLastSystemsDirPathUsedIfNotExist();
    ArbeloSettings* settings = ArbeloSettings::instance();
    const SystemDocument* document = SystemDocumentHandler::instance()->document();
    const QString filePath = QFileDialog::getSaveFileName(
        nullptr, tr("Save system"),
        QDir(settings->lastSystemsDirPathUsed()).filePath(document != nullptr ? document->name() : QString()),
        tr("System (*.%1)").arg(SYSTEM_FILE_EXTENSION));
    if (filePath.isEmpty()) {
        Q_EMIT saveCanceled();
        return {};
    }
    settings->setlastSystemsDirPathUsed(QFileInfo(filePath).absolutePath());
    return filePath;
}

void Arbelo::_onSaveAs()
{
    const QString filePath = _saveFileDialog();
    if (!filePath.isEmpty())
        saveTo(filePath);
}

bool Arbelo::_saveOrAsk()
{
    if (!_currentSystemFilePath.isEmpty())
        return _saveSystemToFile(_currentSystemFilePath);
    const QString filePath = _saveFileDialog();
    return !filePath.isEmpty() && saveTo(filePath);
}

void Arbelo::_onSave()
{
    _saveOrAsk();
}

// (A new document from the window is fitted in the view as an opened one is: the running agents
// carried over into it are shown whole.)
void Arbelo::_onCreateNewSystem()
{
    _deferDocumentOperation([this] { _createNewSystem(); });
}

void Arbelo::_onCreateNewSystemAndConnectToRuvidevi()
{
    _deferDocumentOperation([this] {
        _createNewSystem();
        NetworkConfiguration::instance()->connectToRuvidevi();
    });
}

void Arbelo::clearCurrentSystem()
{
    _deferDocumentOperation([this] { _clearCurrentSystem(); });
}

void Arbelo::raiseMainWindow()
{
    QQuickWindow* window = _mainWindow.data();
    if (window == nullptr)
        return;
    if (window->visibility() == QWindow::Minimized)
        window->showNormal();
    window->raise();
    window->requestActivate();
}

QString Arbelo::menuItemTextForFilePath(const QString& filePath) const
{
    return filePath.isEmpty() ? filePath : QFileInfo(filePath).fileName();
}

void Arbelo::openAtStart(const QString& fileFromCommandLine)
{
    _readCrashMarker();
    if (!fileFromCommandLine.isEmpty()) {
        ArbeloApplication* application = ArbeloApplication::instance();
        // (Once the view has loaded, the application's request is taken as it is made.)
        application->setPendingOpenFileRequest(QUrl::fromLocalFile(QFileInfo(fileFromCommandLine).absoluteFilePath()));
        if (!application->hasPendingOpenFileRequest())
            return;
    }
    _openAtStart();
}

void Arbelo::_readCrashMarker()
{
    // A run killed without a word (SIGKILL) left its unsaved changes with a marker of its own.
    CrashToken::adoptMarkersOfEndedRuns();
    if (!CrashToken::exists())
        return;
    // One editor at a time offers a crashed run's work (two would both recover it, and the second
    // find its copy gone): the first to find the marker claims it until its question is answered.
    if (!_crashMarkerClaim) {
        _crashMarkerClaim = std::make_unique<QLockFile>(CrashToken::writableCrashDirectoryPath() + QStringLiteral(".lock"));
        // (Stale only once its editor has ended.)
        _crashMarkerClaim->setStaleLockTime(0);
    }
    if (!_crashMarkerClaim->isLocked() && !_crashMarkerClaim->tryLock(0)) {
        qint64 pid = 0;
        QString host;
        QString application;
        _crashMarkerClaim->getLockInfo(&pid, &host, &application);
        qInfo().noquote() << "The crashed run's work is offered by another editor (process" << pid << "): not here";
        return;
    }
    CrashReport* report = CrashToken::read();
    // Unreadable: nothing is offered, and the marker (with what lies beside it) stays as it is.
    if (report == nullptr)
        _releaseCrashMarkerClaim();
    _setCrashReport(report);
}

void Arbelo::_openAtStart()
{
    // A file of the command line, or one the system handed over before the window existed, is
    // checked and asked for as any open-file request (the rest waits for it).
    ArbeloApplication* application = ArbeloApplication::instance();
    if (application != nullptr && application->hasPendingOpenFileRequest()) {
        _processOpenArbeloFileRequest(application->getPendingOpenFileRequest());
        return;
    }
    // With a crash report the recovery question decides what opens.
    if (_crashReport == nullptr && ArbeloSettings::instance()->continueLastSessionOnStart())
        Q_EMIT continueLastSession();
}

void Arbelo::_onContinueLastSession()
{
    // The file and the view shown when the last session ended (or was killed); a file that is
    // gone is told and leaves the recent files.
    ArbeloSettings* settings = ArbeloSettings::instance();
    const QString file = settings->lastSessionFile();
    if (file.isEmpty())
        return;
    // The editor is on the network the command line gave (it joined before this document):
    // opening takes it off, and it joins again once the document is open, as with a file given
    // on the command line. An open that fails before the document is replaced leaves it on.
    const bool rejoin = NetworkConfiguration::instance()->isConnected();
    const QString view = settings->lastSessionSystemView();
    _deferDocumentOperation([this, file, view, rejoin] {
        if (rejoin)
            setautoconnect(true);
        _openFile(file, true, view);
        setautoconnect(false);
    });
}

void Arbelo::onApplicationStarted()
{
    qInfo() << "Application started";
    ArbeloFramework::instance()->onApplicationStarted();
    _readCrashMarker();
}

void Arbelo::_onApplicationViewLoaded()
{
    if (_applicationViewLoadedOnce)
        return;
    _applicationViewLoadedOnce = true;
    // (With the network options and a file, the editor joins the network once the file is open:
    // the running agents meet the document's instances.)
    _openAtStart();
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
    qInfo() << (unsaved ? "Crash recovery: recovering unsaved system from file" : "Crash recovery: reopening file")
            << filePath;
    // Loaded as an open loads (its failures are told by its popups). The editor on the network
    // (the restarted copy joins it as its command line asks, before the question is answered)
    // joins it again once the recovered document is open, as after the command line's document:
    // the agents still running show running in it.
    const bool rejoin = NetworkConfiguration::instance()->isConnected();
    if (rejoin)
        setautoconnect(true);
    const bool loaded = !filePath.isEmpty()
                        && _loadSystemFromFile(SystemFileFormat::SYSTEM, filePath, true, false, true, viewName,
                                               NO_POSITION, NO_POSITION);
    setautoconnect(false);
    if (loaded && unsaved) {
        // The copy beside the marker goes with it: a save asks for a file of its own.
        SystemDocumentHandler* handler = SystemDocumentHandler::instance();
        const QString name = handler->document() ? handler->document()->name() : QString();
        handler->increaseChangesCount();
        setcurrentSystemFilePath(QString());
        handler->setDocumentName(name.endsWith(RECOVERED_SUFFIX) ? name : QStringLiteral("%1 %2").arg(name, RECOVERED_SUFFIX));
    }
    _setCrashReport(nullptr);
    CrashToken::clean();
    _releaseCrashMarkerClaim();
    CrashToken::prepare(_currentSystemFilePath);
}

void Arbelo::_onCrashReportRejected()
{
    _setCrashReport(nullptr);
    CrashToken::clean();
    _releaseCrashMarkerClaim();
    // (The copy of this run's changes went with the folder.)
    _prepareCrashMarker();
}

void Arbelo::_releaseCrashMarkerClaim()
{
    if (_crashMarkerClaim)
        _crashMarkerClaim->unlock();
}

void Arbelo::storeSession()
{
    ArbeloSettings::instance()->setlastSessionFile(_currentSystemFilePath);
    _storeSessionSystemView();
}

void Arbelo::clear()
{
    CrashToken::disarm();
    _clearCurrentSystem();
}
