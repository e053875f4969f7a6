// SystemViewManager: the group under a point and the creation of instances at a point.
#include <QQuickItem>
#include <QtDebug>

#include <algorithm>
#include <cmath>

#include "document/system/class.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/library.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewrootinstance.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "document/systemdocumenthandler_import.h"
#include "global/reservedagentandtoolfamilies.h"
#include "graphics/misc/ZkObjectAssociation.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"
#include "systemview/systemviewscenestate.h"
#include "undoredo/undoredo.h"
#include "systemview/systemviewmanager.h"

namespace {

// The children of a group, topmost first (those without z, NaN, last).
QList<SystemViewBaseInstance*> childrenByDecreasingZ(const SystemViewBaseGroupInstance* group)
{
    // The list is the group's own order filtered and re-sorted; the hit tests in descend() and
    // parentGroupAt() rely on it, since they take the first child that matches.
    QList<SystemViewBaseInstance*> children = group->instances();
    // The comparator below dereferences both pointers, so null entries have to go before the sort.
    children.removeAll(nullptr);
    std::stable_sort(children.begin(), children.end(), [](const SystemViewBaseInstance* a, const SystemViewBaseInstance* b) {
        // A NaN z compares false with everything, which would break the strict ordering
        // std::stable_sort needs, so NaN is ranked explicitly below every number: z values 2, NaN,
        // 5 come out as 5, 2, NaN. Children with equal z keep the order they have in the group.
        const double za = a->z(), zb = b->z();
        return !std::isnan(za) && (std::isnan(zb) || za > zb);
    });
    return children;
}

// The group (or one of its groups) under the point of `item`, or null when it refuses the instance
// or is not shown there.
SystemViewBaseGroupInstance* descend(SystemViewBaseGroupInstance* group, QQuickItem* item, const QPointF& point,
                                     SystemViewParentGroupFilter::Value filter)
{
    // A null result means "not here" and lets the caller try the next sibling. The refusal also
    // covers the nested groups, because the recursion below is not reached.
    if (filter == SystemViewParentGroupFilter::FORCE_ROOT_INSTANCE || !group->canHaveInstances())
        return nullptr;
    // A group that cannot hold agents hides its nested groups from an agent too, even one that
    // would accept it.
    if (filter == SystemViewParentGroupFilter::ADD_AGENT_INSTANCE && !group->canHaveAgentInstances())
        return nullptr;
    // The hit test works on the item drawn for the group, so a group without an item, or with one
    // that is not visible, cannot be a target.
    QQuickItem* groupItem = ZkObjectAssociation::instance()->quickitemForObject(group);
    if (groupItem == nullptr || !groupItem->isVisible())
        return nullptr;
    // `point` is in the coordinates of `item`, the parent level. Each level maps it into its own
    // item and passes the mapped point on, so positions and scales accumulate along the nesting.
    const QPointF mapped = item->mapToItem(groupItem, point);
    if (!groupItem->boundingRect().contains(mapped))
        return nullptr;
    // The topmost matching child group wins and is searched down to its deepest match. Children
    // that are not groups are skipped, so a point over one of them resolves to the group that
    // holds it.
    for (SystemViewBaseInstance* child : childrenByDecreasingZ(group)) {
        if (auto* childGroup = qobject_cast<SystemViewBaseGroupInstance*>(child)) {
            if (SystemViewBaseGroupInstance* found = descend(childGroup, groupItem, mapped, filter))
                return found;
        }
    }
    // The point is inside this group and no nested group took it, so the group itself is the
    // target.
    return group;
}

} // namespace

void SystemViewManager::setsceneItem(QQuickItem* item)
{
    // Setting the same item again neither connects the slot a second time nor emits the change
    // signal.
    if (item == _sceneItem)
        return;
    // Without this, the later destruction of the former item would run the slot and clear the item
    // that has replaced it.
    if (_sceneItem)
        disconnect(_sceneItem, &QObject::destroyed, this, &SystemViewManager::_onsceneItemDestroyed);
    _sceneItem = item;
    // A null item is accepted and means that no workspace is shown; there is then nothing to watch
    // for destruction.
    if (item != nullptr)
        connect(item, &QObject::destroyed, this, &SystemViewManager::_onsceneItemDestroyed);
    // (the zoom and the animations of the workspace shown)
    SystemViewSceneState::instance()->followWorkspaceOf(item);
    // Emitted last, so that listeners find both the item and the scene state already switched.
    Q_EMIT sceneItemChanged();
}

