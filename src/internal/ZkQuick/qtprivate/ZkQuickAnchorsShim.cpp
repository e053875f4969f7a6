/*
 * Fills one item with another through its private anchors object, which fill creates on demand and
 * clearFill leaves absent if it was never made.
 */
#include "ZkQuickAnchorsShim.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace ZkQuickAnchorsShim {

void fill(QQuickItem* item, QQuickItem* target, double top, double bottom, double left, double right)
{
    QQuickAnchors* anchors = QQuickItemPrivate::get(item)->anchors();
    // Margins go in before the target, so the geometry computed by setFill already includes them.
    anchors->setTopMargin(top);
    anchors->setBottomMargin(bottom);
    anchors->setLeftMargin(left);
    anchors->setRightMargin(right);
    anchors->setFill(target);
}

void clearFill(QQuickItem* item)
{
    QQuickItemPrivate* d = QQuickItemPrivate::get(item);
    // Tests the field itself, because anchors() would allocate an anchors object just to clear it.
    if (d->_anchors)
        d->_anchors->resetFill();
}

} // namespace ZkQuickAnchorsShim
