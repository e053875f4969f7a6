/*
 * Computes the cubic curve that shows a link between two instances, in the content coordinates of
 * a chosen group, and keeps it current while either end moves. Changes of the instances, of the
 * groups around them or of the port items only set dirty flags and ask for a polish; the work is
 * done once in _runUpdates. There each end is resolved to a raw point, from its port item if that
 * is on screen and otherwise from an offset stored in the link, then the curve is built and, where
 * an end is hidden, cut at a group's border. The result goes back to the link through queued
 * signals. Subscriptions need both the link and the group, so either setter may come first.
 */
#include "systemview/systemviewlinkgeometry.h"

#include <QQuickWindow>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cmath>

#include "document/system/cubicbezierutils.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewlink.h"
#include "graphics/misc/ZkObjectAssociation.h"

namespace {

// Limits of the two searches below. A search over the whole curve starts with a step of 0.5 and
// halves it at each recursion: 0.0078 is still tried, 0.0039 ends it.
constexpr double SEARCH_MINIMUM_STEP = 0.005;
// Compared with a squared distance, so it stands for 5 units between the last point inside and the
// first one outside.
constexpr double SEARCH_MINIMUM_SQUARED_CHORD = 25;

double squaredDistance(const QPointF& a, const QPointF& b)
{
    const QPointF d = a - b;
    return d.x() * d.x() + d.y() * d.y();
}

QPointF lerp(const QPointF& a, const QPointF& b, double t)
{
    return a + (b - a) * t;
}

// Absolute tolerance, as a relative comparison has no meaning around zero.
bool isZero(const QPointF& point)
{
    return std::abs(point.x()) < 1e-12 && std::abs(point.y()) < 1e-12;
}

} // namespace

// --- Curve --------------------------------------------------------------------------------------

QPointF SystemViewCubicCurve::pointAt(double t) const
{
    const double m = 1 - t;
    return p0 * (m * m * m) + p1 * (3 * m * m * t) + p2 * (3 * m * t * t) + p3 * (t * t * t);
}

// The part of the curve between t0 and t1 as a curve of its own, by De Casteljau's construction:
// the shape stays exactly the same, only the ends and control points change.
SystemViewCubicCurve SystemViewCubicCurve::subRange(double t0, double t1) const
{
    // Split at t1 and keep the first part, then split that part at t0 / t1.
    auto splitFirst = [](const SystemViewCubicCurve& c, double t) {
        // Each round of interpolation removes one point: four points give three, then two, then
        // the point on the curve at t. The first part takes the leading point of each round, the
        // second part the last one.
        const QPointF a = lerp(c.p0, c.p1, t), b = lerp(c.p1, c.p2, t), d = lerp(c.p2, c.p3, t);
        const QPointF ab = lerp(a, b, t), bd = lerp(b, d, t);
        return SystemViewCubicCurve{c.p0, a, ab, lerp(ab, bd, t)};
    };
    auto splitSecond = [](const SystemViewCubicCurve& c, double t) {
        const QPointF a = lerp(c.p0, c.p1, t), b = lerp(c.p1, c.p2, t), d = lerp(c.p2, c.p3, t);
        const QPointF ab = lerp(a, b, t), bd = lerp(b, d, t);
        return SystemViewCubicCurve{lerp(ab, bd, t), bd, d, c.p3};
    };
    // After the first split the parameter runs from 0 to 1 over the kept part, so t0 has to be
    // rescaled. For t0 = 0.2 and t1 = 0.8 the second split is at 0.2 / 0.8 = 0.25. The test of t1
    // also keeps the division from a zero.
    SystemViewCubicCurve result = t1 < 1 ? splitFirst(*this, t1) : *this;
    if (t0 > 0 && t1 > 0)
        result = splitSecond(result, t0 / t1);
    return result;
}

