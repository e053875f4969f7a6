#include "SysMLDocument.h"

#include <pthread.h>

#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <unordered_map>
#include <iostream>
#include <mutex>
#include <new>
#include <utility>

namespace ombsysml {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Lexer DFA cache and prediction-context cache of the guarded lexers, shared
// by every document of the process like the generated lexer's own tables.
struct LexerTables {
  std::vector<antlr4::dfa::DFA> decisionToDFA;
  antlr4::atn::PredictionContextCache contextCache;
};

LexerTables& lexerTables(const antlr4::atn::ATN& atn) {
  static LexerTables* tables = [&atn] {
    auto* t = new LexerTables;
    for (size_t i = 0; i < atn.getNumberOfDecisions(); ++i) {
      t->decisionToDFA.emplace_back(atn.getDecisionState(i), i);
    }
    return t;
  }();
  return *tables;
}

// The lexer's simulator with one shortcut.  A "/*" or "//*" that no later
// "*/" closes makes the simulator read to the end of the input before it
// settles for the shorter token ("/" or a line note); a run of such openers
// would make lexing quadratic.  Where no "*/" follows, the simulator's result
// is known beforehand and is produced directly, with the same token types,
// positions and skip action.
class GuardedLexerSimulator : public antlr4::atn::LexerATNSimulator {
 public:
  GuardedLexerSimulator(antlr4::Lexer* lexer, const antlr4::atn::ATN& atn, LexerTables& tables,
                        bool hasClose, size_t lastClose)
      : LexerATNSimulator(lexer, atn, tables.decisionToDFA, tables.contextCache),
        lexer_(lexer),
        hasClose_(hasClose),
        lastClose_(lastClose) {}

  size_t match(antlr4::CharStream* input, size_t mode) override {
    if (input->LA(1) == '/') {
      const size_t start = input->index();
      if (input->LA(2) == '*' && !closedFrom(start + 2)) {
        _startIndex = start;
        consume(input);
        return SysMLLexer::T__150;  // '/'
      }
      if (input->LA(2) == '/' && input->LA(3) == '*' && !closedFrom(start + 3)) {
        _startIndex = start;
        while (input->LA(1) != antlr4::Token::EOF && input->LA(1) != '\n' && input->LA(1) != '\r') {
          consume(input);
        }
        if (input->LA(1) == '\n') {
          consume(input);
        } else if (input->LA(1) == '\r' && input->LA(2) == '\n') {
          consume(input);
          consume(input);
        }
        lexer_->skip();
        return SysMLLexer::RULE_SL_NOTE;
      }
    }
    return LexerATNSimulator::match(input, mode);
  }

 private:
  bool closedFrom(size_t index) const { return hasClose_ && lastClose_ >= index; }

  antlr4::Lexer* lexer_;
  bool hasClose_;
  size_t lastClose_;
};

}  // namespace

namespace detail {

// The origin shared by every compact token of a document.
struct TokenOrigin {
  antlr4::TokenSource* source = nullptr;
  antlr4::CharStream* input = nullptr;
};

}  // namespace detail

namespace {

using detail::TokenOrigin;

// A token of the lexer in a third of the room of the runtime's CommonToken,
// laid out in the document's token arena.  The token stream deletes its
// tokens: the destructor runs, the room stays with the arena.
class CompactToken final : public antlr4::WritableToken {
 public:
  CompactToken(const TokenOrigin* origin, size_t type, size_t channel, size_t start, size_t stop,
               size_t line, size_t column)
      : origin_(origin),
        type_(static_cast<uint32_t>(type)),
        channel_(static_cast<uint32_t>(channel)),
        start_(static_cast<uint32_t>(start)),
        stop_(static_cast<uint32_t>(stop)),
        line_(static_cast<uint32_t>(line)),
        column_(static_cast<uint32_t>(column)) {}
  ~CompactToken() override { delete text_; }