void SystemViewManager::_onsceneItemDestroyed(QObject*)
{
    // The object being destroyed must not be used as an item any more, so its pointer is dropped
    // and the scene state detached before listeners are told.
    _sceneItem = nullptr;
    SystemViewSceneState::instance()->followWorkspaceOf(nullptr);
    Q_EMIT sceneItemChanged();
}

SystemViewBaseGroupInstance* SystemViewManager::parentGroupAt(QQuickItem* rootItem, double x, double y,
                                                              SystemViewParentGroupFilter::Value filter) const
{
    return parentGroupAt(rootItem, QPointF(x, y), filter);
}

SystemViewBaseGroupInstance* SystemViewManager::parentGroupAt(QQuickItem* rootItem, const QPointF& point,
                                                              SystemViewParentGroupFilter::Value filter) const
{
    SystemView* view = currentSystemView();
    if (!view) {
        qWarning() << "No current system view";
        return nullptr;
    }
    // `point` has to be in the coordinates of `rootItem`; when null is passed, it is read in those
    // of the scene item.
    if (rootItem == nullptr)
        rootItem = _sceneItem.data();
    // These cases need no hit test, so they are settled before the item is required: a NaN
    // coordinate, a forced root or an empty root gives the root even when there is no scene item.
    SystemViewRootInstance* root = view->rootInstance();
    if (std::isnan(point.x()) || std::isnan(point.y()) || filter == SystemViewParentGroupFilter::FORCE_ROOT_INSTANCE
        || root->instances().isEmpty())
        return root;
    if (rootItem == nullptr) {
        qWarning() << "Can not find a group without the workspace's scene item";
        return nullptr;
    }
    // The same topmost-first search as in descend(), started by hand because the root is not
    // hit-tested: it has no bounds to be outside of here.
    for (SystemViewBaseInstance* child : childrenByDecreasingZ(root)) {
        if (auto* group = qobject_cast<SystemViewBaseGroupInstance*>(child)) {
            if (SystemViewBaseGroupInstance* found = descend(group, rootItem, point, filter))
                return found;
        }
    }
    // The root is the fallback for a point outside every group and for groups that refuse the
    // instance. An agent dropped on a group that cannot hold agents, for example, ends up in
    // whatever accepts it below, or else here.
    return root;
}

std::pair<SystemViewBaseGroupInstance*, QPointF> SystemViewManager::getParentGroupAndRelativePositionAtWindowPosition(
    const QPointF& windowPosition, SystemViewParentGroupFilter::Value filter) const
{
    // Unlike parentGroupAt(), this needs the scene item in every case, because the window position
    // is converted through it.
    if (!_sceneItem || !currentSystemView()) {
        qWarning() << "No workspace to drop onto";
        return {nullptr, QPointF()};
    }
    // Two conversions follow one another: window to scene item here, which serves the search for
    // the group, then scene item to the content of the group found, which is the position
    // returned.
    const QPointF point = _sceneItem->mapFromScene(windowPosition);
    SystemViewBaseGroupInstance* group = parentGroupAt(_sceneItem.data(), point, filter);
    if (!group)
        return {nullptr, QPointF()};
    return {group, group->mapFromSystem(point.x(), point.y())};
}

SystemViewBaseInstance* SystemViewManager::s_nearestAgent(SystemViewBaseGroupInstance* group)
{
    // The walk starts with the group itself, so an agent group is its own nearest agent; with
    // nested agents the innermost is returned. A null group gives null.
    for (SystemViewBaseGroupInstance* candidate = group; candidate; candidate = candidate->parentGroup()) {
        if (candidate->isAgent())
            return candidate;
    }
    return nullptr;
}

