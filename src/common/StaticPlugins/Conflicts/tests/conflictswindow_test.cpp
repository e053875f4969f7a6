// The conflicts window as a person uses it: a real agent process announces a definition on the
// loopback device of the test's own network namespace; the window lists how it differs from the
// library class; ticks are clicked, the differences applied as one undo step and undone.
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sched.h>
#include <unistd.h>

#include "Conflicts/conflicts_plugin.h"
#include "Conflicts/conflictsmodule.h"
#include "OmbClass/ombclass.h"
#include "arbeloframework_test_support.h"
#include "document/system/encounteredagentsonhost.h"
#include "document/system/library.h"
#include "document/system/runningagentinfo.h"
#include "document/system/systemviewclassinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/reservedagentandtoolfamilies.h"
#include "loopback_ports.h"
#include "plugins/arbelomodulewindows.h"
#include "plugins/pluginmanager.h"
#include "ruvidevi.h"
#include "undoredo/undoredo.h"
#include "window/ui_window_test_support.h"

namespace {

// The agent's definition: descriptions, a constraint and a service description that differ from
// the class's.
const char* AGENT_DEFINITION = R"({"definition": {
    "name": "pump", "class": "Pump", "version": "1",
    "inputs": [{"name": "speed", "type": "DOUBLE", "constraint": "[0.5, 100.0]",
                "description": "rotation speed of the pump in rpm"},
               {"name": "on", "type": "BOOL"}],
    "outputs": [{"name": "flow", "type": "INTEGER", "constraint": "max 40", "description": "litres per minute"}],
    "services": [{"name": "reset", "description": "restarts the pump from zero"}]}})";

const char* CLASS_DEFINITION = R"({"class": "Pump", "version": "1",
    "inputs": [{"name": "speed", "type": "DOUBLE", "constraint": "min 5",
                "description": "<html><body><p>speed of the pump</p></body></html>"},
               {"name": "on", "type": "BOOL"}],
    "outputs": [{"name": "flow", "type": "INTEGER", "constraint": "max 40",
                 "description": "<html><body><p>litres per minute</p></body></html>"}],
    "services": [{"name": "reset", "description": "<html><body><p>restarts the pump</p></body></html>"}]})";

struct Announced {
    QMutex mutex;
    QString uuid;
    QByteArray definition;
};
Announced announced;

void onAgentEvent(omb_agent_event_t event, const char* uuid, const char* name, const void* data, void*)
{
    if ((event != OMB_AGENT_ENTERED && event != OMB_AGENT_UPDATED_DEFINITION) || !data || !name
        || QByteArray(name) != "pump")
        return;
    QMutexLocker lock(&announced.mutex);
    announced.uuid = QString::fromUtf8(uuid);
    announced.definition = QByteArray(static_cast<const char*>(data));
}

QImage grab(QQuickWindow* window)
{
    QTest::qWait(100);
    return window->grabWindow();
}

// The items of the window with this object name, in the order they appear from the top.
QList<QQuickItem*> itemsNamed(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->objectName() == name && item->isVisible())
            found.append(item);
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(root);
    std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    return found;
}

