// The system view manager's edits of the current view: selection, moving as one undo step (with
// instances deleted mid-gesture), links, deletion of the selection, and refusal of null arguments.
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "document/system/systemviewbaseinstancecontroller.h"
#include "document/system/systemviewbaseleafinstance.h"
#include "document/system/systemviewclassinstancecontroller.h"
#include "global/networkconfiguration.h"
#include "document/system/systemviewtoolinstance.h"
#include "global/reservedagentandtoolfamilies.h"
#include "systemview/instancerootitems.h"
#include "systemview_test_support.h"
#include "systemview/systemviewscenestate.h"

using SystemViewManagerTest = SystemViewTest::ViewFixture;

// The fixture gives a manager, an undo stack, a document and two class instances a and b. The test
// takes the document as JSON first, makes the calls, then compares once at the end. A call that
// changed something is therefore caught, but the failing line does not say which one it was.
TEST_F(SystemViewManagerTest, NullArgumentsAreRefusedWithoutCrash)
{
    // Each call is refused (with a warning) and changes nothing.
    const QJsonObject before = json();
    manager->selectInstance(nullptr);
    manager->switchInstanceSelection(nullptr, true);
    manager->switchLinkSelection(nullptr);
    manager->startMoving(nullptr);
    // The refused start above opened no gesture, so this move and the end after it run with
    // nothing to move. They too must leave the document and the undo stack as they were.
    manager->moveTo(QPointF(10, 10));
    manager->endMoving();
    manager->setInstanceItemShown(nullptr, true);
    manager->unselectInstance(nullptr);
    manager->selectLinkChain(nullptr);
    manager->lockInstance(nullptr);
    manager->unlockInstance(nullptr);
    manager->startDragInstance(nullptr);
    manager->dragInstance(nullptr, 1, 1);
    manager->finishDragInstance(nullptr);
    manager->resizeInstance(nullptr, QQuickItem::Right, 0, 0, 10, 10);
    manager->finishResizeInstance(nullptr, QQuickItem::Right);
    manager->updateRubberBandSelection(nullptr, nullptr, QRectF(0, 0, 10, 10), true, false);
    manager->fitViewportToInstance(nullptr);
    manager->deleteSystemView(nullptr);
    manager->duplicateSystemView(nullptr);
    manager->updateSystemViewName(nullptr, QStringLiteral("V"));
    manager->selectSystemView(nullptr);
    // Here the instances are valid and one IO is missing. The question must be answered with
    // false, as the caller asks before it makes a link.
    EXPECT_FALSE(manager->canCreateLink(a, nullptr, b, io(b, "in")));
    manager->createLink(nullptr, nullptr, nullptr, nullptr);
    manager->createToolFromIORelativeToItem(nullptr, a, io(a, "out"), 0, 0);
    manager->changeInstanceClass(nullptr, systemClass);
    manager->detachRunningIntoNewAgent(a, nullptr);
    // (a class change needs exactly one running agent on the instance)
    const std::unique_ptr<Class> other(library->createClassFromRuvideviDefinition(DocumentEditsTest::object(R"({"class":"D"})"), true));
    // Both arguments are valid in this call, so it gets past the null checks and is refused by the
    // rule on running agents, since a has none here. The class is owned by the unique_ptr and must
    // outlive the call.
    manager->changeInstanceClass(a, other.get());
    // Both checks are needed. An edit that changed something shows in the JSON, while a step that
    // changes nothing would leave the JSON equal and show only as a count above 0.
    EXPECT_EQ(json(), before);
    EXPECT_EQ(stack->count(), 0);
}

// The item and the palette each instance shows: its plug-in's, else the default of its kind; the
// default items load.
TEST_F(SystemViewManagerTest, InstanceItemAndPaletteUrls)
{
    const QString base = QStringLiteral("qrc:/qml/Arbelo/SystemView/");
    // The four tool instances live on the test's stack and are not added to the view. Their URLs
    // must therefore come from the instance itself, from its kind and its tool family, and not
    // from its place in the document.
    SystemViewToolInstance splitter(QStringLiteral("s"), ReservedAgentAndToolFamilies::SPLITTER, QStringLiteral("Splitter"));
    SystemViewToolInstance missingTool(QStringLiteral("m"), QStringLiteral("com.example.no-such-tool"), QStringLiteral("T"));
    SystemViewGroupToolInstance container(QStringLiteral("c"), ReservedAgentAndToolFamilies::CONTAINER, QStringLiteral("Container"));
    SystemViewGroupToolInstance missingGroupTool(QStringLiteral("g"), QStringLiteral("com.example.no-such-group"), QStringLiteral("G"));
    // An empty palette string stands for an empty URL, which means that there is no palette to
    // show. The rows distinguish a missing plug-in by kind: a leaf tool gets the missing-plug-in
    // item, while a group tool gets the unsupported-type item, as do the root and a null instance.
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
        // The second argument must have no influence on the URL: with 42 or without it the answer
        // is the same, also for a null instance.
        EXPECT_EQ(manager->getInstanceViewUrl(c.instance, 42), manager->getInstanceViewUrl(c.instance)) << c.what;
        EXPECT_EQ(manager->getInstancePaletteUrl(c.instance).toString(), c.palette) << c.what;
    }
    for (const char* file : {"ClassInstanceViewItem.qml", "DefaultClassInstancePaletteItem.qml",
                             "SystemViewItemFallback_MissingToolPlugin.qml", "SystemViewItemFallback_UnsupportedType.qml",
                             "SystemViewItemFallback_QmlErrors.qml", "GroupInstanceViewContentItem.qml"}) {
        // The component is compiled and not created. That is enough to find a missing file, a
        // syntax error or an unknown type in the item, and errorString() then gives the reason.
        // Files under qrc are loaded synchronously, so isReady() can be asked at once.
        QQmlComponent component(&SystemViewTest::registeredEngine(), QUrl(base + QString::fromLatin1(file)));
        EXPECT_TRUE(component.isReady()) << file << " " << component.errorString().toStdString();
    }
}

// The steps build on one another: {a}, then {b}, then {b, a}, then {b}, then nothing. A step moved
// or taken out changes what the later ones start from.
TEST_F(SystemViewManagerTest, SelectionByClickControlAndArea)
{
    // The spy collects over the whole click sequence, and the test asks only that the signal came
    // at least once. The exact number of signals is not fixed here.
    QSignalSpy changed(manager, &SystemViewManager::singleSelectedInstanceChanged);
    manager->selectInstance(a);
    EXPECT_EQ(manager->selectedInstances(), QList<SystemViewBaseInstance*>{a});
    manager->selectInstance(b);
    EXPECT_EQ(manager->selectedInstances(), QList<SystemViewBaseInstance*>{b}) << "a plain click replaces";
    manager->switchInstanceSelection(a, true);
    EXPECT_EQ(manager->selectedInstancesCount(), 2) << "Control adds";
    // Selecting one of them again (as an item does when its instance is pressed) keeps both.
    manager->selectInstance(a);
    // The list keeps the order of selection: b was there first and a was added, so {b, a} is
    // expected and {a, b} would fail. The outer parentheses keep the preprocessor from taking the
    // comma inside the braces as a separator of macro arguments.
    EXPECT_EQ(manager->selectedInstances(), (QList<SystemViewBaseInstance*>{b, a})) << "selected already";
    manager->switchInstanceSelection(a, true);
    EXPECT_EQ(manager->selectedInstances(), QList<SystemViewBaseInstance*>{b}) << "Control again removes";
    EXPECT_TRUE(manager->hasSelection());
    manager->unselectAll();
    EXPECT_EQ(manager->selectedInstancesCount(), 0);
    EXPECT_FALSE(manager->hasSelection());
    EXPECT_GT(changed.count(), 0);
    // The quick reset empties the selection and leaves the instance's flag alone.
    manager->selectInstance(a);
    // After this call the manager and the instance disagree: the manager's list is empty while a
    // still says that it is selected. The caller of the quick reset has to deal with the flags
    // itself, as the test does with a->unselect() before it goes on to the areas.
    manager->_fastResetSelection();
    EXPECT_FALSE(manager->hasSelection());
    EXPECT_TRUE(a->selected());
    a->unselect();

    // Only instances wholly inside the area.
    struct Row
    {
        QRectF area;
        int count;
    };
    // The union of both frames, one unit larger on each side, holds both instances. The frame of
    // a, enlarged alike, holds a alone. With its left and top edges moved inwards by 5, a sticks
    // out and nothing is selected. The last area is the union given from its bottom right corner
    // to its top left, so its width and height are negative. It must still count 2, as a rubber
    // band may be drawn in any direction.
    const QRectF both = a->geometry().united(b->geometry());
    const Row rows[] = {{both.adjusted(-1, -1, 1, 1), 2}, {a->geometry().adjusted(-1, -1, 1, 1), 1},
                        {a->geometry().adjusted(5, 5, 0, 0), 0}, {QRectF(both.bottomRight(), both.topLeft()), 2}};
    for (const Row& row : rows) {
        // No reference item is given, and the areas are built from geometry(), so they are in the
        // coordinates of the instances themselves. Each call replaces the selection of the row
        // before; otherwise the counts of 1 and 0 after the first row's 2 could not hold.
        manager->selectInstancesInArea(nullptr, row.area);
        EXPECT_EQ(manager->selectedInstancesCount(), row.count) << row.area.x() << " " << row.area.width();
    }
}

