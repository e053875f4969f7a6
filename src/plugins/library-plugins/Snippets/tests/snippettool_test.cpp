// The snippet tool's plug-in, beside the snippets plug-in (both loaded by the plug-in manager,
// compiled in here as static plug-ins): a snippet runs only where the document allows scripts,
// keeps the IOs that the document's links name until it claims them, and, on a real network (the
// editor's agent and an agent of the library's test peers on the loopback device of a network
// namespace of this suite), a built-in and a user snippet dragged from the snippets panel onto a
// system view carry the agent's values through their code back to the agent, show their logs, and
// follow code edits and undo.
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QtPlugin>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "arbeloframework_test_support.h"
#include "contrast_test_support.h"
#include "global/arbeloenums.h"
#include "ui/misc/uisettings.h"
#include "document/format/systemdocumentfile.h"
#include "document/scriptpermission.h"
#include "document/system/library.h"
#include "document/system/snippet.h"
#include "document/system/systemview.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewclassinstance.h"
#include "document/system/systemviewlink.h"
#include "document/system/systemviewtoolinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "systemview/systemviewmanager.h"
#include "documentedits_test_support.h"
#include "global/reservedagentandtoolfamilies.h"
#include "network_test_support.h"
#include "plugins/pluginmanager.h"
#include "snippets.h"
#include "snippets_test_support.h"
#include "snippettool.h"
#include "ui_test_support.h"
#include "undoredo/undoredo.h"
#include "window/ui_window_test_support.h"
#include "systemview/systemviewscenestate.h"

Q_IMPORT_PLUGIN(SnippetsPlugin)
Q_IMPORT_PLUGIN(SnippetToolFilePlugin)

using ArbeloFrameworkTest::waitUntil;

namespace {

// The plug-ins of the program: the snippets plug-in compiled in, found by the plug-in manager.
void loadPlugins()
{
    UiTest::registeredEngine();
    // The test entry loaded the plug-ins compiled in, as the editor does at start.
    ASSERT_NE(PluginManager::instance()->getSystemViewToolPlugin(ReservedAgentAndToolFamilies::SNIPPET), nullptr)
        << "the snippets plug-in brought no snippet tool";
}

SnippetToolController* controllerOf(SystemViewBaseInstance* instance)
{
    auto* tool = qobject_cast<SystemViewToolInstance*>(instance);
    return tool ? qobject_cast<SnippetToolController*>(tool->controller()) : nullptr;
}

QStringList logOf(SnippetToolController* controller)
{
    QStringList lines;
    for (SnippetEngineLog* log : controller->runner()->logs())
        lines << log->content();
    return lines;
}

// A log of one or more lines, each the one expected (a value written again gives it again).
bool onlyLines(const QStringList& log, const QString& line)
{
    return !log.isEmpty() && std::all_of(log.cbegin(), log.cend(), [&](const QString& each) { return each == line; });
}

// Names and value types of the instance's IOs, inputs first, each marked with whether a run
// claimed it.
QStringList iosOf(SnippetToolController* controller)
{
    QStringList ios;
    for (SystemViewIO* io : controller->inputs() + controller->outputs())
        ios << QStringLiteral("%1 %2 %3%4")
                   .arg(io->isInput() ? "in" : "out", io->name(), IOValueType::instance()->enumToString(io->valueType()),
                        io->isInRunningInstance() ? "" : " (unclaimed)");
    return ios;
}

const char* const DOUBLING = R"(let x = Omb.createInput("x", IOValueType.INTEGER);
let y = Omb.createOutput("y", IOValueType.INTEGER);
x.written.connect(function() {
    log("got", x.currentValue);
    y.write(x.currentValue * 2);
});
)";

} // namespace

// --- Where scripts may run ----------------------------------------------------------------------

