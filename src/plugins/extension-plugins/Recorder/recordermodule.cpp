/*
 * Keeps one Recorder for each recorder class instance of the current system view and carries the
 * replies of the recorder agents to the right RecorderInstance. A change of view or document
 * empties the list and rebuilds it, while single registrations add or remove one entry. Replies
 * enter through route, which checks the sender; _dispatch then turns them into signals, and slots
 * of this same object look up the instance by uuid and call it. The uuid table, the relay
 * registration and the progress inputs are set up together and must be taken down together.
 */
#include "recordermodule.h"

#include <QDebug>
#include <QQmlEngine>


#include "document/system/class.h"
#include "document/system/library.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/reservedagentandtoolfamilies.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"
#include "recordercore.h"
#include "recorderinstance.h"
#include "systemview/systemviewmanager.h"

// Connects the reply signals first, then attaches to the relay, and only then builds the
// recorders, so an early reply already finds its slot.
RecorderModule::RecorderModule(const QString& recorderExecutablePath, QObject* parent)
    : SystemViewArbeloModule(parent)
    , _recorderExecutablePath(recorderExecutablePath)
{
    // Keeps the QML engine from deleting the module through garbage collection when it is handed
    // to QML.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    _sortedRecorders.setSourceModel(&_recorders);
    connect(this, &SystemViewArbeloModule::currentSystemViewChanged, this, &RecorderModule::_onCurrentSystemViewChanged);
    _connectReplySignals();
    // The reply services exist before the first call to a recorder goes out.
    RecorderReplyRelay::instance()->attach(this);
    _resetModule();
}

// Ties each reply signal to a slot of the same object. _dispatch only emits, so a new kind of
// reply needs a branch there and a connection here.
void RecorderModule::_connectReplySignals()
{
    connect(this, &RecorderModule::contextReceived, this, &RecorderModule::_onContextReceived);
    connect(this, &RecorderModule::recordsReceived, this, &RecorderModule::_onRecordsReceived);
    connect(this, &RecorderModule::recordingStoppedReceived, this, &RecorderModule::_onRecordingStoppedReceived);
    connect(this, &RecorderModule::recordFiltersReceived, this, &RecorderModule::_onRecordFiltersReceived);
    connect(this, &RecorderModule::recordingIsStarted, this, &RecorderModule::_onRecordingIsStarted);
    connect(this, &RecorderModule::recordingProgressReceived, this, &RecorderModule::_onRecordingProgressReceived);
    connect(this, &RecorderModule::loadingProgess, this, &RecorderModule::_onLoadingProgess);
    connect(this, &RecorderModule::recordLoaded, this, &RecorderModule::_onRecordLoaded);
    connect(this, &RecorderModule::recordLoadingFailed, this, &RecorderModule::_onRecordLoadingFailed);
    connect(this, &RecorderModule::replayProgressReceived, this, &RecorderModule::_onReplayProgressReceived);
    connect(this, &RecorderModule::recordPaused, this, &RecorderModule::_onRecordPaused);
    connect(this, &RecorderModule::recordMovedTo, this, &RecorderModule::_onRecordMovedTo);
    connect(this, &RecorderModule::recordFilterApplied, this, &RecorderModule::_onRecordFilterApplied);
    connect(this, &RecorderModule::exportReceived, this, &RecorderModule::_onExportReceived);
    connect(this, &RecorderModule::importReceived, this, &RecorderModule::_onImportReceived);
    connect(this, &RecorderModule::replayEnded, this, &RecorderModule::_onReplayEnded);
}

// The view signal is cut first so that a view change during teardown cannot rebuild the list; the
// relay is detached before the recorders go.
RecorderModule::~RecorderModule()
{
    disconnect(this, &SystemViewArbeloModule::currentSystemViewChanged, this,
               &RecorderModule::_onCurrentSystemViewChanged);
    RecorderReplyRelay::instance()->detach(this);
    _clearRecorders();
}

