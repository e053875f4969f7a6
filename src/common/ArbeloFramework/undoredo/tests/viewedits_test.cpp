// Edits of links, instances, system views and snippets: each command redone, undone and redone
// leaves the document exactly as after its first run and as before it; the handler groups what
// one request changes into one undo step.
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <typeinfo>

#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewtoolinstance.h"
#include "documentedits_test_support.h"
#include "systemview/systemviewmanager.h"
#include "global/networkconfiguration.h"
#include "global/reservedagentandtoolfamilies.h"
#include "undoredo/systemdocument/library/snippet/snippetcommands.h"
#include "undoredo/systemdocument/systemview/instancedeletioncommands.h"
#include "undoredo/systemdocument/systemview/linkcommands.h"
#include "undoredo/systemdocument/systemview/systemviewcommands.h"

using namespace DocumentEditsTest;

namespace {
// The main view holds instances A and B of class C, linked from A's output "out" to B's input
// "in"; a second, empty view "Second" follows it; the library holds a user snippet "Snip".
class ViewEditsFixture : public DocumentEditsFixture
{
protected:
    void SetUp() override
    {
        DocumentEditsFixture::SetUp();
        mainView = document->currentSystemView();
        ASSERT_TRUE(mainView);
        a = addInstance(mainView, "A");
        b = addInstance(mainView, "B");
        ASSERT_TRUE(mainView->createLink(a, output(a), b, input(b, "in")));
        secondView = document->createAndAddSystemView("Second", false);
        snippet = library->getSnippet(handler->createEmptySnippet("Snip"));
        ASSERT_TRUE(snippet);
        stack->clear();
        handler->resetChangesCount();
    }

    SystemViewClassInstance* addInstance(SystemView* view, const QString& name)
    {
        SystemViewClassInstance* instance =
            view->createInstanceFromClass(document, systemClass, false, QString(), false, QString());
        instance->setname(name);
        view->addInstance(instance);
        return instance;
    }
    static SystemViewBaseIO* output(SystemViewBaseInstance* instance, const QString& name = "out")
    {
        return instance->getIO(SystemViewIOSubType::OUTPUT, name, false);
    }
    static SystemViewBaseIO* input(SystemViewBaseInstance* instance, const QString& name)
    {
        return instance->getIO(SystemViewIOSubType::INPUT, name, false);
    }
    SystemViewLink* abLink() const { return mainView->links().value(0); }
    // The names of the commands of the last entry of the stack (a macro's children, or one command).
    QStringList lastEntry(QString* text = nullptr) const
    {
        const QUndoCommand* command = stack->command(stack->count() - 1);
        if (text)
            *text = command ? command->text() : QString();
        if (!command)
            return {};
        if (command->childCount() == 0)
            return {nameOf(command)};
        QStringList names;
        for (int i = 0; i < command->childCount(); ++i)
            names.append(nameOf(command->child(i)));
        return names;
    }
    static QString nameOf(const QUndoCommand* command)
    {
        QString name = QString::fromLatin1(typeid(*command).name());
        name.remove(QRegularExpression("^[0-9]+"));
        return name;
    }

    SystemView* mainView = nullptr;
    SystemView* secondView = nullptr;
    SystemViewClassInstance* a = nullptr;
    SystemViewClassInstance* b = nullptr;
    Snippet* snippet = nullptr;
};

struct ViewCommandCase {
    const char* name;
    std::function<QUndoCommand*()> make;
};
} // namespace

