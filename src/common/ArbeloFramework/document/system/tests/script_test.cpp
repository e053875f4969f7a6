// The script tree: packages, scripts and reports, their names, JSON and verdicts.
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

#include "document/system/script.h"
#include "document/systemdocumenthandler.h"
#include "global/arbeloutils.h"
#include "librarymodel_test_support.h"

using LibraryModelTest::messages;
using LibraryModelTest::object;

// Checks packages, scripts and reports as one tree: names built from the ancestors, removal,
// verdicts, JSON and the files of a run. Nodes are created without a parent and then handed to a
// package or script, and names are read again after a rename to show that they follow the tree.
// The JSON tests compare whole objects or whole lists of messages, so an extra key or message
// fails them as well. Table cases work on a fresh node each, which keeps them independent of their
// order.
TEST(ScriptTree, NamesFollowTheTree)
{
    ScriptPackage root("root", QString(), nullptr);
    auto* a = new ScriptPackage("pa", "a", nullptr);
    root.addPackageOrScript(a);
    auto* b = new ScriptPackage("pb", "b", nullptr);
    a->addPackageOrScript(b);
    auto* script = new Script("s", "check", "code", nullptr);
    b->addPackageOrScript(script);
    // No name is given: the report makes its name from this date.
    auto* report = new ScriptReport("s", "r", QDateTime(QDate(2026, 12, 1), QTime(9, 5, 7, 42)), "", nullptr);
    script->addScriptReport(report);
    EXPECT_EQ(a->fullyQualifiedName(), "a");
    // The path joins the names of the ancestors with "::". The root has an empty name and adds
    // nothing, not even a separator.
    EXPECT_EQ(script->package(), "a::b");
    EXPECT_EQ(script->fullyQualifiedName(), "a::b::check");
    EXPECT_EQ(report->package(), "a::b");
    EXPECT_EQ(report->fullyQualifiedName(), "a::b::" + report->name());
    EXPECT_TRUE(report->name().contains(':')); // a report keeps the colons of its date
    // Renaming a package in the middle has to reach the script below it and the report below that.
    b->setname("c");
    EXPECT_EQ(script->fullyQualifiedName(), "a::c::check");
    EXPECT_EQ(report->fullyQualifiedName(), "a::c::" + report->name());
    script->setname("renamed");
    // A report's package is the package of its script, without the script's own name, so renaming
    // the script does not change it.
    EXPECT_EQ(report->package(), "a::c");

    auto* top = new Script("t", "top", "", nullptr);
    root.addPackageOrScript(top);
    EXPECT_EQ(top->package(), "");
    EXPECT_EQ(top->fullyQualifiedName(), "top");
    EXPECT_EQ(root.getScriptWithName("top"), top);
    // An empty name finds nothing, and the comparison further down is case sensitive: "Top" is
    // still free.
    EXPECT_EQ(root.getScriptWithName(""), nullptr);
    EXPECT_EQ(root.getPackageWithName("a"), a);
    EXPECT_TRUE(root.isScriptNameAlreadyUsed("top"));
    EXPECT_FALSE(root.isScriptNameAlreadyUsed("Top"));
    EXPECT_FALSE(root.removePackageOrScript(nullptr, true));
}

TEST(ScriptTree, ClearingAndRemoving)
{
    auto* root = new ScriptPackage("root", QString(), nullptr);
    auto* sub = new ScriptPackage("p", "p", nullptr);
    auto* script = new Script("s", "s", "", nullptr);
    root->addPackageOrScript(sub);
    root->addPackageOrScript(script);
    // A QPointer turns null when its object is destroyed, which shows the deletion without
    // touching freed memory.
    QPointer<ScriptPackage> subGuard(sub);
    QPointer<Script> scriptGuard(script);
    QSignalSpy removed(root, &ScriptPackage::packageOrScriptRemoved);
    // Both children are destroyed, but just the package is announced. Code that listens to this
    // signal does not learn of the scripts this way.
    root->clear();
    EXPECT_EQ(removed.count(), 1); // sub-packages only
    EXPECT_TRUE(subGuard.isNull() && scriptGuard.isNull());
    delete root;
}