// A drag goes through startDragInstance, any number of dragInstance calls with relative steps, and
// finishDragInstance. The positions change at once with each step, but the undo stack hears of the
// gesture only at its end, so a caller that leaves out the end leaves the move without an undo
// step.
TEST_F(SystemViewManagerTest, MovingSelectedInstancesIsOneUndoStepThatRestoresTheDocumentExactly)
{
    const QJsonObject before = json();
    manager->selectInstance(a);
    manager->switchInstanceSelection(b, true);
    manager->startDragInstance(a);
    EXPECT_TRUE(manager->isMoving());
    for (int i = 0; i < 10; ++i)
        manager->dragInstance(a, 3, -2);
    // Ten steps of (3, -2) add up to (30, -20). The x of a goes from 100 to 130 and the y of b
    // from 300 to 280, although only a was named in the calls.
    EXPECT_DOUBLE_EQ(a->x(), 130);
    EXPECT_DOUBLE_EQ(b->y(), 280) << "the other selected instance moves along";
    EXPECT_EQ(stack->count(), 0) << "nothing recorded during the gesture";
    manager->finishDragInstance(a);
    EXPECT_FALSE(manager->isMoving());
    // This is an ASSERT because the next line works on the last step of the stack and has no
    // meaning without one. The snapshot it compares with dates from before the selection and the
    // drag.
    ASSERT_EQ(stack->count(), 1);
    DocumentEditsTest::expectLastStepUndoesExactly(stack, before, [this] { return json(); });

    // A press without motion records nothing.
    manager->startMoving(a);
    manager->endMoving();
    EXPECT_EQ(stack->count(), 1);
}

// The manager moves and resizes a locked instance as any other when asked (its look offers no
// handles and its frame takes no drag: the lock is the view's); each gesture is one undo step.
TEST_F(SystemViewManagerTest, ALockedInstanceIsMovedAndResizedWhenAsked)
{
    // The flag has to be set first: lockInstance refuses a class instance that may not be locked,
    // and the assertion on locked() below would stop the test.
    a->setcanBeLocked(true);
    manager->lockInstance(a);
    ASSERT_TRUE(a->locked());
    // Locking is itself an undo step. Clearing the stack drops it, so the counts of 1 and 2 below
    // speak of the move and the resize alone.
    stack->clear();
    const double x = a->x();
    manager->startDragInstance(a);
    manager->dragInstance(a, 10, 0);
    manager->finishDragInstance(a);
    EXPECT_DOUBLE_EQ(a->x(), x + 10);
    EXPECT_EQ(stack->count(), 1);
    const double width = a->width();
    manager->startResizeInstance(a, QQuickItem::BottomRight);
    // Unlike a drag, a resize is given the whole target frame and not a difference. For the bottom
    // right handle x and y stay as they are and the new width is passed as an absolute value, here
    // the starting width plus 20.
    manager->resizeInstance(a, QQuickItem::BottomRight, a->x(), a->y(), width + 20, a->height());
    manager->finishResizeInstance(a, QQuickItem::BottomRight);
    EXPECT_DOUBLE_EQ(a->width(), width + 20);
    EXPECT_EQ(stack->count(), 2);

    // A second start discards the resize still open: its record goes, nothing of it is committed.
    manager->startResizeInstance(a, QQuickItem::BottomRight);
    // This resize is left open on purpose for the steps below: a is shown at width + 40, while the
    // last committed step holds width + 20.
    manager->resizeInstance(a, QQuickItem::BottomRight, a->x(), a->y(), width + 40, a->height());
    EXPECT_EQ(stack->count(), 2) << "nothing committed before the end";
    const double widthB = b->width();
    manager->startResizeInstance(b, QQuickItem::BottomRight);
    EXPECT_EQ(stack->count(), 2) << "the open resize is not committed by the new start";
    manager->resizeInstance(b, QQuickItem::BottomRight, b->x(), b->y(), widthB + 10, b->height());
    manager->finishResizeInstance(b, QQuickItem::BottomRight);
    EXPECT_EQ(stack->count(), 3);
    // The undo takes back the one step that finishing b's resize added. Since a's open resize was
    // dropped as a record and not as a change on screen, a keeps width + 40, a value that no step
    // on the stack holds.
    stack->undo();
    EXPECT_DOUBLE_EQ(b->width(), widthB);
    EXPECT_DOUBLE_EQ(a->width(), width + 40) << "A's resize was left out of the step";
}

// Two gestures overlap here: the manager is still moving a and b when b is deleted behind its back
// through the handler. The manager has to drop b from the move, both for the further steps and for
// the undo step recorded at the end.
TEST_F(SystemViewManagerTest, AnInstanceDeletedMidGestureIsLeftOut)
{
    manager->selectInstance(a);
    manager->switchInstanceSelection(b, true);
    manager->startDragInstance(a);
    manager->dragInstance(a, 10, 0);
    handler->deleteInstance(b);
    // Objects given to deleteLater() are normally destroyed on the next turn of the event loop,
    // which a test does not reach by itself. Sending the deferred deletions here makes them happen
    // between two drag steps, so a stale pointer kept for the gesture would be used by the next
    // dragInstance. The test must not use b from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    manager->dragInstance(a, 10, 0);
    manager->finishDragInstance(a);
    // Both steps of 10 count, the one before and the one after the deletion: 100 + 10 + 10 = 120.
    EXPECT_DOUBLE_EQ(a->x(), 120);
    EXPECT_EQ(stack->count(), 2) << "the deletion, then the move of A alone";
}

TEST_F(SystemViewManagerTest, LinksAndDeletionOfTheSelection)
{
    SystemViewIO* out = io(a, "out");
    SystemViewIO* in = io(b, "in");
    // A lookup by name that finds nothing would give null IOs, and the refusals tested below would
    // then hold for the wrong reason. The test stops here in that case.
    ASSERT_TRUE(out && in);
    // The input side is given first here and the output side second. The manager has to find out
    // itself which end is the source, since a user may draw a link from either end.
    EXPECT_TRUE(manager->canCreateLink(b, in, a, out)) << "either order";
    EXPECT_FALSE(manager->canCreateLink(a, out, a, io(a, "in"))) << "not to itself";
    const QJsonObject before = json();
    ASSERT_TRUE(SystemViewTest::linkThroughManager(manager, a, out, b, in));
    ASSERT_EQ(view->links().size(), 1);
    ASSERT_EQ(stack->count(), 1);
    DocumentEditsTest::expectLastStepUndoesExactly(stack, before, [this] { return json(); });
    // The check above leaves the step undone. The redo brings the link back, and the snapshot is
    // taken after it, so that it shows the linked document that the later undo has to restore.
    stack->redo();
    const QJsonObject linked = json();

    // The link and instance B selected: one step deletes both.
    manager->switchLinkSelection(view->links().first());
    manager->switchInstanceSelection(b, true);
    EXPECT_EQ(manager->selectedLinksCount(), 1);
    manager->deleteSelection();
    EXPECT_EQ(view->links().size(), 0);
    // The count goes from 1 to 2 although an instance and a link were deleted. A single undo must
    // bring back both, with the link attached again, to equal the linked snapshot.
    EXPECT_EQ(stack->count(), 2);
    stack->undo();
    EXPECT_EQ(json(), linked);
}

// Each row runs an edit, checks its effect, and demands exactly one step on the stack and an exact
// return by one undo. All rows thus start from the same document.
TEST_F(SystemViewManagerTest, InstanceEditsAreOneUndoStepEach)
{
    // A first z is set without undo step, and only once.
    manager->initInstanceZ(a, 1);
    // The second call is ignored because a has a z already: it keeps 1 and does not take 3.
    // Raising it later is the task of raiseInstance, which does record a step.
    manager->initInstanceZ(a, 3);
    EXPECT_EQ(a->z(), 1);
    manager->initInstanceZ(b, 2);
    EXPECT_EQ(stack->count(), 0);
    // The snapshot is taken after the z values are set. They have no undo step, so a snapshot from
    // before would differ from what any undo can restore.
    const QJsonObject before = json();
    struct Case
    {
        const char* what;
        std::function<void()> edit;
        std::function<bool()> done;
    };
    // Keep the deletion last. The other rows reach the instances through the captured pointers a
    // and b, and after a deletion and its undo the instance in the view need not be the object
    // that a points to.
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
        // An undone step still counts until it is replaced, so without this the next row's check
        // for a count of 1 would not speak of its own edit alone.
        stack->clear();
    }
}

