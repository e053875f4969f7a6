#include "systemview/systemviewlinkgeometry.h"

#include <QLineF>
#include <QMouseEvent>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

#include "document/system/systemviewbasegroupinstance.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewlink.h"
#include "graphics/misc/ZkObjectAssociation.h"

namespace {

constexpr double MINIMUM_HALF = 25;
constexpr double LOOP_THRESHOLD = 125;
constexpr double LOOP_OFFSET = 187.5;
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

SystemViewLinkGeometry::SystemViewLinkGeometry(QQuickItem* parent)
    : QQuickItem(parent)
{
    _sourceCumulativeScale = 1.0;
    _destinationCumulativeScale = 1.0;
    setAcceptedMouseButtons(Qt::LeftButton);
    _sourceQuery = new ZkObjectAssociationQuery(this);
    _destinationQuery = new ZkObjectAssociationQuery(this);
    for (ZkObjectAssociationQuery* query : {_sourceQuery, _destinationQuery})
        query->componentComplete();
    connect(_sourceQuery, &ZkObjectAssociationQuery::itemChanged, this, &SystemViewLinkGeometry::setsourceItem);
    connect(_destinationQuery, &ZkObjectAssociationQuery::itemChanged, this, &SystemViewLinkGeometry::setdestinationItem);
}

std::pair<QPointF, QPointF> SystemViewLinkGeometry::controlPoints(const QPointF& s, const QPointF& d)
{
    const double hx = std::max(std::abs((d.x() - s.x()) / 2), MINIMUM_HALF);
    const double hy = std::max(std::abs((d.y() - s.y()) / 2), MINIMUM_HALF);
    if (d.x() - s.x() >= 0)
        return {QPointF(s.x() + hx, s.y()), QPointF(d.x() - hx, d.y())};
    const double m = std::max(hx, hy);
    const double dy = d.y() - s.y();
    if (std::abs(dy) <= LOOP_THRESHOLD) {
        const double v = dy > 0 ? LOOP_OFFSET : -LOOP_OFFSET;
        return {QPointF(s.x() + m, s.y() + v), QPointF(d.x() - m, d.y() + v)};
    }
    const double v = dy > 0 ? hy : -hy;
    return {QPointF(s.x() + m, s.y() + v), QPointF(d.x() - m, d.y() - v)};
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

void SystemViewLinkGeometry::setlink(SystemViewBaseLink* link)
{
    if (_link == link)
        return;
    for (const auto& connection : std::as_const(_linkConnections))
        disconnect(connection);
    _linkConnections.clear();
    _unsubscribe();
    _link = link;
    _sourceQuery->setrequiredObject(link ? link->sourceIO() : nullptr);
    _destinationQuery->setrequiredObject(link ? link->destinationIO() : nullptr);
    if (link) {
        _linkConnections << connect(link, &QObject::destroyed, this, [this] {
            _unsubscribe();
            _link = nullptr;
            _sourceQuery->setrequiredObject(nullptr);
            _destinationQuery->setrequiredObject(nullptr);
            Q_EMIT linkChanged();
        });
        _linkConnections << connect(link, &SystemViewBaseLink::sourceIOChanged, this,
                                    [this] { _sourceQuery->setrequiredObject(_link ? _link->sourceIO() : nullptr); });
        _linkConnections << connect(link, &SystemViewBaseLink::destinationIOChanged, this, [this] {
            _destinationQuery->setrequiredObject(_link ? _link->destinationIO() : nullptr);
        });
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
    }
    Q_EMIT linkChanged();
}

void SystemViewLinkGeometry::setcoordinateSystemInstance(SystemViewBaseGroupInstance* group)
{
    if (_coordinateSystemInstance == group)
        return;
    _unsubscribe();
    if (_coordinateSystemInstance)
        disconnect(_coordinateSystemInstance, &QObject::destroyed, this, nullptr);
    _coordinateSystemInstance = group;
    if (group) {
        connect(group, &QObject::destroyed, this, [this] {
            _unsubscribe();
            _coordinateSystemInstance = nullptr;
            Q_EMIT coordinateSystemInstanceChanged();
        });
    }
    _subscribe();
    _schedule(true, true, true);
    Q_EMIT coordinateSystemInstanceChanged();
}

void SystemViewLinkGeometry::_setItem(QPointer<QQuickItem>& member, QList<QMetaObject::Connection>& connections,
                                      QQuickItem* item)
{
    for (const auto& connection : std::as_const(connections))
        disconnect(connection);
    connections.clear();
    member = item;
    if (!item)
        return;
    const bool isCoordinateItem = &member == &_coordinateSystemItem;
    connections << connect(item, &QObject::destroyed, this, [this, &member, isCoordinateItem] {
        member = nullptr;
        _schedule(true, false, false);
        if (isCoordinateItem)
            Q_EMIT coordinateSystemItemChanged();
        else if (&member == &_sourceItem)
            Q_EMIT sourceItemChanged();
        else
            Q_EMIT destinationItemChanged();
    });
    auto dirty = [this] { _schedule(true, false, false); };
    connections << connect(item, &QQuickItem::windowChanged, this, dirty);
    if (!isCoordinateItem) {
        connections << connect(item, &QQuickItem::xChanged, this, dirty);
        connections << connect(item, &QQuickItem::yChanged, this, dirty);
        connections << connect(item, &QQuickItem::widthChanged, this, dirty);
        connections << connect(item, &QQuickItem::heightChanged, this, dirty);
    }
}

void SystemViewLinkGeometry::setcoordinateSystemItem(QQuickItem* item)
{
    if (_coordinateSystemItem == item)
        return;
    _setItem(_coordinateSystemItem, _coordinateItemConnections, item);
    _schedule(true, false, false);
    Q_EMIT coordinateSystemItemChanged();
}

void SystemViewLinkGeometry::setsourceItem(QQuickItem* item)
{
    if (_sourceItem == item)
        return;
    _setItem(_sourceItem, _sourceItemConnections, item);
    _schedule(true, false, false);
    Q_EMIT sourceItemChanged();
}

void SystemViewLinkGeometry::setdestinationItem(QQuickItem* item)
{
    if (_destinationItem == item)
        return;
    _setItem(_destinationItem, _destinationItemConnections, item);
    _schedule(true, false, false);
    Q_EMIT destinationItemChanged();
}

void SystemViewLinkGeometry::_subscribe()
{
    if (_subscribed || !_link || !_coordinateSystemInstance)
        return;
    auto points = [this] { _schedule(true, false, false); };
    _instanceConnections << connect(_coordinateSystemInstance, &SystemViewBaseInstance::contentScaleChanged, this,
                                    [this] { _schedule(true, true, true); });
    for (const bool source : {true, false}) {
        SystemViewBaseInstance* instance = source ? _link->source() : _link->destination();
        SystemViewBaseIO* io = source ? _link->sourceIO() : _link->destinationIO();
        auto& ancestors = source ? _sourceAncestors : _destinationAncestors;
        ancestors.clear();
        if (!instance)
            continue;
        for (auto signal : {&SystemViewBaseInstance::xChanged, &SystemViewBaseInstance::yChanged,
                            &SystemViewBaseInstance::heightChanged,
                            &SystemViewBaseInstance::isDisplayedInSystemViewChanged})
            _instanceConnections << connect(instance, signal, this, points);
        if (io && !io->isInput())
            _instanceConnections << connect(instance, &SystemViewBaseInstance::widthChanged, this, points);
        if (instance == _coordinateSystemInstance)
            continue;
        for (SystemViewBaseGroupInstance* group = instance->parentGroup();
             group && group != _coordinateSystemInstance; group = group->parentGroup()) {
            ancestors << group;
            for (auto signal : {&SystemViewBaseInstance::xChanged, &SystemViewBaseInstance::yChanged,
                                &SystemViewBaseInstance::isDisplayedInSystemViewChanged})
                _instanceConnections << connect(group, signal, this, points);
            _instanceConnections << connect(group, &SystemViewBaseInstance::contentScaleChanged, this,
                                            [this, source] { _schedule(true, source, !source); });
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

void SystemViewLinkGeometry::mousePressEvent(QMouseEvent* event)
{
    // (Delivered only where contains() finds the curve.)
    if (event->button() != Qt::LeftButton || !contains(event->position())) {
        event->ignore();
        return;
    }
    Q_EMIT curvePressed(int(event->modifiers()));
}

void SystemViewLinkGeometry::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !contains(event->position())) {
        event->ignore();
        return;
    }
    Q_EMIT curveDoubleClicked(int(event->modifiers()));
}

void SystemViewLinkGeometry::updatePolish()
{
    QQuickItem::updatePolish();
    _runUpdates();
}

void SystemViewLinkGeometry::_runUpdates()
{
    _updatePoints();
    _updateScale(true);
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
    QMetaObject::invokeMethod(this, &SystemViewLinkGeometry::_resetLinkData, Qt::QueuedConnection);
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
    _sourceExplicit = source.isExplicit;
    _destinationExplicit = destination.isExplicit;
    QMetaObject::invokeMethod(
        this, [this, sourceRaw = source.raw, destinationRaw = destination.raw] { _updateLinkData(sourceRaw, destinationRaw); },
        Qt::QueuedConnection);
}

void SystemViewLinkGeometry::_updateScale(bool source)
{
    bool& dirty = source ? _sourceScaleDirty : _destinationScaleDirty;
    if (!isComponentComplete() || !dirty || !_link || (source && !_coordinateSystemInstance))
        return;
    dirty = false;
    // A plain product on the GUI thread: the groups are QObjects of this thread, and a 0 scale
    // makes the product 0.
    double scale = 1.0;
    const auto& ancestors = source ? _sourceAncestors : _destinationAncestors;
    if (_link->onFront()) {
        for (const auto& ancestor : ancestors)
            scale *= ancestor ? ancestor->contentScale() : 1.0;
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

QRectF SystemViewLinkGeometry::curvePathBounds() const
{
    if (!hasGeometry())
        return {};
    return boundsOfPoints(linkCurveSamples(
        SystemViewCubicCurve{sourcePoint(), sourceControlPoint(), destinationControlPoint(), destinationPoint()}));
}
