// The ".ombsystem" file: writing, reading, round trips, hostile files and the safe save.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <csignal>
#include <sys/resource.h>

#include "document/format/systemdocumentfile.h"
#include "document/format/systemdocumenthelpers.h"
#include "document/system/library.h"
#include "format_test_support.h"

using namespace FormatTest;

namespace {

// Reads the JSON into a new document, writes it back, reads that again and writes it again: both
// writings must be the same JSON.
struct RoundTrip {
    // What the document gives after its first reading. Both fields stay empty when that reading
    // yields no document.
    QJsonObject first;
    QJsonObject second;
    // Messages of the first reading, followed by those of the second, so one emptiness check
    // covers both.
    QStringList errors;
};

RoundTrip roundTrip(const QJsonObject& json)
{
    RoundTrip result;
    QList<JsonDocumentError> errors;
    // The caller owns the returned document, hence the unique_ptr. The empty last argument asks
    // for no particular current view.
    std::unique_ptr<SystemDocument> loaded(SystemDocumentFile::fromJson(QJsonDocument(json), errors, QString()));
    // ASSERT_TRUE cannot stand here: it expands to a plain return, which does not compile in a
    // function that returns a value. The explicit return below keeps a null document from being
    // written.
    EXPECT_TRUE(loaded);
    if (!loaded)
        return result;
    result.first = SystemDocumentFile::toJson(loaded.get()).object();
    // The messages are copied out before the list is cleared and reused, so the second reading's
    // errors are not mixed with these.
    result.errors = messages(errors);
    errors.clear();
    // The second reading starts from what was written, not from the input. The input may leave out
    // fields that the writer adds, so only the two writings can be expected to be equal.
    std::unique_ptr<SystemDocument> again(SystemDocumentFile::fromJson(QJsonDocument(result.first), errors, QString()));
    result.second = SystemDocumentFile::toJson(again.get()).object();
    result.errors += messages(errors);
    return result;
}

// The entries lean on each other: the input "shape" uses dt-1 (an unused detailed type would not
// be written), rq-1 names the script sc-1 and rq-2 derives from rq-1. The packages "plant::water"
// and "checks" have no entry here and exist only through the paths of what they hold.
const char* EVERY_ELEMENT = R"({
  "extensions": {},
  "library": {
    "detailedTypes": [{"uuid": "dt-1", "name": "STRING::JSON::point", "specification": "{\"x\": 1}"}],
    "classes": [
      {"uuid": "pk-1", "isPackage": true, "plugin": "ruvidevi_class", "className": "plant", "package": "",
       "description": "<p>the plant</p>", "color": 3, "icon": 7, "version": ""},
      {"uuid": "pk-2", "isPackage": true, "plugin": "ruvidevi_class", "className": "empty", "package": "plant"},
      {"uuid": "cl-1", "plugin": "ruvidevi_class", "className": "Pump", "package": "plant::water", "version": "1.2",
       "definition": {
         "inputs": [{"name": "speed", "type": "DOUBLE", "description": "<p>rpm</p>"},
                    {"name": "shape", "type": "STRING", "detailed_type": "dt-1"}],
         "outputs": [{"name": "flow", "type": "DOUBLE"}],
         "attributes": [{"name": "max", "type": "INTEGER"}],
         "services": [{"name": "reset", "arguments": [{"name": "hard", "type": "BOOL"}],
                       "replies": [{"name": "done", "arguments": [{"name": "ok", "type": "BOOL"}]}]}]}},
      {"uuid": "cl-2", "plugin": "ruvidevi_class", "className": "Valve", "package": ""}
    ],
    "snippets": [{"uuid": "sn-1", "name": "double it", "code": "return 2 * x"}],
    "scripts": [
      {"uuid": "sp-1", "isPackage": true, "name": "empty", "package": "checks", "description": "<p>later</p>"},
      {"uuid": "sc-1", "name": "run", "package": "checks", "code": "print 1",
       "reports": [{"uuid": "rp-1", "name": "first run", "datetime": 1765000000000, "report": "script ok\n"}]}
    ],
    "requirements": [
      {"uuid": "rq-p", "isPackage": true, "plugin": "ruvidevi_requirement", "name": "Safety"},
      {"uuid": "rq-1", "plugin": "ruvidevi_requirement", "name": "Stop", "package": "Safety", "scripts": ["sc-1"]},
      {"uuid": "rq-2", "plugin": "ruvidevi_requirement", "name": "Stop fast", "package": "Safety", "derivedFrom": ["rq-1"]}
    ]
  },
  "systemViews": [{"name": "Main view"}, {"name": "Second"}]
})";

} // namespace

