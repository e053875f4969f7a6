// Requirements: positions in their packages, JSON, derivation and script links.
#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

#include "document/system/requirement.h"
#include "document/system/script.h"
#include "document/systemdocumenthandler.h"
#include "librarymodel_test_support.h"

using LibraryModelTest::messages;
using LibraryModelTest::object;

namespace {
// Builds small trees of requirements by hand, with no library around them, and checks the state an
// operation leaves together with the signals it sends. The two helpers make named requirements and
// read back the positions that the children store about themselves, so stored positions can be
// compared with the real order. The JSON tests compare whole objects or whole message lists. The
// link tests destroy one end of a link and read the other, so these objects are kept outside any
// package. One test also touches a flag of the shared SystemDocumentHandler, which outlives the
// test and is therefore reset.
const QString kRequirementType = QStringLiteral("ruvidevi_requirement");

// The result has no owner yet: the caller must add it to a package or keep and delete it itself.
Requirement* newRequirement(const QString& uuid, const QString& name)
{
    auto* requirement = new Requirement(kRequirementType, uuid, nullptr);
    requirement->setname(name);
    return requirement;
}

// Reads the index each child holds, in the order of the package's list. Correct bookkeeping gives
// 0, 1, 2 and so on; a child left with an old index shows up as a gap or a repeat.
QList<qsizetype> requirementIndexes(const RequirementPackage& package)
{
    QList<qsizetype> indexes;
    for (PackageOrRequirement* child : package.children().toList())
        indexes.append(child->indexInParentPackage());
    return indexes;
}
} // namespace

TEST(Requirements, PositionsInThePackage)
{
    RequirementPackage root(kRequirementType, "root", nullptr);
    QList<Requirement*> children;
    for (int i = 0; i < 3; ++i) {
        children.append(newRequirement(QString::number(i), QStringLiteral("R%1").arg(i)));
        root.addPackageOrRequirement(children.last());
    }
    EXPECT_EQ(requirementIndexes(root), QList<qsizetype>({0, 1, 2}));
    QStringList order;
    // Both lambdas append to one list, which records the order between the two signals; two
    // separate spies could not show it.
    QObject::connect(&root, &RequirementPackage::packageOrRequirementMoved, [&] { order.append("moved"); });
    QObject::connect(&root, &RequirementPackage::packageOrRequirementAdded, [&] { order.append("added"); });
    Requirement* front = newRequirement("f", "F");
    root.insertPackageOrRequirement(front, 0);
    // One moved signal covers the shift of all three existing children, and it comes before the
    // added signal.
    EXPECT_EQ(order, QStringList({"moved", "added"}));
    EXPECT_EQ(requirementIndexes(root), QList<qsizetype>({0, 1, 2, 3}));
    EXPECT_EQ(children.at(2)->indexInParentPackage(), 3);

    // The new front child stands at 0, outside the range the move touches, so its index signal has
    // to stay silent.
    QSignalSpy first(front, &PackageOrRequirement::indexInParentPackageChanged);
    root.movePackageOrRequirement(children.at(2), 1); // from 3 to 1: only 1 to 3 re-indexed
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(requirementIndexes(root), QList<qsizetype>({0, 1, 2, 3}));
    // The list is now F, R2, R0, R1: the moved child took place 1 and the two it passed went up by
    // one.
    EXPECT_EQ(root.children().at(1), children.at(2));

    Requirement* stranger = newRequirement("x", "X");
    QSignalSpy removed(&root, &RequirementPackage::packageOrRequirementRemoved);
    EXPECT_TRUE(root.removePackageOrRequirement(stranger, false)); // not a child: still detached and announced
    EXPECT_EQ(removed.count(), 1);
    // Null is refused with false, whereas the stranger above gave true although it was no child
    // either.
    EXPECT_FALSE(root.removePackageOrRequirement(nullptr, true));
    EXPECT_TRUE(root.removePackageOrRequirement(front, true));
    EXPECT_EQ(requirementIndexes(root), QList<qsizetype>({0, 1, 2}));
    // Removal with false left this object alive, so the test frees it. The front child was removed
    // with true and must not be deleted here.
    delete stranger;
}

