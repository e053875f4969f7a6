// JSON generator (indented and compact text, trees, error lines) and the event parser.

#include "omb_test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

std::string take(char *text)
{
    std::string result = text ? text : "<none>";
    free(text);
    return result;
}

// Every kind of value, nested.
void write_sample(omb_json_t *json)
{
    // Inside a map the generator takes strings alternately as key and value, so "i" and the -42
    // after it form one pair. The last list item holds a quote and a newline, which must come out
    // escaped, and a two-byte UTF-8 letter, which must come out unchanged.
    omb_json_open_map(json);
    omb_json_add_string(json, "i");
    omb_json_add_int(json, -42);
    omb_json_add_string(json, "d");
    omb_json_add_double(json, 0.5);
    omb_json_add_string(json, "list");
    omb_json_open_array(json);
    omb_json_add_bool(json, true);
    omb_json_add_bool(json, false);
    omb_json_add_null(json);
    omb_json_add_string(json, "t\"\n\xc3\xa9");
    omb_json_close_array(json);
    omb_json_add_string(json, "empty");
    omb_json_open_map(json);
    omb_json_close_map(json);
    omb_json_close_map(json);
}

// Events as one line of text: "{ K:a [ N:1 S:x B:1 null ] }".
std::string events_of(const std::function<omb_result_t(omb_json_fn, void *)> &parse,
                      omb_result_t *result = nullptr)
{
    std::string out;
    // The lambda captures nothing, so it can convert to a plain C callback. The output string
    // therefore travels through the data pointer. The tokens handed over are copied into it at
    // once.
    auto cb = [](omb_json_value_type_t type, void *value, size_t size, void *data) {
        std::string &o = *static_cast<std::string *>(data);
        if (!o.empty())
            o += ' ';
        switch (type) {
        case OMB_JSON_MAP: o += "{"; break;
        case OMB_JSON_MAP_END: o += "}"; break;
        case OMB_JSON_ARRAY: o += "["; break;
        case OMB_JSON_ARRAY_END: o += "]"; break;
        case OMB_JSON_NULL: o += "null"; break;
        case OMB_JSON_KEY: o += "K:" + std::string(static_cast<char *>(value)); break;
        case OMB_JSON_STRING: o += "S:" + std::string(static_cast<char *>(value)); break;
        case OMB_JSON_NUMBER: o += "N:" + std::string(static_cast<char *>(value)); break;
        case OMB_JSON_BOOL: o += "B:" + std::to_string(*static_cast<int *>(value)); break;
        default: o += "?"; break;
        }
        // Sizes: text length for texts, 4 for booleans, 0 otherwise.
        size_t expected = 0;
        // Text events must report the length without the terminator, so a five-letter key has size
        // 5. A wrong size, or a value on an event that should have none, adds a marker to the
        // line, and the comparison in the calling test then fails.
        if (type == OMB_JSON_KEY || type == OMB_JSON_STRING || type == OMB_JSON_NUMBER)
            expected = strlen(static_cast<char *>(value));
        else if (type == OMB_JSON_BOOL)
            expected = 4;
        else if (value)
            o += "<value>";
        if (size != expected)
            o += "<size " + std::to_string(size) + ">";
    };
    // Events that arrived before a parse error stay in the text, so a failing input still shows
    // how far the parser got. The caller asks for the result code separately when it needs it.
    omb_result_t r = parse(cb, &out);
    if (result)
        *result = r;
    return out;
}

// Runs the string parser through events_of. The lambda binds the input, leaving the callback and
// its data pointer to be supplied there.
std::string events_of_str(const std::string &text, omb_result_t *result = nullptr)
{
    return events_of(
        [&](omb_json_fn cb, void *data) { return omb_json_parse_from_str(text.c_str(), cb, data); },
        result);
}

} // namespace

TEST(JsonGenerator, IndentedAndCompactText)
{
    omb_json_t *json = omb_json_new();
    write_sample(json);
    // The indented form uses four spaces per level and ends with a newline. An empty map still
    // gets a blank line between its braces, while the compact form of the same map is just "{}".
    const char *indented = "{\n"
                           "    \"i\": -42,\n"
                           "    \"d\": 0.5,\n"
                           "    \"list\": [\n"
                           "        true,\n"
                           "        false,\n"
                           "        null,\n"
                           "        \"t\\\"\\n\xc3\xa9\"\n"
                           "    ],\n"
                           "    \"empty\": {\n"
                           "\n"
                           "    }\n"
                           "}\n";
    EXPECT_EQ(take(omb_json_dump(json)), indented);
    EXPECT_EQ(take(omb_json_compact_dump(json)),
              "{\"i\":-42,\"d\":0.5,\"list\":[true,false,null,\"t\\\"\\n\xc3\xa9\"],\"empty\":{}}");
    // Taking the text changes nothing.
    EXPECT_EQ(take(omb_json_dump(json)), indented);

    // Printing adds one newline after the indented text, which already ends with one, so the
    // captured output has one more than the dump.
    testing::internal::CaptureStdout();
    omb_json_print(json);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(indented) + "\n");
    omb_json_destroy(&json);
    EXPECT_EQ(json, nullptr);
    // The first call set the pointer to null, and a second call on that null pointer must do
    // nothing.
    omb_json_destroy(&json);
}

