/*
 * Undo steps for moving and renaming class IOs and services, for IOs that only agents have, and
 * for forgetting agents remembered on hosts. Commands store uuids, names and values at
 * construction, find their instance again at each step, and mostly give up when something they
 * need is gone. The two rename commands for class items do not set the new name themselves: they
 * add or remove the agent-only items whose names the rename frees or collides with. Shared state
 * is limited to the current document, reached through SystemViewCommandLookup.
 */
#include "undoredo/systemdocument/systemview/classinstanceiocommands.h"

#include <QJsonArray>
#include <QtDebug>

#include "document/system/class.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/io.h"
#include "document/system/service.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewservice.h"
#include "document/systemdocument.h"
#include "undoredo/systemdocument/systemview/systemviewcommandlookup.h"

namespace {
// What an instance of another kind under the uuid is told, by the steps that would add or remove an IO.
const char* const CAN_NOT_ADD_CLASS_IO = "is not a class instance - can not add class IO";
const char* const CAN_NOT_REMOVE_CLASS_IO = "is not a class instance - can not remove class IO";

// Repeats the test from classinstancecommands.cpp, whose own version sits in an unnamed namespace
// and cannot be called from here.
bool ioCmdIsShownKind(IOType::Value type)
{
    return type == IOType::INPUT || type == IOType::OUTPUT;
}

// Removes an agent-only IO with the links that end on it.
void ioCmdRemoveAgentIO(SystemViewClassInstance* instance, SystemViewIO* io)
{
    // The view is the one that can take the links away with the IO. An instance outside a view has
    // only its own removal to fall back on.
    if (SystemView* view = SystemViewCommandLookup::viewOf(instance))
        view->removeAgentIO(instance, io);
    else
        instance->removeAgentIO(io);
}

SystemDocument* ioCmdDocument()
{
    return SystemViewCommandLookup::document();
}
} // namespace

// Takes the result of a lookup and passes it through, so a caller can look up, warn and give up in
// one expression. `type` and `name` serve the warning only.
SystemViewIO* ClassInstanceUndoCommand::_ioOrGiveUp(SystemViewIO* io, IOType::Value type, const QString& name)
{
    if (!io) {
        s_classinstancecommands_warnMissingIO(_instanceUuid, type, name);
        _giveUp();
    }
    return io;
}

// --- Class IO moves and renames -------------------------------------------------------------------

ClassInstanceIOMovedCommand::ClassInstanceIOMovedCommand(SystemViewClassInstance* instance, IO* io, long long from,
                                                         long long to, QUndoCommand* parent)
    : ClassInstanceUndoCommand(instance, parent)
    , _type(io->type())
    , _from(from)
    , _to(to)
{
    // Later steps find the instance through its view, so a command built for an instance outside a
    // view could not work. Q_ASSERT_X checks this in builds with assertions enabled; the
    // constructors below do the same.
    Q_ASSERT_X(SystemViewCommandLookup::viewOf(instance), "ClassInstanceIOMovedCommand", "systemView");
    if (!ioCmdIsShownKind(_type))
        setObsolete(true);
}

// Both positions are parameters, so one body can serve redo and undo. Attributes have no list on
// the instance to move in, which is why the constructor marks them obsolete.
void ClassInstanceIOMovedCommand::_move(long long from, long long to)
{
    SystemViewClassInstance* instance = _instanceOrGiveUp();
    if (!instance)
        return;
    instance->moveClassIO(_type, from, to);
}

// The value type is stored next to the names because undo may have to create an agent IO when no
// better type was recorded.
ClassInstanceUpdateIONameCommand::ClassInstanceUpdateIONameCommand(SystemViewClassInstance* instance, IO* io,
                                                                   const QString& name, QUndoCommand* parent)
    : ClassInstanceUndoCommand(instance, parent)
    , _type(io->type())
    , _valueType(io->valueType())
    , _oldName(io->name())
    , _newName(name)
{
    Q_ASSERT_X(SystemViewCommandLookup::viewOf(instance), "ClassInstanceUpdateIONameCommand", "systemView");
    if (_oldName == _newName || !ioCmdIsShownKind(_type))
        setObsolete(true);
}

