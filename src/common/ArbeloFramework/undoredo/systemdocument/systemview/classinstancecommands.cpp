/*
 * Undo steps that add IOs and services of a class to one class instance in a system view, or take
 * them off it again. The commands keep uuids, names and small snapshots, not pointers, so each
 * step finds its instance again through the current document. When an agent-only item shares a
 * name with a class item, redo records which case it met and undo picks its reverse from that
 * record, so undo relies on the redo before it. The functions prefixed s_classinstancecommands_
 * have external linkage because the commands in classinstanceiocommands.cpp call them too.
 */
#include "undoredo/systemdocument/systemview/classinstancecommands.h"

#include <QJsonArray>
#include <QtDebug>

#include "document/system/service.h"
#include "document/system/systemview.h"
#include "document/system/systemviewservice.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"

namespace {
// Looks the view up on each call, so no command holds a view pointer from one step to the next. A
// missing document and an unknown uuid both end in a warning and null.
SystemView* findView(const QString& uuid)
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    if (!document) {
        qWarning() << "No current document";
        return nullptr;
    }
    SystemView* view = document->getSystemViewForUUID(uuid);
    if (!view)
        qWarning() << "SystemView" << uuid << "does not exist";
    return view;
}

// Goes from view uuid to view to instance, and each way of failing logs one warning: a missing
// view has already been reported by findView. `notClassInstance` completes the sentence "Instance
// <uuid> ..." so that the log can name the operation that was refused.
SystemViewClassInstance* findInstance(const QString& viewUuid, const QString& instanceUuid,
                                      const char* notClassInstance)
{
    SystemView* view = findView(viewUuid);
    if (!view)
        return nullptr;
    SystemViewBaseInstance* found = view->getInstanceByUuid(instanceUuid);
    if (!found) {
        qWarning() << "Instance" << instanceUuid << "does not exist in SystemView" << viewUuid;
        return nullptr;
    }
    // The uuid may belong to another kind of instance; qobject_cast then gives null, where a
    // static cast would hand out a wrongly typed pointer.
    auto* instance = qobject_cast<SystemViewClassInstance*>(found);
    if (!instance)
        qWarning() << "Instance" << instanceUuid << notClassInstance;
    return instance;
}

const char* const CAN_NOT_ADD_SERVICE = "is not a class instance - can not add class service";
const char* const CAN_NOT_REMOVE_SERVICE = "is not a class instance - can not remove class service";

// Climbs the parent chain from `object` itself. For an instance without a parent object the first
// pass finds no SystemView, then asks the instance for its view and returns that uuid. A null
// `object` skips the loop and gives a null string.
QString viewUuidOf(QObject* object)
{
    for (QObject* ancestor = object; ancestor; ancestor = ancestor->parent()) {
        if (auto* view = qobject_cast<SystemView*>(ancestor))
            return view->uuid();
        // Instances know their view (the root of a view has no parent object).
        if (auto* instance = qobject_cast<SystemViewBaseInstance*>(ancestor); instance && instance->systemView())
            return instance->systemView()->uuid();
    }
    return {};
}

// The kinds of IOs that class instances show (attributes are not shown).
bool isShownKind(IOType::Value type)
{
    // With other kinds ruled out, code further down may treat "not INPUT" as OUTPUT, as the choice
    // between inputs() and outputs() does.
    return type == IOType::INPUT || type == IOType::OUTPUT;
}

// The instance of a class IO command, or null after "Instance ... is not a class instance".
SystemViewClassInstance* classIOCommandInstance(SystemViewBaseInstance* instance, const QString& uuid)
{
    // The uuid is a separate parameter because `instance` may be null here: the cast passes null
    // through, and the warning must not read from it.
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    if (!classInstance)
        qWarning() << "Instance" << uuid << "is not a class instance";
    return classInstance;
}

// Searches the definitions of the instance's running agents and stops at the first match, so one
// agent with the IO is enough. Without running agents the result is false.
bool runningAgentHas(SystemViewClassInstance* instance, IOType::Value type, const QString& name)
{
    for (RunningAgentInfo* agent : instance->getAllRunningAgentInfo()) {
        if (agent->definition().getIO(type, name))
            return true;
    }
    return false;
}
} // namespace

// Needs a non-null instance. Since it logs on failure, callers that want a quiet check test
// classObject() directly.
bool s_classinstancecommands_hasClass(SystemViewClassInstance* instance)
{
    if (!instance->classObject())
        qWarning() << "Instance" << instance->uuid() << "does not reference a valid class";
    return instance->classObject() != nullptr;
}