TEST(JsonGenerator, NumbersKeepTheirKind)
{
    // A number must read back as the kind it was written as. The double 2.0 therefore keeps its
    // ".0", since a bare "2" would come back as an integer. Doubles that need it are written with
    // 20 significant digits, which is why -1.25e-5 shows the tail 0599.
    struct Case {
        std::function<void(omb_json_t *)> write;
        const char *compact;
    } cases[] = {
        {[](omb_json_t *j) { omb_json_add_int(j, INT64_MIN); }, "-9223372036854775808"},
        {[](omb_json_t *j) { omb_json_add_int(j, 7); }, "7"},
        {[](omb_json_t *j) { omb_json_add_double(j, 2.0); }, "2.0"},
        {[](omb_json_t *j) { omb_json_add_double(j, -1.25e-5); }, "-1.2500000000000000599e-05"},
        {[](omb_json_t *j) { omb_json_add_double(j, 1e300); }, "1.0000000000000000525e+300"},
    };
    for (const auto &c : cases) {
        omb_json_t *json = omb_json_new();
        c.write(json);
        EXPECT_EQ(take(omb_json_compact_dump(json)), c.compact);
        // The tree is built from the generator's own text, so this checks the round trip and not
        // just the writing. An integer is expected exactly when the text has neither a full stop
        // nor an exponent: "7" is one, "2.0" and "1.0000000000000000525e+300" are not.
        omb_json_node_t *tree = omb_json_node_for(json);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(omb_json_node_is_integer(tree), strpbrk(c.compact, ".e") == nullptr)
            << c.compact;
        omb_json_node_destroy(&tree);
        omb_json_destroy(&json);
    }
}

TEST(JsonGenerator, ErrorLines)
{
    // Each case writes an invalid sequence, then names the log lines that must appear and the
    // compact text that must remain. A refused call has to leave the generator usable, so the text
    // shows what was accepted around the error.
    struct Case {
        const char *name;
        std::function<void(omb_json_t *)> write;
        std::vector<std::string> lines;
        const char *compact;
    } cases[] = {
        {"after complete document",
         [](omb_json_t *j) {
             omb_json_open_array(j);
             omb_json_close_array(j);
             // Closing the outermost array completed the document, so a second top-level value is
             // refused and the text stays "[]".
             omb_json_add_int(j, 1);
         },
         {"s_omb_json_error;omb_json_add_int - a complete JSON document has been generated"},
         "[]"},
        {"key not a string",
         [](omb_json_t *j) {
             omb_json_open_map(j);
             // A number cannot stand where a key is due. The refusal does not use up the key
             // position, so the following "k" still becomes the key for true.
             omb_json_add_int(j, 1);
             omb_json_add_string(j, "k");
             omb_json_add_bool(j, true);
             omb_json_close_map(j);
         },
         {"s_omb_json_error;omb_json_add_int - a JSON key must be a string"},
         "{\"k\":true}"},
        {"invalid double",
         [](omb_json_t *j) {
             omb_json_open_array(j);
             // JSON has no notation for NaN or infinity, so both are refused and nothing is
             // written in their place. The list stays empty.
             omb_json_add_double(j, NAN);
             omb_json_add_double(j, INFINITY);
             omb_json_close_array(j);
         },
         {"s_omb_json_error;omb_json_add_double - an invalid floating point value has been passed"},
         "[]"},
        {"invalid UTF-8 becomes null",
         [](omb_json_t *j) {
             omb_json_open_array(j);
             // The byte 0xff never occurs in UTF-8. In value position the string is replaced by
             // null, which keeps the number of array elements as the caller intended.
             omb_json_add_string(j, "bad \xff");
             // A null pointer is not treated like bad UTF-8: it is written as an empty string,
             // hence "[null,\"\"]".
             omb_json_add_string(j, nullptr);
             omb_json_close_array(j);
         },
         {"s_omb_json_error;omb_json_add_string - an invalid string was passed",
          "omb_json_add_string;Trying to add 'null' instead"},
         "[null,\"\"]"},
        {"invalid UTF-8 key",
         [](omb_json_t *j) {
             omb_json_open_map(j);
             omb_json_add_string(j, "\xc3");
         },
         {"s_omb_json_error;omb_json_add_string - an invalid string was passed",
          "omb_json_add_string;Trying to add 'null' instead",
          "s_omb_json_error;omb_json_add_null - a JSON key must be a string"},
         "<none>"},
        {"close without open",
         [](omb_json_t *j) {
             // Closing with nothing open reports the same error as writing after a finished
             // document. It does not finish the document, though: the 3 that follows is accepted
             // as the top-level value.
             omb_json_close_map(j);
             omb_json_close_array(j);
             omb_json_add_int(j, 3);
         },
         {"s_omb_json_error;omb_json_close_map - a complete JSON document has been generated",
          "s_omb_json_error;omb_json_close_array - a complete JSON document has been generated"},
         "3"},
    };
    for (const auto &c : cases) {
        omb_json_t *json = omb_json_new();
        LogCapture log;
        c.write(json);
        // The text is read before the dump below, because dumping an unfinished document logs an
        // error of its own. The second capture takes up that output.
        std::string text = log.text();
        for (const auto &line : c.lines)
            EXPECT_NE(text.find(";ERROR;" + line), std::string::npos) << c.name << "\n" << text;
        LogCapture quiet;
        EXPECT_EQ(take(omb_json_compact_dump(json)), c.compact) << c.name;
        omb_json_destroy(&json);
    }
}

