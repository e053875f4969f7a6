/*
 * Turns what a class instance reports about its agents into a list of recorder instances matched
 * by command line. An encountered command line creates an instance, a running agent is bound to
 * the offline instance with its command line or gets a new one, and a removed agent unbinds its
 * instance and drops offline duplicates. Instances are listed in _instances and looked up by their
 * own uuid or by agent uuid, while _mapped remembers the input mappings added for them. The three
 * proxies at the top filter their lists by type and order them.
 */
#include "recorder.h"

#include <QDebug>
#include <QQmlEngine>

#include "document/system/encounteredagentsonhost.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/system/systemviewclassinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "recordercore.h"
#include "recorderinstance.h"
#include "recorderrecord.h"
#include "ruvidevi.h"

using namespace RecorderConstants;

// --- Sorted lists ------------------------------------------------------------------------------

SortFilterRecorderInstance::SortFilterRecorderInstance(QObject* parent)
    : ZkSortFilterProxyModel(parent)
{
}

bool SortFilterRecorderInstance::filterAccepts(QObject* item, int) const
{
    return qobject_cast<RecorderInstance*>(item) != nullptr;
}

bool SortFilterRecorderInstance::isLessThan(QObject* left, int leftRow, QObject* right, int rightRow) const
{
    auto* a = qobject_cast<RecorderInstance*>(left);
    auto* b = qobject_cast<RecorderInstance*>(right);
    // Equal endpoints, like items of another type, fall back to the source row, which keeps the
    // order stable.
    if (!a || !b || a->cassandraEndpoint() == b->cassandraEndpoint())
        return leftRow < rightRow;
    return a->cassandraEndpoint() < b->cassandraEndpoint();
}

SortFilterRecorder::SortFilterRecorder(QObject* parent)
    : ZkSortFilterProxyModel(parent)
{
}

bool SortFilterRecorder::filterAccepts(QObject* item, int) const
{
    return qobject_cast<Recorder*>(item) != nullptr;
}

bool SortFilterRecorder::isLessThan(QObject* left, int leftRow, QObject* right, int rightRow) const
{
    auto* a = qobject_cast<Recorder*>(left);
    auto* b = qobject_cast<Recorder*>(right);
    // Recorders without a class instance cannot be compared by name and keep their source order.
    if (!a || !b || !a->classInstance() || !b->classInstance()
        || a->classInstance()->name() == b->classInstance()->name())
        return leftRow < rightRow;
    return a->classInstance()->name() < b->classInstance()->name();
}

QmlSortFilterRecords::QmlSortFilterRecords(QObject* parent)
    : ZkSortFilterProxyModel(parent)
{
}

bool QmlSortFilterRecords::filterAccepts(QObject* item, int) const
{
    return qobject_cast<RecorderRecord*>(item) != nullptr;
}

bool QmlSortFilterRecords::isLessThan(QObject* left, int leftRow, QObject* right, int rightRow) const
{
    auto* a = qobject_cast<RecorderRecord*>(left);
    auto* b = qobject_cast<RecorderRecord*>(right);
    if (!a || !b || !a->startDateTime().isValid() || !b->startDateTime().isValid())
        return leftRow < rightRow;
    // The comparison is reversed on purpose of order: the latest start comes first. Records
    // without a valid start are compared by source row above.
    return a->startDateTime() > b->startDateTime();
}

// --- Recorder ----------------------------------------------------------------------------------

Recorder::Recorder(SystemViewClassInstance* classInstance, const QString& executablePath, QObject* parent)
    : QObject(parent)
    , _executablePath(executablePath)
{
    // Keeps the QML engine's garbage collector from deleting the object once a script has seen it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    setclassInstance(classInstance);
    // Done before the early return, so that the sorted list has its source even without a class
    // instance.
    _sortedInstances.setSourceModel(&_instances);
    if (!classInstance) {
        qWarning() << "Recorder: no class instance";
        return;
    }
    connect(classInstance, &SystemViewClassInstance::encounteredAgentInfoCreated, this,
            &Recorder::_onEncounteredAgentInfoCreated);
    connect(classInstance, &SystemViewClassInstance::runningAgentInfoCreated, this,
            &Recorder::_onRunningAgentInfoCreated);
    connect(classInstance, &SystemViewClassInstance::runningAgentInfoRemoved, this,
            &Recorder::_onRunningAgentInfoRemoved);
    connect(classInstance, &SystemViewBaseInstance::nameChanged, this, &Recorder::_onClassInstanceRenamed);
    // A recorder placed without any command line gets its first one on the editor's machine.
    connect(classInstance, &SystemViewClassInstance::encounteredAgentsOnHostAttachedToArbeloCreated, this,
            [this](EncounteredAgentsOnHost* record, EncounteredAgentInfo* agent) {
                if (_instances.toList().isEmpty())
                    _onEncounteredAgentInfoCreated(record, agent);
            });
    // Called once the signals are connected, so that agent infos created while loading are handled
    // by the same slots.
    _loadClassInstance();
}

