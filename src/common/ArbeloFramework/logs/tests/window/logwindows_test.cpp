// Log windows on a real X server: one window per agent, host and address, fed by a publisher on
// loopback; the level filter and "CLEAR LOGS" used with the mouse; and the level filter's rules.
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <czmq.h>

#include "arbeloframework_test_support.h"
#include "document/system/class.h"
#include "document/system/runningagentinfo.h"
#include "logs/logsmodule.h"
#include "logs/logstreamwindow.h"
#include "loopback_ports.h"
#include "window/ui_window_test_support.h"

namespace {

using ArbeloFrameworkTest::waitUntil;

// Depth-first search that tests a parent before its children and returns the first visible match.
// An invisible match is passed over, but its children are still searched.
QQuickItem* findItem(QQuickItem* root, const std::function<bool(QQuickItem*)>& match)
{
    if (!root)
        return nullptr;
    if (match(root) && root->isVisible())
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, match))
            return found;
    return nullptr;
}

// Starts at the window's content item and not at the QML root object, so the drop-down's check
// boxes are found by the same call as the window's own items.
QQuickItem* byName(QQuickWindow* window, const QString& name)
{
    return findItem(window->contentItem(), [&](QQuickItem* item) { return item->objectName() == name; });
}

void clickItem(QQuickWindow* window, QQuickItem* item)
{
    // A fatal assertion leaves only this helper; the calling test records the failure and runs on.
    ASSERT_NE(item, nullptr);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

} // namespace

