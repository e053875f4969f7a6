// The package and class tree: names and paths, reserved package, counters, JSON of one element.
#include <QCoreApplication>
#include <QPointer>
#include <memory>
#include <gtest/gtest.h>

#include "document/system/packageorelement.h"
#include "document/systemdocumenthandler.h"
#include "librarymodel_test_support.h"

using LibraryModelTest::ListClass;
using LibraryModelTest::messages;
using LibraryModelTest::object;
using LibraryModelTest::text;

namespace {
const QString kPlugin = QStringLiteral("ruvidevi_class");
QString packageTestUuid(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}
} // namespace

TEST(PackageTree, PathRules)
{
    const std::pair<QString, QString> cleaned[] = {
        {"", ""}, {"a::::b", "a::b"}, {"::a::", "a"}, {"a::\t", "a::"}, {"a:b::c", "ab::c"}};
    for (const auto& [path, expected] : cleaned)
        EXPECT_EQ(PackageOrElement::cleanPackage(path), expected) << path.toStdString();
    EXPECT_EQ(PackageOrElement::buildFullyQualifiedName("", "x"), "x");
    EXPECT_EQ(PackageOrElement::buildFullyQualifiedName("a::b", "x"), "a::b::x");
    EXPECT_EQ(PackageOrElement::getPackageAndName("x"), qMakePair(QString(), QString("x")));
    EXPECT_EQ(PackageOrElement::getPackageAndName("a::b::c"), qMakePair(QString("a::b"), QString("c")));
    EXPECT_EQ(PackageOrElement::getParts("a::::b"), QStringList({"a", "", "b"}));
}

TEST(PackageTree, FullyQualifiedNamesFollowTheTree)
{
    Package root(kPlugin, packageTestUuid(1), nullptr);
    EXPECT_EQ(root.fullyQualifiedName(), "");
    auto* p = new Package(kPlugin, packageTestUuid(2), "P", nullptr);
    root.addPackageOrClass(p);
    auto* c = new ListClass(packageTestUuid(3));
    c->setname("C");
    p->addPackageOrClass(c);
    EXPECT_EQ(p->package(), "");
    EXPECT_EQ(c->package(), "P");
    EXPECT_EQ(c->fullyQualifiedName(), "P::C");
    auto* d = new ListClass(packageTestUuid(4));
    d->setname("D");
    root.addPackageOrClass(d);
    EXPECT_EQ(d->fullyQualifiedName(), "D");
    auto* sub = new Package(kPlugin, packageTestUuid(5), "S", nullptr);
    p->addPackageOrClass(sub);
    auto* e = new ListClass(packageTestUuid(6));
    e->setname("E");
    sub->addPackageOrClass(e);
    EXPECT_EQ(e->depth(), 2);

    QSignalSpy fullNames(c, &PackageOrElement::fullyQualifiedNameChanged);
    p->setname("Q");
    EXPECT_EQ(c->fullyQualifiedName(), "Q::C");
    EXPECT_EQ(e->fullyQualifiedName(), "Q::S::E");
    EXPECT_EQ(fullNames.count(), 1);

    QSignalSpy parents(c, &PackageOrClass::parentPackageChanged);
    EXPECT_TRUE(p->removePackageOrClass(c, false));
    EXPECT_EQ(parents.count(), 1);
    EXPECT_EQ(c->parentPackage(), nullptr);
    EXPECT_EQ(c->fullyQualifiedName(), "Q::C"); // a detached element keeps its names
    EXPECT_FALSE(p->removePackageOrClass(nullptr, true));
    delete c;
}

TEST(PackageTree, ReservedPackage)
{
    Package root(kPlugin, packageTestUuid(1), nullptr);
    auto* reserved = new Package(kPlugin, packageTestUuid(2), "ruvidevi", nullptr);
    auto* other = new Package(kPlugin, packageTestUuid(3), "ruvidevi2", nullptr);
    auto* cased = new Package(kPlugin, packageTestUuid(4), "Ruvidevi", nullptr);
    root.addPackageOrClass(reserved);
    root.addPackageOrClass(other);
    root.addPackageOrClass(cased);
    auto* data = new Package(kPlugin, packageTestUuid(5), "data", nullptr);
    reserved->addPackageOrClass(data);
    auto* x = new ListClass(packageTestUuid(6));
    x->setname("X");
    data->addPackageOrClass(x);
    auto* rootClass = new ListClass(packageTestUuid(7));
    rootClass->setname("ruvidevi");
    root.addPackageOrClass(rootClass);
    auto* casedClass = new ListClass(packageTestUuid(8));
    casedClass->setname("X");
    cased->addPackageOrClass(casedClass);

    EXPECT_TRUE(reserved->isRuvideviRootPackage());
    EXPECT_TRUE(reserved->isRuvideviPackageOrClass());
    EXPECT_TRUE(data->isRuvideviPackageOrClass());
    EXPECT_TRUE(x->isRuvideviPackageOrClass());
    EXPECT_FALSE(data->isRuvideviRootPackage());
    EXPECT_FALSE(rootClass->isRuvideviPackageOrClass());
    EXPECT_FALSE(other->isRuvideviPackageOrClass());
    EXPECT_FALSE(casedClass->isRuvideviPackageOrClass());
}

