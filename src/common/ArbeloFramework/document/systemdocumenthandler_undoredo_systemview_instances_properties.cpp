// The document handler's edits of the properties of instances in system views: name, lock, z,
// colour, icon, comment, simulation duration, agent-only IOs, remembered agents, geometry, a
// tool's expanded flag and data. Each becomes undo commands; unchanged values push nothing.
#include <QtDebug>
#include <cmath>

#include "document/system/encounteredagentsonhost.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/system/systemviewlink.h"
#include "document/systemdocumenthandler.h"
#include "undoredo/systemdocument/systemview/classinstanceiocommands.h"
#include "undoredo/systemdocument/systemview/instancecommands.h"
#include "undoredo/systemdocument/systemview/systemviewcommandlookup.h"
#include "undoredo/undoredo.h"

namespace {
void propPush(QUndoCommand* command)
{
    UndoRedo::instance()->push(command);
}

// Returns null after logging the warning when the instance is of another kind. Callers must test
// the result and push nothing in that case.
SystemViewClassInstance* propClassInstance(SystemViewBaseInstance* instance, const char* warning)
{
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    if (!classInstance)
        qWarning() << warning;
    return classInstance;
}
} // namespace

void SystemDocumentHandler::updateInstanceName(SystemViewBaseInstance* instance, const QString& name)
{
    Q_ASSERT(instance);
    if (name != instance->name())
        propPush(new UpdateInstanceNameCommand(instance, name));
}

void SystemDocumentHandler::updateInstanceLocked(SystemViewBaseInstance* instance, bool locked)
{
    Q_ASSERT(instance);
    // canBeLocked limits locking only. An instance that can no longer be locked can still be
    // unlocked.
    if ((locked && !instance->canBeLocked()) || locked == instance->locked())
        return;
    propPush(new UpdateInstanceLockedCommand(instance, locked));
}

void SystemDocumentHandler::updateInstanceZ(SystemViewBaseInstance* instance, double z)
{
    Q_ASSERT(instance);
    const double current = instance->z();
    // The comparison is relative: 1000 and 1000.0000000001 count as equal and push nothing.
    // Against 0 only an exact 0 is equal. A z that is NaN equals nothing, so it passes on to the
    // next test.
    if (qFuzzyCompare(current, z))
        return;
    // The first placement of an instance is not an undo step.
    if (std::isnan(current)) {
        // NaN stands for a z that was never set. The value is written directly, so undo cannot
        // lead back to an instance without a z.
        instance->setz(z);
        return;
    }
    propPush(new UpdateInstanceZCommand(instance, z));
}

void SystemDocumentHandler::updateInstanceColor(SystemViewBaseInstance* instance, SystemDocumentColor::Value color)
{
    Q_ASSERT(instance);
    SystemViewClassInstance* classInstance = propClassInstance(instance, "Only a class instance can have a color");
    // Equal colours are skipped only when the instance's colour is explicit. If it shows red
    // without being explicit, setting red still pushes a command.
    if (!classInstance || (classInstance->colorIsExplicit() && classInstance->color() == color))
        return;
    propPush(new UpdateInstanceColorCommand(instance, color));
}

void SystemDocumentHandler::updateInstanceIcon(SystemViewBaseInstance* instance, SystemDocumentIcon::Value icon)
{
    Q_ASSERT(instance);
    SystemViewClassInstance* classInstance = propClassInstance(instance, "Only a class instance can have an icon");
    // The same rule as for the colour: an equal icon that is not explicit still leads to a
    // command.
    if (!classInstance || (classInstance->iconIsExplicit() && classInstance->icon() == icon))
        return;
    propPush(new UpdateInstanceIconCommand(instance, icon));
}

void SystemDocumentHandler::updateInstanceComment(SystemViewBaseInstance* instance, const QString& comment)
{
    Q_ASSERT(instance);
    SystemViewClassInstance* classInstance = propClassInstance(instance, "Only a class instance can have a comment");
    if (classInstance && classInstance->comment() != comment)
        propPush(new UpdateInstanceCommentCommand(instance, comment));
}

