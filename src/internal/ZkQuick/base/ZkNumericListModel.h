/*
 * Keeps a flat list of numbers and presents it as a one-column model that can be edited, reordered
 * and sorted. Single values change through setData(), to which setItemData() and clearItemData()
 * forward. Resets, insertions, removals and moves happen between the matching begin and end calls
 * of QAbstractItemModel, so that views and persistent indexes follow; sort() remaps the persistent
 * indexes itself. Changes that can alter the length finish with _checkCount(), which emits
 * countChanged only if the length differs from the last one reported.
 */
#pragma once

#include <algorithm>
#include <type_traits>
#include <utility>

#include <QList>

#include "base/AbstractZkNumericListModel.h"

// Editable list model of plain numbers for QML (the rules of QStringListModel applied to
// numbers). Rows are read as "display" or "edit".
template <typename T, typename U = T>
class ZkNumericListModel : public AbstractZkNumericListModel
{
    static_assert(std::is_arithmetic_v<T>, "ZkNumericListModel holds arithmetic values");

public:
    explicit ZkNumericListModel(QObject* parent = nullptr)
        : AbstractZkNumericListModel(parent)
    {
    }

    const QList<T>& values() const { return _values; }

    // Replaces the whole list inside one model reset; nothing happens for an equal list.
    void setValues(const QList<T>& values)
    {
        if (values == _values)
            return;
        beginResetModel();
        _values = values;
        endResetModel();
        // Compared after the reset has ended, so countChanged handlers meet the finished model;
        // swapping three numbers for three others emits nothing here.
        _checkCount();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(_values.size());
    }

    QModelIndex sibling(int row, int column, const QModelIndex& idx) const override
    {
        if (!idx.isValid() || column != 0 || row < 0 || row >= _values.size())
            return {};
        return createIndex(row, 0);
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (index.row() < 0 || index.row() >= _values.size())
            return {};
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        return QVariant::fromValue(_values.at(index.row()));
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override
    {
        if (index.row() < 0 || index.row() >= _values.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return false;
        const T number = value.value<T>(); // not convertible: 0
        T& stored = _values[index.row()];
        // Writing the number already stored succeeds without dataChanged, so a binding that writes
        // back what it has just read stops here.
        if (stored == number)
            return true;
        stored = number;
        Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
        return true;
    }

    QMap<int, QVariant> itemData(const QModelIndex& index) const override
    {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const QVariant value = QVariant::fromValue(_values.at(index.row()));
        return {{Qt::DisplayRole, value}, {Qt::EditRole, value}};
    }

    bool setItemData(const QModelIndex& index, const QMap<int, QVariant>& roles) override
    {
        if (roles.isEmpty())
            return false;
        // All keys are checked before anything is written: one foreign role refuses the whole map
        // and leaves the number as it was.
        for (auto it = roles.cbegin(); it != roles.cend(); ++it) {
            if (it.key() != Qt::DisplayRole && it.key() != Qt::EditRole)
                return false;
        }
        // Both roles share one stored number, so the edit value wins if the map has both: display
        // 4 with edit 7 stores 7.
        auto edit = roles.constFind(Qt::EditRole);
        if (edit != roles.cend())
            return setData(index, edit.value(), Qt::EditRole);
        return setData(index, roles.value(Qt::DisplayRole), Qt::DisplayRole);
    }

    // An empty QVariant converts to 0, so the row stays and its number becomes 0.
    bool clearItemData(const QModelIndex& index) override { return setData(index, QVariant(), Qt::EditRole); }

    Qt::DropActions supportedDropActions() const override
    {
        return QAbstractListModel::supportedDropActions() | Qt::MoveAction;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return QAbstractListModel::flags(index) | Qt::ItemIsDropEnabled;
        return QAbstractListModel::flags(index) | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    }

    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override
    {
        if (count < 1 || row < 0 || row > rowCount(parent))
            return false;
        beginInsertRows(QModelIndex(), row, row + count - 1);
        _values.insert(row, count, T(0));
        endInsertRows();
        _checkCount();
        return true;
    }

    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override
    {
        // Added as qsizetype, since row + count could overflow an int and slip past the test. A
        // valid parent has 0 rows and is refused here as well.
        if (count < 1 || row < 0 || qsizetype(row) + count > rowCount(parent))
            return false;
        beginRemoveRows(QModelIndex(), row, row + count - 1);
        _values.remove(row, count);
        endRemoveRows();
        _checkCount();
        return true;
    }

    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override
    {
        if (sourceRow < 0 || qsizetype(sourceRow) + count > rowCount(sourceParent) || destinationChild < 0
            || destinationChild > rowCount(destinationParent) || destinationChild == sourceRow
            || destinationChild == sourceRow + 1 || count < 1 || sourceParent.isValid()
            || destinationParent.isValid())
            return false;
        // Also refuses a destination inside the moved block that the test above lets through, such
        // as moving rows 1 to 3 to row 3. No value has moved yet.
        if (!beginMoveRows(QModelIndex(), sourceRow, sourceRow + count - 1, QModelIndex(), destinationChild))
            return false;
        // destinationChild counts rows as they stand before the move. Going down, the block's
        // first row is taken each time and put just before the destination: rows 0 and 1 of [a, b,
        // c, d, e] to 4 use from 0, to 3, giving [b, c, d, a, e], then [c, d, a, b, e]. Going up,
        // the last row is taken instead, which also keeps the block's order.
        const int from = destinationChild < sourceRow ? sourceRow + count - 1 : sourceRow;
        const int to = destinationChild < sourceRow ? destinationChild : destinationChild - 1;
        for (int k = 0; k < count; ++k)
            _values.move(from, to);
        endMoveRows();
        return true;
    }

    void sort(int, Qt::SortOrder order = Qt::AscendingOrder) override
    {
        // Listeners may create persistent indexes in response to this signal, so
        // persistentIndexList() is read only after it.
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        QList<std::pair<T, int>> pairs;
        pairs.reserve(_values.size());
        for (int row = 0; row < _values.size(); ++row)
            pairs.append({_values.at(row), row});
        if (order == Qt::AscendingOrder)
            std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        else
            std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        // Maps old rows to new ones for the persistent indexes: [3, 1, 2] sorted ascending gives
        // {2, 0, 1}, so an index on row 0 follows its 3 to row 2.
        QList<int> newRowOf(_values.size());
        for (int newRow = 0; newRow < pairs.size(); ++newRow) {
            _values[newRow] = pairs.at(newRow).first;
            newRowOf[pairs.at(newRow).second] = newRow;
        }
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before)
            after.append(index.row() >= 0 && index.row() < newRowOf.size() ? createIndex(newRowOf.at(index.row()), 0)
                                                                          : QModelIndex());
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

protected:
    // Returns whether countChanged was emitted. The new length is stored before the signal, so a
    // handler that changes the list again is compared with the current number.
    bool _checkCount() override
    {
        if (_values.size() == _reportedCount)
            return false;
        _reportedCount = _values.size();
        Q_EMIT countChanged();
        return true;
    }

private:
    QList<T> _values;
    qsizetype _reportedCount = 0;
};
