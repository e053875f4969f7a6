// Growth of a resizable group while its children move, adding at a point, handle resizing and
// fitting to content.
#include <algorithm>
#include <cmath>

#include "document/system/systemviewbaseresizablegroupinstance.h"

namespace {
// NaN compares unequal to everything, itself included, so it has to be tested with isnan, not with
// ==. It is passed here in place of a coordinate that does not change and of a maximum that no
// longer applies.
constexpr double NOT_SET = std::numeric_limits<double>::quiet_NaN();

// An absolute tolerance: qFuzzyIsNull accepts values up to 1e-12 for doubles, so rounding residue
// counts as no movement.
bool isNullAmount(double value)
{
    return qFuzzyIsNull(value);
}

bool isCornerOrigin(QQuickItem::TransformOrigin origin)
{
    return origin == QQuickItem::TopLeft || origin == QQuickItem::TopRight || origin == QQuickItem::BottomLeft
           || origin == QQuickItem::BottomRight;
}

// Stores a new position directly: xChanged / yChanged only, no geometry notification.
void storePosition(SystemViewBaseInstance* child, double x, double y)
{
    child->_setPosition(x, y);
}
} // namespace

// Works with the ratio taken when the gesture started, not with the current one, so corrections
// made over many reports do not build on each other. When the ratio is not preserved, the size
// comes back unchanged.
QSizeF SystemViewBaseResizableGroupInstance::_keepChildChangeAspectRatio(double width, double height) const
{
    if (!otherResizingPreservesAspectRatio())
        return {width, height};
    return _fixSizeToPreserveAspectRatio(width, height, _aspectRatioAtChildChangeStart, true);
}

// The offsets are in content units, so callers divide by the scale first if they start from group
// units. Each axis is tested on its own: for dx = 5 and dy = 0 only x is rewritten and y is passed
// as NOT_SET. Callers keep _updatingChildren set around the call.
void SystemViewBaseResizableGroupInstance::_moveChildrenBy(double dx, double dy)
{
    const bool moveX = !isNullAmount(dx);
    const bool moveY = !isNullAmount(dy);
    if (!moveX && !moveY)
        return;
    for (SystemViewBaseInstance* child : instances()) {
        if (!child)
            continue;
        const QRectF rect = child->geometry();
        storePosition(child, moveX ? rect.x() + dx : NOT_SET, moveY ? rect.y() + dy : NOT_SET);
    }
}

void SystemViewBaseResizableGroupInstance::_notifyIfSizeChanged(bool changed)
{
    if (changed)
        _notifyGeometryChanged();
}

// --- Child changes ------------------------------------------------------------------------------

void SystemViewBaseResizableGroupInstance::_onChildGeometryChangesStarted()
{
    // The reference values for all reports up to the finish. Shrinking back is measured against
    // them, so a report sent without this call would be compared with a cleared state.
    _changedDuringChildChange = false;
    _viewportAtChildChangeStart = _childrenViewport;
    _contentShiftDuringChildChange = QPointF(0, 0);
    // A group with no width or no height has no usable ratio; 1.0 avoids dividing by zero. 400 x
    // 200 gives 2.
    _aspectRatioAtChildChangeStart = isNullAmount(width()) || isNullAmount(height()) ? 1.0 : width() / height();
    Q_EMIT geometryChangesStarted();
}

void SystemViewBaseResizableGroupInstance::_onChildGeometryChangesFinished()
{
    // The reset comes before the signal: a listener that starts another change from it would
    // otherwise have its fresh snapshot wiped.
    _changedDuringChildChange = false;
    _viewportAtChildChangeStart = QRectF(0, 0, 0, 0);
    _contentShiftDuringChildChange = QPointF(0, 0);
    Q_EMIT geometryChangesFinished();
}

