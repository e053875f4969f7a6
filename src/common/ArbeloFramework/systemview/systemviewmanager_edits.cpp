// SystemViewManager: edits of instances (names, stacking, agent flag, looks, on/off, deletion) and
// the choice of the IO that a link takes.
#include <QSet>
#include <QtDebug>

#include <cmath>

#include "document/system/class.h"
#include "document/system/library.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/system/systemviewrootinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "plugins/pluginmanager.h"
#include "global/arbeloutils.h"
#include "systemview/systemviewmanager.h"

namespace {

// True means the caller has to stop, so callers put it first in an || chain: the short circuit
// keeps the later tests from reading through a null pointer. The operation name goes into the
// warning, since the log line would otherwise not tell which edit was called.
bool refuseNull(const void* pointer, const char* operation)
{
    if (pointer == nullptr) {
        qWarning() << operation << ": no instance given";
        return true;
    }
    return false;
}

// Across a group and its content a link joins IOs of the same kind; between others, opposite kinds.
bool acrossGroupBorder(const SystemViewBaseInstance* instance1, const SystemViewBaseInstance* instance2)
{
    // The two sides are not tested alike: instance1 has to be a group as well as an ancestor,
    // while for instance2 being an ancestor is enough. Two instances of which neither contains the
    // other give false. Both pointers are read unchecked, so callers test them for null first.
    return (instance1->isGroup() && instance1->isAncestorOf(instance2)) || instance2->isAncestorOf(instance1);
}

// The library's class of the same package and name as `model`, else a copy of `model` with a new
// uuid added to the library; null (with a warning) when no plug-in makes classes of its type.
Class* libraryClassLike(Library* library, Class* model)
{
    // A match goes by package and name alone: the class found is returned as it is, without
    // comparing its definition with the model's. A model without a name skips the search and is
    // always copied.
    if (!model->name().isEmpty()) {
        // An empty package path stands for the root package. A path the library does not know may
        // give no package, in which case the search counts as a miss and a copy is made.
        Package* package = model->package().isEmpty() ? library->rootPackage() : library->getPackageWithPath(model->package());
        if (Class* found = package ? package->getClassWithName(model->name()) : nullptr)
            return found;
    }
    // Tested before anything is created, so an unsupported type leaves the library as it was.
    if (!PluginManager::instance()->getClassPluginForType(model->plugin())) {
        qWarning() << "No plug-in makes classes of type" << model->plugin();
        return nullptr;
    }
    Class* copy = library->createClass(model->plugin(), QString());
    if (!copy)
        return nullptr;
    QJsonObject json = model->exportToJsonObject();
    // The JSON is exported from the model and carries its uuid; left in, it would be read into the
    // copy and two classes could share one identity.
    json.remove(PackageOrClass::JSON_KEY_UUID);
    copy->initFromJsonObject(json, nullptr, QString());
    // Added only after the JSON is read, so that the library receives the class with its name and
    // content filled in.
    library->addClass(copy);
    return copy;
}

// A link of an instance as names, to be made again once the instance changed its class.
struct TempLink
{
    SystemViewLinkType::Value type;
    // A QPointer turns null by itself if the instance is destroyed between recording the link and
    // making it again; the loop that restores links tests for that before it asks for an IO.
    QPointer<SystemViewBaseInstance> sourceInstance;
    // Name and subtype together are the key with which the IO is looked up again on the changed
    // instance. No IO pointer is kept, because it would belong to the state before the class
    // change.
    QString sourceIOName;
    SystemViewIOSubType::Value sourceIOSubType;
    QPointer<SystemViewBaseInstance> destinationInstance;
    QString destinationIOName;
    SystemViewIOSubType::Value destinationIOSubType;
};

// The record of a running agent that moved to `instance`, as if its definition, mappings and splits
// had just arrived (the links of the view and the agent agree again).
void takeAgentIn(SystemView* view, SystemViewClassInstance* instance, RunningAgentInfo* record)
{
    // The flag is cleared before the record reaches the view, so the view never receives it marked
    // as conflicting.
    record->setisConflictingAgentInfo(false);
    view->addRunningAgentInfo(instance, record);
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    // The definition goes first, then mappings, then splits: the last two describe links of the
    // agent that the definition introduces. All three calls use the uuid and JSON held by the
    // record, so it must still be alive here.
    handler->createOrUpdateAgentInstanceWithOmbDefinition(record->peerUuid(), record->agentName(), record->agentUuid(),
                                                          record->definitionJson());
    handler->_updateAgentInstanceSplitsOrMappingWithOmbMappings(SystemViewLinkType::MAPPING, record->agentUuid(),
                                                                record->mappingsJson());
    handler->_updateAgentInstanceSplitsOrMappingWithOmbMappings(SystemViewLinkType::SPLIT, record->agentUuid(),
                                                                record->splitsJson());
}

} // namespace

