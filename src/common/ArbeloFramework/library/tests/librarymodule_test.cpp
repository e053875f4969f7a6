// The library module: the script-tree search proxy, from C++ and from QML.
#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>
#include <memory>

#include "base/ZkCustomItemListModel.h"
#include "document/system/script.h"
#include "document/documentmodule.h"
#include "library/librarymodule.h"
#include "library/qmlsearchsortfilterproxymodel.h"

namespace {
QStringList proxyRows(QAbstractItemModel& proxy)
{
    QStringList rows;
    for (int row = 0; row < proxy.rowCount(); ++row) {
        QObject* item = proxy.index(row, 0).data(AbstractZkCustomItemListModel::QtObjectRole()).value<QObject*>();
        auto* node = qobject_cast<PackageOrScriptOrReport*>(item);
        rows.append(node ? node->fullyQualifiedName() : QStringLiteral("(other)"));
    }
    return rows;
}

struct ScriptList
{
    ScriptList()
    {
        for (const auto& [package, name] : {std::pair<const char*, const char*>{"b", "x"}, {"a", "y"}, {"a", "Zeta"}, {"a", "alpha"}}) {
            auto* script = new Script(name, name, "", nullptr);
            script->setpackage(package);
            list.appendRow(script);
        }
        list.appendRow(&other); // an item that is no script node
    }
    ~ScriptList()
    {
        list.remove(&other);
        list.deleteAllItems();
    }
    ZkCustomItemListModel<QObject> list;
    QObject other;
};
} // namespace

TEST(LibraryModule, ScriptsSortedAndSearchedByFullPath)
{
    ScriptList scripts;
    QmlSortFilterPackageOrScriptByFullyQualifiedName proxy;
    proxy.setSourceModel(&scripts.list);
    proxy.setSortOrder(Qt::AscendingOrder);
    EXPECT_FALSE(proxy.splitInTokens());
    EXPECT_EQ(proxyRows(proxy), QStringList({"(other)", "a::alpha", "a::y", "a::Zeta", "b::x"}));
    proxy.setsearchPattern("a::");
    EXPECT_EQ(proxyRows(proxy), QStringList({"a::alpha", "a::y", "a::Zeta"}));
    proxy.reset();
    EXPECT_EQ(proxy.searchPattern(), "");
    EXPECT_EQ(proxyRows(proxy).size(), 5);
}

TEST(LibraryModule, RegisteredForQml)
{
    LibraryModule().registerQmlTypes();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import Arbelo.Library 1.0\nSortFilterPackageOrScriptByFullyQualifiedName { searchPattern: \"x\" }",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_TRUE(qobject_cast<QmlSortFilterPackageOrScriptByFullyQualifiedName*>(object.get()));
    EXPECT_EQ(object->property("searchPattern").toString(), "x");
}

TEST(DocumentModule, ModelTypesReadableNotCreatable)
{
    DocumentModule().registerQmlTypes();
    QQmlEngine engine;
    QQmlComponent readable(&engine);
    readable.setData("import QtQml 2.0\nimport RuvideviArbelo 1.0\nQtObject { property int report: PackageScriptType.REPORT;"
                     " property int json: DetailedTypeCategory.JSON }",
                     QUrl());
    std::unique_ptr<QObject> object(readable.create());
    ASSERT_TRUE(object) << readable.errorString().toStdString();
    EXPECT_EQ(object->property("report").toInt(), 2);
    EXPECT_EQ(object->property("json").toInt(), 1);
    for (const char* type : {"Class", "Library", "Conflict", "RunningAgentInfo", "EncounteredAgentInfo", "DocumentSection"}) {
        QQmlComponent creating(&engine);
        creating.setData(QByteArray("import RuvideviArbelo 1.0\n") + type + " {}", QUrl());
        std::unique_ptr<QObject> created(creating.create());
        EXPECT_FALSE(created) << type;
        EXPECT_TRUE(creating.errorString().contains("Internal class")) << creating.errorString().toStdString();
    }
}
