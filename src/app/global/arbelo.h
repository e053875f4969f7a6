#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLockFile>
#include <QElapsedTimer>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantList>

#include <functional>
#include <memory>
#include <limits>
#include <utility>

#include "document/jsondocumenterror.h"
#include "dragndrop/ZkBaseDropArea.h"
#include "global/arbeloenums.h"

#include "document/system/systemviewthemepalette.h"
#include "global/crashtoken.h"

// The suffix of the name of a document recovered with its unsaved changes after a crash.
extern const QString RECOVERED_SUFFIX; // "[Recovered]"

class BaseArbeloSystemViewPlugin;
class QJSEngine;
class QQmlEngine;
class DragNDropManager;
class QQuickItem;
class RunningAgentInfo;
class SystemDocument;
struct ExportFormat;

// The editor's controller: the user's folders, the plug-ins, the open document's life cycle
// (new, open, save, save as, the last session, recent files, crash recovery) and what the main
// window shows of it. GUI thread; one per process (instance()).
class Arbelo : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("dragndrop/dragndropmanager.h")
    Q_MOC_INCLUDE(<QQuickItem>)
    // A document operation waits for its turn (opens, new documents and imports run 50 ms after
    // their request, so that the busy veil shows first).
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    // The main window, set by it once its content starts (null when it is gone).
    Q_PROPERTY(QQuickWindow* mainWindow READ mainWindow WRITE setmainWindow NOTIFY mainWindowChanged)
    // Bound by the main window to its loading screen having gone (the busy veil waits for it).
    Q_PROPERTY(bool loadingScreenIsHidden READ loadingScreenIsHidden WRITE setloadingScreenIsHidden NOTIFY
                   loadingScreenIsHiddenChanged)
    // The Debug menu's: the main window's scene-graph visualisation (ZkQuickDebugVisualizationMode's
    // values, 0 normal), and the frame rate in the window title (both shown in debug builds only).
    Q_PROPERTY(int debugVisualizationMode READ debugVisualizationMode WRITE setdebugVisualizationMode NOTIFY
                   debugVisualizationModeChanged)
    Q_PROPERTY(bool showFrameRate READ showFrameRate WRITE setshowFrameRate NOTIFY showFrameRateChanged)
    Q_PROPERTY(QString currentSystemFilePath READ currentSystemFilePath NOTIFY currentSystemFilePathChanged)
    // The product folder, and whether all its user folders exist (the window says when not; the
    // value is final before the window exists, so its signal is never emitted).
    Q_PROPERTY(QString subdirectoriesPath READ subdirectoriesPath NOTIFY subdirectoriesPathChanged)
    Q_PROPERTY(bool subdirectoriesCreationSucceeded READ subdirectoriesCreationSucceeded NOTIFY
                   subdirectoriesCreationSucceededChanged)
    // Where the window's snapshots go (the user folder "snapshots").
    Q_PROPERTY(QString snapshotsDirectory READ snapshotsDirectory NOTIFY snapshotsDirectoryChanged)
    // What the marker of a crashed run says, held from the start until the user answers the
    // recovery question (null without one).
    Q_PROPERTY(CrashReport* crashReport READ crashReport NOTIFY crashReportChanged)
    // The editors' leader election as the network last told it.
    Q_PROPERTY(ElectionResult::Value electionResult READ electionResult NOTIFY electionResultChanged)
    Q_PROPERTY(QStringList recentFiles READ recentFiles NOTIFY recentFilesChanged)
    // The interpreter of the editor's own drag payloads (library classes, tools, instances) dropped
    // on the window; its requests become instances at the drop in the current view.
    Q_PROPERTY(DragNDropManager* dragNDropManager READ dragNDropManager CONSTANT)

