// The import of a project's specifications from a scripted requirements server on 127.0.0.1:
// the tree of packages, headings and requirements, descriptions and their write-back, links and
// script links, and replies that arrive when their elements or document are gone; the sign-in and
// project popup driven in a window with the mouse and keys.
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "document/format/systemdocumentfile.h"
#include "document/system/library.h"
#include "document/system/requirement.h"
#include "document/system/script.h"
#include "document/systemdocument.h"
#include "document/systemdocumenthandler.h"
#include "global/arbelosettings.h"
#include "visure/visure.h"
#include "visure/visureproject.h"
#include "visure_test_support.h"
#include "window/ui_window_test_support.h"

namespace {

// One row of the hierarchy reply; the tests use a parentId of -1 for a specification at the top
// level.
QJsonObject specification(int id, int parentId, const QString& name)
{
    return {{"id", id}, {"parentId", parentId}, {"name", name}};
}

// One entry of a specification's item list. `specs` holds names, not ids, and the default parentId
// 0 is the id of the entry that items() puts in front.
QJsonObject item(int id, const QString& kind, const QString& code, const QString& name, const QStringList& specs,
                 int parentId = 0, const QJsonArray& attributes = {})
{
    QJsonArray names;
    for (const QString& s : specs)
        names.append(QJsonObject{{"name", s}});
    return {{"id", id},         {"isRequirement", kind}, {"code", code},
            {"name", name},     {"specifications", names}, {"parentId", parentId},
            {"attributes", attributes}};
}

// Takes the list by value because it adds an entry at the front. The expected trees have no node
// for that entry, so each test using items() also checks that it is left out; items({}) is a
// specification without content.
QJsonObject items(QJsonArray list)
{
    list.prepend(QJsonObject{{"id", 0}, {"name", "the specification itself"}});
    return {{"items", list}};
}

// The tree under a package: "name" for packages with their children in brackets, requirements as
// "name#visureId".
QString tree(const RequirementPackage* package)
{
    // Recurses in child order, so a comparison checks order as well as nesting. A package "Alpha"
    // holding requirement 101 reads "Alpha[REQ-1 - Speed#101]" and an empty one "Charlie[]". The
    // package must not be null.
    QStringList parts;
    for (PackageOrRequirement* child : package->children().toList()) {
        if (auto* sub = qobject_cast<RequirementPackage*>(child))
            parts.append(sub->name() + "[" + tree(sub) + "]");
        else
            parts.append(child->name() + "#" + QString::number(child->visureId()));
    }
    return parts.join(", ");
}

// Returns null while no such requirement exists, which lets tests poll it until an import has
// created the element or check that a deletion took it away.
Requirement* requirementWithId(Library* library, int id)
{
    for (Requirement* r : library->requirementsList())
        if (r->visureId() == id)
            return r;
    return nullptr;
}

// A fresh document with a destination package "Imported", and the client signed in with a project.
struct ImportFixture
{
    // The settings, the document handler and the client are singletons shared by the tests, so the
    // constructor sets up each of them again. The server must be running already, since its port
    // goes into the URL.
    explicit ImportFixture(VisureServer& server)
    {
        // Set before connecting, because the port is known only once the server of this test has
        // started.
        ArbeloSettings::instance()->setValue(Visure::SETTINGS_KEY_URL, server.url());
        SystemDocumentHandler* handler = SystemDocumentHandler::instance();
        handler->clearCurrentDocument();
        handler->setdocument(handler->createEmptySystemDocument());
        library = handler->library();
        destination = library->createRequirementPackage("ruvidevi_requirement", QString());
        destination->setname("Imported");
        library->addPackageOrRequirement(destination);
        Visure* client = Visure::instance();
        client->connectToVisure("importer", "import-pass");
        ArbeloFrameworkTest::waitUntil([client] { return !client->busyConnecting(); });
        // value(0) gives null when the sign-in brought no project, so tests assert on `project`
        // before they use it.
        project = client->projectsList().value(0);
    }
    ~ImportFixture()
    {
        // Ends the client's work before its target document goes away, and leaves no document
        // behind for the next test.
        Visure::instance()->clearReqs();
        SystemDocumentHandler::instance()->clearCurrentDocument();
    }
    bool import(int timeoutMs = 10000)
    {
        if (!project)
            return false;
        // The spy is connected before the import starts, so the end signal is counted from the
        // first moment. False means no project or no end within the time limit; replies about
        // single elements may still be outstanding when this returns true.
        QSignalSpy finished(project, &VisureProject::importFinished);
        Visure::instance()->loadProject(project, destination);
        return finished.wait(timeoutMs);
    }
    Library* library = nullptr;
    RequirementPackage* destination = nullptr;
    VisureProject* project = nullptr;
};

// A sign-in without a `when` condition, unlike withSignIn(), for tests in which the credentials do
// not matter. The one project it lists is the one ImportFixture picks.
QJsonArray signIn()
{
    return {route("POST", "/api/v1/authenticate",
                  QJsonObject{{"accessToken", QJsonObject{{"token", "bearer-tok"}, {"refreshToken", "r"}}},
                              {"projects", QJsonArray{QJsonObject{{"id", 5},
                                                                  {"code", "PRJ"},
                                                                  {"name", "Project"},
                                                                  {"groups", QJsonArray{QJsonObject{{"id", 50}}}}}}}}),
            route("POST", "/api/v1/project/current", QJsonObject{})};
}

// The query belongs to the path the server reports: the chain check in TreeLinksAndScripts
// compares it as a whole.
QString itemsPath(int id)
{
    return QStringLiteral("/api/v1/specification/%1/document/0/500?includeAttributes=true").arg(id);
}

// Posted for a specification before its items are fetched; when it fails, the items are not asked
// for.
QString loadPath(int id)
{
    return QStringLiteral("/api/v1/specification/%1/load").arg(id);
}

} // namespace