TEST_F(ViewEditsFixture, EveryCommandRedoesAndUndoesExactly)
{
    // A link in the JSON of a paste, made from a link that exists no more.
    SystemViewLink* other = mainView->createLink(a, output(a), b, input(b, "other"));
    ASSERT_TRUE(other);
    const QJsonArray pasted{other->exportToJsonObject()};
    mainView->deleteLink(other);
    const QList<ViewCommandCase> cases = {
        // Links (instances and IOs looked up again: undoing brings back new objects).
        {"CreateLink", [&] { return new CreateLinkCommand(a, output(a), b, input(b, "other")); }},
        {"DeleteLink", [&] { return new DeleteLinkCommand(abLink()); }},
        {"CreateLinksFromJson", [&] { return new CreateLinksFromJsonCommand(mainView, pasted); }},
        // Views.
        {"CreateSystemView", [&] { return new CreateSystemViewCommand(); }},
        {"DeleteSystemView", [&] { return new DeleteSystemViewCommand(document->getSystemViewWithName("Second"), 1); }},
        {"DuplicateSystemView", [&] { return new DuplicateSystemViewCommand(document->getSystemViewWithName("Second"), 2); }},
        {"UpdateSystemViewName", [&] { return new UpdateSystemViewNameCommand(document->getSystemViewWithName("Second"), "Third"); }},
        // Snippets.
        {"CreateSnippet", [&] { return new CreateSnippetCommand({}, "New", "log(1);"); }},
        {"DeleteSnippet", [&] { return new DeleteSnippetCommand(library->userSnippetsList().value(0)); }},
        {"UpdateSnippetName", [&] { return new UpdateSnippetNameCommand(library->userSnippetsList().value(0), "Renamed"); }},
        {"UpdateSnippetCode", [&] { return new UpdateSnippetCodeCommand(library->userSnippetsList().value(0), "log(2);", {}); }},
    };
    QList<ViewCommandCase> all = cases;
    const QString aUuid = a->uuid();
    const QString bUuid = b->uuid();
    for (const ViewCommandCase& row : all) {
        SCOPED_TRACE(row.name);
        expectExactUndoRedo(handler, stack, row.make, [this] { return json(); });
        mainView = document->systemViews().value(0);
        a = qobject_cast<SystemViewClassInstance*>(mainView->getInstanceByUuid(aUuid));
        b = qobject_cast<SystemViewClassInstance*>(mainView->getInstanceByUuid(bUuid));
        ASSERT_TRUE(a && b);
    }
}

TEST_F(ViewEditsFixture, EqualValuesMakeNoUndoStep)
{
    const QList<ViewCommandCase> cases = {
        {"UpdateSystemViewName", [&] { return new UpdateSystemViewNameCommand(secondView, "Second"); }},
        {"UpdateSnippetName", [&] { return new UpdateSnippetNameCommand(snippet, "Snip"); }},
        {"UpdateSnippetCode", [&] { return new UpdateSnippetCodeCommand(snippet, snippet->code(), {}); }},
        {"SelectSystemView", [&] { return new SelectSystemViewCommand(mainView); }},
        {"CreateLinksFromJson", [&] { return new CreateLinksFromJsonCommand(mainView, {}); }},
    };
    for (const ViewCommandCase& row : cases) {
        SCOPED_TRACE(row.name);
        stack->push(row.make());
        EXPECT_EQ(stack->count(), 0);
        EXPECT_FALSE(handler->hasChanges());
    }
    handler->updateSystemViewName(secondView, "Second");
    handler->updateSnippetCode(snippet, snippet->code());
    handler->selectSystemView(mainView);
    EXPECT_EQ(stack->count(), 0);
}