// Finds where the curve leaves the rectangle around its source. It walks forward in steps of half
// the range until a point is outside, then searches again between the last point inside and that
// one. If the point at 0.5 is already outside, the next range is 0 to 0.5 with a step of 0.25. The
// start is taken to be inside and is not tested; the result is the last parameter seen inside, so
// the cut falls just within the border.
double s_systemviewlinkgeometry_bezier_t0(const SystemViewCubicCurve& curve, const QPointF& start, double tMin,
                                          double tMax, const QRectF& rect)
{
    // The upper bound handed on by the recursion can lie past the curve's end. When everything is
    // inside, t goes 0.5, 1, 1.5; the next call then has the range 1 to 1, a step of 0, and
    // returns 1.
    const double tMaxC = std::clamp(tMax, 0.0, 1.0);
    const double step = (tMaxC - tMin) / 2;
    if (step < SEARCH_MINIMUM_STEP)
        return tMin;
    double lastInside = tMin;
    QPointF previous = start;
    double t = tMin + step;
    QPointF point;
    for (;;) {
        point = curve.pointAt(t);
        if (!rect.contains(point) || t > tMaxC)
            break;
        lastInside = t;
        previous = point;
        t += step;
    }
    if (squaredDistance(point, previous) < SEARCH_MINIMUM_SQUARED_CHORD)
        return lastInside;
    return s_systemviewlinkgeometry_bezier_t0(curve, previous, lastInside, t, rect);
}

// The mirror of the search above for the destination: it walks back from tMax until it leaves the
// rectangle and returns the smallest parameter seen inside. With the range 0 to 1, 0.5 inside and
// 0 outside, the next range is 0 to 0.5.
double s_systemviewlinkgeometry_bezier_t1(const SystemViewCubicCurve& curve, const QPointF& end, double tMin,
                                          double tMax, const QRectF& rect)
{
    const double tMinC = std::clamp(tMin, 0.0, 1.0);
    const double step = (tMax - tMinC) / 2;
    if (step < SEARCH_MINIMUM_STEP)
        return tMax;
    double lastInside = tMax;
    QPointF previous = end;
    double t = tMax - step;
    QPointF point;
    for (;;) {
        point = curve.pointAt(t);
        if (!rect.contains(point) || t < tMinC)
            break;
        lastInside = t;
        previous = point;
        t -= step;
    }
    if (squaredDistance(point, previous) < SEARCH_MINIMUM_SQUARED_CHORD)
        return lastInside;
    return s_systemviewlinkgeometry_bezier_t1(curve, previous, t, lastInside, rect);
}

// --- Item ---------------------------------------------------------------------------------------

SystemViewLinkGeometry::SystemViewLinkGeometry(QQuickItem* parent)
    : QQuickItem(parent)
{
    _sourceCumulativeScale = 1.0;
    _destinationCumulativeScale = 1.0;
    // Queued, so that the link is written once control is back in the event loop and not in the
    // middle of the polish that computed the points. Both signals being queued to the same object,
    // updates and resets arrive in the order they were emitted.
    connect(this, &SystemViewLinkGeometry::updateLinkData, this, &SystemViewLinkGeometry::_updateLinkData,
            Qt::QueuedConnection);
    connect(this, &SystemViewLinkGeometry::resetLinkData, this, &SystemViewLinkGeometry::_resetLinkData,
            Qt::QueuedConnection);
}

SystemViewLinkGeometry::~SystemViewLinkGeometry() = default;

std::pair<QPointF, QPointF> SystemViewLinkGeometry::controlPoints(const QPointF& s, const QPointF& d)
{
    // The rule of every link curve, the exports' too.
    const CubicBezierControlPoints points = CubicBezierUtils::computeControlPoints(s, d, true);
    return {points.first(), points.second()};
}

// The port's place in the instance's own coordinates. The x offset counts from the edge the port
// hangs on (left for an input, right for an output), the y offset from the top. For an output of
// an instance 100 wide and 40 high, (4, 12) gives (104, 12).
QPointF SystemViewLinkGeometry::_relativePoint(SystemViewBaseInstance* instance, SystemViewBaseIO* io,
                                               const QPointF& delta)
{
    Q_ASSERT(instance && io);
    const double baseX = io->isInput() ? 0 : instance->width();
    // An offset of exactly (0, 0) means that none is known: the port is then put at the middle of
    // its edge, (100, 20) in the same example.
    if (delta.x() == 0.0 && delta.y() == 0.0)
        return {baseX, instance->height() / 2};
    return {baseX + delta.x(), delta.y()};
}

