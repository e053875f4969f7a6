/*
 * Sizes a group around scaled children: it converts between the group's rectangle, the content
 * area inside the margins and the content's own units, and derives the minimum size and the
 * children viewport from them. Changes to children flow through _updateChildrenData, which
 * refreshes the bounding box, into _updateGeometryData, which refreshes minimum size and viewport
 * and tells listeners. Scale and margin changes enter at the second step. The viewport is also
 * what gets saved to JSON, and loading works the scale out from it again.
 */
#include "document/system/systemviewbaseresizablegroupinstance.h"

#include <QJsonObject>
#include <algorithm>
#include <cmath>

const QString SystemViewBaseResizableGroupInstance::JSON_KEY_CHILDREN_VIEWPORT = QStringLiteral("childrenViewport");
const QString SystemViewBaseResizableGroupInstance::JSON_KEY_CHILDREN_VIEWPORT_WIDTH = QStringLiteral("width");
const QString SystemViewBaseResizableGroupInstance::JSON_KEY_CHILDREN_VIEWPORT_HEIGHT = QStringLiteral("height");

namespace {
bool isNullScale(double value)
{
    return qFuzzyIsNull(value);
}
} // namespace

SystemViewBaseResizableGroupInstance::SystemViewBaseResizableGroupInstance(const QString& uuid, QObject* parent)
    : SystemViewBaseGroupInstance(uuid, parent)
{
    // The size is set before _initGeometryData because the viewport is computed from it. At 250 by
    // 100, with margins of 5 and scale 0.5, the area is 240 by 90 and the viewport 480 by 180.
    if (_setWidth(250))
        _notifyGeometryChanged();
    if (_setHeight(100))
        _notifyGeometryChanged();
    _initGeometryData();
}

SystemViewBaseResizableGroupInstance::~SystemViewBaseResizableGroupInstance()
{
    // Done here, while the object is still of this class: once a base destructor runs, virtual
    // calls no longer reach overrides such as _unsubscribeToInstance.
    _unsubscribeFromChildren();
}

// --- Content geometry ---------------------------------------------------------------------------

QSizeF SystemViewBaseResizableGroupInstance::_getContentAreaSizeForSize(double width, double height) const
{
    // The floor of 1 keeps both sides positive when the margins use up the whole size, so callers
    // can divide by them.
    return {std::max(1.0, width - _contentLeftMargin - _contentRightMargin),
            std::max(1.0, height - _contentTopMargin - _contentBottomMargin)};
}

QRectF SystemViewBaseResizableGroupInstance::_getContentAreaViewport() const
{
    if (isNullScale(_contentScale))
        return {0, 0, 1, 1};
    const QSizeF area = _getContentAreaSize();
    return {0, 0, area.width() / _contentScale, area.height() / _contentScale};
}

// Measures from the content origin to the far edges of the box, so the gap before the first child
// counts. A box at (20, 10) of 100 by 40 needs 60 by 25 at scale 0.5.
QSizeF SystemViewBaseResizableGroupInstance::_getContentAreaMinimumSize() const
{
    if (!hasInstances())
        return {0, 0};
    return {_contentScale * (_instancesBoundingBox.x() + _instancesBoundingBox.width()),
            _contentScale * (_instancesBoundingBox.y() + _instancesBoundingBox.height())};
}

QSizeF SystemViewBaseResizableGroupInstance::_getSizeForContentArea(double width, double height) const
{
    return {_getWidthForContentAreaWidth(width), _getHeightForContentAreaHeight(height)};
}

double SystemViewBaseResizableGroupInstance::_getWidthForContentAreaWidth(double width) const
{
    return _contentLeftMargin + _contentRightMargin + std::max(width, 0.0);
}

double SystemViewBaseResizableGroupInstance::_getHeightForContentAreaHeight(double height) const
{
    return _contentTopMargin + _contentBottomMargin + std::max(height, 0.0);
}

// The content origin sits at the left and top margins. With margins of 5 and scale 0.5, content
// point (100, 40) lands on (55, 25), and mapToContent takes it back.
QPointF SystemViewBaseResizableGroupInstance::mapFromContent(const QPointF& point) const
{
    return {_contentLeftMargin + _contentScale * point.x(), _contentTopMargin + _contentScale * point.y()};
}