  static void operator delete(void*) {}

  std::string getText() const override {
    if (text_ != nullptr) return *text_;
    antlr4::CharStream* input = origin_->input;
    if (input == nullptr) return "";
    const size_t n = input->size();
    if (start_ < n && stop_ < n)
      return input->getText(antlr4::misc::Interval(size_t(start_), size_t(stop_)));
    return "<EOF>";
  }
  size_t getType() const override { return type_; }
  size_t getLine() const override { return line_; }
  size_t getCharPositionInLine() const override { return column_; }
  size_t getChannel() const override { return channel_; }
  size_t getTokenIndex() const override {
    return index_ == kNoIndex ? INVALID_INDEX : size_t(index_);
  }
  size_t getStartIndex() const override { return start_; }
  size_t getStopIndex() const override { return stop_; }
  antlr4::TokenSource* getTokenSource() const override { return origin_->source; }
  antlr4::CharStream* getInputStream() const override { return origin_->input; }
  std::string toString() const override {
    std::string text = getText();
    for (auto [from, to] : {std::pair<const char*, const char*>{"\n", "\\n"}})
      (void)from, (void)to;
    std::string shown;
    for (char c : text) {
      if (c == '\n')
        shown += "\\n";
      else if (c == '\r')
        shown += "\\r";
      else if (c == '\t')
        shown += "\\t";
      else
        shown += c;
    }
    return "[@" + std::to_string(getTokenIndex() == INVALID_INDEX ? -1 : long(index_)) + "," +
           std::to_string(start_) + ":" + std::to_string(stop_) + "='" + shown + "',<" +
           std::to_string(type_) + ">" +
           (channel_ > 0 ? ",channel=" + std::to_string(channel_) : std::string()) + "," +
           std::to_string(line_) + ":" + std::to_string(column_) + "]";
  }

  void setText(const std::string& text) override {
    delete text_;
    text_ = new std::string(text);
  }
  void setType(size_t type) override { type_ = static_cast<uint32_t>(type); }
  void setLine(size_t line) override { line_ = static_cast<uint32_t>(line); }
  void setCharPositionInLine(size_t column) override { column_ = static_cast<uint32_t>(column); }
  void setChannel(size_t channel) override { channel_ = static_cast<uint32_t>(channel); }
  void setTokenIndex(size_t index) override { index_ = static_cast<uint32_t>(index); }

  // Every field fits in 32 bits while the input has fewer characters than this.
  static constexpr size_t kMaxInput = 0xFFFFFFF0u;

 private:
  static constexpr uint32_t kNoIndex = 0xFFFFFFFFu;
  const TokenOrigin* origin_;
  std::string* text_ = nullptr;
  uint32_t type_;
  uint32_t channel_;
  uint32_t start_;
  uint32_t stop_;
  uint32_t line_;
  uint32_t column_;
  uint32_t index_ = kNoIndex;
};

}  // namespace

// Room for the compact tokens of one document, freed with it.
class detail::TokenArena {
 public:
  void* allocate(size_t size) {
    size = (size + 7) & ~size_t(7);
    if (top_ == nullptr || top_ + size > end_) {
      top_ = blocks_.at(blocks_.size());
      end_ = top_ + Blocks::kBytes;
    }
    void* at = top_;
    top_ += size;
    return at;
  }
  TokenOrigin origin;

 private:
  Blocks blocks_;
  char* top_ = nullptr;
  char* end_ = nullptr;
};

namespace {

using detail::TokenArena;

class GuardedLexer : public SysMLLexer {
 public:
  GuardedLexer(antlr4::CharStream* input, bool hasClose, size_t lastClose, bool* stop,
               size_t maxTokens, TokenArena* arena)
      : SysMLLexer(input), stop_(stop), maxTokens_(maxTokens), arena_(arena) {
    delete _interpreter;
    _interpreter =
        new GuardedLexerSimulator(this, getATN(), lexerTables(getATN()), hasClose, lastClose);
  }