// Only agents need names of their own. The test sets up agent A and a plain instance with the same
// name, which is allowed, and then follows what happens when that name would be used by two
// agents.
TEST_F(SystemViewManagerTest, AgentNamesAndTheAgentFlagCheckForConflicts)
{
    handler->updateInstanceIsAgent(a, true);
    // b is not an agent at this point, so it takes the name "A" as it is, although agent A has it
    // already. This builds the conflict for the second half of the test.
    manager->updateInstanceName(b, "A");
    // The stack is emptied just before the snapshot, so the bottom of the stack and the snapshot
    // are the same state. The loop further down relies on it when it undoes as far as it can.
    stack->clear();
    const QJsonObject before = json();
    // An agent takes a free variant of another agent's name; an empty name is refused.
    handler->updateInstanceIsAgent(b, false);
    EXPECT_TRUE(manager->isAgentNameAlreadyUsed("A"));
    EXPECT_EQ(manager->generateValidAgentName("A"), QStringLiteral("A_1"));
    // Nor is one that cleaning empties (a tab or a line break from a snippet or a paste).
    const int stepsBeforeNames = stack->count();
    for (const QString& name : {QString(), QStringLiteral("\t"), QStringLiteral("\n\r\t")}) {
        // The tab and the line breaks are not empty as strings. They have to be cleaned first and
        // checked for emptiness after that; checking the raw text would let an agent end up
        // without a name.
        manager->updateInstanceName(a, name);
        EXPECT_EQ(a->name(), QStringLiteral("A")) << name.toStdString();
    }
    EXPECT_EQ(stack->count(), stepsBeforeNames);
    // A name with nothing left after cleaning has no valid variant. The function warns and gives
    // the text back unchanged, so a caller cannot take the result as valid without having checked
    // its input.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("generateValidAgentName: needs"));
    EXPECT_EQ(manager->generateValidAgentName(QStringLiteral("\t")), QStringLiteral("\t"));

    // B, named like agent A, becoming an agent waits for the confirmation naming the rename.
    QSignalSpy conflicts(manager, &SystemViewManager::conflictsInUpdateInstanceIsAgent);
    const int steps = stack->count();
    manager->updateInstanceIsAgent(b, true);
    ASSERT_EQ(conflicts.count(), 1);
    // The second argument of the signal maps the present name of an agent to the one it would get:
    // "A" is taken, so the first free variant is "A_1". The confirmation shows the user this map
    // before anything is changed.
    EXPECT_EQ(conflicts.first().at(1).toJsonObject(), QJsonObject({{"A", "A_1"}}));
    EXPECT_FALSE(b->isAgent());
    EXPECT_EQ(stack->count(), steps) << "nothing before the confirmation";
    // The forced variant is what runs after the user has agreed: it does not ask again and
    // resolves the conflict itself. The test demands different names afterwards and leaves open
    // which of the two agents was renamed.
    manager->forceUpdateInstanceIsAgent(b, true);
    EXPECT_TRUE(b->isAgent());
    EXPECT_NE(a->name(), b->name());
    // The number of steps made by the forced change is not fixed here. Undoing down to the bottom
    // must give the snapshot, whether the flag and the name took one step or several.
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

// The call offers both IOs of a and one IO of another instance, and the manager picks the IO of a
// that can be joined to it. The right choice depends on whether the other instance is a neighbour
// of a or lies inside it.
TEST_F(SystemViewManagerTest, ALinkTakesTheIOOfTheRightKind)
{
    SystemViewIO* in = io(a, "in");
    SystemViewIO* out = io(a, "out");
    SystemViewClassInstance* inner = createInstance("Inner", QPointF(10, 10), a);
    ASSERT_TRUE(inner);
    struct Case
    {
        SystemViewBaseInstance* other;
        SystemViewIO* otherIO;
        SystemViewIO* expected;
    };
    // Between neighbours a link joins opposite kinds: an input of b asks for the output of a, and
    // the other way round. Inside the group it joins equal kinds: what arrives at the input of a
    // is passed on to the input of Inner, and the output of Inner leaves through the output of a.
    for (const Case& c : {Case{b, io(b, "in"), out}, Case{b, io(b, "out"), in}, Case{inner, io(inner, "in"), in},
                          Case{inner, io(inner, "out"), out}})
        EXPECT_EQ(manager->getCandidateIOForLink(a, in, out, c.other, c.otherIO), c.expected)
            << c.other->name().toStdString() << " " << c.otherIO->name().toStdString();
}

// One long scenario in which the parts share a, b and the link, so their order matters: first the
// lock, then the chain of a routed link, then taps on links, and last the rule for a group and its
// content.
TEST_F(SystemViewManagerTest, LockLinkChainsAndTapsOnLinks)
{
    // Locking takes the instance out of the selection, as one undo step (class instances cannot be
    // locked unless their kind allows it).
    manager->lockInstance(a);
    EXPECT_FALSE(a->locked());
    a->setcanBeLocked(true);
    // The snapshot comes after the permission to lock is set, so the undo of the lock alone has to
    // match it.
    const QJsonObject before = json();
    manager->selectInstance(a);
    manager->lockInstance(a);
    EXPECT_TRUE(a->locked());
    EXPECT_FALSE(a->selected());
    manager->selectInstance(a);
    EXPECT_FALSE(a->selected()) << "a locked instance is not selected";
    // One step in total: the refused lock at the top recorded nothing, nor did the selection of a.
    // Only the lock that took effect is on the stack.
    EXPECT_EQ(stack->count(), 1);
    stack->undo();
    EXPECT_EQ(json(), before);

    // A link from inside group A to B is routed through A's border: selecting any part of the chain
    // selects all of it.
    SystemViewClassInstance* inner = createInstance("Inner", QPointF(10, 10), a);
    ASSERT_TRUE(inner);
    ASSERT_TRUE(SystemViewTest::linkThroughManager(manager, inner, io(inner, "out"), b, io(b, "in")));
    ASSERT_EQ(view->links().size(), 1);
    SystemViewLink* link = view->links().first();
    // The view counts one link, yet it is drawn as several segments because it crosses the border
    // of a. Selection works on the segments, while deletion works on the link they belong to.
    ASSERT_TRUE(link->hasSubLinks());
    SystemViewSubLink* segment = link->subLinks().first();
    // (the link is lit through its segments; deleting the selection deletes the link)
    manager->selectLinkChain(segment);
    // The link's own flag stays off while its segments are selected. Code that wants to know
    // whether a routed link is lit has to ask the segments, and selectedLinks() holds the
    // segments, one entry for each.
    EXPECT_FALSE(link->isSelected());
    for (SystemViewSubLink* each : link->subLinks())
        EXPECT_TRUE(each->isSelected());
    EXPECT_EQ(manager->selectedLinks().size(), link->subLinks().size());
    {
        const QJsonObject linked = json();
        manager->deleteSelection();
        EXPECT_TRUE(view->links().isEmpty());
        // The segments go with their link. If the manager kept them in its selection, the list
        // would hold pointers to parts of a link that is no longer in the view.
        EXPECT_TRUE(manager->selectedLinks().isEmpty());
        DocumentEditsTest::expectLastStepUndoesExactly(stack, linked, [this] { return json(); });
        // The check above ends with the deletion undone, so the link is in the view again. It is
        // then read anew from the view rather than through the pointer taken before the deletion.
        ASSERT_EQ(view->links().size(), 1);
        link = view->links().first();
    }

    // A plain tap on a link makes it the whole selection, on a selected link it clears the
    // selection; Control-taps add and remove one link.
    manager->selectInstance(b, true);
    manager->switchLinkSelection(link, false);
    EXPECT_TRUE(link->isSelected());
    EXPECT_FALSE(b->selected());
    // The link is still selected from the tap before, and b is added to it. The plain tap that
    // follows hits a selected link and so clears everything, b included.
    manager->selectInstance(b, true);
    manager->switchLinkSelection(link, false);
    EXPECT_FALSE(link->isSelected());
    EXPECT_FALSE(b->selected());
    manager->switchLinkSelection(link, true);
    EXPECT_TRUE(link->isSelected());
    manager->switchLinkSelection(link, true);
    EXPECT_FALSE(link->isSelected());
    // The program's own selection of a link: with multiple it adds to and takes from the
    // selection; without it, a selection makes the link the whole selection and an unselection
    // empties it.
    manager->selectInstance(b);
    manager->selectLink(link, true);
    EXPECT_TRUE(link->isSelected());
    EXPECT_TRUE(b->selected());
    // That the link is selected already is decided before the rule of the single selection. So b
    // stays here, while the same call further down, made when the link is not selected, drops b.
    manager->selectLink(link);
    EXPECT_TRUE(b->selected()) << "selected already: nothing changes";
    manager->unselectLink(link, true);
    EXPECT_FALSE(link->isSelected());
    EXPECT_TRUE(b->selected());
    manager->unselectLink(link);
    EXPECT_TRUE(b->selected()) << "not selected: nothing changes";
    manager->selectLink(link);
    EXPECT_FALSE(b->selected());
    EXPECT_EQ(manager->selectedLinks(), QList<SystemViewBaseLink*>{link});
    // With b added, the selection holds the link and b. Taking the link out without the multiple
    // flag empties the whole selection, so b goes as well and hasSelection() is false.
    manager->selectInstance(b, true);
    manager->unselectLink(link);
    EXPECT_FALSE(manager->hasSelection());

    // Control-selecting the content of a selected group takes the group out of the selection.
    manager->selectInstance(a);
    manager->selectInstance(inner, true);
    EXPECT_TRUE(inner->selected());
    EXPECT_FALSE(a->selected());
    // The rule works in both directions: adding the group drops its content, as adding the content
    // dropped the group. An instance and the group around it are thus not selected together,
    // whichever comes second.
    manager->selectInstance(a, true);
    EXPECT_FALSE(inner->selected());
}

// A class instance becomes a container as one undo step; what cannot be converted says why.
TEST_F(SystemViewManagerTest, ConversionIntoAContainerIsOneUndoStepOrSaysWhyNot)
{
    QSignalSpy refused(manager, &SystemViewManager::canNotConvertInstanceIntoContainer);
    // The flag is set on the instance itself and not through the manager, so it leaves no undo
    // step. The check for an empty stack after the refusals depends on that.
    b->setisAgent(true);
    // The tool is only told which view it belongs to and is not added to it. It has to live as
    // long as the loop that uses it, and it must not show up in the JSON snapshot.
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
        // The spy is emptied for each row, so a count of 1 means that this very call was refused
        // once, and first() gives its message and not that of an earlier row.
        refused.clear();
        manager->convertIntoContainer(c.instance);
        ASSERT_EQ(refused.count(), 1) << c.message;
        EXPECT_EQ(refused.first().first().toString(), QString::fromUtf8(c.message));
    }
    manager->convertIntoContainer(nullptr);
    EXPECT_EQ(json(), before);
    EXPECT_EQ(stack->count(), 0);

    // The uuid is read before the conversion, as a is replaced by another kind of instance and
    // must not be used after it. The lookup by uuid then shows that no class instance is left
    // under it.
    const QString uuid = a->uuid();
    manager->convertIntoContainer(a);
    // The 1 is what the last refused row left in the spy. Neither the null argument nor the
    // successful conversion of a added to it.
    EXPECT_EQ(refused.count(), 1) << "no refusal";
    EXPECT_FALSE(view->getClassInstance(uuid)) << "no longer a class instance";
    const auto containers = std::count_if(view->rootInstance()->instances().cbegin(), view->rootInstance()->instances().cend(),
                                          [](SystemViewBaseInstance* instance) {
                                              // Two conditions make a container: the instance is a
                                              // group tool by type and its tool family is the
                                              // container's. The cast gives null for other kinds
                                              // such as b, which the return line handles first.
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
    // The document has one agent, named "A". It is the only name in use, so each conflict in the
    // rows comes from this name or from a new name given out within the same paste.
    handler->updateInstanceIsAgent(a, true);
    const QString cls = systemClass->uuid();
    // Builds a pasted agent as the JSON describes it. Without a class it gets the uuid of the
    // fixture's class, which the library knows; the row for an unknown class passes a uuid of its
    // own.
    auto agent = [&cls](const char* name, const QString& classUuid = {}) {
        return QJsonObject{{"name", name}, {"agent", true}, {"class", classUuid.isEmpty() ? cls : classUuid}};
    };
    // In the third row the array has A_1 before A, but the names are handled in name order. A is
    // taken and gets A_1; the pasted A_1 then finds that name given out and gets A_2. In array
    // order A_1 would have kept its name and A would have become A_2, a different map.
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
        // The two answers are independent. An agent of an unknown class or without a name still
        // counts as an agent in the paste, although no rename is announced for it.
        EXPECT_EQ(result.containsAgents, c.containsAgents);
        EXPECT_EQ(result.willBeRenamed, c.willBeRenamed);
        EXPECT_TRUE(result.willBeUntoggled.isEmpty());
    }
    // Without a view and a library the function gives an empty answer instead of using them,
    // although the instances passed do contain an agent.
    EXPECT_FALSE(SystemViewManager::s_conflictingInstances(nullptr, nullptr, cases[0].instances).containsAgents);
}

// The keys of the drags inside a view are the manager's, as the items' drop areas take them; QML
// asks to bring an instance itself into view, and pastes a copied sub-tree at a point.
TEST_F(SystemViewManagerTest, DragKeysAndTheCallsQmlMakesWithInstancesAndPoints)
{
    EXPECT_EQ(SystemViewManager::DRAGNDROP_KEY_IO, QStringLiteral("IO"));
    EXPECT_EQ(SystemViewManager::DRAGNDROP_KEY_TRIGGER, QStringLiteral("TRIGGER"));
    EXPECT_EQ(SystemViewManager::DRAGNDROP_KEY_SPLITTER, QStringLiteral("SPLITTER"));
    EXPECT_EQ(SystemViewManager::DRAGNDROP_KEY_BASIC_INSTANCE, QStringLiteral("BASIC_INSTANCE"));
    EXPECT_EQ(SystemViewManager::DRAGNDROP_KEY_AGENT_INSTANCE, QStringLiteral("AGENT_INSTANCE"));
    // The order counts in this comparison: the list has the IO key first and the trigger key
    // second.
    EXPECT_EQ(BaseInstanceViewRootItem::defaultDropKeys(),
              QStringList({SystemViewManager::DRAGNDROP_KEY_IO, SystemViewManager::DRAGNDROP_KEY_TRIGGER}));

    SystemViewClassInstance* inner = createInstance("Inner", QPointF(10, 10), a);
    ASSERT_TRUE(inner);
    manager->selectInstance(b);
    // The copy fills the paste buffer with b, which is pasted further down through QML. The
    // selection is then emptied, so the later calls depend on the arguments they get and not on
    // what is selected.
    manager->copy();
    manager->unselectAll();
    QQuickItem scene;
    QQmlComponent component(&SystemViewTest::registeredEngine());
    component.setData(R"(
import QtQuick
import Arbelo.SystemView
QtObject {
    function show(instance) { SystemViewManager.ensureInstanceIsVisible(instance) }
    function pasteAt(root, json, x, y) { return SystemViewManager.addSubTreeFromJsonAt(root, Qt.point(x, y), json) }
})", QUrl(QStringLiteral("qrc:/manager_calls_test.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    QSignalSpy shown(manager, &SystemViewManager::ensureAreaIsVisible);
    // A QML function without type annotations takes and returns QVariant, so the arguments must be
    // wrapped or the method is not found. The signal arrives at the spy on the test's manager
    // because the QML singleton is that same object.
    QMetaObject::invokeMethod(object.get(), "show", Q_ARG(QVariant, QVariant::fromValue<QObject*>(inner)));
    ASSERT_EQ(shown.count(), 1);
    // Inner's position is relative to its group, and the group scales its content. The area in the
    // signal is therefore the instance's own rectangle, starting at (0, 0), mapped to the
    // coordinates of the system.
    EXPECT_EQ(shown.at(0).at(1).toRectF(), inner->mapToSystem(QRectF(0, 0, inner->width(), inner->height())));
    QMetaObject::invokeMethod(object.get(), "show", Q_ARG(QVariant, QVariant::fromValue<QObject*>(a)));
    EXPECT_EQ(shown.count(), 1) << "an instance of the first level is never scrolled to";

    const qsizetype before = view->rootInstance()->instances().size();
    QVariant pasted;
    QMetaObject::invokeMethod(object.get(), "pasteAt", Q_RETURN_ARG(QVariant, pasted),
                              Q_ARG(QVariant, QVariant::fromValue<QObject*>(&scene)),
                              Q_ARG(QVariant, QVariant::fromValue(manager->pasteBuffer())), Q_ARG(QVariant, 800),
                              Q_ARG(QVariant, 600));
    // The function returns nothing, which QML passes on as undefined. It reaches C++ as an invalid
    // or null variant, and either is accepted.
    EXPECT_FALSE(pasted.isValid() && !pasted.isNull()) << "no result";
    EXPECT_EQ(view->rootInstance()->instances().size(), before + 1);
    manager->clearPaste();
    // An empty sub-tree is nothing to paste, without a word.
    static QStringList warnings;
    // The list is static because a message handler is a plain function pointer, so the lambda may
    // not capture a local variable. A static keeps its content when the test is run again in one
    // process, hence the clearing.
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            warnings << text;
    });
    manager->addSubTreeFromJsonAt(&scene, QPointF(800, 600), QJsonObject());
    // The former handler is put back before the expectations, so that their own output and the
    // messages of later tests do not end up in the list.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_EQ(view->rootInstance()->instances().size(), before + 1);
}

