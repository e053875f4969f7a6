/*
 * Checks a sorting and filtering proxy over lists of QObject items: its counts and change signals,
 * item lookup, iterators, and the moments at which it filters and sorts again. A typical test
 * fills the fixture's list with items that carry one letter each, attaches a proxy, changes the
 * list, an item or a hook, and compares the shown letters, read as one string, with the expected
 * order. Spies and log captures start after the set-up steps they should leave out, so moving one
 * changes the numbers expected from it.
 */
#include <memory>

#include <QStringListModel>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ZkQuickTestSupport.h"
#include "base/ZkConcatenateListsProxyModel.h"
#include "base/ZkCustomItemListModel.h"
#include "base/ZkLambdaSortFilterProxyModel.h"
#include "base/ZkSortFilterProxyModel.h"
#include "test_items.h"

namespace {

using List = ZkCustomItemListModel<ZkTestItem>;

// Orders by the items' "a" value, ascending or descending as a flag says; the flag changes
// without telling the proxy.
class ByValueProxy : public ZkSortFilterProxyModel
{
public:
    // The flag matters only for sources that concatenate lists: with true, rows inserted there
    // also lead to a later full re-sort, with false they are just placed one by one.
    explicit ByValueProxy(bool invalidateOnConcatenatedRowsInserted)
        : ZkSortFilterProxyModel(invalidateOnConcatenatedRowsInserted, nullptr)
    {
    }
    // After a write the shown rows keep their old order until something makes the proxy compare
    // again. That lets a test tell a full re-sort from the placing of a single new row.
    bool reversed = false;

protected:
    // Both items must be ZkTestItem objects. The row arguments are ignored, so the order of items
    // with equal values depends on the stability of the sort alone.
    bool isLessThan(QObject* item1, int, QObject* item2, int) const override
    {
        const int a1 = qobject_cast<ZkTestItem*>(item1)->a(), a2 = qobject_cast<ZkTestItem*>(item2)->a();
        // Both branches are strict, as sorting needs: for 1 and 1 neither direction says "less".
        // With <= or >= equal items would each come before the other.
        return reversed ? a1 > a2 : a1 < a2;
    }
};

class SortFilterProxyTest : public ::testing::Test
{
protected:
    // Values count up from 0 at each call, so "abc" gives a = 0, 1, 2 and the source order is also
    // the ascending order by value.
    void fill(List& list, const QString& letters)
    {
        int a = 0;
        for (QChar c : letters)
            list.appendRow(new ZkTestItem(a++, QString(c), &owner));
    }

    // Declared before the list, hence destroyed after it: the items are still alive while the list
    // goes.
    QObject owner;
    List list;
};

TEST_F(SortFilterProxyTest, WithoutSource)
{
    ZkSortFilterProxyModel proxy;
    ZkTestItem item;
    ZkLogCapture log;
    EXPECT_EQ(proxy.count(), 0);
    EXPECT_TRUE(proxy.isEmpty());
    EXPECT_FALSE(proxy.contains(&item));
    EXPECT_EQ(proxy.indexOf(&item), -1);
    EXPECT_EQ(proxy.indexOf(nullptr), -1);
    EXPECT_EQ(proxy.get(0), nullptr);
    // The capture spans all the queries above, so a count of 1 also shows that contains, indexOf
    // and count log no such message.
    EXPECT_EQ(log.count({"ZkSortFilterProxyModel", "can not get item at index", "(index is out of bounds)"},
                        "zkquick.general"),
              1);
    EXPECT_TRUE(proxy.toVariantList().isEmpty());
    EXPECT_TRUE(proxy.begin() == proxy.end());
}

TEST_F(SortFilterProxyTest, SettingSourcesEmitsBothCounts)
{
    fill(list, "abc");
    List empty;
    ZkSortFilterProxyModel proxy;
    QSignalSpy counted(&proxy, &ZkSortFilterProxyModel::countChanged);
    QSignalSpy previous(&proxy, &ZkSortFilterProxyModel::previousCountChanged);

    // Going from 0 to 3 rows arrives as one change, with each signal sent once and not once per
    // row.
    proxy.setSourceModel(&list);
    EXPECT_EQ(proxy.count(), 3);
    EXPECT_EQ(counted.size(), 1);
    EXPECT_EQ(previous.size(), 1);
    EXPECT_EQ(names(proxy), "abc");

    proxy.setSourceModel(&list);
    EXPECT_EQ(counted.size(), 1) << "the current source again changes nothing";

    // An empty list is still a new source: the count falls from 3 to 0, and the role names are
    // there although no row is.
    proxy.setSourceModel(&empty);
    EXPECT_EQ(proxy.count(), 0);
    EXPECT_EQ(counted.size(), 2);
    EXPECT_EQ(previous.size(), 2);
    EXPECT_EQ(proxy.roleNames(), list.roleNames());
    EXPECT_EQ(proxy.roleForName("b"), 260);
}

TEST_F(SortFilterProxyTest, PreviousCountTrailsTheCount)
{
    fill(list, "abc");
    ZkSortFilterProxyModel proxy;
    proxy.setSourceModel(&list);
    // Recorded inside the handler because previousCount has moved on once appendRow returns: the
    // handler sees (3, 4), the code after it reads 4 and 4.
    QList<std::pair<qsizetype, qsizetype>> seen; // (previousCount, count) while countChanged is delivered
    QObject::connect(&proxy, &ZkSortFilterProxyModel::countChanged,
                     [&] { seen.append({proxy.previousCount(), proxy.count()}); });
    QSignalSpy previous(&proxy, &ZkSortFilterProxyModel::previousCountChanged);

    list.appendRow(new ZkTestItem(9, "d", &owner));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.at(0), std::make_pair(qsizetype(3), qsizetype(4)));
    EXPECT_EQ(proxy.previousCount(), 4) << "the list's own countChanged is a second refresh";
    // One append sends this signal twice but countChanged once, as the count stays 4 in the second
    // refresh.
    EXPECT_EQ(previous.size(), 2);

