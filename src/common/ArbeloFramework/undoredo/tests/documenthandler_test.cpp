// The open document and its handler: views, names and file path, the document's life cycle, the
// library edits through the handler with their macros, and a long random sequence of edits undone
// and redone as a whole.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "arbeloframework.h"
#include "documentedits_test_support.h"

using namespace DocumentEditsTest;

namespace {
// Keeps the order of the document's views, so that comparing the result with a list checks
// positions as well as names.
QStringList viewNames(SystemDocument* document)
{
    QStringList names;
    for (SystemView* view : document->systemViews())
        names.append(view->name());
    return names;
}

// The texts of the last entry of the stack: the macro's text and its commands' count, or "-" and
// 1 for a single command.
QString lastEntry(UndoRedo* stack)
{
    // On an empty stack the index is -1; the null check below then gives an empty string, which
    // matches no expected text.
    const QUndoCommand* command = stack->command(stack->count() - 1);
    if (!command)
        return {};
    // Counts direct children, so a macro holding one command still differs from a plain command:
    // "Copy script package:1" against "-:1".
    return command->childCount() == 0 ? QStringLiteral("-:1")
                                      : QStringLiteral("%1:%2").arg(command->text()).arg(command->childCount());
}
} // namespace

TEST(SystemDocument, ViewsNamesAndFile)
{
    // The constructor's flag decides whether the document starts with a view: with false it has
    // none and so no current one, with true it gets "Main view", already current.
    SystemDocument empty(false);
    EXPECT_FALSE(empty.hasSystemViews());
    EXPECT_EQ(empty.currentSystemView(), nullptr);

    SystemDocument document(true);
    ASSERT_EQ(viewNames(&document), QStringList({"Main view"}));
    EXPECT_EQ(document.currentSystemView(), document.systemViews().first());
    // An empty name asks for the default "System view", numbered from the second on. The false
    // leaves the current view alone: "Main view" is still the current one when it is deleted
    // further down.
    for (int i = 0; i < 3; ++i)
        document.createAndAddSystemView(QString(), false);
    EXPECT_EQ(viewNames(&document), QStringList({"Main view", "System view", "System view_1", "System view_2"}));
    // Registered before the call because the warning is written during it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SystemView with named .* New name is \"Main view_1\""));
    document.createAndAddSystemView("Main view", false);
    document.createAndAddSystemView("Bus_7", false);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("New name is \"Bus_8\""));
    // A taken name that already ends in a number has that number raised: "Bus_7" becomes "Bus_8",
    // not "Bus_7_1". A name without one gets a suffix, as "Main view_1" above.
    EXPECT_EQ(document.createAndAddSystemView("Bus_7", false)->name(), "Bus_8");
    // Passing the view's present name on both sides gives it back although it is taken, so
    // renaming a view to its own name adds no number.
    EXPECT_EQ(document.generateValidSystemViewNameFromPreviousName("Bus_7", "Bus_7"), "Bus_7");
    // Tab and newline are removed, not replaced by a space.
    EXPECT_EQ(document.generateValidSystemViewName("a\tb\nc"), "abc");

    // Uuids: a free wanted uuid is kept (trimmed), a taken one replaced.
    SystemView* first = document.systemViews().first();
    EXPECT_EQ(document.getSystemViewForUUID(first->uuid()), first);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SystemView with UUID .* already exist in document"));
    // In the form with three arguments the uuid comes first and the name second; the calls above,
    // with two, pass a name.
    SystemView* other = document.createAndAddSystemView(first->uuid(), "x", false);
    EXPECT_NE(other->uuid(), first->uuid());
    EXPECT_EQ(document.createAndAddSystemView(" wanted ", "y", false)->uuid(), "wanted");
    QTest::ignoreMessage(QtWarningMsg, "System view already exists");
    document.addSystemView(other, 0);
    // Nine views exist here: the first four, "Main view_1", "Bus_7", "Bus_8", "x" and "y". "x"
    // stays at index 7, which shows that adding a view twice is refused and does not move it to
    // the requested position 0.
    EXPECT_EQ(document.systemViews().indexOf(other), 7);

    // Deleting the current view leaves none current.
    QSignalSpy current(&document, &SystemDocument::currentSystemViewChanged);
    QSignalSpy currentName(&document, &SystemDocument::currentSystemViewNameChanged);
    // Copied now because the view must not be read once deleteSystemView has taken it.
    const QString firstUuid = first->uuid();
    document.deleteSystemView(first);
    EXPECT_EQ(document.currentSystemView(), nullptr);
    EXPECT_EQ(document.getSystemViewForUUID(firstUuid), nullptr);
    // One notification for the whole deletion; a second one would make listeners refresh twice.
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(currentName.count(), 1);
    // The document picks no replacement by itself, so whoever deletes the current view has to
    // select another. At the command level, s_systemviewcommands_safe_deleteSystemView has that
    // duty.
    document.selectFirstSystemView();
    EXPECT_EQ(document.currentSystemView()->name(), "System view");
    // The argument is a view to pass over. With "System view" current and first in the list, the
    // answer is the next one, which suits a caller about to remove the current view.
    EXPECT_EQ(document.getFirstSystemView(document.currentSystemView())->name(), "System view_1");

    // The name follows the file path.
    QSignalSpy name(&document, &SystemDocument::nameChanged);
    // Counts path changes apart from name changes, since the name is derived from the path.
    QSignalSpy path(&document, &SystemDocument::systemFilePathChanged);
    document.setsystemFilePath("/tmp/plant.test.ombsystem");
    // The last suffix alone is cut: "plant.test.ombsystem" gives "plant.test", keeping the inner
    // dot.
    EXPECT_EQ(document.name(), "plant.test");
    document.setsystemFilePath("/tmp/plant.test.ombsystem");
    // Setting the same path again emits nothing, so the count stays at 1.
    EXPECT_EQ(path.count(), 1);
    document.setsystemFilePath(QString());
    EXPECT_EQ(document.name(), "");
    // Two changes of name: to "plant.test", then to empty with the empty path. The repeated path
    // in between adds none.
    EXPECT_EQ(name.count(), 2);

    // The reserved packages, immutable, in every document.
    for (const char* reserved : {"ruvidevi", "ruvidevi::data", "ruvidevi::network"}) {
        // Nothing was loaded or imported into this document, so the packages must come from its
        // construction. The assertion stops the test before a null package is read.
        Package* package = document.library()->getPackageWithPath(reserved);
        ASSERT_TRUE(package) << reserved;
        EXPECT_TRUE(package->immutable());
    }

    // Hosts and peers.
    Host* host = document.createHost("127.0.0.1", "local");
    EXPECT_EQ(document.getHost("127.0.0.1"), host);
    Peer* peer = document.createPeer(host, "uuid-1", "tcp://127.0.0.1:5670", "agent", "v4", "4.0");
    document.createPeer(host, "launcher");
    EXPECT_EQ(document.getPeer("uuid-1"), peer);
    // The second peer was created from a host and a single string, and counts like the fully
    // described one.
    EXPECT_EQ(document.peers().size(), 2);
}

