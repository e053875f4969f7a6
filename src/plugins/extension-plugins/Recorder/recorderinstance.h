// One recorder command line of a recorder class instance on one host and, while it runs, the
// recorder agent itself: its options, its records, recording, replay, export and import.
#pragma once

#include <QAtomicInteger>
#include <QSaveFile>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "base/ZkCustomItemListModel.h"
#include "properties/ZkPropertyHelpers.h"
#include "recordercore.h"
#include "recorderrecord.h"
#include "ruvidevi.h"

#include "document/system/encounteredagentsonhost.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"

template <typename T>
class QFutureWatcher;

// One block of a CSV file read by an import worker.
struct RecorderImportBlock {
    bool ok = false;
    QByteArray lines;
    qint64 position = 0;
    qint64 size = 0;
    bool atEnd = true;
    // A line longer than the bound: the file is malformed, nothing of this block is sent.
    bool lineTooLong = false;
};

class RecorderInstance : public QObject
{
    Q_OBJECT
    ZK_QML_READONLY_PROPERTY(SystemView*, systemView)
    ZK_QML_READONLY_PROPERTY(SystemViewClassInstance*, instance)
    ZK_QML_READONLY_PROPERTY(EncounteredAgentsOnHost*, encounteredAgentsOnHost)
    ZK_QML_READONLY_PROPERTY(EncounteredAgentInfo*, encounteredAgentInfo)
    ZK_QML_READONLY_PROPERTY(RunningAgentInfo*, runningAgentInfo)
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    ZK_QML_READONLY_PROPERTY(bool, isRunnable)
    Q_PROPERTY(bool isOn READ isOn NOTIFY isOnChanged)
    ZK_CPP_CUSTOM_PROPERTY(bool, isOn)
    ZK_QML_READONLY_PROPERTY(bool, isInTimestampedReplayMode)
    Q_PROPERTY(AbstractZkCustomItemListModel* records READ records CONSTANT)
    Q_PROPERTY(RecorderRecord* currentRecord READ currentRecord NOTIFY currentRecordChanged)
    ZK_CPP_CUSTOM_PROPERTY(RecorderRecord*, currentRecord)
    ZK_QML_READONLY_PROPERTY(RecorderRecord*, recordFromFile)
    Q_PROPERTY(QString currentFilePath READ currentFilePath NOTIFY currentFilePathChanged)
    ZK_CPP_CUSTOM_PROPERTY(QString, currentFilePath)
    ZK_QML_READONLY_PROPERTY(bool, isRecording)
    ZK_QML_READONLY_PROPERTY(bool, isRecordingPaused)
    Q_PROPERTY(double recordingProgressInSeconds READ recordingProgressInSeconds NOTIFY recordingProgressInSecondsChanged)
    ZK_CPP_CUSTOM_PROPERTY(double, recordingProgressInSeconds)
    ZK_QML_READONLY_PROPERTY(bool, isLoadingRecord)
    ZK_QML_READONLY_PROPERTY(int, loadingProgress)
    ZK_QML_READONLY_PROPERTY(QString, loadingFailReason)
    ZK_QML_READONLY_PROPERTY(bool, isFilteringRecord)
    Q_PROPERTY(bool isReplaying READ isReplaying NOTIFY isReplayingChanged)
    ZK_QML_READONLY_PROPERTY(bool, isMovingRecord)
    ZK_QML_READONLY_PROPERTY(bool, isStoppingRecord)
    ZK_QML_READONLY_PROPERTY(bool, isWaitingToFilterAgents)
    ZK_QML_READONLY_PROPERTY(bool, isDownloadingRecord)
    ZK_QML_READONLY_PROPERTY(int, exportingProgress)
    ZK_QML_READONLY_PROPERTY(RecorderRecord*, exportRecord)
    ZK_QML_READONLY_PROPERTY(bool, isCancelingExport)
    ZK_QML_READONLY_PROPERTY(bool, isImportingRecord)
    ZK_QML_READONLY_PROPERTY(int, importingProgress)
    ZK_QML_READONLY_PROPERTY(bool, isCancelingImport)
    Q_PROPERTY(QString recordFilters READ recordFilters WRITE setrecordFilters NOTIFY recordFiltersChanged)
    ZK_QML_READONLY_PROPERTY(bool, isVerbose)
    Q_PROPERTY(QString cassandraEndpoint READ cassandraEndpoint NOTIFY cassandraEndpointChanged)
    ZK_CPP_CUSTOM_PROPERTY(QString, cassandraEndpoint)
    Q_PROPERTY(QUrl cassandraEndPointUrl READ cassandraEndpointUrl NOTIFY cassandraEndpointUrlChanged)
    Q_PROPERTY(bool offlineMode READ offlineMode NOTIFY offlineModeChanged)
    // The embedded store's folder (the recorder's --database option), or empty.
    Q_PROPERTY(QString databaseFolder READ databaseFolder NOTIFY databaseFolderChanged)
    ZK_QML_READONLY_PROPERTY(bool, useCustomKeyspace)
    ZK_QML_READONLY_PROPERTY(QString, customKeyspace)
    ZK_QML_READONLY_PROPERTY(bool, useAuthentication)
    ZK_QML_READONLY_PROPERTY(QString, username)
    ZK_QML_READONLY_PROPERTY(QString, password)
    ZK_QML_READONLY_PROPERTY(bool, isRuvideviSecurityActivate)
    ZK_QML_READONLY_PROPERTY(QString, privateAgentCertificateFilePath)
    ZK_QML_READONLY_PROPERTY(QString, publicCertificatesDirectoryPath)
    // A random uuid without braces, drawn at construction and never changed: it names the instance
    // in its recorder and its module and begins the token of every call.
    ZK_CPP_READONLY_PROPERTY(QString, uuid)
    ZK_CPP_READONLY_PROPERTY(QString, agentInstanceUuid)
    // Nothing of this plug-in sets it: the command line that starts the recorder is its
    // encountered agent's.
    ZK_CPP_READONLY_PROPERTY(QString, defaultCommandLine)
    ZK_CPP_READONLY_PROPERTY(QString, filePathHint)

public:
    // Between the instance's uuid and the action word in the token of "record", "import" and "append".
    inline static const QString TOKEN_SEPARATOR = QStringLiteral("##");