class SnippetTool : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { loadPlugins(); }

    void SetUp() override
    {
        handler->clearCurrentDocument();
        handler->setdocument(handler->createEmptySystemDocument());
        view = handler->document()->currentSystemView();
        mine = handler->document()->library()->getSnippet(handler->createEmptySnippet(QStringLiteral("mine")));
        ASSERT_TRUE(view && mine);
        handler->updateSnippetCode(mine, QString::fromLatin1(DOUBLING));
        UndoRedo::instance()->clear();
    }
    void TearDown() override
    {
        UndoRedo::instance()->clear();
        handler->clearCurrentDocument();
    }

    SystemViewToolInstance* toolFor(Snippet* snippet, QPointF at = {10, 10})
    {
        const QString uuid = handler->createInstanceFromToolUuid(view, nullptr, at, false, ReservedAgentAndToolFamilies::SNIPPET,
                                                                 {{Snippet::DATA_KEY_SNIPPET, snippet->uuid()}});
        return qobject_cast<SystemViewToolInstance*>(view->getInstanceByUuid(uuid));
    }

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemView* view = nullptr;
    Snippet* mine = nullptr;
};

TEST_F(SnippetTool, RunsOnlyWhereTheDocumentAllowsScripts)
{
    // Not allowed: nothing runs, the log says why (once the code that made the tool has returned).
    SnippetToolController* tool = controllerOf(toolFor(mine));
    ASSERT_TRUE(tool);
    EXPECT_FALSE(tool->isRunning());
    EXPECT_TRUE(waitUntil([&] { return logOf(tool) == QStringList{SnippetToolController::refusedText()}; }))
        << logOf(tool).join('\n').toStdString();
    EXPECT_TRUE(iosOf(tool).isEmpty());

    // Allowed: the code runs once control is back in the event loop, and makes its IOs.
    ScriptPermission::setAllowed(handler->document(), true);
    ASSERT_TRUE(waitUntil([&] { return tool->isRunning(); }));
    EXPECT_TRUE(tool->succeeded());
    EXPECT_EQ(iosOf(tool), QStringList({"in x INTEGER", "out y INTEGER"}));
    tool->inputs().first()->write(21, SystemViewBaseIO::NO_TIMESTAMP);
    EXPECT_EQ(tool->outputs().first()->currentValue().toInt(), 42);
    EXPECT_EQ(logOf(tool), QStringList{"[line 4] got 21"});

    // Taken back (a peer imported scripts): the code stops, the IOs stay.
    ScriptPermission::setAllowed(handler->document(), false);
    ASSERT_TRUE(waitUntil([&] { return !tool->isRunning(); }));
    EXPECT_TRUE(waitUntil([&] { return logOf(tool) == QStringList{SnippetToolController::refusedText()}; }))
        << logOf(tool).join('\n').toStdString();
    EXPECT_EQ(tool->runner()->currentEngine(), nullptr);
    tool->inputs().first()->write(5, SystemViewBaseIO::NO_TIMESTAMP);
    EXPECT_EQ(tool->outputs().first()->currentValue().toInt(), 42) << "a stopped snippet still reacts";
}

// A document read from its file is allowed once read, as the editor allows a document it opens:
// its snippets run, and neither the editor's log nor the snippet's says that they were refused.
TEST_F(SnippetTool, ADocumentReadThenAllowedRunsItsSnippetsWithoutARefusal)
{
    ScriptPermission::setAllowed(handler->document(), true);
    ASSERT_TRUE(toolFor(mine));
    const QJsonDocument saved = SystemDocumentFile::toJson(handler->document());
    static QStringList s_said;
    s_said.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        s_said << text;
    });
    // (The editor's open: read, shown, allowed, in one go.)
    QList<JsonDocumentError> errors;
    SystemDocument* read = SystemDocumentFile::fromJson(saved, errors, QString());
    ASSERT_NE(read, nullptr);
    handler->clearCurrentDocument();
    handler->setdocument(read);
    ScriptPermission::setAllowed(read, true);
    view = read->currentSystemView();
    SnippetToolController* tool = view && !view->rootInstance()->instances().isEmpty()
                                      ? controllerOf(view->rootInstance()->instances().constFirst())
                                      : nullptr;
    const bool running = tool && waitUntil([&] { return tool->isRunning(); });
    waitUntil([] { return false; }, 200);
    qInstallMessageHandler(previous);
    ASSERT_TRUE(running) << s_said.join('\n').toStdString();
    EXPECT_TRUE(tool->succeeded());
    tool->inputs().first()->write(4, SystemViewBaseIO::NO_TIMESTAMP);
    EXPECT_EQ(tool->outputs().first()->currentValue().toInt(), 8);
    EXPECT_FALSE(s_said.join('\n').contains(QStringLiteral("Refused to run the snippet"))) << s_said.join('\n').toStdString();
    EXPECT_FALSE(logOf(tool).contains(SnippetToolController::refusedText()));
}

