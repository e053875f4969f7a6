#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>

#include "base/ZkEnumListItemData.h"

// Non-template base of ZkEnumListModel<EnumClass>: rows, role table, count signal and the QML
// API. The model owns its row objects (ZkEnumListItemData); a removed row's object is left alive.
class AbstractZkEnumListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(qsizetype count READ count NOTIFY countChanged)

public:
    explicit AbstractZkEnumListModel(QObject* parent = nullptr);
    ~AbstractZkEnumListModel() override;

    static constexpr int QtObjectRole() { return Qt::UserRole; }
    static constexpr int qtObjectRole() { return Qt::UserRole + 1; }

    QHash<int, QByteArray> roleNames() const override { return _roleNames; }
    int roleForName(const QString& name) const;

    Q_INVOKABLE qsizetype size() const { return _items.size(); }
    Q_INVOKABLE qsizetype count() const { return _items.size(); }
    Q_INVOKABLE bool isEmpty() const { return _items.isEmpty(); }
    Q_INVOKABLE ZkEnumListItemData* get(qsizetype index) const;
    Q_INVOKABLE int getValue(qsizetype index) const;
    Q_INVOKABLE QString getKey(qsizetype index) const;
    Q_INVOKABLE bool containsEnumValue(int enumValue) const { return indexOfEnumValue(enumValue) >= 0; }
    Q_INVOKABLE qsizetype indexOfEnumValue(int enumValue) const;

    Q_INVOKABLE virtual void appendEnumValue(int enumValue) = 0;
    Q_INVOKABLE virtual void removeEnumValue(int enumValue) = 0;
    Q_INVOKABLE virtual void deleteEnumValue(int enumValue) = 0;
    Q_INVOKABLE virtual void appendEnumValues(const QList<int>& enumValues) = 0;
    Q_INVOKABLE virtual bool containsEnumKey(const QString& enumKey) const = 0;
    Q_INVOKABLE virtual qsizetype indexOfEnumKey(const QString& enumKey) const = 0;
    Q_INVOKABLE virtual void appendEnumKey(const QString& enumKey) = 0;
    Q_INVOKABLE virtual void removeEnumKey(const QString& enumKey) = 0;
    Q_INVOKABLE virtual void deleteEnumKey(const QString& enumKey) = 0;
    Q_INVOKABLE virtual void appendEnumKeys(const QList<QString>& enumKeys) = 0;
    Q_INVOKABLE virtual void fillWithAllEnumValues() = 0;

    // Removes every row, then deletes the row objects at once.
    Q_INVOKABLE void deleteAllItems();
    Q_INVOKABLE QList<QVariant> toVariantList() const;

    QList<ZkEnumListItemData*> toList() const { return _items; }
    QList<int> toEnumValuesList() const;

public Q_SLOTS:
    ZkEnumListItemData* getItemWithValue(int enumValue) const;
    ZkEnumListItemData* getItemWithKey(const QString& enumKey) const;

Q_SIGNALS:
    void countChanged();

protected Q_SLOTS:
    void _onListItemExternalDeletion(QObject* item);

protected:
    void _subscribeToItem(ZkEnumListItemData* item);
    void _unsubscribeToItem(ZkEnumListItemData* item);
    void _listUpdated();

    qsizetype _reportedCount = 0;
    QList<ZkEnumListItemData*> _items;
    QHash<int, QByteArray> _roleNames;
};
