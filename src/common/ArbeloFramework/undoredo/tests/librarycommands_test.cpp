// The library's edit commands: each one, redone, undone and redone, leaves the document exactly as
// after its first run and as before it; commands whose objects are gone are skipped.
#include <QRegularExpression>
#include <QTest>
#include <functional>

#include "documentedits_test_support.h"
#include "global/arbeloutils.h"
#include "undoredo/systemdocument/library/class/classmembercommands.h"
#include "undoredo/systemdocument/library/class/packageandclasscommands.h"
#include "undoredo/systemdocument/library/requirement/requirementcommands.h"
#include "undoredo/systemdocument/library/script/scriptcommands.h"

using namespace DocumentEditsTest;

namespace {
// The lookups below go through the library on each call and keep no pointer, so a helper returns
// whatever object holds the name or path at that moment. The names are fixed: while an edit has
// renamed or moved its object, the matching helper no longer finds it, and rows that use that
// helper work only once the edit is undone.
class LibraryCommandsFixture : public DocumentEditsFixture
{
protected:
    // Nested packages are written with "::", so "p::q" is the package q inside p.
    Package* package(const QString& path) const { return library->getPackageWithPath(path); }
    // Looked up again for every command: undoing a deletion brings back a new object.
    Class* cls() const { return library->getClassWithPackageAndName("p", "C"); }
    Requirement* req(const char* name) const { return library->getRequirementWithName(name); }
    Script* script() const { return library->getScriptWithPackageAndName("sp", "S1"); }
    // The class is dereferenced without a check, so this needs a class C in package p at the time
    // of the call. reply() builds on it in the same way and also needs the service "s".
    Service* service() const { return cls()->getService("s"); }
    Reply* reply() const { return service()->getReply("r"); }
    IO* input() const { return cls()->getIO(IOType::INPUT, "in"); }
    RequirementPackage* rp() const { return library->getRequirementPackageWithPath("rp"); }
    ScriptPackage* sp() const { return library->getScriptPackageWithPath("sp"); }
};

// One row of a table-driven test. The name is used for failure messages. make builds a new command
// on each call, so object lookups written inside it run when the row is reached and not when the
// table is built.
struct CommandCase {
    const char* name;
    std::function<QUndoCommand*()> make;
};
} // namespace

