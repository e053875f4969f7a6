/*
 * Two proxy filters decide which instances and which links of a group are let through, by testing
 * them against a visible rectangle. The first maps the parent's visible area into the group's
 * content, widens it to a coarse grid and keeps the instances that intersect the widened area. The
 * second keeps a link when at least one of its ends passes, using border flags worked out
 * beforehand for ends on the group's own IOs. In both, a setter stores its value, recomputes the
 * derived state, runs the filter again where needed and emits its own signal last. An area without
 * positive width and height lets nothing through.
 */
#include "systemview/viewportfilters.h"

#include <QQmlEngine>
#include <cmath>

#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewlink.h"
#include "systemview/quickitemhelpers.h"

using SystemViewQuick::fuzzyEqual;

namespace {

// Both filters use this as their test for an area worth filtering with; a zero, negative or NaN
// side fails it.
bool hasPositiveSize(const QRectF& area)
{
    return area.width() > 0 && area.height() > 0;
}

// The step of one axis: the largest of the powers of 2 and of 10 below 5 % of the extent, and 1.
double roundingStep(double extent)
{
    // An extent of 1000 gives c = 50 and the candidates 32, 10 and 1, so the step is 32; 2500
    // gives c = 125 and 64, 100 and 1, so 100 wins; 10 gives c = 0.5, and the floor of 1 applies.
    // The extent must be positive, because log2 and log10 have no finite result at zero;
    // roundedArea checks that first.
    const double c = 0.05 * extent;
    return std::max({std::pow(2.0, std::floor(std::log2(c))), std::pow(10.0, std::floor(std::log10(c))), 1.0});
}

QRectF instanceRect(const SystemViewBaseInstance* instance)
{
    // A NaN coordinate would make the comparisons in intersects() meaningless, so such an instance
    // is judged as if it stood at 0 on that axis.
    const double x = std::isnan(instance->x()) ? 0 : instance->x();
    const double y = std::isnan(instance->y()) ? 0 : instance->y();
    return {x, y, instance->width(), instance->height()};
}


} // namespace

//--------------------------------------------------------------------------------------------------
// Instances

QmlSortFilterInstancesInsideViewport::QmlSortFilterInstancesInsideViewport(QObject* parent)
    : ZkSortFilterProxyModel(parent)
{
    // With JavaScript ownership the QML engine may collect the object once no script refers to it
    // and it has no parent.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::JavaScriptOwnership);
}

QRectF QmlSortFilterInstancesInsideViewport::roundedArea(const QRectF& area)
{
    if (!hasPositiveSize(area))
        return {};
    const double stepX = roundingStep(area.width());
    const double stepY = roundingStep(area.height());
    // The near edges go down and the far edges up, so the result covers the whole input. With x =
    // 130 and width 1000 the step is 32, left becomes 128 and right 1152. After a pan to x = 140
    // both edges come out the same, so the filter need not run.
    const double left = std::floor(area.x() / stepX) * stepX;
    const double top = std::floor(area.y() / stepY) * stepY;
    const double right = std::ceil((area.x() + area.width()) / stepX) * stepX;
    const double bottom = std::ceil((area.y() + area.height()) / stepY) * stepY;
    return {left, top, right - left, bottom - top};
}

void QmlSortFilterInstancesInsideViewport::setparentVisibleArea(const QRectF& area)
{
    if (fuzzyEqual(area, _parentVisibleArea))
        return;
    _parentVisibleArea = area;
    // Runs before the signal, so a listener that reads the local areas already sees those of the
    // new parent area.
    _updateLocalVisibleArea();
    Q_EMIT parentVisibleAreaChanged();
}

