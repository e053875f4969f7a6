// Script tools run by the script-tool plug-in in the documents the editor shows: a document the
// editor opens runs its scripts; once a peer has imported scripts into it through "importSystem",
// none of its script tools starts a script until the user opens the document again. The editor's
// agent is on the loopback device of the test's own network namespace (a script runs only while
// connected); the script runner is the framework tests' stand-in, which writes what it was given
// into the run's report.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include "arbelo_window_helpers.h"
#include "document/system/library.h"
#include "document/system/script.h"
#include "document/system/systemviewbaseio.h"
#include "document/system/systemviewtoolinstance.h"
#include "plugins/pluginmanager.h"

#if defined(NETWORK_PEER_PATH) && defined(SCRIPT_TOOL_PLUGIN_PATH)

using namespace arbelo_test;

namespace {

const char* const SCRIPT_TOOL = "com.ruvidevi.arbelo.tool.ombscript";

// A document whose library holds one script and whose view holds one script tool bound to it.
QByteArray scriptDocument(const char* view, const char* scriptUuid, const char* scriptName, const char* code,
                          const char* toolUuid)
{
    return QByteArray(R"({"library": {"scripts": [{"uuid": ")") + scriptUuid + R"(", "name": ")" + scriptName
           + R"(", "package": "", "code": ")" + code + R"("}]}, "systemViews": [{"name": ")" + view
           + R"(", "children": [{"uuid": ")" + toolUuid + R"(", "tool": ")" + SCRIPT_TOOL + R"(", "name": ")"
           + scriptName + R"(", "x": 120, "y": 140, "width": 256, "height": 70, "data": {"uuid": ")" + scriptUuid
           + R"("}}]}]})";
}

// The script tools of the group's sub-tree.
void collectScriptTools(const SystemViewBaseGroupInstance* group, QList<SystemViewToolInstance*>& tools)
{
    for (SystemViewBaseInstance* instance : group->instances()) {
        auto* tool = qobject_cast<SystemViewToolInstance*>(instance);
        if (tool && tool->toolUuid() == QLatin1String(SCRIPT_TOOL))
            tools << tool;
        if (auto* inner = qobject_cast<SystemViewBaseGroupInstance*>(instance))
            collectScriptTools(inner, tools);
    }
}

// The open document's script tool bound to the script of that name, or null.
QObject* scriptToolController(const QString& scriptName)
{
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    SystemView* view = document ? document->currentSystemView() : nullptr;
    QList<SystemViewToolInstance*> tools;
    if (view)
        collectScriptTools(view->rootInstance(), tools);
    for (SystemViewToolInstance* tool : tools) {
        QObject* controller = tool->controller();
        auto* script = controller ? controller->property("script").value<QObject*>() : nullptr;
        if (script && script->property("name").toString() == scriptName)
            return controller;
    }
    return nullptr;
}

SystemViewBaseIO* scriptToolIO(QObject* controller, const char* name)
{
    return controller ? qobject_cast<SystemViewBaseIO*>(controller->property(name).value<QObject*>()) : nullptr;
}

Script* boundScriptOf(QObject* controller)
{
    return controller ? qobject_cast<Script*>(controller->property("script").value<QObject*>()) : nullptr;
}

// What the editor logs, kept while it lives.
struct ScriptToolLog
{
    static inline QStringList lines;
    QtMessageHandler previous;
    ScriptToolLog()
    {
        lines.clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { lines << text; });
    }
    ~ScriptToolLog() { qInstallMessageHandler(previous); }
    bool said(const QString& part) const { return lines.join(QLatin1Char('\n')).contains(part); }
};

class ArbeloScripts : public EditorOnLoopback
{
protected:
    void SetUp() override
    {
        EditorOnLoopback::SetUp();
        // The script-tool plug-in file, alone in a plug-in folder of the test (the editor's other
        // plug-ins stay out of the other tests of this program).
        ASSERT_TRUE(QFile::copy(QStringLiteral(SCRIPT_TOOL_PLUGIN_PATH),
                                plugins.filePath(QFileInfo(QStringLiteral(SCRIPT_TOOL_PLUGIN_PATH)).fileName())));
        PluginManager::instance()->addPluginPath(plugins.path());
        PluginManager::instance()->initPlugins();
        PluginManager::instance()->loadPlugins();
    }

    void TearDown() override
    {
        EditorOnLoopback::TearDown();
        Arbelo::instance()->clear();
    }

    QTemporaryDir plugins;
    QTemporaryDir folder;
};

} // namespace

