// SystemViewManager: edits of instances (names, stacking, agent flag, looks, on/off, deletion) and
// the choice of the IO that a link takes.
#include <QSet>
#include <QtDebug>

#include <cmath>

#include "document/system/class.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewrootinstance.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "systemview/systemviewmanager.h"

namespace {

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
    return (instance1->isGroup() && instance1->isAncestorOf(instance2)) || instance2->isAncestorOf(instance1);
}

} // namespace

bool SystemViewManager::isAgentNameAlreadyUsed(const QString& name) const
{
    SystemView* view = currentSystemView();
    if (!view) {
        qWarning() << "No current system view";
        return false;
    }
    return view->isAgentNameAlreadyUsed(name);
}

QString SystemViewManager::generateValidAgentName(const QString& candidateName) const
{
    SystemView* view = currentSystemView();
    if (!view || candidateName.isEmpty()) {
        qWarning() << "generateValidAgentName: needs a current system view and a name";
        return candidateName;
    }
    return view->generateValidAgentName(candidateName);
}

void SystemViewManager::updateInstanceName(SystemViewBaseInstance* instance, const QString& name)
{
    if (refuseNull(instance, "updateInstanceName") || name == instance->name())
        return;
    if (instance->isAgent() && name.isEmpty())
        return;
    SystemView* view = instance->systemView();
    if (!view) {
        qWarning() << "Instance" << instance << "does not have a system view";
        return;
    }
    const QString newName =
        instance->isAgent() ? view->generateValidAgentNameFromPreviousName(instance->name(), name) : name;
    if (newName != instance->name())
        SystemDocumentHandler::instance()->updateInstanceName(instance, newName);
}

void SystemViewManager::initInstanceZ(SystemViewBaseInstance* instance, double z)
{
    if (refuseNull(instance, "initInstanceZ") || !std::isnan(instance->z()) || std::isnan(z))
        return;
    SystemDocumentHandler::instance()->updateInstanceZ(instance, z);
}

void SystemViewManager::raiseInstance(SystemViewBaseInstance* instance, double z)
{
    if (refuseNull(instance, "raiseInstance") || instance->locked() || std::isnan(z)
        || SystemViewBaseInstance::fuzzyEqual(z, instance->z()))
        return;
    SystemDocumentHandler::instance()->updateInstanceZ(instance, z);
}

bool SystemViewManager::isOverlappedBySiblings(SystemViewBaseInstance* instance) const
{
    return instance != nullptr && instance->isOverlappedBySiblings();
}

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
    if (!isAgent || !view) {
        if (isAgent)
            qWarning() << "Instance" << instance << "does not have a system view";
        else
            handler->updateInstanceIsAgent(instance, false);
        return;
    }
    const auto [sameName, namesake] = handler->instanceWithSameNameIsAlreadyAgent(instance);
    const auto [family, familyAgents] = handler->ancestorOrDescendantsIsAlreadyAgent(instance);
    if (!sameName && !family) {
        handler->updateInstanceIsAgent(instance, true);
        return;
    }
    QJsonObject willBeRenamed;
    if (sameName && namesake)
        willBeRenamed.insert(namesake->name(), view->generateValidAgentName(namesake->name()));
    QStringList willBeUntoggled, cannotBeUntoggled;
    for (SystemViewClassInstance* agent : familyAgents) {
        if (!agent)
            continue;
        if (agent->classObject() && agent->classObject()->instanceCanChangeIsAgent())
            willBeUntoggled << agent->name();
        else
            cannotBeUntoggled << agent->name();
    }
    if (!cannotBeUntoggled.isEmpty()) {
        Q_EMIT canNotUpdateInstanceIsAgent(
            classInstance, tr("This instance already contains the following agent(s):\n%2")
                               .arg(cannotBeUntoggled.join(QStringLiteral(", "))));
        Q_EMIT cancelUpdateInstanceIsAgent(classInstance);
        return;
    }
    Q_EMIT conflictsInUpdateInstanceIsAgent(classInstance, willBeRenamed, willBeUntoggled);
}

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

void SystemViewManager::updateInstanceColor(SystemViewBaseInstance* instance, int color)
{
    if (!refuseNull(instance, "updateInstanceColor"))
        SystemDocumentHandler::instance()->updateInstanceColor(instance, SystemDocumentColor::Value(color));
}

void SystemViewManager::updateInstanceIcon(SystemViewBaseInstance* instance, int icon)
{
    if (!refuseNull(instance, "updateInstanceIcon"))
        SystemDocumentHandler::instance()->updateInstanceIcon(instance, SystemDocumentIcon::Value(icon));
}

void SystemViewManager::updateInstanceComment(SystemViewBaseInstance* instance, const QString& comment)
{
    if (!refuseNull(instance, "updateInstanceComment"))
        SystemDocumentHandler::instance()->updateInstanceComment(instance, comment);
}

void SystemViewManager::updateInstanceSimulationDuration(SystemViewBaseInstance* instance, const QString& durationStr)
{
    if (!refuseNull(instance, "updateInstanceSimulationDuration"))
        SystemDocumentHandler::instance()->updateInstanceSimulationDuration(
            instance, ArbeloUtils::durationStringToMs(durationStr));
}

void SystemViewManager::turnOnInstance(SystemViewBaseInstance* instance)
{
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance))
        classInstance->turnOn();
}

void SystemViewManager::turnOffInstance(SystemViewBaseInstance* instance)
{
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance))
        classInstance->turnOff();
}

void SystemViewManager::deleteInstance(SystemViewBaseInstance* instance)
{
    if (refuseNull(instance, "deleteInstance"))
        return;
    SystemView* view = instance->systemView();
    if (!view || instance == view->rootInstance()) {
        Q_EMIT canNotDeleteInstance(QString());
        return;
    }
    auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance);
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
    _moving.removeIf([instance](const MovingInstance& moving) { return moving.instance == instance; });
    SystemDocumentHandler::instance()->deleteInstance(instance);
}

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
    if (acrossGroupBorder(instance1, instance2))
        return io2->isInput() ? instance1->getTriggerInput() : instance1->getTriggerOutput();
    return io2->isInput() ? instance1->getTriggerOutput() : instance1->getTriggerInput();
}

void SystemViewManager::updateInstanceLocked(SystemViewBaseInstance* instance, bool locked)
{
    if (refuseNull(instance, "updateInstanceLocked") || instance->locked() == locked
        || (locked && !instance->canBeLocked()))
        return;
    if (locked && instance->selected()) {
        instance->unselect();
        Q_EMIT selectionChanged();
    }
    SystemDocumentHandler::instance()->updateInstanceLocked(instance, locked);
}

void SystemViewManager::selectLinkChain(SystemViewBaseLink* link, bool multiple)
{
    if (!link) {
        qWarning() << "selectLinkChain: no link given";
        return;
    }
    if (!multiple) {
        for (SystemViewBaseLink* selected : selectedLinks())
            selected->setisSelected(false);
    }
    QList<SystemViewBaseLink*> pending{link};
    QSet<SystemViewBaseLink*> seen{link};
    auto follow = [&pending, &seen](SystemViewBaseLink* next) {
        if (next && !seen.contains(next)) {
            seen.insert(next);
            pending << next;
        }
    };
    while (!pending.isEmpty()) {
        SystemViewBaseLink* current = pending.takeFirst();
        current->setisSelected(true);
        for (SystemViewLink* chained : current->linkchains())
            follow(chained);
        if (auto* whole = qobject_cast<SystemViewLink*>(current)) {
            for (SystemViewSubLink* segment : whole->subLinks())
                follow(segment);
        }
    }
    Q_EMIT selectionChanged();
}