bool SystemViewManager::isAgentNameAlreadyUsed(const QString& name) const
{
    SystemView* view = currentSystemView();
    if (!view) {
        qWarning() << "No current system view";
        // False here only means that nothing could be checked, not that the name is free.
        return false;
    }
    return view->isAgentNameAlreadyUsed(name);
}

QString SystemViewManager::generateValidAgentName(const QString& candidateName) const
{
    SystemView* view = currentSystemView();
    // The name is tested after cleaning, so one made only of characters that cleaning removes is
    // treated like an empty one. The candidate then comes back unchanged, and the caller cannot
    // take the result as a checked name.
    if (!view || ArbeloUtils::cleanSystemViewInstanceName(candidateName).isEmpty()) {
        qWarning() << "generateValidAgentName: needs a current system view and a name";
        return candidateName;
    }
    return view->generateValidAgentName(candidateName);
}

void SystemViewManager::updateInstanceName(SystemViewBaseInstance* instance, const QString& name)
{
    if (refuseNull(instance, "updateInstanceName") || name == instance->name())
        return;
    // An agent's name is never empty, nor made only of what cleaning takes away (tabs, line breaks).
    if (instance->isAgent() && ArbeloUtils::cleanSystemViewInstanceName(name).isEmpty())
        return;
    SystemView* view = instance->systemView();
    // This applies to every instance, not only agents: without a view no rename takes place.
    if (!view) {
        qWarning() << "Instance" << instance << "does not have a system view";
        return;
    }
    // Only agents have their name adjusted by the view, which gets both the present name and the
    // wished one. Other instances keep the text exactly as given, and it may be empty.
    const QString newName =
        instance->isAgent() ? view->generateValidAgentNameFromPreviousName(instance->name(), name) : name;
    // The adjusted name can turn out to be the present one even though the wished name differed;
    // comparing again avoids an edit that changes nothing.
    if (newName != instance->name())
        SystemDocumentHandler::instance()->updateInstanceName(instance, newName);
}

void SystemViewManager::initInstanceZ(SystemViewBaseInstance* instance, double z)
{
    // NaN stands for a stacking value not set yet. With a z of NaN, a call with 5 sets 5; a later
    // call with 8 does nothing, because 5 is no longer NaN. Changing a value already set is left
    // to raiseInstance.
    if (refuseNull(instance, "initInstanceZ") || !std::isnan(instance->z()) || std::isnan(z))
        return;
    SystemDocumentHandler::instance()->updateInstanceZ(instance, z);
}

void SystemViewManager::raiseInstance(SystemViewBaseInstance* instance, double z)
{
    // Unlike the first setting of z, this respects the lock. The fuzzy comparison drops changes
    // too small to matter, so they do not become edits of the document.
    if (refuseNull(instance, "raiseInstance") || instance->locked() || std::isnan(z)
        || SystemViewBaseInstance::fuzzyEqual(z, instance->z()))
        return;
    SystemDocumentHandler::instance()->updateInstanceZ(instance, z);
}

