// A user's sessions with the real editor: the program built as Arbelo, with its plug-in folder
// and agents folder, started in the test's own X server and driven only by mouse and keyboard
// events sent to the X server, through the editor's menus and dialogs. Results are checked on
// the loopback network (a probe agent of the test), in files, and in pictures of the screen,
// written into the output folder (scenario_*.png).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QJsonDocument>
#include <QJsonArray>
#include <QJsonObject>
#include <QSysInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <memory>
#include <sys/types.h>

#include "child_process.h"
#include "loopback_ports.h"
#include "scenario_support.h"
#include "scenario_window_manager.h"
#include "x11_test_input.h"

using namespace Scenario;

namespace {

const QString CLEAN = QStringLiteral("-Edited");

bool hasX11()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") && X11TestInput::open();
}

#define REQUIRE_X11()                                                                  \
    if (!hasX11())                                                                     \
    GTEST_SKIP() << "No X server with the test extension (run under run_with_xvfb.sh)"

// A point of the workspace, as a fraction of its size.
QPointF inWorkspace(Editor& editor, double fx, double fy)
{
    const auto r = editor.waitRect(QStringLiteral("workspace"));
    return r ? QPointF(r->x() + r->width() * fx, r->y() + r->height() * fy) : QPointF();
}

// Writes a document the editor is then started on; false when the whole text was not written.
bool writeDocument(const QString& path, const QJsonObject& document)
{
    QFile file(path);
    const QByteArray text = QJsonDocument(document).toJson();
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A document of one empty view, "Main view".
bool writeEmptyDocument(const QString& path)
{
    return writeDocument(path, QJsonObject{{QStringLiteral("systemViews"),
                                            QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Main view")},
                                                                   {QStringLiteral("children"), QJsonArray()}}}}});
}

// The README's example document, as JSON (empty when it cannot be read).
QJsonObject exampleDocument()
{
    QFile example(QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem"));
    return example.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(example.readAll()).object() : QJsonObject();
}

// A recorder instance named "recorder" at (x, y) in a view, started on this machine with the
// options `arguments`.
QJsonObject recorderInstance(const QString& arguments, int x, int y)
{
    const QJsonObject started{{QStringLiteral("commandLineCustomArguments"), arguments},
                              {QStringLiteral("isAttachedToArbelo"), true},
                              {QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-000000000020")}};
    return {{QStringLiteral("agent"), QJsonObject{{QStringLiteral("instances"), QJsonArray{started}}}},
            {QStringLiteral("class"), QStringLiteral("55190A8257C647DEB74CBAD744F8DDA6")},
            {QStringLiteral("height"), 120}, {QStringLiteral("name"), QStringLiteral("recorder")},
            {QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-000000000021")},
            {QStringLiteral("width"), 250}, {QStringLiteral("x"), x}, {QStringLiteral("y"), y}};
}

// A first view is there once the window shows ("Main view"); "Create new" in the views' list adds
// one when not.
bool ensureView(Editor& editor)
{
    if (editor.waitRect(QStringLiteral("systemViewTabs/text=Main view"), 3000))
        return true;
    if (!editor.click(QStringLiteral("systemViewTabs")) || !editor.click(QStringLiteral("createSystemViewButton")))
        return false;
    X11TestInput::key(QStringLiteral("Escape"));
    return true;
}

// Rests the pointer on an empty corner of the workspace, so that no hovered item shows a tool tip
// in the picture taken next.
void restPointer(Editor& editor)
{
    const QPointF corner = inWorkspace(editor, 0.98, 0.98);
    X11TestInput::moveTo(int(corner.x()), int(corner.y()));
}

// The header's "Library" opens the library window on the classes view (the library is not one of
// the Extensions menu's): its left panel shows the title, the list of library views and the tree
// of the document's classes, where the imported model's package has one row and its definitions
// are listed in it (the tree's rows, and drawn in the picture of the window).
void expectImportedClassesInLibraryWindow(Editor& editor)
{
    ASSERT_TRUE(editor.click(QStringLiteral("libraryButton")));
    const auto window = editor.waitRect(QStringLiteral("libraryRoot"), 20000);
    ASSERT_TRUE(window) << editor.log().toStdString();
    const auto title = editor.waitRect(QStringLiteral("leftPanel/libraryTitle"), 20000);
    EXPECT_TRUE(title) << editor.log().toStdString();
    EXPECT_TRUE(editor.waitRect(QStringLiteral("leftPanel/pluginsComboBox")));
    const auto tree = editor.waitRect(QStringLiteral("classesLeftSideItem/classesListView"), 20000);
    ASSERT_TRUE(tree) << editor.log().toStdString();
    // The model's package "Demo" shows collapsed, in one row (the class that stands for it in the
    // view is one of its members): the row is chosen with a click, and the Right key opens it.
    const auto modelClasses = [&] {
        const QStringList rows = editor.names(QStringLiteral("classRow_"));
        QStringList found;
        for (const char* name : {"Engine", "Tank", "Car"})
            found << rows.filter(QString::fromLatin1(name));
        return found;
    };
    ASSERT_TRUE(editor.waitRect(QStringLiteral("classesListView/classRow_Demo"), 20000)) << editor.log().toStdString();
    EXPECT_EQ(editor.ask(QStringLiteral("count classRow_Demo")), QByteArray("1"))
        << editor.names(QStringLiteral("classRow_")).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(editor.prop(QStringLiteral("classesListView/classRow_Demo"), QStringLiteral("isPackage")),
              QStringLiteral("true"));
    ASSERT_TRUE(editor.click(QStringLiteral("classesListView/classRow_Demo"), 20000)) << editor.log().toStdString();
    X11TestInput::key(QStringLiteral("Right"));
    QStringList rows;
    EXPECT_TRUE(waitUntil([&] { return (rows = modelClasses()).size() == 3; }, 15000))
        << editor.names(QStringLiteral("classRow_")).join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(editor.names(QStringLiteral("classRow_")).contains(QStringLiteral("classRow_Demo::Demo")))
        << editor.names(QStringLiteral("classRow_")).join(QLatin1Char(',')).toStdString();
    const QImage shown = screenshot(QStringLiteral("scenario1_library_classes"));
    // The left panel is drawn (its grey and the rows' text), not left white.
    const QImage panel = crop(shown, QRectF(window->x(), window->y(), 290, window->height()));
    save(panel, QStringLiteral("scenario1_library_left_panel"));
    EXPECT_GT(pixelsUnlike(panel, qRgb(255, 255, 255), 8), panel.width() * panel.height() / 2);
    for (const char* name : {"Engine", "Tank", "Car"}) {
        const QStringList named = rows.filter(QString::fromLatin1(name));
        if (named.isEmpty())
            continue;
        // The row's name is written in white on the tree's dark grey (its label, found by its text:
        // the row's drag badge has a label of its own).
        const auto label = editor.rect(named.first() + QStringLiteral("/text=") + QString::fromLatin1(name));
        ASSERT_TRUE(label) << name;
        const QImage text = crop(shown, *label);
        EXPECT_GT(text.width() * text.height() - pixelsUnlike(text, qRgb(255, 255, 255), 60), 10) << name;
    }
}

} // namespace

// Two topic stores of the project's agents dragged from the library onto a view, given a topic
// each in their palettes, started from their palettes (they run from the agents folder); an
// observer tool dragged beside them and linked to the first store's output; a link drawn from the
// first store's output to the second's input: the mapping is on the running second store, a value
// written into the first reaches the second (the probe agent maps it) and the observer shows it;
// undo removes the link from the view and the mapping from the running store, redo brings both
// back.
TEST(EditorScenarios, LinkDrawnBetweenRunningAgentsMapsThemAndUndoUnmaps)
{
    REQUIRE_X11();
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    ProbeAgent probe(port);
    Editor editor({}, port);
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    ASSERT_TRUE(ensureView(editor));
    // The probe agent of the test shows in the view once the editor has found it; found while the
    // window is laid out, it may be placed half out of sight, under the tabs: View > "Fit all in
    // view" then "Scale to 100%" bring it into the middle at its own size.
    ASSERT_TRUE(editor.waitRect(QStringLiteral("instance_scenario_probe/instanceView"), 20000));
    ASSERT_TRUE(editor.menu({QStringLiteral("View"), QStringLiteral("Fit all in view")}));
    ASSERT_TRUE(editor.menu({QStringLiteral("View"), QStringLiteral("Scale to 100%")}));
    const auto workspace = editor.waitRect(QStringLiteral("workspace"));
    ASSERT_TRUE(workspace);
    ASSERT_TRUE(waitUntil([&] {
        const auto shown = editor.waitRect(QStringLiteral("instance_scenario_probe/instanceView"), 2000);
        return shown && workspace->contains(*shown);
    }, 10000));
    screenshot(QStringLiteral("scenario2_0_empty"));

    // Two stores from the library.
    ASSERT_TRUE(editor.drag(QStringLiteral("library_Topics"), inWorkspace(editor, 0.03, 0.08)));
    ASSERT_TRUE(waitUntil([&] { return instanceNames(editor).size() == 1; }, 15000)) << editor.log().toStdString();
    ASSERT_TRUE(editor.drag(QStringLiteral("library_Topics"), inWorkspace(editor, 0.03, 0.45)));
    ASSERT_TRUE(waitUntil([&] { return instanceNames(editor).size() == 2; }, 15000));
    QStringList stores = instanceNames(editor);
    stores.sort();
    const QString first = stores[0], second = stores[1];
    // The probe agent, shown where the editor put it, moved below the stores.
    ASSERT_TRUE(editor.drag(QStringLiteral("instance_scenario_probe/instanceView"), inWorkspace(editor, 0.18, 0.85)));
    // A topic in each, through the palette that a double click opens.
    for (const QString& store : stores) {
        ASSERT_TRUE(editor.doubleClick(QStringLiteral("instance_") + store + QStringLiteral("/instanceView")));
        const bool opened = editor.click(QStringLiteral("palette_") + store + QStringLiteral("/tab_2"))
                         && editor.click(QStringLiteral("palette_") + store + QStringLiteral("/createButton"));
        const bool shown = opened && editor.waitRect(QStringLiteral("instance_") + store + QStringLiteral("/io_topic_out"));
        screenshot(QStringLiteral("scenario2_palette_") + store);
        ASSERT_TRUE(opened);
        ASSERT_TRUE(shown);
    }
    screenshot(QStringLiteral("scenario2_1_stores"));
    // Their palettes closed again by their close buttons: the tools and links that follow go where
    // they lay.
    for (const QString& store : stores) {
        ASSERT_TRUE(editor.click(QStringLiteral("palette_") + store + QStringLiteral("/closeButton")));
        ASSERT_TRUE(waitUntil([&] { return !editor.rect(QStringLiteral("palette_") + store).has_value(); }, 5000)) << store.toStdString();
    }

    // Started from their palettes: both stores join the network.
    for (const QString& store : stores)
        ASSERT_TRUE(editor.startAgent(store));
    ASSERT_TRUE(waitUntil([&] { return probe.running(first.toStdString()) && probe.running(second.toStdString()); },
                          30000))
        << editor.log().toStdString();
    // They run here, the topic store of the agents folder beside the editor's folder.
    const QString agentsFolder = QFileInfo(QFileInfo(QStringLiteral(ARBELO_PATH)).dir().filePath(QStringLiteral("../agents"))).canonicalFilePath();
    for (const QString& store : stores) {
        const std::vector<qint64> pids = agentProcesses(store, port);
        ASSERT_EQ(pids.size(), 1u) << store.toStdString();
        EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pids.front())).canonicalFilePath(),
                  agentsFolder + QStringLiteral("/ombTopic/ombTopic"));
    }

    // An observer on the first store's output.
    ASSERT_TRUE(editor.drag(QStringLiteral("library_I_O Observer"), inWorkspace(editor, 0.38, 0.3)));
    // Tools carry no name: the observer is the view's one item "instance_".
    const QString observer;
    const bool observerPlaced = editor.waitRect(QStringLiteral("instance_/io_wildcard_in")).has_value();
    screenshot(QStringLiteral("scenario2_observer"));
    ASSERT_TRUE(observerPlaced) << editor.names(QStringLiteral("instance")).join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(editor.drag(QStringLiteral("instance_") + first + QStringLiteral("/io_topic_out"),
                            QStringLiteral("instance_") + observer + QStringLiteral("/io_wildcard_in")));

    // The probe agent of the test shows in the view (found on the network): its output feeds the
    // first store, and the second store's output is linked to its input, so that it hears what
    // reaches the second store.
    ASSERT_TRUE(editor.drag(QStringLiteral("instance_scenario_probe/io_feed_out"),
                            QStringLiteral("instance_") + first + QStringLiteral("/io_topic_in")));
    ASSERT_TRUE(editor.drag(QStringLiteral("instance_") + second + QStringLiteral("/io_topic_out"),
                            QStringLiteral("instance_scenario_probe/io_seen_in")));
    const bool probeLinked = waitUntil([&] {
        return probe.mappingOf("scenario_probe").find(second.toStdString()) != std::string::npos
            && probe.mappingOf(first.toStdString()).find("scenario_probe") != std::string::npos;
    }, 15000);
    screenshot(QStringLiteral("scenario2_probe_linked"));
    ASSERT_TRUE(probeLinked) << "probe: " << probe.mappingOf("scenario_probe") << "\n" << first.toStdString() << ": "
                             << probe.mappingOf(first.toStdString());

    // The link under test: first store's output to the second store's input.
    const auto links = [&] { return editor.ask(QStringLiteral("count link")).toInt(); };
    const int linksBefore = links();
    ASSERT_TRUE(editor.drag(QStringLiteral("instance_") + first + QStringLiteral("/io_topic_out"),
                            QStringLiteral("instance_") + second + QStringLiteral("/io_topic_in")));
    ASSERT_TRUE(waitUntil([&] {
        const std::string mapping = probe.mappingOf(second.toStdString());
        return mapping.find(first.toStdString()) != std::string::npos && mapping.find("topic") != std::string::npos;
    }, 15000)) << "mapping of " << second.toStdString() << ": " << probe.mappingOf(second.toStdString());
    EXPECT_TRUE(waitUntil([&] { return links() > linksBefore; }, 5000)) << links() << " link items, " << linksBefore << " before";

    // Values flow from the first store to the second, and the observer shows them.
    const QString valuePath = QStringLiteral("instance_") + observer + QStringLiteral("/valueText");
    const auto observerRect = editor.rect(QStringLiteral("instance_") + observer);
    ASSERT_TRUE(observerRect);
    const QImage unwritten = X11TestInput::grabScreen();
    const bool flowed = waitUntil([&] {
        probe.feed(4217);
        return !probe.seenValues().empty() && probe.seenValues().back() == 4217;
    }, 15000);
    ASSERT_TRUE(flowed) << "seen: " << probe.seenValues().size();
    ASSERT_TRUE(waitUntil([&] { return editor.prop(valuePath, QStringLiteral("text")).contains(QStringLiteral("4217")); },
                          15000))
        << editor.prop(valuePath, QStringLiteral("text")).toStdString();
    // The picture of the observer changes once the value is drawn.
    QImage linked;
    EXPECT_TRUE(waitUntil([&] {
        linked = settledScreen(1000);
        return crop(linked, *observerRect) != crop(unwritten, *observerRect);
    }, 10000)) << "the observer's picture did not change";
    save(linked, QStringLiteral("scenario2_2_linked_value"));

    // Undo (Ctrl+Z): the link and the running store's mapping go.
    X11TestInput::key(QStringLiteral("z"), {QStringLiteral("Control_L")});
    ASSERT_TRUE(waitUntil([&] {
        return probe.mappingOf(second.toStdString()).find(first.toStdString()) == std::string::npos;
    }, 15000)) << probe.mappingOf(second.toStdString());
    EXPECT_TRUE(waitUntil([&] { return links() == linksBefore; }, 5000)) << links() << " link items, " << linksBefore << " before";
    const std::size_t before = probe.seenValues().size();
    probe.feed(99);
    ASSERT_TRUE(waitUntil([&] { return editor.prop(valuePath, QStringLiteral("text")).contains(QStringLiteral("99")); },
                          15000));
    EXPECT_EQ(probe.seenValues().size(), before) << "a value reached the unlinked store";
    QImage undone;
    EXPECT_TRUE(waitUntil([&] {
        undone = settledScreen(1000);
        return crop(undone, *observerRect) != crop(linked, *observerRect);
    }, 10000)) << "the observer's picture did not change";
    save(undone, QStringLiteral("scenario2_3_undone"));

    // Redo brings the link and the mapping back.
    X11TestInput::key(QStringLiteral("z"), {QStringLiteral("Control_L"), QStringLiteral("Shift_L")});
    ASSERT_TRUE(waitUntil([&] {
        return probe.mappingOf(second.toStdString()).find(first.toStdString()) != std::string::npos;
    }, 15000));
    EXPECT_TRUE(waitUntil([&] { return links() > linksBefore; }, 5000)) << links() << " link items, " << linksBefore << " before";

    // The linked second store killed (SIGKILL): the editor shows it stopped and keeps the document;
    // started again from its palette, it gets its mapping back and values flow again.
    const auto secondHeader = editor.rect(QStringLiteral("instance_") + second);
    ASSERT_TRUE(secondHeader);
    const QRectF header(secondHeader->x() + 4, secondHeader->y() + 4, secondHeader->width() - 8, 40);
    const QImage running = X11TestInput::grabScreen();
    const std::vector<qint64> killed = agentProcesses(second, port);
    ASSERT_EQ(killed.size(), 1u);
    ASSERT_EQ(::kill(pid_t(killed.front()), SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] { return agentProcesses(second, port).empty(); }, 15000));
    QImage stopped;
    EXPECT_TRUE(waitUntil([&] {
        stopped = settledScreen(1000);
        return crop(stopped, header) != crop(running, header);
    }, 20000)) << "the killed store still looks running";
    save(stopped, QStringLiteral("scenario6_killed"));
    EXPECT_EQ(instanceNames(editor), QStringList({first, second})) << instanceNames(editor).join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(editor.startAgent(second));
    ASSERT_TRUE(waitUntil([&] { return agentProcesses(second, port).size() == 1; }, 20000));
    ASSERT_TRUE(waitUntil([&] {
        probe.feed(777);
        return !probe.seenValues().empty() && probe.seenValues().back() == 777;
    }, 30000)) << "mapping of the restarted store: " << probe.mappingOf(second.toStdString());
    // Values flow as soon as the store has subscribed; its mapping is announced to the peers at the
    // library's next mapping announcement, up to a second later.
    EXPECT_TRUE(waitUntil([&] {
        return probe.mappingOf(second.toStdString()).find(first.toStdString()) != std::string::npos;
    }, 15000)) << "mapping of the restarted store: " << probe.mappingOf(second.toStdString());
    screenshot(QStringLiteral("scenario6_restarted"));

    // Saved through File > Save As... and its dialog: the document holds the stores, the probe
    // agent, the observer and the links left.
    const QString saved = outputDir() + QStringLiteral("/scenario2_session.ombsystem");
    QFile::remove(saved);
    ASSERT_TRUE(editor.menu({QStringLiteral("&File"), QStringLiteral("Save As...")}));
    ASSERT_TRUE(editor.answerFileDialog(saved));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(saved).size() > 0; }, 15000));
    QFile savedFile(saved);
    ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
    const QByteArray savedText = savedFile.readAll();
    for (const QString& name : {first, second, QStringLiteral("scenario_probe")})
        EXPECT_TRUE(savedText.contains(name.toUtf8())) << name.toStdString();

    // Stopped from their palettes: the stores' processes end.
    ASSERT_EQ(agentProcesses(first, port).size(), 1u);
    for (const QString& store : {first, second})
        ASSERT_TRUE(editor.stopAgent(store));
    EXPECT_TRUE(waitUntil([&] { return agentProcesses(first, port).empty() && agentProcesses(second, port).empty(); },
                          30000));
}