// Must run while the instance's class IO still answers to the old name, or it gives up. Take a
// class input "a" renamed to "b" while a running agent has "a": an agent IO "a" is added to stand
// for the agent, and an agent-only "b", if present, is noted and removed so that the name is not
// shown twice.
void ClassInstanceUpdateIONameCommand::_redo()
{
    SystemViewClassInstance* instance = _instanceOrGiveUp();
    if (!instance)
        return;
    SystemViewIO* classIO = _ioOrGiveUp(instance->getClassIO(_type, _oldName), _type, _oldName);
    if (!classIO)
        return;
    // The running agent keeps showing its IO under the old name.
    _keptOldIO = classIO->isInRunningInstance();
    if (_keptOldIO) {
        // The type the running agent reports comes first, as the new IO stands for the agent; the
        // class IO's type fills in when there is none.
        const IOValueType::Value valueType =
            instance->getRunningAgentIOValueType(_type, _oldName).value_or(classIO->valueType());
        instance->addAgentIO(instance->createAgentIO(_type, _oldName, valueType), -1);
    }
    // The class IO now stands for an agent-only IO of the new name.
    SystemViewIO* agentIO = instance->getAgentIO(_type, _newName);
    _replacedAgentIO = agentIO != nullptr;
    if (_replacedAgentIO) {
        // Index and value type are read before the removal, after which `agentIO` must not be
        // used.
        _index = instance->getAgentIOIndex(agentIO);
        _replacedValueType = agentIO->valueType();
        ioCmdRemoveAgentIO(instance, agentIO);
    }
}

void ClassInstanceUpdateIONameCommand::_undo()
{
    SystemViewClassInstance* instance = _instanceOrGiveUp();
    if (!instance)
        return;
    if (_keptOldIO) {
        // The agent IO may have gone since the redo. That is no failure here, as its absence is
        // what undo wants, so the command stays usable.
        if (SystemViewIO* agentIO = instance->getAgentIO(_type, _oldName))
            ioCmdRemoveAgentIO(instance, agentIO);
    }
    // The second test avoids a twin when an agent IO of the new name has appeared again in the
    // meantime.
    if (_replacedAgentIO && !instance->getAgentIO(_type, _newName)) {
        // Creating an IO of type UNKNOWN would lose information: if the replaced IO had UNKNOWN,
        // the class IO's type from construction is used, and any other recorded type is taken as
        // it is.
        const IOValueType::Value valueType = _replacedValueType != IOValueType::UNKNOWN ? _replacedValueType : _valueType;
        instance->addAgentIO(instance->createAgentIO(_type, _newName, valueType), _index);
    }
}

ClassInstanceUpdateServiceNameCommand::ClassInstanceUpdateServiceNameCommand(SystemViewClassInstance* instance,
                                                                             Service* service, const QString& name,
                                                                             QUndoCommand* parent)
    : ClassInstanceUndoCommand(instance, parent)
    , _previousName(service->name())
    , _newName(name)
{
    Q_ASSERT_X(SystemViewCommandLookup::viewOf(instance), "ClassInstanceUpdateServiceNameCommand", "systemView");
    if (_previousName == _newName)
        setObsolete(true);
}

// Clears the new name for the class service by removing an agent-only service that holds it. The
// name of the class service itself is not touched here.
void ClassInstanceUpdateServiceNameCommand::_redo()
{
    SystemViewClassInstance* instance = _instanceOrGiveUp("is not a class instance - can not remove class service");
    if (!instance)
        return;
    SystemViewService* agentService = instance->getSystemViewAgentService(_newName);
    _hadAgentService = agentService != nullptr;
    // Emptied first, so that a redo which finds no agent service, or an item without one, does not
    // keep JSON from an earlier round.
    _agentServiceJson = QJsonObject();
    if (agentService) {
        if (agentService->service())
            _agentServiceJson = agentService->service()->exportToJsonObject();
        // Comes after the export, since the item and its service may not outlive this call.
        instance->removeSystemViewService(agentService);
    }
}