TEST(Requirements, FlatExportInPreOrder)
{
    RequirementPackage root(kRequirementType, "root", nullptr);
    auto* p1 = new RequirementPackage(kRequirementType, "p1", nullptr);
    p1->setname("P1");
    auto* p2 = new RequirementPackage(kRequirementType, "p2", nullptr);
    p2->setname("P2");
    root.addPackageOrRequirement(p1);
    p1->addPackageOrRequirement(newRequirement("a", "a"));
    p1->addPackageOrRequirement(newRequirement("b", "b"));
    root.addPackageOrRequirement(p2);
    QStringList order;
    // The array is flat: a package stands directly before its contents, and the "package" value of
    // an element tells where it belongs. It is empty for elements directly under the root, hence
    // "P1@" and "P2@".
    for (const QJsonValue& element : root.exportChilrenToJsonArray())
        order.append(element.toObject().value("name").toString() + "@" + element.toObject().value("package").toString());
    EXPECT_EQ(order, QStringList({"P1@", "a@P1", "b@P1", "P2@"}));
    const QJsonObject package = p1->exportToJsonObject();
    EXPECT_TRUE(package.value("isPackage").toBool());
    // Keys for links, scripts and a detailed description are absent from a package's object, not
    // present with empty values.
    EXPECT_FALSE(package.contains("derivedFrom") || package.contains("scripts") || package.contains("detailedDescription"));
}

TEST(Requirements, JsonRoundTripsAndErrors)
{
    const char* json = R"({"uuid":"u","plugin":"ruvidevi_requirement","importUUID":"ext-42","name":"REQ-1 Speed limit",
        "package":"a::b","description":"<html>d</html>"})";
    // The uuid starts out empty, so the "u" in the export must come from the JSON. An element that
    // already has a uuid keeps it, as the cases below show.
    Requirement requirement(kRequirementType, QString(), nullptr);
    QList<JsonDocumentError> errors;
    requirement.initFromJsonObject(object(json), &errors, "library.requirements[0]");
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(requirement.exportToJsonObject(), object(json));

    Requirement empty(kRequirementType, "u", nullptr);
    // An import uuid that was never set is still exported, as an empty string.
    EXPECT_EQ(empty.exportToJsonObject().value("importUUID"), "");

    // Pairs of an input and its messages in exact order. A name of the wrong type gives two
    // messages, one for the type and one for the fallback name, while missing package, description
    // and uuid keys give none. Illformed text is repaired and reported: 'a:b' loses its colon, and
    // the empty parts of 'x::::y' are dropped.
    const std::pair<const char*, QStringList> cases[] = {
        {R"({})", {"P does not have a name. Its name is set to 'Unnamed requirement'"}},
        {R"({"uuid":"other","name":"n"})", {}},
        {R"({"name":5,"package":[],"description":1,"importUUID":2,"detailedDescription":"d"})",
         {"P.name must be a string", "P does not have a name. Its name is set to 'Unnamed requirement'",
          "P.package must be a string", "P.description must be a string", "P.importUUID must be a string",
          "P.detailedDescription must be an object"}},
        {R"({"name":"a:b","package":"x::::y"})",
         {"P.name contains forbidden characters. Value 'a:b' is replaced by 'ab'",
          "P.package is illformed. Value 'x::::y' is replaced by 'x::y'"}},
    };
    for (const auto& [input, expected] : cases) {
        Requirement element(kRequirementType, "keep", nullptr);
        QList<JsonDocumentError> list;
        element.initFromJsonObject(object(input), &list, "P");
        EXPECT_EQ(messages(list), expected) << input << "\n" << LibraryModelTest::text(messages(list));
        EXPECT_EQ(element.uuid(), "keep");
    }
    RequirementPackage package(kRequirementType, "p", nullptr);
    QList<JsonDocumentError> list;
    package.initFromJsonObject(object("{}"), &list, "P");
    EXPECT_EQ(messages(list), QStringList({"P does not have a name. Its name is set to 'Unnamed package'"}));

    // The flag is global, so it is cleared before the load to make the result depend on this load
    // alone. The description here is plain text instead of the HTML of the round trip. The load
    // also gets a null error list, which must be accepted.
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
    Requirement plain(kRequirementType, "p", nullptr);
    plain.initFromJsonObject(object(R"({"name":"n","description":"plain"})"), nullptr, "");
    EXPECT_TRUE(SystemDocumentHandler::instance()->hasNonUndoableChanges());
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
}