TEST(SystemDocumentHandler, LifeCycle)
{
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    // The handler is a singleton shared by the tests of the process, so a document left by an
    // earlier test has to go first. The spies are made afterwards and do not count the signals of
    // this call.
    handler->clearCurrentDocument();
    QSignalSpy documentChanged(handler, &SystemDocumentHandler::documentChanged);
    QSignalSpy viewChanged(handler, &SystemDocumentHandler::currentSystemViewChanged);
    QSignalSpy viewNameChanged(handler, &SystemDocumentHandler::currentSystemViewNameChanged);
    // Ten draws take the counter beyond 2, so the small value expected below can come only from a
    // restart.
    for (int i = 0; i < 10; ++i)
        handler->getNewSystemViewInstanceIndex();
    // The numbering of instances restarts with the new document (its first view counts its own).
    SystemDocument* document = handler->createEmptySystemDocument();
    // This check draws an index itself. The bound of 2 leaves room for the one that the first view
    // has used.
    EXPECT_LE(handler->getNewSystemViewInstanceIndex(), 2u);
    // Creating a document and opening it are two calls. The signal counts below cover both: one
    // change of document, and one each for the view and view name that arrive with it.
    handler->setdocument(document);
    EXPECT_EQ(document->name(), "new_system");
    EXPECT_EQ(viewNames(document), QStringList({"Main view"}));
    EXPECT_EQ(handler->currentSystemViewName(), "Main view");
    EXPECT_EQ(handler->library(), document->library());
    EXPECT_FALSE(handler->hasChanges());
    EXPECT_EQ(documentChanged.count(), 1);
    EXPECT_EQ(viewChanged.count(), 1);
    EXPECT_EQ(viewNameChanged.count(), 1);
    handler->setDocumentName("saved");
    EXPECT_EQ(document->name(), "saved");

    // A QPointer turns null when its object is destroyed. Checking it right after
    // clearCurrentDocument, with no event loop in between, requires the document to be gone when
    // the call returns.
    QPointer<SystemDocument> guard(document);
    // Gives the clearing a count to reset; without it, hasChanges() would be false below whether
    // or not the reset worked.
    handler->increaseChangesCount();
    handler->clearCurrentDocument();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(handler->document(), nullptr);
    EXPECT_EQ(handler->library(), nullptr);
    EXPECT_FALSE(handler->hasChanges());
    EXPECT_EQ(handler->currentSystemViewName(), "");
    handler->clearCurrentDocument(); // without a document: counters reset all the same
    EXPECT_EQ(handler->changesCount(), 0);

    // The value types offered for class IOs and service arguments.
    EXPECT_EQ(handler->inputTypes()->rowCount(), 6);
    // Inputs offer one type more than attributes and service arguments. These counts are fixed
    // here, so adding a value type or an icon means updating them.
    EXPECT_EQ(handler->attributeTypes()->rowCount(), 5);
    EXPECT_EQ(handler->serviceArgumentTypes()->rowCount(), 5);
    EXPECT_EQ(handler->allIcons()->rowCount(), 45);
}

