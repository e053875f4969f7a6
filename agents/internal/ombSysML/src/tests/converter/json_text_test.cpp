// The document's text against the agent library's generator: the same
// bytes for the same tree, whatever the values hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "JsonText.h"
#include "converter_support.h"

namespace ombsysml::test {
namespace {

namespace fs = std::filesystem;
using namespace SysMLUtils;

// Prints the same JSON tree with the agent library's generator and with JsonText and expects equal
// bytes. byLibrary and byJsonText wrap the two writers and turn their C strings into std::string,
// freeing the originals. The tests feed them a tree with awkward values, small trees alone and the
// converted fixtures; two more look at JsonText's depth limit and at the UTF-8 check by itself.
std::string byLibrary(const omb_json_node_t* tree) {
  omb_json_t* json = omb_json_new();
  omb_json_insert_node(json, tree);
  char* text = omb_json_dump(json);
  omb_json_destroy(&json);
  std::string out = text != nullptr ? text : "<none>";
  std::free(text);
  return out;
}

// The text that release() hands out has to be freed by the caller, so it is copied first.
std::string byJsonText(const omb_json_node_t* tree) {
  JsonText json;
  json.node(tree);
  char* text = json.release();
  std::string out = text;
  std::free(text);
  return out;
}

TEST(JsonText, SameBytesAsTheLibraryGenerator) {
  // Every kind of value, and strings that need escaping or are not UTF-8.
  Owned tree(json(R"({"empty map":{},"empty array":[],"nested":{"a":[{}, [], [[]]]},
      "numbers":[0, -42, 9007199254740993, 2.5, 0.1, -0.0, 50.0, 1e15, 1e300, 123456789.125,
                 -3.0, 1e-7],
      "flags":[true, false, null], "text":"plain", "quoted":"a \"b\" \\ c / d",
      "controls":"\u0001\b\f\n\r\t\u001f", "unicode":"é ☃ 𝄞"})"));
  ASSERT_NE(tree.node, nullptr);
  // The bytes ff and fe never occur in UTF-8. They are added through the node functions, apart
  // from the parsed text above.
  omb_json_node_t* invalid = jsonStringNode("\xff\xfe not UTF-8");
  moveInto(tree.node, "invalid", &invalid);
  // The first two bytes of a three-byte character: e2 98 83 would be the snowman.
  omb_json_node_t* truncated = jsonStringNode("\xe2\x98");
  moveInto(tree.node, "truncated", &truncated);
  testing::internal::CaptureStderr();
  const std::string expected = byLibrary(tree.node);
  const std::string got = byJsonText(tree.node);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(got, expected);
  // Equal bytes alone would not show what becomes of a string that is not UTF-8: its key stays and
  // its value is written as null.
  EXPECT_NE(got.find("\"invalid\": null"), std::string::npos);

  // Scalars and empty containers alone.
  for (const char* text : {"[]", "{}", "\"x\"", "12", "1.5", "[[[[]]]]"}) {
    Owned alone(json(text));
    ASSERT_NE(alone.node, nullptr) << text;
    EXPECT_EQ(byJsonText(alone.node), byLibrary(alone.node)) << text;
  }
}

// A depth limit: a tree that stays within it is written whole; one that
// would open more maps and arrays at once is cut there and says so.
TEST(JsonText, DepthLimit) {
  Owned tree(omb_json_node_parse_from_str(R"({"a": [{"b": [1, {"c": {}}]}], "d": []})"));
  ASSERT_NE(tree.node, nullptr);
  // The deepest path opens six at once: the root map, the array of a, its map, the array of b, the
  // map after 1, and the empty map of c. Limit 6 therefore just suffices and 5 does not; an empty
  // map counts like a full one.
  const struct {
    size_t limit;
    bool tooDeep;
  } rows[] = {{6, false}, {5, true}, {2, true}, {1, true}};
  for (const auto& row : rows) {
    JsonText json;
    json.setMaxDepth(row.limit);
    json.node(tree.node);
    EXPECT_EQ(json.tooDeep(), row.tooDeep) << row.limit;
    // The text is taken and freed for a cut tree too, but compared only when the tree was written
    // whole.
    char* text = json.release();
    if (!row.tooDeep) {
      EXPECT_EQ(text, byLibrary(tree.node));
    }
    std::free(text);
  }
}

TEST(JsonText, DocumentsOfTheFixturesAsTheLibraryWritesThem) {
  for (const auto& entry : fs::directory_iterator(OMBSYSML_FIXTURES_DIR)) {
    if (entry.path().extension() != ".sysml") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string document = convert(text.str());
    Owned tree(json(document));
    ASSERT_NE(tree.node, nullptr);
    // The document is parsed and printed again by the library, so its key order, number forms and
    // spacing must all survive the round trip.
    EXPECT_EQ(byLibrary(tree.node), document);
  }
}

TEST(JsonText, Utf8AsTheGeneratorChecksIt) {
  const struct {
    const char* text;
    bool valid;
  } rows[] = {
      {"", true},          {"abc", true},        {"\xc3\xa9", true},     {"\xe2\x98\x83", true},
      {"\xf0\x9d\x84\x9e", true}, {"\xc3", false}, {"\xe2\x98", false}, {"\x80", false},
      {"\xff", false},     {"a\xc3(", false},
  };
  // In the last row c3 announces a second byte from 80 to bf, but the parenthesis is 28. Lengths
  // come from strlen, so no row can hold a zero byte.
  for (const auto& row : rows) {
    EXPECT_EQ(validUtf8(reinterpret_cast<const unsigned char*>(row.text), std::strlen(row.text)),
              row.valid)
        << row.text;
  }
}

}  // namespace
}  // namespace ombsysml::test
