// Bad input of every kind ends in diagnostics with line and column, never in
// a crash, a hang or an exhausted stack.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "test_support.h"

namespace ombsysml::test {
namespace {

std::string repeat(const std::string& s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// The inputs nest through different rules: parentheses, part bodies, packages that are never
// closed, and a sign before each parenthesis. Each must reach the depth limit before the stack
// runs out.
TEST(Robustness, DeepNestingEndsWithOneSyntaxError) {
  const std::vector<std::string> texts = {
      "part def D { attribute x = " + repeat("(", 100000) + "a" + repeat(")", 100000) + "; }",
      "part def D { " + repeat("part a { ", 50000) + repeat("}", 50000) + " }",
      repeat("package P { ", 100000),
      "part def D { attribute x = " + repeat("-(", 50000) + "; }",
  };
  for (const std::string& text : texts) {
    auto doc = parse(text);
    EXPECT_TRUE(doc->depthLimitHit());
    EXPECT_GE(doc->syntaxErrors(), 1u);
    ASSERT_FALSE(doc->diagnostics().empty());
    // The depth message has to be the last one, which shows that nothing more is reported once the
    // limit is hit.
    EXPECT_NE(doc->diagnostics().back().message.find("nested too deeply"), std::string::npos);
    // The texts hold no line breaks, so the line is 1, and the column must lie past the start
    // because the limit is met only after some nesting.
    EXPECT_EQ(doc->diagnostics().back().line, 1u);
    EXPECT_GT(doc->diagnostics().back().column, 0u);
  }
  // Nesting that real models use stays well inside the limit.
  auto fine = parse("part def D { attribute x = " + repeat("(", 200) + "a" + repeat(")", 200) + "; }");
  EXPECT_TRUE(accepted(*fine));
  EXPECT_FALSE(fine->depthLimitHit());
}

TEST(Robustness, UnterminatedCommentsStayLinear) {
  const auto start = std::chrono::steady_clock::now();
  {
    auto doc = parse(repeat("/* ", 100000));
    EXPECT_EQ(doc->lexerErrors(), 0u);  // "/" and "*" tokens, each out of place
    EXPECT_GE(doc->syntaxErrors(), 1u);
  }
  {
    auto doc = parse(repeat("//* note\n", 100000) + "part def P;");
    EXPECT_TRUE(accepted(*doc));
  }
  {
    // A late "*/" still closes the first opener: one comment, then the part.
    auto doc = parse(repeat("/* ", 1000) + "*/ part def P;");
    EXPECT_TRUE(accepted(*doc));
    EXPECT_EQ(count(*doc, "Comment"), 1u);
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count(), 20);
}

TEST(Robustness, UnterminatedStringsAndLongMessages) {
  auto doc = parse("part def P { attribute a = \"" + repeat("x", 1000000));
  EXPECT_EQ(doc->lexerErrors(), 1u);
  EXPECT_GE(doc->syntaxErrors(), 1u);
  // The open string is a million characters long, so a message that quotes the offending text has
  // to shorten it.
  for (const Diagnostic& d : doc->diagnostics()) EXPECT_LE(d.message.size(), 260u);
  // Each \' is an escaped quote and does not close the name, so the whole tail is one error rather
  // than 100000.
  auto name = parse("part def P { part '" + repeat("\\'", 100000));
  EXPECT_EQ(name->lexerErrors(), 1u);
}

TEST(Robustness, BinaryGarbage) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 5; ++round) {
    std::string bytes(100000, '\0');
    // The cast keeps the low eight bits, so zero bytes, control characters and invalid UTF-8 all
    // turn up.
    for (char& c : bytes) c = static_cast<char>(rng());
    auto doc = parse(bytes);
    // Even garbage yields a tree, so callers can walk from the root without a null check.
    EXPECT_NE(doc->root(), nullptr);
    for (const Diagnostic& d : doc->diagnostics()) EXPECT_GE(d.line, 1u);
  }
  // Garbage inside an otherwise valid text is reported where it stands.
  auto doc = parse("package P {\n part a;\n part \x01\x02 b;\n}");
  ASSERT_FALSE(doc->diagnostics().empty());
  EXPECT_EQ(doc->diagnostics()[0].line, 3u);
}

TEST(Robustness, ErrorLimitsBoundTimeAndMemory) {
  {
    auto doc = parse(repeat("$", 50000));
    // Counting stops at 10000 although the text has 50000 bad characters, and far fewer
    // diagnostics are stored than errors counted.
    EXPECT_EQ(doc->lexerErrors(), 10000u);
    EXPECT_EQ(doc->syntaxErrors(), 1u);
    EXPECT_TRUE(doc->errorLimitHit());
    EXPECT_LE(doc->diagnostics().size(), 1001u);
    EXPECT_NE(doc->diagnostics().back().message.find("too many unrecognised characters"), std::string::npos);
  }
  {
    auto doc = parse("part def D { " + repeat("x ", 5000) + "}");
    // 1000 ordinary errors plus the closing "too many syntax errors" entry, which is counted and
    // stored like the rest.
    EXPECT_EQ(doc->syntaxErrors(), 1001u);
    EXPECT_TRUE(doc->errorLimitHit());
    EXPECT_EQ(doc->diagnostics().size(), 1001u);
    EXPECT_NE(doc->diagnostics().back().message.find("too many syntax errors"), std::string::npos);
  }
  {
    // One reported error, then a failed recovery per token.
    auto doc = parse("part def D { " + repeat("part ", 20000) + "}");
    EXPECT_TRUE(doc->errorLimitHit());
    // The parser stays silent while it is recovering, so the error count alone would never reach
    // its limit. Failed recoveries have their own limit, and its message is the second error.
    EXPECT_EQ(doc->syntaxErrors(), 2u);
    EXPECT_NE(doc->diagnostics().back().message.find("too many failed recoveries"), std::string::npos);
  }
  {
    ParseOptions unlimited;
    // Zero switches the limit off, so the 1500 stray names can pass the default stop at 1001.
    unlimited.maxSyntaxErrors = 0;
    Document doc("part def D { " + repeat("x ", 1500) + "}", unlimited);
    EXPECT_GT(doc.syntaxErrors(), 1001u);
    EXPECT_FALSE(doc.errorLimitHit());
  }
}

TEST(Robustness, SizeLimitsCutTheInputWithOneError) {
  const std::string text = "part def D { attribute a = " + repeat("a + ", 2000) + "a; }";
  {
    ParseOptions options;
    options.maxTokens = 100;
    Document doc(text, options);
    EXPECT_TRUE(doc.sizeLimitHit());
    EXPECT_GE(doc.syntaxErrors(), 1u);
    bool said = false;
    // The text has over 4000 tokens, so 100 cuts it inside the expression. The message is looked
    // for at any position, since the cut may bring other errors with it.
    for (const Diagnostic& d : doc.diagnostics()) said |= d.message.find("input too large") != std::string::npos;
    EXPECT_TRUE(said);
  }
  {
    ParseOptions options;
    options.maxRuleContexts = 500;
    Document doc(text, options);
    EXPECT_TRUE(doc.sizeLimitHit());
    // Unlike the token limit, this one must leave exactly one error, its own.
    EXPECT_EQ(doc.syntaxErrors(), 1u);
    EXPECT_NE(doc.diagnostics().back().message.find("parse-tree nodes"), std::string::npos);
  }
  // The same text passes under the default limits, so the failures above come from the options
  // alone.
  EXPECT_TRUE(accepted(Document(text)));
}

TEST(Robustness, LargeModel) {
  // One package mixing many kinds of definition and usage. It ends with a line break, so copies
  // can be joined directly.
  const std::string unit =
      "package P {\n"
      "  import ISQ::*;\n"
      "  part def Vehicle :> Base {\n"
      "    attribute mass : Real [0..*] ordered nonunique = 1.5 * (2 + x.y) ** 2;\n"
      "    part engine : Engine { port p : ~FuelPort; }\n"
      "    perform action drive;\n"
      "    connect a.b to c.d;\n"
      "  }\n"
      "  action def A { first start; then action x; accept s : Sig via p; send y to q;\n"
      "    if a > 1 { } else { } decide; if x then done; else other; }\n"
      "  state def S { entry; then off; state off; state on; transition first off accept Sig then on; }\n"
      "  requirement def R { subject v : Vehicle; require constraint { mass <= 100 } }\n"
      "  calc def C { in x : Real; return r : Real; x * 2 + (3 ** 2) }\n"
      "}\n";
  auto doc = parse(repeat(unit, 300));
  EXPECT_TRUE(accepted(*doc));
  // Each copy adds one top-level package, and all 300 share the name P: repeated names are no
  // syntax error.
  EXPECT_EQ(doc->root()->rulePackageBodyElement().size(), 300u);
}

}  // namespace
}  // namespace ombsysml::test
