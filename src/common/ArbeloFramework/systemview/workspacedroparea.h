#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include "dragndrop/dragndropmanager.h"
#include "global/arbeloenums.h"

class SystemViewBaseGroupInstance;

// Where payloads of library classes, tools and instances are dropped onto a system view: over the
// scene item, a drop becomes instances of the current view in the group under the pointer (one
// undo step, see SystemViewManager's creation operations); while a drag moves over it, that group
// is the dropTargetGroup of SystemViewSceneState. Data that cannot be dropped is refused with a message.
// An application may hand the decisions to a drop controller of its window: an object with the
// invokable methods canHandleMimeDataOfDropAreaEvent(ZkDropAreaEvent*) -> bool,
// parentGroupFilterForDropAreaEvent(ZkDropAreaEvent*) -> SystemViewParentGroupFilter::Value and
// handleMimeDataOfDropAreaEvent(ZkDropAreaEvent*, QQuickItem*), which then takes every drop
// (files and addresses too) at the window position of the area's point.
// A drag the view would take goes first to the drop areas of the instance items under the pointer
// (a Qt Quick drop area, or a toolkit drop area whose keys match): the deepest and topmost one that
// accepts it on entering holds it while the pointer stays over it (its own highlight, no group or
// root highlight of the view) and receives its drop; over the rest of the view the view takes it.
// Drags the view would not take are left to Qt Quick's own delivery; while one that is not a drag
// of the window's own items (their keys only) is over the view, it is an invalid drag
// (containsInvalidDrag: the view watches its window's drags for it).
class WorkspaceDropArea : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* sceneItem READ sceneItem WRITE setsceneItem NOTIFY sceneItemChanged)
    Q_PROPERTY(bool containsDrag READ containsDrag NOTIFY containsDragChanged)
    // Data the view does not take (neither the view nor an instance item's drop area) is over it.
    Q_PROPERTY(bool containsInvalidDrag READ containsInvalidDrag NOTIFY containsInvalidDragChanged)
    Q_PROPERTY(QObject* dropController READ dropController WRITE setdropController NOTIFY dropControllerChanged)
    // The group a drag moving over the view would drop into (null: the view's root, or no drag).
    Q_PROPERTY(SystemViewBaseGroupInstance* dropTargetGroup READ dropTargetGroup NOTIFY dropTargetGroupChanged)

public:
    explicit WorkspaceDropArea(QQuickItem* parent = nullptr);

    QQuickItem* sceneItem() const { return _sceneItem.data(); }
    void setsceneItem(QQuickItem* item);
    bool containsDrag() const { return _containsDrag; }
    bool containsInvalidDrag() const { return _containsInvalidDrag; }
    DragNDropManager* dropInterpreter() { return &_interpreter; }
    QObject* dropController() const { return _dropController.data(); }
    void setdropController(QObject* controller);
    SystemViewBaseGroupInstance* dropTargetGroup() const;

Q_SIGNALS:
    void sceneItemChanged();
    void containsDragChanged();
    void containsInvalidDragChanged();
    void dropControllerChanged();
    void dropTargetGroupChanged();
    // The dropped data was not a payload this view can take (the message says why).
    void dropRefused(QString message);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setContainsDrag(bool value);
    void setContainsInvalidDrag(bool value);
    // Whether the data, dragged to the point of the window, is over the view and refused by it.
    bool isRefusedDragAt(QDropEvent* event);
    void updateTargetGroup(const QPointF& position);
    // Asks the drop controller about a raw event (false without controller or answer).
    bool controllerAccepts(QDropEvent* event);
    // The instance items' drop areas under the position (this item's coordinates) that the drag's
    // data may reach, deepest and topmost first.
    QList<QQuickItem*> subAreasAt(const QPointF& position, const QMimeData* mimeData);
    // Offers the drag to the instance items' drop areas under its position; true when one holds it.
    bool routeToSubAreas(QDropEvent* event);
    bool offerEnter(QQuickItem* area, QDropEvent* event);
    bool sendMove(QQuickItem* area, QDropEvent* event);
    void leaveSubArea();
    // Where the drag is now: in an instance item's drop area, or on the view itself.
    void followDrag(QDropEvent* event);

    QPointer<QQuickItem> _sceneItem;
    QPointer<QObject> _dropController;
    bool _containsDrag = false;
    bool _containsInvalidDrag = false;
    // The view itself takes the drag now moving over it (decided when it entered), or refuses it.
    bool _viewTakesDrag = false;
    // The window whose drags are watched for the data the view refuses (those never reach it).
    QPointer<QQuickWindow> _watchedWindow;
    // The instance item's drop area holding the drag, and those that refused it on entering while
    // the pointer is still over them (offered it again once the pointer has left them).
    QPointer<QQuickItem> _subArea;
    QList<QPointer<QQuickItem>> _refusingSubAreas;
    SystemViewParentGroupFilter::Value _filter = SystemViewParentGroupFilter::DEFAULT;
    DragNDropManager _interpreter;
};