// --- Properties ---------------------------------------------------------------------------------

void SystemViewLinkGeometry::setlink(SystemViewBaseLink* link)
{
    if (_link == link)
        return;
    if (_link)
        disconnect(_link, &QObject::destroyed, this, &SystemViewLinkGeometry::_onLinkDestroyed);
    // The old link's ends are let go before the new ones are followed, since _subscribe does
    // nothing while _subscribed is set.
    _unsubscribe();
    _link = link;
    if (link) {
        connect(link, &QObject::destroyed, this, &SystemViewLinkGeometry::_onLinkDestroyed);
        _subscribe();
        _initialiseFromLink();
    }
    Q_EMIT linkChanged();
}

// Needs a link. One explicit end is not enough for a curve: hasGeometry becomes true only when
// both are.
void SystemViewLinkGeometry::_initialiseFromLink()
{
    // What the link stores shows at once, before any computation.
    if (_link->sourcePointIsExplicit()) {
        setsourcePoint(_link->sourcePoint());
        setsourcePointIsClipped(_link->sourcePointIsClipped());
    }
    if (_link->destinationPointIsExplicit()) {
        setdestinationPoint(_link->destinationPoint());
        setdestinationPointIsClipped(_link->destinationPointIsClipped());
    }
    if (_link->sourcePointIsExplicit() && _link->destinationPointIsExplicit()) {
        // The stored ends may be the cut points of a clipped link. The control points are then
        // derived from these and not from the raw ends, so the shape can differ a little from the
        // one _updatePoints gives.
        const auto [first, second] = controlPoints(sourcePoint(), destinationPoint());
        setsourceControlPoint(first);
        setdestinationControlPoint(second);
        sethasGeometry(true);
    } else if (hasGeometry()) {
        sethasGeometry(false);
    }
}

void SystemViewLinkGeometry::setcoordinateSystemInstance(SystemViewBaseGroupInstance* group)
{
    if (_coordinateSystemInstance == group)
        return;
    if (_coordinateSystemInstance)
        disconnect(_coordinateSystemInstance, &QObject::destroyed, this,
                   &SystemViewLinkGeometry::_onCoordinateSystemInstanceDestroyed);
    // Has to come before the member is replaced: _unsubscribe disconnects the scale signal from
    // the group the member still names.
    _unsubscribe();
    _coordinateSystemInstance = group;
    if (group) {
        connect(group, &QObject::destroyed, this, &SystemViewLinkGeometry::_onCoordinateSystemInstanceDestroyed);
        _subscribe();
    }
    // A different group changes the coordinates of the points and also which groups lie between it
    // and the ends, so both scales are due as well.
    needToUpdateEverything();
    Q_EMIT coordinateSystemInstanceChanged();
}