    qobject_cast<ZkTestItem*>(list.get(0))->setA(5);
    EXPECT_EQ(seen.size(), 1) << "a data change does not change the count";
}

TEST_F(SortFilterProxyTest, SortOrder)
{
    fill(list, "abc");
    ZkSortFilterProxyModel proxy;
    proxy.setSourceModel(&list);
    QSignalSpy order(&proxy, &ZkSortFilterProxyModel::sortOrderChanged);
    proxy.setSortOrder(Qt::DescendingOrder);
    EXPECT_EQ(names(proxy), "cba");
    // Setting the order already in use emits nothing, so the spy stays at 1.
    proxy.setSortOrder(Qt::DescendingOrder);
    EXPECT_EQ(order.size(), 1);
    EXPECT_EQ(proxy.property("sortOrder").value<Qt::SortOrder>(), Qt::DescendingOrder);
}

TEST_F(SortFilterProxyTest, PlainModelIsRefused)
{
    fill(list, "ab");
    ZkSortFilterProxyModel proxy;
    // A usable source comes first, so that the refusal can be seen to detach it: the count drops
    // from 2 to 0 and the old list does not stay in place.
    proxy.setSourceModel(&list);
    QStringListModel plain({"x"});
    QSignalSpy counted(&proxy, &ZkSortFilterProxyModel::countChanged);
    QSignalSpy previous(&proxy, &ZkSortFilterProxyModel::previousCountChanged);
    ZkLogCapture log;
    proxy.setSourceModel(&plain);
    EXPECT_EQ(proxy.sourceModel(), nullptr);
    EXPECT_EQ(proxy.count(), 0);
    EXPECT_EQ(counted.size(), 1);
    EXPECT_EQ(previous.size(), 1);
    EXPECT_EQ(log.count("does not inherit ZkCommonItemListInterface", "zkquick.general"), 1);
}