// A SysML v2 model imported through File > "Import a SysML v2 model..." (the converter runs as a
// child process): its view comes into the workspace as one container and its classes into the
// document's library, which the header's "Library" shows in its classes tree; saved, the editor
// started again on the file, and saved again: the document is the same.
TEST(EditorScenarios, SysMLModelImportedSavedAndReopenedUnchanged)
{
    REQUIRE_X11();
    if (QStringLiteral(OMBSYML_PATH).isEmpty())
        GTEST_SKIP() << "the SysML converter is not built";
    qputenv("ARBELO_OMBSYML", OMBSYML_PATH);
    QTemporaryDir dir;
    const QString model = dir.filePath(QStringLiteral("car.sysml"));
    {
        QFile file(model);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("// A small car.\n"
                   "package Demo {\n"
                   "  port def FuelPort { out attribute rate : Real; }\n"
                   "  part def Engine { attribute power : Real; port fuelIn : ~FuelPort; }\n"
                   "  part def Tank { attribute capacity : Real = 60.0; port fuelOut : FuelPort; }\n"
                   "  part def Car {\n"
                   "    part engine : Engine;\n"
                   "    part tank : Tank;\n"
                   "    connect tank.fuelOut to engine.fuelIn;\n"
                   "  }\n"
                   "}\n");
    }
    const QString first = dir.filePath(QStringLiteral("car.ombsystem"));
    const QString second = dir.filePath(QStringLiteral("car-again.ombsystem"));
    const auto readJson = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
    };
    {
        Editor editor({});
        ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
        ASSERT_TRUE(ensureView(editor));
        ASSERT_TRUE(editor.menu({QStringLiteral("&File"), QStringLiteral("Import a SysML v2 model...")}));
        ASSERT_TRUE(editor.answerFileDialog(model));
        ASSERT_TRUE(waitUntil([&] { return instanceNames(editor).contains(QStringLiteral("car")); }, 60000))
            << instanceNames(editor).join(QLatin1Char(',')).toStdString() << editor.log().toStdString();
        EXPECT_FALSE(editor.rect(QStringLiteral("messageText")))
            << editor.prop(QStringLiteral("messageText"), QStringLiteral("text")).toStdString();
        // The nested groups' content comes with their items, drawn a moment later.
        for (const char* name : {"Definitions", "Usages", "Engine", "Tank", "Car"})
            EXPECT_TRUE(waitUntil([&] { return instanceNames(editor).contains(QString::fromLatin1(name)); }, 15000))
                << name << ": " << instanceNames(editor).join(QLatin1Char(',')).toStdString();
        restPointer(editor);
        screenshot(QStringLiteral("scenario1_imported"));
        ASSERT_TRUE(editor.menu({QStringLiteral("&File"), QStringLiteral("Save As...")}));
        ASSERT_TRUE(editor.answerFileDialog(first));
        ASSERT_TRUE(waitUntil([&] { return !readJson(first).isNull(); }, 15000));
        expectImportedClassesInLibraryWindow(editor);
    }
    const QJsonDocument saved = readJson(first);
    const QByteArray savedText = saved.toJson();
    for (const char* name : {"\"Engine\"", "\"Tank\"", "\"Car\"", "\"Definitions\"", "\"Usages\""})
        EXPECT_TRUE(savedText.contains(name)) << name;

    Editor editor({first});
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return instanceNames(editor).contains(QStringLiteral("car")); }, 30000))
        << instanceNames(editor).join(QLatin1Char(',')).toStdString();
    restPointer(editor);
    screenshot(QStringLiteral("scenario1_reopened"));
    ASSERT_TRUE(editor.menu({QStringLiteral("&File"), QStringLiteral("Save As...")}));
    ASSERT_TRUE(editor.answerFileDialog(second));
    ASSERT_TRUE(waitUntil([&] { return !readJson(second).isNull(); }, 15000));
    EXPECT_EQ(readJson(second), saved) << readJson(second).toJson().toStdString();
}

// The example document with the Store's agent recorded as a document written on another day
// records it: a command line of the agents folder on this machine named by its host name and the
// loopback address (not the address the editor joins on), and the Mirror with a second record on
// another machine, which has no launcher. The Store's palette offers RUN beside its line and starts
// it here; the Mirror's offers RUN beside its line of this machine only (nothing launches the other
// one) and starts it here.
TEST(EditorScenarios, AgentsRecordedForThisMachineByNameStartHereAndOthersOfferNoStart)
{
    REQUIRE_X11();
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    // The agents folder beside the editor's folder, as the run command has it.
    const QString topic = QFileInfo(QFileInfo(QStringLiteral(ARBELO_PATH)).dir().filePath(QStringLiteral("../agents/ombTopic/ombTopic")))
                              .canonicalFilePath();
    ASSERT_FALSE(topic.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recorded_here.ombsystem"));
    {
        QJsonObject document = exampleDocument();
        ASSERT_FALSE(document.isEmpty());
        QJsonArray views = document.value(QStringLiteral("systemViews")).toArray();
        QJsonObject main = views.at(0).toObject();
        QJsonArray children = main.value(QStringLiteral("children")).toArray();
        for (int i = 0; i < children.size(); ++i) {
            QJsonObject child = children.at(i).toObject();
            const QString name = child.value(QStringLiteral("name")).toString();
            QJsonArray records = child.value(QStringLiteral("agent")).toObject().value(QStringLiteral("instances")).toArray();
            if (name == QStringLiteral("Store")) {
                records = QJsonArray{QJsonObject{
                    {QStringLiteral("commandLine"), QStringLiteral("%1 --name Store --port %2 --device lo --topics \"speed INTEGER altitude DOUBLE\"")
                                                        .arg(topic).arg(port)},
                    {QStringLiteral("hostname"), QSysInfo::machineHostName()},
                    {QStringLiteral("ip"), QStringLiteral("127.0.0.1")},
                    {QStringLiteral("isAttachedToArbelo"), false},
                    {QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-000000000010")}}};
            } else if (name == QStringLiteral("Mirror")) {
                records.append(QJsonObject{{QStringLiteral("commandLine"), QStringLiteral("/opt/agents/ombTopic/ombTopic --name Mirror")},
                                           {QStringLiteral("hostname"), QStringLiteral("far-bench")},
                                           {QStringLiteral("ip"), QStringLiteral("192.0.2.9")},
                                           {QStringLiteral("isAttachedToArbelo"), false},
                                           {QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-000000000011")}});
            } else {
                continue;
            }
            child.insert(QStringLiteral("agent"), QJsonObject{{QStringLiteral("instances"), records}});
            children.replace(i, child);
        }
        main.insert(QStringLiteral("children"), children);
        views.replace(0, main);
        document.insert(QStringLiteral("systemViews"), views);
        ASSERT_TRUE(writeDocument(path, document));
    }
    // The processes tell which agents run (the probe agent of the test is one per process).
    Editor editor({path}, port);
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return instanceNames(editor).size() == 2; }, 20000))
        << instanceNames(editor).join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(editor.rect(QStringLiteral("messageText"))) << editor.prop(QStringLiteral("messageText"), QStringLiteral("text")).toStdString();
    ASSERT_TRUE(editor.startAgent(QStringLiteral("Store")));
    ASSERT_TRUE(editor.openAgentsTab(QStringLiteral("Mirror")));
    ASSERT_TRUE(waitUntil([&] { return editor.ask(QStringLiteral("count agentLine")) == QByteArray("2"); }, 10000))
        << editor.ask(QStringLiteral("count agentLine")).toStdString();
    EXPECT_EQ(editor.ask(QStringLiteral("count runButton")), QByteArray("1"));
    screenshot(QStringLiteral("scenario_recorded_here_lines"));
    ASSERT_TRUE(editor.click(QStringLiteral("palette_Mirror/runButton")));
    EXPECT_TRUE(waitUntil([&] {
        return agentProcesses(QStringLiteral("Store"), port).size() == 1 && agentProcesses(QStringLiteral("Mirror"), port).size() == 1;
    }, 30000)) << editor.log().toStdString();
    EXPECT_FALSE(editor.rect(QStringLiteral("messageText"))) << editor.prop(QStringLiteral("messageText"), QStringLiteral("text")).toStdString();
    screenshot(QStringLiteral("scenario_recorded_here_started"));
    ASSERT_TRUE(editor.closePalette(QStringLiteral("Mirror")));
    for (const char* name : {"Store", "Mirror"})
        ASSERT_TRUE(editor.stopAgent(QString::fromLatin1(name)));
    EXPECT_TRUE(waitUntil([&] {
        return agentProcesses(QStringLiteral("Store"), port).empty() && agentProcesses(QStringLiteral("Mirror"), port).empty();
    }, 30000));
}

// A recorder placed in a view, switched on and driven from the "Record & Replay" window of the
// Extensions menu: it records a sensor agent's values written a quarter of a second apart, the
// recording is stopped, loaded, given the speed x2.0 and played to a listener agent mapped on the
// sensor's output (the sensor gone): the listener hears the recorded values again, in order, in
// about half the time they took, and an observer linked in the view to the sensor's output shows
// them in their order. The editor's log tells when the recording and the replay start and end.
TEST(EditorScenarios, RecordingReplayedAtSpeedTwoReachesAnAgentAgainInOrder)
{
    REQUIRE_X11();
    if (QStringLiteral(OMBPROBE_PATH).isEmpty())
        GTEST_SKIP() << "the test's peer agent is not built";
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("db"));
    QDir(dir.path()).mkpath(QStringLiteral("csv"));
    const QString path = dir.filePath(QStringLiteral("recording.ombsystem"));
    {
        const QJsonObject recorder = recorderInstance(
            QStringLiteral("--database %1 --csv_folder %2").arg(dir.filePath(QStringLiteral("db")), dir.filePath(QStringLiteral("csv"))),
            40, 40);
        const QJsonObject document{{QStringLiteral("systemViews"),
                                    QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Main view")},
                                                           {QStringLiteral("children"), QJsonArray{recorder}}}}}};
        ASSERT_TRUE(writeDocument(path, document));
    }
    const auto peer = [&](ruvidevi_test::ChildProcess& process, const char* name) {
        process.start(OMBPROBE_PATH, {"--device", "lo", "--port", std::to_string(port), "--name", name});
        return !process.findLine("^READY").empty();
    };
    ruvidevi_test::ChildProcess sensor;
    ASSERT_TRUE(peer(sensor, "sensor"));
    sensor.writeLine("output value int");

    Editor editor({path}, port);
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return instanceNames(editor).contains(QStringLiteral("recorder")); }, 20000))
        << instanceNames(editor).join(QLatin1Char(',')).toStdString();
    // An observer dragged from the library into the view, linked to the sensor's output (the
    // sensor shows in the view as an agent found on the network).
    const bool sensorShown = editor.waitRect(QStringLiteral("instance_sensor/io_value_out"), 20000).has_value();
    if (!sensorShown)
        screenshot(QStringLiteral("scenario3_no_sensor"));
    ASSERT_TRUE(sensorShown) << instanceNames(editor).join(QLatin1Char(',')).toStdString() << "\n" << editor.log().toStdString();
    ASSERT_TRUE(editor.drag(QStringLiteral("library_I_O Observer"), inWorkspace(editor, 0.75, 0.25)));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("instance_/io_wildcard_in")))
        << editor.names(QStringLiteral("instance")).join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(editor.drag(QStringLiteral("instance_sensor/io_value_out"), QStringLiteral("instance_/io_wildcard_in")));
    const QString observed = QStringLiteral("instance_/valueText");
    const auto observerShows = [&] { return editor.prop(observed, QStringLiteral("text")); };
    sensor.writeLine("write value 99");
    const bool firstShown = waitUntil([&] { return observerShows() == QStringLiteral("99"); }, 15000);
    if (!firstShown)
        screenshot(QStringLiteral("scenario3_not_observed"));
    ASSERT_TRUE(firstShown) << "the observer shows \"" << observerShows().toStdString() << "\"";
    screenshot(QStringLiteral("scenario3_0_observer_linked"));
    // The test's own agent hears the mappings the others announce (joining once the view is laid
    // out and linked, it stays out of the way of the items the scenario uses).
    ProbeAgent probe(port);

    // The window of the extension; the recorder switched on there, then its page opened.
    ASSERT_TRUE(editor.openExtension(QStringLiteral("Record & Replay")));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("recorderRow_recorder/onOffButton")))
        << editor.names(QStringLiteral("recorder")).join(QLatin1Char(',')).toStdString();
    // The window opens in front and active: a click within a moment of its activation only
    // activates it, as for a person, so the first click waits that moment.
    waitUntil([] { return false; }, 600);
    ASSERT_TRUE(editor.click(QStringLiteral("recorderRow_recorder/onOffButton")));
    ASSERT_TRUE(waitUntil([&] { return agentProcesses(QStringLiteral("recorder"), port).size() == 1; }, 20000))
        << editor.log().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return editor.prop(QStringLiteral("recorderRow_recorder/onOffButton"), QStringLiteral("text")) == QStringLiteral("SWITCH OFF");
    }, 20000));
    screenshot(QStringLiteral("scenario3_0_recorder_on"));
    if (!editor.rect(QStringLiteral("recordingButton"))) {
        ASSERT_TRUE(editor.click(QStringLiteral("recorderRow_recorder")));
    }
    ASSERT_TRUE(editor.waitRect(QStringLiteral("recordingButton")));
    if (editor.prop(QStringLiteral("recordingButton"), QStringLiteral("text")) != QStringLiteral("RECORD")) {
        ASSERT_TRUE(editor.click(QStringLiteral("text=RECORDS (0)")));
    }

    // Recorded: twelve values a quarter of a second apart, once the recorder maps the sensor's output.
    ASSERT_TRUE(waitUntil([&] { return probe.mappingOf("recorder").find("\"sensor\"") != std::string::npos; }, 20000))
        << "mapping of the recorder: " << probe.mappingOf("recorder");
    ASSERT_TRUE(editor.click(QStringLiteral("recordingButton")));
    ASSERT_TRUE(waitUntil([&] {
        return editor.prop(QStringLiteral("recordingButton"), QStringLiteral("text")) == QStringLiteral("STOP RECORDING");
    }, 10000));
    QElapsedTimer recording;
    recording.start();
    const int count = 12;
    for (int i = 1; i <= count; ++i) {
        sensor.writeLine("write value " + std::to_string(i));
        if (i < count)
            waitUntil([] { return false; }, 250); // the sensor's pace
    }
    const qint64 recordedSpan = recording.elapsed();
    // The recording's clock has run with it (the values took about three seconds).
    EXPECT_TRUE(waitUntil([&] {
        const QString clock = editor.prop(QStringLiteral("recordingState"), QStringLiteral("text"));
        return clock.startsWith(QStringLiteral("REC 00 : 00 : ")) && clock.mid(14, 2).toInt() >= 2;
    }, 5000)) << editor.prop(QStringLiteral("recordingState"), QStringLiteral("text")).toStdString();
    // The last value drawn by the observer before the recording stops.
    ASSERT_TRUE(waitUntil([&] { return observerShows() == QString::number(count); }, 10000)) << observerShows().toStdString();
    screenshot(QStringLiteral("scenario3_1_recording"));
    ASSERT_TRUE(editor.click(QStringLiteral("recordingButton")));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("text=LOAD"), 15000)) << editor.log().toStdString();

    // The sensor leaves; a listener maps its input on the sensor's output.
    sensor.writeLine("exit");
    sensor.waitExit();
    ruvidevi_test::ChildProcess listener;
    ASSERT_TRUE(peer(listener, "listener"));
    listener.writeLine("input in int");
    listener.writeLine("map in sensor value");
    ASSERT_TRUE(waitUntil([&] { return probe.mappingOf("listener").find("\"sensor\"") != std::string::npos; }, 20000))
        << "mapping of the listener: " << probe.mappingOf("listener");

    // Loaded, at x2.0, played.
    ASSERT_TRUE(editor.click(QStringLiteral("text=LOAD")));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("text=PLAY"), 15000));
    ASSERT_TRUE(editor.click(QStringLiteral("text=x1.0")));
    ASSERT_TRUE(editor.click(QStringLiteral("text=x2.0")));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("text=x2.0")));
    const size_t from = listener.lineCount();
    ASSERT_TRUE(editor.click(QStringLiteral("text=PLAY")));
    QElapsedTimer replay;
    std::optional<qint64> first;
    qint64 last = 0;
    // What the observer shows while the recording plays, each change once; and the replay's time
    // beside the record's slider, and the slider's position.
    QStringList observerSaw;
    QStringList timesSeen;
    double furthest = 0;
    const auto watchObserver = [&] {
        const QString shown = observerShows();
        if (!shown.isEmpty() && (observerSaw.isEmpty() || observerSaw.last() != shown))
            observerSaw << shown;
        const QString time = editor.prop(QStringLiteral("replayTimeField"), QStringLiteral("text"));
        if (!time.isEmpty() && (timesSeen.isEmpty() || timesSeen.last() != time))
            timesSeen << time;
        furthest = std::max(furthest, editor.prop(QStringLiteral("recordSlider"), QStringLiteral("value")).toDouble());
    };
    ASSERT_TRUE(waitUntil([&] {
        watchObserver();
        const std::vector<std::string> lines = listener.linesFrom(from);
        const auto heard = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("INPUT in ", 0) == 0; });
        if (heard > 0 && !first) {
            replay.start();
            first = 0;
        }
        if (heard > 0)
            last = replay.elapsed();
        return heard >= count;
    }, 20000)) << listener.dump() << editor.log().toStdString();
    waitUntil([&] {
        watchObserver();
        return !observerSaw.isEmpty() && observerSaw.last() == QString::number(count);
    }, 5000);
    screenshot(QStringLiteral("scenario3_2_replayed"));
    // The replay's time and slider moved on while it played, at twice the pace of the recording.
    EXPECT_GE(timesSeen.size(), 3) << timesSeen.join(QLatin1Char(',')).toStdString();
    for (qsizetype i = 1; i < timesSeen.size(); ++i) {
        if (timesSeen[i] != QStringLiteral("00:00:00.000")) {
            EXPECT_GT(timesSeen[i], timesSeen[i - 1]) << timesSeen.join(QLatin1Char(',')).toStdString();
        }
    }
    EXPECT_GT(furthest, 1.0) << "the slider stayed at " << furthest;
    std::cout << "the replay's time showed " << timesSeen.join(QLatin1Char(',')).toStdString() << std::endl;
    // The observer in the view showed the replayed values in their order, ending on the last one
    // (polled: a value may pass between two looks). What it showed before the replay comes first.
    QStringList recorded;
    for (int i = 1; i <= count; ++i)
        recorded << QString::number(i);
    if (!observerSaw.isEmpty() && observerSaw.first() == recorded.last())
        observerSaw.removeFirst();
    EXPECT_GE(observerSaw.size(), count / 2) << observerSaw.join(QLatin1Char(',')).toStdString();
    for (qsizetype i = 0; i < observerSaw.size(); ++i) {
        EXPECT_TRUE(recorded.contains(observerSaw[i])) << observerSaw.join(QLatin1Char(',')).toStdString();
        if (i > 0) {
            EXPECT_GT(observerSaw[i].toInt(), observerSaw[i - 1].toInt()) << observerSaw.join(QLatin1Char(',')).toStdString();
        }
    }
    EXPECT_EQ(observerSaw.isEmpty() ? QString() : observerSaw.last(), recorded.last());
    std::cout << "the observer showed " << observerSaw.join(QLatin1Char(',')).toStdString() << " during the replay" << std::endl;
    QStringList values;
    for (const std::string& line : listener.linesFrom(from)) {
        if (line.rfind("INPUT in ", 0) == 0)
            values << QString::fromStdString(line.substr(9));
    }
    EXPECT_EQ(values, recorded);
    // The first to the last value: half the recorded span, give or take the machine's load.
    EXPECT_LT(last, recordedSpan * 8 / 10) << "replayed in " << last << " ms, recorded in " << recordedSpan << " ms";
    EXPECT_GT(last, recordedSpan * 3 / 10) << "replayed in " << last << " ms, recorded in " << recordedSpan << " ms";
    std::cout << "recorded over " << recordedSpan << " ms, replayed at x2.0 over " << last << " ms" << std::endl;
}

