#pragma once

#include <QPointer>
#include <QQuickItem>

#include "dragndrop/dragndropmanager.h"
#include "global/arbeloenums.h"

class SystemViewBaseGroupInstance;

// Where payloads of library classes, tools and instances are dropped onto a system view: over the
// scene item, a drop becomes instances of the current view in the group under the pointer (one
// undo step, see SystemViewManager's creation operations); while a drag moves over it, that group
// is the manager's dropTargetGroup. Data that cannot be dropped is refused with a message.
class WorkspaceDropArea : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* sceneItem READ sceneItem WRITE setsceneItem NOTIFY sceneItemChanged)
    Q_PROPERTY(bool containsDrag READ containsDrag NOTIFY containsDragChanged)

public:
    explicit WorkspaceDropArea(QQuickItem* parent = nullptr);

    QQuickItem* sceneItem() const { return _sceneItem.data(); }
    void setsceneItem(QQuickItem* item);
    bool containsDrag() const { return _containsDrag; }
    DragNDropManager* dropInterpreter() { return &_interpreter; }

Q_SIGNALS:
    void sceneItemChanged();
    void containsDragChanged();
    // The dropped data was not a payload this view can take (the message says why).
    void dropRefused(QString message);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setContainsDrag(bool value);
    void updateTargetGroup(const QPointF& position);

    QPointer<QQuickItem> _sceneItem;
    bool _containsDrag = false;
    SystemViewParentGroupFilter::Value _filter = SystemViewParentGroupFilter::DEFAULT;
    DragNDropManager _interpreter;
};