bool SystemViewManager::isOverlappedBySiblings(SystemViewBaseInstance* instance) const
{
    return instance != nullptr && instance->isOverlappedBySiblings();
}

// Switches the flag at once when nothing stands in the way. When another agent has the same name,
// or an ancestor or descendant is an agent, it changes nothing and only emits signals describing
// the conflict; forceUpdateInstanceIsAgent sets the flag without these checks.
void SystemViewManager::updateInstanceIsAgent(SystemViewBaseInstance* instance, bool isAgent)
{
    if (refuseNull(instance, "updateInstanceIsAgent") || instance->isAgent() == isAgent)
        return;
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    if (!classInstance) {
        qWarning() << "Only a class instance can set its isAgent flag";
        return;
    }
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemView* view = instance->systemView();
    // Switching off needs neither a view nor the conflict checks, so it is done here directly.
    // Switching on without a view is refused, since the view is needed to propose free names.
    if (!isAgent || !view) {
        if (isAgent)
            qWarning() << "Instance" << instance << "does not have a system view";
        else
            handler->updateInstanceIsAgent(instance, false);
        return;
    }
    // Each call returns a flag and the agents concerned. The flags decide whether there is a
    // conflict, while the pointers only serve to describe it and are tested for null before use.
    const auto [sameName, namesake] = handler->instanceWithSameNameIsAlreadyAgent(instance);
    const auto [family, familyAgents] = handler->ancestorOrDescendantsIsAlreadyAgent(instance);
    if (!sameName && !family) {
        handler->updateInstanceIsAgent(instance, true);
        return;
    }
    // Maps the present name of the other agent to the name proposed for it. Nothing is renamed
    // here; the map is only handed over with the signal.
    QJsonObject willBeRenamed;
    if (sameName && namesake)
        willBeRenamed.insert(namesake->name(), view->generateValidAgentName(namesake->name()));
    QStringList willBeUntoggled, cannotBeUntoggled;
    for (SystemViewClassInstance* agent : familyAgents) {
        if (!agent)
            continue;
        // An agent can give up its flag only if its class allows that; one without a class counts
        // as unable to.
        if (agent->classObject() && agent->classObject()->instanceCanChangeIsAgent())
            willBeUntoggled << agent->name();
        else
            cannotBeUntoggled << agent->name();
    }
    // A single agent that must keep its flag blocks the whole change. With A able to give it up
    // and B not, the lists are [A] and [B]: the message names only B, the cancel signal follows,
    // and the conflict signal is not sent.
    if (!cannotBeUntoggled.isEmpty()) {
        Q_EMIT canNotUpdateInstanceIsAgent(
            classInstance, tr("This instance already contains the following agent(s):\n%2")
                               .arg(cannotBeUntoggled.join(QStringLiteral(", "))));
        Q_EMIT cancelUpdateInstanceIsAgent(classInstance);
        return;
    }
    // The instance is still no agent at this point. The receiver gets the renames and the agents
    // to switch off, and both collections are not necessarily filled: a conflict of names alone
    // leaves the second one empty.
    Q_EMIT conflictsInUpdateInstanceIsAgent(classInstance, willBeRenamed, willBeUntoggled);
}

// Neither names nor ancestors and descendants are examined here, and no other instance is renamed
// or switched off, so conflicts have to be settled by the caller.
void SystemViewManager::forceUpdateInstanceIsAgent(SystemViewBaseInstance* instance, bool isAgent)
{
    if (refuseNull(instance, "forceUpdateInstanceIsAgent") || instance->isAgent() == isAgent)
        return;
    if (!qobject_cast<SystemViewClassInstance*>(instance)) {
        qWarning() << "Only a class instance can set its isAgent flag";
        return;
    }
    SystemDocumentHandler::instance()->updateInstanceIsAgent(instance, isAgent);
}

