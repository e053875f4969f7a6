// The drag source of a row of the classes list: drags the row's package or class, or the whole
// selection, for moves within the list and, for classes alone, for instances in system views.
#pragma once

#include <QMimeData>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>

class Classes;
Q_MOC_INCLUDE("classes.h")

class ClassesDragNDropItem : public QQuickItem
{
    Q_OBJECT
    // A drag starts when active becomes true (unless one is in progress).
    Q_PROPERTY(bool active READ active WRITE setactive NOTIFY activeChanged)
    Q_PROPERTY(QObject* source READ source WRITE setsource NOTIFY sourceChanged)
    Q_PROPERTY(Qt::DropActions supportedActions READ supportedActions WRITE setsupportedActions NOTIFY
                   supportedActionsChanged)
    Q_PROPERTY(Qt::DropAction proposedAction READ proposedAction WRITE setproposedAction NOTIFY proposedActionChanged)
    Q_PROPERTY(QPointF hotspot READ hotspot WRITE sethotspot NOTIFY hotspotChanged)
    Q_PROPERTY(QQuickItem* imageFromItem READ imageFromItem WRITE setimageFromItem NOTIFY imageFromItemChanged)
    Q_PROPERTY(Classes* controller READ controller WRITE setcontroller NOTIFY controllerChanged)
    Q_PROPERTY(bool draggedSourceSelected READ draggedSourceSelected WRITE setdraggedSourceSelected NOTIFY
                   draggedSourceSelectedChanged)

public:
    explicit ClassesDragNDropItem(QQuickItem* parent = nullptr);

    bool active() const { return _active; }
    void setactive(bool value);
    QObject* source() const { return _source; }
    void setsource(QObject* value);
    Qt::DropActions supportedActions() const { return _supportedActions; }
    void setsupportedActions(Qt::DropActions value);
    Qt::DropAction proposedAction() const { return _proposedAction; }
    void setproposedAction(Qt::DropAction value);
    QPointF hotspot() const { return _hotspot; }
    void sethotspot(QPointF value);
    QQuickItem* imageFromItem() const { return _imageFromItem; }
    void setimageFromItem(QQuickItem* value);
    Classes* controller() const;
    void setcontroller(Classes* value);
    bool draggedSourceSelected() const { return _draggedSourceSelected; }
    void setdraggedSourceSelected(bool value);

    // The payload of a drag: a new object the drag takes over, or null without controller or source.
    virtual QMimeData* _getDragMimeData() const;

Q_SIGNALS:
    void activeChanged();
    void sourceChanged();
    void supportedActionsChanged();
    void proposedActionChanged();
    void hotspotChanged();
    void imageFromItemChanged();
    void controllerChanged();
    void draggedSourceSelectedChanged();
    void dragStarted();
    void dragFinished(Qt::DropAction dropAction);

private:
    void _startDrag();

    bool _active = false;
    QPointer<QObject> _source;
    Qt::DropActions _supportedActions = Qt::CopyAction;
    Qt::DropAction _proposedAction = Qt::CopyAction;
    QPointF _hotspot;
    QPointer<QQuickItem> _imageFromItem;
    QPointer<Classes> _controller;
    bool _draggedSourceSelected = false;
    bool _dragging = false;
};
