// Opening and saving a system document of growing size (scripts/bench.sh system [--classes N]).
// The document holds N classes (5 inputs, 5 outputs, 2 attributes and a service each, 50 per
// package), N/2 requirements, N/10 scripts with a report and N/10 snippets. Each figure is the
// median of five runs: "open" reads the file and builds the document, "save" writes it back.
// Then a document whose view holds 1,000 instances (100 containers of 9 agents each) and 2,000
// links (1,800 mappings between agents, most of them leaving their container through its border,
// and 200 links between the containers), opened and saved the same way. "parse" is reading the
// file into a JSON tree alone, the floor under any reader of the format.
// Last, documents of agents of ten classes (five inputs, five outputs, an attribute and a service
// each, shared by every instance of the class), every instance an agent with two mappings to the
// next agent, at 1,000 to --agents N instances (10,000 by default), in three shapes: "flat" (all
// agents at the view's root), "nested" (groups of ten agents inside groups of ten groups) and
// "one class" (every agent of the same class). Each size is measured in a process of its own
// (this program started again with --size N --shape S), after one unmeasured open, save and close
// of the same document, so that no size reuses memory that another one left behind; then runs
// (five, more for small documents: at least three seconds of opening), their medians. "per 1,000"
// is the opening time of a thousand instances at that size, and "vs 1,000" its ratio to the same
// at 1,000 instances (1.0 is linear), in wall and in processor time (on a busy machine the
// processor time says more); "faults" the pages the kernel gave the process while opening (first
// touches of fresh memory); "close" is destroying the opened document (wall and processor time). --shape flat|nested|one-class measures that shape alone (and skips the rest).
// With --check PROGRAM (the check program, arbelo_check), the time it takes to read and close flat
// documents of 1,000, 10,000 and 50,000 agents (--check-sizes a,b,c), as a command started for
// each run, per thousand instances and against its cost at the first size.
// With --baseline BUILD (another build tree of the suite, say of an earlier commit, with this
// program and arbelo_check built), every size of agents and every check run is measured with that
// build's programs too, on the same files, the figures side by side ("base" lines): the baseline's
// copy of this program must be able to write the same documents (build it from this source).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <numeric>
#include <ctime>
#include <memory>
#include <vector>

#include <sys/resource.h>

#include "document/format/systemdocumentfile.h"
#include "document/system/systemview.h"
#include "global/arbeloutils.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "plugins/pluginmanager.h"