void ClassInstanceUpdateServiceNameCommand::_undo()
{
    SystemViewClassInstance* instance = _instanceOrGiveUp("is not a class instance - can not add class service");
    if (!instance)
        return;
    // _hadAgentService decides, not the JSON: an item that had no service has an empty snapshot
    // and still comes back, by name alone. The lookup prevents adding a second one of that name.
    if (_hadAgentService && !instance->getSystemViewAgentService(_newName))
        _restoreAgentService(instance, _newName, _agentServiceJson);
    _hadAgentService = false;
    _agentServiceJson = QJsonObject();
}

// --- Agent-only IOs -------------------------------------------------------------------------------

ClassInstanceAgentIOAddedCommand::ClassInstanceAgentIOAddedCommand(SystemViewClassInstance* instance,
                                                                   IOType::Value type, const QString& name,
                                                                   IOValueType::Value valueType, long long index,
                                                                   QUndoCommand* parent)
    : BaseInstanceGeometryWillChangeCommand(instance, parent)
    , _type(type)
    , _name(name)
    , _valueType(valueType)
    , _index(index)
{
    if (!ioCmdIsShownKind(_type))
        setObsolete(true);
}

void ClassInstanceAgentIOAddedCommand::_performRedoAction(SystemView*, SystemViewBaseInstance* base)
{
    auto* instance = qobject_cast<SystemViewClassInstance*>(base);
    if (!instance) {
        qWarning() << "Instance" << _instanceUuid << CAN_NOT_ADD_CLASS_IO;
        _giveUp();
        return;
    }
    // An agent IO of this kind and name is already what redo is after, and adding another would
    // make lookups by name ambiguous.
    if (instance->getAgentIO(_type, _name))
        return;
    // Asked again at each redo, because a running agent may by now report another type than the
    // one given at construction, and the agent's word counts first.
    const IOValueType::Value valueType = instance->getRunningAgentIOValueType(_type, _name).value_or(_valueType);
    instance->addAgentIO(instance->createAgentIO(_type, _name, valueType), _index);
}

void ClassInstanceAgentIOAddedCommand::_performUndoAction(SystemView*, SystemViewBaseInstance* base)
{
    auto* instance = qobject_cast<SystemViewClassInstance*>(base);
    if (!instance) {
        qWarning() << "Instance" << _instanceUuid << CAN_NOT_REMOVE_CLASS_IO;
        _giveUp();
        return;
    }
    SystemViewIO* io = instance->getAgentIO(_type, _name);
    if (!io) {
        // Only warns: the command is not given up when the IO has already gone, so a later redo
        // can still add it.
        s_classinstancecommands_warnMissingIO(_instanceUuid, _type, _name);
        return;
    }
    ioCmdRemoveAgentIO(instance, io);
}

// Prefers the values of the IO behind the view item and falls back on the item's own when there is
// none. They are copied because redo removes the item, and undo has nothing else to rebuild it
// from.
ClassInstanceAgentIORemovedCommand::ClassInstanceAgentIORemovedCommand(SystemViewClassInstance* instance,
                                                                       SystemViewIO* io, long long index,
                                                                       QUndoCommand* parent)
    : ClassInstanceUndoCommand(instance, parent)
    , _type(io->io() ? io->io()->type() : io->type())
    , _name(io->io() ? io->io()->name() : io->name())
    , _valueType(io->io() ? io->io()->valueType() : io->valueType())
    , _index(index)
{
    Q_ASSERT_X(SystemViewCommandLookup::viewOf(instance), "ClassInstanceAgentIORemovedCommand", "systemView");
    if (!ioCmdIsShownKind(_type))
        setObsolete(true);
}

void ClassInstanceAgentIORemovedCommand::_redo()
{
    SystemViewClassInstance* instance = _instanceOrGiveUp(CAN_NOT_REMOVE_CLASS_IO);
    if (!instance)
        return;
    SystemViewIO* io = _ioOrGiveUp(instance->getAgentIO(_type, _name), _type, _name);
    if (!io)
        return;
    ioCmdRemoveAgentIO(instance, io);
}

