// The document handler's creation of instances in system views and its changes of their agent
// flag. Two rules of a view hold after each: at most one agent on any path from the root to a
// leaf, and no two agents of a view with the same name. Every change is made by undo commands;
// what one request needs is one undo step.
#include <QtDebug>

#include "document/system/class.h"
#include "document/system/library.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "document/systemdocumenthandler_edits.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"
#include "undoredo/systemdocument/systemview/instancecommands.h"
#include "undoredo/systemdocument/systemview/instancecreationcommands.h"
#include "undoredo/systemdocument/systemview/systemviewcommandlookup.h"
#include "undoredo/undoredo.h"

namespace {
// The group itself when it is an agent, else its nearest agent ancestor, else null.
SystemViewBaseGroupInstance* instSelfOrAgentAncestor(SystemViewBaseGroupInstance* group)
{
    // The walk starts at the group itself, so a parent that is an agent is found before its
    // ancestors are looked at. A null group never enters the loop and gives null.
    for (SystemViewBaseGroupInstance* current = group; current; current = current->parentGroup()) {
        if (current->isAgent())
            return current;
    }
    return nullptr;
}

// Only an agent whose class lets its instances change the flag can be untoggled for a creation.
bool instCanRemoveIsAgent(SystemViewBaseGroupInstance* agent)
{
    // The cast gives null both for a null agent and for a group that is not a class instance. Both
    // answer false, which matches updateInstanceIsAgent: it changes the flag of class instances
    // only.
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(agent);
    return classInstance && classInstance->classObject() && classInstance->classObject()->instanceCanChangeIsAgent();
}

// The agent that must stop being one before the plug-in creates an agent inside the group.
SystemViewBaseGroupInstance* s_systemdocumenthandler_getAgentToUntoggle(BaseArbeloSystemViewPlugin* plugin,
                                                                       SystemViewBaseGroupInstance* parentGroup)
{
    Q_ASSERT(plugin);
    // Without a parent group there is no path above the new instance, so no agent can stand in its
    // way.
    if (!parentGroup)
        return nullptr;
    auto* classPlugin = qobject_cast<ArbeloSystemViewClassPlugin*>(plugin);
    if (!classPlugin)
        return nullptr; // tools never make agents
    Class* classObject = classPlugin->classObject();
    Q_ASSERT(classObject);
    // The plug-in creation commands are given no agent flag of their own, so the default of the
    // plug-in's class decides here whether the new instance counts as an agent.
    if (!classObject || !classObject->instanceIsAgentByDefault())
        return nullptr;
    // One agent per path is the rule, so the nearest one found is also the only one to change.
    // With an agent A that holds a plain group B, a creation inside B returns A.
    return instSelfOrAgentAncestor(parentGroup);
}

// Untoggles that agent inside a macro of the given text; true when the macro was opened (the
// caller closes it).
bool s_systemdocumenthandler_untoggleIsAgentIfNeeded(SystemDocumentHandler* handler, BaseArbeloSystemViewPlugin* plugin,
                                                     SystemViewBaseGroupInstance* parentGroup, const QString& macroText)
{
    Q_ASSERT(handler && plugin);
    SystemViewBaseGroupInstance* agent = s_systemdocumenthandler_getAgentToUntoggle(plugin, parentGroup);
    if (!agent)
        return false;
    Q_ASSERT_X(instCanRemoveIsAgent(agent), "untoggleIsAgentIfNeeded", "s_systemdocumenthandler_canRemoveIsAgent");
    // The macro must be open before the flag changes. updateInstanceIsAgent opens a macro of its
    // own, which then nests in this one, and the creation pushed later by the caller joins the
    // same undo step.
    UndoRedo::instance()->beginMacro(macroText);
    handler->updateInstanceIsAgent(agent, false);
    // True puts a duty on the caller: push the creation, then end the macro. If it stayed open,
    // later unrelated commands would be gathered into this step. The plug-in creations below hand
    // the value to instPushCreation as closeMacro.
    return true;
}

// Pushes a creation (inside the macro when one was opened) and returns the uuid it obtained.
QString instPushCreation(BaseCreateSingleRootInstanceCommand* command, bool closeMacro)
{
    // The handle is taken before the push because the command is in the hands of the stack
    // afterwards. Shared ownership keeps the string alive without touching the command again, and
    // the string itself is read only once the push is done.
    const std::shared_ptr<const QString> uuid = command->instanceUuidHandle();
    UndoRedo::instance()->push(command);
    if (closeMacro)
        UndoRedo::instance()->endMacro();
    return *uuid;
}
} // namespace

