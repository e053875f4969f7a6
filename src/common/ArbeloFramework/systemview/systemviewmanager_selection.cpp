// SystemViewManager: the selection of instances and links (taps, link chains, the rubber band,
// locking) and the moving of instances by drag as one undo step.
#include <QQuickItem>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <utility>

#include "graphics/misc/ZkObjectAssociation.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewrootinstance.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocumenthandler.h"
#include "global/reservedagentandtoolfamilies.h"
#include "systemview/systemviewmanager.h"
#include "undoredo/systemdocument/systemview/systemviewcommandlookup.h"

namespace {

// An absolute bound, used for drag deltas and also for a content scale about to be divided by:
// 1e-13 counts as zero, 1e-9 does not.
constexpr double SELECTION_DELTA_EPSILON = 1e-12;

bool isNullDelta(double value)
{
    // The bound itself still counts as zero. A NaN compares false and so is not a null delta,
    // which is why dragInstance tests for finite numbers first.
    return std::abs(value) <= SELECTION_DELTA_EPSILON;
}

// Whether the instance belongs to the tree of the view's root (an instance taken out of its view,
// still alive in the undo history, does not).
bool isInViewTree(const SystemViewBaseInstance* instance, const SystemView* view)
{
    // Without a view nothing belongs to a tree, so the callers that filter by this function end up
    // with nothing while no view is current.
    if (!instance || !view)
        return false;
    const SystemViewBaseInstance* current = instance;
    // A parent pointer alone proves nothing: at each level the parent must also list the child,
    // otherwise the climb ends with false.
    while (SystemViewBaseGroupInstance* parent = current->parentGroup()) {
        if (!parent->hasInstance(const_cast<SystemViewBaseInstance*>(current)))
            return false;
        current = parent;
    }
    // The climb has reached a top without a parent. It must be the root of this very view, so an
    // intact tree that belongs to another view is refused, while the root itself counts as part of
    // its own tree.
    return current == view->rootInstance();
}

bool isSplitter(const SystemViewBaseInstance* instance)
{
    // qobject_cast hands a null pointer through as null, so a link end without an instance is
    // simply no splitter.
    auto* tool = qobject_cast<const SystemViewToolInstance*>(instance);
    return tool && tool->toolUuid() == ReservedAgentAndToolFamilies::SPLITTER;
}

// The product of the content scales of the groups from the instance's parent up to the ancestor
// (excluded): how much one unit of the instance's parent content measures in the ancestor's content.
double contentScaleUpTo(const SystemViewBaseInstance* instance, const SystemViewBaseGroupInstance* ancestor)
{
    // For an instance in a group of scale 0.5, itself in a group of scale 0.5 that lies directly
    // in the ancestor, the result is 0.25. A direct child of the ancestor gets 1, as the loop does
    // not run.
    double scale = 1;
    for (SystemViewBaseGroupInstance* group = instance->parentGroup(); group && group != ancestor;
         group = group->parentGroup())
        scale *= group->contentScale();
    return scale;
}

} // namespace

// --- Selection ------------------------------------------------------------------------------------

QList<SystemViewBaseInstance*> SystemViewManager::selectedInstances() const
{
    // The list can hold an instance whose flag is off or which has left the view's tree. Such
    // entries are left out of the answer but stay in the list, so this result can be shorter than
    // the list's count.
    SystemView* view = currentSystemView();
    QList<SystemViewBaseInstance*> selected;
    for (SystemViewBaseInstance* instance : _selectedInstances.toList()) {
        if (instance && instance->selected() && isInViewTree(instance, view))
            selected << instance;
    }
    return selected;
}

// A cleared link is left out even while its flag is on; as with the instances, the list itself is
// not changed.
QList<SystemViewBaseLink*> SystemViewManager::selectedLinks() const
{
    QList<SystemViewBaseLink*> selected;
    for (SystemViewBaseLink* link : _selectedLinks.toList()) {
        if (link && link->isSelected() && !link->isCleared())
            selected << link;
    }
    return selected;
}

// Undoes what selectInstance set up on the instance, the connection and the flag, but leaves the
// list alone. The caller must take the instance out of the list itself, one by one or by clearing
// the whole.
void SystemViewManager::_releaseSelectedInstance(SystemViewBaseInstance* instance)
{
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance))
        disconnect(classInstance, &SystemViewClassInstance::agentIsRunningChanged, this,
                   &SystemViewManager::canCutChanged);
    instance->unselect();
}

// The flag goes first, so that whoever reacts to the list's change already finds the instance
// unselected.
void SystemViewManager::_unselectInstanceNow(SystemViewBaseInstance* instance)
{
    _releaseSelectedInstance(instance);
    _selectedInstances.remove(instance);
}