  // Tokens of the grammar's rules are compact tokens in the document's arena.
  // The end of the input, a text set by an action (there is none in the
  // grammar) and an input too large for the compact fields keep the
  // runtime's tokens.
  antlr4::Token* emit() override {
    if (type == antlr4::Token::EOF || getCharIndex() <= tokenStartCharIndex || !_text.empty() ||
        _input->size() >= CompactToken::kMaxInput) {
      return SysMLLexer::emit();
    }
    void* room = arena_->allocate(sizeof(CompactToken));
    std::unique_ptr<antlr4::Token> t(
        new (room) CompactToken(&arena_->origin, type, channel, tokenStartCharIndex,
                                getCharIndex() - 1, tokenStartLine, tokenStartCharPositionInLine));
    SysMLLexer::emit(std::move(t));
    return token.get();
  }

  // Once told to stop, the input ends here.
  std::unique_ptr<antlr4::Token> nextToken() override {
    if (!*stop_ && maxTokens_ != 0 && ++count_ > maxTokens_) {
      *stop_ = true;
      cutLine_ = getLine();
      cutColumn_ = getCharPositionInLine();
      cut_ = true;
    }
    if (*stop_) {
      hitEOF = true;
      emitEOF();
      return std::move(token);
    }
    return SysMLLexer::nextToken();
  }

  bool cut() const { return cut_; }
  size_t cutLine() const { return cutLine_; }
  size_t cutColumn() const { return cutColumn_; }

 private:
  bool* stop_;
  size_t maxTokens_;
  TokenArena* arena_;
  size_t count_ = 0;
  bool cut_ = false;
  size_t cutLine_ = 0;
  size_t cutColumn_ = 0;
};

// The runtime's LL(1) look-ahead (ATN::nextTokens, used by the default error
// strategy's sync before every decision and loop) loses the path through a
// rule that matches no input when the same rule is called again further on,
// as in "send" x ("via" ... | empty) ("to" ... | empty): it then rejects a
// token that the generated decision accepts.  This strategy keeps the default
// one and only double-checks a token that the runtime's set rejects, with a
// plain walk of the network from the current state.
struct TooManyFailures {};

class ErrorStrategy : public antlr4::DefaultErrorStrategy {
 public:
  explicit ErrorStrategy(size_t maxFailures) : maxFailures_(maxFailures) {}

  // Every recognition failure passes here, also those that the default
  // strategy does not report while it recovers from an earlier one; on some
  // garbage that is one per token, each with its recovery work.  Bound them.
  void reportError(antlr4::Parser* recognizer, const antlr4::RecognitionException& e) override {
    if (maxFailures_ != 0 && ++failures_ > maxFailures_) throw TooManyFailures{};
    DefaultErrorStrategy::reportError(recognizer, e);
  }

  void sync(antlr4::Parser* recognizer) override {
    if (inErrorRecoveryMode(recognizer)) return;
    const antlr4::atn::ATN& atn = recognizer->getATN();
    antlr4::atn::ATNState* s = atn.states[recognizer->getState()];
    const size_t la = recognizer->getTokenStream()->LA(1);
    const antlr4::misc::IntervalSet& next = atn.nextTokens(s);
    if (!next.contains(antlr4::Token::EPSILON) && !next.contains(la) && cachedViable(atn, s, la))
      return;
    DefaultErrorStrategy::sync(recognizer);
  }

 private:
  // The answer depends on the state and the token only: keep it per process.
  static bool cachedViable(const antlr4::atn::ATN& atn, antlr4::atn::ATNState* s, size_t la) {
    static std::mutex mutex;
    static std::unordered_map<uint64_t, bool> cache;
    const uint64_t key =
        (uint64_t(s->stateNumber) << 32) | uint64_t(la == antlr4::Token::EOF ? 0 : la);
    {
      std::lock_guard<std::mutex> lock(mutex);
      auto it = cache.find(key);
      if (it != cache.end()) return it->second;
    }
    const bool result = viable(atn, s, la);
    std::lock_guard<std::mutex> lock(mutex);
    cache.emplace(key, result);
    return result;
  }