// A link is found again by its ends, never by the address of a former link object: undoing a
// creation deletes the link between those IOs even when it is another object than the one made.
TEST_F(ViewEditsFixture, LinksAreFoundAgainByTheirEnds)
{
    handler->createLink(a, output(a), b, input(b, "other"));
    ASSERT_EQ(mainView->links().size(), 2);
    SystemViewLink* made = mainView->getLink(a, output(a), b, input(b, "other"));
    ASSERT_TRUE(made);
    // The link is replaced behind the stack's back by an equal one.
    mainView->deleteLink(made);
    ASSERT_TRUE(mainView->createLink(a, output(a), b, input(b, "other")));
    stack->undo();
    EXPECT_EQ(mainView->links().size(), 1);
    EXPECT_TRUE(mainView->getLink(a, output(a), b, input(b, "in")));

    // Undoing a creation whose link is already gone changes nothing and is not counted.
    stack->redo();
    mainView->deleteLink(mainView->getLink(a, output(a), b, input(b, "other")));
    const qint64 count = handler->changesCount();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Link .* does not exists in SystemView"));
    stack->undo();
    EXPECT_EQ(handler->changesCount(), count);
    EXPECT_EQ(stack->count(), 0);

    // A link of a record (a paste's, an import's) that is gone is told as it is looked for.
    ASSERT_TRUE(mainView->createLink(a, output(a), b, input(b, "other")));
    const UndoRedoLinkInfo record(mainView->getLink(a, output(a), b, input(b, "other")));
    mainView->deleteLink(mainView->getLink(a, output(a), b, input(b, "other")));
    static QStringList* captured = nullptr;
    QStringList lines;
    captured = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { captured->append(message); });
    EXPECT_FALSE(record.deleteLink(mainView));
    qInstallMessageHandler(previous);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral(") does not exists in SystemView \"%1\"").arg(mainView->uuid())))
        << lines.first().toStdString();
}

// The view and the group holding a link find it by its ends through an index kept beside their
// lists: after every edit, its undo and its redo, each pair of ends gives the link the lists hold
// (either way round) and no other.
TEST_F(ViewEditsFixture, LinksAreFoundByTheirEndsAfterEveryEditUndoAndRedo)
{
    SystemViewClassInstance* c = addInstance(mainView, "C");
    stack->clear();
    const auto expectIndexMatchesLists = [this](const std::string& step) {
        SCOPED_TRACE(step);
        QList<std::pair<SystemViewBaseInstance*, SystemViewBaseIO*>> ends;
        for (SystemViewClassInstance* instance : mainView->getAllClassInstances()) {
            for (SystemViewIO* io : instance->inputs() + instance->outputs())
                ends.append({instance, io});
        }
        SystemViewRootInstance* root = mainView->rootInstance();
        qsizetype found = 0;
        for (const auto& [x, ioX] : ends) {
            for (const auto& [y, ioY] : ends) {
                if (x == y)
                    continue;
                SystemViewLink* listed = nullptr;
                for (SystemViewLink* link : mainView->links()) {
                    if (link->isSame(x, ioX, y, ioY))
                        listed = link;
                }
                SystemViewBaseLink* held = nullptr;
                for (SystemViewBaseLink* link : root->heldLinks()) {
                    if (link->isSame(x, ioX, y, ioY))
                        held = link;
                }
                EXPECT_EQ(mainView->getLink(x, ioX, y, ioY), listed) << x->name().toStdString() << " "
                                                                      << ioX->name().toStdString() << " - "
                                                                      << y->name().toStdString() << " "
                                                                      << ioY->name().toStdString();
                EXPECT_EQ(root->getLink(x, ioX, y, ioY), held);
                if (listed) {
                    EXPECT_FALSE(mainView->canCreateLink(x, ioX, y, ioY));
                }
                found += listed ? 1 : 0;
            }
        }
        // Each link is met from both of its ends.
        EXPECT_EQ(found, 2 * mainView->links().size());
    };
    const auto classIO = [this](IOType::Value type, const QString& name) { return systemClass->getIO(type, name); };
    const QList<std::pair<const char*, std::function<void()>>> edits = {
        {"create a link", [&] { handler->createLink(a, output(a), c, input(c, "in")); }},
        {"create a second one", [&] { handler->createLink(c, output(c), b, input(b, "other")); }},
        {"rename an instance", [&] { handler->updateInstanceName(mainView->getAllClassInstances().value(1), "Bee"); }},
        {"rename the class's output", [&] { handler->updateIOName(systemClass, classIO(IOType::OUTPUT, "out"), "result"); }},
        {"delete a link", [&] { handler->deleteLinks({mainView->links().value(0)}); }},
        {"delete an instance and its links", [&] { handler->deleteInstance(mainView->getAllClassInstances().value(2)); }},
    };
    expectIndexMatchesLists("start");
    for (const auto& [name, edit] : edits) {
        const std::string step = name;
        const qsizetype linksBefore = mainView->links().size();
        edit();
        expectIndexMatchesLists(step);
        stack->undo();
        EXPECT_EQ(mainView->links().size(), linksBefore) << step;
        expectIndexMatchesLists(step + ", undone");
        stack->redo();
        expectIndexMatchesLists(step + ", redone");
        // The instances and IOs of the next edits are looked up again (undo makes new objects).
        const QList<SystemViewClassInstance*> instances = mainView->getAllClassInstances();
        if (instances.size() >= 3) {
            a = instances.at(0);
            b = instances.at(1);
            c = instances.at(2);
        }
    }
}

