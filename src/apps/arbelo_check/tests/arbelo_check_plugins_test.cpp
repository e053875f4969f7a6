// arbelo_check with the editor's plug-ins: the shipped example, a document saved with one
// instance of every shipped tool and agent class, and documents naming plug-ins that are not
// installed (then found with --plugins), and a document whose scripts and agents are not run.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "document/format/systemdocumentfile.h"
#include "document/system/class.h"
#include "document/system/systemview.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "plugins/basearbelosystemviewplugin.h"
#include "plugins/pluginmanager.h"
#include "undoredo/undoredo.h"

#include "arbelo_check_support.h"

namespace {

using namespace ArbeloCheckTest;

// The plug-ins of the editor's folder in this process, as the editor loads them.
PluginManager* editorPlugins()
{
    PluginManager* manager = PluginManager::instance();
    manager->addPluginPath(QStringLiteral(ARBELO_PLUGIN_DIR));
    manager->initPlugins();
    manager->loadPlugins();
    return manager;
}

} // namespace

TEST(ArbeloCheckWithPlugins, ShippedExampleHasNoProblems)
{
    // A topic store and a mirror agent, an observer tool, links between them, a timeline.
    const RunResult example = run({QStringLiteral(EXAMPLE_DOCUMENT)});
    EXPECT_EQ(example.status, 0) << example.out.toStdString() << example.err.toStdString();
    EXPECT_FALSE(example.out.contains(QLatin1String("error: "))) << example.out.toStdString();
    EXPECT_EQ(summary(example.out, "errors"), 0);
    for (const char* name : {"instances", "links", "tools", "extensions"})
        EXPECT_GT(summary(example.out, name), 0) << name << "\n" << example.out.toStdString();
}

TEST(ArbeloCheckWithPlugins, DocumentWithEveryShippedToolAndAgentClass)
{
    PluginManager* plugins = editorPlugins();
    QStringList tools, classes;
    for (BaseArbeloSystemViewPlugin* plugin : plugins->systemViewPluginList()) {
        if (auto* classPlugin = qobject_cast<ArbeloSystemViewClassPlugin*>(plugin))
            classes << classPlugin->classObject()->uuid();
        else
            tools << plugin->uuid();
    }
    for (const char* tool : {"com.ruvidevi.arbelo.tool.observer", "com.ruvidevi.arbelo.tool.timer"})
        ASSERT_TRUE(tools.contains(QString::fromLatin1(tool))) << tool << ": " << tools.join(' ').toStdString();
    ASSERT_GE(classes.size(), 6) << classes.join(' ').toStdString();

    // One instance of each, placed in a row as a drop from the toolbar places it, and saved.
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->clearCurrentDocument();
    SystemDocument* document = handler->createEmptySystemDocument();
    handler->setdocument(document);
    SystemView* view = document->currentSystemView();
    ASSERT_TRUE(view);
    double x = 0;
    for (BaseArbeloSystemViewPlugin* plugin : plugins->systemViewPluginList()) {
        EXPECT_FALSE(handler->createInstanceFromPlugin(view, nullptr, QPointF(x, 0), false, plugin, true, {}).isEmpty())
            << plugin->uuid().toStdString();
        x += 400;
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("every.ombsystem"));
    QString error;
    ASSERT_TRUE(SystemDocumentFile::save(document, path, &error)) << error.toStdString();
    handler->clearCurrentDocument();
    UndoRedo::instance()->clear();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    for (const QString& uuid : tools + classes)
        EXPECT_TRUE(saved.contains(uuid.toUtf8())) << uuid.toStdString();

    const RunResult checked = run({path});
    EXPECT_EQ(checked.status, 0) << checked.out.toStdString() << checked.err.toStdString();
    EXPECT_EQ(summary(checked.out, "errors"), 0);
    EXPECT_EQ(summary(checked.out, "instances"), tools.size() + classes.size()) << checked.out.toStdString();
    EXPECT_EQ(summary(checked.out, "tools"), tools.size());
    EXPECT_EQ(summary(checked.out, "extensions"), plugins->extensionPluginList().size());
    EXPECT_GE(summary(checked.out, "classes"), classes.size());
    // Read as it was written: saved again, the same document.
    const QString again = folder.filePath(QStringLiteral("again.ombsystem"));
    EXPECT_EQ(run({QStringLiteral("--save"), again, path}).status, 0);
    QFile againFile(again);
    ASSERT_TRUE(againFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(againFile.readAll()), QJsonDocument::fromJson(saved));
    plugins->unloadPlugins();
}

