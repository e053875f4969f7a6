// The running agents that a view knows by agent uuid (created, found, moved in, forgotten), the
// palette a conflicting agent opens, and where the workspace puts new instances and in which order
// it checks a pasted sub-tree for conflicts.
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "document/system/encounteredagentsonhost.h"
#include "document/system/library.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemview.h"
#include "document/systemdocument.h"
#include "global/host.h"
#include "librarymodel_test_support.h"
#include "systemview/systemviewmanager.h"

namespace {

using LibraryModelTest::addClassInstance;
using LibraryModelTest::object;

// Both the library class and the JSON handed over with each running agent come from this text. The
// output "out" is looked up again through the record's parsed definition, so renaming it here
// breaks that expectation.
const char* kSensor = R"({"name":"sensor","class":"Sensor","inputs":[{"name":"in","type":"INTEGER"}],
                          "outputs":[{"name":"out","type":"DOUBLE"}]})";

// Members are destroyed in reverse order of declaration, so the document and its view go first,
// while the peer and host that the records point to still exist. Keep host and peer above
// document.
struct ViewWithTwoInstances {
    Host host{"127.0.0.1", "localhost"};
    Peer peer{&host, "peer-1", "127.0.0.1:5000", "sensor --port 5670", "v1", "4.0", nullptr};
    SystemDocument document{true};
    Class* sensorClass = nullptr;
    SystemView* view = nullptr;
    SystemViewClassInstance* a = nullptr;
    SystemViewClassInstance* b = nullptr;

    // The class enters the library before its instances are made, and a is added before b. The
    // list of encountered agents is later expected in that same order.
    ViewWithTwoInstances()
    {
        sensorClass = document.library()->createClassFromRuvideviDefinition(object(kSensor), true);
        document.library()->addClass(sensorClass);
        view = document.currentSystemView();
        a = addClassInstance(view, sensorClass);
        b = addClassInstance(view, sensorClass);
    }
    // The caller owns the returned record until a view takes it: the refused duplicate has to be
    // deleted by hand, the accepted "u2" does not.
    RunningAgentInfo* record(const QString& agentUuid)
    {
        return new RunningAgentInfo(&peer, &host, agentUuid, QStringLiteral("sensor"), nullptr);
    }
};

