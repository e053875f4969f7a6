/*
 * Drives a sort and filter proxy whose filter and comparison are QML expressions. A fixture builds
 * a proxy from a snippet of QML over a four-row list, and the tests compare the visible rows as
 * one string, which checks selection and order together. Other tests swap in a string list,
 * destroy the source, or use the proxy with no QML context. Expression errors are followed through
 * the captured log, since a failing expression must still leave a usable model.
 */
#include <memory>

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStringListModel>
#include <gtest/gtest.h>

#include "ZkQuickTestSupport.h"
#include "base/ZkCustomItemListModel.h"
#include "base/ZkQmlSortFilterProxyModel.h"
#include "test_items.h"

namespace {

using List = ZkCustomItemListModel<ZkTestItem>;

class QmlSortFilterProxyTest : public ::testing::Test
{
protected:
    // Type registration is process-wide, so once for the suite is enough.
    static void SetUpTestSuite()
    {
        qmlRegisterType<ZkQmlSortFilterProxyModel>("QmlSortFilterProxyTest", 1, 0, "ZkSortFilterProxyModel");
    }

    void SetUp() override
    {
        int a = 0;
        for (QChar c : QStringLiteral("abcd"))
            list.appendRow(new ZkTestItem(a++, QString(c), &owner)); // a = 0, 1, 2, 3
        // The snippets name listSource, so it has to be in the context before any of them is
        // created.
        engine.rootContext()->setContextProperty("listSource", &list);
    }

    // Creates a proxy over listSource from the body of a ZkSortFilterProxyModel declaration.
    ZkQmlSortFilterProxyModel* create(const QString& body)
    {
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQml\nimport QmlSortFilterProxyTest\nZkSortFilterProxyModel { id: proxy\n"
                                         "property int threshold: 0\nsourceModel: listSource\n%1\n}")
                              .arg(body)
                              .toUtf8(),
                          QUrl());
        // The fixture keeps ownership. The returned pointer is valid until the next create call or
        // the end of the test.
        root.reset(component.create());
        // ASSERT macros can't be used in a function that returns a value, so a failed creation
        // yields null and each caller asserts on the result.
        EXPECT_TRUE(root) << component.errorString().toStdString();
        return qobject_cast<ZkQmlSortFilterProxyModel*>(root.get());
    }

    static QString shown(const QAbstractItemModel& proxy, int role = 260)
    {
        QString text;
        for (int row = 0; row < proxy.rowCount(); ++row)
            text += proxy.data(proxy.index(row, 0), role).toString();
        return text;
    }

    // Members are destroyed in reverse order: the proxy goes before the engine, and both before
    // the list and its items.
    QObject owner;
    List list;
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
};

TEST_F(QmlSortFilterProxyTest, FilterOnRoleValueFollowsDocumentProperties)
{
    // With threshold 0 the rows with a = 1, 2 and 3 pass, giving "bcd". Raising it to 2 leaves
    // only a = 3, "d".
    ZkQmlSortFilterProxyModel* proxy = create("filterAcceptsFunction: model.a > proxy.threshold");
    ASSERT_TRUE(proxy);
    EXPECT_EQ(shown(*proxy), "bcd");
    EXPECT_EQ(proxy->count(), 3);

    QSignalSpy counted(proxy, &ZkQmlSortFilterProxyModel::countChanged);
    root->setProperty("threshold", 2);
    EXPECT_EQ(shown(*proxy), "d") << "the watch expression re-filters";
    EXPECT_EQ(proxy->property("count").toInt(), 1);
    EXPECT_GE(counted.size(), 1);

    // The new row has a = 7, above the threshold of 2, so it appears without any further trigger.
    list.appendRow(new ZkTestItem(7, "e", &owner));
    EXPECT_EQ(shown(*proxy), "de");
    EXPECT_EQ(proxy->count(), 2);
}