TEST(LogWindows, OneWindowPerAgentFilteredAndClearedWithTheMouse)
{
    UiTest::registeredEngine();
    LogStreamManager* manager = LogStreamManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->logTypes()->count(), 6);

    const QString endpoint = QStringLiteral("tcp://127.0.0.1:%1").arg(ruvidevi_test::nextFreePort());
    // zsock_new_pub binds by default while the stream's subscriber connects, so the test plays the
    // agent's side of the link.
    zsock_t* publisher = zsock_new_pub(endpoint.toUtf8().constData());
    ASSERT_NE(publisher, nullptr);
    RunningAgentInfo agent(QStringLiteral("127.0.0.1"), QStringLiteral("bench"), QStringLiteral("robot"),
                           QStringLiteral("robot"), nullptr);

    manager->openLogStream(&agent, QStringLiteral("bench"), endpoint);
    ASSERT_EQ(manager->openedLogStreamList().size(), 1);
    // The window deletes itself after closing; a QPointer turns null then, which is what the end
    // of the test waits for.
    QPointer<ArbeloLogStreamQuickView> window = manager->openedLogStreamList().first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->title(), QStringLiteral("Log stream for robot (%1)").arg(agent.agentUuid()));
    EXPECT_GE(window->height(), 640);
    EXPECT_GE(window->width(), 545);
    auto* item = qobject_cast<ArbeloLogStreamItem*>(window->rootObject());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->logStream(), window->logStream());
    // Taken while the window exists, because the stream can no longer be reached through it after
    // the close.
    QPointer<LogStream> stream = window->logStream();

    // The same agent again: the same window, back from minimised.
    window->showMinimized();
    manager->openLogStream(&agent, QStringLiteral("bench"), endpoint);
    EXPECT_EQ(manager->openedLogStreamList().size(), 1);
    EXPECT_NE(window->visibility(), QWindow::Minimized);

    // Lines of three levels reach the list.
    const char* lines[] = {"robot;INFO;main;engine started\n", "robot;ERROR;main;sensor lost\n",
                           "robot;DEBUG;loop;tick 1\n"};
    // A PUB socket drops what it sends before a subscriber has joined, so the first line is
    // repeated until one arrives. More than one INFO record may result, which is why the checks
    // below never expect an exact number of them.
    ASSERT_TRUE(waitUntil([&] {
        if (stream->logList().count() == 0)
            zstr_send(publisher, lines[0]);
        return stream->logList().count() > 0;
    }));
    // The subscription is known to work by now, so one send of each line is enough.
    zstr_send(publisher, lines[1]);
    zstr_send(publisher, lines[2]);
    const auto countOf = [&](int level) {
        int n = 0;
        for (qsizetype i = 0; i < stream->logList().count(); ++i)
            n += stream->logList().at(i)->typeAsInt() == level ? 1 : 0;
        return n;
    };
    // DEBUG was sent last and one connection keeps the order, so its arrival means the ERROR line
    // and any repeated INFO lines are in as well. The total taken below is then final.
    ASSERT_TRUE(waitUntil([&] { return countOf(LogTWrapper::LogTWrapper_OMB_LOG_DEBUG) == 1; }));
    EXPECT_EQ(countOf(LogTWrapper::LogTWrapper_OMB_LOG_ERROR), 1);
    auto* list = byName(window, QStringLiteral("logsList"));
    ASSERT_NE(list, nullptr);
    const int all = int(stream->logList().count());
    // The QML list shows the filtered rows; with every level selected it must reach the stream's
    // own count.
    ASSERT_TRUE(waitUntil([&] { return list->property("count").toInt() == all; }))
        << list->property("count").toInt() << " of " << all;
    window->resize(700, 640);
    // The grab is taken once the content has been laid out for the new size (after a fixed pause
    // it could still show the old layout, cut at the right).
    ASSERT_TRUE(waitUntil([&] { return window->contentItem()->width() == 700; }));
    QTest::qWait(50);
    UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("log-window"));

    // The level filter: ERROR unticked through the drop-down.
    auto* typesButton = byName(window, QStringLiteral("logTypesButton"));
    ASSERT_NE(typesButton, nullptr);
    EXPECT_EQ(typesButton->property("text").toString(), QStringLiteral("- All types selected -"));
    clickItem(window, typesButton);
    QQuickItem* errorBox = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        errorBox = byName(window, QStringLiteral("typeCheckBox_ERROR"));
        return errorBox && errorBox->isVisible() && errorBox->height() > 0;
    }));
    QTest::qWait(300); // the popup's opening transition
    clickItem(window, errorBox);
    // Exactly one ERROR record exists, so hiding that level takes one row away.
    EXPECT_TRUE(waitUntil([&] { return list->property("count").toInt() == all - 1; }));
    // Six levels less the unticked one leave five.
    EXPECT_EQ(typesButton->property("text").toString(), QStringLiteral("- 5 types selected -"));
    UiTest::saveScreenshot(window->grabWindow(), QStringLiteral("log-window-filter"));
    // Closes the drop-down, which could otherwise take the click meant for the clear button.
    QTest::keyClick(window, Qt::Key_Escape);
    QTest::qWait(300);

    // "CLEAR LOGS" empties the list.
    clickItem(window, byName(window, QStringLiteral("clearLogsButton")));
    // Checks the stream's own list and not the filtered one, so the ERROR record hidden by the
    // filter must be gone too.
    EXPECT_TRUE(waitUntil([&] { return stream->logList().count() == 0; }));

    // Another address of the same agent: a second window.
    const QString other = QStringLiteral("tcp://127.0.0.1:%1").arg(ruvidevi_test::nextFreePort());
    // UUID and host are the same as before; the address alone makes the manager open another
    // window.
    manager->openLogStream(&agent, QStringLiteral("bench"), other);
    ASSERT_EQ(manager->openedLogStreamList().size(), 2);

    // Closing deletes the window and its stream; quitting closes the others.
    window->close();
    // The deletion happens in the event loop, so the pointer is polled. The stream needs no wait
    // of its own: the window's destructor deletes it before the window's QPointer is cleared.
    EXPECT_TRUE(waitUntil([&] { return window.isNull(); }));
    EXPECT_TRUE(stream.isNull());
    EXPECT_EQ(manager->openedLogStreamList().size(), 1);
    // The second window is still open here, so this shows that quitting closes what the user left
    // open.
    LogsModule().onApplicationAboutToQuit();
    EXPECT_TRUE(waitUntil([&] { return manager->openedLogStreamList().isEmpty(); }));
    zsock_destroy(&publisher);
}