public:
    static const QString SYSTEM_FILE_EXTENSION; // "ombsystem"
    static const QString PLATFORM_FILE_EXTENSION; // "ombplatform", legacy platform documents
    static const QString APPLICATION_NAME;      // "Ruvidevi Arbelo"
    static const QString V_AND_V_SCRIPT_FILE_EXTENSION; // "ombscript"
    // The document's dynamic property that lets its script tools start their scripts (read by the
    // script and snippet tools, which run no script without it: ScriptPermission); set on every
    // document shown.
    static const char* const SCRIPT_TOOLS_ALLOWED_PROPERTY;
    // The position of content imported from a menu or a service call: right of the view's content.
    static constexpr double NO_POSITION = std::numeric_limits<double>::quiet_NaN();

    static Arbelo* instance();
    // The same controller, for the QML registration.
    static QObject* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    QString currentSystemFilePath() const { return _currentSystemFilePath; }
    QStringList recentFiles() const;
    bool isBusy() const { return _isBusy; }
    bool loadingScreenIsHidden() const { return _loadingScreenIsHidden; }
    void setloadingScreenIsHidden(bool value);

    // A system file's content into the current view, right of its content, as one undo step
    // (its library too unless it is the open file). Popups tell what went wrong.
    void importFile(const QString& filePath);
    // An agent's definition file (the definition, or an object holding it under "definition")
    // as a new class of the library.
    void importAgentDefinitionFile(const QString& filePath);

    // A SysML v2 model converted by the SysML converter (SysMLV2), then imported as a system file
    // is: its classes into the library, its view's content into the current view (right of its
    // content when x or y is NaN, else at that point of the window), one undo step. Conversion
    // and import run 50 ms later on this thread (busy meanwhile; the converter is stopped at its
    // time limit). Popups tell what went wrong, the converter's words included.
    void importSysMLV2File(const QString& filePath, double x, double y);

    // The document files the editor opens: "ombsystem", "ombplatform".
    static QStringList supportedFileExtensions();

    // Drops on the main window's drop areas (the header, the system view). Data without addresses
    // is the editor's own payload and goes to dragNDropManager. Addresses are accepted when at
    // least one is an existing local file or folder; the first document file among them is
    // offered for opening (openFileRequest, after its checks); else the SysML models are imported
    // at the drop; else each address goes to the first system-view plug-in that opens it, the
    // others listed in one popup. The drop's position is the event's, mapped from item to the
    // window when item is given. Null events, events without data and refused data do nothing.
    Q_INVOKABLE bool canHandleMimeDataOfDropAreaEvent(ZkDropAreaEvent* event) const;
    Q_INVOKABLE bool canHandleMimeDataOfDropAreaDrag(ZkDropAreaDrag* drag) const;
    Q_INVOKABLE void handleMimeDataOfDropAreaEvent(ZkDropAreaEvent* event, QQuickItem* item = nullptr);
    // Which groups of the view may receive the drop: the root only for a document (or refused
    // data), groups that hold agents when a plug-in would make agents of the addresses.
    Q_INVOKABLE SystemViewParentGroupFilter::Value parentGroupFilterForDropAreaEvent(ZkDropAreaEvent* event) const;
    DragNDropManager* dragNDropManager() const { return _dragNDropManager; }

    // The file name a save gives the path: ".ombsystem" added when it has no extension.
    static QString withSystemExtension(const QString& filePath);

    // Opens a document file at once, as the openFile command does after its busy delay: a
    // ".ombsystem" file, a legacy ".ombplatform" one or a ".sysml" model (converted; both without
    // a file of their own then). False, after the popup that tells why, when it could not be
    // opened; a file that could not be read leaves the open document as it was.
    bool openFileAtOnce(const QString& filePath);
    // Writes the document to that file at once (".ombsystem" added to a name without extension);
    // false, after saveFileError, when the file could not be written. The window's commands are
    // save and saveAs.
    bool saveTo(const QString& filePath);
    // Whether the document given with the network options on the command line joins the network
    // once it is open (cleared by the first open that does it).
    bool autoconnect() const { return _autoconnect; }
    void setautoconnect(bool value);
    // Reads a crashed run's marker (crashReport: the window asks what to do); then, as the view's
    // first loading does, takes the file given (as the application's pending request) as an
    // open-file request, else, without a crash report, continues the last session.
    void openAtStart(const QString& fileFromCommandLine);
    // A crash (called by the crash handling, its marker already written): the framework and its
    // modules are told.
    void onApplicationCrashed();
    // A kill signal: the marker with the current file (the next start offers it back), the editor
    // agent leaves the network, the framework and its modules are told.
    void onApplicationKilled();
    // After the event loop: the undo stack, the view's selection and paste buffer, the document.
    void clearDataBeforeApplicationExit();
    CrashReport* crashReport() const { return _crashReport; }
    QString subdirectoriesPath() const { return _subdirectoriesPath; }
    bool subdirectoriesCreationSucceeded() const { return _subdirectoriesCreationSucceeded; }
    ElectionResult::Value electionResult() const { return _electionResult; }
    QQuickWindow* mainWindow() const { return _mainWindow; }
    void setmainWindow(QQuickWindow* window);
    int debugVisualizationMode() const { return _debugVisualizationMode; }
    // Any value is taken; the window shows only one that names a visualisation (in debug builds).
    void setdebugVisualizationMode(int value);
    bool showFrameRate() const { return _showFrameRate; }
    void setshowFrameRate(bool value);
    // Stores the session for the next start.
    void storeSession();
    // Discards the document (at quit), as every replacement of the document does: a requirements
    // import still running ends.
    void clear();

    // The folder of exports when the remembered one is gone: the product folder.
    QString defaultExportDirPath() const;
    QString snapshotsDirectory() const;
    // The fallbacks of the log and V&V script dialogs' folders.
    QString logsDirectoryPath() const;
    QString defaultVandVScriptsDirPath() const;
    QString systemsDirectoryPath() const;
    // The folder of agents' definition and mapping files (in memory; the systems folder at start).
    QString lastDefinitionsDirPathUsed() const { return _lastDefinitionsDirPathUsed; }
    // A remembered folder, or the fallback when it is empty or gone (the fallback itself stays
    // even when it does not exist).
    static QString repairedFolder(const QString& folder, const QString& fallback);

    // The name proposed for the V&V script of a log file at a speed (no extension).
    static QString vandVScriptDefaultName(const QString& logsFilePath, double speed);
    // Writes the V&V script replaying the input writes of an agent's log file; (false, reason)
    // when a file cannot be opened or written (the script path then keeps its old content).
    // Reads no member: runs on any thread.
    static std::pair<bool, QString> convertLogsToVandVScriptFile(const QString& logsFilePath,
                                                                 const QString& scriptFilePath, double speed);