  // True when `la` can be the next token from `start` inside the current
  // rule, or the end of the rule can be reached without a token.
  static bool viable(const antlr4::atn::ATN& atn, antlr4::atn::ATNState* start, size_t la) {
    // Call stacks as interned nodes: (return state, parent node); node 0 is empty.
    std::vector<std::pair<size_t, size_t>> nodes{{0, 0}};
    std::map<std::pair<size_t, size_t>, size_t> intern;
    std::set<std::pair<size_t, size_t>> seen;
    std::vector<std::pair<antlr4::atn::ATNState*, size_t>> work{{start, 0}};
    size_t steps = 0;
    while (!work.empty()) {
      if (++steps > 200000) return false;
      auto [s, stack] = work.back();
      work.pop_back();
      if (!seen.insert({s->stateNumber, stack}).second) continue;
      if (s->getStateType() == antlr4::atn::ATNState::RULE_STOP) {
        if (stack == 0) return true;
        work.push_back({atn.states[nodes[stack].first], nodes[stack].second});
        continue;
      }
      for (size_t i = 0; i < s->transitions.size(); ++i) {
        antlr4::atn::Transition* t = s->transitions[i];
        if (t->getSerializationType() == antlr4::atn::Transition::RULE) {
          auto* rt = static_cast<antlr4::atn::RuleTransition*>(t);
          auto key = std::make_pair(rt->followState->stateNumber, stack);
          auto it = intern.find(key);
          size_t node;
          if (it == intern.end()) {
            node = nodes.size();
            nodes.push_back(key);
            intern.emplace(key, node);
          } else {
            node = it->second;
          }
          if (nodes.size() > 5000) return false;
          work.push_back({rt->target, node});
        } else if (t->isEpsilon()) {
          work.push_back({t->target, stack});
        } else if (t->matches(la, antlr4::Token::MIN_USER_TOKEN_TYPE, atn.maxTokenType)) {
          return true;
        }
      }
    }
    return false;
  }

  size_t maxFailures_;
  size_t failures_ = 0;
};

// The runtime's prediction, with a fresh merge cache after each decision:
// the runtime clears the cache at the end of every decision, which on a hash
// table grown once by a large full-context decision means wiping all its
// buckets every time.
class GuardedSimulator : public antlr4::atn::ParserATNSimulator {
 public:
  using ParserATNSimulator::ParserATNSimulator;

  size_t adaptivePredict(antlr4::TokenStream* input, size_t decision,
                         antlr4::ParserRuleContext* outerContext) override {
    const size_t alt = ParserATNSimulator::adaptivePredict(input, decision, outerContext);
    mergeCache = antlr4::atn::PredictionContextMergeCache();
    return alt;
  }
};

// The parser with a consume step that makes no tree nodes when no tree is
// built (the runtime's makes them whenever a parse listener is attached, as
// the document's is), and the prediction above.
class GuardedParser : public SysMLParser {
 public:
  explicit GuardedParser(antlr4::TokenStream* input) : SysMLParser(input) {
    auto* base = getInterpreter<antlr4::atn::ParserATNSimulator>();
    auto* guarded =
        new GuardedSimulator(this, getATN(), base->decisionToDFA, base->getSharedContextCache());
    delete _interpreter;
    _interpreter = guarded;
  }

