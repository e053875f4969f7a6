/*
 * Pans and zooms a content item inside a plane, and works out which part of the content is in
 * view. Navigation calls reduce to a new origin and zoom that _moveTo hands to the content item
 * and then records as the targets. The content item's own change signals update the current origin
 * and zoom at once and mark the visible area as stale, and polishing recomputes it. With automatic
 * bounds, the children's rectangle is measured first, then the visible area, then the scene
 * bounds, since each step reads the one before.
 */
#include "systemview/workspaceplane.h"
#include "systemview/workspacedroparea.h"

#include <QtDebug>
#include <QQuickWindow>
#include <cmath>

namespace {

bool planeFuzzyEqual(double a, double b)
{
    // The tolerance is relative to the smaller value, so 0 equals only exactly 0, however small
    // the other number is. The a == b part also covers equal infinities, whose difference is not a
    // number.
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b)) || a == b;
}

template <typename Signal>
void assign(WorkspacePlane* plane, double& member, double value, Signal signal)
{
    if (planeFuzzyEqual(member, value))
        return;
    // Stored before the signal, so a handler that reads the property back gets the new value.
    member = value;
    Q_EMIT(plane->*signal)();
}

} // namespace

WorkspacePlane::WorkspacePlane(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Made once the members exist: its addition as a child passes through itemChange.
    _contentItem = new QQuickItem(this);
    _contentItem->setSize(QSizeF(1, 1));
    // Scaling about the top-left corner is what makes a content point p appear at origin + p *
    // zoom. Each origin formula below relies on it.
    _contentItem->setTransformOrigin(QQuickItem::TopLeft);
    connect(_contentItem, &QQuickItem::xChanged, this, &WorkspacePlane::_onContentItemXChanged);
    connect(_contentItem, &QQuickItem::yChanged, this, &WorkspacePlane::_onContentItemYChanged);
    connect(_contentItem, &QQuickItem::scaleChanged, this, &WorkspacePlane::_onContentItemScaleChanged);
    connect(_contentItem, &QObject::destroyed, this, &WorkspacePlane::_oncontentItemDestroyed);
    // Over the content, filling the plane: where payloads are dropped onto the view.
    _dropArea = new WorkspaceDropArea;
    // _dropArea is already set when the parent item is assigned below: itemChange compares new
    // children with it and would otherwise move the drop area into the content item.
    _dropArea->setObjectName(QStringLiteral("workspaceDropArea"));
    _dropArea->setParent(this);
    _dropArea->setParentItem(this);
    _dropArea->setsceneItem(_contentItem);
}

void WorkspacePlane::componentComplete()
{
    QQuickItem::componentComplete();
    if (_automaticBounds)
        _updateChildrenRect();
    // Raised again so that settleVisibleArea does its work now instead of returning early. The
    // children's rectangle comes first because the visible area falls back on it while the plane
    // has no size.
    _pendingUpdate = true;
    settleVisibleArea();
}

void WorkspacePlane::itemChange(ItemChange change, const ItemChangeData& value)
{
    // The content item itself arrives here while _contentItem is still null, and so stays a direct
    // child. Later children change only their visual parent; their QObject parent, and with it
    // their ownership, is left alone.
    QQuickItem::itemChange(change, value);
    if (change == ItemChildAddedChange && _contentItem && value.item != _contentItem && value.item != _dropArea)
        value.item->setParentItem(_contentItem);
}

void WorkspacePlane::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (_dropArea)
        _dropArea->setSize(newGeometry.size());
    // Moving the plane without resizing it leaves the same content in view, so only a change of
    // size counts.
    if (!planeFuzzyEqual(newGeometry.width(), oldGeometry.width())
        || !planeFuzzyEqual(newGeometry.height(), oldGeometry.height()))
        _needsUpdate();
}

void WorkspacePlane::_needsUpdate()
{
    // Before completion only the flag is kept, as componentComplete does the first computation.
    // Afterwards polish() gathers several changes into one updatePolish call.
    _pendingUpdate = true;
    if (isComponentComplete())
        polish();
}