// Follows the destruction of the current recorder so that the pointer does not outlive the object.
void RecorderModule::setcurrentRecorder(RecorderInstance* recorder)
{
    if (recorder == _currentRecorder)
        return;
    // Without this, the later destruction of the former recorder would reset the pointer to the
    // new one.
    if (_currentRecorder)
        disconnect(_currentRecorder, &QObject::destroyed, this, &RecorderModule::_oncurrentRecorderDestroyed);
    _currentRecorder = recorder;
    if (recorder)
        connect(recorder, &QObject::destroyed, this, &RecorderModule::_oncurrentRecorderDestroyed);
    Q_EMIT currentRecorderChanged();
}

// The argument is left unused; clearing the pointer and telling listeners is all that is needed.
void RecorderModule::_oncurrentRecorderDestroyed(QObject*)
{
    _currentRecorder = nullptr;
    Q_EMIT currentRecorderChanged();
}

// The uuid of the class decides, not the name of the instance. Null and other kinds of instance
// give false, because qobject_cast then returns null.
bool RecorderModule::_isRecorderClassInstance(SystemViewBaseInstance* instance)
{
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    return classInstance && classInstance->classObject()
           && classInstance->classObject()->uuid() == ReservedAgentAndToolFamilies::RECORDER_CLASS_UUID;
}

// The base class handles the change first. Without a document nothing is rebuilt here.
void RecorderModule::onSystemDocumentChanged()
{
    SystemViewArbeloModule::onSystemDocumentChanged();
    if (SystemDocumentHandler::instance()->document())
        _resetModule();
}

void RecorderModule::onSystemViewBaseInstanceRegistered(SystemViewBaseInstance* newInstance)
{
    // The static_cast relies on the check just made, which has already cast the same pointer to
    // this type.
    if (_isRecorderClassInstance(newInstance))
        _createAndRegisterRecorder(static_cast<SystemViewClassInstance*>(newInstance));
}

void RecorderModule::onSystemViewBaseInstanceUnregistered(SystemViewBaseInstance* newInstance)
{
    if (_isRecorderClassInstance(newInstance))
        _removeRecorder(static_cast<SystemViewClassInstance*>(newInstance));
}

void RecorderModule::_onCurrentSystemViewChanged()
{
    _resetModule();
}

// Starts from an empty list each time, so it can be called repeatedly without duplicates. With no
// current view the list simply stays empty.
void RecorderModule::_resetModule()
{
    _clearRecorders();
    if (!currentSystemView())
        return;
    for (SystemViewClassInstance* instance : currentSystemView()->getAllClassInstances()) {
        if (_isRecorderClassInstance(instance))
            _createAndRegisterRecorder(instance);
    }
}

// Works in three steps: undo the registrations while the recorders still exist, empty the table
// and the model, then delete the objects.
void RecorderModule::_clearRecorders()
{
    qDebug() << "Cleaning all recorders ...";
    for (Recorder* recorder : _recorders.toList())
        _clearRecorder(recorder);
    _recordersByClassInstance.clear();
    // Copied before the model is cleared, since the pointers are needed afterwards; deleting last
    // means the model holds no row for a deleted recorder.
    const QList<Recorder*> recorders = _recorders.toList();
    _recorders.clear();
    qDeleteAll(recorders);
}

// Undoes what _onRecorderInstanceCreated did for each instance. The Recorder itself is left alive;
// the callers delete it.
void RecorderModule::_clearRecorder(Recorder* recorder)
{
    for (RecorderInstance* instance : recorder->instanceList()) {
        _stopTellingFailures(instance);
        _recorderInstancesById.remove(instance->uuid());
        RecorderReplyRelay::instance()->unregisterInstance(instance->uuid());
        _removeRecorderInputsAndMappings(instance);
    }
}