Q_SIGNALS:
    void currentSystemFilePathChanged();
    void recentFilesChanged();
    void systemSaved();
    void saveCanceled();
    // Emitted by the main window: a picture of the current view, after the user chose its file.
    void exportCurrentSystemViewAsPDF(SystemViewThemePalette* palette);
    void exportCurrentSystemViewAsSVG(SystemViewThemePalette* palette);
    // Emitted by the main window's menu: a log file into a V&V script, after the dialogs.
    void convertLogsToVandVScript(double speed);
    void convertLogsToVandVScriptSucceeded(const QString& filePath);
    void convertLogsToVandVScriptFailed(const QString& filePath, const QString& error);
    // Emitted by the main window's File menu.
    void importSystem();
    void importSysMLV2();
    void importAgentDefinition();
    void isBusyChanged();
    void loadingScreenIsHiddenChanged();
    // Emitted by the main window each time its content becomes ready or not; the first one opens
    // the file of the command line, else, without a crash report, the last session when the
    // preferences ask for it.
    void applicationViewLoaded();
    void electionResultChanged();
    void mainWindowChanged();
    void debugVisualizationModeChanged();
    void showFrameRateChanged();
    void crashReportChanged();
    void subdirectoriesPathChanged();
    void subdirectoriesCreationSucceededChanged();
    void snapshotsDirectoryChanged();
    // The window's answers to the recovery question: the crashed run's document reopened (a
    // copy with its unsaved changes, named "... [Recovered]", without a file), or forgotten. The
    // marker goes in both cases.
    void crashReportAccepted();
    void crashReportRejected();
    // Something opened or imported could not be, or only in part.
    void openFileErrorPopup(const QString& title, const QString& informativeText);
    void openDetailedFileErrorPopup(const QString& title, const QString& error, const QString& errorDetails,
                                    bool addCheckFileMessageInDetails = false);
    void systemDocumentOpened();
    // A document to open (asked by a drop); the window asks about unsaved changes first.
    void openFileRequest(const QString& filePath, bool addToRecentFiles = true,
                         const QString& additionalArgument = QString());
    // The window's commands, each run on the next turn of the event loop: a new document (joining
    // the network after it for the second); the open dialogs (the file chosen becomes an
    // openFileRequest); a file opened after the busy veil shows, its view named by
    // additionalArgument (the first view when none has that name); save (through the save dialog
    // without a file), save as; the recent files emptied; the last session's file and view opened.
    void createNewSystem();
    void createNewSystemAndConnectToRuvidevi();
    void openSystem();
    void openArbeloV3Platform();
    void openSysMLV2();
    void openFile(const QString& filePath, bool addToRecentFiles = true, const QString& additionalArgument = QString());
    void save();
    void saveAs();
    void clearRecentFiles();
    void continueLastSession();
    void autoconnectChanged();
    // Another agent of the network asked this editor to stop (its agent leaves the network).
    void ombExternalStopReceived();
    // Asked by the Debug menu and the preferences' restart: the window asks about unsaved changes,
    // then calls restart().
    void restartRequested();
    // A file (an agent's definition or mapping) could not be written.
    void saveFileError(const QString& filePath, const QString& error);

