// The documents of the fixtures (tests/fixtures/*.sysml) against their
// expected texts (*.json beside them), random identifiers numbered in order
// of appearance (the name-based identifiers of library elements are
// compared as they are).  OMBSYSML_UPDATE_GOLDEN=1 rewrites the expected
// texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "converter_support.h"
#include "ombsysml.h"

namespace ombsysml::test {
namespace {

namespace fs = std::filesystem;
using namespace SysMLUtils;

// Runs the converter over the fixture models and holds its output to stored texts. The sorted list
// from fixtures() drives the main test: each model is converted, its document parsed back to check
// the order of its keys, then its identifiers are normalised and the text is either compared with
// the stored one or written in its place. The other tests cover repeated conversions, which must
// agree once normalised, and texts with syntax errors, which must give no document.
std::vector<fs::path> fixtures() {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(OMBSYSML_FIXTURES_DIR)) {
    if (entry.path().extension() == ".sysml") out.push_back(entry.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Golden, FixturesGiveTheirDocuments) {
  // Only the presence of the variable counts, so setting it to 0 also rewrites the texts.
  const bool update = std::getenv("OMBSYSML_UPDATE_GOLDEN") != nullptr;
  const auto all = fixtures();
  // A wrong or nearly empty directory fails here; otherwise the loop would pass with little or
  // nothing compared.
  ASSERT_GE(all.size(), 4u);
  for (const fs::path& fixture : all) {
    SCOPED_TRACE(fixture.filename().string());
    const std::string document = convert(readFile(fixture));
    ASSERT_FALSE(document.empty());
    // The document loads back, with its keys in their order.
    Owned tree(json(document));
    ASSERT_NE(tree.node, nullptr);
    // The length is asserted before the keys are read by index, so a shorter map ends the test
    // instead of being read past its end.
    ASSERT_EQ(tree.node->u.object.len, 3u);
    EXPECT_STREQ(tree.node->u.object.keys[0], "extensions");
    EXPECT_STREQ(tree.node->u.object.keys[1], "library");
    EXPECT_STREQ(tree.node->u.object.keys[2], "systemViews");
    const omb_json_node_t* library = member(tree.node, "library");
    const char* keys[] = {"classes", "snippets", "requirements", "scripts", "detailedTypes"};
    ASSERT_EQ(library->u.object.len, 5u);
    for (size_t i = 0; i < 5; ++i)
      EXPECT_STREQ(library->u.object.keys[i], keys[i]);
    ASSERT_EQ(jsonArrayNode_count(member(tree.node, "systemViews")), 1u);

    const std::string normalised = normaliseUuids(document, true);
    fs::path expected = fixture;
    expected.replace_extension(".json");
    if (update) {
      // Binary mode keeps the line ends as they are, so the text read back later has the same
      // bytes. The temporary stream closes at the end of this statement.
      std::ofstream(expected, std::ios::binary) << normalised;
      continue;
    }
    ASSERT_TRUE(fs::exists(expected))
        << "no " << expected << " (run with OMBSYSML_UPDATE_GOLDEN=1)";
    EXPECT_EQ(normalised, readFile(expected));
  }
}

TEST(Golden, ConversionsAreRepeatableAndVerboseChangesNothing) {
  const std::string text = readFile(fs::path(OMBSYSML_FIXTURES_DIR) / "definitions.sysml");
  std::string out1, out2;
  const std::string first = convert(text, &out1);
  const std::string second = convert(text, &out2);
  // Shows that the normalising below does real work: were the two texts equal already, comparing
  // them normalised would prove nothing.
  EXPECT_NE(first, second);  // random identifiers
  EXPECT_EQ(normaliseUuids(first), normaliseUuids(second));
  EXPECT_EQ(normaliseUuids(out1), normaliseUuids(out2));

  // The flag is accepted and ignored.
  for (bool verbose : {false, true}) {
    bool converted = false;
    std::ostringstream captured;
    std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
    char* result = ombsysml_convert_content_to_arbelo_json(text.c_str(), &converted, verbose);
    // The buffer goes back before the first assertion. A failed ASSERT leaves the test at once,
    // and std::cout would then keep pointing into the destroyed local stream.
    std::cout.rdbuf(saved);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(converted);
    EXPECT_EQ(normaliseUuids(result), normaliseUuids(first));
    EXPECT_EQ(normaliseUuids(captured.str()), normaliseUuids(out1));
    std::free(result);
  }

  // The core reads any character stream: the runtime's own gives the same document.
  antlr4::ANTLRInputStream runtimeStream(text);
  bool converted = false;
  std::ostringstream captured;
  std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
  char* result = _ombsysml_convert_to_arbelo_json(&runtimeStream, nullptr, &converted, true);
  std::cout.rdbuf(saved);
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(converted);
  EXPECT_EQ(normaliseUuids(result), normaliseUuids(first));
  std::free(result);
}

TEST(Golden, TextsWithSyntaxErrorsAreRefused) {
  for (const char* text : {"package P {", "part def A; }}}} garbage (((", "{...", "part def;;"}) {
    SCOPED_TRACE(text);
    // Starts as true, so that the false expected below can only come from the call.
    bool converted = true;
    testing::internal::CaptureStderr();
    char* result = ombsysml_convert_content_to_arbelo_json(text, &converted, true);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, nullptr);
    EXPECT_FALSE(converted);
    EXPECT_NE(err.find("line 1:"), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace ombsysml::test
