// Parsed JSON trees: parsing (comments, trailing text, hostile input), number flags, lookup,
// copy, insertion, files.

#include "omb_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Compact text of a tree, or "<none>".
std::string compact(const omb_json_node_t *node)
{
    if (!node)
        return "<none>";
    omb_json_t *json = omb_json_new();
    omb_json_insert_node(json, node);
    char *text = omb_json_compact_dump(json);
    // The dumped text is a separate buffer that outlives the generator and is freed by the caller.
    omb_json_destroy(&json);
    std::string result = text ? text : "<dump failed>";
    free(text);
    return result;
}

std::string compact_parse(const std::string &text)
{
    omb_json_node_t *tree = omb_json_node_parse_from_str(text.c_str());
    std::string result = compact(tree);
    omb_json_node_destroy(&tree);
    return result;
}

// Owns a fresh directory under /tmp for the length of one test. The destructor removes it with
// everything in it, including files and pipes the test made there without the write method, and it
// runs on an early return from a failed ASSERT too.
struct TempDir {
    std::string path;
    TempDir()
    {
        char tmpl[] = "/tmp/omb_json_node_test_XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string write(const std::string &name, const std::string &content) const
    {
        std::string file = path + "/" + name;
        // Binary mode and an explicit size keep the content exact, so a string with a zero byte in
        // the middle reaches the disk whole.
        FILE *f = fopen(file.c_str(), "wb");
        fwrite(content.data(), 1, content.size(), f);
        fclose(f);
        return file;
    }
};

} // namespace