// A document replaced by another (opened, new): the code of its snippets stops with it, its timers
// too, whatever the undo stack keeps of it.
TEST_F(SnippetTool, TheCodeStopsWhenItsDocumentIsReplaced)
{
    ScriptPermission::setAllowed(handler->document(), true);
    handler->updateSnippetCode(mine, QStringLiteral("let y = Omb.createOutput(\"y\", IOValueType.INTEGER);\n"
                                                    "setInterval(function() { y.write(77); log(\"tick\"); }, 20);\n"));
    SnippetToolController* tool = controllerOf(toolFor(mine));
    ASSERT_TRUE(tool);
    ASSERT_TRUE(waitUntil([&] { return tool->isRunning() && logOf(tool).contains(QStringLiteral("[line 2] tick")); }));
    QPointer<SnippetEngine> runner = tool->runner();
    int ticks = 0;
    // (the ticks counted on the engine's log)
    QObject::connect(runner.data(), &SnippetEngine::logsUpdated, [&ticks] { ++ticks; });
    handler->clearCurrentDocument();
    handler->setdocument(handler->createEmptySystemDocument());
    ScriptPermission::setAllowed(handler->document(), true);
    view = handler->document()->currentSystemView();
    const int atReplacement = ticks;
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(runner.isNull() || runner->currentEngine() == nullptr) << "the engine of the replaced document lives on";
    EXPECT_EQ(ticks, atReplacement) << "its timer still runs";
}

// Deleting a snippet deletes the tools that run it with their links; one undo brings them back,
// running, their links on the IOs the code makes again.
TEST_F(SnippetTool, DeletingTheSnippetTakesItsToolsAndUndoBringsThemBackRunning)
{
    ScriptPermission::setAllowed(handler->document(), true);
    SystemViewToolInstance* source = toolFor(mine, {10, 10});
    SystemViewToolInstance* destination = toolFor(mine, {400, 10});
    handler->createLink(source, controllerOf(source)->getOutput(QStringLiteral("y"), false), destination,
                        controllerOf(destination)->getInput(QStringLiteral("x")));
    const QJsonObject before = DocumentEditsTest::documentJson(handler->document());
    UndoRedo::instance()->clear();
    const QString uuid = mine->uuid();
    const QString sourceUuid = source->uuid();

    handler->deleteSnippet(mine);
    EXPECT_FALSE(handler->document()->library()->getSnippet(uuid));
    EXPECT_TRUE(view->links().isEmpty());
    EXPECT_FALSE(view->getInstanceByUuid(sourceUuid));
    EXPECT_TRUE(view->getAllInstancesOfTool(ReservedAgentAndToolFamilies::SNIPPET).isEmpty());
    UndoRedo::instance()->undo();
    EXPECT_EQ(DocumentEditsTest::documentJson(handler->document()), before);
    Snippet* back = handler->document()->library()->getSnippet(uuid);
    ASSERT_TRUE(back);
    ASSERT_EQ(view->links().size(), 1);
    SystemViewLink* link = view->links().first();
    SnippetToolController* first = controllerOf(link->source());
    SnippetToolController* second = controllerOf(link->destination());
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->isRunning() && second->isRunning());
    EXPECT_EQ(first->snippet(), back);
    EXPECT_EQ(iosOf(first), QStringList({"in x INTEGER", "out y INTEGER"}));
    first->getInput(QStringLiteral("x"))->write(5, SystemViewBaseIO::NO_TIMESTAMP);
    EXPECT_EQ(second->getOutput(QStringLiteral("y"), false)->currentValue().toInt(), 20);
    EXPECT_EQ(logOf(second), QStringList{"[line 4] got 10"});
}