// The flag and the pointer agree: true comes with the other agent, false with null. Instances that
// are not class instances never clash. The answer is about the name as it is now, so ask before
// pushing a rename.
std::pair<bool, SystemViewClassInstance*> SystemDocumentHandler::instanceWithSameNameIsAlreadyAgent(
    SystemViewBaseInstance* instance) const
{
    Q_ASSERT(instance);
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    if (!classInstance)
        return {false, nullptr};
    Q_ASSERT(SystemViewCommandLookup::viewOf(classInstance));
    SystemViewClassInstance* other = SystemViewCommandLookup::viewOf(classInstance)->getAgentByName(classInstance->name());
    // The lookup by name may return the instance itself when it is already an agent. That is no
    // clash, so it counts as no namesake.
    if (!other || other == classInstance)
        return {false, nullptr};
    return {true, other};
}

// The list holds the agents that must lose their flag before this instance may become one. An
// ancestor gives a list of one. Descendants can give several, because agents on separate branches
// are allowed: a group with the sibling agents A and B inside returns both.
std::pair<bool, QList<SystemViewClassInstance*>> SystemDocumentHandler::ancestorOrDescendantsIsAlreadyAgent(
    SystemViewBaseInstance* instance) const
{
    Q_ASSERT(instance);
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    if (!classInstance)
        return {false, {}};
    // An agent ancestor first: descendants are looked at only when there is none.
    for (SystemViewBaseGroupInstance* group = classInstance->parentGroup(); group; group = group->parentGroup()) {
        if (!group->isAgent())
            continue;
        if (auto* agent = qobject_cast<SystemViewClassInstance*>(group))
            return {true, {agent}};
        // The result can carry class instances only, so another kind of agent group is not
        // reported. It ends the climb, and the descendants are looked at next.
        break;
    }
    const QList<SystemViewClassInstance*> agents = classInstance->getAgentDescendants();
    return {!agents.isEmpty(), agents};
}

// Turning the flag off also deletes the splits at the instance. Turning it on may first need a
// name, a rename and the untoggling of related agents. Each way ends with the command that sets
// the flag on this instance. Creations call this method inside their own macro.
void SystemDocumentHandler::updateInstanceIsAgent(SystemViewBaseInstance* instance, bool isAgent)
{
    Q_ASSERT(instance);
    // Leaving here keeps a request without effect from adding an empty macro to the undo history.
    if (instance->isAgent() == isAgent)
        return;
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    if (!classInstance) {
        qWarning() << "Only a class instance can set its isAgent flag";
        return;
    }
    SystemView* view = SystemViewCommandLookup::viewOf(classInstance);
    Q_ASSERT(view);
    UndoRedo* stack = UndoRedo::instance();

    if (!isAgent) {
        // The splits of a running agent go with its agent flag.
        stack->beginMacro(tr("Untoggle instance is an agent"));
        // A split is removed whichever of its two ends is this instance, and the other splits of
        // the view stay.
        for (SystemViewLink* link : view->splits()) {
            if (link && (link->source() == classInstance || link->destination() == classInstance))
                _deleteLink(link);
        }
        // The flag goes last. Undo runs the commands backwards, so the instance is an agent again
        // before its splits return.
        stack->push(new UpdateInstanceIsAgentCommand(classInstance, false));
        stack->endMacro();
        return;
    }

    // Both questions are asked before anything is pushed, so they describe the view as it was. The
    // answers may name the same agent: if agent A holds a plain instance also called A, toggling
    // the inner one renames it, although the outer one stops being an agent in the same step.
    const auto [sameName, namesake] = instanceWithSameNameIsAlreadyAgent(classInstance);
    const auto [familyHasAgents, familyAgents] = ancestorOrDescendantsIsAlreadyAgent(classInstance);
    // The macro is opened only on the paths that push more than one command. An instance with a
    // free name and no related agents gets a single plain command.
    SystemDocumentHandlerEdits::LazyMacro macro(tr("Toggle instance is an agent"));
    // An agent is looked up by its name, so an unnamed instance gets one made from the name of its
    // class. The macro must be open before this rename is pushed.
    if (classInstance->name().isEmpty() && classInstance->classObject()) {
        macro.open();
        const QString name = view->generateValidAgentName(classInstance->classObject()->name());
        qDebug() << "Agent instance has no name. Setting it to" << name;
        stack->push(new UpdateInstanceNameCommand(classInstance, name));
    } else if (sameName || familyHasAgents) {
        macro.open();
    }
    // The instance that becomes an agent takes a new name; the agent holding the name keeps it.
    if (sameName && namesake)
        stack->push(new UpdateInstanceNameCommand(classInstance, view->generateValidAgentName(classInstance->name())));
    // The related agents lose their flag before this instance gains it, so no path holds two
    // agents between the commands, neither on redo nor on undo.
    if (familyHasAgents) {
        for (SystemViewClassInstance* agent : familyAgents)
            stack->push(new UpdateInstanceIsAgentCommand(agent, false));
    }
    stack->push(new UpdateInstanceIsAgentCommand(classInstance, true));
}

