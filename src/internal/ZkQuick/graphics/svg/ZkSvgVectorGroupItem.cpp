/*
 * Splits a container into an outer item, which its parent positions, and an inner content item
 * that holds the children, and answers hit tests through both. Settings made on the outer item are
 * passed to the content item and from there to the children. contains() works from the box and
 * stroke width that _completeInit() stored, so that call has to come after the children are added
 * and sized; a later change to a child does not update them.
 */
#include "ZkSvgVectorGroupItem.h"

#include <cmath>
#include <limits>

namespace {

// Far edge of a span measured from the origin: x 10 and width 20 give 30, while x -30 and width 20
// give 0 because a size cannot be negative. A non-finite sum also gives 0.
double nonNegativeSum(double a, double b)
{
    const double sum = a + b;
    return std::isfinite(sum) ? std::max(sum, 0.0) : 0.0;
}

// The rectangle spanned by the children's positions and sizes, as QQuickItem::childrenRect()
// gives it, computed once: childrenRect() would follow every later change of every child, which
// makes removing n children cost n^2.
QRectF childrenBox(const QQuickItem* item)
{
    const QList<QQuickItem*> children = item->childItems();
    if (children.isEmpty())
        return QRectF();
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    // The right and bottom edges start at -max(), since min() of a double is the smallest positive
    // number and would hide children lying wholly at negative coordinates.
    double right = -std::numeric_limits<double>::max();
    double bottom = -std::numeric_limits<double>::max();
    for (const QQuickItem* child : children) {
        left = std::min(left, child->x());
        top = std::min(top, child->y());
        right = std::max(right, child->x() + child->width());
        bottom = std::max(bottom, child->y() + child->height());
    }
    return QRectF(left, top, right - left, bottom - top);
}

} // namespace

ZkSvgVectorGroupContentItem::ZkSvgVectorGroupContentItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    connect(this, &QQuickItem::antialiasingChanged, this, &ZkSvgVectorGroupContentItem::_onAntialiasingChanged);
}

void ZkSvgVectorGroupContentItem::setuseAdvancedContains(bool value)
{
    if (value == _useAdvancedContains)
        return;
    _useAdvancedContains = value;
    _onUseAdvancedContainsChanged();
    Q_EMIT useAdvancedContainsChanged();
}

void ZkSvgVectorGroupContentItem::sethitTestAreaMargin(double value)
{
    value = std::max(value, 0.0);
    // Against 0, qFuzzyCompare() matches nothing but 0 itself, so even a tiny first margin is
    // taken over.
    if (qFuzzyCompare(value, _hitTestAreaMargin))
        return;
    _hitTestAreaMargin = value;
    _onHitTestAreaMarginChanged();
    Q_EMIT hitTestAreaMarginChanged();
}

void ZkSvgVectorGroupContentItem::_onUseAdvancedContainsChanged()
{
    const QList<QQuickItem*> children = childItems();
    for (QQuickItem* child : children) {
        if (auto* vector = qobject_cast<ZkSvgVectorInterface*>(child))
            vector->setuseAdvancedContains(_useAdvancedContains);
    }
}

void ZkSvgVectorGroupContentItem::_onHitTestAreaMarginChanged()
{
    const QList<QQuickItem*> children = childItems();
    for (QQuickItem* child : children) {
        if (auto* vector = qobject_cast<ZkSvgVectorInterface*>(child))
            vector->sethitTestAreaMargin(_hitTestAreaMargin);
    }
}

void ZkSvgVectorGroupContentItem::_onAntialiasingChanged()
{
    const QList<QQuickItem*> children = childItems();
    for (QQuickItem* child : children) {
        if (auto* shape = qobject_cast<ZkSvgVectorShapeItem*>(child))
            shape->setAntialiasing(antialiasing());
    }
}

void ZkSvgVectorGroupContentItem::_completeInit(double maxStrokeWidth)
{
    _maxStrokeWidth = maxStrokeWidth;
    const QRectF r = childrenBox(this);
    // The implicit size runs from the origin to the far edge of the children, so a box at x 10
    // with width 20 gives 30: the gap before the children counts too.
    setImplicitSize(nonNegativeSum(r.x(), r.width()), nonNegativeSum(r.y(), r.height()));
    _contentBoundingBox = r;
}

