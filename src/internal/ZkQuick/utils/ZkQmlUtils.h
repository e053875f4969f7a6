#pragma once

#include <QObject>
#include <QPointF>
#include <QString>
#include <QVariant>

class QJSEngine;
class QQmlEngine;
class QQuickItem;

// Qt Quick item utilities for QML: clearing the QML disk cache, the mouse position relative to
// an item, hit tests among an item's children, geometry setters that can go through the
// property system (so that QML behaviours apply), stacking order among siblings, and a text
// that identifies an object. One process-wide object, owned by the program.
//
// "Paint order" is an item's child items sorted by z, equal z keeping the child-list order; the
// last in paint order is drawn on top. `qmlExtraFlagToForceUpdate` is never read: a QML binding
// passes a value there that changes whenever the answer must be computed again.
class ZkQmlUtils : public QObject
{
    Q_OBJECT

public:
    explicit ZkQmlUtils(QObject* parent = nullptr);

    static ZkQmlUtils* instance();
    static ZkQmlUtils* qmlSingleton(QQmlEngine* engine, QJSEngine* scriptEngine);

    // Deletes the QML disk cache folder ($QML_DISK_CACHE_PATH, else <cache location>/qmlcache).
    Q_INVOKABLE bool clearCache() const;

    Q_INVOKABLE QPointF mousePosition(QQuickItem* item) const;
    Q_INVOKABLE QPointF mouseScenePosition(QQuickItem* item) const;

    Q_INVOKABLE bool hasItemAt(QQuickItem* rootItem, const QPointF& point, bool visibleOnly = true,
                               const QVariant& qmlExtraFlagToForceUpdate = QVariant()) const;
    Q_INVOKABLE QQuickItem* topChildAt(QQuickItem* rootItem, const QPointF& point, bool visibleOnly = true,
                                       const QVariant& qmlExtraFlagToForceUpdate = QVariant()) const;
    Q_INVOKABLE bool isTopChild(QQuickItem* parent, QQuickItem* child, bool visibleOnly = true,
                                const QVariant& qmlExtraFlagToForceUpdate = QVariant()) const;

    Q_INVOKABLE void setItemX(QQuickItem* item, double x, bool animated = false) const;
    Q_INVOKABLE void setItemY(QQuickItem* item, double y, bool animated = false) const;
    Q_INVOKABLE void setItemPosition(QQuickItem* item, double x, double y, bool animated = false) const;
    Q_INVOKABLE void setItemWidth(QQuickItem* item, double width, bool animated = false) const;
    Q_INVOKABLE void setItemHeight(QQuickItem* item, double height, bool animated = false) const;
    Q_INVOKABLE void setItemSize(QQuickItem* item, double width, double height, bool animated = false) const;
    Q_INVOKABLE void setItemPositionAndSize(QQuickItem* item, double x, double y, double width, double height,
                                            bool animated = false) const;

    Q_INVOKABLE void setAsFirstChild(QQuickItem* item) const;
    Q_INVOKABLE void setAsLastChild(QQuickItem* item) const;
    Q_INVOKABLE void moveChildItem(QQuickItem* item, qsizetype from, qsizetype to) const;
    Q_INVOKABLE void moveToSiblingIndex(QQuickItem* itemFrom, QQuickItem* itemTo) const;

    Q_INVOKABLE QString objectToUniqueString(QObject* object) const;
};