// All rows share one document, so each row relies on the previous one having been undone. For
// example, UpdateClassName turns C into "Renamed", and the next row, MoveClassToPackage, calls
// cls(), which looks for C in p again. A row that left its edit in place would break the lookups
// of the rows after it.
TEST_F(LibraryCommandsFixture, EveryCommandRedoesAndUndoesExactly)
{
    // The lambdas capture this object by reference, so it has to stay alive until the loop has
    // finished. Its class name "Defined" differs from the fixture's C and from the "N" of the
    // CreateClass row.
    const QJsonObject definition = object(R"({"class":"Defined","package":"p","inputs":[{"name":"i","type":"INTEGER"}]})");
    // The lambdas must look objects up inside their bodies. A pointer fetched here would go stale
    // at the DeleteClass row, whose undo puts a new object in the library. Some rows choose their
    // targets for the harder case: CopyPackage copies p into p::q, which lies inside the source,
    // and DeleteRequirement takes R1, which other rows use as the origin of R2 and as the holder
    // of the script. A new command needs a row here, with names the fixture really has.
    const QList<CommandCase> cases = {
        // Packages and classes.
        {"CreateClass", [&] { return new CreateClassCommand({}, "N", "p::q", SystemDocumentColor::GREEN, SystemDocumentIcon::ICON_3); }},
        {"CreateClassFromDefinition", [&] { return new CreateClassFromRuvideviDefinitionCommand(definition); }},
        {"DeleteClass", [&] { return new DeleteClassCommand(cls()); }},
        {"CopyClass", [&] { return new CopyClassCommand(cls(), package("p::q"), "Copy"); }},
        {"UpdateClassName", [&] { return new UpdateClassNameCommand(cls(), "Renamed"); }},
        {"MoveClassToPackage", [&] { return new MoveClassToPackageCommand(cls(), "p::q"); }},
        {"CreatePackage", [&] { return new CreatePackageCommand({}, "n", "p", SystemDocumentColor::RED, SystemDocumentIcon::ICON_5); }},
        {"DeletePackage", [&] { return new DeletePackageCommand(package("p::q")); }},
        {"CopyPackage", [&] { return new CopyPackageCommand(package("p"), package("p::q"), "copy"); }},
        {"UpdatePackageName", [&] { return new UpdatePackageNameCommand(package("p::q"), "z"); }},
        {"MovePackageToPackage", [&] { return new MovePackageToPackageCommand(package("p::q"), ""); }},
        {"UpdateColor", [&] { return new UpdatePackageOrClassColorCommand(cls(), SystemDocumentColor::PINK); }},
        {"UpdateIcon", [&] { return new UpdatePackageOrClassIconCommand(package("p"), SystemDocumentIcon::ICON_9); }},
        {"UpdateVersion", [&] { return new UpdatePackageOrClassVersionCommand(cls(), "2.0"); }},
        {"UpdateDescription", [&] { return new UpdatePackageOrClassDescriptionCommand(package("p"), "about p"); }},
        // IOs.
        {"AddClassIO", [&] { return new AddClassIOCommand(cls(), IOType::INPUT, "new", IOValueType::STRING, 1); }},
        {"AddClassIOFromJson", [&] { return new AddClassIOFromJsonCommand(cls(), IOType::OUTPUT, "j", object(R"({"name":"ignored","type":"BOOL"})"), -1); }},
        {"DuplicateClassIO", [&] { return new DuplicateClassIOCommand(cls(), input(), "in_copy", 1); }},
        {"MoveClassIO", [&] { return new MoveClassIOCommand(cls(), input(), 0, 1); }},
        {"RemoveClassIO", [&] { return new RemoveClassIOCommand(cls(), input(), 0); }},
        {"UpdateClassIOName", [&] { return new UpdateClassIONameCommand(cls(), input(), "renamed"); }},
        {"UpdateClassIOValueType", [&] { return new UpdateClassIOValueTypeCommand(cls(), input(), IOValueType::DOUBLE); }},
        // Services and replies.
        {"AddClassService", [&] { return new AddClassServiceCommand(cls(), "ns", 0); }},
        {"AddClassServiceFromJson", [&] { return new AddClassServiceFromJsonCommand(cls(), "js", object(R"({"arguments":[{"name":"k","type":"INTEGER"}]})"), -1); }},
        {"DuplicateClassService", [&] { return new DuplicateClassServiceCommand(cls(), service(), "s_copy", 1); }},
        {"RemoveClassService", [&] { return new RemoveClassServiceCommand(cls(), service(), 0); }},
        {"MoveClassService", [&] { return new MoveClassServiceCommand(cls(), 0, 1); }},
        {"UpdateClassServiceName", [&] { return new UpdateClassServiceNameCommand(cls(), service(), "u"); }},
        {"AddClassReply", [&] { return new AddClassReplyCommand(cls(), service(), "nr", 0); }},
        {"AddClassReplyFromJson", [&] { return new AddClassReplyFromJsonCommand(cls(), service(), "jr", object(R"({"arguments":[{"name":"z","type":"BOOL"}]})"), -1); }},
        {"DuplicateClassReply", [&] { return new DuplicateClassReplyCommand(cls(), service(), reply(), "r_copy", 1); }},
        {"RemoveClassReply", [&] { return new RemoveClassReplyCommand(cls(), service(), reply(), 0); }},
        {"MoveClassReply", [&] { return new MoveClassReplyCommand(cls(), service(), 0, 1); }},
        {"UpdateClassReplyName", [&] { return new UpdateClassReplyNameCommand(cls(), service(), reply(), "answer"); }},
        // Arguments.
        {"AddArgumentToService", [&] { return new AddClassArgumentToServiceCommand(cls(), service(), "c", IOValueType::BOOL, 1); }},
        {"AddArgumentToServiceFromJson", [&] { return new AddClassArgumentToServiceFromJsonCommand(cls(), service(), "d", object(R"({"type":"DOUBLE"})"), -1); }},
        {"AddArgumentToReply", [&] { return new AddClassArgumentToReplyCommand(cls(), service(), reply(), "w", IOValueType::INTEGER, 0); }},
        {"AddArgumentToReplyFromJson", [&] { return new AddClassArgumentToReplyFromJsonCommand(cls(), service(), reply(), "v", object(R"({"type":"STRING"})"), -1); }},
        {"DuplicateServiceArgument", [&] { return new DuplicateClassServiceArgumentCommand(cls(), service(), service()->getArgument("a"), "a_copy", 1); }},
        {"DuplicateReplyArgument", [&] { return new DuplicateClassReplyArgumentCommand(cls(), service(), reply(), reply()->getArgument("x"), "x_copy", 1); }},
        {"RemoveArgumentFromService", [&] { return new RemoveClassArgumentFromServiceCommand(cls(), service(), service()->getArgument("a"), 0); }},
        {"RemoveArgumentFromReply", [&] { return new RemoveClassArgumentFromReplyCommand(cls(), service(), reply(), reply()->getArgument("x"), 0); }},
        {"MoveServiceArgument", [&] { return new MoveClassServiceArgumentCommand(cls(), service(), 0, 1); }},
        {"MoveReplyArgument", [&] { return new MoveClassReplyArgumentCommand(cls(), service(), reply(), 1, 0); }},
        {"UpdateServiceArgumentName", [&] { return new UpdateClassServiceArgumentNameCommand(cls(), service(), service()->getArgument("a"), "alpha"); }},
        {"UpdateReplyArgumentName", [&] { return new UpdateClassReplyArgumentNameCommand(cls(), service(), reply(), reply()->getArgument("x"), "xi"); }},
        {"UpdateServiceArgumentValueType", [&] { return new UpdateClassServiceArgumentValueTypeCommand(cls(), service(), service()->getArgument("a"), IOValueType::DATA); }},
        {"UpdateReplyArgumentValueType", [&] { return new UpdateClassReplyArgumentValueTypeCommand(cls(), service(), reply(), reply()->getArgument("x"), IOValueType::INTEGER); }},
        // Requirements.
        {"MoveRequirement", [&] { return new MovePackageOrRequirementToPackage(req("R3"), "rp", 0); }},
        {"MoveRequirementToOtherPackage", [&] { return new MovePackageOrRequirementToPackage(req("R1"), "rp2", 0); }},
        {"UpdateRequirementName", [&] { return new UpdatePackageOrRequirementNameCommand(req("R1"), "First"); }},
        {"UpdateRequirementDescription", [&] { return new UpdatePackageOrRequirementDescriptionCommand(rp(), "all of them"); }},
        {"CreateRequirement", [&] { return new CreateRequirementCommand({}, "R4", "rp"); }},
        {"CreateRequirementPackage", [&] { return new CreateRequirementPackageCommand({}, "sub", "rp"); }},
        {"DeleteRequirement", [&] { return new DeleteRequirementCommand(req("R1")); }},
        {"DeleteRequirementPackage", [&] { return new DeleteRequirementPackageCommand(library->getRequirementPackageWithPath("rp2")); }},
        {"AddDerivedFrom", [&] { return new AddDerivedFromRequirement(req("R3"), req("R1")); }},
        {"RemoveDerivedFrom", [&] { return new RemoveDerivedFromRequirement(req("R2"), req("R1")); }},
        {"AddScriptInRequirement", [&] { return new AddScriptInRequirement(req("R2"), script()); }},
        {"RemoveScriptInRequirement", [&] { return new RemoveScriptInRequirement(req("R1"), script()); }},
        {"CopyRequirement", [&] { return new CopyRequirementCommand(req("R2"), library->getRequirementPackageWithPath("rp2"), "R2_copy"); }},
        {"CopyRequirementPackage", [&] { return new CopyRequirementPackageCommand(rp(), library->getRequirementPackageWithPath("rp2"), "rp_copy"); }},
        // Scripts.
        {"CreateScriptPackage", [&] { return new CreateScriptPackageCommand({}, "np", "sp"); }},
        {"CopyScriptPackage", [&] { return new CopyScriptPackageCommand(sp(), library->rootScriptPackage(), "sp_copy"); }},
        {"CreateScript", [&] { return new CreateScriptCommand({}, "S2", "sp", "print(1)"); }},
        {"CopyScript", [&] { return new CopyScriptCommand(script(), sp(), "S1_copy"); }},
        {"UpdateScriptName", [&] { return new UpdateScriptNameCommand(script(), "Check"); }},
        {"UpdateScriptCode", [&] { return new UpdateScriptCodeCommand(script(), "print(2)"); }},
        {"MoveScriptToPackage", [&] { return new MoveScriptToPackageCommand(script(), "sp2"); }},
        {"MoveScriptPackage", [&] { return new MoveScriptPackageToScriptPackageCommand(sp(), "sp2"); }},
        {"UpdateScriptPackageName", [&] { return new UpdateScriptPackageNameCommand(sp(), "scripts"); }},
        {"UpdateScriptPackageDescription", [&] { return new UpdateScriptPackageDescriptionCommand(sp(), "checks"); }},
    };
    for (const CommandCase& row : cases) {
        // All rows run inside one test, so a failed expectation in the shared helper would not
        // tell which command caused it. The trace adds the row's name to the failure text and ends
        // with each pass of the loop.
        SCOPED_TRACE(row.name);
        // The snapshot is passed as a function because the document has to be serialised again at
        // each stage. A string taken here would show a single state and could not be compared with
        // later ones.
        expectExactUndoRedo(handler, stack, row.make, [this] { return json(); });
    }
}

