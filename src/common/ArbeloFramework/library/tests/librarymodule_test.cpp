// The library module: the script-tree search proxy, from C++ and from QML.
#include <QPointF>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <gtest/gtest.h>
#include <memory>

#include "OmbClass/ombclass.h"
#include "arbeloframework.h"
#include "base/ZkCustomItemListModel.h"
#include "document/system/script.h"
#include "document/documentmodule.h"
#include "library/librarymodule.h"
#include "library/qmlsearchsortfilterproxymodel.h"

namespace {
// Reads the proxy's rows in their current order, so one comparison checks both which items pass
// and how they are sorted.
QStringList proxyRows(QAbstractItemModel& proxy)
{
    QStringList rows;
    for (int row = 0; row < proxy.rowCount(); ++row) {
        // Goes through the proxy's own index and the list model's object role, the way a view
        // would reach the item.
        QObject* item = proxy.index(row, 0).data(AbstractZkCustomItemListModel::QtObjectRole()).value<QObject*>();
        auto* node = qobject_cast<PackageOrScriptOrReport*>(item);
        rows.append(node ? node->fullyQualifiedName() : QStringLiteral("(other)"));
    }
    return rows;
}

// Source list of four scripts, deliberately out of order and with mixed case, plus one plain
// QObject.
struct ScriptList
{
    ScriptList()
    {
        // Gives the paths b::x, a::y, a::Zeta and a::alpha, in that order.
        for (const auto& [package, name] : {std::pair<const char*, const char*>{"b", "x"}, {"a", "y"}, {"a", "Zeta"}, {"a", "alpha"}}) {
            auto* script = new Script(name, name, "", nullptr);
            script->setpackage(package);
            list.appendRow(script);
        }
        list.appendRow(&other); // an item that is no script node
    }
    ~ScriptList()
    {
        // The plain object is a member, not allocated with new, so it must leave the list before
        // deleteAllItems() deletes what remains. It is also destroyed before the list, being
        // declared after it.
        list.remove(&other);
        list.deleteAllItems();
    }
    ZkCustomItemListModel<QObject> list;
    QObject other;
};
} // namespace

// Covers ascending order, a search by package prefix and the return to the full list.
TEST(LibraryModule, ScriptsSortedAndSearchedByFullPath)
{
    // Declared before the proxy, so the source model outlives the proxy that reads it.
    ScriptList scripts;
    QmlSortFilterPackageOrScriptByFullyQualifiedName proxy;
    proxy.setSourceModel(&scripts.list);
    proxy.setSortOrder(Qt::AscendingOrder);
    EXPECT_FALSE(proxy.splitInTokens());
    // The plain object has an empty text and comes first. A case-sensitive sort would put a::Zeta
    // before a::alpha, since capitals have lower codes.
    EXPECT_EQ(proxyRows(proxy), QStringList({"(other)", "a::alpha", "a::y", "a::Zeta", "b::x"}));
    // The pattern removes b::x and also the plain object, whose empty text cannot contain "a::".
    proxy.setsearchPattern("a::");
    EXPECT_EQ(proxyRows(proxy), QStringList({"a::alpha", "a::y", "a::Zeta"}));
    // reset() clears the pattern, so all five items are back.
    proxy.reset();
    EXPECT_EQ(proxy.searchPattern(), "");
    EXPECT_EQ(proxyRows(proxy).size(), 5);
}

// Checks that the QML name creates the intended C++ class, and that properties inherited from its
// base can be set from QML.
TEST(LibraryModule, RegisteredForQml)
{
    LibraryModule().registerQmlTypes();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import Arbelo.Library 1.0\nSortFilterPackageOrScriptByFullyQualifiedName { searchPattern: \"x\" }",
                      QUrl());
    // The caller owns what create() returns. Declared last, the object is deleted before the
    // component and the engine.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    // The class has no Q_OBJECT, so its meta-object is its base's and cannot tell the two apart;
    // dynamic_cast checks the real C++ type.
    EXPECT_TRUE(dynamic_cast<QmlSortFilterPackageOrScriptByFullyQualifiedName*>(object.get()));
    EXPECT_EQ(object->metaObject(), &QmlSearchSortFilterProxyModel::staticMetaObject);
    EXPECT_EQ(object->property("searchPattern").toString(), "x");
}