// True means that the tap has been dealt with and the caller must stop. A plain tap on a locked
// instance empties the selection, as a tap beside everything would; a multiple tap leaves the
// selection as it is.
bool SystemViewManager::_tapOnLockedInstance(SystemViewBaseInstance* instance, bool multiple)
{
    if (!instance->locked())
        return false;
    if (!multiple)
        unselectAll();
    return true;
}

void SystemViewManager::unselectInstances()
{
    if (_selectedInstances.count() == 0)
        return;
    // The loop runs over a copy, so code that reacts to an instance being unselected may change
    // the list meanwhile.
    const QList<SystemViewBaseInstance*> selected = _selectedInstances.toList();
    for (SystemViewBaseInstance* instance : selected) {
        if (instance)
            _releaseSelectedInstance(instance);
    }
    // Cleared in one go after the loop: removing three instances one by one would pass through a
    // count of 1, which _onSelectedInstancesCountChanged takes for a single selected instance.
    _selectedInstances.clear();
}

void SystemViewManager::unselectLinks()
{
    if (_selectedLinks.count() == 0)
        return;
    const QList<SystemViewBaseLink*> selected = _selectedLinks.toList();
    for (SystemViewBaseLink* link : selected) {
        if (link)
            link->setisSelected(false);
    }
    _selectedLinks.clear();
}

// Empties the two lists without touching what they hold: the selected flags stay on and the
// connections made by selectInstance stay in place. unselectAll is the way that resets those too.
void SystemViewManager::_fastResetSelection()
{
    _selectedInstances.clear();
    _selectedLinks.clear();
}

void SystemViewManager::unselectAll()
{
    unselectLinks();
    unselectInstances();
}

// The flag is set in any case, but the row is appended only when missing, so calling this for a
// link already in the list adds no duplicate.
void SystemViewManager::_selectLinkNow(SystemViewBaseLink* link)
{
    link->setisSelected(true);
    if (!_selectedLinks.holds(link))
        _selectedLinks.appendRow(link);
}

void SystemViewManager::_unselectLinkNow(SystemViewBaseLink* link)
{
    link->setisSelected(false);
    _selectedLinks.remove(link);
}

void SystemViewManager::selectInstance(SystemViewBaseInstance* instance, bool multiple)
{
    if (!instance) {
        qWarning() << "selectInstance: no instance given";
        return;
    }
    // Comes before any change to the selection, so a locked instance never gets into the list by
    // this method.
    if (_tapOnLockedInstance(instance, multiple))
        return;
    // Flag and list must agree for an early return; if just one of them says selected, the code
    // below brings them together. The return also applies without multiple, so the other selected
    // instances then stay: switchInstanceSelection unselects them beforehand for that reason.
    if (instance->selected() && _selectedInstances.holds(instance))
        return;
    if (!multiple) {
        unselectLinks();
        unselectInstances();
    } else {
        // A selection never holds an instance together with one of its groups or contents.
        for (SystemViewBaseInstance* other : _selectedInstances.toList()) {
            // Tested both ways: choosing a child drops its selected group, and choosing a group
            // drops its selected contents, at whatever depth. Held together, a drag would shift
            // the content once with its group and once more by itself.
            if (other && other != instance && (other->isAncestorOf(instance) || instance->isAncestorOf(other)))
                _unselectInstanceNow(other);
        }
    }
    // While a class instance is selected, a change of its running state is passed on as
    // canCutChanged. The unique connection keeps the signal from arriving twice when the flag and
    // the list had disagreed and the instance comes through here again.
    if (auto* classInstance = qobject_cast<SystemViewClassInstance*>(instance))
        connect(classInstance, &SystemViewClassInstance::agentIsRunningChanged, this,
                &SystemViewManager::canCutChanged, Qt::UniqueConnection);
    // The flag is set before the row is added, so whoever reacts to the longer list finds the
    // instance already selected.
    instance->select();
    if (!_selectedInstances.holds(instance))
        _selectedInstances.appendRow(instance);
}

void SystemViewManager::unselectInstance(SystemViewBaseInstance* instance, bool multiple)
{
    if (!instance) {
        qWarning() << "unselectInstance: no instance given";
        return;
    }
    // Here the list decides and not the flag; an instance outside the list leaves the whole
    // selection as it is, even without multiple.
    if (!_selectedInstances.holds(instance))
        return;
    // Without multiple, everything goes, links included, and not just the given instance.
    if (!multiple) {
        unselectAll();
        return;
    }
    _unselectInstanceNow(instance);
}

