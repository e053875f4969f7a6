// Recorder instance: construction, life cycle, starting and stopping the agent, the service calls,
// recording and the records list.
#include "recorderinstance.h"

#include <QDebug>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlEngine>
#include <QSet>
#include <QUuid>

#include "document/system/encounteredagentsonhost.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewinternalagentcontroller.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "global/host.h"
#include "recordercore.h"

using namespace RecorderConstants;

RecorderInstance::RecorderInstance(SystemView* systemView, SystemViewClassInstance* instance,
                                   EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                   EncounteredAgentInfo* encounteredAgentInfo, const QString& executablePath,
                                   QObject* parent)
    : QObject(parent)
    , _executablePath(executablePath)
{
    // Every progress value restarts this single-shot timer, so it fires only after 500 ms without
    // one, which _onRecordingTimeout takes as the end of the recording.
    _recordingTimer.setInterval(500);
    _recordingTimer.setSingleShot(true);
    connect(&_recordingTimer, &QTimer::timeout, this, &RecorderInstance::_onRecordingTimeout);
    // Keeps the QML engine from garbage-collecting the instance once QML has got hold of it; its
    // lifetime stays with the C++ side.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    setuuid(QUuid::createUuid().toString(QUuid::WithoutBraces));

    setsystemView(systemView);
    setinstance(instance);
    setencounteredAgentsOnHost(encounteredAgentsOnHost);
    setencounteredAgentInfo(encounteredAgentInfo);

    if (instance) {
        connect(instance, &SystemViewClassInstance::encounteredAgentsOnHostAttachedToArbeloCreated, this,
                &RecorderInstance::onEncounteredAgentsOnHostCreated);
        connect(instance, &SystemViewBaseInstance::nameChanged, this, &RecorderInstance::nameChanged);
    }
    // isReplaying depends on the current record, so its signal is sent when that record is
    // swapped. setcurrentRecord adds the other half, forwarding the signal of the record itself.
    connect(this, &RecorderInstance::currentRecordChanged, this, &RecorderInstance::isReplayingChanged);
    connect(this, &RecorderInstance::cassandraEndpointChanged, this, &RecorderInstance::_updateIsRunnable);
    if (encounteredAgentsOnHost)
        connect(encounteredAgentsOnHost, &EncounteredAgentsOnHost::isAttachedToArbeloChanged, this,
                &RecorderInstance::_updateIsRunnable);
    if (encounteredAgentInfo) {
        connect(encounteredAgentInfo, &EncounteredAgentInfo::canBeLaunchedChanged, this,
                &RecorderInstance::_updateIsRunnable);
        // The fields are set directly and not through setrecordFilters and setcurrentFilePath,
        // which would write the values just read back to the module data and emit signals.
        _recordFilters = RecorderModuleData::instance()->getFilters(encounteredAgentInfo->uuid());
        _currentFilePath = RecorderModuleData::instance()->getFilePath(encounteredAgentInfo->uuid());
    }
    _updateIsRunnable();
    _extractDataFromCommandLine(_commandLine());
}

RecorderInstance::~RecorderInstance()
{
    _recordingTimer.stop();
    // An export under way ends with the instance: the file it was writing is dropped and the one
    // that was there is kept.
    _closeRecordFile(false);
    if (_importWatcher) {
        // The worker only reads a file: let it end, its result goes nowhere.
        _importWatcher->disconnect(this);
        // Blocks until the worker has ended. The watcher was disconnected just before, so its
        // finished signal cannot reach an instance that is being destroyed.
        _importWatcher->waitForFinished();
        delete _importWatcher;
        _importWatcher = nullptr;
    }
    disconnect(this, &RecorderInstance::currentRecordChanged, this, &RecorderInstance::isReplayingChanged);
    if (_instance)
        disconnect(_instance, nullptr, this, nullptr);
    if (_encounteredAgentsOnHost)
        disconnect(_encounteredAgentsOnHost, nullptr, this, nullptr);
    if (_encounteredAgentInfo)
        disconnect(_encounteredAgentInfo, nullptr, this, nullptr);
    if (_recordFromFile) {
        RecorderRecord* record = _recordFromFile;
        setrecordFromFile(nullptr);
        // A record that is also in the list is deleted with the list below; scheduling it here as
        // well would delete it twice.
        if (!_recordsByUuid.values().contains(record))
            record->deleteLater();
    }
    // Deleting the list may destroy the current record. Without this, its destroyed signal would
    // call _oncurrentRecordDestroyed in the middle of the destructor.
    if (_currentRecord)
        disconnect(_currentRecord, nullptr, this, nullptr);
    _recordsByUuid.clear();
    _records.deleteAllItems();
}