QPoint centre(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

class ConflictsWindow : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Only the loopback device of a namespace of the test's own (when allowed).
        if (unshare(CLONE_NEWNET) == 0) {
            EXPECT_EQ(std::system("ip link set lo up"), 0);
        }
        port = unsigned(ruvidevi_test::nextFreePort());
        omb_agent_set_name("editor_under_test");
        omb_observe_agent_events(&onAgentEvent, nullptr);
        ASSERT_EQ(omb_start_with_device("lo", port), OMB_SUCCESS);
        // The built-in library windows, which "Open in Library" opens.
        PluginManager::instance()->initPlugins();
        PluginManager::instance()->loadPlugins();
    }
    static void TearDownTestSuite() { omb_stop(); }

    void TearDown() override
    {
        if (agent.state() != QProcess::NotRunning) {
            agent.closeWriteChannel();
            if (!agent.waitForFinished(10000))
                agent.kill();
        }
        UndoRedo::instance()->clear();
        SystemDocumentHandler::instance()->clearCurrentDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Starts the agent process with that definition and returns its uuid and announced definition.
    QPair<QString, QJsonObject> startAgent(const QByteArray& agentDefinition = AGENT_DEFINITION)
    {
        {
            QMutexLocker lock(&announced.mutex);
            announced.uuid.clear();
            announced.definition.clear();
        }
        QFile file(folder.filePath("pump.json"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(agentDefinition);
        file.close();
        agent.start(QStringLiteral(ARBELOFRAMEWORK_TEST_DEFINITION_AGENT_PATH), {QString::number(port), file.fileName()});
        EXPECT_TRUE(agent.waitForStarted(10000));
        QPair<QString, QByteArray> received;
        EXPECT_TRUE(ArbeloFrameworkTest::waitUntil(
            [&] {
                QMutexLocker lock(&announced.mutex);
                received = {announced.uuid, announced.definition};
                return !received.second.isEmpty();
            },
            30000));
        return {received.first, QJsonDocument::fromJson(received.second).object().value("definition").toObject()};
    }

    static inline unsigned port = 0;
    QTemporaryDir folder;
    QProcess agent;
};

QJsonObject classJson(Class* systemClass)
{
    return systemClass->exportToJsonObject();
}

// The conflicts window opened by the plug-in on the instance and its running agent, shown and
// exposed; null when it did not open.
QPointer<ArbeloModuleQuickWindow> openReport(ConflictsPlugin& plugin, SystemViewClassInstance* instance,
                                             RunningAgentInfo* running)
{
    UiTest::registeredEngine();
    plugin.openWith(instance, {QVariant::fromValue<QObject*>(running)});
    auto* view = plugin.instances().size() == 1 ? qobject_cast<ArbeloModuleQuickViewInstance*>(plugin.instances().first())
                                                : nullptr;
    QPointer<ArbeloModuleQuickWindow> window = view ? view->window() : nullptr;
    return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

} // namespace

TEST_F(ConflictsWindow, TickedConflictsAreAppliedAsOneStepAndUndone)
{
    const auto [agentUuid, definition] = startAgent();
    ASSERT_FALSE(agentUuid.isEmpty());
    ASSERT_TRUE(definition.contains("inputs")) << QJsonDocument(definition).toJson().toStdString();

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->clearCurrentDocument();
    SystemDocument* document = handler->createEmptySystemDocument();
    handler->setdocument(document);
    auto* pump = qobject_cast<OmbClass*>(
        handler->createClassWithRuvideviDefinition(QJsonDocument::fromJson(CLASS_DEFINITION).object()));
    ASSERT_TRUE(pump);
    UndoRedo* stack = UndoRedo::instance();
    stack->clear();
    const QJsonObject before = classJson(pump);

    // The instance sees the running agent and computes its conflicts with the class.
    SystemViewClassInstance instance(QStringLiteral("pump-instance"), pump);
    instance.setcolor(SystemDocumentColor::BLUE);
    instance.seticon(SystemDocumentIcon::ICON_3);
    Host* host = document->createHost("127.0.0.1", "localhost");
    // The agent's command line, remembered by the instance from an earlier run, with a secret.
    const QString commandLine = QStringLiteral("/opt/pumps/bin/pump --device lo --cassandra_password hunter2 --port 5670");
    Peer peer(host, "peer", "127.0.0.1:5000", commandLine, "", "", nullptr);
    RunningAgentInfo* running = instance.createRunningAgentInfo(&peer, host, agentUuid, "pump", definition, false);
    instance.getOrCreateEncounteredAgentsOnHost(host)->createEncounteredAgentInfo(commandLine, QString());
    Q_EMIT instance.recomputeConflictsRequest();
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return instance.hasConflicts(); }, 5000));
    const QList<Conflict*> registered = instance.getConflictsForAgent(agentUuid);
    QStringList explanations;
    for (Conflict* conflict : registered)
        explanations.append(conflict->explanation().section('\n', 0, 0));
    EXPECT_EQ(explanations, QStringList({"Inputs speed have different descriptions", "Inputs speed have different constraints",
                                         "Services reset have different descriptions"}));

    UiTest::registeredEngine();
    ConflictsPlugin plugin;
    plugin.openWith(&instance, {QVariant::fromValue<QObject*>(running)});
    ASSERT_EQ(plugin.instances().size(), 1);
    auto* view = qobject_cast<ArbeloModuleQuickViewInstance*>(plugin.instances().first());
    ASSERT_TRUE(view);
    QPointer<ArbeloModuleQuickWindow> window = view->window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* module = qobject_cast<ConflictsModule*>(window->arbeloModule());
    ASSERT_TRUE(module);
    EXPECT_EQ(module->conflictsList().size(), 3);
    EXPECT_FALSE(module->canApplyToLibrary());
    ASSERT_TRUE(module->encounteredAgentInfo());
    EXPECT_EQ(module->encounteredAgentInfo()->commandLine(), commandLine);
    EXPECT_EQ(module->getBlockUrlForConflict(registered.at(0)), ConflictsModule::CONFLICTS_IOA_URL);
    EXPECT_EQ(module->getBlockUrlForConflict(registered.at(2)), ConflictsModule::CONFLICTS_SERVICE_URL);
    QTest::qWait(200);

    QQuickItem* root = window->rootObject();
    ASSERT_TRUE(root);
    QList<QQuickItem*> toggles = itemsNamed(root, "conflictToggle");
    ASSERT_EQ(toggles.size(), 3);
    const QImage opened = grab(window);
    UiTest::saveScreenshot(opened, "conflicts-window-opened");
    // The header shows the instance's colour (blue) and icon, not a fixed mark.
    const QList<QQuickItem*> colorIcon = itemsNamed(root, "instanceColorIcon");
    ASSERT_EQ(colorIcon.size(), 1);
    EXPECT_EQ(colorIcon.first()->property("currentIcon").toInt(), int(SystemDocumentIcon::ICON_3));
    {
        QQuickItem* icon = colorIcon.first()->parentItem();
        const QRect area = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height())).toAlignedRect();
        int blue = 0;
        int white = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = opened.pixelColor(x, y);
                if (qAbs(pixel.red() - 0x46) < 12 && qAbs(pixel.green() - 0x82) < 12 && qAbs(pixel.blue() - 0xe6) < 12)
                    ++blue;
                if (pixel.lightness() > 240)
                    ++white;
            }
        EXPECT_GT(blue, area.width() * area.height() / 5) << "the instance's colour";
        EXPECT_GT(white, 4) << "its icon's glyph";
    }
    QList<QQuickItem*> apply = itemsNamed(root, "applyButton");
    ASSERT_EQ(apply.size(), 1);
    const QColor disabledColour = opened.pixelColor(centre(apply.first()) + QPoint(-80, 0));

    // The remembered command line is shown with its secret masked, and a click copies it so; the
    // instance keeps the whole line for starting the agent.
    const QString masked = QStringLiteral("/opt/pumps/bin/pump --device lo --cassandra_password **** --port 5670");
    QList<QQuickItem*> commandLineArea = itemsNamed(root, "commandLine");
    ASSERT_EQ(commandLineArea.size(), 1);
    QList<QQuickItem*> shownLine = itemsNamed(root, "commandLineText");
    ASSERT_EQ(shownLine.size(), 1);
    EXPECT_EQ(shownLine.first()->property("text").toString(), masked);
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(commandLineArea.first()));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), masked);
    EXPECT_EQ(module->encounteredAgentInfo()->commandLine(), commandLine);

    // Tick the speed description and the service description; tick and untick the constraint.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(toggles.at(0)));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(toggles.at(1)));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(toggles.at(2)));
    EXPECT_EQ(module->countConflictToApply(), 3);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(toggles.at(1)));
    EXPECT_EQ(module->countConflictToApply(), 2);
    EXPECT_TRUE(module->canApplyToLibrary());
    EXPECT_TRUE(registered.at(0)->toBeApplied());
    EXPECT_FALSE(registered.at(1)->toBeApplied());
    const QImage ticked = grab(window);
    UiTest::saveScreenshot(ticked, "conflicts-window-ticked");
    EXPECT_NE(ticked.pixelColor(centre(apply.first()) + QPoint(-80, 0)), disabledColour);

    // The window has no keys of its own: Return and Enter apply nothing, Escape leaves it open.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(window, key);
    QTest::qWait(100);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(module->countConflictToApply(), 2);
    EXPECT_TRUE(window->isVisible());

    // Apply: one step on the stack; the class takes the agent's descriptions, keeps its constraint.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(apply.first()));
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->text(0), "Apply conflicts to Library");
    auto* speed = qobject_cast<OmbClassIO*>(pump->getIO(IOType::INPUT, "speed"));
    ASSERT_TRUE(speed);
    EXPECT_TRUE(speed->description().contains("rotation speed of the pump in rpm")) << speed->description().toStdString();
    EXPECT_EQ(speed->formatConstraint(false), "min 5");
    auto* reset = qobject_cast<OmbClassService*>(pump->getService("reset"));
    ASSERT_TRUE(reset);
    EXPECT_TRUE(reset->description().contains("restarts the pump from zero"));

    // The instance recomputes: only the constraint is left, and nothing is ticked.
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return module->conflictsList().size() == 1; }, 5000));
    EXPECT_FALSE(module->canApplyToLibrary());
    QTest::qWait(200);
    const QImage applied = grab(window);
    UiTest::saveScreenshot(applied, "conflicts-window-applied");
    EXPECT_EQ(itemsNamed(root, "conflictToggle").size(), 1);

    // One undo and the class is back as it was; its conflicts are listed again.
    stack->undo();
    EXPECT_EQ(classJson(pump), before);
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return module->conflictsList().size() == 3; }, 5000));

    // Tick the constraint with the keyboard (focus, space) and apply it: the agent's range.
    QTest::qWait(200);
    toggles = itemsNamed(root, "conflictToggle");
    ASSERT_EQ(toggles.size(), 3);
    toggles.at(1)->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_EQ(module->countConflictToApply(), 1);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(apply.first()));
    auto* speedAfter = qobject_cast<OmbClassIO*>(pump->getIO(IOType::INPUT, "speed"));
    EXPECT_EQ(speedAfter->formatConstraint(false), "[0.5,100]");
    stack->undo();
    EXPECT_EQ(classJson(pump), before);

    // "Open in Library" opens the primary library window (on the instance; no library view of
    // this program can show one, so the window keeps its first view).
    AbstractArbeloModulePlugin* library = PluginManager::instance()->getExtensionPlugin(ReservedExtensions::LIBRARY);
    ASSERT_TRUE(library);
    ASSERT_TRUE(library->instances().isEmpty());
    QList<QQuickItem*> openInLibrary = itemsNamed(root, "openInLibrary");
    ASSERT_EQ(openInLibrary.size(), 1);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(openInLibrary.first()));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return library->instances().size() == 1; }, 3000));
    auto* libraryView = qobject_cast<ArbeloModuleQWidgetViewInstance*>(library->instances().first());
    ASSERT_TRUE(libraryView && libraryView->window());
    EXPECT_TRUE(libraryView->isPrimary());
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return libraryView->window()->isVisible(); }, 3000));
    // Again: the same window, raised.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(openInLibrary.first()));
    QTest::qWait(100);
    EXPECT_EQ(library->instances().size(), 1);
    libraryView->window()->close();
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return library->instances().isEmpty(); }, 3000));

    window->close();
    plugin.clear();
    instance.deleteRunningAgentInfo(running);
}