void SystemViewManager::switchInstanceSelection(SystemViewBaseInstance* instance, bool multiple)
{
    if (!instance) {
        qWarning() << "switchInstanceSelection: no instance given";
        return;
    }
    if (_tapOnLockedInstance(instance, multiple))
        return;
    const bool selected = instance->selected() && _selectedInstances.holds(instance);
    // A plain tap on one of several narrows the selection: with A, B and C selected, a tap on B
    // leaves B, and a second tap on B takes the next branch and empties the selection. All must be
    // unselected first, because selectInstance returns at once for an instance still selected.
    if (selected && !multiple && _selectedInstances.count() >= 2) {
        unselectLinks();
        unselectInstances();
        selectInstance(instance, false);
    } else if (selected) {
        unselectInstance(instance, multiple);
    } else {
        selectInstance(instance, multiple);
    }
}

void SystemViewManager::selectLink(SystemViewBaseLink* link, bool multiple)
{
    if (!link) {
        qWarning() << "selectLink: no link given";
        return;
    }
    // One sign of being selected is enough here, flag or list, whereas selectInstance asks for
    // both.
    if (link->isSelected() || _selectedLinks.holds(link))
        return;
    if (!multiple) {
        unselectLinks();
        unselectInstances();
    }
    _selectLinkNow(link);
}

void SystemViewManager::unselectLink(SystemViewBaseLink* link, bool multiple)
{
    if (!link) {
        qWarning() << "unselectLink: no link given";
        return;
    }
    if (!link->isSelected() && !_selectedLinks.holds(link))
        return;
    if (multiple) {
        _unselectLinkNow(link);
    } else {
        unselectAll();
    }
}

void SystemViewManager::switchLinkSelection(SystemViewBaseLink* link, bool multiple)
{
    if (!link) {
        qWarning() << "switchLinkSelection: no link given";
        return;
    }
    // A plain tap on a selected link empties the whole selection, that link too.
    if (!link->isSelected() && !_selectedLinks.holds(link))
        selectLink(link, multiple);
    else
        unselectLink(link, multiple);
}

void SystemViewManager::selectLinkChain(SystemViewBaseLink* link, bool multiple)
{
    if (!link) {
        qWarning() << "selectLinkChain: no link given";
        return;
    }
    SystemView* view = currentSystemView();
    if (!view) {
        qWarning() << "selectLinkChain: no current system view";
        return;
    }
    // Clears the links alone; selected instances stay next to the chain.
    if (!multiple)
        unselectLinks();
    // The walk starts in both directions from the given link; further links reached through its
    // ends are followed in one direction.
    _selectLinkChainRecursively(view, link, true, true);
}

// Lights a link and goes on to its neighbours along the flow. A neighbour found backward is
// followed backward only, and one found forward only forward, so the walk does not fan out
// sideways: starting from B to C, it takes A to B, but not another link that leaves A.
void SystemViewManager::_selectLinkChainRecursively(SystemView* view, SystemViewBaseLink* link, bool backward,
                                                    bool forward)
{
    if (!link)
        return;
    // Whether this step reached a link that was not selected yet.
    bool reachedNew = false;
    // Records whether this step lit anything. A link that is already selected adds nothing, and
    // that is what ends the recursion when links form a loop.
    auto take = [this, &reachedNew](SystemViewBaseLink* one) {
        if (one->isSelected())
            return;
        reachedNew = true;
        _selectLinkNow(one);
    };
    auto* whole = qobject_cast<SystemViewLink*>(link);
    if (whole && whole->hasSubLinks()) {
        // A link crossing group borders is lit through its segments, not as itself.
        for (SystemViewSubLink* segment : whole->subLinks()) {
            if (segment)
                take(segment);
        }
    } else if (!whole && link->isInLinkchain()) {
        // A segment stands for the links it is part of, so each of those is walked as a whole,
        // which lights its segments in the branch above. The recursion also covers the neighbours,
        // hence the return right after it.
        for (SystemViewLink* chain : link->linkchains())
            _selectLinkChainRecursively(view, chain, backward, forward);
        return;
    } else {
        take(link);
    }
    // With nothing new lit, the neighbours have been or are being followed by the call that lit
    // this link, and going on could run round a loop for ever.
    if (!reachedNew || (!backward && !forward))
        return;

    if (backward) {
        // The chain continues where the IO this link starts from is itself the destination of
        // other links. The count spares the view a search when there are none.
        SystemViewBaseIO* sourceIO = link->sourceIO();
        if (sourceIO && sourceIO->linksCountAsDestination() > 0) {
            for (SystemViewLink* previous : view->getLinksForInstanceIOAsDestination(sourceIO))
                _selectLinkChainRecursively(view, previous, true, false);
        }
        // Other instances end the chain unless links share an IO; a splitter passes it through, so
        // the links arriving at the instance as a whole are followed and not just those at the
        // same IO.
        if (isSplitter(link->source())) {
            for (SystemViewLink* previous : view->getLinksForInstanceAsDestination(link->source()))
                _selectLinkChainRecursively(view, previous, true, false);
        }
    }
    // Mirror of the backward part: links that start at this link's destination IO, or at the
    // splitter it ends in.
    if (forward) {
        SystemViewBaseIO* destinationIO = link->destinationIO();
        if (destinationIO && destinationIO->linksCountAsSource() > 0) {
            for (SystemViewLink* next : view->getLinksForInstanceIOAsSource(destinationIO))
                _selectLinkChainRecursively(view, next, false, true);
        }
        if (isSplitter(link->destination())) {
            for (SystemViewLink* next : view->getLinksForInstanceAsSource(link->destination()))
                _selectLinkChainRecursively(view, next, false, true);
        }
    }
}

