// The system view manager's edits of the current view: selection, moving as one undo step (with
// instances deleted mid-gesture), links, deletion of the selection, and refusal of null arguments.
#include <QQmlComponent>
#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "systemview_test_support.h"

using SystemViewManagerTest = SystemViewTest::ViewFixture;

TEST_F(SystemViewManagerTest, NullArgumentsAreRefusedWithoutCrash)
{
    // Each call is refused (with a warning) and changes nothing.
    const QJsonObject before = json();
    manager->selectInstance(nullptr);
    manager->switchInstanceSelection(nullptr, true);
    manager->switchLinkSelection(nullptr);
    manager->startMoving(nullptr);
    manager->moveBy(10, 10);
    manager->endMoving();
    manager->setInstanceItemShown(nullptr, true);
    EXPECT_FALSE(manager->canCreateLink(a, nullptr, b, io(b, "in")));
    EXPECT_FALSE(manager->createLink(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(manager->ioPosition(nullptr, nullptr), QPointF());
    EXPECT_EQ(manager->contentOrigin(nullptr), QPointF());
    EXPECT_TRUE(manager->createToolFromIORelativeToItem(nullptr, a, io(a, "out"), 0, 0).isEmpty());
    EXPECT_FALSE(manager->changeInstanceClass(nullptr, systemClass));
    EXPECT_FALSE(manager->detachRunningIntoNewAgent(a, nullptr));
    // (a class change needs exactly one running agent on the instance)
    const std::unique_ptr<Class> other(library->createClassFromRuvideviDefinition(DocumentEditsTest::object(R"({"class":"D"})"), true));
    EXPECT_FALSE(manager->changeInstanceClass(a, other.get()));
    EXPECT_EQ(json(), before);
    EXPECT_EQ(stack->count(), 0);
}

// The item and the palette each instance shows: its plug-in's, else the default of its kind; the
// default items load.
TEST_F(SystemViewManagerTest, InstanceItemAndPaletteUrls)
{
    const QString base = QStringLiteral("qrc:/qml/Arbelo/SystemView/");
    SystemViewToolInstance splitter(QStringLiteral("s"), ReservedAgentAndToolFamilies::SPLITTER, QStringLiteral("Splitter"));
    SystemViewToolInstance missingTool(QStringLiteral("m"), QStringLiteral("com.example.no-such-tool"), QStringLiteral("T"));
    SystemViewGroupToolInstance container(QStringLiteral("c"), ReservedAgentAndToolFamilies::CONTAINER, QStringLiteral("Container"));
    SystemViewGroupToolInstance missingGroupTool(QStringLiteral("g"), QStringLiteral("com.example.no-such-group"), QStringLiteral("G"));
    const struct {
        const char* what;
        SystemViewBaseInstance* instance;
        QString view;
        QString palette;
    } cases[] = {
        {"class instance without plug-in", a, base + "ClassInstanceViewItem.qml", base + "DefaultClassInstancePaletteItem.qml"},
        {"tool with its plug-in, no palette", &splitter, "qrc:/qml/Splitter/SplitterSystemView.qml", ""},
        {"tool whose plug-in is missing", &missingTool, base + "SystemViewItemFallback_MissingToolPlugin.qml", ""},
        {"group tool with its plug-in and palette", &container, "qrc:/qml/Container/SystemViewItem.qml", "qrc:/qml/Container/PaletteItem.qml"},
        {"group tool whose plug-in is missing", &missingGroupTool, base + "SystemViewItemFallback_UnsupportedType.qml", ""},
        {"root", view->rootInstance(), base + "SystemViewItemFallback_UnsupportedType.qml", ""},
        {"nothing", nullptr, base + "SystemViewItemFallback_UnsupportedType.qml", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manager->getInstanceViewUrl(c.instance).toString(), c.view) << c.what;
        EXPECT_EQ(manager->getInstanceViewUrl(c.instance, 42), manager->getInstanceViewUrl(c.instance)) << c.what;
        EXPECT_EQ(manager->getInstancePaletteUrl(c.instance).toString(), c.palette) << c.what;
    }
    for (const char* file : {"ClassInstanceViewItem.qml", "DefaultClassInstancePaletteItem.qml",
                             "SystemViewItemFallback_MissingToolPlugin.qml", "SystemViewItemFallback_UnsupportedType.qml",
                             "SystemViewItemFallback_QmlErrors.qml", "GroupInstanceViewContentItem.qml"}) {
        QQmlComponent component(&SystemViewTest::registeredEngine(), QUrl(base + QString::fromLatin1(file)));
        EXPECT_TRUE(component.isReady()) << file << " " << component.errorString().toStdString();
    }
}

TEST_F(SystemViewManagerTest, SelectionByClickControlAndArea)
{
    QSignalSpy changed(manager, &SystemViewManager::selectionChanged);
    manager->selectInstance(a);
    EXPECT_EQ(manager->selectedInstances(), QList<SystemViewBaseInstance*>{a});
    manager->selectInstance(b);
    EXPECT_EQ(manager->selectedInstances(), QList<SystemViewBaseInstance*>{b}) << "a plain click replaces";
    manager->switchInstanceSelection(a, true);
    EXPECT_EQ(manager->selectedInstancesCount(), 2) << "Control adds";
    manager->switchInstanceSelection(a, true);
    EXPECT_EQ(manager->selectedInstances(), QList<SystemViewBaseInstance*>{b}) << "Control again removes";
    manager->clearSelection();
    EXPECT_EQ(manager->selectedInstancesCount(), 0);
    EXPECT_GT(changed.count(), 0);

    // Only instances wholly inside the area.
    struct Row
    {
        QRectF area;
        int count;
    };
    const QRectF both = a->geometry().united(b->geometry());
    const Row rows[] = {{both.adjusted(-1, -1, 1, 1), 2}, {a->geometry().adjusted(-1, -1, 1, 1), 1},
                        {a->geometry().adjusted(5, 5, 0, 0), 0}, {QRectF(both.bottomRight(), both.topLeft()), 2}};
    for (const Row& row : rows) {
        manager->selectInstancesInArea(nullptr, row.area);
        EXPECT_EQ(manager->selectedInstancesCount(), row.count) << row.area.x() << " " << row.area.width();
    }
}

TEST_F(SystemViewManagerTest, MovingSelectedInstancesIsOneUndoStepThatRestoresTheDocumentExactly)
{
    const QJsonObject before = json();
    manager->selectInstance(a);
    manager->switchInstanceSelection(b, true);
    manager->startMoving(a);
    EXPECT_TRUE(manager->isMoving());
    for (int i = 0; i < 10; ++i)
        manager->moveBy(3, -2);
    EXPECT_DOUBLE_EQ(a->x(), 130);
    EXPECT_DOUBLE_EQ(b->y(), 280) << "the other selected instance moves along";
    EXPECT_EQ(stack->count(), 0) << "nothing recorded during the gesture";
    manager->endMoving();
    EXPECT_FALSE(manager->isMoving());
    ASSERT_EQ(stack->count(), 1);
    DocumentEditsTest::expectLastStepUndoesExactly(stack, before, [this] { return json(); });

    // A press without motion records nothing.
    manager->startMoving(a);
    manager->endMoving();
    EXPECT_EQ(stack->count(), 1);
}

TEST_F(SystemViewManagerTest, AnInstanceDeletedMidGestureIsLeftOut)
{
    manager->selectInstance(a);
    manager->switchInstanceSelection(b, true);
    manager->startMoving(a);
    manager->moveBy(10, 0);
    handler->deleteInstance(b);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    manager->moveBy(10, 0);
    manager->endMoving();
    EXPECT_DOUBLE_EQ(a->x(), 120);
    EXPECT_EQ(stack->count(), 2) << "the deletion, then the move of A alone";
}

TEST_F(SystemViewManagerTest, LinksAndDeletionOfTheSelection)
{
    SystemViewIO* out = io(a, "out");
    SystemViewIO* in = io(b, "in");
    ASSERT_TRUE(out && in);
    EXPECT_TRUE(manager->canCreateLink(b, in, a, out)) << "either order";
    EXPECT_FALSE(manager->canCreateLink(a, out, a, io(a, "in"))) << "not to itself";
    const QJsonObject before = json();
    ASSERT_TRUE(manager->createLink(a, out, b, in));
    ASSERT_EQ(view->links().size(), 1);
    ASSERT_EQ(stack->count(), 1);
    DocumentEditsTest::expectLastStepUndoesExactly(stack, before, [this] { return json(); });
    stack->redo();
    const QJsonObject linked = json();

    // The link and instance B selected: one step deletes both.
    manager->switchLinkSelection(view->links().first());
    manager->switchInstanceSelection(b, true);
    EXPECT_EQ(manager->selectedLinksCount(), 1);
    manager->deleteSelection();
    EXPECT_EQ(view->links().size(), 0);
    EXPECT_EQ(stack->count(), 2);
    stack->undo();
    EXPECT_EQ(json(), linked);
}

TEST_F(SystemViewManagerTest, InstanceEditsAreOneUndoStepEach)
{
    // A first z is set without undo step, and only once.
    manager->initInstanceZ(a, 1);
    manager->initInstanceZ(a, 3);
    EXPECT_EQ(a->z(), 1);
    EXPECT_EQ(stack->count(), 0);
    const QJsonObject before = json();
    struct Case
    {
        const char* what;
        std::function<void()> edit;
        std::function<bool()> done;
    };
    const QList<Case> cases = {
        {"a non-agent takes the name as it is, even empty", [&] { manager->updateInstanceName(b, QString()); },
         [&] { return b->name().isEmpty(); }},
        {"a comment", [&] { manager->updateInstanceComment(a, "note"); }, [&] { return a->comment() == "note"; }},
        {"a colour", [&] { manager->updateInstanceColor(a, SystemDocumentColor::RED); },
         [&] { return a->color() == SystemDocumentColor::RED; }},
        {"raised", [&] { manager->raiseInstance(a, 5); }, [&] { return a->z() == 5; }},
        {"made an agent", [&] { manager->updateInstanceIsAgent(a, true); }, [&] { return a->isAgent(); }},
        {"deleted with its links", [&] { manager->deleteInstance(a); }, [&] { return view->rootInstance()->instances().size() == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.edit();
        EXPECT_TRUE(c.done());
        EXPECT_EQ(stack->count(), 1);
        stack->undo();
        EXPECT_EQ(json(), before);
        stack->clear();
    }
}

TEST_F(SystemViewManagerTest, AgentNamesAndTheAgentFlagCheckForConflicts)
{
    handler->updateInstanceIsAgent(a, true);
    manager->updateInstanceName(b, "A");
    stack->clear();
    const QJsonObject before = json();
    // An agent takes a free variant of another agent's name; an empty name is refused.
    handler->updateInstanceIsAgent(b, false);
    EXPECT_TRUE(manager->isAgentNameAlreadyUsed("A"));
    EXPECT_EQ(manager->generateValidAgentName("A"), QStringLiteral("A_1"));
    manager->updateInstanceName(a, QString());
    EXPECT_EQ(a->name(), QStringLiteral("A"));

    // B, named like agent A, becoming an agent waits for the confirmation naming the rename.
    QSignalSpy conflicts(manager, &SystemViewManager::conflictsInUpdateInstanceIsAgent);
    const int steps = stack->count();
    manager->updateInstanceIsAgent(b, true);
    ASSERT_EQ(conflicts.count(), 1);
    EXPECT_EQ(conflicts.first().at(1).toJsonObject(), QJsonObject({{"A", "A_1"}}));
    EXPECT_FALSE(b->isAgent());
    EXPECT_EQ(stack->count(), steps) << "nothing before the confirmation";
    manager->forceUpdateInstanceIsAgent(b, true);
    EXPECT_TRUE(b->isAgent());
    EXPECT_NE(a->name(), b->name());
    while (stack->canUndo())
        stack->undo();
    EXPECT_EQ(json(), before);

    // The root cannot be deleted; nulls are refused.
    QSignalSpy refused(manager, &SystemViewManager::canNotDeleteInstance);
    manager->deleteInstance(view->rootInstance());
    EXPECT_EQ(refused.count(), 1);
    manager->deleteInstance(nullptr);
    manager->updateInstanceName(nullptr, "x");
    manager->updateInstanceIsAgent(nullptr, true);
    manager->raiseInstance(nullptr, 1);
    EXPECT_EQ(manager->getCandidateIOForLink(a, nullptr, nullptr, b, nullptr), nullptr);
    EXPECT_EQ(json(), before);
}

TEST_F(SystemViewManagerTest, ALinkTakesTheIOOfTheRightKind)
{
    SystemViewIO* in = io(a, "in");
    SystemViewIO* out = io(a, "out");
    const QString innerUuid = handler->createInstanceFromClass(view, a, QPointF(10, 10), false, systemClass,
                                                               SystemDocumentColor::GREY,
                                                               SystemDocumentIcon::ICON_PACKAGE, "Inner", false);
    SystemViewClassInstance* inner = view->getClassInstance(innerUuid);
    ASSERT_TRUE(inner);
    struct Case
    {
        SystemViewBaseInstance* other;
        SystemViewIO* otherIO;
        SystemViewIO* expected;
    };
    for (const Case& c : {Case{b, io(b, "in"), out}, Case{b, io(b, "out"), in}, Case{inner, io(inner, "in"), in},
                          Case{inner, io(inner, "out"), out}})
        EXPECT_EQ(manager->getCandidateIOForLink(a, in, out, c.other, c.otherIO), c.expected)
            << c.other->name().toStdString() << " " << c.otherIO->name().toStdString();
}

TEST_F(SystemViewManagerTest, LockLinkChainsAndTapsOnLinks)
{
    // Locking takes the instance out of the selection, as one undo step (class instances cannot be
    // locked unless their kind allows it).
    manager->updateInstanceLocked(a, true);
    EXPECT_FALSE(a->locked());
    a->setcanBeLocked(true);
    const QJsonObject before = json();
    manager->selectInstance(a);
    manager->updateInstanceLocked(a, true);
    EXPECT_TRUE(a->locked());
    EXPECT_FALSE(a->selected());
    manager->selectInstance(a);
    EXPECT_FALSE(a->selected()) << "a locked instance is not selected";
    EXPECT_EQ(stack->count(), 1);
    stack->undo();
    EXPECT_EQ(json(), before);

    // A link from inside group A to B is routed through A's border: selecting any part of the chain
    // selects all of it.
    const QString innerUuid = handler->createInstanceFromClass(view, a, QPointF(10, 10), false, systemClass,
                                                               SystemDocumentColor::GREY,
                                                               SystemDocumentIcon::ICON_PACKAGE, "Inner", false);
    SystemViewClassInstance* inner = view->getClassInstance(innerUuid);
    ASSERT_TRUE(inner);
    ASSERT_TRUE(manager->createLink(inner, io(inner, "out"), b, io(b, "in")));
    ASSERT_EQ(view->links().size(), 1);
    SystemViewLink* link = view->links().first();
    ASSERT_TRUE(link->hasSubLinks());
    SystemViewSubLink* segment = link->subLinks().first();
    manager->selectLinkChain(segment);
    EXPECT_TRUE(link->isSelected());
    for (SystemViewSubLink* each : link->subLinks())
        EXPECT_TRUE(each->isSelected());

    // A plain tap on a selected link clears the selection; Control-taps add and remove one link.
    manager->selectInstance(b, true);
    manager->switchLinkSelection(link, false);
    EXPECT_FALSE(link->isSelected());
    EXPECT_FALSE(b->selected());
    manager->switchLinkSelection(link, true);
    EXPECT_TRUE(link->isSelected());
    manager->switchLinkSelection(link, true);
    EXPECT_FALSE(link->isSelected());

    // Control-selecting the content of a selected group takes the group out of the selection.
    manager->selectInstance(a);
    manager->selectInstance(inner, true);
    EXPECT_TRUE(inner->selected());
    EXPECT_FALSE(a->selected());
    manager->selectInstance(a, true);
    EXPECT_FALSE(inner->selected());
}

// A class instance becomes a container as one undo step; what cannot be converted says why.
TEST_F(SystemViewManagerTest, ConversionIntoAContainerIsOneUndoStepOrSaysWhyNot)
{
    QSignalSpy refused(manager, &SystemViewManager::canNotConvertInstanceIntoContainer);
    b->setisAgent(true);
    SystemViewToolInstance tool(QStringLiteral("t"), ReservedAgentAndToolFamilies::SPLITTER, QStringLiteral("Splitter"));
    tool.setsystemView(view);
    const struct {
        SystemViewBaseInstance* instance;
        const char* message;
    } cases[] = {
        {view->rootInstance(), ""},
        {&tool, "Instance is not a class instance"},
        {b, "It is an agent\nYou must first set its isAgent flag to false"},
    };
    const QJsonObject before = json();
    for (const auto& c : cases) {
        refused.clear();
        manager->convertIntoContainer(c.instance);
        ASSERT_EQ(refused.count(), 1) << c.message;
        EXPECT_EQ(refused.first().first().toString(), QString::fromUtf8(c.message));
    }
    manager->convertIntoContainer(nullptr);
    EXPECT_EQ(json(), before);
    EXPECT_EQ(stack->count(), 0);

    const QString uuid = a->uuid();
    manager->convertIntoContainer(a);
    EXPECT_EQ(refused.count(), 1) << "no refusal";
    EXPECT_FALSE(view->getClassInstance(uuid)) << "no longer a class instance";
    const auto containers = std::count_if(view->rootInstance()->instances().cbegin(), view->rootInstance()->instances().cend(),
                                          [](SystemViewBaseInstance* instance) {
                                              auto* group = qobject_cast<SystemViewGroupToolInstance*>(instance);
                                              return group && group->toolUuid() == ReservedAgentAndToolFamilies::CONTAINER;
                                          });
    EXPECT_EQ(containers, 1) << "a container in its place";
    EXPECT_EQ(stack->count(), 1);
    stack->undo();
    EXPECT_EQ(json(), before);
}

// Which pasted agents would be renamed: in name order, each new name given out once, inside groups
// too; objects of unknown classes and plain instances rename nothing.
TEST_F(SystemViewManagerTest, PastedAgentsAreCheckedForConflicts)
{
    handler->updateInstanceIsAgent(a, true);
    const QString cls = systemClass->uuid();
    auto agent = [&cls](const char* name, const QString& classUuid = {}) {
        return QJsonObject{{"name", name}, {"agent", true}, {"class", classUuid.isEmpty() ? cls : classUuid}};
    };
    const struct {
        const char* what;
        QJsonArray instances;
        bool containsAgents;
        QJsonObject willBeRenamed;
    } cases[] = {
        {"taken name", {agent("A"), QJsonObject{{"name", "B"}}}, true, {{"A", "A_1"}}},
        {"inside a group", {QJsonObject{{"name", "X"}, {"children", QJsonArray{agent("A")}}}}, true, {{"A", "A_1"}}},
        {"each new name once", {agent("A_1"), agent("A")}, true, {{"A", "A_1"}, {"A_1", "A_2"}}},
        {"unknown class", {agent("A", QStringLiteral("no-such-class"))}, true, {}},
        {"unnamed agent takes its class's name", {agent("")}, true, {}},
        {"no agent", {QJsonObject{{"name", "A"}}}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = SystemViewManager::s_conflictingInstances(view, handler->library(), c.instances);
        EXPECT_EQ(result.containsAgents, c.containsAgents);
        EXPECT_EQ(result.willBeRenamed, c.willBeRenamed);
        EXPECT_TRUE(result.willBeUntoggled.isEmpty());
    }
    EXPECT_FALSE(SystemViewManager::s_conflictingInstances(nullptr, nullptr, cases[0].instances).containsAgents);
}

// The copy modes reach QML as the singleton SystemViewCopyLinksMode, in declaration order.
TEST_F(SystemViewManagerTest, CopyLinksModesForQml)
{
    const QList<SystemViewCopyLinksMode::Value> expected = {
        SystemViewCopyLinksMode::NONE, SystemViewCopyLinksMode::SELECTED,
        SystemViewCopyLinksMode::BETWEEN_SELECTED_INSTANCES,
        SystemViewCopyLinksMode::SELECTED_AND_BETWEEN_SELECTED_INSTANCES, SystemViewCopyLinksMode::ALL};
    EXPECT_EQ(SystemViewCopyLinksMode::allValues(), expected);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(int(expected.at(i)), i);
    QQmlComponent component(&SystemViewTest::registeredEngine());
    component.setData("import QtQuick\nimport Arbelo.SystemView\nQtObject {\n"
                      "  property int all: SystemViewCopyLinksMode.ALL\n"
                      "  property string key: SystemViewCopyLinksMode.enumToKey(2)\n"
                      "  Component.onCompleted: SystemViewManager.copyLinksMode = SystemViewCopyLinksMode.NONE\n}\n",
                      QUrl(QStringLiteral("qrc:/copylinksmode_test.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("all").toInt(), 4);
    EXPECT_EQ(object->property("key").toString(), QStringLiteral("BETWEEN_SELECTED_INSTANCES"));
    EXPECT_EQ(manager->copyLinksMode(), int(SystemViewCopyLinksMode::NONE));
    manager->setcopyLinksMode(SystemViewCopyLinksMode::SELECTED);
}