QString RecorderInstance::name() const
{
    return _instance ? _instance->name() : QString();
}

// Built from the uuid made in the constructor, not from the agent's, so the input name stays the
// same when another agent process takes over. The form is the uuid, "#", then "record_progress".
QString RecorderInstance::recordProgressInput() const
{
    return _uuid + INPUT_SEPARATOR + RECORD_PROGRESS_OUTPUT;
}

QString RecorderInstance::replayProgressInput() const
{
    return _uuid + INPUT_SEPARATOR + REPLAY_PROGRESS_OUTPUT;
}

QString RecorderInstance::_commandLine() const
{
    return _encounteredAgentInfo ? _encounteredAgentInfo->commandLine() : QString();
}

// Offline means that neither a database endpoint nor an embedded store folder is set; one of them
// is enough to leave this mode. getRecords then asks for nothing.
bool RecorderInstance::offlineMode() const
{
    return _cassandraEndpoint.isEmpty() && _databaseFolder.isEmpty();
}

// The two conditions match the two ways connectAgent can start the agent: as a local process, or
// through the launcher of its host.
void RecorderInstance::_updateIsRunnable()
{
    setisRunnable((_encounteredAgentsOnHost && _encounteredAgentsOnHost->isAttachedToArbelo())
                  || (_encounteredAgentInfo && _encounteredAgentInfo->canBeLaunched()));
}

void RecorderInstance::setisOn(bool on)
{
    if (_isOn == on)
        return;
    _isOn = on;
    // The recording flags are lowered before isOnChanged is emitted, so a listener never sees an
    // instance that is off and still recording.
    if (!on) {
        _recordingTimer.stop();
        setisRecording(false);
        setisRecordingPaused(false);
    }
    Q_EMIT isOnChanged();
}

// Single entry for the agent coming and going: null, or an info with an empty uuid, means off. The
// uuid must be set before the requests below, because _call uses it as the target and refuses to
// call without it.
void RecorderInstance::updateFromRunningAgentInfo(RunningAgentInfo* info)
{
    setrunningAgentInfo(info);
    setagentInstanceUuid(info ? info->agentUuid() : QString());
    setisOn(!_agentInstanceUuid.isEmpty());
    if (_isOn) {
        _getRecordFilters();
        // The records are requested before the context, which may name one of them. If the context
        // is handled first all the same, updateContext keeps it until updateRecords has filled the
        // list.
        getRecords(QString());
        _getContext();
    } else {
        resetOnDisconnect();
    }
}

// The index and the current and exported pointers are cleared before the items are deleted, so
// nothing is left pointing at a freed record. A record replayed from a file is not in the list and
// can stay current.
void RecorderInstance::_deleteAllRecords()
{
    _recordsByUuid.clear();
    if (_currentRecord && _records.contains(_currentRecord))
        setcurrentRecord(nullptr);
    if (_exportRecord && _records.contains(_exportRecord))
        setexportRecord(nullptr);
    _records.deleteAllItems();
}

