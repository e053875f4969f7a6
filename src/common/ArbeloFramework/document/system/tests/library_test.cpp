// The library container: roots, uuid rules, the three trees, snippets and detailed types.
#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "OmbClass/ombclass.h"
#include "document/system/documentsection.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/library.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "librarymodel_test_support.h"

using LibraryModelTest::object;

namespace {
// Lower-case uuids without braces; the 4 that opens the third group marks a random (version 4)
// uuid.
const QRegularExpression kUuidPattern(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}$"));

// Makes a class of the built-in type and adds it to the library. Name and package are set before
// addClass, so the class lands in its final place, and the missing packages of the path exist
// afterwards. The tests do not delete the class themselves: removing it from the library does.
Class* libraryClass(Library& library, const QString& package, const QString& name)
{
    Class* systemClass = library.createClass("ruvidevi_class", QString());
    systemClass->setname(name);
    systemClass->setpackage(package);
    library.addClass(systemClass);
    return systemClass;
}

// Carries out the deletions queued with deleteLater, as no event loop runs in these tests.
// Pointers to objects that were removed that way must not be used after this call.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

TEST(LibraryContainer, FreshLibrary)
{
    Library library;
    // A new library is not empty: each of its three trees starts with a root package, which its
    // list contains as well.
    ASSERT_EQ(library.packagesList().size(), 1);
    Package* root = library.rootPackage();
    EXPECT_EQ(library.packagesList().first(), root);
    EXPECT_TRUE(root->immutable());
    EXPECT_EQ(root->name(), "");
    EXPECT_EQ(root->plugin(), "ruvidevi_class");
    EXPECT_EQ(library.scriptPackagesList(), QList<ScriptPackage*>({library.rootScriptPackage()}));
    EXPECT_EQ(library.requirementPackagesList(), QList<RequirementPackage*>({library.requirementRootPackage()}));
    EXPECT_TRUE(library.classesList().isEmpty() && library.scriptsList().isEmpty() && library.requirementsList().isEmpty());
    EXPECT_TRUE(library.detailedTypesList().isEmpty() && library.userSnippetsList().isEmpty());
    for (const QString& uuid : {root->uuid(), library.rootScriptPackage()->uuid(), library.requirementRootPackage()->uuid()})
        EXPECT_TRUE(kUuidPattern.match(uuid).hasMatch()) << uuid.toStdString();
    Library other;
    // Root uuids are drawn for each library, so two libraries can be told apart by them.
    EXPECT_NE(other.rootPackage()->uuid(), root->uuid());
    EXPECT_EQ(library.subPackageSeparator(), "::");
}

TEST(LibraryContainer, BuiltInSnippets)
{
    Library library;
    QStringList names;
    for (Snippet* snippet : library.predefinedSnippetsList()) {
        names.append(snippet->name());
        EXPECT_TRUE(snippet->isPredefined());
        // getSnippet searches the built-in snippets as well as those of the user.
        EXPECT_EQ(library.getSnippet(snippet->uuid()), snippet);
        EXPECT_FALSE(snippet->code().isEmpty());
    }
    // Sorted, so that the check does not depend on the order of the list.
    names.sort();
    EXPECT_EQ(names, QStringList({"Add", "Clock", "Debounce", "Multiply", "Start/stop all agents", "Throttle"}));
    EXPECT_TRUE(library.getSnippet("com.ruvidevi.arbelo.snippets.throttle"));
    EXPECT_TRUE(library.getSnippet("com.ruvidevi.arbelo.snippets.throttle")->code().contains("Invalid delay value"));
}

TEST(LibraryContainer, UuidRules)
{
    Library library;
    Class* systemClass = libraryClass(library, "", "C");
    // A uuid used by a class is not free for a package either.
    const QString drawn = library.generatePackageOrClassUUID(systemClass->uuid());
    EXPECT_NE(drawn, systemClass->uuid());
    EXPECT_TRUE(kUuidPattern.match(drawn).hasMatch());
    // An empty wish always leads to a drawn uuid.
    EXPECT_FALSE(library.generatePackageOrClassUUID(QString()).isEmpty());
    EXPECT_EQ(library.generatePackageOrClassUUID("free"), "free");
    EXPECT_TRUE(library.hasPackageOrClassWithUUID(systemClass->uuid()));
    // An empty uuid is never in use.
    EXPECT_FALSE(library.hasPackageOrClassWithUUID(""));

    Script* script = library.createScript("  wished  ", "s", "");
    // Blanks around the wished uuid are trimmed before it is used.
    EXPECT_EQ(script->uuid(), "wished");
    library.addScript(script);
    ScriptPackage* package = library.createScriptPackage("p", "wished");
    EXPECT_NE(package->uuid(), "wished"); // the name comes first, and the uuid is taken by a script
    // The package was never added to the library, so the test has to delete it.
    delete package;
    Snippet* snippet = library.createUserSnippet("com.ruvidevi.arbelo.snippets.add", "mine", "");
    // A user snippet can not take the uuid of a built-in one; a lookup by that uuid would
    // otherwise have two candidates.
    EXPECT_NE(snippet->uuid(), "com.ruvidevi.arbelo.snippets.add");
    // Creating a snippet does not list it; that takes the call to addUserSnippet.
    EXPECT_EQ(library.userSnippetsList().size(), 0);
    library.addUserSnippet(snippet);
    EXPECT_EQ(library.getSnippet(snippet->uuid()), snippet);
    Snippet* trimmed = library.createUserSnippet(" free ", "t", "");
    EXPECT_EQ(trimmed->uuid(), "free");
    delete trimmed;
    // A uuid that only another kind uses is kept.
    EXPECT_EQ(library.generateDetailedTypeUUID(systemClass->uuid()), systemClass->uuid());
}

TEST(LibraryContainer, PackagePaths)
{
    Library library;
    // An empty path finds nothing, not even the root.
    EXPECT_EQ(library.getPackageWithPath(""), nullptr);
    // "::" splits into two empty parts, and each part gives its own warning.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Empty sub-package in :"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Empty sub-package in :"));
    // The lookup skips empty parts, so with nothing left to descend into it ends at the root.
    EXPECT_EQ(library.getPackageWithPath("::"), library.rootPackage());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Empty sub-package package in :"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Empty sub-package package in :"));
    // Creation differs from the lookup here: a path with no usable part gives null, not the root.
    EXPECT_EQ(library._getOrCreatePackage("::"), nullptr);
    // "a::::b" splits into "a", an empty part and "b": one warning, and the packages a and a::b
    // are made.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Empty sub-package package in :"));
    Package* ab = library._getOrCreatePackage("a::::b");
    ASSERT_TRUE(ab);
    EXPECT_EQ(ab->fullyQualifiedName(), "a::b");
    // The root, a and a::b.
    EXPECT_EQ(library.packagesList().size(), 3);

    Class* systemClass = libraryClass(library, "x::y", "C");
    EXPECT_EQ(systemClass->fullyQualifiedName(), "x::y::C");
    EXPECT_EQ(library.getPackageWithPath("x::y")->plugin(), "ruvidevi_class");
    EXPECT_EQ(library.getClassWithUUID(systemClass->uuid()), systemClass);
    EXPECT_TRUE(library.classesList().contains(systemClass));
    EXPECT_TRUE(library.packageExists("x"));
    // Only direct children count: x holds the package y, and the class lies one level deeper.
    EXPECT_FALSE(library.packageHasClasses("x"));
    EXPECT_TRUE(library.packageHasClasses("x::y"));
    EXPECT_TRUE(library.isClassNameAlreadyUsedIn("x::y", "C"));
    // A package that does not exist uses no names, so the answer is false and not an error.
    EXPECT_FALSE(library.isClassNameAlreadyUsedIn("nowhere", "C"));
    // The search does not descend: the class C lies in x::y, not in the root.
    EXPECT_FALSE(library.isClassNameAlreadyUsedIn("", "C"));
    EXPECT_TRUE(library.isPackageNameAlreadyUsedIn("x", "y"));
    EXPECT_FALSE(library.isPackageNameAlreadyUsedIn("x", "\t")); // a name that cleans to nothing is no package
    // Names in the root get no leading separator.
    EXPECT_EQ(library.buildFullQualifiedName("", "n"), "n");
    EXPECT_EQ(library.buildFullQualifiedName("p", "n"), "p::n");
}