// --- Rubber band ----------------------------------------------------------------------------------

void SystemViewManager::setrubberBandSelectionInstancesFullyInside(bool value)
{
    if (value == _rubberBandSelectionInstancesFullyInside)
        return;
    _rubberBandSelectionInstancesFullyInside = value;
    Q_EMIT rubberBandSelectionInstancesFullyInsideChanged();
}

void SystemViewManager::setrubberBandSelectionLinksFullyInside(bool value)
{
    if (value == _rubberBandSelectionLinksFullyInside)
        return;
    _rubberBandSelectionLinksFullyInside = value;
    Q_EMIT rubberBandSelectionLinksFullyInsideChanged();
}

void SystemViewManager::startRubberBandSelection()
{
    unselectLinks();
    unselectInstances();
    // Forgets the previous band, since updateRubberBandSelection skips an area that rounds to the
    // stored one, and a new band may begin where the last one ended.
    _lastRubberBandRect = QRect();
}

// The selection made by the band stays; just the stored area is reset.
void SystemViewManager::finishRubberBandSelection()
{
    _lastRubberBandRect = QRect();
}

// The rect is in the coordinates of the given item. A link without an item, or with a hidden one,
// cannot be hit.
bool SystemViewManager::_linkInRect(QQuickItem* item, const QRectF& rect, SystemViewBaseLink* link,
                                    bool onlyFullyContained)
{
    QQuickItem* linkItem = ZkObjectAssociation::instance()->quickitemForObject(link);
    if (!linkItem || !linkItem->isVisible())
        return false;
    // Brought into the link item's own coordinates, because boundingRect is expressed in these;
    // comparing without the mapping would ignore the offset and scale between the two items.
    const QRectF r = item->mapRectToItem(linkItem, rect);
    const QRectF bounds = linkItem->boundingRect();
    if (onlyFullyContained)
        return r.contains(bounds);
    // A link's curve item answers for the curve itself, not merely its box (asked through its
    // meta-object: the manager is also built without the user interface kit).
    if (linkItem->inherits("TwoStrokesCubicBezierCurve")) {
        // Stays false if the call cannot be made, so the link then counts as not hit. The
        // connection has to be direct, as a queued call cannot give back a value.
        bool meets = false;
        QMetaObject::invokeMethod(linkItem, "intersects", Qt::DirectConnection, Q_RETURN_ARG(bool, meets),
                                  Q_ARG(QRectF, r));
        return meets;
    }
    return r.intersects(bounds);
}

// Walks down from one instance and appends the hits to both lists. The rect is in the coordinates
// of the given item and is mapped again at each level, so nested groups with their own scale are
// compared correctly.
void SystemViewManager::_getInstancesAndLinksFromRect(QQuickItem* item, const QRectF& rect,
                                                      bool onlyFullyContainedInstances, bool onlyFullyContainedLinks,
                                                      bool ignoreLockedInstances, SystemViewBaseInstance* instance,
                                                      QList<SystemViewBaseInstance*>& instances,
                                                      QList<SystemViewBaseLink*>& links)
{
    // A locked group takes everything inside it out of reach, nested instances and held links
    // alike, because the return comes before the descent.
    if (ignoreLockedInstances && instance->locked())
        return;
    QQuickItem* instanceItem = ZkObjectAssociation::instance()->quickitemForObject(instance);
    if (!instanceItem || !instanceItem->isVisible())
        return;
    const QRectF r = item->mapRectToItem(instanceItem, rect);
    const QRectF bounds = instanceItem->boundingRect();
    const bool contained = r.contains(bounds);
    const bool touched = contained || r.intersects(bounds);
    // Contents are searched as soon as the group is touched, even if the group itself does not
    // qualify: a band inside a large group can thus pick children lying fully within it. A group
    // that is not touched is skipped with all it holds.
    if (touched) {
        if (auto* group = qobject_cast<SystemViewBaseGroupInstance*>(instance)) {
            for (SystemViewBaseLink* link : group->heldLinks()) {
                if (link && _linkInRect(instanceItem, r, link, onlyFullyContainedLinks))
                    links << link;
            }
            for (SystemViewBaseInstance* child : group->instances()) {
                if (child)
                    _getInstancesAndLinksFromRect(instanceItem, r, onlyFullyContainedInstances, onlyFullyContainedLinks,
                                                  ignoreLockedInstances, child, instances, links);
            }
        }
    }
    // Appended after its contents, and updateRubberBandSelection relies on that order: when a
    // child and its group are both found, the group is selected last and pushes the child out. If
    // touching is enough, a touched group therefore wins over what it contains.
    if (onlyFullyContainedInstances ? contained : touched)
        instances << instance;
}