void WorkspacePlane::_onContentItemXChanged()
{
    // The current origin follows the item even in the middle of an animation or a drag, while the
    // target origin stays as it was until _moveTo or interactionFinished sets it.
    if (_contentItem)
        assign(this, _originX, _contentItem->x(), &WorkspacePlane::originXChanged);
    _needsUpdate();
}

void WorkspacePlane::_onContentItemYChanged()
{
    if (_contentItem)
        assign(this, _originY, _contentItem->y(), &WorkspacePlane::originYChanged);
    _needsUpdate();
}

void WorkspacePlane::_onContentItemScaleChanged()
{
    if (_contentItem)
        assign(this, _zoom, _contentItem->scale(), &WorkspacePlane::zoomChanged);
    _needsUpdate();
}

void WorkspacePlane::_onContentItemChildrenRectChanged()
{
    if (isComponentComplete())
        _updateChildrenRect();
}

void WorkspacePlane::updatePolish()
{
    QQuickItem::updatePolish();
    settleVisibleArea();
}

void WorkspacePlane::settleVisibleArea()
{
    if (!_pendingUpdate)
        return;
    // Lowered before the update: a visibleAreaChanged handler that moves the content raises it
    // again, and that request must not be lost.
    _pendingUpdate = false;
    _updateVisibleArea();
}

void WorkspacePlane::_updateVisibleArea()
{
    // Without a size or a zoom to show it at, nothing is in view (with automatic bounds, the
    // children are).
    QRectF area;
    // This inverts origin + p * zoom for the plane's rectangle. With origin (-100, 50), zoom 2 and
    // a plane of 800 x 600, the area is (50, -25) with size 400 x 300.
    if (width() > 0 && height() > 0 && std::abs(_zoom) > 1e-12)
        area = QRectF(-_originX / _zoom, -_originY / _zoom, width() / _zoom, height() / _zoom);
    else if (_automaticBounds)
        area = _childrenRect;
    if (area != _visibleArea) {
        _visibleArea = area;
        Q_EMIT visibleAreaChanged();
    }
    // Called even when the visible area is unchanged, because the children's rectangle may be what
    // changed.
    _updateSceneBounds();
}

void WorkspacePlane::setzoomIncrement(double value)
{
    // Kept above 1 so that zooming in enlarges and zoomOut, which uses the inverse, shrinks.
    assign(this, _zoomIncrement, std::max(value, 1.000001), &WorkspacePlane::zoomIncrementChanged);
}

// A new limit takes the target zoom within it first: the target's signals come before the limit's.
void WorkspacePlane::setminimumZoom(double value)
{
    // Capped by the maximum, which keeps the limits in the order std::clamp requires. With a
    // maximum of 4, asking for 5 stores 4, and raising the maximum later does not bring the 5
    // back: to raise both, set the maximum first.
    value = std::max(std::min(value, _maximumZoom), 1e-6);
    if (planeFuzzyEqual(_minimumZoom, value))
        return;
    _minimumZoom = value;
    _recheckTargetZoom();
    Q_EMIT minimumZoomChanged();
}

void WorkspacePlane::setmaximumZoom(double value)
{
    value = std::max(std::max(value, _minimumZoom), 1e-6);
    if (planeFuzzyEqual(_maximumZoom, value))
        return;
    _maximumZoom = value;
    _recheckTargetZoom();
    Q_EMIT maximumZoomChanged();
}

void WorkspacePlane::_recheckTargetZoom()
{
    const double z = std::clamp(_targetZoom, _minimumZoom, _maximumZoom);
    // Zooms about the plane's centre, so what is in the middle stays there when a limit forces the
    // zoom to change.
    if (!planeFuzzyEqual(z, _targetZoom))
        _zoomAbout(z, QPointF(width() / 2, height() / 2), false);
}

void WorkspacePlane::settargetZoom(double value)
{
    value = std::clamp(value, _minimumZoom, _maximumZoom);
    if (planeFuzzyEqual(value, _targetZoom))
        return;
    // The target origin is kept, so the view scales about the content's top-left corner; zoomTo
    // keeps the plane's centre in place instead.
    _moveTo(_targetOriginX, _targetOriginY, value, false);
}

void WorkspacePlane::settargetOriginX(double value)
{
    _moveTo(value, _targetOriginY, false);
}