QRectF SystemViewBaseResizableGroupInstance::mapFromContent(const QRectF& rect) const
{
    return {_contentLeftMargin + _contentScale * rect.x(), _contentTopMargin + _contentScale * rect.y(),
            _contentScale * rect.width(), _contentScale * rect.height()};
}

QPointF SystemViewBaseResizableGroupInstance::mapToContent(const QPointF& point) const
{
    // A null scale has no inverse, so the origin stands in for the result.
    if (isNullScale(_contentScale))
        return {0, 0};
    return {(point.x() - _contentLeftMargin) / _contentScale, (point.y() - _contentTopMargin) / _contentScale};
}

QRectF SystemViewBaseResizableGroupInstance::mapToContent(const QRectF& rect) const
{
    if (isNullScale(_contentScale))
        return {};
    return {(rect.x() - _contentLeftMargin) / _contentScale, (rect.y() - _contentTopMargin) / _contentScale,
            rect.width() / _contentScale, rect.height() / _contentScale};
}

// --- Geometry data ------------------------------------------------------------------------------

void SystemViewBaseResizableGroupInstance::_initGeometryData()
{
    // Same minimum as in _updateGeometryData, but without emitting geometryChanged. A content edge
    // at 400 with scale 0.5 and side margins of 5 asks for 210; an empty group falls back to the
    // group minimum.
    const QSizeF content = _getContentAreaMinimumSize();
    _setMinimumWidth(std::max(_groupMinimumWidth,
                              _contentLeftMargin + _contentRightMargin + std::max(0.0, content.width())));
    _setMinimumHeight(std::max(_groupMinimumHeight,
                               _contentTopMargin + _contentBottomMargin + std::max(0.0, content.height())));
    _childrenViewport = _getContentAreaViewport();
}

void SystemViewBaseResizableGroupInstance::_updateGeometryData(bool notify)
{
    // Size and ratio are read before the setters below run, because the ratio branch needs the
    // earlier values to restore the proportions and to tell whether the size really moved.
    const QSizeF before = size();
    const double ratioBefore = _currentAspectRatio();
    const QSizeF content = _getContentAreaMinimumSize();
    const bool widthChanged = _setMinimumWidth(
        std::max(_groupMinimumWidth, _contentLeftMargin + _contentRightMargin + std::max(0.0, content.width())));
    const bool heightChanged = _setMinimumHeight(
        std::max(_groupMinimumHeight, _contentTopMargin + _contentBottomMargin + std::max(0.0, content.height())));
    bool changed = widthChanged || heightChanged;
    if (changed && otherResizingPreservesAspectRatio()) {
        const QSizeF kept = _fixSizeToPreserveAspectRatio(width(), height(), ratioBefore, true);
        _setWidth(kept.width());
        _setHeight(kept.height());
        changed = !fuzzyEqual(width(), before.width()) || !fuzzyEqual(height(), before.height());
    }
    // Refreshed before the early return, since a new scale or margin alters the viewport even when
    // the size stays the same.
    _childrenViewport = _getContentAreaViewport();
    if (!changed)
        return;
    // With notify false, geometryChanged still goes out; just the _notifyGeometryChanged call is
    // left out.
    if (notify)
        _notifyGeometryChanged();
    else
        Q_EMIT geometryChanged(geometry());
}

void SystemViewBaseResizableGroupInstance::_updateChildrenData(bool notify)
{
    // Starting from a null box lets it shrink after a child moved or left. QRectF::united returns
    // the other rectangle when one is null, so the first child's rectangle replaces the start
    // value and (0, 0) is not pulled in. Children with an empty rectangle add nothing.
    _instancesBoundingBox = QRectF(0, 0, 0, 0);
    for (SystemViewBaseInstance* child : instances()) {
        const QRectF rect = child ? child->geometry() : QRectF();
        if (!rect.isEmpty())
            _instancesBoundingBox = _instancesBoundingBox.united(rect);
    }
    _updateGeometryData(notify);
}

// Can grow the box but not shrink it, so it suits newly added children; after a removal the full
// recomputation is needed.
void SystemViewBaseResizableGroupInstance::_updateChildrenData(const QList<SystemViewBaseInstance*>& children,
                                                               bool notify)
{
    if (children.isEmpty())
        return;
    for (SystemViewBaseInstance* child : children) {
        const QRectF rect = child ? child->geometry() : QRectF();
        if (!rect.isEmpty())
            _instancesBoundingBox = _instancesBoundingBox.united(rect);
    }
    _updateGeometryData(notify);
}

