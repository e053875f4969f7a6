// The live log of a running agent, opened from its entry in the instance's palette: a real agent of
// the network peer program on the loopback device of the test's own network namespace, the
// palette in a real window, the log-stream switch and the log button used with the mouse.
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "arbeloframework_test_support.h"
#include "document/system/runningagentinfo.h"
#include "global/host.h"
#include "logs/logstreamwindow.h"
#include "systemview_test_support.h"

#ifdef ARBELOFRAMEWORK_TEST_NETWORK_PEER_PATH
#include "loopback_ports.h"
#include "systemview_network_test_support.h"

namespace PaletteLogTest {

const char* const RUNNING_ENTRY_QML = R"(
import QtQuick
import QtQuick.Window
import Arbelo.SystemView.Palette

Window {
    width: 360
    height: 180
    visible: true
    color: "#1e2024"
    RunningInstanceItem { objectName: "entry"; x: 10; y: 10; width: 330 }
}
)";

QQuickItem* visibleItemNamed(QQuickItem* root, const QString& name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = visibleItemNamed(child, name))
            return found;
    return nullptr;
}

void clickCentre(QQuickWindow* window, QQuickItem* item)
{
    ASSERT_NE(item, nullptr);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// How many colours a grab holds (a blank or one-colour window has one or two).
int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Whether some record of the window's stream holds that text.
bool streamShows(const LogStream* stream, const QString& text)
{
    for (qsizetype i = 0; stream && i < stream->logList().count(); ++i)
        if (stream->logList().at(i)->content().contains(text))
            return true;
    return false;
}

// Log windows left open by a test are closed with it.
class PaletteLogStream : public SystemViewTest::NetworkWindowFixture
{
protected:
    void TearDown() override
    {
        if (LogStreamManager* logs = LogStreamManager::instance()) {
            logs->closeAllLogStreams();
            ArbeloFrameworkTest::waitUntil([&] { return logs->openedLogStreamList().isEmpty(); });
        }
        NetworkWindowFixture::TearDown();
    }
};

// The agent's entry in its instance's palette: the switch asks the agent to stream its log, the
// button that then shows opens one window with the agent's lines; clicked again, it brings that
// same window forward.
TEST_F(PaletteLogStream, TheSwitchStreamsTheLogAndTheButtonOpensItsOneWindow)
{
    QString uuid;
    SystemViewClassInstance* instance = startAgent("pump", R"({"definition": {"name": "pump",
        "class": "Pump", "package": "plant", "outputs": [{"name": "flow", "type": "INTEGER"}]}})", uuid);
    ASSERT_TRUE(instance);
    instance->setposition(80, 80);
    RunningAgentInfo* info = view->getExistingRunningAgentInfo(uuid);
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->peer() && info->host());
    ASSERT_FALSE(info->logInStream()) << "the agent starts without its log stream";

    instance->setcanOpenPalette(true);
    manager->openPalette(instance);
    QQuickItem* palette = nullptr;
    QQuickItem* agentsTab = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        palette = visibleItemNamed(window->contentItem(), QStringLiteral("palette_pump"));
        agentsTab = palette ? visibleItemNamed(palette, QStringLiteral("tab_1")) : nullptr;
        return agentsTab && agentsTab->width() > 0;
    }));
    clickCentre(window.get(), agentsTab);
    QQuickItem* entry = nullptr;
    QQuickItem* logSwitch = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        entry = visibleItemNamed(palette, QStringLiteral("runningAgent"));
        logSwitch = entry ? visibleItemNamed(entry, QStringLiteral("logStreamSwitch")) : nullptr;
        return logSwitch && logSwitch->width() > 0;
    }));
    EXPECT_EQ(visibleItemNamed(entry, QStringLiteral("openLogButton")), nullptr) << "no button while the log is not streamed";

    // The switch: the agent reports its stream on, the switch follows and the button shows.
    clickCentre(window.get(), logSwitch);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return info->logInStream(); }, 10000)) << agents.back()->dump();
    QQuickItem* button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        button = visibleItemNamed(entry, QStringLiteral("openLogButton"));
        return button && button->isEnabled();
    }));
    EXPECT_TRUE(logSwitch->property("checked").toBool());
    QTest::qWait(50);
    SystemViewTest::saveScreenshot(window->grabWindow(), QStringLiteral("systemview_palette_log_stream"));

    // The button: one window on the agent's logger socket, named after the agent.
    LogStreamManager* logs = LogStreamManager::instance();
    ASSERT_TRUE(logs);
    ASSERT_TRUE(logs->openedLogStreamList().isEmpty());
    clickCentre(window.get(), button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return logs->openedLogStreamList().size() == 1; }));
    QPointer<ArbeloLogStreamQuickView> logWindow = logs->openedLogStreamList().first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(logWindow));
    QPointer<LogStream> stream = logWindow->logStream();
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->agentUUID(), uuid);
    EXPECT_EQ(stream->agentName(), QStringLiteral("pump"));
    EXPECT_EQ(stream->hostName(), info->host()->hostName());
    EXPECT_EQ(stream->subscriberAddress(),
              QStringLiteral("tcp://%1:%2").arg(info->host()->ipAddress(), info->peer()->logPort()));
    EXPECT_EQ(logWindow->title(), QStringLiteral("Log stream for pump (%1)").arg(uuid));

    // The agent's own lines: each order it gets is logged ("received MUTE_AGENT command ..."); the
    // first ones may go before the window's subscription has reached the agent.
    bool muted = false;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        if (!streamShows(stream, QStringLiteral("MUTE_AGENT"))) {
            muted = !muted;
            handler->updateAgentIsMutedFlag(info, muted);
            QTest::qWait(150);
        }
        return streamShows(stream, QStringLiteral("MUTE_AGENT"));
    }, 15000)) << agents.back()->dump();
    QQuickItem* list = visibleItemNamed(logWindow->contentItem(), QStringLiteral("logsList"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->property("count").toInt() > 0; }));
    QTest::qWait(100);
    const QImage logGrab = logWindow->grabWindow();
    SystemViewTest::saveScreenshot(logGrab, QStringLiteral("systemview_palette_log_window"));
    EXPECT_GT(distinctColours(logGrab), 8) << "the window shows its list";

    // Clicked again while the editor's window has the focus: the same window comes forward.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    clickCentre(window.get(), button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == logWindow.data(); }))
        << "the log window is activated";
    EXPECT_EQ(logs->openedLogStreamList().size(), 1);
    EXPECT_EQ(logs->openedLogStreamList().first(), logWindow.data());
    EXPECT_EQ(logWindow->logStream(), stream.data()) << "the same stream, its lines kept";

    // Closed, the window goes with its stream; the button opens a new one.
    logWindow->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logWindow.isNull() && stream.isNull(); }));
    EXPECT_TRUE(logs->openedLogStreamList().isEmpty());
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    clickCentre(window.get(), button);
    EXPECT_TRUE(QTest::qWaitFor([&] { return logs->openedLogStreamList().size() == 1; }));

    // The switch again: the agent stops streaming, the button goes.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    clickCentre(window.get(), logSwitch);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !info->logInStream(); }, 10000)) << agents.back()->dump();
    EXPECT_TRUE(QTest::qWaitFor([&] { return visibleItemNamed(entry, QStringLiteral("openLogButton")) == nullptr; }));
}

