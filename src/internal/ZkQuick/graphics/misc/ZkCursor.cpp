/*
 * Applies a cursor shape to the item that is the attached object's parent; the constructor and the
 * setter each look that parent up, so on a non-item the property still stores its value and
 * signals.
 */
#include "ZkCursor.h"

#include <QCursor>
#include <QQuickItem>
#include <QtQml/qqmlinfo.h>

ZkCursor::ZkCursor(QObject* parent)
    : QObject(parent)
{
    if (auto* item = qobject_cast<QQuickItem*>(parent))
        item->setCursor(QCursor(Qt::ArrowCursor));
}

ZkCursor* ZkCursor::qmlAttachedProperties(QObject* object)
{
    if (!qobject_cast<QQuickItem*>(object))
        qmlWarning(object) << "warning: ZkCursor must be attached to an Item";
    return new ZkCursor(object);
}

void ZkCursor::setcursorShape(Qt::CursorShape value)
{
    if (value == _cursorShape)
        return;
    _cursorShape = value;
    if (auto* item = qobject_cast<QQuickItem*>(parent()))
        item->setCursor(QCursor(value));
    Q_EMIT cursorShapeChanged();
}
