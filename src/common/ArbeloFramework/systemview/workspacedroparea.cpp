/*
 * Drags over a system view are routed here, either to a drop area inside the scene or to the view
 * itself. Entering decides whether the view takes the drag and with which group filter; moves then
 * follow the pointer, and the drop goes to the sub-area holding the drag, to the drop controller
 * or to the built-in interpreter. The interpreter answers through signals that the constructor
 * connects to the creation calls of SystemViewManager. The group under the pointer is kept in the
 * shared SystemViewSceneState, not in this item. Separately, an event filter on the window watches
 * for data the view refuses.
 */
#include "systemview/workspacedroparea.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QtDebug>
#include <tuple>
#include <utility>

#include "document/system/systemview.h"
#include "dragndrop/ZkBaseDropArea.h"
#include "qtprivate/ZkQuickDragMimeDataShim.h"
#include "qtprivate/ZkQuickItemShim.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewrootinstance.h"
#include "systemview/systemviewmanager.h"
#include "systemview/systemviewscenestate.h"

WorkspaceDropArea::WorkspaceDropArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Qt Quick delivers drag events just to items with this flag.
    setFlag(ItemAcceptsDrops, true);
    // The target group lives in the shared scene state, so its change signal is passed on as this
    // item's own.
    connect(SystemViewSceneState::instance(), &SystemViewSceneState::dropTargetGroupChanged, this,
            &WorkspaceDropArea::dropTargetGroupChanged);
    SystemViewManager* manager = SystemViewManager::instance();
    connect(&_interpreter, &DragNDropManager::createClassInstance, this,
            [this, manager](double x, double y, const QString& classUuid, const QString& name) {
                // The scene item is read when the signal arrives, so replacing it later needs no
                // new connection.
                manager->createInstanceFromClassUuidAt(_sceneItem.data(), x, y, classUuid, name);
            });
    connect(&_interpreter, &DragNDropManager::createToolInstance, this,
            [this, manager](double x, double y, const QString& toolUuid, const QJsonObject& data) {
                manager->createInstanceFromToolUuidAt(_sceneItem.data(), x, y, toolUuid, data);
            });
    connect(&_interpreter, &DragNDropManager::createInstances, this,
            [this, manager](double x, double y, const QJsonArray& instances) {
                manager->createInstancesFromDragNDrop(_sceneItem.data(), x, y, instances);
            });
    connect(&_interpreter, &DragNDropManager::mimeDataNotHandled, this, &WorkspaceDropArea::dropRefused);
}

SystemViewBaseGroupInstance* WorkspaceDropArea::dropTargetGroup() const
{
    return SystemViewSceneState::instance()->dropTargetGroup();
}

void WorkspaceDropArea::setsceneItem(QQuickItem* item)
{
    if (item == _sceneItem)
        return;
    _sceneItem = item;
    Q_EMIT sceneItemChanged();
}

void WorkspaceDropArea::setdropController(QObject* controller)
{
    if (controller == _dropController)
        return;
    _dropController = controller;
    Q_EMIT dropControllerChanged();
}

bool WorkspaceDropArea::controllerAccepts(QDropEvent* event)
{
    ZkDropAreaEvent dropEvent(event, event->position());
    bool accepted = false;
    // The call must be direct: it returns a value and takes a pointer to a wrapper on this stack.
    // If the controller is gone or lacks the method, the call fails, accepted stays false and the
    // data counts as refused.
    if (!QMetaObject::invokeMethod(_dropController.data(), "canHandleMimeDataOfDropAreaEvent", Qt::DirectConnection,
                                   Q_RETURN_ARG(bool, accepted), Q_ARG(ZkDropAreaEvent*, &dropEvent)))
        qWarning() << "The drop controller does not answer canHandleMimeDataOfDropAreaEvent";
    return accepted;
}

void WorkspaceDropArea::setContainsDrag(bool value)
{
    if (value == _containsDrag)
        return;
    _containsDrag = value;
    Q_EMIT containsDragChanged();
}

void WorkspaceDropArea::setContainsInvalidDrag(bool value)
{
    if (value == _containsInvalidDrag)
        return;
    _containsInvalidDrag = value;
    Q_EMIT containsInvalidDragChanged();
}