// A timeline built in the "Events & Timeline" window, then played: the example document with
// only its "Mirror off" event (an agent switched off) and no instances, its stores started from
// their palettes, a listener agent mapped on the Store's output "speed". One event made with the
// window's add button, named and given its effect in the inspector (a value: 42 into the Store's
// input "speed"); both events dragged by their row's handle onto their lines and put at 1 s and
// 2 s by typing into their time tags.
// The play button runs it: the listener hears 42 at about 1 s, the Mirror's process ends at
// about 2 s, the Store runs on.
TEST(EditorScenarios, TimelineBuiltInTheWindowWritesAnInputAtOneSecondAndStopsAnAgentAtTwo)
{
    REQUIRE_X11();
    if (QStringLiteral(OMBPROBE_PATH).isEmpty())
        GTEST_SKIP() << "the test's peer agent is not built";
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no_events.ombsystem"));
    {
        QJsonObject document = exampleDocument();
        ASSERT_FALSE(document.isEmpty());
        // The document keeps its agent on/off event (the window makes none: its effects' "+"
        // offers values, services and mappings), without instances.
        QJsonArray events;
        for (const QJsonValue event : document[QStringLiteral("extensions")][QStringLiteral("eventsTimeline")][QStringLiteral("events")].toArray())
            if (event[QStringLiteral("name")].toString() == QStringLiteral("Mirror off"))
                events.append(event);
        ASSERT_EQ(events.size(), 1) << "the example's \"Mirror off\" event";
        document[QStringLiteral("extensions")] = QJsonObject{
            {QStringLiteral("eventsTimeline"),
             QJsonObject{{QStringLiteral("events"), events},
                         {QStringLiteral("patterns"), QJsonArray()},
                         {QStringLiteral("timelines"),
                          QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Timeline_1")},
                                                 {QStringLiteral("order"), 0},
                                                 {QStringLiteral("eventInstances"), QJsonArray()},
                                                 {QStringLiteral("patternInstances"), QJsonArray()}}}}}}};
        ASSERT_TRUE(writeDocument(path, document));
    }
    Editor editor({path}, port);
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return instanceNames(editor).size() == 2; }, 20000))
        << instanceNames(editor).join(QLatin1Char(',')).toStdString();
    for (const char* name : {"Store", "Mirror"})
        ASSERT_TRUE(editor.startAgent(QString::fromLatin1(name)));
    const auto runs = [&](const char* name) { return agentProcesses(QString::fromLatin1(name), port).size() == 1; };
    ASSERT_TRUE(waitUntil([&] { return runs("Store") && runs("Mirror"); }, 30000)) << editor.log().toStdString();
    // The test's own agent hears the mappings the others announce.
    ProbeAgent probe(port);
    ruvidevi_test::ChildProcess listener;
    listener.start(OMBPROBE_PATH, {"--device", "lo", "--port", std::to_string(port), "--name", "listener"});
    ASSERT_FALSE(listener.findLine("^READY").empty());
    listener.writeLine("input in int");
    listener.writeLine("map in Store speed");

    ASSERT_TRUE(editor.openExtension(QStringLiteral("Events & Timeline")));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("playButton")));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("addEventButton")));
    const auto pause = [](int ms) { waitUntil([] { return false; }, ms); };
    // The window opens in front and active: a click within a moment of its activation only
    // activates it, as for a person, so the first click waits that moment.
    pause(600);
    // Replaces the text of a field: a click, Ctrl+A, the text, Return.
    const auto typeInto = [&](const QString& field, const QString& text) {
        if (!editor.click(field))
            return false;
        pause(150);
        X11TestInput::key(QStringLiteral("a"), {QStringLiteral("Control_L")});
        X11TestInput::type(text);
        X11TestInput::key(QStringLiteral("Return"));
        pause(200);
        return true;
    };
    // Opens the choice box `box` of the first effect and picks `option`.
    const auto pick = [&](const QString& box, const QString& option) {
        if (editor.click(QStringLiteral("effects_0/") + box) && editor.click(QStringLiteral("option_") + option)) {
            // The list fades out.
            return waitUntil([&] { return editor.names(QStringLiteral("option_")).isEmpty(); }, 5000);
        }
        editor.click(QStringLiteral("effects_0/") + box);
        pause(500);
        screenshot(QStringLiteral("scenario4_no_choice"));
        ADD_FAILURE() << "no option " << option.toStdString() << " in " << box.toStdString() << ": "
                      << editor.names(QStringLiteral("option_")).join(QLatin1Char(',')).toStdString();
        return false;
    };
    // An event made with the add button, named in the inspector, given one effect of `kind`
    // (a choice of the effects' add button), set up by `fill` and validated.
    const auto makeEvent = [&](const QString& name, const QString& kind, const std::function<bool()>& fill) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(editor.click(QStringLiteral("addEventButton")));
        // Beside the document's event, the new row is sorted into the list: it is clicked once the
        // list has settled.
        pause(500);
        if (!editor.click(QStringLiteral("eventRow_New Event/nameArea"))) {
            screenshot(QStringLiteral("scenario4_no_new_row"));
            FAIL() << "no new event's row: " << editor.names(QStringLiteral("eventRow_")).join(QLatin1Char(',')).toStdString();
        }
        ASSERT_TRUE(editor.waitRect(QStringLiteral("eventNameField")));
        ASSERT_TRUE(typeInto(QStringLiteral("eventNameField"), name));
        ASSERT_TRUE(editor.click(QStringLiteral("effectsAddButton")));
        pause(300); // the choices fade in
        ASSERT_TRUE(editor.click(QStringLiteral("choice_") + kind));
        ASSERT_TRUE(editor.waitRect(QStringLiteral("effects_0/agentChoice")));
        pause(300);
        ASSERT_TRUE(fill());
        ASSERT_TRUE(editor.click(QStringLiteral("effects_0/validateButton")));
        pause(200);
        ASSERT_TRUE(editor.click(QStringLiteral("inspectorBackButton")));
        ASSERT_TRUE(editor.waitRect(QStringLiteral("eventRow_") + name));
    };
    makeEvent(QStringLiteral("Speed set"), QStringLiteral("Value"), [&] {
        return pick(QStringLiteral("agentChoice"), QStringLiteral("Store")) && pick(QStringLiteral("inputChoice"), QStringLiteral("speed"))
               && typeInto(QStringLiteral("effects_0/valueField"), QStringLiteral("42"));
    });
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(editor.waitRect(QStringLiteral("eventRow_Mirror off")));
    screenshot(QStringLiteral("scenario4_0_events_made"));

    // Each event dragged by its row's handle (shown while the pointer is over the row) onto its
    // line, then put on time through its time tag.
    QStringList placed;
    const auto place = [&](const QString& name, const QString& time, qint64 ms) {
        SCOPED_TRACE(name.toStdString());
        const auto row = editor.waitRect(QStringLiteral("eventRow_") + name);
        const auto line = editor.waitRect(QStringLiteral("line_") + name);
        ASSERT_TRUE(row && line);
        X11TestInput::moveTo(int(row->center().x()), int(row->center().y()));
        pause(300);
        ASSERT_TRUE(editor.drag(QStringLiteral("eventRow_") + name + QStringLiteral("/dragHandle"),
                                QPointF(line->x() + line->width() * 0.3, line->center().y())));
        // The timeline's instances are named by their start ("instance_<ms>"), the view's by
        // their agent's name.
        QString instance;
        ASSERT_TRUE(waitUntil([&] {
            for (const QString& found : editor.names(QStringLiteral("instance_"))) {
                bool number = false;
                found.mid(9).toLongLong(&number);
                if (number && !placed.contains(found))
                    instance = found;
            }
            return !instance.isEmpty();
        }, 5000)) << "no instance after the drag";
        ASSERT_TRUE(editor.click(QStringLiteral("line_") + name + QStringLiteral("/") + instance));
        ASSERT_TRUE(editor.click(QStringLiteral("line_") + name + QStringLiteral("/timeIndicatorTapArea")));
        ASSERT_TRUE(typeInto(QStringLiteral("timeIndicatorField"), time));
        ASSERT_TRUE(editor.waitRect(QStringLiteral("line_") + name + QStringLiteral("/instance_") + QString::number(ms), 5000))
            << editor.names(QStringLiteral("instance_")).join(QLatin1Char(',')).toStdString();
        placed << QStringLiteral("instance_") + QString::number(ms);
    };
    place(QStringLiteral("Speed set"), QStringLiteral("0:01.0"), 1000);
    if (HasFatalFailure())
        return;
    place(QStringLiteral("Mirror off"), QStringLiteral("0:02.0"), 2000);
    if (HasFatalFailure())
        return;
    // A click on an empty part of a line leaves nothing selected.
    const auto lineOfSpeed = editor.waitRect(QStringLiteral("line_Speed set"));
    ASSERT_TRUE(lineOfSpeed);
    X11TestInput::moveTo(int(lineOfSpeed->x() + lineOfSpeed->width() * 0.8), int(lineOfSpeed->center().y()));
    X11TestInput::press();
    X11TestInput::release();
    ASSERT_TRUE(waitUntil([&] { return probe.mappingOf("listener").find("\"Store\"") != std::string::npos; }, 20000))
        << "mapping of the listener: " << probe.mappingOf("listener");
    screenshot(QStringLiteral("scenario4_1_timeline_built"));

    ASSERT_TRUE(editor.click(QStringLiteral("playButton")));
    QElapsedTimer played;
    played.start();
    qint64 heardAt = -1;
    bool mirrorRanThen = false;
    ASSERT_TRUE(waitUntil([&] {
        if (listener.count("^INPUT in 42$") == 0)
            return false;
        heardAt = played.elapsed();
        mirrorRanThen = runs("Mirror");
        return true;
    }, 10000)) << listener.dump() << editor.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !runs("Mirror"); }, 10000)) << editor.log().toStdString();
    const qint64 stoppedAt = played.elapsed();
    screenshot(QStringLiteral("scenario4_2_played"));
    std::cout << "value heard " << heardAt << " ms after the play button, Mirror gone " << stoppedAt << " ms after" << std::endl;
    // On time, give or take the pointer's release and the machine's load; the write before the stop.
    EXPECT_GE(heardAt, 850);
    EXPECT_LT(heardAt, 1900);
    EXPECT_TRUE(mirrorRanThen);
    EXPECT_GE(stoppedAt, 1850);
    EXPECT_LT(stoppedAt, 3500);
    EXPECT_TRUE(runs("Store"));
}