TEST(ArbeloCheckWithPlugins, PluginsThatAreNotInstalledAreReported)
{
    QTemporaryDir folder;
    // A tool and an agent class nobody provides, and an extension section of a test plug-in that
    // is only found with --plugins.
    const QString missing = write(folder, "missing.ombsystem", R"({"library": {}, "systemViews": [{"name": "A",
        "children": [{"tool": "com.example.tool.absent", "uuid": "t1", "name": "absent"},
                     {"class": "F00DF00DF00DF00DF00DF00DF00DF00D", "uuid": "c1", "name": "ghost"}]}]})");
    const QString notes = write(folder, "notes.ombsystem", R"({"library": {}, "systemViews": [{"name": "A"}],
        "extensions": {"testNotes": {"n1": "kept"}}})");
    struct Case {
        const char* what;
        QStringList arguments;
        int status;
        QStringList errors;  // parts of the problems reported
    } cases[] = {
        {"tool and class not installed", {missing}, 1,
         {"No plugin available to handle tool 'com.example.tool.absent'",
          "class with UUID 'F00DF00DF00DF00DF00DF00DF00DF00D' does not exist"}},
        {"extension not installed", {notes}, 1, {"testNotes extension tag does not correspond to any known extension"}},
        {"extension found in another folder", {QStringLiteral("--plugins"), QStringLiteral(TEST_EXTENSION_DIR), notes}, 0,
         {}},
        {"no such folder", {QStringLiteral("--plugins"), folder.filePath("nowhere"), notes}, 64, {}},
    };
    const int shippedExtensions = summary(run({notes}).out, "extensions");
    for (const Case& c : cases) {
        const RunResult result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.what << "\n" << result.out.toStdString() << result.err.toStdString();
        for (const QString& part : c.errors)
            EXPECT_TRUE(result.out.contains(part)) << c.what << ": " << part.toStdString() << "\n" << result.out.toStdString();
        if (c.status == 0) {
            EXPECT_EQ(summary(result.out, "errors"), 0) << c.what;
            EXPECT_EQ(summary(result.out, "extensions"), shippedExtensions + 1) << c.what;
        }
    }
    EXPECT_TRUE(run({QStringLiteral("--plugins"), folder.filePath("nowhere"), notes}).err.contains("No plug-in folder"));
}

TEST(ArbeloCheckWithPlugins, NothingTheDocumentNamesRuns)
{
    // A script tool bound to a script that would write a file, and a topic store with a copy
    // attached to the editor whose command line would do the same: read with their plug-ins, and
    // saved again, nothing runs.
    QTemporaryDir folder;
    const QString marker = folder.filePath(QStringLiteral("started"));
    const QString document = write(folder, "scripted.ombsystem", QStringLiteral(R"({
      "library": {"scripts": [{"uuid": "s1", "name": "run", "code": "echo started > '%1'"}]},
      "systemViews": [{"name": "A", "children": [
        {"tool": "com.ruvidevi.arbelo.tool.ombscript", "uuid": "t1", "name": "script", "data": {"uuid": "s1"}},
        {"class": "B951FAA1B387484F8D72BE2AE8762F13", "uuid": "a1", "name": "Store",
         "agent": {"instances": [{"commandLineCustomArguments": "; touch '%1'", "isAttachedToArbelo": true,
                                  "uuid": "a1-copy"}]}}]}]})").arg(marker).toUtf8());
    for (const QStringList& arguments : {QStringList{document},
                                         QStringList{QStringLiteral("--save"), folder.filePath("copy.ombsystem"), document}}) {
        const RunResult result = run(arguments);
        EXPECT_EQ(result.status, 0) << result.out.toStdString() << result.err.toStdString();
        EXPECT_EQ(summary(result.out, "instances"), 2) << result.out.toStdString();
    }
    QTest::qWait(500);
    EXPECT_FALSE(QFile::exists(marker));
}