// An agent on the network whose input description is a megabyte long, against a class whose own is
// as long and wholly different: the window opens and answers at once (no word-by-word comparison of
// such texts), shows the beginning of both texts, one after the other, and takes the agent's whole
// text into the class when the conflict is applied.
TEST_F(ConflictsWindow, AMegabyteDescriptionFromAPeerIsShownWithoutAWordDiff)
{
    const auto longText = [](const char* word) {
        QByteArray text;
        for (int i = 0; text.size() < 1024 * 1024; ++i)
            text += word + QByteArray::number(i) + ' ';
        return text.trimmed();
    };
    const QByteArray agentText = longText("agent");
    const QByteArray classText = longText("class");
    const QByteArray agentDefinition = R"({"definition": {"name": "pump", "class": "Pump", "version": "1",
        "inputs": [{"name": "speed", "type": "DOUBLE", "description": ")" + agentText + R"("}]}})";
    const auto [agentUuid, definition] = startAgent(agentDefinition);
    ASSERT_FALSE(agentUuid.isEmpty());
    ASSERT_EQ(definition.value("inputs").toArray().first().toObject().value("description").toString().size(),
              agentText.size());

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->clearCurrentDocument();
    SystemDocument* document = handler->createEmptySystemDocument();
    handler->setdocument(document);
    auto* pump = qobject_cast<OmbClass*>(handler->createClassWithRuvideviDefinition(
        QJsonDocument::fromJson(R"({"class": "Pump", "version": "1", "inputs": [{"name": "speed", "type": "DOUBLE",
            "description": "<html><body><p>)" + classText + R"(</p></body></html>"}]})").object()));
    ASSERT_TRUE(pump);
    UndoRedo::instance()->clear();
    SystemViewClassInstance instance(QStringLiteral("pump-instance"), pump);
    Host* host = document->createHost("127.0.0.1", "localhost");
    Peer peer(host, "peer", "127.0.0.1:5000", "pump", "", "", nullptr);
    RunningAgentInfo* running = instance.createRunningAgentInfo(&peer, host, agentUuid, "pump", definition, false);
    Q_EMIT instance.recomputeConflictsRequest();
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return instance.hasConflicts(); }, 20000));
    ASSERT_EQ(instance.getConflictsForAgent(agentUuid).size(), 1);

    ConflictsPlugin plugin;
    QPointer<ArbeloModuleQuickWindow> window = openReport(plugin, &instance, running);
    ASSERT_TRUE(window);
    auto* module = qobject_cast<ConflictsModule*>(window->arbeloModule());
    ASSERT_TRUE(module);
    QQuickItem* root = window->rootObject();
    QList<QQuickItem*> diffs;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !(diffs = itemsNamed(root, "descriptionDiff")).isEmpty(); }, 20000));
    const QString shown = diffs.first()->property("text").toString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("<i>Too long to be compared word by word: the class's text, then the agent's.</i>")))
        << shown.left(200).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("class0 class1 class2"))) << shown.left(300).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("agent0 agent1 agent2"))) << shown.left(300).toStdString();
    EXPECT_LT(shown.size(), 20000);
    const QImage opened = grab(window);
    UiTest::saveScreenshot(opened, "conflicts-window-megabyte-description");
    {
        // Both texts drawn: the class's grey, the agent's red on its tint (not ticked).
        const QRect area = diffs.first()->mapRectToScene(QRectF(0, 0, diffs.first()->width(), diffs.first()->height()))
                               .toAlignedRect()
                               .intersected(opened.rect());
        int grey = 0;
        int red = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = opened.pixelColor(x, y);
                grey += qAbs(pixel.red() - 0x9f) < 24 && qAbs(pixel.green() - 0x9f) < 24 && qAbs(pixel.blue() - 0x9f) < 24;
                red += pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80;
            }
        EXPECT_GT(grey, 100);
        EXPECT_GT(red, 100);
    }

    // The window answers the mouse: the tick, then the apply, which takes the whole text.
    const QList<QQuickItem*> toggles = itemsNamed(root, "conflictToggle");
    ASSERT_EQ(toggles.size(), 1);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(toggles.first()));
    EXPECT_EQ(module->countConflictToApply(), 1);
    const QList<QQuickItem*> apply = itemsNamed(root, "applyButton");
    ASSERT_EQ(apply.size(), 1);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(apply.first()));
    auto* speed = qobject_cast<OmbClassIO*>(pump->getIO(IOType::INPUT, "speed"));
    ASSERT_TRUE(speed);
    EXPECT_TRUE(speed->description().contains(QString::fromLatin1(agentText.right(64))));
    EXPECT_FALSE(speed->description().contains(QStringLiteral("class0 ")));

    window->close();
    plugin.clear();
    instance.deleteRunningAgentInfo(running);
}