SystemViewManager::Placement SystemViewManager::placementAt(QQuickItem* rootItem, double x, double y,
                                                            SystemViewParentGroupFilter::Value filter) const
{
    Placement placement;
    // NaN in either coordinate means "no position given". The group is not set on this path, so
    // callers have to look at `random` or at the group pointer before they use the group.
    if (std::isnan(x) || std::isnan(y)) {
        placement.ok = true;
        placement.random = true;
        placement.position = randomInitialPositionInViewport(0, 0);
        return placement;
    }
    // `ok` is set further down, after the group is known and the position has been converted into
    // that group's coordinates.
    placement.group = parentGroupAt(rootItem, QPointF(x, y), filter);
    if (!placement.group)
        return placement;
    // rootItem's coordinates are the view's system coordinates (the workspace gives the scene item).
    placement.position = placement.group->mapFromSystem(x, y);
    placement.ok = true;
    return placement;
}

bool SystemViewManager::revealCreatedInstance(const QString& uuid)
{
    // The creating calls hand back the uuid of the new instance, and an empty one means there is
    // nothing to show. This makes the return value here the success result of the create methods.
    if (uuid.isEmpty())
        return false;
    SystemView* view = currentSystemView();
    // The instance is looked up in the current view, so a uuid from another view counts as not
    // found.
    SystemViewBaseInstance* instance = view ? view->getInstanceByUuid(uuid) : nullptr;
    if (!instance) {
        qWarning() << "Instance" << uuid << "not found";
        return false;
    }
    ensureInstanceIsVisible(instance);
    return true;
}

bool SystemViewManager::emitCreatedArea(double scale, const QRectF& area)
{
    // Written as a negated "greater than" so that NaN is rejected along with zero and negative
    // sizes; a test with "<= 0" would let NaN through to the signal.
    if (!(area.width() > 0) || !(area.height() > 0))
        return false;
    Q_EMIT ensureAreaIsVisible(scale, area);
    return true;
}

bool SystemViewManager::createInstanceFromClassAt(QQuickItem* rootItem, double x, double y, Class* classObject,
                                                  SystemDocumentColor::Value color, SystemDocumentIcon::Value icon,
                                                  const QString& instanceName, bool isAgent)
{
    SystemView* view = currentSystemView();
    if (!view) {
        qWarning() << "No current system view";
        return false;
    }
    if (!classObject) {
        qWarning() << "Can not create an instance without a class";
        return false;
    }
    // For an agent the filter moves the placement to a group that accepts agents, so `isAgent` can
    // be handed on unchanged.
    const Placement placement = placementAt(rootItem, x, y,
                                            isAgent ? SystemViewParentGroupFilter::ADD_AGENT_INSTANCE
                                                    : SystemViewParentGroupFilter::DEFAULT);
    if (!placement.ok)
        return false;
    // With a random placement the handler receives no chosen group, just the position picked in
    // the viewport and the flag that says so.
    return revealCreatedInstance(SystemDocumentHandler::instance()->createInstanceFromClass(
        view, placement.group, placement.position, placement.random, classObject, color, icon, instanceName, isAgent));
}

bool SystemViewManager::createClassAndInstanceAt(QQuickItem* rootItem, double x, double y,
                                                 const QString& classTypeUuid, const QString& classFullyQualifiedName,
                                                 SystemDocumentColor::Value color, SystemDocumentIcon::Value icon,
                                                 const QString& instanceName, bool isAgent)
{
    SystemView* view = currentSystemView();
    if (!view) {
        qWarning() << "No current system view";
        return false;
    }
    // The default filter is used for agents too: here the group under the point has priority over
    // the agent flag, the reverse of createInstanceFromClassAt().
    const Placement placement = placementAt(rootItem, x, y, SystemViewParentGroupFilter::DEFAULT);
    if (!placement.ok)
        return false;
    // In a group that cannot hold agents the instance is still created there, but as an ordinary
    // one. `random` is tested first because a random placement has no group to ask; the flag then
    // stays as given.
    if (!placement.random && isAgent)
        isAgent = placement.group->canHaveAgentInstances();
    return revealCreatedInstance(SystemDocumentHandler::instance()->createClassAndInstance(
        view, placement.group, placement.position, placement.random, classTypeUuid, classFullyQualifiedName, color,
        icon, instanceName, isAgent));
}