// The copy modes reach QML as the singleton SystemViewCopyLinksMode, in declaration order (the
// manager's own names for them stay in C++).
TEST_F(SystemViewManagerTest, CopyLinksModesForQml)
{
    const QList<SystemViewCopyLinksMode::Value> expected = {
        SystemViewCopyLinksMode::NONE, SystemViewCopyLinksMode::SELECTED,
        SystemViewCopyLinksMode::BETWEEN_SELECTED_INSTANCES,
        SystemViewCopyLinksMode::SELECTED_AND_BETWEEN_SELECTED_INSTANCES, SystemViewCopyLinksMode::ALL};
    EXPECT_EQ(SystemViewCopyLinksMode::allValues(), expected);
    // QML and C++ exchange these modes as numbers, so the values must be 0 to 4 in this order. The
    // QML below relies on it: enumToKey(2) has to name BETWEEN_SELECTED_INSTANCES, and ALL has to
    // arrive as 4.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(int(expected.at(i)), i);
    QQmlComponent component(&SystemViewTest::registeredEngine());
    component.setData("import QtQuick\nimport Arbelo.SystemView\nQtObject {\n"
                      "  property int all: SystemViewCopyLinksMode.ALL\n"
                      "  property string key: SystemViewCopyLinksMode.enumToKey(2)\n"
                      "  property bool managerNames: SystemViewManager.COPY_ALL_LINKS !== undefined\n"
                      "  Component.onCompleted: SystemViewManager.copyLinksMode = SystemViewCopyLinksMode.NONE\n}\n",
                      QUrl(QStringLiteral("qrc:/copylinksmode_test.qml")));
    // Creating the object runs its Component.onCompleted, which writes the mode into the manager.
    // The manager's value can therefore be checked right after this, without turning the event
    // loop.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("all").toInt(), 4);
    EXPECT_EQ(object->property("key").toString(), QStringLiteral("BETWEEN_SELECTED_INSTANCES"));
    EXPECT_FALSE(object->property("managerNames").toBool()) << "SystemViewManager.COPY_* reach QML";
    EXPECT_EQ(manager->copyLinksMode(), int(SystemViewCopyLinksMode::NONE));
    // The QML has set the mode to NONE, with which a copy takes no links along. The test does not
    // leave the manager in that state.
    manager->setcopyLinksMode(SystemViewCopyLinksMode::SELECTED);
}

