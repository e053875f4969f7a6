// Agents found on the network shown in the main window: where the editor puts them, whether they
// were found while the window was still being laid out or while it shows a view moved elsewhere.
// The agents are processes of the framework's test peer on the loopback device of the test's own
// network namespace.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include "arbelo_window_helpers.h"
#include "document/system/systemviewbaseinstance.h"
#include "document/system/systemviewclassinstance.h"
#include "global/arbelosettings.h"
#include "systemview/systemviewmanager.h"

#ifdef NETWORK_PEER_PATH

using namespace arbelo_test;

namespace {

class ArbeloFoundAgents : public EditorOnLoopback
{
protected:
    // A peer agent of that name with `ios` integer outputs ("value", then "value_2"...) and as many
    // integer inputs ("in", "in_2"...), of the class `className` when one is given.
    void startAgent(const QString& name, int ios = 1, const QString& className = QString())
    {
        const QString path = folder.filePath(name + QStringLiteral(".json"));
        QByteArray outputs, inputs;
        for (int i = 1; i <= ios; ++i) {
            const QByteArray suffix = i == 1 ? QByteArray() : "_" + QByteArray::number(i);
            outputs += (i == 1 ? "" : ", ") + QByteArray("{\"name\": \"value") + suffix + "\", \"type\": \"INTEGER\"}";
            inputs += (i == 1 ? "" : ", ") + QByteArray("{\"name\": \"in") + suffix + "\", \"type\": \"INTEGER\"}";
        }
        const QByteArray classEntry = className.isEmpty() ? QByteArray() : "\"class\": \"" + className.toUtf8() + "\", ";
        const QByteArray definition = "{\"definition\": {" + classEntry + "\"name\": \"" + name.toUtf8() + "\", \"outputs\": [" + outputs
                                      + "], \"inputs\": [" + inputs + "]}}";
        ASSERT_TRUE(writeText(path, definition));
        peers.push_back(std::make_unique<NetworkTest::PeerProgram>(
            NETWORK_PEER_PATH, std::vector<std::string>{"agent", std::to_string(s_port), path.toStdString()}));
        ASSERT_FALSE(peers.back()->waitReady().isEmpty()) << peers.back()->dump();
    }

    // The current view's top-level instance of that name, once the editor has it.
    static SystemViewBaseInstance* waitInstance(const QString& name)
    {
        SystemViewBaseInstance* found = nullptr;
        (void)QTest::qWaitFor([&] {
            SystemDocument* document = SystemDocumentHandler::instance()->document();
            SystemView* view = document ? document->currentSystemView() : nullptr;
            for (SystemViewBaseInstance* instance : view ? view->rootInstance()->instances() : QList<SystemViewBaseInstance*>())
                if (instance->name() == name)
                    found = instance;
            return found != nullptr;
        }, 20000);
        return found;
    }

    void TearDown() override
    {
        for (auto& peer : peers)
            peer->closeInput();
        peers.clear();
        EditorOnLoopback::TearDown();
        Arbelo::instance()->clear();
    }

    QTemporaryDir folder;
    std::vector<std::unique_ptr<NetworkTest::PeerProgram>> peers;
};

} // namespace