TEST(LibraryContainer, FreeClassNames)
{
    Library library;
    // In an unknown package nothing can collide, so the name comes back as it was.
    EXPECT_EQ(library.generateValidClassName("nowhere", "Foo"), "Foo");
    libraryClass(library, "", "Foo");
    libraryClass(library, "", "Foo_9");
    library._getOrCreatePackage("Bar");
    EXPECT_EQ(library.generateValidClassName("", "Foo"), "Foo_1");
    // A number at the end is counted on from: Foo_9 is taken, so the next try is Foo_10 and not
    // Foo_9_1.
    EXPECT_EQ(library.generateValidClassName("", "Foo_9"), "Foo_10");
    EXPECT_EQ(library.generateValidClassName("", "Bar"), "Bar"); // packages do not count
    // The name is cleaned first: "F:oo" becomes "Foo", which is taken, so Foo_1 is the first free
    // one.
    EXPECT_EQ(library.generateValidClassName("", "F:oo"), "Foo_1");
}

TEST(LibraryContainer, MovingAndRemovingClasses)
{
    SystemDocument document;
    // The handler is shared by all tests and answers the questions about deletion, so it is given
    // the document before those checks.
    SystemDocumentHandler::instance()->setdocument(&document);
    Library& library = *document.library();
    Class* systemClass = libraryClass(library, "a", "C");
    QSignalSpy added(library.rootPackage(), &Package::packageOrClassAdded);
    library.movePackageOrClassToPackage("a", systemClass);
    // The class already lies in a, so the move does nothing and the root gets no new child.
    EXPECT_EQ(added.count(), 0);
    // The missing packages of the target path are created on the way.
    library.movePackageOrClassToPackage("new::path", systemClass);
    EXPECT_EQ(systemClass->fullyQualifiedName(), "new::path::C");
    // The package a has lost its only class, but the move did not remove it.
    Package* a = library.getPackageWithPath("a");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can not move package"));
    library.movePackageOrClassToPackage("a::inner", a); // below itself: refused
    EXPECT_EQ(a->parentPackage(), library.rootPackage());

    systemClass->setimmutable(true);
    CanDeleteClassFlags classFlags;
    EXPECT_FALSE(SystemDocumentHandler::instance()->canDeleteClass(systemClass, &classFlags));
    // The flags give the reason for the refusal: 2 for an immutable class here, 4 below once an
    // instance with a running agent exists.
    EXPECT_EQ(int(classFlags), 2);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can not delete class.*new::path::C"));
    // removeClass makes the same check itself, so a refused class stays even when the caller did
    // not ask first.
    EXPECT_FALSE(library.removeClass(systemClass));
    systemClass->setimmutable(false);

    SystemView* view = document.createAndAddSystemView("view", true);
    SystemViewClassInstance* instance = LibraryModelTest::addClassInstance(view, systemClass);
    instance->addRunningAgentInfo(new RunningAgentInfo("127.0.0.1", "host", "agent --port 1", "agent", nullptr));
    // Cleared before the call, so that the value read afterwards comes from this call alone.
    classFlags = {};
    EXPECT_FALSE(SystemDocumentHandler::instance()->canDeleteClass(systemClass, &classFlags));
    EXPECT_EQ(int(classFlags), 4);
    CanDeletePackageFlags packageFlags;
    // The class lies one level deeper, in new::path: a package is refused because of any class
    // below it, with a reason of its own.
    EXPECT_FALSE(SystemDocumentHandler::instance()->canDeletePackage(library.getPackageWithPath("new"), &packageFlags));
    EXPECT_EQ(int(packageFlags), 8);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can not delete package"));
    EXPECT_FALSE(library.removePackageWithUUID(library.getPackageWithPath("new")->uuid()));
    packageFlags = {};
    EXPECT_FALSE(SystemDocumentHandler::instance()->canDeletePackage(library.rootPackage(), &packageFlags));
    EXPECT_EQ(int(packageFlags), 2);
    // The instances of every view count, not only those of the current view.
    SystemView* otherView = document.createAndAddSystemView("other", true);
    // The view added last has become the current one, so the instance now lies in a view that is
    // not shown. The checks that follow rest on this.
    ASSERT_EQ(document.currentSystemView(), otherView);
    classFlags = {};
    EXPECT_FALSE(SystemDocumentHandler::instance()->canDeleteClass(systemClass, &classFlags));
    EXPECT_EQ(int(classFlags), 4);
    packageFlags = {};
    EXPECT_FALSE(SystemDocumentHandler::instance()->canDeletePackage(library.getPackageWithPath("new"), &packageFlags));
    EXPECT_EQ(int(packageFlags), 8);
    // Making the view current again does not change the answer; deleting it together with its
    // instance does.
    document.setcurrentSystemView(view);
    EXPECT_FALSE(SystemDocumentHandler::instance()->canDeleteClass(systemClass));
    document.deleteSystemView(view);
    EXPECT_TRUE(SystemDocumentHandler::instance()->canDeleteClass(systemClass));

    QPointer<Class> guard(systemClass);
    EXPECT_TRUE(library.removeClass(systemClass->uuid()));
    // The class is deleted at once, not queued for the event loop.
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(library.classesList().isEmpty());
    EXPECT_TRUE(library.packageExists("new::path")); // packages left empty stay
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Class with UUID.*doesn't exist"));
    EXPECT_FALSE(library.removeClass(QStringLiteral("unknown")));
    // The handler outlives this test, while the document is destroyed at its end; the pointer to
    // it must be dropped before that.
    SystemDocumentHandler::instance()->setdocument(nullptr);
}