// Takes back, on one axis, growth that the content no longer needs while the child still overruns
// the other axis. Growth at the near edge (left or top) has left a content shift and is undone by
// moving children and group in opposite directions; growth at the far edge only needs a smaller
// size. Expects _updatingChildren to be set and _instancesBoundingBox to be up to date, with
// boxOnEntry holding the box from before the report.
void SystemViewBaseResizableGroupInstance::_shrinkBackAxis(bool horizontal, const QRectF& boxOnEntry)
{
    const QRectF& box = _instancesBoundingBox;
    const QRectF& viewport = _childrenViewport;
    const QRectF& viewportAtStart = _viewportAtChildChangeStart;
    const double s = _contentScale;
    // The edges are copied as numbers because box refers to the member, which is translated
    // further down.
    const double boxStart = horizontal ? box.x() : box.y();
    const double boxEnd = horizontal ? box.right() : box.bottom();
    const double entryStart = horizontal ? boxOnEntry.x() : boxOnEntry.y();
    const double entryEnd = horizontal ? boxOnEntry.right() : boxOnEntry.bottom();
    // Goes on only if the content has withdrawn from at least one end of its earlier extent.
    if (!(entryStart < boxStart || boxEnd < entryEnd))
        return;
    const double shift = horizontal ? _contentShiftDuringChildChange.x() : _contentShiftDuringChildChange.y();
    double childMove = 0;
    double groupMove = 0;
    double reduction = 0;
    if (!isNullAmount(shift)) {
        // Never more than was shifted in this gesture, nor more than the free space before the
        // content. With a shift of 30, a box starting at 20 and a scale of 0.5, the amount is 20:
        // children move by -20, the group moves by 10 and loses 10 in size.
        const double amount = std::max(0.0, std::min(shift, boxStart));
        if (isNullAmount(amount))
            return;
        childMove = -amount;
        groupMove = s * amount;
        reduction = s * amount;
    } else {
        const double extentAtStart = horizontal ? viewportAtStart.width() : viewportAtStart.height();
        const double extent = horizontal ? viewport.width() : viewport.height();
        if (!(extentAtStart < extent))
            return;
        // The size never falls below that of the gesture's start or cuts into the content. From
        // 200 at the start, 260 now and a box ending at 230, 30 units can go, which is 15 at a
        // scale of 0.5.
        const double amount = extent - std::max(extentAtStart, boxEnd);
        if (!(amount > 0) || isNullAmount(amount))
            return;
        reduction = s * amount;
    }
    const QRectF rect = geometry();
    QSizeF size = horizontal ? QSizeF(rect.width() - reduction, rect.height())
                             : QSizeF(rect.width(), rect.height() - reduction);
    if (!isNullAmount(reduction))
        size = _keepChildChangeAspectRatio(size.width(), size.height());
    if (horizontal)
        _setGeometry(rect.x() + groupMove, rect.y(), size.width(), size.height());
    else
        _setGeometry(rect.x(), rect.y() + groupMove, size.width(), size.height());
    // The children's step back cancels the group's step forward, so they stay in place on the
    // screen. The remaining shift and the stored box are adjusted by the same amount, or the next
    // report would take the same growth back twice.
    if (!isNullAmount(childMove)) {
        if (horizontal) {
            _moveChildrenBy(childMove, 0);
            _contentShiftDuringChildChange.rx() += childMove;
            _instancesBoundingBox.translate(childMove, 0);
        } else {
            _moveChildrenBy(0, childMove);
            _contentShiftDuringChildChange.ry() += childMove;
            _instancesBoundingBox.translate(0, childMove);
        }
    }
    _updateGeometryData(false);
}