void QmlSortFilterInstancesInsideViewport::setlocalInstance(SystemViewBaseGroupInstance* instance)
{
    if (instance == _localInstance)
        return;
    // The former group's connections must go first, or its moves would still trigger updates for a
    // group that is no longer held.
    SystemViewQuick::disconnectAll(_instanceConnections);
    _localInstance = instance;
    if (_localInstance) {
        using Filter = QmlSortFilterInstancesInsideViewport;
        // The group is held by a plain pointer, so this connection is what resets it when the
        // group is destroyed.
        _instanceConnections << connect(_localInstance, &QObject::destroyed, this, &Filter::_onLocalInstanceDestroyed)
                             << connect(_localInstance, &SystemViewBaseInstance::xChanged, this,
                                        &Filter::_updateLocalVisibleArea)
                             << connect(_localInstance, &SystemViewBaseInstance::yChanged, this,
                                        &Filter::_updateLocalVisibleArea)
                             << connect(_localInstance, &SystemViewBaseInstance::contentScaleChanged, this,
                                        &Filter::_updateLocalVisibleArea);
    }
    _updateLocalVisibleArea();
    Q_EMIT localInstanceChanged();
}

void QmlSortFilterInstancesInsideViewport::_onLocalInstanceDestroyed()
{
    // Qt drops the connections of a destroyed sender itself; here just the stored handles are
    // discarded.
    _instanceConnections.clear();
    _localInstance = nullptr;
    Q_EMIT localInstanceChanged();
}

void QmlSortFilterInstancesInsideViewport::_updateLocalVisibleArea()
{
    QRectF raw;
    if (hasPositiveSize(_parentVisibleArea)) {
        raw = _parentVisibleArea;
        // A group without a parent has no outer content to map from, so the area is taken as it
        // is, as it also is when no group is set.
        if (_localInstance && _localInstance->parentGroup())
            raw = _localInstance->mapFromParentContentToContent(_parentVisibleArea);
    }
    const QRectF rounded = roundedArea(raw);
    // The filter depends on the rounded area alone, so it runs again when that changes, not on
    // each change of the exact one.
    if (!fuzzyEqual(rounded, _localRoundedVisibleArea)) {
        _localRoundedVisibleArea = rounded;
        if (sourceModel())
            invalidateFilter();
        Q_EMIT localRoundedVisibleAreaChanged();
    }
    // Compared separately, since a small pan changes the exact area while the rounded one stays
    // put.
    if (!fuzzyEqual(raw, _localRawVisibleArea)) {
        _localRawVisibleArea = raw;
        Q_EMIT localRawVisibleAreaChanged();
    }
}

bool QmlSortFilterInstancesInsideViewport::filterAccepts(QObject* item, int) const
{
    if (!hasPositiveSize(_localRoundedVisibleArea))
        return false;
    auto* instance = qobject_cast<SystemViewBaseInstance*>(item);
    // Touching edges do not count as intersecting, nor does an instance of zero width or height.
    return instance && instanceRect(instance).intersects(_localRoundedVisibleArea);
}

//--------------------------------------------------------------------------------------------------
// Links

QmlSortFilterLinksInsideViewport::QmlSortFilterLinksInsideViewport(QObject* parent)
    : ZkSortFilterProxyModel(parent)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::JavaScriptOwnership);
}

void QmlSortFilterLinksInsideViewport::setlocalVisibleArea(const QRectF& area)
{
    if (fuzzyEqual(area, _localVisibleArea))
        return;
    _localVisibleArea = area;
    // Recomputes the border flags too, as they depend on this area.
    _update();
    Q_EMIT localVisibleAreaChanged();
}

void QmlSortFilterLinksInsideViewport::setlocalInstance(SystemViewBaseGroupInstance* instance)
{
    if (instance == _localInstance)
        return;
    SystemViewQuick::disconnectAll(_instanceConnections);
    _localInstance = instance;
    if (_localInstance) {
        // Width is watched because the right border is tested against it in _update().
        _instanceConnections << connect(_localInstance, &QObject::destroyed, this,
                                        &QmlSortFilterLinksInsideViewport::_onLocalInstanceDestroyed)
                             << connect(_localInstance, &SystemViewBaseInstance::widthChanged, this,
                                        &QmlSortFilterLinksInsideViewport::_update);
    }
    _update();
    Q_EMIT localInstanceChanged();
}

void QmlSortFilterLinksInsideViewport::_onLocalInstanceDestroyed()
{
    _instanceConnections.clear();
    _localInstance = nullptr;
    // (no group: both borders count as hidden, and the links are judged again)
    _update();
    Q_EMIT localInstanceChanged();
}