// What QML sees of a project: read-only properties, each with its change signal, in the order the
// dialog's bindings were written for, and the destruction slot of each (only the package's acts).
TEST(VisureImport, ProjectPropertiesAsQmlSeesThem)
{
    const QMetaObject& meta = VisureProject::staticMetaObject;
    const QStringList names = {"projId", "groupId", "code", "name", "importInto", "busyImporting"};
    QStringList signalNames;
    QStringList slotNames;
    // Starting at methodOffset() leaves out what QObject itself declares. The slots are filtered
    // by the suffix "Destroyed", so other slots of the class do not disturb the comparison.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() == QMetaMethod::Signal)
            signalNames << QString::fromLatin1(method.name());
        else if (method.methodType() == QMetaMethod::Slot && method.name().endsWith("Destroyed"))
            slotNames << QString::fromLatin1(method.methodSignature());
    }
    QStringList expectedSignals;
    QStringList expectedSlots;
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names.at(i).toStdString());
        // Looked up by position, not by name, so reordering the property declarations fails here
        // even when all of them still exist.
        const QMetaProperty property = meta.property(meta.propertyOffset() + int(i));
        EXPECT_EQ(QString::fromLatin1(property.name()), names.at(i));
        EXPECT_FALSE(property.isWritable());
        ASSERT_TRUE(property.hasNotifySignal());
        EXPECT_EQ(QString::fromLatin1(property.notifySignal().name()), names.at(i) + "Changed");
        expectedSignals << names.at(i) + "Changed";
        // For "projId" this gives "_onprojIdDestroyed(QObject*)"; the property name goes in
        // unchanged, without a capital.
        expectedSlots << "_on" + names.at(i) + "Destroyed(QObject*)";
    }
    // Compares just the leading signals, one for each property. The class has others, such as
    // importFinished, and these may follow.
    EXPECT_EQ(signalNames.mid(0, names.size()).join(' ').toStdString(), expectedSignals.join(' ').toStdString());
    EXPECT_EQ(slotNames.join(' ').toStdString(), expectedSlots.join(' ').toStdString());

    VisureProject project(7, 3, QStringLiteral("P7"), QStringLiteral("Seven"));
    EXPECT_EQ(project.property("projId").toInt(), 7);
    EXPECT_EQ(project.property("groupId").toInt(), 3);
    EXPECT_EQ(project.property("code").toString(), QStringLiteral("P7"));
    EXPECT_EQ(project.property("name").toString(), QStringLiteral("Seven"));
    // Has no parent, so the test owns it and can delete it while the project still points to it.
    auto* package = new RequirementPackage(QString(), QString(), nullptr);
    project.setimportInto(package);
    // Created after the package was set, so the one change counted below comes from the deletion
    // alone.
    QSignalSpy changes(&project, &VisureProject::importIntoChanged);
    delete package;
    EXPECT_EQ(project.importInto(), nullptr);
    EXPECT_EQ(changes.count(), 1);
}