void SystemViewBaseResizableGroupInstance::_updateChildrenData(SystemViewBaseInstance* newChild, bool notify)
{
    Q_ASSERT(newChild);
    if (newChild)
        _updateChildrenData(QList<SystemViewBaseInstance*>{newChild}, notify);
}

// --- Scale, margins and minimum -----------------------------------------------------------------

void SystemViewBaseResizableGroupInstance::_storeContentScale(double scale)
{
    _contentScale = scale;
    const double defaultScale = defaultContentScale();
    // Tells how far the scale is from the default: default 0.5 and scale 0.25 give 2. A null scale
    // on either side gives 1 instead of a division by zero.
    _contentScaleRelativeCoefficient = isNullScale(defaultScale) || isNullScale(scale) ? 1.0 : defaultScale / scale;
    // Both fields are stored before either signal, so a slot reading one sees the matching other.
    Q_EMIT contentScaleChanged();
    Q_EMIT contentScaleRelativeCoefficientChanged();
}

// Caps and stores the scale but leaves minimum size and viewport stale. A caller that gets true
// has to refresh them, as setcontentScale does directly and removeInstance and
// _restoreSystemViewData do through _updateChildrenData.
bool SystemViewBaseResizableGroupInstance::_setcontentScale(double scale)
{
    scale = std::min(scale, 1.0);
    if (fuzzyEqual(scale, _contentScale))
        return false;
    _storeContentScale(scale);
    return true;
}

void SystemViewBaseResizableGroupInstance::setcontentScale(double scale)
{
    if (_setcontentScale(scale))
        _updateGeometryData(true);
}

bool SystemViewBaseResizableGroupInstance::_setMargin(double& field, double margin)
{
    margin = std::max(margin, 0.0);
    if (fuzzyEqual(margin, field))
        return false;
    field = margin;
    return true;
}

void SystemViewBaseResizableGroupInstance::setcontentTopMargin(double margin)
{
    if (!_setMargin(_contentTopMargin, margin))
        return;
    // Top and bottom margins go through this virtual hook so that a subclass can change how the
    // minimum height follows; left and right call _updateGeometryData directly. The signal comes
    // last, when the geometry data already match the new margin.
    _updateMinimumHeight();
    Q_EMIT contentTopMarginChanged();
}

void SystemViewBaseResizableGroupInstance::setcontentBottomMargin(double margin)
{
    if (!_setMargin(_contentBottomMargin, margin))
        return;
    _updateMinimumHeight();
    Q_EMIT contentBottomMarginChanged();
}

void SystemViewBaseResizableGroupInstance::setcontentLeftMargin(double margin)
{
    if (!_setMargin(_contentLeftMargin, margin))
        return;
    _updateGeometryData(true);
    Q_EMIT contentLeftMarginChanged();
}

void SystemViewBaseResizableGroupInstance::setcontentRightMargin(double margin)
{
    if (!_setMargin(_contentRightMargin, margin))
        return;
    _updateGeometryData(true);
    Q_EMIT contentRightMarginChanged();
}

// Stores the value without applying it; it takes effect at the next _updateGeometryData or
// _safeSetMinimumSize.
void SystemViewBaseResizableGroupInstance::_setGroupMinimumWidth(double value)
{
    _groupMinimumWidth = std::max(value, defaultGroupMinimumWidth());
}

void SystemViewBaseResizableGroupInstance::_setGroupMinimumHeight(double value)
{
    _groupMinimumHeight = std::max(value, defaultGroupMinimumHeight());
}

bool SystemViewBaseResizableGroupInstance::_safeSetMinimumSize(double width, double height)
{
    // Both setters run before the results are combined; inside the || a changed width would skip
    // the height.
    const bool widthChanged = _setMinimumWidth(std::max(width, _groupMinimumWidth));
    const bool heightChanged = _setMinimumHeight(std::max(height, _groupMinimumHeight));
    return widthChanged || heightChanged;
}

// --- Aspect ratios ------------------------------------------------------------------------------