// This is the common end of the class-based creations: the two methods below supply the class and
// its values, then come here. The returned uuid is that of the new instance.
QString SystemDocumentHandler::createInstanceFromClass(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                                       const QPointF& positionInParent, bool centerInstance,
                                                       Class* classObject, SystemDocumentColor::Value color,
                                                       SystemDocumentIcon::Value icon, const QString& name,
                                                       bool isAgent, const QRectF& freeSpaceArea,
                                                       const QRectF& keepInsideArea)
{
    Q_ASSERT(view && classObject);
    SystemDocumentHandlerEdits::LazyMacro macro(tr("Create class instance"));
    // Only a new agent can break the rule of one agent per path. A plain instance may be put
    // inside an agent, and then nothing is untoggled and no macro is opened.
    if (parentGroup && isAgent) {
        // A new agent inside an agent: that agent stops being one first.
        if (SystemViewBaseGroupInstance* agent = instSelfOrAgentAncestor(parentGroup)) {
            Q_ASSERT_X(instCanRemoveIsAgent(agent), "createInstanceFromClass", "s_systemdocumenthandler_canRemoveIsAgent");
            // Opened before the flag changes, so that the untoggling and the creation pushed
            // further down are undone together.
            macro.open();
            updateInstanceIsAgent(agent, false);
        }
    }
    auto* command = new CreateInstanceFromClassCommand(view, parentGroup, positionInParent, centerInstance, classObject,
                                                       color, icon, name, isAgent);
    // Both areas must be set while the command is still in this method's hands, before the push
    // carries it out.
    command->setfreeSpaceArea(freeSpaceArea);
    command->setkeepInsideArea(keepInsideArea);
    const std::shared_ptr<const QString> uuid = command->instanceUuidHandle();
    UndoRedo::instance()->push(command);
    return *uuid;
}

// The colour, icon, name and agent flag come from the class, and the two areas keep their default
// arguments. An unknown class or a missing library gives an empty string and pushes nothing.
QString SystemDocumentHandler::createInstanceFromClassUuid(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                                           const QPointF& positionInParent, bool centerInstance,
                                                           const QString& classUuid)
{
    Q_ASSERT(!classUuid.isEmpty() && _document);
    Class* classObject = _library ? _library->getClassWithUUID(classUuid) : nullptr;
    if (!classObject)
        return {};
    return createInstanceFromClass(view, parentGroup, positionInParent, centerInstance, classObject,
                                   classObject->color(), classObject->icon(), classObject->defaultInstanceName(),
                                   classObject->instanceIsAgentByDefault());
}

// The colour and icon given here go to the class and to its first instance alike, while the name
// and the agent flag concern the instance only.
QString SystemDocumentHandler::createClassAndInstance(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                                      const QPointF& positionInParent, bool centerInstance,
                                                      const QString& classTypeUuid,
                                                      const QString& classFullyQualifiedName,
                                                      SystemDocumentColor::Value color, SystemDocumentIcon::Value icon,
                                                      const QString& name, bool isAgent, const QRectF& freeSpaceArea,
                                                      const QRectF& keepInsideArea)
{
    Q_ASSERT(view && !classFullyQualifiedName.isEmpty());
    UndoRedo* stack = UndoRedo::instance();
    // The macro starts before the class is made, so one undo takes back the instance and then the
    // class it needs. A macro opened by createInstanceFromClass nests inside.
    stack->beginMacro(tr("Create class and instance"));
    Class* classObject = createClass(classTypeUuid, classFullyQualifiedName, color, icon, false);
    Q_ASSERT(classObject);
    QString uuid;
    // Without a class the instance is skipped, but the code still reaches endMacro, so the begin
    // and end of the macro stay paired, and the uuid returned is empty.
    if (classObject)
        uuid = createInstanceFromClass(view, parentGroup, positionInParent, centerInstance, classObject, color, icon,
                                       name, isAgent, freeSpaceArea, keepInsideArea);
    stack->endMacro();
    return uuid;
}