// Each row sets a value the document already has. The literals "C", "in", "R1" and INTEGER repeat
// the fixture's own data and must change along with it, while rows such as UpdateColor read the
// current value and stay equal by themselves. For MoveClassIO, the equal case is a move from index
// 0 to index 0.
TEST_F(LibraryCommandsFixture, EqualValuesMakeNoUndoStep)
{
    const QList<CommandCase> cases = {
        {"UpdateClassName", [&] { return new UpdateClassNameCommand(cls(), "C"); }},
        {"UpdateColor", [&] { return new UpdatePackageOrClassColorCommand(cls(), cls()->color()); }},
        {"UpdateClassIOName", [&] { return new UpdateClassIONameCommand(cls(), input(), "in"); }},
        {"UpdateClassIOValueType", [&] { return new UpdateClassIOValueTypeCommand(cls(), input(), IOValueType::INTEGER); }},
        {"MoveClassIO", [&] { return new MoveClassIOCommand(cls(), input(), 0, 0); }},
        {"UpdateServiceArgumentValueType", [&] { return new UpdateClassServiceArgumentValueTypeCommand(cls(), service(), service()->getArgument("a"), IOValueType::INTEGER); }},
        {"UpdateRequirementName", [&] { return new UpdatePackageOrRequirementNameCommand(req("R1"), "R1"); }},
        {"UpdateScriptCode", [&] { return new UpdateScriptCodeCommand(script(), script()->code()); }},
        {"UpdateScriptPackageDescription", [&] { return new UpdateScriptPackageDescriptionCommand(sp(), sp()->description()); }},
    };
    for (const CommandCase& row : cases) {
        SCOPED_TRACE(row.name);
        // push() takes ownership of the command and runs its redo() at once. If the command is
        // marked obsolete by then, QUndoStack deletes it and does not keep it, which is how the
        // count can still be 0 on the next line. The command must not be touched after this call.
        stack->push(row.make());
        EXPECT_EQ(stack->count(), 0);
        // The stack and the handler are not reset between rows, so zero here also means that no
        // earlier row left a change behind.
        EXPECT_EQ(handler->changesCount(), 0);
        EXPECT_FALSE(handler->hasChanges());
    }
}