  antlr4::Token* consume() override {
    antlr4::Token* o = getCurrentToken();
    if (o->getType() != antlr4::Token::EOF) getInputStream()->consume();
    if (_buildParseTrees) {
      // The leaves come from the arena of the rule contexts too.
      if (_errHandler->inErrorRecoveryMode(this)) {
        _ctx->addChild(static_cast<antlr4::tree::ErrorNode*>(
            _tracker.createInstance<antlr4::tree::ErrorNodeImpl>(o)));
      } else {
        _ctx->addChild(_tracker.createInstance<antlr4::tree::TerminalNodeImpl>(o));
      }
    }
    return o;
  }
};

struct DepthExceeded {};
struct TooManyErrors {};
struct TooLarge {};

std::string clip(const std::string& text, size_t limit) {
  if (limit == 0 || text.size() <= limit) return text;
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  return text.substr(0, cut) + "...";
}

}  // namespace

namespace {

// Decodes UTF-8 leniently (see sanitizeUtf8), handing each code point to `out`.
template <typename Out>
void decodeUtf8(std::string_view bytes, Out&& out) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      out(char32_t(b), i, size_t(1));
      ++i;
      continue;
    }
    size_t len = 0;
    char32_t c = 0;
    char32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2, c = b & 0x1F, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4, c = b & 0x07, min = 0x10000;
    }
    bool ok = len != 0 && i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) {
        ok = false;
      } else {
        c = (c << 6) | (s[i + k] & 0x3F);
      }
    }
    if (ok && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    if (ok) {
      out(c, i, len);
      i += len;
    } else {
      out(kReplacement, i, size_t(0));
      ++i;
    }
  }
}

}  // namespace

InputStream::InputStream(std::string_view bytes) {
  // Decoded here in one pass: the runtime's own decoder grows its buffer one
  // code point at a time.
  std::u32string codePoints(bytes.size(), U'\0');
  size_t count = 0;
  bool star = false;
  decodeUtf8(bytes, [&](char32_t c, size_t, size_t) {
    if (star && c == U'/') {
      hasCommentClose_ = true;
      lastCommentClose_ = count - 1;
    }
    star = c == U'*';
    codePoints[count++] = c;
  });
  codePoints.resize(count);
  _data = std::move(codePoints);
  p = 0;
}

// The text of an interval, encoded here: the runtime converts it through a
// codecvt facet, at a high cost per call for a token's few characters.  The
// same bytes (every code point is a scalar value, see decodeUtf8) and the same
// bounds as the runtime's.
std::string InputStream::getText(const antlr4::misc::Interval& interval) {
  if (interval.a < 0 || interval.b < 0) return "";
  const size_t size = _data.size();
  const size_t start = static_cast<size_t>(interval.a);
  if (start >= size) return "";
  size_t stop = static_cast<size_t>(interval.b);
  if (stop >= size) stop = size - 1;
  const size_t count = std::min(stop - start + 1, size - start);
  std::string out;
  out.reserve(count);
  const char32_t* c = _data.data() + start;
  for (const char32_t* end = c + count; c != end; ++c) {
    if (*c < 0x80) {
      out.push_back(static_cast<char>(*c));
    } else {
      appendUtf8(out, *c);
    }
  }
  return out;
}

std::string sanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  decodeUtf8(bytes, [&](char32_t c, size_t at, size_t len) {
    if (len != 0) {
      out.append(bytes.substr(at, len));
    } else {
      appendUtf8(out, c);
    }
  });
  return out;
}