void QmlSortFilterLinksInsideViewport::componentComplete()
{
    // Until this is set, _update() computes its flags but does not run the filter, so QML can
    // assign the properties in any order at creation.
    _isComplete = true;
    _update();
}

void QmlSortFilterLinksInsideViewport::_update()
{
    const bool wasValid = _validArea;
    _validArea = hasPositiveSize(_localVisibleArea);
    _leftBorderVisible = false;
    _rightBorderVisible = false;
    if (_localInstance) {
        // The borders are judged in the group's frame coordinates, where the left one is at x = 0
        // and the right one at x = width(). For a width of 300, a frame area from -50 to 200 shows
        // the left border and not the right one.
        const QRectF frameArea = _localInstance->mapFromContent(_localVisibleArea);
        const double left = frameArea.x();
        const double right = frameArea.x() + frameArea.width();
        _leftBorderVisible = left <= 0 && 0 <= right;
        _rightBorderVisible = left <= _localInstance->width() && _localInstance->width() <= right;
    }
    // wasValid matters when the area has just become empty: one more run is needed to remove the
    // links shown so far.
    if (_isComplete && (_validArea || wasValid) && sourceModel())
        invalidateFilter();
}

bool QmlSortFilterLinksInsideViewport::_endPasses(SystemViewBaseLink* link, bool sourceEnd) const
{
    SystemViewBaseInstance* instance = sourceEnd ? link->source() : link->destination();
    // An end without an instance cannot pass; the link can still be kept by its other end.
    if (!instance)
        return false;
    SystemViewBaseIO* io = sourceEnd ? link->sourceIO() : link->destinationIO();
    const bool isExplicit = sourceEnd ? link->sourcePointIsExplicit() : link->destinationPointIsExplicit();
    auto storedPointPasses = [&] {
        const QPointF point = sourceEnd ? link->sourcePoint() : link->destinationPoint();
        const bool clipped = sourceEnd ? link->sourcePointIsClipped() : link->destinationPointIsClipped();
        const QPointF raw = sourceEnd ? link->rawSourcePoint() : link->rawDestinationPoint();
        // A clipped end counts at either place, its stored point or its raw one.
        return _localVisibleArea.contains(point) || (clipped && _localVisibleArea.contains(raw));
    };

    // A link on the group's own IO, seen from inside: its end sits on the group's border.
    if (_localInstance && instance == _localInstance) {
        if (!io)
            return false;
        // Inputs are judged by the left border and outputs by the right one, whatever the height
        // of the IO.
        if (!(io->isInput() ? _leftBorderVisible : _rightBorderVisible))
            return false;
        return isExplicit ? storedPointPasses() : true;
    }
    // An explicit point replaces the instance's rectangle as the thing tested.
    if (isExplicit)
        return storedPointPasses();

    SystemViewBaseGroupInstance* parent = instance->parentGroup();
    QRectF rect = instanceRect(instance);
    if (_localInstance) {
        if (!parent)
            return false;
        // Up to the local group's content.
        while (parent && parent != _localInstance) {
            // The rectangle starts in the content of the instance's own parent and is mapped
            // outwards one group at a time. For an instance directly in the local group the loop
            // does not run.
            rect = parent->mapFromContentToParentContent(rect);
            parent = parent->parentGroup();
        }
        // A null parent means the climb ended without meeting the local group, so the instance is
        // not inside it and the end fails.
        return parent && rect.intersects(_localVisibleArea);
    }
    if (!instance->isAtFirstLevel()) {
        if (!parent)
            return false;
        // Without a local group the visible area is compared in system coordinates; instances at
        // the first level are compared unmapped.
        rect = parent->mapFromContentToSystem(rect);
    }
    return rect.intersects(_localVisibleArea);
}

bool QmlSortFilterLinksInsideViewport::filterAccepts(QObject* item, int) const
{
    if (!_validArea)
        return false;
    auto* link = qobject_cast<SystemViewBaseLink*>(item);
    // A link whose ends both fail is left out, even if its line crosses the area.
    return link && (_endPasses(link, true) || _endPasses(link, false));
}