bool WorkspaceDropArea::isRefusedDragAt(QDropEvent* event)
{
    // The event comes from the window's filter, so its position is in scene coordinates and has to
    // be mapped before contains() can test it. Without a scene item or a current view nothing is
    // reported as refused.
    if (!isVisible() || !_sceneItem || !SystemViewManager::instance()->currentSystemView()
        || ZkQuickDragMimeDataShim::isQuickDragMimeData(event->mimeData()) || !contains(mapFromScene(event->position())))
        return false;
    // The same choice between controller and interpreter as in dragEnterEvent(), so the invalid
    // mark and the real refusal agree.
    return !(_dropController ? controllerAccepts(event) : _interpreter.canHandleMimeData(event->mimeData()));
}

void WorkspaceDropArea::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange)
        return;
    // The filter must leave the former window before the pointer is overwritten, or that window
    // would go on sending its events here.
    if (_watchedWindow)
        _watchedWindow->removeEventFilter(this);
    // Null when the item is taken out of its window; then nothing is watched.
    _watchedWindow = data.window;
    if (_watchedWindow)
        _watchedWindow->installEventFilter(this);
    // The leave event of the former window will no longer be seen, so the mark is reset here.
    setContainsInvalidDrag(false);
}

bool WorkspaceDropArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != _watchedWindow.data())
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        // Enter and move events both derive from QDropEvent, which makes the cast valid. A leave
        // event does not, and it is handled without one.
        setContainsInvalidDrag(isRefusedDragAt(static_cast<QDropEvent*>(event)));
        break;
    case QEvent::DragLeave:
    case QEvent::Drop:
        setContainsInvalidDrag(false);
        break;
    default:
        break;
    }
    // The filter just observes; returning true would keep the drag from the window and so from the
    // items in it.
    return false;
}

void WorkspaceDropArea::updateTargetGroup(const QPointF& position)
{
    SystemViewManager* manager = SystemViewManager::instance();
    SystemViewBaseGroupInstance* group = nullptr;
    SystemView* view = manager->currentSystemView();
    if (_sceneItem && view) {
        group = manager->parentGroupAt(_sceneItem.data(), mapToItem(_sceneItem.data(), position), _filter);
        // Dropping into the root group is reported as null, so the root does not appear as a
        // target group.
        if (group == view->rootInstance())
            group = nullptr;
    }
    SystemViewSceneState::instance()->setdropTargetGroup(group);
}

namespace {

// Visits `item` and its subtree (point in `item`'s coordinates) for drop areas the data may reach,
// deepest and topmost first; the scene item itself is none of them.
void collectInstanceDropAreas(QQuickItem* item, const QPointF& point, const QMimeData* mimeData, bool isScene,
                              QList<QQuickItem*>& found)
{
    // A hidden, disabled or culled item takes its whole subtree out of the search.
    if (!item->isVisible() || !item->isEnabled() || ZkQuickItemShim::isCulled(item))
        return;
    const bool contains = item->contains(point);
    // Children may reach beyond an item that does not clip, so a miss ends the search just for
    // clipping items.
    if (!contains && item->clip())
        return;
    const QList<QQuickItem*> children = ZkQuickItemShim::paintOrderChildItems(item);
    // Paint order is walked backwards to meet the topmost child first, and children are visited
    // before the item itself, which puts the deepest areas at the front of the list.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (*it)
            collectInstanceDropAreas(*it, item->mapToItem(*it, point), mimeData, false, found);
    }
    if (!contains || isScene)
        return;
    if (auto* area = qobject_cast<ZkBaseDropArea*>(item)) {
        // A toolkit area that fails this test is left out altogether; it does not fall through to
        // the flag test below.
        if (area->acceptDragNDropEvents() && area->fineGrainedHasMatchingKey(mimeData))
            found.append(item);
    } else if (item->flags() & QQuickItem::ItemAcceptsDrops) {
        found.append(item);
    }
}

} // namespace

QList<QQuickItem*> WorkspaceDropArea::subAreasAt(const QPointF& position, const QMimeData* mimeData)
{
    QList<QQuickItem*> found;
    if (_sceneItem && mimeData)
        collectInstanceDropAreas(_sceneItem.data(), mapToItem(_sceneItem.data(), position), mimeData, true, found);
    return found;
}

