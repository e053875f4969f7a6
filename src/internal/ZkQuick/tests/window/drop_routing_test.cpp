// Nested drop-area routing in a real window, driven by Qt Quick's own internal drags (the Drag
// attached property): which area gets entered, positionChanged, exited and dropped, in which
// order, and what the routing area reports as target.
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "dragndrop/ZkDropArea.h"

namespace {

// Destroys an object at once when QML asks (QML's own destroy() waits for the event loop).
class Deleter : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void destroyNow(QObject* object) { delete object; }
};

// Root covers x 0 to 260 of the 320 px window, so x 300 is outside the routing area. Inside it, a
// spans x 0 to 100 and b x 150 to 250, both down to y 100; elsewhere only root lies under the
// drag. The handlers note containsDrag and drags.count as they stand at that moment, so the log
// shows the order of state changes as well as of signals.
const char* kScene = R"(
import QtQuick
import ZkQuick
Window {
    id: win
    width: 320; height: 200; visible: true
    property var log: []
    function note(text) { log.push(text) }
    ZkDropArea {
        id: root; objectName: "root"
        width: 260; height: 200
        keys: ["app.item*"]
        onTargetChanged: win.note("target")
        onEntered: (drag) => win.note("root entered")
        onExited: (drag) => win.note("root exited")
        onDropped: (drop) => win.note("root dropped")
        ZkDropSubArea {
            id: a; objectName: "a"
            x: 0; y: 0; width: 100; height: 100
            property bool refuse: false
            property bool refuseMatch: false
            property bool refuseMove: false
            onFineGrainedMatch: (event) => { if (refuseMatch) event.ignore() }
            onEntered: (drag) => { win.note("a entered"); if (refuse) drag.accepted = false }
            onPositionChanged: (drag) => { win.note("a moved " + drag.x); if (refuseMove) drag.accepted = false }
            onExited: (drag) => win.note("a exited " + containsDrag)
            onDropped: (drop) => win.note("a dropped " + containsDrag)
            onContainsDragChanged: win.note("a count " + drags.count)
        }
        ZkDropSubArea {
            id: b; objectName: "b"
            x: 150; y: 0; width: 100; height: 100
            property bool destroysA: false
            onEntered: (drag) => { win.note("b entered"); if (destroysA) deleter.destroyNow(a) }
            onPositionChanged: (drag) => win.note("b moved " + drag.x)
            onExited: (drag) => win.note("b exited " + containsDrag)
            onDropped: (drop) => { win.note("b dropped " + containsDrag + " " + (root.getTargetForDragSource(dragger) === null)) }
            onContainsDragChanged: win.note("b count " + drags.count)
        }
    }
    Item {
        id: dragger; objectName: "dragger"
        width: 2; height: 2
        Drag.keys: ["app.item.x"]
        Drag.dragType: Drag.Internal
    }
}
)";