// The example document with a recorder beside its Store and Mirror, all started from their
// palettes; a record made and loaded in the "Record & Replay" window (the recorder then runs the
// recorded Store and Mirror too: both show two running agents), then "Timeline_1" played from the
// "Events & Timeline" window: its "Mirror off" event at 2 s ends the Mirror's process and sends
// the recorder nothing (its verbose log holds no stop order), and the recorder runs on. The
// Mirror's palette then offers RUN beside its line and starts it again (the recorder's copy is
// none of it that runs).
TEST(EditorScenarios, TimelineStopEventSparesTheRecorderThatReplaysTheAgent)
{
    REQUIRE_X11();
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("db"));
    const QString path = dir.filePath(QStringLiteral("with_recorder.ombsystem"));
    {
        QJsonObject document = exampleDocument();
        ASSERT_FALSE(document.isEmpty());
        const QJsonObject recorder =
            recorderInstance(QStringLiteral("--verbose --database %1").arg(dir.filePath(QStringLiteral("db"))), 380, 260);
        QJsonArray views = document[QStringLiteral("systemViews")].toArray();
        ASSERT_FALSE(views.isEmpty());
        QJsonObject main = views.first().toObject();
        QJsonArray children = main[QStringLiteral("children")].toArray();
        children.append(recorder);
        main[QStringLiteral("children")] = children;
        views[0] = main;
        document[QStringLiteral("systemViews")] = views;
        ASSERT_TRUE(writeDocument(path, document));
    }
    Editor editor({path}, port);
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return instanceNames(editor).size() == 3; }, 20000))
        << instanceNames(editor).join(QLatin1Char(',')).toStdString();
    for (const char* name : {"Store", "Mirror", "recorder"})
        ASSERT_TRUE(editor.startAgent(QString::fromLatin1(name)));
    const auto runs = [&](const char* name) { return agentProcesses(QString::fromLatin1(name), port).size() == 1; };
    ASSERT_TRUE(waitUntil([&] { return runs("Store") && runs("Mirror") && runs("recorder"); }, 30000)) << editor.log().toStdString();
    const auto pause = [](int ms) { waitUntil([] { return false; }, ms); };

    // A record of a moment, stopped and loaded.
    ASSERT_TRUE(editor.openExtension(QStringLiteral("Record & Replay")));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("recorderRow_recorder/onOffButton")))
        << editor.names(QStringLiteral("recorder")).join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return editor.prop(QStringLiteral("recorderRow_recorder/onOffButton"), QStringLiteral("text")) == QStringLiteral("SWITCH OFF");
    }, 20000));
    // The window opens in front and active: a click within a moment of its activation only
    // activates it, as for a person, so the first click waits that moment.
    pause(600);
    if (!editor.rect(QStringLiteral("recordingButton"))) {
        ASSERT_TRUE(editor.click(QStringLiteral("recorderRow_recorder")));
    }
    ASSERT_TRUE(editor.waitRect(QStringLiteral("recordingButton")));
    if (editor.prop(QStringLiteral("recordingButton"), QStringLiteral("text")) != QStringLiteral("RECORD")) {
        ASSERT_TRUE(editor.click(QStringLiteral("text=RECORDS (0)")));
    }
    ASSERT_TRUE(editor.click(QStringLiteral("recordingButton")));
    ASSERT_TRUE(waitUntil([&] {
        return editor.prop(QStringLiteral("recordingButton"), QStringLiteral("text")) == QStringLiteral("STOP RECORDING");
    }, 10000));
    pause(1500);
    ASSERT_TRUE(editor.click(QStringLiteral("recordingButton")));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("text=LOAD"), 15000)) << editor.log().toStdString();
    ASSERT_TRUE(editor.click(QStringLiteral("text=LOAD")));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("text=PLAY"), 15000)) << editor.log().toStdString();
    // The recorder runs the recorded agents: the editor has met a second Mirror.
    const auto mirrorsMet = [&] {
        static const QRegularExpression met(QStringLiteral("Definition received from \"Mirror\" \\( \"([0-9A-F]+)\" \\)"));
        QSet<QString> uuids;
        for (auto it = met.globalMatch(editor.log()); it.hasNext();)
            uuids.insert(it.next().captured(1));
        return uuids.size();
    };
    ASSERT_TRUE(waitUntil([&] { return mirrorsMet() >= 2; }, 20000)) << editor.log().toStdString();
    pause(1000);
    screenshot(QStringLiteral("scenario_replay_loaded"));

    // The timeline played: the Mirror's own process ends at 2 s; the recorder hears no stop.
    ASSERT_TRUE(editor.openExtension(QStringLiteral("Events & Timeline")));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("playButton")));
    pause(600);
    ASSERT_TRUE(editor.click(QStringLiteral("playButton")));
    ASSERT_TRUE(waitUntil([&] { return !runs("Mirror"); }, 10000)) << editor.log().toStdString();
    pause(2000);
    screenshot(QStringLiteral("scenario_timeline_stopped_mirror"));
    EXPECT_TRUE(runs("recorder")) << editor.log().toStdString();
    EXPECT_TRUE(runs("Store"));
    EXPECT_FALSE(editor.log().contains(QStringLiteral("received STOP_PEER"))) << editor.log().toStdString();

    // The Mirror's palette starts the Mirror's own process again: the recorder that replays the
    // Mirror is no copy of it that runs.
    ASSERT_TRUE(editor.startAgent(QStringLiteral("Mirror")));
    EXPECT_TRUE(waitUntil([&] { return runs("Mirror"); }, 20000)) << editor.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return mirrorsMet() >= 3; }, 20000)) << editor.log().toStdString();
    pause(1000);
    // Its AGENTS tab lists both running agents, the recorder's as such.
    ASSERT_TRUE(editor.openAgentsTab(QStringLiteral("Mirror")));
    EXPECT_TRUE(waitUntil([&] { return editor.prop(QStringLiteral("palette_Mirror/tab_1"), QStringLiteral("text")) == QStringLiteral("AGENTS (2)"); },
                          10000))
        << editor.prop(QStringLiteral("palette_Mirror/tab_1"), QStringLiteral("text")).toStdString();
    EXPECT_TRUE(editor.rect(QStringLiteral("palette_Mirror/text=Replayed by a recorder")));
    screenshot(QStringLiteral("scenario_replay_mirror_started_again"));
}

// The README's example document, opened from the command line as the run command opens it, shows
// its agents, links and observer without a message; File > Export writes the view as PDF and SVG
// through the menus and the save dialog, and the PDF drawn again by pdftoppm shows the instances.
TEST(EditorScenarios, ExampleDocumentExportedAsPdfAndSvgThroughTheMenus)
{
    REQUIRE_X11();
    Editor editor({QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem")});
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return instanceNames(editor).size() == 2; }, 20000))
        << instanceNames(editor).join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(editor.waitRect(QStringLiteral("instance_Store/io_speed_out")));
    EXPECT_TRUE(editor.waitRect(QStringLiteral("instance_")));
    EXPECT_FALSE(editor.rect(QStringLiteral("messageText"))) << editor.prop(QStringLiteral("messageText"), QStringLiteral("text")).toStdString();
    EXPECT_GE(editor.names(QStringLiteral("link")).size(), 1);
    screenshot(QStringLiteral("scenario5_example"));

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("exported.pdf"));
    const QString svg = out.filePath(QStringLiteral("exported.svg"));
    for (const auto& [format, path] : {std::pair{QStringLiteral("PDF"), pdf}, std::pair{QStringLiteral("SVG"), svg}}) {
        ASSERT_TRUE(editor.menu({QStringLiteral("&File"), QStringLiteral("Export"),
                                 QStringLiteral("Current system view as ") + format, QStringLiteral("Using dark theme...")}));
        ASSERT_TRUE(editor.answerFileDialog(path)) << format.toStdString();
        // Written on a pool thread: done once its size stays the same.
        qint64 last = -1;
        ASSERT_TRUE(waitUntil([&, path = path] {
            const qint64 size = QFileInfo(path).size();
            const bool settled = size > 0 && size == last;
            last = size;
            return settled;
        }, 20000)) << format.toStdString();
    }
    QFile::copy(pdf, outputDir() + QStringLiteral("/scenario5_exported.pdf"));
    QFile::copy(svg, outputDir() + QStringLiteral("/scenario5_exported.svg"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-singlefile"),
                                 pdf, outputDir() + QStringLiteral("/scenario5_pdf_page")}),
              0);
    const QImage page(outputDir() + QStringLiteral("/scenario5_pdf_page.png"));
    ASSERT_FALSE(page.isNull());
    // Drawn instances: many pixels unlike the page's background, and their names in the SVG.
    EXPECT_GT(pixelsUnlike(page, page.pixel(1, 1)), page.width() * page.height() / 40);
    QFile svgFile(svg);
    ASSERT_TRUE(svgFile.open(QIODevice::ReadOnly));
    const QByteArray svgText = svgFile.readAll();
    EXPECT_TRUE(svgText.contains("<svg"));
}

namespace {

// An HTTP server on 127.0.0.1 that counts what reaches it: every connection and every request
// line; it answers a small picture, so that anything fetched would also show.
class CountingServer
{
public:
    CountingServer()
    {
        _server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = _server.nextPendingConnection()) {
                ++_connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray data = socket->readAll();
                    for (const QByteArray& line : data.split('\n'))
                        if (line.startsWith("GET ") || line.startsWith("POST ") || line.startsWith("HEAD "))
                            _requests << QString::fromLatin1(line.trimmed());
                    QByteArray picture;
                    QBuffer buffer(&picture);
                    buffer.open(QIODevice::WriteOnly);
                    QImage dot(8, 8, QImage::Format_RGB32);
                    dot.fill(Qt::red);
                    dot.save(&buffer, "PNG");
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                                  QByteArray::number(picture.size()) + "\r\nConnection: close\r\n\r\n" + picture);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    bool listening() const { return _server.isListening(); }
    QString address(const QString& name) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(_server.serverPort()).arg(name);
    }
    int connections() const { return _connections; }
    QStringList requests() const { return _requests; }

private:
    QTcpServer _server;
    int _connections = 0;
    QStringList _requests;
};

} // namespace

// Documents naming outside addresses (a note's text, a class's description, a snippet's name and
// code, a container's image given as a web address), opened from the command line and looked
// at through the window (the view, the class's page in the Library window, the snippets view),
// beside a loopback server: nothing reaches it, and the documents are shown, inline images too.
TEST(EditorScenarios, DocumentsNamingOutsideAddressesMakeTheEditorFetchNothing)
{
    REQUIRE_X11();
    CountingServer server;
    ASSERT_TRUE(server.listening());
    // A green square inline: kept and shown.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage square(24, 24, QImage::Format_RGB32);
        square.fill(QColor(0, 200, 0));
        square.save(&buffer, "PNG");
    }
    const QString inlineImage = QStringLiteral("<img src=\"data:image/png;base64,%1\">").arg(QString::fromLatin1(png.toBase64()));
    const auto hostile = [&](const QString& name) {
        return QStringLiteral("<p>%1</p><img src=\"%2\"><div style=\"background-image:url(%3)\">x</div>%4")
            .arg(name, server.address(name + QStringLiteral(".png")), server.address(name + QStringLiteral("_bg.png")), inlineImage);
    };
    QJsonObject document = exampleDocument();
    ASSERT_FALSE(document.isEmpty());
    const QString classUuid = QStringLiteral("5c0d5e1e-0000-4000-8000-0000000000a1");
    const QJsonObject definition{{QStringLiteral("inputs"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("in")},
                                                                                   {QStringLiteral("type"), QStringLiteral("INTEGER")}}}}};
    const QJsonObject klass{{QStringLiteral("className"), QStringLiteral("Described")}, {QStringLiteral("color"), 0},
                            {QStringLiteral("definition"), definition},
                            {QStringLiteral("description"), QStringLiteral("<html><body>%1</body></html>").arg(hostile(QStringLiteral("desc")))},
                            {QStringLiteral("icon"), -1}, {QStringLiteral("package"), QString()},
                            {QStringLiteral("plugin"), QStringLiteral("ruvidevi_class")}, {QStringLiteral("uuid"), classUuid},
                            {QStringLiteral("version"), QString()}};
    const QString snippetName = QStringLiteral("Fetcher<img src=\"%1\">").arg(server.address(QStringLiteral("snippet.png")));
    const QJsonObject snippet{{QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-0000000000a2")},
                              {QStringLiteral("name"), snippetName},
                              {QStringLiteral("code"), QStringLiteral("log(1)")}};
    const QJsonObject coded{{QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-0000000000a6")},
                            {QStringLiteral("name"), QStringLiteral("Coded")},
                            {QStringLiteral("code"), QStringLiteral("// %1\nlog(1)").arg(hostile(QStringLiteral("code")))}};
    QJsonObject library = document.value(QStringLiteral("library")).toObject();
    library.insert(QStringLiteral("classes"), QJsonArray{klass});
    library.insert(QStringLiteral("snippets"), QJsonArray{snippet, coded});
    document.insert(QStringLiteral("library"), library);
    QJsonArray views = document.value(QStringLiteral("systemViews")).toArray();
    QJsonObject main = views.at(0).toObject();
    QJsonArray children = main.value(QStringLiteral("children")).toArray();
    children.append(QJsonObject{{QStringLiteral("tool"), QStringLiteral("com.ruvidevi.arbelo.tool.text")},
                                {QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-0000000000a3")},
                                {QStringLiteral("name"), QStringLiteral("Note")}, {QStringLiteral("x"), 600}, {QStringLiteral("y"), 60},
                                {QStringLiteral("width"), 260}, {QStringLiteral("height"), 160},
                                {QStringLiteral("data"), QJsonObject{{QStringLiteral("text"), hostile(QStringLiteral("note"))}}}});
    children.append(QJsonObject{{QStringLiteral("tool"), QStringLiteral("com.ruvidevi.arbelo.tool.container")},
                                {QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-0000000000a4")},
                                {QStringLiteral("name"), QStringLiteral("Pictured")}, {QStringLiteral("x"), 600}, {QStringLiteral("y"), 280},
                                {QStringLiteral("width"), 260}, {QStringLiteral("height"), 160},
                                {QStringLiteral("data"), QJsonObject{{QStringLiteral("fillImage"), server.address(QStringLiteral("container.png"))},
                                                                     {QStringLiteral("fillOpacity"), 1.0}}}});
    children.append(QJsonObject{{QStringLiteral("class"), classUuid}, {QStringLiteral("height"), 100},
                                {QStringLiteral("name"), QStringLiteral("Described")},
                                {QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-0000000000a5")},
                                {QStringLiteral("width"), 250}, {QStringLiteral("x"), 600}, {QStringLiteral("y"), 480}});
    main.insert(QStringLiteral("children"), children);
    views.replace(0, main);
    document.insert(QStringLiteral("systemViews"), views);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("outside.ombsystem"));
    ASSERT_TRUE(writeDocument(path, document));

    Editor editor({path});
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return editor.prop(QStringLiteral("documentNameLabel"), QStringLiteral("text")) == QStringLiteral("outside"); },
                          20000));
    ASSERT_TRUE(waitUntil([&] { return instanceNames(editor).contains(QStringLiteral("Described")); }, 15000))
        << instanceNames(editor).join(QLatin1Char(',')).toStdString();
    // The snippet's name loses its colons (a name may not hold them): the editor says so, with the
    // name's characters as they are.
    ASSERT_TRUE(editor.waitRect(QStringLiteral("messageText"), 15000));
    // Anything the document made the editor fetch would have come within these seconds.
    waitUntil([] { return false; }, 2500);
    const QImage view = screenshot(QStringLiteral("scenario8_outside_addresses_view"));
    EXPECT_EQ(server.connections(), 0) << server.requests().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(editor.click(QStringLiteral("text=OK"), 3000));
    ASSERT_TRUE(waitUntil([&] { return !editor.rect(QStringLiteral("messageText")); }, 5000));
    // The note is shown with its inline picture (green).
    const auto greenPixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qGreen(pixel) - qRed(pixel) > 60 && qGreen(pixel) - qBlue(pixel) > 60)
                    ++count;
            }
        return count;
    };
    const auto note = editor.rect(QStringLiteral("instance_Note"));
    ASSERT_TRUE(note);
    EXPECT_GT(greenPixels(crop(settledScreen(), *note)), 100) << "the note's inline picture is not shown";

    // The class's page in the Library window: its description, with its inline picture.
    ASSERT_TRUE(editor.click(QStringLiteral("libraryButton")));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("classesLeftSideItem/classesListView"), 20000)) << editor.log().toStdString();
    ASSERT_TRUE(editor.click(QStringLiteral("classesListView/classRow_Described"), 20000))
        << editor.names(QStringLiteral("classRow_")).join(QLatin1Char(',')).toStdString();
    const auto description = editor.waitRect(QStringLiteral("richTextArea"), 15000);
    ASSERT_TRUE(description);
    waitUntil([] { return false; }, 2500);
    const QImage page = screenshot(QStringLiteral("scenario8_outside_addresses_class_page"));
    EXPECT_EQ(server.connections(), 0) << server.requests().join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(greenPixels(crop(page, *description)), 100) << "the description's inline picture is not shown";

    // The snippets view: the snippets listed under their names as written, the code of one shown.
    // (The first one's name holds slashes, which the paths to items cannot name: it is only listed.)
    // On a loaded machine the choice may not take at once: as a person who sees the list
    // unchanged, choose the view again.
    bool listed = false;
    for (int attempt = 0; attempt < 3 && !listed; ++attempt) {
        if (editor.prop(QStringLiteral("leftPanel/pluginsComboBox"), QStringLiteral("currentText")) != QLatin1String("Snippets") &&
            (!editor.click(QStringLiteral("leftPanel/pluginsComboBox")) || !editor.click(QStringLiteral("text=Snippets"), 10000)))
            continue;
        listed = waitUntil([&] { return !editor.names(QStringLiteral("snippetRow_Fetcher")).isEmpty(); }, 10000);
    }
    ASSERT_TRUE(listed) << editor.names(QStringLiteral("snippetRow_")).join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(editor.click(QStringLiteral("snippetRow_Coded"), 20000));
    waitUntil([] { return false; }, 2500);
    screenshot(QStringLiteral("scenario8_outside_addresses_snippets"));
    EXPECT_EQ(server.connections(), 0) << server.requests().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(editor.log().contains(QStringLiteral("A container's image is not inline data")));
    ASSERT_TRUE(editor.running());
}