// Handles one report of a child's rectangle r, given in content coordinates like
// _childrenViewport. Inside the viewport, earlier growth of this gesture may be undone on both
// axes; outside, the group grows and may shrink on the axis that did not grow. Children are
// repositioned silently along the way, and listeners get at most one geometryChanged from here, at
// the end.
void SystemViewBaseResizableGroupInstance::_onChildGeometryChanged(const QRectF& r)
{
    // Reports that arrive while this class is moving children itself are dropped, which prevents
    // recursion.
    if (_updatingChildren)
        return;
    _updatingChildren = true;
    const QRectF geometryOnEntry = geometry();
    const QRectF boxOnEntry = _instancesBoundingBox;
    const double s = _contentScale;

    // QRectF::contains is false for a rectangle without width or height, so an empty child takes
    // the other branch even when it lies within the viewport.
    if (_childrenViewport.contains(r)) {
        // The child is back inside: shrink back as far as the content and the gesture's start allow.
        const bool grew = _changedDuringChildChange;
        _updateChildrenData(false);
        const QRectF box = _instancesBoundingBox;
        // If the new box covers the old one, the content has not withdrawn anywhere and there is
        // nothing to take back.
        const bool entryInside = box.x() <= boxOnEntry.x() && box.y() <= boxOnEntry.y()
                                 && boxOnEntry.right() <= box.right() && boxOnEntry.bottom() <= box.bottom();
        if (grew && !entryInside) {
            const QRectF viewport = _childrenViewport;
            const QRectF& viewportAtStart = _viewportAtChildChangeStart;
            const QPointF shift = _contentShiftDuringChildChange;
            double childMove[2] = {0, 0};
            double groupMove[2] = {0, 0};
            double reduction[2] = {0, 0};
            // The same rules as in _shrinkBackAxis, but collected for both axes first so that the
            // group's geometry is set once. With a shift of (30, 0), a box starting at x = 12 and
            // a scale of 1, x gives back 12 and keeps a shift of 18 for later reports, while y is
            // judged by its far edge.
            for (int axis = 0; axis < 2; ++axis) {
                const bool horizontal = axis == 0;
                const double axisShift = horizontal ? shift.x() : shift.y();
                if (!isNullAmount(axisShift)) {
                    const double amount = std::max(0.0, std::min(axisShift, horizontal ? box.x() : box.y()));
                    childMove[axis] = -amount;
                    groupMove[axis] = s * amount;
                    reduction[axis] = s * amount;
                } else {
                    const double extentAtStart = horizontal ? viewportAtStart.width() : viewportAtStart.height();
                    const double extent = horizontal ? viewport.width() : viewport.height();
                    const double boxEnd = horizontal ? box.right() : box.bottom();
                    if (extentAtStart < extent)
                        reduction[axis] = s * std::max(0.0, extent - std::max(extentAtStart, boxEnd));
                }
            }
            const bool nothing = isNullAmount(childMove[0]) && isNullAmount(childMove[1]) && isNullAmount(groupMove[0])
                                 && isNullAmount(groupMove[1]) && isNullAmount(reduction[0]) && isNullAmount(reduction[1]);
            if (!nothing) {
                const QRectF rect = geometry();
                QSizeF size(rect.width() - reduction[0], rect.height() - reduction[1]);
                if (!isNullAmount(reduction[0]) || !isNullAmount(reduction[1]))
                    size = _keepChildChangeAspectRatio(size.width(), size.height());
                _setGeometry(rect.x() + groupMove[0], rect.y() + groupMove[1], size.width(), size.height());
                if (!isNullAmount(childMove[0]) || !isNullAmount(childMove[1])) {
                    _moveChildrenBy(childMove[0], childMove[1]);
                    _contentShiftDuringChildChange += QPointF(childMove[0], childMove[1]);
                    _instancesBoundingBox.translate(childMove[0], childMove[1]);
                }
                _updateGeometryData(false);
                // Back at the starting size with no shift left, nothing of the gesture's growth
                // remains. Clearing the flag lets later inside reports skip the shrinking.
                if (_childrenViewport == _viewportAtChildChangeStart && isNullAmount(_contentShiftDuringChildChange.x())
                    && isNullAmount(_contentShiftDuringChildChange.y()))
                    _changedDuringChildChange = false;
            }
        }
    } else {
        // The child reaches beyond the viewport: grow.
        const QRectF viewport = _childrenViewport;
        bool grewHorizontally;
        bool grewVertically;
        // Content coordinates start at 0, so growing to the left or top means moving the group
        // back and the children forward by the same distance on the screen. For r.x() = -40 and a
        // scale of 0.5, dx is -20, the group gets 20 wider and all children shift by 40, which
        // puts this child at 0.
        if (r.x() < 0 || r.y() < 0) {
            double dx = r.x() < 0 ? s * r.x() : 0;
            double dy = r.y() < 0 ? s * r.y() : 0;
            QPointF shift(std::max(0.0, -r.x()), std::max(0.0, -r.y()));
            QSizeF size(width() - dx, height() - dy);
            grewHorizontally = r.x() < 0 || viewport.right() < r.right();
            grewVertically = r.y() < 0 || viewport.bottom() < r.bottom();
            // Size added only for the ratio goes to the edge that is already moving: with a
            // negative r.x() it widens the left side and adds to the shift, otherwise the right
            // edge takes it. The second case marks the axis as grown, so the shrinking below does
            // not remove it at once.
            if (otherResizingPreservesAspectRatio()) {
                const QSizeF enlarged = _keepChildChangeAspectRatio(size.width(), size.height());
                const double extraWidth = enlarged.width() - size.width();
                const double extraHeight = enlarged.height() - size.height();
                if (!isNullAmount(extraWidth)) {
                    if (r.x() < 0) {
                        dx -= extraWidth;
                        // The shift is in content units, hence the division, which a zero scale
                        // would break.
                        if (!isNullAmount(s))
                            shift.rx() += extraWidth / s;
                    } else {
                        grewHorizontally = true;
                    }
                }
                if (!isNullAmount(extraHeight)) {
                    if (r.y() < 0) {
                        dy -= extraHeight;
                        if (!isNullAmount(s))
                            shift.ry() += extraHeight / s;
                    } else {
                        grewVertically = true;
                    }
                }
                size = enlarged;
            }
            // Summed over the gesture, so that later reports know how much near-edge growth can be
            // undone.
            _contentShiftDuringChildChange += shift;
            const QRectF rect = geometry();
            _setGeometry(rect.x() + dx, rect.y() + dy, size.width(), size.height());
            _moveChildrenBy(shift.x(), shift.y());
        } else {
            // An overrun at the right or bottom needs neither a shift nor a move of the group, so
            // no geometry is set here and the rest is left to _updateChildrenData.
            grewHorizontally = viewport.right() < r.right();
            grewVertically = viewport.bottom() < r.bottom();
        }
        _updateChildrenData(false);
        // True only if an earlier report of this gesture already grew the group; the first one has
        // nothing to take back. That is why the flag is set after this check.
        if (_changedDuringChildChange) {
            // At most one axis shrinks back per report.
            if (!grewHorizontally)
                _shrinkBackAxis(true, boxOnEntry);
            else if (!grewVertically)
                _shrinkBackAxis(false, boxOnEntry);
        }
        _changedDuringChildChange = true;
    }

    // Released before the signal, so that child changes made by a listener are handled and not
    // dropped.
    _updatingChildren = false;
    if (geometry() != geometryOnEntry)
        Q_EMIT geometryChanged(geometry());
}