// Searches the class, not the instance, so it can succeed for an IO that the instance does not
// show yet. The instance must not be null.
IO* s_classinstancecommands_getClassIO(SystemViewClassInstance* instance, IOType::Value type, const QString& name)
{
    if (!s_classinstancecommands_hasClass(instance))
        return nullptr;
    IO* classIO = instance->classObject()->getIO(type, name);
    if (!classIO)
        qWarning() << "Class" << instance->classObject()->uuid() << "does not have an"
                   << (type == IOType::INPUT ? "input" : "output") << "named" << name;
    return classIO;
}

void s_classinstancecommands_warnMissingIO(const QString& instanceUuid, IOType::Value type, const QString& name)
{
    qWarning() << "Instance" << instanceUuid << "does not have an" << (type == IOType::INPUT ? "input" : "output")
               << "named" << name;
}

// Reads both uuids while the instance is still reachable and drops the pointer. The view uuid
// matters as much as the instance's, as every later lookup starts from the view.
ClassInstanceUndoCommand::ClassInstanceUndoCommand(SystemViewClassInstance* instance, QUndoCommand* parent)
    : SystemDocumentUndoCommand(parent)
    , _viewUuid(viewUuidOf(instance))
    , _instanceUuid(instance->uuid())
{
}

// Leaves the command usable when the lookup fails, so a later step may try again;
// _instanceOrGiveUp is the variant that ends it.
SystemViewClassInstance* ClassInstanceUndoCommand::_instance(const char* notClassInstance) const
{
    return findInstance(_viewUuid, _instanceUuid, notClassInstance);
}

SystemViewClassInstance* ClassInstanceUndoCommand::_instanceOrGiveUp(const char* notClassInstance)
{
    SystemViewClassInstance* instance = _instance(notClassInstance);
    if (!instance)
        _giveUp();
    return instance;
}

// The new Service is deleted here only when addAgentService refuses it; in the other outcomes it
// has been handed over and must not be touched again.
void ClassInstanceUndoCommand::_restoreAgentService(SystemViewClassInstance* instance, const QString& name,
                                                   const QJsonObject& json)
{
    auto* service = new Service(name);
    const QJsonValue arguments = json.value(QStringLiteral("arguments"));
    // A missing key yields an undefined value, which is not an array. An empty snapshot therefore
    // gives a service with a name and no loaded arguments.
    if (arguments.isArray())
        service->loadArgumentsFromJson(arguments.toArray(), nullptr, QString());
    if (SystemViewService* item = instance->getSystemViewClassService(name))
        item->changeService(service, true);
    else if (!instance->addAgentService(service))
        delete service;
}

// --- IOs ----------------------------------------------------------------------------------------

ClassInstanceClassIOAddedCommand::ClassInstanceClassIOAddedCommand(SystemViewClassInstance* instance,
                                                                   IOType::Value type, const QString& name,
                                                                   long long index, QUndoCommand* parent)
    : BaseInstanceGeometryWillChangeCommand(instance, parent)
    , _type(type)
    , _name(name)
    , _index(index)
{
    // Marking the command obsolete lets the undo stack discard it, so an attribute leaves no empty
    // entry in the history.
    if (!isShownKind(_type))
        setObsolete(true);
}

void ClassInstanceClassIOAddedCommand::_performRedoAction(SystemView*, SystemViewBaseInstance* base)
{
    SystemViewClassInstance* instance = classIOCommandInstance(base, _instanceUuid);
    IO* classIO = instance ? s_classinstancecommands_getClassIO(instance, _type, _name) : nullptr;
    // One exit for three failures: wrong kind of instance, no class, or no such IO in the class.
    // Each has logged its own warning by now.
    if (!classIO) {
        _giveUp();
        return;
    }
    // An IO that only running agents had becomes the class IO (the same object keeps its links).
    SystemViewIO* agentIO = instance->getAgentIO(_type, _name);
    // Set anew on each redo, because agents may have gained or lost the IO since the last one, and
    // undo must reverse the route taken this time.
    _wasAgentOnly = agentIO != nullptr;
    if (_wasAgentOnly)
        instance->transformAgentIoIntoClassIo(agentIO, classIO, _index);
    else
        instance->addClassIO(_type, _name, _index);
}

void ClassInstanceClassIOAddedCommand::_performUndoAction(SystemView*, SystemViewBaseInstance* base)
{
    SystemViewClassInstance* instance = classIOCommandInstance(base, _instanceUuid);
    SystemViewIO* io = instance && s_classinstancecommands_hasClass(instance) ? instance->getClassIO(_type, _name)
                                                                             : nullptr;
    if (!io) {
        // hasClass has already warned when the class is missing, so this warning is kept for an
        // instance that has a class but not the IO.
        if (instance && instance->classObject())
            s_classinstancecommands_warnMissingIO(_instanceUuid, _type, _name);
        _giveUp();
        return;
    }
    // If redo turned the agent-only input "speed" into a class IO, undo turns that object back and
    // it stays on the instance. If redo added "speed" afresh, undo removes it.
    if (_wasAgentOnly)
        instance->transformClassIoIntoAgentIO(io);
    else
        instance->removeClassIO(_type, _name);
}