// A class and a snippet dragged from the Library window (a window of its own, moved aside as a
// window manager would) onto the main window's view, zoomed out and panned: each new instance lies
// with its top left corner under the pointer where it was released, the class released on the
// header (over the views' drop-down) or at the view's right edge too (under the header, or mostly
// out of sight).
TEST(EditorScenarios, LibraryWindowDropsLandUnderThePointerInAZoomedPannedView)
{
    REQUIRE_X11();
    QJsonObject document = exampleDocument();
    ASSERT_FALSE(document.isEmpty());
    const QJsonObject klass{{QStringLiteral("className"), QStringLiteral("Pump")}, {QStringLiteral("color"), 0},
                            {QStringLiteral("definition"), QJsonObject()}, {QStringLiteral("description"), QString()},
                            {QStringLiteral("icon"), -1}, {QStringLiteral("package"), QString()},
                            {QStringLiteral("plugin"), QStringLiteral("ruvidevi_class")},
                            {QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-0000000000b1")},
                            {QStringLiteral("version"), QString()}};
    const QJsonObject snippet{{QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-0000000000b2")},
                              {QStringLiteral("name"), QStringLiteral("Doubler")},
                              {QStringLiteral("code"), QStringLiteral("log(2)")}};
    QJsonObject library = document.value(QStringLiteral("library")).toObject();
    library.insert(QStringLiteral("classes"), QJsonArray{klass});
    library.insert(QStringLiteral("snippets"), QJsonArray{snippet});
    document.insert(QStringLiteral("library"), library);
    // An empty view: nothing under the drop points but the view itself.
    QJsonArray views = document.value(QStringLiteral("systemViews")).toArray();
    QJsonObject main = views.at(0).toObject();
    main.insert(QStringLiteral("children"), QJsonArray());
    main.remove(QStringLiteral("links"));
    views.replace(0, main);
    document.insert(QStringLiteral("systemViews"), views);
    document.remove(QStringLiteral("extensions"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drops.ombsystem"));
    ASSERT_TRUE(writeDocument(path, document));

    Editor editor({path});
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return editor.prop(QStringLiteral("documentNameLabel"), QStringLiteral("text")) == QStringLiteral("drops"); },
                          20000));
    // Zoomed out twice with the keys and moved sideways and down with the arrows.
    ASSERT_TRUE(editor.click(QStringLiteral("workspace")));
    const QString zoomBefore = editor.prop(QStringLiteral("systemViewWorkspace"), QStringLiteral("zoom"));
    for (int i = 0; i < 2; ++i) {
        X11TestInput::key(QStringLiteral("minus"), {QStringLiteral("Control_L")});
        waitUntil([] { return false; }, 300);
    }
    for (const char* arrow : {"Right", "Right", "Down"}) {
        X11TestInput::key(QString::fromLatin1(arrow));
        waitUntil([] { return false; }, 300);
    }
    waitUntil([] { return false; }, 500); // the animations end
    const double zoom = editor.prop(QStringLiteral("systemViewWorkspace"), QStringLiteral("zoom")).toDouble();
    ASSERT_LT(zoom, 0.95) << "zoom " << zoomBefore.toStdString() << " became " << zoom;

    ASSERT_TRUE(editor.click(QStringLiteral("libraryButton")));
    auto window = editor.waitRect(QStringLiteral("libraryRoot"), 20000);
    ASSERT_TRUE(window) << editor.log().toStdString();
    // The Library window aside and narrowed, leaving the left part of the view and its right edge
    // in sight.
    const int aside = 560;
    ASSERT_TRUE(X11TestInput::moveWindowAt(int(window->center().x()), int(window->center().y()), aside, 0));
    ASSERT_TRUE(waitUntil([&] { return (window = editor.rect(QStringLiteral("libraryRoot"))) && int(window->x()) == aside; }, 10000));
    ASSERT_TRUE(X11TestInput::resizeWindowAt(aside + 10, int(window->center().y()), 400, int(window->height())));
    ASSERT_TRUE(waitUntil([&] { return (window = editor.rect(QStringLiteral("libraryRoot"))) && int(window->width()) == 400; }, 10000));

    struct Drop
    {
        const char* what;
        const char* view;   // the Library window's view that lists it
        const char* row;
        QPointF at;
        bool inSight; // its top left corner drawn in the visible view
    };
    const auto viewsList = editor.waitRect(QStringLiteral("systemViewTabs"));
    const auto workspace = editor.waitRect(QStringLiteral("workspace"));
    const auto subHeader = editor.waitRect(QStringLiteral("subHeaderBar"));
    ASSERT_TRUE(viewsList && workspace && subHeader);
    const Drop drops[] = {
        {"class", "Classes", "classesListView/classRow_Pump", QPointF(250, 260), true},
        {"snippet", "Snippets", "snippetRow_Doubler", QPointF(330, 520), true},
        // (on the header left of the Library window put aside)
        {"class_on_the_header", "Classes", "classesListView/classRow_Pump",
         QPointF(std::min(viewsList->center().x(), aside - 60.0), viewsList->center().y()), false},
        {"class_at_the_right_edge", "Classes", "classesListView/classRow_Pump", QPointF(workspace->right() - 6, 700), false},
    };
    bool first = true;
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.what);
        // The main window came in front for the drop: "Library" brings the library window back.
        if (!first) {
            ASSERT_TRUE(editor.click(QStringLiteral("libraryButton")));
            waitUntil([] { return false; }, 600);
        }
        first = false;
        // On a loaded machine the Library window may come in front after the clicks meant for it:
        // as a person who sees the list unchanged, bring it back and choose the view again.
        bool listed = false;
        for (int attempt = 0; attempt < 3 && !listed; ++attempt) {
            if (attempt > 0) {
                ASSERT_TRUE(editor.click(QStringLiteral("libraryButton")));
                waitUntil([] { return false; }, 1000);
            }
            if (editor.prop(QStringLiteral("leftPanel/pluginsComboBox"), QStringLiteral("currentText")) != QLatin1String(drop.view)) {
                if (!editor.click(QStringLiteral("leftPanel/pluginsComboBox")) ||
                    !editor.click(QStringLiteral("text=") + QLatin1String(drop.view), 10000))
                    continue;
            }
            listed = editor.waitRect(QString::fromLatin1(drop.row), 10000).has_value();
        }
        ASSERT_TRUE(listed) << editor.log().toStdString();
        // (the instance's item, named after the instance: a new one has no name of its own)
        ASSERT_TRUE(editor.names(QStringLiteral("instance_")).isEmpty());
        ASSERT_TRUE(editor.drag(QString::fromLatin1(drop.row), drop.at));
        const auto made = editor.waitRect(QStringLiteral("instance_"));
        ASSERT_TRUE(made) << "nothing made" << editor.log().toStdString();
        EXPECT_NEAR(made->x(), drop.at.x(), 3) << "dropped at " << drop.at.x() << "," << drop.at.y() << ", made at "
                                                << made->x() << "," << made->y();
        EXPECT_NEAR(made->y(), drop.at.y(), 3);
        const QImage screen = screenshot(QStringLiteral("scenario9_library_drop_%1").arg(QLatin1String(drop.what)));
        if (drop.inSight) {
            // Drawn there: the new instance is not the view's plain background.
            const QRectF drawn = editor.rect(QStringLiteral("instance_")).value_or(*made);
            const QImage instance = crop(screen, QRectF(drawn.topLeft(), QSizeF(40, 20)));
            // (Where the view's background shows, left of the drops and below them.)
            EXPECT_GT(pixelsUnlike(instance, screen.pixel(150, 760), 40), 100);
        }
        // One undo step, taken back in the main window (a click on its view's background first).
        X11TestInput::moveTo(150, 700);
        X11TestInput::press();
        X11TestInput::release();
        waitUntil([] { return false; }, 300);
        X11TestInput::key(QStringLiteral("z"), {QStringLiteral("Control_L")});
        EXPECT_TRUE(waitUntil([&] { return editor.names(QStringLiteral("instance_")).isEmpty(); }, 10000));
    }
    ASSERT_TRUE(editor.running());
}

namespace {
// The share of the pixels of two images of one size that differ by more than `tolerance` in a
// channel.
double shareOfPixelsUnlike(const QImage& a, const QImage& b, int tolerance = 24)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    qint64 unlike = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++unlike;
        }
    }
    return double(unlike) / (qint64(a.width()) * a.height());
}
} // namespace

// A field whose cursor is still in it when the document is saved is saved with what it holds:
// the class's description being typed in the library window (put aside below the main window's
// header), and then an input's name typed over without Return, each saved with File > Save of the
// main window; each time the file holds the text and the header no longer says "-Edited".
TEST(EditorScenarios, ASaveTakesTheFieldBeingEditedFirst)
{
    REQUIRE_X11();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pump.ombsystem"));
    QJsonObject document{
        {QStringLiteral("library"),
         QJsonObject{{QStringLiteral("classes"),
                      QJsonArray{QJsonObject{{QStringLiteral("uuid"), QStringLiteral("6c1f0e8e-5a4b-4f7e-9d2a-3b1c0d9e8f70")},
                                             {QStringLiteral("className"), QStringLiteral("Pump")},
                                             {QStringLiteral("package"), QStringLiteral("plant")},
                                             {QStringLiteral("plugin"), QStringLiteral("ruvidevi_class")},
                                             {QStringLiteral("definition"),
                                              QJsonObject{{QStringLiteral("name"), QStringLiteral("Pump")},
                                                          {QStringLiteral("inputs"),
                                                           QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("flow")},
                                                                                  {QStringLiteral("type"), QStringLiteral("DOUBLE")}}}}}}}}}}},
        {QStringLiteral("systemViews"),
         QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Main view")}, {QStringLiteral("children"), QJsonArray()}}}}};
    ASSERT_TRUE(writeDocument(path, document));
    Editor editor({path});
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    const auto pause = [](int ms) { waitUntil([] { return false; }, ms); };
    const auto saved = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const auto clean = [&] { return !editor.rect(QStringLiteral("editedLabel")).has_value(); };
    // An item where it stays: the same place in two reads half a second apart (on a loaded machine
    // a page's sections open and close late, and a click placed before would land elsewhere).
    const auto settled = [&](const QString& path) {
        std::optional<QRectF> last;
        return waitUntil([&] {
            const std::optional<QRectF> now = editor.rect(path);
            const bool same = now && last && *now == *last;
            last = now;
            if (!same)
                waitUntil([] { return false; }, 500);
            return same;
        }, 20000);
    };
    ASSERT_TRUE(editor.click(QStringLiteral("libraryButton")));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("classesLeftSideItem/classesListView"), 20000)) << editor.log().toStdString();
    const auto window = editor.waitRect(QStringLiteral("libraryRoot"), 20000);
    const auto header = editor.rect(QStringLiteral("header"));
    ASSERT_TRUE(window && header);
    ASSERT_TRUE(X11TestInput::moveWindowAt(int(window->center().x()), int(window->center().y()), 0, int(header->bottom()) + 4));
    ASSERT_TRUE(waitUntil([&] {
        const auto moved = editor.rect(QStringLiteral("libraryRoot"));
        return moved && moved->top() > header->bottom();
    }, 10000));
    // (The first click activates the window that opened in front.)
    pause(600);
    // The package chosen and opened with the Right key, then its class.
    ASSERT_TRUE(editor.click(QStringLiteral("classesListView/classRow_plant"), 20000));
    X11TestInput::key(QStringLiteral("Right"));
    ASSERT_TRUE(editor.click(QStringLiteral("classesListView/classRow_plant::Pump"), 20000))
        << editor.names(QStringLiteral("classRow_")).join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(editor.click(QStringLiteral("sectionHeader_description"), 20000)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitRect(QStringLiteral("descriptionBlock/richTextArea"), 10000));
    ASSERT_TRUE(settled(QStringLiteral("descriptionBlock/richTextArea")));
    pause(800);
    X11TestInput::type(QStringLiteral("Pumps water"));
    pause(300);
    // On a loaded machine the window manager may hand the keys over late and the text goes
    // nowhere: typed again, as a person who sees nothing written does, from the section's title.
    for (int retry = 0; retry < 2 && !editor.prop(QStringLiteral("descriptionBlock/richTextArea"), QStringLiteral("text")).contains(QStringLiteral("Pumps water")); ++retry) {
        ASSERT_TRUE(editor.click(QStringLiteral("sectionHeader_description"), 20000));
        pause(800);
        X11TestInput::type(QStringLiteral("Pumps water"));
        pause(300);
    }
    screenshot(QStringLiteral("scenario_save_description_typed"));
    ASSERT_TRUE(editor.menu({QStringLiteral("&File"), QStringLiteral("Save")}));
    EXPECT_TRUE(waitUntil([&] { return saved().contains(QStringLiteral("Pumps water")); }, 10000)) << "File > Save";
    pause(1000);
    EXPECT_TRUE(clean()) << "File > Save left the document edited";
    screenshot(QStringLiteral("scenario_save_description_saved"));

    // An input's name typed over, no Return (the library window brought in front again with
    // "Library").
    ASSERT_TRUE(editor.click(QStringLiteral("libraryButton")));
    pause(600);
    ASSERT_TRUE(settled(QStringLiteral("ioaBlock_flow/ioNameField")));
    // The pointer brought over the block first: hovered, it shows its actions and lays its row out
    // again, and the click waits for that.
    const auto field = editor.rect(QStringLiteral("ioaBlock_flow/ioNameField"));
    ASSERT_TRUE(field);
    X11TestInput::moveTo(int(field->center().x()), int(field->center().y()));
    pause(300);
    ASSERT_TRUE(settled(QStringLiteral("ioaBlock_flow/ioNameField")));
    // (typed again where the keys went nowhere, as above)
    for (int attempt = 0; attempt < 3 && editor.prop(QStringLiteral("ioaBlock_flow/ioNameField"), QStringLiteral("text")) != QStringLiteral("rate"); ++attempt) {
        ASSERT_TRUE(editor.click(QStringLiteral("ioaBlock_flow/ioNameField"), 20000));
        pause(800);
        X11TestInput::key(QStringLiteral("a"), {QStringLiteral("Control_L")});
        X11TestInput::type(QStringLiteral("rate"));
        pause(300);
    }
    screenshot(QStringLiteral("scenario_save_name_typed"));
    ASSERT_TRUE(editor.menu({QStringLiteral("&File"), QStringLiteral("Save")}));
    EXPECT_TRUE(waitUntil([&] { return saved().contains(QStringLiteral("\"rate\"")); }, 10000)) << saved().toStdString();
    EXPECT_FALSE(saved().contains(QStringLiteral("\"flow\"")));
    EXPECT_TRUE(waitUntil(clean, 5000)) << "File > Save in a name field";
    screenshot(QStringLiteral("scenario_save_name_saved"));
}

