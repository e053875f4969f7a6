#pragma once

#include <QList>

class QQuickItem;
class QQuickItemView;

// Private side of QQuickItemView (Qt 6.4, QQuickItemViewPrivate): the deferred forced layout
// (forceLayout flag + polish, QQuickItemViewPrivate::forceLayoutPolish) and the visible
// delegates in order with the model index of the first (visibleItems, visibleIndex). Newer Qt
// keeps forceLayoutPolish and visibleItems; 6.4 reads the first index from visibleIndex.
namespace ZkQuickItemViewShim {

void forceLayoutPolish(QQuickItemView* view);
// Items of the visible delegates, in order (null entries for delegates without item).
QList<QQuickItem*> visibleDelegateItems(const QQuickItemView* view);
int firstVisibleIndex(const QQuickItemView* view);

} // namespace ZkQuickItemViewShim