// Removing an IO keeps its detailed type's uuid; undo links the IO to that detailed type again.
TEST_F(LibraryCommandsFixture, UndoingAnIORemovalRelinksItsDetailedType)
{
    // The type is registered under a uuid generated by the same library, and both the uuid and the
    // pointer are then set on the IO. These are two separate settings: the uuid is what survives a
    // removal, and the pointer is what undo has to find again.
    auto* detailedType = new DetailedType(library->generateDetailedTypeUUID(QString()));
    detailedType->setname("Speed");
    library->addDetailedType(detailedType);
    input()->setdetailedTypeUuid(detailedType->uuid());
    input()->setdetailedType(detailedType);
    // The deletion goes through the handler, which puts a command on the stack, so the undo below
    // has something to revert. systemClass and cls() must be the same class here, since input()
    // looks the IO up through cls().
    handler->deleteIO(systemClass, input(), false);
    EXPECT_FALSE(input());
    stack->undo();
    // This is an assertion that stops the test because the next line dereferences the result.
    // input() is called again after each step, as the IO from before the deletion must not be
    // used.
    ASSERT_TRUE(input());
    // Pointers are compared, so a second detailed type with the same name or uuid would not pass.
    EXPECT_EQ(input()->detailedType(), detailedType);
    // The second round removes the IO that the first undo restored. It shows that the link is
    // rebuilt each time and not just after the first deletion.
    stack->redo();
    stack->undo();
    EXPECT_EQ(input()->detailedType(), detailedType);
}