// Detailed types of an agent on the network whose specifications, which reach the window as the
// agent wrote them, are a megabyte of markup that never closes (tags opened by "<" without any ">",
// head and style elements without their end): each is shown at once, the beginning of its text as
// written, as a text too long to be compared (reading such a text again from every "<" in it took
// the window half an hour for a megabyte).
TEST_F(ConflictsWindow, AMegabyteOfUnclosedMarkupIsShownAtOnce)
{
    const struct
    {
        const char* input;
        const char* repeated;
        const char* shownStart;
    } cases[] = {
        {"lt", "<a", "&lt;a&lt;a&lt;a"},
        {"head", "<head ", "&lt;head &lt;head"},
        {"style", "<style ", "&lt;style &lt;style"},
    };
    QByteArray inputs;
    for (const auto& c : cases) {
        QByteArray text;
        while (text.size() < 1024 * 1024)
            text += c.repeated;
        inputs += QByteArray(inputs.isEmpty() ? "" : ", ") + R"({"name": ")" + c.input
                  + R"(", "type": "STRING", "detailed_type": "STRING::JSON::)" + c.input
                  + R"(", "specification": ")" + text + R"("})";
    }
    const auto [agentUuid, definition] = startAgent(R"({"definition": {"name": "pump", "class": "Pump", "version": "1",
        "inputs": [)" + inputs + "]}}");
    ASSERT_FALSE(agentUuid.isEmpty());
    ASSERT_EQ(definition.value("inputs").toArray().size(), 3);

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->clearCurrentDocument();
    SystemDocument* document = handler->createEmptySystemDocument();
    handler->setdocument(document);
    QByteArray classInputs;
    for (const auto& c : cases)
        classInputs += QByteArray(classInputs.isEmpty() ? "" : ", ") + R"({"name": ")" + c.input
                       + R"(", "type": "STRING"})";
    auto* pump = qobject_cast<OmbClass*>(handler->createClassWithRuvideviDefinition(
        QJsonDocument::fromJson(R"({"class": "Pump", "version": "1", "inputs": [)" + classInputs + "]}").object()));
    ASSERT_TRUE(pump);
    UndoRedo::instance()->clear();
    SystemViewClassInstance instance(QStringLiteral("pump-instance"), pump);
    Host* host = document->createHost("127.0.0.1", "localhost");
    Peer peer(host, "peer", "127.0.0.1:5000", "pump", "", "", nullptr);
    RunningAgentInfo* running = instance.createRunningAgentInfo(&peer, host, agentUuid, "pump", definition, false);
    Q_EMIT instance.recomputeConflictsRequest();
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&, agentUuid = agentUuid] { return instance.getConflictsForAgent(agentUuid).size() == 3; }, 20000));

    ConflictsPlugin plugin;
    QElapsedTimer clock;
    clock.start();
    QPointer<ArbeloModuleQuickWindow> window = openReport(plugin, &instance, running);
    ASSERT_TRUE(window);
    QQuickItem* root = window->rootObject();
    QList<QQuickItem*> diffs;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return (diffs = itemsNamed(root, "detailedTypeDiff")).size() == 3; }, 60000));
    // (A generous bound for a loaded machine: a second or two here, many minutes before.)
    EXPECT_LT(clock.elapsed(), 15000) << "the window showed the descriptions after " << clock.elapsed() << " ms";
    for (qsizetype i = 0; i < diffs.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.input);
        const QString shown = diffs.at(i)->property("text").toString();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("<i>Too long to be compared word by word")));
        EXPECT_TRUE(shown.contains(QString::fromLatin1(c.shownStart))) << shown.left(400).toStdString();
        EXPECT_LT(shown.size(), 20000);
    }
    QTest::qWait(150);
    const QImage opened = grab(window);
    UiTest::saveScreenshot(opened, "conflicts-window-unclosed-markup");
    {
        // The agent's text drawn in red on its tint, as written ("<a<a...").
        const QRect area = diffs.first()->mapRectToScene(QRectF(0, 0, diffs.first()->width(), diffs.first()->height()))
                               .toAlignedRect()
                               .intersected(opened.rect());
        int red = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor pixel = opened.pixelColor(x, y);
                red += pixel.red() > 200 && pixel.green() < 80 && pixel.blue() < 80;
            }
        EXPECT_GT(red, 100);
    }
    // The window answers the mouse.
    const QList<QQuickItem*> toggles = itemsNamed(root, "conflictToggle");
    ASSERT_EQ(toggles.size(), 3);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(toggles.first()));
    EXPECT_EQ(qobject_cast<ConflictsModule*>(window->arbeloModule())->countConflictToApply(), 1);

    window->close();
    plugin.clear();
    instance.deleteRunningAgentInfo(running);
}

