// Class edits through the document handler and its undo commands, and conflicts applied to a class.
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <typeinfo>

#include "OmbClass/ombclass.h"
#include "document/system/conflict.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "librarymodel_test_support.h"
#include "undoredo/systemdocument/library/class/classmembercommands.h"
#include "undoredo/systemdocument/systemview/classinstancecommands.h"
#include "undoredo/undoredo.h"

using LibraryModelTest::object;

namespace {
// The input or output of an instance with that name (class IOs first, then agent IOs).
SystemViewIO* ioOf(SystemViewClassInstance* instance, IOType::Value type, const QString& name)
{
    // qobject_cast passes a null result through, so callers can use the return value as an
    // existence check. Any type other than INPUT, attributes included, is looked up among the
    // outputs.
    return qobject_cast<SystemViewIO*>(instance->getIO(
        type == IOType::INPUT ? SystemViewIOSubType::INPUT : SystemViewIOSubType::OUTPUT, name, false));
}
} // namespace

namespace {
// An open document with one class of the built-in type, read from a definition, and its view.
class ClassEditsFixture : public ::testing::Test
{
protected:
    // The handler and the undo stack are singletons shared by the tests, so what an earlier test
    // left must be wiped before the new document is attached. Otherwise the absolute counts that
    // the tests expect, such as 0 commands or 6 changes, would start from the wrong number.
    void SetUp() override
    {
        UndoRedo::instance()->clear();
        handler->resetChangesCount();
        handler->sethasNonUndoableChanges(false);
        handler->setdocument(&document);
        view = document.createAndAddSystemView("Main view", true);
        // The tests rely on this layout: "in" has index 0 and "other" index 1, and service "s" has
        // argument "a" and reply "r" with argument "x". Creating a second "out", "s", "r" or "x"
        // therefore collides and shows how a free name is chosen.
        systemClass = document.library()->createClassFromRuvideviDefinition(object(R"({"class":"C","version":"1",
            "inputs":[{"name":"in","type":"INTEGER"},{"name":"other","type":"BOOL"}],
            "outputs":[{"name":"out","type":"INTEGER"}],"attributes":[{"name":"attr","type":"STRING"}],
            "services":[{"name":"s","arguments":[{"name":"a","type":"INTEGER"}],"replies":[{"name":"r","arguments":[{"name":"x","type":"BOOL"}]}]}]})"),
                                                                             true);
        document.library()->addClass(systemClass);
    }
    // The stack is cleared first, while the document its commands work on still exists: the
    // document is a member and dies only after this method returns. The handler is then detached
    // so that the singleton does not keep a pointer to a destroyed document.
    void TearDown() override
    {
        UndoRedo::instance()->clear();
        handler->setdocument(nullptr);
        handler->resetChangesCount();
        handler->sethasNonUndoableChanges(false);
        // Objects released with deleteLater go away only when their DeferredDelete event is
        // delivered. The tests do not run an event loop themselves, so the events are sent here,
        // before the document is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The names of the commands of the last entry of the stack (a macro's children, or one command).
    static QStringList lastEntry(QString* text = nullptr)
    {
        // With an empty stack the index is -1, and a null command then gives an empty text and an
        // empty list.
        UndoRedo* stack = UndoRedo::instance();
        const QUndoCommand* command = stack->command(stack->count() - 1);
        if (text)
            *text = command ? command->text() : QString();
        QStringList names;
        if (!command)
            return names;
        if (command->childCount() == 0)
            return {nameOf(command)};
        // Children are listed in the order they were pushed, which is the order redo runs them;
        // undo runs them backwards.
        for (int i = 0; i < command->childCount(); ++i)
            names.append(nameOf(command->child(i)));
        return names;
    }
    static QString nameOf(const QUndoCommand* command)
    {
        // Dereferencing the pointer makes typeid report the real command class, not QUndoCommand.
        // Where names are mangled with their length in front, as in "17DeleteLinkCommand",
        // stripping the digits leaves "DeleteLinkCommand".
        QString name = QString::fromLatin1(typeid(*command).name());
        name.remove(QRegularExpression("^[0-9]+"));
        return name;
    }
    QStringList inputsOf(SystemViewClassInstance* instance) const
    {
        QStringList names;
        // An IO with no class IO behind it gets the suffix "(agent)", so an expected plain "other"
        // also proves that the instance's IO is still tied to the class.
        for (SystemViewIO* io : instance->inputs())
            names.append(io->name() + (io->io() ? "" : "(agent)"));
        return names;
    }

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemDocument document;
    SystemView* view = nullptr;
    // Handed to the document's library in SetUp; the fixture itself never deletes it.
    Class* systemClass = nullptr;
};
} // namespace