void SystemDocumentHandler::updateInstanceSimulationDuration(SystemViewBaseInstance* instance, int duration)
{
    Q_ASSERT(instance);
    SystemViewClassInstance* classInstance =
        propClassInstance(instance, "Only a class instance can have a simulatiopn duration");
    // Null covers instances of another kind, for which the warning is already logged, and an equal
    // duration leaves no undo step.
    if (classInstance && classInstance->simulationDuration() != duration)
        propPush(new UpdateInstanceSimulationDurationCommand(instance, duration));
}

void SystemDocumentHandler::addAgentIO(SystemViewClassInstance* instance, IOType::Value type, const QString& name,
                                       IOValueType::Value valueType, qint64 index)
{
    Q_ASSERT(instance);
    // The index is handed to the command as given, with no range check here.
    propPush(new ClassInstanceAgentIOAddedCommand(instance, type, name, valueType, index));
}

void SystemDocumentHandler::updateAgentIOName(SystemViewClassInstance* instance, SystemViewIO* agentIO,
                                              const QString& name)
{
    Q_ASSERT(instance && agentIO);
    // The name is not compared with the current one here, unlike the type below, so each call
    // pushes a command.
    propPush(new ClassInstanceAgentIORenameCommand(instance, agentIO, name));
}

void SystemDocumentHandler::updateAgentIOType(SystemViewClassInstance* instance, SystemViewIO* agentIO,
                                              IOValueType::Value valueType)
{
    Q_ASSERT(instance && agentIO);
    if (agentIO->valueType() != valueType)
        propPush(new ClassInstanceAgentIOChangeTypeCommand(instance, agentIO, valueType));
}

// Takes the links of the IO away together with the IO, as one undo step.
void SystemDocumentHandler::removeAgentIO(SystemViewClassInstance* instance, SystemViewIO* agentIO)
{
    Q_ASSERT(instance && agentIO);
    SystemView* view = SystemViewCommandLookup::viewOf(instance);
    Q_ASSERT(view);
    if (!view)
        return;
    UndoRedo* stack = UndoRedo::instance();
    stack->beginMacro(tr("Remove Agent IO from instance"));
    // The position is read while the IO is still in its list, so that the command knows the place
    // it had. With the inputs a, b and c, removing b gives 1. Anything that is not an input is
    // looked up among the outputs.
    const qint64 position = (agentIO->type() == IOType::INPUT ? instance->agentInputs() : instance->agentOutputs())
                                .indexOf(agentIO);
    const QList<SystemViewLink*> links = view->getLinksForInstanceIO(agentIO);
    // The local list keeps its size while the links are deleted from the view. The signed index
    // lets the loop end at -1, and an empty list starts there and runs no step.
    for (qsizetype i = links.size() - 1; i >= 0; --i) {
        if (links.at(i))
            _deleteLink(links.at(i));
    }
    // The IO goes after its links. Undo runs backwards and brings the IO back first, so the links
    // have an end to attach to.
    stack->push(new ClassInstanceAgentIORemovedCommand(instance, agentIO, position));
    stack->endMacro();
}

void SystemDocumentHandler::deleteEncounteredAgentInfo(SystemViewClassInstance* instance,
                                                       EncounteredAgentsOnHost* encounteredAgentsOnHost,
                                                       EncounteredAgentInfo* encounteredAgentInfo)
{
    Q_ASSERT(instance && encounteredAgentsOnHost && encounteredAgentInfo);
    UndoRedo* stack = UndoRedo::instance();
    // A host record goes with its last agent.
    const bool lastOfHost = encounteredAgentsOnHost->agents().size() == 1;
    // This rests on the count taken before any push, as the first command changes it. A host with
    // three agents gets one plain command, a host with one agent gets two commands in a macro.
    if (lastOfHost)
        stack->beginMacro(tr("Delete EncounteredAgentsOnHost with his EncounteredAgentInfo"));
    stack->push(new DeleteEncounteredAgentInfo(instance, encounteredAgentsOnHost, encounteredAgentInfo));
    if (lastOfHost) {
        // The host follows its agent, so on undo the host record is back before the agent is put
        // into it.
        stack->push(new DeleteEncounteredAgentsOnHost(instance, encounteredAgentsOnHost));
        stack->endMacro();
    }
}