void SystemViewManager::updateRubberBandSelection(SystemViewRootInstance* systemViewRoot, QQuickItem* qmlRootItem,
                                                  const QRectF& qmlArea, bool onlyFullyContainedInstances,
                                                  bool onlyFullyContainedLinks)
{
    if (!systemViewRoot || !qmlRootItem) {
        qWarning() << "updateRubberBandSelection: a root instance and its item are needed";
        return;
    }
    // (the area as Qt rounds it into integers: a move within one pixel changes nothing)
    const QRect rounded = qmlArea.toRect();
    if (rounded == _lastRubberBandRect)
        return;
    _lastRubberBandRect = rounded;

    QList<SystemViewBaseLink*> foundLinks;
    // The root is searched by hand instead of through the recursion, so it can never be selected
    // itself, however large the band is.
    for (SystemViewBaseLink* link : systemViewRoot->heldLinks()) {
        if (link && _linkInRect(qmlRootItem, qmlArea, link, onlyFullyContainedLinks))
            foundLinks << link;
    }
    QList<SystemViewBaseInstance*> foundInstances;
    for (SystemViewBaseInstance* child : systemViewRoot->instances()) {
        if (child)
            _getInstancesAndLinksFromRect(qmlRootItem, qmlArea, onlyFullyContainedInstances, onlyFullyContainedLinks,
                                          true, child, foundInstances, foundLinks);
    }

    if (foundInstances.isEmpty() && foundLinks.isEmpty()) {
        unselectLinks();
        unselectInstances();
        return;
    }
    if (!foundInstances.isEmpty()) {
        // The selection is adjusted by its differences instead of being rebuilt, so an instance
        // found again is not unselected here. The copy lets the loop remove entries from the list.
        const QList<SystemViewBaseInstance*> snapshot = _selectedInstances.toList();
        for (SystemViewBaseInstance* instance : snapshot) {
            if (instance && !foundInstances.contains(instance))
                _unselectInstanceNow(instance);
        }
        for (SystemViewBaseInstance* instance : std::as_const(foundInstances)) {
            // Read at its turn and not beforehand, since selecting an earlier entry may have
            // dropped this one. For a child C and its group G, both found while G is selected, C
            // replaces G and then G, now unselected, replaces C: the result is again G.
            if (!instance->selected())
                selectInstance(instance, true);
        }
    } else {
        unselectInstances();
    }
    // Links get the same treatment by differences, without the rule about groups and contents.
    if (!foundLinks.isEmpty()) {
        const QList<SystemViewBaseLink*> snapshot = _selectedLinks.toList();
        for (SystemViewBaseLink* link : snapshot) {
            if (link && !foundLinks.contains(link))
                _unselectLinkNow(link);
        }
        for (SystemViewBaseLink* link : std::as_const(foundLinks)) {
            if (!link->isSelected() && !_selectedLinks.holds(link))
                _selectLinkNow(link);
        }
    } else {
        unselectLinks();
    }
}

void SystemViewManager::selectInstancesInArea(SystemViewBaseGroupInstance* group, const QRectF& area, bool multiple)
{
    SystemView* view = currentSystemView();
    if (!view) {
        qWarning() << "selectInstancesInArea: no current system view";
        return;
    }
    // No group means the top level of the view.
    if (!group)
        group = view->rootInstance();
    if (!multiple) {
        unselectLinks();
        unselectInstances();
    }
    // An area dragged up and to the left has negative sizes and is turned round first: (10, 10,
    // -4, -6) becomes (6, 4, 4, 6). It is compared with the children's geometry and so must be in
    // the group's content coordinates.
    const QRectF normalized = area.normalized();
    for (SystemViewBaseInstance* child : group->instances()) {
        // Looks at direct children alone and takes those lying entirely in the area; what is
        // nested deeper is not considered.
        if (child && !child->locked() && normalized.contains(child->geometry()) && !child->selected())
            selectInstance(child, true);
    }
}