// A document read while its scripts are not allowed keeps the links on its snippet tools' IOs; the
// first allowed run claims them with their types.
TEST_F(SnippetTool, LinksOfADocumentReadBeforeItsScriptsRunAreKept)
{
    ScriptPermission::setAllowed(handler->document(), true);
    SystemViewToolInstance* source = toolFor(mine, {10, 10});
    SystemViewToolInstance* destination = toolFor(mine, {400, 10});
    ASSERT_TRUE(controllerOf(source)->isRunning() && controllerOf(destination)->isRunning());
    handler->createLink(source, controllerOf(source)->getOutput(QStringLiteral("y"), false), destination,
                        controllerOf(destination)->getInput(QStringLiteral("x")));
    ASSERT_EQ(view->links().size(), 1);
    const QJsonDocument saved = SystemDocumentFile::toJson(handler->document());
    const QString mineUuid = mine->uuid();

    QList<JsonDocumentError> errors;
    SystemDocument* read = SystemDocumentFile::fromJson(saved, errors, QString());
    ASSERT_TRUE(read);
    EXPECT_TRUE(errors.isEmpty()) << (errors.isEmpty() ? "" : errors.first().message().toStdString());
    handler->setdocument(read);
    view = read->currentSystemView();
    ASSERT_EQ(view->links().size(), 1) << "the link on the snippet tools' IOs was lost";
    QList<SnippetToolController*> tools;
    for (SystemViewToolInstance* instance : view->getAllInstancesOfSnippet(read->library()->getSnippet(mineUuid)))
        tools << controllerOf(instance);
    ASSERT_EQ(tools.size(), 2);
    for (SnippetToolController* tool : tools)
        EXPECT_FALSE(tool->isRunning());
    ScriptPermission::setAllowed(read, true);
    ASSERT_TRUE(waitUntil([&] { return tools.first()->isRunning() && tools.last()->isRunning(); }));
    for (SnippetToolController* tool : tools)
        EXPECT_EQ(iosOf(tool), QStringList({"in x INTEGER", "out y INTEGER"}));
    SystemViewLink* link = view->links().first();
    EXPECT_EQ(link->sourceIO()->name(), QStringLiteral("y"));
    EXPECT_EQ(link->sourceIO()->valueType(), IOValueType::INTEGER);
    // And values go through it.
    controllerOf(link->source())->getInput(QStringLiteral("x"))->write(3, SystemViewBaseIO::NO_TIMESTAMP);
    EXPECT_EQ(controllerOf(link->destination())->getOutput(QStringLiteral("y"), false)->currentValue().toInt(), 12);
}

// --- On the network, in the system view's window -----------------------------------------------

namespace {

// The editor's agent and the library's publication test peer (output "out" and input "in",
// integers; "write <n>" sets the output; each value its input receives is printed) in a network
// namespace of this suite, left at its end.
class SnippetToolOnNetwork : public NetworkTest::OwnNetworkEditorTest
{
protected:
    static void SetUpTestSuite()
    {
        loadPlugins();
        OwnNetworkEditorTest::SetUpTestSuite();
    }
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "the window tests run under their own X server (ctest)";
        LoopbackEditorTest::SetUp();
        handler->clearCurrentDocument();
        SystemDocument* document = handler->createEmptySystemDocument();
        ScriptPermission::setAllowed(document, true);
        handler->setdocument(document);
        view = document->currentSystemView();
        mine = document->library()->getSnippet(handler->createEmptySnippet(QStringLiteral("mine")));
        add = document->library()->getSnippet(QStringLiteral("com.ruvidevi.arbelo.snippets.add"));
        ASSERT_TRUE(view && mine && add);
        handler->updateSnippetCode(mine, QString::fromLatin1(DOUBLING));
        UndoRedo::instance()->clear();
        connectEditor();
    }
    void TearDown() override
    {
        peer.stop();
        LoopbackEditorTest::TearDown();
        UndoRedo::instance()->clear();
        handler->clearCurrentDocument();
    }

    // Runs the GUI thread's event loop until the peer printed a line matching the pattern.
    bool peerSays(const std::string& pattern, int timeoutMs = 10000)
    {
        return waitUntil([&] { return peer.count(pattern) > 0; }, timeoutMs);
    }