void SystemViewManager::updateInstanceColor(SystemViewBaseInstance* instance, SystemDocumentColor::Value color)
{
    if (!refuseNull(instance, "updateInstanceColor"))
        SystemDocumentHandler::instance()->updateInstanceColor(instance, color);
}

void SystemViewManager::updateInstanceIcon(SystemViewBaseInstance* instance, SystemDocumentIcon::Value icon)
{
    if (!refuseNull(instance, "updateInstanceIcon"))
        SystemDocumentHandler::instance()->updateInstanceIcon(instance, icon);
}

void SystemViewManager::updateInstanceComment(SystemViewBaseInstance* instance, const QString& comment)
{
    if (!refuseNull(instance, "updateInstanceComment"))
        SystemDocumentHandler::instance()->updateInstanceComment(instance, comment);
}

void SystemViewManager::updateInstanceSimulationDuration(SystemViewBaseInstance* instance, const QString& durationStr)
{
    // The duration arrives as text and is stored in milliseconds; the conversion is done here, so
    // the handler only sees the number.
    if (!refuseNull(instance, "updateInstanceSimulationDuration"))
        SystemDocumentHandler::instance()->updateInstanceSimulationDuration(
            instance, ArbeloUtils::durationStringToMs(durationStr));
}

void SystemViewManager::turnOnInstance(SystemViewBaseInstance* instance)
{
    // The cast gives null for a null pointer and for any other kind of instance, so both are
    // ignored without a warning. The call goes straight to the instance, not through the document
    // handler.
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance))
        classInstance->turnOn();
}

void SystemViewManager::turnOffInstance(SystemViewBaseInstance* instance)
{
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance))
        classInstance->turnOff();
}

// Every refusal is reported by canNotDeleteInstance, with an empty text when there is no reason to
// show. The checks come before any change, so a refused deletion leaves everything as it was.
void SystemViewManager::deleteInstance(SystemViewBaseInstance* instance)
{
    if (refuseNull(instance, "deleteInstance"))
        return;
    SystemView* view = instance->systemView();
    // The root instance holds the content of the view, so it cannot be deleted on its own.
    if (!view || instance == view->rootInstance()) {
        Q_EMIT canNotDeleteInstance(QString());
        return;
    }
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
    // This looks at the instance's own agent; agents running deeper inside are covered by the
    // group test that follows.
    if (classInstance && classInstance->agentIsRunning()) {
        Q_EMIT canNotDeleteInstance(
            tr("It is a running agent\nYou must first stop it or disconnect Arbelo to delete it"));
        return;
    }
    auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance);
    if (group && group->containsRunningAgents()) {
        Q_EMIT canNotDeleteInstance(tr("It contains running agent(s)\nYou must first stop running agent(s) or "
                                       "disconnect Arbelo to delete it"));
        return;
    }
    // Class, group and tool instances only.
    if (!group && !qobject_cast<SystemViewToolInstance*>(instance)) {
        Q_EMIT canNotDeleteInstance(QString());
        return;
    }
    // Done while the instance still exists, so that the drag gesture no longer refers to it once
    // the handler deletes it.
    _forgetInDragGesture(instance);
    SystemDocumentHandler::instance()->deleteInstance(instance);
}

// Picks which of the two given IOs of instance1 can join io2. Between siblings, an input io2 gets
// outputIo1, which feeds it. If instance1 is the group around instance2, the same input gets
// inputIo1, because the value enters the group and passes on inward.
SystemViewIO* SystemViewManager::getCandidateIOForLink(SystemViewBaseInstance* instance1, SystemViewIO* inputIo1,
                                                       SystemViewIO* outputIo1, SystemViewBaseInstance* instance2,
                                                       SystemViewBaseIO* io2) const
{
    if (!instance1 || !inputIo1 || !outputIo1 || !instance2 || !io2) {
        qWarning() << "getCandidateIOForLink: missing instance or IO";
        return nullptr;
    }
    if (acrossGroupBorder(instance1, instance2))
        return io2->isInput() ? inputIo1 : outputIo1;
    return io2->isInput() ? outputIo1 : inputIo1;
}

