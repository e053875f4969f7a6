// Snippets: JSON and XML forms with their messages, references from tool data, sameness.
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "document/system/snippet.h"
#include "librarymodel_test_support.h"

using LibraryModelTest::messages;
using LibraryModelTest::object;

namespace {
// Returns the path so that the call can stand directly in a fromJson() or fromXml() argument. The
// local QFile closes when the function ends, which flushes the content before the path is used.
// WriteOnly truncates, so a name can be written again.
QString writeSnippetFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}
} // namespace

TEST(Snippets, JsonForms)
{
    Snippet snippet("u1", "s", "run", false, nullptr);
    // QJsonObject returns its keys sorted, so "code" comes before "name". The flag decides whether
    // the uuid is exported too.
    EXPECT_EQ(snippet.exportToJson(false).keys(), QStringList({"code", "name"}));
    EXPECT_EQ(snippet.exportToJson(true), object(R"({"uuid":"u1","name":"s","code":"run"})"));
    // Tool data refers to a snippet by its uuid alone, without a copy of its code.
    EXPECT_EQ(snippet.data(), object(R"({"snippet":"u1"})"));
    EXPECT_TRUE(snippet.isEditable());
    // fromJson() returns a raw pointer that the caller has to delete, hence the unique_ptr here
    // and below.
    std::unique_ptr<Snippet> back(Snippet::fromJson(snippet.exportToJson(true), false, QString(), nullptr, {}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->exportToJson(true), snippet.exportToJson(true));
}

// Without a uuid a snippet is refused, whereas a missing or wrong name or code is reported and the
// snippet still loads. A wished uuid stands in for a missing one, but does not rescue an empty
// object.
TEST(Snippets, JsonErrorsWithTheirPaths)
{
    // When refused is set, no snippet comes back and the name is not compared.
    struct Case {
        const char* json;
        const char* wishedUuid;
        bool refused;
        const char* name;
        QStringList expected;
    };
    const Case cases[] = {
        {R"({"name":"n"})", "", true, "", {"P.uuid can not be empty. Snippet is ignored"}},
        {R"({"uuid":"","name":"n"})", "", true, "", {"P.uuid must be a string", "P.uuid can not be empty. Snippet is ignored"}},
        {R"({"uuid":4,"name":"n"})", "", true, "", {"P.uuid must be a string", "P.uuid can not be empty. Snippet is ignored"}},
        {R"({"name":"n"})", "wished", false, "n", {}},
        {R"({})", "wished", true, "", {"P must not be an empty object"}},
        {R"({"uuid":"u","name":"a\tb:c"})", "", false, "abc",
         {"P.name contains forbidden characters. Value 'a\\tb:c' is replaced by 'abc'"}},
        {R"({"uuid":"u","code":"x"})", "", false, "New snippet", {"P does not have a name. Its name is set to 'New snippet'"}},
        {R"({"uuid":"u","name":3,"code":5})", "", false, "New snippet",
         {"P.name must be a string", "P does not have a name. Its name is set to 'New snippet'", "P.code must be a string"}},
    };
    for (const Case& c : cases) {
        QList<JsonDocumentError> errors;
        // The "P" is the path put in front of the messages. Refused snippets must report their
        // reasons as well, so the messages are compared in both cases.
        std::unique_ptr<Snippet> snippet(Snippet::fromJson(object(c.json), false, c.wishedUuid, &errors, "P"));
        EXPECT_EQ(snippet == nullptr, c.refused) << c.json;
        if (snippet) {
            EXPECT_EQ(snippet->name(), c.name) << c.json;
        }
        EXPECT_EQ(messages(errors), c.expected) << c.json << "\n" << LibraryModelTest::text(messages(errors));
    }
}

TEST(Snippets, JsonFiles)
{
    QTemporaryDir dir;
    QStringList errors;
    // The file variant reports through plain strings instead of JsonDocumentError. The list is
    // cleared between the steps so that each one sees just its own message.
    EXPECT_EQ(Snippet::fromJson(dir.filePath("missing.json"), &errors, false, QString()), nullptr);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().startsWith("Snippet: cannot open file " + dir.filePath("missing.json") + ", error="));
    errors.clear();
    EXPECT_EQ(Snippet::fromJson(writeSnippetFile(dir, "array.json", "[1]"), &errors, false, QString()), nullptr);
    EXPECT_EQ(errors, QStringList({"Snippet: JSON root must be an object, file: " + dir.filePath("array.json")}));
    errors.clear();
    EXPECT_EQ(Snippet::fromJson(writeSnippetFile(dir, "bad.json", "{"), &errors, false, QString()), nullptr);
    // value(0) gives an empty string when the list is empty, so a missing message fails the check
    // instead of stopping the program.
    EXPECT_TRUE(errors.value(0).startsWith("Snippet: failed to parse file: " + dir.filePath("bad.json") + ", error: "));
    errors.clear();
    std::unique_ptr<Snippet> snippet(
        Snippet::fromJson(writeSnippetFile(dir, "ok.json", R"({"uuid":"u","code":"c"})"), &errors, true, QString()));
    ASSERT_TRUE(snippet);
    EXPECT_TRUE(snippet->isPredefined());
    // A missing name is a correction, not a failure: the snippet is returned along with the
    // message, here without a path in front.
    EXPECT_EQ(errors, QStringList({"Snippet does not have a name. Its name is set to 'New snippet'"}));

    Snippet written("w", "written", "x", false, nullptr);
    EXPECT_TRUE(written.exportToJsonFile(dir.filePath("w.json"), true));
    // Missing folders are not created; the export returns false.
    EXPECT_FALSE(written.exportToJsonFile(dir.filePath("no/such/dir/w.json"), true));
    // Reading with a null error list is allowed.
    std::unique_ptr<Snippet> read(Snippet::fromJson(dir.filePath("w.json"), nullptr, false, QString()));
    ASSERT_TRUE(read);
    EXPECT_TRUE(Snippet::areSame(read.get(), &written));
}

