#pragma once

#include <QObject>
#include <QtQml/qqml.h>

// Attached `ZkCursor.cursorShape` on any item: sets the item's mouse cursor without a mouse
// area. Attaching sets the arrow cursor at once. On a non-item it warns and stays inert.
class ZkCursor : public QObject
{
    Q_OBJECT
    QML_ATTACHED(ZkCursor)
    Q_PROPERTY(Qt::CursorShape cursorShape READ cursorShape WRITE setcursorShape NOTIFY cursorShapeChanged)

public:
    explicit ZkCursor(QObject* parent = nullptr);

    static ZkCursor* qmlAttachedProperties(QObject* object);

    Qt::CursorShape cursorShape() const { return _cursorShape; }
    void setcursorShape(Qt::CursorShape value);

Q_SIGNALS:
    void cursorShapeChanged();

private:
    Qt::CursorShape _cursorShape = Qt::ArrowCursor;
};