// The value type of an IO that exists on one side only, as its dot tells it: an agent's DATA input
// that the class lacks is a known type; a class output whose type this editor does not know (read
// from a document as UNKNOWN) says "Unknown type" when the mouse rests on its dot.
TEST_F(ConflictsWindow, TheDotOfAnIoOfUnknownTypeSaysSoOnHover)
{
    const auto [agentUuid, definition] = startAgent(R"({"definition": {"name": "pump", "class": "Pump", "version": "1",
        "inputs": [{"name": "blob", "type": "DATA"}]}})");
    ASSERT_FALSE(agentUuid.isEmpty());
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->clearCurrentDocument();
    SystemDocument* document = handler->createEmptySystemDocument();
    handler->setdocument(document);
    auto* pump = qobject_cast<OmbClass*>(handler->createClassWithRuvideviDefinition(QJsonDocument::fromJson(
        R"({"class": "Pump", "version": "1", "outputs": [{"name": "pose", "type": "QUATERNION"}]})").object()));
    ASSERT_TRUE(pump);
    ASSERT_TRUE(pump->getIO(IOType::OUTPUT, "pose"));
    ASSERT_EQ(pump->getIO(IOType::OUTPUT, "pose")->valueType(), IOValueType::UNKNOWN);
    SystemViewClassInstance instance(QStringLiteral("pump-instance"), pump);
    instance.setname(QStringLiteral("pump"));
    Host* host = document->createHost("127.0.0.1", "localhost");
    Peer peer(host, "peer", "127.0.0.1:5000", "pump", "", "", nullptr);
    RunningAgentInfo* running = instance.createRunningAgentInfo(&peer, host, agentUuid, "pump", definition, false);
    Q_EMIT instance.recomputeConflictsRequest();
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&, agentUuid = agentUuid] { return instance.getConflictsForAgent(agentUuid).size() == 2; }, 5000));

    ConflictsPlugin plugin;
    QPointer<ArbeloModuleQuickWindow> window = openReport(plugin, &instance, running);
    ASSERT_TRUE(window);
    QQuickItem* root = window->rootObject();
    QList<QQuickItem*> bullets;
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return (bullets = itemsNamed(root, "valueTypeBullet")).size() == 2; }, 5000));
    QTest::qWait(200);
    // The tooltips shown in the window (they live in its overlay, beside the content).
    const auto shownTips = [&] {
        QStringList texts;
        for (QQuickItem* item : itemsNamed(static_cast<QQuickWindow*>(window.data())->contentItem(), QString())) {
            const QString text = item->property("text").toString();
            if (text == QStringLiteral("Unknown type") && item->isVisible() && item->opacity() > 0.99)
                texts << text;
        }
        return texts;
    };
    struct Case {
        const char* what;
        int valueType;
        bool tells;
    };
    const Case cases[] = {{"the agent's DATA input", IOValueType::DATA, false},
                          {"the class's output of unknown type", IOValueType::UNKNOWN, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QQuickItem* bullet = nullptr;
        for (QQuickItem* candidate : bullets)
            if (candidate->property("valueType").toInt() == c.valueType)
                bullet = candidate;
        ASSERT_TRUE(bullet);
        QTest::mouseMove(window, QPoint(5, 5));
        QTest::mouseMove(window, centre(bullet));
        if (c.tells) {
            ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return shownTips().size() == 1; }, 3000));
            const QImage image = grab(window);
            UiTest::saveScreenshot(image, "conflicts-window-unknown-type");
            // The tip is drawn: the area just above or below the dot is no longer the list's white.
            const QPoint dot = centre(bullet);
            int marked = 0;
            for (int y = dot.y() - 40; y <= dot.y() + 40; ++y)
                for (int x = dot.x() - 10; x <= dot.x() + 60; ++x)
                    if (image.rect().contains(x, y) && qAbs(y - dot.y()) > 8 && image.pixelColor(x, y).lightness() < 200)
                        ++marked;
            EXPECT_GT(marked, 20);
        } else {
            QTest::qWait(400);
            EXPECT_TRUE(shownTips().isEmpty());
        }
    }

    window->close();
    plugin.clear();
    instance.deleteRunningAgentInfo(running);
}