// A new link to a wildcard input replaces the links whose far end has the same value type, keeps
// the others and gathers impulsions and triggers; one to a single-mapping wildcard replaces all.
TEST_F(ViewEditsFixture, LinksToWildcardsReplaceLinksOfTheSameType)
{
    mainView->deleteLink(abLink());
    // Agent IOs carry their own value types.
    const auto withOutput = [&](const QString& name, IOValueType::Value type) {
        SystemViewClassInstance* instance = addInstance(mainView, name);
        instance->addAgentIO(instance->createAgentIO(IOType::OUTPUT, "v", type), -1);
        return instance;
    };
    SystemViewClassInstance* integer1 = withOutput("I1", IOValueType::INTEGER);
    SystemViewClassInstance* integer2 = withOutput("I2", IOValueType::INTEGER);
    SystemViewClassInstance* text = withOutput("S", IOValueType::STRING);
    SystemViewClassInstance* pulse1 = withOutput("P1", IOValueType::IMPULSION);
    SystemViewClassInstance* pulse2 = withOutput("P2", IOValueType::IMPULSION);
    const auto output = [](SystemViewBaseInstance* instance) { return ViewEditsFixture::output(instance, "v"); };
    b->addAgentIO(b->createAgentIO(IOType::INPUT, "w", IOValueType::WILDCARD), -1);
    SystemViewBaseIO* wildcard = input(b, "w");
    ASSERT_TRUE(wildcard && output(integer1));
    ASSERT_TRUE(mainView->createLink(integer1, output(integer1), b, wildcard));
    ASSERT_TRUE(mainView->createLink(text, output(text), b, wildcard));
    ASSERT_TRUE(mainView->createLink(pulse1, output(pulse1), b, wildcard));
    stack->clear();

    QString macro;
    handler->createLink(integer2, output(integer2), b, wildcard);
    EXPECT_EQ(lastEntry(&macro), QStringList({"DeleteLinkCommand", "CreateLinkCommand"}));
    EXPECT_EQ(macro, "Link between io");
    EXPECT_FALSE(mainView->getLink(integer1, output(integer1), b, wildcard));
    EXPECT_TRUE(mainView->getLink(text, output(text), b, wildcard));
    EXPECT_TRUE(mainView->getLink(integer2, output(integer2), b, wildcard));

    handler->createLink(pulse2, output(pulse2), b, wildcard);
    EXPECT_EQ(lastEntry(&macro), QStringList({"CreateLinkCommand"}));
    EXPECT_EQ(macro, "Link between io");
    EXPECT_EQ(mainView->getLinksForInstanceIO(wildcard).size(), 4);

    // One undo gives the replaced link back.
    stack->undo();
    stack->undo();
    EXPECT_TRUE(mainView->getLink(integer1, output(integer1), b, wildcard));
    EXPECT_FALSE(mainView->getLink(integer2, output(integer2), b, wildcard));

    wildcard->setvalueType(IOValueType::WILDCARD_SINGLE_MAPPING);
    handler->createLink(integer2, output(integer2), b, wildcard);
    EXPECT_EQ(lastEntry(), QStringList({"DeleteLinkCommand", "DeleteLinkCommand", "DeleteLinkCommand", "CreateLinkCommand"}));
    EXPECT_EQ(mainView->getLinksForInstanceIO(wildcard).size(), 1);

    // Between IOs of plain types: one command, no macro.
    stack->clear();
    handler->createLink(a, ViewEditsFixture::output(a), text, input(text, "other"));
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->command(0)->childCount(), 0);
    EXPECT_EQ(nameOf(stack->command(0)), "CreateLinkCommand");
}