class Document::Listener : public antlr4::BaseErrorListener,
                           public antlr4::tree::ParseTreeListener {
 public:
  Listener(Document& doc, const ParseOptions& options) : doc_(doc), options_(options) {}

  void syntaxError(antlr4::Recognizer* recognizer, antlr4::Token* /*offendingSymbol*/, size_t line,
                   size_t charPositionInLine, const std::string& msg,
                   std::exception_ptr /*e*/) override {
    Diagnostic d;
    d.source = dynamic_cast<antlr4::Lexer*>(recognizer) ? Diagnostic::Source::Lexer
                                                        : Diagnostic::Source::Parser;
    if (d.source == Diagnostic::Source::Lexer) ++doc_.lexerErrors_;
    d.line = line;
    d.column = charPositionInLine;
    d.message = clip(msg, options_.maxMessageBytes);
    const bool lexical = d.source == Diagnostic::Source::Lexer;
    add(std::move(d));
    if (lexical) {
      if (options_.maxLexerErrors != 0 && doc_.lexerErrors_ >= options_.maxLexerErrors &&
          !doc_.lexerStopped_) {
        // The lexer reads no further; the parser then sees the end of the input.
        doc_.lexerStopped_ = true;
        doc_.errorLimitHit_ = true;
        if (auto* lexer = dynamic_cast<antlr4::Lexer*>(recognizer)) lexer->hitEOF = true;
        stoppedAt_ = {line, charPositionInLine};
      }
    } else if (options_.maxSyntaxErrors != 0 && !inLimit_ &&
               doc_.parser_->getNumberOfSyntaxErrors() >= options_.maxSyntaxErrors) {
      doc_.errorLimitHit_ = true;
      throw TooManyErrors{};
    }
  }

  void add(Diagnostic d) {
    if (options_.echoToStderr) {
      std::cerr << "line " << d.line << ":" << d.column << " " << d.message << "\n";
    }
    if (doc_.diagnostics_.size() < options_.maxDiagnostics || inLimit_)
      doc_.diagnostics_.push_back(std::move(d));
  }

  // Reports the end of the parse at a limit, counted as a syntax error and
  // kept whatever the number of diagnostics before it.
  void reportLimit(const std::string& msg) {
    inLimit_ = true;
    doc_.parser_->notifyErrorListeners(doc_.parser_->getCurrentToken(), msg, nullptr);
    inLimit_ = false;
  }

  // The same for a limit met while lexing, reported where the lexer stopped.
  void reportAt(size_t line, size_t column, const std::string& msg) {
    inLimit_ = true;
    add(Diagnostic{Diagnostic::Source::Parser, line, column, clip(msg, options_.maxMessageBytes)});
    inLimit_ = false;
    ++doc_.extraSyntaxErrors_;
  }

  std::pair<size_t, size_t> stoppedAt_{0, 0};

  void enterEveryRule(antlr4::ParserRuleContext* ctx) override {
    if (depth_ == 0 && doc_.root_ == nullptr) {
      doc_.root_ = dynamic_cast<SysMLParser::RuleRootNamespaceContext*>(ctx);
    }
    if (++depth_ > maxDepth_) throw DepthExceeded{};
    if (options_.maxRuleContexts != 0 && ++contexts_ > options_.maxRuleContexts) throw TooLarge{};
  }
  void limitDepth(size_t depth) { maxDepth_ = depth; }

  void exitEveryRule(antlr4::ParserRuleContext* ctx) override {
    if (depth_ > 0) --depth_;
    // Without a tree nothing refers to the contexts of the rules that this
    // one called.
    if (!doc_.buildTree_) doc_.parser_->_tracker.releaseAfter(ctx);
  }

  // Before the parse starts again.
  void restart() {
    depth_ = 0;
    contexts_ = 0;
  }
  void visitTerminal(antlr4::tree::TerminalNode* /*node*/) override {}
  void visitErrorNode(antlr4::tree::ErrorNode* /*node*/) override {}

 private:
  Document& doc_;
  const ParseOptions options_;
  size_t maxDepth_ = options_.maxRuleDepth;
  size_t depth_ = 0;
  size_t contexts_ = 0;
  bool inLimit_ = false;
};

Document::Document(std::string_view text, const ParseOptions& options)
    : ownedInput_(std::make_unique<InputStream>(text)), buildTree_(options.buildTree) {
  input_ = ownedInput_.get();
  start(options);
}

