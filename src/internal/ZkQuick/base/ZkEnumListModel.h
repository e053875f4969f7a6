#pragma once

#include <QMetaEnum>
#include <QMetaObject>
#include <QMetaProperty>
#include <QSet>
#include <QtDebug>

#include "ZkQuickGeneral.h"
#include "base/AbstractZkEnumListModel.h"
#include "base/ZkItemModelInterface.h"

// List model of the values of one QML enum class: EnumClass declares the enum "Value" and the
// invokable enumToString(int), and has a process-wide instance() (see ZkAbstractQmlEnumClass).
// Roles: 256 "QtObject", 257 "qtObject", then one per property of ZkEnumListItemData
// (258 "objectName", 259 "key", 260 "value", 261 "name").
template <typename EnumClass>
class ZkEnumListModel : public AbstractZkEnumListModel
{
public:
    explicit ZkEnumListModel(QObject* parent = nullptr)
        : AbstractZkEnumListModel(parent)
        , _enumMetaObject(EnumClass::staticMetaObject)
    {
        _buildRoleTable();
        const int enumIndex = _enumMetaObject.indexOfEnumerator("Value");
        if (enumIndex < 0) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel warning: class " << _className()
                                      << " does not define an enum named 'Value', i.e. it is not an enum class"
                                      << " generated with a property helper";
            return;
        }
        _metaEnum = _enumMetaObject.enumerator(enumIndex);
        _isValid = _enumMetaObject.indexOfMethod("enumToString(int)") >= 0;
        if (!_isValid) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel warning: class " << _className()
                                      << " does not define a enumToString(int) method, i.e. it is not an enum class"
                                      << " generated with a property helper";
        }
    }

    ~ZkEnumListModel() override { deleteAllItems(); }

    bool isValid() const { return _isValid; }

    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(_items.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int row = index.row();
        if (!index.isValid() || row >= _items.size()) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel warning in data(): invalid index " << row;
            return {};
        }
        ZkEnumListItemData* item = _items.at(row);
        if (!item) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel warning in data(): item at index " << row << " is undefined";
            return {};
        }
        if (role == QtObjectRole() || role == qtObjectRole())
            return QVariant::fromValue(static_cast<QObject*>(item));
        if (role == Qt::DisplayRole)
            return {};
        const QByteArray name = _roleNames.value(role);
        if (name.isEmpty()) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel warning in data(): invalid role" << role
                                      << "for item at index " << row << "(" << item << ")";
            return {};
        }
        return item->property(name.constData());
    }

    // Read-only model.
    bool setData(const QModelIndex&, const QVariant&, int = Qt::EditRole) override { return false; }

    bool removeRows(int row, int count, const QModelIndex& = QModelIndex()) override
    {
        if (count < 1 || row < 0 || qsizetype(row) + count > _items.size()) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel<" << _className()
                                      << "> warning: can not remove items in range [" << row << ","
                                      << row + count - 1 << "] (invalid range)";
            return false;
        }
        beginRemoveRows(QModelIndex(), row, row + count - 1);
        for (int k = 0; k < count; ++k)
            _unsubscribeToItem(_items.takeAt(row));
        endRemoveRows();
        _listUpdated();
        return true;
    }

    bool removeRow(int row)
    {
        if (row < 0 || row >= _items.size()) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel<" << _className() << "> warning: can not remove item at" << row
                                      << "(invalid index)";
            return false;
        }
        beginRemoveRows(QModelIndex(), row, row);
        _unsubscribeToItem(_items.takeAt(row));
        endRemoveRows();
        _listUpdated();
        return true;
    }

    void appendRow(ZkEnumListItemData* item)
    {
        if (!item)
            return;
        const int row = int(_items.size());
        beginInsertRows(QModelIndex(), row, row);
        _items.append(item);
        _subscribeToItem(item);
        endInsertRows();
        _listUpdated();
    }

    void appendRows(const QList<ZkEnumListItemData*>& items)
    {
        if (items.isEmpty())
            return;
        const int first = int(_items.size());
        beginInsertRows(QModelIndex(), first, first + int(items.size()) - 1);
        for (ZkEnumListItemData* item : items) {
            _items.append(item);
            _subscribeToItem(item);
        }
        endInsertRows();
        _listUpdated();
    }

    void appendEnumValue(int enumValue) override
    {
        if (containsEnumValue(enumValue)) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel warning: enum value" << enumValue << "is already in our list";
            return;
        }
        const char* key = _metaEnum.valueToKey(enumValue);
        if (!key) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel warning: enum" << _className() << " does not define value '"
                                      << enumValue << "'";
            return;
        }
        appendRow(_makeItem(QString::fromLatin1(key), enumValue));
    }

    // Values already in the list are skipped; a value repeated within one call yields one row.
    void appendEnumValues(const QList<int>& enumValues) override
    {
        QList<ZkEnumListItemData*> created;
        QSet<int> seen;
        for (int value : enumValues) {
            if (containsEnumValue(value) || seen.contains(value))
                continue;
            const char* key = _metaEnum.valueToKey(value);
            if (!key) {
                qCWarning(ZkQuickGeneral) << "ZkEnumListModel warning: enum " << _className()
                                          << " does not define value '" << value << "'";
                continue;
            }
            seen.insert(value);
            created.append(_makeItem(QString::fromLatin1(key), value));
        }
        appendRows(created);
    }

    void removeEnumValue(int enumValue) override
    {
        const qsizetype row = indexOfEnumValue(enumValue);
        if (row < 0) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel warning: enum value" << enumValue
                                      << "can not be removed because it is not in our list";
            return;
        }
        removeRow(int(row));
    }

    void deleteEnumValue(int enumValue) override
    {
        const qsizetype row = indexOfEnumValue(enumValue);
        if (row < 0) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel warning: enum value" << enumValue
                                      << "can not be deleted because it is not in our list";
            return;
        }
        _deleteRow(row);
    }

    bool containsEnumKey(const QString& enumKey) const override { return indexOfEnumKey(enumKey) >= 0; }

    qsizetype indexOfEnumKey(const QString& enumKey) const override
    {
        for (qsizetype i = 0; i < _items.size(); ++i) {
            if (_items.at(i) && _items.at(i)->key() == enumKey)
                return i;
        }
        return -1;
    }

    void appendEnumKey(const QString& enumKey) override
    {
        if (containsEnumKey(enumKey)) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel warning: enum" << enumKey << "is already in our list";
            return;
        }
        bool ok = false;
        const int value = _metaEnum.isValid() ? _metaEnum.keyToValue(enumKey.toLatin1().constData(), &ok) : -1;
        if (!ok) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel warning: enum " << _className() << " does not define key '"
                                      << enumKey << "'";
            return;
        }
        appendRow(_makeItem(enumKey, value));
    }

    void appendEnumKeys(const QList<QString>& enumKeys) override
    {
        for (const QString& key : enumKeys)
            appendEnumKey(key);
    }

    void removeEnumKey(const QString& enumKey) override
    {
        const qsizetype row = indexOfEnumKey(enumKey);
        if (row < 0) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel warning: enum key" << enumKey
                                      << "can not be removed because it is not in our list";
            return;
        }
        removeRow(int(row));
    }

    void deleteEnumKey(const QString& enumKey) override
    {
        const qsizetype row = indexOfEnumKey(enumKey);
        if (row < 0) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel warning: enum key" << enumKey
                                      << "can not be deleted because it is not in our list";
            return;
        }
        _deleteRow(row);
    }

    void fillWithAllEnumValues() override
    {
        if (!_items.isEmpty()) {
            qCWarning(ZkQuickGeneral)
                << "ZkEnumListModel<" << _className()
                << "> warning: list is not empty, deleteAllItems() should have been called before fillWithAllEnumValues()";
            deleteAllItems();
        }
        if (!_isValid) {
            qCWarning(ZkQuickGeneral) << "ZkEnumListModel warning: class " << _className()
                                      << " does not define an enum named 'Value', i.e. it is not an enum class"
                                      << " generated with an ZkQuick property helper";
            return;
        }
        const int n = _metaEnum.keyCount();
        if (n <= 0)
            return;
        const int first = int(_items.size());
        beginInsertRows(QModelIndex(), first, first + n - 1);
        for (int i = 0; i < n; ++i) {
            ZkEnumListItemData* item = _makeItem(QString::fromLatin1(_metaEnum.key(i)), _metaEnum.value(i));
            _items.append(item);
            _subscribeToItem(item);
        }
        endInsertRows();
        _listUpdated();
    }

private:
    const char* _className() const { return _enumMetaObject.className(); }

    ZkEnumListItemData* _makeItem(const QString& key, int value) const
    {
        return new ZkEnumListItemData(key, value, EnumClass::instance()->enumToString(value));
    }

    void _deleteRow(qsizetype row)
    {
        ZkEnumListItemData* item = _items.at(row);
        removeRow(int(row));
        delete item;
    }

    void _buildRoleTable()
    {
        static const QSet<QByteArray> skipped = {"id", "display", "decoration", "edit", "toolTip", "statusTip", "whatsThis"};
        _roleNames.insert(QtObjectRole(), QByteArray(ZkItemModelInterface::ItemDateRoleName_QtObject));
        _roleNames.insert(qtObjectRole(), QByteArray(ZkItemModelInterface::ItemDateRoleName_qtObject));
        const QMetaObject& meta = ZkEnumListItemData::staticMetaObject;
        for (int i = 0; i < meta.propertyCount(); ++i) {
            const QByteArray name(meta.property(i).name());
            if (!skipped.contains(name))
                _roleNames.insert(QtObjectRole() + 2 + i, name);
        }
    }

    QMetaObject _enumMetaObject;
    QMetaEnum _metaEnum;
    bool _isValid = false;
};