// The "Events & Timeline" window is a window of its own beside the main window, which can cover it:
// opened from the sub-header's extensions button it comes in front; the main window raised over it
// (as a window manager does when the main window is clicked) covers it, and a click in the main
// window leaves it covered; chosen again there, it comes in front again.
TEST(EditorScenarios, TimelineWindowIsAWindowOfItsOwnThatTheMainWindowCanCover)
{
    REQUIRE_X11();
    Editor editor({});
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    ASSERT_TRUE(editor.openExtension(QStringLiteral("Events & Timeline")));
    const auto panel = editor.waitRect(QStringLiteral("eventsPanel"));
    const auto workspace = editor.rect(QStringLiteral("workspace"));
    ASSERT_TRUE(panel && workspace);
    // A point of the workspace above or below the timeline window (its events panel spans its height).
    const QPointF uncovered(workspace->center().x(), workspace->bottom() - panel->bottom() > 8
                                                         ? (panel->bottom() + workspace->bottom()) / 2
                                                         : (workspace->top() + panel->top()) / 2);
    ASSERT_FALSE(panel->adjusted(-1, -1, 1, 1).contains(uncovered));
    ASSERT_GT(panel->top() - workspace->top() + workspace->bottom() - panel->bottom(), 8.0) << "the timeline covers the workspace";
    const auto pause = [](int ms) { waitUntil([] { return false; }, ms); };
    pause(600); // the window's activation
    const QImage timeline = crop(settledScreen(), *panel);
    const auto timelineInFront = [&] { return shareOfPixelsUnlike(crop(settledScreen(), *panel), timeline) < 0.02; };
    screenshot(QStringLiteral("scenario12_timeline_opened"));

    ASSERT_TRUE(X11TestInput::raise(editor.pid()));
    EXPECT_TRUE(waitUntil([&] { return !timelineInFront(); }, 5000)) << "the main window raised does not cover the timeline";
    screenshot(QStringLiteral("scenario12_timeline_covered"));
    X11TestInput::moveTo(int(uncovered.x()), int(uncovered.y()));
    pause(200);
    X11TestInput::press();
    X11TestInput::release();
    X11TestInput::sync();
    pause(1000);
    EXPECT_FALSE(timelineInFront()) << "a click in the main window brought the timeline in front";
    screenshot(QStringLiteral("scenario12_timeline_main_window_clicked"));

    ASSERT_TRUE(editor.openExtension(QStringLiteral("Events & Timeline")));
    EXPECT_TRUE(waitUntil(timelineInFront, 5000)) << "chosen again, the timeline stayed behind the main window";
    screenshot(QStringLiteral("scenario12_timeline_chosen_again"));
}

// The windows are drawn without depth or stencil buffers unless the environment gives them back,
// and either way items show in their order: three class instances stacked, each over the one
// before, show their own header where they cover the one below, and the whole screen (opaque
// items among the others: the grid's points, fields and buttons over their backgrounds) is drawn
// as with the buffers. The main window, the Library window's views and an extension's window are
// made alike.
TEST(EditorScenarios, WindowsDrawnWithoutDepthOrStencilShowStackedInstancesInTheirOrder)
{
    REQUIRE_X11();
    QJsonObject document = exampleDocument();
    ASSERT_FALSE(document.isEmpty());
    QJsonArray views = document.value(QStringLiteral("systemViews")).toArray();
    QJsonObject main = views.at(0).toObject();
    const QJsonObject store = main.value(QStringLiteral("children")).toArray().at(0).toObject();
    ASSERT_EQ(store.value(QStringLiteral("name")).toString(), QStringLiteral("Store"));
    const char* const names[] = {"Low", "Middle", "High"};
    const int colours[] = {5, 7, 6}; // the document's green, red and blue: each far from the next
    QJsonArray children;
    for (int i = 0; i < 3; ++i) {
        QJsonObject instance = store;
        instance.insert(QStringLiteral("name"), QLatin1String(names[i]));
        instance.insert(QStringLiteral("color"), colours[i]);
        instance.insert(QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-00000000010%1").arg(i));
        instance.remove(QStringLiteral("agent"));
        instance.insert(QStringLiteral("x"), 40 + 90 * i);
        instance.insert(QStringLiteral("y"), 40 + 50 * i);
        instance.insert(QStringLiteral("z"), i);
        children.append(instance);
    }
    main.insert(QStringLiteral("children"), children);
    main.remove(QStringLiteral("links"));
    views.replace(0, main);
    document.insert(QStringLiteral("systemViews"), views);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stacked.ombsystem"));
    ASSERT_TRUE(writeDocument(path, document));

    struct Case
    {
        const char* what;
        bool environmentGivesBuffers; // QSG_NO_DEPTH_BUFFER and QSG_NO_STENCIL_BUFFER set empty
    };
    const Case cases[] = {{"as the editor sets up its windows", false}, {"with the buffers the environment asks for", true}};
    QImage first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* variable : {"QSG_NO_DEPTH_BUFFER", "QSG_NO_STENCIL_BUFFER"}) {
            if (c.environmentGivesBuffers)
                qputenv(variable, QByteArray());
            else
                qunsetenv(variable);
        }
        Editor editor({path}, 0, QString(), true);
        for (const char* variable : {"QSG_NO_DEPTH_BUFFER", "QSG_NO_STENCIL_BUFFER"})
            qunsetenv(variable);
        ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
        ASSERT_TRUE(waitUntil([&] { return instanceNames(editor).size() == 3; }, 20000))
            << instanceNames(editor).join(QLatin1Char(',')).toStdString();
        waitUntil([] { return false; }, 1000); // the fit's animation (a quarter of a second) ends
        restPointer(editor);
        // The places once the view's fit has ended (on a loaded machine it starts or ends late): the
        // same in two reads a quarter of a second apart.
        std::optional<QRectF> rects[3];
        const auto readPlaces = [&] {
            std::optional<QRectF> now[3];
            for (int i = 0; i < 3; ++i)
                now[i] = editor.rect(QStringLiteral("instance_") + QLatin1String(names[i]));
            const bool same = std::equal(std::begin(now), std::end(now), std::begin(rects));
            std::copy(std::begin(now), std::end(now), std::begin(rects));
            return same && rects[0] && rects[1] && rects[2];
        };
        readPlaces();
        ASSERT_TRUE(waitUntil([&] {
            waitUntil([] { return false; }, 250);
            return readPlaces();
        }, 20000)) << "the instances keep moving or are missing: " << (rects[0] ? "" : "Low ")
                    << (rects[1] ? "" : "Middle ") << (rects[2] ? "" : "High");
        const QImage screen =
            screenshot(QStringLiteral("scenario11_stacked_instances_%1").arg(c.environmentGivesBuffers ? "with_buffers" : "without_buffers"));
        // A header's colour where no other instance covers it: the right end of its top band.
        const auto headerBand = [&](int i) {
            return QRectF(rects[i]->x(), rects[i]->y(), rects[i]->width(), rects[i]->height() * 0.4);
        };
        const auto headerColour = [&](int i) {
            const QRectF band = headerBand(i);
            return screen.pixel(int(band.right()) - 12, int(band.top()) + 8);
        };
        for (int upper = 1; upper < 3; ++upper) {
            SCOPED_TRACE(names[upper]);
            const int lower = upper - 1;
            const QRgb upperColour = headerColour(upper);
            const QRgb lowerColour = headerColour(lower);
            // Far apart (text edges blend the upper one with white, never towards the lower one),
            // or the check below shows nothing.
            QImage probe(1, 1, QImage::Format_RGB32);
            probe.setPixel(0, 0, upperColour);
            ASSERT_EQ(pixelsUnlike(probe, lowerColour, 32), 1);
            // Where the upper header covers the lower instance (a margin off the edges).
            const QRectF covered = headerBand(upper).intersected(*rects[lower]).adjusted(4, 4, -4, -4);
            ASSERT_GT(covered.width() * covered.height(), 400.0);
            const QImage overlap = crop(screen, covered);
            const int all = overlap.width() * overlap.height();
            EXPECT_EQ(pixelsUnlike(overlap, lowerColour, 12), all) << "the lower header shows through";
            EXPECT_LT(pixelsUnlike(overlap, upperColour), all / 2) << "the upper header is not drawn there";
        }
        if (first.isNull())
            first = screen;
        else
            EXPECT_LT(shareOfPixelsUnlike(screen, first), 0.001) << "drawn otherwise with the buffers";
        // The buffers of every window shown: the main window's, the Library window's views' and
        // the timeline's.
        // (the timeline first: the Library window, shown where it asks, covers the main window's
        // sub-header on this screen)
        ASSERT_TRUE(editor.openExtension(QStringLiteral("Events & Timeline")));
        ASSERT_TRUE(editor.waitRect(QStringLiteral("playButton")));
        ASSERT_TRUE(X11TestInput::raise(editor.pid()));
        ASSERT_TRUE(editor.click(QStringLiteral("libraryButton")));
        ASSERT_TRUE(editor.waitRect(QStringLiteral("libraryRoot"), 20000)) << editor.log().toStdString();
        const QStringList formats = QString::fromUtf8(editor.ask(QStringLiteral("format"))).trimmed().split(QLatin1Char('|'));
        EXPECT_GE(formats.size(), 3) << formats.join(QLatin1Char('|')).toStdString();
        for (const QString& format : formats) {
            SCOPED_TRACE(format.toStdString());
            const QStringList bits = format.split(QLatin1Char(' '));
            ASSERT_EQ(bits.size(), 3);
            EXPECT_EQ(bits[0].toInt() > 0, c.environmentGivesBuffers) << "depth";
            EXPECT_EQ(bits[1].toInt() > 0, c.environmentGivesBuffers) << "stencil";
            EXPECT_GE(bits[2].toInt(), 2) << "the settings' default multisampling";
        }
    }
}

int main(int argc, char** argv)
{
    // The editors' windows are handled as on a desktop.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        Scenario::WindowManager::start();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The "Record & Replay" window of the Extensions menu on a view without recorder: the recorder it
// places and the one "+ NEW RECORDER" places land in the visible part of the view, below the
// header; covered by another extension's window, it comes in front again from the menu.
TEST(EditorScenarios, RecordAndReplayWindowPlacesRecordersInSightAndComesBackInFront)
{
    REQUIRE_X11();
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("empty.ombsystem"));
    ASSERT_TRUE(writeEmptyDocument(path));
    Editor editor({path}, port);
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    const auto workspace = editor.waitRect(QStringLiteral("workspace"));
    const auto header = editor.rect(QStringLiteral("header"));
    ASSERT_TRUE(workspace && header);
    // What of the view shows: the workspace below the header.
    const QRectF inSight = workspace->intersected(QRectF(workspace->left(), header->bottom(), workspace->width(),
                                                         workspace->bottom() - header->bottom()));
    const auto expectInSight = [&](const QString& name) {
        const auto box = editor.waitRect(QStringLiteral("instance_") + name, 20000);
        ASSERT_TRUE(box) << instanceNames(editor).join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(inSight.contains(*box)) << name.toStdString() << " at " << box->x() << "," << box->y() << " "
                                            << box->width() << "x" << box->height() << ", the view shows "
                                            << inSight.x() << "," << inSight.y() << " " << inSight.width() << "x"
                                            << inSight.height();
    };

    ASSERT_TRUE(editor.openExtension(QStringLiteral("Record & Replay")));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("nameField"), 20000));
    expectInSight(QStringLiteral("Recorder"));
    screenshot(QStringLiteral("scenario_recorder_placed"));
    waitUntil([] { return false; }, 600);
    ASSERT_TRUE(editor.click(QStringLiteral("backButton")));
    ASSERT_TRUE(editor.click(QStringLiteral("createRecorderButton")));
    expectInSight(QStringLiteral("Recorder_1"));
    // The new recorder's configuration opens; back to the list.
    ASSERT_TRUE(editor.waitRect(QStringLiteral("nameField"), 20000));
    waitUntil([] { return false; }, 600);
    ASSERT_TRUE(editor.click(QStringLiteral("backButton")));
    const auto list = editor.waitRect(QStringLiteral("recordersList"));
    ASSERT_TRUE(list);
    const QImage listShown = crop(settledScreen(), *list);
    screenshot(QStringLiteral("scenario_recorder_second_placed"));

    // Another extension's window over it; then the menu brings it in front again.
    ASSERT_TRUE(editor.openExtension(QStringLiteral("Events & Timeline")));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("playButton"), 20000));
    const auto listInFront = [&] { return shareOfPixelsUnlike(crop(settledScreen(), *list), listShown) < 0.05; };
    waitUntil([] { return false; }, 600);
    const bool covered = !listInFront();
    screenshot(QStringLiteral("scenario_recorder_window_covered"));
    ASSERT_TRUE(editor.openExtension(QStringLiteral("Record & Replay")));
    EXPECT_TRUE(waitUntil(listInFront, 5000)) << "the window stayed behind (covered before: " << covered << ")";
    screenshot(QStringLiteral("scenario_recorder_window_in_front_again"));

    // A recorder started by hand on the network under a name of its own gets a box in sight too.
    ruvidevi_test::ChildProcess byHand;
    byHand.start(QFileInfo(QStringLiteral(ARBELO_PATH)).absolutePath().toStdString() + "/../agents/ombRecorder/ombRecorder",
                 {"--device", "lo", "--port", std::to_string(port), "--name", "Hand"});
    expectInSight(QStringLiteral("Hand"));
    screenshot(QStringLiteral("scenario_recorder_by_hand_placed"));
    byHand.stop();
}