TEST(LibraryContainer, RemovingPackages)
{
    Library library;
    Package* top = library._getOrCreatePackage("top");
    Class* c1 = libraryClass(library, "top", "C1");
    // Creates s1 and deep in one go below the existing package, which gives the removal several
    // levels to walk through.
    library._getOrCreatePackage("top::s1::deep");
    Class* c2 = libraryClass(library, "top::s1", "C2");
    Class* c3 = libraryClass(library, "top::s1::deep", "C3");
    libraryClass(library, "top::s2", "C4");
    Class* kept = libraryClass(library, "", "Kept");
    // These pointers become null when their objects are destroyed, so they can be tested after the
    // removal.
    QList<QPointer<QObject>> gone = {c1, c2, c3, top};
    // Removing a package takes its whole subtree along: sub-packages and classes at every depth.
    EXPECT_TRUE(library.removePackageWithUUID(top->uuid()));
    for (const QPointer<QObject>& object : gone)
        EXPECT_TRUE(object.isNull());
    // The class in the root lies outside the removed subtree and is the only one left.
    EXPECT_EQ(library.classesList(), QList<Class*>({kept}));
    EXPECT_EQ(library.packagesList(), QList<Package*>({library.rootPackage()}));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Package with UUID.*doesn't exist"));
    EXPECT_FALSE(library.removePackageWithUUID("nope"));

    Package* empty = library._getOrCreatePackage("empty");
    Package* full = library._getOrCreatePackage("full");
    libraryClass(library, "full", "X");
    // A package with a class in it is refused and stays, while removePackageWithUUID would take
    // the class along.
    EXPECT_FALSE(library.tryRemoveEmptyPackage(full));
    EXPECT_TRUE(library.tryRemoveEmptyPackage(empty));
    EXPECT_FALSE(library.tryRemoveEmptyPackage(library.rootPackage())); // the root stays
    EXPECT_TRUE(library.rootPackage());
}