// Creates a new object from the stored type, name and value type. A pointer to the IO that redo
// removed must therefore not be kept across steps.
void ClassInstanceAgentIORemovedCommand::_undo()
{
    SystemViewClassInstance* instance = _instanceOrGiveUp(CAN_NOT_ADD_CLASS_IO);
    if (!instance)
        return;
    if (!instance->getAgentIO(_type, _name))
        instance->addAgentIO(instance->createAgentIO(_type, _name, _valueType), _index);
}

ClassInstanceAgentIORenameCommand::ClassInstanceAgentIORenameCommand(SystemViewClassInstance* instance,
                                                                     SystemViewIO* io, const QString& name,
                                                                     QUndoCommand* parent)
    : ClassInstanceUndoCommand(instance, parent)
    , _type(io->type())
    , _oldName(io->name())
    , _newName(name)
{
    Q_ASSERT_X(SystemViewCommandLookup::viewOf(instance), "ClassInstanceAgentIORenameCommand", "systemView");
    // An IO named "" could never be found again: renaming to nothing is refused.
    if (_newName.isEmpty())
        setObsolete(true);
}

// The IO is found by the name it has now, so the arguments must follow the direction. Renaming
// "in1" to "in2" looks for "in1"; going back looks for "in2".
void ClassInstanceAgentIORenameCommand::_rename(const QString& from, const QString& to)
{
    SystemViewClassInstance* instance = _instanceOrGiveUp();
    if (!instance)
        return;
    SystemViewIO* io = _ioOrGiveUp(instance->getAgentIO(_type, from), _type, from);
    if (!io)
        return;
    io->setname(to);
    // Follows setname so that the refresh works with the new name: whether a running agent has the
    // IO depends on what it is called.
    instance->_updateIOIsInRunningInstance(io);
}

ClassInstanceAgentIOChangeTypeCommand::ClassInstanceAgentIOChangeTypeCommand(SystemViewClassInstance* instance,
                                                                             SystemViewIO* io,
                                                                             IOValueType::Value valueType,
                                                                             QUndoCommand* parent)
    : ClassInstanceUndoCommand(instance, parent)
    , _type(io->type())
    , _name(io->name())
    , _oldValueType(io->valueType())
    , _newValueType(valueType)
{
    Q_ASSERT_X(SystemViewCommandLookup::viewOf(instance), "ClassInstanceAgentIOChangeTypeCommand", "systemView");
    if (_oldValueType == _newValueType)
        setObsolete(true);
}

// Finds the IO by the name it had at construction. This holds because the undo stack reverts later
// renames before it gets back to this step.
void ClassInstanceAgentIOChangeTypeCommand::_set(IOValueType::Value valueType)
{
    SystemViewClassInstance* instance = _instanceOrGiveUp();
    if (!instance)
        return;
    SystemViewIO* io = _ioOrGiveUp(instance->getAgentIO(_type, _name), _type, _name);
    if (!io)
        return;
    io->setvalueType(valueType);
}

ClassInstanceReplaceAgentIOWithClassIOCommand::ClassInstanceReplaceAgentIOWithClassIOCommand(
    SystemViewClassInstance* instance, IOType::Value type, const QString& name, long long index, QUndoCommand* parent)
    : ClassInstanceUndoCommand(instance, parent)
    , _type(type)
    , _name(name)
    , _index(index)
{
    Q_ASSERT_X(SystemViewCommandLookup::viewOf(instance), "ClassInstanceReplaceAgentIOWithClassIOCommand", "systemView");
    if (!ioCmdIsShownKind(_type))
        setObsolete(true);
}