TEST_F(ViewEditsFixture, DeletionsOfLinksAndInstancesAreOneUndoStepEach)
{
    QString macro;
    handler->deleteLinks({abLink()});
    EXPECT_EQ(lastEntry(&macro), QStringList({"DeleteLinkCommand"}));
    EXPECT_EQ(macro, "Delete link");
    stack->undo();
    ASSERT_TRUE(mainView->createLink(a, output(a), b, input(b, "other")));
    handler->deleteLinks(mainView->links());
    EXPECT_EQ(lastEntry(&macro), QStringList({"DeleteLinkCommand", "DeleteLinkCommand"}));
    EXPECT_EQ(macro, "Delete links");
    EXPECT_TRUE(mainView->links().isEmpty());
    stack->undo();
    EXPECT_EQ(mainView->links().size(), 2);
    handler->deleteLinks({});
    handler->deleteLinksAndInstances({}, {});
    EXPECT_EQ(stack->count(), 1);

    // A child of a listed instance goes with its parent.
    SystemViewClassInstance* child = mainView->createInstanceFromClass(document, systemClass, false, {}, false, {});
    mainView->addInstance(child, a);
    const QString childUuid = child->uuid();
    handler->deleteLinksAndInstances({}, {a, child});
    EXPECT_EQ(lastEntry(&macro), QStringList({"DeleteLinkCommand", "DeleteLinkCommand", "DeleteInstanceCommand"}));
    EXPECT_EQ(macro, "Delete links and/or instances");
    EXPECT_FALSE(mainView->getInstanceByUuid(childUuid));
    EXPECT_TRUE(mainView->links().isEmpty());
    // Undo brings back the instance, its child (same uuids) and their links.
    stack->undo();
    EXPECT_TRUE(mainView->getInstanceByUuid(childUuid));
    EXPECT_EQ(mainView->links().size(), 2);
    a = qobject_cast<SystemViewClassInstance*>(mainView->getAllClassInstances().value(0));

    handler->deleteLinksAndInstances({}, {b});
    EXPECT_EQ(lastEntry(&macro), QStringList({"DeleteLinkCommand", "DeleteLinkCommand", "DeleteInstanceCommand"}));
    EXPECT_EQ(macro, "Delete instance and related links");
}

// An instance brought back by undo takes its own place among its siblings: the saved view is the
// same, z order and order of the instances included, whether their z were ever set or not.
TEST_F(ViewEditsFixture, UndoingADeletionPutsTheInstanceBackInItsPlace)
{
    SystemViewClassInstance* c = addInstance(mainView, "C");
    ASSERT_TRUE(mainView->createLink(b, output(b), c, input(c, "in")));
    stack->clear();
    handler->resetChangesCount();
    const QList<std::pair<const char*, QList<double>>> zRows = {{"z never set", {NAN, NAN, NAN}},
                                                               {"z set", {3, 1, 2}}};
    for (const auto& [zName, zs] : zRows) {
        const QList<SystemViewBaseInstance*> siblings = mainView->rootInstance()->instances();
        ASSERT_EQ(siblings.size(), zs.size());
        for (qsizetype i = 0; i < siblings.size(); ++i)
            siblings.at(i)->setz(zs.at(i));
        for (qsizetype i = 0; i < siblings.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("%1, deleting sibling %2").arg(zName).arg(i).toStdString());
            const QJsonObject before = json();
            handler->deleteInstance(mainView->rootInstance()->instances().at(i));
            expectLastStepUndoesExactly(stack, before, [this] { return json(); });
            stack->clear();
        }
    }
}

