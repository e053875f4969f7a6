#include "systemview/systemviewlinkgeometry.h"

#include <QLineF>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QThread>
#include <QtCore/private/qmetaobject_p.h>
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qobject_p_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <algorithm>
#include <cmath>

#include "document/system/cubicbezierutils.h"
#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewthemepalette.h"
#include "base/ZkEverySignal.h"
#include "graphics/misc/ZkObjectAssociation.h"
#include "systemview/systemviewmanager.h"

namespace {

constexpr double SEARCH_MINIMUM_STEP = 0.005;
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

SystemViewCubicCurve SystemViewCubicCurve::subRange(double t0, double t1) const
{
    // Split at t1 and keep the first part, then split that part at t0 / t1.
    auto splitFirst = [](const SystemViewCubicCurve& c, double t) {
        const QPointF a = lerp(c.p0, c.p1, t), b = lerp(c.p1, c.p2, t), d = lerp(c.p2, c.p3, t);
        const QPointF ab = lerp(a, b, t), bd = lerp(b, d, t);
        return SystemViewCubicCurve{c.p0, a, ab, lerp(ab, bd, t)};
    };
    auto splitSecond = [](const SystemViewCubicCurve& c, double t) {
        const QPointF a = lerp(c.p0, c.p1, t), b = lerp(c.p1, c.p2, t), d = lerp(c.p2, c.p3, t);
        const QPointF ab = lerp(a, b, t), bd = lerp(b, d, t);
        return SystemViewCubicCurve{lerp(ab, bd, t), bd, d, c.p3};
    };
    SystemViewCubicCurve result = t1 < 1 ? splitFirst(*this, t1) : *this;
    if (t0 > 0 && t1 > 0)
        result = splitSecond(result, t0 / t1);
    return result;
}

double s_systemviewlinkgeometry_bezier_t0(const SystemViewCubicCurve& curve, const QPointF& start, double tMin,
                                          double tMax, const QRectF& rect)
{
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

namespace {

int signalIndexOf(const QMetaMethod& method)
{
    return QMetaObjectPrivate::signalIndex(method);
}

struct FollowedSignals
{
    int destroyed = signalIndexOf(QMetaMethod::fromSignal(&QObject::destroyed));
    int source = signalIndexOf(QMetaMethod::fromSignal(&SystemViewBaseLink::sourceChanged));
    int sourceIO = signalIndexOf(QMetaMethod::fromSignal(&SystemViewBaseLink::sourceIOChanged));
    int destination = signalIndexOf(QMetaMethod::fromSignal(&SystemViewBaseLink::destinationChanged));
    int destinationIO = signalIndexOf(QMetaMethod::fromSignal(&SystemViewBaseLink::destinationIOChanged));
    int selected = signalIndexOf(QMetaMethod::fromSignal(&SystemViewBaseLink::isSelectedChanged));
    int highlighted = signalIndexOf(QMetaMethod::fromSignal(&SystemViewBaseLink::isHighlightedChanged));
    int x = signalIndexOf(QMetaMethod::fromSignal(&SystemViewBaseInstance::xChanged));
    int y = signalIndexOf(QMetaMethod::fromSignal(&SystemViewBaseInstance::yChanged));
    int width = signalIndexOf(QMetaMethod::fromSignal(&SystemViewBaseInstance::widthChanged));
    int height = signalIndexOf(QMetaMethod::fromSignal(&SystemViewBaseInstance::heightChanged));
    int displayed = signalIndexOf(QMetaMethod::fromSignal(&SystemViewBaseInstance::isDisplayedInSystemViewChanged));
    int contentScale = signalIndexOf(QMetaMethod::fromSignal(&SystemViewBaseInstance::contentScaleChanged));
};

const FollowedSignals& followedSignals()
{
    static const FollowedSignals s;
    return s;
}

} // namespace

SystemViewLinkGeometry::SystemViewLinkGeometry(QQuickItem* parent)
    : ZkTwoStrokesCubicBezierCurve(parent)
{
    _sourceCumulativeScale = 1.0;
    _destinationCumulativeScale = 1.0;
    // The points are this item's own coordinates: the item stays where it is.
    setautomaticallyAdjustGeometry(false);
    setAcceptedMouseButtons(Qt::LeftButton);
    connect(this, &SystemViewLinkGeometry::updateLinkData, this, &SystemViewLinkGeometry::_updateLinkData,
            Qt::QueuedConnection);
    connect(this, &SystemViewLinkGeometry::resetLinkData, this, &SystemViewLinkGeometry::_resetLinkData,
            Qt::QueuedConnection);
}

SystemViewLinkGeometry::~SystemViewLinkGeometry()
{
    _unwatchIOs();
    for (QQuickItem* item : {_sourceItem.data(), _destinationItem.data()}) {
        if (item)
            QQuickItemPrivate::get(item)->removeItemChangeListener(this, QQuickItemPrivate::Geometry
                                                                             | QQuickItemPrivate::Destroyed);
    }
}

QColor SystemViewLinkGeometry::linkColor(const SystemViewThemePalette& palette, int valueType, bool highlighted)
{
    switch (valueType) {
    case 1:
    case 2:
    case 4:
        return highlighted ? palette.linkNumericHighlightedColor() : palette.linkNumericDefaultColor();
    case 3:
        return highlighted ? palette.linkStringHighlightedColor() : palette.linkStringDefaultColor();
    case 5:
        return highlighted ? palette.linkImpulsionHighlightedColor() : palette.linkImpulsionDefaultColor();
    case 6:
        return highlighted ? palette.linkDataHighlightedColor() : palette.linkDataDefaultColor();
    case -3:
        return highlighted ? palette.linkTriggerHighlightedColor() : palette.linkTriggerDefaultColor();
    default:
        return highlighted ? palette.linkUnknownHighlightedColor() : palette.linkUnknownDefaultColor();
    }
}

std::pair<QPointF, QPointF> SystemViewLinkGeometry::controlPoints(const QPointF& s, const QPointF& d)
{
    // The rule of every link curve, the exports' too.
    const CubicBezierControlPoints points = CubicBezierUtils::computeControlPoints(s, d, true);
    return {points.first(), points.second()};
}

QPointF SystemViewLinkGeometry::_relativePoint(SystemViewBaseInstance* instance, SystemViewBaseIO* io,
                                               const QPointF& delta)
{
    if (!instance || !io)
        return {};
    const double baseX = io->isInput() ? 0 : instance->width();
    if (delta.x() == 0.0 && delta.y() == 0.0)
        return {baseX, instance->height() / 2};
    return {baseX + delta.x(), delta.y()};
}

void SystemViewLinkGeometry::_follow(QObject* object, Followed followed)
{
    if (!object)
        return;
    // One connection to every signal of the object.
    auto connection = ZkEverySignal::connect(object, this, [this, followed](int signal) {
        if (signal == ZkEverySignal::Unknown || signal == ZkEverySignal::DestroyedElsewhere)
            _onLinkEndsChanged();
        else
            _onFollowedSignal(followed, signal == ZkEverySignal::Destroyed ? followedSignals().destroyed : signal);
    });
    if (followed == Followed::Link)
        _linkConnection = connection;
    else
        _instanceConnections << connection;
}

void SystemViewLinkGeometry::_onFollowedSignal(Followed followed, int signal)
{
    const FollowedSignals& s = followedSignals();
    switch (followed) {
    case Followed::Link:
        if (signal == s.destroyed) {
            _onLinkDestroyed();
        } else if (signal == s.source || signal == s.sourceIO || signal == s.destination || signal == s.destinationIO) {
            _onLinkEndsChanged();
        } else if (signal == s.selected || signal == s.highlighted) {
            _updateColour();
        }
        break;
    case Followed::SourceInstance:
    case Followed::DestinationInstance:
        if (signal == s.x || signal == s.y || signal == s.width || signal == s.height || signal == s.displayed)
            needToUpdatePoints();
        break;
    case Followed::SourceAncestor:
    case Followed::DestinationAncestor:
        if (signal == s.x || signal == s.y || signal == s.displayed)
            needToUpdatePoints();
        else if (signal == s.contentScale)
            followed == Followed::SourceAncestor ? needToUpdatePointsAndSourceScale()
                                                 : needToUpdatePointsAndDestinationScale();
        break;
    case Followed::System:
        if (signal == s.contentScale)
            needToUpdateEverything();
        break;
    }
}

void SystemViewLinkGeometry::_onLinkDestroyed()
{
    disconnect(_linkConnection);
    _unsubscribe();
    _unwatchIOs();
    disconnect(_sourceIOConnection);
    _link = nullptr;
    Q_EMIT linkChanged();
}

void SystemViewLinkGeometry::_onCoordinateSystemInstanceDestroyed()
{
    disconnect(_coordinateSystemInstanceConnection);
    _unsubscribe();
    _coordinateSystemInstance = nullptr;
    Q_EMIT coordinateSystemInstanceChanged();
}

void SystemViewLinkGeometry::_onCoordinateSystemItemDestroyed()
{
    for (const auto& connection : std::as_const(_coordinateItemConnections))
        disconnect(connection);
    _coordinateItemConnections.clear();
    _coordinateSystemItem = nullptr;
    needToUpdatePoints();
    Q_EMIT coordinateSystemItemChanged();
}

void SystemViewLinkGeometry::_onSourceItemDestroyed()
{
    disconnect(_sourceWindowWait);
    _sourceItem = nullptr;
    needToUpdatePoints();
    Q_EMIT sourceItemChanged();
}

void SystemViewLinkGeometry::_onDestinationItemDestroyed()
{
    disconnect(_destinationWindowWait);
    _destinationItem = nullptr;
    needToUpdatePoints();
    Q_EMIT destinationItemChanged();
}

void SystemViewLinkGeometry::_onLinkEndsChanged()
{
    _unsubscribe();
    _watchIOs();
    _followSourceIO();
    _updateColour();
    needToUpdateEverything();
}

void SystemViewLinkGeometry::_watchIOs()
{
    QObject* sourceIO = _link ? static_cast<QObject*>(_link->sourceIO()) : nullptr;
    QObject* destinationIO = _link ? static_cast<QObject*>(_link->destinationIO()) : nullptr;
    ZkObjectAssociation* registry = ZkObjectAssociation::instance();
    if (sourceIO != _watchedSourceIO) {
        registry->unwatch(_watchedSourceIO, this);
        _watchedSourceIO = sourceIO;
        setsourceItem(registry->watch(sourceIO, this));
    }
    if (destinationIO != _watchedDestinationIO) {
        registry->unwatch(_watchedDestinationIO, this);
        _watchedDestinationIO = destinationIO;
        setdestinationItem(registry->watch(destinationIO, this));
    }
}

void SystemViewLinkGeometry::_unwatchIOs()
{
    ZkObjectAssociation* registry = ZkObjectAssociation::instance();
    registry->unwatch(_watchedSourceIO, this);
    registry->unwatch(_watchedDestinationIO, this);
    _watchedSourceIO = nullptr;
    _watchedDestinationIO = nullptr;
}

void SystemViewLinkGeometry::associatedItemChanged(QObject* object, QQuickItem* item)
{
    if (object == _watchedSourceIO)
        setsourceItem(item);
    if (object == _watchedDestinationIO)
        setdestinationItem(item);
}

void SystemViewLinkGeometry::_followSourceIO()
{
    disconnect(_sourceIOConnection);
    if (SystemViewBaseIO* io = _link ? _link->sourceIO() : nullptr)
        _sourceIOConnection = connect(io, &SystemViewBaseIO::resolvedValueTypeChanged, this,
                                      &SystemViewLinkGeometry::_updateColour);
}

void SystemViewLinkGeometry::setlink(SystemViewBaseLink* link)
{
    if (_link == link)
        return;
    disconnect(_linkConnection);
    _unsubscribe();
    _link = link;
    _watchIOs();
    _followSourceIO();
    if (link && !_association)
        _association = new ZkObjectAssociationAttachedProperty(this);
    if (_association)
        _association->setassociatedObject(link);
    if (link) {
        _follow(link, Followed::Link);
        _subscribe();
        if (link->sourcePointIsExplicit()) {
            setsourcePoint(link->sourcePoint());
            setsourcePointIsClipped(link->sourcePointIsClipped());
        }
        if (link->destinationPointIsExplicit()) {
            setdestinationPoint(link->destinationPoint());
            setdestinationPointIsClipped(link->destinationPointIsClipped());
        }
        if (link->sourcePointIsExplicit() && link->destinationPointIsExplicit()) {
            const auto [first, second] = controlPoints(sourcePoint(), destinationPoint());
            setsourceControlPoint(first);
            setdestinationControlPoint(second);
            sethasGeometry(true);
        } else {
            sethasGeometry(false);
        }
        _setCurve();
    }
    _updateColour();
    Q_EMIT linkChanged();
}

void SystemViewLinkGeometry::setcoordinateSystemInstance(SystemViewBaseGroupInstance* group)
{
    if (_coordinateSystemInstance == group)
        return;
    disconnect(_coordinateSystemInstanceConnection);
    _unsubscribe();
    _coordinateSystemInstance = group;
    if (group)
        _coordinateSystemInstanceConnection = connect(group, &QObject::destroyed, this,
                                                      &SystemViewLinkGeometry::_onCoordinateSystemInstanceDestroyed);
    _subscribe();
    needToUpdateEverything();
    Q_EMIT coordinateSystemInstanceChanged();
}

void SystemViewLinkGeometry::_setItem(QPointer<QQuickItem>& member, QMetaObject::Connection& windowWait,
                                      QQuickItem* item)
{
    constexpr QQuickItemPrivate::ChangeTypes TYPES = QQuickItemPrivate::Geometry | QQuickItemPrivate::Destroyed;
    disconnect(windowWait);
    if (member)
        QQuickItemPrivate::get(member)->removeItemChangeListener(this, TYPES);
    member = item;
    if (!item)
        return;
    QQuickItemPrivate::get(item)->addItemChangeListener(this, TYPES);
    // An item made before it is put in a window: its point is known once it is there.
    if (!item->window()) {
        windowWait = connect(item, &QQuickItem::windowChanged, this, [this, &windowWait](QQuickWindow* window) {
            if (!window)
                return;
            disconnect(windowWait);
            needToUpdatePoints();
        });
    }
}

void SystemViewLinkGeometry::itemGeometryChanged(QQuickItem*, QQuickGeometryChange, const QRectF&)
{
    needToUpdatePoints();
}

void SystemViewLinkGeometry::itemDestroyed(QQuickItem* item)
{
    // (From the item's destructor: it only leaves, no listener is taken away from it now.)
    if (item == _sourceItem)
        _onSourceItemDestroyed();
    if (item == _destinationItem)
        _onDestinationItemDestroyed();
}

void SystemViewLinkGeometry::setcoordinateSystemItem(QQuickItem* item)
{
    if (_coordinateSystemItem == item)
        return;
    for (const auto& connection : std::as_const(_coordinateItemConnections))
        disconnect(connection);
    _coordinateItemConnections.clear();
    _coordinateSystemItem = item;
    // An ancestor's window is this item's own (see itemChange()); another item is followed.
    if (item && !item->isAncestorOf(this)) {
        _coordinateItemConnections << connect(item, &QObject::destroyed, this,
                                              &SystemViewLinkGeometry::_onCoordinateSystemItemDestroyed);
        _coordinateItemConnections << connect(item, &QQuickItem::windowChanged, this,
                                              &SystemViewLinkGeometry::needToUpdatePoints);
    }
    needToUpdatePoints();
    Q_EMIT coordinateSystemItemChanged();
}

void SystemViewLinkGeometry::setsourceItem(QQuickItem* item)
{
    if (_sourceItem == item)
        return;
    _setItem(_sourceItem, _sourceWindowWait, item);
    needToUpdatePoints();
    Q_EMIT sourceItemChanged();
}

void SystemViewLinkGeometry::setdestinationItem(QQuickItem* item)
{
    if (_destinationItem == item)
        return;
    _setItem(_destinationItem, _destinationWindowWait, item);
    needToUpdatePoints();
    Q_EMIT destinationItemChanged();
}

void SystemViewLinkGeometry::_subscribe()
{
    if (_subscribed || !_link || !_coordinateSystemInstance)
        return;
    // (Inside a layer, the layer follows the coordinate system's content scale for all its links.)
    if (!_inLayer)
        _follow(_coordinateSystemInstance, Followed::System);
    for (const bool source : {true, false}) {
        SystemViewBaseInstance* instance = source ? _link->source() : _link->destination();
        auto& ancestors = source ? _sourceAncestors : _destinationAncestors;
        ancestors.clear();
        if (!instance)
            continue;
        _follow(instance, source ? Followed::SourceInstance : Followed::DestinationInstance);
        if (instance == _coordinateSystemInstance)
            continue;
        for (SystemViewBaseGroupInstance* group = instance->parentGroup();
             group && group != _coordinateSystemInstance; group = group->parentGroup()) {
            ancestors << group;
            _follow(group, source ? Followed::SourceAncestor : Followed::DestinationAncestor);
        }
    }
    _subscribed = true;
}

void SystemViewLinkGeometry::_unsubscribe()
{
    if (!_subscribed)
        return;
    for (const auto& connection : std::as_const(_instanceConnections))
        disconnect(connection);
    _instanceConnections.clear();
    _sourceAncestors.clear();
    _destinationAncestors.clear();
    _subscribed = false;
}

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

void SystemViewLinkGeometry::_schedule(bool points, bool sourceScale, bool destinationScale)
{
    _pointsDirty |= points;
    _sourceScaleDirty |= sourceScale;
    _destinationScaleDirty |= destinationScale;
    if (isComponentComplete())
        polish();
}

void SystemViewLinkGeometry::_setLayerState(SystemViewThemePalette* palette, const QColor& outline, bool shown,
                                            bool isRootLevel, const QRectF& cullArea)
{
    if (!_inLayer) {
        _inLayer = true;
        // (The layer follows the coordinate system from now on.)
        if (_subscribed) {
            _unsubscribe();
            _subscribe();
        }
    }
    setouterStroke(outline);
    _shown = shown;
    _isRootLevel = isRootLevel;
    _cullArea = cullArea;
    if (_palette != palette) {
        _palette = palette;
        _updateColour();
    }
    _updateShown();
}

void SystemViewLinkGeometry::_updateColour()
{
    if (!_palette)
        return;
    if (_link && _link->isSelected()) {
        setstroke(_palette->linkSelectionColor());
        return;
    }
    SystemViewBaseIO* io = _link ? _link->sourceIO() : nullptr;
    setstroke(linkColor(*_palette, io ? int(io->resolvedValueType()) : 0, _link && _link->isHighlighted()));
}

void SystemViewLinkGeometry::_updateShown()
{
    // Links of the view's first level far from the visible scene are not drawn.
    bool shown = _shown;
    if (shown && _isRootLevel && _cullArea.width() > 0 && _cullArea.height() > 0) {
        const QPointF s = sourcePoint(), d = destinationPoint();
        shown = std::max(s.x(), d.x()) > _cullArea.x() && std::min(s.x(), d.x()) < _cullArea.x() + _cullArea.width()
                && std::max(s.y(), d.y()) > _cullArea.y()
                && std::min(s.y(), d.y()) < _cullArea.y() + _cullArea.height();
    }
    setVisible(shown);
}

void SystemViewLinkGeometry::_setCurve()
{
    setfirstPoint(sourcePoint());
    setfirstControlPoint(sourceControlPoint());
    setsecondControlPoint(destinationControlPoint());
    setsecondPoint(destinationPoint());
    _updateShown();
}

void SystemViewLinkGeometry::componentComplete()
{
    ZkTwoStrokesCubicBezierCurve::componentComplete();
    _runUpdates();
}

void SystemViewLinkGeometry::itemChange(ItemChange change, const ItemChangeData& value)
{
    ZkTwoStrokesCubicBezierCurve::itemChange(change, value);
    if (change == ItemSceneChange)
        needToUpdatePoints();
}

void SystemViewLinkGeometry::mousePressEvent(QMouseEvent* event)
{
    // (Delivered only where contains() finds the curve.)
    if (event->button() != Qt::LeftButton || !contains(event->position())) {
        event->ignore();
        return;
    }
    if (_link)
        SystemViewManager::instance()->switchLinkSelection(_link, event->modifiers().testFlag(Qt::ControlModifier));
}

void SystemViewLinkGeometry::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !contains(event->position())) {
        event->ignore();
        return;
    }
    if (_link)
        SystemViewManager::instance()->selectLinkChain(_link, event->modifiers().testFlag(Qt::ControlModifier));
}