bool WorkspaceDropArea::offerEnter(QQuickItem* area, QDropEvent* event)
{
    const QPointF local = mapToItem(area, event->position());
    bool accepted = false;
    Qt::DropAction action = Qt::IgnoreAction;
    if (auto* zkArea = qobject_cast<ZkBaseDropArea*>(area)) {
        // Toolkit areas are called directly and return both the answer and the action; other items
        // get an enter event of their own in local coordinates.
        std::tie(accepted, action) = zkArea->_handleDragEnterEvent(event, local);
    } else {
        QDragEnterEvent enter(local.toPoint(), event->possibleActions(), event->mimeData(), event->buttons(),
                              event->modifiers());
        QCoreApplication::sendEvent(area, &enter);
        accepted = enter.isAccepted();
        action = enter.dropAction();
    }
    if (accepted) {
        // The area's answer is copied to the real event, since that is the one the drag source
        // gets to see. A refusal leaves the event untouched for the next candidate.
        event->setDropAction(action);
        event->accept();
    }
    return accepted;
}

bool WorkspaceDropArea::sendMove(QQuickItem* area, QDropEvent* event)
{
    const QPointF local = mapToItem(area, event->position());
    if (auto* zkArea = qobject_cast<ZkBaseDropArea*>(area)) {
        // Unlike a Qt Quick area, a toolkit area can give up the drag on a move; false lets
        // routeToSubAreas() go on to the remaining areas.
        const auto [accepted, action] = zkArea->_handleDragMoveEvent(event, local);
        if (accepted) {
            event->setDropAction(action);
            event->accept();
        }
        return accepted;
    }
    // A Qt Quick drop area keeps the drag while the pointer is over it; its answer to the move
    // only says whether it would take the drop there.
    QDragMoveEvent move(local.toPoint(), event->possibleActions(), event->mimeData(), event->buttons(),
                        event->modifiers());
    // The copy carries the action chosen so far, or the proposed one if none was chosen, so the
    // area starts from the current state of the drag.
    move.setDropAction(event->dropAction() == Qt::IgnoreAction ? event->proposedAction() : event->dropAction());
    move.accept();
    QCoreApplication::sendEvent(area, &move);
    event->setDropAction(move.dropAction());
    event->setAccepted(move.isAccepted());
    return true;
}

void WorkspaceDropArea::leaveSubArea()
{
    QQuickItem* area = _subArea.data();
    // Cleared before the area is told, so code that runs during the notification finds no area
    // holding the drag.
    _subArea = nullptr;
    if (!area)
        return;
    if (auto* zkArea = qobject_cast<ZkBaseDropArea*>(area)) {
        zkArea->_forceDragLeave();
        return;
    }
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(area, &leave);
}

bool WorkspaceDropArea::routeToSubAreas(QDropEvent* event)
{
    const QList<QQuickItem*> areas = subAreasAt(event->position(), event->mimeData());
    // Forgets refusals of areas that are gone or no longer under the pointer, so an area is asked
    // again after the pointer has left it and come back.
    _refusingSubAreas.removeIf(
        [&areas](const QPointer<QQuickItem>& area) { return !area || !areas.contains(area.data()); });
    // Suppose B holds the drag and the pointer reaches A, which lies deeper. A comes first and is
    // offered the drag: if it accepts, B is left and A holds it; if it refuses, A is remembered
    // and B gets the move. On the next move A is skipped without being asked.
    for (QQuickItem* area : areas) {
        if (area == _subArea) {
            if (sendMove(area, event))
                return true;
            continue;
        }
        if (_refusingSubAreas.contains(area))
            continue;
        if (offerEnter(area, event)) {
            // The new area's entered comes before the former one's exited.
            leaveSubArea();
            // Set after leaveSubArea(), which clears the member and would otherwise send the leave
            // to the new area.
            _subArea = area;
            return true;
        }
        _refusingSubAreas.append(area);
    }
    // No area under the pointer took the drag, so one that held it until now has to be told that
    // it is over.
    leaveSubArea();
    return false;
}

void WorkspaceDropArea::followDrag(QDropEvent* event)
{
    if (routeToSubAreas(event)) {
        setContainsDrag(false);
        // While a sub-area holds the drag, the view shows neither its own highlight nor a target
        // group.
        SystemViewSceneState::instance()->setdropTargetGroup(nullptr);
        return;
    }
    event->acceptProposedAction();
    setContainsDrag(true);
    // Looked up on each move the view takes, since the group under the pointer can change.
    updateTargetGroup(event->position());
}