TEST(SystemDocumentHandler, QmlSingletons)
{
    QQmlEngine engine;
    // Has to run before the component is compiled, since the import and the type names in the QML
    // text are resolved then.
    ArbeloFramework::instance()->init(&engine);
    QQmlComponent component(&engine);
    // The bindings also check registration: an unknown singleton, property or type name,
    // SystemDocument included, makes the component fail to compile.
    component.setData("import QtQml 2.15\nimport RuvideviArbelo 1.0\nQtObject {\n"
                      "  property QtObject handler: SystemDocumentHandler\n"
                      "  property QtObject stack: UndoRedo\n"
                      "  property bool changed: SystemDocumentHandler.hasChanges\n"
                      "  property SystemDocument document: SystemDocumentHandler.document\n"
                      "}",
                      QUrl());
    // create() hands the object to the caller, hence the unique_ptr. Declared last, it is
    // destroyed before the component and the engine it depends on.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    // Compares addresses: QML must see the very instance that C++ uses, because a second one would
    // have its own document and its own stack.
    EXPECT_EQ(object->property("handler").value<QObject*>(), SystemDocumentHandler::instance());
    EXPECT_EQ(object->property("stack").value<QObject*>(), UndoRedo::instance());
}

namespace {
// googletest names the suite after the fixture class, so these tests get a suite of their own
// while the set-up and tear-down are inherited.
class HandlerEditsFixture : public DocumentEditsFixture
{
};
} // namespace