TEST(PackageTree, RunningClassInstancesCounters)
{
    Package root(kPlugin, packageTestUuid(1), nullptr);
    auto* p = new Package(kPlugin, packageTestUuid(2), "P", nullptr);
    root.addPackageOrClass(p);
    auto* c = new ListClass(packageTestUuid(3));
    c->setname("C");
    p->addPackageOrClass(c);
    QStringList order;
    for (PackageOrClass* element : QList<PackageOrClass*>{&root, p, c})
        QObject::connect(element, &PackageOrClass::hasRunningClassInstancesChanged,
                         [&order, element] { order.append(element->name().isEmpty() ? "root" : element->name()); });
    c->incrementRunningClassInstances();
    EXPECT_TRUE(c->hasRunningClassInstances() && p->hasRunningClassInstances() && root.hasRunningClassInstances());
    EXPECT_EQ(order, QStringList({"root", "P", "C"}));
    c->incrementRunningClassInstances();
    c->decrementRunningClassInstances();
    EXPECT_TRUE(root.hasRunningClassInstances());
    c->decrementRunningClassInstances();
    EXPECT_FALSE(c->hasRunningClassInstances() || p->hasRunningClassInstances() || root.hasRunningClassInstances());
}

TEST(PackageTree, JsonRoundTrips)
{
    const char* classes[] = {
        R"({"uuid":"u1","plugin":"test_class","color":3,"icon":12,"className":"C","package":"a::b","description":"<html>d</html>","version":"1.0","definition":{}})",
        R"({"uuid":"u2","plugin":"test_class","color":0,"icon":-1,"className":"C","package":"","description":"","version":"","definition":{}})",
    };
    for (const char* document : classes) {
        ListClass c("u");
        QList<JsonDocumentError> errors;
        c.initFromJsonObject(object(document), &errors, "library.classes[0]");
        EXPECT_TRUE(errors.isEmpty()) << LibraryModelTest::text(messages(errors));
        QJsonObject expected = object(document);
        expected.insert("uuid", "u"); // an element that has a uuid keeps it
        expected.insert("plugin", "test_class");
        EXPECT_EQ(c.exportToJsonObject(), expected) << text(c.exportToJsonObject());
    }
    Package package(kPlugin, "", nullptr);
    const QJsonObject json = object(
        R"({"uuid":"p1","plugin":"ruvidevi_class","color":2,"icon":7,"className":"P","package":"x","description":"","version":"","isPackage":true})");
    package.initFromJsonObject(json, nullptr, "");
    EXPECT_EQ(package.exportToJsonObject(), json);
}