bool SystemViewManager::createInstanceFromClassUuidAt(QQuickItem* rootItem, double x, double y,
                                                      const QString& classUuid, const QString& instanceName)
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    // Surrounding spaces are ignored, and a blank uuid is not looked up at all. A missing document
    // ends in the same warning as an unknown class.
    Class* classObject = document && !classUuid.trimmed().isEmpty()
                             ? document->library()->getClassWithUUID(classUuid.trimmed())
                             : nullptr;
    if (!classObject) {
        qWarning() << "Class with UUID" << classUuid << "does not exist";
        return false;
    }
    // Whatever the caller does not give comes from the class: colour, icon, the agent flag and,
    // for an empty name, the default instance name.
    return createInstanceFromClassAt(rootItem, x, y, classObject, classObject->color(), classObject->icon(),
                                     instanceName.isEmpty() ? classObject->defaultInstanceName() : instanceName,
                                     classObject->instanceIsAgentByDefault());
}

bool SystemViewManager::createInstanceFromToolUuidAt(QQuickItem* rootItem, double x, double y,
                                                     const QString& toolUuid, const QJsonObject& data)
{
    BaseArbeloSystemViewPlugin* plugin = PluginManager::instance()->getSystemViewToolPlugin(toolUuid);
    if (!plugin) {
        qWarning() << "No plugin available for tool with uuid" << toolUuid;
        return false;
    }
    // `usePluginData` is false here, and the caller's `data` goes along with the request.
    return createInstanceFromPluginAt(rootItem, x, y, plugin, false, data);
}

bool SystemViewManager::createInstanceFromPluginAt(QQuickItem* rootItem, double x, double y,
                                                   BaseArbeloSystemViewPlugin* plugin, bool usePluginData,
                                                   const QJsonObject& data)
{
    if (!plugin) {
        qWarning() << "Can not create an instance without a plug-in";
        return false;
    }
    // Handled before placementAt() because there is no group under the point: the parent is passed
    // as null, the instance is centred on the random position, and the check for an enclosing
    // agent below is skipped.
    if (std::isnan(x) || std::isnan(y))
        return forceCreateInstanceFromPluginAt(nullptr, randomInitialPositionInViewport(0, 0), true, plugin,
                                               usePluginData, data);
    const Placement placement = placementAt(rootItem, x, y,
                                            plugin->willCreateAgentInstance()
                                                ? SystemViewParentGroupFilter::ADD_AGENT_INSTANCE
                                                : SystemViewParentGroupFilter::DEFAULT);
    if (!placement.ok)
        return false;
    // An agent inside an agent is a conflict the user has to settle. The check covers class
    // plug-ins whose class makes agents by default; other plug-ins go straight to the creation.
    if (auto* classPlugin = qobject_cast<ArbeloSystemViewClassPlugin*>(plugin)) {
        Class* classObject = classPlugin->classObject();
        if (classObject && classObject->instanceIsAgentByDefault()) {
            if (SystemViewBaseInstance* agent = s_nearestAgent(placement.group)) {
                // The signal carries the arguments of forceCreateInstanceFromPluginAt() followed
                // by the name of the enclosing agent, so a receiver can continue with that call
                // once the conflict is accepted.
                Q_EMIT conflictsInCreateInstanceFromPluginAt(placement.group, placement.position, false, plugin,
                                                             usePluginData, data, agent->name());
                // True means the request was taken up; at this point nothing has been created by
                // this method.
                return true;
            }
        }
    }
    return forceCreateInstanceFromPluginAt(placement.group, placement.position, false, plugin, usePluginData, data);
}

bool SystemViewManager::forceCreateInstanceFromPluginAt(SystemViewBaseGroupInstance* parentGroup,
                                                        const QPointF& positionInParent, bool centerInstance,
                                                        BaseArbeloSystemViewPlugin* plugin, bool usePluginData,
                                                        const QJsonObject& data)
{
    SystemView* view = currentSystemView();
    // The group is deliberately not tested: createInstanceFromPluginAt() passes null when no
    // position was given.
    if (!view || !plugin) {
        qWarning() << "Can not create an instance from a plug-in without a current system view and a plug-in";
        return false;
    }
    return revealCreatedInstance(SystemDocumentHandler::instance()->createInstanceFromPlugin(
        view, parentGroup, positionInParent, centerInstance, plugin, usePluginData, data));
}

