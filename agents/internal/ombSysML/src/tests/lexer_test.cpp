// The lexer: longest match, keyword priority, the named tokens, skipped notes
// and whitespace, and the handling of characters that start no token.
#include <gtest/gtest.h>

#include "test_support.h"

namespace ombsysml::test {
namespace {

// Token types and texts of a text, as "type:text" separated by blanks, EOF
// left out.
std::string lex(const std::string& text, size_t* errors = nullptr) {
  Document doc(text);
  // Fetches every token up to the end of the input, so the list does not depend on how far
  // anything else has read.
  doc.tokens().fill();
  std::string out;
  for (antlr4::Token* t : doc.tokens().getTokens()) {
    if (t->getType() == antlr4::Token::EOF) break;
    if (!out.empty()) out += ' ';
    out += std::to_string(t->getType()) + ":" + t->getText();
  }
  // Read after fill(), so the count covers errors anywhere in the text.
  if (errors) *errors = doc.lexerErrors();
  return out;
}

TEST(Lexer, TokensOfTexts) {
  struct Row {
    std::string text;
    std::string tokens;
  };
  const std::vector<Row> rows = {
      {"package P;", "25:package 170:P 3:;"},
      {"packageP", "170:packageP"},
      {"parts Part part1 part", "170:parts 170:Part 170:part1 62:part"},
      {"'package'", "171:'package'"},
      {"''", "171:''"},
      {"'my name'", "171:'my name'"},
      {R"("a\nb")", R"(172:"a\nb")"},
      {"\"line\nbreak\"", "172:\"line\nbreak\""},
      {"\"\"", "172:\"\""},
      {"2e10 3E-5 4e+2", "169:2e10 169:3E-5 169:4e+2"},
      {"1.5", "168:1 76:. 168:5"},
      {"1..2", "168:1 46:.. 168:2"},
      {"1e", "168:1 170:e"},
      {"-3", "150:- 168:3"},
      {"a::>b", "170:a 43:::> 170:b"},
      {"a::*", "170:a 31::: 33:*"},
      {"a::**", "170:a 31::: 32:**"},
      {":>> :> : === == !== != -> - ** * ?? ? @@ @ .. .? . <= <",
       "21::>> 35::> 39:: 140:=== 138:== 141:!== 139:!= 89:-> 150:- 32:** 33:* 131:?? 130:? 144:@@ 17:@ "
       "46:.. 90:.? 76:. 147:<= 1:<"},
      {"// note\npart", "62:part"},
      {"//* note\n still note */ part", "62:part"},
      {"//* closed */ part x;\nitem", "61:item"},
      {"/* comment */ part", "173:/* comment */ 62:part"},
      {"/* no close", "151:/ 33:* 170:no 170:close"},
      {"//* no close\npart", "62:part"},
      {"\t\r\n part \n", "62:part"},
      {"_x9 X_1", "170:_x9 170:X_1"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    size_t errors = 0;
    EXPECT_EQ(lex(r.text, &errors), r.tokens);
    // Dropped characters leave no trace in the token list, so only this count would show one.
    EXPECT_EQ(errors, 0u);
  }
}

TEST(Lexer, UnrecognisedCharactersAreReportedAndDropped) {
  struct Row {
    std::string text;
    std::string tokens;
    size_t errors;
  };
  // Errors count characters, not bytes: "\xC3\xA9t\xC3\xA9" has four bytes outside ASCII but two
  // errors. A string or name left open is a single error that takes the rest of the text with it.
  const std::vector<Row> rows = {
      {"a $ b", "170:a 170:b", 1},
      {"a\fb", "170:a 170:b", 1},
      {"a ! b", "170:a 170:b", 1},
      {"a ` b", "170:a 170:b", 1},
      {"\xC3\xA9t\xC3\xA9", "170:t", 2},             // non-ASCII letters
      {"\"open string", "", 1},                       // left open to the end
      {"'open name", "", 1},
      {R"("bad \q escape" x)", "170:escape", 2},  // up to the bad escape, then "\" x" left open
      {"a \xFF\xFE b", "170:a 170:b", 2},             // invalid UTF-8 reads as U+FFFD
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    size_t errors = 0;
    EXPECT_EQ(lex(r.text, &errors), r.tokens);
    EXPECT_EQ(errors, r.errors);
  }
}

TEST(Lexer, ErrorsCarryLineAndColumnAndDoNotCountAsSyntaxErrors) {
  Document doc("package P {\n  part a; $ part b;\n}");
  EXPECT_EQ(doc.syntaxErrors(), 0u);
  ASSERT_EQ(doc.lexerErrors(), 1u);
  ASSERT_EQ(doc.diagnostics().size(), 1u);
  const Diagnostic& d = doc.diagnostics()[0];
  EXPECT_EQ(d.source, Diagnostic::Source::Lexer);
  EXPECT_EQ(d.line, 2u);
  // Lines count from 1 and columns from 0: two blanks, "part a;" and another blank put the "$" at
  // column 10.
  EXPECT_EQ(d.column, 10u);
  EXPECT_NE(d.message.find("token recognition error"), std::string::npos);
}

TEST(Lexer, CommentOnlyWhereACommentMayStand) {
  // A regular comment reaches the parser; a note is skipped.
  EXPECT_TRUE(accepted(*parse("part def P { part a /* no */ ; }")) == false);
  EXPECT_TRUE(accepted(*parse("part def P { part a // note\n ; }")));
  // The line note is the longer match here, so it also swallows "; }" and leaves the part and the
  // body unfinished.
  EXPECT_TRUE(accepted(*parse("part def P { part a //* note */ ; }\n")) == false);
}

// In these rows each byte of an invalid sequence becomes its own U+FFFD, so three surrogate bytes
// give three replacements, and valid sequences pass unchanged.
TEST(Lexer, Utf8Sanitising) {
  EXPECT_EQ(sanitizeUtf8("abc"), "abc");
  EXPECT_EQ(sanitizeUtf8("\xC3\xA9"), "\xC3\xA9");
  EXPECT_EQ(sanitizeUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // overlong
  EXPECT_EQ(sanitizeUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
  EXPECT_EQ(sanitizeUtf8("\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(sanitizeUtf8("\xE2\x82"), "\xEF\xBF\xBD\xEF\xBF\xBD");  // cut short
  // The explicit length keeps the zero byte; built from the bare literal, the string would end
  // after "a".
  EXPECT_EQ(sanitizeUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
}  // namespace ombsysml::test