TEST(PackageTree, JsonErrorsWithTheirPaths)
{
    struct Case {
        const char* json;
        bool isPackage;
        const char* name;
        const char* package;
        QStringList expected;
    };
    const Case cases[] = {
        {R"({"className":"a:b"})", false, "ab", "",
         {"P.className contains forbidden characters. Value 'a:b' is replaced by 'ab'"}},
        {R"({"className":5})", false, "Unnamed class", "",
         {"P.className must be a string", "P does not have a name. Its name is set to 'Unnamed class'"}},
        {R"({"className":5})", true, "Unnamed package", "",
         {"P.className must be a string", "P does not have a name. Its name is set to 'Unnamed package'"}},
        {R"({"className":"c","package":"a::::b"})", false, "c", "a::b",
         {"P.package is illformed. Value 'a::::b' is replaced by 'a::b'"}},
        {R"({"className":"c","package":3,"description":4,"version":[]})", false, "c", "",
         {"P.package must be a string", "P.description must be a string", "P.version must be a string"}},
        {R"({"uuid":"","className":"c"})", true, "c", "", {"P.uuid can not be empty"}},
        {R"({"definition":{"class":"A\tB","package":"x::::y"}})", false, "AB", "x::y",
         {"P.definition.class contains forbidden characters. Value 'A\\tB' is replaced by 'AB'",
          "P.definition.package is illformed. Value 'x::::y' is replaced by 'x::y'"}},
        {R"({"className":"p","definition":{"class":"q"}})", true, "p", "",
         {"P.definition ignored, cannot define custom definition for a package"}},
        {R"({"className":"c","definition":3})", false, "c", "", {"P.definition must be an object"}},
        {R"({"className":5,"definition":{"class":"fromDefinition"}})", false, "Unnamed class", "",
         {"P.className must be a string", "P does not have a name. Its name is set to 'Unnamed class'"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PackageOrClass> element;
        if (c.isPackage)
            element = std::make_unique<Package>(kPlugin, "", nullptr);
        else
            element = std::make_unique<ListClass>("u");
        QList<JsonDocumentError> errors;
        element->initFromJsonObject(object(c.json), &errors, "P");
        EXPECT_EQ(element->name(), c.name) << c.json;
        EXPECT_EQ(element->package(), c.package) << c.json;
        EXPECT_EQ(messages(errors), c.expected) << c.json << "\n" << LibraryModelTest::text(messages(errors));
        // The same values are read without an error list.
        std::unique_ptr<PackageOrClass> silent;
        if (c.isPackage)
            silent = std::make_unique<Package>(kPlugin, "", nullptr);
        else
            silent = std::make_unique<ListClass>("u");
        silent->initFromJsonObject(object(c.json), nullptr, "P");
        EXPECT_EQ(silent->exportToJsonObject(), element->exportToJsonObject());
    }
}

TEST(PackageTree, ColourIconDescriptionRules)
{
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
    const std::tuple<const char*, int, int> colours[] = {
        {R"({"className":"c","color":8})", 0, -1},
        {R"({"className":"c","color":-1})", 0, -1},
        {R"({"className":"c","color":"red","icon":12345})", 0, 12345},
        {R"({"className":"c","color":7,"icon":2.5})", 7, 0},
    };
    for (const auto& [json, colour, icon] : colours) {
        ListClass c("u");
        QList<JsonDocumentError> errors;
        c.initFromJsonObject(object(json), &errors, "P");
        EXPECT_EQ(int(c.color()), colour) << json;
        EXPECT_EQ(int(c.icon()), icon) << json;
        EXPECT_TRUE(errors.isEmpty()) << json;
    }
    ListClass fromDefinition("u");
    fromDefinition.initFromJsonObject(object(R"({"definition":{"class":"c"},"description":"x","version":"2"})"), nullptr, "");
    EXPECT_EQ(fromDefinition.description(), "");
    EXPECT_EQ(fromDefinition.version(), "");
    EXPECT_FALSE(SystemDocumentHandler::instance()->hasNonUndoableChanges());
    ListClass plain("u");
    plain.initFromJsonObject(object(R"({"className":"c","description":"plain text"})"), nullptr, "");
    EXPECT_TRUE(plain.description().contains("<html>"));
    EXPECT_TRUE(SystemDocumentHandler::instance()->hasNonUndoableChanges());
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
}

TEST(PackageTree, SavingAndClearing)
{
    auto* package = new Package(kPlugin, packageTestUuid(1), "P", nullptr);
    EXPECT_TRUE(package->needsToBeSaved());
    auto* mutableClass = new ListClass(packageTestUuid(2));
    mutableClass->setname("M");
    package->addPackageOrClass(mutableClass);
    EXPECT_FALSE(package->needsToBeSaved());
    package->seticon(SystemDocumentIcon::ICON_3);
    EXPECT_TRUE(package->needsToBeSaved());

    auto* immutableClass = new ListClass(packageTestUuid(3));
    immutableClass->setname("I");
    immutableClass->setimmutable(true);
    package->addPackageOrClass(immutableClass);
    auto* sub = new Package(kPlugin, packageTestUuid(4), "S", nullptr);
    package->addPackageOrClass(sub);
    QPointer<ListClass> mutableGuard(mutableClass);
    QPointer<Package> subGuard(sub);
    QSignalSpy removed(package, &Package::packageOrClassRemoved);
    package->clear();
    EXPECT_TRUE(mutableGuard.isNull());
    EXPECT_TRUE(subGuard.isNull());
    EXPECT_EQ(removed.count(), 1); // the sub-package only
    EXPECT_EQ(immutableClass->parent(), nullptr);
    EXPECT_TRUE(package->isEmpty());
    delete package;
    delete immutableClass;
}

TEST(PackageTree, NameLookups)
{
    Package root(kPlugin, packageTestUuid(1), nullptr);
    auto* c = new ListClass(packageTestUuid(2));
    c->setname("x");
    root.addPackageOrClass(c);
    auto* p = new Package(kPlugin, packageTestUuid(3), "x", nullptr);
    root.addPackageOrClass(p);
    EXPECT_EQ(root.getClassWithName("x"), c);
    EXPECT_EQ(root.getPackageWithName("x"), p);
    EXPECT_EQ(root.getClassWithName(""), nullptr);
    EXPECT_TRUE(root.isClassNameAlreadyUsed("x"));
    EXPECT_FALSE(root.isClassNameAlreadyUsed("X"));
    EXPECT_EQ(p->_fullPackagePath(), "x");
    EXPECT_EQ(root._fullPackagePath(), "");
}