TEST(ScriptReports, Verdicts)
{
    // The cases fit one reading: split at the line feeds, the third piece from the end decides, in
    // any letter case. The first text gives "a", "Script OK", "summary" and an empty piece, so it
    // passes. "Script OK" with one line after it and no final line feed has just two pieces and
    // fails, and a verdict in the very last line comes too late.
    const std::pair<QString, bool> cases[] = {
        {"a\nScript OK\nsummary\n", true},
        {"Script OK\nsummary", false},
        {"x\nSCRIPT ok done\ny\n", true},
        {"", false},
        {"a\nb\nscript ok", false},
        {"script ok\n\n", true},
    };
    for (const auto& [text, ok] : cases) {
        ScriptReport report("s", "r", QDateTime::currentDateTime(), text, nullptr);
        EXPECT_EQ(report.reportIsOk(), ok) << text.toStdString();
    }
    ScriptReport report("s", "r", QDateTime(QDate(2026, 12, 1), QTime(9, 5, 7, 42)), "", nullptr);
    QSignalSpy verdict(&report, &ScriptReport::reportIsOkChanged);
    // After this call the pieces are "x", "Script OK" and an empty one, so "x" is third from the
    // end and the verdict is still false. The next call moves "Script OK" to that place, which
    // explains the single signal.
    report.appendToReport("x\nScript OK\n");
    report.appendToReport("end\n");
    EXPECT_TRUE(report.reportIsOk());
    EXPECT_EQ(verdict.count(), 1);
    // The day has no leading zero, while the hour, the minute and the milliseconds are padded.
    EXPECT_EQ(report.dateTimeFormat(), "Tue-2026-12-1  |  09:05:07.042");
    // An invalid date gives an empty text rather than a placeholder.
    EXPECT_EQ(ScriptReport("s", "r", QDateTime(), "", nullptr).dateTimeFormat(), "");
}

TEST(ScriptTree, JsonRoundTrips)
{
    // The second object shows that an empty package or description is still exported, as an empty
    // string.
    const char* packages[] = {
        R"({"uuid":"p","name":"P","package":"a::b","isPackage":true,"description":"<html>d</html>"})",
        R"({"uuid":"p","name":"P","package":"","isPackage":true,"description":""})",
    };
    for (const char* json : packages) {
        // Uuid and name start out empty, so what the export shows must have come from the JSON.
        ScriptPackage package(QString(), QString(), nullptr);
        QList<JsonDocumentError> errors;
        package.initFromJsonObject(object(json), &errors, "library.scripts[0]");
        EXPECT_TRUE(errors.isEmpty());
        EXPECT_EQ(package.exportToJsonObject(), object(json)) << json;
    }
    // In a raw string the line feeds in "report" stay as JSON escapes until the parser converts
    // them. The reports do not name their script in the JSON; they get its uuid while the script
    // is read, as checked below.
    const char* script = R"({"uuid":"s","name":"S","package":"","code":"x = 1",
        "reports":[{"uuid":"r1","name":"first","package":"","datetime":1764579907042,"report":"a\nScript OK\nb\n"},
                   {"uuid":"r2","name":"second","package":"","datetime":1764579908000,"report":""}]})";
    Script read(QString(), QString(), QString(), nullptr);
    QList<JsonDocumentError> errors;
    read.initFromJsonObject(object(script), &errors, "library.scripts[1]");
    EXPECT_TRUE(errors.isEmpty()) << LibraryModelTest::text(messages(errors));
    EXPECT_EQ(read.exportToJsonObject(), object(script)) << LibraryModelTest::text(read.exportToJsonObject());
    // Fatal, because first() on an empty list is not allowed.
    ASSERT_EQ(read.reportsList().size(), 2);
    EXPECT_TRUE(read.reportsList().first()->reportIsOk());
    EXPECT_EQ(read.reportsList().first()->scriptUuid(), "s");
    // Gives the package and the name with the same repairs as a real load, but without creating a
    // script.
    EXPECT_EQ(Script::getPackageAndScriptFromJsonObject(object(R"({"name":"a:b","package":"x::::y"})")),
              qMakePair(QString("x::y"), QString("ab")));
}

