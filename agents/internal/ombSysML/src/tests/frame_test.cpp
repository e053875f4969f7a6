// The parser frame: the entry rule, the error count, stored exceptions and
// the typed accessors of the contexts.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "test_support.h"

namespace ombsysml::test {
namespace {

TEST(Frame, EntryRule) {
  {
    auto doc = parse("");
    EXPECT_EQ(doc->syntaxErrors(), 0u);
    ASSERT_EQ(doc->root()->children.size(), 1u);  // the end of the input
    EXPECT_EQ(doc->root()->children[0]->getText(), "<EOF>");
  }
  // The entry rule reads to the end of the input: a token that cannot begin
  // a package element is a syntax error where it stands, and the elements
  // after it are read.
  struct Row {
    std::string text;
    size_t line, column;
    size_t elements;
  };
  for (const Row& row : std::vector<Row>{
           {"}", 1, 0, 0},
           {"{...", 1, 0, 0},
           {"package P; } package Q;", 1, 11, 2},
           {"part def A;\npart def B;\n}}}} garbage (((", 3, 0, 3},
           {"part def A; ) part def B;", 1, 12, 2},
       }) {
    SCOPED_TRACE(row.text);
    auto doc = parse(row.text);
    EXPECT_GE(doc->syntaxErrors(), 1u);
    EXPECT_FALSE(doc->stoppedEarly());
    EXPECT_EQ(doc->firstUnreadToken(), nullptr);
    EXPECT_TRUE(doc->fullPrediction());
    ASSERT_FALSE(doc->diagnostics().empty());
    EXPECT_EQ(doc->diagnostics()[0].line, row.line);
    EXPECT_EQ(doc->diagnostics()[0].column, row.column);
    EXPECT_GE(doc->root()->rulePackageBodyElement().size(), row.elements);
  }
  {
    auto doc = parse("package P");
    EXPECT_EQ(doc->syntaxErrors(), 1u);
    EXPECT_EQ(doc->root()->rulePackageBodyElement().size(), 1u);
    auto* body = find(*doc, "PackageBody");
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->exception, nullptr);
    ASSERT_EQ(doc->diagnostics().size(), 1u);
    EXPECT_EQ(doc->diagnostics()[0].line, 1u);
    EXPECT_EQ(doc->diagnostics()[0].column, 9u);
  }
}

TEST(Frame, TypedAccessors) {
  auto doc = parse("comment c about A, B /* text */");
  ASSERT_TRUE(accepted(*doc));
  auto* c = dynamic_cast<SysMLParser::RuleCommentContext*>(find(*doc, "Comment"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->ruleAnnotation().size(), 2u);
  ASSERT_NE(c->ruleAnnotation(1), nullptr);
  EXPECT_EQ(c->ruleAnnotation(1)->getText(), "B");
  EXPECT_EQ(c->ruleAnnotation(2), nullptr);
  ASSERT_NE(c->RULE_REGULAR_COMMENT(), nullptr);
  EXPECT_EQ(c->RULE_REGULAR_COMMENT()->getText(), "/* text */");
  ASSERT_NE(c->ruleIdentification(), nullptr);

  auto doc2 = parse("import A::'b c'::D;");
  auto* qn = dynamic_cast<SysMLParser::RuleQualifiedNameContext*>(find(*doc2, "QualifiedName"));
  ASSERT_NE(qn, nullptr);
  ASSERT_NE(qn->ruleQualification(), nullptr);
  EXPECT_EQ(qn->ruleQualification()->ruleName().size(), 2u);
  EXPECT_EQ(qn->ruleQualification()->ruleName(1)->RULE_UNRESTRICTED_NAME()->getText(), "'b c'");
  EXPECT_EQ(qn->ruleQualification()->ruleName(1)->RULE_ID(), nullptr);
  EXPECT_EQ(qn->ruleName()->getText(), "D");

  auto doc3 = parse("package A;");
  auto* single = dynamic_cast<SysMLParser::RuleQualifiedNameContext*>(find(*doc3, "QualifiedName"));
  EXPECT_EQ(single, nullptr);  // an identification, not a qualified name
  auto doc4 = parse("import A;");
  auto* plain = dynamic_cast<SysMLParser::RuleQualifiedNameContext*>(find(*doc4, "QualifiedName"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->ruleQualification(), nullptr);
}

// Texts read back from the input: the bytes of the (sanitised) text for
// any interval, with the runtime's bounds.
TEST(Frame, TextsOfIntervals) {
  const std::string name = "'h\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80'";  // 2, 3 and 4 bytes
  const std::string text = "package " + name + " { /* \xFF */ }";
  auto doc = parse(text);
  ASSERT_EQ(doc->syntaxErrors(), 0u);
  antlr4::CharStream* input = doc->root()->getStart()->getInputStream();
  ASSERT_NE(input, nullptr);
  const std::string sanitised = sanitizeUtf8(text);
  const ssize_t last = ssize_t(input->size()) - 1;
  const struct {
    ssize_t a, b;
    std::string expected;
  } rows[] = {
      {0, 6, "package"},
      {8, 13, name},
      {0, last, sanitised},
      {0, last + 100, sanitised},  // the end is the input's
      {3, 2, ""},
      {last + 1, last + 3, ""},
      {-1, 3, ""},
      {2, -1, ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(input->getText(antlr4::misc::Interval(row.a, row.b)), row.expected)
        << row.a << ".." << row.b;
  // A token's text is its interval's.
  auto* package = doc->root()->getStart();
  EXPECT_EQ(package->getText(), "package");
}

TEST(Frame, RecoveryKeepsParsing) {
  // The error inside the first part does not stop the second one.
  auto doc = parse("part def A { part x : ; }\npart def B;");
  EXPECT_GE(doc->syntaxErrors(), 1u);
  EXPECT_EQ(count(*doc, "PartDefinition"), 2u);
  EXPECT_EQ(doc->diagnostics()[0].line, 1u);
}

TEST(Frame, ParsersShareTheirTablesAcrossThreads) {
  const std::string text = "package P { part def A { attribute m : Real = 1 + 2; } }";
  std::vector<std::thread> threads;
  std::atomic<int> good{0};
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&] {
      for (int k = 0; k < 20; ++k) {
        Document doc(text);
        if (accepted(doc)) ++good;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(good.load(), 80);
}

}  // namespace
}  // namespace ombsysml::test