// A command whose object has gone logs why, changes nothing, does not count as a change, and is
// skipped (with a log line) from then on; a top-level one is dropped by the stack.
TEST_F(LibraryCommandsFixture, CommandsWhoseObjectsAreGoneAreSkipped)
{
    // Copied into a local first, so that the string handed to removeClass does not live in the
    // object being removed.
    const QString uuid = systemClass->uuid();
    handler->updatePackageOrClassVersion(systemClass, "2");
    ASSERT_EQ(stack->count(), 1);
    // The class disappears without the stack knowing (as a network reaction may do).
    library->removeClass(uuid);
    // Cleared because the class has left the library. From here on the test works with r1 and s1.
    systemClass = nullptr;
    // Read after the removal and before the undo, so the later comparison covers the undo alone.
    const qint64 count = handler->changesCount();
    // Registered before undo(), since the warning is logged while undo() runs. The pattern leaves
    // the middle open because the class's identifier is not fixed.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Class .* does not exist in library"));
    stack->undo();
    // QUndoStack deletes a command that is obsolete after its undo(), so the single entry is gone
    // and the stack is empty when the macro starts.
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(handler->changesCount(), count);

    // Inside a macro, the command stays and is skipped on every later run.
    stack->beginMacro("two edits");
    // The order of the two edits matters. A macro undoes its children in reverse, so the script's
    // command runs first and finds its object gone, and the requirement's command must still be
    // undone after it.
    handler->updatePackageOrRequirementDescription(r1, "one");
    handler->updateScriptCode(s1, "two");
    stack->endMacro();
    // Both edits form a single entry, so one undo() or redo() below runs the two of them.
    ASSERT_EQ(stack->count(), 1);
    // The script goes after the macro is closed, so its command was valid when first run and loses
    // its object between redo and undo.
    library->removeScript(s1);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Script .* does not exist"));
    stack->undo();
    EXPECT_EQ(r1->description(), "");
    EXPECT_EQ(handler->changesCount(), count + 1); // the script's command no longer counts
    QStringList lines;
    // A Qt message handler is a plain function pointer, and a lambda converts to one only if it
    // captures nothing. The static pointer lets the handler reach the local list without a
    // capture.
    static QStringList* captured = nullptr;
    captured = &lines;
    // Installed just around the redo, so the list holds messages from that step alone. The handler
    // does not pass messages on, so they are collected and not printed.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        captured->append(m);
    });
    stack->redo();
    // The earlier handler must be back before the test returns, because the installed one writes
    // through a pointer to the local list.
    qInstallMessageHandler(previous);
    // The stored description is the HTML form of the text, so comparing with plain "one" would not
    // match. After the undo above it was the empty string.
    EXPECT_EQ(r1->description(), ArbeloUtils::ensureHtmlDescription("one"));
    // Skipped without a word: neither its own warning again nor a line of its own.
    EXPECT_TRUE(lines.filter("does not exist").isEmpty() && lines.filter("obsolete").isEmpty())
        << lines.join("\n").toStdString();
    // The redo takes the count from count + 1 to count + 2. Two commands are in the macro, but the
    // step adds one, for the requirement's edit; the skipped script command adds nothing.
    EXPECT_EQ(handler->changesCount(), count + 2);
}
