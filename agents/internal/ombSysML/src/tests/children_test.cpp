// The typed children of the generated rule contexts: picked by rule index,
// they must be exactly what a dynamic_cast of every child picks, on every
// node of real trees (the converter's fixtures).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "SysMLContextChildren.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using P = SysMLParser;

// The dynamic_cast over all children is the reference result, and both the list accessor and the
// indexed one must match it in content and order. The count added to seen lets the caller prove
// that the comparison was not made on empty lists throughout.
template <typename T>
void expectSameChildren(antlr4::ParserRuleContext* ctx, size_t& seen) {
  std::vector<T*> expected;
  for (antlr4::tree::ParseTree* child : ctx->children)
    if (auto* typed = dynamic_cast<T*>(child)) expected.push_back(typed);
  seen += expected.size();
  ASSERT_EQ(ombsysml::ruleChildren<T>(ctx), expected);
  // The loop runs one step past the last match on purpose, so that an index equal to the count
  // must give null.
  for (size_t i = 0; i <= expected.size(); ++i)
    ASSERT_EQ(ombsysml::ruleChild<T>(ctx, i), i < expected.size() ? expected[i] : nullptr);
}

// A failed ASSERT returns from the current function only, so the callers carry on after a mismatch
// and may report more of them.
void checkTree(antlr4::tree::ParseTree* node, size_t& seen) {
  auto* ctx = dynamic_cast<antlr4::ParserRuleContext*>(node);
  ASSERT_NE(ctx, nullptr);
  expectSameChildren<P::RuleNameContext>(ctx, seen);
  expectSameChildren<P::RuleQualifiedNameContext>(ctx, seen);
  expectSameChildren<P::RuleIdentificationContext>(ctx, seen);
  expectSameChildren<P::RulePackageBodyElementContext>(ctx, seen);
  expectSameChildren<P::RuleUsageContext>(ctx, seen);
  expectSameChildren<P::RuleFeatureDeclarationContext>(ctx, seen);
  expectSameChildren<P::RuleOwnedAnnotationContext>(ctx, seen);
  for (antlr4::tree::ParseTree* child : ctx->children) {
    auto* rule = dynamic_cast<antlr4::RuleContext*>(child);
    // For a terminal child the cast gives null, and asRuleContext must agree; such children are
    // then not descended into.
    ASSERT_EQ(ombsysml::asRuleContext(child), rule);
    if (rule != nullptr) checkTree(child, seen);
  }
}

TEST(RuleChildren, SameAsADynamicCastOnEveryNode) {
  size_t files = 0, seen = 0;
  for (const auto& entry : fs::directory_iterator(OMBSYSML_FIXTURES_DIR)) {
    if (entry.path().extension() != ".sysml") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    auto doc = ombsysml::test::parse(text.str());
    ASSERT_TRUE(ombsysml::test::accepted(*doc)) << entry.path();
    checkTree(doc->root(), seen);
    ++files;
  }
  // Without these two checks an empty fixtures directory would let the test pass with nothing
  // compared.
  EXPECT_GT(files, 0u);
  EXPECT_GT(seen, 0u);
  // The generated accessors go the same way.
  auto doc = ombsysml::test::parse("package <'p1'> Short { part def <'d1'> D; }\n");
  ASSERT_TRUE(ombsysml::test::accepted(*doc));
  auto* identification =
      static_cast<P::RuleIdentificationContext*>(ombsysml::test::find(*doc, "Identification"));
  ASSERT_NE(identification, nullptr);
  // Both the quoted short name and the plain name are RuleName children, in text order, so index 0
  // is 'p1' with its quotes, index 1 is Short and index 2 is past the end.
  ASSERT_EQ(identification->ruleName().size(), 2u);
  EXPECT_EQ(identification->ruleName(0)->getText(), "'p1'");
  EXPECT_EQ(identification->ruleName(1)->getText(), "Short");
  EXPECT_EQ(identification->ruleName(2), nullptr);
}

}  // namespace
