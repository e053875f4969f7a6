#pragma once

#include <QList>

class QQuickItem;

// Private side of QQuickItem (Qt 6.4, QQuickItemPrivate): the paint-ordered child list, the
// culled flag, and the per-item flags telling whether an item or one of its descendants has a
// cursor (hasCursor, subtreeCursorEnabled) or accepts hover (hoverEnabled, subtreeHoverEnabled).
// Newer Qt keeps the same members; 6.4 differs only in having no public form of any of them.
namespace ZkQuickItemShim {

// Child items sorted by z, equal z keeping the child-list order; the last is drawn on top.
QList<QQuickItem*> paintOrderChildItems(const QQuickItem* item);
bool isCulled(const QQuickItem* item);
// Whether the item or a descendant has a cursor set, and the item or a descendant accepts hover.
bool subtreeHasCursorAndHover(const QQuickItem* item);

} // namespace ZkQuickItemShim