// Taps on instances, as the workspace's items make them: what each leaves selected, links included.
TEST_F(SystemViewManagerTest, TapsOnInstancesFollowTheSelectionRules)
{
    SystemViewClassInstance* c = createInstance("C", QPointF(900, 100));
    ASSERT_TRUE(c && SystemViewTest::linkThroughManager(manager, a, io(a, "out"), b, io(b, "in")));
    SystemViewLink* link = view->links().first();
    a->setcanBeLocked(true);
    // Making the link is an undo step of its own. It is dropped here, so what follows starts with
    // an empty history.
    UndoRedo::instance()->clear();

    enum Start { ONLY_A, A_B_AND_LINK, A_LOCKED_B_AND_LINK };
    // The variants for a locked instance make the same call as the others. They differ only in the
    // row's starting state, so the name tells a reader which situation is meant and the switch
    // treats them alike.
    enum Tap { PLAIN_A, CONTROL_A, LOCK_A, PLAIN_A_LOCKED, CONTROL_A_LOCKED };
    const struct {
        const char* what;
        Start start;
        Tap tap;
        QList<SystemViewBaseInstance*> instances;
        bool linkSelected;
    } cases[] = {
        {"a plain tap on the only selected instance unselects it", ONLY_A, PLAIN_A, {}, false},
        {"a plain tap on one of several leaves it alone selected", A_B_AND_LINK, PLAIN_A, {a}, false},
        {"a Control tap on one of several removes it alone", A_B_AND_LINK, CONTROL_A, {b}, true},
        {"locking a selected instance removes it alone", A_B_AND_LINK, LOCK_A, {b}, true},
        {"a Control tap on a locked instance changes nothing", A_LOCKED_B_AND_LINK, CONTROL_A_LOCKED, {b}, true},
        {"a plain tap on a locked instance empties the selection", A_LOCKED_B_AND_LINK, PLAIN_A_LOCKED, {}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // Each row builds its own start from nothing, because the row before may have left a
        // selection behind or a locked. The unlocking has to come before the taps below, as a
        // locked instance cannot be selected.
        manager->unselectAll();
        if (a->locked())
            manager->unlockInstance(a);
        if (row.start == A_LOCKED_B_AND_LINK)
            manager->lockInstance(a);
        if (row.start == ONLY_A) {
            manager->switchInstanceSelection(a, false);
        } else {
            // All three are Control taps, so each adds to the selection. When a is locked, its tap
            // has no effect and the start is b and the link alone, which is why those rows expect
            // a to be missing.
            manager->switchInstanceSelection(a, true);
            manager->switchInstanceSelection(b, true);
            manager->switchLinkSelection(link, true);
        }
        QSignalSpy single(manager, &SystemViewManager::singleSelectedInstanceChanged);
        switch (row.tap) {
        case PLAIN_A: case PLAIN_A_LOCKED: manager->switchInstanceSelection(a, false); break;
        case CONTROL_A: case CONTROL_A_LOCKED: manager->switchInstanceSelection(a, true); break;
        case LOCK_A: manager->lockInstance(a); break;
        }
        EXPECT_EQ(manager->selectedInstances(), row.instances);
        EXPECT_EQ(link->isSelected(), row.linkSelected);
        EXPECT_EQ(manager->selectedLinks().contains(link), row.linkSelected);
        // The QML list and the single selected instance follow the selection.
        EXPECT_EQ(manager->selectedInstancesModel()->count(), row.instances.size());
        // Links do not count here. With b and the link selected, b is still the single selected
        // instance; with no instance or with two the property is null.
        EXPECT_EQ(manager->singleSelectedInstance(), row.instances.size() == 1 ? row.instances.first() : nullptr);
        for (SystemViewBaseInstance* instance : {static_cast<SystemViewBaseInstance*>(a), static_cast<SystemViewBaseInstance*>(b)})
            EXPECT_EQ(instance->selected(), row.instances.contains(instance)) << instance->name().toStdString();
    }
    // Selecting one instance, then a second: the single selected instance, then none.
    manager->unselectAll();
    // The last row leaves a locked. Unlocking it here ends the table's influence on the steps that
    // follow.
    manager->unlockInstance(a);
    QSignalSpy canCopy(manager, &SystemViewManager::canCopyChanged);
    manager->selectInstance(b);
    EXPECT_EQ(manager->singleSelectedInstance(), b);
    manager->selectInstance(c, true);
    EXPECT_EQ(manager->singleSelectedInstance(), nullptr);
    EXPECT_EQ(manager->selectedInstances(), (QList<SystemViewBaseInstance*>{b, c})) << "in selection order";
    // One signal for each of the two selections. The second comes too, although an instance was
    // already selected and could be copied before c was added.
    EXPECT_EQ(canCopy.count(), 2);
}

namespace {

// A splitter's controller: one input "input", one output "output".
class ChainSplitterPorts : public SystemViewToolInstanceController
{
public:
    // The ports are made in the constructor, so they exist as soon as the controller is set on its
    // instance. The tests look them up by these names and by direction, so the names here and in
    // the getIO calls must agree.
    explicit ChainSplitterPorts(SystemViewToolInstance* instance)
        : SystemViewToolInstanceController(instance)
    {
        _appendInput(new SystemViewIO(IOType::INPUT, "input", IOValueType::WILDCARD, false, this));
        _appendOutput(new SystemViewIO(IOType::OUTPUT, "output", IOValueType::WILDCARD, false, this));
    }
};

} // namespace

// A double tap on a link selects the links values flow through with it: through a splitter, never
// from an instance's input to its output.
TEST_F(SystemViewManagerTest, LinkChainsRunThroughSplittersNotThroughInstances)
{
    SystemViewClassInstance* x = createInstance("X", QPointF(-300, 100));
    SystemViewClassInstance* c = createInstance("C", QPointF(900, 300));
    ASSERT_TRUE(x && c);
    auto* splitter = new SystemViewToolInstance("splitter", ReservedAgentAndToolFamilies::SPLITTER, "Splitter");
    // The ports come from the controller, so it has to be set before getIO is asked for them. The
    // ASSERT after the two lookups stops the test if either is missing.
    splitter->setcontroller(new ChainSplitterPorts(splitter));
    view->addInstance(splitter);
    SystemViewBaseIO* input = splitter->getIO(SystemViewIOSubType::INPUT, "input", false);
    SystemViewBaseIO* output = splitter->getIO(SystemViewIOSubType::OUTPUT, "output", false);
    ASSERT_TRUE(input && output);
    // The line of links is x, a, splitter, b, c. They are made on the view itself and not through
    // the manager, whose rule for splitters would refuse the second one, as a is not an agent
    // here.
    SystemViewLink* xToA = view->createLink(x, io(x, "out"), a, io(a, "in"));
    SystemViewLink* aToSplitter = view->createLink(a, io(a, "out"), splitter, input);
    SystemViewLink* splitterToB = view->createLink(splitter, output, b, io(b, "in"));
    SystemViewLink* bToC = view->createLink(b, io(b, "out"), c, io(c, "in"));
    ASSERT_TRUE(xToA && aToSplitter && splitterToB && bToC);
    // The chain starts with the tapped link, whichever side of the splitter it is on, and the
    // others follow. The first and last link join the line at a and b, but the search stops there:
    // an instance computes its output and does not hand its input through.
    const struct {
        SystemViewLink* tapped;
        QList<SystemViewBaseLink*> chain;
    } cases[] = {
        {aToSplitter, {aToSplitter, splitterToB}},
        {splitterToB, {splitterToB, aToSplitter}},
        {xToA, {xToA}},
        {bToC, {bToC}},
    };
    for (const auto& row : cases) {
        // Selecting b alone also drops the links left by the row before, so the list checked below
        // comes from this row's chain. The chain in turn replaces links only, and b stays
        // selected.
        manager->selectInstance(b);
        manager->selectLinkChain(row.tapped);
        EXPECT_EQ(manager->selectedLinks(), row.chain);
        EXPECT_EQ(manager->selectedInstances(), QList<SystemViewBaseInstance*>{b}) << "the instances stay";
    }
    // With Control, a chain is added to the links already selected.
    manager->selectLinkChain(xToA);
    // Without the flag, as in the call before it, a chain replaces the selected links; with it,
    // the chain is appended. Hence xToA comes first in the list and bToC second.
    manager->selectLinkChain(bToC, true);
    EXPECT_EQ(manager->selectedLinks(), (QList<SystemViewBaseLink*>{xToA, bToC}));
}

// An instance of the root and one inside group A, both selected: dragging either moves the other
// by the same distance on screen whatever A's content scale, raises them, and the whole gesture is
// one undo step that restores the document exactly.
TEST_F(SystemViewManagerTest, AMultiDragAcrossAScaledGroupIsOneUndoStep)
{
    SystemViewClassInstance* inner = createInstance("Inner", QPointF(10, 10), a);
    ASSERT_TRUE(inner);
    const double scale = a->contentScale();
    // With a scale of 1 the distances inside and outside the group would be equal, and the test
    // could not tell a converted step from an unconverted one.
    ASSERT_GT(std::abs(scale - 1), 0.01) << "the group's content is scaled";
    SystemViewClassInstance* c = createInstance("C", QPointF(900, 300));
    ASSERT_TRUE(c);
    // c gets z 5 and lies above a and b, which share 1. This gives the raising something to do and
    // fixes the values expected for it further down.
    for (SystemViewBaseInstance* each : {static_cast<SystemViewBaseInstance*>(a), static_cast<SystemViewBaseInstance*>(b),
                                         static_cast<SystemViewBaseInstance*>(c)})
        each->setz(each == c ? 5 : 1);
    UndoRedo::instance()->clear();

    // A step is given in the coordinates of the dragged instance's group, so the follower needs it
    // converted. With a scale of 0.5, for example, dragging b by 20 moves Inner by 20 / 0.5 = 40
    // units in its group, and dragging Inner by 20 moves b by 20 * 0.5 = 10.
    const struct {
        const char* what;
        SystemViewBaseInstance* dragged;
        SystemViewBaseInstance* other;
        QPointF otherDeltaPerUnit;
    } cases[] = {
        {"the root's instance dragged, the group's content follows", b, inner, QPointF(1 / scale, 1 / scale)},
        {"the group's content dragged, the root's instance follows", inner, b, QPointF(scale, scale)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const QJsonObject before = json();
        manager->selectInstance(row.dragged);
        manager->selectInstance(row.other, true);
        const QPointF draggedStart = row.dragged->position();
        const QPointF otherStart = row.other->position();
        manager->startDragInstance(row.dragged);
        // A step this small counts as none. It must neither move the instances nor disturb the
        // gesture, which goes on with real steps after it.
        manager->dragInstance(row.dragged, 1e-13, -1e-13);
        EXPECT_EQ(row.dragged->position(), draggedStart) << "a null step moves nothing";
        for (int i = 0; i < 4; ++i)
            manager->dragInstance(row.dragged, 5, 2);
        // Four steps of (5, 2) give (20, 8) for the dragged instance. The follower is compared
        // with a tolerance because its way goes through a multiplication or division by the scale.
        EXPECT_EQ(row.dragged->position(), draggedStart + QPointF(20, 8));
        const QPointF moved = row.other->position() - otherStart;
        EXPECT_NEAR(moved.x(), 20 * row.otherDeltaPerUnit.x(), 1e-9);
        EXPECT_NEAR(moved.y(), 8 * row.otherDeltaPerUnit.y(), 1e-9);
        EXPECT_EQ(stack->count(), 0) << "nothing recorded during the gesture";
        manager->finishDragInstance(row.dragged);
        ASSERT_EQ(stack->count(), 1);
        // The snapshot was taken before the gesture, so the one undo has to take back the raising
        // as well as both positions. The document is then back at its start and the second row
        // begins from the same state as the first.
        DocumentEditsTest::expectLastStepUndoesExactly(stack, before, [this] { return json(); });
        UndoRedo::instance()->clear();
    }
    // Raised above their siblings: B above C (z 5), and A (the group of Inner) too.
    manager->selectInstance(b);
    manager->selectInstance(inner, true);
    manager->startDragInstance(b);
    manager->dragInstance(b, 3, 3);
    manager->finishDragInstance(b);
    // The top sibling is c with 5, and the raised ones are stacked above it in steps of 0.01: a
    // gets 5.01 and b gets 5.02. For Inner it is the group a that is raised among the siblings of
    // the root, so that its content comes to the front with it.
    EXPECT_NEAR(b->z(), 5.02, 1e-9);
    EXPECT_NEAR(a->z(), 5.01, 1e-9);
    // A single drag raises nothing.
    manager->unselectAll();
    // The z is read just before the drag of c alone, with nothing else selected. The drag must
    // leave it untouched, so a simple move does not change which instance covers which.
    const double cz = c->z();
    manager->startDragInstance(c);
    manager->dragInstance(c, 3, 3);
    manager->finishDragInstance(c);
    EXPECT_DOUBLE_EQ(c->z(), cz);
}

// The view state of the manager: equal values notify nothing, the navigation commands and the
// refusals reach QML with the arguments they are declared with.
TEST_F(SystemViewManagerTest, ViewStatePropertiesAndSignalsForQml)
{
    QSignalSpy zoom(manager, &SystemViewManager::targetZoomChanged);
    const double former = manager->targetZoom();
    // The factor differs from 1 by 1e-14, less than the relative tolerance of about 1e-12 with
    // which qFuzzyCompare treats doubles as equal. Without such a check, rounding in a zoom
    // binding could notify again and again.
    manager->settargetZoom(former * (1 + 1e-14));
    EXPECT_EQ(zoom.count(), 0) << "within the fuzzy tolerance";
    manager->settargetZoom(former * 2);
    EXPECT_EQ(zoom.count(), 1);
    manager->settargetZoom(former);
    EXPECT_DOUBLE_EQ(manager->deltaZ(), 0.01);
    EXPECT_TRUE(manager->showLinks());
    EXPECT_TRUE(manager->rubberBandSelectionInstancesFullyInside());
    EXPECT_FALSE(manager->rubberBandSelectionLinksFullyInside());

    QQmlComponent component(&SystemViewTest::registeredEngine());
    // A QtObject has no default property, so the Connections object cannot simply be nested in it
    // and is held by a property instead. Both handlers write to the same string, which shows what
    // arrived last.
    component.setData(R"(
import QtQuick
import Arbelo.SystemView
QtObject {
    property string received
    property var connections: Connections {
        target: SystemViewManager
        function onOpenDetailedFileErrorPopup(title, error, errorDetails, addCheckFileMessageInDetails) {
            received = title + "|" + error + "|" + errorDetails + "|" + addCheckFileMessageInDetails
        }
        function onFitToArea(area) { received = "fit " + area.width }
    }
    function signalFromQml() { SystemViewManager.openDetailedFileErrorPopup("T", "E", "D") }
})", QUrl(QStringLiteral("qrc:/manager_signals_test.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    QMetaObject::invokeMethod(object.get(), "signalFromQml");
    // The QML passes three arguments and the handler receives four: the last has a default in the
    // declaration of the signal, so it arrives as false.
    EXPECT_EQ(object->property("received").toString(), "T|E|D|false");
    manager->fitViewportToInstance(a);
    EXPECT_EQ(object->property("received").toString(), QStringLiteral("fit %1").arg(a->width()));

    // Views of the document: a name in use, a rename made valid, a view made current fits itself.
    EXPECT_FALSE(manager->isSystemViewNameAlreadyUsed(QString()));
    EXPECT_TRUE(manager->isSystemViewNameAlreadyUsed(view->name()));
    manager->createSystemView();
    ASSERT_EQ(document->systemViews().size(), 2);
    SystemView* second = document->systemViews().last();
    manager->updateSystemViewName(second, view->name());
    EXPECT_NE(second->name(), view->name()) << "a taken name is made free";
    QSignalSpy fit(manager, &SystemViewManager::fitAllInView);
    // The view becomes current at once, but the request to fit it is sent later. The test checks
    // the first directly and has to run the event loop for the second.
    manager->selectSystemView(second);
    EXPECT_EQ(handler->currentSystemView(), second);
    EXPECT_TRUE(fit.wait(1000));
    manager->deleteSystemView(nullptr);
    manager->selectSystemView(nullptr);
    EXPECT_EQ(document->systemViews().size(), 2);

    // Clearing forgets the paste buffer and the selection; an empty buffer still tells the menus.
    manager->selectSystemView(view);
    manager->selectInstance(a);
    // A copy sets the count first, then fills the buffer.
    bool filledAtCount = true;
    // The slot asks the manager at the moment the count changes. The variable starts as true, so
    // the expectation also fails if the signal does not come at all. The lambda refers to a local
    // variable, so the connection must be cut before the test ends.
    const QMetaObject::Connection atCount = QObject::connect(
        manager, &SystemViewManager::numberOfInstancesToPasteChanged, [&] { filledAtCount = manager->canPasteInstances(); });
    manager->copy();
    QObject::disconnect(atCount);
    EXPECT_FALSE(filledAtCount) << "the buffer is filled after the count";
    ASSERT_TRUE(manager->canPasteInstances());
    manager->clear();
    EXPECT_FALSE(manager->canPasteInstances());
    EXPECT_TRUE(manager->selectedInstances().isEmpty());
    QSignalSpy canPaste(manager, &SystemViewManager::canPasteInstancesChanged);
    QSignalSpy count(manager, &SystemViewManager::numberOfInstancesToPasteChanged);
    // The buffer is empty already from clear(). The change of canPasteInstances is announced all
    // the same, while the count stays as it was and is not announced.
    manager->clearPaste();
    EXPECT_EQ(canPaste.count(), 1);
    EXPECT_EQ(count.count(), 0);

    // The slots that follow the destruction of what the properties hold, one per property in the
    // order of the properties, each taking the destroyed object; the scene item's and the single
    // selected instance's make their property null and tell it.
    const QStringList destroyedSlots = {
        "_ontargetZoomDestroyed(QObject*)", "_ontargetOriginXDestroyed(QObject*)",
        "_ontargetOriginYDestroyed(QObject*)", "_onsceneItemDestroyed(QObject*)",
        "_onsceneViewportDestroyed(QObject*)", "_onallowAppearAnimationDestroyed(QObject*)",
        "_onshowLinksDestroyed(QObject*)", "_onsingleSelectedInstanceDestroyed(QObject*)",
        "_onrubberBandSelectionInstancesFullyInsideDestroyed(QObject*)",
        "_onrubberBandSelectionLinksFullyInsideDestroyed(QObject*)", "_oncopyLinksModeDestroyed(QObject*)",
        "_onnumberOfInstancesToPasteDestroyed(QObject*)"};
    QStringList found;
    const QMetaObject* meta = manager->metaObject();
    // Starting at methodOffset() leaves out what is inherited from the base classes. The
    // meta-object lists slots in the order of their declaration, so moving one in the header
    // changes the list found here.
    for (int index = meta->methodOffset(); index < meta->methodCount(); ++index) {
        const QMetaMethod method = meta->method(index);
        const QString signature = QString::fromLatin1(method.methodSignature());
        if (signature.startsWith(QLatin1String("_on")) && signature.endsWith(QLatin1String("Destroyed(QObject*)"))) {
            EXPECT_EQ(method.methodType(), QMetaMethod::Slot) << signature.toStdString();
            EXPECT_EQ(method.access(), QMetaMethod::Private) << signature.toStdString();
            found.append(signature);
        }
    }
    EXPECT_EQ(found, destroyedSlots);

    // The QML interface: its properties first, in their order and with their types; the arguments
    // of colours, icons, group filters and handles are of their enumerations, as QML's numbers
    // reach them; closing every palette is the program's own.
    const QList<std::pair<const char*, const char*>> properties = {
        {"isConnected", "bool"}, {"currentSystemView", "SystemView*"}, {"targetZoom", "double"},
        {"targetOriginX", "double"}, {"targetOriginY", "double"}, {"sceneItem", "QQuickItem*"},
        {"sceneViewport", "QRectF"}, {"deltaZ", "double"}, {"allowAppearAnimation", "bool"}, {"showLinks", "bool"},
        {"singleSelectedInstance", "SystemViewBaseInstance*"},
        {"selectedInstances", "AbstractZkCustomItemListModel*"}, {"selectedLinks", "AbstractZkCustomItemListModel*"},
        {"rubberBandSelectionInstancesFullyInside", "bool"}, {"rubberBandSelectionLinksFullyInside", "bool"},
        {"copyLinksMode", "SystemViewCopyLinksMode::Value"}, {"canCut", "bool"}, {"canCopy", "bool"},
        {"canPasteInstances", "bool"}, {"canPasteFromClipboard", "bool"},
        {"numberOfInstancesToPaste", "qlonglong"}, // (qsizetype)
        {"palettes", "AbstractZkCustomItemListModel*"}};
    // The loop below indexes both lists side by side, so their lengths must agree first.
    // Properties inherited from QObject, such as objectName, lie below the offset and do not
    // count. A property added to the manager has to be added to the list at its place.
    ASSERT_EQ(meta->propertyCount() - meta->propertyOffset(), int(properties.size()));
    for (int i = 0; i < int(properties.size()); ++i) {
        const QMetaProperty property = meta->property(meta->propertyOffset() + i);
        EXPECT_STREQ(property.name(), properties[i].first) << i;
        EXPECT_STREQ(property.typeName(), properties[i].second) << properties[i].first;
    }
    const QList<std::pair<const char*, const char*>> arguments = {
        {"updateInstanceColor", "SystemDocumentColor::Value"},
        {"updateInstanceIcon", "SystemDocumentIcon::Value"},
        {"createInstanceFromClassAt", "SystemDocumentColor::Value"},
        {"createClassAndInstanceAt", "SystemDocumentIcon::Value"},
        {"parentGroupAt", "SystemViewParentGroupFilter::Value"},
        {"startResizeInstance", "QQuickItem::TransformOrigin"},
        {"resizeInstance", "QQuickItem::TransformOrigin"},
        {"finishResizeInstance", "QQuickItem::TransformOrigin"}};
    for (const auto& [name, type] : arguments) {
        bool seen = false;
        for (int index = meta->methodOffset(); index < meta->methodCount(); ++index) {
            const QMetaMethod method = meta->method(index);
            // A name may have overloads, so it is enough that one of them takes the type. Only
            // invokable methods count here; a slot or a signal of the same name would not satisfy
            // the check.
            if (method.name() == name && method.methodType() == QMetaMethod::Method)
                seen = seen || method.parameterTypes().contains(QByteArray(type));
        }
        EXPECT_TRUE(seen) << name << " takes " << type;
    }
    EXPECT_LT(meta->indexOfMethod("closeAllPalettes()"), 0);
    // What the workspace's own items follow of the view is not the manager's.
    for (const char* name : {"ioPosition(SystemViewBaseInstance*,SystemViewBaseIO*)",
                             "contentOrigin(SystemViewBaseGroupInstance*)", "workspaceZoomChanged()",
                             "viewAnimatingChanged()", "sceneCullAreaChanged()", "dropTargetGroupChanged()"})
        EXPECT_LT(meta->indexOfMethod(name), 0) << name;
    // An instance whose kind has no palette is named by its object name.
    SystemViewRootInstance* root = view->rootInstance();
    ASSERT_FALSE(root->canOpenPalette());
    const QString rootObjectName = root->objectName();
    // The warning expected next quotes the object name, so the root gets a known one. The former
    // name is put back after the call, as the root belongs to the view.
    root->setObjectName(QStringLiteral("theRoot"));
    QTest::ignoreMessage(QtWarningMsg,
                         QStringLiteral("Instance \"theRoot\" ( \"%1\" ) can not open palette").arg(root->name()).toUtf8());
    manager->openPalette(root);
    EXPECT_TRUE(manager->palettes().isEmpty());
    root->setObjectName(rootObjectName);
    QQmlComponent colouring(&SystemViewTest::registeredEngine());
    colouring.setData("import QtQuick\nimport RuvideviArbelo\nimport Arbelo.SystemView\nQtObject {\n"
                      "  property var instance: null\n"
                      "  function paint() {\n"
                      "    SystemViewManager.updateInstanceColor(instance, SystemDocumentColor.RED)\n  }\n}\n",
                      QUrl(QStringLiteral("qrc:/manager_colour_test.qml")));
    std::unique_ptr<QObject> painter(colouring.create());
    ASSERT_TRUE(painter) << colouring.errorString().toStdString();
    // The QML function takes no argument and reads its own property, so the instance is handed
    // over before the call. RED leaves QML as a number and has to be accepted for the parameter of
    // the enumeration type.
    painter->setProperty("instance", QVariant::fromValue(a));
    QMetaObject::invokeMethod(painter.get(), "paint");
    EXPECT_EQ(a->color(), SystemDocumentColor::RED) << "a colour from QML";
    UndoRedo::instance()->undo();

    QQuickItem* formerScene = manager->sceneItem();
    auto* scene = new QQuickItem;
    manager->setsceneItem(scene);
    // The spy is made after the item is set, so it counts only what the destruction causes: one
    // signal, with the property null, and no pointer to the deleted item left behind.
    QSignalSpy sceneChanged(manager, &SystemViewManager::sceneItemChanged);
    delete scene;
    EXPECT_EQ(manager->sceneItem(), nullptr);
    EXPECT_EQ(sceneChanged.count(), 1);
    manager->setsceneItem(formerScene);
    SystemViewClassInstance* gone = createInstance("Gone", QPointF(1200, 100));
    ASSERT_NE(gone, nullptr);
    manager->unselectAll();
    manager->selectInstance(gone);
    ASSERT_EQ(manager->singleSelectedInstance(), gone);
    QSignalSpy singleChanged(manager, &SystemViewManager::singleSelectedInstanceChanged);
    // The slot is called by name through the meta-object, which does not heed that it is private.
    // The instance is still alive, so what is seen is the slot's own effect: the property becomes
    // null and one signal is sent.
    QMetaObject::invokeMethod(manager, "_onsingleSelectedInstanceDestroyed", Q_ARG(QObject*, gone));
    EXPECT_EQ(manager->singleSelectedInstance(), nullptr);
    EXPECT_EQ(singleChanged.count(), 1);
    manager->unselectAll();
}

// A view switch, done, undone and redone, goes one way: the open palettes close, instances appear
// without animation while the view changes, and 20 ms later the workspace is asked to fit it.
TEST_F(SystemViewManagerTest, EveryViewSwitchClosesThePalettesAndFitsTheView)
{
    manager->createSystemView();
    ASSERT_EQ(document->systemViews().size(), 2);
    SystemView* second = document->systemViews().last();
    // Creating the view is recorded too. With the stack emptied, the switch is its first step, so
    // the undo in the second row takes back the switch and not the creation.
    UndoRedo::instance()->clear();
    a->setcanOpenPalette(true);
    QList<bool> animationDuringSwitch;
    // The slot notes the animation flag at the very moment the current view changes. After the
    // switch the flag is on again, so looking at it later would not show that it was off in
    // between.
    QMetaObject::Connection followed = QObject::connect(document, &SystemDocument::currentSystemViewChanged, manager,
                                               [&] { animationDuringSwitch << manager->allowAppearAnimation(); });
    QSignalSpy fit(manager, &SystemViewManager::fitAllInView);
    // The rows depend on their order: the undo needs the switch before it, and the redo needs the
    // undo. They run through different code paths, a call of the manager and the undo stack, and
    // must end in the same effects.
    const struct {
        const char* what;
        std::function<void()> step;
        SystemView* current;
    } steps[] = {
        {"selected", [&] { manager->selectSystemView(second); }, second},
        {"undone", [] { UndoRedo::instance()->undo(); }, view},
        {"redone", [] { UndoRedo::instance()->redo(); }, second},
    };
    for (const auto& row : steps) {
        SCOPED_TRACE(row.what);
        // A palette is opened anew for each row, since the switch before has closed the last one.
        // Without an open palette the check for none afterwards would prove nothing.
        manager->openPalette(a);
        ASSERT_EQ(manager->palettes().size(), 1);
        animationDuringSwitch.clear();
        fit.clear();
        row.step();
        EXPECT_EQ(handler->currentSystemView(), row.current);
        EXPECT_EQ(manager->palettes().size(), 0);
        // The list has one entry with false: the view changed once during the step, with the
        // animation off. Two entries would mean that a single switch announced itself twice.
        EXPECT_EQ(animationDuringSwitch, QList<bool>{false});
        EXPECT_TRUE(manager->allowAppearAnimation());
        EXPECT_EQ(fit.count(), 0) << "not before 20 ms";
        EXPECT_TRUE(fit.wait(1000));
    }
    QObject::disconnect(followed);
    EXPECT_EQ(UndoRedo::instance()->count(), 1) << "one undoable switch";

    // The instance of another view than the current one is not fitted.
    QSignalSpy fitArea(manager, &SystemViewManager::fitToArea);
    // The current view is still the second one, left by the redo, while a belongs to the first.
    // After the next switch the same call for the same instance sends the signal.
    manager->fitViewportToInstance(a);
    EXPECT_EQ(fitArea.count(), 0);
    manager->doSelectSystemView(view);
    manager->fitViewportToInstance(a);
    EXPECT_EQ(fitArea.count(), 1);

    // The paste count is writable, with its signal on a change only.
    QSignalSpy count(manager, &SystemViewManager::numberOfInstancesToPasteChanged);
    EXPECT_TRUE(manager->setProperty("numberOfInstancesToPaste", qsizetype(3)));
    // The same value again is accepted, as setProperty() returns true for a writable property, but
    // it sends no signal. The count of 1 below comes from the first write.
    EXPECT_TRUE(manager->setProperty("numberOfInstancesToPaste", qsizetype(3)));
    EXPECT_EQ(manager->numberOfInstancesToPaste(), 3);
    EXPECT_EQ(count.count(), 1);
    manager->clearPaste();
}

// A class instance's controller that says whether it can launch the agent, and counts the starts.
class LaunchingController : public SystemViewClassInstanceController
{
public:
    // The answer to canBeLaunched() is fixed here for the life of the controller. Two instances
    // can thus differ in this one point while everything else about them is alike.
    LaunchingController(SystemDocument* document, SystemViewClassInstance* instance, bool launchable)
        : SystemViewClassInstanceController(document, instance)
        , _launchable(launchable)
    {
    }
    bool definesMinimumHeight() const override { return false; }
    bool canBeLaunched() const override { return _launchable; }
    // Counts the call instead of starting anything, so the test needs no real agent and can also
    // notice a second start.
    void turnOn() override { ++starts; }
    int starts = 0;

private:
    bool _launchable;
};

// Links to a splitter follow the split rule; a start of all agents starts only those that can be
// launched; only class, group and tool instances are deleted.
TEST_F(SystemViewManagerTest, SplitterLinksLaunchableAgentsAndDeletableKinds)
{
    auto* splitter = new SystemViewToolInstance("splitter", ReservedAgentAndToolFamilies::SPLITTER, "Splitter");
    splitter->setcontroller(new ChainSplitterPorts(splitter));
    view->addInstance(splitter);
    SystemViewBaseIO* splitterInput = splitter->getIO(SystemViewIOSubType::INPUT, "input", false);
    ASSERT_TRUE(splitterInput);
    EXPECT_FALSE(manager->canCreateLink(a, io(a, "out"), splitter, splitterInput)) << "A is no agent";
    EXPECT_FALSE(SystemViewTest::linkThroughManager(manager, a, io(a, "out"), splitter, splitterInput));
    // The agent flag is all that changes between the refusal above and the permission below, so
    // the rule rests on it: a link into a splitter has to come from an agent. Between two class
    // instances no such condition holds.
    a->setisAgent(true);
    EXPECT_TRUE(manager->canCreateLink(a, io(a, "out"), splitter, splitterInput));
    EXPECT_TRUE(manager->canCreateLink(a, io(a, "out"), b, io(b, "in"))) << "between class instances, a link";

    auto* launchable = new LaunchingController(document, a, true);
    auto* unlaunchable = new LaunchingController(document, b, false);
    a->setcontroller(launchable);
    // b becomes an agent as well, so it is a candidate for the start like a. What keeps it from
    // starting is then its controller's answer and not a missing agent flag.
    b->setisAgent(true);
    b->setcontroller(unlaunchable);
    // The connection state is global and not part of the fixture. It is set for this one call and
    // taken back at once, which also prepares the check that nothing starts while disconnected.
    NetworkConfiguration::instance()->setisConnected(true);
    manager->startAllAgents();
    NetworkConfiguration::instance()->setisConnected(false);
    EXPECT_EQ(launchable->starts, 1);
    EXPECT_EQ(unlaunchable->starts, 0);
    manager->startAllAgents();
    EXPECT_EQ(launchable->starts, 1) << "not while disconnected";

    // An instance of no known kind stays.
    auto* other = new SystemViewBaseLeafInstance(QStringLiteral("other"));
    view->rootInstance()->addInstance(other);
    other->setsystemView(view);
    splitter->setsystemView(view);
    QSignalSpy refused(manager, &SystemViewManager::canNotDeleteInstance);
    manager->deleteInstance(other);
    ASSERT_EQ(refused.count(), 1);
    // The refusal carries an empty text, as there is no reason to show for an instance of unknown
    // kind. The instance must still be in the view afterwards.
    EXPECT_EQ(refused.first().first().toString(), QString());
    EXPECT_TRUE(view->rootInstance()->instances().contains(other));
    manager->deleteInstance(splitter);
    EXPECT_EQ(refused.count(), 1) << "a tool instance is not refused";
    EXPECT_FALSE(view->rootInstance()->instances().contains(splitter));
    // The manager has just refused to delete this instance, so the test takes it out through the
    // root itself.
    view->rootInstance()->removeInstance(other, true);

    // Without a current view, nothing can be linked.
    document->setcurrentSystemView(nullptr);
    EXPECT_FALSE(manager->canCreateLink(a, io(a, "out"), b, io(b, "in")));
    // The current view is put back so that the fixture finds the document as it was set up.
    document->setcurrentSystemView(view);
}