// --- Adding at a point --------------------------------------------------------------------------

bool SystemViewBaseResizableGroupInstance::addInstanceAt(SystemViewBaseInstance* instance, const QPointF& point)
{
    if (!SystemViewBaseGroupInstance::addInstance(instance))
        return false;
    // The position is stored silently and then reported as a complete gesture of its own, which
    // makes the group grow around the new child. For a mapped point of (-30, 10) and no fixed
    // ratio, the children shift by 30 and the instance ends up at x = 0.
    const QPointF c = mapToContent(point);
    const QRectF rect = instance->geometry();
    storePosition(instance, std::abs(c.x() - rect.x()) > 1e-12 ? c.x() : NOT_SET,
                  std::abs(c.y() - rect.y()) > 1e-12 ? c.y() : NOT_SET);
    _onChildGeometryChangesStarted();
    _onChildGeometryChanged(QRectF(c.x(), c.y(), instance->width(), instance->height()));
    _onChildGeometryChangesFinished();
    return true;
}

// Moves the instances as one block, with the top left of their common box at the point, so their
// layout among themselves is kept. For a box at (50, 20) and a target of (10, 20), each x changes
// by -40 and y is left alone. Returns false, with no position changed here, for an empty list or
// when the base class refuses them.
bool SystemViewBaseResizableGroupInstance::addInstancesAt(const QList<SystemViewBaseInstance*>& instances,
                                                          const QPointF& point)
{
    if (instances.isEmpty() || !SystemViewBaseGroupInstance::addInstances(instances))
        return false;
    const QPointF c = mapToContent(point);
    const QRectF box = computeBoundingBox(instances);
    const QPointF d = c - box.topLeft();
    if (!isNullAmount(d.x()) || !isNullAmount(d.y())) {
        for (SystemViewBaseInstance* instance : instances) {
            Q_ASSERT(instance);
            const QRectF rect = instance->geometry();
            storePosition(instance, isNullAmount(d.x()) ? NOT_SET : rect.x() + d.x(),
                          isNullAmount(d.y()) ? NOT_SET : rect.y() + d.y());
        }
    }
    _onChildGeometryChangesStarted();
    // One report for the whole block. The box was computed before the move, but its size still
    // holds because all instances moved by the same offset.
    _onChildGeometryChanged(QRectF(c.x(), c.y(), box.width(), box.height()));
    _onChildGeometryChangesFinished();
    return true;
}