void WorkspacePlane::settargetOriginY(double value)
{
    _moveTo(_targetOriginX, value, false);
}

void WorkspacePlane::_moveTo(double x, double y, bool animated)
{
    _moveTo(x, y, _targetZoom, animated);
}

void WorkspacePlane::_moveTo(double x, double y, double zoom, bool animated)
{
    // Compared with the targets, not with where the content is now: asking again for the
    // destination of a running animation does nothing.
    if (planeFuzzyEqual(x, _targetOriginX) && planeFuzzyEqual(y, _targetOriginY) && planeFuzzyEqual(zoom, _targetZoom))
        return;
    if (_contentItem) {
        if (animated) {
            // Writing through the property system lets QML behaviours on x, y and scale intercept
            // the value and animate it. The direct setters in the other branch bypass them.
            _contentItem->setProperty("x", x);
            _contentItem->setProperty("y", y);
            _contentItem->setProperty("scale", zoom);
        } else {
            _contentItem->setPosition(QPointF(x, y));
            _contentItem->setScale(zoom);
        }
    }
    // The content item was moved first, so handlers of its changes still see the old targets. The
    // targets are then stored one by one: a targetOriginXChanged handler may read a y and a zoom
    // that are not updated yet.
    assign(this, _targetOriginX, x, &WorkspacePlane::targetOriginXChanged);
    assign(this, _targetOriginY, y, &WorkspacePlane::targetOriginYChanged);
    assign(this, _targetZoom, zoom, &WorkspacePlane::targetZoomChanged);
}

void WorkspacePlane::interactionFinished()
{
    if (!_contentItem)
        return;
    // Without this, the next relative move would start from an old target. If a drag left the
    // content at x = 300 while the target is still 0, translate(10, 0) would jump to 10 instead of
    // going to 310.
    assign(this, _targetOriginX, _contentItem->x(), &WorkspacePlane::targetOriginXChanged);
    assign(this, _targetOriginY, _contentItem->y(), &WorkspacePlane::targetOriginYChanged);
    assign(this, _targetZoom, _contentItem->scale(), &WorkspacePlane::targetZoomChanged);
}

QPointF WorkspacePlane::mapToPlane(double x, double y) const
{
    // Converts from the plane's coordinates to the content's, using the content item's present
    // position and scale rather than the targets.
    return _contentItem ? mapToItem(_contentItem, QPointF(x, y)) : QPointF();
}

QPointF WorkspacePlane::mapFromPlane(double x, double y) const
{
    return _contentItem ? mapFromItem(_contentItem, QPointF(x, y)) : QPointF();
}

void WorkspacePlane::translate(double dx, double dy, bool animated)
{
    // Added to the target, so calls made during an animation add up: two moves by 50 end 100
    // further on.
    _moveTo(_targetOriginX + dx, _targetOriginY + dy, animated);
}

void WorkspacePlane::centerOnPosition(double x, double y, bool animated)
{
    // Solves origin + x * zoom = width / 2 for the origin. With width 800, x = 300 and zoom 2 it
    // gives -200, which shows the point at -200 + 600 = 400.
    _moveTo(width() / 2 - x * _targetZoom, height() / 2 - y * _targetZoom, animated);
}

void WorkspacePlane::centerOnItem(QQuickItem* item, bool animated)
{
    if (!item)
        return;
    if (!_contentItem || !_contentItem->isAncestorOf(item)) {
        qWarning() << Q_FUNC_INFO << "warning: item" << item << "is not a descendant";
        return;
    }
    const QPointF centre = item->mapToItem(_contentItem, QPointF(item->width() / 2, item->height() / 2));
    centerOnPosition(centre.x(), centre.y(), animated);
}

void WorkspacePlane::_zoomAbout(double zoom, const QPointF& planePoint, bool animated)
{
    if (!_contentItem || planeFuzzyEqual(zoom, _targetZoom))
        return;
    // The content point under planePoint with the target origin and zoom.
    const QPointF content((planePoint.x() - _targetOriginX) / _targetZoom, (planePoint.y() - _targetOriginY) / _targetZoom);
    // Picks the origin that puts the same content point under planePoint again. From origin 0 and
    // zoom 1, zooming to 2 about x = 400 gives 400 - 800 = -400, and content point 400 still shows
    // at 400. The zoom is taken as given, so callers that need the limits clamp it beforehand.
    _moveTo(planePoint.x() - content.x() * zoom, planePoint.y() - content.y() * zoom, zoom, animated);
}