TEST(LibraryContainer, ClassesFromDefinitionsAndFiles)
{
    Library library;
    Class* fromDefinition = library.createClassFromRuvideviDefinition(
        object(R"({"class":"Camera","package":"devices","inputs":[{"name":"zoom","type":"DOUBLE"}]})"), false);
    ASSERT_TRUE(qobject_cast<OmbClass*>(fromDefinition));
    EXPECT_EQ(fromDefinition->fullyQualifiedName(), "devices::Camera");
    // Creating a class from a definition does not add it to the library, although its package path
    // is already known.
    EXPECT_TRUE(library.classesList().isEmpty());
    library.addClass(fromDefinition);
    // Adding the class created the package named in the definition.
    EXPECT_EQ(library.getPackageWithPath("devices")->children().at(0), fromDefinition);

    QTemporaryDir dir;
    QFile file(dir.filePath("class.json"));
    file.open(QIODevice::WriteOnly);
    file.write(R"({"plugin":"unknown_type","className":"Recorder","definition":{"outputs":[{"name":"o","type":"BOOL"}]}})");
    file.close();
    // An unknown type is no failure: it is reported, and the class is made with the built-in type
    // instead.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unknown class plugin type.*unknown_type"));
    // The function is static and knows no library, so nothing else holds the result and the test
    // owns it.
    std::unique_ptr<Class> fromFile(Library::createClassFromJson("fixed-uuid", file.fileName()));
    ASSERT_TRUE(fromFile);
    // The uuid is the one passed by the caller; the file does not supply it.
    EXPECT_EQ(fromFile->uuid(), "fixed-uuid");
    EXPECT_EQ(fromFile->plugin(), "ruvidevi_class");
    EXPECT_EQ(fromFile->getOutputs().size(), 1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to open file"));
    // A file that can not be opened gives null, with a warning.
    EXPECT_EQ(Library::createClassFromJson("u", dir.filePath("missing.json")), nullptr);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Valid JSON, but an array: a class needs an object at the top, so this counts as a failure to
    // parse.
    file.write("[]");
    file.close();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to parse JSON"));
    EXPECT_EQ(Library::createClassFromJson("u", file.fileName()), nullptr);
}

TEST(LibraryContainer, RequirementTree)
{
    Library library;
    Requirement* requirement = library.createRequirement("ruvidevi_requirement", QString());
    requirement->setname("Req");
    requirement->setpackage("a::b");
    library.addPackageOrRequirement(requirement);
    RequirementPackage* ab = library.getRequirementPackageWithPath("a::b");
    ASSERT_TRUE(ab);
    EXPECT_EQ(ab->plugin(), "ruvidevi_requirement");
    // The root, a and a::b: adding the requirement created both packages of its path.
    EXPECT_EQ(library.requirementPackagesList().size(), 3);
    EXPECT_EQ(requirement->fullyQualifiedName(), "a::b::Req");
    EXPECT_EQ(library.generateValidRequirementName("Req"), "Req_1"); // names are unique in the whole library
    // "a" names a package, and the lookup by name returns requirements only.
    EXPECT_EQ(library.getRequirementWithName("a"), nullptr);
    EXPECT_EQ(library.getRequirementWithName(""), nullptr);

    Requirement* first = library.createRequirement("ruvidevi_requirement", QString());
    first->setname("First");
    first->setpackage("a::b");
    library.addPackageOrRequirement(first, 0);
    // Index 0 puts the requirement ahead of the one already there, which moves from 0 to 1.
    EXPECT_EQ(ab->children().at(0), first);
    EXPECT_EQ(requirement->indexInParentPackage(), 1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Package or requirement with UUID.*already exists"));
    Requirement* duplicate = library.createRequirement("ruvidevi_requirement", QString());
    library.addPackageOrRequirement(first);
    delete duplicate;

    library.movePackageOrRequirementToPackage("a::b", requirement, 5); // own package, past the end: nothing
    EXPECT_EQ(requirement->indexInParentPackage(), 1);
    // Within its own package a move with a valid index changes the order.
    library.movePackageOrRequirementToPackage("a::b", requirement, 0);
    EXPECT_EQ(requirement->indexInParentPackage(), 0);
    // An empty path stands for the root package here.
    library.movePackageOrRequirementToPackage("", requirement, -1);
    EXPECT_EQ(requirement->parentPackage(), library.requirementRootPackage());

    // Kept as a copy, because the package itself is deleted further down and its uuid is still
    // needed after that.
    const QString packageUuid = ab->uuid();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Requirement with UUID.*doesn't exist"));
    // Requirements and their packages can be looked up by uuid together, but each removal accepts
    // its own kind only. A uuid of the other kind is treated as unknown.
    EXPECT_FALSE(library.removeRequirement(packageUuid));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Requirement package with UUID.*doesn't exist"));
    EXPECT_FALSE(library.removeRequirementPackage(requirement->uuid()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("root requirement package"));
    // The root can not be removed, even though its uuid is known.
    EXPECT_FALSE(library.removeRequirementPackage(library.requirementRootPackage()->uuid()));
    QPointer<Requirement> firstGuard(first);
    // Removes a with everything below it: the package b and the requirement First. The other
    // requirement was moved to the root before and survives.
    EXPECT_TRUE(library.removeRequirementPackage(library.getRequirementPackageWithPath("a")->uuid()));
    EXPECT_TRUE(firstGuard.isNull());
    EXPECT_EQ(library.requirementsList(), QList<Requirement*>({requirement}));
    EXPECT_EQ(library.requirementPackagesList().size(), 1);
    // The packages below the removed one are no longer found by uuid either.
    EXPECT_EQ(library.getPackageOrRequirementWithUUID(packageUuid), nullptr);
    EXPECT_TRUE(library.removeRequirement(requirement->uuid()));
    EXPECT_TRUE(library.requirementsList().isEmpty());
}

TEST(LibraryContainer, RequirementLinksFromJson)
{
    Library library;
    Requirement* origin = library.createRequirement("ruvidevi_requirement", "origin");
    origin->setname("Origin");
    library.addPackageOrRequirement(origin);
    Requirement* derived = library.createRequirement("ruvidevi_requirement", "derived");
    derived->setname("Derived");
    library.addPackageOrRequirement(derived);
    Script* script = library.createScript("script", "s", "");
    library.addScript(script);
    // The second "origin", the unknown uuid, the number and the empty string are all skipped, so
    // one link is left of five entries.
    library.addDerivedToRequirementFromJson(
        derived, object(R"({"derivedFrom":["origin","origin","unknown",3,""],"scripts":["script","nope"]})"));
    library.addScriptsToRequirementFromJson(derived, object(R"({"scripts":["script","nope",1]})"));
    EXPECT_EQ(derived->derivedFromList(), QList<Requirement*>({origin}));
    // A link is kept at both ends: derivedFrom on one requirement and derivedInto on the other.
    EXPECT_EQ(origin->derivedIntoList(), QList<Requirement*>({derived}));
    // The script is named in both JSON objects, yet it is linked once.
    EXPECT_EQ(derived->scriptsList(), QList<Script*>({script}));
    EXPECT_EQ(library.getRequirementsWithScript(script), QList<Requirement*>({derived}));
    Requirement* third = library.createRequirement("ruvidevi_requirement", "third");
    third->setname("Third");
    library.addPackageOrRequirement(third);
    // Links the other way round, from the origin to those derived from it; the empty and the
    // unknown uuid are skipped again.
    library.addDerivedIntoToRequirement(origin, {"third", "", "unknown"});
    EXPECT_TRUE(third->isDerivedFrom(origin));
}

TEST(LibraryContainer, ScriptTreeAndReports)
{
    SystemDocument document;
    SystemDocumentHandler::instance()->setdocument(&document);
    Library& library = *document.library();
    Script* script = library.createScript(QString(), "check", "code");
    // The package is set before the script is added, and adding it creates suite and suite::smoke.
    script->setpackage("suite::smoke");
    library.addScript(script);
    EXPECT_EQ(script->fullyQualifiedName(), "suite::smoke::check");
    EXPECT_TRUE(library.scriptPackageExists("suite::smoke"));
    EXPECT_TRUE(library.isScriptNameAlreadyUsedIn("suite::smoke", "check"));
    EXPECT_TRUE(library.isScriptPackageNameAlreadyUsedIn("suite", "smoke"));

    // Cleared first, so that the check below shows that creating the report is what sets it.
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
    const QString uuid = SystemDocumentHandler::instance()->createScriptReport(script, QDateTime::currentDateTime(), "a\nScript OK\n\n");
    ScriptReport* report = library.getScriptReport(uuid);
    ASSERT_TRUE(report);
    EXPECT_TRUE(SystemDocumentHandler::instance()->hasNonUndoableChanges());
    EXPECT_EQ(library.scriptReportsList(), QList<ScriptReport*>({report}));
    // A report lies in the package of its script.
    EXPECT_EQ(report->package(), "suite::smoke");
    // A report without text is not created, and the empty uuid tells the caller so.
    EXPECT_EQ(SystemDocumentHandler::instance()->createScriptReport(script, QDateTime::currentDateTime(), ""), "");
    QSignalSpy changed(report, &ScriptReport::reportChanged);
    SystemDocumentHandler::instance()->addDataToScriptReport(uuid, "more");
    EXPECT_EQ(changed.count(), 1);
    library.addDataToScriptReport(uuid, "");
    // Empty data leaves the report as it is, so no second signal is sent.
    EXPECT_EQ(changed.count(), 1);

    Requirement* requirement = library.createRequirement("ruvidevi_requirement", QString());
    requirement->setname("R");
    library.addPackageOrRequirement(requirement);
    requirement->addScript(script);
    ScriptPackage* suite = library.getScriptPackageWithPath("suite");
    CanDeleteScriptPackageFlags flags;
    // The flags can be set even when deletion is allowed: 8 is given for this package, whose
    // script has a report and is linked to a requirement.
    EXPECT_TRUE(SystemDocumentHandler::instance()->canDeleteScriptPackage(suite, &flags));
    EXPECT_EQ(int(flags), 8);
    EXPECT_FALSE(SystemDocumentHandler::instance()->canDeleteScriptPackage(library.rootScriptPackage(), &flags));
    // The flags still held 8 from the call before; reading 2 and not 10 shows that the call starts
    // them afresh.
    EXPECT_EQ(int(flags), 2);
    EXPECT_FALSE(library.removeScriptPackage(library.rootScriptPackage()->uuid()));
    EXPECT_FALSE(library.tryRemoveEmptyScriptPackage(library.rootScriptPackage()));

    // Takes the script out of suite, so that removing suite below does not delete it. The report
    // follows its script to the new package.
    library.movePackageOrScriptToPackage("other", script);
    EXPECT_EQ(report->package(), "other");
    EXPECT_TRUE(library.removeScriptPackage(suite->uuid()));
    EXPECT_FALSE(library.scriptPackageExists("suite"));
    QPointer<ScriptReport> reportGuard(report);
    EXPECT_TRUE(library.removeScript(script));
    // A script takes its reports along when it is deleted.
    EXPECT_TRUE(reportGuard.isNull());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ScriptReport with uuid.*doesn't exist"));
    // Data may still arrive after the report is gone: the library warns about the unknown uuid and
    // drops it.
    library.addDataToScriptReport(uuid, "late");
    EXPECT_TRUE(library.scriptsList().isEmpty() && library.scriptReportsList().isEmpty());
    EXPECT_FALSE(library.removeScript(QStringLiteral("unknown")));
    // The handler is shared with other tests, so both its flag and its document are reset.
    SystemDocumentHandler::instance()->sethasNonUndoableChanges(false);
    SystemDocumentHandler::instance()->setdocument(nullptr);
}

TEST(LibraryContainer, DeletingReports)
{
    Library library;
    Script* script = library.createScript(QString(), "s", "c");
    library.addScript(script);
    ScriptReport* report = library.createScriptReport(QString(), script, QDateTime::currentDateTime(), "text");
    // As with scripts and snippets, creating a report and listing it in the library are two steps.
    library.addScriptReport(report);
    QSignalSpy removed(script, &Script::scriptReportRemoved);
    library.deleteScriptReport(report);
    EXPECT_EQ(removed.count(), 1);
    // The report is off the lists but still alive, since its deletion waits for the event loop;
    // its uuid can be read until the flush.
    EXPECT_EQ(library.getScriptReport(report->uuid()), nullptr);
    EXPECT_TRUE(script->reportsList().isEmpty());
    QPointer<ScriptReport> guard(report);
    flushDeletions();
    EXPECT_TRUE(guard.isNull());
}

TEST(LibraryContainer, UserSnippets)
{
    Library library;
    Snippet* snippet = library.createUserSnippet(QString(), "mine", "code");
    library.addUserSnippet(snippet);
    EXPECT_FALSE(library.removeUserSnippet(QStringLiteral("unknown")));
    EXPECT_TRUE(library.removeUserSnippet(snippet->uuid()));
    // The removed snippet can still be read here: its deletion is queued until the flush at the
    // end of the test.
    EXPECT_EQ(library.getSnippet(snippet->uuid()), nullptr);
    EXPECT_TRUE(library.userSnippetsList().isEmpty());
    flushDeletions();
}

TEST(LibraryContainer, DetailedTypes)
{
    Library library;
    auto* temp = new DetailedType("t1");
    // Sets the value type and the name together; there is no category in this full name.
    temp->loadFullName("STRING::temp");
    temp->setspecification("spec");
    library.addDetailedType(temp);
    EXPECT_EQ(library.getDetailedTypeWithFullName("STRING::temp"), temp);
    // The bare name finds the type as well as the full name does.
    EXPECT_EQ(library.getDetailedTypeWithFullName("temp"), temp);
    EXPECT_EQ(library.getDetailedTypeWithFullName(""), nullptr);
    EXPECT_TRUE(library.isDetailedTypeNameAlreadyUsed("temp"));
    EXPECT_EQ(library.generateValidDetailedTypeName("temp"), "temp_1");
    auto* taken = new DetailedType("t4");
    taken->loadFullName("DATA::temp_4");
    library.addDetailedType(taken);
    // As for classes, the number at the end is counted on: temp_4 is taken, so temp_5 follows.
    EXPECT_EQ(library.generateValidDetailedTypeName("temp_4"), "temp_5");

    // The duplicate is added to the library at once. It keeps the value type and the
    // specification, but gets a uuid of its own and the next free name, temp_1.
    DetailedType* copy = library.duplicateDetailedType(temp);
    EXPECT_EQ(library.detailedTypesList().last(), copy);
    EXPECT_EQ(copy->fullyQualifiedName(), "STRING::temp_1");
    EXPECT_EQ(copy->specification(), "spec");
    EXPECT_NE(copy->uuid(), temp->uuid());

    Class* ombClass = library.createClass("ruvidevi_class", QString());
    ombClass->setname("C");
    library.addClass(ombClass);
    IO* io = ombClass->createIO(IOType::OUTPUT, "o", IOValueType::STRING, -1);
    io->setdetailedType(temp);
    // Setting the type does not set its uuid, so both are given.
    io->setdetailedTypeUuid(temp->uuid());
    EXPECT_TRUE(library.isDetailedTypeUsed(temp));
    EXPECT_FALSE(library.isDetailedTypeUsed(copy));
    LibraryModelTest::ListClass other;
    IO* foreign = other.addIO(IOType::INPUT, "i", IOValueType::STRING);
    foreign->setdetailedType(copy);
    EXPECT_FALSE(library.isDetailedTypeUsed(copy)); // only classes of the built-in type count

    QSignalSpy changed(io, &IO::detailedTypeChanged);
    library.clearIoDetailedType(io);
    library.clearIoDetailedType(io);
    // The second call finds nothing left to clear and sends no signal.
    EXPECT_EQ(changed.count(), 1);
    // Clearing drops the pointer only and leaves the uuid in place.
    EXPECT_EQ(io->detailedTypeUuid(), temp->uuid());
    io->setdetailedType(temp);
    library.removeDetailedType(temp->uuid());
    // Removing a type also clears it from the IO that pointed to it, so no pointer to the deleted
    // type is left there.
    EXPECT_EQ(io->detailedType(), nullptr);
    EXPECT_EQ(library.getDetailedType("t1"), nullptr);
    // An unknown uuid is simply ignored.
    library.removeDetailedType("unknown");
    foreign->setdetailedType(nullptr);
}

TEST(LibraryContainer, DocumentReservedPackages)
{
    SystemDocument document;
    // A new document brings these packages along in its library, before anything is loaded or
    // added.
    for (const auto& [path, icon] : {std::pair<QString, int>{"ruvidevi", SystemDocumentIcon::ICON_OMB},
                                     {"ruvidevi::data", SystemDocumentIcon::ICON_OMB_DATA},
                                     {"ruvidevi::network", SystemDocumentIcon::ICON_OMB_NETWORK}}) {
        Package* package = document.library()->getPackageWithPath(path);
        ASSERT_TRUE(package) << path.toStdString();
        EXPECT_TRUE(package->immutable());
        EXPECT_EQ(int(package->icon()), icon);
    }
    EXPECT_TRUE(document.library()->getPackageWithPath("ruvidevi")->isRuvideviRootPackage());
    document.setsystemFilePath("/tmp/some/file.name.ombsystem");
    // Only the last suffix is cut: "file.name.ombsystem" becomes "file.name", and the dot inside
    // the name stays.
    EXPECT_EQ(document.name(), "file.name");
    Host* first = document.createHost("10.0.0.1", "a");
    Host* second = document.createHost("10.0.0.1", "b");
    // Two hosts may share one address. They are separate objects, and the lookup returns the one
    // created first.
    EXPECT_EQ(document.getHost("10.0.0.1"), first);
    EXPECT_NE(first, second);
}

namespace {
// The signals, or the private and protected slots, that a class declares itself, in the order of
// its meta-object.
QStringList ownMethods(const QMetaObject& metaObject, QMetaMethod::MethodType type)
{
    QStringList names;
    // methodOffset is the index of the first method declared by the class itself; starting at 0
    // would list those of its base classes too.
    for (int i = metaObject.methodOffset(); i < metaObject.methodCount(); ++i) {
        const QMetaMethod method = metaObject.method(i);
        // The access is tested for slots only, as signals are public in Qt and would all be left
        // out by it.
        if (method.methodType() == type && (type == QMetaMethod::Signal || method.access() != QMetaMethod::Public))
            names.append(QString::fromLatin1(method.name()));
    }
    return names;
}
} // namespace

// QML and the connections by name see the model's signals (and the slots that follow the objects
// they point to) in the order of their members.
TEST(LibraryModelMetaObjects, SignalsAndSlotsInMemberOrder)
{
    struct Case
    {
        const QMetaObject* metaObject;
        QStringList signalNames;
        QStringList slotNames; // private and protected slots; none given: not checked
    };
    // Each row follows the declaration order of its class. Adding, renaming or reordering a member
    // there means changing its row here.
    const Case cases[] = {
        {&ServiceArgument::staticMetaObject,
         {"nameChanged", "valueTypeChanged", "recomputeConflicts"},
         {"_onnameDestroyed", "_onvalueTypeDestroyed"}},
        {&ServiceCommon::staticMetaObject,
         {"nameChanged", "descriptionChanged", "recomputeConflicts"},
         {"_onnameDestroyed", "_ondescriptionDestroyed"}},
        {&DocumentSection::staticMetaObject,
         {"nameChanged", "packageOrClassChanged", "titleChanged", "displayCountChanged", "isEmptyChanged",
          "countChanged"},
         {}},
        {&PackageOrRequirement::staticMetaObject,
         {"pluginChanged", "importUUIDChanged", "indexInParentPackageChanged", "descriptionChanged", "visureIdChanged",
          "visureTestAttrIdChanged", "parentPackageChanged", "forceDescriptionTextAreaVisible"},
         {}},
        {&ScriptReport::staticMetaObject, {"dateTimeChanged", "reportChanged", "scriptUuidChanged", "reportIsOkChanged"}, {}},
        {&EncounteredAgentInfo::staticMetaObject,
         {"uuidChanged", "hostChanged", "commandLineChanged", "definitionJsonChanged", "canBeLaunchedChanged"},
         {"_onuuidDestroyed", "_onhostDestroyed", "_oncommandLineDestroyed", "_ondefinitionJsonDestroyed",
          "_oncanBeLaunchedDestroyed", "_updateCanBeLaunched"}},
        {&EncounteredAgentsOnHost::staticMetaObject,
         {"hostChanged", "canBeLaunchedChanged", "isAttachedToArbeloChanged", "ipAddressChanged", "hostnameChanged",
          "macAddressChanged"},
         {"_onhostDestroyed", "_oncanBeLaunchedDestroyed", "_onisAttachedToArbeloDestroyed", "_updateCanBeLaunched"}},
    };
    for (const Case& c : cases) {
        // Order counts as well as the names: the same signals in another sequence fail the check.
        EXPECT_EQ(LibraryModelTest::text(ownMethods(*c.metaObject, QMetaMethod::Signal)),
                  LibraryModelTest::text(c.signalNames))
            << c.metaObject->className();
        if (!c.slotNames.isEmpty()) {
            EXPECT_EQ(LibraryModelTest::text(ownMethods(*c.metaObject, QMetaMethod::Slot)),
                      LibraryModelTest::text(c.slotNames))
                << c.metaObject->className();
        }
    }
}