    // Writes the peer's output until the peer printed a line matching each pattern: a value
    // published before the subscriptions that new links (or a new run's outputs) ask for have
    // reached the publisher is lost, and on a busy machine they take their time.
    bool writeUntilPeerSays(int value, std::initializer_list<std::string> patterns)
    {
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            peer.writeLine("write " + std::to_string(value));
            if (waitUntil([&] {
                    return std::all_of(patterns.begin(), patterns.end(),
                                       [&](const std::string& pattern) { return peer.count(pattern) > 0; });
                }, 3000))
                return true;
        }
        return false;
    }

    // The peer's agent as the editor shows it, with its output "out" and its input "in".
    bool waitForPeersAgent()
    {
        return waitUntil([&] {
            agent = view->getAgentByName(QStringLiteral("pub"));
            agentOut = agent ? agent->getIO(SystemViewIOSubType::OUTPUT, QStringLiteral("out"), false) : nullptr;
            agentIn = agent ? agent->getIO(SystemViewIOSubType::INPUT, QStringLiteral("in"), false) : nullptr;
            return agentOut && agentIn;
        }, 15000);
    }

    // The snippets panel beside the system view, as the editor's windows show them.
    std::unique_ptr<QObject> showPanelBesideView(QQuickView& window, LibraryEditor& editor, UiTest::QmlFiles& files)
    {
        return SnippetsTest::showPanelWindow(window, editor, files, R"(
import QtQuick
import Arbelo.SystemView 1.0
Rectangle {
    id: root
    width: 1100
    height: 640
    color: "#1c1d26"
    property var editor: null
    Loader {
        width: 300
        height: parent.height
        Component.onCompleted: setSource("qrc:/qml/Snippets/LeftSideItem.qml", { libraryEditor: root.editor })
    }
    ZoomableSystemView {
        objectName: "view"
        x: 310
        width: parent.width - 310
        height: parent.height
        focus: true
        systemView: SystemViewManager.currentSystemView
    }
}
)");
    }

    // The peer started and its agent seen, the panel shown beside the view: `count` free points of
    // the view's background (fewer when something failed, which the test is told of).
    QList<QPoint> startPeerAndShowPanel(QQuickView& window, LibraryEditor& editor, UiTest::QmlFiles& files,
                                        std::unique_ptr<QObject>& fonts, int count)
    {
        peer.start(PUBLICATION_PEER_PATH, {"pub", "lo", std::to_string(s_port)});
        if (!waitForPeersAgent()) {
            ADD_FAILURE() << "the peer's agent was not seen";
            return {};
        }
        UndoRedo::instance()->clear();
        fonts = showPanelBesideView(window, editor, files);
        if (window.status() != QQuickView::Ready) {
            ADD_FAILURE() << "the panel and the view are not shown";
            return {};
        }
        return freeDropPoints(window, count);
    }

    // Points of the view's free background beside the agents (the peer's and the editor's own, at
    // the view's random initial position), where a snippet is dropped as a person drops it, not into
    // one of them (that would make it its child); fewer than `count` when there is no room.
    QList<QPoint> freeDropPoints(QQuickView& window, int count)
    {
        QList<QPoint> drops;
        // (Once the view stands still: it may fit itself to the agents found, a moment later on a
        // loaded machine, and the points would then lie elsewhere.)
        SystemViewManager* manager = SystemViewManager::instance();
        QRectF shown;
        int stillFor = 0;
        if (!waitUntil([&] {
                QTest::qWait(60);
                const QRectF now = manager->sceneViewport();
                stillFor = !SystemViewSceneState::instance()->animating() && now == shown ? stillFor + 1 : 0;
                shown = now;
                return stillFor >= 5;
            }, 15000))
            return drops;
        QList<QRectF> taken;
        if (!waitUntil([&] {
                taken.clear();
                for (SystemViewBaseInstance* instance : view->rootInstance()->instances()) {
                    QQuickItem* look = SnippetsTest::findItem(window.rootObject(), [&](QQuickItem* item) {
                        return item->objectName() == QStringLiteral("instanceLook")
                               && item->property("instance").value<QObject*>() == instance && item->isVisible();
                    });
                    if (!look)
                        return false;
                    taken << look->mapRectToScene(QRectF(0, 0, look->width(), look->height())).adjusted(-40, -40, 40, 40);
                }
                return !taken.isEmpty();
            }))
            return drops;
        for (const QPoint point : {QPoint(780, 30), QPoint(780, 420), QPoint(400, 30), QPoint(400, 600), QPoint(1040, 600),
                                   QPoint(1040, 30)}) {
            if (drops.size() < count
                && std::none_of(taken.cbegin(), taken.cend(), [&](const QRectF& area) { return area.contains(point); }))
                drops.append(point);
        }
        return drops;
    }

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    SystemView* view = nullptr;
    Snippet* mine = nullptr;
    Snippet* add = nullptr;
    SystemViewClassInstance* agent = nullptr;
    SystemViewBaseIO* agentOut = nullptr;
    SystemViewBaseIO* agentIn = nullptr;
    NetworkTest::PeerProgram peer;
};

} // namespace