SystemViewBaseIO* SystemViewManager::getCandidateTriggerForLink(SystemViewBaseInstance* instance1,
                                                                SystemViewBaseInstance* instance2,
                                                                SystemViewBaseIO* io2) const
{
    if (!instance1 || !instance2 || !io2) {
        qWarning() << "getCandidateTriggerForLink: missing instance or IO";
        return nullptr;
    }
    // Same choice as for ordinary IOs, except that the two candidates are the triggers of
    // instance1 itself instead of arguments.
    if (acrossGroupBorder(instance1, instance2))
        return io2->isInput() ? instance1->getTriggerInput() : instance1->getTriggerOutput();
    return io2->isInput() ? instance1->getTriggerOutput() : instance1->getTriggerInput();
}

// Gives the instance another class while its single running agent is kept. The order matters: find
// the class, clone the agent's record, take the links down as names, change the class, make the
// links again, then attach the record.
void SystemViewManager::changeInstanceClass(SystemViewClassInstance* instance, Class* newClass)
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemView* view = currentSystemView();
    Library* library = handler->library();
    if (!instance || !newClass || !view || !library || !instance->classObject()) {
        qWarning() << "changeInstanceClass: an instance of a class, a new class and a current system view are needed";
        return;
    }
    if (newClass == instance->classObject())
        return;
    // Exactly one is required because the code below takes the first record and carries over only
    // that one; with none, there would be no first element to read.
    if (instance->numberOfRunningInstances() != 1) {
        qWarning() << "changeInstanceClass: the instance must run exactly one agent";
        return;
    }
    // The class is found (or made) first: nothing changes when it cannot be had.
    Class* libraryClass = libraryClassLike(library, newClass);
    if (!libraryClass)
        return;
    // The clone is taken before the view deletes the record, and the uuid for that deletion is
    // read from the clone, which outlives it.
    RunningAgentInfo* record = instance->getAllRunningAgentInfo().first()->clone();
    view->deleteRunningAgentInfo(record->agentUuid());

    QList<TempLink> links;
    for (SystemViewLink* link : view->getLinksForInstance(instance)) {
        // A link lacking an IO at either end cannot be described by names, so it is neither
        // recorded nor deleted here.
        if (!link->sourceIO() || !link->destinationIO())
            continue;
        links.append({link->type(), link->source(), link->sourceIO()->name(), link->sourceIO()->subType(),
                      link->destination(), link->destinationIO()->name(), link->destinationIO()->subType()});
        // Everything needed was copied in the statement above; the link must not be read after
        // this call.
        view->_deleteLink(link);
    }
    // Has to stand between the two loops: the old links are gone by now, and the lookups below
    // have to see the IOs of the new class.
    instance->setclassObject(libraryClass);
    for (const TempLink& link : std::as_const(links)) {
        SystemViewBaseIO* sourceIO =
            link.sourceInstance ? link.sourceInstance->getIO(link.sourceIOSubType, link.sourceIOName, false) : nullptr;
        SystemViewBaseIO* destinationIO =
            link.destinationInstance
                ? link.destinationInstance->getIO(link.destinationIOSubType, link.destinationIOName, false)
                : nullptr;
        // A link is restored only if both ends still offer an IO of that name and subtype. If a
        // link used an output "speed" that the new class lacks, it is dropped without a message
        // while the others come back.
        if (!sourceIO || !destinationIO)
            continue;
        if (link.type == SystemViewLinkType::MAPPING) {
            // A mapping is restored only between two agents and only if the view accepts it. It is
            // added without _connectLink, unlike the split below.
            if (view->canCreateLink(link.sourceInstance, sourceIO, link.destinationInstance, destinationIO) &&
                link.sourceInstance->isAgent() && link.destinationInstance->isAgent())
                view->_addLink(SystemViewLink::_createLink(SystemViewLinkType::MAPPING, link.sourceInstance, sourceIO,
                                                           link.destinationInstance, destinationIO));
        } else if (link.type == SystemViewLinkType::SPLIT) {
            // A split is made without asking canCreateLink, and is added to the view before it is
            // connected.
            SystemViewLink* split = SystemViewLink::_createLink(SystemViewLinkType::SPLIT, link.sourceInstance,
                                                                sourceIO, link.destinationInstance, destinationIO);
            view->_addLink(split);
            view->_connectLink(split);
        } else {
            view->_createLinkWithConditionalConnect(link.sourceInstance, sourceIO, link.destinationInstance,
                                                    destinationIO, true);
        }
    }
    takeAgentIn(view, instance, record);
    // Outside the undo history: the document still has a change to save.
    handler->sethasNonUndoableChanges(true);
    return;
}