Recorder::~Recorder()
{
    // Disconnected first, so that no slot runs on a half-destroyed object; the uuid lookup is then
    // emptied before the instances it points to are deleted.
    if (_classInstance)
        disconnect(_classInstance, nullptr, this, nullptr);
    _instancesByUuid.clear();
    _instances.deleteAllItems();
}

// Running agents come first and bind or create their instances. The second pass goes through
// _commandLineExists and so adds nothing for a command line that an instance already has.
void Recorder::_loadClassInstance()
{
    for (RunningAgentInfo* info : _classInstance->getAllRunningAgentInfo()) {
        if (info)
            _onRunningAgentInfoCreated(info);
    }
    for (EncounteredAgentsOnHost* record : _classInstance->getAllEncounteredAgentsOnHost()) {
        for (EncounteredAgentInfo* agent : record->agents())
            _onEncounteredAgentInfoCreated(record, agent);
    }
}

RecorderInstance* Recorder::getRecorderInstanceWithUuid(const QString& uuid) const
{
    return uuid.isEmpty() ? nullptr : _instancesByUuid.value(uuid);
}

RecorderInstance* Recorder::getRecorderInstanceWithAgentUuid(const QString& agentUuid) const
{
    return agentUuid.isEmpty() ? nullptr : _instancesByAgentUuid.value(agentUuid);
}

void Recorder::deleteRecorderInstance(RecorderInstance* recorderInstance)
{
    if (!recorderInstance)
        return;
    // Unregistering fails for an instance that is no longer listed, so a second call neither
    // signals nor deletes again. Receivers of the signal get a pointer that is still valid, since
    // deletion waits for the event loop, but that the lists no longer hold.
    if (_unregisterRecorderInstance(recorderInstance)) {
        Q_EMIT recorderInstanceRemoved(recorderInstance);
        recorderInstance->deleteLater();
    }
}

bool Recorder::_commandLineExists(const QString& commandLine) const
{
    // An empty command line matches nothing, so an agent info without one is not held back as a
    // duplicate.
    if (commandLine.isEmpty())
        return false;
    for (RecorderInstance* instance : _instances.toList()) {
        if (instance->encounteredAgentInfo()
            && ArbeloUtils::commandLinesEqual(instance->encounteredAgentInfo()->commandLine(), commandLine))
            return true;
    }
    return false;
}

// Instances that are on are left out: they already have their agent, and a second agent started
// with the same command line must not take one over.
QList<RecorderInstance*> Recorder::_getOfflineRecorderInstancesWithCommandLine(const QString& commandLine) const
{
    QList<RecorderInstance*> result;
    for (RecorderInstance* instance : _instances.toList()) {
        if (!instance->isOn() && instance->encounteredAgentInfo()
            && ArbeloUtils::commandLinesEqual(instance->encounteredAgentInfo()->commandLine(), commandLine))
            result.append(instance);
    }
    return result;
}

