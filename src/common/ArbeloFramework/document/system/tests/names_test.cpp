// JSON document errors, IO enumerations as text, and the name and text rules of the library model.
#include <gtest/gtest.h>

#include "document/jsondocumenterror.h"
#include "global/arbeloutils.h"
#include "global/ioenums.h"
#include "librarymodel_test_support.h"

TEST(IOEnumerationsAsText, ValueTypeFromString)
{
    const std::pair<const char*, IOValueType::Value> cases[] = {
        {"INTEGER", IOValueType::INTEGER}, {"DOUBLE", IOValueType::DOUBLE},
        {"STRING", IOValueType::STRING},   {"BOOL", IOValueType::BOOL},
        {"IMPULSION", IOValueType::IMPULSION}, {"DATA", IOValueType::DATA},
        {"UNKNOWN", IOValueType::UNKNOWN}, {"WILDCARD_SINGLE_MAPPING", IOValueType::WILDCARD_SINGLE_MAPPING},
        {"WILDCARD", IOValueType::WILDCARD}, {"TRIGGER", IOValueType::TRIGGER},
        {"integer", IOValueType::UNKNOWN}, {"Integer", IOValueType::UNKNOWN},
        {"", IOValueType::UNKNOWN},        {" INTEGER", IOValueType::UNKNOWN}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(IOValueType::enumFromString(QString::fromLatin1(text)), value) << text;
}

TEST(IOEnumerationsAsText, AllowedTypesByKind)
{
    const QStringList inputs = IOValueType::typesForClassIOAsStrings(IOType::INPUT);
    EXPECT_EQ(inputs, QStringList({"IMPULSION", "BOOL", "INTEGER", "DOUBLE", "STRING", "DATA"}));
    EXPECT_EQ(IOValueType::typesForClassIOAsStrings(IOType::OUTPUT), inputs);
    EXPECT_EQ(IOValueType::typesForClassIOAsStrings(IOType::ATTRIBUTE),
              QStringList({"BOOL", "INTEGER", "DOUBLE", "STRING", "DATA"}));
    EXPECT_EQ(IOValueType::typesForClassServiceArgumentAsStrings(),
              QStringList({"BOOL", "INTEGER", "DOUBLE", "STRING", "DATA"}));
    EXPECT_EQ(IOValueType::instance()->enumToString(42), "UNKNOWN");
    EXPECT_EQ(IOValueType::instance()->enumToString(IOValueType::TRIGGER), "TRIGGER");
}

TEST(JsonDocumentErrors, PathsAndReports)
{
    EXPECT_EQ(JsonPath::index("library.classes", 0), "library.classes[0]");
    EXPECT_EQ(JsonPath::key(JsonPath::index("library.classes", 3), "className"), "library.classes[3].className");
    QList<JsonDocumentError> errors;
    JsonPath::report(&errors, "first");
    JsonPath::report(nullptr, "lost");
    JsonPath::report(&errors, "second");
    EXPECT_EQ(LibraryModelTest::messages(errors), QStringList({"first", "second"}));
}

TEST(NameRules, Cleaning)
{
    using U = ArbeloUtils;
    const std::tuple<QString (*)(const QString&), QString, QString> cases[] = {
        {&U::cleanIOName, "a\tb\nc", "abc"},
        {&U::cleanIOName, "my input", "my input"},
        {&U::cleanIOName, "\t", ""},
        {&U::cleanIOName, "a::b", "a::b"},
        // Every vertical white space goes: next line, line separator, paragraph separator too.
        {&U::cleanIOName, "a\u0085b\u2028c\u2029d", "abcd"},
        {&U::cleanScriptReportName, "r\u2028\t", "r"},
        {&U::cleanSystemViewInstanceName, "agent\u2029", "agent"},
        {&U::cleanServiceOrReplyName, "s\r\n1", "s1"},
        {&U::cleanServiceOrReplyArgumentName, "x\fy", "xy"},
        {&U::cleanScriptReportName, "09:05:07\n", "09:05:07"},
        {&U::cleanPackageOrClassName, "a::b", "ab"},
        {&U::cleanPackageOrClassName, ":", ""},
        {&U::cleanPackageOrClassName, "P\u2029:Q\u0085", "PQ"},
        {&U::cleanPackageOrClassName, "", ""},
        {&U::cleanSnippetName, "New: snippet\t", "New snippet"},
        {&U::cleanDirName, "a/b", "a_b"},
        {&U::cleanDirName, "a//b", "a_b"},
        {&U::cleanDirName, "a/:b", "a_b"},
        {&U::cleanDirName, "?x*", "_x_"},
        {&U::cleanDirName, "a|b\\c\"d<e>f", "a_b_c_d_e_f"},
    };
    for (const auto& [clean, input, expected] : cases)
        EXPECT_EQ(clean(input), expected) << input.toStdString();
}

TEST(NameRules, NumberSuffixes)
{
    const std::tuple<QString, QString, int> cases[] = {
        {"speed", "speed", 0}, {"speed_", "speed_", 0}, {"_5", "", 5},     {"speed_12", "speed", 12},
        {"a_1_2", "a_1", 2},   {"n_007", "n", 7},       {"a_99999999999", "a", 0}, {"", "", 0},
        {"x_\u0663", "x_\u0663", 0}, // only ASCII digits count
    };
    for (const auto& [name, base, number] : cases) {
        const auto [gotBase, gotNumber] = ArbeloUtils::splitNameAndNumberSuffix(name);
        EXPECT_EQ(gotBase, base) << name.toStdString();
        EXPECT_EQ(gotNumber, number) << name.toStdString();
    }
}

TEST(NameRules, TextsOfMessagesQuotesAndCode)
{
    using U = ArbeloUtils;
    EXPECT_EQ(U::escapeNonSpaceWhitespaces("a\r\nb"), "a\\r\\nb");
    EXPECT_EQ(U::escapeNonSpaceWhitespaces(QString("\v\f\t")), "\\v\\f\\t");
    EXPECT_EQ(U::escapeNonSpaceWhitespaces(""), "");
    EXPECT_EQ(U::ensureIsInQuotes("a b"), "\"a b\"");
    EXPECT_EQ(U::ensureIsInQuotes("\"a b\""), "\"a b\"");
    EXPECT_EQ(U::ensureIsInQuotes("\""), "\"");
    EXPECT_EQ(U::ensureIsInQuotes("\"a"), "\"\"a\"");
    EXPECT_EQ(U::ensureIsInQuotes(""), "");
    EXPECT_EQ(U::cSafeStringFromRichText("\\n"), "\\\\n");
    EXPECT_EQ(U::cSafeStringFromRichText(""), "");
    EXPECT_EQ(U::ensureHtmlDescription("before <html> after"), "before <html> after");
    EXPECT_EQ(U::ensureHtmlDescription(""), "");
    EXPECT_TRUE(U::ensureHtmlDescription("plain").contains("<html>"));
    EXPECT_EQ(U::plainTextFromRichText(""), "");
}