TEST_F(ClassEditsFixture, VersionAndDescription)
{
    // The class already has version "1", so this edit must leave no undo step.
    handler->updatePackageOrClassVersion(systemClass, "1");
    EXPECT_EQ(UndoRedo::instance()->count(), 0);
    handler->updatePackageOrClassVersion(systemClass, "2");
    handler->updatePackageOrClassDescription(systemClass, "<html>d</html>");
    EXPECT_EQ(systemClass->version(), "2");
    // Each of the two real edits counts as one change. Two undo steps bring the count back to
    // zero, and that is what makes hasChanges false again.
    EXPECT_EQ(handler->changesCount(), 2);
    EXPECT_TRUE(handler->hasChanges());
    UndoRedo::instance()->undo();
    UndoRedo::instance()->undo();
    EXPECT_EQ(systemClass->version(), "1");
    EXPECT_EQ(systemClass->description(), "");
    EXPECT_FALSE(handler->hasChanges());
}

// Removing a class input reaches into the view: links to it go, then the input of each instance,
// then the class input. The test checks that a single undo step restores all of it.
TEST_F(ClassEditsFixture, DeletingAnInputWithInstancesAndLinks)
{
    SystemViewClassInstance* first = LibraryModelTest::addClassInstance(view, systemClass);
    SystemViewClassInstance* second = LibraryModelTest::addClassInstance(view, systemClass);
    SystemViewClassInstance* source = LibraryModelTest::addClassInstance(view, systemClass);
    // Both links end at the input "in" of the first instance, so deleting that input must take two
    // links with it while three instances lose their input.
    ASSERT_TRUE(view->createLink(source, ioOf(source, IOType::OUTPUT, "out"), first, ioOf(first, IOType::INPUT, "in")));
    ASSERT_TRUE(view->createLink(second, ioOf(second, IOType::OUTPUT, "out"), first, ioOf(first, IOType::INPUT, "in")));
    // Links are found by instance uuid and IO name, so the checks after undo do not depend on
    // getting the same link or IO objects back.
    auto findLink = [this](SystemViewClassInstance* from, SystemViewClassInstance* to) {
        return view->getLink(from->uuid(), SystemViewIOSubType::OUTPUT, "out", to->uuid(), SystemViewIOSubType::INPUT, "in");
    };
    IO* in = systemClass->getIO(IOType::INPUT, "in");
    QString text;
    handler->deleteIO(systemClass, in, false);
    // Links must go before the IOs they join, and instance IOs before the class IO they refer to.
    // Undo walks this list backwards, so the class input is back before the instances need it and
    // the links come last.
    EXPECT_EQ(lastEntry(&text), QStringList({"DeleteLinkCommand", "DeleteLinkCommand", "ClassInstanceClassIORemovedCommand",
                                             "ClassInstanceClassIORemovedCommand", "ClassInstanceClassIORemovedCommand",
                                             "RemoveClassIOCommand"}));
    EXPECT_EQ(text, "Remove IO from class");
    EXPECT_EQ(view->links().size(), 0);
    EXPECT_EQ(systemClass->getIO(IOType::INPUT, "in"), nullptr);
    EXPECT_EQ(inputsOf(first), QStringList({"other"}));
    // Every command inside the macro counts, not the macro itself: 2 links + 3 instances + 1 class
    // IO = 6.
    EXPECT_EQ(handler->changesCount(), 6);

    UndoRedo::instance()->undo();
    EXPECT_TRUE(systemClass->getIO(IOType::INPUT, "in"));
    // "in" must return in front of "other"; an undo that merely appended it would give index 1.
    EXPECT_EQ(systemClass->getIOIndex(systemClass->getIO(IOType::INPUT, "in")), 0);
    EXPECT_EQ(inputsOf(first), QStringList({"in", "other"}));
    EXPECT_EQ(inputsOf(second), QStringList({"in", "other"}));
    ASSERT_EQ(view->links().size(), 2);
    ASSERT_TRUE(findLink(source, first) && findLink(second, first));
    // The restored link has to end at the input object the instance holds now, not at one left
    // from before the deletion.
    EXPECT_EQ(findLink(source, first)->destinationIO(), ioOf(first, IOType::INPUT, "in"));
    EXPECT_EQ(handler->changesCount(), 0);
    // Redo must find the links again after undo has put them back.
    UndoRedo::instance()->redo();
    EXPECT_EQ(view->links().size(), 0);
}