// --- Handle resizing ----------------------------------------------------------------------------

void SystemViewBaseResizableGroupInstance::_startResize(QQuickItem::TransformOrigin origin)
{
    const QRectF viewport = _childrenViewport;
    const QRectF box = _instancesBoundingBox;
    const double s = _contentScale;
    // Corners scale the content, so they record the reference size and scale that _resize computes
    // from. Edges keep the scale and only need a limit that protects the children.
    if (isCornerOrigin(origin)) {
        _contentAreaSizeAtResizeStart = _getContentAreaSize();
        _contentScaleAtResizeStart = s;
        // The height is the divisor of the ratio, so an area without height is resized freely.
        if (!isNullAmount(_contentAreaSizeAtResizeStart.height()) && cornerResizingPreservesAspectRatio()) {
            _preservesContentAspectRatio = true;
            _contentAspectRatio = _contentAreaSizeAtResizeStart.width() / _contentAreaSizeAtResizeStart.height();
            setminimumSize(_fixSizeToPreserveContentAspectRatio(_groupMinimumWidth, _groupMinimumHeight,
                                                                _contentAspectRatio, true));
            if (hasInstances()) {
                Q_ASSERT(!isNullAmount(_contentScaleAtResizeStart));
                // The size at which the content scale would reach 1.
                if (!isNullAmount(_contentScaleAtResizeStart)) {
                    // _resize caps the scale at 1, so a larger group would only gain empty space.
                    // An area 300 wide at a scale of 0.5 allows 600 plus the side margins.
                    setmaximumSize(
                        std::max(0.0, _contentAreaSizeAtResizeStart.width() / _contentScaleAtResizeStart)
                            + _contentLeftMargin + _contentRightMargin,
                        std::max(0.0, _contentAreaSizeAtResizeStart.height() / _contentScaleAtResizeStart)
                            + _contentTopMargin + _contentBottomMargin);
                }
            }
        } else {
            _preservesContentAspectRatio = false;
            setminimumSize(_groupMinimumWidth, _groupMinimumHeight);
        }
        return;
    }
    // The moving edge may come as far as the first child but not past it. For a viewport 200 high,
    // a box starting at 50, a scale of 0.5 and margins of 10 each, the minimum is 150 * 0.5 + 20 =
    // 95, unless the group's own minimum is larger.
    if (origin == QQuickItem::Top) {
        if (hasInstances()) {
            _notifyIfSizeChanged(_setMinimumHeight(
                std::max(_groupMinimumHeight, std::max(0.0, (viewport.height() - box.y()) * s) + _contentTopMargin
                                                  + _contentBottomMargin)));
        } else {
            _setMinimumHeight(_groupMinimumHeight);
        }
    } else if (origin == QQuickItem::Left) {
        const double minimum = hasInstances() ? std::max(_groupMinimumWidth,
                                                         std::max(0.0, (viewport.width() - box.x()) * s)
                                                             + _contentLeftMargin + _contentRightMargin)
                                              : _groupMinimumWidth;
        _notifyIfSizeChanged(_setMinimumWidth(minimum));
    }
}