bool SystemViewManager::createInstancesFromDragNDrop(QQuickItem* rootItem, double x, double y,
                                                     const QJsonArray& instancesData)
{
    if (instancesData.isEmpty())
        return false;
    if (!currentSystemView()) {
        qWarning() << "No current system view";
        return false;
    }
    // One agent among the dropped instances is enough to make the whole drop look for a group that
    // accepts agents, since all of them share one parent.
    const bool agents =
        SystemDocumentHandler::instance()->getCreateInstancesFromDragNDropInfo(instancesData).containsAgentInstances;
    // parentGroupAt() is used directly rather than placementAt(), because the forced variant
    // refuses a null group: for NaN coordinates this gives the root, where placementAt() would
    // leave the group unset.
    SystemViewBaseGroupInstance* parent = parentGroupAt(
        rootItem, QPointF(x, y),
        agents ? SystemViewParentGroupFilter::ADD_AGENT_INSTANCE : SystemViewParentGroupFilter::DEFAULT);
    if (!parent)
        return false;
    // The random position stands in for NaN, which could not be mapped into the group.
    const QPointF position = std::isnan(x) || std::isnan(y) ? randomInitialPositionInViewport(0, 0)
                                                            : parent->mapFromSystem(x, y);
    if (agents) {
        if (SystemViewBaseInstance* agent = s_nearestAgent(parent)) {
            // As with plug-ins, the creation is suspended: the signal holds what
            // forceCreateInstancesFromDragNDrop() needs, plus the agent's name, and true says that
            // the drop was handled.
            Q_EMIT conflictsInCreateInstancesFromDragNDrop(parent, position, instancesData, agent->name());
            return true;
        }
    }
    return forceCreateInstancesFromDragNDrop(parent, position, instancesData);
}

bool SystemViewManager::forceCreateInstancesFromDragNDrop(SystemViewBaseGroupInstance* parentGroup,
                                                          const QPointF& positionInParent,
                                                          const QJsonArray& instancesData)
{
    if (instancesData.isEmpty())
        return false;
    SystemView* view = currentSystemView();
    // A group is required here, in contrast to forceCreateInstanceFromPluginAt(), which accepts
    // null.
    if (!view || !parentGroup) {
        qWarning() << "Can not create dropped instances without a current system view and a group";
        return false;
    }
    const CreatedInstancesArea created =
        SystemDocumentHandler::instance()->createInstancesFromDragNDrop(view, parentGroup, positionInParent,
                                                                        instancesData);
    // Several instances may have been made, so an area is brought into view instead of a single
    // instance. The result is true when that area has a positive width and height.
    return emitCreatedArea(created.scale, created.area);
}

// --- Item URLs --------------------------------------------------------------------------------

namespace {
// Fallback items, used where no plug-in supplies a valid url of its own.
const char* const s_classInstanceViewUrl = "qrc:/qml/Arbelo/SystemView/ClassInstanceViewItem.qml";
const char* const s_missingToolPluginViewUrl = "qrc:/qml/Arbelo/SystemView/SystemViewItemFallback_MissingToolPlugin.qml";
const char* const s_unsupportedTypeViewUrl = "qrc:/qml/Arbelo/SystemView/SystemViewItemFallback_UnsupportedType.qml";
const char* const s_classInstancePaletteUrl = "qrc:/qml/Arbelo/SystemView/DefaultClassInstancePaletteItem.qml";

// The tool uuid of a tool or group tool instance (empty for other instances).
QString toolUuidOf(SystemViewBaseInstance* instance, bool* isGroupTool)
{
    *isGroupTool = false;
    // The flag was reset above, so it stays false for a plain tool; the callers read it to choose
    // the fallback view.
    if (auto* tool = qobject_cast<SystemViewToolInstance*>(instance))
        return tool->toolUuid();
    if (auto* groupTool = qobject_cast<SystemViewGroupToolInstance*>(instance)) {
        *isGroupTool = true;
        return groupTool->toolUuid();
    }
    return {};
}
} // namespace