// Builds the Recorder of one class instance and makes it known to the table and the model. A
// second call for the same instance is refused with a warning.
void RecorderModule::_createAndRegisterRecorder(SystemViewClassInstance* classInstance)
{
    if (_recordersByClassInstance.contains(classInstance)) {
        qWarning() << "Instance" << classInstance->name() << "is already linked to a Recorder.";
        return;
    }
    auto* recorder = new Recorder(classInstance, _recorderExecutablePath);
    connect(recorder, &Recorder::recorderInstanceCreated, this, &RecorderModule::_onRecorderInstanceCreated);
    connect(recorder, &Recorder::recorderInstanceRemoved, this, &RecorderModule::_onRecorderInstanceRemoved);
    // The sorted list is refreshed when an agent is renamed, as the rename does not pass through
    // the _recorders model.
    connect(classInstance, &SystemViewBaseInstance::nameChanged, &_sortedRecorders, &SortFilterRecorder::invalidate);
    _recordersByClassInstance.insert(classInstance, recorder);
    _recorders.appendRow(recorder);
    // Instances already present when the constructor returned were created before the signals were
    // connected, so they are registered by hand here.
    for (RecorderInstance* instance : recorder->instanceList())
        _onRecorderInstanceCreated(instance);
}

void RecorderModule::_removeRecorder(SystemViewClassInstance* classInstance)
{
    if (!_recordersByClassInstance.contains(classInstance)) {
        qWarning() << "Cannot remove Recorder for instance" << classInstance->name() << ". Recorder object not found.";
        return;
    }
    // take removes the entry while handing over the pointer, so the table no longer leads to a
    // recorder that is going away.
    Recorder* recorder = _recordersByClassInstance.take(classInstance);
    if (!recorder) {
        qDebug() << "Recorder object for instance" << classInstance->name() << "is nullptr";
        return;
    }
    // Cut before the cleanup: a removal signal arriving afterwards would reach
    // _onRecorderInstanceRemoved for an instance already taken out and be reported as unknown.
    disconnect(recorder, nullptr, this, nullptr);
    disconnect(classInstance, &SystemViewBaseInstance::nameChanged, &_sortedRecorders, &SortFilterRecorder::invalidate);
    _recorders.remove(recorder);
    _clearRecorder(recorder);
    // Deletion waits for the event loop here, unlike in _clearRecorders, which deletes at once.
    recorder->deleteLater();
}

// The uuid is the key for every later reply, so an empty or already registered one is refused
// before anything is set up.
void RecorderModule::_onRecorderInstanceCreated(RecorderInstance* instance)
{
    if (!instance || instance->uuid().isEmpty()) {
        qCritical() << "Recorder instance" << instance << "has a empty uuid";
        return;
    }
    if (_recorderInstancesById.contains(instance->uuid())) {
        qCritical() << "The recorder instance" << instance->uuid() << "is already registered";
        return;
    }
    _recorderInstancesById.insert(instance->uuid(), instance);
    // From here on, replies whose token is this uuid can be brought to this module.
    RecorderReplyRelay::instance()->registerInstance(instance->uuid(), this);
    _createRecorderInputs(instance);
    connect(instance, &RecorderInstance::importFailed, this, &RecorderModule::_onImportFailed);
}

void RecorderModule::_stopTellingFailures(RecorderInstance* instance)
{
    disconnect(instance, &RecorderInstance::importFailed, this, &RecorderModule::_onImportFailed);
}

// Turns the failure of one instance into a message for the whole module. It finds the instance
// through sender(), so it works only as a slot; called directly, the name would be empty.
void RecorderModule::_onImportFailed(const QString& path, const QString& reason)
{
    auto* instance = qobject_cast<RecorderInstance*>(sender());
    Q_EMIT failureReported(tr("The import of %1 into '%2' stopped: %3")
                               .arg(path, instance ? instance->name() : QString(), reason));
}

void RecorderModule::_onRecorderInstanceRemoved(RecorderInstance* instance)
{
    if (!instance || instance->uuid().isEmpty()) {
        qCritical() << "Recorder instance" << instance << "has a empty uuid";
        return;
    }
    // remove tells whether the instance was registered, so the teardown runs only for one that was
    // set up, and only once.
    if (_recorderInstancesById.remove(instance->uuid())) {
        _stopTellingFailures(instance);
        RecorderReplyRelay::instance()->unregisterInstance(instance->uuid());
        _removeRecorderInputsAndMappings(instance);
    } else {
        qCritical() << "The recorder instance" << instance->uuid() << "is unknown";
    }
}