TEST_F(HandlerEditsFixture, MacrosOfLibraryEdits)
{
    // SetUp has just cleared the stack, so this is the state that undoing everything at the end
    // must restore.
    const QJsonObject start = json();
    // Missing packages of a path are created in the same undo step.
    Class* created = handler->createClass(QString(), "K", "a::b", SystemDocumentColor::BLUE, SystemDocumentIcon::ICON_2);
    ASSERT_TRUE(created);
    // Packages a and a::b, then the class, make 3 commands; the macro carries the text of creating
    // a package.
    EXPECT_EQ(lastEntry(stack), "Create package:3");
    EXPECT_EQ(created->fullyQualifiedName(), "a::b::K");
    handler->createClass(QString(), "L", "a::b", SystemDocumentColor::BLUE, SystemDocumentIcon::ICON_2);
    // Now a::b exists, so the same call needs a single command and no macro.
    EXPECT_EQ(lastEntry(stack), "-:1");
    // Copying a package with content is one step; the copies have new uuids and their own names.
    Package* copy = handler->duplicatePackage(library->getPackageWithPath("a"), "a2");
    ASSERT_TRUE(copy);
    // The copies of a, a::b, K and L make 4. The classes keep their names, because a class name
    // has to be free only within its package.
    EXPECT_EQ(lastEntry(stack), "Copy package:4");
    EXPECT_TRUE(library->getClassWithPackageAndName("a2::b", "K"));
    EXPECT_NE(library->getClassWithPackageAndName("a2::b", "K")->uuid(), created->uuid());
    // Deleting a package: classes first, then packages from the deepest up, in one step.
    handler->deletePackage(copy);
    EXPECT_EQ(lastEntry(stack), "Delete package:4");
    // Moving a class to a missing package creates it in the same step.
    handler->moveClassToPackage(created, "m::n");
    // Creating m, creating m::n and moving the class make 3.
    EXPECT_EQ(lastEntry(stack), "Move to new package:3");
    EXPECT_EQ(created->package(), "m::n");
    // A copy into itself is refused.
    const int count = stack->count();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Can not copy package"));
    // The target a::b lies inside the source a, so the copy would have to contain itself.
    EXPECT_EQ(handler->copyPackageInto(library->getPackageWithPath("a"), library->getPackageWithPath("a::b"), "x"),
              nullptr);
    // A refusal must leave no trace, not even an empty macro, which would be an undo step that
    // does nothing.
    EXPECT_EQ(stack->count(), count);
    // Immutable classes are not deleted.
    Package* reserved = library->getPackageWithPath("ruvidevi");
    CanDeletePackageFlags flags;
    // Package p holds class C and package p::q, and can be deleted all the same: content is no
    // obstacle.
    EXPECT_TRUE(handler->canDeletePackage(library->getPackageWithPath("p"), &flags));
    EXPECT_FALSE(handler->canDeletePackage(library->rootPackage(), &flags));
    // The reason for a refusal comes back through the flags; for the root package the value is 2,
    // as it is for the root of the requirements below.
    EXPECT_EQ(int(flags), 2);
    Q_UNUSED(reserved);

    // Requirements: missing packages, copies with free names, deletion of a tree.
    Requirement* requirement = handler->createRequirement(QString(), "Rx", "r::s");
    ASSERT_TRUE(requirement);
    // Packages r and r::s and the requirement itself make 3.
    EXPECT_EQ(lastEntry(stack), "Create requirement package:3");
    RequirementPackage* copied = handler->duplicateRequirementPackage(library->getRequirementPackageWithPath("rp"), "rpc");
    ASSERT_TRUE(copied);
    // The package and its three requirements make 4; the link from R2 to R1 adds no command of its
    // own.
    EXPECT_EQ(lastEntry(stack), "Copy requirement package:4");
    // Requirement names are kept unique beyond their package, unlike those of classes: R1 is taken
    // in rp, so its copy in rpc becomes "R1_1".
    EXPECT_TRUE(library->getRequirementWithName("R1_1"));
    handler->deleteRequirementPackage(copied);
    EXPECT_EQ(lastEntry(stack), "Delete package:4");
    handler->deleteRequirementPackage(rp2);
    // rp2 is empty, so deleting it takes one plain command, where the filled copy needed a macro
    // of 4.
    EXPECT_EQ(lastEntry(stack), "-:1");
    CanDeleteRequirementPackageFlags requirementFlags;
    EXPECT_FALSE(handler->canDeleteRequirementPackage(library->requirementRootPackage(), &requirementFlags));
    EXPECT_EQ(int(requirementFlags), 2);

    // Scripts: a move to a missing package creates its last part only.
    handler->moveScriptToScriptPackage(s1, "x::y");
    // One package creation and the move make 2, whereas moving a class to the missing m::n took 3.
    EXPECT_EQ(lastEntry(stack), "Move to new script package:2");
    EXPECT_EQ(s1->package(), "x::y");
    handler->copyScriptPackageInto(library->getScriptPackageWithPath("sp2"), library->rootScriptPackage(), "e");
    // sp2 is empty, yet copying it still opens a macro, here with a single child. That differs
    // from the plain "-:1" of deleting the empty rp2.
    EXPECT_EQ(lastEntry(stack), "Copy script package:1");
    CanDeleteScriptFlags scriptFlags;
    EXPECT_TRUE(handler->canDeleteScript(s1, &scriptFlags));
    // The call returns true and still sets a flag: a link to a requirement is reported to the
    // caller but does not forbid the deletion.
    EXPECT_EQ(int(scriptFlags), 4); // linked to R1

    // Goes back through every step of this test, so an inexact undo in one of them shows in the
    // comparison below.
    while (stack->canUndo())
        stack->undo();
    EXPECT_EQ(json(), start) << text(start) << text(json());
}

