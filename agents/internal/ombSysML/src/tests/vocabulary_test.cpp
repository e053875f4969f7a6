// Token numbers, names and rule indices of the generated lexer and parser.
#include <gtest/gtest.h>

#include "SysMLBaseVisitor.h"
#include "grammar_tables.h"
#include "test_support.h"

namespace ombsysml::test {
namespace {

TEST(Vocabulary, LiteralTokensHaveTheirNumbersAndTexts) {
  Document doc("");
  const auto& vocab = doc.parser().getVocabulary();
  ASSERT_EQ(vocab.getMaxTokenType(), 176u);
  for (size_t type = 1; type <= 167; ++type) {
    SCOPED_TRACE(type);
    const std::string text(kLiteralTokens[type - 1]);
    EXPECT_EQ(vocab.getLiteralName(type), "'" + text + "'");
    EXPECT_EQ(vocab.getSymbolicName(type), "");
    // The lexer yields exactly this token for exactly this text.
    Document one(text);
    one.tokens().fill();
    ASSERT_GE(one.tokens().size(), 2u);
    EXPECT_EQ(one.tokens().get(0)->getType(), type);
    EXPECT_EQ(one.tokens().get(1)->getType(), antlr4::Token::EOF);
  }
}

TEST(Vocabulary, NamedTokensFollowTheLiterals) {
  const std::vector<std::pair<size_t, std::string>> named = {
      {SysMLLexer::RULE_DECIMAL_VALUE, "RULE_DECIMAL_VALUE"},
      {SysMLLexer::RULE_EXP_VALUE, "RULE_EXP_VALUE"},
      {SysMLLexer::RULE_ID, "RULE_ID"},
      {SysMLLexer::RULE_UNRESTRICTED_NAME, "RULE_UNRESTRICTED_NAME"},
      {SysMLLexer::RULE_STRING_VALUE, "RULE_STRING_VALUE"},
      {SysMLLexer::RULE_REGULAR_COMMENT, "RULE_REGULAR_COMMENT"},
      {SysMLLexer::RULE_ML_NOTE, "RULE_ML_NOTE"},
      {SysMLLexer::RULE_SL_NOTE, "RULE_SL_NOTE"},
      {SysMLLexer::RULE_WS, "RULE_WS"},
  };
  Document doc("");
  const auto& vocab = doc.parser().getVocabulary();
  for (size_t i = 0; i < named.size(); ++i) {
    EXPECT_EQ(named[i].first, 168 + i);
    EXPECT_EQ(vocab.getSymbolicName(named[i].first), named[i].second);
    EXPECT_EQ(vocab.getLiteralName(named[i].first), "");
    EXPECT_EQ(vocab.getDisplayName(named[i].first), named[i].second);
  }
  EXPECT_EQ(vocab.getDisplayName(45), "'['");
  EXPECT_EQ(SysMLParser::T__0, 1u);
  EXPECT_EQ(SysMLParser::T__166, 167u);
}

TEST(Vocabulary, LexerTables) {
  Document doc("");
  SysMLLexer& lexer = doc.lexer();
  const auto& rules = lexer.getRuleNames();
  ASSERT_EQ(rules.size(), 176u);
  for (size_t i = 0; i < 167; ++i) EXPECT_EQ(rules[i], "T__" + std::to_string(i));
  EXPECT_EQ(rules[167], "RULE_DECIMAL_VALUE");
  EXPECT_EQ(rules[175], "RULE_WS");
  EXPECT_EQ(lexer.getChannelNames(), (std::vector<std::string>{"DEFAULT_TOKEN_CHANNEL", "HIDDEN"}));
  EXPECT_EQ(lexer.getModeNames(), (std::vector<std::string>{"DEFAULT_MODE"}));
  EXPECT_EQ(lexer.getGrammarFileName(), "SysML.g4");
}

TEST(Vocabulary, RuleNamesInIndexOrder) {
  Document doc("");
  const auto& names = doc.parser().getRuleNames();
  ASSERT_EQ(names.size(), kRuleNames.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], kRuleNames[i]) << "rule " << i;
  EXPECT_EQ(doc.parser().getGrammarFileName(), "SysML.g4");
  // The transition network: one start state per rule and the grammar's
  // decisions in the numbering that the rule methods use.
  const antlr4::atn::ATN& atn = doc.parser().getATN();
  EXPECT_EQ(atn.ruleToStartState.size(), 520u);
  EXPECT_EQ(atn.getNumberOfDecisions(), 362u);
  EXPECT_EQ(atn.maxTokenType, 176u);
}

TEST(Vocabulary, SerializedNetworksAndInitialize) {
  // The tables exist before any lexer or parser: initialize() has nothing
  // left to build, and may be called any time.
  SysMLLexer::initialize();
  SysMLParser::initialize();
  Document doc("");
  // Asked through the runtime's interface, as its tools do; the parser's is
  // the network of version 3 the 4.7.2 tool writes.
  const antlr4::Recognizer& parser = doc.parser();
  const antlr4::Recognizer& lexer = doc.lexer();
  const std::vector<uint16_t> network = parser.getSerializedATN();
  ASSERT_EQ(network.size(), 33301u);
  EXPECT_EQ(network[0], 3u);
  EXPECT_FALSE(lexer.getSerializedATN().empty());
  EXPECT_EQ(lexer.getSerializedATN()[0], 3u);
  // The same network as the one the parser runs on.
  antlr4::atn::ATNDeserializer deserializer;
  const antlr4::atn::ATN again = deserializer.deserialize(network);
  EXPECT_EQ(again.states.size(), doc.parser().getATN().states.size());
  EXPECT_EQ(again.states.size(), 3979u);
  EXPECT_EQ(again.getNumberOfDecisions(), 362u);
}

TEST(Vocabulary, ContextsReportTheirRuleIndex) {
  auto doc = parse("package P { part def A; }");
  EXPECT_EQ(doc->root()->getRuleIndex(), 0u);
  auto* name = find(*doc, "Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getRuleIndex(), 507u);
  EXPECT_NE(dynamic_cast<SysMLParser::RuleNameContext*>(name), nullptr);
  auto* partDef = find(*doc, "PartDefinition");
  ASSERT_NE(partDef, nullptr);
  EXPECT_EQ(partDef->getRuleIndex(), 146u);
  SysMLParser::RuleRequirementVerificationKindContext ctx(nullptr, 0);
  EXPECT_EQ(ctx.getRuleIndex(), 519u);
}

// Counts the visit operations reached, by rule.
class CountingVisitor : public SysMLBaseVisitor {
 public:
  size_t names = 0;
  size_t parts = 0;
  antlrcpp::Any visitRuleName(SysMLParser::RuleNameContext* ctx) override {
    ++names;
    return visitChildren(ctx);
  }
  antlrcpp::Any visitRulePartUsage(SysMLParser::RulePartUsageContext* ctx) override {
    ++parts;
    return visitChildren(ctx);
  }
};

class PlainVisitor : public antlr4::tree::AbstractParseTreeVisitor {
 public:
  size_t terminals = 0;
  antlrcpp::Any visitTerminal(antlr4::tree::TerminalNode*) override {
    ++terminals;
    return nullptr;
  }
};

TEST(Vocabulary, AcceptDispatchesToTheRulesVisitOperation) {
  auto doc = parse("package P { part a : A; part b; }");
  ASSERT_TRUE(accepted(*doc));
  CountingVisitor v;
  doc->root()->accept(&v);
  EXPECT_EQ(v.names, 4u);  // P, a, A, b
  EXPECT_EQ(v.parts, 2u);
  // A visitor that is no SysMLVisitor visits the children.
  PlainVisitor plain;
  doc->root()->accept(&plain);
  EXPECT_EQ(plain.terminals, 13u);  // the end of the input included
}

}  // namespace
}  // namespace ombsysml::test