// Creates the two inputs through which progress values arrive, each with its own callback. An
// input that cannot be created is reported and not observed, and the other is still tried.
void RecorderModule::_createRecorderInputs(RecorderInstance* instance)
{
    const QPair<QString, omb_io_fn*> inputs[] = {
        {instance->recordProgressInput(), &RecorderReplyRelay::ombInput_recordProgress},
        {instance->replayProgressInput(), &RecorderReplyRelay::ombInput_replayProgress}};
    for (const auto& [name, callback] : inputs) {
        // Held in a variable because both calls below use the pointer into it.
        const QByteArray bytes = name.toUtf8();
        if (omb_input_create(bytes.constData(), OMB_DOUBLE_T, nullptr, 0) == OMB_SUCCESS)
            omb_observe_input(bytes.constData(), callback, RecorderReplyRelay::instance());
        else
            qWarning() << "void RecorderModule::_createRecorderInputs(RecorderInstance *)"
                       << "failed to create recorder input:" << name;
    }
}

// Counterpart of _createRecorderInputs, which also removes the mappings feeding those inputs. A
// failed removal only gives a warning, and the rest goes on.
void RecorderModule::_removeRecorderInputsAndMappings(RecorderInstance* instance)
{
    const QString inputs[] = {instance->recordProgressInput(), instance->replayProgressInput()};
    for (const QString& name : inputs) {
        if (omb_input_remove(name.toUtf8().constData()) != OMB_SUCCESS)
            qWarning() << "Failed to remove input" << name;
    }
    // Without a class instance the agent name is empty; constData then still points to an empty
    // string, not to null.
    const QByteArray agent = instance->instance() ? instance->instance()->name().toUtf8() : QByteArray();
    omb_mapping_remove_with_name(inputs[0].toUtf8().constData(), agent.constData(), "record_progress");
    omb_mapping_remove_with_name(inputs[1].toUtf8().constData(), agent.constData(), "replay_progress");
}

// Compares the names of the class instances one by one and returns the first match, or null for an
// empty or unknown name.
Recorder* RecorderModule::_getRecorderByName(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (Recorder* recorder : _recorders.toList()) {
        if (recorder->classInstance() && recorder->classInstance()->name() == name)
            return recorder;
    }
    return nullptr;
}

// An unknown uuid gives null, because value returns a default pointer when the key is missing.
RecorderInstance* RecorderModule::_getRecorderInstanceById(const QString& id) const
{
    return id.isEmpty() ? nullptr : _recorderInstancesById.value(id);
}

// Places a new recorder in the document through the plugin of the recorder class. Nothing is added
// to _recorders here: that is the work of onSystemViewBaseInstanceRegistered.
void RecorderModule::createRecorder()
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    if (!currentSystemView() || !handler->document()) {
        qWarning() << "Recorder: no view to create a recorder in";
        return;
    }
    Class* recorderClass = handler->library()
                               ? handler->library()->getClassWithUUID(ReservedAgentAndToolFamilies::RECORDER_CLASS_UUID)
                               : nullptr;
    if (!recorderClass) {
        qCritical() << "No class object found for plugin 'Recorder'";
        return;
    }
    BaseArbeloSystemViewPlugin* plugin = PluginManager::instance()->getSystemViewClassPlugin(recorderClass->uuid());
    if (!plugin) {
        qCritical() << "No plugin object found for plugin 'Recorder'";
        return;
    }
    // At the view's random initial position, whatever lies there.
    const QPointF position = SystemViewManager::instance()->randomInitialPositionInViewport(0, 0);
    const QString uuid =
        handler->createInstanceFromPlugin(currentSystemView(), nullptr, position, false, plugin, false, QJsonObject());
    if (uuid.isEmpty())
        qWarning() << "Failed to create a new Recorder instance : uuid empty";
}