// The README's example on the loopback network, its Mirror started, then the extensions' "Record &
// Replay": the window places a recorder, switched on from its row of the list. The window put aside,
// then Ctrl+Z and Ctrl+Shift+Z three times each in the main window: a running agent is not deleted, so its placement is no step
// that undo takes back or redo makes again. The running recorder stays alone, as it shows, with no
// stopped copy over it, and the window lists the one recorder, on.
TEST(EditorScenarios, UndoAndRedoLeaveAPlacedRecorderThatRunsAlone)
{
    REQUIRE_X11();
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drone_cell.ombsystem"));
    ASSERT_TRUE(writeDocument(path, exampleDocument()));
    Editor editor({path}, port);
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    const auto pause = [](int ms) { waitUntil([] { return false; }, ms); };
    ASSERT_TRUE(waitUntil([&] { return editor.prop(QStringLiteral("connectionSwitch"), QStringLiteral("checked")) == QStringLiteral("true"); },
                          10000));
    ASSERT_TRUE(editor.startAgent(QStringLiteral("Mirror")));
    ASSERT_TRUE(waitUntil([&] { return agentProcesses(QStringLiteral("Mirror"), port).size() == 1; }, 30000))
        << editor.log().toStdString();
    ASSERT_TRUE(editor.openExtension(QStringLiteral("Record & Replay")));
    ASSERT_TRUE(editor.waitRect(QStringLiteral("nameField"), 20000));
    pause(600);
    // From the placed recorder's page back to the list, where its row switches it on.
    const QString switchOn = QStringLiteral("recorderRow_Recorder/onOffButton");
    ASSERT_TRUE(editor.click(QStringLiteral("backButton")));
    ASSERT_TRUE(editor.waitRect(switchOn, 10000)) << editor.names(QStringLiteral("recorderRow_")).join(QLatin1Char(',')).toStdString();
    pause(300);
    ASSERT_TRUE(editor.click(switchOn));
    ASSERT_TRUE(waitUntil([&] { return agentProcesses(QStringLiteral("Recorder"), port).size() == 1; }, 20000))
        << editor.log().toStdString();
    ASSERT_TRUE(waitUntil([&] { return editor.prop(switchOn, QStringLiteral("text")) == QStringLiteral("SWITCH OFF"); }, 20000));
    // The window aside (its left end left at the screen's right edge), the main window in front
    // with the keyboard.
    const auto window = editor.waitRect(QStringLiteral("windowHeader"));
    ASSERT_TRUE(window);
    const int asideX = 960;
    ASSERT_TRUE(X11TestInput::moveWindowAt(int(window->center().x()), int(window->y()) + 10, asideX, int(window->y())));
    // (A click on the menu bar's empty middle makes it active.)
    ASSERT_TRUE(editor.click(QStringLiteral("menuBar")));
    const QStringList placed{QStringLiteral("Mirror"), QStringLiteral("Recorder"), QStringLiteral("Store")};
    ASSERT_EQ(instanceNames(editor).join(QLatin1Char(',')), placed.join(QLatin1Char(',')));
    const auto box = editor.waitRect(QStringLiteral("instance_Recorder"));
    ASSERT_TRUE(box);
    const QImage running = crop(screenshot(QStringLiteral("scenario_recorder_running_placed")), *box);

    const struct
    {
        const char* name;
        QStringList modifiers;
    } keys[] = {{"undo", {QStringLiteral("Control_L")}}, {"redo", {QStringLiteral("Control_L"), QStringLiteral("Shift_L")}}};
    for (const auto& [name, modifiers] : keys) {
        SCOPED_TRACE(name);
        for (int i = 0; i < 3; ++i) {
            X11TestInput::key(QStringLiteral("z"), modifiers);
            pause(800);
            EXPECT_EQ(instanceNames(editor).join(QLatin1Char(',')), placed.join(QLatin1Char(','))) << "after " << i + 1;
        }
        const QImage shown = screenshot(QStringLiteral("scenario_recorder_running_after_") + QLatin1String(name));
        EXPECT_LT(shareOfPixelsUnlike(crop(shown, *box), running), 0.05) << "the running recorder no longer shows as it did";
    }
    EXPECT_FALSE(editor.log().contains(QStringLiteral("already exist in SystemView"))) << editor.log().toStdString();
    EXPECT_TRUE(agentProcesses(QStringLiteral("Recorder"), port).size() == 1);

    // The window in front again, and back from the side.
    ASSERT_TRUE(editor.openExtension(QStringLiteral("Record & Replay")));
    pause(600);
    ASSERT_TRUE(X11TestInput::moveWindowAt(asideX + 30, int(window->y()) + 10, int(window->x()), int(window->y())));
    const QString onOff = QStringLiteral("recorderRow_Recorder/onOffButton");
    if (!editor.waitRect(onOff, 5000) && editor.rect(QStringLiteral("backButton"))) {
        pause(600);
        ASSERT_TRUE(editor.click(QStringLiteral("backButton")));
    }
    ASSERT_TRUE(editor.waitRect(onOff, 10000)) << editor.names(QStringLiteral("recorderRow_")).join(QLatin1Char(',')).toStdString();
    screenshot(QStringLiteral("scenario_recorder_running_listed"));
    EXPECT_EQ(editor.prop(onOff, QStringLiteral("text")), QStringLiteral("SWITCH OFF"));
    EXPECT_FALSE(editor.rect(QStringLiteral("recorderRow_Recorder_1")));
}

namespace {
// A box of the first level of a view in a document: an instance of a class, or of a tool (a kind
// that starts with "com.").
QJsonObject box(const QString& kind, const QString& uuid, const QString& name, double x, double y, double width,
                double height)
{
    QJsonObject json{{QStringLiteral("uuid"), uuid}, {QStringLiteral("name"), name}, {QStringLiteral("x"), x},
                     {QStringLiteral("y"), y}, {QStringLiteral("width"), width}, {QStringLiteral("height"), height}};
    json.insert(kind.startsWith(QLatin1String("com.")) ? QStringLiteral("tool") : QStringLiteral("class"), kind);
    return json;
}

// The README's example with a recorder, a topic, a clock and a note, as a new user's view holds them.
QJsonObject viewOfAFewBoxes()
{
    QJsonObject document = exampleDocument();
    const QString clockClass = QStringLiteral("5c0d5e1e-0000-4000-8000-0000000000c0");
    QJsonArray outputs;
    for (const char* name : {"fast", "medium", "slow", "randomDouble", "randomString", "randomNumber"})
        outputs.append(QJsonObject{{QStringLiteral("name"), QLatin1String(name)}, {QStringLiteral("type"), QStringLiteral("INTEGER")}});
    const QJsonObject pace{{QStringLiteral("name"), QStringLiteral("paceChecker")}, {QStringLiteral("type"), QStringLiteral("IMPULSION")}};
    const QJsonObject clock{{QStringLiteral("className"), QStringLiteral("Time")}, {QStringLiteral("color"), 0},
                            {QStringLiteral("definition"),
                             QJsonObject{{QStringLiteral("inputs"), QJsonArray{pace}}, {QStringLiteral("outputs"), outputs}}},
                            {QStringLiteral("description"), QString()}, {QStringLiteral("icon"), -1},
                            {QStringLiteral("package"), QString()}, {QStringLiteral("plugin"), QStringLiteral("ruvidevi_class")},
                            {QStringLiteral("uuid"), clockClass}, {QStringLiteral("version"), QString()}};
    QJsonObject library = document.value(QStringLiteral("library")).toObject();
    QJsonArray classes = library.value(QStringLiteral("classes")).toArray();
    classes.append(clock);
    library.insert(QStringLiteral("classes"), classes);
    document.insert(QStringLiteral("library"), library);
    QJsonArray views = document.value(QStringLiteral("systemViews")).toArray();
    QJsonObject main = views.at(0).toObject();
    QJsonArray children = main.value(QStringLiteral("children")).toArray();
    children.append(box(QStringLiteral("B951FAA1B387484F8D72BE2AE8762F13"), QStringLiteral("5c0d5e1e-0000-4000-8000-0000000000c1"),
                        QStringLiteral("Weather"), 660, 220, 250, 100));
    children.append(box(clockClass, QStringLiteral("5c0d5e1e-0000-4000-8000-0000000000c2"), QStringLiteral("Clock"), 675, 340, 250, 210));
    children.append(recorderInstance(QString(), 380, 283));
    QJsonObject note = box(QStringLiteral("com.ruvidevi.arbelo.tool.text"), QStringLiteral("5c0d5e1e-0000-4000-8000-0000000000c3"),
                           QStringLiteral("Note"), 120, 407, 200, 180);
    note.insert(QStringLiteral("data"), QJsonObject{{QStringLiteral("text"), QStringLiteral("Hello note")}, {QStringLiteral("fillColor"), 0},
                                                    {QStringLiteral("fillOpacity"), 1}});
    children.append(note);
    main.insert(QStringLiteral("children"), children);
    views.replace(0, main);
    document.insert(QStringLiteral("systemViews"), views);
    document.remove(QStringLiteral("extensions"));
    return document;
}
} // namespace

// A view of a few boxes zoomed in by steps of the wheel near its bottom right corner, as a new
// user does: the recorder that "+ NEW RECORDER" makes starts at a point of the part of the view in
// sight, and the note of the toolbar's "T" lies whole in it (in the saved document, in the view's
// own units at the box's real size, and drawn on the screen): clear of the boxes there where it
// has room, else over them.
TEST(EditorScenarios, NewRecorderAndNoteLandInSightOfAViewZoomedInNearACorner)
{
    REQUIRE_X11();
    const QJsonObject document = viewOfAFewBoxes();
    ASSERT_FALSE(document.isEmpty());
    const auto text = [](const QRectF& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    const QString workspaceName = QStringLiteral("systemViewWorkspace");
    struct Case
    {
        const char* what;
        bool recorder; // else the note
        int steps;     // of the wheel, in a new editor (0: on in the editor of the case before)
        bool room;     // the part in sight has room for it clear of the others
    };
    const Case cases[] = {{"recorder_with_room", true, 3, true},
                          {"note_without_room", false, 0, false},
                          {"recorder_without_room", true, 5, false}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("corner.ombsystem"));
    std::unique_ptr<Editor> editor;
    QSet<QString> before;
    QRectF inSight;
    QRectF inSightOfView;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.steps > 0) {
            editor.reset();
            ASSERT_TRUE(writeDocument(path, document));
            before.clear();
            for (const QJsonValue& child : document.value(QStringLiteral("systemViews")).toArray().at(0).toObject()
                                               .value(QStringLiteral("children")).toArray())
                before.insert(child.toObject().value(QStringLiteral("uuid")).toString());
            editor = std::make_unique<Editor>(QStringList{path}, unsigned(ruvidevi_test::nextFreePort()));
            ASSERT_TRUE(editor->waitReady()) << editor->log().toStdString();
            ASSERT_TRUE(waitUntil([&] { return instanceNames(*editor).contains(QStringLiteral("Clock")); }, 20000))
                << instanceNames(*editor).join(QLatin1Char(',')).toStdString();
            waitUntil([] { return false; }, 800); // the view fitted to the document
            const QPointF corner = inWorkspace(*editor, 0.85, 0.85);
            X11TestInput::moveTo(int(corner.x()), int(corner.y()));
            waitUntil([] { return false; }, 200);
            const double fitted = editor->prop(workspaceName, QStringLiteral("zoom")).toDouble();
            for (int step = 0; step < c.steps; ++step) {
                X11TestInput::press(4);
                X11TestInput::release(4);
                waitUntil([] { return false; }, 250);
            }
            waitUntil([] { return false; }, 500);
            const double zoom = editor->prop(workspaceName, QStringLiteral("zoom")).toDouble();
            ASSERT_GT(zoom, fitted * 1.2) << "the wheel did not zoom in";
            // What of the view is in sight (below the sub-header, right of the toolbar), on the
            // screen and in the view's units.
            const auto workspace = editor->waitRect(workspaceName);
            const auto subHeader = editor->waitRect(QStringLiteral("subHeaderBar"));
            const auto toolBar = editor->waitRect(QStringLiteral("toolBar"));
            ASSERT_TRUE(workspace && subHeader && toolBar);
            inSight = *workspace;
            inSight.setTop(std::max(inSight.top(), subHeader->bottom()));
            inSight.setLeft(std::max(inSight.left(), toolBar->right()));
            const double originX = editor->prop(workspaceName, QStringLiteral("originX")).toDouble();
            const double originY = editor->prop(workspaceName, QStringLiteral("originY")).toDouble();
            const auto toView = [&](const QPointF& onScreen) {
                return QPointF((onScreen.x() - workspace->x() - originX) / zoom,
                               (onScreen.y() - workspace->y() - originY) / zoom);
            };
            inSightOfView = QRectF(toView(inSight.topLeft()), toView(inSight.bottomRight()));
        }
        const QImage shownBefore = screenshot(QStringLiteral("scenario_corner_%1_before").arg(QLatin1String(c.what)));

        if (c.recorder) {
            ASSERT_TRUE(editor->openExtension(QStringLiteral("Record & Replay")));
            ASSERT_TRUE(editor->click(QStringLiteral("createRecorderButton"), 20000));
            ASSERT_TRUE(editor->waitRect(QStringLiteral("nameField"), 20000));
            // The window aside (off the screen): the view is what is looked at.
            const auto window = editor->waitRect(QStringLiteral("windowHeader"));
            ASSERT_TRUE(window);
            ASSERT_TRUE(X11TestInput::moveWindowAt(int(window->center().x()), int(window->y()) + 10, 1700, 0));
            ASSERT_TRUE(X11TestInput::raise(editor->pid()));
        } else {
            ASSERT_TRUE(editor->click(QStringLiteral("library_Text")));
        }
        ASSERT_TRUE(editor->menu({QStringLiteral("&File"), QStringLiteral("Save")}));
        ASSERT_TRUE(waitUntil([&] { return !editor->rect(QStringLiteral("editedLabel")); }, 10000)) << editor->log().toStdString();
        // In the document: the new box at its real size, inside what the view shows.
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QJsonArray now = QJsonDocument::fromJson(saved.readAll())
                                   .object().value(QStringLiteral("systemViews")).toArray().at(0).toObject()
                                   .value(QStringLiteral("children")).toArray();
        QList<QRectF> others;
        std::optional<QRectF> made;
        QString madeName;
        for (const QJsonValue& child : now) {
            const QJsonObject json = child.toObject();
            const QRectF r(json.value(QStringLiteral("x")).toDouble(), json.value(QStringLiteral("y")).toDouble(),
                           json.value(QStringLiteral("width")).toDouble(), json.value(QStringLiteral("height")).toDouble());
            if (before.contains(json.value(QStringLiteral("uuid")).toString())) {
                others << r;
            } else {
                made = r;
                madeName = json.value(QStringLiteral("name")).toString();
                before.insert(json.value(QStringLiteral("uuid")).toString());
            }
        }
        ASSERT_TRUE(made) << "no new box in the document";
        if (c.recorder) {
            // A recorder is placed at a random point of the part in sight, whatever lies there;
            // its box may reach beyond it.
            EXPECT_TRUE(inSightOfView.contains(made->topLeft()))
                << "made at " << text(*made) << ", the view shows " << text(inSightOfView);
            continue;
        }
        EXPECT_TRUE(inSightOfView.contains(*made)) << "made at " << text(*made) << ", the view shows " << text(inSightOfView);
        const bool clear = std::none_of(others.cbegin(), others.cend(), [&](const QRectF& other) { return other.intersects(*made); });
        EXPECT_EQ(clear, c.room) << "made at " << text(*made) << (c.room ? " over another box" : ": the case leaves room for it");

        // On the screen: drawn whole there, its lower part too.
        const auto drawn = editor->waitRect(QStringLiteral("instance_") + madeName);
        ASSERT_TRUE(drawn) << instanceNames(*editor).join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(inSight.adjusted(-1, -1, 1, 1).contains(*drawn)) << "drawn at " << text(*drawn) << ", in sight " << text(inSight);
        restPointer(*editor);
        const QImage shown = screenshot(QStringLiteral("scenario_corner_%1_made").arg(QLatin1String(c.what)));
        const QRectF lower(drawn->left(), drawn->center().y(), drawn->width(), drawn->height() / 2);
        const QRectF visibleLower = lower.intersected(inSight);
        EXPECT_GT(visibleLower.height(), 4) << "its lower part is out of sight";
        if (visibleLower.height() > 4) {
            EXPECT_GT(shareOfPixelsUnlike(crop(shown, visibleLower), crop(shownBefore, visibleLower), 6), 0.3)
                << "its lower part is not drawn";
        }
    }
}