// The module without a window: the block of each kind of conflict, the count of ticks (already
// ticked at opening, never below zero), a refresh, and openings it refuses.
TEST(ConflictsModuleRules, BlocksTicksRefreshAndRefusedOpenings)
{
    // The bundle's diff script is where the blocks import it from.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/qml/js/htmldiff.min.js")));
    EXPECT_FALSE(QDir(QStringLiteral(":/qml/Conflicts/js")).exists());
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->clearCurrentDocument();
    SystemDocument* document = handler->createEmptySystemDocument();
    handler->setdocument(document);
    Class* pump = handler->createClassWithRuvideviDefinition(QJsonDocument::fromJson(CLASS_DEFINITION).object());
    ASSERT_TRUE(pump);
    IO* speed = pump->getIO(IOType::INPUT, "speed");
    Service* reset = pump->getService("reset");
    ASSERT_TRUE(speed && reset);

    struct Row {
        const char* name;
        Conflict* conflict;
        QUrl url;
    };
    auto* argument = new ServiceArgument("a", IOValueType::INTEGER);
    auto* replyArgument = new ServiceArgument("x", IOValueType::BOOL);
    const std::unique_ptr<Reply> classReply(new Reply("done"));
    const Row rows[] = {
        {"version", new VersionConflict(), ConflictsModule::CONFLICTS_VERSION_URL},
        {"description", new DescriptionConflict(), ConflictsModule::CONFLICTS_DESCRIPTION_URL},
        {"IO value type", new IOAValueTypeConflict(speed, new IO(IOType::INPUT, "speed", IOValueType::STRING)),
         ConflictsModule::CONFLICTS_IOA_URL},
        {"service", new ServiceConflict(reset, nullptr, QJsonObject()), ConflictsModule::CONFLICTS_SERVICE_URL},
        {"service argument", new ServiceArgumentConflict(reset, nullptr, new Service("reset"), argument, QJsonObject()),
         ConflictsModule::CONFLICTS_SERVICE_ARGUMENT_URL},
        {"reply", new ReplyConflict(reset, nullptr, new Reply("done"), QJsonObject()), ConflictsModule::CONFLICTS_REPLY_URL},
        {"reply argument",
         new ReplyArgumentConflict(reset, classReply.get(), nullptr, nullptr, replyArgument, QJsonObject()),
         ConflictsModule::CONFLICTS_REPLY_ARGUMENT_URL},
        {"plain conflict", new Conflict(), QUrl()},
    };
    ConflictsModule module;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(module.getBlockUrlForConflict(row.conflict), row.url);
    }
    EXPECT_EQ(module.getBlockUrlForConflict(nullptr), QUrl());

    // An instance with two conflicts for one agent, the first already ticked.
    SystemViewClassInstance instance(QStringLiteral("pump-instance"), pump);
    Host* host = document->createHost("127.0.0.1", "localhost");
    Peer peer(host, "peer", "127.0.0.1:5000", "definition_agent", "", "", nullptr);
    RunningAgentInfo* running = instance.createRunningAgentInfo(&peer, host, "agent-1", "pump", QJsonObject(), false);
    rows[0].conflict->settoBeApplied(true);
    instance.registerConflicts("agent-1", {rows[0].conflict, rows[1].conflict});
    ConflictsModule opened;
    opened.onOpened(&instance, {QVariant::fromValue<QObject*>(running)});
    EXPECT_EQ(opened.conflictsList().size(), 2);
    EXPECT_TRUE(opened.canApplyToLibrary());
    rows[1].conflict->settoBeApplied(true);
    rows[0].conflict->settoBeApplied(false);
    rows[1].conflict->settoBeApplied(false);
    EXPECT_FALSE(opened.canApplyToLibrary());
    Q_EMIT rows[1].conflict->toBeAppliedChanged(false); // a stray untick stays at zero
    EXPECT_EQ(opened.countConflictToApply(), 0);
    rows[1].conflict->settoBeApplied(true);
    EXPECT_TRUE(opened.canApplyToLibrary());
    // The instance registers the agent's conflicts again: the list follows, nothing is ticked.
    auto* fresh = new VersionConflict();
    instance.registerConflicts("agent-1", {fresh});
    EXPECT_EQ(opened.conflictsList(), QList<Conflict*>({fresh}));
    EXPECT_FALSE(opened.canApplyToLibrary());

    // Openings it refuses leave an empty window.
    ConflictsModule noAgent, notAnInstance;
    noAgent.onOpened(&instance, {});
    notAnInstance.onOpened(pump, {QVariant::fromValue<QObject*>(running)});
    EXPECT_FALSE(noAgent.instance());
    EXPECT_FALSE(notAnInstance.runningAgentInfo());
    EXPECT_TRUE(noAgent.conflictsList().isEmpty());

    for (const Row& row : rows) {
        if (row.conflict != rows[0].conflict && row.conflict != rows[1].conflict)
            delete row.conflict;
    }
    instance.deleteRunningAgentInfo(running);
    handler->clearCurrentDocument();
}

