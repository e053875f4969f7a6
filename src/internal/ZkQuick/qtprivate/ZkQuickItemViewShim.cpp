/*
 * Forces a view's layout and reads its visible delegates, treating a null view as one with nothing
 * to lay out or list.
 */
#include "ZkQuickItemViewShim.h"

#include <QtQuick/private/qquickitemview_p_p.h>

namespace ZkQuickItemViewShim {

void forceLayoutPolish(QQuickItemView* view)
{
    if (view)
        QQuickItemViewPrivate::get(view)->forceLayoutPolish();
}

QList<QQuickItem*> visibleDelegateItems(const QQuickItemView* view)
{
    QList<QQuickItem*> items;
    if (!view)
        return items;
    const auto* d = static_cast<const QQuickItemViewPrivate*>(QQuickItemPrivate::get(view));
    // Null entries are kept, so positions in the result match those in visibleItems.
    for (const FxViewItem* item : d->visibleItems)
        items.append(item ? item->item.data() : nullptr);
    return items;
}

int firstVisibleIndex(const QQuickItemView* view)
{
    // A null view gives 0, which is also a valid first index, so callers must tell the two apart
    // themselves.
    return view ? static_cast<const QQuickItemViewPrivate*>(QQuickItemPrivate::get(view))->visibleIndex : 0;
}

} // namespace ZkQuickItemViewShim