ClassInstanceClassIORemovedCommand::ClassInstanceClassIORemovedCommand(SystemViewClassInstance* instance, IO* io,
                                                                       long long index, QUndoCommand* parent)
    : ClassInstanceUndoCommand(instance, parent)
    , _type(io->type())
    , _name(io->name())
    , _index(index)
{
    // Instances show the inputs and outputs of their class only: an attribute takes no step.
    if (!isShownKind(_type))
        setObsolete(true);
}

void ClassInstanceClassIORemovedCommand::_redo()
{
    SystemViewClassInstance* instance = _instance();
    // The obsolete flag set in the constructor does not by itself stop a redo from running, so the
    // kind is tested again. A missing class is passed over without a warning.
    if (!instance || !isShownKind(_type) || !instance->classObject())
        return;
    SystemViewIO* io = instance->getClassIO(_type, _name);
    if (!io)
        return;
    // Must be read before the IO is transformed or removed, while it still has its place in the
    // list.
    _position = (_type == IOType::INPUT ? instance->inputs() : instance->outputs()).indexOf(io);
    // Running agents still have the IO: it stays on the instance as an agent IO, links included.
    _keptForAgent = runningAgentHas(instance, _type, _name);
    if (_keptForAgent)
        instance->transformClassIoIntoAgentIO(io);
    else
        instance->removeClassIO(_type, _name);
}

// Asks the class for the IO, so the class must have it back before this runs; otherwise the
// command gives up.
void ClassInstanceClassIORemovedCommand::_undo()
{
    SystemViewClassInstance* instance = _instance();
    if (!instance || !isShownKind(_type))
        return;
    IO* classIO = s_classinstancecommands_getClassIO(instance, _type, _name);
    if (!classIO) {
        _giveUp();
        return;
    }
    // The place found at redo wins over the index given at construction. With _index 4 and the IO
    // found at 2, undo uses 2; if no redo found the IO, _position is still -1 and 4 is used.
    const qlonglong index = _position >= 0 ? _position : _index;
    // The agent IO kept by redo may be gone by now. The lookup then gives null and a fresh class
    // IO is added instead.
    SystemViewIO* agentIO = _keptForAgent ? instance->getAgentIO(_type, _name) : nullptr;
    if (agentIO)
        instance->transformAgentIoIntoClassIo(agentIO, classIO, index);
    else
        instance->addClassIO(_type, _name, index);
}

// --- Services -----------------------------------------------------------------------------------

ClassInstanceServiceAddedCommand::ClassInstanceServiceAddedCommand(SystemViewClassInstance* instance,
                                                                   const QString& name, QUndoCommand* parent)
    : ClassInstanceUndoCommand(instance, parent)
    , _name(name)
{
}

void ClassInstanceServiceAddedCommand::_redo()
{
    SystemViewClassInstance* instance = _instance(CAN_NOT_ADD_SERVICE);
    if (!instance || !instance->classObject())
        return;
    SystemViewService* agentService = instance->getSystemViewAgentService(_name);
    _wasAgentService = agentService != nullptr;
    // Exported before addClassService, which takes over the agent's service. An item without a
    // service leaves an empty object, and _wasAgentService still tells that case from having had
    // no item.
    _agentServiceJson = agentService && agentService->service() ? agentService->service()->exportToJsonObject()
                                                                : QJsonObject();
    instance->addClassService(_name);
}

void ClassInstanceServiceAddedCommand::_undo()
{
    SystemViewClassInstance* instance = _instance(CAN_NOT_ADD_SERVICE);
    if (!instance || !instance->classObject())
        return;
    if (_wasAgentService)
        _restoreAgentService(instance, _name, _agentServiceJson);
    else
        instance->removeClassService(_name);
    // The snapshot belongs to one redo; the next redo fills both fields again from what it finds.
    _wasAgentService = false;
    _agentServiceJson = QJsonObject();
}

// Only the name is kept, so the Service may be destroyed while the command stays in the history.
ClassInstanceServiceRemovedCommand::ClassInstanceServiceRemovedCommand(SystemViewClassInstance* instance,
                                                                       Service* service, QUndoCommand* parent)
    : ClassInstanceUndoCommand(instance, parent)
    , _name(service->name())
{
}

void ClassInstanceServiceRemovedCommand::_redo()
{
    SystemViewClassInstance* instance = _instance(CAN_NOT_REMOVE_SERVICE);
    if (!instance || !instance->classObject())
        return;
    _position = instance->services().indexOf(instance->getSystemViewClassService(_name));
    instance->removeClassService(_name);
}

void ClassInstanceServiceRemovedCommand::_undo()
{
    if (SystemViewClassInstance* instance = _instance(CAN_NOT_ADD_SERVICE); instance && instance->classObject())
        instance->addClassService(_name);
}