TEST(JsonGenerator, DepthLimitIsReportedAndHarmless)
{
    omb_json_t *json = omb_json_new();
    // 127 open containers is the deepest nesting the generator accepts. The next open, whether
    // array or map, is refused.
    for (int i = 0; i < 127; i++)
        omb_json_open_array(json);
    {
        LogCapture log;
        for (int i = 0; i < 300; i++)
            omb_json_open_map(json);
        // The 300 refused maps must leave no trace. Had one been opened, the number would stand in
        // key position and be rejected; instead it lands in the innermost array.
        omb_json_add_int(json, 1);
        EXPECT_NE(log.text().find(";ERROR;s_omb_json_error;omb_json_open_map - maximum generation "
                                  "depth was exceeded"),
                  std::string::npos);
    }
    // Only the 127 accepted arrays need closing. The expected text has 126 brackets on each side
    // of "[1]", which makes 127 levels.
    for (int i = 0; i < 127; i++)
        omb_json_close_array(json);
    std::string expected = std::string(126, '[') + "[1]" + std::string(126, ']');
    EXPECT_EQ(take(omb_json_compact_dump(json)), expected);
    omb_json_destroy(&json);

    // A parsed tree deeper than the generator can write: no text rather than a broken one.
    std::string deep = std::string(200, '[') + std::string(200, ']');
    // The tree parser accepts up to 1024 levels, so 200 parse without trouble, but writing them
    // out passes the generator's limit of 127. The dump must then return null instead of the first
    // 127 levels.
    omb_json_node_t *tree = omb_json_node_parse_from_str(deep.c_str());
    ASSERT_NE(tree, nullptr);
    LogCapture log;
    EXPECT_EQ(omb_json_node_dump(tree), nullptr);
    EXPECT_NE(log.text().find("omb_json_open_array - maximum generation depth was exceeded"),
              std::string::npos);
    omb_json_node_destroy(&tree);
}