QUrl SystemViewManager::getInstanceViewUrl(SystemViewBaseInstance* instance, const QVariant&) const
{
    // qobject_cast gives null for a null instance, so null falls through all the cases to the
    // unsupported-type view at the end.
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance)) {
        Class* classObject = classInstance->classObject();
        ArbeloSystemViewClassPlugin* plugin =
            classObject ? PluginManager::instance()->getSystemViewClassPlugin(classObject->uuid()) : nullptr;
        // A class without a plug-in, or whose plug-in has no valid item url, is an ordinary case
        // and gets the standard class view.
        if (plugin && plugin->systemViewItemUrl().isValid())
            return plugin->systemViewItemUrl();
        return QUrl(QString::fromLatin1(s_classInstanceViewUrl));
    }
    bool isGroupTool = false;
    const QString toolUuid = toolUuidOf(instance, &isGroupTool);
    if (!toolUuid.isEmpty()) {
        BaseArbeloSystemViewToolPlugin* plugin = PluginManager::instance()->getSystemViewToolPlugin(toolUuid);
        if (plugin && plugin->systemViewItemUrl().isValid())
            return plugin->systemViewItemUrl();
        // Reached when the tool has a uuid but no usable plug-in view: a plain tool is shown as
        // missing its plug-in, a group tool as an unsupported type.
        return QUrl(QString::fromLatin1(isGroupTool ? s_unsupportedTypeViewUrl : s_missingToolPluginViewUrl));
    }
    return QUrl(QString::fromLatin1(s_unsupportedTypeViewUrl));
}

QUrl SystemViewManager::getInstancePaletteUrl(SystemViewBaseInstance* instance, const QVariant&) const
{
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance)) {
        Class* classObject = classInstance->classObject();
        ArbeloSystemViewClassPlugin* plugin =
            classObject ? PluginManager::instance()->getSystemViewClassPlugin(classObject->uuid()) : nullptr;
        // An empty url means "no palette". A plug-in that declines palettes overrides the default
        // one, whereas a class without any plug-in still gets the default below.
        if (plugin && !plugin->canOpenPalette())
            return {};
        if (plugin && plugin->paletteUrl().isValid())
            return plugin->paletteUrl();
        return QUrl(QString::fromLatin1(s_classInstancePaletteUrl));
    }
    bool isGroupTool = false;
    const QString toolUuid = toolUuidOf(instance, &isGroupTool);
    if (toolUuid.isEmpty())
        return {};
    BaseArbeloSystemViewToolPlugin* plugin = PluginManager::instance()->getSystemViewToolPlugin(toolUuid);
    // Tools have no default palette, so a missing plug-in gives an empty url, where a class
    // instance would get the standard palette.
    if (!plugin || !plugin->canOpenPalette())
        return {};
    return plugin->paletteUrl();
}

void SystemViewManager::createInstancesFromPluginsWithUrlsAtWindowPosition(
    const QList<std::pair<BaseArbeloSystemViewPlugin*, QList<QUrl>>>& groups, const QPointF& windowPosition)
{
    SystemView* view = currentSystemView();
    if (groups.isEmpty() || !view)
        return;
    // A single plug-in that makes agents puts the whole batch under the agent filter, because the
    // group and position are worked out once and shared by all entries.
    const bool makesAgents = std::any_of(groups.cbegin(), groups.cend(), [](const auto& entry) {
        return entry.first && entry.first->willCreateAgentInstance();
    });
    const auto [group, position] = getParentGroupAndRelativePositionAtWindowPosition(
        windowPosition,
        makesAgents ? SystemViewParentGroupFilter::ADD_AGENT_INSTANCE : SystemViewParentGroupFilter::DEFAULT);
    if (!group) {
        qWarning() << "No group to put the opened files in";
        return;
    }
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    // Several entries are wrapped in one macro so that a single undo removes them together. A
    // single entry needs no wrapping.
    const bool macro = groups.size() > 1;
    if (macro)
        UndoRedo::instance()->beginMacro(tr("Create instances from plugins and urls"));
    for (const auto& [plugin, urls] : groups) {
        // Null plug-ins are skipped without leaving the loop, so the macro opened above is still
        // closed.
        if (!plugin)
            continue;
        // Each instance is centred on the same point, both ways; the position does not advance
        // from one entry to the next.
        const QString uuid = handler->createInstanceFromPluginWithUrls(view, group, position, Qt::AlignHCenter,
                                                                       Qt::AlignVCenter, plugin, false, urls);
        if (SystemViewBaseInstance* instance = uuid.isEmpty() ? nullptr : view->getInstanceByUuid(uuid))
            ensureInstanceIsVisible(instance);
    }
    if (macro)
        UndoRedo::instance()->endMacro();
}

