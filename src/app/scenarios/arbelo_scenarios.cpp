// A user's sessions with the real editor: the program built as Arbelo, with its plug-in folder
// and agents folder, started in the test's own X server and driven only by mouse and keyboard
// events sent to the X server, through the editor's menus and dialogs. Results are checked on
// the loopback network (a probe agent of the test), in files, and in pictures of the screen,
// written into the output folder (scenario_*.png).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>

#include "loopback_ports.h"
#include "scenario_support.h"
#include "scenario_x11.h"

using namespace Scenario;

namespace {

const QString CLEAN = QStringLiteral("-Edited");

bool hasX11()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") && ScenarioX11::open();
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

// The names of the instances shown in the view ("instance_<name>").
QStringList instanceNames(Editor& editor)
{
    QStringList names;
    for (const QString& name : editor.names(QStringLiteral("instance_")))
        names << name.mid(9);
    names.removeAll(QString());
    // The probe agent of the test shows in the view as an agent found on the network.
    names.removeAll(QStringLiteral("scenario_probe"));
    return names;
}

// Empties the document: a first view is there once the window shows (Ctrl+T adds one when not).
bool ensureView(Editor& editor)
{
    if (editor.waitRect(QStringLiteral("systemViewTabs/text=") + QStringLiteral("View"), 3000))
        return true;
    return editor.click(QStringLiteral("newSystemViewButton"));
}

} // namespace

// Two topic stores of the project's agents dragged from the library onto a view, given a topic
// each in their palettes, started from the Agents menu; an observer tool dragged beside them and
// linked to the first store's output; a link drawn from the first store's output to the second's
// input: the mapping is on the running second store, a value written into the first reaches the
// second (the probe agent maps it) and the observer shows it; undo removes the link and the
// running store's mapping.
TEST(EditorScenarios, LinkDrawnBetweenRunningAgentsMapsThemAndUndoUnmaps)
{
    REQUIRE_X11();
    const unsigned port = unsigned(ruvidevi_test::nextFreePort());
    ProbeAgent probe(port);
    Editor editor({}, port);
    ASSERT_TRUE(editor.waitReady()) << editor.log().toStdString();
    ASSERT_TRUE(ensureView(editor));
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
        screenshot(QStringLiteral("scenario2_palette_") + store);
        ASSERT_TRUE(opened);
        ASSERT_TRUE(editor.waitRect(QStringLiteral("instance_") + store + QStringLiteral("/io_topic_out")));
    }
    screenshot(QStringLiteral("scenario2_1_stores"));

    // Started from the menu: both stores join the network.
    ASSERT_TRUE(editor.menu({QStringLiteral("Agents"), QStringLiteral("Start all agents")}));
    ASSERT_TRUE(waitUntil([&] { return probe.running(first.toStdString()) && probe.running(second.toStdString()); },
                          30000))
        << editor.log().toStdString();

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
    ASSERT_TRUE(editor.drag(QStringLiteral("instance_") + first + QStringLiteral("/io_topic_out"),
                            QStringLiteral("instance_") + second + QStringLiteral("/io_topic_in")));
    ASSERT_TRUE(waitUntil([&] {
        const std::string mapping = probe.mappingOf(second.toStdString());
        return mapping.find(first.toStdString()) != std::string::npos && mapping.find("topic") != std::string::npos;
    }, 15000)) << "mapping of " << second.toStdString() << ": " << probe.mappingOf(second.toStdString());

    // Values flow from the first store to the second, and the observer shows them.
    const QString valuePath = QStringLiteral("instance_") + observer + QStringLiteral("/valueText");
    const auto observerRect = editor.rect(QStringLiteral("instance_") + observer);
    ASSERT_TRUE(observerRect);
    const QImage unwritten = ScenarioX11::grabScreen();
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
        linked = ScenarioX11::grabScreen();
        return crop(linked, *observerRect) != crop(unwritten, *observerRect);
    }, 10000)) << "the observer's picture did not change";
    save(linked, QStringLiteral("scenario2_2_linked_value"));

    // Undo (Ctrl+Z): the link and the running store's mapping go.
    ScenarioX11::key(QStringLiteral("z"), {QStringLiteral("Control_L")});
    ASSERT_TRUE(waitUntil([&] {
        return probe.mappingOf(second.toStdString()).find(first.toStdString()) == std::string::npos;
    }, 15000)) << probe.mappingOf(second.toStdString());
    const std::size_t before = probe.seenValues().size();
    probe.feed(99);
    ASSERT_TRUE(waitUntil([&] { return editor.prop(valuePath, QStringLiteral("text")).contains(QStringLiteral("99")); },
                          15000));
    EXPECT_EQ(probe.seenValues().size(), before) << "a value reached the unlinked store";
    QImage undone;
    EXPECT_TRUE(waitUntil([&] {
        undone = ScenarioX11::grabScreen();
        return crop(undone, *observerRect) != crop(linked, *observerRect);
    }, 10000)) << "the observer's picture did not change";
    save(undone, QStringLiteral("scenario2_3_undone"));

    // Saved through File > Save as... and its dialog: the document holds the stores, the probe
    // agent, the observer and the links left.
    const QString saved = outputDir() + QStringLiteral("/scenario2_session.ombsystem");
    QFile::remove(saved);
    ASSERT_TRUE(editor.menu({QStringLiteral("File"), QStringLiteral("Save as...")}));
    ASSERT_TRUE(editor.answerFileDialog(saved));
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(saved).size() > 0; }, 15000));
    QFile savedFile(saved);
    ASSERT_TRUE(savedFile.open(QIODevice::ReadOnly));
    const QByteArray savedText = savedFile.readAll();
    for (const QString& name : {first, second, QStringLiteral("scenario_probe")})
        EXPECT_TRUE(savedText.contains(name.toUtf8())) << name.toStdString();

    // Stop all agents: the stores' processes end (the probe agent, in the view too, is asked to
    // stop as well, so the processes tell).
    ASSERT_EQ(agentProcesses(first, port).size(), 1u);
    ASSERT_TRUE(editor.menu({QStringLiteral("Agents"), QStringLiteral("Stop all agents")}));
    EXPECT_TRUE(waitUntil([&] { return agentProcesses(first, port).empty() && agentProcesses(second, port).empty(); },
                          30000));
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