// Needs both sides to exist, the IO in the class and the agent-only IO on the instance, and gives
// up if either is missing. It does not add a fresh class IO the way
// ClassInstanceClassIOAddedCommand does.
void ClassInstanceReplaceAgentIOWithClassIOCommand::_redo()
{
    SystemViewClassInstance* instance = _instanceOrGiveUp(CAN_NOT_ADD_CLASS_IO);
    if (!instance)
        return;
    IO* classIO = s_classinstancecommands_getClassIO(instance, _type, _name);
    if (!classIO) {
        _giveUp();
        return;
    }
    SystemViewIO* agentIO = instance->getAgentIO(_type, _name);
    if (!agentIO) {
        qWarning() << "Instance" << _instanceUuid << "does not have an agent IO named" << _name;
        _giveUp();
        return;
    }
    instance->transformAgentIoIntoClassIo(agentIO, classIO, _index);
}

void ClassInstanceReplaceAgentIOWithClassIOCommand::_undo()
{
    SystemViewClassInstance* instance = _instanceOrGiveUp();
    if (!instance)
        return;
    // Tested before the IO lookup so that a missing class is reported as such and not as a missing
    // IO.
    if (!s_classinstancecommands_hasClass(instance)) {
        _giveUp();
        return;
    }
    SystemViewIO* classIO = _ioOrGiveUp(instance->getClassIO(_type, _name), _type, _name);
    if (!classIO)
        return;
    instance->transformClassIoIntoAgentIO(classIO);
}

// --- Agents remembered on hosts -------------------------------------------------------------------

namespace {
// The record of the instance for the host (or the editor's own machine); null after a warning
// when the host is gone.
EncounteredAgentsOnHost* ioCmdRecord(SystemViewClassInstance* instance, bool isAttached, const QString& ipAddress,
                                     const QString& hostName)
{
    // The editor's own machine needs no address, so this path works without a document and without
    // a matching host.
    if (isAttached)
        return instance->getExistingEncounteredAgentsOnHostAttachedToArbelo();
    SystemDocument* document = ioCmdDocument();
    // The address alone identifies the host; `hostName` only makes the warning readable. Without a
    // document the host counts as missing.
    Host* host = document ? document->getHost(ipAddress) : nullptr;
    if (!host) {
        qWarning() << "Host" << hostName << "with ip" << ipAddress << "does not exist";
        return nullptr;
    }
    // May be null without a warning when the host exists but the instance has no record for it;
    // the caller reports that.
    return instance->getExistingEncounteredAgentsOnHost(host);
}
} // namespace

// Copies all that undo needs, since redo deletes `info`. An info without a host leaves address and
// name empty.
DeleteEncounteredAgentInfo::DeleteEncounteredAgentInfo(SystemViewClassInstance* instance,
                                                       EncounteredAgentsOnHost* record, EncounteredAgentInfo* info,
                                                       QUndoCommand* parent)
    : ClassInstanceUndoCommand(instance, parent)
    , _isAttached(record->isAttachedToArbelo())
    , _hostIpAddress(info->host() ? info->host()->ipAddress() : QString())
    , _hostName(info->host() ? info->host()->hostName() : QString())
    , _infoUuid(info->uuid())
    , _commandLine(info->commandLine())
    , _definitionJson(info->definitionJson())
{
    Q_ASSERT_X(SystemViewCommandLookup::viewOf(instance), "DeleteEncounteredAgentInfo", "systemView");
}

void DeleteEncounteredAgentInfo::_performAction(bool undo)
{
    SystemViewClassInstance* instance = _instanceOrGiveUp();
    if (!instance)
        return;
    EncounteredAgentsOnHost* record = ioCmdRecord(instance, _isAttached, _hostIpAddress, _hostName);
    if (!record) {
        qWarning() << "EncounteredAgentOnHost for" << _hostName << "does not exist";
        _giveUp();
        return;
    }
    if (!undo) {
        // Deletes by uuid, so _infoUuid has to name the info that is in the record now, which is
        // why undo updates it.
        record->deleteEncounteredAgentInfo(_infoUuid);
        return;
    }
    // A record that was given the same command line again meanwhile (an agent instance that lost
    // its record on the editor's machine gets a new one at once) keeps it, without a twin.
    EncounteredAgentInfo* info = record->getExistingEncounteredAgentInfo(_commandLine);
    if (!info)
        info = instance->createEncounteredAgentInfo(record, _commandLine);
    if (!info)
        return;
    // A recreated info need not have the old uuid. If redo deleted A and undo made B, the next
    // redo must delete B; with A still stored it would miss it.
    _infoUuid = info->uuid();
    // Runs for a found info as well as a new one, so either ends up with the definition saved at
    // construction.
    info->loadDefinitionFromJson(_definitionJson);
}