// One import that mixes regular input with input the importer has to refuse or repair, then checks
// the tree, the request order, the log, the links and what is written to disk. The expected values
// depend on each other through the element ids, so a changed route usually means a changed tree,
// link or count further down.
TEST(VisureImport, TreeLinksAndScripts)
{
    QJsonArray routes = signIn();
    // Ids 1, 2 and 3 nest as Alpha, Beta and Gamma. Of the rest, the two Twins and Charlie stand
    // at the top level, and the orphan, the loop and the repeated row must leave no trace in the
    // tree.
    const QJsonArray hierarchy{
        specification(1, -1, "Alpha"), specification(2, 1, "Beta"), specification(3, 2, "Gamma"),
        specification(4, -1, "Twin"), specification(5, -1, "Twin"), specification(6, -1, "Charlie"),
        specification(7, 99, "Orphan"),                   // its parent is not listed
        specification(8, 9, "Loop A"), specification(9, 8, "Loop B"), // a cycle: never placed, never loops
        specification(2, 1, "Beta again"),                // a repeated id under Alpha: placed once
    };
    routes.append(route("GET", "/api/v1/specification/hierarchy/tolist", hierarchy));
    // Only top-level specifications are loaded; Beta and Gamma get no load request of their own,
    // since their requirements come with the items of Alpha.
    for (int id : {1, 4, 5})
        routes.append(route("POST", loadPath(id), QJsonObject{}));
    // The refused load leaves Charlie as an empty package: its items are not fetched, and the
    // import still ends normally.
    routes.append(route("POST", loadPath(6), "", 500, {{"reason", "Broken"}}));
    // Two attributes carry the wanted name and one does not. The first match counts, so the id
    // expected on the requirement is 77, neither 1 nor 78.
    const QJsonArray testStatus{QJsonObject{{"name", "Other"}, {"id", 1}}, QJsonObject{{"name", "Test Status"}, {"id", 77}},
                                QJsonObject{{"name", "Test Status"}, {"id", 78}}};
    // Covers placement and naming. 101 goes under heading 100, whose colon is dropped. 102 names
    // three specifications and lands in Gamma, the deepest, with its code alone as name because
    // its own name is empty. 103 has no code and becomes " - Nameless code". 104 names a
    // specification that does not exist and is skipped with a log line.
    routes.append(route("GET", itemsPath(1),
                        items({item(100, "Heading", "", "Chapter: one", {"Alpha"}),
                               item(101, "Requirement", "REQ-1", "Speed", {"Alpha"}, 100, testStatus),
                               item(102, "Requirement", "REQ-2", "", {"Gamma", "Beta", "Alpha"}),
                               item(103, "Requirement", "", "Nameless code", {"Beta"}),
                               item(104, "Requirement", "REQ-4", "Lost", {"Nowhere"})})));
    // Both items name "Twin", so the name cannot tell them apart; each has to land in the package
    // of the specification it was fetched for.
    routes.append(route("GET", itemsPath(4), items({item(140, "Requirement", "T-1", "first twin", {"Twin"})})));
    routes.append(route("GET", itemsPath(5), items({item(150, "Requirement", "T-2", "second twin", {"Twin"})})));
    routes.append(route("GET", "/api/v1/element/101/description", QJsonObject{{"description", "<p>fast</p>"}}));
    // Of these five entries one link may remain, from 102. The repeated entry, the link to itself,
    // the outgoing link and the link to a heading must add nothing to the derivedFrom list of 101.
    routes.append(route("GET", "/api/v1/element/101/linkeditems",
                        QJsonArray{QJsonObject{{"linkedItemID", 102}, {"direction", "Incoming"}},
                                   QJsonObject{{"linkedItemID", 102}, {"direction", "Incoming"}},
                                   QJsonObject{{"linkedItemID", 101}, {"direction", "Incoming"}},
                                   QJsonObject{{"linkedItemID", 140}, {"direction", "Outgoing"}},
                                   QJsonObject{{"linkedItemID", 100}, {"direction", "Incoming"}}}));
    // The same link seen from its other end. It must not make 102 derive from 101, nor list 101
    // twice among the requirements derived from 102.
    routes.append(route("GET", "/api/v1/element/102/linkeditems",
                        QJsonArray{QJsonObject{{"linkedItemID", 101}, {"direction", "Outgoing"}}}));
    for (int id : {103, 140, 150})
        routes.append(route("GET", QStringLiteral("/api/v1/element/%1/linkeditems").arg(id), QJsonArray{}));
    VisureServer server(routes);
    // Stands before the fixture so that the messages of the sign-in are captured too; the search
    // for credentials in the log below relies on it.
    LogCapture log;
    ImportFixture fixture(server);
    ASSERT_TRUE(fixture.project);
    // Must be in the library before the import, which matches its text against the requirement
    // codes. The first two lines both name REQ-1 and still give one link to the script. The third
    // has neither the word "test" nor a space between the strings, so REQ-2 gets none.
    Script* script = fixture.library->createScript(QString(), "checks",
                                                   "  test \"REQ-1\" \"speed is kept\" {\n"
                                                   "test \"REQ-1\" \"again\" {\n"
                                                   "\"REQ-2\"\"joined\" {\n");
    fixture.library->addScript(script);
    ASSERT_TRUE(fixture.import());
    EXPECT_FALSE(fixture.project->busyImporting());
    EXPECT_TRUE(SystemDocumentHandler::instance()->hasNonUndoableChanges());

    // Sub-specifications come before headings: Beta stands ahead of "Chapter one" in Alpha. The
    // second Twin becomes Twin_1, and Orphan, Loop A, Loop B and "Beta again" are absent.
    EXPECT_EQ(tree(fixture.destination),
              "Alpha[Beta[Gamma[REQ-2#102],  - Nameless code#103], Chapter one[REQ-1 - Speed#101]], "
              "Twin[T-1 - first twin#140], Twin_1[T-2 - second twin#150], Charlie[]");
    // The requests of the chain, in order; a failed load skips its specification.
    QStringList chain;
    // Element requests run beside the chain and have no fixed place in it, so they are taken out
    // before the order is compared.
    for (const QString& target : server.targets())
        if (!target.contains("/element/"))
            chain.append(target);
    EXPECT_EQ(chain, QStringList({"POST /api/v1/authenticate", "POST /api/v1/project/current",
                                  "GET /api/v1/specification/hierarchy/tolist", "POST " + loadPath(1),
                                  "GET " + itemsPath(1), "POST " + loadPath(4), "GET " + itemsPath(4),
                                  "POST " + loadPath(5), "GET " + itemsPath(5), "POST " + loadPath(6)}));
    EXPECT_TRUE(log.all().contains("Cannot get package for a requirement. Skipping"));
    EXPECT_TRUE(log.all().contains("Skipping requirements from document"));
    // A wait of 0 just fetches the list of requests so far. Only the sign-in itself goes out
    // without the token.
    for (const ServerRequest& request : server.settle(0)) {
        const QString expected = request.path == "/api/v1/authenticate" ? "" : "Bearer bearer-tok";
        EXPECT_EQ(request.authorization, expected) << request.path.toStdString();
    }

    Requirement* r1 = requirementWithId(fixture.library, 101);
    Requirement* r2 = requirementWithId(fixture.library, 102);
    ASSERT_TRUE(r1 && r2);
    EXPECT_EQ(r1->visureTestAttrId(), 77);
    // Descriptions and links come in after the import has reported its end, so each is waited for
    // before it is checked.
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !r1->description().isEmpty(); }));
    // The server's fragment is stored wrapped in an html element, not as it was sent.
    EXPECT_EQ(r1->description(), "<html><p>fast</p></html>");
    // The link lists are compared only once no requirement waits for its links; earlier, an empty
    // list could just mean that the reply is still on its way.
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return fixture.project->requirementsAwaitingLinks() == 0; }));
    EXPECT_EQ(r1->derivedFromList(), QList<Requirement*>{r2});
    EXPECT_EQ(r2->derivedIntoList(), QList<Requirement*>{r1});
    EXPECT_TRUE(r2->derivedFromList().isEmpty());
    EXPECT_EQ(r1->scriptsList(), QList<Script*>{script});
    EXPECT_TRUE(r2->scriptsList().isEmpty());
    // Every element asked for its description; none was posted back (the server's own text).
    QStringList descriptions;
    // The result is not needed: the pause gives a wrong write-back time to reach the server, so
    // that the loop below would see it.
    server.settle();
    for (const QString& target : server.targets())
        if (target.endsWith("/description"))
            descriptions.append(target);
    EXPECT_EQ(descriptions.size(), 6);
    for (const QString& target : descriptions)
        EXPECT_TRUE(target.startsWith("GET ")) << target.toStdString();

    // No credential in the log, the settings or the saved document.
    QTemporaryDir folder;
    const QString saved = folder.filePath("imported.ombsystem");
    ASSERT_TRUE(SystemDocumentFile::save(SystemDocumentHandler::instance()->document(), saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray document = file.readAll();
    // Shows that the file is readable text with the imported content; without this, the absence of
    // the secrets below would prove nothing.
    EXPECT_TRUE(document.contains("REQ-1 - Speed"));
    // Settings may still be held in memory; this writes them out before the file is read.
    ArbeloSettings::instance()->sync();
    QFile settings(ArbeloSettings::instance()->fileName());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray settingsText = settings.readAll();
    for (const char* secret : {"import-pass", "bearer-tok"}) {
        EXPECT_FALSE(log.all().contains(secret)) << secret;
        EXPECT_FALSE(document.contains(secret)) << secret;
        EXPECT_FALSE(settingsText.contains(secret)) << secret;
    }
}

// Names the library would refuse on reading the document again get a number: packages beside
// one of the same name (specifications, sub-specifications, headings) and requirements whose
// name another requirement has. Items still find their specifications by the server's names, and
// the saved document reads back to the same tree without a problem.
TEST(VisureImport, TakenNamesGetANumberAndTheDocumentReadsBack)
{
    QJsonArray routes = signIn();
    // Both specifications named Twin have sub-specifications named Sub: the first has one (id 3),
    // the second has two (ids 4 and 5).
    routes.append(route("GET", "/api/v1/specification/hierarchy/tolist",
                        QJsonArray{specification(1, -1, "Twin"), specification(2, -1, "Twin"), specification(3, 1, "Sub"),
                                   specification(4, 2, "Sub"), specification(5, 2, "Sub")}));
    for (int id : {1, 2})
        routes.append(route("POST", loadPath(id), QJsonObject{}));
    // The headings share a name inside one package, while the requirements 12 and 13 share theirs
    // across two packages. Both pairs need a number, because requirement names must differ in the
    // whole library, not just among neighbours. Item 14 lists its specifications outermost first,
    // the reverse of item 21, and still belongs in Sub.
    routes.append(route("GET", itemsPath(1),
                        items({item(10, "Heading", "", "H", {"Twin"}), item(11, "Heading", "", "H", {"Twin"}),
                               item(12, "Requirement", "R-1", "same", {"Twin"}, 10),
                               item(13, "Requirement", "R-1", "same", {"Twin"}, 11),
                               item(14, "Requirement", "R-9", "", {"Twin", "Sub"})})));
    // The server says "Twin" although the package is called Twin_1 by now, so the lookup has to
    // use the server's name. "Sub" fits both sub-specifications here, and the first one is taken,
    // which leaves Sub_1 empty.
    routes.append(route("GET", itemsPath(2),
                        items({item(20, "Requirement", "R-2", "in the second twin", {"Twin"}),
                               item(21, "Requirement", "R-3", "in its first sub", {"Sub", "Twin"})})));
    VisureServer server(routes);
    ImportFixture fixture(server);
    ASSERT_TRUE(fixture.project);
    // Lies outside the destination package and takes the name R-9 beforehand, so the imported R-9
    // has to become R-9_1.
    Requirement* existing = fixture.library->createRequirement("ruvidevi_requirement", QString());
    existing->setname("R-9");
    fixture.library->addPackageOrRequirement(existing);
    ASSERT_TRUE(fixture.import());
    EXPECT_EQ(tree(fixture.destination), "Twin[Sub[R-9_1#14], H[R-1 - same#12], H_1[R-1 - same_1#13]], "
                                         "Twin_1[Sub[R-3 - in its first sub#21], Sub_1[], R-2 - in the second twin#20]");

    QTemporaryDir folder;
    const QString saved = folder.filePath("twins.ombsystem");
    ASSERT_TRUE(SystemDocumentFile::save(SystemDocumentHandler::instance()->document(), saved));
    QList<JsonDocumentError> errors;
    // The caller owns the loaded document, which is separate from the handler's current one;
    // problems found while reading are collected in `errors`.
    std::unique_ptr<SystemDocument> reread(SystemDocumentFile::load(saved, errors));
    ASSERT_TRUE(reread);
    QStringList problems;
    for (const JsonDocumentError& error : errors)
        problems.append(error.message());
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
    RequirementPackage* again = nullptr;
    // The loaded document has objects of its own, so the destination is found again by its name
    // and not by the fixture's pointer.
    for (PackageOrRequirement* child : reread->library()->requirementRootPackage()->children().toList())
        if (child->name() == "Imported")
            again = qobject_cast<RequirementPackage*>(child);
    ASSERT_TRUE(again);
    // The server's ids are not part of a document.
    QString withoutIds = tree(fixture.destination);
    // A requirement read from a file has visureId 0, so "R-9_1#14" has to become "R-9_1#0" before
    // the two trees can be compared.
    withoutIds.replace(QRegularExpression("#[0-9]+"), "#0");
    EXPECT_EQ(tree(again), withoutIds);
}

// The user's description edits: kept when made during the import and sent once it ended (a later
// server description does not replace them); sent at once afterwards.
TEST(VisureImport, UserEditsAreSentAfterTheImport)
{
    QJsonArray routes = signIn();
    routes.append(route("GET", "/api/v1/specification/hierarchy/tolist", QJsonArray{specification(1, -1, "A"), specification(2, -1, "B")}));
    routes.append(route("POST", loadPath(1), QJsonObject{}));
    // Holds the chain at the second specification while the requirement of the first is already in
    // the document; this is the time in which the test edits it.
    routes.append(route("POST", loadPath(2), QJsonObject{}, 200, {{"delay", 0.5}}));
    routes.append(route("GET", itemsPath(1), items({item(11, "Requirement", "R-1", "one", {"A"})})));
    routes.append(route("GET", itemsPath(2), items({})));
    // Longer than the delay of the load above, so the server's text comes in after the edit was
    // made and tries to replace it.
    routes.append(route("GET", "/api/v1/element/11/description", QJsonObject{{"description", "server text"}}, 200,
                        {{"delay", 0.8}}));
    routes.append(route("POST", "/api/v1/element/11/description", QJsonObject{}));
    VisureServer server(routes);
    ImportFixture fixture(server);
    ASSERT_TRUE(fixture.project);
    // Starts the import by hand, since fixture.import() would return only after its end, too late
    // for an edit during it.
    QSignalSpy finished(fixture.project, &VisureProject::importFinished);
    Visure::instance()->loadProject(fixture.project, fixture.destination);
    Requirement* r = nullptr;
    // The lambda stores the result as it polls, so `r` is set once the wait succeeds.
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return (r = requirementWithId(fixture.library, 11)); }));
    // Its description is asked for as its specification's items are read, while the chain goes on.
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil(
        [&] { return server.targets().contains("GET /api/v1/element/11/description"); }, 3000));
    // Shows that the description was requested before the chain had reached the items of the
    // second specification.
    EXPECT_FALSE(server.targets().contains("GET " + itemsPath(2)));
    // Without this, a slow run could make the edit after the end of the import, and the test would
    // pass without covering the case.
    ASSERT_TRUE(fixture.project->busyImporting());
    r->setdescription("<html>edited during</html>");
    // Collects the texts posted for the element, in order of arrival. Each call waits 50 ms, so it
    // can be polled and also used to show that nothing was sent.
    auto posts = [&server] {
        QStringList bodies;
        for (const ServerRequest& request : server.settle(50))
            if (request.method == "POST" && request.path == "/api/v1/element/11/description")
                bodies.append(request.json().value("description").toString());
        return bodies;
    };
    EXPECT_TRUE(posts().isEmpty());
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return !posts().isEmpty(); }));
    EXPECT_EQ(posts(), QStringList{"<html>edited during</html>"});
    server.settle(900); // the server's description arrives: not stored over the edit, not posted
    EXPECT_EQ(r->description(), "<html>edited during</html>");
    r->setdescription("<html>edited after</html>");
    // Waits for the second post, then compares the whole list: each edit is sent once, and the end
    // of the import does not send the first one again.
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return posts().size() == 2; }));
    EXPECT_EQ(posts(), QStringList({"<html>edited during</html>", "<html>edited after</html>"}));
}