// The log button of a running agent's entry is offered only for an address it can subscribe to:
// the host's address and a port from 1 to 65535 that the agent's peer announced. Each case is one
// record shown in the entry and the button clicked with the mouse. (In the network fixture: the log
// window's subscriber starts the socket threads, which must start inside the test's namespace.)
TEST_F(PaletteLogStream, TheButtonOpensOnlyAnAddressWithTheAnnouncedPort)
{
    LogStreamManager* logs = LogStreamManager::instance();
    ASSERT_TRUE(logs);
    QQmlComponent component(&SystemViewTest::registeredEngine());
    component.setData(RUNNING_ENTRY_QML, QUrl(QStringLiteral("qrc:/systemviewpalettelogbutton_test.qml")));
    std::unique_ptr<QQuickWindow> entryWindow(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(entryWindow) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(entryWindow.get()));
    QQuickItem* entry = visibleItemNamed(entryWindow->contentItem(), QStringLiteral("entry"));
    ASSERT_TRUE(entry);

    // Nothing listens on that port of the loopback device: the window only subscribes.
    const QString freePort = QString::number(ruvidevi_test::nextFreePort());
    const struct
    {
        bool withPeer;
        QString logPort;
        QString address; // empty: the button is shown disabled and opens nothing
    } cases[] = {
        {true, freePort, QStringLiteral("tcp://127.0.0.1:") + freePort},
        {true, QString(), QString()},
        {true, QStringLiteral("0"), QString()},
        {true, QStringLiteral("65536"), QString()},
        {true, QStringLiteral("99999999999"), QString()},
        {true, QStringLiteral("-1"), QString()},
        {true, QStringLiteral("12ab"), QString()},
        {true, QStringLiteral(" 80"), QString()},
        {false, QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withPeer ? ("port '" + c.logPort + "'").toStdString() : std::string("no peer"));
        Host host(QStringLiteral("127.0.0.1"), QStringLiteral("bench"));
        Peer peer(&host, QStringLiteral("peer"), QString(), QStringLiteral("robot"), QString(), QString(), nullptr);
        peer.setlogPort(c.logPort);
        std::unique_ptr<RunningAgentInfo> info(
            c.withPeer ? new RunningAgentInfo(&peer, &host, QStringLiteral("A1"), QStringLiteral("robot"), nullptr)
                       : new RunningAgentInfo(QStringLiteral("127.0.0.1"), QStringLiteral("bench"), QStringLiteral("robot"),
                                              QStringLiteral("robot"), nullptr));
        entry->setProperty("agentInfo", QVariant::fromValue<QObject*>(info.get()));
        QTest::qWait(20);
        EXPECT_EQ(visibleItemNamed(entry, QStringLiteral("openLogButton")), nullptr) << "hidden while not streamed";
        info->setlogInStream(true);
        QQuickItem* button = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (button = visibleItemNamed(entry, QStringLiteral("openLogButton"))) != nullptr; }));
        EXPECT_EQ(button->isEnabled(), !c.address.isEmpty());
        clickCentre(entryWindow.get(), button);
        QTest::qWait(50);
        if (c.address.isEmpty()) {
            EXPECT_TRUE(logs->openedLogStreamList().isEmpty());
        } else {
            ASSERT_EQ(logs->openedLogStreamList().size(), 1);
            LogStream* stream = logs->openedLogStreamList().first()->logStream();
            ASSERT_TRUE(stream);
            EXPECT_EQ(stream->subscriberAddress(), c.address);
            EXPECT_EQ(stream->hostName(), QStringLiteral("bench"));
            EXPECT_EQ(stream->agentUUID(), QStringLiteral("A1"));
        }
        entry->setProperty("agentInfo", QVariant::fromValue<QObject*>(nullptr));
        logs->closeAllLogStreams();
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return logs->openedLogStreamList().isEmpty(); }));
    }
}

} // namespace PaletteLogTest
#endif
