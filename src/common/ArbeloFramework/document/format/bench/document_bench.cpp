// Opening and saving a system document of growing size (scripts/bench.sh system [--classes N]).
// The document holds N classes (5 inputs, 5 outputs, 2 attributes and a service each, 50 per
// package), N/2 requirements, N/10 scripts with a report and N/10 snippets. Each figure is the
// median of five runs: "open" reads the file and builds the document, "save" writes it back.
// Then a document whose view holds 1,000 instances (100 containers of 9 agents each) and 2,000
// links (1,800 mappings between agents, most of them leaving their container through its border,
// and 200 links between the containers), opened and saved the same way. "parse" is reading the
// file into a JSON tree alone, the floor under any reader of the format.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

#include "document/format/systemdocumentfile.h"
#include "document/system/systemview.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"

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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    qInstallMessageHandler(&quietMessages);
    QTextStream out(stdout);
    int maxClasses = 4000;
    const QStringList arguments = application.arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--classes"));
    if (at >= 0 && at + 1 < arguments.size())
        maxClasses = std::max(1, arguments.at(at + 1).toInt());

    QTemporaryDir folder;
    out << "classes\tfile (KB)\topen (ms)\tsave (ms)" << Qt::endl;
    for (int classes = 250; classes <= maxClasses; classes *= 2) {
        const QString path = folder.filePath(QStringLiteral("bench.ombsystem"));
        SystemDocumentFile::writeFile(QJsonDocument(makeDocument(classes)), path);
        std::vector<double> opens, saves;
        for (int run = 0; run < 5; ++run) {
            QList<JsonDocumentError> errors;
            QElapsedTimer timer;
            timer.start();
            std::unique_ptr<SystemDocument> document(SystemDocumentFile::load(path, errors));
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
        out << classes << '\t' << QFileInfo(path).size() / 1024 << '\t' << median(opens) << '\t' << median(saves)
            << Qt::endl;
    }

    // One view of 1,000 instances and 2,000 links.
    const QString path = folder.filePath(QStringLiteral("view.ombsystem"));
    SystemDocumentFile::writeFile(QJsonDocument(makeViewDocument()), path);
    std::vector<double> parses, opens, saves;
    qsizetype instances = 0;
    qsizetype links = 0;
    for (int run = 0; run < 5; ++run) {
        QList<JsonDocumentError> errors;
        QElapsedTimer timer;
        timer.start();
        const QJsonDocument parsed = SystemDocumentFile::readFile(path, errors);
        parses.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        std::unique_ptr<SystemDocument> document(SystemDocumentFile::load(path, errors));
        opens.push_back(timer.nsecsElapsed() / 1e6);
        if (!document || !errors.isEmpty()) {
            out << "unexpected problems: " << errors.size() << Qt::endl;
            for (const JsonDocumentError& error : std::as_const(errors).mid(0, 5))
                out << "  " << error.message() << Qt::endl;
            return 1;
        }
        SystemView* view = document->systemViews().first();
        instances = view->getAllClassInstances().size();
        links = view->links().size();
        SystemDocumentHandler::instance()->setdocument(document.get());
        timer.restart();
        SystemDocumentFile::save(document.get(), folder.filePath(QStringLiteral("saved.ombsystem")));
        saves.push_back(timer.nsecsElapsed() / 1e6);
        SystemDocumentHandler::instance()->setdocument(nullptr);
        document.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    out << Qt::endl << "instances\tlinks\tfile (KB)\tparse (ms)\topen (ms)\tsave (ms)" << Qt::endl;
    out << instances << '\t' << links << '\t' << QFileInfo(path).size() / 1024 << '\t' << median(parses) << '\t'
        << median(opens) << '\t' << median(saves) << Qt::endl;
    return 0;
}