void RecorderInstance::resetOnDisconnect()
{
    _deleteAllRecords();
    // A context kept from the former agent must not be applied to the list of the next one.
    _pendingReplayContext.reset();
    setisOn(false);
    // The clock goes back to zero without counting as a progress value (which would show the
    // recorder recording again, at 00:00:00, with nothing to end that).
    _recordingTimer.stop();
    if (!zkPropertyEquals(_recordingProgressInSeconds, 0.0)) {
        _recordingProgressInSeconds = 0.0;
        Q_EMIT recordingProgressInSecondsChanged();
    }
    setisRecording(false);
    setisRecordingPaused(false);
    // The records of the list are gone by now, so what can still be current is a record replayed
    // from a file. It is unloaded here and deleted by _dropRecordFromFile at the end.
    if (_currentRecord) {
        _currentRecord->unload();
        setcurrentRecord(nullptr);
    }
    setisLoadingRecord(false);
    setloadingProgress(0);
    setisImportingRecord(false);
    setimportingProgress(0);
    setisCancelingImport(false);
    _importHasMoreLines = false;
    setisStoppingRecord(false);
    setisMovingRecord(false);
    setisFilteringRecord(false);
    setisCancelingExport(false);
    setexportingProgress(0);
    setexportRecord(nullptr);
    _closeRecordFile(false);
    setisDownloadingRecord(false);
    _dropRecordFromFile();
}

void RecorderInstance::onEncounteredAgentsOnHostCreated(EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                                        EncounteredAgentInfo* encounteredAgentInfo)
{
    if (!encounteredAgentsOnHost || !encounteredAgentInfo) {
        qWarning() << "Recorder: a host record without its command line is ignored";
        return;
    }
    if (_encounteredAgentsOnHost)
        disconnect(_encounteredAgentsOnHost, nullptr, this, SLOT(_updateIsRunnable()));
    if (_encounteredAgentInfo)
        disconnect(_encounteredAgentInfo, nullptr, this, SLOT(_updateIsRunnable()));
    setencounteredAgentsOnHost(encounteredAgentsOnHost);
    setencounteredAgentInfo(encounteredAgentInfo);
    // The constructor may already have connected these same objects. Qt::UniqueConnection avoids a
    // second connection, which would run the slot twice for each change.
    connect(encounteredAgentsOnHost, &EncounteredAgentsOnHost::isAttachedToArbeloChanged, this,
            &RecorderInstance::_updateIsRunnable, Qt::UniqueConnection);
    connect(encounteredAgentInfo, &EncounteredAgentInfo::canBeLaunchedChanged, this,
            &RecorderInstance::_updateIsRunnable, Qt::UniqueConnection);
    _updateIsRunnable();
    _extractDataFromCommandLine(encounteredAgentInfo->commandLine());
    if (!_recordFilters.isEmpty()) {
        _recordFilters.clear();
        // The empty value removes the entry kept under the new record's uuid, so the cleared
        // filters do not come back when the document is loaded again. The file path is left as it
        // is.
        RecorderModuleData::instance()->updateFilters(encounteredAgentInfo->uuid(), QString());
        Q_EMIT recordFiltersChanged();
    }
}