void SystemViewLinkGeometry::setcoordinateSystemItem(QQuickItem* item)
{
    if (_coordinateSystemItem == item)
        return;
    if (_coordinateSystemItem) {
        disconnect(_coordinateSystemItem, &QObject::destroyed, this,
                   &SystemViewLinkGeometry::_onCoordinateSystemItemDestroyed);
        disconnect(_coordinateSystemItem, &QQuickItem::windowChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
    }
    _coordinateSystemItem = item;
    if (item) {
        connect(item, &QObject::destroyed, this, &SystemViewLinkGeometry::_onCoordinateSystemItemDestroyed);
        // Port items are only used while they and this item are in a window, so entering or
        // leaving one changes the way the ends are found.
        connect(item, &QQuickItem::windowChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
    }
    needToUpdatePoints();
    Q_EMIT coordinateSystemItemChanged();
}

void SystemViewLinkGeometry::_connectEndItem(QQuickItem* item, void (SystemViewLinkGeometry::*destroyed)())
{
    connect(item, &QObject::destroyed, this, destroyed);
    connect(item, &QQuickItem::xChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
    connect(item, &QQuickItem::yChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
    connect(item, &QQuickItem::widthChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
    connect(item, &QQuickItem::heightChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
    connect(item, &QQuickItem::windowChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
}

// Has to name the same signals as _connectEndItem. A disconnect removes each connection of a
// signal and slot pair, so for an item at both ends it takes those of the other end too;
// _setEndItem restores them.
void SystemViewLinkGeometry::_disconnectEndItem(QQuickItem* item, void (SystemViewLinkGeometry::*destroyed)())
{
    disconnect(item, &QObject::destroyed, this, destroyed);
    disconnect(item, &QQuickItem::xChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
    disconnect(item, &QQuickItem::yChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
    disconnect(item, &QQuickItem::widthChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
    disconnect(item, &QQuickItem::heightChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
    disconnect(item, &QQuickItem::windowChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
}

void SystemViewLinkGeometry::setsourceItem(QQuickItem* item)
{
    if (_sourceItem == item)
        return;
    _setEndItem(true, item);
    Q_EMIT sourceItemChanged();
}

void SystemViewLinkGeometry::setdestinationItem(QQuickItem* item)
{
    if (_destinationItem == item)
        return;
    _setEndItem(false, item);
    Q_EMIT destinationItemChanged();
}

// Shared by both setters: the flag selects the member and its destruction handler, and the other
// end's for the case where one item serves both.
void SystemViewLinkGeometry::_setEndItem(bool source, QQuickItem* item)
{
    QPointer<QQuickItem>& member = source ? _sourceItem : _destinationItem;
    const QPointer<QQuickItem>& other = source ? _destinationItem : _sourceItem;
    const auto destroyed = source ? &SystemViewLinkGeometry::_onSourceItemDestroyed
                                  : &SystemViewLinkGeometry::_onDestinationItemDestroyed;
    const auto otherDestroyed = source ? &SystemViewLinkGeometry::_onDestinationItemDestroyed
                                       : &SystemViewLinkGeometry::_onSourceItemDestroyed;
    if (QQuickItem* old = member) {
        _disconnectEndItem(old, destroyed);
        // (One item at both ends keeps the other end's connections.)
        if (old == other)
            _connectEndItem(old, otherDestroyed);
    }
    member = item;
    if (item)
        _connectEndItem(item, destroyed);
    needToUpdatePoints();
}

// Leaves the last geometry as it is: without a link _updatePoints returns before touching it.
void SystemViewLinkGeometry::_onLinkDestroyed()
{
    _link = nullptr;
    _forgetSubscriptions();
    Q_EMIT linkChanged();
}

void SystemViewLinkGeometry::_onCoordinateSystemInstanceDestroyed()
{
    _coordinateSystemInstance = nullptr;
    _forgetSubscriptions();
    Q_EMIT coordinateSystemInstanceChanged();
}

void SystemViewLinkGeometry::_forgetSubscriptions()
{
    // (The connections to the instances go with them, or with this item.)
    _sourceAncestors.clear();
    _destinationAncestors.clear();
    _subscribed = false;
}

// Without this item the ends can no longer be mapped from the port items, so the next update works
// from the offsets stored in the link.
void SystemViewLinkGeometry::_onCoordinateSystemItemDestroyed()
{
    _coordinateSystemItem = nullptr;
    needToUpdatePoints();
    Q_EMIT coordinateSystemItemChanged();
}

void SystemViewLinkGeometry::_onSourceItemDestroyed()
{
    _sourceItem = nullptr;
    needToUpdatePoints();
    Q_EMIT sourceItemChanged();
}

void SystemViewLinkGeometry::_onDestinationItemDestroyed()
{
    _destinationItem = nullptr;
    needToUpdatePoints();
    Q_EMIT destinationItemChanged();
}

// --- Subscriptions ------------------------------------------------------------------------------

void SystemViewLinkGeometry::_subscribe()
{
    // Called from the setters of both the link and the group; the one that completes the pair
    // makes the connections, and _subscribed keeps them from being made twice.
    if (_subscribed || !_link || !_coordinateSystemInstance)
        return;
    connect(_coordinateSystemInstance, &SystemViewBaseInstance::contentScaleChanged, this,
            &SystemViewLinkGeometry::needToUpdateEverything);
    _subscribeToEnd(true);
    _subscribeToEnd(false);
    _subscribed = true;
}

// Follows one end: the instance itself, then each group between it and the coordinate system,
// since moving or hiding any of these moves or cuts the curve.
void SystemViewLinkGeometry::_subscribeToEnd(bool source)
{
    SystemViewBaseInstance* instance = source ? _link->source() : _link->destination();
    SystemViewBaseIO* io = source ? _link->sourceIO() : _link->destinationIO();
    auto& ancestors = source ? _sourceAncestors : _destinationAncestors;
    (source ? _subscribedSource : _subscribedDestination) = instance;
    // The instance is remembered as it is now, so that _unsubscribe lets go of this one even if
    // the link has another end by then. An end without an instance leaves an empty list.
    ancestors.clear();
    if (!instance)
        return;
    connect(instance, &SystemViewBaseInstance::xChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
    connect(instance, &SystemViewBaseInstance::yChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
    connect(instance, &SystemViewBaseInstance::heightChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
    connect(instance, &SystemViewBaseInstance::isDisplayedInSystemViewChanged, this,
            &SystemViewLinkGeometry::needToUpdatePoints);
    // (An output hangs on the right edge: the width moves it.)
    if (io && !io->isInput())
        connect(instance, &SystemViewBaseInstance::widthChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
    // The link ends at the group's own port: there is no group in between, and the end's scale is
    // 1.
    if (instance == _coordinateSystemInstance)
        return;
    // A group's content scale affects the scale of the end it surrounds, so only that one is
    // marked besides the points. A group around both ends is connected once for each.
    const auto scaleChanged = source ? &SystemViewLinkGeometry::needToUpdatePointsAndSourceScale
                                     : &SystemViewLinkGeometry::needToUpdatePointsAndDestinationScale;
    for (SystemViewBaseGroupInstance* group = instance->parentGroup(); group && group != _coordinateSystemInstance;
         group = group->parentGroup()) {
        // Nearest group first, the coordinate system left out: for an instance in B, itself in A,
        // itself in the coordinate system, the list is B, A. _resolveEnd relies on this order to
        // find the nearest displayed group.
        ancestors << group;
        connect(group, &SystemViewBaseInstance::xChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
        connect(group, &SystemViewBaseInstance::yChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
        connect(group, &SystemViewBaseInstance::isDisplayedInSystemViewChanged, this,
                &SystemViewLinkGeometry::needToUpdatePoints);
        connect(group, &SystemViewBaseInstance::contentScaleChanged, this, scaleChanged);
    }
}

// Not told which end it serves, so it disconnects the slots of both scales, and the width even
// where an input had not connected it; a disconnect without a match does nothing. Groups destroyed
// in the meantime are null and skipped.
void SystemViewLinkGeometry::_unsubscribeFromEnd(SystemViewBaseInstance* instance,
                                                 const QList<QPointer<SystemViewBaseGroupInstance>>& ancestors)
{
    if (instance) {
        disconnect(instance, &SystemViewBaseInstance::xChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
        disconnect(instance, &SystemViewBaseInstance::yChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
        disconnect(instance, &SystemViewBaseInstance::heightChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
        disconnect(instance, &SystemViewBaseInstance::widthChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
        disconnect(instance, &SystemViewBaseInstance::isDisplayedInSystemViewChanged, this,
                   &SystemViewLinkGeometry::needToUpdatePoints);
    }
    for (const auto& group : ancestors) {
        if (!group)
            continue;
        disconnect(group, &SystemViewBaseInstance::xChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
        disconnect(group, &SystemViewBaseInstance::yChanged, this, &SystemViewLinkGeometry::needToUpdatePoints);
        disconnect(group, &SystemViewBaseInstance::isDisplayedInSystemViewChanged, this,
                   &SystemViewLinkGeometry::needToUpdatePoints);
        disconnect(group, &SystemViewBaseInstance::contentScaleChanged, this,
                   &SystemViewLinkGeometry::needToUpdatePointsAndSourceScale);
        disconnect(group, &SystemViewBaseInstance::contentScaleChanged, this,
                   &SystemViewLinkGeometry::needToUpdatePointsAndDestinationScale);
    }
}

void SystemViewLinkGeometry::_unsubscribe()
{
    if (!_subscribed)
        return;
    if (_coordinateSystemInstance)
        disconnect(_coordinateSystemInstance, &SystemViewBaseInstance::contentScaleChanged, this,
                   &SystemViewLinkGeometry::needToUpdateEverything);
    _unsubscribeFromEnd(_subscribedSource, _sourceAncestors);
    _unsubscribeFromEnd(_subscribedDestination, _destinationAncestors);
    _subscribedSource = nullptr;
    _subscribedDestination = nullptr;
    // Last, because it clears the lists of groups that the two calls above go through.
    _forgetSubscriptions();
}

// --- Scheduling ---------------------------------------------------------------------------------

void SystemViewLinkGeometry::needToUpdatePoints()
{
    _schedule(true, false, false);
}

void SystemViewLinkGeometry::needToUpdateEverything()
{
    _schedule(true, true, true);
}

void SystemViewLinkGeometry::needToUpdatePointsAndSourceScale()
{
    _schedule(true, true, false);
}

void SystemViewLinkGeometry::needToUpdatePointsAndDestinationScale()
{
    _schedule(true, false, true);
}

// Flags add up until the next polish, so a group moved in x and y, with many signals, costs one
// computation. Before the component is complete only the flags are kept; componentComplete then
// does the work directly.
void SystemViewLinkGeometry::_schedule(bool points, bool sourceScale, bool destinationScale)
{
    _pointsDirty |= points;
    _sourceScaleDirty |= sourceScale;
    _destinationScaleDirty |= destinationScale;
    if (isComponentComplete())
        polish();
}

void SystemViewLinkGeometry::componentComplete()
{
    QQuickItem::componentComplete();
    _runUpdates();
}

void SystemViewLinkGeometry::updatePolish()
{
    QQuickItem::updatePolish();
    _runUpdates();
}

// An update that lacks what it needs, such as the link, returns without clearing its flag, so the
// request stays pending for a later run.
void SystemViewLinkGeometry::_runUpdates()
{
    if (_pointsDirty)
        _updatePoints();
    if (_sourceScaleDirty)
        _updateSourceScale();
    if (_destinationScaleDirty)
        _updateDestinationScale();
}

// --- Computations -------------------------------------------------------------------------------

SystemViewLinkGeometry::End SystemViewLinkGeometry::_resolveEnd(bool source)
{
    End end;
    SystemViewBaseInstance* instance = source ? _link->source() : _link->destination();
    SystemViewBaseIO* io = source ? _link->sourceIO() : _link->destinationIO();
    if (!instance || !io)
        return end;
    end.valid = true;
    QQuickItem* item = source ? _sourceItem.data() : _destinationItem.data();
    // Preferred way: the port is on screen, so its centre is measured. Such an end is explicit and
    // is not clipped.
    if (item && _coordinateSystemItem && item->window() && _coordinateSystemItem->window()) {
        const QPointF centre(item->width() / 2, item->height() / 2);
        end.raw = item->mapToItem(_coordinateSystemItem, centre);
        const bool storedExplicit = source ? _link->sourcePointIsExplicit() : _link->destinationPointIsExplicit();
        const QPointF storedRaw = source ? _link->rawSourcePoint() : _link->rawDestinationPoint();
        // The offset is stored again only when the end has moved or was not explicit yet. It is
        // what the second way below starts from once the port item is gone.
        if (!storedExplicit || storedRaw != end.raw) {
            QPointF delta;
            if (QQuickItem* instanceItem = ZkObjectAssociation::instance()->quickitemForObject(instance)) {
                const QPointF p = item->mapToItem(instanceItem, centre);
                // The inverse of _relativePoint: an output centred at x = 104 on an instance 100
                // wide is stored as 4, so it follows the right edge when the width changes.
                // Without an item for the instance the offset stays (0, 0), read later as the
                // middle of the edge.
                delta = io->isInput() ? p : QPointF(p.x() - instance->width(), p.y());
            }
            if (source)
                _link->setrawSourceDelta(delta);
            else
                _link->setrawDestinationDelta(delta);
        }
        end.isExplicit = true;
        return end;
    }
    const QPointF delta = source ? _link->rawSourceDelta() : _link->rawDestinationDelta();
    const QPointF q = _relativePoint(instance, io, delta);
    // A stored offset comes from a port that was measured; the middle of the edge is only an
    // assumption and is not reported to the link as explicit.
    end.isExplicit = delta.x() != 0.0 || delta.y() != 0.0;
    if (instance == _coordinateSystemInstance) {
        // The group's own port lies in its outer coordinates while the curve is in those of its
        // content, hence the conversion.
        end.raw = _coordinateSystemInstance->mapToContent(q);
        return end;
    }
    end.raw = instance->mapToAncestorContent(_coordinateSystemInstance, q);
    // Links in front are cut at the border of the nearest displayed group around a hidden end.
    const auto& ancestors = source ? _sourceAncestors : _destinationAncestors;
    if (_link->onFront() && !instance->isDisplayedInSystemView() && !ancestors.isEmpty()) {
        for (const auto& ancestor : ancestors) {
            if (ancestor && ancestor->isDisplayedInSystemView()) {
                // The group's rectangle is expressed in its parent's content and has to be brought
                // to the coordinates of the curve, or the search would compare points and borders
                // of different scales.
                end.clip = ancestor->mapFromParentContentToAncestorContent(_coordinateSystemInstance,
                                                                          ancestor->geometry());
                end.clipped = true;
                break;
            }
        }
    }
    return end;
}

// Called when an end can't be resolved. Without geometry it returns at once, so the link is told
// to reset once and not at each update. The clips are cleared too, as _updatePoints compares with
// them.
void SystemViewLinkGeometry::_dropGeometry()
{
    if (!hasGeometry())
        return;
    _sourceClip = QRectF();
    _destinationClip = QRectF();
    _sourceExplicit = false;
    _destinationExplicit = false;
    sethasGeometry(false);
    if (!isZero(sourcePoint()))
        setsourcePoint({});
    if (!isZero(sourceControlPoint()))
        setsourceControlPoint({});
    if (!isZero(destinationControlPoint()))
        setdestinationControlPoint({});
    if (!isZero(destinationPoint()))
        setdestinationPoint({});
    setsourcePointIsClipped(false);
    setdestinationPointIsClipped(false);
    Q_EMIT resetLinkData();
}

// Rebuilds the curve from the raw ends. It stops early when both points and both clips are the
// same as before; a clipped curve usually goes on, since its stored ends are the cut points and
// differ from the raw ones.
void SystemViewLinkGeometry::_updatePoints()
{
    if (!isComponentComplete() || !_pointsDirty || !_link || !_coordinateSystemInstance)
        return;
    // Cleared before the work, so that a change signalled while the ends are resolved asks for
    // another update and is not lost.
    _pointsDirty = false;
    const End source = _resolveEnd(true);
    const End destination = source.valid ? _resolveEnd(false) : End();
    if (!source.valid || !destination.valid) {
        _dropGeometry();
        return;
    }
    // (Points and rectangles compare fuzzily.)
    if (hasGeometry() && source.raw == sourcePoint() && destination.raw == destinationPoint()
        && source.clip == _sourceClip && destination.clip == _destinationClip)
        return;
    // Computed from the raw ends and cut afterwards: the visible part then lies on the full curve.
    // Control points taken from the cut ends would give another bend.
    const auto [first, second] = controlPoints(source.raw, destination.raw);
    if (!hasGeometry())
        sethasGeometry(true);
    SystemViewCubicCurve curve{source.raw, first, second, destination.raw};
    if (source.clipped || destination.clipped) {
        const double t0 = source.clipped
                              ? s_systemviewlinkgeometry_bezier_t0(curve, source.raw, 0, 1, source.clip)
                              : 0.0;
        const double t1 = destination.clipped
                              ? s_systemviewlinkgeometry_bezier_t1(curve, destination.raw, t0, 1, destination.clip)
                              : 1.0;
        // An end that isn't clipped keeps its 0 or 1. With a source cut at 0.3 and a destination
        // at 0.8, the curve shown is the middle half in parameter.
        curve = curve.subRange(t0, t1);
        _sourceClip = source.clip;
        _destinationClip = destination.clip;
    } else {
        _sourceClip = QRectF();
        _destinationClip = QRectF();
    }
    setsourcePoint(curve.p0);
    setsourceControlPoint(curve.p1);
    setdestinationControlPoint(curve.p2);
    setdestinationPoint(curve.p3);
    setsourcePointIsClipped(source.clipped);
    setdestinationPointIsClipped(destination.clipped);
    _sourceExplicit = source.isExplicit;
    _destinationExplicit = destination.isExplicit;
    // Carries the raw ends because the properties now hold the cut ones; the link receives both.
    Q_EMIT updateLinkData(source.raw, destination.raw);
}

// Product of the content scales of the groups around one end, for links in front; 1 for the
// others. Starting from 0, the first scale replaces it: 0.5 and 0.4 give 0.5, then 0.2. A group
// already destroyed counts as 1. The callers make sure there is a link.
double SystemViewLinkGeometry::_cumulativeScale(const QList<QPointer<SystemViewBaseGroupInstance>>& ancestors) const
{
    if (!_link->onFront() || ancestors.isEmpty())
        return 1.0;
    // The groups' content scales are read on the pool's threads while this one waits for the
    // product: while it is 0 (a group showing nothing of its content), the next scale takes its
    // place.
    return QtConcurrent::blockingMappedReduced<double>(
        QThreadPool::globalInstance(), ancestors,
        [](const QPointer<SystemViewBaseGroupInstance>& group) { return group ? group->contentScale() : 1.0; },
        [](double& product, double scale) { product = std::abs(product) <= 1e-12 ? scale : product * scale; }, 0.0,
        QtConcurrent::UnorderedReduce | QtConcurrent::SequentialReduce);
}

void SystemViewLinkGeometry::_updateSourceScale()
{
    if (!isComponentComplete() || !_sourceScaleDirty || !_link || !_coordinateSystemInstance)
        return;
    _sourceScaleDirty = false;
    const double scale = _cumulativeScale(_sourceAncestors);
    if (!qFuzzyCompare(scale, sourceCumulativeScale()))
        setsourceCumulativeScale(scale);
}

void SystemViewLinkGeometry::_updateDestinationScale()
{
    if (!isComponentComplete() || !_destinationScaleDirty || !_link)
        return;
    _destinationScaleDirty = false;
    const double scale = _cumulativeScale(_destinationAncestors);
    if (!qFuzzyCompare(scale, destinationCumulativeScale()))
        setdestinationCumulativeScale(scale);
}

// Runs after the polish that emitted the signal, so the link may be gone by now. The raw ends come
// with the signal, while the shown points and the explicit flags are read as they are at this
// moment.
void SystemViewLinkGeometry::_updateLinkData(QPointF sourceRaw, QPointF destinationRaw)
{
    if (!_link)
        return;
    _link->setsourcePointsData(_sourceExplicit, sourcePoint(), sourceRaw);
    _link->setdestinationPointData(_destinationExplicit, destinationPoint(), destinationRaw);
}

void SystemViewLinkGeometry::_resetLinkData()
{
    if (!_link)
        return;
    _link->resetsourcePointData();
    _link->resetdestinationPointData();
}