// Equal writings show that a second pass changes nothing, but not that the first one lost nothing:
// a reader that dropped every class would still pass the loop. The checks after the loop therefore
// compare the result with the source text.
TEST(SystemDocumentFileRoundTrip, TableOfDocuments)
{
    struct Case {
        const char* name;
        const char* json;
    };
    const Case cases[] = {
        {"every element kind", EVERY_ELEMENT},
        {"empty object", "{}"},
        {"views only, order kept", R"({"systemViews": [{"name": "b"}, {"name": "a"}, {"name": "c"}]})"},
        {"classes without packages", R"({"library": {"classes": [{"uuid": "c", "plugin": "ruvidevi_class", "className": "A", "package": "x::y"}]}})"},
        {"requirements in nested packages", R"({"library": {"requirements": [
            {"uuid": "a", "isPackage": true, "plugin": "ruvidevi_requirement", "name": "A"},
            {"uuid": "b", "isPackage": true, "plugin": "ruvidevi_requirement", "name": "B", "package": "A"},
            {"uuid": "r", "plugin": "ruvidevi_requirement", "name": "R", "package": "A::B"},
            {"uuid": "s", "plugin": "ruvidevi_requirement", "name": "S", "package": "A"}]}})"},
        {"scripts only", R"({"library": {"scripts": [{"uuid": "s", "name": "x", "code": "y", "package": "a::b"}]}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RoundTrip result = roundTrip(object(c.json));
        // A well-formed document must be read without one message, in both readings.
        EXPECT_TRUE(result.errors.isEmpty()) << lines(result.errors);
        EXPECT_EQ(result.first, result.second) << text(result.first) << "\n" << text(result.second);
    }
    // What the document held came through.
    const QJsonObject library = roundTrip(object(EVERY_ELEMENT)).second.value("library").toObject();
    const QJsonObject source = object(EVERY_ELEMENT).value("library").toObject();
    // These two arrays come back value for value, so the writer neither adds nor drops a field for
    // them. The other three arrays are only counted below.
    for (const char* key : {"detailedTypes", "snippets"})
        EXPECT_EQ(library.value(key), source.value(key)) << key;
    // The four entries are pk-1, pk-2, cl-1 and cl-2. The package "plant::water", known only from
    // the path of cl-1, gets no entry of its own.
    EXPECT_EQ(library.value("classes").toArray().size(), 4); // plant (described), empty, then the classes
    // The empty package sp-1 and the script sc-1. "checks" holds a script and has no description,
    // so it adds no third entry.
    EXPECT_EQ(library.value("scripts").toArray().size(), 2);
    // rq-p counts although it holds requirements and has no description: a requirement package
    // keeps its entry where a plain class or script package would lose it.
    EXPECT_EQ(library.value("requirements").toArray().size(), 3);
}

TEST(SystemDocumentFileRoundTrip, WhatIsLeftOutOfTheFile)
{
    // A new document: no section, one view named "Main view".
    QList<JsonDocumentError> errors;
    std::unique_ptr<SystemDocument> fresh(SystemDocumentFile::fromJson(QJsonDocument(QJsonObject()), errors, QString()));
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(errors.isEmpty());
    const QJsonObject json = SystemDocumentFile::toJson(fresh.get()).object();
    // toObject() turns a missing key into an empty object too, so this accepts a file with an
    // empty "library" as well as one without it.
    EXPECT_EQ(json.value("library").toObject(), QJsonObject());
    EXPECT_EQ(json.value("extensions").toObject(), QJsonObject());
    // The entry is compared whole, so a view without instances or links must not be written with
    // empty "children" or "links".
    EXPECT_EQ(json.value("systemViews").toArray(), QJsonArray({QJsonObject{{"name", "Main view"}}}));
    // No view was asked for by name, so the first one is current.
    EXPECT_EQ(fresh->currentSystemView(), fresh->systemViews().first());

    // A package that only holds classes comes back through its classes; unused detailed types
    // leave an empty array.
    std::unique_ptr<SystemDocument> document(SystemDocumentFile::fromJson(QJsonDocument(object(R"({"library": {
        "detailedTypes": [{"uuid": "t", "name": "STRING::JSON::unused", "specification": ""}],
        "classes": [{"uuid": "p", "isPackage": true, "plugin": "ruvidevi_class", "className": "plain"},
                    {"uuid": "c", "plugin": "ruvidevi_class", "className": "A", "package": "plain"}]}})")),
                                                                          errors, QString()));
    const QJsonObject library = SystemDocumentFile::toJson(document.get()).object().value("library").toObject();
    // A missing key would give an undefined value, which differs from an empty array, so this
    // demands that the key is present.
    EXPECT_EQ(library.value("detailedTypes"), QJsonValue(QJsonArray()));
    const QJsonArray classes = library.value("classes").toArray();
    // The package "p" has neither a description nor anything beyond its class, so only "c" is
    // left. The check aborts the test on another size, before first() is called on what might be
    // an empty array.
    ASSERT_EQ(classes.size(), 1);
    EXPECT_EQ(classes.first().toObject().value("uuid"), "c");
}