void SystemViewManager::createToolFromIORelativeToItem(QQuickItem* item, SystemViewBaseInstance* instance,
                                                       SystemViewIO* io, double x, double y)
{
    SystemView* view = currentSystemView();
    if (!item || !instance || !io || !view) {
        qWarning() << "A tool for an IO needs an item, an instance, an IO and a current system view";
        return;
    }
    const IOValueType::Value valueType = io->valueType();
    // No observer or writer is offered for triggers or for an IO whose type is unknown.
    if (valueType == IOValueType::TRIGGER || valueType == IOValueType::UNKNOWN)
        return;
    // The IOs of a splitter get no tool, whatever their type.
    if (auto* tool = qobject_cast<SystemViewToolInstance*>(instance);
        tool && tool->toolUuid() == ReservedAgentAndToolFamilies::SPLITTER)
        return;
    QString family;
    QJsonObject data;
    Qt::AlignmentFlag horizontal = Qt::AlignLeft;
    // An output gets a tool that reads it, an input a tool that feeds it. The horizontal alignment
    // differs accordingly: left for the observer, right for the writer.
    if (io->type() == IOType::OUTPUT) {
        family = ReservedAgentAndToolFamilies::OBSERVER;
    } else if (io->type() == IOType::INPUT) {
        family = ReservedAgentAndToolFamilies::WRITER;
        horizontal = Qt::AlignRight;
        // A wildcard input names no concrete type the writer could take over, so it starts as
        // IMPULSION; any other input passes on the key of its own type.
        const bool wildcard = valueType == IOValueType::WILDCARD || valueType == IOValueType::WILDCARD_SINGLE_MAPPING;
        data.insert(QStringLiteral("value_type"), wildcard ? QStringLiteral("IMPULSION") : IOValueType::keyOf(valueType));
    } else {
        return;
    }
    // Looked up before the macro is opened, as is the group below, so that giving up leaves no
    // empty undo step.
    BaseArbeloSystemViewToolPlugin* plugin = PluginManager::instance()->getSystemViewToolPlugin(family);
    if (!plugin)
        return;
    // `x` and `y` are relative to `item`, so `item` itself is the starting point of the hit test
    // rather than the scene item.
    SystemViewBaseGroupInstance* group = parentGroupAt(item, QPointF(x, y), SystemViewParentGroupFilter::DEFAULT);
    if (!group) {
        qWarning() << "No group to put the tool in";
        return;
    }
    // The point in the group's content (the scene item's coordinates are the view's).
    const QPointF inSystem = _sceneItem ? item->mapToItem(_sceneItem.data(), QPointF(x, y)) : QPointF(x, y);
    // Creation and link form one undo step. There is no return between here and endMacro(), so the
    // macro is closed even when the tool or its IO is not found.
    UndoRedo::instance()->beginMacro(tr("Create tool instance and mapping to/from io"));
    const QString uuid = SystemDocumentHandler::instance()->createInstanceFromPlugin(
        view, group, group->mapFromSystem(inSystem), horizontal, Qt::AlignVCenter, plugin, false, data);
    if (!uuid.isEmpty()) {
        if (auto* tool = qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid(uuid))) {
            ensureInstanceIsVisible(tool);
            // The link runs from source to destination: for an input the writer's "value" output
            // feeds the instance, for an output the instance feeds the observer's "wildcard"
            // input. When the tool lacks that IO, it is kept without a link.
            if (io->type() == IOType::INPUT) {
                if (SystemViewBaseIO* value = tool->getIO(SystemViewIOSubType::OUTPUT, QStringLiteral("value"), false))
                    createLink(tool, value, instance, io);
            } else if (SystemViewBaseIO* wildcard = tool->getIO(SystemViewIOSubType::INPUT, QStringLiteral("wildcard"), false)) {
                createLink(instance, io, tool, wildcard);
            }
        } else {
            qWarning() << "Instance" << uuid << "not found";
        }
    }
    UndoRedo::instance()->endMacro();
}
