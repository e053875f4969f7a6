#include "ZkQmlUtils.h"

#include <QCursor>
#include <QDebug>
#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtQuick/private/qquickrepeater_p.h>

#include "ZkQuickGeneral.h"
#include "qtprivate/ZkQuickItemShim.h"

namespace {

bool isRepeater(const QQuickItem* item)
{
    return qobject_cast<const QQuickRepeater*>(item) != nullptr;
}

// Whether `item` or one of its descendants lies under `point` (in `item`'s coordinates).
bool itemOrChildContains(QQuickItem* item, const QPointF& point, bool visibleOnly)
{
    if (item->contains(point))
        return !(visibleOnly && !item->isVisible());
    if (item->clip() || (visibleOnly && !item->isVisible()))
        return false;
    const QList<QQuickItem*> children = ZkQuickItemShim::paintOrderChildItems(item);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QQuickItem* child = *it;
        if (child && itemOrChildContains(child, item->mapToItem(child, point), visibleOnly))
            return true;
    }
    return false;
}

void setValues(QQuickItem* item, std::initializer_list<std::pair<const char*, double>> values)
{
    for (const auto& [name, value] : values)
        item->setProperty(name, value);
}

} // namespace

ZkQmlUtils::ZkQmlUtils(QObject* parent)
    : QObject(parent)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

ZkQmlUtils* ZkQmlUtils::instance()
{
    static ZkQmlUtils _instance;
    return &_instance;
}

ZkQmlUtils* ZkQmlUtils::qmlSingleton(QQmlEngine*, QJSEngine*)
{
    return instance();
}

bool ZkQmlUtils::clearCache() const
{
    QString folder = QString::fromUtf8(qgetenv("QML_DISK_CACHE_PATH"));
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/qmlcache");
    QDir dir(folder);
    const QString path = dir.absolutePath();
    if (!dir.exists()) {
        qWarning() << "QML cache directory" << path << "does not exist";
        return false;
    }
    if (dir.removeRecursively()) {
        qInfo() << "QML cache" << path << "cleared";
        return true;
    }
    qWarning() << "Failed to clear QML cache" << path;
    return false;
}

QPointF ZkQmlUtils::mousePosition(QQuickItem* item) const
{
    if (!item) {
        qWarning() << "ZkQmlUtils::mousePosition called with a nullptr";
        return {};
    }
    return item->mapFromGlobal(QCursor::pos());
}

QPointF ZkQmlUtils::mouseScenePosition(QQuickItem* item) const
{
    if (!item) {
        qWarning() << "ZkQmlUtils::mouseScenePosition called with a nullptr";
        return {};
    }
    QQuickWindow* window = item->window();
    if (!window) {
        qWarning() << "ZkQmlUtils::mouseScenePosition item" << item << "does not have a window";
        return {};
    }
    return QPointF(window->mapFromGlobal(QCursor::pos()));
}

bool ZkQmlUtils::hasItemAt(QQuickItem* rootItem, const QPointF& point, bool visibleOnly, const QVariant&) const
{
    if (!rootItem)
        return false;
    if (rootItem->clip() && !rootItem->contains(point))
        return false;
    if (visibleOnly && !rootItem->isVisible())
        return false;
    const QList<QQuickItem*> children = ZkQuickItemShim::paintOrderChildItems(rootItem);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QQuickItem* child = *it;
        if (child && itemOrChildContains(child, rootItem->mapToItem(child, point), visibleOnly))
            return true;
    }
    return false;
}

QQuickItem* ZkQmlUtils::topChildAt(QQuickItem* rootItem, const QPointF& point, bool visibleOnly, const QVariant&) const
{
    if (!rootItem)
        return nullptr;
    const QList<QQuickItem*> children = ZkQuickItemShim::paintOrderChildItems(rootItem);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QQuickItem* child = *it;
        if (!child || isRepeater(child) || (visibleOnly && !child->isVisible()))
            continue;
        if (child->contains(rootItem->mapToItem(child, point)))
            return child;
    }
    return nullptr;
}

bool ZkQmlUtils::isTopChild(QQuickItem* parent, QQuickItem* child, bool visibleOnly, const QVariant&) const
{
    if (!parent || !child || child->parentItem() != parent)
        return false;
    const QList<QQuickItem*> children = ZkQuickItemShim::paintOrderChildItems(parent);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QQuickItem* candidate = *it;
        if (!candidate || isRepeater(candidate) || (visibleOnly && !candidate->isVisible()))
            continue;
        return candidate == child;
    }
    return false;
}