Document::Document(antlr4::CharStream& input, const ParseOptions& options)
    : buildTree_(options.buildTree) {
  input_ = dynamic_cast<InputStream*>(&input);
  if (input_ == nullptr) {
    // Another kind of stream: its text, decoded as ours.
    const size_t size = input.size();
    ownedInput_ = std::make_unique<InputStream>(
        size == 0 ? std::string()
                  : input.getText(antlr4::misc::Interval(size_t(0), size - 1)));
    input_ = ownedInput_.get();
  }
  start(options);
}

void Document::start(const ParseOptions& options) {
  tokenArena_ = std::make_unique<detail::TokenArena>();
  lexer_ = std::make_unique<GuardedLexer>(input_, input_->hasCommentClose(),
                                          input_->lastCommentClose(), &lexerStopped_,
                                          options.maxTokens, tokenArena_.get());
  tokenArena_->origin = {lexer_.get(), input_};
  tokens_ = std::make_unique<antlr4::CommonTokenStream>(lexer_.get());
  parser_ = std::make_unique<GuardedParser>(tokens_.get());
  parser_->setBuildParseTree(options.buildTree);
  listener_ = std::make_unique<Listener>(*this, options);
  lexer_->removeErrorListeners();
  lexer_->addErrorListener(listener_.get());
  parser_->removeErrorListeners();
  parser_->addParseListener(listener_.get());

  struct Job {
    Document* doc;
    const ParseOptions* options;
  } job{this, &options};
  auto body = [](void* arg) -> void* {
    auto* j = static_cast<Job*>(arg);
    j->doc->run(*j->options);
    return nullptr;
  };

  // The recursive descent of the generated parser and the prediction it runs
  // use the stack in proportion to the nesting of the input: parse on a
  // thread whose stack is sized for the depth limit.
  pthread_attr_t attr;
  pthread_t thread;
  bool started = false;
  if (pthread_attr_init(&attr) == 0) {
    if (pthread_attr_setstacksize(&attr, options.stackBytes) == 0 &&
        pthread_create(&thread, &attr, body, &job) == 0) {
      started = true;
    }
    pthread_attr_destroy(&attr);
  }
  if (started) {
    pthread_join(thread, nullptr);
  } else {
    // No thread to be had: parse here, on the caller's stack, with a depth
    // limit that an ordinary 8 MB stack holds.
    ParseOptions here = options;
    here.maxRuleDepth = std::min<size_t>(options.maxRuleDepth, 1000);
    listener_->limitDepth(here.maxRuleDepth);
    run(here);
  }
  parser_->removeParseListeners();
  if (root_ == nullptr) {
    // Only when the parse could not start at all (out of memory).
    emptyRoot_ = std::make_unique<SysMLParser::RuleRootNamespaceContext>(nullptr, 0);
    root_ = emptyRoot_.get();
  }
}