TEST(ScriptTree, JsonErrorsWithTheirPaths)
{
    struct Case {
        int kind; // 0 package, 1 script, 2 report
        const char* json;
        QStringList expected;
    };
    // Missing, empty and wrongly typed values are told apart: a missing uuid is accepted silently,
    // an empty one is reported. Errors inside a script's reports carry their index, and the
    // correct first report adds none. Report names may keep colons but lose the tab, which the
    // message shows in escaped form. A date of the wrong type gives two messages, one for the type
    // and one for the date that is then missing.
    const Case cases[] = {
        {0, R"({"name":""})", {"P does not have a name. Its name is set to 'Unnamed package'"}},
        {0, R"({"name":4})", {"P.name must be a string", "P does not have a name. Its name is set to 'Unnamed package'"}},
        {0, R"({"uuid":"","name":"n","package":3,"description":[]})",
         {"P.uuid can not be empty", "P.package must be a string", "P.description must be a string"}},
        {1, R"({"name":"a:b","code":3})",
         {"P.name contains forbidden characters. Value 'a:b' is replaced by 'ab'", "P.code must be a string"}},
        {1, R"({"name":"s","reports":[{"name":"r","datetime":1},{"name":"r"},7]})",
         {"P.reports[1] does not have a dateTime or it is invalid.", "P.reports[2] must be an object"}},
        {1, R"({"name":"s","reports":{}})", {"P.reports must be an array"}},
        {2, R"({"name":"09:05\t","datetime":"today","report":4})",
         {"P.name contains forbidden characters. Value '09:05\\t' is replaced by '09:05'", "P.datetime must be a double",
          "P does not have a dateTime or it is invalid.", "P.report must be a string"}},
        {2, R"({"name":"r","datetime":1e300,"report":"x"})", {"P does not have a dateTime or it is invalid."}},
        {1, R"({"name":"a","package":"x::::y"})", {"P.package is illformed. Value 'x::::y' is replaced by 'x::y'"}},
    };
    for (const Case& c : cases) {
        // A pointer to the common base lets the same load and check serve all three kinds.
        std::unique_ptr<PackageOrScriptOrReport> node;
        if (c.kind == 0)
            node = std::make_unique<ScriptPackage>(QString(), QString(), nullptr);
        else if (c.kind == 1)
            node = std::make_unique<Script>("s", QString(), QString(), nullptr);
        else
            node = std::make_unique<ScriptReport>("s", QString(), QDateTime(), QString(), nullptr);
        QList<JsonDocumentError> errors;
        node->initFromJsonObject(object(c.json), &errors, "P");
        EXPECT_EQ(messages(errors), c.expected) << c.json << "\n" << LibraryModelTest::text(messages(errors));
    }
    // A report's "datetime" is its milliseconds truncated to a 64-bit integer; beyond that range
    // there is no such integer, and the date reads as invalid.
    const struct {
        const char* datetime;
        // Since 0 marks an invalid date, the epoch itself cannot be a row of this table.
        qint64 expected; // 0: invalid
    } dates[] = {
        {"1764579907042.9", 1764579907042},
        {"-2.5", -2},
        {"1e17", qint64(1e17)},
        {"3e18", qint64(3e18)},
        {"-9e18", qint64(-9e18)},
        {"9.3e18", 0},
        {"-1e19", 0},
    };
    // Truncation goes towards zero, so -2.5 becomes -2 and not -3. A signed 64-bit integer ends
    // near 9.22e18: -9e18 still fits, 9.3e18 does not.
    for (const auto& d : dates) {
        ScriptReport report("s", QString(), QDateTime(), QString(), nullptr);
        QList<JsonDocumentError> errors;
        // The number goes into the JSON as text, so the parser meets exactly the notation of the
        // table.
        const QByteArray json = QByteArray(R"({"name":"r","datetime":)") + d.datetime + "}";
        report.initFromJsonObject(object(json.constData()), &errors, "P");
        if (d.expected) {
            EXPECT_TRUE(errors.isEmpty()) << d.datetime << "\n" << LibraryModelTest::text(messages(errors));
            EXPECT_EQ(report.dateTime().toMSecsSinceEpoch(), d.expected) << d.datetime;
        } else {
            EXPECT_EQ(messages(errors), QStringList{"P does not have a dateTime or it is invalid."}) << d.datetime;
        }
    }
    Script script("s", "s", "old", nullptr);
    QSignalSpy code(&script, &Script::codeChanged);
    // A missing "code" does not keep the old code: it becomes empty, with one signal. The null
    // error list is accepted.
    script.initFromJsonObject(object(R"({"name":"s"})"), nullptr, "");
    EXPECT_EQ(script.code(), "");
    EXPECT_EQ(code.count(), 1);
}