namespace {

void quietMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

QJsonObject makeDocument(int classes)
{
    QJsonArray classArray;
    auto ios = [](const char* prefix, int count, const char* type) {
        QJsonArray array;
        for (int i = 0; i < count; ++i)
            array.append(QJsonObject{{"name", QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(i)},
                                     {"type", QLatin1String(type)}, {"description", "<p>some text</p>"}});
        return array;
    };
    for (int i = 0; i < classes; ++i) {
        const QJsonObject definition{
            {"inputs", ios("in", 5, "DOUBLE")},
            {"outputs", ios("out", 5, "STRING")},
            {"attributes", ios("attr", 2, "INTEGER")},
            {"services", QJsonArray({QJsonObject{{"name", "reset"},
                                                 {"arguments", QJsonArray({QJsonObject{{"name", "hard"}, {"type", "BOOL"}}})}}})}};
        classArray.append(QJsonObject{{"uuid", QStringLiteral("class-%1").arg(i)},
                                      {"plugin", "ruvidevi_class"},
                                      {"className", QStringLiteral("Class%1").arg(i)},
                                      {"package", QStringLiteral("plant::area%1").arg(i / 50)},
                                      {"version", "1.0"},
                                      {"definition", definition}});
    }
    QJsonArray requirements;
    for (int i = 0; i < classes / 2; ++i)
        requirements.append(QJsonObject{{"uuid", QStringLiteral("req-%1").arg(i)},
                                        {"plugin", "ruvidevi_requirement"},
                                        {"name", QStringLiteral("Requirement %1").arg(i)},
                                        {"package", QStringLiteral("spec::part%1").arg(i / 100)}});
    QJsonArray scripts, snippets;
    for (int i = 0; i < classes / 10; ++i) {
        scripts.append(QJsonObject{{"uuid", QStringLiteral("script-%1").arg(i)},
                                   {"name", QStringLiteral("check%1").arg(i)},
                                   {"package", "checks"},
                                   {"code", "print 'hello'\n"},
                                   {"reports", QJsonArray({QJsonObject{{"uuid", QStringLiteral("report-%1").arg(i)},
                                                                       {"name", "run"},
                                                                       {"datetime", 1765000000000.0},
                                                                       {"report", "script ok\n"}}})}});
        snippets.append(QJsonObject{{"uuid", QStringLiteral("snippet-%1").arg(i)},
                                    {"name", QStringLiteral("snippet %1").arg(i)},
                                    {"code", "return x"}});
    }
    return QJsonObject{{"extensions", QJsonObject()},
                       {"library", QJsonObject{{"classes", classArray},
                                               {"requirements", requirements},
                                               {"scripts", scripts},
                                               {"snippets", snippets}}},
                       {"systemViews", QJsonArray({QJsonObject{{"name", "Main view"}}})}};
}

// 100 containers in a 10 x 10 grid, each holding 9 agents; each agent maps two outputs to the
// next agent's inputs, each container links two outputs to the next container's inputs.
QJsonObject makeViewDocument()
{
    const int containers = 100;
    const int agentsPerContainer = 9;
    const int agents = containers * agentsPerContainer;
    QJsonArray ioIn, ioOut;
    for (int i = 0; i < 5; ++i) {
        ioIn.append(QJsonObject{{"name", QStringLiteral("in_%1").arg(i)}, {"type", "DOUBLE"}});
        ioOut.append(QJsonObject{{"name", QStringLiteral("out_%1").arg(i)}, {"type", "DOUBLE"}});
    }
    const QJsonObject definition{{"inputs", ioIn}, {"outputs", ioOut}};
    QJsonArray classes;
    for (const char* name : {"Sensor", "Cabinet"})
        classes.append(QJsonObject{{"uuid", QStringLiteral("class-%1").arg(QLatin1String(name))},
                                   {"plugin", "ruvidevi_class"},
                                   {"className", QLatin1String(name)},
                                   {"package", ""},
                                   {"definition", definition}});
    const auto agentName = [](int i) { return QStringLiteral("sensor_%1").arg(i); };
    QJsonArray children, mappings, others;
    for (int c = 0; c < containers; ++c) {
        QJsonArray inside;
        for (int a = 0; a < agentsPerContainer; ++a) {
            const int i = c * agentsPerContainer + a;
            inside.append(QJsonObject{{"uuid", QStringLiteral("agent-%1").arg(i)},
                                      {"class", "class-Sensor"},
                                      {"name", agentName(i)},
                                      {"x", 20 + (a % 3) * 300},
                                      {"y", 20 + (a / 3) * 250},
                                      {"width", 200},
                                      {"height", 180},
                                      {"z", a * 0.01},
                                      {"simulationTime", 5000},
                                      {"agent", QJsonObject()}});
            for (int k = 0; k < 2; ++k)
                mappings.append(QJsonObject{{"from", agentName((i + 1) % agents)},
                                            {"fromInput", QStringLiteral("in_%1").arg(k)},
                                            {"to", agentName(i)},
                                            {"toOutput", QStringLiteral("out_%1").arg(k)}});
        }
        children.append(QJsonObject{{"uuid", QStringLiteral("cabinet-%1").arg(c)},
                                    {"class", "class-Cabinet"},
                                    {"name", QStringLiteral("cabinet %1").arg(c)},
                                    {"x", (c % 10) * 1200},
                                    {"y", (c / 10) * 1000},
                                    {"width", 1000},
                                    {"height", 900},
                                    {"z", c * 0.01},
                                    {"simulationTime", 5000},
                                    {"children", inside}});
        for (int k = 0; k < 2; ++k)
            others.append(QJsonObject{
                {"source", QStringLiteral("cabinet-%1").arg(c)},
                {"sourceIO", QJsonObject{{"type", "OUTPUT"}, {"name", QStringLiteral("out_%1").arg(k + 2)}}},
                {"destination", QStringLiteral("cabinet-%1").arg((c + 1) % containers)},
                {"destinationIO", QJsonObject{{"type", "INPUT"}, {"name", QStringLiteral("in_%1").arg(k + 2)}}}});
    }
    const QJsonObject view{{"name", "Plant"},
                           {"children", children},
                           {"links", QJsonObject{{"mappings", mappings}, {"others", others}}}};
    return QJsonObject{{"extensions", QJsonObject()},
                       {"library", QJsonObject{{"classes", classes}}},
                       {"systemViews", QJsonArray({view})}};
}

enum class AgentsShape { Flat, Nested, OneClass };

const char* shapeName(AgentsShape shape)
{
    switch (shape) {
    case AgentsShape::Flat:
        return "flat";
    case AgentsShape::Nested:
        return "nested";
    case AgentsShape::OneClass:
        return "one class";
    }
    return "";
}

// `count` agents of ten classes (one class for OneClass); agent i maps its inputs in_0 and in_1
// to the outputs out_0 and out_1 of agent i + 1 (the last one to the first).
QJsonObject makeAgentsDocument(int count, AgentsShape shape)
{
    QJsonArray ioIn, ioOut;
    for (int i = 0; i < 5; ++i) {
        ioIn.append(QJsonObject{{"name", QStringLiteral("in_%1").arg(i)}, {"type", "DOUBLE"}});
        ioOut.append(QJsonObject{{"name", QStringLiteral("out_%1").arg(i)}, {"type", "DOUBLE"}});
    }
    const QJsonObject definition{
        {"inputs", ioIn},
        {"outputs", ioOut},
        {"attributes", QJsonArray({QJsonObject{{"name", "gain"}, {"type", "DOUBLE"}}})},
        {"services", QJsonArray({QJsonObject{{"name", "reset"},
                                             {"arguments", QJsonArray({QJsonObject{{"name", "hard"}, {"type", "BOOL"}}})}}})}};
    QJsonArray classes;
    for (int c = 0; c < 10; ++c)
        classes.append(QJsonObject{{"uuid", QStringLiteral("class-%1").arg(c)},
                                   {"plugin", "ruvidevi_class"},
                                   {"className", QStringLiteral("Machine%1").arg(c)},
                                   {"package", "plant"},
                                   {"definition", definition}});
    classes.append(QJsonObject{{"uuid", "class-group"},
                               {"plugin", "ruvidevi_class"},
                               {"className", "Area"},
                               {"package", "plant"},
                               {"definition", QJsonObject()}});
    const auto agentName = [](int i) { return QStringLiteral("machine_%1").arg(i); };
    const auto agent = [&](int i, int slot) {
        return QJsonObject{{"uuid", QStringLiteral("agent-%1").arg(i)},
                           {"class", QStringLiteral("class-%1").arg(shape == AgentsShape::OneClass ? 0 : i % 10)},
                           {"name", agentName(i)},
                           {"x", 20 + (slot % 10) * 250},
                           {"y", 20 + (slot / 10) * 220},
                           {"width", 200},
                           {"height", 180},
                           {"simulationTime", 5000},
                           {"agent", QJsonObject()}};
    };
    const auto group = [](const QString& uuid, const QString& name, int slot, double width, double height,
                          const QJsonArray& children) {
        return QJsonObject{{"uuid", uuid},
                           {"class", "class-group"},
                           {"name", name},
                           {"x", 20 + (slot % 10) * (width + 50)},
                           {"y", 20 + (slot / 10) * (height + 50)},
                           {"width", width},
                           {"height", height},
                           {"simulationTime", 5000},
                           {"children", children}};
    };
    QJsonArray children, mappings;
    if (shape == AgentsShape::Nested) {
        QJsonArray areas;
        for (int first = 0; first < count; first += 10) {
            QJsonArray inside;
            for (int i = first; i < std::min(count, first + 10); ++i)
                inside.append(agent(i, i - first));
            const int cell = (first / 10) % 10;
            areas.append(group(QStringLiteral("cell-%1").arg(first / 10), QStringLiteral("cell %1").arg(first / 10),
                               cell, 2600, 300, inside));
            if (cell == 9 || first + 10 >= count) {
                const int zone = first / 100;
                children.append(group(QStringLiteral("zone-%1").arg(zone), QStringLiteral("zone %1").arg(zone), zone,
                                      2800, 3600, areas));
                areas = QJsonArray();
            }
        }
    } else {
        for (int i = 0; i < count; ++i)
            children.append(agent(i, i));
    }
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < 2; ++k)
            mappings.append(QJsonObject{{"from", agentName(i)},
                                        {"fromInput", QStringLiteral("in_%1").arg(k)},
                                        {"to", agentName((i + 1) % count)},
                                        {"toOutput", QStringLiteral("out_%1").arg(k)}});
    }
    const QJsonObject view{{"name", "Plant"}, {"children", children}, {"links", QJsonObject{{"mappings", mappings}}}};
    return QJsonObject{{"extensions", QJsonObject()},
                       {"library", QJsonObject{{"classes", classes}}},
                       {"systemViews", QJsonArray({view})}};
}