TEST_F(SortFilterProxyTest, SourceDestructionBringsCountToZero)
{
    // A list empties itself before it goes; a proxy source does not, so its rows vanish only
    // with the destruction itself. Readers of count must never see a stale value.
    fill(list, "abc");
    // Held by pointer so that the test can end its life while the outer proxy still uses it as
    // source.
    auto middle = std::make_unique<ZkSortFilterProxyModel>();
    middle->setSourceModel(&list);
    ZkSortFilterProxyModel proxy;
    proxy.setSourceModel(middle.get());
    ASSERT_EQ(proxy.count(), 3);
    QList<qsizetype> countsSeen;
    QObject::connect(&proxy, &ZkSortFilterProxyModel::countChanged, [&] { countsSeen.append(proxy.count()); });
    QSignalSpy previous(&proxy, &ZkSortFilterProxyModel::previousCountChanged);
    middle.reset();
    EXPECT_EQ(proxy.count(), 0);
    EXPECT_EQ(proxy.previousCount(), 0);
    EXPECT_EQ(proxy.sourceModel(), nullptr);
    // Needed for the next check, since an empty record would equal an empty list of zeros.
    ASSERT_FALSE(countsSeen.isEmpty());
    // The right side is as many zeros as there were signals, so every value read in a handler must
    // be 0, however many signals arrive.
    EXPECT_EQ(countsSeen, QList<qsizetype>(countsSeen.size(), 0));
    EXPECT_GE(previous.size(), 1);
    EXPECT_TRUE(proxy.toQObjectList().isEmpty());
}

TEST_F(SortFilterProxyTest, NullItemsAreCountedButNotListed)
{
    ZkTestItem* a = new ZkTestItem(0, "a", &owner);
    list.appendRows({a, nullptr});
    ZkLogCapture log; // the list reports the null row when the proxy reads it
    ZkSortFilterProxyModel proxy;
    proxy.setSourceModel(&list);
    // Two rows but one listed object: the sizes of the converted lists can not stand in for the
    // row count.
    EXPECT_EQ(proxy.count(), 2);
    EXPECT_EQ(proxy.toQObjectList(), QList<QObject*>{a});
    EXPECT_EQ(proxy.toVariantList().size(), 1);
    EXPECT_TRUE(proxy.contains(a));
    EXPECT_EQ(proxy.indexOf(a), 0);
}

TEST_F(SortFilterProxyTest, LambdaHooks)
{
    fill(list, "abcdef");
    ZkLambdaSortFilterProxyModel proxy;
    proxy.setSourceModel(&list);
    EXPECT_EQ(names(proxy), "abcdef");

    QSignalSpy counted(&proxy, &ZkSortFilterProxyModel::countChanged);
    // The hook gets the source row: 0, 2 and 4 pass, which leaves a, c and e.
    proxy.setfilterAcceptsFunction([](QObject*, int row) { return row % 2 == 0; });
    EXPECT_EQ(names(proxy), "ace");
    EXPECT_EQ(proxy.count(), 3);
    EXPECT_EQ(counted.size(), 3) << "one refresh per removed range (b, d, f)";
    // Proxy row 1 is source row 2 (c), and source row 4 (e) is proxy row 2. The item b is still in
    // the source, but lookups in the proxy do not find it.
    EXPECT_EQ(proxy.get(1), list.get(2));
    EXPECT_EQ(proxy.indexOf(list.get(4)), 2);
    EXPECT_FALSE(proxy.contains(list.get(1)));

    // The comparison alone turns the order round; the sortOrder property stays ascending.
    proxy.setisLessThanFunction([](QObject*, int row1, QObject*, int row2) { return row1 > row2; });
    EXPECT_EQ(names(proxy), "eca");
    EXPECT_EQ(proxy.sortOrder(), Qt::AscendingOrder);

    // Dynamic filtering keeps working for rows added later.
    list.appendRow(new ZkTestItem(0, "g", &owner));
    // The new item g has source row 6, which is even and the highest, so it passes the filter and
    // comes first.
    EXPECT_EQ(names(proxy), "geca");

    // A null function removes a hook. With both gone all seven rows are back in source order.
    proxy.setfilterAcceptsFunction(nullptr);
    proxy.setisLessThanFunction(nullptr);
    EXPECT_EQ(names(proxy), "abcdefg");
}

TEST_F(SortFilterProxyTest, SortIsStableForEqualItems)
{
    // Value 0 is held by b and d, 1 by a and c, 2 by e. Descending order swaps these groups but
    // not their members, giving e, ac, bd; reversing "bdace" as a whole would give "ecadb".
    const int values[] = {1, 0, 1, 0, 2};
    for (int i = 0; i < 5; ++i)
        list.appendRow(new ZkTestItem(values[i], QString(QChar('a' + i)), &owner));
    ByValueProxy proxy(true);
    proxy.setSourceModel(&list);
    EXPECT_EQ(names(proxy), "bdace");
    proxy.setSortOrder(Qt::DescendingOrder);
    EXPECT_EQ(names(proxy), "eacbd") << "ties keep the source order in both directions";
}