// Replies that arrive after their elements, their package or their document went away are dropped.
// The descriptions and linked items of a large import go out a bounded number at a time (in the
// network layer's own queue the time limit of each runs while it waits); all are asked for and
// answered, and a requirement deleted before its turn is neither asked about nor awaited.
TEST(VisureImport, DescriptionsAndLinksGoOutABoundedNumberAtATime)
{
    // Has to be well above SIDE_REQUESTS_IN_FLIGHT, so that requests are still queued when the
    // chain ends; the check after the import relies on that.
    constexpr int COUNT = 240;
    QJsonArray routes = signIn();
    routes.append(route("GET", "/api/v1/specification/hierarchy/tolist", QJsonArray{specification(1, -1, "Big")}));
    routes.append(route("POST", loadPath(1), QJsonObject{}));
    QJsonArray list;
    for (int i = 0; i < COUNT; ++i) {
        const int id = 1000 + i;
        list.append(item(id, "Requirement", QStringLiteral("R-%1").arg(id), "item", {"Big"}));
        routes.append(route("GET", QStringLiteral("/api/v1/element/%1/description").arg(id),
                            QJsonObject{{"description", QStringLiteral("<p>%1</p>").arg(id)}}));
        // Every requirement derives from 1000, except 1000 itself, which derives from 1001. The
        // first two thus point at each other, which is checked at the end.
        routes.append(route("GET", QStringLiteral("/api/v1/element/%1/linkeditems").arg(id),
                            QJsonArray{QJsonObject{{"linkedItemID", id == 1000 ? 1001 : 1000}, {"direction", "Incoming"}}}));
    }
    routes.append(route("GET", itemsPath(1), items(list)));
    VisureServer server(routes);
    ImportFixture fixture(server);
    ASSERT_TRUE(fixture.project);
    // The replies are children of the client's network manager, so counting them there measures
    // what is really under way, independently of the project's own counters.
    QNetworkAccessManager* manager = Visure::instance()->networkAccessManager();
    int mostOutstanding = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        int outstanding = 0;
        // Finished replies can stay as children until they are deleted, so only the running ones
        // are counted.
        for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly))
            outstanding += reply->isRunning();
        mostOutstanding = std::max(mostOutstanding, outstanding);
    });
    // With an interval of 0 the timer fires on each pass of the event loop, so it samples through
    // the import and the wait that follows.
    watch.start(0);
    ASSERT_TRUE(fixture.import());
    // The chain has ended: its requests are all out of the way, the element requests queued.
    EXPECT_LE(fixture.project->sideRequestsInFlight(), VisureProject::SIDE_REQUESTS_IN_FLIGHT);
    // The precondition for the deletion below: with an empty queue, the last requirement would
    // already have been asked about.
    EXPECT_GT(fixture.project->sideRequestsWaiting(), 0);
    // The last item listed, id 1239, so that its turn has not come when it is deleted.
    Requirement* last = requirementWithId(fixture.library, 1000 + COUNT - 1);
    ASSERT_TRUE(last);
    SystemDocumentHandler::instance()->deleteRequirement(last);
    ASSERT_FALSE(requirementWithId(fixture.library, 1000 + COUNT - 1));
    // Both counters must reach 0: requests in flight can end while others still wait, and a
    // deleted requirement that kept its place would hold the second one up.
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil(
        [&] { return fixture.project->sideRequestsInFlight() == 0 && fixture.project->sideRequestsWaiting() == 0; },
        30000));
    watch.stop();
    // The extra one allows for a request of the import chain running beside the element requests.
    EXPECT_LE(mostOutstanding, VisureProject::SIDE_REQUESTS_IN_FLIGHT + 1);
    EXPECT_GT(mostOutstanding, 1) << "requests go out side by side";
    EXPECT_EQ(fixture.project->requirementsAwaitingLinks(), 0);

    // The server's log of the last requests can reach this program after their replies did.
    QStringList asked;
    ArbeloFrameworkTest::waitUntil([&] {
        asked.clear();
        for (const QString& target : server.targets())
            if (target.contains("/element/"))
                asked.append(target);
        // Two requests for each of the 239 requirements left, 2 * 240 - 2 = 478. A timeout goes
        // unreported here and shows in the size check below.
        return asked.size() >= 2 * COUNT - 2;
    });
    for (const char* what : {"description", "linkeditems"})
        EXPECT_FALSE(asked.contains(QStringLiteral("GET /api/v1/element/%1/%2").arg(1000 + COUNT - 1).arg(what)))
            << what << ": deleted before its turn";
    EXPECT_EQ(asked.size(), 2 * COUNT - 2);
    Requirement* first = requirementWithId(fixture.library, 1000);
    Requirement* second = requirementWithId(fixture.library, 1001);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->description(), "<html><p>1000</p></html>");
    // Id 1238, the last one not deleted, shows that the queue was worked through to its end.
    EXPECT_EQ(requirementWithId(fixture.library, 1000 + COUNT - 2)->description(),
              QStringLiteral("<html><p>%1</p></html>").arg(1000 + COUNT - 2));
    EXPECT_EQ(first->derivedFromList(), QList<Requirement*>{second});
    EXPECT_EQ(second->derivedFromList(), QList<Requirement*>{first});
}