void Recorder::_onRunningAgentInfoCreated(RunningAgentInfo* info)
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (!info || !info->host() || !document || !_classInstance) {
        qWarning() << "Recorder: a running recorder without host or document is ignored";
        return;
    }
    if (info->agentUuid().isEmpty()) {
        qWarning() << "Recorder: a running recorder without agent uuid is ignored";
        return;
    }
    // The command line is the key that binds an agent to an instance, so an agent without one
    // could not be matched.
    if (info->commandLine().trimmed().isEmpty()) {
        qWarning() << "Recorder: the running recorder" << info->agentUuid()
                   << "has no command line and cannot be bound to a recorder instance";
        return;
    }
    EncounteredAgentsOnHost* record = nullptr;
    // Attached agents share one record of the class instance, whose host may still have to be
    // resolved from the document; other agents have a record for their host.
    if (info->isAttachedToArbelo()) {
        record = _classInstance->getOrCreateEncounteredAgentsOnHostAttachedToArbelo();
        if (record && !record->host())
            _classInstance->updateEncounteredAgentsOnHostAttachedToArbeloBackrefs(document);
    } else {
        record = _classInstance->getOrCreateEncounteredAgentsOnHost(info->host());
    }
    if (!record)
        return;
    // (The line met before is no news: it is taken as it is.)
    EncounteredAgentInfo* agent = record->getExistingEncounteredAgentInfo(info->commandLine());
    if (!agent)
        agent = _classInstance->getOrCreateEncounteredAgentInfo(record, info->commandLine());
    if (!agent)
        return;
    // Searched only after the agent info exists. If creating it signalled
    // encounteredAgentInfoCreated, that slot may already have made an instance, which is then
    // found here and linked instead of a second one being created.
    const QList<RecorderInstance*> offline = _getOfflineRecorderInstancesWithCommandLine(info->commandLine());
    if (offline.size() == 1) {
        if (!offline.first()->agentInstanceUuid().isEmpty())
            qWarning() << "cannot be off with an agent instance uuid";
        qDebug() << "Recorder instance updated from RunningAgentInfo" << recorderMaskedCommandLine(info->commandLine());
        _linkRunningAgentInfoWithRecorderInstance(info, offline.first());
    } else if (offline.isEmpty()) {
        // No instance is free for this command line: either none has it, or those that do are on.
        RecorderInstance* created = _createRecorderInstance(record, agent);
        if (!created)
            return;
        qDebug() << "New recorder instance created from RunningAgentInfo"
                 << recorderMaskedCommandLine(info->commandLine());
        _linkRunningAgentInfoWithRecorderInstance(info, created);
    } else {
        // With several candidates nothing tells which one the agent belongs to, so none is linked.
        qCritical() << "Multiple recorder instance detected with same command line. It is not supposed to be the case. "
                       "A cleanup phase should have removed duplicates command lines after a disconnection of a "
                       "recorder instance";
    }
}

void Recorder::_onRunningAgentInfoRemoved(RunningAgentInfo* info)
{
    if (!info)
        return;
    // Has to precede the search below, since the instance can count as offline only once its agent
    // is unlinked.
    if (!info->agentUuid().isEmpty())
        _unlinkRunningAgentInfo(info->agentUuid());
    const QList<RecorderInstance*> offline = _getOfflineRecorderInstancesWithCommandLine(info->commandLine());
    // Starts at 1 to keep one offline instance per command line. Example: A runs, a second agent
    // with the same line gets B. When A stops, only A is offline and both stay; when B stops too,
    // the list is A, B and B is removed.
    for (qsizetype i = 1; i < offline.size(); ++i) {
        if (_unregisterRecorderInstance(offline.at(i))) {
            Q_EMIT recorderInstanceRemoved(offline.at(i));
            offline.at(i)->deleteLater();
        }
    }
}

void Recorder::_onEncounteredAgentInfoCreated(EncounteredAgentsOnHost* record, EncounteredAgentInfo* agent)
{
    if (!record || !agent || !_classInstance)
        return;
    // Also stops the agent info of a running agent from producing a second instance when its
    // command line is met again.
    if (_commandLineExists(agent->commandLine())) {
        qDebug() << "Cannot create a recorder instance from new encounteredAgentInfo" << agent->uuid()
                 << ". A recorder instance already exists with the same command line";
        return;
    }
    if (_createRecorderInstance(record, agent))
        qDebug() << "New recorder instance created from encounteredAgentInfo"
                 << recorderMaskedCommandLine(agent->commandLine());
}

RecorderInstance* Recorder::_createRecorderInstance(EncounteredAgentsOnHost* record, EncounteredAgentInfo* agent)
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    SystemView* view = document ? document->currentSystemView() : nullptr;
    if (!record || !agent || !view || !_classInstance) {
        qWarning() << "Recorder: no view to create a recorder instance in";
        return nullptr;
    }
    // Only a warning: the instance is created with the empty path all the same.
    if (_executablePath.isEmpty())
        qWarning() << "Recorder: the recorder program is not installed; recorders started elsewhere still work";
    auto* instance = new RecorderInstance(view, _classInstance, record, agent, _executablePath);
    // The sorted list compares endpoints, so a changed endpoint has to trigger a new sort.
    connect(instance, &RecorderInstance::cassandraEndpointChanged, &_sortedInstances,
            &SortFilterRecorderInstance::invalidate);
    // Registered before the signal, so that receivers already find the instance in the list and by
    // its uuid.
    _registerRecorderInstance(instance);
    Q_EMIT recorderInstanceCreated(instance);
    return instance;
}