TEST_F(SortFilterProxyTest, FilterFollowsItemChanges)
{
    fill(list, "abcd"); // a = 0, 1, 2, 3
    ZkLambdaSortFilterProxyModel proxy;
    proxy.setSourceModel(&list);
    proxy.setfilterAcceptsFunction([](QObject* item, int) { return qobject_cast<ZkTestItem*>(item)->a() % 2 == 0; });
    EXPECT_EQ(names(proxy), "ac");
    QSignalSpy counted(&proxy, &ZkSortFilterProxyModel::countChanged);
    auto* b = qobject_cast<ZkTestItem*>(list.get(1));
    // Value 1 becomes 4, so b enters the filter; below, 0 becomes 5 and a leaves it. Each is one
    // change of the count, hence two signals.
    b->setA(4);
    EXPECT_EQ(names(proxy), "abc");
    qobject_cast<ZkTestItem*>(list.get(0))->setA(5);
    EXPECT_EQ(names(proxy), "bc");
    EXPECT_EQ(counted.size(), 2);
    EXPECT_EQ(proxy.get(0), b);
}

TEST_F(SortFilterProxyTest, FullResortAfterConcatenatedInsertionOnlyWhenAsked)
{
    for (bool invalidate : {true, false}) {
        SCOPED_TRACE(invalidate ? "flag true" : "flag false");
        List source;
        fill(source, "abc"); // a = 0, 1, 2
        ZkConcatenateListsProxyModel concatenation;
        concatenation.addSourceModel(&source);
        ByValueProxy proxy(invalidate);
        proxy.setSourceModel(&concatenation);
        EXPECT_EQ(names(proxy), "abc");

        proxy.reversed = true; // nobody tells the proxy
        source.appendRow(new ZkTestItem(5, "d", &owner));
        const QString rightAfter = names(proxy);
        // Only the size is fixed here: d is placed with the reversed comparison among rows still
        // in the old order, so its position is left open.
        EXPECT_EQ(rightAfter.size(), 4);
        // The full re-sort waits for the event loop; in the pass with false the same call must
        // change nothing.
        QCoreApplication::processEvents();
        if (invalidate) {
            EXPECT_EQ(names(proxy), "dcba") << "full re-sort on a later pass of the event loop";
        } else {
            EXPECT_EQ(names(proxy), rightAfter) << "only dynamic sorting applies";
            EXPECT_NE(names(proxy), "dcba");
        }
    }
}

TEST_F(SortFilterProxyTest, IteratorsWalkTheShownRowsInProxyOrder)
{
    for (int i = 0; i < 10; ++i)
        list.appendRow(new ZkTestItem(i, QString(QChar('a' + i)), &owner));
    ZkLambdaSortFilterProxyModel proxy;
    proxy.setSourceModel(&list);
    // Values 1, 5 and 9 pass, that is b, f and j, and the comparison by descending source row
    // shows them as j, f, b.
    proxy.setfilterAcceptsFunction([](QObject* item, int) { return qobject_cast<ZkTestItem*>(item)->a() % 4 == 1; });
    proxy.setisLessThanFunction([](QObject*, int r1, QObject*, int r2) { return r1 > r2; });

    QString walked;
    for (QObject* item : proxy)
        walked += qobject_cast<ZkTestItem*>(item)->b();
    EXPECT_EQ(walked, "jfb");

    QString reversed;
    for (auto it = proxy.rbegin(); it != proxy.rend(); ++it)
        reversed += qobject_cast<ZkTestItem*>(*it)->b();
    EXPECT_EQ(reversed, "bfj");

    // The const reference selects the const begin and end, which must work with standard
    // algorithms too.
    const ZkSortFilterProxyModel& constProxy = proxy;
    auto found = std::find_if(constProxy.begin(), constProxy.end(),
                              [](QObject* item) { return qobject_cast<ZkTestItem*>(item)->b() == "b"; });
    ASSERT_TRUE(found != constProxy.end());
    // The item b sits in source row 1 but in proxy row 2.
    EXPECT_EQ(std::distance(constProxy.begin(), found), 2) << "the proxy row, not the source row";
    EXPECT_EQ(proxy.end() - proxy.begin(), 3);
}

} // namespace
