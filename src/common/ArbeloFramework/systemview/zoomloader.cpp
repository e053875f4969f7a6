/*
 * Keeps an item loaded only while its loader is visible, in a window and at or above a minimum
 * zoom. Changes of zoom, visibility and window, as well as completion, all lead to _checkZoom or
 * straight to clearing the item. An attached object passes the loader's zoom on to a direct child.
 * InstanceViewContentLoader adds an instance and a visible area: it stores them whether or not an
 * item exists, hands all values over when one appears, and forwards later changes one at a time.
 */
#include "systemview/zoomloader.h"

#include <QQmlInfo>
#include <QQuickWindow>
#include <cmath>

#include "document/system/systemviewbaseinstance.h"
#include "systemview/instancerootitems.h"
#include "systemview/quickitemhelpers.h"

using SystemViewQuick::fuzzyEqual;

namespace {

// Zoom values are never negative: a negative value (or no number) counts as 0.
double sanitizedZoom(double value)
{
    // NaN needs its own test, since NaN < 0 is false and it would pass through. Infinity is kept.
    return std::isnan(value) || value < 0 ? 0.0 : value;
}

} // namespace

//--------------------------------------------------------------------------------------------------
// Attached zoom

ZoomLoaderAttachedProperty::ZoomLoaderAttachedProperty(QObject* object)
    : QObject(object)
{
    // An object that already has its loader as parent subscribes at once. Another item waits for a
    // parent change, as it may be attached to before it is placed in the loader.
    if (qobject_cast<ZoomLoader*>(object->parent())) {
        _subscribeToZoomLoader();
    } else if (auto* item = qobject_cast<QQuickItem*>(object)) {
        connect(item, &QQuickItem::parentChanged, this, &ZoomLoaderAttachedProperty::_subscribeToZoomLoader);
    } else {
        qmlWarning(object) << "warning: ZoomLoader property must be attached to a QQuickItem";
    }
}

ZoomLoader* ZoomLoaderAttachedProperty::_loader() const
{
    // Looked up on each call instead of being stored, so there is no loader pointer to keep valid.
    // The QObject parent decides here, not the visual one.
    QObject* object = parent();
    return object ? qobject_cast<ZoomLoader*>(object->parent()) : nullptr;
}

void ZoomLoaderAttachedProperty::_subscribeToZoomLoader()
{
    QObject* object = parent();
    if (!object || !object->parent())
        return;
    ZoomLoader* loader = _loader();
    if (!loader) {
        qmlWarning(object) << "warning: ZoomLoader property must be attached to a direct child of a ZoomLoader instance";
        return;
    }
    // The parent can change more than once; without this, returning to the same loader would
    // forward each zoom change twice.
    QObject::disconnect(_zoomConnection);
    _zoomConnection = connect(loader, &ZoomLoader::zoomChanged, this, &ZoomLoaderAttachedProperty::zoomChanged);
    // Gaining a loader can itself change the value, from the 1.0 given without one to the loader's
    // zoom.
    Q_EMIT zoomChanged();
}

double ZoomLoaderAttachedProperty::zoom() const
{
    ZoomLoader* loader = _loader();
    return loader ? loader->zoom() : 1.0;
}

//--------------------------------------------------------------------------------------------------
// ZoomLoader

ZoomLoader::ZoomLoader(QQuickItem* parent)
    : ZkQuickLoaderBase(parent)
{
    // A loader is active by default and would load its source whatever the zoom; from here
    // _checkZoom decides.
    setActive(false);
    setAsynchronous(true);
    connect(this, &QQuickItem::windowChanged, this, &ZoomLoader::_onWindowChanged);
}

ZoomLoaderAttachedProperty* ZoomLoader::qmlAttachedProperties(QObject* object)
{
    // The object it is attached to becomes its parent and so deletes it.
    return new ZoomLoaderAttachedProperty(object);
}

void ZoomLoader::setzoom(double value)
{
    value = sanitizedZoom(value);
    if (fuzzyEqual(value, _zoom))
        return;
    _zoom = value;
    // While incomplete or hidden, the value is only stored; componentComplete or the next change
    // to visible makes the check. The check runs before the signal, so handlers run after the
    // loading decision.
    if (isComponentComplete() && isVisible())
        _checkZoom();
    Q_EMIT zoomChanged();
}