// Holds back one reply, swaps the document while it is outstanding, and checks that the late reply
// changes nothing in the new one. Each case puts the delay at another stage of the import.
TEST(VisureImport, RepliesAfterTheDocumentClosed)
{
    struct Case
    {
        const char* label;
        const char* slowPath; // the reply outstanding when the document closes
        bool clearReqs;       // the editor's call on close, or not
    };
    const Case cases[] = {
        {"items, cleared", "items", true},
        {"items, not cleared", "items", false},
        {"hierarchy, not cleared", "hierarchy", false},
        {"descriptions and links", "element", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Shorter than the pause after the swap, so the late reply arrives while the test still
        // watches.
        const QJsonObject slow{{"delay", 0.6}};
        // Converted to QByteArray so that the text is compared, not the pointers.
        const bool slowItems = QByteArray(c.slowPath) == "items";
        const bool slowHierarchy = QByteArray(c.slowPath) == "hierarchy";
        const bool slowElement = QByteArray(c.slowPath) == "element";
        QJsonArray routes = signIn();
        routes.append(route("GET", "/api/v1/specification/hierarchy/tolist", QJsonArray{specification(1, -1, "A"), specification(2, -1, "B")},
                            200, slowHierarchy ? slow : QJsonObject{}));
        routes.append(route("POST", loadPath(1), QJsonObject{}));
        routes.append(route("POST", loadPath(2), QJsonObject{}));
        routes.append(route("GET", itemsPath(1), items({item(11, "Requirement", "R-1", "one", {"A"})}), 200,
                            slowItems ? slow : QJsonObject{}));
        routes.append(route("GET", itemsPath(2), items({item(21, "Requirement", "R-2", "two", {"B"})})));
        routes.append(route("GET", "/api/v1/element/11/description", QJsonObject{{"description", "late"}}, 200,
                            slowElement ? slow : QJsonObject{}));
        // Names a requirement of the other specification, so that a late link reply has two
        // elements of the closed document to join.
        routes.append(route("GET", "/api/v1/element/11/linkeditems",
                            QJsonArray{QJsonObject{{"linkedItemID", 21}, {"direction", "Incoming"}}}, 200,
                            slowElement ? slow : QJsonObject{}));
        VisureServer server(routes);
        ImportFixture fixture(server);
        ASSERT_TRUE(fixture.project);
        QSignalSpy finished(fixture.project, &VisureProject::importFinished);
        Visure::instance()->loadProject(fixture.project, fixture.destination);
        const QString awaited = slowItems ? itemsPath(1) : slowHierarchy ? "/api/v1/specification/hierarchy/tolist"
                                                                         : "/api/v1/element/11/linkeditems";
        // Once the server has logged the request, its delayed reply is outstanding. In the last
        // case this also means that the requirement already exists in the old document.
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return server.targets().join("\n").contains(awaited); }));
        if (c.clearReqs)
            Visure::instance()->clearReqs();
        SystemDocumentHandler* handler = SystemDocumentHandler::instance();
        // A new document takes the place of the old one at once, so that a reply applied to the
        // current document by mistake would show in it.
        handler->clearCurrentDocument();
        handler->setdocument(handler->createEmptySystemDocument());
        Library* next = handler->library();
        // Outlasts the delay of the held reply; checked earlier, the new document would be empty
        // in any case.
        server.settle(900);
        // Nothing reached the next document, and the import is not left running.
        EXPECT_TRUE(next->requirementsList().isEmpty());
        EXPECT_EQ(next->requirementPackagesList().size(), 1); // its root
        EXPECT_FALSE(fixture.project->busyImporting());
        EXPECT_TRUE(fixture.project->importInto() == nullptr);
    }
}