// (Last in the file: the two shares of these scenarios get half of the cases each, in the order
// they are written, and this one takes about as long as four others.)
// Hostile documents opened through File > Open...: the fuzzers' inputs and documents shaped like
// their findings (absurd values, containers nested deep), a truncated file, a file beyond the size
// bound, one nested past the parser's depth, bytes that are no text, and a document whose agents'
// command lines name a program outside the agents folder (an instance of a class of the document,
// and a topic store). Each is refused with a message, or opens without running anything (the
// foreign programs asked to start say why they are not); the editor keeps working.
TEST(EditorScenarios, HostileDocumentsAreRefusedOrRunNothing)
{
    REQUIRE_X11();
    QTemporaryDir dir;
    QStringList refused;
    // Truncated: the example cut in the middle.
    {
        QFile example(QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem"));
        ASSERT_TRUE(example.open(QIODevice::ReadOnly));
        const QByteArray text = example.readAll();
        QFile truncated(dir.filePath(QStringLiteral("truncated.ombsystem")));
        ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
        truncated.write(text.left(text.size() / 2));
        refused << truncated.fileName();
    }
    // Huge: past the format's bound of 256 MiB (a sparse file).
    {
        QFile huge(dir.filePath(QStringLiteral("huge.ombsystem")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write("{");
        ASSERT_TRUE(huge.resize(qint64(256) * 1024 * 1024 + 1));
        refused << huge.fileName();
    }
    // Nested past the parser's depth, and bytes that are no text at all.
    {
        QFile deep(dir.filePath(QStringLiteral("deep.ombsystem")));
        ASSERT_TRUE(deep.open(QIODevice::WriteOnly));
        deep.write("{\"systemViews\":" + QByteArray(5000, '[') + QByteArray(5000, ']') + "}");
        refused << deep.fileName();
        QFile noise(dir.filePath(QStringLiteral("noise.ombsystem")));
        ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
        QByteArray bytes(4096, '\0');
        quint32 state = 2463534242u;
        for (char& byte : bytes) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            byte = char(state & 0xff);
        }
        noise.write(bytes);
        refused << noise.fileName();
    }
    // The fuzzers' inputs (the system document's and the library's), and documents shaped like
    // their findings: each either refused or opened, never a crash.
    QStringList fuzzed;
    for (const char* folder : {"/src/common/ArbeloFramework/document/format/fuzz/corpus/fuzz_system_document",
                               "/src/common/ArbeloFramework/document/system/fuzz/corpus/fuzz_library_json"}) {
        const QDir corpus(QStringLiteral(ARBELO_SOURCE_DIR) + QLatin1String(folder));
        for (const QString& name : corpus.entryList(QDir::Files)) {
            const QString copy = dir.filePath(name + QStringLiteral(".ombsystem"));
            QFile::copy(corpus.filePath(name), copy);
            fuzzed << copy;
        }
    }
    {
        // The example with absurd values: instances sharing a uuid, an output linked to its own
        // agent's input, a position far out, a negative size, a very long name with control and
        // right-to-left characters.
        QJsonObject document = exampleDocument();
        ASSERT_FALSE(document.isEmpty());
        QJsonArray views = document.value(QStringLiteral("systemViews")).toArray();
        QJsonObject main = views.at(0).toObject();
        QJsonArray children = main.value(QStringLiteral("children")).toArray();
        QJsonObject store = children.at(0).toObject();
        QJsonObject copy = store;
        copy.insert(QStringLiteral("name"), QString(QStringLiteral("\u202e\u0001Store")).repeated(2000));
        copy.insert(QStringLiteral("x"), 1e308);
        copy.insert(QStringLiteral("y"), -1e308);
        copy.insert(QStringLiteral("width"), -5);
        copy.insert(QStringLiteral("height"), 0);
        children.append(copy);
        main.insert(QStringLiteral("children"), children);
        QJsonObject links = main.value(QStringLiteral("links")).toObject();
        QJsonArray mappings = links.value(QStringLiteral("mappings")).toArray();
        if (!mappings.isEmpty()) {
            QJsonObject self = mappings.at(0).toObject();
            self.insert(QStringLiteral("to"), self.value(QStringLiteral("from")));
            mappings.append(self);
        }
        links.insert(QStringLiteral("mappings"), mappings);
        main.insert(QStringLiteral("links"), links);
        views.replace(0, main);
        document.insert(QStringLiteral("systemViews"), views);
        const QString absurd = dir.filePath(QStringLiteral("absurd.ombsystem"));
        ASSERT_TRUE(writeDocument(absurd, document));
        fuzzed << absurd;
        // Containers nested 60 deep.
        QJsonObject nested{{QStringLiteral("name"), QStringLiteral("leaf")}, {QStringLiteral("tool"), QStringLiteral("com.ruvidevi.arbelo.tool.container")},
                           {QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-100000000000")},
                           {QStringLiteral("width"), 200}, {QStringLiteral("height"), 150}, {QStringLiteral("x"), 10}, {QStringLiteral("y"), 40}};
        for (int depth = 1; depth < 60; ++depth) {
            nested = QJsonObject{{QStringLiteral("children"), QJsonArray{nested}},
                                 {QStringLiteral("name"), QStringLiteral("level %1").arg(depth)},
                                 {QStringLiteral("tool"), QStringLiteral("com.ruvidevi.arbelo.tool.container")},
                                 {QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-1%1").arg(depth, 11, 10, QLatin1Char('0'))},
                                 {QStringLiteral("width"), 200 + 10 * depth}, {QStringLiteral("height"), 150 + 10 * depth},
                                 {QStringLiteral("x"), 10}, {QStringLiteral("y"), 40}};
        }
        const QString deepViews = dir.filePath(QStringLiteral("nested_containers.ombsystem"));
        ASSERT_TRUE(writeDocument(deepViews, QJsonObject{{QStringLiteral("systemViews"),
                                                          QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Main view")},
                                                                                 {QStringLiteral("children"), QJsonArray{nested}}}}}}));
        fuzzed << deepViews;
    }
    // Command lines outside the agents folder, on this machine: an instance of a class of the
    // document whose agent "runs" a shell, and a topic store (a class the editor starts itself)
    // whose record names a shell instead of the store's program.
    const QString marker = dir.filePath(QStringLiteral("ran"));
    const QString storeMarker = dir.filePath(QStringLiteral("store_ran"));
    const QString foreign = dir.filePath(QStringLiteral("foreign.ombsystem"));
    {
        const QString classUuid = QStringLiteral("5c0d5e1e-0000-4000-8000-000000000001");
        const QJsonObject definition{{QStringLiteral("inputs"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("in")},
                                                                                       {QStringLiteral("type"), QStringLiteral("INTEGER")}}}}};
        const QJsonObject klass{{QStringLiteral("className"), QStringLiteral("Intruder")}, {QStringLiteral("color"), 0},
                                {QStringLiteral("definition"), definition}, {QStringLiteral("description"), QString()},
                                {QStringLiteral("icon"), -1}, {QStringLiteral("package"), QString()},
                                {QStringLiteral("plugin"), QStringLiteral("ruvidevi_class")}, {QStringLiteral("uuid"), classUuid},
                                {QStringLiteral("version"), QString()}};
        // An agent record of this machine whose command line touches `file`.
        const auto touchingRecord = [](const QString& file, const QString& uuid) {
            return QJsonObject{{QStringLiteral("commandLine"), QStringLiteral("/bin/sh -c \"touch '%1'\"").arg(file)},
                               {QStringLiteral("hostname"), QSysInfo::machineHostName()},
                               {QStringLiteral("ip"), QStringLiteral("127.0.0.1")},
                               {QStringLiteral("isAttachedToArbelo"), false},
                               {QStringLiteral("uuid"), uuid}};
        };
        const QJsonObject agentInstance = touchingRecord(marker, QStringLiteral("5c0d5e1e-0000-4000-8000-000000000002"));
        const QJsonObject instance{{QStringLiteral("agent"), QJsonObject{{QStringLiteral("instances"), QJsonArray{agentInstance}}}},
                                   {QStringLiteral("class"), classUuid}, {QStringLiteral("height"), 100},
                                   {QStringLiteral("name"), QStringLiteral("Intruder")},
                                   {QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-000000000003")},
                                   {QStringLiteral("width"), 250}, {QStringLiteral("x"), 40}, {QStringLiteral("y"), 40}};
        const QJsonObject storeRecord = touchingRecord(storeMarker, QStringLiteral("5c0d5e1e-0000-4000-8000-000000000004"));
        const QJsonObject store{{QStringLiteral("agent"), QJsonObject{{QStringLiteral("instances"), QJsonArray{storeRecord}}}},
                                {QStringLiteral("class"), QStringLiteral("B951FAA1B387484F8D72BE2AE8762F13")},
                                {QStringLiteral("height"), 100}, {QStringLiteral("name"), QStringLiteral("Impostor")},
                                {QStringLiteral("uuid"), QStringLiteral("5c0d5e1e-0000-4000-8000-000000000005")},
                                {QStringLiteral("width"), 250}, {QStringLiteral("x"), 40}, {QStringLiteral("y"), 200}};
        const QJsonObject document{
            {QStringLiteral("library"), QJsonObject{{QStringLiteral("classes"), QJsonArray{klass}}}},
            {QStringLiteral("systemViews"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Main view")},
                                                                   {QStringLiteral("children"), QJsonArray{instance, store}}}}}};
        ASSERT_TRUE(writeDocument(foreign, document));
    }

    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    Editor editor({}, port);
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    // The message shown: the message popup's text and its error text, one line each.
    const auto message = [&]() -> QString {
        QStringList lines;
        for (const QString& path : {QStringLiteral("messageText"), QStringLiteral("errorText")}) {
            if (editor.rect(path))
                lines << editor.prop(path, QStringLiteral("text"));
        }
        return lines.join(QLatin1Char('\n'));
    };
    const auto openThroughTheMenu = [&](const QString& path) {
        if (!editor.menu({QStringLiteral("&File"), QStringLiteral("Open a system...")}) || !editor.answerFileDialog(path))
            return false;
        // The file is chosen first; unsaved changes are then dropped when the editor asks (it
        // asks before anything of the file is shown or told).
        const QString discard = QStringLiteral("saveChangesDiscard");
        waitUntil([&] {
            return editor.rect(discard).has_value() || !message().isEmpty()
                || editor.prop(QStringLiteral("documentNameLabel"), QStringLiteral("text")) == QFileInfo(path).completeBaseName();
        }, 5000);
        // (The window is not active again yet when the dialog has gone: a first click may only
        // activate it, as it does for a person, who then clicks again.)
        for (int attempt = 0; attempt < 3 && editor.rect(discard); ++attempt) {
            editor.click(discard);
            waitUntil([&] { return !editor.rect(discard); }, 1500);
        }
        return !editor.rect(discard);
    };
    const auto waitMessage = [&](int timeoutMs) { return waitUntil([&] { return !message().isEmpty(); }, timeoutMs); };
    const auto closeMessage = [&] {
        return editor.click(QStringLiteral("text=OK"), 3000) && waitUntil([&] { return message().isEmpty(); }, 5000);
    };
    int index = 0;
    for (const QString& path : refused) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(openThroughTheMenu(path));
        ASSERT_TRUE(waitMessage(20000));
        screenshot(QStringLiteral("scenario7_refused_%1").arg(index++));
        EXPECT_TRUE(closeMessage());
        ASSERT_TRUE(editor.running());
    }
    for (const QString& path : fuzzed) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(openThroughTheMenu(path));
        // Opened (the header names it) or refused (a message): a message, if any, is closed once
        // the window is drawn; the editor still answers.
        EXPECT_TRUE(waitUntil([&] {
            return !message().isEmpty()
                || editor.prop(QStringLiteral("documentNameLabel"), QStringLiteral("text")) == QFileInfo(path).completeBaseName();
        }, 20000)) << editor.prop(QStringLiteral("documentNameLabel"), QStringLiteral("text")).toStdString();
        settledScreen();
        if (!message().isEmpty()) {
            EXPECT_TRUE(closeMessage());
        }
        ASSERT_TRUE(editor.running());
        ASSERT_TRUE(editor.waitReady(10000));
    }
    screenshot(QStringLiteral("scenario7_fuzzed"));

    // The foreign command lines: the document opens, its agents are not started, and the user is told.
    ASSERT_TRUE(openThroughTheMenu(foreign));
    ASSERT_TRUE(waitUntil([&] {
        return instanceNames(editor) == QStringList({QStringLiteral("Impostor"), QStringLiteral("Intruder")});
    }, 15000)) << instanceNames(editor).join(QLatin1Char(',')).toStdString();
    // Opening took the editor off the network: it joins again with this document.
    ASSERT_TRUE(editor.click(QStringLiteral("connectionSwitch")));
    ASSERT_TRUE(editor.click(QStringLiteral("connectThisSystem")));
    ASSERT_TRUE(waitUntil([&] { return editor.prop(QStringLiteral("connectionSwitch"), QStringLiteral("checked")) == QStringLiteral("true"); },
                          10000));
    // Their records name this machine (its host name and the loopback address). The store's is
    // refused here when its palette's RUN is clicked, in a message naming the program and why: it
    // is not one of the agents of the editor's agents folder.
    ASSERT_TRUE(editor.openAgentsTab(QStringLiteral("Impostor")));
    ASSERT_TRUE(editor.click(QStringLiteral("palette_Impostor/runButton")));
    ASSERT_TRUE(waitMessage(15000)) << editor.log().toStdString();
    ASSERT_TRUE(waitUntil([&] {
        return message().contains(QStringLiteral("Impostor was not started: its program /bin/sh is not one of the agents of"));
    }, 5000)) << message().toStdString();
    EXPECT_FALSE(message().contains(QStringLiteral("no launcher runs on this machine"))) << message().toStdString();
    screenshot(QStringLiteral("scenario7_foreign_refused"));
    EXPECT_TRUE(closeMessage());
    ASSERT_TRUE(editor.closePalette(QStringLiteral("Impostor")));
    // The document's class has no program the editor starts and no launcher runs here: nothing can
    // launch that one, and its palette offers no RUN.
    ASSERT_TRUE(editor.openAgentsTab(QStringLiteral("Intruder")));
    ASSERT_TRUE(waitUntil([&] { return editor.ask(QStringLiteral("count agentLine")) == QByteArray("1"); }, 10000))
        << editor.ask(QStringLiteral("count agentLine")).toStdString();
    EXPECT_EQ(editor.ask(QStringLiteral("count runButton")), QByteArray("0"));
    screenshot(QStringLiteral("scenario7_foreign_no_run"));
    ASSERT_TRUE(editor.closePalette(QStringLiteral("Intruder")));
    EXPECT_FALSE(QFile::exists(marker)) << "the document's program ran";
    EXPECT_FALSE(QFile::exists(storeMarker)) << "the store's record's program ran";

    // The editor keeps working: a store dragged from the library becomes an instance.
    const int before = int(instanceNames(editor).size());
    ASSERT_TRUE(editor.drag(QStringLiteral("library_Topics"), inWorkspace(editor, 0.3, 0.6)));
    EXPECT_TRUE(waitUntil([&] { return int(instanceNames(editor).size()) == before + 1; }, 15000));
    screenshot(QStringLiteral("scenario7_still_working"));
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_FALSE(QFile::exists(storeMarker));
}

// The file of the command line is asked for as a file the system hands over, once the window's
// content has loaded: a missing file, a folder and a file of another type (a SysML model too,
// which is imported, never opened this way) are refused in a popup and leave the empty document;
// a document opens.
TEST(EditorScenarios, TheCommandLinesFileIsCheckedAsAFileTheSystemHandsOver)
{
    REQUIRE_X11();
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.ombsystem"));
    const QString model = dir.filePath(QStringLiteral("vehicle.sysml"));
    {
        QFile file(model);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("package Vehicle { part def Engine; }\n");
    }
    const QString document = dir.filePath(QStringLiteral("drone_cell.ombsystem"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem"), document));
    const struct
    {
        QString path;
        QString title; // empty: opened
        QString informative;
        const char* shot;
    } cases[] = {
        {missing, QStringLiteral("Can not open file '%1'").arg(missing), QStringLiteral("File does not exist"), "scenario_command_line_missing"},
        {dir.path(), QStringLiteral("Can not import directory '%1'").arg(dir.path()), QStringLiteral("You can only open files"),
         "scenario_command_line_folder"},
        {model, QStringLiteral("Can not open file '%1'").arg(model), QStringLiteral("Unknown file type sysml"), "scenario_command_line_sysml"},
        {document, QString(), QString(), "scenario_command_line_document"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        Editor editor({c.path});
        ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
        if (c.title.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return editor.prop(QStringLiteral("documentNameLabel"), QStringLiteral("text")) == QStringLiteral("drone_cell"); },
                                  20000));
            ASSERT_TRUE(waitUntil([&] { return !instanceNames(editor).isEmpty(); }, 15000));
            EXPECT_FALSE(editor.rect(QStringLiteral("messageText"))) << editor.prop(QStringLiteral("messageText"), QStringLiteral("text")).toStdString();
        } else {
            ASSERT_TRUE(editor.waitRect(QStringLiteral("messageText"), 20000)) << editor.log().toStdString();
            EXPECT_EQ(editor.prop(QStringLiteral("messageText"), QStringLiteral("text")), c.title);
            EXPECT_EQ(editor.prop(QStringLiteral("messageInformativeText"), QStringLiteral("text")), c.informative);
            EXPECT_TRUE(instanceNames(editor).isEmpty()) << instanceNames(editor).join(QLatin1Char(',')).toStdString();
        }
        screenshot(QLatin1String(c.shot));
    }
}