// Moves a running agent off an instance whose definition conflicts with it, onto a new agent
// instance placed beside the old one. The old instance stays in the view but is no longer an
// agent.
void SystemViewManager::detachRunningIntoNewAgent(SystemViewClassInstance* instance,
                                                  ConflictingRunningAgentInfo* conflictingAgentInfo)
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemView* view = currentSystemView();
    SystemDocument* document = handler->document();
    Library* library = handler->library();
    if (!instance || !conflictingAgentInfo || !view || !document || !library) {
        qWarning() << "detachRunningIntoNewAgent: an instance, its running agent and a current system view are needed";
        return;
    }
    // The new instance is built from the running agent's own class, so without one the call stops
    // before anything has changed.
    if (!conflictingAgentInfo->agentClass()) {
        qWarning() << "detachRunningIntoNewAgent: the running agent has no class";
        return;
    }
    Class* libraryClass = libraryClassLike(library, conflictingAgentInfo->agentClass());
    if (!libraryClass)
        return;
    RunningAgentInfo* record = conflictingAgentInfo->clone();
    // (the record goes with this; the clone stands for it from now on)
    view->deleteRunningAgentInfo(record->agentUuid());
    // The old instance gives up the flag before the new one takes the same name and becomes an
    // agent, so the two are not agents under one name at the same time.
    instance->setisAgent(false);

    SystemViewClassInstance* agent = view->createInstanceFromClass(document, libraryClass, false, QString(), false, QString());
    if (!agent) {
        qWarning() << "detachRunningIntoNewAgent: no instance of" << libraryClass->name() << "could be made";
        // The clone has not been handed to the view yet on this path, so it is deleted here;
        // otherwise it would leak.
        delete record;
        return;
    }
    // The shift keeps the new instance from covering the old one exactly: an old position of (100,
    // 40) gives (160, 100).
    agent->setposition(instance->x() + 60, instance->y() + 60);
    agent->setwidth(instance->width());
    agent->setheight(instance->height());
    agent->setminimumHeight(instance->minimumHeight());
    agent->setmaximumHeight(instance->maximumHeight());
    agent->setminimumWidth(instance->minimumWidth());
    agent->setmaximumWidth(instance->maximumWidth());
    // (a size that the new instance's own limits held back, once the limits are the old one's)
    agent->setsize(instance->width(), instance->height());
    agent->setname(instance->name());
    agent->setisAgent(true);
    view->_registerInstance(agent);
    // An instance without a parent group has its new neighbour placed in the root instance, so the
    // new agent always gets a parent.
    SystemViewBaseGroupInstance* parent = instance->parentGroup() ? instance->parentGroup() : view->rootInstance();
    parent->addInstance(agent);
    // Comes last among the steps on the new instance, so that its name, agent flag and place in
    // the view are set before the agent's definition, mappings and splits are applied.
    takeAgentIn(view, agent, record);
    closePalette(instance);
    handler->sethasNonUndoableChanges(true);
    return;
}