TEST(SystemViewRunningAgents, RecordsAreFoundCreatedMovedInAndForgottenByAgentUuid)
{
    ViewWithTwoInstances f;
    // Watches from the start, so the zero expected at the end covers the single deletion as well
    // as the forgetting of all agents.
    QSignalSpy stops(f.view, &SystemView::stopAgentRequested);

    RunningAgentInfo* first =
        f.view->getOrCreateRunningAgentInfo(f.a, &f.peer, &f.host, "u1", "sensor", object(kSensor), false);
    ASSERT_TRUE(first);
    EXPECT_EQ(f.view->getExistingRunningAgentInfo("u1"), first);
    EXPECT_FALSE(f.view->getExistingRunningAgentInfo(QString()));
    EXPECT_EQ(f.view->getClassInstanceFromAgentUuid("u1"), f.a);
    EXPECT_EQ(f.view->runningAgentsCount(), 1);
    EXPECT_TRUE(first->definition().getOutput("out"));

    // A uuid the view knows gives its record back, whatever instance asks.
    EXPECT_EQ(f.view->getOrCreateRunningAgentInfo(f.b, &f.peer, &f.host, "u1", "sensor", object(kSensor), false), first);
    // The uuid is looked up before the instance counts: "u1" stays with a although b was named in
    // the call, so b gains nothing.
    EXPECT_EQ(f.b->numberOfRunningInstances(), 0);

    // Moving a record in: refused for a known uuid, taken for a new one.
    RunningAgentInfo* duplicate = f.record("u1");
    f.view->addRunningAgentInfo(f.b, duplicate);
    EXPECT_EQ(f.b->numberOfRunningInstances(), 0);
    EXPECT_EQ(f.view->getExistingRunningAgentInfo("u1"), first);
    delete duplicate;
    f.view->addRunningAgentInfo(f.b, f.record("u2"));
    EXPECT_EQ(f.b->numberOfRunningInstances(), 1);
    EXPECT_EQ(f.view->getClassInstanceFromAgentUuid("u2"), f.b);
    EXPECT_EQ(f.view->runningAgentsCount(), 2);
    EXPECT_EQ(f.view->getAllRunningAgentInfo().size(), 2);

    EXPECT_FALSE(f.view->deleteRunningAgentInfo("unknown"));
    // Two records are known here, "u1" on a and "u2" on b. Removing the first empties a and brings
    // the count to 1.
    EXPECT_TRUE(f.view->deleteRunningAgentInfo("u1"));
    EXPECT_FALSE(f.a->agentIsRunning());
    EXPECT_FALSE(f.view->getClassInstanceFromAgentUuid("u1"));
    EXPECT_EQ(f.view->runningAgentsCount(), 1);

    // Records of hosts, instance after instance.
    EncounteredAgentsOnHost* onA = f.a->getOrCreateEncounteredAgentsOnHost(&f.host);
    EncounteredAgentsOnHost* onB = f.b->getOrCreateEncounteredAgentsOnHost(&f.host);
    EXPECT_EQ(f.view->getAllEncounteredAgentsOnHost(), QList<EncounteredAgentsOnHost*>({onA, onB}));

    // Forgetting every running agent asks none of them to stop.
    f.view->getOrCreateRunningAgentInfo(f.a, &f.peer, &f.host, "u3", "sensor", object(kSensor), false);
    // "u3" on a and "u2" on b are both known at this point, so forgetting has to go through more
    // than one instance.
    f.view->stopAllRunningAgentInfo();
    EXPECT_EQ(f.view->runningAgentsCount(), 0);
    EXPECT_FALSE(f.a->agentIsRunning() || f.b->agentIsRunning());
    EXPECT_EQ(stops.count(), 0);
}

TEST(SystemViewRunningAgents, AConflictingAgentOpensThePaletteAndItsOwnClassGoesWithIt)
{
    ViewWithTwoInstances f;
    SystemViewManager* manager = SystemViewManager::instance();
    // The manager is one object shared by the whole program. Palettes left open elsewhere would
    // spoil the exact list compared below.
    manager->closeAllPalettes();
    // This class is never added to the library. The QPointer turns null when it is destroyed,
    // which is how its end is observed after the record is deleted.
    QPointer<Class> announced = f.document.library()->createClassFromRuvideviDefinition(
        object(R"({"name":"sensor","class":"OtherSensor"})"), true);
    RunningAgentInfo* info = f.view->getOrCreateConflictingRunningAgentInfo(
        f.a, &f.peer, &f.host, "u1", "sensor", object(kSensor), false, announced, true);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isConflictingAgentInfo());
    EXPECT_EQ(manager->palettes(), QList<SystemViewBaseInstance*>({f.a}));

    // Asked again: the record is there already and nothing opens.
    manager->closeAllPalettes();
    // The repeat call names the library's class instead of the announced one. The record must not
    // adopt it, otherwise deleting the record would take a class away that the library still
    // holds.
    EXPECT_EQ(f.view->getOrCreateConflictingRunningAgentInfo(f.a, &f.peer, &f.host, "u1", "sensor", object(kSensor),
                                                             false, f.sensorClass, false),
              info);
    EXPECT_TRUE(manager->palettes().isEmpty());

    EXPECT_TRUE(f.view->deleteRunningAgentInfo("u1"));
    // No events are delivered in between, so the announced class must already be gone when
    // deleteRunningAgentInfo() returns.
    EXPECT_TRUE(announced.isNull());
    EXPECT_TRUE(f.document.library()->getClassWithUUID(f.sensorClass->uuid()));
}

