#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>

#include "base/ZkItemModelInterface.h"

// Non-template base of ZkCustomItemListModel<T>: role table, duplicate policy, refresh
// bracketing, count signals and the QML-invokable item API (implemented by the template).
// QML sees every list model as this type.
class AbstractZkCustomItemListModel : public QAbstractListModel, public ZkItemModelInterface
{
    Q_OBJECT
    Q_INTERFACES(ZkItemModelInterface)
    Q_PROPERTY(qsizetype count READ count NOTIFY countChanged)
    Q_PROPERTY(bool allowDuplicateItems READ allowDuplicateItems WRITE setallowDuplicateItems NOTIFY
                   allowDuplicateItemsChanged)

public:
    explicit AbstractZkCustomItemListModel(QObject* parent = nullptr);
    ~AbstractZkCustomItemListModel() override;

    static constexpr int QtObjectRole() { return Qt::UserRole; }
    static constexpr int qtObjectRole() { return Qt::UserRole + 1; }

    bool allowDuplicateItems() const { return _allowDuplicateItems; }
    void setallowDuplicateItems(bool value);

    // Brackets a bulk change of row objects in one model reset. Calls do not nest.
    void startRefresh();
    void endRefresh();
    void forceRefresh();

    // Asked by every view and proxy before it reads rows: from then on the model follows the
    // property changes of its rows' objects.
    QHash<int, QByteArray> roleNames() const override;
    int roleForName(const QString& name) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

    virtual void reserve(int n) = 0;
    Q_INVOKABLE virtual void appendObject(QObject* item) = 0;
    Q_INVOKABLE virtual void prependObject(QObject* item) = 0;
    Q_INVOKABLE virtual void insertObject(qsizetype index, QObject* item) = 0;
    Q_INVOKABLE virtual QObject* replaceObject(qsizetype index, QObject* newItem) = 0;
    Q_INVOKABLE virtual void removeObject(QObject* item) = 0;
    Q_INVOKABLE virtual void remove(qsizetype index, qsizetype n = 1) = 0;
    Q_INVOKABLE virtual void move(qsizetype from, qsizetype to, qsizetype n = 1) = 0;
    Q_INVOKABLE qsizetype count() const override { return rowCount(QModelIndex()); }
    Q_INVOKABLE qsizetype size() const override { return count(); }
    Q_INVOKABLE bool isEmpty() const override { return rowCount(QModelIndex()) == 0; }
    Q_INVOKABLE QObject* get(qsizetype index) const override = 0;
    Q_INVOKABLE bool contains(QObject* item) const override = 0;
    Q_INVOKABLE qsizetype indexOf(QObject* item) const override = 0;
    Q_INVOKABLE QList<QVariant> toVariantList() const override = 0;
    virtual void clear() = 0;
    virtual void deleteAllItems() = 0;
    virtual void deleteNItems(qsizetype index, qsizetype n) = 0;

Q_SIGNALS:
    void willBeDestroyed();
    void countChanged();
    void allowDuplicateItemsChanged(bool value);

protected Q_SLOTS:
    virtual void _onListItemExternalDeletion(QObject* item) = 0;

protected:
    // Announces a changed row count once: true when countChanged() was emitted.
    virtual bool _checkCount() = 0;

    // A NOTIFY signal of a row's object, mapped to its role.
    virtual void _onListItemChanged(QObject* item, int role) = 0;
    // Connects the signal of item (a method index of its class) to _onListItemChanged(item, role).
    // Each connection carries its item and role, so an emission costs the same however many
    // objects the model follows (a slot asking for its sender searches every connection to the
    // model).
    void _connectItemSignal(QObject* item, int signalMethodIndex, int role);
    // Whether a change of a row can reach anyone (a view, a proxy, a spy).
    bool _hasDataChangedReceivers() const;
    // The rows' objects are connected to the model only once somebody may want their changes:
    // the first connection to dataChanged() or the first view (roleNames()). Until then adding a
    // row costs no connection per property signal.
    void connectNotify(const QMetaMethod& signal) override;
    void _startFollowingItemChanges() const;
    // Connects the NOTIFY signals of every object in a row (run once).
    virtual void _connectAllItemSignals() = 0;
    bool _followingItemChanges() const { return _itemChangesFollowed; }

    struct ItemChangeSlot;

    bool _allowDuplicateItems = true;
    bool _refreshInProgress = false;
    QHash<int, QByteArray> _roleNames;

private:
    mutable bool _itemChangesFollowed = false;
};
