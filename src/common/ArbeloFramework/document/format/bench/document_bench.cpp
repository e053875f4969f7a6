// Opening and saving a system document of growing size (scripts/bench.sh system [--classes N]).
// The document holds N classes (5 inputs, 5 outputs, 2 attributes and a service each, 50 per
// package), N/2 requirements, N/10 scripts with a report and N/10 snippets. Each figure is the
// median of five runs: "open" reads the file and builds the document, "save" writes it back.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

#include "document/format/systemdocumentfile.h"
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
    return 0;
}
