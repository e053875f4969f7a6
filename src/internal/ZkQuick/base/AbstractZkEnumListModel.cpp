#include "base/AbstractZkEnumListModel.h"

#include <QJSEngine>
#include <QPointer>

AbstractZkEnumListModel::AbstractZkEnumListModel(QObject* parent)
    : QAbstractListModel(parent)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

AbstractZkEnumListModel::~AbstractZkEnumListModel()
{
    // The template's destructor has already emptied the list with notifications; anything left
    // (a subclass that did not) is still ours to delete.
    const QList<ZkEnumListItemData*> items = std::exchange(_items, {});
    for (ZkEnumListItemData* item : items) {
        QObject::disconnect(item, nullptr, this, nullptr);
        delete item;
    }
}

int AbstractZkEnumListModel::roleForName(const QString& name) const
{
    const QByteArray utf8 = name.toUtf8();
    for (auto it = _roleNames.constBegin(); it != _roleNames.constEnd(); ++it) {
        if (it.value() == utf8)
            return it.key();
    }
    return -1;
}

ZkEnumListItemData* AbstractZkEnumListModel::get(qsizetype index) const
{
    return (index >= 0 && index < _items.size()) ? _items.at(index) : nullptr;
}

int AbstractZkEnumListModel::getValue(qsizetype index) const
{
    const ZkEnumListItemData* item = get(index);
    return item ? item->value() : 0;
}

QString AbstractZkEnumListModel::getKey(qsizetype index) const
{
    const ZkEnumListItemData* item = get(index);
    return item ? item->key() : QString();
}

qsizetype AbstractZkEnumListModel::indexOfEnumValue(int enumValue) const
{
    for (qsizetype i = 0; i < _items.size(); ++i) {
        if (_items.at(i) && _items.at(i)->value() == enumValue)
            return i;
    }
    return -1;
}

ZkEnumListItemData* AbstractZkEnumListModel::getItemWithValue(int enumValue) const
{
    return get(indexOfEnumValue(enumValue));
}

ZkEnumListItemData* AbstractZkEnumListModel::getItemWithKey(const QString& enumKey) const
{
    for (ZkEnumListItemData* item : _items) {
        if (item && item->key() == enumKey)
            return item;
    }
    return nullptr;
}

void AbstractZkEnumListModel::deleteAllItems()
{
    if (_items.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, int(_items.size()) - 1);
    const QList<ZkEnumListItemData*> removed = std::exchange(_items, {});
    for (ZkEnumListItemData* item : removed)
        _unsubscribeToItem(item);
    endRemoveRows();
    QList<QPointer<ZkEnumListItemData>> guarded(removed.cbegin(), removed.cend());
    for (const QPointer<ZkEnumListItemData>& item : std::as_const(guarded))
        delete item.data();
    _listUpdated();
}

QList<QVariant> AbstractZkEnumListModel::toVariantList() const
{
    QList<QVariant> list;
    list.reserve(_items.size());
    for (ZkEnumListItemData* item : _items)
        list.append(QVariant::fromValue(item));
    return list;
}

QList<int> AbstractZkEnumListModel::toEnumValuesList() const
{
    QList<int> values;
    values.reserve(_items.size());
    for (const ZkEnumListItemData* item : _items)
        values.append(item ? item->value() : 0);
    return values;
}

void AbstractZkEnumListModel::_onListItemExternalDeletion(QObject* item)
{
    qsizetype row = -1;
    for (qsizetype i = 0; i < _items.size(); ++i) {
        if (static_cast<QObject*>(_items.at(i)) == item) {
            row = i;
            break;
        }
    }
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), int(row), int(row));
    _items.removeAt(row);
    QObject::disconnect(item, nullptr, this, nullptr);
    endRemoveRows();
    _listUpdated();
}

void AbstractZkEnumListModel::_subscribeToItem(ZkEnumListItemData* item)
{
    if (item)
        connect(item, &QObject::destroyed, this, &AbstractZkEnumListModel::_onListItemExternalDeletion,
                Qt::UniqueConnection);
}

void AbstractZkEnumListModel::_unsubscribeToItem(ZkEnumListItemData* item)
{
    if (item)
        disconnect(item, &QObject::destroyed, this, &AbstractZkEnumListModel::_onListItemExternalDeletion);
}

void AbstractZkEnumListModel::_listUpdated()
{
    if (_items.size() == _reportedCount)
        return;
    _reportedCount = _items.size();
    Q_EMIT countChanged();
}
