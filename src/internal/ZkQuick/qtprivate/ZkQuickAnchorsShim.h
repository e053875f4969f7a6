#pragma once

class QQuickItem;

// Private side of an item's anchors (Qt 6.4, QQuickItemPrivate::anchors() and QQuickAnchors):
// filling another item with margins, and clearing the fill. Newer Qt: same classes.
namespace ZkQuickAnchorsShim {

void fill(QQuickItem* item, QQuickItem* target, double top, double bottom, double left, double right);
void clearFill(QQuickItem* item);

} // namespace ZkQuickAnchorsShim