void WorkspacePlane::zoomTo(double zoom, bool animated)
{
    if (zoom <= 0 || !std::isfinite(zoom))
        return;
    _zoomAbout(zoom, QPointF(width() / 2, height() / 2), animated);
}

void WorkspacePlane::zoomOut(bool animated)
{
    if (std::abs(_zoomIncrement) > 1e-12)
        zoomBy(1 / _zoomIncrement, animated);
}

void WorkspacePlane::zoomBy(double deltaZoom, bool animated)
{
    zoomOn(deltaZoom, width() / 2, height() / 2, animated);
}

void WorkspacePlane::zoomOn(double deltaZoom, double x, double y, bool animated)
{
    if (!std::isfinite(deltaZoom) || deltaZoom <= 0)
        return;
    // The factor applies to the target zoom, so quick repeated steps multiply. From 3.6 with a
    // maximum of 4, a factor of 1.2 gives 4.32, held to 4; a further step changes nothing,
    // whatever the point.
    _zoomAbout(std::clamp(_targetZoom * deltaZoom, _minimumZoom, _maximumZoom), QPointF(x, y), animated);
}

bool WorkspacePlane::_countsInBounds(const QQuickItem* item) const
{
    // isVisible() is the effective visibility, so children also count as hidden while one of their
    // ancestors is.
    if (_ignoreHidden && !item->isVisible())
        return false;
    // (links: the curve items of the toolkit)
    if (_ignoreCurves && item->inherits("ZkAbstractCubicBezierCurve"))
        return false;
    return true;
}

void WorkspacePlane::_updateChildrenRect()
{
    QRectF rect;
    if (_contentItem) {
        for (QQuickItem* child : _contentItem->childItems()) {
            if (!_countsInBounds(child))
                continue;
            // Direct children are measured by position and size alone, without their own scale or
            // rotation. An item that does not count is skipped together with its children, and
            // deeper levels than grandchildren are not looked at.
            if (child->width() > 0 && child->height() > 0)
                rect = rect.united(QRectF(child->x(), child->y(), child->width(), child->height()));
            // Content layers (full-size containers, or sizeless ones) contribute their own children.
            for (QQuickItem* grandChild : child->childItems()) {
                if (_countsInBounds(grandChild) && grandChild->width() > 0 && grandChild->height() > 0)
                    rect = rect.united(grandChild->mapRectToItem(_contentItem, grandChild->boundingRect()));
            }
        }
    }
    if (rect != _childrenRect) {
        _childrenRect = rect;
        Q_EMIT contentItemChildrenRectChanged();
    }
    _updateVisibleArea();
}

void WorkspacePlane::_updateSceneBounds()
{
    if (!_automaticBounds)
        return;
    // For a visible area of (0, 0, 800, 600) and children at (700, 100, 300, 200), the bounds
    // become (0, 0, 1000, 600).
    QRectF bounds = _visibleArea;
    if (_childrenRect.width() > 0 && _childrenRect.height() > 0)
        bounds = bounds.united(_childrenRect);
    if (bounds != _sceneBounds) {
        _sceneBounds = bounds;
        Q_EMIT sceneBoundsChanged();
    }
}

void WorkspacePlane::setautomaticallyComputeBounds(bool value)
{
    if (value == _automaticBounds)
        return;
    _automaticBounds = value;
    disconnect(_childrenRectConnection);
    if (value && _contentItem) {
        _childrenRectConnection = connect(_contentItem, &QQuickItem::childrenRectChanged, this,
                                          &WorkspacePlane::_onContentItemChildrenRectChanged);
        // (the item follows its children's rectangle once it has been asked for it)
        _contentItem->childrenRect();
        if (isComponentComplete())
            _updateChildrenRect();
    }
    Q_EMIT automaticallyComputeBoundsChanged();
}