public Q_SLOTS:
    // Called once by the main window when it starts: tells the framework, then reads a crashed
    // run's marker (the window asks what to do with it).
    void onApplicationStarted();
    // A recent file's entry in the File menu: its file name (with extension).
    QString menuItemTextForFilePath(const QString& filePath) const;
    // The definition or the mappings last received from a running agent, into a JSON file the
    // user chooses.
    void saveAgentInstanceDefinition(RunningAgentInfo* instance);
    void saveAgentInstanceMapping(RunningAgentInfo* instance);
    // Quits so that the maintenance tool starts and updates the editor.
    void restartForUpdate();
    // The document cleared after the busy veil shows (no document and no file then).
    void clearCurrentSystem();
    // The main window shown normally when minimised, raised and activated (to ask something: the
    // windows it covers come back in front once the questions it then shows are answered).
    void raiseMainWindow();
    // Quits; the editor then starts again with the same options (the caller has asked about
    // changes).
    void restart();
    // The machine goes to sleep: the modules are told and the editor leaves the network; on
    // wake the modules are told, and the editor does not join again by itself. (Linux sends no
    // such events: these run when the system utilities report them.)
    void onSystemSleep();
    void onSystemWake();
    // The Debug menu's: the same as the machine's sleep and wake; the settings emptied (but the
    // version and installation identifier); and the crash of a debug build, which only warns.
    void simuleSleep() { onSystemSleep(); }
    void simuleWake() { onSystemWake(); }
    void clearSettings();
    void badAccess() const;
    // This editor claims the lead among the editors of the network.
    void forceLeaderElection();
    void updateElectionResult(ElectionResult::Value value);

public:
    // Whether restart() ended the event loop (start-up then starts the editor again).
    bool restartPending() const;
    // The document's file: also the last session's file (and its view, none without a file) and
    // the open document's path; told only when it changes.
    void setcurrentSystemFilePath(const QString& filePath);

private:
    // The last session's view: the current one, none without a file.
    void _storeSessionSystemView();
    // Save to the current file, else through the save dialog: true once saved.
    bool _saveOrAsk();

private Q_SLOTS:
    // The application object's open-file requests, quit and state changes (arbelo_lifecycle.cpp).
    void _onApplicationOpenFileRequest();
    void _onApplicationAboutToQuit();
    void _onApplicationStateChanged(Qt::ApplicationState state);
    // The view shown is the last session's. A document without file changes nothing of it: the
    // change of file stored it already, and the first (empty) document, made before the last
    // session is continued, must not forget its view.
    void _onCurrentSystemViewNameChanged();
    void _onExportCurrentSystemViewAsPDF(SystemViewThemePalette* palette);
    void _onExportCurrentSystemViewAsSVG(SystemViewThemePalette* palette);
    void _onConvertLogsToVandVScript(double speed);
    void _onImportSystem();
    void _onImportSysMLV2();
    void _onImportAgentDefinition();
    void _onImportSystemServiceCalled(const QString& name, const QString& json);
    void _onApplicationViewLoaded();
    void _onCrashReportAccepted();
    void _onCrashReportRejected();
    void _onCreateNewSystem();
    void _onCreateNewSystemAndConnectToRuvidevi();
    void _onOpenSystem();
    void _onOpenArbeloV3Platform();
    void _onOpenSysMLV2();
    void _onOpenFile(const QString& filePath, bool addToRecentFiles, const QString& additionalArgument);
    void _onClearRecentFiles();
    void _onSave();
    void _onSaveAs();
    void _onContinueLastSession();