// Address and name come from the host object if the record has one, otherwise from the record's
// own copies. The record itself is not kept, as redo deletes it.
DeleteEncounteredAgentsOnHost::DeleteEncounteredAgentsOnHost(SystemViewClassInstance* instance,
                                                             EncounteredAgentsOnHost* record, QUndoCommand* parent)
    : ClassInstanceUndoCommand(instance, parent)
    , _isAttached(record->isAttachedToArbelo())
    , _hostIpAddress(record->host() ? record->host()->ipAddress() : record->ipAddress())
    , _hostName(record->host() ? record->host()->hostName() : record->hostname())
{
    Q_ASSERT_X(SystemViewCommandLookup::viewOf(instance), "DeleteEncounteredAgentsOnHost", "systemView");
    Q_ASSERT_X(record->host() || record->isAttachedToArbelo(), "DeleteEncounteredAgentsOnHost",
               "encounteredAgentsOnHost->host()");
}

void DeleteEncounteredAgentsOnHost::_performAction(bool undo)
{
    SystemViewClassInstance* instance = _instanceOrGiveUp();
    if (!instance)
        return;
    SystemDocument* document = ioCmdDocument();
    if (_isAttached) {
        if (!undo) {
            instance->deleteEncounteredAgentsOnHostAttachedToArbelo();
            // Starts from an empty list on each redo, so that agents noted by an earlier one are
            // not taken for new.
            _givenBack.clear();
            // A record can be there again right after the deletion. Its agents are noted here so
            // that undo can tell them from agents that were added later.
            if (EncounteredAgentsOnHost* again = instance->getExistingEncounteredAgentsOnHostAttachedToArbelo()) {
                for (EncounteredAgentInfo* agent : again->agents())
                    _givenBack.append({agent->uuid(), agent->commandLine()});
            }
            return;
        }
        // Bound again to the document's host of the editor's machine.
        EncounteredAgentsOnHost* record = instance->getOrCreateEncounteredAgentsOnHostAttachedToArbelo();
        for (const auto& [uuid, commandLine] : std::as_const(_givenBack)) {
            EncounteredAgentInfo* agent = record ? record->getExistingEncounteredAgentInfoFromUuid(uuid) : nullptr;
            // Uuid and command line must both match before an agent is removed. One noted as (A,
            // "run") that now has another command line has been changed since and stays.
            if (agent && agent->commandLine() == commandLine)
                record->deleteEncounteredAgentInfo(agent);
        }
        _givenBack.clear();
        // Only a record without a host needs binding, and the binding needs a document to find the
        // host in.
        if (record && !record->host() && document)
            instance->updateEncounteredAgentsOnHostAttachedToArbeloBackrefs(document);
        return;
    }
    // Looked up by address for both directions. A missing document is handled like a missing host:
    // a warning, and the command gives up.
    Host* host = document ? document->getHost(_hostIpAddress) : nullptr;
    if (!host) {
        qWarning() << "Host" << _hostName << "with ip" << _hostIpAddress << "does not exist";
        _giveUp();
        return;
    }
    if (!undo) {
        // An instance with no record for this host has nothing to delete; that counts as done, not
        // as a failure.
        if (instance->getExistingEncounteredAgentsOnHost(host))
            instance->deleteEncounteredAgentsOnHost(host);
        return;
    }
    // Gives the host a record again, or keeps the one it has. This command stores no agents for
    // such a host; the data to rebuild a single agent is what DeleteEncounteredAgentInfo holds.
    instance->getOrCreateEncounteredAgentsOnHost(host);
}