// Deletes one recorder instance and, when it was the last of its Recorder, the class instance in
// the document too.
void RecorderModule::deleteRecorder(RecorderInstance* recorderInstance)
{
    if (!recorderInstance || !recorderInstance->instance() || !currentSystemView()) {
        qWarning() << "Recorder: nothing to delete";
        return;
    }
    // A recorder that runs (or has just come on) is not deleted under its agent.
    if (recorderInstance->isOn()) {
        qWarning() << "Recorder: refusing to delete the running recorder" << recorderInstance->name();
        return;
    }
    // Taken before the deletion, as recorderInstance must not be used once deleteRecorderInstance
    // has been called.
    SystemViewClassInstance* classInstance = recorderInstance->instance();
    Recorder* recorder = _recordersByClassInstance.value(classInstance);
    if (!recorder)
        return;
    recorder->deleteRecorderInstance(recorderInstance);
    if (recorder->instanceList().isEmpty())
        SystemDocumentHandler::instance()->deleteInstance(classInstance);
}

// Entry point for replies. It finds the instance by token, drops a reply sent by another agent,
// and passes the rest on to _dispatch.
void RecorderModule::route(const RecorderReply& reply)
{
    // The end of a replay carries no token: the calling agent names its recorder (_onReplayEnded).
    if (reply.service == QLatin1String("replay_ended")) {
        _dispatch(reply);
        return;
    }
    RecorderInstance* instance = _getRecorderInstanceById(reply.token);
    if (!instance) {
        // The reply's slot finds no instance either, and says so.
        _dispatch(reply);
        return;
    }
    // Progress values come through our own mappings; replies must come from this instance's agent.
    const bool isProgress = reply.callerUuid.isEmpty() && reply.callerName.isEmpty()
                            && (reply.service == QLatin1String("record_progress")
                                || reply.service == QLatin1String("replay_progress"));
    // A progress value is let through without a sender check only if it has neither caller uuid
    // nor name. An instance with no agent uuid refuses other replies, as otherwise an empty caller
    // uuid would match its empty one.
    if (!isProgress && (instance->agentInstanceUuid().isEmpty() || reply.callerUuid != instance->agentInstanceUuid())) {
        qWarning().noquote() << QStringLiteral("Recorder: '%1' reply from %2 (%3), which is not the recorder of %4, "
                                               "dropped")
                                    .arg(reply.service, reply.callerName, reply.callerUuid, instance->name());
        return;
    }
    _dispatch(reply);
}

// Turns the loose values into typed signal arguments by position. The list must hold at least as
// many values as the branch reads, since nothing is checked here; an unknown service emits
// nothing.
void RecorderModule::_dispatch(const RecorderReply& reply)
{
    const QString& s = reply.service;
    const QVariantList& v = reply.values;
    const QString& id = reply.token;
    // The order matters for "record_uuid": the branch with the action "record" has to come first,
    // because the plain one takes whatever remains as an answer to an import.
    if (s == QLatin1String("context"))
        Q_EMIT contextReceived(id, v[0].toString(), v[1].toDateTime(), v[2].toDouble(), v[3].toDouble(),
                               v[4].toDouble(), v[5].toBool(), v[6].toString(), v[7].toString(), v[8].toString());
    else if (s == QLatin1String("records"))
        Q_EMIT recordsReceived(id, v[0].toString());
    else if (s == QLatin1String("recording_stopped"))
        Q_EMIT recordingStoppedReceived(id);
    else if (s == QLatin1String("record_filters"))
        Q_EMIT recordFiltersReceived(id, v[0].toBool(), v[1].toString());
    else if (s == QLatin1String("record_uuid") && reply.action == QLatin1String("record"))
        Q_EMIT recordingIsStarted(id, v[0].toString());
    else if (s == QLatin1String("record_uuid"))
        Q_EMIT importReceived(id, v[0].toString());
    else if (s == QLatin1String("record_progress"))
        Q_EMIT recordingProgressReceived(id, v[0].toDouble());
    else if (s == QLatin1String("replay_progress"))
        Q_EMIT replayProgressReceived(id, v[0].toDouble());
    else if (s == QLatin1String("loading"))
        Q_EMIT loadingProgess(id, v[0].toDouble());
    else if (s == QLatin1String("loaded"))
        Q_EMIT recordLoaded(id, v[0].toString(), v[1].toDateTime(), v[2].toDouble(), v[3].toString());
    else if (s == QLatin1String("loading_failed"))
        Q_EMIT recordLoadingFailed(id, v[0].toString(), v[1].toString());
    else if (s == QLatin1String("paused"))
        Q_EMIT recordPaused(id);
    else if (s == QLatin1String("moved_to"))
        Q_EMIT recordMovedTo(id, v[0].toDouble());
    else if (s == QLatin1String("filter_applied"))
        Q_EMIT recordFilterApplied(id);
    else if (s == QLatin1String("receive_export"))
        Q_EMIT exportReceived(id, v[0].toString(), v[1].toInt(), v[2].toString(), v[3].toString());
    else if (s == QLatin1String("replay_ended"))
        Q_EMIT replayEnded(reply.callerName, reply.callerUuid);
}