TEST_F(ViewEditsFixture, DeletingAClassDeletesItsInstancesAndTheirLinks)
{
    SystemViewClassInstance* elsewhere = addInstance(secondView, "E");
    Q_UNUSED(elsewhere);
    const QJsonObject before = json();
    ASSERT_TRUE(handler->canDeleteClass(systemClass));
    QString macro;
    handler->deleteClass(systemClass);
    EXPECT_EQ(lastEntry(&macro), QStringList({"DeleteLinkCommand", "DeleteInstanceCommand", "DeleteInstanceCommand",
                                              "DeleteInstanceCommand", "DeleteClassCommand"}));
    EXPECT_EQ(macro, "Delete class");
    EXPECT_TRUE(mainView->getAllClassInstances().isEmpty());
    EXPECT_TRUE(secondView->getAllClassInstances().isEmpty());
    EXPECT_TRUE(mainView->links().isEmpty());
    EXPECT_FALSE(library->getClassWithUUID(before.value("classes").toObject().keys().value(0)));
    // Undo brings back the class, its instances in both views and the link.
    stack->undo();
    EXPECT_EQ(mainView->getAllClassInstances().size(), 2);
    EXPECT_EQ(secondView->getAllClassInstances().size(), 1);
    EXPECT_EQ(mainView->links().size(), 1);
}

// An undo that removes the current view shows the first view left as a selection of a view shows
// it: no appear animation, and fitted into the window a moment later.
TEST_F(ViewEditsFixture, AViewShownAfterTheCurrentOneIsUndoneAwayIsFitted)
{
    SystemViewManager* manager = SystemViewManager::instance();
    const QString copy = handler->duplicateSystemView(mainView);
    SystemView* duplicate = document->getSystemViewForUUID(copy);
    ASSERT_TRUE(duplicate);
    document->setcurrentSystemView(duplicate);
    QList<bool> animation;
    QObject context;
    QObject::connect(manager, &SystemViewManager::allowAppearAnimationChanged, &context,
                     [&] { animation.append(manager->allowAppearAnimation()); });
    QSignalSpy fits(manager, &SystemViewManager::fitAllInView);
    stack->undo();
    EXPECT_EQ(document->currentSystemView(), document->systemViews().constFirst());
    EXPECT_EQ(animation, QList<bool>({false, true}));
    EXPECT_TRUE(manager->allowAppearAnimation());
    EXPECT_TRUE(fits.wait(1000));
}

TEST_F(ViewEditsFixture, ViewsAreCreatedDuplicatedRenamedAndDeleted)
{
    const QString created = handler->createSystemView();
    ASSERT_FALSE(created.isEmpty());
    EXPECT_EQ(document->systemViews().size(), 3);
    EXPECT_EQ(document->currentSystemView(), mainView);
    stack->undo();
    EXPECT_FALSE(document->getSystemViewForUUID(created));
    stack->redo();
    EXPECT_TRUE(document->getSystemViewForUUID(created));

    const QString copy = handler->duplicateSystemView(mainView);
    SystemView* duplicate = document->getSystemViewForUUID(copy);
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(document->systemViews().indexOf(duplicate), 1);
    EXPECT_NE(duplicate->name(), mainView->name());
    // The copy is the view as it was when duplicated.
    handler->updateSystemViewName(mainView, "Main");
    EXPECT_EQ(mainView->name(), "Main");
    stack->undo();
    stack->undo();
    EXPECT_FALSE(document->getSystemViewForUUID(copy));
    stack->redo();
    ASSERT_TRUE(document->getSystemViewForUUID(copy));
    EXPECT_EQ(document->systemViews().indexOf(document->getSystemViewForUUID(copy)), 1);

    // Deleting the current view selects the first other view first, in the same step.
    QString macro;
    const qsizetype views = document->systemViews().size();
    handler->deleteSystemView(mainView);
    EXPECT_EQ(lastEntry(&macro), QStringList({"SelectSystemViewCommand", "DeleteSystemViewCommand"}));
    EXPECT_EQ(macro, "Delete current system view");
    EXPECT_EQ(document->systemViews().size(), views - 1);
    EXPECT_EQ(document->currentSystemView(), document->systemViews().value(0));
    stack->undo();
    ASSERT_EQ(document->systemViews().size(), views);
    EXPECT_EQ(document->currentSystemView(), document->systemViews().value(0));
    EXPECT_EQ(document->currentSystemView()->name(), "Main view");

    // The last view is never deleted.
    while (document->systemViews().size() > 1)
        handler->deleteSystemView(document->systemViews().constLast());
    const int steps = stack->count();
    handler->deleteSystemView(document->systemViews().constFirst());
    EXPECT_EQ(stack->count(), steps);
    EXPECT_EQ(document->systemViews().size(), 1);
}