// A script package that holds scripts is saved when it has a description, which only its own
// entry keeps: reopened, it has its description and its uuid. One without a description is
// implied by its scripts' paths and left out.
TEST(SystemDocumentFileRoundTrip, AScriptPackageHoldingScriptsKeepsItsDescription)
{
    QList<JsonDocumentError> errors;
    std::unique_ptr<SystemDocument> document(SystemDocumentFile::fromJson(QJsonDocument(object(R"({"library": {"scripts": [
        {"uuid": "sp-d", "isPackage": true, "name": "described", "description": "<p>what these check</p>"},
        {"uuid": "sp-p", "isPackage": true, "name": "plain", "package": "described"},
        {"uuid": "sc-1", "name": "first", "package": "described", "code": "print 1"},
        {"uuid": "sc-2", "name": "second", "package": "described::plain", "code": "print 2"}]}})")),
                                                                          errors, QString()));
    ASSERT_TRUE(document);
    // Package paths join the names with "::", and a package at the top is found by its name alone.
    ScriptPackage* described = document->library()->getScriptPackageWithPath("described");
    ASSERT_TRUE(described);
    // The text is kept as the first document gives it, and the reopened document is compared with
    // that. The "contains" check below leaves room for different markup around the words.
    const QString description = described->description();
    ASSERT_TRUE(description.contains("what these check"));
    const QJsonObject saved = SystemDocumentFile::toJson(document.get()).object();
    QStringList uuids;
    for (const QJsonValue& entry : saved.value("library").toObject().value("scripts").toArray())
        uuids.append(entry.toObject().value("uuid").toString());
    // The order counts as well: the package comes before the scripts. sp-p is absent because
    // "plain" has no description, and the path of sc-2 is enough to bring it back.
    EXPECT_EQ(uuids, QStringList({"sp-d", "sc-1", "sc-2"}));

    // The list is not cleared after the first reading, so the emptiness check below also covers
    // that one.
    std::unique_ptr<SystemDocument> reopened(SystemDocumentFile::fromJson(QJsonDocument(saved), errors, QString()));
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(errors.isEmpty()) << lines(messages(errors));
    ScriptPackage* again = reopened->library()->getScriptPackageWithPath("described");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->uuid(), "sp-d");
    EXPECT_EQ(again->description(), description);
    // Looked up by path, because the uuid sp-p was not written and cannot be expected after
    // reopening.
    ASSERT_TRUE(reopened->library()->getScriptPackageWithPath("described::plain"));
    EXPECT_TRUE(reopened->library()->getScript("sc-2"));
}