    RecorderInstance(SystemView* systemView, SystemViewClassInstance* instance,
                     EncounteredAgentsOnHost* encounteredAgentsOnHost, EncounteredAgentInfo* encounteredAgentInfo,
                     const QString& executablePath, QObject* parent = nullptr);
    ~RecorderInstance() override;

    // The process id of the last recorder started on this machine by connectAgent, 0 when none.
    qint64 startedProcessId() const { return _startedProcessId; }
    QString name() const;
    AbstractZkCustomItemListModel* records() { return &_records; }
    QList<RecorderRecord*> recordList() const { return _records.toList(); }
    bool isReplaying() const { return _currentRecord && _currentRecord->isReplaying(); }
    QString recordFilters() const { return _recordFilters; }
    void setrecordFilters(const QString& filters);
    QUrl cassandraEndpointUrl() const;
    QString databaseFolder() const { return _databaseFolder; }
    // No record store: neither a database endpoint nor the embedded store's folder.
    bool offlineMode() const;
    QString recordProgressInput() const;
    QString replayProgressInput() const;

    void updateFromRunningAgentInfo(RunningAgentInfo* info);
    void resetOnDisconnect();
    void setloadingProgressPercent(int percent) { setloadingProgress(percent); }

    // Reactions to the recorder's replies (GUI thread).
    void updateRecords(const QString& recordsList);
    void updateContext(const QString& replayId, const QDateTime& replayStartDateTime, double replayDuration,
                       double replayProgress, double replaySpeed, bool replayIsRunning,
                       const QString& replayAllAgents, const QString& replayAgentsFilter, const QString& recordId);
    void recordingStarted(const QString& recordUuid);
    void recordLoaded(const QString& recordUuid, const QDateTime& startDateTime, double durationInSeconds,
                      const QString& agentsList);
    void recordLoadingFailed(const QString& recordUuid, const QString& reason);
    void updateReplayProgress(double seconds);
    void recordPaused();
    void recordMovedTo(double seconds);
    void recordFilterApplied();
    void receiveExport(const QString& recordUuid, int nextBucketId, const QString& nextUuid, const QString& content);
    void replayEnded();
    void getRecords(const QString& tags);

