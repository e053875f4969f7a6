// Importing a project of 10,000 items in 50 specifications from the scripted requirements server
// (a separate process on 127.0.0.1), beside a plain JSON parse of the same replies.
// Usage: arbeloframework_visure_bench [--items N] [--specifications S]
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstdio>

#include "document/system/library.h"
#include "document/system/requirement.h"
#include "document/systemdocumenthandler.h"
#include "global/arbelosettings.h"
#include "plugins/pluginmanager.h"
#include "visure/visure.h"
#include "visure/visureproject.h"
#include "visure_test_support.h"

// All replies are built in memory before any timing starts. The same bodies are then parsed
// directly and imported through the real client, so the two times can be compared. Returns 1 when
// the setup, the login or the import fails. A slow import still returns 0, because the goal is
// only printed.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!ArbeloFrameworkTest::prepareHeadless(home))
        return 1;
    // Set before the application exists, so that a session bus connection made later in this
    // process finds no socket at this address.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/arbelo-bench-bus");
    QApplication app(argc, argv);
    // The built-in plug-ins, as the editor loads them (the library's types come from them).
    PluginManager::instance()->initPlugins();
    PluginManager::instance()->loadPlugins();
    ArbeloFrameworkTest::nameApplication();
    int total = 10000;
    int specifications = 50;
    const QStringList args = app.arguments();
    // The bound i + 1 keeps a flag given last, without its value, from reading past the list: it
    // is ignored and the default stays.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == "--items")
            total = args.at(i + 1).toInt();
        else if (args.at(i) == "--specifications")
            specifications = args.at(i + 1).toInt();
    }
    // toInt gives 0 for text that is not a number, so this also prevents a division by zero on the
    // next line.
    specifications = std::max(1, specifications);
    // Integer division drops the remainder: 10 items in 3 specifications gives 3 each, 9 in all.
    // With fewer items than specifications, each still gets one.
    const int perSpecification = std::max(1, total / specifications);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type >= QtWarningMsg && !message.startsWith("Reason") && !message.startsWith("Reply content"))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });

    QJsonArray hierarchy;
    QList<QByteArray> replies;
    QJsonArray routes{
        route("POST", "/api/v1/authenticate",
              QJsonObject{{"accessToken", QJsonObject{{"token", "t"}}},
                          {"projects", QJsonArray{QJsonObject{
                                           {"id", 1}, {"code", "B"}, {"name", "Bench"}, {"groups", QJsonArray{QJsonObject{{"id", 1}}}}}}}}),
        route("POST", "/api/v1/project/current", QJsonObject{})};
    // Ids run on across specifications, so no code repeats: by default they go from 1000 to 10999.
    int id = 1000;
    for (int s = 1; s <= specifications; ++s) {
        const QString name = QStringLiteral("Specification %1").arg(s);
        hierarchy.append(QJsonObject{{"id", s}, {"parentId", -1}, {"name", name}});
        // The element with id 0 is the parent the headings point to, not an item. The parse count
        // below subtracts it again.
        QJsonArray items{QJsonObject{{"id", 0}}};
        int heading = 0;
        for (int i = 0; i < perSpecification; ++i, ++id) {
            // Items 0, 20, 40 and so on are headings, and the 19 after each are its children: 1000
            // is a heading, 1001 to 1019 have parent 1000, and 1020 is the next heading. Item 0
            // being a heading means `heading` is set before a requirement uses it. 200 items give
            // 10 headings and 190 requirements.
            const bool isHeading = i % 20 == 0;
            if (isHeading)
                heading = id;
            items.append(QJsonObject{{"id", id},
                                     {"isRequirement", isHeading ? "Heading" : "Requirement"},
                                     {"code", QStringLiteral("REQ-%1").arg(id)},
                                     {"name", QStringLiteral("requirement number %1 of %2").arg(id).arg(name)},
                                     {"parentId", isHeading ? 0 : heading},
                                     {"specifications", QJsonArray{QJsonObject{{"name", name}}}},
                                     {"attributes", QJsonArray{QJsonObject{{"name", "Test Status"}, {"id", 9}}}}});
        }
        const QJsonObject body{{"items", items}};
        replies.append(QJsonDocument(body).toJson(QJsonDocument::Compact));
        routes.append(route("POST", QStringLiteral("/api/v1/specification/%1/load").arg(s), QJsonObject{}));
        routes.append(route("GET", QStringLiteral("/api/v1/specification/%1/document/0/500?includeAttributes=true").arg(s),
                            body));
    }
    replies.prepend(QJsonDocument(hierarchy).toJson(QJsonDocument::Compact));
    routes.append(route("GET", "/api/v1/specification/hierarchy/tolist", hierarchy));
    VisureServer server(routes);
    if (server.port() == 0) {
        std::fprintf(stderr, "the scripted server did not start\n");
        return 1;
    }
    ArbeloSettings::instance()->setValue(Visure::SETTINGS_KEY_URL, server.url());

    // What a user could do instead: parse the same replies, nothing more.
    QElapsedTimer timer;
    timer.start();
    qsizetype parsed = 0;
    for (const QByteArray& reply : replies) {
        const QJsonDocument document = QJsonDocument::fromJson(reply);
        // The hierarchy is the one array and counts its specifications; the others count their
        // items. By default that is 50 + 50 * 200 = 10050.
        parsed += document.isArray() ? document.array().size()
                                     : document.object().value("items").toArray().size() - 1;
    }
    const double parseMs = double(timer.nsecsElapsed()) / 1e6;

    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->setdocument(handler->createEmptySystemDocument());
    Library* library = handler->library();
    RequirementPackage* destination = library->createRequirementPackage("ruvidevi_requirement", QString());
    destination->setname("Imported");
    library->addPackageOrRequirement(destination);
    Visure* client = Visure::instance();
    client->connectToVisure("bench", "bench");
    // The login is answered through the event loop, so the project list is read only after this
    // wait. If it stays empty, value(0) gives null and the run ends below.
    ArbeloFrameworkTest::waitUntil([client] { return !client->busyConnecting(); });
    VisureProject* project = client->projectsList().value(0);
    if (!project) {
        std::fprintf(stderr, "no project\n");
        return 1;
    }
    QSignalSpy finished(project, &VisureProject::importFinished);
    // Restarted here to leave the login out of the import time.
    timer.restart();
    client->loadProject(project, destination);
    if (!finished.wait(600000)) {
        std::fprintf(stderr, "the import did not end\n");
        return 1;
    }
    const double importMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("items: %d in %d specifications (%lld requirements, %lld packages)\n",
                perSpecification * specifications, specifications, qlonglong(library->requirementsList().size()),
                qlonglong(library->requirementPackagesList().size()));
    std::printf("import (chain to its end, elements placed): %.0f ms (goal under 5000 ms)\n", importMs);
    std::printf("plain JSON parse of the same replies (%lld elements): %.1f ms\n", qlonglong(parsed), parseMs);
    // Shows the results so far before a wait that can last a minute.
    std::fflush(stdout);
    // The description and linked-items requests (one each per element) that follow the chain,
    // answered by the scripted server: how far they got within a minute.
    const qsizetype expectedRequests = 3 + 2 * specifications + qsizetype(specifications) * perSpecification
                                       + library->requirementsList().size();
    // By default 3 + 100 + 10000, plus one for each requirement in the library. Reaching the time
    // limit is not an error: the line printed below tells how many were answered.
    server.waitForRequests(int(expectedRequests), 60000);
    // The timer was not restarted, so this time includes the import.
    const double allMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("requests answered by the scripted server: %lld of %lld after %.0f ms\n",
                qlonglong(server.targets().size()), qlonglong(expectedRequests), allMs);
    client->clearReqs();
    handler->clearCurrentDocument();
    return 0;
}