// --- Locking --------------------------------------------------------------------------------------

void SystemViewManager::lockInstance(SystemViewBaseInstance* instance)
{
    if (!instance) {
        qWarning() << "lockInstance: no instance given";
        return;
    }
    if (!instance->canBeLocked() || instance->locked())
        return;
    // A locked instance is not selectable, so it leaves the selection on being locked. Passing
    // true keeps the rest of the selection.
    unselectInstance(instance, true);
    SystemDocumentHandler::instance()->updateInstanceLocked(instance, true);
}

void SystemViewManager::unlockInstance(SystemViewBaseInstance* instance)
{
    if (!instance) {
        qWarning() << "unlockInstance: no instance given";
        return;
    }
    if (instance->locked())
        SystemDocumentHandler::instance()->updateInstanceLocked(instance, false);
}

void SystemViewManager::_onSelectedInstancesCountChanged()
{
    // There is a candidate for a count of exactly 1; for none or for several it is null.
    SystemViewBaseInstance* candidate =
        _selectedInstances.count() == 1 ? _selectedInstances.toList().constFirst() : nullptr;
    if (candidate != _singleSelectedInstance) {
        // The former instance must be disconnected: the handler does not look at which object was
        // destroyed, so the later end of an old one would wipe out the current single selection.
        if (_singleSelectedInstance)
            disconnect(_singleSelectedInstance, &QObject::destroyed, this,
                       &SystemViewManager::_onsingleSelectedInstanceDestroyed);
        _singleSelectedInstance = candidate;
        // (Its destruction is told at once, before the selection learns of it.)
        if (candidate)
            connect(candidate, &QObject::destroyed, this, &SystemViewManager::_onsingleSelectedInstanceDestroyed);
        Q_EMIT singleSelectedInstanceChanged();
    }
    Q_EMIT canCopyChanged();
    Q_EMIT canCutChanged();
}

void SystemViewManager::_onsingleSelectedInstanceDestroyed(QObject*)
{
    // Set to null before the signal, so that its receivers do not get hold of an object under
    // destruction.
    _singleSelectedInstance = nullptr;
    Q_EMIT singleSelectedInstanceChanged();
}

// --- Moving by drag -------------------------------------------------------------------------------

void SystemViewManager::startDragInstance(SystemViewBaseInstance* instance)
{
    if (!instance) {
        qWarning() << "startDragInstance: no instance given";
        return;
    }
    // (a gesture still open is forgotten: its record goes)
    const QList<SystemViewBaseInstance*> selected = selectedInstances();
    // The others come along only if the grabbed instance is itself selected: with A and B
    // selected, dragging A moves both, while dragging C moves C alone and leaves the selection as
    // it is.
    _multiDrag = selected.contains(instance) && selected.size() >= 2;
    _dragged = instance;
    _dragOthers.clear();
    if (_multiDrag) {
        for (SystemViewBaseInstance* other : selected) {
            if (other && other != instance)
                _dragOthers << other;
        }
    }
    // Every instance of the view, as a move makes groups grow: the gesture's undo step puts back
    // exactly what changed.
    _dragRecord.clear();
    // Taken before the raising below, so the record holds the former z values and one undo step
    // can restore stacking and geometry together.
    for (const GeometryRecord& record : s_viewGeometry(instance))
        _dragRecord << DragRecord{record.instance, record.geometry, record.instance ? record.instance->z() : 0};

    Q_EMIT instance->geometryChangesStarted();
    // A multi-drag raises the others, in selection order, then the dragged instance, each with its
    // groups; a single drag raises nothing.
    if (_multiDrag) {
        for (const QPointer<SystemViewBaseInstance>& other : std::as_const(_dragOthers)) {
            if (!other)
                continue;
            Q_EMIT other->geometryChangesStarted();
            _raiseInstanceAndAncestors(other.data(), deltaZ());
        }
        _raiseInstanceAndAncestors(instance, deltaZ());
    }
}

