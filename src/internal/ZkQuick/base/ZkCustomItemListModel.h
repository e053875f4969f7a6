#pragma once

#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QPointer>
#include <QSet>
#include <QtDebug>

#include <algorithm>
#include <utility>

#include "ZkQuickGeneral.h"
#include "base/AbstractZkCustomItemListModel.h"

// List model whose rows are objects of one QObject class T. Role 256 "QtObject" and 257
// "qtObject" give the row's object; property i of T (inherited ones included, objectName first)
// gets role 258 + i. Every property change reaches the views through the NOTIFY signal, and an
// object destroyed elsewhere leaves the list by itself. The model never owns its objects; only
// deleteAllItems() and deleteNItems() destroy them.
//
// Cost: adding, finding and testing an object is constant time (beyond a short list, the model
// counts the rows of each object and, while rows are only appended, knows each object's first
// row; a short list is searched and keeps no table of rows); each object is followed through one
// connection for all its signals (its property changes and its destruction), which the model cuts
// by its handle when the object leaves (in constant time, however many signals the object has), and
// a property change is not looked up while nobody listens to dataChanged().
template <typename T>
class ZkCustomItemListModel : public AbstractZkCustomItemListModel
{
public:
    using iterator = typename QList<T*>::iterator;

    explicit ZkCustomItemListModel(QObject* parent = nullptr)
        : AbstractZkCustomItemListModel(parent)
    {
        _buildRoleTable();
    }

    ~ZkCustomItemListModel() override
    {
        clear();
    }

    // --- Qt model -------------------------------------------------------------------------