// Opened from the extensions menu, with no instance: the window is empty. Its header band shows
// the title alone (no instance, class or agent, and no words on it); the list is empty and
// nothing can be applied.
TEST(ConflictsWindowWithoutInstance, TheWindowIsEmpty)
{
    UiTest::registeredEngine();
    UndoRedo::instance()->clear();
    ConflictsPlugin plugin;
    plugin.open();
    ASSERT_EQ(plugin.instances().size(), 1);
    auto* view = qobject_cast<ArbeloModuleQuickViewInstance*>(plugin.instances().first());
    ASSERT_TRUE(view);
    QPointer<ArbeloModuleQuickWindow> window = view->window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QQuickItem* root = window->rootObject();
    ASSERT_TRUE(root);
    const QImage image = grab(window);
    UiTest::saveScreenshot(image, "conflicts-window-without-instance");

    for (const char* name : {"noInstanceText", "instanceRow", "openInLibrary", "classLine", "agentLine", "commandLine"})
        EXPECT_TRUE(itemsNamed(root, name).isEmpty()) << name << " is shown";
    const QList<QQuickItem*> title = itemsNamed(root, "conflictsTitle");
    ASSERT_EQ(title.size(), 1);
    QList<QQuickItem*> header = itemsNamed(root, "conflictsHeader");
    ASSERT_EQ(header.size(), 1);
    const auto sceneRect = [](QQuickItem* item) {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
    };
    const QRect band = sceneRect(header.first());
    const QRect line = sceneRect(title.first());
    const QColor background = image.pixelColor(band.right() - 2, band.bottom() - 2);
    // Nothing is drawn in the band below the title, and the title itself is.
    int marks = 0;
    for (int y = line.bottom() + 4; y < band.bottom(); ++y)
        for (int x = band.left(); x < band.right(); ++x)
            marks += image.pixelColor(x, y) != background;
    EXPECT_EQ(marks, 0) << "something is drawn below the title";
    int textPixels = 0;
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x)
            textPixels += image.pixelColor(x, y) != background;
    EXPECT_GT(textPixels, 40);
    QList<QQuickItem*> apply = itemsNamed(root, "applyButton");
    ASSERT_EQ(apply.size(), 1);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre(apply.first()));
    EXPECT_EQ(UndoRedo::instance()->count(), 0);
    window->close();
    plugin.clear();
}