// Only asks for a start and leaves isOn alone; that changes in updateFromRunningAgentInfo once the
// agent is known to run. An agent on the attached host is started here as a process, any other is
// requested from the launcher of its host.
void RecorderInstance::connectAgent()
{
    if (_isOn)
        return;
    if (!_encounteredAgentsOnHost || !_encounteredAgentInfo || _commandLine().trimmed().isEmpty()) {
        qWarning() << "Recorder: no command line to start" << name();
        return;
    }
    if (_encounteredAgentsOnHost->isAttachedToArbelo()) {
        // splitCommand respects double quotes, so a program path with spaces stays one word: "/a
        // b/rec" --name x gives three words. The first one is taken off as the program, the rest
        // are its arguments.
        QStringList words = QProcess::splitCommand(_commandLine());
        if (words.isEmpty()) {
            qWarning() << "Recorder: no program in the command line of" << name();
            return;
        }
        const QString program = words.takeFirst();
        if (!QFileInfo::exists(program)) {
            qCritical().noquote() << QStringLiteral("\"%1\"").arg(program) << "not found.";
            return;
        }
        // A document names the program: only the agents shipped with the editor start from it.
        if (!SystemViewInternalAgentController::isTrustedAgentProgram(program)) {
            qCritical().noquote() << "Recorder: refusing to start" << QStringLiteral("\"%1\"").arg(program)
                                  << "locally: it is not an agent of the folder"
                                  << SystemViewInternalAgentController::trustedAgentsFolder();
            return;
        }
        if (ArbeloUtils::hasUnknownSecrets(_commandLine())) {
            qCritical().noquote() << "Recorder: the database password of" << name() << "is not known";
            return;
        }
        qDebug().noquote() << "Start agent instance locally with command line"
                           << QStringLiteral("\"%1\"").arg(recorderMaskedCommandLine(_commandLine()));
        // The password leaves the arguments for the environment (other users can read arguments).
        if (!SystemViewInternalAgentController::startDetached(
                program, words, {{QStringLiteral("--") + RECORDER_PASSWORD_LONG_OPTION_NAME, RECORDER_PASSWORD_VARIABLE}}, &_startedProcessId))
            qCritical().noquote() << "Recorder: cannot start" << QStringLiteral("\"%1\"").arg(program);
        return;
    }
    Host* host = _encounteredAgentsOnHost->host();
    // The start is only announced, with no result to read here. When the host has no launcher or
    // the agent cannot be launched, the method ends without a message.
    if (host && host->hasLauncher() && _encounteredAgentInfo->canBeLaunched())
        Q_EMIT SystemDocumentHandler::instance()->startAgentRequested(_encounteredAgentInfo);
}

// Only asks the class instance to turn the agent off. The state here stays as it is until
// updateFromRunningAgentInfo is called without an agent.
void RecorderInstance::disconnectAgent()
{
    if (_runningAgentInfo && _instance)
        _instance->turnOff(_runningAgentInfo);
}

// --- Service calls ---------------------------------------------------------------------------

bool RecorderInstance::_checkOn(const char* service) const
{
    if (_isOn)
        return true;
    qWarning().noquote() << QStringLiteral("Instance is off. Can not call service '%1'").arg(QString::fromLatin1(service));
    return false;
}

// Takes over the argument list: it is destroyed on each way out, so the caller must not use or
// free it afterwards. With checkOn false, the call goes out even while isOn is false, but it still
// needs an agent uuid. True means that the call was sent, not that the recorder has done the work.
bool RecorderInstance::_call(const char* service, omb_service_arg_t* arguments, const QString& token,
                             bool checkOn) const
{
    if ((checkOn && !_isOn) || _agentInstanceUuid.isEmpty()) {
        qWarning().noquote() << QStringLiteral("Instance is off. Can not call service '%1'")
                                    .arg(QString::fromLatin1(service));
        omb_service_args_destroy(&arguments);
        return false;
    }
    const QByteArray target = _agentInstanceUuid.toUtf8();
    // The bytes are held in local variables because the call below gets bare pointers into them; a
    // temporary would be gone too early. A null token is passed as no token at all, while an empty
    // but non-null one is passed as an empty string.
    const QByteArray tokenBytes = token.toUtf8();
    const omb_result_t result =
        omb_service_call(target.constData(), service, arguments ? &arguments : nullptr,
                         token.isNull() ? nullptr : tokenBytes.constData());
    if (arguments)
        omb_service_args_destroy(&arguments);
    if (result != OMB_SUCCESS) {
        qWarning().noquote() << QStringLiteral("Recorder: the call of '%1' on %2 failed")
                                    .arg(QString::fromLatin1(service), name());
        return false;
    }
    return true;
}

namespace {
// The caller owns the returned list and normally hands it straight to _call, which destroys it.
// The order of the values is the order of the service's arguments.
omb_service_arg_t* stringArgs(std::initializer_list<QString> values)
{
    omb_service_arg_t* list = nullptr;
    for (const QString& value : values)
        omb_service_args_add_string(&list, value.toUtf8().constData());
    return list;
}
} // namespace