    // Reads at most maxLines CSV lines (line ends inside double quotes stay in their line); each line
    // keeps the end that ended it (a carriage return and line feed pair as a carriage return) and is
    // followed by one line feed. A line of more than maxLineBytes bytes, its end included, stops the
    // reading there: *lineTooLong is set, and what is returned ends before it.
    static QByteArray readCsvLines(QIODevice& file, int maxLines,
                                   qsizetype maxLineBytes = RecorderConstants::IMPORT_MAX_LINE_BYTES,
                                   bool* lineTooLong = nullptr);
    // The filter argument of "filter_replaying_agents": a JSON array of the names.
    static QString agentsFilterArgument(const QStringList& names);
    // Export into a chosen file (the dialog of downloadRecord hands its path here); not for QML.
    bool downloadRecordTo(RecorderRecord* record, const QString& path);

public Q_SLOTS:
    bool isRecorderNameAlreadyUsed(const QString& value);
    void updateName(const QString& value);
    void updateIsVerbose(bool value);
    void updateCassandraEndpoint(const QString& value);
    // The record store typed in the window: a folder (absolute, "~/..." or a file URL) becomes the
    // embedded store's --database option, anything else the --cassandra address; the other goes.
    void updateRecordStore(const QString& value);
    void updateUseCustomKeyspace(bool value);
    void updateCustomKeyspace(const QString& value);
    void updateUseAuthentication(bool value);
    void updateUsername(const QString& value);
    void updatePassword(const QString& value);
    void updateIsRuvideviSecurityActivate(bool value);
    void updatePrivateAgentCertificateFilePath(const QString& value);
    void updatePublicCertificatesDirectoryPath(const QString& value);
    void updateRecordFilters(const QString& filters);
    void updateTimestampedReplayMode(bool enabled);
    void updateFilePath(const QString& filePath);
    void connectAgent();
    void disconnectAgent();
    void startRecording();
    void stopRecording();
    void recordingStopped();
    void pauseRecording() const;
    void resumeRecording() const;
    void browseFileToLoad(const QString& hintPath);
    void loadRecord(RecorderRecord* record);
    void loadRecordFile(const QString& filePath);
    void loadRecordUrl(const QUrl& url);
    void recordCsvFileDropped(const QUrl& url);
    void unloadRecord(RecorderRecord* record);
    bool isRecordNameAlreadyUsed(const QString& name) const;
    void updateRecordName(RecorderRecord* record, const QString& name);
    void downloadRecord(RecorderRecord* record);
    void importRecord(const QUrl& filePath = QUrl());
    void continueImport(const QString& record_uuid);
    void stopExport();
    void stopImport();
    void deleteRecord(RecorderRecord* record);
    void playRecord(RecorderRecord* record);
    void pauseRecord(RecorderRecord* record);
    void stopRecord(RecorderRecord* record);
    void updateCurrentRecordTime(const QString& time);
    void moveCurrentRecordTime(double time);
    void beforeUpdateRecordAgentsFilter(RecorderRecord* record);
    void updateRecordAgentsFilter(RecorderRecord* record);
    void updateRecordSpeed(RecorderRecord* record, Speed* speed);
    void onEncounteredAgentsOnHostCreated(EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                          EncounteredAgentInfo* encounteredAgentInfo);

Q_SIGNALS:
    void nameChanged();
    void isReplayingChanged();
    void recordFiltersChanged();
    void cassandraEndpointUrlChanged();
    void offlineModeChanged();
    void databaseFolderChanged();
    void filePathSelectedForLoad(const QString& path);
    void confirmRecordDeletion(RecorderRecord* record);
    // An import stopped before its end: a file that cannot be read or taken, a recorder that refused
    // a block or cannot be reached (file, reason). Its progress closes as a completed import's does,
    // so the window tells it.
    void importFailed(const QString& path, const QString& reason);

private Q_SLOTS:
    void _updateIsRunnable();
    void _onRecordingTimeout();
    void _onImportTaskFinished();

private:
    // Calls a service of the running recorder; false (with the "Instance is off" warning) while off.
    bool _call(const char* service, omb_service_arg_t* arguments, const QString& token, bool checkOn = true) const;
    // True while on; otherwise the "Instance is off" warning for that service.
    bool _checkOn(const char* service) const;
    // Stores a text option (emitting its signal) and, when `written`, writes it into the command line.
    void _setdatabaseFolder(const QString& folder);
    void _updateTextOption(const QString& value, QString RecorderInstance::*member, void (RecorderInstance::*changed)(),
                           bool written, const QString& longName, const QString& shortName);
    QString _token() const { return _uuid; }
    void _getContext();
    void _getRecordFilters();
    void _unloadRecord(RecorderRecord* record);
    void _dropRecordFromFile();
    void _setRecordFromFile(RecorderRecord* record);
    bool _isRecordAgentsFilterChanged(RecorderRecord* record) const;
    QStringList _parseAgentsList(const QString& json) const;
    void _deleteAllRecords();
    void _moveLocally(RecorderRecord* record, double seconds);

    void _extractDataFromCommandLine(const QString& commandLine);
    // "host:port" of a database address ("tcp://" optional, port 9042 by default; an empty host
    // gives ":port"), or empty for an empty text.
    QString _parseCassandraEndpoint(const QString& text) const;
    void _updateCommandLineOptionWithArgument(const QString& longName, const QString& shortName, const QString& value);
    void _updateCommandLineOptionWithoutArgument(const QString& longName, const QString& shortName, bool enabled);
    void _restoreRuvideviSecurityCommandLineOptions();
    void _resetRuvideviSecurityCommandLineOptions();
    void _updateAgentCommandLine(const QString& commandLine);
    QString _commandLine() const;

    bool _openRecordFile(const QString& path);
    bool _writeToRecordFile(const QString& content);
    void _closeRecordFile(bool complete);
    void _callExport(const QString& recordUuid, int fromBucketId, const QString& fromUuid, bool withHeaders);
    void _startImportTask(const QString& recordUuid);

    const QString _executablePath;
    ZkCustomItemListModel<RecorderRecord> _records;
    QHash<QString, RecorderRecord*> _recordsByUuid;
    RecorderReplayContext _pendingReplayContext;
    QTimer _recordingTimer;
    QString _recordFilters;
    QString _databaseFolder;
    qint64 _startedProcessId = 0;

    // Export: written beside its target, renamed over it once complete.
    QSaveFile* _exportFile = nullptr;
    QString _exportTarget;

    // Import: the worker reads, the GUI thread keeps the state and makes the calls.
    QString _importFilePath;
    qint64 _importFilePosition = 0;
    bool _importHasMoreLines = false;
    bool _importIsFirstBlock = true;
    QString _importRecordUuid;
    QFutureWatcher<RecorderImportBlock>* _importWatcher = nullptr;
};