TEST_F(ClassEditsFixture, MacrosAndObsoleteCommands)
{
    // With an instance in the view, the missing instance command in the next check is due to the
    // IO being an attribute, not to an empty view.
    LibraryModelTest::addClassInstance(view, systemClass);
    // An attribute: one command, no macro, no instance.
    handler->deleteIO(systemClass, systemClass->getIO(IOType::ATTRIBUTE, "attr"), false);
    EXPECT_EQ(lastEntry(), QStringList({"RemoveClassIOCommand"}));

    // Inside a macro the caller opened: the same commands, no macro of their own.
    UndoRedo::instance()->beginMacro("outer");
    handler->deleteIO(systemClass, systemClass->getIO(IOType::INPUT, "other"), true);
    UndoRedo::instance()->endMacro();
    QString text;
    // One instance and no links give one instance command before the class command. The text
    // "outer" shows that both went straight into the open macro.
    EXPECT_EQ(lastEntry(&text), QStringList({"ClassInstanceClassIORemovedCommand", "RemoveClassIOCommand"}));
    EXPECT_EQ(text, "outer");

    // "out" is taken, so the new output becomes "out_1". Adding runs the class command first, the
    // reverse of deleting, because the instance's IO needs the class IO to exist.
    handler->createIOFromJson(systemClass, IOType::OUTPUT, object(R"({"name":"out","type":"DOUBLE"})"));
    EXPECT_EQ(lastEntry(&text), QStringList({"AddClassIOFromJsonCommand", "ClassInstanceClassIOAddedCommand"}));
    EXPECT_EQ(text, "Create IO from json");
    EXPECT_TRUE(systemClass->getIO(IOType::OUTPUT, "out_1"));
    EXPECT_TRUE(ioOf(view->getAllInstancesOfClass(systemClass).first(), IOType::OUTPUT, "out_1"));

    handler->createIOFromJson(systemClass, IOType::ATTRIBUTE, object(R"({"name":"attr2","type":"BOOL"})"));
    EXPECT_EQ(lastEntry(), QStringList({"AddClassIOFromJsonCommand"})); // the instance command was dropped
}

