// arbelo_check as a user runs it: its output, exit status and saved files.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "arbelo_check_support.h"

namespace {

using namespace ArbeloCheckTest;

// Holds two classes, one script and two views, which are the counts the summary test expects. The
// script's code would create a file if anything ran it.
const QByteArray GOOD = R"({"library": {"classes": [
    {"uuid": "c1", "plugin": "ruvidevi_class", "className": "Pump"},
    {"uuid": "c2", "plugin": "ruvidevi_class", "className": "Valve", "package": "plant"}],
  "scripts": [{"uuid": "s1", "name": "run", "code": "echo started > should-not-exist"}]},
  "systemViews": [{"name": "A"}, {"name": "B"}]})";

} // namespace

// Covers the four exit statuses: 0 for a document without problems, 1 for one that loads with
// errors, 2 for one that cannot be read at all, 64 for a wrong command line.
TEST(ArbeloCheck, SummaryErrorsAndExitStatus)
{
    QTemporaryDir folder;
    const RunResult good = run({write(folder, "good.ombsystem", GOOD)});
    EXPECT_EQ(good.status, 0) << good.err.toStdString();
    // The classes of the document and those of the plug-ins.
    for (const QString& line : {QStringLiteral("errors: 0\n"), classesLine(2) + QLatin1Char('\n'), QStringLiteral("scripts: 1\n"),
                                QStringLiteral("views: 2\n"), QStringLiteral("instances: 0\n"), QStringLiteral("links: 0\n")})
        EXPECT_TRUE(good.out.contains(line)) << line.toStdString() << good.out.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath("should-not-exist")));

    // Valid JSON with parts of the wrong type still loads, so each problem gets its own error line
    // and the summary follows. The entry 1 in systemViews is reported and yet counted, hence
    // "views: 1".
    const RunResult withErrors = run({write(folder, "bad.ombsystem", R"({"library": [], "systemViews": [1]})")});
    EXPECT_EQ(withErrors.status, 1);
    EXPECT_TRUE(withErrors.out.contains("error: library must be an object\n")) << withErrors.out.toStdString();
    EXPECT_TRUE(withErrors.out.contains("error: systemViews[0] must be an object\n"));
    EXPECT_TRUE(withErrors.out.contains("views: 1\n"));

    const RunResult notJson = run({write(folder, "garbage.ombsystem", "{{{ not json")});
    EXPECT_EQ(notJson.status, 2);
    EXPECT_TRUE(notJson.out.startsWith("error: ")) << notJson.out.toStdString();
    // A file that does not exist ends like one that is not JSON, with 2; no arguments or an
    // unknown option gives 64 instead.
    EXPECT_EQ(run({folder.filePath("missing.ombsystem")}).status, 2);
    EXPECT_EQ(run({}).status, 64);
    EXPECT_EQ(run({"--nonsense", "x"}).status, 64);
}

TEST(ArbeloCheck, SavesAgainButNotOverWhatItCouldNotRead)
{
    QTemporaryDir folder;
    const QString good = write(folder, "good.ombsystem", GOOD);
    const QString copy = folder.filePath("copy.ombsystem");
    const RunResult saved = run({"--save", copy, good});
    EXPECT_EQ(saved.status, 0) << saved.err.toStdString();
    const RunResult reread = run({copy});
    EXPECT_EQ(reread.status, 0);
    // With --save the output is the usual report followed by a "saved: " line. Cutting it there
    // leaves the part that a plain check of the copy must repeat exactly.
    EXPECT_EQ(reread.out, saved.out.left(saved.out.indexOf("saved: ")));

    const QByteArray badContent = R"({"library": {"classes": 5}, "systemViews": [{"name": "A"}]})";
    const QString bad = write(folder, "bad.ombsystem", badContent);
    // Source and target are the same file, so a save that went ahead would replace the classes
    // value 5, which could not be read. The refusal has to leave the bytes as they were.
    const RunResult refused = run({"--save", bad, bad});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains("Not saved")) << refused.err.toStdString();
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), badContent);
    file.close();
    // --force writes despite the errors, but the status stays 1 because the document as read had
    // problems. The rewritten file then checks with 0, since the unreadable value is no longer in
    // it.
    EXPECT_EQ(run({"--save", bad, "--force", bad}).status, 1);
    EXPECT_EQ(run({bad}).status, 0);
}