// Shared lookup of the reply slots. It names the calling slot in its warning and returns null, on
// which the slots do nothing more.
RecorderInstance* RecorderModule::_replyInstance(const QString& recorderId, const char* slot, const char* unknown) const
{
    RecorderInstance* instance = _getRecorderInstanceById(recorderId);
    if (!instance)
        qWarning() << slot << unknown << recorderId;
    return instance;
}

void RecorderModule::_onContextReceived(const QString& recorderId, const QString& replayId,
                                        const QDateTime& replayStartDateTime, double replayDuration,
                                        double replayProgress, double replaySpeed, bool replayIsRunning,
                                        const QString& replayAllAgents, const QString& replayAgentsFilter,
                                        const QString& recordId)
{
    if (RecorderInstance* instance = _replyInstance(recorderId, Q_FUNC_INFO, "Unknown recorder id"))
        instance->updateContext(replayId, replayStartDateTime, replayDuration, replayProgress, replaySpeed,
                                replayIsRunning, replayAllAgents, replayAgentsFilter, recordId);
}

// The list arrives as one text, which the instance takes apart itself.
void RecorderModule::_onRecordsReceived(const QString& recorderId, const QString& records)
{
    if (RecorderInstance* instance = _replyInstance(recorderId, Q_FUNC_INFO, "Unknown recorder id"))
        instance->updateRecords(records);
}

void RecorderModule::_onRecordingStoppedReceived(const QString& recorderId)
{
    if (RecorderInstance* instance = _replyInstance(recorderId, Q_FUNC_INFO, "unknown recorder id"))
        instance->recordingStopped();
}

// Decides which side holds the valid filters: those from the recorder's file are stored in the
// instance, otherwise those of the instance, if there are some, are sent back through
// updateRecordFilters.
void RecorderModule::_onRecordFiltersReceived(const QString& recorderId, bool fromFile, const QString& filters)
{
    qDebug() << "Record filters received" << (fromFile ? "(from file)" : "(NOT from file)") << filters;
    RecorderInstance* instance = _replyInstance(recorderId, Q_FUNC_INFO, "Unknown recorder id");
    if (!instance)
        return;
    // The recorder's own filter file wins; otherwise the filters kept in the document do.
    if (fromFile)
        instance->setrecordFilters(filters);
    else if (!instance->recordFilters().isEmpty())
        instance->updateRecordFilters(instance->recordFilters());
}

// Receives the uuid of a record just begun; the same service answers imports, which go to
// _onImportReceived.
void RecorderModule::_onRecordingIsStarted(const QString& recorderId, const QString& recordUuid)
{
    if (RecorderInstance* instance = _replyInstance(recorderId, Q_FUNC_INFO, "unknown recorder id"))
        instance->recordingStarted(recordUuid);
}

void RecorderModule::_onRecordingProgressReceived(const QString& recorderId, double elapsedTimeInSeconds)
{
    if (RecorderInstance* instance = _replyInstance(recorderId, Q_FUNC_INFO, "unknown recorder id"))
        instance->setrecordingProgressInSeconds(elapsedTimeInSeconds);
}