TEST(Snippets, XmlRoundTrips)
{
    QTemporaryDir dir;
    // The third code contains the characters that end a CDATA section, and the last one has markup
    // and both kinds of quotes. They must come back unchanged, as must the line feeds.
    const QString codes[] = {"plain", "line\nfeeds\n", "ends ]]> the section", "<xml> & 'quotes' \"too\""};
    for (const QString& code : codes) {
        Snippet snippet("uuid-1", "My snippet", code, false, nullptr);
        const QString path = dir.filePath("s.xml");
        ASSERT_TRUE(snippet.exportToXmlFile(path, true));
        QStringList errors;
        std::unique_ptr<Snippet> back(Snippet::fromXml(path, &errors, false, QString()));
        ASSERT_TRUE(back) << errors.join(", ").toStdString();
        EXPECT_EQ(back->uuid(), "uuid-1");
        EXPECT_EQ(back->name(), "My snippet");
        EXPECT_EQ(back->code(), code);
        // A wished uuid takes precedence over the one in the file: "other" replaces "uuid-1".
        std::unique_ptr<Snippet> wished(Snippet::fromXml(path, nullptr, false, "other"));
        EXPECT_EQ(wished->uuid(), "other");
    }
    EXPECT_TRUE(Snippet("u", "n", "c", false, nullptr).exportToXml(false).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE(QString::fromUtf8(Snippet("u", "n", "c", false, nullptr).exportToXml(false)).contains("uuid"));
}

TEST(Snippets, XmlErrors)
{
    QTemporaryDir dir;
    // An absent name and an empty one give the same message. The third case has a name but holds a
    // tag that snippets do not know, which refuses the whole file. The %1 is replaced by the path
    // of the file.
    const std::pair<QByteArray, QString> cases[] = {
        {R"(<snippet uuid="u"><code>x</code></snippet>)",
         "Snippet: atttribute name in tag snippet is not defined or empty, file=%1"},
        {R"(<snippet name="" uuid="u"><code>x</code></snippet>)",
         "Snippet: atttribute name in tag snippet is not defined or empty, file=%1"},
        {R"(<snippet name="n"><description>d</description><code>x</code></snippet>)",
         "Snippet: file %1 is not an XML snippet file, unexpected start tag description"},
    };
    for (const auto& [content, message] : cases) {
        const QString path = writeSnippetFile(dir, "e.xml", content);
        QStringList errors;
        EXPECT_EQ(Snippet::fromXml(path, &errors, false, QString()), nullptr) << content.constData();
        EXPECT_EQ(errors, QStringList(message.arg(path)));
    }
    QStringList errors;
    EXPECT_EQ(Snippet::fromXml(dir.filePath("absent.xml"), &errors, false, QString()), nullptr);
    EXPECT_TRUE(errors.value(0).startsWith("Snippet: cannot open file"));
    errors.clear();
    // XML that is not well formed goes to the warning log and not to the error list, which stays
    // empty below. A caller has to look at the null result to notice it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Snippet: failed to parse file"));
    EXPECT_EQ(Snippet::fromXml(writeSnippetFile(dir, "broken.xml", "<snippet name=\"n\"><code>"), &errors, false, {}),
              nullptr);
    EXPECT_TRUE(errors.isEmpty());
    // Text around the code tag is ignored, and two CDATA sections inside it are joined, "a" and
    // "b" giving "ab".
    std::unique_ptr<Snippet> split(Snippet::fromXml(
        writeSnippetFile(dir, "two.xml", "<snippet name=\"n\">outside<code><![CDATA[a]]><![CDATA[b]]></code>after</snippet>"),
        nullptr, false, QString()));
    ASSERT_TRUE(split);
    EXPECT_EQ(split->code(), "ab");
    // Unlike the JSON form, a file without a uuid is accepted here and gives an empty one.
    EXPECT_EQ(split->uuid(), "");
}

TEST(Snippets, ReferencesAndSameness)
{
    Snippet snippet("abc-def", "n", "c", false, nullptr);
    // The uuid is compared without regard to case.
    EXPECT_TRUE(snippet.isReferencedByData(object(R"({"snippet":"ABC-DEF"})")));
    EXPECT_FALSE(snippet.isReferencedByData(object(R"({"other":"abc-def"})")));
    EXPECT_TRUE(Snippet::isReferencedByData(&snippet, snippet.data()));
    // Same name and code are enough to be the same; the uuid does not count.
    Snippet twin("other-uuid", "n", "c", false, nullptr);
    EXPECT_TRUE(Snippet::areSame(&snippet, &twin));
    // The name in the JSON is cleaned before it is compared, so "n" followed by a tab equals "n".
    EXPECT_TRUE(Snippet::areSame(&snippet, object(R"({"name":"n\t","code":"c"})")));
    EXPECT_FALSE(Snippet::areSame(&snippet, object(R"({"name":"n","code":"d"})")));
    EXPECT_TRUE(Snippet::haveSameCode(&snippet, object(R"({"code":"c"})")));
    // Absent code does not match the snippet's "c".
    EXPECT_FALSE(Snippet::haveSameCode(&snippet, object(R"({})")));
    EXPECT_TRUE(Snippet::basicExampleCode().startsWith("// My snippet\n"));
    EXPECT_EQ(Snippet::basicExampleCode().count('\n'), 8);
}