TEST_F(QmlSortFilterProxyTest, FilterResultsAndErrors)
{
    struct Case
    {
        const char* body;
        const char* expected;
        qsizetype rowErrors;
        qsizetype placeholderErrors;
    };
    // An undefined result hides the row, but an expression that throws shows it: in the fourth
    // case only "b" throws, and only "b" is visible. The last case logs one warning when the
    // function is set, yet filters its rows without error.
    const Case cases[] = {
        {"", "abcd", 0, 0},
        {"filterAcceptsFunction: model.nothing", "", 0, 0},
        {"filterAcceptsFunction: index % 2 === 0", "ac", 0, 0},
        {"filterAcceptsFunction: model.a === 1 ? null.x : false", "b", 1, 0},
        {"filterAcceptsFunction: model.b.length > 0 && model.b !== 'c'", "abd", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        ZkLogCapture log;
        ZkQmlSortFilterProxyModel* proxy = create(c.body);
        ASSERT_TRUE(proxy);
        EXPECT_EQ(shown(*proxy), c.expected);
        // A lower bound, because the proxy may evaluate a row more than once. Cases without row
        // errors are held to exactly zero below.
        EXPECT_GE(log.count({"ZkQmlSortFilterProxyModel::filterAcceptsRow", " error:"}, "zkquick.general"), c.rowErrors);
        if (c.rowErrors == 0) {
            EXPECT_EQ(log.count("filterAcceptsRow"), 0);
        }
        EXPECT_EQ(log.count({"setfilterAcceptsFunction(ZkBestTypeDef<QQmlScriptString>)", " warnings:"}),
                  c.placeholderErrors);
    }
}

TEST_F(QmlSortFilterProxyTest, ComparisonAndSortOrder)
{
    // "Less than" is defined as the larger a, so ascending order already gives "dcba", and
    // descending turns it back to "abcd".
    ZkQmlSortFilterProxyModel* proxy = create("isLessThanFunction: model1.a > model2.a");
    ASSERT_TRUE(proxy);
    EXPECT_EQ(shown(*proxy), "dcba");
    QSignalSpy order(proxy, &ZkQmlSortFilterProxyModel::sortOrderChanged);
    proxy->setSortOrder(Qt::DescendingOrder);
    EXPECT_EQ(shown(*proxy), "abcd");
    proxy->setSortOrder(Qt::DescendingOrder);
    EXPECT_EQ(order.size(), 1);

    // The same script string again: no change signal.
    QSignalSpy changed(proxy, &ZkQmlSortFilterProxyModel::isLessThanFunctionChanged);
    proxy->setisLessThanFunction(proxy->isLessThanFunction());
    EXPECT_EQ(changed.size(), 0);
}

TEST_F(QmlSortFilterProxyTest, ComparisonErrorsAnswerFalse)
{
    ZkLogCapture log;
    // No row has a below 0, so every comparison throws. All four rows must remain, because a
    // failed comparison affects order only.
    ZkQmlSortFilterProxyModel* proxy = create("isLessThanFunction: model1.a < 0 ? true : null.x");
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->count(), 4);
    EXPECT_GE(log.count({"ZkQmlSortFilterProxyModel::lessThan", " error:"}, "zkquick.general"), 1);
}

TEST_F(QmlSortFilterProxyTest, WithoutExpressionsUsesDisplayValues)
{
    // Given out of order, so "abcd" shows that the proxy sorts by display value without being
    // asked to.
    QStringListModel strings({"c", "a", "d", "b"});
    ZkQmlSortFilterProxyModel* proxy = create("");
    ASSERT_TRUE(proxy);
    QSignalSpy counted(proxy, &ZkQmlSortFilterProxyModel::countChanged);
    proxy->setSourceModel(&strings);
    EXPECT_EQ(shown(*proxy, Qt::DisplayRole), "abcd");
    EXPECT_EQ(counted.size(), 1) << "setting a source emits countChanged even when the count stays the same";
}

TEST_F(QmlSortFilterProxyTest, SourceDestruction)
{
    auto strings = std::make_unique<QStringListModel>(QStringList{"x", "y"});
    ZkQmlSortFilterProxyModel* proxy = create("");
    ASSERT_TRUE(proxy);
    proxy->setSourceModel(strings.get());
    QSignalSpy counted(proxy, &ZkQmlSortFilterProxyModel::countChanged);
    strings.reset();
    EXPECT_EQ(proxy->count(), 0);
    // The count falls from 2 to 0 in one notification, not one for each row.
    EXPECT_EQ(counted.size(), 1);
}

TEST(QmlSortFilterProxyPlain, WithoutQmlContextEveryRowIsShown)
{
    QStringListModel strings({"b", "a"});
    ZkQmlSortFilterProxyModel proxy;
    proxy.setSourceModel(&strings);
    // Called by hand because no QML engine creates this proxy. Both rows pass without a filter and
    // are still sorted, so "a" comes first.
    proxy.componentComplete();
    EXPECT_EQ(proxy.count(), 2);
    EXPECT_EQ(proxy.data(proxy.index(0, 0)).toString(), "a");
}

} // namespace