void SystemViewBaseResizableGroupInstance::ensureAspectRatio(double aspectRatio)
{
    Q_ASSERT(aspectRatio > 0);
    double w = width();
    double h = height();
    if (std::isnan(w) || std::isnan(h))
        return;
    // Reaches the ratio by enlarging one side. From 250 by 100, ratio 3 gives 300 by 100 and ratio
    // 2 gives 250 by 125.
    if (!std::isnan(aspectRatio) && !isNullScale(w) && !isNullScale(h)) {
        if (aspectRatio > w / h)
            w = aspectRatio * h;
        else
            h = w / aspectRatio;
    }
    setsize(w, h);
}

void SystemViewBaseResizableGroupInstance::ensureContentAspectRatio(double aspectRatio)
{
    setsize(_fixSizeToPreserveContentAspectRatio(width(), height(), aspectRatio, true));
}

QSizeF SystemViewBaseResizableGroupInstance::_fixSizeToPreserveContentAspectRatio(double width, double height,
                                                                                  double aspectRatio,
                                                                                  bool enlarge) const
{
    Q_ASSERT(aspectRatio > 0);
    // The ratio applies to the area inside the margins, so margins come off first and go back on
    // afterwards. With margins of 5, 250 by 100 has an area of 240 by 90; enlarged to ratio 3 that
    // is 270 by 90, and the group becomes 280 by 100.
    const QSizeF content = _getContentAreaSizeForSize(width, height);
    if (isNullScale(content.width()) || isNullScale(content.height()) || std::isnan(content.width())
        || std::isnan(content.height()) || std::isnan(aspectRatio))
        return {width, height};
    return _getSizeForContentArea(
        _fixSizeToPreserveAspectRatio(content.width(), content.height(), aspectRatio, enlarge));
}

bool SystemViewBaseResizableGroupInstance::cornerResizingPreservesAspectRatio() const
{
    return canHaveInstances() && hasInstances();
}

// --- Children -----------------------------------------------------------------------------------

bool SystemViewBaseResizableGroupInstance::addInstance(SystemViewBaseInstance* instance)
{
    Q_ASSERT(instance);
    const QRectF before = geometry();
    // The base call comes first: while hasInstances() is false, _getContentAreaMinimumSize returns
    // 0 by 0 whatever the box holds.
    const bool added = SystemViewBaseGroupInstance::addInstance(instance);
    if (added)
        _updateChildrenData(instance, true);
    if (geometry() != before)
        _notifyGeometryChanged();
    return added;
}

bool SystemViewBaseResizableGroupInstance::addInstances(const QList<SystemViewBaseInstance*>& instances)
{
    if (instances.isEmpty())
        return false;
    const QRectF before = geometry();
    const bool added = SystemViewBaseGroupInstance::addInstances(instances);
    if (added)
        _updateChildrenData(instances, true);
    if (geometry() != before)
        _notifyGeometryChanged();
    return added;
}

bool SystemViewBaseResizableGroupInstance::removeInstance(SystemViewBaseInstance* instance, bool deleteIt)
{
    // The pointer must not be used after this call, since deleteIt is passed on with it.
    const bool removed = SystemViewBaseGroupInstance::removeInstance(instance, deleteIt);
    if (removed) {
        // An emptied group goes back to the default scale. The underscore setter is enough because
        // _updateChildrenData refreshes the geometry data next.
        if (!hasInstances())
            _setcontentScale(defaultContentScale());
        _updateChildrenData(true);
    }
    return removed;
}

void SystemViewBaseResizableGroupInstance::_subscribeToInstance(SystemViewBaseInstance* instance)
{
    Q_ASSERT(instance);
    SystemViewBaseGroupInstance::_subscribeToInstance(instance);
    // Qt::UniqueConnection keeps a repeated subscription from running the slots twice per signal.
    // A connection added here needs its counterpart in _unsubscribeToInstance.
    connect(instance, &SystemViewBaseInstance::geometryChangesStarted, this,
            &SystemViewBaseResizableGroupInstance::_onChildGeometryChangesStarted, Qt::UniqueConnection);
    connect(instance, &SystemViewBaseInstance::geometryChanged, this,
            &SystemViewBaseResizableGroupInstance::_onChildGeometryChanged, Qt::UniqueConnection);
    connect(instance, &SystemViewBaseInstance::geometryChangesFinished, this,
            &SystemViewBaseResizableGroupInstance::_onChildGeometryChangesFinished, Qt::UniqueConnection);
}

