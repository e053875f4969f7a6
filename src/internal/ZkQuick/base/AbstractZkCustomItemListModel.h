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

    // An owner following the count of its own list: told of each change just before
    // countChanged() (not while the model's signals are blocked), through a plain call instead of
    // a connection, which would make the model keep a table of its signals' connections that a
    // model nobody else connects to never needs. One per model; a null watcher removes it.
    using CountWatcher = void (*)(QObject* owner, AbstractZkCustomItemListModel* model);
    void setCountWatcher(QObject* owner, CountWatcher watcher)
    {
        _countWatcherOwner = owner;
        _countWatcher = watcher;
    }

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
    // A change signal connected to it by hand (rows follow their objects without it, see
    // _followItemSignals): the sender's rows change, in the role of the signal's property, or in
    // every role for a signal of no property.
    void _onListItemChanged();
    virtual void _onListItemExternalDeletion(QObject* item) = 0;

protected:
    // Announces a changed row count once: true when countChanged() was emitted.
    virtual bool _checkCount() = 0;
    // Emits countChanged(), the count watcher told first.
    void _emitCountChanged();

    // A NOTIFY signal of a row's object, mapped to its role (-1: the role is not known, the whole
    // row may have changed).
    virtual void _onListItemChanged(QObject* item, int role) = 0;
    // Follows an object that got its first row through one connection to all its signals: a
    // NOTIFY signal is mapped to the role of its property (_rolesBySignal) and reaches
    // _onListItemChanged, the object's destruction reaches _onListItemExternalDeletion, other
    // signals are dropped. The connection carries its object, so an emission costs the same however
    // many objects the model follows. An emission from another thread than the model's is handed to
    // the model's thread: a destruction as such, any other signal as a change of the whole row.
    // The model keeps the connection and cuts it by this handle when the object leaves.
    QMetaObject::Connection _followItemSignals(QObject* item);
    // Whether a change of a row can reach anyone (a view, a proxy, a spy).
    bool _hasDataChangedReceivers() const;
    // The signal index (counted over the signals of the class and its bases, as Qt numbers them
    // when emitting) of a method of meta.
    static int _signalIndexOfMethod(const QMetaObject& meta, int methodIndex);

    bool _allowDuplicateItems = true;
    bool _refreshInProgress = false;
    QHash<int, QByteArray> _roleNames;
    // Role of each signal of the row class by signal index; -1 for a signal of no property.
    QList<int> _rolesBySignal;

private:
    QObject* _countWatcherOwner = nullptr;
    CountWatcher _countWatcher = nullptr;
};
