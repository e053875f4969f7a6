/*
 * Lays out the visible children in a column whose positions shrink with a fold factor. Setters,
 * child signals, sibling-order callbacks and item changes never move a child themselves; they
 * request a polish, and the layout happens in updatePolish. Two dynamic properties on each child
 * carry the reason for a move from those callbacks to the layout, which reads and clears them.
 */
#include "ui/quickitems/collapsiblecolumn.h"

#include <QVariant>

#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrepeater_p.h>

#include <algorithm>
#include <cmath>

namespace {
bool takeFlag(QQuickItem* child, const char* key)
{
    // An unset property reads as an invalid QVariant, whose toBool is false, so children that were
    // never flagged need no preparation.
    const bool set = child->property(key).toBool();
    if (set)
        child->setProperty(key, false);
    return set;
}
} // namespace

CollapsibleColumn::CollapsibleColumn(QQuickItem* parent)
    : QQuickItem(parent)
{
}

CollapsibleColumn::~CollapsibleColumn()
{
    // The listener is a raw pointer held by each child, and a child can outlive this column.
    for (QQuickItem* child : childItems())
        QQuickItemPrivate::get(child)->removeItemChangeListener(this, QQuickItemPrivate::SiblingOrder);
}

void CollapsibleColumn::setspacing(double value)
{
    value = std::isnan(value) ? 0 : std::max(0.0, value);
    if (qFuzzyCompare(value, _spacing))
        return;
    _spacing = value;
    _polishIfNeeded();
    emit spacingChanged();
}

void CollapsibleColumn::setvalue(double value)
{
    // NaN is replaced first because std::clamp would pass it through.
    value = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
    if (qFuzzyCompare(value, _value))
        return;
    _value = value;
    _polishIfNeeded();
    emit valueChanged();
}

void CollapsibleColumn::_polishIfNeeded()
{
    if (isComponentComplete())
        polish();
}

void CollapsibleColumn::_polishItemIfNeeded()
{
    // The slot finds its child through sender(), so a direct call outside signal delivery does
    // nothing.
    auto* item = qobject_cast<QQuickItem*>(sender());
    if (isComponentComplete() && item != nullptr && qobject_cast<QQuickRepeater*>(item) == nullptr)
        polish();
}

void CollapsibleColumn::itemSiblingOrderChanged(QQuickItem* item)
{
    // Reordering before completion is not flagged, so the first layout places children without
    // animating them.
    if (!isComponentComplete() || item == nullptr || qobject_cast<QQuickRepeater*>(item) != nullptr)
        return;
    item->setProperty(KEY_SIBLING_ORDER_CHANGED, true);
    polish();
}

void CollapsibleColumn::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemChildAddedChange && data.item != nullptr) {
        QQuickItem* child = data.item;
        child->setProperty(KEY_ITEM_ADDED, true);
        connect(child, &QQuickItem::visibleChanged, this, &CollapsibleColumn::_polishItemIfNeeded, Qt::UniqueConnection);
        connect(child, &QQuickItem::heightChanged, this, &CollapsibleColumn::_polishItemIfNeeded, Qt::UniqueConnection);
        QQuickItemPrivate::get(child)->addItemChangeListener(this, QQuickItemPrivate::SiblingOrder);
        _polishIfNeeded();
    } else if (change == ItemChildRemovedChange && data.item != nullptr) {
        QQuickItem* child = data.item;
        disconnect(child, &QQuickItem::visibleChanged, this, &CollapsibleColumn::_polishItemIfNeeded);
        disconnect(child, &QQuickItem::heightChanged, this, &CollapsibleColumn::_polishItemIfNeeded);
        QQuickItemPrivate::get(child)->removeItemChangeListener(this, QQuickItemPrivate::SiblingOrder);
        _polishIfNeeded();
    } else if (change == ItemSceneChange && data.window != nullptr) {
        polish();
    }
}

void CollapsibleColumn::componentComplete()
{
    QQuickItem::componentComplete();
    polish();
}

void CollapsibleColumn::updatePolish()
{
    const QList<QQuickItem*> children = childItems();
    if (children.isEmpty()) {
        setImplicitHeight(0);
        return;
    }
    // When fully folded, both flags are dropped so that no stale reorder animates on a later
    // unfold.
    if (std::abs(_value) <= 1e-12) {
        double tallest = 0;
        for (QQuickItem* child : children) {
            takeFlag(child, KEY_SIBLING_ORDER_CHANGED);
            takeFlag(child, KEY_ITEM_ADDED);
            child->setY(0);
            tallest = std::max(tallest, child->height());
        }
        setImplicitHeight(tallest);
        return;
    }
    double offset = 0;
    double bottom = 0;
    for (QQuickItem* child : children) {
        // Flags of a skipped child stay set and take effect once it is laid out.
        if (!child->isVisible() || qobject_cast<QQuickRepeater*>(child) != nullptr)
            continue;
        // With heights 40 and 20, spacing 10 and value 0.5, the second child has offset 50 and
        // target 25, and the column becomes 45 high.
        const double target = _value * offset;
        const bool added = child->property(KEY_ITEM_ADDED).toBool();
        // A new child may be reported as reordered too; the added flag wins and it is placed
        // directly.
        if (child->property(KEY_SIBLING_ORDER_CHANGED).toBool() && !added) {
            child->setProperty(KEY_SIBLING_ORDER_CHANGED, false);
            child->setProperty("y", target);
        } else {
            takeFlag(child, KEY_SIBLING_ORDER_CHANGED);
            takeFlag(child, KEY_ITEM_ADDED);
            child->setY(target);
        }
        offset += child->height() + _spacing;
        // A maximum is needed because a tall earlier child can reach below a later one when
        // folded.
        bottom = std::max(bottom, target + child->height());
    }
    setImplicitHeight(bottom);
}
