// The drag source of a row of the classes list: drags the row's package or class, or the whole
// selection, for moves within the list and, for classes alone, for instances in system views. The
// drag itself (active, startDrag(), the image from an item or a source, the source object carried)
// is the framework's drag source's.
#pragma once

#include <QMimeData>
#include <QPointer>

#include "dragndrop/dragndropitems.h"

class Classes;
Q_MOC_INCLUDE("classes.h")

class ClassesDragNDropItem : public BaseDragNDropItem
{
    Q_OBJECT
    Q_PROPERTY(Classes* controller READ controller WRITE setcontroller NOTIFY controllerChanged)
    Q_PROPERTY(bool draggedSourceSelected READ draggedSourceSelected WRITE setdraggedSourceSelected NOTIFY
                   draggedSourceSelectedChanged)

public:
    explicit ClassesDragNDropItem(QQuickItem* parent = nullptr);

    Classes* controller() const;
    void setcontroller(Classes* value);
    bool draggedSourceSelected() const { return _draggedSourceSelected; }
    void setdraggedSourceSelected(bool value);

    // The payload of a drag: a new object the drag takes over, or null without controller or source.
    QMimeData* _getDragMimeData() const override;

Q_SIGNALS:
    void controllerChanged();
    void draggedSourceSelectedChanged();

private:
    QPointer<Classes> _controller;
    QMetaObject::Connection _controllerDestroyed;
    bool _draggedSourceSelected = false;
};