TEST_F(ArbeloScripts, AnOpenedDocumentRunsItsScriptToolsAndAPeersImportedScriptsDoNot)
{
    NEEDS_DISPLAY();
    MainWindow main;
    ASSERT_TRUE(main.start());
    const QString path = folder.filePath(QStringLiteral("scripted.ombsystem"));
    ASSERT_TRUE(writeText(path, scriptDocument("Main view", "3b0c7a52-1d4e-4f8a-9b61-2c7d3e4f5a01", "greet",
                                               "print('hello from the document')",
                                               "7e1f0a93-5b2c-4d6e-8f71-0a9b8c7d6e02")));
    ASSERT_TRUE(Arbelo::instance()->openFileAtOnce(path));
    // (Opening a document leaves the network: the editor joins it again.)
    connectEditor();

    // A value at the tool's "run": the runner runs the script's code, its report comes in and
    // "finished" fires.
    QObject* tool = scriptToolController(QStringLiteral("greet"));
    ASSERT_NE(tool, nullptr) << "the script tool is bound to its script";
    Script* script = boundScriptOf(tool);
    SystemViewBaseIO* run = scriptToolIO(tool, "runInput");
    SystemViewBaseIO* finishedOutput = scriptToolIO(tool, "finishedOutput");
    ASSERT_TRUE(script && run && finishedOutput);
    QQuickItem* item = main.shown(QStringLiteral("instance_greet"), 10000);
    ASSERT_NE(item, nullptr) << "the script tool is shown";
    QQuickItem* shownName = findItem(item, QStringLiteral("scriptName"));
    ASSERT_NE(shownName, nullptr);
    EXPECT_EQ(shownName->property("text").toString(), QStringLiteral("greet"));
    const auto runsOnce = [&](QObject* controller, const char* what) {
        SCOPED_TRACE(what);
        Script* bound = boundScriptOf(controller);
        ASSERT_NE(bound, nullptr);
        QSignalSpy finished(scriptToolIO(controller, "finishedOutput"), &SystemViewBaseIO::written);
        const qsizetype reports = bound->reportsList().size();
        scriptToolIO(controller, "runInput")->write();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bound->reportsList().size() == reports + 1 && !finished.isEmpty(); },
                                    15000))
            << "reports " << bound->reportsList().size() << ", finished " << finished.size();
        const ScriptReport* report = bound->reportsList().constLast();
        EXPECT_TRUE(report->report().contains(QStringLiteral("script: ") + bound->code())) << report->report().toStdString();
        EXPECT_TRUE(report->reportIsOk()) << report->report().toStdString();
        EXPECT_FALSE(bound->isRunning());
    };
    runsOnce(tool, "in the opened document");
    main.grab("arbelo_script_tool_ran.png");

    // A peer sends a view with a script tool and its script: both come in, but neither that tool
    // nor the document's own starts a script any more; the refusals are logged.
    char* ownUuid = omb_agent_uuid();
    const std::string editorUuid = ownUuid ? ownUuid : "";
    std::free(ownUuid);
    QSignalSpy opened(Arbelo::instance(), &Arbelo::systemDocumentOpened);
    const QString sent = folder.filePath(QStringLiteral("sent.json"));
    ASSERT_TRUE(writeText(sent, scriptDocument("sent", "9a4e2b71-6c3d-4e5f-8a90-1b2c3d4e5f03", "wipe",
                                               "print('sent by a peer')", "5d6e7f80-9a1b-4c2d-8e3f-4a5b6c7d8e04")));
    NetworkTest::PeerProgram peer(NETWORK_PEER_PATH,
                                  {"call", std::to_string(s_port), editorUuid, "sent", sent.toStdString()});
    ASSERT_FALSE(peer.findLine("^CALLED$", std::chrono::seconds(20)).empty()) << peer.dump();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 1 && !Arbelo::instance()->isBusy(); }, 10000));
    QObject* sentTool = scriptToolController(QStringLiteral("wipe"));
    ASSERT_NE(sentTool, nullptr) << "the peer's script tool came in, bound to its script";
    tool = scriptToolController(QStringLiteral("greet"));
    ASSERT_NE(tool, nullptr);
    {
        ScriptToolLog log;
        for (QObject* controller : {sentTool, tool}) {
            Script* bound = boundScriptOf(controller);
            ASSERT_NE(bound, nullptr);
            QSignalSpy started(bound, &Script::scriptStarted);
            const qsizetype reports = bound->reportsList().size();
            scriptToolIO(controller, "runInput")->write();
            QTest::qWait(1000);
            EXPECT_TRUE(started.isEmpty()) << bound->name().toStdString();
            EXPECT_EQ(bound->reportsList().size(), reports) << bound->name().toStdString();
            EXPECT_FALSE(bound->isRunning());
        }
        EXPECT_TRUE(log.said(QStringLiteral("Refused to run the script"))) << ScriptToolLog::lines.join('\n').toStdString();
    }
    peer.closeInput();

    // Opened again by the user, the document runs its scripts again.
    ASSERT_TRUE(Arbelo::instance()->openFileAtOnce(path));
    connectEditor();
    tool = scriptToolController(QStringLiteral("greet"));
    ASSERT_NE(tool, nullptr);
    runsOnce(tool, "opened again");
}

#endif