void WorkspaceDropArea::dragEnterEvent(QDragEnterEvent* event)
{
    const bool accepted = _dropController ? controllerAccepts(event) : _interpreter.canHandleMimeData(event->mimeData());
    // Without a scene to map into or a current view to create in, the drag is refused even if its
    // data would be accepted.
    if (!_sceneItem || !SystemViewManager::instance()->currentSystemView()) {
        event->ignore();
        return;
    }
    if (!accepted) {
        event->ignore();
        return;
    }
    if (_dropController) {
        ZkDropAreaEvent dropEvent(event, event->position());
        // Preset, so that a controller without this method leaves the default filter and not the
        // one of an earlier drag.
        _filter = SystemViewParentGroupFilter::DEFAULT;
        QMetaObject::invokeMethod(_dropController.data(), "parentGroupFilterForDropAreaEvent", Qt::DirectConnection,
                                  Q_RETURN_ARG(SystemViewParentGroupFilter::Value, _filter),
                                  Q_ARG(ZkDropAreaEvent*, &dropEvent));
    } else {
        // The filter is settled once on entering and then used by updateTargetGroup() for the rest
        // of the drag.
        _filter = _interpreter.parentGroupFilterForMimeData(event->mimeData());
    }
    _viewTakesDrag = true;
    // Refusals belong to one drag; the next may carry data that the same areas accept.
    _refusingSubAreas.clear();
    followDrag(event);
}

void WorkspaceDropArea::dragMoveEvent(QDragMoveEvent* event)
{
    // The decision made on entering holds for the whole drag; the data is not checked again on
    // moves.
    if (!_viewTakesDrag) {
        event->ignore();
        return;
    }
    followDrag(event);
}

void WorkspaceDropArea::dragLeaveEvent(QDragLeaveEvent*)
{
    _viewTakesDrag = false;
    // A sub-area is not told by Qt that the drag has left the view, so the leave is passed on
    // here.
    leaveSubArea();
    _refusingSubAreas.clear();
    setContainsDrag(false);
    SystemViewSceneState::instance()->setdropTargetGroup(nullptr);
}

void WorkspaceDropArea::dropEvent(QDropEvent* event)
{
    setContainsDrag(false);
    SystemViewSceneState::instance()->setdropTargetGroup(nullptr);
    // Read and reset in one step, so each return below leaves the item ready for the next drag.
    const bool viewTookDrag = std::exchange(_viewTakesDrag, false);
    if (!_sceneItem) {
        leaveSubArea();
        _refusingSubAreas.clear();
        event->ignore();
        return;
    }
    // Over an instance item whose drop area holds the drag, the drop is that area's.
    if (viewTookDrag && routeToSubAreas(event)) {
        QQuickItem* area = _subArea.data();
        // Cleared without a leave event, because the drop itself ends the drag for that area.
        _subArea = nullptr;
        _refusingSubAreas.clear();
        if (!area) {
            // Gone while it answered the last move.
            event->ignore();
            return;
        }
        const QPointF local = mapToItem(area, event->position());
        if (auto* zkArea = qobject_cast<ZkBaseDropArea*>(area)) {
            const auto [accepted, action] = zkArea->_handleDropEvent(event, local);
            event->setDropAction(action);
            event->setAccepted(accepted);
            return;
        }
        QDropEvent drop(local, event->possibleActions(), event->mimeData(), event->buttons(), event->modifiers());
        // The routing above has stored the area's chosen action in the event; the new drop event
        // has to carry it on.
        drop.setDropAction(event->dropAction());
        QCoreApplication::sendEvent(area, &drop);
        event->setDropAction(drop.dropAction());
        event->setAccepted(drop.isAccepted());
        return;
    }
    _refusingSubAreas.clear();
    if (_dropController) {
        // The controller is asked again at the drop point, so it can refuse a place although it
        // accepted the drag on entering.
        if (event->proposedAction() == Qt::IgnoreAction || !controllerAccepts(event)) {
            event->ignore();
            return;
        }
        // Accepted before the controller handles the data, and its handler returns no verdict.
        event->acceptProposedAction();
        ZkDropAreaEvent dropEvent(event, event->position());
        QMetaObject::invokeMethod(_dropController.data(), "handleMimeDataOfDropAreaEvent", Qt::DirectConnection,
                                  Q_ARG(ZkDropAreaEvent*, &dropEvent), Q_ARG(QQuickItem*, this));
        return;
    }
    // The point is given in the scene item's coordinates, because the constructor's connections
    // pass x and y on together with that item. For data it cannot use, the interpreter's
    // mimeDataNotHandled signal comes out as dropRefused.
    const QPointF point = mapToItem(_sceneItem.data(), event->position());
    event->acceptProposedAction();
    _interpreter.handleMimeData(event->mimeData(), point.x(), point.y());
}