double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Processor time (user and system) of the child processes waited for so far.
double childrenProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_minflt);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct ViewRuns {
    std::vector<double> parses, opens, saves, closes, closeCpus;
    // Processor time of the opens: on a machine shared with other work the wall time says more
    // about the others than about the document.
    std::vector<double> openCpus;
    std::vector<double> openFaults;
    qsizetype instances = 0;
    qsizetype agents = 0;
    qsizetype links = 0;
};

// Runs of reading the file alone, opening it and saving it again; false, with the first problems
// written out, when the document does not load cleanly.
bool measureView(const QString& path, const QString& savePath, ViewRuns& runs, QTextStream& out, int runCount = 5)
{
    for (int run = 0; run < runCount; ++run) {
        QList<JsonDocumentError> errors;
        QElapsedTimer timer;
        timer.start();
        const QJsonDocument parsed = SystemDocumentFile::readFile(path, errors);
        runs.parses.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        const double cpuBefore = processorMs();
        const double faultsBefore = minorFaults();
        std::unique_ptr<SystemDocument> document(SystemDocumentFile::load(path, errors));
        runs.opens.push_back(timer.nsecsElapsed() / 1e6);
        runs.openCpus.push_back(processorMs() - cpuBefore);
        runs.openFaults.push_back(minorFaults() - faultsBefore);
        if (!document || !errors.isEmpty()) {
            out << "unexpected problems: " << errors.size() << Qt::endl;
            for (const JsonDocumentError& error : std::as_const(errors).mid(0, 5))
                out << "  " << error.message() << Qt::endl;
            return false;
        }
        SystemView* view = document->systemViews().first();
        runs.instances = view->getAllClassInstances().size();
        runs.agents = view->getAllAgentInstances().size();
        runs.links = view->links().size();
        SystemDocumentHandler::instance()->setdocument(document.get());
        timer.restart();
        SystemDocumentFile::save(document.get(), savePath);
        runs.saves.push_back(timer.nsecsElapsed() / 1e6);
        SystemDocumentHandler::instance()->setdocument(nullptr);
        timer.restart();
        const double closeCpuBefore = processorMs();
        document.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        runs.closes.push_back(timer.nsecsElapsed() / 1e6);
        runs.closeCpus.push_back(processorMs() - closeCpuBefore);
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // As the editor and the check program do, so that closing costs here what it costs there.
    ArbeloUtils::prepareAllocatorForLargeDocuments();
    QCoreApplication application(argc, argv);
    // The built-in plug-ins, as the editor loads them (the library's types come from them).
    PluginManager::instance()->initPlugins();
    PluginManager::instance()->loadPlugins();
    qInstallMessageHandler(&quietMessages);
    QTextStream out(stdout);
    const QStringList arguments = application.arguments();
    const auto option = [&arguments](const char* name, int fallback) {
        const qsizetype at = arguments.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < arguments.size() ? std::max(1, arguments.at(at + 1).toInt()) : fallback;
    };
    const auto textOption = [&arguments](const char* name, const QString& fallback = QString()) {
        const qsizetype at = arguments.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
    };
    const int maxClasses = option("--classes", 4000);
    const int maxAgents = option("--agents", 10000);
    const qsizetype shapeAt = arguments.indexOf(QLatin1String("--shape"));
    const QString onlyShape = shapeAt >= 0 && shapeAt + 1 < arguments.size() ? arguments.at(shapeAt + 1) : QString();
    std::vector<AgentsShape> shapes;
    for (AgentsShape shape : {AgentsShape::Flat, AgentsShape::Nested, AgentsShape::OneClass}) {
        if (onlyShape.isEmpty() || onlyShape == QString::fromLatin1(shapeName(shape)).replace(' ', '-'))
            shapes.push_back(shape);
    }
    if (shapes.empty()) {
        out << "unknown shape " << onlyShape << " (flat, nested or one-class)" << Qt::endl;
        return 2;
    }

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("view.ombsystem"));
    // One size of one shape: one unmeasured run, then five or more, their medians on one line.
    const qsizetype sizeAt = arguments.indexOf(QLatin1String("--size"));
    if (sizeAt >= 0 && sizeAt + 1 < arguments.size() && shapes.size() == 1) {
        const int count = std::max(1, arguments.at(sizeAt + 1).toInt());
        SystemDocumentFile::writeFile(QJsonDocument(makeAgentsDocument(count, shapes.front())), path);
        const QString savePath = folder.filePath(QStringLiteral("saved.ombsystem"));
        ViewRuns warmUp, runs;
        if (!measureView(path, savePath, warmUp, out, 1))
            return 1;
        const int runCount = int(std::clamp(3000 / std::max(1.0, warmUp.opens.front()), 5.0, 25.0));
        if (!measureView(path, savePath, runs, out, runCount))
            return 1;
        out << runs.agents << '\t' << runs.links << '\t' << QFileInfo(path).size() / 1024 << '\t' << median(runs.opens)
            << '\t' << median(runs.openCpus) << '\t' << median(runs.openFaults) << '\t' << median(runs.saves) << '\t'
            << median(runs.closes) << '\t' << median(runs.closeCpus) << Qt::endl;
        return 0;
    }
    if (onlyShape.isEmpty()) {
        out << "classes\tfile (KB)\topen (ms)\tsave (ms)" << Qt::endl;
        for (int classes = 250; classes <= maxClasses; classes *= 2) {
            const QString classesPath = folder.filePath(QStringLiteral("bench.ombsystem"));
            SystemDocumentFile::writeFile(QJsonDocument(makeDocument(classes)), classesPath);
            std::vector<double> opens, saves;
            for (int run = 0; run < 5; ++run) {
                QList<JsonDocumentError> errors;
                QElapsedTimer timer;
                timer.start();
                std::unique_ptr<SystemDocument> document(SystemDocumentFile::load(classesPath, errors));
                opens.push_back(timer.nsecsElapsed() / 1e6);
                if (!document || !errors.isEmpty()) {
                    out << "unexpected problems: " << errors.size() << Qt::endl;
                    return 1;
                }
                SystemDocumentHandler::instance()->setdocument(document.get());
                timer.restart();
                SystemDocumentFile::save(document.get(), folder.filePath(QStringLiteral("saved.ombsystem")));
                saves.push_back(timer.nsecsElapsed() / 1e6);
                SystemDocumentHandler::instance()->setdocument(nullptr);
            }
            out << classes << '\t' << QFileInfo(classesPath).size() / 1024 << '\t' << median(opens) << '\t'
                << median(saves) << Qt::endl;
        }

        // One view of 1,000 instances and 2,000 links.
        SystemDocumentFile::writeFile(QJsonDocument(makeViewDocument()), path);
        ViewRuns grid;
        if (!measureView(path, folder.filePath(QStringLiteral("saved.ombsystem")), grid, out))
            return 1;
        out << Qt::endl << "instances\tlinks\tfile (KB)\tparse (ms)\topen (ms)\tsave (ms)" << Qt::endl;
        out << grid.instances << '\t' << grid.links << '\t' << QFileInfo(path).size() / 1024 << '\t'
            << median(grid.parses) << '\t' << median(grid.opens) << '\t' << median(grid.saves) << Qt::endl;
    }

    // Views of agents of ten classes, two mappings each, in three shapes, each size in a process
    // of its own (of this build, then of the baseline's when there is one).
    const QString baseline = textOption("--baseline");
    const QString baselineBench =
        baseline.isEmpty() ? QString() : baseline + QStringLiteral("/src/common/ArbeloFramework/arbeloframework_document_bench");
    if (!baseline.isEmpty() && !QFileInfo(baselineBench).isExecutable()) {
        out << "no document benchmark in the baseline build: " << baselineBench << Qt::endl;
        return 2;
    }
    out << Qt::endl
        << "shape\tinstances\tmappings\tfile (KB)\topen (ms)\tper 1,000 (ms)\tvs 1,000\topen cpu (ms)\tcpu per 1,000"
           "\tcpu vs 1,000\tfaults\tsave (ms)\tclose (ms)\tclose cpu (ms)"
        << Qt::endl;
    for (AgentsShape shape : shapes) {
        std::vector<int> sizes;
        for (int count : {1000, 2000, 4000, 10000}) {
            if (count < maxAgents)
                sizes.push_back(count);
        }
        sizes.push_back(maxAgents);
        struct Build
        {
            const char* label;
            QString program;
            double firstPerThousand = 0;
            double firstCpuPerThousand = 0;
        };
        std::vector<Build> builds{{"", QCoreApplication::applicationFilePath()}};
        if (!baselineBench.isEmpty())
            builds.push_back({" (base)", baselineBench});
        for (int count : sizes) {
            for (Build& build : builds) {
                QProcess child;
                child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                child.start(build.program, {QStringLiteral("--size"), QString::number(count), QStringLiteral("--shape"),
                                            QString::fromLatin1(shapeName(shape)).replace(' ', '-')});
                child.waitForFinished(-1);
                const QString line = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
                // instances, mappings, file size, open, open cpu, faults, save, close, close cpu
                const QStringList figures = line.split('\t');
                if (child.exitCode() != 0 || figures.size() != 9) {
                    out << shapeName(shape) << build.label << '\t' << count << ": " << line << Qt::endl;
                    return 1;
                }
                const double open = figures.at(3).toDouble();
                const double thousands = std::max(1.0, figures.at(0).toDouble()) / 1000;
                const double perThousand = open / thousands;
                const double cpuPerThousand = figures.at(4).toDouble() / thousands;
                if (count == sizes.front()) {
                    build.firstPerThousand = perThousand;
                    build.firstCpuPerThousand = cpuPerThousand;
                }
                const auto ratio = [&](double value, double first) {
                    return count != sizes.front() && first > 0 ? QString::number(value / first, 'f', 2) + 'x' : QString();
                };
                out << shapeName(shape) << build.label << '\t' << figures.at(0) << '\t' << figures.at(1) << '\t'
                    << figures.at(2) << '\t' << open << '\t' << QString::number(perThousand, 'f', 1) << '\t'
                    << ratio(perThousand, build.firstPerThousand) << '\t' << figures.at(4) << '\t'
                    << QString::number(cpuPerThousand, 'f', 1) << '\t' << ratio(cpuPerThousand, build.firstCpuPerThousand)
                    << '\t' << figures.at(5) << '\t' << figures.at(6) << '\t' << figures.at(7) << '\t'
                    << figures.at(8) << Qt::endl;
            }
        }
    }

    // The check program reading and closing flat documents of agents, started for each run.
    const QString check = textOption("--check");
    if (check.isEmpty())
        return 0;
    const QString baselineCheck = baseline.isEmpty() ? QString() : baseline + QStringLiteral("/bin/arbelo_check");
    if (!baselineCheck.isEmpty() && !QFileInfo(baselineCheck).isExecutable()) {
        out << "no check program in the baseline build: " << baselineCheck << Qt::endl;
        return 2;
    }
    std::vector<int> checkSizes;
    for (const QString& size : textOption("--check-sizes", QStringLiteral("1000,10000,50000")).split(',')) {
        if (size.toInt() > 0)
            checkSizes.push_back(size.toInt());
    }
    out << Qt::endl
        << "check program\tinstances\tfile (KB)\trun (s)\tper 1,000 (s)\tvs first\tcpu (s)\tcpu per 1,000\tcpu vs first"
        << Qt::endl;
    struct Check
    {
        const char* label;
        QString program;
        double firstPerThousand = 0;
        double firstCpuPerThousand = 0;
    };
    std::vector<Check> checks{{"arbelo_check", check}};
    if (!baselineCheck.isEmpty())
        checks.push_back({"arbelo_check (base)", baselineCheck});
    for (int count : checkSizes) {
        const QString checkPath = folder.filePath(QStringLiteral("check-%1.ombsystem").arg(count));
        SystemDocumentFile::writeFile(QJsonDocument(makeAgentsDocument(count, AgentsShape::Flat)), checkPath);
        for (Check& checked : checks) {
            // At least three runs, more for small documents (about ten seconds of runs).
            std::vector<double> runs, cpus;
            for (int run = 0; run < 25 && (run < 3 || std::accumulate(runs.begin(), runs.end(), 0.0) < 10); ++run) {
                QProcess child;
                child.setProcessChannelMode(QProcess::MergedChannels);
                const double cpuBefore = childrenProcessorSeconds();
                QElapsedTimer timer;
                timer.start();
                child.start(checked.program, {checkPath});
                child.waitForFinished(-1);
                runs.push_back(timer.nsecsElapsed() / 1e9);
                cpus.push_back(childrenProcessorSeconds() - cpuBefore);
                if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
                    out << checked.label << '\t' << count << ": exit " << child.exitCode() << Qt::endl
                        << child.readAll().right(400) << Qt::endl;
                    return 1;
                }
            }
            const double seconds = median(runs);
            const double cpu = median(cpus);
            const double perThousand = seconds / (double(count) / 1000);
            const double cpuPerThousand = cpu / (double(count) / 1000);
            if (count == checkSizes.front()) {
                checked.firstPerThousand = perThousand;
                checked.firstCpuPerThousand = cpuPerThousand;
            }
            const auto ratio = [&](double value, double first) {
                return count != checkSizes.front() && first > 0 ? QString::number(value / first, 'f', 2) + 'x' : QString();
            };
            out << checked.label << '\t' << count << '\t' << QFileInfo(checkPath).size() / 1024 << '\t'
                << QString::number(seconds, 'f', 3) << '\t' << QString::number(perThousand, 'f', 3) << '\t'
                << ratio(perThousand, checked.firstPerThousand) << '\t' << QString::number(cpu, 'f', 3) << '\t'
                << QString::number(cpuPerThousand, 'f', 3) << '\t' << ratio(cpuPerThousand, checked.firstCpuPerThousand)
                << Qt::endl;
        }
        QFile::remove(checkPath);
    }
    return 0;
}