namespace {

// Searches depth first through the visual children, not the QObject ones, because the content of a
// popup is reparented into the window's overlay. An invisible match is passed over, so null can
// also mean that the item exists but is not shown.
QQuickItem* findNamed(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findNamed(child, name))
            return found;
    return nullptr;
}

} // namespace

TEST(VisurePopupWindow, SignInAndImportWithMouseAndKeys)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "the window test runs under its own X server (ctest)";
    // Uses withSignIn() because this test needs a wrong password to be refused.
    const QJsonArray routes = withSignIn("bearer-tok", {
        route("GET", "/api/v1/specification/hierarchy/tolist", QJsonArray{specification(1, -1, "Alpha")}),
        route("POST", loadPath(1), QJsonObject{}),
        route("GET", itemsPath(1), items({item(11, "Requirement", "R-1", "stop in time", {"Alpha"})})),
        route("GET", "/api/v1/element/11/description", QJsonObject{{"description", "<p>within 2 s</p>"}}),
        route("GET", "/api/v1/element/11/linkeditems", QJsonArray{}),
    });
    VisureServer server(routes);
    ASSERT_NE(server.port(), 0);
    // Settings and client outlive the tests, so what earlier ones left is replaced or removed
    // here. ImportFixture does not fit, as it signs in by itself and here the popup has to do
    // that.
    ArbeloSettings::instance()->setValue(Visure::SETTINGS_KEY_URL, server.url());
    ArbeloSettings::instance()->remove(Visure::SETTINGS_KEY_ID);
    Visure::instance()->clearReqs();
    SystemDocumentHandler* handler = SystemDocumentHandler::instance();
    handler->clearCurrentDocument();
    handler->setdocument(handler->createEmptySystemDocument());
    Library* library = handler->library();
    RequirementPackage* destination = library->createRequirementPackage("ruvidevi_requirement", QString());
    destination->setname("Imported");
    library->addPackageOrRequirement(destination);

    QQuickView window;
    auto fonts = UiTest::prepareKitEngine(*window.engine());
    UiTest::QmlFiles files;
    window.setSource(files.write("popup.qml", R"(
import QtQuick
Item {
    id: root
    width: 600
    height: 520
    property var popup: null
    Component.onCompleted: popup = Qt.createComponent("qrc:/qml/Visure/VisurePopup.qml").createObject(root)
}
)"));
    ASSERT_EQ(window.status(), QQuickView::Ready) << window.errors().value(0).toString().toStdString();
    // The window being Ready covers just the small wrapper; a popup that fails to load leaves this
    // property null.
    ASSERT_TRUE(window.rootObject()->property("popup").value<QObject*>()) << "the popup loads";
    window.show();
    // Clicks and screenshots need a window that is really on screen, and typed keys need it to be
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.requestActivate();
    QMetaObject::invokeMethod(window.rootObject()->property("popup").value<QObject*>(), "open");
    // The search starts at the window's content item, above the root object, since the popup's
    // items are not below the root.
    QQuickItem* overlay = window.contentItem();
    // Waits for a visible item with a height, because one not yet laid out would give a wrong
    // point to click. Returns null after the time limit.
    const auto shown = [&](const QString& name) {
        QQuickItem* found = nullptr;
        ArbeloFrameworkTest::waitUntil([&] { return (found = findNamed(overlay, name)) != nullptr && found->height() > 0; });
        return found;
    };
    // Scene coordinates are those of the window, which is what the simulated mouse click expects.
    const auto centre = [](QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    };
    // Replaces the text of a field as a user would. A failed ASSERT inside leaves only this
    // lambda; the test body goes on after it.
    const auto typeInto = [&](const QString& field, const QString& text) {
        QQuickItem* item = shown(field);
        ASSERT_TRUE(item) << field.toStdString();
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre(item));
        // Key events go to the item with the focus, so typing has to wait for it.
        ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return item->hasActiveFocus(); }));
        // Selects and deletes the old text; the password field is filled twice, and "right-pass"
        // must not be appended to "wrong-pass".
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Backspace);
        for (const QChar c : text)
            QTest::keyClick(&window, c.toLatin1());
    };

    // A refused password shows the failure beside the button; nothing is listed.
    typeInto("visureLogin", "alice");
    typeInto("visurePassword", "wrong-pass");
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(shown("visureConnect")));
    // Finding the message also waits for the server's refusal; only then does the missing project
    // list below mean anything.
    QQuickItem* error = shown("visureError");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->property("text").toString(), "Failed to connect");
    EXPECT_EQ(findNamed(overlay, "visureProjectChoice"), nullptr);
    QTest::qWait(100);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("visure-popup-refused"));

    // The right one, sent with Return, lists the projects: the first is chosen, and the package
    // list starts on the root package.
    typeInto("visurePassword", "right-pass");
    // The focus is still in the password field, so this checks that Return there signs in without
    // a click on the button.
    QTest::keyClick(&window, Qt::Key_Return);
    QQuickItem* projectCombo = shown("visureProject");
    ASSERT_TRUE(projectCombo);
    EXPECT_EQ(projectCombo->property("displayText").toString(), "Braking");
    QQuickItem* packageCombo = shown("visurePackage");
    ASSERT_TRUE(packageCombo);
    EXPECT_EQ(packageCombo->property("displayText").toString(), "Root package");

    // The destination package chosen with the mouse and keys, then "Import".
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(packageCombo));
    // Gives the list time to open, so that the keys below move its highlight.
    QTest::qWait(200);
    const int rows = int(library->requirementPackagesList().size());
    // Steps down until the highlighted row is the destination. The row number serves as an index
    // into the library's package list, so both must have the same order; -1 means that no row is
    // highlighted yet. The row count bounds the loop if the package is not found.
    for (int i = 0; i < rows; ++i) {
        if (packageCombo->property("highlightedIndex").toInt() >= 0
            && library->requirementPackagesList().value(packageCombo->property("highlightedIndex").toInt()) == destination)
            break;
        QTest::keyClick(&window, Qt::Key_Down);
    }
    QTest::keyClick(&window, Qt::Key_Return);
    // The choice must have arrived in the combo box before "Import" is pressed, or the import
    // would go to the root package.
    ASSERT_TRUE(ArbeloFrameworkTest::waitUntil([&] { return packageCombo->property("displayText").toString() == "Imported"; }));
    VisureProject* project = Visure::instance()->projectsList().value(0);
    ASSERT_TRUE(project);
    QSignalSpy finished(project, &VisureProject::importFinished);
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre(shown("visureImport")));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(tree(destination), "Alpha[R-1 - stop in time#11]");
    // The description is fetched beside the chain and may arrive after importFinished.
    EXPECT_TRUE(ArbeloFrameworkTest::waitUntil([&] {
        Requirement* requirement = requirementWithId(library, 11);
        return requirement && requirement->description().contains("within 2 s");
    }));
    QTest::qWait(100);
    UiTest::saveScreenshot(window.grabWindow(), QStringLiteral("visure-popup-imported"));
    // Two sign-ins were tried and one was accepted, so the project is made current once; a refused
    // sign-in must not get that far.
    EXPECT_EQ(server.targets().filter("/api/v1/project/current").size(), 1);

    // Leaves neither projects nor a document in the singletons for later tests.
    Visure::instance()->clearReqs();
    handler->clearCurrentDocument();
}
