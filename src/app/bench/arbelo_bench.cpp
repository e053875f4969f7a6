// Figures of the editor (run under the toolkit's run_with_xvfb.sh; scripts/bench.sh arbelo):
// - the editor started on a document to its first frame (goal: under 3 s), beside the same
//   program answering --version (loading the program and its libraries, no window);
// - opening a document of 1,000 instances in the editor (goal: under 2 s), beside reading and
//   parsing that file alone (the floor under any reader of the format); the number of instances
//   the editor kept is printed (an instance whose class type no loaded plug-in offers is dropped).
// Each figure is the median of five runs; the editors run with a private home.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "ZkBenchTiming.h"
#include "document/system/systemview.h"
#include "document/system/systemviewrootinstance.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbelo.h"

namespace {

// One class of agents; agent i maps its input to the output of agent i + 1 in a ring, every agent
// at the view's root on a 40 x 25 grid.
QByteArray thousandInstances()
{
    const int count = 1000;
    const QJsonObject definition{{"inputs", QJsonArray({QJsonObject{{"name", "in"}, {"type", "DOUBLE"}}})},
                                 {"outputs", QJsonArray({QJsonObject{{"name", "out"}, {"type", "DOUBLE"}}})}};
    QJsonArray children, mappings;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("pump_%1").arg(i);
        children.append(QJsonObject{{"uuid", QStringLiteral("pump-%1").arg(i)}, {"class", "class-pump"},
                                    {"name", name}, {"x", (i % 40) * 260}, {"y", (i / 40) * 220},
                                    {"width", 200}, {"height", 160}, {"z", i * 0.001},
                                    {"simulationTime", 5000}, {"agent", QJsonObject()}});
        mappings.append(QJsonObject{{"from", name}, {"fromInput", "in"},
                                    {"to", QStringLiteral("pump_%1").arg((i + 1) % count)}, {"toOutput", "out"}});
    }
    const QJsonObject document{
        {"extensions", QJsonObject()},
        {"library", QJsonObject{{"classes", QJsonArray({QJsonObject{{"uuid", "class-pump"}, {"plugin", "ruvidevi_class"},
                                                                    {"className", "Pump"}, {"package", ""},
                                                                    {"definition", definition}}})}}},
        {"systemViews", QJsonArray({QJsonObject{{"name", "Plant"}, {"children", children},
                                                {"links", QJsonObject{{"mappings", mappings}}}}})}};
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

// Wall time from starting the editor to the line it prints, or -1.
double editorRunMs(const QStringList& arguments, const QProcessEnvironment& environment, const QByteArray& line)
{
    QProcess editor;
    editor.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    editor.start(QStringLiteral(ARBELO_PATH), arguments);
    while (editor.state() != QProcess::NotRunning || editor.bytesAvailable() > 0) {
        if (editor.canReadLine() && editor.readLine().startsWith(line))
            break;
        if (!editor.canReadLine())
            editor.waitForReadyRead(50);
        if (timer.elapsed() > 60000)
            return -1;
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!editor.waitForFinished(20000))
        editor.kill();
    editor.waitForFinished();
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("RuvideviBench"));
    QCoreApplication::setApplicationName(QStringLiteral("ArbeloBench"));

    const QString big = home.filePath(QStringLiteral("thousand.ombsystem"));
    {
        QFile file(big);
        if (!file.open(QIODevice::WriteOnly) || file.write(thousandInstances()) < 0)
            return 1;
    }
    const QString example = QStringLiteral(ARBELO_SOURCE_DIR "/examples/drone_cell.ombsystem");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ARBELO_FIRST_FRAME_EXIT"), QStringLiteral("1"));
    const auto startRuns = [&](const QStringList& arguments, const QByteArray& line) {
        double failed = 0;
        const double ms = zkMedianMs(5, [&] {
            if (editorRunMs(arguments, environment, line) < 0)
                failed = -1;
        });
        return failed < 0 ? -1 : ms;
    };
    zkReport("start to first frame, example document (goal < 3 s)", startRuns({example}, "First frame"));
    zkReport("start to first frame, 1,000-instance document (goal < 3 s)", startRuns({big}, "First frame"));
    zkReport("start to --version answered (program and libraries loaded, no window)",
             startRuns({QStringLiteral("--version")}, "Ruvidevi"));

    Arbelo* arbelo = Arbelo::instance();
    arbelo->initialize();
    bool opened = true;
    zkReport("opening the 1,000-instance document in the editor (goal < 2 s)",
             zkMedianMs(5, [&] { opened = arbelo->openSystem(big) && opened; }));
    zkReport("reading and parsing that file alone", zkMedianMs(5, [&] {
                 QFile file(big);
                 if (file.open(QIODevice::ReadOnly))
                     (void)QJsonDocument::fromJson(file.readAll());
             }));
    // Instances whose class type no loaded plug-in provides are left out by the reader.
    SystemDocument* document = SystemDocumentHandler::instance()->document();
    SystemView* view = document ? document->currentSystemView() : nullptr;
    std::printf("instances in the opened view: %lld of 1000\n",
                view ? static_cast<long long>(view->rootInstance()->instances().size()) : 0LL);
    if (!opened)
        std::fprintf(stderr, "The document could not be opened: %s\n", qPrintable(arbelo->lastError()));
    arbelo->clear();
    return opened ? 0 : 1;
}