private:
    void _readCrashMarker();
    void _releaseCrashMarkerClaim();
    // The application's pending open-file request processed, else the last session continued
    // (without a crash report).
    void _openAtStart();
    // The application object's quit, state and open-file requests (arbelo_lifecycle.cpp).
    void _connectToApplication();
    // The crash marker prepared again shortly after the document changes (its copy then holds the
    // unsaved changes), and now and then while it has changes, for changes no signal tells.
    void _followDocumentForCrashMarker();
    void _prepareCrashMarker();
    // Creates the user folders, loads the plug-ins and makes the first document, before the QML
    // engine exists.
    Arbelo();
    ~Arbelo() override;
    // Replaces the open document by a new empty one (the caller has asked about changes), carrying
    // over what the editor knows of the network while connected; then systemDocumentOpened.
    void _createNewSystem();
    // The old document cleared, then the new one installed (with its file, changes count zero).
    void _setDocument(SystemDocument* document, const QString& filePath);
    void _installDocument(SystemDocument* document, const QString& filePath);
    // The document files the editor opens, as read.
    enum class SystemFileFormat { SYSTEM, ARBELO_V3_PLATFORM, SYSML_V2 };
    // Dispatch on the suffix: a missing file or another suffix opens nothing.
    bool _openFile(const QString& filePath, bool addToRecentFiles, const QString& additionalArgument);
    // The loading routine of opens, imports and the crash recovery: the JSON of a document file (a
    // SysML model converted first), within the format's bounds (false after the popup that tells
    // why: "Failed to read file content", "Invalid JSON"), then _loadSystemFromJson.
    bool _loadSystemFromFile(SystemFileFormat format, const QString& filePath, bool replaceDocument,
                             bool addToRecentFiles, bool disconnectIfConnected, const QString& additionalArgument,
                             double x, double y);
    // The JSON in place of the open document (replaceDocument) or into its current view (at the
    // window point x, y; NaN: right of the view's content), the editor agent taken off the network
    // first when disconnectIfConnected; its instances appear without animation.
    bool _loadSystemFromJson(SystemFileFormat format, const QJsonDocument& json, const QString& filePath,
                             bool replaceDocument, bool addToRecentFiles, bool disconnectIfConnected,
                             const QString& additionalArgument, double x, double y);
    // The instances that a load makes appear at once (false), or with their animation (true).
    static void _setAppearAnimation(bool allowed);
    // The JSON replaces the open document; a JSON the loader refuses leaves a new empty document.
    // Repairs count as unsaved changes.
    bool _openSystemJson(SystemFileFormat format, const QJsonDocument& json, const QString& filePath,
                         bool addToRecentFiles, const QString& additionalArgument);
    bool _saveSystemToFile(const QString& filePath);
    // The save dialog's file (its folder remembered), or empty after saveCanceled.
    QString _saveFileDialog();
    // An open dialog for document files: the file chosen becomes an openFileRequest.
    void _openWithDialog(const QString& title, const QString& filter);
    // The systems folder when the remembered one of the system dialogs is empty or gone; the same
    // for the logs dialog's with the logs folder and the V&V script dialog's with the product
    // folder.
    void _resetLastSystemsDirPathUsedIfNotExist();
    void _resetLastLogsDirPathUsedIfNotExist();
    void _resetLastVandVScriptsDirPathIfNotExist();
    // The folder with its missing parents: whether it exists afterwards.
    static bool _createDirectoryIfNotExists(const QString& path);
    void _resetLastExportDirPathUsedIfNotExist();
    void _exportCurrentSystemView(const ExportFormat& format, SystemViewThemePalette* palette);
    void _saveAgentInstanceFile(RunningAgentInfo* instance, bool mapping);
    void _setupImports();
    void _deferDocumentOperation(std::function<void()> operation);
    void _setisBusy(bool value);
    // A system JSON (SYSTEM only: another format is refused with "Unsupported JSON format") into
    // the current view.
    bool _importSystemFromJson(SystemFileFormat format, const QJsonDocument& json, const QString& name,
                               bool importLibrary, bool undoable, bool ensureVisible, QList<JsonDocumentError>* errors,
                               double x, double y);
    void _importSystemFromServiceCall(const QString& name, const QString& json);
    // The import of a system file's JSON (x, y as for importSysMLV2File), with its popups.
    bool _importJsonOfFile(const QJsonDocument& json, const QString& filePath, double x, double y);
    // "1) message" for each error, the errors logged.
    static QStringList _numberedErrors(const QList<JsonDocumentError>& errors);
    // The messages of an open or import, after what the SysML converter said it left out of the
    // model being loaded (its warnings, one paragraph).
    QStringList _withConversionWarnings(const QStringList& messages) const;
    void _importSysMLV2Urls(const QList<QUrl>& urls, double x, double y);
    // Undo history, selection, document, the editor agent's observation inputs and a pending
    // requirements import, in this order; no file path after it.
    void _clearCurrentSystem();
    void _setCrashReport(CrashReport* report);
    // Drops.
    bool _canHandleMimeData(const QMimeData* mimeData) const;
    void _processOpenArbeloFileRequest(const QUrl& url);
    void _processOpenOtherUrlsRequest(const QList<QUrl>& urls, const QPointF& windowPosition);
    static bool _isSupportedFile(const QUrl& url);
    static bool _isArbeloFile(const QUrl& url);
    static bool _containsSupportedFiles(const QList<QUrl>& urls);
    static QList<QUrl> _getUrlsOfSupportedFiles(const QList<QUrl>& urls);
    static QList<QUrl> _getUrlsOfArbeloFiles(const QList<QUrl>& urls);
    void _setupDrops();
    // What a new document takes over from the old one while the editor is connected: the running
    // agents (and, with them, the hosts), as values.
    struct CarriedHost
    {
        QString ipAddress;
        QString hostName;
        QString macAddress;
        QString launcherUuid;
    };
    struct CarriedAgent
    {
        QString ipAddress;
        QString peerUuid;
        QString commandLine;
        QString agentName;
        QString agentUuid;
        QJsonObject definition;
        QJsonArray mappings;
        QJsonArray splits;
        QString logPort;
    };
    struct CarriedNetwork
    {
        QList<CarriedHost> hosts;
        QList<CarriedAgent> agents;
    };
    CarriedNetwork _carriedNetwork() const;
    void _restoreCarriedNetwork(const CarriedNetwork& carried);

    QString _currentSystemFilePath;
    QString _lastDefinitionsDirPathUsed;
    // The warnings of the SysML conversion whose document is being loaded.
    QStringList _conversionWarnings;
    QTimer* _crashMarkerTimer = nullptr;
    QTimer* _crashMarkerRefreshTimer = nullptr;
    bool _isBusy = false;
    bool _loadingScreenIsHidden = false;
    bool _applicationViewLoadedOnce = false;
    Qt::ApplicationState _lastApplicationState = Qt::ApplicationInactive;
    bool _autoconnect = false;
    QMetaObject::Connection _aboutToQuitConnection;
    QMetaObject::Connection _applicationStateConnection;
    QMetaObject::Connection _sleepConnection;
    QMetaObject::Connection _wakeConnection;
    QMetaObject::Connection _externalStopConnection;
    DragNDropManager* _dragNDropManager = nullptr;
    CrashReport* _crashReport = nullptr;
    // Held from the moment this editor offers a crashed run's work until the question is
    // answered: another editor started meanwhile leaves that marker alone.
    std::unique_ptr<QLockFile> _crashMarkerClaim;
    QString _subdirectoriesPath;
    bool _subdirectoriesCreationSucceeded = true;
    ElectionResult::Value _electionResult = ElectionResult::NONE;
    QPointer<QQuickWindow> _mainWindow;
    QMetaObject::Connection _mainWindowDestroyedConnection;
    int _debugVisualizationMode = 0;
    bool _showFrameRate = false;
    // The main window, else the window named so, else the first Quick window; null without one.
    QQuickWindow* _mainQuickWindow() const;
};