void ZoomLoader::setminimumZoom(double value)
{
    value = sanitizedZoom(value);
    if (fuzzyEqual(value, _minimumZoom))
        return;
    _minimumZoom = value;
    if (isComponentComplete() && isVisible())
        _checkZoom();
    Q_EMIT minimumZoomChanged();
}

void ZoomLoader::componentComplete()
{
    ZkQuickLoaderBase::componentComplete();
    if (isVisible())
        _checkZoom();
}

void ZoomLoader::itemChange(ItemChange change, const ItemChangeData& data)
{
    ZkQuickLoaderBase::itemChange(change, data);
    if (change != ItemVisibleHasChanged)
        return;
    // Hiding drops the item whatever the zoom, and showing it again starts from the zoom check.
    if (!data.boolValue)
        _clearItem();
    else if (isComponentComplete())
        _checkZoom();
}

void ZoomLoader::_onWindowChanged()
{
    if (!window())
        _clearItem();
    else if (isComponentComplete() && isVisible())
        _checkZoom();
}

void ZoomLoader::_checkZoom()
{
    // The limit itself counts as high enough: with a minimum of 0.5, a zoom of 0.5 loads and 0.49
    // clears. Nothing is created without a window; _onWindowChanged checks again once there is
    // one. If the active state already matches, nothing happens.
    const bool below = !(_zoom >= _minimumZoom);
    if (below && active())
        _clearItem();
    else if (!below && !active() && window())
        _createItem();
}

//--------------------------------------------------------------------------------------------------
// InstanceViewContentLoader

InstanceViewContentLoader::InstanceViewContentLoader(QQuickItem* parent)
    : ZoomLoader(parent)
{
    connect(this, &QQuickLoader::itemChanged, this, &InstanceViewContentLoader::_onItemChanged);
    connect(this, &ZoomLoader::zoomChanged, this, &InstanceViewContentLoader::_updateItemZoom);
}

void InstanceViewContentLoader::setinstance(SystemViewBaseInstance* instance)
{
    if (instance == _instance)
        return;
    // Otherwise the destruction of the previous instance would later reset the new one to null.
    QObject::disconnect(_destroyedConnection);
    _instance = instance;
    if (_instance)
        _destroyedConnection = connect(_instance, &QObject::destroyed, this, &InstanceViewContentLoader::_onInstanceDestroyed);
    // Without a loaded item the cast gives null and the instance just stays stored, for
    // _updateItem to hand over after loading.
    if (auto* root = qobject_cast<BaseInstanceViewContentRootItem*>(item()))
        root->setinstance(_instance);
    Q_EMIT instanceChanged();
}

void InstanceViewContentLoader::_onInstanceDestroyed()
{
    // Cleared before the item and the listeners are told, so none of them reads the dying instance
    // back from here.
    _instance = nullptr;
    if (auto* root = qobject_cast<BaseInstanceViewContentRootItem*>(item()))
        root->setinstance(nullptr);
    Q_EMIT instanceChanged();
}

void InstanceViewContentLoader::setparentVisibleArea(const QRectF& area)
{
    if (fuzzyEqual(area, _parentVisibleArea))
        return;
    _parentVisibleArea = area;
    if (auto* root = qobject_cast<BaseInstanceViewContentRootItem*>(item()))
        root->setparentVisibleArea(area);
    Q_EMIT parentVisibleAreaChanged();
}

void InstanceViewContentLoader::_updateItemZoom()
{
    if (auto* root = qobject_cast<BaseInstanceViewContentRootItem*>(item()))
        root->setzoom(zoom());
}

void InstanceViewContentLoader::_updateItem()
{
    auto* root = qobject_cast<BaseInstanceViewContentRootItem*>(item());
    if (!root)
        return;
    // The instance goes last, so the root item has its zoom and visible area by the time it
    // receives something to show.
    root->setzoom(zoom());
    root->setparentVisibleArea(_parentVisibleArea);
    root->setinstance(_instance);
}

void InstanceViewContentLoader::_onItemChanged()
{
    QObject* loaded = item();
    // The item can also change to none, when it is cleared; there is nothing to fill in then.
    if (!loaded)
        return;
    // A root item of another type stays loaded but receives no zoom, area or instance.
    if (qobject_cast<BaseInstanceViewContentRootItem*>(loaded))
        _updateItem();
    else
        qmlWarning(this) << "the root QML item of " + source().toString() + " is not a BaseInstanceViewContentRootItem";
}