void Document::run(const ParseOptions& options) {
  try {
    tokens_->fill();
  } catch (const std::exception& e) {
    listener_->reportAt(lexer_->getLine(), lexer_->getCharPositionInLine(),
                        std::string("reading stopped: ") + e.what());
  }
  auto* lexer = static_cast<GuardedLexer*>(lexer_.get());
  if (lexer->cut()) {
    sizeLimitHit_ = true;
    listener_->reportAt(lexer->cutLine(), lexer->cutColumn(),
                        "input too large (more than " + std::to_string(options.maxTokens) +
                            " tokens); the rest was not read");
  } else if (lexerStopped_) {
    listener_->reportAt(listener_->stoppedAt_.first, listener_->stoppedAt_.second,
                        "too many unrecognised characters (" +
                            std::to_string(options.maxLexerErrors) + "); the rest was not read");
  }

  // First the fast prediction (SLL), which gives the same tree as the full
  // one whenever it reads the input without error; it stops at the first
  // error, reporting nothing.  Any failure (a syntax error, an input that
  // needs the full prediction, a limit) parses again with the full prediction
  // and the error recovery, which report it.
  auto* simulator = parser_->getInterpreter<antlr4::atn::ParserATNSimulator>();
  if (options.fastPredictionFirst) {
    simulator->setPredictionMode(antlr4::atn::PredictionMode::SLL);
    parser_->setErrorHandler(std::make_shared<antlr4::BailErrorStrategy>());
    try {
      root_ = parser_->ruleRootNamespace();
      if (parser_->getNumberOfSyntaxErrors() == 0) return;
    } catch (...) {
    }
    parser_->reset();
    parser_->_tracker.clear();
    listener_->restart();
    root_ = nullptr;
  }
  fullPrediction_ = true;
  simulator->setPredictionMode(antlr4::atn::PredictionMode::LL);
  parser_->setErrorHandler(std::make_shared<ErrorStrategy>(options.maxSyntaxErrors * 10));
  parser_->addErrorListener(listener_.get());

  try {
    root_ = parser_->ruleRootNamespace();
  } catch (const TooLarge&) {
    sizeLimitHit_ = true;
    listener_->reportLimit("input too large (more than " + std::to_string(options.maxRuleContexts) +
                           " parse-tree nodes); parsing stopped");
  } catch (const TooManyFailures&) {
    errorLimitHit_ = true;
    listener_->reportLimit("too many failed recoveries (" +
                           std::to_string(options.maxSyntaxErrors * 10) + "); parsing stopped");
  } catch (const TooManyErrors&) {
    listener_->reportLimit("too many syntax errors (" + std::to_string(options.maxSyntaxErrors) +
                           "); parsing stopped");
  } catch (const DepthExceeded&) {
    depthLimitHit_ = true;
    listener_->reportLimit("input nested too deeply (more than " +
                           std::to_string(options.maxRuleDepth) + " rule levels)");
  } catch (const std::exception& e) {
    listener_->reportLimit(std::string("parse aborted: ") + e.what());
  }
}

size_t Document::ruleContexts() const { return parser_->_tracker.made(); }

Document::~Document() {
  // The tree belongs to the parser; tear down in reverse order of use.
  emptyRoot_.reset();
  parser_.reset();
  tokens_.reset();
  lexer_.reset();
  ownedInput_.reset();
}

size_t Document::syntaxErrors() const {
  return parser_->getNumberOfSyntaxErrors() + extraSyntaxErrors_;
}

antlr4::Token* Document::firstUnreadToken() const {
  antlr4::Token* t = tokens_->LT(1);
  if (t == nullptr || t->getType() == antlr4::Token::EOF) return nullptr;
  return t;
}

bool Document::stoppedEarly() const { return firstUnreadToken() != nullptr; }

std::string treeToString(antlr4::tree::ParseTree* tree, const SysMLParser& parser) {
  std::string out;
  const auto& names = const_cast<SysMLParser&>(parser).getRuleNames();
  struct Frame {
    antlr4::tree::ParseTree* node;
    size_t next;
  };
  std::vector<Frame> stack;
  auto open = [&](antlr4::tree::ParseTree* node) {
    if (!out.empty() && out.back() != '(') out.push_back(' ');
    if (auto* ctx = dynamic_cast<antlr4::ParserRuleContext*>(node)) {
      std::string name = names[ctx->getRuleIndex()];
      if (name.rfind("rule", 0) == 0) name = name.substr(4);
      out += "(" + name;
      stack.push_back({node, 0});
    } else {
      auto* term = dynamic_cast<antlr4::tree::TerminalNode*>(node);
      antlr4::Token* tok = term ? term->getSymbol() : nullptr;
      if (tok && tok->getType() == antlr4::Token::EOF) {
        out += "<EOF>";
      } else {
        out += node->getText();
      }
    }
  };
  open(tree);
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next < f.node->children.size()) {
      antlr4::tree::ParseTree* child = f.node->children[f.next++];
      open(child);
    } else {
      out.push_back(')');
      stack.pop_back();
    }
  }
  return out;
}

}  // namespace ombsysml