// The log of an agent whose host has no name (a peer that announced none, a record saved without
// one): the window's stream names the host by its address, and the same agent again raises it.
TEST(LogWindows, AHostWithoutNameIsNamedByItsAddress)
{
    UiTest::registeredEngine();
    LogStreamManager* manager = LogStreamManager::instance();
    const QString endpoint = QStringLiteral("tcp://127.0.0.1:%1").arg(ruvidevi_test::nextFreePort());
    RunningAgentInfo agent(QStringLiteral("127.0.0.1"), QString(), QStringLiteral("robot"), QStringLiteral("robot"),
                           nullptr);
    manager->openLogStream(&agent, QString(), endpoint);
    ASSERT_EQ(manager->openedLogStreamList().size(), 1);
    QPointer<ArbeloLogStreamQuickView> window = manager->openedLogStreamList().first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_NE(window->logStream(), nullptr);
    // The name is empty, so the host comes from the endpoint's URL, without scheme or port.
    EXPECT_EQ(window->logStream()->hostName(), QStringLiteral("127.0.0.1"));
    manager->openLogStream(&agent, QString(), endpoint);
    EXPECT_EQ(manager->openedLogStreamList().size(), 1);
    // The manager is shared by all tests of the process, and the tests above count its windows
    // from zero, so none may be left behind.
    window->close();
    EXPECT_TRUE(waitUntil([&] { return window.isNull(); }));
}

TEST(LogWindows, LevelFilterRules)
{
    UiTest::registeredEngine();
    ZkCustomItemListModel<Log> logs;
    const QDateTime now = QDateTime::currentDateTime();
    // One record for each level from 0 to 5, with the level in its text, so that both the filter
    // and the search can single out a row.
    for (int level = 0; level < 6; ++level)
        logs.appendRow(new Log(now, LogTWrapper::Value(level), QStringLiteral("Récit %1").arg(level)));
    QmlSortFilterLogs filter;
    filter.setSourceModel(&logs);
    EXPECT_EQ(filter.count(), 0); // nothing selected

    QSignalSpy changes(&filter, &QmlSortFilterLogs::selectedTypesChanged);
    // Held by a unique_ptr so that a step can destroy the list of types while the filter still
    // points to it.
    auto types = std::make_unique<ZkEnumListModel<LogTWrapper>>();
    types->fillWithAllEnumValues();
    // Offering types selects them all, which takes the count from 0 to 6 without a call to
    // selectAllTypes.
    filter.setpossibleTypes(types.get());
    EXPECT_EQ(filter.selectedTypes(), QList<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(filter.count(), 6);

    // The steps build on one another, so their order matters. The selection is compared with its
    // order: 0 comes back at the end after being reselected. "recit 4" must find "Récit 4", so
    // case and accent do not count, and a search changes the rows shown but not the selection.
    // Destroying the types empties the selection, after which selecting all has nothing to offer
    // and stays silent.
    const struct
    {
        std::function<void()> action;
        QList<int> selected;
        int shown;
        bool emitted;
    } steps[] = {
        {[&] { filter.unselectType(0); }, {1, 2, 3, 4, 5}, 5, true},
        {[&] { filter.selectType(3); }, {1, 2, 3, 4, 5}, 5, false},
        {[&] { filter.selectType(0); }, {1, 2, 3, 4, 5, 0}, 6, true},
        {[&] { filter.unselectType(9); }, {1, 2, 3, 4, 5, 0}, 6, false},
        {[&] { filter.setsearchPattern(QStringLiteral("recit 4")); }, {1, 2, 3, 4, 5, 0}, 1, false},
        {[&] { filter.setsearchPattern(QString()); }, {1, 2, 3, 4, 5, 0}, 6, false},
        {[&] { filter.unselectAllTypes(); }, {}, 0, true},
        {[&] { filter.unselectAllTypes(); }, {}, 0, false},
        {[&] { filter.selectAllTypes(); }, {0, 1, 2, 3, 4, 5}, 6, true},
        {[&] { types.reset(); }, {}, 0, true},
        {[&] { filter.selectAllTypes(); }, {}, 0, false},
    };
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(step++);
        // Emptied before the action, so signals from earlier steps do not count for this one.
        changes.clear();
        s.action();
        EXPECT_EQ(filter.selectedTypes(), s.selected);
        EXPECT_EQ(filter.count(), s.shown);
        // Tests whether the signal came at all, not how many times.
        EXPECT_EQ(changes.size() > 0, s.emitted);
    }
    // The filter must have dropped its pointer when the types were destroyed.
    EXPECT_EQ(filter.possibleTypes(), nullptr);
}