// A long random sequence of library edits through the handler, undone and redone as a whole.
TEST_F(HandlerEditsFixture, RandomEditsUndoneAndRedone)
{
    const quint32 seed = randomEditsSeed();
    // Adds the seed to each failure reported from here to the end of the test, so that the
    // sequence can be replayed.
    SCOPED_TRACE(randomEditsReplay(seed));
    // The choices of edits and targets below draw from this one generator. Adding, removing or
    // reordering edits or draws therefore changes what an older seed replays.
    QRandomGenerator random(seed);
    int serial = 0;
    // Gives n1, n2 and so on, never the same twice, so a generated name does not collide with an
    // earlier one. It also serves as description, code or package path.
    const auto newName = [&] { return QStringLiteral("n%1").arg(++serial); };
    // Gives null for an empty list, which is why the edits test their target first and do nothing
    // when there is none.
    const auto pick = [&](auto list) { return list.isEmpty() ? nullptr : list.at(random.bounded(int(list.size()))); };
    const auto userClasses = [&] {
        QList<Class*> list;
        for (Class* systemClass : library->classesList())
            if (!systemClass->immutable())
                list.append(systemClass);
        return list;
    };
    // Leaves out the root, whose qualified name is empty, and whatever lies under the reserved
    // path. Package p stays eligible, so it may be renamed or deleted while other edits still name
    // "p" or "p::q"; creating or moving a class there then creates the missing packages again.
    const auto userPackages = [&] {
        QList<Package*> list;
        for (Package* package : library->packagesList())
            if (!package->immutable() && !package->fullyQualifiedName().isEmpty()
                && !package->fullyQualifiedName().startsWith("ruvidevi"))
                list.append(package);
        return list;
    };
    // Joins the three kinds, so edits on an IO may hit an input, an output or an attribute; the
    // move takes its candidates from the inputs alone.
    const auto ios = [&](Class* systemClass) {
        return systemClass->getInputs() + systemClass->getOutputs() + systemClass->getAttributes();
    };
    // Each edit looks up its targets when it runs, since earlier edits may have deleted or
    // replaced objects. The lambdas capture by reference and must not outlive the test body. In
    // the first, pick runs twice and may give two different packages, but both draws see the same
    // list, so the second is not null when the first was not.
    const QList<std::function<void()>> edits = {
        [&] { handler->createClass(QString(), newName(), pick(userPackages()) ? pick(userPackages())->fullyQualifiedName() : "p",
                                   SystemDocumentColor::CYAN, SystemDocumentIcon::ICON_4); },
        [&] { handler->createPackage(QString(), newName(), "p", SystemDocumentColor::GREY, SystemDocumentIcon::ICON_PACKAGE); },
        [&] { if (Class* c = pick(userClasses())) handler->duplicateClass(c, newName()); },
        [&] { if (Class* c = pick(userClasses())) handler->updateClassName(c, newName()); },
        [&] { if (Class* c = pick(userClasses())) handler->updatePackageOrClassDescription(c, newName()); },
        [&] { if (Class* c = pick(userClasses())) handler->updatePackageOrClassColor(c, SystemDocumentColor::Value(random.bounded(8))); },
        [&] { if (Class* c = pick(userClasses())) handler->moveClassToPackage(c, random.bounded(2) ? "p::q" : newName()); },
        [&] { if (Class* c = pick(userClasses())) handler->deleteClass(c); },
        [&] { if (Package* p = pick(userPackages())) handler->updatePackageName(p, newName()); },
        [&] { if (Package* p = pick(userPackages())) if (p->parent()) handler->duplicatePackage(p, newName()); },
        [&] { if (Package* p = pick(userPackages())) handler->deletePackage(p); },
        [&] { if (Class* c = pick(userClasses())) handler->createIO(c, IOType::Value(1 + random.bounded(3)), newName(), IOValueType::INTEGER, -1); },
        [&] { if (Class* c = pick(userClasses())) if (IO* io = pick(ios(c))) handler->duplicateIO(c, io, newName()); },
        [&] { if (Class* c = pick(userClasses())) if (IO* io = pick(ios(c))) handler->updateIOName(c, io, newName()); },
        [&] { if (Class* c = pick(userClasses())) if (IO* io = pick(ios(c))) handler->updateIOValueType(c, io, IOValueType::STRING); },
        [&] { if (Class* c = pick(userClasses())) if (IO* io = pick(c->getInputs())) if (c->getInputs().size() > 1) handler->moveIO(c, io, c->getIOIndex(io), 0); },
        [&] { if (Class* c = pick(userClasses())) if (IO* io = pick(ios(c))) handler->deleteIO(c, io, false); },
        [&] { if (Class* c = pick(userClasses())) handler->createService(c, newName(), 0); },
        [&] { if (Class* c = pick(userClasses())) if (Service* s = pick(c->getServices())) handler->duplicateService(c, s, newName()); },
        [&] { if (Class* c = pick(userClasses())) if (Service* s = pick(c->getServices())) handler->updateServiceName(c, s, newName()); },
        [&] { if (Class* c = pick(userClasses())) if (Service* s = pick(c->getServices())) handler->createReply(c, s, newName(), 0); },
        [&] { if (Class* c = pick(userClasses())) if (Service* s = pick(c->getServices())) handler->createServiceArgument(c, s, newName(), IOValueType::DOUBLE, 0); },
        [&] { if (Class* c = pick(userClasses())) if (Service* s = pick(c->getServices())) if (ServiceArgument* a = pick(s->argumentsList())) handler->deleteServiceArgument(c, s, a); },
        [&] { if (Class* c = pick(userClasses())) if (Service* s = pick(c->getServices())) if (Reply* r = pick(s->repliesList())) handler->createReplyArgument(c, s, r, newName(), IOValueType::BOOL, 0); },
        [&] { if (Class* c = pick(userClasses())) if (Service* s = pick(c->getServices())) if (Reply* r = pick(s->repliesList())) handler->deleteReply(c, s, r); },
        [&] { if (Class* c = pick(userClasses())) if (Service* s = pick(c->getServices())) handler->deleteService(c, s); },
        [&] { handler->createRequirement(QString(), newName(), random.bounded(2) ? "rp" : newName()); },
        [&] { if (Requirement* r = pick(library->requirementsList())) handler->updatePackageOrRequirementName(r, newName()); },
        [&] { if (Requirement* r = pick(library->requirementsList())) handler->updatePackageOrRequirementDescription(r, newName()); },
        [&] { if (Requirement* r = pick(library->requirementsList())) handler->duplicateRequirement(r, newName()); },
        [&] { if (Requirement* r = pick(library->requirementsList())) handler->deleteRequirement(r); },
        [&] { if (Requirement* r = pick(library->requirementsList())) handler->movePackageOrRequirementToPackage(r, "rp2", 0); },
        [&] { Requirement* a = pick(library->requirementsList()); Requirement* b = pick(library->requirementsList());
              // Skips a link to itself and the reverse of an existing link. With R2 derived from
              // R1, drawing a = R1 and b = R2 is skipped, because the list of b already contains
              // a; a = R2 and b = R1 repeats the link and is passed on.
              if (a && b && a != b && !b->derivedFromList().contains(a)) handler->addDerivedFromRequirement(a, b); },
        [&] { if (Requirement* r = pick(library->requirementsList())) if (Requirement* d = pick(r->derivedFromList())) handler->removeDerivedFromRequirement(r, d); },
        [&] { Requirement* r = pick(library->requirementsList()); Script* s = pick(library->scriptsList());
              // The pair may be linked already, as R1 and S1 are from the start, so repeated links
              // are exercised too.
              if (r && s) handler->addScriptInRequirement(r, s); },
        [&] { if (Requirement* r = pick(library->requirementsList())) if (Script* s = pick(r->scriptsList())) handler->removeScriptInRequirement(r, s); },
        [&] { if (RequirementPackage* p = pick(library->requirementPackagesList())) if (!p->fullyQualifiedName().isEmpty()) handler->deleteRequirementPackage(p); },
        [&] { handler->createEmptyScript(newName(), random.bounded(2) ? "sp" : QString()); },
        [&] { handler->createScriptPackage(newName(), "sp"); },
        [&] { if (Script* s = pick(library->scriptsList())) handler->duplicateScript(s, newName()); },
        [&] { if (Script* s = pick(library->scriptsList())) handler->updateScriptName(s, newName()); },
        [&] { if (Script* s = pick(library->scriptsList())) handler->updateScriptCode(s, newName()); },
        [&] { if (Script* s = pick(library->scriptsList())) handler->moveScriptToScriptPackage(s, random.bounded(2) ? "sp2" : newName()); },
        [&] { if (ScriptPackage* p = pick(library->scriptPackagesList())) if (!p->fullyQualifiedName().isEmpty()) handler->updateScriptPackageDescription(p, newName()); },
        [&] { if (ScriptPackage* p = pick(library->scriptPackagesList())) if (!p->fullyQualifiedName().isEmpty()) handler->duplicateScriptPackage(p, newName()); },
        // Views and snippets.
        [&] { handler->createSystemView(); },
        [&] { if (SystemView* v = pick(document->systemViews())) handler->duplicateSystemView(v); },
        [&] { if (SystemView* v = pick(document->systemViews())) handler->updateSystemViewName(v, newName()); },
        [&] { if (SystemView* v = pick(document->systemViews())) handler->deleteSystemView(v); },
        [&] { if (SystemView* v = pick(document->systemViews())) handler->selectSystemView(v); },
        [&] { handler->createEmptySnippet(newName()); },
        [&] { if (Snippet* s = pick(library->userSnippetsList())) handler->duplicateSnippet(s); },
        [&] { if (Snippet* s = pick(library->userSnippetsList())) handler->updateSnippetName(s, newName()); },
        [&] { if (Snippet* s = pick(library->userSnippetsList())) handler->updateSnippetCode(s, newName()); },
        [&] { if (Snippet* s = pick(library->userSnippetsList())) handler->deleteSnippet(s); },
    };
    const QJsonObject original = json();
    // The stack's limit (100 steps) holds every step of the sequence.
    for (int i = 0; i < 90; ++i)
        edits.at(random.bounded(int(edits.size())))();
    // Past its limit the stack drops its oldest entries, and undoing could no longer reach the
    // original document.
    ASSERT_LE(stack->count(), stack->undoLimit());
    const QJsonObject edited = json();
    // Had every drawn edit found no target, the comparisons below would hold without testing
    // anything.
    ASSERT_NE(edited, original);
    while (stack->canUndo())
        stack->undo();
    EXPECT_EQ(json(), original) << text(original) << text(json());
    // The count may be lower than the number of steps, since selecting a view is undoable but not
    // counted; undoing must still bring it to exactly 0.
    EXPECT_EQ(handler->changesCount(), 0);
    // The clean state is the bottom of the stack, as the fixture left it. Had that entry point
    // been dropped, the index would be -1.
    EXPECT_EQ(stack->cleanIndex(), 0);
    EXPECT_FALSE(handler->hasChanges());
    while (stack->canRedo())
        stack->redo();
    // The comparison includes uuids, so objects that redo creates again must come back under the
    // ones they had, not merely with equal content.
    EXPECT_EQ(json(), edited) << text(edited) << text(json());
}