TEST_F(SnippetToolOnNetwork, SnippetsDroppedOnAViewCarryAnAgentsValuesThroughTheirCode)
{
    LibraryEditor editor;
    QQuickView window;
    UiTest::QmlFiles files;
    std::unique_ptr<QObject> fonts;
    const QList<QPoint> drops = startPeerAndShowPanel(window, editor, files, fonts, 2);
    ASSERT_EQ(drops.size(), 2) << "no free background beside the agents";

    // Each row dragged with the mouse onto the view makes an instance running its snippet.
    EXPECT_TRUE(SnippetsTest::dragRow(window, QStringLiteral("snippetRow_Add"), drops.at(0)));
    EXPECT_TRUE(SnippetsTest::dragRow(window, QStringLiteral("snippetRow_mine"), drops.at(1)));
    ASSERT_EQ(view->getAllInstancesOfSnippet(add).size(), 1);
    ASSERT_EQ(view->getAllInstancesOfSnippet(mine).size(), 1);
    SystemViewToolInstance* addTool = view->getAllInstancesOfSnippet(add).first();
    SystemViewToolInstance* mineTool = view->getAllInstancesOfSnippet(mine).first();
    EXPECT_EQ(addTool->parentGroup(), view->rootInstance()) << "the drop landed in an instance";
    EXPECT_EQ(mineTool->parentGroup(), view->rootInstance()) << "the drop landed in an instance";
    SnippetToolController* adding = controllerOf(addTool);
    SnippetToolController* doubling = controllerOf(mineTool);
    ASSERT_TRUE(adding && doubling);
    EXPECT_TRUE(adding->isRunning() && adding->succeeded());
    EXPECT_EQ(iosOf(adding), QStringList({"in a DOUBLE", "in b DOUBLE", "out sum DOUBLE"}));
    EXPECT_EQ(iosOf(doubling), QStringList({"in x INTEGER", "out y INTEGER"}));

    // The agent's output into both snippets, their outputs back into the agent's input.
    handler->createLink(agent, agentOut, addTool, adding->getInput(QStringLiteral("a")));
    handler->createLink(addTool, adding->getOutput(QStringLiteral("sum"), false), agent, agentIn);
    handler->createLink(agent, agentOut, mineTool, doubling->getInput(QStringLiteral("x")));
    handler->createLink(mineTool, doubling->getOutput(QStringLiteral("y"), false), agent, agentIn);
    ASSERT_EQ(view->getLinksForInstance(addTool).size(), 2);
    ASSERT_EQ(view->getLinksForInstance(mineTool).size(), 2);

    // A value of the agent: 5 + 0 from the built-in snippet, 5 * 2 from the user's.
    EXPECT_TRUE(writeUntilPeerSays(5, {"^INPUT pub in 5$", "^INPUT pub in 10$"})) << peer.dump();
    EXPECT_TRUE(onlyLines(logOf(doubling), "[line 4] got 5")) << logOf(doubling).join('\n').toStdString();

    // The log shown in the instance's item on the view.
    QQuickItem* shownLine = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        shownLine = SnippetsTest::findItem(window.rootObject(), [](QQuickItem* item) {
            return item->property("text").toString() == QStringLiteral("[line 4] got 5") && item->isVisible();
        });
        return shownLine != nullptr;
    })) << "the log line is not shown";
    QTest::qWait(200);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("snippet-tools-running"));
    // The log reads in both themes: a light box on the light theme, its lines readable on it.
    {
        const struct Guard {
            ~Guard() { UISettings::instance()->settheme(ApplicationTheme::DARK); }
        } backToDark;
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(dark ? "dark" : "light");
            UISettings::instance()->settheme(dark ? ApplicationTheme::DARK : ApplicationTheme::LIGHT);
            QTest::qWait(200);
            const QImage image = window.grabWindow();
            UiTest::saveScreenshot(image, QLatin1String(dark ? "snippet-log-dark" : "snippet-log-light"));
            QQuickItem* box = shownLine->parentItem();
            while (box && box->objectName() != QStringLiteral("snippetLog"))
                box = box->parentItem();
            ASSERT_TRUE(box);
            const QColor fill = image.pixelColor((box->mapToScene(QPointF(2, box->height() - 2)) * image.devicePixelRatio()).toPoint());
            EXPECT_EQ(fill.lightness() > 128, !dark) << fill.name().toStdString();
            const QRectF line = shownLine->mapRectToScene(QRectF(0, 0, shownLine->property("contentWidth").toDouble(), shownLine->height()));
            EXPECT_GE(ContrastTest::contrast(image, line.toAlignedRect()), 4.5);
        }
    }

    // Selected with a click, the user's snippet tool offers to open its snippet in the library.
    QQuickItem* title = SnippetsTest::findItem(window.rootObject(), [&](QQuickItem* item) {
        return item->objectName() == QStringLiteral("instanceLook") && item->property("instance").value<QObject*>() == mineTool;
    });
    ASSERT_TRUE(title);
    QTest::mouseClick(&window, Qt::LeftButton, {}, title->mapToScene(QPointF(60, 12)).toPoint());
    ASSERT_TRUE(waitUntil([&] { return mineTool->selected(); })) << "the click did not select the snippet tool";
    QQuickItem* libraryButton = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        libraryButton = SnippetsTest::findItem(window.rootObject(), [](QQuickItem* item) {
            return item->objectName() == QStringLiteral("libraryButton") && item->isVisible();
        });
        return libraryButton != nullptr;
    })) << "no library button over the selected snippet tool";
    QTest::qWait(200);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("snippet-tool-selected"));

    // The code edited (as "Save & Apply" stores it): run again, the links of the IOs it keeps
    // kept, one undo step.
    const int beforeEdit = UndoRedo::instance()->count();
    QString tripling = QString::fromLatin1(DOUBLING).replace(QStringLiteral("* 2"), QStringLiteral("* 3"));
    handler->updateSnippetCode(mine, tripling);
    EXPECT_EQ(UndoRedo::instance()->count(), beforeEdit + 1);
    EXPECT_TRUE(logOf(doubling).isEmpty()) << "a new run starts a new log";
    EXPECT_EQ(view->getLinksForInstance(mineTool).size(), 2);
    EXPECT_TRUE(writeUntilPeerSays(4, {"^INPUT pub in 12$", "^INPUT pub in 4$"})) << peer.dump();
    EXPECT_TRUE(onlyLines(logOf(doubling), "[line 4] got 4")) << logOf(doubling).join('\n').toStdString();

    // An edit that renames the output: the IO goes with its link; a code error is logged.
    handler->updateSnippetCode(mine, tripling.replace(QStringLiteral("\"y\""), QStringLiteral("\"z\""))
                                         + QStringLiteral("undefinedFunction();\n"));
    EXPECT_EQ(iosOf(doubling), QStringList({"in x INTEGER", "out z INTEGER"}));
    EXPECT_EQ(view->getLinksForInstance(mineTool).size(), 1);
    EXPECT_FALSE(doubling->succeeded());
    ASSERT_FALSE(logOf(doubling).isEmpty());
    EXPECT_TRUE(logOf(doubling).first().startsWith(QStringLiteral("[line 7] ReferenceError: undefinedFunction is not defined")))
        << logOf(doubling).join('\n').toStdString();
    QTest::qWait(200);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("snippet-tool-failed"));

    // Undo: the tripling code with its output and its link back, and running.
    UndoRedo::instance()->undo();
    EXPECT_EQ(mine->code(), QString::fromLatin1(DOUBLING).replace(QStringLiteral("* 2"), QStringLiteral("* 3")));
    EXPECT_EQ(iosOf(doubling), QStringList({"in x INTEGER", "out y INTEGER"}));
    EXPECT_EQ(view->getLinksForInstance(mineTool).size(), 2);
    EXPECT_TRUE(doubling->succeeded());
    EXPECT_TRUE(writeUntilPeerSays(6, {"^INPUT pub in 18$"})) << peer.dump();

    // Undone down to before the drops: no snippet tool left in the view.
    while (UndoRedo::instance()->canUndo())
        UndoRedo::instance()->undo();
    EXPECT_TRUE(view->getAllInstancesOfSnippet(add).isEmpty());
    EXPECT_TRUE(view->getAllInstancesOfSnippet(mine).isEmpty());
    EXPECT_TRUE(view->getLinksForInstance(agent).isEmpty());
}