// Selections merge into one step that leads back to the view current before them; they are no
// change of the document.
TEST_F(ViewEditsFixture, SelectionsMergeAndAreNoChange)
{
    SystemView* third = document->createAndAddSystemView("Third", false);
    handler->selectSystemView(secondView);
    handler->selectSystemView(third);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(document->currentSystemView(), third);
    EXPECT_FALSE(handler->hasChanges());
    stack->undo();
    EXPECT_EQ(document->currentSystemView(), mainView);
    stack->redo();
    EXPECT_EQ(document->currentSystemView(), third);
    stack->undo();
    stack->clear();

    handler->selectSystemView(secondView);
    handler->selectSystemView(third);
    handler->selectSystemView(mainView);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(document->currentSystemView(), mainView);
}

// Selecting a view disconnects the editor from the network as a whole, on undo and redo too, even
// when the connection was left half stopped (connected, with the editor's agent not running).
TEST_F(ViewEditsFixture, SelectingAViewLeavesTheNetworkStopped)
{
    NetworkConfiguration* network = NetworkConfiguration::instance();
    network->setisConnected(true);
    handler->selectSystemView(secondView);
    EXPECT_FALSE(network->isConnected());
    network->setisConnected(true);
    stack->undo();
    EXPECT_FALSE(network->isConnected());
    EXPECT_EQ(document->currentSystemView(), mainView);
    network->setisConnected(true);
    // The view no longer exists: the editor is still disconnected.
    document->deleteSystemView(secondView);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("SystemView .* does not exist"));
    stack->redo();
    EXPECT_FALSE(network->isConnected());
}

TEST_F(ViewEditsFixture, SnippetsAreCreatedDuplicatedImportedAndDeleted)
{
    const QString uuid = handler->createEmptySnippet("Empty");
    ASSERT_TRUE(library->getSnippet(uuid));
    EXPECT_EQ(library->getSnippet(uuid)->code(), Snippet::basicExampleCode());
    stack->undo();
    EXPECT_FALSE(library->getSnippet(uuid));
    stack->redo();
    EXPECT_TRUE(library->getSnippet(uuid));

    const QString first = handler->duplicateSnippet(snippet);
    const QString second = handler->duplicateSnippet(snippet);
    ASSERT_TRUE(library->getSnippet(first) && library->getSnippet(second));
    EXPECT_NE(first, second);
    EXPECT_EQ(library->getSnippet(first)->name(), "Snip_copy");
    EXPECT_EQ(library->getSnippet(second)->name(), "Snip_copy");
    EXPECT_EQ(library->getSnippet(second)->code(), snippet->code());

    // A file whose uuid is taken (here by a built-in snippet) gives the copy a new uuid.
    Snippet* builtIn = library->predefinedSnippetsList().value(0);
    ASSERT_TRUE(builtIn);
    QTemporaryDir folder;
    const QString path = folder.filePath("snippet.xml");
    const QString source = Library::PREDEFINED_SNIPPETS_DIRECTORY + "/add.xml";
    ASSERT_TRUE(QFile::copy(source, path)) << source.toStdString();
    QList<QString> errors;
    const QString imported = handler->importSnippetFromXml(path, &errors);
    ASSERT_TRUE(library->getSnippet(imported)) << errors.join(", ").toStdString();
    EXPECT_TRUE(library->getSnippet(imported)->isEditable());
    EXPECT_FALSE(library->getSnippet(handler->importSnippetFromXml(path, nullptr))->uuid() == imported);
    const int steps = stack->count();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to import snippet from"));
    EXPECT_TRUE(handler->importSnippetFromXml(folder.filePath("missing.xml"), &errors).isEmpty());
    EXPECT_EQ(stack->count(), steps);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is not editable, we can not rename it"));
    stack->push(new UpdateSnippetNameCommand(builtIn, "Mine"));
    EXPECT_NE(builtIn->name(), "Mine");
}