TEST_F(ClassEditsFixture, ServicesRepliesAndArguments)
{
    Service* service = systemClass->getService("s");
    handler->deleteService(systemClass, service); // no instance: one command
    EXPECT_EQ(lastEntry(), QStringList({"RemoveClassServiceCommand"}));
    UndoRedo::instance()->undo();
    // Looked up by name again, since undo need not put back the object that the old pointer
    // referred to.
    service = systemClass->getService("s");
    ASSERT_TRUE(service);
    EXPECT_EQ(service->repliesList().size(), 1);

    SystemViewClassInstance* instance = LibraryModelTest::addClassInstance(view, systemClass);
    // The name "s" is taken, so the class gets "s_1", and the instance must receive the service
    // under that final name rather than the one in the JSON.
    handler->createServiceFromJson(systemClass, object(R"({"name":"s","arguments":[{"name":"q","type":"BOOL"}]})"));
    EXPECT_EQ(lastEntry(), QStringList({"AddClassServiceFromJsonCommand", "ClassInstanceServiceAddedCommand"}));
    EXPECT_TRUE(systemClass->getService("s_1"));
    EXPECT_TRUE(instance->getService("s_1"));
    handler->deleteService(systemClass, systemClass->getService("s_1"));
    EXPECT_EQ(lastEntry(), QStringList({"ClassInstanceServiceRemovedCommand", "RemoveClassServiceCommand"}));
    EXPECT_FALSE(instance->getService("s_1"));

    ServiceArgument* argument = service->getArgument("a");
    const int before = UndoRedo::instance()->count();
    // Pushed without comparing, but the unchanged value makes the command obsolete: no undo step.
    handler->updateServiceArgumentValueType(systemClass, service, argument, IOValueType::INTEGER);
    EXPECT_EQ(UndoRedo::instance()->count(), before);
    handler->updateServiceArgumentName(systemClass, service, argument, "a");
    EXPECT_EQ(UndoRedo::instance()->count(), before);
    // This rename makes "renamed" a taken name, which is why the argument created next ends up as
    // "renamed_1".
    handler->updateServiceArgumentName(systemClass, service, argument, "renamed");
    EXPECT_EQ(argument->name(), "renamed");
    handler->createServiceArgumentFromJson(systemClass, service, object(R"({"name":"renamed","type":"DATA"})"));
    EXPECT_TRUE(service->getArgument("renamed_1"));
    handler->deleteServiceArgument(systemClass, service, argument);
    EXPECT_EQ(service->getArgument("renamed"), nullptr);
    UndoRedo::instance()->undo();
    // The deleted argument stood in front of "renamed_1", so undo has to insert it at index 0
    // again instead of appending it.
    EXPECT_EQ(service->getArgumentIndex(service->getArgument("renamed")), 0);

    Reply* reply = service->getReply("r");
    handler->createReplyFromJson(systemClass, service, object(R"({"name":"r"})"));
    EXPECT_TRUE(service->getReply("r_1"));
    handler->createReplyArgumentFromJson(systemClass, service, reply, object(R"({"name":"x","type":"STRING"})"));
    EXPECT_TRUE(reply->getArgument("x_1"));
    // Both edits hit the original "x", which stays first in the list with "x_1" behind it. The
    // checks below therefore read the first argument.
    handler->updateReplyArgumentValueType(systemClass, service, reply, reply->getArgument("x"), IOValueType::DOUBLE);
    handler->updateReplyArgumentName(systemClass, service, reply, reply->getArgument("x"), "y");
    EXPECT_EQ(reply->argumentsList().first()->valueType(), IOValueType::DOUBLE);
    EXPECT_EQ(reply->argumentsList().first()->name(), "y");
    // The argument is deleted before its reply, so undo must first bring back the reply and then
    // put the argument into it.
    handler->deleteReplyArgument(systemClass, service, reply, reply->getArgument("y"));
    handler->deleteReply(systemClass, service, reply);
    EXPECT_EQ(service->getReply("r"), nullptr);
    // Six steps go back in turn: reply deletion, argument deletion, rename, type change, creation
    // of "x_1" and creation of "r_1".
    for (int i = 0; i < 6; ++i)
        UndoRedo::instance()->undo();
    reply = service->getReply("r");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->getArgument("x")->valueType(), IOValueType::BOOL);
    // A count of 1 proves that "x_1" is gone while the original "x" survived with its first type.
    EXPECT_EQ(reply->argumentsCount(), 1);
}