TEST(SystemDocumentFileReading, DocumentLevelProblems)
{
    struct Case {
        const char* name;
        const char* json;
        // The complete list in the order reported, so an extra message fails the case just like a
        // missing one.
        QStringList messages;
        QStringList views;
        // The view expected to be current when "wanted" is asked for. One case has a view of that
        // name; in the others the first view is taken.
        const char* current;
    };
    // The order of the messages is not always that of the text. QJsonObject keeps its keys sorted,
    // so "alpha" is reported before "zeta", and the library's arrays are reported in the reader's
    // own order. A null "requirements" counts as a wrong type, not as absent. Among the views of
    // one name, the number 5 gives two messages, one for the type and one for the name that is
    // then lacking.
    const Case cases[] = {
        {"library not an object", R"({"library": []})", {"library must be an object"}, {"Main view"}, "Main view"},
        {"views not an array", R"({"systemViews": {}})", {"systemViews must be an array"}, {"Main view"}, "Main view"},
        {"a view not an object", R"({"systemViews": [3, {"name": "A"}]})", {"systemViews[0] must be an object"}, {"A"}, "A"},
        {"extensions not an object", R"({"extensions": 1})", {"extensions must be an object"}, {"Main view"}, "Main view"},
        {"unknown extension", R"({"extensions": {"zeta": {}, "alpha": {"x": 1}}})",
         {"extensions.alpha extension tag does not correspond to any known extension. It will not be loaded.",
          "extensions.zeta extension tag does not correspond to any known extension. It will not be loaded."},
         {"Main view"}, "Main view"},
        {"current view by name", R"({"systemViews": [{"name": "A"}, {"name": "wanted"}]})", {}, {"A", "wanted"}, "wanted"},
        {"views of one name", R"({"systemViews": [{"name": "A"}, {"name": "A"}, {}, {"name": 5}, {"name": "B\tC"}]})",
         {"systemViews[1].name Document already contains a system view named 'A'. View is renamed 'A_1'",
          "systemViews[2] does not have a name. New name is System view",
          "systemViews[3].name must be a string", "systemViews[3] does not have a name. New name is System view_1",
          "systemViews[4].name contains forbidden characters. Value 'B\\tC' is replaced by 'BC'"},
         {"A", "A_1", "System view", "System view_1", "BC"}, "A"},
        {"wrong types in the library", R"({"library": {"classes": 1, "scripts": "x", "snippets": {}, "requirements": null}})",
         {"library.classes must be an array", "library.scripts must be an array", "library.requirements must be an array",
          "library.snippets must be an array"},
         {"Main view"}, "Main view"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<JsonDocumentError> errors;
        std::unique_ptr<SystemDocument> document(SystemDocumentFile::fromJson(QJsonDocument(object(c.json)), errors, "wanted"));
        ASSERT_TRUE(document);
        EXPECT_EQ(messages(errors), c.messages) << lines(messages(errors));
        QStringList views;
        for (SystemView* view : document->systemViews())
            views.append(view->name());
        EXPECT_EQ(views, c.views);
        // Even when every view in the file was unusable, the document must have a current view,
        // and it is dereferenced on the next line.
        ASSERT_TRUE(document->currentSystemView());
        EXPECT_EQ(document->currentSystemView()->name(), c.current);
    }

    // A root that is not an object: no document, one error without path.
    QList<JsonDocumentError> errors;
    // The result is compared with null directly, since there is then no document to own or delete.
    EXPECT_EQ(SystemDocumentFile::fromJson(QJsonDocument(QJsonArray({1})), errors, QString()), nullptr);
    EXPECT_EQ(messages(errors), QStringList({"Root value of JSON structure must be an object"}));
}

// Each test gets its own fixture object and so its own temporary folder, which is removed with its
// files when the fixture is destroyed.
class SystemDocumentFiles : public ::testing::Test
{
protected:
    // Creates the file or replaces its content: WriteOnly truncates, so a short case that reuses a
    // name leaves no tail of a longer one. The path is returned so that the call can stand inside
    // load().
    QString write(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // The QFile is flushed and closed when the function is left, so the content is on file
        // before the caller opens the path.
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(SystemDocumentFiles, HostileFilesGiveErrorsNotCrashes)
{
    // Nested far deeper than the JSON parser accepts (it refuses the document).
    const QByteArray deep = "{\"systemViews\": " + QByteArray(100000, '[') + QByteArray(100000, ']') + "}";
    // Valid JSON whose entries are wrong in nearly every field. It has to get through the parser
    // so that the reader itself meets the 3000 bad classes.
    QByteArray wide = "{\"library\": {\"classes\": [";
    for (int i = 0; i < 3000; ++i)
        wide += "{\"uuid\": \"same\", \"className\": 12, \"plugin\": [], \"package\": {\"a\": 1}, \"definition\": 7},";
    // The closing "{}" follows the loop's last comma; without it the text would be a syntax error
    // and the file would not open at all. The long integer does not fit in 64 bits.
    wide += "{}]}, \"systemViews\": [{\"name\": 1e308, \"children\": -1e300, \"x\": 123456789012345678901234567890}]}";
    struct Case {
        const char* name;
        QByteArray content;
        // Whether a document comes out in spite of the errors. Broken JSON and a wrong root give
        // none; wrong content inside a proper root gives one.
        bool opens;
    };
    // The garbage is given with its length because it starts with a zero byte, at which a plain C
    // string would end. In the duplicate case one uuid is shared within each kind and also between
    // kinds.
    const Case cases[] = {
        {"garbage", QByteArray("\x00\xff\xfe garbage {{{", 16), false},
        {"empty file", QByteArray(), false},
        {"deep nesting", deep, false},
        {"huge numbers and wrong types", wide, true},
        {"duplicated uuids", R"({"library": {"snippets": [{"uuid": "a", "name": "x"}, {"uuid": "a", "name": "y"}],
            "scripts": [{"uuid": "a", "name": "s"}, {"uuid": "a", "isPackage": true, "name": "p"}],
            "requirements": [{"uuid": "a", "name": "r"}, {"uuid": "a", "name": "r", "isPackage": true}],
            "detailedTypes": [{"uuid": "a", "name": "STRING::x"}, {"uuid": "a", "name": "INTEGER::y"}]}})",
         true},
        {"number root", "42", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<JsonDocumentError> errors;
        std::unique_ptr<SystemDocument> document(SystemDocumentFile::load(write("hostile.ombsystem", c.content), errors));
        EXPECT_EQ(bool(document), c.opens) << lines(messages(errors));
        // Holds for the cases that open too: whatever was skipped or changed has to be reported.
        EXPECT_FALSE(errors.isEmpty());
    }
    QList<JsonDocumentError> errors;
    EXPECT_EQ(SystemDocumentFile::load(folder.filePath("missing.ombsystem"), errors), nullptr);
    // The path of a folder is refused in the same way as a path that does not exist.
    EXPECT_EQ(SystemDocumentFile::load(folder.path(), errors), nullptr);
}

TEST_F(SystemDocumentFiles, LargeFilesAreBounded)
{
    // 100 MB of one snippet's code: read whole (strings cost their size, not a node each).
    QByteArray code(100 * 1024 * 1024, 'x');
    QByteArray big = "{\"library\": {\"snippets\": [{\"uuid\": \"s\", \"name\": \"big\", \"code\": \"" + code + "\"}]}}";
    // The big buffers are released as soon as they have been used, here and below, so that several
    // copies of 100 MB are not held together longer than needed.
    code.clear();
    QList<JsonDocumentError> errors;
    std::unique_ptr<SystemDocument> document(SystemDocumentFile::load(write("big.ombsystem", big), errors));
    big.clear();
    ASSERT_TRUE(document);
    EXPECT_TRUE(errors.isEmpty()) << lines(messages(errors));
    // Each 'x' is one byte in the file and one character in the text, so the size must be exactly
    // 104,857,600: nothing was cut.
    EXPECT_EQ(document->library()->userSnippetsList().first()->code().size(), 100 * 1024 * 1024);
    document.reset();

    // 100 MB of empty objects would become tens of millions of nodes: refused before parsing.
    QByteArray many;
    many.reserve(100 * 1024 * 1024);
    many += "[";
    // Each round adds 3 bytes, so about 35 million objects are made, far above the bound of
    // 2,000,000.
    while (many.size() < 100 * 1024 * 1024)
        many += "{},";
    many += "{}]";
    errors.clear();
    EXPECT_EQ(SystemDocumentFile::load(write("many.ombsystem", many), errors), nullptr);
    // An array as root would be refused anyway, and so would broken JSON. The message checked
    // below is what shows that the count stopped it.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().message().endsWith("holds more than 2000000 objects and arrays and is not read"));

    // One byte over the bound (a sparse file: no disk spent) is refused with its error.
    const QString over = write("over.ombsystem", QByteArray());
    // One byte more than the 268,435,456 allowed. Resizing sets the length without writing that
    // much content.
    ASSERT_TRUE(QFile::resize(over, SystemDocumentFile::MAX_FILE_SIZE + 1));
    errors.clear();
    EXPECT_EQ(SystemDocumentFile::load(over, errors), nullptr);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().message(), over + " is larger than 268435456 bytes and is not read");
}