void SystemViewBaseResizableGroupInstance::_unsubscribeToInstance(SystemViewBaseInstance* instance)
{
    Q_ASSERT(instance);
    SystemViewBaseGroupInstance::_unsubscribeToInstance(instance);
    disconnect(instance, &SystemViewBaseInstance::geometryChangesStarted, this,
               &SystemViewBaseResizableGroupInstance::_onChildGeometryChangesStarted);
    disconnect(instance, &SystemViewBaseInstance::geometryChanged, this,
               &SystemViewBaseResizableGroupInstance::_onChildGeometryChanged);
    disconnect(instance, &SystemViewBaseInstance::geometryChangesFinished, this,
               &SystemViewBaseResizableGroupInstance::_onChildGeometryChangesFinished);
}

// --- Restore and JSON ---------------------------------------------------------------------------

bool SystemViewBaseResizableGroupInstance::_restoreSystemViewData(const QRectF& rect, double z, double contentScale)
{
    if (!std::isnan(z) && !fuzzyEqual(z, this->z()))
        setz(z);
    const bool changed = _setGeometry(rect.x(), rect.y(), rect.width(), rect.height());
    bool update = changed;
    // The underscore setter avoids a separate refresh, so rectangle and scale share the one below.
    // The return value reports the rectangle alone.
    if (!std::isnan(contentScale) && _setcontentScale(contentScale))
        update = true;
    if (update) {
        // Has to precede the size checks, because it brings the minimum size in line with the new
        // scale and the children.
        _updateChildrenData(true);
        // A size below what the content needs (a rectangle asked for rather than one the group
        // had) is raised to it, as every other way of sizing the group does.
        _checkWidth();
        _checkHeight();
    }
    return changed;
}

QJsonObject SystemViewBaseResizableGroupInstance::exportToJsonObject(bool withChildren) const
{
    QJsonObject json = SystemViewBaseGroupInstance::exportToJsonObject(withChildren);
    // The visible extent is written in content units, from which initFromJsonObject can derive the
    // scale for the area it finds.
    if (hasInstances() && canHaveInstances()) {
        QJsonObject viewport;
        viewport.insert(JSON_KEY_CHILDREN_VIEWPORT_WIDTH, _childrenViewport.width());
        viewport.insert(JSON_KEY_CHILDREN_VIEWPORT_HEIGHT, _childrenViewport.height());
        json.insert(JSON_KEY_CHILDREN_VIEWPORT, viewport);
    }
    return json;
}

void SystemViewBaseResizableGroupInstance::initFromJsonObject(const QJsonObject& json,
                                                              QList<JsonDocumentError>* errors, const QString& path)
{
    SystemViewBaseInstance::initFromJsonObject(json, errors, path);
    // Brings the minimum size up to date before the content area is measured below.
    _updateGeometryData(true);
    const QJsonValue value = json.value(JSON_KEY_CHILDREN_VIEWPORT);
    if (!value.isObject())
        return;
    const QJsonObject viewport = value.toObject();
    // A missing or non-numeric side reads as 0, which leaves the scale as it is.
    const double viewportWidth = viewport.contains(JSON_KEY_CHILDREN_VIEWPORT_WIDTH)
                                     ? std::max(0.0, viewport.value(JSON_KEY_CHILDREN_VIEWPORT_WIDTH).toDouble())
                                     : 0.0;
    const double viewportHeight = viewport.contains(JSON_KEY_CHILDREN_VIEWPORT_HEIGHT)
                                      ? viewport.value(JSON_KEY_CHILDREN_VIEWPORT_HEIGHT).toDouble()
                                      : 0.0;
    if (isNullScale(viewportWidth) || isNullScale(std::max(viewportHeight, 0.0)))
        return;
    const QSizeF area = _getContentAreaSize();
    // The smaller quotient makes the whole saved viewport fit. An area of 240 by 90 and a viewport
    // of 480 by 300 give 0.5 and 0.3; at 0.3 the group shows 800 by 300. A viewport smaller than
    // the area would give more than 1, which the setter caps.
    setcontentScale(std::min(area.width() / viewportWidth, area.height() / viewportHeight));
}