// The shared components of the library views: an IO's constraint as one line of text, a
// description as rich text with a placeholder while empty.
TEST(LibraryModule, ConstraintAndDescriptionItems)
{
    QQmlEngine engine;
    ArbeloFramework::instance()->init(&engine);
    // Declared before the created items, so it outlives the bindings that read it.
    OmbClassIO io(IOType::INPUT, "speed", IOValueType::DOUBLE);
    io.setconstraintType(IOConstraintType::RANGE);
    io.setconstraintValue(QPointF(0, 10));
    engine.rootContext()->setContextProperty("theIO", &io);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Arbelo.Library 1.0\nItem {\n"
                      "  property Item constraint: ConstraintItem { io: theIO }\n"
                      "  property Item none: ConstraintItem {}\n"
                      "  property Item described: DescriptionItem { description: '<p>moves <b>water</b></p>' }\n"
                      "  property Item empty: DescriptionItem { description: '  ' }\n"
                      "}",
                      QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    // The name must be one of the four properties declared in the QML above: another would give a
    // null pointer, which the checks below dereference.
    auto item = [&](const char* name) { return object->property(name).value<QObject*>(); };
    EXPECT_EQ(item("constraint")->property("text").toString(), "Constraint: RANGE [0, 10]");
    EXPECT_TRUE(item("constraint")->property("visible").toBool());
    // The same item is kept while its IO changes, so these checks show that the text follows the
    // change signals. It is read only after both type and value are set.
    io.setconstraintType(IOConstraintType::MIN);
    io.setconstraintValue(3);
    EXPECT_EQ(item("constraint")->property("text").toString(), "Constraint: MIN 3");
    // The value 3 is still set, yet the type NONE alone empties the text, hides the item and takes
    // its height to 0.
    io.setconstraintType(IOConstraintType::NONE);
    EXPECT_EQ(item("constraint")->property("text").toString(), "");
    EXPECT_FALSE(item("constraint")->property("visible").toBool());
    EXPECT_EQ(item("constraint")->property("implicitHeight").toDouble(), 0);
    // This item was given no IO at all, which must count as having no constraint.
    EXPECT_FALSE(item("none")->property("hasConstraint").toBool());
    EXPECT_FALSE(item("described")->property("isEmpty").toBool());
    EXPECT_GT(item("described")->property("implicitHeight").toDouble(), 0);
    // Its description is two spaces, so blank text counts as empty.
    EXPECT_TRUE(item("empty")->property("isEmpty").toBool());
    EXPECT_EQ(item("empty")->property("placeholderText").toString(), "No description");
}

// Checks each model type from two sides: QML can declare a property of it, but cannot create an
// instance.
TEST(DocumentModule, ModelTypesReadableNotCreatable)
{
    DocumentModule().registerQmlTypes();
    QQmlEngine engine;
    // qmlTypeId gives -1 for a name that is not registered, so 0 or more means the type was found.
    EXPECT_GE(qmlTypeId("RuvideviArbelo", 1, 0, "SystemDocumentHandler"), 0);

    // Every class of the document model is a type QML can name (a property of it), and create none.
    const char* const modelTypes[] = {
        "SystemDocument", "Library", "Class", "DocumentSection", "DocumentSectionBlock", "AgentDefinition", "IO",
        "Package", "PackageOrClass", "Service", "ServiceArgument", "ServiceCommon", "Reply", "DetailedType",
        "PackageOrRequirement", "Requirement", "RequirementPackage", "Snippet", "ScriptPackage",
        "PackageOrScriptOrReport", "Script", "ScriptReport", "SystemView", "SystemViewBaseInstance",
        "SystemViewBaseGroupInstance", "SystemViewRootInstance", "SystemViewClassInstance", "SystemViewToolInstance",
        "SystemViewGroupToolInstance", "SystemViewClassInstanceController", "SystemViewToolInstanceController",
        "SystemViewGroupToolInstanceController", "RunningAgentInfo", "ConflictingRunningAgentInfo",
        "EncounteredAgentsOnHost", "EncounteredAgentInfo", "SystemViewBaseIO", "SystemViewIO", "SystemViewTriggerIO",
        "SystemViewWildcardIO", "SystemViewService", "SystemViewBaseLink"};
    // Builds one document with a line such as "property Script pScript: null" for each type. The
    // "p" is needed because QML property names cannot begin with a capital letter.
    QByteArray declarations = "import QtQml 2.0\nimport RuvideviArbelo 1.0\nQtObject {\n";
    for (const char* type : modelTypes)
        declarations += QByteArray("  property ") + type + " p" + type + ": null\n";
    QQmlComponent typed(&engine);
    typed.setData(declarations + "}", QUrl());
    std::unique_ptr<QObject> withProperties(typed.create());
    // A single unknown type makes the whole document fail, and the error string then names it.
    ASSERT_TRUE(withProperties) << typed.errorString().toStdString();
    EXPECT_EQ(withProperties->property("pSystemView").value<QObject*>(), nullptr);
    for (const char* type : modelTypes) {
        // A new component for each type keeps its error apart from those of the others.
        QQmlComponent creating(&engine);
        creating.setData(QByteArray("import RuvideviArbelo 1.0\n") + type + " {}", QUrl());
        std::unique_ptr<QObject> created(creating.create());
        EXPECT_FALSE(created) << type;
        // The message matters as well: an unregistered type would also fail to create, but with a
        // different error.
        EXPECT_TRUE(creating.errorString().contains("Internal class")) << type << ": " << creating.errorString().toStdString();
    }

    // Nothing more: the bases and companions of those classes are no types of the module, and the
    // categories of detailed types are the class editor's ("Arbelo.Class.OmbClass").
    for (const char* type : {"Conflict", "PackageOrElement", "SystemViewInternalAgentConfig", "DetailedTypeCategory"})
        EXPECT_EQ(qmlTypeId("RuvideviArbelo", 1, 0, type), -1) << type;
}
