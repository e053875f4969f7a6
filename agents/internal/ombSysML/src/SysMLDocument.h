// One parsed SysML v2 text: the input, the lexer, the token stream, the parser
// and its parse tree, kept together so that the tree stays valid as long as
// the document lives.
//
// The text may be anything: invalid UTF-8 is read as U+FFFD, runs of
// unterminated comments cannot make the lexer quadratic, and nesting deeper
// than the configured limit ends the parse with one syntax error instead of
// exhausting the stack.  Lexer and parser errors are collected with line and
// column; nothing is thrown.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SysMLLexer.h"
#include "SysMLParser.h"

namespace ombsysml {

namespace detail {
class TokenArena;
}

struct Diagnostic {
  enum class Source { Lexer, Parser };
  Source source = Source::Parser;
  size_t line = 0;    // 1-based
  size_t column = 0;  // 0-based, in code points
  std::string message;
};

struct ParseOptions {
  // Greatest number of rule invocations active at once.  Real models stay far
  // below; the parse ends with a syntax error when the input nests deeper.
  size_t maxRuleDepth = 8000;
  // Stack given to the thread that runs the parse (the depth limit above
  // needs about 16 MB; only the pages touched are used).
  size_t stackBytes = size_t(64) << 20;
  // Longest message text kept per diagnostic (token texts can be huge); 0
  // keeps each message whole.
  size_t maxMessageBytes = 240;
  // The parse stops after this many syntax errors, and lexing after this many
  // token recognition errors, with one more syntax error that says so; the
  // input is rejected either way, and garbage cannot cost unbounded time and
  // memory.  Failed recoveries that the parser does not report (one per token
  // on some garbage) are bounded at ten times maxSyntaxErrors.  0 means no
  // limit.
  size_t maxSyntaxErrors = 1000;
  size_t maxLexerErrors = 10000;
  // Diagnostics kept in diagnostics(); the counts go on beyond.
  size_t maxDiagnostics = 1000;
  // Size limits: the whole token list and parse tree stay in memory (about
  // 180 bytes per tree node), so a huge input is read up to these limits and
  // then rejected with one syntax error where it was cut.  The defaults admit
  // some 15 MB of ordinary model text and stay within about 4 GB.  0 = none.
  size_t maxTokens = 5000000;
  size_t maxRuleContexts = 20000000;
  // Also write each diagnostic to standard error ("line L:C message").
  bool echoToStderr = false;
  // Keep the parse tree.  Without it (a syntax check) the parse needs room
  // for the tokens and the open rules only; root() then has no children.
  bool buildTree = true;
  // Parse with the fast prediction (SLL) first, and with the full one (LL)
  // and error recovery only when that fails; both give the same tree for an
  // input without errors.  Off: the full prediction at once.
  bool fastPredictionFirst = true;
};

// Decodes UTF-8 leniently: every byte that does not start a well-formed
// sequence (overlong forms, surrogates and values above U+10FFFF included)
// becomes U+FFFD.  The result is well-formed UTF-8.
std::string sanitizeUtf8(std::string_view bytes);

// The input of the lexer: the code points of a text decoded leniently (see
// sanitizeUtf8), whose intervals are encoded back to UTF-8 from them.
class InputStream : public antlr4::ANTLRInputStream {
 public:
  explicit InputStream(std::string_view bytes);
  std::string getText(const antlr4::misc::Interval& interval) override;
  // Whether the text holds "*/", and the index (in code points) of the last
  // one's "*".
  bool hasCommentClose() const { return hasCommentClose_; }
  size_t lastCommentClose() const { return lastCommentClose_; }

 private:
  bool hasCommentClose_ = false;
  size_t lastCommentClose_ = 0;
};

class Document {
 public:
  explicit Document(std::string_view text, const ParseOptions& options = {});
  // Over the caller's stream, which must outlive the document (a stream of
  // another kind than InputStream is copied).
  explicit Document(antlr4::CharStream& input, const ParseOptions& options = {});
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Root of the parse tree; never null.
  SysMLParser::RuleRootNamespaceContext* root() const { return root_; }

  // Syntax errors counted by the parser, plus one for a limit of the options
  // that ended the parse.
  size_t syntaxErrors() const;
  // Token recognition errors of the lexer; they never count as syntax errors.
  size_t lexerErrors() const { return lexerErrors_; }
  const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }

  // True when the parse stopped before the end of the input (only at a limit
  // of the options: the entry rule reads to the end of the input, and a token
  // that cannot begin a package element is a syntax error).
  bool stoppedEarly() const;
  // The first token that the parse left unread, or null when it read all.
  antlr4::Token* firstUnreadToken() const;

  // How the parse went: the fast prediction (SLL) read the whole input
  // without error, or the full prediction (LL) with error recovery ran.
  bool fullPrediction() const { return fullPrediction_; }
  // Rule contexts made by the parse that was kept.
  size_t ruleContexts() const;

  bool depthLimitHit() const { return depthLimitHit_; }
  // True when an error limit of the options ended lexing or parsing early.
  bool errorLimitHit() const { return errorLimitHit_; }
  // True when a size limit of the options cut the input.
  bool sizeLimitHit() const { return sizeLimitHit_; }

  SysMLLexer& lexer() { return *lexer_; }
  antlr4::CommonTokenStream& tokens() { return *tokens_; }
  SysMLParser& parser() { return *parser_; }

 private:
  class Listener;
  void start(const ParseOptions& options);
  void run(const ParseOptions& options);

  std::unique_ptr<InputStream> ownedInput_;
  InputStream* input_ = nullptr;
  std::unique_ptr<detail::TokenArena> tokenArena_;
  std::unique_ptr<SysMLLexer> lexer_;
  std::unique_ptr<antlr4::CommonTokenStream> tokens_;
  std::unique_ptr<SysMLParser> parser_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<SysMLParser::RuleRootNamespaceContext> emptyRoot_;
  SysMLParser::RuleRootNamespaceContext* root_ = nullptr;
  std::vector<Diagnostic> diagnostics_;
  size_t lexerErrors_ = 0;
  size_t extraSyntaxErrors_ = 0;
  bool depthLimitHit_ = false;
  bool errorLimitHit_ = false;
  bool sizeLimitHit_ = false;
  bool lexerStopped_ = false;
  bool fullPrediction_ = false;
  bool buildTree_ = true;
};

// Writes the subtree of `tree` as one line of nested parentheses, rule names
// without their "rule" prefix and tokens by their text; iterative, so any
// depth is fine.
std::string treeToString(antlr4::tree::ParseTree* tree, const SysMLParser& parser);

}  // namespace ombsysml
