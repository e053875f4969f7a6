/*
 * Walks item models with iterators and compares what they yield with the objects put in. The tests
 * go from an empty model through one row to four, checking that stepping, jumping, subtraction and
 * indexing agree, and that standard algorithms and reverse iteration accept the iterators. The
 * last test uses models without the project's item interface, where the objects are looked up
 * under a data role instead.
 */
#include <algorithm>

#include <QStandardItemModel>
#include <QStringListModel>
#include <gtest/gtest.h>

#include "base/ZkCustomItemListModel.h"
#include "base/ZkItemModelIterators.h"
#include "test_items.h"

namespace {

using It = ZkQObjectItemModelIterator;

TEST(ItemModelIterators, EmptyModel)
{
    ZkCustomItemListModel<ZkTestItem> model;
    EXPECT_TRUE(It::begin(&model) == It::end(&model));
    EXPECT_EQ(It::end(&model) - It::begin(&model), 0);
    int visits = 0;
    for (auto it = It::begin(&model); it != It::end(&model); ++it)
        ++visits;
    for (auto it = It::rbegin(&model); it != It::rend(&model); ++it)
        ++visits;
    EXPECT_EQ(visits, 0);
}

TEST(ItemModelIterators, OneRow)
{
    ZkTestItem item;
    ZkCustomItemListModel<ZkTestItem> model;
    model.appendRow(&item);
    auto it = It::begin(&model);
    EXPECT_EQ(*it, &item);
    it += 1;
    EXPECT_TRUE(it == It::end(&model));
    EXPECT_EQ(*it, nullptr) << "past-the-end yields null although it keeps the last row's index";
    EXPECT_EQ(it.modelIndex().row(), 0);
    --it;
    EXPECT_EQ(*it, &item);
    EXPECT_TRUE(it == It::begin(&model));
    QList<QObject*> reversed;
    for (auto r = It::rbegin(&model); r != It::rend(&model); ++r)
        reversed.append(*r);
    EXPECT_EQ(reversed, QList<QObject*>{&item});
    model.clear();
}

TEST(ItemModelIterators, ArithmeticAgreesWithMoves)
{
    ZkTestItem items[4];
    ZkCustomItemListModel<ZkTestItem> model;
    for (ZkTestItem& item : items)
        model.appendRow(&item);
    const auto begin = ZkQObjectItemModelConstIterator::begin(&model);
    const auto end = ZkQObjectItemModelConstIterator::end(&model);
    EXPECT_EQ(end - begin, 4);
    EXPECT_TRUE(begin + 4 == end);
    EXPECT_TRUE(end - 1 == begin + 3);
    EXPECT_EQ(begin[2], &items[2]);
    EXPECT_EQ(*(end - 2), &items[2]);
    EXPECT_TRUE(begin < end);
    // The iterators yield QObject pointers, so the searched value is converted to the same type
    // first.
    auto found = std::find(begin, end, static_cast<QObject*>(&items[3]));
    EXPECT_EQ(std::distance(begin, found), 3);
    // A standard reverse iterator steps back from its base before reading, so this also needs
    // decrementing from past the end to work.
    std::reverse_iterator<ZkQObjectItemModelConstIterator> rbegin(end);
    EXPECT_EQ(*rbegin, &items[3]);
    model.clear();
}

TEST(ItemModelIterators, ModelsWithoutTheItemInterface)
{
    QStringListModel strings({"a", "b"});
    int visits = 0;
    for (auto it = ZkAbstractItemModelIterator::begin(&strings); it != ZkAbstractItemModelIterator::end(&strings); ++it) {
        EXPECT_EQ(*it, nullptr) << "nothing stored under role 256";
        ++visits;
    }
    EXPECT_EQ(visits, 2);

    // A plain model storing objects under role 256, with a child level.
    ZkTestItem x, y, z;
    QStandardItemModel tree;
    auto* parent = new QStandardItem("p");
    tree.appendRow(parent);
    tree.appendRow(new QStandardItem("q"));
    for (ZkTestItem* item : {&x, &y, &z}) {
        auto* child = new QStandardItem("c");
        // Stored as a plain QObject pointer, so the variant's type is not that of the derived item
        // class. Qt::UserRole is the role 256 named above.
        child->setData(QVariant::fromValue(static_cast<QObject*>(item)), Qt::UserRole);
        parent->appendRow(child);
    }
    // The top level has two rows and this level three. An iterator bounded by the top level's
    // count would stop after y, so finding z as well proves that the right parent is counted.
    const QModelIndex first = tree.index(0, 0, tree.index(0, 0));
    QList<QObject*> children;
    for (ZkAbstractItemModelIterator it(first, false); !it.atEnd(); ++it)
        children.append(*it);
    EXPECT_EQ(children, QList<QObject*>({&x, &y, &z})) << "bounded by the parent's row count";
}

} // namespace