TEST(JsonGenerator, TreesInAndOut)
{
    // The source collects details a round trip could lose: a comment before the document and text
    // after it, a repeated key inside "b", and the sign and fraction of -0.0.
    const char *source = "/* c */ {\"a\": [1, 2.5, \"x\", true, false, null, {}], \"b\": {\"a\": 1, "
                         "\"a\": 2}, \"n\": -0.0} trailing";
    omb_json_node_t *tree = omb_json_node_parse_from_str(source);
    ASSERT_NE(tree, nullptr);

    // Tree -> text -> tree gives the same text again.
    char *dumped = omb_json_node_dump(tree);
    ASSERT_NE(dumped, nullptr);
    omb_json_node_t *again = omb_json_node_parse_from_str(dumped);
    EXPECT_EQ(take(omb_json_node_dump(again)), dumped);
    free(dumped);
    omb_json_node_destroy(&again);

    // A tree written in the middle of a document.
    omb_json_t *json = omb_json_new();
    omb_json_open_array(json);
    omb_json_add_int(json, 0);
    // A whole tree goes in as a single array element. The generator only reads it, so the caller
    // still owns the tree and destroys it later.
    omb_json_insert_node(json, tree);
    const char *b[] = {"b", nullptr};
    // The found node belongs to the tree and is not destroyed separately. It is written a second
    // time here, as an element of its own.
    omb_json_insert_node(json, omb_json_node_find(tree, b));
    omb_json_close_array(json);
    EXPECT_EQ(take(omb_json_compact_dump(json)),
              "[0,{\"a\":[1,2.5,\"x\",true,false,null,{}],\"b\":{\"a\":1,\"a\":2},\"n\":-0.0},"
              "{\"a\":1,\"a\":2}]");
    omb_json_destroy(&json);
    omb_json_node_destroy(&tree);

    // Nodes of no kind and strings of none are written as nothing and as "".
    omb_json_node_t *blank = omb_json_node_new();
    omb_json_node_t *list = omb_json_node_parse_from_str("[]");
    omb_json_node_insert(list, nullptr, blank);
    // Insertion stores a copy, so changing the type now does not affect the element already in the
    // list. The list holds one node of no kind, which writes nothing, and one string without text,
    // which writes "".
    blank->type = OMB_JSON_STRING;
    omb_json_node_insert(list, nullptr, blank);
    EXPECT_EQ(take(omb_json_node_dump(list)), "[\n    \"\"\n]\n");
    omb_json_node_destroy(&list);
    omb_json_node_destroy(&blank);

    // An unfinished document has no tree and no compact form.
    json = omb_json_new();
    omb_json_open_map(json);
    omb_json_add_string(json, "k");
    LogCapture log;
    // The tree is obtained by parsing the indented text, so an open map fails as a parse error.
    // The expected log line shows this, as it quotes the text with its newline and four spaces.
    EXPECT_EQ(omb_json_node_for(json), nullptr);
    EXPECT_EQ(omb_json_compact_dump(json), nullptr);
    EXPECT_NE(log.text().find(";ERROR;omb_json_node_parse_from_str;parsing error ({\n    \"k\""),
              std::string::npos);
    omb_json_destroy(&json);
}

TEST(JsonGenerator, NumbersIgnoreTheProgramLocale)
{
    // A program in a German locale (decimal comma) still reads and writes JSON numbers with a
    // full stop.
    std::optional<DecimalCommaLocale> comma(std::in_place);
    if (!comma->active)
        GTEST_SKIP() << "no German locale available";
    // With a decimal comma strtod stops at the full stop and returns 2. Any other value would mean
    // the locale has no effect and the rest of the test proves nothing.
    ASSERT_EQ(strtod("2.25", nullptr), 2.0); // the locale is in force

    omb_json_t *json = omb_json_new();
    omb_json_add_double(json, 1.5);
    std::string text = take(omb_json_dump(json));
    omb_json_destroy(&json);
    omb_json_node_t *tree = omb_json_node_parse_from_str("2.25");
    // The guard is dropped only after both the dump and the parse, so writing and reading have
    // each run under the decimal comma.
    comma.reset();
    EXPECT_EQ(text, "1.5\n");
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(omb_json_node_is_double(tree));
    EXPECT_EQ(tree->u.number.d, 2.25);
    omb_json_node_destroy(&tree);
}

TEST(JsonEvents, Sequences)
{
    // Numbers are delivered as their source text, so 1.50 keeps its last zero and -0 its sign.
    // Unlike the tree parser, this one refuses comments, both before the document and inside it.
    // Text after the first complete value is still ignored.
    struct Case {
        const char *input;
        const char *events;
        bool ok;
    } cases[] = {
        {"{\"a\": [1.50, \"x\", true, false, null], \"b\": {}, \"c\": -0}",
         "{ K:a [ N:1.50 S:x B:1 B:0 null ] K:b { } K:c N:-0 }", true},
        {"[1e5, \"q\\\"\\u00e9\"] trailing garbage", "[ N:1e5 S:q\"\xc3\xa9 ]", true},
        {"\"top\"", "S:top", true},
        {"// comment\n[1]", "", false},
        {"[1, /* c */ 2]", "[ N:1", false},
        {"[1, 2", "[ N:1 N:2", false},
        {"[\"ok\", \"\xff\"]", "[ S:ok", false},
        {"", "", false},
    };
    for (const auto &c : cases) {
        LogCapture log;
        omb_result_t result;
        EXPECT_EQ(events_of_str(c.input, &result), c.events) << c.input;
        EXPECT_EQ(result, c.ok ? OMB_SUCCESS : OMB_FAILURE) << c.input;
        std::string text = log.text();
        // The search result is compared with the negated flag, so an error line is required on
        // failure and forbidden on success.
        EXPECT_EQ(text.find(";ERROR;omb_json_parse_from_str;") != std::string::npos, !c.ok)
            << c.input << "\n" << text;
    }
}

