#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QQmlEngine>
#include <QRectF>

#include "qtprivate/ZkQuickLoaderShim.h"

class SystemViewBaseInstance;
class ZoomLoader;

// `ZoomLoader.zoom` read by the item a zoom loader has loaded (1.0 elsewhere).
class ZoomLoaderAttachedProperty : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)

public:
    explicit ZoomLoaderAttachedProperty(QObject* object);

    double zoom() const;

Q_SIGNALS:
    void zoomChanged();

private Q_SLOTS:
    // Follows the zoom of the loader the object lies in, once it has its parent.
    void _subscribeToZoomLoader();
    // The property convention's slot of `zoom`, a value: it does nothing.
    void _onzoomDestroyed(QObject*) {}

private:
    ZoomLoader* _loader() const;

    QMetaObject::Connection _zoomConnection;
};

// A loader whose content exists only while its zoom is at least its minimum zoom and it is visible
// in a window: below the threshold, hidden or without window, the loaded item is destroyed.
// Loading is asynchronous, so the content appears in a later frame.
class ZoomLoader : public ZkQuickLoaderBase
{
    Q_OBJECT
    Q_PROPERTY(double zoom READ zoom WRITE setzoom NOTIFY zoomChanged)
    Q_PROPERTY(double minimumZoom READ minimumZoom WRITE setminimumZoom NOTIFY minimumZoomChanged)
    QML_ATTACHED(ZoomLoaderAttachedProperty)

public:
    explicit ZoomLoader(QQuickItem* parent = nullptr);

    double zoom() const { return _zoom; }
    void setzoom(double value);
    double minimumZoom() const { return _minimumZoom; }
    void setminimumZoom(double value);

    static ZoomLoaderAttachedProperty* qmlAttachedProperties(QObject* object);

Q_SIGNALS:
    void zoomChanged();
    void minimumZoomChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

    void _clearItem() { setActive(false); }
    void _createItem() { setActive(true); }

private Q_SLOTS:
    // Without a window the content goes; with one it comes back when the zoom allows it.
    void _onWindowChanged();
    // The property convention's slots of the two values: they do nothing.
    void _onzoomDestroyed(QObject*) {}
    void _onminimumZoomDestroyed(QObject*) {}

private:
    void _checkZoom();

    double _zoom = 1.0;
    double _minimumZoom = 0.1;
};

// The zoom loader of a group's inner content: hands the loaded content root item (a
// BaseInstanceViewContentRootItem) the group, the zoom and the visible area.
class InstanceViewContentLoader : public ZoomLoader
{
    Q_OBJECT
    Q_PROPERTY(SystemViewBaseInstance* instance READ instance WRITE setinstance NOTIFY instanceChanged)
    Q_PROPERTY(QRectF parentVisibleArea READ parentVisibleArea WRITE setparentVisibleArea NOTIFY
                   parentVisibleAreaChanged)

public:
    explicit InstanceViewContentLoader(QQuickItem* parent = nullptr);

    SystemViewBaseInstance* instance() const { return _instance; }
    void setinstance(SystemViewBaseInstance* instance);
    QRectF parentVisibleArea() const { return _parentVisibleArea; }
    void setparentVisibleArea(const QRectF& area);

Q_SIGNALS:
    void instanceChanged();
    void parentVisibleAreaChanged();

private Q_SLOTS:
    void _onInstanceDestroyed();
    // (The loader's item: a content root item is handed the zoom, the area and the instance.)
    void _onItemChanged();
    void _updateItem();
    void _updateItemZoom();
    // The property convention's slots: the instance's acts as _onInstanceDestroyed, the visible
    // area's (a value) does nothing.
    void _oninstanceDestroyed(QObject*) { _onInstanceDestroyed(); }
    void _onparentVisibleAreaDestroyed(QObject*) {}

private:
    SystemViewBaseInstance* _instance = nullptr;
    QMetaObject::Connection _destroyedConnection;
    QRectF _parentVisibleArea;
};