bool SystemViewManager::s_isStackedBelow(const SystemViewBaseInstance* first, const SystemViewBaseInstance* second)
{
    // Compared where their branches meet: by the z of the children of their lowest common
    // ancestor that hold them (a z not set yet lies below every number).
    const SystemViewBaseGroupInstance* ancestor = first->lowestCommonAncestor(second);
    // An instance is not below itself, and without a common ancestor there is nothing to compare;
    // both directions then answer false.
    if (!ancestor || first == second)
        return false;
    // Climbs to the ancestor's direct child that holds the instance, or to null if the ancestor is
    // not above it.
    const auto branch = [ancestor](const SystemViewBaseInstance* instance) {
        while (instance && instance->parentGroup() != ancestor)
            instance = instance->parentGroup();
        return instance;
    };
    const SystemViewBaseInstance* firstBranch = branch(first);
    const SystemViewBaseInstance* secondBranch = branch(second);
    // When one instance contains the other, there are no two separate branches to compare, and
    // neither counts as below.
    if (!firstBranch || !secondBranch || firstBranch == secondBranch)
        return false;
    const double firstZ = firstBranch->z();
    const double secondZ = secondBranch->z();
    // A plain comparison with NaN is false in both directions, which would make an unset z equal
    // to all numbers. Here NaN against 3 is true, 3 against NaN is false, and two NaN are equal.
    if (std::isnan(firstZ) || std::isnan(secondZ))
        return std::isnan(firstZ) && !std::isnan(secondZ);
    return firstZ < secondZ;
}

void SystemViewManager::_raiseInstanceAndAncestors(SystemViewBaseInstance* instance, double step)
{
    for (SystemViewBaseInstance* current = instance; current;) {
        SystemViewBaseGroupInstance* parent = current->parentGroup();
        if (!parent)
            break;
        // Raising the instance in its own group alone would leave it behind whatever covers the
        // group, so each group is raised in its parent as well, up to the root.
        parent->raiseInstance(current, step);
        current = parent;
    }
}

void SystemViewManager::dragInstance(SystemViewBaseInstance* instance, double dx, double dy)
{
    if (!instance) {
        qWarning() << "dragInstance: no instance given";
        return;
    }
    // A step is dropped when either part is not finite, or when both are practically zero; a
    // purely horizontal or vertical move passes.
    if (!std::isfinite(dx) || !std::isfinite(dy) || (isNullDelta(dx) && isNullDelta(dy)))
        return;
    // (a position that changes announces the new geometry)
    auto moveOne = [](SystemViewBaseInstance* one, double ddx, double ddy) {
        // (a coordinate not set yet counts as 0)
        const double x = std::isnan(one->x()) ? 0 : one->x();
        const double y = std::isnan(one->y()) ? 0 : one->y();
        one->setposition(x + ddx, y + ddy);
    };
    moveOne(instance, dx, dy);
    if (!_multiDrag)
        return;
    for (const QPointer<SystemViewBaseInstance>& otherPointer : std::as_const(_dragOthers)) {
        SystemViewBaseInstance* other = otherPointer.data();
        if (!other)
            continue;
        // Members of the same group share its content coordinates, so the step applies unchanged.
        if (other->parentGroup() == instance->parentGroup()) {
            moveOne(other, dx, dy);
            continue;
        }
        SystemViewBaseGroupInstance* ancestor = instance->lowestCommonAncestor(other);
        if (!ancestor) {
            qWarning() << "dragInstance warning:" << other << "and" << instance << "don't have a common ancestor";
            continue;
        }
        // The step is given in the dragged instance's parent content. It is converted to the
        // common ancestor's content and from there to the other's. With s1 = 0.5 and s2 = 0.25, a
        // dx of 8 becomes 4 in the ancestor and 16 for the other, so both cover the same distance
        // on screen.
        const double s1 = contentScaleUpTo(instance, ancestor);
        const double s2 = contentScaleUpTo(other, ancestor);
        QPointF delta(dx, dy);
        if (!qFuzzyCompare(s1, 1.0))
            delta *= s1;
        // A scale of practically zero is not divided by, as that would yield an endless or huge
        // step; the step then stays in the ancestor's units.
        if (!isNullDelta(s2) && !qFuzzyCompare(s2, 1.0))
            delta /= s2;
        if (isNullDelta(delta.x()) && isNullDelta(delta.y()))
            continue;
        moveOne(other, delta.x(), delta.y());
    }
}