// Each of the element's own values has a setter that notifies once per change.
TEST(Requirements, SettersNotifyOnChange)
{
    Requirement requirement(kRequirementType, "u", nullptr);
    struct Case
    {
        // Signals are kept as SIGNAL() text because member pointers would not share one type so
        // simply in a table; QSignalSpy takes this form too.
        const char* signal;
        std::function<void()> set;
    };
    const Case cases[] = {
        {SIGNAL(pluginChanged()), [&] { requirement.setplugin("other_requirement"); }},
        {SIGNAL(importUUIDChanged()), [&] { requirement.setimportUUID("ext-1"); }},
        {SIGNAL(indexInParentPackageChanged()), [&] { requirement.setindexInParentPackage(3); }},
        {SIGNAL(descriptionChanged()), [&] { requirement.setdescription("<html>d</html>"); }},
        {SIGNAL(visureIdChanged()), [&] { requirement.setvisureId(12); }},
        {SIGNAL(visureTestAttrIdChanged()), [&] { requirement.setvisureTestAttrId(34); }},
    };
    for (const Case& c : cases) {
        // A new spy for each case. The setter runs twice with the same value: the first call
        // changes it, the second finds it unchanged and must stay quiet, so the count is 1.
        QSignalSpy spy(&requirement, c.signal);
        c.set();
        c.set();
        EXPECT_EQ(spy.count(), 1) << c.signal;
    }
    EXPECT_EQ(requirement.plugin(), "other_requirement");
    EXPECT_EQ(requirement.exportToJsonObject().value("plugin"), "other_requirement");
}

TEST(Requirements, DerivationLinks)
{
    std::unique_ptr<Requirement> a(newRequirement("a", "A"));
    std::unique_ptr<Requirement> b(newRequirement("b", "B"));
    std::unique_ptr<Requirement> c(newRequirement("c", "C"));
    b->addDerivedFrom(a.get());
    // The repeated link is ignored; the list below has one entry. Links are set from the derived
    // side, yet the source's derivedInto list fills as well.
    b->addDerivedFrom(a.get());
    c->addDerivedFrom(b.get());
    EXPECT_EQ(b->derivedFromList().size(), 1);
    EXPECT_EQ(a->derivedIntoList(), QList<Requirement*>({b.get()}));
    // Both questions follow links over several steps: c derives from b and b from a, so c derives
    // from a without a direct link.
    EXPECT_TRUE(c->isDerivedFrom(a.get()));
    EXPECT_TRUE(a->isDerivedInto(c.get()));
    EXPECT_FALSE(a->isDerivedFrom(c.get()));
    // This list holds uuids, not names, and here only the direct successor: c is not in it
    // although isDerivedInto() reaches it.
    EXPECT_EQ(a->getAllDerivedInto(), QStringList({"b"}));
    a->addDerivedFrom(c.get()); // a cycle still ends
    // Nothing links to z, so no early hit ends the search and it has to cope with the whole ring
    // of a, c and b. The temporary lives until the end of the statement, long enough for the call.
    EXPECT_FALSE(a->isDerivedFrom(std::make_unique<Requirement>(kRequirementType, "z", nullptr).get()));
    EXPECT_TRUE(a->isDerivedFrom(b.get()));
    a->removeDerivedFrom(c.get());
    EXPECT_TRUE(c->derivedIntoList().isEmpty());
    EXPECT_EQ(b->exportToJsonObject().value("derivedFrom").toArray(), QJsonArray({"a"}));
    // b is the middle of the chain, listed by a as a successor and by c as a source, so destroying
    // it tests both directions at once.
    b.reset(); // both sides forget a destroyed requirement
    EXPECT_TRUE(a->derivedIntoList().isEmpty());
    EXPECT_TRUE(c->derivedFromList().isEmpty());
}

TEST(Requirements, ScriptLinks)
{
    std::unique_ptr<Requirement> requirement(newRequirement("r", "R"));
    auto* script = new Script("s", "check", "", nullptr);
    requirement->addScript(script);
    // Adding the same script again leaves one link, as the single "s" in the export shows.
    requirement->addScript(script);
    EXPECT_TRUE(requirement->hasScript(script));
    EXPECT_EQ(requirement->exportToJsonObject().value("scripts").toArray(), QJsonArray({"s"}));
    requirement->removeScript(script);
    // Without scripts the key is dropped from the export instead of being written as an empty
    // array.
    EXPECT_FALSE(requirement->exportToJsonObject().contains("scripts"));
    requirement->addScript(script);
    // The requirement outlives the script here. It has to drop the link by itself, or later calls
    // would work with a destroyed object.
    delete script;
    EXPECT_FALSE(requirement->exportToJsonObject().contains("scripts"));
}