// Returns nothing: the list is handled in updateRecords. Without a store there is no list to ask
// for, so offline mode ends here without a warning.
void RecorderInstance::getRecords(const QString& tags)
{
    if (offlineMode())
        return;
    _call("get_records", stringArgs({tags}), _token());
}

// Also requested in offline mode, unlike the records, since a context can describe a replayed file
// that no store knows.
void RecorderInstance::_getContext()
{
    _call("get_context", nullptr, _token());
}

void RecorderInstance::_getRecordFilters()
{
    _call("get_record_filters", nullptr, _token());
}

// Only sends the filters to the recorder. The value held here and the one in the document change
// through setrecordFilters.
void RecorderInstance::updateRecordFilters(const QString& filters)
{
    _call("set_record_filters", stringArgs({filters}), _token());
}

// The counterpart of updateRecordFilters: it keeps the value and saves it under the uuid of the
// command line's record, but sends nothing to the recorder, so the two cannot call each other in a
// loop.
void RecorderInstance::setrecordFilters(const QString& filters)
{
    if (_recordFilters == filters)
        return;
    _recordFilters = filters;
    if (_encounteredAgentInfo)
        RecorderModuleData::instance()->updateFilters(_encounteredAgentInfo->uuid(), filters);
    Q_EMIT recordFiltersChanged();
}

// --- Recording -------------------------------------------------------------------------------

void RecorderInstance::startRecording()
{
    if (!_checkOn("record"))
        return;
    if (_currentRecord) {
        // The pointer is copied because the calls below can change _currentRecord. It stays usable
        // for the comparisons, as _dropRecordFromFile deletes the record later and not at once.
        RecorderRecord* record = _currentRecord;
        _unloadRecord(record);
        if (record == _recordFromFile)
            _dropRecordFromFile();
        if (_currentRecord == record)
            setcurrentRecord(nullptr);
    }
    setisRecordingPaused(false);
    // The name is precise to the second only, so two recordings can share it; records are told
    // apart by uuid. Its slashes and colons are not valid in file names, and validFileName turns
    // them into underscores.
    const QString name = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy - hh:mm:ss"));
    _call("record", stringArgs({name, QString(), QString()}), _uuid + TOKEN_SEPARATOR + QStringLiteral("record"));
}

void RecorderInstance::stopRecording()
{
    // Lowered before the recorder has answered. A changed progress value that arrives after this
    // raises isRecording again, until recordingStopped or the timeout ends it.
    setisRecording(false);
    setisRecordingPaused(false);
    _call("stop_recording", nullptr, _token());
}

void RecorderInstance::pauseRecording() const
{
    if (!_checkOn("pause_record"))
        return;
    if (!_isRecording) {
        qWarning() << "Instance is not recording. Can not call service 'pause_record'";
        return;
    }
    // The paused state follows from the progress values: the recorder repeats the last one.
    _call("pause_record", nullptr, QString());
}

void RecorderInstance::resumeRecording() const
{
    if (!_checkOn("resume_record"))
        return;
    if (!_isRecording) {
        qWarning() << "Instance is not recording. Can not call service 'resume_record'";
        return;
    }
    _call("resume_record", nullptr, QString());
}

// Derives the recording state from the stream of progress values. With 1.0, 1.5, 1.5 the second
// value means recording and the repeated one means paused; a later 2.0 means recording again. A
// repeated 0 does not count as a pause. Each value, repeated or not, restarts the 500 ms timer, so
// a paused recorder that keeps sending stays in recording.
void RecorderInstance::setrecordingProgressInSeconds(double seconds)
{
    if (!zkPropertyEquals(seconds, _recordingProgressInSeconds)) {
        _recordingProgressInSeconds = seconds;
        Q_EMIT recordingProgressInSecondsChanged();
        setisRecording(true);
        setisRecordingPaused(false);
    } else if (seconds > 0 && !_isRecordingPaused) {
        setisRecordingPaused(true);
    }
    _recordingTimer.start();
}