// The raw value goes through recorderLoadingPercent before it reaches the instance.
void RecorderModule::_onLoadingProgess(const QString& recorderId, double percent)
{
    if (RecorderInstance* instance = _replyInstance(recorderId, Q_FUNC_INFO, "unknown recorder id"))
        instance->setloadingProgressPercent(recorderLoadingPercent(percent));
}

// recordId is either a uuid or the path of a loaded file; RecorderInstance::recordLoaded tells
// them apart.
void RecorderModule::_onRecordLoaded(const QString& recorderId, const QString& recordId,
                                     const QDateTime& startDateTime, double durationInSeconds,
                                     const QString& agentsList)
{
    if (RecorderInstance* instance = _replyInstance(recorderId, Q_FUNC_INFO, "unknown recorder id"))
        instance->recordLoaded(recordId, startDateTime, durationInSeconds, agentsList);
}

void RecorderModule::_onRecordLoadingFailed(const QString& recorderId, const QString& recordId,
                                            const QString& reason)
{
    if (RecorderInstance* instance = _replyInstance(recorderId, Q_FUNC_INFO, "unknown recorder id"))
        instance->recordLoadingFailed(recordId, reason);
}

// The instance ignores the value while a move is under way or when it has no current record.
void RecorderModule::_onReplayProgressReceived(const QString& recorderId, double elapsedTimeInSeconds)
{
    if (RecorderInstance* instance = _replyInstance(recorderId, Q_FUNC_INFO, "unknown recorder id"))
        instance->updateReplayProgress(elapsedTimeInSeconds);
}

// This confirmation is what ends the playing state, since pauseRecord only sends the request.
void RecorderModule::_onRecordPaused(const QString& recorderId)
{
    if (RecorderInstance* instance = _replyInstance(recorderId, Q_FUNC_INFO, "unknown recorder id"))
        instance->recordPaused();
}

// Ends the moving and stopping states and may start an agents filter that was waiting for the
// return to 0.
void RecorderModule::_onRecordMovedTo(const QString& recorderId, double duration)
{
    if (RecorderInstance* instance = _replyInstance(recorderId, Q_FUNC_INFO, "unknown recorder id"))
        instance->recordMovedTo(duration);
}

void RecorderModule::_onRecordFilterApplied(const QString& recorderId)
{
    if (RecorderInstance* instance = _replyInstance(recorderId, Q_FUNC_INFO, "unknown recorder id"))
        instance->recordFilterApplied();
}

// Each chunk handed over here makes the instance ask for the next one, until a chunk comes without
// a next uuid or the export is cancelled or fails.
void RecorderModule::_onExportReceived(const QString& recorderId, const QString& recordUuid, int nextBucketId,
                                       const QString& nextUuid, const QString& content)
{
    if (RecorderInstance* instance = _replyInstance(recorderId, Q_FUNC_INFO, "unknown recorder id"))
        instance->receiveExport(recordUuid, nextBucketId, nextUuid, content);
}

// Answers to the first block and to the appended ones both come this way. An empty recordUuid
// passes through unchanged, as the instance reads it as a refusal.
void RecorderModule::_onImportReceived(const QString& recorderId, const QString& recordUuid)
{
    if (RecorderInstance* instance = _replyInstance(recorderId, Q_FUNC_INFO, "unknown recorder id"))
        instance->continueImport(recordUuid);
}

// With no token to go by, the recorder is found in two steps: the caller's name gives the
// Recorder, then the agent uuid gives the instance inside it. Either lookup can fail, and the
// reply is then dropped with a warning.
void RecorderModule::_onReplayEnded(const QString& recorderName, const QString& recorderUuid)
{
    Recorder* recorder = _getRecorderByName(recorderName);
    if (!recorder) {
        qWarning() << Q_FUNC_INFO << "unknown recorder" << recorderName;
        return;
    }
    RecorderInstance* instance = recorder->getRecorderInstanceWithAgentUuid(recorderUuid);
    if (!instance) {
        qWarning() << Q_FUNC_INFO << "unknown recorder uuid" << recorderUuid;
        return;
    }
    // Leads to stopRecord, so a replay that reaches its end goes back to the start of the record.
    instance->replayEnded();
}