    int rowCount(const QModelIndex& = QModelIndex()) const override { return int(_items.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int row = index.row();
        if (row < 0 || index.column() < 0 || !index.model() || row >= _items.size()) {
            qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className() << "> warning in data(): invalid index "
                                      << row;
            return {};
        }
        T* item = _items.at(row);
        if (!item) {
            qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className() << "> warning in data(): item at index "
                                      << row << " is undefined";
            return {};
        }
        if (role == QtObjectRole() || role == qtObjectRole())
            return QVariant::fromValue(static_cast<QObject*>(item));
        if (role == Qt::DisplayRole)
            return {};
        const QByteArray name = _roleNames.value(role);
        if (name.isEmpty()) {
            qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className() << "> warning in data(): invalid role"
                                      << role << "for item at index " << row << "(" << item << ")";
            return {};
        }
        return item->property(name.constData());
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override
    {
        const int row = index.row();
        if (row < 0 || index.column() < 0 || !index.model() || row >= _items.size()) {
            qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className()
                                      << "> warning in setData(): invalid index " << row;
            return false;
        }
        T* item = _items.at(row);
        if (!item) {
            qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className()
                                      << "> warning in setData(): item at index " << row << " is undefined";
            return false;
        }
        if (role == Qt::DisplayRole || role == QtObjectRole() || role == qtObjectRole())
            return false;
        const QByteArray name = _roleNames.value(role);
        if (name.isEmpty()) {
            qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className() << "> warning in setData(): invalid role"
                                      << role << "for item at index " << row << "(" << item << ")";
            return false;
        }
        _settingData = true;
        const bool ok = item->setProperty(name.constData(), value);
        Q_EMIT dataChanged(index, index, {role});
        _settingData = false;
        return ok;
    }

    bool removeRows(int row, int count, const QModelIndex& = QModelIndex()) override
    {
        return _removeRowsAndDeleteIfNeeded(row, count, false);
    }

    // Moves n rows from s so that the block ends up at row d (a list move, not Qt's
    // insert-before row).
    bool moveRows(const QModelIndex& sourceParent, int s, int n, const QModelIndex& destinationParent,
                  int d) override
    {
        const qsizetype total = _items.size();
        if (n < 1 || s < 0 || s + n > total || d == s || d < 0 || d >= total)
            return false;
        if (d >= s + n) {
            if (!beginMoveRows(sourceParent, s, s + n - 1, destinationParent, d + 1))
                return _moveFailed(n, s, d);
            for (int k = 0; k < n; ++k)
                _items.move(s, d);
            _rowsReordered();
            endMoveRows();
            return true;
        }
        if (d < s) {
            if (!beginMoveRows(sourceParent, s, s + n - 1, destinationParent, d))
                return _moveFailed(n, s, d);
            for (int k = 0; k < n; ++k)
                _items.move(s + k, d + k);
            _rowsReordered();
            endMoveRows();
            return true;
        }
        qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className()
                                  << "> warning: unhandle case, can not move " << n << "item(s) from" << s << "to" << d;
        return false;
    }

    // --- QML-invokable API ----------------------------------------------------------------

    // Room for n rows, and for n objects in the model's tables of rows; a list that must grow
    // grows at least twofold, so that reserving a few more rows each time costs no copy each time.
    void reserve(int n) override
    {
        if (n > _items.capacity())
            _items.reserve(std::max<qsizetype>(n, 2 * _items.capacity()));
        _reserveObjects(n);
    }

    void appendObject(QObject* object) override
    {
        if (!object)
            return;
        if (T* item = qobject_cast<T*>(object))
            appendRow(item);
        else
            qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className() << "> warning: can not add item"
                                      << object << " because it has an invalid type";
    }

    void prependObject(QObject* object) override
    {
        if (!object)
            return;
        if (T* item = qobject_cast<T*>(object))
            prependRow(item);
        else
            qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className() << "> warning: can not prepend item"
                                      << object << " because it has an invalid type";
    }

    void insertObject(qsizetype index, QObject* object) override
    {
        if (!object)
            return;
        if (T* item = qobject_cast<T*>(object))
            insertRow(int(index), item);
        else
            qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className() << "> warning: can not insert item"
                                      << object << " at position" << index << "because it has an invalid type";
    }

    QObject* replaceObject(qsizetype index, QObject* newObject) override
    {
        if (!newObject) {
            _warnReplaceByNull();
            return nullptr;
        }
        T* item = qobject_cast<T*>(newObject);
        if (!item) {
            qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className()
                                      << "> warning: invalid parameter in call to replace(index, item) - " << newObject
                                      << "does not match the type of our list";
            return nullptr;
        }
        return replace(index, item);
    }

    void removeObject(QObject* object) override
    {
        if (!object)
            return;
        if (T* item = qobject_cast<T*>(object))
            remove(item);
        else
            qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className() << "> warning: can not remove item"
                                      << object << " because it has an invalid type";
    }

    void remove(qsizetype index, qsizetype n = 1) override
    {
        if (n == 1)
            removeRow(int(index));
        else if (n > 1)
            removeRows(int(index), int(n));
    }

    void move(qsizetype from, qsizetype to, qsizetype n = 1) override
    {
        moveRows(QModelIndex(), int(from), int(n), QModelIndex(), int(to));
    }

    QObject* get(qsizetype index) const override
    {
        return (index >= 0 && index < _items.size()) ? _items.at(index) : nullptr;
    }

    bool contains(QObject* object) const override
    {
        T* item = qobject_cast<T*>(object);
        return item && _holds(item);
    }

    qsizetype indexOf(QObject* object) const override
    {
        T* item = qobject_cast<T*>(object);
        return item ? _rowOf(item) : -1;
    }

    QList<QVariant> toVariantList() const override
    {
        QList<QVariant> list;
        list.reserve(_items.size());
        for (T* item : _items)
            list.append(QVariant::fromValue(item));
        return list;
    }

    QList<QObject*> toQObjectList() const override
    {
        QList<QObject*> list;
        list.reserve(_items.size());
        for (T* item : _items) {
            if (item)
                list.append(item);
        }
        return list;
    }

    void clear() override { _removeAll(RemoveAll::Clear); }
    void deleteAllItems() override { _removeAll(RemoveAll::Delete); }
    // Empties the list of objects that are destroyed before it is filled again: their connections
    // to the model are not cut one by one, each ends with its object (or with the model).
    void forgetAllItems() { _removeAll(RemoveAll::Forget); }
    void deleteNItems(qsizetype index, qsizetype n) override { _removeRowsAndDeleteIfNeeded(int(index), int(n), true); }

    // --- Typed API ------------------------------------------------------------------------

    const QList<T*>& toList() const { return _items; }
    // Whether the object stands in a row; the object itself is not touched (it may be gone).
    bool holds(const QObject* object) const { return object && _holds(object); }
    T* at(qsizetype index) const { return _items.at(index); }

    void appendRow(T* item)
    {
        if (!item)
            return;
        if (!_allowDuplicateItems && _holds(item)) {
            _warnDuplicate("> warning: can not append item ", item);
            return;
        }
        _insertOne(int(_items.size()), item);
    }

    void prependRow(T* item)
    {
        if (!item)
            return;
        if (!_allowDuplicateItems && _holds(item)) {
            _warnDuplicate("> warning: can not prepend item ", item);
            return;
        }
        _insertOne(0, item);
    }

    // row must lie in 0..count(); a row outside is clamped so the list stays consistent.
    void insertRow(int row, T* item)
    {
        if (!item)
            return;
        if (!_allowDuplicateItems && _holds(item)) {
            _warnDuplicate("> warning: can not insert item ", item);
            return;
        }
        _insertOne(int(qBound(qsizetype(0), qsizetype(row), _items.size())), item);
    }

    // Appends a batch in one insertion. Null entries become rows while duplicates are allowed.
    void appendRows(const QList<T*>& items)
    {
        if (items.isEmpty())
            return;
        QList<T*> accepted;
        if (_allowDuplicateItems) {
            accepted = items;
        } else {
            accepted.reserve(items.size());
            // A short batch (an instance's IOs) is searched for repeats as it stands; a long one
            // through a set.
            constexpr qsizetype shortBatch = 32;
            QSet<const QObject*> taken;
            if (items.size() > shortBatch)
                taken.reserve(items.size());
            for (T* item : items) {
                const bool repeated = items.size() <= shortBatch ? accepted.contains(item) : taken.contains(item);
                if ((item && _holds(item)) || repeated) {
                    _warnDuplicate("> warning: can not append item ", item);
                    continue;
                }
                if (items.size() > shortBatch)
                    taken.insert(item);
                accepted.append(item);
            }
            if (accepted.isEmpty())
                return;
        }
        const int first = int(_items.size());
        beginInsertRows(QModelIndex(), first, first + int(accepted.size()) - 1);
        _reserveObjects(_items.size() + accepted.size());
        for (qsizetype i = 0; i < accepted.size(); ++i) {
            T* item = accepted.at(i);
            // (A batch short enough for a list without tables is searched for earlier rows.)
            if (item && _countRow(item)
                && (_indexed || std::find(accepted.cbegin(), accepted.cbegin() + i, item) == accepted.cbegin() + i))
                _subscribeToItem(item);
        }
        _items.append(accepted);
        _rowsAppended(first);
        endInsertRows();
        _checkCount();
    }

    // Takes the row's object out, puts item in the same row and returns the old object.
    QObject* replace(qsizetype index, T* item)
    {
        if (index < 0 || index >= _items.size()) {
            qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className() << "> warning: invalid index position "
                                      << index << "in call to replace(index, item) - index out of range";
            return nullptr;
        }
        if (!item) {
            _warnReplaceByNull();
            return nullptr;
        }
        QObject* old = takeRow(index);
        insertRow(int(index), item);
        return old;
    }

    QObject* takeRow(qsizetype index)
    {
        if (index < 0 || index >= _items.size())
            return nullptr;
        return _takeOne(int(index));
    }

    QObject* takeLast() { return _items.isEmpty() ? nullptr : _takeOne(int(_items.size()) - 1); }

    void remove(T* item)
    {
        if (!item)
            return;
        const qsizetype row = _rowOf(item);
        if (row >= 0)
            _takeOne(int(row));
    }

    bool removeRow(int row, const QModelIndex& = QModelIndex())
    {
        if (row < 0 || row >= _items.size())
            return false;
        _takeOne(row);
        return true;
    }

    void moveTo(T* item, qsizetype newIndex)
    {
        const qsizetype current = item ? _rowOf(item) : -1;
        if (!item || current < 0)
            return;
        if (newIndex == -1)
            newIndex = _items.size() - 1;
        if (current != newIndex)
            move(current, newIndex, 1);
    }

    // Moves one row as a removal followed by an insertion (for views that mishandle moves).
    void workaroundMove(qsizetype from, qsizetype to)
    {
        if (from == to || from < 0 || from >= _items.size())
            return;
        beginRemoveRows(QModelIndex(), int(from), int(from));
        T* item = _items.takeAt(from);
        _rowsReordered();
        endRemoveRows();
        const qsizetype row = qBound(qsizetype(0), to, _items.size());
        beginInsertRows(QModelIndex(), int(row), int(row));
        _items.insert(row, item);
        endInsertRows();
    }

    iterator begin() { return _items.begin(); }
    iterator end() { return _items.end(); }
    bool isValidIterator(const iterator& it) { return it >= _items.begin() && it <= _items.end(); }

    // Removes [first, last) and returns an iterator at first's position in the list afterwards.
    iterator erase(iterator first, iterator last)
    {
        Q_ASSERT(isValidIterator(first) && isValidIterator(last));
        const qsizetype index = first - _items.begin();
        const qsizetype n = last - first;
        if (n > 0)
            remove(index, n);
        return _items.begin() + index;
    }

protected:
    // An object of the rows: how many rows it has, and the connection that follows it.
    struct Followed
    {
        int rows = 0;
        QMetaObject::Connection connection;
    };

    // The objects of the rows left, once their rows are gone, until each is destroyed or found
    // destroyed: still followed, they report their destruction.
    struct PendingDeletion
    {
        QHash<const QObject*, Followed> indexed;
        QList<std::pair<const QObject*, QMetaObject::Connection>> shortList;

        // Whether the object was pending (it is no more).
        bool take(const QObject* object)
        {
            if (indexed.remove(object))
                return true;
            for (qsizetype i = 0; i < shortList.size(); ++i) {
                if (shortList.at(i).first == object) {
                    shortList.removeAt(i);
                    return true;
                }
            }
            return false;
        }
    };

    enum class RemoveAll {
        // The rows go, each object stays: its connection is cut.
        Clear,
        // The rows go and every object is destroyed (each once, and not after another one's
        // destruction destroyed it); the connections end with their objects.
        Delete,
        // The rows go and the connections are left to end with their objects (or with the model).
        Forget,
    };

    bool _checkCount() override
    {
        if (_items.size() == _previousCount)
            return false;
        _previousCount = _items.size();
        _emitCountChanged();
        return true;
    }

    void _onListItemChanged(QObject* object, int role) override
    {
        if (_settingData || _refreshInProgress || !_hasDataChangedReceivers())
            return;
        const qsizetype first = _rowOf(object);
        if (first < 0)
            return;
        const QList<int> roles = role >= 0 ? QList<int>{role} : QList<int>();
        const auto followed = _occurrences.constFind(object);
        const bool several =
            _allowDuplicateItems && (!_indexed || (followed != _occurrences.cend() && followed->rows > 1));
        for (qsizetype row = first; row < _items.size(); ++row) {
            if (static_cast<QObject*>(_items.at(row)) != object)
                continue;
            const QModelIndex idx = index(int(row), 0);
            Q_EMIT dataChanged(idx, idx, roles);
            if (!several)
                break;
        }
    }

    void _onListItemExternalDeletion(QObject* object) override
    {
        if (!object)
            return;
        if (_pendingDeletion)
            _pendingDeletion->take(object);
        const qsizetype first = _rowOf(object);
        if (first < 0)
            return;
        const qsizetype occurrences = _indexed ? _occurrences.take(object).rows : _rowsHolding(object);
        if (!_indexed)
            _takeShortFollow(object);
        if (occurrences == 1) {
            beginRemoveRows(QModelIndex(), int(first), int(first));
            _items.removeAt(first);
            _rowsReordered();
            endRemoveRows();
        } else {
            QList<qsizetype> rows;
            for (qsizetype row = first; row < _items.size(); ++row) {
                if (static_cast<QObject*>(_items.at(row)) == object)
                    rows.append(row);
            }
            qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className() << "> warning: removing"
                                      << rows.size() << "occurrences of a deleted item";
            beginResetModel();
            for (qsizetype i = rows.size() - 1; i >= 0; --i)
                _items.removeAt(rows.at(i));
            _rowsReordered();
            endResetModel();
        }
        _checkCount();
    }

    // Counts one more row of item (before the row is in the list): true for its first row.
    bool _countRow(T* item)
    {
        if (_indexed)
            return ++_occurrences[item].rows == 1;
        return !_items.contains(item);
    }

    // Connects item, which got its first row, to the model.
    void _subscribeToItem(T* item)
    {
        QMetaObject::Connection connection = _followItemSignals(item);
        if (_indexed)
            _occurrences[item].connection = std::move(connection);
        else
            _shortFollows.append({item, std::move(connection)});
    }

    // The connection that follows an object of a short list, taken out of the list of them.
    QMetaObject::Connection _takeShortFollow(const QObject* object)
    {
        for (qsizetype i = 0; i < _shortFollows.size(); ++i) {
            if (_shortFollows.at(i).first == object) {
                QMetaObject::Connection connection = std::move(_shortFollows[i].second);
                _shortFollows.removeAt(i);
                return connection;
            }
        }
        return {};
    }

    // Counts one row of item less (once the row has left the list); its last row cuts every
    // connection from item to the model.
    void _unsubscribeFromItem(T* item)
    {
        if (!item)
            return;
        QMetaObject::Connection connection;
        if (_indexed) {
            const auto it = _occurrences.find(item);
            if (it == _occurrences.end())
                return;
            if (--it.value().rows > 0)
                return;
            connection = std::move(it.value().connection);
            _occurrences.erase(it);
        } else if (_items.contains(item)) {
            return;
        } else {
            connection = _takeShortFollow(item);
        }
        // By its handle: cutting every connection from item to the model would visit each of
        // item's signals.
        QObject::disconnect(connection);
    }

    bool _removeRowsAndDeleteIfNeeded(int row, int count, bool deleteItems)
    {
        if (count <= 0 || row < 0 || row >= _items.size())
            return false;
        count = qMin(count, int(_items.size()) - row);
        beginRemoveRows(QModelIndex(), row, row + count - 1);
        const QList<T*> removed = _items.mid(row, count);
        _items.remove(row, count);
        _rowsReordered();
        for (T* item : removed) {
            if (!item)
                continue;
            if (deleteItems)
                item->deleteLater();
            _unsubscribeFromItem(item);
        }
        endRemoveRows();
        _checkCount();
        return true;
    }

private:
    const char* _className() const { return T::staticMetaObject.className(); }

    // The roles and NOTIFY signals of T, worked out once per class; the names it refuses or
    // discourages are reported by every model built (in property order).
    struct RoleTable
    {
        QHash<int, QByteArray> names;
        QList<int> rolesBySignal; // by signal index, -1 for signals of no property
        QList<std::pair<bool, QByteArray>> badNames; // (reserved, name)
    };

    static const RoleTable& _roleTable()
    {
        static const RoleTable table = _makeRoleTable();
        return table;
    }

    static RoleTable _makeRoleTable()
    {
        static const QSet<QByteArray> reserved = {"id",        "display",  "decoration", "edit",    "toolTip",
                                                  "statusTip", "whatsThis", "QtObject",   "qtObject"};
        static const QSet<QByteArray> discouraged = {"index", "model"};

        RoleTable table;
        table.names.insert(QtObjectRole(), QByteArray(ZkItemModelInterface::ItemDateRoleName_QtObject));
        table.names.insert(qtObjectRole(), QByteArray(ZkItemModelInterface::ItemDateRoleName_qtObject));

        const QMetaObject& meta = T::staticMetaObject;
        for (int i = 0; i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            const QByteArray name(property.name());
            if (reserved.contains(name)) {
                table.badNames.append({true, name});
                continue;
            }
            if (discouraged.contains(name))
                table.badNames.append({false, name});
            const int role = QtObjectRole() + 2 + i;
            table.names.insert(role, name);
            if (property.hasNotifySignal()) {
                // A signal that several properties share reports the last of them.
                const int signalIndex = _signalIndexOfMethod(meta, property.notifySignalIndex());
                if (table.rolesBySignal.size() <= signalIndex)
                    table.rolesBySignal.resize(signalIndex + 1, -1);
                table.rolesBySignal[signalIndex] = role;
            }
        }
        return table;
    }

    void _buildRoleTable()
    {
        const RoleTable& table = _roleTable();
        const char* className = T::staticMetaObject.className();
        for (const auto& [isReserved, name] : table.badNames) {
            if (isReserved) {
                qCCritical(ZkQuickGeneral) << "ZkCustomItemListModel error: class " << className
                                           << " must not have a property named " << name
                                           << ", it is a reserved keyword and can create issues with QML";
            } else {
                qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel warning: class " << className
                                          << " should not have a property named " << name
                                          << ", it can create issues with QML";
            }
        }
        _roleNames = table.names;
        _rolesBySignal = table.rolesBySignal;
    }

    void _insertOne(int row, T* item)
    {
        beginInsertRows(QModelIndex(), row, row);
        if (!_indexed)
            _reserveObjects(_items.size() + 1);
        if (_countRow(item))
            _subscribeToItem(item);
        _items.insert(row, item);
        if (row == _items.size() - 1)
            _rowsAppended(row);
        else
            _rowsReordered();
        endInsertRows();
        _checkCount();
    }

    QObject* _takeOne(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        T* item = _items.takeAt(row);
        _rowsReordered();
        _unsubscribeFromItem(item);
        endRemoveRows();
        _checkCount();
        return item;
    }

    void _removeAll(bool deleteItems) { _removeAll(deleteItems ? RemoveAll::Delete : RemoveAll::Clear); }

    void _removeAll(RemoveAll mode)
    {
        if (_items.isEmpty())
            return;
        beginRemoveRows(QModelIndex(), 0, int(_items.size()) - 1);
        // Taken whole: clearing a list still shared with its copy would allocate one as large.
        const QList<T*> removed = std::exchange(_items, QList<T*>());
        PendingDeletion pending{std::move(_occurrences), std::move(_shortFollows)};
        if (mode == RemoveAll::Clear) {
            // By their handles: cutting every connection from an object to the model would visit
            // each of the object's signals.
            for (auto it = pending.indexed.cbegin(); it != pending.indexed.cend(); ++it)
                QObject::disconnect(it.value().connection);
            for (const auto& [item, connection] : std::as_const(pending.shortList))
                QObject::disconnect(connection);
        }
        _shortFollows = {};
        _occurrences = {};
        _firstRows = {};
        _firstRowsKnown = true;
        _indexed = false;
        endRemoveRows();
        _checkCount();
        if (mode != RemoveAll::Delete)
            return;
        // An object may own another one of the rows (and so destroy it first), and an object may
        // stand in several rows: each is destroyed while it is pending, and leaves the pending ones
        // when it is destroyed.
        PendingDeletion* outer = std::exchange(_pendingDeletion, &pending);
        for (T* item : removed) {
            if (item && pending.take(item))
                delete item;
        }
        _pendingDeletion = outer;
    }

    bool _moveFailed(int n, int s, int d)
    {
        qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className()
                                  << "> warning: beginMoveRows has failed, can not move " << n << "item(s) from" << s
                                  << "to" << d;
        return false;
    }

    void _warnDuplicate(const char* what, T* item) const
    {
        qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className() << what << item
                                  << "because our list does not allow duplicate items";
    }

    void _warnReplaceByNull() const
    {
        qCWarning(ZkQuickGeneral) << "ZkCustomItemListModel<" << _className()
                                  << "> warning: invalid parameter in call to replace(index, item) - can not replace an "
                                     "item by nullptr";
    }

    // Whether the object stands in a row.
    bool _holds(const QObject* object) const
    {
        if (_indexed)
            return _occurrences.contains(object);
        return std::any_of(_items.cbegin(), _items.cend(),
                           [object](const T* item) { return static_cast<const QObject*>(item) == object; });
    }

    qsizetype _rowsHolding(const QObject* object) const
    {
        return std::count_if(_items.cbegin(), _items.cend(),
                             [object](const T* item) { return static_cast<const QObject*>(item) == object; });
    }

    // First row of an object. A short list is searched; a long one keeps the rows of each object
    // and each object's first row: known while rows are only appended, looked up row by row after
    // other changes, and indexed again once lookups outnumber changes.
    qsizetype _rowOf(const QObject* object) const
    {
        if (!object)
            return -1;
        if (_indexed) {
            if (!_occurrences.contains(object))
                return -1;
            if (!_firstRowsKnown && ++_lookupsSinceReorder > 8)
                _indexFirstRows();
            if (_firstRowsKnown)
                return _firstRows.value(object, -1);
        }
        for (qsizetype row = 0; row < _items.size(); ++row) {
            if (static_cast<const QObject*>(_items.at(row)) == object)
                return row;
        }
        return -1;
    }

    void _indexFirstRows() const
    {
        _firstRows.clear();
        _firstRows.reserve(_occurrences.size());
        for (qsizetype row = 0; row < _items.size(); ++row) {
            if (const QObject* object = _items.at(row); object && !_firstRows.contains(object))
                _firstRows.insert(object, row);
        }
        _firstRowsKnown = true;
    }

    // Makes room for `count` rows: beyond a short list, the tables of rows are made (from the rows
    // there) and grown at once for `count` objects (each rehash copies the whole table); a table
    // large enough already is left alone.
    void _reserveObjects(qsizetype count)
    {
        if (count <= ShortList)
            return;
        if (!_indexed) {
            _indexed = true;
            _occurrences.reserve(count);
            for (T* item : std::as_const(_items)) {
                if (item)
                    ++_occurrences[item].rows;
            }
            for (auto& [item, connection] : _shortFollows)
                _occurrences[item].connection = std::move(connection);
            _shortFollows = {};
            _indexFirstRows();
        }
        if (_occurrences.capacity() < count)
            _occurrences.reserve(count);
        if (_firstRowsKnown && _firstRows.capacity() < count)
            _firstRows.reserve(count);
    }

    void _rowsAppended(qsizetype first)
    {
        if (!_indexed || !_firstRowsKnown)
            return;
        for (qsizetype row = first; row < _items.size(); ++row) {
            if (const QObject* object = _items.at(row); object && !_firstRows.contains(object))
                _firstRows.insert(object, row);
        }
    }

    void _rowsReordered()
    {
        _firstRowsKnown = false;
        _lookupsSinceReorder = 0;
    }

    // Rows up to which a list keeps no tables of rows (searching it costs less than hashing).
    static constexpr qsizetype ShortList = 16;

    qsizetype _previousCount = 0;
    QList<T*> _items;
    // Whether the tables of rows below are kept: once the list held more than a short list's rows
    // (or room for them was reserved), until it is cleared.
    bool _indexed = false;
    // Rows per object (null entries not counted), with the connection that follows the object.
    QHash<const QObject*, Followed> _occurrences;
    // The connections that follow the objects of a short list (the list keeps no table of rows).
    QList<std::pair<const QObject*, QMetaObject::Connection>> _shortFollows;
    // While deleteAllItems() destroys the objects of the rows it took out, those not destroyed yet.
    PendingDeletion* _pendingDeletion = nullptr;
    mutable QHash<const QObject*, qsizetype> _firstRows;
    mutable bool _firstRowsKnown = true;
    mutable int _lookupsSinceReorder = 0;
    bool _settingData = false;
};