// Deleting a snippet deletes the snippet tools that run it, in every view, in the same step.
TEST_F(ViewEditsFixture, DeletingASnippetDeletesItsTools)
{
    const auto addTool = [&](SystemView* view, const QString& snippetUuid) {
        auto* tool = new SystemViewToolInstance(view->generateInstanceUUID({}), ReservedAgentAndToolFamilies::SNIPPET, "Snippet");
        tool->initdata(QJsonObject{{Snippet::DATA_KEY_SNIPPET, snippetUuid}});
        view->addInstance(tool);
        return tool->uuid();
    };
    const QString inMain = addTool(mainView, snippet->uuid().toUpper());
    const QString inSecond = addTool(secondView, snippet->uuid());
    const QString unrelated = addTool(secondView, handler->createEmptySnippet("Other"));
    stack->clear();
    ASSERT_TRUE(handler->isSnippetUsed(snippet));
    QString macro;
    handler->deleteSnippet(snippet);
    EXPECT_EQ(lastEntry(&macro), QStringList({"DeleteInstanceCommand", "DeleteInstanceCommand", "DeleteSnippetCommand"}));
    EXPECT_EQ(macro, "Delete snippet");
    EXPECT_FALSE(mainView->getInstanceByUuid(inMain));
    EXPECT_FALSE(secondView->getInstanceByUuid(inSecond));
    EXPECT_TRUE(secondView->getInstanceByUuid(unrelated));
    EXPECT_EQ(library->userSnippetsList().size(), 1);

    // A snippet whose tools have no links: only the code changes, still in the macro.
    Snippet* other = library->userSnippetsList().value(0);
    handler->updateSnippetCode(other, "log(3);");
    EXPECT_EQ(lastEntry(&macro), QStringList({"UpdateSnippetCodeCommand"}));
    EXPECT_EQ(macro, "Update snippet code");
    stack->undo();
    EXPECT_EQ(other->code(), Snippet::basicExampleCode());
}

// Conversion into a container: dropped at once for an instance that is not a class instance; when
// no container can be made, the class instance, its children and every link stay as they were.
TEST_F(ViewEditsFixture, ConversionIntoAContainerLosesNothing)
{
    auto* tool = new SystemViewToolInstance(mainView->generateInstanceUUID({}), ReservedAgentAndToolFamilies::SNIPPET, "Snippet");
    mainView->addInstance(tool);
    stack->push(new ConvertInstanceIntoContainerCommand(tool));
    EXPECT_EQ(stack->count(), 0);

    SystemViewClassInstance* child = mainView->createInstanceFromClass(document, systemClass, false, {}, false, {});
    mainView->addInstance(child, a);
    ASSERT_TRUE(mainView->createLink(child, output(child), b, input(b, "other")));
    if (SystemViewBaseInstance* made = mainView->createInstanceForTool(ReservedAgentAndToolFamilies::CONTAINER, {}, true, {})) {
        delete made;
        GTEST_SKIP() << "a container plug-in is installed";
    }
    const QJsonObject before = json();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Failed to create a container in SystemView"));
    handler->convertInstanceIntoContainer(a);
    EXPECT_EQ(json(), before) << text(before) << text(json());
    EXPECT_TRUE(mainView->getInstanceByUuid(child->uuid()));
}