// One step of a handle drag. Corner steps need _startResize first: after a finish the reference
// size is -1 x -1, which would turn the scale negative.
void SystemViewBaseResizableGroupInstance::_resize(QQuickItem::TransformOrigin origin, double x, double y,
                                                   double width, double height)
{
    if (isCornerOrigin(origin)) {
        if (_preservesContentAspectRatio) {
            const QSizeF kept = _fixSizeToPreserveContentAspectRatio(width, height, _contentAspectRatio, false);
            // If 300 is asked for at x = 100 with the left corner and 280 is kept, x becomes 120
            // and the right edge stays at 400.
            if (!fuzzyEqual(kept.width(), width) || !fuzzyEqual(kept.height(), height)) {
                // The opposite corner stays where it is.
                if (origin == QQuickItem::TopLeft || origin == QQuickItem::BottomLeft)
                    x += width - kept.width();
                if (origin == QQuickItem::TopLeft || origin == QQuickItem::TopRight)
                    y += height - kept.height();
                width = kept.width();
                height = kept.height();
            }
        }
        _setGeometry(x, y, width, height);
        if (!hasInstances())
            return;
        const QSizeF area = _getContentAreaSize();
        // Read after _setGeometry, so the area is the new one. Its lower bound of 1 keeps the
        // scale above zero in a group squeezed down to its margins.
        const double widthFactor = isNullAmount(_contentAreaSizeAtResizeStart.width())
                                       ? 1.0
                                       : std::max(1.0, area.width()) / _contentAreaSizeAtResizeStart.width();
        const double heightFactor = isNullAmount(_contentAreaSizeAtResizeStart.height())
                                        ? 1.0
                                        : std::max(1.0, area.height()) / _contentAreaSizeAtResizeStart.height();
        // Derived from the values at the start, not from the previous step, so rounding does not
        // add up during a drag. The tighter axis decides: from 400 x 200 at a scale of 0.5 to 600
        // x 250, the factors are 1.5 and 1.25 and the scale becomes 0.625.
        const double scale = std::min(std::min(widthFactor, heightFactor) * _contentScaleAtResizeStart, 1.0);
        // The children viewport follows at the finish.
        if (!fuzzyEqual(scale, _contentScale))
            _storeContentScale(scale);
        return;
    }
    switch (origin) {
    case QQuickItem::Top:
    case QQuickItem::Left: {
        const double s = _contentScale;
        if (hasInstances() && !isNullAmount(s)) {
            // The content stays where it is on the screen while the edge moves.
            _updatingChildren = true;
            const bool top = origin == QQuickItem::Top;
            // Must be computed before _setGeometry replaces the old position. If the top edge goes
            // from 100 to 80 at a scale of 0.5, the children move down by 40 content units, which
            // is the 20 that the edge moved up.
            const double delta = top ? (geometry().y() - y) / s : (geometry().x() - x) / s;
            for (SystemViewBaseInstance* child : instances()) {
                if (!child)
                    continue;
                const QRectF rect = child->geometry();
                storePosition(child, top ? NOT_SET : rect.x() + delta, top ? rect.y() + delta : NOT_SET);
            }
            _updatingChildren = false;
        }
        _setGeometry(x, y, width, height);
        break;
    }
    // Children are placed relative to the top left, which does not move here, so they need no
    // correction.
    case QQuickItem::Right:
    case QQuickItem::Bottom:
        _setGeometry(x, y, width, height);
        break;
    default:
        break;
    }
}

