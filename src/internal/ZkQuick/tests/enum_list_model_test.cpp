#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "ZkQuickTestSupport.h"
#include "base/ZkEnumListModel.h"
#include "test_items.h"

namespace {

using Letters = ZkEnumListModel<ZkTestLetters>;

QString keys(const AbstractZkEnumListModel& model)
{
    QString text;
    for (qsizetype i = 0; i < model.count(); ++i)
        text += model.getKey(i);
    return text;
}

TEST(EnumListModel, RolesAndValidity)
{
    Letters model;
    const QHash<int, QByteArray> expected = {{256, "QtObject"}, {257, "qtObject"}, {258, "objectName"},
                                             {259, "key"},      {260, "value"},    {261, "name"}};
    EXPECT_EQ(model.roleNames(), expected);
    EXPECT_EQ(model.roleForName("value"), 260);
    EXPECT_TRUE(model.isValid());

    ZkLogCapture log;
    ZkEnumListModel<ZkTestNotAnEnum> invalid;
    EXPECT_FALSE(invalid.isValid());
    EXPECT_EQ(log.count({"ZkEnumListModel warning: class ", "ZkTestNotAnEnum", "does not define an enum named 'Value'"},
                        "zkquick.general"),
              1);
    invalid.fillWithAllEnumValues();
    invalid.appendEnumKey("X");
    EXPECT_EQ(invalid.count(), 0);
}

TEST(EnumListModel, FillInDeclarationOrderAndRefill)
{
    Letters model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy counted(&model, &AbstractZkEnumListModel::countChanged);
    model.fillWithAllEnumValues();
    EXPECT_EQ(keys(model), "ABC");
    EXPECT_EQ(model.toEnumValuesList(), QList<int>({0, 5, 2})) << "declaration order, not sorted";
    EXPECT_EQ(model.get(1)->name(), "B") << "name equals key without an enumToString override";
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(counted.size(), 1);

    QPointer<ZkEnumListItemData> first = model.get(0);
    ZkLogCapture log;
    model.fillWithAllEnumValues();
    EXPECT_EQ(log.count("list is not empty, deleteAllItems() should have been called"), 1);
    EXPECT_EQ(keys(model), "ABC");
    EXPECT_TRUE(first.isNull()) << "the first row objects are deleted";
}

TEST(EnumListModel, DisplayNamesComeFromTheEnumClass)
{
    ZkEnumListModel<ZkTestNamedLetters> model;
    model.fillWithAllEnumValues();
    EXPECT_EQ(model.get(2)->name(), "Letter C");
    EXPECT_EQ(model.data(model.index(2, 0), 261).toString(), "Letter C");
    EXPECT_EQ(model.data(model.index(2, 0), 259).toString(), "C");
    EXPECT_EQ(model.data(model.index(2, 0), 257).value<QObject*>(), model.get(2));
    EXPECT_FALSE(model.data(model.index(2, 0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.setData(model.index(2, 0), 1, 260)) << "read-only model";
}

TEST(EnumListModel, AppendByValueAndKey)
{
    struct Case
    {
        const char* name;
        std::function<void(Letters&)> action;
        const char* expectedKeys;
        const char* warning;
        qsizetype warnings;
        qsizetype insertions;
    };
    const Case cases[] = {
        {"values skip present and unknown", [](Letters& m) { m.appendEnumValues({5, 7}); }, "AB",
         "does not define value '", 1, 1},
        {"value already present", [](Letters& m) { m.appendEnumValue(0); }, "A", "is already in our list", 1, 0},
        {"unknown value", [](Letters& m) { m.appendEnumValue(9); }, "A", "does not define value '", 1, 0},
        {"new value", [](Letters& m) { m.appendEnumValue(2); }, "AC", "", 0, 1},
        {"repeated value in one call", [](Letters& m) { m.appendEnumValues({2, 2}); }, "AC", "", 0, 1},
        {"key", [](Letters& m) { m.appendEnumKey("C"); }, "AC", "", 0, 1},
        {"key in other case", [](Letters& m) { m.appendEnumKey("c"); }, "A", "does not define key '", 1, 0},
        {"keys one by one", [](Letters& m) { m.appendEnumKeys({"B", "B", "Z"}); }, "AB", "ZkEnumListModel warning: enum", 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Letters model;
        model.appendEnumKey("A");
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        ZkLogCapture log;
        c.action(model);
        EXPECT_EQ(keys(model), c.expectedKeys);
        EXPECT_EQ(inserted.size(), c.insertions);
        EXPECT_EQ(log.entries().size(), c.warnings);
        if (c.warnings > 0) {
            EXPECT_EQ(log.count(c.warning, "zkquick.general"), c.warnings);
        }
    }
}

TEST(EnumListModel, RemoveKeepsDeleteDestroys)
{
    Letters model;
    model.fillWithAllEnumValues();
    QPointer<ZkEnumListItemData> b = model.getItemWithKey("B");
    ASSERT_TRUE(b);
    EXPECT_EQ(model.getItemWithKey("b"), nullptr) << "keys match case-sensitively";
    EXPECT_EQ(model.getItemWithValue(5), b);
    model.removeEnumKey("B");
    EXPECT_EQ(keys(model), "AC");
    EXPECT_FALSE(b.isNull());
    delete b.data();

    QPointer<ZkEnumListItemData> c = model.get(1);
    model.deleteEnumValue(2);
    EXPECT_TRUE(c.isNull());
    EXPECT_EQ(keys(model), "A");

    ZkLogCapture log;
    model.removeEnumValue(2);
    model.deleteEnumKey("Z");
    EXPECT_EQ(log.count("can not be removed because it is not in our list"), 1);
    EXPECT_EQ(log.count("can not be deleted because it is not in our list"), 1);
}

TEST(EnumListModel, RemoveRowsChecksRange)
{
    Letters model;
    model.fillWithAllEnumValues();
    ZkLogCapture log;
    EXPECT_FALSE(model.removeRows(1, 5));
    EXPECT_EQ(log.count({"can not remove items in range [", "1", "5", "] (invalid range)"}), 1);
    EXPECT_FALSE(model.removeRow(3));
    EXPECT_EQ(log.count("(invalid index)"), 1);
    QSignalSpy counted(&model, &AbstractZkEnumListModel::countChanged);
    QPointer<ZkEnumListItemData> b = model.get(1);
    EXPECT_TRUE(model.removeRows(1, 2));
    EXPECT_EQ(keys(model), "A");
    EXPECT_EQ(counted.size(), 1);
    EXPECT_FALSE(b.isNull());
    delete b.data();
}

TEST(EnumListModel, FollowsExternalDeletionAndOwnsRows)
{
    QPointer<ZkEnumListItemData> a;
    {
        Letters model;
        model.fillWithAllEnumValues();
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        delete model.get(1);
        EXPECT_EQ(keys(model), "AC");
        EXPECT_EQ(removed.size(), 1);
        a = model.get(0);
    }
    EXPECT_TRUE(a.isNull()) << "the model deletes its rows when destroyed";
}

TEST(EnumListModel, QmlApi)
{
    Letters model;
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("letters", &model);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        QtObject {
            function run() {
                letters.fillWithAllEnumValues()
                letters.removeEnumValue(5)
                return letters.count + ":" + letters.getKey(1) + ":" + letters.getValue(7) + ":" + letters.indexOfEnumKey("C")
                       + ":" + letters.getItemWithValue(2).name
            }
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << component.errorString().toStdString();
    QVariant result;
    QMetaObject::invokeMethod(root.get(), "run", Q_RETURN_ARG(QVariant, result));
    EXPECT_EQ(result.toString(), "2:C:0:1:C");
    EXPECT_EQ(QQmlEngine::objectOwnership(model.get(0)), QQmlEngine::CppOwnership);
}

} // namespace
