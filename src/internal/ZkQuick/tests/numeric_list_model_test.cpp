/*
 * Exercises an editable list model of integers through the standard Qt model calls, comparing its
 * values and the signals it emits. The signal spies matter as much as the values: an edit that
 * changes nothing, a refused call or a move must not announce a change of data or count. Each test
 * builds its own model, so no state passes from one to another.
 */
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "base/ZkNumericListModel.h"

namespace {

using Numbers = ZkNumericListModel<int, int>;

TEST(NumericListModel, SetValuesResetsOnlyOnChange)
{
    Numbers model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy counted(&model, &AbstractZkNumericListModel::countChanged);
    model.setValues({1, 2});
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(counted.size(), 1);
    model.setValues({1, 2});
    EXPECT_EQ(reset.size(), 1) << "an equal list changes nothing";
    model.setValues({3, 4});
    EXPECT_EQ(reset.size(), 2);
    EXPECT_EQ(counted.size(), 1) << "same count: no countChanged";
    EXPECT_EQ(model.count(), 2);
    EXPECT_EQ(model.property("count").toLongLong(), 2);
}

TEST(NumericListModel, DataAndEditing)
{
    Numbers model;
    model.setValues({7, 8});
    const QModelIndex idx = model.index(0, 0);
    EXPECT_EQ(model.data(idx, Qt::DisplayRole).toInt(), 7);
    EXPECT_EQ(model.data(idx, Qt::EditRole).toInt(), 7);
    EXPECT_FALSE(model.data(idx, Qt::DecorationRole).isValid());

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(idx, QStringLiteral("12")));
    EXPECT_EQ(model.values().at(0), 12);
    EXPECT_TRUE(model.setData(idx, 12));
    EXPECT_EQ(changed.size(), 1) << "the same number emits nothing";
    // The return value says that the role and index were accepted, not that the text was a number.
    // The old 12 is overwritten with 0.
    EXPECT_TRUE(model.setData(idx, QStringLiteral("abc")));
    EXPECT_EQ(model.values().at(0), 0) << "a value that is not a number counts as 0";
    EXPECT_FALSE(model.setData(idx, 1, Qt::DecorationRole));
    // Row 5 does not exist, so index returns an invalid index, which setData refuses.
    EXPECT_FALSE(model.setData(model.index(5, 0), 1));

    changed.clear();
    EXPECT_TRUE(model.clearItemData(model.index(1, 0)));
    EXPECT_EQ(model.values().at(1), 0);
    EXPECT_EQ(changed.size(), 1);

    EXPECT_FALSE(model.setItemData(idx, {}));
    // One unsupported role is enough to refuse the whole map, even though the display role beside
    // it would be accepted alone.
    EXPECT_FALSE(model.setItemData(idx, {{Qt::DisplayRole, 3}, {Qt::ToolTipRole, 4}}));
    EXPECT_TRUE(model.setItemData(idx, {{Qt::DisplayRole, 3}, {Qt::EditRole, 4}}));
    EXPECT_EQ(model.values().at(0), 4) << "the edit role wins";
    EXPECT_EQ(model.itemData(idx).value(Qt::DisplayRole).toInt(), 4);
    EXPECT_TRUE(model.flags(idx).testFlag(Qt::ItemIsEditable));
    // The invalid index stands for the list itself; drops must be allowed there for items to land
    // between rows.
    EXPECT_TRUE(model.flags(QModelIndex()).testFlag(Qt::ItemIsDropEnabled));
    EXPECT_TRUE(model.supportedDropActions().testFlag(Qt::MoveAction));
}

TEST(NumericListModel, InsertAndRemoveRows)
{
    Numbers model;
    model.setValues({1, 2});
    QSignalSpy counted(&model, &AbstractZkNumericListModel::countChanged);
    // A row equal to the count appends, and new rows hold 0. One past that is refused, as is
    // inserting no rows.
    EXPECT_TRUE(model.insertRows(model.rowCount(), 2));
    EXPECT_EQ(model.values(), QList<int>({1, 2, 0, 0}));
    EXPECT_FALSE(model.insertRows(model.rowCount() + 1, 1));
    EXPECT_FALSE(model.insertRows(0, 0));
    // Rows 3 and 4 are asked for but only 3 exists, so nothing is removed rather than the part
    // that fits.
    EXPECT_FALSE(model.removeRows(3, 2));
    EXPECT_TRUE(model.removeRows(0, 3));
    EXPECT_EQ(model.values(), QList<int>({0}));
    // One signal for the insertion and one for the removal, whatever the number of rows; refused
    // calls add none.
    EXPECT_EQ(counted.size(), 2);
}

TEST(NumericListModel, MoveRows)
{
    struct Case
    {
        int from, n, to;
        bool ok;
        QList<int> expected;
    };
    // The target is a position in the list before the move: moving row 0 to 3 puts it behind the
    // last row, giving 2, 3, 1. Targets from the first moved row up to just behind the last one
    // would change nothing and are refused, such as row 2 to 3. So are ranges or targets beyond
    // the end, and empty ranges.
    const Case cases[] = {
        {2, 1, 0, true, {3, 1, 2}},  {0, 1, 3, true, {2, 3, 1}},  {0, 2, 3, true, {3, 1, 2}},
        {2, 1, 3, false, {1, 2, 3}}, {1, 1, 1, false, {1, 2, 3}}, {0, 1, 4, false, {1, 2, 3}},
        {2, 2, 0, false, {1, 2, 3}}, {0, 0, 2, false, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "," << c.n << "->" << c.to);
        Numbers model;
        model.setValues({1, 2, 3});
        QSignalSpy counted(&model, &AbstractZkNumericListModel::countChanged);
        EXPECT_EQ(model.moveRows(QModelIndex(), c.from, c.n, QModelIndex(), c.to), c.ok);
        EXPECT_EQ(model.values(), c.expected);
        EXPECT_EQ(counted.size(), 0);
    }
}

TEST(NumericListModel, SortMovesPersistentIndexes)
{
    Numbers model;
    model.setValues({3, 1, 2});
    // Tied to the value 1, not to row 1. Sorting must carry it along: to row 2 in 3, 2, 1 and to
    // row 0 in 1, 2, 3.
    QPersistentModelIndex one(model.index(1, 0));
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    model.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(model.values(), QList<int>({3, 2, 1}));
    EXPECT_EQ(one.row(), 2);
    ASSERT_EQ(layout.size(), 1);
    // The second signal argument is the hint; the first lists the affected parents.
    EXPECT_EQ(layout.at(0).at(1).value<QAbstractItemModel::LayoutChangeHint>(), QAbstractItemModel::VerticalSortHint);
    model.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(model.values(), QList<int>({1, 2, 3}));
    EXPECT_EQ(one.row(), 0);
}

} // namespace