void ZkQmlUtils::setItemX(QQuickItem* item, double x, bool animated) const
{
    if (!item)
        return;
    if (animated)
        setValues(item, {{"x", x}});
    else
        item->setX(x);
}

void ZkQmlUtils::setItemY(QQuickItem* item, double y, bool animated) const
{
    if (!item)
        return;
    if (animated)
        setValues(item, {{"y", y}});
    else
        item->setY(y);
}

void ZkQmlUtils::setItemPosition(QQuickItem* item, double x, double y, bool animated) const
{
    if (!item)
        return;
    if (animated)
        setValues(item, {{"x", x}, {"y", y}});
    else
        item->setPosition(QPointF(x, y));
}

void ZkQmlUtils::setItemWidth(QQuickItem* item, double width, bool animated) const
{
    if (!item)
        return;
    if (animated)
        setValues(item, {{"width", width}});
    else
        item->setWidth(width);
}

void ZkQmlUtils::setItemHeight(QQuickItem* item, double height, bool animated) const
{
    if (!item)
        return;
    if (animated)
        setValues(item, {{"height", height}});
    else
        item->setHeight(height);
}

void ZkQmlUtils::setItemSize(QQuickItem* item, double width, double height, bool animated) const
{
    if (!item)
        return;
    if (animated)
        setValues(item, {{"width", width}, {"height", height}});
    else
        item->setSize(QSizeF(width, height));
}

void ZkQmlUtils::setItemPositionAndSize(QQuickItem* item, double x, double y, double width, double height, bool animated) const
{
    if (!item)
        return;
    if (animated) {
        setValues(item, {{"x", x}, {"y", y}, {"width", width}, {"height", height}});
    } else {
        item->setPosition(QPointF(x, y));
        item->setSize(QSizeF(width, height));
    }
}

void ZkQmlUtils::setAsFirstChild(QQuickItem* item) const
{
    QQuickItem* parent = item ? item->parentItem() : nullptr;
    if (!parent)
        return;
    const QList<QQuickItem*> children = parent->childItems();
    if (children.size() < 2 || children.first() == item)
        return;
    item->stackBefore(children.first());
}

void ZkQmlUtils::setAsLastChild(QQuickItem* item) const
{
    QQuickItem* parent = item ? item->parentItem() : nullptr;
    if (!parent)
        return;
    const QList<QQuickItem*> children = parent->childItems();
    if (children.size() < 2 || children.last() == item)
        return;
    item->stackAfter(children.last());
}

void ZkQmlUtils::moveChildItem(QQuickItem* item, qsizetype from, qsizetype to) const
{
    if (from < 0 || to < 0 || from == to || !item)
        return;
    const QList<QQuickItem*> children = item->childItems();
    if (children.size() < 2)
        return;
    if (from < children.size() && to < children.size()) {
        if (from < to)
            children.at(from)->stackAfter(children.at(to));
        else
            children.at(from)->stackBefore(children.at(to));
        return;
    }
    qCWarning(ZkQuickGeneral()) << "void ZkQmlUtils::moveChildItem(QQuickItem *, qsizetype, qsizetype) const"
                                << "warning: can not move child item from" << from << "to" << to
                                << ". Item" << item << "has only" << children.size() << "child item(s)";
}

void ZkQmlUtils::moveToSiblingIndex(QQuickItem* itemFrom, QQuickItem* itemTo) const
{
    if (itemFrom == itemTo || !itemFrom || !itemTo)
        return;
    QQuickItem* parent = itemFrom->parentItem();
    if (parent && parent == itemTo->parentItem()) {
        const QList<QQuickItem*> children = parent->childItems();
        if (children.indexOf(itemFrom) < children.indexOf(itemTo))
            itemFrom->stackAfter(itemTo);
        else
            itemFrom->stackBefore(itemTo);
        return;
    }
    qCWarning(ZkQuickGeneral()) << "void ZkQmlUtils::moveToSiblingIndex(QQuickItem *, QQuickItem *) const"
                                << "warning: can not move item" << itemFrom << "to index of item" << itemTo
                                << ". Items re not siblings";
}

QString ZkQmlUtils::objectToUniqueString(QObject* object) const
{
    if (!object)
        return {};
    return QStringLiteral("0x%1").arg(quintptr(object), 16, 16, QLatin1Char('0'));
}