class DropRouting : public ::testing::Test
{
protected:
    // A fatal assertion here keeps the test body from running, so the tests use window without
    // checking it again.
    void SetUp() override
    {
        // Set before the scene is created, because b's entered handler finds deleter by this name.
        // The context does not take ownership of it.
        engine.rootContext()->setContextProperty(QStringLiteral("deleter"), &deleter);
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl(QStringLiteral("file:///droprouting.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        dragger = window->findChild<QQuickItem*>(QStringLiteral("dragger"));
        root = window->findChild<ZkDropArea*>(QStringLiteral("root"));
        a = window->findChild<QQuickItem*>(QStringLiteral("a"));
    }
    // Qt Quick posts the moves of an active drag to the event loop; without processEvents the
    // areas would not have seen the move when the log is read. With no drag active this only
    // places the dragger.
    void moveTo(double x, double y)
    {
        dragger->setPosition(QPointF(x, y));
        QCoreApplication::processEvents();
    }
    // Empties the log as it reads it, so each expected list holds just the notes since the
    // previous call.
    QStringList takeLog()
    {
        QStringList entries = window->property("log").toStringList();
        window->setProperty("log", QVariantList());
        return entries;
    }
    // Evaluates in the window's own QML context, where ids such as a, b, root and dragger resolve.
    // A failed assertion returns from this helper only: it is recorded, but the calling test goes
    // on.
    void run(const char* js)
    {
        QQmlExpression expression(qmlContext(window.get()), window.get(), QString::fromUtf8(js));
        expression.evaluate();
        ASSERT_FALSE(expression.hasError()) << expression.error().toString().toStdString();
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order: the window goes before the engine that made it, and
    // both before the deleter the QML refers to.
    Deleter deleter;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    // These three belong to the scene, not to the fixture. A test that destroys a also sets its
    // pointer to null.
    QQuickItem* dragger = nullptr;
    ZkDropArea* root = nullptr;
    QQuickItem* a = nullptr;
};

} // namespace

TEST_F(DropRouting, MovesFromAreaToAreaAndDrops)
{
    moveTo(20, 20);
    run("dragger.Drag.active = true");
    EXPECT_EQ(takeLog(), (QStringList{"a entered", "a count 1", "target"}));
    EXPECT_EQ(root->getTargetForDragSource(dragger), a);
    moveTo(30, 20);
    EXPECT_EQ(takeLog(), (QStringList{"a moved 30"}));
    moveTo(170, 20); // b's entered comes before a's exited
    EXPECT_EQ(takeLog(), (QStringList{"b entered", "b count 1", "a exited true", "a count 0", "target"}));
    run("dragger.Drag.drop()");
    // The drop first brings a move at the same place, in b's coordinates: 170 - 150 = 20. While
    // b's dropped handler runs, b still contains the drag but root already reports no target; the
    // count and target notes follow.
    EXPECT_EQ(takeLog(), (QStringList{"b moved 20", "b dropped true true", "b count 0", "target"}));
    EXPECT_EQ(root->getTargetForDragSource(dragger), nullptr);
}

TEST_F(DropRouting, RefusingAreaIsAskedAgainOnEveryMove)
{
    run("a.refuse = true");
    moveTo(20, 20);
    run("dragger.Drag.active = true");
    // a refuses: the routing area itself (last candidate) takes the drag
    EXPECT_EQ(takeLog(), (QStringList{"a entered", "root entered", "target"}));
    moveTo(25, 20);
    // Root stays the target, so it is neither entered again nor is the target reported as changed.
    EXPECT_EQ(takeLog(), (QStringList{"a entered"}));
    run("a.refuse = false");
    moveTo(30, 20);
    EXPECT_EQ(takeLog(), (QStringList{"a entered", "a count 1", "root exited", "target"}));
    // leaving the routing area: a synthetic exited for every drag, then targetChanged
    moveTo(300, 20);
    EXPECT_EQ(takeLog(), (QStringList{"a exited true", "a count 0", "target"}));
    run("dragger.Drag.active = false");
}

TEST_F(DropRouting, FineGrainedRefusalAndForeignKeys)
{
    run("a.refuseMatch = true");
    moveTo(20, 20);
    run("dragger.Drag.active = true");
    // Ignoring the fine-grained match rules a out before it is entered, whereas refuse lets "a
    // entered" be noted first.
    EXPECT_EQ(takeLog(), (QStringList{"root entered", "target"}));
    run("dragger.Drag.cancel()");
    takeLog();

    // a no longer refuses, so only the key, which does not fit "app.item*", can keep the log
    // empty.
    run("a.refuseMatch = false; dragger.Drag.keys = ['other']");
    moveTo(20, 20);
    run("dragger.Drag.active = true");
    EXPECT_TRUE(takeLog().isEmpty());
    run("dragger.Drag.cancel()");
}

TEST_F(DropRouting, DroppingWithoutAcceptingAreaRefusesOnlyWithATarget)
{
    moveTo(20, 20);
    run("dragger.Drag.active = true");
    takeLog();
    // with a current target that refuses the drop's move and no other candidate: refused
    run("a.refuseMove = true; root.acceptDragNDropEvents = false");
    // The drop runs while the note's argument is evaluated, so the routing's notes come before
    // "accepted".
    run("win.note('accepted ' + (dragger.Drag.drop() !== Qt.IgnoreAction))");
    EXPECT_EQ(takeLog(), (QStringList{"a moved 20", "a exited true", "a count 0", "target", "accepted false"}));

    // without a target and without candidates: the drop stays accepted and nothing is emitted
    moveTo(120, 150);
    run("dragger.Drag.active = true");
    EXPECT_TRUE(takeLog().isEmpty());
    run("win.note('accepted ' + (dragger.Drag.drop() !== Qt.IgnoreAction))");
    EXPECT_EQ(takeLog(), (QStringList{"accepted true"}));
}

// An area's QML handler destroys the area the drag comes from: the routing takes the new area and
// no longer turns to the destroyed one (it gets no exit).
TEST_F(DropRouting, TargetDestroyedByAnotherAreasHandler)
{
    moveTo(20, 20);
    run("dragger.Drag.active = true");
    EXPECT_TRUE(takeLog().contains("a entered"));
    // Turns null by itself when the item is destroyed, which the fixture's plain pointer a does
    // not.
    QPointer<QQuickItem> guardA = a;
    run("b.destroysA = true");
    moveTo(170, 20);
    EXPECT_TRUE(guardA.isNull());
    a = nullptr;
    const QStringList log = takeLog();
    EXPECT_TRUE(log.contains("b entered")) << log.join(", ").toStdString();
    // Joined into one string so that the search finds "a exited" whatever containsDrag value
    // follows it; contains on the list compares whole entries.
    EXPECT_FALSE(log.join(",").contains("a exited")) << log.join(", ").toStdString();
    EXPECT_EQ(root->getTargetForDragSource(dragger), window->findChild<QQuickItem*>(QStringLiteral("b")));
    moveTo(175, 20);
    EXPECT_EQ(takeLog(), (QStringList{"b moved 25"}));
    run("dragger.Drag.drop()");
    EXPECT_EQ(takeLog(), (QStringList{"b moved 25", "b dropped true true", "b count 0", "target"}));
}

TEST_F(DropRouting, DestroyedTargetIsForgotten)
{
    moveTo(20, 20);
    run("dragger.Drag.active = true");
    takeLog();
    delete a;
    a = nullptr;
    // Nothing ran the event loop since the deletion, so the target change is signalled during the
    // delete itself, with no exited or count note from a.
    EXPECT_EQ(takeLog(), (QStringList{"target"}));
    EXPECT_EQ(root->getTargetForDragSource(dragger), nullptr);
    moveTo(25, 20);
    // The dragger was over root all along, but root takes the drag only at the next move.
    EXPECT_EQ(takeLog(), (QStringList{"root entered", "target"}));
    run("dragger.Drag.active = false");
}

#include "drop_routing_test.moc"