// No progress for 500 ms ends the recording even if no stop was announced, as when the recorder
// hangs. The list is requested again because a new record may be in it. The last progress value is
// kept.
void RecorderInstance::_onRecordingTimeout()
{
    setisRecording(false);
    setisRecordingPaused(false);
    getRecords(QString());
}

void RecorderInstance::recordingStopped()
{
    getRecords(QString());
    _recordingTimer.stop();
    setrecordingProgressInSeconds(0.0);
    // These two lines must follow the reset of the progress: going from a non-zero value to 0.0
    // counts as a change in setrecordingProgressInSeconds, which sets isRecording to true.
    setisRecording(false);
    setisRecordingPaused(false);
}

void RecorderInstance::recordingStarted(const QString& recordUuid)
{
    Q_UNUSED(recordUuid)
    setisRecording(true);
}

// --- Records -----------------------------------------------------------------------------------

void RecorderInstance::updateRecords(const QString& recordsList)
{
    // A context kept for the records it names: applied once they are known; dropped when the
    // list is still empty (it would otherwise wait on, and load a record later nobody asked for).
    auto applyPending = [this] {
        if (!_pendingReplayContext.replayId.isEmpty()) {
            // Copied and reset before it is applied, because updateContext can fill
            // _pendingReplayContext itself and a later reset would wipe that.
            const RecorderReplayContext context = _pendingReplayContext;
            _pendingReplayContext.reset();
            if (_records.toList().isEmpty()) {
                qDebug() << "Recorder: the replay context of" << context.replayId << "names no record of"
                         << name() << ", dropped";
                setisCancelingImport(false);
                return;
            }
            updateContext(context.replayId, context.replayStartDateTime, context.replayDuration,
                          context.replayProgress, context.replaySpeed, context.replayIsRunning,
                          context.replayAllAgents, context.replayAgentsFilter, QString());
        }
        setisCancelingImport(false);
    };
    if (recordsList.isEmpty()) {
        _deleteAllRecords();
        applyPending();
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(recordsList.toUtf8(), &error);
    // A list that cannot be read is treated like an empty one: all records go, with a warning.
    // Keeping the old ones would show records that the recorder has not confirmed.
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        _deleteAllRecords();
        if (error.error != QJsonParseError::NoError)
            qWarning() << "An error occured while parsing the records list json :" << error.errorString();
        else
            qWarning() << "Invalid JSON: JSON must define an array of records";
        applyPending();
        return;
    }
    static const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");
    QSet<QString> seen;
    QList<RecorderRecord*> created;
    for (const QJsonValue& value : document.array()) {
        if (!value.isObject())
            continue;
        const QJsonObject object = value.toObject();
        const QString uuid = object.value(QStringLiteral("uuid")).toString();
        if (uuid.isEmpty())
            continue;
        seen.insert(uuid);
        const QString name = object.value(QStringLiteral("name")).toString();
        const qint64 durationUs = object.value(QStringLiteral("duration_us")).toInteger(0);
        const QString endText = object.value(QStringLiteral("end_date")).toString().trimmed();
        // A record without an end date gets an invalid QDateTime, which means no known end.
        const QDateTime end = endText.isEmpty() ? QDateTime() : QDateTime::fromString(endText, format);
        // A known record is updated in place, never replaced, so the current record, the exported
        // one and the views keep valid pointers. Its start date is not read again. A duration_us
        // of 2500000 becomes 2.5 seconds.
        if (RecorderRecord* record = _recordsByUuid.value(uuid)) {
            record->setname(name);
            record->setendDateTime(end);
            record->setdurationInSeconds(double(durationUs) / 1000000.0);
            continue;
        }
        const QDateTime start = QDateTime::fromString(object.value(QStringLiteral("start_date")).toString(), format);
        auto* record = new RecorderRecord(uuid, name, start, end, durationUs);
        created.append(record);
        // Indexed at once, so a uuid that occurs twice in the same array updates the record just
        // created instead of adding another.
        _recordsByUuid.insert(uuid, record);
    }
    QList<RecorderRecord*> removed;
    // The new records are not in _records yet, so only the former ones are checked against the
    // uuids received. Those that are missing are first unloaded and released as current and
    // exported record, and deleted in the loop after this one.
    for (RecorderRecord* record : _records.toList()) {
        if (seen.contains(record->uuid()))
            continue;
        _recordsByUuid.remove(record->uuid());
        removed.append(record);
        if (record->isLoaded())
            record->unload();
        if (record == _currentRecord)
            setcurrentRecord(nullptr);
        if (record == _exportRecord)
            setexportRecord(nullptr);
    }
    for (RecorderRecord* record : removed) {
        // Taken out of the model before the delete, so that no view can read a freed record.
        _records.remove(record);
        delete record;
    }
    _records.appendRows(created);
    // Comes last because updateContext looks the record up in _recordsByUuid and needs a list that
    // is filled.
    applyPending();
}

