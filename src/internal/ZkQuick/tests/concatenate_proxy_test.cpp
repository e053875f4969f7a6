/*
 * Checks that a proxy shows the rows of several list models end to end, in the order in which the
 * models were added. The fixture makes two lists, "ab" and "cde", and the tests add them directly,
 * through a sorting proxy or through a nested concatenation. Rows are read back as one string of
 * letters, so a wrong offset or order shows at once. Signal spies and captured log messages check
 * the announcements and the refusals. Several tests destroy a source while it is still in use,
 * since the proxy must then drop its rows by itself.
 */
#include <memory>

#include <QSignalSpy>
#include <QStringListModel>
#include <gtest/gtest.h>

#include "ZkQuickTestSupport.h"
#include "base/ZkConcatenateListsProxyModel.h"
#include "base/ZkCustomItemListModel.h"
#include "base/ZkLambdaSortFilterProxyModel.h"
#include "test_items.h"

namespace {

using List = ZkCustomItemListModel<ZkTestItem>;

class ConcatenateProxyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fill(*a, "ab");
        fill(b, "cde");
    }
    // The items belong to `owner`, so destroying a list in a test leaves its items alive.
    void fill(List& list, const QString& letters)
    {
        for (QChar c : letters)
            list.appendRow(new ZkTestItem(0, QString(c), &owner));
    }

    // Declared first and so destroyed last: the lists and the concatenation are gone before the
    // items die.
    QObject owner;
    // Held by pointer so that a test can destroy this source early.
    std::unique_ptr<List> a = std::make_unique<List>();
    List b;
    ZkConcatenateListsProxyModel concatenation;
};

TEST_F(ConcatenateProxyTest, Empty)
{
    ZkLogCapture log;
    EXPECT_EQ(concatenation.count(), 0);
    EXPECT_TRUE(concatenation.isEmpty());
    EXPECT_EQ(concatenation.get(0), nullptr);
    EXPECT_EQ(log.count({"ZkConcatenateListsProxyModel::get(qsizetype)", "(index is out of bounds)"}, "zkquick.general"),
              1);
    QStringListModel plain;
    EXPECT_EQ(concatenation.roleNames(), plain.roleNames()) << "the default role names";
    EXPECT_TRUE(concatenation.toQObjectList().isEmpty());
    EXPECT_FALSE(concatenation.contains(nullptr));
    EXPECT_EQ(concatenation.indexOf(nullptr), -1);
}

TEST_F(ConcatenateProxyTest, RowsFollowTheSourcesInOrder)
{
    QSignalSpy counted(&concatenation, &ZkConcatenateListsProxyModel::countChanged);
    concatenation.addSourceModel(a.get());
    concatenation.addSourceModel(&b);
    EXPECT_EQ(concatenation.count(), 5);
    // One countChanged for each source added, not one per row.
    EXPECT_EQ(counted.size(), 2);
    QString byGet;
    for (int row = 0; row < 5; ++row)
        byGet += qobject_cast<ZkTestItem*>(concatenation.get(row))->b();
    EXPECT_EQ(byGet, "abcde");
    EXPECT_EQ(names(concatenation.toQObjectList()), "abcde");
    EXPECT_EQ(concatenation.toVariantList().size(), 5);
    // The first row of `b` comes after the two rows of `a`, so its row here is 0 + 2.
    EXPECT_EQ(concatenation.indexOf(b.get(0)), 2);
    EXPECT_TRUE(concatenation.contains(b.get(2)));
    EXPECT_EQ(concatenation.roleNames(), a->roleNames());

    // Offsets follow row changes in an earlier source.
    a->appendRow(new ZkTestItem(0, "x", &owner));
    EXPECT_EQ(concatenation.count(), 6);
    EXPECT_EQ(counted.size(), 3);
    EXPECT_EQ(concatenation.indexOf(b.get(0)), 3);
    EXPECT_EQ(concatenation.get(3), b.get(0));

    QString walked;
    for (QObject* item : concatenation)
        walked += qobject_cast<ZkTestItem*>(item)->b();
    EXPECT_EQ(walked, "abxcde");
}