TEST(JsonNodeParse, AcceptsCommentsTrailingTextAndEveryKind)
{
    struct Case {
        const char *input;
        const char *expected;
    } cases[] = {
        {"// comment\n{\"a\": 1} trailing text", "{\"a\":1}"},
        {"/* c */ [1, -2.5, \"x\", true, false, null] ]]garbage", "[1,-2.5,\"x\",true,false,null]"},
        {"  12  ", "12"},
        {"\"top\"", "\"top\""},
        {"{\"k\": 1, \"k\": 2, \"a\": {}}", "{\"k\":1,\"k\":2,\"a\":{}}"},
        {"{\"s\": \"\\u00e9\\n\\\"\\\\/\"}", "{\"s\":\"\xc3\xa9\\n\\\"\\\\/\"}"},
        {"[[[], {}], [{\"x\": [null]}]]", "[[[],{}],[{\"x\":[null]}]]"},
        {"{\"a\": 1} {\"b\": 2}", "{\"a\":1}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(compact_parse(c.input), c.expected) << c.input;
}

TEST(JsonNodeParse, RefusesBadInputWithOneErrorLine)
{
    // 1025 levels is one more than allowed, and at 2050 characters that input is still short
    // enough for its reason to show in the log. The 100000 open brackets check that very deep
    // input is refused instead of exhausting the stack.
    struct Case {
        std::string input;
        const char *reason;
    } cases[] = {
        {"", "premature EOF"},
        {"   // only a comment", "premature EOF"},
        {"{", "premature EOF"},
        {"[1,", "premature EOF"},
        {"{\"a\" 1}", "object key and value must be separated by a colon"},
        {"{'a': 1}", "invalid char in json text"},
        {"[1 2]", "after array element, I expect ',' or ']'"},
        {"{\"a\": tru}", "invalid string in json text"},
        {"[\"\xff\"]", "invalid bytes in UTF8 string"},
        {"[\"\xc3\"]", "invalid bytes in UTF8 string"},
        {"{\"k\xff\": 1}", "invalid bytes in UTF8 string"},
        {std::string(1025, '[') + std::string(1025, ']'), "nesting deeper than 1024 levels"},
        {std::string(100000, '['), "nesting deeper than 1024 levels"},
    };
    for (const auto &c : cases) {
        LogCapture log;
        omb_json_node_t *tree = omb_json_node_parse_from_str(c.input.c_str());
        std::string text = log.text();
        std::string shown = c.input.substr(0, 64);
        EXPECT_EQ(tree, nullptr) << shown;
        omb_json_node_destroy(&tree);
        // The message quotes the input before the reason, so the prefix holds the first 64
        // characters of the input. Shorter inputs appear in full.
        std::string prefix = ";ERROR;omb_json_node_parse_from_str;parsing error (" + shown;
        EXPECT_NE(text.find(prefix), std::string::npos) << shown;
        // The whole input is quoted: past the 4094 characters of a log line the reason is cut.
        if (c.input.size() < 4000)
            EXPECT_NE(text.find(c.reason), std::string::npos) << shown << "\n" << text.substr(0, 400);
        else
            EXPECT_NE(text.find(std::string(4000, c.input[0])), std::string::npos);
    }
}

TEST(JsonNodeParse, DepthLimitIsInclusiveAndTruncationsFail)
{
    std::string at_limit = std::string(1024, '[') + std::string(1024, ']');
    omb_json_node_t *tree = omb_json_node_parse_from_str(at_limit.c_str());
    ASSERT_NE(tree, nullptr);
    // Copying and destroying also have to cope with the deepest tree the parser can produce, not
    // only parsing it.
    omb_json_node_t *copy = omb_json_node_dup(tree);
    omb_json_node_destroy(&copy);
    omb_json_node_destroy(&tree);

    const std::string doc = "{\"a\":[1,2.5,\"x\"],\"b\":{\"c\":null,\"d\":true}}";
    // The outer map closes on the last character, so no shorter prefix is a complete document,
    // starting with the empty one at n = 0. The loop ends before the full length, which would
    // parse.
    for (size_t n = 0; n < doc.size(); n++) {
        LogCapture log;
        omb_json_node_t *part = omb_json_node_parse_from_str(doc.substr(0, n).c_str());
        EXPECT_EQ(part, nullptr) << n;
        omb_json_node_destroy(&part);
    }
}

TEST(JsonNodeParse, NumberFlags)
{
    // The two flags say which of i and d can be used. 2e3 is a whole number but has an exponent,
    // so it counts only as a double. 9223372036854775808 is one above the int64_t maximum and also
    // becomes a double only, while -9223372036854775808 still fits. 1e400 is beyond the range of a
    // double and gets neither flag.
    struct Case {
        const char *text;
        bool integer, dbl;
        int64_t i;
        double d;
    } cases[] = {
        {"12", true, true, 12, 12.0},
        {"-0", true, true, 0, -0.0},
        {"1.5", false, true, 0, 1.5},
        {"2e3", false, true, 0, 2000.0},
        {"1234567890123456789012345", false, true, 0, 1234567890123456789012345.0},
        {"1e400", false, false, 0, 0},
        {"-9223372036854775808", true, true, INT64_MIN, -9223372036854775808.0},
        {"9223372036854775808", false, true, 0, 9223372036854775808.0},
    };
    for (const auto &c : cases) {
        omb_json_node_t *node = omb_json_node_parse_from_str(c.text);
        ASSERT_NE(node, nullptr) << c.text;
        EXPECT_EQ(node->type, OMB_JSON_NUMBER);
        // The source text is kept whatever the flags say. For 1e400 it is the only usable form of
        // the number.
        EXPECT_STREQ(node->u.number.r, c.text);
        EXPECT_EQ(omb_json_node_is_integer(node), c.integer) << c.text;
        EXPECT_EQ(omb_json_node_is_double(node), c.dbl) << c.text;
        // The integer and double fields are compared only when their flag is set; the zeros in the
        // other rows are fillers.
        if (c.integer) {
            EXPECT_EQ(node->u.number.i, c.i) << c.text;
        }
        if (c.dbl) {
            EXPECT_DOUBLE_EQ(node->u.number.d, c.d) << c.text;
        }
        omb_json_node_destroy(&node);
    }
    // Digits inside quotes are a string, and the number tests must answer false for it instead of
    // converting.
    omb_json_node_t *text = omb_json_node_parse_from_str("\"12\"");
    EXPECT_FALSE(omb_json_node_is_integer(text));
    EXPECT_FALSE(omb_json_node_is_double(text));
    omb_json_node_destroy(&text);
}

TEST(JsonNodeFind, Paths)
{
    omb_json_node_t *tree = omb_json_node_parse_from_str(
        "{\"a\": [10, 20], \"m\": {\"\": 1, \"k\": {\"z\": true}}, \"s\": \"x\", \"m\": 5}");
    ASSERT_NE(tree, nullptr);
    // Each path step is a key in a map or an index in an array. Indexes are read leniently: " +1"
    // and "1abc" both mean 1, while "x", a negative index and one too large to represent find
    // nothing. Keys must match exactly, including case, and "" is a valid key. With "m" present
    // twice, the first one is used, so "m", "k" reaches the map and not the 5.
    struct Case {
        std::vector<const char *> path;
        const char *expected;
    } cases[] = {
        {{"a", "1"}, "20"},
        {{"a", "0"}, "10"},
        {{"a", "2"}, "<none>"},
        {{"a", "x"}, "<none>"},
        {{"a", "-1"}, "<none>"},
        {{"a", " +1"}, "20"},
        {{"a", "1abc"}, "20"},
        {{"a", "99999999999999999999999"}, "<none>"},
        {{"a", "1", "b"}, "<none>"},
        {{"m", ""}, "1"},
        {{"m", "k", "z"}, "true"},
        {{"m", "K"}, "<none>"},
        {{"s", "0"}, "<none>"},
        {{"missing"}, "<none>"},
        {{}, "{\"a\":[10,20],\"m\":{\"\":1,\"k\":{\"z\":true}},\"s\":\"x\",\"m\":5}"},
    };
    for (auto &c : cases) {
        // Paths end with a null pointer, which is added here to keep the table short. The empty
        // path thus becomes a lone terminator and finds the root itself.
        c.path.push_back(nullptr);
        EXPECT_EQ(compact(omb_json_node_find(tree, c.path.data())), c.expected) << c.path[0];
    }
    // No path at all differs from an empty path: it finds nothing.
    EXPECT_EQ(omb_json_node_find(tree, nullptr), nullptr);
    const char *inner[] = {"m", "k", nullptr};
    // The result points into the tree and is not a copy. The first "m" is the second member of the
    // root, and "k" is the second member of that map, after the empty key.
    EXPECT_EQ(omb_json_node_find(tree, inner), tree->u.object.values[1]->u.object.values[1]);
    omb_json_node_destroy(&tree);
}

TEST(JsonNodeInsert, MapsArraysAndRefusals)
{
    omb_json_node_t *tree = omb_json_node_parse_from_str("{\"a\": 1, \"b\": [], \"s\": \"x\"}");
    omb_json_node_t *value = omb_json_node_parse_from_str("{\"v\": [true]}");
    ASSERT_TRUE(tree && value);

    omb_json_node_insert(tree, "a", value); // existing key: replaced in place
    omb_json_node_insert(tree, "c", value); // new key: appended
    const char *b[] = {"b", nullptr};
    // An array has no keys, so the key is ignored and the value is appended.
    omb_json_node_insert(omb_json_node_find(tree, b), "ignored", value);
    EXPECT_EQ(compact(tree), "{\"a\":{\"v\":[true]},\"b\":[{\"v\":[true]}],\"s\":\"x\",\"c\":{\"v\":[true]}}");
    EXPECT_EQ(compact(value), "{\"v\":[true]}"); // the caller keeps its node

    // A node inserted into itself, and a value replaced by itself.
    omb_json_node_insert(value, "self", value);
    // The copy is made before it is attached, so "self" holds the earlier content without a "self"
    // of its own. Linking the node itself would create a cycle that no dump or destroy could
    // finish.
    EXPECT_EQ(compact(value), "{\"v\":[true],\"self\":{\"v\":[true]}}");
    // The new value is the very node being replaced. It must be copied before the old one is
    // freed, otherwise the copy would read released memory.
    omb_json_node_insert(value, "v", value->u.object.values[0]);
    EXPECT_EQ(compact(value), "{\"v\":[true],\"self\":{\"v\":[true]}}");

    const char *s[] = {"s", nullptr};
    {
        LogCapture log;
        // A string can hold no children. The insertion is logged and refused, and the node keeps
        // its text.
        omb_json_node_insert(omb_json_node_find(tree, s), "k", value);
        EXPECT_NE(log.text().find(";ERROR;omb_json_node_insert;parent node must be an array or a map"),
                  std::string::npos);
    }
    EXPECT_EQ(compact(omb_json_node_find(tree, s)), "\"x\"");
    omb_json_node_destroy(&value);
    omb_json_node_destroy(&tree);
}

TEST(JsonNodeInsert, Insert2ConsumesOnlyOnSuccess)
{
    omb_json_node_t *tree = omb_json_node_parse_from_str("{\"m\": {\"n\": 1}, \"a\": [0]}");
    omb_json_node_t *node = omb_json_node_parse_from_str("[\"new\"]");
    ASSERT_TRUE(tree && node);
    // The first two paths lead nowhere, as "a" has a single element and no index 3. The third
    // exists but ends at a number, which cannot take a child, so it gets a different error.
    struct Case {
        std::vector<const char *> path;
        const char *error;
    } refusals[] = {
        {{"nope"}, ";ERROR;omb_json_node_insert2;subpath does not exist"},
        {{"a", "3"}, ";ERROR;omb_json_node_insert2;subpath does not exist"},
        {{"m", "n"}, ";ERROR;omb_json_node_insert2;insertion node must be an array or a map"},
    };
    for (auto &c : refusals) {
        c.path.push_back(nullptr);
        LogCapture log;
        omb_json_node_t *before = node;
        omb_json_node_insert2(tree, "k", c.path.data(), &node);
        EXPECT_NE(log.text().find(c.error), std::string::npos) << c.path[0];
        // After a refusal the caller still owns the node, and its pointer is untouched. That is
        // why the same node can be offered to all the refusals and then inserted.
        EXPECT_EQ(node, before);
    }
    EXPECT_EQ(compact(node), "[\"new\"]");
    EXPECT_EQ(compact(tree), "{\"m\":{\"n\":1},\"a\":[0]}");

    const char *m[] = {"m", nullptr};
    omb_json_node_insert2(tree, "k", m, &node);
    // On success the tree takes the node over and the caller's pointer is cleared. The variable
    // can then be reused for the next node without destroying anything.
    EXPECT_EQ(node, nullptr);
    node = omb_json_node_parse_from_str("7");
    const char *a[] = {"a", nullptr};
    omb_json_node_insert2(tree, nullptr, a, &node);
    EXPECT_EQ(node, nullptr);
    node = omb_json_node_parse_from_str("false");
    // A null path stands for the root here, whereas omb_json_node_find returns nothing for one.
    omb_json_node_insert2(tree, "top", nullptr, &node);
    EXPECT_EQ(node, nullptr);
    EXPECT_EQ(compact(tree), "{\"m\":{\"n\":1,\"k\":[\"new\"]},\"a\":[0,7],\"top\":false}");
    // The three inserted nodes now belong to the tree and are released with it.
    omb_json_node_destroy(&tree);
}

TEST(JsonNodeDup, DeepCopyKeepsOrderAndDuplicates)
{
    const char *text = "{\"z\": 1, \"a\": [1.25, \"s\", {\"z\": null}], \"z\": false, \"n\": 1e400}";
    omb_json_node_t *source = omb_json_node_parse_from_str(text);
    ASSERT_NE(source, nullptr);
    omb_json_node_t *copy = omb_json_node_dup(source);
    ASSERT_NE(copy, source);
    ASSERT_EQ(copy->u.object.len, 4u);
    const char *keys[] = {"z", "a", "z", "n"};
    for (size_t i = 0; i < 4; i++) {
        EXPECT_STREQ(copy->u.object.keys[i], keys[i]);
        // These compare addresses, not text: keys and values must be separate allocations, or
        // destroying one tree would damage the other.
        EXPECT_NE(copy->u.object.keys[i], source->u.object.keys[i]);
        EXPECT_NE(copy->u.object.values[i], source->u.object.values[i]);
    }
    const omb_json_node_t *n = copy->u.object.values[3];
    EXPECT_STREQ(n->u.number.r, "1e400");
    // A number too large for a double has no flags, and the copy must keep that state along with
    // the text instead of converting it anew into something else.
    EXPECT_EQ(n->u.number.flags, 0u);
    omb_json_node_destroy(&copy);
    EXPECT_EQ(copy, nullptr);
    const char *path[] = {"a", "2", "z", nullptr};
    // The copy is already destroyed at this point, so reading a deep value shows that the source
    // shared nothing with it along this path.
    EXPECT_EQ(compact(omb_json_node_find(source, path)), "null");
    omb_json_node_destroy(&source);
    omb_json_node_destroy(&source); // none: nothing happens

    omb_json_node_t *blank = omb_json_node_new();
    // A new node has type 0, which is none of the JSON kinds. Copying one must work and keep that
    // type.
    EXPECT_EQ(blank->type, 0);
    omb_json_node_t *blank_copy = omb_json_node_dup(blank);
    EXPECT_EQ(blank_copy->type, 0);
    omb_json_node_destroy(&blank_copy);
    omb_json_node_destroy(&blank);
}

TEST(JsonNodeParse, FormattedText)
{
    // The arguments are formatted as with printf, and the result is then parsed as usual.
    omb_json_node_t *tree = omb_json_node_parse_from_str2("{\"%s\": %d}", "n", 42);
    EXPECT_EQ(compact(tree), "{\"n\":42}");
    omb_json_node_destroy(&tree);

    // 4094 characters fit, 4095 do not.
    std::string fits(4092, 'x');
    tree = omb_json_node_parse_from_str2("\"%s\"", fits.c_str());
    ASSERT_NE(tree, nullptr);
    // The two quotes bring the formatted text to 4094 characters, and the stored string is the
    // 4092 between them. One more letter makes 4095, which must be refused outright and not cut
    // short and parsed.
    EXPECT_EQ(strlen(tree->u.string), 4092u);
    omb_json_node_destroy(&tree);

    std::string too_long(4093, 'x');
    LogCapture log;
    tree = omb_json_node_parse_from_str2("\"%s\"", too_long.c_str());
    EXPECT_EQ(tree, nullptr);
    EXPECT_NE(log.text().find(";ERROR;omb_json_node_parse_from_str2;resulting string was longer "
                              "than allowed (4095), returning NULL"),
              std::string::npos);
}

TEST(JsonNodeParse, Files)
{
    TempDir dir;
    std::string good = dir.write("good.json", "/* definition */\n{\"a\": [1, 2]}\nextra");
    omb_json_node_t *tree = omb_json_node_parse_from_file(good.c_str());
    EXPECT_EQ(compact(tree), "{\"a\":[1,2]}");
    omb_json_node_destroy(&tree);

    std::string bad = dir.write("bad.json", "{\"a\": [1, 2}");
    // The length of 9 counts the zero byte and what follows it; without it the string would end
    // after the colon.
    std::string nul = dir.write("nul.json", std::string("{\"a\":\0 1}", 9));
    std::string fifo = dir.path + "/fifo";
    // Opening a pipe that has no writer would normally block, so the file type has to be checked
    // before the open. If it were not, this case would hang instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string missing = dir.path + "/missing.json";
    struct Case {
        std::string path;
        std::vector<std::string> lines;
    } cases[] = {
        {dir.path, {"not a regular file : " + dir.path}},
        {fifo, {"not a regular file : " + fifo}},
        {missing,
         {"not a regular file : " + missing, "not readable file : " + missing,
          "could not open " + missing}},
        {bad, {"parsing error (" + bad + ") : "}},
        {nul, {"parsing error (" + nul + ") : "}},
    };
    // The missing file logs three lines, because the checks for a regular and a readable file do
    // not stop the attempt to open it. A directory is turned away by the first check.
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_EQ(omb_json_node_parse_from_file(c.path.c_str()), nullptr) << c.path;
        std::string text = log.text();
        for (const auto &line : c.lines)
            EXPECT_NE(text.find(";ERROR;omb_json_node_parse_from_file;" + line), std::string::npos)
                << text;
        // Guards that early exit: a directory must not get as far as the open.
        if (c.path == dir.path) {
            EXPECT_EQ(text.find("could not open"), std::string::npos) << text;
        }
    }
}

TEST(JsonNodeParse, FileLargerThanMemoryIsRefused)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer stops on huge allocations";
#endif
    FILE *mode = fopen("/proc/sys/vm/overcommit_memory", "r");
    // Mode 1 tells Linux to grant any allocation, so the refusal this test waits for would not
    // come. If the setting cannot be read, mode 1 is assumed and the test is skipped.
    int overcommit = mode ? fgetc(mode) : '1';
    if (mode)
        fclose(mode);
    if (overcommit == '1')
        GTEST_SKIP() << "memory overcommit is unlimited here";
    TempDir dir;
    std::string huge = dir.write("huge.json", "");
    // 1LL << 40 is 1099511627776 bytes, the size quoted in the expected message. The long long
    // constant is needed because the shift would overflow an int.
    ASSERT_EQ(truncate(huge.c_str(), 1LL << 40), 0); // sparse: takes no room on disk
    LogCapture log;
    EXPECT_EQ(omb_json_node_parse_from_file(huge.c_str()), nullptr);
    EXPECT_NE(log.text().find(";ERROR;omb_json_node_parse_from_file;parsing error (" + huge +
                              ") : file too large (1099511627776 bytes)"),
              std::string::npos);
}

TEST(JsonNodeSelfTest, PrintsOk)
{
    testing::internal::CaptureStdout();
    omb_json_node_test();
    // The whole output is compared, so the self-test may print this one line and nothing more.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " * omb_json_node: OK\n");
}