void Recorder::_registerRecorderInstance(RecorderInstance* instance)
{
    if (_instancesByUuid.contains(instance->uuid())) {
        qWarning() << "RecorderInstance" << instance->uuid() << "already exists";
        return;
    }
    _instancesByUuid.insert(instance->uuid(), instance);
    _instances.appendRow(instance);
    _addMappingRecorderInputs(instance);
}

bool Recorder::_unregisterRecorderInstance(RecorderInstance* instance)
{
    if (!_instancesByUuid.contains(instance->uuid())) {
        qWarning() << "RecorderInstance" << instance->uuid() << "is not registered";
        return false;
    }
    _instancesByUuid.remove(instance->uuid());
    _instances.remove(instance);
    // The table is keyed by agent uuid, so the instance is searched for among the values. erase
    // returns the next position, hence the increment only in the other branch.
    for (auto it = _instancesByAgentUuid.begin(); it != _instancesByAgentUuid.end();) {
        if (it.value() == instance)
            it = _instancesByAgentUuid.erase(it);
        else
            ++it;
    }
    _removeMappingRecorderInputs(instance);
    return true;
}

void Recorder::_linkRunningAgentInfoWithRecorderInstance(RunningAgentInfo* info, RecorderInstance* instance)
{
    // The first link of an agent uuid wins; a repeated report changes neither the table nor the
    // instance.
    if (_instancesByAgentUuid.contains(info->agentUuid())) {
        qWarning() << "The RunningAgentInfo" << info->agentUuid() << "is linked already to a RecorderInstance";
        return;
    }
    qDebug() << "Link RunningAgentInfo" << info->agentUuid() << "with RecorderInstance" << instance->uuid();
    _instancesByAgentUuid.insert(info->agentUuid(), instance);
    instance->updateFromRunningAgentInfo(info);
    // Does nothing for an instance just registered, whose inputs are mapped already. It is needed
    // for one that ran before, because unlinking removed its mappings.
    _addMappingRecorderInputs(instance);
}

void Recorder::_unlinkRunningAgentInfo(const QString& agentUuid)
{
    // take removes the entry and gives null for an unknown uuid, so a second removal of the same
    // agent ends in the warning.
    RecorderInstance* instance = _instancesByAgentUuid.take(agentUuid);
    if (!instance) {
        qWarning() << "The RunningAgentInfo" << agentUuid << "isn't linked to any RecorderInstance";
        return;
    }
    qDebug() << "Unlink RunningAgentInfo" << agentUuid << "with RecorderInstance" << instance->uuid();
    instance->updateFromRunningAgentInfo(nullptr);
    _removeMappingRecorderInputs(instance);
}

void Recorder::_addMappingRecorderInputs(RecorderInstance* instance)
{
    // Presence in _mapped makes repeated calls harmless to the mappings: registration and linking
    // both come here, and each input is to be mapped once.
    if (_mapped.contains(instance) || !_classInstance)
        return;
    const QByteArray agent = _classInstance->name().toUtf8();
    // The agent name is kept as it was when the mappings were added, because removing them needs
    // that same name.
    _mapped.insert(instance, agent);
    omb_mapping_add(instance->recordProgressInput().toUtf8().constData(), agent.constData(),
                    RECORD_PROGRESS_OUTPUT.toUtf8().constData());
    omb_mapping_add(instance->replayProgressInput().toUtf8().constData(), agent.constData(),
                    REPLAY_PROGRESS_OUTPUT.toUtf8().constData());
}

void Recorder::_removeMappingRecorderInputs(RecorderInstance* instance)
{
    if (!_mapped.contains(instance))
        return;
    // The stored name is used, not the current one: after a rename from rec to rec2 the class
    // instance already answers rec2, while the mappings still stand under rec.
    const QByteArray agent = _mapped.take(instance);
    omb_mapping_remove_with_name(instance->recordProgressInput().toUtf8().constData(), agent.constData(),
                                 RECORD_PROGRESS_OUTPUT.toUtf8().constData());
    omb_mapping_remove_with_name(instance->replayProgressInput().toUtf8().constData(), agent.constData(),
                                 REPLAY_PROGRESS_OUTPUT.toUtf8().constData());
}

void Recorder::_onClassInstanceRenamed()
{
    if (!_classInstance)
        return;
    const QByteArray name = _classInstance->name().toUtf8();
    // keys() returns a copy, so _mapped can be changed inside the loop. Instances without mappings
    // are not visited; they take the current name when they are linked again.
    for (RecorderInstance* instance : _mapped.keys()) {
        // The mappings already carry this name, so they are left in place.
        if (_mapped.value(instance) == name)
            continue;
        _removeMappingRecorderInputs(instance);
        _addMappingRecorderInputs(instance);
    }
}