TEST_F(SystemDocumentFiles, SavingReplacesTheFileWhole)
{
    QList<JsonDocumentError> errors;
    std::unique_ptr<SystemDocument> document(SystemDocumentFile::fromJson(QJsonDocument(object(EVERY_ELEMENT)), errors, QString()));
    ASSERT_TRUE(document);
    // The target exists beforehand, so the save has something to replace.
    const QString path = write("system.ombsystem", "old content");
    QString error;
    ASSERT_TRUE(SystemDocumentFile::save(document.get(), path, &error)) << error.toStdString();
    // Only the file itself is in the folder: the temporary file was renamed over it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"system.ombsystem"}));
    std::unique_ptr<SystemDocument> loaded(SystemDocumentFile::load(path, errors));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(errors.isEmpty()) << lines(messages(errors));
    // Compared as JSON, which covers everything the file holds. The name is not part of that and
    // is checked on the next line: it comes from the file name without its suffix.
    EXPECT_EQ(SystemDocumentFile::toJson(loaded.get()), SystemDocumentFile::toJson(document.get()));
    EXPECT_EQ(loaded->name(), "system");

    // A write that fails half-way (a file size limit): the save fails and the old file stays whole.
    const QByteArray before = [&] {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }();
    struct rlimit saved;
    // The limit applies to the whole process, so the old value is kept in order to be put back.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process when a write goes past the limit. With the signal
    // ignored, the write returns an error instead, which the save can report.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft one
    // again afterwards. 512 bytes is less than this document needs.
    limited.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked only after the limit and the handler are back: an assertion
    // that returned early here would leave both in force for the tests that follow.
    const bool saved512 = SystemDocumentFile::save(document.get(), path, &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved512);
    EXPECT_FALSE(error.isEmpty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    // The failed save must also have removed its temporary file.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"system.ombsystem"}));

    // A system that the reader would refuse (larger than a system file may hold, or with more
    // objects and arrays) is not written: the save fails, saying why, and the file stays whole.
    const auto tooMany = [] {
        // The objects alone reach the bound of 2,000,000; the array and the root object around
        // them take the total past it.
        QJsonArray many;
        for (qint64 i = 0; i < SystemDocumentFile::MAX_JSON_CONTAINERS; ++i)
            many.append(QJsonObject());
        return QJsonDocument(QJsonObject{{"systemViews", many}});
    };
    const struct {
        const char* name;
        // A function and not a ready document, so each of these large values is built when its
        // turn comes and released after the call.
        std::function<QJsonDocument()> json;
        // The part of the message that tells which of the two bounds was hit.
        const char* why;
    } refused[] = {
        {"too large",
         [] {
             // Little to hold, much to write: 1,100,000 numbers, 65 arrays deep, each on a line
             // of its own indented by 260 blanks.
             QJsonArray numbers;
             // Each number takes more than 260 bytes when written, and 1,100,000 times 260 is
             // 286,000,000, above the 268,435,456 allowed. The few dozen containers stay far below
             // the other bound, so the size alone is the cause.
             for (int i = 0; i < 1100000; ++i)
                 numbers.append(0);
             QJsonValue value = numbers;
             // Wraps the array of numbers in 64 more, which only deepens the indentation.
             for (int depth = 0; depth < 64; ++depth)
                 value = QJsonArray{value};
             return QJsonDocument(QJsonObject{{"library", value}});
         },
         "more than the 268435456 a system file may hold"},
        {"too many objects", tooMany, "more than the 2000000 objects and arrays a system file may hold"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // Emptied so that the message of an earlier failure cannot satisfy the checks below.
        error.clear();
        // writeFile() takes the JSON directly, so the content need not be something a
        // SystemDocument could produce.
        EXPECT_FALSE(SystemDocumentFile::writeFile(r.json(), path, &error));
        EXPECT_TRUE(error.startsWith(path + " is not written: ")) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(r.why))) << error.toStdString();
        EXPECT_TRUE(error.endsWith("could not be opened again")) << error.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        // Closed for the next round: an open QFile cannot be opened again.
        file.close();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"system.ombsystem"}));
    }
}