// Text that is empty, malformed or not an array gives an empty list. Elements that are not strings
// are kept as empty names, so ["a", 3] gives "a" and "".
QStringList RecorderInstance::_parseAgentsList(const QString& json) const
{
    if (json.isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning() << "An error occured while parsing the agents list json :" << error.errorString();
        return {};
    }
    if (!document.isArray()) {
        qWarning() << "Invalid JSON: JSON must define an array of agents";
        return {};
    }
    QStringList names;
    for (const QJsonValue& value : document.array())
        names.append(value.toString());
    return names;
}

// The form of replayId decides. Empty means no replay, and a recordId then means that a recording
// is under way. A uuid names a record of the list. Anything else is taken as a file being
// replayed, for which a record is made here.
void RecorderInstance::updateContext(const QString& replayId, const QDateTime& replayStartDateTime,
                                     double replayDuration, double replayProgress, double replaySpeed,
                                     bool replayIsRunning, const QString& replayAllAgents,
                                     const QString& replayAgentsFilter, const QString& recordId)
{
    if (replayId.isEmpty()) {
        if (!recordId.isEmpty())
            setisRecording(true);
        return;
    }
    if (ArbeloUtils::isAUuid(replayId)) {
        // With no records known yet, the context waits for updateRecords, which calls this method
        // again. Only the latest one is kept. An unknown uuid in a filled list is not kept but
        // reported.
        if (_records.toList().isEmpty()) {
            _pendingReplayContext = {replayId,        replayStartDateTime, replayDuration,  replayProgress,
                                     replaySpeed,     replayIsRunning,     replayAllAgents, replayAgentsFilter};
            return;
        }
        RecorderRecord* record = _recordsByUuid.value(replayId);
        if (!record) {
            qWarning() << Q_FUNC_INFO << "unknown record id" << replayId << _recordsByUuid.keys();
            return;
        }
        // The replay state is set before the record becomes current, so listeners of
        // currentRecordChanged already find the right progress, speed and agents.
        record->updateReplayContext(replayProgress, replaySpeed, replayIsRunning, _parseAgentsList(replayAllAgents),
                                    _parseAgentsList(replayAgentsFilter));
        setcurrentRecord(record);
        return;
    }
    // The record of the file replayed before goes; it stays current until the new one takes its
    // place, in one change.
    if (RecorderRecord* previous = _recordFromFile) {
        setrecordFromFile(nullptr);
        // Must be deleteLater and not delete: the previous record can still be the current one,
        // and setcurrentRecord below disconnects and unloads it.
        previous->deleteLater();
    }
    // The identifier also serves as the name. The duration is bounded before the casts, so NaN
    // counts as 0; 2.5 seconds puts the end 2500 ms after the start and gives 2500000
    // microseconds.
    auto* record = new RecorderRecord(replayId, replayId, replayStartDateTime,
                                      replayStartDateTime.addMSecs(qint64(recorderBoundedSeconds(replayDuration) * 1000.0)),
                                      qint64(recorderBoundedSeconds(replayDuration) * 1000000.0));
    record->updateReplayContext(replayProgress, replaySpeed, replayIsRunning, _parseAgentsList(replayAllAgents),
                                _parseAgentsList(replayAgentsFilter));
    _setRecordFromFile(record);
    setcurrentRecord(record);
}

