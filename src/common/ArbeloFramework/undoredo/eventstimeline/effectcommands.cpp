// The commands of effects, conditions, timelines and triggerings.
#include "document/system/systemview.h"
#include "global/ioenums.h"
#include "eventstimeline/agentonoffeffect.h"
#include "eventstimeline/eventstimeline.h"
#include "eventstimeline/mappingeffect.h"
#include "eventstimeline/serviceeffect.h"
#include "undoredo/eventstimeline/timelinecommands.h"

// --- Adding effects and conditions ------------------------------------------------------------

AddIOPEffectCommand::AddIOPEffectCommand(qint64 eventOrderId, const QString& agentName, const QString& ioName,
                                         const QVariant& value, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _eventOrderId(eventOrderId)
    , _agentName(agentName)
    , _ioName(ioName)
    , _value(value)
{
}

// The order that doAddIOPEffect returns is kept for undo, and zero counts as a failed add. Each
// redo stores it anew, so undo removes the effect made by the latest redo and not one from an
// earlier round.
void AddIOPEffectCommand::_redoStep()
{
    _createdOrder = EventsTimeline::instance()->doAddIOPEffect(_eventOrderId, _agentName, _ioName, _value);
    if (!_createdOrder) {
        _giveUp();
    }
}

void AddIOPEffectCommand::_undoStep()
{
    // The event is looked up by its id on every step and no pointer is kept between steps, since
    // undo of a deletion builds new objects and an old pointer would not lead to them.
    if (!_found(EventsTimeline::instance()->getEvent(_eventOrderId))) {
        return;
    }
    EventsTimeline::instance()->doRemoveEffect(_eventOrderId, _createdOrder);
}

AddAgentOnOffEffectCommand::AddAgentOnOffEffectCommand(qint64 eventOrderId, const QString& agentName, bool on,
                                                       QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _eventOrderId(eventOrderId)
    , _agentName(agentName)
    , _on(on)
{
}

// Same scheme as for the IOP effect: the returned order is both the success flag and the key that
// undo needs.
void AddAgentOnOffEffectCommand::_redoStep()
{
    _createdOrder = EventsTimeline::instance()->doAddAgentOnOffEffect(_eventOrderId, _agentName, _on);
    if (!_createdOrder) {
        _giveUp();
    }
}

// Undo addresses the effect by event id and created order, so it must run against the order stored
// by the last redo.
void AddAgentOnOffEffectCommand::_undoStep()
{
    if (!_found(EventsTimeline::instance()->getEvent(_eventOrderId))) {
        return;
    }
    EventsTimeline::instance()->doRemoveEffect(_eventOrderId, _createdOrder);
}

// The command holds names only, for the driven input and for the agent and output that feed it. No
// instance or IO pointer is stored, so nothing here depends on how long those objects live.
AddMappingEffectCommand::AddMappingEffectCommand(qint64 eventOrderId, const QString& agentName,
                                                 const QString& inputName, const QString& otherAgentName,
                                                 const QString& otherOutputName, bool on, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _eventOrderId(eventOrderId)
    , _agentName(agentName)
    , _inputName(inputName)
    , _otherAgentName(otherAgentName)
    , _otherOutputName(otherOutputName)
    , _on(on)
{
}

void AddMappingEffectCommand::_redoStep()
{
    _createdOrder = EventsTimeline::instance()->doAddMappingEffect(_eventOrderId, _agentName, _inputName,
                                                                   _otherAgentName, _otherOutputName, _on);
    if (!_createdOrder) {
        _giveUp();
    }
}

// The removal goes through the same doRemoveEffect as for the other effect kinds, because an order
// identifies an effect within its event whatever its class.
void AddMappingEffectCommand::_undoStep()
{
    if (!_found(EventsTimeline::instance()->getEvent(_eventOrderId))) {
        return;
    }
    EventsTimeline::instance()->doRemoveEffect(_eventOrderId, _createdOrder);
}

AddServiceEffectCommand::AddServiceEffectCommand(qint64 eventOrderId, const QString& agentName,
                                                 const QString& serviceName,
                                                 const QList<QPair<QString, QVariant>>& arguments, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _eventOrderId(eventOrderId)
    , _agentName(agentName)
    , _serviceName(serviceName)
    , _arguments(arguments)
{
}

// The argument objects are built from the stored name and value pairs on every redo. The command
// keeps the plain pairs and hands the new objects to the timeline, so a second redo never passes
// on objects from the first.
void AddServiceEffectCommand::_redoStep()
{
    QList<ServiceEffectArgument*> arguments;
    for (const auto& [name, value] : _arguments) {
        // Built from the name alone, so there is no service argument to take a value from here;
        // the value is set separately from the pair.
        auto* argument = new ServiceEffectArgument(name);
        argument->setvalue(value);
        arguments.append(argument);
    }
    _createdOrder = EventsTimeline::instance()->doAddServiceEffect(_eventOrderId, _agentName, _serviceName, arguments);
    if (!_createdOrder) {
        _giveUp();
    }
}

// Only the effect has to be removed by order; the argument objects were handed over with it in
// redo and the command has no list of them to clear.
void AddServiceEffectCommand::_undoStep()
{
    if (!_found(EventsTimeline::instance()->getEvent(_eventOrderId))) {
        return;
    }
    EventsTimeline::instance()->doRemoveEffect(_eventOrderId, _createdOrder);
}

CreateEmptyValueConditionCommand::CreateEmptyValueConditionCommand(qint64 eventOrderId, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _eventOrderId(eventOrderId)
{
}

// The condition starts empty, so the event id is the only input. Its fields are filled in later by
// an update command that addresses it by event id and order.
void CreateEmptyValueConditionCommand::_redoStep()
{
    _createdOrder = EventsTimeline::instance()->doCreateEmptyValueCondition(_eventOrderId);
    if (!_createdOrder) {
        _giveUp();
    }
}

// Conditions have their own lookup and removal calls, so this order must go to doDeleteCondition;
// given to doRemoveEffect it would be read as the order of an effect.
void CreateEmptyValueConditionCommand::_undoStep()
{
    if (!_found(EventsTimeline::instance()->getEvent(_eventOrderId))) {
        return;
    }
    EventsTimeline::instance()->doDeleteCondition(_eventOrderId, _createdOrder);
}

CreateEmptyAgentConditionCommand::CreateEmptyAgentConditionCommand(qint64 eventOrderId, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _eventOrderId(eventOrderId)
{
}

void CreateEmptyAgentConditionCommand::_redoStep()
{
    _createdOrder = EventsTimeline::instance()->doCreateEmptyAgentCondition(_eventOrderId);
    if (!_createdOrder) {
        _giveUp();
    }
}

// Value and agent conditions are both removed by order through doDeleteCondition, with no need to
// tell the two classes apart.
void CreateEmptyAgentConditionCommand::_undoStep()
{
    if (!_found(EventsTimeline::instance()->getEvent(_eventOrderId))) {
        return;
    }
    EventsTimeline::instance()->doDeleteCondition(_eventOrderId, _createdOrder);
}

// --- Deleting and moving ----------------------------------------------------------------------

DeleteEffectCommand::DeleteEffectCommand(qint64 eventOrderId, qint64 order, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _eventOrderId(eventOrderId)
    , _order(order)
{
}

// Deletes by first saving the effect as JSON, from which undo builds a new one. The effect is
// fetched again on every redo, so the JSON holds its state just before this deletion.
void DeleteEffectCommand::_redoStep()
{
    Event* event = EventsTimeline::instance()->getEvent(_eventOrderId);
    // A missing event and a missing effect both end as null here, so one check covers the two
    // cases.
    Effect* effect = event ? event->getEffect(_order) : nullptr;
    if (!effect) {
        _giveUp();
        return;
    }
    // The export has to come before the removal, since afterwards the event can no longer be asked
    // for this effect.
    _json = effect->exportToJson();
    event->removeEffect(_order);
}

void DeleteEffectCommand::_undoStep()
{
    if (!_found(EventsTimeline::instance()->getEvent(_eventOrderId))) {
        return;
    }
    // The restored effect may come back under another order, so the returned one replaces the old.
    // If an effect deleted as 3 returned as 5, the next redo would look up 5 and delete the right
    // one.
    _order = EventsTimeline::instance()->doAddEffect(_eventOrderId, _json);
}

DeleteConditionCommand::DeleteConditionCommand(qint64 eventOrderId, qint64 order, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _eventOrderId(eventOrderId)
    , _order(order)
{
}

// Works like the effect deletion but through the event's conditions: save as JSON, then remove by
// order.
void DeleteConditionCommand::_redoStep()
{
    Event* event = EventsTimeline::instance()->getEvent(_eventOrderId);
    Condition* condition = event ? event->getCondition(_order) : nullptr;
    if (!condition) {
        _giveUp();
        return;
    }
    _json = condition->exportToJson();
    event->removeCondition(_order);
}

void DeleteConditionCommand::_undoStep()
{
    if (!_found(EventsTimeline::instance()->getEvent(_eventOrderId))) {
        return;
    }
    // The order is overwritten with that of the re-created condition, so a following redo deletes
    // this one and does not search under the former order.
    _order = EventsTimeline::instance()->doAddCondition(_eventOrderId, _json);
}

MoveEffectInListCommand::MoveEffectInListCommand(qint64 eventOrderId, int from, int to, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _eventOrderId(eventOrderId)
    , _from(from)
    , _to(to)
{
}

// Both ends must name existing effects before anything is moved. With an effect at 2 but none at
// 9, a move from 2 to 9 gives up and leaves the list as it was.
void MoveEffectInListCommand::_redoStep()
{
    Event* event = EventsTimeline::instance()->getEvent(_eventOrderId);
    if (!event || !event->getEffect(_from) || !event->getEffect(_to)) {
        _giveUp();
        return;
    }
    EventsTimeline::instance()->doMoveEffectInList(_eventOrderId, _from, _to);
}

void MoveEffectInListCommand::_undoStep()
{
    if (!_found(EventsTimeline::instance()->getEvent(_eventOrderId))) {
        return;
    }
    // The same move with its ends swapped: a move from 2 to 5 is taken back by one from 5 to 2. No
    // copy of the list is needed.
    EventsTimeline::instance()->doMoveEffectInList(_eventOrderId, _to, _from);
}

// --- Updating effects and conditions ----------------------------------------------------------

namespace {

// Gives null without a current system view, for an empty name and for a name the view does not
// find. Callers pass that null on as "unbound".
SystemViewClassInstance* agentByName(const QString& name)
{
    SystemView* view = EventsTimeline::currentSystemView();
    return view && !name.isEmpty() ? view->getAgentByName(name) : nullptr;
}

// Accepts a null agent, so the result of agentByName can be passed in unchecked; an unknown agent
// then leaves its IO unbound as well.
SystemViewBaseIO* ioByName(SystemViewClassInstance* agent, SystemViewIOSubType::Value kind, const QString& name)
{
    return agent ? agent->getIO(kind, name, false) : nullptr;
}

// The live name of a bound object wins over the stored one. If the effect stored "pump" and the
// bound instance is now called "pump2", the recorded state says "pump2", which is the name a later
// lookup can find.
QString boundName(SystemViewBaseInstance* instance, const QString& stored)
{
    return instance ? instance->name() : stored;
}

// The same rule for inputs and outputs, which come as a different class from the agents.
QString boundName(SystemViewBaseIO* io, const QString& stored)
{
    return io ? io->name() : stored;
}

} // namespace

// The changes must use the keys that writeState reads for this kind. They are not merged with the
// present state: a key left out is read as an empty string, false or zero. The exception is
// "valueType", which has its own fallback.
UpdateEffectOrConditionCommand::UpdateEffectOrConditionCommand(Kind kind, qint64 eventOrderId, qint64 order,
                                                               const QVariantMap& changes, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _kind(kind)
    , _eventOrderId(eventOrderId)
    , _order(order)
    , _changes(changes)
{
}

// Finds the target anew by event id and order, and checks its class as well. If the order now
// belongs to another class, say a mapping effect where an IOP effect is expected, the cast gives
// null and the target counts as missing.
QObject* UpdateEffectOrConditionCommand::_find() const
{
    Event* event = EventsTimeline::instance()->getEvent(_eventOrderId);
    if (!event) {
        return nullptr;
    }
    switch (_kind) {
    case Kind::IOP:
        return qobject_cast<IOPEffect*>(event->getEffect(_order));
    case Kind::AGENTONOFF:
        return qobject_cast<AgentOnOffEffect*>(event->getEffect(_order));
    case Kind::MAPPING:
        return qobject_cast<MappingEffect*>(event->getEffect(_order));
    case Kind::SERVICE:
        return qobject_cast<ServiceEffect*>(event->getEffect(_order));
    // From here on the order is looked up among the event's conditions, no longer among its
    // effects, so the kind also decides which list the number refers to.
    case Kind::VALUE_CONDITION:
        return qobject_cast<ValueCondition*>(event->getCondition(_order));
    case Kind::AGENT_CONDITION:
        return qobject_cast<AgentCondition*>(event->getCondition(_order));
    }
    // Reached only for a value outside the listed kinds. The switch has no default label, so
    // compilers can warn when a new kind is added without a case.
    return nullptr;
}

// The current state of an effect or condition in the fields of the command: names of the bound
// objects (the stored names while unbound), flags and values.
static QVariantMap currentState(QObject* object)
{
    // Stays empty for null or for a class that none of the branches below knows.
    QVariantMap state;
    if (auto* iop = qobject_cast<IOPEffect*>(object)) {
        // The value type is recorded too, although the update commands do not send it: undo may
        // have to bring back an unbound effect, whose type could not be read from an input.
        state = {{"agent", boundName(iop->instance(), iop->agentName())}, {"io", boundName(iop->io(), iop->ioName())},
                 {"valueType", iop->io() ? timelineEnumKey<IOValueType>(iop->io()->valueType()) : iop->ioValueType()},
                 {"value", iop->value()}};
    } else if (auto* onOff = qobject_cast<AgentOnOffEffect*>(object)) {
        state = {{"agent", boundName(onOff->instance(), onOff->agentName())}, {"on", onOff->on()}};
    } else if (auto* mapping = qobject_cast<MappingEffect*>(object)) {
        state = {{"agent", boundName(mapping->instance(), mapping->agentName())},
                 {"input", boundName(mapping->input(), mapping->inputName())},
                 {"otherAgent", boundName(mapping->otherInstance(), mapping->otherAgentName())},
                 {"otherOutput", boundName(mapping->otherOutput(), mapping->otherOutputName())},
                 {"on", mapping->on()}};
    } else if (auto* service = qobject_cast<ServiceEffect*>(object)) {
        // Values and names are parallel lists: entry i of both belongs to the same argument, so
        // they have to be filled together and in the same order.
        QVariantList values;
        QVariantList names;
        for (ServiceEffectArgument* argument : service->arguments()) {
            values.append(argument->value());
            names.append(argument->argument() ? argument->argument()->name() : argument->argumentName());
        }
        // A non-empty "argumentNames" marks a recorded state for writeState, which then binds
        // arguments by name. New values from UpdateServiceEffectCommand come without this key and
        // are matched by position.
        state = {{"agent", boundName(service->instance(), service->agentName())},
                 {"service", service->systemViewService() ? service->systemViewService()->name() : service->serviceName()},
                 {"argumentValues", values},
                 {"argumentNames", names}};
    } else if (auto* value = qobject_cast<ValueCondition*>(object)) {
        // The operator is kept as an int because writeState reads it with toInt() and casts it
        // back; the constructor of UpdateValueConditionCommand stores it in the same form.
        state = {{"agent", boundName(value->instance(), value->agentName())},
                 {"output", boundName(value->output(), value->outputName())},
                 {"valueType", value->output() ? timelineEnumKey<IOValueType>(value->output()->valueType())
                                               : value->outputValueType()},
                 {"operator", int(value->valueOperator())},
                 {"value", value->value()}};
    } else if (auto* agent = qobject_cast<AgentCondition*>(object)) {
        state = {{"agent", boundName(agent->instance(), agent->agentName())}, {"shallBeStarted", agent->shallBeStarted()}};
    }
    return state;
}

// Writes the fields and binds the objects they name in the current view (null for a name found
// nowhere, so that undo gives back exactly the unbound state it recorded).
static void writeState(QObject* object, const QVariantMap& state)
{
    // Shared by all branches, since "agent" is the one key that every effect and condition state
    // has.
    const QString agentName = state.value("agent").toString();
    if (auto* iop = qobject_cast<IOPEffect*>(object)) {
        // Names are written before the lookups because ioByName below takes the input's name from
        // the effect itself. Looking up first would search for the previous input.
        iop->setagentName(agentName);
        iop->setioName(state.value("io").toString());
        SystemViewClassInstance* agent = agentByName(agentName);
        iop->setinstance(agent);
        // The search is limited to inputs, and to those of the agent just bound. A null agent
        // therefore clears the input too, and no input of the former agent stays attached.
        iop->setio(ioByName(agent, SystemViewIOSubType::INPUT, iop->ioName()));
        // The stored type follows the bound input, or comes back with the recorded state.
        iop->setioValueType(state.contains("valueType") ? state.value("valueType").toString()
                            : iop->io()                 ? timelineEnumKey<IOValueType>(iop->io()->valueType())
                                                        : iop->ioValueType());
        iop->setvalue(state.value("value"));
    } else if (auto* onOff = qobject_cast<AgentOnOffEffect*>(object)) {
        onOff->setagentName(agentName);
        onOff->setinstance(agentByName(agentName));
        onOff->seton(state.value("on").toBool());
    } else if (auto* mapping = qobject_cast<MappingEffect*>(object)) {
        // All four names are set before any binding, as the other agent, the input and the other
        // output are looked up by names read back from the effect.
        mapping->setagentName(agentName);
        mapping->setinputName(state.value("input").toString());
        mapping->setotherAgentName(state.value("otherAgent").toString());
        mapping->setotherOutputName(state.value("otherOutput").toString());
        SystemViewClassInstance* agent = agentByName(agentName);
        SystemViewClassInstance* other = agentByName(mapping->otherAgentName());
        mapping->setinstance(agent);
        // The two ends are searched on different sides: the input on the effect's own agent, the
        // output on the other agent. Swapping the agents or the subtypes would bind the wrong end
        // or nothing.
        mapping->setinput(ioByName(agent, SystemViewIOSubType::INPUT, mapping->inputName()));
        mapping->setotherInstance(other);
        mapping->setotherOutput(ioByName(other, SystemViewIOSubType::OUTPUT, mapping->otherOutputName()));
        mapping->seton(state.value("on").toBool());
    } else if (auto* service = qobject_cast<ServiceEffect*>(object)) {
        service->setagentName(agentName);
        service->setserviceName(state.value("service").toString());
        SystemViewClassInstance* agent = agentByName(agentName);
        // The service is searched only on a found agent. Without one both bindings become null,
        // while the names written above remain.
        SystemViewService* viewService = agent ? agent->getSystemViewService(service->serviceName()) : nullptr;
        service->setinstance(agent);
        service->setsystemViewService(viewService);
        const QVariantList values = state.value("argumentValues").toList();
        const QVariantList names = state.value("argumentNames").toList();
        QList<ServiceEffectArgument*> arguments;
        // Empty names mean values given by position, which can be matched only if the service is
        // known. If it is not, the other branch runs over the empty names and the effect ends up
        // with no arguments.
        if (viewService && viewService->service() && names.isEmpty()) {
            // New values, one per argument of the service in its order; a missing one keeps the
            // default of the argument's type.
            const QList<ServiceArgument*> serviceArguments = viewService->service()->argumentsList();
            // The loop follows the service's arguments and not the values. With three arguments
            // and two values the third argument keeps its default; with two arguments and three
            // values the third value is never read.
            for (qsizetype i = 0; i < serviceArguments.size(); ++i) {
                auto* argument = new ServiceEffectArgument(serviceArguments.at(i));
                if (i < values.size()) {
                    argument->setvalue(values.at(i));
                }
                arguments.append(argument);
            }
        } else {
            // Recorded arguments: by name, bound to the service's argument of that name.
            for (qsizetype i = 0; i < names.size(); ++i) {
                // Matching by name lets a recorded value find its argument even if the service's
                // arguments now stand in another order.
                ServiceArgument* bound = viewService && viewService->service()
                                             ? viewService->service()->getArgument(names.at(i).toString())
                                             : nullptr;
                // An argument the service does not have, or whose service is not found, is still
                // created from its bare name, so the recorded name and value are not lost.
                auto* argument = bound ? new ServiceEffectArgument(bound)
                                       : new ServiceEffectArgument(names.at(i).toString());
                // QList::value() gives an invalid QVariant when the index is out of range, so a
                // shorter list of values does no harm to the loop.
                argument->setvalue(values.value(i));
                arguments.append(argument);
            }
        }
        // The whole list is exchanged, and arguments are not edited in place. A pointer to one of
        // the effect's former arguments should not be kept across an update or its undo.
        service->replaceArguments(arguments);
    } else if (auto* value = qobject_cast<ValueCondition*>(object)) {
        // As with the IOP effect, the names go in first and the output is then looked up by the
        // stored name, here among the outputs because a condition reads a value.
        value->setagentName(agentName);
        value->setoutputName(state.value("output").toString());
        SystemViewClassInstance* agent = agentByName(agentName);
        value->setinstance(agent);
        value->setoutput(ioByName(agent, SystemViewIOSubType::OUTPUT, value->outputName()));
        // Redo sends no type, so it takes that of the output bound just above, or keeps the stored
        // one if none was found. Undo brings the recorded type, which wins. The output must
        // therefore be bound before this line.
        value->setoutputValueType(state.contains("valueType") ? state.value("valueType").toString()
                                  : value->output() ? timelineEnumKey<IOValueType>(value->output()->valueType())
                                                    : value->outputValueType());
        value->setvalueOperator(Operator::Value(state.value("operator").toInt()));
        value->setvalue(state.value("value"));
    } else if (auto* agent = qobject_cast<AgentCondition*>(object)) {
        agent->setagentName(agentName);
        agent->setinstance(agentByName(agentName));
        agent->setshallBeStarted(state.value("shallBeStarted").toBool());
    }
}

// Records the whole state of the target and then writes the new fields. Undo passes the record
// through the same writer, so both directions follow the same binding rules.
void UpdateEffectOrConditionCommand::_redoStep()
{
    QObject* object = _find();
    if (!object) {
        _giveUp();
        return;
    }
    // Must be read before the write, as it is all that undo has to go back to. It is taken again
    // on every redo, so changes made to the target in the meantime are not lost.
    _before = currentState(object);
    writeState(object, _changes);
}

void UpdateEffectOrConditionCommand::_undoStep()
{
    QObject* object = _find();
    if (_found(object)) {
        // Objects are bound by their recorded names in the view that is current at undo time, and
        // not by old pointers.
        writeState(object, _before);
    }
}

// The subclasses only translate their typed parameters into the map of changes; redo and undo come
// from the base class. "valueType" is left out here, so that the type follows the newly bound
// input.
UpdateIOPEffectCommand::UpdateIOPEffectCommand(qint64 eventOrderId, qint64 order, const QString& agentName,
                                               const QString& ioName, const QVariant& value, QUndoCommand* parent)
    : UpdateEffectOrConditionCommand(Kind::IOP, eventOrderId, order,
                                     {{"agent", agentName}, {"io", ioName}, {"value", value}}, parent)
{
}

UpdateAgentOnOffEffectCommand::UpdateAgentOnOffEffectCommand(qint64 eventOrderId, qint64 order,
                                                             const QString& agentName, bool on, QUndoCommand* parent)
    : UpdateEffectOrConditionCommand(Kind::AGENTONOFF, eventOrderId, order, {{"agent", agentName}, {"on", on}}, parent)
{
}

// The four names and the flag are all needed in the map, including those the user did not change,
// because a missing one would be written as empty or false.
UpdateMappingEffectCommand::UpdateMappingEffectCommand(qint64 eventOrderId, qint64 order, const QString& agentName,
                                                       const QString& inputName, const QString& otherAgentName,
                                                       const QString& otherOutputName, bool on, QUndoCommand* parent)
    : UpdateEffectOrConditionCommand(Kind::MAPPING, eventOrderId, order,
                                     {{"agent", agentName},
                                      {"input", inputName},
                                      {"otherAgent", otherAgentName},
                                      {"otherOutput", otherOutputName},
                                      {"on", on}},
                                     parent)
{
}

// The values carry no names and must be in the order of the service's own arguments. For a service
// with arguments (speed, time), the values (3, 10) set speed to 3 and time to 10.
UpdateServiceEffectCommand::UpdateServiceEffectCommand(qint64 eventOrderId, qint64 order, const QString& agentName,
                                                       const QString& serviceName,
                                                       const QList<QVariant>& argumentValues, QUndoCommand* parent)
    : UpdateEffectOrConditionCommand(Kind::SERVICE, eventOrderId, order,
                                     {{"agent", agentName}, {"service", serviceName}, {"argumentValues", argumentValues}},
                                     parent)
{
}

// The operator is cast to int so that it has the same form as in the state recorded for undo.
UpdateValueConditionCommand::UpdateValueConditionCommand(qint64 eventOrderId, qint64 order, const QString& agentName,
                                                         const QString& outputName, Operator::Value valueOperator,
                                                         const QVariant& value, QUndoCommand* parent)
    : UpdateEffectOrConditionCommand(
          Kind::VALUE_CONDITION, eventOrderId, order,
          {{"agent", agentName}, {"output", outputName}, {"operator", int(valueOperator)}, {"value", value}}, parent)
{
}

UpdateAgentConditionCommand::UpdateAgentConditionCommand(qint64 eventOrderId, qint64 order, const QString& agentName,
                                                         bool shallBeStarted, QUndoCommand* parent)
    : UpdateEffectOrConditionCommand(Kind::AGENT_CONDITION, eventOrderId, order,
                                     {{"agent", agentName}, {"shallBeStarted", shallBeStarted}}, parent)
{
}

// --- Timelines --------------------------------------------------------------------------------

CreateEmptyTimelineCommand::CreateEmptyTimelineCommand(const QString& name, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _name(name)
{
}

// Each redo creates a timeline and stores its id again, so undo deletes the one that exists now
// even if the id differs from that of an earlier round.
void CreateEmptyTimelineCommand::_redoStep()
{
    _createdOrderId = EventsTimeline::instance()->doCreateEmptyTimeline(_name);
}

void CreateEmptyTimelineCommand::_undoStep()
{
    if (!_found(EventsTimeline::instance()->getTimeline(_createdOrderId))) {
        return;
    }
    EventsTimeline::instance()->doDeleteTimeline(_createdOrderId);
}

DuplicateTimelineCommand::DuplicateTimelineCommand(qint64 timelineOrderId, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _timelineOrderId(timelineOrderId)
{
}

// The source must still exist, as the copy is made from its state at the time of this redo. The id
// of the copy is stored for undo.
void DuplicateTimelineCommand::_redoStep()
{
    if (!EventsTimeline::instance()->getTimeline(_timelineOrderId)) {
        _giveUp();
        return;
    }
    _copyOrderId = EventsTimeline::instance()->doDuplicateTimeline(_timelineOrderId);
}

// Only the copy is looked up and deleted. The source is not needed here and stays untouched.
void DuplicateTimelineCommand::_undoStep()
{
    if (!_found(EventsTimeline::instance()->getTimeline(_copyOrderId))) {
        return;
    }
    EventsTimeline::instance()->doDeleteTimeline(_copyOrderId);
}

RenameTimelineCommand::RenameTimelineCommand(qint64 timelineOrderId, const QString& newName, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _timelineOrderId(timelineOrderId)
    , _newName(newName)
{
}

void RenameTimelineCommand::_redoStep()
{
    Timeline* timeline = EventsTimeline::instance()->getTimeline(_timelineOrderId);
    if (!timeline) {
        _giveUp();
        return;
    }
    // The old name is read on each redo, just before it is replaced, so undo gives back the name
    // that was in use at that moment.
    _oldName = timeline->name();
    timeline->setname(_newName);
}

void RenameTimelineCommand::_undoStep()
{
    Timeline* timeline = EventsTimeline::instance()->getTimeline(_timelineOrderId);
    if (_found(timeline)) {
        timeline->setname(_oldName);
    }
}

DeleteTimelineCommand::DeleteTimelineCommand(qint64 timelineOrderId, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _timelineOrderId(timelineOrderId)
{
}

// Undo needs both the content and the place in the list, so the two are saved before the timeline
// is deleted.
void DeleteTimelineCommand::_redoStep()
{
    EventsTimeline* registry = EventsTimeline::instance();
    Timeline* timeline = registry->getTimeline(_timelineOrderId);
    if (!timeline) {
        _giveUp();
        return;
    }
    _json = timeline->exportToJson();
    // Taken while the timeline is still in the list; after the deletion indexOf would return -1.
    _index = registry->timelines().indexOf(timeline);
    registry->doDeleteTimeline(timeline);
}

// Builds a new timeline object from the JSON, so pointers to the deleted one do not become valid
// again.
void DeleteTimelineCommand::_undoStep()
{
    EventsTimeline* registry = EventsTimeline::instance();
    QList<JsonDocumentError> errors;
    // The events and patterns are those the registry holds now, so what they refer to has to be
    // back in place before this step runs.
    Timeline* timeline = Timeline::loadFrom(_json, registry->events(), registry->patterns(), errors);
    registry->doAddTimeline(timeline);
    // The static cast makes no check at run time: timelinesModel() has to return this very model
    // type, and a change of that type must be made here too.
    auto* timelines = static_cast<ZkCustomItemListModel<Timeline>*>(registry->timelinesModel());
    // The move comes after the add because only a listed timeline can be moved. One deleted from
    // index 1 of four is added to the remaining three and then put back at index 1.
    timelines->moveTo(timeline, _index);
}

// --- Triggering -------------------------------------------------------------------------------

UpdateTriggeringTemporalityCommand::UpdateTriggeringTemporalityCommand(qint64 eventOrderId,
                                                                       Temporality::Value temporality,
                                                                       QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _eventOrderId(eventOrderId)
    , _newTemporality(temporality)
{
}

// Changing the temporality also clears the other six settings, so all seven values are saved
// first. For example, a duration of 5000 with repeat on becomes 0 with repeat off, and undo
// restores both.
void UpdateTriggeringTemporalityCommand::_redoStep()
{
    Event* event = EventsTimeline::instance()->getEvent(_eventOrderId);
    Triggering* triggering = event ? event->triggering() : nullptr;
    if (!triggering) {
        _giveUp();
        return;
    }
    _temporality = triggering->temporality();
    _duration = triggering->duration();
    _random = triggering->random();
    _randomMin = triggering->randomMin();
    _randomMax = triggering->randomMax();
    _repeat = triggering->repeat();
    _repeatInterval = triggering->repeatInterval();
    // From here on the old values exist only in the command, so a setting added to the reset below
    // must also be saved above and restored in undo.
    triggering->settemporality(_newTemporality);
    triggering->setduration(0);
    triggering->setrandom(false);
    triggering->setrandomMax(0);
    triggering->setrandomMin(0);
    triggering->setrepeat(false);
    triggering->setrepeatInterval(0);
}

// Restores the same seven values that redo saved; the new temporality stays in the command for the
// next redo.
void UpdateTriggeringTemporalityCommand::_undoStep()
{
    Event* event = EventsTimeline::instance()->getEvent(_eventOrderId);
    Triggering* triggering = event ? event->triggering() : nullptr;
    if (!_found(triggering)) {
        return;
    }
    // The values themselves: a JSON round trip would lose the low digits of large times.
    triggering->settemporality(_temporality);
    triggering->setduration(_duration);
    triggering->setrandom(_random);
    triggering->setrandomMax(_randomMax);
    triggering->setrandomMin(_randomMin);
    triggering->setrepeat(_repeat);
    triggering->setrepeatInterval(_repeatInterval);
}

// The setting is the name of a property of Triggering, which lets one command serve them all. It
// must match a declared property: for an unknown name QObject::setProperty adds a dynamic property
// and leaves the declared ones as they are.
UpdateTriggeringSettingCommand::UpdateTriggeringSettingCommand(qint64 eventOrderId, const char* setting,
                                                               const QVariant& value, QUndoCommand* parent)
    : TimelineUndoCommand(parent)
    , _eventOrderId(eventOrderId)
    , _setting(setting)
    , _newValue(value)
{
}

void UpdateTriggeringSettingCommand::_redoStep()
{
    Event* event = EventsTimeline::instance()->getEvent(_eventOrderId);
    Triggering* triggering = event ? event->triggering() : nullptr;
    if (!triggering) {
        _giveUp();
        return;
    }
    // Read through the same property name that is written next, so undo can put the value back
    // without knowing its type.
    _oldValue = triggering->property(_setting);
    triggering->setProperty(_setting, _newValue);
}

// Changes back this one property only; the other settings keep what they have at undo time.
void UpdateTriggeringSettingCommand::_undoStep()
{
    Event* event = EventsTimeline::instance()->getEvent(_eventOrderId);
    Triggering* triggering = event ? event->triggering() : nullptr;
    if (_found(triggering)) {
        triggering->setProperty(_setting, _oldValue);
    }
}