void WorkspacePlane::setignoreCubicBezierCurvesInBoundingBoxCalculation(bool value)
{
    if (value == _ignoreCurves)
        return;
    _ignoreCurves = value;
    // Measured again before the signal, so handlers already find the rectangle that fits the new
    // setting.
    if (_automaticBounds && isComponentComplete())
        _updateChildrenRect();
    Q_EMIT ignoreCubicBezierCurvesInBoundingBoxCalculationChanged();
}

void WorkspacePlane::setignoreNonVisibleItemsInBoundingBoxCalculation(bool value)
{
    if (value == _ignoreHidden)
        return;
    _ignoreHidden = value;
    if (_automaticBounds && isComponentComplete())
        _updateChildrenRect();
    Q_EMIT ignoreNonVisibleItemsInBoundingBoxCalculationChanged();
}

void WorkspacePlane::fitViewportToItems(bool animated)
{
    // Measured here because the rectangle is not kept up to date while automatic bounds are off.
    // With nothing to fit, the view goes back to origin 0 and zoom 1.
    _updateChildrenRect();
    if (_childrenRect.width() <= 0 || _childrenRect.height() <= 0)
        _moveTo(0, 0, 1, animated);
    else
        fitViewportToArea(_childrenRect, animated);
}

void WorkspacePlane::fitViewportToArea(const QRectF& area, bool animated)
{
    if (area.width() <= 0 || area.height() <= 0 || width() <= 0 || height() <= 0)
        return;
    const double availableWidth = std::max(width() - _fitLeft - _fitRight, 0.0);
    const double availableHeight = std::max(height() - _fitTop - _fitBottom, 0.0);
    if (availableWidth <= 1e-12 || availableHeight <= 1e-12)
        return;
    // The smaller ratio lets both dimensions fit. In a 1000 x 600 plane with a left margin of 200,
    // an area of 400 x 200 has ratios 2 and 3, so the zoom is 2. If the minimum zoom raises the
    // result, the area stays centred but extends past the free space.
    const double z = std::max(std::min(std::min(availableWidth / area.width(), availableHeight / area.height()),
                                       _maximumZoom),
                              _minimumZoom);
    _moveTo(_fitLeft + availableWidth / 2 - area.center().x() * z, _fitTop + availableHeight / 2 - area.center().y() * z,
            z, animated);
}

void WorkspacePlane::ensureAreaIsVisible(double minimumZoom, const QRectF& area, bool animated)
{
    if (width() <= 0 || height() <= 0 || !std::isfinite(area.x()) || !std::isfinite(area.y())
        || !std::isfinite(area.width()) || !std::isfinite(area.height()))
        return;
    double z = _targetZoom;
    // An infinite or NaN minimumZoom is ignored. The area's size plays no part in the zoom; only
    // its centre is used.
    if (std::isfinite(minimumZoom) && z < minimumZoom)
        z = minimumZoom;
    z = std::clamp(z, _minimumZoom, _maximumZoom);
    _moveTo(width() / 2 + _fitLeft - area.center().x() * z, height() / 2 + _fitTop - area.center().y() * z, z,
            animated);
}

void WorkspacePlane::setfitAreaLeftMargin(double value)
{
    // A new margin moves nothing by itself; it counts from the next fit or ensureAreaIsVisible
    // call.
    assign(this, _fitLeft, std::max(value, 0.0), &WorkspacePlane::fitAreaLeftMarginChanged);
}

void WorkspacePlane::setfitAreaTopMargin(double value)
{
    assign(this, _fitTop, std::max(value, 0.0), &WorkspacePlane::fitAreaTopMarginChanged);
}

void WorkspacePlane::setfitAreaRightMargin(double value)
{
    assign(this, _fitRight, std::max(value, 0.0), &WorkspacePlane::fitAreaRightMarginChanged);
}

void WorkspacePlane::setfitAreaBottomMargin(double value)
{
    assign(this, _fitBottom, std::max(value, 0.0), &WorkspacePlane::fitAreaBottomMarginChanged);
}

void WorkspacePlane::_oncontentItemDestroyed(QObject*)
{
    // (the pointer is a guarded one: it reads null already)
    _contentItem = nullptr;
    Q_EMIT contentItemChanged();
}