// Unloads the former record but does not delete it; that is up to the callers. The former record
// is disconnected before it is unloaded, so that its own changes are not forwarded during the
// swap, and the single currentRecordChanged at the end announces the result.
void RecorderInstance::setcurrentRecord(RecorderRecord* record)
{
    if (record == _currentRecord)
        return;
    if (_currentRecord) {
        disconnect(_currentRecord, &RecorderRecord::isReplayingChanged, this, &RecorderInstance::isReplayingChanged);
        disconnect(_currentRecord, SIGNAL(destroyed(QObject*)), this, SLOT(_oncurrentRecordDestroyed(QObject*)));
        _currentRecord->unload();
    }
    _currentRecord = record;
    if (record) {
        connect(record, &RecorderRecord::isReplayingChanged, this, &RecorderInstance::isReplayingChanged);
        connect(record, SIGNAL(destroyed(QObject*)), this, SLOT(_oncurrentRecordDestroyed(QObject*)));
    }
    Q_EMIT currentRecordChanged();
}

void RecorderInstance::_setRecordFromFile(RecorderRecord* record)
{
    setrecordFromFile(record);
}

void RecorderInstance::_dropRecordFromFile()
{
    if (!_recordFromFile)
        return;
    RecorderRecord* record = _recordFromFile;
    setrecordFromFile(nullptr);
    // Releasing the record as current also unloads it, so this has to come before its deletion is
    // scheduled.
    if (record == _currentRecord)
        setcurrentRecord(nullptr);
    record->deleteLater();
}

// Compares exactly, case included, and looks only at the records of the list, not at one replayed
// from a file.
bool RecorderInstance::isRecordNameAlreadyUsed(const QString& name) const
{
    for (RecorderRecord* record : _records.toList()) {
        if (record->name() == name)
            return true;
    }
    return false;
}

void RecorderInstance::updateRecordName(RecorderRecord* record, const QString& name)
{
    if (!record) {
        qWarning() << "Recorder: no record to rename";
        return;
    }
    if (!_checkOn("rename"))
        return;
    if (record->name() == name)
        return;
    // The new name shows at once, without waiting for the recorder. If the call fails, the next
    // updateRecords puts the recorder's own name back. Names already in use are not refused here;
    // isRecordNameAlreadyUsed is there for the caller to ask first.
    record->setname(name);
    _call("rename", stringArgs({record->uuid(), name}), _token());
}

void RecorderInstance::deleteRecord(RecorderRecord* record)
{
    if (!record) {
        qWarning() << "Recorder: no record to delete";
        return;
    }
    if (!_checkOn("delete"))
        return;
    // The uuid is copied first, as it is still needed for the call and the index after the unload.
    // The record is removed here whatever the call returns; if the recorder still has it, the next
    // updateRecords creates it again.
    const QString uuid = record->uuid();
    _unloadRecord(record);
    _call("delete", stringArgs({uuid}), _token());
    // The current and the exported record follow its deletion.
    _recordsByUuid.remove(uuid);
    _records.remove(record);
    record->deleteLater();
}

void RecorderInstance::setcurrentFilePath(const QString& path)
{
    if (path == _currentFilePath)
        return;
    _currentFilePath = path;
    // Without a command line record there is no key to save under, so the path then lives only in
    // this object. An empty path removes the saved entry.
    if (_encounteredAgentInfo)
        RecorderModuleData::instance()->updateFilePath(_encounteredAgentInfo->uuid(), path);
    Q_EMIT currentFilePathChanged();
}