void SystemViewLinkGeometry::updatePolish()
{
    _runUpdates();
    // (Then the curve's vertices, from the points just set.)
    ZkTwoStrokesCubicBezierCurve::updatePolish();
}

void SystemViewLinkGeometry::_runUpdates()
{
    _updatePoints();
    _updateSourceScale();
    _updateDestinationScale();
}

void SystemViewLinkGeometry::_updateSourceScale()
{
    _updateScale(true);
}

void SystemViewLinkGeometry::_updateDestinationScale()
{
    _updateScale(false);
}

SystemViewLinkGeometry::End SystemViewLinkGeometry::_resolveEnd(bool source)
{
    End end;
    SystemViewBaseInstance* instance = source ? _link->source() : _link->destination();
    SystemViewBaseIO* io = source ? _link->sourceIO() : _link->destinationIO();
    if (!instance || !io)
        return end;
    end.valid = true;
    QQuickItem* item = source ? _sourceItem.data() : _destinationItem.data();
    if (item && _coordinateSystemItem && item->window() && _coordinateSystemItem->window()) {
        const QPointF centre(item->width() / 2, item->height() / 2);
        end.raw = item->mapToItem(_coordinateSystemItem, centre);
        const bool storedExplicit = source ? _link->sourcePointIsExplicit() : _link->destinationPointIsExplicit();
        const QPointF storedRaw = source ? _link->rawSourcePoint() : _link->rawDestinationPoint();
        if (!storedExplicit || storedRaw != end.raw) {
            QPointF delta;
            if (QQuickItem* instanceItem = ZkObjectAssociation::instance()->quickitemForObject(instance)) {
                const QPointF p = item->mapToItem(instanceItem, centre);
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
    end.isExplicit = delta.x() != 0.0 || delta.y() != 0.0;
    if (instance == _coordinateSystemInstance) {
        end.raw = _coordinateSystemInstance->mapToContent(q);
        return end;
    }
    end.raw = instance->mapToAncestorContent(_coordinateSystemInstance, q);
    const auto& ancestors = source ? _sourceAncestors : _destinationAncestors;
    if (_link->onFront() && !instance->isDisplayedInSystemView() && !ancestors.isEmpty()) {
        for (const auto& ancestor : ancestors) {
            if (ancestor && ancestor->isDisplayedInSystemView()) {
                end.clip = ancestor->mapFromParentContentToAncestorContent(_coordinateSystemInstance,
                                                                          ancestor->geometry());
                end.clipped = true;
                break;
            }
        }
    }
    return end;
}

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
    _setCurve();
    Q_EMIT resetLinkData();
}

void SystemViewLinkGeometry::_updatePoints()
{
    if (!isComponentComplete() || !_pointsDirty || !_link || !_coordinateSystemInstance)
        return;
    _pointsDirty = false;
    _subscribe();
    const End source = _resolveEnd(true);
    const End destination = source.valid ? _resolveEnd(false) : End();
    if (!source.valid || !destination.valid) {
        _dropGeometry();
        return;
    }
    if (hasGeometry() && source.raw == sourcePoint() && destination.raw == destinationPoint()
        && source.clip == _sourceClip && destination.clip == _destinationClip && !source.clipped
        && !destination.clipped)
        return;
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
    _setCurve();
    _sourceExplicit = source.isExplicit;
    _destinationExplicit = destination.isExplicit;
    Q_EMIT updateLinkData(source.raw, destination.raw);
}

void SystemViewLinkGeometry::_updateScale(bool source)
{
    bool& dirty = source ? _sourceScaleDirty : _destinationScaleDirty;
    if (!isComponentComplete() || !dirty || !_link || (source && !_coordinateSystemInstance))
        return;
    dirty = false;
    // The product of the groups' content scales, nearest first, on the GUI thread (the groups are
    // objects of this thread): while it is 0 (a group showing nothing of its content), the next
    // scale takes its place.
    double scale = 1.0;
    const auto& ancestors = source ? _sourceAncestors : _destinationAncestors;
    if (_link->onFront() && !ancestors.isEmpty()) {
        scale = 0.0;
        for (const auto& ancestor : ancestors) {
            const double one = ancestor ? ancestor->contentScale() : 1.0;
            scale = std::abs(scale) <= 1e-12 ? one : scale * one;
        }
    }
    if (source && !qFuzzyCompare(scale, sourceCumulativeScale()))
        setsourceCumulativeScale(scale);
    else if (!source && !qFuzzyCompare(scale, destinationCumulativeScale()))
        setdestinationCumulativeScale(scale);
}

void SystemViewLinkGeometry::_updateLinkData(const QPointF& sourceRaw, const QPointF& destinationRaw)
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

namespace {

constexpr int LINK_CURVE_SAMPLES = 48;

// The curve as a polyline of LINK_CURVE_SAMPLES segments.
QList<QPointF> linkCurveSamples(const SystemViewCubicCurve& curve)
{
    QList<QPointF> points;
    points.reserve(LINK_CURVE_SAMPLES + 1);
    points << curve.p0;
    for (int i = 1; i <= LINK_CURVE_SAMPLES; ++i)
        points << curve.pointAt(double(i) / LINK_CURVE_SAMPLES);
    return points;
}

QRectF boundsOfPoints(const QList<QPointF>& points)
{
    double left = points.first().x(), right = left, top = points.first().y(), bottom = top;
    for (const QPointF& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

bool segmentMeetsRect(const QPointF& a, const QPointF& b, const QRectF& rect)
{
    if (rect.contains(a) || rect.contains(b))
        return true;
    const QLineF segment(a, b);
    const QLineF edges[] = {QLineF(rect.topLeft(), rect.topRight()), QLineF(rect.topRight(), rect.bottomRight()),
                            QLineF(rect.bottomRight(), rect.bottomLeft()), QLineF(rect.bottomLeft(), rect.topLeft())};
    for (const QLineF& edge : edges) {
        if (segment.intersects(edge, nullptr) == QLineF::BoundedIntersection)
            return true;
    }
    return false;
}

} // namespace

bool SystemViewLinkGeometry::contains(const QPointF& point) const
{
    if (!hasGeometry() || !curveBounds().contains(point))
        return false;
    constexpr double TOLERANCE = 6;
    const QList<QPointF> samples = linkCurveSamples(
        SystemViewCubicCurve{sourcePoint(), sourceControlPoint(), destinationControlPoint(), destinationPoint()});
    for (qsizetype i = 1; i < samples.size(); ++i) {
        const QPointF previous = samples.at(i - 1);
        const QPointF segment = samples.at(i) - previous;
        const double length2 = QPointF::dotProduct(segment, segment);
        const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(point - previous, segment) / length2, 0.0, 1.0) : 0;
        if (squaredDistance(point, previous + segment * t) <= TOLERANCE * TOLERANCE)
            return true;
    }
    return false;
}

QRectF SystemViewLinkGeometry::curveBounds() const
{
    if (!hasGeometry())
        return {};
    return boundsOfPoints({sourcePoint(), sourceControlPoint(), destinationControlPoint(), destinationPoint()})
        .adjusted(-6, -6, 6, 6);
}

bool SystemViewLinkGeometry::curveIntersects(const QRectF& rect) const
{
    const QRectF area = rect.normalized();
    if (!hasGeometry() || !curveBounds().intersects(area))
        return false;
    const QList<QPointF> samples = linkCurveSamples(
        SystemViewCubicCurve{sourcePoint(), sourceControlPoint(), destinationControlPoint(), destinationPoint()});
    for (qsizetype i = 1; i < samples.size(); ++i) {
        if (segmentMeetsRect(samples.at(i - 1), samples.at(i), area))
            return true;
    }
    return false;
}

// --- Layer --------------------------------------------------------------------------------------

SystemViewLinkLayer::SystemViewLinkLayer(QQuickItem* parent)
    : QQuickItem(parent)
{
    _triangulationScale = 1;
    _showLinks = true;
}

template <typename F>
void SystemViewLinkLayer::_forEachLink(F f) const
{
    for (QQuickItem* child : childItems()) {
        if (auto* link = qobject_cast<SystemViewLinkGeometry*>(child))
            f(link);
    }
}

void SystemViewLinkLayer::_handDown(SystemViewLinkGeometry* link)
{
    auto handDown = [this](SystemViewLinkGeometry* l) {
        l->_setLayerState(_palette, _outlineColor, _showLinks, _isRootLevel, _cullArea);
        l->setcoordinateSystemInstance(_coordinateSystemInstance);
        l->setcoordinateSystemItem(_coordinateSystemItem);
        l->settriangulationScale(_triangulationScale);
    };
    if (link)
        handDown(link);
    else
        _forEachLink(handDown);
}

void SystemViewLinkLayer::_handDownState()
{
    _forEachLink([this](SystemViewLinkGeometry* l) {
        l->_setLayerState(_palette, _outlineColor, _showLinks, _isRootLevel, _cullArea);
    });
}

void SystemViewLinkLayer::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemChildAddedChange) {
        if (auto* link = qobject_cast<SystemViewLinkGeometry*>(value.item))
            _handDown(link);
    }
}

void SystemViewLinkLayer::setcoordinateSystemInstance(SystemViewBaseGroupInstance* group)
{
    if (_coordinateSystemInstance == group)
        return;
    disconnect(_scaleConnection);
    _coordinateSystemInstance = group;
    if (group) {
        _scaleConnection = connect(group, &SystemViewBaseInstance::contentScaleChanged, this, [this] {
            _forEachLink([](SystemViewLinkGeometry* l) { l->_contentScaleChanged(); });
        });
    }
    _forEachLink([group](SystemViewLinkGeometry* l) { l->setcoordinateSystemInstance(group); });
    Q_EMIT coordinateSystemInstanceChanged();
}

void SystemViewLinkLayer::setcoordinateSystemItem(QQuickItem* item)
{
    if (_coordinateSystemItem == item)
        return;
    _coordinateSystemItem = item;
    _forEachLink([item](SystemViewLinkGeometry* l) { l->setcoordinateSystemItem(item); });
    Q_EMIT coordinateSystemItemChanged();
}

void SystemViewLinkLayer::settriangulationScale(double value)
{
    if (qFuzzyCompare(_triangulationScale, value))
        return;
    _triangulationScale = value;
    _forEachLink([value](SystemViewLinkGeometry* l) { l->settriangulationScale(value); });
    Q_EMIT triangulationScaleChanged();
}

#define SYSTEMVIEW_LINK_LAYER_STATE_SETTER(T, N)                                                                \
    void SystemViewLinkLayer::set##N(ZkBestTypeDef<T> value)                                                    \
    {                                                                                                           \
        if (_##N == value)                                                                                      \
            return;                                                                                             \
        _##N = value;                                                                                           \
        _handDownState();                                                                                       \
        Q_EMIT N##Changed();                                                                                    \
    }
SYSTEMVIEW_LINK_LAYER_STATE_SETTER(bool, isRootLevel)
SYSTEMVIEW_LINK_LAYER_STATE_SETTER(SystemViewThemePalette*, palette)
SYSTEMVIEW_LINK_LAYER_STATE_SETTER(QColor, outlineColor)
SYSTEMVIEW_LINK_LAYER_STATE_SETTER(bool, showLinks)
SYSTEMVIEW_LINK_LAYER_STATE_SETTER(QRectF, cullArea)
#undef SYSTEMVIEW_LINK_LAYER_STATE_SETTER