// A command looks for its class in the library when it runs, as the warning below shows, so a
// class removed in the meantime must not break undo.
TEST_F(ClassEditsFixture, CommandsFindTheirObjectsAgain)
{
    IO* out = systemClass->getIO(IOType::OUTPUT, "out");
    handler->updateIOValueType(systemClass, out, IOValueType::INTEGER);
    EXPECT_EQ(UndoRedo::instance()->count(), 0);
    handler->updateIOValueType(systemClass, out, IOValueType::DOUBLE);
    EXPECT_EQ(out->valueType(), IOValueType::DOUBLE);
    // The class is gone: the command warns and changes nothing.
    document.library()->removeClass(systemClass);
    // Must be registered before the undo, because ignoreMessage affects only messages that come
    // after it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Class .* does not exist in library"));
    UndoRedo::instance()->undo();
}

TEST_F(ClassEditsFixture, ApplyingConflicts)
{
    SystemViewClassInstance* instance = LibraryModelTest::addClassInstance(view, systemClass);
    // Compared with the fixture's class, the agent has a new version, a DOUBLE "in", the extra
    // input "fromAgent" and no "other". Service "s" has "b" where the class has "a", plus "extra"
    // and "newReply", and "agentService" is new. The output, the attribute and reply "r" agree and
    // must cause no edits.
    std::unique_ptr<Class> agentClass(document.library()->createClassFromRuvideviDefinition(object(R"({"class":"C","version":"2",
        "inputs":[{"name":"in","type":"DOUBLE"},{"name":"fromAgent","type":"STRING"}],
        "outputs":[{"name":"out","type":"INTEGER"}],"attributes":[{"name":"attr","type":"STRING"}],
        "services":[{"name":"s","arguments":[{"name":"b","type":"INTEGER"},{"name":"extra","type":"DATA"}],
                     "replies":[{"name":"r","arguments":[{"name":"x","type":"BOOL"}]},{"name":"newReply"}]},
                    {"name":"agentService"}]})"),
                                                                                               false));
    QList<Conflict*> conflicts = systemClass->computeConflictsWith(agentClass.get());
    // Conflicts carry their own copies of the agent's side, so they must still be applicable once
    // the agent class is destroyed.
    agentClass.reset();
    // Each applied conflict pushes its own commands; the surrounding macro gathers them into one
    // entry, so one undo takes everything back.
    UndoRedo::instance()->beginMacro("Apply conflicts to Library");
    for (Conflict* conflict : conflicts)
        conflict->applyConflict(systemClass);
    UndoRedo::instance()->endMacro();

    EXPECT_EQ(systemClass->version(), "2");
    EXPECT_EQ(systemClass->getIO(IOType::INPUT, "in")->valueType(), IOValueType::DOUBLE);
    EXPECT_TRUE(systemClass->getIO(IOType::INPUT, "fromAgent"));
    // An input that only the class has is removed when its conflict is applied.
    EXPECT_EQ(systemClass->getIO(IOType::INPUT, "other"), nullptr);
    EXPECT_TRUE(ioOf(instance, IOType::INPUT, "fromAgent"));
    Service* s = systemClass->getService("s");
    QStringList arguments;
    for (ServiceArgument* argument : s->argumentsList())
        arguments.append(argument->name());
    // Arguments are compared by position: "a" at index 0 turns into "b", and "extra" is added
    // behind it.
    EXPECT_EQ(arguments, QStringList({"b", "extra"}));
    EXPECT_TRUE(s->getReply("newReply"));
    EXPECT_TRUE(systemClass->getService("agentService"));
    EXPECT_TRUE(instance->getService("agentService"));
    // Applying leaves a class that agrees with the agent.
    std::unique_ptr<Class> again(document.library()->createClassFromRuvideviDefinition(object(R"({"class":"C","version":"2",
        "inputs":[{"name":"in","type":"DOUBLE"},{"name":"fromAgent","type":"STRING"}],
        "outputs":[{"name":"out","type":"INTEGER"}],"attributes":[{"name":"attr","type":"STRING"}],
        "services":[{"name":"s","arguments":[{"name":"b","type":"INTEGER"},{"name":"extra","type":"DATA"}],
                     "replies":[{"name":"r","arguments":[{"name":"x","type":"BOOL"}]},{"name":"newReply"}]},
                    {"name":"agentService"}]})"),
                                                                                          false));
    // Compared with a freshly read class, since the first agent class was released before the
    // conflicts were applied.
    QList<Conflict*> left = systemClass->computeConflictsWith(again.get());
    // The texts serve only the failure message, to show which conflicts remained.
    QStringList leftTexts;
    for (Conflict* conflict : left)
        leftTexts.append(conflict->explanation());
    EXPECT_TRUE(left.isEmpty()) << LibraryModelTest::text(leftTexts);
    qDeleteAll(left);

    UndoRedo::instance()->undo(); // the whole application at once
    EXPECT_EQ(systemClass->version(), "1");
    EXPECT_TRUE(systemClass->getIO(IOType::INPUT, "other"));
    EXPECT_EQ(systemClass->getIO(IOType::INPUT, "fromAgent"), nullptr);
    EXPECT_EQ(systemClass->getService("agentService"), nullptr);
    // The caller owns the conflicts that computeConflictsWith returns; applying them does not
    // delete them.
    qDeleteAll(conflicts);

    // A conflict whose agent JSON has no usable name does nothing.
    const int count = UndoRedo::instance()->count();
    // A null original marks an IO that only the agent has, so applying this conflict would
    // normally add it to the class.
    IOAConflict nameless(nullptr, new IO(IOType::INPUT, "", IOValueType::BOOL), object(R"({"name":"","type":"BOOL"})"));
    nameless.applyConflict(systemClass);
    // Here the name is usable; it is the missing type in the JSON that keeps the argument from
    // being created.
    ServiceArgumentConflict typeless(systemClass->getService("s"), nullptr, new Service("s"),
                                     new ServiceArgument("z", IOValueType::BOOL), object(R"({"name":"z"})"));
    typeless.applyConflict(systemClass);
    EXPECT_EQ(UndoRedo::instance()->count(), count);
}