void SystemDocumentHandler::updateInstanceGeometry(SystemViewBaseInstance* instance, const QRectF& geometry,
                                                   bool givenIsNewValue)
{
    Q_ASSERT(instance);
    // The rectangle is not compared with the current geometry here. givenIsNewValue goes to the
    // command unchanged, as in the other geometry methods below.
    propPush(new UpdateInstanceGeometryCommand(instance, geometry, givenIsNewValue));
}

void SystemDocumentHandler::updateMultipleInstancesGeometry(
    const QList<std::pair<SystemViewBaseInstance*, QRectF>>& geometries, bool givenIsNewValue)
{
    // One command carries the whole list, so all instances move back with a single undo. An empty
    // list would leave a step that does nothing, so it pushes none.
    if (!geometries.isEmpty())
        propPush(new UpdateMultipleInstancesGeometryCommand(geometries, givenIsNewValue));
}

void SystemDocumentHandler::updateInstanceGeometryAndContentScale(SystemViewBaseInstance* instance,
                                                                  const QRectF& geometry, double contentScale,
                                                                  bool givenIsNewValue)
{
    Q_ASSERT(instance);
    propPush(new UpdateInstanceGeometryAndContentScaleCommand(instance, geometry, contentScale, givenIsNewValue));
}

// The number in each pair is the content scale. updateMultipleInstancesGeometryAndZ takes a list
// of exactly the same type with z in that place, so the compiler cannot tell a mixed-up call.
void SystemDocumentHandler::updateMultipleInstancesGeometryAndContentScale(
    const QList<std::pair<SystemViewBaseInstance*, std::pair<QRectF, double>>>& values, bool givenIsNewValue)
{
    if (!values.isEmpty())
        propPush(new UpdateMultipleInstancesGeometryAndContentScaleCommand(values, givenIsNewValue));
}

void SystemDocumentHandler::updateInstanceGeometryAndZ(SystemViewBaseInstance* instance, const QRectF& geometry,
                                                       double z, bool givenIsNewValue)
{
    Q_ASSERT(instance);
    // Unlike updateInstanceZ, this has no shortcut for a z not yet set: the change always goes
    // through the undo stack.
    propPush(new UpdateInstanceGeometryAndZCommand(instance, geometry, z, givenIsNewValue));
}

void SystemDocumentHandler::updateMultipleInstancesGeometryAndZ(
    const QList<std::pair<SystemViewBaseInstance*, std::pair<QRectF, double>>>& values, bool givenIsNewValue)
{
    if (!values.isEmpty())
        propPush(new UpdateMultipleInstancesGeometryAndZCommand(values, givenIsNewValue));
}

void SystemDocumentHandler::updateInstanceIsExpanded(SystemViewBaseInstance* instance, bool isExpanded)
{
    Q_ASSERT(instance);
    // Neither the kind of instance nor the current flag is checked here, so each call pushes a
    // command.
    propPush(new UpdateInstanceIsExpandedCommand(instance, isExpanded, true));
}

void SystemDocumentHandler::updateInstanceData(SystemViewBaseInstance* instance, const QJsonObject& data)
{
    Q_ASSERT(instance);
    propPush(new UpdateInstanceDataCommand(instance, data, true));
}

void SystemDocumentHandler::renameToolInstanceSystemViewIO(SystemViewToolInstance* instance, SystemViewBaseIO* io,
                                                           const QString& name, const QJsonObject& newData)
{
    Q_ASSERT(instance && io);
    // The new name and the data that goes with it travel in one command, so undo takes back both
    // together.
    propPush(new RenameToolInstanceSystemViewIO(instance, io, name, newData));
}