bool ZkSvgVectorGroupContentItem::contains(const QPointF& point) const
{
    if (!clip() && !_useAdvancedContains)
        return QQuickItem::contains(point);
    // Half of a stroke lies outside the outline it follows, so a stroke of 4 with a margin of 3
    // widens the box by 5 on each side.
    const double e = _maxStrokeWidth * 0.5 + _hitTestAreaMargin;
    const QList<QQuickItem*> children = childItems();
    const QRectF& box = _contentBoundingBox;
    if (children.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return false;
    if (point.x() < box.x() - e || point.x() > box.x() + box.width() + e || point.y() < box.y() - e
        || point.y() > box.y() + box.height() + e)
        return false;
    // One hit is enough, so the order of the children does not matter. mapToItem() takes in the
    // child's position and transforms, which lets the child test the point in its own coordinates.
    for (QQuickItem* child : children) {
        if (child->isVisible() && child->contains(mapToItem(child, point)))
            return true;
    }
    return false;
}

ZkSvgVectorGroupItem::ZkSvgVectorGroupItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    connect(this, &QQuickItem::antialiasingChanged, this, &ZkSvgVectorGroupItem::_onAntialiasingChanged);
    _contentItem = new ZkSvgVectorGroupContentItem(this);
    _contentItem->setTransformOrigin(QQuickItem::TopLeft);
    connect(_contentItem, &QObject::destroyed, this, &ZkSvgVectorGroupItem::_oncontentItemDestroyed);
    Q_EMIT contentItemChanged();
}

void ZkSvgVectorGroupItem::_oncontentItemDestroyed(QObject*)
{
    _contentItem = nullptr;
    Q_EMIT contentItemChanged();
}

void ZkSvgVectorGroupItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // The content item arrives here too, while the constructor is still creating it and
    // _contentItem is null; that null test keeps it a direct child of the group.
    if (change == QQuickItem::ItemChildAddedChange && value.item && _contentItem && value.item != _contentItem)
        value.item->setParentItem(_contentItem);
}

void ZkSvgVectorGroupItem::setuseAdvancedContains(bool value)
{
    if (value == _useAdvancedContains)
        return;
    _useAdvancedContains = value;
    if (_contentItem && _contentItem->_useAdvancedContains != value) {
        // The content item and its children are updated before the group's own signal, so its
        // listeners find both halves in step.
        _contentItem->_useAdvancedContains = value;
        _contentItem->_onUseAdvancedContainsChanged();
        Q_EMIT _contentItem->useAdvancedContainsChanged();
    }
    Q_EMIT useAdvancedContainsChanged();
}

void ZkSvgVectorGroupItem::sethitTestAreaMargin(double value)
{
    value = std::max(value, 0.0);
    if (qFuzzyCompare(value, _hitTestAreaMargin))
        return;
    _hitTestAreaMargin = value;
    if (_contentItem && !qFuzzyCompare(_contentItem->_hitTestAreaMargin, value)) {
        _contentItem->_hitTestAreaMargin = value;
        _contentItem->_onHitTestAreaMarginChanged();
        Q_EMIT _contentItem->hitTestAreaMarginChanged();
    }
    Q_EMIT hitTestAreaMarginChanged();
}

void ZkSvgVectorGroupItem::_onAntialiasingChanged()
{
    if (_contentItem)
        _contentItem->setAntialiasing(antialiasing());
}

QRectF ZkSvgVectorGroupItem::contentBoundingBox() const
{
    return _contentItem ? _contentItem->contentBoundingBox() : QRectF();
}

void ZkSvgVectorGroupItem::_completeInit(double maxStrokeWidth, bool fit)
{
    if (!_contentItem)
        return;
    _contentItem->_completeInit(maxStrokeWidth);
    const QRectF r = _contentItem->contentBoundingBox();
    if (fit) {
        // With a box at (10, 20), the group moves to (10, 20) and the content to (-10, -20). A
        // child at (12, 25) then sits at (2, 5) in the group and still at (12, 25) in the group's
        // parent.
        _contentItem->setPosition(QPointF(-r.x(), -r.y()));
        setPosition(r.topLeft());
        setImplicitSize(r.width(), r.height());
    } else {
        setImplicitSize(nonNegativeSum(r.x(), r.width()), nonNegativeSum(r.y(), r.height()));
    }
}

bool ZkSvgVectorGroupItem::contains(const QPointF& point) const
{
    if (!clip() && !_useAdvancedContains)
        return QQuickItem::contains(point);
    if (!_contentItem)
        return false;
    return _contentItem->contains(mapToItem(_contentItem, point));
}