TEST(SystemViewManagerPlacement, NewInstancesAppearNearTheViewportCentre)
{
    SystemViewManager* manager = SystemViewManager::instance();
    // The viewport belongs to the shared manager, so it is saved here and put back at the end.
    const QRectF previous = manager->sceneViewport();
    manager->setsceneViewport(QRectF(100, 200, 400, 300));
    // The viewport spans x 100 to 500 and y 200 to 500, so its centre is (300, 350). Half the
    // instance's size is taken off: 300 - 50/2 = 275 and 350 - 40/2 = 330. A NaN width or a
    // negative height counts as zero, which leaves the centre itself.
    const struct {
        double width, height, centreX, centreY;
    } cases[] = {
        {50, 40, 275, 330},
        {std::numeric_limits<double>::quiet_NaN(), -10, 300, 350},
    };
    for (const auto& c : cases) {
        // The position is random, so several draws are checked against a half-open range: for the
        // first case x lies in [250, 300) and y in [305, 355).
        for (int draw = 0; draw < 20; ++draw) {
            const QPointF position = manager->randomInitialPositionInViewport(c.width, c.height);
            EXPECT_GE(position.x(), c.centreX - 25);
            EXPECT_LT(position.x(), c.centreX + 25);
            EXPECT_GE(position.y(), c.centreY - 25);
            EXPECT_LT(position.y(), c.centreY + 25);
        }
    }
    manager->setsceneViewport(previous);
}

TEST(SystemViewManagerPlacement, MissingArgumentsFromScriptsAreRefusedWithAWarning)
{
    SystemViewManager* manager = SystemViewManager::instance();
    QSignalSpy ensure(manager, &SystemViewManager::ensureAreaIsVisible);
    const struct {
        const char* warning;
        std::function<void()> call;
    } cases[] = {
        {"Can not open the palette of no instance", [&] { manager->openPalette(nullptr); }},
        {"Can not bring no instance into view", [&] { manager->ensureInstanceIsVisible(static_cast<SystemViewBaseInstance*>(nullptr)); }},
        {"Can not edit a remembered command line",
         [&] { manager->deleteEncounteredAgentInfo(nullptr, nullptr, nullptr); }},
        {"Can not edit a remembered command line",
         [&] { manager->udapteEncounteredAgentInfoCommandLineNoUndoRedo(nullptr, nullptr, nullptr, "x"); }},
    };
    for (const auto& c : cases) {
        // Announced before the call, because it applies to a message still to come. The pattern is
        // not anchored, so the warning may hold more text around it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(c.warning));
        c.call();
    }
    // No warning is announced for this one. The count of zero also needs earlier tests to have
    // closed their palettes, since the manager is shared.
    manager->closePalette(nullptr);
    EXPECT_EQ(manager->palettes().size(), 0);
    EXPECT_EQ(ensure.count(), 0);
}

TEST(SystemViewManagerPlacement, PastedInstancesAreCheckedForConflictsInNameOrder)
{
    // Names compare by character code, so capitals come before small letters: "A", "B", "a", "ab".
    // The object without a name goes first and is kept, not dropped.
    const QJsonArray sorted = SystemViewManager::s_sortInstancesForConflictCheck(
        LibraryModelTest::array(R"([{"name":"a"},{"name":"B"},{"uuid":"x"},{"name":"A"},{"name":"ab"}])"));
    QStringList names;
    // The default text makes an object without a name visible in the comparison.
    for (const QJsonValue& value : sorted)
        names.append(value.toObject().value("name").toString(QStringLiteral("(none)")));
    EXPECT_EQ(names, QStringList({"(none)", "A", "B", "a", "ab"}));
    EXPECT_TRUE(SystemViewManager::s_sortInstancesForConflictCheck(QJsonArray()).isEmpty());
}

} // namespace