TEST(ArbeloCheck, ImportsLegacyPlatformDocuments)
{
    QTemporaryDir folder;
    // A mapping's "from" side names the agent with the input and its "to" side the one with the
    // output: Tank's flow input is fed by Pump's flow output. Two agents and one mapping give two
    // classes, two instances and one link.
    const QByteArray platform = R"({
      "snippets": [{"identity": "sn-1", "name": "double it", "code": "return 2 * x"}],
      "platform": {
        "agents": [
          {"identity": "A1",
           "definition": {"name": "Pump", "inputs": [{"name": "speed", "type": "DOUBLE"}],
                          "outputs": [{"name": "flow", "type": "DOUBLE"}]},
           "instances": [{"ipAddress": "127.0.0.2", "commandLine": "pump", "hostname": "bench",
                          "mac": "02:00:00:00:00:01"}],
           "view": {"positionX": 10, "positionY": 20, "width": 250, "height": 180}},
          {"identity": "A2",
           "definition": {"name": "Tank", "inputs": [{"name": "flow", "type": "DOUBLE"}],
                          "outputs": [{"name": "level", "type": "DOUBLE"}]},
           "view": {"positionX": 400, "positionY": 20}}],
        "mappings": [{"fromAgent": "A2", "fromInput": "flow", "toAgent": "A1", "toOutput": "flow"}]}})";

    struct Case {
        const char* name;
        QByteArray content;
        int status;
        QStringList lines;  // lines the output must hold
    };
    // The copy differs only in the mapping's output name, which Pump lacks. That costs the link
    // and gives status 1, while both classes and instances are still imported.
    QByteArray withErrors = platform;
    withErrors.replace(R"("toOutput": "flow")", R"("toOutput": "pressure")");
    const Case cases[] = {
        {"plant.ombplatform", platform, 0,
         {"errors: 0", classesLine(2), "snippets: 1", "views: 1", "instances: 2", "links: 1"}},
        // The suffix is matched without regard to case.
        {"PLANT.OMBPLATFORM", platform, 0, {"errors: 0", classesLine(2), "instances: 2", "links: 1"}},
        {"faulty.ombplatform", withErrors, 1,
         {"error: platform.mappings[0].toOutput Instance 'A1' does not have an output named 'pressure'", "errors: 1",
          classesLine(2), "instances: 2", "links: 0"}},
        {"array.ombplatform", "[]", 2, {"error: Root value of JSON structure must be an object"}},
        {"garbage.ombplatform", "{{{", 2, {}},
    };
    for (const Case& c : cases) {
        const RunResult result = run({write(folder, c.name, c.content)});
        EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.out.toStdString();
        // Compared as whole lines, so "links: 1" is not satisfied by "links: 10".
        const QStringList out = result.out.split('\n');
        for (const QString& line : c.lines)
            EXPECT_TRUE(out.contains(line)) << c.name << ": " << line.toStdString() << "\n" << result.out.toStdString();
        // An unreadable file must report its error first, with nothing before it. For
        // garbage.ombplatform, which lists no lines, this is the only check of the output.
        if (c.status == 2) {
            EXPECT_TRUE(result.out.startsWith("error: ")) << c.name << result.out.toStdString();
        }
    }

    // The imported document saved as a system document reads back the same.
    const QString saved = folder.filePath("plant.ombsystem");
    // Reads the plant.ombplatform that the first case of the loop left in the folder.
    const RunResult imported = run({"--save", saved, folder.filePath("plant.ombplatform")});
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    const RunResult reread = run({saved});
    EXPECT_EQ(reread.status, 0) << reread.out.toStdString();
    EXPECT_EQ(reread.out, imported.out.left(imported.out.indexOf("saved: ")));
}
