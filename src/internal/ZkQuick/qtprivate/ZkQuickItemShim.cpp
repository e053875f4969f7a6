/*
 * Answers questions about an item from its private data, with a null item giving an empty list or
 * false.
 */
#include "ZkQuickItemShim.h"

#include <QQuickItem>
#include <QtQuick/private/qquickitem_p.h>

namespace ZkQuickItemShim {

QList<QQuickItem*> paintOrderChildItems(const QQuickItem* item)
{
    return item ? QQuickItemPrivate::get(item)->paintOrderChildItems() : QList<QQuickItem*>();
}

bool isCulled(const QQuickItem* item)
{
    return item && QQuickItemPrivate::get(item)->culled;
}

bool subtreeHasCursorAndHover(const QQuickItem* item)
{
    if (!item)
        return false;
    const QQuickItemPrivate* d = QQuickItemPrivate::get(item);
    // The two halves may be met by different items: a cursor on one child and hover on another
    // still give true.
    return (d->hasCursor || d->subtreeCursorEnabled) && (d->hoverEnabled || d->subtreeHoverEnabled);
}

} // namespace ZkQuickItemShim