void SystemViewBaseResizableGroupInstance::_finishResize(QQuickItem::TransformOrigin origin)
{
    // The upper limits belong to a single corner drag and are lifted for every origin.
    _notifyIfSizeChanged(_setMaximumWidth(NOT_SET));
    _notifyIfSizeChanged(_setMaximumHeight(NOT_SET));
    if (isCornerOrigin(origin)) {
        _contentAreaSizeAtResizeStart = QSizeF(-1, -1);
        _contentScaleAtResizeStart = 1;
        _preservesContentAspectRatio = false;
        _updateGeometryData(false);
        return;
    }
    // Top and left have moved the children in their own coordinates, so the children's data is
    // refreshed; right and bottom changed only the group.
    switch (origin) {
    case QQuickItem::Top:
    case QQuickItem::Left:
        _updateChildrenData(false);
        break;
    case QQuickItem::Right:
    case QQuickItem::Bottom:
        _updateGeometryData(false);
        break;
    default:
        break;
    }
}

// --- Fitting to content -------------------------------------------------------------------------

bool SystemViewBaseResizableGroupInstance::_fitToContent()
{
    // Returns false if the group already fits and nothing was touched. True means the fitting ran,
    // not that the size differs: a group held at its minimum with spare space also gets there.
    const QRectF rect = geometry();
    if (!hasInstances()) {
        QSizeF target(_groupMinimumWidth, _groupMinimumHeight);
        if (otherResizingPreservesAspectRatio())
            target = _fixSizeToPreserveCurrentAspectRatio(target.width(), target.height(), true);
        // 300 x 200 with a target of 200 x 100 gives 100 x 100, so the group moves by 50 on both
        // axes. A group below the target gets negative values and grows around its centre in the
        // same way.
        const QSizeF d = rect.size() - target;
        if (isNullAmount(d.width()) && isNullAmount(d.height()))
            return false;
        // The group shrinks towards its centre.
        _setGeometry(isNullAmount(d.width()) ? rect.x() : rect.x() + d.width() / 2,
                     isNullAmount(d.height()) ? rect.y() : rect.y() + d.height() / 2, target.width(), target.height());
    } else {
        const QRectF box = _instancesBoundingBox;
        const QRectF viewport = _childrenViewport;
        const double s = _contentScale;
        const double rightGap = viewport.right() - box.right();
        const double bottomGap = viewport.bottom() - box.bottom();
        if (isNullAmount(box.x()) && isNullAmount(box.y()) && isNullAmount(rightGap) && isNullAmount(bottomGap))
            return false;
        // The near gap moves the group and both gaps reduce its size. At a scale of 0.5, with a
        // viewport 200 wide and a box from 20 to 160, dx is 10 and dw is -10 - 20 = -30. Content
        // that overruns an edge gives a negative gap and enlarges the group.
        const double dx = isNullAmount(box.x()) ? 0 : s * box.x();
        const double dy = isNullAmount(box.y()) ? 0 : s * box.y();
        double dw = -dx - (isNullAmount(rightGap) ? 0 : s * rightGap);
        double dh = -dy - (isNullAmount(bottomGap) ? 0 : s * bottomGap);
        // The minimum is enforced before the ratio, which then works on a size that is already
        // allowed.
        if (rect.width() + dw < _groupMinimumWidth)
            dw = _groupMinimumWidth - rect.width();
        if (rect.height() + dh < _groupMinimumHeight)
            dh = _groupMinimumHeight - rect.height();
        QSizeF size(rect.width() + dw, rect.height() + dh);
        if (otherResizingPreservesAspectRatio() && (!isNullAmount(dw) || !isNullAmount(dh)))
            size = _fixSizeToPreserveCurrentAspectRatio(size.width(), size.height(), true);
        // Brings the content to the origin, while the group moves by the same distance on the
        // screen, so the children do not appear to jump.
        if (!isNullAmount(box.x()) || !isNullAmount(box.y())) {
            _updatingChildren = true;
            _moveChildrenBy(-box.x(), -box.y());
            _updatingChildren = false;
        }
        _setGeometry(rect.x() + dx, rect.y() + dy, size.width(), size.height());
        // Keeps the stored box in step with the silent move above before the geometry data is
        // updated.
        _instancesBoundingBox.moveTopLeft(QPointF(0, 0));
    }
    _updateGeometryData(true);
    return true;
}
