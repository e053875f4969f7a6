/*
 * Mirrors an item about its own centre lines through a matrix that is cached and rebuilt when a
 * flip switch or the item's size changes. QML reaches it as an attached object; its setters emit
 * signals that lead to _update(), and the scene graph later calls applyTo().
 */
#include "SketchFlipTransform.h"

#include <QQmlInfo>

SketchFlipTransform::SketchFlipTransform(QObject* parent) : QQuickTransform(parent)
{
    // Without a parent item nothing is connected, so the switches still store and signal their
    // values but have no effect.
    if (QQuickItem* item = parentAsItem()) {
        prependToItem(item);
        connect(item, &QQuickItem::widthChanged, this, &SketchFlipTransform::_update);
        connect(item, &QQuickItem::heightChanged, this, &SketchFlipTransform::_update);
        connect(this, &SketchFlipTransform::horizontallyChanged, this, &SketchFlipTransform::_update);
        connect(this, &SketchFlipTransform::verticallyChanged, this, &SketchFlipTransform::_update);
        _update();
    }
}

SketchFlipTransform::~SketchFlipTransform()
{
    if (QQuickItem* item = parentAsItem()) {
        disconnect(item, &QQuickItem::widthChanged, this, &SketchFlipTransform::_update);
        disconnect(item, &QQuickItem::heightChanged, this, &SketchFlipTransform::_update);
        disconnect(this, &SketchFlipTransform::horizontallyChanged, this, &SketchFlipTransform::_update);
        disconnect(this, &SketchFlipTransform::verticallyChanged, this, &SketchFlipTransform::_update);
    }
}

SketchFlipTransform* SketchFlipTransform::qmlAttachedProperties(QObject* object)
{
    if (qobject_cast<QQuickItem*>(object) == nullptr)
        qmlWarning(object) << "warning: ZkSketchFlipTransform must be attached to an Item";
    // The object is returned even after the warning, so QML can still assign its properties. The
    // attachee becomes its parent and owns it.
    return new SketchFlipTransform(object);
}

void SketchFlipTransform::sethorizontally(bool value)
{
    if (value == _horizontally)
        return;
    _horizontally = value;
    Q_EMIT horizontallyChanged();
}

void SketchFlipTransform::setvertically(bool value)
{
    if (value == _vertically)
        return;
    _vertically = value;
    Q_EMIT verticallyChanged();
}

void SketchFlipTransform::_update()
{
    QQuickItem* item = parentAsItem();
    if (item == nullptr)
        return;
    // Scaling by -1 mirrors about the left or top edge, and the shift by the width or height
    // brings the item back into place. With width 100, x = 30 becomes -30 + 100 = 70. This is why
    // size changes must rebuild the matrix.
    const float sx = _horizontally ? -1.0f : 1.0f;
    const float tx = _horizontally ? float(item->width()) : 0.0f;
    const float sy = _vertically ? -1.0f : 1.0f;
    const float ty = _vertically ? float(item->height()) : 0.0f;
    // The element constructor marks the matrix general (no shortcut type).
    _mirror = QMatrix4x4(sx, 0, 0, tx, 0, sy, 0, ty, 0, 0, 1, 0, 0, 0, 0, 1);
    update();
}

// Multiplying on the right applies the mirror to the item's coordinates first, before the
// transforms already in the matrix.
void SketchFlipTransform::applyTo(QMatrix4x4* matrix) const
{
    Q_ASSERT(matrix);
    *matrix *= _mirror;
}