QString SystemDocumentHandler::createInstanceFromToolUuid(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                                          const QPointF& positionInParent, bool centerInstance,
                                                          const QString& toolUuid, const QJsonObject& data)
{
    Q_ASSERT(!toolUuid.isEmpty());
    BaseArbeloSystemViewToolPlugin* plugin = PluginManager::instance()->getSystemViewToolPlugin(toolUuid);
    if (!plugin)
        return {};
    // The false turns off the use of the plug-in's own data, and the caller's data is passed
    // along. An unknown tool has already returned an empty string without pushing anything.
    return createInstanceFromPlugin(view, parentGroup, positionInParent, centerInstance, plugin, false, data);
}

QString SystemDocumentHandler::createInstanceFromPlugin(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                                        const QPointF& positionInParent, bool centerInstance,
                                                        BaseArbeloSystemViewPlugin* plugin, bool usePluginData,
                                                        const QJsonObject& data, const QRectF& freeSpaceArea,
                                                        const QRectF& keepInsideArea)
{
    Q_ASSERT(view && plugin);
    // This must come before the creation is pushed: the surrounding agent has to lose its flag
    // first, and opened records whether instPushCreation has a macro to close.
    const bool opened =
        s_systemdocumenthandler_untoggleIsAgentIfNeeded(this, plugin, parentGroup, tr("Create instance from plugin"));
    auto* command = new CreateInstanceFromPluginCommand(view, parentGroup, positionInParent, centerInstance, plugin,
                                                        usePluginData, data);
    command->setfreeSpaceArea(freeSpaceArea);
    command->setkeepInsideArea(keepInsideArea);
    return instPushCreation(command, opened);
}

QString SystemDocumentHandler::createInstanceFromPlugin(SystemView* view, SystemViewBaseGroupInstance* parentGroup,
                                                        const QPointF& positionInParent,
                                                        Qt::AlignmentFlag horizontalAlignment,
                                                        Qt::AlignmentFlag verticalAlignment,
                                                        BaseArbeloSystemViewPlugin* plugin, bool usePluginData,
                                                        const QJsonObject& data)
{
    Q_ASSERT(view && plugin);
    const bool opened =
        s_systemdocumenthandler_untoggleIsAgentIfNeeded(this, plugin, parentGroup, tr("Create instance from plugin"));
    // The command takes the vertical alignment first, the reverse of this method's own order. Both
    // have the same type, so the compiler would not notice a swap.
    return instPushCreation(new CreateInstanceFromPluginCommand(view, parentGroup, positionInParent, verticalAlignment,
                                                                horizontalAlignment, plugin, usePluginData, data),
                            opened);
}

QString SystemDocumentHandler::createInstanceFromPluginWithUrls(SystemView* view,
                                                                SystemViewBaseGroupInstance* parentGroup,
                                                                const QPointF& positionInParent,
                                                                Qt::AlignmentFlag horizontalAlignment,
                                                                Qt::AlignmentFlag verticalAlignment,
                                                                BaseArbeloSystemViewPlugin* plugin, bool usePluginData,
                                                                const QList<QUrl>& urls)
{
    Q_ASSERT(view && plugin);
    // The steps are those of the other plug-in creations, with a macro text of their own. The urls
    // take the place of the JSON data in the command, and one uuid is returned however many urls
    // are given.
    const bool opened = s_systemdocumenthandler_untoggleIsAgentIfNeeded(this, plugin, parentGroup,
                                                                        tr("Create instance from plugin with urls"));
    // Here too the vertical alignment goes before the horizontal one.
    return instPushCreation(new CreateInstanceFromPluginWithUrlCommand(view, parentGroup, positionInParent,
                                                                       verticalAlignment, horizontalAlignment, plugin,
                                                                       usePluginData, urls),
                            opened);
}
