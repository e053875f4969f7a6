/*
 * Each overridden handler lets the base list view work first, then adds focus on press or the
 * stacking of a new delegate.
 */
#include "ZkListView.h"

#include <QMouseEvent>
#include <QTouchEvent>

#include "qtprivate/ZkQuickItemViewShim.h"

ZkListView::ZkListView(QQuickItem* parent)
    : QQuickListView(parent)
{
}

void ZkListView::setactiveFocusOnPress(bool value)
{
    if (value == _activeFocusOnPress)
        return;
    _activeFocusOnPress = value;
    Q_EMIT activeFocusOnPressChanged();
}

void ZkListView::forceLayoutPolish()
{
    if (!isComponentComplete())
        return;
    ZkQuickItemViewShim::forceLayoutPolish(this);
}

void ZkListView::mousePressEvent(QMouseEvent* event)
{
    QQuickListView::mousePressEvent(event);
    if (_activeFocusOnPress && event->isAccepted())
        forceActiveFocus(Qt::MouseFocusReason);
}

void ZkListView::touchEvent(QTouchEvent* event)
{
    QQuickListView::touchEvent(event);
    // Testing the first point for the pressed state keeps moves and releases of the same touch
    // from taking the focus again.
    if (_activeFocusOnPress && event->isAccepted() && !event->points().isEmpty()
        && event->points().first().state() == QEventPoint::Pressed)
        forceActiveFocus(Qt::OtherFocusReason);
}

void ZkListView::initItem(int index, QObject* object)
{
    QQuickListView::initItem(index, object);
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item)
        return;
    const QList<QQuickItem*> visible = ZkQuickItemViewShim::visibleDelegateItems(this);
    const qsizetype n = visible.size();
    // p is the new item's place among the visible delegates, limited to 0..n. With first visible
    // index 5 and three visible items, index 6 gives 1, so the item goes below visible.at(1);
    // index 9 gives 3, so it goes above the last.
    const qsizetype p = std::clamp<qsizetype>(index - ZkQuickItemViewShim::firstVisibleIndex(this), 0, n);
    if (p < n) {
        if (visible.at(p) && visible.at(p) != item)
            item->stackBefore(visible.at(p));
    } else if (n > 0 && visible.last() && visible.last() != item) {
        item->stackAfter(visible.last());
    }
}