TEST_F(ConcatenateProxyTest, Refusals)
{
    concatenation.addSourceModel(a.get());
    QStringListModel plain({"p"});
    // Starts after the accepted add, so the messages counted below come from the three refused
    // calls.
    ZkLogCapture log;
    concatenation.addSourceModel(a.get());
    concatenation.addSourceModel(&plain);
    concatenation.removeSourceModel(&b);
    EXPECT_EQ(concatenation.count(), 2);
    EXPECT_EQ(log.count("is already in our proxy. You can not add it more than once", "zkquick.general"), 1);
    EXPECT_EQ(log.count("because it does not inherit ZkItemModelInterface", "zkquick.general"), 1);
    EXPECT_EQ(log.count("is not in our proxy. You can not remove a source model that was not previously added"), 1);
}

TEST_F(ConcatenateProxyTest, DestroyedSourceLeavesFirst)
{
    concatenation.addSourceModel(a.get());
    concatenation.addSourceModel(&b);
    QSignalSpy removed(&concatenation, &QAbstractItemModel::rowsRemoved);
    a.reset();
    EXPECT_EQ(concatenation.count(), 3);
    EXPECT_EQ(concatenation.sourceModels(), QList<QAbstractItemModel*>{&b});
    // The number of rowsRemoved signals is left open; at least one must tell views about the loss.
    EXPECT_GE(removed.size(), 1);
    EXPECT_EQ(names(concatenation.toQObjectList()), "cde");
    EXPECT_EQ(concatenation.get(0), b.get(0));
}

TEST_F(ConcatenateProxyTest, SortFilterProxyAsSource)
{
    auto proxy = std::make_unique<ZkLambdaSortFilterProxyModel>();
    proxy->setSourceModel(&b);
    // The filter drops row 1 ("d") and the comparison puts higher source rows first, so "cde"
    // becomes "ec" and the whole reads "abec".
    proxy->setfilterAcceptsFunction([](QObject*, int row) { return row != 1; });
    proxy->setisLessThanFunction([](QObject*, int r1, QObject*, int r2) { return r1 > r2; });
    concatenation.addSourceModel(a.get());
    concatenation.addSourceModel(proxy.get());
    EXPECT_EQ(names(concatenation.toQObjectList()), "abec");
    EXPECT_EQ(concatenation.count(), 4);
    EXPECT_EQ(concatenation.get(2), b.get(2));

    // `b` still exists, but the concatenation knew it through the proxy alone, so its rows leave
    // too.
    proxy.reset();
    EXPECT_EQ(concatenation.count(), 2);
    EXPECT_EQ(names(concatenation.toQObjectList()), "ab");
}

TEST_F(ConcatenateProxyTest, NestedConcatenationAndRemoveAll)
{
    auto inner = std::make_unique<ZkConcatenateListsProxyModel>();
    inner->addSourceModel(&b);
    concatenation.addSourceModel(a.get());
    concatenation.addSourceModel(inner.get());
    EXPECT_EQ(concatenation.count(), 5);
    inner.reset();
    EXPECT_EQ(concatenation.count(), 2);

    // `b` outlived the inner concatenation that showed it and can now be added directly.
    concatenation.addSourceModel(&b);
    concatenation.removeAllSourceModels();
    EXPECT_EQ(concatenation.count(), 0);
    EXPECT_TRUE(concatenation.sourceModels().isEmpty());
    concatenation.addSourceModel(&b);
    concatenation.addSourceModel(a.get());
    EXPECT_EQ(names(concatenation.toQObjectList()), "cdeab") << "adding again after removal is accepted";
}

TEST_F(ConcatenateProxyTest, DestroyedConcatenationLeavesItsProxy)
{
    auto inner = std::make_unique<ZkConcatenateListsProxyModel>();
    inner->addSourceModel(&b);
    // Here the concatenation is itself the source: once it dies, the proxy above it must end up
    // empty and without a source model.
    ZkSortFilterProxyModel proxy;
    proxy.setSourceModel(inner.get());
    EXPECT_EQ(proxy.count(), 3);
    inner.reset();
    EXPECT_EQ(proxy.count(), 0);
    EXPECT_EQ(proxy.sourceModel(), nullptr);
}

} // namespace