TEST_F(ClassEditsFixture, ConflictsKeptByAnInstance)
{
    SystemViewClassInstance* instance = LibraryModelTest::addClassInstance(view, systemClass);
    std::unique_ptr<Class> agentClass(
        document.library()->createClassFromRuvideviDefinition(object(R"({"class":"C","version":"1","services":[{"name":"agentOnly"}]})"), false));
    QList<Conflict*> conflicts = systemClass->computeConflictsWith(agentClass.get());
    agentClass.reset();
    QSignalSpy hasConflicts(instance, &SystemViewClassInstance::hasConflictsChanged);
    // Registering makes the instance show the service that only the agent has, although the
    // library class lacks it.
    instance->registerConflicts("agent-1", conflicts);
    EXPECT_TRUE(instance->hasConflicts());
    SystemViewService* taken = instance->getSystemViewService("agentOnly");
    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->isAgentService());
    // The service must outlive the conflict that brought it. A conflict gives up its service
    // through setownsDivergentService(false), as tested in conflicts_test.cpp.
    instance->clearConflictsForAgent("agent-1"); // the instance service keeps the agent's service
    ASSERT_TRUE(taken->service());
    EXPECT_EQ(taken->service()->name(), "agentOnly");
    EXPECT_FALSE(instance->hasConflicts());
    // One signal for the change to true on registering and one for the change to false on
    // clearing.
    EXPECT_EQ(hasConflicts.count(), 2);
    // An empty list and an unknown agent leave the state as it is, so neither call may emit the
    // signal again.
    instance->registerConflicts("", {});
    instance->clearConflictsForAgent("unknown");
    EXPECT_EQ(hasConflicts.count(), 2);
}
