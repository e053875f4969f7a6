#include "systemview/workspacedroparea.h"

#include <QMimeData>
#include <QtDebug>

#include "document/system/systemview.h"
#include "dragndrop/ZkBaseDropArea.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewrootinstance.h"
#include "systemview/systemviewmanager.h"

WorkspaceDropArea::WorkspaceDropArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    setFlag(ItemAcceptsDrops, true);
    SystemViewManager* manager = SystemViewManager::instance();
    connect(&_interpreter, &DragNDropManager::createClassInstance, this,
            [this, manager](double x, double y, const QString& classUuid, const QString& name) {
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

void WorkspaceDropArea::updateTargetGroup(const QPointF& position)
{
    SystemViewManager* manager = SystemViewManager::instance();
    SystemViewBaseGroupInstance* group = nullptr;
    SystemView* view = manager->currentSystemView();
    if (_sceneItem && view) {
        group = manager->parentGroupAt(_sceneItem.data(), mapToItem(_sceneItem.data(), position), _filter);
        if (group == view->rootInstance())
            group = nullptr;
    }
    manager->setdropTargetGroup(group);
}

void WorkspaceDropArea::dragEnterEvent(QDragEnterEvent* event)
{
    const bool accepted = _dropController ? controllerAccepts(event) : _interpreter.canHandleMimeData(event->mimeData());
    if (!_sceneItem || !SystemViewManager::instance()->currentSystemView() || !accepted) {
        event->ignore();
        return;
    }
    if (_dropController) {
        ZkDropAreaEvent dropEvent(event, event->position());
        _filter = SystemViewParentGroupFilter::DEFAULT;
        QMetaObject::invokeMethod(_dropController.data(), "parentGroupFilterForDropAreaEvent", Qt::DirectConnection,
                                  Q_RETURN_ARG(SystemViewParentGroupFilter::Value, _filter),
                                  Q_ARG(ZkDropAreaEvent*, &dropEvent));
    } else {
        _filter = _interpreter.parentGroupFilterForMimeData(event->mimeData());
    }
    event->acceptProposedAction();
    setContainsDrag(true);
    updateTargetGroup(event->position());
}

void WorkspaceDropArea::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
    updateTargetGroup(event->position());
}

void WorkspaceDropArea::dragLeaveEvent(QDragLeaveEvent*)
{
    setContainsDrag(false);
    SystemViewManager::instance()->setdropTargetGroup(nullptr);
}

void WorkspaceDropArea::dropEvent(QDropEvent* event)
{
    setContainsDrag(false);
    SystemViewManager::instance()->setdropTargetGroup(nullptr);
    if (!_sceneItem) {
        event->ignore();
        return;
    }
    if (_dropController) {
        if (event->proposedAction() == Qt::IgnoreAction || !controllerAccepts(event)) {
            event->ignore();
            return;
        }
        event->acceptProposedAction();
        ZkDropAreaEvent dropEvent(event, event->position());
        QMetaObject::invokeMethod(_dropController.data(), "handleMimeDataOfDropAreaEvent", Qt::DirectConnection,
                                  Q_ARG(ZkDropAreaEvent*, &dropEvent), Q_ARG(QQuickItem*, this));
        return;
    }
    const QPointF point = mapToItem(_sceneItem.data(), event->position());
    event->acceptProposedAction();
    _interpreter.handleMimeData(event->mimeData(), point.x(), point.y());
}