TEST(Scripts, StateAndReports)
{
    Script script("s", "check", "code", nullptr);
    // The two questions look at different things: runnable depends on the code, empty on the
    // reports. A script with code and no reports is both.
    EXPECT_TRUE(script.isRunnable());
    EXPECT_TRUE(script.isEmpty());
    EXPECT_EQ(script.data(), object(R"({"script":"s"})"));
    script.setcode("");
    EXPECT_FALSE(script.isRunnable());
    QSignalSpy added(&script, &Script::scriptReportAdded);
    QSignalSpy empty(&script, &Script::isEmptyChanged);
    QList<qsizetype> countsAtSignal;
    // Records the size of the list at the moment of the signal, which a spy could not tell
    // afterwards.
    QObject::connect(&script, &Script::scriptReportAdded, [&] { countsAtSignal.append(script.reportsList().size()); });
    script.addScriptReports({new ScriptReport("s", "a", QDateTime(), "", nullptr),
                             new ScriptReport("s", "b", QDateTime(), "", nullptr)});
    EXPECT_EQ(countsAtSignal, QList<qsizetype>({0, 0})); // signals come before the list grows
    // Two reports added in one call change the emptiness once, so there is one signal for both.
    EXPECT_EQ(empty.count(), 1);
    ScriptReport* first = script.reportsList().first();
    EXPECT_EQ(first->parentScript(), &script);
    EXPECT_TRUE(script.removeScriptReport(first, true));
    EXPECT_FALSE(script.removeScriptReport(nullptr, true));
    EXPECT_EQ(script.reportsList().size(), 1);
    // One report is left, so the script is still not empty, yet the removal sent the signal. Its
    // arrival does not promise that isEmpty() gives a new value.
    EXPECT_EQ(empty.count(), 2);
}

// The temporary files of a run are named after the script; the report's stamp takes the minute
// where a date would have the month, and the month where the minute would be.
TEST(Scripts, TemporaryFileNames)
{
    // Month 12 and minute 5 differ, so the exchange is visible: the names below have 05 after the
    // year and 12 after the hour.
    const QDateTime end(QDate(2026, 12, 1), QTime(9, 5, 7, 42));
    EXPECT_EQ(Script::TEMPORARY_SCRIPT_REPORT_DATETIME_FORMAT, "yyyy-mm-dd-HH:MM:ss.zzz");
    Script named("s", "check", "code", nullptr);
    // The six X are the placeholder that Qt's temporary files replace with a unique part.
    EXPECT_EQ(named.temporaryScriptFileTemplateName(), "check.XXXXXX");
    EXPECT_EQ(named.temporaryScriptReportTemplateName(end), "check-2026-05-01-09:12:07.042.XXXXXX");
    // Colons become underscores, while dashes, dots and the placeholder stay as they are.
    EXPECT_EQ(ArbeloUtils::cleanDirName(named.temporaryScriptReportTemplateName(end)),
              "check-2026-05-01-09_12_07.042.XXXXXX");
    Script unnamed("u", "", "code", nullptr);
    EXPECT_EQ(unnamed.temporaryScriptFileTemplateName(), "no-name.XXXXXX");
    EXPECT_EQ(unnamed.temporaryScriptReportTemplateName(end), "2026-05-01-09:12:07.042.XXXXXX");
}

TEST(Scripts, ExampleCodeAndSameness)
{
    const QString code = Script::generateExampleCode("check");
    EXPECT_TRUE(code.startsWith("//\n// check\n//\n// created on " + QDate::currentDate().toString("yyyy-MM-dd") + "\n"));
    EXPECT_TRUE(code.contains("\"My sample block\" {\n"));
    // Fixes the length of the template without repeating its text; a line added to the template
    // changes this number too.
    EXPECT_EQ(code.count('\n'), 25);
    Script a("a", "n", "c", nullptr);
    Script b("b", "n", "c", nullptr);
    // The uuids differ, so sameness rests on the name and the code. In the JSON form the name is
    // repaired first, which makes "n:" equal to "n".
    EXPECT_TRUE(Script::areSame(&a, &b));
    EXPECT_TRUE(Script::areSame(&a, object(R"({"name":"n:","code":"c"})")));
    // Code of the wrong type counts as different from the script's.
    EXPECT_FALSE(Script::haveSameCode(&a, object(R"({"code":3})")));
}