namespace {

// The code of the README's snippet recipe (its "js" block), empty when the README has none.
QString readmeSnippet()
{
    QFile readme(QStringLiteral(README_PATH));
    if (!readme.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QStringList code;
    bool inBlock = false;
    for (const QString& line : QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!inBlock && trimmed == QStringLiteral("```js")) {
            inBlock = true;
        } else if (inBlock && trimmed == QStringLiteral("```")) {
            break;
        } else if (inBlock) {
            code << trimmed;
        }
    }
    return inBlock ? code.join(QLatin1Char('\n')) + QLatin1Char('\n') : QString();
}

} // namespace

// The README's snippet, dragged onto the view as the README says and its output linked to an
// agent's input: the agent receives what the code writes, one value after another.
TEST_F(SnippetToolOnNetwork, TheReadmesSnippetWritesIntoTheAgentItIsLinkedTo)
{
    const QString code = readmeSnippet();
    ASSERT_FALSE(code.isEmpty()) << "no snippet in the README";
    Snippet* readme = handler->document()->library()->getSnippet(handler->createEmptySnippet(QStringLiteral("readme")));
    ASSERT_NE(readme, nullptr);
    handler->updateSnippetCode(readme, code);
    LibraryEditor editor;
    QQuickView window;
    UiTest::QmlFiles files;
    std::unique_ptr<QObject> fonts;
    const QList<QPoint> drops = startPeerAndShowPanel(window, editor, files, fonts, 1);
    ASSERT_EQ(drops.size(), 1) << "no free background beside the agents";
    EXPECT_TRUE(SnippetsTest::dragRow(window, QStringLiteral("snippetRow_readme"), drops.first()));
    ASSERT_EQ(view->getAllInstancesOfSnippet(readme).size(), 1);
    SystemViewToolInstance* tool = view->getAllInstancesOfSnippet(readme).first();
    SnippetToolController* running = controllerOf(tool);
    ASSERT_TRUE(running && running->isRunning() && running->succeeded()) << logOf(running).join('\n').toStdString();
    ASSERT_EQ(iosOf(running).size(), 1) << iosOf(running).join(", ").toStdString();
    SystemViewBaseIO* output = running->outputs().value(0);
    ASSERT_TRUE(output && output->valueType() == IOValueType::INTEGER);

    handler->createLink(tool, output, agent, agentIn);
    ASSERT_EQ(view->getLinksForInstance(tool).size(), 1);
    // Two values that follow each other (the first ones may go before the peer has subscribed).
    int first = 0;
    EXPECT_TRUE(waitUntil([&] {
        for (int n = 1; n < 60 && first == 0; ++n) {
            if (peer.count("^INPUT pub in " + std::to_string(n) + "$") > 0 && peer.count("^INPUT pub in " + std::to_string(n + 1) + "$") > 0)
                first = n;
        }
        return first > 0;
    }, 15000)) << peer.dump();
    QTest::qWait(200);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("snippet-tool-readme"));
}