// Found while the window lays out its view (the editor joins the network at start, right after its
// window is made and before its content is loaded, as `-d` and `-p` without a file ask, the agents
// already running), or while the view shows an area far from the origin or the plain view: each
// agent's box is placed within 25 units of the middle of what the view shows when it is found (at
// its size before its IOs are made: its height then grows with them), over whatever lies there,
// and holds all its IOs; the view stays where it was.
TEST_F(ArbeloFoundAgents, AgentsFoundOnTheNetworkAppearInTheMiddleOfTheVisibleView)
{
    NEEDS_DISPLAY();
    struct Case
    {
        const char* name;
        bool foundAtStart;
        int rightPresses, downPresses; // moving the view before the agents are found (window shown)
        int ios;
        QStringList names;
    };
    const QStringList two{QStringLiteral("sensor"), QStringLiteral("listener")};
    const QStringList four{QStringLiteral("sensor"), QStringLiteral("listener"), QStringLiteral("mixer"),
                           QStringLiteral("logger")};
    const Case cases[] = {{"found at start", true, 0, 0, 1, two},
                          {"found while the view shows a moved area", false, 6, 4, 1, two},
                          {"many IOs found while the view is shown", false, 0, 0, 9, four},
                          {"many IOs found at start", true, 0, 0, 9, four}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window of the case before is gone, its view and items with it (their deferred
        // deletions done): a view still dying must not hand the manager its visible area while
        // this case's agents are found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        SystemViewManager* manager = SystemViewManager::instance();
        MainWindow main;
        // Agents with many IOs are of a class of the document's library that lacks them (as the
        // tool plug-ins' classes do): the boxes grow with the IOs the agents bring.
        const QString className = c.ios > 1 ? QStringLiteral("Device") : QString();
        const auto addClass = [&] {
            if (!className.isEmpty()) {
                ASSERT_NE(SystemDocumentHandler::instance()->createClassWithRuvideviDefinition(
                              QJsonObject{{QStringLiteral("name"), className}}),
                          nullptr);
            }
        };
        // The middles of what the view showed while the agents were found.
        QList<QPointF> middles;
        if (c.foundAtStart) {
            // The program's start: the agents already run; the editor makes its document, then its
            // window, and joins the network before the window's content has come in.
            for (const QString& name : c.names)
                startAgent(name, c.ios, className);
            manager->setsceneViewport(QRectF());
            middles << QPointF(0, 0);
            ArbeloFramework::instance()->init(&main.engine);
            ApplicationUtils::registerCustomTypes();
            ASSERT_TRUE(newDocument());
            addClass();
            manager->settargetZoom(1.0);
            manager->settargetOriginX(0);
            manager->settargetOriginY(0);
            main.window = loadMainWindow(main.engine);
            ASSERT_NE(main.window, nullptr);
            connectEditor();
            ASSERT_TRUE(waitForContent(main.window));
            ASSERT_TRUE(main.activate());
        } else {
            ASSERT_TRUE(main.start());
            // The view moved with the arrow keys, as a person moves it (after a click on its background).
            QQuickItem* workspace = main.shown(QStringLiteral("workspace"));
            ASSERT_NE(workspace, nullptr);
            clickItem(main.window, workspace);
            QTest::qWait(300);
            for (int i = 0; i < c.rightPresses; ++i)
                QTest::keyClick(main.window, Qt::Key_Right);
            for (int i = 0; i < c.downPresses; ++i)
                QTest::keyClick(main.window, Qt::Key_Down);
            QRectF before;
            ASSERT_TRUE(QTest::qWaitFor([&] {
                const bool still = manager->sceneViewport() == before;
                before = manager->sceneViewport();
                return still && (c.rightPresses == 0 || (before.x() > 300 && before.y() > 200));
            }, 5000)) << "the view moved: it shows " << before.x() << ", " << before.y();
            addClass();
            connectEditor();
            for (const QString& name : c.names)
                startAgent(name, c.ios, className);
        }
        QList<SystemViewBaseInstance*> instances;
        for (const QString& name : c.names) {
            instances << waitInstance(name);
            ASSERT_NE(instances.back(), nullptr) << name.toStdString();
            ASSERT_NE(main.shown(QStringLiteral("instance_") + name, 10000), nullptr) << name.toStdString();
        }
        QTest::qWait(300);
        // (Found at start, an agent may come before or after the view is laid out.)
        middles << manager->sceneViewport().center();
        for (int i = 0; i < c.names.size(); ++i) {
            SCOPED_TRACE(c.names.at(i).toStdString());
            SystemViewBaseInstance* instance = instances.at(i);
            // The box holds all its IOs.
            EXPECT_GE(instance->height(), 22.0 * c.ios + 62);
            const double width = std::max(0.0, instance->width());
            const bool inTheMiddle = std::any_of(middles.cbegin(), middles.cend(), [&](const QPointF& middle) {
                return std::abs(instance->x() - (middle.x() - width / 2)) <= 25.0;
            });
            EXPECT_TRUE(inTheMiddle) << "placed at " << instance->x() << ", " << instance->y() << " (" << width
                                     << " wide); the view shows " << manager->sceneViewport().x() << ", "
                                     << manager->sceneViewport().y() << " (" << manager->sceneViewport().width()
                                     << " x " << manager->sceneViewport().height() << ")";
        }
        main.grab(c.ios > 1 ? (c.foundAtStart ? "arbelo_found_agents_many_ios_at_start.png" : "arbelo_found_agents_many_ios.png")
                            : (c.foundAtStart ? "arbelo_found_agents_at_start.png" : "arbelo_found_agents_moved_view.png"));
        for (auto& peer : peers)
            peer->closeInput();
        peers.clear();
        configuration->disconnectFromRuvidevi();
        Arbelo::instance()->clear();
    }
}

// "Continue last session" on the network, as `-d` and `-p` without a file ask: the editor quit
// while "System view" was shown, the agent of that view's instance still runs. The next start
// (joined before the document opens) shows "System view" again, its instance takes the running
// agent, which the document meets anew ("-Edited"), and "Main view" gets no copy of the agent.
TEST_F(ArbeloFoundAgents, TheContinuedSessionShowsItsViewWithItsRunningAgents)
{
    NEEDS_DISPLAY();
    Arbelo* arbelo = Arbelo::instance();
    ArbeloSettings* settings = ArbeloSettings::instance();
    MainWindow main;
    ASSERT_TRUE(main.start());
    const QString document = folder.filePath(QStringLiteral("session.ombsystem"));
    // The first session: a second view where the agent is met, saved, shown at quit.
    createSystemView();
    SystemDocument* made = SystemDocumentHandler::instance()->document();
    ASSERT_EQ(made->systemViews().size(), 2);
    made->systemViews().at(1)->setname(QStringLiteral("System view"));
    selectSystemView(QStringLiteral("System view"));
    ASSERT_EQ(currentSystemViewName(), QStringLiteral("System view"));
    connectEditor();
    startAgent(QStringLiteral("MyAgent"));
    ASSERT_NE(waitInstance(QStringLiteral("MyAgent")), nullptr);
    ASSERT_TRUE(arbelo->saveTo(document));
    arbelo->storeSession(); // the quit
    configuration->disconnectFromRuvidevi();
    EXPECT_EQ(settings->lastSessionSystemView(), QStringLiteral("System view"));
    const auto countIn = [](const QString& viewName, const QString& name) {
        SystemDocument* open = SystemDocumentHandler::instance()->document();
        SystemView* view = open ? open->getSystemViewWithName(viewName) : nullptr;
        if (view == nullptr)
            return -1;
        int found = 0;
        for (SystemViewBaseInstance* instance : view->rootInstance()->instances())
            found += instance->name() == name;
        return found;
    };

    // The next start: the settings as the quit left them, the first (empty) document, joined at
    // start, then the session continued.
    arbelo->clear();
    settings->setlastSessionFile(document);
    settings->setlastSessionSystemView(QStringLiteral("System view"));
    ASSERT_TRUE(newDocument());
    settings->setstartBehavior(ApplicationStartBehavior::CONTINUE_LAST_SESSION);
    connectEditor();
    arbelo->openAtStart(QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return documentName() == QStringLiteral("session") && !arbelo->isBusy(); }, 10000));
    EXPECT_EQ(currentSystemViewName(), QStringLiteral("System view"));
    // The agent met again, running in its own instance.
    SystemViewBaseInstance* instance = waitInstance(QStringLiteral("MyAgent"));
    ASSERT_NE(instance, nullptr);
    auto* agent = qobject_cast<SystemViewClassInstance*>(instance);
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent->numberOfRunningInstances() > 0; }, 20000));
    QTest::qWait(500);
    main.grab("arbelo_session_continued_on_the_network.png");
    EXPECT_EQ(headerTitle(main.window), QStringLiteral("session -Edited"));
    EXPECT_TRUE(hasChanges());
    EXPECT_EQ(countIn(QStringLiteral("System view"), QStringLiteral("MyAgent")), 1);
    EXPECT_EQ(countIn(QStringLiteral("Main view"), QStringLiteral("MyAgent")), 0);
    settings->setstartBehavior(ApplicationStartBehavior::START_EMPTY);
}

#endif