void SystemViewManager::finishDragInstance(SystemViewBaseInstance* instance)
{
    // The given instance takes precedence; with null, the one remembered by startDragInstance is
    // used, which may be gone by now.
    SystemViewBaseInstance* dragged = instance ? instance : _dragged.data();
    if (_multiDrag) {
        for (const QPointer<SystemViewBaseInstance>& other : std::as_const(_dragOthers)) {
            if (other)
                Q_EMIT other->geometryChangesFinished();
        }
    }
    if (dragged)
        Q_EMIT dragged->geometryChangesFinished();
    // Children before their groups: a child put back first would make its group grow again after
    // the group's own size had been put back.
    QList<std::pair<SystemViewBaseInstance*, std::pair<QRectF, double>>> changed;
    SystemView* view = currentSystemView();
    for (auto it = _dragRecord.crbegin(); it != _dragRecord.crend(); ++it) {
        // An instance destroyed or taken out of the view during the gesture is left out, as the
        // undo step concerns what is still in the tree.
        if (!it->instance || !isInViewTree(it->instance, view))
            continue;
        const double z = it->instance->z();
        // NaN differs even from itself, so a z that was unset before and still is must be
        // recognised separately as unchanged.
        const bool zChanged = !(std::isnan(z) && std::isnan(it->z)) && !SystemViewBaseInstance::fuzzyEqual(z, it->z);
        if (it->instance->geometry() != it->geometry || zChanged)
            changed.append({it->instance.data(), {it->geometry, it->z}});
    }
    // The list of changes holds copies, so the gesture can be closed before the handler is called;
    // whatever that call sets off finds no drag open.
    _clearDragGesture();
    // The former geometry and z are handed over, as the instances already stand at their new ones.
    // A gesture that changed nothing reaches neither branch and leaves no undo step.
    if (changed.size() == 1)
        SystemDocumentHandler::instance()->updateInstanceGeometryAndZ(changed.first().first, changed.first().second.first,
                                                                      changed.first().second.second, false);
    else if (!changed.isEmpty())
        SystemDocumentHandler::instance()->updateMultipleInstancesGeometryAndZ(changed, false);
}

void SystemViewManager::_clearDragGesture()
{
    _dragRecord.clear();
    _dragOthers.clear();
    _dragged = nullptr;
    _multiDrag = false;
    // The hold point itself is not reset; this flag tells whether it is valid.
    _dragHoldKnown = false;
}

void SystemViewManager::_forgetInDragGesture(SystemViewBaseInstance* instance)
{
    // Takes one instance out of an open gesture, so that it is neither moved nor recorded any
    // more. The others keep their records, and finishing still stores their changes.
    _dragOthers.removeIf([instance](const QPointer<SystemViewBaseInstance>& other) { return other == instance; });
    _dragRecord.removeIf([instance](const DragRecord& record) { return record.instance == instance; });
    // With no dragged instance, moveTo does nothing until the next start.
    if (_dragged == instance) {
        _dragged = nullptr;
    }
}

void SystemViewManager::startMoving(SystemViewBaseInstance* instance, const QPointF& pressPosition)
{
    if (!instance) {
        qWarning() << "startMoving: no instance given";
        return;
    }
    startDragInstance(instance);
    // Must follow startDragInstance and be reset here, as that method does not touch the hold and
    // a gesture left open would otherwise lend its own to this one.
    _dragHoldKnown = false;
    if (_sceneItem && std::isfinite(pressPosition.x()) && std::isfinite(pressPosition.y())) {
        // The hold is the pressed point in the instance's own coordinates, reached from the scene
        // through the scene item. If it cannot be computed here, the first moveTo sets it.
        _dragHold = instance->mapFromSystem(_sceneItem->mapFromScene(pressPosition));
        _dragHoldKnown = true;
    }
}

void SystemViewManager::moveTo(const QPointF& pointerPosition)
{
    SystemViewBaseInstance* instance = _dragged.data();
    if (!instance || !_sceneItem || !std::isfinite(pointerPosition.x()) || !std::isfinite(pointerPosition.y()))
        return;
    const QPointF pointer = _sceneItem->mapFromScene(pointerPosition);
    // Without a known press position the first pointer position becomes the hold, so the instance
    // does not jump to the pointer and starts moving with the next one.
    if (!_dragHoldKnown) {
        _dragHold = instance->mapFromSystem(pointer);
        _dragHoldKnown = true;
    }
    // The step that puts the instance where the pointer holds it, in its group's content as the
    // group is now.
    const QPointF target = instance->mapFromSystemToParentContent(pointer) - _dragHold;
    // The step is the gap between target and present place, not between two pointer positions, so
    // rounding does not pile up and a shift caused by a growing group is made up for. With the
    // pointer at (110, 55) in the parent content and a hold of (10, 5), the target is (100, 50);
    // from (90, 50) the step is (10, 0).
    const QPointF at = instance->geometry().topLeft();
    dragInstance(instance, target.x() - at.x(), target.y() - at.y());
}

void SystemViewManager::endMoving()
{
    // Null is allowed here: if the dragged instance has gone meanwhile, the changes of the
    // remaining ones are still recorded and the gesture is closed.
    finishDragInstance(_dragged.data());
}