TEST(JsonEvents, NestingLimit)
{
    // Exactly 1024 levels must pass.
    std::string limit = std::string(1024, '[') + std::string(1024, ']');
    omb_result_t result;
    events_of_str(limit, &result);
    EXPECT_EQ(result, OMB_SUCCESS);
    LogCapture log;
    std::string deep(5000, '[');
    std::string events = events_of_str(deep, &result);
    EXPECT_EQ(result, OMB_FAILURE);
    // Events stop at the limit although the input opens 5000 arrays. 1024 brackets joined by 1023
    // spaces make 2047 characters, which is 1024 * 2 - 1.
    EXPECT_EQ(events.size(), 1024u * 2 - 1);
    EXPECT_NE(log.text().find(";ERROR;omb_json_parse_from_str;nesting deeper than 1024 levels"),
              std::string::npos);
}

TEST(JsonEvents, Files)
{
    // mkdtemp writes the generated name over the X characters, so the template has to be a
    // writable array and not a pointer to a literal.
    char dir_template[] = "/tmp/omb_json_events_test_XXXXXX";
    std::string dir = mkdtemp(dir_template);
    auto write = [&](const std::string &name, const std::string &content) {
        std::string path = dir + "/" + name;
        FILE *f = fopen(path.c_str(), "wb");
        fwrite(content.data(), 1, content.size(), f);
        fclose(f);
        return path;
    };
    // The same event text is built from a file, which lets the cases below state their
    // expectations in the notation of the string tests.
    auto from_file = [](const std::string &path, omb_result_t *result) {
        return events_of(
            [&](omb_json_fn cb, void *data) {
                return omb_json_parse_from_file(path.c_str(), cb, data);
            },
            result);
    };
    // A string longer than one read buffer, split across reads.
    std::string long_text(150000, 'x');
    std::string lines = "{\n  \"a\": [1,\n 2],\n  \"s\": \"" + long_text + "\"\n}\n";
    omb_result_t result;
    EXPECT_EQ(from_file(write("lines.json", lines), &result), "{ K:a [ N:1 N:2 ] K:s S:" + long_text + " }");
    EXPECT_EQ(result, OMB_SUCCESS);

    // A missing file fails on opening. A directory fails on reading, and the parser, given no
    // bytes, then adds its own premature end. The zero byte case passes an explicit length of 7,
    // since a plain literal would end after "[1,"; the parser must report that byte as invalid and
    // not stop there as if the input had ended.
    struct Case {
        std::string path;
        std::vector<std::string> lines;
        const char *events;
    } cases[] = {
        {dir + "/missing.json", {"could not open " + dir + "/missing.json"}, ""},
        {dir, {"could not read " + dir, "premature EOF"}, ""},
        {write("bad.json", "[1,\n2,\n{\"k\" 3}]\n"),
         {"object key and value must be separated by a colon", "{\"k\" 3}"},
         "[ N:1 N:2 { K:k"},
        {write("nul.json", std::string("[1,\0 2]", 7)), {"invalid char in json text"}, "[ N:1"},
    };
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_EQ(from_file(c.path, &result), c.events) << c.path;
        EXPECT_EQ(result, OMB_FAILURE);
        std::string text = log.text();
        EXPECT_NE(text.find(";ERROR;omb_json_parse_from_file;"), std::string::npos) << text;
        for (const auto &line : c.lines)
            EXPECT_NE(text.find(line), std::string::npos) << c.path << "\n" << text;
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(JsonSelfTest, PrintsTheSampleAndItsEvents)
{
    LogCapture log;
    testing::internal::CaptureStdout();
    omb_json_test();
    std::string out = testing::internal::GetCapturedStdout();
    // rfind with position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(out.rfind(" * omb_json: ", 0), 0u);
    EXPECT_EQ(out.substr(out.size() - 3), "OK\n");
    EXPECT_NE(out.find("\n***************\n"), std::string::npos);
    // The event listing appears twice: from the text and from the sample file.
    size_t first = out.find("K:arguments : ");
    ASSERT_NE(first, std::string::npos);
    // The search resumes one character after the first match, so a hit here must be a second
    // listing.
    EXPECT_NE(out.find("K:arguments : ", first + 1), std::string::npos);
    EXPECT_EQ(log.text().find(";ERROR;"), std::string::npos) << log.text();
}
