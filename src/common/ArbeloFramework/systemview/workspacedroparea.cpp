#include "systemview/workspacedroparea.h"

#include <QMimeData>
#include <QtDebug>

#include "document/system/systemview.h"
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
    if (!_sceneItem || !SystemViewManager::instance()->currentSystemView()
        || !_interpreter.canHandleMimeData(event->mimeData())) {
        event->ignore();
        return;
    }
    _filter = _interpreter.parentGroupFilterForMimeData(event->mimeData());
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
    const QPointF point = mapToItem(_sceneItem.data(), event->position());
    event->acceptProposedAction();
    _interpreter.handleMimeData(event->mimeData(), point.x(), point.y());
}
